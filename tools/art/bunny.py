#!/usr/bin/env python3
"""Writes assets/scenes/bunny.json: the character "Baby", its body parts, faces, worn items, the
eye colours, the heart burst and the little effects.

Run it after editing (python3 tools/art/bunny.py); the JSON it writes is what the game loads and
is committed beside this script, so a build never needs to run it.

The character's own coordinates (docs/bunny.md): the origin is the top-left of its drawing box;
the bunny stands on the line x = 390 (the middle of its head), its ear tips near y = 10 and the
soles of its feet near y = 945. Body parts are flat children of "Baby", each drawn around its
joint, so the timeline turns them about shoulders, hips, knees and the neck. Poses are written as
joint angles and foot positions; this script turns them into keys (a small rig with two-bone
inverse kinematics for arms and legs) so that every animation stays connected.
"""
import math
import os

import artkit

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# --- palette ------------------------------------------------------------------------------------
LINE = "#7b5366"      # the one outline colour: a warm plum, darker than every fill
LW = 4.5              # outline width in the character's units (3-4 px at the usual scales)
FUR = "#fff8f1"
INNER_EAR = "#ffc4d5"
NOSE = "#ff9db8"
BLUSH = "#ff93b0"
EYE_DARK = "#3d2a38"
MOUTH_DARK = "#8e3d55"
TONGUE = "#ff8fa8"
WHITE = "#ffffff"
TUMMY = "#fffdfa"
TEAR = "#9fd9ff"

S = {}  # the symbols, in the order they are written


# --- numbers and colours ------------------------------------------------------------------------
def r2(v):
    v = round(v, 2)
    return 0.0 if v == 0 else v


def hexrgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def rgbhex(rgb, alpha=None):
    s = "#" + "".join("%02x" % max(0, min(255, int(round(v)))) for v in rgb)
    if alpha is not None:
        s += "%02x" % max(0, min(255, int(round(alpha * 255))))
    return s


def mix(a, b, t):
    ra, rb = hexrgb(a), hexrgb(b)
    return rgbhex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#3a2030", t)


def alpha(c, a):
    return rgbhex(hexrgb(c), a)


# --- 2-D geometry -------------------------------------------------------------------------------
def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def rotv(v, deg):
    """Turns a vector clockwise on screen (y down), as the engine's rotation does."""
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def angle_down(p, q):
    """The rotation that points a part drawn downwards from p at q."""
    d = sub(q, p)
    return math.degrees(math.atan2(-d[0], d[1]))


def dist(p, q):
    return math.hypot(q[0] - p[0], q[1] - p[1])


def mirror(pts):
    return [(-x, y) for x, y in pts]


def sym(half):
    """A closed outline from its right half, listed top to bottom; the left half is mirrored."""
    left = [(-x, y) for x, y in reversed(half) if x != 0]
    return half + left


def catmull(pts, closed=True, samples=0):
    """A smooth path through the points (Catmull-Rom as cubic curves); with samples > 0 the
    curve as a polygon of that many points per segment instead."""
    n = len(pts)
    segs = n if closed else n - 1
    out_pts = []
    d = "M %s %s" % (r2(pts[0][0]), r2(pts[0][1]))
    for i in range(segs):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        if samples:
            for k in range(samples):
                t = k / samples
                mt = 1 - t
                x = mt ** 3 * p1[0] + 3 * mt * mt * t * c1[0] + 3 * mt * t * t * c2[0] + t ** 3 * p2[0]
                y = mt ** 3 * p1[1] + 3 * mt * mt * t * c1[1] + 3 * mt * t * t * c2[1] + t ** 3 * p2[1]
                out_pts.append((x, y))
        else:
            d += " C %s %s %s %s %s %s" % (r2(c1[0]), r2(c1[1]), r2(c2[0]), r2(c2[1]), r2(p2[0]), r2(p2[1]))
    if samples:
        if not closed:
            out_pts.append(pts[-1])
        return out_pts
    return d + (" Z" if closed else "")


def smooth_poly(pts, samples=8):
    return catmull(pts, True, samples)


def ellipse_pts(cx, cy, rx, ry, n=40, a0=0, a1=360):
    full = abs(a1 - a0) >= 360
    count = n if full else n + 1
    out = []
    for k in range(count):
        a = math.radians(a0 + (a1 - a0) * k / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def capsule_pts(y0, y1, r, n=14, x=0):
    """A rounded bar from (x, y0) down to (x, y1) with radius r, as a polygon."""
    pts = []
    for k in range(n + 1):  # bottom cap, right to left
        a = math.radians(0 + 180 * k / n)
        pts.append((x + r * math.cos(a), y1 + r * math.sin(a)))
    for k in range(n + 1):  # top cap, left to right
        a = math.radians(180 + 180 * k / n)
        pts.append((x + r * math.cos(a), y0 + r * math.sin(a)))
    return pts


def r1(v):
    v = round(v, 1)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def poly_d(pts, closed=True):
    d = "M " + " L ".join("%s %s" % (r1(x), r1(y)) for x, y in pts)
    return d + (" Z" if closed else "")


def offset_poly(pts, d):
    """Grows a closed outline (listed either way round) by d along its normals."""
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sgn = 1 if area > 0 else -1
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        e1 = sub(p1, p0)
        e2 = sub(p2, p1)
        n1 = (e1[1], -e1[0])
        n2 = (e2[1], -e2[0])
        l1 = math.hypot(*n1) or 1
        l2 = math.hypot(*n2) or 1
        nx = n1[0] / l1 + n2[0] / l2
        ny = n1[1] / l1 + n2[1] / l2
        ln = math.hypot(nx, ny) or 1
        out.append((p1[0] - sgn * nx / ln * d, p1[1] - sgn * ny / ln * d))
    return out


def clip_poly(subject, clipper):
    """Sutherland-Hodgman: the part of `subject` inside the convex polygon `clipper`."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(den) < 1e-12:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    # make the clipper counter-clockwise in the maths sense used by `inside`
    n = len(clipper)
    area = sum(clipper[i][0] * clipper[(i + 1) % n][1] - clipper[(i + 1) % n][0] * clipper[i][1] for i in range(n))
    if area < 0:
        clipper = list(reversed(clipper))
    out = list(subject)
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]
        inp = out
        out = []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b):
                if not inside(s, a, b):
                    out.append(cross(s, e, a, b))
                out.append(e)
            elif inside(s, a, b):
                out.append(cross(s, e, a, b))
            s = e
    return out


def rect_pts(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def band(poly, y0, y1):
    """The part of a polygon between two heights."""
    return clip_poly(poly, rect_pts(-2000, y0, 2000, y1))


def star_pts(cx, cy, r, inner=0.45, n=5, rot=-90):
    pts = []
    for k in range(n * 2):
        rr = r if k % 2 == 0 else r * inner
        a = math.radians(rot + 180 * k / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def heart_d(cx, cy, s):
    """A heart centred on (cx, cy), about 2s wide."""
    def p(x, y):
        return "%s %s" % (r2(cx + x * s), r2(cy + y * s))
    return ("M " + p(0, 0.95) + " C " + p(-0.35, 0.65) + " " + p(-1.0, 0.25) + " " + p(-1.0, -0.3) +
            " C " + p(-1.0, -0.85) + " " + p(-0.3, -1.0) + " " + p(0, -0.5) +
            " C " + p(0.3, -1.0) + " " + p(1.0, -0.85) + " " + p(1.0, -0.3) +
            " C " + p(1.0, 0.25) + " " + p(0.35, 0.65) + " " + p(0, 0.95) + " Z")


def flower_pts(cx, cy, r, petals=5, depth=0.35, n=60, rot=0):
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        rr = r * (1 - depth + depth * abs(math.cos(petals * a / 2)))
        pts.append((cx + rr * math.cos(a + math.radians(rot)), cy + rr * math.sin(a + math.radians(rot))))
    return pts


def bumpy_pts(cx, cy, r, bumps=7, depth=0.12, n=70, rot=0):
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        rr = r * (1 + depth * math.cos(bumps * a))
        pts.append((cx + rr * math.cos(a + math.radians(rot)), cy + rr * math.sin(a + math.radians(rot))))
    return pts


# --- drawn items --------------------------------------------------------------------------------
def fill(d_or_pts, colour):
    return {"path": d_or_pts if isinstance(d_or_pts, str) else poly_d(d_or_pts), "fill": colour}


def filled(d_or_pts, colour, width=LW, stroke=LINE):
    """A filled and outlined piece."""
    it = fill(d_or_pts, colour)
    it["stroke"] = stroke
    it["width"] = width
    return it


def stroke(d, colour=LINE, width=LW):
    if not isinstance(d, str):
        d = poly_d(d, False)
    return {"path": d, "stroke": colour, "width": width}


def circle(cx, cy, r, colour, width=None, stroke_colour=LINE):
    it = {"circle": [r2(cx), r2(cy), r2(r)], "fill": colour}
    if width:
        it["stroke"] = stroke_colour
        it["width"] = width
    return it


def ellipse(cx, cy, rx, ry, colour, width=None, stroke_colour=LINE):
    it = {"ellipse": [r2(cx), r2(cy), r2(rx), r2(ry)], "fill": colour}
    if width:
        it["stroke"] = stroke_colour
        it["width"] = width
    return it


def soft(colour, cx, cy, r):
    """A fill lit softly from the upper left."""
    return {"radial": [r2(cx - r * 0.35), r2(cy - r * 0.45), 0, r2(cx), r2(cy), r2(r * 1.25)],
            "stops": [[0, lighten(colour, 0.55)], [0.55, lighten(colour, 0.15)], [1, colour]]}


def pattern_stripes(poly, y0, period, width, colour, y_end=2000):
    out = []
    y = y0
    while y < y_end:
        piece = band(poly, y, y + width)
        if len(piece) >= 3:
            out.append(fill(piece, colour))
        y += period
    return out


def pattern_dots(poly, xs, ys, r, colour, stagger=True):
    out = []
    for j, y in enumerate(ys):
        for x in xs:
            xx = x + (xs[1] - xs[0]) / 2 if (stagger and j % 2 and len(xs) > 1) else x
            piece = clip_poly(poly, ellipse_pts(xx, y, r, r, 16))
            if len(piece) >= 3:
                out.append(fill(piece, colour))
    return out


def pattern_stars(poly, pts, r, colour):
    out = []
    for (x, y) in pts:
        s = star_pts(x, y, r)
        if all(point_in(p, poly) for p in s):  # only stars that sit whole inside the piece
            out.append(fill(s, colour))
    return out


def point_in(p, poly):
    x, y = p
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xi = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if xi > x:
                c = not c
    return c


# --- symbols ------------------------------------------------------------------------------------
def shape_layer(items, name=None, frm=None, to=None, keys=None):
    d = {}
    if name:
        d["name"] = name
    d["shape"] = items
    if frm is not None:
        d["from"] = frm
    if to is not None:
        d["to"] = to
    if keys:
        d["keys"] = keys
    return d


def sym_layer(name, symbol, x=0, y=0, keys=None, **kw):
    d = {"name": name, "symbol": symbol}
    if keys is None:
        k = {"frame": 1}
        if x or y:
            k["x"] = r2(x)
            k["y"] = r2(y)
        k.update(kw)
        keys = [k]
    d["keys"] = keys
    return d


def picture(symbol, file, width, height, x, y):
    """An item drawn in an SVG file under assets/art instead of shapes, placed by its top left."""
    return {"picture": artkit.picture(symbol, file, width, height, into=S), "x": x, "y": y}


def holder(symbol, items_per_frame, comment, labels=None):
    """A worn-item holder: frames 1..K show the items in table order, frame K+1 shows nothing.
    An item is a list of shape items, or a picture(); labels name frames."""
    layers = []
    for i, items in enumerate(items_per_frame, start=1):
        if isinstance(items, dict):
            layers.append({"symbol": items["picture"], "from": i, "to": i,
                           "keys": [{"frame": i, "x": r2(items["x"]), "y": r2(items["y"])}]})
        elif items:
            layers.append({"shape": items, "from": i, "to": i})
    S[symbol] = {"type": "clip", "comment": comment, "frames": len(items_per_frame) + 1,
                 "actions": {"1": "stop"}, "layers": layers}
    if labels:
        S[symbol]["labels"] = labels
    return symbol


# === the body ===================================================================================
# Skeleton, in the character's coordinates (the rig below moves these).
CX = 390
HIP0 = (CX, 770)            # middle of the hips: the torso turns about it
NECK = (0, -205)            # from the hips: the chest hangs from here, the head sits on it
TANK_AT = (0, -120)         # from the hips: the belly
SHOULDER = (90, -172)       # from the hips (left side mirrored)
HIP_JOINT = (56, -10)       # from the hips (left side mirrored)
TAIL_AT = (104, 30)
EAR_BASE = (80, -300)       # from the neck, in the head's own space (left side mirrored)
EAR_TILT = 14
UPPER_ARM, FOREARM = 60, 52
THIGH, SHIN = 72, 62
ARM_R, FORE_R, THIGH_R, SHIN_R = 27, 26, 39, 38
EYE_Y, EYE_X = -174, 76     # the eyes, in the head's own space

# Outlines, each around its part's joint.
HEAD_HALF = [(0, -333), (72, -326), (132, -300), (174, -255), (193, -196), (197, -134), (185, -78),
             (153, -30), (92, -3), (0, 6)]
HEAD_PTS = sym(HEAD_HALF)
EAR_HALF = [(0, -266), (24, -258), (44, -226), (53, -170), (52, -100), (42, -30), (30, 24), (0, 34)]
EAR_PTS = sym(EAR_HALF)
EAR_INNER = sym([(0, -240), (14, -234), (29, -200), (33, -140), (30, -78), (20, -18), (0, -4)])
CHEST_HALF = [(0, -30), (62, -24), (92, -2), (106, 38), (112, 84), (111, 132), (0, 132)]
CHEST_PTS = sym(CHEST_HALF)
CHEST_SIDE = [(62, -24), (92, -2), (106, 38), (112, 84), (111, 132)]
TANK_HALF = [(0, -36), (94, -30), (117, 8), (127, 58), (121, 106), (97, 140), (52, 157), (0, 162)]
TANK_PTS = sym(TANK_HALF)
CHEST_TO_TANK = NECK[1] - TANK_AT[1]  # chest y + this = tank y


def fur_items(pts, colour, light, sides=None, closed_line=True, width=LW):
    """A part's fur: a softly lit fill and its outline (all round, or only along `sides`)."""
    d = catmull(pts)
    items = [{"path": d, "fill": soft(colour, *light)}]
    if sides is None and closed_line:
        items[0]["stroke"] = LINE
        items[0]["width"] = width
    elif sides:
        for s in sides:
            items.append(stroke(catmull(s, closed=False), LINE, width))
    return items


def head_fur(c):
    return fur_items(HEAD_PTS, c, (0, -190, 200))


def ear_fur(c):
    return fur_items(EAR_PTS, c, (0, -140, 120))


def chest_fur(c):
    return fur_items(CHEST_PTS, c, (0, 40, 130), sides=[CHEST_SIDE, mirror(CHEST_SIDE)])


def tank_fur(c):
    return fur_items(TANK_PTS, c, (0, 50, 150))


def cap_arc(cx, cy, r, a0, a1, n=10):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


def limb_fur(length, r, c, side=None, bottom_line=True):
    """A rounded limb drawn down from its joint. The joint's cap has no line so it melts into
    the part it hangs from, except on the outer side of a shoulder (`side`), which stays round."""
    poly = capsule_pts(0, length, r)
    items = [{"path": poly_d(poly), "fill": soft(c, 0, length * 0.4, length + r)}]
    right = [(r, 0), (r, length)]
    left = [(-r, length), (-r, 0)]
    if bottom_line:
        items.append(stroke(poly_d(right + cap_arc(0, length, r, 0, 180, 14)[1:-1] + left, False)))
    else:
        items.append(stroke(poly_d(right, False)))
        items.append(stroke(poly_d(left, False)))
    if side == "l":
        items.append(stroke(poly_d(cap_arc(0, 0, r, 180, 250), False)))
    elif side == "r":
        items.append(stroke(poly_d(cap_arc(0, 0, r, 290, 360), False)))
    return items


def arm_fur(c, side):
    return limb_fur(UPPER_ARM, ARM_R, c, side)


def forearm_fur(c):
    return limb_fur(FOREARM, FORE_R, c)


PALM_R = 31


def palm_fur(c, side):
    items = [ellipse(0, 20, PALM_R, PALM_R - 1, soft(c, 0, 20, PALM_R), LW)]
    # two little finger lines at the bottom of the paw
    items.append(stroke("M -10 38 Q -9 44 -11 48", LINE, 3.2))
    items.append(stroke("M 10 38 Q 9 44 11 48", LINE, 3.2))
    return items


def thigh_fur(c):
    poly = capsule_pts(0, THIGH, THIGH_R)
    return [{"path": poly_d(poly), "fill": soft(c, 0, THIGH * 0.4, THIGH)},
            stroke(poly_d([(THIGH_R, 0), (THIGH_R, THIGH)], False)),
            stroke(poly_d([(-THIGH_R, 0), (-THIGH_R, THIGH)], False))]


FOOT_AT = SHIN + 14  # the middle of the foot, below the knee
FOOT_RX, FOOT_RY = 52, 29


def foot_centre(side):
    return ((-1 if side == "l" else 1) * 10, FOOT_AT)


def legdown_fur(c, side):
    fx, fy = foot_centre(side)
    shin = capsule_pts(0, SHIN - 8, SHIN_R)
    items = [{"path": poly_d(shin), "fill": soft(c, 0, 30, 60)},
             stroke(poly_d([(SHIN_R, 0), (SHIN_R, SHIN - 4)], False)),
             stroke(poly_d([(-SHIN_R, 0), (-SHIN_R, SHIN - 4)], False)),
             ellipse(fx, fy, FOOT_RX, FOOT_RY, soft(c, fx, fy, FOOT_RX), LW)]
    # toes
    for dx in (-15, 15):
        items.append(stroke("M %s %s Q %s %s %s %s" % (r2(fx + dx), fy + 12, r2(fx + dx * 1.05), fy + 19,
                                                       r2(fx + dx * 1.1), fy + 25), LINE, 3.2))
    return items


def tail_fur(c):
    pts = bumpy_pts(8, 6, 34, 7, 0.1)
    return [filled(catmull(pts[::2]), soft(c, 8, 6, 36))]


def belly_patches():
    """A lighter tummy, split at the chest's lower edge; the lower half reaches a little under the
    chest so no seam shows where they meet."""
    boundary = CHEST_HALF[-1][1]
    top = ellipse_pts(0, boundary, 66, 74, 40, 180, 360) + [(66, boundary + 2), (-66, boundary + 2)]
    bottom = ellipse_pts(0, boundary + CHEST_TO_TANK, 66, 66, 40, 0, 180)
    bottom = [(x, y - 6) if abs(y - (boundary + CHEST_TO_TANK)) < 1e-6 else (x, y) for x, y in bottom]
    return [fill(top, TUMMY)], [fill(bottom, TUMMY)]


# === skins (category 1): the fur of every part in six colours ======================================
SKINS = [
    ("#fff8f1", "classic cream"),
    ("#f4cfa6", "caramel"),
    ("#dedde8", "soft grey"),
    ("#ffd0e0", "strawberry pink"),
    ("#ddd0ff", "lavender"),
    ("#c9efdc", "mint"),
]


# === clothes (category 2), shoes (category 3) =====================================================
def garment_outline_sides(side_pts, grow=2.5):
    pts = catmull(side_pts, closed=False, samples=8)
    out = []
    for x, y in pts:
        out.append((x + (grow if x > 0 else -grow), y))
    return out


CHEST_G = offset_poly(smooth_poly(CHEST_PTS, 10), 2.5)
TANK_G = offset_poly(smooth_poly(TANK_PTS, 10), 2.5)
CHEST_G_SIDES = [garment_outline_sides(CHEST_SIDE), garment_outline_sides(mirror(CHEST_SIDE))]


def chest_piece(colour, extra=()):
    items = [fill(CHEST_G, soft(colour, 0, 30, 140))]
    items += list(extra)
    items += [stroke(s) for s in CHEST_G_SIDES]
    return items


def tank_piece(colour, extra=(), poly=None):
    poly = poly or TANK_G
    items = [fill(poly, soft(colour, 0, 40, 160))]
    items += list(extra)
    items.append(stroke(poly_d(poly)))
    return items


def _dress(hem_y, hem_w, scallops):
    """The tank's outline down to the waist, then a skirt flaring to the hem (scalloped or round)."""
    pts = []
    # over the top of the tank, left to right
    for x, y in ellipse_pts(0, 58, 118, 96, 24, 180, 360):
        pts.append((x, y))
    pts += [(122, 86), (hem_w - 14, hem_y - 26)]
    if scallops:
        n = scallops * 8
        for k in range(n + 1):
            t = k / n
            x = hem_w - 2 * hem_w * t
            y = hem_y + 11 * math.sin(math.pi * ((t * scallops) % 1.0))
            pts.append((x, y))
    else:
        for k in range(13):
            t = k / 12
            x = hem_w - 2 * hem_w * t
            pts.append((x, hem_y + 10 * math.sin(math.pi * t)))
    pts += [(-hem_w + 14, hem_y - 26), (-122, 86)]
    return pts


def sleeve(length, r, colour, hem=True, cuff=None, top_cap=True, extra=()):
    """A sleeve on an upper arm or forearm: down the limb from the shoulder to `length`."""
    r = r + 3
    n = 12
    pts = [(r, 0), (r, length)]
    pts += [(-r, length), (-r, 0)]
    cap = [(r * math.cos(math.radians(180 + 180 * k / n)), r * math.sin(math.radians(180 + 180 * k / n)))
           for k in range(n + 1)]
    poly = pts + (cap[1:-1] if top_cap else [])
    items = [fill(poly, soft(colour, 0, length * 0.4, length + r))]
    if cuff:
        items.append(fill(rect_pts(-r, length - 11, r, length), cuff))
    items += list(extra)
    if hem:
        items.append(stroke(poly_d([(r, 0), (r, length), (-r, length), (-r, 0)], False)))
    else:
        items.append(stroke(poly_d([(r, 0), (r, length)], False)))
        items.append(stroke(poly_d([(-r, length), (-r, 0)], False)))
    return items


def full_sleeve_upper(colour, extra=()):
    """A long sleeve's upper half: the whole upper arm, its elbow cap outlined."""
    r = ARM_R + 3
    poly = capsule_pts(0, UPPER_ARM, r)
    n = 14
    cap = [(r * math.cos(math.radians(180 * k / n)), UPPER_ARM + r * math.sin(math.radians(180 * k / n)))
           for k in range(n + 1)]
    return [fill(poly, soft(colour, 0, 40, 100))] + list(extra) + [stroke(poly_d([(r, 0)] + cap + [(-r, 0)], False))]


def forearm_sleeve(colour, cuff=None, length=50, extra=()):
    r = FORE_R + 3
    n = 12
    cap = [(r * math.cos(math.radians(180 + 180 * k / n)), r * math.sin(math.radians(180 + 180 * k / n)))
           for k in range(n + 1)]
    poly = [(r, 0), (r, length), (-r, length), (-r, 0)] + cap[1:-1]
    items = [fill(poly, soft(colour, 0, 25, 60))]
    if cuff:
        items.append(fill(rect_pts(-r, length - 12, r, length), cuff))
    items += list(extra)
    items.append(stroke(poly_d([(r, 0), (r, length), (-r, length), (-r, 0)], False)))
    return items


def thigh_piece(colour, length=40, extra=(), hem_colour=None):
    """Shorts or trousers on a thigh, from the hip down to `length`."""
    r = THIGH_R + 3
    top = -THIGH_R
    poly = [(r, top), (r, length), (-r, length), (-r, top)]
    items = [fill(poly, soft(colour, 0, length * 0.4, 80))]
    if hem_colour:
        items.append(fill(rect_pts(-r, length - 10, r, length), hem_colour))
    items += list(extra)
    items.append(stroke(poly_d([(r, top), (r, length), (-r, length), (-r, top)], False)))
    return items


def glove(colour, cuff):
    return [ellipse(0, 22, 33, 32, soft(colour, 0, 22, 33), LW),
            fill(band(ellipse_pts(0, 22, 33, 32, 40), -12, 2), cuff),
            stroke("M -10 42 Q -9 48 -11 52", LINE, 3.2), stroke("M 10 42 Q 9 48 11 52", LINE, 3.2)]


def buttons(xs_ys, colour="#ffffff", r=6):
    return [circle(x, y, r, colour, 2.5) for x, y in xs_ys]


def stripes_on(poly, y0, period, width, colour):
    return pattern_stripes(poly, y0, period, width, colour)


CHEST_XS = [-90, -60, -30, 0, 30, 60, 90]


def clothes_items():
    """Every clothes item as pieces for the parts it covers (keys: part names)."""
    out = []

    # 1: the sporty tee with shorts (also the gym outfit)
    c, sh = "#8fe3c6", "#7489dc"
    out.append(dict(
        chest=chest_piece(c, [fill(star_pts(0, 62, 24), "#ffffff"), stroke(poly_d(star_pts(0, 62, 24)), LINE, 3)]),
        tank=tank_piece(c, [fill(band(TANK_G, 96, 400), sh), stroke("M -124 96 Q 0 104 124 96", LINE, 3.5)]),
        larm=sleeve(46, ARM_R, c, cuff="#ffffff"), rarm=sleeve(46, ARM_R, c, cuff="#ffffff"),
        lthigh=thigh_piece(sh, 16), rthigh=thigh_piece(sh, 16)))

    # 2: the striped tee with denim shorts
    c, st, sh = "#ffffff", "#8cc6ff", "#6f95d8"
    out.append(dict(
        chest=chest_piece(c, stripes_on(CHEST_G, -24, 30, 13, st)),
        tank=tank_piece(c, stripes_on(TANK_G, -24 + CHEST_TO_TANK, 30, 13, st) +
                        [fill(band(TANK_G, 104, 400), sh), stroke("M -124 104 Q 0 112 124 104", LINE, 3.5)]),
        larm=sleeve(44, ARM_R, c, extra=[fill(rect_pts(-30, 8, 30, 20), st), fill(rect_pts(-30, 30, 30, 40), st)]),
        rarm=sleeve(44, ARM_R, c, extra=[fill(rect_pts(-30, 8, 30, 20), st), fill(rect_pts(-30, 30, 30, 40), st)]),
        lthigh=thigh_piece(sh, 18), rthigh=thigh_piece(sh, 18)))

    # 3: the hoodie with a pocket
    c, dk = "#cbb6ff", "#a98fe6"
    hood = [filled("M -96 -6 Q -60 34 0 38 Q 60 34 96 -6 Q 70 18 0 22 Q -70 18 -96 -6 Z", dk, 3.5),
            stroke("M -16 30 L -20 78", "#ffffff", 4), stroke("M 16 30 L 20 78", "#ffffff", 4),
            circle(-20, 80, 5, "#ffffff"), circle(20, 80, 5, "#ffffff")]
    pocket = [filled("M -70 70 Q 0 60 70 70 L 86 122 Q 0 130 -86 122 Z", dk, 3.5)]
    out.append(dict(
        chest=chest_piece(c, hood), tank=tank_piece(c, pocket + [fill(band(TANK_G, 136, 400), dk)]),
        larm=full_sleeve_upper(c), rarm=full_sleeve_upper(c),
        lforearm=forearm_sleeve(c, cuff=dk), rforearm=forearm_sleeve(c, cuff=dk)))

    # 4: the polka-dot dress with puff sleeves
    c = "#ffafcb"
    dress = _dress(200, 158, 0)
    dots_c = pattern_dots(CHEST_G, [-75, -25, 25, 75], [10, 50, 90, 130], 8, "#ffffff")
    dots_t = pattern_dots(dress, [-125, -75, -25, 25, 75, 125], [-35, 5, 45, 85, 125, 165, 200], 8, "#ffffff")
    out.append(dict(
        chest=chest_piece(c, dots_c + [stroke("M -40 6 Q 0 34 40 6", "#ffffff", 6)]),
        tank=tank_piece(c, dots_t, dress),
        larm=puff_sleeve(c), rarm=puff_sleeve(c)))

    # 5: the dungarees over a yellow tee
    c, den = "#ffe27a", "#82a8ea"
    bib = [filled("M -62 40 L 62 40 L 66 140 L -66 140 Z", den, 3.5),
           fill(rect_pts(-80, -20, -58, 50), den), fill(rect_pts(58, -20, 80, 50), den),
           stroke("M -80 -20 L -80 42", LINE, 3), stroke("M 80 -20 L 80 42", LINE, 3),
           circle(-58, 48, 7, "#ffd24a", 2.5), circle(58, 48, 7, "#ffd24a", 2.5),
           filled("M -26 66 L 26 66 L 24 100 L -24 100 Z", alpha("#5f86cc", 0.8), 3)]
    out.append(dict(
        chest=chest_piece(c, bib),
        tank=tank_piece(den, [stroke("M 0 -10 L 0 150", alpha(LINE, 0.5), 3),
                              stroke("M -60 20 Q -40 50 -62 80", "#ffd24a", 3),
                              stroke("M 60 20 Q 40 50 62 80", "#ffd24a", 3)]),
        larm=sleeve(40, ARM_R, c), rarm=sleeve(40, ARM_R, c),
        lthigh=thigh_piece(den, 34, hem_colour="#6f93d6"), rthigh=thigh_piece(den, 34, hem_colour="#6f93d6")))

    # 6: the heart sweater
    c, rib = "#ff9f92", "#f0847a"
    out.append(dict(
        chest=chest_piece(c, [filled(heart_d(0, 62, 34), "#ffffff", 3.5),
                              stroke("M -44 4 Q 0 30 44 4", rib, 8)]),
        tank=tank_piece(c, [fill(band(TANK_G, 128, 400), rib)] +
                        [stroke("M %d 130 L %d 162" % (x, x), alpha(LINE, 0.35), 3) for x in range(-90, 100, 20)]),
        larm=full_sleeve_upper(c), rarm=full_sleeve_upper(c),
        lforearm=forearm_sleeve(c, cuff=rib), rforearm=forearm_sleeve(c, cuff=rib)))

    # 7: the sailor top with a pleated skirt
    c, navy, red = "#ffffff", "#5668bf", "#ff6f82"
    collar = [filled("M -100 -6 L -36 70 L 0 36 L 36 70 L 100 -6 Q 0 20 -100 -6 Z", navy, 3.5),
              stroke("M -88 4 L -36 60", "#ffffff", 3), stroke("M 88 4 L 36 60", "#ffffff", 3),
              filled("M 0 52 L -26 38 L -26 66 Z M 0 52 L 26 38 L 26 66 Z", red, 3), circle(0, 52, 8, red, 3)]
    skirt = _dress(176, 140, 0)
    pleats = [stroke("M %d 80 L %d 178" % (x, int(x * 1.25)), alpha(LINE, 0.4), 3) for x in range(-90, 100, 30)]
    out.append(dict(
        chest=chest_piece(c, collar),
        tank=tank_piece(navy, [fill(band(skirt, -60, 66), c), stroke("M -118 66 Q 0 74 118 66", LINE, 3.5)] + pleats,
                        skirt),
        larm=sleeve(44, ARM_R, c, cuff=navy), rarm=sleeve(44, ARM_R, c, cuff=navy)))

    # 8: the tutu dress
    c, tutu, tutu2 = "#ffcfae", "#ffb8dc", "#ffd6ec"
    tt = _dress(168, 186, 6)
    tt2 = _dress(148, 166, 5)
    out.append(dict(
        chest=chest_piece(c, [fill(star_pts(0, 70, 14), "#fff4a0"), stroke(poly_d(star_pts(0, 70, 14)), LINE, 2.5),
                              stroke("M -70 10 Q 0 40 70 10", "#ffffff", 5)]),
        tank=tank_piece(tutu, [fill(tt2, tutu2), stroke(poly_d(tt2), LINE, 3), fill(band(TANK_G, -60, 56), c),
                               stroke("M -118 56 Q 0 66 118 56", LINE, 3.5)], tt)))

    # 9: the starry pyjamas
    c, star = "#8292e2", "#ffe680"
    out.append(dict(
        chest=chest_piece(c, pattern_stars(CHEST_G, [(-60, 20), (40, 10), (-10, 70), (70, 90), (-75, 110)], 12, star)
                          + buttons([(0, 40), (0, 80), (0, 118)], "#ffffff", 5)),
        tank=tank_piece(c, pattern_stars(TANK_G, [(-70, 60), (30, 50), (80, 110), (-30, 125), (0, 0)], 12, star)),
        larm=full_sleeve_upper(c, pattern_stars(capsule_pts(0, UPPER_ARM, 29), [(0, 30), (6, 80)], 10, star)),
        rarm=full_sleeve_upper(c, pattern_stars(capsule_pts(0, UPPER_ARM, 29), [(0, 30), (-6, 80)], 10, star)),
        lforearm=forearm_sleeve(c, cuff="#6f7fd0"), rforearm=forearm_sleeve(c, cuff="#6f7fd0"),
        lthigh=thigh_piece(c, 60, hem_colour="#6f7fd0"), rthigh=thigh_piece(c, 60, hem_colour="#6f7fd0")))

    # 10: the raincoat
    c, dk = "#ffd95e", "#f2bb3a"
    coat = _dress(188, 146, 0)
    out.append(dict(
        chest=chest_piece(c, [filled("M -96 -8 L -40 40 L 0 12 L 40 40 L 96 -8 Q 0 16 -96 -8 Z", dk, 3.5)] +
                          buttons([(-20, 70), (20, 70), (-20, 110), (20, 110)], "#ffffff", 6)),
        tank=tank_piece(c, buttons([(-20, 20), (20, 20), (-20, 60), (20, 60)], "#ffffff", 6) +
                        [stroke("M 0 -20 L 0 190", alpha(LINE, 0.5), 3)], coat),
        larm=full_sleeve_upper(c), rarm=full_sleeve_upper(c),
        lforearm=forearm_sleeve(c, cuff=dk), rforearm=forearm_sleeve(c, cuff=dk)))

    out += costume_tops()
    return out


def puff_sleeve(colour):
    pts = ellipse_pts(0, 16, 40, 34, 40)
    return [filled(catmull(pts[::2]), soft(colour, 0, 16, 40)),
            stroke("M -22 6 Q -16 26 -22 44 M 0 -8 L 0 48 M 22 6 Q 16 26 22 44", alpha(LINE, 0.35), 3)]


def costume_tops():
    out = []
    # 11: astronaut
    c, blue, orange = "#f3f6ff", "#7fb2ff", "#ffa56e"
    out.append(dict(
        chest=chest_piece(c, [filled("M -44 30 L 44 30 L 44 96 L -44 96 Z", blue, 3.5),
                              circle(-20, 50, 7, "#ff7a8a", 2.5), circle(0, 50, 7, "#ffe27a", 2.5),
                              circle(20, 50, 7, "#8fe3c6", 2.5), fill(rect_pts(-30, 70, 30, 82), "#ffffff"),
                              circle(-76, 40, 14, orange, 3), stroke("M -96 -4 Q 0 24 96 -4", "#c9d2ee", 9)]),
        tank=tank_piece(c, [fill(band(TANK_G, 20, 34), blue), fill(band(TANK_G, 130, 400), "#c9d2ee")]),
        larm=full_sleeve_upper(c, [fill(rect_pts(-30, 30, 30, 42), orange)]),
        rarm=full_sleeve_upper(c, [fill(rect_pts(-30, 30, 30, 42), blue)]),
        lforearm=forearm_sleeve(c, cuff="#c9d2ee"), rforearm=forearm_sleeve(c, cuff="#c9d2ee"),
        lpalm=glove("#ffffff", "#c9d2ee"), rpalm=glove("#ffffff", "#c9d2ee")))
    # 12: pirate
    c, red, vest = "#ffffff", "#ff7b86", "#5a4a66"
    shirt_c = stripes_on(CHEST_G, -20, 26, 12, red)
    vest_l = [filled("M -112 -2 L -30 10 L -46 134 L -114 134 Z", vest, 3.5),
              filled("M 112 -2 L 30 10 L 46 134 L 114 134 Z", vest, 3.5), circle(-38, 60, 6, "#ffd24a", 2.5),
              circle(-40, 100, 6, "#ffd24a", 2.5)]
    out.append(dict(
        chest=chest_piece(c, shirt_c + vest_l),
        tank=tank_piece(c, stripes_on(TANK_G, -106, 26, 12, red) +
                        [filled("M -124 0 L -52 0 L -60 110 L -122 104 Z", vest, 3.5),
                         filled("M 124 0 L 52 0 L 60 110 L 122 104 Z", vest, 3.5),
                         fill(band(TANK_G, 96, 124), "#ffd24a"), stroke("M -126 96 Q 0 104 126 96", LINE, 3),
                         fill(band(TANK_G, 124, 400), "#4f5c8e")]),
        larm=full_sleeve_upper(c, [fill(rect_pts(-30, y, 30, y + 12), red) for y in (10, 36, 62)]),
        rarm=full_sleeve_upper(c, [fill(rect_pts(-30, y, 30, y + 12), red) for y in (10, 36, 62)]),
        lforearm=forearm_sleeve(c, cuff=red), rforearm=forearm_sleeve(c, cuff=red)))
    # 13: chef
    c, scarf = "#ffffff", "#ff6f7f"
    out.append(dict(
        chest=chest_piece(c, [filled("M -50 -4 Q 0 40 50 -4 L 30 30 Q 0 44 -30 30 Z", scarf, 3.5),
                              filled("M -12 34 L 12 34 L 0 62 Z", scarf, 3)] +
                          buttons([(-30, 70), (30, 70), (-30, 108), (30, 108)], "#e8e2ee", 6)),
        tank=tank_piece(c, buttons([(-30, 20), (30, 20)], "#e8e2ee", 6) +
                        [fill(band(TANK_G, 110, 400), "#f2eef6"), stroke("M -124 110 Q 0 118 124 110", LINE, 3)]),
        larm=full_sleeve_upper(c), rarm=full_sleeve_upper(c),
        lforearm=forearm_sleeve(c, cuff="#e8e2ee"), rforearm=forearm_sleeve(c, cuff="#e8e2ee")))
    # 14: princess
    c, gold = "#ffa9d2", "#ffd35c"
    gown = _dress(210, 172, 0)
    out.append(dict(
        chest=chest_piece(c, [stroke("M -70 8 Q 0 46 70 8", gold, 7), fill(heart_d(0, 56, 12), gold),
                              stroke("M 0 70 L 0 132", alpha(gold, 0.9), 5)]),
        tank=tank_piece(c, [stroke("M -118 40 Q 0 58 118 40", gold, 7),
                            stroke("M -150 186 Q 0 214 150 186", gold, 6)] +
                        [fill(star_pts(x, 120 + abs(x) * 0.3, 9), gold) for x in (-90, -30, 30, 90)], gown),
        larm=puff_sleeve(c), rarm=puff_sleeve(c)))
    # 15: knight
    c, chain, emblem = "#d3dbea", "#aab4c8", "#ff6f82"
    out.append(dict(
        chest=chest_piece(c, [filled("M -40 30 L 40 30 L 40 80 Q 0 110 -40 80 Z", "#ffffff", 3.5),
                              filled(heart_d(0, 60, 16), emblem, 3), stroke("M -96 0 Q 0 26 96 0", "#f2d36a", 7)]),
        tank=tank_piece(c, [stroke("M -124 40 Q 0 52 124 40", alpha(LINE, 0.5), 3),
                            stroke("M -124 90 Q 0 102 124 90", alpha(LINE, 0.5), 3),
                            fill(band(TANK_G, 130, 400), "#f2d36a")]),
        larm=full_sleeve_upper(chain, [stroke("M -26 %d Q 0 %d 26 %d" % (y, y + 8, y), alpha(LINE, 0.3), 2.5)
                                       for y in (20, 40, 60, 80)]),
        rarm=full_sleeve_upper(chain, [stroke("M -26 %d Q 0 %d 26 %d" % (y, y + 8, y), alpha(LINE, 0.3), 2.5)
                                       for y in (20, 40, 60, 80)]),
        lforearm=forearm_sleeve(c, cuff="#f2d36a"), rforearm=forearm_sleeve(c, cuff="#f2d36a"),
        lpalm=glove(c, "#f2d36a"), rpalm=glove(c, "#f2d36a")))
    # 16: firefighter
    c, band_c = "#ff7465", "#ffe36a"
    out.append(dict(
        chest=chest_piece(c, [fill(band(CHEST_G, 84, 98), band_c), fill(band(CHEST_G, 102, 106), "#ffffff"),
                              stroke("M 0 -10 L 0 132", alpha(LINE, 0.5), 3)] +
                          buttons([(-14, 30), (-14, 60)], "#3d2a38", 4)),
        tank=tank_piece(c, [fill(band(TANK_G, 60, 74), band_c), stroke("M 0 -40 L 0 160", alpha(LINE, 0.5), 3),
                            fill(band(TANK_G, 130, 400), "#4d4a5e")]),
        larm=full_sleeve_upper(c, [fill(rect_pts(-30, 50, 30, 62), band_c)]),
        rarm=full_sleeve_upper(c, [fill(rect_pts(-30, 50, 30, 62), band_c)]),
        lforearm=forearm_sleeve(c, cuff=band_c), rforearm=forearm_sleeve(c, cuff=band_c),
        lpalm=glove("#ffe36a", "#f2c94a"), rpalm=glove("#ffe36a", "#f2c94a")))
    # 17: bee
    c, black = "#ffd84f", "#5a4658"
    out.append(dict(
        chest=chest_piece(c, stripes_on(CHEST_G, 30, 46, 22, black) +
                          [fill(ellipse_pts(-120, 34, 34, 22, 24), alpha("#dff4ff", 0.9)),
                           fill(ellipse_pts(120, 34, 34, 22, 24), alpha("#dff4ff", 0.9))]),
        tank=tank_piece(c, stripes_on(TANK_G, 30 - 85, 46, 22, black)),
        larm=sleeve(40, ARM_R, black), rarm=sleeve(40, ARM_R, black)))
    return out


def shoe(side, colour, collar=44, sole=None, extra=(), toe=None, height_line=True):
    """A shoe on a lower leg: the foot covered, the shin up to `collar` (smaller = taller)."""
    o = -1 if side == "l" else 1
    fx = foot_centre(side)[0]
    r = SHIN_R + 3
    items = []
    if collar < FOOT_AT:
        shaft = [(r, collar), (r, FOOT_AT), (-r, FOOT_AT), (-r, collar)]
        items.append(fill(shaft, soft(colour, 0, collar + 10, 50)))
        items.append(stroke(poly_d([(r, FOOT_AT - 4), (r, collar), (-r, collar), (-r, FOOT_AT - 4)], False)))
    foot = ellipse_pts(fx, FOOT_AT + 1, 54, 30, 44)
    items.append(fill(foot, soft(colour, fx, FOOT_AT, 54)))
    if sole:
        items.append(fill(band(foot, FOOT_AT + 16, 400), sole))
    if toe:
        items.append(fill(band(ellipse_pts(fx + o * 4, FOOT_AT + 4, 36, 22, 36), FOOT_AT - 30, 400), toe))
    items += [it(fx, o) if callable(it) else it for it in extra]
    items.append(stroke(poly_d(foot)))
    return items


def shoes_for(side):
    o = -1 if side == "l" else 1
    fx = foot_centre(side)[0]
    out = []
    # 1: sneakers
    out.append(shoe(side, "#ffffff", 40, "#8fe3c6", [
        stroke("M %s 40 L %s 60 M %s 48 L %s 48 M %s 56 L %s 56" % (-12, -12, -14, 14, -14, 14), LINE, 3),
        stroke("M %s %s Q %s %s %s %s" % (fx - o * 40, FOOT_AT - 4, fx, FOOT_AT + 8, fx + o * 44, FOOT_AT - 6),
               "#8fe3c6", 6)]))
    # 2: rain boots
    out.append(shoe(side, "#ffd95e", 6, "#f2bb3a", [fill(rect_pts(-34, 6, 34, 16), "#ffe99a"),
                                                     stroke("M -34 16 L 34 16", LINE, 3)]))
    # 3: sandals (the fur shows between the straps)
    out.append([fill(band(ellipse_pts(fx, FOOT_AT + 1, 54, 30, 44), FOOT_AT + 18, 400), "#c98f62"),
                stroke(poly_d(ellipse_pts(fx, FOOT_AT + 1, 54, 30, 44))),
                filled("M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" % (
                    fx - 48, FOOT_AT - 2, fx, FOOT_AT - 14, fx + 48, FOOT_AT - 2, fx + 46, FOOT_AT + 8,
                    fx, FOOT_AT - 4, fx - 46, FOOT_AT + 8), "#e0a878", 3),
                filled(rect_pts(-34, FOOT_AT - 30, 34, FOOT_AT - 20), "#e0a878", 3),
                circle(fx, FOOT_AT - 8, 6, "#ffd35c", 2.5)])
    # 4: mary-janes
    out.append(shoe(side, "#ff7d8e", FOOT_AT, "#d9606f", [
        filled(rect_pts(-36, FOOT_AT - 22, 36, FOOT_AT - 12), "#ff7d8e", 3),
        circle(o * 26, FOOT_AT - 17, 5, "#ffffff", 2)]))
    # 5: fluffy slippers with a pom-pom
    out.append(shoe(side, "#ffc6df", 56, None, [
        lambda fx_, o_: filled(catmull(bumpy_pts(fx_ + o_ * 10, FOOT_AT - 14, 20, 8, 0.14)[::2]), "#ffffff", 3.5)]))
    # 6: cowboy boots with a star
    out.append(shoe(side, "#c58b5f", 0, "#8f5e3e", [
        fill(star_pts(0, 34, 13), "#ffe27a"), stroke(poly_d(star_pts(0, 34, 13)), LINE, 2.5),
        stroke("M -34 10 Q 0 22 34 10", "#8f5e3e", 5)]))
    # 7: ballet slippers with ribbons
    out.append(shoe(side, "#ffdbe8", FOOT_AT, "#ffc1d6", [
        stroke("M -24 %s L 22 10 M 24 %s L -22 24" % (FOOT_AT - 16, FOOT_AT - 16), "#ff9fc0", 4)]))
    # 8: purple high-tops with a star
    out.append(shoe(side, "#b79cf2", 18, "#ffffff", [
        fill(rect_pts(-34, 18, 34, 28), "#ffffff"),
        fill(star_pts(o * 6, 48, 11), "#ffe27a"), stroke(poly_d(star_pts(o * 6, 48, 11)), LINE, 2.5)], toe="#ffffff"))
    # 9: snow boots with fur trim
    out.append(shoe(side, "#8ebcff", 12, "#5f8ad6", [
        filled("M -38 8 Q -30 -2 -18 6 Q -8 -4 2 6 Q 12 -4 22 6 Q 32 -2 38 8 L 38 22 Q 30 30 18 22"
               " Q 8 30 -2 22 Q -12 30 -22 22 Q -32 30 -38 22 Z", "#ffffff", 3.5)]))
    # 10: golden party shoes
    out.append(shoe(side, "#ffd35c", FOOT_AT, "#e5a93a", [
        fill(star_pts(fx + o * 18, FOOT_AT - 6, 9, 0.4, 4), "#ffffff"),
        fill(star_pts(fx - o * 14, FOOT_AT + 4, 6, 0.4, 4), "#ffffff")]))
    # 11-17: the costume shoes
    out.append(shoe(side, "#cfd8f0", 10, "#9aa6c8", [stroke("M -34 26 L 34 26 M -34 44 L 34 44", "#9aa6c8", 5)]))
    out.append(shoe(side, "#9c6b4a", 4, "#6b4630", [filled(rect_pts(-14, 30, 14, 44), "#ffd35c", 3)]))
    out.append(shoe(side, "#4f4560", FOOT_AT - 6, "#3a3146"))
    out.append(shoe(side, "#cdeeff", FOOT_AT, "#a8dcfa", [
        fill(star_pts(fx + o * 16, FOOT_AT - 6, 8, 0.4, 4), "#ffffff"), stroke("M -20 %d Q 0 %d 20 %d" % (
            FOOT_AT - 14, FOOT_AT - 20, FOOT_AT - 14), "#ffffff", 4)]))
    out.append(shoe(side, "#d3dbea", 6, "#aab4c8", [stroke("M -34 24 L 34 24 M -34 44 L 34 44", alpha(LINE, 0.5), 3),
                                                     circle(0, 12, 6, "#f2d36a", 2.5)]))
    out.append(shoe(side, "#4d4a5e", 6, "#34303f", [fill(rect_pts(-34, 28, 34, 40), "#ffe36a")]))
    out.append(shoe(side, "#ffd84f", 50, "#e5b43a", [fill(rect_pts(-34, 50, 34, 60), "#5a4658")]))
    return out


def costume_trousers():
    """Category 3 on the thighs: nothing for the ten shoes, trousers for the seven costumes."""
    L = THIGH + 22
    check = [fill(rect_pts(x, y, x + 12, y + 12), "#4f4560")
             for y in range(-36, L - 8, 24) for x in range(-40, 40, 24)]
    check += [fill(rect_pts(x + 12, y + 12, x + 24, y + 24), "#4f4560")
              for y in range(-36, L - 20, 24) for x in range(-40, 30, 24)]
    pieces = [
        thigh_piece("#f3f6ff", L, hem_colour="#c9d2ee"),
        thigh_piece("#4f5c8e", L),
        thigh_piece("#ffffff", L, extra=[fill(clip_poly(it_poly(it), rect_pts(-41, -38, 41, L)), "#4f4560")
                                         for it in check]),
        thigh_piece("#ffa9d2", L, extra=[stroke("M -30 %d Q 0 %d 30 %d" % (L - 14, L - 6, L - 14), "#ffd35c", 5)]),
        thigh_piece("#d3dbea", L, extra=[stroke("M -36 30 Q 0 40 36 30", alpha(LINE, 0.45), 3),
                                         circle(0, THIGH, 10, "#f2d36a", 3)]),
        thigh_piece("#4d4a5e", L, extra=[fill(rect_pts(-41, 50, 41, 64), "#ffe36a")]),
        thigh_piece("#5a4658", L, extra=[fill(rect_pts(-41, y, 41, y + 14), "#ffd84f") for y in (0, 40, 80)]),
    ]
    return [[] for _ in range(10)] + pieces


def it_poly(item):
    """The points of a polygon item made by fill()."""
    d = item["path"]
    nums = [float(t) for t in d.replace("M", " ").replace("L", " ").replace("Z", " ").split()]
    return list(zip(nums[0::2], nums[1::2]))


# === hair (category 4), on the part drawn over the head ============================================
TOP = -333  # the top of the head


def tuft(cx, cy, h, w, rot, colour, width=LW):
    """A soft tuft of hair growing up from (cx, cy), leaning by `rot` degrees."""
    pts = [(0, 0), (w * 0.6, -h * 0.35), (w * 0.35, -h * 0.8), (0, -h), (-w * 0.25, -h * 0.7), (-w * 0.55, -h * 0.3)]
    pts = [add((cx, cy), rotv(p, rot)) for p in pts]
    return filled(catmull(pts), soft(colour, cx, cy - h / 2, h), width)


def bow(cx, cy, s, colour, knot=None, rot=0):
    knot = knot or darken(colour, 0.15)

    def P(x, y):
        q = add((cx, cy), rotv((x * s, y * s), rot))
        return "%s %s" % (r2(q[0]), r2(q[1]))
    left = "M " + P(0, 0) + " C " + P(-14, -22) + " " + P(-40, -18) + " " + P(-40, 0) + " C " + P(-40, 18) + \
           " " + P(-14, 22) + " " + P(0, 0) + " Z"
    right = "M " + P(0, 0) + " C " + P(14, -22) + " " + P(40, -18) + " " + P(40, 0) + " C " + P(40, 18) + \
            " " + P(14, 22) + " " + P(0, 0) + " Z"
    tails = "M " + P(-4, 4) + " L " + P(-16, 30) + " L " + P(-6, 28) + " Z M " + P(4, 4) + " L " + P(16, 30) + \
            " L " + P(6, 28) + " Z"
    return [filled(tails, colour, 3.5), filled(left, soft(colour, cx - 20 * s, cy, 30 * s), 3.5),
            filled(right, soft(colour, cx + 20 * s, cy, 30 * s), 3.5),
            ellipse(cx, cy, 9 * s, 10 * s, knot, 3.5)]


def daisy(cx, cy, r, petal="#ffffff", heart="#ffd35c"):
    items = []
    for k in range(6):
        a = math.radians(k * 60)
        items.append(ellipse(cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62, r * 0.42, r * 0.42, petal, 3))
    items.append(circle(cx, cy, r * 0.42, heart, 3))
    return items


def hair_items():
    out = []
    brown, honey, pink, blue, lilac, mint = "#c98e6b", "#f0c27a", "#ff9fc2", "#8ec5ff", "#c7a8ff", "#8fe3c6"
    # 1: a little tuft
    out.append([tuft(-14, TOP + 14, 44, 34, -24, brown), tuft(12, TOP + 12, 54, 34, 14, brown),
                tuft(0, TOP + 14, 64, 32, -4, brown)])
    # 2: a curly quiff
    out.append([filled(catmull([(-40, TOP + 24), (-30, TOP - 20), (10, TOP - 44), (48, TOP - 26), (42, TOP + 4),
                                (18, TOP - 6), (20, TOP - 24), (0, TOP - 18), (-6, TOP + 12), (10, TOP + 26)]),
                       soft(honey, 0, TOP - 10, 50)),
                stroke("M 6 %d Q 20 %d 28 %d" % (TOP - 30, TOP - 36, TOP - 22), alpha(LINE, 0.5), 3)])
    # 3: spiky
    spikes = [(-60, TOP + 34)]
    for k in range(6):
        x = -50 + k * 20
        spikes += [(x, TOP - 26 - (10 if k in (2, 3) else 0)), (x + 10, TOP + 10)]
    spikes += [(70, TOP + 34), (0, TOP + 24)]
    out.append([filled(poly_d(spikes), soft("#ffb36b", 0, TOP, 60), 4)])
    # 4: a pink bow
    out.append(bow(78, TOP + 26, 1.1, pink, rot=18))
    # 5: a blue bow in the middle
    out.append(bow(0, TOP - 6, 1.15, blue))
    # 6: a daisy
    out.append(daisy(-82, TOP + 30, 34))
    # 7: a fringe of bangs
    fringe = [(-128, TOP + 64)]
    for k in range(9):
        x = -112 + k * 28
        fringe += [(x, TOP + 40 + (k % 2) * 8), (x + 14, TOP + 82 - abs(k - 4) * 4)]
    fringe += [(128, TOP + 64), (110, TOP + 6), (0, TOP - 14), (-110, TOP + 6)]
    out.append([filled(catmull(fringe), soft(brown, 0, TOP + 30, 120), 4)])
    # 8: a side-swept fringe
    out.append([filled(catmull([(-120, TOP + 60), (-100, TOP + 10), (-20, TOP - 14), (80, TOP + 6), (124, TOP + 60),
                                (80, TOP + 40), (30, TOP + 56), (-40, TOP + 86), (-90, TOP + 90)]),
                       soft(honey, 0, TOP + 30, 120), 4),
                stroke("M -60 %d Q 10 %d 90 %d" % (TOP + 50, TOP + 16, TOP + 40), alpha(LINE, 0.4), 3)])
    # 9: a top knot
    out.append([ellipse(0, TOP - 30, 36, 32, soft(brown, 0, TOP - 30, 36), LW),
                stroke("M -20 %d Q 0 %d 22 %d" % (TOP - 38, TOP - 50, TOP - 30), alpha(LINE, 0.45), 3),
                filled(rect_pts(-22, TOP - 6, 22, TOP + 8), pink, 3.5)])
    # 10: a tiny fountain ponytail with a scrunchie
    out.append([tuft(-6, TOP - 6, 60, 40, -34, lilac), tuft(6, TOP - 6, 66, 40, 30, lilac),
                tuft(0, TOP - 6, 74, 34, 0, lilac), filled(catmull(bumpy_pts(0, TOP, 18, 7, 0.15)[::2]), mint, 3.5)])
    # 11: a curly mop
    curls = []
    for (x, y, r) in [(-96, 44, 30), (96, 44, 30), (-66, 14, 34), (66, 14, 34), (-26, 0, 36), (26, 0, 36),
                      (0, -12, 34)]:
        curls.append(circle(x, TOP + y, r, soft(brown, x, TOP + y, r), LW))
        curls.append(stroke("M %d %d Q %d %d %d %d" % (x - r / 2, TOP + y, x, TOP + y - r / 2, x + r / 2,
                                                       TOP + y), alpha(LINE, 0.35), 3))
    out.append(curls)
    # 12: a headband with a small bow
    out.append([stroke("M -170 %d Q 0 %d 170 %d" % (TOP + 110, TOP - 44, TOP + 110), LINE, 22),
                stroke("M -170 %d Q 0 %d 170 %d" % (TOP + 110, TOP - 44, TOP + 110), mint, 14)] +
               bow(120, TOP + 48, 0.8, pink, rot=40))
    # 13: two star clips
    out.append([filled(poly_d(star_pts(-110, TOP + 54, 24, 0.48, 5, -80)), "#ffe27a", 3.5),
                filled(poly_d(star_pts(110, TOP + 54, 24, 0.48, 5, -100)), "#ffe27a", 3.5)])
    # 14: a heart clip
    out.append([filled(heart_d(96, TOP + 40, 24), soft("#ff7d9a", 96, TOP + 40, 24), 3.5),
                circle(88, TOP + 32, 5, alpha(WHITE, 0.8))])
    # 15: a soft rainbow mohawk
    colours = ["#ff9fb0", "#ffc77a", "#ffe27a", "#a8e6a0", "#8ec5ff", "#c7a8ff"]
    mh = []
    for k, c in enumerate(colours):
        x = -50 + k * 20
        mh.append(filled(catmull([(x - 12, TOP + 20), (x - 8, TOP - 24), (x + 4, TOP - 46), (x + 14, TOP - 18),
                                  (x + 12, TOP + 20)]), c, 3.5))
    out.append(mh)
    # 16: a cowlick swirl
    out.append([filled(catmull([(-10, TOP + 16), (-18, TOP - 20), (6, TOP - 46), (34, TOP - 34), (26, TOP - 12),
                                (10, TOP - 22), (8, TOP - 4), (10, TOP + 16)]), soft(honey, 0, TOP - 10, 40), 4)])
    # 17: bows at both ears
    out.append(bow(-92, TOP + 44, 0.8, pink, rot=-20) + bow(92, TOP + 44, 0.8, pink, rot=20))
    # 18: a flower crown
    crown = [stroke("M -150 %d Q 0 %d 150 %d" % (TOP + 80, TOP - 30, TOP + 80), "#7fcf8a", 8)]
    for k, (x, c) in enumerate([(-130, "#ffb3cf"), (-80, "#ffe27a"), (-28, "#ffffff"), (28, "#c7a8ff"),
                                (80, "#ffe27a"), (130, "#ffb3cf")]):
        y = TOP + 80 - (1 - (x / 150) ** 2) * 54
        crown += daisy(x, y, 20, c, "#ff9d6b" if c != "#ffe27a" else "#ffffff")
    out.append(crown)
    return out


def hat_pieces():
    """The hats drawn by hand in assets/art/hats: (name, item) for each file in name order, the
    middle of the picture's bottom edge on the top of the head."""
    return [(name, picture("BunnyHat" + artkit.camel(name), file, w, h, r1(-w / 2), TOP - h))
            for name, file, w, h in artkit.svg_pieces("hats")]


def costume_hats():
    """"over_2" on the part over the head: nothing for clothes 1-10, the costumes' hats for 11-17."""
    out = [[] for _ in range(10)]
    # 11: astronaut: a headset with an antenna
    out.append([stroke("M -160 %d Q 0 %d 160 %d" % (TOP + 130, TOP - 50, TOP + 130), LINE, 18),
                stroke("M -160 %d Q 0 %d 160 %d" % (TOP + 130, TOP - 50, TOP + 130), "#e8ecff", 11),
                stroke("M 0 %d L 0 %d" % (TOP - 4, TOP - 60), LINE, 5), circle(0, TOP - 66, 13, "#ff7a8a", 3.5),
                circle(-166, TOP + 140, 24, "#7fb2ff", 4), circle(166, TOP + 140, 24, "#7fb2ff", 4)])
    # 12: pirate hat with a star
    out.append([filled("M -150 %d Q -120 %d -60 %d Q 0 %d 60 %d Q 120 %d 150 %d Q 0 %d -150 %d Z" % (
        TOP + 40, TOP - 40, TOP - 40, TOP - 90, TOP - 40, TOP - 40, TOP + 40, TOP + 6, TOP + 40), "#4f4560", LW),
        filled(poly_d(star_pts(0, TOP - 30, 20)), "#ffe27a", 3), stroke("M -130 %d Q 0 %d 130 %d" % (
            TOP + 28, TOP - 4, TOP + 28), "#ffd35c", 4)])
    # 13: chef's toque
    out.append([filled(catmull([(-64, TOP + 24), (-80, TOP - 40), (-56, TOP - 96), (-12, TOP - 110), (24, TOP - 112),
                                (66, TOP - 90), (82, TOP - 40), (64, TOP + 24)]), soft("#ffffff", 0, TOP - 60, 90), LW),
                filled(rect_pts(-66, TOP - 2, 66, TOP + 28), "#f2eef6", LW)])
    # 14: princess crown, drawn as a picture: assets/art/bunny/crown.svg (150 x 100, its bottom
    # middle on the top of the head)
    out.append(picture("BunnyCrown", "bunny/crown.svg", 150, 100, -75, TOP - 72))
    # 15: knight helmet with a plume
    out.append([filled(catmull([(-150, TOP + 100), (-130, TOP + 10), (-60, TOP - 34), (0, TOP - 42), (60, TOP - 34),
                                (130, TOP + 10), (150, TOP + 100), (0, TOP + 60)]), soft("#d3dbea", 0, TOP, 150), LW),
                stroke("M 0 %d L 0 %d" % (TOP - 40, TOP + 56), alpha(LINE, 0.4), 4),
                filled(catmull([(-6, TOP - 40), (-20, TOP - 90), (10, TOP - 120), (40, TOP - 96), (14, TOP - 40)]),
                       "#ff7d8e", LW)])
    # 16: firefighter helmet
    out.append([filled(catmull([(-160, TOP + 70), (-120, TOP - 6), (-50, TOP - 44), (50, TOP - 44), (120, TOP - 6),
                                (160, TOP + 70), (0, TOP + 40)]), soft("#ff7465", 0, TOP, 160), LW),
                filled(heart_d(0, TOP + 2, 20), "#ffe36a", 3.5),
                stroke("M 0 %d L 0 %d" % (TOP - 44, TOP - 20), darken("#ff7465", 0.2), 6)])
    # 17: bee antennae
    out.append([stroke("M -40 %d Q -60 %d -76 %d" % (TOP + 10, TOP - 40, TOP - 66), LINE, 6),
                stroke("M 40 %d Q 60 %d 76 %d" % (TOP + 10, TOP - 40, TOP - 66), LINE, 6),
                circle(-78, TOP - 70, 15, "#5a4658", 3.5), circle(78, TOP - 70, 15, "#5a4658", 3.5),
                stroke("M -140 %d Q 0 %d 140 %d" % (TOP + 90, TOP - 40, TOP + 90), "#5a4658", 12)])
    return out


# === piercings (category 5): little studs on the ears =============================================
def piercing_items(side):
    o = -1 if side == "l" else 1
    x, y = o * 36, -70

    def stud(items):
        return items

    out = [
        stud([filled(poly_d(star_pts(x, y, 14)), "#ffd35c", 3)]),
        stud([filled(heart_d(x, y, 11), "#e3e8f2", 3)]),
        stud([circle(x, y, 9, soft("#ffd3e6", x, y, 9), 3), circle(x - 3, y - 3, 2.5, "#ffffff")]),
        stud([filled(catmull([(x - 4, y - 13), (x + 9 * o, y - 6), (x + 9 * o, y + 6), (x - 4, y + 13),
                              (x + 3 * o, y)]), "#fff08a", 3)]),
        stud(daisy(x, y, 14, "#d7c2ff", "#ffd35c")),
        stud([filled(poly_d([(x, y - 13), (x + 10, y - 2), (x, y + 13), (x - 10, y - 2)]), "#8ec5ff", 3),
              fill([(x - 2, y - 8), (x + 3, y - 3), (x - 2, y + 2)], "#ffffff")]),
        stud([circle(x, y + 10, 13, "#00000000", 4, "#ffd35c"), circle(x, y - 3, 4, "#ffd35c")]),
        stud([circle(x, y - 8, 7, "#ffffff", 2.5), circle(x, y + 9, 7, "#ffffff", 2.5)]),
        stud([stroke("M %s %s Q %s %s %s %s" % (x, y - 12, x - 8, y, x - 10, y + 8), "#7fcf8a", 3),
              stroke("M %s %s Q %s %s %s %s" % (x, y - 12, x + 4, y, x + 8, y + 10), "#7fcf8a", 3),
              circle(x - 10, y + 10, 7, "#ff6f82", 2.5), circle(x + 8, y + 12, 7, "#ff6f82", 2.5)]),
        stud([stroke("M %s %s Q %s %s %s %s" % (x - 14, y + 6, x, y - 20, x + 14, y + 6), "#ff9fb0", 4),
              stroke("M %s %s Q %s %s %s %s" % (x - 9, y + 6, x, y - 11, x + 9, y + 6), "#ffe27a", 4),
              stroke("M %s %s Q %s %s %s %s" % (x - 4, y + 6, x, y - 2, x + 4, y + 6), "#8ec5ff", 4)]),
        stud(bow(x, y, 0.42, "#ff9fc2")),
        stud([filled(poly_d(star_pts(x - 6, y - 6, 9)), "#ffd35c", 2.5),
              filled(poly_d(star_pts(x + 7, y + 8, 7)), "#ffe9a0", 2.5)]),
    ]
    return out


# === glasses (category 6) ===========================================================================
def lens_pair(make, frame_colour, lens=alpha(WHITE, 0.28), width=5.5, bridge=True, temples=True):
    items = []
    if temples:
        items.append(stroke("M -196 %d L -%d %d" % (EYE_Y - 14, EYE_X + 44, EYE_Y - 10), frame_colour, 6))
        items.append(stroke("M 196 %d L %d %d" % (EYE_Y - 14, EYE_X + 44, EYE_Y - 10), frame_colour, 6))
    for o in (-1, 1):
        d = make(o * EYE_X, EYE_Y)
        items.append({"path": d, "fill": lens, "stroke": frame_colour, "width": width})
        items.append(stroke(make_highlight(o * EYE_X, EYE_Y), alpha(WHITE, 0.8), 3))
    if bridge:
        items.append(stroke("M -%d %d Q 0 %d %d %d" % (EYE_X - 40, EYE_Y - 6, EYE_Y - 22, EYE_X - 40, EYE_Y - 6),
                            frame_colour, 6))
    return items


def make_highlight(cx, cy):
    return "M %s %s Q %s %s %s %s" % (r2(cx - 22), r2(cy - 12), r2(cx - 16), r2(cy - 26), r2(cx - 2), r2(cy - 30))


def rounded_rect_d(cx, cy, w, h, r):
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    return ("M %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" %
            tuple(r2(v) for v in (x0 + r, y0, x1 - r, y0, x1, y0, x1, y0 + r, x1, y1 - r, x1, y1, x1 - r, y1,
                                  x0 + r, y1, x0, y1, x0, y1 - r, x0, y0 + r, x0, y0, x0 + r, y0)))


def glasses_items():
    out = []
    out.append(lens_pair(lambda x, y: catmull(ellipse_pts(x, y, 46, 46, 12)), "#5a4658"))
    out.append(lens_pair(lambda x, y: heart_d(x, y + 2, 50), "#ff7d9a", alpha("#ffd0dc", 0.35)))
    out.append(lens_pair(lambda x, y: poly_d(star_pts(x, y + 4, 60, 0.62)), "#ffc83d", alpha("#fff3b0", 0.35)))
    out.append(lens_pair(lambda x, y: rounded_rect_d(x, y, 92, 80, 18), "#6f95d8"))
    out.append(lens_pair(lambda x, y: rounded_rect_d(x, y + 4, 98, 78, 34), "#ff6f82", alpha("#3d2a38", 0.82)))
    out.append(lens_pair(lambda x, y: catmull([(x - 46, y - 30), (x + 10, y - 26), (x + 52, y - 44) if x > 0 else
                                               (x + 46, y - 30), (x + 44, y + 10), (x, y + 40), (x - 40, y + 14)] if x > 0
                                              else [(x - 52, y - 44), (x - 10, y - 26), (x + 46, y - 30),
                                                    (x + 40, y + 14), (x, y + 40), (x - 44, y + 10)]), "#a77de6",
                         alpha("#efe3ff", 0.35)))
    out.append(lens_pair(lambda x, y: catmull([(x - 46, y - 32), (x + 46, y - 32), (x + 44, y + 8), (x + 10, y + 40),
                                               (x - 30, y + 30), (x - 48, y)]) if x > 0 else
                         catmull([(x - 46, y - 32), (x + 46, y - 32), (x + 48, y), (x + 30, y + 30), (x - 10, y + 40),
                                  (x - 44, y + 8)]), "#e0b040", alpha("#8fd0ff", 0.45), 4.5))
    out.append(lens_pair(lambda x, y: rounded_rect_d(x, y, 100, 76, 10), "#8a5a44", width=11))
    rainbow = lens_pair(lambda x, y: catmull(ellipse_pts(x, y, 48, 48, 12)), "#ff9fb0", width=6)
    for o in (-1, 1):
        rainbow.append(stroke(catmull(ellipse_pts(o * EYE_X, EYE_Y, 54, 54, 12)), "#ffe27a", 5))
        rainbow.append(stroke(catmull(ellipse_pts(o * EYE_X, EYE_Y, 59, 59, 12)), "#8ec5ff", 5))
    out.append(rainbow)
    goggles = [stroke("M -200 %d Q 0 %d 200 %d" % (EYE_Y - 8, EYE_Y - 30, EYE_Y - 8), "#5f8ad6", 14)]
    goggles += lens_pair(lambda x, y: catmull(ellipse_pts(x, y, 50, 44, 12)), "#5f8ad6", alpha("#bfe6ff", 0.5),
                         9, temples=False)
    out.append(goggles)
    threed = [stroke("M -196 %d L -%d %d" % (EYE_Y - 14, EYE_X + 44, EYE_Y - 10), "#ffffff", 8),
              stroke("M 196 %d L %d %d" % (EYE_Y - 14, EYE_X + 44, EYE_Y - 10), "#ffffff", 8),
              filled(rounded_rect_d(0, EYE_Y, 250, 92, 20), "#ffffff", 4.5),
              fill(rounded_rect_d(-EYE_X, EYE_Y, 92, 70, 14), alpha("#ff5a6e", 0.7)),
              fill(rounded_rect_d(EYE_X, EYE_Y, 92, 70, 14), alpha("#4fd6e6", 0.7))]
    out.append(threed)
    out.append([{"path": catmull(ellipse_pts(EYE_X, EYE_Y, 48, 48, 12)), "fill": alpha(WHITE, 0.28),
                 "stroke": "#e0b040", "width": 6},
                stroke(make_highlight(EYE_X, EYE_Y), alpha(WHITE, 0.8), 3),
                stroke("M %d %d Q %d %d %d %d" % (EYE_X + 40, EYE_Y + 30, EYE_X + 70, EYE_Y + 90, EYE_X + 110,
                                                  EYE_Y + 120), "#e0b040", 3)])
    out.append(lens_pair(lambda x, y: catmull(flower_pts(x, y, 58, 6, 0.22, 48)[::2]), "#ff9d6b",
                         alpha("#fff0d8", 0.35)))
    return out


# === eye colours (category 7) =======================================================================
EYE_COLOURS = ["#8b5a3c", "#5aa9e6", "#5cbf6a", "#9a6ad6", "#e0a030", "#e66a9a", "#3cbfb4", "#8a9ab0",
               "#d0485a"]


# === the head and its faces =========================================================================
FACES = [("Normal", 1, 90), ("Mad", 91, 115), ("Sad", 116, 135), ("SadClosed", 136, 150),
         ("Sleepy", 151, 184), ("Petted", 186, 215), ("Eating", 216, 275), ("Happy", 276, 305)]
SLEEPING = 185
HEAD_FRAMES = 305
MOUTH_Y = -98


def face_range(name):
    for n, a, b in FACES:
        if n == name:
            return a, b
    raise KeyError(name)


def eyes_symbol():
    """Both eyes around the eye line: dark eyes, the colour clip "color", then the shine."""
    S[EYE_COLOUR_SYMBOL] = {
        "type": "clip", "comment": "Frames 1-9: the eye colours of the wardrobe; frame 10: none (plain dark eyes).",
        "frames": len(EYE_COLOURS) + 1, "actions": {"1": "stop"},
        "layers": [{"shape": [ellipse(o * EYE_X, 7, 24, 29, soft(c, o * EYE_X, 7, 26)) for o in (-1, 1)] +
                    [ellipse(o * EYE_X, 9, 13, 16, "#2a1a26") for o in (-1, 1)], "from": i + 1, "to": i + 1}
                   for i, c in enumerate(EYE_COLOURS)]}
    S["BunnyEyes"] = {
        "type": "clip", "comment": "One frame: every child of a body part rests on its last frame.",
        "layers": [shape_layer([ellipse(o * EYE_X, 0, 31, 38, EYE_DARK) for o in (-1, 1)]),
                   sym_layer("color", EYE_COLOUR_SYMBOL),
                   shape_layer([circle(o * EYE_X + 11, -14, 11, WHITE) for o in (-1, 1)] +
                               [circle(o * EYE_X - 10, 15, 5, alpha(WHITE, 0.9)) for o in (-1, 1)])]}


EYE_COLOUR_SYMBOL = "BunnyEyeColor"


def keys_span(frames_values):
    """Keys from (frame, props) pairs; a key tweens to the next unless it says tween False."""
    keys = []
    for f, props in frames_values:
        k = {"frame": f}
        k.update(props)
        keys.append(k)
    return keys


def head_symbol():
    L = []
    L.append(shape_layer(head_fur(FUR)))
    L.append(sym_layer("category_1", "BunnySkinHead"))
    # the muzzle: two soft puffs under the nose
    L.append(shape_layer([ellipse(-22, -102, 30, 24, alpha(WHITE, 0.7)), ellipse(22, -102, 30, 24, alpha(WHITE, 0.7))]))
    # blush, one layer per cheek so each swells about its own middle
    n1 = face_range("Normal")[1]
    blush_keys = [(1, {"alpha": 0.55, "scale": 1}), (face_range("Mad")[0], {"alpha": 0.95, "scale": 1.15}),
                  (face_range("Sad")[0], {"alpha": 0.45, "scale": 1}), (SLEEPING, {"alpha": 0.6, "scale": 1}),
                  (face_range("Petted")[0], {"alpha": 0.95, "scale": 1.12}),
                  (face_range("Eating")[0], {"alpha": 0.8, "scale": 1.3}),
                  (face_range("Happy")[0], {"alpha": 0.9, "scale": 1.1})]
    for o in (-1, 1):
        keys = []
        for f, p in blush_keys:
            k = {"frame": f, "x": o * 124, "y": -114, "tween": False}
            k.update(p)
            keys.append(k)
        L.append({"shape": [ellipse(0, 0, 30, 17, BLUSH)], "keys": keys})
    # the open eyes: blinks squash them about the eye line
    m0, m1 = face_range("Mad")
    s0, s1 = face_range("Sad")
    c0, c1 = face_range("SadClosed")
    y0, y1 = face_range("Sleepy")
    h0, h1 = face_range("Happy")
    eye_keys = [
        (1, {"x": 0, "y": EYE_Y, "scaleY": 1, "visible": True, "tween": True}),
        (38, {"scaleY": 1, "tween": True}), (41, {"scaleY": 0.08, "tween": True}), (44, {"scaleY": 1, "tween": False}),
        (m0, {"scaleY": 0.78, "visible": True, "tween": True}), (m0 + 5, {"scaleY": 0.7, "tween": False}),
        (s0, {"scaleY": 1.06, "visible": True, "tween": False}),
        (c0, {"visible": False}), (y0, {"visible": False}), (SLEEPING, {"visible": False}),
        (h0, {"scaleY": 0.9, "visible": True, "tween": True}), (h0 + 6, {"scaleY": 1.05, "tween": False}),
    ]
    L.append(sym_layer("eyes", "BunnyEyes", keys=keys_span(eye_keys)))
    # closed and half-closed eyes
    happy_arcs = [stroke("M %d %d Q %d %d %d %d" % (o * EYE_X - 28, EYE_Y + 10, o * EYE_X, EYE_Y - 26, o * EYE_X + 28,
                                                    EYE_Y + 10), LINE, 7) for o in (-1, 1)]
    L.append(shape_layer(happy_arcs, frm=face_range("Petted")[0], to=face_range("Eating")[1]))
    squeezed = []
    for o in (-1, 1):
        x = o * EYE_X
        # ">" on the left eye, "<" on the right: squeezed shut
        squeezed.append(stroke("M %d %d L %d %d L %d %d" % (x - o * 22, EYE_Y - 20, x + o * 20, EYE_Y - 2,
                                                            x - o * 22, EYE_Y + 16), LINE, 7))
    L.append(shape_layer(squeezed, frm=c0, to=c1))
    sleepy = []
    for o in (-1, 1):
        x = o * EYE_X
        half = ellipse_pts(x, 0, 31, 30, 24, 0, 180)
        sleepy.append(fill(half, EYE_DARK))
        sleepy.append(circle(x + 10, 9, 6, WHITE))
        sleepy.append(stroke("M %d 0 L %d 0" % (x - 36, x + 36), LINE, 6))
    L.append({"shape": sleepy, "from": y0, "to": y1,
              "keys": keys_span([(y0, {"x": 0, "y": EYE_Y - 4, "scaleY": 1, "tween": True}), (y0 + 12, {"scaleY": 0.8}),
                                 (y0 + 18, {"scaleY": 0.15}), (y0 + 24, {"scaleY": 0.7}), (y1, {"scaleY": 0.6})])})
    asleep = [stroke("M %d %d Q %d %d %d %d" % (o * EYE_X - 28, EYE_Y - 2, o * EYE_X, EYE_Y + 20, o * EYE_X + 28,
                                                EYE_Y - 2), LINE, 6) for o in (-1, 1)]
    asleep += [stroke("M %d %d L %d %d" % (o * (EYE_X + 26), EYE_Y + 2, o * (EYE_X + 36), EYE_Y + 10), LINE, 4)
               for o in (-1, 1)]
    L.append(shape_layer(asleep, frm=SLEEPING, to=SLEEPING))
    # the nose
    L.append(shape_layer([filled("M -15 -132 Q 0 -140 15 -132 Q 12 -119 0 -114 Q -12 -119 -15 -132 Z", NOSE, 3.5),
                          ellipse(-4, -131, 5, 3, alpha(WHITE, 0.8))]))
    # mouths, drawn about (0, MOUTH_Y)
    omega = [stroke("M 0 -16 L 0 -4", LINE, 4), stroke("M -24 -2 Q -12 12 0 -4 Q 12 12 24 -2", LINE, 4.5)]
    L.append({"shape": omega, "from": 1, "to": n1, "keys": [{"frame": 1, "y": MOUTH_Y}]})
    pout = [stroke("M 0 -16 L 0 -6", LINE, 4), stroke("M -14 8 Q 0 -6 14 8", LINE, 5)]
    L.append({"shape": pout, "from": m0, "to": m1,
              "keys": keys_span([(m0, {"y": MOUTH_Y, "scale": 1, "tween": True}), (m0 + 6, {"scale": 1.15}),
                                 (m0 + 12, {"scale": 1})])})
    frown = [stroke("M 0 -16 L 0 -6", LINE, 4), stroke("M -20 12 Q 0 -6 20 12", LINE, 5)]
    L.append({"shape": frown, "from": s0, "to": s1, "keys": [{"frame": s0, "y": MOUTH_Y}]})
    wail = [stroke("M 0 -16 L 0 -8", LINE, 4),
            filled(catmull(ellipse_pts(0, 10, 17, 15, 10)), MOUTH_DARK, 4.5), ellipse(0, 18, 10, 6, TONGUE)]
    L.append({"shape": wail, "from": c0, "to": c1,
              "keys": keys_span([(c0, {"y": MOUTH_Y, "scaleY": 0.8, "tween": True}), (c0 + 5, {"scaleY": 1.1}),
                                 (c0 + 10, {"scaleY": 0.9})])})
    yawn = [filled(catmull(ellipse_pts(0, 12, 17, 22, 10)), MOUTH_DARK, 4.5), ellipse(0, 24, 10, 7, TONGUE)]
    L.append({"shape": yawn, "from": y0, "to": y1,
              "keys": keys_span([(y0, {"y": MOUTH_Y, "scale": 0.35, "tween": True}), (y0 + 14, {"scale": 1.15}),
                                 (y0 + 24, {"scale": 1.05}), (y1, {"scale": 0.45})])})
    tiny = [stroke("M 0 -16 L 0 -6", LINE, 4), stroke("M -12 -4 Q -6 4 0 -6 Q 6 4 12 -4", LINE, 4)]
    L.append({"shape": tiny, "from": SLEEPING, "to": SLEEPING, "keys": [{"frame": SLEEPING, "y": MOUTH_Y}]})
    p0, p1 = face_range("Petted")
    grin = [stroke("M 0 -16 L 0 -8", LINE, 4),
            filled("M -30 -8 Q 0 -2 30 -8 Q 28 30 0 32 Q -28 30 -30 -8 Z", MOUTH_DARK, 4.5),
            fill(clip_poly(ellipse_pts(0, 26, 17, 11, 20), ellipse_pts(0, 12, 28, 20, 30)), TONGUE)]
    L.append({"shape": grin, "from": p0, "to": p1,
              "keys": keys_span([(p0, {"y": MOUTH_Y, "scale": 0.8, "tween": True}), (p0 + 6, {"scale": 1.05}),
                                 (p0 + 12, {"scale": 1})])})
    e0, e1 = face_range("Eating")
    chew_open = [stroke("M 0 -16 L 0 -6", LINE, 4), filled(catmull(ellipse_pts(0, 6, 14, 11, 10)), MOUTH_DARK, 4.5)]
    chew_shut = [stroke("M 0 -16 L 0 -4", LINE, 4), stroke("M -22 0 Q -11 12 0 -4 Q 11 12 22 0", LINE, 4.5)]
    for k, f in enumerate(range(e0, e1 + 1, 10)):
        L.append({"shape": chew_open if k % 2 == 0 else chew_shut, "from": f, "to": min(e1, f + 9),
                  "keys": [{"frame": f, "y": MOUTH_Y}]})
    big = [filled("M -36 -10 Q 0 -4 36 -10 Q 32 34 0 36 Q -32 34 -36 -10 Z", MOUTH_DARK, 4.5),
           fill(clip_poly(ellipse_pts(0, 30, 20, 12, 20), ellipse_pts(0, 14, 34, 22, 30)), TONGUE)]
    L.append({"shape": big, "from": h0, "to": h1,
              "keys": keys_span([(h0, {"y": MOUTH_Y, "scale": 0.7, "tween": True}), (h0 + 6, {"scale": 1.06}),
                                 (h0 + 12, {"scale": 1})])})
    # brows
    mad_brows = [stroke("M %d %d L %d %d" % (o * 104, EYE_Y - 58, o * 48, EYE_Y - 40), LINE, 7) for o in (-1, 1)]
    L.append({"shape": mad_brows, "from": m0, "to": m1,
              "keys": keys_span([(m0, {"y": 6, "tween": True}), (m0 + 4, {"y": 0}), (m0 + 8, {"y": 4}),
                                 (m0 + 12, {"y": 0})])})
    sad_brows = [stroke("M %d %d Q %d %d %d %d" % (o * 102, EYE_Y - 42, o * 80, EYE_Y - 52, o * 50, EYE_Y - 64),
                        LINE, 6) for o in (-1, 1)]
    L.append(shape_layer(sad_brows, frm=s0, to=c1))
    sleepy_brows = [stroke("M %d %d Q %d %d %d %d" % (o * 100, EYE_Y - 44, o * 74, EYE_Y - 52, o * 48, EYE_Y - 46),
                           LINE, 5) for o in (-1, 1)]
    L.append(shape_layer(sleepy_brows, frm=y0, to=y1))
    # tears
    drop = [filled("M 0 -12 Q 10 2 8 8 Q 4 14 0 14 Q -4 14 -8 8 Q -10 2 0 -12 Z", TEAR, 3),
            ellipse(-2, 6, 2.5, 3.5, alpha(WHITE, 0.9))]
    for o in (-1, 1):
        L.append({"shape": drop, "from": s0 + 4, "to": s1,
                  "keys": keys_span([(s0 + 4, {"x": o * (EYE_X + 16), "y": EYE_Y + 34, "alpha": 0, "scale": 0.5,
                                               "tween": True}),
                                     (s0 + 10, {"alpha": 1, "scale": 1}), (s1, {"y": EYE_Y + 60, "alpha": 0.9})])})
        for j, start in enumerate((c0, c0 + 7)):
            L.append({"shape": drop, "from": start, "to": min(c1, start + 12),
                      "keys": keys_span([(start, {"x": o * (EYE_X + 30 + j * 6), "y": EYE_Y + 12, "alpha": 1,
                                                  "scale": 0.8, "tween": True}),
                                         (min(c1, start + 12), {"x": o * (EYE_X + 44 + j * 6), "y": EYE_Y + 62,
                                                                "alpha": 0.2})])})
    # sparkles of delight
    sp = []
    for (x, y, r) in [(-EYE_X - 52, EYE_Y - 40, 12), (EYE_X + 54, EYE_Y - 44, 14), (EYE_X + 70, EYE_Y + 4, 8)]:
        sp.append(filled(poly_d(star_pts(x, y, r, 0.4, 4)), "#ffe27a", 2.5))
    L.append({"shape": sp, "from": h0, "to": h1,
              "keys": keys_span([(h0, {"alpha": 0, "tween": True}), (h0 + 8, {"alpha": 1}), (h0 + 20, {"alpha": 0.6}),
                                 (h1, {"alpha": 1})])})
    L.append(sym_layer("category_6", "BunnyGlasses"))
    actions = {str(b): "stop" for _, _, b in FACES}
    actions[str(SLEEPING)] = "stop"
    labels = {n: a for n, a, _ in FACES}
    S["BunnyHead"] = {"type": "clip",
                      "comment": "The faces are labels; each is a short animation that stops on its last frame. "
                                 "Frame 185 is the sleeping face.",
                      "frames": HEAD_FRAMES, "labels": labels, "actions": actions, "layers": L}


# === effects, hearts, shadow ========================================================================
EFFECTS = ["none", "zzz", "sweat", "rumble", "bump", "dizzy", "notes", "sparkle"]


def effect_frame(name):
    return EFFECTS.index(name) + 1


def effects_symbol():
    def zzz():
        items = []
        for (x, y, s) in [(0, 0, 1), (34, -40, 0.75), (58, -72, 0.55)]:
            d = "M %s %s L %s %s L %s %s L %s %s" % (r2(x - 16 * s), r2(y - 16 * s), r2(x + 16 * s), r2(y - 16 * s),
                                                      r2(x - 16 * s), r2(y + 16 * s), r2(x + 16 * s), r2(y + 16 * s))
            items.append(stroke(d, WHITE, 12 * s + 5))
            items.append(stroke(d, "#8f7fd6", 7 * s + 1))
        return items

    def sweat():
        return [filled("M 0 -22 Q 16 2 12 12 Q 6 22 0 22 Q -6 22 -12 12 Q -16 2 0 -22 Z", TEAR, 3.5),
                ellipse(-4, 8, 3.5, 5, alpha(WHITE, 0.9))]

    def rumble():
        return [stroke("M -20 -20 Q -10 -28 0 -20 Q 10 -12 20 -20", "#c9a0b8", 5),
                stroke("M -14 0 Q -4 -8 6 0 Q 16 8 26 0", "#c9a0b8", 5),
                stroke("M -20 20 Q -10 12 0 20 Q 10 28 20 20", "#c9a0b8", 5)]

    def bump():
        return [filled(poly_d(star_pts(0, 0, 34, 0.5, 8)), "#fff2a8", 4), circle(0, 0, 10, WHITE)]

    def dizzy():
        items = [stroke(catmull(ellipse_pts(0, 0, 80, 22, 12)), alpha("#ffe27a", 0.7), 4)]
        for k in range(4):
            a = math.radians(k * 90 + 20)
            items.append(filled(poly_d(star_pts(80 * math.cos(a), 22 * math.sin(a), 14)), "#ffe27a", 3))
        return items

    def notes():
        return [filled(catmull(ellipse_pts(-16, 14, 11, 8, 10)), "#ff9fc2", 3), stroke("M -6 12 L -6 -24", LINE, 4),
                stroke("M -6 -24 Q 8 -20 12 -8", LINE, 4),
                filled(catmull(ellipse_pts(30, -4, 9, 7, 10)), "#8ec5ff", 3), stroke("M 38 -6 L 38 -36", LINE, 4)]

    def sparkle():
        return [filled(poly_d(star_pts(x, y, r, 0.35, 4)), c, 3) for (x, y, r, c) in
                [(0, 0, 20, "#ffe27a"), (-36, 20, 12, "#ffffff"), (34, -22, 14, "#ffd0e6")]]

    draw = {"zzz": zzz, "sweat": sweat, "rumble": rumble, "bump": bump, "dizzy": dizzy, "notes": notes,
            "sparkle": sparkle}
    layers = []
    for i, name in enumerate(EFFECTS):
        if name in draw:
            layers.append({"shape": draw[name](), "from": i + 1, "to": i + 1})
    S["BunnyEffects"] = {"type": "clip",
                         "comment": "Little effects the character's timeline shows by frame: " + ", ".join(
                             "%d %s" % (i + 1, n) for i, n in enumerate(EFFECTS)) + ".",
                         "frames": len(EFFECTS), "actions": {"1": "stop"}, "layers": layers}


def hearts_symbol():
    layers = []
    specs = [(-30, 2, 40, "#ff7d9a", -210), (60, 5, 32, "#ffa3bd", -240), (-110, 8, 28, "#ff8fb0", -180),
             (120, 10, 34, "#ff6f8e", -200), (14, 13, 26, "#ffb8cc", -260), (-64, 16, 30, "#ff7d9a", -230),
             (90, 19, 24, "#ffa3bd", -170)]
    end = 60
    for (x, start, size, colour, rise) in specs:
        item = [filled(heart_d(0, 0, size), soft(colour, 0, 0, size), 3.5),
                ellipse(-size * 0.4, -size * 0.35, size * 0.22, size * 0.16, alpha(WHITE, 0.8))]
        stop = min(end, start + 40)
        keys = [{"frame": start, "x": x, "y": 10, "scale": 0.2, "alpha": 0, "tween": True, "ease": "backOut"},
                {"frame": start + 8, "x": x + 8, "y": rise * 0.3, "scale": 1, "alpha": 1, "ease": "sineInOut"},
                {"frame": start + 24, "x": x - 8, "y": rise * 0.75, "scale": 1.05, "alpha": 1},
                {"frame": stop, "x": x + 6, "y": rise, "scale": 0.9, "alpha": 0}]
        layers.append({"shape": item, "from": start, "to": stop, "keys": keys})
    S["BunnyHearts"] = {"type": "clip", "comment": "Rests on frame 1 (empty); played from frame 2 the hearts float up.",
                        "frames": end, "actions": {"1": "stop"}, "layers": layers}


def shadow_symbol():
    S["BunnyShadow"] = {"type": "clip", "comment": "The shadow under the feet (touches pass through it).",
                        "layers": [shape_layer([ellipse(0, 0, 150, 24, alpha("#5a3d5c", 0.16)),
                                                ellipse(0, 0, 104, 16, alpha("#5a3d5c", 0.1))])]}


# === the body parts and their holders ===============================================================
def skin_holder(symbol, draw):
    return holder(symbol, [draw(c) for c, _ in SKINS], "The fur in the six skins.")


def part_clip(symbol, layers, comment):
    S[symbol] = {"type": "clip", "comment": comment, "layers": layers}


def build_parts():
    clothes = clothes_items()
    shoes = {s: shoes_for(s) for s in ("l", "r")}
    trousers = costume_trousers()

    def clothes_for(part):
        return [c.get(part, []) for c in clothes]

    # head and what sits on it
    skin_holder("BunnySkinHead", head_fur)
    holder("BunnyGlasses", glasses_items(), "The thirteen glasses.")
    eyes_symbol()
    head_symbol()
    holder("BunnyHair", hair_items(), "The eighteen hairstyles.")
    hats = costume_hats()
    pieces = hat_pieces()
    holder("BunnyCostumeHat", hats + [item for _, item in pieces],
           "Hats of the costumes (clothes 11-17); nothing for clothes 1-10." +
           (" Then the hand-kept hats of assets/art/hats, each labelled by its file." if pieces else ""),
           {name: len(hats) + i for i, (name, _) in enumerate(pieces, start=1)})
    part_clip("BunnyHeadOver", [sym_layer("category_4", "BunnyHair"), sym_layer("over_2", "BunnyCostumeHat")],
              "Drawn over the head, around the head's joint: hair and hats.")
    for side in ("l", "r"):
        skin_holder("BunnySkinEar" + side.upper(), ear_fur)
        holder("BunnyPiercing" + side.upper(), piercing_items(side), "The twelve ear studs.")
        part_clip("BunnyEar" + side.upper(),
                  [shape_layer(ear_fur(FUR)), sym_layer("category_1", "BunnySkinEar" + side.upper()),
                   shape_layer([fill(catmull(EAR_INNER), soft(INNER_EAR, 0, -150, 90))]),
                   sym_layer("category_5", "BunnyPiercing" + side.upper())],
                  "An ear, drawn upwards from where it joins the head.")
    # torso
    top_patch, bottom_patch = belly_patches()
    skin_holder("BunnySkinChest", chest_fur)
    holder("BunnyClothesChest", clothes_for("chest"), "Clothes 1-17 on the chest.")
    part_clip("BunnyChest", [shape_layer(chest_fur(FUR)), sym_layer("category_1", "BunnySkinChest"),
                             shape_layer(top_patch), sym_layer("category_2", "BunnyClothesChest")],
              "The chest, hanging from the neck.")
    skin_holder("BunnySkinTank", tank_fur)
    holder("BunnyClothesTank", clothes_for("tank"), "Clothes 1-17 on the belly and hips; each covers it whole.")
    part_clip("BunnyTank", [shape_layer(tank_fur(FUR)), sym_layer("category_1", "BunnySkinTank"),
                            shape_layer(bottom_patch), sym_layer("category_2", "BunnyClothesTank")],
              "The belly and hips.")
    skin_holder("BunnySkinTail", tail_fur)
    part_clip("BunnyTail", [shape_layer(tail_fur(FUR)), sym_layer("category_1", "BunnySkinTail")],
              "The fluffy tail, peeking out behind the hips.")
    # arms and legs
    for side in ("l", "r"):
        U = side.upper()
        skin_holder("BunnySkinArm" + U, lambda c, s=side: arm_fur(c, s))
        holder("BunnyClothesArm" + U, clothes_for(side + "arm"), "Sleeves of clothes 1-17.")
        part_clip("BunnyArm" + U, [shape_layer(arm_fur(FUR, side)), sym_layer("category_1", "BunnySkinArm" + U),
                                   sym_layer("category_2", "BunnyClothesArm" + U)], "An upper arm, from the shoulder.")
        skin_holder("BunnySkinForearm" + U, forearm_fur)
        holder("BunnyClothesForearm" + U, clothes_for(side + "forearm"), "Long sleeves of clothes 1-17.")
        part_clip("BunnyForearm" + U, [shape_layer(forearm_fur(FUR)), sym_layer("category_1", "BunnySkinForearm" + U),
                                       sym_layer("category_2", "BunnyClothesForearm" + U)], "A forearm, from the elbow.")
        skin_holder("BunnySkinPalm" + U, lambda c, s=side: palm_fur(c, s))
        holder("BunnyClothesPalm" + U, clothes_for(side + "palm"), "Gloves of the costumes.")
        part_clip("BunnyPalm" + U, [shape_layer(palm_fur(FUR, side)), sym_layer("category_1", "BunnySkinPalm" + U),
                                    sym_layer("category_2", "BunnyClothesPalm" + U)], "A paw, from the wrist.")
        skin_holder("BunnySkinThigh" + U, thigh_fur)
        holder("BunnyClothesThigh" + U, clothes_for(side + "thigh"), "Shorts and trousers of clothes 1-17.")
        holder("BunnyTrousersThigh" + U, trousers, "Category 3 on a thigh: the costume trousers (items 11-17).")
        part_clip("BunnyThigh" + U, [shape_layer(thigh_fur(FUR)), sym_layer("category_1", "BunnySkinThigh" + U),
                                     sym_layer("category_2", "BunnyClothesThigh" + U),
                                     sym_layer("category_3", "BunnyTrousersThigh" + U)], "A thigh, from the hip.")
        skin_holder("BunnySkinLegDown" + U, lambda c, s=side: legdown_fur(c, s))
        holder("BunnyShoes" + U, shoes[side], "The seventeen shoes (11-17: the costumes').")
        part_clip("BunnyLegDown" + U, [shape_layer(legdown_fur(FUR, side)),
                                       sym_layer("category_1", "BunnySkinLegDown" + U),
                                       sym_layer("category_3", "BunnyShoes" + U)], "A shin and foot, from the knee.")
    effects_symbol()
    hearts_symbol()
    shadow_symbol()


# === the rig ========================================================================================
PARTS = [
    ("bpart_extra_18", "BunnyShadow"),
    ("bpart_tail_21", "BunnyTail"),
    ("bpart_rear_17", "BunnyEarR"), ("bpart_lear_16", "BunnyEarL"),
    ("bpart_rlegdown_15", "BunnyLegDownR"), ("bpart_rthigh_13", "BunnyThighR"),
    ("bpart_llegdown_12", "BunnyLegDownL"), ("bpart_lthigh_10", "BunnyThighL"),
    ("bpart_tank_3", "BunnyTank"), ("bpart_chest_2", "BunnyChest"),
    ("bpart_rarm_7", "BunnyArmR"), ("bpart_rforearm_9", "BunnyForearmR"), ("bpart_rpalm_8", "BunnyPalmR"),
    ("bpart_larm_4", "BunnyArmL"), ("bpart_lforearm_6", "BunnyForearmL"), ("bpart_lpalm_5", "BunnyPalmL"),
    ("bpart_head_1", "BunnyHead"), ("bpart_headOver_20", "BunnyHeadOver"),
    ("bpart_extra_19", "BunnyEffects"),
    ("hearts", "BunnyHearts"),
]
GROUND = 945
HEARTS_AT = (CX, 230)

# A pose: every joint of the rig. Angles in degrees (clockwise), lengths in the character's units.
#   bx, by      the whole character moves (feet too): hops and jumps
#   hipX, hipY  the hips move, the feet stay planted: squats, lunges, dodges
#   lean        the torso turns about the hips; sq squashes it (below 1) or stretches it (above 1)
#   head        the head turns on the neck; headX, headY shift it; hsq squashes it
#   earL, earR  the ears turn on the head (negative = outwards for the left ear)
#   shL/R, elL/R, wrL/R   shoulder, elbow and wrist angles (positive swings a hanging limb to the left)
#   handL/R     instead of the angles: where the wrist should be (world), solved on the key
#   footL/R     where the ankle goes, from its resting place
#   tail        the tail turns
#   fx, fxX, fxY, fxA, fxS, fxR   the effect shown (a frame of BunnyEffects) and where
#   hf          sends the head to a frame on this key (a face change in the middle of an animation)
DEFAULT = dict(bx=0, by=0, hipX=0, hipY=0, lean=0, sq=1, head=0, headX=0, headY=0, hsq=1, earL=0, earR=0,
               shL=14, shR=-14, elL=-10, elR=10, wrL=0, wrR=0, footL=(0, 0), footR=(0, 0), liftL=0, liftR=0, tail=0,
               fxX=CX, fxY=300, fxA=1, fxS=1, fxR=0, shadow=1)
ELBOW_OUT = {"l": -1, "r": 1}


def torso_frame(p):
    sy = p["sq"]
    sx = 1 + (1 - sy) * 0.7
    H = (HIP0[0] + p["bx"] + p["hipX"], HIP0[1] + p["by"] + p["hipY"])

    def T(v):
        return add(H, rotv((v[0] * sx, v[1] * sy), p["lean"]))
    return H, T, sx, sy


def ik2(root, target, a, b, bend_sign):
    """Two-bone reach: the rotations of the upper and lower bone (drawn downwards)."""
    d = dist(root, target)
    d = max(abs(a - b) + 0.01, min(a + b - 0.01, d))
    base = angle_down(root, target)
    cosang = (a * a + d * d - b * b) / (2 * a * d)
    alpha_ = math.degrees(math.acos(max(-1, min(1, cosang))))
    best = None
    for s in (1, -1):
        up = base + s * alpha_
        elbow = add(root, rotv((0, a), up))
        score = (elbow[0] - root[0]) * bend_sign
        if best is None or score > best[0]:
            best = (score, up, elbow)
    _, up, elbow = best
    low = angle_down(elbow, target)
    return up, low


def resolve_hands(p):
    """Turns wrist targets into shoulder and elbow angles (on the key's own body)."""
    _, T, _, _ = torso_frame(p)
    for side in ("l", "r"):
        key = "hand" + side.upper()
        if p.get(key) is None:
            continue
        o = -1 if side == "l" else 1
        sh = T((o * SHOULDER[0], SHOULDER[1]))
        up, low = ik2(sh, p[key], UPPER_ARM, FOREARM, o * p.get("bend" + side.upper(), 1))
        p["sh" + side.upper()] = up - p["lean"]
        p["el" + side.upper()] = low - up
        del p[key]
    return p


def solve(p):
    """Every part's placement for one pose."""
    out = {}
    _, T, sx, sy = torso_frame(p)
    lean = p["lean"]
    neck = T(NECK)
    out["bpart_chest_2"] = (neck, lean, sx, sy)
    out["bpart_tank_3"] = (T(TANK_AT), lean, sx, sy)
    hsy = p["hsq"]
    hsx = 1 + (1 - hsy) * 0.8
    hp = add(neck, (p["headX"], p["headY"]))
    hr = lean + p["head"]
    out["bpart_head_1"] = (hp, hr, hsx, hsy)
    out["bpart_headOver_20"] = (hp, hr, hsx, hsy)
    for side, name in (("l", "bpart_lear_16"), ("r", "bpart_rear_17")):
        o = -1 if side == "l" else 1
        base = add(hp, rotv((o * EAR_BASE[0] * hsx, EAR_BASE[1] * hsy), hr))
        out[name] = (base, hr + o * EAR_TILT + p["ear" + side.upper()], 1, 1)
    for side in ("l", "r"):
        U = side.upper()
        o = -1 if side == "l" else 1
        sh = T((o * SHOULDER[0], SHOULDER[1]))
        up = lean + p["sh" + U]
        elbow = add(sh, rotv((0, UPPER_ARM), up))
        fore = up + p["el" + U]
        wrist = add(elbow, rotv((0, FOREARM), fore))
        out["bpart_%sarm_%d" % (side, 4 if side == "l" else 7)] = (sh, up, 1, 1)
        out["bpart_%sforearm_%d" % (side, 6 if side == "l" else 9)] = (elbow, fore, 1, 1)
        out["bpart_%spalm_%d" % (side, 5 if side == "l" else 8)] = (wrist, fore + p["wr" + U], 1, 1)
        # the leg: the ankle is placed, the knee found; the shin stays nearer upright than a
        # straight solve would leave it, so the foot stays flat, and the thigh stretches a little
        hipj = T((o * HIP_JOINT[0], HIP_JOINT[1]))
        rest = (HIP0[0] + o * HIP_JOINT[0], HIP0[1] + HIP_JOINT[1] + THIGH + SHIN)
        f = p["foot" + U]
        ankle = (rest[0] + p["bx"] + f[0], rest[1] + p["by"] + f[1])
        lift = p["lift" + U]
        if lift > 0:
            # a knee raised towards the viewer: the thigh foreshortens, the shin hangs below it
            stretch = 1 - 0.62 * lift
            th_rot = p["lean"] * 0.5 - o * 6 * lift
            knee = add(hipj, rotv((0, THIGH * stretch), th_rot))
            shin_rot = th_rot * 0.5 + o * 4 * lift
        else:
            _, sh_rot = ik2(hipj, ankle, THIGH, SHIN, o)
            straight = angle_down(hipj, ankle)
            lifted = f[1] < -2
            shin_rot = sh_rot if lifted else straight + (sh_rot - straight) * 0.45
            knee = add(ankle, rotv((0, -SHIN), shin_rot))
            th_rot = angle_down(hipj, knee)
            stretch = dist(hipj, knee) / THIGH
        out["bpart_%sthigh_%d" % (side, 10 if side == "l" else 13)] = (hipj, th_rot, 1, stretch)
        out["bpart_%slegdown_%d" % (side, 12 if side == "l" else 15)] = (knee, shin_rot, 1, 1)
    out["bpart_tail_21"] = (T(TAIL_AT), lean + p["tail"], 1, 1)
    lift = max(0.0, -p["by"])
    sh = p["shadow"] * (1 - min(0.45, lift / 160))
    out["bpart_extra_18"] = ((CX + p["bx"] + p["hipX"] * 0.4, GROUND), 0, sh, sh)
    out["bpart_extra_19"] = ((p["fxX"], p["fxY"]), p["fxR"], p["fxS"], p["fxS"])
    out["hearts"] = (HEARTS_AT, 0, 1, 1)
    return out


STICKY = ("fxX", "fxY", "fxA", "fxS", "fxR")

EASES = {
    "sine": lambda t: 0.5 - 0.5 * math.cos(math.pi * t),
    "linear": lambda t: t,
    "out": lambda t: 1 - (1 - t) * (1 - t),
    "in": lambda t: t * t,
    "back": lambda t: 1 + 2.2 * (t - 1) ** 3 + 1.2 * (t - 1) ** 2,
}


def full_pose(overrides):
    p = dict(DEFAULT)
    p.update({k: v for k, v in overrides.items() if k not in ("fx", "hf", "ease")})
    return resolve_hands(p)


def lerp_pose(a, b, t):
    out = {}
    for k, va in a.items():
        vb = b.get(k, va)
        if isinstance(va, tuple):
            out[k] = tuple(x + (y - x) * t for x, y in zip(va, vb))
        elif isinstance(va, (int, float)) and not isinstance(va, bool):
            out[k] = va + (vb - va) * t
        else:
            out[k] = va
    return out


class Anim:
    def __init__(self, label, length, keys, comment=""):
        self.label, self.length, self.comment = label, length, comment
        # keys: (offset, pose overrides); the last offset is the animation's last frame
        self.keys = sorted(keys, key=lambda k: k[0])
        assert self.keys[0][0] == 0, label
        if self.keys[-1][0] != length - 1:
            self.keys.append((length - 1, dict(self.keys[0][1])))
        # the effect stays where it was put until a key moves it; the body goes back to rest
        carried = {}
        for _, p in self.keys:
            for k in STICKY:
                if k in p:
                    carried[k] = p[k]
                elif k in carried:
                    p[k] = carried[k]

    def pose_at(self, t):
        ks = self.keys
        for i in range(len(ks) - 1):
            (a, pa), (b, pb) = ks[i], ks[i + 1]
            if a <= t <= b:
                ease = EASES[pb.get("ease", "sine")]
                u = 0 if b == a else (t - a) / (b - a)
                return lerp_pose(full_pose(pa), full_pose(pb), ease(u))
        return full_pose(ks[-1][1])

    def marks(self, key):
        return {off: p[key] for off, p in self.keys if key in p}


# === the animations =================================================================================
def mirror_pose(p):
    """The same pose seen in a mirror: left and right swap."""
    out = {}
    for k, v in p.items():
        if k in ("lean", "head", "bx", "hipX", "headX", "fxR", "tail"):
            out[k] = -v
        elif k == "fxX":
            out[k] = 2 * CX - v
        elif k[-1:] in ("L", "R") and k[:-1] in ("ear", "sh", "el", "wr", "foot", "hand", "bend", "lift"):
            other = k[:-1] + ("R" if k[-1] == "L" else "L")
            if k[:-1] == "foot":
                out[other] = (-v[0], v[1])
            elif k[:-1] == "hand":
                out[other] = (2 * CX - v[0], v[1])
            elif k[:-1] in ("bend", "lift"):
                out[other] = v
            else:
                out[other] = -v
        else:
            out[k] = v
    return out


def mirrored(keys):
    return [(f, mirror_pose(p)) for f, p in keys]


N = {}  # the neutral pose
ARMS_ON_HIPS = dict(handL=(268, 684), handR=(512, 684), bendL=1, bendR=1)
FX_OFF = dict(fx=effect_frame("none"))


def anims():
    A = []
    # one neutral frame before everything (its face is set by code: "Sad")
    # --- idles ---
    A.append(Anim("IdleBreath", 90, [
        (0, dict(FX_OFF)),
        (45, dict(sq=1.018, headY=-4, hsq=1.005, earL=-3, earR=3, shL=17, shR=-17, elL=-13, elR=13, tail=10)),
        (89, {})], "breathing in and out, the ears swaying"))
    hug = dict(handL=(372, 652), handR=(408, 652), bendL=1, bendR=1)
    A.append(Anim("HappyWhenPetted", 50, [
        (0, dict(FX_OFF)),
        (6, dict(hug, lean=-5, head=9, sq=0.96, earL=-16, earR=8, tail=20)),
        (14, dict(hug, lean=5, head=-9, sq=1.02, earL=-8, earR=16, tail=-20)),
        (22, dict(hug, lean=-5, head=9, sq=0.97, earL=-16, earR=8, tail=20)),
        (30, dict(hug, lean=4, head=-7, sq=1.0, earL=-8, earR=14, tail=-16)),
        (37, dict(hug, by=-22, sq=1.04, earL=10, earR=-10, ease="out")),
        (42, dict(hug, by=0, sq=0.94, earL=-10, earR=10, ease="in")),
        (49, {})], "a happy wiggle with the paws clasped, and a little hop"))
    open_ = dict(handL=(318, 612), handR=(462, 612), bendL=1, bendR=1)
    shut = dict(handL=(378, 628), handR=(402, 628), bendL=1, bendR=1)
    clap = [(0, dict(FX_OFF)), (6, dict(open_, earL=8, earR=-8, fx=effect_frame("notes"), fxX=CX + 200, fxY=360,
                                        fxA=0, fxS=0.6))]
    f = 6
    for k in range(3):
        clap.append((f + 5, dict(shut, by=-6, sq=1.03, earL=6, earR=-6, head=3 if k % 2 else -3, fxA=1, fxS=1,
                                 fxY=340 - 20 * k, ease="in")))
        clap.append((f + 11, dict(open_, by=0, sq=0.97, earL=10, earR=-10, fxA=1, fxY=330 - 20 * k)))
        f += 12
    clap += [(f + 8, dict(open_, fxA=0, fxY=260)), (59, {})]
    A.append(Anim("IdleApplause", 60, clap, "three claps of joy"))
    up = dict(handL=(196, 500), handR=(584, 500), bendL=-1, bendR=-1)
    A.append(Anim("IdleRelaxing", 60, [
        (0, dict(FX_OFF)),
        (16, dict(up, sq=1.05, by=-4, head=-5, earL=6, earR=-6, hsq=1.01)),
        (26, dict(up, sq=1.06, by=-6, head=5, lean=2, earL=4, earR=-8)),
        (34, dict(up, sq=1.05, by=-4, head=-3, lean=-2)),
        (44, dict(sq=0.96, head=-6, headY=4, earL=-14, earR=14, shL=10, shR=-10, elL=-4, elR=4)),
        (52, dict(sq=0.99, head=-2)),
        (59, {})], "a big stretch, arms up, then a relaxed sigh"))
    A.append(Anim("Unhappy", 60, [
        (0, dict(FX_OFF)),
        (14, dict(headY=16, head=-6, hsq=0.98, earL=-38, earR=34, sq=0.95, shL=6, shR=-6, elL=-2, elR=2, lean=-2)),
        (20, dict(headY=18, head=-7, earL=-42, earR=38, sq=0.94, hf=face_range("SadClosed")[1])),
        (32, dict(headY=14, head=-4, earL=-40, earR=36, sq=0.97)),
        (40, dict(headY=16, head=-6, earL=-42, earR=40, sq=0.94, hf=face_range("Sad")[1])),
        (50, dict(headY=12, head=-4, earL=-34, earR=30, sq=0.96)),
        (59, {})], "a droop: head down, ears flopped, a sigh"))
    rub = []
    for k, off in enumerate(range(8, 48, 4)):
        a = math.radians(k * 90)
        rub.append((off, dict(handL=(360 + 22 * math.cos(a), 716 + 14 * math.sin(a)), bendL=1,
                              handR=(418 - 10 * math.cos(a), 706 - 8 * math.sin(a)), bendR=1,
                              headY=10, head=5, earL=-22, earR=18, lean=1, sq=0.98,
                              fxA=1 if 12 <= off <= 40 else 0)))
    A.append(Anim("Hungry", 60, [(0, dict(FX_OFF, fx=effect_frame("rumble"), fxX=CX + 150, fxY=700, fxA=0))] + rub +
                  [(52, dict(headY=4, earL=-10, earR=8, fxA=0)), (59, dict(fx=effect_frame("none")))],
                  "rubbing a rumbling tummy"))
    A.append(Anim("Sleepy", 60, [
        (0, dict(fx=effect_frame("zzz"), fxX=CX + 190, fxY=300, fxA=0, fxS=0.6)),
        (12, dict(shL=70, shR=-70, elL=-60, elR=60, sq=1.04, head=-4, headY=-6, earL=-10, earR=10, fxA=0.4,
                  fxS=0.8, fxY=280)),
        (26, dict(shL=76, shR=-76, elL=-66, elR=66, sq=1.05, head=3, headY=-8, fxA=1, fxS=1, fxY=250)),
        (38, dict(sq=0.96, head=-8, headY=8, earL=-30, earR=30, fxA=1, fxY=220)),
        (46, dict(sq=0.97, head=-12, headY=12, earL=-34, earR=32, fxA=0.6, fxY=200)),
        (52, dict(sq=0.98, head=-4, headY=4, earL=-20, earR=18, fxA=0, fxY=190)),
        (59, dict(fx=effect_frame("none")))], "a big yawn and a nod"))
    # --- hits ---
    A.append(Anim("Hit1", 36, [
        (0, dict(fx=effect_frame("bump"), fxX=CX, fxY=650, fxA=0, fxS=0.3)),
        (3, dict(sq=0.86, hsq=0.97, headY=12, shL=48, shR=-48, elL=-30, elR=30, earL=14, earR=-14, fxA=1, fxS=1.1,
                 ease="out")),
        (9, dict(sq=1.07, by=-14, headY=-6, shL=30, shR=-30, earL=-10, earR=10, fxA=0, fxS=1.3)),
        (15, dict(sq=0.97, by=0, lean=3, head=-3)),
        (22, dict(lean=-2, head=2)),
        (28, dict(lean=1)),
        (35, dict(fx=effect_frame("none")))], "a bump on the tummy: squash, bounce, wobble"))
    dodge = [
        (0, dict(FX_OFF)),
        (6, dict(hipX=26, lean=16, head=8, footR=(22, 0), shL=56, shR=-86, elL=-70, elR=40, earL=22, earR=-6,
                 ease="out")),
        (14, dict(hipX=30, lean=18, head=10, footR=(22, 0), shL=58, shR=-88, elL=-72, elR=42, earL=26, earR=-4)),
        (22, dict(hipX=10, lean=-4, head=-4, footR=(8, 0))),
        (28, dict(lean=2, head=2)),
        (35, {})]
    A.append(Anim("DodgeLeft", 36, dodge, "a quick lean aside, paws up"))
    A.append(Anim("DodgeRight", 36, mirrored(dodge), "the same lean to the other side"))
    A.append(Anim("Hit2", 36, [
        (0, dict(fx=effect_frame("dizzy"), fxX=CX, fxY=215, fxA=0, fxS=0.6)),
        (3, dict(hsq=0.82, headY=16, sq=0.93, earL=-40, earR=40, handL=(268, 500), handR=(512, 500), bendL=1,
                 bendR=1, fxA=1, fxS=1, ease="out")),
        (9, dict(hsq=1.06, headY=-6, sq=1.02, earL=6, earR=-6, handL=(262, 520), handR=(518, 520), fxX=CX - 12)),
        (15, dict(hsq=0.98, head=-5, fxX=CX + 12)),
        (22, dict(hsq=1, head=4, fxX=CX - 8, fxA=1)),
        (29, dict(head=-2, fxX=CX, fxA=0)),
        (35, dict(fx=effect_frame("none")))], "a bonk on the top of the head: squash, stars"))
    hitr = [
        (0, dict(FX_OFF)),
        (3, dict(head=16, headX=14, lean=5, earL=18, earR=24, handL=(258, 486), bendL=1, shR=-24, ease="out")),
        (10, dict(head=12, headX=10, lean=4, earL=10, earR=18, handL=(252, 476), bendL=1)),
        (18, dict(head=-5, headX=-4, lean=-2, earL=-6, earR=-4)),
        (26, dict(head=2, lean=1)),
        (35, {})]
    A.append(Anim("HitR", 36, hitr, "a tap on the head's left half: the head turns away, a paw rubs it"))
    A.append(Anim("HitL", 36, mirrored(hitr), "the same from the right half"))
    leg = [
        (0, dict(FX_OFF)),
        (4, dict(footL=(-6, -52), hipX=14, lean=-4, shL=72, shR=-60, elL=-30, elR=20, earL=-20, earR=14)),
        (9, dict(footL=(-6, -54), hipX=16, by=-14, lean=-6, shL=80, shR=-66, earL=-26, earR=20, ease="out")),
        (14, dict(footL=(-6, -50), hipX=16, by=0, lean=-4, ease="in")),
        (19, dict(footL=(-6, -54), hipX=16, by=-12, lean=-6, shL=76, shR=-62, ease="out")),
        (24, dict(footL=(-6, -48), hipX=14, by=0, ease="in")),
        (30, dict(footL=(0, 0), hipX=0, lean=0)),
        (35, {})]
    A.append(Anim("Hit3R", 36, leg, "the left-drawn leg lifted, hopping on the other"))
    A.append(Anim("Hit3L", 36, mirrored(leg), "the mirror of Hit3R"))
    # --- care ---
    A.append(Anim("HeadWashing", 48, [
        (0, dict(FX_OFF, head=-5, earL=-8, earR=4)),
        (24, dict(head=5, earL=-4, earR=8, sq=1.01, tail=12)),
        (47, dict(head=-5, earL=-8, earR=4))], "swaying gently, eyes shut, while the head is washed"))
    lying = dict(earL=-52, earR=48, shL=34, shR=-36, elL=-8, elR=10, footL=(-14, 0), footR=(16, 0), head=8)
    A.append(Anim("SleepBreath", 90, [
        (0, dict(lying, fx=effect_frame("zzz"), fxX=CX + 170, fxY=300, fxA=0, fxS=0.6)),
        (30, dict(lying, sq=1.03, earL=-55, earR=50, fxA=1, fxS=1, fxY=260)),
        (45, dict(lying, sq=1.035, hsq=1.005, fxY=240)),
        (75, dict(lying, sq=1.0, fxA=0, fxY=200, fxS=1.1)),
        (89, dict(lying, fxA=0, fxY=300, fxS=0.6))], "asleep on its back, breathing slowly"))
    # --- the gym ---
    sweat = dict(fx=effect_frame("sweat"), fxX=CX + 176, fxY=330, fxA=0, fxS=0.8)
    arms_out = dict(shL=86, shR=-86, elL=-6, elR=6)
    A.append(Anim("Genoflexiuni", 60, [
        (0, dict(sweat, **arms_out)),
        (15, dict(arms_out, hipY=46, sq=0.98, headY=2, earL=10, earR=-10, fxA=1, fxY=340)),
        (30, dict(arms_out, fxA=0.6, fxY=360)),
        (45, dict(arms_out, hipY=46, sq=0.98, headY=2, earL=10, earR=-10, fxA=1, fxY=340)),
        (59, dict(arms_out, fxA=0, fxY=370))], "two squats, arms out"))
    jack = []
    for base in (0, 30):
        jack += [(base, dict(sweat if base == 0 else {}, fxA=0 if base == 0 else 1)),
                 (base + 8, dict(by=-34, footL=(-38, 0), footR=(38, 0), shL=108, shR=-108, elL=26, elR=-26, sq=1.04,
                                 earL=14, earR=-14, ease="out", fxA=1)),
                 (base + 15, dict(by=0, footL=(-38, 0), footR=(38, 0), shL=104, shR=-104, elL=24, elR=-24, sq=0.95,
                                  earL=-14,
                                  earR=14, ease="in")),
                 (base + 23, dict(by=-30, sq=1.03, earL=12, earR=-12, ease="out"))]
    jack.append((59, dict(fxA=0)))
    A.append(Anim("Aerobic", 60, [k for k in jack if k[0] <= 59], "jumping jacks"))
    A.append(Anim("ExtensiiSold", 60, [
        (0, dict(sweat, **ARMS_ON_HIPS)),
        (15, dict(ARMS_ON_HIPS, footL=(-78, -30), lean=7, hipX=10, earL=-16, earR=6, fxA=1)),
        (30, dict(ARMS_ON_HIPS, fxA=0.5)),
        (45, dict(ARMS_ON_HIPS, footR=(78, -30), lean=-7, hipX=-10, earL=-6, earR=16, fxA=1)),
        (59, dict(ARMS_ON_HIPS, fxA=0))], "hands on hips, a leg raised to each side"))
    march_l = dict(liftL=1, shL=14, shR=-64, elL=-10, elR=-84, by=-4, earL=-8, earR=8)
    march_r = mirror_pose(march_l)
    A.append(Anim("ExtensiiPicior", 60, [
        (0, dict(sweat)),
        (15, dict(march_l, fxA=1)), (30, dict(fxA=0.5)),
        (45, dict(march_r, fxA=1)), (59, dict(fxA=0))],
        "knees up high, one after the other"))
    lunge_l = dict(ARMS_ON_HIPS, hipX=-52, hipY=30, footL=(-46, 0), lean=-3, head=3, earL=-12, earR=4)
    A.append(Anim("Fandari", 60, [
        (0, dict(sweat, **ARMS_ON_HIPS)),
        (15, dict(lunge_l, fxA=1)), (30, dict(ARMS_ON_HIPS, fxA=0.5)),
        (45, dict(mirror_pose(lunge_l), fxA=1)), (59, dict(ARMS_ON_HIPS, fxA=0))], "a lunge to each side"))
    return A


# === the character's timeline =======================================================================
def placement_key(frame, part, placed, pose, tween):
    (x, y), rot, sx, sy = placed
    k = {"frame": frame, "x": round(x, 1), "y": round(y, 1), "rotation": round(rot, 1), "scaleX": round(sx, 3),
         "scaleY": round(sy, 3), "tween": tween}
    if part == "bpart_extra_19":
        k["alpha"] = round(max(0.0, min(1.0, pose["fxA"])), 3)
    return k


def build_baby():
    layer_keys = {name: [] for name, _ in PARTS}
    labels = {}

    def emit(frame, pose, tween, fx=None, hf=None):
        for part, placed in solve(pose).items():
            k = placement_key(frame, part, placed, pose, tween)
            if part == "bpart_extra_19" and fx is not None:
                k["frame_of_child"] = fx
            if part == "bpart_head_1" and hf is not None:
                k["frame_of_child"] = hf
            layer_keys[part].append(k)

    # frame 1: the neutral pose the character is built on
    emit(1, full_pose({}), False, fx=effect_frame("none"))
    frame = 2
    for anim in anims():
        labels[anim.label] = frame
        fx = anim.marks("fx")
        hf = anim.marks("hf")
        offsets = sorted(set(range(0, anim.length, 2)) | {anim.length - 1} | set(fx) | set(hf))
        for off in offsets:
            emit(frame + off, anim.pose_at(off), off != anim.length - 1, fx.get(off), hf.get(off))
        frame += anim.length
    total = frame - 1

    layers = []
    for name, symbol in PARTS:
        keys = thin(layer_keys[name])
        if name == "hearts":
            keys = [dict(keys[0], tween=False)]
        layers.append({"name": name, "symbol": symbol, "keys": compact(keys)})
    S["Baby"] = {
        "type": "clip",
        "comment": "The character. Frame 1 is the neutral pose it is built on; every label is an animation. "
                   "Code sets the face on each animation's first frame and, on its last frame, goes back to "
                   "IdleBreath (or starts a loop again). Origin: top-left of the drawing box; the middle of the "
                   "head is x = 390; the feet stand on y = 945.",
        "frames": total, "labels": labels, "layers": layers}
    return total, labels


NUMERIC = ("x", "y", "rotation", "scaleX", "scaleY", "alpha")
TOLERANCE = {"x": 0.2, "y": 0.2, "rotation": 0.2, "scaleX": 0.002, "scaleY": 0.002, "alpha": 0.01}


def thin(keys):
    """Drops the keys that the straight line between their neighbours already gives, keeping
    each animation's first and last key and every key that sends a child to a frame."""
    def fixed(k):
        return "frame_of_child" in k or not k["tween"]

    kept = [0]
    i = 1
    while i < len(keys):
        last = kept[-1]
        if fixed(keys[i]) or fixed(keys[last]) or i + 1 >= len(keys):
            kept.append(i)
            i += 1
            continue
        # keys[i] may go if every key after the last kept one, up to it, lies on the line from
        # the last kept key to the key after it
        a, b = keys[last], keys[i + 1]
        span = b["frame"] - a["frame"]
        ok = all(abs(a[f] + (b[f] - a[f]) * (m["frame"] - a["frame"]) / span - m[f]) <= TOLERANCE[f]
                 for m in keys[last + 1:i + 1] for f in NUMERIC if f in m)
        if not ok:
            kept.append(i)
        i += 1
    return [keys[j] for j in kept]


def compact(keys):
    """Leaves out what a key repeats from the one before (a key keeps what it does not say)."""
    out = []
    prev = {}
    for k in keys:
        c = {"frame": k["frame"]}
        for f, v in k.items():
            if f == "frame":
                continue
            if f == "frame_of_child" or prev.get(f) != v:
                c[f] = v
        for f, v in k.items():
            if f != "frame_of_child":
                prev[f] = v
        out.append(c)
    return out


def main():
    build_parts()
    total, _ = build_baby()
    ordered = {"Baby": S.pop("Baby")}
    ordered.update(S)
    # one symbol a line keeps diffs readable without making the file huge
    out = artkit.write("bunny.json", "The bunny: written by tools/art/bunny.py (edit that, then run it). "
                       "See docs/bunny.md for the parts, faces, holders and coordinates.", ordered, line_before="Bunny")
    print("wrote %s: %d symbols, %d frames, %d bytes" % (os.path.relpath(out, ROOT), len(ordered), total,
                                                         os.path.getsize(out)))


if __name__ == "__main__":
    main()
