#!/usr/bin/env python3
"""Writes assets/scenes/shell.json: the root with its overlays, the loading screen, the
transition, the counters, the level badge, the message panels, the title, the room and the
stand-in art of screens still to come. Run it after editing; the JSON is what the game loads."""
import math

from artkit import OUTLINE, S, button, card, clip, layer, round_close, text, write
from pictures import BED, DOOR_OUT, GAMES, HEART, HOUSE, PLAY, TICK


def panel(name, title, message, controls, w=620, h=560, band="#ffc9d6"):
    layers = [layer("card", shape=card(w, h, band=band)),
              layer("title", -w / 2 + 24, -h / 2 + 38, txt=text(title, 50, "#ffffff", w - 48, 70, outline=5,
                                                                  oc="#d16b8a")),
              layer("message", -w / 2 + 40, -h / 2 + 150, txt=text(message, 36, "#6d5a7d", w - 80, 150,
                                                                    bold=False))]
    layers += controls
    S[name] = clip(layers)


# --- the loading screen: the logo, then "let's play" behind the transition ---------------------
S["LoadingArt"] = clip([
    layer("sky", shape=[{"rect": [0, 0, 800, 1280], "fill": {"linear": [0, 0, 0, 1280],
                                                              "stops": [[0, "#cfe8ff"], [1, "#ffe6f0"]]}}]),
    layer("hill", shape=[{"path": "M 0 930 Q 400 820 800 930 L 800 1280 L 0 1280 Z", "fill": "#b9e4b0"}]),
    layer("logo", 0, 440, txt=text("Burrow", 130, "#ff8fb1", 800, 180, outline=10, oc="#ffffff")),
    layer("carrot", 400, 720, symbol="Carrot"),
])
S["Carrot"] = {"type": "shape", "items": [
    {"path": "M -30 -40 Q 0 -60 30 -40 L 4 90 Q 0 100 -4 90 Z", "fill": "#ffa552", "stroke": OUTLINE, "width": 4},
    {"path": "M -10 -48 Q -30 -100 -4 -110 Q 0 -80 0 -52 Z", "fill": "#7fd48a", "stroke": OUTLINE, "width": 4},
    {"path": "M 10 -48 Q 34 -96 14 -108 Q 4 -80 2 -52 Z", "fill": "#7fd48a", "stroke": OUTLINE, "width": 4},
]}
S["LoadingScreen"] = clip(
    [layer("art", symbol="LoadingArt", frame=1),
     {"name": "hello", "text": text("Let's play!", 64, "#8a6aa8", 800, 100, outline=6),
      "from": 2, "to": 2, "keys": [{"frame": 2, "x": 0, "y": 880}]}],
    frames=2, actions={"1": "stop", "2": "stop"})

# --- the transition: a soft pink bubble covers the screen and uncovers the new one --------------
cover = [{"circle": [0, 0, 800], "fill": "#ffd6e4"},
         {"circle": [-220, -180, 90], "fill": "#ffe9f0"}, {"circle": [240, 200, 120], "fill": "#ffe9f0"},
         {"circle": [180, -260, 50], "fill": "#fff6fa"}, {"circle": [-200, 260, 60], "fill": "#fff6fa"}]
S["TransitionCover"] = {"type": "shape", "items": cover}
S["Transition"] = clip(
    [{"name": "cover", "symbol": "TransitionCover", "from": 2, "to": 20,
      "keys": [{"frame": 2, "x": 400, "y": 640, "scale": 0.05, "rotation": -30, "tween": True, "ease": "quadIn"},
               {"frame": 11, "x": 400, "y": 640, "scale": 1.05, "rotation": 0, "tween": True, "ease": "quadOut"},
               {"frame": 20, "x": 400, "y": 640, "scale": 0.05, "rotation": 30}]},
     {"name": "bunny_face", "symbol": "TransitionBunny", "from": 8, "to": 14,
      "keys": [{"frame": 8, "x": 400, "y": 640, "scale": 0.3, "tween": True},
               {"frame": 11, "x": 400, "y": 640, "scale": 1, "tween": True},
               {"frame": 14, "x": 400, "y": 640, "scale": 0.3}]}],
    frames=26, actions={"1": "stop", "11": "stop"},
    signals={"11": "MID_TRANSITION", "21": "END_TRANSITION"})
S["TransitionBunny"] = {"type": "shape", "items": [
    {"ellipse": [-55, -120, 28, 80], "fill": "#ffffff", "stroke": OUTLINE, "width": 5},
    {"ellipse": [55, -120, 28, 80], "fill": "#ffffff", "stroke": OUTLINE, "width": 5},
    {"ellipse": [-55, -115, 13, 55], "fill": "#ffc2d4"}, {"ellipse": [55, -115, 13, 55], "fill": "#ffc2d4"},
    {"ellipse": [0, 0, 110, 95], "fill": "#ffffff", "stroke": OUTLINE, "width": 5},
    {"circle": [-38, -10, 13], "fill": OUTLINE}, {"circle": [38, -10, 13], "fill": OUTLINE},
    {"circle": [-34, -15, 4], "fill": "#ffffff"}, {"circle": [42, -15, 4], "fill": "#ffffff"},
    {"ellipse": [0, 20, 12, 9], "fill": "#ff8fb1"},
    {"ellipse": [-65, 25, 18, 11], "fill": "#ffd0dc"}, {"ellipse": [65, 25, 18, 11], "fill": "#ffd0dc"},
]}

# --- counters and the level badge ------------------------------------------------------------


def counter(name, icon):
    S[name] = clip([
        layer("pill", shape=[{"rect": [0, 0, 190, 62], "radius": 31, "fill": "#fff8ee", "stroke": OUTLINE,
                              "width": 4}]),
        layer("icon", 32, 31, shape=icon),
        layer("money_text", 60, 8, txt=text("0", 36, "#6d5a7d", 120, 46, align="left")),
    ])


counter("MoneyCounter", [{"circle": [0, 0, 22], "fill": "#ffd45c", "stroke": "#c9962a", "width": 4},
                         {"circle": [0, 0, 12], "fill": "#ffe89a"}])
counter("DiamondCounter", [{"poly": [0, -22, 20, -6, 0, 22, -20, -6], "fill": "#8fd8ff", "stroke": "#4a90c2",
                            "width": 4},
                           {"poly": [0, -14, 8, -6, 0, 4, -8, -6], "fill": "#dff5ff"}])
S["LevelBadge"] = clip([
    layer("ring", shape=[{"circle": [48, 48, 48], "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}]),
    layer("bar_back", 22, 86, shape=[{"rect": [0, -70, 52, 70], "radius": 14, "fill": "#f1e4f7"}]),
    layer("lvl_mask", 22, 86, shape=[{"rect": [0, -70, 52, 70], "radius": 14, "fill": "#b48be0"}], scaleY=0),
    layer("star", 48, 48, shape=[{"poly": [0, -30, 9, -10, 30, -9, 14, 6, 19, 28, 0, 16, -19, 28, -14, 6,
                                           -30, -9, -9, -10], "fill": "#ffd45c", "stroke": "#c9962a",
                                  "width": 3}]),
    layer("char_text", 8, 26, txt=text("0", 34, "#6d5a7d", 80, 44, outline=4)),
])

# --- message panels --------------------------------------------------------------------------
round_close()
button("OkButton", "OK", icon=TICK)
button("GamesButton", "Play games", 360, fill="#ffc15c", dark="#c98a2a", icon=GAMES)
button("RateButton", "Rate", 230, fill="#ffc15c", dark="#c98a2a")
button("LaterButton", "Later", 230, fill="#b8a6d9", dark="#7e6aa6")
button("WatchButton", "Watch", 260, fill="#9fb4ff", dark="#5f73c4", icon=PLAY)


def answer(name, label, icon, fill, dark, w=196, h=236):
    """One picture answer of a question: a tall tile with a big picture and its word under it."""
    S[name] = clip([
        layer("shadow", shape=[{"rect": [-w / 2, -h / 2 + 8, w, h], "radius": 44, "fill": dark}]),
        layer("face", shape=[{"rect": [-w / 2, -h / 2, w, h], "radius": 44, "fill": fill, "stroke": OUTLINE, "width": 4},
                             {"rect": [-w / 2 + 18, -h / 2 + 10, w - 36, 40], "radius": 20, "fill": "#ffffff55"}]),
        layer("icon", 0, -34, shape=icon, scale=1.7),
        layer("label", -w / 2 + 8, h / 2 - 82, txt=text(label, 38, "#ffffff", w - 16, 60, outline=4, oc=dark)),
    ])
    return name


answer("StopAnswer", "Stop", DOOR_OUT, "#ff9a9a", "#c96262")
answer("PlayOnAnswer", "Play on", HEART, "#7fd48a", "#4f9f5b")
answer("BedAnswer", "Bedtime!", BED, "#9fb4ff", "#5f73c4")

# The star, the words and the OK button each keep a clear gap from the next.
S["LevelUp"] = clip([
    layer("burst", shape=[{"circle": [0, 0, 370], "fill": "#fff3b055"}]),
    layer("card", shape=card(560, 640, band="#b48be0")),
    layer("title", -256, -282, txt=text("Level up!", 56, "#ffffff", 512, 76, outline=5, oc="#7e5bb0")),
    layer("char_level", -96, -180, symbol="LevelStar"),
    layer("message", -240, 44, txt=text("New things to wear!", 36, "#6d5a7d", 480, 56, bold=False)),
    layer("close", 0, 210, symbol="OkButton"),
])
S["LevelStar"] = clip([
    layer("star", 96, 96, shape=[{"poly": [0, -96, 28, -32, 96, -29, 44, 18, 60, 88, 0, 50, -60, 88, -44, 18,
                                           -96, -29, -28, -32], "fill": "#ffd45c", "stroke": "#c9962a",
                                  "width": 5}]),
    layer("char_text", 36, 70, txt=text("1", 60, "#ffffff", 120, 80, outline=5, oc="#c9962a")),
])
panel("NoMoney", "Oh no!", "You need more coins. Play a game to earn some!",
      [layer("open_minigames", 0, 150, symbol="GamesButton"), layer("close", 270, -240, symbol="CloseButton")])
panel("NoDiamonds", "Oh no!", "You need more diamonds.",
      [layer("close", 270, -240, symbol="CloseButton"),
       layer("diamond", 0, 130, shape=[{"poly": [0, -70, 64, -20, 0, 70, -64, -20], "fill": "#8fd8ff",
                                         "stroke": "#4a90c2", "width": 6},
                                        {"poly": [0, -44, 26, -20, 0, 14, -26, -20], "fill": "#dff5ff"}])],
      band="#9fd8ff")
# One question and three picture answers: play on (a heart), bedtime (a bed), stop (a door
# with the way out).
S["ExitPanel"] = clip([layer("card", shape=card(700, 520)),
                       layer("title", -326, -222, txt=text("Leaving?", 50, "#ffffff", 652, 70, outline=5, oc="#d16b8a")),
                       layer("no", -224, 60, symbol="PlayOnAnswer"), layer("goto_BED", 0, 60, symbol="BedAnswer"),
                       layer("yes", 224, 60, symbol="StopAnswer"), layer("close", 300, -220, symbol="CloseButton")])
S["CheckBox"] = clip([
    layer("box", shape=[{"rect": [0, 0, 56, 56], "radius": 14, "fill": "#ffffff", "stroke": OUTLINE, "width": 4}]),
    {"name": "tick", "shape": [{"path": "M 12 28 L 24 42 L 46 14", "stroke": "#4f9f5b", "width": 8}],
     "from": 1, "to": 1, "keys": [{"frame": 1}]},
], frames=2, actions={"1": "stop", "2": "stop"})
panel("RatePanel", "Do you like Burrow?", "Tell other grown-ups with a rating!",
      [layer("rate", -130, 100, symbol="RateButton"), layer("later", 130, 100, symbol="LaterButton"),
       layer("choice", -150, 196, symbol="CheckBox"),
       layer("choice_text", -70, 202, txt=text("Remind me", 32, "#6d5a7d", 260, 46, align="left", bold=False))],
      h=640)
panel("Credits", "Burrow", "Made with love for little pet keepers.",
      [layer("close", 270, -160, symbol="CloseButton")], h=400)
panel("ComingSoon", "Coming soon!", "This place is still being built.",
      [layer("rate", 0, 150, symbol="RateButton"), layer("close", 270, -240, symbol="CloseButton")])
panel("AdsNotAvailable", "No video", "There is no video right now. Try again later!",
      [layer("buy", 0, 150, symbol="GamesButton"), layer("close", 270, -240, symbol="CloseButton")])

# --- tutorial pointers -----------------------------------------------------------------------
hand = [{"ellipse": [0, 30, 34, 40], "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4},
        {"rect": [-12, -50, 24, 70], "radius": 12, "fill": "#ffe0c7", "stroke": OUTLINE, "width": 4}]
S["HandShape"] = {"type": "shape", "items": hand}
# Both hints rest on an empty first frame: stopped, they show nothing until played.
S["HandHint"] = clip([{"name": "hand", "symbol": "HandShape", "from": 2, "to": 31,
                       "keys": [{"frame": 2, "y": 0, "tween": True, "ease": "sineInOut"},
                                {"frame": 16, "y": 26, "scale": 0.92, "tween": True, "ease": "sineInOut"},
                                {"frame": 31, "y": 0, "scale": 1}]}], frames=31)
S["PetHint"] = clip([{"name": "hand", "symbol": "HandShape", "from": 2, "to": 61,
                      "keys": [{"frame": 2, "x": -90, "rotation": -20, "tween": True, "ease": "sineInOut"},
                               {"frame": 31, "x": 90, "rotation": 20, "tween": True, "ease": "sineInOut"},
                               {"frame": 61, "x": -90, "rotation": -20}]}], frames=61)
S["Potion"] = {"type": "shape", "items": [
    {"rect": [-14, -70, 28, 30], "radius": 6, "fill": "#c9a27a", "stroke": OUTLINE, "width": 4},
    {"path": "M -14 -40 L -40 10 Q -50 60 0 62 Q 50 60 40 10 L 14 -40 Z", "fill": "#b48be0", "stroke": OUTLINE,
     "width": 4},
    {"ellipse": [-10, 20, 10, 16], "fill": "#e4d3f7"}]}
# The star burst of a finished step: rests on an empty first frame, bursts once when played
# from frame 2 and stops empty again on its last frame.
S["StarShape"] = {"type": "shape", "items": [
    {"poly": [0, -30, 9, -10, 30, -9, 14, 6, 19, 28, 0, 16, -19, 28, -14, 6, -30, -9, -9, -10], "fill": "#ffd45c",
     "stroke": "#ffffff", "width": 4}]}
_burst = []
for i in range(8):
    a = math.pi * 2 * i / 8
    dx, dy = round(170 * math.cos(a), 1), round(170 * math.sin(a), 1)
    _burst.append({"name": "star%d" % i, "symbol": "StarShape", "from": 2, "to": 39,
                   "keys": [{"frame": 2, "scale": 0.3, "rotation": 0, "tween": True, "ease": "quadOut"},
                            {"frame": 24, "x": dx, "y": dy, "scale": 1.2, "rotation": 90, "tween": True, "ease": "quadIn"},
                            {"frame": 39, "x": dx * 1.15, "y": dy * 1.15, "scale": 0.6, "rotation": 150, "alpha": 0}]})
S["Stelutze"] = clip([{"name": "glow", "shape": [{"circle": [0, 0, 120], "fill": "#fff6c980"}], "from": 2, "to": 16,
                       "keys": [{"frame": 2, "scale": 0.2, "tween": True}, {"frame": 16, "scale": 1.3, "alpha": 0}]}] +
                     _burst, frames=40, actions={"1": "stop", "40": "stop"})
S["Tutorial"] = clip([layer("hint", 400, 700, symbol="HandHint"), layer("pet", 400, 700, symbol="PetHint"),
                      layer("potion", 400, 700, symbol="Potion")])


# --- the root: the screen slot, then the overlays in drawing order ---------------------------
S["MainClass"] = clip([
    layer("loading_screen", symbol="LoadingScreen"),
    layer("energy", 10, 12, symbol="Energy", scale=0.78),
    layer("hunger", 112, 12, symbol="Hunger", scale=0.78),
    layer("poop", 214, 12, symbol="Poop", scale=0.78),
    layer("happiness", 316, 12, symbol="Happiness", scale=0.78),
    layer("hair", 418, 12, symbol="Hair", scale=0.78),
    layer("global_money", 596, 16, symbol="MoneyCounter"),
    layer("global_diamonds", 596, 88, symbol="DiamondCounter"),
    layer("char_level", 520, 10, symbol="LevelBadge", scale=0.75),
    layer("sleep_timer_UI", 250, 170, symbol="SleepTimerUI"),
    layer("stelutze", symbol="Stelutze"),
    layer("tutorial", symbol="Tutorial"),
    layer("music_handler", symbol="MusicHandler"),
    layer("nomoney_panel", 400, 640, symbol="NoMoney", visible=False),
    layer("nodiamonds_panel", 400, 640, symbol="NoDiamonds", visible=False),
    layer("coming_soon", 400, 640, symbol="ComingSoon", visible=False),
    layer("booster_panel", 400, 640, symbol="BoosterPanel", visible=False),
    layer("credits", 400, 640, symbol="Credits", visible=False),
    layer("rate_mc", 400, 640, symbol="RatePanel", visible=False),
    layer("items_shop", symbol="ItemsShopPanel", visible=False),  # drawn by tools/art/wardrobe.py
    layer("level_up", 400, 640, symbol="LevelUp", visible=False),
    layer("exit_panel", 400, 640, symbol="ExitPanel", visible=False),
    layer("end_panel", 400, 640, symbol="EndPanel", visible=False),
    layer("minigames_panel", 400, 640, symbol="MiniGamesMenu", visible=False),
    # The title's overlays, the settings, the pause menu and the promotion panel are drawn in
    # title.py; the gate stays above every panel that leads out of the game.
    layer("settings_button", 725, 235, symbol="SettingsButton"),
    layer("privacy_button", 75, 235, symbol="InfoButton", visible=False),
    layer("privacy_bar", 0, 1050, symbol="PrivacyBar"),
    layer("close_privacy", 660, 1200, symbol="AcceptButton"),
    layer("learn_more", 400, 1200, symbol="LearnMoreButton"),
    layer("age_panel", symbol="AgePanel", visible=False),
    layer("settings", 400, 640, symbol="Settings", visible=False),
    layer("pause_panel", 400, 640, symbol="PauseMenu", visible=False),
    layer("ad_mc2", 400, 640, symbol="MoreGames", visible=False),
    layer("privacy_panel", symbol="PrivacyPanel", visible=False),
    layer("language_panel", 400, 640, symbol="LanguagePanel", visible=False),
    layer("rest_panel", 400, 640, symbol="RestPanel", visible=False),
    layer("bedtime", symbol="Bedtime", visible=False),
    layer("grownups_corner", 400, 640, symbol="GrownUpsCorner", visible=False),
    layer("grownups_gate", 400, 640, symbol="GrownUpsGate", visible=False),
    layer("transition_clip", symbol="Transition"),
])

# --- the title -------------------------------------------------------------------------------
button("StartButton", "Play!", 340, 130, size=56, icon=PLAY)
S["TitleScreen"] = clip([
    layer("sky", shape=[{"rect": [0, 0, 800, 1280], "fill": {"linear": [0, 0, 0, 1280],
                                                              "stops": [[0, "#bfe3ff"], [0.6, "#fde7f1"],
                                                                        [1, "#fff1dc"]]}}]),
    layer("sun", 650, 330, shape=[{"circle": [0, 0, 80], "fill": "#fff0a6"}, {"circle": [0, 0, 60],
                                                                              "fill": "#ffe27a"}]),
    layer("cloud1", 170, 360, symbol="Cloud"), layer("cloud2", 560, 520, symbol="Cloud", scale=0.7),
    layer("hill_back", shape=[{"path": "M 0 860 Q 250 760 520 850 Q 680 900 800 840 L 800 1280 L 0 1280 Z",
                               "fill": "#c9efc4"}]),
    layer("hill", shape=[{"path": "M 0 960 Q 400 860 800 960 L 800 1280 L 0 1280 Z", "fill": "#a9dda6"},
                         {"ellipse": [400, 1010, 150, 70], "fill": "#7a5a48", "stroke": OUTLINE, "width": 5},
                         {"ellipse": [400, 1020, 120, 50], "fill": "#4e3a30"}]),
    layer("flowers", shape=[{"circle": [120, 1100, 12], "fill": "#ffd1e3"}, {"circle": [680, 1080, 12],
                                                                              "fill": "#fff6a8"},
                            {"circle": [600, 1200, 10], "fill": "#ffd1e3"}, {"circle": [210, 1210, 10],
                                                                              "fill": "#fff6a8"}]),
    layer("logo", 0, 520, txt=text("Burrow", 140, "#ff8fb1", 800, 190, outline=10)),
    layer("tagline", 0, 700, txt=text("Look after your bunny!", 44, "#8a6aa8", 800, 70, outline=4)),
    layer("goto_RoomScreen", 400, 900, symbol="StartButton"),
    layer("moreGamesButton", 700, 900, symbol="MoreGamesButton"),
    layer("profile_row", 400, 420, symbol="ProfileRow"),
])

# --- the title's row of children: one bunny face each (dressed by the game from that child's save)
# and "+"; the game lays out the faces of the children there are, 160 apart about the row's middle.
S["ProfileBunny"] = clip([
    layer("ear_r", 80, -300, symbol="BunnyEarR", rotation=14),
    layer("ear_l", -80, -300, symbol="BunnyEarL", rotation=-14),
    layer("head", symbol="BunnyHead"),
    layer("head_over", symbol="BunnyHeadOver"),
])
S["ProfileFace"] = clip([
    layer("mark", shape=[{"circle": [0, 8, 80], "fill": "#c98a2a"},
                         {"circle": [0, 0, 80], "fill": "#ffd45c", "stroke": OUTLINE, "width": 4}]),
    layer("face", shape=[{"circle": [0, 6, 66], "fill": "#d9c9a8"},
                         {"circle": [0, 0, 66], "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}]),
    layer("bunny", 0, 50, symbol="ProfileBunny", scale=0.25),
])
S["AddChildButton"] = clip([
    layer("face", shape=[{"circle": [0, 6, 62], "fill": "#4f9f5b"},
                         {"circle": [0, 0, 62], "fill": "#7fd48a", "stroke": OUTLINE, "width": 4},
                         {"ellipse": [-16, -28, 32, 14], "fill": "#ffffff55"}]),
    layer("plus", shape=[{"rect": [-10, -34, 20, 68], "radius": 8, "fill": "#ffffff", "stroke": OUTLINE, "width": 3},
                         {"rect": [-34, -10, 68, 20], "radius": 8, "fill": "#ffffff", "stroke": OUTLINE, "width": 3},
                         {"rect": [-7, -7, 14, 14], "fill": "#ffffff"}]),
])
S["ProfileRow"] = clip([layer("face_%d" % i, symbol="ProfileFace") for i in range(1, 5)] +
                       [layer("add_child", symbol="AddChildButton")])
S["Cloud"] = {"type": "shape", "items": [
    {"circle": [-60, 10, 44], "fill": "#ffffff"}, {"circle": [0, -10, 60], "fill": "#ffffff"},
    {"circle": [64, 12, 40], "fill": "#ffffff"}, {"rect": [-100, 10, 200, 44], "radius": 22, "fill": "#ffffff"}]}

# The room's art is in care_rooms.py.
S["baby_container_art"] = clip([])

# --- stand-in art for screens still to come: their name, the pet and a way home ----------------
button("HomeButton", "Home", 250, 120, fill="#7fc7ff", dark="#4a90c2", icon=HOUSE)
S["PlaceholderScreen"] = clip([
    layer("background", shape=[{"rect": [0, 0, 800, 1280], "fill": {"linear": [0, 0, 0, 1280],
                                                                     "stops": [[0, "#e9f6ff"], [1, "#fff1f6"]]}},
                               {"rect": [40, 230, 720, 120], "radius": 40, "fill": "#ffffffaa"}]),
    layer("screen_name", 40, 250, txt=text("", 60, "#8a6aa8", 720, 80, outline=4)),
    layer("baby_container", 0, 0),
    layer("goto_RoomScreen", 400, 1180, symbol="HomeButton"),
])
S["Reset"] = clip([
    layer("background", shape=[{"rect": [0, 0, 800, 1280], "fill": "#fff1f6"}]),
    layer("message", 0, 600, txt=text("Here we go again!", 56, "#8a6aa8", 800, 80, outline=4)),
])

# Empty holders are clips with no layers; a layer without a symbol is not allowed, so the
# room's container gets a symbol of its own.
for scr in ("PlaceholderScreen",):
    for l in S[scr]["layers"]:
        if l["name"] == "baby_container":
            l["symbol"] = "baby_container_art"

write("shell.json", "Written by tools/art/shell.py: edit that and run it.")
