#!/usr/bin/env bash
# Takes the README's screenshots with the real game, headless: ./tools/screenshots.sh [BURROW]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
burrow=${1:-$root/build/burrow}
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/consent" "$work/first" "$work/level" "$work/asleep" "$work/grown" "$work/tutorial" "$work/town" \
  "$work/food" "$work/full" "$work/bedtime" "$work/gym" "$work/dress" "$work/costumes" \
  "$work/rooms"

run() {  # run DATA_DIR SCRIPT_TEXT
  printf '%s\n' "$2" >"$work/script.txt"
  "$burrow" --headless --seed 3 --data-dir "$1" --script "$work/script.txt"
}

# The grown-ups' corner (the settings file switches the gate off, as its sum changes each run),
# the second question before a reset, the friendly warning before the day's limit and the
# bedtime screen after it.
corner() {
  mkdir -p "$work/corner"
  printf '{"grownups_gate": false, "social_page": "https://example.invalid/burrow", "store_page": "market://details?id=burrow"}\n' >"$work/corner-settings.json"
  printf '%s\n' "wait 3
tap settings_button
wait 1
screenshot $out/settings.png
tap settings/grownups
wait 0.7
screenshot $out/corner.png
tap grownups_corner/reset
wait 0.5
screenshot $out/corner-reset.png
tap grownups_corner/confirm/no
tap grownups_corner/limit_15
tap grownups_corner/close
wait 0.5
tap goto_RoomScreen
wait 790
screenshot $out/rest-soon.png
tap rest_panel/ok
wait 120
screenshot $out/bedtime.png" >"$work/corner.txt"
  "$burrow" --headless --seed 3 --data-dir "$work/corner" --settings "$work/corner-settings.json" --script "$work/corner.txt"
  mkdir -p "$work/gate"
  printf '%s\n' "wait 3
tap settings_button
wait 1
tap settings/grownups
wait 0.7
screenshot $out/grown-ups-gate.png" >"$work/gate.txt"
  "$burrow" --headless --seed 3 --data-dir "$work/gate" --script "$work/gate.txt"
}
# BURROW_SHOTS=corner takes only these.
if [ "${BURROW_SHOTS:-}" = corner ]; then corner; exit 0; fi

# A first start: the title, then the first-run tutorial in the room: the stroking hand over the
# pet, then, once it is petted, the stars and the hand over the hunger indicator.
run "$work/first" "wait 3.5
screenshot $out/title.png
tap goto_RoomScreen
wait 1.5
screenshot $out/room-tutorial.png
press bpart_chest_2
release
ticks 14
screenshot $out/room-tutorial-petted.png"

# A pet past the tutorial, in a room furnished with other items.
printf '{"currentCharacterLevel": 2, "XP": 0.4, "decoPositionArray": [[0], [0, 3, 2, 1, 3, 2], [0, 1, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1]]}\n' >"$work/grown/pomvela.json"
run "$work/grown" "wait 3.5
tap goto_RoomScreen
wait 1.5
screenshot $out/room.png
tap goto_MapScreen
wait 1.5
screenshot $out/map.png
tap goto_HOSPITAL
wait 1.5
screenshot $out/vet.png
tap checkup
wait 0.9
screenshot $out/vet-checkup.png
key back
wait 0.6
screenshot $out/exit-question.png"

# The tutorial's last step on the map: only the gym, with the hand on it; and level 1 with
# little experience: only the puzzle.
printf '{"currentCharacterLevel": 0, "XP": 0.9, "currentScreen": "MapScreen"}\n' >"$work/tutorial/pomvela.json"
run "$work/tutorial" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap RoomScreen/goto_MapScreen
wait 1.5
screenshot $out/map-tutorial.png"
printf '{"currentCharacterLevel": 1, "XP": 0.1}\n' >"$work/town/pomvela.json"
run "$work/town" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap goto_MapScreen
wait 1.5
screenshot $out/map-level-one.png"
# Once level 1 is won the puzzle offers its power-ups first.
printf '{"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 2, "actualMatchLevel": 2}\n' >"$work/town/pomvela.json"
run "$work/town" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap goto_MapScreen
wait 1.5
tap open_match3
wait 0.5
screenshot $out/map-puzzle.png"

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
printf '{"currentCharacterLevel": 1}\n' >"$work/asleep/pomvela.json"
run "$work/asleep" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap need_BED
wait 2
screenshot $out/sleeping.png"
# Feeding: the cake on its way to the mouth; a bite too many; the last unit gone, on to the shop.
printf '{"currentCharacterLevel": 2, "money": 80, "foodQuantityArray": [0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,1]}\n' \
  >"$work/food/pomvela.json"
run "$work/food" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap need_FOOD
wait 1.5
tap right
wait 1
press food_BUYFOOD
move +0 -90
ticks 2
move +10 -50
ticks 2
screenshot $out/feeding.png"
printf '{"currentCharacterLevel": 2, "money": 80, "foodQuantityArray": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]}\n' \
  >"$work/full/pomvela.json"
printf '{"hungerValue": 1}\n' >"$work/full/Quillomar.json"
run "$work/full" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap need_FOOD
wait 1.5
press food_BUYFOOD
move zone
ticks 2
release
wait 2.3
screenshot $out/feeding-too-full.png
wait 2
tap food_BUYFOOD
wait 1.5
tap right
wait 0.5
tap buy_7
ticks 12
screenshot $out/food-shop.png"

# The tutorial's bedtime: the light off, the pet asleep under the night, the potion and the hand.
printf '{"currentCharacterLevel": 0, "XP": 0.7, "currentScreen": "BED"}\n' >"$work/bedtime/pomvela.json"
printf '{"energyValue": 0.3}\n' >"$work/bedtime/Quillomar.json"
run "$work/bedtime" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap need_BED
wait 1.5
tap category_5/lamp
wait 2
screenshot $out/bedroom-tutorial.png"

# The gym: the menu with two exercises done, then jumping jacks held halfway on their zone.
printf '{"currentCharacterLevel": 2, "XP": 0.5, "gymStatus": [true, false, false, true, false], "itemsPositionArray": [0, 1, 4, 2, 3, 0, 0, 0]}\n' >"$work/gym/pomvela.json"
printf '{"energyValue": 0.8, "hungerValue": 0.7}\n' >"$work/gym/Quillomar.json"
run "$work/gym" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap goto_MapScreen
wait 1.5
tap goto_GYM
wait 1.5
screenshot $out/gym-menu.png
tap start_Aerobic_1
ticks 2
press zone
ticks 170
screenshot $out/gym.png"

# The washing screens mid-activity, past the tutorial.
mkdir -p "$work/care"
printf '{"currentCharacterLevel": 1}\n' >"$work/care/pomvela.json"
run "$work/care" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap need_BATHMENU
wait 1.5
screenshot $out/bath-menu.png
tap goto_BATH
wait 1.5
tap button_dragAnim_1
wait 1.5
press button_sponge
move 400 640
ticks 210
release
wait 1.5
press button_shower
move 400 560
ticks 70
screenshot $out/bath.png
release
tap goto_BATHMENU
wait 1.5
tap goto_TEETH
wait 1.5
tap button_brush_1
wait 1
tap button_paste_2
wait 1
press button_dragBrush_3
move 400 880
ticks 100
move 330 890
ticks 10
screenshot $out/teeth.png
move 400 880
ticks 120
release
wait 1
press button_floss_4
move 400 850
ticks 62
screenshot $out/teeth-floss.png
release
tap need_HAIRSALON
wait 1.5
tap right
tap hair_10
wait 0.5
screenshot $out/salon-chooser.png
tap close
tap button_dragAnim_1
wait 1.5
press button_sponge
move 400 330
ticks 110
screenshot $out/salon.png"

# The consent bar's privacy page, the age wheel mid-drag, the settings, the more-games panel
# filled from the bundled list and the grown-ups' gate a slot opens.
run "$work/consent" "wait 3.5
tap learn_more
wait 0.5
screenshot $out/privacy.png
tap privacy_panel/dispose
tap close_privacy
press 400 640
move 400 700
ticks 9
screenshot $out/age-wheel.png
release
tap age_panel/ok_button
wait 0.5
tap moreGamesButton
wait 0.5
screenshot $out/more-games.png"
# The pause menu over a game: the scenario test that opens it writes it.
BURROW_SCREENSHOTS="$out" "$(dirname "$burrow")/scenario_tests" --gtest_filter='PauseMenu.*' >/dev/null
# The sign of a save that cannot land: the scenario test that blocks the save writes it.
BURROW_SCREENSHOTS="$out" "$(dirname "$burrow")/scenario_tests" --gtest_filter='Saving.*' >/dev/null

# The shop panel sliding in on the room, the mall, and the wardrobe on three category pages
# and its costume page.
printf '{"currentCharacterLevel": 6, "XP": 0.3, "money": 400, "diamonds": 20, "itemsPositionArray": [0, 2, 3, 0, 7, 0, 0, 4]}\n' \
  >"$work/dress/pomvela.json"
run "$work/dress" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap shop
ticks 12
screenshot $out/shop-panel.png
tap close1
wait 0.5
tap goto_MapScreen
wait 1.5
tap goto_MALL
wait 1.5
screenshot $out/mall.png
tap goto_DRESSUP_tween
wait 1.5
tap frame_2
tap panel/right
tap panel/right
tap panel/right
wait 0.5
screenshot $out/wardrobe-clothes.png
tap frame_4
tap panel/right
press item
move +0 +0
move -60 +0
move -90 +0
ticks 2
screenshot $out/wardrobe-hair.png
release
wait 0.5
tap frame_6
tap panel/right
tap panel/right
wait 0.5
screenshot $out/wardrobe-glasses.png
tap costume_button
wait 0.5
screenshot $out/wardrobe-costumes.png"

# The bunny in each of the seven costumes, tried on from the costume page.
costumes="wait 3.5
tap goto_RoomScreen
wait 1.5
tap goto_MapScreen
wait 1.5
tap goto_MALL
wait 1.5
tap goto_DRESSUP_tween
wait 1.5
tap costume_button"
for k in 1 2 3 4 5 6 7; do
  [ "$k" -gt 1 ] && costumes="$costumes
tap panel/right"
  costumes="$costumes
wait 0.5
screenshot $out/costume-$k.png"
done
printf '{"currentCharacterLevel": 6, "XP": 0.3}\n' >"$work/costumes/pomvela.json"
run "$work/costumes" "$costumes"

# Each room with its fourth items in every place, on the decoration screen.
printf '{"currentCharacterLevel": 6, "XP": 0.3, "decoPositionArray": [[0], [0, 4, 4, 4, 4, 4], [0, 4, 4, 4, 4, 4, 4], [0, 4, 4, 4, 4, 4], [0, 4, 4, 4, 4]], "decoLockedArray": [[0], [[0], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1]], [[0], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1]], [[0], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1]], [[0], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 1, 0, 0, 1]]]}\n' \
  >"$work/rooms/pomvela.json"
run "$work/rooms" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap shop
wait 0.3
tap goto_ROOMDECORATION_tween
wait 1.5
screenshot $out/decoration-room.png
tap ROOMDECORATION/right
wait 0.3
tap frame_4
wait 0.3
screenshot $out/decoration-kitchen.png
tap ROOMDECORATION/right
wait 0.3
screenshot $out/decoration-bedroom.png
tap ROOMDECORATION/right
wait 0.3
tap frame_3
wait 0.3
screenshot $out/decoration-bathroom.png"

# The match-3: the booster choice over the map, the level's goals, a colour booster's rays in
# the middle of its break, the success panel after level 1 and the game-over panel after level 117.
# The two played levels are the scenario tests' scripts, which replay with --seed 1.
scripts=$root/tests/scenario/scripts
mkdir -p "$work/m3" "$work/m3won" "$work/m3lost"
run1() {  # run1 DATA_DIR SCRIPT_TEXT
  printf '%s\n' "$2" >"$work/script.txt"
  "$burrow" --headless --seed 1 --data-dir "$1" --script "$work/script.txt"
}
printf '{"currentCharacterLevel": 2, "XP": 0.5, "diamonds": 12, "currentMatchLevel": 7, "actualMatchLevel": 7, "boosterArray": [1, 0, 2, 1]}\n' \
  >"$work/m3/pomvela.json"
run1 "$work/m3" "wait 3.5
tap goto_RoomScreen
wait 1.5
tap RoomScreen/goto_MapScreen
wait 1.5
tap open_match3
wait 0.5
screenshot $out/match3-boosters.png
tap goto_Match3
wait 1.3
screenshot $out/match3-goals.png
wait 2.5
tap booster_button_3
tap r_5_c_4
ticks 5
screenshot $out/match3-ray.png"
printf '{"currentCharacterLevel": 2, "XP": 0.5, "diamonds": 3}\n' >"$work/m3won/pomvela.json"
run1 "$work/m3won" "$(sed '/^tap end_panel/,$d' "$scripts/match3_level1.txt")
screenshot $out/match3-won.png"
printf '{"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 117, "actualMatchLevel": 117}\n' >"$work/m3lost/pomvela.json"
run1 "$work/m3lost" "$(cat "$scripts/match3_out_of_moves.txt")
screenshot $out/match3-game-over.png"

corner

# The mini-games, in play and at their end: their scenario tests take them when asked.
tests=$(dirname "$burrow")/scenario_tests
BURROW_SCREENSHOTS=$out "$tests" --gtest_filter='MiniGameShots.*:Flappy.ThreePoints*:Bugs.TheLevels*:Cups.LevelOne*:Drums.TheLast*:Fruit.AHover*' >/dev/null
echo "screenshots written to $out"
