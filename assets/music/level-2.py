# Level music, air: light and open, D major with a lydian lift. A flute
# floats over high celesta figures and a breathy pad; no drums, a hush of shaker.
from synth import palette
from synth.song import Song

song = Song("level-2", tempo=84, meter=4, bars=14)

song.set_chords("""
D   | E/D | D  | E/D | Bm7 | Gmaj7 | A   |
D   | E/D | Bm | F#m | G   | Em7   | A7sus4 A7 |
""")

song.part("flute", palette.flute("l2-flute"), gain=0.45, pan=-0.1, reverb=0.45,
          echo=(1.5, 0.25, 0.15))
song.part("celesta", palette.celesta("l2-cel"), gain=0.3, pan=0.35, reverb=0.45)
song.part("pad", palette.air_pad("l2-pad"), gain=0.2, reverb=0.5)
song.part("bass", palette.bass(), gain=0.26, reverb=0.15)
song.part("shaker", palette.shaker("l2-shaker"), gain=0.05, pan=-0.4, reverb=0.3)

song.melody("flute", """
a5:2 f#5:1 e5:1 | g#5:3 b5:1 | a5:1 f#5:1 d5:1 f#5:1 | e5:4 |
d5:1 f#5:1 b5:2 | a5:1.5 g5:0.5 f#5:2 | e5:3 c#5:1 |
d5:2 a5:2 | b5:1.5 g#5:0.5 e5:2 | d5:1 f#5:1 b5:1 a5:1 | c#6:2 a5:2 |
b5:1 g5:1 d5:2 | e5:2 g5:1 b5:1 | a5:2 g5:2 |
""")
song.arp("celesta", "0 2 4 5 4 2 1 3", step=0.5, low=66, vel=0.45)
song.pad("pad", low=57, high=76, notes=4, vel=0.55)
song.bass("bass", "1:4", octave=2, vel=0.55)
song.hits("shaker", "..o...o...o...o.", step=0.25, vel=0.5, bars="8-14")
