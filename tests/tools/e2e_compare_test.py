#!/usr/bin/env python3
"""The window photographs' comparison (tools/e2e/imagecmp.py) on committed references: what a
good run changes (a pixel of shift, softer antialiasing, a little noise, motion inside the mask)
passes; what a broken drawing changes (a control blanked or recoloured, a layer missing, another
screen) fails.

Each case is made at the window's size (720 x 1152) from a reference blown up, changed there
with ImageMagick, and reduced and blurred as a shot is, so the change passes through the same
averaging.
Usage: e2e_compare_test.py [REPO_ROOT]"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "e2e"))
import imagecmp  # noqa: E402

REFS = os.path.join(ROOT, "tests", "e2e", "references")
WINDOW = "720x1152!"


def ref(name):
    return os.path.join(REFS, name + ".png")


class Comparison(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.room = imagecmp.read(ref("room"), blur=True)
        cls.room_mask = imagecmp.read_mask(os.path.join(REFS, "room.mask.png"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def shot(self, name, *change):
        """The room's reference at the window's size, changed, then reduced as a shot is."""
        out = os.path.join(self.tmp.name, f"{self.id().rsplit('.', 1)[-1]}.png")
        subprocess.run(["convert", ref(name), "-filter", "box", "-resize", WINDOW, *change, out], check=True)
        return imagecmp.read(out, reduce=True, blur=True)

    def verdict(self, *change, mask=True):
        return imagecmp.compare(self.room, self.shot("room", *change), self.room_mask if mask else None)

    def test_what_a_good_run_changes_passes(self):
        cases = {
            "the reference itself": [],
            "the window shifted one pixel right": ["-roll", "+1+0"],
            "the window shifted one pixel down and left": ["-roll", "-1+1"],
            "two pixels across": ["-roll", "+2+0"],
            "softer antialiasing, other hinting": ["-blur", "0x0.8"],
            "sharper edges": ["-sharpen", "0x1"],
            "a little noise": ["-attenuate", "0.3", "+noise", "Uniform"],
            "a shade lighter everywhere": ["-modulate", "104,100,100"],
        }
        for what, change in cases.items():
            with self.subTest(what):
                v = self.verdict(*change)
                self.assertTrue(v.ok, f"{what}: {v}")

    def test_what_a_broken_drawing_changes_fails(self):
        # Window pixels of the room's parts at 0.9 of the stage: the settings button at the top
        # right, the bunny's face, the lamp, the floor.
        cases = {
            "the settings button blanked": ["-fill", "rgb(255,217,197)", "-draw", "rectangle 600 160 700 260"],
            "the settings button drawn grey": ["-fill", "gray60", "-draw", "rectangle 600 160 700 260"],
            "the floor recoloured": ["-region", "720x300+0+850", "-modulate", "100,100,160", "+region"],
            "the lamp gone": ["-fill", "rgb(255,217,197)", "-draw", "rectangle 470 370 560 660"],
            "the wall missing": ["-fuzz", "6%", "-fill", "white", "-opaque", "rgb(255,217,197)"],
            "everything one colour off": ["-modulate", "100,100,130"],
            "the colours a little off": ["-modulate", "100,100,115"],
            "a small part of a control gone": ["-fill", "rgb(255,217,197)", "-draw", "rectangle 630 180 670 240"],
            "the picture upside down": ["-flip"],
        }
        for what, change in cases.items():
            with self.subTest(what):
                v = self.verdict(*change)
                self.assertFalse(v.ok, f"{what}: {v}")

    def test_another_screen_fails(self):
        for other in ("title", "kitchen", "room_happy"):
            with self.subTest(other):
                v = imagecmp.compare(self.room, self.shot(other), self.room_mask)
                self.assertFalse(v.ok, f"{other}: {v}")

    def test_motion_only_inside_the_mask_passes_and_fails_without_it(self):
        # The mask covers what moved while the reference was taken: blot out exactly that.
        w, h = imagecmp.SIZE
        changed = imagecmp.Picture(w, h, self.room.data)
        for i, m in enumerate(self.room_mask):
            if m:
                changed.data[3 * i:3 * i + 3] = b"\x00\xff\x00"
        self.assertTrue(imagecmp.compare(self.room, changed, self.room_mask).ok)
        self.assertFalse(imagecmp.compare(self.room, changed).ok)

    def test_the_moving_mask_covers_what_moved_and_a_little_more(self):
        w, h = imagecmp.SIZE
        still = imagecmp.Picture(w, h, self.room.data)
        moved = imagecmp.Picture(w, h, self.room.data)
        for y in range(100, 110):
            for x in range(50, 60):
                moved.data[3 * (y * w + x):3 * (y * w + x) + 3] = b"\x00\x00\x00"
        mask = imagecmp.moving_mask([still, moved, still])
        inside = {(x, y) for y in range(100 - imagecmp.MASK_GROW, 110 + imagecmp.MASK_GROW)
                  for x in range(50 - imagecmp.MASK_GROW, 60 + imagecmp.MASK_GROW)}
        self.assertTrue(all(mask[y * w + x] for x, y in inside))
        self.assertEqual(sum(mask), len(inside))
        self.assertFalse(any(imagecmp.moving_mask([still, still])))

    def test_the_difference_picture_marks_the_off_pixels(self):
        shot = self.shot("room", "-fill", "black", "-draw", "rectangle 600 160 700 260")
        v = imagecmp.compare(self.room, shot, self.room_mask)
        diff = imagecmp.diff_picture(self.room, shot, v, self.room_mask)
        self.assertTrue(v.off)
        for i in v.off:
            self.assertEqual(bytes(diff.data[3 * i:3 * i + 3]), b"\xff\x00\x00")
        path = os.path.join(self.tmp.name, "diff.png")
        imagecmp.write(diff, path)
        again = imagecmp.read(path)
        self.assertEqual(again.pixel(v.off[0] % diff.width, v.off[0] // diff.width), (255, 0, 0))


if __name__ == "__main__":
    unittest.main()
