"""Small helpers shared by the scene generators of this folder: texts, layers, clips, chunky
buttons, panel cards and the four-item holders of furnishing places. Every generator fills the
dict S with its symbols and writes it with write()."""
import json
import os
import re
import stat
import xml.etree.ElementTree as ET

OUTLINE = "#5b4a6b"   # the one outline colour of the rooms, panels and buttons
S = {}


def text(t, size, color="#5b4a6b", w=400, h=None, align="center", bold=True, outline=0, oc="#ffffff"):
    d = {"text": t, "size": size, "color": color, "align": align, "bold": bold, "width": w,
         "height": h or int(size * 1.5)}
    if outline:
        d["outline"] = outline
        d["outline_color"] = oc
    return d


def layer(name, x=0, y=0, symbol=None, shape=None, txt=None, **kw):
    d = {"name": name}
    if symbol:
        d["symbol"] = symbol
    if shape is not None:
        d["shape"] = shape
    if txt is not None:
        d["text"] = txt
    for k in ("from", "to"):  # the frames a layer lives on: from_=, to_= (or **{"from": ...})
        for arg in (k + "_", k):
            if arg in kw:
                d[k] = kw.pop(arg)
    key = {"frame": kw.pop("frame", d.get("from", 1)), "x": x, "y": y}
    key.update(kw)
    d["keys"] = [key]
    return d


def clip(layers, **kw):
    d = {"type": "clip", "layers": layers}
    d.update(kw)
    return d


def button(name, label, w=260, h=120, fill="#7fd48a", dark="#4f9f5b", size=40, icon=None, line=4, into=None):
    """A rounded, chunky button centred on its origin: easy for small fingers. With an icon (a
    picture of pictures.py) the picture sits in the left end and the word beside it, so a child
    who cannot read yet still knows what it does. into: the symbol table to write it in (S)."""
    # The picture stands in the left end; the word takes the rest, centred, so a longer word
    # (another language) has the room to the right end before it shrinks.
    ic = -w / 2 + h * 0.5
    tx = ic + h * 0.375 + 4 if icon else -w / 2
    tw = w / 2 - h * 0.25 - tx if icon else w
    layers = [
        layer("shadow", shape=[{"rect": [-w / 2, -h / 2 + 8, w, h], "radius": h / 2, "fill": dark}]),
        layer("face", shape=[{"rect": [-w / 2, -h / 2, w, h], "radius": h / 2, "fill": fill,
                              "stroke": OUTLINE, "width": line},
                             {"rect": [-w / 2 + 18, -h / 2 + 10, w - 36, h / 3], "radius": h / 6,
                              "fill": "#ffffff55"}]),
        layer("label", round(tx, 1), -size * 0.75, txt=text(label, size, "#ffffff", round(tw, 1), int(size * 1.5),
                                                             outline=line, oc=dark)),
    ]
    if icon:
        layers.insert(2, layer("icon", round(ic, 1), 0, shape=icon, scale=round(h / 110, 2)))
    (S if into is None else into)[name] = clip(layers)
    return name


def r1(v):
    return round(v, 1)


def icon_button(name, icon, fill, dark, r=66, into=None):
    """A round button of 2 r across (at least 120 for a small finger) showing a picture."""
    (S if into is None else into)[name] = clip([
        layer("shadow", shape=[{"circle": [0, 8, r], "fill": dark}]),
        layer("face", shape=[{"circle": [0, 0, r], "fill": fill, "stroke": OUTLINE, "width": 5},
                             {"ellipse": [0, -r * 0.55, r * 0.6, r * 0.22], "fill": "#ffffff55"}] + icon),
    ])
    return name


def two_frames(name, on, off, into=None):
    """Frame 1 and frame 2, each a list of shape items, two looks of one thing; stops on both."""
    (S if into is None else into)[name] = clip(
        [{"name": "on", "shape": on, "from": 1, "to": 1, "keys": [{"frame": 1}]},
         {"name": "off", "shape": off, "from": 2, "to": 2, "keys": [{"frame": 2}]}],
        frames=2, actions={"1": "stop", "2": "stop"})
    return name


def round_close(name="CloseButton"):
    S[name] = clip([
        # A finger-sized touch area (120 across) around the drawn cross.
        layer("disc", shape=[{"circle": [0, 0, 60], "fill": "#00000000"},
                             {"circle": [0, 0, 38], "fill": "#ff8fa3", "stroke": OUTLINE, "width": 4},
                             {"path": "M -13 -13 L 13 13 M 13 -13 L -13 13", "stroke": "#ffffff", "width": 9}]),
    ])
    return name


def card(w, h, fill="#fff8ee", band="#ffc9d6"):
    return [{"rect": [-w / 2, -h / 2 + 10, w, h], "radius": 48, "fill": "#00000022"},
            {"rect": [-w / 2, -h / 2, w, h], "radius": 48, "fill": fill, "stroke": OUTLINE, "width": 5},
            {"rect": [-w / 2 + 24, -h / 2 + 22, w - 48, 100], "radius": 32, "fill": band}]


def holder(name, items, x=0, y=0):
    """A furnishing place: a clip with one frame per item (each a list of shape items drawn in
    the holder's own coordinates) and a stop on every frame, so code shows item n with
    gotoAndStop(n)."""
    n = len(items)
    S[name] = clip([{"name": "item", "shape": shape, "from": i + 1, "to": i + 1,
                     "keys": [{"frame": i + 1}]} for i, shape in enumerate(items)],
                   frames=n, actions={str(i + 1): "stop" for i in range(n)})
    return name


def picture(symbol, file, width, height, into=None):
    """A picture symbol: an SVG file under assets/art, drawn width x height from its top left."""
    (S if into is None else into)[symbol] = {"type": "picture", "file": file, "width": width, "height": height}
    return symbol


def write(filename, comment, symbols=None, line_before=None):
    """Writes the symbols (S) as assets/scenes/FILENAME. With line_before (a name prefix) the JSON
    is compact, with a line break before each symbol whose name starts with it: a large file
    stays small and its diffs readable."""
    out = os.path.join(REPO, "assets", "scenes", filename)
    doc = {"comment": comment, "symbols": S if symbols is None else symbols}
    if line_before is None:
        with open(out, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        return out
    text = json.dumps(doc, separators=(",", ":"), ensure_ascii=False)
    text = text.replace(',"%s' % line_before, ',\n"%s' % line_before)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    return out


# --- the game's own tables, read from its source so the art follows them -------------------------
REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def game_source(path):
    """The text of a file of the game's source tree (a path from the repository's top)."""
    with open(os.path.join(REPO, path), encoding="utf-8") as f:
        return f.read()


def table_rows(path, pattern):
    """The matches of `pattern` (one row of a C++ table a line) in a source file; a table that
    yields no row is an error, so a reformatted table cannot silently empty the art."""
    rows = [m.groups() for m in re.finditer(pattern, game_source(path))]
    if not rows:
        raise SystemExit("no table rows found in %s" % path)
    return rows


def string_constant(path, name):
    """The text of `static constexpr const char* NAME = "..."` in a header."""
    m = re.search(r'\b%s\s*=\s*"([^"]*)"' % re.escape(name), game_source(path))
    if not m:
        raise SystemExit("%s defines no %s" % (path, name))
    return m.group(1)


# --- hand-kept SVG pieces ------------------------------------------------------------------------
PIECE_NAME = re.compile(r"[a-z][a-z0-9_]{0,39}\.svg")
PIECE_MOST_BYTES = 256 * 1024
PIECE_MOST_SIDE = 2000
SVG_NS = "{http://www.w3.org/2000/svg}"


def _side(path, root, field):
    m = re.fullmatch(r"\s*(\d+(?:\.\d+)?)\s*(?:px)?\s*", root.get(field, ""))
    v = float(m.group(1)) if m else 0
    if not 0 < v <= PIECE_MOST_SIDE:
        raise SystemExit("%s: the svg needs a %s in pixels, more than 0 and at most %d" % (path, field, PIECE_MOST_SIDE))
    return int(v) if v == int(v) else v


def _no_outside_references(path, root):
    """librsvg would load an image, a font or a style another file names: a piece draws only what
    it holds itself (references inside it, "#id", are fine)."""
    for el in root.iter():
        for k, v in el.attrib.items():
            if (k.endswith("}href") or k == "href") and not v.strip().startswith("#"):
                raise SystemExit("%s: <%s> names another file (%s); a piece holds all it draws"
                                 % (path, el.tag.replace(SVG_NS, ""), v))
        for v in list(el.attrib.values()) + [el.text or ""]:
            for ref in re.findall(r"url\(\s*['\"]?([^)'\"]*)", v) + re.findall(r"@import", v):
                if not ref.strip().startswith("#"):
                    raise SystemExit("%s: <%s> names another file (%s); a piece holds all it draws"
                                     % (path, el.tag.replace(SVG_NS, ""), ref))


def svg_pieces(folder):
    """The hand-kept SVG pieces of assets/art/FOLDER, in name order: (name, file, width, height),
    the file relative to assets/art, the size read from the svg's width and height. Only plain
    files of that folder count (no links, nothing below it), each at most 256 KiB and naming no
    other file, so what the game draws is what the folder holds."""
    if not re.fullmatch(r"[a-z][a-z0-9_]*", folder):
        raise SystemExit("a pieces folder is one lower-case name, not %r" % folder)
    art = os.path.join(REPO, "assets", "art")
    top = os.path.join(art, folder)
    if os.path.islink(top) or not os.path.isdir(top):
        return []
    pieces = []
    for entry in sorted(os.listdir(top)):
        if not entry.lower().endswith(".svg"):
            continue
        rel = "%s/%s" % (folder, entry)
        if not PIECE_NAME.fullmatch(entry):
            raise SystemExit("assets/art/%s: a piece's name is lower-case letters, digits and _ (at most 40), then .svg"
                             % rel)
        path = os.path.join(top, entry)
        st = os.lstat(path)
        if not stat.S_ISREG(st.st_mode):
            raise SystemExit("assets/art/%s: a piece is a plain file, not a link or a folder" % rel)
        if st.st_size > PIECE_MOST_BYTES:
            raise SystemExit("assets/art/%s: %d bytes, more than a piece may have (%d)" % (rel, st.st_size, PIECE_MOST_BYTES))
        with open(path, "rb") as f:
            data = f.read(PIECE_MOST_BYTES + 1)
        try:
            text = data.decode("utf-8")
            if re.search(r"<!(DOCTYPE|ENTITY)", text, re.I):
                raise SystemExit("assets/art/%s: a piece may not declare a DOCTYPE or entities" % rel)
            root = ET.fromstring(data)
        except (UnicodeDecodeError, ET.ParseError) as e:
            raise SystemExit("assets/art/%s: not a readable svg (%s)" % (rel, e))
        if root.tag != SVG_NS + "svg":
            raise SystemExit("assets/art/%s: the file's top element is not an svg" % rel)
        _no_outside_references("assets/art/" + rel, root)
        pieces.append((entry[:-4], rel, _side("assets/art/" + rel, root, "width"),
                       _side("assets/art/" + rel, root, "height")))
    return pieces


def camel(name):
    """party_hat -> PartyHat: a piece's name as part of a symbol name."""
    return "".join(w[:1].upper() + w[1:] for w in name.split("_"))
