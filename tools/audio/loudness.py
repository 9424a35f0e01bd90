"""Loudness of a clip as a listener hears it: K-weighted, gated, in LUFS.

An approximation of integrated loudness (ITU-R BS.1770): the K-weighting (a high shelf of
about +4 dB above 2 kHz and a high pass near 40 Hz) is applied as its magnitude response in
the frequency domain, which is all a power measure needs; blocks are 400 ms with 75 %
overlap, gated absolutely at -70 LUFS and relatively at -10 LU.

Music is measured as integrated loudness (its long-term level). An effect is mostly shorter
than one such block, so it is measured as its loudest 200 ms window (a clip shorter than that
counts as padded with silence, as the ear hears a 40 ms click quieter than a 200 ms tone); a
click and a two-second fanfare are then compared by what a listener hears when each sounds.
"""
import numpy as np

BLOCK_S = 0.4
HOP_S = 0.1
EFFECT_BLOCK_S = 0.2  # hearing sums a short sound over roughly this long
EFFECT_HOP_S = 0.025


def _biquad_response(b, a, w):
    z = np.exp(-1j * w)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def _k_weight_gain(freqs, sr):
    """|H(f)| of the two K-weighting stages, designed for sample rate sr."""
    w = 2 * np.pi * freqs / sr
    # Stage 1: high shelf (+4 dB, 1681.97 Hz, Q 0.7072), bilinear design.
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / sr)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    h1 = _biquad_response(b, a, w)
    # Stage 2: high pass (38.14 Hz, Q 0.5003).
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / sr)
    a0 = 1 + k / q + k * k
    b = [1.0, -2.0, 1.0]
    a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    h2 = _biquad_response(b, a, w)
    return np.abs(h1 * h2)


def k_weighted(x, sr):
    """x: (channels, samples) -> K-weighted copy (zero-padded, so no wrap-round)."""
    n = x.shape[1]
    m = int(2 ** np.ceil(np.log2(n + sr // 10)))
    g = _k_weight_gain(np.fft.rfftfreq(m, 1 / sr), sr)
    return np.fft.irfft(np.fft.rfft(x, m, axis=1) * g, m, axis=1)[:, :n]


def _blocks(y, sr, block_s=BLOCK_S, hop_s=HOP_S):
    """Mean square per block summed over channels; a short clip is one padded block."""
    block, hop = int(block_s * sr), int(hop_s * sr)
    power = np.sum(y**2, axis=0)
    if len(power) < block:
        power = np.concatenate([power, np.zeros(block - len(power))])
    c = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, len(power) - block + 1, hop)
    return (c[starts + block] - c[starts]) / block


def _lufs(ms):
    return -0.691 + 10 * np.log10(np.maximum(ms, 1e-12))


def integrated(x, sr):
    """Gated integrated loudness in LUFS of (channels, samples)."""
    ms = _blocks(k_weighted(x, sr), sr)
    ms = ms[_lufs(ms) > -70]
    if not len(ms):
        return -70.0
    rel = _lufs(np.mean(ms)) - 10
    ms = ms[_lufs(ms) > rel]
    return float(_lufs(np.mean(ms)))


def effect_loudness(x, sr):
    """Loudest 200 ms window in LUFS (the measure of an effect)."""
    return float(_lufs(np.max(_blocks(k_weighted(x, sr), sr, EFFECT_BLOCK_S, EFFECT_HOP_S))))


def as_stereo(x):
    """A mono effect plays on both speakers: measure it as two equal channels."""
    return np.vstack([x, x]) if x.shape[0] == 1 else x
