# Level music, fire: warm and rhythmic in A minor, the falling Am-G-F-E
# line. A reed sings over a plucked oud, frame drum and tabla.
from synth import palette
from synth.song import Song

song = Song("level-3", tempo=100, meter=4, bars=16)

song.set_chords("""
Am | G | F | E | Am | G | F  | E7 |
Dm | Am | G | C | F | Dm | E | E7 |
""")

song.part("reed", palette.reed("l3-reed"), gain=0.36, pan=0.12, reverb=0.3)
song.part("oud", palette.oud("l3-oud"), gain=0.38, pan=-0.3, reverb=0.22)
song.part("pad", palette.warm_pad("l3-pad"), gain=0.14, reverb=0.4)
song.part("bass", palette.bass(), gain=0.42, reverb=0.05)
song.part("drum", palette.frame_drum("l3-drum"), gain=0.38, pan=-0.05, reverb=0.12)
song.part("tabla", palette.tabla("l3-tabla"), gain=0.22, pan=0.3, reverb=0.12)

song.melody("reed", """
e5:1.5 d5:0.5 c5:1 a4:1 | b4:1 d5:1 g5:2 | a5:1.5 g5:0.5 f5:1 c5:1 | g#4:3 b4:1 |
c5:1 e5:1 a5:1.5 g5:0.5 | b5:1 g5:1 d5:2 | c5:1 d5:0.5 c5:0.5 a4:2 | b4:2 g#4:2 |
d5:1.5 f5:0.5 a5:2 | e5:1 c5:1 a4:2 | b4:1 d5:1 g5:1 f5:1 | e5:3 g5:1 |
a5:1.5 g5:0.5 f5:1 c5:1 | d5:1.5 e5:0.5 f5:2 | e5:1 f5:0.5 e5:0.5 d5:1 c5:1 | b4:2 g#4:2 |
""")
song.arp("oud", "0 . 2 1 0 . 2 1", step=0.5, low=52, vel=0.5)
song.pad("pad", low=52, high=69, notes=3, vel=0.5, bars="9-16")
song.bass("bass", "1:1.5 1:0.5 5:1 1:1", octave=2, vel=0.65)
song.hits("drum", "X..x..x.X...x.o.", step=0.25, vel=0.6)
song.hits("tabla", "..o.x..o..o.x.oo", step=0.25, vel=0.5, bars="5-16")
