"""The window closed from the desktop ends the game with code 0 and its saves on disk, even when
every message the game posts to its own window over X would arrive after the window is gone.

    window_close_test.py BURROW LATE_WAKEUP_SO
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "e2e"))
import run as e2e  # noqa: E402

burrow, shim = sys.argv[1], sys.argv[2]
work = Path(tempfile.mkdtemp())
xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    display = ":" + xvfb.stdout.readline().strip()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LD_PRELOAD=shim)
    script = work / "script.txt"
    script.write_text("wait 600\n")
    game = subprocess.Popen([burrow, "--window", "720x1152", "--data-dir", str(work / "data"), "--script", str(script)],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    window, deadline = None, time.monotonic() + 60
    while window is None and time.monotonic() < deadline and game.poll() is None:
        r = subprocess.run(["xdotool", "search", "--name", "^Burrow$"], capture_output=True, text=True,
                           env=dict(os.environ, DISPLAY=display))
        window = r.stdout.split()[0] if r.returncode == 0 and r.stdout.split() else None
        time.sleep(0.1)
    assert window, "no window named Burrow showed"
    # The pointer moved over the window and the window closed: each an X event arriving while
    # the game waits for its next frame.
    time.sleep(2)
    assert game.poll() is None, game.communicate()[0][-1500:]
    for x in range(100, 600, 50):
        subprocess.run(["xdotool", "mousemove", str(x), "300"], env=dict(os.environ, DISPLAY=display), check=True)
        time.sleep(0.05)
    time.sleep(0.5)
    assert game.poll() is None, f"the game ended with code {game.returncode} before the close:\n" + game.communicate()[0][-1500:]
    e2e.send_delete_window(display, int(window))
    out, _ = game.communicate(timeout=60)
    assert game.returncode == 0, f"the game ended with code {game.returncode}:\n{out[-1500:]}"
    assert "X Error" not in out, out[-1500:]
    saves = list((work / "data").rglob("*.json"))
    assert saves and all(json.loads(f.read_text()) is not None for f in saves), "nothing was saved"
    print("closed with code 0, saves kept")
finally:
    xvfb.kill()
    shutil.rmtree(work, ignore_errors=True)
