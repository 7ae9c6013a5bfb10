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

import layouts  # noqa: E402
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
        mask = os.umask(0)
        os.umask(mask)
        for rel in ("gfx/dot-1.png", "gfx/frame-0.png"):
            mode = os.stat(os.path.join(self.out, rel)).st_mode & 0o777
            self.assertEqual(mode, 0o666 & ~mask, f"{rel} has the mode of a plain new file")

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

    def test_outputs_of_removed_rules_are_deleted(self):
        font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
        self.write("assets/pictures.txt",
                   MANIFEST + f"font localized/pl/gfx/fonts/font.ttf - {font} fonts-dejavu-core\n")
        self.build()
        made = ["gfx/dot-2.png", "localized/pl/gfx/fonts/font.ttf",
                "localized/pl/gfx/fonts/font-LICENSE.txt"]
        for rel in made:
            self.assertTrue(os.path.isfile(os.path.join(self.out, rel)), rel)
        self.write("assets/pictures.txt", MANIFEST.replace("dot-{1..2}", "dot-{1..1}"))
        self.assertEqual(self.build(), (0, 0))
        for rel in made:
            self.assertFalse(os.path.exists(os.path.join(self.out, rel)), f"{rel} was kept")
        self.assertFalse(os.path.exists(os.path.join(self.out, "localized", "pl")), "its folder was kept")
        self.assertTrue(os.path.isfile(os.path.join(self.out, "gfx", "dot-1.png")))
        self.assertEqual(self.check().returncode, 0)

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


class LayoutCheckTest(unittest.TestCase):
    """The layout check reads descriptions as the game does and finds what they name."""

    def setUp(self):
        self.game = tempfile.mkdtemp(prefix="layout-test-")
        for rel, data in [("gfx/Button.png", b"png"), ("gfx/menu.png", b"png"),
                          ("gfx/menu.txt", b"1\nPLAY\n0\n0\n8\n8\n"),
                          ("gfx/fonts/font.ttf", b"ttf"),
                          ("localized/en/txt/t.txt", b"one\ntwo\n")]:
            path = os.path.join(self.game, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        os.makedirs(os.path.join(self.game, "localized", "en", "gui"))

    def tearDown(self):
        shutil.rmtree(self.game)

    def problems(self, description, required=""):
        with open(os.path.join(self.game, "localized", "en", "gui", "a.gui"), "w") as f:
            f.write(description)
        req = os.path.join(self.game, "required.txt")
        with open(req, "w") as f:
            f.write(required)
        return layouts.check(self.game, req)[1]

    def test_a_good_layout_passes(self):
        good = ('PROPCLASS look {\n GFX = ../../../gfx/menu.png|play\n}\n'
                'OBJECT ok {\n GFX = ../../../GFX/button.png\n TXT = "[../txt/t.txt|2]"\n'
                ' FONT = "../../../gfx/fonts/font.ttf|30"\n OVER = look\n PINTO = other\n}\n'
                'OBJECT other { TXT = "Hello there" CLICK { GFX = ../../../gfx/menu.png|PLAY } }')
        self.assertEqual(self.problems(good, "ids localized/#LANG#/gui/A.gui OK other\n"
                                             "lines localized/#LANG#/txt/t.txt 2\n"), [])

    def test_each_fault_is_named(self):
        cases = [
            ("OBJECT a {\n POSITION = 1 2 3 4\n}", "reader: ERROR: Expected '=' or '{' but 3 found in line 2!"),
            ("OBJECT a { OVER { RGB = x }", "reader: ERROR: No data for object 'A'!"),
            ("OBJECT a { GFX = ../../../gfx/none.png }", "picture ../../../gfx/none.png not found"),
            ("OBJECT a { GFX = ../../../gfx/menu.png|QUIT }", "has no frame QUIT"),
            ("OBJECT a { GFX = ../../../gfx/button.png|x }", "has no frame description"),
            ("OBJECT a { TXT = x FONT = ../../../gfx/fonts/font.ttf }", "has no pixel size"),
            ("OBJECT a { TXT = [../txt/t.txt|3] }", "names no line of the file"),
            ("OBJECT a { TXT = x OVER = later }\nPROPCLASS later { ALPHA = 1 }", "property class later not declared above"),
            ("OBJECT a { TXT = x PINTO = b }", "pin target b is no widget"),
            ("LUASCRIPT none.lua\nOBJECT a { TXT = x }", "script none.lua not found"),
        ]
        for description, expected in cases:
            with self.subTest(expected):
                found = self.problems(description)
                self.assertTrue(found)
                self.assertTrue(any(expected in p for p in found), found)
                if "reader" not in expected:
                    self.assertEqual(len(found), 1, found)

    def test_a_repeated_picture_must_join_at_its_edges(self):
        def picture(name, shade):
            img = pngio.Image(16, 4)
            for y in range(4):
                for x in range(16):
                    img.set(x, y, (shade(x), 80, 120, 255))
            pngio.write(os.path.join(self.game, "gfx", name), img)
        picture("joins.png", lambda x: 100 + 10 * min(x, 16 - x))   # rises and falls back
        picture("ramp.png", lambda x: 100 + 10 * x)                  # jumps from 250 to 100
        found = self.problems("OBJECT ok { TXT = x }", "wraps gfx/joins.png\nwraps gfx/ramp.png\n")
        self.assertEqual(len(found), 1, found)
        self.assertIn("gfx/ramp.png: its right edge does not join its left edge", found[0])

    def test_required_files_lines_and_ids(self):
        found = self.problems("OBJECT ok { TXT = x }",
                              "# comment\nfile gfx/gone.png\nlines localized/#LANG#/txt/t.txt 5\n"
                              "ids localized/#LANG#/gui/a.gui ok cancel\n")
        self.assertEqual(len(found), 3, found)
        self.assertIn("gfx/gone.png: missing", found[0])
        self.assertIn("2 lines, at least 5 needed", found[1])
        self.assertIn("no widget cancel", found[2])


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
