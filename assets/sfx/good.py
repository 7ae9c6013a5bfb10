# A cell revealed right: a short bright chime with a sparkle an octave up.
from synth import fx


def render():
    out = fx.ping(1318.5, fx.BELL, 0.12, 0.45, attack=0.002)
    fx.place(out, fx.ping(2637.0, fx.GLASS, 0.05, 0.2, attack=0.002), 0.025, 0.22)
    return fx.finish(fx.room(out, 0.12), 0.42)
