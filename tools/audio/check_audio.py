#!/usr/bin/python3
"""Measures every clip under AUDIO_DIR/{BGM,SE} as the game will hear it (decoded by sox).

Usage: check_audio.py AUDIO_DIR
       check_audio.py --dump WAV      (levels of an audio dump of a play)
Per clip: duration, loudness (LUFS, as make_audio.py sets it), peak in dBFS, DC offset; for
music the loop seam jump |last sample - first sample| next to the clip's typical
sample-to-sample step; for effects the first and last sample. Exit status 1 if a clip misses
its loudness target or peak cap, is too short a loop, or clicks.
"""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402
from make_audio import EFFECT_LEVEL, MUSIC_LEVEL  # noqa: E402

SR = 44100
LOUDNESS_TOLERANCE = 0.5  # LU; a clip held down by its peak cap may sit below its target
PEAK_TOLERANCE = 0.3
# A stage theme plays for minutes: it must run this long before it repeats. Rushes and the
# ending are shorter scenes.
STAGE_THEMES = {str(n) for n in range(1, 16)} | {"98", "99"}
STAGE_THEME_MIN_S = 60.0
OTHER_MUSIC_MIN_S = 30.0
MUSIC_TOTAL_MAX_MB = 14.0  # 15 stage themes of over a minute, rushes and the ending
DC_MAX = 0.002
EDGE_MAX = 0.002  # an effect must start and end at (near) silence
DUMP_PEAK_MAX_DB = -1.0


def decode(path):
    info = subprocess.run(["soxi", "-c", path], capture_output=True, text=True, check=True)
    channels = int(info.stdout.strip())
    raw = subprocess.run(["sox", path, "-t", "raw", "-r", str(SR), "-e", "floating-point",
                          "-b", "32", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype="<f4").reshape(-1, channels).T.astype(float)


def db(v):
    return 20 * np.log10(max(v, 1e-9))


def check(kind, path):
    x = decode(path)
    name = os.path.splitext(os.path.basename(path))[0]
    peak = np.max(np.abs(x))
    dc = np.max(np.abs(x.mean(axis=1)))
    seconds = x.shape[1] / SR
    problems = []
    if kind == "BGM":
        target, cap = MUSIC_LEVEL
        lufs = loudness.integrated(x, SR)
    elif name in EFFECT_LEVEL:
        target, cap = EFFECT_LEVEL[name]
        lufs = loudness.effect_loudness(loudness.as_stereo(x), SR)
    else:
        target, cap, lufs = 0.0, 0.0, 0.0
        problems.append("no level in the scheme")
    capped = db(peak) >= cap - PEAK_TOLERANCE
    if lufs > target + LOUDNESS_TOLERANCE or (lufs < target - LOUDNESS_TOLERANCE and not capped):
        problems.append(f"loudness off target {target:.0f}")
    if db(peak) > cap + PEAK_TOLERANCE:
        problems.append(f"peak over cap {cap:.0f}")
    if dc > DC_MAX:
        problems.append("DC offset")
    line = (f"{kind}/{name:14s} {seconds:6.2f} s  {lufs:6.2f} LUFS  peak {db(peak):6.2f} dBFS"
            f"  dc {dc:.5f}")
    if kind == "BGM":
        seam = np.max(np.abs(x[:, -1] - x[:, 0]))
        step = np.percentile(np.abs(np.diff(x, axis=1)), 99)
        line += f"  seam {seam:.5f} (99% step {step:.5f})"
        if seam > max(step, 0.002):
            problems.append("loop seam jump")
        shortest = STAGE_THEME_MIN_S if name in STAGE_THEMES else OTHER_MUSIC_MIN_S
        if seconds < shortest:
            problems.append(f"loop shorter than {shortest:.0f} s")
    else:
        first, last = np.max(np.abs(x[:, 0])), np.max(np.abs(x[:, -1]))
        line += f"  ends {first:.5f}/{last:.5f}"
        if max(first, last) > EDGE_MAX:
            problems.append("click at start/end")
    if problems:
        line += "  <-- " + ", ".join(problems)
    print(line)
    return not problems, os.path.getsize(path)


def check_dump(path):
    """Peak, samples near full scale and loudness of a recorded play."""
    x = decode(path)
    peak = np.max(np.abs(x))
    full = int(np.sum(np.abs(x) >= 32767 / 32768))
    over = int(np.sum(np.abs(x) > 10 ** (DUMP_PEAK_MAX_DB / 20)))
    print(f"{path}: {x.shape[1] / SR:.1f} s  peak {db(peak):.2f} dBFS  samples at full scale "
          f"{full}  above {DUMP_PEAK_MAX_DB:.0f} dBFS {over}  "
          f"integrated {loudness.integrated(x, SR):.2f} LUFS")
    return 0 if over == 0 else 1


def main(argv):
    if len(argv) == 3 and argv[1] == "--dump":
        return check_dump(argv[2])
    if len(argv) != 2:
        print(__doc__)
        return 2
    ok = True
    sizes = {}
    for kind in ("BGM", "SE"):
        folder = os.path.join(argv[1], kind)
        sizes[kind] = 0
        for f in sorted(os.listdir(folder)):
            if f.endswith(".ogg"):
                good, size = check(kind, os.path.join(folder, f))
                ok &= good
                sizes[kind] += size
    print(f"music {sizes['BGM'] / 1e6:.2f} MB, effects {sizes['SE'] / 1e6:.2f} MB")
    if sizes["BGM"] / 1e6 > MUSIC_TOTAL_MAX_MB:
        print(f"music over {MUSIC_TOTAL_MAX_MB:.0f} MB")
        ok = False
    print("all clips ok" if ok else "PROBLEMS FOUND")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
