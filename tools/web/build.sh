#!/usr/bin/env bash
# Builds the browser version into build/web/site, a folder of static files to put on any web
# host: the page, the code (JS + WebAssembly), the first asset pack and the later pieces, the
# manifest, icons and the service worker. Code and packs carry a content hash in their names
# (cached for good); the code also has a .gz beside it for servers that hand out precompressed
# files. The same commit gives the same names and bytes in any folder.
# The libraries are built once into a cache folder (tools/web/build-deps.sh).
# `--profile` builds the same game with its functions' names kept, for a browser's CPU profile,
# into build/web-profile (the shipped build in build/web is left as it is).
set -euo pipefail
profile=0
[ "${1:-}" = "--profile" ] && profile=1
cd "$(dirname "$0")/../.."
root="$PWD"
bash tools/web/install-deps.sh
deps="$(bash tools/web/build-deps.sh | tail -1)"
export EM_CACHE="$deps/em-cache" EM_FROZEN_CACHE=""
# Emscripten's optimiser needs Debian's JavaScript modules whichever Node.js runs it.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

out="$root/build/web"
((profile)) && out="$root/build/web-profile"
# The compiler cache, as for the desktop builds: paths relative to the clone, so a clone in
# another folder hits the same entries (the prefix maps keep the output free of folders).
launch=()
if command -v ccache >/dev/null; then
  launch=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DDICEBATTLE_WEB_PREFIX="$deps/prefix" \
  -DDICEBATTLE_WEB_PROFILING=$profile "${launch[@]}" >/dev/null
cmake --build "$out" --target dicebattle numbers_check dicebattle_headless -j"$(nproc)"

site="$out/site"
rm -rf "$site.tmp"
mkdir -p "$site.tmp/icons"
# Stops the build when a file the game reads or a character it shows is left out.
/usr/bin/python3 tools/web/pack_assets.py assets "$site.tmp"
cp web/manifest.webmanifest "$site.tmp/"
cp web/icons/*.png "$site.tmp/icons/"

# Content-hashed names (the packer names the later pieces itself).
hashed() {  # file in $site.tmp -> prints its new name
  local f="$1" h base ext
  h="$(sha256sum "$site.tmp/$f" | cut -c1-12)"
  base="${f%.*}"; ext="${f##*.}"
  mv "$site.tmp/$f" "$site.tmp/$base.$h.$ext"
  echo "$base.$h.$ext"
}
cp "$out/dicebattle.js" "$out/dicebattle.wasm" web/loader.js "$site.tmp/"
js="$(hashed dicebattle.js)"; wasm="$(hashed dicebattle.wasm)"; loader="$(hashed loader.js)"
first="$(hashed first.bin)"; firstIndex="$(hashed first.json)"; pagefont="$(hashed page-font.woff)"
size() { stat -c %s "$site.tmp/$1"; }
files="{\"js\":\"$js\",\"wasm\":\"$wasm\",\"wasmBytes\":$(size "$wasm"),\"first\":\"$first\",\"firstBytes\":$(size "$first"),\"firstIndex\":\"$firstIndex\",\"firstIndexBytes\":$(size "$firstIndex")}"
sed -e "s|@FILES@|$files|" -e "s|@LOADER@|$loader|" -e "s|@PAGEFONT@|$pagefont|" web/index.html >"$site.tmp/index.html"
# The service worker's lists: what it stores when it installs, and every hashed file of this
# version (the later pieces too; what is not in it is dropped from the cache).
quote() { local f s=""; for f in "$@"; do s+="${s:+,}\"$f\""; done; echo "[$s]"; }
icons=(); for f in "$site.tmp"/icons/*.png; do icons+=("icons/$(basename "$f")"); done
pieces=(); for f in "$site.tmp"/later-*.bin; do pieces+=("$(basename "$f")"); done
precache="$(quote ./ "$loader" "$js" "$wasm" "$first" "$firstIndex" "$pagefont" manifest.webmanifest "${icons[@]}")"
current="$(quote "$loader" "$js" "$wasm" "$first" "$firstIndex" "$pagefont" "${pieces[@]}")"
sed -e "s|/\*PRECACHE\*/\[\]|$precache|" -e "s|/\*CURRENT\*/\[\]|$current|" web/sw.js >"$site.tmp/sw.js"
if grep -q '/\*PRECACHE\*/\|/\*CURRENT\*/' "$site.tmp/sw.js"; then
  echo "build: the service worker's file lists were not filled in" >&2
  exit 1
fi
for f in "$js" "$wasm" "$loader" "$firstIndex" index.html; do
  gzip -9 -k -n "$site.tmp/$f"
done
rm -rf "$site"
mv "$site.tmp" "$site"
echo "Web build: $site"
raw="$(cd "$site" && stat -c %s index.html "$pagefont" "$loader" "$js" "$wasm" "$first" "$firstIndex" | awk '{s+=$1} END {print s}')"
echo "  first visit before the first frame: $raw bytes uncompressed (page, code, first pack)"
