# A profile confirmed: a downward swoosh and a settled, warm two-note close.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("moveDown")
    sweep = fx.glide(2400, 380, 0.35)
    swoosh = fx.noise_burst(0.35, rng, "bp", sweep, 1.4, fx.env_swell(0.35, 0.1, 0.25))
    out = fx.buffer(0.8)
    fx.place(out, swoosh, 0.0, 0.5)
    fx.place(out, fx.ping(880.0, fx.BELL, 0.15), 0.05, 0.3)
    fx.place(out, fx.ping(587.3, fx.BELL, 0.22), 0.17, 0.38)
    return fx.finish(fx.room(out, 0.2), 0.42)
