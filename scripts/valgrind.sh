#!/usr/bin/env bash
# Runs the test suite under valgrind memcheck: the in-process tests through
# CTest's memory check, and the transcripts with every program they start
# behind the harness's launcher (the harness itself runs natively). Any
# memcheck error or definite or indirect leak fails the run. The
# hostile-input tests are left out: tens of megabytes through valgrind take
# many minutes, and the sanitizer build runs them, and so are the package
# checks, which run cpack. The transcripts' CTest run writes its JUnit
# report (build/valgrind/junit.xml); the memory check, which writes none,
# ends on "memcheck: N passed, M failed", counted from CTest's own report.
#   scripts/valgrind.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" valgrind

cmake --preset valgrind >/dev/null
cmake --build --preset valgrind -j "$(nproc)"
# The test preset sets the launcher for the transcripts. CTest's memory check
# does not go with a test preset, so it runs in the build folder.
status=0
ctest --preset valgrind -j "$(nproc)" || status=1
(cd build/valgrind && ctest -T memcheck -LE 'hostile|transcript|package' -j "$(nproc)" \
  --output-on-failure) || status=1
report=build/valgrind/Testing/$(head -n 1 build/valgrind/Testing/TAG)/DynamicAnalysis-Test.xml
echo "memcheck: $(grep -c '<Test Status="passed"' "$report") passed," \
  "$(grep -c '<Test Status="failed"' "$report") failed"
exit "$status"
