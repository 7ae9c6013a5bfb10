# A magical portal opens: a deep hum swelling under a resonant whoosh that
# circles from one side to the other.
import math

from synth import dsp, fx


def render():
    rng = dsp.rng_for("portal")
    secs = 2.8
    n = dsp.seconds(secs)
    env = fx.env_swell(secs, 1.1, 1.7)
    hum = fx.tone_glide([55.0 + 3.0 * math.sin(i / 9000.0) for i in range(n)], env,
                        [(1, 1.0), (2, 0.5), (3, 0.2), (1.5, 0.25)])
    centre = [700.0 + 600.0 * math.sin(math.pi * i / n) + 250.0 * math.sin(i / 2500.0) for i in range(n)]
    whoosh = fx.noise_burst(secs, rng, "bp", centre, 3.0, env)
    shimmer = fx.noise_burst(secs, rng, "bp", [c * 4 for c in centre], 4.0, env)
    left, right = fx.buffer(secs), fx.buffer(secs)
    for i in range(0, n, 512):  # circle across the stereo field
        p = math.sin(2 * math.pi * i / n * 1.2)
        gl, gr = dsp.pan_gains(0.7 * p)
        seg = whoosh[i:i + 512]
        left[i:i + len(seg)] = [a + b * gl for a, b in zip(left[i:i + len(seg)], seg)]
        right[i:i + len(seg)] = [a + b * gr for a, b in zip(right[i:i + len(seg)], seg)]
    for ch in (left, right):
        fx.place(ch, hum, 0.0, 0.5)
        fx.place(ch, shimmer, 0.0, 0.25)
    l2 = fx.room(left, 0.35, 0.8)
    r2 = fx.room(right, 0.35, 0.8)
    return fx.finish([l2[0], r2[1]], 0.62)
