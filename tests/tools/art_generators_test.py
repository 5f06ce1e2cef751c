#!/usr/bin/env python3
"""Each generator in tools/art must reproduce the scene JSON committed beside it byte for byte,
so an edit made to the JSON alone (lost at the next run of the generator) fails here.

Every generator runs on its own in a scratch copy of the repository's layout: tools/art is
copied, the rest of assets/ is linked read-only in, and assets/scenes starts empty, so what the
generator writes is exactly what it makes. Usage: art_generators_test.py [REPO_ROOT]"""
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
    return sorted(f for f in os.listdir(ART_TOOLS) if f.endswith(".py") and not f.startswith("_"))


def scratch_repo(tmp):
    """The layout a generator expects, with an empty assets/scenes for it to write into."""
    shutil.copytree(ART_TOOLS, os.path.join(tmp, "tools", "art"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    os.makedirs(os.path.join(tmp, "assets", "scenes"))
    for entry in os.listdir(os.path.join(ROOT, "assets")):
        if entry != "scenes":
            os.symlink(os.path.join(ROOT, "assets", entry), os.path.join(tmp, "assets", entry))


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
                written = sorted(os.listdir(os.path.join(tmp, "assets", "scenes")))
                self.assertTrue(written, "%s wrote nothing into assets/scenes" % gen)
                for name in written:
                    committed = os.path.join(ROOT, "assets", "scenes", name)
                    made = os.path.join(tmp, "assets", "scenes", name)
                    self.assertTrue(os.path.exists(committed),
                                    "%s writes assets/scenes/%s, which is not in the repository" % (gen, name))
                    self.assertTrue(filecmp.cmp(made, committed, shallow=False),
                                    "assets/scenes/%s differs from what %s writes: edit the generator and "
                                    "run it, not the JSON" % (name, gen))


if __name__ == "__main__":
    unittest.main(verbosity=2)
