#!/usr/bin/python3
"""Effects against music in a recorded play: how far the game's sound rises over its music.

Usage: mix_check.py GAME [--seconds S] [--limit LU] [--spectrogram PNG] [--keep DIR]
                         [-- GAME OPTIONS ...]
Plays the game three times headless with the same options and seed, writing the audio dump
each time: as it is, with every music clip silenced and with every effect clip silenced
(silent clips of the same lengths, so the game runs exactly the same). Without options after
"--" it plays with the automatic player, whose buying sprees are the loudest run of effects.
Prints per three-second window (the short-term loudness of BS.1770) the loudness of the music
alone, of the effects alone and of the whole, and the largest rise of the whole over the music
of the same moment.
Exit status 1 when the whole rises more than --limit LU (default 3) over the music anywhere
the music plays.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402
from check_audio import SR, decode  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINDOW_S = 3.0
HOP_S = 1.0
MUSIC_GATE_LUFS = -40.0  # windows with quieter music (silence, a change of track) are skipped


def silent_tree(assets, tmp, silence):
    """A copy of the assets (links) with the clips of folder `silence` replaced by silence."""
    out = os.path.join(tmp, "assets-no-" + silence)
    os.makedirs(os.path.join(out, "Audio"))
    for entry in os.listdir(assets):
        if entry != "Audio":
            os.symlink(os.path.join(assets, entry), os.path.join(out, entry))
    for kind in ("BGM", "SE"):
        src = os.path.join(assets, "Audio", kind)
        if kind != silence:
            os.symlink(src, os.path.join(out, "Audio", kind))
            continue
        os.makedirs(os.path.join(out, "Audio", kind))
        for f in sorted(os.listdir(src)):
            if not f.endswith(".ogg"):
                continue
            length = subprocess.run(["soxi", "-D", os.path.join(src, f)], capture_output=True,
                                    text=True, check=True).stdout.strip()
            subprocess.run(["sox", "-n", "-r", str(SR), "-c", "2", "-C", "0",
                            os.path.join(out, "Audio", kind, f), "trim", "0", length],
                           check=True)
    return out


def play(game, assets, args, seconds, dump, tmp, tag):
    data = os.path.join(tmp, "data-" + tag)
    env = dict(os.environ, DICEBATTLE_ASSETS=assets)
    cmd = [game, "--headless", "--seconds", str(seconds), "--seed", "7", "--clock",
           "2026-01-01 12:00:00", "--data-dir", data, "--audio-dump", dump] + args
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def short_term(x):
    """Loudness of each three-second window, one per second."""
    y = loudness.k_weighted(x, SR)
    c = np.concatenate([[0.0], np.cumsum(np.sum(y**2, axis=0))])
    block, hop = int(WINDOW_S * SR), int(HOP_S * SR)
    starts = np.arange(0, max(1, x.shape[1] - block + 1), hop)
    ends = np.minimum(starts + block, x.shape[1])
    return loudness._lufs((c[ends] - c[starts]) / block)


def main(argv):
    if "--" in argv:
        cut = argv.index("--")
        argv, game_args = argv[:cut], argv[cut + 1:]
    else:
        game_args = ["--autoplay"]
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--seconds", type=float, default=240.0)
    ap.add_argument("--limit", type=float, default=3.0)
    ap.add_argument("--spectrogram")
    ap.add_argument("--keep")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    a = ap.parse_args(argv[1:])
    tmp = tempfile.mkdtemp(prefix="mix_check")
    try:
        assets = os.path.abspath(a.assets)
        runs = {"whole": assets, "music": silent_tree(assets, tmp, "SE"),
                "effects": silent_tree(assets, tmp, "BGM")}
        x = {}
        for tag, tree in runs.items():
            dump = os.path.join(tmp, tag + ".wav")
            play(a.game, tree, game_args, a.seconds, dump, tmp, tag)
            x[tag] = decode(dump)
        n = min(v.shape[1] for v in x.values())
        x = {k: v[:, :n] for k, v in x.items()}
        # The master stage of the game bends only near full scale, so the whole is the sum.
        residual = np.max(np.abs(x["whole"] - x["music"] - x["effects"]))
        st = {k: short_term(v) for k, v in x.items()}
        print(f"{n / SR:.1f} s played ({' '.join(game_args)}), whole - (music + effects) "
              f"at most {residual:.4f}")
        level = {k: loudness.integrated(v, SR) for k, v in x.items()}
        print(f"integrated: music {level['music']:.2f} LUFS, effects {level['effects']:.2f} "
              f"LUFS, whole {level['whole']:.2f} LUFS")
        print("   t  music effects  whole  rise (short-term LUFS per 3 s; rise = whole - music)")
        worst, worst_at, fx_over = -99.0, 0, -99.0
        for i in range(len(st["whole"])):
            m, e, w = st["music"][i], st["effects"][i], st["whole"][i]
            heard = m > MUSIC_GATE_LUFS
            rise = w - m if heard else float("nan")
            if heard and rise > worst:
                worst, worst_at = rise, i
            if heard:
                fx_over = max(fx_over, e - m)
            print(f"{i * HOP_S:4.0f} {m:6.1f} {e:7.1f} {w:6.1f} {rise:5.1f}")
        over = [r for r, m in zip(st["whole"] - st["music"], st["music"]) if m > MUSIC_GATE_LUFS]
        print(f"windows rising more than {a.limit:.0f} LU: {sum(r > a.limit for r in over)} of "
              f"{len(over)}")
        print(f"largest rise of the whole over the music: {worst:.1f} LU at {worst_at} s; "
              f"effects at most {fx_over:+.1f} LU against the music (limit {a.limit:.0f} LU)")
        if a.spectrogram:
            subprocess.run(["sox", os.path.join(tmp, "whole.wav"), "-n", "remix", "1,2",
                            "spectrogram", "-x", "1600", "-y", "400", "-z", "90",
                            "-t", "whole: " + " ".join(game_args), "-o", a.spectrogram],
                           check=True)
        if a.keep:
            os.makedirs(a.keep, exist_ok=True)
            for tag in runs:
                shutil.copy(os.path.join(tmp, tag + ".wav"), a.keep)
        return 0 if worst <= a.limit else 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
