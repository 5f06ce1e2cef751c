#!/usr/bin/env python3
"""Writes assets/scenes/title.json: the consent bar and the privacy frame, the age wheel, the
settings panel and its button, the pause menu and its button, the more-games panel and the
grown-ups' gate; and assets/promo/: the bundled promotion list with its eleven pictures. Run it
after editing; the JSON and the pictures are what the game loads."""
import math
import os
import struct
import zlib

from artkit import OUTLINE, S, button, card, clip, layer, round_close, text, two_frames, write
from pictures import DOOR, HEART, HOME, PLAY, RESTART

DIM = [{"rect": [-400, -640, 800, 1280], "fill": "#3b2d4a88"}]


def disc(r, fill, dark):
    """A round finger-sized face centred on its origin (r 60 and up: 120 across at least)."""
    return [{"circle": [0, 6, r], "fill": dark},
            {"circle": [0, 0, r], "fill": fill, "stroke": OUTLINE, "width": 4},
            {"ellipse": [-r * 0.25, -r * 0.45, r * 0.5, r * 0.22], "fill": "#ffffff55"}]


def icon_button(name, icon, fill="#ffc15c", dark="#c98a2a", r=66):
    S[name] = clip([layer("face", shape=disc(r, fill, dark)), layer("icon", shape=icon)])
    return name


W = "#ffffff"
GEAR = [{"circle": [0, 0, 30], "fill": W, "stroke": OUTLINE, "width": 4}] + [
    {"rect": [-9 + 34 * math.cos(a), -9 + 34 * math.sin(a), 18, 18], "radius": 4, "fill": W, "stroke": OUTLINE,
     "width": 3} for a in [i * math.pi / 4 for i in range(8)]] + [{"circle": [0, 0, 12], "fill": "#ffc15c",
                                                                    "stroke": OUTLINE, "width": 4}]
PAUSE = [{"rect": [-22, -26, 16, 52], "radius": 6, "fill": W, "stroke": OUTLINE, "width": 3},
         {"rect": [6, -26, 16, 52], "radius": 6, "fill": W, "stroke": OUTLINE, "width": 3}]
STAR = [{"poly": [0, -30, 9, -10, 30, -9, 14, 6, 19, 28, 0, 16, -19, 28, -14, 6, -30, -9, -9, -10],
         "fill": "#ffd45c", "stroke": OUTLINE, "width": 3}]
PEOPLE = [{"circle": [-14, -12, 12], "fill": W, "stroke": OUTLINE, "width": 3},
          {"circle": [16, -8, 10], "fill": W, "stroke": OUTLINE, "width": 3},
          {"path": "M -34 26 Q -14 -6 6 26 Z", "fill": W, "stroke": OUTLINE, "width": 3},
          {"path": "M 0 26 Q 16 2 34 26 Z", "fill": W, "stroke": OUTLINE, "width": 3}]
TROPHY = [{"path": "M -22 -28 L 22 -28 L 18 4 Q 0 16 -18 4 Z", "fill": "#ffd45c", "stroke": OUTLINE, "width": 4},
          {"rect": [-6, 8, 12, 14], "fill": "#ffd45c"}, {"rect": [-18, 22, 36, 8], "radius": 3, "fill": "#c9962a"}]
BELL = [{"path": "M -22 14 Q -22 -26 0 -26 Q 22 -26 22 14 Z", "fill": "#ffd45c", "stroke": OUTLINE, "width": 4},
        {"rect": [-28, 12, 56, 8], "radius": 4, "fill": "#ffd45c", "stroke": OUTLINE, "width": 3},
        {"circle": [0, 26, 6], "fill": OUTLINE}]
PHONE = [{"rect": [-16, -28, 32, 56], "radius": 8, "fill": "#9fd8ff", "stroke": OUTLINE, "width": 4},
         {"path": "M -28 -12 L -34 0 L -28 12 M 28 -12 L 34 0 L 28 12", "stroke": OUTLINE, "width": 4}]
SLASH = [{"path": "M -34 -34 L 34 34", "stroke": "#e0606f", "width": 9}]


def toggle(name, icon):
    return two_frames(name, disc(62, "#a9d8ff", "#6f9fc9") + icon,
                      disc(62, "#e2dbe8", "#a99cb4") + icon + SLASH)


# --- shared buttons -------------------------------------------------------------------------
round_close("TitleCloseButton")
icon_button("SettingsButton", GEAR, "#b48be0", "#7e5bb0", r=62)
icon_button("PauseButton", PAUSE, "#7fc7ff", "#4a90c2", r=62)
icon_button("LeaderButton", TROPHY, "#ffc15c", "#c98a2a", r=62)
icon_button("RestartButton", RESTART, "#7fd48a", "#4f9f5b")
icon_button("HomeRoundButton", HOME, "#b48be0", "#7e5bb0")
icon_button("ResumeButton", PLAY, "#7fd48a", "#4f9f5b", r=78)
icon_button("ExitDoorButton", DOOR, "#ff9a9a", "#c96262")
icon_button("CreditsRoundButton", HEART, "#ffc9d6", "#d98aa0")
icon_button("RateRoundButton", STAR, "#ffc15c", "#c98a2a")
icon_button("SocialRoundButton", PEOPLE, "#7fc7ff", "#4a90c2")
GLOBE = [{"circle": [0, 0, 32], "fill": "#7fc7ff", "stroke": OUTLINE, "width": 4},
         {"ellipse": [0, 0, 13, 32], "stroke": OUTLINE, "width": 4},
         {"path": "M -32 0 L 32 0 M -27 -16 Q 0 -10 27 -16 M -27 16 Q 0 10 27 16", "stroke": OUTLINE, "width": 4}]
icon_button("LanguageRoundButton", GLOBE, "#fff8ee", "#d9c9a8")
icon_button("MoreGamesButton", [{"rect": [-30, -30, 26, 26], "radius": 6, "fill": "#ff8fb1"},
                                {"rect": [4, -30, 26, 26], "radius": 6, "fill": "#7fd48a"},
                                {"rect": [-30, 4, 26, 26], "radius": 6, "fill": "#7fc7ff"},
                                {"rect": [4, 4, 26, 26], "radius": 6, "fill": "#ffd45c"}], "#ffffff", "#d9c9a8", r=62)
icon_button("InfoButton", [{"circle": [0, -18, 7], "fill": W},
                           {"rect": [-6, -4, 12, 32], "radius": 5, "fill": W}], "#7fc7ff", "#4a90c2", r=60)
toggle("NotifToggle", BELL)
toggle("VibrateToggle", PHONE)
for q in (1, 2, 3):
    stars = [{"poly": [x + p for i, p in enumerate(STAR[0]["poly"])], "fill": "#ffd45c"} for x in ()]
    row = []
    for k in range(q):
        dx = (k - (q - 1) / 2) * 30
        row.append({"poly": [v * 0.55 + (dx if i % 2 == 0 else 0) for i, v in enumerate(STAR[0]["poly"])],
                    "fill": "#ffd45c", "stroke": OUTLINE, "width": 3})
    two_frames("Quality%d" % q,
               [{"rect": [-75, -60, 150, 120], "radius": 36, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}] + row,
               [{"rect": [-75, -54, 150, 120], "radius": 36, "fill": "#c98a2a"},
                {"rect": [-75, -60, 150, 120], "radius": 36, "fill": "#ffe27a", "stroke": OUTLINE, "width": 5}] + row)

# --- the consent bar and the privacy frame (root space) ---------------------------------------
button("AcceptButton", "OK", 180, 120, fill="#7fd48a", dark="#4f9f5b", size=48)
button("LearnMoreButton", "Learn more", 260, 120, fill="#7fc7ff", dark="#4a90c2", size=36)
S["PrivacyBar"] = clip([
    layer("band", shape=[{"rect": [0, 0, 800, 232], "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
                         {"rect": [0, 0, 800, 12], "fill": "#ffc9d6"}]),
    layer("message", 30, 22, txt=text("For grown-ups: the game stays on this device.", 30,
                                      "#6d5a7d", 740, 50, bold=False)),
])
S["PrivacyPanel"] = clip([
    layer("dim", shape=[{"rect": [0, 0, 800, 1280], "fill": "#3b2d4a88"}]),
    layer("frame", shape=[{"rect": [170, 280, 480, 680], "radius": 40, "fill": "#00000022"},
                          {"rect": [170, 270, 480, 680], "radius": 40, "fill": "#fff8ee", "stroke": OUTLINE,
                           "width": 5},
                          {"rect": [194, 290, 432, 70], "radius": 26, "fill": "#9fd8ff"}]),
    layer("title", 194, 296, txt=text("Privacy", 44, W, 432, 60, outline=5, oc="#4a90c2")),
    layer("dispose", 640, 282, symbol="TitleCloseButton"),
])

# --- the age wheel (panel space = root space; the rows rest 71.05 apart around y 640.2) ----------
S["AgeRow"] = clip([layer("age_text", -150, -34, txt=text("----", 48, "#6d5a7d", 300, 68))])
button("AgeOkOn", "OK", 240, 120, fill="#7fd48a", dark="#4f9f5b", size=48)
button("AgeOkOff", "OK", 240, 120, fill="#d9d2df", dark="#a99cb4", size=48)
S["AgeOk"] = clip([{"name": "on", "symbol": "AgeOkOn", "from": 1, "to": 1, "keys": [{"frame": 1}]},
                   {"name": "off", "symbol": "AgeOkOff", "from": 2, "to": 2, "keys": [{"frame": 2}]}],
                  frames=2, actions={"1": "stop", "2": "stop"})
S["AgePanel"] = clip([
    layer("dim", shape=[{"rect": [0, 0, 800, 1280], "fill": "#3b2d4a88"}]),
    layer("card", 400, 660, shape=card(560, 900, band="#b48be0")),
    layer("title", 140, 232, txt=text("Grown-ups: year of birth?", 38, W, 520, 60, outline=5, oc="#7e5bb0")),
    layer("wheel", shape=[{"rect": [180, 380, 440, 520], "radius": 30, "fill": "#f1e4f7"},
                          {"rect": [190, 600, 420, 80], "radius": 24, "fill": "#ffffff", "stroke": "#b48be0",
                           "width": 5}]),
] + [layer("age_%d" % i, 400, 427.05 + 71.05 * i, symbol="AgeRow") for i in range(1, 6)] + [
    layer("shade", shape=[{"rect": [180, 380, 440, 60], "radius": 30, "fill": "#f1e4f7"},
                          {"rect": [180, 840, 440, 60], "radius": 30, "fill": "#f1e4f7"}]),
    layer("touch", shape=[{"rect": [180, 380, 440, 520], "fill": "#00000000"}]),
    layer("hand", 590, 500, shape=[{"path": "M 0 -40 L 0 40 M -14 -24 L 0 -40 L 14 -24 M -14 24 L 0 40 L 14 24",
                                    "stroke": "#b48be0", "width": 8}]),
    layer("ok_button", 400, 990, symbol="AgeOk"),
])

# --- the settings panel (centred on its origin): a word under every picture -----------------
WORD = "#6d5a7d"


def word(name, t, x, y, w=200, size=30):
    """A word under a control whose centre is at x; its box's top edge at y."""
    return layer(name, x - w / 2, y, txt=text(t, size, WORD, w, int(size * 1.6)))


LOCK = [{"path": "M -16 -4 L -16 -18 Q -16 -34 0 -34 Q 16 -34 16 -18 L 16 -4", "stroke": OUTLINE, "width": 7},
        {"rect": [-26, -6, 52, 40], "radius": 9, "fill": "#ffd45c", "stroke": OUTLINE, "width": 4},
        {"circle": [0, 10, 6], "fill": OUTLINE}, {"rect": [-2.5, 10, 5, 12], "fill": OUTLINE}]
icon_button("GrownUpsRoundButton", LOCK, "#ffc9d6", "#d98aa0")
S["Settings"] = clip([
    layer("dim", shape=DIM),
    layer("card", shape=card(660, 860, band="#b48be0")),
    layer("title", -306, -406, txt=text("Settings", 54, W, 540, 76, outline=5, oc="#7e5bb0")),
    layer("music_button", -130, -220, symbol="MusicButton", scale=1.25),
    word("music_word", "Music", -130, -146),
    layer("sound_button", 130, -220, symbol="SoundButton", scale=1.25),
    word("sound_word", "Sounds", 130, -146),
    layer("quality_1", -190, -10, symbol="Quality1"),
    word("quality_1_word", "Simple", -190, 56, 180),
    layer("quality_2", 0, -10, symbol="Quality2"),
    word("quality_2_word", "Nice", 0, 56, 180),
    layer("quality_3", 190, -10, symbol="Quality3"),
    word("quality_3_word", "Best", 190, 56, 180),
    layer("language", -130, 210, symbol="LanguageRoundButton"),
    word("language_word", "Language", -130, 284, 240),
    layer("grownups", 130, 210, symbol="GrownUpsRoundButton"),
    word("grownups_word", "Grown-ups", 130, 284, 240),
    layer("close", 270, -370, symbol="TitleCloseButton"),
])

# --- the languages, behind the gate: the game places one button per language it has ----------
button("LanguageButton", "English", 270, 100, fill="#fff8ee", dark="#d9c9a8", size=34)
S["LanguageButton"]["layers"][2]["text"]["color"] = "#6d5a7d"
S["LanguageButton"]["layers"][2]["text"]["text"] = ""  # each language's own name, from its catalogue
S["LanguagePanel"] = clip([
    layer("dim", shape=DIM),
    layer("card", shape=card(660, 1040, band="#b48be0")),
    layer("title", -306, -496, txt=text("Language", 54, W, 500, 76, outline=5, oc="#7e5bb0")),
    layer("close", 270, -460, symbol="TitleCloseButton"),
])

# --- the pause menu -------------------------------------------------------------------------
S["PauseMenu"] = clip([
    layer("dim", shape=DIM),
    layer("card", shape=card(600, 760, band="#9fd8ff")),
    layer("title", -276, -356, txt=text("Pause", 54, W, 552, 76, outline=5, oc="#4a90c2")),
    layer("music_button", -120, -170, symbol="MusicButton", scale=1.25),
    layer("sound_button", 120, -170, symbol="SoundButton", scale=1.25),
    layer("close2", 0, 20, symbol="ResumeButton"),
    layer("restart", -150, 210, symbol="RestartButton"),
    layer("exit", 150, 210, symbol="HomeRoundButton"),
    layer("close1", 240, -320, symbol="TitleCloseButton"),
])

# --- the more-games panel: two pages of slots on a strip resting at x -265 or -1065 ---------------
S["PromoSlot"] = clip([layer("frame", shape=[{"rect": [-115, -115, 230, 230], "radius": 36, "fill": "#ffffff",
                                              "stroke": "#e4d3f7", "width": 4}])])
SLOT_X = (135, 395)
SLOT_Y = (-250, 0, 250)
slots = []
for n in range(11):
    page, k = divmod(n, 6)
    col, row = k % 2, k // 2
    slots.append(layer("inside_%d" % n, SLOT_X[col] + 800 * page, SLOT_Y[row], symbol="PromoSlot"))
# The strip's own background is only a thin line under each page: the lavender well the slots sit in
# is the card's and stays still, so a slide redraws the slots alone.
S["PromoStrip"] = clip([layer("bg", shape=[{"rect": [30, 380, 470, 6], "radius": 3, "fill": "#e4d3f7"},
                                           {"rect": [830, 380, 470, 6], "radius": 3, "fill": "#e4d3f7"}])] + slots)
S["PageDots"] = clip([
    layer("dots", shape=[{"circle": [-24, 0, 12], "fill": "#e4d3f7"}, {"circle": [24, 0, 12], "fill": "#e4d3f7"}]),
    {"name": "first", "shape": [{"circle": [-24, 0, 12], "fill": "#b48be0"}], "from": 1, "to": 1,
     "keys": [{"frame": 1}]},
    {"name": "second", "shape": [{"circle": [24, 0, 12], "fill": "#b48be0"}], "from": 2, "to": 2,
     "keys": [{"frame": 2}]},
], frames=2, actions={"1": "stop", "2": "stop"})
icon_button("NextArrow", [{"poly": [-14, -26, 22, 0, -14, 26], "fill": W, "stroke": OUTLINE, "width": 4}],
            "#7fc7ff", "#4a90c2", r=60)
icon_button("BackArrow", [{"poly": [14, -26, -22, 0, 14, 26], "fill": W, "stroke": OUTLINE, "width": 4}],
            "#7fc7ff", "#4a90c2", r=60)
S["MoreGames"] = clip([
    layer("dim", shape=DIM),
    layer("card", shape=card(760, 1120, band="#ffc15c") +
          [{"rect": [-285, -400, 570, 780], "radius": 40, "fill": "#f1e4f7"}]),
    layer("title", -356, -536, txt=text("More games", 54, W, 712, 76, outline=5, oc="#c98a2a")),
    layer("buttons_mc", -265, -10, symbol="PromoStrip"),
    layer("right_arrow", -280, 460, symbol="BackArrow"),
    layer("dots", 0, 460, symbol="PageDots"),
    layer("left_arrow", 280, 460, symbol="NextArrow"),
    layer("close", 320, -500, symbol="TitleCloseButton"),
])

# --- the grown-ups' gate: a sum in words, its two-digit answer tapped digit by digit ----------
gate = [layer("dim", shape=DIM),
        layer("card", shape=[{"rect": [-320, -440, 640, 900], "radius": 48, "fill": "#00000022"},
                             {"rect": [-320, -450, 640, 900], "radius": 48, "fill": "#fff8ee", "stroke": OUTLINE,
                              "width": 5},
                             {"rect": [-296, -428, 592, 150], "radius": 32, "fill": "#9fd8ff"},
                             {"rect": [-110, -268, 220, 76], "radius": 26, "fill": "#ffffff", "stroke": "#9fd8ff",
                              "width": 5}]),
        # The question has the whole band but the close button's corner; a longer one shrinks.
        layer("question", -284, -420, txt=text("Grown-ups only:\nwhat is six plus seven?", 40, "#4a6a8a", 470, 134)),
        layer("typed", -110, -266, txt=text("_ _", 48, WORD, 220, 72))]
for n in range(10):
    button("Number%d" % n, str(n), 130, 130, fill="#fff8ee", dark="#d9c9a8", size=60)
    S["Number%d" % n]["layers"][2]["text"]["color"] = WORD
    r, c = divmod(n - 1, 3) if n else (3, 1)
    gate.append(layer("number_%d" % n, (c - 1) * 165, -110 + r * 148, symbol="Number%d" % n))
gate.append(layer("close", 262, -392, symbol="TitleCloseButton"))
S["GrownUpsGate"] = clip(gate)

# --- the grown-ups' corner: one page, a picture and a word for each control -------------------
COLS = (-285, -95, 95, 285)
ARROW_OUT = [{"rect": [-28, -8, 40, 36], "radius": 8, "fill": W, "stroke": OUTLINE, "width": 4},
             {"path": "M -6 10 L 24 -20", "stroke": OUTLINE, "width": 7},
             {"poly": [8, -26, 30, -26, 30, -4], "fill": OUTLINE}]
TURTLE = [{"ellipse": [26, 4, 11, 9], "fill": "#bfe8a8", "stroke": OUTLINE, "width": 3},
          {"circle": [29, 1, 2.5], "fill": OUTLINE},
          {"ellipse": [-20, 18, 8, 7], "fill": "#bfe8a8", "stroke": OUTLINE, "width": 3},
          {"ellipse": [12, 18, 8, 7], "fill": "#bfe8a8", "stroke": OUTLINE, "width": 3},
          {"path": "M -30 14 Q -30 -24 0 -24 Q 30 -24 30 14 Z", "fill": "#7fd48a", "stroke": OUTLINE, "width": 4},
          {"path": "M -14 -10 L 0 -18 L 14 -10 L 10 6 L -10 6 Z", "stroke": "#4f9f5b", "width": 3}]
BOX_DOWN = [{"rect": [-28, 4, 56, 26], "radius": 6, "fill": W, "stroke": OUTLINE, "width": 4},
            {"path": "M 0 -30 L 0 8", "stroke": OUTLINE, "width": 8},
            {"poly": [-15, -6, 15, -6, 0, 12], "fill": OUTLINE}]
BOX_UP = [{"rect": [-28, 4, 56, 26], "radius": 6, "fill": W, "stroke": OUTLINE, "width": 4},
          {"path": "M 0 14 L 0 -20", "stroke": OUTLINE, "width": 8},
          {"poly": [-15, -14, 15, -14, 0, -32], "fill": OUTLINE}]
CLOCK = [{"circle": [0, 0, 30], "fill": W, "stroke": OUTLINE, "width": 4},
         {"path": "M 0 0 L 0 -18 M 0 0 L 13 8", "stroke": OUTLINE, "width": 5}]
toggle("LinksToggle", ARROW_OUT)
toggle("GentleToggle", TURTLE)
icon_button("ResetRoundButton", RESTART, "#ff9a9a", "#c96262")
icon_button("BackupRoundButton", BOX_DOWN, "#7fc7ff", "#4a90c2")
icon_button("RestoreRoundButton", BOX_UP, "#7fd48a", "#4f9f5b")
# A bunny's head with a plus: one more child, one more bunny.
NEW_BUNNY = [{"ellipse": [-14, -26, 7, 16], "fill": W, "stroke": OUTLINE, "width": 3},
             {"ellipse": [2, -26, 7, 16], "fill": W, "stroke": OUTLINE, "width": 3},
             {"circle": [-6, 4, 20], "fill": W, "stroke": OUTLINE, "width": 4},
             {"circle": [-13, 0, 3], "fill": OUTLINE}, {"circle": [1, 0, 3], "fill": OUTLINE},
             {"circle": [22, 18, 13], "fill": "#7fd48a", "stroke": OUTLINE, "width": 3},
             {"path": "M 22 10 L 22 26 M 14 18 L 30 18", "stroke": W, "width": 5}]
icon_button("AddChildRoundButton", NEW_BUNNY, "#ffc9d6", "#d98aa0")
for m in (0, 15, 30, 45, 60):
    label = "Off" if m == 0 else str(m)
    face = [{"rect": [-64, -60, 128, 120], "radius": 34, "fill": "#fff8ee", "stroke": OUTLINE, "width": 4}]
    chosen = [{"rect": [-64, -54, 128, 120], "radius": 34, "fill": "#c98a2a"},
              {"rect": [-64, -60, 128, 120], "radius": 34, "fill": "#ffe27a", "stroke": OUTLINE, "width": 5}]
    S["Limit%d" % m] = clip([
        {"name": "off", "shape": face, "from": 1, "to": 1, "keys": [{"frame": 1}]},
        {"name": "on", "shape": chosen, "from": 2, "to": 2, "keys": [{"frame": 2}]},
        layer("label", -64, -28, txt=text(label, 40 if m else 34, WORD, 128, 56)),
    ], frames=2, actions={"1": "stop", "2": "stop"})
button("CornerYes", "Yes", 220, 120, fill="#ff9a9a", dark="#c96262", size=48)
button("CornerNo", "No", 220, 120, fill="#7fd48a", dark="#4f9f5b", size=48)
S["CornerConfirm"] = clip([
    layer("dim", shape=[{"rect": [-400, -640, 800, 1280], "fill": "#3b2d4a66"}]),
    layer("card", shape=card(600, 520, band="#ff9a9a")),
    layer("title", -270, -228, txt=text("Are you sure?", 44, W, 540, 66, outline=5, oc="#c96262")),
    layer("question", -270, -150, txt=text("Start this child's game again from the very beginning?\n"
                                           "Everything will be lost.", 34, WORD, 540, 200)),
    layer("yes", -140, 150, symbol="CornerYes"),
    layer("no", 140, 150, symbol="CornerNo"),
])


def level_button(name, icon):
    """Loud (frame 1), soft (frame 2) and off (frame 3): the sound toggles' faces with a small
    three-bar meter."""
    def bars(lit):
        badge = [{"rect": [14, 14, 44, 34], "radius": 12, "fill": W, "stroke": OUTLINE, "width": 3}]
        return badge + [{"rect": [22 + 10 * i, 40 - (8 + 6 * i), 7, 8 + 6 * i], "radius": 2,
                         "fill": OUTLINE if i < lit else "#d9d2df"} for i in range(3)]
    S[name] = clip([
        {"name": "face_on", "symbol": "AudioToggleOn", "from": 1, "to": 2, "keys": [{"frame": 1}]},
        {"name": "face_off", "symbol": "AudioToggleOff", "from": 3, "to": 3, "keys": [{"frame": 3}]},
        layer("icon", symbol=icon),
        {"name": "loud", "shape": bars(3), "from": 1, "to": 1, "keys": [{"frame": 1}]},
        {"name": "soft", "shape": bars(1), "from": 2, "to": 2, "keys": [{"frame": 2}]},
        {"name": "slash", "symbol": "AudioToggleSlash", "from": 3, "to": 3, "keys": [{"frame": 3}]},
    ], frames=3, actions={"1": "stop", "2": "stop", "3": "stop"})
    return name


level_button("MusicLevel", "AudioNoteIcon")
level_button("SoundLevel", "AudioSpeakerIcon")


def row(y, items):
    """Four controls across with a word under each; round buttons a little smaller to fit."""
    out = []
    for x, (name, symbol, w, extra) in zip(COLS, items):
        if not extra and not symbol.startswith("Quality") and not symbol.endswith("Toggle"):
            extra = {"scale": 0.92}  # still 120 across, a fingertip
        out.append(layer(name, x, y, symbol=symbol, **extra))
        out.append(word(name + "_word", w, x, y + 68, 186, 28))
    return out


S["GrownUpsCorner"] = clip([
    layer("page", shape=[{"rect": [-400, -640, 800, 1280], "fill": "#f1e4f7"},
                         {"rect": [-390, -626, 780, 1252], "radius": 48, "fill": "#fff8ee", "stroke": OUTLINE,
                          "width": 5},
                         {"rect": [-366, -604, 732, 100], "radius": 32, "fill": "#b48be0"},
                         {"rect": [-366, -112, 732, 186], "radius": 32, "fill": "#f1e4f7"}]),
    layer("title", -340, -592, txt=text("Grown-ups' corner", 50, W, 560, 76, outline=5, oc="#7e5bb0")),
    layer("close", 318, -554, symbol="TitleCloseButton"),
] + row(-420, [("music_level", "MusicLevel", "Music", {"scale": 1.2}),
               ("sound_level", "SoundLevel", "Sounds", {"scale": 1.2}),
               ("language", "LanguageRoundButton", "Language", {}),
               ("links", "LinksToggle", "Links out", {})])
  + row(-228, [("quality_1", "Quality1", "Simple", {}), ("quality_2", "Quality2", "Nice", {}),
               ("quality_3", "Quality3", "Best", {}), ("gentle", "GentleToggle", "Gentle games", {})])
  + [layer("limit_clock", -325, -78, shape=[{"circle": [0, 0, 22], "fill": W, "stroke": OUTLINE, "width": 4},
                                              {"path": "M 0 0 L 0 -13 M 0 0 L 10 6", "stroke": OUTLINE,
                                               "width": 4}]),
     layer("limit_word", -290, -100, txt=text("Play time a day (minutes)", 30, WORD, 600, 44, align="left"))]
  + [layer("limit_%d" % m, -296 + 148 * i, 8, symbol="Limit%d" % m) for i, m in enumerate((0, 15, 30, 45, 60))]
  + row(150, [("reset", "ResetRoundButton", "Start again", {}),
              ("backup", "BackupRoundButton", "Save a copy", {}),
              ("restore", "RestoreRoundButton", "Bring back", {}),
              ("exit", "ExitDoorButton", "Leave the game", {})])
  + row(325, [("notifButton", "NotifToggle", "Notifications", {}),
              ("vibrateButton", "VibrateToggle", "Vibration", {}),
              ("creditsButton", "CreditsRoundButton", "Credits", {}),
              ("rate", "RateRoundButton", "Rate", {})])
  + row(500, [("facebookButton", "SocialRoundButton", "Social page", {}),
              ("add_child", "AddChildRoundButton", "Another child", {})])
  + [layer("message", 10, 440, txt=text("", 30, "#4a6a8a", 360, 170)),  # beside the last row, over no control
     layer("confirm", symbol="CornerConfirm", visible=False)])

# --- the play-time limit: the friendly warning and the bedtime screen --------------------------
# A crescent: the full moon with the night sky's own colour over most of it.
MOON = [
        {"circle": [0, 0, 46], "fill": "#ffe27a", "stroke": OUTLINE, "width": 4},
        {"circle": [24, -16, 40], "fill": "#2e3863"}]
button("RestOk", "OK", 240, 120, fill="#7fd48a", dark="#4f9f5b", size=52)
S["RestPanel"] = clip([
    layer("dim", shape=DIM),
    layer("card", shape=card(600, 620, band="#b48be0")),
    layer("moon", 0, -170, shape=[{"circle": [0, 0, 60], "fill": "#3b4a7a"},
                                  {"circle": [0, 0, 42], "fill": "#ffe27a", "stroke": OUTLINE, "width": 4},
                                  {"circle": [18, -12, 36], "fill": "#3b4a7a"}]),
    layer("message", -260, -80, txt=text("Almost time to rest!\nThe bunny is getting sleepy.", 40, WORD, 520, 180)),
    layer("ok", 0, 190, symbol="RestOk"),
])
STARS = [{"poly": [v * 0.35 + (x if i % 2 == 0 else y) for i, v in enumerate(STAR[0]["poly"])], "fill": "#fff3a6"}
         for x, y in ((90, 140), (250, 90), (560, 160), (700, 80), (150, 380), (660, 330), (420, 60), (40, 560),
                      (760, 560))]
SLEEPING = [
    {"ellipse": [400, 880, 250, 70], "fill": "#8f9fd9"},                                  # the pillow
    {"ellipse": [400, 870, 230, 56], "fill": "#c9d3ff", "stroke": OUTLINE, "width": 4},
    {"path": "M 330 800 Q 250 650 300 600 Q 350 640 370 790 Z", "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
    {"path": "M 470 800 Q 560 660 520 610 Q 470 640 430 790 Z", "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},
    {"ellipse": [400, 830, 120, 95], "fill": "#fff8ee", "stroke": OUTLINE, "width": 4},  # the head
    {"path": "M 340 820 Q 360 836 380 820", "stroke": OUTLINE, "width": 5},               # closed eyes
    {"path": "M 420 820 Q 440 836 460 820", "stroke": OUTLINE, "width": 5},
    {"ellipse": [400, 855, 10, 7], "fill": "#ff8fb1"},
    {"ellipse": [345, 852, 16, 9], "fill": "#ffc9d6"}, {"ellipse": [455, 852, 16, 9], "fill": "#ffc9d6"},
    {"path": "M 150 895 Q 270 850 400 885 Q 530 920 650 870 L 665 1010 Q 400 1065 135 1010 Z",
     "fill": "#b48be0", "stroke": OUTLINE, "width": 4},                                     # the blanket
    {"path": "M 200 950 Q 400 1000 600 945", "stroke": "#d6c0f2", "width": 6}
]
S["Bedtime"] = clip([
    layer("sky", shape=[{"rect": [0, 0, 800, 1280], "fill": {"linear": [0, 0, 0, 1280],
                                                              "stops": [[0, "#27315c"], [0.7, "#4a4f8f"],
                                                                        [1, "#6b5e9e"]]}}] + STARS),
    layer("moon", 600, 250, shape=MOON),
    layer("bunny", shape=SLEEPING),
    layer("zzz", 520, 620, txt=text("z z Z", 56, "#fff3a6", 200, 80)),
    layer("message", 60, 320, txt=text("Time to rest!\nSee you tomorrow.", 64, W, 680, 200, outline=6,
                                       oc="#3b4a7a")),
    layer("grownups", 690, 1170, symbol="GrownUpsRoundButton"),
    word("grownups_word", "Grown-ups", 690, 1070, 220),
])
S["Bedtime"]["layers"][-1]["text"]["color"] = W

write("title.json", "Written by tools/art/title.py: edit that and run it.")


# --- the bundled promotion list and its pictures ---------------------------------------------
def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


GAMES = [("#ffd6e4", "#ff8fb1", "heart"), ("#d6f0ff", "#4a90c2", "drop"), ("#e8ffd6", "#4f9f5b", "leaf"),
         ("#fff3c9", "#ffc15c", "star"), ("#f1e4f7", "#b48be0", "moon"), ("#ffe6d6", "#ffa552", "sun"),
         ("#d6fff4", "#3fb59a", "fish"), ("#ffe0e0", "#e0606f", "apple"), ("#e6e8ff", "#6f7fd1", "ball"),
         ("#fff8ee", "#c9962a", "carrot"), ("#e9f6ff", "#7fc7ff", "cloud")]


def inside(kind, u, v):
    """Whether (u, v) in [-1, 1] lies in the game's sign."""
    if kind in ("ball", "sun"):
        return u * u + v * v < 0.36 or (kind == "sun" and abs(math.atan2(v, u) * 8 / math.pi % 2 - 1) < 0.3
                                       and u * u + v * v < 0.6)
    if kind == "heart":
        x, y = u * 1.3, -v * 1.3 + 0.3
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 < 0
    if kind == "drop":
        return u * u + (v - 0.15) ** 2 < 0.25 or (v < 0.15 and abs(u) < (v + 0.65) * 0.6)
    if kind == "leaf":
        return (u - v) ** 2 / 0.12 + (u + v) ** 2 / 0.9 < 1
    if kind == "star":
        a = math.atan2(v, u) + math.pi / 2
        r = 0.35 + 0.3 * abs(math.cos(a * 2.5))
        return u * u + v * v < r * r
    if kind == "moon":
        return u * u + v * v < 0.4 and (u - 0.3) ** 2 + (v + 0.15) ** 2 > 0.25
    if kind == "fish":
        return (u + 0.1) ** 2 / 0.3 + v * v / 0.12 < 1 or (u > 0.45 and abs(v) < (u - 0.4) * 0.9 and u < 0.8)
    if kind == "apple":
        return (abs(u) - 0.22) ** 2 + (v - 0.1) ** 2 < 0.2 or (abs(u) < 0.05 and -0.65 < v < -0.3)
    if kind == "carrot":
        return v > -0.45 and abs(u) < (0.65 - v) * 0.28 and v < 0.7 or (v < -0.4 and abs(u + (v + 0.55) * 0.3)
                                                                         < 0.07 and v > -0.8)
    if kind == "cloud":
        return any((u - cx) ** 2 + (v - cy) ** 2 < r for cx, cy, r in ((-0.3, 0.1, 0.1), (0.05, -0.05, 0.15),
                                                                       (0.35, 0.1, 0.09), (0, 0.18, 0.06)))
    return False


promo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "promo")
os.makedirs(promo, exist_ok=True)
SIZE = 200
for i, (bg, fg, kind) in enumerate(GAMES, 1):
    b, f, o = hexrgb(bg), hexrgb(fg), hexrgb(OUTLINE)

    def pixel(x, y, b=b, f=f, o=o, kind=kind):
        u, v = (x - SIZE / 2 + 0.5) / (SIZE / 2), (y - SIZE / 2 + 0.5) / (SIZE / 2)
        # a rounded square card with a soft edge
        d = max(abs(u), abs(v))
        corner = (max(abs(u) - 0.72, 0) ** 2 + max(abs(v) - 0.72, 0) ** 2) ** 0.5
        if d > 0.99 or corner > 0.26:
            return (0, 0, 0, 0)
        if d > 0.95 or corner > 0.22:
            return o + (255,)
        if inside(kind, u * 1.15, v * 1.15):
            return f + (255,)
        if inside(kind, u * 1.08, v * 1.08):
            return o + (255,)
        return b + (255,)
    png(os.path.join(promo, "game_%d.png" % i), SIZE, SIZE, pixel)

with open(os.path.join(promo, "mobileGameAd2.xml"), "w") as f:
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Written by tools/art/title.py: the games the"
            " more-games panel shows when no other list is set. -->\n<games>\n")
    for i, (_, _, kind) in enumerate(GAMES, 1):
        f.write("  <game>\n    <image>game_%d.png</image>\n    <link>market://details?id=burrow.friends.%s"
                "</link>\n  </game>\n" % (i, kind))
    f.write("</games>\n")
