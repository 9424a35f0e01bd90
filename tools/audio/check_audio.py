#!/usr/bin/python3
"""Measures every clip under AUDIO_DIR/{BGM,SE} as the game will hear it (decoded by sox).

Usage: check_audio.py AUDIO_DIR
Prints per clip: duration, peak and RMS in dBFS, DC offset, and for music the loop seam
jump |last sample - first sample| next to the clip's typical sample-to-sample step; for
effects the first and last sample. Exit status 1 if a clip breaks a limit below.
"""
import os
import subprocess
import sys

import numpy as np

SR = 44100
LIMITS = {
    "BGM": {"peak_max": -11.0, "peak_min": -14.0},
    "SE": {"peak_max": -2.5, "peak_min": -9.0},
}
DC_MAX = 0.002
EDGE_MAX = 0.002  # an effect must start and end at (near) silence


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
    rms = np.sqrt(np.mean(x**2))
    dc = np.max(np.abs(x.mean(axis=1)))
    problems = []
    lim = LIMITS[kind]
    if not lim["peak_min"] <= db(peak) <= lim["peak_max"]:
        problems.append("peak out of range")
    if peak >= 0.999:
        problems.append("clipping")
    if dc > DC_MAX:
        problems.append("DC offset")
    line = (f"{kind}/{name:14s} {x.shape[1] / SR:6.2f} s  peak {db(peak):6.2f} dBFS  "
            f"rms {db(rms):6.2f} dBFS  dc {dc:.5f}")
    if kind == "BGM":
        seam = np.max(np.abs(x[:, -1] - x[:, 0]))
        step = np.percentile(np.abs(np.diff(x, axis=1)), 99)
        line += f"  seam {seam:.5f} (99% step {step:.5f})"
        if seam > max(step, 0.002):
            problems.append("loop seam jump")
    else:
        first, last = np.max(np.abs(x[:, 0])), np.max(np.abs(x[:, -1]))
        line += f"  ends {first:.5f}/{last:.5f}"
        if max(first, last) > EDGE_MAX:
            problems.append("click at start/end")
    if problems:
        line += "  <-- " + ", ".join(problems)
    print(line)
    return not problems, os.path.getsize(path)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    ok, total = True, 0
    for kind in ("BGM", "SE"):
        folder = os.path.join(argv[1], kind)
        for f in sorted(os.listdir(folder)):
            if f.endswith(".ogg"):
                good, size = check(kind, os.path.join(folder, f))
                ok &= good
                total += size
    print(f"total size {total / 1e6:.2f} MB; {'all clips ok' if ok else 'PROBLEMS FOUND'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
