"""Signal building blocks for the game's sound and music renderer.

Buffers are plain lists of floats. Pure Python is slow per sample, so the work
is pushed into map/accumulate/islice, which loop in C: a pass over a buffer
costs tens of nanoseconds per sample instead of hundreds. Only short sounds
(notes, effects) go through per-sample Python loops such as the filters.
"""

import math
import random
from itertools import accumulate, count, islice, repeat
from operator import add, mul, sub

SR = 44100
TAU = 2.0 * math.pi


def zeros(n):
    return [0.0] * max(0, n)


def seconds(t, rate=SR):
    return max(0, int(round(t * rate)))


def line(a, b, n):
    """n samples going from a towards b (b itself is the next sample after)."""
    if n <= 0:
        return []
    return list(islice(count(float(a), (b - a) / n), n))


def decay(tau, n, rate=SR, start=1.0):
    """start * exp(-t / tau) over n samples; tau in seconds."""
    if n <= 0:
        return []
    if start <= 0.0:
        return zeros(n)
    return list(map(math.exp, islice(count(math.log(start), -1.0 / (tau * rate)), n)))


def scale(x, g):
    return list(map(mul, x, repeat(g)))


def times(a, b):
    """Element-wise product, as long as the shorter input."""
    return list(map(mul, a, b))


def plus(a, b):
    """Element-wise sum, as long as the longer input."""
    if len(a) < len(b):
        a, b = b, a
    out = list(map(add, a, b))
    out.extend(a[len(b):])
    return out


def mix_into(dst, src, at=0, gain=1.0):
    """Adds gain * src into dst starting at sample `at`; what falls outside is dropped."""
    if at < 0:
        src = src[-at:]
        at = 0
    n = min(len(src), len(dst) - at)
    if n <= 0:
        return
    if gain == 1.0:
        dst[at:at + n] = map(add, dst[at:at + n], src[:n] if n < len(src) else src)
    else:
        dst[at:at + n] = map(add, dst[at:at + n], map(mul, src[:n] if n < len(src) else src, repeat(gain)))


def peak(x):
    return max(max(x, default=0.0), -min(x, default=0.0))


def rms(x):
    if not x:
        return 0.0
    return math.sqrt(sum(map(mul, x, x)) / len(x))


# --- oscillators -----------------------------------------------------------

def sine(freq, n, rate=SR, phase=0.0):
    if n <= 0:
        return []
    return list(map(math.sin, islice(count(phase, TAU * freq / rate), n)))


def phases(freqs, rate=SR, phase=0.0):
    """Running phase of a time-varying frequency (Hz per sample)."""
    return list(accumulate(map(mul, freqs, repeat(TAU / rate)), initial=phase))[:-1]


def sine_of(phase_list):
    return list(map(math.sin, phase_list))


def wavetable(harmonics, size=4096):
    """One period of sum(a_h * sin(h * x)); harmonics is a list of (h, a_h)."""
    tab = [0.0] * size
    for h, a in harmonics:
        if a:
            w = TAU * h / size
            tab = list(map(add, tab, map(mul, map(math.sin, islice(count(0.0, w), size)), repeat(a))))
    return tab


def table_osc(tab, freq, n, rate=SR, phase=0.0, vibrato=None):
    """Reads a wavetable at freq (no interpolation; tables are large enough).

    vibrato: optional list of frequency factors per sample (1.0 = no change).
    phase is in cycles (0..1).
    """
    size = len(tab)
    step = freq * size / rate
    start = phase * size
    if vibrato is None:
        idx = islice(count(start, step), n)
    else:
        idx = accumulate(map(mul, vibrato[:n], repeat(step)), initial=start)
    mask = size - 1
    out = list(map(tab.__getitem__, map(int.__and__, map(int, idx), repeat(mask))))
    return out[:n]


def vibrato_curve(n, rate, speed, depth, delay=0.0, fade=0.3, phase=0.0):
    """Frequency factors 1 + depth * sin(...) faded in after delay seconds."""
    lfo = sine(speed, n, rate, phase)
    d0 = seconds(delay, rate)
    df = max(1, seconds(fade, rate))
    ramp = zeros(d0) + line(0.0, depth, df)
    ramp += [depth] * max(0, n - len(ramp))
    return list(map(add, repeat(1.0), map(mul, lfo, ramp[:n])))


# --- noise -----------------------------------------------------------------

def noise(n, rng):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def rng_for(name):
    """A generator seeded from a name, so renders are repeatable."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


# --- envelopes -------------------------------------------------------------

def adsr(hold, attack, dec, sustain, release, rate=SR, level=1.0):
    """Amplitude envelope: the note is held for `hold` seconds (attack and decay
    inside it), then released. Returns hold + release seconds of samples."""
    nh = seconds(hold, rate)
    na = min(max(1, seconds(attack, rate)), max(1, nh))
    env = line(0.0, level, na)
    nd = max(0, nh - na)
    if nd:
        tau = max(dec, 1e-3)
        curve = decay(tau / 3.0, nd, rate)  # reaches ~5% of the way in `dec`
        env += list(map(add, repeat(sustain * level), map(mul, curve, repeat((1.0 - sustain) * level))))
    last = env[-1] if env else 0.0
    nr = max(1, seconds(release, rate))
    env += times(decay(release / 5.0, nr, rate, max(last, 1e-9)), line(1.0, 0.0, nr))
    return env


def fade_edges(x, fin=0.002, fout=0.01, rate=SR):
    """Short fades so a sound never starts or stops on a step."""
    n = len(x)
    a = min(n // 2, seconds(fin, rate))
    b = min(n // 2, seconds(fout, rate))
    if a:
        x[:a] = map(mul, x[:a], line(0.0, 1.0, a))
    if b:
        x[n - b:] = map(mul, x[n - b:], line(1.0, 0.0, b))
    return x


def trim_silence(x, threshold=1e-4):
    """Drops the tail quieter than threshold."""
    i = len(x)
    while i > 0 and abs(x[i - 1]) < threshold:
        i -= 1
    return x[:i]


# --- filters (per-sample loops: keep them for short buffers) ----------------

def lowpass1(x, cutoff, rate=SR, state=0.0):
    k = 1.0 - math.exp(-TAU * cutoff / rate)
    y = state
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += k * (v - y)
        out[i] = y
    return out


def highpass1(x, cutoff, rate=SR):
    return list(map(sub, x, lowpass1(x, cutoff, rate)))


def _biquad_coeffs(kind, freq, q, rate):
    w = TAU * min(freq, rate * 0.45) / rate
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bp":  # constant peak gain
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, freq, q=0.707, rate=SR):
    """Fixed filter; freq may also be a list (a sweep, updated every 32 samples)."""
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    sweep = isinstance(freq, list)
    b0, b1, b2, a1, a2 = _biquad_coeffs(kind, freq[0] if sweep else freq, q, rate)
    for i, v in enumerate(x):
        if sweep and (i & 31) == 0:
            b0, b1, b2, a1, a2 = _biquad_coeffs(kind, freq[i], q, rate)
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


# --- rate changes ----------------------------------------------------------

def upsample(x, k):
    """Linear interpolation by an integer factor k (len(x) * k samples)."""
    if k == 1:
        return list(x)
    nxt = x[1:] + [x[-1] if x else 0.0]
    diff = list(map(sub, nxt, x))
    out = [0.0] * (len(x) * k)
    for j in range(k):
        out[j::k] = map(add, x, map(mul, diff, repeat(j / k)))
    return out


def upsample_into(dst, x, k):
    """dst += upsample(x, k), without building the upsampled buffer."""
    nxt = x[1:] + [x[-1] if x else 0.0]
    diff = list(map(sub, nxt, x)) if k > 1 else None
    n = min(len(x), len(dst) // k)
    for j in range(k):
        src = x[:n] if j == 0 or diff is None else map(add, x[:n], map(mul, diff[:n], repeat(j / k)))
        dst[j:n * k:k] = map(add, dst[j:n * k:k], src)


def downsample(x, k):
    """Box average over k samples, then every k-th sample."""
    if k == 1:
        return list(x)
    n = len(x) // k
    acc = x[0:n * k:k]
    for j in range(1, k):
        acc = list(map(add, acc, x[j:n * k:k]))
    return scale(acc, 1.0 / k)


# --- delays and reverb (block-wise recursions) -------------------------------

def comb(x, d, g, damp=0.0):
    """y[n] = x[n] + g * ((1 - damp) y[n-d] + damp y[n-d-1]), computed one
    block of d samples at a time, so each block is a few C-level passes."""
    n = len(x)
    y = [0.0]  # one leading zero stands for y[-1]
    y.extend(x[:d])
    g0, g1 = g * (1.0 - damp), g * damp
    for s in range(d, n, d):
        m = min(d, n - s)
        prev = y[s - d + 1:s - d + 1 + m]
        blk = map(add, x[s:s + m], map(mul, prev, repeat(g0)))
        if g1:
            prev2 = y[s - d:s - d + m]
            blk = map(add, blk, map(mul, prev2, repeat(g1)))
        y.extend(blk)
    return y[1:]


def allpass(x, d, g):
    v = comb(x, d, g)
    return list(map(sub, zeros(d) + v[:len(v) - d], map(mul, v, repeat(g))))


def echo(x, delay_s, feedback, rate=SR, damp=0.3):
    """Feedback delay: returns only the echoes (the dry signal is not included)."""
    d = max(1, seconds(delay_s, rate))
    delayed = zeros(d) + x[:len(x) - d]
    return scale(comb(delayed, d, feedback, damp), 1.0)


# Comb and allpass lengths in samples at 44.1 kHz; mutually prime-ish so the
# echoes do not pile up on one period.
_COMBS = (1116, 1188, 1277, 1356, 1422, 1491)
_ALLPASS_L = (556, 341)
_ALLPASS_R = (579, 360)


def reverb(x, rate, size=0.82, damp=0.25, predelay=0.015):
    """Stereo room: shared parallel combs, mixed with different signs into the
    two channels and diffused by different allpass chains per channel."""
    k = 44100.0 / rate
    pd = seconds(predelay, rate)
    src = zeros(pd) + scale(x[:len(x) - pd], 0.12)
    left = zeros(len(x))
    right = zeros(len(x))
    for i, d in enumerate(_COMBS):
        c = comb(src, max(2, int(d / k)), size, damp)
        left = list(map(add, left, c))
        right = list(map(add if i % 3 != 1 else sub, right, c))
    for d in _ALLPASS_L:
        left = allpass(left, max(2, int(d / k)), 0.5)
    for d in _ALLPASS_R:
        right = allpass(right, max(2, int(d / k)), 0.5)
    return left, right


def pan_gains(pan):
    """Constant-power gains for pan -1 (left) .. 1 (right)."""
    a = (pan + 1.0) * math.pi / 4.0
    return math.cos(a), math.sin(a)
