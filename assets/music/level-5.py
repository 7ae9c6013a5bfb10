# Level music, water: a slow A major stream. Harp ripples in sixteenths,
# chiming bells carrying the tune, strings and a quiet bass.
from synth import palette
from synth.song import Song

song = Song("level-5", tempo=72, meter=4, bars=12)

song.set_chords("""
A   | F#m7  | Dmaj7 | E  | A/C# | Bm7 | Dmaj7 | E7sus4 E7 |
F#m | C#m7  | Dmaj7 | E  |
""")

song.part("chimes", palette.chimes("l5-chimes"), gain=0.3, pan=0.25, reverb=0.5)
song.part("harp", palette.harp("l5-harp", ring=0.8), gain=0.3, pan=-0.3, reverb=0.35,
          echo=(0.75, 0.3, 0.25))
song.part("strings", palette.strings("l5-str"), gain=0.15, reverb=0.5)
song.part("bass", palette.bass(), gain=0.36, reverb=0.1)

song.melody("chimes", """
e5:2 c#5:1 a4:1 | c#5:1.5 e5:0.5 a5:2 | f#5:3 e5:1 | g#5:2 e5:1 b4:1 |
c#5:1 e5:1 a5:2 | b5:1.5 a5:0.5 f#5:2 | a5:2 c#6:2 | b5:2 g#5:2 |
a5:2 f#5:1 c#5:1 | e5:2 g#5:1 b5:1 | a5:1.5 f#5:0.5 d5:2 | e5:2 g#4:1 b4:1 |
""")
song.arp("harp", "0 1 2 3 4 3 2 1 0 1 2 3 4 5 4 2", step=0.25, low=57, vel=0.42)
song.pad("strings", low=57, high=73, notes=3, vel=0.5)
song.bass("bass", "1:2.5 5:1.5", octave=2, vel=0.55)
