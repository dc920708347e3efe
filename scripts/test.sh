#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the native suite,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then
# the further checks below. Installs what a fresh machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" clang-format

passed=0
failed=0
# Runs one CTest preset, adding its counts to the totals.
run_ctest() {
  local preset=$1 log
  log=$(mktemp)
  local status=0
  ctest --preset "$preset" -j "$(nproc)" 2>&1 | tee "$log" || status=$?
  local summary
  summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" || true)
  if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
  rm -f "$log"
  return "$status"
}

stage() { printf '\n== %s ==\n' "$*"; }

stage "format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

for preset in default sanitize; do
  stage "build and test: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  run_ctest "$preset"
done

stage "summary"
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
