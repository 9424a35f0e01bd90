#!/usr/bin/env bash
# Regenerates the interface, dice, coin, effect and title pictures under assets/pictures/.
# Needs Debian's python3-cairo, python3-numpy, python3-pil and fonts-noto-cjk.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
missing=()
/usr/bin/python3 -c 'import cairo' 2>/dev/null || missing+=(python3-cairo)
/usr/bin/python3 -c 'import numpy' 2>/dev/null || missing+=(python3-numpy)
/usr/bin/python3 -c 'import PIL' 2>/dev/null || missing+=(python3-pil)
[ -f /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc ] || missing+=(fonts-noto-cjk)
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing ${missing[*]}"
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The logo letters are drawn through fontconfig; make sure the name resolves to Noto.
if ! fc-match -f '%{file}' "Noto Sans CJK JP:bold" | grep -q NotoSansCJK-Bold; then
    echo "fontconfig does not resolve Noto Sans CJK JP Bold" >&2
    exit 1
fi
cd "$here"
exec /usr/bin/python3 -B make_ui.py "$@"
