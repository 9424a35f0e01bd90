#!/usr/bin/env python3
"""Builds assets/data/MonsterData.json: names from monster_text.tsv, pictures and music
from the art roster, HP and gold from the curve below.

Re-tune the balance by changing the constants in CURVE; the texts and pictures stay put.
`--simulate` runs a rough greedy player over the table and prints how long each area takes.
"""
import argparse
import itertools
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

import roster  # noqa: E402

CURVE = dict(
    hp_start=14.0,        # stage 1 HP: a few rolls of the starting die
    hp_growth_early=1.21,  # HP ratio from one stage to the next at the start ...
    hp_growth_late=1.29,   # ... easing towards this ratio later on
    hp_ease_stages=40.0,   # how quickly the early ratio eases (e-folding, in stages)
    gold_start=6.0,        # stage 1 base gold
    gold_growth_early=1.45,
    gold_growth_late=1.18,
    gold_ease_stages=40.0,
    boss_hp=4.0,           # every tenth stage
    story_hp=5.0,          # story stages
    final_hp=3.0,          # the last story stage
    boss_gold=3.0,
    sig_digits=3,          # HP and gold are rounded to this many significant digits
    # From the first anchor on, HP and gold (log10, before the boss factors) follow these
    # points, straight lines in log between them. The player who takes every drop and
    # buys with BP grows by many orders of magnitude once the chests come (the extra dice
    # evolve every tenth level from about stage 80); the steep stretch up to 100 absorbs
    # that, and from there HP climbs about 30 % a stage while gold climbs 35 %, which is
    # more than the dice alone can follow: from about stage 150 the dimension resets, the BP
    # items the achievements pay for and the lasting bonuses carry the player to the last
    # story stage over some three hours. Past the table every stage adds 3 % to both.
    anchors=[
        (53, 6.09, 7.25),
        (60, 6.89, 8.2),
        (70, 7.38, 9.12),
        (80, 7.87, 9.99),
        (85, 10.4, 11.65),
        (90, 16.5, 14.7),
        (95, 22.3, 18.1),
        (100, 27.0, 19.6),
        (182, 36.4, 30.26),
    ],
)


def _log_curve(n, start, early, late, ease):
    """log10 of start * prod over stages 2..n of the eased growth ratio."""
    v = math.log10(start)
    for s in range(2, n + 1):
        v += math.log10(late + (early - late) * math.exp(-(s - 2) / ease))
    return v


def _log_anchored(n, anchors, which):
    """log10 value at stage n on the anchor line (which: 1 hp, 2 gold), None before it."""
    if not anchors or n < anchors[0][0]:
        return None
    for a, b in zip(anchors, anchors[1:]):
        if a[0] <= n <= b[0]:
            return a[which] + (b[which] - a[which]) * (n - a[0]) / (b[0] - a[0])
    a, b = anchors[-2], anchors[-1]
    return b[which] + (b[which] - a[which]) * (n - b[0]) / (b[0] - a[0])


def _round_sig(log10v, digits):
    """An exact integer with `digits` significant digits near 10**log10v (at least 1)."""
    if log10v < digits - 1:
        return max(1, round(10 ** log10v))
    e = math.floor(log10v) - (digits - 1)
    mant = round(10 ** (log10v - e))
    return mant * 10 ** e


def stage_values(n, st, curve=CURVE):
    """(hp, gold) of stage n (1-based) as Python ints."""
    c = curve
    lhp = _log_anchored(n, c["anchors"], 1)
    if lhp is None:
        lhp = _log_curve(n, c["hp_start"], c["hp_growth_early"], c["hp_growth_late"],
                         c["hp_ease_stages"])
    lg = _log_anchored(n, c["anchors"], 2)
    if lg is None:
        lg = _log_curve(n, c["gold_start"], c["gold_growth_early"], c["gold_growth_late"],
                        c["gold_ease_stages"])
    if st.tier == 1:
        lhp += math.log10(c["boss_hp"])
        lg += math.log10(c["boss_gold"])
    elif st.tier == 2:
        lhp += math.log10(c["story_hp"])
        lg += math.log10(c["boss_gold"])
    elif st.tier == 3:
        lhp += math.log10(c["final_hp"])
        lg += math.log10(c["boss_gold"] * 2)
    return _round_sig(lhp, c["sig_digits"]), _round_sig(lg, c["sig_digits"])


def read_texts(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        next(f)
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            num, name, info = line.split("\t")
            rows[int(num)] = (name, info)
    return rows


def build(curve=CURVE):
    curve = {**CURVE, **curve}
    texts = read_texts(os.path.join(HERE, "monster_text.tsv"))
    out = []
    for st in roster.all_stages():
        name, info = texts[st.stage]
        hp, gold = stage_values(st.stage, st, curve)
        out.append({"id": st.stage - 1, "monName": name, "bgID": st.bgid, "info": info,
                    "sprite": "pictures/monsters/" + st.sprite,
                    "bg_sprite": "pictures/backgrounds/" + st.bg_file,
                    "hp": str(hp), "gold": str(gold)})
    return {"monsters": out}


# ---------------------------------------------------------------- rough player model

HAND_BASE = [100, 120, 160, 480, 900, 3600, 12000, 8600]
DICE_BASE = [10, 100, 1000, 10000, 100000, 10 ** 8, 10 ** 11, 10 ** 13]
PLUS = [1, 2, 4, 8, 16]
ADD_MULTI = [2, 4, 6, 8, 10, 12, 18, 20, 50, 100]


def hand_of(faces):
    p = sum(1 for i, j in itertools.combinations(range(len(faces)), 2) if faces[i] == faces[j])
    m = {1: 1, 2: 2, 3: 3, 4: 4, 6: 5, 10: 6}
    if p in m:
        return m[p]
    if len(faces) == 5 and sorted(faces) in ([1, 2, 3, 4, 5], [2, 3, 4, 5, 6]):
        return 7
    return 0


HAND_P = {}
for nd in range(1, 6):
    cnt = [0] * 8
    for f in itertools.product(range(1, 7), repeat=nd):
        cnt[hand_of(list(f))] += 1
    HAND_P[nd] = [x / 6 ** nd for x in cnt]


def dice_price(i, lv):
    base = DICE_BASE[i]
    if lv <= 1:
        return base
    a, b = 118 ** lv // 100 ** lv, 107 ** lv // 100 ** lv
    k = ((a + b) * 8 // 10 + 10 * lv) // 3 + lv
    return base + k * (base // 10)


def strength(i, lv):
    if lv <= 0:
        return 0
    if i < 5:
        q, r = divmod(lv, 100)
        return PLUS[i] * lv if q < 1 else PLUS[i] * 10 ** q * (10 * q + r)
    t = lv // 10
    f = (2 * (i - 5) or 1) if t < 1 else (10 * t if i == 5 else 20 * t * (i - 5))
    return f * (1 + ADD_MULTI[(lv - 1) % 10]) / 2


def expected_damage(dice, hands):
    nd = sum(1 for lv in dice[:5] if lv > 0)
    s = 3.5 * sum(strength(i, dice[i]) for i in range(5))
    mult = sum(p * (HAND_BASE[h] + HAND_BASE[h] // 10 * (hands[h] - 1)) / 100
               for h, p in enumerate(HAND_P[nd]))
    for i in range(5, 8):
        if dice[i] > 0:
            s *= strength(i, dice[i])
    return s * mult


def _level_up(dice, i):
    dice[i] += 1
    if i < 5 and dice[i] % 100 == 0:
        dice[i] += 1  # the evolution step right after costs nothing


def simulate(table, roll_seconds=3.0, max_rolls_per_kill=30, hours=200):
    hp = [int(m["hp"]) for m in table["monsters"]]
    gold_of = [int(m["gold"]) for m in table["monsters"]]
    dice = [1, 0, 0, 0, 0, 0, 0, 0]
    hands = [1] * 8
    gold, t, stage = 0, 0.0, 0
    report = []

    def shop():
        nonlocal gold
        while True:
            base = expected_damage(dice, hands)
            best = None
            for i in range(8):
                if dice[i] == 0 and not (i > 0 and dice[i - 1] % 100 >= 10):
                    continue
                price = dice_price(i, dice[i])
                if price > gold:
                    continue
                saved = dice[i]
                _level_up(dice, i)
                gain = expected_damage(dice, hands) - base
                dice[i] = saved
                if best is None or gain / price > best[0]:
                    best = (gain / price, "d", i, price)
            for h in range(8):
                price = 50 * 24 ** hands[h] // 10 ** hands[h]
                if price > gold:
                    continue
                hands[h] += 1
                gain = expected_damage(dice, hands) - base
                hands[h] -= 1
                if gain > 0 and (best is None or gain / price > best[0]):
                    best = (gain / price, "h", h, price)
            if best is None:
                return
            _, kind, i, price = best
            gold -= price
            if kind == "d":
                _level_up(dice, i)
            else:
                hands[i] += 1

    while stage < len(hp) and t < hours * 3600:
        dmg = max(expected_damage(dice, hands), 1e-9)
        rolls = math.ceil(hp[stage] / dmg)
        if rolls > max_rolls_per_kill and stage > 0:
            # Farm the previous stage until stronger.
            r = math.ceil(hp[stage - 1] / dmg)
            t += r * roll_seconds
            gold += gold_of[stage - 1]
        else:
            t += rolls * roll_seconds
            gold += gold_of[stage]
            report.append((stage + 1, t, rolls))
            stage += 1
        shop()
    return report, dice, hands


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "data", "MonsterData.json"))
    ap.add_argument("--simulate", action="store_true")
    ap.add_argument("--set", action="append", default=[], help="override a curve constant, k=v")
    a = ap.parse_args()
    table = build({k: float(v) for k, v in (x.split("=") for x in a.set)})
    if a.simulate:
        rep, dice, hands = simulate(table)
        for s, t, r in rep:
            if s % 10 == 0 or s in roster.STORY_STAGES or s <= 5:
                print(f"stage {s:3d}  t={t / 60:8.1f} min  rolls={r}")
        print("dice", dice, "hands", hands)
        return
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    with open(a.out, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(f"wrote {len(table['monsters'])} monsters to {a.out}")


if __name__ == "__main__":
    main()
