#!/usr/bin/env python3
"""Full screen on displays of other shapes, checked in a real window.

Run each size under its own Xvfb, e.g.
    xvfb-run -a -s "-screen 0 1280x800x24" tests/realwindow/fullscreen_check.py build/game/orrendale /tmp/shots 1280 800

Starts the game the first time (no settings file) full screen at the display's size, waits
for the main menu, saves a screenshot, measures the black borders on each side, then moves
the mouse by xdotool to where the "Settings" button should be on screen (its place in the
layout through the letterbox's scale and offset) and clicks: the options panel must open
(a second screenshot). Prints the borders and where it clicked.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

program, shots, W, H = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
os.makedirs(shots, exist_ok=True)
home = tempfile.mkdtemp(prefix="orrendale-fs-")
env = dict(os.environ, XDG_DATA_HOME=home, SDL_AUDIODRIVER="dummy")
game = subprocess.Popen([program], cwd=os.path.dirname(program), env=env, stdout=subprocess.PIPE,
                        stderr=subprocess.STDOUT, text=True, bufsize=1)
lines = []
threading.Thread(target=lambda: [lines.append(l.rstrip()) for l in game.stdout], daemon=True).start()


def shot(name):
    path = os.path.join(shots, name)
    subprocess.run(["import", "-window", "root", path], check=True)
    return path


def mean(path, w, h, x, y):
    out = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-colorspace", "gray", "-format", "%[fx:mean*255]", "info:"],
                         capture_output=True, text=True, check=True)
    return float(out.stdout)


def border(path, side):
    # Rows (or columns) of pure black from that side inwards.
    n = 0
    limit = H // 2 if side in ("top", "bottom") else W // 2
    while n < limit:
        if side == "top":
            m = mean(path, W, 1, 0, n)
        elif side == "bottom":
            m = mean(path, W, 1, 0, H - 1 - n)
        elif side == "left":
            m = mean(path, 1, H, n, 0)
        else:
            m = mean(path, 1, H, W - 1 - n, 0)
        if m > 0.5:
            break
        n += 1
    return n


try:
    end = time.time() + 60
    while not any("where = 1" in l for l in lines) and time.time() < end:
        time.sleep(0.2)
    time.sleep(5)
    tag = "%dx%d" % (W, H)
    path = shot("fs-%s-menu.png" % tag)
    borders = {side: border(path, side) for side in ("top", "bottom", "left", "right")}
    print(tag, "borders", borders, flush=True)
    with open(os.path.join(home, "brackenmoor/Orrendale/Data/settings.txt")) as f:
        settings = f.read()
    wide = "ratio = 1" in settings
    vw, vh, shift = (1366, 768, 171) if wide else (1024, 768, 0)
    scale = min(W / vw, H / vh)
    ox, oy = (W - vw * scale) / 2, (H - vh * scale) / 2
    # The Settings button: 200 x 60 at (412, 440) of the 1024-wide design.
    x = ox + (412 + 100 + shift) * scale
    y = oy + (440 + 30) * scale
    print(tag, "layout", "wide" if wide else "4:3", "scale %.3f" % scale, "click at", round(x), round(y), flush=True)
    subprocess.run(["xdotool", "mousemove", str(round(x)), str(round(y))], check=True)
    time.sleep(0.8)
    shot("fs-%s-hover.png" % tag)
    subprocess.run(["xdotool", "click", "1"], check=True)
    time.sleep(2.5)
    shot("fs-%s-options.png" % tag)
finally:
    game.terminate()
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:
        game.kill()
    shutil.rmtree(home, ignore_errors=True)
