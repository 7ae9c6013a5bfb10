#!/usr/bin/env python3
"""Checks the rendered sounds of a data folder against its sound list.

    check_sounds.py GAME_DATA_DIR [--report]

Reads GAME_DATA_DIR/data/sounds.txt and checks that it lists every effect and
track the game plays, with menu and intro first (they are preloaded) and only
the three screen tracks looping; that every listed file exists, decodes as
44.1 kHz Ogg Vorbis, is neither silent nor clipped, and has a sensible length;
and that every track wraps from its last sample to its first without a click
or a drop in level. --report prints the figures of every file.
"""

import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "synth"))
from synth.output import read_ogg  # noqa: E402
from synth.seam import loop_seam, rms  # noqa: E402

EFFECTS = ["click", "select", "Good", "Bad", "show", "moveDown", "hint", "coinFound", "coin",
           "fail", "Amulet", "Amulet-Done", "FireWorks", "upgrade", "talk", "introsfx",
           "outrosfx", "portal"]
TRACKS = ["menu", "intro", "Kingdom"] + ["level-%d" % i for i in range(1, 10)]
LOOPING = {"menu", "intro", "Kingdom"}


def parse_rcm(text):
    """The sound list's entries as {"GROUP::...::KEY": [values]}, keys upper-cased."""
    entries = {}
    stack = []
    for raw in text.replace("\r", "").split("\n"):
        line = raw.strip()
        if not line:
            continue
        if line.endswith("{") and "=" not in line:
            stack.append(line[:-1].strip().upper())
        elif line == "}":
            if not stack:
                raise ValueError("unbalanced '}'")
            stack.pop()
        elif "=" in line:
            key, _, value = line.partition("=")
            values = [v.strip() for v in value.split(",")]
            entries["::".join(stack + [key.strip().upper()])] = values
        else:
            raise ValueError("line without '=': %r" % line)
    if stack:
        raise ValueError("unbalanced '{'")
    return entries


def string_value(entries, key):
    v = entries.get(key.upper())
    if not v or len(v[0]) < 2 or v[0][0] != '"' or v[0][-1] != '"':
        raise ValueError("%s: missing or not a quoted string" % key)
    return v[0][1:-1]


def number_value(entries, key, default=None):
    v = entries.get(key.upper())
    if not v:
        if default is None:
            raise ValueError("%s: missing" % key)
        return default
    return float(v[0])


def decode(path):
    """(rate, channels, [samples per channel])."""
    rate, chans = read_ogg(path)
    return rate, len(chans), chans


def check(game_dir, report):
    problems = []
    path = os.path.join(game_dir, "data", "sounds.txt")
    try:
        with open(path, encoding="latin-1") as f:
            entries = parse_rcm(f.read())
    except (OSError, ValueError) as e:
        return ["%s: %s" % (path, e)]

    listed = []  # (kind, id, url, loop or vol)
    try:
        for i in range(1, int(number_value(entries, "globalSnd::musics")) + 1):
            stem = "globalSnd::music%d::" % i
            listed.append(("track", string_value(entries, stem + "id"), string_value(entries, stem + "url"),
                           int(number_value(entries, stem + "loop"))))
        for i in range(1, int(number_value(entries, "globalSnd::sounds")) + 1):
            stem = "globalSnd::snd%d::" % i
            listed.append(("effect", string_value(entries, stem + "id"), string_value(entries, stem + "url"),
                           number_value(entries, stem + "vol", 0.0)))
    except ValueError as e:
        return ["sounds.txt: %s" % e]

    tracks = [t for t in listed if t[0] == "track"]
    effects = [t for t in listed if t[0] == "effect"]
    for kind, wanted, have in (("track", TRACKS, tracks), ("effect", EFFECTS, effects)):
        ids = [t[1].upper() for t in have]
        for w in wanted:
            if ids.count(w.upper()) != 1:
                problems.append("sounds.txt: %s %r listed %d times" % (kind, w, ids.count(w.upper())))
    if [t[1] for t in tracks[:2]] != ["menu", "intro"]:
        problems.append("sounds.txt: the preloaded tracks 1 and 2 must be menu and intro")
    for _, tid, url, loop in tracks:
        if loop != (1 if tid in LOOPING else 0):
            problems.append("sounds.txt: track %s has loop = %d" % (tid, loop))
        if url.lower() == "sfx/music/track1.ogg":
            problems.append("sounds.txt: %s uses the built-in track name" % tid)
    for _, sid, _, vol in effects:
        if not 0.0 <= vol <= 2.0:
            problems.append("sounds.txt: effect %s has volume %g" % (sid, vol))

    if report:
        print("%-12s %-28s %7s %3s %8s %7s %7s %6s %6s %6s" %
              ("id", "file", "seconds", "ch", "bytes", "peakdB", "rmsdB", "seam", "end", "start"))
    total_bytes = 0
    for kind, sid, url, _ in listed:
        f = os.path.join(game_dir, url)
        if not os.path.isfile(f):
            problems.append("%s: %s is missing" % (sid, url))
            continue
        try:
            rate, nch, chans = decode(f)
        except (OSError, ValueError, EOFError, subprocess.CalledProcessError) as e:
            problems.append("%s: %s does not decode: %s" % (sid, url, e))
            continue
        size = os.path.getsize(f)
        total_bytes += size
        n = len(chans[0])
        secs = n / rate
        pk = max(max(abs(min(c)), abs(max(c))) for c in chans) / 32768.0
        level = max(rms(c) for c in chans) / 32768.0
        clipped = sum(1 for c in chans for v in c if v >= 32767 or v <= -32768)
        if rate != 44100:
            problems.append("%s: %d Hz, not 44100 Hz" % (sid, rate))
        if level < 0.005 or pk < 0.05:
            problems.append("%s: silent (peak %.4f, RMS %.4f)" % (sid, pk, level))
        if clipped or pk > 0.98:
            problems.append("%s: clips (%d samples at full scale, peak %.3f)" % (sid, clipped, pk))
        if kind == "effect" and not 0.02 <= secs <= 6.0:
            problems.append("%s: an effect of %.2f s" % (sid, secs))
        seam = end = begin = float("nan")
        if kind == "effect":
            tail = max(rms(c[-rate // 200:]) for c in chans) / 32768.0
            if tail > 0.05 * pk:
                problems.append("%s: ends abruptly (last 5 ms at %.0f%% of the peak)" % (sid, 100 * tail / pk))
        else:
            if not 25.0 <= secs <= 75.0:
                problems.append("%s: a track of %.1f s" % (sid, secs))
            for c in range(nch):
                s_, e_, b_ = loop_seam(chans[c], rate)
                if c == 0 or s_ > seam:
                    seam, end, begin = s_, e_, b_
                if s_ > 1.0:
                    problems.append("%s: clicks where it loops (channel %d: %.2f times the "
                                    "track's own high-frequency bursts)" % (sid, c, s_))
                if e_ < 0.2 or b_ < 0.2:
                    problems.append("%s: fades where it loops (channel %d: end at %.2f, start at %.2f "
                                    "of the track's level)" % (sid, c, e_, b_))
        if report:
            print("%-12s %-28s %7.2f %3d %8d %7.1f %7.1f %6.2f %6.2f %6.2f" %
                  (sid, url, secs, nch, size, 20 * math.log10(max(pk, 1e-9)),
                   20 * math.log10(max(level, 1e-9)), seam, end, begin))
    if report:
        print("total %d bytes" % total_bytes)
    return problems


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        raise SystemExit(__doc__)
    problems = check(args[0], "--report" in argv)
    for p in problems:
        print("FAIL: " + p)
    if problems:
        return 1
    print("sounds OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
