# A panel or dialog opens: an airy upward swoosh settling on a soft two-note pluck.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("show")
    sweep = fx.glide(350, 2600, 0.3)
    swoosh = fx.noise_burst(0.3, rng, "bp", sweep, 1.4, fx.env_swell(0.3, 0.2, 0.1))
    out = fx.buffer(0.7)
    fx.place(out, swoosh, 0.0, 0.5)
    fx.place(out, fx.ping(784.0, fx.WOOD, 0.12), 0.16, 0.35)
    fx.place(out, fx.ping(1174.7, fx.BELL, 0.14), 0.21, 0.25)
    return fx.finish(fx.room(out, 0.18), 0.42)
