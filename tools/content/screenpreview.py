"""Whole play screens put together from the data folder, for judging the HUD and the stage
backgrounds in place.

Everything is placed with the numbers the game's code uses: the panel origin (830, 90) or
(950, 90) in the wide layout, the HUD pieces relative to it, the coin counter at (6, 714)
or (-160, 714), the "kingdom" button at (10, 10) or (-160, 10), the other widgets where
mainGame.gui puts them, and full-width backgrounds with the handle (171, 0). A 15 x 15
grid at 32-px cells with its clues stands in for a level, laid out the way the game
centres it. Tinted pictures are multiplied by their colour and glows are added with a
screen blend, which is close enough to the game's additive blending to judge them.

Used by artsheet.py: play-screen-4x3.png, play-screen-wide.png and play-screens.png (the
eight stage backgrounds behind the 4:3 screen, half size).
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import layouts  # noqa: E402

GAME_FONT = "Vollkorn"
PARCHMENT = (225, 218, 178)

BACKGROUNDS = [  # (scene, picture), in stage order: water, air, fire, earth
    ("water 1", "gfx/backgrounds/background-7/back.jpg"),
    ("water 2", "gfx/backgrounds/background-8/back.jpg"),
    ("air 1", "gfx/backgrounds/background-1/back.jpg"),
    ("air 2", "gfx/backgrounds/background-2/background.jpg"),
    ("fire 1", "gfx/backgrounds/background-5/back.jpg"),
    ("fire 2", "gfx/backgrounds/background-6/back.jpg"),
    ("earth 1", "gfx/backgrounds/background-3/back.jpg"),
    ("earth 2", "gfx/backgrounds/background-4/back.jpg"),
]

# The stand-in level: 15 x 15 at cell 32 (clue numbers of the 32-px set, 28.8 px apart).
ROWS = COLS = 15
CELL = 32
NUMBER_SET = 32
STEP = 0.9 * NUMBER_SET
CLUES_PER_LINE = 4
COLOURS = [(70, 128, 196), (236, 196, 84), (196, 72, 58)]
SLOTS = [(9, 435), (67, 421), (126, 435)]


def _text(x, y, text, size, rgb, anchor="start", shadow=None, baseline="top"):
    """Game text: (x, y) is the top-left of the text box (anchor "start") or its centre."""
    fill = "#%02x%02x%02x" % tuple(rgb)
    # The game places a text by the top of its box; SVG by the baseline.
    dy = 0.78 * size if baseline == "top" else 0.36 * size
    out = []
    if shadow:
        sx, sy, sa = shadow
        out.append(f'<text x="{x + sx:.1f}" y="{y + dy + sy:.1f}" font-family="{GAME_FONT}" font-weight="bold" '
                   f'font-size="{size}" fill="#000" opacity="{sa}" text-anchor="{anchor}">{text}</text>')
    out.append(f'<text x="{x:.1f}" y="{y + dy:.1f}" font-family="{GAME_FONT}" font-weight="bold" '
               f'font-size="{size}" fill="{fill}" text-anchor="{anchor}">{text}</text>')
    return "".join(out)


def _centred(pics, path, cx, cy, rotation=0.0, scale=(1.0, 1.0), tint=None, opacity=1.0, add=False):
    w, h = pics.size(path)
    inner = pics.use(path, -w / 2, -h / 2, tint=tint, opacity=opacity,
                     extra=' style="mix-blend-mode:screen"' if add else "")
    return (f'<g transform="translate({cx:.2f} {cy:.2f}) rotate({rotation:.2f}) '
            f'scale({scale[0]:.4f} {scale[1]:.4f})">{inner}</g>')


def _widgets(game):
    """Widget id -> (picture path under Game/, x, y, text) from the English mainGame.gui,
    positions relative to the panel origin as the layout gives them."""
    rel = "localized/en/gui/mainGame.gui"
    with open(os.path.join(game, rel), "rb") as f:
        widgets, _, _, _ = layouts.parse(f.read().decode("latin-1"))
    out = {}
    for name, _, contents in widgets:
        props = {e.name: e.value for e in contents if e.children is None}
        gfx = os.path.normpath(os.path.join("localized/en/gui", props.get("GFX", ""))).replace(os.sep, "/")
        x, y = (float(v) for v in props.get("POSITION", "0 0").split()[:2])
        out[name] = (gfx, x, y, props.get("TXT", ""))
    return out


def _grid(pics, wide, rng):
    """The stand-in level: tiles, clue backing, dividers, numbers, frame. Returns the SVG
    and the grid's top-left corner."""
    clue = int(STEP * (CLUES_PER_LINE - 1)) + 2 * CELL
    gx = (450 if wide else 410) - COLS * CELL / 2 + clue / 2
    gy = 360 - ROWS * CELL / 2 + clue / 2
    body = []
    w, h = COLS * CELL, ROWS * CELL
    for r in range(ROWS):
        for c in range(COLS):
            x, y = gx + c * CELL, gy + r * CELL
            body.append(pics.use("gfx/tiles/grid-64.png", x, y, CELL, CELL))
            roll = rng.random()
            if r < 7 and roll < 0.45:
                k = rng.randrange(3)
                body.append(pics.use("gfx/tiles/graphical/color-1.png", x, y, CELL, CELL, tint=COLOURS[k]))
                body.append(pics.use("gfx/tiles/cover-3-64.png", x, y, CELL, CELL))
            elif roll < 0.2:
                body.append(pics.use("gfx/tiles/x-64.png", x, y, CELL, CELL))
    for k in range(0, COLS, 5):
        body.append(f'<rect x="{gx + k * CELL}" y="{gy}" width="2" height="{h}" fill="#000" opacity="0.75"/>')
    for k in range(0, ROWS, 5):
        body.append(f'<rect x="{gx}" y="{gy + k * CELL}" width="{w}" height="2" fill="#000" opacity="0.75"/>')
    back = clue - CELL / 2
    body.append(pics.use("gfx/gui/mainGame/number-back.png", gx, gy - back, w, back))
    body.append(f'<g transform="translate({gx} {gy + h}) rotate(-90)">'
                + pics.use("gfx/gui/mainGame/number-back.png", 0, -back, h, back) + "</g>")
    for c in range(1, COLS + 1):
        body.append(pics.use("gfx/gui/mainGame/number-div.png", gx + c * CELL - 3, gy - back, 7, back))
    for r in range(1, ROWS + 1):
        body.append(f'<g transform="translate({gx} {gy + r * CELL}) rotate(-90)">'
                    + pics.use("gfx/gui/mainGame/number-div.png", -3, -back, 7, back) + "</g>")
    tint = tuple(min(255, v + 100) for v in COLOURS[0])
    for line in range(COLS + ROWS):
        values = [rng.randint(1, 9) for _ in range(rng.randint(1, CLUES_PER_LINE))]
        for k, v in enumerate(reversed(values)):
            path = f"gfx/numbers/{NUMBER_SET}-{v}.png"
            nw, nh = pics.size(path)
            if line < COLS:
                nx, ny = gx + line * CELL + CELL / 2, gy - 0.75 * CELL - k * STEP
            else:
                nx, ny = gx - 0.75 * CELL - k * STEP, gy + (line - COLS) * CELL + CELL / 2
            body.append(pics.use(path, int(nx) - nw // 2, int(ny) - nh // 2, tint=tint))
    handles = [(7, 7), (0, 7), (0, 7), (0, 0), (0, 0), (0, 0), (7, 0), (8, 0)]
    spots = [(gx, gy, 1, 1), (gx, gy, w, 1), (gx + w, gy, 1, 1), (gx + w, gy, 1, h),
             (gx + w, gy + h, 1, 1), (gx, gy + h, w, 1), (gx, gy + h, 1, 1), (gx, gy, 1, h)]
    for k, (x, y, sx, sy) in enumerate(spots):
        path = f"gfx/gui/mainGame/frame-{k}.png"
        pw, ph = pics.size(path)
        hx, hy = handles[k]
        body.append(pics.use(path, x - hx * sx, y - hy * sy, pw * sx, ph * sy))
    return "".join(body), gx, gy


def _hud(pics, game, wide, state):
    """The HUD as the game draws it, in its drawing order. state: dict with mistakes,
    colours (count), selected, finished (set), fill (0..1), active (amulet flash on), hints,
    coins, time."""
    ox, oy = (950, 90) if wide else (830, 90)
    widgets = _widgets(game)
    out = []
    # 1. panel, 2. time
    out.append(pics.use("gfx/gui/mainGame/panel.png", ox, oy))
    tw, _ = pics.size("gfx/gui/mainGame/time_Panel.png")
    out.append(pics.use("gfx/gui/mainGame/time_Panel.png", ox + 21, oy + 280))
    t = state["time"]
    x0 = int(ox + 32 + tw * 0.5 - 16 * len(t) / 2)
    for k, ch in enumerate(t):
        x = x0 + 16 * k - 8 + (4 if ch == ":" else 0)
        y = oy + (284 if ch == ":" else 286)
        out.append(_text(x, y, ch, 28, PARCHMENT))
    # 3. widgets (the code moves them by the origin; "kingdom" goes to its own corner)
    for wid, (gfx, x, y, txt) in widgets.items():
        if wid == "KINGDOM":
            x, y = (-160, 10) if wide else (10, 10)
        else:
            x, y = x + ox, y + oy
        if wid == "HINT" and state["hints"] == 0:
            gfx = gfx.replace("hint.png", "hint-off.png")
        out.append(pics.use(gfx, x, y))
        if txt:
            w, h = pics.size(gfx)
            out.append(_text(x + w / 2, y + h / 2, txt, 26, (247, 239, 217), anchor="middle",
                             shadow=(0, 2, 0.6), baseline="middle"))
    # 4. mistakes
    for k in range(state["mistakes"]):
        out.append(_centred(pics, "gfx/gui/mainGame/mistake.png", ox + 68 + 50 * (k % 2), oy + 184 + 40 * (k // 2)))
    # 5. colours: the big orb, then the slots
    sel = COLOURS[state["selected"]]
    out.append(pics.use("gfx/gui/mainGame/color_orb.png", ox + 45, oy + 490, tint=sel))
    out.append(pics.use("gfx/gui/mainGame/color_orb_glass.png", ox + 45, oy + 490))
    out.append(pics.use("gfx/gui/mainGame/color_orb_frame.png", ox + 31, oy + 476))
    for i in range(state["colours"]):
        px, py = ox + SLOTS[i][0], oy + SLOTS[i][1]
        out.append(pics.use("gfx/gui/mainGame/color_end.png", px, py))
        out.append(pics.use("gfx/gui/mainGame/color_c.png", px + 6, py + 5, tint=COLOURS[i]))
        if i in state["finished"]:
            out.append(pics.use("gfx/gui/mainGame/tick.png", px + 12, py + 8))
        if i == state["selected"]:
            out.append(pics.use("gfx/gui/mainGame/selection.png", px + 4, py + 4))
    # 6. amulet
    ow, oh = pics.size("gfx/gui/mainGame/purple_orb.png")
    fill = state["fill"]
    top = oh - oh * fill
    pid = pics.ref("gfx/gui/mainGame/purple_orb.png")
    out.append(f'<svg x="{ox + 51}" y="{oy + 327 + top:.2f}" width="{ow}" height="{oh * fill:.2f}" '
               f'viewBox="0 {top:.2f} {ow} {oh * fill:.2f}" overflow="hidden"><use href="#{pid}"/></svg>')
    out.append(pics.use("gfx/gui/mainGame/Cover.png", ox + 31, oy + 319))
    out.append(pics.use("gfx/gui/mainGame/purple_orb_frame.png", ox + 43, oy + 318))
    ax, ay = ox + 51 + ow * 0.5, oy + 324 + oh * 0.5
    angle = 40.0
    if state["active"]:
        for path, rot in (("poswiata-1", angle), ("poswiata-2", -angle), ("poswiata-1", 2 * angle),
                          ("poswiata-2", -2 * angle)):
            out.append(_centred(pics, f"gfx/effects/{path}.png", ax, ay, rot, opacity=0.5, add=True))
    out.append(_centred(pics, "gfx/gui/mainGame/amulet.png", ax, ay))
    if state["active"]:
        out.append(_centred(pics, "gfx/gui/mainGame/amulet.png", ax, ay, opacity=0.5, add=True))
    # 7. coin counter
    cx, cy = (-160, 714) if wide else (6, 714)
    out.append(pics.use("gfx/gui/mainGame/coin-panel.png", cx, cy))
    out.append(_text(cx + 68, cy + 10, str(state["coins"]), 32, PARCHMENT))
    # 8. bird, then the number of hints
    bx, by = ox + 120, oy
    out.append(_centred(pics, "gfx/gui/mainGame/bird.png", bx, by))
    a = math.radians(-31 - 90)
    out.append(_centred(pics, "gfx/gui/mainGame/bird-head.png", bx + 76 * math.cos(a), by + 76 * math.sin(a),
                        rotation=-31 + 20))
    out.append(_text(ox + 32, oy + 28, str(state["hints"]), 32, PARCHMENT, anchor="middle", baseline="middle"))
    return "".join(out), (cx + 26, cy + 24), (ax, ay)


def _effects(pics, gx, gy, coin_target, amulet):
    """A hint showing with its ring of stars, a lightning glow on a cell, a coin in flight."""
    out = []
    cx, cy = gx + 9 * CELL + CELL / 2, gy + 10 * CELL + CELL / 2
    rng = random.Random(5)
    for _ in range(32):
        ang = math.radians(rng.randrange(360))
        d = rng.randint(CELL // 2 - 4, CELL // 2 + 4)
        out.append(_centred(pics, "gfx/effects/star.png", cx + math.cos(ang) * d, cy + math.sin(ang) * d,
                            rotation=rng.uniform(0, 90), tint=(0, 255, 255), add=True))
    px, py = gx + 3 * CELL + CELL / 2, gy + 12 * CELL + CELL / 2
    scale = CELL / 64
    out.append(_centred(pics, "gfx/effects/lightning/point.png", px, py, scale=(scale * 1.5, scale * 1.5), add=True))
    out.append(_centred(pics, "gfx/effects/lightning/point.png", px, py, scale=(scale, scale), add=True))
    fx = gx + 12 * CELL + (coin_target[0] - gx - 12 * CELL) * 0.5
    fy = gy + 4 * CELL + (coin_target[1] - gy - 4 * CELL) * 0.5
    out.append(_centred(pics, "gfx/gui/mainGame/coin.png", fx, fy, rotation=120))
    return "".join(out)


def screen(pics, game, background, wide, state, seed=1):
    """One play screen as an SVG group in design coordinates; the caller translates it so
    that the screen's left edge (0 or -171) is at its own left."""
    body = []
    if background and os.path.isfile(os.path.join(game, background)):
        body.append(pics.use(background, -171, 0))
    else:
        body.append('<rect x="-171" y="0" width="1366" height="768" fill="#1d2752"/>')
    grid, gx, gy = _grid(pics, wide, random.Random(seed))
    hud, coin_target, amulet = _hud(pics, game, wide, state)
    body += [grid, hud, _effects(pics, gx, gy, coin_target, amulet)]
    return "".join(body)


STATE_4X3 = dict(mistakes=2, colours=3, selected=1, finished={0}, fill=0.6, active=False, hints=3,
                 coins=128, time="07:05")
STATE_WIDE = dict(mistakes=3, colours=2, selected=0, finished=set(), fill=1.0, active=True, hints=0,
                  coins=2041, time="12:48")


def documents(game, pictures_class, document):
    """(file name, SVG text) for each preview."""
    docs = []
    pics = pictures_class(game)
    body = screen(pics, game, BACKGROUNDS[0][1], False, STATE_4X3)
    docs.append(("play-screen-4x3.png", document(1024, 768, pics, [body], "#000")))
    pics = pictures_class(game)
    body = f'<g transform="translate(171 0)">{screen(pics, game, BACKGROUNDS[4][1], True, STATE_WIDE)}</g>'
    docs.append(("play-screen-wide.png", document(1366, 768, pics, [body], "#000")))
    pics = pictures_class(game)
    parts = []
    for i, (name, path) in enumerate(BACKGROUNDS):
        x, y = (i % 2) * 522, (i // 2) * 404
        state = dict(STATE_4X3, colours=1 + i % 3, selected=0)
        parts.append(f'<g transform="translate({x} {y + 20}) scale(0.5)"><svg x="0" y="0" width="1024" '
                     f'height="768" viewBox="0 0 1024 768" overflow="hidden">'
                     f'{screen(pics, game, path, False, state, seed=i)}</svg></g>')
        parts.append(f'<text x="{x + 4}" y="{y + 15}" font-family="DejaVu Sans" font-size="13" '
                     f'fill="#e8e4d8">{name}: {path}</text>')
    docs.append(("play-screens.png", document(1034, 4 * 404 + 10, pics, parts, "#2b2a33")))
    return docs
