#!/usr/bin/env bash
# Builds the programs if needed and starts one of them: enemy_registry, the
# fullest of the series, unless another is named. A build says so in one
# line on standard error; a program already built starts at once.
#   scripts/run.sh [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

[ $# -le 1 ] || {
  echo "usage: $0 [PROGRAM]" >&2
  exit 2
}
program=${1:-enemy_registry}

ensure_packages "${BUILD_PACKAGES[@]}"
announce() {
  if [ "$announced" = 0 ]; then
    echo "building $program …" >&2
    announced=1
  fi
}
# Whether the build did anything is the build's own answer, not its wording:
# the program's file is new (another inode, another time) exactly when it
# was linked again. Where a build is certain (nothing configured or built
# yet) the line comes first; otherwise once the build has told. The build's
# own lines are left out; the compiler's errors go to standard error as
# they are.
announced=0
if [ ! -f build/default/CMakeCache.txt ]; then
  announce
  cmake --preset default >/dev/null
fi
# The programs are the ones the build knows (ENEMY_PROGRAMS in CMakeLists.txt).
mapfile -t programs <build/default/programs.txt
if [[ " ${programs[*]} " != *" $program "* ]]; then
  echo "usage: $0 [PROGRAM]; the programs are ${programs[*]}" >&2
  exit 2
fi
binary=build/default/programs/$program/$program
stamp() { stat -c '%i %y' "$binary" 2>/dev/null || true; }
before=$(stamp)
[ -n "$before" ] || announce
cmake --build --preset default --target "$program" -j "$(nproc)" >/dev/null
[ "$(stamp)" = "$before" ] || announce
exec "$binary"
