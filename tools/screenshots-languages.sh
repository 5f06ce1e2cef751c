#!/usr/bin/env bash
# The screenshots of the translations (docs/screenshots/lang-*.png): the title, the exit
# question, the settings, the gate and the choice of language in German, Arabic and Chinese, with the real game, headless.
# ./tools/screenshots-languages.sh [BURROW]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
burrow=${1:-$root/build/burrow}
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lang in de ar zh_CN; do
  mkdir -p "$work/$lang"
  cat >"$work/script.txt" <<EOF
wait 3.5
screenshot $out/lang-$lang-title.png
tap settings_button
wait 1
screenshot $out/lang-$lang-settings.png
tap settings/close
wait 1
key back
wait 1
screenshot $out/lang-$lang-exit.png
tap exit_panel/close
wait 1
tap settings_button
wait 1
tap settings/language
wait 1
screenshot $out/lang-$lang-gate.png
# With --seed 3 the sum is seven plus five: two digits, one tap each.
tap grownups_gate/number_1
tap grownups_gate/number_2
wait 1
screenshot $out/lang-$lang-languages.png
EOF
  "$burrow" --headless --seed 3 --lang "$lang" --data-dir "$work/$lang" --script "$work/script.txt"
done
