"""Measuring the seam of a looping track: where its last sample runs on
into its first. Shared by the renderer, which checks every encoded loop, and
the data folder's sound check."""

import math
from operator import mul, sub

WINDOW = 32


def _energy(seg):
    """High-frequency energy of a stretch: its second difference squared."""
    a = list(map(sub, seg[1:], seg[:-1]))
    d = list(map(sub, a[1:], a[:-1]))
    return sum(map(mul, d, d))


def rms(x):
    return math.sqrt(sum(map(mul, x, x)) / len(x)) if len(x) else 0.0


def loop_seam(x, rate):
    """A click is a burst of high-frequency energy. Returns the energy of the
    window centred on the seam against the 99th percentile of the same
    measure over the track (above 1 is a click), and the levels of the last
    and first 50 ms against the whole track's (near 0 is a fade)."""
    w = WINDOW
    x = list(x)
    seam = _energy(x[-w // 2 - 1:] + x[:w // 2 + 1])  # w second differences across the seam
    # every third window of the track is a fair sample of it
    windows = sorted(_energy(x[i:i + w + 2]) for i in range(0, len(x) - w - 2, 3 * w))
    typical = windows[len(windows) * 99 // 100] + w * 4.0  # plus a little codec noise
    whole = rms(x)
    edge = rate // 20
    return seam / typical, rms(x[-edge:]) / whole, rms(x[:edge]) / whole
