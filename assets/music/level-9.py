# Level music, water: a slow F minor lullaby. E-piano tune, rippling harp,
# strings and a soft bass, with a distant echo.
from synth import palette
from synth.song import Song

song = Song("level-9", tempo=66, meter=4, bars=12)

song.set_chords("""
Fm | Db | Ab | Eb | Fm | Bbm7 | Db | C7 |
Db | Ab/C | Bbm7 | C7sus4 C7 |
""")

song.part("ep", palette.epiano("l9-ep"), gain=0.42, pan=0.1, reverb=0.4, echo=(1.0, 0.3, 0.2))
song.part("harp", palette.harp("l9-harp", ring=0.9), gain=0.28, pan=-0.35, reverb=0.35)
song.part("strings", palette.strings("l9-str"), gain=0.16, reverb=0.5)
song.part("bass", palette.bass(), gain=0.36, reverb=0.1)

song.melody("ep", """
c5:2 f5:1 ab5:1 | ab5:1.5 f5:0.5 db5:2 | c5:1 eb5:1 ab5:2 | g5:1.5 f5:0.5 eb5:2 |
f5:1 ab5:1 c6:2 | bb5:1.5 ab5:0.5 f5:2 | f5:1 ab5:1 db5:2 | e5:2 g5:1 bb5:1 |
ab5:2 f5:2 | eb5:1.5 c5:0.5 ab4:2 | db5:1 f5:1 bb5:1 ab5:1 | f5:2 e5:2 |
""")
song.arp("harp", "0 2 1 3 2 4 3 5", step=0.5, low=53, vel=0.42)
song.pad("strings", low=53, high=70, notes=3, vel=0.5, bars="5-12")
song.bass("bass", "1:4", octave=2, vel=0.55)
