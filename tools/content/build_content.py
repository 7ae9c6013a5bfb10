#!/usr/bin/env python3
"""Assembles the game's data folder.

Copies the text content of the repository's Game/ folder, renders the pictures listed in
assets/pictures.txt from our SVG and procedural sources, draws the clue-number pictures
and copies the fonts with their licences. Only what is stale is redone: an output is
rebuilt when it is missing, older than its sources or the tool code that makes it, or
when its manifest rule changed (remembered in a state file between runs).
"""

import argparse
import concurrent.futures
import filecmp
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, HERE)

import manifest  # noqa: E402

TOOL_FILES = {
    "svg": ["build_content.py"],
    "jpeg": ["build_content.py", "pngio.py"],
    "gen": ["procedural.py", "pngio.py"],
    "digits": ["digits.py", "pngio.py"],
    "font": ["build_content.py"],
}


def copy_text_content(src_root, out_root):
    """Mirrors the repository's Game/ tree (no dot files); returns the number of files copied."""
    copied = 0
    for dirpath, dirnames, filenames in os.walk(src_root):
        dirnames[:] = [d for d in dirnames if not d.startswith(".")]
        rel = os.path.relpath(dirpath, src_root)
        for name in filenames:
            if name.startswith("."):
                continue
            src = os.path.join(dirpath, name)
            dst = os.path.normpath(os.path.join(out_root, rel, name))
            try:
                st_src, st_dst = os.stat(src), os.stat(dst)
                # Same size and same bytes: nothing to copy. Comparing bytes (the
                # texts are small) catches an edit made within the same second.
                if st_src.st_size == st_dst.st_size and filecmp.cmp(src, dst, shallow=False):
                    continue
            except FileNotFoundError:
                pass
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(src, dst)
            copied += 1
    return copied


def _current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


# Read once, before any worker thread starts: changing the umask is process-wide.
UMASK = _current_umask()


def _tmp_beside(path, suffix):
    """A temporary file beside path, to be renamed over it when complete. mkstemp makes it
    private (0600); it gets the mode a plain new file would get, so the data folder stays
    readable by everyone who may run the game."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".tmp-", suffix=suffix, dir=os.path.dirname(path))
    os.close(fd)
    os.chmod(tmp, 0o666 & ~UMASK)
    return tmp


def run_rsvg(svg, width, height, png_out):
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", png_out, svg],
                   check=True)


def make_svg(rule, ctx):
    out = os.path.join(ctx.out, rule.outputs[0].path)
    tmp = _tmp_beside(out, ".png")
    try:
        run_rsvg(ctx.svg(rule.args[0]), *rule.size, tmp)
        os.replace(tmp, out)
    finally:
        if os.path.exists(tmp):
            os.unlink(tmp)


def _has_pure_black(jpeg):
    ppm = subprocess.run(["djpeg", "-pnm", jpeg], check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maxval, each followed by one blank
    pixels = ppm.split(b"\n", 3)[3] if ppm.startswith(b"P6\n") else ppm.split(None, 4)[4]
    return any(pixels[i:i + 3] == b"\0\0\0" for i in range(0, len(pixels), 3)
               if pixels[i] == 0)


def make_jpeg(rule, ctx):
    """Renders the SVG (opaque; alpha is dropped) and writes a JPEG. The game turns pure black
    pixels of pictures without alpha transparent, so the darkest colour is lifted and the
    result is decoded again: while compression still makes a (0, 0, 0) pixel, the floor rises."""
    import pngio
    out = os.path.join(ctx.out, rule.outputs[0].path)
    quality = rule.args[1] if len(rule.args) > 1 else "90"
    png = _tmp_beside(out, ".png")
    ppm = _tmp_beside(out, ".ppm")
    tmp = _tmp_beside(out, ".jpg")
    try:
        run_rsvg(ctx.svg(rule.args[0]), *rule.size, png)
        img = pngio.read(png)
        px = bytes(img.pixels)
        for floor in (4, 8, 16, 24, 32):
            lift = bytes(max(floor, v) for v in range(256))
            rgb = bytearray(img.width * img.height * 3)
            for c in range(3):
                rgb[c::3] = px[c::4].translate(lift)
            with open(ppm, "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (img.width, img.height))
                f.write(rgb)
            with open(tmp, "wb") as f:
                subprocess.run(["cjpeg", "-quality", quality, "-sample", "1x1", "-optimize", ppm],
                               stdout=f, check=True)
            if not _has_pure_black(tmp):
                break
        else:
            raise RuntimeError("compression keeps making pure black pixels")
        os.replace(tmp, out)
    finally:
        for p in (png, ppm, tmp):
            if os.path.exists(p):
                os.unlink(p)


def make_gen(rule, ctx):
    import pngio
    import procedural
    name, params = rule.args[0], {}
    for a in rule.args[1:]:
        k, _, v = a.partition("=")
        params[k] = v
    img = procedural.generate(name, rule.size[0], rule.size[1], params)
    out = os.path.join(ctx.out, rule.outputs[0].path)
    tmp = _tmp_beside(out, ".png")
    try:
        pngio.write(tmp, img)
        os.replace(tmp, out)
    finally:
        if os.path.exists(tmp):
            os.unlink(tmp)


def make_digits(rule, ctx):
    import digits
    font = os.path.join(ctx.out, rule.args[0])
    digits.render_all(font, ctx.out, rule.outputs)


def licence_text(package):
    """The Debian copyright file of a package, followed by every common licence it refers to."""
    path = f"/usr/share/doc/{package}/copyright"
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for ref in sorted(set(re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+-]+?)\.?(?=\s|$)", text))):
        common = f"/usr/share/common-licenses/{ref}"
        if os.path.isfile(common):
            with open(common, encoding="utf-8") as f:
                text += f"\n\n===== {common} =====\n\n" + f.read()
    return text


def make_font(rule, ctx):
    src, package = rule.args[0], rule.args[1]
    out = os.path.join(ctx.out, rule.outputs[0].path)
    lic = os.path.join(ctx.out, rule.outputs[1].path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    header = (f"{os.path.basename(out)} is {os.path.basename(src)} from the Debian package "
              f"{package}, unchanged.\n\n")
    with open(lic, "w", encoding="utf-8") as f:
        f.write(header + licence_text(package))
    shutil.copyfile(src, out)


MAKERS = {"svg": make_svg, "jpeg": make_jpeg, "gen": make_gen, "digits": make_digits, "font": make_font}


class Context:
    def __init__(self, source, out):
        self.source = source
        self.out = out

    def svg(self, name):
        return os.path.join(self.source, "assets", "svg", name)

    def inputs(self, rule):
        files = [os.path.join(HERE, t) for t in TOOL_FILES[rule.kind]]
        if rule.kind in ("svg", "jpeg"):
            files.append(self.svg(rule.args[0]))
        elif rule.kind == "font":
            files.append(rule.args[0])
        elif rule.kind == "digits":
            files.append(os.path.join(self.out, rule.args[0]))
        return files


def is_stale(rule, ctx, state):
    key = rule.outputs[0].path
    if state.get(key) != rule.recipe():
        return True
    try:
        oldest_out = min(os.stat(os.path.join(ctx.out, o.path)).st_mtime for o in rule.outputs)
    except FileNotFoundError:
        return True
    for f in ctx.inputs(rule):
        try:
            if os.stat(f).st_mtime > oldest_out:
                return True
        except FileNotFoundError:
            raise SystemExit(f"pictures.txt:{rule.line_no}: source {f} is missing")
    return False


def forget_removed_rules(rules, ctx, state):
    """Deletes what a rule no longer in the manifest made, so an old build folder does not
    keep it: a language font left behind would still be taken in that language."""
    current = {r.outputs[0].path for r in rules}
    for key in [k for k in state if k not in current]:
        made = [key] + ([manifest.licence_path(key)] if state[key].startswith("font ") else [])
        for rel in made:
            path = os.path.join(ctx.out, rel)
            if os.path.isfile(path):
                os.unlink(path)
                try:
                    os.removedirs(os.path.dirname(path))  # the folders it leaves empty
                except OSError:
                    pass
        del state[key]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--source", required=True, help="repository root")
    ap.add_argument("--out", required=True, help="data folder to fill (build/game/Game)")
    ap.add_argument("--state", required=True, help="file remembering the rules last applied")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--force", action="store_true", help="rebuild everything")
    args = ap.parse_args()

    ctx = Context(os.path.abspath(args.source), os.path.abspath(args.out))
    os.makedirs(ctx.out, exist_ok=True)
    copied = copy_text_content(os.path.join(ctx.source, "Game"), ctx.out)

    state = {}
    if not args.force and os.path.exists(args.state):
        with open(args.state, encoding="utf-8") as f:
            state = json.load(f)
    rules = manifest.load(ctx.source)
    forget_removed_rules(rules, ctx, state)

    # Fonts first: the clue numbers are drawn with a font from the data folder.
    failed = []
    done = 0
    for phase in (("font",), ("svg", "jpeg", "gen", "digits")):
        todo = [r for r in rules if r.kind in phase and is_stale(r, ctx, state)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = {pool.submit(MAKERS[r.kind], r, ctx): r for r in todo}
            for fut in concurrent.futures.as_completed(futures):
                r = futures[fut]
                try:
                    fut.result()
                    state[r.outputs[0].path] = r.recipe()
                    done += 1
                except Exception as e:  # report every failure, then fail the build
                    failed.append(f"pictures.txt:{r.line_no}: {r.outputs[0].path}: {e}")
                    state.pop(r.outputs[0].path, None)
    with open(args.state, "w", encoding="utf-8") as f:
        json.dump(state, f, indent=0, sort_keys=True)

    if copied or done:
        print(f"content: {copied} text file(s) copied, {done} rule(s) rebuilt")
    for msg in failed:
        print("content: FAILED " + msg, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
