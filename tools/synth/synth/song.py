"""Songs written as note data: chords per bar, melodies in note names,
accompaniment patterns, rendered into a stereo loop.

Melody text: tokens separated by blanks, bars by "|" (each bar is checked to
hold exactly one bar of beats). A token is a pitch such as "c5", "f#4",
"bb3", or "r" for a rest, optionally followed by ":" and a length in beats
("c5:1.5", "r:1/2"); without a length the previous one is used. "-" holds
the previous note longer ("-:2"). A trailing "!" plays the note louder, a
trailing "?" softer.

Chord text: bars separated by "|", each bar one or more chord names, which
share the bar equally unless they carry ":beats". Names: root (A-G with "#"
or "b"), then a quality ("", m, 7, maj7, m7, 6, m6, sus2, sus4, add9, madd9,
9, m9, maj9, dim, aug, 5), then optionally "/bass".

Everything is placed on a circle of the song's length: notes before the
start or running past the end wrap round, so the rendered file loops
seamlessly.
"""

import math
import re
from fractions import Fraction
from itertools import repeat
from operator import add, mul

from . import dsp, output
from .dsp import SR

_NOTE_RE = re.compile(r"^([a-gA-G])(#|b)?(-?\d)$")
_SEMITONE = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}

_QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "sus2": (0, 2, 7),
    "sus4": (0, 5, 7), "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14), "9": (0, 4, 7, 10, 14),
    "m9": (0, 3, 7, 10, 14), "maj9": (0, 4, 7, 11, 14), "dim": (0, 3, 6), "aug": (0, 4, 8),
    "5": (0, 7), "7sus4": (0, 5, 7, 10), "m7b5": (0, 3, 6, 10),
}


def midi_of(name):
    m = _NOTE_RE.match(name)
    if not m:
        raise ValueError("bad note name %r" % name)
    letter, acc, octave = m.groups()
    semi = _SEMITONE[letter.lower()] + (1 if acc == "#" else -1 if acc == "b" else 0)
    return 12 * (int(octave) + 1) + semi


def freq_of(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def _pitch_class(name):
    letter = name[0].lower()
    semi = _SEMITONE[letter]
    if len(name) > 1 and name[1] == "#":
        return semi + 1, name[2:]
    if len(name) > 1 and name[1] == "b":
        return semi - 1, name[2:]
    return semi, name[1:]


class Chord:
    def __init__(self, text):
        self.text = text
        main, _, bass = text.partition("/")
        root, quality = _pitch_class(main)
        if quality not in _QUALITIES:
            raise ValueError("unknown chord quality in %r" % text)
        self.root = root % 12
        self.intervals = _QUALITIES[quality]
        self.bass = _pitch_class(bass)[0] % 12 if bass else self.root

    def pitch_classes(self):
        return [(self.root + i) % 12 for i in self.intervals]

    def tones_from(self, low):
        """Chord tones, ascending, from the first one at or above midi `low`."""
        pcs = sorted(set(self.pitch_classes()))
        out = []
        m = low
        while len(out) < 16:
            if m % 12 in pcs:
                out.append(m)
            m += 1
        return out


def _parse_length(text):
    return Fraction(text)


def _bars(text):
    parts = [b.strip() for b in text.replace("\n", " ").split("|")]
    return [b for b in parts if b]


class Event:
    __slots__ = ("beat", "length", "midi", "vel")

    def __init__(self, beat, length, midi, vel):
        self.beat, self.length, self.midi, self.vel = beat, length, midi, vel


class Part:
    def __init__(self, name, voice, gain, pan, reverb, echo=None, humanize=1.0):
        self.name, self.voice, self.gain, self.pan = name, voice, gain, pan
        self.reverb, self.echo, self.humanize = reverb, echo, humanize
        self.events = []


class Song:
    def __init__(self, name, tempo, meter, bars, seed=None, pickup=0):
        self.name = name
        self.tempo = float(tempo)
        self.meter = Fraction(meter)
        self.bars = bars
        self.chords = []          # (start beat, length, Chord)
        self.parts = {}
        self.rng = dsp.rng_for(seed or name)
        self.reverb_size = 0.84
        self.reverb_damp = 0.3
        self.master_rms = 0.14

    # --- timing -------------------------------------------------------------
    @property
    def beat_seconds(self):
        return 60.0 / self.tempo

    @property
    def total_beats(self):
        return self.meter * self.bars

    def loop_samples(self):
        return int(round(float(self.total_beats) * self.beat_seconds * SR))

    def _bar_set(self, bars):
        if bars is None:
            return set(range(1, self.bars + 1))
        out = set()
        for piece in str(bars).split(","):
            a, _, b = piece.partition("-")
            out.update(range(int(a), int(b or a) + 1))
        return out

    # --- parts ----------------------------------------------------------------
    def part(self, name, voice, gain=0.5, pan=0.0, reverb=0.25, echo=None, humanize=1.0):
        """echo: (delay in beats, feedback, level)."""
        self.parts[name] = Part(name, voice, gain, pan, reverb, echo, humanize)
        return self.parts[name]

    def set_chords(self, text):
        beat = Fraction(0)
        self.chords = []
        for bar in _bars(text):
            names = bar.split()
            fixed = sum((_parse_length(n.split(":")[1]) for n in names if ":" in n), Fraction(0))
            free = [n for n in names if ":" not in n]
            share = (self.meter - fixed) / len(free) if free else Fraction(0)
            for n in names:
                name, _, ln = n.partition(":")
                length = _parse_length(ln) if ln else share
                self.chords.append((beat, length, Chord(name)))
                beat += length
        if beat != self.total_beats:
            raise ValueError("%s: chords cover %s beats, the song has %s" % (self.name, beat, self.total_beats))

    def chord_at(self, beat):
        beat = beat % self.total_beats
        for start, length, chord in self.chords:
            if start <= beat < start + length:
                return chord
        return self.chords[-1][2]

    def melody(self, part, text, start_bar=1, vel=0.8, octave_shift=0):
        """Note names in bars; see the module notes. Returns the beat after the last note."""
        p = self.parts[part]
        beat = self.meter * (start_bar - 1)
        length = Fraction(1)
        last = None
        for b, bar in enumerate(_bars(text)):
            bar_start = beat
            for tok in bar.split():
                v = vel
                while tok and tok[-1] in "!?":
                    v *= 1.25 if tok[-1] == "!" else 0.7
                    tok = tok[:-1]
                name, _, ln = tok.partition(":")
                if ln:
                    length = _parse_length(ln)
                if name == "-":
                    if last is None:
                        raise ValueError("%s: '-' with no note before it" % self.name)
                    last.length += length
                elif name == "r":
                    last = None
                else:
                    last = Event(beat, length, midi_of(name) + 12 * octave_shift, v)
                    p.events.append(last)
                beat += length
            if beat - bar_start != self.meter:
                raise ValueError("%s/%s: bar %d of the melody holds %s beats" %
                                 (self.name, part, start_bar + b, beat - bar_start))
        return beat

    def pad(self, part, low=55, high=76, notes=4, vel=0.6, bars=None, hold=1.0, restrike=False):
        """Holds each chord, voiced close to the previous voicing (smooth
        voice leading). Repeated chords are tied unless restrike is set."""
        p = self.parts[part]
        keep = self._bar_set(bars)
        prev = None
        held = None
        for start, length, chord in self.chords:
            bar = int(start // self.meter) + 1
            if bar not in keep:
                held = None
                continue
            voicing = self._voice(chord, low, high, notes, prev)
            if held and not restrike and held[0] == voicing and held[1][0].beat + held[1][0].length == start:
                for e in held[1]:
                    e.length += length
                continue
            evs = [Event(start, length * Fraction(hold).limit_denominator(64), m, vel) for m in voicing]
            p.events.extend(evs)
            held = (voicing, evs)
            prev = voicing

    def _voice(self, chord, low, high, notes, prev):
        pcs = chord.pitch_classes()
        # drop the fifth first when there are more tones than voices
        if len(pcs) > notes:
            fifth = (chord.root + 7) % 12
            pcs = [c for c in pcs if c != fifth] or pcs
        pcs = pcs[:notes]
        candidates = []
        for base in range(low, high):
            if base % 12 not in pcs:
                continue
            v = [base]
            for pc in pcs:
                if pc == base % 12:
                    continue
                m = base + ((pc - base) % 12)
                v.append(m)
            while len(v) < notes:  # double the lowest tone an octave up
                v.append(v[len(v) - len(pcs)] + 12)
            v.sort()
            if v[-1] <= high:
                candidates.append(v)
        if not candidates:
            raise ValueError("%s: no voicing of %s in range" % (self.name, chord.text))
        if prev is None:
            mid = (low + high) / 2.0
            return min(candidates, key=lambda v: abs(sum(v) / len(v) - mid))
        return min(candidates, key=lambda v: sum(abs(a - b) for a, b in zip(v, prev)) +
                   abs(len(v) - len(prev)) * 3)

    def arp(self, part, pattern, step, low=55, vel=0.55, bars=None, accent=1.2, length=None):
        """Broken chords: pattern indices pick chord tones upward from midi
        `low` ("." is a rest); one index per `step` beats, cycling through
        the bar."""
        p = self.parts[part]
        keep = self._bar_set(bars)
        step = Fraction(step).limit_denominator(64)
        idx = pattern.split()
        per_bar = int(self.meter / step)
        for bar in range(1, self.bars + 1):
            if bar not in keep:
                continue
            for k in range(per_bar):
                tok = idx[k % len(idx)]
                if tok == ".":
                    continue
                beat = self.meter * (bar - 1) + step * k
                chord = self.chord_at(beat)
                tones = chord.tones_from(low)
                v = vel * (accent if k == 0 else 1.0)
                p.events.append(Event(beat, length or step, tones[int(tok)], v))

    def bass(self, part, pattern, octave=2, vel=0.7, bars=None):
        """pattern: tokens "degree:beats" per bar; degree 1 is the chord's bass
        note, 5 its fifth, 8 the octave, "r" a rest. The chord sounding at
        each note decides its pitch."""
        p = self.parts[part]
        keep = self._bar_set(bars)
        toks = pattern.split()
        for bar in range(1, self.bars + 1):
            if bar not in keep:
                continue
            beat = self.meter * (bar - 1)
            end = beat + self.meter
            for tok in toks:
                deg, _, ln = tok.partition(":")
                length = _parse_length(ln or "1")
                if deg != "r" and beat < end:
                    chord = self.chord_at(beat)
                    base = 12 * (octave + 1) + chord.bass
                    off = {"1": 0, "3": (chord.intervals[1] if len(chord.intervals) > 1 else 4),
                           "5": 7, "8": 12, "b7": 10, "6": 9, "2": 2, "4": 5}[deg]
                    if deg in ("3", "5") and chord.bass != chord.root:
                        off = (chord.root - chord.bass) % 12 + off
                    p.events.append(Event(beat, min(length, end - beat), base + off, vel))
                beat += length

    def hits(self, part, pattern, step, vel=0.6, bars=None, pitch=0):
        """Percussion: one character per step, "x" a hit, "X" an accent, "o"
        a soft hit, "." silence."""
        p = self.parts[part]
        keep = self._bar_set(bars)
        step = Fraction(step).limit_denominator(64)
        pat = pattern.replace(" ", "")
        per_bar = int(self.meter / step)
        for bar in range(1, self.bars + 1):
            if bar not in keep:
                continue
            for k in range(per_bar):
                c = pat[k % len(pat)]
                if c == ".":
                    continue
                v = vel * {"x": 1.0, "X": 1.4, "o": 0.55}[c]
                p.events.append(Event(self.meter * (bar - 1) + step * k, step, pitch, v))

    # --- rendering ------------------------------------------------------------
    def render(self):
        """Returns ([left, right], loop length in samples): one turn of the
        circular loop, starting on the downbeat."""
        loop = self.loop_samples()
        bs = self.beat_seconds
        tail_s = 0.0
        rendered = []
        # render every part's bus at its voice's own rate
        for p in self.parts.values():
            voice = p.voice
            rate = voice.rate
            k = voice.rate_div
            cache = {}
            notes = []
            for e in p.events:
                dur = float(e.length) * bs
                key = (e.midi, round(dur, 2) if voice.uses_duration else 0)
                if key not in cache:
                    f = freq_of(e.midi) if e.midi > 0 else 0.0
                    cache[key] = voice.note(f, dur)
                jitter = 0.0
                if p.humanize:
                    jitter = (self.rng.random() - 0.5) * 0.012 * p.humanize
                    vel = e.vel * (1.0 + (self.rng.random() - 0.5) * 0.16 * p.humanize)
                else:
                    vel = e.vel
                t = (float(e.beat) * bs + jitter) % (loop / SR)
                notes.append((t, cache[key], vel))
                tail_s = max(tail_s, t + len(cache[key]) / rate - loop / SR)
            rendered.append((p, notes))
        tail_s = max(0.0, tail_s) + 3.0  # room for the reverb to die away
        total = loop + dsp.seconds(tail_s)
        total += (-total) % 4
        # Parts are panned and summed at their own rate; each rate's pair of
        # buses is interpolated up once at the end.
        buses = {}
        send_div = 4
        send = dsp.zeros(total // send_div)
        for p, notes in rendered:
            k = p.voice.rate_div
            bus = dsp.zeros(total // k)
            for t, note, vel in notes:
                dsp.mix_into(bus, note, int(round(t * SR / k)), vel)
            g = p.gain * p.voice.gain
            if p.echo:
                delay_beats, fb, level = p.echo
                dsp.mix_into(bus, dsp.echo(bus, delay_beats * bs, fb, SR // k), 0, level)
            if p.reverb:
                s = dsp.downsample(bus, send_div // k) if k <= send_div else dsp.upsample(bus, k // send_div)
                dsp.mix_into(send, s, 0, g * p.reverb)
            if k not in buses:
                buses[k] = (dsp.zeros(total // k), dsp.zeros(total // k))
            gl, gr = dsp.pan_gains(p.pan)
            dsp.mix_into(buses[k][0], bus, 0, g * gl)
            dsp.mix_into(buses[k][1], bus, 0, g * gr)
        wl, wr = dsp.reverb(send, SR // send_div, self.reverb_size, self.reverb_damp)
        if send_div not in buses:
            buses[send_div] = (dsp.zeros(total // send_div), dsp.zeros(total // send_div))
        dsp.mix_into(buses[send_div][0], wl)
        dsp.mix_into(buses[send_div][1], wr)
        # quarter rate into half rate into full rate: each step only doubles
        for k in (8, 4, 2):
            if k not in buses:
                continue
            if k // 2 not in buses:
                buses[k // 2] = (dsp.zeros(total // (k // 2)), dsp.zeros(total // (k // 2)))
            dsp.upsample_into(buses[k // 2][0], buses[k][0], 2)
            dsp.upsample_into(buses[k // 2][1], buses[k][1], 2)
        left, right = buses[1]
        chans = output.wrap_loop([left, right], loop)
        chans = [_dc_block_circular(c) for c in chans]
        chans = output.normalize(chans, 0.85, self.master_rms)
        return chans, loop

    def seam_candidates(self, chans):
        """Where the file may start: calm spots in the last beat before the
        downbeat, calmest first."""
        beat_n = dsp.seconds(self.beat_seconds)
        return output.calm_offsets(chans, -beat_n * 3 // 4, -beat_n // 16)


def _dc_block_circular(x):
    mean = sum(x) / len(x)
    return list(map(add, x, repeat(-mean)))
