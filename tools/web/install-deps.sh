#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing: Debian's
# Emscripten and Chromium, the font subsetter, and a deb-src entry so that
# tools/web/build-deps.sh can fetch the libraries' source packages with apt-get source.
set -euo pipefail
PKGS=(emscripten chromium dpkg-dev python3-fonttools python3-pil nodejs)
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${PKGS[@]}"; do
  # Another Node.js (e.g. from a vendor's package) is fine for Emscripten and the test.
  if [ "$p" = nodejs ] && command -v node >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
src=/etc/apt/sources.list.d/dicebattle-deb-src.sources
updated=0
if [ ! -f "$src" ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/dicebattle-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
  updated=1
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  ((updated)) || $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
