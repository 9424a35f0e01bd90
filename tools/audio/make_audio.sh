#!/usr/bin/env bash
# Regenerates every music loop and sound effect into assets/Audio/{BGM,SE}/ and checks them.
# Needs python3-numpy, vorbis-tools (oggenc) and sox; installs whichever is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
PKGS=(python3-numpy vorbis-tools sox)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
/usr/bin/python3 "$ROOT/tools/audio/make_audio.py" "$ROOT/assets/Audio" "$@"
/usr/bin/python3 "$ROOT/tools/audio/check_audio.py" "$ROOT/assets/Audio"
