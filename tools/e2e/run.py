#!/usr/bin/env python3
"""Plays the game in a real X window under Xvfb with real X input (xdotool) and compares a
photograph of the window at each step with its stored reference.

    tools/e2e/run.py [--burrow build/burrow] [--plan tests/e2e/plan.txt] [--update] [--only NAME]

The plan (tests/e2e/plan.txt) is written in the words of the automation script, with names of
objects, never window pixels: the game is started with a script that only writes its display
tree (`dump`) a few times a second, and each name is found in the latest tree, as `tap` finds it,
at its centre on the stage, then mapped to the window. See docs/automation.md and the plan's own
head for its commands. Every wait for the game is a wait for something to show (with a generous
time limit) or a pause for an animation the game plays in its own time (a shell game's
shuffle), so a slow machine only makes the run longer.

On a mismatch it stops with the step's line, and writes the shot, the reference and a picture of
the differences (red: off, blue: masked) to --out. With --update it writes the references (and the
masks of what moves on each screen) in place of comparing: review them before committing
(README, "Played in a real window").
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import pathlib
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import imagecmp  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
STAGE_W, STAGE_H = 800, 1280
DUMP_EVERY = 0.2  # seconds of game time between two trees written by the game
FIND_LIMIT = 30.0  # seconds to wait for a control to show (a slow machine, a long transition)
SHOT_LIMIT = 12.0  # seconds a screen may take to come to match its reference
# The window the references were taken in, whatever the game would choose on this screen.
WINDOW = "720x1152"


class Failure(Exception):
    pass


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, stdout=subprocess.DEVNULL)


# --- the display tree -------------------------------------------------------------------------

def walk(node, parents=()):
    """Every node depth first, in drawing order, with its parents (nearest last)."""
    yield node, parents
    for c in node.get("children", []):
        yield from walk(c, parents + (node,))


def shown(node, parents):
    return node.get("visible", False) and all(p.get("visible", False) for p in parents)


def ends_path(node, parents, names):
    chain = list(parents) + [node]
    if len(names) > len(chain):
        return False
    return [n.get("name") for n in chain[-len(names):]] == names


def find(tree, name):
    """The node `tap NAME` touches: the last shown one of that name, or ending that path."""
    names = [n for n in name.split("/") if n]
    found = []
    for node, parents in walk(tree):
        if node.get("name") != names[-1]:
            continue
        full = len(names) > 1 and [p.get("name") for p in parents[1:]] + [node.get("name")] == names
        if len(names) == 1 or full or ends_path(node, parents, names):
            found.append((node, parents))
    for node, parents in reversed(found):
        if shown(node, parents):
            return node
    return None


# --- the game in its window ---------------------------------------------------------------------

class Game:
    def __init__(self, burrow, display, work, pin):
        self.burrow, self.display, self.work, self.pin = burrow, display, work, pin
        self.data = work / "data"
        self.live = work / "live.json"
        self.proc = None
        self.window = None
        self.pointer = (0.0, 0.0)
        self.down = False
        self.log = None
        self.memory = []  # per game started: [peak resident MB, largest anonymous MB seen]

    def sample_memory(self):
        """The game's peak resident memory, and the largest anonymous memory seen (heap, stacks,
        pictures: what is the game's own, leaving out the mapped code of its libraries)."""
        if self.proc is None or not self.memory:
            return
        try:
            status = pathlib.Path(f"/proc/{self.proc.pid}/status").read_text()
            rollup = pathlib.Path(f"/proc/{self.proc.pid}/smaps_rollup").read_text()
        except OSError:
            return
        kb = {l.split(":")[0]: int(l.split()[1]) for l in (status + rollup).splitlines()
              if l.split(":")[0] in ("VmHWM", "Anonymous")}
        last = self.memory[-1]
        last[0] = max(last[0], kb.get("VmHWM", 0) / 1024)
        last[1] = max(last[1], kb.get("Anonymous", 0) / 1024)

    # the process
    def start(self, args):
        probe = self.work / "probe.txt"
        # An hour of trees; after that the game goes on without writing them.
        probe.write_text(f"wait {DUMP_EVERY}\ndump {self.live}\n" * int(3600 / DUMP_EVERY))
        if self.live.exists():
            self.live.unlink()
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        prefix = ["taskset", "-c", self.pin] if self.pin else []
        if self.log is None:
            self.log = open(self.work / "burrow.log", "a")
        self.proc = subprocess.Popen(prefix + [str(self.burrow), "--window", WINDOW, "--data-dir", str(self.data),
                                               "--script", str(probe), *args],
                                     env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.memory.append([0.0, 0.0])
        deadline = time.monotonic() + FIND_LIMIT
        self.window = None
        while time.monotonic() < deadline and self.window is None:
            if self.proc.poll() is not None:
                raise Failure(f"the game ended as it started (exit code {self.proc.returncode})")
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Burrow$"], env=env,
                               capture_output=True, text=True)
            if r.returncode == 0 and r.stdout.split():
                self.window = r.stdout.split()[0]
            else:
                time.sleep(0.1)
        if self.window is None:
            raise Failure("no window named Burrow showed")
        self.tree()  # the first tree: the game is up and playing its script
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                             capture_output=True, text=True, check=True).stdout
        g = dict(line.split("=", 1) for line in geo.split())
        self.x0, self.y0, self.w, self.h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        # The stage is scaled to fit the window and centred in it (letterboxed).
        self.scale = min(self.w / STAGE_W, self.h / STAGE_H)
        self.ox = (self.w - STAGE_W * self.scale) / 2
        self.oy = (self.h - STAGE_H * self.scale) / 2

    def wait_exit(self, limit=FIND_LIMIT):
        self.sample_memory()
        try:
            code = self.proc.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end within {limit:.0f} s")
        if code != 0:
            raise Failure(f"the game ended with exit code {code}")
        self.proc = None

    def stop(self):
        self.sample_memory()
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc = None

    # what the game shows
    def dump(self, newer_than=0.0):
        """The latest tree the game wrote (after `newer_than`, a time.time())."""
        deadline = time.monotonic() + FIND_LIMIT
        while time.monotonic() < deadline:
            if self.proc is not None and self.proc.poll() is not None:
                raise Failure(f"the game ended (exit code {self.proc.returncode})")
            try:
                if self.live.stat().st_mtime > newer_than:
                    self.sample_memory()
                    return json.loads(self.live.read_text())
            except (OSError, ValueError):
                pass  # not there yet, or being written
            time.sleep(0.03)
        raise Failure("the game stopped writing its tree")

    def tree(self, newer_than=0.0):
        return self.dump(newer_than)["tree"]

    def wait_for(self, name, limit=FIND_LIMIT):
        """The node of that name once it shows with something drawn to touch."""
        deadline = time.monotonic() + limit
        while True:
            t = time.time()
            node = find(self.tree(), name)
            if node is not None and node.get("bounds"):
                return node
            if time.monotonic() > deadline:
                raise Failure(f'"{name}" did not show within {limit:.0f} s')
            self.dump(t)

    def where(self, words):
        """A stage point: `X Y`, `+DX +DY` from the pointer, or the centre of a named object."""
        if len(words) == 2:
            if words[0][0] in "+-" and words[1][0] in "+-":
                return self.pointer[0] + float(words[0]), self.pointer[1] + float(words[1])
            return float(words[0]), float(words[1])
        x, y, w, h = self.wait_for(words[0])["bounds"]
        return x + w / 2, y + h / 2

    # real input
    def screen_point(self, p):
        return (round(self.x0 + self.ox + p[0] * self.scale), round(self.y0 + self.oy + p[1] * self.scale))

    def put(self, p):
        self.pointer = p
        xdo("mousemove", *self.screen_point(p))

    def glide(self, to, seconds=0.25):
        """Moves the pointer there in small steps, as a finger drags."""
        start = self.pointer
        steps = max(2, int(seconds / 0.02))
        for i in range(1, steps + 1):
            f = i / steps
            self.put((start[0] + (to[0] - start[0]) * f, start[1] + (to[1] - start[1]) * f))
            time.sleep(seconds / steps)

    def press(self, p):
        self.put(p)
        time.sleep(0.05)
        xdo("mousedown", 1)
        self.down = True

    def release(self):
        xdo("mouseup", 1)
        self.down = False

    def scrub(self, seconds):
        """Keeps the finger down, rubbing in small circles around where it is."""
        cx, cy = self.pointer
        end = time.monotonic() + seconds
        k = 0
        while time.monotonic() < end:
            dx, dy = ((12, 0), (0, 12), (-12, 0), (0, -12))[k % 4]
            self.put((cx + dx, cy + dy))
            k += 1
            time.sleep(0.04)
        self.put((cx, cy))

    def key(self, name):
        xdo("windowfocus", self.window)
        time.sleep(0.1)
        xdo("key", name)

    def close(self):
        """What the window's close button does: WM_DELETE_WINDOW sent to the window (Xvfb runs no
        window manager to draw the button)."""
        send_delete_window(self.display, int(self.window))

    def photograph(self, path):
        subprocess.run(["import", "-window", self.window, str(path)], check=True,
                       env=dict(os.environ, DISPLAY=self.display))


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display, window):
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)]
    x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure(f"cannot open the display {display} to close the window")
    ev = _Event()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = window
    ev.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    ev.xclient.data[1] = 0  # CurrentTime
    x.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev))
    x.XFlush(dpy)
    x.XCloseDisplay(dpy)


# --- the match-3, played from the board it shows ------------------------------------------------

def board(tree):
    cells = {}
    for node, parents in walk(tree):
        n = node.get("name", "")
        if n.startswith("r_") and "_c_" in n and shown(node, parents):
            r, c = n[2:].split("_c_")
            cells[(int(r), int(c))] = (node.get("frame"), node.get("x"), node.get("y"), node.get("alpha"))
    return cells


def best_swap(cells):
    """The swap of two neighbours that lines up the most gems of one colour (codes 1 to 7)."""
    colour = {k: v[0] for k, v in cells.items() if isinstance(v[0], int) and 1 <= v[0] <= 7}

    def run_at(grid, r, c):
        col = grid.get((r, c))
        if col is None:
            return 0
        best = 0
        for dr, dc in ((0, 1), (1, 0)):
            n = 1
            for s in (1, -1):
                k = 1
                while grid.get((r + s * dr * k, c + s * dc * k)) == col:
                    n += 1
                    k += 1
            best = max(best, n if n >= 3 else 0)
        return best

    choice, score = None, 0
    for (r, c) in sorted(colour):
        for d in ((0, 1), (1, 0)):
            o = (r + d[0], c + d[1])
            if o not in colour:
                continue
            g = dict(colour)
            g[(r, c)], g[o] = g[o], g[(r, c)]
            s = run_at(g, r, c) + run_at(g, *o)
            if s > score:
                choice, score = ((r, c), o), s
    return choice


def play_match3(game, end_name, limit=180.0):
    """Swaps by dragging until `end_name` shows; between two swaps the board comes to rest."""
    deadline = time.monotonic() + limit
    swaps = 0
    while time.monotonic() < deadline:
        # At rest: the same board in trees written 0.6 s apart.
        t = time.time()
        first = game.dump(t)["tree"]
        if find(first, end_name):
            return swaps
        time.sleep(0.8)
        second = game.tree(time.time())
        if find(second, end_name):
            return swaps
        cells = board(second)
        if not cells or cells != board(first):
            continue
        move = best_swap(cells)
        if move is None:
            time.sleep(0.5)
            continue
        (r, c), (r2, c2) = move
        a = game.where([f"r_{r}_c_{c}"])
        b = game.where([f"r_{r2}_c_{c2}"])
        game.press(a)
        game.glide(b, 0.2)
        time.sleep(0.05)
        game.release()
        swaps += 1
        time.sleep(0.3)
    raise Failure(f'"{end_name}" did not show within {limit:.0f} s of play')


# --- the plan -----------------------------------------------------------------------------------

def run(args):
    plan_file = pathlib.Path(args.plan)
    refs = pathlib.Path(args.references)
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix="burrow-e2e-"))
    # The screen of a phone held upright, as measure-window.py uses, with the window at WINDOW.
    screen = ["-screen", "0", "800x1280x24", "-nolisten", "tcp"]
    if args.display:
        display = args.display
        xvfb = subprocess.Popen(["Xvfb", display, *screen], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
    else:  # the first free display
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), *screen],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
    os.environ["DISPLAY"] = display
    if args.verbose:
        print(f"display {display}, scratch folder {work}", flush=True)
    game = Game(pathlib.Path(args.burrow), display, work, args.pin)
    shots, started = 0, time.monotonic()
    last_data = {}
    lines = plan_file.read_text().splitlines()
    here = ""
    try:
        for no, raw in enumerate(lines, 1):
            words = shlex.split(raw, comments=True)
            if not words:
                continue
            verb, rest = words[0], words[1:]
            here = f"{plan_file.name}:{no}: {raw.strip()}"
            if args.verbose:
                print(f"{time.monotonic() - started:6.1f} s  {raw.strip()}", flush=True)
            if verb == "fresh":  # an empty data folder, or one file in it
                shutil.rmtree(game.data, ignore_errors=True)
                game.data.mkdir()
                if rest:  # the JSON as written, quotes and all
                    (game.data / rest[0]).write_text(raw.split(None, 2)[2])
            elif verb == "write":  # write FILE JSON: one more file in the data folder (FILE may hold folders)
                (game.data / rest[0]).parent.mkdir(parents=True, exist_ok=True)
                (game.data / rest[0]).write_text(raw.split(None, 2)[2])
            elif verb == "start":  # an argument "data:NAME" names a file of the data folder
                game.start([str(game.data / w[5:]) if w.startswith("data:") else w for w in rest])
            elif verb == "ends":
                game.wait_exit()
            elif verb == "wait":
                time.sleep(float(rest[0]))
            elif verb == "until":
                game.wait_for(rest[0], float(rest[1]) if len(rest) > 1 else FIND_LIMIT)
            elif verb == "screen":
                deadline = time.monotonic() + FIND_LIMIT
                while game.dump(time.time()).get("screen") != rest[0]:
                    if time.monotonic() > deadline:
                        raise Failure(f"the screen {rest[0]} did not show")
            elif verb == "expect":  # expect KEY.KEY VALUE: in the game's own dump
                value = game.dump(time.time())
                for k in rest[0].split("."):
                    value = value.get(k) if isinstance(value, dict) else None
                if value != json.loads(rest[1]):
                    raise Failure(f"{rest[0]} is {json.dumps(value)}, not {rest[1]}")
            elif verb == "tap":
                p = game.where(rest)
                game.press(p)
                time.sleep(0.06)
                game.release()
                time.sleep(0.15)
            elif verb == "press":
                game.press(game.where(rest))
            elif verb == "move":
                game.glide(game.where(rest), float(os.environ.get("E2E_GLIDE", "0.3")))
            elif verb == "scrub":
                game.scrub(float(rest[0]))
            elif verb == "release":
                game.release()
                time.sleep(0.1)
            elif verb == "key":
                game.key(rest[0])
            elif verb == "close":
                last_data = game.dump(time.time()).get("data", {})
                game.close()
            elif verb == "saved":  # saved KEY...: the main store holds what the game last showed
                # The main store is the child's who played last, in that child's folder.
                child = json.loads((game.data / "BurrowProfiles.json").read_text()).get("current", 1)
                stored = json.loads((game.data / "profiles" / str(child) / "pomvela.json").read_text())
                for k in rest:
                    if stored.get(k) != last_data.get(k):
                        raise Failure(f"the store's {k} is {stored.get(k)}, the game showed {last_data.get(k)}")
            elif verb == "match3":
                print(f"match-3: {play_match3(game, rest[0])} swaps", flush=True)
            elif verb == "shot":  # shot NAME [SETTLE] [hide=NAME,NAME]
                if args.only and rest[0] != args.only:
                    continue
                shots += 1
                hide = [w.split("=", 1)[1].split(",") for w in rest[1:] if w.startswith("hide=")]
                numbers = [float(w) for w in rest[1:] if not w.startswith("hide=")]
                shoot(game, rest[0], numbers[0] if numbers else 1.0, hide[0] if hide else [], refs, out, work,
                      args.update)
            else:
                raise Failure(f"unknown plan command {verb}")
        game.stop()
    except (Failure, subprocess.CalledProcessError) as e:
        if game.window and game.proc and game.proc.poll() is None:
            try:
                game.photograph(out / "failed.png")
            except subprocess.CalledProcessError:
                pass
        game.stop()
        log = (work / "burrow.log").read_text() if (work / "burrow.log").exists() else ""
        print(f"e2e: failed at {here}\n  {e}", file=sys.stderr)
        if log.strip():
            print("  the game said: " + log.strip()[-800:], file=sys.stderr)
        return 1
    finally:
        if game.log:
            game.log.close()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    what = "written" if args.update else "matched"
    print(f"e2e: {shots} screens {what} in {time.monotonic() - started:.0f} s")
    print("e2e: peak memory of each game started (resident / anonymous: heap, stacks, pictures): "
          + ", ".join(f"{rss:.1f} / {own:.1f} MB" for rss, own in game.memory))
    return 0


def hidden(game, names):
    """The pixels of SIZE that the named objects cover (a clock's digits): left out of the shot."""
    w, h = imagecmp.SIZE
    mask = [False] * (w * h)
    tree = game.tree(time.time())
    for name in names:
        node = find(tree, name)
        if node is None or not node.get("bounds"):
            raise Failure(f'"{name}", to be left out of the shot, is not shown')
        x, y, bw, bh = node["bounds"]
        # stage -> window -> the reduced picture
        fx, fy = w / game.w, h / game.h
        x0, y0 = (game.ox + x * game.scale) * fx, (game.oy + y * game.scale) * fy
        x1, y1 = x0 + bw * game.scale * fx, y0 + bh * game.scale * fy
        for py in range(max(0, int(y0)), min(h, int(y1) + 1)):
            for px in range(max(0, int(x0)), min(w, int(x1) + 1)):
                mask[py * w + px] = True
    return mask


def shoot(game, name, settle, hide, refs, out, work, update):
    """Photographs the window once the screen has settled, and compares it with the reference
    until it matches or SHOT_LIMIT passes (a transition still running, a slow machine)."""
    ref_path, mask_path = refs / f"{name}.png", refs / f"{name}.mask.png"
    time.sleep(settle)
    raw = work / f"{name}.png"
    if update:
        captures = []
        for i in range(4):  # over 1.5 s: what moves on its own there becomes the mask
            game.photograph(raw)
            if i == 0:
                first = imagecmp.read(raw, reduce=True)
            captures.append(imagecmp.read(raw, reduce=True, blur=True))
            time.sleep(0.5)
        refs.mkdir(parents=True, exist_ok=True)
        imagecmp.write(first, ref_path)
        mask = imagecmp.moving_mask(captures)
        if hide:
            mask = [a or b for a, b in zip(mask, hidden(game, hide))]
        imagecmp.write_mask(mask, mask_path)
        print(f"  {name}: written, {100 * sum(mask) / len(mask):.1f} % masked as moving", flush=True)
        return
    if not ref_path.exists():
        raise Failure(f"no reference {ref_path.name} (run with --update, then review it)")
    reference = imagecmp.read(ref_path, blur=True)
    mask = imagecmp.read_mask(mask_path) if mask_path.exists() else None
    deadline = time.monotonic() + SHOT_LIMIT
    while True:
        game.photograph(raw)
        shot = imagecmp.read(raw, reduce=True, blur=True)
        verdict = imagecmp.compare(reference, shot, mask)
        if verdict.ok:
            return
        if time.monotonic() > deadline:
            break
        time.sleep(0.4)
    sharp = imagecmp.read(raw, reduce=True)
    imagecmp.write(sharp, out / f"{name}.shot.png")
    shutil.copy(ref_path, out / f"{name}.reference.png")
    imagecmp.write(imagecmp.diff_picture(reference, sharp, verdict, mask), out / f"{name}.diff.png")
    raise Failure(f"the screen {name} differs from its reference: {verdict}; see {out / (name + '.diff.png')}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--burrow", default=str(ROOT / "build" / "burrow"))
    ap.add_argument("--plan", default=str(ROOT / "tests" / "e2e" / "plan.txt"))
    ap.add_argument("--references", default=str(ROOT / "tests" / "e2e" / "references"))
    ap.add_argument("--out", default=str(ROOT / "build" / "e2e"), help="where a failure's pictures go")
    ap.add_argument("--update", action="store_true", help="write the references in place of comparing")
    ap.add_argument("--only", help="photograph only this step (the others are played)")
    ap.add_argument("--display", help="the X display to start Xvfb on (default: the first free one)")
    ap.add_argument("--pin", help="run the game on these CPUs only (taskset -c LIST)")
    ap.add_argument("-v", "--verbose", action="store_true", help="print each step as it plays")
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            sys.exit(f"e2e: {tool} is missing (tools/setup.sh installs it)")
    # Stopped from outside (the test command giving up), the cleanup below still ends the game
    # and the X server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(run(args))


if __name__ == "__main__":
    main()
