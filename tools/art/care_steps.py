#!/usr/bin/env python3
"""Writes assets/scenes/care_steps.json: the washing screens and their tools.

- "BATHMENU": the bathroom with the two ways on, the bath and the teeth;
- "BATH": the tub with the bunny in it, the foams, the toys, the shower, the towel;
- "TEETH": the mouth close-up over the bunny, the dirt, the plaque and the food bits, the brush,
  the toothpaste and the floss;
- "HAIRSALON": the salon chair, the chooser over all eighteen hairstyles, the shampoo, the
  conditioner, the shower, the water drops and the dryer.

Run it after editing (python3 tools/art/care_steps.py) and commit the JSON beside it. The names
of the instances are what the game finds them by (game/care/Bath.cpp, Teeth.cpp, HairSalon.cpp
list them). Every tool is at least 150 x 150 stage units, so a small finger cannot miss it.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artkit import OUTLINE, clip, layer, text  # noqa: E402  (the texts, layers and clips the other screens write)
from pictures import WASH  # noqa: E402

LW = 5
WHITE = "#ffffff"
SKINS = ["#fff8f1", "#f4cfa6", "#dedde8", "#ffd0e0", "#ddd0ff", "#c9efdc"]  # tools/art/bunny.py
S = {}


def keyed(name, symbol, keys, **kw):
    d = {"name": name, "symbol": symbol, "keys": keys}
    d.update(kw)
    return d


def shape(items):
    return {"type": "shape", "items": items}


def circle(x, y, r, fill, stroke=OUTLINE, width=LW):
    d = {"circle": [x, y, r], "fill": fill}
    if stroke:
        d["stroke"] = stroke
        d["width"] = width
    return d


def ellipse(x, y, rx, ry, fill, stroke=OUTLINE, width=LW):
    d = {"ellipse": [x, y, rx, ry], "fill": fill}
    if stroke:
        d["stroke"] = stroke
        d["width"] = width
    return d


def rect(x, y, w, h, fill, r=0, stroke=OUTLINE, width=LW):
    d = {"rect": [x, y, w, h], "fill": fill}
    if r:
        d["radius"] = r
    if stroke:
        d["stroke"] = stroke
        d["width"] = width
    return d


def path(p, fill=None, stroke=OUTLINE, width=LW):
    d = {"path": p}
    if fill:
        d["fill"] = fill
    if stroke:
        d["stroke"] = stroke
        d["width"] = width
    return d


def grab_area(w, h):
    """An invisible pad that takes touches, so the whole tool is easy to grab."""
    return rect(-w / 2, -h / 2, w, h, "#00000000", stroke=None)


def hit_box(x, y, w, h):
    return layer("hit_box", shape=[rect(x, y, w, h, "#00000000", stroke=None)])


def shine(x, y, s=1.0, fill="#fff6a8"):
    """A four-pointed sparkle."""
    pts = []
    for i in range(8):
        r = (22 if i % 2 == 0 else 7) * s
        a = math.radians(i * 45 - 90)
        pts += [round(x + r * math.cos(a), 1), round(y + r * math.sin(a), 1)]
    return {"poly": pts, "fill": fill, "stroke": OUTLINE, "width": 3}


def bubbles(cx, cy, w, h, n, tint="#ffffff", seed=1, rmin=14, rmax=34):
    """A soft cluster of foam bubbles spread over an ellipse."""
    out = []
    x = seed * 9301 + 49297
    for i in range(n):
        x = (x * 9301 + 49297) % 233280
        a = x / 233280 * math.tau
        x = (x * 9301 + 49297) % 233280
        d = math.sqrt(x / 233280)
        x = (x * 9301 + 49297) % 233280
        r = rmin + (rmax - rmin) * x / 233280
        bx, by = cx + math.cos(a) * d * w / 2, cy + math.sin(a) * d * h / 2
        # No outline and one highlight: foam sits over a moving bunny and is drawn every frame.
        out.append(circle(round(bx, 1), round(by, 1), round(r, 1), tint + "e6", "#8fc3e8", 2.5))
        out.append(circle(round(bx - r * 0.35, 1), round(by - r * 0.35, 1), round(r * 0.25, 1), WHITE, None))
    return out


def foam_clip(name, cx, cy, w, h, n, tint, seed):
    """Foam that bubbles gently while it is worked (the clip plays) and rests on frame 1."""
    S[name + "A"] = shape(bubbles(cx, cy, w, h, n, tint, seed))
    S[name + "B"] = shape(bubbles(cx, cy - h * 0.1, w * 0.8, h * 0.6, n // 2, tint, seed + 7, 10, 24))
    S[name] = clip([
        layer("foam", symbol=name + "A"),
        keyed("froth", name + "B", [{"frame": 1, "y": 0, "tween": True, "ease": "sineInOut"},
                                    {"frame": 16, "y": -12, "scale": 1.03, "tween": True, "ease": "sineInOut"},
                                    {"frame": 30, "y": 0, "scale": 1}]),
    ], frames=30)


def round_button(name, fill, dark, icon, r=75, anim=None):
    """A chunky round button with an icon; at least 150 across."""
    layers = [layer("shadow", shape=[circle(0, 8, r, dark, None)]),
              layer("face", shape=[circle(0, 0, r, fill), ellipse(-r * 0.25, -r * 0.45, r * 0.5, r * 0.22, "#ffffff55",
                                                                  None)]),
              layer("icon", shape=icon)]
    if anim:
        layers.append(layer("animation", symbol=anim))
    S[name] = clip(layers)
    return name


def bar():
    """The progress bar: a tall pill; "mask_bar" grows upwards from its foot."""
    S["StepBarFill"] = shape([rect(-22, -400, 44, 400, {"linear": [0, -400, 0, 0],
                                                        "stops": [[0, "#ffe27a"], [1, "#7fd48a"]]}, 22, None)])
    S["StepBar"] = clip([
        layer("back", shape=[rect(-34, -446, 68, 458, "#fff8ee", 34), rect(-22, -434, 44, 434, "#eadcf2", 22,
                                                                             None)]),
        layer("mask_bar", 0, -12, symbol="StepBarFill", scaleY=0),
        layer("star", 0, -446, shape=[shine(0, 0, 2.2, "#ffd45c")]),
    ])


def pill_button(name, label, w, fill, dark, icon=None, h=124, size=40):
    layers = [layer("shadow", shape=[rect(-w / 2, -h / 2 + 8, w, h, dark, h / 2, None)]),
              layer("face", shape=[rect(-w / 2, -h / 2, w, h, fill, h / 2),
                                   rect(-w / 2 + 20, -h / 2 + 12, w - 40, h / 3, "#ffffff55", h / 6, None)])]
    tx = -w / 2 + (h * 0.8 if icon else 0)
    tw = w - (h * 0.8 if icon else 0)
    if icon:
        layers.append(layer("icon", -w / 2 + h * 0.55, 0, shape=icon))
    layers.append(layer("label", tx, -size * 0.75, txt=text(label, size, WHITE, tw - 10, int(size * 1.5), outline=4,
                                                           oc=dark)))
    S[name] = clip(layers)
    return name


# --- icons ---------------------------------------------------------------------------------------
ICON_BACK = [path("M 22 -30 L -18 0 L 22 30", None, WHITE, 16)]
ICON_NEXT = [path("M -22 -30 L 18 0 L -22 30", None, WHITE, 16)]
ICON_TUB = [path("M -48 -6 L 48 -6 Q 46 34 0 36 Q -46 34 -48 -6 Z", WHITE, OUTLINE, 4),
            rect(-54, -14, 108, 12, "#bfe3ff", 6, OUTLINE, 4),
            circle(-20, -30, 10, WHITE, OUTLINE, 3), circle(2, -40, 14, WHITE, OUTLINE, 3),
            circle(26, -28, 9, WHITE, OUTLINE, 3)]
ICON_TOOTH = [path("M -32 -36 Q -40 -44 -22 -46 Q -8 -46 0 -38 Q 8 -46 22 -46 Q 40 -44 32 -36 "
                   "Q 40 -10 28 10 Q 22 44 12 44 Q 4 44 2 18 Q 0 10 -2 18 Q -4 44 -12 44 Q -22 44 -28 10 "
                   "Q -40 -10 -32 -36 Z", WHITE, OUTLINE, 4),
              shine(26, -34, 0.8)]
ICON_COMB = [rect(-44, -34, 88, 26, "#ffd1e3", 12, OUTLINE, 4)] + \
            [rect(-38 + i * 13, -10, 7, 40, "#ffd1e3", 3, OUTLINE, 3) for i in range(7)]
ICON_MOON = [path("M 10 -40 Q -40 -30 -34 10 Q -26 44 20 38 Q -10 20 -8 -6 Q -4 -30 10 -40 Z", "#fff0a6",
                  OUTLINE, 4), shine(26, -20, 0.7)]
ICON_HOUSE = [path("M -40 0 L 0 -36 L 40 0 L 40 38 L -40 38 Z", "#ffd6a5", OUTLINE, 4),
              rect(-12, 10, 24, 28, "#c98a6a", 4, OUTLINE, 3), path("M -48 4 L 0 -44 L 48 4", None, "#ff8f8f", 8)]
ICON_TICK = [path("M -30 0 L -8 24 L 32 -24", None, WHITE, 16)]
ICON_MAP = [path("M -40 -28 L -14 -36 L 14 -26 L 40 -34 L 40 30 L 14 38 L -14 28 L -40 36 Z", "#fff8ee", OUTLINE, 4),
            path("M -14 -36 L -14 28 M 14 -26 L 14 38", None, OUTLINE, 3), circle(24, -6, 7, "#ff8f8f", None)]
ICON_SHOP = [path("M -38 -10 L 38 -10 L 30 36 L -30 36 Z", "#ffd45c", OUTLINE, 4),
             path("M -18 -10 Q -18 -40 0 -40 Q 18 -40 18 -10", None, OUTLINE, 5)]

bar()
round_button("StepBackButton", "#7fc7ff", "#4a90c2", ICON_BACK, 68)
round_button("BathDoneButton", "#7fd48a", "#4f9f5b", ICON_TICK, 80)
round_button("ToSalonButton", "#ff9ec0", "#c96a8c", ICON_COMB, 80)
round_button("ToBathButton", "#7fc7ff", "#4a90c2", ICON_TUB, 80)
round_button("ToBedButton", "#9fb4ff", "#5f73c4", ICON_MOON, 80)
round_button("ToRoomButton", "#ffc15c", "#c98a2a", ICON_HOUSE, 80)
round_button("StepMapButton", "#7fc7ff", "#4a90c2", ICON_MAP, 68)
round_button("StepHomeButton", "#ffc15c", "#c98a2a", ICON_HOUSE, 68)
round_button("StepShopButton", "#ffc15c", "#c98a2a", ICON_SHOP, 68)

# A soft sparkle that turns above the menu buttons: the buttons' "animation".
S["MenuSparkle"] = clip([keyed("s", "MenuSparkleArt", [
    {"frame": 1, "x": 60, "y": -70, "scale": 0.6, "rotation": 0, "tween": True, "ease": "sineInOut"},
    {"frame": 30, "x": 66, "y": -78, "scale": 1, "rotation": 45, "tween": True, "ease": "sineInOut"},
    {"frame": 60, "x": 60, "y": -70, "scale": 0.6, "rotation": 90}])], frames=60)
S["MenuSparkleArt"] = shape([shine(0, 0, 1.2)])


# --- the bathroom backdrop ----------------------------------------------------------------------
def tiles(top, bottom, fill_a, fill_b, line):
    items = [rect(0, top, 800, bottom - top, {"linear": [0, top, 0, bottom], "stops": [[0, fill_a], [1, fill_b]]},
                  stroke=None)]
    grid = " ".join("M 0 %d L 800 %d" % (y, y) for y in range(top + 100, bottom, 100))
    grid += " " + " ".join("M %d %d L %d %d" % (x, top, x, bottom) for x in range(100, 800, 100))
    items.append(path(grid, None, line, 3))
    return items


# The bathroom itself, with its four furnishing places, is "BathroomArt" (tools/art/care_rooms.py):
# a layer named "room" shows it and the care base dresses its holders.

# --- the bath menu -------------------------------------------------------------------------------
round_button("MenuBathButton", "#7fc7ff", "#4a90c2", [dict(i) for i in ICON_TUB], 100, "MenuSparkle")
round_button("MenuTeethButton", "#ff9ec0", "#c96a8c", [dict(i) for i in ICON_TOOTH], 100, "MenuSparkle")
for b in ("MenuBathButton", "MenuTeethButton"):
    S[b]["layers"][2]["keys"][0]["scale"] = 1.6

S["BATHMENU"] = clip([
    layer("room", symbol="BathroomArt"),
    layer("rug", shape=[ellipse(400, 1120, 280, 70, "#ffc2d4"), ellipse(400, 1120, 200, 44, "#ffd9e4", None)]),
    # The screen base puts the bunny at (358.25, 47.75) at scale 1 in this holder: centred, feet on the rug.
    layer("baby_container", -348, 150, symbol="StepHolder"),
    layer("goto_BATH", 130, 900, symbol="MenuBathButton"),
    layer("goto_TEETH", 670, 900, symbol="MenuTeethButton"),
    layer("goto_MapScreen", 110, 1180, symbol="StepMapButton"),
    layer("shop", 690, 1180, symbol="StepShopButton"),
    layer("goto_RoomScreen", 90, 240, symbol="StepHomeButton"),  # where the kitchen has its way home
])
S["StepHolder"] = clip([])

# --- the bath ------------------------------------------------------------------------------------
TUB_TOP = 880
S["TubBack"] = shape([ellipse(400, TUB_TOP, 360, 60, "#e9f6ff"), ellipse(400, TUB_TOP + 6, 330, 44, "#9fd8ff", None)])
S["TubFront"] = shape([
    path("M 40 %d L 760 %d Q 770 1090 620 1130 L 180 1130 Q 30 1090 40 %d Z" % (TUB_TOP, TUB_TOP, TUB_TOP),
         "#f4f9fd"),
    rect(26, TUB_TOP - 20, 748, 40, "#ffffff", 20),
    ellipse(230, 1000, 60, 20, "#ffffff99", None),
    rect(150, 1120, 40, 60, "#d9a7ff", 14), rect(610, 1120, 40, 60, "#d9a7ff", 14)] +
    bubbles(400, TUB_TOP - 10, 640, 40, 10, "#d6ecff", 3, 20, 34))

# The bath items, over the bunny in the tub (its head around y 450 to 740, its chest below).
S["GelBlobsArt"] = shape([path("M %d %d q -16 26 0 34 q 16 -8 0 -34 Z" % (x, y), "#8fe0d0", OUTLINE, 3)
                          for x, y in ((330, 470), (420, 440), (480, 520), (300, 600), (520, 650), (400, 760),
                                       (330, 820), (470, 830))])
S["item_gel"] = clip([layer("blobs", symbol="GelBlobsArt")])
foam_clip("BathFoam", 400, 650, 420, 480, 28, "#d6ecff", 2)
S["BombFizzArt"] = shape([circle(x, y, r, c, OUTLINE, 3) for x, y, r, c in
                          ((320, 500, 16, "#ffb3d1"), (450, 470, 12, "#d4b8ff"), (500, 560, 18, "#ffb3d1"),
                           (300, 650, 12, "#d4b8ff"), (410, 600, 14, "#fff0a6"), (520, 720, 14, "#d4b8ff"),
                           (360, 780, 18, "#ffb3d1"), (460, 840, 12, "#fff0a6"))] +
                         [shine(380, 540, 0.8, "#ffd1e3"), shine(480, 660, 0.7, "#ffd1e3")])
S["item_fizz"] = clip([layer("fizz", symbol="BombFizzArt")])
foam_clip("BathPinkFoam", 400, 650, 420, 480, 28, "#ffd6e8", 5)
S["CleanShineArt"] = shape([shine(x, y, s) for x, y, s in
                            ((300, 460, 1.4), (500, 480, 1.1), (260, 660, 1.0), (540, 640, 1.5), (420, 820, 1.2),
                             (340, 880, 0.9), (470, 560, 0.8))] +
                           [path("M 250 400 Q 400 330 550 400", None, "#ffffffcc", 10)])
S["item_shine"] = clip([layer("shine", symbol="CleanShineArt")], frames=1)

# The tools. Frame 1 is each tool at rest; a press tool's frames are its animation.
def bottle(name, body, cap, label_col):
    S[name + "Art"] = shape([
        grab_area(160, 200),
        rect(-48, -50, 96, 130, body, 30),
        rect(-30, -10, 60, 50, label_col, 14, OUTLINE, 3),
        shine(0, 14, 0.7, WHITE),
        rect(-22, -86, 44, 40, cap, 10),
        rect(-8, -104, 16, 22, cap, 6, OUTLINE, 4)])
    S[name + "Drop"] = shape([path("M 0 0 q -16 26 0 34 q 16 -8 0 -34 Z", label_col, OUTLINE, 3)])
    # Tilt, squeeze out a drop that falls on the bunny, come back upright.
    S[name] = clip([
        keyed("bottle", name + "Art", [
            {"frame": 1, "rotation": 0, "tween": True, "ease": "backOut"},
            {"frame": 10, "rotation": -130, "x": -60, "y": -160, "tween": True, "ease": "sineInOut"},
            {"frame": 18, "rotation": -130, "x": -60, "y": -160, "scaleX": 0.85, "tween": True, "ease": "sineInOut"},
            {"frame": 26, "rotation": -130, "x": -60, "y": -160, "scaleX": 1, "tween": True, "ease": "quadInOut"},
            {"frame": 40, "rotation": 0, "x": 0, "y": 0}]),
        {"name": "drop", "symbol": name + "Drop", "from": 16, "to": 34,
         "keys": [{"frame": 16, "x": -160, "y": -200, "tween": True, "ease": "quadIn"},
                  {"frame": 34, "x": -230, "y": -120, "alpha": 0.2}]},
    ], frames=40, actions={"1": "stop", "40": "stop"})
    return name


bottle("GelBottle", "#8fe0d0", "#4fb3a0", "#d8fff5")
bottle("BombBottle", "#ffb3d1", "#d97aa6", "#fff0f6")

S["SpongeArt"] = shape([grab_area(180, 150), rect(-80, -52, 160, 104, "#ffe27a", 34),
                        circle(-40, -12, 10, "#f2c94c", None), circle(20, 18, 12, "#f2c94c", None),
                        circle(44, -22, 8, "#f2c94c", None), circle(-10, 26, 7, "#f2c94c", None)])
S["SpongeWet"] = shape(bubbles(0, -50, 190, 60, 10, "#d6ecff", 4, 12, 22))


def drag_tool(name, art, wet, hb):
    S[name] = clip([layer("art", symbol=art),
                    {"name": "wet", "symbol": wet, "from": 2, "to": 2, "keys": [{"frame": 2}]},
                    hit_box(*hb)], frames=2, actions={"1": "stop", "2": "stop"})


drag_tool("BathSponge", "SpongeArt", "SpongeWet", (-70, -60, 140, 110))

S["ShowerHeadArt"] = shape([grab_area(170, 190), rect(-14, 10, 28, 90, "#c9d6e3", 12),
                            path("M -70 -10 Q -70 -60 0 -60 Q 70 -60 70 -10 Z", "#dfe9f2"),
                            rect(-74, -16, 148, 22, "#b6c6d6", 11)] +
                           [circle(x, 0, 4, "#7ea3c4", None) for x in range(-56, 60, 16)])
S["WaterDropArt"] = shape([path("M 0 -14 Q -9 0 0 8 Q 9 0 0 -14 Z", "#9fd8ff", "#4a90c2", 2)])


def water_lines(name, n=7, spread=120, fall=220):
    """Streams of drops under a shower head, falling in a loop."""
    layers = []
    for i in range(n):
        x = -spread / 2 + spread * i / (n - 1)
        for k in range(3):
            f0 = 1 + k * 8 + (i % 3) * 3
            layers.append({"name": "", "symbol": "WaterDropArt", "from": 1, "to": 24,
                           "keys": [{"frame": 1, "x": round(x * 0.6, 1), "y": 20 + (f0 * 9) % fall,
                                     "tween": True, "ease": "linear"},
                                    {"frame": 24, "x": round(x * 1.3, 1), "y": 20 + (f0 * 9) % fall + fall,
                                     "alpha": 0.3}]})
    S[name] = clip(layers, frames=24)


water_lines("ShowerWater")
S["BathShower"] = clip([
    {"name": "water", "symbol": "ShowerWater", "from": 2, "to": 2, "keys": [{"frame": 2, "y": 6}]},
    layer("art", symbol="ShowerHeadArt"),
    hit_box(-80, 10, 160, 200),
], frames=2, actions={"1": "stop", "2": "stop"})

S["TowelArt"] = shape([grab_area(190, 160),
                       rect(-86, -54, 172, 108, "#ffb3c7", 24),
                       path("M -86 -14 L 86 -14 M -86 18 L 86 18", None, "#ffffffaa", 8),
                       rect(-86, 30, 172, 24, "#ff97b1", 12)])
S["TowelOpen"] = shape([path("M -100 -70 Q 0 -100 100 -70 L 110 70 Q 0 40 -110 70 Z", "#ffb3c7"),
                        path("M -96 -30 Q 0 -56 96 -30", None, "#ffffffaa", 8)])
S["BathTowel"] = clip([
    {"name": "art", "symbol": "TowelArt", "from": 1, "to": 1, "keys": [{"frame": 1}]},
    {"name": "art", "symbol": "TowelOpen", "from": 2, "to": 2, "keys": [{"frame": 2}]},
    hit_box(-80, -60, 160, 120)], frames=2, actions={"1": "stop", "2": "stop"})

# The toys on the rim: one per frame, a tap shows the next.
S["ToyDuck"] = shape([ellipse(0, 10, 62, 40, "#ffe27a"), circle(34, -30, 30, "#ffe27a"),
                      path("M 58 -32 L 84 -24 L 58 -18 Z", "#ffa552", OUTLINE, 4), circle(40, -36, 5, OUTLINE, None),
                      path("M -40 0 Q -10 20 20 4", None, "#f2c94c", 6)])
S["ToyBoat"] = shape([path("M -66 0 L 66 0 L 44 36 L -44 36 Z", "#ff8f8f"), rect(-4, -70, 8, 72, "#c9a27a", 3),
                      path("M 4 -66 L 50 -8 L 4 -8 Z", "#ffffff", OUTLINE, 4)])
S["ToyFish"] = shape([ellipse(0, 0, 54, 34, "#9fd8ff"), path("M 48 0 L 80 -28 L 80 28 Z", "#7fc7ff"),
                      circle(-26, -6, 7, OUTLINE, None), path("M -4 -30 Q 10 -10 -4 30", None, "#7fc7ff", 5)])
S["ToyBall"] = shape([circle(0, 0, 48, "#ffffff"), path("M -48 0 Q 0 -30 48 0", None, "#ff8f8f", 12),
                      path("M -40 24 Q 0 0 40 24", None, "#7fc7ff", 12)])
S["BathToys"] = clip([
    layer("pad", shape=[grab_area(190, 170)]),
] + [{"name": "toy", "symbol": t, "from": i + 1, "to": i + 1, "keys": [{"frame": i + 1, "y": -20}]}
     for i, t in enumerate(("ToyDuck", "ToyBoat", "ToyFish", "ToyBall"))],
    frames=4, actions={str(i): "stop" for i in range(1, 5)})

TOOL_AT = (640, 1160)  # where the bath's tools wait, right of the tub
S["BATH"] = clip([
    layer("room", symbol="BathroomArt"),
    layer("tub_back", symbol="TubBack"),
    # The screen base puts the bunny at (699.3, 60.55) at scale 0.838: centred, sitting in the tub.
    layer("baby_container", -626, 230, symbol="StepHolder"),
    layer("tub_front", symbol="TubFront"),
    layer("item_1", symbol="item_gel"),
    layer("item_2", symbol="BathFoam"),
    layer("item_3", symbol="item_fizz"),
    layer("item_4", symbol="BathPinkFoam"),
    layer("item_5", symbol="item_shine"),
    layer("zone", shape=[rect(220, 380, 360, 500, "#00000000", stroke=None)]),
    layer("toys", 150, 850, symbol="BathToys"),
    layer("loading_bar", 740, 900, symbol="StepBar"),
    layer("button_dragAnim_1", *TOOL_AT, symbol="GelBottle"),
    layer("button_dragAnim_3", *TOOL_AT, symbol="BombBottle"),
    layer("button_sponge", *TOOL_AT, symbol="BathSponge"),
    layer("button_shower", *TOOL_AT, symbol="BathShower"),
    layer("button_drag_5", *TOOL_AT, symbol="BathTowel"),
    layer("goto_BATHMENU", 90, 1200, symbol="StepBackButton"),
    layer("tool_hint", -500, 0, symbol="HandHint"),
    layer("goto_BATHMENU_1", 300, 1180, symbol="BathDoneButton", visible=False),
    layer("goto_HAIRSALON_1", 500, 1180, symbol="ToSalonButton", visible=False),
])

# --- teeth care ----------------------------------------------------------------------------------
MOUTH_Y = 760
TEETH_X = [-150, -90, -30, 30, 90, 150]
UPPER_Y, LOWER_Y = MOUTH_Y - 70, MOUTH_Y + 70


def tooth(x, y, up):
    d = 1 if up else -1
    return path("M %g %g L %g %g Q %g %g %g %g Q %g %g %g %g Z" % (
        x - 27, y - 40 * d, x + 27, y - 40 * d, x + 29, y + 30 * d, x, y + 36 * d, x - 29, y + 30 * d, x - 27,
        y - 40 * d), WHITE, OUTLINE, 4)


def muzzle(c):
    return [ellipse(0, 0, 330, 250, c), ellipse(-250, -120, 50, 30, "#ff93b088", None),
            ellipse(250, -120, 50, 30, "#ff93b088", None)]


S["MuzzleSkins"] = clip([{"name": "", "shape": muzzle(c), "from": i + 1, "to": i + 1, "keys": [{"frame": i + 1}]}
                         for i, c in enumerate(SKINS)], frames=len(SKINS),
                        actions={str(i + 1): "stop" for i in range(len(SKINS))})
S["MouthInside"] = shape([
    path("M -250 -110 Q 0 -150 250 -110 Q 290 0 250 110 Q 0 160 -250 110 Q -290 0 -250 -110 Z", "#b3475f",
         OUTLINE, 6),
    ellipse(0, 60, 150, 60, "#ff8fa8", None),
    path("M -240 -108 Q 0 -140 240 -108 L 236 -96 Q 0 -126 -236 -96 Z", "#ff9db8", None),
    path("M -240 108 Q 0 146 240 108 L 236 96 Q 0 132 -236 96 Z", "#ff9db8", None)] +
    [tooth(x, -70, True) for x in TEETH_X] + [tooth(x, 70, False) for x in TEETH_X])
S["TeethMouth"] = clip([
    layer("nose", symbol="MuzzleSkins"),
    layer("inside", symbol="MouthInside"),
])
S["TeethDirtArt"] = shape([ellipse(x + (9 if i % 2 else -7), y + (12 if y < 0 else -12), 20, 14, "#e8d27a99", None)
                           for i, x in enumerate(TEETH_X) for y in (-70, 70)])
S["TeethPlaqueArt"] = shape([path("M %g %g L %g %g" % (x - 30, y - 26, x - 30, y + 26), None, "#b8d86b", 10)
                             for x in TEETH_X[1:] + [180] for y in (-70, 70)])
foam_clip("TeethFoamClip", 0, 0, 520, 250, 30, "#d6ecff", 9)
FOOD_BITS = [("carrot", -120, -30), ("leaf", -60, -34), ("crumb", 0, -30), ("carrot", 62, -32), ("leaf", 120, -28),
             ("crumb", -150, 30), ("carrot", -90, 34), ("leaf", -30, 30), ("crumb", 34, 34), ("carrot", 92, 30),
             ("leaf", 148, 32)]
S["BitCarrot"] = shape([path("M -10 -8 L 12 -4 L 0 14 Z", "#ffa552", OUTLINE, 3)])
S["BitLeaf"] = shape([ellipse(0, 0, 11, 7, "#7fd48a", OUTLINE, 3)])
S["BitCrumb"] = shape([circle(0, 0, 8, "#e0b27a", OUTLINE, 3)])

S["BrushArt"] = shape([rect(-16, -40, 32, 170, "#7fc7ff", 16), rect(-22, -150, 44, 120, "#7fc7ff", 20),
                       rect(-30, -210, 60, 70, WHITE, 12, OUTLINE, 4),
                       path(" ".join("M %d -206 L %d -146" % (x, x) for x in (-16, -5, 6, 17)), None, "#c2e6fb", 4)])
S["PasteWorm"] = shape([path("M -26 -214 Q -10 -236 6 -220 Q 20 -236 30 -214", None, "#ff9db8", 14),
                        path("M -26 -214 Q -10 -236 6 -220 Q 20 -236 30 -214", None, WHITE, 5)])
S["CupArt"] = shape([grab_area(170, 200), path("M -60 -20 L 60 -20 L 50 90 L -50 90 Z", "#ffd1e3"),
                     ellipse(0, -20, 60, 14, "#ffb3c7")])
# Step 1: the brush rises from its cup.
S["BrushCup"] = clip([
    keyed("brush", "BrushArt", [{"frame": 1, "y": 0, "scale": 0.8, "rotation": 0, "tween": True, "ease": "backOut"},
                                {"frame": 20, "y": -150, "rotation": 20, "tween": True, "ease": "sineInOut"},
                                {"frame": 30, "y": -170, "rotation": 0, "alpha": 0}]),
    layer("cup", symbol="CupArt"),
], frames=30, actions={"1": "stop", "30": "stop"})
S["TubeArt"] = shape([grab_area(200, 170),
                      path("M -80 -40 L 50 -40 L 70 -20 L 70 20 L 50 40 L -80 40 Q -96 0 -80 -40 Z", "#ffffff"),
                      rect(-60, -26, 90, 52, "#ff9ec0", 14, OUTLINE, 3), shine(-16, 0, 0.8, WHITE)])
S["TubeCap"] = shape([rect(68, -18, 34, 36, "#7fd48a", 8)])
S["PasteBlob"] = shape([path("M 0 -10 Q 30 -26 48 -6 Q 30 14 0 10 Z", "#ff9db8", OUTLINE, 3)])
# Step 2: the cap comes off (frame 2, where it waits), then the tube squeezes out the paste.
S["PasteTube"] = clip([
    layer("tube", symbol="TubeArt"),
    keyed("cap", "TubeCap", [{"frame": 1}, {"frame": 2, "x": 40, "y": -50, "rotation": 40}]),
    {"name": "blob", "symbol": "PasteBlob", "from": 10, "to": 40,
     "keys": [{"frame": 10, "x": 100, "y": 0, "scale": 0.2, "tween": True, "ease": "quadOut"},
              {"frame": 30, "x": 120, "y": 0, "scale": 1.4, "tween": True, "ease": "quadIn"},
              {"frame": 40, "x": 120, "y": -80, "scale": 0.4, "alpha": 0}]},
], frames=40, actions={"1": "stop", "2": "stop", "40": "stop"})
# Step 3: the brush with its paste; held, it tilts and foams. Its origin is where the finger holds it.
S["BrushFoam"] = shape(bubbles(0, -190, 120, 60, 8, "#ffffff", 6, 10, 18))
S["DragBrush"] = clip([
    layer("pad", shape=[rect(-75, -230, 150, 300, "#00000000", stroke=None)]),
    layer("brush", 0, 40, symbol="BrushArt", scale=0.9),
    layer("paste", 0, 40, symbol="PasteWorm", scale=0.9),
    {"name": "foam", "symbol": "BrushFoam", "from": 2, "to": 2, "keys": [{"frame": 2, "y": 40, "scale": 0.9}]},
    hit_box(-34, -160, 68, 70),
], frames=2, actions={"1": "stop", "2": "stop"})
S["FlosserArt"] = shape([rect(-14, -40, 28, 150, "#b48be0", 14),
                         path("M -14 -40 L -60 -150 L -44 -156 L 0 -60 L 44 -156 L 60 -150 L 14 -40 Z", "#b48be0"),
                         path("M -52 -150 L 52 -150", None, WHITE, 5)])
S["Flosser"] = clip([
    layer("pad", shape=[rect(-75, -190, 150, 300, "#00000000", stroke=None)]),
    layer("art", 0, 20, symbol="FlosserArt"),
    {"name": "glint", "shape": [shine(0, -132, 0.6, WHITE)], "from": 2, "to": 2, "keys": [{"frame": 2}]},
    hit_box(-50, -140, 100, 30),
], frames=2, actions={"1": "stop", "2": "stop"})
S["SinkArt"] = shape([path("M 0 1040 L 800 1040 L 800 1280 L 0 1280 Z", "#fff8ee"),
                      rect(-10, 1020, 820, 40, "#ffffff", 20), path("M 0 1080 L 800 1080", None, "#eadcf2", 6)])

teeth_layers = [
    layer("wall", shape=tiles(0, 1280, "#e3f4ff", "#ffe9f2", "#cfe6f5")),
    # The screen base puts the bunny at (126.05, -380.75) at scale 1.616: its face fills the screen.
    layer("baby_container", -356, 80, symbol="StepHolder"),
    layer("mouth", 400, MOUTH_Y, symbol="TeethMouth"),
    layer("brush_remove", 400, MOUTH_Y, symbol="TeethDirt"),
    layer("airfloss_remove", 400, MOUTH_Y, symbol="TeethPlaque"),
]
S["TeethDirt"] = clip([layer("dirt", symbol="TeethDirtArt")])
S["TeethPlaque"] = clip([layer("plaque", symbol="TeethPlaqueArt")])
for i, (kind, x, y) in enumerate(FOOD_BITS):
    teeth_layers.append(layer("extra_%d" % (i + 1), 400 + x, MOUTH_Y + y, symbol="Bit" + kind.capitalize(),
                              rotation=(i * 37) % 90 - 45, scale=1.5))
teeth_layers += [
    layer("item_brush", 400, MOUTH_Y, symbol="TeethFoamClip"),
    layer("sink", symbol="SinkArt"),
    layer("loading_bar", 740, 560, symbol="StepBar", scale=0.8),
    layer("button_brush_1", 140, 1130, symbol="BrushCup"),
    layer("button_paste_2", 380, 1150, symbol="PasteTube"),
    layer("button_dragBrush_3", 620, 1110, symbol="DragBrush"),
    layer("button_floss_4", 620, 1110, symbol="Flosser"),
    layer("goto_BATHMENU", 90, 300, symbol="StepBackButton"),
    layer("tool_hint", -500, 0, symbol="HandHint"),
    layer("goto_BATHMENU_1", 300, 1170, symbol="BathDoneButton", visible=False),
    layer("goto_BATH_1", 500, 1170, symbol="ToBathButton", visible=False),
]
S["TEETH"] = clip(teeth_layers)

# --- the hair salon ------------------------------------------------------------------------------
S["SalonWall"] = shape([
    rect(0, 0, 800, 1280, {"linear": [0, 0, 0, 1280], "stops": [[0, "#efe3ff"], [1, "#ffe6f0"]]}, stroke=None),
    path(" ".join("M %d 240 L %d 900" % (x, x) for x in range(40, 800, 80)), None, "#e6d6fb", 14),
    rect(0, 900, 800, 380, "#f3d9c6", stroke=None), rect(0, 900, 800, 16, "#e0bfa8", stroke=None)] +
    [rect(x, 960 + (x // 100 % 2) * 100, 100, 100, "#ead0bc", stroke=None) for x in range(0, 800, 200)])
S["SalonMirror"] = shape([rect(-250, -300, 500, 600, "#fff8ee", 250), rect(-226, -276, 452, 552, "#e6f4ff", 226),
                          path("M -150 -160 L -60 -250 M -170 -90 L -40 -220", None, "#ffffffcc", 14)] +
                         [circle(-250 + 500 * i / 6, -300 if i % 6 else -250, 16, "#fff0a6") for i in range(1, 6)])
S["SalonChair"] = shape([rect(-230, -60, 460, 160, "#ff9ec0", 60), rect(-260, 60, 520, 70, "#ff8fb1", 35),
                         rect(-30, 130, 60, 110, "#c9d6e3", 10), ellipse(0, 250, 150, 26, "#b6c6d6")])
S["HeadShampoo"] = shape([path("M %d %d q -16 26 0 34 q 16 -8 0 -34 Z" % (x, y), "#9fd8ff", OUTLINE, 3)
                          for x, y in ((300, 260), (380, 230), (460, 240), (520, 290), (270, 330), (420, 300))])
S["item_salon_gel"] = clip([layer("blobs", symbol="HeadShampoo")])
foam_clip("SalonFoam", 400, 300, 440, 200, 28, "#d6ecff", 11)
S["HeadConditioner"] = shape([path("M %d %d q -16 26 0 34 q 16 -8 0 -34 Z" % (x, y), "#ffb3d1", OUTLINE, 3)
                              for x, y in ((290, 270), (370, 236), (450, 250), (530, 280), (330, 320), (470, 320))])
S["item_salon_cond"] = clip([layer("blobs", symbol="HeadConditioner")])
foam_clip("SalonPinkFoam", 400, 300, 440, 200, 36, "#ffd6e8", 13)
S["HairShine"] = shape([shine(x, y, s) for x, y, s in ((280, 250, 1.3), (400, 200, 1.6), (520, 260, 1.2),
                                                      (340, 330, 0.9), (470, 340, 1.0))])
S["item_salon_shine"] = clip([layer("shine", symbol="HairShine")])
S["HairDrops"] = shape([path("M %d %d Q %d %d %d %d Q %d %d %d %d Z" % (x, y - 16, x - 11, y, x, y + 10, x + 11, y, x,
                                                                      y - 16), "#9fd8ff", "#4a90c2", 3)
                        for x, y in ((250, 280), (310, 230), (380, 210), (450, 220), (520, 250), (560, 320),
                                     (230, 360), (330, 300), (420, 290), (500, 330), (290, 400), (540, 410))])
S["remove_drops"] = clip([layer("drops", symbol="HairDrops")])

bottle("ShampooBottle", "#9fd8ff", "#5fa8d8", "#e6f6ff")
bottle("ConditionerBottle", "#ffb3d1", "#d97aa6", "#fff0f6")
S["ScrubArt"] = shape([grab_area(170, 170), rect(-20, 10, 40, 70, "#b48be0", 16), ellipse(0, -20, 74, 46, "#d3c2f4"),
                       path(" ".join("M %d -52 L %d -70" % (x, x) for x in range(-50, 60, 14)), None, "#b48be0",
                            6)])
S["ScrubWet"] = shape(bubbles(0, -70, 160, 40, 8, "#ffffff", 8, 10, 18))
drag_tool("SalonScrub", "ScrubArt", "ScrubWet", (-70, -70, 140, 90))
S["DryerArt"] = shape([grab_area(190, 190), rect(-20, 0, 40, 90, "#ff8fb1", 16),
                       path("M -80 -40 Q -80 -90 -20 -90 L 40 -90 Q 40 0 -20 10 Q -80 10 -80 -40 Z", "#ffb3c7"),
                       rect(40, -82, 40, 60, "#ff8fb1", 10), circle(-30, -40, 22, "#fff0f6")])
S["DryerAir"] = clip([{"name": "", "shape": [path("M 90 %d Q 120 %d 150 %d" % (y, y - 14, y), None, "#ffffffcc", 6)],
                       "from": 1, "to": 16, "keys": [{"frame": 1, "x": 0, "tween": True},
                                                     {"frame": 16, "x": 40, "alpha": 0}]}
                      for y in (-70, -52, -34)], frames=16)
S["SalonDryer"] = clip([
    layer("art", symbol="DryerArt"),
    {"name": "air", "symbol": "DryerAir", "from": 2, "to": 2, "keys": [{"frame": 2}]},
    hit_box(-20, -120, 220, 130)], frames=2, actions={"1": "stop", "2": "stop"})

# The chooser: three pages of six hairstyles; each card shows the bunny's head wearing it.
def hair_card(n):
    name = "HairCard%d" % n
    S[name] = clip([
        layer("card", shape=[rect(-72, -72, 144, 144, "#fff8ee", 30), rect(-60, -60, 120, 120, "#f4e9ff", 24, None)]),
        {"name": "head", "symbol": "BunnySkinHead", "keys": [{"frame": 1, "y": 56, "scale": 0.36,
                                                              "frame_of_child": 1}]},
        layer("face", 0, 56, shape=[circle(-27, -63, 9, "#3d2a38", None), circle(27, -63, 9, "#3d2a38", None),
                                    ellipse(0, -40, 7, 5, "#ff9db8", None)]),
        {"name": "hair", "symbol": "BunnyHair", "keys": [{"frame": 1, "y": 56, "scale": 0.36, "frame_of_child": n}]},
    ])
    return name


PER_PAGE = 6
PAGES = 18 // PER_PAGE
chooser = [layer("panel", shape=[rect(-390, -270, 780, 540, "#fff8ee", 60), rect(-360, -246, 720, 70, "#ffc9d6", 30,
                                                                                 None)]),
           layer("title", -360, -240, txt=text("Pick a hairdo!", 42, WHITE, 720, 60, outline=4, oc="#d16b8a"))]
for p in range(PAGES):
    for k in range(PER_PAGE):
        n = p * PER_PAGE + k + 1
        col, row = k % 3, k // 3
        chooser.append(layer("hair_%d" % n, -160 + col * 160, -80 + row * 160, symbol=hair_card(n),
                             **{"from": p + 1, "to": p + 1}))
    chooser.append({"name": "dots", "shape": [circle(-40 + 40 * i, 232, 12 if i == p else 8,
                                                     "#d16b8a" if i == p else "#eadcf2", None) for i in range(PAGES)],
                    "from": p + 1, "to": p + 1, "keys": [{"frame": p + 1}]})
# The pages' arrows are drawn as the way back is (StepBackButton): one arrow for the whole screen,
# only their colour tells paging from leaving.
round_button("ArrowLeft", "#ffc15c", "#c98a2a", ICON_BACK, 68)
round_button("ArrowRight", "#ffc15c", "#c98a2a", ICON_NEXT, 68)
pill_button("ChooserDone", "Wash!", 300, "#7fd48a", "#4f9f5b", WASH)
chooser += [layer("left", -320, 80, symbol="ArrowLeft"), layer("right", 320, 80, symbol="ArrowRight"),
            layer("close", 0, 365, symbol="ChooserDone")]  # clear of the panel's edge
S["HairChooser"] = clip(chooser, frames=PAGES, actions={str(i + 1): "stop" for i in range(PAGES)})

SALON_TOOL = (650, 1130)
S["HAIRSALON"] = clip([
    layer("wall", symbol="SalonWall"),
    layer("mirror", 400, 560, symbol="SalonMirror"),
    layer("chair", 400, 960, symbol="SalonChair"),
    # The screen base puts the bunny at (162.85, -286) at scale 1.3: its head in the mirror's middle.
    layer("baby_container", -270, 200, symbol="StepHolder"),
    layer("item_1", symbol="item_salon_gel"),
    layer("item_2", symbol="SalonFoam"),
    layer("item_3", symbol="item_salon_cond"),
    layer("item_4", symbol="SalonPinkFoam"),
    layer("item_5", symbol="item_salon_shine"),
    layer("remove_shower", symbol="remove_drops"),
    layer("zone", shape=[rect(200, 150, 400, 420, "#00000000", stroke=None)]),
    layer("loading_bar", 740, 900, symbol="StepBar"),
    layer("button_dragAnim_1", *SALON_TOOL, symbol="ShampooBottle"),
    layer("button_dragAnim_3", *SALON_TOOL, symbol="ConditionerBottle"),
    layer("button_sponge", *SALON_TOOL, symbol="SalonScrub"),
    layer("button_shower", *SALON_TOOL, symbol="BathShower"),
    layer("button_drag_5", *SALON_TOOL, symbol="SalonDryer"),
    layer("goto_RoomScreen", 90, 1200, symbol="StepBackButton"),
    layer("tool_hint", -500, 0, symbol="HandHint"),
    layer("goto_RoomScreen_1", 300, 1170, symbol="ToRoomButton", visible=False),
    layer("goto_BED_1", 500, 1170, symbol="ToBedButton", visible=False),
    layer("hair_container", 400, 820, symbol="HairChooser"),
])

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "care_steps.json")
with open(out, "w") as f:
    json.dump({"comment": "Written by tools/art/care_steps.py: edit that and run it.", "symbols": S}, f, indent=1)
    f.write("\n")
