#!/usr/bin/env bash
# Starts burrow in a real X window under Xvfb, photographs the screen and checks it is not blank.
set -euo pipefail
burrow=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$(( 90 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
printf 'wait 4\nquit\n' >"$work/window.script"
DISPLAY=$display SDL_AUDIODRIVER=dummy "$burrow" --data-dir "$work/data" --script "$work/window.script" &
app=$!
sleep 2.5
DISPLAY=$display import -window root "$work/screen.png"
wait "$app"
mkdir -p "$(dirname "$burrow")/ci"
cp "$work/screen.png" "$(dirname "$burrow")/ci/window.png"
# A blank screen has one colour; the game's window has many.
colours=$(convert "$work/screen.png" -format '%k' info:)
deviation=$(convert "$work/screen.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
echo "window screenshot: $colours colours, deviation $deviation"
if [ "$colours" -lt 16 ]; then
  echo "the window screenshot is blank" >&2
  exit 1
fi
