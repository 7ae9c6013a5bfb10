"""Finishing a render: levels, seamless loops, 16-bit WAV and Ogg Vorbis."""

import array
import os
import subprocess
import sys
import tempfile
import wave
from itertools import accumulate, repeat
from operator import add, mul, sub

from . import dsp


def normalize(channels, peak_target=0.8, rms_target=None):
    """Scales all channels by one factor: to rms_target when given, but never
    above peak_target, so loud and quiet sounds keep their balance."""
    pk = max(dsp.peak(c) for c in channels)
    if pk == 0.0:
        return channels
    g = peak_target / pk
    if rms_target is not None:
        level = max(dsp.rms(c) for c in channels)
        if level > 0.0:
            g = min(g, rms_target / level)
    return [dsp.scale(c, g) for c in channels]


def wrap_loop(channels, length):
    """Folds everything after `length` back onto the start: a loop whose notes
    and reverb ring on into its own beginning, with no fade to silence."""
    out = []
    for c in channels:
        c = list(c)
        body = c[:length] + dsp.zeros(length - len(c))
        tail = c[length:]
        while tail:
            seg = tail[:length]
            body[:len(seg)] = map(add, body[:len(seg)], seg)
            tail = tail[length:]
        out.append(body)
    return out


def calm_offsets(channels, first, last, count=4, window=1024, step=64):
    """Up to `count` offsets in [first, last] (circular sample positions, may
    be negative), calmest first and at least a window apart, around which the
    signal changes least: no note starts there, so the encoder has no attack
    to smear across the file's two ends."""
    n = len(channels[0])
    lo = first - window
    span = last - first + 2 * window
    energy = None
    for c in channels:
        seg = [c[(lo + i) % n] for i in range(span + 1)]
        d = list(map(sub, seg[1:], seg[:-1]))
        e = list(map(add, map(mul, d, d), map(mul, seg[1:], seg[1:])))
        energy = e if energy is None else list(map(add, energy, e))
    sums = list(accumulate(energy, initial=0.0))
    scored = []
    for k in range(first, last + 1, step):
        i = k - lo
        scored.append((sums[min(len(sums) - 1, i + window)] - sums[max(0, i - window)], k))
    scored.sort()
    chosen = []
    for _, k in scored:
        if all(abs(k - c) >= window for c in chosen):
            chosen.append(k)
            if len(chosen) == count:
                break
    return chosen


def rotate_to_quiet_point(channels, window, centre=0):
    """The loop is circular; starting it a few samples earlier or later where
    every channel is near zero makes the file's own first and last samples
    quiet too, which keeps the encoder's edges clean. Returns the offset."""
    n = len(channels[0])
    best, best_k = None, 0
    for k in range(centre - window, centre + window + 1):
        i = k % n
        j = (k - 1) % n
        # a crossing: the sample before and the first sample straddle zero
        score = 0.0
        for c in channels:
            score += abs(c[i]) + abs(c[j]) + (0.0 if c[i] * c[j] <= 0.0 else abs(c[i] + c[j]))
        if best is None or score < best:
            best, best_k = score, k
    k = best_k % n
    return [c[k:] + c[:k] for c in channels], best_k


def to_pcm16(channels):
    """Interleaved 16-bit samples; the caller keeps levels below full scale."""
    if max(dsp.peak(c) for c in channels) > 1.0:
        raise ValueError("samples beyond full scale")
    ints = [array.array("h", map(int, map(mul, c, repeat(32767.0)))) for c in channels]
    if len(ints) == 1:
        return ints[0]
    inter = array.array("h", bytes(2 * len(ints[0]) * len(ints)))
    for k, c in enumerate(ints):
        inter[k::len(ints)] = c
    return inter


def write_wav(path, channels, rate=dsp.SR):
    pcm = to_pcm16(channels)
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def write_ogg(path, channels, quality, rate=dsp.SR, serial=1):
    """Encodes through oggenc from a temporary 16-bit WAV. A fixed stream
    serial number keeps the output identical from one build to the next."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(suffix=".wav", dir=folder)
    os.close(fd)
    try:
        write_wav(tmp, channels, rate)
        part = path + ".part"
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial),
                        "-o", part, tmp], check=True)
        os.replace(part, path)
    finally:
        os.unlink(tmp)


def read_ogg(path):
    """Decodes through oggdec: (rate, [16-bit samples of each channel])."""
    fd, tmp = tempfile.mkstemp(suffix=".wav")
    os.close(fd)
    try:
        subprocess.run(["oggdec", "-Q", "-o", tmp, path], check=True)
        try:
            with wave.open(tmp, "rb") as w:
                rate, nch, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
                data = w.readframes(w.getnframes())
        except (wave.Error, EOFError) as e:
            raise ValueError(str(e)) from e
    finally:
        os.unlink(tmp)
    if width != 2:
        raise ValueError("decoded to %d-byte samples" % width)
    pcm = array.array("h", data)
    if sys.byteorder != "little":
        pcm.byteswap()
    return rate, [pcm[c::nch] for c in range(nch)]
