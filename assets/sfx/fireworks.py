# A firework over the kingdom: a soft launch hiss, a round pop and a
# crackling, glittering fall spread across the stereo field.
from synth import dsp, fx


def render():
    rng = dsp.rng_for("FireWorks")
    left, right = fx.buffer(2.4), fx.buffer(2.4)
    hiss = fx.noise_burst(0.35, rng, "bp", fx.glide(1500, 4000, 0.35), 2.0, fx.env_swell(0.35, 0.3, 0.05))
    for ch, g in ((left, 0.6), (right, 0.8)):
        fx.place(ch, hiss, 0.0, 0.12 * g)
    boom_body = fx.tone_glide(fx.glide(110, 48, 0.5), fx.env_ar(0.5, 0.002, 0.11))
    boom_noise = fx.noise_burst(0.3, rng, "lp", 900, 0.7, fx.env_ar(0.3, 0.001, 0.04))
    for ch in (left, right):
        fx.place(ch, boom_body, 0.35, 0.9)
        fx.place(ch, boom_noise, 0.35, 0.8)
    # glitter: many tiny high ticks, each panned, thinning out
    t = 0.45
    while t < 2.2:
        ping = fx.ping(2500 + rng.random() * 4500, fx.METAL, 0.01 + rng.random() * 0.015, 0.08)
        p = rng.random() * 1.6 - 0.8
        gl, gr = dsp.pan_gains(p)
        level = 0.25 * (1.0 - (t - 0.45) / 1.8) ** 1.5
        fx.place(left, ping, t, level * gl)
        fx.place(right, ping, t, level * gr)
        if rng.random() < 0.5:  # and a tiny crackling pop
            pop = fx.noise_burst(0.02, rng, "hp", 2500, 0.7, fx.env_ar(0.02, 0.0003, 0.003))
            fx.place(left, pop, t + 0.01, 1.5 * level * gl)
            fx.place(right, pop, t + 0.01, 1.5 * level * gr)
        t += rng.expovariate(45.0 * (1.0 - (t - 0.45) / 1.9) + 4.0)
    l2 = fx.room(left, 0.3)
    r2 = fx.room(right, 0.3)
    return fx.finish([l2[0], r2[1]], 0.7)
