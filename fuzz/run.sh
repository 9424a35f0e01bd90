#!/usr/bin/env bash
# Runs every fuzz target for a while: fuzz/run.sh SECONDS_PER_TARGET [PARALLEL] [BUILD_DIR]
# Seeds come from the shipped assets and fuzz/corpus/; what the fuzzer finds is kept in
# BUILD_DIR/corpus/<target> between runs. Exits non-zero when a target fails.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-20}"
par="${2:-2}"
build="${3:-build/fuzz}"
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{records,saveload,cipher,settings,layout,masterdata,script,story}

# Record texts carry a first byte naming the record (0 UserData .. 5 DestroyMonster).
i=0
for f in fuzz/corpus/records/*; do cp "$f" "$seeds/records/$(basename "$f")"; done
for f in fuzz/corpus/records/*; do
  { printf '\x01\x01\x00\x01\x00'; tail -c +2 "$f"; } >"$seeds/saveload/$(basename "$f")"
done
cp assets/settings.json "$seeds/settings/"
cp assets/layouts/*.json "$seeds/layout/"
n=0
for f in assets/data/MonsterData.json assets/data/AchievmentMaster.json assets/data/ItemDataBase.json; do
  { printf "\\x0$n"; cat "$f"; } >"$seeds/masterdata/$n.json"
  n=$((n + 1))
done
printf '\x000.5 click TitleCanvas/Start\n2 down 10 20\n3 up 10 20\n4 pause\n5 resume\n9 quit\n' \
  >"$seeds/script/script"
printf '\x01--headless\x00--seconds\x0010\x00--dt\x000.01\x00--screenshot\x005\x00a.png' \
  >"$seeds/script/args"
printf 'QUJD' >"$seeds/cipher/b64"
for f in assets/story*; do [ -f "$f" ] && { printf '\x01'; cat "$f"; } >"$seeds/story/$(basename "$f")"; done
printf '\x001,0,,hello,talk\n1,1,chr,x,fade\n' >"$seeds/story/small"

targets=(records saveload cipher settings layout masterdata script story)
status=0
run_one() {
  local t="$1"
  mkdir -p "$build/corpus/$t"
  # -rss_limit_mb and -timeout make a memory blow-up or a hang a failure, like a crash.
  if ! "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$seeds/$t" -max_total_time="$secs" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$build/crash-$t-" >"$build/fuzz-$t.log" 2>&1; then
    echo "fuzz_$t FAILED (see $build/fuzz-$t.log):"
    tail -30 "$build/fuzz-$t.log"
    return 1
  fi
  echo "fuzz_$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$t.log" | grep -o '[0-9]*$') inputs in ${secs} s"
}
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if ((${#pids[@]} >= par)); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
