#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to burrow.
#   tools/play.sh [--build-only] [BURROW ARGUMENTS]
# The build goes to build/ (BURROW_BUILD_DIR elsewhere); --build-only stops before starting it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BURROW_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
# Line tables only, as the test command builds: every backtrace keeps file and line, with a fifth
# less compiling than full debug information (and the test command's objects serve this build).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DBURROW_BENCH=OFF >/dev/null
cmake --build "$build" --target burrow
if [ "${1:-}" = --build-only ]; then exit 0; fi
exec "$build/burrow" "$@"
