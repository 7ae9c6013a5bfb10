"""Checks the GUI descriptions of the data folder the way the game reads them.

Every ".gui" file under localized/<language>/gui/ is tokenized and parsed with the game's
own rules (blanks, line breaks and ";" separate tokens, double quotes group and vanish,
"}" closes a block wherever it stands), so a description the game would read with an
"ERROR:" line fails here first. Then what the widgets name must be there: pictures (and
for "atlas.png|FRAME" the frame description and the frame), fonts, text files and the
text lines they point at, script files, property classes (declared before their use) and
pin targets. Paths are relative to the description's folder and found whatever their
letter case, as the game finds them.

tools/content/required.txt lists what the game's code asks for by name without a
layout saying so: files, text files with their line count, the widget ids a screen
looks up, and the pictures a scene repeats side by side (their left and right edges
must join).
"""

import os
import re
import subprocess

BLANKS = "".join(chr(i) for i in range(33))
STATES = ("OVER", "CLICK", "UNACTIVE")


class ReadError(Exception):
    pass


def tokenize(text):
    """(token, line) pairs, exactly as the game's tokenizer makes them."""
    tokens = []
    txt = ""
    line = 1
    quote = False

    def add():
        nonlocal txt
        trimmed = txt.strip(BLANKS)
        if not trimmed or quote:
            return
        tokens.append((trimmed, line))
        txt = ""

    for c in text:
        if c == " ":
            if quote:
                txt += c
            else:
                add()
        elif c == "\n":
            add()
            line += 1
        elif c == ";":
            add()
        elif c == '"':
            quote = not quote
        else:
            txt += c
    add()
    return tokens


class Entry:
    def __init__(self, name, value, line, children=None):
        self.name = name          # upper case
        self.value = value
        self.line = line
        self.children = children  # None for an entry, a list for a block


def read_entries(tokens, errors, depth=0):
    """Contents up to the closing "}", or None as the game's reader gives Null."""
    out = []
    state = 0
    pending = ("", 0)
    while tokens:
        txt, line = tokens.pop(0)
        if txt == "}":
            return out
        if state == 0:
            pending = (txt.upper(), line)
            state = 1
        elif state == 1:
            if txt == "=":
                state = 2
            elif txt == "{":
                if depth + 1 >= 64:
                    errors.append(f"Blocks nested too deep in line {line}!")
                    return None
                children = read_entries(tokens, errors, depth + 1)
                if children is None:
                    errors.append(f"Not enough tokens in line {line}!")
                    return None
                out.append(Entry(pending[0], "", pending[1], children))
                state = 0
            else:
                errors.append(f"Expected '=' or '{{' but {txt} found in line {line}!")
                return None
        else:
            out.append(Entry(pending[0], txt, pending[1]))
            state = 0
    return None


def parse(text):
    """(widgets, classes, scripts, errors): widgets and classes as (name, line, contents)
    in file order, scripts as (path, line)."""
    tokens = tokenize(text)
    widgets, classes, scripts, errors = [], [], [], []
    while tokens:
        keyword, line = tokens.pop(0)
        keyword = keyword.upper()
        if keyword == "OBJECT":
            if len(tokens) <= 2:
                errors.append("Not enough tokens in object declaration!")
                continue
            name = tokens.pop(0)[0].upper()
            tokens.pop(0)
            contents = read_entries(tokens, errors)
            if contents is None:
                errors.append(f"No data for object '{name}'!")
                continue
            widgets.append((name, line, contents))
        elif keyword == "PROPCLASS":
            if len(tokens) <= 2:
                continue
            name = tokens.pop(0)[0]
            tokens.pop(0)
            contents = read_entries(tokens, errors)
            if contents is not None:
                classes.append((name, line, contents))
        elif keyword == "LUASCRIPT":
            if len(tokens) > 2:
                path, at = tokens.pop(0)
                scripts.append((path.replace('"', ""), at))
    return widgets, classes, scripts, errors


def find(path):
    """The existing file or folder a path names whatever the letter case of its parts,
    or None."""
    path = os.path.normpath(path)
    if os.path.exists(path):
        return path
    parts = path.split(os.sep)
    current = os.sep if path.startswith(os.sep) else ""
    for part in parts:
        if not part:
            continue
        candidate = os.path.join(current, part) if current else part
        if os.path.exists(candidate):
            current = candidate
            continue
        folder = current or "."
        try:
            names = sorted(os.listdir(folder))
        except OSError:
            return None
        match = [n for n in names if n.lower() == part.lower()]
        if not match:
            return None
        current = os.path.join(current, match[0]) if current else match[0]
    return current


def text_lines(path):
    """Line count as the game counts: split at LF, a final empty piece not counted."""
    with open(path, "rb") as f:
        data = f.read()
    if not data:
        return 0
    pieces = data.split(b"\n")
    return len(pieces) - 1 if pieces[-1] == b"" else len(pieces)


def frame_names(description):
    with open(description, "rb") as f:
        lines = [ln.decode("latin-1").strip(BLANKS) for ln in f.read().split(b"\n")]
    if lines and lines[-1] == "":
        lines.pop()
    return {lines[i].upper() for i in range(1, len(lines) - 4, 5)}


def check_file(game, rel_path, language):
    """Problems of one description (path relative to the data folder)."""
    path = os.path.join(game, rel_path)
    with open(path, "rb") as f:
        raw = f.read()
    # As the game reads it: UTF-8 after a byte-order mark, else Latin-1.
    text = raw[3:].decode("utf-8") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("latin-1")
    folder = os.path.dirname(path)
    widgets, classes, scripts, errors = parse(text)
    problems = [f"{rel_path}: reader: ERROR: {e}" for e in errors]
    ids = {name for name, _, _ in widgets}

    def where(line):
        return f"{rel_path}:{line}"

    def resolve(value):
        return find(os.path.join(folder, value.replace("#LANG#", language)))

    # Classes are looked up while reading, so only those declared above count.
    declared = {}
    order = sorted([(line, "class", name, contents) for name, line, contents in classes] +
                   [(line, "widget", name, contents) for name, line, contents in widgets],
                   key=lambda item: item[0])

    def check_entries(entries, known):
        for e in entries:
            if e.children is not None:
                check_entries(e.children, known)
                continue
            v = e.value
            if e.name == "GFX":
                file, _, frame = v.partition("|")
                found = resolve(file)
                if not found or not os.path.isfile(found):
                    problems.append(f"{where(e.line)}: picture {file} not found")
                elif "|" in v:
                    desc = find(os.path.splitext(found)[0] + ".txt")
                    if not desc:
                        problems.append(f"{where(e.line)}: atlas {file} has no frame description")
                    elif frame.strip(BLANKS).upper() not in frame_names(desc):
                        problems.append(f"{where(e.line)}: atlas {file} has no frame {frame}")
            elif e.name == "FONT":
                file, bar, size = v.partition("|")
                found = resolve(file)
                if not found or not os.path.isfile(found):
                    problems.append(f"{where(e.line)}: font {file} not found")
                elif not bar or not re.fullmatch(r"\s*\d+.*", size) or int(re.match(r"\s*(\d+)", size).group(1)) <= 0:
                    problems.append(f"{where(e.line)}: font {v} has no pixel size")
            elif e.name == "TXT" and len(v) > 5 and v.startswith("[") and v.endswith("]"):
                file, _, number = v[1:-1].partition("|")
                found = resolve(file)
                n = int(re.match(r"\s*(-?\d*)", number).group(1) or 0)
                if not found or not os.path.isfile(found):
                    problems.append(f"{where(e.line)}: text file {file} not found")
                elif not 1 <= n <= text_lines(found):
                    problems.append(f"{where(e.line)}: text {v} names no line of the file")
            elif e.name in STATES or e.name == "PROPCLASS":
                if v.upper() not in known:
                    problems.append(f"{where(e.line)}: property class {v} not declared above")
            elif e.name == "PINTO":
                if v.upper() not in ids:
                    problems.append(f"{where(e.line)}: pin target {v} is no widget of this layout")

    for line, kind, name, contents in order:
        check_entries(contents, set(declared))
        if kind == "class":
            declared[name.upper()] = line
    for script, line in scripts:
        found = resolve(script)
        if not found or not os.path.isfile(found):
            problems.append(f"{where(line)}: script {script} not found")
    return problems, ids


def languages(game):
    root = os.path.join(game, "localized")
    return sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))) \
        if os.path.isdir(root) else []


def _rgb_pixels(path):
    """(width, height, RGB bytes) of a PNG or JPEG picture."""
    if path.lower().endswith((".jpg", ".jpeg")):
        data = subprocess.run(["djpeg", "-pnm", path], check=True, capture_output=True).stdout
        magic, w, h, _, pixels = data.split(None, 4)
        if magic != b"P6":
            raise ValueError("not a colour picture")
        return int(w), int(h), pixels
    import pngio
    img = pngio.read(path)
    rgb = bytearray(img.width * img.height * 3)
    for c in range(3):
        rgb[c::3] = img.pixels[c::4]
    return img.width, img.height, bytes(rgb)


def edge_seam(path):
    """(seam, grain): the mean colour step from the last column back to the first, and the
    mean step between neighbouring columns at the two edges. A picture drawn repeatedly
    side by side joins invisibly when the seam is no larger than ordinary grain."""
    w, h, px = _rgb_pixels(path)

    def step(xa, xb):
        total = 0
        for y in range(h):
            a, b = (y * w + xa) * 3, (y * w + xb) * 3
            total += sum(abs(px[a + k] - px[b + k]) for k in range(3))
        return total / h

    return step(w - 1, 0), (step(0, 1) + step(w - 2, w - 1)) / 2


def load_required(path):
    rules = []
    if not os.path.isfile(path):
        return rules
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip() if raw.lstrip().startswith("#") else raw.strip()
            if not line:
                continue
            kind, target, *args = line.split()
            rules.append((kind, target, args, number))
    return rules


def check(game, required):
    """(descriptions checked, problems); required is the path of a required.txt (a
    missing file requires nothing)."""
    problems = []
    count = 0
    layout_ids = {}
    for lang in languages(game):
        gui_dir = find(os.path.join(game, "localized", lang, "gui"))
        if not gui_dir:
            continue
        for name in sorted(os.listdir(gui_dir)):
            if not name.lower().endswith(".gui"):
                continue
            rel = os.path.relpath(os.path.join(gui_dir, name), game)
            found, ids = check_file(game, rel, lang)
            problems += found
            layout_ids[os.path.normcase(rel).lower()] = ids
            count += 1
    for kind, target, args, number in load_required(required):
        for lang in languages(game) if "#LANG#" in target else [None]:
            rel = target.replace("#LANG#", lang) if lang else target
            found = find(os.path.join(game, rel))
            if not found or not os.path.isfile(found):
                problems.append(f"{rel}: missing (required.txt:{number})")
                continue
            if kind == "lines" and text_lines(found) < int(args[0]):
                problems.append(f"{rel}: {text_lines(found)} lines, at least {args[0]} needed")
            elif kind == "wraps":
                seam, grain = edge_seam(found)
                if seam > 2 * grain + 3:
                    problems.append(f"{rel}: its right edge does not join its left edge (colour step "
                                    f"{seam:.1f} across the join, {grain:.1f} between neighbouring columns)")
            elif kind == "ids":
                ids = layout_ids.get(os.path.relpath(found, game).lower(), set())
                for wanted in args:
                    if wanted.upper() not in ids:
                        problems.append(f"{rel}: no widget {wanted}, which the screen looks up")
    return count, problems
