"""Renders the monster and background pictures, or contact sheets of them.

usage: make_art.py monsters|backgrounds|sheets [--out ASSETS] [--only N,N,...] [--jobs J]
"""
import argparse
import os
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import roster  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def _monster(args):
    n, out = args
    import monsters
    from mgfx import save_png
    st = roster.stage(n)
    save_png(monsters.render(st), os.path.join(out, "pictures", "monsters", st.sprite))
    return st.sprite


def _background(args):
    name, out = args
    import backgrounds
    img = backgrounds.render(name)
    path = os.path.join(out, "pictures", "backgrounds", name + ".jpg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, quality=85, optimize=True)
    return name


def sheets(out, dest="/tmp"):
    from PIL import Image, ImageDraw
    sts = roster.all_stages()
    cols, cell = 14, 150
    sheet = Image.new("RGB", (cols * cell, (len(sts) + cols - 1) // cols * cell), (40, 44, 60))
    d = ImageDraw.Draw(sheet)
    for i, st in enumerate(sts):
        p = os.path.join(out, "pictures", "monsters", st.sprite)
        if not os.path.exists(p):
            continue
        im = Image.open(p).resize((cell, cell), Image.LANCZOS)
        x, y = (i % cols) * cell, (i // cols) * cell
        if st.tier:
            d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(70, 50, 60))
        sheet.paste(im, (x, y), im)
        d.text((x + 4, y + 2), str(st.stage), fill=(255, 255, 255))
    sheet.save(os.path.join(dest, "monsters_sheet.png"))
    bgs = roster.BACKGROUNDS
    w, h = 568, 320
    bs = Image.new("RGB", (w * 3, h * ((len(bgs) + 2) // 3)), (0, 0, 0))
    for i, name in enumerate(bgs):
        p = os.path.join(out, "pictures", "backgrounds", name + ".jpg")
        if os.path.exists(p):
            bs.paste(Image.open(p).resize((w, h), Image.LANCZOS), ((i % 3) * w, (i // 3) * h))
    bs.save(os.path.join(dest, "backgrounds_sheet.png"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["monsters", "backgrounds", "sheets"])
    ap.add_argument("--out", default=ASSETS)
    ap.add_argument("--only", default="")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    if a.what == "sheets":
        sheets(a.out)
        return
    if a.what == "monsters":
        ids = [int(x) for x in a.only.split(",") if x] or range(1, roster.STAGES + 1)
        work, fn = [(n, a.out) for n in ids], _monster
    else:
        names = [x for x in a.only.split(",") if x] or roster.BACKGROUNDS
        work, fn = [(n, a.out) for n in names], _background
    with Pool(a.jobs) as pool:
        for name in pool.imap(fn, work):
            print(name, flush=True)


if __name__ == "__main__":
    main()
