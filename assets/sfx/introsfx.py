# The mage appears: a slow magical swell of voices and shimmer that opens
# into a cascade of bells.
from synth import dsp, fx
from synth.instruments import Pad

VOICES = Pad(formants=[(700, 130, 1.0), (1150, 160, 0.5), (2600, 250, 0.15)], voices=3,
             attack=1.8, release=1.0, rate_div=1, detune=0.005, seed="introsfx")


def render():
    rng = dsp.rng_for("introsfx")
    out = fx.buffer(4.2)
    for f in (220.0, 329.6, 440.0, 554.4):
        fx.place(out, VOICES.note(f, 2.4), 0.0, 0.18)
    sparkle = fx.noise_burst(3.2, rng, "bp", fx.glide(3000, 8000, 3.2), 2.0, fx.env_swell(3.2, 2.2, 1.0))
    fx.place(out, sparkle, 0.2, 0.1)
    for k, f in enumerate([1760.0, 1318.5, 1108.7, 880.0, 1108.7, 1318.5, 1760.0, 2217.5]):
        fx.place(out, fx.ping(f, fx.GLASS, 0.3), 2.2 + 0.09 * k, 0.14)
    l, r = fx.room(out, 0.35, 0.84)
    return fx.finish([l, r], 0.5)
