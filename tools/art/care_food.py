#!/usr/bin/env python3
"""Writes assets/scenes/care_food.json: the sixteen foods, the feeding screen "FOOD" and the food
shop "BUYFOOD".

Run it after editing (python3 tools/art/care_food.py); the JSON it writes is what the game loads
and is committed beside this script, so a build never needs to run it.

The foods are drawn in the bunny's style (tools/art/bunny.py: the same plum outline, soft fills
lit from the upper left) around their own middle, about 190 units across: big enough for a small
finger to grab. Frame i of "FoodHolder" shows food i; its last frame, 17, is the empty plate.

  1 apple      2 carrot     3 banana     4 strawberry  5 pear        6 grapes     7 cherries
  8 orange     9 cookie    10 cupcake   11 sandwich   12 cheese     13 pizza     14 pancakes
 15 spaghetti 16 carrot cake
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402  (texts and layers, as the other screens write them)
import bunny  # noqa: E402  (the shared palette and drawing helpers; it writes nothing on import)
from artkit import text  # noqa: E402
from bunny import (LINE, LW, catmull, circle, darken, ellipse, ellipse_pts, fill, filled,  # noqa: E402
                   lighten, r2, soft, star_pts, stroke)

ROOT = bunny.ROOT
OUT_FILE = os.path.join(ROOT, "assets", "scenes", "care_food.json")
FONT_COLOUR = "#6d5a7d"
S = {}

# The foods in the game's order, from its food table: food i is drawn by the function named as row i.
FOODS = [name for (name,) in artkit.table_rows("game/state/FoodTable.hpp", r'FoodRow\{"(\w+)", \d+, [\d.]+\}')]
EMPTY_FRAME = len(FOODS) + 1
GRAB = 150  # the least a food measures each way, for a small finger


# --- small helpers ------------------------------------------------------------------------------
def smooth(pts):
    return catmull(pts)


def lit(colour, cx, cy, r):
    """A fill lit from the upper left, as the bunny's fur is."""
    return soft(colour, cx, cy, r)


def blob(pts, colour, cx=0, cy=0, r=90, width=LW):
    return filled(smooth(pts), lit(colour, cx, cy, r), width)


def shine(cx, cy, rx, ry, a=0.7):
    return ellipse(cx, cy, rx, ry, bunny.alpha("#ffffff", a))


def leaf(x, y, length, angle, colour="#7fd48a"):
    """A leaf from (x, y) pointing along `angle` (degrees, 0 = right, clockwise)."""
    a = math.radians(angle)
    d = (math.cos(a), math.sin(a))
    n = (-d[1], d[0])
    tip = (x + d[0] * length, y + d[1] * length)
    mid = (x + d[0] * length * 0.5, y + d[1] * length * 0.5)
    w = length * 0.32
    p = "M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        r2(x), r2(y), r2(mid[0] + n[0] * w), r2(mid[1] + n[1] * w), r2(tip[0]), r2(tip[1]),
        r2(mid[0] - n[0] * w), r2(mid[1] - n[1] * w), r2(x), r2(y))
    vein = "M %s %s L %s %s" % (r2(x), r2(y), r2(x + d[0] * length * 0.75), r2(y + d[1] * length * 0.75))
    return [filled(p, lit(colour, mid[0], mid[1], length * 0.6)), stroke(vein, darken(colour, 0.3), 3)]


def stem(x0, y0, x1, y1, bend=8, colour="#9a6a4a", width=9):
    mx, my = (x0 + x1) / 2 + bend, (y0 + y1) / 2
    d = "M %s %s Q %s %s %s %s" % (r2(x0), r2(y0), r2(mx), r2(my), r2(x1), r2(y1))
    return [stroke(d, LINE, width + 2 * LW), stroke(d, colour, width)]


def ground_shadow(w=80, y=86):
    return ellipse(0, y, w, 12, "#7b536622")


# --- the sixteen foods ----------------------------------------------------------------------------
def apple():
    body = [(0, -52), (34, -70), (70, -52), (84, -8), (72, 44), (40, 80), (12, 76), (0, 70), (-12, 76),
            (-40, 80), (-72, 44), (-84, -8), (-70, -52), (-34, -70)]
    return ([ground_shadow(70)] + stem(0, -50, 6, -92, 10) + leaf(6, -80, 56, -25) +
            [blob(body, "#ff6b6b", -10, 0, 90), shine(-42, -30, 14, 22), shine(-30, 4, 6, 9, 0.5)])


def carrot():
    body = [(-42, -56), (0, -70), (42, -56), (30, 10), (12, 70), (0, 92), (-12, 70), (-30, 10)]
    tops = []
    for ang, ln in ((-120, 60), (-90, 72), (-60, 60)):
        tops += leaf(0, -62, ln, ang, "#7fd48a")
    lines = [stroke("M -30 -20 L -12 -22", darken("#ffa552", 0.35), 4),
             stroke("M 22 6 L 8 4", darken("#ffa552", 0.35), 4),
             stroke("M -18 34 L -6 34", darken("#ffa552", 0.35), 4)]
    return [ground_shadow(50, 96)] + tops + [blob(body, "#ffa552", -10, -10, 90)] + lines + [shine(-20, -40, 9, 18)]


def banana():
    outer = "M -86 -30 Q -70 62 8 70 Q 70 72 96 20 Q 70 40 18 36 Q -40 30 -62 -40 Z"
    return [ground_shadow(80, 82), filled(outer, lit("#ffe066", -10, 20, 100)),
            filled("M -86 -30 L -64 -42 L -60 -34 L -80 -22 Z", "#8a6a3a"),
            filled("M 96 20 L 104 14 L 108 22 L 98 28 Z", "#8a6a3a"),
            stroke("M -60 -20 Q -40 40 20 48", darken("#ffe066", 0.25), 4),
            shine(-50, 20, 8, 20, 0.6)]


def strawberry():
    body = [(0, -50), (40, -60), (74, -40), (78, 0), (56, 46), (22, 82), (0, 90), (-22, 82), (-56, 46),
            (-78, 0), (-74, -40), (-40, -60)]
    seeds = [ellipse(x, y, 4, 6, "#fff3a8") for x, y in
             ((-40, -20), (0, -24), (40, -20), (-52, 14), (-16, 10), (20, 12), (54, 12), (-28, 44), (8, 46),
              (36, 42), (-6, 72))]
    calyx = star_pts(0, -56, 46, 0.45, 6, -90)
    return ([ground_shadow(64, 94), blob(body, "#ff5f7e", -14, 0, 90)] + seeds +
            [filled(smooth(calyx), lit("#7fd48a", 0, -56, 46)), stroke("M 0 -62 L 4 -92", LINE, 7),
             shine(-44, -20, 10, 16, 0.55)])


def pear():
    body = [(0, -76), (18, -70), (28, -40), (36, -10), (66, 22), (72, 56), (48, 84), (0, 92), (-48, 84),
            (-72, 56), (-66, 22), (-36, -10), (-28, -40), (-18, -70)]
    return ([ground_shadow(64, 96)] + stem(0, -74, 8, -100, 8) + leaf(8, -88, 48, -20) +
            [blob(body, "#c9e26a", -14, 10, 100), shine(-40, 40, 12, 20), shine(-14, -40, 5, 12, 0.5)])


def grapes():
    berries = [(-40, -34), (0, -38), (40, -34), (-60, 4), (-20, 2), (20, 2), (60, 4), (-40, 40), (0, 40),
               (40, 40), (-20, 74), (20, 74)]
    out = [ground_shadow(60, 100)] + stem(0, -60, 4, -96, 6) + leaf(4, -84, 54, -30)
    for x, y in sorted(berries, key=lambda p: p[1]):
        out += [circle(x, y, 27, lit("#a98ad9", x, y, 27), LW), shine(x - 9, y - 10, 6, 8, 0.75)]
    return out


def cherries():
    out = [ground_shadow(80, 88)]
    out += stem(-40, 40, 8, -84, -24, "#7fb86a", 7) + stem(44, 44, 8, -84, 20, "#7fb86a", 7)
    out += leaf(8, -84, 58, -15)
    for x, y in ((-40, 44), (44, 48)):
        out += [circle(x, y, 40, lit("#ff5470", x, y, 40), LW), shine(x - 14, y - 14, 8, 12)]
    return out


def orange():
    dots = [circle(x, y, 3, darken("#ffa033", 0.2)) for x, y in
            ((-30, -20), (10, -40), (40, -10), (-44, 20), (0, 10), (30, 36), (-16, 50), (50, 30))]
    return ([ground_shadow(72, 90), circle(0, 8, 80, lit("#ffa033", 0, 8, 80), LW)] + dots +
            stem(0, -70, 2, -90, 4, "#8a6a3a", 8) + leaf(2, -80, 50, -30) + [shine(-34, -26, 16, 22)])


def cookie():
    edge = bunny.bumpy_pts(0, 0, 82, 9, 0.05, 72)
    chips = [filled(smooth(ellipse_pts(x, y, 11, 9, 8)), "#7a4a36", 3) for x, y in
             ((-36, -30), (18, -44), (44, 4), (-10, 8), (-44, 28), (20, 44), (-6, -60))]
    crumbs = [circle(x, y, 3, darken("#e0a86a", 0.15)) for x, y in ((-20, -10), (30, 24), (-30, 52), (50, -30))]
    return [ground_shadow(74, 88), filled(catmull(edge), lit("#e8b476", 0, 0, 82))] + chips + crumbs + \
        [shine(-40, -46, 12, 8, 0.5)]


def cupcake():
    wrapper = "M -62 0 L 62 0 L 44 86 L -44 86 Z"
    pleats = [stroke("M %d 4 L %d 84" % (x, int(x * 0.72)), darken("#ffb3c8", 0.25), 4) for x in (-36, -12, 12, 36)]
    frosting = [(-76, 6), (-74, -26), (-50, -46), (-30, -66), (0, -76), (30, -66), (50, -46), (74, -26), (76, 6),
                (40, 14), (0, 10), (-40, 14)]
    sprinkles = [filled("M %d %d l 12 -4 l 2 5 l -12 4 Z" % (x, y), c, 2) for x, y, c in
                 ((-40, -20, "#7fc7ff"), (8, -40, "#ffe066"), (34, -14, "#7fd48a"), (-12, -4, "#b48be0"))]
    return ([ground_shadow(60, 92), filled(wrapper, lit("#ffb3c8", 0, 40, 70))] + pleats +
            [blob(frosting, "#fff1f6", -20, -40, 80)] + sprinkles +
            [circle(0, -86, 18, lit("#ff5470", 0, -86, 18), LW), shine(-6, -92, 5, 6)])


def sandwich():
    bread = "M -86 60 L 0 -78 L 86 60 Q 0 76 -86 60 Z"
    crust = "M -96 66 L 0 -92 L 96 66 Q 0 86 -96 66 Z"
    lettuce = "M -80 40 Q -60 30 -40 44 Q -20 30 0 44 Q 20 30 40 44 Q 60 30 80 40 L 86 54 L -86 54 Z"
    return [ground_shadow(88, 92),
            filled(crust, lit("#d9955a", 0, 0, 100)), filled(bread, lit("#fff0cf", 0, 0, 90)),
            filled(lettuce, lit("#8fe09a", 0, 44, 80), 3.5),
            filled("M -72 56 L 72 56 L 66 68 L -66 68 Z", "#ffd45c", 3.5),
            filled("M -40 54 Q -20 44 0 54 Z", "#ff6b6b", 3), filled("M 12 54 Q 32 44 52 54 Z", "#ff6b6b", 3),
            shine(-14, -20, 10, 18, 0.5)]


def cheese():
    wedge = "M -86 60 L -86 -6 L 70 -70 L 86 -40 L 86 60 Z"
    top = "M -86 -6 L 70 -70 L 86 -40 L -70 14 Z"
    holes = [ellipse(x, y, rx, ry, "#f0b840", 3, LINE) for x, y, rx, ry in
             ((-50, 36, 14, 12), (10, 22, 10, 9), (50, 42, 16, 13), (-10, 48, 7, 6), (40, -40, 10, 5))]
    return [ground_shadow(90, 72), filled(wedge, lit("#ffd45c", -20, 10, 110)),
            filled(top, lit("#ffe48a", 0, -30, 80))] + holes + [shine(-50, 10, 18, 6, 0.5)]


def pizza():
    slice_ = "M 0 92 L -78 -52 Q 0 -78 78 -52 Z"
    crust = "M -86 -54 Q 0 -90 86 -54 Q 84 -36 78 -34 Q 0 -62 -78 -34 Q -86 -38 -86 -54 Z"
    drip = "M -62 -38 Q 0 -58 62 -38 L 40 6 Q 30 20 22 4 L 0 60 Q -8 72 -12 56 L -36 4 Q -46 20 -50 -2 Z"
    pep = [circle(x, y, r, lit("#e0485a", x, y, r), 3.5) for x, y, r in ((-30, -30, 14), (20, -26, 13), (-4, 14, 12))]
    return ([ground_shadow(60, 96), filled(slice_, lit("#f6c27a", 0, 0, 90)), filled(drip, lit("#ffe27a", 0, -10, 80), 3.5)] +
            pep + [filled(crust, lit("#d9955a", 0, -60, 90)), circle(18, 30, 5, "#7fd48a"), circle(-24, -6, 4, "#7fd48a")])


def pancakes():
    out = [ground_shadow(92, 92), ellipse(0, 76, 94, 18, "#ffffff", LW)]
    for i, y in enumerate((58, 30, 2)):
        out += [filled("M -84 %d Q -90 %d -84 %d Q 0 %d 84 %d Q 90 %d 84 %d Q 0 %d -84 %d Z" %
                       (y - 12, y, y + 10, y + 26, y + 10, y, y - 12, y - 26, y - 12), lit("#e8a860", 0, y, 90))]
    out += [filled("M -84 -10 Q 0 -40 84 -10 Q 60 4 50 18 Q 40 30 34 12 Q 0 -2 -30 10 Q -40 34 -50 10 Q -70 4 -84 -10 Z",
                   lit("#c9782a", 0, -10, 80), 3.5),
            filled("M -26 -28 L 22 -36 L 30 -16 L -18 -8 Z", lit("#fff3a8", 0, -22, 30), 3.5),
            shine(-50, -14, 14, 4, 0.5)]
    return out


def spaghetti():
    bowl = "M -92 -6 L 92 -6 Q 88 60 40 80 L -40 80 Q -88 60 -92 -6 Z"
    noodles = []
    for k, (x0, y0) in enumerate(((-70, -10), (-40, -30), (-10, -40), (20, -34), (50, -20))):
        noodles.append(stroke("M %d %d Q %d %d %d %d Q %d %d %d %d" %
                              (x0, y0 + 10, x0 + 16, y0 - 26, x0 + 30, y0, x0 + 42, y0 + 22, x0 + 56, y0 - 6),
                              "#ffe48a", 9))
    heap = filled(smooth([(-84, -6), (-70, -34), (-40, -52), (0, -60), (40, -52), (70, -34), (84, -6)]),
                  lit("#ffe48a", -10, -30, 80))
    balls = [circle(x, y, r, lit("#b5654a", x, y, r), LW) for x, y, r in ((-30, -36, 20), (18, -44, 22))]
    sauce = filled("M -40 -46 Q 0 -70 40 -50 Q 30 -30 0 -36 Q -30 -28 -40 -46 Z", lit("#ff6b5a", 0, -48, 40), 3.5)
    return ([ground_shadow(86, 90), heap] + noodles + [sauce] + balls +
            [filled(bowl, lit("#9fd8ff", -20, 20, 100)), stroke("M -70 14 Q 0 26 70 14", "#ffffff", 6), circle(40, -62, 6, "#7fd48a")])


def cake():
    out = [ground_shadow(92, 92), ellipse(0, 72, 96, 20, "#ffffff", LW)]
    out += [filled("M -80 10 L 80 10 L 80 62 Q 0 80 -80 62 Z", lit("#e09a5a", 0, 36, 90)),
            filled("M -80 30 Q 0 46 80 30 L 80 40 Q 0 56 -80 40 Z", "#fff6ea", 3),
            filled("M -66 -40 L 66 -40 L 66 12 Q 0 28 -66 12 Z", lit("#e09a5a", 0, -14, 80)),
            filled(smooth([(-70, -40), (-50, -56), (0, -62), (50, -56), (70, -40), (56, -24), (40, -34), (20, -22),
                           (0, -32), (-20, -22), (-40, -34), (-56, -24)]), lit("#fff6ea", -20, -50, 70)),
            filled(smooth([(-80, 10), (-60, 0), (60, 0), (80, 10), (64, 22), (40, 14), (0, 24), (-40, 14), (-64, 22)]),
                   lit("#fff6ea", -20, 6, 80), 3.5)]
    # a tiny carrot on top and a candle with a flame
    out += [filled("M -36 -62 L -12 -60 L -26 -32 Z", lit("#ffa552", -24, -52, 16), 3)] + leaf(-24, -62, 18, -100)
    out += [filled("M 18 -96 L 30 -96 L 30 -56 L 18 -56 Z", "#9fd8ff", 3),
            filled("M 24 -124 Q 36 -108 24 -98 Q 12 -108 24 -124 Z", lit("#ffd45c", 24, -110, 14), 3)]
    return out


def drawing(name):
    draw = globals().get(name)
    if not callable(draw):
        raise SystemExit("the food table names %s, which this script does not draw: add def %s()" % (name, name))
    return draw


DRAWINGS = [drawing(n) for n in FOODS]


def food_symbols():
    for i, (name, draw) in enumerate(zip(FOODS, DRAWINGS), start=1):
        # A clear square under every food keeps the thin ones (the carrot, the banana) easy to grab.
        grab = {"rect": [-GRAB / 2, -GRAB / 2, GRAB, GRAB], "fill": "#00000000"}
        S["Food_%s" % name] = {"type": "shape", "comment": "Food %d: %s." % (i, name), "items": [grab] + draw()}


# --- the food holder: frame i shows food i, the last frame the empty plate ----------------------------
def empty_plate():
    """The empty plate: a plate with crumbs and a bobbing basket that says 'go shopping'."""
    S["FoodEmptyPlateArt"] = {"type": "shape", "items": [
        ellipse(0, 40, 110, 34, "#ffffff", LW), ellipse(0, 36, 76, 20, "#f3ecf7"),
        circle(-30, 36, 4, "#e8b476"), circle(20, 40, 3, "#e8b476"), circle(40, 30, 3, "#e8b476"),
        # a tap target as big as the plate and the basket together
        {"rect": [-110, -110, 220, 190], "fill": "#00000000"}]}
    S["FoodBasket"] = {"type": "shape", "items": [
        stroke("M -44 -20 Q 0 -80 44 -20", LINE, 14), stroke("M -44 -20 Q 0 -80 44 -20", "#e8b476", 8),
        filled("M -62 -22 L 62 -22 L 48 40 L -48 40 Z", lit("#e8b476", 0, 0, 70)),
        stroke("M -30 -16 L -24 36 M 0 -16 L 0 36 M 30 -16 L 24 36", darken("#e8b476", 0.3), 4),
        circle(44, -34, 22, lit("#ffd45c", 44, -34, 22), LW), circle(44, -34, 11, "#ffe89a"),
        filled("M -8 -56 L 8 -56 L 8 -72 L 24 -72 L 24 -88 L 8 -88 L 8 -104 L -8 -104 L -8 -88 L -24 -88 "
               "L -24 -72 L -8 -72 Z", "#7fd48a", 3.5)]}
    S["FoodEmptyPlate"] = {"type": "clip", "frames": 60, "comment": "The basket bobs: tap the plate to go shopping.",
                           "layers": [{"name": "plate", "symbol": "FoodEmptyPlateArt"},
                                      {"name": "basket", "symbol": "FoodBasket",
                                       "keys": [{"frame": 1, "y": -30, "ease": "sineInOut"},
                                                {"frame": 30, "y": -46, "scale": 1.06, "ease": "sineInOut"},
                                                {"frame": 60, "y": -30, "scale": 1}]}]}


def food_holder():
    layers = [{"name": "food", "symbol": "Food_%s" % n, "from": i, "to": i} for i, n in enumerate(FOODS, start=1)]
    layers.append({"name": "plate", "symbol": "FoodEmptyPlate", "from": EMPTY_FRAME, "to": EMPTY_FRAME})
    S["FoodHolder"] = {"type": "clip", "comment": "Frame i: food i (1 to 16); frame 17: the empty plate.",
                       "frames": EMPTY_FRAME, "actions": {str(f): "stop" for f in range(1, EMPTY_FRAME + 1)},
                       "layers": layers}


# --- shared controls ----------------------------------------------------------------------------
def layer(name, symbol=None, x=0, y=0, **kw):
    """A layer of one instance, symbol first (most layers here show a symbol)."""
    return artkit.layer(name, r2(x), r2(y), symbol=symbol, **kw)


def arrow(name, direction):
    """A round arrow button, 140 across."""
    s = 1 if direction == "right" else -1
    S[name] = {"type": "shape", "items": [
        circle(0, 6, 70, "#7b536633"), circle(0, 0, 70, lit("#7fc7ff", 0, 0, 70), LW),
        filled("M %d -34 L %d 0 L %d 34 Z" % (-18 * s, 30 * s, -18 * s), "#ffffff", LW),
        shine(-30, -36, 18, 10, 0.55)]}


def round_button(name, icon, colour, r=70):
    S[name] = {"type": "shape", "items": [circle(0, 6, r, "#7b536633"), circle(0, 0, r, lit(colour, 0, 0, r), LW)]
               + icon + [shine(-r * 0.42, -r * 0.5, r * 0.26, r * 0.14, 0.55)]}


def controls():
    arrow("FoodArrowLeft", "left")
    arrow("FoodArrowRight", "right")
    S["FoodStock"] = {"type": "clip", "comment": "The number left of the food shown, in food_text.", "layers": [
        layer("badge", shape=[circle(0, 4, 46, "#7b536633"), circle(0, 0, 46, lit("#fff8ee", 0, 0, 46), LW)]),
        layer("food_text", x=-46, y=-26, txt=text("1", 40, FONT_COLOUR, 92, 54))]}
    house = [filled("M -38 6 L 0 -30 L 38 6 L 28 6 L 28 38 L -28 38 L -28 6 Z", "#fff8ee", LW),
             filled("M -10 38 L -10 14 L 10 14 L 10 38 Z", "#ff9ec0", 3.5)]
    round_button("FoodHomeButton", house, "#7fd48a", 66)
    bag = [filled("M -36 -12 L 36 -12 L 44 42 L -44 42 Z", "#fff8ee", LW),
           stroke("M -18 -12 Q -18 -44 0 -44 Q 18 -44 18 -12", LINE, 7), circle(0, 16, 12, "#ffd45c", 3.5)]
    round_button("FoodShopButton", bag, "#ffc15c", 66)
    mapicon = [filled("M -40 -30 L -14 -40 L 14 -30 L 40 -40 L 40 32 L 14 42 L -14 32 L -40 42 Z", "#fff8ee", LW),
               stroke("M -14 -40 L -14 32 M 14 -30 L 14 42", LINE, 3.5),
               filled("M 0 -16 Q 14 -16 14 -2 Q 14 10 0 22 Q -14 10 -14 -2 Q -14 -16 0 -16 Z", "#ff6b6b", 3.5)]
    round_button("FoodMapButton", mapicon, "#7fc7ff", 66)
    S["FoodZone"] = {"type": "shape", "comment": "The mouth: a food whose box touches this box is eaten.",
                     "items": [{"ellipse": [0, 0, 74, 44], "fill": "#00000000"}]}


# --- throwing up: a gentle green splash from the mouth that drips into a puddle ------------------
def barf():
    drop = [filled(smooth([(0, -22), (14, 0), (10, 16), (0, 20), (-10, 16), (-14, 0)]), lit("#a8e06a", 0, 0, 20), 3.5)]
    S["FoodBarfDrop"] = {"type": "shape", "items": drop}
    S["FoodBarfSplash"] = {"type": "shape", "items": [
        filled(smooth([(-90, 0), (-60, -26), (-20, -16), (0, -34), (30, -18), (70, -28), (96, 0), (60, 22), (0, 16),
                       (-50, 24)]), lit("#a8e06a", 0, 0, 90)),
        shine(-30, -10, 18, 6, 0.5)]}
    S["FoodBarfSwirl"] = {"type": "shape", "items": [
        stroke("M -18 0 Q -18 -18 0 -18 Q 18 -18 18 0 Q 18 12 6 12 Q -4 12 -4 2", "#7fb86a", 5)]}
    layers = [{"name": "splash", "symbol": "FoodBarfSplash", "from": 16, "to": 60,
               "keys": [{"frame": 16, "x": -140, "y": 300, "scaleX": 0.2, "scaleY": 0.2, "ease": "backOut"},
                        {"frame": 28, "scaleX": 1, "scaleY": 1, "tween": False},
                        {"frame": 50, "alpha": 1, "ease": "quadIn"}, {"frame": 60, "alpha": 0}]}]
    for k, (dx, delay) in enumerate(((-20, 0), (14, 3), (-4, 6), (24, 9), (-30, 12))):
        layers.append({"name": "drop_%d" % (k + 1), "symbol": "FoodBarfDrop", "from": 2 + delay, "to": 20 + delay,
                       "keys": [{"frame": 2 + delay, "x": 0, "y": 0, "scale": 0.6, "ease": "quadIn"},
                                {"frame": 20 + delay, "x": -140 + dx * 2, "y": 300, "scale": 1.3}]})
    layers.append({"name": "dizzy", "symbol": "FoodBarfSwirl", "from": 2, "to": 60,
                   "keys": [{"frame": 2, "x": -150, "y": -170, "rotation": 0, "tween": True},
                            {"frame": 60, "rotation": 720}]})
    layers.append({"name": "dizzy2", "symbol": "FoodBarfSwirl", "from": 2, "to": 60,
                   "keys": [{"frame": 2, "x": 150, "y": -170, "rotation": 0, "tween": True},
                            {"frame": 60, "rotation": -720}]})
    S["FoodBarf"] = {"type": "clip", "frames": 60,
                     "comment": "Plays once from frame 1 when the bunny ate one bite too many; code hides it at the end.",
                     "layers": layers}


# --- the kitchen: the feeding screen -----------------------------------------------------------------
def table():
    S["FoodTable"] = {"type": "shape", "comment": "The table in front of the bunny, with its plate.", "items": [
        {"rect": [0, 900, 800, 380], "fill": {"linear": [0, 900, 0, 1280], "stops": [[0, "#ffd7a8"], [1, "#f2b985"]]}},
        {"rect": [-10, 880, 820, 60], "radius": 24, "fill": "#ff9ec0", "stroke": LINE, "width": 6},
        {"path": " ".join("M %d 880 L %d 940" % (x, x) for x in range(40, 800, 60)), "stroke": "#ffc2d8", "width": 14},
        {"path": "M -10 940 Q 30 980 70 940 Q 110 980 150 940 Q 190 980 230 940 Q 270 980 310 940 Q 350 980 390 940 "
                 "Q 430 980 470 940 Q 510 980 550 940 Q 590 980 630 940 Q 670 980 710 940 Q 750 980 790 940 "
                 "Q 810 960 810 940 Z", "fill": "#ff9ec0", "stroke": LINE, "width": 5},
        ellipse(400, 1060, 150, 44, "#7b536622"), ellipse(400, 1050, 150, 44, "#ffffff", 6),
        ellipse(400, 1046, 104, 28, "#f3ecf7")]}


def feeding_screen():
    # The bunny stands at x = 400 (the screen base puts it at (355.65, 77.8) in its holder, scale 1)
    # with its mouth near (400, 645), behind the table.
    S["food_baby_holder"] = {"type": "clip", "layers": []}
    S["FOOD"] = {"type": "clip", "comment": "Feeding: drag the food on the plate to the bunny's mouth.", "layers": [
        layer("room", "KitchenArt"),
        layer("baby_container", "food_baby_holder", -345.65, 112),
        layer("zone", "FoodZone", 400, 645),
        layer("table", "FoodTable"),
        layer("barf", "FoodBarf", 400, 680),
        layer("left", "FoodArrowLeft", 100, 1050),
        layer("right", "FoodArrowRight", 700, 1050),
        layer("food_BUYFOOD", "FoodHolder", 400, 1000),
        layer("food_UI", "FoodStock", 540, 940),
        layer("goto_MapScreen", "FoodMapButton", 100, 1200),
        layer("shop", "FoodShopButton", 700, 1200),
        layer("goto_RoomScreen", "FoodHomeButton", 90, 230),
        # The hand that shows an untouched food dragged to the mouth (played by code).
        layer("food_hint", "HandHint", -500, 0),
    ]}


# --- the food shop --------------------------------------------------------------------------------------
PER_PAGE = 4
# The top cards start below the root's settings button.
CARD_AT = [(215, 480), (585, 480), (215, 855), (585, 855)]


def shop_parts():
    S["FoodShopCard"] = {"type": "shape", "comment": "A buy button: the whole card buys its food.", "items": [
        {"rect": [-165, -160, 330, 340], "radius": 44, "fill": "#7b536622"},
        {"rect": [-165, -170, 330, 340], "radius": 44, "fill": lit("#fff8ee", -40, -80, 260), "stroke": LINE,
         "width": 6},
        ellipse(0, 40, 120, 30, "#ffe3ec")]}
    S["FoodPriceTag"] = {"type": "clip", "comment": "The price of the card's food, in price_text.", "layers": [
        layer("pill", shape=[{"rect": [-96, -34, 192, 68], "radius": 34, "fill": lit("#ffc15c", 0, 0, 100),
                              "stroke": LINE, "width": 5},
                             circle(-54, 0, 22, lit("#ffd45c", -54, 0, 22), 4), circle(-54, 0, 11, "#ffe89a")]),
        layer("price_text", x=-28, y=-27, txt=text("0", 40, "#ffffff", 110, 54, outline=4, oc="#c98a2a"))]}
    # Between the home button and the right edge, under the counters: eight stripes of 75.
    S["FoodShopAwning"] = {"type": "shape", "items": [
        {"rect": [180, 165, 600, 70], "radius": 20, "fill": "#ffffff", "stroke": LINE, "width": 6}] + [
        {"path": "M %d 165 L %d 165 L %d 235 Q %g 265 %d 235 Z" % (x, x + 75, x + 75, x + 37.5, x), "fill": c,
         "stroke": LINE, "width": 4}
        for x, c in zip(range(180, 780, 75), ["#ff9ec0", "#ffffff"] * 4)]}
    S["FoodShopBackground"] = {"type": "shape", "items": [
        {"rect": [0, 0, 800, 1280], "fill": {"linear": [0, 0, 0, 1280], "stops": [[0, "#fff4e0"], [1, "#ffe3ec"]]}},
        {"rect": [0, 1060, 800, 220], "fill": "#f6d3b0"}, {"rect": [0, 1060, 800, 12], "fill": "#e8b48a"}]}
    S["FoodPageDot"] = {"type": "shape", "items": [circle(0, 0, 12, "#ffffff", 4)]}
    S["FoodPageDotOn"] = {"type": "shape", "items": [circle(0, 0, 14, "#ff8fb1", 4)]}


def shop_pages():
    pages = (len(FOODS) + PER_PAGE - 1) // PER_PAGE
    layers = []
    for p in range(1, pages + 1):
        span = {"from": p, "to": p}
        for k in range(PER_PAGE):
            i = (p - 1) * PER_PAGE + k + 1
            if i > len(FOODS):
                break
            x, y = CARD_AT[k]
            layers.append(dict(layer("buy_%d" % i, "FoodShopCard", x, y, frame=p), **span))
            layers.append(dict(layer("tween_%d" % i, "Food_%s" % FOODS[i - 1], x, y - 40, frame=p), **span))
            layers.append(dict(layer("price_%d" % i, "FoodPriceTag", x, y + 120, frame=p), **span))
        for d in range(1, pages + 1):
            layers.append(dict(layer("", "FoodPageDotOn" if d == p else "FoodPageDot", 400 + (d - (pages + 1) / 2) * 44,
                                     1080 - 16, frame=p), **span))
    layers.append(layer("left", "FoodArrowLeft", 100, 1165))
    layers.append(layer("right", "FoodArrowRight", 700, 1165))
    S["FoodShopPages"] = {"type": "clip", "frames": pages,
                          "comment": "One frame a page, %d foods a page: buy_i, price_i and tween_i for each." % PER_PAGE,
                          "actions": {str(p): "stop" for p in range(1, pages + 1)}, "layers": layers}


def shop_screen():
    basket = [filled("M -50 -14 L 50 -14 L 38 44 L -38 44 Z", "#e8b476", LW),
              stroke("M -24 -10 L -20 40 M 0 -10 L 0 40 M 24 -10 L 20 40", darken("#e8b476", 0.3), 4),
              stroke("M -36 -14 Q 0 -64 36 -14", LINE, 8)]
    round_button("FoodKitchenButton", basket, "#ff9ec0", 76)
    S["BUYFOOD"] = {"type": "clip", "comment": "The food shop: tap a card to buy its food.", "layers": [
        layer("background", "FoodShopBackground"),
        layer("awning", "FoodShopAwning"),
        layer("buttons_container", "FoodShopPages"),
        layer("goto_FOOD", "FoodKitchenButton", 430, 1160),
        layer("goto_RoomScreen", "FoodHomeButton", 90, 230),
        layer("food_item", "FoodHolder", 430, 1100),
    ]}


def preview_sheet():
    """BURROW_FOOD_PREVIEW=1: the feeding screen shows all sixteen foods in a grid, to look at."""
    S["FOOD"] = {"type": "clip", "layers": [layer("bg", shape=[{"rect": [0, 0, 800, 1280], "fill": "#fff8ee"}])] + [
        layer("f%d" % i, "Food_%s" % n, 110 + ((i - 1) % 4) * 195, 260 + ((i - 1) // 4) * 250)
        for i, n in enumerate(FOODS, start=1)]}


def main():
    food_symbols()
    empty_plate()
    food_holder()
    controls()
    barf()
    table()
    feeding_screen()
    shop_parts()
    shop_pages()
    shop_screen()
    if os.environ.get("BURROW_FOOD_PREVIEW"):
        preview_sheet()
    doc = {"comment": "Written by tools/art/care_food.py: edit that and run it.", "symbols": S}
    with open(OUT_FILE, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print("wrote %s: %d symbols" % (os.path.relpath(OUT_FILE, ROOT), len(S)))


if __name__ == "__main__":
    main()
