# The pointer moves onto a cell while dragging: a tiny, soft tick.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("select")
    out = fx.ping(2350, [(1, 1.0, 1.0), (2.3, 0.2, 0.5)], 0.008, 0.045)
    tick = fx.noise_burst(0.015, rng, "bp", 5000, 1.2, fx.env_ar(0.015, 0.0005, 0.0015))
    fx.place(out, tick, 0.0, 0.25)
    return fx.finish([out], 0.28)
