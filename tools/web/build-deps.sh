#!/usr/bin/env bash
# Builds the game's libraries for the browser (WebAssembly) from Debian's source packages:
# SDL2, SDL2_image (stb: PNG, JPEG), FreeType + SDL2_ttf, SDL2_mixer (stb_vorbis), GMP and
# OpenSSL's libcrypto. The result goes to a cache folder outside the source tree, keyed by the
# versions of the compiler, of every source package and of this script, so it is built once:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/dicebattle-web/<key>/{prefix,em-cache}
# Prints that folder as the last line. Needs the packages of tools/web/install-deps.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
SRC_PKGS=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype gmp openssl)

# The key: emscripten's version, the chosen source version of each package, this script.
versions="$(dpkg-query -W -f='${Version}' emscripten)"
for p in "${SRC_PKGS[@]}"; do
  v="$(apt-get source --print-uris -qq "$p" 2>/dev/null | awk '{print $2}' | grep -m1 '\.dsc$' || true)"
  [ -n "$v" ] || { echo "build-deps: no source package for $p (deb-src entry missing?)" >&2; exit 1; }
  versions+=" $v"
done
key="$( (echo "$versions"; cat "$0") | sha256sum | cut -c1-16)"
root="${XDG_CACHE_HOME:-$HOME/.cache}/dicebattle-web/$key"
if [ -f "$root/done" ]; then
  echo "$root"
  exit 0
fi

echo "Building the web libraries into $root (once; versions: $versions)" >&2
start=$SECONDS
rm -rf "$root"
mkdir -p "$root/prefix/include" "$root/prefix/lib"
prefix="$root/prefix"
work="$(mktemp -d "${TMPDIR:-/tmp}/dicebattle-web-src.XXXXXX")"
trap 'rm -rf "$work"' EXIT
jobs="$(nproc)"
log="$root/build.log"

# Debian ships the compiler's library cache read-only and frozen; use a writable copy.
cp -a /usr/share/emscripten/cache "$root/em-cache"
export EM_CACHE="$root/em-cache" EM_FROZEN_CACHE=""

cd "$work"
for p in "${SRC_PKGS[@]}"; do
  # The .dsc of a security update can be missing while its original tarball is there; the
  # original tarball is all that is needed (no Debian patch matters for this build).
  apt-get source -qq "$p" >>"$log" 2>&1 || true
done
srcdir() {  # the unpacked folder of a package, or the tarball unpacked here
  local d
  d="$(find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)"
  if [ -z "$d" ]; then
    local t
    t="$(find . -maxdepth 1 -name "$1_*.orig.tar.*" ! -name '*.asc' | head -1)"
    [ -n "$t" ] || { echo "build-deps: source of $1 not downloaded" >&2; exit 1; }
    mkdir "$1-src" && tar -xf "$t" -C "$1-src" --strip-components=1
    d="./$1-src"
  fi
  echo "$work/${d#./}"
}
step() { echo "  $1 ($((SECONDS - start)) s)" >&2; }

# The libraries' bytes do not depend on where they were built: the build folder's and the
# cache folder's paths (in assertion messages) are mapped to fixed names.
maps="-ffile-prefix-map=$work=/src -ffile-prefix-map=$root=/deps"
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$maps" -DCMAKE_CXX_FLAGS="$maps"
              -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
              -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
cm() {  # source dir, extra options...
  local s="$1"; shift
  emcmake cmake -S "$s" -B "$s/build-web" "${cmake_common[@]}" "$@" >>"$log" 2>&1
  cmake --build "$s/build-web" -j"$jobs" >>"$log" 2>&1
  cmake --install "$s/build-web" >>"$log" 2>&1
}

step SDL2
cm "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
   -DSDL_THREADS=OFF

step SDL2_image
cm "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
   -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
   -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
   -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
   -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_QOI=OFF \
   -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_JPG_SAVE=OFF

step FreeType
cm "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
   -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

step SDL2_ttf
cm "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

step SDL2_mixer
cm "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
   -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
   -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
   -DSDL2MIXER_WAVE=ON

step GMP
gmp="$(srcdir gmp)"
# Debian's copy has no manual; build the library and its C++ part only.
sed -i 's/^SUBDIRS = .*/SUBDIRS = mpn mpz mpq mpf printf scanf rand cxx/' "$gmp/Makefile.in"
mkdir -p "$gmp/doc" && [ -f "$gmp/doc/Makefile.in" ] || printf 'all:\ninstall:\n' >"$gmp/doc/Makefile.in"
(cd "$gmp" && CC_FOR_BUILD=gcc CFLAGS="-g -O2 $maps" CXXFLAGS="-g -O2 $maps" emconfigure ./configure --host=none --build=x86_64-linux-gnu \
   --disable-assembly --enable-cxx --disable-shared --enable-static --prefix="$prefix" \
   >>"$log" 2>&1 && emmake make -j"$jobs" >>"$log" 2>&1 && emmake make install >>"$log" 2>&1)

step "OpenSSL (libcrypto)"
ossl="$(srcdir openssl)"
# Its folders are names compiled in, never used in the browser: fixed ones, not the cache's.
(cd "$ossl" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads \
   no-shared no-dso no-engine no-sock no-tests no-ui-console no-afalgeng no-async \
   --prefix=/opt/dicebattle-web --openssldir=/opt/dicebattle-web/ssl $maps >>"$log" 2>&1 \
 && make -j"$jobs" build_generated >>"$log" 2>&1 && make -j"$jobs" libcrypto.a >>"$log" 2>&1)
cp "$ossl/libcrypto.a" "$prefix/lib/"
cp -r "$ossl/include/openssl" "$prefix/include/"

# nlohmann/json is header-only: the same Debian headers as the desktop build.
cp -r /usr/include/nlohmann "$prefix/include/"

echo "$versions" >"$root/versions"
echo "$((SECONDS - start))" >"$root/build-seconds"
touch "$root/done"
step "done"
echo "$root"
