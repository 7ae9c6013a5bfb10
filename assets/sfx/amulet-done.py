# The amulet is charged: a bright chord of bells rising over a soft swell.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("Amulet-Done")
    out = fx.buffer(1.8)
    for k, f in enumerate([523.3, 659.3, 784.0, 1046.5, 1318.5]):
        fx.place(out, fx.ping(f, fx.BELL, 0.45, 1.5), 0.07 * k, 0.28)
    fx.place(out, fx.ping(2093.0, fx.GLASS, 0.3), 0.36, 0.18)
    swell = fx.tone_glide(fx.glide(261.6, 523.3, 0.4) + [523.3] * dsp.seconds(0.8),
                          fx.env_swell(1.2, 0.35, 0.85), [(1, 1.0), (2, 0.3), (3, 0.1)])
    fx.place(out, swell, 0.0, 0.12)
    sparkle = fx.noise_burst(1.0, rng, "bp", 7000, 2.5, fx.env_swell(1.0, 0.3, 0.7))
    fx.place(out, sparkle, 0.2, 0.1)
    return fx.finish(fx.room(out, 0.3, 0.8), 0.45)
