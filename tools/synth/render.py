#!/usr/bin/env python3
"""Renders one sound source to Ogg Vorbis (or WAV).

    render.py SOURCE.py OUTPUT.ogg|OUTPUT.wav

A source is a Python file. A music source defines `song` (a synth.song.Song)
and is rendered as a seamless loop; an effect source defines `render()`,
returning a list of channels (lists of floats). Either may set QUALITY, the
Vorbis quality.

The encoder's error at the two ends of a file is independent, so a loop can
tick where it wraps even though the rendered samples run on smoothly. Every
encoded loop is therefore decoded and its seam measured; a loud seam is
encoded again from another calm starting point, then at a higher quality.
"""

import os
import runpy
import sys
import time
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import dsp, output  # noqa: E402
from synth.seam import loop_seam  # noqa: E402

MUSIC_QUALITY = 3
EFFECT_QUALITY = 3
SEAM_LIMIT = 0.5  # half of what the data folder's check allows


def load_source(path):
    # A sound source is a plain Python file; its top-level names are the recipe.
    return types.SimpleNamespace(**runpy.run_path(path))


def check_level(path, channels):
    pk = max(dsp.peak(c) for c in channels)
    if pk > 0.95:
        raise SystemExit("%s peaks at %.3f: too close to full scale" % (path, pk))
    if pk < 0.01:
        raise SystemExit("%s is silent" % path)


def write_loop(src, out, song, channels, quality):
    """Encodes the loop from the candidate start whose seam decodes quietest."""
    starts = song.seam_candidates(channels)
    tries = [(s, quality) for s in starts] + [(starts[0], quality + 1), (starts[0], quality + 2)]
    best = None
    for start, q in tries:
        chans, _ = output.rotate_to_quiet_point(channels, dsp.seconds(0.004), start)
        if out.endswith(".wav"):
            output.write_wav(out, chans)
            return 0.0
        output.write_ogg(out + ".try", chans, q)
        rate, decoded = output.read_ogg(out + ".try")
        seam = max(loop_seam(c, rate)[0] for c in decoded)
        if best is None or seam < best[0]:
            best = (seam, start, q)
            os.replace(out + ".try", out)
        if seam <= SEAM_LIMIT:
            break
    if os.path.exists(out + ".try"):
        os.unlink(out + ".try")
    if best[0] > 2 * SEAM_LIMIT:
        os.unlink(out)
        raise SystemExit("%s: every encoding clicks where it loops (best %.2f)" % (src, best[0]))
    return best[0]


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    src, out = argv[1], argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    start = time.process_time()
    module = load_source(src)
    note = ""
    if hasattr(module, "song"):
        channels, _ = module.song.render()
        check_level(src, channels)
        seam = write_loop(src, out, module.song, channels, getattr(module, "QUALITY", MUSIC_QUALITY))
        note = ", loop seam %.2f" % seam
    elif hasattr(module, "render"):
        channels = module.render()
        for c in channels:
            dsp.fade_edges(c, 0.0005, 0.005)
        check_level(src, channels)
        if out.endswith(".wav"):
            output.write_wav(out, channels)
        else:
            output.write_ogg(out, channels, getattr(module, "QUALITY", EFFECT_QUALITY))
    else:
        raise SystemExit("%s defines neither `song` nor `render()`" % src)
    print("%s: %.2f s, %d ch%s, %.1f s CPU" % (os.path.basename(out), len(channels[0]) / dsp.SR,
                                              len(channels), note, time.process_time() - start))


if __name__ == "__main__":
    main(sys.argv)
