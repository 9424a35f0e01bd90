#!/usr/bin/env python3
"""Draws the story pictures under assets/event/: the cast in every expression and the four
full-screen scenes (built on the battle backgrounds and the dice pictures). Deterministic.

  /usr/bin/python3 tools/story/make_story_art.py [--sheet /tmp/story_sheet.png]
Needs Debian's python3-cairo, python3-numpy and python3-pil.
"""
import argparse
import math
import os
import random

from PIL import Image, ImageDraw, ImageEnhance, ImageFilter

import characters

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SW, SH = 2272, 1280


def bg(name, dim=1.0):
    img = Image.open(os.path.join(ASSETS, "pictures", "backgrounds", name + ".jpg")).convert("RGBA")
    if dim != 1.0:
        img = ImageEnhance.Brightness(img).enhance(dim)
    return img


def die(face, size, rot):
    d = Image.open(os.path.join(ASSETS, "pictures", "dice", f"face{face}.png")).convert("RGBA")
    return d.resize((size, size), Image.LANCZOS).rotate(rot, resample=Image.BICUBIC, expand=True)


def paste_center(dst, src, x, y):
    dst.alpha_composite(src, (int(x - src.width / 2), int(y - src.height / 2)))


def radial_glow(size, colour, alpha):
    g = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(g)
    for k in range(40, 0, -1):
        r = size / 2 * k / 40
        a = int(alpha * (1 - k / 40) ** 1.6)
        d.ellipse((size / 2 - r, size / 2 - r, size / 2 + r, size / 2 + r), fill=colour + (a,))
    return g.filter(ImageFilter.GaussianBlur(size / 40))


def rays(size, colour, count, alpha, seed):
    rnd = random.Random(seed)
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = size / 2
    for i in range(count):
        a = i * 2 * math.pi / count + rnd.uniform(-0.05, 0.05)
        w = rnd.uniform(0.03, 0.07)
        pts = [(c, c), (c + c * math.cos(a - w), c + c * math.sin(a - w)),
               (c + c * math.cos(a + w), c + c * math.sin(a + w))]
        d.polygon(pts, fill=colour + (alpha,))
    return img.filter(ImageFilter.GaussianBlur(size / 60))


def sparkles(img, n, seed, colour=(255, 255, 255)):
    rnd = random.Random(seed)
    d = ImageDraw.Draw(img)
    for _ in range(n):
        x, y, r = rnd.uniform(0, SW), rnd.uniform(0, SH * 0.8), rnd.uniform(3, 9)
        d.polygon([(x - r * 3, y), (x, y - r * 0.6), (x + r * 3, y), (x, y + r * 0.6)],
                  fill=colour + (210,))
        d.polygon([(x, y - r * 3), (x + r * 0.6, y), (x, y + r * 3), (x - r * 0.6, y)],
                  fill=colour + (210,))


def scene_prologue():
    img = bg("starry_void")
    paste_center(img, radial_glow(1400, (150, 80, 255), 170), SW / 2, SH * 0.45)
    # The origin die breaking apart: six faces flying out of a dark rift.
    paste_center(img, radial_glow(600, (20, 0, 40), 255), SW / 2, SH * 0.45)
    rnd = random.Random(7)
    for k in range(6):
        a = k * math.pi / 3 + 0.4
        r = 330 + rnd.uniform(-40, 60)
        paste_center(img, radial_glow(360, (255, 230, 160), 120), SW / 2 + r * math.cos(a) * 1.4,
                     SH * 0.45 + r * math.sin(a) * 0.8)
        paste_center(img, die(k + 1, 210, rnd.uniform(-40, 40)),
                     SW / 2 + r * math.cos(a) * 1.4, SH * 0.45 + r * math.sin(a) * 0.8)
    sparkles(img, 60, 3, (220, 200, 255))
    return img


def scene_journey():
    img = bg("grassland")
    paste_center(img, radial_glow(1500, (255, 240, 180), 150), SW / 2, SH * 0.35)
    for k, (x, y, rot) in enumerate(((0.30, 0.36, -18), (0.40, 0.26, 12), (0.50, 0.20, -6),
                                     (0.60, 0.26, 16), (0.70, 0.36, -12))):
        paste_center(img, radial_glow(380, (255, 250, 200), 150), SW * x, SH * y)
        paste_center(img, die(k + 2 if k < 5 else 1, 230, rot), SW * x, SH * y)
    cast = characters.lulu("angry").resize((560, 640), Image.LANCZOS)
    paste_center(img, cast, SW * 0.13, SH * 0.47)
    sparkles(img, 40, 5)
    return img


def scene_restore():
    img = bg("demon_throne", 0.55)
    paste_center(img, rays(1800, (255, 230, 150), 28, 120, 11), SW / 2, SH * 0.42)
    paste_center(img, radial_glow(1100, (255, 240, 190), 230), SW / 2, SH * 0.42)
    paste_center(img, die(1, 420, 8), SW / 2, SH * 0.42)
    sparkles(img, 80, 9, (255, 240, 200))
    return img


def scene_finale():
    img = bg("grassland")
    paste_center(img, rays(2200, (255, 245, 200), 24, 90, 13), SW / 2, SH * 0.22)
    paste_center(img, radial_glow(900, (255, 245, 210), 220), SW / 2, SH * 0.22)
    paste_center(img, die(6, 260, -10), SW / 2, SH * 0.22)
    for name, x, y, h in (("horo_laugh", 0.25, 0.50, 640), ("lulu_smile", 0.50, 0.47, 700),
                          ("poyo_happy", 0.75, 0.56, 560)):
        fn, mood = name.split("_")
        pic = characters.CAST[fn][0](mood)
        pic = pic.resize((int(h * pic.width / pic.height), h), Image.LANCZOS)
        paste_center(img, pic, SW * x, SH * y)
    sparkles(img, 50, 21, (255, 250, 220))
    return img


SCENES = {"scene_prologue": scene_prologue, "scene_journey": scene_journey,
          "scene_restore": scene_restore, "scene_finale": scene_finale}


def contact_sheet(pics, path):
    cell_w, cell_h = 280, 320
    cols = 6
    names = sorted(pics)
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell_w, rows * (cell_h + 30)), (70, 80, 100, 255))
    d = ImageDraw.Draw(sheet)
    for i, n in enumerate(names):
        p = pics[n].copy()
        p.thumbnail((cell_w - 10, cell_h - 10))
        x, y = (i % cols) * cell_w, (i // cols) * (cell_h + 30)
        sheet.alpha_composite(p, (x + (cell_w - p.width) // 2, y + (cell_h - p.height) // 2))
        d.text((x + 8, y + cell_h + 6), n, fill=(255, 255, 255, 255))
    sheet.convert("RGB").save(path)
    print("contact sheet:", path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sheet", default="")
    args = ap.parse_args()
    out = os.path.join(ASSETS, "event")
    os.makedirs(out, exist_ok=True)
    pics = characters.build(out)
    for name, fn in SCENES.items():
        img = fn()
        img.convert("RGB").save(os.path.join(out, name + ".jpg"), quality=88, optimize=True)
        pics[name] = img
    if args.sheet:
        contact_sheet(pics, args.sheet)


if __name__ == "__main__":
    main()
