#!/usr/bin/env bash
# The browser test: builds the web version (and, the first time, its libraries), installs
# the browser driver (playwright-core from npm, locked, into the cache folder; it drives
# Debian's Chromium, never a browser of its own) and runs tools/web/browser_test.mjs.
# Pictures and the console log go to build/web/test/. Extra arguments go to the test
# (e.g. --bench --late-saves DIR).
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
NODE_PATH=/usr/share/nodejs node build/web/numbers_check.js tests/portable/numbers.txt | tail -1 | sed 's/^/numbers in WebAssembly: /'
saveTest=()
[ -x build/release/tests/save_tests ] && saveTest=(--native-save-test build/release/tests/save_tests)
DICEBATTLE_PLAYWRIGHT="$driver/node_modules/playwright-core" \
  node tools/web/browser_test.mjs build/web/site build/web/test "${saveTest[@]}" "$@"
