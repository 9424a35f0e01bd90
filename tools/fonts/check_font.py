#!/usr/bin/python3
"""Checks that a font file has a glyph for every character the game can show.

Usage: check_font.py [--heading] FONT [FONT...]   (exit status 1 if a required set is incomplete)
Sets: ASCII, full-width forms, JIS X 0208 symbols/kana/level 1/level 2 kanji,
and the big-number unit kanji. A body font must cover all but level 2 (reported only);
a --heading font (titles, numbers) needs ASCII, kana, level 1 and the unit kanji.
"""
import sys

from fontTools.ttLib import TTFont

# JIS X 0208 cells that two common Unicode mappings disagree on; either form counts.
ALIASES = {"\u2016": "\u2225", "\u2212": "\uff0d", "\u00a2": "\uffe0", "\u00a3": "\uffe1",
           "\u00ac": "\uffe2", "\u301c": "\uff5e", "\u2014": "\u2015"}

UNIT_KANJI = "禾予穣溝澗恒河沙阿僧祇那由他不可思議無量大数万億兆京垓正載極"


def jis_rows(first, last):
    """Characters of JIS X 0208 rows first..last (1-based), via EUC-JP."""
    out = []
    for row in range(first, last + 1):
        for cell in range(1, 95):
            try:
                out.append(bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass  # unassigned cell
    return "".join(out)


SETS = [
    # (name, characters, required for body, required for heading)
    ("ascii", "".join(chr(c) for c in range(0x20, 0x7F)), True, True),
    ("fullwidth", "".join(chr(c) for c in range(0xFF01, 0xFF5F)), True, False),
    ("jis symbols (rows 1-2)", jis_rows(1, 2), True, False),
    ("jis digits/latin (row 3)", jis_rows(3, 3), True, False),
    ("jis kana (rows 4-5)", jis_rows(4, 5), True, True),
    ("jis level 1 kanji", jis_rows(16, 47), True, True),
    ("jis level 2 kanji", jis_rows(48, 84), False, False),
    ("number units", UNIT_KANJI, True, True),
]


def check(path, heading):
    cmap = TTFont(path, fontNumber=0).getBestCmap()
    ok = True
    print(path, "(heading)" if heading else "(body)")
    for name, chars, body_req, heading_req in SETS:
        required = heading_req if heading else body_req
        chars = "".join(dict.fromkeys(chars))
        missing = [c for c in chars
                   if ord(c) not in cmap and ord(ALIASES.get(c, c)) not in cmap]
        state = "ok" if not missing else ("MISSING" if required else "partial")
        print(f"  {name:26s} {len(chars) - len(missing):5d}/{len(chars):5d}  {state}"
              + (f"  e.g. {''.join(missing[:20])}" if missing else ""))
        if missing and required:
            ok = False
    return ok


def main(argv):
    heading = "--heading" in argv[1:]
    paths = [a for a in argv[1:] if a != "--heading"]
    if not paths:
        print(__doc__)
        return 2
    results = [check(p, heading) for p in paths]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
