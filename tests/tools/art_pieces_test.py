#!/usr/bin/env python3
"""Hand-kept SVG pieces: the art format's hand-drawn hat example quotes the committed scene and can
be followed as written (a new file in assets/art/hats becomes a labelled frame of the costume-hat
holder), and the generator refuses a piece that is not plainly its folder's own small SVG.
Usage: art_pieces_test.py [REPO_ROOT]"""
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

TOP_OF_HEAD = -333


def svg(body='<path d="M 10 90 L 50 10 L 90 90 Z" fill="#333"/>', w="100", h="90", head=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n%s<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" width="%s" height="%s">%s</svg>\n' % (head, w, h, body))


def example():
    """The section's code blocks, in order: (language, text)."""
    with open(os.path.join(ROOT, "docs", "art-format.md"), encoding="utf-8") as f:
        text = f.read()
    section = text[text.index("## Example: a hat drawn by hand"):]
    section = section[:section.index("\n## ", 1)]
    return section, re.findall(r"```(\w+)\n(.*?)```", section, re.S)


def symbols(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["symbols"]


def run_bunny(tmp):
    return subprocess.run([sys.executable, os.path.join(tmp, "tools", "art", "bunny.py")],
                          cwd=tmp, capture_output=True, text=True, timeout=600)


class HandKeptHatExample(unittest.TestCase):
    def test_the_quoted_party_hat_is_the_committed_one(self):
        _, blocks = example()
        picture = json.loads("{" + blocks[0][1] + "}")
        layer = json.loads(blocks[1][1])
        lib = symbols(os.path.join(ROOT, "assets", "scenes", "bunny.json"))
        (name, pic), = picture.items()
        self.assertEqual(lib[name], pic)
        self.assertTrue(os.path.isfile(os.path.join(ROOT, "assets", "art", pic["file"])))
        hats = lib["BunnyCostumeHat"]
        self.assertIn(layer, hats["layers"])
        self.assertEqual(hats["labels"]["party_hat"], layer["from"])
        self.assertEqual(layer["keys"][0]["y"] + pic["height"], TOP_OF_HEAD)
        self.assertEqual(hats["frames"], max(hats["labels"].values()) + 1, "the last frame stays empty")
        self.assertFalse([l for l in hats["layers"] if l["to"] >= hats["frames"]])

    def test_its_steps_add_a_labelled_frame_for_a_new_file(self):
        section, blocks = example()
        new_file = re.search(r"save it as `(assets/art/hats/(\w+)\.svg)`", section)
        self.assertTrue(new_file, "the page names no new file to draw")
        path, stem = new_file.groups()
        command = next(text.strip() for lang, text in blocks if lang == "sh")
        self.assertEqual(command, "python3 tools/art/bunny.py")
        with tempfile.TemporaryDirectory() as tmp:
            scratch_repo(tmp)
            before = symbols(os.path.join(ROOT, "assets", "scenes", "bunny.json"))["BunnyCostumeHat"]
            with open(os.path.join(tmp, path), "w", encoding="utf-8") as f:
                f.write(svg(w="140", h="110"))
            run = subprocess.run(command.split(), cwd=tmp, capture_output=True, text=True, timeout=600)
            self.assertEqual(run.returncode, 0, run.stderr)
            lib = symbols(os.path.join(tmp, "assets", "scenes", "bunny.json"))
        hats = lib["BunnyCostumeHat"]
        symbol = "BunnyHat" + "".join(w.capitalize() for w in stem.split("_"))
        self.assertEqual(lib[symbol], {"type": "picture", "file": "hats/%s.svg" % stem, "width": 140, "height": 110})
        frame = hats["labels"][stem]
        self.assertEqual(frame, before["frames"], "the new hat takes the old empty frame")
        self.assertEqual(hats["frames"], before["frames"] + 1)
        self.assertEqual(hats["labels"]["party_hat"], before["labels"]["party_hat"], "name order: after the party hat")
        on_frame = [l for l in hats["layers"] if l["from"] <= frame <= l["to"]]
        self.assertEqual(on_frame, [{"symbol": symbol, "from": frame, "to": frame,
                                     "keys": [{"frame": frame, "x": -70, "y": TOP_OF_HEAD - 110}]}])
        self.assertEqual(hats["layers"][:len(before["layers"])], before["layers"], "the other frames stay")


class PieceRules(unittest.TestCase):
    def test_a_piece_that_is_not_the_folders_own_small_svg_is_refused(self):
        outside = '<image xlink:href="%s" width="10" height="10"/>'
        cases = [  # (file name, content or a callable making the file, a word the refusal names)
            ("Big_Hat.svg", svg(), "name"),
            ("hat.svg", svg(head='<!DOCTYPE svg [<!ENTITY x SYSTEM "file:///etc/hostname">]>\n', body="&x;"),
             "DOCTYPE"),
            ("hat.svg", svg(body=outside % "../bunny/crown.svg"), "names another file"),
            ("hat.svg", svg(body=outside % "http://127.0.0.1/x.png"), "names another file"),
            ("hat.svg", svg(body='<rect width="9" height="9" fill="url(other.svg#g)"/>'), "names another file"),
            ("hat.svg", svg(body='<style>@import "other.css";</style>'), "names another file"),
            ("hat.svg", svg(w="100%"), "width"),
            ("hat.svg", svg(h="0"), "height"),
            ("hat.svg", svg(w="5000"), "width"),
            ("hat.svg", "<html/>", "not an svg"),
            ("hat.svg", svg()[:-10], "not a readable svg"),
            ("hat.svg", svg(body="<!--" + "x" * (256 * 1024) + "-->"), "bytes"),
            ("hat.svg", lambda p: os.symlink(os.path.join(ROOT, "assets", "art", "bunny", "crown.svg"), p), "link"),
        ]
        for name, content, word in cases:
            with self.subTest(name=name, word=word), tempfile.TemporaryDirectory() as tmp:
                scratch_repo(tmp)
                path = os.path.join(tmp, "assets", "art", "hats", name)
                if callable(content):
                    content(path)
                else:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(content)
                run = run_bunny(tmp)
                self.assertNotEqual(run.returncode, 0, "%s was taken:\n%s" % (name, run.stdout))
                self.assertIn("assets/art/hats/" + name, run.stderr)
                self.assertIn(word, run.stderr)
                self.assertFalse(os.listdir(os.path.join(tmp, "assets", "scenes")), "a refused piece wrote a scene")

    def test_references_inside_a_piece_and_other_files_of_the_folder_are_fine(self):
        with tempfile.TemporaryDirectory() as tmp:
            scratch_repo(tmp)
            hats = os.path.join(tmp, "assets", "art", "hats")
            with open(os.path.join(hats, "shiny_hat.svg"), "w", encoding="utf-8") as f:
                f.write(svg(body='<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient>'
                                 '<path id="p" d="M 0 0 L 9 9"/></defs><use xlink:href="#p"/>'
                                 '<rect width="9" height="9" fill="url(#g)"/>', w="80.5px", h="60"))
            with open(os.path.join(hats, "notes.txt"), "w", encoding="utf-8") as f:
                f.write("sketches for the next hats\n")
            run = run_bunny(tmp)
            self.assertEqual(run.returncode, 0, run.stderr)
            lib = symbols(os.path.join(tmp, "assets", "scenes", "bunny.json"))
        self.assertEqual(lib["BunnyHatShinyHat"]["width"], 80.5)
        self.assertEqual(sorted(lib["BunnyCostumeHat"]["labels"]), ["party_hat", "shiny_hat"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
