#!/usr/bin/env python3
"""Measures the real window under Xvfb: the title, the room with the idle pet, petting, and a still screen.

Each scene is played by a fresh `burrow --stats` process on a fresh save, several runs
interleaved. Once the scene has settled, the process's CPU is read from /proc over a few
seconds (all threads, also those of libraries), its peak memory from /proc at the end, and the
frame times from its own --stats reports. The still screen (nothing in the game is ever
still) is bench_window's StillWindowSecond on the same display. Prints a Markdown table.

    tools/measure-window.py [--burrow build/burrow] [--runs 3] [--seconds 10] [--out FILE]

BURROW_PRESENT=texture in the environment measures the window drawn through SDL's renderer
instead of its surface (see docs/rendering.md).
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
TICK = os.sysconf("SC_CLK_TCK")
# The window the figures were taken in on the 800 x 1280 screen, whatever the game would choose.
WINDOW = "720x1152"

# The opening transition reaches the title after about 3.5 s; the room after another 2.
TO_ROOM = "wait 3.5\ntap goto_RoomScreen\nwait 2\n"


def stroke_lines(seconds):
    """Strokes across the pet's tummy, one after another, for about `seconds`."""
    one = "press bpart_chest_2\n" + "move +50 +0\nticks 2\n" * 4 + "release\nticks 12\n"
    return one * int(seconds * 60 / 20 + 1)


def scenes(seconds):
    hold = f"wait {seconds + 4}\nquit\n"
    return {
        # name: (script, seconds after the start when the scene has settled)
        "title": ("wait 3.5\n" + hold, 4.5),
        "room": (TO_ROOM + hold, 6.5),
        "petting": (TO_ROOM + stroke_lines(seconds + 4) + "quit\n", 7.0),
    }


def cpu_seconds(pid):
    """Process CPU (user + system) in seconds, and per thread name."""
    def ticks(stat):
        fields = stat[stat.rfind(")") + 2:].split()
        return int(fields[11]) + int(fields[12])
    total = ticks(pathlib.Path(f"/proc/{pid}/stat").read_text()) / TICK
    threads = {}
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            name = (task / "comm").read_text().strip()
            name = name.rstrip("0123456789:-") or name  # one line per kind of thread
            threads[name] = threads.get(name, 0) + ticks((task / "stat").read_text()) / TICK
        except OSError:
            pass
    return total, threads


def thread_count(pid):
    return len(list(pathlib.Path(f"/proc/{pid}/task").iterdir()))


def peak_rss_mb(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    return 0.0


def numbers(line):
    """`stats fps 59.8 frames 120 draw p50 0.4 p95 0.9 max 2.0 ms, push p50 ...`: name -> value."""
    words = line.replace(",", " ").replace("%", " ").split()
    out, section = {}, ""
    for i, w in enumerate(words[:-1]):
        if w in ("draw", "push", "present", "tick", "whole"):
            section = w
        try:
            value = float(words[i + 1])
        except ValueError:
            continue
        key = f"{section} {w}" if w in ("p50", "p95", "max") else w
        out.setdefault(key, value)
    return out


def run_scene(burrow, display, name, script, settle, seconds, work, pin, save=None, seed=3):
    """Plays `script` in a fresh game (on a fresh save, or one holding `save` as its main store) and
    measures it from `settle` seconds after the start for `seconds`."""
    data = work / f"data-{name}-{time.monotonic_ns()}"
    if save is not None:
        data.mkdir(parents=True)
        (data / "pomvela.json").write_text(save)
    script_file = work / f"{name}.script"
    script_file.write_text(script)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    start = time.monotonic()
    prefix = ["taskset", "-c", pin] if pin else []
    proc = subprocess.Popen(prefix + [str(burrow), "--stats", "--window", WINDOW, "--seed", str(seed), "--data-dir", str(data), "--script", str(script_file)],
                            env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    lines = []

    def read():
        for line in proc.stderr:
            lines.append((time.monotonic(), line.strip()))
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    time.sleep(max(0.0, settle - (time.monotonic() - start)))
    t0 = time.monotonic()
    cpu0, threads0 = cpu_seconds(proc.pid)
    nthreads = thread_count(proc.pid)
    time.sleep(seconds)
    cpu1, threads1 = cpu_seconds(proc.pid)
    t1 = time.monotonic()
    peak = peak_rss_mb(proc.pid)
    proc.wait(timeout=120)
    reader.join(timeout=5)
    if proc.returncode != 0:
        sys.exit(f"burrow failed on the {name} scene ({proc.returncode}): " + "\n".join(l for _, l in lines[-5:]))
    elapsed = t1 - t0
    reports = [numbers(l) for t, l in lines if l.startswith("stats fps") and t0 + 1.5 < t <= t1 + 0.5]
    first = next((float(l.split()[4]) for _, l in lines if l.startswith("stats first frame")), None)
    per_thread = {k: (threads1.get(k, 0) - threads0.get(k, 0)) / elapsed for k in threads1}
    return {
        "cpu": (cpu1 - cpu0) / elapsed,
        "peak": peak,
        "threads": nthreads,
        "first": first,
        "per_thread": per_thread,
        "reports": reports,
    }


def span(values, fmt):
    values = [v for v in values if v is not None]
    if not values:
        return "—"
    lo, hi = min(values), max(values)
    return fmt.format(lo) if fmt.format(lo) == fmt.format(hi) else fmt.format(lo) + " – " + fmt.format(hi)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--burrow", default=str(ROOT / "build" / "burrow"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=10, help="how long each scene is measured")
    ap.add_argument("--scenes", default="title,room,petting")
    ap.add_argument("--bench", default=str(ROOT / "build" / "bench_window"),
                    help="the window benchmark, for the still screen (skipped when missing)")
    ap.add_argument("--pin", help="run the game on these CPUs only (taskset -c LIST), e.g. 0,1")
    ap.add_argument("--out", help="also write the table to this file")
    args = ap.parse_args()

    work = pathlib.Path(tempfile.mkdtemp(prefix="burrow-measure-"))
    display = f":{200 + os.getpid() % 500}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "800x1280x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(50):
            if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        wanted = args.scenes.split(",")
        table = scenes(args.seconds)
        results = {name: [] for name in wanted}
        for run in range(args.runs):  # interleaved, so a busy moment of the machine spreads out
            for name in wanted:
                script, settle = table[name]
                r = run_scene(pathlib.Path(args.burrow), display, name, script, settle, args.seconds, work, args.pin)
                results[name].append(r)
                print(f"run {run + 1} {name}: {r['cpu']:.3f} cores, peak {r['peak']:.1f} MB, {r['threads']} threads, "
                      f"first frame {r['first']} ms; per thread: " +
                      ", ".join(f"{k} {v:.3f}" for k, v in sorted(r["per_thread"].items(), key=lambda kv: -kv[1])
                                if v >= 0.005), file=sys.stderr)
        still = []
        if pathlib.Path(args.bench).exists():
            for _ in range(args.runs):
                prefix = ["taskset", "-c", args.pin] if args.pin else []
                out = subprocess.run(prefix + [args.bench, "--benchmark_filter=StillWindow"], env=dict(os.environ, DISPLAY=display),
                                     capture_output=True, text=True).stdout
                for word in out.split():
                    if word.startswith("cores="):
                        v = word.split("=")[1]
                        still.append(float(v[:-1]) / 1000 if v.endswith("m") else float(v))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    rows = ["| scene | CPU (cores) | peak memory | frames a second | frame draw p50 / p95 (worst) | push p95 | present p95 | redrawn a frame | threads | first frame presented |",
            "|---|---|---|---|---|---|---|---|---|---|"]
    for name in wanted:
        rs = results[name]
        reps = [rep for r in rs for rep in r["reports"]]
        med = lambda key: statistics.median([rep[key] for rep in reps if key in rep]) if reps else None
        worst = max((rep.get("draw max", 0) for rep in reps), default=None)
        draw = "—" if not reps else f"{med('draw p50'):.2f} / {med('draw p95'):.2f} ms ({worst:.1f})"
        rows.append(f"| {name} | {span([r['cpu'] for r in rs], '{:.3f}')} | {span([r['peak'] for r in rs], '{:.0f}')} MB | "
                    f"{span([med('fps')], '{:.0f}')} | {draw} | "
                    f"{span([med('push p95')], '{:.2f}')} ms | {span([med('present p95')], '{:.2f}')} ms | "
                    f"{span([med('redrawn')], '{:.1f}')} % | {span([r['threads'] for r in rs], '{:.0f}')} | "
                    f"{span([r['first'] for r in rs], '{:.0f}')} ms |")
    if still:
        rows.append(f"| still screen (bench_window) | {span(still, '{:.3f}')} | — | — | nothing drawn | — | — | 0 % | — | — |")
    text = "\n".join(rows) + "\n"
    print(text, end="")
    if args.out:
        pathlib.Path(args.out).write_text(text)


if __name__ == "__main__":
    main()
