"""Title screen: the sunrise landscape (2272 x 1280 JPEG) and the game's logo."""
import math
import os
import random

import cairo

from gfx import (FONT_FAMILY, OUTLINE, canvas, hexc, lin, outline_fill, rad, rrect, save, set_col,
                 to_pil)
import dice
import shapes

W, H = 2272, 1280


# ---- landscape ------------------------------------------------------------------

def _sky(c):
    c.rectangle(0, 0, W, H)
    c.set_source(lin(0, 0, 0, H * 0.72, [(0, hexc("#4f9cff")), (0.45, hexc("#9fd6ff")),
                                          (0.78, hexc("#ffe2b8")), (1, hexc("#ffb98c"))]))
    c.fill()
    # Sunrise glow and soft rays over the horizon, behind the logo.
    sx, sy = W * 0.5, H * 0.66
    c.save()
    for i in range(18):
        a0 = math.pi + i * math.pi / 18
        c.move_to(sx, sy)
        c.arc(sx, sy, W, a0, a0 + math.pi / 36)
        c.close_path()
    c.set_source(rad(sx, sy, 0, W * 0.6, [(0, (1, 1, 0.9, 0.35)), (1, (1, 1, 0.9, 0))]))
    c.fill()
    c.restore()
    c.arc(sx, sy, 700, 0, 2 * math.pi)
    c.set_source(rad(sx, sy, 0, 700, [(0, (1, 0.98, 0.85, 0.95)), (0.2, (1, 0.93, 0.7, 0.7)),
                                      (1, (1, 0.85, 0.6, 0))]))
    c.fill()
    c.arc(sx, sy, 120, 0, 2 * math.pi)
    c.set_source(rad(sx, sy, 60, 120, [(0, (1, 1, 0.95, 1)), (1, (1, 0.96, 0.8, 0))]))
    c.fill()


def _cloud(c, x, y, s, alpha=1.0):
    puffs = [(-1.0, 0.15, 0.55), (-0.45, -0.2, 0.75), (0.25, -0.35, 0.85), (0.9, 0.0, 0.6),
             (0.0, 0.2, 0.7)]

    def path():
        c.new_path()
        for dx, dy, r in puffs:
            c.new_sub_path()
            c.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
        c.rectangle(x - 1.0 * s, y + 0.05 * s, 1.9 * s, 0.6 * s)

    # Lavender underside, white top.
    path()
    c.set_source_rgba(*hexc("#b9b4e6")[:3], 0.9 * alpha)
    c.fill()
    c.save()
    c.translate(0, -0.12 * s)
    path()
    c.restore()
    c.set_source(lin(0, y - s, 0, y + 0.5 * s, [(0, (1, 1, 1, alpha)),
                                                 (1, (0.94, 0.95, 1, alpha))]))
    c.fill()


def _ridge(c, y_base, amp, waves, phase, fill, rim=None, seed=0):
    rng = random.Random(seed)
    extra = [(rng.uniform(0.5, 1.5), rng.uniform(0, 6)) for _ in range(2)]
    c.new_path()
    c.move_to(0, H)
    for i in range(0, 201):
        x = W * i / 200
        t = x / W * math.pi * 2 * waves + phase
        y = y_base - amp * (0.6 * math.sin(t) + sum(0.2 * math.sin(t * k + p) for k, p in extra))
        c.line_to(x, y)
    c.line_to(W, H)
    c.close_path()
    c.set_source(fill)
    c.fill_preserve()
    if rim:
        set_col(c, rim)
        c.set_line_width(6)
        c.stroke()
    c.new_path()


def _tree(c, x, y, s, col_hi, col_lo):
    rrect(c, x - 0.12 * s, y - 0.2 * s, 0.24 * s, 0.6 * s, 0.08 * s)
    outline_fill(c, lin(0, y, 0, y + 0.4 * s, [(0, hexc("#9a5a30")), (1, hexc("#6a3a1e"))]),
                 0.04 * s)
    c.new_path()
    for dx, dy, r in ((0, -0.75, 0.42), (-0.35, -0.45, 0.36), (0.35, -0.45, 0.36),
                      (0, -0.35, 0.4)):
        c.new_sub_path()
        c.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
    outline_fill(c, rad(x - 0.2 * s, y - 0.9 * s, 0.05 * s, 0.9 * s, [(0, col_hi), (1, col_lo)]),
                 0.04 * s)
    c.arc(x - 0.15 * s, y - 0.85 * s, 0.13 * s, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.3)
    c.fill()


def _tower(c, x, y_bottom, w, h, roof, roof_h):
    rrect(c, x - w / 2, y_bottom - h, w, h + 10, 6)
    outline_fill(c, lin(x - w / 2, 0, x + w / 2, 0, [(0, hexc("#ffffff")), (0.6, hexc("#ece8f6")),
                                                      (1, hexc("#b9b2d8"))]), 4)
    # Windows.
    for k in range(max(1, int(h // 110))):
        wy = y_bottom - h + 40 + k * 100
        rrect(c, x - w * 0.12, wy, w * 0.24, 38, w * 0.12)
        c.set_source(lin(0, wy, 0, wy + 38, [(0, hexc("#ffe58a")), (1, hexc("#ff9f3a"))]))
        c.fill()
    # Crenellated rim and cone roof.
    rrect(c, x - w * 0.62, y_bottom - h - 10, w * 1.24, 26, 8)
    outline_fill(c, hexc("#dcd6ee"), 4)
    c.new_path()
    c.move_to(x - w * 0.7, y_bottom - h - 8)
    c.curve_to(x - w * 0.3, y_bottom - h - roof_h * 0.5, x - 6, y_bottom - h - roof_h * 0.85,
               x, y_bottom - h - roof_h)
    c.curve_to(x + 6, y_bottom - h - roof_h * 0.85, x + w * 0.3, y_bottom - h - roof_h * 0.5,
               x + w * 0.7, y_bottom - h - 8)
    c.close_path()
    outline_fill(c, lin(x - w * 0.7, 0, x + w * 0.7, 0, [(0, hexc(roof[0])), (0.5, hexc(roof[1])),
                                                         (1, hexc(roof[2]))]), 4)
    # Pennant.
    top = y_bottom - h - roof_h
    c.move_to(x, top)
    c.line_to(x, top - 50)
    set_col(c, OUTLINE)
    c.set_line_width(5)
    c.stroke()
    c.move_to(x + 2, top - 50)
    c.line_to(x + 48, top - 40)
    c.line_to(x + 2, top - 28)
    c.close_path()
    outline_fill(c, hexc("#ffd23a"), 2.5)


def _castle(c, cx, base):
    c.new_path()
    rrect(c, cx - 190, base - 200, 380, 220, 10)
    outline_fill(c, lin(0, base - 200, 0, base, [(0, hexc("#f6f3ff")), (1, hexc("#c9c2e6"))]), 4)
    for i in range(7):
        rrect(c, cx - 190 + i * 58, base - 226, 34, 36, 5)
        outline_fill(c, hexc("#e9e4f6"), 4)
    # Gate.
    c.new_path()
    c.move_to(cx - 50, base + 10)
    c.line_to(cx - 50, base - 70)
    c.arc(cx, base - 70, 50, math.pi, 2 * math.pi)
    c.line_to(cx + 50, base + 10)
    c.close_path()
    outline_fill(c, lin(0, base - 120, 0, base, [(0, hexc("#8a5a3a")), (1, hexc("#4a2a18"))]), 4)
    _tower(c, cx - 230, base, 110, 330, ("#ff8a9a", "#f2485a", "#a8203a"), 170)
    _tower(c, cx + 230, base, 110, 300, ("#ff8a9a", "#f2485a", "#a8203a"), 160)
    _tower(c, cx, base - 200, 130, 250, ("#8fd0ff", "#3a8df5", "#1f4fb8"), 210)


def _floating_die(c, surf, x, y, size, rot, glow=True):
    if glow:
        shapes.glow_disc(c, x, y, size * 0.95, hexc("#fff6c8"), 0.55)
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    k = size / surf.get_width()
    c.scale(k, k)
    c.set_source_surface(surf, -surf.get_width() / 2, -surf.get_height() / 2)
    c.get_source().set_filter(cairo.FILTER_BEST)
    c.paint()
    c.restore()


def title_bg():
    s, c = canvas(W, H)
    _sky(c)
    rng = random.Random(7)
    for x, y, sc, a in ((250, 230, 120, 1), (640, 130, 80, 0.9), (1950, 190, 130, 1),
                        (1540, 110, 70, 0.85), (1100, 300, 60, 0.7), (2200, 470, 90, 0.9),
                        (90, 560, 80, 0.9)):
        _cloud(c, x, y, sc, a)
    # Far mountains in hazy lavender, then the rolling hills.
    _ridge(c, 820, 110, 2.2, 0.6, lin(0, 650, 0, 900, [(0, hexc("#b7b0e8")),
                                                        (1, hexc("#e8c8d8"))]), seed=1)
    _ridge(c, 900, 70, 3.1, 2.0, lin(0, 800, 0, 980, [(0, hexc("#a7dca0")),
                                                       (1, hexc("#c9e8a8"))]),
           rim=hexc("#e6f8c8"), seed=2)
    c.save()
    c.translate(1880, 905)
    c.scale(0.72, 0.72)
    _castle(c, 0, 0)
    c.restore()
    _ridge(c, 1000, 60, 1.7, 4.2, lin(0, 920, 0, 1120, [(0, hexc("#86d46a")),
                                                         (1, hexc("#5ab84a"))]),
           rim=hexc("#c8f0a0"), seed=3)
    for x, y, sc in ((150, 1000, 170), (330, 1040, 130), (2060, 1020, 160), (2210, 1060, 120),
                     (1500, 990, 90)):
        _tree(c, x, y, sc, hexc("#a8f07a"), hexc("#3f9a3a"))
    _ridge(c, 1150, 50, 1.2, 1.0, lin(0, 1080, 0, H, [(0, hexc("#66c84e")), (1, hexc("#3c9a3c"))]),
           rim=hexc("#b8ec8a"), seed=4)
    # Flowers dotted on the front meadow.
    for _ in range(90):
        x, y = rng.uniform(0, W), rng.uniform(1130, H)
        col = rng.choice(["#fff6a0", "#ffffff", "#ffb0d0", "#ffd0a0"])
        r = rng.uniform(5, 10)
        c.arc(x, y, r, 0, 2 * math.pi)
        set_col(c, hexc(col))
        c.fill()
    # Floating dice around the edges of the picture, clear of the logo and button.
    faces = {n: dice.face(n) for n in (1, 3, 5, 6)}
    gems = {n: dice.multi(n) for n in (1, 2, 3)}
    for surf, x, y, size, rot in ((faces[5], 230, 640, 230, -0.35), (gems[2], 470, 420, 150, 0.3),
                                  (faces[1], 380, 860, 140, 0.2), (faces[6], 1600, 780, 100, 0.4),
                                  (gems[1], 2170, 560, 120, -0.25), (faces[3], 820, 220, 110, 0.5),
                                  (gems[3], 1440, 240, 100, -0.4)):
        _floating_die(c, surf, x, y, size, rot)
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(0, 1000)
        shapes.sparkle(c, x, y, rng.uniform(6, 16), (1, 1, 1, rng.uniform(0.5, 0.95)))
    # Gentle vignette so the edges frame the middle.
    c.rectangle(0, 0, W, H)
    c.set_source(rad(W / 2, H * 0.55, H * 0.5, W * 0.75, [(0, (0, 0, 0, 0)),
                                                          (1, (0.1, 0.05, 0.2, 0.35))]))
    c.fill()
    return s


# ---- logo -------------------------------------------------------------------------

LOGO_W, LOGO_H = 1400, 500
TITLE = "ダイスバトル"
SUB = "DICE BATTLE"


def _title_path(c, size, x0, base):
    """Lay the title out letter by letter with a small playful bounce and tilt."""
    c.select_font_face(FONT_FAMILY, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(size)
    c.new_path()
    x = x0
    for i, ch in enumerate(TITLE):
        ext = c.text_extents(ch)
        dy = -18 if i % 2 == 0 else 10
        rot = (-0.06, 0.05, -0.04, 0.06, -0.05, 0.04)[i]
        c.save()
        cx = x + ext.x_advance / 2
        c.translate(cx, base + dy)
        c.rotate(rot)
        c.move_to(-ext.x_advance / 2, 0)
        c.text_path(ch)
        c.restore()
        x += ext.x_advance * 0.93
    return x


def logo():
    s, c = canvas(LOGO_W, LOGO_H)
    size, x0, base = 196, 238, 296
    path = None
    _title_path(c, size, x0, base)
    path = c.copy_path()

    def layer(fill=None, stroke=None, width=0, dx=0, dy=0):
        c.save()
        c.translate(dx, dy)
        c.new_path()
        c.append_path(path)
        c.restore()
        if stroke is not None:
            c.set_line_width(width)
            c.set_source(stroke) if not isinstance(stroke, tuple) else set_col(c, stroke)
            c.stroke_preserve()
        if fill is not None:
            c.set_source(fill) if not isinstance(fill, tuple) else set_col(c, fill)
            c.fill_preserve()
        c.new_path()

    top, bottom = base - size * 0.95, base + size * 0.15
    layer(stroke=(0.12, 0.05, 0.2, 0.45), width=62, dy=16)                 # drop shadow
    layer(stroke=hexc("#2a1240"), width=54)                                # outer outline
    layer(stroke=lin(0, top, 0, bottom, [(0, hexc("#ffffff")), (1, hexc("#ffe3a0"))]), width=30)
    layer(stroke=hexc("#7a2a10"), width=9)                                 # inner line
    layer(fill=lin(0, top, 0, bottom, [(0, hexc("#fff6a0")), (0.42, hexc("#ffcb2e")),
                                       (0.75, hexc("#ff8a1e")), (1, hexc("#f0501a"))]))
    # Glossy band across the upper half of the letters.
    c.save()
    c.new_path()
    c.append_path(path)
    c.clip()
    c.new_path()
    c.move_to(0, top - 40)
    c.line_to(LOGO_W, top - 40)
    c.line_to(LOGO_W, top + size * 0.38)
    c.curve_to(LOGO_W * 0.6, top + size * 0.5, LOGO_W * 0.4, top + size * 0.3, 0, top + size * 0.45)
    c.close_path()
    c.set_source_rgba(1, 1, 1, 0.35)
    c.fill()
    c.restore()

    # The die motif: a red-pip die leaning into the first letter.
    die = dice.face(5)
    _floating_die(c, die, 150, 200, 205, -0.32, glow=False)
    shapes.sparkle(c, 56, 70, 26)
    shapes.sparkle(c, LOGO_W - 110, 110, 30)
    shapes.sparkle(c, LOGO_W - 160, 300, 16)

    _ribbon(c, LOGO_W / 2 + 40, 420)
    return s


def _ribbon(c, cx, cy):
    w, h = 560, 78
    # Folded tails.
    for side in (-1, 1):
        x = cx + side * (w / 2 - 10)
        tail = [(x, cy - h / 2 + 16), (x + side * 90, cy - h / 2 + 16),
                (x + side * 62, cy + 12), (x + side * 90, cy + h / 2 + 16), (x, cy + h / 2 + 16)]
        c.new_path()
        c.move_to(*tail[0])
        for p in tail[1:]:
            c.line_to(*p)
        c.close_path()
        outline_fill(c, lin(0, cy - h / 2, 0, cy + h / 2, [(0, hexc("#3a7ad8")),
                                                           (1, hexc("#1f3f98"))]), 5)
    rrect(c, cx - w / 2, cy - h / 2, w, h, 14)
    outline_fill(c, lin(0, cy - h / 2, 0, cy + h / 2, [(0, hexc("#8fd8ff")), (0.5, hexc("#3a9cf5")),
                                                       (1, hexc("#2a62c8"))]), 5)
    rrect(c, cx - w / 2 + 10, cy - h / 2 + 6, w - 20, 20, 10)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.fill()
    c.select_font_face(FONT_FAMILY, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(50)
    spacing = 10
    widths = [c.text_extents(ch).x_advance for ch in SUB]
    total = sum(widths) + spacing * (len(SUB) - 1)
    x = cx - total / 2
    c.new_path()
    for ch, wdt in zip(SUB, widths):
        c.move_to(x, cy + 18)
        c.text_path(ch)
        x += wdt + spacing
    path = c.copy_path()
    c.set_line_width(12)
    set_col(c, hexc("#142a6a"))
    c.stroke()
    c.append_path(path)
    c.set_source_rgb(1, 1, 1)
    c.fill()


def build(out):
    img = to_pil(title_bg()).convert("RGB")
    os.makedirs(f"{out}/title", exist_ok=True)
    img.save(f"{out}/title/title_bg.jpg", quality=85, optimize=True)
    save(logo(), f"{out}/title/logo.png")
