# Level music, air: a light G lydian waltz. Pizzicato strings and celesta
# sparkle under a flute; an airy pad breathes beneath.
from synth import palette
from synth.song import Song

song = Song("level-6", tempo=108, meter=3, bars=24)

song.set_chords("""
G  | A/G | G  | A/G | Em  | C   | D   | D  |
G  | A/G | Bm | Em  | C   | Am7 | D   | D  |
Em | Bm  | C  | G   | Am7 | C   | D   | D7 |
""")

song.part("flute", palette.flute("l6-flute"), gain=0.42, pan=0.1, reverb=0.4)
song.part("pizz", palette.pizzicato("l6-pizz"), gain=0.4, pan=-0.3, reverb=0.3)
song.part("celesta", palette.celesta("l6-cel"), gain=0.22, pan=0.4, reverb=0.45)
song.part("pad", palette.air_pad("l6-pad"), gain=0.17, reverb=0.5)
song.part("bass", palette.pizzicato("l6-bass"), gain=0.4, reverb=0.15)

song.melody("flute", """
d5:2 g5:1 | e5:2 c#5:1 | d5:1 b4:1 g4:1 | a4:3 |
g4:1 b4:1 e5:1 | g5:2 e5:1 | f#5:1 e5:1 d5:1 | a4:3 |
b4:1 d5:1 g5:1 | a5:2 e5:1 | f#5:2 d5:1 | e5:1 g5:1 b5:1 |
g5:2 e5:1 | c5:1 e5:1 g5:1 | f#5:2 a5:1 | d5:3 |
b4:2 e5:1 | d5:2 f#5:1 | e5:1 g5:1 c6:1 | b5:3 |
a5:1 g5:1 e5:1 | g5:2 e5:1 | d5:1 e5:1 f#5:1 | a4:2 c5:1 |
""")
song.arp("pizz", ". 1 2", step=1, low=55, vel=0.45)
song.arp("celesta", "4 . 5 . 6 5", step=0.5, low=72, vel=0.35, bars="9-24")
song.pad("pad", low=55, high=74, notes=3, vel=0.5)
song.bass("bass", "1:3", octave=2, vel=0.6)
