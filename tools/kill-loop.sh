#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments while it plays and saves, then checks the
# saves: every store parses, holds either what it held before the run or a whole new save that
# kept the player's data, and temporary files of killed runs do not pile up (after a last clean
# run none is left). Two children play on the device: each run starts on the first child's bunny
# and chooses the second's at the title (the first child's game saved, the game built again), and
# neither child's save may ever hold the other's progress. Every tenth run starts from the save of
# a game older than profiles (the single save in the data folder), killed while it is carried
# over to the first child: the next start must find the whole save.
#
#   tools/kill-loop.sh [KILLS] [BURROW]     (defaults: 1000 kills, build/burrow)
#   KILL_SEED=N tools/kill-loop.sh          another series of kill moments (default 1)
#   KILL_ROUNDS=N tools/kill-loop.sh        rounds of the screens a run plays (default 10)
#
# Before each run the loop marks each child's main store with the run's number and the child
# (name and money), as a player's progress; a save the game writes must carry that child's mark
# (the money may only grow). Every
# 25th run, a second copy is started on the same folder while the run plays: it must refuse (exit
# 2). Once the disk fills up (a file-size limit) for a whole run: it must say so at quit (exit 3)
# and leave the last save as it was. Prints a summary line at the end.
# Each run plays once through the screens that keep the player's choices, then rounds of the care
# screens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-1000}
burrow=${2:-$root/build/burrow}
work=$(mktemp -d "${TMPDIR:-/tmp}/burrow-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
script=$work/play.txt

# A player past the first-run tutorial and the match-3's first levels (at level 0 the room shows
# no need controls until the pet is petted), who owns every piece of furniture, so each run puts
# another in the room.
mkdir -p "$data"
python3 -c 'import json, sys
rooms = [[0]] + [[[0]] + [[0, 1, 1, 1, 1]] * n for n in (5, 6, 5, 4)]
json.dump({"currentCharacterLevel": 3, "actualMatchLevel": 2, "currentMatchLevel": 2,
           "playingFirstTime": False, "decoLockedArray": rooms}, sys.stdout)' > "$data/pomvela.json"
# The first whole run carries that save over to the first child; the second child is added after.

# To the room, once through the screens that keep the player's choices (the wardrobe, the map,
# a match-3 level, the room decoration, a mini-game to its end, the settings), then rounds of the
# care screens: every change of screen and every suspend saves.
{
  cat <<'TOUR'
wait 3.5
tap face_2
wait 3.5
tap goto_RoomScreen
wait 2
tap shop
wait 1
tap goto_DRESSUP_tween
wait 1.5
tap frame_4
tap panel/right
tap item
wait 0.5
tap DRESSUP/goto_RoomScreen
wait 1.5
tap RoomScreen/goto_MapScreen
wait 1.5
tap open_match3
wait 0.5
tap goto_Match3
wait 3.5
press r_1_c_3
move +0 -60
wait 0.1
release
wait 1
tap goto_LevelSelect
wait 1.5
tap LevelSelect/goto_MapScreen
wait 1.5
tap MapScreen/goto_RoomScreen
wait 1.5
tap shop
wait 1
tap goto_ROOMDECORATION_tween
wait 1.5
tap ROOMDECORATION/right
tap frame_1
tap panel/right
tap item
wait 0.5
tap ROOMDECORATION/goto_RoomScreen
wait 1.5
tap open_minigames
wait 0.5
tap goto_BalloonGame_3
wait 1
press 237 661
release
wait 0.5
press 374 872
release
wait 0.5
tap exitButton
wait 1
tap end_panel/close_1
wait 1.5
tap settings_button
wait 1
tap settings/music_button
wait 0.5
tap settings/close
wait 0.5
TOUR
  for _ in $(seq "${KILL_ROUNDS:-10}"); do
    for need in FOOD BED RoomScreen HAIRSALON BATHMENU RoomScreen; do
      echo "tap need_$need"
      echo "wait 1.5"
    done
    echo "suspend"
    echo "resume"
  done
} > "$script"

play() { "$burrow" --headless --seed 1 --data-dir "$data" --script "$script" > "$work/out.txt" 2>&1; }

# The first start carries the single save over to the first child; a grown-up adds a second
# child, whose bunny starts from the same progress.
printf 'wait 3.5\nquit\n' > "$work/first.txt"
"$burrow" --headless --data-dir "$data" --script "$work/first.txt" > "$work/out.txt" 2>&1 ||
  { cat "$work/out.txt"; echo "kill loop: the first start failed" >&2; exit 1; }
[ -f "$data/profiles/1/pomvela.json" ] && [ ! -e "$data/pomvela.json" ] ||
  { echo "kill loop: the first start did not carry the save over to the first child" >&2; exit 1; }
mkdir -p "$data/profiles/2"
cp "$data/profiles/1/pomvela.json" "$data/profiles/2/pomvela.json"
echo '{"profiles": [1, 2], "current": 1}' > "$data/BurrowProfiles.json"

# Whole runs make the stores and tell how long a run takes (the faster of two: the first may
# meet cold caches).
run_ms=
for _ in 1 2; do
  start=$(date +%s%N)
  play || { cat "$work/out.txt"; echo "kill loop: a whole run failed" >&2; exit 1; }
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ -z "$run_ms" ] || [ "$ms" -lt "$run_ms" ]; then run_ms=$ms; fi
done

python3 - "$data" "$kills" "$run_ms" "$burrow" "$script" <<'PY'
import json, os, random, resource, shutil, signal, subprocess, sys, time

data, kills, run_ms, burrow, script = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
folders = ["", "profiles/1", "profiles/2"]
def files(d):
    return os.listdir(os.path.join(data, d)) if os.path.isdir(os.path.join(data, d)) else []
def listed():
    return sorted(os.path.join(d, f) for d in folders for f in files(d) if f.endswith(".json"))
stores = listed()
keys = {f: list(json.load(open(os.path.join(data, f)))) for f in stores}
mains = {"profiles/1/pomvela.json": "p1", "profiles/2/pomvela.json": "p2"}
profiles = "BurrowProfiles.json"
for main in mains:
    assert main in stores, "the first runs wrote no main store " + main
assert "pomvela.json" not in stores, "the single save was left in the data folder"
rng = random.Random(int(os.environ.get("KILL_SEED", "1")))

def temps():
    return [os.path.join(d, f) for d in folders for f in files(d) if ".json.tmp-" in f]

def mark(i):
    for main, child in mains.items():
        path = os.path.join(data, main)
        doc = json.load(open(path))
        doc["charName"] = "kill-%d-%s" % (i, child)
        doc["money"] = float(1000 + i)
        # Every run starts in the room, with no level-up on the way to stop the tour.
        doc["currentScreen"] = "RoomScreen"
        doc["XP"] = 0.0
        with open(path + ".mark", "w") as out:
            json.dump(doc, out)
        os.replace(path + ".mark", path)
    # Each run starts on the first child and chooses the second at the title.
    path = os.path.join(data, profiles)
    with open(path + ".mark", "w") as out:
        json.dump({"profiles": [1, 2], "current": 1}, out)
    os.replace(path + ".mark", path)

def fail(why):
    print("kill loop: FAILED: " + why, file=sys.stderr)
    sys.exit(1)

def holds_lock(pid):
    # The game's flock on the data folder's lock file, as the system lists it.
    with open("/proc/locks") as locks:
        return any(len(f) > 4 and f[1] == "FLOCK" and f[4] == str(pid) for f in (l.split() for l in locks))

def second_copy_refuses(i, proc):
    """Now and then a second copy is started on the same folder while a run plays: it must say
    the game is already open and exit 2. False when the run ended first."""
    deadline = time.time() + 10
    while not holds_lock(proc.pid):
        if proc.poll() is not None or time.time() > deadline:
            return False
        time.sleep(0.001)
    second = subprocess.run([burrow, "--headless", "--data-dir", data, "--script", script],
                            capture_output=True, text=True, timeout=60)
    if second.returncode != 2 or "Burrow is already open" not in second.stderr:
        fail("kill %d: a second copy on the same folder did not refuse (exit %d): %s"
             % (i, second.returncode, second.stderr.strip()))
    return True

def to_older_game():
    """The device as a game older than profiles left it: the first child's stores in the data
    folder, no list, no profiles. The second child is kept aside meanwhile."""
    os.replace(os.path.join(data, "profiles/2"), os.path.join(data, "..", "held-2"))
    for f in ("pomvela.json", "Quillomar.json"):
        if os.path.exists(os.path.join(data, "profiles/1", f)):
            os.replace(os.path.join(data, "profiles/1", f), os.path.join(data, f))
    shutil.rmtree(os.path.join(data, "profiles"))
    os.remove(os.path.join(data, profiles))

def whole_save_after_carrying_over(i):
    """A start killed while carrying the single save over: the next start plays the whole save,
    and the device is made two children's again."""
    dump = os.path.join(data, "..", "dump.json")
    with open(os.path.join(data, "..", "look.txt"), "w") as out:
        out.write("wait 3.5\ndump %s\nquit\n" % dump)
    subprocess.run([burrow, "--headless", "--data-dir", data, "--script", os.path.join(data, "..", "look.txt")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    got = json.load(open(dump))["data"]
    if got["charName"] != "kill-%d-p1" % i or got["money"] < 1000 + i:
        fail("kill %d: the save carried over lost the player's data: %r, %r" % (i, got["charName"], got["money"]))
    for f in ("pomvela.json", "Quillomar.json"):
        if os.path.exists(os.path.join(data, f)):
            fail("kill %d: %s was left in the data folder after the carrying over" % (i, f))
    os.replace(os.path.join(data, "..", "held-2"), os.path.join(data, "profiles/2"))

kept = renewed = mid_save = most_temps = refused = carried = unfinished = 0
for i in range(kills):
    mark(i)
    older = i % 10 == 5
    if older:
        to_older_game()
    before = {f: open(os.path.join(data, f), "rb").read() for f in stores if os.path.exists(os.path.join(data, f))}
    proc = subprocess.Popen([burrow, "--headless", "--seed", str(i), "--data-dir", data, "--script", script],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if i % 25 == 0 and not older:  # an older game's run ends at once: its script wants two children
        refused += second_copy_refuses(i, proc)
    # A start of an older game is killed while it carries its save over, at the start.
    time.sleep(rng.uniform(0, min(run_ms, 80) if older else run_ms * 1.2) / 1000)
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    left = temps()
    mid_save += bool(left)
    most_temps = max(most_temps, len(left))
    if len(left) > len(stores):
        fail("kill %d: temporary files pile up: %s" % (i, left))
    if older:
        carried += 1
        unfinished += not os.path.exists(os.path.join(data, profiles)) or os.path.exists(os.path.join(data, "pomvela.json"))
        whole_save_after_carrying_over(i)
        continue
    for f in stores:
        path = os.path.join(data, f)
        if not os.path.exists(path):
            fail("kill %d: %s is gone" % (i, f))
        raw = open(path, "rb").read()
        try:
            doc = json.loads(raw)
        except ValueError as e:
            fail("kill %d: %s does not parse (%s)" % (i, f, e))
        if raw == before[f]:
            kept += f in mains
            continue
        if list(doc) != keys[f]:
            fail("kill %d: %s holds other keys: %s" % (i, f, list(doc)))
        if f in mains:
            renewed += 1
            # The mini-game pays coins, and nothing the run does costs any; each child's save
            # holds that child's progress only.
            if doc["charName"] != "kill-%d-%s" % (i, mains[f]) or doc["money"] < 1000 + i:
                fail("kill %d: the new save %s lost the player's data: %r, %r" % (i, f, doc["charName"], doc["money"]))
    if any(".corrupt-" in f for d in folders for f in files(d)):
        fail("kill %d: a store was kept aside as unreadable" % i)

# Once, the disk "fills up" (a 1 KiB file-size limit: the main store no longer fits): the run
# must say its last changes were not saved, exit 3, and leave the last save that landed as it was.
mark(kills)
full_before = {main: open(os.path.join(data, main), "rb").read() for main in mains}
full = subprocess.run([burrow, "--headless", "--data-dir", data, "--script", script], capture_output=True, text=True,
                      preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024)), timeout=600)
if full.returncode != 3 or "the last changes were not saved" not in full.stderr:
    fail("a full disk was not told (exit %d): %s" % (full.returncode, full.stderr.strip()[-300:]))
for main in mains:
    if open(os.path.join(data, main), "rb").read() != full_before[main]:
        fail("a full disk changed the main store " + main)

# One clean run opens every store again: nothing of the killed runs may be left.
subprocess.run([burrow, "--headless", "--data-dir", data, "--script", script], check=True,
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
if temps():
    fail("temporary files left after a clean run: %s" % temps())
if kills >= 25 and refused == 0:
    fail("no second copy was ever started beside a running one")
print("kill loop: %d kills (a run takes %d ms), the two children's main stores kept %d times and renewed %d "
      "times, each with its own child's progress; %d kills left a temporary file (at most %d at once), none tore a "
      "store, none left after a clean run; %d starts of an older game killed at their start (%d before the save "
      "was carried over to the first child), each found whole; %d second copies on the same folder refused to start; a full disk was told and changed nothing"
      % (kills, run_ms, kept, renewed, mid_save, most_temps, carried, unfinished, refused))
PY
