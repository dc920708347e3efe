#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the native suite,
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer and
# under valgrind, the Windows programs under Wine, and a short fuzzing
# campaign. Installs what a fresh machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" clang-format

passed=0
failed=0
# Runs a command, adding the counts of every CTest run it reports to the totals.
counted() {
  local log status=0 line
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=$?
  while IFS= read -r line; do
    if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
      failed=$((failed + BASH_REMATCH[1]))
      passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    fi
  done <"$log"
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
  counted ctest --preset "$preset" -j "$(nproc)"
done

stage "test under valgrind"
counted scripts/valgrind.sh

stage "Windows programs under Wine"
counted scripts/windows-test.sh

stage "fuzzing"
scripts/fuzz.sh

stage "summary"
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
