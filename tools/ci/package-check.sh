#!/usr/bin/env bash
# Installs the built game into a scratch prefix, packs it as a .deb and unpacks that: each copy
# must play from outside the source tree on its own art and sounds, and the package must hold
# what the game needs at run time and name the packages it needs. Reuses the build as it is.
#   tools/ci/package-check.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)
fail() { echo "package check: $*" >&2; exit 1; }

# play NAME PREFIX: the installed game goes to the room; it must have used the art and sounds
# under PREFIX/share/burrow, played sounds and drawn a picture.
play() {
  local dir=$work/play-$1 prefix=$2
  mkdir -p "$dir"
  printf 'wait 3.5\ntap goto_RoomScreen\nwait 1.5\ndump %s\nscreenshot %s\nquit\n' \
    "$dir/state.json" "$dir/room.png" >"$dir/script.txt"
  (cd "$dir" && "$prefix/bin/burrow" --headless --data-dir "$dir/data" --script "$dir/script.txt") \
    || fail "$1: the installed game failed"
  python3 - "$dir/state.json" "$prefix/share/burrow" "$1" <<'PY' || exit 1
import json, sys
state, share, name = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
want = {"assets": share + "/assets", "sounds": share + "/sounds"}
problems = [f"{k} from {state['folders'][k]}, not {v}" for k, v in want.items() if state["folders"][k] != v]
if state["screen"] != "RoomScreen": problems.append(f"on {state['screen']}, not in the room")
if not state["sounds"]: problems.append("no sound played")
if problems: sys.exit(f"package check: {name}: " + "; ".join(problems))
print(f"{name}: in the room, {len(state['sounds'])} sounds played, art and sounds from {share}")
PY
  [ "$(convert "$dir/room.png" -format '%k' info:)" -ge 16 ] || fail "$1: the screenshot is blank"
}

echo "-- cmake --install into a scratch prefix"
cmake --install "$build" --prefix "$work/usr" >"$work/install.log"
play install "$work/usr"

echo "-- cpack: the Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(echo "$work"/deb/burrow_*.deb)
[ -f "$deb" ] || fail "cpack made no burrow_*.deb"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
for f in ./usr/bin/burrow ./usr/share/burrow/assets/settings.json ./usr/share/burrow/assets/scenes/bunny.json \
  ./usr/share/applications/burrow.desktop ./usr/share/icons/hicolor/scalable/apps/burrow.svg \
  ./usr/share/icons/hicolor/48x48/apps/burrow.png ./usr/share/icons/hicolor/256x256/apps/burrow.png \
  ./usr/share/man/man6/burrow.6.gz; do
  grep -qx "$f" "$work/contents.txt" || fail "the package lacks $f"
done
recipes=$(find "$root/assets/sounds" -name '*.json' | wc -l)
wavs=$(grep -c '^\./usr/share/burrow/sounds/.*\.wav$' "$work/contents.txt" || true)
[ "$wavs" -eq "$recipes" ] || fail "the package holds $wavs sounds for $recipes recipes"
if grep -E '_tests$|sfxgen|iconpng|bench_|/sounds/.*\.json$|/desktop/' "$work/contents.txt"; then
  fail "the package holds files the game does not run on (above)"
fi
[ "$(dpkg-deb -f "$deb" Package)" = burrow ] && [ "$(dpkg-deb -f "$deb" Section)" = games ] \
  || fail "the package is not burrow in section games"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libcairo2 libpango-1.0-0 librsvg2-2 \
  libcurl4 libpugixml1v5 fonts-sil-andika; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB, $(wc -l <"$work/contents.txt") entries, installs $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $depends"

echo "-- the package unpacked"
dpkg-deb -x "$deb" "$work/root"
unpacked=$work/root/usr  # the package's own prefix
desktop-file-validate "$unpacked/share/applications/burrow.desktop" || fail "the desktop entry is not valid"
file "$unpacked/bin/burrow" | grep -q ', stripped' || fail "the packaged executable keeps its debugging symbols"
play deb "$unpacked"
echo "package check passed"
