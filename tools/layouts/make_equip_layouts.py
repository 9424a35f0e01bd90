#!/usr/bin/env python3
"""Writes the layouts of the equipment screen, the BP shop and their entry buttons.

    python3 tools/layouts/make_equip_layouts.py

The equipment screen holds 48 cells in each of two tabs, which is why these layouts are
generated rather than written by hand. Output (assets/layouts/):
  equip_panel.json     the panel "EquipPanel": tabs List / Buy / Draw, both pop-ups
  item_drop_card.json  one offer card of the drop tab
  bp_shop.json         the panel "BPShopPanel" with its eight boost rows
  equip_menu.json      the sword and shop buttons of the bottom bar
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "layouts")

WHITE = "#FFFFFF"
INK = "#4A2A10"
NAVY_OUTLINE = "#101838"
UI = "pictures/ui/"


def node(name, pos, size, **kw):
    n = {"name": name, "pos": list(pos), "size": list(size)}
    children = kw.pop("children", None)
    n.update(kw)
    if children:
        n["children"] = children
    return n


def image(pic, color=None, raycast=None):
    d = {"picture": pic if pic.startswith("pictures/") else UI + pic}
    if color:
        d["color"] = color
    if raycast is not None:
        d["raycast"] = raycast
    return d


def text(value, size, color=WHITE, bold=True, align="center", outline=None, width=0, wrap=False,
         valign="middle", min_size=0, spacing=None):
    d = {"value": value, "size": size, "color": color, "bold": bold, "align": align,
         "valign": valign}
    if outline:
        d["outline"] = outline
        d["outlineWidth"] = width
    if wrap:
        d["wrap"] = True
    if min_size:
        d["minSize"] = min_size
    if spacing:
        d["lineSpacing"] = spacing
    return d


def backdrop():
    return node("Backdrop", (0, 0), (1136, 640), image=image("white.png", "#05081AB4", True),
                stretch=True)


def header(icon, title):
    return [
        # An opaque base under the frame's soft fill, as the other panels have, so the battle
        # never shows through the panel.
        node("FrameBase", (0, 0), (1056, 580), image=image("white.png", "#151C3EFF")),
        node("Frame", (0, 0), (1080, 604), image=image("panel.png")),
        node("TitleIcon", (-488, 258), (52, 52), image=image(icon)),
        node("Title", (-300, 258), (300, 52),
             text=text(title, 32, outline=NAVY_OUTLINE, width=3, align="left", min_size=22)),
        node("Close", (496, 258), (64, 64), button={}, image=image("icon_close.png")),
    ]


def bp_counter(pos):
    return node("BPCounter", pos, (124, 42), image=image("panel_light.png", "#1A2458E0"),
                children=[
                    node("Icon", (-44, 0), (30, 30), image=image("icon_bp.png")),
                    node("Value", (14, 0), (84, 32),
                         text=text("BP:0", 20, align="left", min_size=14)),
                ])


# ---- equipment screen ----------------------------------------------------------------------

TIER_BAND = ["#E8B48AB0", "#D6E0F0B0", "#FFE27AB0", "#E2C8FFB0"]
TIER_NAME = ["ブロンズ", "シルバー", "ゴールド", "レインボー"]
CELL_PITCH_X = 82
ROW_Y = [150, 56, -38, -132]


def cells():
    out = []
    for slot in range(48):
        kind, tier = slot % 12, slot // 12
        x = (kind - 5.5) * CELL_PITCH_X
        out.append(node(str(slot), (x, ROW_Y[tier]), (80, 80), children=[
            node("sprite", (0, 0), (76, 76), button={}, image=image(
                f"pictures/items/item{slot:02d}.png")),
            node("buy_frame", (0, 0), (86, 86), active=False, image=image("frame_gold.png")),
        ]))
    return out


def grid_tab(name, hint):
    bands = [node(f"Band{t}", (0, ROW_Y[t]), (1010, 90),
                  image=image("panel_light.png", TIER_BAND[t])) for t in range(4)]
    return node(name, (3000, -19), (1040, 500), stretch=True, children=bands + [
        node("Items", (0, 0), (1040, 500), children=cells()),
        node("Hint", (0, -214), (1000, 34), text=text(hint, 20, "#DDE6FF", min_size=14)),
    ])


def popup(name, buy):
    """Pop-up card over a shade; scaled from 0 to 1 when opened."""
    children = [
        # A shown tab sits 20 below the centre and the card 20 above it, so the shade lies on
        # the screen's centre; tab, pop-up and shade grow with the screen.
        node("Shade", (0, 0), (1136, 640), image=image("white.png", "#05081A90", True),
             stretch=True),
        node("Card", (0, 0), (620, 320), image=image("panel_light.png")),
        node("sprite", (-190, 26), (170, 170), image=image("pictures/items/item00.png")),
        node("itemName", (90, 104), (360, 44),
             text=text("アイテム", 30, INK, align="left", min_size=18)),
        node("itemDesc", (90, 30), (360, 100),
             text=text("説明", 22, "#6A4A2A", align="left", wrap=True, valign="top")),
        node("CloseX", (292, 142), (56, 56), button={}, image=image("icon_close.png")),
    ]
    if buy:
        children += [
            node("itemPrise", (90, -38), (360, 36),
                 text=text("必要BP : 1", 26, "#1F5FB8", align="left", min_size=16)),
            node("BuyButton", (150, -108), (220, 68), button={}, image=image("button_green.png"),
                 children=[node("Label", (0, 2), (200, 56), text=text(
                     "購入する", 26, outline="#0A300A", width=2))]),
            node("Cancel", (-100, -108), (200, 68), button={}, image=image("button_gray.png"),
                 children=[node("Label", (0, 2), (180, 56), text=text(
                     "やめる", 26, outline="#202430", width=2))]),
        ]
    else:
        children += [
            node("Owned", (90, -50), (360, 30),
                 text=text("装備中：効果が発動しています", 20, "#2A8A2A", align="left",
                           min_size=14)),
            node("OK", (150, -108), (200, 64), button={}, image=image("button_orange.png"),
                 children=[node("Label", (0, 2), (180, 52), text=text(
                     "とじる", 26, outline="#5A2A00", width=2))]),
        ]
    return node(name, (0, 20), (620, 320), stretch=True, children=children)


def equip_panel():
    tabs = []
    for i, (name, label) in enumerate((("TabList", "一覧"), ("TabBuy", "ショップ"),
                                       ("TabDraw", "ドロップ"))):
        tabs.append(node(name, (-60 + i * 158, 258), (150, 54), button={},
                         image=image("tab.png"), children=[
                             node("Label", (0, 0), (140, 44), text=text(
                                 label, 24, outline=NAVY_OUTLINE, width=2, min_size=16))]))
    tabs.append(node("DrawBadge", (318, 280), (40, 28),
                     image=image("panel_light.png", "#E0244AFF"), children=[
                         node("Count", (0, 0), (40, 26), text=text("x 0", 16, min_size=10))]))

    list_tab = grid_tab("List", "持っているアイテムをタップすると効果が見られます")
    list_tab["children"].append(popup("ItemDesc", buy=False))
    buy_tab = grid_tab("Buy", "BPで買ったアイテムは次元移動してもなくなりません"
                              "（買うたびに値段が上がります）")
    buy_tab["children"].append(popup("BuyDesc", buy=True))
    draw_tab = node("Draw", (3000, -19), (1040, 500), children=[
        node("Tickets", (0, 214), (330, 48), image=image("panel_light.png", "#1A2458E0"),
             children=[
                 node("Icon", (-130, 2), (44, 44), image=image("icon_chest.png")),
                 node("Caption", (-14, 0), (180, 36),
                      text=text("宝箱のこり", 22, align="left")),
                 node("Num", (110, 0), (90, 38),
                      text=text("0", 28, "#FFE27A", outline="#402000", width=2, min_size=16)),
             ]),
        node("Box", (0, 0), (1000, 370)),
        node("Nothing", (0, 0), (900, 60), active=False, text=text(
            "もらえるアイテムはもうありません", 30, outline=NAVY_OUTLINE, width=3, min_size=18)),
        node("Hint", (0, -214), (1000, 34), text=text(
            "宝箱1つでアイテムを1つもらえます（次元移動するとなくなります）", 20, "#DDE6FF",
            min_size=14)),
    ])
    children = [backdrop()] + header("icon_sword.png", "アイテム一覧") + tabs + [
        bp_counter((406, 258)), list_tab, buy_tab, draw_tab]
    # The close button draws above the tabs' pop-ups' shades only when no pop-up is open.
    return node("EquipPanel", (3000, 0), (1136, 640), stretch=True, children=children)


def drop_card():
    return node("DropCard", (0, 0), (300, 370), image=image("panel_light.png"), children=[
        node("picture", (0, 100), (150, 150), image=image("pictures/items/item00.png")),
        node("title", (0, 6), (270, 40), text=text("アイテム", 26, INK, min_size=16)),
        node("desc", (0, -56), (272, 80),
             text=text("説明", 18, "#6A4A2A", wrap=True, valign="top", align="left")),
        node("button", (0, -140), (210, 62), button={}, image=image("button_orange.png"),
             children=[node("Label", (0, 2), (190, 50), text=text(
                 "もらう", 26, outline="#5A2A00", width=2))]),
    ])


# ---- BP shop ---------------------------------------------------------------------------

BOOSTS = [
    ("ダイスの力", "通常ダイスのダメージ\n+2% / Lv"),
    ("役の力", "すべての役の倍率\n+2% / Lv"),
    ("黄金の力", "倒したときのゴールド\n+5% / Lv"),
    ("早振り", "自動で振るまでの時間\n-5% / Lv"),
    ("スタートダッシュ", "次のスタート時に一度だけ\n100×Lv ゴールド"),
    ("軽やかダイス", "ダイスが跳ねる時間\n-5% / Lv"),
    ("会心の一撃", "ロールの合計ダメージ\n+5% / Lv"),
    ("宝箱の鍵", "宝箱ゲージ -5% / Lv\n（宝箱Lv.2から）"),
]
ROW_POS = [(-262, 152), (-262, 46), (-262, -60), (-262, -166),
           (262, 152), (262, 46), (262, -60), (262, -166)]


def bp_shop():
    rows = []
    for i, ((name, desc), pos) in enumerate(zip(BOOSTS, ROW_POS)):
        rows.append(node(f"Row{i}", pos, (440, 92), children=[
            node("Bg", (0, 0), (440, 92), image=image("panel_light.png")),
            node("Icon", (-178, 0), (74, 74), image=image(f"pictures/bpshop/boost{i}.png")),
            node("Name", (-42, 22), (190, 32), text=text(name, 22, INK, align="left",
                                                         min_size=14)),
            node("Desc", (-42, -14), (190, 44), text=text(
                desc, 15, "#7A5A3A", align="left", min_size=10, spacing=1.0)),
            node(f"Boost{i}", (130, 0), (160, 78), button={}, image=image("button_blue.png"),
                 children=[
                     node("Lv", (0, 18), (150, 26), text=text(
                         "Lv.0 / 10", 17, outline="#0A1A48", width=2, min_size=11)),
                     node("BpIcon", (-30, -10), (26, 26), image=image("icon_bp.png")),
                     node("Text", (14, -10), (80, 32), text=text(
                         "2", 24, "#FFF6A0", outline="#0A1A48", width=2, min_size=12)),
                 ]),
        ]))
    children = [backdrop()] + header("icon_bp.png", "BPショップ") + [bp_counter((380, 258))] + \
        rows + [node("Hint", (0, -262), (1000, 30), text=text(
            "BPで強化した力は次元移動してもなくなりません", 20, "#DDE6FF", min_size=14))]
    return node("BPShopPanel", (3000, 0), (1136, 640), stretch=True, children=children)


def menu_buttons():
    def entry(name, pos, anchor, pic, icon, label, extra=()):
        return node(name, pos, (100, 80), anchor=anchor, button={}, image=image(pic), children=[
            node("Icon", (0, 12), (48, 48), image=image(icon)),
            node("Label", (0, -24), (94, 24), text=text(label, 18, outline="#1A1030", width=2,
                                                       min_size=12)),
        ] + list(extra))
    badge = node("Badge", (36, 32), (52, 28), image=image("panel_light.png", "#E0244AFF"),
                 children=[node("Count", (0, 0), (50, 26), text=text("x 0", 17, min_size=10))])
    return node("EquipMenu", (0, 0), (1136, 640), stretch=True, children=[
        entry("SwordButton", (166, -270), [1, -1], "button_red.png", "icon_sword.png", "装備",
              [badge]),
        entry("BPShopButton", (-240, -270), [-1, -1], "button_blue.png", "icon_bp.png",
              "BPショップ"),
    ])


def write(name, tree):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("equip_panel.json", equip_panel())
    write("item_drop_card.json", drop_card())
    write("bp_shop.json", bp_shop())
    write("equip_menu.json", menu_buttons())


if __name__ == "__main__":
    main()
