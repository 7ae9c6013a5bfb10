# Main menu: a gentle music-box waltz in F major over harp and strings.
from synth import palette
from synth.song import Song

song = Song("menu", tempo=88, meter=3, bars=24)

song.set_chords("""
F  | Am | Bb | F   | Dm  | Gm7 | C | C7 |
F  | Am | Bb | Gm  | F/C | C7  | F | F  |
Dm | Am | Bb | F   | Gm  | Bb  | C | C7 |
""")

song.part("lead", palette.musicbox("menu-box"), gain=0.55, pan=0.15, reverb=0.35)
song.part("harp", palette.harp("menu-harp"), gain=0.38, pan=-0.3, reverb=0.3)
song.part("pad", palette.strings("menu-pad"), gain=0.16, pan=0.0, reverb=0.5)
song.part("bass", palette.bass(), gain=0.42, pan=0.0, reverb=0.1)

song.melody("lead", """
a4:2 c5:1 | e5:2 c5:1 | d5:1.5 c5:0.5 bb4:1 | a4:3 |
f4:1 a4:1 d5:1 | d5:2 bb4:1 | g4:1 c5:1 e5:1 | e5:1.5 d5:0.5 bb4:1 |
a4:2 c5:1 | e5:2 g5:1 | f5:1.5 e5:0.5 d5:1 | d5:2 bb4:1 |
c5:1 a4:1 f5:1 | e5:1.5 f5:0.5 g5:1 | f5:3 | r:1 a4:1 c5:1 |
d5:2 f5:1 | e5:2 c5:1 | d5:1 c5:1 bb4:1 | a4:2 f4:1 |
g4:1 bb4:1 d5:1 | f5:2 d5:1 | e5:1 d5:1 c5:1 | bb4:2 g4:1 |
""")
song.arp("harp", "0 2 3 4 3 2", step=0.5, low=53, vel=0.5)
song.pad("pad", low=57, high=74, notes=3, vel=0.5, bars="9-24")
song.bass("bass", "1:3", octave=2, vel=0.7)
