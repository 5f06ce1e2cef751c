#!/usr/bin/env python3
"""The generators follow the game's tables: one more row in the mini-game table gives the games
menu one more tile in its grid (still finger-sized, on the card, overlapping nothing), one more
row in the food table with its drawing gives the food holder one more frame, and one more row in
the room table with its furnished art gives the room decoration one more page. Each case runs the
generator in a scratch copy of the repository with the row added, as a developer would add it.
Usage: art_tables_test.py [REPO_ROOT]"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art_generators_test import scratch_repo  # noqa: E402

TILE_W, TILE_H = 330, 200


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        raise AssertionError("%s no longer holds %r" % (path, old))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def run_generator(tmp, name):
    run = subprocess.run([sys.executable, os.path.join(tmp, "tools", "art", name)], cwd=tmp,
                         capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise AssertionError("%s failed:\n%s" % (name, run.stderr))
    with open(os.path.join(tmp, "assets", "scenes", name.replace(".py", ".json")), encoding="utf-8") as f:
        return json.load(f)["symbols"]


def menu_boxes(symbols):
    """The menu's controls by name, each as (left, top, right, bottom) in the menu's space."""
    boxes = {}
    for l in symbols["MiniGamesMenu"]["layers"]:
        if not (l["name"].startswith("goto_") or l["name"] == "match3_button"):
            continue
        k = l["keys"][0]
        if l["name"] == "goto_RoomScreen":
            w = h = 120  # the close button's touch disc
        else:
            w, h = TILE_W * k.get("scaleX", 1), TILE_H * k.get("scaleY", 1)
        boxes[l["name"]] = (k["x"] - w / 2, k["y"] - h / 2, k["x"] + w / 2, k["y"] + h / 2)
    return boxes


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class ArtTables(unittest.TestCase):
    def check_menu(self, symbols, games):
        boxes = menu_boxes(symbols)
        tiles = sorted(n for n in boxes if n.startswith("goto_") and n != "goto_RoomScreen")
        self.assertEqual(len(tiles), games, tiles)
        for name, b in boxes.items():
            self.assertGreaterEqual(b[2] - b[0], 120, name)
            self.assertGreaterEqual(b[3] - b[1], 120, name)
            self.assertTrue(-380 <= b[0] and b[2] <= 380 and -510 <= b[1] and b[3] <= 510, "%s leaves the card" % name)
        names = sorted(boxes)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                self.assertFalse(overlap(boxes[a], boxes[b]), "%s overlaps %s" % (a, b))

    def test_the_committed_menu_has_a_tile_per_row(self):
        with open(os.path.join(ROOT, "assets", "scenes", "minigames.json"), encoding="utf-8") as f:
            self.check_menu(json.load(f)["symbols"], 6)

    def test_a_new_minigame_row_gets_a_tile_in_the_grid(self):
        for extra in (1, 2):  # an odd count puts the last tile in the middle
            with self.subTest(games=6 + extra), tempfile.TemporaryDirectory() as tmp:
                scratch_repo(tmp)
                rows = "".join('    MiniGameRow{Flappy::EXTRA_%d, %d, "TileFlappy", makeScreen<Flappy>},\n' % (i, 7 + i)
                               for i in range(1, extra + 1))
                edit(os.path.join(tmp, "game", "minigames", "MiniGameScreens.cpp"), "};\n\nconstexpr std::size_t", rows + "};\n\nconstexpr std::size_t")
                consts = "".join('    static constexpr const char* EXTRA_%d = "Extra%d";\n' % (i, i) for i in range(1, extra + 1))
                edit(os.path.join(tmp, "game", "minigames", "Flappy.hpp"), "\n    Flappy() :", "\n" + consts + "    Flappy() :")
                symbols = run_generator(tmp, "minigames.py")
                self.check_menu(symbols, 6 + extra)
                names = [l["name"] for l in symbols["MiniGamesMenu"]["layers"]]
                self.assertIn("goto_Extra%d_%d" % (extra, 7 + extra), names)

    def test_a_new_food_row_with_its_drawing_gets_a_frame(self):
        with tempfile.TemporaryDirectory() as tmp:
            scratch_repo(tmp)
            edit(os.path.join(tmp, "game", "state", "FoodTable.hpp"), '    FoodRow{"cake", 60, 1},\n',
                 '    FoodRow{"cake", 60, 1},\n    FoodRow{"plum", 20, 0.4},\n')
            edit(os.path.join(tmp, "tools", "art", "care_food.py"), "\ndef drawing(name):",
                 "\ndef plum():\n    return [circle(0, 0, 70, \"#9a6ad4\")]\n\n\ndef drawing(name):")
            symbols = run_generator(tmp, "care_food.py")
            self.assertIn("Food_plum", symbols)
            self.assertEqual(symbols["FoodHolder"]["frames"], 18)  # seventeen foods, then the empty plate

    def test_a_food_row_without_a_drawing_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            scratch_repo(tmp)
            edit(os.path.join(tmp, "game", "state", "FoodTable.hpp"), '    FoodRow{"cake", 60, 1},\n',
                 '    FoodRow{"cake", 60, 1},\n    FoodRow{"plum", 20, 0.4},\n')
            with self.assertRaisesRegex(AssertionError, "def plum"):
                run_generator(tmp, "care_food.py")

    # A fifth room as docs/wardrobe.md adds one: its furnished art with three places, then its row.
    ATTIC_ART = ('\nS["AtticArt"] = clip([\n    layer("category_1", symbol="RoomWall"),\n'
                 '    layer("category_2", symbol="RoomFloor"),\n    layer("category_3", 90, 300, symbol="RoomWindow"),\n])\n')
    LAST_ROOM = '    RoomRow{"BathroomArt", 4, {0, 50, VIDEO_PRICE, 125}},\n'

    def add_room(self, tmp, places):
        edit(os.path.join(tmp, "tools", "art", "care_rooms.py"), "\nwrite(\"care_rooms.json\"",
             self.ATTIC_ART + "\nwrite(\"care_rooms.json\"")
        edit(os.path.join(tmp, "game", "state", "RoomTable.hpp"), self.LAST_ROOM,
             self.LAST_ROOM + '    RoomRow{"AtticArt", %d, {0, 20, VIDEO_PRICE, 40}},\n' % places)

    def test_a_new_room_row_with_its_art_gets_a_decoration_page(self):
        with tempfile.TemporaryDirectory() as tmp:
            scratch_repo(tmp)
            self.add_room(tmp, 3)
            symbols = run_generator(tmp, "wardrobe.py")
            pages = symbols["ROOMDECORATION"]
            self.assertEqual(pages["frames"], 5)
            self.assertEqual([l["symbol"] for l in pages["layers"] if l["name"] == "decoration"],
                             ["Decoration_%d" % r for r in range(1, 6)])
            page = [l["name"] for l in symbols["Decoration_5"]["layers"]]
            self.assertEqual([n for n in page if n.startswith("frame_")], ["frame_1", "frame_2", "frame_3"])
            self.assertIn("room", page)
            self.assertIn("DecoPic_5_3_4", symbols)  # each place's four items, drawn from the room's art

    def test_a_room_row_that_miscounts_its_places_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            scratch_repo(tmp)
            self.add_room(tmp, 4)
            with self.assertRaisesRegex(AssertionError, "AtticArt.*4 places"):
                run_generator(tmp, "wardrobe.py")


if __name__ == "__main__":
    unittest.main(verbosity=2)
