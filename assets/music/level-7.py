# Level music, fire: a dancing E minor in 6/8. A reed over a driving oud,
# frame drum and tabla; a warm pad glows in the second half.
from synth import palette
from synth.song import Song

song = Song("level-7", tempo=165, meter=6, bars=16)  # a beat is an eighth note

song.set_chords("""
Em | Em | Am | B7 | Em | D | C | B7 |
Am | Em | D  | C  | Am | B7 | Em | B7 |
""")

song.part("reed", palette.reed("l7-reed"), gain=0.36, pan=-0.1, reverb=0.3)
song.part("oud", palette.oud("l7-oud"), gain=0.36, pan=0.3, reverb=0.2)
song.part("pad", palette.warm_pad("l7-pad"), gain=0.13, reverb=0.4)
song.part("bass", palette.bass(), gain=0.42, reverb=0.05)
song.part("drum", palette.frame_drum("l7-drum"), gain=0.4, pan=0.05, reverb=0.12)
song.part("tabla", palette.tabla("l7-tabla"), gain=0.2, pan=-0.35, reverb=0.12)

song.melody("reed", """
e5:2 g5:1 b5:3 | a5:1 g5:1 f#5:1 e5:3 | c5:2 e5:1 a5:3 | b4:1 d#5:1 f#5:1 a5:3 |
g5:3 e5:3 | f#5:2 a5:1 d5:3 | e5:2 d5:1 c5:3 | d#5:3 b4:3 |
a4:2 c5:1 e5:3 | g5:2 f#5:1 e5:3 | d5:2 f#5:1 a5:3 | g5:2 e5:1 c5:3 |
a5:2 c6:1 b5:1 a5:2 | f#5:2 d#5:1 b4:3 | e5:3 g5:2 f#5:1 | d#5:3 b4:3 |
""")
song.arp("oud", "0 2 1 3 1 2", step=1, low=52, vel=0.48)
song.pad("pad", low=52, high=69, notes=3, vel=0.5, bars="9-16")
song.bass("bass", "1:3 5:3", octave=2, vel=0.65)
song.hits("drum", "X.xo.x", step=1, vel=0.6)
song.hits("tabla", "..o.oo", step=1, vel=0.45, bars="5-16")
