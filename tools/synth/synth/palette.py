"""The game's instruments, shared by the music sources. Each call makes a new
voice; `seed` keeps the breath and noise of different parts apart."""

from .instruments import Bass, Drum, Fm, Noise, Pad, Struck, Wind, pluck_partials


def musicbox(seed="musicbox"):
    return Struck([(1, 1.0, 1.0), (2, 0.1, 0.45), (3, 0.2, 0.25), (5.8, 0.05, 0.12)],
                  ring=1.1, click=0.08, click_freq=4500, rate_div=2, seed=seed)


def celesta(seed="celesta"):
    return Struck([(1, 1.0, 1.0), (4.0, 0.14, 0.3), (10.0, 0.03, 0.1)], ring=0.9,
                  click=0.04, click_freq=5000, rate_div=2, max_len=2.5, seed=seed)


def glass(seed="glass"):
    return Struck([(1, 1.0, 1.0), (2.76, 0.3, 0.45), (5.4, 0.12, 0.22), (8.93, 0.04, 0.12)],
                  ring=1.2, rate_div=1, max_len=3.0, seed=seed)


def vibes(seed="vibes"):
    return Struck([(1, 1.0, 1.0), (4.0, 0.25, 0.25), (10.0, 0.05, 0.08)], ring=1.3,
                  click=0.03, click_freq=3000, rate_div=2, max_len=3.0, seed=seed)


def harp(seed="harp", ring=1.0):
    return Struck(pluck_partials(10, 0.18, 1.3, 0.5), ring=ring, rate_div=2, max_len=2.0, seed=seed)


def lute(seed="lute"):
    return Struck(pluck_partials(12, 0.13, 1.1, 0.7, 0.0002), ring=0.6, click=0.05,
                  click_freq=2500, rate_div=2, max_len=1.6, seed=seed)


def oud(seed="oud"):
    return Struck(pluck_partials(12, 0.1, 0.95, 0.9, 0.0003), ring=0.45, click=0.08,
                  click_freq=1800, rate_div=2, max_len=1.3, damp=0.12, seed=seed)


def pizzicato(seed="pizz"):
    return Struck(pluck_partials(8, 0.25, 1.6, 1.0), ring=0.35, rate_div=2, max_len=1.0, seed=seed)


def marimba(seed="marimba"):
    return Struck([(1, 1.0, 1.0), (3.93, 0.28, 0.25), (9.2, 0.06, 0.1)], ring=0.45,
                  click=0.06, click_freq=1800, rate_div=2, max_len=1.6, pitch_ring=0.5, seed=seed)


def kalimba(seed="kalimba"):
    return Struck([(1, 1.0, 1.0), (5.4, 0.12, 0.15), (2.0, 0.04, 0.5)], ring=0.7,
                  click=0.07, click_freq=2400, rate_div=2, max_len=2.0, seed=seed)


def epiano(seed="epiano"):
    return Fm(ratio=1.0, index=1.6, index_end=0.25, index_decay=0.35, dec=1.4, release=0.3,
              ring=2.5, rate_div=2, tine=0.05)


def bell(seed="bell"):
    return Fm(ratio=3.5, index=2.2, index_end=0.4, index_decay=0.5, dec=1.6, release=0.4,
              ring=3.0, rate_div=1)


def flute(seed="flute"):
    return Wind([(1, 1.0), (2, 0.22), (3, 0.08), (4, 0.03)], attack=0.07, breath=0.025,
                chiff=0.12, breath_freq=2200, vibrato=0.0045, seed=seed)


def wood_flute(seed="woodflute"):
    return Wind([(1, 1.0), (2, 0.1), (3, 0.12), (5, 0.03)], attack=0.05, breath=0.04,
                chiff=0.2, breath_freq=1400, vibrato=0.003, vib_speed=4.5, seed=seed)


def recorder(seed="recorder"):
    return Wind([(1, 1.0), (2, 0.3), (3, 0.18), (4, 0.06), (5, 0.04)], attack=0.04,
                breath=0.02, chiff=0.18, breath_freq=3000, vibrato=0.003, seed=seed)


def reed(seed="reed"):
    """Warm double-reed lead: strong odd harmonics, slow wide vibrato."""
    return Wind([(1, 1.0), (2, 0.35), (3, 0.5), (4, 0.18), (5, 0.22), (6, 0.08), (7, 0.08),
                 (9, 0.03)], attack=0.08, breath=0.015, chiff=0.05, breath_freq=1500,
                vibrato=0.006, vib_speed=5.5, vib_delay=0.2, swell=0.2, seed=seed)


def strings(seed="strings"):
    return Pad(tilt=1.7, voices=3, attack=0.9, release=1.5, rate_div=4, seed=seed)


def warm_pad(seed="warm"):
    return Pad(tilt=2.2, voices=3, attack=1.0, release=1.6, rate_div=4, detune=0.004, seed=seed)


def air_pad(seed="airpad"):
    return Pad(tilt=2.0, voices=2, attack=1.4, release=2.0, rate_div=4, breath=0.25, seed=seed)


def choir(seed="choir"):
    return Pad(formants=[(650, 120, 1.0), (1080, 150, 0.45), (2650, 250, 0.12)], voices=3,
               attack=1.0, release=1.5, rate_div=4, detune=0.005, seed=seed)


def bass(seed="bass"):
    return Bass(bright=0.3, ring=1.6, rate_div=4)


def deep_bass(seed="deepbass"):
    return Bass(bright=0.45, ring=2.2, rate_div=4, sustain=0.25)


def frame_drum(seed="framedrum"):
    return Drum(pitch=95.0, drop=1.5, drop_time=0.03, ring=0.18, slap=0.35, slap_freq=1500,
                overtone=0.35, rate_div=2, seed=seed)


def tabla(seed="tabla"):
    return Drum(pitch=260.0, drop=1.15, drop_time=0.05, ring=0.12, slap=0.25, slap_freq=2500,
                overtone=0.45, rate_div=2, seed=seed)


def log_drum(seed="logdrum"):
    return Drum(pitch=180.0, drop=1.05, drop_time=0.02, ring=0.14, slap=0.1, slap_freq=900,
                overtone=0.5, rate_div=2, seed=seed)


def soft_kick(seed="kick"):
    return Drum(pitch=55.0, drop=2.2, drop_time=0.025, ring=0.16, slap=0.12, slap_freq=600,
                overtone=0.0, rate_div=4, seed=seed)


def woodblock(seed="woodblock"):
    return Struck([(1, 1.0, 1.0), (2.4, 0.3, 0.5)], ring=0.02, click=0.3, click_freq=2000,
                  rate_div=1, pitch_ring=0.0, seed=seed)


def shaker(seed="shaker"):
    return Noise(freq=6500, q=0.9, attack=0.012, ring=0.03, length=0.15, seed=seed)


def chimes(seed="chimes"):
    return Struck([(1, 1.0, 1.0), (2.76, 0.35, 0.4), (5.4, 0.15, 0.2)], ring=1.5, rate_div=1,
                  max_len=3.5, seed=seed)
