#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source the build
# compiles; any finding fails. The sources are configured for clang in a
# tree of their own (build/tidy): clang keeps the literals in UTF-8, since it
# cannot store them as code page 932. Takes about two minutes on two cores.
#   scripts/tidy.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_packages "${BUILD_PACKAGES[@]}" clang clang-tidy

cmake -S . -B build/tidy -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
report=build/tidy/report.txt
status=0
run-clang-tidy -p build/tidy -quiet -j "$(nproc)" >"$report" 2>&1 || status=$?
# The report lists every command run and clang's counts of suppressed
# warnings, in colour; only the findings are worth showing.
sed 's/\x1b\[[0-9;]*m//g' "$report" |
  grep -vE '^clang-tidy|^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' || true
files=$(grep -c '"file"' build/tidy/compile_commands.json)
if [ "$status" -eq 0 ]; then
  echo "clang-tidy: $files files clean"
else
  echo "clang-tidy: findings in the $files files above"
fi
exit "$status"
