#!/usr/bin/env python3
"""The real program plays its first level under a virtual display.

Started with a per-user folder whose settings ask for a 1024 x 768 window and
a player at the start of the campaign with the tutorial off, the game is taken
through the screens before play with Enter (menu, continue panel, stages), reports
where its grid lies, and is then solved with the mouse as a player would: for
each colour its orb is clicked, and every horizontal run of that colour's cells
is revealed with one left drag. Screenshots at the start of play, midway and at
the win are checked pixel by pixel: cells show the level's colours, the summary
summary shows the finished picture, and "next" goes on to the second level. One run of it is
revealed, Alt+F4 ends the game, and the game started again goes on with the
same player: "Play" leads back into the second level with that run revealed.

    xvfb-run -a -s "-screen 0 1366x768x24" play_window_test.py GAME [--shots DIR]

GAME is the program in its build folder (its data folder Game/ beside it).
Screenshots are kept in the test's work folder while it runs and copied to DIR
when given. Needs xdotool and ImageMagick's import.
"""

import argparse
import colorsys
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WIDTH, HEIGHT = 1024, 768
# The colour orbs of the HUD: panel origin plus each orb's place, plus the
# offset of the orb's middle.
PANEL = (830, 90)
ORBS = [(9, 435), (67, 421), (126, 435)]
ORB_MIDDLE = 22
# The player's folder: the character codes of "PLAYER".
PLAYER_FOLDER = "80-76-65-89-69-82-"
# Where a click in the screens before play touches nothing of the play screen.
IDLE_SPOT = (20, 400)
# The level summary: the colour of its "Level n/20" line and where that line
# lies, and the well in which the finished picture is shown.
SUMMARY_TEXT = (247, 239, 217)
SUMMARY_TITLE = (412, 140, 612, 182)
SUMMARY_WELL = (362, 196, 662, 486)


class Failure(Exception):
    pass


# ---------------------------------------------------------------- data files

def read_level(path):
    """(colour values of the layers, rows of cell values) from a level file."""
    with open(path, encoding="latin-1") as f:
        text = f.read()
    colours = re.search(r'\bcolors\s*=\s*"([^"]*)"', text)
    dims = re.search(r"\bdims\s*=\s*(\d+)\s*,\s*(\d+)", text)
    if not colours or not dims:
        raise Failure(f"{path}: no colours or dims")
    layers = [int(v) for v in colours.group(1).split()]
    rows, cols = int(dims.group(1)), int(dims.group(2))
    grid = []
    for r in range(rows):
        m = re.search(rf"\brow{r}\s*=\s*([\d,\s]+)", text)
        if not m:
            raise Failure(f"{path}: no row {r}")
        cells = [int(v) for v in m.group(1).split(",") if v.strip()]
        if len(cells) != cols:
            raise Failure(f"{path}: row {r} has {len(cells)} cells, not {cols}")
        grid.append(cells)
    return layers, grid


def read_table(path):
    values = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = re.match(r"\s*rgb(\d+)\s*=\s*([\d\s,.-]+)", line)
            if m:
                values[int(m.group(1))] = [float(v) for v in m.group(2).split(",")[:3]]
    return [values[k] for k in sorted(values)]


def shown_colour(data, value):
    """The colour the game tints a cell of colour value `value` with: the table
    entry with its saturation raised by a fifth, snapped to the standard set."""
    r, g, b = read_table(os.path.join(data, "rgbs.txt"))[value - 1]
    h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
    rgb = [x * 255 for x in colorsys.hsv_to_rgb(h, min(1.0, s * 1.2), v)]
    standard_path = os.path.join(data, "standardRGB.txt")
    if os.path.exists(standard_path):
        rgb = min(read_table(standard_path), key=lambda c: sum((a - b) ** 2 for a, b in zip(c, rgb)))
    return tuple(int(round(x)) for x in rgb)


def runs_of(row, value):
    """(first, last) columns of each unbroken run of `value` in the row."""
    runs, start = [], None
    for c, v in enumerate(row + [None]):
        if v == value and start is None:
            start = c
        elif v != value and start is not None:
            runs.append((start, c - 1))
            start = None
    return runs


# ---------------------------------------------------------------- pictures

class Shot:
    """One screenshot of the window: RGB bytes, rows top to bottom."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def at(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return tuple(self.pixels[i:i + 3])

    def look(self, x, y, radius):
        """Median colour of the square of side 2 radius + 1 around (x, y): the
        ground of a tile, whatever pattern is drawn over it."""
        pixels = [self.at(xx, yy) for yy in range(int(y) - radius, int(y) + radius + 1)
                  for xx in range(int(x) - radius, int(x) + radius + 1)]
        return tuple(statistics.median(p[k] for p in pixels) for k in range(3))

    def count(self, colour, x0, y0, x1, y1, tolerance=6):
        n = 0
        for y in range(y0, y1):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            for i in range(0, len(row), 3):
                if all(abs(row[i + k] - colour[k]) <= tolerance for k in range(3)):
                    n += 1
        return n

    def save_png(self, path):
        stride = self.width * 3
        raw = b"".join(b"\x00" + bytes(self.pixels[y * stride:(y + 1) * stride]) for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


# ---------------------------------------------------------------- the game

class Game:
    def __init__(self, program, work, shots):
        self.program = program
        self.work = work
        self.shots = shots
        self.out_path = os.path.join(work, "out.txt")
        self.proc = None
        self.wid = None
        self.origin = (0, 0)

    def output(self):
        with open(self.out_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def user_folder(self):
        return os.path.join(self.work, "home", "brackenmoor", "Orrendale")

    def start(self):
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(self.work, "home"), SDL_AUDIODRIVER="dummy")
        data = os.path.join(self.user_folder(), "Data")
        if not os.path.exists(data):
            os.makedirs(data)
            with open(os.path.join(data, "settings.txt"), "w") as f:
                f.write("settings {\n\tfullscreen = 0\n\tcustomMouse = 1\n\tratio = 0\n"
                        "\tsoundVolume = 0\n\tmusicVolume = 0\n}\n")
            # A player at the start of the campaign who has turned the tutorial
            # off: its tip bars and blinking cells would cover the grid the
            # screenshots check (the tips have tests of their own).
            folder = os.path.join(self.user_folder(), "Profiles", PLAYER_FOLDER)
            os.makedirs(folder)
            with open(os.path.join(self.user_folder(), "Profiles", "profiles.dat"), "w") as f:
                f.write(f'profiles {{\n\tprofile1 = "{PLAYER_FOLDER}"\n\tactProfile = 1\n\ti = 1\n}}\n')
            with open(os.path.join(folder, "profile.dat"), "w") as f:
                f.write('profile {\n\tdata {\n\t\tname = "PLAYER"\n\t\tlevel = 1\n\t\tstage = 0\n'
                        '\t\tactScreen = 8\n\t\thighestLevel = 1\n\t\tisTutorial = 0\n'
                        '\t\tmusicNumber = 1\n\t}\n}\n')
        self.wid = None
        with open(self.out_path, "wb") as out:
            self.proc = subprocess.Popen([self.program], cwd=self.work, env=env, stdout=out,
                                         stderr=subprocess.STDOUT)
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--name", "^Orrendale$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.wid = found[0]
                break
            if self.proc.poll() is not None:
                raise Failure("the game ended before opening its window")
            time.sleep(0.1)
        if not self.wid:
            raise Failure("no window titled Orrendale")
        # No window manager gives focus on a virtual display: give it ourselves,
        # or the game rightly waits in its background loop.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.wid])
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.wid],
                                  capture_output=True, text=True).stdout
        fields = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        if (int(fields["WIDTH"]), int(fields["HEIGHT"])) != (WIDTH, HEIGHT):
            raise Failure(f"window is {fields['WIDTH']}x{fields['HEIGHT']}, not {WIDTH}x{HEIGHT}")
        self.origin = (int(fields["X"]), int(fields["Y"]))
        time.sleep(1)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], check=True)

    def move(self, x, y):
        self.xdotool("mousemove", "--window", self.wid, int(x), int(y))

    def key(self, name):
        self.xdotool("key", "--window", self.wid, name)

    def click(self, x, y):
        self.move(x, y)
        time.sleep(0.1)
        self.xdotool("click", 1)

    def drag(self, button, start, end):
        """Presses over start, moves to end and lets go, each over a few frames."""
        self.move(*start)
        time.sleep(0.1)
        self.xdotool("mousedown", button)
        time.sleep(0.1)
        self.move(*end)
        time.sleep(0.15)
        self.xdotool("mouseup", button)
        time.sleep(0.1)

    def shot(self, name):
        """Captures the window with the mouse out of the way (a hovered tile's row
        and column are lit); keeps it as NAME.png in the work folder."""
        self.move(*IDLE_SPOT)
        time.sleep(0.2)
        x, y = self.origin
        ppm = subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+{x}+{y}",
                              "+repage", "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not header:
            raise Failure("import gave no picture")
        w, h = int(header.group(1)), int(header.group(2))
        picture = Shot(w, h, ppm[header.end():header.end() + w * h * 3])
        picture.save_png(os.path.join(self.shots, name + ".png"))
        return picture

    def alt_f4(self):
        subprocess.run(["xdotool", "keydown", "Alt_L", "sleep", "0.4", "key", "F4", "sleep", "0.4",
                        "keyup", "Alt_L"])
        try:
            code = self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("Alt+F4 did not end the game")
        if code != 0:
            raise Failure(f"the game ended with exit code {code}")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def wait_for(what, test, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        result = test()
        if result:
            return result
        time.sleep(0.2)
    raise Failure(f"timed out waiting for {what}")


# A story talk's box: its closing button for a box at the top (the mage's talks)
# and at the bottom (the spirits' talks), and its parchment band under the text,
# a warm light colour that neither the night scene nor the stage scenes have.
TOP_BUTTON = (512, 217)
BOTTOM_BUTTON = (512, 703)
TOP_BAND = (160, 200, 860, 236)
BOTTOM_BAND = (160, 686, 860, 722)
PARCHMENT = (232, 218, 184)


def talk_shown(picture, band):
    return picture.count(PARCHMENT, *band, tolerance=30) > 5000


def close_talk(game, name, band, button, timeout):
    """Waits for a talk box, keeps a shot of it and clicks its button."""
    wait_for(f"the talk {name}", lambda: talk_shown(game.shot(name), band), timeout)
    time.sleep(0.5)
    game.click(*button)
    time.sleep(1)


def banner_in(picture):
    """The level summary's "Level n/20" line is on the screen at full strength."""
    return picture.count(SUMMARY_TEXT, *SUMMARY_TITLE, tolerance=4) > 50


GRID_LINE = re.compile(r"Level grid: x (-?\d+) y (-?\d+) cell (\d+) rows (\d+) cols (\d+) colours (\d+)")


def enter_play(game, grids_before=0):
    """Presses Enter through the screens before play (the menu's first button
    plays) until the play screen reports a grid; the grid's figures."""
    for _ in range(10):
        game.key("Return")
        try:
            found = wait_for("the play screen", lambda: GRID_LINE.findall(game.output())[grids_before:], 3)
            return tuple(int(v) for v in found[0])
        except Failure:
            continue
    raise Failure("no play screen after 10 presses of Enter")


class Board:
    """Where a level's cells lie on the screen and what they should show."""

    def __init__(self, game, data, level, figures):
        self.game = game
        gx, gy, cell, rows, cols, count = figures
        self.gx, self.gy, self.cell, self.rows, self.cols = gx, gy, cell, rows, cols
        self.layers, self.grid = read_level(os.path.join(data, "levels", "stage-0", f"level-{level}.rql"))
        if (rows, cols, count) != (len(self.grid), len(self.grid[0]), len(self.layers)):
            raise Failure(f"the play screen shows {rows} x {cols} cells of {count} colours; level {level} "
                          f"has {len(self.grid)} x {len(self.grid[0])} of {len(self.layers)}")
        self.colours = [shown_colour(data, v) for v in self.layers]
        print(f"level {level}: grid at ({gx}, {gy}), {cell} px cells, {rows} x {cols}, "
              f"colours {self.layers} shown as {self.colours}")

    def centre(self, r, c):
        return self.gx + c * self.cell + self.cell // 2, self.gy + r * self.cell + self.cell // 2

    def look_at(self, picture, r, c):
        return picture.look(*self.centre(r, c), self.cell // 4)

    def cells_of(self, value):
        return [(r, c) for r in range(self.rows) for c in range(self.cols) if self.grid[r][c] == value]

    def first_run(self):
        """(row, first, last) of the first run of the first colour."""
        value = self.layers[0]
        return next((r, c0, c1) for r in range(self.rows) for c0, c1 in runs_of(self.grid[r], value))

    def run_shows_colour(self, picture, run):
        r, c0, c1 = run
        return all(distance(self.look_at(picture, r, c), self.colours[0]) <= 30 for c in range(c0, c1 + 1))


def keep_going(game, data):
    """After the win: the second level; one run revealed, then Alt+F4."""
    found = wait_for("the second level", lambda: GRID_LINE.findall(game.output())[1:], 15)
    board = Board(game, data, 2, tuple(int(v) for v in found[0]))
    time.sleep(4)  # the tiles appear, the clues fade in
    run = board.first_run()
    ox, oy = PANEL[0] + ORBS[0][0] + ORB_MIDDLE, PANEL[1] + ORBS[0][1] + ORB_MIDDLE
    for _ in range(2):
        game.click(ox, oy)
        time.sleep(0.2)
        game.drag(1, board.centre(run[0], run[1]), board.centre(run[0], run[2]))
        time.sleep(1.5)
        if board.run_shows_colour(game.shot("6-level-2-begun"), run):
            break
    else:
        raise Failure(f"the run {run} of level 2 was not revealed")
    game.alt_f4()
    return run


def check_saved(game):
    """The profile written at Alt+F4: the player on level 2 with level 1 won."""
    profiles = os.path.join(game.user_folder(), "Profiles")
    with open(os.path.join(profiles, "profiles.dat"), encoding="latin-1") as f:
        listed = f.read()
    folder = re.search(r'profile1\s*=\s*"([^"]*)"', listed)
    if not folder:
        raise Failure(f"the profiles list names no player:\n{listed}")
    with open(os.path.join(profiles, folder.group(1), "profile.dat"), encoding="latin-1") as f:
        saved = f.read()
    for expected in (r'name = "PLAYER"', r"\blevel = 2\b", r'level1 = "0\|1\|\d+\|\d+\|\d+\|\d+\|1"'):
        if not re.search(expected, saved):
            raise Failure(f"the saved profile lacks {expected}:\n{saved}")
    if not os.path.exists(os.path.join(profiles, folder.group(1), "level.txt")):
        raise Failure("no level copy was saved")


def resume(game, data, run):
    """Started again, the same player goes on with level 2 where it was left."""
    game.start()
    time.sleep(1.5)
    board = Board(game, data, 2, enter_play(game))
    if "where = 104" not in game.output():
        raise Failure("Play did not go on with the saved game")
    time.sleep(4)
    picture = game.shot("7-resumed")
    if not board.run_shows_colour(picture, run):
        raise Failure(f"the run {run} revealed before closing is hidden after the restart")
    r, c0, c1 = run
    others = [cell for cell in board.cells_of(board.layers[0]) if cell[0] != r]
    looks = [board.look_at(picture, *cell) for cell in others]
    if looks and all(distance(look, board.colours[0]) <= 30 for look in looks):
        raise Failure("every cell of the colour shows: the level was not resumed but solved")
    game.alt_f4()


def play(game, data):
    game.start()
    gx, gy, cell, rows, cols, count = enter_play(game)
    board = Board(game, data, 1, (gx, gy, cell, rows, cols, count))
    # The first level of a stage opens with its element's spirit speaking.
    close_talk(game, "0-water-spirit", BOTTOM_BAND, BOTTOM_BUTTON, 10)
    layers, grid, colours = board.layers, board.grid, board.colours
    centre, look_at, cells_of = board.centre, board.look_at, board.cells_of

    # Tiles appear one by one, then the clues fade in; play starts after that.
    # Lines without the first colour start crossed out on its layer; the cells
    # of that colour are all plain hidden tiles once the tiles have appeared.
    def tiles_shown():
        picture = game.shot("1-start")
        looks = [look_at(picture, r, c) for r, c in cells_of(layers[0])]
        return looks if all(distance(look, looks[0]) <= 12 for look in looks) else None

    time.sleep(2)
    hidden = wait_for("the tiles to appear", tiles_shown, 20)
    time.sleep(2)  # the clues fade in
    reference = hidden[0]
    for colour in colours:
        if distance(reference, colour) < 40:
            raise Failure(f"a hidden cell {reference} already looks like colour {colour}")

    def shows(picture, r, c):
        return distance(look_at(picture, r, c), colours[layers.index(grid[r][c])]) <= 30

    def reveal_colour(index, name):
        """Selects the colour by its orb and reveals its runs row by row. A run
        whose cells do not show the colour afterwards is dragged once more: a
        loaded machine may let a press and a move fall into one frame."""
        value = layers[index]
        runs = [(r, c0, c1) for r in range(rows) for c0, c1 in runs_of(grid[r], value)]
        for attempt in range(4):
            ox, oy = PANEL[0] + ORBS[index][0] + ORB_MIDDLE, PANEL[1] + ORBS[index][1] + ORB_MIDDLE
            game.click(ox, oy)
            time.sleep(0.2)
            for r, c0, c1 in runs:
                game.drag(1, centre(r, c0), centre(r, c1))
            time.sleep(1.5)  # the last tiles turn
            picture = game.shot(name)
            if banner_in(picture):
                return picture
            runs = [(r, c0, c1) for r, c0, c1 in runs
                    if not all(shows(picture, r, c) for c in range(c0, c1 + 1))]
            if not runs:
                return picture
            print(f"colour {value}: {len(runs)} run(s) not revealed, dragging again")
        return picture

    def check_revealed(picture, upto, covered=(0, 0)):
        """Cells of colours up to index `upto` show their colour, later ones are
        still hidden; cells within the rows `covered` of the screen are skipped."""
        for index, value in enumerate(layers):
            for r, c in cells_of(value):
                if gy + (r + 1) * cell > covered[0] and gy + r * cell < covered[1]:
                    continue
                look = look_at(picture, r, c)
                if index <= upto and distance(look, colours[index]) > 30:
                    raise Failure(f"cell ({r}, {c}) shows {look}, not colour {value} {colours[index]}")
                if index > upto and distance(look, reference) > 12:
                    raise Failure(f"cell ({r}, {c}) of colour {value} changed before its turn: {look}")

    for index in range(len(layers)):
        picture = reveal_colour(index, "2-midway" if index == 0 else f"3-colour-{index}")
        if index < len(layers) - 1:
            check_revealed(picture, index)

    # The picture shows, then the summary banner with the level's number.
    def banner():
        picture = game.shot("4-win")
        return picture if banner_in(picture) else None

    win = wait_for("the summary", banner, 20)
    # The finished picture sits in the summary's well, in the level's colours.
    for colour in colours:
        if win.count(colour, *SUMMARY_WELL, tolerance=30) < 100:
            raise Failure(f"the summary's picture lacks colour {colour}")

    game.key("Return")  # "next"
    run = keep_going(game, data)
    check_saved(game)
    resume(game, data, run)


def run_window_test(doc, prefix, body, own_program=False):
    """The frame every window test runs in: reads GAME and --shots, makes a work
    folder (with its own copy of the program, the data folder linked beside it
    and the developer flag file, when own_program), runs body(game, program,
    work), prints PASS or FAIL with the end of the game's output, stops the
    game, copies the screenshots to --shots and removes the work folder.
    Returns the exit code."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("game")
    parser.add_argument("--shots", help="folder to copy the screenshots to")
    args = parser.parse_args()
    source = os.path.realpath(args.game)
    work = tempfile.mkdtemp(prefix=prefix)
    program = source
    if own_program:
        program_dir = os.path.join(work, "program")
        os.makedirs(program_dir)
        program = os.path.join(program_dir, os.path.basename(source))
        shutil.copy2(source, program)
        os.symlink(os.path.join(os.path.dirname(source), "Game"), os.path.join(program_dir, "Game"))
        open(os.path.join(program_dir, "cheats.txt"), "w").close()
    shots = os.path.join(work, "shots")
    os.makedirs(shots)
    game = Game(program, work, shots)
    code = 0
    try:
        body(game, program, work)
        print("PASS")
    except Failure as failure:
        print(f"FAIL: {failure}")
        print("--- game output (its end):")
        try:
            print(game.output()[-6000:])
        except OSError:
            pass
        code = 1
    finally:
        game.stop()
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            for name in sorted(os.listdir(shots)):
                shutil.copy(os.path.join(shots, name), args.shots)
        shutil.rmtree(work, ignore_errors=True)
    return code


def main():
    return run_window_test(
        __doc__, "play-window-",
        lambda game, program, work: play(game, os.path.join(os.path.dirname(program), "Game", "data")))


if __name__ == "__main__":
    sys.exit(main())
