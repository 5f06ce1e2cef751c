#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to burrow.
#   tools/play.sh [--build-only] [BURROW ARGUMENTS]
# The build goes to build/ (BURROW_BUILD_DIR elsewhere); --build-only stops before starting it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BURROW_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBURROW_BENCH=OFF >/dev/null
cmake --build "$build" --target burrow
if [ "${1:-}" = --build-only ]; then exit 0; fi
exec "$build/burrow" "$@"
