#!/usr/bin/env bash
# Builds the programs if needed and starts one of them: enemy_registry, the
# fullest of the series, unless another is named.
#   scripts/run.sh [enemy_one|enemy_human|enemy_pair|enemy_array|enemy_roster|enemy_registry]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

program=${1:-enemy_registry}
case "$program" in
  enemy_one | enemy_human | enemy_pair | enemy_array | enemy_roster | enemy_registry) ;;
  *)
    echo "usage: $0 [enemy_one|enemy_human|enemy_pair|enemy_array|enemy_roster|enemy_registry]" >&2
    exit 2
    ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}"
{
  [ -f build/default/CMakeCache.txt ] || cmake --preset default
  cmake --build --preset default --target "$program" -j "$(nproc)"
} >/dev/null
exec "build/default/programs/$program/$program"
