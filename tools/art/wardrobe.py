#!/usr/bin/env python3
"""Writes assets/scenes/wardrobe.json: the wardrobe "DRESSUP" with its item strips and unlock
panel, the room decoration "ROOMDECORATION" with a page per room, the shop panel "items_shop" of
the root and the mall "MALL".

Run it after editing (python3 tools/art/wardrobe.py); the JSON is committed beside it and is what
the game loads. It builds the bunny's holders (bunny.py) and the rooms (care_rooms.py): every
item picture is the very holder the bunny or the room shows, stopped on that item's frame and
fitted into the card, so a new hat or wallpaper gets its picture for free.

An item strip (the second child of a panel page) has one frame per item, stopped on every frame.
Frame i shows item i's card in the middle, with its action button "item" (its first child; its
frames: 1 wear, 2 worn, 3 price with "price_text", 4 video), its picture and its lock sign "locked" (with
"level_text"), and the pictures of the items before and after it at +-STEP: the code slides the
strip under the finger by up to one STEP and then changes frame, so the strip scrolls without a
jump. Cards are 170 across; every button is at least 120 across.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bunny  # noqa: E402  (its holders; it writes nothing on import)
from artkit import OUTLINE, S, button, clip, layer, r1, table_rows, text, write  # noqa: E402

W, H = 800, 1280
CARD = 170      # an item's card, centred on its origin
PIC = 120       # the box an item's picture is fitted into
STEP = 150      # from one card of a strip to the next (the game's StripScroller::STEP)
NEIGHBOUR = 0.6  # the neighbours' size, small enough to stand clear of the panel's arrows
INK = "#6d5a7d"


# The art the item pictures are made of, built by its own scripts: the bunny's holders, the
# rooms and the bedroom's lamps (whose scripts write care_rooms.json and care_sleep.json again,
# unchanged, as they build them).
LIB = {}
bunny.build_parts()
LIB.update(bunny.S)
import care_rooms  # noqa: E402,F401  (fills the shared S with the rooms)
LIB.update(S)
S.clear()
import care_sleep  # noqa: E402,F401  (fills the shared S with the lamps)
LIB.update(S)
S.clear()


# --- bounds of existing art, to fit an item's picture into its card -------------------------------
def item_bounds(it):
    if "rect" in it:
        x, y, w, h = it["rect"]
        return x, y, x + w, y + h
    if "circle" in it:
        x, y, r = it["circle"]
        return x - r, y - r, x + r, y + r
    if "ellipse" in it:
        x, y, rx, ry = it["ellipse"]
        return x - rx, y - ry, x + rx, y + ry
    if "poly" in it:
        p = it["poly"]
        return min(p[0::2]), min(p[1::2]), max(p[0::2]), max(p[1::2])
    if "path" in it:  # control points bound the curve
        n = [float(v) for v in re.findall(r"-?\d+\.?\d*(?:e-?\d+)?", it["path"])]
        return min(n[0::2]), min(n[1::2]), max(n[0::2]), max(n[1::2])
    return None


def union(a, b):
    if a is None:
        return b
    if b is None:
        return a
    return min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])


def bounds(symbol, frame=None):
    """The box of a symbol in its own space; of one frame of a clip when `frame` is given."""
    s = (S.get(symbol) or LIB[symbol]) if isinstance(symbol, str) else symbol
    t = s.get("type")
    box = None
    if t == "shape":
        for it in s["items"]:
            box = union(box, item_bounds(it))
    elif t == "picture":
        box = (0, 0, s["width"], s["height"])
    elif t == "clip":
        for l in s["layers"]:
            frm, to = l.get("from", l.get("keys", [{}])[0].get("frame", 1)), l.get("to", 10 ** 6)
            if frame is not None and not frm <= frame <= to:
                continue
            k = l.get("keys", [{}])[0]
            if "shape" in l:
                inner = bounds({"type": "shape", "items": l["shape"]})
            elif "symbol" in l:
                inner = bounds(l["symbol"], k.get("frame_of_child"))
            else:
                continue
            if inner is None:
                continue
            sx = k.get("scaleX", k.get("scale", 1))
            sy = k.get("scaleY", k.get("scale", 1))
            x, y = k.get("x", 0), k.get("y", 0)
            xs = sorted((x + inner[0] * sx, x + inner[2] * sx))
            ys = sorted((y + inner[1] * sy, y + inner[3] * sy))
            box = union(box, (xs[0], ys[0], xs[1], ys[1]))
    return box


def picture(name, parts, box=PIC, most=2.5):
    """A clip of holder pieces [(symbol, frame, x, y)], fitted into a box x box square centred
    on its origin."""
    def piece(sym, f, x, y, **kw):
        return layer("", x, y, symbol=sym, **kw) if f is None else layer("", x, y, symbol=sym, frame_of_child=f, **kw)

    b = bounds(clip([piece(*p) for p in parts]))
    s = min(box / max(b[2] - b[0], 1), box / max(b[3] - b[1], 1), most)
    cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
    S[name] = clip([piece(sym, f, r1((x - cx) * s), r1((y - cy) * s), scale=r1(s * 1000) / 1000)
                    for sym, f, x, y in parts])
    return name


# --- the item card, its action button and the lock ---------------------------------------------
def card_shape(fill="#fff8ee"):
    h = CARD / 2
    return [{"rect": [-h, -h + 8, CARD, CARD], "radius": 34, "fill": "#00000022"},
            {"rect": [-h, -h, CARD, CARD], "radius": 34, "fill": fill, "stroke": OUTLINE, "width": 5}]


COIN = [{"circle": [0, 0, 20], "fill": "#ffd45c", "stroke": OUTLINE, "width": 3},
        {"circle": [0, 0, 11], "fill": "#ffe9a0"}]
DIAMOND = [{"poly": [0, -22, 20, -6, 0, 22, -20, -6], "fill": "#8fd8ff", "stroke": OUTLINE, "width": 3},
           {"poly": [0, -22, 8, -6, 0, 22, -8, -6], "fill": "#c9efff"}]
TICK = {"path": "M -16 2 L -5 13 L 17 -11", "stroke": "#ffffff", "width": 8}

S["PriceTag"] = clip([
    layer("tag", shape=[{"rect": [-78, -26, 156, 52], "radius": 26, "fill": "#fff1b8", "stroke": OUTLINE, "width": 4}]),
    layer("coin", -48, 0, shape=COIN),
    layer("price_text", -28, -22, txt=text("0", 34, INK, 100, 44)),
])
h = CARD / 2
S["ItemButton"] = clip([
    layer("card", shape=card_shape()),
    # 3 price: a tag stuck on the card's foot.
    {"name": "price", "symbol": "PriceTag", "from": 3, "to": 3, "keys": [{"frame": 3, "x": 0, "y": h - 6}]},
    # 1 wear: a small plus, the item can go on.
    {"name": "wear", "from": 1, "to": 1, "keys": [{"frame": 1, "x": h - 24, "y": h - 24}],
     "shape": [{"circle": [0, 0, 24], "fill": "#7fc7ff", "stroke": OUTLINE, "width": 4},
               {"path": "M -11 0 L 11 0 M 0 -11 L 0 11", "stroke": "#ffffff", "width": 7}]},
    # 2 worn: a green ring and a tick.
    {"name": "worn", "from": 2, "to": 2, "keys": [{"frame": 2}],
     "shape": [{"rect": [-h + 6, -h + 6, CARD - 12, CARD - 12], "radius": 28, "fill": "#00000000",
                "stroke": "#6cc97a", "width": 10},
               {"circle": [h - 24, h - 24, 26], "fill": "#6cc97a", "stroke": OUTLINE, "width": 4},
               dict(TICK, path="M %d %d L %d %d L %d %d" % (h - 40, h - 22, h - 29, h - 11, h - 7, h - 35))]},
    # 4 video: a little screen with a play sign.
    {"name": "video", "from": 4, "to": 4, "keys": [{"frame": 4, "x": 0, "y": h - 6}],
     "shape": [{"rect": [-50, -28, 100, 56], "radius": 16, "fill": "#ff8fb1", "stroke": OUTLINE, "width": 4},
               {"poly": [-12, -16, 18, 0, -12, 16], "fill": "#ffffff"}]},
], frames=4, actions={str(i): "stop" for i in range(1, 5)})

S["LockSign"] = clip([
    layer("shackle", shape=[{"path": "M -20 -6 L -20 -28 Q -20 -50 0 -50 Q 20 -50 20 -28 L 20 -6", "stroke": OUTLINE,
                             "width": 9}]),
    layer("body", shape=[{"rect": [-34, -12, 68, 58], "radius": 14, "fill": "#ffc15c", "stroke": OUTLINE, "width": 4}]),
    layer("level_text", -34, -4, txt=text("1", 34, "#ffffff", 68, 44, outline=4, oc="#c98a2a")),
])
S["NeighbourCard"] = clip([layer("card", shape=card_shape("#fff8eecc"))])


def strip(name, pictures, locks=True):
    """One frame per item: its button, picture and lock, with the neighbours on either side."""
    n = len(pictures)
    layers = [{"name": "item", "symbol": "ItemButton", "keys": [{"frame": 1}]}]
    for i in range(1, n + 1):
        for side, j in ((-1, (i - 2) % n + 1), (1, i % n + 1)):
            k = {"frame": i, "x": side * STEP, "scale": NEIGHBOUR, "alpha": 0.75}
            layers.append({"name": "", "symbol": "NeighbourCard", "from": i, "to": i, "keys": [k]})
            layers.append({"name": "", "symbol": pictures[j - 1], "from": i, "to": i, "keys": [dict(k, y=-4)]})
        layers.append({"name": "picture", "symbol": pictures[i - 1], "from": i, "to": i,
                       "keys": [{"frame": i, "y": -6}]})
    if locks:
        layers.append({"name": "locked", "symbol": "LockSign", "keys": [{"frame": 1, "x": -h + 26, "y": -h + 30}]})
    S[name] = clip(layers, frames=n, actions={str(i): "stop" for i in range(1, n + 1)})
    return name


def round_button(name, icon_symbol, fill="#fff8ee", selected="#ffc9d6", r=60):
    """A category button: frame 1 unselected, frame 2 selected (pink and a little bigger)."""
    S[name] = clip([
        {"name": "shadow", "shape": [{"circle": [0, 7, r], "fill": "#00000022"}], "keys": [{"frame": 1}]},
        {"name": "off", "shape": [{"circle": [0, 0, r], "fill": fill, "stroke": OUTLINE, "width": 5}],
         "from": 1, "to": 1, "keys": [{"frame": 1}]},
        {"name": "on", "shape": [{"circle": [0, 0, r + 4], "fill": selected, "stroke": OUTLINE, "width": 6},
                                 {"ellipse": [0, -r * 0.55, r * 0.55, r * 0.2], "fill": "#ffffff77"}],
         "from": 2, "to": 2, "keys": [{"frame": 2}]},
        {"name": "icon", "symbol": icon_symbol, "keys": [{"frame": 1, "scale": 0.72}]},
    ], frames=2, actions={"1": "stop", "2": "stop"})
    return name


def arrow(name, direction, r=60, fill="#ffc15c", dark="#c98a2a"):
    d = 1 if direction == "right" else -1
    S[name] = clip([layer("disc", shape=[
        {"circle": [0, 7, r], "fill": dark},
        {"circle": [0, 0, r], "fill": fill, "stroke": OUTLINE, "width": 5},
        {"poly": [d * 26, 0, -d * 16, -28, -d * 16, 28], "fill": "#ffffff", "stroke": OUTLINE, "width": 4}])])
    return name


arrow("ItemArrowLeft", "left")
arrow("ItemArrowRight", "right")
# The rooms' own arrows are blue, apart from the panel's yellow ones.
arrow("RoomArrowLeft", "left", fill="#7fc7ff", dark="#4a90c2")
arrow("RoomArrowRight", "right", fill="#7fc7ff", dark="#4a90c2")


def icon_button(name, icon, fill, dark, r=66):
    S[name] = clip([
        layer("shadow", shape=[{"circle": [0, 8, r], "fill": dark}]),
        layer("face", shape=[{"circle": [0, 0, r], "fill": fill, "stroke": OUTLINE, "width": 5},
                             {"ellipse": [0, -r * 0.55, r * 0.6, r * 0.22], "fill": "#ffffff55"}] + icon)])
    return name


HOUSE = [{"poly": [-40, -4, 0, -40, 40, -4], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 4},
         {"rect": [-30, -6, 60, 44], "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
         {"rect": [-9, 12, 18, 26], "radius": 6, "fill": "#c9a27a"}]
icon_button("ShopHomeButton", HOUSE, "#7fd48a", "#4f9f5b")

# === the wardrobe ===================================================================================
# Where each category's pieces sit on the bunny, in the hips' space (tools/art/bunny.py).
NECK, TANK = (0, -205), (0, -120)
# Glasses 10 to 13 have neither a price nor a level, so nobody could ever get them: no cards.
COUNTS = {1: 6, 2: 10, 3: 10, 4: 18, 5: 12, 6: 9, 7: 9}
ICON_ITEM = {1: 3, 4: 5, 7: 2}  # a category button shows an item that says what the page holds


def wardrobe_parts(c, i):
    if c == 1:
        return [("BunnySkinEarL", i, -80, -505), ("BunnySkinEarR", i, 80, -505), ("BunnySkinHead", i, *NECK)]
    if c == 2:
        return [("BunnyClothesTank", i, *TANK), ("BunnyClothesChest", i, *NECK)]
    if c == 3:
        return [("BunnyShoesL", i, -70, 0), ("BunnyShoesR", i, 70, 0)]
    if c == 4:
        return [("BunnySkinHead", 1, *NECK), ("BunnyHair", i, *NECK)]
    if c == 5:
        return [("BunnyPiercingL", i, 0, 0)]
    if c == 6:
        return [("BunnyGlasses", i, *NECK)]
    # The colour holder is the bunny's Eyes class, which shows the worn colour: copy its drawing.
    eyes = "EyeColour_%d" % i
    S[eyes] = {"type": "shape", "items": LIB["BunnyEyeColor"]["layers"][i - 1]["shape"] + [
        {"circle": [x, -6, 6], "fill": "#ffffff"} for x in (-84, 68)]}
    return [(eyes, None, 0, 0)]


def costume_parts(k):
    return [("BunnyClothesTank", 10 + k, *TANK), ("BunnyClothesChest", 10 + k, *NECK), ("BunnySkinHead", 1, *NECK),
            ("BunnyCostumeHat", 10 + k, *NECK)]


dress_pages = []
for c, n in COUNTS.items():
    pics = [picture("DressPic_%d_%d" % (c, i), wardrobe_parts(c, i), most=4 if c in (5, 7) else 2.5)
            for i in range(1, n + 1)]
    dress_pages.append(strip("DressStrip_%d" % c, pics))
    round_button("DressCategory_%d" % c, pics[ICON_ITEM.get(c, 1) - 1])
costumes = [picture("CostumePic_%d" % k, costume_parts(k)) for k in range(1, 8)]
# The costume page's strip frames start with the action button, as every strip does.
dress_pages.append(strip("CostumeStrip", costumes, locks=False))
round_button("CostumeButton", costumes[3])

PANEL_W, PANEL_H = 640, 270


def item_panel(name, pages, colour):
    S[name] = clip(
        [layer("back", shape=[{"rect": [-PANEL_W / 2, -PANEL_H / 2 + 8, PANEL_W, PANEL_H], "radius": 60,
                               "fill": "#00000022"},
                              {"rect": [-PANEL_W / 2, -PANEL_H / 2, PANEL_W, PANEL_H], "radius": 60, "fill": colour,
                               "stroke": OUTLINE, "width": 5}])] +
        [{"name": "strip", "symbol": p, "from": i, "to": i, "keys": [{"frame": i, "y": -12}]}
         for i, p in enumerate(pages, start=1)] +
        # The arrows stand at the panel's ends, beside the neighbour cards, not over them.
        [layer("left", -PANEL_W / 2 + 59, 0, symbol="ItemArrowLeft"), layer("right", PANEL_W / 2 - 59, 0, symbol="ItemArrowRight")],
        frames=len(pages), actions={str(i): "stop" for i in range(1, len(pages) + 1)})
    return name


item_panel("DressPanel", dress_pages, "#e9dcf7")

button("UnlockBuyButton", "", 260, 120, fill="#8fd8ff", dark="#4a9fc2")
# The price sits inside the button, so a tap on the number buys too.
S["UnlockBuyButton"]["layers"] += [layer("diamond", -60, 0, shape=DIAMOND),
                                   layer("price_text", -30, -30, txt=text("0", 44, "#ffffff", 120, 60, outline=4,
                                                                          oc="#4a9fc2"))]
S["UnlockDiamonds"] = clip([
    layer("shade", shape=[{"rect": [-W / 2, -H / 2, W, H], "fill": "#3d2a3866"}]),
    layer("card", shape=[{"rect": [-260, -250, 520, 500], "radius": 48, "fill": "#00000022"},
                         {"rect": [-260, -260, 520, 500], "radius": 48, "fill": "#fff8ee", "stroke": OUTLINE, "width": 5},
                         {"rect": [-236, -238, 472, 100], "radius": 32, "fill": "#c9efff"}]),
    layer("locked", 0, -80, symbol="LockSign", scale=2),
    layer("buy", 0, 120, symbol="UnlockBuyButton"),
    layer("close", 220, -220, symbol="CloseButton"),
])

# The boutique: a striped wall, a curtain, a round mirror behind the bunny, a wooden floor.
BOUTIQUE = ([{"rect": [0, 0, W, H], "fill": {"linear": [0, 0, 0, 960], "stops": [[0, "#f6e8ff"], [1, "#ffe6f1"]]}}] +
            [{"rect": [x, 0, 36, 960], "fill": "#ffffff55"} for x in range(20, W, 110)] +
            [{"rect": [0, 930, W, 350], "fill": "#e8c49a"},
             {"rect": [0, 930, W, 18], "fill": "#c9a070"}] +
            [{"path": "M 0 %d L %d %d" % (960 + 60 * k, W, 960 + 60 * k), "stroke": "#d9b184", "width": 3}
             for k in range(6)] +
            [{"ellipse": [330, 600, 250, 330], "fill": "#c9efff", "stroke": "#e8b48a", "width": 18},
             {"path": "M 200 420 Q 260 360 330 340", "stroke": "#ffffff99", "width": 14},
             {"ellipse": [330, 950, 230, 38], "fill": "#00000018"},
             {"path": "M 0 230 Q 60 480 20 960 L 0 960 Z", "fill": "#ff9fbf", "stroke": OUTLINE, "width": 4},
             {"path": "M 800 230 Q 630 300 650 960 L 800 960 Z", "fill": "#b48be0", "stroke": OUTLINE, "width": 4}])
S["DRESSUP"] = clip(
    [layer("background", shape=BOUTIQUE)] +
    [layer("frame_%d" % c, 720, 300 + (c - 1) * 122, symbol="DressCategory_%d" % c) for c in COUNTS] +
    [layer("costume_button", 720, 300 + 7 * 122, symbol="CostumeButton"),
     layer("panel", 330, 1128, symbol="DressPanel", visible=False),
     layer("goto_RoomScreen", 84, 330, symbol="ShopHomeButton"),
     layer("goto_MapScreen", 84, 330, symbol="MapButton"),
     # The pet stands on x 330 with its feet on y 950: the registry puts it at (109.1, 154.15), 0.8.
     # It overlaps none of the controls, and drawn above them it leaves them to the window's kept
     # picture while it breathes.
     layer("baby_container", -91.1, 39.85, symbol="baby_container_art"),
     layer("unlock_panel", 400, 640, symbol="UnlockDiamonds", visible=False),
     layer("ads_panel", 400, 640, symbol="AdsNotAvailable", visible=False)])

# === room decoration ================================================================================
# One page per row of the room table: its furnished art and its count of places.
ROOMS = [(art, int(n)) for art, n in table_rows("game/state/RoomTable.hpp", r'RoomRow\{"(\w+)", (\d+), \{')]
ROOM_SCALE = 0.8
ROOM_TINTS = ["#ffe6f1", "#fff1dc", "#e6ecff", "#e3f7ec"]
deco_pages = []
for r, (art, count) in enumerate(ROOMS, start=1):
    if art not in LIB:
        raise SystemExit("room %d: no symbol %s in the rooms' art" % (r, art))
    places = sorted((l for l in LIB[art]["layers"] if l["name"].startswith("category_")),
                    key=lambda l: int(l["name"].split("_")[1]))
    if [int(l["name"].split("_")[1]) for l in places] != list(range(1, count + 1)):
        raise SystemExit("room %d (%s): the table gives %d places, the art has %s" %
                         (r, art, count, [l["name"] for l in places]))
    pages = []
    for l in places:
        c = int(l["name"].split("_")[1])
        pics = [picture("DecoPic_%d_%d_%d" % (r, c, i), [(l["symbol"], i, 0, 0)]) for i in range(1, 5)]
        pages.append(strip("DecoStrip_%d_%d" % (r, c), pics, locks=False))
        round_button("DecoCategory_%d_%d" % (r, c), pics[0])
    item_panel("DecoPanel_%d" % r, pages, ROOM_TINTS[(r - 1) % len(ROOM_TINTS)])
    S["Decoration_%d" % r] = clip(
        [layer("backdrop", shape=[{"rect": [0, 0, W, H], "fill": "#f6e8ff"},
                                  {"rect": [0, 0, W * ROOM_SCALE + 8, H * ROOM_SCALE + 8], "radius": 0,
                                   "fill": OUTLINE}]),
         layer("room", 4, 4, symbol=art, scale=ROOM_SCALE)] +
        [layer("frame_%d" % c, 726, 290 + (c - 1) * 126, symbol="DecoCategory_%d_%d" % (r, c))
         for c in range(1, len(places) + 1)] +
        [layer("panel", 330, 1132, symbol="DecoPanel_%d" % r, visible=False),
         layer("ads_panel", 400, 640, symbol="AdsNotAvailable", visible=False)])

S["ROOMDECORATION"] = clip(
    [{"name": "decoration", "symbol": "Decoration_%d" % r, "from": r, "to": r, "keys": [{"frame": r}]}
     for r in range(1, len(ROOMS) + 1)] +
    # On the floor's front corners, where no furnishing place of any room stands.
    [layer("left", 70, 930, symbol="RoomArrowLeft"), layer("right", 580, 930, symbol="RoomArrowRight"),
     layer("goto_RoomScreen", 726, 1170, symbol="ShopHomeButton")],
    frames=len(ROOMS), actions={str(r): "stop" for r in range(1, len(ROOMS) + 1)})

# === the shop panel and the mall ====================================================================
BASKET = [{"path": "M -40 -6 L 40 -6 L 30 34 L -30 34 Z", "fill": "#e8c49a", "stroke": OUTLINE, "width": 4},
          {"path": "M -26 -6 Q 0 -50 26 -6", "stroke": OUTLINE, "width": 5},
          {"circle": [-12, -12, 12], "fill": "#ff8f8f", "stroke": OUTLINE, "width": 3},
          {"circle": [12, -14, 11], "fill": "#ffd45c", "stroke": OUTLINE, "width": 3}]
SHIRT = [{"path": "M -20 -34 L -44 -20 L -34 0 L -24 -6 L -24 36 L 24 36 L 24 -6 L 34 0 L 44 -20 L 20 -34 "
                  "Q 0 -20 -20 -34 Z", "fill": "#ff8fb1", "stroke": OUTLINE, "width": 4},
         {"circle": [0, 8, 7], "fill": "#ffffff"}]
SOFA = [{"rect": [-44, -26, 88, 40], "radius": 16, "fill": "#8fd8ff", "stroke": OUTLINE, "width": 4},
        {"rect": [-50, 0, 100, 30], "radius": 12, "fill": "#7fc7ff", "stroke": OUTLINE, "width": 4},
        {"rect": [-44, 28, 10, 12], "fill": "#c9a27a"}, {"rect": [34, 28, 10, 12], "fill": "#c9a27a"}]
LINKS = [("goto_BUYFOOD_tween", BASKET, "#7fd48a", "#4f9f5b"), ("goto_DRESSUP_tween", SHIRT, "#ffc9d6", "#e08aa0"),
         ("goto_ROOMDECORATION_tween", SOFA, "#ffe08a", "#c9a03a")]


def link_button(name, icon, fill, dark, pics, scale, w=540, h=150):
    """A wide link whose origin is its left edge: the panel slides it in to x 30. Between its
    sign and its arrow, a few of the things that shop has."""
    S[name] = clip([
        layer("shadow", shape=[{"rect": [0, -h / 2 + 10, w, h], "radius": h / 2, "fill": dark}]),
        layer("face", shape=[{"rect": [0, -h / 2, w, h], "radius": h / 2, "fill": fill, "stroke": OUTLINE, "width": 5},
                             {"rect": [30, -h / 2 + 14, w - 60, h / 4], "radius": h / 8, "fill": "#ffffff66"},
                             {"circle": [h / 2 + 10, 0, 56], "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}]),
        layer("icon", h / 2 + 10, 0, shape=icon, scale=1.1),
        layer("go", w - 90, 0, shape=[{"circle": [0, 0, 44], "fill": "#ffffff", "stroke": OUTLINE, "width": 4},
                                      {"poly": [20, 0, -12, -22, -12, 22], "fill": dark}]),
    ] + [layer("thing%d" % k, 215 + 92 * k, 4, symbol=p, scale=scale) for k, p in enumerate(pics)])
    return name


LINK_PICS = {"BUYFOOD": ["Food_apple", "Food_cupcake", "Food_pizza"],
             "DRESSUP": ["DressPic_2_3", "DressPic_6_2", "CostumePic_4"],
             "ROOMDECORATION": ["DecoPic_2_4_2", "DecoPic_1_5_3", "DecoPic_3_3_2"]}
for name, icon, fill, dark in LINKS:
    shop = name.split("_")[1]
    link_button("Link" + shop, icon, fill, dark, LINK_PICS[shop], 0.42 if shop == "BUYFOOD" else 0.7)
S["ItemsShopPanel"] = clip(
    [layer("close2", shape=[{"rect": [0, 0, W, H], "fill": "#3d2a3877"}])] +
    [layer(name, 30, 460 + k * 190, symbol="Link" + name.split("_")[1]) for k, (name, _, _, _) in enumerate(LINKS)] +
    # beside the first link, well clear of the root's gear above it
    [layer("close1", 690, 470, symbol="CloseButton")])

STREET = ([{"rect": [0, 0, W, H], "fill": {"linear": [0, 0, 0, 900], "stops": [[0, "#bfe3ff"], [1, "#fde7f1"]]}},
           {"rect": [0, 1000, W, 280], "fill": "#d9cfe6"},
           {"rect": [0, 1000, W, 16], "fill": "#b9aacb"},
           {"circle": [660, 300, 70], "fill": "#ffe27a"}] +
          [{"rect": [40 + 250 * k, 420, 220, 580], "radius": 18, "fill": c, "stroke": OUTLINE, "width": 5}
           for k, c in enumerate(("#fff1dc", "#ffe6f1", "#fff8d6"))] +
          [{"path": "M %d 420 L %d 500 L %d 500 L %d 420 Z" % (30 + 250 * k, 30 + 250 * k, 270 + 250 * k, 270 + 250 * k),
            "fill": c, "stroke": OUTLINE, "width": 4} for k, c in enumerate(("#7fd48a", "#ff8fb1", "#ffc15c"))])
for k, (name, icon, fill, dark) in enumerate(LINKS):
    shop = name.split("_")[1]
    pics = LINK_PICS[shop][:2]
    S["MallShop%d" % k] = clip([
        layer("front", shape=[
            {"rect": [-110, -220, 220, 440], "radius": 30, "fill": "#00000000"},
            {"circle": [0, -120, 76], "fill": "#fff8ee", "stroke": OUTLINE, "width": 5},
            # the shop window, and the door under it
            {"rect": [-92, -26, 184, 96], "radius": 18, "fill": "#d6ecff", "stroke": OUTLINE, "width": 5},
            {"path": "M -80 -14 L -50 -14 M -80 0 L -64 0", "stroke": "#ffffffcc", "width": 6},
            {"rect": [-44, 92, 88, 188], "radius": 40, "fill": fill, "stroke": OUTLINE, "width": 5},
            {"circle": [26, 190, 8], "fill": "#ffd45c", "stroke": OUTLINE, "width": 3}]),
        layer("icon", 0, -120, shape=icon, scale=1.3)] +
        [layer("thing%d" % j, -44 + 88 * j, 22, symbol=p, scale=0.3 if shop == "BUYFOOD" else 0.55)
         for j, p in enumerate(pics)])
# Striped awnings over the three shops.
for k, (_, _, fill, dark) in enumerate(LINKS):
    x0 = 30 + 250 * k
    STREET += [{"rect": [x0 + 24 * j, 420, 24, 80], "fill": "#ffffff" if j % 2 else fill} for j in range(10)]
    STREET += [{"path": "M %d 500 " % x0 + " ".join("Q %d 530 %d 500" % (x0 + 12 + 24 * j, x0 + 24 * (j + 1))
                                                   for j in range(10)), "fill": dark, "stroke": OUTLINE, "width": 3}]
S["MALL"] = clip(
    [layer("street", shape=STREET)] +
    [layer(name, 150 + 250 * k, 720, symbol="MallShop%d" % k) for k, (name, _, _, _) in enumerate(LINKS)] +
    [layer("goto_MapScreen", 110, 1170, symbol="MapButton"),
     layer("goto_RoomScreen", 690, 1170, symbol="ShopHomeButton")])

write("wardrobe.json", "Written by tools/art/wardrobe.py: edit that and run it.")
