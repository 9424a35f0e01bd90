"""Small chiptune synthesizer: band-limited oscillators, envelopes, drums and helpers.

Oscillators are additive (harmonics only up to a cutoff), so square and saw waves stay
soft and free of aliasing. Filters work in the frequency domain; on a loop buffer they are
circular, which keeps a rendered loop exactly periodic.
"""
import numpy as np

SR = 44100


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_gain(db):
    return 10.0 ** (db / 20.0)


# ---------------------------------------------------------------- oscillators

def _harmonics(wave, k, duty):
    """Amplitude and phase offset of harmonic k (array) for a wave shape."""
    if wave == "tri":
        amp = np.where(k % 2 == 1, 8 / np.pi**2 / k**2, 0.0)
        amp = amp * np.where((k // 2) % 2 == 0, 1.0, -1.0)
        return amp, np.zeros_like(amp)
    if wave == "saw":
        return 2 / np.pi / k, np.zeros_like(k, dtype=float)
    if wave == "pulse":
        # A pulse of width d is the difference of two saws; per harmonic that is one
        # sinusoid of amplitude 4 sin(pi k d) / (pi k) shifted by -pi k d (+ pi/2).
        amp = 4 / np.pi / k * np.sin(np.pi * k * duty)
        return amp, np.pi / 2 - np.pi * k * duty
    if wave == "sine":
        return np.where(k == 1, 1.0, 0.0), np.zeros_like(k, dtype=float)
    raise ValueError(wave)


def osc(wave, freq, n, duty=0.5, cutoff=7000.0, phase0=0.0):
    """n samples of a band-limited wave; freq is a number or a per-sample array."""
    freq = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    phase = phase0 + 2 * np.pi * np.cumsum(freq) / SR
    fmax = float(np.max(freq)) if n else 1.0
    nh = int(max(1, min(48, cutoff / max(fmax, 1.0))))
    if wave == "sine":
        nh = 1
    ks = np.arange(1, nh + 1)
    amps, offs = _harmonics(wave, ks.astype(float), duty)
    # Gentle roll-off towards the cutoff instead of a brick wall.
    amps = amps / (1.0 + (ks * fmax / cutoff) ** 4)
    out = np.zeros(n)
    for k, a, o in zip(ks, amps, offs):
        if abs(a) > 1e-5:
            out += a * np.sin(k * phase + o)
    return out  # zero-mean: a pulse's DC term is left out on purpose


def noise(rng, n):
    return rng.uniform(-1.0, 1.0, n)


def lfsr_noise(n, period_samples, short=False, seed=1):
    """NES-style 15-bit LFSR noise held for period_samples per step (metallic if short)."""
    steps = int(np.ceil(n / period_samples)) + 1
    reg = seed & 0x7FFF or 1
    bits = np.empty(steps)
    tap = 6 if short else 1
    for i in range(steps):
        fb = (reg ^ (reg >> tap)) & 1
        reg = (reg >> 1) | (fb << 14)
        bits[i] = 1.0 if reg & 1 else -1.0
    idx = (np.arange(n) / period_samples).astype(int)
    return bits[idx]


# ---------------------------------------------------------------- envelopes

def adsr(n, a=0.005, d=0.08, s=0.6, r=0.05, hold=None):
    """Attack/decay/sustain envelope held for `hold` seconds, then released over r.

    Returns an array of n samples; n should cover hold + r.
    """
    t = np.arange(n) / SR
    hold = n / SR - r if hold is None else hold
    env = np.where(t < a, t / max(a, 1e-6), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-6)))
    level_at_release = (
        min(hold, a) / max(a, 1e-6) if hold < a else s + (1 - s) * np.exp(-(hold - a) / max(d, 1e-6))
    )
    rel = level_at_release * np.clip(1 - (t - hold) / max(r, 1e-6), 0, 1) ** 2
    return np.where(t < hold, env, rel)


def exp_decay(n, tau):
    return np.exp(-np.arange(n) / SR / tau)


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Short raised-cosine fades so a one-shot starts and ends at silence."""
    x = x.copy()
    ni, no = int(fade_in * SR), int(fade_out * SR)
    if ni:
        x[:ni] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, ni))
    if no:
        x[-no:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, no))
    return x


# ---------------------------------------------------------------- filters

def spectral_filter(x, lo=None, hi=None, circular=True, order=2):
    """Butterworth-shaped high/low pass applied in the frequency domain.

    circular=True treats x as one period of a loop; otherwise x is zero-padded so the
    filter's ringing does not wrap round.
    """
    n = len(x)
    m = n if circular else int(2 ** np.ceil(np.log2(n + SR // 4)))
    spec = np.fft.rfft(x, m)
    f = np.fft.rfftfreq(m, 1 / SR)
    gain = np.ones_like(f)
    if hi is not None:
        gain /= np.sqrt(1 + (f / hi) ** (2 * order))
    if lo is not None:
        with np.errstate(divide="ignore"):
            gain /= np.sqrt(1 + (lo / np.maximum(f, 1e-9)) ** (2 * order))
        gain[0] = 0.0
    return np.fft.irfft(spec * gain, m)[:n]


def sweep_filter(x, hz_start, hz_end, width=1.0):
    """Time-varying low pass (one-pole), for whooshes; x is short so a loop is fine."""
    out = np.empty_like(x)
    cut = np.geomspace(hz_start, hz_end, len(x))
    coef = 1 - np.exp(-2 * np.pi * cut / SR * width)
    y = 0.0
    for i, v in enumerate(x):
        y += coef[i] * (v - y)
        out[i] = y
    return out


def echo_loop(x, delay_s, feedback, mix):
    """Feedback echo on one loop period, wrapped round so the loop stays seamless."""
    d = int(round(delay_s * SR))
    out = x.copy()
    g = mix
    k = 1
    while g > 1e-3 and k < 64:
        out += g * np.roll(x, k * d)
        g *= feedback
        k += 1
    return out


def echo_oneshot(x, delay_s, feedback, mix, tail_s=1.0):
    d = int(round(delay_s * SR))
    dry = np.concatenate([x, np.zeros(int(tail_s * SR))])
    out = dry.copy()
    g = mix
    k = 1
    while g > 1e-3 and k * d < len(out):
        out[k * d:] += g * dry[: len(out) - k * d]
        g *= feedback
        k += 1
    return out


def soft_clip(x, drive=1.0):
    return np.tanh(drive * x) / np.tanh(drive)


def limit_loop(x, ceiling_db, window_s=0.023):
    """Brings the peaks of a (channels, samples) loop down to ceiling_db (dBFS).

    The gain reduction each peak needs is spread over about `window_s` around it: a running
    maximum over the window, then a raised-cosine smoothing no wider than half of it on either
    side, so every sample gets at least the reduction it needs and the gain moves slowly
    enough not to be heard. Circular, so the loop stays seamless.
    """
    ceiling = 10 ** (ceiling_db / 20)
    need = np.maximum(0.0, 20 * np.log10(np.maximum(np.max(np.abs(x), axis=0), 1e-12) / ceiling))
    if not np.any(need > 0):
        return x
    w = 1
    width = int(window_s * SR)
    peak = need.copy()
    while w < width:  # running maximum over a window of 2w samples ending at each sample
        peak = np.maximum(peak, np.roll(peak, w))
        w *= 2
    peak = np.roll(peak, -w // 2)  # centred on each sample
    kernel = np.zeros(len(need))
    bump = np.hanning(w // 2 * 2 + 1)
    bump /= bump.sum()
    half = len(bump) // 2
    kernel[:half + 1] = bump[half:]
    kernel[-half:] = bump[:half]
    smooth = np.fft.irfft(np.fft.rfft(peak) * np.fft.rfft(kernel), len(need))
    return x * 10 ** (-np.maximum(smooth, 0) / 20)


def woodblock(rng, f=1100.0, dur=0.08):
    n = int(dur * SR)
    body = (osc("sine", f, n) * exp_decay(n, 0.018)
            + 0.4 * osc("sine", f * 2.7, n) * exp_decay(n, 0.008))
    return fade_edges(body, 0.0003, 0.01)


def shaker(rng, dur=0.09):
    n = int(dur * SR)
    t = np.arange(n) / SR
    nz = spectral_filter(noise(rng, n), lo=4500, hi=10000, circular=False)
    env = np.minimum(1.0, t / 0.015) * exp_decay(n, 0.03)
    return fade_edges(nz * env, 0.0003, 0.01)


# ---------------------------------------------------------------- drums

def kick(rng, dur=0.28, f_hi=150.0, f_lo=45.0, click=0.3):
    n = int(dur * SR)
    t = np.arange(n) / SR
    f = f_lo + (f_hi - f_lo) * np.exp(-t / 0.035)
    body = osc("sine", f, n) * exp_decay(n, dur / 3.5)
    c = spectral_filter(noise(rng, n), lo=1500, hi=6000, circular=False) * exp_decay(n, 0.004)
    return fade_edges(body + click * c, 0.0005, 0.01)


def snare(rng, dur=0.2, tone=190.0, bright=7000.0, snap=0.6):
    n = int(dur * SR)
    nz = spectral_filter(noise(rng, n), lo=900, hi=bright, circular=False) * exp_decay(n, dur / 4)
    body = osc("tri", tone * (1 + 0.5 * exp_decay(n, 0.01)), n) * exp_decay(n, 0.05)
    return fade_edges(snap * 1.6 * nz + 0.7 * body, 0.0005, 0.01)


def hat(rng, dur=0.05, open_=False):
    n = int((0.25 if open_ else dur) * SR)
    nz = spectral_filter(noise(rng, n), lo=6500, hi=12000, circular=False)
    return fade_edges(nz * exp_decay(n, 0.09 if open_ else dur / 4), 0.0003, 0.005)


def tom(rng, dur=0.25, f=140.0):
    n = int(dur * SR)
    t = np.arange(n) / SR
    body = osc("tri", f * (1 + 0.6 * np.exp(-t / 0.04)), n) * exp_decay(n, dur / 3)
    return fade_edges(body, 0.0005, 0.01)


def crash(rng, dur=1.2):
    n = int(dur * SR)
    nz = spectral_filter(noise(rng, n), lo=3000, hi=11000, circular=False)
    return fade_edges(nz * exp_decay(n, dur / 4), 0.001, 0.02)
