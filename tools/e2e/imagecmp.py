"""Compares a photograph of the game's window with a stored reference, tolerant of what changes
between two good runs (font hinting, antialiasing, a pixel of shift, the pet breathing) and strict
about what a broken drawing changes (a missing layer, a wrong screen, a wrong colour).

Both pictures are reduced to SIZE by averaging (each pixel the mean of 3 x 3 window pixels), then
blurred a little more (a Gaussian of BLUR pixels), which swallows antialiasing and hinting and
spreads a thin line so that a shifted one changes its pixels little. A pixel is "off" when no
pixel of the other picture within one pixel of it is within THRESHOLD on every channel, both ways
round, so an edge moved by a pixel or two of the window is not off, but a region drawn in another
colour is (white for the pale peach of a wall is 58 off on blue). Pixels the reference's mask
covers are not looked at (the parts that moved while the reference was taken). The pictures
match when at most SHARE of the looked-at pixels are off and no TILE x TILE square holds more than
TILE_SHARE of off pixels, so a small control drawn wrong fails even where the rest is right.

Pictures are read and written through ImageMagick's `convert` (binary PPM/PGM in between), so
nothing beyond python3 and ImageMagick is needed."""
import subprocess

SIZE = (240, 384)  # the 720 x 1152 window reduced three times; 800 x 1280 stage / 3.33
THRESHOLD = 32  # of 255, on the worst channel
BLUR = 1.0  # sigma, in pixels of SIZE
SHARE = 0.01
TILE = 12  # 36 window pixels, 40 stage pixels: about the size of a small control's face
TILE_SHARE = 0.25
MASK_GROW = 2  # pixels a moving part's mask reaches beyond what was seen to move


class Picture:
    """An RGB picture: width, height and bytes (3 a pixel, rows top down)."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, bytearray(data)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i], self.data[i + 1], self.data[i + 2]


def _parse_pnm(raw):
    """A binary P6 or P5 file: (magic, width, height, pixel bytes)."""
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        if raw[pos:pos + 1] == b"#":
            pos = raw.index(b"\n", pos)
            continue
        end = pos
        while not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    magic, w, h, top = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if top != 255:
        raise ValueError("expected 8-bit samples")
    return magic, w, h, raw[pos + 1:]


def read(path, reduce=False, blur=False):
    """A picture file as RGB; with `reduce`, averaged down to SIZE first; with `blur`, blurred as
    the comparison wants it."""
    args = ["convert", str(path), "-alpha", "off"]
    if reduce:
        args += ["-filter", "box", "-resize", f"{SIZE[0]}x{SIZE[1]}!"]
    if blur:
        args += ["-blur", f"0x{BLUR}"]
    raw = subprocess.run(args + ["-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    magic, w, h, data = _parse_pnm(raw)
    if magic != b"P6":
        raise ValueError(f"{path}: not an RGB picture")
    return Picture(w, h, data[:3 * w * h])


def write(picture, path):
    header = f"P6 {picture.width} {picture.height} 255\n".encode()
    subprocess.run(["convert", "ppm:-", str(path)], input=header + bytes(picture.data), check=True)


def read_mask(path):
    """A mask picture (white: not looked at) as a list of booleans, one a pixel."""
    raw = subprocess.run(["convert", str(path), "-colorspace", "Gray", "-depth", "8", "pgm:-"],
                         check=True, capture_output=True).stdout
    _, w, h, data = _parse_pnm(raw)
    if (w, h) != SIZE:
        raise ValueError(f"{path}: a mask must be {SIZE[0]} x {SIZE[1]}")
    return [v >= 128 for v in data[:w * h]]


def write_mask(mask, path):
    header = f"P5 {SIZE[0]} {SIZE[1]} 255\n".encode()
    subprocess.run(["convert", "pgm:-", str(path)], input=header + bytes(255 if m else 0 for m in mask), check=True)


def _near(a, b, i, x, y, w, h):
    """Whether a's pixel i has a pixel of b within one pixel of (x, y) within THRESHOLD."""
    ad = a.data
    r, g, bl = ad[3 * i], ad[3 * i + 1], ad[3 * i + 2]
    bd = b.data
    for ny in (y - 1, y, y + 1):
        if ny < 0 or ny >= h:
            continue
        for nx in (x - 1, x, x + 1):
            if nx < 0 or nx >= w:
                continue
            j = 3 * (ny * w + nx)
            if abs(bd[j] - r) <= THRESHOLD and abs(bd[j + 1] - g) <= THRESHOLD and abs(bd[j + 2] - bl) <= THRESHOLD:
                return True
    return False


def off_pixels(a, b, mask=None):
    """The indices of the pixels where the two pictures differ (see the module's note)."""
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError(f"sizes differ: {a.width} x {a.height} and {b.width} x {b.height}")
    w, h = a.width, a.height
    ad, bd = a.data, b.data
    off = []
    for i in range(w * h):
        k = 3 * i
        if (abs(ad[k] - bd[k]) <= THRESHOLD and abs(ad[k + 1] - bd[k + 1]) <= THRESHOLD
                and abs(ad[k + 2] - bd[k + 2]) <= THRESHOLD):
            continue  # the common case, cheap
        if mask is not None and mask[i]:
            continue
        x, y = i % w, i // w
        if not (_near(a, b, i, x, y, w, h) and _near(b, a, i, x, y, w, h)):
            off.append(i)
    return off


class Verdict:
    def __init__(self, off, looked, worst_tile, worst_at):
        self.off, self.looked, self.worst_tile, self.worst_at = off, looked, worst_tile, worst_at
        self.share = len(off) / looked if looked else 0.0
        self.ok = self.share <= SHARE and worst_tile <= TILE_SHARE

    def __str__(self):
        tx, ty = self.worst_at
        return (f"{100 * self.share:.2f} % of the pixels off (at most {100 * SHARE:.0f} %), worst square "
                f"{100 * self.worst_tile:.0f} % off (at most {100 * TILE_SHARE:.0f} %) at window "
                f"{tx * 3}, {ty * 3}")


def compare(reference, shot, mask=None):
    """How far `shot` is from `reference` (both SIZE and blurred), ignoring the mask's pixels."""
    off = off_pixels(reference, shot, mask)
    w, h = reference.width, reference.height
    looked = w * h - (sum(mask) if mask else 0)
    tiles = {}
    for i in off:
        key = ((i % w) // TILE, (i // w) // TILE)
        tiles[key] = tiles.get(key, 0) + 1
    worst, at = 0.0, (0, 0)
    for (tx, ty), n in tiles.items():
        x0, y0 = tx * TILE, ty * TILE
        area = sum(1 for y in range(y0, min(y0 + TILE, h)) for x in range(x0, min(x0 + TILE, w))
                   if not (mask and mask[y * w + x]))
        if area and n / area > worst:
            worst, at = n / area, (x0, y0)
    return Verdict(off, looked, worst, at)


def moving_mask(captures):
    """The pixels that differ between the first and any other of several photographs (blurred) of
    one still screen, grown
    by MASK_GROW: what moves on its own there (the pet breathing, a pointing hand)."""
    w, h = SIZE
    seen = [False] * (w * h)
    for other in captures[1:]:
        for i in off_pixels(captures[0], other):
            seen[i] = True
    mask = [False] * (w * h)
    for i, s in enumerate(seen):
        if not s:
            continue
        x, y = i % w, i // w
        for ny in range(max(0, y - MASK_GROW), min(h, y + MASK_GROW + 1)):
            for nx in range(max(0, x - MASK_GROW), min(w, x + MASK_GROW + 1)):
                mask[ny * w + nx] = True
    return mask


def diff_picture(reference, shot, verdict, mask=None):
    """The shot dimmed, its off pixels red and the masked ones blue: where to look."""
    out = Picture(shot.width, shot.height, bytes(v // 3 + 120 for v in shot.data))
    if mask:
        for i, m in enumerate(mask):
            if m:
                out.data[3 * i + 2] = 255
    for i in verdict.off:
        out.data[3 * i:3 * i + 3] = b"\xff\x00\x00"
    return out
