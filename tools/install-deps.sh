#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run; only those missing.
set -euo pipefail
PKGS=(cmake g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
      libgmp-dev libicu-dev libssl-dev openssl nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth clang-format clang libclang-rt-dev ccache)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
