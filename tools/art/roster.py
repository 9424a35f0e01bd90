"""Which monster family, colour, rank and scene each stage gets.

The game has 182 stages in 13 areas of 14 stages. Each area has one monster
family that grows stronger across the area; every tenth stage and every
story stage holds a boss. Names and descriptions live in
tools/data/monster_text.tsv; HP and gold come from tools/data/make_monster_table.py.
"""
from dataclasses import dataclass

STAGES = 182
AREA_LEN = 14
STORY_STAGES = (13, 32, 53, 84, 93, 108, 136, 147, 168, 182)

# (family, background, field music bgID, palette of seven body colours). Every area has its
# own field music (core/common.h maps the bgID to the clip: "1", "2", "8", "4", "9", "10",
# "11", "12", "13", "5", "3", "14", "15" in area order).
AREAS = [
    ("slime", "grassland", 0,
     ["#5ec8f2", "#8ee06a", "#f28dc0", "#ffd54a", "#b48cf2", "#f2784b", "#dfe6ef"]),
    ("bat", "forest", 7,
     ["#9a78d6", "#5b74c8", "#c0604a", "#4ea594", "#8a8a9e", "#dcaa44", "#4a4266"]),
    ("mushroom", "mushroom_grove", 2,
     ["#e8483f", "#4f8fe0", "#f0a23a", "#9b59c6", "#58b368", "#f06ca8", "#f5cf45"]),
    ("goblin", "cave", 4,
     ["#7cc25a", "#a9cf3c", "#5aa88a", "#c2864f", "#9275c0", "#d96d4f", "#4f7d3a"]),
    ("wolf", "snowfield", 5,
     ["#9aa5b8", "#eef2f8", "#6ea7d8", "#c98d4f", "#4a4e63", "#e0b04a", "#8e7cc3"]),
    ("skeleton", "ruins", 12,
     ["#4fc3ff", "#7dff6a", "#ff5a5a", "#c77dff", "#ffd24a", "#5affd8", "#ff8a3d"]),
    ("golem", "desert", 14,
     ["#c9a46c", "#8d8f99", "#b5673f", "#6f9160", "#4a4658", "#9fb9c9", "#d8c48a"]),
    ("crab", "seaside", 16,
     ["#e8553f", "#f28c38", "#4a9ae0", "#b05ad0", "#4fc0a8", "#f0c83a", "#e86a9a"]),
    ("ghost", "haunted_castle", 18,
     ["#e8f0ff", "#bfe2ff", "#d8c8ff", "#c4f7e0", "#ffd3e6", "#aaa2cc", "#fff0b8"]),
    ("dragon", "volcano", 6,
     ["#e0483a", "#4cae5a", "#3f7fe0", "#f0a030", "#8a4fc8", "#3a4255", "#f2d24a"]),
    ("knight", "sky_castle", 11,
     ["#b8c4d6", "#d4a640", "#5a7fc8", "#e8ecf2", "#b84a4a", "#4a9a8a", "#5a5668"]),
    ("demon", "demon_realm", 19,
     ["#9a4fd0", "#d8403f", "#4a4f9a", "#7a2f5a", "#3a3848", "#3fa898", "#e06a30"]),
    ("star", "starry_void", 20,
     ["#ffd84a", "#7ad0ff", "#ff8ad0", "#a88aff", "#8affc0", "#ff9a5a", "#f0f4ff"]),
]

BOSS_BGID = 10          # every tenth stage
STORY_BGID = 17         # early story bosses
LATE_STORY_BGID = 28    # story bosses from stage 136 on
FINAL_BGID = 24         # the last story stage


@dataclass(frozen=True)
class Stage:
    stage: int      # 1-based
    area: int
    k: int          # position in the area, 0..13
    family: str
    background: str
    color: str
    tier: int       # 0 ordinary, 1 tenth-stage boss, 2 story boss, 3 final boss
    bgid: int

    @property
    def rank(self):
        return self.k / (AREA_LEN - 1)

    @property
    def sprite(self):
        return f"m{self.stage:03d}_{self.family}.png"

    @property
    def bg_file(self):
        return f"{self.background}.jpg"


def stage(n):
    area = (n - 1) // AREA_LEN
    k = (n - 1) % AREA_LEN
    family, bg, field_bgid, colors = AREAS[area]
    tier = 0
    bgid = field_bgid
    if n % 10 == 0:
        tier, bgid = 1, BOSS_BGID
    if n in STORY_STAGES:
        tier = 2
        bgid = LATE_STORY_BGID if n >= 136 else STORY_BGID
    color = colors[k % 7]
    if n == STAGES:
        tier, bgid, family, bg = 3, FINAL_BGID, "demon", "demon_throne"
        color = "#4a3a8a"
    return Stage(n, area, k, family, bg, color, tier, bgid)


def all_stages():
    return [stage(n) for n in range(1, STAGES + 1)]


BACKGROUNDS = sorted({s.background for s in all_stages()})
