"""Equipment pictures (48, one per slot) and the eight BP shop boost pictures.

Slot i is kind i % 12 drawn in tier i // 12: the kind decides the object (die charm, orb,
sword, purse, hourglass, mask, boots, scales), the tier its metal (bronze, silver, gold,
rainbow), its badge, its rarity stars and the extra ornaments of the higher tiers. Drawn on a
128-unit grid and written at 160 px so the pop-ups stay sharp.
"""
import math

import cairo

from gfx import OUTLINE, canvas, hexc, lin, outline_fill, rad, rrect, save, set_col, star_path
import shapes
from icons import gloss, poly, vgrad  # the same drawing helpers as the other icons

OUT_PX = 160
LW = 3.6

# Light, mid, dark of each tier's metal.
METAL = [
    ("#ffd9b0", "#cf8444", "#7a3f18"),  # bronze
    ("#ffffff", "#bcc8dc", "#66738f"),  # silver
    ("#fff6b0", "#ffc93c", "#c97a0a"),  # gold
    ("#ffe6ff", "#c38bff", "#5a2aa8"),  # rainbow (its metal is violet, the rest is colour)
]
BADGE = [("#f6d2b0", "#b86a38"), ("#f2f6ff", "#8e9bb8"), ("#fff3b8", "#e3a41e"),
         ("#ffffff", "#7a5ae0")]
RAINBOW = ["#ff5a6a", "#ffa83a", "#ffe14a", "#5ad86a", "#4ab8ff", "#9b6aff"]
# Gem colours of the five die charms (dice 1 to 5).
DIE_GEM = [("#ffb0b8", "#f2364a", "#8a1024"), ("#b8e0ff", "#3a8df5", "#143f9a"),
           ("#c8ffb8", "#3ac24a", "#146a24"), ("#fff3a0", "#ffc02a", "#a86a08"),
           ("#ecc8ff", "#a24dff", "#4a1a9a")]


def metal(tier, y0, y1):
    l, m, d = METAL[tier]
    return vgrad(y0, y1, l, m, d)


def rainbow(x0, y0, x1, y1, alpha=1.0):
    n = len(RAINBOW) - 1
    return lin(x0, y0, x1, y1, [(i / n, hexc(col, alpha)) for i, col in enumerate(RAINBOW)])


# ---- tier frame: badge behind, stars in front ---------------------------------------------

def badge(c, tier):
    light, dark = BADGE[tier]
    if tier == 3:
        # Rays of colour behind the rainbow tier.
        c.save()
        c.translate(64, 60)
        for i in range(12):
            c.rotate(math.pi / 6)
            poly(c, [(0, 0), (-9, -62), (9, -62)])
            set_col(c, hexc(RAINBOW[i % 6], 0.55))
            c.fill()
        c.restore()
    c.arc(64, 60, 52, 0, 2 * math.pi)
    c.set_source(rad(64, 50, 4, 56, [(0, hexc(light, 0.95)), (1, hexc(dark, 0.9))]))
    c.fill_preserve()
    c.set_line_width(3)
    set_col(c, hexc(dark))
    c.stroke()
    c.arc(64, 60, 46, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.set_line_width(2)
    c.stroke()


def stars(c, tier):
    n = tier + 1
    gap = 17
    x0 = 64 - gap * (n - 1) / 2
    for i in range(n):
        star_path(c, x0 + i * gap, 114, 9, 4, 5, round_r=1)
        fill = vgrad(105, 123, "#fffbe0", "#ffc93c") if tier < 3 else \
            vgrad(105, 123, "#ffffff", RAINBOW[(i * 2) % 6])
        outline_fill(c, fill, 2.2)


def twinkles(c, tier):
    spots = [(104, 22, 10), (22, 34, 7), (110, 88, 6)]
    for x, y, r in spots[:max(0, tier)]:
        shapes.sparkle(c, x, y, r)


# ---- the twelve objects ---------------------------------------------------------------

def charm(c, tier, die):
    """A die-shaped amulet on a cord; its pips say which die it powers."""
    l, m, d = DIE_GEM[die]
    # Cord loop.
    c.arc(64, 26, 14, math.pi, 2 * math.pi)
    c.set_line_width(6 + LW * 2)
    set_col(c, OUTLINE)
    c.stroke()
    c.arc(64, 26, 14, math.pi, 2 * math.pi)
    c.set_line_width(6)
    c.set_source(metal(tier, 12, 30))
    c.stroke()
    # Bezel, then the gem face.
    c.save()
    c.translate(64, 64)
    c.rotate(math.pi / 4 * (0.12 * die - 0.24))
    rrect(c, -34, -34, 68, 68, 16)
    outline_fill(c, metal(tier, -34, 34), LW)
    rrect(c, -26, -26, 52, 52, 11)
    c.set_source(lin(-26, -26, 26, 26, [(0, hexc(l)), (0.5, hexc(m)), (1, hexc(d))]))
    c.fill()
    pips = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
            4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
            5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)]}[die + 1]
    for px, py in pips:
        c.arc(px * 13, py * 13, 6.5 if die else 8, 0, 2 * math.pi)
        c.set_source_rgb(1, 1, 1)
        c.fill_preserve()
        c.set_source_rgba(*hexc(d)[:3], 0.6)
        c.set_line_width(1.5)
        c.stroke()
    gloss(c, -12, -16, 10, 4, 0.6, -0.5)
    c.restore()
    if tier >= 2:
        # Little side gems on the bezel.
        for sx in (-1, 1):
            c.arc(64 + sx * 38, 64, 6, 0, 2 * math.pi)
            outline_fill(c, rad(64 + sx * 38, 62, 1, 7, [(0, hexc("#ffffff")), (1, hexc(m))]), 2)


def orb(c, tier):
    hues = [("#e8f6ff", "#7ab8e0", "#2a5a8a"), ("#e0ffff", "#3ad0e8", "#0a6a8a"),
            ("#ffe6ff", "#c070ff", "#4a1a9a"), ("#ffffff", "#ff8ad0", "#4a3ab8")]
    l, m, d = hues[tier]
    # Stand.
    poly(c, [(40, 100), (48, 80), (80, 80), (88, 100)])
    outline_fill(c, metal(tier, 80, 100), LW)
    rrect(c, 34, 96, 60, 10, 5)
    outline_fill(c, metal(tier, 96, 106), LW)
    c.arc(64, 54, 32, 0, 2 * math.pi)
    outline_fill(c, rad(54, 42, 2, 36, [(0, hexc(l)), (0.55, hexc(m)), (1, hexc(d))]), LW)
    if tier == 3:
        c.save()
        c.arc(64, 54, 31, 0, 2 * math.pi)
        c.clip()
        c.rectangle(30, 20, 70, 70)
        c.set_source(rainbow(30, 20, 100, 90, 0.45))
        c.fill()
        c.restore()
    # The multiplier inside: a small extra die glowing in the orb.
    c.save()
    c.translate(64, 56)
    c.rotate(0.3)
    rrect(c, -11, -11, 22, 22, 5)
    c.set_source_rgba(1, 1, 1, 0.85)
    c.fill()
    c.restore()
    c.set_source_rgba(*hexc(d)[:3], 1)
    c.select_font_face("Noto Sans CJK JP", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(15)
    ext = c.text_extents("×3")
    c.move_to(64 - ext.width / 2 - ext.x_bearing, 61)
    c.show_text("×3")
    gloss(c, 50, 38, 11, 6, 0.7, -0.6)


def sword(c, tier):
    c.save()
    c.translate(62, 62)
    c.rotate(math.pi / 4)
    c.scale(1.08, 1.08)
    blade = [(-10, 16), (-10, -38), (0, -54), (10, -38), (10, 16)]
    if tier >= 2:
        blade = [(-12, 16), (-12, -34), (0, -56), (12, -34), (12, 16)]
    poly(c, blade)
    if tier == 3:
        fill = rainbow(-12, -50, 12, 16)
    else:
        l, m, d = [("#ffe2c4", "#e0a070", "#9a5a2a"), ("#f4f8ff", "#c6d4ec", "#7f9ccc"),
                   ("#fffbe0", "#ffe07a", "#d4a020")][tier]
        fill = lin(-10, 0, 10, 0, [(0, hexc(l)), (0.5, hexc("#ffffff")), (0.51, hexc(m)),
                                   (1, hexc(d))])
    outline_fill(c, fill, LW * 0.85)
    c.move_to(0, -46)
    c.line_to(0, 12)
    c.set_source_rgba(1, 1, 1, 0.7)
    c.set_line_width(2)
    c.stroke()
    guard = 24 + tier * 3
    rrect(c, -guard, 14, guard * 2, 12, 6)
    outline_fill(c, metal(max(tier, 1) if tier != 0 else 0, 14, 26), LW * 0.85)
    rrect(c, -6, 26, 12, 18, 4)
    outline_fill(c, vgrad(26, 44, "#8a5a3a", "#4a2a14") if tier == 0 else
                 vgrad(26, 44, "#5a8cff", "#1a3aa8"), LW * 0.85)
    c.arc(0, 48, 7, 0, 2 * math.pi)
    gem_col = ["#c8793a", "#3ac2f5", "#e0244a", "#ffffff"][tier]
    outline_fill(c, rad(-2, 46, 1, 8, [(0, hexc("#ffffff")), (1, hexc(gem_col))]), LW * 0.85)
    c.restore()


def purse(c, tier):
    body = [("#d8a070", "#a0602e", "#5e3014"), ("#f4f8ff", "#b8c4d8", "#66738f"),
            ("#fff3a0", "#ffbe2a", "#b5700a"), ("#ffd8f0", "#e060b0", "#6a1a8a")][tier]
    # Coins spilling out behind.
    for x, y in ((40, 40), (86, 36), (64, 30))[:1 + tier]:
        shapes.coin(c, x, y, 11, lw=2.4)
    c.new_path()
    c.move_to(44, 44)
    c.curve_to(20, 64, 22, 104, 64, 104)
    c.curve_to(106, 104, 108, 64, 84, 44)
    c.close_path()
    outline_fill(c, vgrad(44, 104, *body), LW)
    if tier == 3:
        c.save()
        c.move_to(44, 44)
        c.curve_to(20, 64, 22, 104, 64, 104)
        c.curve_to(106, 104, 108, 64, 84, 44)
        c.close_path()
        c.clip()
        for i, col in enumerate(RAINBOW):
            c.rectangle(20, 60 + i * 7, 90, 7)
            set_col(c, hexc(col, 0.35))
            c.fill()
        c.restore()
    # Tied neck.
    rrect(c, 42, 38, 44, 12, 6)
    outline_fill(c, metal(tier, 38, 50), LW)
    poly(c, [(56, 40), (46, 24), (60, 30)])
    outline_fill(c, vgrad(24, 40, *body), 2.5)
    poly(c, [(72, 40), (82, 24), (68, 30)])
    outline_fill(c, vgrad(24, 40, *body), 2.5)
    # Emblem.
    c.arc(64, 76, 12, 0, 2 * math.pi)
    outline_fill(c, metal(2 if tier < 2 else tier, 64, 88), 2.5)
    c.select_font_face("Noto Sans CJK JP", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(15)
    set_col(c, OUTLINE)
    ext = c.text_extents("G")
    c.move_to(64 - ext.width / 2 - ext.x_bearing, 76 + ext.height / 2)
    c.show_text("G")
    gloss(c, 46, 62, 6, 12, 0.4, 0.3)


def hourglass(c, tier):
    sand = ["#f0c080", "#e8e0ff", "#ffe070", "#ff9ad8"][tier]
    for y in (18, 98):
        rrect(c, 30, y, 68, 12, 6)
        outline_fill(c, metal(tier, y, y + 12), LW)
    for x in (36, 92):
        rrect(c, x - 3, 28, 6, 72, 3)
        outline_fill(c, metal(tier, 28, 100), 2.5)
    c.new_path()
    c.move_to(42, 30)
    c.line_to(86, 30)
    c.curve_to(86, 52, 68, 58, 68, 64)
    c.curve_to(68, 70, 86, 76, 86, 98)
    c.line_to(42, 98)
    c.curve_to(42, 76, 60, 70, 60, 64)
    c.curve_to(60, 58, 42, 52, 42, 30)
    c.close_path()
    outline_fill(c, (0.85, 0.95, 1.0, 0.55), LW * 0.8)
    # Sand: a little left on top, a heap below, a falling thread.
    poly(c, [(52, 46), (76, 46), (64, 58)])
    set_col(c, hexc(sand))
    c.fill()
    c.new_path()
    c.move_to(46, 96)
    c.curve_to(50, 80, 78, 80, 82, 96)
    c.close_path()
    set_col(c, hexc(sand))
    c.fill()
    c.move_to(64, 58)
    c.line_to(64, 86)
    c.set_line_width(2.5)
    set_col(c, hexc(sand))
    c.stroke()
    gloss(c, 50, 40, 3, 8, 0.7)
    if tier >= 1:
        # Wings of time on the higher tiers.
        for sx in (-1, 1):
            c.save()
            c.translate(64 + sx * 34, 64)
            c.scale(sx, 1)
            c.new_path()
            c.move_to(0, -8)
            c.curve_to(14, -22, 24, -18, 26, -10)
            c.curve_to(18, -8, 22, 2, 14, 4)
            c.curve_to(10, 4, 4, 2, 0, 4)
            c.close_path()
            outline_fill(c, vgrad(-22, 4, "#ffffff", METAL[tier][1]), 2.2)
            c.restore()


def mask(c, tier):
    face = [("#fff0e0", "#e8b888", "#9a6a3a"), ("#ffffff", "#d0d8ea", "#7a86a6"),
            ("#fffbe0", "#ffd24a", "#c98a0a"), ("#ffffff", "#ffb0e8", "#8a4ae0")][tier]
    c.new_path()
    c.move_to(24, 34)
    c.curve_to(44, 26, 84, 26, 104, 34)
    c.curve_to(106, 70, 92, 100, 64, 104)
    c.curve_to(36, 100, 22, 70, 24, 34)
    c.close_path()
    outline_fill(c, vgrad(28, 104, *face), LW)
    if tier == 3:
        c.save()
        c.move_to(24, 34)
        c.curve_to(44, 26, 84, 26, 104, 34)
        c.curve_to(106, 70, 92, 100, 64, 104)
        c.curve_to(36, 100, 22, 70, 24, 34)
        c.close_path()
        c.clip()
        c.rectangle(20, 26, 90, 80)
        c.set_source(rainbow(20, 26, 110, 106, 0.35))
        c.fill()
        c.restore()
    # Eyes and a smile: the actor's mask.
    for ex in (46, 82):
        c.save()
        c.translate(ex, 56)
        c.scale(1, 0.6)
        c.arc(0, 0, 10, math.pi, 2 * math.pi)
        c.restore()
        c.set_line_width(5)
        set_col(c, OUTLINE)
        c.stroke()
    c.new_path()
    c.move_to(46, 76)
    c.curve_to(54, 92, 74, 92, 82, 76)
    c.curve_to(72, 82, 56, 82, 46, 76)
    c.close_path()
    outline_fill(c, hexc("#c0203e"), 2)
    for cx in (38, 90):
        c.arc(cx, 72, 6, 0, 2 * math.pi)
        c.set_source_rgba(1, 0.4, 0.5, 0.45)
        c.fill()
    # Crest on the brow, larger with the tier.
    star_path(c, 64, 36, 6 + tier * 2.5, 3 + tier, 5, round_r=1)
    outline_fill(c, metal(min(tier + 1, 3) if tier else 0, 28, 46), 2)
    gloss(c, 44, 40, 12, 5, 0.5, -0.2)


def boots(c, tier):
    col = [("#d8a070", "#a0602e", "#5e3014"), ("#eaf2ff", "#9ab0d8", "#4a5a8a"),
           ("#fff3a0", "#ffbe2a", "#b5700a"), ("#d8f6ff", "#4ad0ff", "#2a4ab8")][tier]
    c.new_path()
    c.move_to(44, 22)
    c.line_to(74, 22)
    c.line_to(74, 70)
    c.curve_to(90, 72, 108, 78, 108, 92)
    c.line_to(108, 100)
    c.line_to(36, 100)
    c.line_to(40, 70)
    c.close_path()
    outline_fill(c, vgrad(22, 100, *col), LW)
    if tier == 3:
        c.save()
        c.move_to(44, 22)
        c.line_to(74, 22)
        c.line_to(74, 70)
        c.curve_to(90, 72, 108, 78, 108, 92)
        c.line_to(108, 100)
        c.line_to(36, 100)
        c.line_to(40, 70)
        c.close_path()
        c.clip()
        c.rectangle(30, 20, 80, 82)
        c.set_source(rainbow(30, 20, 110, 100, 0.35))
        c.fill()
        c.restore()
    rrect(c, 34, 94, 76, 10, 5)
    outline_fill(c, metal(tier, 94, 104), LW)
    rrect(c, 40, 20, 38, 10, 5)
    outline_fill(c, metal(tier, 20, 30), LW * 0.8)
    # Wing at the heel; more feathers with the tier.
    c.save()
    c.translate(40, 48)
    for i in range(2 + tier):
        c.new_path()
        y = i * 8
        c.move_to(0, y)
        c.curve_to(-14, y - 8, -26, y - 6, -32, y - 14 + i * 2)
        c.curve_to(-24, y + 2, -12, y + 6, 0, y + 6)
        c.close_path()
        outline_fill(c, vgrad(y - 14, y + 6, "#ffffff", "#dfe6f6"), 2)
    c.restore()
    # Speed lines.
    for i, y in enumerate((40, 56, 72)):
        c.move_to(84, y)
        c.line_to(100 + i * 3, y)
        c.set_line_width(4)
        c.set_source_rgba(1, 1, 1, 0.85)
        c.stroke()
    gloss(c, 54, 38, 5, 12, 0.45)


def scales(c, tier):
    m = lambda y0, y1: metal(tier, y0, y1)  # noqa: E731
    rrect(c, 61, 24, 6, 70, 3)
    outline_fill(c, m(24, 94), 2.5)
    poly(c, [(44, 104), (52, 92), (76, 92), (84, 104)])
    outline_fill(c, m(92, 104), LW)
    rrect(c, 22, 30, 84, 7, 3.5)
    outline_fill(c, m(30, 37), 2.5)
    c.arc(64, 26, 7, 0, 2 * math.pi)
    outline_fill(c, m(19, 33), 2.5)
    for sx in (30, 98):
        for dx in (-12, 12):
            c.move_to(sx, 36)
            c.line_to(sx + dx, 66)
            c.set_line_width(1.8)
            set_col(c, OUTLINE)
            c.stroke()
        c.new_path()
        c.move_to(sx - 18, 66)
        c.curve_to(sx - 14, 80, sx + 14, 80, sx + 18, 66)
        c.close_path()
        outline_fill(c, m(66, 80), LW * 0.8)
    # Goods on one pan, coins on the other: the merchant's bargain.
    shapes.coin(c, 98, 60, 8, lw=2)
    c.arc(30, 60, 8, 0, 2 * math.pi)
    outline_fill(c, rad(28, 58, 1, 9, [(0, hexc("#ffffff")), (1, hexc("#3aa8f5"))]), 2)
    if tier == 3:
        c.arc(64, 26, 5, 0, 2 * math.pi)
        c.set_source(rainbow(58, 20, 70, 32))
        c.fill()


KIND_DRAW = [lambda c, t, k=k: charm(c, t, k) for k in range(5)] + [
    orb, sword, purse, hourglass, mask, boots, scales]


def item_picture(slot):
    kind, tier = slot % 12, slot // 12
    s, c = canvas(OUT_PX, OUT_PX)
    c.scale(OUT_PX / 128, OUT_PX / 128)
    badge(c, tier)
    KIND_DRAW[kind](c, tier)
    twinkles(c, tier)
    stars(c, tier)
    return s


# ---- BP shop boosts ---------------------------------------------------------------------

def up_arrow(c, x, y, s=1.0):
    poly(c, [(x, y - 16 * s), (x + 14 * s, y), (x + 6 * s, y), (x + 6 * s, y + 14 * s),
             (x - 6 * s, y + 14 * s), (x - 6 * s, y), (x - 14 * s, y)])
    outline_fill(c, vgrad(y - 16 * s, y + 14 * s, "#d8ffb0", "#4fc23a", "#2a8a2a"), 2.5)


def boost_badge(c):
    c.arc(64, 64, 56, 0, 2 * math.pi)
    c.set_source(rad(64, 52, 4, 60, [(0, hexc("#e8fbff")), (0.6, hexc("#6ad0ff")),
                                      (1, hexc("#1f5fb8"))]))
    c.fill_preserve()
    c.set_line_width(3.5)
    set_col(c, hexc("#143a80"))
    c.stroke()
    c.arc(64, 64, 49, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.4)
    c.set_line_width(2)
    c.stroke()


def die_face(c, cx, cy, size, rot, pips, body=("#ffffff", "#d5daf0")):
    c.save()
    c.translate(cx, cy)
    c.rotate(rot)
    h = size / 2
    rrect(c, -h, -h, size, size, size * 0.22)
    outline_fill(c, vgrad(-h, h, *body), LW)
    step = size * 0.26
    for dx, dy in pips:
        c.arc(dx * step, dy * step, size * 0.085, 0, 2 * math.pi)
        set_col(c, hexc("#26244a"))
        c.fill()
    c.restore()


def boost_power(c):
    die_face(c, 56, 68, 56, -0.2, [(-1, -1), (0, 0), (1, 1), (-1, 1), (1, -1)])
    up_arrow(c, 96, 44)


def boost_hand(c):
    for i, col in enumerate(("#3a8df5", "#f2485a")):
        c.save()
        c.translate(54, 98)
        c.rotate((i - 0.5) * 0.5)
        rrect(c, -20, -70, 40, 58, 8)
        outline_fill(c, vgrad(-70, -12, "#ffffff", "#ece3cf"), LW)
        c.arc(0, -41, 8, 0, 2 * math.pi)
        set_col(c, hexc(col))
        c.fill()
        c.restore()
    up_arrow(c, 96, 44)


def boost_gold(c):
    shapes.coin_stack(c, 56, 104, 22, 3, lw=3)
    shapes.coin(c, 54, 54, 24, lw=3)
    up_arrow(c, 96, 44)


def boost_gauge(c):
    # A stopwatch: the roll comes sooner.
    rrect(c, 56, 18, 16, 12, 4)
    outline_fill(c, vgrad(18, 30, "#fff09a", "#e59a1a"), 2.5)
    c.arc(64, 70, 36, 0, 2 * math.pi)
    outline_fill(c, vgrad(34, 106, "#ffffff", "#d5daf0"), LW)
    c.arc(64, 70, 28, -math.pi / 2, math.pi * 0.9)
    c.line_to(64, 70)
    c.close_path()
    c.set_source_rgba(0.3, 0.75, 1.0, 0.55)
    c.fill()
    c.move_to(64, 70)
    c.line_to(64 + 22 * math.cos(math.pi * 0.9), 70 + 22 * math.sin(math.pi * 0.9))
    c.set_line_width(4)
    set_col(c, OUTLINE)
    c.stroke()
    c.arc(64, 70, 4, 0, 2 * math.pi)
    c.fill()


def boost_start(c):
    # A bag of gold with a starting flag.
    purse(c, 2)
    c.move_to(92, 24)
    c.line_to(92, 70)
    c.set_line_width(4 + 4)
    set_col(c, OUTLINE)
    c.stroke()
    c.move_to(92, 24)
    c.line_to(92, 70)
    c.set_line_width(4)
    c.set_source_rgb(0.95, 0.95, 1)
    c.stroke()
    poly(c, [(92, 24), (114, 32), (92, 40)])
    outline_fill(c, vgrad(24, 40, "#ff9aa8", "#e0244a"), 2.2)


def boost_bounce(c):
    # The shadow of the landing spot.
    c.save()
    c.translate(60, 100)
    c.scale(1, 0.3)
    c.arc(0, 0, 24, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(0.05, 0.15, 0.4, 0.35)
    c.fill()
    die_face(c, 60, 56, 48, 0.35, [(-1, -1), (1, 1)])
    for i in range(3):
        c.move_to(22 + i * 2, 40 + i * 14)
        c.line_to(34 + i * 2, 40 + i * 14)
        c.set_line_width(4)
        c.set_source_rgba(1, 1, 1, 0.9)
        c.stroke()
    up_arrow(c, 98, 84, 0.8)


def boost_critical(c):
    star_path(c, 60, 64, 44, 20, 8)
    outline_fill(c, vgrad(20, 108, "#fffbe0", "#ffc93c", "#f07a1a"), LW)
    star_path(c, 60, 64, 24, 11, 8)
    c.set_source_rgba(1, 1, 1, 0.7)
    c.fill()
    up_arrow(c, 100, 40, 0.9)


def boost_chest(c):
    c.save()
    c.translate(-6, 8)
    c.scale(0.8, 0.8)
    c.translate(10, 10)
    rrect(c, 16, 60, 96, 52, 8)
    outline_fill(c, vgrad(60, 112, "#c8793a", "#8a4a22"), LW)
    c.new_path()
    c.move_to(16, 62)
    c.line_to(16, 46)
    c.curve_to(16, 22, 112, 22, 112, 46)
    c.line_to(112, 62)
    c.close_path()
    outline_fill(c, vgrad(26, 62, "#e59a52", "#a35a26"), LW)
    rrect(c, 52, 52, 24, 26, 5)
    outline_fill(c, vgrad(52, 78, "#fff09a", "#e59a1a"), 3)
    c.restore()
    # A key.
    c.save()
    c.translate(92, 82)
    c.rotate(-0.7)
    c.arc(0, -18, 10, 0, 2 * math.pi)
    c.new_sub_path()
    rrect(c, -3.5, -10, 7, 34, 3)
    outline_fill(c, vgrad(-28, 24, "#fff3a0", "#e59a1a"), 2.5)
    c.arc(0, -18, 4, 0, 2 * math.pi)
    set_col(c, OUTLINE)
    c.fill()
    rrect(c, 2, 12, 9, 5, 2)
    outline_fill(c, hexc("#e59a1a"), 2)
    c.restore()


BOOSTS = [boost_power, boost_hand, boost_gold, boost_gauge, boost_start, boost_bounce,
          boost_critical, boost_chest]


def boost_picture(i):
    s, c = canvas(OUT_PX, OUT_PX)
    c.scale(OUT_PX / 128, OUT_PX / 128)
    boost_badge(c)
    BOOSTS[i](c)
    shapes.sparkle(c, 22, 24, 8)
    return s


def build(out):
    for slot in range(48):
        save(item_picture(slot), f"{out}/items/item{slot:02d}.png")
    for i in range(len(BOOSTS)):
        save(boost_picture(i), f"{out}/bpshop/boost{i}.png")


if __name__ == "__main__":
    import os
    import sys
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(
        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                     "pictures")))
