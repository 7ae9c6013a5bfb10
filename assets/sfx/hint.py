# A hint used: a rising glissando of glassy bells over a soft shimmer.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("hint")
    notes = [1046.5, 1174.7, 1318.5, 1568.0, 1760.0, 2093.0, 2349.3, 2637.0]
    out = fx.buffer(1.4)
    for k, f in enumerate(notes):
        fx.place(out, fx.ping(f, fx.GLASS, 0.18), 0.06 * k, 0.35 - 0.02 * k)
    shimmer = fx.noise_burst(1.0, rng, "bp", 6500, 2.0, fx.env_swell(1.0, 0.45, 0.55))
    trem = [0.6 + 0.4 * v for v in dsp.sine(11.0, len(shimmer))]
    fx.place(out, dsp.times(shimmer, trem), 0.05, 0.12)
    return fx.finish(fx.room(out, 0.3, 0.8), 0.42)
