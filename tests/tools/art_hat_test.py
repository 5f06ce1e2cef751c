#!/usr/bin/env python3
"""The art format's "adding a hat" follows a real scene and can be followed as written: the crown's
layer and picture it quotes are the committed ones, and its steps, done in a scratch copy of the
repository with the lines taken from the page, give the knight's frame of the costume-hat holder
the new picture.
Usage: art_hat_test.py [REPO_ROOT]"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art_generators_test import scratch_repo  # noqa: E402

HELMET_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="180" height="120" viewBox="0 0 180 120">
  <path d="M 10 120 Q 10 10 90 10 Q 170 10 170 120 Z" fill="#d3dbea" stroke="#5b4a6b" stroke-width="8"/>
</svg>
"""


def example():
    """The section's code blocks, in order: (language, text)."""
    with open(os.path.join(ROOT, "docs", "art-format.md"), encoding="utf-8") as f:
        text = f.read()
    section = text[text.index("## Example: adding a hat"):]
    section = section[:section.index("\n## ", 1)]
    return re.findall(r"```(\w+)\n(.*?)```", section, re.S)


def symbols(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["symbols"]


class HatExample(unittest.TestCase):
    def test_the_quoted_crown_is_the_committed_one(self):
        blocks = example()
        layer = json.loads(blocks[0][1])
        crown = json.loads("{" + blocks[1][1] + "}")
        lib = symbols(os.path.join(ROOT, "assets", "scenes", "bunny.json"))
        self.assertIn(layer, lib["BunnyCostumeHat"]["layers"])
        self.assertEqual(lib["BunnyCrown"], crown["BunnyCrown"])

    def test_its_steps_give_the_knight_a_picture_hat(self):
        step = next(text.strip() for lang, text in example() if lang == "python")
        m = re.match(r'out\.append\(picture\("(\w+)", "([\w/.]+)", (\d+), (\d+), (-?\d+), TOP - (\d+)\)\)$', step)
        self.assertTrue(m, "the page's step is not a picture() line: %s" % step)
        name, file, w, h, x, above = m.groups()
        with tempfile.TemporaryDirectory() as tmp:
            scratch_repo(tmp)
            with open(os.path.join(tmp, "assets", "art", file), "w", encoding="utf-8") as f:
                f.write(HELMET_SVG)
            gen = os.path.join(tmp, "tools", "art", "bunny.py")
            with open(gen, encoding="utf-8") as f:
                src = f.read()
            start = src.index("    # 15: knight helmet with a plume\n")
            start = src.index("\n", start) + 1
            end = src.index("    # 16:", start)
            with open(gen, "w", encoding="utf-8") as f:
                f.write(src[:start] + "    " + step + "\n" + src[end:])
            run = subprocess.run([sys.executable, gen], cwd=tmp, capture_output=True, text=True, timeout=600)
            self.assertEqual(run.returncode, 0, run.stderr)
            lib = symbols(os.path.join(tmp, "assets", "scenes", "bunny.json"))
        self.assertEqual(lib[name], {"type": "picture", "file": file, "width": int(w), "height": int(h)})
        on15 = [l for l in lib["BunnyCostumeHat"]["layers"] if l["from"] <= 15 <= l["to"]]
        self.assertEqual(on15, [{"symbol": name, "from": 15, "to": 15,
                                 "keys": [{"frame": 15, "x": int(x), "y": -333 - int(above)}]}])
        hand_kept = len(lib["BunnyCostumeHat"].get("labels", {}))
        self.assertEqual(lib["BunnyCostumeHat"]["frames"], 17 + hand_kept + 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
