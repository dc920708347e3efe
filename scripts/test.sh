#!/usr/bin/env bash
# The test command. Installs what a fresh machine lacks, then:
#   scripts/test.sh         the everyday run, a few minutes: the format check,
#                           and the whole suite natively and under
#                           AddressSanitizer and UndefinedBehaviorSanitizer;
#   scripts/test.sh --all   the full gate that CI runs (.ci/run): the same,
#                           then the web page in headless Chromium, the
#                           shell scripts through shellcheck, clang-tidy, the
#                           release packages, the suite under valgrind, the
#                           Windows build's suite and its zip under Wine, and
#                           a short fuzzing campaign.
#
# Every stage runs even when one before it failed, and the last line totals
# the tests of all of them: "N passed, M failed" (", K skipped" after it when
# tests were skipped). A stage counts the test cases of the JUnit files its
# CTest runs write, or else the closing "<name>: N passed, M failed" of a
# check script; a stage that reports neither counts as one test, except
# installing, which is no test while it works. A stage that fails without a
# failed test to show for it (a build error, a missing tool) counts as one
# failed test. The summary names every stage with its result, and the status
# is 1 when anything failed.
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

# Every build and CTest run below uses all the cores.
CMAKE_BUILD_PARALLEL_LEVEL=$(nproc)
CTEST_PARALLEL_LEVEL=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

passed=0
failed=0
skipped=0
summary=()

# Counts the test cases of a CTest JUnit file: prints "run failed skipped".
junit_counts() {
  local cases failures notrun
  cases=$(grep -c '^\s*<testcase ' "$1")
  failures=$(grep -cE '^\s*<testcase .*status="fail"' "$1")
  notrun=$(grep -cE '^\s*<testcase .*status="(notrun|disabled)"' "$1")
  echo "$((cases - failures - notrun)) $failures $notrun"
}

# stage [--setup] [--junit FILE]... NAME COMMAND...
# Runs COMMAND, showing its output as it comes, and adds the tests it ran to
# the totals: those of each JUnit FILE it writes, or those its closing line
# reports. With --setup, a stage that works counts no test.
stage() {
  local setup=0 junit=() name log status line file counts counted=0
  local stage_passed=0 stage_failed=0 stage_skipped=0 started=$SECONDS
  while [[ $1 == --* ]]; do
    case $1 in
    --setup) setup=1 ;;
    --junit)
      junit+=("$2")
      shift
      ;;
    esac
    shift
  done
  name=$1
  shift
  printf '\n== %s ==\n' "$name"
  rm -f "${junit[@]}"
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  for file in "${junit[@]}"; do
    [ -f "$file" ] || continue
    read -r -a counts <<<"$(junit_counts "$file")"
    stage_passed=$((stage_passed + counts[0]))
    stage_failed=$((stage_failed + counts[1]))
    stage_skipped=$((stage_skipped + counts[2]))
    counted=1
  done
  while IFS= read -r line; do
    if [[ $line =~ ^[a-z]+:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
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
  skipped=$((skipped + stage_skipped))
  local result=ok
  [ "$stage_failed" -eq 0 ] || result=FAILED
  summary+=("$(printf '%-6s  %-34s %4d passed, %d failed, %d skipped  (%d s)' "$result" "$name" \
    "$stage_passed" "$stage_failed" "$stage_skipped" $((SECONDS - started)))")
}

check_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

# The shell of scripts/ and .ci/run, with the settings of .shellcheckrc.
check_shell() {
  shellcheck scripts/*.sh .ci/run && echo "shellcheck: $(echo scripts/*.sh .ci/run | wc -w) files clean"
}

# clang-tidy runs on every source as the tidy preset compiles it; a finding
# fails the build.
tidy() {
  cmake --preset tidy >/dev/null && cmake --build --preset tidy
}

# The .tar.gz and the .deb, made by cpack and checked by CTest (tests/packages)
# from what the stages before made: the native suite's default build, and
# the web page the browser stage built, which each package carries (cpack
# stops at once without it). What they hold, the manual pages read with
# man, and lintian on the .deb.
release_packages() {
  ensure_package_tools && ctest --preset package
}

# The web page built and tested in Chromium.
browser_tests() {
  ensure_web_tools && CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) cmake --workflow --preset web
}

packages=("${BUILD_PACKAGES[@]}" clang-format)
if [ "$full" = 1 ]; then
  packages+=(shellcheck clang=clang++ clang-tidy)
fi
stage --setup "install what is missing" ensure_packages "${packages[@]}"
stage "format" check_format
stage --junit build/default/junit.xml "native suite" cmake --workflow --preset default
stage --junit build/sanitize/junit.xml "sanitizer suite" cmake --workflow --preset sanitize
if [ "$full" = 1 ]; then
  stage --junit build/web/junit.xml "browser" browser_tests
  stage "shell scripts" check_shell
  stage "clang-tidy" tidy
  stage --junit build/default/junit.xml "release packages" release_packages
  stage --junit build/valgrind/junit.xml "suite under valgrind" scripts/valgrind.sh
  stage --junit build/windows-x86/junit.xml --junit build/windows-x64/junit.xml \
    --junit build/default/junit-wine.xml "Windows programs under Wine" scripts/windows-test.sh
  stage "fuzzing" scripts/fuzz.sh
fi

printf '\n== summary ==\n'
printf '%s\n' "${summary[@]}"
echo "took $((SECONDS / 60)) min $((SECONDS % 60)) s"
if [ "$skipped" -eq 0 ]; then
  echo "$passed passed, $failed failed"
else
  echo "$passed passed, $failed failed, $skipped skipped"
fi
[ "$failed" -eq 0 ]
