# Story and stage screen: a mysterious forest in D dorian. A breathy flute
# over a hushed choir, slow harp and a few glassy bells.
from synth import palette
from synth.song import Song

song = Song("intro", tempo=72, meter=4, bars=12)

song.set_chords("""
Dm9 | C  | Bbmaj7 | C   | Dm | Am7 | Bbmaj7 | Gm7 |
Dm  | C  | Bbmaj7 | A7sus4 A7 |
""")

song.part("flute", palette.flute("intro-flute"), gain=0.5, pan=0.1, reverb=0.45,
          echo=(0.75, 0.3, 0.18))
song.part("choir", palette.choir("intro-choir"), gain=0.2, pan=0.0, reverb=0.6)
song.part("harp", palette.harp("intro-harp", ring=1.3), gain=0.32, pan=-0.35, reverb=0.4)
song.part("bells", palette.glass("intro-bells"), gain=0.13, pan=0.4, reverb=0.6)
song.part("bass", palette.deep_bass(), gain=0.33, reverb=0.15)

song.melody("flute", """
r:1 a4:1 d5:1 e5:1 | f5:2 e5:1 c5:1 | d5:3 r:1 | r:1 c5:1 e5:1 g5:1 |
f5:1.5 e5:0.5 d5:1 a4:1 | e5:2 c5:1 a4:1 | d5:2 f5:2 | g5:1.5 f5:0.5 d5:2 |
a5:2 f5:1 d5:1 | e5:1.5 g5:0.5 e5:1 c5:1 | d5:3 f5:1 | e5:2 c#5:2 |
""")
song.pad("choir", low=50, high=69, notes=4, vel=0.55)
song.arp("harp", "0 1 2 3 4 3 2 1", step=0.5, low=50, vel=0.45)
song.arp("bells", "6 . . . . . 5 . 7 . . . . . . .", step=0.25, low=62, vel=0.4, bars="5-12")
song.bass("bass", "1:4", octave=2, vel=0.6)
