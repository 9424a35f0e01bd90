"""Spinning gold coin frames, the gold label's coin stack, and the soft particles."""

import numpy as np

from gfx import add, blur, canvas, draw_mask, from_np, hexc, save, star_path, tint_mask
import shapes

# Spin angles of the four coin frames: face, turning, edge-on, back turning.
SPIN = [(1.0, False), (0.62, False), (0.16, False), (0.62, True)]


def coin_frame(i, size=64):
    squash, back = SPIN[i]
    s, c = canvas(size, size)
    shapes.coin(c, size / 2, size / 2, size * 0.43, squash=squash, back=back, lw=size * 0.035)
    return s


def gold_icon(size=96):
    s, c = canvas(size, size)
    k = size / 96
    shapes.coin_stack(c, 36 * k, 86 * k, 24 * k, 3, lw=2.6 * k)
    shapes.coin_stack(c, 62 * k, 88 * k, 24 * k, 5, lw=2.6 * k)
    shapes.coin(c, 30 * k, 38 * k, 22 * k, lw=2.6 * k)
    shapes.sparkle(c, 76 * k, 18 * k, 9 * k)
    return s


def _soft(size, core_fn, col, sigma, core_col=(1, 1, 1)):
    """Glow of a shape: a blurred coloured halo plus a crisp bright core."""
    m = draw_mask(size, size, core_fn)
    halo = tint_mask(np.clip(blur(m[:, :, None], sigma)[:, :, 0] * 1.8, 0, 1), col, 0.9)
    core = tint_mask(m, core_col, 1.0)
    return from_np(add(halo, core * 0.95))


def star(size=64):
    def fn(c):
        star_path(c, size / 2, size / 2 + 1, size * 0.33, size * 0.15, 5, round_r=1)
        c.fill()
    s = _soft(size, fn, hexc("#ffd54a"), 4.0, core_col=hexc("#fffbe0"))
    return s


def sparkle(size=64):
    # Kept white so the game can tint it.
    def fn(c):
        shapes.sparkle(c, size / 2, size / 2, size * 0.42, thin=0.12)
    m = draw_mask(size, size, fn)
    g = blur(m[:, :, None], 3.0)[:, :, 0]
    disc = np.zeros_like(m)
    yy, xx = np.mgrid[0:size, 0:size]
    d = np.hypot(xx - size / 2 + 0.5, yy - size / 2 + 0.5) / (size * 0.28)
    disc = np.clip(1 - d, 0, 1) ** 2 * 0.6
    a = np.clip(m + g * 0.8 + disc, 0, 1)
    return from_np(tint_mask(a, (1, 1, 1)))


def coin_small(size=64):
    s, c = canvas(size, size)
    shapes.glow_disc(c, size / 2, size / 2, size * 0.5, hexc("#ffe680"), 0.45)
    shapes.coin(c, size / 2, size / 2, size * 0.3, lw=size * 0.03)
    return s


def flame(size=64):
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float64)
    cx, cy = size / 2, size * 0.62
    # Teardrop: a circle at the bottom stretched into a point at the top.
    dy = (yy - cy) / (size * 0.34)
    dx = (xx - cx) / (size * 0.36)
    upper = dy < 0
    widen = np.where(upper, 1 + dy * 0.85, 1.0)
    widen = np.maximum(widen, 0.05)
    d = np.hypot(dx / widen, np.where(upper, dy * 0.5, dy))
    body = np.clip(1 - d, 0, 1)
    a = np.clip(body * 2.6, 0, 1)
    a = blur(a[:, :, None], 1.5)[:, :, 0]
    t = np.clip(body * 1.6, 0, 1)
    # Colour runs from deep orange at the edge to pale yellow in the heart.
    r = np.ones_like(t)
    g = 0.22 + 0.75 * t ** 1.6
    b = 0.02 + 0.7 * t ** 4
    rgb = np.stack([r, g, b], axis=2)
    arr = np.concatenate([rgb * a[:, :, None], a[:, :, None]], axis=2)
    return from_np(arr)


def build(out):
    for i in range(4):
        save(coin_frame(i), f"{out}/coins/coin{i + 1}.png")
    save(gold_icon(), f"{out}/coins/gold_icon.png")
    save(star(), f"{out}/particles/star.png")
    save(sparkle(), f"{out}/particles/sparkle.png")
    save(coin_small(), f"{out}/particles/coin_small.png")
    save(flame(), f"{out}/particles/flame.png")
