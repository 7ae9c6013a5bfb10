# Level music, earth: woody and deep, E dorian. Marimba patterns and a
# wooden flute over a deep bass, log drums and a woodblock.
from synth import palette
from synth.song import Song

song = Song("level-4", tempo=88, meter=4, bars=14)

song.set_chords("""
Em7 | A  | Em7 | A  | G   | D  | C   |
Em7 | A  | Cmaj7 | G | Am7 | Bm7 | Bm7 |
""")

song.part("flute", palette.wood_flute("l4-flute"), gain=0.42, pan=0.1, reverb=0.35)
song.part("marimba", palette.marimba("l4-mar"), gain=0.42, pan=-0.3, reverb=0.25)
song.part("bass", palette.deep_bass(), gain=0.42, reverb=0.08)
song.part("pad", palette.warm_pad("l4-pad"), gain=0.12, reverb=0.4)
song.part("logs", palette.log_drum("l4-log"), gain=0.3, pan=0.25, reverb=0.15)
song.part("block", palette.woodblock("l4-block"), gain=0.09, pan=-0.45, reverb=0.15)

song.melody("flute", """
b4:1.5 d5:0.5 e5:2 | c#5:1 e5:1 f#5:2 | g5:1.5 f#5:0.5 e5:1 d5:1 | e5:3 r:1 |
d5:1 g5:1 b5:2 | a5:1.5 f#5:0.5 d5:2 | e5:1 g5:1 c5:1 e5:1 |
b4:2 e5:1 g5:1 | a5:1.5 g5:0.5 e5:1 c#5:1 | e5:1 g5:1 b5:2 | d5:3 b4:1 |
c5:1 e5:1 a5:1 g5:1 | f#5:2 d5:1 b4:1 | f#5:1 e5:1 d5:2 |
""")
song.arp("marimba", "0 2 1 3 2 4 3 2", step=0.5, low=52, vel=0.5)
song.bass("bass", "1:1.5 1:0.5 5:2", octave=1, vel=0.7)
song.pad("pad", low=52, high=67, notes=3, vel=0.5, bars="8-14")
song.hits("logs", "x..o..x.x.o.....", step=0.25, vel=0.55, pitch=50)
song.hits("block", "....x.......x...", step=0.25, vel=0.5, pitch=84, bars="8-14")
