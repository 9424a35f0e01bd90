#!/usr/bin/env python3
"""Checks of the asset packer on a small made-up game: what goes into the packs, and the
build stopping when a file the game reads or a character it shows would be left out.

Usage: pack_assets_test.py   (needs fontTools, as the packer does)
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_TEXT = "ダイスの戦いはじまるよ物語がただ"


def make_font(path, text):
    fb = FontBuilder(1000, isTTF=True)
    names = [".notdef"] + ["g%d" % ord(c) for c in text]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({ord(c): "g%d" % ord(c) for c in text})
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0)), pen.lineTo((500, 0)), pen.lineTo((500, 500)), pen.closePath()
    glyph = pen.glyph()
    fb.setupGlyf({n: glyph for n in names})
    fb.setupHorizontalMetrics({n: (600, 0) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Fixture", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    fb.save(path)


def write(root, rel, content):
    p = os.path.join(root, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    mode = "wb" if isinstance(content, bytes) else "w"
    with open(p, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(content)


class PackAssets(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.repo = self.tmp.name
        a = os.path.join(self.repo, "assets")
        make_font(os.path.join(self.repo, "font.ttf"), FONT_TEXT + "".join(chr(c) for c in range(0x20, 0x7F)))
        os.makedirs(os.path.join(a, "fonts"))
        os.replace(os.path.join(self.repo, "font.ttf"), os.path.join(a, "fonts", "Game.ttf"))
        write(a, "settings.json", json.dumps({"font": "fonts/Game.ttf"}))
        write(a, "fonts/LICENSE-Game.txt", "licence")
        write(a, "CREDITS.md", "credits")
        write(a, "story.txt", "0,1,hero,物語がはじまるよ,talk\n1,1,,戦い,talk\n")
        write(a, "event/hero.png", b"png")
        write(a, "data/MonsterData.json", json.dumps({"monsters": [
            {"sprite": "pictures/monsters/m%d.png" % i, "bg_sprite": "pictures/backgrounds/bg.png", "bgID": 0}
            for i in range(4)]}))
        for i in range(4):
            write(a, "pictures/monsters/m%d.png" % i, b"m" * 1000)
        write(a, "pictures/backgrounds/bg.png", b"b" * 10)
        write(a, "pictures/items/sword.png", b"i" * 10)
        write(a, "layouts/title.json", json.dumps({"children": [
            {"picture": "pictures/ui/button", "text": "ダイス"}]}))
        write(a, "pictures/ui/button.png", b"png")
        write(self.repo, "app/Title.cpp", '// a comment with 漢 is no text\nauto t = u8"戦いだ";\n'
                                            'auto s = loadText("story");\nauto l = "layouts/title.json";\n')
        self.assets = a

    def tearDown(self):
        self.tmp.cleanup()

    def pack(self):
        out = os.path.join(self.repo, "out")
        r = subprocess.run([sys.executable, os.path.join(HERE, "pack_assets.py"), self.assets, out,
                            "--first-monsters", "1", "--piece-bytes", "1500", "--cache", os.path.join(self.repo, "cache")],
                           capture_output=True, text=True)
        doc = None
        if r.returncode == 0:
            with open(os.path.join(out, "first.json"), encoding="utf-8") as f:
                doc = json.load(f)
        return r, doc

    def test_every_file_the_game_reads_is_packed_in_stage_order(self):
        write(self.repo, "web/index.html", "<div>ダイスの戦い</div>")
        r, doc = self.pack()
        self.assertEqual(r.returncode, 0, r.stderr)
        # The page's own text gets a web font of the game's letters.
        with open(os.path.join(self.repo, "out", "page-font.woff"), "rb") as f:
            self.assertEqual(f.read(4), b"wOFF")
        first = {e["path"] for e in doc["files"]}
        later = [[e["path"] for e in p["files"]] for p in doc["pieces"]]
        self.assertTrue({"story.txt", "settings.json", "fonts/Game.ttf", "event/hero.png",
                         "layouts/title.json", "pictures/monsters/m0.png"} <= first)
        # Files of no stage first, in a piece of their own; then stage by stage.
        self.assertEqual(later, [["pictures/items/sword.png"], ["pictures/monsters/m1.png"],
                                 ["pictures/monsters/m2.png"], ["pictures/monsters/m3.png"]])
        self.assertEqual([p["stage"] for p in doc["pieces"]], [False, True, True, True])
        self.assertFalse({"CREDITS.md", "fonts/LICENSE-Game.txt"} & (first | set(sum(later, []))))
        # Each stage's monster and background, in play order; the first stage's with the
        # opening story's first picture.
        self.assertEqual(doc["stages"], [["pictures/monsters/m%d.png" % i, "pictures/backgrounds/bg.png"]
                                         + (["event/hero.png"] if i == 0 else []) for i in range(4)])

    def test_a_stage_names_the_first_picture_of_its_story(self):
        write(self.repo, "core/Monster.cpp", "static constexpr std::pair<int, int> kStories[] = {{2, 1}};\n")
        write(self.assets, "story.txt", "0,1,hero,物語がはじまるよ,talk\n1,1,,戦い,talk\n1,2,rival,戦い,talk\n"
                                        "1,3,hero,戦い,talk\n")
        write(self.assets, "event/rival.png", b"png")
        r, doc = self.pack()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([s[2:] for s in doc["stages"]], [["event/hero.png"], [], ["event/rival.png"], []])

    def test_each_stage_names_its_music(self):
        write(self.repo, "core/common.h", 'static constexpr std::array<std::string_view, 3> BGMList{"1", "2", "gone"};\n')
        write(self.assets, "Audio/BGM/1.ogg", b"o" * 10)
        write(self.assets, "Audio/BGM/2.ogg", b"o" * 10)
        bg_ids = [0, 1, 2, 1]  # the third stage's track is no file
        write(self.assets, "data/MonsterData.json", json.dumps({"monsters": [
            {"sprite": "pictures/monsters/m%d.png" % i, "bg_sprite": "pictures/backgrounds/bg.png", "bgID": b}
            for i, b in enumerate(bg_ids)]}))
        r, doc = self.pack()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(doc["stageMusic"], ["Audio/BGM/1.ogg", "Audio/BGM/2.ogg", None, "Audio/BGM/2.ogg"])

    def test_a_file_read_but_in_no_pack_stops_the_build(self):
        cases = [  # (file, content, what the message names)
            ("layouts/title.json", json.dumps({"picture": "pictures/ui/gone.png"}), "pictures/ui/gone.png"),
            ("app/Credits.cpp", 'auto c = "CREDITS.md";', "CREDITS.md (named in app/Credits.cpp) is read by the game"),
            ("story.txt", "0,1,villain,物語,talk\n", "event/villain"),
        ]
        for rel, content, named in cases:
            with self.subTest(rel=rel):
                self.tearDown()
                self.setUp()
                write(self.repo if rel.startswith("app/") else self.assets, rel, content)
                r, _ = self.pack()
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(named, r.stderr)

    def test_a_character_in_no_font_stops_the_build_naming_it(self):
        for rel, content in [("story.txt", "0,1,hero,竜が来た,talk\n"),
                             ("app/Title.cpp", 'auto t = "竜が来た";'),
                             ("data/Items.json", json.dumps({"items": [{"name": "竜が来た"}]})),
                             ("web/index.html", "<div>竜が来た</div>")]:
            with self.subTest(rel=rel):
                self.tearDown()
                self.setUp()
                write(self.repo if rel.startswith(("app/", "web/")) else self.assets, rel, content)
                r, _ = self.pack()
                self.assertNotEqual(r.returncode, 0)
                self.assertIn("竜 (U+7ADC)", r.stderr)
                self.assertIn("来 (U+6765)", r.stderr)
                self.assertNotIn("が (U+304C)", r.stderr)


if __name__ == "__main__":
    unittest.main()
