#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to burrow.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBURROW_BENCH=OFF >/dev/null
cmake --build "$root/build" --target burrow
exec "$root/build/burrow" "$@"
