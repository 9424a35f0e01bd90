#!/usr/bin/env bash
# The browser test: builds the web version (and, the first time, its libraries), installs
# the browser driver (playwright-core from npm, locked, into the cache folder; it drives
# Debian's Chromium, never a browser of its own) and runs tools/web/browser_test.mjs.
# Pictures and the console log go to build/web/test/. Extra arguments go to the phone test
# (e.g. --only frames --late-saves DIR).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/web/build.sh
cache="${XDG_CACHE_HOME:-$HOME/.cache}/dicebattle-web"
lock="tools/web/package-lock.json"
driver="$cache/node-$(cat tools/web/package.json "$lock" | sha256sum | cut -c1-12)"
if [ ! -f "$driver/done" ]; then
  rm -rf "$driver"
  mkdir -p "$driver"
  cp tools/web/package.json "$lock" "$driver/"
  (cd "$driver" && npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
  touch "$driver/done"
fi
# Big numbers where `long` has 32 bits: the browser build's display and prices.
NODE_PATH=/usr/share/nodejs node build/web/numbers_check.js tests/portable/numbers.txt >build/web/numbers.log ||
  { cat build/web/numbers.log; echo "FAIL numbers in WebAssembly differ"; exit 1; }
echo "numbers in WebAssembly: $(tail -1 build/web/numbers.log)"
# The same seed is the same game: ten minutes of the automatic player in WebAssembly and
# natively leave the same six files, byte for byte. (The backups may differ: the desktop's
# writer thread folds a burst of saves into one write, so its previous file can be older.)
if [ -x build/release/dicebattle ]; then
  tmp="$(mktemp -d)"
  args=(--seconds 600 --seed 11 --autoplay --clock "2026-01-01 09:00:00")
  NODE_PATH=/usr/share/nodejs node build/web/dicebattle_headless.js "${args[@]}" --data-dir "$tmp/wasm" >/dev/null 2>&1
  build/release/dicebattle --headless "${args[@]}" --data-dir "$tmp/native" >/dev/null 2>&1
  same=1
  for f in UserData AchievmentList dices Equips StoryRead DestroyMonster; do
    cmp -s "$tmp/wasm/Data/$f" "$tmp/native/Data/$f" || { same=0; echo "  $f differs"; }
  done
  if ((same)); then
    echo "same seed, same game: WebAssembly and native saves are identical"
  else
    echo "FAIL same seed, same game: WebAssembly and native saves differ"
    rm -rf "$tmp"; exit 1
  fi
  rm -rf "$tmp"
fi
saveTest=()
[ -x build/release/tests/save_tests ] && saveTest=(--native-save-test build/release/tests/save_tests)
# Every part runs; the test fails at the end if any of them failed.
rc=0
DICEBATTLE_PLAYWRIGHT="$driver/node_modules/playwright-core" \
  node tools/web/browser_test.mjs build/web/site build/web/test "${saveTest[@]}" "$@" || rc=1
/usr/bin/python3 tools/web/pack_assets_test.py || rc=1
DICEBATTLE_PLAYWRIGHT="$driver/node_modules/playwright-core" node tools/web/offline_test.mjs build/web/site || rc=1
exit $rc
