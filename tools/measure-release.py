#!/usr/bin/env python3
"""Measures the finished game against its budgets, in the real window under Xvfb.

The busiest screens of a game played past the tutorial (the title, the room, petting, the bath
washing, the wardrobe strip slid, the match-3 with boosters, fruit and balloons mid-game, feeding
with a drag), the stillest screen, the peak memory of a whole play-through, the start-up to the
first frame presented, and the store flush. Each screen is a fresh `burrow --stats` process
playing a script on a seeded save, the runs interleaved; CPU comes from /proc over the measured
seconds, frame times from the game's own --stats reports (every 2 s: the median of their p95s is
given, and the worst frame of all). Prints Markdown tables.

    tools/measure-release.py [--pin 12,13] [--cold] [--runs 3] [--only bath,wardrobe] [--out FILE]
    tools/measure-release.py --before OLD/burrow ...   # two builds by turns, run for run: a table each
    tools/measure-release.py --shots DIR    # each screen's script headless, a picture at the
                                            # start and the end of what is measured

Quality 3, an 800 x 1280 screen (the game opens a 720 x 1152 window on it).
"""
import argparse
import importlib.util
import json
import math
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
_spec = importlib.util.spec_from_file_location("measure_window", ROOT / "tools" / "measure-window.py")
mw = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(mw)

SCRIPTS = ROOT / "tests" / "scenario" / "scripts"

# Past the tutorial: the pet moves on its own, every screen is open, enough money and diamonds.
PAST = {"currentCharacterLevel": 2, "XP": 0.5, "playingFirstTime": False, "money": 5000, "diamonds": 100}
TO_ROOM = "wait 3.5\ntap goto_RoomScreen\nwait 2\n"


def repeat(block, block_seconds, seconds):
    return block * math.ceil(seconds / block_seconds)


def lather_and_rinse():
    """The sponge worked over the bunny until the bar is full, then the shower held over it."""
    return ("press button_sponge\nmove 400 640\nticks 210\nrelease\nwait 1\n"
            "press button_shower\nmove 400 560\nticks 210\nrelease\nwait 1.5\n")


def slide_strip():
    """A finger sliding the clothes strip 180 units to the left, lifted; the strip settles. 0.5 s."""
    return "press 330 1116\n" + "".join(f"move {330 - t * 15} 1116\nticks 1\n" for t in range(1, 13)) + "release\nticks 17\n"


def drag_food():
    """The food on the plate dragged up to the mouth; chewing (and, when full, the bite back). 5 s."""
    return ("press 400 1000\n" + "".join(f"move {400 + (t % 4) * 6} {1000 - t * 18}\nticks 1\n" for t in range(1, 21)) +
            "release\nticks 279\n")


def boosters():
    """The area booster three times, then the colour booster, each followed by its clearing, the
    refill and the cascades. 10 s."""
    area = "".join(f"tap booster_button_2\ntap r_{r}_c_{c}\nwait 2.5\n" for r, c in ((5, 3), (3, 6), (6, 6)))
    return area + "tap booster_button_3\ntap r_4_c_4\nwait 2.5\n"


def scenes(seconds):
    """name: (save, script, settle, measured seconds, what it is[, seed]); 3 unless given."""
    hold = f"wait {seconds + 4}\nquit\n"
    past = json.dumps(PAST)
    level19 = json.dumps(dict(PAST, currentMatchLevel=19, actualMatchLevel=19, boosterArray=[0, 0, 99, 99]))
    fed = json.dumps(dict(PAST, foodQuantityArray=[0] * 16 + [100000]))
    to_wardrobe = TO_ROOM + "tap goto_MapScreen\nwait 1.5\ntap goto_MALL\nwait 1.5\ntap goto_DRESSUP_tween\nwait 1.5\ntap frame_2\nwait 0.5\n"
    to_bath = TO_ROOM + "tap need_BATHMENU\nwait 1\ntap goto_BATH\nwait 1.5\n"
    to_match3 = TO_ROOM + "tap goto_MapScreen\nwait 1.5\ntap open_match3\nwait 0.5\ntap goto_Match3\nwait 3.5\n"
    to_games = TO_ROOM + "tap open_minigames\nwait 0.5\n"
    table = {
        "title": (past, "wait 3.5\n" + hold, 4.5, seconds, "the title"),
        "room": (past, TO_ROOM + hold, 6.5, seconds, "the room, the pet idle"),
        "petting": (past, TO_ROOM + mw.stroke_lines(seconds + 4) + "quit\n", 7.0, seconds, "petting, the heart burst"),
        # Gel, lather, rinse; foam, lather, rinse: the whole washing, foam and shower over the bunny.
        "bath": (past, to_bath + "tap button_dragAnim_1\nwait 1.5\n" + lather_and_rinse() +
                 "tap button_dragAnim_3\nwait 1.5\n" + lather_and_rinse() + "quit\n", 9.8, 18.5,
                 "the bath washing (foam, sponge, shower)"),
        "wardrobe": (past, to_wardrobe + repeat(slide_strip(), 0.5, seconds + 4) + "quit\n", 12.0, seconds,
                     "the wardrobe strip slid by a finger"),
        "match3": (level19, to_match3 + repeat(boosters(), 10, seconds + 4) + "quit\n", 13.0, seconds,
                   "the match-3, a booster every 2.5 s (level 19)"),
        # The mini-games' scripts swipe and tap blind: seeds whose games last (fruit ends at a cut
        # bomb, seed 2 after about 11 s of play; balloons with seed 8 last over 40 s).
        "fruit": (past, to_games + SCRIPTS.joinpath("fruit.txt").read_text() + "quit\n", 8.5, 8.0,
                  "fruit slicing mid-game", 2),
        "balloons": (past, to_games + SCRIPTS.joinpath("balloons.txt").read_text() + "quit\n", 20.0, seconds,
                     "balloon pop mid-game", 8),
        "feeding": (fed, TO_ROOM + "tap need_FOOD\nwait 1.5\n" + repeat(drag_food(), 5, seconds + 4) + "quit\n", 8.0,
                    seconds, "feeding, a food dragged to the mouth"),
        # The stillest screen of the game: nothing moves on the map but the need indicators, whose
        # labels fade between name and percentage without end (the settings panel leaves the room
        # and its pet moving under it).
        "map": (past, TO_ROOM + "tap goto_MapScreen\nwait 2\n" + hold, 8.0, seconds, "the map (the stillest screen)"),
    }
    # Each ends a couple of seconds after its measurement.
    return {name: (v[0], cut(v[1], v[2] + v[3] + 2)) + v[2:] for name, v in table.items()}


def script_seconds(line):
    words = line.split("#")[0].split()
    if len(words) == 2 and words[0] == "wait":
        return float(words[1])
    if len(words) == 2 and words[0] == "ticks":
        return int(words[1]) / 60
    return 0.0


def cut(script, seconds):
    """`script` up to where its game time reaches `seconds`, then quit."""
    out, now = [], 0.0
    for line in script.splitlines():
        if now >= seconds or line.strip() == "quit":
            break
        out.append(line)
        now += script_seconds(line)
    return "\n".join(out) + "\nquit\n"


def with_shots(script, marks):
    """`script` with a screenshot line where its game time first reaches each (seconds, file)."""
    out, now, marks = [], 0.0, sorted(marks)
    for line in script.splitlines():
        if line.strip() == "quit":
            break
        out.append(line)
        now += script_seconds(line)
        while marks and now >= marks[0][0]:
            out.append(f"screenshot {marks.pop(0)[1]}")
    return "\n".join(out + [f"screenshot {f}" for _, f in marks]) + "\n"


def take_shots(burrow, wanted, table, folder):
    """Each scene headless, with a picture where its measurement starts and ends."""
    folder.mkdir(parents=True, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix="burrow-shots-"))
    try:
        for name in wanted:
            save, script, settle, seconds, _, seed = (table[name] + (3,))[:6]
            data = work / name
            data.mkdir()
            (data / "pomvela.json").write_text(save)
            # The window starts playing about a fifth of a second late; game time is what the script counts.
            text = with_shots(script, [(settle, folder / f"{name}-start.png"), (settle + seconds, folder / f"{name}-end.png")])
            (work / f"{name}.txt").write_text(text)
            r = subprocess.run([str(burrow), "--headless", "--seed", str(seed), "--data-dir", str(data), "--script",
                                str(work / f"{name}.txt")], capture_output=True, text=True)
            print(f"{name}: exit {r.returncode} {r.stderr.strip()[-300:]}", file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def play_through(burrow, display, work, pin):
    """The first run's tutorial, then the wardrobe on the save it left; balloon pop and the first
    match-3 level on their own saves and seeds (their scripts tap blind): each a process in the
    window playing to its end. Returns [(what, peak MB)], VmHWM read from /proc while each runs."""
    work = work / f"play-{time.monotonic_ns()}"  # each play-through (of either build) on fresh saves
    work.mkdir()
    data = work / "play-through"
    # At level 1 the map leads only to the match-3: the wardrobe through the room's shop.
    wardrobe = (TO_ROOM + "tap shop\nwait 0.3\ntap goto_DRESSUP_tween\nwait 1.5\n" +
                "".join(f"tap frame_{i}\nwait 0.5\n" + slide_strip() * 4 for i in range(2, 8)) + "wait 1\n")
    balloons, match3 = work / "balloons", work / "match3"
    for folder, save in ((balloons, PAST), (match3, {"currentCharacterLevel": 2, "XP": 0.5, "diamonds": 3})):
        folder.mkdir(parents=True)
        (folder / "pomvela.json").write_text(json.dumps(save))
    parts = [("the first-run tutorial", data, SCRIPTS.joinpath("first_run.txt").read_text() + "wait 2\n", 4),
             ("then the wardrobe, every card slid through", data, wardrobe, 3),
             ("balloon pop to its end", balloons, TO_ROOM + "tap open_minigames\nwait 0.5\n" +
              SCRIPTS.joinpath("balloons.txt").read_text() + "wait 2\n", 5),
             ("the first match-3 level to the next", match3, SCRIPTS.joinpath("match3_level1.txt").read_text() + "wait 2\n", 1)]
    out = []
    for what, folder, script, seed in parts:
        file = work / "play.txt"
        file.write_text(script + "quit\n")
        prefix = ["taskset", "-c", pin] if pin else []
        proc = subprocess.Popen(prefix + [str(burrow), "--window", mw.WINDOW, "--seed", str(seed), "--data-dir", str(folder), "--script", str(file)],
                                env=dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        peak = 0.0
        while proc.poll() is None:
            try:
                peak = max(peak, mw.peak_rss_mb(proc.pid))
            except OSError:
                pass
            time.sleep(0.2)
        err = proc.stderr.read()
        if proc.returncode != 0:
            sys.exit(f"the play-through failed at {what} ({proc.returncode}): {err[-400:]}")
        out.append((what, peak))
    return out


def start_ups(burrow, display, work, pin, runs, cold):
    """ms from the process's start to the first frame presented: (cold runs, warm runs). A cold run
    follows a drop of the page cache (root only), so the program, its libraries and its art are read
    from the disk. `burrow` may be a list of builds: each start is made by each of them in turn, and
    a list of (cold, warm) comes back."""
    if isinstance(burrow, list):
        out = [([], []) for _ in burrow]
        for _ in range(runs):
            for i, b in enumerate(burrow):
                c, w = start_ups(b, display, work, pin, 1, cold)
                out[i][0].extend(c)
                out[i][1].extend(w)
        return out
    script = work / "start.txt"
    script.write_text("wait 0.5\nquit\n")
    def one():
        prefix = ["taskset", "-c", pin] if pin else []
        r = subprocess.run(prefix + [str(burrow), "--window", mw.WINDOW, "--stats", "--data-dir", str(work / f"start-{time.monotonic_ns()}"),
                                     "--script", str(script)],
                           env=dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy"), capture_output=True, text=True)
        for line in r.stderr.splitlines():
            if line.startswith("stats first frame presented"):
                return float(line.split()[4])
        return None
    colds, warms = [], []
    for _ in range(runs):
        if cold:
            subprocess.run(["sync"])
            pathlib.Path("/proc/sys/vm/drop_caches").write_text("3\n")
            colds.append(one())
        warms.extend(one() for _ in range(3))
    return colds, warms


def bench_counters(program, pin, flt):
    """Google Benchmark counters of the benchmarks matching `flt`: {name: {counter: value}}."""
    prefix = ["taskset", "-c", pin] if pin else []
    r = subprocess.run(prefix + [str(program), f"--benchmark_filter={flt}", "--benchmark_format=json"],
                       capture_output=True, text=True, env=os.environ)
    try:
        return {b["name"]: b for b in json.loads(r.stdout)["benchmarks"]}
    except (ValueError, KeyError):
        return {}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--burrow", default=str(ROOT / "build" / "burrow"))
    ap.add_argument("--before", help="another build, run by turns with --burrow (a table each)")
    ap.add_argument("--build", default=str(ROOT / "build"), help="where the benchmarks are")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=10, help="how long most screens are measured")
    ap.add_argument("--only", help="these screens only (comma-separated), nothing else")
    ap.add_argument("--pin", help="the game's CPUs (taskset -c LIST), e.g. 12,13; the one-core benches get the last")
    ap.add_argument("--display", default=f":{700 + os.getpid() % 20}", help="the Xvfb display to start")
    ap.add_argument("--play-runs", type=int, default=1, help="play-throughs (about 5 minutes each)")
    ap.add_argument("--cold", action="store_true", help="also start-ups after dropping the page cache (root)")
    ap.add_argument("--shots", help="play each screen headless and write its pictures to this folder, nothing else")
    ap.add_argument("--out", help="also write the tables to this file")
    args = ap.parse_args()
    table = scenes(args.seconds)
    wanted = args.only.split(",") if args.only else list(table)
    if args.shots:
        take_shots(args.burrow, wanted, table, pathlib.Path(args.shots))
        return
    one_core = args.pin.split(",")[-1] if args.pin else None
    work = pathlib.Path(tempfile.mkdtemp(prefix="burrow-release-"))
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "800x1280x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    builds = ([("before", args.before)] if args.before else []) + [("after" if args.before else "", args.burrow)]
    results = {(label, name): [] for label, _ in builds for name in wanted}
    extras = {label: {} for label, _ in builds}
    try:
        for _ in range(50):
            if subprocess.run(["xdpyinfo", "-display", args.display], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        for run in range(args.runs):  # interleaved, so a busy moment of the machine spreads out
            for name in wanted:
                for label, burrow in builds:
                    save, script, settle, seconds, _, seed = (table[name] + (3,))[:6]
                    r = mw.run_scene(pathlib.Path(burrow), args.display, name, script, settle, seconds, work,
                                     args.pin, save=save, seed=seed)
                    results[(label, name)].append(r)
                    print(f"run {run + 1} {label} {name}: {r['cpu']:.3f} cores, peak {r['peak']:.1f} MB; " +
                          ", ".join(f"{k} {v:.3f}" for k, v in sorted(r["per_thread"].items(), key=lambda kv: -kv[1])
                                    if v >= 0.005), file=sys.stderr)
        if not args.only:
            extra = extras[builds[-1][0]]
            extra["still"] = []
            for _ in range(args.runs):
                b = bench_counters(pathlib.Path(args.build) / "bench_window", args.pin, "StillWindow")
                extra["still"] += [v["cores"] for v in b.values() if "cores" in v]
            # A minute in the room: the peak of a room scene measured for 60 s.
            minute = scenes(60)["room"]
            for label, _ in builds:
                extras[label]["play"] = []
                extras[label]["minute"] = []
            for _ in range(args.runs):
                for label, burrow in builds:
                    r = mw.run_scene(pathlib.Path(burrow), args.display, "minute", minute[1], minute[2], minute[3],
                                     work, args.pin, save=minute[0])
                    extras[label]["minute"].append(r["peak"])
            for _ in range(args.play_runs):
                for label, burrow in builds:
                    extras[label]["play"].append(play_through(pathlib.Path(burrow), args.display, work, args.pin))
            starts = start_ups([pathlib.Path(b) for _, b in builds], args.display, work, args.pin, args.runs, args.cold)
            for (label, _), start in zip(builds, starts):
                extras[label]["start"] = start
            extra["flush"] = []
            for _ in range(args.runs):
                b = bench_counters(pathlib.Path(args.build) / "bench_store_flush", one_core, ".")
                per_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
                extra["flush"].append({k.split("/")[0] + " median": v["real_time"] * per_ms[v.get("time_unit", "ns")]
                                       for k, v in b.items() if k.endswith("_median")})
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    text = "".join(tables(label, wanted, table, {n: results[(label, n)] for n in wanted}, extras[label])
                   for label, _ in builds)
    print(text, end="")
    if args.out:
        pathlib.Path(args.out).write_text(text)


def tables(label, wanted, table, results, extra):
    """The Markdown tables of one build's runs (headed by `label` when there are two builds)."""
    span = mw.span
    rows = ([f"**{label}**", ""] if label else []) + ["| screen | CPU (cores) | frame p95: draw / push / present / whole, ms (worst whole) | fps | redrawn a frame | peak memory |",
            "|---|---|---|---|---|---|"]
    for name in wanted:
        rs = results[name]
        def run_p95(r, key):
            v = [rep[key] for rep in r["reports"] if key in rep]
            return statistics.median(v) if v else None
        cols = []
        for key in ("draw p95", "push p95", "present p95", "whole p95"):
            cols.append(span([run_p95(r, key) for r in rs], "{:.2f}"))
        worst = max((rep.get("whole max", rep.get("draw max", 0)) for r in rs for rep in r["reports"]), default=None)
        fps = span([run_p95(r, "fps") for r in rs], "{:.0f}")
        redrawn = span([run_p95(r, "redrawn") for r in rs], "{:.1f}")
        rows.append(f"| {table[name][4]} | {span([r['cpu'] for r in rs], '{:.3f}')} | {' / '.join(cols)} "
                    f"({'—' if worst is None else f'{worst:.1f}'}) | {fps} | {redrawn} % | {span([r['peak'] for r in rs], '{:.0f}')} MB |")
    text = "\n".join(rows) + "\n"
    if "play" in extra:
        text += "\n| also | measured |\n|---|---|\n"
        if "still" in extra:
            text += f"| a still window (bench_window StillWindowSecond), CPU | {span(extra['still'], '{:.4f}')} cores |\n"
        text += f"| peak memory (VmHWM), a minute in the room | {span(extra['minute'], '{:.1f}')} MB |\n"
        for i, (what, _) in enumerate(extra["play"][0]):
            text += f"| peak memory (VmHWM), {what} | {span([p[i][1] for p in extra['play']], '{:.1f}')} MB |\n"
        colds, warms = extra["start"]
        if colds:
            text += f"| start-up to the first frame presented, cold (page cache dropped) | {span(colds, '{:.0f}')} ms |\n"
        text += f"| start-up to the first frame presented, warm | {span(warms, '{:.0f}')} ms (median {statistics.median([w for w in warms if w is not None]):.0f}) |\n"
        for name in extra["flush"][0] if extra.get("flush") else []:
            text += f"| {name} (bench_store_flush) | {span([f.get(name) for f in extra['flush']], '{:.3f}')} ms |\n"
    return text + "\n"


if __name__ == "__main__":
    main()
