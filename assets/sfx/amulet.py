# The amulet strikes: a bright zap falling into crackling lightning and a low rumble.
import math

from synth import dsp, fx


def crackle(seconds, rng, density, tau):
    """Sparse sharp clicks whose rate and loudness die away."""
    n = dsp.seconds(seconds)
    x = dsp.zeros(n)
    t = 0.0
    while t < seconds:
        level = math.exp(-t / tau)
        i = dsp.seconds(t)
        if i < n:
            x[i] = (rng.random() * 2 - 1) * level
            if i + 1 < n:
                x[i + 1] = -0.6 * x[i]
        t += rng.expovariate(density * level + 5.0)
    return dsp.biquad(x, "hp", 1500, 0.7)


def render():
    rng = dsp.rng_for("Amulet")
    zap_f = fx.glide(2400, 160, 0.45)
    buzz = [f * (1.0 + 0.08 * math.sin(i * 0.09)) for i, f in enumerate(zap_f)]
    zap = fx.tone_glide(buzz, fx.env_ar(0.45, 0.002, 0.12), [(1, 1.0), (2, 0.4), (3, 0.25)])
    rumble = fx.noise_burst(1.9, rng, "lp", 110, 0.9, fx.env_ar(1.9, 0.03, 0.45))
    left, right = fx.buffer(2.0), fx.buffer(2.0)
    for ch, seed in ((left, 1), (right, 2)):
        c = crackle(1.7, dsp.rng_for("Amulet-%d" % seed), 1200.0, 0.5)
        fx.place(ch, c, 0.01, 1.3)
        fx.place(ch, zap, 0.0, 0.35)
        fx.place(ch, rumble, 0.02, 2.2)
    return fx.finish([fx.room(left, 0.25)[0], fx.room(right, 0.25)[1]], 0.72)
