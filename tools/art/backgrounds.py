"""Battle backgrounds: layered painterly scenes, 2272 x 1280.

Each scene stacks layers from far to near. Every layer is painted with cairo
on its own transparent sheet and softened with a blur that depends on its
depth (far hills hazy, foreground framing out of focus), which gives the
parallax look. The centre, where the monster stands, is kept calm; framing
props stay at the left and right edges.
"""
import math
import random

import cairo
from PIL import Image, ImageFilter

from mgfx import canvas, darken, glow, hexc, lighten, mix, sparkle, to_pil

W, H = 2272, 1280


class Scene:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.img = Image.new("RGBA", (W, H), (0, 0, 0, 255))

    def layer(self, paint, blur=0.0):
        surf, c = canvas(W, H)
        paint(c)
        im = to_pil(surf)
        if blur > 0:
            im = im.filter(ImageFilter.GaussianBlur(blur))
        self.img = Image.alpha_composite(self.img, im)

    def result(self):
        self.layer(vignette)
        return self.img.convert("RGB")


# ---------------------------------------------------------------- painters

def sky(stops):
    def p(c):
        g = cairo.LinearGradient(0, 0, 0, H)
        for t, col in stops:
            g.add_color_stop_rgb(t, *hexc(col))
        c.set_source(g)
        c.paint()
    return p


def vignette(c):
    g = cairo.RadialGradient(W / 2, H * 0.45, H * 0.45, W / 2, H * 0.45, W * 0.72)
    g.add_color_stop_rgba(0, 0, 0, 0.05, 0)
    g.add_color_stop_rgba(1, 0.03, 0.0, 0.08, 0.5)
    c.set_source(g)
    c.paint()


def noise1d(rng, octaves=5):
    waves = [(rng.uniform(0, 6.28), 2 ** i * rng.uniform(0.8, 1.25), 0.55 ** i)
             for i in range(octaves)]

    def f(x):
        return sum(a * math.sin(x * fr * 2 * math.pi + ph) for ph, fr, a in waves)
    return f


def ridge(rng, base_y, amp, col, rough=5, freq=1.6, top_col=None, sharp=False):
    n = noise1d(rng, rough)

    def p(c):
        c.move_to(0, H)
        for i in range(0, W + 9, 8):
            v = n(i / W * freq)
            if sharp:
                v = 1 - abs(v)
            c.line_to(i, base_y - amp * v)
        c.line_to(W, H)
        c.close_path()
        g = cairo.LinearGradient(0, base_y - amp, 0, H)
        g.add_color_stop_rgb(0, *hexc(top_col or col))
        g.add_color_stop_rgb(0.45, *hexc(col))
        g.add_color_stop_rgb(1, *darken(hexc(col), 0.35))
        c.set_source(g)
        c.fill()
    return p


def haze(y, h, col, a=0.5):
    def p(c):
        g = cairo.LinearGradient(0, y - h, 0, y + h)
        g.add_color_stop_rgba(0, *hexc(col), 0)
        g.add_color_stop_rgba(0.5, *hexc(col), a)
        g.add_color_stop_rgba(1, *hexc(col), 0)
        c.set_source(g)
        c.rectangle(0, y - h, W, 2 * h)
        c.fill()
    return p


def sun(x, y, r, col, halo=3.0, a=0.9):
    def p(c):
        glow(c, x, y, r * halo * 2, hexc(col), 0.45)
        glow(c, x, y, r * 1.3, lighten(hexc(col), 0.6), a)
        c.set_source_rgba(*lighten(hexc(col), 0.8), a)
        c.arc(x, y, r, 0, 2 * math.pi)
        c.fill()
    return p


def stars(rng, n, ymax, col="#ffffff"):
    pts = [(rng.uniform(0, W), rng.uniform(0, ymax) ** 1.0, rng.uniform(1.5, 4.5))
           for _ in range(n)]

    def p(c):
        for x, y, r in pts:
            a = max(0.15, 1 - y / ymax)
            c.set_source_rgba(*hexc(col), a)
            c.arc(x, y, r, 0, 2 * math.pi)
            c.fill()
        for x, y, r in pts[:n // 25]:
            sparkle(c, x, y, r * 6, hexc(col), 0.8)
    return p


def clouds(rng, n, y0, y1, col, a=0.8, size=1.0):
    blobs = []
    for _ in range(n):
        cx, cy = rng.uniform(-100, W + 100), rng.uniform(y0, y1)
        w = rng.uniform(220, 420) * size
        for k in range(7):
            blobs.append((cx + rng.uniform(-w, w), cy + rng.uniform(-w * 0.12, w * 0.1),
                          rng.uniform(0.25, 0.45) * w))

    def p(c):
        for x, y, r in blobs:
            g = cairo.RadialGradient(x, y - r * 0.3, r * 0.1, x, y, r)
            g.add_color_stop_rgba(0, *lighten(hexc(col), 0.5), a)
            g.add_color_stop_rgba(0.7, *hexc(col), a * 0.8)
            g.add_color_stop_rgba(1, *hexc(col), 0)
            c.set_source(g)
            c.save()
            c.translate(x, y)
            c.scale(1, 0.55)
            c.arc(0, 0, r, 0, 2 * math.pi)
            c.restore()
            c.fill()
    return p


def ground(y, top, bottom, path_col=None):
    def p(c):
        g = cairo.LinearGradient(0, y, 0, H)
        g.add_color_stop_rgb(0, *hexc(top))
        g.add_color_stop_rgb(1, *hexc(bottom))
        c.set_source(g)
        c.move_to(0, y + 20)
        c.curve_to(W * 0.3, y - 15, W * 0.7, y - 15, W, y + 20)
        c.line_to(W, H)
        c.line_to(0, H)
        c.close_path()
        c.fill()
        if path_col:
            pc = hexc(path_col)
            g2 = cairo.LinearGradient(0, y, 0, H)
            g2.add_color_stop_rgba(0, *pc, 0.0)
            g2.add_color_stop_rgba(0.25, *pc, 0.55)
            g2.add_color_stop_rgba(1, *pc, 0.8)
            c.set_source(g2)
            c.move_to(W * 0.47, y)
            c.curve_to(W * 0.44, y + 150, W * 0.3, H * 0.85, W * 0.18, H)
            c.line_to(W * 0.82, H)
            c.curve_to(W * 0.7, H * 0.85, W * 0.56, y + 150, W * 0.53, y)
            c.close_path()
            c.fill()
    return p


def side_xs(rng, n, inner=0.24):
    """x positions kept to the two outer bands of the picture."""
    xs = []
    for i in range(n):
        if i % 2 == 0:
            xs.append(rng.uniform(-60, W * inner))
        else:
            xs.append(rng.uniform(W * (1 - inner), W + 60))
    return xs


def pines(rng, n, y, h, col, inner=0.3, spread=40):
    items = [(x, y + rng.uniform(-spread, spread), h * rng.uniform(0.7, 1.2))
             for x in side_xs(rng, n, inner)]

    def p(c):
        for x, yy, hh in sorted(items, key=lambda t: t[1]):
            cc = hexc(col)
            c.set_source_rgb(*darken(cc, 0.45))
            c.rectangle(x - hh * 0.035, yy - hh * 0.15, hh * 0.07, hh * 0.2)
            c.fill()
            for k in range(4):
                ty = yy - hh * 0.12 - k * hh * 0.22
                tw = hh * (0.32 - k * 0.06)
                g = cairo.LinearGradient(x - tw, 0, x + tw, 0)
                g.add_color_stop_rgb(0, *lighten(cc, 0.2))
                g.add_color_stop_rgb(1, *darken(cc, 0.3))
                c.set_source(g)
                c.move_to(x - tw, ty)
                c.line_to(x, ty - hh * 0.34)
                c.line_to(x + tw, ty)
                c.close_path()
                c.fill()
    return p


def round_trees(rng, n, y, h, col, inner=0.28, trunk="#5a3d2b", xs=None, jitter=30):
    items = [(x, y + rng.uniform(-jitter, jitter), h * rng.uniform(0.75, 1.2))
             for x in (xs or side_xs(rng, n, inner))]

    def p(c):
        for x, yy, hh in sorted(items, key=lambda t: t[1]):
            c.set_source_rgb(*hexc(trunk))
            c.move_to(x - hh * 0.06, yy)
            c.line_to(x - hh * 0.035, yy - hh * 0.55)
            c.line_to(x + hh * 0.035, yy - hh * 0.55)
            c.line_to(x + hh * 0.06, yy)
            c.fill()
            cc = hexc(col)
            for dx, dy, r in ((-0.18, -0.62, 0.24), (0.18, -0.64, 0.24), (0, -0.82, 0.28),
                              (0, -0.6, 0.22)):
                g = cairo.RadialGradient(x + dx * hh - r * hh * 0.4, yy + dy * hh - r * hh * 0.5,
                                         r * hh * 0.1, x + dx * hh, yy + dy * hh, r * hh)
                g.add_color_stop_rgb(0, *lighten(cc, 0.35))
                g.add_color_stop_rgb(0.6, *cc)
                g.add_color_stop_rgb(1, *darken(cc, 0.35))
                c.set_source(g)
                c.arc(x + dx * hh, yy + dy * hh, r * hh, 0, 2 * math.pi)
                c.fill()
    return p


def frame_props(draw, rng, n=2, inner=0.1):
    """Out-of-focus foreground props at the very edges."""
    xs = [rng.uniform(-80, W * inner) if i % 2 == 0 else rng.uniform(W * (1 - inner), W + 80)
          for i in range(n)]

    def p(c):
        for x in xs:
            draw(c, x)
    return p


def grass_tufts(rng, n, y0, y1, col, inner=0.3):
    items = [(x, rng.uniform(y0, y1)) for x in side_xs(rng, n, inner)]

    def p(c):
        for x, y in items:
            s = 0.6 + (y - y0) / max(1, y1 - y0)
            cc = hexc(col)
            for k in range(6):
                a = -0.6 + k * 0.24
                c.move_to(x - 10 * s, y)
                c.curve_to(x + math.sin(a) * 30 * s, y - 40 * s, x + math.sin(a) * 60 * s,
                           y - 70 * s, x + math.sin(a) * 80 * s, y - 90 * s)
                c.line_to(x + 10 * s, y)
                c.set_source_rgb(*mix(cc, (1, 1, 0.8), 0.1 * (k % 3)))
                c.fill()
    return p


def flowers(rng, n, y0, y1, cols, inner=0.35):
    items = [(x, rng.uniform(y0, y1), rng.choice(cols)) for x in side_xs(rng, n, inner)]

    def p(c):
        for x, y, col in items:
            s = 0.5 + (y - y0) / max(1, y1 - y0) * 0.8
            for k in range(5):
                a = k * 2 * math.pi / 5
                c.set_source_rgb(*hexc(col))
                c.arc(x + math.cos(a) * 9 * s, y + math.sin(a) * 9 * s, 8 * s, 0, 2 * math.pi)
                c.fill()
            c.set_source_rgb(1, 0.9, 0.4)
            c.arc(x, y, 6 * s, 0, 2 * math.pi)
            c.fill()
    return p


def rocks(rng, n, y0, y1, col, inner=0.3, size=1.0):
    items = [(x, rng.uniform(y0, y1), rng.uniform(40, 110) * size) for x in side_xs(rng, n, inner)]

    def p(c):
        for x, y, r in sorted(items, key=lambda t: t[1]):
            cc = hexc(col)
            # A low, lumpy boulder: shaded body, lit top facet, contact shadow.
            c.save()
            c.translate(x, y)
            c.scale(1.3, 0.8)
            g = cairo.RadialGradient(0, r * 0.4, r * 0.2, 0, r * 0.4, r * 1.6)
            g.add_color_stop_rgba(0, 0, 0, 0, 0.18)
            g.add_color_stop_rgba(1, 0, 0, 0, 0)
            c.set_source(g)
            c.arc(0, r * 0.05, r * 1.5, 0, 2 * math.pi)
            c.fill()
            c.restore()
            body = [(x - r * 1.25, y), (x - r * 1.05, y - r * 0.45), (x - r * 0.55, y - r * 0.7),
                    (x + r * 0.1, y - r * 0.78), (x + r * 0.75, y - r * 0.55),
                    (x + r * 1.2, y - r * 0.15), (x + r * 1.25, y)]
            g = cairo.LinearGradient(x - r, y - r, x + r, y)
            g.add_color_stop_rgb(0, *lighten(cc, 0.2))
            g.add_color_stop_rgb(1, *darken(cc, 0.45))
            c.set_source(g)
            c.move_to(*body[0])
            for q in body[1:]:
                c.line_to(*q)
            c.close_path()
            c.fill()
            c.set_source_rgba(*lighten(cc, 0.45), 0.8)
            c.move_to(x - r * 1.0, y - r * 0.45)
            c.line_to(x - r * 0.55, y - r * 0.7)
            c.line_to(x + r * 0.1, y - r * 0.78)
            c.line_to(x + r * 0.4, y - r * 0.5)
            c.line_to(x - r * 0.5, y - r * 0.42)
            c.close_path()
            c.fill()
    return p


def shine_particles(rng, n, col, y0=0, y1=H, r0=3, r1=9, inner=0.0):
    pts = [(rng.uniform(0, W), rng.uniform(y0, y1), rng.uniform(r0, r1)) for _ in range(n)]

    def p(c):
        for x, y, r in pts:
            glow(c, x, y, r * 3, hexc(col), 0.6)
            c.set_source_rgba(*lighten(hexc(col), 0.6), 0.9)
            c.arc(x, y, r * 0.6, 0, 2 * math.pi)
            c.fill()
    return p


def castle(x, y, s, col, win="#ffd36a", spires=True):
    def p(c):
        cc = hexc(col)
        towers = [(-0.9, 0.55, 0.16), (-0.45, 0.8, 0.2), (0, 1.0, 0.25), (0.45, 0.75, 0.2),
                  (0.9, 0.5, 0.16)]
        c.set_source_rgb(*cc)
        c.rectangle(x - s * 0.9, y - s * 0.35, s * 1.8, s * 0.35 + 5)
        c.fill()
        for tx, th, tw in towers:
            bx = x + tx * s
            c.set_source_rgb(*cc)
            c.rectangle(bx - tw * s / 2, y - th * s, tw * s, th * s)
            c.fill()
            if spires:
                c.move_to(bx - tw * s * 0.65, y - th * s)
                c.line_to(bx, y - th * s - tw * s * 1.5)
                c.line_to(bx + tw * s * 0.65, y - th * s)
                c.close_path()
                c.fill()
            for k in range(2):
                wy = y - th * s + s * 0.12 + k * s * 0.18
                glow(c, bx, wy, s * 0.05, hexc(win), 0.8)
                c.set_source_rgb(*hexc(win))
                c.rectangle(bx - s * 0.015, wy - s * 0.03, s * 0.03, s * 0.06)
                c.fill()
                c.set_source_rgb(*cc)
    return p


# ---------------------------------------------------------------- scenes
# Each takes a Scene and adds its layers.

HORIZON = 0.6 * H


def grassland(s):
    r = s.rng
    s.layer(sky([(0, "#5aa9f0"), (0.45, "#a8dcff"), (0.62, "#fff3d6"), (1, "#fff3d6")]))
    s.layer(sun(W * 0.8, H * 0.18, 70, "#fff2b0"), 4)
    s.layer(clouds(r, 7, H * 0.08, H * 0.35, "#ffffff", 0.85), 10)
    s.layer(ridge(r, H * 0.52, 110, "#8fb8d8", top_col="#b8d4ea"), 6)
    s.layer(haze(H * 0.55, 70, "#e8f4ff", 0.6), 8)
    s.layer(ridge(r, H * 0.6, 60, "#7cc36a", freq=1.1, top_col="#a8e08a"), 3)
    s.layer(round_trees(r, 8, H * 0.6, 260, "#4f9e4a", inner=0.3), 2.5)
    s.layer(ground(H * 0.64, "#8fd26a", "#4f9c3e", path_col="#e6cf93"), 0)
    s.layer(flowers(r, 60, H * 0.7, H * 0.98, ["#ff8fb0", "#ffffff", "#ffe070", "#b8a0ff"]), 0.5)
    s.layer(grass_tufts(r, 24, H * 0.7, H, "#3f8a35"), 1)
    s.layer(frame_props(lambda c, x: round_trees(random.Random(int(x)), 1, H * 1.02, 900,
                                                 "#3a7d3a", inner=0.0)(c) if False else
                        big_tree(c, x, "#3a7a38"), r), 7)


def big_tree(c, x, col, trunk="#4a3426"):
    cc = hexc(col)
    c.set_source_rgb(*hexc(trunk))
    c.move_to(x - 70, H)
    c.curve_to(x - 40, H * 0.6, x - 40, H * 0.4, x - 30, H * 0.2)
    c.line_to(x + 30, H * 0.2)
    c.curve_to(x + 40, H * 0.4, x + 40, H * 0.6, x + 70, H)
    c.fill()
    for dx, dy, rr in ((-150, 0.18, 230), (140, 0.12, 250), (0, 0.02, 280), (-40, 0.3, 200),
                       (200, 0.32, 180)):
        g = cairo.RadialGradient(x + dx - rr * 0.3, H * dy - rr * 0.4, rr * 0.1, x + dx,
                                 H * dy, rr)
        g.add_color_stop_rgb(0, *lighten(cc, 0.3))
        g.add_color_stop_rgb(0.6, *cc)
        g.add_color_stop_rgb(1, *darken(cc, 0.4))
        c.set_source(g)
        c.arc(x + dx, H * dy, rr, 0, 2 * math.pi)
        c.fill()


def forest(s):
    r = s.rng
    s.layer(sky([(0, "#f0a870"), (0.35, "#f7c98f"), (0.6, "#cfe0b0"), (1, "#6d9a5a")]))
    s.layer(sun(W * 0.5, H * 0.42, 90, "#fff0c0", halo=4), 8)
    s.layer(pines(r, 30, H * 0.58, 420, "#7d9e86", inner=0.5, spread=30), 6)
    s.layer(haze(H * 0.55, 90, "#f8e4c0", 0.55), 10)
    s.layer(pines(r, 18, H * 0.64, 560, "#3f6e4c", inner=0.36), 3)
    s.layer(ground(H * 0.64, "#6fa05a", "#2f5530", path_col="#b89a6a"), 0)
    s.layer(lightrays(W * 0.5, -100, "#fff4d0"), 12)
    s.layer(grass_tufts(r, 30, H * 0.7, H, "#2e5a2c"), 1)
    s.layer(rocks(r, 6, H * 0.75, H * 0.95, "#7c7a70"), 1)
    s.layer(frame_props(lambda c, x: pines(random.Random(int(x) + 1), 1, H * 1.05, 1400,
                                           "#1f3f2a", inner=0.0)(c) if False else
                        big_pine(c, x, "#234a30"), r), 8)
    s.layer(shine_particles(r, 40, "#fff6a0", H * 0.3, H * 0.8, 2, 6), 1)


def big_pine(c, x, col):
    cc = hexc(col)
    c.set_source_rgb(*darken(cc, 0.5))
    c.rectangle(x - 40, H * 0.6, 80, H * 0.4)
    c.fill()
    for k in range(6):
        ty = H * 1.0 - k * H * 0.17
        tw = 330 - k * 45
        c.set_source_rgb(*mix(cc, (0, 0, 0), 0.1 * (k % 2)))
        c.move_to(x - tw, ty)
        c.line_to(x, ty - H * 0.3)
        c.line_to(x + tw, ty)
        c.close_path()
        c.fill()


def lightrays(x, y, col):
    def p(c):
        for k in range(7):
            a = math.pi / 2 + (k - 3) * 0.13
            g = cairo.LinearGradient(x, y, x + math.cos(a) * H, y + math.sin(a) * H)
            g.add_color_stop_rgba(0, *hexc(col), 0.35)
            g.add_color_stop_rgba(1, *hexc(col), 0)
            c.set_source(g)
            c.move_to(x, y)
            c.line_to(x + math.cos(a - 0.03) * H * 1.3, y + math.sin(a - 0.03) * H * 1.3)
            c.line_to(x + math.cos(a + 0.03) * H * 1.3, y + math.sin(a + 0.03) * H * 1.3)
            c.close_path()
            c.fill()
    return p


def giant_mushrooms(rng, n, y, h, cols, inner=0.28):
    items = [(x, y + rng.uniform(-20, 30), h * rng.uniform(0.6, 1.2), rng.choice(cols))
             for x in side_xs(rng, n, inner)]

    def p(c):
        for x, yy, hh, col in sorted(items, key=lambda t: t[1]):
            cc = hexc(col)
            c.set_source_rgb(0.93, 0.87, 0.76)
            c.move_to(x - hh * 0.08, yy)
            c.curve_to(x - hh * 0.05, yy - hh * 0.4, x - hh * 0.07, yy - hh * 0.6, x - hh * 0.05,
                       yy - hh * 0.8)
            c.line_to(x + hh * 0.05, yy - hh * 0.8)
            c.curve_to(x + hh * 0.07, yy - hh * 0.6, x + hh * 0.05, yy - hh * 0.4, x + hh * 0.08,
                       yy)
            c.fill()
            glow(c, x, yy - hh * 0.8, hh * 0.6, lighten(cc, 0.3), 0.35)
            g = cairo.LinearGradient(0, yy - hh * 1.05, 0, yy - hh * 0.75)
            g.add_color_stop_rgb(0, *lighten(cc, 0.25))
            g.add_color_stop_rgb(1, *darken(cc, 0.25))
            c.set_source(g)
            c.move_to(x - hh * 0.35, yy - hh * 0.75)
            c.curve_to(x - hh * 0.35, yy - hh * 1.1, x + hh * 0.35, yy - hh * 1.1, x + hh * 0.35,
                       yy - hh * 0.75)
            c.close_path()
            c.fill()
            for k in range(4):
                c.set_source_rgba(1, 1, 0.9, 0.85)
                c.arc(x + (k - 1.5) * hh * 0.15, yy - hh * (0.86 + 0.06 * (k % 2)),
                      hh * 0.03, 0, 2 * math.pi)
                c.fill()
    return p


def mushroom_grove(s):
    r = s.rng
    s.layer(sky([(0, "#3b2e6e"), (0.4, "#7a5ab0"), (0.62, "#d9a0d0"), (1, "#5a3a70")]))
    s.layer(stars(r, 120, H * 0.4), 0.8)
    s.layer(sun(W * 0.25, H * 0.16, 60, "#fff0ff", halo=3), 3)
    s.layer(ridge(r, H * 0.56, 90, "#6e5a9e", top_col="#9a84c8"), 6)
    s.layer(giant_mushrooms(r, 12, H * 0.6, 380, ["#c88ad8", "#8aa8e8", "#e88aa8"], 0.4), 4)
    s.layer(haze(H * 0.6, 80, "#e8c0f0", 0.5), 10)
    s.layer(ground(H * 0.64, "#7aa06a", "#2f4a3a", path_col="#a890b8"), 0)
    s.layer(giant_mushrooms(r, 6, H * 0.92, 700, ["#e84860", "#4f8fe0", "#f0a23a"], 0.22), 1.5)
    s.layer(shine_particles(r, 70, "#c8ffb0", H * 0.2, H * 0.95, 2, 7), 1)
    s.layer(grass_tufts(r, 20, H * 0.72, H, "#2a4a34"), 1)


def cave(s):
    r = s.rng
    s.layer(sky([(0, "#1a1526"), (0.5, "#3a2c48"), (1, "#1c1422")]))
    s.layer(lambda c: glow(c, W / 2, H * 0.45, W * 0.45, hexc("#ff9a50"), 0.35), 0)
    s.layer(ridge(r, H * 0.58, 120, "#4a3a56", top_col="#6e5478", sharp=True), 5)
    s.layer(stalactites(r, 34, "#2e2238", 260), 3)
    s.layer(crystals(r, 14, H * 0.64, 200, ["#6ae0ff", "#c08aff", "#ff8ad8"], 0.3), 2)
    s.layer(ground(H * 0.64, "#5a4a5e", "#241a28", path_col="#7a6050"), 0)
    s.layer(torches(r), 1)
    s.layer(rocks(r, 10, H * 0.72, H * 0.98, "#4a3e50", size=1.4), 1)
    s.layer(stalactites(random.Random(5), 8, "#150f1a", 520, edge=True), 7)
    s.layer(shine_particles(r, 30, "#ffc080", H * 0.2, H * 0.9, 2, 5), 1)


def stalactites(rng, n, col, h, edge=False):
    xs = side_xs(rng, n, 0.18 if edge else 0.5) if edge else [rng.uniform(0, W) for _ in range(n)]
    items = [(x, h * rng.uniform(0.5, 1.2), rng.uniform(40, 110)) for x in xs]

    def p(c):
        cc = hexc(col)
        c.set_source_rgb(*cc)
        c.rectangle(0, 0, W, 40)
        c.fill()
        for x, hh, w in items:
            g = cairo.LinearGradient(x - w, 0, x + w, 0)
            g.add_color_stop_rgb(0, *lighten(cc, 0.2))
            g.add_color_stop_rgb(1, *darken(cc, 0.3))
            c.set_source(g)
            c.move_to(x - w, 0)
            c.curve_to(x - w * 0.5, hh * 0.4, x - w * 0.1, hh * 0.8, x, hh)
            c.curve_to(x + w * 0.1, hh * 0.8, x + w * 0.5, hh * 0.4, x + w, 0)
            c.close_path()
            c.fill()
    return p


def crystals(rng, n, y, h, cols, inner=0.3):
    items = [(x, y + rng.uniform(-20, 40), h * rng.uniform(0.5, 1.3), rng.choice(cols),
              rng.uniform(-0.4, 0.4)) for x in side_xs(rng, n, inner)]

    def p(c):
        for x, yy, hh, col, a in items:
            cc = hexc(col)
            glow(c, x, yy - hh * 0.5, hh * 0.9, cc, 0.4)
            c.save()
            c.translate(x, yy)
            c.rotate(a)
            g = cairo.LinearGradient(-hh * 0.15, 0, hh * 0.15, 0)
            g.add_color_stop_rgb(0, *lighten(cc, 0.6))
            g.add_color_stop_rgb(0.5, *cc)
            g.add_color_stop_rgb(1, *darken(cc, 0.4))
            c.set_source(g)
            c.move_to(-hh * 0.15, 0)
            c.line_to(-hh * 0.15, -hh * 0.75)
            c.line_to(0, -hh)
            c.line_to(hh * 0.15, -hh * 0.75)
            c.line_to(hh * 0.15, 0)
            c.close_path()
            c.fill()
            c.restore()
    return p


def torches(rng):
    def p(c):
        for x in (W * 0.17, W * 0.83):
            y = H * 0.5
            glow(c, x, y, 260, hexc("#ff9a40"), 0.55)
            c.set_source_rgb(0.3, 0.2, 0.15)
            c.rectangle(x - 10, y, 20, 90)
            c.fill()
            for rr, col in ((38, "#ff7a20"), (24, "#ffd060"), (10, "#fff8d0")):
                c.set_source_rgb(*hexc(col))
                c.move_to(x - rr, y)
                c.curve_to(x - rr, y - rr * 1.5, x, y - rr * 2.2, x, y - rr * 2.8)
                c.curve_to(x, y - rr * 2.2, x + rr, y - rr * 1.5, x + rr, y)
                c.close_path()
                c.fill()
    return p


def snowfield(s):
    r = s.rng
    s.layer(sky([(0, "#6f9fd8"), (0.5, "#c8dcf2"), (0.62, "#eef4fb"), (1, "#eef4fb")]))
    s.layer(sun(W * 0.2, H * 0.2, 60, "#ffffff", halo=3, a=0.7), 5)
    s.layer(ridge(r, H * 0.5, 200, "#a8bedc", top_col="#ffffff", sharp=True, freq=1.3), 5)
    s.layer(haze(H * 0.55, 80, "#f4f8ff", 0.7), 10)
    s.layer(pines(r, 20, H * 0.62, 380, "#5a7e8a", inner=0.32), 3)
    s.layer(snowcaps(r), 3)
    s.layer(ground(H * 0.64, "#f4f8ff", "#b8cce6", path_col="#d6e2f2"), 0)
    s.layer(rocks(r, 8, H * 0.72, H * 0.98, "#d8e4f4", size=1.3), 1)
    s.layer(frame_props(lambda c, x: big_pine(c, x, "#2f4e5a"), r), 8)
    s.layer(snowflakes(r, 160), 1.2)


def snowcaps(rng):
    return lambda c: None


def snowflakes(rng, n):
    pts = [(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(3, 10)) for _ in range(n)]

    def p(c):
        for x, y, rr in pts:
            c.set_source_rgba(1, 1, 1, 0.85)
            c.arc(x, y, rr, 0, 2 * math.pi)
            c.fill()
    return p


def columns(rng, xs, y, h, col, broken=True):
    items = [(x, h * (rng.uniform(0.45, 1.0) if broken else 1.0)) for x in xs]

    def p(c):
        cc = hexc(col)
        for x, hh in items:
            w = h * 0.1
            g = cairo.LinearGradient(x - w, 0, x + w, 0)
            g.add_color_stop_rgb(0, *lighten(cc, 0.25))
            g.add_color_stop_rgb(0.6, *cc)
            g.add_color_stop_rgb(1, *darken(cc, 0.4))
            c.set_source(g)
            c.rectangle(x - w, y - hh, 2 * w, hh)
            c.fill()
            c.rectangle(x - w * 1.3, y - h * 0.06, w * 2.6, h * 0.06)
            c.fill()
            if hh > h * 0.95:
                c.rectangle(x - w * 1.3, y - hh - h * 0.05, w * 2.6, h * 0.05)
                c.fill()
            else:
                c.move_to(x - w, y - hh)
                c.line_to(x - w * 0.3, y - hh - h * 0.06)
                c.line_to(x + w * 0.2, y - hh + h * 0.02)
                c.line_to(x + w, y - hh - h * 0.04)
                c.line_to(x + w, y - hh)
                c.close_path()
                c.fill()
            c.set_source_rgba(*darken(cc, 0.5), 0.35)
            for k in range(3):
                c.rectangle(x - w * 0.6 + k * w * 0.5, y - hh, w * 0.12, hh)
                c.fill()
    return p


def ruins(s):
    r = s.rng
    s.layer(sky([(0, "#e89a6a"), (0.4, "#f2c49a"), (0.62, "#f7e2c2"), (1, "#c8b090")]))
    s.layer(sun(W * 0.62, H * 0.36, 100, "#fff0c8", halo=4), 8)
    s.layer(clouds(r, 6, H * 0.1, H * 0.3, "#f8d8c0", 0.7), 10)
    s.layer(ridge(r, H * 0.55, 80, "#b89a8a", top_col="#d8bca8"), 6)
    s.layer(columns(r, [W * 0.08, W * 0.2, W * 0.8, W * 0.93], H * 0.6, 420, "#b8a898"), 3)
    s.layer(haze(H * 0.58, 70, "#f8e4cc", 0.55), 8)
    s.layer(ground(H * 0.62, "#b8a47a", "#6a5a44", path_col="#d8c8a8"), 0)
    s.layer(rocks(r, 10, H * 0.7, H * 0.98, "#a89a88", size=1.3), 1)
    s.layer(columns(r, [W * 0.04, W * 0.96], H * 1.05, 1250, "#8a7a6c", broken=False), 7)
    s.layer(grass_tufts(r, 16, H * 0.72, H, "#6a8a40"), 1)


def desert(s):
    r = s.rng
    s.layer(sky([(0, "#4a8ad8"), (0.45, "#a8d0f0"), (0.6, "#ffe8b8"), (1, "#ffe8b8")]))
    s.layer(sun(W * 0.78, H * 0.16, 80, "#fffbe0", halo=4), 4)
    s.layer(pyramids(), 5)
    s.layer(ridge(r, H * 0.6, 60, "#e8b870", freq=0.8, top_col="#f8d8a0", rough=3), 4)
    s.layer(haze(H * 0.6, 60, "#fff0d0", 0.6), 8)
    s.layer(ground(H * 0.64, "#f0c880", "#c08848", path_col="#f8dca8"), 0)
    s.layer(cacti(r, 6), 1)
    s.layer(rocks(r, 6, H * 0.74, H * 0.98, "#c89a68", size=1.2), 1)
    s.layer(dunes_front(r), 6)


def pyramids():
    def p(c):
        for x, y, h, col in ((W * 0.15, H * 0.6, 300, "#d8a868"), (W * 0.26, H * 0.6, 200,
                                                                   "#c89858"),
                             (W * 0.86, H * 0.6, 260, "#d0a060")):
            cc = hexc(col)
            c.set_source_rgb(*lighten(cc, 0.2))
            c.move_to(x - h, y)
            c.line_to(x, y - h)
            c.line_to(x + h * 0.2, y)
            c.fill()
            c.set_source_rgb(*darken(cc, 0.2))
            c.move_to(x + h * 0.2, y)
            c.line_to(x, y - h)
            c.line_to(x + h, y)
            c.fill()
    return p


def cacti(rng, n):
    items = [(x, rng.uniform(H * 0.68, H * 0.9), rng.uniform(120, 260)) for x in side_xs(rng, n,
                                                                                        0.25)]

    def p(c):
        for x, y, h in items:
            col = hexc("#5a9a4a")
            for (ax, ay, aw, ah) in ((0, 0, 0.18, 1.0), (-0.25, -0.35, 0.12, 0.35),
                                     (0.25, -0.5, 0.12, 0.3)):
                g = cairo.LinearGradient(x + ax * h - aw * h, 0, x + ax * h + aw * h, 0)
                g.add_color_stop_rgb(0, *lighten(col, 0.3))
                g.add_color_stop_rgb(1, *darken(col, 0.35))
                c.set_source(g)
                bx, by, bw, bh = x + ax * h - aw * h / 2, y + ay * h - ah * h, aw * h, ah * h
                c.new_sub_path()
                c.arc(bx + bw / 2, by + bw / 2, bw / 2, math.pi, 2 * math.pi)
                c.line_to(bx + bw, by + bh)
                c.line_to(bx, by + bh)
                c.close_path()
                c.fill()
            c.set_source_rgb(*darken(col, 0.2))
            c.rectangle(x - 0.25 * h, y - 0.35 * h - 0.05 * h, 0.25 * h, 0.08 * h)
            c.rectangle(x, y - 0.5 * h - 0.05 * h, 0.25 * h, 0.08 * h)
            c.fill()
    return p


def dunes_front(rng):
    def p(c):
        for side in (-1, 1):
            x0 = 0 if side < 0 else W
            g = cairo.LinearGradient(0, H * 0.8, 0, H)
            g.add_color_stop_rgb(0, *hexc("#e0a860"))
            g.add_color_stop_rgb(1, *hexc("#a86a38"))
            c.set_source(g)
            c.move_to(x0, H * 0.78)
            c.curve_to(x0 - side * W * 0.08, H * 0.76, x0 - side * W * 0.2, H * 0.9,
                       x0 - side * W * 0.28, H)
            c.line_to(x0, H)
            c.close_path()
            c.fill()
    return p


def seaside(s):
    r = s.rng
    s.layer(sky([(0, "#3a9ae8"), (0.4, "#9ad6ff"), (0.55, "#e8f8ff"), (1, "#e8f8ff")]))
    s.layer(clouds(r, 7, H * 0.06, H * 0.3, "#ffffff", 0.9), 10)
    s.layer(sea(), 1)
    s.layer(lambda c: glow(c, W * 0.5, H * 0.5, 500, (1, 1, 1), 0.25), 10)
    s.layer(ground(H * 0.66, "#f8e6b8", "#d8b880", path_col=None), 0)
    s.layer(foam(), 2)
    s.layer(palms(r), 3)
    s.layer(shells(r, 14), 0.5)
    s.layer(rocks(r, 6, H * 0.78, H * 0.98, "#b8a890", size=1.4), 1)


def sea():
    def p(c):
        g = cairo.LinearGradient(0, H * 0.5, 0, H * 0.72)
        g.add_color_stop_rgb(0, *hexc("#3ab0d8"))
        g.add_color_stop_rgb(1, *hexc("#2a8ab8"))
        c.set_source(g)
        c.rectangle(0, H * 0.5, W, H * 0.3)
        c.fill()
        for k in range(18):
            y = H * 0.52 + k * 11
            c.set_source_rgba(1, 1, 1, 0.18)
            for i in range(12):
                x = (i * 211 + k * 97) % W
                c.rectangle(x, y, 60 + (k % 3) * 30, 3)
                c.fill()
        c.set_source_rgb(*hexc("#5a8aa0"))
        c.move_to(W * 0.82, H * 0.5)
        c.curve_to(W * 0.86, H * 0.44, W * 0.92, H * 0.42, W * 0.98, H * 0.5)
        c.fill()
    return p


def foam():
    def p(c):
        c.set_source_rgba(1, 1, 1, 0.85)
        c.move_to(0, H * 0.66)
        for i in range(0, W + 60, 60):
            c.curve_to(i + 15, H * 0.675, i + 45, H * 0.675, i + 60, H * 0.66)
        c.line_to(W, H * 0.645)
        c.line_to(0, H * 0.645)
        c.close_path()
        c.fill()
    return p


def palms(rng):
    def p(c):
        for x, lean in ((W * 0.07, 1), (W * 0.94, -1), (W * 0.17, 1)):
            base_y = H * 0.98
            top = (x + lean * 160, H * 0.25)
            c.set_source_rgb(*hexc("#8a6240"))
            c.move_to(x - 30, base_y)
            c.curve_to(x, H * 0.6, top[0] - lean * 60, H * 0.4, top[0] - 12, top[1])
            c.line_to(top[0] + 12, top[1])
            c.curve_to(top[0] - lean * 40, H * 0.4, x + 20, H * 0.6, x + 30, base_y)
            c.fill()
            for k in range(7):
                a = -math.pi / 2 + (k - 3) * 0.55
                ex, ey = top[0] + math.cos(a) * 300, top[1] + math.sin(a) * 150 + 120
                g = cairo.LinearGradient(top[0], top[1], ex, ey)
                g.add_color_stop_rgb(0, *hexc("#3a8a3a"))
                g.add_color_stop_rgb(1, *hexc("#6ac04a"))
                c.set_source(g)
                c.move_to(*top)
                c.curve_to(top[0] + math.cos(a) * 150, top[1] - 80, ex, ey - 60, ex, ey)
                c.curve_to(ex - math.cos(a) * 60, ey - 40, top[0] + math.cos(a) * 120,
                           top[1] - 20, top[0], top[1])
                c.fill()
    return p


def shells(rng, n):
    items = [(x, rng.uniform(H * 0.72, H * 0.98), rng.choice(["#ff9ab0", "#fff0d8", "#ffc080"]))
             for x in side_xs(rng, n, 0.3)]

    def p(c):
        for x, y, col in items:
            c.set_source_rgb(*hexc(col))
            c.move_to(x - 18, y)
            c.curve_to(x - 20, y - 30, x + 20, y - 30, x + 18, y)
            c.close_path()
            c.fill()
    return p


def haunted_castle(s):
    r = s.rng
    s.layer(sky([(0, "#1a1438"), (0.45, "#3a2a60"), (0.62, "#6a4a80"), (1, "#2a1e3a")]))
    s.layer(stars(r, 160, H * 0.5), 0.8)
    s.layer(sun(W * 0.78, H * 0.18, 90, "#fff4c8", halo=3), 3)
    s.layer(castle(W * 0.5, H * 0.56, 420, "#2a2040", "#ffd36a"), 2.5)
    s.layer(clouds(r, 5, H * 0.5, H * 0.6, "#6a5a88", 0.35, 1.5), 16)
    s.layer(ridge(r, H * 0.62, 60, "#2a2238", top_col="#3a3050"), 2)
    s.layer(dead_trees(r, 6), 2)
    s.layer(ground(H * 0.65, "#3e3450", "#15101e", path_col="#5a4a60"), 0)
    s.layer(graves(r, 8), 1)
    s.layer(haze(H * 0.82, 110, "#8a80b0", 0.35), 12)
    s.layer(shine_particles(r, 26, "#a0ffd0", H * 0.4, H * 0.95, 3, 7), 1.5)


def dead_trees(rng, n):
    xs = side_xs(rng, n, 0.22)

    def branch(c, x, y, ang, ln, w, depth):
        x2, y2 = x + math.cos(ang) * ln, y + math.sin(ang) * ln
        c.set_line_width(w)
        c.move_to(x, y)
        c.line_to(x2, y2)
        c.stroke()
        if depth > 0:
            for d in (-0.45, 0.4):
                branch(c, x2, y2, ang + d + rng.uniform(-0.15, 0.15), ln * 0.7, w * 0.65,
                       depth - 1)

    def p(c):
        c.set_source_rgb(*hexc("#1a1424"))
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        for x in xs:
            branch(c, x, H * 0.72, -math.pi / 2 + rng.uniform(-0.15, 0.15), 180, 34, 4)
    return p


def graves(rng, n):
    items = [(x, rng.uniform(H * 0.7, H * 0.95)) for x in side_xs(rng, n, 0.28)]

    def p(c):
        for x, y in sorted(items, key=lambda t: t[1]):
            s = 0.7 + (y - H * 0.7) / (H * 0.25) * 0.6
            g = cairo.LinearGradient(x - 50 * s, 0, x + 50 * s, 0)
            g.add_color_stop_rgb(0, *hexc("#8a86a0"))
            g.add_color_stop_rgb(1, *hexc("#4a4660"))
            c.set_source(g)
            c.move_to(x - 45 * s, y)
            c.line_to(x - 45 * s, y - 90 * s)
            c.arc(x, y - 90 * s, 45 * s, math.pi, 2 * math.pi)
            c.line_to(x + 45 * s, y)
            c.close_path()
            c.fill()
            c.set_source_rgba(0.2, 0.18, 0.3, 0.8)
            c.rectangle(x - 5 * s, y - 110 * s, 10 * s, 50 * s)
            c.rectangle(x - 20 * s, y - 95 * s, 40 * s, 10 * s)
            c.fill()
    return p


def volcano(s):
    r = s.rng
    s.layer(sky([(0, "#2a0f1a"), (0.4, "#7a2a2a"), (0.6, "#e86a3a"), (1, "#3a1410")]))
    s.layer(volcano_cone(), 4)
    s.layer(clouds(r, 8, H * 0.02, H * 0.22, "#5a2e30", 0.6, 1.6), 18)
    s.layer(ridge(r, H * 0.62, 70, "#3a1e1e", top_col="#6a2e24", sharp=True), 2)
    s.layer(ground(H * 0.65, "#4a2a24", "#1a0c0a", path_col="#6a3a2a"), 0)
    s.layer(lava_cracks(r), 1.5)
    s.layer(rocks(r, 10, H * 0.72, H * 0.98, "#3a2420", size=1.5), 1)
    s.layer(shine_particles(r, 80, "#ffa040", 0, H, 2, 6), 1)


def volcano_cone():
    def p(c):
        c.set_source_rgb(*hexc("#4a2224"))
        c.move_to(W * 0.55, H * 0.62)
        c.line_to(W * 0.72, H * 0.2)
        c.line_to(W * 0.8, H * 0.2)
        c.line_to(W * 1.05, H * 0.62)
        c.fill()
        glow(c, W * 0.76, H * 0.2, 260, hexc("#ff7030"), 0.8)
        c.set_source_rgb(*hexc("#ff8a30"))
        c.move_to(W * 0.74, H * 0.21)
        c.curve_to(W * 0.75, H * 0.35, W * 0.73, H * 0.45, W * 0.71, H * 0.6)
        c.line_to(W * 0.72, H * 0.6)
        c.curve_to(W * 0.75, H * 0.45, W * 0.77, H * 0.35, W * 0.77, H * 0.21)
        c.fill()
        c.set_source_rgb(*hexc("#3a1a1e"))
        c.move_to(-W * 0.05, H * 0.62)
        c.line_to(W * 0.15, H * 0.32)
        c.line_to(W * 0.35, H * 0.62)
        c.fill()
    return p


def lava_cracks(rng):
    segs = []
    for side in (-1, 1):
        for _ in range(5):
            x = W / 2 + side * rng.uniform(W * 0.2, W * 0.48)
            y = rng.uniform(H * 0.7, H * 0.98)
            pts = [(x, y)]
            for _ in range(5):
                x += rng.uniform(-60, 60)
                y += rng.uniform(-20, 30)
                pts.append((x, y))
            segs.append(pts)

    def p(c):
        for pts in segs:
            for w, col, a in ((26, "#ff5a20", 0.5), (10, "#ffb040", 1.0), (4, "#fff0a0", 1.0)):
                c.set_source_rgba(*hexc(col), a)
                c.set_line_width(w)
                c.move_to(*pts[0])
                for q in pts[1:]:
                    c.line_to(*q)
                c.stroke()
    return p


def sky_castle(s):
    r = s.rng
    s.layer(sky([(0, "#5a8af0"), (0.5, "#a8c8ff"), (1, "#f0e8ff")]))
    s.layer(sun(W * 0.5, H * 0.12, 80, "#ffffff", halo=5, a=0.6), 6)
    s.layer(clouds(r, 10, H * 0.55, H * 0.8, "#f0f0ff", 0.9, 1.4), 8)
    s.layer(floating_isle(W * 0.12, H * 0.32, 260, r), 3)
    s.layer(floating_isle(W * 0.86, H * 0.22, 200, r), 4)
    s.layer(castle(W * 0.86, H * 0.2, 220, "#e8e4f8", "#ffd36a"), 4)
    s.layer(clouds(r, 10, H * 0.72, H * 0.95, "#ffffff", 0.95, 1.6), 4)
    s.layer(marble_floor(), 0)
    s.layer(columns(r, [W * 0.05, W * 0.95], H * 1.02, 1250, "#f0ecff", broken=False), 6)


def floating_isle(x, y, s, rng):
    def p(c):
        c.set_source_rgb(*hexc("#8a6a5a"))
        c.move_to(x - s, y)
        c.curve_to(x - s * 0.6, y + s * 0.8, x + s * 0.2, y + s * 1.1, x + s, y)
        c.fill()
        c.set_source_rgb(*hexc("#7ac86a"))
        c.rectangle(x - s, y - 18, 2 * s, 24)
        c.fill()
        round_trees(random.Random(int(x)), 3, y, s * 0.55, "#5aa85a", jitter=0,
                    xs=[x - s * 0.5, x + s * 0.1, x + s * 0.6])(c)
    return p


def marble_floor():
    def p(c):
        y0 = H * 0.66
        g = cairo.LinearGradient(0, y0, 0, H)
        g.add_color_stop_rgb(0, *hexc("#e8e4f4"))
        g.add_color_stop_rgb(1, *hexc("#a8a0c8"))
        c.set_source(g)
        c.rectangle(0, y0, W, H - y0)
        c.fill()
        c.set_source_rgba(0.5, 0.45, 0.7, 0.35)
        c.set_line_width(3)
        for k in range(-12, 13):
            c.move_to(W / 2 + k * 40, y0)
            c.line_to(W / 2 + k * 260, H)
            c.stroke()
        for k in range(1, 7):
            y = y0 + (H - y0) * (k / 7) ** 1.6
            c.move_to(0, y)
            c.line_to(W, y)
            c.stroke()
        g2 = cairo.LinearGradient(0, y0 - 10, 0, y0 + 60)
        g2.add_color_stop_rgba(0, 1, 0.85, 0.5, 0.9)
        g2.add_color_stop_rgba(1, 1, 0.85, 0.5, 0)
        c.set_source(g2)
        c.rectangle(0, y0 - 6, W, 66)
        c.fill()
    return p


def demon_realm(s):
    r = s.rng
    s.layer(sky([(0, "#12061e"), (0.4, "#40104a"), (0.6, "#a0306a"), (1, "#1e0a1e")]))
    s.layer(sun(W * 0.5, H * 0.3, 130, "#ff4a6a", halo=3.5, a=0.75), 4)
    s.layer(spires(r, 12, H * 0.6, 500, "#2a0e30"), 4)
    s.layer(haze(H * 0.58, 80, "#a03a7a", 0.5), 10)
    s.layer(ridge(r, H * 0.64, 60, "#24102a", top_col="#4a1a48", sharp=True), 2)
    s.layer(ground(H * 0.66, "#3a1a3a", "#10060e", path_col="#5a2040"), 0)
    s.layer(lava_cracks(r), 2)
    s.layer(crystals(r, 8, H * 0.8, 260, ["#d04aff", "#ff4a8a"], 0.22), 1.5)
    s.layer(spires(random.Random(9), 4, H * 1.05, 1100, "#0e0410", edge=True), 7)
    s.layer(shine_particles(r, 60, "#ff70c0", 0, H, 2, 6), 1)


def spires(rng, n, y, h, col, edge=False):
    xs = side_xs(rng, n, 0.12 if edge else 0.33)
    items = [(x, h * rng.uniform(0.5, 1.1), rng.uniform(30, 70) * (2.5 if edge else 1))
             for x in xs]

    def p(c):
        cc = hexc(col)
        for x, hh, w in items:
            c.set_source_rgb(*cc)
            c.move_to(x - w, y)
            c.curve_to(x - w * 0.6, y - hh * 0.5, x - w * 0.2, y - hh * 0.8, x, y - hh)
            c.curve_to(x + w * 0.2, y - hh * 0.8, x + w * 0.6, y - hh * 0.5, x + w, y)
            c.close_path()
            c.fill()
            if not edge:
                glow(c, x, y - hh * 0.6, w * 0.5, hexc("#ff4a8a"), 0.7)
    return p


def starry_void(s):
    r = s.rng
    s.layer(sky([(0, "#05040f"), (0.5, "#14103a"), (1, "#080614")]))
    s.layer(nebula(r), 40)
    s.layer(stars(r, 500, H), 0.6)
    s.layer(planet(W * 0.15, H * 0.22, 120, "#7a6aff"), 1)
    s.layer(planet(W * 0.88, H * 0.3, 70, "#ff8ac8"), 1)
    s.layer(star_platform(), 1)
    s.layer(shine_particles(r, 50, "#a8c8ff", 0, H, 2, 5), 1)


def nebula(rng):
    blobs = [(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(200, 500),
              rng.choice(["#5a2ab0", "#2a6ad0", "#c03aa0", "#3ac0d0"])) for _ in range(16)]

    def p(c):
        for x, y, rr, col in blobs:
            glow(c, x, y, rr, hexc(col), 0.35)
    return p


def planet(x, y, rr, col):
    def p(c):
        cc = hexc(col)
        glow(c, x, y, rr * 2, cc, 0.4)
        g = cairo.RadialGradient(x - rr * 0.4, y - rr * 0.4, rr * 0.1, x, y, rr)
        g.add_color_stop_rgb(0, *lighten(cc, 0.5))
        g.add_color_stop_rgb(1, *darken(cc, 0.5))
        c.set_source(g)
        c.arc(x, y, rr, 0, 2 * math.pi)
        c.fill()
        c.save()
        c.translate(x, y)
        c.rotate(-0.3)
        c.scale(rr * 1.8, rr * 0.35)
        c.arc(0, 0, 1, 0, math.pi)
        c.restore()
        c.set_source_rgba(*lighten(cc, 0.6), 0.8)
        c.set_line_width(8)
        c.stroke()
    return p


def star_platform():
    def p(c):
        c.save()
        c.translate(W / 2, H * 0.74)
        c.scale(W * 0.42, H * 0.13)
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
        g.add_color_stop_rgba(0, 0.6, 0.7, 1, 0.55)
        g.add_color_stop_rgba(0.7, 0.3, 0.3, 0.9, 0.35)
        g.add_color_stop_rgba(1, 0.2, 0.1, 0.6, 0)
        c.set_source(g)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.fill()
        c.restore()
        c.save()
        c.translate(W / 2, H * 0.74)
        c.scale(W * 0.3, H * 0.08)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source_rgba(0.8, 0.85, 1, 0.6)
        c.set_line_width(4)
        c.stroke()
    return p


def demon_throne(s):
    r = s.rng
    s.layer(sky([(0, "#0a0414"), (0.5, "#2a0a2e"), (1, "#12040e")]))
    s.layer(lambda c: glow(c, W / 2, H * 0.42, W * 0.4, hexc("#a02060"), 0.55), 0)
    s.layer(throne(), 3)
    s.layer(columns(r, [W * 0.12, W * 0.26, W * 0.74, W * 0.88], H * 0.68, 700, "#3a2040",
                    broken=False), 2)
    s.layer(banners(), 2)
    s.layer(carpet(), 0)
    s.layer(torches(r), 1)
    s.layer(columns(r, [W * 0.02, W * 0.98], H * 1.02, 1250, "#24102a", broken=False), 7)
    s.layer(shine_particles(r, 50, "#ff60a0", 0, H, 2, 6), 1)


def throne():
    def p(c):
        c.set_source_rgb(*hexc("#2a1030"))
        c.move_to(W * 0.4, H * 0.66)
        c.line_to(W * 0.4, H * 0.2)
        c.line_to(W * 0.45, H * 0.08)
        c.line_to(W * 0.5, H * 0.16)
        c.line_to(W * 0.55, H * 0.08)
        c.line_to(W * 0.6, H * 0.2)
        c.line_to(W * 0.6, H * 0.66)
        c.fill()
        glow(c, W * 0.5, H * 0.2, 80, hexc("#ff3a6a"), 0.9)
    return p


def banners():
    def p(c):
        for x in (W * 0.19, W * 0.81):
            c.set_source_rgb(*hexc("#7a1030"))
            c.move_to(x - 60, H * 0.12)
            c.line_to(x + 60, H * 0.12)
            c.line_to(x + 60, H * 0.5)
            c.line_to(x, H * 0.45)
            c.line_to(x - 60, H * 0.5)
            c.close_path()
            c.fill()
            c.set_source_rgb(*hexc("#e8b040"))
            c.arc(x, H * 0.26, 26, 0, 2 * math.pi)
            c.fill()
    return p


def carpet():
    def p(c):
        y0 = H * 0.66
        c.set_source_rgb(*hexc("#1e0c1e"))
        c.rectangle(0, y0, W, H - y0)
        c.fill()
        g = cairo.LinearGradient(0, y0, 0, H)
        g.add_color_stop_rgb(0, *hexc("#7a1a3a"))
        g.add_color_stop_rgb(1, *hexc("#4a0a20"))
        c.set_source(g)
        c.move_to(W * 0.45, y0)
        c.line_to(W * 0.55, y0)
        c.line_to(W * 0.75, H)
        c.line_to(W * 0.25, H)
        c.close_path()
        c.fill()
    return p


SCENES = dict(grassland=grassland, forest=forest, mushroom_grove=mushroom_grove, cave=cave,
              snowfield=snowfield, ruins=ruins, desert=desert, seaside=seaside,
              haunted_castle=haunted_castle, volcano=volcano, sky_castle=sky_castle,
              demon_realm=demon_realm, starry_void=starry_void, demon_throne=demon_throne)


def render(name):
    s = Scene(sum(map(ord, name)) * 131)
    SCENES[name](s)
    return s.result()
