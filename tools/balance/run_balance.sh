#!/usr/bin/env bash
# Plays a fresh record with the automatic player and prints the game time at which it first
# reaches the milestone stages, as a Markdown table. Reproducible: fixed seed, fixed frame time.
#   tools/balance/run_balance.sh [game-seconds] [seed]
# Uses build/release/dicebattle (./run or ./test builds it); DICEBATTLE_ASSETS may point at
# another assets folder to try a re-tuned monster table.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-86400}"
seed="${2:-1}"
bin=build/release/dicebattle
[ -x "$bin" ] || { echo "build first: ./run --help or ./test" >&2; exit 2; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
summary="$("$bin" --headless --autoplay --seconds "$seconds" --seed "$seed" --data-dir "$data" 2>/dev/null | tail -1)"
fmt() {
  local s=$1
  printf '%d:%02d:%02d' $((s / 3600)) $((s % 3600 / 60)) $((s % 60))
}
echo "| Milestone | Game time (h:mm:ss) |"
echo "|---|---|"
grep -E '^autoplay: (die|stage) ' "$data/log.txt" | while read -r _ kind n _ t _; do
  if [ "$kind" = die ]; then label="die $n bought"; else label="stage $n reached"; fi
  echo "| $label | $(fmt "$t") |"
done
echo
ach="$(grep -E '^autoplay: achievement ' "$data/log.txt" || true)"
first="$(printf '%s\n' "$ach" | head -1 | awk '{print $5}')"
echo "Achievements unlocked: $(printf '%s' "$ach" | grep -c . || true), BP from them: $(printf '%s\n' "$ach" | awk '{s += $8} END {print s + 0}')${first:+, the first at $(fmt "$first")}"
echo
echo "Dimension resets: $(grep -c '^autoplay: dimension reset' "$data/log.txt" || true)"
echo
echo "End of run: ${summary#headless: }"
