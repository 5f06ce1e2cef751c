#!/usr/bin/env bash
# Starts where a newcomer starts: a fresh build of the game alone, as tools/play.sh makes it.
# From there it installs the game into a scratch prefix, packs it as a .deb with the README's
# cpack command and unpacks that: each copy must play from outside the source tree on its own
# art and sounds, and the package must hold what the game needs at run time, name the packages
# it needs, and carry its copyright file, changelog and a valid AppStream description.
#   tools/ci/package-check.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
# The newcomer's build folder stands beside build/, as a newcomer's would: a compiler cache that
# the test command shares then sees the same relative paths and reuses the normal build's objects.
build=$(mktemp -d "$root/build-newcomer-XXXXXX")
trap 'rm -rf "$work" "$build"' EXIT
work=$(cd "$work" && pwd -P)
fail() { echo "package check: $*" >&2; exit 1; }
metainfo_name=invalid.burrow.Burrow.metainfo.xml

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

echo "-- a newcomer's build: tools/play.sh --build-only, which builds the game alone"
BURROW_BUILD_DIR=$build "$root/tools/play.sh" --build-only >"$work/build.log" 2>&1 \
  || { tail -30 "$work/build.log"; fail "the newcomer's build failed"; }

echo "-- cpack --config build/CPackConfig.cmake, as the README says, straight after it"
mkdir -p "$work/deb"
(cd "$work/deb" && cpack --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(echo "$work"/deb/burrow_*.deb)
[ -f "$deb" ] || fail "cpack made no burrow_*.deb"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
for f in ./usr/bin/burrow ./usr/share/burrow/assets/settings.json ./usr/share/burrow/assets/scenes/bunny.json \
  ./usr/share/applications/burrow.desktop ./usr/share/icons/hicolor/scalable/apps/burrow.svg \
  ./usr/share/icons/hicolor/48x48/apps/burrow.png ./usr/share/icons/hicolor/256x256/apps/burrow.png \
  ./usr/share/man/man6/burrow.6.gz ./usr/share/doc/burrow/copyright ./usr/share/doc/burrow/changelog.gz \
  ./usr/share/metainfo/$metainfo_name; do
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
# The package's own prefix: where its executable's bin/ folder stands.
burrow_bin=$(find "$work/root" -path '*/bin/burrow' -type f -print -quit)
[ -n "$burrow_bin" ] || fail "the package holds no bin/burrow"
unpacked=$(dirname "$(dirname "$burrow_bin")")
desktop-file-validate "$unpacked/share/applications/burrow.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$unpacked/share/metainfo/$metainfo_name" || fail "the AppStream description is not valid"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)" = "$version" ] \
  || fail "the changelog's last version is not the package's $version"
zcat "$unpacked/share/doc/burrow/changelog.gz" | cmp -s - "$root/debian/changelog" || fail "the packaged changelog is not debian/changelog"
python3 - "$unpacked" "$metainfo_name" "$version" "$root/docs/screenshots" <<'PY' || exit 1
import os, re, sys
import xml.etree.ElementTree as ET
prefix, name, version, shots = sys.argv[1:]
problems = []
# The copyright file in the machine-readable form, every Files paragraph with its licence, and
# the game's own licence said plainly to be not chosen yet.
text = open(os.path.join(prefix, "share/doc/burrow/copyright")).read()
paragraphs = [p for p in re.split(r"\n\s*\n", text) if p.strip()]
if not paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
    problems.append("copyright: not in the machine-readable format")
files = [p for p in paragraphs if p.startswith("Files:")]
if not files or not any(p.startswith("Files: *\n") for p in files):
    problems.append("copyright: no Files: * paragraph")
problems += [f"copyright: no License in {p.splitlines()[0]}" for p in files if not re.search(r"^License: \S", p, re.M)]
if "not chosen a licence" not in text: problems.append("copyright: does not say the licence is not chosen yet")
# What software centres show: the menu entry, captioned screenshots of real pictures, the
# rating, the release.
c = ET.parse(os.path.join(prefix, "share/metainfo", name)).getroot()
launch = c.findtext("launchable")
if not launch or not os.path.exists(os.path.join(prefix, "share/applications", launch)):
    problems.append(f"metainfo: launchable {launch} is not installed")
screenshots = c.findall("screenshots/screenshot")
if not screenshots: problems.append("metainfo: no screenshots")
for s in screenshots:
    image = s.findtext("image") or ""
    if not (s.findtext("caption") or "").strip(): problems.append(f"metainfo: {image} has no caption")
    if not os.path.exists(os.path.join(shots, os.path.basename(image))): problems.append(f"metainfo: {image} is not in docs/screenshots")
rating = c.find("content_rating[@type='oars-1.1']")
values = {a.get("id"): a.text for a in rating.findall("content_attribute")} if rating is not None else {}
for key in ("violence-cartoon", "violence-fantasy", "violence-realistic", "violence-bloodshed", "violence-sexual",
            "money-purchasing", "money-gambling", "social-info", "social-location", "social-chat"):
    if values.get(key) != "none": problems.append(f"metainfo: {key} is {values.get(key)}, not none")
if version not in [r.get("version") for r in c.findall("releases/release")]:
    problems.append(f"metainfo: no release {version}")
if problems: sys.exit("package check: " + "; ".join(problems))
print(f"copyright: {len(files)} Files paragraphs; metainfo: {len(screenshots)} captioned screenshots, OARS {len(values)} attributes, release {version}")
PY
file "$unpacked/bin/burrow" | grep -q ', stripped' || fail "the packaged executable keeps its debugging symbols"
play deb "$unpacked"

echo "-- cmake --install of the same build into a scratch prefix"
cmake --install "$build" --prefix "$work/usr" >"$work/install.log"
play install "$work/usr"
echo "package check passed"
