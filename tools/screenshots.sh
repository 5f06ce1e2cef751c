#!/usr/bin/env bash
# Takes the README's screenshots with the real game, headless: ./tools/screenshots.sh [BURROW]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
burrow=${1:-$root/build/burrow}
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/first" "$work/level" "$work/asleep"

run() {  # run DATA_DIR SCRIPT_TEXT
  printf '%s\n' "$2" >"$work/script.txt"
  "$burrow" --headless --seed 3 --data-dir "$1" --script "$work/script.txt"
}

# A first start: the title, then the room with the pet.
run "$work/first" "wait 3.5
screenshot $out/title.png
tap goto_RoomScreen
wait 1.5
screenshot $out/room.png"

# Almost a whole level of experience: one stroke of the pet brings the level-up panel.
printf '{"XP": 0.99, "currentCharacterLevel": 1}\n' >"$work/level/pomvela.json"
run "$work/level" "wait 3.5
tap goto_RoomScreen
wait 1.5
press bpart_chest_2
move +60 +0
ticks 2
move +60 +0
ticks 2
move +60 +0
ticks 2
release
wait 1
screenshot $out/level-up.png"

# A pet that went to sleep long ago, shown on a screen without the night overlay.
printf '{"isSleeping": true, "savedTime": 1.0, "energyValue": 0.4}\n' >"$work/asleep/Quillomar.json"
run "$work/asleep" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap need_BED
wait 2
screenshot $out/sleeping.png"
# The mini-games, in play and at their end: their scenario tests take them when asked.
tests=$(dirname "$burrow")/scenario_tests
BURROW_SCREENSHOTS=$out "$tests" --gtest_filter='MiniGameShots.*:Flappy.ThreePoints*:Bugs.TheLevels*:Cups.LevelOne*:Drums.TheLast*:Fruit.AHover*' >/dev/null
echo "screenshots written to $out"
