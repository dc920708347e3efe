#!/usr/bin/env bash
# Measures what refused menu replies cost enemy_registry.exe under Wine,
# with the code of a given commit (by default 91f137e, the last that cleared
# the screen with "cls" through the command interpreter) and with the work
# tree, side by side in one run, and prints the results as the Markdown of
# docs/benchmarks.md.
#
# Each build runs two inputs with standard output to /dev/null: a session of
# five enemies, and the same session after 50 refused type replies. What the
# refusals add, against the session alone, is their cost. The commit's code
# is built in a temporary git worktree, which is removed afterwards.
#
# The build is the 32-bit one where this kernel runs 32-bit x86 code, and
# the 64-bit one otherwise, as in scripts/windows-test.sh (windows_arch in
# scripts/packages.sh); ENEMY_WINDOWS_ARCH chooses. Takes a few minutes; not part of the test command.
#   scripts/benchmark-windows.sh [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

before=${1:-91f137e}
ensure_packages "${BUILD_PACKAGES[@]}" hyperfine
arch=$(windows_arch)
ensure_windows_tools "$arch"
if [ "$arch" = x64 ] && [ -z "${ENEMY_WINDOWS_ARCH:-}" ]; then
  echo "benchmark-windows: NOTE: this kernel does not run 32-bit x86 programs;" \
    "measuring the 64-bit build under 64-bit Wine" >&2
fi

started=$SECONDS
work=$PWD/build/bench-windows
rm -rf "$work"
mkdir -p "$work/data"

# Builds enemy_registry.exe from the sources in `source` into `tree`, without
# tests, and copies it to `exe`. The work tree's build brings the Wine
# launchers that both builds run under (cmake/Wine.cmake).
build_program() {
  local source=$1 tree=$2 exe=$3
  cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchain-mingw-$([ "$arch" = x86 ] && echo i686 || echo x86_64).cmake" \
    >/dev/null
  cmake --build "$tree" --target enemy_registry -j "$(nproc)" >/dev/null
  cp "$tree/programs/enemy_registry/enemy_registry.exe" "$exe"
}
checkout=$(mktemp -d)/before
git worktree add --detach "$checkout" "$before" >/dev/null 2>&1
trap 'git worktree remove --force "$checkout" >/dev/null 2>&1 || true' EXIT
build_program "$checkout" "$work/before" "$work/data/before.exe"
build_program "$PWD" "$work/after" "$work/data/after.exe"

wine=$work/after/wine
server=$work/after/wineserver
# One server and Wine's services for every run, so that no run pays for them.
"$server" -p </dev/null >/dev/null 2>&1
trap '"$server" -k >/dev/null 2>&1 || true; git worktree remove --force "$checkout" >/dev/null 2>&1 || true' EXIT
"$wine" wineboot -i </dev/null >"$work/wineboot.log" 2>&1

cd "$work/data"
printf '1\n10 20 30\n2\n11 21 31\n1\n12\n22\n32\n2\n13 23 33\n1\n14 24 34\n\n' >session.in
{
  awk 'BEGIN { for (i = 0; i < 50; i++) printf "9\n\n" }'
  cat session.in
} >refusals.in
# Both must hold the same dialogue. Under Wine a redirected "cls" writes no
# form feed, so the earlier build's output has none.
"$wine" before.exe <refusals.in >before.out
"$wine" after.exe <refusals.in >after.out
if [ "$(tr -cd '\f' <after.out | wc -c)" -ne 50 ] || ! tr -d '\f' <after.out | cmp -s - before.out; then
  echo "the two builds did not hold the same dialogue with 50 refusals" >&2
  exit 1
fi

# Wall times of one build's two inputs, in rounds that take turns, as the
# machine's speed drifts: `rounds` rounds of `runs` runs. Prints for each
# input the median of the round medians, then the lowest and highest, in
# milliseconds. A Wine start varies by tens of milliseconds, so medians, not
# means.
wall_times() {
  local exe=$1 rounds=$2 runs=$3 round index
  : >rounds.csv
  for ((round = 0; round < rounds; round++)); do
    hyperfine --style none --warmup 1 --runs "$runs" --export-csv times.csv \
      "$wine $exe <session.in >/dev/null" "$wine $exe <refusals.in >/dev/null" >>hyperfine.log 2>&1
    tail -n +2 times.csv >>rounds.csv
  done
  for index in 0 1; do
    awk -F, -v position=$index '(NR - 1) % 2 == position { printf "%.1f\n", $4 * 1000 }' rounds.csv |
      sort -n >medians.txt
    printf '%s %s–%s ' "$(sed -n "$(((rounds + 1) / 2))p" medians.txt)" "$(sed -n 1p medians.txt)" \
      "$(sed -n '$p' medians.txt)"
  done
}
# A refusal cost the earlier build a command interpreter's start, about a
# tenth of a second under Wine; fewer runs of it take as long as many of the
# other.
read -r -a times <<<"$(wall_times before.exe 5 3) $(wall_times after.exe 7 21)"
cost() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; }
share() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f%%", (a - b) / b * 100 }'; }
each() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (a - b) / 50 }'; }

cat <<EOF
Measured $(date -u +%Y-%m-%d) on $(nproc) cores of $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), $(uname -sr), load average $(cut -d' ' -f1-3 /proc/loadavg); $("$wine" --version), $arch build, standard output to /dev/null.

Times are the median of the round medians (the earlier build: 5 rounds of 3 runs; the work tree: 7 rounds of 21), with the lowest and highest in brackets, in milliseconds.

| build | session | session after 50 refusals | the 50 refusals | per refusal | share of the session |
|---|---|---|---|---|---|
| $before ("cls") | ${times[0]} (${times[1]}) | ${times[2]} (${times[3]}) | $(cost "${times[2]}" "${times[0]}") | $(each "${times[2]}" "${times[0]}") | $(share "${times[2]}" "${times[0]}") |
| work tree (form feed) | ${times[4]} (${times[5]}) | ${times[6]} (${times[7]}) | $(cost "${times[6]}" "${times[4]}") | $(each "${times[6]}" "${times[4]}") | $(share "${times[6]}" "${times[4]}") |

Took $((SECONDS - started)) s.
EOF
