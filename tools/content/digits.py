"""Clue-number pictures: white numbers 0..30 with a thin dark outline, one set per size.

The game tints them (selected colour + 100 per channel), draws them unscaled and centred,
and places neighbours 0.9 x the set size apart, so every picture is at most that wide.
All pictures of a set share one height and one baseline, so a column of clues lines up.
Each set is drawn in one rsvg-convert run (the numbers on a grid of cells) with only our
font visible to fontconfig, then cut into pictures around each number's ink.
"""

import os
import subprocess
import tempfile

import manifest
import pngio

COLUMNS = 8
FILL = "#ffffff"
OUTLINE = "#1a1428"


def _family(font):
    out = subprocess.run(["fc-query", "-f", "%{family[0]}\n", font], check=True,
                         capture_output=True, text=True).stdout
    return out.splitlines()[0].strip()


def _render_sheet(env, family, sz, font_size, work):
    cell = 2 * sz
    rows = (len(manifest.DIGIT_VALUES) + COLUMNS - 1) // COLUMNS
    outline = max(2.0, sz / 13.0)
    spacing = -0.05 * font_size  # two-digit numbers sit close, like a printed clue
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{COLUMNS * cell}" height="{rows * cell}">']
    for i, v in enumerate(manifest.DIGIT_VALUES):
        cx = (i % COLUMNS) * cell + cell / 2
        base = (i // COLUMNS) * cell + cell * 0.68
        parts.append(
            f'<text x="{cx}" y="{base}" text-anchor="middle" font-family="{family}" '
            f'font-weight="bold" font-size="{font_size:.2f}" letter-spacing="{spacing:.2f}" '
            f'fill="{FILL}" stroke="{OUTLINE}" stroke-opacity="0.9" stroke-width="{outline:.2f}" '
            f'stroke-linejoin="round" paint-order="stroke">{v}</text>')
    parts.append("</svg>")
    svg = os.path.join(work, f"digits-{sz}.svg")
    png = os.path.join(work, f"digits-{sz}.png")
    with open(svg, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    subprocess.run(["rsvg-convert", "-o", png, svg], check=True, env=env)
    return pngio.read(png), cell


def _cut_set(env, family, sz, work):
    # The game allows 0.9 x size; a little less keeps two-digit clues of neighbouring
    # columns apart on the cell sizes that use the next larger set (60, 52, 44, 36).
    limit = int(sz * 0.85)
    pad = 1
    font_size = sz * 0.70
    for _ in range(6):
        sheet, cell = _render_sheet(env, family, sz, font_size, work)
        boxes = []
        for i in range(len(manifest.DIGIT_VALUES)):
            ox, oy = (i % COLUMNS) * cell, (i // COLUMNS) * cell
            b = sheet.crop(ox, oy, cell, cell).alpha_bounds(threshold=8)
            if b is None:
                raise RuntimeError(f"number {i} of set {sz} rendered empty (font {family!r} missing?)")
            boxes.append((ox, oy, b))
        widest = max(b[2] - b[0] for _, _, b in boxes) + 2 * pad
        if widest <= limit:
            break
        font_size *= (limit - 0.5) / widest
    else:
        raise RuntimeError(f"set {sz}: numbers do not fit in {limit} px")
    top = min(b[1] for _, _, b in boxes) - pad
    bottom = max(b[3] for _, _, b in boxes) + pad
    pictures = []
    for ox, oy, b in boxes:
        # Odd widths keep the ink centred on the integer centre the game uses as handle.
        w = b[2] - b[0] + 2 * pad
        if w % 2 == 0 and w < limit:
            w += 1
        pictures.append(sheet.crop(ox + b[0] - pad, oy + top, w, bottom - top))
    return pictures


def render_all(font, out_dir, outputs):
    family = _family(font)
    with tempfile.TemporaryDirectory(prefix="digits-") as work:
        conf = os.path.join(work, "fonts.conf")
        with open(conf, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                    f'<fontconfig><dir>{os.path.dirname(os.path.abspath(font))}</dir>'
                    f'<cachedir>{work}/cache</cachedir></fontconfig>\n')
        env = dict(os.environ, FONTCONFIG_FILE=conf)
        by_path = {o.path: o for o in outputs}
        for sz in manifest.DIGIT_SETS:
            for v, img in zip(manifest.DIGIT_VALUES, _cut_set(env, family, sz, work)):
                out = next(p for p in by_path if p.endswith(f"/{sz}-{v}.png"))
                path = os.path.join(out_dir, out)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                tmp = path + ".tmp"
                pngio.write(tmp, img)
                os.replace(tmp, path)
