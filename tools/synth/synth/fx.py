"""Helpers for writing short sound effects."""

import math
from operator import add

from . import dsp
from .dsp import SR
from .instruments import _add_partial


def buffer(seconds):
    return dsp.zeros(dsp.seconds(seconds))


def place(dst, src, t, gain=1.0):
    """Mixes src into dst at t seconds; dst grows to hold all of it, so no
    sound is ever cut off by the buffer's end."""
    at = dsp.seconds(t)
    if at + len(src) > len(dst):
        dst.extend(dsp.zeros(at + len(src) - len(dst)))
    dsp.mix_into(dst, src, at, gain)


def ping(freq, partials, tau, length=None, attack=0.001):
    """A struck tone: partials are (ratio, amplitude, decay factor of tau)."""
    longest = max(f for _, _, f in partials) * tau
    n = dsp.seconds(length if length else longest * 7.0)
    out = dsp.zeros(n)
    for k, (ratio, amp, factor) in enumerate(partials):
        _add_partial(out, freq * ratio, amp, tau * factor, SR, dsp.seconds(attack), phase=0.5 * k)
    return dsp.fade_edges(out, 0.0, min(0.02, n / SR / 4))  # a shortened ring fades, never stops


BELL = [(1, 1.0, 1.0), (2.0, 0.35, 0.55), (3.0, 0.18, 0.35), (4.2, 0.1, 0.2), (5.4, 0.05, 0.12)]
GLASS = [(1, 1.0, 1.0), (2.76, 0.4, 0.45), (5.4, 0.18, 0.22), (8.93, 0.07, 0.12)]
METAL = [(1, 1.0, 1.0), (2.41, 0.5, 0.6), (4.12, 0.3, 0.35), (5.93, 0.15, 0.25), (7.3, 0.1, 0.15)]
WOOD = [(1, 1.0, 1.0), (3.93, 0.3, 0.3), (9.2, 0.08, 0.12)]


def glide(f0, f1, seconds, exponential=True):
    """Frequency curve from f0 to f1 over `seconds`."""
    n = dsp.seconds(seconds)
    if exponential:
        return dsp.decay(-seconds / math.log(f1 / f0), n, SR, f0) if f1 != f0 else [f0] * n
    return dsp.line(f0, f1, n)


def tone_glide(freqs, env, harmonics=((1, 1.0),)):
    """A tone following a frequency curve, shaped by env (same length)."""
    ph = dsp.phases(freqs)
    out = dsp.zeros(len(freqs))
    for h, a in harmonics:
        out = list(map(add, out, dsp.scale(dsp.sine_of(dsp.scale(ph, h)), a)))
    return dsp.times(out, env)


def noise_burst(seconds, rng, kind, freq, q=0.8, env=None):
    """Filtered noise; freq may be a curve (list) for a sweep."""
    n = dsp.seconds(seconds)
    nz = dsp.biquad(dsp.noise(n, rng), kind, freq, q)
    return dsp.times(nz, env) if env is not None else nz


def env_ar(seconds, attack, tau):
    """Quick rise, exponential fall."""
    n = dsp.seconds(seconds)
    an = max(1, dsp.seconds(attack))
    return dsp.line(0.0, 1.0, an) + dsp.decay(tau, max(0, n - an))


def env_swell(seconds, rise, fall):
    """Rises smoothly for `rise` seconds, then falls for `fall` (sine shapes)."""
    n = dsp.seconds(seconds)
    nr = dsp.seconds(rise)
    nf = n - nr
    up = [math.sin(0.5 * math.pi * i / nr) ** 2 for i in range(nr)]
    down = [math.cos(0.5 * math.pi * i / nf) ** 2 for i in range(nf)]
    return up + down


def room(x, wet=0.3, size=0.78, damp=0.35):
    """Dry mono in, stereo out with a small room around it."""
    wl, wr = dsp.reverb(x + buffer(1.2), SR, size, damp)
    dry = x + dsp.zeros(len(wl) - len(x))
    left = list(map(add, dry, dsp.scale(wl, wet)))
    right = list(map(add, dry, dsp.scale(wr, wet)))
    return [dsp.trim_silence(left, 1e-4), dsp.trim_silence(right, 1e-4)]


def even_length(chans):
    n = max(len(c) for c in chans)
    return [c + dsp.zeros(n - len(c)) for c in chans]


def pan(x, position):
    gl, gr = dsp.pan_gains(position)
    return [dsp.scale(x, gl), dsp.scale(x, gr)]


def mono(x):
    return [x]


def finish(chans, peak):
    from .output import normalize
    chans = normalize(even_length(chans), peak)
    return even_length([dsp.trim_silence(c, 5e-4) for c in chans])
