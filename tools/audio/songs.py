"""The game's music, written as short loops for music.Song.

Notation: chords are scale degrees per bar (0 = I), space-separated halves for two chords
in a bar, 'h' = harmonic minor (major V), '7' = add seventh. Note patterns are
'degree/length' with lengths in grid steps (16 per 4/4 bar, 12 per 6/8 bar); degrees are
relative to the bar's chord root, '=d' is absolute (scale degree d), 'r' is a rest.
"""

# Reusable voices.
SQUARE = {"wave": "pulse", "duty": 0.5, "cutoff": 5000.0}
PULSE25 = {"wave": "pulse", "duty": 0.25, "cutoff": 5500.0}
PULSE12 = {"wave": "pulse", "duty": 0.125, "cutoff": 6000.0}
TRI = {"wave": "tri", "cutoff": 8000.0}
BRASS = {"wave": "saw", "cutoff": 3200.0, "detune": 8.0}
PLUCK = {"env": (0.002, 0.12, 0.0, 0.05)}
BELL = {"env": (0.002, 0.35, 0.08, 0.25)}

FOUR = {"k": "x.......x.x.....", "s": "....x.......x...", "h": "..x...x...x...x."}


def v(*layers, **extra):
    out = {}
    for layer in layers:
        out.update(layer)
    out.update(extra)
    return out


SONGS = {}

# Cheerful field: bouncy major, classic square lead over an octave bass.
SONGS["1"] = {
    "bpm": 132, "root": 60, "scale": "major", "seed": 1,
    "chords": ["0", "4", "5", "3", "0", "4", "3 4", "0"],
    "lead": v(PULSE25, center=76, vol=-6, env=(0.004, 0.08, 0.55, 0.06),
              vib=(0.15, 5.5, 0.18), echo=(0.34, 0.3, 0.22), pan=0.0,
              bars="A B C B A B C D", patterns={
                  "A": "0/2 2/2 4/4 2/2 4/2 7/4",
                  "B": "4/3 2/1 0/2 2/2 4/6 r/2",
                  "C": "7/2 6/2 4/2 2/2 4/4 2/4",
                  "D": "=2/4 =1/2 =0/10"}),
    "bass": v(TRI, center=40, vol=-4, gate=0.7, env=(0.003, 0.1, 0.7, 0.04),
              bars="P P P P P P Q P", patterns={
                  "P": "0/2 r/2 7/2 r/2 4/2 r/2 7/2 r/2",
                  "Q": "0/4 4/4 7/4 4/4"}),
    "arp": v(PULSE12, PLUCK, center=67, vol=-15, pan=-0.35, pattern="0 1 2 1", rate=2),
    "drums": {"bars": "A A A F", "patterns": {
        "A": FOUR,
        "F": {"k": "x.......x.......", "s": "....x.......x.xx", "h": "..x...x...x....."}}},
}

# Forest: lilting 6/8 with a flute-like triangle and a plucked harp.
SONGS["2"] = {
    "bpm": 68, "beats": 2, "steps": 12, "root": 62, "scale": "major", "seed": 2,
    "chords": ["0", "3", "0", "4", "5", "3", "4", "0"],
    "lead": v(TRI, center=76, vol=-4, env=(0.02, 0.2, 0.7, 0.12), vib=(0.25, 5.0, 0.2),
              echo=(0.44, 0.35, 0.3), gate=0.95,
              bars="A B A C A B C D", patterns={
                  "A": "0/2 2/1 4/3 2/2 0/1 2/3",
                  "B": "4/3 5/3 4/2 2/1 0/3",
                  "C": "2/2 4/1 7/3 6/2 4/1 2/3",
                  "D": "=1/3 =-1/3 =0/6"}),
    "bass": v(TRI, center=38, vol=-5, env=(0.01, 0.3, 0.5, 0.1),
              bars="P P P Q P P Q P", patterns={"P": "0/6 4/6", "Q": "0/3 4/3 7/6"}),
    "arp": v(PULSE25, PLUCK, center=69, vol=-15, pan=-0.3, echo=(0.29, 0.3, 0.25),
             pattern="0 1 2 3 2 1", rate=2),
    "drums": {"bars": "A", "levels": {"k": -10, "h": -22},
              "patterns": {"A": {"k": "x.....x.....", "h": "..x.xx..x.xx"}}},
}

# Adventurous march: dotted rhythms, snare rolls, brass pad.
SONGS["3"] = {
    "bpm": 116, "root": 58, "scale": "major", "seed": 3,
    "chords": ["0", "3", "4", "0", "5", "1", "4", "0"],
    "lead": v(PULSE25, center=72, vol=-6, env=(0.004, 0.1, 0.6, 0.05), vib=(0.12, 6.0, 0.2),
              bars="A B A C A B C D", patterns={
                  "A": "0/3 0/1 4/4 4/3 2/1 0/4",
                  "B": "2/3 2/1 4/2 2/2 0/8",
                  "C": "4/3 4/1 7/4 6/3 4/1 2/4",
                  "D": "=4/3 =2/1 =1/4 =0/8"}),
    "pad": v(BRASS, center=62, vol=-17, env=(0.06, 0.3, 0.7, 0.15), pan=0.25),
    "bass": v(TRI, center=41, vol=-4, gate=0.8, bars="P", patterns={"P": "0/4 4/4 0/4 4/4"}),
    "drums": {"bars": "A A A F", "levels": {"s": -12},
              "patterns": {
                  "A": {"k": "x.......x.......", "s": "X..xx.x.X..xx.xx"},
                  "F": {"k": "x.......x.......", "s": "X..xx.x.XxxxXxXx"}}},
}

# Cave: slow, sparse and echoing, with water drips.
SONGS["4"] = {
    "bpm": 84, "root": 57, "scale": "minor", "seed": 4,
    "chords": ["0", "5", "3", "4h", "0", "5", "1", "4h"],
    "lead": v(TRI, center=69, vol=-5, env=(0.03, 0.3, 0.6, 0.2), vib=(0.2, 4.5, 0.3),
              echo=(0.536, 0.45, 0.4), pan=-0.1,
              bars="A B C D A B A D", patterns={
                  "A": "0/4 4/4 2/8",
                  "B": "4/2 3/2 2/4 r/8",
                  "C": "7/6 6/2 4/8",
                  "D": "2/4 1/4 0/8"}),
    "arp": v(PULSE12, PLUCK, center=64, vol=-18, pan=0.3, echo=(0.357, 0.4, 0.3),
             pattern="0 2 1 2", rate=4),
    "arp2": v({"wave": "sine"}, env=(0.001, 0.05, 0.0, 0.04), center=91, vol=-17, pan=0.5,
              echo=(0.268, 0.5, 0.45), rate=1,
              pattern=". . . 3 . . . . . . 2 . . . . . . . . . . . . . . . . 4 . . . ."),
    "bass": v(TRI, center=33, vol=-5, env=(0.05, 0.5, 0.8, 0.3), gate=0.98,
              bars="P", patterns={"P": "0/8 0/8"}),
    "drums": {"bars": "A", "levels": {"k": -9, "t": -14},
              "patterns": {"A": {"k": "x.........x.....", "t": "..............x."}}},
}

# Tense: driving eighth-note ostinato, staccato minor lead.
SONGS["5"] = {
    "bpm": 148, "root": 52, "scale": "minor", "seed": 5,
    "chords": ["0", "0", "5", "4h", "0", "0", "3", "4h"],
    "lead": v(PULSE25, center=76, vol=-7, gate=0.6, env=(0.003, 0.08, 0.5, 0.04),
              bars="A A B C A A B D", patterns={
                  "A": "0/2 0/2 2/2 0/2 3/2 2/2 0/2 -1/2",
                  "B": "4/4 3/2 2/2 1/4 r/4",
                  "C": "7/2 r/2 7/2 6/2 4/4 3/4",
                  "D": "=0/2 =-1/2 =1/2 =-1/2 =0/8"}),
    "bass": v(SQUARE, center=40, vol=-9, cutoff=1600.0, gate=0.55,
              env=(0.002, 0.06, 0.6, 0.03),
              bars="P", patterns={"P": "0/2 0/2 7/2 0/2 0/2 7/2 0/2 6/2"}),
    "arp": v(PULSE12, PLUCK, center=64, vol=-20, pan=0.35, pattern="0 1 2 1 0 1 2 3", rate=1),
    "drums": {"bars": "A A A F", "levels": {"h": -21},
              "patterns": {
                  "A": {"k": "x..x..x...x..x..", "s": "....x.......x...",
                        "h": "xxxxxxxxxxxxxxxx"},
                  "F": {"k": "x..x..x...x.....", "s": "....x.......xxxx",
                        "h": "xxxxxxxxxxxx...."}}},
}

# Heroic: brassy lead over i-VII-VI-VII, big drums with crashes.
SONGS["6"] = {
    "bpm": 138, "root": 62, "scale": "minor", "seed": 6,
    "chords": ["0", "6", "5", "6", "0", "6", "5", "4h"],
    "lead": v(BRASS, center=74, vol=-7, env=(0.01, 0.15, 0.7, 0.08), vib=(0.15, 5.5, 0.25),
              echo=(0.326, 0.25, 0.18),
              bars="A B C B A B C D", patterns={
                  "A": "0/4 4/4 7/6 6/2",
                  "B": "7/3 6/3 4/2 7/8",
                  "C": "4/2 2/2 0/4 2/4 4/4",
                  "D": "2/4 4/4 6/4 7/4"}),
    "counter": v(SQUARE, center=62, vol=-16, env=(0.02, 0.2, 0.7, 0.1), pan=-0.3,
                 bars="X Y", patterns={"X": "0/8 2/8", "Y": "4/16"}),
    "bass": v(TRI, center=38, vol=-3, gate=0.8,
              bars="P", patterns={"P": "0/2 7/2 0/2 7/2 0/2 7/2 0/2 7/2"}),
    "drums": {"bars": "C A A F", "patterns": {
        "A": v(FOUR, h="x.x.x.x.x.x.x.x."),
        "C": v(FOUR, h="..x.x.x.x.x.x.x.", c="x..............."),
        "F": {"k": "x.......x.......", "s": "....x...", "t": "........x.x.xx.x",
              "h": "x.x.x.x........."}}},
}

# Dark castle: slow minor lament, organ pad and a bell lead.
SONGS["7"] = {
    "bpm": 92, "root": 60, "scale": "minor", "seed": 7,
    # The bell lead's attacks are sharp: without their peaks trimmed the song would sit under
    # the music's loudness to keep within the peak cap.
    "crest_db": 12.3,
    "chords": ["0", "6", "5", "4h", "3", "0", "1", "4h"],
    "lead": v(PULSE12, BELL, center=72, vol=-5, echo=(0.489, 0.4, 0.35), pan=0.1,
              bars="A B A C A B C D", patterns={
                  "A": "0/4 2/4 4/4 3/4",
                  "B": "4/6 3/2 2/8",
                  "C": "7/4 6/2 4/2 3/4 2/4",
                  "D": "=-1/4 =1/4 =-1/8"}),
    "pad": v(SQUARE, center=60, vol=-15, cutoff=1800.0, detune=6.0,
             env=(0.08, 0.4, 0.8, 0.2), pan=-0.2),
    "bass": v(TRI, center=36, vol=-4, bars="P", patterns={"P": "0/8 0/4 7/4"}),
    "drums": {"bars": "A", "levels": {"k": -7, "s": -11, "t": -10},
              "patterns": {"A": {"k": "x.......x..x....", "s": "........x.......",
                                 "t": "..............x."}}},
}

# Strongest boss (A): fast runs, double kick, 16-bar form.
SONGS["98"] = {
    "bpm": 168, "root": 54, "scale": "minor", "seed": 98,
    "chords": ["0", "0", "5", "6", "0", "0", "3", "4h",
               "5", "6", "0", "0", "5", "6", "3 4h", "4h"],
    "lead": v(PULSE25, center=78, vol=-8, env=(0.003, 0.08, 0.6, 0.04),
              echo=(0.268, 0.25, 0.16),
              bars="A B A C A B C D", patterns={
                  "A": "0/2 2/2 4/2 7/2 6/2 4/2 2/2 4/2",
                  "B": "7/4 6/2 4/2 6/4 4/4",
                  "C": "0/6 2/2 4/8",
                  "D": "=4/2 =3/2 =2/2 =1/2 =0/2 =-1/2 =1/2 =-1/2"}),
    "counter": v(BRASS, center=66, vol=-15, cutoff=2400.0, env=(0.03, 0.3, 0.7, 0.1),
                 pan=-0.3, bars="X Y", patterns={"X": "0/16", "Y": "2/8 4/8"}),
    "bass": v(SQUARE, center=42, vol=-10, cutoff=1400.0, gate=0.6, env=(0.002, 0.05, 0.6, 0.02),
              bars="P", patterns={
                  "P": "0/1 0/1 7/1 0/1 0/1 0/1 7/1 0/1 0/1 0/1 7/1 0/1 5/1 4/1 2/1 1/1"}),
    "drums": {"bars": "C A A A A A A F", "levels": {"k": -8},
              "patterns": {
                  "A": {"k": "x.x.x.x.x.x.x.x.", "s": "....X.......X...",
                        "h": "x.x.x.x.x.x.x.x."},
                  "C": {"k": "x.x.x.x.x.x.x.x.", "s": "....X.......X...",
                        "c": "x..............."},
                  "F": {"k": "x.x.x.x.x.x.x.x.", "s": "....X...X.X.XXXX",
                        "t": "..............xx"}}},
}

# Strongest boss (B): phrygian menace, saw lead and a 16th arpeggio.
SONGS["99"] = {
    "bpm": 156, "root": 55, "scale": "phrygian", "seed": 99,
    "chords": ["0", "1", "0", "6", "0", "1", "5", "6",
               "3", "1", "0", "6", "5", "1", "0", "6"],
    "lead": v(BRASS, center=79, vol=-9, cutoff=3600.0, env=(0.006, 0.12, 0.7, 0.06),
              vib=(0.12, 6.0, 0.2),
              bars="A B A C A B D C", patterns={
                  "A": "0/3 1/3 0/2 4/4 3/4",
                  "B": "7/4 4/2 5/2 4/8",
                  "C": "0/2 0/2 1/2 0/2 -1/4 0/4",
                  "D": "4/2 5/2 4/2 2/2 1/2 2/2 0/4"}),
    "arp": v(PULSE12, PLUCK, center=67, vol=-20, pan=0.35, pattern="0 1 2 3 2 1", rate=1),
    "bass": v(TRI, center=43, vol=-3, gate=0.7,
              bars="P", patterns={"P": "0/2 0/2 0/2 1/2 0/2 0/2 6/2 0/2"}),
    "drums": {"bars": "C A A F A A A F", "patterns": {
        "A": {"k": "x..x..x.x..x..x.", "s": "....x.......x..x", "h": "x.x.x.x.x.x.x.x."},
        "C": {"k": "x..x..x.x..x..x.", "s": "....x.......x..x", "c": "x..............."},
        "F": {"k": "x..x..x.x.......", "s": "....x.......xxxx", "h": "x.x.x.x.x.x....."}}},
}

# Damage rush: very fast, octave bass and arpeggiated lead.
SONGS["DamageRush"] = {
    "bpm": 176, "root": 57, "scale": "minor", "seed": 11,
    "chords": ["0", "5", "6", "0", "0", "5", "6", "4h",
               "5", "6", "0", "0", "5", "6", "4h", "4h"],
    "lead": v(SQUARE, center=81, vol=-9, env=(0.002, 0.06, 0.6, 0.03),
              echo=(0.256, 0.25, 0.15),
              bars="A B A C A B C D", patterns={
                  "A": "0/1 2/1 4/1 7/1 4/1 2/1 0/1 2/1 4/2 7/2 4/4",
                  "B": "7/2 4/2 7/2 9/2 7/4 4/4",
                  "C": "4/2 4/2 2/2 4/2 5/4 4/4",
                  "D": "=4/2 =2/2 =1/2 =-1/2 =1/4 =-1/4"}),
    "bass": v(SQUARE, center=45, vol=-10, cutoff=1300.0, gate=0.6, env=(0.002, 0.05, 0.6, 0.02),
              bars="P", patterns={"P": " ".join(["0/1 7/1"] * 8)}),
    "drums": {"bars": "C A A A", "levels": {"h": -21},
              "patterns": {
                  "A": {"k": "x...x...x...x...", "s": "....x.......x...",
                        "h": "xxxxxxxxxxxxxxxx", "o": "..x...x...x...x."},
                  "C": {"k": "x...x...x...x...", "s": "....x.......x...",
                        "h": ".xxxxxxxxxxxxxxx", "c": "x..............."}}},
}

# Gold rush: fast, bright and sparkly.
SONGS["GoldRush"] = {
    "bpm": 168, "root": 55, "scale": "major", "seed": 12,
    "chords": ["0", "3", "4", "0", "5", "3", "1", "4",
               "0", "3", "4", "5", "3", "4", "0", "0"],
    "lead": v(PULSE25, center=79, vol=-8, env=(0.003, 0.07, 0.6, 0.04),
              vib=(0.1, 6.5, 0.15), echo=(0.268, 0.3, 0.2),
              bars="A B A C A B C D", patterns={
                  "A": "4/2 4/2 7/2 4/2 9/2 7/2 4/4",
                  "B": "2/2 4/2 7/4 4/2 2/2 0/4",
                  "C": "7/1 9/1 11/1 14/1 11/4 9/2 7/6",
                  "D": "=7/2 =4/2 =2/2 =4/2 =0/8"}),
    "arp": v(PULSE12, PLUCK, center=84, vol=-21, pan=0.4, echo=(0.179, 0.3, 0.25),
             pattern="0 1 2 3 4 3 2 1", rate=1),
    "bass": v(TRI, center=43, vol=-4, gate=0.8,
              bars="P", patterns={"P": "0/2 r/2 7/2 r/2 0/2 r/2 7/2 4/2"}),
    "drums": {"bars": "A A A F", "patterns": {
        "A": {"k": "x...x...x...x...", "s": "....x.......x...", "h": "..x...x...x...x."},
        "F": {"k": "x...x...x...x...", "s": "....x.......x.xx", "h": "..x...x...x...x.",
              "c": "x..............."}}},
}

# Ending: slow and warm, legato triangle melody over a soft pad and harp.
SONGS["ending"] = {
    "bpm": 80, "root": 63, "scale": "major", "seed": 13,
    "chords": ["0", "5", "3", "4", "0", "2", "3 4", "0"],
    "lead": v(TRI, center=75, vol=-4, env=(0.04, 0.3, 0.75, 0.25), vib=(0.22, 4.8, 0.3),
              echo=(0.375, 0.35, 0.25), gate=0.97,
              bars="A B C B A C B D", patterns={
                  "A": "4/6 2/2 0/4 2/4",
                  "B": "2/4 4/4 7/8",
                  "C": "4/4 2/2 4/2 5/4 4/4",
                  "D": "=2/4 =1/4 =0/8"}),
    "pad": v(SQUARE, center=63, vol=-17, cutoff=1800.0, detune=7.0,
             env=(0.35, 0.5, 0.8, 0.4), pan=-0.15),
    "arp": v(TRI, PLUCK, center=67, vol=-13, pan=0.3, env=(0.003, 0.3, 0.0, 0.2),
             pattern="0 1 2 3 2 1 2 1", rate=2),
    "bass": v(TRI, center=39, vol=-5, env=(0.02, 0.5, 0.6, 0.3),
              bars="P", patterns={"P": "0/8 4/8"}),
}

# ---------------------------------------------------------------- area themes
#
# One theme per area from the mushroom grove on (the grassland, forest, cave, volcano and sky
# castle play "1", "2", "4", "5" and "3"), each in its own key, tempo, meter and instruments.

MARIMBA = {"wave": "fm", "ratio": 4.0, "index": 2.0, "index_tau": 0.015,
           "env": (0.001, 0.15, 0.0, 0.08)}
CELESTA = {"wave": "fm", "ratio": 3.5, "index": 1.6, "index_tau": 0.25,
           "env": (0.002, 0.6, 0.15, 0.4)}
MUSIC_BOX = {"wave": "fm", "ratio": 3.0, "index": 1.0, "index_tau": 0.1,
             "env": (0.001, 0.4, 0.05, 0.3)}
STEEL_PAN = {"wave": "fm", "ratio": 1.0, "index": 1.5, "index_tau": 0.08, "index_floor": 0.3,
             "env": (0.002, 0.25, 0.3, 0.15)}
SPARKLE = {"wave": "fm", "ratio": 3.0, "index": 0.8, "index_tau": 0.1,
           "env": (0.001, 0.3, 0.0, 0.3)}
HARPSICHORD = {"wave": "saw", "cutoff": 4500.0, "env": (0.001, 0.15, 0.0, 0.08)}
OUD = {"wave": "saw", "cutoff": 2200.0, "env": (0.002, 0.12, 0.0, 0.06), "bend": (0.6, 0.01)}

# Mushroom grove: a goofy shuffle in F, bouncing kazoo lead, marimba and woodblock.
SONGS["8"] = {
    "bpm": 108, "steps": 12, "root": 65, "scale": "major", "seed": 8,
    "crest_db": 12.3,  # the bouncing lead's attacks
    "chords": ["0", "0", "3", "4", "0", "5", "1 4", "0"],
    "lead": v(PULSE25, center=77, vol=-7, gate=0.55, env=(0.003, 0.08, 0.6, 0.04),
              bend=(1.5, 0.025), pan=0.1,
              bars="A B A C A B C D", patterns={
                  "A": "0/3 2/2 4/1 7/3 4/3",
                  "B": "5/2 4/1 2/2 0/1 2/6",
                  "C": "4/2 5/1 4/2 2/1 0/2 2/1 4/3",
                  "D": "=4/3 =2/3 =0/6"}),
    "arp": v(MARIMBA, center=72, vol=-13, pan=-0.3, pattern="0 . 2 1 . 2", rate=2),
    "bass": v({"wave": "pulse", "duty": 0.3, "cutoff": 900.0}, center=41, vol=-7, gate=0.6,
              env=(0.004, 0.1, 0.7, 0.04), bars="P P P Q", patterns={
                  "P": "0/2 r/1 4/2 r/1 7/2 r/1 4/2 r/1",
                  "Q": "0/3 2/3 4/3 5/3"}),
    "drums": {"bars": "A A A F", "levels": {"s": -13, "k": -8},
              "patterns": {
                  "A": {"k": "x.....x.....", "s": "...x.....x..", "w": "..x..x..x..x"},
                  "F": {"k": "x.....x.....", "s": "...x.....xxx", "b": "......x.x.x."}}},
}

# Snowfield: a still waltz in E lydian, celesta over a soft pad, sleigh-bell shaker.
SONGS["9"] = {
    "bpm": 84, "beats": 3, "steps": 12, "root": 64, "scale": "lydian", "seed": 9,
    "chords": ["0", "1", "0", "1", "5", "3", "1", "4"],
    "lead": v(CELESTA, center=83, vol=-4, echo=(0.536, 0.35, 0.3),
              bars="A B A C A B C D", patterns={
                  "A": "4/4 2/2 4/2 7/4",
                  "B": "6/6 4/2 2/4",
                  "C": "7/4 9/2 7/2 4/4",
                  "D": "=4/4 =1/4 =0/4"}),
    "pad": v({"wave": "tri", "cutoff": 3000.0, "detune": 5.0}, center=64, vol=-14,
             env=(0.4, 0.5, 0.8, 0.6), pan=-0.2),
    "bass": v({"wave": "sine"}, center=40, vol=-5, env=(0.02, 0.6, 0.6, 0.4),
              bars="P P P Q", patterns={"P": "0/12", "Q": "0/8 4/4"}),
    "arp": v({"wave": "fm", "ratio": 7.0, "index": 1.0, "index_tau": 0.05},
             env=(0.001, 0.25, 0.0, 0.2), center=88, vol=-19, pan=0.45,
             echo=(0.357, 0.45, 0.4), pattern="0 2 1 4 3 2", rate=2),
    "drums": {"bars": "A", "levels": {"k": -13, "m": -22},
              "patterns": {"A": {"k": "x...........", "m": "..x...x...x."}}},
}

# Ruins: B dorian, an ocarina over a drone, a harp and hand drums.
SONGS["10"] = {
    "bpm": 104, "root": 59, "scale": "dorian", "seed": 10,
    "chords": ["0", "3", "0", "6", "0", "3", "5 6", "0"],
    "lead": v(TRI, center=74, vol=-4, env=(0.04, 0.2, 0.75, 0.15), vib=(0.3, 5.2, 0.25),
              echo=(0.433, 0.35, 0.3), gate=0.95,
              bars="A B A C A B C D", patterns={
                  "A": "0/6 2/2 4/4 2/4",
                  "B": "4/4 5/2 4/2 2/4 0/4",
                  "C": "7/6 6/2 4/4 5/4",
                  "D": "=2/4 =1/4 =0/8"}),
    "counter": v(SQUARE, center=59, vol=-18, cutoff=1200.0, env=(0.1, 0.3, 0.8, 0.2),
                 pan=-0.25, bars="X Y", patterns={"X": "0/16", "Y": "4/8 2/8"}),
    "bass": v(TRI, center=35, vol=-5, env=(0.1, 0.5, 0.9, 0.4), gate=0.99,
              bars="P", patterns={"P": "0/16"}),
    "arp": v({"wave": "saw", "cutoff": 2500.0}, env=(0.002, 0.2, 0.0, 0.1), center=66,
             vol=-18, pan=0.35, echo=(0.289, 0.3, 0.25), pattern="0 2 1 2 3 2 1 2", rate=2),
    "drums": {"bars": "A A A F", "tom_hz": 110.0, "bongo_hz": 260.0,
              "levels": {"t": -12, "b": -15, "m": -23},
              "patterns": {
                  "A": {"t": "x.....x...x.....", "b": "...x.x...x.x.x.x",
                        "m": "..x...x...x...x."},
                  "F": {"t": "x.....x...x.x.xx", "b": "...x.x...x......",
                        "m": "..x...x...x...x."}}},
}

# Desert: D hijaz, a reedy lead with wide vibrato, a plucked oud and a goblet drum.
SONGS["11"] = {
    "bpm": 120, "root": 62, "scale": "hijaz", "seed": 111,
    "chords": ["0", "0", "1", "0", "3", "1", "0 1", "0"],
    "lead": v({"wave": "saw", "cutoff": 4500.0}, center=74, vol=-8,
              env=(0.01, 0.1, 0.8, 0.08), vib=(0.35, 5.8, 0.12), bend=(-1.0, 0.04),
              echo=(0.375, 0.3, 0.2),
              bars="A B A C A B C D", patterns={
                  "A": "0/2 1/2 2/4 1/2 0/2 -1/4",
                  "B": "2/3 3/1 4/4 3/2 2/2 1/4",
                  "C": "4/2 5/2 4/2 3/2 2/2 1/2 2/4",
                  "D": "=1/2 =2/2 =1/4 =0/8"}),
    "bass": v(TRI, center=38, vol=-5, gate=0.9, env=(0.01, 0.3, 0.8, 0.1),
              bars="P", patterns={"P": "0/4 0/2 4/2 0/4 4/4"}),
    "arp": v(OUD, center=62, vol=-15, pan=-0.35, pattern="0 . 1 2 . 1 2 1", rate=2),
    "drums": {"bars": "A A A F", "tom_hz": 95.0, "bongo_hz": 420.0,
              "levels": {"t": -10, "b": -15, "m": -24},
              "patterns": {
                  "A": {"t": "x.....x...x.....", "b": "...x.x.x...x.xx.",
                        "m": "x.x.x.x.x.x.x.x."},
                  "F": {"t": "x.....x...x.x.x.", "b": "...x.x.x.xxxxxxx"}}},
}

# Seaside: a sunny calypso in A, steel pan, offbeat strums, tresillo bass, shaker and block.
SONGS["12"] = {
    "bpm": 140, "root": 57, "scale": "major", "seed": 112,
    "chords": ["0", "0 3", "4", "0", "3", "0 5", "1 4", "0"],
    "lead": v(STEEL_PAN, center=81, vol=-6, echo=(0.321, 0.25, 0.2), pan=0.1,
              bars="A B A C A B C D", patterns={
                  "A": "4/2 4/1 2/1 0/2 2/3 4/3 2/2 0/2",
                  "B": "0/3 2/3 4/2 5/3 4/3 2/2",
                  "C": "7/2 7/2 5/1 4/3 2/2 4/6",
                  "D": "=4/3 =2/3 =1/2 =0/8"}),
    "counter": v(PULSE25, center=69, vol=-19, env=(0.01, 0.2, 0.6, 0.1), pan=-0.3,
                 bars="X Y", patterns={"X": "0/6 2/6 4/4", "Y": "4/8 2/8"}),
    "bass": v(TRI, center=45, vol=-4, gate=0.7, env=(0.003, 0.1, 0.7, 0.04),
              bars="P", patterns={"P": "0/3 0/3 4/2 7/3 4/3 2/2"}),
    "arp": v({"wave": "pulse", "duty": 0.3, "cutoff": 3500.0}, env=(0.002, 0.1, 0.0, 0.05),
             center=64, vol=-15, pan=-0.4, pattern=". 1 2 . . 1 2 .", rate=2),
    "drums": {"bars": "A A A F", "levels": {"s": -13, "m": -24, "w": -19},
              "patterns": {
                  "A": {"k": "x.......x.......", "s": "......x.......x.",
                        "m": "xxxxxxxxxxxxxxxx", "w": "..x..x....x..x.."},
                  "F": {"k": "x.......x.......", "s": "......x.....x.xx",
                        "m": "xxxxxxxxxxxx....", "b": "........x.x.x.x."}}},
}

# Haunted castle: a creeping waltz in C# minor, music box, organ, harpsichord and a clock.
SONGS["13"] = {
    "bpm": 112, "beats": 3, "steps": 12, "root": 61, "scale": "minor", "seed": 113,
    "chords": ["0", "4h", "0", "6", "5", "3", "4h", "0"],
    "lead": v(MUSIC_BOX, center=85, vol=-5, echo=(0.402, 0.35, 0.3),
              bars="A B A C A B C D", patterns={
                  "A": "4/4 3/2 4/2 0/4",
                  "B": "2/2 1/2 2/2 4/2 2/4",
                  "C": "7/4 6/2 5/2 4/4",
                  "D": "=2/4 =1/4 =0/4"}),
    "pad": v(SQUARE, center=61, vol=-17, cutoff=1500.0, detune=7.0,
             env=(0.15, 0.4, 0.8, 0.3), pan=-0.2),
    "bass": v(TRI, center=37, vol=-4, env=(0.004, 0.2, 0.6, 0.1),
              bars="P P P Q", patterns={"P": "0/4 r/8", "Q": "0/4 r/4 4/4"}),
    "arp": v(HARPSICHORD, center=64, vol=-16, pan=0.3, pattern=". 1 2", rate=4),
    "arp2": v(HARPSICHORD, center=67, vol=-18, pan=0.4, pattern=". 2 1", rate=4),
    "drums": {"bars": "A A A F", "tom_hz": 90.0, "block_hz": 1400.0,
              "levels": {"k": -10, "w": -18, "t": -14},
              "patterns": {
                  "A": {"k": "x...........", "w": "....x...x..."},
                  "F": {"k": "x...........", "w": "....x...x.x.", "t": "........x.x."}}},
}

# Demon realm: F minor in half time, an overdriven riff, a choir and slow brass.
SONGS["14"] = {
    "bpm": 150, "root": 53, "scale": "minor", "seed": 114,
    "chords": ["0", "0", "5", "4h", "0", "0", "1", "4h"],
    "lead": v(PULSE25, center=72, vol=-8, cutoff=3000.0, env=(0.03, 0.2, 0.75, 0.15),
              vib=(0.25, 5.0, 0.3),
              bars="A B A C A B C D", patterns={
                  "A": "0/8 1/4 0/4",
                  "B": "4/6 3/2 2/4 1/4",
                  "C": "7/8 6/4 4/4",
                  "D": "=1/4 =0/4 =-1/8"}),
    "pad": v({"wave": "saw", "cutoff": 1400.0, "detune": 10.0}, center=60, vol=-16,
             env=(0.5, 0.5, 0.85, 0.6), pan=-0.2),
    "bass": v({"wave": "saw", "cutoff": 1800.0}, center=41, vol=-8, drive=3.0, gate=0.85,
              env=(0.003, 0.1, 0.8, 0.04),
              bars="P", patterns={"P": "0/2 0/2 r/2 0/1 1/1 0/2 r/2 6/2 4/2"}),
    "drums": {"bars": "A A A F", "levels": {"k": -5, "s": -8, "h": -21},
              "kick": {"f_lo": 40.0}, "snare": {"tone": 150.0, "bright": 5000.0},
              "tom_hz": 100.0,
              "patterns": {
                  "A": {"k": "x.........x.....", "s": "........X.......",
                        "h": "x...x...x...x..."},
                  "F": {"k": "x.........x.....", "s": "........X.......",
                        "t": "..........x.xxxx"}}},
}

# Starry void: a floating 6/8 in A-flat lydian, a gliding sine, echoing sparkles, a slow pad.
SONGS["15"] = {
    "bpm": 58, "beats": 2, "steps": 12, "root": 56, "scale": "lydian", "seed": 115,
    "chords": ["0", "1", "5", "2", "0", "1", "4", "1"],
    "lead": v({"wave": "sine"}, center=80, vol=-3, env=(0.08, 0.4, 0.8, 0.5),
              vib=(0.2, 4.0, 0.4), echo=(0.517, 0.45, 0.35), gate=0.98,
              bars="A B A C A B C D", patterns={
                  "A": "4/6 2/3 4/3",
                  "B": "7/9 6/3",
                  "C": "4/3 5/3 7/6",
                  "D": "=4/6 =1/6"}),
    "arp": v(SPARKLE, center=79, vol=-16, pan=0.4, echo=(0.689, 0.5, 0.45),
             pattern="0 1 2 3 2 1", rate=1),
    "pad": v({"wave": "tri", "cutoff": 2500.0, "detune": 9.0}, center=68, vol=-14,
             env=(0.8, 0.6, 0.85, 0.8), pan=-0.3),
    "bass": v({"wave": "sine"}, center=44, vol=-5, env=(0.1, 0.8, 0.7, 0.6),
              bars="P", patterns={"P": "0/12"}),
    "drums": {"bars": "A A A F", "levels": {"k": -13, "m": -24},
              "patterns": {"A": {"k": "x...........", "m": "......x....."},
                           "F": {"k": "x.....x.....", "m": "...x..x..x.."}}},
}


# ---------------------------------------------------------------- arrangement
#
# Each song above is its main section. A stage theme plays for minutes, so it is arranged into
# a form of at least a minute: the main section, a variation of the lead, a breakdown (the
# drums thin out, the lead gives way to long notes over a different progression, then the
# beat builds back), and a last variation with a crash. Rushes and the ending are shorter
# scenes and get the main section and one variation.

STAGE_THEME_MIN_S = 61.0
BRIDGE_CHORDS = {
    "major": ["5", "3", "0", "4", "5", "3", "1", "4"],
    "minor": ["5", "6", "0", "0", "3", "6", "1", "4h"],
    "dorian": ["3", "6", "0", "0", "3", "6", "1", "4"],
    "mixolydian": ["3", "6", "0", "0", "3", "6", "1", "4"],
    "phrygian": ["1", "0", "6", "0", "5", "1", "6", "6"],
    "lydian": ["1", "0", "5", "1", "3", "4", "1", "1"],
    "hijaz": ["3", "1", "0", "0", "6", "3", "1", "1"],
}


def _tokens(pattern):
    return [t.split("/") for t in pattern.split()]


def _shift(deg, by):
    if deg == "r":
        return deg
    if deg.startswith("="):
        return "=" + str(int(deg[1:]) + by)
    return str(int(deg) + by)


def ornament(pattern, turn):
    """A variation of a bar: every long note turns to a neighbour tone (`turn` scale steps
    away) and back, and a run of short notes answers a third higher on its second half."""
    out = []
    toks = _tokens(pattern)
    half = sum(int(n) for _, n in toks) // 2
    pos = 0
    for deg, n in toks:
        n = int(n)
        if deg != "r" and n >= 4:
            a = n // 2
            b = (n - a) // 2
            out += [f"{deg}/{a}", f"{_shift(deg, turn)}/{b}", f"{deg}/{n - a - b}"]
        elif deg != "r" and n <= 2 and pos >= half:
            out.append(f"{_shift(deg, 2)}/{n}")
        else:
            out.append(f"{deg}/{n}")
        pos += n
    return " ".join(out)


def _line(steps, hits):
    return "".join("x" if i in hits else "." for i in range(steps))


def _variation(song, turn, octave):
    lead = song["lead"]
    changes = {"lead": {"patterns": {k: ornament(p, turn) for k, p in lead["patterns"].items()},
                        "center": lead["center"] + octave}}
    return changes


def _crash_drums(song):
    drums = song["drums"]
    names = drums["bars"].split()
    first = dict(drums["patterns"][names[0]])
    first["c"] = "x" + "." * (song.get("steps", 16) - 1)
    bars = len(song["chords"])
    order = ["CRASH"] + [names[i % len(names)] for i in range(1, bars)]
    return {"bars": " ".join(order), "patterns": {**drums["patterns"], "CRASH": first}}


def _breakdown(song):
    s = song.get("steps", 16)
    bars = len(song["chords"])
    bridge = BRIDGE_CHORDS[song["scale"]] * (bars // 8)
    lead = song["lead"]
    changes = {
        "chords": bridge,
        # The lead's voice on long notes, a little under the main melody.
        "lead": {"bars": "L1 L2 L1 L4", "gain": -3.0, "patterns": {
            "L1": f"0/{s // 2} 2/{s // 2}", "L2": f"4/{3 * s // 4} 2/{s - 3 * s // 4}",
            "L4": f"0/{s}"}},
        "counter": None,
        "bass": {"bars": "W", "patterns": {"W": f"0/{s // 2} 4/{s // 2}"}},
    }
    if "arp" not in song:
        changes["arp"] = {"wave": "pulse", "duty": 0.125, "cutoff": 6000.0,
                          "env": (0.002, 0.12, 0.0, 0.05), "center": lead["center"] - 5,
                          "vol": -17, "pan": -0.3, "pattern": "0 1 2 1", "rate": 2}
    if "drums" in song:
        # A song of hand drums builds back with its low and high drum instead of kick and snare.
        used = {i for pattern in song["drums"]["patterns"].values() for i in pattern}
        low, high = ("k", "s") if "k" in used else ("t", "b")
        quiet = {low: _line(s, {0})}
        build = {low: _line(s, {0, s // 2}), high: _line(s, {s // 4, 3 * s // 4})}
        fill = {low: _line(s, {0, s // 2}), high: _line(s, set(range(s // 2, s)) | {s // 4})}
        order = ["Q"] * (bars // 2) + ["B"] * (bars // 2 - 1) + ["F"]
        changes["drums"] = {"bars": " ".join(order),
                            "patterns": {"Q": quiet, "B": build, "F": fill}}
    return changes


def _loop_seconds(song):
    steps = song.get("steps", 16)
    return len(song["chords"]) * steps * 60.0 / song["bpm"] / (steps / song.get("beats", 4))


def arrange(song, long_form):
    high = song["lead"]["center"] >= 76  # a high lead varies an octave down, a low one up
    sections = {"A2": _variation(song, 1, 0),
                "A3": _variation(song, -1, -12 if high else 12)}
    if "drums" in song:
        sections["A3"]["drums"] = _crash_drums(song)
    if not long_form:
        song["sections"] = sections
        song["form"] = ["A", "A2"]
        return
    sections["B"] = _breakdown(song)
    n = max(3, int(-(-STAGE_THEME_MIN_S // _loop_seconds(song))))
    song["form"] = {3: ["A", "B", "A2"], 4: ["A", "A2", "B", "A3"],
                    5: ["A", "A2", "B", "A", "A3"]}[min(n, 5)]
    song["sections"] = sections


for _name, _song in SONGS.items():
    arrange(_song, long_form=_name not in ("DamageRush", "GoldRush", "ending"))
