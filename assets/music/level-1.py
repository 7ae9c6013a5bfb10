# Level music, water: flowing e-piano ripples in E-flat major, 6/8, with a
# glassy vibraphone tune, soft strings and a quiet round bass.
from synth import palette
from synth.song import Song

song = Song("level-1", tempo=150, meter=6, bars=16)  # a beat is an eighth note

song.set_chords("""
Ebmaj7 | Cm7 | Abmaj7 | Bbsus4 Bb | Ebmaj7 | Gm7 | Abmaj7 | Bb  |
Cm7    | Gm7 | Abmaj7 | Ebmaj7/G | Fm7    | Bb  | Ebmaj7 | Bb7 |
""")

song.part("vibes", palette.vibes("l1-vibes"), gain=0.45, pan=0.2, reverb=0.4)
song.part("ripples", palette.epiano("l1-ep"), gain=0.3, pan=-0.25, reverb=0.35,
          echo=(1.5, 0.35, 0.3))
song.part("strings", palette.strings("l1-str"), gain=0.14, reverb=0.55)
song.part("bass", palette.bass(), gain=0.38, reverb=0.1)

song.melody("vibes", """
g5:3 bb5:2 g5:1 | eb5:4 g5:2 | c6:3 bb5:2 ab5:1 | f5:6 |
g5:2 ab5:1 bb5:3 | d5:3 bb4:3 | c5:2 eb5:1 ab5:3 | f5:4 d5:2 |
eb5:3 g5:2 c6:1 | bb5:4 d5:2 | c5:2 eb5:1 g5:2 ab5:1 | g5:6 |
ab5:3 g5:2 f5:1 | d5:4 bb4:2 | eb5:2 g5:1 bb5:3 | ab5:3 f5:3 |
""")
song.arp("ripples", "0 1 2 3 2 1", step=1, low=51, vel=0.5)
song.pad("strings", low=55, high=72, notes=3, vel=0.5, bars="5-16")
song.bass("bass", "1:3 5:3", octave=2, vel=0.6)
