"""Slash and impact animations, 512 x 512 px per frame.

Each slash is a tapered crescent that sweeps along a circle from its tail to its
head, flashes at full length, then drains away from the tail while it fades.
"""
import math
import random

import numpy as np

from gfx import add, blur, draw_mask, from_np, hexc, save, tint_mask
import shapes

N = 512
FRAMES = 6

# (tail, head, brightness, width scale) of the visible part of the arc per frame.
SWEEP = [
    (0.00, 0.28, 0.85, 0.55),
    (0.00, 0.66, 1.00, 0.85),
    (0.04, 1.00, 1.00, 1.00),
    (0.32, 1.00, 0.85, 1.05),
    (0.64, 1.00, 0.55, 0.95),
    (0.88, 1.00, 0.25, 0.80),
]


class Arc:
    """A circular stroke from angle a0 to a1 (radians) around (cx, cy)."""

    def __init__(self, cx, cy, r, a0, a1, width):
        self.cx, self.cy, self.r, self.a0, self.a1, self.width = cx, cy, r, a0, a1, width

    def point(self, u, dr=0.0):
        a = self.a0 + (self.a1 - self.a0) * u
        return (self.cx + (self.r + dr) * math.cos(a), self.cy + (self.r + dr) * math.sin(a))

    def mask(self, tail, head, wscale, thin=1.0, offset=0.0):
        if head - tail < 1e-3:
            return np.zeros((N, N))
        steps = 120
        outer, inner = [], []
        for i in range(steps + 1):
            v = i / steps
            u = tail + (head - tail) * v
            # Thickest just behind the head, needle-thin at both ends.
            prof = (v ** 0.8) * ((1 - v) ** 0.35) / 0.62
            w = self.width * wscale * thin * prof
            outer.append(self.point(u, offset + w * 0.65))
            inner.append(self.point(u, offset - w * 0.35))

        def fn(c):
            c.move_to(*outer[0])
            for p in outer[1:]:
                c.line_to(*p)
            for p in reversed(inner):
                c.line_to(*p)
            c.close_path()
            c.fill()
        return draw_mask(N, N, fn)


def _stack(layers):
    out = np.zeros((N, N, 4))
    for layer in layers:
        out = add(out, layer)
    return out


def _slash_layers(arc, f, glow_col, mid_col, core_col, mid_rgb=None, core_thin=0.42):
    tail, head, bright, ws = SWEEP[f]
    body = arc.mask(tail, head, ws)
    core = arc.mask(tail, head, ws, thin=core_thin, offset=arc.width * 0.06)
    halo = blur(body[:, :, None], 16)[:, :, 0] * 1.6
    soft = blur(body[:, :, None], 3)[:, :, 0]
    if mid_rgb is not None:
        mid = np.concatenate([mid_rgb * soft[:, :, None], soft[:, :, None]], axis=2) * bright
    else:
        mid = tint_mask(soft, mid_col, bright)
    return [tint_mask(halo, glow_col, 0.8 * bright), mid,
            tint_mask(blur(core[:, :, None], 1.2)[:, :, 0], core_col, bright)]


def _streaks(arc, f, col, rng, count=5):
    """Thin speed lines riding beside the blade."""
    tail, head, bright, ws = SWEEP[f]
    layers = []
    for _ in range(count):
        off = rng.uniform(-60, 70)
        length = rng.uniform(0.25, 0.5)
        h = min(1.0, head - rng.uniform(0.0, 0.15))
        t = max(tail, h - length)
        m = Arc(arc.cx, arc.cy, arc.r + off, arc.a0, arc.a1, 7).mask(t, h, 1.0)
        layers.append(tint_mask(m, col, 0.55 * bright))
    return layers


def _sparkles(points, col, alpha, sizes):
    def fn(c):
        for (x, y), s in zip(points, sizes):
            shapes.sparkle(c, x, y, s)
    m = draw_mask(N, N, fn)
    g = blur(m[:, :, None], 4)[:, :, 0]
    return [tint_mask(g, col, alpha), tint_mask(m, (1, 1, 1), alpha)]


def _arc_sparkles(arc, f, col, rng, count):
    tail, head, bright, _ = SWEEP[f]
    if f < 2:
        return []
    pts, sizes = [], []
    for _ in range(count):
        u = rng.uniform(tail, head)
        pts.append(arc.point(u, rng.uniform(-40, 50) + f * 6))
        sizes.append(rng.uniform(8, 18) * (1.2 - f * 0.12))
    return _sparkles(pts, col, min(1.0, bright + 0.2), sizes)


def slash_normal(f):
    rng = random.Random(100 + f)
    arc = Arc(466, 466, 380, math.radians(-84), math.radians(-186), 66)
    layers = _slash_layers(arc, f, hexc("#2f7dff"), hexc("#9fe0ff"), (1, 1, 1))
    layers += _streaks(arc, f, hexc("#d8f3ff"), rng)
    layers += _arc_sparkles(arc, f, hexc("#7cc8ff"), rng, 6)
    return from_np(_stack(layers))


def slash_power(f):
    """Two fiery cuts forming an X; the second starts one frame later."""
    rng = random.Random(200 + f)
    a = Arc(466, 466, 380, math.radians(-84), math.radians(-186), 86)
    b = Arc(46, 466, 380, math.radians(-96), math.radians(6), 74)
    glow, mid, core = hexc("#ff3d00"), hexc("#ffa11f"), hexc("#fff6c8")
    layers = _slash_layers(a, f, glow, mid, core)
    if f >= 1:
        layers += _slash_layers(b, f - 1, glow, mid, core)
    layers += _streaks(a, f, hexc("#ffd27a"), rng, 4)
    layers += _embers(a, f, rng)
    return from_np(_stack(layers))


def _embers(arc, f, rng):
    if f < 1:
        return []
    tail, head, bright, _ = SWEEP[f]

    def fn(c):
        for _ in range(18):
            u = rng.uniform(max(0.0, tail - 0.1), head)
            x, y = arc.point(u, rng.uniform(-50, 70))
            y -= f * rng.uniform(6, 14)    # embers float up as the cut fades
            r = rng.uniform(3, 8) * (1.1 - f * 0.1)
            c.arc(x, y, r, 0, 2 * math.pi)
            c.fill()
    m = draw_mask(N, N, fn)
    return [tint_mask(blur(m[:, :, None], 5)[:, :, 0] * 1.5, hexc("#ff5a00"), bright),
            tint_mask(m, hexc("#ffe08a"), bright)]


def slash_sp(f):
    """Three rainbow claws with a magic purple glow and twinkling stars."""
    rng = random.Random(300 + f)
    yy, xx = np.mgrid[0:N, 0:N].astype(np.float64)
    layers = []
    for k, off in enumerate((-54, 0, 54)):
        arc = Arc(460, 460, 380 + off, math.radians(-86), math.radians(-184),
                  56 if k == 1 else 42)
        ang = np.arctan2(yy - arc.cy, xx - arc.cx)
        u = np.clip((ang - arc.a0) / (arc.a1 - arc.a0), 0, 1)
        # Hue walks through the rainbow along the blade.
        hue = (0.83 - u * 0.9) % 1.0
        rgb = _hsv_to_rgb(hue, 0.8, 1.0)
        ff = min(FRAMES - 1, max(0, f - (1 if k == 0 else 0)))
        if k == 0 and f == 0:
            continue
        layers += _slash_layers(arc, ff, hexc("#a23bff"), None, (1, 1, 1), mid_rgb=rgb,
                                core_thin=0.25)
        if k == 1:
            layers += _arc_sparkles(arc, f, hexc("#ff7bf0"), rng, 9)
    if f >= 2:
        layers += _magic_ring(f)
    return from_np(_stack(layers))


def _magic_ring(f):
    r = 120 + (f - 2) * 45
    alpha = [0, 0, 0.8, 0.6, 0.35, 0.15][f]

    def fn(c):
        c.set_line_width(5)
        c.arc(256, 256, r, 0, 2 * math.pi)
        c.stroke()
        for i in range(8):
            a = i * math.pi / 4 + f * 0.2
            shapes.sparkle(c, 256 + r * math.cos(a), 256 + r * math.sin(a), 14)
    m = draw_mask(N, N, fn)
    return [tint_mask(blur(m[:, :, None], 8)[:, :, 0] * 1.5, hexc("#c04dff"), alpha),
            tint_mask(m, hexc("#ffe6ff"), alpha)]


def _hsv_to_rgb(h, s, v):
    i = np.floor(h * 6).astype(int) % 6
    f = h * 6 - np.floor(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    p = np.full_like(h, p)
    vv = np.full_like(h, v)
    r = np.choose(i, [vv, q, p, p, t, vv])
    g = np.choose(i, [t, vv, vv, q, p, p])
    b = np.choose(i, [p, p, t, vv, vv, q])
    return np.stack([r, g, b], axis=2)


def hit(f):
    """Impact burst: flash, spikes, expanding ring, scattering sparks."""
    rng = random.Random(400)
    cx = cy = N / 2
    core_r = [56, 66, 48, 30, 14][f]
    spike_len = [110, 215, 240, 190, 0][f]
    spike_w = [0.16, 0.12, 0.07, 0.04, 0][f]
    ring_r = [0, 120, 175, 215, 238][f]
    ring_w = [0, 22, 14, 8, 4][f]
    fade = [1.0, 1.0, 0.85, 0.6, 0.3][f]
    spikes = [(i * 2 * math.pi / 12 + rng.uniform(-0.12, 0.12), rng.uniform(0.7, 1.0))
              for i in range(12)]

    def burst(c):
        if spike_len:
            for a, k in spikes:
                ln = spike_len * k
                c.move_to(cx + core_r * 0.6 * math.cos(a - spike_w * 2),
                          cy + core_r * 0.6 * math.sin(a - spike_w * 2))
                c.line_to(cx + ln * math.cos(a), cy + ln * math.sin(a))
                c.line_to(cx + core_r * 0.6 * math.cos(a + spike_w * 2),
                          cy + core_r * 0.6 * math.sin(a + spike_w * 2))
                c.close_path()
                c.fill()
        c.arc(cx, cy, core_r, 0, 2 * math.pi)
        c.fill()

    def ring(c):
        if ring_w:
            c.set_line_width(ring_w)
            c.arc(cx, cy, ring_r, 0, 2 * math.pi)
            c.stroke()

    def sparks(c):
        if f < 2:
            return
        srng = random.Random(401)
        for _ in range(14):
            a = srng.uniform(0, 2 * math.pi)
            d = srng.uniform(0.6, 1.0) * (120 + f * 45)
            shapes.sparkle(c, cx + d * math.cos(a), cy + d * math.sin(a), srng.uniform(8, 14))

    b = draw_mask(N, N, burst)
    r = draw_mask(N, N, ring)
    s = draw_mask(N, N, sparks)
    all_m = np.clip(b + r + s, 0, 1)
    layers = [
        tint_mask(blur(all_m[:, :, None], 18)[:, :, 0] * 1.4, hexc("#ff8a1e"), 0.8 * fade),
        tint_mask(blur(all_m[:, :, None], 5)[:, :, 0], hexc("#ffd84a"), fade),
        tint_mask(blur(b[:, :, None], 7)[:, :, 0] * 0.85, hexc("#fffbe6"), fade),
        tint_mask(s, (1, 1, 1), fade),
        tint_mask(r * 0.8, hexc("#fff3b0"), fade),
    ]
    return from_np(_stack(layers))


def build(out):
    for f in range(FRAMES):
        save(slash_normal(f), f"{out}/effects/slash_normal_{f}.png")
        save(slash_power(f), f"{out}/effects/slash_power_{f}.png")
        save(slash_sp(f), f"{out}/effects/slash_sp_{f}.png")
    for f in range(5):
        save(hit(f), f"{out}/effects/hit_{f}.png")
