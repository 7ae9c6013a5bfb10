# A story talk appears: a soft, rounded two-syllable murmur.
from synth import dsp, fx


def blip(f0, f1, seconds):
    freqs = fx.glide(f0, f1, seconds)
    env = fx.env_swell(seconds, seconds * 0.3, seconds * 0.7)
    return fx.tone_glide(freqs, env, [(1, 1.0), (2, 0.35), (3, 0.12)])


def render():
    out = fx.buffer(0.45)
    fx.place(out, blip(420, 560, 0.09), 0.0, 0.8)
    fx.place(out, blip(600, 500, 0.12), 0.11, 0.7)
    soft = dsp.lowpass1(out, 2500)
    return fx.finish(fx.room(soft, 0.12), 0.4)
