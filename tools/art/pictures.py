"""The small pictures a child who cannot read yet knows, drawn once for the buttons of every
scene: each is a list of shape items about 70 across, centred on its origin, white with the one
outline colour so it reads on any button face. A word button carries one beside its word
(artkit.button(..., icon=...)); the round buttons of the title and the pause menu show them
alone."""
import math

from artkit import OUTLINE

W = "#ffffff"


def _arc(cx, cy, r, a0, a1, steps=10):
    """Points along a circle from angle a0 to a1 (degrees, clockwise, y down), as path text."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append("%g %g" % (round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)))
    return "M " + " L ".join(pts)


PLAY = [{"poly": [-16, -28, 30, 0, -16, 28], "fill": W, "stroke": OUTLINE, "width": 4}]
RESTART = [{"path": "M 24 -8 Q 14 -30 -6 -26 Q -30 -20 -28 4 Q -24 28 0 28 Q 18 26 24 12", "stroke": W, "width": 10},
           {"poly": [14, -26, 36, -6, 12, 2], "fill": W}]
HOME = [{"poly": [0, -32, 34, -2, 24, -2, 24, 28, -24, 28, -24, -2, -34, -2], "fill": W, "stroke": OUTLINE,
         "width": 4}, {"rect": [-8, 8, 16, 20], "fill": "#b48be0"}]
DOOR = [{"rect": [-22, -32, 44, 64], "radius": 6, "fill": W, "stroke": OUTLINE, "width": 4},
        {"circle": [12, 2, 5], "fill": OUTLINE}]
HEART = [{"path": "M 0 26 C -40 0 -30 -34 0 -16 C 30 -34 40 0 0 26 Z", "fill": "#ff8fb1", "stroke": OUTLINE,
          "width": 4}]

# Again: a round arrow going back to where it started, outlined so it reads on a pale face too.
AGAIN = [{"path": _arc(0, 2, 24, -40, 250), "stroke": OUTLINE, "width": 16},
         {"path": _arc(0, 2, 24, -40, 250), "stroke": W, "width": 9},
         {"poly": [10, -36, 34, -20, 8, -4], "fill": W, "stroke": OUTLINE, "width": 4}]
# Next: a fat arrow pointing on.
NEXT = [{"poly": [-30, -11, 2, -11, 2, -28, 32, 0, 2, 28, 2, 11, -30, 11], "fill": W, "stroke": OUTLINE,
         "width": 4}]
# A house with a red roof: home.
HOUSE = [{"path": "M -30 -2 L 0 -28 L 30 -2 L 30 30 L -30 30 Z", "fill": W, "stroke": OUTLINE, "width": 4},
         {"rect": [-9, 8, 18, 22], "radius": 3, "fill": "#c98a6a", "stroke": OUTLINE, "width": 3},
         {"path": "M -38 2 L 0 -34 L 38 2", "stroke": "#ff7f7f", "width": 9}]
# A bed with its pillow and blanket: bedtime.
BED = [{"rect": [-36, -22, 10, 52], "radius": 4, "fill": "#c98a6a", "stroke": OUTLINE, "width": 4},
       {"rect": [-28, 2, 64, 16], "radius": 5, "fill": W, "stroke": OUTLINE, "width": 4},
       {"ellipse": [-13, -4, 12, 8], "fill": W, "stroke": OUTLINE, "width": 3},
       {"path": "M -2 -8 L 34 -8 Q 38 -8 38 -2 L 38 8 L -2 8 Z", "fill": "#9fb4ff", "stroke": OUTLINE, "width": 4},
       {"rect": [30, 14, 8, 16], "radius": 3, "fill": "#c98a6a", "stroke": OUTLINE, "width": 3},
       {"path": "M 14 -30 L 26 -30 L 14 -18 L 26 -18", "stroke": OUTLINE, "width": 3}]
# An open door with a way out: stop and go.
DOOR_OUT = [{"rect": [-26, -34, 44, 68], "radius": 5, "fill": "#fff3b0", "stroke": OUTLINE, "width": 4},
            {"path": "M -26 -34 L 4 -26 L 4 40 L -26 34 Z", "fill": W, "stroke": OUTLINE, "width": 4},
            {"circle": [-4, 4, 4], "fill": OUTLINE},
            {"path": "M 24 0 L 40 0 M 32 -8 L 40 0 L 32 8", "stroke": OUTLINE, "width": 4}]
TICK = [{"path": "M -28 0 L -8 22 L 30 -22", "stroke": OUTLINE, "width": 18},
        {"path": "M -28 0 L -8 22 L 30 -22", "stroke": W, "width": 10}]
CROSS = [{"path": "M -22 -22 L 22 22 M 22 -22 L -22 22", "stroke": OUTLINE, "width": 18},
         {"path": "M -22 -22 L 22 22 M 22 -22 L -22 22", "stroke": W, "width": 10}]
# A shower of drops: wash.
WASH = [{"path": "M -30 -14 Q -30 -34 0 -34 Q 30 -34 30 -14 Z", "fill": W, "stroke": OUTLINE, "width": 4}] + [
    {"path": "M %d %d Q %d %d %d %d Q %d %d %d %d" % (x, y, x + 7, y + 10, x, y + 14, x - 7, y + 10, x, y),
     "fill": "#9fd8ff", "stroke": OUTLINE, "width": 3} for x, y in ((-18, -6), (0, 0), (18, -6), (-9, 14), (9, 14))]
# A ball and a star: go and play games.
GAMES = [{"circle": [-8, 6, 24], "fill": W, "stroke": OUTLINE, "width": 4},
         {"path": "M -30 0 Q -8 14 14 0 M -8 -18 Q 2 6 -8 30", "stroke": "#ff8fb1", "width": 4},
         {"poly": [22, -34, 26, -24, 36, -23, 28, -16, 31, -6, 22, -12, 13, -6, 16, -16, 8, -23, 18, -24],
          "fill": "#ffd45c", "stroke": OUTLINE, "width": 3}]
