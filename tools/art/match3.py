#!/usr/bin/env python3
"""Writes assets/scenes/match3.json: the match-3 level ("Match3") with its 8 x 8 board, the gems,
the bonuses, the collectibles, the break bursts, the ray, the stars, the boosters and their
animations, the booster choice ("BoosterPanel", shown by the root as "booster_panel"), the target
panel, the success panel, the level tutorials and the stand-in of the game-over panel. Run it after
editing (python3 tools/art/match3.py); the JSON is committed beside it.

The board is read at a glance: every colour is also its own shape, so a child who cannot tell red
from green still plays.

| Code | Gem                   | Shape                   |
|------|-----------------------|-------------------------|
| 1    | strawberry red        | a heart                 |
| 2    | orange                | a rounded square        |
| 3    | sunny yellow          | a five-pointed star     |
| 4    | leaf green            | a triangle              |
| 5    | sky blue              | a diamond               |
| 6    | grape purple          | a round drop            |
| 9    | collectible 1 to 3    | a cookie, an acorn, a present |
| 10   | "Horizontal"          | a white gem, arrows left and right |
| 11   | "Vertical"            | a white gem, arrows up and down    |
| 12   | "Bomb"                | a round bomb with a lit fuse       |
| 13   | "Multicolor"          | a wheel of the six colours         |

Cell (r, c) has its centre at x = 99 + 86 (c - 1), y = 400 + 86 (r - 1).
"""
import math
import os

from artkit import OUTLINE, S, button, card, clip, layer, round_close, text, write
from pictures import NEXT, PLAY

W, H = 800, 1280
CELL = 86
X0, Y0 = 99, 400
COLOURS = {1: "#ff6b8b", 2: "#ffa94d", 3: "#ffd43b", 4: "#63d471", 5: "#4dabf7", 6: "#b388ff"}
LIGHT = {1: "#ffc2cf", 2: "#ffd8a8", 3: "#fff3a8", 4: "#b2f2bb", 5: "#a5d8ff", 6: "#e0ccff"}


def cx(c):
    return X0 + CELL * (c - 1)


def cy(r):
    return Y0 + CELL * (r - 1)


def star_pts(r, inner=0.45, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180 * i / n)
        rr = r if i % 2 == 0 else r * inner
        pts += [round(rr * math.cos(a), 1), round(rr * math.sin(a), 1)]
    return pts


def shine(x, y, rx, ry):
    return {"ellipse": [x, y, rx, ry], "fill": "#ffffff88"}


def gem_shape(k):
    f, o = COLOURS[k], OUTLINE
    if k == 1:
        body = {"path": "M 0 30 C -44 4 -36 -34 -14 -32 C -4 -31 0 -22 0 -18 C 0 -22 4 -31 14 -32 "
                        "C 36 -34 44 4 0 30 Z", "fill": f, "stroke": o, "width": 4}
        return [body, shine(-15, -17, 8, 5)]
    if k == 2:
        return [{"rect": [-29, -29, 58, 58], "radius": 12, "fill": f, "stroke": o, "width": 4}, shine(-12, -16, 10, 5)]
    if k == 3:
        return [{"poly": star_pts(36), "fill": f, "stroke": o, "width": 4}, shine(-6, -12, 6, 4)]
    if k == 4:
        return [{"path": "M 0 -32 L 33 27 Q 34 30 30 30 L -30 30 Q -34 30 -33 27 Z", "fill": f, "stroke": o, "width": 4},
                shine(-4, -8, 6, 9)]
    if k == 5:
        return [{"poly": [0, -35, 31, 0, 0, 35, -31, 0], "fill": f, "stroke": o, "width": 4}, shine(-8, -10, 7, 5)]
    return [{"path": "M 0 -34 C 16 -16 30 -2 30 12 C 30 28 16 34 0 34 C -16 34 -30 28 -30 12 C -30 -2 -16 -16 0 -34 Z",
             "fill": f, "stroke": o, "width": 4}, shine(-10, 6, 7, 10)]


def arrows(vertical):
    a = [{"path": "M -26 0 L 26 0", "stroke": OUTLINE, "width": 6},
         {"poly": [-34, 0, -20, -11, -20, 11], "fill": OUTLINE}, {"poly": [34, 0, 20, -11, 20, 11], "fill": OUTLINE}]
    if not vertical:
        return a
    return [{"path": "M 0 -26 L 0 26", "stroke": OUTLINE, "width": 6},
            {"poly": [0, -34, -11, -20, 11, -20], "fill": OUTLINE}, {"poly": [0, 34, -11, 20, 11, 20], "fill": OUTLINE}]


def bonus_shape(code):
    if code in (10, 11):
        rainbow = {"linear": [-30, -30, 30, 30], "stops": [[0, "#ffe3ec"], [0.5, "#fff8d6"], [1, "#dff1ff"]]}
        return [{"circle": [0, 0, 36], "fill": rainbow, "stroke": OUTLINE, "width": 4}] + arrows(code == 11)
    if code == 12:
        return [{"circle": [2, 6, 30], "fill": "#5b4a6b", "stroke": OUTLINE, "width": 4},
                {"rect": [-6, -32, 14, 12], "radius": 3, "fill": "#9a8aa8", "stroke": OUTLINE, "width": 3},
                {"path": "M 2 -32 Q 8 -44 18 -40", "stroke": OUTLINE, "width": 4},
                {"poly": star_pts(10, 0.4, 4), "fill": "#ffd43b", "stroke": "#ff8f3b", "width": 2},
                shine(-10, -4, 8, 6)]
    wedges = []
    for i in range(6):
        a0, a1 = math.radians(-90 + 60 * i), math.radians(-30 + 60 * i)
        wedges.append({"path": f"M 0 0 L {round(34 * math.cos(a0), 1)} {round(34 * math.sin(a0), 1)} "
                               f"Q {round(39 * math.cos((a0 + a1) / 2), 1)} {round(39 * math.sin((a0 + a1) / 2), 1)} "
                               f"{round(34 * math.cos(a1), 1)} {round(34 * math.sin(a1), 1)} Z", "fill": COLOURS[i + 1]})
    return [{"circle": [0, 0, 36], "fill": "#ffffff", "stroke": OUTLINE, "width": 4}] + wedges + \
           [{"circle": [0, 0, 36], "stroke": OUTLINE, "width": 4}, {"circle": [0, 0, 11], "fill": "#ffffff",
                                                                     "stroke": OUTLINE, "width": 3}]


COLLECTIBLES = [
    # 1: a cookie with chocolate drops
    [{"circle": [0, 0, 34], "fill": "#e0a868", "stroke": OUTLINE, "width": 4}, {"circle": [0, 0, 27], "fill": "#eab97e"},
     {"circle": [-12, -8, 5], "fill": "#7a4a30"}, {"circle": [10, -12, 5], "fill": "#7a4a30"},
     {"circle": [6, 10, 5], "fill": "#7a4a30"}, {"circle": [-10, 12, 4], "fill": "#7a4a30"}],
    # 2: an acorn
    [{"ellipse": [0, 8, 24, 26], "fill": "#d9a066", "stroke": OUTLINE, "width": 4},
     {"path": "M -30 -4 Q -30 -28 0 -28 Q 30 -28 30 -4 Z", "fill": "#8a5a3a", "stroke": OUTLINE, "width": 4},
     {"path": "M 0 -28 L 4 -38", "stroke": OUTLINE, "width": 5}, shine(-8, 10, 5, 8)],
    # 3: a present
    [{"rect": [-28, -18, 56, 48], "radius": 6, "fill": "#ff8fb1", "stroke": OUTLINE, "width": 4},
     {"rect": [-32, -28, 64, 14], "radius": 4, "fill": "#ffb3c8", "stroke": OUTLINE, "width": 4},
     {"rect": [-6, -28, 12, 58], "fill": "#ffd43b"},
     {"path": "M 0 -28 Q -20 -46 -16 -30 M 0 -28 Q 20 -46 16 -30", "stroke": "#ff8f3b", "width": 5}],
]

GLOW = [{"circle": [0, 0, 41], "fill": "#ffffffcc"}, {"circle": [0, 0, 41], "stroke": "#fff3a8", "width": 5}]

# The gems are SVG pictures (assets/art/match3/), so a board of sixty-four draws a handful of
# rasters again and again instead of filling and stroking every outline on every frame.
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "match3")
BOX = 50  # half the picture's side: every gem fits in 100 x 100 around its middle


def svg_paint(v, kind, defs):
    if isinstance(v, dict):
        gid = "g%d" % len(defs)
        x0, y0, x1, y1 = v["linear"]
        stops = "".join('<stop offset="%s" %s/>' % (o, svg_colour(c, "stop-color", "stop-opacity")) for o, c in v["stops"])
        defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                    % (gid, x0, y0, x1, y1, stops))
        return '%s="url(#%s)"' % (kind, gid)
    return svg_colour(v, kind, kind + "-opacity")


def svg_colour(c, attr, opacity):
    if len(c) == 9:
        return '%s="%s" %s="%s"' % (attr, c[:7], opacity, round(int(c[7:], 16) / 255, 3))
    return '%s="%s"' % (attr, c)


def svg_item(it, defs):
    if "rect" in it:
        x, y, w, h = it["rect"]
        r = it.get("radius", 0)
        el = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"' % (x, y, w, h, r)
    elif "circle" in it:
        el = '<circle cx="%s" cy="%s" r="%s"' % tuple(it["circle"])
    elif "ellipse" in it:
        el = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"' % tuple(it["ellipse"])
    elif "poly" in it:
        p = it["poly"]
        el = '<polygon points="%s"' % " ".join("%s,%s" % (p[i], p[i + 1]) for i in range(0, len(p), 2))
    else:
        el = '<path d="%s"' % it["path"]
    el += " " + (svg_paint(it["fill"], "fill", defs) if "fill" in it else 'fill="none"')
    if "stroke" in it:
        el += ' %s stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            svg_colour(it["stroke"], "stroke", "stroke-opacity"), it.get("width", 1))
    return el + "/>"


def picture(name, items, box=(-BOX, -BOX, 2 * BOX, 2 * BOX)):
    """Writes the items as an SVG picture of the area `box` (x, y, w, h in the items' coordinates)
    and returns a clip showing it where the items would stand."""
    defs = []
    body = "".join(svg_item(it, defs) for it in items)
    x, y, w, h = box
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name + ".svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">' % (w, h, x, y, w, h))
        if defs:
            f.write("<defs>%s</defs>" % "".join(defs))
        f.write(body + "</svg>\n")
    S[name + "Svg"] = {"type": "picture", "file": "match3/%s.svg" % name, "width": w, "height": h}
    S[name + "Art"] = clip([layer("pic", x, y, symbol=name + "Svg")])
    return name + "Art"


def two_state(name, shape):
    """A gem picture: frame 1 at rest, frame 2 pressed or hinted (a glow behind, a little larger)."""
    S[name] = clip([{"name": "glow", "shape": GLOW, "from": 2, "to": 2, "keys": [{"frame": 2}]},
                    {"name": "art", "symbol": picture(name, shape), "keys": [{"frame": 1}, {"frame": 2, "scale": 1.1}]}],
                   frames=2, actions={"1": "stop", "2": "stop"})


for k in range(1, 7):
    two_state(f"M3Gem{k}", gem_shape(k))
for code in (10, 11, 12, 13):
    two_state(f"M3Gem{code}", bonus_shape(code))
S["M3Gem9"] = clip([{"name": "art", "symbol": picture("M3Collectible%d" % (i + 1), COLLECTIBLES[i]), "from": i + 1,
                     "to": i + 1, "keys": [{"frame": i + 1}]} for i in range(3)], frames=3, actions={str(i): "stop" for i in (1, 2, 3)})

CODES = [1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13]
LABELS = {"Horizontal": 10, "Vertical": 11, "Bomb": 12, "Multicolor": 13}
STOPS = {str(i): "stop" for i in range(1, 14)}


def holder_of_gems(name, first_layers):
    """A clip with a frame per cell code (8 the empty look), its gem picture as the second child."""
    layers = list(first_layers)
    for k in CODES:
        layers.append({"name": "gem", "symbol": f"M3Gem{k}", "from": k, "to": k, "keys": [{"frame": k}]})
    S[name] = clip(layers, frames=13, labels=LABELS, actions=STOPS)


# The cell: a touch area the size of the cell, then its gem.
holder_of_gems("M3Cell", [layer("touch", shape=[{"rect": [-CELL / 2, -CELL / 2, CELL, CELL], "fill": "#00000000"}])])
# The flying copy: the same gem, nothing to touch.
holder_of_gems("M3Piece", [layer("touch", shape=[{"circle": [0, 0, 1], "fill": "#00000000"}])])


def burst(name, art, colour):
    """A gem breaking: it swells and fades while sparkles fly out; stops on its last frame."""
    sparks = []
    for i in range(6):
        a = math.radians(60 * i + 30)
        sparks.append({"name": f"spark{i}", "shape": [{"poly": star_pts(9, 0.4, 4), "fill": colour, "stroke": "#ffffff",
                                                       "width": 2}],
                       "keys": [{"frame": 1, "scale": 0.4, "ease": "quadOut"},
                                {"frame": 18, "x": round(58 * math.cos(a), 1), "y": round(58 * math.sin(a), 1),
                                 "scale": 1.2, "alpha": 0}]})
    S[name] = clip([{"name": "ring", "shape": [{"circle": [0, 0, 30], "stroke": "#ffffff", "width": 6}],
                     "keys": [{"frame": 1, "scale": 0.6, "alpha": 1, "ease": "quadOut"}, {"frame": 18, "scale": 1.8, "alpha": 0}]},
                    {"name": "art", "symbol": art, "keys": [{"frame": 1, "ease": "quadIn"}, {"frame": 12, "scale": 1.35, "alpha": 0}]}]
                   + sparks, frames=18, actions={"18": "stop"})


# The bursting gem is the gem's own picture, swelling and fading.
for k in range(1, 7):
    burst(f"M3Burst{k}", f"M3Gem{k}Art", COLOURS[k])
for code in (10, 11, 12, 13):
    burst(f"M3Burst{code}", f"M3Gem{code}Art", "#ffd43b")
S["M3Break"] = clip([{"name": "burst", "symbol": f"M3Burst{k}", "from": k, "to": k, "keys": [{"frame": k}]}
                     for k in list(range(1, 7)) + [10, 11, 12, 13]], frames=13, actions=STOPS)

# The multicolour's ray: 846 long at scale 1, one frame per colour.
S["MultiColorEffect"] = clip([{"name": "beam", "from": k, "to": k, "keys": [{"frame": k}],
                               "shape": [{"rect": [0, -9, 846, 18], "radius": 9, "fill": COLOURS[k]},
                                         {"rect": [0, -4, 846, 8], "radius": 4, "fill": "#ffffffcc"}]}
                              for k in range(1, 7)], frames=6, actions={str(k): "stop" for k in range(1, 7)})
S["BonusStar"] = clip([layer("art", shape=[{"poly": star_pts(100, 0.48), "fill": "#ffe066", "stroke": "#ffffff", "width": 10},
                                           {"poly": star_pts(55, 0.48), "fill": "#fff3b0"}])])

# --- boosters --------------------------------------------------------------------------------------------
HAMMER = [{"rect": [-6, -10, 12, 56], "radius": 5, "fill": "#c99a6b", "stroke": OUTLINE, "width": 4},
          {"rect": [-26, -30, 52, 26], "radius": 8, "fill": "#9fb4c8", "stroke": OUTLINE, "width": 4}]
ROCKET = [{"path": "M 0 -40 Q 20 -20 16 20 L -16 20 Q -20 -20 0 -40 Z", "fill": "#ff8fa3", "stroke": OUTLINE, "width": 4},
          {"circle": [0, -8, 8], "fill": "#bfe3ff", "stroke": OUTLINE, "width": 3},
          {"poly": [-16, 10, -28, 30, -14, 22], "fill": "#ffd43b", "stroke": OUTLINE, "width": 3},
          {"poly": [16, 10, 28, 30, 14, 22], "fill": "#ffd43b", "stroke": OUTLINE, "width": 3},
          {"poly": [-8, 22, 0, 42, 8, 22], "fill": "#ffa94d"}]
BOMB_ICON = bonus_shape(12)
# The colour booster: a magic wand, its star raised above the stick.
WAND = [{"rect": [-5, -10, 10, 52], "radius": 4, "fill": OUTLINE, "stroke": OUTLINE, "width": 2},
        {"poly": [round(v - 18 * (i % 2), 1) for i, v in enumerate(star_pts(24, 0.45))], "fill": "#ffd43b",
         "stroke": OUTLINE, "width": 4}]
BOOSTER_ICONS = [HAMMER, ROCKET, BOMB_ICON, WAND]
PRICES = [1, 3, 3, 5]

S["M3BoosterCount"] = {"type": "shape", "items": [{"circle": [0, 0, 26], "fill": "#ff6b8b", "stroke": "#ffffff", "width": 4}]}
# The counter: frame 1 the count, frame 2 an empty stock outside the game (a plus to buy).
S["Booster"] = clip([{"name": "badge", "symbol": "M3BoosterCount", "keys": [{"frame": 1}]},
                     {"name": "booster_UI", "text": text("0", 30, "#ffffff", 60, 40), "from": 1, "to": 1,
                      "keys": [{"frame": 1, "x": -30, "y": -20}]},
                     {"name": "plus", "from": 2, "to": 2, "keys": [{"frame": 2}],
                      "shape": [{"path": "M -11 0 L 11 0 M 0 -11 L 0 11", "stroke": "#ffffff", "width": 6}]}],
                    frames=2, actions={"1": "stop", "2": "stop"})
S["M3BoosterRing"] = clip([{"name": "idle", "from": 1, "to": 1, "keys": [{"frame": 1}],
                            "shape": [{"circle": [0, 0, 64], "fill": "#fff8ee", "stroke": OUTLINE, "width": 5}]},
                           {"name": "chosen", "from": 2, "to": 2, "keys": [{"frame": 2}],
                            "shape": [{"circle": [0, 0, 70], "fill": "#fff3a8", "stroke": "#ffa94d", "width": 8},
                                      {"circle": [0, 0, 60], "stroke": "#ffffff", "width": 4}]}],
                          frames=2, actions={"1": "stop", "2": "stop"})
for i, icon in enumerate(BOOSTER_ICONS):
    S[f"M3BoosterIcon{i}"] = {"type": "shape", "items": icon}
    # The in-game button: frame 1 available, frame 2 unavailable (greyed); its first child is the ring.
    S[f"BoosterButton{i}"] = clip([layer("ring", symbol="M3BoosterRing"),
                                   {"name": "icon", "symbol": f"M3BoosterIcon{i}", "keys": [{"frame": 1, "scale": 1.2},
                                                                                              {"frame": 2, "alpha": 0.35}]},
                                   {"name": "grey", "from": 2, "to": 2, "keys": [{"frame": 2}],
                                    "shape": [{"circle": [0, 0, 64], "fill": "#d9d0e0aa"}]}],
                                  frames=2, actions={"1": "stop", "2": "stop"})

# The booster animations, each played once before its break step.
S["M3HammerHit"] = clip([{"name": "hammer", "symbol": "M3BoosterIcon0",
                          "keys": [{"frame": 1, "x": 40, "y": -60, "rotation": 40, "scale": 1.4, "ease": "backIn"},
                                   {"frame": 14, "x": 10, "y": -20, "rotation": -30, "scale": 1.4},
                                   {"frame": 24, "alpha": 0}]},
                         {"name": "bang", "from": 14, "to": 24, "shape": [{"poly": star_pts(44, 0.5, 8), "fill": "#fff3a8",
                                                                           "stroke": "#ffa94d", "width": 4}],
                          "keys": [{"frame": 14, "scale": 0.3, "ease": "quadOut"}, {"frame": 24, "scale": 1.2, "alpha": 0}]}],
                        frames=24, actions={"24": "stop"})
S["M3RocketRun"] = clip([{"name": "rocket", "symbol": "M3BoosterIcon1",
                          "keys": [{"frame": 1, "y": 380, "scale": 1.3, "ease": "quadIn"}, {"frame": 24, "y": -400, "alpha": 0.6}]},
                         {"name": "trail", "shape": [{"rect": [-10, -380, 20, 760], "radius": 10, "fill": "#fff3a8aa"}],
                          "keys": [{"frame": 1, "scaleY": 0.05, "ease": "quadIn"}, {"frame": 24, "scaleY": 1, "alpha": 0}]}],
                        frames=24, actions={"24": "stop"})
S["M3BombPuff"] = clip([{"name": "bomb", "symbol": "M3BoosterIcon2",
                         "keys": [{"frame": 1, "scale": 0.6, "ease": "backOut"}, {"frame": 12, "scale": 1.5},
                                  {"frame": 13, "alpha": 0}]},
                        {"name": "puff", "from": 13, "to": 24,
                         "shape": [{"circle": [0, 0, 120], "fill": "#fff3a8aa", "stroke": "#ffa94d", "width": 6}],
                         "keys": [{"frame": 13, "scale": 0.3, "ease": "quadOut"}, {"frame": 24, "scale": 1.1, "alpha": 0}]}],
                       frames=24, actions={"24": "stop"})

# --- the booster choice, shown by the root before the game -----------------------------------------------
DIAMOND = [{"poly": [-16, -8, -8, -18, 8, -18, 16, -8, 0, 18], "fill": "#7fd6ff", "stroke": OUTLINE, "width": 3}]
# A buy card rests on frame 1 (a diamond: bought with diamonds); the first tap grows it onto
# frame 2, its price, and a second tap buys.
BUY_FACE = lambda fill: [{"rect": [-75, -60, 150, 120], "radius": 40, "fill": fill, "stroke": OUTLINE, "width": 4},
                         {"rect": [-60, -50, 120, 34], "radius": 17, "fill": "#ffffff55"}]
for i, price in enumerate(PRICES):
    S[f"M3Buy{i}"] = clip([
        layer("face", shape=BUY_FACE("#7fd48a"), to_=1),
        layer("diamond", shape=DIAMOND, scale=2.2, to_=1),
        layer("face", shape=BUY_FACE("#ffc15c"), frame=2, from_=2, to_=2),
        layer("diamond", -30, 0, shape=DIAMOND, scale=1.4, frame=2, from_=2, to_=2),
        layer("price", -6, -27, txt=text(str(price), 44, "#ffffff", 60, 54, outline=4, oc="#c98a2a"), frame=2, from_=2,
              to_=2)], frames=2, actions={"1": "stop", "2": "stop"})
# Play is the biggest control of the panel: the power-ups are there to take, not to be pushed.
button("M3PlayButton", "Play!", 440, 160, size=64, icon=PLAY)
rows = []
for i in range(4):
    y = -190 + 125 * i
    rows += [layer(f"disc{i}", -170, y, shape=[{"circle": [0, 0, 56], "fill": "#ffffff", "stroke": OUTLINE, "width": 4}]),
             layer(f"icon{i}", -170, y, symbol=f"M3BoosterIcon{i}"),
             layer(f"boosterUI_{i}", -120, y + 38, symbol="Booster"),
             layer(f"buy_{PRICES[i]}_{i}", 150, y, symbol=f"M3Buy{i}")]
S["BoosterPanel"] = clip([layer("card", shape=card(640, 900, band="#ffd8a8"))] +
                         [layer("title", -296, -412, txt=text("Power-ups", 54, "#ffffff", 592, 76, outline=5, oc="#e8862d"))] +
                         rows + [layer("goto_Match3", 0, 345, symbol="M3PlayButton"),
                                 # top left: the root's gear stands at the top right, over this corner
                                 layer("close", -280, -410, symbol="CloseButton")])

# --- the panels inside the level ------------------------------------------------------------------------------


def popping(name, inner_layers, frames=100):
    """An inner clip that pops in, holds, and pops out, stopping on its last frame."""
    S[name] = clip([{"name": "body", "symbol": name + "Body",
                     "keys": [{"frame": 1, "scale": 0.2, "alpha": 0, "ease": "backOut"}, {"frame": 14, "scale": 1, "alpha": 1},
                              {"frame": frames - 12, "scale": 1, "ease": "backIn"}, {"frame": frames, "scale": 0.2, "alpha": 0}]}],
                   frames=frames, actions={str(frames): "stop"})
    S[name + "Body"] = clip(inner_layers)


target_card = [layer("card", shape=card(600, 420, band="#c9f0ff")),
               layer("title", -280, -188, txt=text("Collect!", 56, "#ffffff", 560, 76, outline=5, oc="#4a90c2"))]
candy_group = lambda x: layer("candyUI", x, 60, symbol="M3TargetCandy")
S["M3TargetCandy"] = clip([layer("candy", 0, -20, symbol="M3Piece", scale=1.5),
                           layer("candy_text", -100, 50, txt=text("", 60, "#5b4a6b", 200, 80))])
S["M3TargetCollectible"] = clip([layer("collectible", 0, -20, symbol="M3Gem9", scale=1.5),
                                 layer("collectible_text", -100, 50, txt=text("", 60, "#5b4a6b", 200, 80))])
popping("M3TargetInner1", target_card + [candy_group(0)])
popping("M3TargetInner2", target_card + [candy_group(-130), layer("collectibleUI", 130, 60, symbol="M3TargetCollectible")])
S["Match3TargetPanel"] = clip([{"name": "inner", "symbol": "M3TargetInner1", "from": 1, "to": 1, "keys": [{"frame": 1}]},
                               {"name": "inner", "symbol": "M3TargetInner2", "from": 2, "to": 2, "keys": [{"frame": 2}]}],
                              frames=2, actions={"1": "stop", "2": "stop"})

button("M3NextButton", "Next", 250, 120, size=44, icon=NEXT)
S["M3HomeIcon"] = {"type": "shape", "items": [{"circle": [0, 0, 60], "fill": "#7fc7ff", "stroke": OUTLINE, "width": 4},
                                              {"path": "M -30 6 L 0 -24 L 30 6 L 20 6 L 20 30 L -20 30 L -20 6 Z",
                                               "fill": "#ffffff", "stroke": OUTLINE, "width": 3}]}
S["M3FoodIcon"] = {"type": "shape", "items": [{"circle": [0, 0, 60], "fill": "#ffb86b", "stroke": OUTLINE, "width": 4},
                                              {"path": "M -22 -30 Q 0 -44 22 -30 L 6 36 Q 0 42 -6 36 Z", "fill": "#ffa552",
                                               "stroke": OUTLINE, "width": 3},
                                              {"path": "M -4 -34 Q -14 -50 -2 -54 M 4 -34 Q 14 -50 2 -54", "stroke": "#4f9f5b",
                                               "width": 4}]}
S["M3CookieAnim"] = clip([{"name": "cookie", "symbol": "M3Gem9",
                           "keys": [{"frame": 1, "scale": 1.8, "rotation": -10, "ease": "sineInOut"},
                                    {"frame": 30, "scale": 2.1, "rotation": 10, "ease": "sineInOut"},
                                    {"frame": 60, "scale": 1.8, "rotation": -10}]}], frames=60)
stars = [{"poly": [round(v + (x if i % 2 == 0 else y), 1) for i, v in enumerate(star_pts(r, 0.45))], "fill": "#ffd43b",
          "stroke": OUTLINE, "width": 5} for x, y, r in ((-150, -80, 56), (0, -110, 74), (150, -80, 56))]
S["M3EndInner"] = clip([layer("card", shape=card(620, 720, band="#ffe08a")),
                        layer("title", -290, -338, txt=text("Well done!", 56, "#ffffff", 580, 76, outline=5, oc="#e8a23a")),
                        layer("stars", 0, 0, shape=stars),
                        layer("levelUI", 0, 40, symbol="M3LevelBadge"),
                        layer("cookie_anim", 190, 60, symbol="M3CookieAnim"),
                        layer("home", -200, 250, symbol="M3HomeIcon"),
                        layer("food", 0, 250, symbol="M3FoodIcon"),
                        layer("next", 190, 250, symbol="M3NextButton"),
                        # What each number and picture counts: the level to come beside the
                        # arrow the "Next" button shares, the collectible with a tick (won), the
                        # carrot with a fork (to the kitchen).
                        layer("next_mark", 82, 80, shape=[{"circle": [0, 0, 24], "fill": "#7fd67f", "stroke": OUTLINE,
                                                           "width": 3}] +
                              [dict(p, poly=[round(v * 0.5, 1) for v in p["poly"]], width=2) for p in NEXT]),
                        layer("won_mark", 250, 110, shape=[{"circle": [0, 0, 24], "fill": "#7fd67f", "stroke": OUTLINE,
                                                            "width": 3},
                                                           {"path": "M -11 1 L -3 9 L 12 -8", "stroke": "#ffffff",
                                                            "width": 6}]),
                        layer("food_mark", -100, 222, shape=[{"circle": [0, 0, 24], "fill": "#ffffff", "stroke": OUTLINE,
                                                            "width": 3},
                                                           {"path": "M -6 -13 L -6 -2 M 0 -13 L 0 13 M 6 -13 L 6 -2 "
                                                                    "M -6 -2 Q 0 4 6 -2", "stroke": OUTLINE, "width": 3}])])
S["M3LevelBadge"] = clip([layer("disc", shape=[{"circle": [0, 40, 62], "fill": "#ff8fb1", "stroke": OUTLINE, "width": 5}]),
                          layer("level_text", -80, 4, txt=text("", 60, "#ffffff", 160, 76, outline=4, oc="#d16b8a"))])
S["Match3EndPanel"] = clip([layer("inner", symbol="M3EndInner")], actions={"1": "stop"})

# Bonus time: a banner that springs in and out; the end phase begins on its last frame.
S["M3BonusBanner"] = clip([layer("ribbon", shape=[{"path": "M -300 -60 L 300 -60 L 270 0 L 300 60 L -300 60 L -270 0 Z",
                                                   "fill": "#ff8fb1", "stroke": OUTLINE, "width": 5}]),
                           layer("word", -260, -44, txt=text("Bonus!", 70, "#ffffff", 520, 90, outline=6, oc="#d16b8a")),
                           layer("stars", shape=[{"poly": [round(v + (x if i % 2 == 0 else y), 1) for i, v in enumerate(star_pts(30))],
                                                  "fill": "#ffd43b", "stroke": OUTLINE, "width": 4}
                                                 for x, y in ((-320, -70), (320, 70))])])
S["M3BonusTime"] = clip([{"name": "banner", "symbol": "M3BonusBanner",
                          "keys": [{"frame": 1, "scale": 0.1, "ease": "elasticOut"}, {"frame": 30, "scale": 1},
                                   {"frame": 60, "scale": 1, "ease": "backIn"}, {"frame": 75, "scale": 0.1, "alpha": 0}]}],
                        frames=75, actions={"75": "stop"})
S["M3MovesWarning"] = clip([{"name": "ring", "shape": [{"rect": [-84, -48, 168, 96], "radius": 48, "stroke": "#ff6b8b",
                                                       "width": 10}],
                             "keys": [{"frame": 1, "scale": 1, "alpha": 1, "ease": "sineInOut"},
                                      {"frame": 20, "scale": 1.15, "alpha": 0.3, "ease": "sineInOut"}, {"frame": 40, "scale": 1, "alpha": 1}]}],
                           frames=40)

# --- tutorials: one frame per level, a step sequence on the levels that teach something -------------------------
hand = "HandHint"


def step(name, layers, with_next):
    body = list(layers)
    if with_next:
        body.append(layer("next", 400, 820, symbol="M3NextButton"))
    S[name] = clip(body)


# Level 1: collect these (the target icon, with the count), then drag a gem.
step("M3Tut1a", [layer("card", 400, 640, shape=card(560, 520, band="#c9f0ff")),
                 layer("title", 140, 412, txt=text("Collect!", 52, "#ffffff", 520, 70, outline=5, oc="#4a90c2")),
                 layer("gem", 330, 610, symbol="M3Gem1", scale=1.6),
                 layer("counter", 410, 570, txt=text("", 64, "#5b4a6b", 140, 84))], True)
step("M3Tut1b", [layer("arrow", 400, 760, shape=[{"path": "M -60 0 L 40 0", "stroke": "#ffffff", "width": 16},
                                                 {"poly": [60, 0, 30, -26, 30, 26], "fill": "#ffffff"}]),
                 layer("hand", 360, 820, symbol=hand)], False)
# Levels 3, 5 and 6: a gift booster; the hand points at its button, then at the board.
def booster_steps(level, index):
    bx = 130 + 180 * index
    step(f"M3Tut{level}a", [layer("gift", bx, 1000, shape=[{"poly": star_pts(40), "fill": "#ffd43b", "stroke": OUTLINE, "width": 4}]),
                            layer("hand", bx, 1200, symbol=hand)], False)
    step(f"M3Tut{level}b", [layer("hand", 400, 760, symbol=hand)], False)


for level, index in ((3, 0), (5, 1), (6, 2)):
    booster_steps(level, index)
for level, steps in ((1, ("M3Tut1a", "M3Tut1b")), (3, ("M3Tut3a", "M3Tut3b")), (5, ("M3Tut5a", "M3Tut5b")),
                     (6, ("M3Tut6a", "M3Tut6b"))):
    S[f"M3Steps{level}"] = clip([{"name": "content", "symbol": s, "from": i + 1, "to": i + 1, "keys": [{"frame": i + 1}]}
                                 for i, s in enumerate(steps)], frames=len(steps),
                                actions={str(i + 1): "stop" for i in range(len(steps))})
# The pet explains beside the steps: a still copy of the character, dressed as it is.
S["M3TutorialPet"] = clip([layer("tutorial_baby", symbol="Baby")])
S["Match3Tutorial"] = clip([{"name": "steps", "symbol": f"M3Steps{lv}", "from": lv, "to": lv, "keys": [{"frame": lv, "x": 0, "y": 0}]}
                            for lv in (1, 3, 5, 6)]
                           + [layer("baby_container", 566, 740, symbol="M3TutorialPet", scale=0.32)],
                           frames=6, actions={str(i): "stop" for i in range(1, 7)})

# --- the level screen ------------------------------------------------------------------------------------------
S["M3Empty"] = clip([])
tiles = []
for r in range(1, 9):
    for c in range(1, 9):
        tiles.append({"rect": [cx(c) - 40, cy(r) - 40, 80, 80], "radius": 16,
                      "fill": "#ffffff" if (r + c) % 2 == 0 else "#f3ecff"})
board_back = [{"rect": [X0 - 56, Y0 - 56, CELL * 8 + 26, CELL * 8 + 26], "radius": 40, "fill": "#00000022"},
              {"rect": [X0 - 60, Y0 - 62, CELL * 8 + 34, CELL * 8 + 34], "radius": 40, "fill": "#e6dcf5",
               "stroke": OUTLINE, "width": 6}] + tiles
# The top bar sits below the root's needs and purse; the pet stands in its middle. On its right
# the moves left over the goals, then the pause button in the corner the root's settings button
# leaves free on this screen.
MOVES_BOX = [486, 150, 160, 88]
top_bar = [{"rect": [16, 140, 768, 188], "radius": 44, "fill": "#fff8ee", "stroke": OUTLINE, "width": 5},
           {"rect": MOVES_BOX, "radius": 44, "fill": "#ffd8e4", "stroke": OUTLINE, "width": 5},
           {"rect": [130, 248, 210, 76], "radius": 28, "fill": "#e6f5ff", "stroke": OUTLINE, "width": 4},
           {"rect": [486, 244, 160, 76], "radius": 30, "fill": "#f3ecff", "stroke": OUTLINE, "width": 4}]
cells = [layer(f"r_{r}_c_{c}", cx(c), cy(r), symbol="M3Cell") for r in range(1, 9) for c in range(1, 9)]
anims = [layer(f"animation_{r}_{c}", cx(c), cy(r), symbol="M3Break", visible=False) for r in range(1, 9) for c in range(1, 9)]
flies = [layer(f"tween_{r}_{c}", cx(c), cy(r), symbol="M3Piece", visible=False) for r in range(1, 9) for c in range(1, 9)]
buttons = []
for i in range(4):
    bx = 130 + 180 * i
    buttons += [layer(f"booster_button_{i}", bx, 1150, symbol=f"BoosterButton{i}"),
                layer(f"boosterUI_{i}", bx + 48, 1100, symbol="Booster")]
S["Match3"] = clip([
    layer("sky", shape=[{"rect": [0, 0, W, H], "fill": {"linear": [0, 0, 0, H], "stops": [[0, "#ffe6f0"], [1, "#e6f0ff"]]}},
                        {"circle": [700, 1240, 160], "fill": "#ffffff55"}, {"circle": [80, 1060, 100], "fill": "#ffffff44"}]),
    layer("bar", shape=top_bar),
    layer("board", shape=board_back),
    layer("goto_LevelSelect", 76, 206, symbol="MapButton", scale=0.88),
    layer("level_badge", 230, 204, shape=[{"poly": star_pts(54, 0.55), "fill": "#ffd43b", "stroke": OUTLINE, "width": 5}]),
    layer("current_levelUI", 180, 186, txt=text("", 36, "#5b4a6b", 100, 46)),
    layer("score_icon", 156, 272, shape=[{"poly": star_pts(17), "fill": "#ffd43b", "stroke": OUTLINE, "width": 3}]),
    layer("score_UI", 176, 251, txt=text("0", 32, "#5b4a6b", 160, 42)),
    # The score to reach, inside the pill under the score, beside a flag: the goal line.
    layer("target_icon", 156, 305, shape=[{"rect": [-9, -13, 4, 26], "radius": 2, "fill": OUTLINE},
                                          {"poly": [-5, -13, 12, -7, -5, -1], "fill": "#ff6b8b",
                                           "stroke": OUTLINE, "width": 2}]),
    layer("target_score_UI", 176, 290, txt=text("", 24, "#6b5a7b", 160, 30)),
    layer("moves_left_animation", 566, 194, symbol="M3MovesWarning", visible=False),
    layer("moves_limit_UI", 486, 156, txt=text("", 62, "#d16b8a", 160, 80, outline=4)),
    layer("candy", 510, 282, symbol="M3Piece", scale=0.5),
    layer("candy_UI", 530, 262, txt=text("", 30, "#5b4a6b", 50, 42, align="left")),
    layer("collectible", 590, 282, symbol="M3Gem9", scale=0.42),
    layer("collectible_UI", 608, 264, txt=text("", 28, "#5b4a6b", 38, 40, align="left")),
    layer("pauseButton", 718, 228, symbol="PauseButton"),
    # A little lower than the screen's top: the pet's head stays clear of the need indicators.
    layer("baby_container", 0, 14, symbol="M3Empty"),
] + cells + anims + flies + buttons + [
    layer("effects_container", symbol="M3Empty"),
    layer("star_container", symbol="M3Empty"),
    layer("booster_animation_0", 0, -400, symbol="M3HammerHit"),
    layer("booster_animation_1", 0, -400, symbol="M3RocketRun"),
    layer("booster_animation_2", 0, -400, symbol="M3BombPuff"),
    layer("bonus_time", 400, 700, symbol="M3BonusTime", visible=False),
    layer("tutorial", symbol="Match3Tutorial"),
    layer("target_panel", 400, 680, symbol="Match3TargetPanel", visible=False),
    layer("end_panel", 400, 660, symbol="Match3EndPanel", visible=False),
    layer("game_over", 400, 640, symbol="GameOverPanel", visible=False),
])

write("match3.json", "Written by tools/art/match3.py: edit that and run it.")
