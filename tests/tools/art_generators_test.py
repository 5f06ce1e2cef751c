#!/usr/bin/env python3
"""Each generator in tools/art must reproduce the scene JSON committed beside it byte for byte,
so an edit made to the JSON alone (lost at the next run of the generator) fails here.

Every generator runs on its own in a scratch copy of the repository's layout: tools/art, game/
(whose tables some generators follow) and the rest of assets/ are copied, and assets/scenes starts empty, so what the generator writes is
exactly what it makes, and nothing it writes reaches the repository. Whatever it leaves under
assets/ (scenes, and pictures if it draws any) must be what is committed.
Usage: art_generators_test.py [REPO_ROOT]"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
ART_TOOLS = os.path.join(ROOT, "tools", "art")


def generators():
    """The scripts of tools/art, each saying what it writes first ("Writes assets/..."); a module
    of shared drawing helpers says something else and is no generator."""
    def writes_assets(f):
        with open(os.path.join(ART_TOOLS, f), encoding="utf-8") as src:
            return "\"\"\"Writes assets/" in src.read(400)
    return sorted(f for f in os.listdir(ART_TOOLS)
                  if f.endswith(".py") and not f.startswith("_") and writes_assets(f))


def scratch_repo(tmp):
    """The layout a generator expects, with an empty assets/scenes for it to write into."""
    shutil.copytree(ART_TOOLS, os.path.join(tmp, "tools", "art"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copytree(os.path.join(ROOT, "assets"), os.path.join(tmp, "assets"),
                    ignore=lambda d, names: ["scenes"] if os.path.samefile(d, os.path.join(ROOT, "assets")) else [])
    os.makedirs(os.path.join(tmp, "assets", "scenes"))
    # Some generators follow the game's own tables (the mini-games, the foods): read, never written.
    shutil.copytree(os.path.join(ROOT, "game"), os.path.join(tmp, "game"))


def files_under(top):
    for d, _, names in os.walk(top):
        for n in names:
            yield os.path.relpath(os.path.join(d, n), top)


class ArtGenerators(unittest.TestCase):
    def test_there_are_generators(self):
        self.assertTrue(generators(), "tools/art holds no generator")

    def test_each_generator_reproduces_its_committed_json(self):
        for gen in generators():
            with self.subTest(generator=gen), tempfile.TemporaryDirectory() as tmp:
                scratch_repo(tmp)
                run = subprocess.run([sys.executable, os.path.join(tmp, "tools", "art", gen)],
                                     cwd=tmp, capture_output=True, text=True, timeout=600)
                self.assertEqual(run.returncode, 0, "%s failed:\n%s" % (gen, run.stderr))
                self.assertTrue(os.listdir(os.path.join(tmp, "assets", "scenes")),
                                "%s wrote nothing into assets/scenes" % gen)
                for name in sorted(files_under(os.path.join(tmp, "assets"))):
                    committed = os.path.join(ROOT, "assets", name)
                    made = os.path.join(tmp, "assets", name)
                    self.assertTrue(os.path.exists(committed),
                                    "%s writes assets/%s, which is not in the repository" % (gen, name))
                    self.assertTrue(filecmp.cmp(made, committed, shallow=False),
                                    "assets/%s differs from what %s writes: edit the generator and "
                                    "run it, not the file" % (name, gen))


if __name__ == "__main__":
    unittest.main(verbosity=2)
