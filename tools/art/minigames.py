#!/usr/bin/env python3
"""Writes assets/scenes/minigames.json: the mini-games menu, the end panel, the heads-up display,
the game-over panel and the arcade games' screens and pieces. Run it after editing; the JSON is
what the game loads."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
from artkit import OUTLINE, clip, layer, string_constant, table_rows, text  # noqa: E402
from pictures import AGAIN, HOUSE, PLAY  # noqa: E402

S = {}


def stops(*cols):
    n = len(cols) - 1
    return [[i / n, c] for i, c in enumerate(cols)]


def sky(top, bottom):
    return [{"rect": [0, 0, 800, 1280], "fill": {"linear": [0, 0, 0, 1280], "stops": stops(top, bottom)}}]


def button(name, label, w=260, h=120, fill="#7fd48a", dark="#4f9f5b", size=44, icon=None):
    """A chunky rounded button centred on its origin, at least 120 high for small fingers."""
    return artkit.button(name, label, w, h, fill, dark, size, icon, line=5, into=S)


def round_button(name, icon, fill="#ff8fa3", r=62):
    S[name] = clip([layer("disc", shape=[{"circle": [0, 6, r], "fill": "#00000022"},
                                         {"circle": [0, 0, r], "fill": fill, "stroke": OUTLINE, "width": 5}] + icon)])
    return name


# The root's settings button stands at the top right of every screen, under the counters, so a
# game's own close control goes to the top left and a pause button below the settings button.
CLOSE_AT = (72, 222)
CROSS = [{"path": "M -20 -20 L 20 20 M 20 -20 L -20 20", "stroke": "#ffffff", "width": 12}]
round_button("GameCloseButton", CROSS)
round_button("GamePauseButton", [{"rect": [-20, -24, 14, 48], "radius": 5, "fill": "#ffffff"},
                             {"rect": [6, -24, 14, 48], "radius": 5, "fill": "#ffffff"}], fill="#7fc7ff")
S["EmptyLayer"] = clip([])

# --- coins, hearts and stars shared by the panels and the display ---------------------------------
S["CoinIcon"] = {"type": "shape", "items": [
    {"circle": [0, 0, 26], "fill": "#ffcf3f", "stroke": OUTLINE, "width": 4},
    {"circle": [0, 0, 16], "fill": "#ffe27a"},
    {"path": "M -4 -10 L 4 -10 L 4 10 L -4 10 Z", "fill": "#e8a92a"}]}
S["HeartIcon"] = {"type": "shape", "items": [
    {"path": "M 0 22 Q -34 0 -30 -14 Q -26 -30 -10 -28 Q -2 -26 0 -16 Q 2 -26 10 -28 Q 26 -30 30 -14 "
             "Q 34 0 0 22 Z", "fill": "#ff6f91", "stroke": OUTLINE, "width": 4},
    {"ellipse": [-14, -14, 7, 5], "fill": "#ffffff99"}]}
S["StarIcon"] = {"type": "shape", "items": [
    {"poly": [v for i in range(10) for v in (
        (28 if i % 2 == 0 else 12) * math.sin(i * math.pi / 5),
        -(28 if i % 2 == 0 else 12) * math.cos(i * math.pi / 5))],
     "fill": "#ffd45c", "stroke": OUTLINE, "width": 4}]}


def pill(w=200, h=64):
    return [{"rect": [0, 0, w, h], "radius": h / 2, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}]


# --- the heads-up display: life bar with its heart, score, best, coins ---------------------------
S["LifeBar"] = {"type": "shape", "items": [{"rect": [0, 0, 220, 30], "radius": 15, "fill": "#ff8fa3"}]}
S["LifeMc"] = clip([
    layer("track", shape=[{"rect": [-6, -6, 232, 42], "radius": 21, "fill": "#fff8ee", "stroke": OUTLINE,
                           "width": 4}]),
    layer("maskMc", 0, 0, symbol="LifeBar"),
    layer("heartMc", -8, 14, symbol="HeartIcon", scale=1.2),
])


def hud_box(text_name, icon_layer, w=190, h=64):
    """A pill centred on its origin, so its pulse grows from the middle."""
    return clip([layer("pill", -w / 2, -h / 2, shape=pill(w, h)), icon_layer,
                 layer(text_name, -w / 2 + 60, -h / 2 + 4, txt=text("0", 36, OUTLINE, w - 70, 50))])


CROWN = [{"poly": [-24, 14, -26, -14, -12, 0, 0, -18, 12, 0, 26, -14, 24, 14], "fill": "#ffd45c", "stroke": OUTLINE, "width": 4}]
S["ScoreBox"] = hud_box("scoreTxt", layer("icon", -61, 0, symbol="StarIcon"))
S["BestBox"] = hud_box("highScoreTxt", layer("crown", -61, 0, shape=CROWN))
S["CoinsBox"] = hud_box("coinsTxt", layer("icon", -61, 0, symbol="CoinIcon"))
S["UIZepotGames"] = clip([
    layer("lifeMc", 178, 24, symbol="LifeMc"),
    layer("scoreMc", 520, 40, symbol="ScoreBox"),
    layer("highScoreMc", 520, 116, symbol="BestBox"),
    layer("coinsMc", 310, 116, symbol="CoinsBox"),
])

# --- the end panel: a card with score, best and coins; home or play again ------------------------
button("AgainButton", "Again", 250, 130, fill="#7fd48a", dark="#4f9f5b", size=44, icon=AGAIN)
button("HomeGamesButton", "Home", 250, 130, fill="#7fc7ff", dark="#4a90c2", size=44, icon=HOUSE)


def card(w, h, fill="#fff8ee", band="#ffc9d6"):
    return [{"rect": [-w / 2, -h / 2 + 12, w, h], "radius": 52, "fill": "#00000022"},
            {"rect": [-w / 2, -h / 2, w, h], "radius": 52, "fill": fill, "stroke": OUTLINE, "width": 6},
            {"rect": [-w / 2 + 26, -h / 2 + 24, w - 52, 110], "radius": 36, "fill": band}]


def result_row(name, y, icon):
    return [layer(name + "_pill", -200, y - 40, shape=pill(400, 80)),
            layer(name + "_icon", -150, y, symbol=icon, scale=1.3),
            layer(name, -110, y - 34, txt=text("0", 50, OUTLINE, 280, 70))]


S["EndPanel"] = clip([
    layer("dim", -400, -640, shape=[{"rect": [0, 0, 800, 1280], "fill": "#3b2d5a88"}]),
    layer("card", shape=card(640, 760)),
    layer("stars", 0, -300, shape=[{"circle": [-230, 0, 10], "fill": "#fff6a8"},
                                   {"circle": [230, 10, 12], "fill": "#fff6a8"}]),
    layer("big_star", 0, -296, symbol="StarIcon", scale=2.2),
    *result_row("scoreTxt", -130, "StarIcon"),
    *result_row("highScoreTxt", -20, "StarIcon"),
    *result_row("coinsTxt", 90, "CoinIcon"),
    layer("best_crown", -150, -20, shape=[{"poly": [-24, 14, -26, -14, -12, 0, 0, -18, 12, 0, 26, -14, 24, 14],
                                           "fill": "#ffd45c", "stroke": OUTLINE, "width": 4}]),
    layer("close_1", -150, 270, symbol="HomeGamesButton"),
    layer("reset", 150, 270, symbol="AgainButton"),
])
# The crown sits over the second row's star: that row is the best score.
S["EndPanel"]["layers"] = [l for l in S["EndPanel"]["layers"] if l["name"] != "highScoreTxt_icon"]

# --- the mini-games menu: one big tile per game with its best score -------------------------------
TILE_W, TILE_H = 330, 200


def tile(name, title, fill, dark, icon):
    S[name] = clip([
        layer("shadow", shape=[{"rect": [-TILE_W / 2, -TILE_H / 2 + 10, TILE_W, TILE_H], "radius": 40,
                                "fill": dark}]),
        layer("face", shape=[{"rect": [-TILE_W / 2, -TILE_H / 2, TILE_W, TILE_H], "radius": 40, "fill": fill,
                              "stroke": OUTLINE, "width": 5}]),
        layer("icon", -90, -10, shape=icon),
        layer("title", -20, -70, txt=text(title, 34, "#ffffff", 180, 50, align="left", outline=4, oc=dark)),
        layer("best", -12, 4, symbol="StarIcon", scale=0.9),
        layer("highscore_text", 14, -18, txt=text("0", 38, OUTLINE, 140, 50, align="left")),
    ])
    return name


def balloon_shape(cx, cy, r, fill):
    return [{"path": f"M {cx} {cy + r * 1.1} L {cx - 6} {cy + r * 1.6}", "stroke": OUTLINE, "width": 3},
            {"ellipse": [cx, cy, r * 0.85, r], "fill": fill, "stroke": OUTLINE, "width": 4},
            {"ellipse": [cx - r * 0.3, cy - r * 0.4, r * 0.18, r * 0.28], "fill": "#ffffffaa"}]


ICONS = {
    "fruit": [{"circle": [0, 10, 40], "fill": "#ff7a6b", "stroke": OUTLINE, "width": 4},
              {"path": "M 0 -28 Q 10 -50 28 -52", "stroke": "#7fd48a", "width": 8}],
    "cups": [{"path": "M -50 40 L -34 -30 L -6 -30 L 10 40 Z", "fill": "#ff9f7a", "stroke": OUTLINE, "width": 4},
             {"path": "M 0 40 L 16 -30 L 44 -30 L 60 40 Z", "fill": "#b9a2e6", "stroke": OUTLINE, "width": 4}],
    "balloon": balloon_shape(-10, -10, 38, "#ff8fb1") + balloon_shape(24, 0, 28, "#7fc7ff"),
    "drum": [{"ellipse": [0, 20, 48, 30], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 4},
             {"ellipse": [0, 0, 48, 18], "fill": "#fff0e0", "stroke": OUTLINE, "width": 4}],
    "bug": [{"ellipse": [0, 10, 36, 30], "fill": "#7fd48a", "stroke": OUTLINE, "width": 4},
            {"circle": [-12, 0, 6], "fill": OUTLINE}, {"circle": [12, 0, 6], "fill": OUTLINE}],
    "bird": [{"ellipse": [0, 0, 40, 32], "fill": "#ffd45c", "stroke": OUTLINE, "width": 4},
             {"poly": [34, -4, 58, 4, 34, 12], "fill": "#ff9f7a", "stroke": OUTLINE, "width": 3},
             {"circle": [14, -8, 6], "fill": OUTLINE}],
    "gems": [{"poly": [0, -40, 34, 0, 0, 40, -34, 0], "fill": "#7fc7ff", "stroke": OUTLINE, "width": 4},
             {"poly": [0, -40, 12, 0, 0, 40, -12, 0], "fill": "#bfe3ff"}],
}
# Each game's tile: its title, colours and icon, by the tile symbol its row of the table names.
TILES = {
    "TileFruit": ("Fruit", "#ff9f7a", "#c96a4a", ICONS["fruit"]),
    "TileCups": ("Cups", "#b9a2e6", "#8a6ab8", ICONS["cups"]),
    "TileBalloons": ("Balloons", "#ff8fb1", "#c9607f", ICONS["balloon"]),
    "TileDrums": ("Drums", "#ffc15c", "#c98a2a", ICONS["drum"]),
    "TileBugs": ("Bugs", "#7fd48a", "#4f9f5b", ICONS["bug"]),
    "TileFlappy": ("Fly", "#7fc7ff", "#4a90c2", ICONS["bird"]),
    "TileMatch3": ("Gems", "#ff77a6", "#c0457a", ICONS["gems"]),
}
for name, (title, fill, dark, icon) in TILES.items():
    tile(name, title, fill, dark, icon)


def minigame_table():
    """The arcade games' rows of the game's mini-game table: (label, number, tile)."""
    rows = table_rows("game/minigames/MiniGameScreens.cpp",
                      r'MiniGameRow\{(\w+)::(\w+), (\d+), "(\w+)", makeScreen<\w+>\}')
    out = []
    for cls, const, number, tile_name in rows:
        if tile_name not in TILES:
            raise SystemExit("the mini-game %s names the tile %s, which TILES does not draw" % (cls, tile_name))
        out.append((string_constant("game/minigames/%s.hpp" % cls, const), int(number), tile_name))
    return out


def menu_grid(games, top=-270, bottom=170, pitch=220, col=180):
    """Two tiles a row from the top; an odd last tile sits in the middle. More rows than fit
    between `top` and `bottom` at `pitch` come closer and their tiles smaller (each still far
    bigger than a finger)."""
    rows = (len(games) + 1) // 2
    step = pitch if (rows - 1) * pitch <= bottom - top else (bottom - top) / (rows - 1)
    scale = min(1, step / pitch)
    out = []
    for i, (label, number, tile_name) in enumerate(games):
        r, c = divmod(i, 2)
        x = 0 if i == len(games) - 1 and len(games) % 2 else (-col if c == 0 else col)
        kw = {} if scale == 1 else {"scaleX": scale, "scaleY": scale}
        out.append(layer("goto_%s_%d" % (label, number), x, top + step * r, symbol=tile_name, **kw))
    return out


S["MiniGamesMenu"] = clip([
    layer("dim", -400, -640, shape=[{"rect": [0, 0, 800, 1280], "fill": "#3b2d5a88"}]),
    layer("card", shape=card(760, 1020, band="#bfe3ff")),
    layer("title", -380, -478, txt=text("Games", 64, "#ffffff", 760, 90, outline=6, oc="#4a90c2")),
] + menu_grid(minigame_table()) + [
    layer("match3_button", 0, 390, symbol="TileMatch3"),
    layer("goto_RoomScreen", -318, -438, symbol="GameCloseButton"),
])

# --- the match-3 failure panel ---------------------------------------------------------------------
button("GameRestartButton", "Again", 250, 130, fill="#7fd48a", dark="#4f9f5b", size=44, icon=AGAIN)
S["GameOverPanel"] = clip([
    layer("dim", -400, -640, shape=[{"rect": [0, 0, 800, 1280], "fill": "#3b2d5a88"}]),
    layer("card", shape=card(600, 560, band="#c9c2e0")),
    layer("title", -300, -240, txt=text("Oh no!", 64, "#ffffff", 600, 90, outline=6, oc="#8a6ab8")),
    layer("sad", 0, -40, shape=[{"circle": [0, 0, 70], "fill": "#ffe27a", "stroke": OUTLINE, "width": 5},
                                {"circle": [-24, -14, 9], "fill": OUTLINE}, {"circle": [24, -14, 9], "fill": OUTLINE},
                                {"path": "M -28 34 Q 0 10 28 34", "stroke": OUTLINE, "width": 7}]),
    layer("exit", -140, 170, symbol="HomeGamesButton"),
    layer("restart", 140, 170, symbol="GameRestartButton"),
], actions={"1": "stop"})

# --- balloon pop ---------------------------------------------------------------------------------
BALLOON_COLOURS = [("#ff8fb1", "#e0668f"), ("#7fc7ff", "#4a90c2"), ("#ffd45c", "#d9a62e"),
                   ("#8fe09a", "#4f9f5b"), ("#c9a6f2", "#9470c4")]
BODY_RX, BODY_RY = 58, 70


def balloon_body(fill, dark):
    return [{"path": f"M 0 {BODY_RY} Q -14 {BODY_RY + 40} 6 {BODY_RY + 70} Q 18 {BODY_RY + 96} 0 {BODY_RY + 120}",
             "stroke": OUTLINE, "width": 3},
            {"poly": [-10, BODY_RY + 10, 10, BODY_RY + 10, 0, BODY_RY - 4], "fill": dark, "stroke": OUTLINE,
             "width": 3},
            {"ellipse": [0, 0, BODY_RX, BODY_RY], "fill": {"radial": [-20, -26, 6, 0, 0, BODY_RY],
                                                           "stops": [[0, "#ffffff"], [0.25, fill], [1, dark]]},
             "stroke": OUTLINE, "width": 5},
            {"ellipse": [-22, -30, 10, 18], "fill": "#ffffffb0"}]


def bubble(r, tint):
    """A soap-bubble shell around the balloon: each tap pops one."""
    return [{"circle": [0, 0, r], "fill": tint, "stroke": "#ffffff", "width": 6},
            {"circle": [0, 0, r], "stroke": OUTLINE + "99", "width": 3},
            {"path": f"M {-r * 0.7} {-r * 0.3} Q {-r * 0.6} {-r * 0.7} {-r * 0.2} {-r * 0.78}",
             "stroke": "#ffffffdd", "width": 8}]


COIN_ON_BALLOON = [{"circle": [0, 4, 30], "fill": "#ffcf3f", "stroke": OUTLINE, "width": 4},
                   {"circle": [0, 4, 19], "fill": "#ffe27a"},
                   {"rect": [-5, -8, 10, 24], "radius": 4, "fill": "#e8a92a"}]
HIT = [{"rect": [-BODY_RX - 40, -BODY_RY - 40, 2 * BODY_RX + 80, 2 * BODY_RY + 90], "fill": "#00000000"}]
# Layers of each type: 1 plain, 2 in one bubble, 3 in two bubbles, 4 with a coin.
BALLOON_LAYERS = {1: 1, 2: 2, 3: 3, 4: 1}
for t, n_layers in BALLOON_LAYERS.items():
    layers = []
    frames = len(BALLOON_COLOURS)
    for f, (fill, dark) in enumerate(BALLOON_COLOURS, start=1):
        layers.append(layer("hit", shape=HIT, frame=f, from_=f, to_=f))
        body = balloon_body(fill, dark) + (COIN_ON_BALLOON if t == 4 else [])
        layers.append(layer("layer_1", shape=body, frame=f, from_=f, to_=f))
        for k in range(2, n_layers + 1):
            layers.append(layer(f"layer_{k}", shape=bubble(BODY_RX + 24 + 22 * (k - 2), "#bfe9ff40"),
                                frame=f, from_=f, to_=f))
    S[f"Baloon_{t}"] = clip(layers, frames=frames, actions={str(f): "stop" for f in range(1, frames + 1)})

S["BaloonBlack"] = clip([
    layer("hit", shape=HIT),
    layer("layer_1", shape=[
        {"path": f"M 0 {BODY_RY} Q 14 {BODY_RY + 40} -6 {BODY_RY + 70} Q -18 {BODY_RY + 96} 0 {BODY_RY + 120}",
         "stroke": OUTLINE, "width": 3},
        {"ellipse": [0, 0, BODY_RX, BODY_RY], "fill": {"radial": [-20, -26, 6, 0, 0, BODY_RY],
                                                       "stops": [[0, "#8a7a9a"], [0.3, "#4a3d5a"], [1, "#2a2236"]]},
         "stroke": OUTLINE, "width": 5},
        {"path": "M -30 -18 L -10 -8 M 30 -18 L 10 -8", "stroke": "#ff6f61", "width": 8},
        {"circle": [-18, 4, 8], "fill": "#ffdf6b"}, {"circle": [18, 4, 8], "fill": "#ffdf6b"},
        {"path": "M -18 34 Q 0 22 18 34", "stroke": "#ffdf6b", "width": 6},
        {"path": "M 0 -70 Q 10 -96 30 -100", "stroke": "#8a6a48", "width": 6},
        {"poly": [30, -118, 38, -104, 52, -102, 40, -94, 44, -80, 30, -88, 18, -80, 22, -94, 10, -102, 24, -104],
         "fill": "#ffb347", "stroke": "#ff6f61", "width": 3}], frame=1, to_=1),
    layer("burst", shape=[
        {"poly": [v for i in range(16) for v in ((100 if i % 2 == 0 else 50) * math.sin(i * math.pi / 8),
                                                  -(100 if i % 2 == 0 else 50) * math.cos(i * math.pi / 8))],
         "fill": "#ffb347", "stroke": OUTLINE, "width": 5},
        {"poly": [v for i in range(16) for v in ((60 if i % 2 == 0 else 30) * math.sin(i * math.pi / 8 + 0.2),
                                                  -(60 if i % 2 == 0 else 30) * math.cos(i * math.pi / 8 + 0.2))],
         "fill": "#fff0a6"}], frame=2, from_=2),
], frames=2, actions={"1": "stop", "2": "stop"})

# The burst: sparkles fly out from the touch and fade over 21 frames.
SPARKS = ["#ff8fb1", "#7fc7ff", "#ffd45c", "#8fe09a", "#c9a6f2", "#ffffff", "#ff9f7a", "#7fd48a"]
burst_layers = [{"name": "ring", "shape": [{"circle": [0, 0, 30], "stroke": "#ffffff", "width": 8}],
                 "keys": [{"frame": 1, "scale": 0.4, "alpha": 1, "ease": "quadOut"},
                          {"frame": 21, "scale": 2.4, "alpha": 0}]}]
for i, col in enumerate(SPARKS):
    a = i * math.pi / 4 + 0.3
    burst_layers.append({"name": f"spark_{i + 1}", "shape": [{"circle": [0, 0, 11], "fill": col, "stroke": OUTLINE,
                                                              "width": 3}],
                         "keys": [{"frame": 1, "x": 0, "y": 0, "scale": 1, "ease": "quadOut"},
                                  {"frame": 21, "x": round(110 * math.cos(a), 1), "y": round(110 * math.sin(a), 1),
                                   "scale": 0.3, "alpha": 0}]})
S["ExplosionBaloon"] = clip(burst_layers, frames=21)


def clouds(seed):
    pts = [(140, 420, 1.0), (600, 300, 0.8), (420, 720, 0.7), (120, 960, 0.6), (660, 880, 0.9)]
    return [layer(f"cloud_{i + 1}", x, y + seed, symbol="GameCloud", scale=s) for i, (x, y, s) in enumerate(pts)]


S["GameCloud"] = {"type": "shape", "items": [
    {"circle": [-60, 10, 44], "fill": "#ffffff"}, {"circle": [0, -10, 60], "fill": "#ffffff"},
    {"circle": [64, 12, 40], "fill": "#ffffff"}, {"rect": [-100, 10, 200, 44], "radius": 22, "fill": "#ffffff"}]}
S["BalloonGame"] = clip([
    layer("sky", shape=sky("#9fd8ff", "#fde7f1")),
    layer("sun", 660, 470, shape=[{"circle": [0, 0, 90], "fill": "#fff6c8"}, {"circle": [0, 0, 66], "fill": "#ffe27a"}]),
    *clouds(0),
    layer("hills", shape=[{"path": "M 0 1120 Q 220 1030 430 1110 Q 620 1170 800 1090 L 800 1280 L 0 1280 Z",
                           "fill": "#b9e4b0"},
                          {"path": "M 0 1200 Q 400 1130 800 1200 L 800 1280 L 0 1280 Z", "fill": "#9fd69b"}]),
    layer("actionLayer", symbol="EmptyLayer"),
    layer("hudMc", 0, 170, symbol="UIZepotGames"),
    layer("exitButton", *CLOSE_AT, symbol="GameCloseButton"),
])

# --- flappy: a little bird between flower pillars ---------------------------------------------------
GAP_TOP, GAP = 700, 330     # the gap between an obstacle's parts, in its own space
PILLAR_X, PILLAR_W = -200, 160  # left of the origin, so a pillar is gone when its origin leaves the screen
OBSTACLE_SPAN = 640         # with the recycling overlap of 165, obstacles come 475 apart


def pillar(top, bottom, fill, dark, cap_at_bottom):
    cap_y = bottom - 50 if cap_at_bottom else top
    return [{"rect": [PILLAR_X + 14, top, PILLAR_W - 28, bottom - top], "fill": {"linear": [PILLAR_X, 0, PILLAR_X + PILLAR_W, 0],
                                                                           "stops": stops(dark, fill, dark)},
             "stroke": OUTLINE, "width": 5},
            {"rect": [PILLAR_X, cap_y, PILLAR_W, 50], "radius": 18, "fill": fill, "stroke": OUTLINE, "width": 5},
            {"circle": [PILLAR_X + PILLAR_W / 2, cap_y + 25, 12], "fill": "#ffffffaa"}]


LOOKS = [("#8fe09a", "#4f9f5b"), ("#c9a6f2", "#9470c4")]
obst_layers = [layer("span", shape=[{"rect": [PILLAR_X, 0, OBSTACLE_SPAN, 10], "fill": "#00000000"}], frame=1)]
for f, (fill, dark) in enumerate(LOOKS, start=1):
    obst_layers.append(layer("cat1", shape=pillar(0, GAP_TOP, fill, dark, True), frame=f, from_=f, to_=f))
    obst_layers.append(layer("cat2", 0, GAP_TOP + GAP, shape=pillar(0, 760, fill, dark, False), frame=f, from_=f, to_=f))
S["FlappyObstacle"] = clip(obst_layers, frames=2, actions={"1": "stop", "2": "stop"})

wing = lambda r: {"path": f"M -6 0 Q -40 {-30 * r} -56 {-6 * r} Q -40 {14 * r} -6 10 Z", "fill": "#ffe9a8",
                  "stroke": OUTLINE, "width": 4}
S["FlappyWings"] = clip([
    {"name": "wing", "shape": [wing(1)], "keys": [{"frame": 1, "scaleY": 1, "ease": "sineInOut"},
                                                   {"frame": 8, "scaleY": -0.6, "ease": "sineInOut"},
                                                   {"frame": 16, "scaleY": 1}]}], frames=16)
S["FlappyBird"] = clip([
    layer("body", shape=[{"ellipse": [0, 0, 50, 42], "fill": {"radial": [-14, -16, 4, 0, 0, 50],
                                                                 "stops": [[0, "#fff6c8"], [0.5, "#ffd45c"], [1, "#f2b632"]]},
                          "stroke": OUTLINE, "width": 5},
                         {"ellipse": [8, 14, 26, 16], "fill": "#fff0c8"},
                         {"circle": [22, -12, 13], "fill": "#ffffff", "stroke": OUTLINE, "width": 3},
                         {"circle": [26, -12, 6], "fill": OUTLINE},
                         {"poly": [42, -2, 70, 6, 42, 16], "fill": "#ff9f7a", "stroke": OUTLINE, "width": 4},
                         {"circle": [10, 6, 7], "fill": "#ffb3c6"}]),
    layer("animation", -4, 4, symbol="FlappyWings"),
])
S["FlappyPlayer"] = clip([
    layer("hit_box", shape=[{"rect": [-38, -32, 76, 64], "fill": "#00000000"}]),
    layer("animation", symbol="FlappyBird"),
])
S["FlappyGround"] = {"type": "shape", "items": [
    {"rect": [-820, 0, 820, 110], "fill": "#d9b98a"},
    {"rect": [-820, 0, 820, 34], "fill": "#9fd69b"},
    {"rect": [-820, -2, 820, 4], "fill": OUTLINE}] + [
    {"path": f"M {x} 34 L {x + 30} 0 L {x + 60} 34 Z", "fill": "#8fcf8a"} for x in range(-820, 0, 82)]}
S["TapPrompt"] = clip([
    layer("bubble", shape=[{"rect": [-230, -90, 460, 180], "radius": 90, "fill": "#fff8ee", "stroke": OUTLINE, "width": 6},
                           {"rect": [-230, -90, 460, 180], "radius": 90, "fill": "#ffffff00"}]),
    layer("hand", 120, 10, shape=[{"ellipse": [0, 30, 34, 40], "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4},
                                 {"rect": [-12, -50, 24, 70], "radius": 12, "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4}]),
    layer("label", -210, -40, txt=text("Tap!", 64, "#ff8fb1", 300, 90, outline=6)),
])
S["Flappy"] = clip([
    layer("sky", shape=sky("#8fd0ff", "#e6f6ff")),
    *clouds(40),
    layer("obstacle_1", 1100, -150, symbol="FlappyObstacle"),
    layer("obstacle_2", 1575, -150, symbol="FlappyObstacle"),
    layer("base_1", 820, 1180, symbol="FlappyGround"),
    layer("base_2", 1640, 1180, symbol="FlappyGround"),
    layer("player_animation", 250, 640, symbol="FlappyPlayer"),
    layer("score_pill", 300, 170, shape=pill(200, 80)),
    layer("score_star", 345, 210, symbol="StarIcon", scale=1.2),
    layer("scoreTxt", 370, 180, txt=text("0", 48, OUTLINE, 120, 64)),
    layer("tap", 400, 900, symbol="TapPrompt"),
    layer("close_button", *CLOSE_AT, symbol="GameCloseButton"),
])

# --- bug tapping: grids of little beetles, a few of them sad ---------------------------------------
BUG_COLOURS = [("#8fe09a", "#4f9f5b"), ("#ff9f7a", "#c96a4a"), ("#7fc7ff", "#4a90c2"), ("#c9a6f2", "#9470c4"),
               ("#ffd45c", "#d9a62e")]
S["BugColor"] = clip([layer("shell", shape=[
    {"ellipse": [0, 8, 60, 54], "fill": {"radial": [-18, -14, 6, 0, 8, 60], "stops": [[0, "#ffffff"], [0.3, fill], [1, dark]]},
     "stroke": OUTLINE, "width": 5},
    {"path": "M 0 -44 L 0 60", "stroke": dark, "width": 4},
    {"circle": [-26, 24, 9], "fill": dark}, {"circle": [28, 30, 8], "fill": dark}, {"circle": [-18, 46, 6], "fill": dark}],
    frame=f, from_=f, to_=f) for f, (fill, dark) in enumerate(BUG_COLOURS, start=1)],
    frames=len(BUG_COLOURS), actions={str(f): "stop" for f in range(1, len(BUG_COLOURS) + 1)})
BUG_HEAD = [{"path": "M -14 -50 Q -30 -84 -44 -82 M 14 -50 Q 30 -84 44 -82", "stroke": OUTLINE, "width": 4},
            {"circle": [-44, -82, 7], "fill": OUTLINE}, {"circle": [44, -82, 7], "fill": OUTLINE},
            {"ellipse": [0, -34, 40, 30], "fill": "#fff0e0", "stroke": OUTLINE, "width": 5}]
HAPPY = [{"circle": [-14, -38, 6], "fill": OUTLINE}, {"circle": [14, -38, 6], "fill": OUTLINE},
         {"path": "M -14 -24 Q 0 -12 14 -24", "stroke": OUTLINE, "width": 4},
         {"circle": [-26, -26, 6], "fill": "#ffb3c6"}, {"circle": [26, -26, 6], "fill": "#ffb3c6"}]
SAD = [{"path": "M -22 -46 L -8 -40 M 22 -46 L 8 -40", "stroke": OUTLINE, "width": 4},
       {"circle": [-14, -34, 5], "fill": OUTLINE}, {"circle": [14, -34, 5], "fill": OUTLINE},
       {"path": "M -12 -14 Q 0 -24 12 -14", "stroke": OUTLINE, "width": 4},
       {"path": "M 20 -28 Q 26 -16 20 -12 Q 14 -16 20 -28 Z", "fill": "#7fc7ff", "stroke": OUTLINE, "width": 2}]
S["Bug"] = clip([
    layer("hit", shape=[{"rect": [-75, -95, 150, 170], "fill": "#00000000"}]),
    layer("legs", shape=[{"path": "M -50 0 L -72 -10 M -52 24 L -76 28 M -46 46 L -66 62 M 50 0 L 72 -10 M 52 24 L 76 28 M 46 46 L 66 62",
                          "stroke": OUTLINE, "width": 5}]),
    layer("bug_color", symbol="BugColor"),
    layer("head", shape=BUG_HEAD),
    layer("face", shape=HAPPY, frame=1, to_=1),
    layer("face", shape=SAD, frame=2, from_=2),
], frames=2, actions={"1": "stop", "2": "stop"})

GRID = (40, 360, 720)  # left, top, size of the grid
grid_layers = []
for side in range(2, 7):
    f = side - 1
    cell = GRID[2] / side
    grid_layers.append(layer("background", GRID[0] - 10, GRID[1] - 10, shape=[
        {"rect": [0, 0, GRID[2] + 20, GRID[2] + 20], "radius": 50, "fill": "#cdeec4", "stroke": OUTLINE, "width": 5}] + [
        {"circle": [cell * (i % side) + cell / 2 + 10, cell * (i // side) + cell / 2 + 10, cell * 0.42], "fill": "#b7e2ac"}
        for i in range(side * side)], frame=f, from_=f, to_=f))
    for i in range(side * side):
        grid_layers.append(layer(f"bug_{i + 1}", GRID[0] + cell * (i % side) + cell / 2, GRID[1] + cell * (i // side) + cell / 2 + 8,
                                 symbol="Bug", scale=round(min(1.2, cell / 150), 3), frame=f, from_=f, to_=f))
S["BugGrid"] = clip(grid_layers, frames=5, actions={str(f): "stop" for f in range(1, 6)})

S["HandAnim"] = clip([{"name": "hand", "shape": [{"ellipse": [0, 30, 34, 40], "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4},
                                                  {"rect": [-12, -50, 24, 70], "radius": 12, "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4}],
                       "keys": [{"frame": 1, "x": 0, "y": 0, "ease": "sineInOut"}, {"frame": 20, "x": -10, "y": -30, "ease": "sineInOut"},
                                {"frame": 40, "x": 0, "y": 0}]}], frames=40)
button("GoButton", "Go!", 260, 130, fill="#7fd48a", dark="#4f9f5b", size=52, icon=PLAY)
S["BugTutorial"] = clip([
    layer("dim", -400, -640, shape=[{"rect": [0, 0, 800, 1280], "fill": "#3b2d5a88"}]),
    layer("card", shape=card(640, 700, band="#cdeec4")),
    layer("title", -320, -310, txt=text("Find the sad bugs!", 46, "#ffffff", 640, 70, outline=6, oc="#4f9f5b")),
    layer("happy_bug", -150, -20, symbol="Bug", scale=1.1),
    layer("cross", -150, 120, shape=[{"path": "M -20 -20 L 20 20 M 20 -20 L -20 20", "stroke": "#ff6f61", "width": 12}]),
    layer("sad_bug", 150, -20, symbol="Bug", scale=1.1, frame_of_child=2),
    layer("hand_anim", 190, 60, symbol="HandAnim"),
    layer("close_2", 0, 250, symbol="GoButton"),
    layer("close_button", 270, -300, symbol="GameCloseButton"),
])


def info_box(name, icon_shape, txt_name, x, w=180):
    return [layer(name, x, 170, shape=pill(w, 80)), layer(name + "_icon", x + 40, 210, shape=icon_shape),
            layer(txt_name, x + 70, 180, txt=text("", 40, OUTLINE, w - 80, 60))]


CLOCK = [{"circle": [0, 0, 26], "fill": "#ffffff", "stroke": OUTLINE, "width": 4},
         {"path": "M 0 0 L 0 -16 M 0 0 L 12 6", "stroke": OUTLINE, "width": 4}]
SAD_ICON = [{"circle": [0, 0, 26], "fill": "#8fe09a", "stroke": OUTLINE, "width": 4},
            {"path": "M -10 12 Q 0 4 10 12", "stroke": OUTLINE, "width": 3},
            {"circle": [-8, -4, 4], "fill": OUTLINE}, {"circle": [8, -4, 4], "fill": OUTLINE}]
LEVEL_ICON = [{"poly": [-22, 20, -22, -20, 22, 0], "fill": "#ff8fb1", "stroke": OUTLINE, "width": 4}]
S["SadOne"] = clip([
    layer("meadow", shape=sky("#e6f9dc", "#bfe8b2")),
    layer("flowers", shape=[{"circle": [x, y, 12], "fill": c} for x, y, c in
                            ((80, 1150, "#ffd1e3"), (220, 1210, "#fff6a8"), (600, 1160, "#ffd1e3"), (720, 1230, "#fff6a8"),
                             (400, 1240, "#c9a6f2"), (60, 300, "#fff6a8"), (740, 320, "#ffd1e3"))]),
    *info_box("time_box", CLOCK, "timeTxt", 145, 180),
    *info_box("sad_box", SAD_ICON, "sad_count_txt", 335, 150),
    *info_box("level_box", LEVEL_ICON, "level_txt", 495, 150),
    layer("score_pill", 40, 1110, shape=pill(380, 80)),
    layer("score_icon", 80, 1150, symbol="StarIcon"),
    layer("scoreTxt", 105, 1120, txt=text("0", 40, OUTLINE, 130, 60)),
    layer("best_icon", 265, 1150, shape=[{"poly": [-24, 14, -26, -14, -12, 0, 0, -18, 12, 0, 26, -14, 24, 14],
                                          "fill": "#ffd45c", "stroke": OUTLINE, "width": 4}]),
    layer("highScoreTxt", 290, 1120, txt=text("0", 40, OUTLINE, 120, 60)),
    layer("coins_pill", 450, 1110, shape=pill(200, 80)),
    layer("coins_icon", 490, 1150, symbol="CoinIcon"),
    layer("coinsTxt", 520, 1120, txt=text("0", 40, OUTLINE, 110, 60)),
    layer("bug_container", symbol="BugGrid"),
    layer("close_button", *CLOSE_AT, symbol="GameCloseButton"),
    layer("tutorial", 400, 700, symbol="BugTutorial"),
])

# --- shell game: cups on a table, a key under the middle one -----------------------------------------
CUP_Y = 760
CUP_X = {1: 250, 2: 400, 3: 550, 4: 100, 5: 700}  # three cups stand in the middle
CUP_COLOURS = {1: ("#ff9f7a", "#c96a4a"), 2: ("#c9a6f2", "#9470c4"), 3: ("#7fc7ff", "#4a90c2"),
               4: ("#8fe09a", "#4f9f5b"), 5: ("#ffd45c", "#d9a62e")}


def cup(fill, dark):
    # Drawn with (0, 0) at the middle of its rim, standing upside down on the table.
    return [{"path": "M -66 0 L -46 -150 Q 0 -166 46 -150 L 66 0 Z", "fill": {"linear": [-66, 0, 66, 0], "stops": stops(dark, fill, dark)},
             "stroke": OUTLINE, "width": 5},
            {"ellipse": [0, -152, 46, 12], "fill": fill, "stroke": OUTLINE, "width": 4},
            {"rect": [-72, -14, 144, 22], "radius": 11, "fill": dark, "stroke": OUTLINE, "width": 4},
            {"circle": [-22, -80, 10], "fill": "#ffffff88"}, {"circle": [20, -52, 8], "fill": "#ffffff88"},
            {"circle": [14, -112, 7], "fill": "#ffffff88"}]


for k, (fill, dark) in CUP_COLOURS.items():
    S[f"Cup_{k}"] = {"type": "shape", "items": cup(fill, dark)}
S["KeyArt"] = {"type": "shape", "items": [
    {"circle": [-34, 0, 22], "fill": "#ffd45c", "stroke": OUTLINE, "width": 5},
    {"circle": [-34, 0, 9], "fill": "#fff0c8", "stroke": OUTLINE, "width": 3},
    {"rect": [-14, -7, 62, 14], "radius": 6, "fill": "#ffd45c", "stroke": OUTLINE, "width": 4},
    {"rect": [30, 4, 8, 16], "fill": "#ffd45c", "stroke": OUTLINE, "width": 3},
    {"rect": [42, 4, 8, 12], "fill": "#ffd45c", "stroke": OUTLINE, "width": 3},
    {"circle": [-40, -8, 5], "fill": "#ffffffcc"}]}
S["CupShadow"] = {"type": "shape", "items": [{"ellipse": [0, 0, 70, 14], "fill": "#00000030"}]}
ZONE = [{"rect": [-75, -200, 150, 230], "fill": "#00000000"}]
holder = [layer(f"s_{k}", x, CUP_Y + 4, symbol="CupShadow") for k, x in CUP_X.items()]
holder.append(layer("keyMc", CUP_X[2], CUP_Y - 40, symbol="KeyArt"))
holder += [layer(f"obj_{k}", x, CUP_Y, symbol=f"Cup_{k}") for k, x in CUP_X.items()]
holder += [layer(f"zone_{k}", x, CUP_Y, shape=ZONE) for k, x in CUP_X.items()]
S["CupHolder"] = clip(holder)
S["LevelBadgeGames"] = clip([layer("badge", shape=[{"circle": [0, 0, 56], "fill": "#fff8ee", "stroke": OUTLINE, "width": 5},
                                                    {"circle": [0, 0, 44], "fill": "#ffc9d6"}])], actions={"1": "stop"})
S["CoinGuess"] = clip([
    layer("wall", shape=sky("#fde7f1", "#ffe3cf")),
    layer("garland", shape=[{"path": "M 0 330 Q 200 400 400 330 Q 600 400 800 330", "stroke": "#c9a27a", "width": 4}] + [
        {"poly": [x - 22, 340 + 30 * math.sin(x / 127), x + 22, 340 + 30 * math.sin(x / 127), x, 390 + 30 * math.sin(x / 127)],
         "fill": c, "stroke": OUTLINE, "width": 3}
        for x, c in ((80, "#ff8fb1"), (200, "#7fc7ff"), (320, "#ffd45c"), (480, "#8fe09a"), (600, "#c9a6f2"), (720, "#ff9f7a"))]),
    layer("table", shape=[{"rect": [-20, 740, 840, 90], "radius": 30, "fill": "#d9a77c", "stroke": OUTLINE, "width": 6},
                          {"rect": [0, 820, 800, 460], "fill": "#c8966d"},
                          {"rect": [60, 830, 40, 450], "fill": "#b98660"}, {"rect": [700, 830, 40, 450], "fill": "#b98660"}]),
    layer("holder_mc", symbol="CupHolder"),
    layer("hudMc", 0, 170, symbol="UIZepotGames"),
    layer("level_mc", 400, 1120, symbol="LevelBadgeGames"),
    layer("level_txt", 340, 1086, txt=text("1", 54, OUTLINE, 120, 70)),
    layer("close_button", *CLOSE_AT, symbol="GameCloseButton"),
])

# --- drum lessons: five tuned drums in an arc -----------------------------------------------------------
DRUM_POS = [(100, 830), (250, 750), (400, 710), (550, 750), (700, 830)]
DRUM_COLOURS = [("#ff8fa3", "#c9607f"), ("#ffc15c", "#c98a2a"), ("#8fe09a", "#4f9f5b"), ("#7fc7ff", "#4a90c2"),
                ("#c9a6f2", "#9470c4")]
DRUM_KEYS = "ZSXDC"


def drum_art(fill, dark, head="#fff0e0"):
    return [{"ellipse": [0, 96, 72, 14], "fill": "#00000022"},
            {"path": "M -70 0 L -62 86 Q 0 108 62 86 L 70 0 Z", "fill": {"linear": [-70, 0, 70, 0], "stops": stops(dark, fill, dark)},
             "stroke": OUTLINE, "width": 5},
            {"path": "M -66 20 L -20 84 L 20 20 L 64 84", "stroke": "#ffffffaa", "width": 5},
            {"ellipse": [0, 0, 70, 24], "fill": head, "stroke": OUTLINE, "width": 5},
            {"ellipse": [-18, -4, 20, 6], "fill": "#ffffffaa"}]


def drum(k, fill, dark, key):
    hit = [{"rect": [-80, -60, 160, 200], "fill": "#00000000"}]
    glow = [{"ellipse": [0, 0, 88, 34], "fill": fill + "66"}]
    ring = [{"ellipse": [0, 0, 70, 24], "stroke": "#ffffff", "width": 6}]
    notes = [{"path": "M 0 -30 L 0 -70 L 22 -78 L 22 -40", "stroke": OUTLINE, "width": 5},
             {"ellipse": [-8, -30, 10, 8], "fill": OUTLINE}, {"ellipse": [14, -40, 10, 8], "fill": OUTLINE}]
    S[f"Drum_{k}"] = clip([
        layer("hit", shape=hit),
        {"name": "body", "shape": drum_art(fill, dark), "keys": [
            {"frame": 1, "scaleX": 1, "scaleY": 1}, {"frame": 2, "scaleX": 1.12, "scaleY": 0.86, "ease": "quadOut"},
            {"frame": 13, "scaleX": 1, "scaleY": 1, "tween": False},
            {"frame": 14, "x": -8, "tween": True, "ease": "sineInOut"}, {"frame": 17, "x": 8}, {"frame": 20, "x": -8},
            {"frame": 23, "x": 8}, {"frame": 25, "x": 0, "tween": False}]},
        {"name": "glow", "shape": glow, "from": 2, "to": 12, "keys": [{"frame": 2, "scale": 0.8, "alpha": 1, "ease": "quadOut"},
                                                                    {"frame": 12, "scale": 1.5, "alpha": 0}]},
        {"name": "ring", "shape": ring, "from": 2, "to": 12, "keys": [{"frame": 2, "scale": 1, "alpha": 1, "ease": "quadOut"},
                                                                    {"frame": 12, "scale": 1.8, "alpha": 0}]},
        {"name": "note", "shape": notes, "from": 2, "to": 12, "keys": [{"frame": 2, "y": 0, "alpha": 1, "ease": "quadOut"},
                                                                     {"frame": 12, "y": -60, "alpha": 0}]},
        {"name": "wrong", "shape": [{"ellipse": [0, 0, 70, 24], "fill": "#ff6f6188", "stroke": "#ff6f61", "width": 6},
                                    {"path": "M -18 -60 L 18 -24 M 18 -60 L -18 -24", "stroke": "#ff6f61", "width": 10}],
         "from": 14, "to": 25, "keys": [{"frame": 14, "x": -8, "ease": "sineInOut"}, {"frame": 17, "x": 8}, {"frame": 20, "x": -8},
                                         {"frame": 23, "x": 8}, {"frame": 25, "x": 0}]},
        layer("key", -30, 112, txt=text(key, 30, "#ffffff", 60, 44, outline=4, oc=dark)),
    ], frames=25, labels={"Normal": 1, "sound_ok": 2, "Sound_wrong": 14}, actions={"1": "stop", "13": "stop", "25": "stop"})


for k, ((fill, dark), key) in enumerate(zip(DRUM_COLOURS, DRUM_KEYS), start=1):
    drum(k, fill, dark, key)

S["ProgressBar"] = clip([
    layer("track", shape=[{"rect": [-6, -6, 512, 46], "radius": 23, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}]),
    {"name": "fill", "shape": [{"rect": [0, 0, 500, 34], "radius": 17, "fill": "#8fe09a"}],
     "keys": [{"frame": 1, "scaleX": 0.001, "tween": True}, {"frame": 101, "scaleX": 1}]},
], frames=101, actions={str(f): "stop" for f in range(1, 102)})
EAR = [{"path": "M -20 30 Q -40 -40 10 -44 Q 44 -40 36 -6 Q 30 10 12 16 Q 0 24 4 40 Q 0 56 -20 30 Z", "fill": "#ffe0c7",
        "stroke": OUTLINE, "width": 5}, {"path": "M -4 0 Q 0 -20 16 -16", "stroke": OUTLINE, "width": 4}]
HAND = [{"ellipse": [0, 30, 34, 40], "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4},
        {"rect": [-12, -50, 24, 70], "radius": 12, "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4}]
S["ListenPrompt"] = clip([layer("bubble", shape=[{"rect": [-200, -60, 400, 120], "radius": 60, "fill": "#fff8ee", "stroke": OUTLINE, "width": 5}]),
                          layer("ear", -130, 0, shape=EAR),
                          layer("label", -90, -36, txt=text("Listen", 48, "#4a90c2", 260, 70, outline=4))])
S["RepeatPrompt"] = clip([layer("bubble", shape=[{"rect": [-200, -60, 400, 120], "radius": 60, "fill": "#fff8ee", "stroke": OUTLINE, "width": 5}]),
                          layer("hand", -140, 0, shape=HAND, scale=0.8),
                          layer("label", -90, -36, txt=text("Your turn", 48, "#4f9f5b", 260, 70, outline=4))])
SONG1 = [3, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2, 3, 3, 2, 2, 3, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2, 3, 2, 1, 1,
         2, 2, 3, 1, 2, 3, 4, 3, 1, 2, 3, 4, 3, 2, 1, 2, 5, 3, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2, 3, 2, 1, 1]
# The tutorial's hand: on frame k it points at the drum of the k-th note of the first song.
S["DrumTutorial"] = clip([{"name": "hand", "shape": HAND, "keys": [
    {"frame": k, "x": DRUM_POS[d - 1][0] + 30, "y": DRUM_POS[d - 1][1] + 90, "rotation": -20} for k, d in enumerate(SONG1, start=1)]}],
    frames=len(SONG1), actions={str(f): "stop" for f in range(1, len(SONG1) + 1)})
S["SoundGame"] = clip([
    layer("stage_bg", shape=sky("#fff1dc", "#ffd9c4")),
    layer("curtains", shape=[{"path": "M 0 300 Q 90 600 40 1280 L 0 1280 Z", "fill": "#ff9ec0", "stroke": OUTLINE, "width": 4},
                             {"path": "M 800 300 Q 710 600 760 1280 L 800 1280 Z", "fill": "#ff9ec0", "stroke": OUTLINE, "width": 4},
                             {"rect": [0, 290, 800, 24], "fill": "#e0668f"}]),
    layer("floor", shape=[{"path": "M 0 960 Q 400 900 800 960 L 800 1280 L 0 1280 Z", "fill": "#d9a77c"},
                          {"path": "M 0 1010 Q 400 950 800 1010", "stroke": "#c8966d", "width": 6}]),
    layer("hudMc", 0, 170, symbol="UIZepotGames"),
    layer("lesson_txt", 40, 330, txt=text("Lesson: 1", 40, OUTLINE, 360, 60, align="left")),
    layer("level_mc", 150, 420, symbol="ProgressBar"),
    layer("level_txt", 40, 404, txt=text("1", 40, "#ffffff", 90, 60, outline=5, oc="#c98a2a")),
    layer("txt", 560, 330, txt=text("0/3", 40, OUTLINE, 200, 60, align="right")),
    layer("listen_mc", 400, 560, symbol="ListenPrompt"),
    layer("repeat_mc", 400, 560, symbol="RepeatPrompt"),
    *[layer(f"d_{k}", x, y, symbol=f"Drum_{k}") for k, (x, y) in enumerate(DRUM_POS, start=1)],
    layer("tutorial_mc", symbol="DrumTutorial"),
    layer("close_button", *CLOSE_AT, symbol="GameCloseButton"),
])

# --- fruit slicing: eight fruits, their halves and a bomb --------------------------------------------------
K = 0.5523  # cubic handle of a quarter ellipse
FRUITS = {  # type: (skin, dark skin, flesh, rx, ry, top)
    1: ("#ff6f61", "#c9453a", "#fff3d6", 62, 58, "stem"),    # apple
    2: ("#ffab40", "#d9822a", "#ffd28a", 62, 62, "leaf"),    # orange
    3: ("#ffe14d", "#d9b62e", "#fff6b0", 70, 50, "none"),    # lemon
    4: ("#a47148", "#7a5234", "#9be07a", 56, 50, "none"),    # kiwi
    5: ("#9a6ad6", "#6f47a8", "#ffd27a", 56, 60, "stem"),    # plum
    6: ("#ffb38a", "#e0805a", "#ffd9a8", 64, 62, "leaf"),    # peach
    7: ("#ff5c8a", "#c93a62", "#ffc0d0", 56, 66, "crown"),   # strawberry
    8: ("#5cc46b", "#3a8f48", "#ff6f7a", 84, 70, "none"),    # watermelon
}


def ellipse_half(rx, ry, side):
    """A closed half ellipse: side 1 the left half, 2 the right half (the cut is the y axis)."""
    sx = -1 if side == 1 else 1
    return (f"M 0 {-ry} C {sx * K * rx} {-ry} {sx * rx} {-K * ry} {sx * rx} 0 "
            f"C {sx * rx} {K * ry} {sx * K * rx} {ry} 0 {ry} Z")


def fruit_top(kind, ry):
    if kind == "stem":
        return [{"path": f"M 0 {-ry + 6} Q 4 {-ry - 20} 14 {-ry - 30}", "stroke": "#7a5a48", "width": 7},
                {"path": f"M 8 {-ry - 18} Q 34 {-ry - 40} 48 {-ry - 20} Q 28 {-ry - 8} 8 {-ry - 18} Z", "fill": "#7fd48a",
                 "stroke": OUTLINE, "width": 3}]
    if kind == "leaf":
        return [{"path": f"M 0 {-ry + 4} Q 20 {-ry - 30} 44 {-ry - 16} Q 22 {-ry + 2} 0 {-ry + 4} Z", "fill": "#7fd48a",
                 "stroke": OUTLINE, "width": 3}]
    if kind == "crown":
        return [{"poly": [-30, -ry + 8, -18, -ry - 16, -6, -ry + 2, 6, -ry - 18, 16, -ry + 2, 30, -ry - 12, 26, -ry + 10],
                 "fill": "#7fd48a", "stroke": OUTLINE, "width": 3}]
    return []


def fruit_marks(t, rx, ry, dark):
    if t == 8:
        return [{"path": f"M {x} {-ry + 8} Q {x * 1.3} 0 {x} {ry - 8}", "stroke": dark, "width": 8} for x in (-46, -16, 16, 46)]
    if t == 7:
        return [{"ellipse": [x, y, 3, 5], "fill": "#fff6b0"} for x, y in ((-20, -10), (10, -20), (24, 10), (-8, 20), (0, -2), (-26, 16))]
    if t == 4:
        return [{"circle": [x, y, 2], "fill": "#5a3e28"} for x, y in ((-20, -10), (14, -24), (26, 8), (-8, 22), (2, 2), (-30, 12))]
    return [{"circle": [x, y, 2.5], "fill": dark} for x, y in ((-22, 14), (18, 22), (28, -8))]


COIN_BADGE = [{"circle": [34, 30, 26], "fill": "#ffcf3f", "stroke": OUTLINE, "width": 4},
              {"circle": [34, 30, 16], "fill": "#ffe27a"}, {"rect": [30, 20, 8, 20], "radius": 3, "fill": "#e8a92a"}]
for t, (skin, dark, flesh, rx, ry, top) in FRUITS.items():
    body = [{"ellipse": [0, 0, rx, ry], "fill": {"radial": [-rx * 0.35, -ry * 0.4, 6, 0, 0, max(rx, ry)],
                                                "stops": [[0, "#ffffff"], [0.25, skin], [1, dark]]},
             "stroke": OUTLINE, "width": 5}] + fruit_marks(t, rx, ry, dark) + [
            {"ellipse": [-rx * 0.4, -ry * 0.45, rx * 0.16, ry * 0.22], "fill": "#ffffffb0"}] + fruit_top(top, ry)
    S[f"WholeFruit_{t}"] = clip([layer("fruit", shape=body), layer("coin", shape=COIN_BADGE, frame=2, from_=2)],
                                frames=2, actions={"1": "stop", "2": "stop"})
    halves = []
    for side in (1, 2):
        sx = -1 if side == 1 else 1
        shell = [{"path": ellipse_half(rx, ry, side), "fill": skin, "stroke": OUTLINE, "width": 5},
                 {"path": ellipse_half(rx - 10, ry - 10, side), "fill": flesh},
                 {"path": f"M 0 {-ry} L 0 {ry}", "stroke": OUTLINE, "width": 5}]
        if t in (4, 8):
            shell += [{"ellipse": [sx * rx * 0.4, y, 3, 5], "fill": "#3b2d2a"} for y in (-ry * 0.4, 0, ry * 0.4)]
        halves.append(layer("half", sx * 10, 0, shape=shell, frame=side, from_=side, to_=side))
    S[f"HalfFruit_{t}"] = clip(halves, frames=2, actions={"1": "stop", "2": "stop"})

S["Bomb"] = clip([
    layer("bomb", shape=[{"circle": [0, 6, 58], "fill": {"radial": [-18, -14, 6, 0, 6, 58], "stops": [[0, "#8a7a9a"], [0.3, "#4a3d5a"], [1, "#2a2236"]]},
                          "stroke": OUTLINE, "width": 5},
                         {"rect": [-16, -62, 32, 22], "radius": 6, "fill": "#6a5a7a", "stroke": OUTLINE, "width": 4},
                         {"path": "M 0 -62 Q 10 -90 34 -94", "stroke": "#8a6a48", "width": 6},
                         {"poly": [34, -112, 42, -98, 56, -96, 44, -88, 48, -74, 34, -82, 22, -74, 26, -88, 14, -96, 28, -98],
                          "fill": "#ffb347", "stroke": "#ff6f61", "width": 3},
                         {"path": "M -26 -6 L -8 2 M 26 -6 L 8 2", "stroke": "#ff6f61", "width": 7},
                         {"path": "M -16 30 Q 0 20 16 30", "stroke": "#ffdf6b", "width": 6}], frame=1, to_=1),
    layer("burst", shape=S["BaloonBlack"]["layers"][2]["shape"], frame=2, from_=2),
], frames=2, actions={"1": "stop", "2": "stop"})
S["FruitNinja"] = clip([
    layer("wall", shape=sky("#fff1dc", "#ffe0c2")),
    layer("tiles", shape=[{"rect": [x, y, 96, 96], "radius": 14, "fill": "#ffffff55"} for x in range(8, 800, 112)
                          for y in range(330, 900, 112)]),
    layer("board", shape=[{"rect": [-20, 960, 840, 340], "radius": 40, "fill": "#d9a77c", "stroke": OUTLINE, "width": 6},
                          {"path": "M 0 1040 Q 400 1010 800 1040 M 0 1130 Q 400 1100 800 1130", "stroke": "#c8966d", "width": 6}]),
    layer("actionLayer", symbol="EmptyLayer"),
    layer("hudMc", 0, 170, symbol="UIZepotGames"),
    layer("pauseButton", 735, 400, symbol="GamePauseButton"),
    layer("exitButton", *CLOSE_AT, symbol="GameCloseButton"),
])

out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes", "minigames.json")
with open(out, "w") as f:
    json.dump({"comment": "Written by tools/art/minigames.py: edit that and run it.", "symbols": S}, f, indent=1)
    f.write("\n")
