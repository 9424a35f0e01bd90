#!/usr/bin/env python3
"""Packs the game's assets for the browser: a first pack and the later pieces.

  first   what the first playable frame needs: UI, title, dice, effects, sound effects, data,
          layouts, settings, the story script, the fonts (cut down to the characters the game
          can show), the title music, the pictures of the opening story and the monsters and
          backgrounds (and their music) of the first stages.
  later   everything else, in the order play needs it (stage by stage: each monster with its
          background, its music and the pictures of the story told there), cut into pieces of
          about --piece-bytes that the page fetches one by one as play comes near them; files
          wanted at any time (items, shop, rush music) come first, in pieces of their own.

Every file under ASSETS is packed except the few notes named in NOT_READ. The build stops when
the game names a file (in its code, layouts, master data, settings or story script) that is in
no pack, and when a character the game can show is in none of the shipped fonts.

Output in OUT_DIR: first.bin (the files one after another), first.json (path, offset and size
of each file; the pieces: name, size and their files; each stage's monster, background and
story's first picture, and its music, in play order, which the page decodes ahead of play) and later-NN.<content hash>.bin.
The page creates every later file empty until its bytes arrive, so the game sees the whole
folder from the start and picks a file up when it is there.

Usage: pack_assets.py ASSETS OUT_DIR [--first-monsters N] [--piece-bytes N] [--cache DIR]
"""
import argparse
import fnmatch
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
FIRST_FILES = ("settings.json", "story.txt")
# Files under the assets folder that the game never opens (notes and licence texts).
NOT_READ = ("*.md", "fonts/LICENSE-*")
TITLE_MUSIC = ("1",)
# The story the game opens with (before any stage is played).
OPENING_STORY = 0
# Where the story script's picture names live (story/Story.cpp: "event/" + name).
STORY_PICTURES = "event/"
# Extensions the game's resource look-up tries when a path leaves its extension out.
EXTENSIONS = ("", ".txt", ".json", ".png", ".jpg", ".jpeg")

# Characters put into the fonts beyond the game's own texts: ASCII, kana, full-width forms,
# common punctuation and the unit kanji of big numbers (numbers are made at run time).
EXTRA_TEXT = "".join(chr(c) for c in range(0x20, 0x7F)) + \
    "".join(chr(c) for c in range(0x3000, 0x3100)) + \
    "".join(chr(c) for c in range(0xFF01, 0xFF9F)) + \
    "…‥・ー〜～「」『』【】（）％＋－×÷＝＜＞！？" + \
    "万億兆京垓𥝱秭穣溝澗正載極恒河沙阿僧祇那由他不可思議無量大数"

SOURCE_DIRS = ("app", "core", "upgrades", "rewards", "story", "options", "ui", "services",
               "platform", "save")
# Sources whose literals are no text of the game's (the line-break rules' character classes).
NOT_TEXT = ("platform/web/LineBreakRules.h",)

# A C/C++ token that matters here: a comment (skipped), a character or a string literal.
CPP_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:[^\'\\\n]|\\.)*\'|(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"', re.S)
CPP_ESCAPE = re.compile(r'\\(?:x[0-9a-fA-F]+|[0-7]{1,3}|.)', re.S)


class PackError(Exception):
    pass


def unescape(m):
    """A C++ escape as the character it stands for; numeric escapes (bytes) are left out."""
    e = m.group(0)
    if e in ("\\n", "\\t"):
        return {"\\n": "\n", "\\t": "\t"}[e]
    return e[1] if len(e) == 2 and not e[1].isdigit() else ""


def cpp_literals(text):
    """The string literals of a C++ source, comments left out, simple escapes undone."""
    out = []
    for m in CPP_TOKEN.finditer(text):
        if m.group(1) is not None:
            out.append(CPP_ESCAPE.sub(unescape, m.group(1)))
    return out


def json_strings(value):
    """Every string value (not key) of a JSON document."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def story_rows(text):
    """(story id, picture name, text) of each line of the story script."""
    for line in text.splitlines():
        f = line.split(",")
        if len(f) >= 5 and f[0].strip().isdigit():
            yield int(f[0]), f[2].strip(), f[3]


class Game:
    """What the packer knows of the game: its assets and the texts and paths it uses."""

    def __init__(self, repo, assets):
        self.repo, self.assets = repo, assets
        self.files = []
        for root, _, names in os.walk(assets):
            for n in names:
                self.files.append(os.path.relpath(os.path.join(root, n), assets).replace(os.sep, "/"))
        self.files.sort()
        self.packed = [r for r in self.files if not any(fnmatch.fnmatch(r, p) for p in NOT_READ)]
        # (text, where it comes from) of every source the game reads its texts and paths from.
        self.literals, self.json_values = [], []
        for d in SOURCE_DIRS:
            for root, _, names in os.walk(os.path.join(repo, d)):
                for n in sorted(names):
                    if n.endswith((".cpp", ".h")):
                        p = os.path.join(root, n)
                        with open(p, encoding="utf-8", errors="replace") as f:
                            rel = os.path.relpath(p, repo).replace(os.sep, "/")
                            if rel in NOT_TEXT:
                                continue
                            self.literals += [(s, rel) for s in cpp_literals(f.read())]
        for r in self.packed:
            if r.endswith(".json"):
                try:
                    with open(os.path.join(assets, r), encoding="utf-8") as f:
                        doc = json.load(f)
                except (OSError, ValueError) as e:
                    raise PackError("%s cannot be read: %s" % (r, e))
                self.json_values += [(s, r) for s in json_strings(doc)]
        self.story = []
        if os.path.isfile(os.path.join(assets, "story.txt")):
            with open(os.path.join(assets, "story.txt"), encoding="utf-8") as f:
                self.story = list(story_rows(f.read()))

    def story_pictures(self, story_id=None):
        out = []
        for sid, pic, _ in self.story:
            if pic and (story_id is None or sid == story_id):
                rel = self.resolve(STORY_PICTURES + pic, set(self.files))
                if rel and rel not in out:
                    out.append(rel)
        return out

    def resolve(self, ref, among):
        for ext in EXTENSIONS:
            if ref + ext in among:
                return ref + ext
        return None

    def check_complete(self):
        """Every file the game names is in a pack; raises PackError naming those that are not."""
        packed, every = set(self.packed), set(self.files)
        folders = {r.split("/", 1)[0] for r in self.files if "/" in r}
        refs = [(s, where) for s, where in self.literals + self.json_values
                if not re.search(r"\s", s) and len(s) < 200]
        refs += [(STORY_PICTURES + pic, "story.txt") for _, pic, _ in self.story if pic]
        problems = []
        for ref, where in refs:
            if self.resolve(ref, packed):
                continue
            held_back = self.resolve(ref, every)
            if held_back:
                problems.append("%s (named in %s) is read by the game but is in no pack" % (held_back, where))
            elif ref.split("/", 1)[0] in folders and "/" in ref and \
                    not any(r.startswith(ref) for r in packed):
                problems.append("%s (named in %s) is in no pack: no such file" % (ref, where))
        if problems:
            raise PackError("files the game reads that are in no pack:\n  " + "\n  ".join(sorted(set(problems))))

    def shown_text(self):
        """Every character the game can show: layouts, master data, settings, story, code."""
        chars = set()
        for s, _ in self.literals + self.json_values:
            chars.update(s)
        for _, _, text in self.story:
            chars.update(text)
        return {c for c in chars if c >= " " and c != "\x7f"}


def stage_music(repo):
    """BGM name by background id, read from the game's table; None when it cannot be read."""
    try:
        text = open(os.path.join(repo, "core", "common.h"), encoding="utf-8").read()
        m = re.search(r"BGMList\{([^}]*)\}", text)
        return re.findall(r'"([^"]+)"', m.group(1)) if m else None
    except OSError:
        return None


def story_stages(repo):
    """Story id by the monster index where it is told, read from the game's table."""
    try:
        text = open(os.path.join(repo, "core", "Monster.cpp"), encoding="utf-8").read()
    except OSError:
        return {}
    m = re.search(r"kStories\[\]\s*=\s*\{(.*?)\};", text, re.S)
    if not m:
        return {}
    return {int(a): int(b) for a, b in re.findall(r"\{\s*(\d+)\s*,\s*(\d+)\s*\}", m.group(1))}


def font_chars(path):
    from fontTools.ttLib import TTFont
    f = TTFont(path, lazy=True)
    return {chr(c) for c in f.getBestCmap()}


def subset_font(src, dst, text, cache, flavor=None):
    """The font cut down to `text` (as a web font of `flavor` when given); cached by the
    inputs' hash."""
    h = hashlib.sha256()
    with open(src, "rb") as f:
        h.update(f.read())
    h.update(text.encode("utf-8"))
    h.update((flavor or "").encode())
    cached = os.path.join(cache, h.hexdigest()[:20] + ("." + flavor if flavor else os.path.splitext(src)[1]))
    if not os.path.exists(cached):
        os.makedirs(cache, exist_ok=True)
        textfile = cached + ".txt"
        with open(textfile, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run([sys.executable, "-m", "fontTools.subset", src, "--text-file=" + textfile,
                        "--output-file=" + cached + ".tmp", "--layout-features=*", "--no-hinting",
                        "--desubroutinize"] + (["--flavor=" + flavor] if flavor else []), check=True)
        os.replace(cached + ".tmp", cached)
        os.remove(textfile)
    shutil.copyfile(cached, dst)


# What the page itself shows before and around the game (loading, notices, errors).
PAGE_TEXT_FILES = ["web/index.html", "web/loader.js", "platform/web/pre.js", "platform/web/library.js"]


def page_font(repo, src, dst, cache):
    """The game's font cut down to the page's own text, as a web font the page can show
    whatever fonts the phone has; None when the page has no text files here."""
    text = set(chr(c) for c in range(0x20, 0x7F))
    found = False
    for rel in PAGE_TEXT_FILES:
        try:
            text |= {c for c in open(os.path.join(repo, rel), encoding="utf-8").read() if ord(c) >= 0x80}
            found = True
        except OSError:
            pass
    if not found:
        return None
    tmp = dst + ".font"
    subset_font(src, tmp, "".join(sorted(text)), cache, flavor="woff")
    os.replace(tmp, dst)
    missing = sorted(c for c in text - font_chars(dst) if not c.isspace())
    if missing:
        os.remove(dst)
        raise PackError("characters the page shows that are not in %s: %s" % (
            os.path.basename(src), " ".join("%s (U+%04X)" % (c, ord(c)) for c in missing)))
    return dst


def read(path):
    with open(path, "rb") as f:
        return f.read()


def pack(files, assets, replaced):
    """(bytes, index) of files put one after another."""
    index, parts, offset = [], [], 0
    for rel in files:
        data = read(replaced.get(rel, os.path.join(assets, rel)))
        parts.append(data)
        index.append({"path": rel, "offset": offset, "size": len(data)})
        offset += len(data)
    return b"".join(parts), index


def pieces_of(groups, target):
    """Groups of files joined into pieces of about `target` bytes, in order; a piece holds
    groups of one kind only. Groups are (kind, files, bytes); pieces are (kind, files)."""
    pieces, cur, size, kind = [], [], 0, None
    for k, files, bytes_ in groups:
        if cur and (size + bytes_ > target or k != kind):
            pieces.append((kind, cur))
            cur, size = [], 0
        kind = k
        cur += files
        size += bytes_
    if cur:
        pieces.append((kind, cur))
    return pieces


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("assets")
    ap.add_argument("out")
    ap.add_argument("--first-monsters", type=int, default=9)
    ap.add_argument("--piece-bytes", type=int, default=3 << 20)
    ap.add_argument("--repo", help="the source tree (default: the folder above ASSETS)")
    ap.add_argument("--cache", default=os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")),
                                                      "dicebattle-web", "fonts"))
    a = ap.parse_args()
    assets = os.path.abspath(a.assets)
    repo = os.path.abspath(a.repo) if a.repo else os.path.dirname(assets)
    try:
        return build(a, assets, repo)
    except PackError as e:
        print("pack_assets: " + str(e), file=sys.stderr)
        return 1


def build(a, assets, repo):
    os.makedirs(a.out, exist_ok=True)
    game = Game(repo, assets)
    game.check_complete()
    every = game.packed
    size = {r: os.path.getsize(os.path.join(assets, r)) for r in every}

    first = set(FIRST_FILES)
    first.update(r for r in every if r.startswith(tuple(d + "/" for d in FIRST_DIRS)))
    settings = json.load(open(os.path.join(assets, "settings.json"), encoding="utf-8"))
    fonts = [settings[k] for k in ("font", "fontBold") if k in settings]
    first.update(fonts)
    first.update(game.story_pictures(OPENING_STORY))
    monsters = json.load(open(os.path.join(assets, "data", "MonsterData.json"), encoding="utf-8"))["monsters"]
    music_by_bg = stage_music(repo)
    bgm = {os.path.splitext(os.path.basename(r))[0]: r for r in every if r.startswith("Audio/BGM/")}

    def music_of(m):
        if music_by_bg is None:
            return list(bgm.values())
        if 0 <= m["bgID"] < len(music_by_bg) and music_by_bg[m["bgID"]] in bgm:
            return [bgm[music_by_bg[m["bgID"]]]]
        return []

    for name in TITLE_MUSIC:
        if name in bgm:
            first.add(bgm[name])
    for m in monsters[:a.first_monsters]:
        first.update([m["sprite"], m["bg_sprite"]] + music_of(m))
    first &= set(every)
    first = sorted(first)

    # The later files by stage: the pictures of the story told at a stage, its monster, its
    # background and its music. Files of no stage (items, shop, rush music) come first, as
    # they can be wanted at any time; pictures of stories of no listed stage come last.
    stories = story_stages(repo)
    placed = set(first)
    groups = []

    def group(kind, files):
        files = [r for r in files if r in size and r not in placed]
        placed.update(files)
        if files:
            groups.append((kind, files, sum(size[r] for r in files)))

    story_pics = set(game.story_pictures())
    for r in every:
        if r not in placed and r not in story_pics and not r.startswith(("pictures/monsters/", "pictures/backgrounds/")) \
                and r not in bgm.values():
            group("any", [r])
    for i, m in enumerate(monsters):
        if i < a.first_monsters:
            continue
        pics = game.story_pictures(stories[i]) if i in stories else []
        group("stage", pics + [m["sprite"], m["bg_sprite"]] + music_of(m))
    for r in every:
        group("stage", [r])

    replaced = {}
    text = "".join(sorted(game.shown_text() | set(EXTRA_TEXT)))
    have = set()
    for rel in fonts:
        dst = os.path.join(a.out, "subset-" + os.path.basename(rel))
        subset_font(os.path.join(assets, rel), dst, text, a.cache)
        replaced[rel] = dst
        have |= font_chars(dst)
    missing = sorted(game.shown_text() - have - {"\u3000"} - set(" \t"))
    if fonts and missing:
        for rel in fonts:
            os.remove(replaced[rel])
        raise PackError("characters the game shows that are in no shipped font (%s): %s" % (
            ", ".join(fonts), " ".join("%s (U+%04X)" % (c, ord(c)) for c in missing)))

    bold = settings.get("fontBold", settings.get("font"))
    if bold:
        page_font(repo, os.path.join(assets, bold), os.path.join(a.out, "page-font.woff"), a.cache)

    first_bytes, first_index = pack(first, assets, replaced)
    with open(os.path.join(a.out, "first.bin"), "wb") as f:
        f.write(first_bytes)
    pieces, later_total = [], 0
    for n, (kind, files) in enumerate(pieces_of(groups, a.piece_bytes)):
        data, index = pack(files, assets, replaced)
        name = "later-%02d.%s.bin" % (n, hashlib.sha256(data).hexdigest()[:12])
        with open(os.path.join(a.out, name), "wb") as f:
            f.write(data)
        pieces.append({"name": name, "bytes": len(data), "stage": kind == "stage", "files": index})
        later_total += len(data)
    for rel in fonts:
        os.remove(replaced[rel])
    # The pictures and the music of each stage in play order, so the page can have the next
    # ones decoded before play gets there: its monster, its background and the first picture of
    # the story told there (the opening's with the first stage), which the story shows at once.
    def story_opener(i):
        sid = OPENING_STORY if i == 0 else stories.get(i)
        pics = game.story_pictures(sid) if sid is not None else []
        return pics[:1]

    stages = [[m["sprite"], m["bg_sprite"]] + story_opener(i) for i, m in enumerate(monsters)]
    stage_tracks = [music_of(m)[0] if music_by_bg is not None and music_of(m) else None for m in monsters]
    doc = {"bytes": len(first_bytes), "files": first_index, "laterBytes": later_total, "pieces": pieces,
           "stages": stages, "stageMusic": stage_tracks}
    with open(os.path.join(a.out, "first.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
    print("first pack: %d files, %d bytes; later: %d pieces, %d files, %d bytes" %
          (len(first_index), len(first_bytes), len(pieces), sum(len(p["files"]) for p in pieces), later_total))
    return 0


if __name__ == "__main__":
    sys.exit(main())
