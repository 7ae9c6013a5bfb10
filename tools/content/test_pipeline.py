#!/usr/bin/env python3
"""Tests of the content tools on a tiny manifest in a temporary folder: the build redoes
exactly what is stale, the PNG reader and writer agree, frame pieces have the promised
shapes, and the check reports wrong sizes."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import pngio  # noqa: E402
import procedural  # noqa: E402

SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">'
       '<circle cx="4" cy="4" r="3" fill="#fff"/></svg>')
MANIFEST = """\
# a comment
svg  gfx/dot-{1..2}.png   8x8   dot.svg
gen  gfx/frame-0.png      8x8   frame piece=0
gen  gfx/frame-7.png      9x1   frame piece=7
"""


class PipelineTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="content-test-")
        os.makedirs(os.path.join(self.root, "assets", "svg"))
        os.makedirs(os.path.join(self.root, "Game", "data"))
        self.write("assets/svg/dot.svg", SVG)
        self.write("assets/pictures.txt", MANIFEST)
        self.write("Game/data/localize.txt", "en\n")
        self.out = os.path.join(self.root, "out", "Game")

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, rel, text):
        with open(os.path.join(self.root, rel), "w", encoding="utf-8") as f:
            f.write(text)

    def build(self):
        """Runs the build; returns (text files copied, rules rebuilt)."""
        res = subprocess.run([sys.executable, os.path.join(HERE, "build_content.py"),
                              "--source", self.root, "--out", self.out,
                              "--state", os.path.join(self.root, "out", "state.json")],
                             capture_output=True, text=True)
        self.assertEqual(res.returncode, 0, res.stderr)
        m = re.search(r"(\d+) text file\(s\) copied, (\d+) rule\(s\) rebuilt", res.stdout)
        return (int(m.group(1)), int(m.group(2))) if m else (0, 0)

    def check(self):
        return subprocess.run([sys.executable, os.path.join(HERE, "check_content.py"),
                               "--source", self.root, "--game", self.out],
                              capture_output=True, text=True)

    def test_only_stale_outputs_are_rebuilt(self):
        self.assertEqual(self.build(), (1, 4))
        self.assertEqual(self.build(), (0, 0))
        self.assertEqual(self.check().returncode, 0)

        time.sleep(0.05)
        os.utime(os.path.join(self.root, "assets", "svg", "dot.svg"))
        self.assertEqual(self.build(), (0, 2), "a touched source redoes the rules that use it")

        os.unlink(os.path.join(self.out, "gfx", "frame-0.png"))
        self.assertEqual(self.build(), (0, 1), "a missing output is made again")

        self.write("assets/pictures.txt", MANIFEST.replace("frame piece=7", "frame  piece=7 x=1"))
        self.assertEqual(self.build(), (0, 1), "a changed rule is redone")

        self.write("Game/data/localize.txt", "pl\n")
        self.assertEqual(self.build(), (1, 0))
        with open(os.path.join(self.out, "data", "localize.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "pl\n")

    def test_check_reports_missing_and_wrong_sizes(self):
        self.build()
        pngio.write(os.path.join(self.out, "gfx", "dot-1.png"), pngio.Image(9, 8))
        os.unlink(os.path.join(self.out, "gfx", "dot-2.png"))
        res = self.check()
        self.assertNotEqual(res.returncode, 0)
        self.assertIn("gfx/dot-1.png: 9 x 8, expected 8 x 8", res.stdout)
        self.assertIn("gfx/dot-2.png: missing", res.stdout)

    def test_a_broken_source_fails_the_build(self):
        self.write("assets/svg/dot.svg", "<svg")
        res = subprocess.run([sys.executable, os.path.join(HERE, "build_content.py"),
                              "--source", self.root, "--out", self.out,
                              "--state", os.path.join(self.root, "out", "state.json")],
                             capture_output=True, text=True)
        self.assertNotEqual(res.returncode, 0)
        self.assertIn("gfx/dot-1.png", res.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, "gfx", "dot-1.png")))


class PngTest(unittest.TestCase):
    def test_written_pictures_read_back_unchanged(self):
        img = pngio.Image(3, 2)
        for i, px in enumerate([(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0),
                                (1, 2, 3, 4), (250, 251, 252, 253), (9, 9, 9, 9)]):
            img.set(i % 3, i // 3, px)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "a.png")
            pngio.write(path, img)
            self.assertEqual(pngio.read_header(path), (3, 2, 8, 6))
            self.assertEqual(pngio.read(path).pixels, img.pixels)

    def test_reads_filtered_rgb_from_rsvg(self):
        # rsvg-convert writes opaque pictures as RGB with adaptive row filters
        with tempfile.TemporaryDirectory() as d:
            svg, png = os.path.join(d, "a.svg"), os.path.join(d, "a.png")
            with open(svg, "w") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">'
                        '<rect width="16" height="16" fill="#204080"/>'
                        '<rect x="4" y="4" width="8" height="8" fill="#ffc000"/></svg>')
            subprocess.run(["rsvg-convert", "-o", png, svg], check=True)
            img = pngio.read(png)
            self.assertEqual(img.get(0, 0), (0x20, 0x40, 0x80, 255))
            self.assertEqual(img.get(8, 8), (0xff, 0xc0, 0x00, 255))


class FrameTest(unittest.TestCase):
    def test_pieces_meet_the_grid_edge_with_their_inner_row(self):
        inner = procedural.FRAME_PROFILE[-1]
        outer = procedural.FRAME_PROFILE[0]
        # (piece, size, pixel on the grid edge, pixel on the outer edge)
        cases = [(0, (8, 8), (7, 7), (0, 0)), (1, (1, 8), (0, 7), (0, 0)),
                 (2, (8, 8), (0, 7), (7, 0)), (3, (8, 1), (0, 0), (7, 0)),
                 (4, (8, 8), (0, 0), (7, 7)), (5, (1, 8), (0, 0), (0, 7)),
                 (6, (8, 8), (7, 0), (0, 7)), (7, (9, 1), (8, 0), (1, 0))]
        for piece, size, on_grid, outside in cases:
            with self.subTest(piece=piece):
                img = procedural.generate("frame", *size, {"piece": str(piece)})
                self.assertEqual(img.get(*on_grid), inner)
                self.assertEqual(img.get(*outside), outer)
        self.assertEqual(procedural.generate("frame", 9, 1, {"piece": "7"}).get(0, 0)[3], 0)


if __name__ == "__main__":
    unittest.main(verbosity=1)
