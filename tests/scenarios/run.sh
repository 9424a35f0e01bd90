#!/usr/bin/env bash
# Plays one scenario script in the real program on a fresh data folder:
#   run.sh <dicebattle> <script> [expected exit code, default 0] [text the output must hold]
set -u
exe=$1 script=$2 want=${3:-0} needle=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$("$exe" --headless --seconds 600 --seed 7 --clock "2026-01-01 12:00:00" \
  --data-dir "$dir" --script "$script" 2>&1)
rc=$?
if [ "$rc" -ne "$want" ]; then
  printf '%s\n' "$out"
  echo "exit code $rc, expected $want"
  exit 1
fi
if [ -n "$needle" ] && ! grep -qF -- "$needle" <<<"$out"; then
  printf '%s\n' "$out"
  echo "the output does not say: $needle"
  exit 1
fi
exit 0
