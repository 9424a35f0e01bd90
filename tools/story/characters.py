"""The story cast, drawn with the monster generator's helpers (soft gradients, plum outline).

Each picture is 1120 x 1280 px (560 x 640 on the canvas at 2x): the figure stands in the
upper part, the message window covers the lowest 360 px.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import cairo  # noqa: E402
import mgfx as g  # noqa: E402
from mgfx import body, ell, poly, smooth, dot, glow, highlight, sparkle  # noqa: E402

W, H = 1120, 1280
OUT = g.OUTLINE
SKIN = g.hexc("#ffe1cf")


def arc_eye(c, x, y, r, lw=14):
    """A closed happy eye: an upward arc."""
    c.new_path()
    c.arc(x, y + r * 0.35, r * 0.75, math.pi * 1.15, math.pi * 1.85)
    c.set_source_rgb(*OUT)
    c.set_line_width(lw)
    c.stroke()


def frown(c, x, y, w, lw=11):
    c.new_path()
    c.move_to(x - w, y + w * 0.35)
    c.curve_to(x - w * 0.4, y - w * 0.3, x + w * 0.4, y - w * 0.3, x + w, y + w * 0.35)
    c.set_source_rgb(*OUT)
    c.set_line_width(lw)
    c.stroke()


def small_smile(c, x, y, w, lw=11):
    c.new_path()
    c.move_to(x - w, y)
    c.curve_to(x - w * 0.4, y + w * 0.6, x + w * 0.4, y + w * 0.6, x + w, y)
    c.set_source_rgb(*OUT)
    c.set_line_width(lw)
    c.stroke()


def tear(c, x, y, s):
    p = lambda c: (c.move_to(x, y - s), c.curve_to(x + s * 0.9, y + s * 0.2, x + s * 0.6, y + s,
                                                      x, y + s), c.curve_to(x - s * 0.6, y + s,
                                                      x - s * 0.9, y + s * 0.2, x, y - s))
    body(c, p, g.hexc("#7fd3ff"), lw=6, gloss=False)
    dot(c, x - s * 0.2, y + s * 0.2, s * 0.18, g.WHITE, 0.9)


def sweat(c, x, y, s):
    tear(c, x, y, s)


def mini_die(c, x, y, s, rot=0.3):
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    r = s * 0.22
    def p(c):
        c.new_sub_path()
        c.arc(s / 2 - r, -s / 2 + r, r, -math.pi / 2, 0)
        c.arc(s / 2 - r, s / 2 - r, r, 0, math.pi / 2)
        c.arc(-s / 2 + r, s / 2 - r, r, math.pi / 2, math.pi)
        c.arc(-s / 2 + r, -s / 2 + r, r, math.pi, 1.5 * math.pi)
        c.close_path()
    body(c, p, (0.98, 0.97, 1.0), lw=8, rim=0.2)
    dot(c, 0, 0, s * 0.13, (0.9, 0.15, 0.25))
    for dx, dy in ((-0.27, -0.27), (0.27, 0.27)):
        dot(c, dx * s, dy * s, s * 0.09, (0.2, 0.15, 0.35))
    c.restore()


# ---------------------------------------------------------------- Lulu, the dice fairy

HAIR = g.hexc("#ff8ab4")
DRESS = g.hexc("#7ec8ff")


def lulu(mood):
    s, c = g.canvas(W, H)
    cx, hy = 560, 470
    # Wings.
    for side in (-1, 1):
        for k, (dx, dy, rx, ry, rot) in enumerate(((250, 650, 190, 120, -0.5),
                                                   (215, 800, 130, 80, 0.45))):
            c.save()
            body(c, ell(cx + side * dx, dy, rx, ry, side * rot), g.hexc("#c9f1ff"), lw=9,
                 alpha=0.75, outline=g.hexc("#5aa6d6"))
            c.restore()
            highlight(c, cx + side * (dx - 30), dy - 30, rx * 0.5, ry * 0.35, a=0.6)
    # Back hair and twin tails.
    for side in (-1, 1):
        body(c, smooth([(cx + side * 200, 420), (cx + side * 330, 560), (cx + side * 340, 800),
                        (cx + side * 290, 930), (cx + side * 240, 820), (cx + side * 230, 600)]),
             HAIR)
    body(c, ell(cx, hy + 10, 285, 275), g.darken(HAIR, 0.08))
    # Dress and arms.
    body(c, poly([(cx - 120, 700), (cx + 120, 700), (cx + 250, 1280), (cx - 250, 1280)]), DRESS)
    body(c, poly([(cx - 120, 700), (cx + 120, 700), (cx + 70, 800), (cx - 70, 800)]),
         g.hexc("#ffffff"), lw=9)
    dot(c, cx, 790, 26, g.hexc("#ffd34a"))
    for side in (-1, 1):
        body(c, smooth([(cx + side * 110, 720), (cx + side * 190, 820), (cx + side * 175, 905),
                        (cx + side * 130, 880), (cx + side * 120, 800)]), SKIN, lw=10)
    # Neck and face.
    body(c, poly([(cx - 45, 650), (cx + 45, 650), (cx + 40, 720), (cx - 40, 720)]), SKIN, lw=9)
    body(c, ell(cx, hy + 30, 235, 215), SKIN)
    # Bangs.
    bang = [(cx - 250, hy + 20), (cx - 240, hy - 150), (cx - 120, hy - 240), (cx + 40, hy - 255),
            (cx + 200, hy - 190), (cx + 255, hy - 40), (cx + 250, hy + 30), (cx + 190, hy - 60),
            (cx + 120, hy - 20), (cx + 60, hy - 110), (cx - 10, hy - 30), (cx - 80, hy - 110),
            (cx - 150, hy - 20), (cx - 190, hy - 80)]
    body(c, smooth(bang, tension=0.35), HAIR)
    highlight(c, cx - 90, hy - 175, 110, 32, rot=-0.2, a=0.5)
    # Die hairpin and antennae sparkle.
    mini_die(c, cx + 205, hy - 150, 92, rot=0.35)
    # Face by mood.
    ey, ex, er = hy + 50, 98, 56
    iris = g.hexc("#8a5ae0")
    if mood == "smile":
        arc_eye(c, cx - ex, ey, er)
        arc_eye(c, cx + ex, ey, er)
        g.mouth(c, cx, hy + 140, 46, "smile")
        g.blush(c, cx - 165, hy + 115, 55, 0.6)
        g.blush(c, cx + 165, hy + 115, 55, 0.6)
    elif mood == "surprise":
        for side in (-1, 1):
            g.eye(c, cx + side * ex, ey - 6, er * 1.05, iris, look=(0, -0.05))
            g.brow(c, cx + side * ex, ey - 40, er * 0.8, side, angry=False)
        g.mouth(c, cx, hy + 135, 44, "o")
        sweat(c, cx + 245, hy - 40, 34)
    elif mood == "sad":
        for side in (-1, 1):
            g.eye(c, cx + side * ex, ey + 8, er, iris, look=(0, 0.45), mood="sleepy")
            g.brow(c, cx + side * ex, ey + 10, er * 0.75, side, angry=False)
        frown(c, cx, hy + 150, 30)
        tear(c, cx - ex - 30, ey + 70, 20)
    elif mood == "angry":
        for side in (-1, 1):
            g.eye(c, cx + side * ex, ey + 4, er, iris, look=(0, 0))
            g.brow(c, cx + side * ex, ey + 6, er * 0.85, side, angry=True)
        g.mouth(c, cx, hy + 135, 40, "grin")
        g.blush(c, cx - 165, hy + 115, 45, 0.35)
        g.blush(c, cx + 165, hy + 115, 45, 0.35)
    else:
        for side in (-1, 1):
            g.eye(c, cx + side * ex, ey, er, iris, look=(0, 0.1))
        small_smile(c, cx, hy + 140, 30)
        g.blush(c, cx - 165, hy + 115, 50, 0.45)
        g.blush(c, cx + 165, hy + 115, 50, 0.45)
    for (x, y, r) in ((cx - 330, 300, 26), (cx + 340, 380, 20), (cx - 290, 980, 18)):
        sparkle(c, x, y, r)
    return g.to_pil(s)


# ---------------------------------------------------------------- Horo, the owl sage

FEATHER = g.hexc("#9a7350")
DISC = g.hexc("#f1dfbb")
HAT = g.hexc("#3d4fa8")


def horo(mood):
    s, c = g.canvas(W, H)
    cx = 560
    # Body and wings.
    body(c, ell(cx, 820, 330, 380), FEATHER)
    for side in (-1, 1):
        body(c, smooth([(cx + side * 250, 640), (cx + side * 380, 820), (cx + side * 350, 1060),
                        (cx + side * 260, 1000), (cx + side * 240, 820)]),
             g.darken(FEATHER, 0.15))
    body(c, ell(cx, 900, 200, 260), g.hexc("#e8d3ad"), lw=9)
    for row in range(3):
        for k in range(-2, 3):
            x, y = cx + k * 62 + (row % 2) * 31, 780 + row * 70
            c.new_path()
            c.arc(x, y, 22, 0.2, math.pi - 0.2)
            c.set_source_rgba(*g.darken(FEATHER, 0.1), 0.55)
            c.set_line_width(7)
            c.stroke()
    # Head.
    body(c, ell(cx, 520, 300, 250), FEATHER)
    for side in (-1, 1):  # ear tufts
        body(c, poly([(cx + side * 170, 330), (cx + side * 300, 230), (cx + side * 270, 400)]),
             g.darken(FEATHER, 0.1), lw=10)
    for side in (-1, 1):
        body(c, ell(cx + side * 120, 540, 140, 135), DISC, lw=10)
    # Wizard hat with stars.
    body(c, poly([(cx - 230, 330), (cx + 230, 330), (cx + 60, 20), (cx + 150, -10)][:3] +
                 [(cx + 10, 40)]), HAT)
    body(c, poly([(cx - 60, 110), (cx + 20, 40), (cx + 190, 30), (cx + 120, 90)]), HAT, lw=10)
    body(c, ell(cx, 335, 280, 50), g.darken(HAT, 0.1))
    for (x, y, r) in ((cx - 60, 250, 22), (cx + 50, 170, 16), (cx + 110, 280, 14)):
        sparkle(c, x, y, r, col=g.hexc("#ffe27a"))
    # Eyes and beak.
    iris = g.hexc("#f2a93b")
    if mood == "laugh":
        for side in (-1, 1):
            arc_eye(c, cx + side * 120, 540, 70, lw=16)
        body(c, poly([(cx - 40, 610), (cx + 40, 610), (cx, 700)]), g.hexc("#ffb347"), lw=9)
        body(c, poly([(cx - 32, 650), (cx + 32, 650), (cx, 720)]), g.hexc("#e0702f"), lw=8)
        sweat(c, cx + 300, 450, 26)
    elif mood == "serious":
        for side in (-1, 1):
            g.eye(c, cx + side * 120, 545, 78, iris, look=(0, 0.05), mood="sleepy")
            g.brow(c, cx + side * 120, 565, 68, side, col=g.darken(FEATHER, 0.55), angry=True)
        body(c, poly([(cx - 38, 615), (cx + 38, 615), (cx, 690)]), g.hexc("#ffb347"), lw=9)
    else:
        for side in (-1, 1):
            g.eye(c, cx + side * 120, 540, 82, iris, look=(0, 0.1))
        body(c, poly([(cx - 38, 615), (cx + 38, 615), (cx, 690)]), g.hexc("#ffb347"), lw=9)
    # Round glasses.
    for side in (-1, 1):
        c.new_path()
        c.arc(cx + side * 120, 542, 108, 0, 2 * math.pi)
        c.set_source_rgba(0.75, 0.6, 0.25, 1)
        c.set_line_width(12)
        c.stroke()
    g.stroke_line(c, [(cx - 14, 530), (cx + 14, 530)], (0.75, 0.6, 0.25), 12)
    return g.to_pil(s)


# ---------------------------------------------------------------- Poyo, the slime

SLIME = g.hexc("#5ec8f2")


def poyo(mood):
    s, c = g.canvas(W, H)
    cx, base = 560, 960
    g.ground_shadow(c, cx, base + 10, 330)
    drop = smooth([(cx, 300), (cx + 150, 520), (cx + 330, 760), (cx + 320, base),
                   (cx, base + 20), (cx - 320, base), (cx - 330, 760), (cx - 150, 520)],
                  tension=0.55)
    body(c, drop, SLIME, lw=16)
    highlight(c, cx - 140, 560, 90, 50, rot=-0.7, a=0.75)
    dot(c, cx + 180, 600, 18, g.WHITE, 0.8)
    ey = 740
    iris = g.hexc("#3a6ad8")
    if mood == "happy":
        for side in (-1, 1):
            arc_eye(c, cx + side * 115, ey, 62, lw=16)
        g.mouth(c, cx, ey + 80, 70, "smile")
        for (x, y, r) in ((cx - 360, 440, 30), (cx + 360, 520, 26), (cx + 250, 330, 20)):
            sparkle(c, x, y, r, col=g.hexc("#fff3a0"))
    elif mood == "cry":
        for side in (-1, 1):
            g.eye(c, cx + side * 115, ey, 60, iris, look=(0, 0.3))
            g.brow(c, cx + side * 115, ey, 55, side, angry=False)
        c.new_path()
        c.move_to(cx - 50, ey + 110)
        for k in range(5):
            c.line_to(cx - 50 + (k + 0.5) * 20, ey + 95 + (k % 2) * 24)
        c.line_to(cx + 50, ey + 110)
        c.set_source_rgb(*OUT)
        c.set_line_width(11)
        c.stroke()
        tear(c, cx - 185, ey + 70, 30)
        tear(c, cx + 185, ey + 90, 26)
    else:
        for side in (-1, 1):
            g.eye(c, cx + side * 115, ey, 62, iris, look=(0, 0.1))
        g.mouth(c, cx, ey + 85, 40, "smile")
    g.blush(c, cx - 215, ey + 70, 55, 0.55)
    g.blush(c, cx + 215, ey + 70, 55, 0.55)
    return g.to_pil(s)


# ---------------------------------------------------------------- the Chaos Demon King

CAPE = g.hexc("#3b2a5e")
ARMOR = g.hexc("#4a3a8a")


def maou(mood):
    s, c = g.canvas(W, H)
    cx, hy = 560, 480
    if mood == "angry":
        g.aura(c, cx, 560, 560, g.hexc("#d0408a"), rays=16, a=0.5)
    elif mood == "normal":
        g.glow(c, cx, 560, 520, g.hexc("#7a4fe0"), 0.45)
    # Cape and body.
    body(c, poly([(cx - 170, 640), (cx + 170, 640), (cx + 470, 1280), (cx - 470, 1280)]), CAPE)
    body(c, poly([(cx - 150, 660), (cx + 150, 660), (cx + 220, 1280), (cx - 220, 1280)]),
         g.hexc("#b8304a"), lw=10)
    body(c, poly([(cx - 130, 650), (cx + 130, 650), (cx + 160, 1280), (cx - 160, 1280)]), ARMOR)
    dot(c, cx, 760, 40, g.hexc("#ff4a8a"))
    glow(c, cx, 760, 80, g.hexc("#ff4a8a"), 0.5)
    # High collar.
    for side in (-1, 1):
        body(c, poly([(cx + side * 90, 690), (cx + side * 300, 520), (cx + side * 280, 700),
                      (cx + side * 160, 760)]), g.hexc("#5a2f7a"))
    # Horns, head, crown.
    for side in (-1, 1):
        g.horn(c, cx + side * 150, hy - 110, 230, side, col=g.hexc("#e8e0f0"), curl=0.7)
    body(c, ell(cx, hy + 20, 200, 210), g.hexc("#2e2448"))
    tilt = 0.25 if mood == "weak" else 0.0
    g.crown(c, cx + (30 if mood == "weak" else 0), hy - 150, 240, tilt=tilt,
            gem=g.hexc("#7a5aff"))
    glow(c, cx, hy - 195, 50, g.hexc("#a58aff"), 0.6)
    if mood == "weak":
        for side in (-1, 1):
            g.eye(c, cx + side * 80, hy + 40, 44, g.hexc("#c070ff"), look=(0, 0.45),
                  mood="sleepy", sclera=g.hexc("#f4eaff"))
            g.brow(c, cx + side * 80, hy + 45, 40, side, col=g.hexc("#e0d0ff"), angry=False)
        frown(c, cx, hy + 140, 30, lw=9)
    else:
        col = g.hexc("#ff4a6a") if mood == "angry" else g.hexc("#ffd14a")
        for side in (-1, 1):
            g.eye(c, cx + side * 80, hy + 30, 44, col, mood="glow")
            if mood == "angry":
                g.stroke_line(c, [(cx + side * 140, hy - 35), (cx + side * 30, hy + 5)],
                              g.hexc("#e0d0ff"), 14)
        if mood == "angry":
            g.mouth(c, cx, hy + 120, 55, "grin", fangs=2)
        else:
            c.new_path()
            c.move_to(cx - 55, hy + 125)
            c.curve_to(cx - 10, hy + 150, cx + 30, hy + 140, cx + 60, hy + 110)
            c.set_source_rgb(0.85, 0.8, 1.0)
            c.set_line_width(10)
            c.stroke()
    return g.to_pil(s)


CAST = {
    "lulu": (lulu, ("normal", "smile", "surprise", "sad", "angry")),
    "horo": (horo, ("normal", "laugh", "serious")),
    "poyo": (poyo, ("normal", "happy", "cry")),
    "maou": (maou, ("normal", "angry", "weak")),
}


def build(out_dir):
    pics = {}
    for name, (fn, moods) in CAST.items():
        for m in moods:
            img = fn(m)
            path = os.path.join(out_dir, f"{name}_{m}.png")
            g.save_png(img, path)
            pics[f"{name}_{m}"] = img
    return pics
