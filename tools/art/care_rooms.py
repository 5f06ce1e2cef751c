#!/usr/bin/env python3
"""Writes assets/scenes/care_rooms.json: the four rooms the pet lives in, each furnishing place
drawn in its four items, and the room screen. Run it after editing
(python3 tools/art/care_rooms.py); the JSON is committed beside it and is what the game loads.

Every room is a clip in stage coordinates (800 x 1280, the top band y < 230 lies under the
counters and indicators). A screen shows a room by a layer named "room" with the room's symbol
at (0, 0); the care screen base finds the holders inside it. Each furnishing place is a holder
named "category_N" with frames 1 to 4, one item each, stopped on every frame.

| Room symbol    | Screens             | Places (holder names)                                          |
|----------------|---------------------|----------------------------------------------------------------|
| "RoomArt"      | RoomScreen          | 1 wallpaper, 2 floor, 3 window, 4 toy corner (opens the games), 5 rug |
| "KitchenArt"   | FOOD                | 1 wall, 2 floor, 3 wall cupboards, 4 fridge, 5 stove, 6 window |
| "BedroomArt"   | BED                 | 1 wallpaper, 2 floor, 3 bed, 4 wall shelf, 5 lamp (care_sleep.py) |
| "BathroomArt"  | BATH, BATHMENU      | 1 wall tiles, 2 floor, 3 mirror, 4 towel rack                  |

Where things stand, for the screens that put the pet and their tools over a room:
- room: the floor starts at y 880, the rug's middle is (420, 1090), the toy corner stands on
  (130, 1010) and reaches up to y 740, x 20 to 240;
- kitchen: the floor starts at y 900; the fridge spans x 20 to 200, the stove x 600 to 780
  (its hob at y 650), the cupboards y 250 to 420 on the right, the window x 230 to 400;
- bedroom: the floor starts at y 880; the bed's mattress top runs along y 800 from x 110 to 690,
  the headboard stands at the left end, the blanket covers the mattress from x 330; the window
  (x 70 to 290, y 290 to 550) is fixed, and the lamp hangs on the right wall round (640, 610);
- bathroom: the floor starts at y 920; the mirror spans x 520 to 740, y 260 to 500, the towel
  rack x 40 to 220, y 300 to 700; the middle and the floor stay free for the bath.
"""
import math

from artkit import OUTLINE, S, clip, holder, icon_button, layer, r1, write

W, H = 800, 1280


# --- motifs ---------------------------------------------------------------------------------------
def heart(cx, cy, s, fill, stroke=None):
    d = (f"M {r1(cx)} {r1(cy + s * 0.9)} C {r1(cx - s * 1.6)} {r1(cy - s * 0.2)} {r1(cx - s * 0.7)} "
         f"{r1(cy - s * 1.3)} {r1(cx)} {r1(cy - s * 0.45)} C {r1(cx + s * 0.7)} {r1(cy - s * 1.3)} "
         f"{r1(cx + s * 1.6)} {r1(cy - s * 0.2)} {r1(cx)} {r1(cy + s * 0.9)} Z")
    it = {"path": d, "fill": fill}
    if stroke:
        it.update(stroke=stroke, width=3)
    return it


def star(cx, cy, r, fill, stroke=None, points=5, inner=0.45):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts += [r1(cx + rr * math.cos(a)), r1(cy + rr * math.sin(a))]
    it = {"poly": pts, "fill": fill}
    if stroke:
        it.update(stroke=stroke, width=3)
    return it


def flower(cx, cy, r, petal, centre="#ffe27a"):
    items = [{"circle": [r1(cx + r * math.cos(a)), r1(cy + r * math.sin(a)), r1(r * 0.7)], "fill": petal}
             for a in (i * math.pi * 2 / 5 for i in range(5))]
    return items + [{"circle": [cx, cy, r1(r * 0.6)], "fill": centre}]


def cloud(cx, cy, s, fill="#ffffff"):
    return [{"circle": [r1(cx - 40 * s), r1(cy + 6 * s), r1(28 * s)], "fill": fill},
            {"circle": [cx, r1(cy - 8 * s), r1(38 * s)], "fill": fill},
            {"circle": [r1(cx + 42 * s), r1(cy + 8 * s), r1(26 * s)], "fill": fill},
            {"rect": [r1(cx - 66 * s), r1(cy + 6 * s), r1(132 * s), r1(28 * s)], "radius": r1(14 * s), "fill": fill}]


def grid(x0, y0, x1, y1, step_x, step_y, fn, stagger=False):
    """Calls fn(x, y) over a grid; every other row shifted by half a step when staggered."""
    out = []
    row = 0
    y = y0
    while y <= y1:
        x = x0 + (step_x / 2 if stagger and row % 2 else 0)
        while x <= x1:
            out += fn(x, y)
            x += step_x
        y += step_y
        row += 1
    return out


def vgrad(y0, y1, top, bottom):
    return {"linear": [0, y0, 0, y1], "stops": [[0, top], [1, bottom]]}


# --- walls and floors (shared by every room) -------------------------------------------------------
def wall(bottom, top, base, pattern, trim):
    """A whole wall from the top of the stage to `bottom`, with a pattern and a skirting board."""
    return ([{"rect": [0, 0, W, bottom], "fill": vgrad(0, bottom, top, base)}] + pattern +
            [{"rect": [0, bottom - 22, W, 22], "fill": trim},
             {"rect": [0, bottom - 22, W, 5], "fill": "#ffffff66"}])


def stripes(bottom, colour, step=90, width=22):
    return [{"rect": [x, 240, width, bottom - 262], "fill": colour} for x in range(30, W, step)]


def dots(bottom, colour, r=9):
    return grid(40, 270, 780, bottom - 50, 80, 70, lambda x, y: [{"circle": [x, y, r], "fill": colour}], True)


def hearts(bottom, colour):
    return grid(50, 280, 780, bottom - 60, 100, 90, lambda x, y: [heart(x, y, 14, colour)], True)


def stars(bottom, colour):
    return grid(50, 280, 780, bottom - 60, 110, 95, lambda x, y: [star(x, y, 16, colour)], True)


def tiles(bottom, colour, grout, size=70):
    items = [{"rect": [0, 240, W, bottom - 262], "fill": colour}]
    items += [{"rect": [x, 240, 4, bottom - 262], "fill": grout} for x in range(0, W, size)]
    items += [{"rect": [0, y, W, 4], "fill": grout} for y in range(240, bottom - 22, size)]
    return items


def planks(top, fill, line, step=100):
    items = [{"rect": [0, top, W, H - top], "fill": fill}, {"rect": [0, top, W, 18], "fill": line}]
    items += [{"rect": [0, y, W, 4], "fill": line} for y in range(top + step, H, step)]
    # Board ends, staggered from row to row.
    for i, y in enumerate(range(top + 18, H, step)):
        for x in range(120 + (i % 2) * 160, W, 320):
            items.append({"rect": [x, y, 4, min(step, H - y)], "fill": line})
    return items


def checker(top, a, b, size=100):
    items = [{"rect": [0, top, W, H - top], "fill": a}]
    for j, y in enumerate(range(top, H, size)):
        for i, x in enumerate(range(0, W, size)):
            if (i + j) % 2:
                items.append({"rect": [x, y, size, min(size, H - y)], "fill": b})
    return items + [{"rect": [0, top, W, 10], "fill": "#00000018"}]


def carpet(top, fill, fleck):
    items = [{"rect": [0, top, W, H - top], "fill": fill}, {"rect": [0, top, W, 12], "fill": "#00000014"}]
    items += grid(30, top + 40, 780, H - 20, 70, 60, lambda x, y: [{"circle": [x, y, 4], "fill": fleck}], True)
    return items


def floors(top):
    """The four floors every room offers: honey wood, checker tiles, a soft carpet, blue wood."""
    return [planks(top, "#d9a77c", "#b98660"),
            checker(top, "#fff1e4", "#f6c7cf"),
            carpet(top, "#9fd3a6", "#c4e8c6"),
            planks(top, "#a9bfdc", "#8399bb", 90)]


# --- windows and curtains -------------------------------------------------------------------------
def window(w, h, sky, curtain, outside, shape="rect"):
    """A window w x h with its top left at (0, 0), what shows outside, and curtains."""
    frame = {"stroke": OUTLINE, "width": 6}
    items = []
    if shape == "round":
        r = min(w, h) / 2
        items += [dict({"circle": [w / 2, h / 2, r], "fill": sky}, **frame)] + outside
        items += [{"path": f"M {w / 2} {h / 2 - r} L {w / 2} {h / 2 + r} M {w / 2 - r} {h / 2} L {w / 2 + r} {h / 2}",
                   "stroke": OUTLINE, "width": 6},
                  {"circle": [w / 2, h / 2, r + 10], "stroke": curtain, "width": 14}]
        return items
    if shape == "arch":
        items += [dict({"path": f"M 0 {h} L 0 {w / 2} Q 0 0 {w / 2} 0 Q {w} 0 {w} {w / 2} L {w} {h} Z", "fill": sky},
                       **frame)] + outside
    else:
        items += [dict({"rect": [0, 0, w, h], "radius": 24, "fill": sky}, **frame)] + outside
    items += [{"path": f"M {w / 2} {0 if shape == 'rect' else 8} L {w / 2} {h} M 0 {h / 2} L {w} {h / 2}",
               "stroke": OUTLINE, "width": 6},
              {"rect": [-24, h - 6, w + 48, 18], "radius": 9, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}]
    items += [{"path": f"M -20 -14 Q 32 {h * 0.45} 8 {h + 20} L -34 {h + 20} Z", "fill": curtain,
               "stroke": OUTLINE, "width": 4},
              {"path": f"M {w + 20} -14 Q {w - 32} {h * 0.45} {w - 8} {h + 20} L {w + 34} {h + 20} Z",
               "fill": curtain, "stroke": OUTLINE, "width": 4},
              {"rect": [-40, -26, w + 80, 16], "radius": 8, "fill": "#c9a27a", "stroke": OUTLINE, "width": 3}]
    return items


def sunny(w, h):
    return [{"circle": [w * 0.7, h * 0.28, 28], "fill": "#fff0a6"}, {"circle": [w * 0.7, h * 0.28, 18], "fill": "#ffe27a"}]


def hills(w, h, fill="#a9dda6"):
    return [{"path": f"M 4 {h * 0.78} Q {w * 0.35} {h * 0.6} {w * 0.6} {h * 0.75} Q {w * 0.8} {h * 0.66} {w - 4} "
                     f"{h * 0.72} L {w - 4} {h - 4} L 4 {h - 4} Z", "fill": fill}]


def rainbow(w, h):
    cx, cy = w / 2, h * 0.75
    return [{"path": f"M {cx - r} {cy} Q {cx - r} {cy - r * 1.3} {cx} {cy - r * 1.3} Q {cx + r} {cy - r * 1.3} "
                     f"{cx + r} {cy}", "stroke": c, "width": 12}
            for r, c in ((70, "#ff9aa8"), (58, "#ffd27a"), (46, "#a9e4a0"), (34, "#9fd0ff"))]


def tree(w, h):
    return [{"rect": [w * 0.3 - 8, h * 0.5, 16, h * 0.45], "fill": "#b98660"},
            {"circle": [w * 0.3, h * 0.42, 44], "fill": "#8fd49a"}, {"circle": [w * 0.3 - 26, h * 0.5, 26], "fill": "#7fc68a"}]


def night(w, h):
    return [{"circle": [w * 0.68, h * 0.3, 26], "fill": "#fff6c9"}, {"circle": [w * 0.6, h * 0.25, 22], "fill": "#8fa0e0"},
            star(w * 0.25, h * 0.3, 10, "#fff6c9"), star(w * 0.4, h * 0.62, 7, "#fff6c9"),
            star(w * 0.8, h * 0.7, 8, "#fff6c9")]


def windows(w, h, curtains):
    """Four windows: a sunny day, clouds, a rainbow in a round window, a tree under an arch."""
    a, b, c, d = curtains
    return [window(w, h, "#bfe3ff", a, sunny(w, h) + hills(w, h)),
            window(w, h, "#cdeaff", b, cloud(w * 0.35, h * 0.3, 0.6) + cloud(w * 0.72, h * 0.55, 0.45) + hills(w, h, "#bfe6a8")),
            window(w, h, "#d9f0ff", c, rainbow(w, h), "round"),
            window(w, h, "#c7e8ff", d, tree(w, h) + hills(w, h, "#9fd69a"), "arch")]


# === room 1: the living room (RoomScreen) ===========================================================
ROOM_FLOOR = 880
holder("RoomWall", [wall(ROOM_FLOOR, "#ffe3cf", "#ffd2bd", stripes(ROOM_FLOOR, "#ffdcc8"), "#f7c3a9"),
                    wall(ROOM_FLOOR, "#e3f7ec", "#ccefdc", dots(ROOM_FLOOR, "#ffffff"), "#9fd6b4"),
                    wall(ROOM_FLOOR, "#f1e6ff", "#e2d2fa", hearts(ROOM_FLOOR, "#ffc9dc"), "#c3a9ea"),
                    wall(ROOM_FLOOR, "#dceeff", "#c3e0ff", stars(ROOM_FLOOR, "#fff6c9"), "#93bce8")])
holder("RoomFloor", floors(ROOM_FLOOR))
holder("RoomWindow", windows(230, 250, ("#ff9ec0", "#ffd27a", "#9fd0ff", "#8fd49a")))


def toy_chest(wood, lid):
    return [{"circle": [-40, -200, 34], "fill": "#c99a6b", "stroke": OUTLINE, "width": 4},      # teddy
            {"circle": [-66, -228, 13], "fill": "#c99a6b", "stroke": OUTLINE, "width": 4},
            {"circle": [-14, -228, 13], "fill": "#c99a6b", "stroke": OUTLINE, "width": 4},
            {"circle": [-52, -204, 4], "fill": OUTLINE}, {"circle": [-28, -204, 4], "fill": OUTLINE},
            {"ellipse": [-40, -190, 10, 7], "fill": "#ffe0c7"},
            {"circle": [52, -190, 32], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 4},          # ball
            {"path": "M 22 -196 Q 52 -170 82 -196", "stroke": "#ffffff", "width": 6},
            {"rect": [-110, -170, 220, 170], "radius": 22, "fill": wood, "stroke": OUTLINE, "width": 5},
            {"rect": [-118, -184, 236, 40], "radius": 16, "fill": lid, "stroke": OUTLINE, "width": 5},
            {"rect": [-20, -120, 40, 30], "radius": 8, "fill": "#ffd45c", "stroke": OUTLINE, "width": 4},
            star(-62, -60, 20, "#fff6c9"), star(62, -60, 20, "#fff6c9")]


def game_table(top, screen):
    return [{"rect": [-100, -250, 200, 140], "radius": 20, "fill": top, "stroke": OUTLINE, "width": 5},
            {"rect": [-80, -232, 160, 104], "radius": 12, "fill": screen},
            {"circle": [-30, -190, 14], "fill": "#ffd45c"}, star(30, -180, 18, "#ffffff"),
            {"rect": [-14, -110, 28, 30], "fill": "#c9a27a", "stroke": OUTLINE, "width": 4},
            {"rect": [-110, -84, 220, 84], "radius": 18, "fill": top, "stroke": OUTLINE, "width": 5},
            {"rect": [-80, -60, 160, 44], "radius": 22, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},  # pad
            {"path": "M -58 -38 L -30 -38 M -44 -52 L -44 -24", "stroke": OUTLINE, "width": 7},
            {"circle": [34, -44, 8], "fill": "#ff8fa3"}, {"circle": [54, -32, 8], "fill": "#7fc7ff"}]


def ball_pit(tub):
    balls = [(-80, -110, "#ff8fa3"), (-40, -124, "#ffd45c"), (0, -112, "#7fc7ff"), (40, -126, "#8fd49a"),
             (80, -108, "#b48be0"), (-60, -140, "#7fc7ff"), (20, -146, "#ff8fa3"), (60, -138, "#ffd45c"),
             (-20, -150, "#8fd49a")]
    return ([{"circle": [x, y, 24], "fill": c, "stroke": OUTLINE, "width": 3} for x, y, c in balls] +
            [{"path": "M -116 -120 L 116 -120 L 100 0 L -100 0 Z", "fill": tub, "stroke": OUTLINE, "width": 5},
             {"rect": [-124, -132, 248, 26], "radius": 13, "fill": "#ffffff", "stroke": OUTLINE, "width": 4}] +
            [{"circle": [x, -60, 10], "fill": "#ffffff88"} for x in (-60, 0, 60)])


def toy_shelf(wood):
    return [{"rect": [-100, -270, 200, 270], "radius": 14, "fill": wood, "stroke": OUTLINE, "width": 5},
            {"rect": [-88, -180, 176, 10], "fill": OUTLINE}, {"rect": [-88, -92, 176, 10], "fill": OUTLINE},
            {"rect": [-70, -240, 40, 40], "radius": 6, "fill": "#ff8fa3", "stroke": OUTLINE, "width": 3},
            {"rect": [-24, -232, 36, 32], "radius": 6, "fill": "#7fc7ff", "stroke": OUTLINE, "width": 3},
            {"path": "M 40 -262 L 60 -200 L 20 -200 Z", "fill": "#ffd45c", "stroke": OUTLINE, "width": 3},  # rocket
            {"circle": [-50, -130, 28], "fill": "#8fd49a", "stroke": OUTLINE, "width": 3},
            {"path": "M 10 -160 L 40 -108 L -20 -108 Z", "fill": "#b48be0", "stroke": OUTLINE, "width": 3},
            {"rect": [44, -150, 36, 42], "radius": 8, "fill": "#ffc15c", "stroke": OUTLINE, "width": 3},
            {"circle": [-40, -46, 24], "fill": "#ffe27a", "stroke": OUTLINE, "width": 3},
            {"rect": [0, -72, 70, 60], "radius": 10, "fill": "#ff9ec0", "stroke": OUTLINE, "width": 3}]


holder("RoomToys", [toy_chest("#e0a06a", "#c97f4d"), game_table("#9fb4ff", "#5f73c4"),
                    ball_pit("#ffb3c8"), toy_shelf("#f2c89a")])


def rug(kind):
    if kind == 0:
        return [{"ellipse": [0, 0, 300, 95], "fill": "#b9a2e6", "stroke": OUTLINE, "width": 5},
                {"ellipse": [0, 0, 220, 62], "fill": "#d3c2f4"}]
    if kind == 1:
        return [{"ellipse": [0, 0, 290, 100], "fill": "#ffb3c8", "stroke": OUTLINE, "width": 5},
                {"ellipse": [0, 0, 230, 76], "stroke": "#ffffff", "width": 10},
                {"ellipse": [0, 0, 150, 48], "stroke": "#ffffff", "width": 10}]
    if kind == 2:
        return ([{"rect": [-300, -90, 600, 180], "radius": 40, "fill": "#fff1c4", "stroke": OUTLINE, "width": 5}] +
                [{"rect": [-270 + i * 90, -70, 60, 140], "radius": 20, "fill": c}
                 for i, c in enumerate(("#ff9aa8", "#ffd27a", "#a9e4a0", "#9fd0ff", "#c9b0f0", "#ff9aa8", "#ffd27a"))])
    return ([{"ellipse": [0, 0, 300, 96], "fill": "#8fd49a", "stroke": OUTLINE, "width": 5}] +
            [it for x in (-180, -60, 60, 180) for it in flower(x, 0, 20, "#ffffff")])


holder("RoomRug", [rug(k) for k in range(4)])

S["RoomArt"] = clip([
    layer("category_1", symbol="RoomWall"),
    layer("picture", 520, 320, shape=[
        {"rect": [0, 0, 170, 130], "radius": 14, "fill": "#fff8ee", "stroke": OUTLINE, "width": 6},
        {"path": "M 14 116 L 60 60 L 96 96 L 120 74 L 156 116 Z", "fill": "#a9dda6"},
        {"circle": [126, 40, 16], "fill": "#ffd45c"}]),
    layer("category_3", 90, 300, symbol="RoomWindow"),
    layer("category_2", symbol="RoomFloor"),
    layer("category_5", 420, 1090, symbol="RoomRug"),
    layer("lamp", 690, 620, shape=[
        {"rect": [-8, 0, 16, 270], "fill": "#c9a27a", "stroke": OUTLINE, "width": 3},
        {"ellipse": [0, 270, 50, 14], "fill": "#c9a27a", "stroke": OUTLINE, "width": 4},
        {"path": "M -60 0 L -36 -90 L 36 -90 L 60 0 Z", "fill": "#fff0a6", "stroke": OUTLINE, "width": 5}]),
    layer("category_4", 130, 1010, symbol="RoomToys"),
])


# --- the room screen ---------------------------------------------------------------------------
MAP_ICON = [{"poly": [-38, -26, -12, -36, 12, -26, 38, -36, 38, 30, 12, 40, -12, 30, -38, 40], "fill": "#fff8ee",
             "stroke": OUTLINE, "width": 4},
            {"path": "M -12 -36 L -12 30 M 12 -26 L 12 40", "stroke": OUTLINE, "width": 3},
            {"path": "M -28 20 Q -10 -10 8 6 Q 20 16 28 -16", "stroke": "#ff8fa3", "width": 5},
            {"circle": [28, -16, 7], "fill": "#ff5f7e"}]
GAMES_ICON = [{"rect": [-44, -26, 88, 52], "radius": 26, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
              {"path": "M -30 0 L -10 0 M -20 -10 L -20 10", "stroke": OUTLINE, "width": 6},
              {"circle": [16, -6, 7], "fill": "#ff8fa3"}, {"circle": [30, 8, 7], "fill": "#7fc7ff"}]
icon_button("MapButton", MAP_ICON, "#7fc7ff", "#4a90c2")
icon_button("GamesRoomButton", GAMES_ICON, "#ffc15c", "#c98a2a")
SHOP_ICON = [{"path": "M -36 -12 L 36 -12 L 44 42 L -44 42 Z", "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
             {"path": "M -18 -12 Q -18 -44 0 -44 Q 18 -44 18 -12", "stroke": OUTLINE, "width": 7},
             {"circle": [0, 16, 12], "fill": "#ffd45c", "stroke": OUTLINE, "width": 3}]
icon_button("ShopRoomButton", SHOP_ICON, "#ff8fb1", "#c9607f")

S["RoomScreen"] = clip([
    layer("room", symbol="RoomArt"),
    # The screen base puts the pet at (467.85, 210.5) at scale 0.75 inside this holder: its feet
    # stand on the rug at y 1039, its middle on x 430.
    layer("baby_container", -330, 120, symbol="baby_container_art"),
    layer("dark", shape=[{"rect": [0, 0, W, H], "fill": "#1b1640bb"}]),
    layer("goto_MapScreen", 110, 1180, symbol="MapButton"),
    layer("open_minigames", 690, 1180, symbol="GamesRoomButton"),
    layer("shop", 400, 1180, symbol="ShopRoomButton"),  # the shop panel: food, clothes, furniture
])


# === room 2: the kitchen (FOOD) ======================================================================
KITCHEN_FLOOR = 900
holder("KitchenWall", [
    wall(KITCHEN_FLOOR, "#fff6e6", "#ffeccc",
         [{"rect": [0, 560, W, 60], "fill": "#ffb3b3"}] +
         [{"rect": [x, 560, 30, 60], "fill": "#ffffff88"} for x in range(0, W, 60)], "#e8b48a"),
    wall(KITCHEN_FLOOR, "#e3f7ec", "#d2f0e0", tiles(KITCHEN_FLOOR, "#d2f0e0", "#ffffff", 80), "#9fd6b4"),
    wall(KITCHEN_FLOOR, "#fffbe0", "#fff2b8",
         grid(50, 280, 780, KITCHEN_FLOOR - 60, 110, 100,
              lambda x, y: [{"ellipse": [x, y, 18, 13], "fill": "#ffe27a"}, {"ellipse": [x + 10, y - 12, 8, 4], "fill": "#a9dda6"}],
              True), "#e8c46a"),
    wall(KITCHEN_FLOOR, "#ffe7e0", "#ffd6cc",
         grid(50, 280, 780, KITCHEN_FLOOR - 60, 110, 100,
              lambda x, y: [{"circle": [x, y, 14], "fill": "#ff9f9f"}, {"rect": [x - 2, y - 22, 4, 10], "fill": "#8fc68a"}],
              True), "#e89a8a"),
])
holder("KitchenFloor", [checker(KITCHEN_FLOOR, "#fff8ee", "#cfc6d9", 80), checker(KITCHEN_FLOOR, "#f4b48f", "#e99f7a", 100),
                        planks(KITCHEN_FLOOR, "#e8c49a", "#c9a070"), checker(KITCHEN_FLOOR, "#d6ecff", "#ffffff", 80)])


def cupboards(door, knob):
    items = [{"rect": [0, 0, 340, 170], "radius": 18, "fill": door, "stroke": OUTLINE, "width": 5}]
    for i in range(3):
        x = 12 + i * 108
        items += [{"rect": [x, 12, 100, 146], "radius": 12, "fill": "#ffffff33", "stroke": OUTLINE, "width": 3},
                  {"circle": [x + 50, 140, 9], "fill": knob, "stroke": OUTLINE, "width": 3}]
    return items + [{"rect": [-10, 170, 360, 14], "radius": 7, "fill": "#c9a27a", "stroke": OUTLINE, "width": 3}]


holder("KitchenCupboards", [cupboards("#bfe8d0", "#ffd45c"), cupboards("#ffc9d6", "#ffffff"),
                            cupboards("#e8c49a", "#a66f45"), cupboards("#bcd6ff", "#ff8fa3")])


def fridge(body, handle, magnets):
    items = [{"rect": [0, 0, 180, 470], "radius": 30, "fill": body, "stroke": OUTLINE, "width": 5},
             {"rect": [0, 170, 180, 6], "fill": OUTLINE},
             {"rect": [146, 60, 14, 80], "radius": 7, "fill": handle, "stroke": OUTLINE, "width": 3},
             {"rect": [146, 210, 14, 120], "radius": 7, "fill": handle, "stroke": OUTLINE, "width": 3},
             {"rect": [16, 14, 40, 140], "radius": 14, "fill": "#ffffff55"}]
    return items + magnets


holder("KitchenFridge", [
    fridge("#f7fbff", "#b8c4d6", [heart(70, 260, 18, "#ff8fa3"), star(100, 330, 18, "#ffd45c")]),
    fridge("#bfe3ff", "#fff8ee", [{"circle": [80, 90, 16], "fill": "#ff8fa3"}] + flower(60, 300, 14, "#ffffff")),
    fridge("#ffd0dc", "#fff8ee", [star(70, 100, 18, "#ffffff"), heart(90, 320, 16, "#ffffff")]),
    fridge("#c9f0d6", "#fff8ee", [{"rect": [50, 240, 60, 70], "radius": 6, "fill": "#fff8ee", "stroke": OUTLINE, "width": 3},
                                  {"circle": [80, 265, 12], "fill": "#ffd45c"}]),
])


def stove(body, pot, lid):
    return [{"rect": [0, 20, 180, 240], "radius": 20, "fill": body, "stroke": OUTLINE, "width": 5},
            {"rect": [0, 10, 180, 26], "radius": 10, "fill": "#d9dee8", "stroke": OUTLINE, "width": 4},
            {"rect": [24, 90, 132, 120], "radius": 16, "fill": "#5b4a6b55", "stroke": OUTLINE, "width": 4},
            {"rect": [36, 102, 108, 40], "radius": 10, "fill": "#ffffff33"},
            {"circle": [40, 60, 10], "fill": "#fff8ee", "stroke": OUTLINE, "width": 3},
            {"circle": [90, 60, 10], "fill": "#fff8ee", "stroke": OUTLINE, "width": 3},
            {"circle": [140, 60, 10], "fill": "#fff8ee", "stroke": OUTLINE, "width": 3},
            {"path": "M 30 10 L 30 -50 Q 30 -70 50 -70 L 130 -70 Q 150 -70 150 -50 L 150 10 Z", "fill": pot,
             "stroke": OUTLINE, "width": 5},
            {"ellipse": [90, -72, 66, 14], "fill": lid, "stroke": OUTLINE, "width": 4},
            {"circle": [90, -90, 10], "fill": lid, "stroke": OUTLINE, "width": 3},
            {"path": "M 60 -110 Q 50 -130 62 -150 M 110 -110 Q 100 -130 112 -150", "stroke": "#ffffffcc", "width": 6}]


holder("KitchenStove", [stove("#fff8ee", "#ff9f7a", "#ffc1a6"), stove("#ffd6e0", "#7fc7ff", "#bfe3ff"),
                        stove("#d2f0e0", "#ffd45c", "#ffe89a"), stove("#e2d2fa", "#ff8fa3", "#ffc2d4")])
holder("KitchenWindow", windows(170, 200, ("#ffb3b3", "#8fd49a", "#ffd27a", "#9fd0ff")))

S["KitchenArt"] = clip([
    layer("category_1", symbol="KitchenWall"),
    layer("category_6", 230, 270, symbol="KitchenWindow"),
    layer("category_3", 430, 250, symbol="KitchenCupboards"),
    layer("counter", 0, KITCHEN_FLOOR - 250, shape=[
        {"rect": [200, 70, 400, 180], "fill": "#f2d2b4", "stroke": OUTLINE, "width": 5},
        {"rect": [190, 54, 420, 26], "radius": 10, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
        {"rect": [230, 110, 150, 110], "radius": 12, "fill": "#ffffff33", "stroke": OUTLINE, "width": 3},
        {"rect": [420, 110, 150, 110], "radius": 12, "fill": "#ffffff33", "stroke": OUTLINE, "width": 3}]),
    layer("category_2", symbol="KitchenFloor"),
    layer("category_4", 20, KITCHEN_FLOOR - 470, symbol="KitchenFridge"),
    layer("category_5", 600, KITCHEN_FLOOR - 260, symbol="KitchenStove"),
])


# === room 3: the bedroom (BED) =======================================================================
BED_FLOOR = 880
holder("BedroomWall", [
    wall(BED_FLOOR, "#dceeff", "#c8e2ff", [it for x, y in ((120, 330), (520, 300), (320, 520), (660, 600), (140, 700))
                                          for it in cloud(x, y, 0.7, "#ffffffaa")], "#93bce8"),
    wall(BED_FLOOR, "#ffe6f0", "#ffd3e3", stars(BED_FLOOR, "#ffffff"), "#f0a9c3"),
    wall(BED_FLOOR, "#e6f7e6", "#d0efd0",
         grid(50, 280, 780, BED_FLOOR - 60, 110, 100,
              lambda x, y: [{"ellipse": [x, y, 10, 20], "fill": "#b6e2b6"}, {"ellipse": [x + 16, y + 10, 8, 16], "fill": "#c8ecc8"}],
              True), "#94cf94"),
    wall(BED_FLOOR, "#e8ddff", "#d6c8fa",
         grid(50, 280, 780, BED_FLOOR - 60, 120, 110,
              lambda x, y: [{"circle": [x, y, 16], "fill": "#fff6c9"}, {"circle": [x + 8, y - 5, 14], "fill": "#d6c8fa"}],
              True), "#b29ae6"),
])
holder("BedroomFloor", [planks(BED_FLOOR, "#d9a77c", "#b98660"), carpet(BED_FLOOR, "#b8d4f5", "#d8e8fb"),
                        carpet(BED_FLOOR, "#f7c4d4", "#fde0ea"), planks(BED_FLOOR, "#f0d7b4", "#d5b48a", 90)])


def bed(frame, blanket, pillow, pattern):
    """The mattress top runs along y = 0 (stage y 800) from x 110 to 690, the headboard at x 40-130."""
    items = [{"rect": [40, -230, 100, 400], "radius": 40, "fill": frame, "stroke": OUTLINE, "width": 5},   # headboard
             {"rect": [650, -90, 80, 260], "radius": 34, "fill": frame, "stroke": OUTLINE, "width": 5},    # footboard
             {"rect": [100, 0, 600, 90], "radius": 26, "fill": "#fff8ee", "stroke": OUTLINE, "width": 5},  # mattress
             {"rect": [90, 80, 620, 60], "radius": 20, "fill": frame, "stroke": OUTLINE, "width": 5},
             {"rect": [110, 130, 20, 60], "fill": frame, "stroke": OUTLINE, "width": 4},
             {"rect": [670, 130, 20, 60], "fill": frame, "stroke": OUTLINE, "width": 4},
             {"ellipse": [210, -16, 90, 40], "fill": pillow, "stroke": OUTLINE, "width": 5},
             {"path": "M 330 -10 Q 510 -30 690 -10 L 700 100 Q 510 120 320 100 Z", "fill": blanket,
              "stroke": OUTLINE, "width": 5}]
    return items + pattern


holder("BedroomBed", [
    bed("#c99a6b", "#ff9ec0", "#ffffff", [heart(x, 40, 14, "#ffffff") for x in (400, 500, 600)]),
    bed("#fff8ee", "#9fd0ff", "#fff1c4", [star(x, 44, 16, "#ffffff") for x in (400, 500, 600)]),
    bed("#ffb36b", "#a9e4a0", "#fff8ee", [it for x in (400, 500, 600) for it in flower(x, 44, 10, "#ffffff")]),
    bed("#b48be0", "#fff1c4", "#ffd0dc", [{"circle": [x, 44, 12], "fill": "#ffc9dc"} for x in (390, 450, 510, 570, 630)]),
])


def shelf(wood, things):
    return [{"rect": [0, 120, 220, 18], "radius": 6, "fill": wood, "stroke": OUTLINE, "width": 4},
            {"path": "M 20 138 L 40 170 M 200 138 L 180 170", "stroke": OUTLINE, "width": 6}] + things


BOOKS = [{"rect": [14 + i * 26, 120 - h, 22, h], "radius": 4, "fill": c, "stroke": OUTLINE, "width": 3}
         for i, (h, c) in enumerate(((80, "#ff8fa3"), (96, "#7fc7ff"), (70, "#ffd45c"), (88, "#8fd49a")))]
holder("BedroomShelf", [
    shelf("#c99a6b", BOOKS + [{"circle": [170, 80, 36], "fill": "#c99a6b", "stroke": OUTLINE, "width": 4},
                              {"circle": [160, 72, 4], "fill": OUTLINE}, {"circle": [180, 72, 4], "fill": OUTLINE}]),
    shelf("#fff8ee", [{"rect": [20, 50, 70, 70], "radius": 10, "fill": "#ffd0dc", "stroke": OUTLINE, "width": 3},
                      star(150, 76, 40, "#ffd45c", OUTLINE)]),
    shelf("#ffb36b", [{"path": "M 30 120 L 60 40 L 90 120 Z", "fill": "#9fd0ff", "stroke": OUTLINE, "width": 3},
                      {"ellipse": [150, 90, 50, 30], "fill": "#a9e4a0", "stroke": OUTLINE, "width": 3}] + flower(150, 60, 14, "#ff9ec0")),
    shelf("#b48be0", BOOKS[:2] + [{"circle": [140, 80, 38], "fill": "#fff6c9", "stroke": OUTLINE, "width": 4},
                                  {"circle": [154, 70, 32], "fill": "#b48be0"}]),
])
holder("BedroomWindow", [window(220, 260, sky, c, night(220, 260) if i % 2 else cloud(80, 90, 0.5) + hills(220, 260),
                                shape)
                         for i, (sky, c, shape) in enumerate((("#bfe3ff", "#b48be0", "rect"), ("#3d4a8a", "#ff9ec0", "rect"),
                                                              ("#c7e8ff", "#8fd49a", "arch"), ("#394a90", "#ffd27a", "round")))])

S["BedroomArt"] = clip([
    layer("category_1", symbol="BedroomWall"),
    layer("window", 70, 290, symbol="BedroomWindow"),
    layer("category_4", 530, 330, symbol="BedroomShelf"),
    layer("category_2", symbol="BedroomFloor"),
    layer("category_3", 0, 800, symbol="BedroomBed"),
    # The lamp the bedroom screen switches (frame 1 on, 2 off), drawn in care_sleep.py.
    layer("category_5", 640, 610, symbol="BedroomLamp"),
])


# === room 4: the bathroom (BATH, BATHMENU) ==========================================================
BATH_FLOOR = 920
holder("BathroomWall", [
    wall(BATH_FLOOR, "#dff6f8", "#c8eef2", tiles(BATH_FLOOR, "#c8eef2", "#ffffff"), "#8fd0d8"),
    wall(BATH_FLOOR, "#ffe6ee", "#ffd6e2", tiles(BATH_FLOOR, "#ffd6e2", "#ffffff", 80), "#f0a9bd"),
    wall(BATH_FLOOR, "#ffffff", "#f4f8ff", tiles(BATH_FLOOR, "#f4f8ff", "#d9e4f5", 60) +
         [{"rect": [0, 600, W, 40], "fill": "#7fb0e8"}], "#7fb0e8"),
    wall(BATH_FLOOR, "#efe6ff", "#e0d2fb",
         grid(40, 270, 780, BATH_FLOOR - 50, 90, 80,
              lambda x, y: [{"circle": [x, y, 16], "stroke": "#ffffffcc", "width": 4}, {"circle": [x - 5, y - 5, 4], "fill": "#ffffff"}],
              True), "#b29ae6"),
])
holder("BathroomFloor", [checker(BATH_FLOOR, "#ffffff", "#bfe3ff", 80), planks(BATH_FLOOR, "#e8c49a", "#c9a070"),
                         checker(BATH_FLOOR, "#fff1f5", "#ffc9d6", 60), checker(BATH_FLOOR, "#e3f7ec", "#bfe8d0", 80)])


def mirror(shape, frame, extra):
    glass = {"fill": {"linear": [0, 0, 220, 240], "stops": [[0, "#e9f8ff"], [1, "#bfe3ff"]]}, "stroke": frame, "width": 14}
    if shape == "round":
        items = [dict({"circle": [110, 120, 110]}, **glass)]
    elif shape == "oval":
        items = [dict({"ellipse": [110, 120, 90, 120]}, **glass)]
    else:
        items = [dict({"rect": [0, 0, 220, 240], "radius": 30}, **glass)]
    items += [{"path": "M 60 60 L 100 40 M 60 100 L 140 50", "stroke": "#ffffffcc", "width": 10}]
    return items + extra


holder("BathroomMirror", [
    mirror("round", "#ffd45c", []),
    mirror("oval", "#ff9ec0", [{"ellipse": [180, 230, 30, 22], "fill": "#ffe27a", "stroke": OUTLINE, "width": 3},
                               {"circle": [196, 206, 16], "fill": "#ffe27a", "stroke": OUTLINE, "width": 3},
                               {"path": "M 208 206 L 222 210 L 208 214 Z", "fill": "#ffa552"}]),
    mirror("rect", "#8fd0d8", [{"circle": [x, -14, 12], "fill": "#fff6c9", "stroke": OUTLINE, "width": 3} for x in (40, 110, 180)]),
    mirror("rect", "#b48be0", [star(30, 20, 22, "#ffd45c", OUTLINE), star(196, 220, 18, "#ff9ec0", OUTLINE)]),
])


def towels(bar, a, b):
    return [{"rect": [0, 0, 180, 14], "radius": 7, "fill": bar, "stroke": OUTLINE, "width": 3},
            {"rect": [14, 6, 70, 230], "radius": 14, "fill": a, "stroke": OUTLINE, "width": 4},
            {"rect": [14, 190, 70, 18], "fill": "#ffffff88"},
            {"rect": [96, 6, 70, 180], "radius": 14, "fill": b, "stroke": OUTLINE, "width": 4},
            {"rect": [96, 150, 70, 16], "fill": "#ffffff88"},
            {"rect": [0, 300, 180, 16], "radius": 8, "fill": bar, "stroke": OUTLINE, "width": 3},
            {"rect": [20, 244, 40, 56], "radius": 10, "fill": "#ffc9d6", "stroke": OUTLINE, "width": 3},
            {"ellipse": [120, 280, 34, 20], "fill": "#ffe27a", "stroke": OUTLINE, "width": 3},
            {"circle": [136, 258, 14], "fill": "#ffe27a", "stroke": OUTLINE, "width": 3}]


holder("BathroomTowels", [towels("#c9a27a", "#ff9ec0", "#9fd0ff"), towels("#d9dee8", "#a9e4a0", "#fff1c4"),
                          towels("#c9a27a", "#ffd27a", "#ffb3b3"), towels("#d9dee8", "#c9b0f0", "#bfe8d0")])

S["BathroomArt"] = clip([
    layer("category_1", symbol="BathroomWall"),
    layer("category_3", 520, 260, symbol="BathroomMirror"),
    layer("category_4", 40, 330, symbol="BathroomTowels"),
    layer("category_2", symbol="BathroomFloor"),
])

write("care_rooms.json", "Written by tools/art/care_rooms.py: edit that and run it.")
