"""Procedural pictures: pixel-exact frame pieces, gradients, glows.

Each generator takes the picture size and the key=value arguments of its manifest rule and
returns a pngio.Image. Colours follow assets/ART.md.
"""

import math

import pngio

# Gold moulding of the play grid's frame, outermost pixel first. The last entry is the one
# pixel row that touches the grid (it lies on the grid's first row/column on the top and
# left sides, just outside it on the bottom and right sides).
FRAME_PROFILE = (
    (24, 16, 10, 120),
    (88, 58, 24, 255),
    (184, 140, 62, 255),
    (244, 216, 146, 255),
    (222, 180, 96, 255),
    (156, 112, 46, 255),
    (62, 40, 18, 255),
    (18, 12, 8, 140),
)
T = len(FRAME_PROFILE)


def _frame(w, h, p):
    piece = int(p["piece"])
    img = pngio.Image(w, h)
    last = T - 1
    for y in range(h):
        for x in range(w):
            if piece == 0:      # top-left corner, handle (7, 7)
                k = min(x, y)
            elif piece == 1:    # top edge, 1 px wide, handle (0, 7)
                k = y
            elif piece == 2:    # top-right corner, handle (0, 7)
                k = min(y, last - x)
            elif piece == 3:    # right edge, 1 px tall, handle (0, 0)
                k = last - x
            elif piece == 4:    # bottom-right corner, handle (0, 0)
                k = min(last - x, last - y)
            elif piece == 5:    # bottom edge, handle (0, 0)
                k = last - y
            elif piece == 6:    # bottom-left corner, handle (7, 0)
                k = min(x, last - y)
            elif piece == 7:    # left edge, 9 px wide, handle (8, 0): column 0 stays empty
                k = x - 1
            else:
                raise ValueError(f"frame piece {piece} does not exist")
            if 0 <= k < T:
                img.set(x, y, FRAME_PROFILE[k])
    return img


def _lerp(a, b, t):
    return a + (b - a) * t


def _smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def _number_back(w, h, p):
    """Backing of the clue area: the bottom row meets the grid, the top row is the far end.
    Deep ink blue, most opaque at the grid, softly fading out at the far end."""
    img = pngio.Image(w, h)
    near, far = (22, 28, 52), (30, 34, 64)
    for y in range(h):
        t = y / (h - 1)                      # 0 far end .. 1 at the grid
        a = _lerp(0.62, 0.84, t) * _smooth(t / 0.12)
        c = [_lerp(far[i], near[i], t) for i in range(3)]
        for x in range(w):
            img.set(x, y, (*c, a * 255))
    return img


def _number_div(w, h, p):
    """Divider between clue rows/columns: a thin gold line (centre column) with a faint glow,
    bright at the grid and fading toward the far end."""
    img = pngio.Image(w, h)
    cx = w // 2
    gold = (236, 206, 132)
    for y in range(h):
        t = y / (h - 1)
        fade = _smooth(t / 0.55) * _lerp(0.55, 1.0, t)
        for x in range(w):
            d = abs(x - cx)
            a = (0.60, 0.16, 0.05, 0.0)[min(d, 3)] * fade
            img.set(x, y, (*gold, a * 255))
    return img


def _glow(w, h, p):
    """Soft round glow, white on transparent (tinted and added by the game)."""
    img = pngio.Image(w, h)
    power = float(p.get("power", "2"))
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - cx) / (w / 2), (y - cy) / (h / 2))
            a = max(0.0, 1 - d) ** power
            img.set(x, y, (255, 255, 255, a * 255))
    return img


def _streak(w, h, p):
    """A soft spindle along the picture's height, white on transparent: the game stretches
    it further along its flight (the picture's vertical axis)."""
    img = pngio.Image(w, h)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - cx) / (w / 2), (y - cy) / (h / 2))
            body = max(0.0, 1 - d) ** 1.6
            core = math.exp(-((x - cx) / (w * 0.12)) ** 2) * max(0.0, 1 - abs(y - cy) / (h / 2)) ** 2
            img.set(x, y, (255, 255, 255, min(1.0, body + 0.5 * core) * 255))
    return img


def _puff(w, h, p):
    """A lumpy, low-contrast puff of smoke: a few soft blobs around the centre, placed
    by a fixed seed so each variant keeps its shape from build to build."""
    import random
    rnd = random.Random(int(p.get("seed", "1")))
    blobs = [(0.5, 0.5, 0.34, 0.55)]
    for _ in range(6):
        ang = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(0.08, 0.2)
        blobs.append((0.5 + math.cos(ang) * dist, 0.5 + math.sin(ang) * dist,
                      rnd.uniform(0.14, 0.24), rnd.uniform(0.3, 0.5)))
    img = pngio.Image(w, h)
    for y in range(h):
        for x in range(w):
            u, v = (x + 0.5) / w, (y + 0.5) / h
            a = 0.0
            for bx, by, r, strength in blobs:
                d = math.hypot(u - bx, v - by) / r
                if d < 1:
                    a += strength * (1 - d) ** 2
            # Soft edge: nothing reaches the border of the picture.
            edge = max(0.0, 1 - math.hypot(u - 0.5, v - 0.5) / 0.5)
            a = min(1.0, a) * min(1.0, edge * 2.5)
            grey = 235 + 20 * min(1.0, a)
            img.set(x, y, (grey, grey, grey, a * 255))
    return img


def _dot(w, h, p):
    """A small bright dot: a hot core in a soft halo."""
    img = pngio.Image(w, h)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - cx) / (w / 2), (y - cy) / (h / 2))
            halo = max(0.0, 1 - d) ** 2.2
            core = max(0.0, 1 - d / 0.35) ** 1.2
            img.set(x, y, (255, 255, 255, min(1.0, 0.7 * halo + core) * 255))
    return img


def _drop(w, h, p):
    """A water droplet, round below and drawn to a point above, lit along its left edge."""
    img = pngio.Image(w, h)
    cx = (w - 1) / 2
    r = w / 2 - 1
    cy = h - 1 - r
    for y in range(h):
        for x in range(w):
            if y >= cy:
                d = math.hypot(x - cx, y - cy) / r
            else:
                # The upper part narrows linearly to the tip at the top row.
                half = r * (y / cy) if cy > 0 else r
                d = max(abs(x - cx) / max(half, 0.5), 0.0)
            if d >= 1:
                continue
            a = (1 - d) ** 0.6 * 0.85
            light = 255 if x < cx else 225
            img.set(x, y, (light, light, light, a * 255))
    return img


def _bolt_profile(v):
    """Across a bolt: a thin white-hot core in a soft glow (v = 0 centre .. 1 edge)."""
    core = math.exp(-(v / 0.1) ** 2)
    glow = 0.55 * max(0.0, 1 - v) ** 2
    return min(1.0, core + glow)


def _bolt(w, h, p):
    """Bolt pieces, white on transparent, tinted by the game. piece=body: a column with the
    profile across the bolt, stretched along the segment; piece=cap: the round start that
    ends at the right edge, where the body begins."""
    img = pngio.Image(w, h)
    cy = (h - 1) / 2
    cap = p.get("piece", "body") == "cap"
    for y in range(h):
        for x in range(w):
            if cap:
                d = math.hypot((w - 1 - x) / (h / 2), (y - cy) / (h / 2))
            else:
                d = abs(y - cy) / (h / 2)
            img.set(x, y, (255, 255, 255, _bolt_profile(min(1.0, d)) * 255))
    return img


def _solid(w, h, p):
    r, g, b, a = (int(v) for v in p.get("rgba", "255,255,255,255").split(","))
    img = pngio.Image(w, h)
    for y in range(h):
        for x in range(w):
            img.set(x, y, (r, g, b, a))
    return img


GENERATORS = {
    "frame": _frame,
    "numberback": _number_back,
    "numberdiv": _number_div,
    "glow": _glow,
    "streak": _streak,
    "puff": _puff,
    "dot": _dot,
    "drop": _drop,
    "bolt": _bolt,
    "solid": _solid,
}


def generate(name, w, h, params):
    if name not in GENERATORS:
        raise ValueError(f"unknown generator {name!r}")
    return GENERATORS[name](w, h, params)
