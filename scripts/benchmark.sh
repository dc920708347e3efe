#!/usr/bin/env bash
# Measures enemy_registry against the floors it is held to, each pair side by
# side in one run, and prints the results as the Markdown of
# docs/benchmarks.md:
#   1. a scripted session of five enemies against cat writing the same
#      transcript: instructions from start to exit and wall time;
#   2. a million refused type replies against cat writing the same output:
#      wall time and system calls;
#   3. peak resident memory of the session against a minimal C program that
#      prints the same text, and of 10 thousand to a million refusals.
# Takes one to two minutes with the build; not part of the test command.
#   scripts/benchmark.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

ensure_packages cmake make g++ gcc hyperfine valgrind time=/usr/bin/time strace

started=$SECONDS
build=build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target enemy_registry -j "$(nproc)" >/dev/null
program=$PWD/$build/programs/enemy_registry/enemy_registry
data=$build/data
mkdir -p "$data"
cc -O2 -o "$data/minimal_print" bench/minimal_print.c
cc -O2 -finput-charset=UTF-8 -fexec-charset=CP932 -o "$data/refusal_printf" bench/refusal_printf.c
cd "$data"
: >hyperfine.log

# Five enemies, their values on one line or on three, then the final key.
printf '1\n10 20 30\n2\n11 21 31\n1\n12\n22\n32\n2\n13 23 33\n1\n14 24 34\n\n' >session.in
# Each refusal is the reply 9 and an empty line for its key wait; the input
# then ends, which ends the entry.
refusals() { awk -v count="$1" 'BEGIN { for (i = 0; i < count; i++) printf "9\n\n" }'; }
refusals 10000 >refuse_10k.in
refusals 100000 >refuse_100k.in
refusals 1000000 >refuse_1m.in
"$program" <session.in >session.out
"$program" <refuse_1m.in >refuse_1m.out
if [ "$(tr -cd '\f' <refuse_1m.out | wc -c)" -ne 1000000 ]; then
  echo "the refusal input did not give a million refusals" >&2
  exit 1
fi
sync  # so that writing the transcript back does not overlap the timings

# Instructions executed in user space from the first one of the dynamic
# loader to exit; stdin is the caller's.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}
# Symbol relocations the dynamic loader processed.
relocations() {
  LD_DEBUG=statistics "$@" 2>&1 >/dev/null | sed -n 's/.*number of relocations: //p' | head -n 1
}
# Wall time of the commands compared, each through sh (whose start hyperfine
# subtracts). The speed of a shared machine drifts over seconds, so the
# commands take turns: `rounds` rounds of `runs` runs each. Prints per
# command the median, lowest and highest of its round means and the median
# user+system time, in milliseconds.
wall_times() {
  local rounds=$1 runs=$2 round index
  shift 2
  : >rounds.csv
  for ((round = 0; round < rounds; round++)); do
    hyperfine --style none --warmup 1 --runs "$runs" --export-csv times.csv "$@" >>hyperfine.log 2>&1
    tail -n +2 times.csv >>rounds.csv
  done
  for ((index = 0; index < $#; index++)); do
    awk -F, -v count=$# -v position=$index '(NR - 1) % count == position {
      printf "%.2f %.2f\n", $2 * 1000, ($5 + $6) * 1000 }' rounds.csv | sort -n >round_means.txt
    printf '%s %s %s %s ' "$(sed -n "$(((rounds + 1) / 2))s/ .*//p" round_means.txt)" \
      "$(sed -n '1s/ .*//p' round_means.txt)" "$(sed -n '$s/ .*//p' round_means.txt)" \
      "$(cut -d' ' -f2 round_means.txt | sort -n | sed -n "$(((rounds + 1) / 2))p")"
  done
}
# The median of eleven peak resident set sizes, in KiB.
max_rss() {
  local run
  for ((run = 0; run < 11; run++)); do
    /usr/bin/time -f %M "$1" <"$2" 2>&1 >/dev/null
  done | sort -n | sed -n 6p
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
calls() { awk -v name="$2" '$NF == name { print $4 }' "$1"; }

# 1. The session.
valgrind --tool=callgrind --callgrind-out-file=session.callgrind "$program" \
  <session.in >/dev/null 2>&1
session_ir=$(instructions "$program" <session.in)
cat_session_ir=$(instructions cat <session.out)
session_ir_c=$(LC_ALL=C instructions "$program" <session.in)
cat_session_ir_c=$(LC_ALL=C instructions cat <session.out)
locale_calls=$(callgrind_annotate --threshold=100 session.callgrind |
  grep -cE 'setlocale|iconv_open|nl_langinfo' || true)
session_relocations=$(relocations "$program" <session.in)
cat_relocations=$(relocations cat <session.out)
read -r session_wall session_low session_high _ cat_session_wall cat_session_low cat_session_high _ \
  <<<"$(wall_times 10 50 "'$program' <session.in >/dev/null" "cat <session.out >/dev/null")"

# 2. A million refusals, to /dev/null and to a file.
read -r refuse_wall refuse_low refuse_high refuse_cpu cat_refuse_wall cat_refuse_low \
  cat_refuse_high cat_refuse_cpu printf_wall printf_low printf_high _ <<<"$(
  wall_times 7 3 "'$program' <refuse_1m.in >/dev/null" "cat <refuse_1m.out >/dev/null" \
    "./refusal_printf 1000000 >/dev/null")"
read -r file_wall file_low file_high _ cat_file_wall cat_file_low cat_file_high _ <<<"$(
  wall_times 5 2 "'$program' <refuse_1m.in >out_registry" "cat <refuse_1m.out >out_cat")"
rm -f out_registry out_cat
strace -c -f -o strace_registry.txt "$program" <refuse_1m.in >/dev/null
strace -c -f -o strace_cat.txt cat <refuse_1m.out >/dev/null

# 3. Memory.
print_rss=$(max_rss ./minimal_print session.out)
session_rss=$(max_rss "$program" session.in)
rss_10k=$(max_rss "$program" refuse_10k.in)
rss_100k=$(max_rss "$program" refuse_100k.in)
rss_1m=$(max_rss "$program" refuse_1m.in)
rm -f refuse_1m.out

cat <<EOF
Measured $(date -u +%Y-%m-%d) on $(nproc) cores of $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), $(uname -sr), load average $(cut -d' ' -f1-3 /proc/loadavg); LANG=${LANG:-unset}.

Times are the median of the round means, with the lowest and highest in brackets.

| what | enemy_registry | floor | ratio | target |
|---|---|---|---|---|
| session, instructions | $session_ir | cat: $cat_session_ir | $(ratio "$session_ir" "$cat_session_ir") | ≤ 1.0 |
| session, wall time (ms) | $session_wall ($session_low–$session_high) | cat: $cat_session_wall ($cat_session_low–$cat_session_high) | $(ratio "$session_wall" "$cat_session_wall") | ≤ 1.1 |
| a million refusals to /dev/null, wall time (ms) | $refuse_wall ($refuse_low–$refuse_high) | cat: $cat_refuse_wall ($cat_refuse_low–$cat_refuse_high) | $(ratio "$refuse_wall" "$cat_refuse_wall") | ≤ 3 |
| session, peak resident memory (KiB) | $session_rss | minimal_print: $print_rss | $(ratio "$session_rss" "$print_rss") | ≤ 1.5 |

Further measurements of the same run:

| what | enemy_registry | reference | ratio |
|---|---|---|---|
| session, instructions with LC_ALL=C | $session_ir_c | cat: $cat_session_ir_c | $(ratio "$session_ir_c" "$cat_session_ir_c") |
| session, symbol relocations | $session_relocations | cat: $cat_relocations | |
| session, calls of setlocale, iconv_open or nl_langinfo | $locale_calls | | |
| a million refusals to /dev/null, user+system time (ms) | $refuse_cpu | cat: $cat_refuse_cpu | $(ratio "$refuse_cpu" "$cat_refuse_cpu") |
| the same lines through C's printf, wall time (ms) | $refuse_wall | refusal_printf: $printf_wall ($printf_low–$printf_high) | $(ratio "$refuse_wall" "$printf_wall") |
| a million refusals to a file, wall time (ms) | $file_wall ($file_low–$file_high) | cat: $cat_file_wall ($cat_file_low–$cat_file_high) | $(ratio "$file_wall" "$cat_file_wall") |
| a million refusals, read / write / all system calls | $(calls strace_registry.txt read) / $(calls strace_registry.txt write) / $(calls strace_registry.txt total) | cat: $(calls strace_cat.txt read) / $(calls strace_cat.txt write) / $(calls strace_cat.txt total) | |
| peak resident memory (KiB), 10k / 100k / 1M refusals | $rss_10k / $rss_100k / $rss_1m | | $(ratio "$rss_1m" "$rss_10k") |

Took $((SECONDS - started)) s.
EOF
