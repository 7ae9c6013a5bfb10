#!/usr/bin/env python3
"""Checks that the data folder holds every picture and font the content manifest promises,
each picture with the promised pixel size (read from the PNG or JPEG header), and that
every GUI description reads without error and finds what it names (layouts.py). Prints
one line per problem and exits non-zero when there is any."""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)

import layouts  # noqa: E402
import manifest  # noqa: E402
import pngio  # noqa: E402


def jpeg_size(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        length = int.from_bytes(data[i + 2:i + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return int.from_bytes(data[i + 7:i + 9], "big"), int.from_bytes(data[i + 5:i + 7], "big")
        i += 2 + length
    return None


def picture_size(path):
    if path.lower().endswith(".jpg"):
        return jpeg_size(path)
    head = pngio.read_header(path)
    return head[:2] if head else None


def check(source, game):
    problems = []
    groups = {}
    count = 0
    for rule in manifest.load(source):
        for out in rule.outputs:
            count += 1
            path = os.path.join(game, out.path)
            if not os.path.isfile(path) or os.path.getsize(path) == 0:
                problems.append(f"{out.path}: missing")
                continue
            if out.path.lower().endswith(".ttf"):
                # TrueType or OpenType with CFF outlines: FreeType rasterises both.
                with open(path, "rb") as f:
                    if f.read(4) not in (b"\x00\x01\x00\x00", b"true", b"OTTO"):
                        problems.append(f"{out.path}: not a TrueType/OpenType font")
                continue
            if not out.path.lower().endswith((".png", ".jpg")):
                continue
            size = picture_size(path)
            if size is None:
                problems.append(f"{out.path}: not a readable {out.path[-3:].upper()} file")
                continue
            w, h = size
            if (out.width is not None and w != out.width) or (out.height is not None and h != out.height):
                problems.append(f"{out.path}: {w} x {h}, expected {out.width} x {out.height}")
            if (out.max_width is not None and w > out.max_width) or \
               (out.max_height is not None and h > out.max_height):
                problems.append(f"{out.path}: {w} x {h}, larger than {out.max_width} x {out.max_height}")
            if out.group:
                groups.setdefault(out.group, set()).add(h)
    for group, heights in sorted(groups.items()):
        if len(heights) != 1:
            problems.append(f"{group}-*: heights differ within the set: {sorted(heights)}")
    return count, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--source", required=True, help="repository root")
    ap.add_argument("--game", required=True, help="the assembled data folder")
    args = ap.parse_args()
    count, problems = check(args.source, args.game)
    described, layout_problems = layouts.check(
        args.game, os.path.join(args.source, "tools", "content", "required.txt"))
    problems += layout_problems
    for p in problems:
        print("content:", p)
    print(f"content: {count} promised files and {described} layout(s) checked, "
          f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
