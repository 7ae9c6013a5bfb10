#!/usr/bin/env python3
"""The game in a real window played by keys alone, sent to the window by xdotool.

Run under Xvfb: xvfb-run -a -s "-screen 0 1366x768x24" tests/realwindow/keys_window_run.py \
    build/game/orrendale /tmp/shots

Starts the game full screen, from a program folder of its own under a temporary
folder (so its developer flag file is no other test's), with a fresh per-user
folder once to make its first player and quits with Escape and Enter; marks that player as past the tips (the
tips and their keys are the headless tests' business: a driver that cannot see
them could lose a key to one); starts it again, goes from the main menu through
the story to the first level with Enter, plays that level to a win with the
arrows and Space, and saves
screenshots: the cursor, the summary. Then, with the developer flag file, it
jumps ahead with N to the first three-colour level, turns the colour symbols on
from the options panel by the keys (Shift+Tab, Up, Enter), raises the music
with the keys on its slider and reveals a cell of each
colour: screenshots of the panel and of the symbols. The program's standard
output tells the driver where the game is ("where = ", "Level grid", "Level play begins").
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

built = os.path.abspath(sys.argv[1])
shots = sys.argv[2]
os.makedirs(shots, exist_ok=True)
here = os.path.dirname(os.path.abspath(__file__))
levels = os.path.join(here, "..", "..", "assets", "levels")
home = tempfile.mkdtemp(prefix="orrendale-keys-")
# A program folder of its own (a copy of the program beside a link to the built
# data folder): the game runs there, so the developer flag file written below is
# seen by no other test running from the build folder meanwhile.
folder = os.path.join(home, "program")
os.makedirs(folder)
shutil.copy2(built, folder)
os.symlink(os.path.join(os.path.dirname(built), "Game"), os.path.join(folder, "Game"))
program = os.path.join(folder, os.path.basename(built))
data = os.path.join(home, "brackenmoor", "Orrendale", "Data")
os.makedirs(data)
with open(os.path.join(data, "settings.txt"), "w") as f:
    f.write("settings {\n\tfullscreen = 1\n\tcustomMouse = 1\n\tratio = 1\n"
            "\tsoundVolume = 0\n\tmusicVolume = 0\n\tcolorSymbols = 0\n\tdetail = 0\n}\n")
cheats = os.path.join(folder, "cheats.txt")
open(cheats, "w").close()

env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy")
lines = []
game = None


def start():
    global game
    lines.clear()
    game = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, bufsize=1)
    threading.Thread(target=lambda g=game: [lines.append(l.rstrip("\n")) for l in g.stdout],
                     daemon=True).start()


def wait_for(text, count=1, timeout=120):
    end = time.time() + timeout
    while time.time() < end:
        if sum(text in line for line in lines) >= count:
            return True
        time.sleep(0.1)
    raise SystemExit("timed out waiting for %r; last lines:\n%s" % (text, "\n".join(lines[-20:])))


def window():
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--name", "^Orrendale"], capture_output=True, text=True)
        if out.stdout.split():
            return out.stdout.split()[0]
        time.sleep(0.2)
    raise SystemExit("no window")


def keys(*names, delay=12):
    subprocess.run(["xdotool", "key", "--delay", str(delay)] + list(names), check=True)


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(shots, name)], check=True)
    print("screenshot", name, flush=True)


def picture(stage, level):
    rows = []
    with open(os.path.join(levels, "stage-%d" % stage, "level-%d.txt" % level)) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or "=" in line:
                continue
            rows.append(line)
    return rows


def guarded(*action):
    # A tip fully shown takes the first key; these two take it, a moment apart,
    # so the action that follows reaches the grid.
    keys("z")
    time.sleep(0.2)
    keys("z")
    keys(*action)


def to_cell(r, c, height, width):
    # From the top-left corner every time; the way back there and the way on
    # go a moment apart, as presses of opposite arrows in one frame cancel.
    guarded(*(["Up"] * height + ["Left"] * width))
    time.sleep(0.15)
    keys(*(["Down"] * r + ["Right"] * c + ["space"]))


def reveal_all(rows, letters, passes=2):
    height, width = len(rows), len(rows[0])
    for _ in range(passes):
        for k, letter in enumerate(letters):
            guarded(str(k + 1), str(k + 1))
            for r in range(height):
                for c in range(width):
                    if rows[r][c] != letter:
                        continue
                    to_cell(r, c, height, width)


try:
    start()
    window()
    wait_for("where = 1")
    time.sleep(4)
    keys("Escape")  # quit? yes
    time.sleep(1.5)
    keys("Return")
    game.wait(30)
    profiles = os.path.join(home, "brackenmoor", "Orrendale", "Profiles")
    for root, _, files in os.walk(profiles):
        if "profile.dat" in files:
            path = os.path.join(root, "profile.dat")
            with open(path) as f:
                text = f.read()
            with open(path, "w") as f:
                f.write(text.replace("isTutorial = 1", "isTutorial = 0"))
            print("player past the tips:", path, flush=True)
    start()
    window()
    wait_for("where = 1")
    time.sleep(4)  # the buttons fly in
    shot("01-main-menu.png")
    keys("Return")  # Play: the start player's new game, the story
    start = time.time()
    while not any("Level play begins" in line for line in lines):
        if time.time() - start > 240:
            raise SystemExit("the first level never began:\n" + "\n".join(lines[-30:]))
        keys("Return")  # the talks' Continue, the stage screen's Continue
        time.sleep(1.5)
    time.sleep(1)
    rows = picture(0, 1)
    letters = sorted({ch for row in rows for ch in row if ch != "."})
    keys("z")
    time.sleep(0.5)
    keys("z")
    guarded("Right", "Right", "Down")
    time.sleep(0.3)
    shot("02-cursor.png")
    reveal_all(rows, letters)
    time.sleep(5)
    shot("03-won-summary.png")
    grids = sum("Level grid" in line for line in lines)
    keys("Return")  # Next
    wait_for("Level grid", grids + 1)
    # To the first three-colour level with the developer key N.
    target = 26  # from stage 0 level 2 to stage 1 level 7
    for k in range(target - 1):
        grids = sum("Level grid" in line for line in lines)
        time.sleep(1.5)
        keys("n")
        wait_for("Level grid", grids + 1, timeout=60)
    wait_for("colours 3", 1, timeout=10)
    time.sleep(3)
    for _ in range(6):
        keys("Return")  # the stage's opening talk, if any
        time.sleep(1)
    keys("Escape")  # the menu: the options panel
    time.sleep(2)
    keys("shift+Tab")  # the focus onto the last button: the language
    time.sleep(0.5)
    keys("Up")  # the colour symbols, the row above
    time.sleep(0.5)
    shot("04-options-focus.png")
    keys("Return")
    time.sleep(0.8)
    shot("05-options-symbols-on.png")
    for _ in range(6):  # up the rows to the sliders above them: the music slider
        keys("Up")
        time.sleep(0.3)
    for _ in range(3):
        keys("Right")
        time.sleep(0.3)
    shot("05b-options-music-slider.png")
    keys("Escape")
    time.sleep(2)
    rows = picture(1, 7)
    letters = []
    for row in rows:
        for ch in row:
            if ch != "." and ch not in letters:
                letters.append(ch)
    letters.sort()
    # A few cells of each colour.
    for k, letter in enumerate(letters):
        guarded(str(k + 1), str(k + 1))
        done = 0
        for r, row in enumerate(rows):
            for c, ch in enumerate(row):
                if ch == letter and done < 6:
                    to_cell(r, c, len(rows), len(row))
                    done += 1
    time.sleep(1.5)
    shot("06-symbols-three-colours.png")
finally:
    game.terminate()
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:
        game.kill()
    shutil.rmtree(home, ignore_errors=True)
    with open(os.path.join(shots, "output.txt"), "w") as f:
        f.write("\n".join(lines))
