"""The content manifest: which files the build puts into the data folder and how.

assets/pictures.txt holds one rule a line:

    <kind> <output path under Game/> <size> [arguments...]

kinds:
    svg     render assets/svg/<arg 1> with rsvg-convert to a PNG of the given size
    jpeg    the same, then written as JPEG (quality in arg 2, default 90)
    gen     a procedural picture: generator <arg 1> of procedural.py with key=value arguments
    digits  the clue-number pictures: all sets below the output folder, drawn with font arg 1
    font    copy font file arg 1 (a system path) with the licence of Debian package arg 2

An output path may hold one expansion, {a..b} (numbers) or {x,y,z} (words); "$1" in the
arguments is replaced by the expanded value. Size is WIDTHxHEIGHT, or "-" where the
kind decides. Blank lines and lines starting with # are ignored.
"""

import os
import re
import shlex

# Clue-number sets: picture size name -> nominal cell size (pictures are drawn unscaled).
DIGIT_SETS = (64, 56, 48, 40, 32, 24, 20)
DIGIT_VALUES = range(0, 31)


class Output:
    """One promised file: its path under Game/ and its exact pixel size (None: any)."""

    def __init__(self, path, width=None, height=None, max_width=None, max_height=None, group=None):
        self.path = path
        self.width = width
        self.height = height
        self.max_width = max_width
        self.max_height = max_height
        self.group = group  # outputs of one group share their height


class Rule:
    def __init__(self, kind, outputs, size, args, line_no, expansion=None):
        self.kind = kind
        self.outputs = outputs  # list of Output
        self.size = size        # (w, h) or None
        self.args = args
        self.line_no = line_no
        self.expansion = expansion

    def recipe(self):
        """A text that changes whenever the rule would make different files."""
        return f"{self.kind} {self.size} {' '.join(self.args)}"


def _expand(text):
    m = re.search(r"\{([^}]*)\}", text)
    if not m:
        return [(text, None)]
    body = m.group(1)
    if ".." in body:
        a, b = body.split("..")
        values = [str(v) for v in range(int(a), int(b) + 1)]
    else:
        values = body.split(",")
    return [(text[:m.start()] + v + text[m.end():], v) for v in values]


def _parse_size(text, line_no):
    if text == "-":
        return None
    m = re.fullmatch(r"(\d+)x(\d+)", text)
    if not m:
        raise ValueError(f"pictures.txt:{line_no}: size must be WIDTHxHEIGHT or -, not {text!r}")
    return int(m.group(1)), int(m.group(2))


def digit_outputs(folder):
    outs = []
    for sz in DIGIT_SETS:
        limit = int(sz * 0.9)
        for v in DIGIT_VALUES:
            outs.append(Output(f"{folder}/{sz}-{v}.png", max_width=limit, max_height=limit,
                               group=f"{folder}/{sz}"))
    return outs


def load(source_dir):
    """All rules of the manifest, one Rule per output (digits: one Rule for every set)."""
    path = os.path.join(source_dir, "assets", "pictures.txt")
    rules = []
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = shlex.split(line)
            if len(parts) < 3:
                raise ValueError(f"pictures.txt:{line_no}: expected kind, output and size")
            kind, out, size_text, args = parts[0], parts[1], parts[2], parts[3:]
            if kind not in ("svg", "jpeg", "gen", "digits", "font"):
                raise ValueError(f"pictures.txt:{line_no}: unknown kind {kind!r}")
            size = _parse_size(size_text, line_no)
            if kind == "digits":
                rules.append(Rule(kind, digit_outputs(out), None, args, line_no))
                continue
            for out_path, value in _expand(out):
                rule_args = [a.replace("$1", value) if value is not None else a for a in args]
                w, h = size if size else (None, None)
                outputs = [Output(out_path, w, h)]
                if kind == "font":
                    outputs.append(Output(licence_path(out_path)))
                rules.append(Rule(kind, outputs, size, rule_args, line_no, value))
    return rules


def licence_path(font_path):
    """Where a font's licence text goes: beside it, e.g. gfx/fonts/font-LICENSE.txt."""
    stem = os.path.splitext(font_path)[0]
    return stem + "-LICENSE.txt"
