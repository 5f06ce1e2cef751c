#!/usr/bin/env python3
"""Writes assets/scenes/care_places.json: the town map ("MapScreen"), the vet's room
("HOSPITAL"), the puzzle's level choice ("LevelSelect") and the stand-in of the booster choice
("BoosterStandIn", shown by the root as "booster_panel" until the puzzle comes). Run it after
editing (python3 tools/art/care_places.py); the JSON is committed beside it.

The map's places are buttons named by the game's scheme, each a little building at least 160
across with a picture on it (nothing to read):

| Instance           | Middle     | Building                         |
|--------------------|------------|----------------------------------|
| goto_GYM           | (188, 770) | the gym, a dumbbell on its sign  |
| open_match3        | (462, 285) | the sweet shop (the puzzle)      |
| goto_MALL          | (190, 470) | the mall, a shopping bag         |
| goto_HAIRSALON     | (620, 520) | the hair salon, a comb           |
| goto_HOSPITAL      | (610, 790) | the vet, a heart and a cross     |
| goto_RoomScreen    | (400, 1060)| home: the bunny's burrow house   |
| open_coming_soon   | (660, 1110)| a building site with cones       |

The hand hint points at the gym from (188.1, 849.2) and at the sweet shop from (462.05, 333.4):
its fingertip, 50 above, lands inside each.
"""
import math

from artkit import OUTLINE, S, button, card, clip, layer, text, write
from pictures import PLAY, TICK

W, H = 800, 1280


def star(cx, cy, r, fill):
    pts = []
    for i in range(10):
        a = math.pi * i / 5 - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.45
        pts += [round(cx + rr * math.cos(a), 1), round(cy + rr * math.sin(a), 1)]
    return {"poly": pts, "fill": fill, "stroke": OUTLINE, "width": 3}


def building(name, w, h, wall, roof, icon, sign="#fff8ee"):
    """A building centred on its origin, w x h with its roof, and a round sign with an icon."""
    top = -h / 2
    items = [{"ellipse": [0, h / 2 + 6, w / 2 + 10, 16], "fill": "#00000022"},
             {"rect": [-w / 2, top + h * 0.3, w, h * 0.7], "radius": 14, "fill": wall, "stroke": OUTLINE, "width": 5},
             {"path": f"M {-w / 2 - 16} {top + h * 0.34} L 0 {top} L {w / 2 + 16} {top + h * 0.34} Z", "fill": roof,
              "stroke": OUTLINE, "width": 5},
             {"rect": [-22, h / 2 - 56, 44, 56], "radius": 10, "fill": "#c99a6b", "stroke": OUTLINE, "width": 4},
             {"rect": [-w / 2 + 14, top + h * 0.5, 34, 30], "radius": 6, "fill": "#bfe3ff", "stroke": OUTLINE, "width": 3},
             {"rect": [w / 2 - 48, top + h * 0.5, 34, 30], "radius": 6, "fill": "#bfe3ff", "stroke": OUTLINE, "width": 3},
             {"circle": [0, top + h * 0.36, 30], "fill": sign, "stroke": OUTLINE, "width": 4}]
    S[name] = clip([layer("art", shape=items), layer("icon", 0, top + h * 0.36, shape=icon)])
    return name


DUMBBELL = [{"rect": [-20, -4, 40, 8], "fill": OUTLINE}, {"rect": [-26, -14, 10, 28], "radius": 4, "fill": "#ff8fa3"},
            {"rect": [16, -14, 10, 28], "radius": 4, "fill": "#ff8fa3"}]
CANDY = [{"circle": [0, 0, 14], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 3},
         {"poly": [-14, 0, -26, -10, -26, 10], "fill": "#ffd45c"}, {"poly": [14, 0, 26, -10, 26, 10], "fill": "#ffd45c"}]
BAG = [{"rect": [-16, -10, 32, 26], "radius": 5, "fill": "#b48be0", "stroke": OUTLINE, "width": 3},
       {"path": "M -8 -10 Q -8 -22 0 -22 Q 8 -22 8 -10", "stroke": OUTLINE, "width": 3}]
COMB = [{"rect": [-20, -12, 40, 10], "radius": 4, "fill": "#7fc7ff", "stroke": OUTLINE, "width": 3}] + \
       [{"rect": [-18 + i * 7, -2, 3, 14], "fill": "#7fc7ff"} for i in range(6)]
VET = [{"path": "M 0 14 C -26 -2 -14 -22 0 -10 C 14 -22 26 -2 0 14 Z", "fill": "#ff8fa3"},
       {"rect": [-3, -8, 6, 16], "fill": "#ffffff"}, {"rect": [-8, -3, 16, 6], "fill": "#ffffff"}]
HOME = [{"ellipse": [-8, -10, 5, 12], "fill": "#ffffff", "stroke": OUTLINE, "width": 2},
        {"ellipse": [8, -10, 5, 12], "fill": "#ffffff", "stroke": OUTLINE, "width": 2},
        {"circle": [0, 6, 12], "fill": "#ffffff", "stroke": OUTLINE, "width": 2}]

building("MapGym", 200, 190, "#ffd0a6", "#ff8f6b", DUMBBELL)
building("MapSweetShop", 190, 170, "#ffe0ec", "#ff8fb1", CANDY)
building("MapMall", 220, 190, "#e2d2fa", "#9f86d6", BAG)
building("MapSalon", 190, 180, "#d6f0ff", "#7fb8e8", COMB)
building("MapVet", 200, 190, "#ffffff", "#8fd0a0", VET)
building("MapHome", 220, 200, "#fff1c4", "#e8a86a", HOME, "#ffd0dc")
S["MapBuildingSite"] = clip([layer("art", shape=[
    {"ellipse": [0, 70, 110, 18], "fill": "#00000022"},
    {"rect": [-90, -40, 180, 110], "radius": 10, "fill": "#f2d2b4", "stroke": OUTLINE, "width": 5},
    {"path": "M -90 -40 L 90 -40 M -90 0 L 90 0 M -90 40 L 90 40 M -30 -40 L -30 70 M 30 -40 L 30 70",
     "stroke": "#d9b08c", "width": 4},
    {"path": "M 60 -40 L 60 -120 L -40 -120", "stroke": "#ffc15c", "width": 10},
    {"path": "M -40 -120 L -40 -96", "stroke": OUTLINE, "width": 4},
    {"poly": [-120, 72, -100, 10, -80, 72], "fill": "#ff9f5c", "stroke": OUTLINE, "width": 4},
    {"rect": [-111, 36, 22, 8], "fill": "#ffffff"},
    {"poly": [80, 72, 100, 10, 120, 72], "fill": "#ff9f5c", "stroke": OUTLINE, "width": 4},
    {"rect": [89, 36, 22, 8], "fill": "#ffffff"}])])

# One loop of road past every place, and a lane to the building site.
ROAD = "#f5e6c8"
loop = ("M 400 1060 Q 230 1040 188 860 Q 150 700 188 560 Q 200 380 462 330 Q 640 330 620 520 "
        "Q 600 640 610 790 Q 620 1000 400 1060 Z")
roads = [{"path": loop, "stroke": "#e8d2a8", "width": 66}, {"path": loop, "stroke": ROAD, "width": 52},
         {"path": "M 400 1060 Q 560 1130 660 1110", "stroke": "#e8d2a8", "width": 56},
         {"path": "M 400 1060 Q 560 1130 660 1110", "stroke": ROAD, "width": 42},
         {"rect": [300, 620, 220, 130], "radius": 60, "fill": "#9fd0ff", "stroke": OUTLINE, "width": 4},  # the pond
         {"ellipse": [360, 670, 30, 12], "fill": "#cfe8ff"}, {"ellipse": [460, 700, 20, 8], "fill": "#cfe8ff"}]
# Each tree is its own "tree", standing on its trunk's foot: poked, it sways about it.
S["MapTree"] = {"type": "shape", "items": [{"rect": [-6, -30, 12, 30], "fill": "#b98660"},
                                           {"circle": [0, -36, 30], "fill": "#8fd49a", "stroke": OUTLINE, "width": 3}]}
trees = [layer("tree", x, y + 30, symbol="MapTree")
         for x, y in ((60, 300), (70, 640), (740, 300), (760, 660), (300, 1180), (70, 1000),
                      (760, 960), (470, 880), (360, 560))]
S["MapScreen"] = clip([
    layer("grass", shape=[{"rect": [0, 0, W, H], "fill": {"linear": [0, 0, 0, H], "stops": [[0, "#c9efc4"], [1, "#a9dda6"]]}},
                          {"path": "M 0 180 Q 200 120 420 190 Q 620 250 800 170 L 800 0 L 0 0 Z", "fill": "#cfe8ff"},
                          {"path": "M 720 1280 Q 700 1160 800 1100 L 800 1280 Z", "fill": "#9fd0ff"}]),
    layer("roads", shape=roads),
    *trees,
    layer("flowers", shape=[{"circle": [x, y, 10], "fill": "#ffd1e3"} for x, y in
                            ((250, 620), (540, 680), (700, 1220), (120, 1220), (330, 870))]),
    layer("goto_MALL", 190, 470, symbol="MapMall"),
    layer("goto_HAIRSALON", 620, 520, symbol="MapSalon"),
    layer("open_match3", 462, 285, symbol="MapSweetShop"),
    layer("goto_HOSPITAL", 610, 790, symbol="MapVet"),
    layer("goto_GYM", 188, 770, symbol="MapGym"),
    layer("goto_RoomScreen", 400, 1060, symbol="MapHome"),
    layer("open_coming_soon", 660, 1110, symbol="MapBuildingSite"),
    # The way home while the house is not on the map yet (the first run's steps): the round house
    # of the care screens, hidden by the game whenever the house shows.
    layer("goto_RoomScreen_1", 110, 1180, symbol="CareHomeButton"),
])

# --- the vet's room: a bright, friendly clinic with the pet on the scale -----------------------------
S["baby_container_vet"] = clip([])
S["VetStethoscope"] = clip([layer("tool", shape=[
    {"rect": [-80, -150, 160, 200], "radius": 40, "fill": "#00000000"},
    {"path": "M -34 -128 Q -40 -70 0 -58 Q 40 -70 34 -128", "stroke": OUTLINE, "width": 13},
    {"path": "M -34 -128 Q -40 -70 0 -58 Q 40 -70 34 -128", "stroke": "#7fb8e8", "width": 7},
    {"path": "M 0 -58 Q -10 -26 0 -20", "stroke": OUTLINE, "width": 13},
    {"path": "M 0 -58 Q -10 -26 0 -20", "stroke": "#7fb8e8", "width": 7},
    {"circle": [-34, -130, 8], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 3},
    {"circle": [34, -130, 8], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 3},
    {"circle": [0, 0, 26], "fill": "#d9dee8", "stroke": OUTLINE, "width": 4},
    {"circle": [0, 0, 14], "fill": "#f4f8ff", "stroke": OUTLINE, "width": 3}])])
S["HOSPITAL"] = clip([
    layer("wall", shape=[{"rect": [0, 0, W, 900], "fill": {"linear": [0, 0, 0, 900], "stops": [[0, "#e6fbf4"], [1, "#cdf2e6"]]}},
                         {"rect": [0, 560, W, 26], "fill": "#a6e3cf"}, {"rect": [0, 880, W, 20], "fill": "#8fcfb8"}]),
    layer("floor", shape=[{"rect": [0, 900, W, 380], "fill": "#f4f8ff"}] +
                         [{"rect": [x, 900, 100, 380], "fill": "#e3ecfa"} for x in range(0, W, 200)]),
    layer("sign", 700, 330, scale=0.8, shape=[{"circle": [0, 0, 86], "fill": "#ffffff", "stroke": OUTLINE, "width": 6},
                                   {"path": "M 0 50 C -90 -10 -40 -80 0 -34 C 40 -80 90 -10 0 50 Z", "fill": "#ff8fa3",
                                    "stroke": OUTLINE, "width": 4},
                                   {"rect": [-9, -30, 18, 54], "radius": 4, "fill": "#ffffff"},
                                   {"rect": [-27, -12, 54, 18], "radius": 4, "fill": "#ffffff"}]),
    layer("cabinet", 10, 600, scale=0.8, shape=[{"rect": [0, 0, 170, 320], "radius": 16, "fill": "#ffffff", "stroke": OUTLINE, "width": 5},
                                     {"rect": [14, 14, 142, 130], "radius": 10, "fill": "#d6f0ff", "stroke": OUTLINE, "width": 3},
                                     {"rect": [30, 60, 26, 70], "radius": 8, "fill": "#ffb3c8", "stroke": OUTLINE, "width": 3},
                                     {"rect": [70, 50, 26, 80], "radius": 8, "fill": "#ffe27a", "stroke": OUTLINE, "width": 3},
                                     {"rect": [110, 70, 26, 60], "radius": 8, "fill": "#a9e4a0", "stroke": OUTLINE, "width": 3},
                                     {"rect": [14, 160, 142, 146], "radius": 10, "fill": "#f4f8ff", "stroke": OUTLINE, "width": 3},
                                     {"circle": [140, 232, 8], "fill": OUTLINE}]),
    layer("chart", 24, 300, scale=0.75, shape=[{"rect": [0, 0, 150, 200], "radius": 12, "fill": "#fff8ee", "stroke": OUTLINE, "width": 5},
                                    {"ellipse": [75, 70, 30, 40], "fill": "#ffc2d4"}, {"circle": [75, 130, 24], "fill": "#ffc2d4"},
                                    {"path": "M 20 170 L 130 170", "stroke": "#a6e3cf", "width": 8}]),
    layer("scale", 400, 1150, shape=[{"ellipse": [0, 0, 230, 50], "fill": "#bfe3ff", "stroke": OUTLINE, "width": 5},
                                     {"ellipse": [0, -8, 190, 34], "fill": "#d6f0ff"}]),
    layer("plant", 720, 880, shape=[{"ellipse": [0, -80, 28, 64], "fill": "#7fd48a", "stroke": OUTLINE, "width": 4},
                                    {"ellipse": [-36, -50, 22, 44], "fill": "#8fe09a", "stroke": OUTLINE, "width": 4},
                                    {"path": "M -40 -10 L 40 -10 L 30 60 L -30 60 Z", "fill": "#ff9f7a", "stroke": OUTLINE,
                                     "width": 5}]),
    # The screen base puts the pet at (-53.8, -107.95) at scale 1.2: its middle on x 400, its
    # feet on the scale at y 1150.
    layer("baby_container", -14, 124, symbol="baby_container_vet"),
    # The check-up: the stethoscope, its chest piece on its origin (laid on the bunny's chest), in a
    # finger-sized pad.
    layer("checkup", 150, 1060, symbol="VetStethoscope"),
    layer("goto_MapScreen", 140, 1190, symbol="MapButton"),
])

# --- the puzzle's level choice: a winding path of levels -----------------------------------------------
button("PlayButton", "Play!", 340, 130, size=50, icon=PLAY)
S["baby_container_levels"] = clip([])
path_dots = [(160, 1040), (300, 960), (460, 930), (600, 840), (620, 700), (480, 610), (320, 560), (220, 440), (330, 330),
             (500, 300)]
S["LevelSelect"] = clip([
    layer("sky", shape=[{"rect": [0, 0, W, H], "fill": {"linear": [0, 0, 0, H], "stops": [[0, "#ffe6f0"], [1, "#fff1dc"]]}}]),
    layer("path", shape=[{"path": "M " + " L ".join(f"{x} {y}" for x, y in path_dots), "stroke": "#ffd0dc", "width": 40}] +
                        [{"circle": [x, y, 40], "fill": "#ff9ec0" if i == 0 else "#ffffff", "stroke": OUTLINE, "width": 5}
                         for i, (x, y) in enumerate(path_dots)] +
                        [star(x, y, 20, "#ffd45c" if i == 0 else "#f1e4f7") for i, (x, y) in enumerate(path_dots)]),
    # The screen base puts the pet at (173.5, 48.8) at scale 0.59: beside the first level.
    layer("baby_container", -10, 470, symbol="baby_container_levels"),
    layer("goto_Match3", 560, 1150, symbol="PlayButton"),
    layer("goto_MapScreen", 140, 1150, symbol="MapButton"),
])

# --- the booster choice's stand-in --------------------------------------------------------------------
button("OkSoonButton", "OK", 260, 120, icon=TICK)
S["BoosterStandIn"] = clip([
    layer("card", shape=card(620, 600, band="#ffc9d6")),
    layer("title", -286, -262, txt=text("Sweet shop", 50, "#ffffff", 572, 70, outline=5, oc="#d16b8a")),
    layer("candy", 0, -70, shape=[{"circle": [0, 0, 60], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 5},
                                  {"path": "M -40 -20 Q 0 20 40 -20", "stroke": "#ffffff", "width": 10},
                                  {"poly": [-60, 0, -110, -40, -110, 40], "fill": "#ffd45c", "stroke": OUTLINE, "width": 5},
                                  {"poly": [60, 0, 110, -40, 110, 40], "fill": "#ffd45c", "stroke": OUTLINE, "width": 5}]),
    layer("message", -270, 20, txt=text("The puzzle game is coming soon!", 36, "#6d5a7d", 540, 110, bold=False)),
    layer("close_ok", 0, 215, symbol="OkSoonButton"),
    layer("close", 270, -260, symbol="CloseButton"),
])

write("care_places.json", "Written by tools/art/care_places.py: edit that and run it.")
