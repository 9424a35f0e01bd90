"""Face dice (1-6 and blank), the three multiplier gem dice and the locked die. 160 x 160 px."""
import math

from gfx import OUTLINE, canvas, hexc, lin, outline_fill, rad, rrect, save, set_col
import shapes

S = 160
X, Y, W, H, R = 11, 8, 138, 144, 32   # whole die block (top face + front lip)
LIP = 13                               # height of the shaded front side
FACE_C = (X + W / 2, Y + (H - LIP) / 2)

PIP_LAYOUT = {
    1: [(0, 0)],
    2: [(-1, -1), (1, 1)],
    3: [(-1, -1), (0, 0), (1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}


def _block(c, top_fill, side_fill, rim=(1, 1, 1, 0.9)):
    rrect(c, X, Y, W, H, R)
    outline_fill(c, side_fill, 5)
    rrect(c, X, Y, W, H - LIP, R)
    c.set_source(top_fill)
    c.fill()
    # Soft rim light along the top edge and a gloss spot, the "toy" look.
    rrect(c, X + 4, Y + 3, W - 8, H - LIP - 8, R - 4)
    c.set_source(lin(0, Y, 0, Y + 40, [(0, rim), (1, (*rim[:3], 0))]))
    c.set_line_width(3)
    c.stroke()
    c.save()
    c.translate(X + 38, Y + 24)
    c.rotate(-0.45)
    c.scale(1, 0.5)
    c.arc(0, 0, 22, 0, 2 * math.pi)
    c.restore()
    c.set_source(rad(X + 38, Y + 24, 0, 24, [(0, (1, 1, 1, 0.9)), (1, (1, 1, 1, 0))]))
    c.fill()


def _white_block(c):
    top = rad(FACE_C[0] - 20, FACE_C[1] - 24, 10, 110,
              [(0, hexc("#ffffff")), (0.6, hexc("#f4f5fb")), (1, hexc("#d9ddef"))])
    side = lin(0, Y + H - LIP - 10, 0, Y + H,
               [(0, hexc("#c3c9e3")), (1, hexc("#8c93bd"))])
    _block(c, top, side)


def _pip(c, x, y, r, red):
    if red:
        hi, lo = hexc("#ff6d7d"), hexc("#c01431")
    else:
        hi, lo = hexc("#4c4f8a"), hexc("#1c1a36")
    c.arc(x, y, r + 1.5, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.9)   # light lip on the lower edge of the hollow
    c.fill()
    c.arc(x, y - 0.8, r, 0, 2 * math.pi)
    c.set_source(lin(0, y - r, 0, y + r, [(0, lo), (1, hi)]))
    c.fill()
    c.arc(x - r * 0.25, y + r * 0.35, r * 0.35, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 0.28)
    c.fill()


def face(n):
    s, c = canvas(S, S)
    _white_block(c)
    step = 37
    for dx, dy in PIP_LAYOUT[n]:
        r = 21 if n == 1 else 13
        _pip(c, FACE_C[0] + dx * step, FACE_C[1] + dy * step, r, red=(n == 1))
    return s


def blank():
    s, c = canvas(S, S)
    _white_block(c)
    return s


MULTI_COLOURS = {
    1: ("#fff2a0", "#ffc531", "#d9840c", "#8a4a06"),   # gold
    2: ("#f1c8ff", "#b669ff", "#7a2fd6", "#3e1380"),   # purple
    3: ("#ffc2c2", "#ff5a66", "#d21f3c", "#7a0b1e"),   # red
}


def _chamfer(x, y, w, h, k):
    return [(x + k, y), (x + w - k, y), (x + w, y + k), (x + w, y + h - k),
            (x + w - k, y + h), (x + k, y + h), (x, y + h - k), (x, y + k)]


def _poly(c, pts):
    c.new_sub_path()
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    c.close_path()


def multi(n):
    light, mid, dark, deep = (hexc(h) for h in MULTI_COLOURS[n])
    s, c = canvas(S, S)
    outer = _chamfer(9, 8, 142, 144, 30)
    inner = _chamfer(31, 29, 98, 100, 18)
    _poly(c, outer)
    outline_fill(c, dark, 5)
    # Facets between the outer and inner outline, lit from the top left.
    light_dir = (-0.6, -0.8)
    for i in range(8):
        a, b = outer[i], outer[(i + 1) % 8]
        ia, ib = inner[i], inner[(i + 1) % 8]
        ex, ey = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(ex, ey)
        nx, ny = ey / ln, -ex / ln          # outward normal
        k = nx * light_dir[0] + ny * light_dir[1]   # -1..1
        t = (k + 1) / 2
        col = _ramp([deep, dark, mid, light], t)
        _poly(c, [a, b, ib, ia])
        set_col(c, col)
        c.fill_preserve()
        c.set_source_rgba(1, 1, 1, 0.22)
        c.set_line_width(1.5)
        c.stroke()
    # Table: the flat face where the game prints the value; kept calm so text reads.
    _poly(c, inner)
    c.set_source(rad(80, 70, 8, 80, [(0, mid), (0.7, dark), (1, deep)]))
    c.fill_preserve()
    set_col(c, (*OUTLINE[:3], 0.55))
    c.set_line_width(2.5)
    c.stroke()
    _poly(c, _chamfer(35, 33, 90, 40, 14))
    c.set_source(lin(0, 33, 0, 73, [(0, (1, 1, 1, 0.28)), (1, (1, 1, 1, 0))]))
    c.fill()
    shapes.sparkle(c, 38, 30, 13)
    shapes.sparkle(c, 128, 128, 7, (1, 1, 1, 0.8))
    return s


def _ramp(cols, t):
    f = min(max(t, 0.0), 1.0) * (len(cols) - 1)
    i = min(int(f), len(cols) - 2)
    return _mix(cols[i], cols[i + 1], f - i)


def _mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def locked():
    s, c = canvas(S, S)
    top = rad(FACE_C[0] - 20, FACE_C[1] - 24, 10, 110,
              [(0, hexc("#a9aebd")), (1, hexc("#7b8093"))])
    side = lin(0, Y + H - LIP - 10, 0, Y + H, [(0, hexc("#6c7183")), (1, hexc("#4b4f60"))])
    _block(c, top, side, rim=(1, 1, 1, 0.4))
    shapes.lock(c, FACE_C[0], FACE_C[1] + 2, 82,
                body=lin(0, 60, 0, 110, [(0, hexc("#e9ebf2")), (1, hexc("#9aa0b4"))]))
    return s


def build(out):
    for n in range(1, 7):
        save(face(n), f"{out}/dice/face{n}.png")
    save(blank(), f"{out}/dice/blank.png")
    for n in (1, 2, 3):
        save(multi(n), f"{out}/dice/multi{n}.png")
    save(locked(), f"{out}/dice/locked.png")
