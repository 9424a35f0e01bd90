#!/usr/bin/env python3
"""Packs the game's assets for the browser into two downloads.

  first  what the first playable frame needs: UI, title, dice, effects, sound effects, the
         fonts (cut down to the characters the game can show), the title music and the
         monsters and backgrounds (and their music) of the first stages.
  later  everything else (later monsters and backgrounds, other music), fetched in the
         background after the game has started.

Each pack is <name>.bin (the files one after another) and <name>.json (path, offset, size).
The first pack's index also names every later file, which the page creates as an empty file
until its bytes arrive, so the game sees the whole folder from the start and picks a file up
when it is there.

Usage: pack_assets.py ASSETS OUT_DIR [--first-monsters N] [--cache DIR]
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# Everything in these folders goes into the first pack.
FIRST_DIRS = ("data", "layouts", "pictures/ui", "pictures/title", "pictures/dice", "pictures/coins",
              "pictures/effects", "pictures/particles", "Audio/SE")
FIRST_FILES = ("settings.json",)
SKIP_SUFFIXES = (".md", ".txt")  # notes and licence texts stay in the repository
TITLE_MUSIC = ("1",)

# The characters every screen can show beyond the game's own texts: ASCII, kana, full-width
# forms, common punctuation and the unit kanji of big numbers.
EXTRA_TEXT = "".join(chr(c) for c in range(0x20, 0x7F)) + \
    "".join(chr(c) for c in range(0x3000, 0x3100)) + \
    "".join(chr(c) for c in range(0xFF01, 0xFF9F)) + \
    "…‥・ー〜～「」『』【】（）％＋－×÷＝＜＞！？" + \
    "万億兆京垓𥝱秭穣溝澗正載極恒河沙阿僧祇那由他不可思議無量大数"

SOURCE_DIRS = ("app", "core", "upgrades", "rewards", "story", "options", "ui", "services",
               "platform", "save")


def stage_music(repo):
    """BGM name by background id, read from the game's table; None when it cannot be read."""
    try:
        text = open(os.path.join(repo, "core", "common.h"), encoding="utf-8").read()
        m = re.search(r"BGMList\{([^}]*)\}", text)
        return re.findall(r'"([^"]+)"', m.group(1)) if m else None
    except OSError:
        return None


def game_text(repo, assets):
    """Every character in the game's data, layouts and sources."""
    chars = set(EXTRA_TEXT)
    paths = []
    for d in ("data", "layouts"):
        for root, _, files in os.walk(os.path.join(assets, d)):
            paths += [os.path.join(root, f) for f in files if f.endswith(".json")]
    for d in SOURCE_DIRS:
        for root, _, files in os.walk(os.path.join(repo, d)):
            paths += [os.path.join(root, f) for f in files if f.endswith((".cpp", ".h"))]
    for p in sorted(paths):
        with open(p, encoding="utf-8", errors="ignore") as f:
            chars.update(f.read())
    return "".join(sorted(c for c in chars if c >= " "))


def subset_font(src, dst, text, cache):
    """The font cut down to `text`; cached by the inputs' hash."""
    h = hashlib.sha256()
    with open(src, "rb") as f:
        h.update(f.read())
    h.update(text.encode("utf-8"))
    cached = os.path.join(cache, h.hexdigest()[:20] + os.path.splitext(src)[1])
    if not os.path.exists(cached):
        os.makedirs(cache, exist_ok=True)
        textfile = cached + ".txt"
        with open(textfile, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", src, "--text-file=" + textfile, "--output-file=" + cached + ".tmp",
                        "--layout-features=*", "--no-hinting", "--desubroutinize"], check=True)
        os.replace(cached + ".tmp", cached)
        os.remove(textfile)
    shutil.copyfile(cached, dst)


def write_pack(out_dir, name, files, assets, replaced):
    index, offset = [], 0
    with open(os.path.join(out_dir, name + ".bin"), "wb") as out:
        for rel in files:
            with open(replaced.get(rel, os.path.join(assets, rel)), "rb") as f:
                data = f.read()
            out.write(data)
            index.append({"path": rel, "offset": offset, "size": len(data)})
            offset += len(data)
    return index, offset


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("assets")
    ap.add_argument("out")
    ap.add_argument("--first-monsters", type=int, default=9)
    ap.add_argument("--cache", default=os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")),
                                                      "dicebattle-web", "fonts"))
    a = ap.parse_args()
    assets = os.path.abspath(a.assets)
    repo = os.path.dirname(assets)
    os.makedirs(a.out, exist_ok=True)

    every = []
    for root, _, files in os.walk(assets):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), assets).replace(os.sep, "/")
            if not rel.endswith(SKIP_SUFFIXES):
                every.append(rel)
    every.sort()

    first = set(FIRST_FILES)
    first.update(r for r in every if r.startswith(tuple(d + "/" for d in FIRST_DIRS)))
    settings = json.load(open(os.path.join(assets, "settings.json"), encoding="utf-8"))
    fonts = [settings[k] for k in ("font", "fontBold") if k in settings]
    first.update(fonts)
    monsters = json.load(open(os.path.join(assets, "data", "MonsterData.json"), encoding="utf-8"))["monsters"]
    music_by_bg = stage_music(repo)
    music = set(TITLE_MUSIC)
    for m in monsters[:a.first_monsters]:
        first.update((m["sprite"], m["bg_sprite"]))
        if music_by_bg is None:
            music.update(os.path.splitext(os.path.basename(r))[0] for r in every if r.startswith("Audio/BGM/"))
        elif 0 <= m["bgID"] < len(music_by_bg):
            music.add(music_by_bg[m["bgID"]])
    first.update(r for r in every if r.startswith("Audio/BGM/") and os.path.splitext(os.path.basename(r))[0] in music)
    first &= set(every)
    # The later pack in the order a player needs it: each later monster with its background
    # and music, stage by stage, then everything else.
    order = []
    for m in monsters[a.first_monsters:]:
        order += [m["sprite"], m["bg_sprite"]]
        if music_by_bg and 0 <= m["bgID"] < len(music_by_bg):
            order += [r for r in every if r.startswith("Audio/BGM/") and
                      os.path.splitext(os.path.basename(r))[0] == music_by_bg[m["bgID"]]]
    rank = {}
    for r in order:
        rank.setdefault(r, len(rank))
    later = sorted((r for r in every if r not in first), key=lambda r: (rank.get(r, len(rank)), r))
    first = sorted(first)

    replaced = {}
    text = game_text(repo, assets)
    for rel in fonts:
        dst = os.path.join(a.out, "subset-" + os.path.basename(rel))
        subset_font(os.path.join(assets, rel), dst, text, a.cache)
        replaced[rel] = dst

    first_index, first_bytes = write_pack(a.out, "first", first, assets, replaced)
    later_index, later_bytes = write_pack(a.out, "later", later, assets, replaced)
    for rel in fonts:
        os.remove(replaced[rel])
    for name, index, total in (("first", first_index, first_bytes), ("later", later_index, later_bytes)):
        doc = {"bytes": total, "files": index}
        if name == "first":
            doc["later"] = [e["path"] for e in later_index]
            doc["laterBytes"] = later_bytes
        with open(os.path.join(a.out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
    print("first pack: %d files, %d bytes; later pack: %d files, %d bytes" %
          (len(first_index), first_bytes, len(later_index), later_bytes))


if __name__ == "__main__":
    sys.exit(main())
