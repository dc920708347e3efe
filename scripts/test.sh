#!/usr/bin/env bash
# The test command. Installs what a fresh machine lacks, then:
#   scripts/test.sh         the everyday run, a few minutes: the format check,
#                           and the whole suite natively and under
#                           AddressSanitizer and UndefinedBehaviorSanitizer;
#   scripts/test.sh --all   the full gate that CI runs (.ci/run): the same,
#                           then the web page in headless Chromium,
#                           clang-tidy, the release packages, the suite
#                           under valgrind, the Windows build's suite and its
#                           zip under Wine, and a short fuzzing campaign.
#
# Every stage runs even when one before it failed, and the last line totals
# the tests of all of them: "N passed, M failed". CTest's totals count test
# by test, and so does the closing "<name>: N passed, M failed" of the
# project's check scripts; a stage that reports neither counts as one test,
# except installing, which is no test while it works. A stage that fails
# without a failed test to show for it (a build error, a missing tool)
# counts as one failed test. The summary names every stage with its result,
# and the status is 1 when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/packages.sh

usage() {
  echo "usage: $0 [--all]" >&2
  exit 2
}
full=0
case $# in
0) ;;
1) if [ "$1" = --all ]; then full=1; else usage; fi ;;
*) usage ;;
esac

passed=0
failed=0
summary=()

# Runs the command after the stage's name, showing its output as it comes,
# and adds the tests it reports to the totals. With --setup first, a stage
# that works counts no test.
stage() {
  local setup=0 name log status line counted=0 stage_passed=0 stage_failed=0 started=$SECONDS
  if [ "$1" = --setup ]; then
    setup=1
    shift
  fi
  name=$1
  shift
  printf '\n== %s ==\n' "$name"
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  while IFS= read -r line; do
    if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
      stage_failed=$((stage_failed + BASH_REMATCH[1]))
      stage_passed=$((stage_passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
      counted=1
    elif [[ $line =~ ^[a-z]+:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
      stage_passed=$((stage_passed + BASH_REMATCH[1]))
      stage_failed=$((stage_failed + BASH_REMATCH[2]))
      counted=1
    fi
  done <"$log"
  rm -f "$log"
  if [ "$counted" = 0 ] && [ "$status" -eq 0 ]; then
    stage_passed=$((1 - setup))
  elif [ "$status" -ne 0 ] && [ "$stage_failed" -eq 0 ]; then
    stage_failed=1
  fi
  passed=$((passed + stage_passed))
  failed=$((failed + stage_failed))
  local result=ok
  [ "$stage_failed" -eq 0 ] || result=FAILED
  summary+=("$(printf '%-6s  %-34s %4d passed, %d failed  (%d s)' "$result" "$name" \
    "$stage_passed" "$stage_failed" $((SECONDS - started)))")
}

check_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

build_and_test() {
  local preset=$1
  cmake --preset "$preset" >/dev/null &&
    cmake --build --preset "$preset" -j "$(nproc)" &&
    ctest --preset "$preset" -j "$(nproc)"
}

# The web page built and tested in Chromium; its tests type the transcript
# rows of the native build above.
browser_tests() {
  ensure_packages "${WEB_PACKAGES[@]}" &&
    { command -v npm >/dev/null || ensure_packages npm; } &&
    CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) cmake --workflow --preset web
}

stage --setup "install what is missing" ensure_packages "${BUILD_PACKAGES[@]}" clang-format
stage "format" check_format
stage "native suite" build_and_test default
stage "sanitizer suite" build_and_test sanitize
if [ "$full" = 1 ]; then
  stage "browser" browser_tests
  stage "clang-tidy" scripts/tidy.sh
  stage "release packages" scripts/package-test.sh native
  stage "suite under valgrind" scripts/valgrind.sh
  stage "Windows programs under Wine" scripts/windows-test.sh --package
  stage "fuzzing" scripts/fuzz.sh
fi

printf '\n== summary ==\n'
printf '%s\n' "${summary[@]}"
echo "took $((SECONDS / 60)) min $((SECONDS % 60)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
