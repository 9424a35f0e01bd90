"""Renders a looping song description (see songs.py) to a stereo buffer of exactly one loop.

A song is one section or a `form`: a list of sections played one after the other, each the
song's description with its own changes (chords, parts, patterns). Every note is rendered
with its release tail and added into the loop buffer modulo the whole loop's length, so a
tail that runs past the end sounds at the start: the loop is periodic and can repeat without
a seam, and a section's tails run on into the next.
"""
import numpy as np

import loudness
import synth
from synth import SR

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "hijaz": [0, 1, 4, 5, 7, 8, 10],  # phrygian with a major third
}

DEFAULT_VOICE = {
    "wave": "pulse", "duty": 0.5, "vol": -6.0, "pan": 0.0, "cutoff": 6000.0,
    "env": (0.005, 0.1, 0.6, 0.06), "vib": None, "echo": None, "gate": 0.9,
}


class Key:
    """Maps scale-degree numbers (0 = tonic, 7 = tonic an octave up) to MIDI notes."""

    def __init__(self, root, scale):
        self.root = root
        self.scale = SCALES[scale]

    def midi(self, degree, raise7=False):
        octave, step = divmod(degree, 7)
        semis = self.scale[step]
        if raise7 and step == 6 and semis == 10:
            semis = 11  # leading tone of harmonic minor
        return self.root + 12 * octave + semis


def parse_chord(token):
    """'4h7' -> (degree 4, harmonic minor, with seventh)."""
    deg = int("".join(c for c in token if c.isdigit() or c == "-"))
    return deg, "h" in token, "7" in token


def parse_notes(text):
    """'0/2 2/2 r/4 =0/8' -> [(kind, degree, length)], kind 'rel', 'abs' or 'rest'."""
    out = []
    for tok in text.split():
        deg, length = tok.split("/")
        if deg == "r":
            out.append(("rest", 0, int(length)))
        elif deg.startswith("="):
            out.append(("abs", int(deg[1:]), int(length)))
        else:
            out.append(("rel", int(deg), int(length)))
    return out


def render_note(midi, dur, voice, rng):
    a, d, s, r = voice["env"]
    n = int((dur + r) * SR) + 1
    f0 = synth.midi_hz(midi)
    freq = np.full(n, f0)
    if voice.get("vib"):
        depth, rate, delay = voice["vib"]
        t = np.arange(n) / SR
        ramp = np.clip((t - delay) / 0.15, 0, 1)
        freq = f0 * 2 ** (depth * ramp * np.sin(2 * np.pi * rate * t) / 12)
    if voice.get("bend"):
        # Short pitch fall into the note (plucky attack).
        semis, tau = voice["bend"]
        t = np.arange(n) / SR
        freq = freq * 2 ** (semis * np.exp(-t / tau) / 12)
    wave = voice["wave"]
    if wave == "noise":
        tone = synth.noise(rng, n)
    elif wave == "fm":
        # Two-operator FM: a sine modulated at `ratio` times the pitch, its depth falling from
        # `index` with time constant `index_tau` (mallets, steel pans, electric bells).
        ratio, index, tau = voice["ratio"], voice["index"], voice["index_tau"]
        t = np.arange(n) / SR
        phase = 2 * np.pi * np.cumsum(freq) / SR
        depth = index * np.exp(-t / tau) + voice.get("index_floor", 0.0)
        tone = np.sin(phase + depth * np.sin(ratio * phase))
    else:
        tone = synth.osc(wave, freq, n, duty=voice["duty"], cutoff=voice["cutoff"])
        if voice.get("detune"):
            tone = 0.5 * tone + 0.5 * synth.osc(
                wave, freq * 2 ** (voice["detune"] / 1200), n, duty=voice["duty"],
                cutoff=voice["cutoff"], phase0=1.0)
    return tone * synth.adsr(n, a, d, s, r, hold=dur)


class Track:
    """One mono part of the song with its pan and echo; notes are added modulo the loop."""

    def __init__(self, length, voice):
        self.buf = np.zeros(length)
        self.voice = voice

    def add(self, start, samples):
        n = len(self.buf)
        start %= n
        end = start + len(samples)
        if end <= n:
            self.buf[start:end] += samples
        else:
            first = n - start
            self.buf[start:] += samples[:first]
            rest = samples[first:]
            while len(rest):
                take = min(len(rest), n)
                self.buf[:take] += rest[:take]
                rest = rest[take:]

    def stereo(self):
        x = self.buf * synth.db_gain(self.voice["vol"])
        if self.voice.get("drive"):
            # Overdrive: the part is driven into a soft clip at its own peak level.
            peak = np.max(np.abs(x)) + 1e-12
            x = synth.soft_clip(x / peak, self.voice["drive"]) * peak
        if self.voice.get("echo"):
            delay, fb, mix = self.voice["echo"]
            x = synth.echo_loop(x, delay, fb, mix)
        pan = self.voice["pan"]
        ang = (pan + 1) * np.pi / 4
        return np.stack([x * np.cos(ang), x * np.sin(ang)]) * np.sqrt(2)


def voice_of(desc):
    v = dict(DEFAULT_VOICE)
    v.update(desc)
    return v


class Section:
    """One section of a song: renders its parts into shared tracks from sample `offset`."""

    def __init__(self, desc, tracks, total, offset):
        self.desc = desc
        self.tracks = tracks
        self.total = total
        self.offset = offset
        self.key = Key(desc["root"], desc["scale"])
        self.steps = desc.get("steps", 16)
        beats = desc.get("beats", 4)
        self.step_s = 60.0 / desc["bpm"] / (self.steps / beats)
        self.chords = [[parse_chord(t) for t in bar.split()] for bar in desc["chords"]]
        self.bars = len(self.chords)
        self.length = section_length(desc)
        self.rng = np.random.default_rng(desc.get("seed", 1) + offset)

    def track(self, key, voice):
        """The song-wide track of a part, made with the voice of the first section using it."""
        if key not in self.tracks:
            self.tracks[key] = Track(self.total, voice)
        return self.tracks[key]

    def place(self, tr, bar, step, samples):
        tr.add(self.offset + int(self.t_of(bar, step) * SR), samples)

    # Time of a step, with optional swing on the off-steps.
    def t_of(self, bar, step):
        swing = self.desc.get("swing", 0.0)
        s = bar * self.steps + step
        return (s + (swing if step % 2 else 0.0)) * self.step_s

    def chord_at(self, bar, step):
        parts = self.chords[bar]
        idx = min(len(parts) - 1, step * len(parts) // self.steps)
        return parts[idx]

    def chord_midis(self, bar, step, center, seventh_ok=True):
        """Chord tones (root, third, fifth[, seventh]) voiced as close as possible to center."""
        deg, raise7, seventh = self.chord_at(bar, step)
        degs = [deg, deg + 2, deg + 4] + ([deg + 6] if seventh and seventh_ok else [])
        notes = [self.key.midi(d, raise7) for d in degs]
        root = notes[0]
        shift = 12 * round((center - root) / 12)
        return [m + shift for m in notes]

    # ------------------------------------------------------------- parts

    def render_line(self, key, part, bars_text, patterns, center, lo, hi):
        """A melodic line: one pattern per bar, degrees relative to the bar's chord root."""
        voice = voice_of(part)
        tr = self.track(key, voice)
        gain = synth.db_gain(part.get("gain", 0.0))
        prev = center
        names = bars_text.split()
        for bar in range(self.bars):
            notes = parse_notes(patterns[names[bar % len(names)]])
            step = 0
            placed = []
            for kind, deg, length in notes:
                if kind != "rest":
                    cdeg, raise7, _ = self.chord_at(bar, step)
                    base = 0 if kind == "abs" else cdeg
                    placed.append((step, length, self.key.midi(base + deg, raise7)))
                step += length
            if not placed:
                continue
            # Shift the whole bar by octaves so it follows on from the previous bar.
            first = placed[0][2]
            best = min((-24, -12, 0, 12, 24), key=lambda o: abs(first + o - prev)
                       + 6 * max(0, first + o - hi) + 6 * max(0, lo - (first + o)))
            for step, length, midi in placed:
                m = midi + best
                dur = length * self.step_s * voice["gate"]
                self.place(tr, bar, step, gain * render_note(m, dur, voice, self.rng))
            prev = placed[-1][2] + best

    def render_bass(self, part):
        voice = voice_of(part)
        tr = self.track("bass", voice)
        names = part["bars"].split()
        for bar in range(self.bars):
            step = 0
            for kind, deg, length in parse_notes(part["patterns"][names[bar % len(names)]]):
                if kind != "rest":
                    cdeg, raise7, _ = self.chord_at(bar, step)
                    root = self.chord_midis(bar, step, part["center"])[0]
                    m = root + self.key.midi(cdeg + deg, raise7) - self.key.midi(cdeg, raise7)
                    dur = length * self.step_s * voice["gate"]
                    self.place(tr, bar, step, render_note(m, dur, voice, self.rng))
                step += length

    def render_arp(self, key, part):
        """Chord tones stepped through by index pattern ('0 1 2 3 .'), one per `rate` steps."""
        voice = voice_of(part)
        tr = self.track(key, voice)
        pattern = part["pattern"].split()
        rate = part.get("rate", 1)
        i = 0
        for bar in range(self.bars):
            for step in range(0, self.steps, rate):
                tok = pattern[i % len(pattern)]
                i += 1
                if tok == ".":
                    continue
                tones = self.chord_midis(bar, step, part["center"])
                idx = int(tok)
                m = tones[idx % len(tones)] + 12 * (idx // len(tones))
                dur = rate * self.step_s * voice["gate"]
                self.place(tr, bar, step, render_note(m, dur, voice, self.rng))

    def render_pad(self, part):
        voice = voice_of(part)
        tr = self.track("pad", voice)
        for bar in range(self.bars):
            nparts = len(self.chords[bar])
            for p in range(nparts):
                step = p * self.steps // nparts
                length = self.steps // nparts
                for m in self.chord_midis(bar, step, part["center"]):
                    dur = length * self.step_s * voice["gate"]
                    self.place(tr, bar, step, render_note(m, dur, voice, self.rng) / 1.7)

    def render_drums(self, part):
        rng = np.random.default_rng(self.desc.get("seed", 1) + 100)
        kit = {
            "k": synth.kick(rng, **part.get("kick", {})),
            "s": synth.snare(rng, **part.get("snare", {})),
            "h": synth.hat(rng),
            "o": synth.hat(rng, open_=True),
            "t": synth.tom(rng, f=part.get("tom_hz", 150.0)),
            "c": synth.crash(rng),
        }
        # Hand percussion, only where a pattern uses it (the other songs stay as they were).
        extra = {"b": lambda: synth.tom(rng, dur=0.12, f=part.get("bongo_hz", 330.0)),
                 "w": lambda: synth.woodblock(rng, f=part.get("block_hz", 1100.0)),
                 "m": lambda: synth.shaker(rng)}
        used = {inst for pat in part["patterns"].values() for inst in pat}
        kit.update({k: make() for k, make in extra.items() if k in used})
        levels = {"k": -6.0, "s": -9.0, "h": -18.0, "o": -20.0, "t": -10.0, "c": -21.0,
                  "b": -13.0, "w": -17.0, "m": -21.0}
        levels.update(part.get("levels", {}))
        pans = {"k": 0.0, "s": 0.05, "h": 0.35, "o": 0.35, "t": -0.3, "c": -0.25,
                "b": 0.3, "w": -0.4, "m": 0.45}
        tracks = {k: self.track("drum_" + k, voice_of({"vol": levels[k], "pan": pans[k]}))
                  for k in kit}
        names = part["bars"].split()
        for bar in range(self.bars):
            pat = part["patterns"][names[bar % len(names)]]
            for inst, line in pat.items():
                for step, ch in enumerate(line.replace(" ", "")):
                    if ch in "xX":
                        accent = 1.0 if ch == "X" else 0.75
                        self.place(tracks[inst], bar, step, kit[inst] * accent)

    def render(self):
        desc = self.desc
        if desc.get("lead"):
            ld = desc["lead"]
            self.render_line("lead", ld, ld["bars"], ld["patterns"], ld["center"],
                             ld["center"] - 7, ld["center"] + 12)
        if desc.get("counter"):
            ct = desc["counter"]
            self.render_line("counter", ct, ct["bars"], ct["patterns"], ct["center"],
                             ct["center"] - 7, ct["center"] + 7)
        if desc.get("bass"):
            self.render_bass(desc["bass"])
        for key in ("arp", "arp2"):
            if desc.get(key):
                self.render_arp(key, desc[key])
        if desc.get("pad"):
            self.render_pad(desc["pad"])
        if desc.get("drums"):
            self.render_drums(desc["drums"])


def loudness_of(mix):
    return loudness.integrated(mix, SR)


def section_length(desc):
    steps = desc.get("steps", 16)
    step_s = 60.0 / desc["bpm"] / (steps / desc.get("beats", 4))
    return int(round(len(desc["chords"]) * steps * step_s * SR))


def section_desc(desc, changes):
    """The song's description with a section's changes: a part given as a dict is merged into
    the song's part, None leaves the part out, anything else replaces it."""
    out = {k: v for k, v in desc.items() if k not in ("form", "sections")}
    for key, value in changes.items():
        if isinstance(value, dict) and isinstance(out.get(key), dict):
            out[key] = {**out[key], **value}
        else:
            out[key] = value
    return out


class Song:
    def __init__(self, desc):
        sections = desc.get("sections", {})
        self.parts = [section_desc(desc, sections.get(name, {}))
                      for name in desc.get("form", ["A"])]
        self.length = sum(section_length(p) for p in self.parts)
        # Highest peak over the loudness, in dB, for a song whose sharp attacks would hold its
        # level under the music's peak cap; None leaves the peaks as they are.
        self.crest_db = desc.get("crest_db")

    def render(self):
        tracks = {}
        offset = 0
        for part in self.parts:
            sec = Section(part, tracks, self.length, offset)
            sec.render()
            offset += sec.length
        mix = sum(t.stereo() for t in tracks.values())
        mix = np.stack([synth.spectral_filter(ch, lo=30.0, hi=13000.0) for ch in mix])
        mix = mix - mix.mean(axis=1, keepdims=True)
        if self.crest_db is not None:
            mix = synth.limit_loop(mix, loudness_of(mix) + self.crest_db)
        return mix
