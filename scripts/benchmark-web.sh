#!/usr/bin/env bash
# Measures the web page and prints the results as the Markdown of the web
# section of docs/benchmarks.md: the size of each program's WebAssembly and
# of the page's JavaScript, raw and compressed, and the time from navigation
# to the first prompt on screen in headless Chromium (web/bench/benchmark.js).
# Builds the page first; takes about two minutes. Not part of the test command.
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
exec node bench/benchmark.js "${1:-15}"
