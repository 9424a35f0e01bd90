"""The game's sound effects, each a function returning a mono float buffer."""
import numpy as np

import synth
from synth import SR, exp_decay, noise, osc, spectral_filter


def _n(seconds):
    return int(seconds * SR)


def _t(n):
    return np.arange(n) / SR


def _tone(wave, hz, seconds, env, duty=0.5, cutoff=7000.0):
    n = _n(seconds)
    return osc(wave, hz, n, duty=duty, cutoff=cutoff) * env(n)


def _pad_to(parts):
    n = max(len(p) for p in parts)
    return sum(np.pad(p, (0, n - len(p))) for p in parts)


def _at(x, seconds, total):
    out = np.zeros(total)
    s = _n(seconds)
    take = min(len(x), total - s)
    out[s:s + take] = x[:take]
    return out


def _whoosh(rng, seconds, hz_from, hz_to, tau):
    n = _n(seconds)
    nz = synth.sweep_filter(noise(rng, n), hz_from, hz_to)
    env = (1 - exp_decay(n, 0.008)) * exp_decay(n, tau)
    return spectral_filter(nz, lo=300, circular=False) * env


def _thump(seconds, f_hi, f_lo, sweep_tau, tau):
    n = _n(seconds)
    t = _t(n)
    f = f_lo + (f_hi - f_lo) * np.exp(-t / sweep_tau)
    return osc("sine", f, n) * exp_decay(n, tau)


def _crunch(rng, seconds, lo, hi, tau, drive=2.0):
    n = _n(seconds)
    nz = spectral_filter(noise(rng, n), lo=lo, hi=hi, circular=False)
    nz /= np.max(np.abs(nz)) + 1e-9
    return synth.soft_clip(nz * exp_decay(n, tau), drive)


# ------------------------------------------------------------- hits, light to huge

def attack1(rng):
    """A light swish and tap."""
    w = _whoosh(rng, 0.16, 9000, 1500, 0.05)
    tap = _crunch(rng, 0.05, 1500, 6000, 0.008) * 0.5
    return _pad_to([w / np.max(np.abs(w)) * 0.8, _at(tap, 0.06, _n(0.16))])


def attack2(rng):
    """A slap: swish into a small thump."""
    total = _n(0.25)
    w = _whoosh(rng, 0.1, 8000, 2000, 0.04)
    hit = _crunch(rng, 0.15, 700, 7000, 0.03) * 0.7 + _thump(0.15, 260, 110, 0.02, 0.05) * 0.8
    return _at(w / np.max(np.abs(w)) * 0.6, 0, total) + _at(hit, 0.05, total)


def attack3(rng):
    """A solid punch."""
    total = _n(0.35)
    hit = (_crunch(rng, 0.3, 400, 6000, 0.05, drive=3.0) * 0.7
           + _thump(0.3, 220, 70, 0.03, 0.09) * 1.0)
    w = _whoosh(rng, 0.08, 7000, 2000, 0.03)
    return _at(w / np.max(np.abs(w)) * 0.5, 0, total) + _at(hit, 0.03, total)


def attack4(rng):
    """A heavy hit with a low boom."""
    total = _n(0.5)
    boom = _thump(0.5, 160, 42, 0.04, 0.14)
    crack = _crunch(rng, 0.4, 300, 5000, 0.08, drive=3.5)
    return _at(boom, 0.0, total) + _at(crack * 0.7, 0.0, total)


def attack5(rng):
    """A big impact: boom, crunch and a metallic ring."""
    total = _n(0.8)
    boom = _thump(0.8, 140, 36, 0.05, 0.2)
    crack = _crunch(rng, 0.6, 200, 6000, 0.12, drive=4.0)
    ring = _tone("pulse", 523.0 * 1.5, 0.6, lambda n: exp_decay(n, 0.12), duty=0.3) * 0.12
    x = _at(boom, 0, total) + _at(crack * 0.7, 0, total) + _at(ring, 0.0, total)
    return synth.echo_oneshot(x, 0.09, 0.3, 0.2, tail_s=0.25)


def attack6(rng):
    """A huge impact: long explosion, sub drop and a crash shimmer."""
    total = _n(1.3)
    boom = _thump(1.3, 120, 28, 0.08, 0.35)
    blast = _crunch(rng, 1.3, 120, 5000, 0.3, drive=5.0)
    shimmer = synth.crash(rng, 1.2) * 0.5
    rumble = spectral_filter(noise(rng, total), hi=180, circular=False)
    rumble = rumble / np.max(np.abs(rumble)) * exp_decay(total, 0.4) * 0.5
    x = boom * 1.0 + blast * 0.75 + _at(shimmer, 0.01, total) + rumble
    return synth.soft_clip(x * 0.8, 1.5)


# ------------------------------------------------------------- interface and rewards

def button(rng):
    """A short, soft pop."""
    n = _n(0.07)
    t = _t(n)
    f = 520 + 700 * (1 - np.exp(-t / 0.012))
    return osc("tri", f, n) * exp_decay(n, 0.02)


def p(rng):
    """A tiny typing blip."""
    n = _n(0.035)
    return osc("pulse", 1318.5, n, duty=0.25, cutoff=5000) * exp_decay(n, 0.009) * 0.8


def poyo(rng):
    """A cute bouncy boing: pitch springs up, then wobbles down."""
    n = _n(0.42)
    t = _t(n)
    semis = 12 * (1 - np.exp(-t / 0.03)) - 14 * t / 0.42
    wobble = 1.3 * np.sin(2 * np.pi * 11 * t) * np.exp(-t / 0.15)
    f = 330 * 2 ** ((semis + wobble) / 12)
    env = (1 - np.exp(-t / 0.004)) * np.exp(-t / 0.14)
    body = osc("tri", f, n) * 0.8 + osc("pulse", f, n, duty=0.5, cutoff=2500) * 0.25
    return body * env


def getcoin(rng):
    """Coin sparkle: two quick notes and a glittering tail."""
    total = _n(0.55)
    a = _tone("pulse", 987.8, 0.07, lambda n: np.ones(n), duty=0.5, cutoff=6000) * 0.6
    b = _tone("pulse", 1318.5, 0.45, lambda n: exp_decay(n, 0.12), duty=0.5, cutoff=6000) * 0.6
    x = _at(a, 0, total) + _at(b, 0.07, total)
    for i, hz in enumerate((2637.0, 3136.0, 3951.0)):
        x += _at(_tone("sine", hz, 0.15, lambda n: exp_decay(n, 0.04)) * 0.18, 0.1 + 0.06 * i,
                 total)
    return x


def _notes(seq, wave="pulse", duty=0.5, tau=0.2, cutoff=6000.0, total=None, vol=0.5):
    """Sequence of (start s, midi, length s) as plucked notes."""
    end = max(s + d for s, _, d in seq) + 0.05
    total = _n(total if total is not None else end)
    x = np.zeros(total)
    for start, midi, dur in seq:
        n = _n(dur)
        env = synth.adsr(n, 0.003, tau, 0.3, min(0.08, dur * 0.4), hold=dur * 0.6)
        x += _at(osc(wave, synth.midi_hz(midi), n, duty=duty, cutoff=cutoff) * env * vol, start,
                 total)
    return x


def lvup(rng):
    """Rising level-up chime: a quick major arpeggio ending on a bright held note."""
    run = [0, 4, 7, 12, 16, 19]
    seq = [(i * 0.055, 72 + s, 0.12) for i, s in enumerate(run)] + [(0.33, 96, 0.45)]
    x = _notes(seq, duty=0.25, tau=0.1)
    shimmer = _notes([(0.33 + 0.04 * i, 100 + (i % 3) * 3, 0.1) for i in range(6)], "sine",
                     vol=0.12)
    y = _pad_to([x, shimmer])
    return synth.echo_oneshot(y, 0.11, 0.3, 0.25, tail_s=0.3)


def GetAchievment(rng):
    """Bright fanfare, about 1.5 s: pickup triplet, then a held major chord with a drum hit."""
    lead = [(0.0, 79, 0.1), (0.1, 79, 0.1), (0.2, 79, 0.1), (0.3, 84, 0.35),
            (0.65, 82, 0.15), (0.8, 84, 0.6)]
    harm = [(0.3, 76, 0.35), (0.65, 77, 0.15), (0.8, 79, 0.6)]
    bass = [(0.3, 48, 0.35), (0.65, 46, 0.15), (0.8, 48, 0.6)]
    x = (_notes(lead, duty=0.25, tau=0.3, total=1.5)
         + _notes(harm, duty=0.5, tau=0.3, total=1.5, vol=0.3)
         + _notes(bass, "tri", tau=0.4, total=1.5, vol=0.6))
    hit = _pad_to([synth.crash(rng, 0.7) * 0.2, synth.kick(rng) * 0.4])
    x += _at(hit, 0.8, _n(1.5))
    return x


def monster_dead(rng):
    """Defeat: a falling blip sweep into a soft poof."""
    n = _n(0.7)
    t = _t(n)
    f = 900 * 2 ** (-30 * t / 0.45 / 12)
    sweep = osc("pulse", f, n, duty=0.25, cutoff=5000) * np.exp(-t / 0.25) * 0.45
    poof = _whoosh(rng, 0.5, 2500, 300, 0.12)
    poof = poof / np.max(np.abs(poof)) * 0.7
    return sweep + _at(poof, 0.15, n)


def title(rng):
    """Start jingle: an upward run into a held chord."""
    run = [(i * 0.06, 67 + s, 0.1) for i, s in enumerate([0, 2, 4, 5, 7, 9, 11])]
    chord = [(0.45, m, 0.7) for m in (72, 76, 79, 84)]
    x = (_notes(run, duty=0.25, tau=0.1, total=1.3)
         + _notes(chord, duty=0.5, tau=0.35, total=1.3, vol=0.28)
         + _notes([(0.45, 48, 0.7)], "tri", tau=0.4, total=1.3, vol=0.6))
    x += _at(synth.crash(rng, 0.8) * 0.15, 0.45, _n(1.3))
    return synth.echo_oneshot(x, 0.13, 0.3, 0.2, tail_s=0.3)


EFFECTS = {f.__name__: f for f in (attack1, attack2, attack3, attack4, attack5, attack6, button,
                                   GetAchievment, getcoin, lvup, monster_dead, p, poyo, title)}
