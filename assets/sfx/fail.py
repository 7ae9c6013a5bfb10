# A level lost: a soft mallet phrase sinking by half steps onto a low,
# quiet minor chord.
from synth import fx
from synth.instruments import Struck

MALLET = Struck([(1, 1.0, 1.0), (3.93, 0.18, 0.25), (9.2, 0.04, 0.1)], ring=0.5, click=0.03,
                click_freq=1500, seed="fail")


def render():
    out = fx.buffer(3.0)
    for k, f in enumerate([392.0, 370.0, 349.2, 329.6]):
        fx.place(out, MALLET.note(f, 0.3), 0.3 * k, 0.5 if k < 3 else 0.6)
    for f in (110.0, 164.8, 261.6):
        fx.place(out, MALLET.note(f, 1.0), 0.9, 0.3)
    return fx.finish(fx.room(out, 0.3, 0.8), 0.55)
