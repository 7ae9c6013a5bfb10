# A kingdom object bought: a rising harp-and-bell arpeggio ending on a bright chord.
from synth import fx
from synth.instruments import Struck, pluck_partials

HARP = Struck(pluck_partials(10, 0.2, 1.2, 0.5), ring=0.8, seed="upgrade")


def render():
    out = fx.buffer(2.0)
    notes = [392.0, 523.3, 659.3, 784.0, 1046.5, 1318.5]
    for k, f in enumerate(notes):
        fx.place(out, HARP.note(f, 0.5), 0.07 * k, 0.32)
        fx.place(out, fx.ping(f * 2, fx.BELL, 0.12), 0.07 * k, 0.08)
    for f in (523.3, 784.0, 1046.5, 1568.0):
        fx.place(out, fx.ping(f, fx.BELL, 0.4, 1.6), 0.45, 0.14)
    return fx.finish(fx.room(out, 0.25, 0.8), 0.45)
