# Level music, earth: deep and grounded, C minor. Kalimba figures and a low
# wooden flute over a deep bass, soft kick and log drums.
from synth import palette
from synth.song import Song

song = Song("level-8", tempo=80, meter=4, bars=12)

song.set_chords("""
Cm7    | Bb | Abmaj7 | Bb | Cm7 | Fm7 | Abmaj7 | G |
Abmaj7 | Bb | Cm7    | G7sus4 G7 |
""")

song.part("flute", palette.wood_flute("l8-flute"), gain=0.42, pan=-0.1, reverb=0.4)
song.part("kalimba", palette.kalimba("l8-kal"), gain=0.36, pan=0.3, reverb=0.3)
song.part("pad", palette.choir("l8-choir"), gain=0.12, reverb=0.5)
song.part("bass", palette.deep_bass(), gain=0.42, reverb=0.08)
song.part("kick", palette.soft_kick("l8-kick"), gain=0.35, reverb=0.05)
song.part("logs", palette.log_drum("l8-log"), gain=0.24, pan=-0.3, reverb=0.15)

song.melody("flute", """
g4:1.5 bb4:0.5 c5:2 | d5:1 f5:1 d5:1 bb4:1 | c5:3 eb5:1 | d5:2 bb4:2 |
eb5:1.5 d5:0.5 c5:1 g4:1 | ab4:1 c5:1 f5:2 | eb5:1.5 c5:0.5 ab4:2 | b4:2 d5:2 |
c5:1 eb5:1 g5:2 | f5:1.5 d5:0.5 bb4:2 | g5:2 eb5:1 c5:1 | c5:2 b4:2 |
""")
song.arp("kalimba", "0 2 4 2 1 3 5 3", step=0.5, low=60, vel=0.45)
song.pad("pad", low=48, high=65, notes=3, vel=0.45, bars="5-12")
song.bass("bass", "1:3 5:1", octave=1, vel=0.7)
song.hits("kick", "x.......x.......", step=0.25, vel=0.6)
song.hits("logs", "......x.....o.x.", step=0.25, vel=0.5, pitch=55)
