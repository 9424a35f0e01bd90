"""Drawing helpers for the monster and background generators.

Everything is drawn with cairo. A shape is a function that lays a path on the
context; `body()` fills it with a soft light-from-upper-left gradient, a
rim shade and the dark plum outline used across the game's art.
"""
import colorsys
import math
import os

import cairo
import numpy as np
from PIL import Image

OUTLINE = (0.16, 0.10, 0.22)
WHITE = (1.0, 1.0, 1.0)
LW = 13.0  # outline width at monster scale 1 (in 1024 px picture space)


def hexc(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return tuple(x * (1 - t) for x in c)


def hue_shift(c, dh, ds=0.0, dv=0.0):
    h, s, v = colorsys.rgb_to_hsv(*c)
    h = (h + dh) % 1.0
    s = min(1.0, max(0.0, s + ds))
    v = min(1.0, max(0.0, v + dv))
    return colorsys.hsv_to_rgb(h, s, v)


def outline_of(c):
    return mix(darken(c, 0.6), OUTLINE, 0.6)


def canvas(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def to_pil(surface):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    a = np.ndarray((h, surface.get_stride() // 4, 4), np.uint8, surface.get_data())[:, :w]
    bgra = a.astype(np.float32)
    alpha = bgra[..., 3:4]
    rgb = np.where(alpha > 0, bgra[..., :3] * 255.0 / np.maximum(alpha, 1), 0)
    out = np.concatenate([rgb[..., ::-1], alpha], axis=2)
    return Image.fromarray(np.clip(out + 0.5, 0, 255).astype(np.uint8), "RGBA")


def from_pil(img):
    img = img.convert("RGBA")
    a = np.asarray(img).astype(np.float32)
    al = a[..., 3:4] / 255.0
    bgra = np.concatenate([a[..., 2::-1] * al, a[..., 3:4]], axis=2)
    data = np.ascontiguousarray(np.clip(bgra + 0.5, 0, 255).astype(np.uint8))
    h, w = data.shape[:2]
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    np.ndarray((h, s.get_stride() // 4, 4), np.uint8, s.get_data())[:, :w] = data
    s.mark_dirty()
    return s


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


# ---------------------------------------------------------------- paint

def body(c, path, base, lw=LW, light=(-0.35, -0.45), rim=0.45, outline=None, gloss=True,
         alpha=1.0):
    """Fill the path laid by `path(c)` with a shaded gradient and outline it."""
    c.new_path()
    path(c)
    x0, y0, x1, y1 = c.path_extents()
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    r = max(x1 - x0, y1 - y0) * 0.75 + 1
    lx, ly = cx + light[0] * (x1 - x0), cy + light[1] * (y1 - y0)
    g = cairo.RadialGradient(lx, ly, r * 0.05, cx, cy, r)
    g.add_color_stop_rgba(0.0, *lighten(base, 0.45), alpha)
    g.add_color_stop_rgba(0.45, *base, alpha)
    g.add_color_stop_rgba(1.0, *darken(base, rim), alpha)
    c.set_source(g)
    c.fill_preserve()
    if gloss:
        c.save()
        c.clip_preserve()
        # Bounce light along the lower edge keeps shapes from looking flat.
        lg = cairo.LinearGradient(0, y1, 0, y1 - (y1 - y0) * 0.25)
        lg.add_color_stop_rgba(0, *lighten(base, 0.2), 0.0)
        lg.add_color_stop_rgba(0.3, *lighten(base, 0.25), 0.25 * alpha)
        lg.add_color_stop_rgba(1, *base, 0)
        c.set_source(lg)
        c.paint()
        c.restore()
    if lw > 0:
        c.set_source_rgba(*(outline or outline_of(base)), 1.0)
        c.set_line_width(lw)
        c.stroke()
    c.new_path()


def ell(cx, cy, rx, ry, rot=0.0):
    def p(c):
        c.save()
        c.translate(cx, cy)
        c.rotate(rot)
        c.scale(rx, ry)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
    return p


def poly(pts, closed=True):
    def p(c):
        c.move_to(*pts[0])
        for q in pts[1:]:
            c.line_to(*q)
        if closed:
            c.close_path()
    return p


def smooth(pts, closed=True, tension=0.5):
    """Catmull-Rom through points, as cubic beziers."""
    def p(c):
        n = len(pts)
        c.move_to(*pts[0])
        rng = range(n) if closed else range(n - 1)
        for i in rng:
            p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
            p1 = pts[i]
            p2 = pts[(i + 1) % n]
            p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
            t = tension / 3 * 2
            c1 = (p1[0] + (p2[0] - p0[0]) * t / 2, p1[1] + (p2[1] - p0[1]) * t / 2)
            c2 = (p2[0] - (p3[0] - p1[0]) * t / 2, p2[1] - (p3[1] - p1[1]) * t / 2)
            c.curve_to(*c1, *c2, *p2)
        if closed:
            c.close_path()
    return p


def highlight(c, cx, cy, rx, ry, rot=-0.5, a=0.55):
    c.save()
    c.translate(cx, cy)
    c.rotate(rot)
    c.scale(rx, ry)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 1, 1, 1, a)
    g.add_color_stop_rgba(0.6, 1, 1, 1, a * 0.6)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.fill()
    c.restore()


def dot(c, x, y, r, col, a=1.0):
    c.set_source_rgba(*col, a)
    c.arc(x, y, r, 0, 2 * math.pi)
    c.fill()


def glow(c, x, y, r, col, a=0.6):
    g = cairo.RadialGradient(x, y, 0, x, y, r)
    g.add_color_stop_rgba(0, *col, a)
    g.add_color_stop_rgba(0.4, *col, a * 0.45)
    g.add_color_stop_rgba(1, *col, 0)
    c.set_source(g)
    c.arc(x, y, r, 0, 2 * math.pi)
    c.fill()


def stroke_line(c, pts, col, w, a=1.0):
    c.new_path()
    c.move_to(*pts[0])
    for q in pts[1:]:
        c.line_to(*q)
    c.set_source_rgba(*col, a)
    c.set_line_width(w)
    c.stroke()


def sparkle(c, x, y, r, col=WHITE, a=0.9):
    glow(c, x, y, r * 0.7, col, a * 0.45)
    c.save()
    c.translate(x, y)
    pts = [(r, 0), (0, r), (-r, 0), (0, -r)]
    prev = (0, -r)
    c.move_to(*prev)
    for p in pts:
        c.curve_to(prev[0] * 0.12, prev[1] * 0.12, p[0] * 0.12, p[1] * 0.12, *p)
        prev = p
    c.close_path()
    c.set_source_rgba(*col, a)
    c.fill()
    c.restore()


# ---------------------------------------------------------------- faces

def eye(c, x, y, r, iris=(0.2, 0.5, 0.9), look=(0.0, 0.1), mood="cute", lw=LW * 0.8,
        sclera=WHITE, glow_col=None):
    """A big expressive cartoon eye. mood: cute, angry, sleepy, glow."""
    if mood == "glow":
        glow(c, x, y, r * 2.0, glow_col or iris, 0.7)
        body(c, ell(x, y, r * 0.8, r * 0.95), lighten(iris, 0.3), lw=lw * 0.7, gloss=False)
        dot(c, x, y, r * 0.45, lighten(iris, 0.85))
        dot(c, x - r * 0.2, y - r * 0.3, r * 0.15, WHITE)
        return
    ry = r * (0.72 if mood == "sleepy" else 1.12)
    c.new_path()
    ell(x, y, r, ry)(c)
    c.set_source_rgb(*sclera)
    c.fill_preserve()
    c.save()
    c.clip()
    ix, iy = x + look[0] * r * 0.45, y + look[1] * r * 0.45
    ir = r * 0.7
    g = cairo.LinearGradient(ix, iy - ir, ix, iy + ir)
    g.add_color_stop_rgb(0, *darken(iris, 0.55))
    g.add_color_stop_rgb(0.55, *iris)
    g.add_color_stop_rgb(1, *lighten(iris, 0.45))
    c.set_source(g)
    c.arc(ix, iy, ir, 0, 2 * math.pi)
    c.fill()
    dot(c, ix, iy, ir * 0.52, (0.07, 0.04, 0.1))
    dot(c, ix - ir * 0.38, iy - ir * 0.4, ir * 0.34, WHITE)
    dot(c, ix + ir * 0.35, iy + ir * 0.38, ir * 0.14, WHITE, 0.9)
    # Upper lid shade gives the eye its roundness.
    lg = cairo.LinearGradient(0, y - ry, 0, y - ry * 0.3)
    lg.add_color_stop_rgba(0, 0.2, 0.1, 0.3, 0.35)
    lg.add_color_stop_rgba(1, 0.2, 0.1, 0.3, 0)
    c.set_source(lg)
    c.paint()
    c.restore()
    c.new_path()
    ell(x, y, r, ry)(c)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(lw)
    c.stroke()


def brow(c, x, y, r, side, col=OUTLINE, angry=True):
    """Side -1 = left eye, +1 = right eye. Angry brows slope down towards the nose."""
    inner, outer = x - side * r * 0.7, x + side * r * 1.0
    if angry:
        pts = [(outer, y - r * 1.5), (inner, y - r * 1.02)]
    else:
        pts = [(outer, y - r * 1.2), (inner, y - r * 1.45)]
    stroke_line(c, pts, col, r * 0.32)


def mouth(c, x, y, w, kind="smile", fangs=0, tongue=True):
    c.new_path()
    if kind == "smile":
        c.move_to(x - w, y)
        c.curve_to(x - w * 0.6, y + w * 0.95, x + w * 0.6, y + w * 0.95, x + w, y)
        c.curve_to(x + w * 0.4, y + w * 0.25, x - w * 0.4, y + w * 0.25, x - w, y)
    elif kind == "o":
        ell(x, y + w * 0.3, w * 0.45, w * 0.55)(c)
    elif kind == "grin":
        c.move_to(x - w, y - w * 0.1)
        c.curve_to(x - w * 0.5, y + w * 0.7, x + w * 0.5, y + w * 0.7, x + w, y - w * 0.1)
        c.curve_to(x + w * 0.5, y + w * 0.15, x - w * 0.5, y + w * 0.15, x - w, y - w * 0.1)
    elif kind == "cat":
        c.move_to(x - w, y)
        c.curve_to(x - w * 0.7, y + w * 0.5, x - w * 0.1, y + w * 0.5, x, y + w * 0.05)
        c.curve_to(x + w * 0.1, y + w * 0.5, x + w * 0.7, y + w * 0.5, x + w, y)
        c.set_source_rgb(*OUTLINE)
        c.set_line_width(LW * 0.7)
        c.stroke()
        return
    path = c.copy_path()
    c.set_source_rgb(0.3, 0.06, 0.12)
    c.fill_preserve()
    c.save()
    c.clip()
    if tongue and kind != "grin":
        dot(c, x, y + w * 0.75, w * 0.45, (0.95, 0.42, 0.5))
    for k in range(fangs):
        fx = x + (-1 if k % 2 == 0 else 1) * w * (0.45 + 0.18 * (k // 2))
        c.move_to(fx - w * 0.13, y - w * 0.2)
        c.line_to(fx + w * 0.13, y - w * 0.2)
        c.line_to(fx, y + w * 0.32)
        c.close_path()
        c.set_source_rgb(1, 1, 0.97)
        c.fill()
    c.restore()
    c.new_path()
    c.append_path(path)
    c.set_source_rgb(*OUTLINE)
    c.set_line_width(LW * 0.7)
    c.stroke()


def blush(c, x, y, r, a=0.45):
    c.save()
    c.translate(x, y)
    c.scale(1, 0.6)
    glow(c, 0, 0, r, (1.0, 0.45, 0.55), a)
    c.restore()


# ---------------------------------------------------------------- props

def crown(c, x, y, w, col=(1.0, 0.78, 0.2), gem=(0.9, 0.1, 0.25), spikes=5, tilt=0.0):
    c.save()
    c.translate(x, y)
    c.rotate(tilt)
    h = w * 0.62
    pts = [(-w / 2, 0)]
    for i in range(spikes):
        t0 = i / spikes
        t1 = (i + 0.5) / spikes
        pts.append((-w / 2 + w * t0, -h * 0.45 if i else -h * 0.45))
        pts.append((-w / 2 + w * t1, -h))
    pts.append((w / 2, -h * 0.45))
    pts.append((w / 2, 0))
    body(c, poly(pts), col, lw=LW * 0.8, rim=0.35)
    for i in range(spikes):
        t1 = (i + 0.5) / spikes
        body(c, ell(-w / 2 + w * t1, -h - w * 0.035, w * 0.045, w * 0.045), lighten(col, 0.3),
             lw=LW * 0.5)
    body(c, poly([(-w / 2, 0), (w / 2, 0), (w / 2, -h * 0.28), (-w / 2, -h * 0.28)]),
         darken(col, 0.12), lw=LW * 0.8)
    for i, gx in enumerate((-0.3, 0.0, 0.3)):
        gc = gem if i != 1 else (0.2, 0.55, 1.0)
        body(c, ell(gx * w, -h * 0.14, w * 0.07, w * 0.07), gc, lw=LW * 0.5)
        dot(c, gx * w - w * 0.02, -h * 0.17, w * 0.02, WHITE, 0.9)
    c.restore()


def horn(c, x, y, length, side, col=(0.95, 0.9, 0.78), curl=0.6, width=None):
    """A curved tapered horn rooted at (x, y), bending outwards (side -1 / +1)."""
    wdt = width or length * 0.32
    tipx = x + side * length * (0.35 + curl * 0.45)
    tipy = y - length
    midx = x + side * length * (0.05 + curl * 0.55)
    path = lambda c: (c.move_to(x - wdt / 2, y),
                      c.curve_to(x - wdt / 2 + side * length * 0.05 * 0, y - length * 0.5,
                                 midx - side * wdt * 0.1, tipy + length * 0.25, tipx, tipy),
                      c.curve_to(midx + side * wdt * 0.4, tipy + length * 0.35,
                                 x + wdt / 2, y - length * 0.35, x + wdt / 2, y),
                      c.close_path())
    body(c, path, col, lw=LW * 0.8, rim=0.5)
    # growth rings
    c.save()
    c.new_path()
    path(c)
    c.clip()
    for k in range(1, 3):
        yy = y - length * 0.22 * k
        stroke_line(c, [(x - wdt, yy + 6), (x + side * length * 0.1 * k + wdt, yy - 6)],
                    darken(col, 0.3), LW * 0.35, 0.5)
    c.restore()


def aura(c, x, y, r, col, rays=12, a=0.55, seed=0):
    glow(c, x, y, r, col, a)
    c.save()
    c.translate(x, y)
    for i in range(rays):
        ang = (i + 0.5 * (seed % 2)) * 2 * math.pi / rays
        c.save()
        c.rotate(ang)
        g = cairo.LinearGradient(0, 0, r * 1.05, 0)
        g.add_color_stop_rgba(0, *lighten(col, 0.4), 0.0)
        g.add_color_stop_rgba(0.35, *lighten(col, 0.4), a * 0.35)
        g.add_color_stop_rgba(1, *col, 0)
        c.set_source(g)
        c.move_to(r * 0.15, 0)
        c.line_to(r * 1.05, -r * 0.07)
        c.line_to(r * 1.05, r * 0.07)
        c.close_path()
        c.fill()
        c.restore()
    c.restore()


def ground_shadow(c, x, y, rx, a=0.32):
    c.save()
    c.translate(x, y)
    c.scale(rx, rx * 0.18)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 0.1, 0.05, 0.15, a)
    g.add_color_stop_rgba(0.6, 0.1, 0.05, 0.15, a * 0.6)
    g.add_color_stop_rgba(1, 0.1, 0.05, 0.15, 0)
    c.set_source(g)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.fill()
    c.restore()
