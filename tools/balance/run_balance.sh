#!/usr/bin/env bash
# Plays a fresh record with the automatic player and prints the game time at which it first
# reaches the milestone stages, when chests, items and boosts came, and the longest stretch
# without anything new, in Markdown. Reproducible: fixed seed, frame time and date clock.
#   tools/balance/run_balance.sh [game-seconds] [seed] [log-copy]
# Uses build/release/dicebattle (./run or ./test builds it); DICEBATTLE_ASSETS may point at
# another assets folder to try a re-tuned monster table. A third argument keeps the run's log.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-86400}"
seed="${2:-1}"
keep="${3:-}"
bin=build/release/dicebattle
[ -x "$bin" ] || { echo "build first: ./run --help or ./test" >&2; exit 2; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# A fixed start date: the login bonus pays by calendar day, so a run that crosses midnight
# at another hour would earn BP at another time.
summary="$("$bin" --headless --autoplay --seconds "$seconds" --seed "$seed" --data-dir "$data" \
  --clock "2024-04-01 09:00:00" 2>/dev/null | tail -1)"
[ -n "$keep" ] && cp "$data/log.txt" "$keep"
python3 tools/balance/report.py "$data/log.txt" --summary "${summary#headless: }"
