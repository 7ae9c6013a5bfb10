#!/usr/bin/env python3
"""A 50 x 50 picture played through the play area's view in the real program.

A black-and-white picture of 50 x 50 cells that line reasoning solves is
written as a puzzle file and imported with `GAME --import FILE --name Stairs`;
where the import refuses it for not fitting the play area, the same picture is
written as a level file into the player's picture folder, which the collection
proves and lists as well. Its card in "My pictures" starts the level, whose grid
the game plays through a view: the wheel zooms about the pointer, a middle-button
drag pans, and the clue numbers in the strips along the view's edges are counted
on the screen, line by line, against the runs of the lines in view. The level is
then won from the keys, the cursor carrying the view past its edges, run by run;
Enter after the win leads back to the collection. Screenshots are kept in the
work folder and copied to --shots.

    xvfb-run -a -s "-screen 0 1366x768x24" big_grid_window_test.py GAME [--shots DIR]
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import own_pictures_window_test as op  # noqa: E402
import play_window_test as pw  # noqa: E402

SIDE = 50
VIEW_LINE = re.compile(r"Level view: x (\S+) y (\S+) cell (\S+) rows (\d+)-(\d+) cols (\d+)-(\d+) "
                       r"window (\S+) (\S+) (\S+) (\S+) strips (\S+) (\S+)")


def picture():
    """Stairs with a step missing every seventh diagonal, and a scatter above them."""
    return [[1 if (c <= r and (c + r) % 7 != 0) or (c > r and (c * r) % 13 == 0) else 0 for c in range(SIDE)]
            for r in range(SIDE)]


def runs(line):
    """(first, last) of each run of filled cells."""
    return pw.runs_of(list(line), 1)


def clue(line):
    return [c1 - c0 + 1 for c0, c1 in runs(line)] or [0]


def column(grid, c):
    return [grid[r][c] for r in range(SIDE)]


def write_puzzle(path, grid):
    with open(path, "w") as f:
        f.write(f'title "Stairs"\nwidth {SIDE}\nheight {SIDE}\n\nrows\n')
        f.writelines(",".join(map(str, clue(row))) + "\n" for row in grid)
        f.write("\ncolumns\n")
        f.writelines(",".join(map(str, clue(column(grid, c)))) + "\n" for c in range(SIDE))
        f.write('\ngoal "' + "".join(str(v) for row in grid for v in row) + '"\n')


def bring_in(program, work, grid):
    """The picture imported into the player's folder; the colour table entry it was given."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home"), SDL_AUDIODRIVER="dummy")
    puzzle = os.path.join(work, "stairs.non")
    write_puzzle(puzzle, grid)
    run = subprocess.run([program, "--import", puzzle, "--name", "Stairs"], env=env, capture_output=True,
                         text=True, cwd=work)
    entry = re.search(r"table entry (\d+)", run.stdout)
    if run.returncode != 0 or not entry:
        raise pw.Failure(f"--import gave {run.returncode}: {run.stdout} {run.stderr}")
    print(run.stdout.strip())
    # The game's first start writes the window settings and the player.
    user = os.path.join(work, "home", "brackenmoor", "Orrendale")
    for name in ("Data", "Profiles"):
        path = os.path.join(user, name)
        if os.path.isdir(path) and not os.listdir(path):
            os.rmdir(path)
    return int(entry.group(1))


class View:
    def __init__(self, match):
        values = [float(v) for v in match]
        self.x, self.y, self.cell = values[0:3]
        self.rows = (int(values[3]), int(values[4]))
        self.cols = (int(values[5]), int(values[6]))
        self.window = values[7:11]
        self.strips = values[11:13]

    def centre(self, r, c):
        return self.x + (c + 0.5) * self.cell, self.y + (r + 0.5) * self.cell

    def point(self, px, py):
        """The grid point, in cells, under a screen point."""
        return (py - self.y) / self.cell, (px - self.x) / self.cell

    def shows(self, r, c):
        wx, wy, ww, wh = self.window
        x0, y0 = self.x + c * self.cell, self.y + r * self.cell
        return x0 >= wx and y0 >= wy and x0 + self.cell <= wx + ww and y0 + self.cell <= wy + wh


def views(game):
    return VIEW_LINE.findall(game.output())


def next_view(game, before, what):
    found = pw.wait_for(what, lambda: views(game)[before:], 6)
    time.sleep(0.3)
    return View(views(game)[-1])


def number_colour(data, entry):
    """The clue numbers' tint: the selected colour's table entry lightened by 100."""
    return tuple(min(255, int(v) + 100) for v in pw.read_table(os.path.join(data, "rgbs.txt"))[entry - 1])


def clusters(values, gap):
    """Runs of True in values, joined over gaps of at most `gap`."""
    count, last = 0, None
    for i, v in enumerate(values):
        if v:
            if last is None or i - last > gap:
                count += 1
            last = i
    return count


def check_clues(shot, view, grid, colour):
    """Each whole line in view shows as many numbers as its clue has, beside it."""
    ink = lambda pixel: pw.distance(pixel, colour) <= 40  # noqa: E731
    wx, wy, ww, wh = view.window
    # The digits of a number stand closer together than neighbouring numbers.
    gap = max(3, int(0.22 * view.cell))
    count = lambda band: clusters(band, gap)  # noqa: E731
    checked, wrong = 0, []
    for r in range(view.rows[0], view.rows[1] + 1):
        if not view.shows(r, view.cols[0] + 1):
            continue
        _, cy = view.centre(r, 0)
        half = int(view.cell * 0.3)
        band = [any(ink(shot.at(x, y)) for y in range(int(cy) - half, int(cy) + half + 1))
                for x in range(int(wx - view.strips[0]) + 1, int(wx) - 1)]
        if count(band) != len(clue(grid[r])):
            wrong.append(f"row {r}: {count(band)} numbers shown, clue {clue(grid[r])}")
        checked += 1
    for c in range(view.cols[0], view.cols[1] + 1):
        if not view.shows(view.rows[0] + 1, c):
            continue
        cx, _ = view.centre(0, c)
        half = int(view.cell * 0.3)
        band = [any(ink(shot.at(x, y)) for x in range(int(cx) - half, int(cx) + half + 1))
                for y in range(int(wy - view.strips[1]) + 1, int(wy) - 1)]
        if count(band) != len(clue(column(grid, c))):
            wrong.append(f"column {c}: {count(band)} numbers shown, clue {clue(column(grid, c))}")
        checked += 1
    print(f"clue numbers checked on {checked} lines in view")
    if wrong or checked < 20:
        raise pw.Failure(f"{checked} lines checked; clues not those of their lines: " + "; ".join(wrong[:8]))


def keys(game, *names, delay=12):
    game.xdotool("key", "--window", game.wid, "--delay", delay, *names)


def solve(game, grid):
    """Every run revealed from the keys: the cursor to its first cell, Space held
    while the cursor goes to its last. The view follows the cursor."""
    keys(game, *["Up"] * SIDE, *["Left"] * SIDE)
    time.sleep(0.3)
    col = 0
    for r, row in enumerate(grid):
        if r:
            keys(game, "Down", *["Left"] * col)
            col = 0
        for c0, c1 in runs(row):
            if c0 > col:
                keys(game, *["Right"] * (c0 - col))
            game.xdotool("keydown", "--window", game.wid, "space")
            time.sleep(0.06)
            if c1 > c0:
                keys(game, *["Right"] * (c1 - c0), delay=20)
            time.sleep(0.06)
            game.xdotool("keyup", "--window", game.wid, "space")
            time.sleep(0.06)
            col = c1
        if r == SIDE // 2:
            game.shot("5-half-solved")


def main():
    def body(game, program, work):
        grid = picture()
        entry = bring_in(program, work, grid)
        game.start()
        op.to_collection(game)
        game.shot("1-collection")
        figures = op.play_first_card(game)
        if figures[3:5] != (SIDE, SIDE):
            raise pw.Failure(f"the play screen shows {figures}")
        view = View(pw.wait_for("the view", lambda: views(game), 5)[-1])
        time.sleep(4)  # the tiles appear, the clues fade in
        game.shot("2-start")
        print(f"view at the start: cell {view.cell}, rows {view.rows}, cols {view.cols}")

        # The wheel zooms about the pointer: the grid point under it stays.
        r, c = (view.rows[0] + view.rows[1]) // 2, (view.cols[0] + view.cols[1]) // 2
        px, py = view.centre(r, c)
        px, py = px + view.cell / 4, py - view.cell / 4
        before = len(views(game))
        game.move(px, py)
        time.sleep(0.2)
        game.xdotool("click", "--repeat", 2, "--delay", 60, 4)
        zoomed = next_view(game, before, "the view zoomed")
        expected = view.cell * 1.25 ** 2
        if abs(zoomed.cell - expected) > 0.01 * expected:
            raise pw.Failure(f"two notches made cells of {zoomed.cell}, not {expected}")
        if max(abs(a - b) for a, b in zip(zoomed.point(px, py), view.point(px, py))) > 0.05:
            raise pw.Failure(f"the point under the pointer moved from {view.point(px, py)} to {zoomed.point(px, py)}")
        game.shot("3-zoomed")

        # A middle-button drag pans by as much as the pointer moved.
        before = len(views(game))
        game.drag(2, (px, py), (px - 150, py - 90))
        panned = next_view(game, before, "the view panned")
        if abs(panned.x - (zoomed.x - 150)) > 2 or abs(panned.y - (zoomed.y - 90)) > 2:
            raise pw.Failure(f"the grid moved from ({zoomed.x}, {zoomed.y}) to ({panned.x}, {panned.y})")
        shot = game.shot("4-panned")
        check_clues(shot, panned, grid, number_colour(os.path.join(os.path.dirname(program), "Game", "data"), entry))

        solve(game, grid)
        time.sleep(4)
        game.shot("6-won")
        back = op.where_count(game, 9)
        for _ in range(10):
            game.key("Return")
            try:
                pw.wait_for("the collection again", lambda: op.where_count(game, 9) > back, 3)
                break
            except pw.Failure:
                continue
        else:
            raise pw.Failure("the level was not won: Enter did not lead back to the collection")
        game.alt_f4()
        print("50 x 50 picture zoomed, panned, its clues checked and won through the view")

    return pw.run_window_test(__doc__, "big-grid-window-", body)


if __name__ == "__main__":
    sys.exit(main())
