#!/usr/bin/env python3
"""Campaign level workbench: checks, previews and documents the level pictures.

    levels.py check [SOURCE...]        line-reasoning check of pictures (default: all)
    levels.py fix SOURCE...            adds/removes a few undecided cells until solvable
    levels.py preview -o DIR           PNG miniatures, one per level and one sheet per stage
    levels.py doc --levels DIR -o FILE docs/levels.md from the sources and compiled levels
    levels.py doc --levels DIR --check FILE   fails when FILE is out of date

The reasoning mirrors the game's solver: line by line on each colour layer, where a
cell revealed in another layer is known not to be of this colour. The test suite
proves the compiled levels with nonocheck; this copy is for quick iteration.
"""

import argparse
import colorsys
import os
import re
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCES = os.path.join(ROOT, "assets", "levels")
RGBS = os.path.join(ROOT, "Game", "data", "rgbs.txt")
STANDARD = os.path.join(ROOT, "Game", "data", "standardRGB.txt")
NAMES = os.path.join(ROOT, "Game", "localized", "en", "txt", "LevelNames.txt")
STAGES = ["water", "air", "fire", "earth"]
LEVELS_PER_STAGE = 20


# ---------------------------------------------------------------- sources

class Source:
    def __init__(self, path):
        self.path = path
        self.palette = {}   # character -> colour value
        self.order = []     # palette characters in play order
        self.grid = []      # rows of strings
        self.header = []    # raw header lines (kept by fix)
        self.mistakes = None
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        in_grid = False
        for raw in lines:
            line = raw
            stripped = line.strip()
            if not in_grid:
                if stripped.startswith("#") or not stripped or "=" in stripped:
                    self.header.append(raw)
                    body = re.split(r"(^|\s)#", line)[0].strip()
                    if "=" in body:
                        key, value = [p.strip() for p in body.split("=", 1)]
                        if key == "mistakes":
                            self.mistakes = int(value)
                        elif len(key) == 1 and key not in ".#":
                            if "," in value:
                                self.palette[key] = value  # resolved later
                            else:
                                self.palette[key] = int(value)
                            self.order.append(key)
                    continue
                in_grid = True
            if stripped.startswith("#") or not stripped:
                continue
            self.grid.append(stripped.split(" #")[0].strip())
        self.rows = len(self.grid)
        self.cols = len(self.grid[0]) if self.grid else 0

    def stage_level(self):
        m = re.search(r"stage-(\d+)/level-(\d+)\.txt$", self.path)
        return int(m.group(1)), int(m.group(2))

    def layer_grid(self):
        """Cells as layer index (0..) or -1 for empty."""
        index = {ch: i for i, ch in enumerate(self.order)}
        return [[index.get(ch, -1) for ch in row] for row in self.grid]

    def write(self, grid):
        text = "\n".join(self.header).rstrip("\n") + "\n" + "\n".join(grid) + "\n"
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(text)


def all_sources():
    found = []
    for stage in range(len(STAGES)):
        for level in range(1, LEVELS_PER_STAGE + 1):
            path = os.path.join(SOURCES, "stage-%d" % stage, "level-%d.txt" % level)
            if os.path.exists(path):
                found.append(path)
    return found


# ---------------------------------------------------------------- clues

def runs_of(cells, layer):
    runs, n = [], 0
    for v in cells:
        if v == layer:
            n += 1
        elif n:
            runs.append(n)
            n = 0
    if n:
        runs.append(n)
    return runs


def clues_of(grid, layers):
    rows, cols = len(grid), len(grid[0])
    row_runs = [[runs_of(grid[r], L) for r in range(rows)] for L in range(layers)]
    col_runs = [[runs_of([grid[r][c] for r in range(rows)], L) for c in range(cols)] for L in range(layers)]
    return row_runs, col_runs


def game_difficulty(grid, layers):
    """The level's own score: rows div (k x s) per row line, cols div (k x s) per column line."""
    rows, cols = len(grid), len(grid[0])
    row_runs, col_runs = clues_of(grid, layers)
    total = 0
    for L in range(layers):
        for runs in row_runs[L]:
            if runs:
                total += rows // (len(runs) * sum(runs))
        for runs in col_runs[L]:
            if runs:
                total += cols // (len(runs) * sum(runs))
    return total


# ---------------------------------------------------------------- line reasoning

U, F, E = 0, 1, 2


def solve_line(runs, line):
    """Returns the settled line, or None when no placement agrees with it."""
    n, k = len(line), len(runs)
    # suffix[i][j]: cells [i, n) can hold exactly runs j..k-1.
    suffix = [[False] * (k + 1) for _ in range(n + 2)]
    suffix[n][k] = True
    suffix[n + 1][k] = True
    for i in range(n - 1, -1, -1):
        for j in range(k, -1, -1):
            ok = line[i] != F and suffix[i + 1][j]
            if not ok and j < k:
                length = runs[j]
                end = i + length
                if end <= n and E not in line[i:end] and (end == n or line[end] != F):
                    ok = suffix[min(end + 1, n)][j + 1] if end < n else (j + 1 == k)
            suffix[i][j] = ok
    if not suffix[0][0]:
        return None
    may_fill = [False] * n
    may_empty = [False] * n
    seen = set()
    stack = [(0, 0)]
    while stack:
        i, j = stack.pop()
        if (i, j) in seen or i >= n:
            continue
        seen.add((i, j))
        if line[i] != F and suffix[i + 1][j]:
            may_empty[i] = True
            stack.append((i + 1, j))
        if j < k:
            length = runs[j]
            end = i + length
            if end <= n and E not in line[i:end] and (end == n or line[end] != F):
                nxt_ok = suffix[end + 1][j + 1] if end < n else (j + 1 == k)
                if nxt_ok:
                    for c in range(i, end):
                        may_fill[c] = True
                    if end < n:
                        may_empty[end] = True
                        stack.append((end + 1, j + 1))
    out = list(line)
    for c in range(n):
        if may_fill[c] and not may_empty[c]:
            out[c] = F
        elif may_empty[c] and not may_fill[c]:
            out[c] = E
        elif not may_fill[c] and not may_empty[c]:
            return None
    return out


def solve(grid, layers):
    """Line reasoning over all layers. Returns (undecided cells, sweeps, difficulty)."""
    rows, cols = len(grid), len(grid[0])
    row_runs, col_runs = clues_of(grid, layers)
    EMPTY = 1
    bits = [2 << L for L in range(layers)]
    allopts = EMPTY | sum(bits)
    opts = [allopts] * (rows * cols)
    settled_in = [0] * (rows * cols)
    dirty_rows = [[True] * rows for _ in range(layers)]
    dirty_cols = [[True] * cols for _ in range(layers)]
    sweeps = 0
    sweep = 0
    while True:
        sweep += 1
        progress = False
        for L in range(layers):
            bit = bits[L]
            for is_row in (True, False):
                count = rows if is_row else cols
                dirty = dirty_rows[L] if is_row else dirty_cols[L]
                for idx in range(count):
                    if not dirty[idx]:
                        continue
                    dirty[idx] = False
                    cells = [idx * cols + c for c in range(cols)] if is_row else [r * cols + idx for r in range(rows)]
                    line = [F if opts[x] == bit else (U if opts[x] & bit else E) for x in cells]
                    runs = row_runs[L][idx] if is_row else col_runs[L][idx]
                    new = solve_line(runs, line)
                    if new is None:
                        raise ValueError("contradiction")
                    for pos, x in enumerate(cells):
                        if new[pos] == line[pos]:
                            continue
                        opts[x] = bit if new[pos] == F else opts[x] & ~bit
                        if bin(opts[x]).count("1") == 1:
                            settled_in[x] = sweep
                        r, c = divmod(x, cols)
                        for l2 in range(layers):
                            if not (l2 == L and is_row and idx == r):
                                dirty_rows[l2][r] = True
                            if not (l2 == L and not is_row and idx == c):
                                dirty_cols[l2][c] = True
                        progress = True
        if not progress:
            break
        sweeps = sweep
    undecided = [x for x in range(rows * cols) if bin(opts[x]).count("1") > 1]
    settled = [settled_in[x] for x in range(rows * cols) if bin(opts[x]).count("1") == 1]
    difficulty = (sum(settled) * 100 + len(settled) // 2) // len(settled) if settled else 0
    return undecided, sweeps, difficulty


# ---------------------------------------------------------------- colours and PNG

def read_table(path, group):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\s*rgb(\d+)\s*=\s*([\d\s,.-]+)", line)
            if m:
                values[int(m.group(1))] = [float(v) for v in m.group(2).split(",")[:3]]
    return [values[k] for k in sorted(values)]


def shown_colours():
    """Colour value -> RGB as the game shows it (saturation raised, snapped to the standard set)."""
    table = read_table(RGBS, "rgbs")
    standard = read_table(STANDARD, "colors") if os.path.exists(STANDARD) else None
    shown = {}
    for i, (r, g, b) in enumerate(table, start=1):
        h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
        r2, g2, b2 = colorsys.hsv_to_rgb(h, s * 1.2, v)
        rgb = (r2 * 255, g2 * 255, b2 * 255)
        if standard:
            rgb = min(standard, key=lambda c: sum((a - b) ** 2 for a, b in zip(c, rgb)))
        shown[i] = tuple(max(0, min(255, int(round(x)))) for x in rgb)
    return shown


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def paint(pixels, width, x0, y0, src, colours, cell, box):
    """Draws src centred in a box x box square at (x0, y0), cell pixels per cell."""
    ox = x0 + (box - src.cols * cell) // 2
    oy = y0 + (box - src.rows * cell) // 2
    for r, row in enumerate(src.grid):
        for c, ch in enumerate(row):
            if ch == ".":
                continue
            value = src.palette.get(ch)
            rgb = colours.get(value, (255, 0, 255)) if isinstance(value, int) else (255, 0, 255)
            for y in range(oy + r * cell, oy + (r + 1) * cell):
                base = (y * width + ox + c * cell) * 3
                for x in range(cell):
                    pixels[base + 3 * x:base + 3 * x + 3] = bytes(rgb)


def preview(outdir):
    os.makedirs(outdir, exist_ok=True)
    colours = shown_colours()
    background = (40, 36, 52)
    sources = [Source(p) for p in all_sources()]
    for stage in range(len(STAGES)):
        stage_sources = [s for s in sources if s.stage_level()[0] == stage]
        if not stage_sources:
            continue
        # Sheet: 5 x 4 boxes; each picture at 8 px cells and beside it at 3 px (a card miniature).
        box, small, gap = 200, 80, 8
        width = 5 * (box + small + 3 * gap)
        height = 4 * (box + gap) + gap
        pixels = bytearray(bytes(background) * (width * height))
        for s in stage_sources:
            level = s.stage_level()[1]
            col, row = (level - 1) % 5, (level - 1) // 5
            x0 = gap + col * (box + small + 3 * gap)
            y0 = gap + row * (box + gap)
            big = max(1, min(box // max(s.rows, s.cols), 16))
            tiny = max(1, small // max(s.rows, s.cols))
            paint(pixels, width, x0, y0, s, colours, big, box)
            paint(pixels, width, x0 + box + gap, y0 + (box - small) // 2, s, colours, tiny, small)
        write_png(os.path.join(outdir, "stage-%d.png" % stage), width, height, pixels)
    print("previews written to", outdir)


# ---------------------------------------------------------------- check and fix

def report(src):
    grid = src.layer_grid()
    undecided, sweeps, difficulty = solve(grid, len(src.order))
    return undecided, sweeps, difficulty


def show_undecided(src, undecided):
    marks = set(undecided)
    for r, row in enumerate(src.grid):
        print("    " + "".join("?" if r * src.cols + c in marks else ch for c, ch in enumerate(row)))


def check(paths, verbose):
    failures = 0
    for path in paths:
        src = Source(path)
        problems = []
        widths = {len(row) for row in src.grid}
        if len(widths) != 1:
            problems.append("rows of different lengths %s" % sorted(widths))
        if len(src.order) > 3:
            problems.append("more than 3 colours")
        unknown = {ch for row in src.grid for ch in row if ch != "." and ch not in src.palette}
        if unknown:
            problems.append("unknown characters %s" % "".join(sorted(unknown)))
        if problems:
            print("FAIL %s: %s" % (os.path.relpath(path, ROOT), "; ".join(problems)))
            failures += 1
            continue
        undecided, sweeps, difficulty = report(src)
        status = "ok  " if not undecided else "FAIL"
        print("%s %s: %dx%d, %d colour(s), sweeps %d, difficulty %d%s" % (
            status, os.path.relpath(path, ROOT), src.rows, src.cols, len(src.order), sweeps, difficulty,
            "" if not undecided else ", %d undecided" % len(undecided)))
        if undecided:
            failures += 1
            if verbose:
                show_undecided(src, undecided)
    return failures


def fix(path, max_rounds=60):
    """Greedy: toggles the undecided cell that leaves the fewest undecided cells."""
    src = Source(path)
    width = max(len(row) for row in src.grid)
    grid = [list(row.ljust(width, ".")) for row in src.grid]
    src.cols = width
    chars = src.order
    index = {ch: i for i, ch in enumerate(chars)}

    def undecided_of(g):
        try:
            return solve([[index.get(ch, -1) for ch in row] for row in g], len(chars))[0]
        except ValueError:
            return list(range(999))

    current = undecided_of(grid)
    rounds = 0
    while current and rounds < max_rounds:
        rounds += 1
        best = None
        for x in current[:60]:
            r, c = divmod(x, src.cols)
            options = []
            if grid[r][c] == ".":
                neighbours = [grid[rr][cc] for rr, cc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1))
                              if 0 <= rr < src.rows and 0 <= cc < src.cols and grid[rr][cc] != "."]
                options = sorted(set(neighbours)) or []
            else:
                options = ["."]
            for option in options:
                old = grid[r][c]
                grid[r][c] = option
                result = undecided_of(grid)
                grid[r][c] = old
                if best is None or len(result) < best[0]:
                    best = (len(result), r, c, option, result)
        if best is None or best[0] >= len(current):
            # No single change helps: take the change with the fewest open cells anyway.
            if best is None:
                break
        _, r, c, option, result = best
        print("  %s: (%d, %d) %s -> %s, %d undecided left" % (
            os.path.relpath(path, ROOT), r, c, grid[r][c], option, len(result)))
        grid[r][c] = option
        current = result
    src.write(["".join(row) for row in grid])
    return not current


# ---------------------------------------------------------------- docs

def read_rql_size(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    m = re.search(r"\bsize\s*=\s*([\d.]+)", text)
    return int(float(m.group(1))) if m else None


COLOUR_NAMES = {}


def colour_names():
    if not COLOUR_NAMES:
        readme = os.path.join(SOURCES, "README.md")
        with open(readme, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"\|\s*(\d+)\s*\|\s*([^|]+?)\s*\|", line)
                if m:
                    COLOUR_NAMES[int(m.group(1))] = m.group(2)
    return COLOUR_NAMES


def make_doc(levels_dir, problems):
    """The level table; whatever keeps the campaign from being complete goes to problems."""
    with open(NAMES, encoding="utf-8") as f:
        names = f.read().split("\n")
    if names and names[-1] == "":
        names.pop()
    total = len(STAGES) * LEVELS_PER_STAGE
    if len(names) != total:
        problems.append("%s has %d names, the campaign needs %d" % (os.path.relpath(NAMES, ROOT), len(names), total))
    tiles = [64 - 4 * i for i in range(12)]
    out = ["# Campaign levels", "",
           "Generated by `tools/levels/levels.py doc` from `assets/levels/` and the compiled levels;",
           "do not edit by hand (`cmake --build build --target level_docs` rewrites it).", "",
           "- *Cell*: the cell size in pixels that `levelc` picked (the level's `Size`).",
           "- *Score*: the level's own difficulty score (the sum over clue lines of length div (numbers x sum)).",
           "- *Sweeps*: passes of line reasoning over every line of every colour until all cells are known.",
           "- *Depth*: 100 x the mean pass in which a cell is settled (100: everything follows in the first pass).",
           ""]
    for stage, element in enumerate(STAGES):
        out += ["## Stage %d: %s" % (stage, element), "",
                "| Level | Name | Size | Cell | Colours | Filled | Score | Sweeps | Depth |",
                "|---|---|---|---|---|---|---|---|---|"]
        for level in range(1, LEVELS_PER_STAGE + 1):
            path = os.path.join(SOURCES, "stage-%d" % stage, "level-%d.txt" % level)
            line = stage * LEVELS_PER_STAGE + level
            name = names[line - 1] if line - 1 < len(names) else "?"
            if not os.path.exists(path):
                problems.append("%s is missing" % os.path.relpath(path, ROOT))
                out.append("| %d | %s | missing | | | | | | |" % (level, name))
                continue
            src = Source(path)
            grid = src.layer_grid()
            undecided, sweeps, depth = solve(grid, len(src.order))
            rql = os.path.join(levels_dir, "stage-%d" % stage, "level-%d.rql" % level)
            size = read_rql_size(rql) if os.path.exists(rql) else None
            if size is None:
                problems.append("%s is not compiled" % rql)
            if undecided:
                problems.append("%s leaves %d cells undecided" % (os.path.relpath(path, ROOT), len(undecided)))
            if len(src.order) > 3:
                problems.append("%s has more than 3 colours" % os.path.relpath(path, ROOT))
            cell = "%d px" % tiles[size] if size is not None and 0 <= size < 12 else "not compiled"
            cnames = colour_names()
            colours = ", ".join(cnames.get(src.palette[ch], str(src.palette[ch])) for ch in src.order)
            filled = sum(1 for row in grid for v in row if v >= 0)
            out.append("| %d | %s | %d x %d | %s | %s | %d | %d | %s | %s |" % (
                level, name, src.rows, src.cols, cell, colours, filled,
                game_difficulty(grid, len(src.order)),
                sweeps if not undecided else "%d (%d open)" % (sweeps, len(undecided)), depth))
        out.append("")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("check")
    p.add_argument("sources", nargs="*")
    p.add_argument("-q", "--quiet", action="store_true")
    p = sub.add_parser("fix")
    p.add_argument("sources", nargs="+")
    p = sub.add_parser("preview")
    p.add_argument("-o", "--output", required=True)
    p = sub.add_parser("doc")
    p.add_argument("--levels", required=True, help="folder of the compiled levels (data/levels)")
    p.add_argument("-o", "--output")
    p.add_argument("--check", metavar="FILE")
    args = parser.parse_args()

    if args.command == "check":
        failures = check(args.sources or all_sources(), not args.quiet)
        return 1 if failures else 0
    if args.command == "fix":
        ok = all([fix(path) for path in args.sources])
        return 0 if ok else 1
    if args.command == "preview":
        preview(args.output)
        return 0
    if args.command == "doc":
        problems = []
        text = make_doc(args.levels, problems)
        for problem in problems:
            print("levels: %s" % problem)
        if args.check:
            try:
                with open(args.check, encoding="utf-8") as f:
                    current = f.read()
            except OSError:
                current = None
            if current != text:
                print("%s is out of date: run tools/levels/levels.py doc (or the level_docs target)" % args.check)
                return 1
            return 1 if problems else 0
        if args.output:
            with open(args.output, "w", encoding="utf-8") as f:
                f.write(text)
        else:
            sys.stdout.write(text)
        return 1 if problems else 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
