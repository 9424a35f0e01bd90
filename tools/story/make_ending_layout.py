#!/usr/bin/env python3
"""Writes assets/layouts/ending.json: the ending screen and its scrolling credits.

The credits block is 2540 units tall and starts with its top edge at the bottom of the
screen (its centre at y = -1590); the ending scrolls it up until its centre reaches 2270.
Lines are laid out from the top down; the closing lines hang below the block so that they
stop in the middle of the screen as the scroll ends and the white cover comes.
"""
import json
import os

HEIGHT = 2540
WIDTH = 960

# (kind, text) in reading order; kinds set the size, colour and the gap before the line.
CREDITS = [
    ("gap", 140),
    ("logo", "pictures/title/logo.png"),
    ("gap", 40),
    ("lead", "はじまりのダイスは ふたたび ひとつになった。"),
    ("lead", "六つの出目が 世界に もどってきた。"),
    ("gap", 20),
    ("lead", "明日が どんな目になるかは だれにも わからない。"),
    ("lead", "だからこそ、ダイスは 今日も 転がる。"),
    ("gap", 150),
    ("head", "企画・ゲームデザイン"),
    ("name", "ダイスバトル 開発チーム"),
    ("head", "プログラム"),
    ("name", "ダイスバトル 開発チーム"),
    ("head", "シナリオ"),
    ("name", "ダイスバトル 開発チーム"),
    ("head", "キャラクター・モンスター・背景"),
    ("name", "ダイスバトル 開発チーム"),
    ("head", "音楽・効果音"),
    ("name", "ダイスバトル 開発チーム"),
    ("gap", 60),
    ("cast", "ルル ……… ダイスの妖精"),
    ("cast", "ホロ老師 ……… 星見のフクロウ"),
    ("cast", "ポヨ ……… 草原のスライム"),
    ("cast", "混沌魔王 ……… 出目を消す者"),
    ("gap", 60),
    ("head", "フォント"),
    ("name", "MotoyaLMaru W3 mono"),
    ("small", "Copyright (C) 2010-2012 MOTOYA CO.,LTD.  Apache License 2.0"),
    ("name", "M PLUS 1 Bold"),
    ("small", "Copyright 2021 The M+ FONTS Project Authors  SIL Open Font License 1.1"),
    ("name", "Noto Sans CJK JP Bold（ロゴの文字）"),
    ("small", "Copyright 2014-2021 Adobe  SIL Open Font License 1.1"),
    ("head", "ライブラリ"),
    ("name", "SDL2 / SDL2_image / SDL2_ttf / SDL2_mixer"),
    ("small", "Copyright (C) 1997-2023 Sam Lantinga  zlib License"),
    ("name", "GNU MP"),
    ("small", "Copyright Free Software Foundation, Inc.  GNU LGPL v3"),
    ("name", "OpenSSL"),
    ("small", "Copyright The OpenSSL Project Authors  Apache License 2.0"),
    ("name", "JSON for Modern C++"),
    ("small", "Copyright 2013-2022 Niels Lohmann  MIT License"),
    ("gap", 150),
    ("head", "制作"),
    ("name", "ダイスバトル 開発チーム"),
    ("pad_to", -2180),
    ("thanks", "THANK YOU FOR PLAYING!"),
    ("gap", 24),
    ("lead", "そして、冒険は つぎの次元へ――"),
]

STYLE = {
    # kind: (gap before, line height, font size, bold, colour)
    "lead": (0, 52, 28, False, "#F4EEDC"),
    "head": (46, 44, 22, True, "#FFC94A"),
    "name": (6, 46, 30, True, "#FFFFFF"),
    "cast": (0, 46, 26, False, "#DCE6FF"),
    "small": (0, 34, 18, False, "#B8BCD0"),
    "thanks": (0, 70, 46, True, "#FFE27A"),
}


def text_node(name, y, h, size, bold, colour, value):
    return {"name": name, "pos": [0, y], "size": [WIDTH, h],
            "text": {"value": value, "size": size, "bold": bold, "color": colour,
                     "align": "center", "valign": "middle", "shadow": "#00000099"}}


def build():
    children = []
    top = HEIGHT / 2
    for i, (kind, value) in enumerate(CREDITS):
        if kind == "gap":
            top -= value
            continue
        if kind == "pad_to":
            assert top > value + 100, f"credits too long by {value + 100 - top}"
            top = value
            continue
        if kind == "logo":
            w, h = 700, 250
            children.append({"name": f"Logo", "pos": [0, round(top - h / 2)], "size": [w, h],
                             "image": {"picture": value}})
            top -= h
            continue
        gap, h, size, bold, colour = STYLE[kind]
        top -= gap
        children.append(text_node(f"Line{i:02d}", round(top - h / 2), h, size, bold, colour,
                                  value))
        top -= h
    return {
        "name": "EndingCanvas", "pos": [0, 0], "size": [1136, 640], "sort": 11,
        "children": [
            {"name": "BG", "pos": [0, 0], "size": [1136, 640],
             "image": {"picture": "pictures/ui/white.png", "color": "#00000000",
                       "raycast": True}},
            {"name": "Hold", "pos": [0, 0], "size": [1136, 640], "pointer": {}},
            {"name": "Credits", "pos": [0, -1590], "size": [WIDTH, HEIGHT],
             "children": children},
            {"name": "Front", "pos": [0, 0], "size": [1136, 640],
             "image": {"picture": "pictures/ui/white.png", "color": "#FFFFFF00"}},
        ],
    }


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "assets", "layouts", "ending.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(build(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(out)
