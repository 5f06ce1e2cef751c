#!/usr/bin/env python3
"""Start-up to the first frame presented in the real window (under Xvfb), in English and with
each given language chosen: fresh `burrow --stats --lang LANG` processes on fresh saves,
interleaved so the machine's load falls on every language alike. Prints the medians.

    tools/measure-language-startup.py [--burrow build/burrow] [--runs 15] [LANG ...]
"""
import argparse
import os
import pathlib
import statistics
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def first_frame(burrow, lang, env):
    with tempfile.TemporaryDirectory() as data:
        script = pathlib.Path(data) / "s.txt"
        script.write_text("wait 0.3\nquit\n")
        out = subprocess.run([burrow, "--stats", "--lang", lang, "--data-dir", data, "--script", str(script)],
                             env=env, capture_output=True, text=True, timeout=60)
        for line in (out.stderr + out.stdout).splitlines():
            if line.startswith("stats first frame presented"):
                return float(line.split()[4])
    return None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--burrow", default=str(ROOT / "build" / "burrow"))
    p.add_argument("--runs", type=int, default=15)
    p.add_argument("langs", nargs="*", default=["de", "ar", "zh_CN"])
    a = p.parse_args()
    xvfb = subprocess.Popen(["Xvfb", ":97", "-screen", "0", "1024x1400x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=":97", SDL_AUDIODRIVER="dummy")
        langs = ["en"] + a.langs
        times = {l: [] for l in langs}
        first_frame(a.burrow, "en", env)  # warms the page cache and the font cache
        for _ in range(a.runs):
            for l in langs:
                t = first_frame(a.burrow, l, env)
                if t is not None:
                    times[l].append(t)
        base = statistics.median(times["en"])
        print("| language | first frame, median of %d (ms) | against English (ms) |" % a.runs)
        print("| --- | --- | --- |")
        for l in langs:
            m = statistics.median(times[l])
            print("| %s | %.0f | %+.1f |" % (l, m, m - base))
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
