#!/usr/bin/env python3
"""Writes the achievement list and the item list (assets/data/*.json).

Positions in the achievement list carry the lasting bonuses the battle reads:
0-4 chest requirement, 5-10 kill gold, 11-16 roll damage, 17-24 bounce time,
25-29 hand multiplier, 37-43 roll interval; every entry of type 6 lowers die prices.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "data")

# (type, goal, arg, bp, title, goal text); the bonus is added to the text by bonus_text().
ACH = [
    # 0-4: highest stage; each shortens the chest requirement
    (2, 10, 5, 1, "冒険のはじまり", "ステージ10に到達する"),
    (2, 30, 5, 1, "草原の覇者", "ステージ30に到達する"),
    (2, 60, 5, 1, "洞窟探検家", "ステージ60に到達する"),
    (2, 100, 5, 2, "百戦錬磨", "ステージ100に到達する"),
    (2, 182, 10, 5, "世界の果て", "ステージ182に到達する"),
    # 5-10: total gold; each doubles the gold of a defeated monster (arg 0)
    (4, 1000, 0, 1, "おこづかい", "累計1000ゴールドを稼ぐ"),
    (4, 1000000, 0, 1, "小金持ち", "累計100万ゴールドを稼ぐ"),
    (4, 10**9, 0, 1, "大富豪", "累計10億ゴールドを稼ぐ"),
    (4, 10**12, 0, 1, "黄金の王", "累計1兆ゴールドを稼ぐ"),
    (4, 10**15, 0, 1, "財宝の山", "累計1000兆ゴールドを稼ぐ"),
    (4, 10**18, 0, 2, "無限の財産", "累計100京ゴールドを稼ぐ"),
    # 11-16: manual rolls; each raises roll damage (percentages that survive the float step)
    (1, 10, 10, 1, "ダイスデビュー", "自分で10回ダイスを振る"),
    (1, 100, 10, 1, "ころころ名人", "自分で100回ダイスを振る"),
    (1, 500, 15, 2, "振り職人", "自分で500回ダイスを振る"),
    (1, 1000, 20, 3, "ダイスマスター", "自分で1000回ダイスを振る"),
    (1, 5000, 25, 5, "運命を振る者", "自分で5000回ダイスを振る"),
    (1, 10000, 30, 8, "神の手", "自分で10000回ダイスを振る"),
    # 17-24: play time (minutes); each shortens the dice bounce
    (7, 10, 3, 1, "ひと休み", "10分遊ぶ"),
    (7, 30, 3, 2, "のめりこみ", "30分遊ぶ"),
    (7, 60, 4, 3, "1時間の冒険", "1時間遊ぶ"),
    (7, 180, 4, 5, "夢中の旅人", "3時間遊ぶ"),
    (7, 600, 5, 8, "熟練の冒険者", "10時間遊ぶ"),
    (7, 1440, 5, 10, "まる一日", "24時間遊ぶ"),
    (7, 3000, 5, 15, "ダイスと共に", "50時間遊ぶ"),
    (7, 6000, 6, 20, "伝説の住人", "100時間遊ぶ"),
    # 25-29: dimension resets; each adds arg/100 points to every hand multiplier
    (3, 1, 1000, 2, "次元の扉", "はじめて次元移動する"),
    (3, 3, 2000, 3, "次元旅行者", "3回次元移動する"),
    (3, 5, 3000, 4, "次元の探究者", "5回次元移動する"),
    (3, 10, 5000, 5, "次元の支配者", "10回次元移動する"),
    (3, 20, 10000, 8, "時空を超えて", "20回次元移動する"),
    # 30-36: equipment bought with BP; BP only
    (5, 1, 0, 1, "はじめての買い物", "BPで装備を1つ買う"),
    (5, 3, 0, 1, "コレクター見習い", "BPで装備を3つ買う"),
    (5, 6, 0, 2, "装備好き", "BPで装備を6つ買う"),
    (5, 12, 0, 3, "武器庫の主", "BPで装備を12個買う"),
    (5, 24, 0, 5, "宝物庫", "BPで装備を24個買う"),
    (5, 36, 0, 8, "伝説の収集家", "BPで装備を36個買う"),
    (5, 48, 0, 10, "すべてを手に", "BPで装備を48個すべて買う"),
    # 37-43: monsters defeated; each shortens the roll interval and, being type 6, lowers
    # die prices to 95 %
    (6, 50, 3, 1, "モンスターハンター", "モンスターを50体倒す"),
    (6, 300, 3, 1, "退治屋", "モンスターを300体倒す"),
    (6, 1000, 4, 2, "討伐隊長", "モンスターを1000体倒す"),
    (6, 5000, 4, 3, "魔物の天敵", "モンスターを5000体倒す"),
    (6, 20000, 5, 5, "千体斬り", "モンスターを20000体倒す"),
    (6, 50000, 5, 8, "無双", "モンスターを50000体倒す"),
    (6, 100000, 6, 10, "伝説の勇者", "モンスターを100000体倒す"),
    # 44-49: far stages; BP only
    (2, 250, 0, 5, "次元の向こう", "ステージ250に到達する"),
    (2, 400, 0, 10, "果てなき道", "ステージ400に到達する"),
    (2, 700, 0, 15, "深淵を越えて", "ステージ700に到達する"),
    (2, 1000, 0, 20, "千の試練", "ステージ1000に到達する"),
    (2, 2000, 0, 30, "無限回廊", "ステージ2000に到達する"),
    (2, 5000, 0, 40, "到達者", "ステージ5000に到達する"),
]


def bonus_text(pos, type_, arg):
    """The lasting bonus of the entry at list position pos, as the player reads it."""
    parts = []
    if pos <= 4:
        parts.append(f"宝箱の必要量 -{arg}%")
    elif pos <= 10:
        parts.append("撃破ゴールド +100%")
    elif pos <= 16:
        parts.append(f"ダメージ +{arg}%")
    elif pos <= 24:
        parts.append(f"ダイスの跳ねる時間 -{arg}%")
    elif pos <= 29:
        parts.append(f"全ての役の倍率 +{arg // 100}%")
    elif 37 <= pos <= 43:
        parts.append(f"自動ロール間隔 -{arg}%")
    if type_ == 6:
        parts.append("ダイスの値段 -5%")
    return "・".join(parts)


# Equipment: slot i is kind i % 12 in tier i // 12. The kind fixes the effect the battle
# applies to an owned slot; the four items of kind 11 carry master id 12, which lowers die
# prices. Each item has a name of its own; the description states the effect with its number.
TIERS = ["ブロンズ", "シルバー", "ゴールド", "レインボー"]
STACKS = "同じ効果の装備と重ねがけできる。"
KINDS = [
    (["炎のお守り", "紅蓮のお守り", "灼熱のお守り", "不死鳥のお守り"],
     "1番目のダイスのダメージが4倍になる。" + STACKS),
    (["水のお守り", "清流のお守り", "大海のお守り", "竜神のお守り"],
     "2番目のダイスのダメージが4倍になる。" + STACKS),
    (["風のお守り", "若葉のお守り", "大樹のお守り", "精霊王のお守り"],
     "3番目のダイスのダメージが4倍になる。" + STACKS),
    (["雷のお守り", "稲妻のお守り", "迅雷のお守り", "雷神のお守り"],
     "4番目のダイスのダメージが4倍になる。" + STACKS),
    (["闇のお守り", "月影のお守り", "深淵のお守り", "魔王のお守り"],
     "5番目のダイスのダメージが4倍になる。" + STACKS),
    (["見習いの水晶玉", "占い師の水晶玉", "賢者の水晶玉", "星詠みの水晶玉"],
     "倍率ダイス（6〜8番目）のダメージが3倍になる。" + STACKS),
    (["銅の剣", "鋼の剣", "黄金の剣", "虹の聖剣"],
     "通常ダイス5個のダメージが1.5倍になる。" + STACKS),
    (["革の財布", "銀の財布", "金の財布", "虹の財布"],
     "倒したモンスターのゴールドが1.2倍になる。何個持っても効果は1回分。"),
    (["古びた砂時計", "銀の砂時計", "金の砂時計", "時の女神の砂時計"],
     "自動でダイスを振るまでの時間が0.8倍になる。" + STACKS),
    (["道化の仮面", "役者の仮面", "王者の仮面", "神々の仮面"],
     "すべての役の倍率が5倍になる。" + STACKS),
    (["布の靴", "疾風の靴", "天馬の靴", "神速の靴"],
     "ダイスが跳ねる時間が0.8倍になる。" + STACKS),
    (["木の天秤", "銀の天秤", "金の天秤", "虹の天秤"],
     "ダイス強化の値段が90%になる。" + STACKS),
]


def main():
    os.makedirs(ROOT, exist_ok=True)
    ach = []
    for i, (ty, num, arg, bp, t, goal) in enumerate(ACH):
        bonus = bonus_text(i, ty, arg)
        info = f"{goal}（{bonus}）" if bonus else goal
        ach.append({"id": i, "title": t, "info": info, "type": ty, "arg": arg, "num": num,
                    "bp": bp})
    with open(os.path.join(ROOT, "AchievmentMaster.json"), "w", encoding="utf-8") as f:
        json.dump({"achievments": ach}, f, ensure_ascii=False, indent=1)
    items = []
    for tier, tier_name in enumerate(TIERS):
        for kind, (names, desc) in enumerate(KINDS):
            slot = tier * 12 + kind
            items.append({"itemname": names[tier], "sprite": f"pictures/items/item{slot:02d}.png",
                          "Field": tier, "id": 12 if kind == 11 else kind, "type": tier_name,
                          "description": desc})
    with open(os.path.join(ROOT, "ItemDataBase.json"), "w", encoding="utf-8") as f:
        json.dump({"items": items}, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
