#!/usr/bin/env bash
# Copies the game's Japanese fonts from Debian's font packages into assets/fonts/,
# with their licence texts beside them, then checks glyph coverage.
#   MotoyaLMaru-W3.ttf  rounded gothic, all body text (Apache-2.0; JIS level 1+2, full-width forms)
#   Mplus1-Bold.otf     heavy gothic for titles and numbers (SIL OFL 1.1)
# The files are shipped unmodified, so no renaming or subsetting is involved.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="$ROOT/assets/fonts"
PKGS=(fonts-motoya-l-maruberi fonts-mplus python3-fonttools)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

mkdir -p "$OUT"
install -m 644 /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf "$OUT/MotoyaLMaru-W3.ttf"
install -m 644 /usr/share/fonts/opentype/mplus/Mplus1-Bold.otf "$OUT/Mplus1-Bold.otf"

# Licence texts: the notice from the font itself and the full licence.
{
  echo "MotoyaLMaru W3 mono (file MotoyaLMaru-W3.ttf, originally MTLmr3m.ttf)"
  echo "Copyright (C) 2010-2012 MOTOYA CO.,LTD."
  echo "Taken unmodified from the Debian package fonts-motoya-l-maruberi."
  echo "Licensed under the Apache License, Version 2.0; full text follows."
  echo
  cat /usr/share/common-licenses/Apache-2.0
} >"$OUT/LICENSE-MotoyaLMaru-W3.txt"

{
  echo "M PLUS 1 Bold (file Mplus1-Bold.otf)"
  echo "Copyright 2021 The M+ FONTS Project Authors (https://github.com/coz-m/MPLUS_FONTS)"
  echo "Taken unmodified from the Debian package fonts-mplus."
  echo "Licensed under the SIL Open Font License, Version 1.1; full text follows."
  echo
  # The licence paragraph of the Debian copyright file, de-indented.
  awk '/^License: OFL-1.1$/ {n++; if (n == 2) {on = 1; next}}
       on && /^[^ ]/ {exit}
       on {sub(/^ /, ""); if ($0 == ".") $0 = ""; print}' /usr/share/doc/fonts-mplus/copyright
} >"$OUT/LICENSE-Mplus1-Bold.txt"

/usr/bin/python3 "$ROOT/tools/fonts/check_font.py" "$OUT/MotoyaLMaru-W3.ttf"
/usr/bin/python3 "$ROOT/tools/fonts/check_font.py" --heading "$OUT/Mplus1-Bold.otf"
