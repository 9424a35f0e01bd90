"""Interface icons (128 x 128 px) and the tutorial pointers."""
import math

from gfx import OUTLINE, canvas, hexc, lin, outline_fill, rad, rrect, save, set_col, star_path
import shapes

S = 128
LW = 4.0


def poly(c, pts):
    c.new_sub_path()
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    c.close_path()


def gloss(c, x, y, w, h, a=0.5, rot=0.0):
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    c.scale(w, h)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source_rgba(1, 1, 1, a)
    c.fill()


def vgrad(y0, y1, *cols):
    n = len(cols) - 1
    return lin(0, y0, 0, y1, [(i / n, hexc(col)) for i, col in enumerate(cols)])


def small_die(c, cx, cy, size, rot, pips, body=("#ffffff", "#d5daf0"), pip="#26244a"):
    c.save()
    c.translate(cx, cy)
    c.rotate(rot)
    h = size / 2
    rrect(c, -h, -h, size, size, size * 0.22)
    outline_fill(c, vgrad(-h, h, *body), LW)
    gloss(c, -h * 0.45, -h * 0.55, h * 0.35, h * 0.16, 0.8, -0.4)
    step = size * 0.26
    for dx, dy in pips:
        r = size * (0.13 if len(pips) == 1 else 0.085)
        c.arc(dx * step, dy * step, r, 0, 2 * math.pi)
        set_col(c, hexc("#e8334a") if len(pips) == 1 else hexc(pip))
        c.fill()
    c.restore()


def icon_dice():
    s, c = canvas(S, S)
    small_die(c, 46, 50, 58, -0.3, [(0, 0)], body=("#ffffff", "#cfd5ee"))
    small_die(c, 80, 78, 62, 0.22, [(-1, -1), (0, 0), (1, 1), (-1, 1), (1, -1)])
    shapes.sparkle(c, 104, 26, 10)
    return s


def icon_hand():
    s, c = canvas(S, S)
    suits = [("#3a8df5", [(-1, -1), (1, 1)]), ("#9b4dff", [(-1, -1), (0, 0), (1, 1)]),
             ("#f2485a", [(0, 0)])]
    for i, (col, pips) in enumerate(suits):
        a = (i - 1) * 0.36
        c.save()
        c.translate(64, 108)
        c.rotate(a)
        rrect(c, -24, -88, 48, 70, 9)
        outline_fill(c, vgrad(-88, -18, "#ffffff", "#ece3cf"), LW)
        rrect(c, -18, -82, 36, 58, 6)
        c.set_source_rgba(*hexc(col)[:3], 0.18)
        c.fill()
        for dx, dy in pips:
            c.arc(dx * 10, -53 + dy * 16, 7 if len(pips) == 1 else 5.5, 0, 2 * math.pi)
            set_col(c, hexc(col))
            c.fill()
        c.restore()
    shapes.sparkle(c, 108, 22, 10, hexc("#fff6a0"))
    return s


def icon_sword():
    s, c = canvas(S, S)
    c.save()
    c.translate(62, 66)
    c.rotate(math.pi / 4)
    c.scale(1.18, 1.18)
    # Blade.
    poly(c, [(-10, 16), (-10, -38), (0, -54), (10, -38), (10, 16)])
    outline_fill(c, lin(-10, 0, 10, 0, [(0, hexc("#e9f3ff")), (0.5, hexc("#ffffff")),
                                        (0.51, hexc("#a9c2e6")), (1, hexc("#7f9ccc"))]), LW * 0.85)
    c.move_to(0, -46)
    c.line_to(0, 12)
    c.set_source_rgba(1, 1, 1, 0.7)
    c.set_line_width(2)
    c.stroke()
    # Guard, grip, pommel.
    rrect(c, -24, 14, 48, 12, 6)
    outline_fill(c, vgrad(14, 26, "#fff09a", "#e59a1a"), LW * 0.85)
    rrect(c, -6, 26, 12, 18, 4)
    outline_fill(c, vgrad(26, 44, "#b15cff", "#5a1fa8"), LW * 0.85)
    c.arc(0, 48, 7, 0, 2 * math.pi)
    outline_fill(c, rad(-2, 46, 1, 8, [(0, hexc("#ffd0d8")), (1, hexc("#e0244a"))]), LW * 0.85)
    c.restore()
    shapes.sparkle(c, 100, 22, 12)
    return s


def _chest_body(c, y_top):
    rrect(c, 16, y_top, 96, 52, 8)
    outline_fill(c, vgrad(y_top, y_top + 52, "#c8793a", "#8a4a22"), LW)
    for x in (30, 92):
        c.rectangle(x, y_top, 8, 52)
        c.set_source(vgrad(y_top, y_top + 52, "#ffe07a", "#d48a14"))
        c.fill()
    c.move_to(16, y_top + 16)
    c.line_to(112, y_top + 16)
    c.set_source_rgba(*OUTLINE[:3], 0.35)
    c.set_line_width(2)
    c.stroke()


def icon_chest():
    s, c = canvas(S, S)
    _chest_body(c, 60)
    # Lid.
    c.new_path()
    c.move_to(16, 62)
    c.line_to(16, 46)
    c.curve_to(16, 22, 112, 22, 112, 46)
    c.line_to(112, 62)
    c.close_path()
    outline_fill(c, vgrad(26, 62, "#e59a52", "#a35a26"), LW)
    for x in (30, 92):
        c.rectangle(x, 30, 8, 32)
        c.set_source(vgrad(30, 62, "#fff09a", "#d48a14"))
        c.fill()
    gloss(c, 48, 38, 18, 5, 0.4, -0.1)
    rrect(c, 52, 52, 24, 26, 5)
    outline_fill(c, vgrad(52, 78, "#fff09a", "#e59a1a"), 3)
    c.arc(64, 63, 3.5, 0, 2 * math.pi)
    c.rectangle(62.5, 63, 3, 8)
    set_col(c, OUTLINE)
    c.fill()
    shapes.sparkle(c, 106, 20, 10)
    return s


def icon_chest_open():
    s, c = canvas(S, S)
    shapes.glow_disc(c, 64, 56, 58, hexc("#fff2a0"), 0.9)
    # Lid thrown back.
    c.new_path()
    c.move_to(18, 60)
    c.line_to(24, 30)
    c.curve_to(32, 10, 96, 10, 104, 30)
    c.line_to(110, 60)
    c.close_path()
    outline_fill(c, vgrad(14, 60, "#a35a26", "#5e3014"), LW)
    # Treasure.
    c.save()
    c.rectangle(0, 0, S, 70)
    c.clip()
    for x, y in ((40, 62), (56, 56), (72, 58), (88, 63), (64, 64)):
        shapes.coin(c, x, y, 11, lw=2.5)
    c.restore()
    _chest_body(c, 62)
    rrect(c, 52, 62, 24, 18, 5)
    outline_fill(c, vgrad(62, 80, "#fff09a", "#e59a1a"), 3)
    for x, y, r in ((30, 22, 9), (100, 26, 11), (66, 12, 7)):
        shapes.sparkle(c, x, y, r)
    return s


def icon_gear():
    s, c = canvas(S, S)
    teeth, r_out, r_in = 8, 52, 40
    c.new_path()
    for i in range(teeth * 4):
        a = i * math.pi * 2 / (teeth * 4) - math.pi / 2
        r = r_out if (i % 4) in (1, 2) else r_in
        x, y = 64 + r * math.cos(a), 64 + r * math.sin(a)
        c.line_to(x, y) if i else c.move_to(x, y)
    c.close_path()
    c.new_sub_path()
    c.arc_negative(64, 64, 16, 2 * math.pi, 0)
    outline_fill(c, vgrad(12, 116, "#eef3ff", "#9aa8c8", "#6a789c"), LW)
    c.arc(64, 64, 28, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.25)
    c.set_line_width(5)
    c.stroke()
    c.arc(64, 64, 16, 0, 2 * math.pi)
    set_col(c, OUTLINE)
    c.set_line_width(LW)
    c.stroke()
    gloss(c, 46, 34, 14, 6, 0.55, -0.5)
    return s


def icon_book():
    s, c = canvas(S, S)
    # Pages, then the cover.
    rrect(c, 24, 20, 84, 92, 8)
    outline_fill(c, vgrad(20, 112, "#fffdf2", "#e9ddbf"), LW)
    rrect(c, 16, 14, 84, 92, 10)
    outline_fill(c, vgrad(14, 106, "#ff7a8a", "#c0203e"), LW)
    rrect(c, 16, 14, 14, 92, 7)
    c.set_source_rgba(0, 0, 0, 0.18)
    c.fill()
    # A little monster face on the cover: the monster book.
    c.arc(62, 58, 22, 0, 2 * math.pi)
    outline_fill(c, vgrad(36, 80, "#b6f56a", "#4fb83a"), 3)
    for ex in (54, 70):
        c.arc(ex, 56, 5, 0, 2 * math.pi)
        set_col(c, OUTLINE)
        c.fill()
        c.arc(ex + 1.5, 54.5, 1.8, 0, 2 * math.pi)
        c.set_source_rgb(1, 1, 1)
        c.fill()
    c.arc(62, 66, 6, 0.2, math.pi - 0.2)
    set_col(c, OUTLINE)
    c.set_line_width(2.5)
    c.stroke()
    poly(c, [(48, 40), (52, 30), (56, 40)])
    poly(c, [(68, 40), (72, 30), (76, 40)])
    outline_fill(c, hexc("#fff6d0"), 2)
    rrect(c, 36, 88, 52, 8, 4)
    c.set_source(vgrad(88, 96, "#fff09a", "#e59a1a"))
    c.fill()
    gloss(c, 40, 24, 16, 5, 0.45, -0.2)
    return s


def icon_trophy():
    s, c = canvas(S, S)
    gold = vgrad(14, 84, "#fff6b0", "#ffc93c", "#d98a12")
    for side in (-1, 1):
        c.new_path()
        c.arc(64 + side * 38, 40, 13, 0, 2 * math.pi)
        c.set_line_width(7 + LW * 2)
        set_col(c, OUTLINE)
        c.stroke()
        c.arc(64 + side * 38, 40, 13, 0, 2 * math.pi)
        c.set_line_width(7)
        c.set_source(gold)
        c.stroke()
    c.new_path()
    c.move_to(30, 18)
    c.line_to(98, 18)
    c.curve_to(98, 60, 84, 78, 64, 80)
    c.curve_to(44, 78, 30, 60, 30, 18)
    c.close_path()
    outline_fill(c, gold, LW)
    rrect(c, 56, 78, 16, 16, 3)
    outline_fill(c, vgrad(78, 94, "#ffe07a", "#c97a0a"), LW)
    rrect(c, 36, 94, 56, 20, 6)
    outline_fill(c, vgrad(94, 114, "#8a5a3a", "#5a341e"), LW)
    rrect(c, 50, 99, 28, 9, 3)
    c.set_source(vgrad(99, 108, "#fff09a", "#e59a1a"))
    c.fill()
    star_path(c, 64, 46, 16, 7, 5, round_r=1)
    outline_fill(c, vgrad(30, 62, "#ffffff", "#ffe07a"), 2, outline=hexc("#c97a0a"))
    gloss(c, 42, 34, 5, 12, 0.6, 0.1)
    return s


def icon_shop():
    s, c = canvas(S, S)
    rrect(c, 22, 56, 84, 58, 6)
    outline_fill(c, vgrad(56, 114, "#ffe9c2", "#e9c58a"), LW)
    rrect(c, 34, 70, 60, 44, 4)
    outline_fill(c, vgrad(70, 114, "#8a5a3a", "#5e3a22"), 3)
    # Goods on the counter: a potion and a coin.
    c.arc(50, 92, 10, 0, 2 * math.pi)
    outline_fill(c, rad(47, 89, 1, 11, [(0, hexc("#c8fbff")), (1, hexc("#2aa8e0"))]), 2.5)
    shapes.coin(c, 78, 94, 10, lw=2.5)
    # Striped awning with scalloped edge.
    c.new_path()
    c.move_to(14, 56)
    c.line_to(24, 22)
    c.line_to(104, 22)
    c.line_to(114, 56)
    for i in range(5, -1, -1):
        x0 = 14 + i * 100 / 6
        c.arc(x0 + 100 / 12, 56, 100 / 12, 0, math.pi)
    c.close_path()
    c.save()
    set_col(c, OUTLINE)
    c.set_line_width(LW * 2)
    c.stroke_preserve()
    c.clip()
    for i in range(6):
        x0 = 14 + i * 100 / 6
        poly(c, [(x0, 66), (x0 + 2 + i * 0.0, 22), (x0 + 100 / 6 + 1, 22),
                 (x0 + 100 / 6, 66)])
        set_col(c, hexc("#ff5a6a") if i % 2 == 0 else hexc("#fff6ea"))
        c.fill()
    c.rectangle(0, 22, S, 12)
    c.set_source_rgba(1, 1, 1, 0.3)
    c.fill()
    c.restore()
    rrect(c, 20, 12, 88, 12, 6)
    outline_fill(c, vgrad(12, 24, "#fff09a", "#e59a1a"), 3)
    return s


def icon_bp():
    s, c = canvas(S, S)
    shapes.glow_disc(c, 64, 64, 60, hexc("#8fe0ff"), 0.5)
    shapes.gem(c, 64, 66, 96, hexc("#bff2ff"), hexc("#3aa8f5"), hexc("#1f4fb8"), lw=LW)
    shapes.sparkle(c, 104, 28, 9)
    return s


def icon_gold():
    s, c = canvas(S, S)
    shapes.coin_stack(c, 84, 112, 26, 4, lw=3)
    shapes.coin_stack(c, 44, 116, 26, 2, lw=3)
    shapes.coin(c, 48, 58, 30, lw=3.5)
    shapes.sparkle(c, 100, 24, 11)
    return s


def icon_portal():
    s, c = canvas(S, S)
    # Stone ring around a swirling void.
    c.arc(64, 64, 52, 0, 2 * math.pi)
    outline_fill(c, vgrad(12, 116, "#c7b8e8", "#6a5a9a"), LW)
    c.arc(64, 64, 40, 0, 2 * math.pi)
    outline_fill(c, rad(64, 64, 2, 40, [(0, hexc("#ffe6ff")), (0.3, hexc("#d070ff")),
                                        (0.75, hexc("#6a1fc8")), (1, hexc("#2a0a5a"))]), 2.5)
    c.save()
    c.arc(64, 64, 39, 0, 2 * math.pi)
    c.clip()
    for k in range(3):
        c.new_path()
        for i in range(60):
            t = i / 59
            a = k * 2 * math.pi / 3 + t * 4.2
            r = 4 + t * 36
            c.line_to(64 + r * math.cos(a), 64 + r * math.sin(a))
        c.set_source_rgba(1, 0.85, 1, 0.65)
        c.set_line_width(4)
        c.stroke()
    c.restore()
    for i in range(8):
        a = i * math.pi / 4 + 0.3
        c.arc(64 + 46 * math.cos(a), 64 + 46 * math.sin(a), 3.2, 0, 2 * math.pi)
        set_col(c, hexc("#7af0ff"))
        c.fill()
    shapes.sparkle(c, 104, 22, 10)
    return s


def icon_video():
    s, c = canvas(S, S)
    rrect(c, 12, 26, 104, 76, 16)
    outline_fill(c, vgrad(26, 102, "#6fd0ff", "#2a6ed8"), LW)
    rrect(c, 22, 34, 84, 60, 10)
    c.set_source(vgrad(34, 94, "#2a3a8a", "#151a48"))
    c.fill()
    poly(c, [(54, 46), (54, 82), (84, 64)])
    outline_fill(c, vgrad(46, 82, "#ffffff", "#ffe07a"), 2.5)
    gloss(c, 38, 38, 14, 4, 0.5, -0.2)
    # "Free" badge: a little coin in the corner.
    shapes.coin(c, 104, 98, 16, lw=3)
    return s


def icon_arrow(direction):
    s, c = canvas(S, S)
    c.save()
    c.translate(64, 64)
    if direction == "left":
        c.scale(-1, 1)
    poly(c, [(-44, -16), (4, -16), (4, -40), (48, 0), (4, 40), (4, 16), (-44, 16)])
    outline_fill(c, vgrad(-40, 40, "#fff3a0", "#ffc531", "#f08a1a"), LW)
    poly(c, [(-38, -11), (8, -11), (8, -30), (30, -10), (-38, -3)])
    c.set_source_rgba(1, 1, 1, 0.45)
    c.fill()
    c.restore()
    return s


def icon_close():
    s, c = canvas(S, S)
    c.arc(64, 64, 46, 0, 2 * math.pi)
    outline_fill(c, vgrad(18, 110, "#ff9a9a", "#f2485a", "#b81c34"), LW)
    gloss(c, 50, 38, 22, 10, 0.45, -0.5)
    # Both bars in one path so the outline runs round the cross, not through it.
    c.new_path()
    for a in (math.pi / 4, -math.pi / 4):
        c.save()
        c.translate(64, 64)
        c.rotate(a)
        rrect(c, -26, -7, 52, 14, 7)
        c.restore()
    outline_fill(c, (1, 1, 1, 1), 2.5, outline=hexc("#7a0c20"))
    return s


def icon_lock():
    s, c = canvas(S, S)
    shapes.lock(c, 64, 66, 100, lw=LW)
    return s


def icon_auto():
    s, c = canvas(S, S)
    c.arc(64, 64, 50, 0, 2 * math.pi)
    outline_fill(c, vgrad(14, 114, "#b6f56a", "#4fc23a", "#2a8a2a"), LW)
    gloss(c, 48, 36, 24, 10, 0.4, -0.5)
    # Circular arrow: the stage moves on by itself.
    c.new_path()
    c.arc(64, 64, 32, -math.pi * 0.2, math.pi * 1.35)
    c.set_line_width(9 + 5)
    set_col(c, hexc("#1f5a1a"))
    c.stroke()
    c.arc(64, 64, 32, -math.pi * 0.2, math.pi * 1.35)
    c.set_line_width(9)
    c.set_source_rgb(1, 1, 1)
    c.stroke()
    a = -math.pi * 0.2
    tx, ty = 64 + 32 * math.cos(a), 64 + 32 * math.sin(a)
    poly(c, [(tx - 14, ty - 4), (tx + 12, ty - 6), (tx + 2, ty + 16)])
    outline_fill(c, (1, 1, 1, 1), 2.5, outline=hexc("#1f5a1a"))
    # Fast-forward chevrons in the middle.
    for dx in (-8, 8):
        poly(c, [(56 + dx - 6, 52), (56 + dx + 10, 64), (56 + dx - 6, 76)])
        outline_fill(c, hexc("#fff3a0"), 2, outline=hexc("#1f5a1a"))
    return s


def pointer_hand():
    """A white cartoon glove pointing up-left, for the tutorial."""
    s, c = canvas(160, 160)
    c.save()
    c.translate(80, 84)
    c.rotate(-0.3)
    glove = vgrad(-70, 60, "#ffffff", "#e4e8f6")

    def finger(x, y, w, h):
        rrect(c, x, y, w, h, w / 2)

    # Index finger first so the fist overlaps its base.
    finger(-13, -76, 24, 72)
    outline_fill(c, glove, LW)
    # Fist with curled fingers.
    rrect(c, -20, -18, 58, 62, 22)
    outline_fill(c, glove, LW)
    for i, y in enumerate((-14, 2, 18)):
        finger(18, y, 28, 17)
        outline_fill(c, glove, LW * 0.8)
    # Thumb across the front.
    c.save()
    c.translate(-16, 14)
    c.rotate(-0.6)
    finger(-10, -6, 40, 18)
    outline_fill(c, glove, LW * 0.8)
    c.restore()
    # Cuff.
    rrect(c, -18, 40, 56, 20, 8)
    outline_fill(c, vgrad(40, 60, "#ffd95a", "#e08b12"), LW)
    gloss(c, -4, -60, 4, 10, 0.8)
    c.restore()
    # Motion ticks beside the fingertip.
    for a in (-2.5, -1.9, -3.1):
        x0, y0 = 44 + 18 * math.cos(a), 22 + 18 * math.sin(a)
        x1, y1 = 44 + 30 * math.cos(a), 22 + 30 * math.sin(a)
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        c.set_line_width(6 + 4)
        set_col(c, OUTLINE)
        c.stroke()
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        c.set_line_width(6)
        set_col(c, hexc("#ffe07a"))
        c.stroke()
    return s


def arrow_down():
    s, c = canvas(S, S)
    poly(c, [(44, 8), (84, 8), (84, 58), (112, 58), (64, 118), (16, 58), (44, 58)])
    outline_fill(c, vgrad(8, 118, "#fff3a0", "#ffc531", "#f07a1a"), LW)
    poly(c, [(50, 14), (62, 14), (62, 64), (30, 64)])
    c.set_source_rgba(1, 1, 1, 0.45)
    c.fill()
    return s


ICONS = {
    "icon_dice": icon_dice, "icon_hand": icon_hand, "icon_sword": icon_sword,
    "icon_chest": icon_chest, "icon_chest_open": icon_chest_open, "icon_gear": icon_gear,
    "icon_book": icon_book, "icon_trophy": icon_trophy, "icon_shop": icon_shop,
    "icon_bp": icon_bp, "icon_gold": icon_gold, "icon_portal": icon_portal,
    "icon_video": icon_video, "icon_arrow_left": lambda: icon_arrow("left"),
    "icon_arrow_right": lambda: icon_arrow("right"), "icon_close": icon_close,
    "icon_lock": icon_lock, "icon_auto": icon_auto,
}


def build(out):
    for name, fn in ICONS.items():
        save(fn(), f"{out}/ui/{name}.png")
    save(pointer_hand(), f"{out}/ui/pointer_hand.png")
    save(arrow_down(), f"{out}/ui/arrow_down.png")
