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
announce() { echo "building $program …" >&2; }
# The build's own lines are left out; the first that shows work (a compile,
# a link, CMake running again) brings the one line, so that an up-to-date
# program starts without a word. The compiler's errors go to standard error
# as they are.
announced=0
if [ ! -f build/default/CMakeCache.txt ]; then
  announce
  announced=1
  cmake --preset default >/dev/null
fi
# The programs are the ones the build knows (ENEMY_PROGRAMS in CMakeLists.txt).
mapfile -t programs <build/default/programs.txt
if [[ " ${programs[*]} " != *" $program "* ]]; then
  echo "usage: $0 [PROGRAM]; the programs are ${programs[*]}" >&2
  exit 2
fi
cmake --build --preset default --target "$program" -j "$(nproc)" |
  while IFS= read -r line; do
    if [ "$announced" = 0 ] && [[ $line =~ Building|Linking|Re-running\ CMake ]]; then
      announce
      announced=1
    fi
  done
exec "build/default/programs/$program/$program"
