#!/usr/bin/env python3
"""Art sheets for looking at the rendered content.

art-sheet.png: every picture of the manifest on a checkerboard with its name and size
(small pictures enlarged, large ones shrunk; the clue numbers as one strip per set).
play-preview.png: a piece of the play screen at each of the 12 cell sizes, put together
the way the game draws it: parchment cells, tinted tile bodies with the element covers,
crosses, mistakes, a drag, the clue backing with dividers and tinted numbers, and the
gilt frame.
play-screen-4x3.png, play-screen-wide.png, play-screens.png: whole play screens with the
HUD and the stage backgrounds (screenpreview.py).

All are SVG documents with the pictures embedded, rendered by rsvg-convert.
"""

import argparse
import base64
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)

import manifest  # noqa: E402
import pngio  # noqa: E402
import screenpreview  # noqa: E402

TILE_SIZES = [64 - 4 * i for i in range(12)]
NUMBER_SET = [64, 64, 56, 56, 48, 48, 40, 40, 32, 24, 20, 20]
FONT = "DejaVu Sans"


class Pictures:
    """Embeds pictures of the data folder once and remembers their sizes."""

    def __init__(self, game):
        self.game = game
        self.defs = []
        self.ids = {}
        self.sizes = {}

    def ref(self, path):
        if path not in self.ids:
            full = os.path.join(self.game, path)
            with open(full, "rb") as f:
                data = f.read()
            mime = "image/jpeg" if path.lower().endswith(".jpg") else "image/png"
            if mime == "image/png":
                w, h = pngio.read_header(full)[:2]
            else:
                w, h = _jpeg_size(data)
            pid = f"p{len(self.ids)}"
            self.ids[path] = pid
            self.sizes[path] = (w, h)
            self.defs.append(f'<image id="{pid}" width="{w}" height="{h}" preserveAspectRatio="none" '
                             f'href="data:{mime};base64,{base64.b64encode(data).decode()}"/>')
        return self.ids[path]

    def size(self, path):
        self.ref(path)
        return self.sizes[path]

    def use(self, path, x, y, w=None, h=None, tint=None, opacity=1.0, extra=""):
        """The picture with its top-left corner at (x, y), stretched to w x h."""
        pid = self.ref(path)
        pw, ph = self.sizes[path]
        w = pw if w is None else w
        h = ph if h is None else h
        filt = f' filter="url(#{_tint_id(tint)})"' if tint else ""
        return (f'<g transform="translate({x:.2f} {y:.2f}) scale({w / pw:.5f} {h / ph:.5f})"{filt} '
                f'opacity="{opacity}"{extra}><use href="#{pid}"/></g>')


_TINTS = {}


def _tint_id(rgb):
    key = tuple(min(255, max(0, int(c))) for c in rgb)
    if key not in _TINTS:
        _TINTS[key] = f"t{len(_TINTS)}"
    return _TINTS[key]


def _tint_defs():
    out = []
    for (r, g, b), tid in _TINTS.items():
        out.append(f'<filter id="{tid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                   f'values="{r / 255:.4f} 0 0 0 0 0 {g / 255:.4f} 0 0 0 0 0 {b / 255:.4f} 0 0 0 0 0 1 0"/></filter>')
    return out


def _jpeg_size(data):
    i = 2
    while i < len(data):
        if data[i] != 0xFF:
            i += 1
            continue
        marker = data[i + 1]
        length = int.from_bytes(data[i + 2:i + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            h = int.from_bytes(data[i + 5:i + 7], "big")
            w = int.from_bytes(data[i + 7:i + 9], "big")
            return w, h
        i += 2 + length
    raise ValueError("no JPEG frame header")


def _document(width, height, pics, body, background):
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
        "<defs>",
        '<pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#8c8c96"/><rect width="8" height="8" fill="#6e6e78"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#6e6e78"/></pattern>',
        *_tint_defs(), *pics.defs, "</defs>",
        f'<rect width="100%" height="100%" fill="{background}"/>',
        *body, "</svg>"])


def _label(x, y, text, size=12, fill="#e8e4d8", anchor="start", weight="normal"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" fill="{fill}" '
            f'font-weight="{weight}" text-anchor="{anchor}">{escape(text)}</text>')


def catalog(game, rules):
    pics = Pictures(game)
    body = []
    cell_w, cell_h, box_w, box_h = 200, 170, 184, 128
    cols = 7
    files = []  # (path shown, label, copies)
    digit_folders = []
    seen_lines = {}
    for r in rules:
        if r.kind == "digits":
            digit_folders.append(r.outputs[0].path.rsplit("/", 1)[0])
            continue
        path = r.outputs[0].path
        if not path.lower().endswith((".png", ".jpg")):
            continue
        if r.expansion is not None and r.line_no in seen_lines:
            seen_lines[r.line_no][2] += 1
            continue
        entry = [path, path, 1]
        seen_lines[r.line_no] = entry
        files.append(entry)
    y = 40
    body.append(_label(20, 28, "Orrendale art sheet: every rendered picture (zoom factor in brackets)", 18,
                       weight="bold"))
    for i, (path, name, copies) in enumerate(files):
        cx, cy = 20 + (i % cols) * cell_w, y + (i // cols) * cell_h
        w, h = pics.size(path)
        zoom = min(box_w / w, box_h / h)
        if zoom >= 1:
            zoom = max(1, min(4, int(zoom)))
        dw, dh = w * zoom, h * zoom
        # One-pixel strips (stretched by the game) are shown widened so they can be seen.
        if w == 1:
            dw = 24
        if h == 1:
            dh = 24
        body.append(f'<rect x="{cx}" y="{cy}" width="{box_w}" height="{box_h}" fill="url(#checker)"/>')
        body.append(pics.use(path, cx + (box_w - dw) / 2, cy + (box_h - dh) / 2, dw, dh,
                             extra=' style="image-rendering:pixelated"' if zoom > 1 else ""))
        name = name[4:] if name.startswith("gfx/") else name
        body.append(_label(cx, cy + box_h + 14, name, 11))
        zoom_text = f"  (x{zoom:g})" if zoom != 1 else ""
        if zoom < 1:
            zoom_text = f"  (x{zoom:.2f})"
        copies_text = f", {copies} copies" if copies > 1 else ""
        body.append(_label(cx, cy + box_h + 28, f"{w} x {h}{zoom_text}{copies_text}", 11, fill="#b8b2a0"))
    y += ((len(files) + cols - 1) // cols) * cell_h + 20
    for folder in digit_folders:
        body.append(_label(20, y, f"Clue numbers: {folder}/SZ-0..30.png (white, x1)", 16, weight="bold"))
        y += 12
        for sz in manifest.DIGIT_SETS:
            x = 70
            strip_h = sz + 8
            body.append(f'<rect x="20" y="{y}" width="{cols * cell_w - 20}" height="{strip_h}" fill="url(#checker)"/>')
            body.append(_label(24, y + strip_h / 2 + 5, str(sz), 14, fill="#ffffff", weight="bold"))
            for v in manifest.DIGIT_VALUES:
                path = f"{folder}/{sz}-{v}.png"
                w, h = pics.size(path)
                if x + int(sz * 0.9) > cols * cell_w:
                    x = 70
                    y += strip_h + 2
                    body.append(f'<rect x="20" y="{y}" width="{cols * cell_w - 20}" height="{strip_h}" '
                                'fill="url(#checker)"/>')
                body.append(pics.use(path, x, y + (strip_h - h) / 2))
                x += int(sz * 0.9) + 4
            y += strip_h + 6
        y += 10
    y = _font_specimens(rules, game, body, y + 10, cols * cell_w)
    return _document(20 + cols * cell_w, y + 10, pics, body, "#2b2a33")


SPECIMEN = "Orrendale: Paused - click to continue. Welcome, PLAYER! 07:05 0123456789 ÀÉÎÕÜßç"


def _font_specimens(rules, game, body, y, width):
    """Each shipped font at a few of the sizes the game asks for (rendered through fontconfig,
    which knows the same Debian fonts by family name)."""
    for r in rules:
        if r.kind != "font":
            continue
        path = os.path.join(game, r.outputs[0].path)
        family = subprocess.run(["fc-query", "-f", "%{family[0]}|%{style[0]}\n", path],
                                capture_output=True, text=True).stdout.splitlines()[0]
        fam, style = family.split("|")
        weight = "bold" if "Bold" in style else "normal"
        body.append(_label(20, y + 16, f"{r.outputs[0].path}: {fam} {style}", 16, weight="bold"))
        y += 24
        for size in (72, 36, 24, 18) if "font1" in r.outputs[0].path else (60, 32, 22, 16):
            body.append(f'<rect x="20" y="{y}" width="{width - 20}" height="{size * 1.35:.0f}" fill="#1a2344"/>')
            body.append(f'<text x="28" y="{y + size * 1.02:.0f}" font-family="{escape(fam)}" font-weight="{weight}" '
                        f'font-size="{size}" fill="#f7efd9">{escape(SPECIMEN)}</text>')
            y += size * 1.35 + 4
        y += 10
    return y


# A small board of 8 x 5 cells: H hidden, X crossed, E mistake on a cross, a digit colour index
# (revealed), B colour 0 with a mistake mark.
BOARD = ["00HX1HHX",
         "011XHE2H",
         "H222XH33",
         "XHB001HX",
         "33HXH22H"]
COLOURS = [(70, 128, 196), (236, 196, 84), (196, 72, 58), (96, 164, 84)]
ELEMENTS = ["air", "earth", "fire", "water"]  # cover index 0..3


def preview(game):
    pics = Pictures(game)
    body = [_label(20, 30, "Play-screen preview at the 12 cell sizes (cover cycles air, earth, fire, water)",
                   18, weight="bold")]
    rows, cols = len(BOARD), len(BOARD[0])
    x0, y0 = 20, 50
    widest = max((2 * 0.9 * NUMBER_SET[i] + 1.5 * c) + cols * c + 40 for i, c in enumerate(TILE_SIZES[:6]))
    col_x = [x0, int(x0 + widest + 20)]
    col_y = [y0, y0]
    night = ('<linearGradient id="night" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#24305e"/>'
             '<stop offset="1" stop-color="#0f1a33"/></linearGradient>')
    for size_index, cell in enumerate(TILE_SIZES):
        side = 0 if size_index < 6 else 1
        sz = NUMBER_SET[size_index]
        step = 0.9 * sz
        cover = size_index % 4
        sel = size_index % 4
        clue_rows = 3
        back_h = (clue_rows - 1) * step + 1.5 * cell
        grid_w, grid_h = cols * cell, rows * cell
        panel_w = back_h + grid_w + 40
        panel_h = back_h + grid_h + 50
        px, py = col_x[side], col_y[side]
        body.append(f'<rect x="{px}" y="{py}" width="{panel_w:.0f}" height="{panel_h}" rx="8" fill="url(#night)"/>')
        body.append(_label(px + 10, py + 18, f"cell {cell} px (numbers {sz}), {ELEMENTS[cover]}", 13))
        gx, gy = px + 20 + back_h, py + 28 + back_h
        # tiles
        for r in range(rows):
            for c in range(cols):
                ch = BOARD[r][c]
                tx, ty = gx + c * cell, gy + r * cell
                body.append(pics.use("gfx/tiles/grid-64.png", tx, ty, cell, cell))
                if ch.isdigit() or ch == "B":
                    k = 0 if ch == "B" else int(ch)
                    body.append(pics.use("gfx/tiles/graphical/color-1.png", tx, ty, cell, cell, tint=COLOURS[k]))
                    body.append(pics.use(f"gfx/tiles/cover-{cover}-64.png", tx, ty, cell, cell))
                if ch in "XE":
                    body.append(pics.use("gfx/tiles/x-64.png", tx, ty, cell, cell))
                if ch in "EB":
                    body.append(pics.use("gfx/tiles/error-64.png", tx, ty, cell, cell))
        # hover cross-hair on row 2 / column 5, step lines every 5 cells
        body.append(f'<rect x="{gx}" y="{gy + 2 * cell}" width="{grid_w}" height="{cell}" fill="#fff" opacity="0.15"/>')
        body.append(f'<rect x="{gx + 5 * cell}" y="{gy}" width="{cell}" height="{grid_h}" fill="#fff" opacity="0.15"/>')
        for k in range(0, cols, 5):
            body.append(f'<rect x="{gx + k * cell}" y="{gy}" width="2" height="{grid_h}" fill="#000" opacity="0.75"/>')
        for k in range(0, rows, 5):
            body.append(f'<rect x="{gx}" y="{gy + k * cell}" width="{grid_w}" height="2" fill="#000" opacity="0.75"/>')
        # a drag of three cells along row 4, revealing (green)
        for n in range(1, 4):
            tx, ty = gx + (3 + n) * cell, gy + 4 * cell
            body.append(pics.use("gfx/gui/mainGame/hold-64.png", tx, ty, cell, cell))
            path = f"gfx/numbers/{sz}-{n}.png"
            w, h = pics.size(path)
            body.append(pics.use(path, tx + cell / 2 - w // 2, ty + cell / 2 - h // 2, tint=(0, 255, 0)))
        # clue backing and dividers
        body.append(pics.use("gfx/gui/mainGame/number-back.png", gx, gy - back_h, grid_w, back_h))
        body.append(f'<g transform="translate({gx} {gy + grid_h}) rotate(-90)">'
                    + pics.use("gfx/gui/mainGame/number-back.png", 0, -back_h, grid_h, back_h) + "</g>")
        for c in range(1, cols + 1):
            body.append(pics.use("gfx/gui/mainGame/number-div.png", gx + c * cell - 3, gy - back_h, 7, back_h))
        for r in range(1, rows + 1):
            body.append(f'<g transform="translate({gx} {gy + r * cell}) rotate(-90)">'
                        + pics.use("gfx/gui/mainGame/number-div.png", -3, -back_h, 7, back_h) + "</g>")
        tint = tuple(min(255, v + 100) for v in COLOURS[sel])
        samples = [[1], [30, 2], [12, 1, 7], [0], [25, 3], [4, 4], [18], [2, 28, 9]]
        for c in range(cols):
            for k, v in enumerate(samples[c][:clue_rows]):
                path = f"gfx/numbers/{sz}-{v}.png"
                w, h = pics.size(path)
                nx = gx + c * cell + cell / 2
                ny = gy - 0.75 * cell - k * step
                crossed = (c == 3) or (c == 1 and k == 0)
                body.append(pics.use(path, int(nx) - w // 2, int(ny) - h // 2, tint=tint,
                                     opacity=0.5 if crossed else 1.0))
                if crossed:
                    body.append(_strike(pics, int(nx) - w // 2, int(ny) - h // 2, w, h))
        for r in range(rows):
            for k, v in enumerate(samples[(r + 3) % cols][:clue_rows]):
                path = f"gfx/numbers/{sz}-{v}.png"
                w, h = pics.size(path)
                nx = gx - cell - k * step + cell / 4
                ny = gy + r * cell + cell // 2
                body.append(pics.use(path, int(nx) - w // 2, int(ny) - h // 2, tint=tint))
        body.append(_frame(pics, gx, gy, grid_w, grid_h))
        col_y[side] += panel_h + 12
    width = col_x[1] + widest + 20
    return _document(width, max(col_y) + 10, pics, [night] + body, "#1a1a22")


def _strike(pics, x, y, w, h):
    import math
    lw, lh = pics.size("gfx/numbers/line.png")
    angle = math.degrees(math.atan2(h, w))
    scale = math.hypot(w, h) / math.hypot(lw, lh)
    return (f'<g transform="translate({x} {y}) rotate({angle:.2f}) scale({scale:.4f}) translate(-3 -5)">'
            + pics.use("gfx/numbers/line.png", 0, 0, tint=(255, 0, 0)) + "</g>")


FRAME_HANDLES = [(7, 7), (0, 7), (0, 7), (0, 0), (0, 0), (0, 0), (7, 0), (8, 0)]


def _frame(pics, gx, gy, w, h):
    out = []
    spots = [(gx, gy, 1, 1), (gx, gy, w, 1), (gx + w, gy, 1, 1), (gx + w, gy, 1, h),
             (gx + w, gy + h, 1, 1), (gx, gy + h, w, 1), (gx, gy + h, 1, 1), (gx, gy, 1, h)]
    for k, (x, y, sx, sy) in enumerate(spots):
        path = f"gfx/gui/mainGame/frame-{k}.png"
        pw, ph = pics.size(path)
        hx, hy = FRAME_HANDLES[k]
        out.append(pics.use(path, x - hx * sx, y - hy * sy, pw * sx, ph * sy))
    return "".join(out)


def render(svg_text, out):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        svg = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", out, svg], check=True)
    finally:
        os.unlink(svg)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--source", required=True, help="repository root")
    ap.add_argument("--game", required=True, help="the assembled data folder")
    ap.add_argument("--out", required=True, help="folder for the sheets (PNG)")
    args = ap.parse_args()
    rules = manifest.load(args.source)
    os.makedirs(args.out, exist_ok=True)
    render(catalog(args.game, rules), os.path.join(args.out, "art-sheet.png"))
    render(preview(args.game), os.path.join(args.out, "play-preview.png"))
    for name, svg in screenpreview.documents(args.game, Pictures, _document):
        render(svg, os.path.join(args.out, name))
    print(f"art sheets written to {args.out}")


if __name__ == "__main__":
    main()
