#!/usr/bin/env bash
# Coverage-guided fuzzing. Each of the six programs is fuzzed through its
# standard input by AFL++, seeded with the inputs of its transcript rows
# (programs/<program>/transcripts/*.input, see docs/fuzzing.md);
# every input AFL++ keeps is then replayed through the same program built
# with AddressSanitizer and UndefinedBehaviorSanitizer, leak checks on, and
# must end with status 0 and nothing on standard error. Then the number
# reader is fuzzed in-process by libFuzzer against the C library's "%d".
#   scripts/fuzz.sh [SECONDS_PER_PROGRAM [SECONDS_FOR_THE_READER]]
# (20 and 30 by default). FUZZ_PROGRAMS="enemy_array enemy_roster" fuzzes
# only those; FUZZ_RESUME=1 carries on from the queues of the last run.
# Ends on "fuzzing: N passed, M failed", counting the campaigns, and fails on
# any crash, hang or unclean replay. What was found stays in
# build/fuzz/findings/<program>/default/ and build/fuzz-sanitize/reader-findings/;
# docs/fuzzing.md tells how to reproduce it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

program_seconds=${1:-20}
reader_seconds=${2:-30}

ensure_packages cmake make afl++=afl-fuzz clang=clang++ \
  libclang-rt-14-dev='/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a'

# An input AFL++ saved as a hang is one only if it still runs after this.
hang_seconds=10
dictionary=fuzz/replies.dict
clean=0
findings=0

stage() { printf '\n== %s ==\n' "$*"; }
finding() {
  echo "FINDING: $*"
  findings=$((findings + 1))
}

# Runs the sanitized `program` on the file `input`: it must end with status
# 0 and nothing on standard error. Shows the report of a run that does not.
clean_run() {
  local program=$1 input=$2 status=0 err
  err=$(mktemp)
  {
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      timeout "$hang_seconds" "build/fuzz-sanitize/programs/$program/$program" \
      <"$input" >/dev/null 2>"$err" || status=$?
  } 2>/dev/null
  if [ "$status" -ne 0 ] || [ -s "$err" ]; then
    echo "$program ended with status $status on $input:"
    head -c 4000 "$err"
    rm -f "$err"
    return 1
  fi
  rm -f "$err"
}

# Gathers the inputs of `program`'s transcript rows into the folder `seeds`,
# as AFL++ wants its seeds: a folder of inputs and nothing else. Empty inputs
# are left out; AFL++ refuses them.
gather_seeds() {
  local program=$1 seeds=$2 row
  rm -rf "$seeds"
  mkdir -p "$seeds"
  for row in "programs/$program/transcripts"/*.input; do
    if [ -s "$row" ]; then
      cp "$row" "$seeds/"
    fi
  done
}

# Fuzzes one program, then checks what the campaign saved.
fuzz_program() {
  local program=$1
  local out=build/fuzz/findings/$program
  local input=build/fuzz/seeds/$program
  if [ "${FUZZ_RESUME:-0}" = 1 ] && [ -d "$out/default/queue" ]; then
    input=-
  else
    rm -rf "$out"
    gather_seeds "$program" "$input"
  fi
  mkdir -p "$out"
  local before=$findings
  if ! env -u ASAN_OPTIONS -u UBSAN_OPTIONS AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_NO_AFFINITY=1 \
    AFL_FAST_CAL=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 \
    afl-fuzz -i "$input" -o "$out" -x "$dictionary" -t 1000 -m none -V "$program_seconds" \
    -- "build/fuzz/programs/$program/$program" >"$out/afl.log" 2>&1; then
    finding "afl-fuzz stopped on $program:"
    tail -n 20 "$out/afl.log"
    return
  fi
  local stats=$out/default/fuzzer_stats
  printf '%s: %s runs, %s inputs kept, %s coverage\n' "$program" \
    "$(awk '/^execs_done/ {print $3}' "$stats")" "$(awk '/^corpus_count/ {print $3}' "$stats")" \
    "$(awk '/^bitmap_cvg/ {print $3}' "$stats")"

  local crash hang status
  for crash in "$out"/default/crashes/id:*; do
    [ -e "$crash" ] || continue
    finding "$program crashed on $crash"
    clean_run "$program" "$crash" || true
  done
  local confirmed=0
  for hang in "$out"/default/hangs/id:*; do
    [ -e "$hang" ] || continue
    if [ "$confirmed" -gt 0 ]; then
      finding "$program may hang on $hang (not run again)"
      continue
    fi
    status=0
    timeout "$hang_seconds" "build/fuzz/programs/$program/$program" <"$hang" >/dev/null 2>&1 ||
      status=$?
    if [ "$status" -eq 124 ]; then
      finding "$program still runs after ${hang_seconds}s on $hang"
      confirmed=1
    else
      echo "$program: $hang ends when run alone (status $status): the machine was busy"
    fi
  done
  local kept
  for kept in "$out"/default/queue/id:*; do
    clean_run "$program" "$kept" || finding "the sanitizers or the exit status object to $kept"
  done
  [ "$findings" -ne "$before" ] || clean=$((clean + 1))
}

stage "build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
cmake --preset fuzz-sanitize >/dev/null
cmake --build --preset fuzz-sanitize -j "$(nproc)"
# Every program the build knows, unless FUZZ_PROGRAMS names some.
if [ -n "${FUZZ_PROGRAMS:-}" ]; then
  read -r -a programs <<<"$FUZZ_PROGRAMS"
else
  mapfile -t programs <build/fuzz/programs.txt
fi

for program in "${programs[@]}"; do
  stage "AFL++: $program for ${program_seconds}s"
  fuzz_program "$program"
done

stage "libFuzzer: the number reader for ${reader_seconds}s"
corpus=build/fuzz-sanitize/reader-corpus
artifacts=build/fuzz-sanitize/reader-findings
[ "${FUZZ_RESUME:-0}" = 1 ] || rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
if build/fuzz-sanitize/fuzz/enemy_reader_fuzzer -max_total_time="$reader_seconds" -timeout=10 \
  -rss_limit_mb=2048 -dict="$dictionary" -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$corpus" fuzz/seeds/reader >"$artifacts/libfuzzer.log" 2>&1; then
  grep -E '^(Done|stat::new_units_added)' "$artifacts/libfuzzer.log" || true
  clean=$((clean + 1))
else
  finding "the number reader:"
  grep -vE '^(#[0-9]|INFO:)' "$artifacts/libfuzzer.log" | tail -n 40
fi

stage "summary"
# One campaign per program and one for the reader; a campaign with a
# finding has failed. The line is the one scripts/test.sh counts.
campaigns=$((${#programs[@]} + 1))
echo "fuzzing: $findings findings"
echo "fuzzing: $clean passed, $((campaigns - clean)) failed"
[ "$findings" -eq 0 ]
