"""Instrument voices. A voice turns (frequency, held seconds) into one mono
note, rendered at the voice's own rate: mellow voices run at a half or a
quarter of the output rate, which their spectrum allows, and are
interpolated up when the parts are mixed."""

import math
from itertools import repeat
from operator import add, mul

from . import dsp
from .dsp import SR


def _add_partial(acc, freq, amp, tau, rate, attack_n, phase=0.0, floor=3e-4):
    """Adds amp * sin * exp(-t/tau) into acc, only as far as it is audible."""
    if freq >= rate * 0.45 or amp <= 0.0:
        return
    n = len(acc)
    if tau is not None:
        n = min(n, int(tau * math.log(amp / floor) * rate) + 1) if amp > floor else 0
    if n <= 0:
        return
    wave = dsp.sine(freq, n, rate, phase)
    env = dsp.decay(tau, n, rate, amp) if tau is not None else [amp] * n
    part = list(map(mul, wave, env))
    if attack_n:
        a = min(attack_n, n)
        part[:a] = map(mul, part[:a], dsp.line(0.0, 1.0, a))
    acc[:n] = map(add, acc[:n], part)


class Voice:
    rate_div = 1          # renders at SR / rate_div
    uses_duration = True  # False: the note rings the same whatever its length
    gain = 1.0

    @property
    def rate(self):
        return SR // self.rate_div

    def note(self, freq, dur):
        raise NotImplementedError


class Struck(Voice):
    """Plucked strings, mallets, tines and bells: a sum of decaying partials.

    partials: (ratio, amplitude, decay factor) with the decay time of a partial
    being `ring` * factor, shortened for high notes. `damp` > 0 stops the note
    that many seconds after its held time (a hand on the string)."""

    def __init__(self, partials, ring=1.5, attack=0.002, damp=0.0, click=0.0,
                 click_freq=3000.0, rate_div=1, pitch_ring=0.35, gain=1.0, max_len=3.0,
                 seed="struck"):
        self.partials = partials
        self.ring = ring
        self.attack = attack
        self.damp = damp
        self.click = click
        self.click_freq = click_freq
        self.rate_div = rate_div
        self.pitch_ring = pitch_ring
        self.max_len = max_len
        self.uses_duration = damp > 0.0
        self.gain = gain
        self.rng = dsp.rng_for(seed)

    def note(self, freq, dur):
        rate = self.rate
        tau1 = self.ring * (261.6 / freq) ** self.pitch_ring
        longest = max(f for _, _, f in self.partials) * tau1
        length = min(longest * math.log(1.0 / 3e-4), self.max_len)
        if self.damp:
            length = min(length, dur + self.damp)
        n = dsp.seconds(length, rate) + 1
        acc = dsp.zeros(n)
        an = dsp.seconds(self.attack, rate)
        for k, (ratio, amp, factor) in enumerate(self.partials):
            _add_partial(acc, freq * ratio, amp, tau1 * factor, rate, an, phase=0.7 * k)
        if self.click:
            cn = dsp.seconds(0.012, rate)
            burst = dsp.times(dsp.noise(cn, self.rng), dsp.decay(0.002, cn, rate, self.click))
            burst = dsp.biquad(burst, "bp", min(self.click_freq, rate * 0.4), 1.2, rate)
            dsp.mix_into(acc, burst)
        fn = len(acc) * 3 // 10  # long rings fade out instead of being cut
        acc[len(acc) - fn:] = map(mul, acc[len(acc) - fn:], dsp.times(dsp.line(1, 0, fn), dsp.line(1, 0, fn)))
        if self.damp:
            held = dsp.seconds(dur, rate)
            rn = max(1, len(acc) - held)
            if held < len(acc):
                acc[held:] = map(mul, acc[held:], dsp.times(dsp.decay(self.damp / 4, rn, rate), dsp.line(1, 0, rn)))
        return dsp.trim_silence(acc, 2e-4)


def pluck_partials(count, position=0.2, brightness=1.2, hf_decay=0.6, stretch=0.0):
    """Partials of a plucked string: plucked at `position` of its length,
    upper partials quieter and shorter."""
    out = []
    for h in range(1, count + 1):
        amp = abs(math.sin(math.pi * h * position)) / (h ** brightness)
        out.append((h * math.sqrt(1.0 + stretch * h * h), amp, 1.0 / (1.0 + hf_decay * (h - 1))))
    top = max(a for _, a, _ in out)
    return [(r, a / top, f) for r, a, f in out]


class Fm(Voice):
    """Two-operator FM: a modulator at `ratio` times the pitch, its depth
    falling from `index` to `index_end` over `index_decay` seconds."""

    def __init__(self, ratio=1.0, index=2.0, index_end=0.3, index_decay=0.4,
                 attack=0.004, dec=1.2, sustain=0.0, release=0.25, ring=2.5, rate_div=1, gain=1.0,
                 tine=0.0):
        self.ratio, self.index, self.index_end, self.index_decay = ratio, index, index_end, index_decay
        self.attack, self.dec, self.sustain, self.release = attack, dec, sustain, release
        self.ring = ring
        self.rate_div = rate_div
        self.gain = gain
        self.tine = tine

    def note(self, freq, dur):
        rate = self.rate
        hold = min(dur, self.ring)
        env = dsp.adsr(hold, self.attack, self.dec, self.sustain, self.release, rate)
        if self.sustain == 0.0:  # struck: the note dies away even while held
            env = dsp.times(env, dsp.decay(self.dec, len(env), rate))
        n = len(env)
        idx_env = list(map(add, repeat(self.index_end),
                           dsp.decay(self.index_decay, n, rate, self.index - self.index_end)))
        mod = dsp.times(dsp.sine(freq * self.ratio, n, rate), idx_env)
        carrier = dsp.line(0.0, dsp.TAU * freq / rate * n, n)
        out = dsp.times(dsp.sine_of(map(add, carrier, mod)), env)
        if self.tine:
            _add_partial(out, freq * 7.0, self.tine, 0.05, rate, 0)
        return out


class Wind(Voice):
    """Flutes, reeds and whistles: a wavetable with delayed vibrato, a soft
    attack with a breath chiff and a little breath noise under the tone."""

    def __init__(self, harmonics, attack=0.06, release=0.15, vibrato=0.004, vib_speed=5.0,
                 vib_delay=0.25, breath=0.03, chiff=0.15, breath_freq=2000.0, rate_div=2,
                 swell=0.0, gain=1.0, seed="wind"):
        self.table = dsp.wavetable(harmonics, 4096)
        self.attack, self.release = attack, release
        self.vibrato, self.vib_speed, self.vib_delay = vibrato, vib_speed, vib_delay
        self.breath, self.chiff, self.breath_freq = breath, chiff, breath_freq
        self.rate_div = rate_div
        self.swell = swell
        self.gain = gain
        self.rng = dsp.rng_for(seed)

    def note(self, freq, dur):
        rate = self.rate
        env = dsp.adsr(dur, self.attack, 0.3, 0.85, self.release, rate)
        n = len(env)
        if self.swell:  # a gentle swell through long notes
            sw = dsp.line(1.0 - self.swell, 1.0, n)
            env = dsp.times(env, sw)
        vib = dsp.vibrato_curve(n, rate, self.vib_speed, self.vibrato, self.vib_delay, 0.4,
                                phase=self.rng.random() * 6.0)
        tone = dsp.table_osc(self.table, freq, n, rate, self.rng.random(), vib)
        out = dsp.times(tone, env)
        if self.breath or self.chiff:
            nz = dsp.noise(n, self.rng)
            nz = dsp.biquad(nz, "bp", min(self.breath_freq, rate * 0.4), 0.8, rate)
            cn = min(n, dsp.seconds(0.08, rate))
            benv = [self.breath] * n
            benv[:cn] = map(add, benv[:cn], dsp.decay(0.025, cn, rate, self.chiff))
            benv = dsp.times(benv, env)
            out = list(map(add, out, dsp.times(nz, benv)))
        return out


class Pad(Voice):
    """Strings, choirs and airy pads: detuned wavetable voices with slow
    attack and release. `formants` shapes the harmonics like a sung vowel."""

    def __init__(self, harmonics=None, detune=0.006, voices=3, attack=0.6, release=1.2,
                 rate_div=4, formants=None, breath=0.0, gain=1.0, max_harm=24, tilt=1.5, seed="pad"):
        self.harmonics = harmonics
        self.detune, self.voices = detune, voices
        self.attack, self.release = attack, release
        self.rate_div = rate_div
        self.formants = formants
        self.breath = breath
        self.gain = gain
        self.max_harm = max_harm
        self.tilt = tilt
        self.rng = dsp.rng_for(seed)
        self._tables = {}

    def _table(self, freq):
        if self.formants is None:
            key = 0
            if key not in self._tables:
                harm = self.harmonics or [(h, 1.0 / h ** self.tilt) for h in range(1, self.max_harm + 1)]
                self._tables[key] = harm
        else:
            key = int(round(12 * math.log2(freq / 55.0)))
            if key not in self._tables:
                harm = []
                for h in range(1, self.max_harm + 1):
                    f = freq * h
                    a = 0.0
                    for fc, bw, g in self.formants:
                        a += g / (1.0 + ((f - fc) / bw) ** 2)
                    harm.append((h, a / h ** 0.5))
                self._tables[key] = harm
        harm = self._tables[key]
        limit = self.rate * 0.45
        usable = tuple((h, a) for h, a in harm if h * freq < limit)
        tkey = (key, len(usable))
        if tkey not in self._tables:
            self._tables[tkey] = dsp.wavetable(list(usable), 4096)
        return self._tables[tkey]

    def note(self, freq, dur):
        rate = self.rate
        env = dsp.adsr(dur, self.attack, 0.5, 0.9, self.release, rate)
        n = len(env)
        tab = self._table(freq)
        acc = dsp.zeros(n)
        for v in range(self.voices):
            spread = (v - (self.voices - 1) / 2.0) * self.detune
            vib = dsp.vibrato_curve(n, rate, 0.25 + 0.1 * v, 0.0015, 0.0, 0.5, phase=v * 2.1)
            osc = dsp.table_osc(tab, freq * (1.0 + spread), n, rate, self.rng.random(), vib)
            acc = list(map(add, acc, osc))
        out = dsp.times(acc, dsp.scale(env, 1.0 / self.voices ** 0.5))
        if self.breath:
            nz = dsp.biquad(dsp.noise(n, self.rng), "bp", min(freq * 3.0, rate * 0.4), 1.5, rate)
            out = list(map(add, out, dsp.times(nz, dsp.scale(env, self.breath))))
        return out


class Bass(Voice):
    """Round bass: a few harmonics fading to the fundamental."""

    def __init__(self, bright=0.35, ring=1.8, attack=0.008, release=0.12, rate_div=4, gain=1.0,
                 sustain=0.0):
        self.bright, self.ring = bright, ring
        self.attack, self.release = attack, release
        self.rate_div = rate_div
        self.gain = gain
        self.sustain = sustain

    def note(self, freq, dur):
        rate = self.rate
        n = dsp.seconds(dur + self.release, rate)
        acc = dsp.zeros(n)
        an = dsp.seconds(self.attack, rate)
        _add_partial(acc, freq, 1.0, self.ring, rate, an)
        _add_partial(acc, freq * 2, self.bright, self.ring * 0.35, rate, an, 0.3)
        _add_partial(acc, freq * 3, self.bright * 0.45, self.ring * 0.2, rate, an, 0.9)
        _add_partial(acc, freq * 4, self.bright * 0.2, self.ring * 0.12, rate, an, 1.3)
        if self.sustain:
            _add_partial(acc, freq, self.sustain, None, rate, an, 0.0)
        held = dsp.seconds(dur, rate)
        rn = n - held
        if rn > 0:
            acc[held:] = map(mul, acc[held:], dsp.line(1.0, 0.0, rn))
        return acc


# --- percussion: freq is ignored unless noted --------------------------------

class Drum(Voice):
    """Hand drums and soft kicks: a sine whose pitch falls, plus a noise slap."""
    uses_duration = False

    def __init__(self, pitch=120.0, drop=1.6, drop_time=0.04, ring=0.25, slap=0.3,
                 slap_freq=1800.0, slap_time=0.015, overtone=0.3, rate_div=1, gain=1.0, seed="drum"):
        self.pitch, self.drop, self.drop_time, self.ring = pitch, drop, drop_time, ring
        self.slap, self.slap_freq, self.slap_time = slap, slap_freq, slap_time
        self.overtone = overtone
        self.rate_div = rate_div
        self.gain = gain
        self.rng = dsp.rng_for(seed)

    def note(self, freq, dur):
        rate = self.rate
        base = freq if freq > 0 else self.pitch
        n = dsp.seconds(self.ring * 7.0, rate)
        sweep = list(map(add, repeat(base), dsp.decay(self.drop_time, n, rate, base * (self.drop - 1.0))))
        body = dsp.sine_of(dsp.phases(sweep, rate))
        out = dsp.times(body, dsp.decay(self.ring, n, rate))
        if self.overtone:
            ov = dsp.sine_of(dsp.phases(dsp.scale(sweep, 1.59), rate))
            out = list(map(add, out, dsp.times(ov, dsp.decay(self.ring * 0.35, n, rate, self.overtone))))
        if self.slap:
            sn = dsp.seconds(self.slap_time * 8, rate)
            nz = dsp.biquad(dsp.noise(sn, self.rng), "bp", self.slap_freq, 0.9, rate)
            dsp.mix_into(out, dsp.times(nz, dsp.decay(self.slap_time, sn, rate, self.slap)))
        out[:dsp.seconds(0.001, rate)] = map(mul, out[:dsp.seconds(0.001, rate)],
                                             dsp.line(0, 1, dsp.seconds(0.001, rate)))
        return dsp.trim_silence(out, 2e-4)


class Noise(Voice):
    """Shakers, brushes and hats: band-passed noise with a short envelope."""
    uses_duration = False

    def __init__(self, freq=7000.0, q=0.9, attack=0.004, ring=0.04, length=0.25, rate_div=1,
                 gain=1.0, seed="noise"):
        self.freq, self.q, self.attack, self.ring, self.length = freq, q, attack, ring, length
        self.rate_div = rate_div
        self.gain = gain
        self.rng = dsp.rng_for(seed)

    def note(self, freq, dur):
        rate = self.rate
        n = dsp.seconds(self.length, rate)
        nz = dsp.biquad(dsp.noise(n, self.rng), "bp", self.freq, self.q, rate)
        an = dsp.seconds(self.attack, rate)
        env = dsp.line(0.0, 1.0, an) + dsp.decay(self.ring, n - an, rate)
        return dsp.fade_edges(dsp.times(nz, env), 0.0005, 0.01, rate)
