"""Stretchable interface parts: panels, buttons, tabs, bars, frames, overlays.

Every nine-slice picture keeps its corners and gradients inside the insets
listed in NINESLICE, so the middle band can be stretched without seams.
"""
import math

from gfx import canvas, hexc, lin, outline_fill, rad, rrect, rrect_top, save
import shapes

NINESLICE = {}


def _reg(name, insets):
    NINESLICE[name] = list(insets)


def panel():
    s, c = canvas(128, 128)
    rrect(c, 4, 4, 120, 120, 28)
    outline_fill(c, lin(0, 4, 0, 124, [(0, hexc("#2c3470", 0.9)), (1, hexc("#161a3c", 0.9))]),
                 2.5, outline=hexc("#0d0f24", 0.95))
    rrect(c, 7, 7, 114, 114, 25)
    c.set_source(lin(0, 7, 0, 124, [(0, hexc("#e6efff", 0.95)), (0.5, hexc("#9fb2ff", 0.6)),
                                     (1, hexc("#c3d0ff", 0.8))]))
    c.set_line_width(2.5)
    c.stroke()
    # A faint sheen near the top edge only, so the middle stays flat.
    rrect(c, 11, 11, 106, 22, 18)
    c.set_source(lin(0, 11, 0, 33, [(0, (1, 1, 1, 0.16)), (1, (1, 1, 1, 0))]))
    c.fill()
    _reg("ui/panel.png", (36, 36, 36, 36))
    return s


def panel_light():
    s, c = canvas(128, 128)
    rrect(c, 4, 4, 120, 120, 24)
    outline_fill(c, lin(0, 4, 0, 124, [(0, hexc("#fff8e6")), (1, hexc("#f3dfb4"))]), 3,
                 outline=hexc("#6e4424"))
    rrect(c, 11, 11, 106, 106, 17)
    c.set_source_rgba(*hexc("#c99d62")[:3], 0.8)
    c.set_line_width(2)
    c.set_dash([6, 5])
    c.stroke()
    c.set_dash([])
    rrect(c, 7, 7, 114, 114, 21)
    c.set_source_rgba(1, 1, 1, 0.7)
    c.set_line_width(2)
    c.stroke()
    _reg("ui/panel_light.png", (32, 32, 32, 32))
    return s


BUTTONS = {
    "green": ("#b6f56a", "#5fcf3a", "#2f8f2a"),
    "blue": ("#8fe0ff", "#3a9cf5", "#1f58b8"),
    "orange": ("#ffe07a", "#ff9f2e", "#c75c12"),
    "red": ("#ffa0a0", "#f2485a", "#a31830"),
    "gray": ("#e4e8f0", "#a5adbe", "#656d82"),
}


def button(name):
    light, mid, dark = (hexc(h) for h in BUTTONS[name])
    w, h, r, lip = 160, 96, 30, 9
    s, c = canvas(w, h)
    x, y, bw, bh = 5, 4, w - 10, h - 9
    rrect(c, x, y, bw, bh, r)
    outline_fill(c, dark, 3.5)
    rrect(c, x, y, bw, bh - lip, r)
    c.set_source(lin(0, y, 0, y + bh - lip, [(0, light), (0.5, mid), (1, mid)]))
    c.fill()
    # Gloss on the upper part, inside the top inset.
    rrect(c, x + 8, y + 5, bw - 16, 26, 14)
    c.set_source(lin(0, y + 5, 0, y + 31, [(0, (1, 1, 1, 0.7)), (1, (1, 1, 1, 0.12))]))
    c.fill()
    # Darker band under the face for depth.
    rrect(c, x, y, bw, bh - lip, r)
    c.set_source(lin(0, y + bh - lip - 14, 0, y + bh - lip,
                     [(0, (*dark[:3], 0)), (1, (*dark[:3], 0.35))]))
    c.fill()
    _reg(f"ui/button_{name}.png", (38, 38, 38, 42))
    return s


def tab(selected):
    w, h = 160, 80
    s, c = canvas(w, h)
    if selected:
        top, bot, edge = hexc("#fff6cf"), hexc("#ffcf4a"), hexc("#7a4a10")
    else:
        top, bot, edge = hexc("#6b7bb8"), hexc("#3f4a86"), hexc("#171a38")
    rrect_top(c, 4, 4, w - 8, h - 4, 24)
    outline_fill(c, lin(0, 4, 0, h, [(0, top), (1, bot)]), 3, outline=edge)
    rrect_top(c, 10, 9, w - 20, 20, 16)
    c.set_source(lin(0, 9, 0, 29, [(0, (1, 1, 1, 0.55 if selected else 0.25)), (1, (1, 1, 1, 0))]))
    c.fill()
    _reg("ui/tab_selected.png" if selected else "ui/tab.png", (32, 32, 32, 16))
    return s


def selector_highlight():
    w, h = 150, 64
    s, c = canvas(w, h)
    # Outer soft glow, then a gold pill.
    for i in range(6, 0, -1):
        rrect(c, 6 - i, 6 - i, w - 12 + 2 * i, h - 12 + 2 * i, 26 + i)
        c.set_source_rgba(1, 0.85, 0.3, 0.05)
        c.fill()
    rrect(c, 6, 6, w - 12, h - 12, 26)
    outline_fill(c, lin(0, 6, 0, h - 6, [(0, hexc("#fff1a0")), (0.5, hexc("#ffc63a")),
                                         (1, hexc("#f09a1a"))]), 2.5, outline=hexc("#8a4e0a"))
    rrect(c, 12, 9, w - 24, 18, 10)
    c.set_source(lin(0, 9, 0, 27, [(0, (1, 1, 1, 0.75)), (1, (1, 1, 1, 0.1))]))
    c.fill()
    _reg("ui/selector_highlight.png", (32, 30, 32, 30))
    return s


# Bars keep a flat middle band both ways, so they stretch in height as well as length.
BAR_INSETS = (18, 16, 18, 16)

def slider_bg():
    w, h = 128, 40
    s, c = canvas(w, h)
    rrect(c, 2, 2, w - 4, h - 4, 14)
    outline_fill(c, lin(0, 2, 0, h - 2, [(0, hexc("#0e1026")), (1, hexc("#2a2f52"))]), 2,
                 outline=hexc("#0a0b1a"))
    rrect(c, 4, 4, w - 8, 8, 4)
    c.set_source_rgba(0, 0, 0, 0.35)   # inner shadow of the groove
    c.fill()
    rrect(c, 2, 2, w - 4, h - 4, 14)
    c.set_source(lin(0, h - 8, 0, h - 2, [(0, (1, 1, 1, 0)), (1, (1, 1, 1, 0.25))]))
    c.set_line_width(1.5)
    c.stroke()
    _reg("ui/slider_bg.png", BAR_INSETS)
    return s


FILLS = {
    "roll": ("#c8fbff", "#33d6f0", "#0f86b8"),
    "chest": ("#fff4a8", "#ffc52e", "#c97a0a"),
    "dim": ("#f0c6ff", "#a650f0", "#5b1fa8"),
}


def _fill_body(c, w, h, pattern, dark):
    rrect(c, 3, 3, w - 6, h - 6, 12)
    c.set_source(pattern)
    c.fill()
    rrect(c, 3, 3, w - 6, h - 6, 12)
    c.set_source(lin(0, 3, 0, h - 3, [(0, (1, 1, 1, 0.55)), (0.45, (1, 1, 1, 0.1)),
                                      (0.55, (0, 0, 0, 0)), (1, (*dark[:3], 0.45))]))
    c.fill()
    rrect(c, 8, 6, w - 16, 6, 3)
    c.set_source_rgba(1, 1, 1, 0.5)
    c.fill()


def slider_fill(name):
    w, h = 128, 40
    s, c = canvas(w, h)
    if name == "hp":
        # Red at the empty end, green at the full end; the caps carry the end colours.
        pat = lin(18, 0, w - 18, 0, [(0, hexc("#ff4a4a")), (0.5, hexc("#ffd23a")),
                                     (1, hexc("#5fe04a"))])
        dark = hexc("#1f6a1a")
    else:
        light, mid, dark = (hexc(x) for x in FILLS[name])
        pat = lin(0, 3, 0, h - 3, [(0, light), (0.5, mid), (1, dark)])
    _fill_body(c, w, h, pat, dark)
    _reg(f"ui/slider_fill_{name}.png", BAR_INSETS)
    return s


def white():
    s, c = canvas(16, 16)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    return s


def round_shadow():
    w, h = 256, 80
    s, c = canvas(w, h)
    c.save()
    c.translate(w / 2, h / 2)
    c.scale(1, h / w)
    c.arc(0, 0, w / 2, 0, 2 * math.pi)
    c.set_source(rad(0, 0, 0, w / 2, [(0, (0, 0, 0, 0.5)), (0.5, (0, 0, 0, 0.32)),
                                      (1, (0, 0, 0, 0))]))
    c.fill()
    c.restore()
    return s


def frame_gold():
    w = h = 128
    s, c = canvas(w, h)
    gold = lin(0, 0, 0, h, [(0, hexc("#fff1a0")), (0.3, hexc("#ffc93c")),
                            (0.7, hexc("#e3921a")), (1, hexc("#ffd766"))])
    c.set_fill_rule(1)   # even-odd: a ring
    rrect(c, 4, 4, w - 8, h - 8, 24)
    rrect(c, 18, 18, w - 36, h - 36, 12)
    outline_fill(c, gold, 2.5, outline=hexc("#6e3c08"))
    c.set_fill_rule(0)
    rrect(c, 9, 9, w - 18, h - 18, 19)
    c.set_source_rgba(1, 1, 1, 0.55)
    c.set_line_width(2)
    c.stroke()
    for cx, cy in ((18, 18), (w - 18, 18), (18, h - 18), (w - 18, h - 18)):
        c.arc(cx, cy, 8, 0, 2 * math.pi)
        outline_fill(c, rad(cx - 2, cy - 2, 1, 9, [(0, hexc("#ffd0e0")), (1, hexc("#e0245a"))]),
                     2, outline=hexc("#6e3c08"))
        shapes.sparkle(c, cx - 2, cy - 3, 4, (1, 1, 1, 0.9))
    _reg("ui/frame_gold.png", (36, 36, 36, 36))
    return s


def tap_glow():
    w, h = 800, 260
    s, c = canvas(w, h)
    c.save()
    c.translate(w / 2, h / 2)
    c.scale(1, h / w)
    c.arc(0, 0, w / 2, 0, 2 * math.pi)
    c.set_source(rad(0, 0, 0, w / 2, [(0, hexc("#fffbe0", 0.85)), (0.35, hexc("#ffe48a", 0.55)),
                                      (0.7, hexc("#ffb84a", 0.18)), (1, hexc("#ff9a3a", 0))]))
    c.fill()
    c.restore()
    return s


def build(out):
    save(panel(), f"{out}/ui/panel.png")
    save(panel_light(), f"{out}/ui/panel_light.png")
    for name in BUTTONS:
        save(button(name), f"{out}/ui/button_{name}.png")
    save(tab(False), f"{out}/ui/tab.png")
    save(tab(True), f"{out}/ui/tab_selected.png")
    save(selector_highlight(), f"{out}/ui/selector_highlight.png")
    save(slider_bg(), f"{out}/ui/slider_bg.png")
    for name in ("hp", "roll", "chest", "dim"):
        save(slider_fill(name), f"{out}/ui/slider_fill_{name}.png")
    save(white(), f"{out}/ui/white.png")
    save(round_shadow(), f"{out}/ui/round_shadow.png")
    save(frame_gold(), f"{out}/ui/frame_gold.png")
    save(tap_glow(), f"{out}/title/tap_glow.png")
