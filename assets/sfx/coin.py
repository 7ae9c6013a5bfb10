# A coin lands on the counter: a single short clink.
from synth import fx


def render():
    out = fx.buffer(0.35)
    fx.place(out, fx.ping(3136.0, fx.METAL, 0.05), 0.0, 0.6)
    fx.place(out, fx.ping(2093.0, fx.METAL, 0.035), 0.012, 0.3)
    return fx.finish(fx.room(out, 0.08), 0.36)
