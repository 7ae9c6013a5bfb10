# A wrong reveal or cross: a dull, muffled thud with a low, slightly sour knock.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("bad")
    freqs = fx.glide(150, 62, 0.3)
    body = fx.tone_glide(freqs, fx.env_ar(0.3, 0.003, 0.07), [(1, 1.0), (2, 0.25)])
    thump = fx.noise_burst(0.12, rng, "lp", 400, 0.7, fx.env_ar(0.12, 0.001, 0.02))
    knock = fx.ping(196, [(1, 1.0, 1.0), (1.06, 0.8, 1.0), (2.9, 0.2, 0.4)], 0.06, 0.3)
    out = fx.buffer(0.35)
    fx.place(out, body, 0.0, 1.0)
    fx.place(out, thump, 0.0, 0.6)
    fx.place(out, knock, 0.005, 0.5)
    return fx.finish([out], 0.62)
