#!/usr/bin/env python3
"""Writes assets/scenes/care_sleep.json: the bedroom screen ("BED") with its lamps, the blanket
over the pet, the night and the pointer at the lamp, and the gym ("GYM") with its exercise menu,
the zone to hold and the progress bar. Run it after editing (python3 tools/art/care_sleep.py);
the JSON is committed beside it. The bedroom itself ("BedroomArt") is in care_rooms.py; its
furnishing place 5, the lamp ("BedroomLamp"), is drawn here.

Bedroom ("BED"), in stage coordinates:
- "room": BedroomArt; the lamp hangs on the right wall, its middle at (640, 610);
- "under_4": a bedside rug matching the wall shelf, on the floor at (400, 1050);
- "over_3": the blanket of the chosen bed, drawn over the pet from y 690 to 910;
- "dark": the night, over everything; touches go through it to the lamp;
- "hint": a ring pulsing round the lamp; "goto_MapScreen" at (110, 1180), "shop" at (400, 1180)
  (the room's shop button: it opens the root's shop panel), "goto_RoomScreen" at (690, 1180).
Each lamp (`BedLamp1` to `BedLamp4`) has frame 1 light on and frame 2 light off, and a
transparent touch area of 180 x 200 round its middle.

Gym ("GYM"):
- "panel": the exercise menu, a column on the right, its five buttons
  "start_<animation>_<index>" 136 across at x 690, y 370 to 990; frame 1 shows the exercise,
  frame 2 the same with a green tick (done);
- "zone": one frame per exercise, labelled by the exercise's animation: a glowing pad 260 across
  where the finger holds;
- "loading_bar" at (70, 980) with "mask_bar" growing upwards from its foot (scaleY 0 to 1);
- "menu" at (690, 1180) reopens the menu; "goto_RoomScreen" at (110, 1180) goes home.
"""
import math

from artkit import OUTLINE, S, clip, icon_button, layer, r1, two_frames, write

W, H = 800, 1280


def star(cx, cy, r, fill, points=5, inner=0.45):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts += [r1(cx + rr * math.cos(a)), r1(cy + rr * math.sin(a))]
    return {"poly": pts, "fill": fill}


# === the bedroom's lamps (furnishing place 5 of room 3) =============================================
TOUCH = {"rect": [-90, -100, 180, 200], "fill": "#00000000"}   # a finger-sized target round the lamp


def glow(r=120):
    return {"circle": [0, 10, r], "fill": {"radial": [0, 10, 10, 0, 10, r],
                                           "stops": [[0, "#fff6c9dd"], [0.5, "#fff0a666"], [1, "#fff0a600"]]}}


def mount():
    return [{"rect": [40, -70, 30, 40], "radius": 8, "fill": "#c9a27a", "stroke": OUTLINE, "width": 4},
            {"path": "M 40 -50 Q 0 -60 0 -30", "stroke": OUTLINE, "width": 7}]


def cone_lamp(shade, lit):
    return mount() + [
        {"path": "M -56 40 L -30 -36 L 30 -36 L 56 40 Z", "fill": shade, "stroke": OUTLINE, "width": 5},
        {"path": "M -40 28 L -22 -24", "stroke": "#ffffff88", "width": 6},
        {"ellipse": [0, 50, 22, 16], "fill": lit, "stroke": OUTLINE, "width": 4}]


def dome_lamp(shade, dots, lit):
    return mount() + [
        {"ellipse": [0, 52, 20, 14], "fill": lit, "stroke": OUTLINE, "width": 4},
        {"path": "M -64 44 Q -64 -36 0 -36 Q 64 -36 64 44 Z", "fill": shade, "stroke": OUTLINE, "width": 5}] + [
        {"circle": [x, y, 9], "fill": dots} for x, y in ((-30, 10), (0, -14), (30, 14), (-6, 28))]


def star_lamp(body, lit):
    s = star(0, 10, 62, body, inner=0.5)
    s.update(stroke=OUTLINE, width=5)
    return mount() + [s, {"circle": [0, 14, 18], "fill": lit}]


def moon_lamp(body, lit):
    return mount() + [
        {"circle": [0, 14, 58], "fill": body, "stroke": OUTLINE, "width": 5},
        {"circle": [24, 0, 46], "fill": lit},
        {"path": "M 0 -44 Q 0 -60 0 -44", "stroke": OUTLINE, "width": 4},
        star(-26, 40, 9, "#ffffff")]


LAMPS = [  # (lit frame, unlit frame)
    (cone_lamp("#fff0a6", "#fffbe0"), cone_lamp("#d9cfa8", "#b8b09a")),
    (dome_lamp("#ffb3c8", "#ffffff", "#fffbe0"), dome_lamp("#c9a4b0", "#e0d4d8", "#b8b09a")),
    (star_lamp("#ffd45c", "#fffbe0"), star_lamp("#c9b07a", "#b8b09a")),
    (moon_lamp("#fff6c9", "#bfe3ff"), moon_lamp("#d6d0b8", "#9fb0c4")),
]
for i, (lit, unlit) in enumerate(LAMPS, 1):
    two_frames("BedLamp%d" % i, [TOUCH, glow()] + lit, [TOUCH] + unlit)
# The place's holder: item n is lamp n, its first (only) child, so code finds the lamp in place.
S["BedroomLamp"] = clip([{"name": "lamp", "symbol": "BedLamp%d" % i, "from": i, "to": i, "keys": [{"frame": i}]}
                         for i in range(1, 5)], frames=4, actions={str(i): "stop" for i in range(1, 5)})


# === the blanket over the pet (one per bed of care_rooms.py) =======================================
def blanket(fill, fold, pattern):
    return [{"path": "M 236 730 Q 470 676 712 716 L 716 906 Q 470 930 226 904 Z", "fill": fill,
             "stroke": OUTLINE, "width": 5},
            {"path": "M 236 730 Q 470 676 712 716 L 712 756 Q 470 716 238 770 Z", "fill": fold,
             "stroke": OUTLINE, "width": 4}] + pattern


def hearts(c):
    out = []
    for x in (330, 470, 610):
        s, cy = 16, 840
        out.append({"path": f"M {x} {cy + s * 0.9} C {x - s * 1.6} {cy - s * 0.2} {x - s * 0.7} {cy - s * 1.3} {x} "
                            f"{cy - s * 0.45} C {x + s * 0.7} {cy - s * 1.3} {x + s * 1.6} {cy - s * 0.2} {x} {cy + s * 0.9} Z",
                    "fill": c})
    return out


S["BedBlanket"] = clip([
    {"name": "item", "shape": shape, "from": i + 1, "to": i + 1, "keys": [{"frame": i + 1}]}
    for i, shape in enumerate([
        blanket("#ff9ec0", "#ffc2d6", hearts("#ffffff")),
        blanket("#9fd0ff", "#c7e4ff", [star(x, 840, 18, "#ffffff") for x in (330, 470, 610)]),
        blanket("#a9e4a0", "#c9f0c2", [{"circle": [x, 840, 14], "fill": "#ffffff"} for x in (330, 470, 610)]),
        blanket("#fff1c4", "#fff8e0", [{"circle": [x, 846, 12], "fill": "#ffc9dc"} for x in (300, 380, 460, 540, 620)]),
    ])], frames=4, actions={str(i): "stop" for i in range(1, 5)})


# === the bedside rug, in the colours of the wall shelf (place 4), under everything on the floor ===
def rug(fill, trim, motif):
    return [{"ellipse": [400, 1050, 230, 52], "fill": fill, "stroke": OUTLINE, "width": 5},
            {"ellipse": [400, 1050, 180, 34], "stroke": trim, "width": 6}] + motif


S["BedsideRug"] = clip([
    {"name": "item", "shape": shape, "from": i + 1, "to": i + 1, "keys": [{"frame": i + 1}]}
    for i, shape in enumerate([
        rug("#e0b48a", "#fff1c4", [{"circle": [x, 1050, 8], "fill": "#fff1c4"} for x in (330, 400, 470)]),
        rug("#fff8ee", "#ffd45c", [star(x, 1050, 14, "#ffd45c") for x in (330, 400, 470)]),
        rug("#ffc48a", "#ffffff", [{"circle": [x, 1050, 10], "fill": "#ff9ec0"} for x in (330, 400, 470)]),
        rug("#c9b0f0", "#fff6c9", [star(x, 1050, 12, "#fff6c9") for x in (330, 400, 470)]),
    ])], frames=4, actions={str(i): "stop" for i in range(1, 5)})


# === the night and the pointer at the lamp =========================================================
# One flat tint: the night lies over the breathing pet and is redrawn with it every frame, and a
# gradient there costs twice the frame.
NIGHT = ([{"rect": [0, 0, W, H], "fill": "#161040bb"}] +
         # Glow-in-the-dark stars on the wall, so the night is friendly, not black.
         [star(x, y, r, "#fff6c9cc") for x, y, r in ((330, 300, 14), (470, 380, 10), (420, 250, 8), (760, 300, 12),
                                                     (300, 560, 9), (740, 780, 10), (60, 640, 11))])
S["NightDark"] = {"type": "shape", "items": NIGHT}

S["LampHint"] = clip([
    layer("touch", shape=[{"circle": [0, 0, 100], "fill": "#00000000"}]),
    {"name": "ring", "shape": [{"circle": [0, 0, 92], "stroke": "#fff6c9", "width": 8}],
     "keys": [{"frame": 1, "scale": 0.85, "alpha": 1, "tween": True, "ease": "sineOut"},
              {"frame": 40, "scale": 1.15, "alpha": 0.1}]},
    {"name": "spark", "shape": [star(0, 0, 22, "#ffffff")],
     "keys": [{"frame": 1, "x": 70, "y": -80, "scale": 0.4, "tween": True, "ease": "sineInOut"},
              {"frame": 20, "scale": 1.1, "rotation": 40, "tween": True, "ease": "sineInOut"},
              {"frame": 40, "scale": 0.4, "rotation": 80}]},
], frames=40)

MAP_ICON = [{"poly": [-38, -26, -12, -36, 12, -26, 38, -36, 38, 30, 12, 40, -12, 30, -38, 40], "fill": "#fff8ee",
             "stroke": OUTLINE, "width": 4},
            {"path": "M -12 -36 L -12 30 M 12 -26 L 12 40", "stroke": OUTLINE, "width": 3},
            {"path": "M -28 20 Q -10 -10 8 6 Q 20 16 28 -16", "stroke": "#ff8fa3", "width": 5},
            {"circle": [28, -16, 7], "fill": "#ff5f7e"}]
HOME_ICON = [{"poly": [-40, -2, 0, -38, 40, -2], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 4},
             {"rect": [-30, -4, 60, 42], "radius": 6, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
             {"rect": [-10, 12, 20, 26], "radius": 4, "fill": "#c99a6b", "stroke": OUTLINE, "width": 3}]
MENU_ICON = [{"rect": [-40, -34, 80, 68], "radius": 14, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}] + [
    it for y in (-16, 0, 16) for it in ({"circle": [-22, y, 6], "fill": "#7fd48a"},
                                        {"rect": [-10, y - 4, 38, 8], "radius": 4, "fill": OUTLINE})]
icon_button("BedMapButton", MAP_ICON, "#7fc7ff", "#4a90c2")
icon_button("CareHomeButton", HOME_ICON, "#ffc15c", "#c98a2a")
icon_button("GymMenuButton", MENU_ICON, "#b48be0", "#7d5aa8")

S["BED"] = clip([
    layer("room", symbol="BedroomArt"),
    layer("under_4", symbol="BedsideRug"),
    # The screen base puts the pet at (382.3, 303.1), scale 0.75, turned -10.5 degrees in this
    # holder: it sits up in bed, leaning back towards the pillow, its legs under the blanket.
    layer("baby_container", -420, -40, symbol="baby_container_art"),
    layer("over_3", symbol="BedBlanket"),
    layer("dark", symbol="NightDark"),
    layer("hint", 640, 610, symbol="LampHint"),
    layer("goto_MapScreen", 110, 1180, symbol="BedMapButton"),
    layer("goto_RoomScreen", 690, 1180, symbol="CareHomeButton"),
    layer("shop", 400, 1180, symbol="ShopRoomButton"),  # drawn in care_rooms.py
])


# === the gym =======================================================================================
GYM_FLOOR = 960


def figure(parts):
    """A stick pet drawn in white strokes in a 120 box round (0, 0): a head and limbs."""
    return [{"circle": [0, -36, 13], "fill": "#ffffff"}] + [{"path": p, "stroke": "#ffffff", "width": 9} for p in parts]


EXERCISES = [  # (animation label, icon, button colour, its shadow)
    ("Genoflexiuni", figure(["M 0 -22 L 0 8", "M -4 -14 L -34 -14", "M 4 -14 L 34 -14",
                             "M 0 8 L -24 20 L -16 42", "M 0 8 L 24 20 L 16 42"]), "#ff8fa3", "#c95f74"),
    ("Aerobic", figure(["M 0 -22 L 0 12", "M 0 -16 L -30 -44", "M 0 -16 L 30 -44",
                        "M 0 12 L -26 44", "M 0 12 L 26 44"]), "#ffc15c", "#c98a2a"),
    ("ExtensiiSold", figure(["M 0 -22 L 0 12", "M 0 -16 L -24 4", "M 0 -16 L 24 4",
                             "M 0 12 L -6 44", "M 0 12 L 38 -4"]), "#7fd48a", "#4f9f5b"),
    ("ExtensiiPicior", figure(["M 0 -22 L 0 12", "M 0 -16 L -24 6", "M 0 -16 L 24 6",
                               "M 0 12 L -4 44", "M 0 12 L 24 14 L 22 38"]), "#7fc7ff", "#4a90c2"),
    ("Fandari", figure(["M 0 -22 L 0 10", "M 0 -14 L -28 -2", "M 0 -14 L 28 -2",
                        "M 0 10 L -40 30 L -44 44", "M 0 10 L 30 44"]), "#b48be0", "#7d5aa8"),
]
TICK = [{"circle": [44, -44, 24], "fill": "#4fc46a", "stroke": OUTLINE, "width": 4},
        {"path": "M 32 -44 L 41 -34 L 57 -54", "stroke": "#ffffff", "width": 7}]


def start_face(icon, fill, dark, done):
    r = 68
    items = [{"circle": [0, 8, r], "fill": dark},
             {"circle": [0, 0, r], "fill": fill, "stroke": OUTLINE, "width": 5},
             {"ellipse": [0, -r * 0.6, r * 0.55, r * 0.2], "fill": "#ffffff55"}] + icon
    return items + (TICK if done else [])


for label, icon, fill, dark in EXERCISES:
    two_frames("Start" + label, start_face(icon, fill, dark, False), start_face(icon, fill, dark, True))

MENU_X, MENU_TOP, MENU_STEP = 690, 385, 155  # the first button clear of the root's settings button
S["GymMenu"] = clip(
    [layer("card", shape=[{"rect": [-96, -100, 192, 4 * MENU_STEP + 200], "radius": 60, "fill": "#00000022"},
                          {"rect": [-96, -110, 192, 4 * MENU_STEP + 200], "radius": 60, "fill": "#fff8ee",
                           "stroke": OUTLINE, "width": 5}])] +
    [layer("start_%s_%d" % (label, i), 0, i * MENU_STEP, symbol="Start" + label)
     for i, (label, _, _, _) in enumerate(EXERCISES)])


def pad(x, y, colour):
    """Where to hold: a soft glowing pad 260 across with a finger on it."""
    return [{"circle": [x, y, 130], "fill": {"radial": [x, y, 20, x, y, 130],
                                             "stops": [[0, colour + "ee"], [0.7, colour + "88"], [1, colour + "00"]]}},
            {"circle": [x, y, 96], "stroke": "#ffffff", "width": 8},
            {"ellipse": [x, y + 22, 26, 32], "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4},
            {"rect": [x - 11, y - 46, 22, 60], "radius": 11, "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4}]


PAD_AT = [(620, 860), (620, 470), (620, 660), (620, 760), (620, 960)]
S["GymZone"] = clip([{"name": "pad", "shape": pad(x, y, fill), "from": i + 1, "to": i + 1, "keys": [{"frame": i + 1}]}
                     for i, ((x, y), (_, _, fill, _)) in enumerate(zip(PAD_AT, EXERCISES))],
                    frames=5, labels={label: i + 1 for i, (label, _, _, _) in enumerate(EXERCISES)},
                    actions={str(i): "stop" for i in range(1, 6)})

BAR_H = 560
S["GymBar"] = clip([
    layer("back", shape=[{"rect": [-34, -BAR_H - 10, 68, BAR_H + 20], "radius": 34, "fill": "#fff8ee",
                          "stroke": OUTLINE, "width": 5}]),
    layer("mask_bar", symbol="GymBarFill"),
    layer("shine", shape=[{"rect": [-20, -BAR_H + 10, 10, BAR_H - 40], "radius": 5, "fill": "#ffffff66"}]),
    layer("star", 0, -BAR_H - 40, shape=[dict(star(0, 0, 40, "#ffd45c"), stroke=OUTLINE, width=4)]),
])
# Grows upwards from the bar's foot: its origin is the bottom, so scaleY is the progress.
S["GymBarFill"] = {"type": "shape", "items": [
    {"rect": [-24, -BAR_H, 48, BAR_H], "radius": 24, "fill": {"linear": [0, -BAR_H, 0, 0],
                                                             "stops": [[0, "#7fd48a"], [1, "#ffd45c"]]}}]}

WALL = ([{"rect": [0, 0, W, GYM_FLOOR], "fill": {"linear": [0, 0, 0, GYM_FLOOR], "stops": [[0, "#e3f7ec"], [1, "#c9eedb"]]}}] +
        [{"rect": [0, y, W, 26], "fill": c} for y, c in ((560, "#ffc9d6"), (600, "#ffe89a"), (640, "#bfe3ff"))] +
        [{"rect": [0, GYM_FLOOR - 22, W, 22], "fill": "#9fd6b4"}])
BARS = ([{"rect": [x, 250, 16, GYM_FLOOR - 250], "fill": "#e0a06a", "stroke": OUTLINE, "width": 3} for x in (140, 460)] +
        [{"rect": [140, y, 336, 12], "radius": 6, "fill": "#f2c89a", "stroke": OUTLINE, "width": 3}
         for y in range(290, GYM_FLOOR - 40, 80)])
FLOOR = ([{"rect": [0, GYM_FLOOR, W, H - GYM_FLOOR], "fill": "#e8c49a"}, {"rect": [0, GYM_FLOOR, W, 14], "fill": "#c9a070"}] +
         [{"rect": [0, y, W, 4], "fill": "#c9a070"} for y in range(GYM_FLOOR + 80, H, 80)] +
         [{"ellipse": [350, 1050, 250, 46], "fill": "#ff9ec0", "stroke": OUTLINE, "width": 5},   # the mat
          {"ellipse": [350, 1050, 190, 30], "stroke": "#ffffff", "width": 6}])


def dumbbell(x, y, c):
    return [{"rect": [x - 40, y - 6, 80, 12], "radius": 6, "fill": "#b8c4d6", "stroke": OUTLINE, "width": 3},
            {"rect": [x - 56, y - 22, 22, 44], "radius": 8, "fill": c, "stroke": OUTLINE, "width": 4},
            {"rect": [x + 34, y - 22, 22, 44], "radius": 8, "fill": c, "stroke": OUTLINE, "width": 4}]


PROPS = (dumbbell(620, 1120, "#ff8fa3") + dumbbell(520, 1190, "#7fc7ff") +
         [{"circle": [700, 890, 60], "fill": "#b48be0", "stroke": OUTLINE, "width": 5},      # a big ball
          {"path": "M 646 870 Q 700 910 754 870", "stroke": "#ffffff", "width": 6},
          {"rect": [270, 272, 260, 70], "radius": 35, "fill": "#ffd45c", "stroke": OUTLINE, "width": 5},  # banner
          star(310, 307, 22, "#ffffff"), star(400, 307, 22, "#ff8fa3"), star(490, 307, 22, "#ffffff")])

S["GymHall"] = {"type": "shape", "items": WALL + BARS + FLOOR + PROPS}

S["GYM"] = clip([
    layer("hall", symbol="GymHall"),
    # The screen base puts the pet at (106.4, 138.05), scale 0.8, in this holder: it stands on the
    # mat, its middle on x 350, its feet at y 1040.
    layer("baby_container", -68.4, 146, symbol="baby_container_art"),
    layer("zone", symbol="GymZone"),
    layer("loading_bar", 70, 980, symbol="GymBar"),
    layer("panel", MENU_X, MENU_TOP, symbol="GymMenu"),
    layer("menu", 690, 1180, symbol="GymMenuButton"),
    layer("goto_RoomScreen", 110, 1180, symbol="CareHomeButton"),
])

write("care_sleep.json", "Written by tools/art/care_sleep.py: edit that and run it.")
