#!/usr/bin/python3
"""Renders every music loop and sound effect and encodes them as Ogg Vorbis.

Usage: make_audio.py OUT_DIR [--only NAME ...] [--preview WAV]
Writes OUT_DIR/BGM/<name>.ogg and OUT_DIR/SE/<name>.ogg. Output is deterministic: every
clip has a fixed random seed and the Ogg stream serial numbers are fixed.
--preview also writes a 60-second check mix of music "1" with effects on top.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import wave
import zlib
from concurrent.futures import ProcessPoolExecutor

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402
import music  # noqa: E402
import sfx  # noqa: E402
import songs  # noqa: E402
import synth  # noqa: E402
from synth import SR  # noqa: E402

# The loudness scheme. Every clip is set by its loudness (see loudness.py: music by gated
# integrated loudness, an effect by its loudest 200 ms), then lowered further if a peak would
# pass its class's cap. Levels are what the decoded clip measures; the game plays them at unity.
#
#   class      clips                                  LUFS   peak cap (dBFS)
#   music      every BGM                              -19    -6
#   typing     p (one per typed character)            -30    -12
#   roll       poyo (every roll)                      -23    -9
#   interface  button                                 -21    -7
#   kill       getcoin                                -21    -8
#   light hit  attack1-3                              -20    -7
#   heavy hit  attack4-6, monster_dead                -18    -5
#   purchase   lvup (often several in a row)          -19    -6
#   reward     GetAchievment, title                   -17    -5
#
# Music sits near the everyday effects: a roll is a little under it, a purchase level with it,
# only rewards and the heaviest hits stand out, by 1-2 LU.
MUSIC_LEVEL = (-19.0, -6.0)
EFFECT_LEVEL = {
    "p": (-30.0, -12.0), "poyo": (-23.0, -9.0), "button": (-21.0, -7.0),
    "getcoin": (-21.0, -8.0), "attack1": (-20.0, -7.0), "attack2": (-20.0, -7.0),
    "attack3": (-20.0, -7.0), "attack4": (-18.0, -5.0), "attack5": (-18.0, -5.0),
    "attack6": (-18.0, -5.0), "monster_dead": (-18.0, -5.0), "lvup": (-19.0, -6.0),
    "GetAchievment": (-17.0, -5.0), "title": (-17.0, -5.0),
}
LEVEL_TOLERANCE_DB = 0.25
QUALITY = {"BGM": "3", "SE": "4"}  # Ogg Vorbis quality per folder
LEAD_IN = 256  # samples of silence before an effect


def seed_of(name):
    return zlib.crc32(name.encode()) & 0x7FFFFFFF


def level_of(kind, name):
    """(loudness target, peak cap) of a clip."""
    return MUSIC_LEVEL if kind == "BGM" else EFFECT_LEVEL[name]


def loudness_of(kind, x):
    x = loudness.as_stereo(x)
    return loudness.integrated(x, SR) if kind == "BGM" else loudness.effect_loudness(x, SR)


def gain_error_db(kind, name, x):
    """dB to add so the clip meets its loudness target without passing its peak cap."""
    target, cap = level_of(kind, name)
    peak = 20 * np.log10(np.max(np.abs(x)))
    return min(target - loudness_of(kind, x), cap - peak)


def render_music(name):
    return music.Song(songs.SONGS[name]).render()


def render_effect(name):
    rng = np.random.default_rng(seed_of(name))
    x = sfx.EFFECTS[name](rng)
    x = synth.spectral_filter(x, lo=25.0, circular=False)  # no sub rumble
    # A few milliseconds of silence in front keep the codec's pre-echo off the first sample.
    x = np.concatenate([np.zeros(LEAD_IN), synth.fade_edges(x, 0.003, 0.015)])
    # Remove what DC is left in the shape of the fades, so the ends stay at exactly zero.
    w = synth.fade_edges(np.concatenate([np.zeros(LEAD_IN), np.ones(len(x) - LEAD_IN)]),
                         0.003, 0.015)
    w[:LEAD_IN] = 0.0
    x -= w * (x.sum() / w.sum())
    return x[None, :]


def write_wav(path, x):
    """x: (channels, samples) float in -1..1 -> 16-bit PCM."""
    pcm = np.clip(np.round(x.T * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def encode(wav, ogg, name, kind):
    subprocess.run(["oggenc", "-Q", "-q", QUALITY[kind], "--serial", str(seed_of(name)),
                    "-o", ogg, wav], check=True)


def build(job):
    """Renders, encodes, and corrects the gain until the decoded clip meets its level.

    Lossy coding moves peaks (most for dense, noisy hits), so the level is set by measuring
    what a player will actually hear.
    """
    kind, name, out_dir, tmp = job
    x = render_music(name) if kind == "BGM" else render_effect(name)
    x = x * synth.db_gain(gain_error_db(kind, name, x))
    wav = os.path.join(tmp, f"{kind}-{name}.wav")
    os.makedirs(os.path.join(out_dir, kind), exist_ok=True)
    ogg = os.path.join(out_dir, kind, f"{name}.ogg")
    for _ in range(8):
        write_wav(wav, x)
        encode(wav, ogg, name, kind)
        d = decode(ogg)
        err = gain_error_db(kind, name, d if kind == "BGM" else d[:1])
        if abs(err) <= LEVEL_TOLERANCE_DB:
            break
        x = x * synth.db_gain(err)
    return f"{kind}/{name}: {x.shape[1] / SR:.2f} s"


def decode(ogg):
    """Decoded clip as (2, samples) float."""
    raw = subprocess.run(["sox", ogg, "-t", "raw", "-e", "floating-point", "-b", "32", "-c",
                          "2", "-"], capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype="<f4").reshape(-1, 2).T.astype(float)


def preview(out_dir, path):
    """60 s of music "1" with effects placed as in play: rolls, hits, kills, coins."""
    loop = decode(os.path.join(out_dir, "BGM", "1.ogg"))
    reps = int(np.ceil(60 * SR / loop.shape[1]))
    mix = np.tile(loop, reps)[:, : 60 * SR].copy()
    effects = {n: decode(os.path.join(out_dir, "SE", f"{n}.ogg"))[0] for n in sfx.EFFECTS}
    t = 1.0
    hits = ["attack1", "attack2", "attack3", "attack5", "attack4", "attack6"]
    i = 0
    while t < 56:
        events = [(t, "poyo"), (t + 1.0, hits[i % len(hits)])]
        if i % 3 == 2:
            events += [(t + 1.5, "monster_dead"), (t + 1.9, "getcoin")]
        if i % 5 == 4:
            events += [(t + 2.4, "lvup"), (t + 3.0, "button")]
        if i == 7:
            events += [(t + 3.2, "GetAchievment")]
        for when, name in events:
            s = int(when * SR)
            e = effects[name][: mix.shape[1] - s]
            mix[:, s:s + len(e)] += e
        t += 4.0
        i += 1
    for k in range(20):  # a line of typed story text
        s = int((50 + 0.05 * k) * SR)
        mix[:, s:s + len(effects["p"])] += effects["p"]
    write_wav(path, mix)
    peak = 20 * np.log10(np.max(np.abs(mix)))
    at = np.argmax(np.max(np.abs(mix), axis=0)) / SR
    print(f"preview {path}: 60.00 s, peak {peak:.2f} dBFS at {at:.2f} s")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out_dir")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--preview")
    args = ap.parse_args()
    jobs_named = [("BGM", n) for n in songs.SONGS] + [("SE", n) for n in sfx.EFFECTS]
    if args.only:
        jobs_named = [j for j in jobs_named if j[1] in args.only]
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(k, n, args.out_dir, tmp) for k, n in jobs_named]
        with ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
            for line in pool.map(build, jobs):
                print(line)
    if args.preview:
        preview(args.out_dir, args.preview)


if __name__ == "__main__":
    main()
