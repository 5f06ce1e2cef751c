#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the sanitizer build with the fuzzers,
# and the real executable played in an X window under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/tools/setup.sh"
stamp() { echo "   ($SECONDS s)"; }
# The tests write, fsync and remove thousands of small saves in scratch folders; on a tmpfs those
# calls return at once instead of waiting for a disk that other work keeps busy (the waits left
# the cores idle). A TMPDIR the caller chose is kept.
scratch=""
ccache_dir=""
cleanup() {
  [ -z "$ccache_dir" ] || rm -rf "$ccache_dir"
  [ -z "$scratch" ] || rm -rf "$scratch"
}
trap cleanup EXIT
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] \
  && [ "$(df -Pk /dev/shm | awk 'NR == 2 {print $4}')" -ge $((4 * 1024 * 1024)) ]; then
  scratch=$(mktemp -d /dev/shm/burrow-test-XXXXXX)
  export TMPDIR=$scratch
fi
# Waits for a step run in the background, prints its log, and ends the run with the step's exit
# code when it failed: await PID LOG WHAT [MORE]
await() {
  local rc=0
  wait "$1" || rc=$?
  cat "$2"
  if [ "$rc" -ne 0 ]; then
    echo "$3 failed (exit $rc)${4:-}" >&2
    exit "$rc"
  fi
}

# One compiler cache for this run alone (in the scratch folder, gone at the end), so every run
# still compiles everything once: the package check's fresh newcomer build then finds the normal
# build's objects of the game (only those go through the cache). Paths under the tree are hashed
# relative to the build folder (the newcomer's is its sibling), the folder itself is left out of
# the hash (the line tables name sources relative to it) and so is -Werror, which changes no object.
if command -v ccache >/dev/null; then
  ccache_dir=$(mktemp -d "${TMPDIR:-/tmp}/burrow-ccache-XXXXXX")
  export CCACHE_DIR=$ccache_dir
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_IGNOREOPTIONS=-Werror CCACHE_DEPEND=1 CCACHE_NOCOMPRESS=1 \
    CCACHE_MAXSIZE=20G
fi

echo "== build and test"
# Both builds keep line tables only (-g1, -gline-tables-only): enough for every backtrace and
# sanitizer report, and a fifth less compiling than full debug information. A plain configure
# keeps the full information for a debugger. Here each suite of the scenario tests runs as one
# test in both builds (each case's own process read the scenes and built a game for that case
# alone; gtest's output names the case that fails); a plain configure keeps one test a case.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DBURROW_BENCH=ON -DBURROW_WERROR=ON -DBURROW_CCACHE_ALL=OFF -DBURROW_GROUP_SCENARIOS=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
stamp

# The play in a real window runs in the game's own real time (about 4 minutes, mostly its
# animations), so it runs beside everything after the normal build rather than after it.
echo "== the game played in a real window under Xvfb with real X input (tools/e2e/run.py), in the background"
e2e_log=$(mktemp "${TMPDIR:-/tmp}/burrow-e2e-XXXXXX.log")
(python3 "$root/tools/e2e/run.py" --burrow "$root/build/burrow" && stamp) >"$e2e_log" 2>&1 &
e2e_pid=$!

# The sanitizer build compiles beside the normal build's tests, the package check and the kill
# loop: they leave cores idle (waits on the disk, the last long tests) that its compiles fill. It
# and the tests run niced: the play in a real window keeps to the game's real time only when it
# gets the processor as soon as it asks (on two busy cores a tap was otherwise missed).
echo "== sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer) with the fuzzers, in the background"
# Debug keeps the asserts; -O1 runs the scenario tests about four times faster than -O0 and
# still reports every fault the sanitizers find. The test programs' own units, which do little of
# the work, are compiled at -O0: a third of the time at -O1, and still instrumented.
# Its own process group (job control for this one start), so a failure here stops its compilers
# too; not its own session, which would give it a scheduling group of its own beside the niced rest.
asan_log=$(mktemp "${TMPDIR:-/tmp}/burrow-asan-build-XXXXXX.log")
set -m
# Nothing else in the run is built with its compiler and flags: it does not use the cache.
CCACHE_DISABLE=1 CC=clang CXX=clang++ nice -n 19 bash -c 'set -e
  cmake -S "$1" -B "$1/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" \
    -DCMAKE_C_FLAGS_DEBUG="-gline-tables-only -O1" -DBURROW_SANITIZE=ON -DBURROW_FUZZ=ON -DBURROW_BENCH=OFF -DBURROW_WERROR=ON -DBURROW_TEST_OPTIMIZE=-O0 >/dev/null
  cmake --build "$1/build-asan" -j "$2"
  echo "   (built at $(($(date +%s) - $3)) s)"' asan-build "$root" "$jobs" "$(($(date +%s) - SECONDS))" >"$asan_log" 2>&1 &
asan_pid=$!
set +m
cleanup() {
  kill "$e2e_pid" 2>/dev/null || true
  kill -- "-$asan_pid" 2>/dev/null || true
  rm -f "$e2e_log" "$asan_log"
  [ -z "$ccache_dir" ] || rm -rf "$ccache_dir"
  [ -z "$scratch" ] || rm -rf "$scratch"
}

nice -n 5 ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 600
stamp

echo "== packaged and installed from a newcomer's build: cpack, cmake --install, both copies played"
"$root/tools/ci/package-check.sh"
stamp

echo "== the real game killed at random moments while it saves (the long run: tools/kill-loop.sh 1000)"
KILL_ROUNDS=2 "$root/tools/kill-loop.sh" 50 "$root/build/burrow"
stamp

echo "== sanitizer build (waiting for it)"
await "$asan_pid" "$asan_log" "the sanitizer build"
stamp
echo "== sanitizer tests and fuzzers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/tools/ci/lsan.supp" nice -n 5 ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 900
stamp

echo "== the game played in a real window (waiting for it)"
await "$e2e_pid" "$e2e_log" "the play in a real window" "; its pictures are in build/e2e"
stamp
echo "All tests passed."
