#!/usr/bin/env bash
# Runs the test suite under valgrind memcheck: the in-process tests through
# CTest's memory check, and the transcripts with every program they start
# behind the harness's launcher (the harness itself runs natively). Any
# memcheck error or definite or indirect leak fails the run. The
# hostile-input tests are left out: tens of megabytes through valgrind take
# many minutes, and the sanitizer build runs them. The two CTest runs write
# build/valgrind/junit.xml and junit-memcheck.xml.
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
(cd build/valgrind && ctest -T memcheck -LE 'hostile|transcript' -j "$(nproc)" --output-on-failure \
  --output-junit junit-memcheck.xml) || status=1
exit "$status"
