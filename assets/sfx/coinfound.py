# A coin found under a cell: two quick bright metallic glints.
from synth import fx


def render():
    out = fx.buffer(0.7)
    fx.place(out, fx.ping(1975.5, fx.METAL, 0.09), 0.0, 0.5)
    fx.place(out, fx.ping(2637.0, fx.METAL, 0.16), 0.075, 0.6)
    return fx.finish(fx.room(out, 0.12), 0.42)
