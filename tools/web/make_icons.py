#!/usr/bin/python3
"""Home-screen icons of the web build (web/icons/) from the game's die picture.

Usage: make_icons.py   (needs Debian's python3-pil)
"""
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DIE = os.path.join(ROOT, "assets", "pictures", "ui", "icon_dice.png")
OUT = os.path.join(ROOT, "web", "icons")
TOP, BOTTOM = (74, 52, 140), (27, 20, 48)


def background(size, radius):
    grad = Image.new("RGBA", (size, size))
    d = ImageDraw.Draw(grad)
    for y in range(size):
        t = y / (size - 1)
        d.line([(0, y), (size, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)) + (255,))
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=radius, fill=255)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.paste(grad, (0, 0), mask)
    return out


def icon(size, die_share, radius):
    img = background(size, radius)
    die = Image.open(DIE).convert("RGBA")
    n = int(size * die_share)
    die = die.resize((n, n), Image.LANCZOS)
    img.alpha_composite(die, ((size - n) // 2, (size - n) // 2))
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    icon(192, 0.72, 40).save(os.path.join(OUT, "icon-192.png"), optimize=True)
    icon(512, 0.72, 104).save(os.path.join(OUT, "icon-512.png"), optimize=True)
    # Maskable: full bleed, the die inside the safe circle.
    icon(512, 0.56, 0).save(os.path.join(OUT, "icon-maskable-512.png"), optimize=True)


if __name__ == "__main__":
    main()
