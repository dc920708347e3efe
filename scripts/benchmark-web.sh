#!/usr/bin/env bash
# Measures the web page and prints the results as the Markdown of the web
# section of docs/benchmarks.md (web/bench/benchmark.js): the site's sizes,
# raw and compressed, the bytes and the time from navigation to the first
# prompt on screen in headless Chromium, the longest main-thread task while
# a paste is worked through, and Lighthouse's scores; then the learner's
# builds (web/bench/edit_benchmark.js), the check of a build against the
# rows (web/bench/check_benchmark.js) and the view of a program's objects
# (web/bench/objects_benchmark.js). Builds the page first; takes fifteen
# to twenty-five minutes on two cores. Not part of the test command.
#   scripts/benchmark-web.sh [runs per program, 15 by default]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_web_tools
{
  cmake --preset web
  cmake --build --preset web -j "$(nproc)"
} >/dev/null
echo "Measured $(date +%F) on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg);" \
  "$(chromium --version 2>/dev/null || echo Chromium)."
echo
cd web
node bench/benchmark.js "${1:-15}"
echo
node bench/edit_benchmark.js
echo
node bench/check_benchmark.js
echo
node bench/objects_benchmark.js
