#!/usr/bin/env bash
# The long run: every target until it has tried RUNS inputs (default 10^7), PARALLEL targets at
# a time (default 4), continuing the corpus of the short runs. Figures go to
# BUILD_DIR/long-<target>.log; the last lines of each say how many inputs ran and how long.
#   fuzz/long-run.sh [RUNS] [PARALLEL] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10000000}"
par="${2:-4}"
build="${3:-build/fuzz}"
# The slow targets first, so they have the longest.
targets=(saveload layout masterdata records cipher settings script story)
one() {
  local t="$1" start end
  mkdir -p "$build/corpus/$t"
  start=$(date +%s)
  "$build/fuzz/fuzz_$t" "$build/corpus/$t" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/crash-$t-" \
    >"$build/long-$t.log" 2>&1 || { echo "fuzz_$t FAILED"; return 1; }
  end=$(date +%s)
  echo "fuzz_$t: $(grep -o 'number_of_executed_units: *[0-9]*' "$build/long-$t.log" | grep -o '[0-9]*$') inputs in $((end - start)) s" |
    tee -a "$build/long-summary.txt"
}
export -f one
export build runs
printf '%s\n' "${targets[@]}" | xargs -P "$par" -I{} bash -c 'one {}'
