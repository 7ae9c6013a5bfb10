# Any widget click: a soft wooden tap.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("click")
    out = fx.ping(1650, [(1, 1.0, 1.0), (2.7, 0.35, 0.5), (5.1, 0.12, 0.3)], 0.012, 0.07)
    tick = fx.noise_burst(0.02, rng, "bp", 3200, 1.0, fx.env_ar(0.02, 0.0005, 0.002))
    fx.place(out, tick, 0.0, 0.4)
    return fx.finish([out], 0.45)
