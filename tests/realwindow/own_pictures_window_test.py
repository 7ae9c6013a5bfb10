#!/usr/bin/env python3
"""The player's own picture, in the real program under a virtual display.

A picture with transparency is imported with `GAME --import FILE --name Balloon`
(exit 0, its grid and colours printed; a refused puzzle exits 1 and stores
nothing); the game, started with a player on the stage screen, is taken to the
stage screen with Enter, "My pictures" opens the collection, which shows the
Balloon's card; the card is clicked and the level solved with the mouse, run by
run; Enter after the win comes back to the collection, Alt+F4 ends the game and
the profile holds the picture's record; started again, the collection shows the
card won. Screenshots are kept in the work folder and copied to --shots.

    xvfb-run -a -s "-screen 0 1366x768x24" own_pictures_window_test.py GAME [--shots DIR]
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_window_test as pw  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "import")
PICTURES_BUTTON = (912, 46)   # "My pictures" on the stage screen
FIRST_CARD = (242, 230)       # the first card's miniature frame in the collection
CARD_MIDDLE = (242, 215)      # inside the frame: the miniature once won, the grid's size before


def where_count(game, code):
    return len(re.findall(rf"^where = {code}$", game.output(), re.M))


def to_collection(game):
    """Enter until the stage screen opens, then "My pictures"."""
    for _ in range(10):
        game.key("Return")
        try:
            pw.wait_for("the stage screen", lambda: where_count(game, 4) > 0, 3)
            break
        except pw.Failure:
            continue
    else:
        raise pw.Failure("no stage screen after 10 presses of Enter")
    time.sleep(2.5)  # the cards and buttons fade in
    game.shot("0-stages")
    before = where_count(game, 9)
    for _ in range(3):
        game.click(*PICTURES_BUTTON)
        try:
            pw.wait_for("the collection", lambda: where_count(game, 9) > before, 4)
            break
        except pw.Failure:
            continue
    else:
        raise pw.Failure("\"My pictures\" did not open the collection")
    time.sleep(2)


def play_first_card(game):
    """Clicks the first card until the play screen reports its grid; the grid's figures."""
    grids = len(pw.GRID_LINE.findall(game.output()))
    for _ in range(3):
        game.click(*FIRST_CARD)
        try:
            found = pw.wait_for("the play screen", lambda: pw.GRID_LINE.findall(game.output())[grids:], 5)
            return tuple(int(v) for v in found[0])
        except pw.Failure:
            continue
    raise pw.Failure("clicking the card did not start the level")


def import_files(program, work):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "home"), SDL_AUDIODRIVER="dummy")
    run = subprocess.run([program, "--import", os.path.join(FIXTURES, "transparent.png"), "--name", "Balloon"],
                         env=env, capture_output=True, text=True, cwd=work)
    print(run.stdout.strip())
    if run.returncode != 0 or "stored as \"Balloon\"" not in run.stdout or "2 colours" not in run.stdout:
        raise pw.Failure(f"--import gave {run.returncode}: {run.stdout} {run.stderr}")
    refused = subprocess.run([program, "--import", os.path.join(FIXTURES, "ambiguous.non")],
                             env=env, capture_output=True, text=True, cwd=work)
    print(refused.stderr.strip())
    if refused.returncode != 1 or "more than one solution" not in refused.stderr:
        raise pw.Failure(f"the ambiguous puzzle gave {refused.returncode}: {refused.stderr}")
    user = os.path.join(work, "home", "brackenmoor", "Orrendale")
    folder = os.path.join(user, "Pictures")
    if sorted(os.listdir(folder)) != ["Balloon.rql"]:
        raise pw.Failure(f"Pictures/ holds {os.listdir(folder)}")
    # --import made the per-user folders, empty; the game's first start here
    # writes the window settings and the player into them.
    for name in ("Data", "Profiles"):
        os.rmdir(os.path.join(user, name))
    return os.path.join(folder, "Balloon.rql")


def solve(game, data, level_path, figures):
    gx, gy, cell, rows, cols, count = figures
    layers, grid = pw.read_level(level_path)
    if (rows, cols, count) != (len(grid), len(grid[0]), len(layers)):
        raise pw.Failure(f"the play screen shows {rows} x {cols} cells of {count} colours")
    centre = lambda r, c: (gx + c * cell + cell // 2, gy + r * cell + cell // 2)  # noqa: E731
    time.sleep(5)  # the tiles appear, the clues fade in
    game.shot("3-play")
    for index, value in enumerate(layers):
        colour = pw.shown_colour(data, value)
        runs = [(r, c0, c1) for r in range(rows) for c0, c1 in pw.runs_of(grid[r], value)]
        # A loaded machine may let a press and a move fall into one frame: runs
        # that do not show their colour afterwards are dragged again.
        for _ in range(4):
            ox, oy = pw.PANEL[0] + pw.ORBS[index][0] + pw.ORB_MIDDLE, pw.PANEL[1] + pw.ORBS[index][1] + pw.ORB_MIDDLE
            game.click(ox, oy)
            time.sleep(0.3)
            for r, c0, c1 in runs:
                game.drag(1, centre(r, c0), centre(r, c1))
            time.sleep(1.5)
            picture = game.shot(f"4-colour-{index}")
            runs = [(r, c0, c1) for r, c0, c1 in runs
                    if not all(pw.distance(picture.look(*centre(r, c), cell // 4), colour) <= 30
                               for c in range(c0, c1 + 1))]
            if not runs or pw.banner_in(picture):
                break
            print(f"colour {value}: {len(runs)} run(s) not revealed, dragging again")


def main():
    def body(game, program, work):
        data = os.path.join(os.path.dirname(program), "Game", "data")
        level_path = import_files(program, work)
        game.start()
        to_collection(game)
        unwon = game.shot("1-collection")
        solve(game, data, level_path, play_first_card(game))
        time.sleep(4)
        game.shot("5-summary")
        back = where_count(game, 9)
        for _ in range(10):
            game.key("Return")
            try:
                pw.wait_for("the collection again", lambda: where_count(game, 9) > back, 3)
                break
            except pw.Failure:
                continue
        else:
            raise pw.Failure("Enter after the win did not lead back to the collection")
        time.sleep(2.5)
        won = game.shot("6-collection-won")
        middle = lambda picture: picture.look(*CARD_MIDDLE, 10)  # noqa: E731
        if pw.distance(middle(won), middle(unwon)) <= 40:
            raise pw.Failure(f"the won card looks as before the win: {middle(won)} against {middle(unwon)}")
        game.alt_f4()
        profile = os.path.join(game.user_folder(), "Profiles", pw.PLAYER_FOLDER, "profile.dat")
        with open(profile, encoding="latin-1") as f:
            saved = f.read()
        if not re.search(r'picture1 = "Balloon\|1\|\d+\|\d+\|[0-9a-f]{16}"', saved):
            raise pw.Failure(f"the profile holds no won record of Balloon:\n{saved}")
        if not re.search(r'\blevel = 1\b', saved):
            raise pw.Failure("the campaign position moved")
        game.start()
        to_collection(game)
        restarted = game.shot("7-collection-after-restart")
        # The card, still won, after the restart.
        if pw.distance(middle(restarted), middle(won)) > 30:
            raise pw.Failure(f"after the restart the card shows {middle(restarted)}, won it showed {middle(won)}")
        game.alt_f4()
        print("own picture imported, played, won and kept across a restart")

    return pw.run_window_test(__doc__, "own-pictures-window-", body)


if __name__ == "__main__":
    sys.exit(main())
