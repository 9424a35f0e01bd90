"""Small drawing helpers shared by the interface picture generators.

Everything is drawn with cairo; soft glows and blurs go through numpy arrays
(premultiplied RGBA, floats 0..1) so the output is exact and deterministic.
"""
import math
import os

import cairo
import numpy as np
from PIL import Image

# Dark plum outline used on every cartoon shape, matching the monster art.
OUTLINE = (0.16, 0.10, 0.22)
FONT_FAMILY = "Noto Sans CJK JP"
FONT_FILE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def canvas(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def save(surface, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surface.flush()
    # Write through PIL so the files carry no timestamp and are byte-identical per run.
    to_pil(surface).save(path, optimize=True)


def rrect(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def rrect_top(c, x, y, w, h, r):
    """Rounded only at the top corners (tabs)."""
    c.new_sub_path()
    c.move_to(x, y + h)
    c.line_to(x, y + r)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.line_to(x + w, y + h)
    c.close_path()


def _stops(p, stops):
    for off, col in stops:
        if len(col) == 3:
            col = (*col, 1.0)
        p.add_color_stop_rgba(off, *col)
    return p


def lin(x0, y0, x1, y1, stops):
    return _stops(cairo.LinearGradient(x0, y0, x1, y1), stops)


def rad(cx, cy, r0, r1, stops, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    return _stops(cairo.RadialGradient(fx, fy, r0, cx, cy, r1), stops)


def set_col(c, col):
    if len(col) == 3:
        c.set_source_rgb(*col)
    else:
        c.set_source_rgba(*col)


def outline_fill(c, fill, width, outline=OUTLINE):
    """Stroke the current path with the outline, then fill it (outline sits outside)."""
    c.save()
    set_col(c, outline) if isinstance(outline, tuple) else c.set_source(outline)
    c.set_line_width(width * 2)
    c.stroke_preserve()
    c.restore()
    if isinstance(fill, tuple):
        set_col(c, fill)
    else:
        c.set_source(fill)
    c.fill()


def star_path(c, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2, round_r=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.new_sub_path()
    if round_r <= 0:
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()
        return
    # Rounded corners: go through the midpoints and curve around each vertex.
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2)
            for i in range(n)]
    c.move_to(*mids[-1])
    for i in range(n):
        p = pts[i]
        m = mids[i]
        c.curve_to(p[0], p[1], p[0], p[1], m[0], m[1])
    c.close_path()


# ---- numpy bridge -------------------------------------------------------------

def to_np(surface):
    """Premultiplied float RGBA (H, W, 4)."""
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, :w * 4]
    bgra = buf.reshape(h, w, 4).astype(np.float64) / 255.0
    return bgra[:, :, [2, 1, 0, 3]].copy()


def from_np(arr):
    arr = np.clip(arr, 0.0, 1.0)
    a = arr[:, :, 3:4]
    rgb = np.minimum(arr[:, :, :3], a)
    bgra = np.concatenate([rgb[:, :, ::-1], a], axis=2)
    data = np.ascontiguousarray((bgra * 255 + 0.5).astype(np.uint8))
    h, w = data.shape[:2]
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = s.get_stride()
    dst = np.frombuffer(s.get_data(), dtype=np.uint8).reshape(h, stride)
    dst[:, :w * 4] = data.reshape(h, w * 4)
    s.mark_dirty()
    return s


def to_pil(surface):
    arr = to_np(surface)
    a = arr[:, :, 3:4]
    rgb = np.where(a > 0, arr[:, :, :3] / np.maximum(a, 1e-9), 0)
    out = np.concatenate([rgb, a], axis=2)
    return Image.fromarray((np.clip(out, 0, 1) * 255 + 0.5).astype(np.uint8), "RGBA")


def _gauss_kernel(sigma):
    r = max(1, int(math.ceil(sigma * 3)))
    x = np.arange(-r, r + 1, dtype=np.float64)
    k = np.exp(-(x * x) / (2 * sigma * sigma))
    return k / k.sum()


def blur(arr, sigma):
    """Separable Gaussian blur of a premultiplied array (edges padded with zero)."""
    if sigma <= 0:
        return arr.copy()
    k = _gauss_kernel(sigma)
    r = len(k) // 2
    out = arr
    for axis in (0, 1):
        pad = [(0, 0)] * out.ndim
        pad[axis] = (r, r)
        p = np.pad(out, pad)
        acc = np.zeros_like(out)
        n = out.shape[axis]
        for i, kv in enumerate(k):
            sl = [slice(None)] * out.ndim
            sl[axis] = slice(i, i + n)
            acc += kv * p[tuple(sl)]
        out = acc
    return out


def over(dst, src):
    """Porter-Duff source-over of premultiplied arrays."""
    return src + dst * (1.0 - src[:, :, 3:4])


def add(dst, src):
    return np.clip(dst + src, 0, 1)


def tint_mask(mask, col, alpha=1.0):
    """A premultiplied layer of one colour through a 0..1 mask (H, W)."""
    m = np.clip(mask * alpha, 0, 1)[:, :, None]
    rgb = np.array(col[:3], dtype=np.float64)[None, None, :]
    return np.concatenate([rgb * m, m], axis=2)


def mask_of(surface):
    return to_np(surface)[:, :, 3]


def glow(arr, sigma, col, strength=1.0):
    """Coloured glow built from the alpha of arr."""
    m = blur(arr[:, :, 3:4], sigma)[:, :, 0] * strength
    return tint_mask(m, col)


def draw_mask(w, h, fn):
    s, c = canvas(w, h)
    c.set_source_rgba(1, 1, 1, 1)
    fn(c)
    return mask_of(s)
