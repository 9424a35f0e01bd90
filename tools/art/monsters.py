"""Monster pictures: one drawing function per family, dressed up by rank and boss tier.

Local coordinates: the feet stand at (0, 0), the figure grows upwards (negative y)
to roughly -700 at scale 1. `render()` places it on a 1024 x 1024 transparent
picture with the feet about 10 % above the bottom edge.
"""
import math
import random

import cairo

from mgfx import (LW, OUTLINE, WHITE, aura, blush, body, brow, canvas, crown, darken, dot, ell,
                  eye, glow, ground_shadow, hexc, highlight, horn, hue_shift, lighten, mix,
                  mouth, outline_of, poly, smooth, sparkle, stroke_line, to_pil)

SIZE = 1024
FEET_Y = 922
GOLD = (1.0, 0.78, 0.22)
STEEL = (0.72, 0.76, 0.84)
BONE = (0.95, 0.91, 0.8)


class Look:
    """Everything a family function needs to know about one stage's monster."""

    def __init__(self, st):
        self.base = hexc(st.color)
        self.rank = st.rank
        self.tier = st.tier
        self.k = st.k
        self.rng = random.Random(st.stage * 7919)
        self.accent = hue_shift(self.base, 0.5, 0.1, 0.05)
        self.iris = hue_shift(self.base, 0.45, 0.25, -0.1)
        self.angry = self.rank > 0.45 or self.tier > 0
        self.aura_col = {0: None, 1: (1.0, 0.75, 0.3), 2: (1.0, 0.35, 0.5),
                         3: (0.6, 0.3, 1.0)}[st.tier]

    @property
    def mood(self):
        return "cute" if not self.angry else "angry"


def face(c, L, x, y, r, gap, mouth_y, mw, fangs=0, kind=None, iris=None):
    iris = iris or L.iris
    for side in (-1, 1):
        eye(c, x + side * gap, y, r, iris=iris, look=(0.05 * side * 0, 0.12))
        if L.angry:
            brow(c, x + side * gap, y, r, side)
    if not L.angry:
        blush(c, x - gap * 1.75, y + r * 1.1, r * 0.9)
        blush(c, x + gap * 1.75, y + r * 1.1, r * 0.9)
    mouth(c, x, mouth_y, mw, kind or ("grin" if L.angry else "smile"), fangs=fangs)


def boss_crown(c, L, x, y, w, tilt=0.0):
    if L.tier >= 2:
        crown(c, x, y, w, tilt=tilt)
    elif L.tier == 1:
        crown(c, x, y, w * 0.75, col=(0.85, 0.86, 0.9), gem=(0.2, 0.7, 0.4), spikes=3, tilt=tilt)


# ---------------------------------------------------------------- families

def slime(c, L):
    b = L.base
    path = lambda c: (c.move_to(-265, -20),
                      c.curve_to(-285, -230, -120, -330, -15, -450),
                      c.curve_to(10, -400, 60, -360, 120, -330),
                      c.curve_to(250, -260, 285, -150, 268, -20),
                      c.curve_to(200, 10, -200, 10, -265, -20), c.close_path())
    if L.rank > 0.3:
        for s in (-1, 1):
            horn(c, s * 120, -300, 90 + 60 * L.rank, s, col=lighten(L.accent, 0.5), curl=0.3)
    body(c, path, b, alpha=0.97)
    c.save()
    c.new_path()
    path(c)
    c.clip()
    for i in range(5 + int(L.rank * 6)):
        bx, by = L.rng.uniform(-200, 200), L.rng.uniform(-250, -40)
        body(c, ell(bx, by, 8 + i * 2, 8 + i * 2), lighten(b, 0.5), lw=0, alpha=0.45)
    c.restore()
    highlight(c, -130, -250, 75, 38, rot=-0.7)
    dot(c, -60, -360, 14, WHITE, 0.8)
    if L.rank > 0.62 and L.tier == 0:
        helmet = lambda c: (c.move_to(-190, -250), c.curve_to(-190, -420, 190, -420, 190, -250),
                            c.close_path())
        body(c, helmet, STEEL)
        stroke_line(c, [(0, -395), (0, -262)], darken(STEEL, 0.3), 10)
        highlight(c, -90, -330, 50, 20)
    face(c, L, 0, -170, 50, 88, -95, 42, fangs=2 if L.angry else 0)
    boss_crown(c, L, -10, -395, 210)


def bat(c, L):
    b = L.base
    wing_col = darken(b, 0.25)
    for s in (-1, 1):
        pts = [(s * 60, -400), (s * 200, -480), (s * 350, -500), (s * 440, -380),
               (s * 380, -330), (s * 330, -280), (s * 260, -310), (s * 200, -250),
               (s * 130, -300), (s * 60, -290)]
        wing = smooth(pts, tension=0.25)
        body(c, wing, wing_col)
        for tip in ((s * 350, -500), (s * 440, -380), (s * 330, -280), (s * 200, -250)):
            stroke_line(c, [(s * 80, -380), tip], darken(wing_col, 0.35), 8, 0.8)
    for s in (-1, 1):
        body(c, poly([(s * 40, -430), (s * 130, -560), (s * 140, -400)]), b)
        body(c, poly([(s * 70, -440), (s * 122, -525), (s * 125, -420)]),
             lighten(L.accent, 0.4), lw=0)
    for s in (-1, 1):
        body(c, ell(s * 45, -200, 32, 22), darken(b, 0.2))
    body(c, ell(0, -330, 160, 145), b)
    body(c, ell(0, -275, 95, 70), lighten(b, 0.45), lw=0)
    highlight(c, -70, -410, 50, 25)
    if L.rank > 0.55:
        for s in (-1, 1):
            horn(c, s * 70, -440, 80 + 50 * L.rank, s, curl=0.2)
        if L.k % 2 == 1:
            eye(c, 0, -420, 24, iris=(0.9, 0.2, 0.3))
    face(c, L, 0, -345, 40, 60, -290, 32, fangs=2, iris=(0.85, 0.2, 0.35))
    boss_crown(c, L, 0, -455, 170)


def mushroom(c, L):
    cap = L.base
    stem = (0.98, 0.92, 0.8)
    for s in (-1, 1):
        body(c, ell(s * 80, -12, 60, 32), darken(stem, 0.2))
    st = lambda c: (c.move_to(-150, -30), c.curve_to(-165, -160, -140, -260, -115, -300),
                    c.line_to(115, -300), c.curve_to(140, -260, 165, -160, 150, -30),
                    c.curve_to(90, 0, -90, 0, -150, -30), c.close_path())
    for s in (-1, 1):
        body(c, ell(s * 160, -140, 38, 30, rot=s * 0.5), stem)
    body(c, st, stem)
    capp = lambda c: (c.move_to(-330, -250), c.curve_to(-345, -600, 345, -600, 330, -250),
                      c.curve_to(210, -195, -210, -195, -330, -250), c.close_path())
    body(c, capp, cap)
    c.save()
    c.new_path()
    capp(c)
    c.clip()
    spot = (1, 1, 0.96) if L.rank < 0.5 else lighten(L.accent, 0.55)
    for (sx, sy, sr) in ((-170, -400, 55), (40, -480, 62), (200, -330, 48), (-40, -320, 34),
                         (-280, -290, 30), (150, -450, 28)):
        if L.rank >= 0.5:
            glow(c, sx, sy, sr * 2.2, lighten(L.accent, 0.3), 0.5)
        body(c, ell(sx, sy, sr, sr * 0.8), spot, lw=0)
    c.restore()
    highlight(c, -150, -470, 90, 35, rot=-0.35)
    face(c, L, 0, -175, 40, 58, -110, 32, fangs=2 if L.angry else 0)
    boss_crown(c, L, 20, -520, 190, tilt=0.12)


def goblin(c, L):
    skin = L.base
    cloth = hue_shift(darken(skin, 0.35), 0.55, -0.1)
    for s in (-1, 1):
        body(c, ell(s * 65, -45, 55, 50), darken(skin, 0.1))
    tunic = lambda c: (c.move_to(-120, -270), c.line_to(120, -270), c.line_to(160, -60),
                       c.curve_to(60, -30, -60, -30, -160, -60), c.close_path())
    body(c, tunic, cloth)
    stroke_line(c, [(-145, -120), (145, -120)], darken(cloth, 0.45), 22)
    body(c, ell(0, -120, 26, 22), GOLD)
    if L.rank > 0.6:
        for s in (-1, 1):
            body(c, ell(s * 130, -265, 70, 45), STEEL)
    # weapon
    if L.rank > 0.6:
        body(c, poly([(200, -170), (228, -180), (290, -560), (262, -575), (250, -560)]), STEEL)
        body(c, poly([(165, -210), (265, -235), (270, -205), (170, -185)]), GOLD)
    else:
        body(c, poly([(185, -160), (215, -170), (270, -420), (245, -430)]), (0.62, 0.42, 0.25))
        body(c, ell(262, -455, 55, 70, rot=0.25), (0.68, 0.46, 0.27))
    body(c, ell(-185, -190, 38, 38), skin)
    body(c, ell(195, -190, 38, 38), skin)
    for s in (-1, 1):
        body(c, smooth([(s * 150, -450), (s * 330, -520), (s * 190, -380)], tension=0.2), skin)
    body(c, ell(0, -410, 180, 150), skin)
    highlight(c, -80, -490, 60, 28)
    if L.rank > 0.3:
        hel = lambda c: (c.move_to(-175, -445), c.curve_to(-170, -600, 170, -600, 175, -445),
                         c.close_path())
        body(c, hel, STEEL if L.rank < 0.8 else GOLD)
        if L.rank > 0.8 or L.tier:
            for s in (-1, 1):
                horn(c, s * 120, -520, 110, s, curl=0.5)
    face(c, L, 0, -410, 38, 70, -335, 44, fangs=2)
    body(c, ell(0, -372, 30, 24), darken(skin, 0.15))
    boss_crown(c, L, 0, -555, 180)


def wolf(c, L):
    fur = L.base
    light = lighten(fur, 0.6)
    tail = smooth([(120, -90), (260, -160), (330, -330), (300, -420), (250, -330),
                   (180, -220), (100, -160)], tension=0.4)
    body(c, tail, fur)
    body(c, ell(0, -200, 175, 185), fur)
    chest = poly([(-90, -330), (90, -330), (70, -240), (40, -270), (20, -200), (-10, -260),
                  (-40, -190), (-60, -260), (-90, -230)])
    body(c, chest, light, lw=0)
    for s in (-1, 1):
        leg = lambda c, s=s: (c.move_to(s * 30, -170), c.line_to(s * 105, -170),
                              c.curve_to(s * 115, -60, s * 120, -10, s * 70, -5),
                              c.curve_to(s * 30, -5, s * 28, -60, s * 30, -170))
        body(c, leg, fur)
    for s in (-1, 1):
        body(c, poly([(s * 55, -520), (s * 160, -700), (s * 185, -470)]), fur)
        body(c, poly([(s * 85, -525), (s * 155, -650), (s * 165, -500)]), (1, 0.7, 0.75), lw=0)
    body(c, ell(0, -450, 185, 150), fur)
    for s in (-1, 1):
        body(c, poly([(s * 150, -430), (s * 215, -380), (s * 160, -360)]), fur, lw=0)
    highlight(c, -90, -530, 55, 25)
    body(c, ell(0, -385, 92, 62), light)
    face(c, L, 0, -470, 38, 78, -370, 34, fangs=2, kind="grin" if L.angry else "smile")
    body(c, ell(0, -415, 30, 20), (0.12, 0.1, 0.14), lw=4)
    if L.rank > 0.45:
        body(c, ell(0, -315, 130, 26), darken(L.accent, 0.3))
        for x in (-90, -30, 30, 90):
            body(c, poly([(x - 14, -305), (x + 14, -305), (x, -270)]), STEEL, lw=6)
    if L.rank > 0.75:
        for x, y, h in ((-140, -330, 90), (-190, -250, 70), (150, -330, 90)):
            body(c, poly([(x - 22, y), (x, y - h), (x + 22, y)]), (0.7, 0.9, 1.0))
    boss_crown(c, L, 0, -590, 170)


def skeleton(c, L):
    glowc = L.base
    bone = BONE if L.rank < 0.7 else (0.72, 0.72, 0.78)
    cape = darken(hue_shift(glowc, 0.0, -0.3), 0.5)
    if L.rank > 0.5:
        cp = lambda c: (c.move_to(-140, -430), c.line_to(140, -430), c.line_to(230, -30),
                        c.line_to(-230, -30), c.close_path())
        body(c, cp, cape)
    for s in (-1, 1):
        stroke_line(c, [(s * 45, -190), (s * 55, -30)], OUTLINE, 52)
        stroke_line(c, [(s * 45, -190), (s * 55, -30)], bone, 30)
        body(c, ell(s * 70, -22, 50, 24), bone)
    body(c, ell(0, -190, 80, 40), bone)
    stroke_line(c, [(0, -400), (0, -200)], OUTLINE, 40)
    stroke_line(c, [(0, -400), (0, -200)], bone, 20)
    body(c, ell(0, -320, 125, 100), darken(glowc, 0.75), lw=LW)
    glow(c, 0, -320, 90, glowc, 0.35)
    for i, y in enumerate((-380, -330, -280)):
        w = 115 - i * 12
        c.new_path()
        c.arc(0, y + 70, w, math.pi * 1.15, math.pi * 1.85)
        c.set_source_rgb(*OUTLINE)
        c.set_line_width(34)
        c.stroke()
        c.arc(0, y + 70, w, math.pi * 1.15, math.pi * 1.85)
        c.set_source_rgb(*bone)
        c.set_line_width(16)
        c.stroke()
    for s in (-1, 1):
        stroke_line(c, [(s * 110, -390), (s * 190, -300), (s * 210, -210)], OUTLINE, 44)
        stroke_line(c, [(s * 110, -390), (s * 190, -300), (s * 210, -210)], bone, 24)
    # sword and shield
    body(c, poly([(195, -200), (225, -200), (240, -600), (210, -640), (180, -600)]), STEEL)
    body(c, poly([(150, -220), (270, -220), (270, -190), (150, -190)]), GOLD)
    body(c, ell(210, -205, 34, 30), bone)
    if L.rank > 0.3:
        sh = lambda c: (c.move_to(-300, -360), c.line_to(-140, -360),
                        c.curve_to(-140, -220, -180, -150, -220, -110),
                        c.curve_to(-260, -150, -300, -220, -300, -360), c.close_path())
        body(c, sh, darken(glowc, 0.45))
        body(c, ell(-220, -270, 38, 38), GOLD)
    else:
        body(c, ell(-210, -205, 34, 30), bone)
    skull = lambda c: (c.arc(0, -540, 170, 0, 2 * math.pi))
    body(c, skull, bone)
    body(c, poly([(-95, -415), (95, -415), (85, -355), (-85, -355)]), bone)
    for x in (-50, 0, 50):
        stroke_line(c, [(x, -410), (x, -362)], OUTLINE, 6)
    highlight(c, -70, -620, 60, 25)
    for s in (-1, 1):
        body(c, ell(s * 68, -530, 52, 58), (0.12, 0.06, 0.14), lw=6)
        eye(c, s * 68, -525, 26, iris=glowc, mood="glow")
    body(c, poly([(0, -470), (-20, -440), (20, -440)]), (0.12, 0.06, 0.14), lw=4)
    if L.rank > 0.6 and L.tier == 0:
        for s in (-1, 1):
            horn(c, s * 120, -640, 120, s, col=bone, curl=0.6)
    boss_crown(c, L, 0, -690, 200)


def golem(c, L):
    st = L.base
    rune = hue_shift(st, 0.5, 0.6, 0.4) if L.rank < 0.5 else (0.35, 0.95, 1.0)
    if L.k % 7 == 5:
        rune = (1.0, 0.55, 0.2)
    for s in (-1, 1):
        body(c, poly([(s * 40, -170), (s * 160, -170), (s * 165, -10), (s * 30, -10)]),
             darken(st, 0.1))

    def rr(x, y, w, h, r):
        def p(c):
            c.new_sub_path()
            c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
            c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
            c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
            c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
            c.close_path()
        return p
    body(c, rr(-215, -500, 430, 360, 80), st)
    for seg in ([(-120, -460), (-80, -400), (-110, -330)], [(110, -240), (70, -200), (90, -160)]):
        stroke_line(c, seg, darken(st, 0.45), 9)
    glow(c, 0, -330, 120, rune, 0.6)
    stroke_line(c, [(-45, -370), (0, -300), (45, -370), (0, -330), (-45, -370)], rune, 14)
    body(c, rr(-120, -640, 240, 170, 55), st)
    highlight(c, -60, -605, 50, 22)
    for s in (-1, 1):
        eye(c, s * 50, -560, 30, iris=rune, mood="glow")
    if L.angry:
        stroke_line(c, [(-95, -615), (-20, -590)], darken(st, 0.6), 14)
        stroke_line(c, [(95, -615), (20, -590)], darken(st, 0.6), 14)
    for s in (-1, 1):
        body(c, ell(s * 245, -440, 85, 80), lighten(st, 0.08))
        body(c, rr(s * 265 - 70, -420, 140, 190, 50), st)
        body(c, ell(s * 270, -200, 92, 82), lighten(st, 0.05))
    if L.rank < 0.45:
        for x, y, r in ((-150, -505, 40), (-90, -515, 30), (130, -500, 35), (-40, -650, 30)):
            body(c, ell(x, y, r * 1.4, r * 0.7), (0.45, 0.72, 0.3), lw=6)
    else:
        for x, y, h, a in ((-160, -500, 130, -0.3), (-100, -505, 90, -0.1), (150, -495, 120, 0.3),
                           (260, -505, 90, 0.4)):
            c.save()
            c.translate(x, y)
            c.rotate(a)
            body(c, poly([(-26, 0), (0, -h), (26, 0), (0, 20)]), lighten(rune, 0.2))
            c.restore()
    boss_crown(c, L, 0, -630, 190)


def crab(c, L):
    sh = L.base
    for s in (-1, 1):
        for i in range(3):
            x0 = s * (90 + i * 55)
            pts = [(x0, -170), (x0 + s * 90, -150 + i * 8), (x0 + s * 110, -10)]
            stroke_line(c, pts, OUTLINE, 36)
            stroke_line(c, pts, darken(sh, 0.15), 18)
    for s in (-1, 1):
        stroke_line(c, [(s * 180, -250), (s * 280, -330), (s * 300, -400)], OUTLINE, 52)
        stroke_line(c, [(s * 180, -250), (s * 280, -330), (s * 300, -400)], sh, 30)
        c.save()
        c.translate(s * 320, -470)
        c.rotate(s * 0.35)
        body(c, ell(0, 0, 105, 80), sh)
        low = lambda c: (c.move_to(-10 * s, -10), c.curve_to(s * 60, -30, s * 140, -100, s * 110,
                                                             -160),
                         c.curve_to(s * 60, -120, s * 20, -80, -10 * s, -40), c.close_path())
        body(c, low, lighten(sh, 0.1))
        highlight(c, -30 * s, -25, 40, 18)
        c.restore()
    for s in (-1, 1):
        stroke_line(c, [(s * 60, -300), (s * 80, -420)], OUTLINE, 30)
        stroke_line(c, [(s * 60, -300), (s * 80, -420)], sh, 14)
    shell = lambda c: (c.move_to(-250, -190), c.curve_to(-260, -360, 260, -360, 250, -190),
                       c.curve_to(180, -90, -180, -90, -250, -190), c.close_path())
    if L.rank > 0.4:
        for x in (-160, -80, 0, 80, 160):
            body(c, poly([(x - 30, -290), (x, -340 - 30 * L.rank - (20 if x == 0 else 0)),
                          (x + 30, -290)]), lighten(sh, 0.25))
    body(c, shell, sh)
    highlight(c, -90, -275, 80, 25, rot=-0.2)
    for s in (-1, 1):
        eye(c, s * 85, -450, 44, iris=(0.15, 0.3, 0.6))
        if L.angry:
            brow(c, s * 85, -450, 44, s)
    blush(c, -150, -200, 40)
    blush(c, 150, -200, 40)
    mouth(c, 0, -205, 38, "grin" if L.angry else "smile", fangs=0)
    for bx, by, br in ((-350, -620, 20), (-310, -700, 13), (360, -640, 16)):
        c.new_path()
        c.arc(bx, by, br, 0, 2 * math.pi)
        c.set_source_rgba(0.8, 0.95, 1, 0.8)
        c.set_line_width(5)
        c.stroke()
        dot(c, bx - br * 0.35, by - br * 0.35, br * 0.25, WHITE, 0.9)
    boss_crown(c, L, 0, -330, 170)


def ghost(c, L):
    col = L.base
    glowc = hue_shift(col, 0.0, 0.5, 0.0)
    glow(c, 0, -400, 360, glowc, 0.35)
    sheet = smooth([(0, -660), (170, -600), (215, -420), (220, -260), (250, -170),
                    (300, -150), (230, -120), (160, -150), (100, -120), (40, -160),
                    (-30, -120), (-100, -160), (-160, -125), (-215, -170), (-220, -330),
                    (-200, -520), (-150, -620)], tension=0.55)
    for s in (-1, 1):
        body(c, ell(s * 230, -360, 60, 40, rot=s * -0.6), col, alpha=0.9)
    body(c, sheet, col, alpha=0.92)
    highlight(c, -90, -560, 60, 30)
    for s in (-1, 1):
        c.save()
        body(c, ell(s * 70, -440, 40, 52), (0.12, 0.08, 0.2), lw=0)
        dot(c, s * 70 - 12, -460, 12, WHITE)
        dot(c, s * 70 + 10, -425, 5, WHITE)
        c.restore()
        if L.angry:
            brow(c, s * 70, -440, 40, s, col=darken(glowc, 0.6))
    blush(c, -130, -385, 40)
    blush(c, 130, -385, 40)
    mouth(c, 0, -370, 38, "o" if not L.angry else "grin", fangs=2 if L.angry else 0)
    if L.rank > 0.35:
        lx, ly = 280, -280
        stroke_line(c, [(220, -330), (lx, ly - 50)], OUTLINE, 10)
        glow(c, lx, ly + 20, 130, (1.0, 0.75, 0.3), 0.6)
        body(c, poly([(lx - 45, ly - 40), (lx + 45, ly - 40), (lx + 55, ly + 80),
                      (lx - 55, ly + 80)]), (0.35, 0.28, 0.3))
        body(c, ell(lx, ly + 20, 30, 45), (1.0, 0.85, 0.4), lw=0)
    if L.rank > 0.6 and L.tier == 0:
        hat = lambda c: (c.move_to(-190, -590), c.curve_to(-60, -600, -30, -760, 60, -860),
                         c.curve_to(60, -760, 80, -650, 190, -600),
                         c.curve_to(60, -560, -60, -560, -190, -590), c.close_path())
        body(c, hat, darken(hue_shift(col, 0.6, 0.4), 0.55))
        stroke_line(c, [(-120, -615), (130, -612)], L.accent, 18)
    boss_crown(c, L, 0, -630, 190)


def dragon(c, L):
    sc = L.base
    belly = lighten(hue_shift(sc, 0.08, -0.2), 0.55)
    wing = darken(sc, 0.2)
    for s in (-1, 1):
        pts = [(s * 90, -420), (s * 220, -620), (s * 360, -660), (s * 330, -540),
               (s * 300, -470), (s * 240, -460), (s * 190, -380), (s * 110, -330)]
        body(c, smooth(pts, tension=0.3), wing)
        body(c, smooth([(s * 120, -400), (s * 230, -580), (s * 310, -600), (s * 280, -500),
                        (s * 200, -420)], tension=0.3), lighten(L.accent, 0.3), lw=0)
    tail = smooth([(100, -80), (250, -110), (350, -200), (370, -290), (330, -230), (250, -160),
                   (120, -150)], tension=0.45)
    body(c, tail, sc)
    body(c, poly([(345, -270), (420, -340), (400, -250), (360, -230)]), L.accent)
    for s in (-1, 1):
        body(c, ell(s * 95, -30, 70, 40), darken(sc, 0.1))
    body(c, ell(0, -230, 190, 205), sc)
    body(c, ell(0, -200, 115, 150), belly, lw=0)
    for y in (-300, -240, -180, -120):
        stroke_line(c, [(-80, y), (80, y)], darken(belly, 0.2), 7)
    for s in (-1, 1):
        body(c, ell(s * 160, -290, 45, 60, rot=s * -0.5), sc)
    for s in (-1, 1):
        horn(c, s * 100, -600, 130 + 40 * L.rank, s, curl=0.5)
        if L.rank > 0.55:
            horn(c, s * 160, -560, 80, s, curl=0.2)
    body(c, ell(0, -500, 200, 155), sc)
    for x, y in ((-40, -660), (0, -665), (40, -660)):
        body(c, poly([(x - 18, y + 20), (x, y - 25), (x + 18, y + 20)]), L.accent, lw=6)
    highlight(c, -90, -590, 60, 25)
    body(c, ell(0, -425, 120, 68), lighten(sc, 0.25))
    dot(c, -35, -440, 10, OUTLINE)
    dot(c, 35, -440, 10, OUTLINE)
    face(c, L, 0, -525, 42, 88, -410, 50, fangs=2, kind="grin")
    if L.tier >= 1 or L.rank > 0.8:
        glow(c, -230, -380, 110, (1.0, 0.6, 0.2), 0.6)
        for i in range(5):
            sparkle(c, -230 - i * 25, -380 + (i % 2) * 30 - 20, 22, (1.0, 0.85, 0.4))
    boss_crown(c, L, 0, -640, 200)


def knight(c, L):
    met = L.base
    plume = L.accent
    if L.tier or L.rank > 0.5:
        cape = lambda c: (c.move_to(-150, -460), c.line_to(150, -460), c.line_to(250, -20),
                          c.curve_to(80, 0, -80, 0, -250, -20), c.close_path())
        body(c, cape, darken(plume, 0.3))
    for s in (-1, 1):
        body(c, poly([(s * 25, -190), (s * 120, -190), (s * 130, -20), (s * 20, -20)]), met)
        body(c, ell(s * 80, -20, 65, 26), darken(met, 0.15))
    chest = lambda c: (c.move_to(-170, -450), c.line_to(170, -450), c.curve_to(170, -300, 150,
                                                                               -200, 120, -170),
                       c.line_to(-120, -170), c.curve_to(-150, -200, -170, -300, -170, -450),
                       c.close_path())
    body(c, chest, met)
    stroke_line(c, [(0, -440), (0, -190)], darken(met, 0.25), 8)
    body(c, poly([(-135, -210), (135, -210), (145, -160), (-145, -160)]), darken(plume, 0.2))
    glow(c, 0, -340, 70, lighten(plume, 0.4), 0.5)
    body(c, poly([(0, -390), (35, -340), (0, -290), (-35, -340)]), lighten(plume, 0.3))
    highlight(c, -80, -400, 50, 22)
    # sword (right) and shield (left)
    body(c, poly([(215, -200), (245, -200), (262, -640), (230, -690), (198, -640)]),
         (0.85, 0.88, 0.95))
    body(c, poly([(160, -230), (300, -230), (300, -195), (160, -195)]), GOLD)
    body(c, ell(230, -215, 36, 36), met)
    sh = lambda c: (c.move_to(-330, -430), c.line_to(-140, -430),
                    c.curve_to(-140, -270, -180, -170, -235, -110),
                    c.curve_to(-290, -170, -330, -270, -330, -430), c.close_path())
    body(c, sh, lighten(met, 0.1))
    body(c, poly([(-235, -400), (-200, -330), (-235, -200), (-270, -330)]), plume)
    for s in (-1, 1):
        body(c, ell(s * 185, -430, 80, 55), lighten(met, 0.05))
    pl = smooth([(-10, -700), (60, -800), (200, -820), (150, -760), (230, -730), (120, -700),
                 (40, -660)], tension=0.45)
    body(c, pl, plume)
    helm = lambda c: (c.move_to(-150, -450), c.curve_to(-170, -760, 170, -760, 150, -450),
                      c.close_path())
    body(c, helm, met)
    visor = lambda c: (c.move_to(-120, -600), c.line_to(120, -600), c.line_to(105, -520),
                       c.line_to(-105, -520), c.close_path())
    body(c, visor, (0.1, 0.07, 0.14), lw=8)
    for s in (-1, 1):
        eye(c, s * 50, -560, 26, iris=lighten(plume, 0.3), mood="glow")
    if L.angry:
        for s in (-1, 1):
            stroke_line(c, [(s * 95, -592), (s * 20, -575)], met, 10)
    for y in (-500, -475):
        stroke_line(c, [(-60, y), (60, y)], darken(met, 0.35), 8)
    highlight(c, -70, -680, 50, 22)
    boss_crown(c, L, 0, -700, 190)


def demon(c, L):
    sk = L.base
    wing = darken(sk, 0.35)
    big = L.tier >= 2
    for s in (-1, 1):
        pts = [(s * 80, -430), (s * 230, -600), (s * 420, -640), (s * 470, -470),
               (s * 400, -430), (s * 350, -360), (s * 270, -390), (s * 200, -300),
               (s * 110, -330)]
        body(c, smooth(pts, tension=0.25), wing)
        for tip in ((s * 420, -640), (s * 470, -470), (s * 350, -360), (s * 200, -300)):
            stroke_line(c, [(s * 100, -420), tip], darken(wing, 0.4), 8, 0.8)
    if big:
        cape = lambda c: (c.move_to(-160, -440), c.line_to(160, -440), c.line_to(290, -10),
                          c.curve_to(100, 10, -100, 10, -290, -10), c.close_path())
        body(c, cape, (0.55, 0.08, 0.15) if L.tier == 2 else (0.12, 0.08, 0.22))
        c.save()
        c.new_path()
        cape(c)
        c.clip()
        glow(c, 0, -200, 260, (0.9, 0.2, 0.9) if L.tier == 3 else (1, 0.3, 0.2), 0.35)
        c.restore()
    tail = smooth([(80, -100), (230, -80), (330, -160), (320, -250), (300, -180), (230, -130),
                   (100, -150)], tension=0.4)
    body(c, tail, sk)
    body(c, poly([(300, -240), (350, -310), (360, -220)]), sk)
    for s in (-1, 1):
        body(c, ell(s * 80, -30, 60, 38), darken(sk, 0.3))
    body(c, ell(0, -230, 170, 185), sk)
    body(c, ell(0, -200, 100, 120), lighten(sk, 0.35), lw=0)
    # trident
    stroke_line(c, [(230, -60), (250, -620)], OUTLINE, 34)
    stroke_line(c, [(230, -60), (250, -620)], (0.55, 0.35, 0.25), 18)
    tri = lambda c: (c.move_to(180, -600), c.curve_to(180, -660, 200, -690, 195, -720),
                     c.line_to(215, -680), c.line_to(230, -640), c.line_to(250, -740),
                     c.line_to(270, -640), c.line_to(285, -680), c.line_to(305, -720),
                     c.curve_to(300, -690, 320, -660, 320, -600), c.close_path())
    body(c, tri, GOLD if L.tier else STEEL)
    body(c, ell(215, -280, 40, 40), sk)
    body(c, ell(-160, -280, 40, 50, rot=0.4), sk)
    for s in (-1, 1):
        horn(c, s * 110, -580, 160 + 60 * L.rank + (60 if big else 0), s,
             col=(0.25, 0.2, 0.3) if L.k % 2 else BONE, curl=0.75)
    body(c, ell(0, -480, 175, 150), sk)
    for s in (-1, 1):
        body(c, poly([(s * 160, -500), (s * 250, -540), (s * 170, -440)]), sk)
    highlight(c, -80, -560, 55, 25)
    face(c, L, 0, -500, 42, 75, -410, 54, fangs=4, kind="grin", iris=(1.0, 0.3, 0.3)
         if L.tier < 3 else (0.9, 0.4, 1.0))
    if L.tier:
        crown(c, 0, -615, 230 if big else 160, col=GOLD if L.tier != 3 else (0.75, 0.6, 1.0),
              gem=(0.9, 0.1, 0.3))


def star(c, L):
    col = L.base
    ring = lighten(L.accent, 0.4)
    cy = -400
    glow(c, 0, cy, 380, col, 0.35)

    def ringpath(front):
        c.save()
        c.translate(0, cy + 40)
        c.rotate(-0.22)
        c.scale(390, 95)
        c.new_path()
        if front:
            c.arc(0, 0, 1, 0, math.pi)
        else:
            c.arc(0, 0, 1, math.pi, 2 * math.pi)
        c.restore()
        c.set_source_rgb(*OUTLINE)
        c.set_line_width(30)
        c.stroke_preserve()
        c.set_source_rgb(*ring)
        c.set_line_width(14)
        c.stroke()
    if L.rank > 0.25:
        ringpath(False)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 300 if i % 2 == 0 else 165
        pts.append((r * math.cos(a), cy + 20 + r * math.sin(a)))
    shape = smooth(pts, tension=0.18)
    body(c, shape, col)
    c.save()
    c.new_path()
    shape(c)
    c.clip()
    for i in range(14):
        sparkle(c, L.rng.uniform(-250, 250), L.rng.uniform(cy - 250, cy + 250),
                L.rng.uniform(8, 20), WHITE, 0.7)
    c.restore()
    highlight(c, -70, cy - 110, 50, 25)
    face(c, L, 0, cy + 10, 40, 62, cy + 85, 34, fangs=2 if L.angry else 0,
         iris=darken(L.accent, 0.3))
    if L.rank > 0.25:
        ringpath(True)
    for i in range(3 + int(L.rank * 4)):
        a = i * 2.1 + L.k
        sparkle(c, 360 * math.cos(a), cy + 300 * math.sin(a) * 0.8, 28, lighten(col, 0.5))
    boss_crown(c, L, 0, cy - 250, 170)


FAMILIES = dict(slime=slime, bat=bat, mushroom=mushroom, goblin=goblin, wolf=wolf,
                skeleton=skeleton, golem=golem, crab=crab, ghost=ghost, dragon=dragon,
                knight=knight, demon=demon, star=star)
FLOATING = {"bat", "ghost", "star"}
HEIGHT = dict(slime=470, bat=560, mushroom=560, goblin=620, wolf=720, skeleton=720,
              golem=680, crab=720, ghost=700, dragon=720, knight=840, demon=760, star=720)


def render(st):
    L = Look(st)
    surf, c = canvas(SIZE, SIZE)
    fam = st.family
    # Size grows with rank; bosses are larger still, but everything stays inside the frame.
    grow = 0.72 + 0.22 * L.rank + {0: 0.0, 1: 0.1, 2: 0.16, 3: 0.2}[L.tier]
    top_room = FEET_Y - (95 if L.tier else 60)
    scale = min(grow * 1.15, top_room / (HEIGHT[fam] + (150 if L.tier else 0)))
    if L.aura_col:
        aura(c, SIZE / 2, FEET_Y - scale * HEIGHT[fam] * 0.55, 500, L.aura_col,
             rays=14 if L.tier >= 2 else 10, a=0.6 if L.tier >= 2 else 0.45, seed=st.stage)
    lift = 70 if fam in FLOATING else 0
    ground_shadow(c, SIZE / 2, FEET_Y, scale * (230 if fam != "crab" else 300),
                  0.22 if lift else 0.32)
    c.save()
    c.translate(SIZE / 2, FEET_Y - lift * scale)
    c.scale(scale, scale)
    FAMILIES[fam](c, L)
    c.restore()
    if L.tier:
        rng = random.Random(st.stage)
        for _ in range(6 if L.tier == 1 else 10):
            sparkle(c, rng.uniform(120, 904), rng.uniform(120, 700), rng.uniform(14, 30),
                    lighten(L.aura_col, 0.5), 0.9)
    return to_pil(surf)
