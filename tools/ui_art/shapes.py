"""Reusable cartoon shapes (coin, lock, gem, sparkle) drawn into a cairo context."""
import math

from gfx import OUTLINE, hexc, lin, outline_fill, rad, rrect, set_col, star_path

GOLD_LIGHT = hexc("#fff3a6")
GOLD = hexc("#ffc93c")
GOLD_MID = hexc("#f0a020")
GOLD_DARK = hexc("#b5630c")


def sparkle(c, cx, cy, r, col=(1, 1, 1, 1), thin=0.18):
    """Four-pointed twinkle."""
    c.new_sub_path()
    c.move_to(cx, cy - r)
    c.curve_to(cx + r * thin, cy - r * thin, cx + r * thin, cy - r * thin, cx + r, cy)
    c.curve_to(cx + r * thin, cy + r * thin, cx + r * thin, cy + r * thin, cx, cy + r)
    c.curve_to(cx - r * thin, cy + r * thin, cx - r * thin, cy + r * thin, cx - r, cy)
    c.curve_to(cx - r * thin, cy - r * thin, cx - r * thin, cy - r * thin, cx, cy - r)
    c.close_path()
    set_col(c, col)
    c.fill()


def coin(c, cx, cy, r, squash=1.0, back=False, lw=None):
    """A gold coin seen at an angle: squash = |cos| of the spin, back = mirrored side."""
    lw = r * 0.09 if lw is None else lw
    rx = max(r * squash, r * 0.08)
    edge = r * 0.16 * math.sqrt(max(0.0, 1 - squash * squash))  # visible rim thickness
    # Rim (the coin's edge band) sits on the side turned away from the light.
    ex = -edge if back else edge
    c.save()
    c.translate(cx + ex / 2, cy)
    c.scale(rx / r, 1)
    c.arc(0, 0, r, 0, 2 * math.pi)
    c.restore()
    c.save()
    c.translate(cx - ex / 2, cy)
    c.scale(rx / r, 1)
    c.arc(0, 0, r, 0, 2 * math.pi)
    c.restore()
    if edge > 0.5:
        c.rectangle(cx - abs(ex) / 2, cy - r, abs(ex), 2 * r)
    outline_fill(c, GOLD_DARK, lw)
    # Face.
    fx = cx - ex / 2
    c.save()
    c.translate(fx, cy)
    c.scale(rx / r, 1)
    c.arc(0, 0, r, 0, 2 * math.pi)
    c.set_source(lin(0, -r, 0, r, [(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_MID)]))
    c.fill()
    # Raised inner ring.
    c.arc(0, 0, r * 0.74, 0, 2 * math.pi)
    c.set_line_width(r * 0.09)
    c.set_source(lin(0, -r, 0, r, [(0, GOLD_MID), (1, GOLD_LIGHT)]))
    c.stroke()
    # Emblem: a star, mirrored on the back.
    star_path(c, 0, r * 0.03, r * 0.46, r * 0.2, 5, round_r=1)
    c.set_source(lin(0, -r * 0.5, 0, r * 0.5, [(0, hexc("#ffe27a")), (1, hexc("#e58a12"))]))
    c.fill_preserve()
    c.set_source_rgba(*GOLD_DARK[:3], 0.8)
    c.set_line_width(r * 0.05)
    c.stroke()
    # Shine.
    c.save()
    c.arc(0, 0, r * 0.92, 0, 2 * math.pi)
    c.clip()
    sx = r * 0.35 if back else -r * 0.35
    c.save()
    c.translate(sx, -r * 0.45)
    c.rotate(-0.6 if not back else 0.6)
    c.scale(1, 0.45)
    c.arc(0, 0, r * 0.42, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, 0.55)
    c.fill()
    c.restore()
    c.restore()


def coin_stack(c, cx, bottom, r, n, lw=None):
    """A neat stack of coins seen from the side, top coin in 3/4 view."""
    lw = r * 0.1 if lw is None else lw
    h = r * 0.32
    ry = r * 0.42
    for i in range(n):
        y = bottom - ry - i * h
        # Side band.
        c.new_path()
        c.save()
        c.translate(cx, y)
        c.scale(1, ry / r)
        c.arc(0, 0, r, 0, math.pi)
        c.restore()
        c.line_to(cx - r, y - h)
        c.save()
        c.translate(cx, y - h)
        c.scale(1, ry / r)
        c.arc_negative(0, 0, r, math.pi, 0)
        c.restore()
        c.close_path()
        outline_fill(c, lin(cx - r, 0, cx + r, 0, [(0, GOLD_MID), (0.35, GOLD_LIGHT),
                                                   (0.7, GOLD), (1, GOLD_DARK)]), lw)
        # Ridge lines on the side.
        c.save()
        c.set_source_rgba(*GOLD_DARK[:3], 0.5)
        c.set_line_width(lw * 0.45)
        c.translate(cx, y - h / 2)
        c.scale(1, ry / r)
        c.arc(0, 0, r, 0.15, math.pi - 0.15)
        c.restore()
        c.stroke()
    top = bottom - ry - n * h
    c.save()
    c.translate(cx, top)
    c.scale(1, ry / r)
    c.arc(0, 0, r, 0, 2 * math.pi)
    c.restore()
    outline_fill(c, lin(0, top - ry, 0, top + ry, [(0, GOLD_LIGHT), (1, GOLD)]), lw)
    c.save()
    c.translate(cx, top)
    c.scale(1, ry / r)
    c.arc(0, 0, r * 0.68, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(*GOLD_MID[:3], 0.9)
    c.set_line_width(lw * 0.7)
    c.stroke()
    return top


def lock(c, cx, cy, s, body=None, lw=None):
    """Padlock centred at (cx, cy), s = overall height."""
    lw = s * 0.06 if lw is None else lw
    bw, bh = s * 0.74, s * 0.52
    by = cy - s * 0.5 + s * 0.46
    # Shackle.
    c.new_path()
    c.arc(cx, by, s * 0.24, math.pi, 2 * math.pi)
    c.set_line_width(s * 0.11 + lw * 2)
    set_col(c, OUTLINE)
    c.stroke()
    c.arc(cx, by, s * 0.24, math.pi, 2 * math.pi)
    c.set_line_width(s * 0.11)
    c.set_source(lin(cx - s * 0.3, 0, cx + s * 0.3, 0,
                     [(0, hexc("#c9ced9")), (0.4, hexc("#ffffff")), (1, hexc("#8d95a8"))]))
    c.stroke()
    c.set_line_cap(1)
    rrect(c, cx - bw / 2, by - s * 0.04, bw, bh, s * 0.1)
    fill = body or lin(0, by, 0, by + bh, [(0, hexc("#ffd95a")), (1, hexc("#e08b12"))])
    outline_fill(c, fill, lw)
    rrect(c, cx - bw / 2 + lw, by - s * 0.04 + lw, bw - 2 * lw, bh * 0.32, s * 0.07)
    c.set_source_rgba(1, 1, 1, 0.35)
    c.fill()
    # Keyhole.
    c.arc(cx, by + bh * 0.4, s * 0.07, 0, 2 * math.pi)
    c.move_to(cx - s * 0.035, by + bh * 0.42)
    c.line_to(cx + s * 0.035, by + bh * 0.42)
    c.line_to(cx + s * 0.05, by + bh * 0.72)
    c.line_to(cx - s * 0.05, by + bh * 0.72)
    c.close_path()
    set_col(c, OUTLINE)
    c.fill()


def gem(c, cx, cy, s, light, mid, dark, lw=None):
    """A faceted cut gem (BP currency), s = width."""
    lw = s * 0.05 if lw is None else lw
    w, h = s, s * 0.86
    top = cy - h * 0.42
    crown = cy - h * 0.12
    tip = cy + h * 0.52
    girdle = [(cx - w / 2, crown), (cx - w * 0.3, top), (cx + w * 0.3, top), (cx + w / 2, crown),
              (cx, tip)]
    c.new_path()
    c.move_to(*girdle[0])
    for p in girdle[1:]:
        c.line_to(*p)
    c.close_path()
    outline_fill(c, mid, lw)
    facets = [
        ([(cx - w * 0.3, top), (cx + w * 0.3, top), (cx + w * 0.16, crown), (cx - w * 0.16, crown)],
         light),
        ([(cx - w / 2, crown), (cx - w * 0.3, top), (cx - w * 0.16, crown)], light),
        ([(cx + w / 2, crown), (cx + w * 0.3, top), (cx + w * 0.16, crown)], mid),
        ([(cx - w / 2, crown), (cx - w * 0.16, crown), (cx, tip)], mid),
        ([(cx - w * 0.16, crown), (cx + w * 0.16, crown), (cx, tip)], light),
        ([(cx + w * 0.16, crown), (cx + w / 2, crown), (cx, tip)], dark),
    ]
    for pts, col in facets:
        c.new_path()
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()
        set_col(c, col)
        c.fill_preserve()
        c.set_source_rgba(1, 1, 1, 0.25)
        c.set_line_width(lw * 0.35)
        c.stroke()
    sparkle(c, cx - w * 0.18, top + h * 0.13, s * 0.12, (1, 1, 1, 0.95))


def glow_disc(c, cx, cy, r, col, alpha=1.0):
    c.arc(cx, cy, r, 0, 2 * math.pi)
    c.set_source(rad(cx, cy, 0, r, [(0, (*col[:3], alpha)), (0.35, (*col[:3], alpha * 0.55)),
                                    (1, (*col[:3], 0))]))
    c.fill()
