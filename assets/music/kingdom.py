# Kingdom: a bright, easy-going G major tune. Recorder over a strummed lute,
# a light frame drum and a shaker, strings joining in the second half.
from synth import palette
from synth.song import Song

song = Song("Kingdom", tempo=96, meter=4, bars=16)

song.set_chords("""
G  | D/F# | Em | C | G  | C  | Am7 | D  |
Em | Bm   | C  | G | C  | D  | Am7 | D7 |
""")

song.part("recorder", palette.recorder("kingdom-rec"), gain=0.42, pan=0.15, reverb=0.3)
song.part("lute", palette.lute("kingdom-lute"), gain=0.36, pan=-0.3, reverb=0.25)
song.part("strings", palette.strings("kingdom-str"), gain=0.13, pan=0.05, reverb=0.45)
song.part("bass", palette.bass(), gain=0.4, reverb=0.08)
song.part("drum", palette.frame_drum("kingdom-drum"), gain=0.3, pan=-0.1, reverb=0.15)
song.part("shaker", palette.shaker("kingdom-shaker"), gain=0.1, pan=0.35, reverb=0.1)

song.melody("recorder", """
d5:1 g5:1 b5:1 a5:0.5 g5:0.5 | f#5:1.5 e5:0.5 d5:2 | e5:1 g5:1 b5:2 | c6:1 b5:0.5 a5:0.5 g5:2 |
g5:1 d5:1 b4:1 d5:1 | e5:1.5 g5:0.5 e5:1 c5:1 | c5:1 e5:1 a5:1 g5:1 | f#5:3 r:1 |
b5:2 g5:1 e5:1 | f#5:2 d5:1 b4:1 | c5:1 e5:1 g5:1 c6:1 | b5:3 a5:0.5 g5:0.5 |
a5:1.5 g5:0.5 e5:1 g5:1 | f#5:1.5 e5:0.5 d5:1 a5:1 | g5:1 e5:1 c5:1 e5:1 | d5:2 c5:1 a4:1 |
""")
song.arp("lute", "0 2 1 2 3 2 1 2", step=0.5, low=55, vel=0.45)
song.pad("strings", low=55, high=72, notes=3, vel=0.5, bars="9-16")
song.bass("bass", "1:2 5:2", octave=2, vel=0.65)
song.hits("drum", "X..o x.o.", step=0.5, vel=0.6)
song.hits("shaker", "..x...x...x...x.", step=0.25, vel=0.5, bars="5-16")
