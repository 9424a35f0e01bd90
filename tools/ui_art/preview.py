"""Review aids: a contact sheet of every picture and a mock battle screen.

    /usr/bin/python3 preview.py [OUT_DIR]      (default /tmp/ui_preview)

Pictures are 2x density, so the mock is composed at 2272 x 1280 and saved at
the 1136 x 640 logical size as well.
"""
import glob
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
PICS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "pictures"))
FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
INSETS = json.load(open(os.path.join(PICS, "ui", "nineslice.json"), encoding="utf-8"))


def pic(name):
    return Image.open(os.path.join(PICS, name)).convert("RGBA")


def nine(name, w, h):
    """Stretch a nine-slice picture to w x h px using its insets."""
    im = pic(name)
    l, t, r, b = INSETS[name]
    W, H = im.size
    out = Image.new("RGBA", (w, h))
    xs = [(0, l, 0, l), (l, W - r, l, w - r), (W - r, W, w - r, w)]
    ys = [(0, t, 0, t), (t, H - b, t, h - b), (H - b, H, h - b, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if dx1 <= dx0 or dy1 <= dy0:
                continue
            part = im.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0), Image.BICUBIC)
            out.alpha_composite(part, (dx0, dy0))
    return out


def font(px):
    return ImageFont.truetype(FONT, px, index=0)


def text(img, xy, s, px, fill=(255, 255, 255), stroke=(40, 20, 60), sw=None, anchor="mm"):
    d = ImageDraw.Draw(img)
    d.text(xy, s, font=font(px), fill=fill, stroke_width=sw if sw is not None else max(2, px // 8),
           stroke_fill=stroke, anchor=anchor)


def put(img, im, cx, cy, scale=1.0):
    if scale != 1.0:
        im = im.resize((max(1, int(im.width * scale)), max(1, int(im.height * scale))),
                       Image.LANCZOS)
    img.alpha_composite(im, (int(cx - im.width / 2), int(cy - im.height / 2)))


def contact_sheet(out):
    files = sorted(glob.glob(os.path.join(PICS, "**", "*.png"), recursive=True))
    cell, cols = 200, 10
    rows = (len(files) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + 24)), (64, 78, 110, 255))
    for k, f in enumerate(files):
        im = Image.open(f).convert("RGBA")
        im.thumbnail((cell - 16, cell - 16))
        x, y = (k % cols) * cell, (k // cols) * (cell + 24)
        # Checker behind so transparency shows.
        ImageDraw.Draw(sheet).rectangle((x + 4, y + 4, x + cell - 4, y + cell - 4),
                                        fill=(52, 62, 90, 255))
        sheet.alpha_composite(im, (x + (cell - im.width) // 2, y + (cell - im.height) // 2))
        ImageDraw.Draw(sheet).text((x + cell // 2, y + cell + 10), os.path.relpath(f, PICS)[:30],
                                   font=font(13), fill=(230, 236, 255), anchor="mm")
    sheet.save(os.path.join(out, "contact_sheet.png"))


def mock_battle(out):
    W, H = 2272, 1280
    img = Image.new("RGBA", (W, H))
    # Background: a soft meadow gradient standing in for the stage picture.
    grad = Image.linear_gradient("L").resize((W, H))
    sky = Image.new("RGBA", (W, H), (120, 190, 255, 255))
    ground = Image.new("RGBA", (W, H), (120, 200, 110, 255))
    img = Image.composite(ground, sky, grad)
    battle_w = 1240

    # Top bar: gold and stage.
    img.alpha_composite(nine("ui/panel.png", 520, 96), (24, 20))
    put(img, pic("coins/gold_icon.png"), 84, 68, 0.8)
    text(img, (300, 66), "12.3万", 48, anchor="mm")
    img.alpha_composite(nine("ui/panel.png", 300, 96), (570, 20))
    text(img, (720, 66), "Stage 13", 40)
    put(img, pic("ui/icon_arrow_left.png"), 920, 68, 0.6)
    put(img, pic("ui/icon_arrow_right.png"), 1010, 68, 0.6)
    put(img, pic("ui/icon_auto.png"), 1110, 68, 0.6)

    # Monster stand-in, its shadow, name and HP bar.
    mx, my = battle_w // 2, 470
    put(img, pic("ui/round_shadow.png"), mx, my + 220, 1.5)
    circle = Image.new("RGBA", (420, 420))
    d = ImageDraw.Draw(circle)
    d.ellipse((10, 10, 410, 410), fill=(140, 90, 220, 255), outline=(40, 20, 60, 255), width=10)
    d.ellipse((90, 60, 200, 150), fill=(200, 170, 255, 255))
    d.ellipse((130, 170, 180, 230), fill=(40, 20, 60, 255))
    d.ellipse((240, 170, 290, 230), fill=(40, 20, 60, 255))
    put(img, circle, mx, my)
    text(img, (mx, 190), "スライムキング", 44)
    img.alpha_composite(nine("ui/slider_bg.png", 560, 44), (mx - 280, 720))
    img.alpha_composite(nine("ui/slider_fill_hp.png", 400, 44), (mx - 280, 720))
    put(img, pic("effects/slash_power_2.png"), mx, my, 0.9)
    put(img, pic("effects/hit_1.png"), mx + 40, my + 40, 0.7)
    text(img, (mx, 300), "Full House!", 80, fill=(255, 236, 120))
    text(img, (mx, 640), "1.2億", 72, fill=(255, 255, 255))

    # Dice row and roll timer.
    y = 900
    faces = ["dice/face3.png", "dice/face3.png", "dice/face3.png", "dice/face5.png",
             "dice/face5.png", "dice/multi1.png", "dice/multi2.png", "dice/locked.png"]
    for i, f in enumerate(faces):
        x = 90 + i * 150
        put(img, pic("ui/round_shadow.png"), x, y + 70, 0.55)
        put(img, pic(f), x, y, 0.85)
        if f.startswith("dice/multi"):
            text(img, (x, y - 4), ["12", "50"][i - 5], 48)
    text(img, (battle_w // 2, 1010), "120  +  120  +  120  +  200  +  200  x  12  x  50", 30)
    img.alpha_composite(nine("ui/slider_bg.png", 1100, 36), (70, 1050))
    img.alpha_composite(nine("ui/slider_fill_roll.png", 700, 36), (70, 1050))
    for i, name in enumerate(["icon_sword", "icon_chest", "icon_portal", "icon_video"]):
        put(img, pic(f"ui/{name}.png"), 120 + i * 160, 1180, 0.95)
    img.alpha_composite(nine("ui/slider_bg.png", 280, 32), (700, 1160))
    img.alpha_composite(nine("ui/slider_fill_chest.png", 180, 32), (700, 1160))
    img.alpha_composite(nine("ui/slider_bg.png", 200, 32), (1010, 1160))
    img.alpha_composite(nine("ui/slider_fill_dim.png", 90, 32), (1010, 1160))

    # Right: the dice upgrade panel with tabs, step selector and rows.
    px, py, pw, ph = 1260, 120, 990, 1000
    tabs = [("ダイス", True), ("役", False), ("装備", False), ("ショップ", False)]
    for i, (label, sel) in enumerate(tabs):
        t = nine("ui/tab_selected.png" if sel else "ui/tab.png", 230, 80)
        img.alpha_composite(t, (px + 12 + i * 240, py - 70))
        text(img, (px + 127 + i * 240, py - 28), label, 36,
             fill=(90, 50, 10) if sel else (230, 236, 255),
             stroke=(255, 255, 255) if sel else (20, 24, 60), sw=3)
    img.alpha_composite(nine("ui/panel.png", pw, ph), (px, py))
    # Step selector: four steps 75 logical apart.
    sx = px + pw // 2
    img.alpha_composite(nine("ui/slider_bg.png", 640, 64), (sx - 320 - 75, py + 28))
    put(img, pic("ui/selector_highlight.png"), sx - 300 + 1 * 150, py + 60)
    for i, lab in enumerate(["x1", "x10", "x100", "MAX"]):
        text(img, (sx - 300 + i * 150, py + 60), lab, 32)
    rows = [("dice/face1.png", "Lv.58", "x1,234", "button_green", "Upgrade\n8.9万"),
            ("dice/face2.png", "Lv.100", "", "button_orange", "進化"),
            ("dice/face3.png", "Lv.12", "x56", "button_gray", "Upgrade\n120万"),
            ("dice/multi1.png", "Lv.3", "1-6", "button_blue", "Upgrade\n3.4億"),
            ("dice/locked.png", "Lv.0", "", "button_red", "Buy\n10億")]
    for i, (die, lv, mul, btn, cap) in enumerate(rows):
        ry = py + 120 + i * 170
        card = nine("ui/panel_light.png", pw - 60, 150)
        img.alpha_composite(card, (px + 30, ry))
        put(img, pic(die), px + 120, ry + 75, 0.75)
        text(img, (px + 220, ry + 50), lv, 38, fill=(90, 50, 20), stroke=(255, 248, 230), sw=3,
             anchor="lm")
        text(img, (px + 220, ry + 102), mul, 34, fill=(200, 80, 30), stroke=(255, 248, 230), sw=3,
             anchor="lm")
        b = nine(f"ui/{btn}.png", 300, 120)
        img.alpha_composite(b, (px + pw - 360, ry + 14))
        for k, line in enumerate(cap.split("\n")):
            n = len(cap.split("\n"))
            text(img, (px + pw - 210, ry + 70 - (n - 1) * 20 + k * 40), line, 34)
    put(img, pic("ui/pointer_hand.png"), px + pw - 120, py + 360, 1.0)

    # Bottom right: small icon buttons.
    for i, name in enumerate(["icon_dice", "icon_hand", "icon_bp", "icon_shop", "icon_book",
                              "icon_trophy", "icon_gear"]):
        x = px + 60 + i * 140
        b = nine("ui/button_blue.png" if i else "ui/button_orange.png", 124, 124)
        img.alpha_composite(b, (x - 62, 1150 - 62 + 10))
        put(img, pic(f"ui/{name}.png"), x, 1150 + 4, 0.75)
    # Flying coins.
    for i, f in enumerate(["coin1", "coin2", "coin3", "coin4"]):
        put(img, pic(f"coins/{f}.png"), 160 + i * 70, 180 - (i % 2) * 30, 1.0)
    big = os.path.join(out, "mock_battle_2x.png")
    img.save(big)
    img.resize((1136, 640), Image.LANCZOS).save(os.path.join(out, "mock_battle.png"))


def mock_title(out):
    bg = Image.open(os.path.join(PICS, "title", "title_bg.jpg")).convert("RGBA")
    put(bg, pic("title/logo.png"), 1136, 400)
    put(bg, pic("title/tap_glow.png"), 1136, 1000)
    b = nine("ui/button_orange.png", 460, 140)
    bg.alpha_composite(b, (1136 - 230, 930))
    text(bg, (1136, 996), "スタート", 60)
    bg.resize((1136, 640), Image.LANCZOS).save(os.path.join(out, "mock_title.png"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/ui_preview"
    os.makedirs(out, exist_ok=True)
    contact_sheet(out)
    mock_battle(out)
    mock_title(out)
    print(out)


if __name__ == "__main__":
    main()
