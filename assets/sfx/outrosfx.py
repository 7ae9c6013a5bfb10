# The runes glide into the cauldron: a shimmering descent into a low,
# warm bell and a soft bubbling.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("outrosfx")
    out = fx.buffer(4.5)
    notes = [2637.0, 2349.3, 1975.5, 1760.0, 1568.0, 1318.5, 1174.7, 987.8, 880.0, 784.0, 659.3, 587.3]
    for k, f in enumerate(notes):
        fx.place(out, fx.ping(f, fx.GLASS, 0.25), 0.22 * k, 0.16)
    whoosh = fx.noise_burst(2.8, rng, "bp", fx.glide(4000, 300, 2.8), 1.6, fx.env_swell(2.8, 1.2, 1.6))
    fx.place(out, whoosh, 0.1, 0.2)
    fx.place(out, fx.ping(146.8, fx.BELL, 0.7, 2.4), 2.75, 0.45)
    fx.place(out, fx.ping(220.0, fx.BELL, 0.5, 2.0), 2.78, 0.2)
    for k in range(7):  # bubbles: quick rising blips
        f = 180 + rng.random() * 160
        b = fx.tone_glide(fx.glide(f, f * 1.8, 0.05), fx.env_swell(0.05, 0.01, 0.04))
        fx.place(out, b, 3.0 + 0.13 * k + rng.random() * 0.05, 0.12)
    l, r = fx.room(out, 0.35, 0.84)
    return fx.finish([l, r], 0.5)
