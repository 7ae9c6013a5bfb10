#!/usr/bin/env python3
"""Renders one sound source to Ogg Vorbis (or WAV).

    render.py SOURCE.py OUTPUT.ogg|OUTPUT.wav

A source is a Python file. A music source defines `song` (a synth.song.Song)
and is rendered as a seamless loop; an effect source defines `render()`,
returning a list of channels (lists of floats). Either may set QUALITY, the
Vorbis quality.
"""

import importlib.util
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import dsp, output  # noqa: E402

MUSIC_QUALITY = 3
EFFECT_QUALITY = 3


def load_source(path):
    name = "source_" + os.path.splitext(os.path.basename(path))[0].replace("-", "_")
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def render(path):
    module = load_source(path)
    if hasattr(module, "song"):
        channels, _ = module.song.render()
        quality = getattr(module, "QUALITY", MUSIC_QUALITY)
    elif hasattr(module, "render"):
        channels = module.render()
        for c in channels:
            dsp.fade_edges(c, 0.0005, 0.005)
        quality = getattr(module, "QUALITY", EFFECT_QUALITY)
    else:
        raise SystemExit("%s defines neither `song` nor `render()`" % path)
    pk = max(dsp.peak(c) for c in channels)
    if pk > 0.95:
        raise SystemExit("%s peaks at %.3f: too close to full scale" % (path, pk))
    if pk < 0.01:
        raise SystemExit("%s is silent" % path)
    return channels, quality


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    src, out = argv[1], argv[2]
    start = time.process_time()
    channels, quality = render(src)
    if out.endswith(".wav"):
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        output.write_wav(out, channels)
    else:
        output.write_ogg(out, channels, quality)
    secs = len(channels[0]) / dsp.SR
    print("%s: %.2f s, %d ch, rendered in %.1f s CPU" %
          (os.path.basename(out), secs, len(channels), time.process_time() - start))


if __name__ == "__main__":
    main(sys.argv)
