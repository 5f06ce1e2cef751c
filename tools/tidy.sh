#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every C++ file of the tree that a build
# compiles (engine/, game/, app/, tests/, bench/, tools/, and fuzz/ from a fuzzing build), using
# the builds' compile commands. A configured build is enough: nothing is compiled.
#
#   tools/tidy.sh [BUILD_DIR...]        (default: build; the first build naming a file wins)
#   TIDY_JOBS=N tools/tidy.sh           parallel clang-tidy runs (default 4)
#   TIDY_FILES=REGEX tools/tidy.sh      only the files whose path matches REGEX
#
# The benchmarks are in a build's commands only when it is configured with -DBURROW_BENCH=ON (the
# test command's is), the fuzzers with -DBURROW_FUZZ=ON. Exits 1 when clang-tidy finds anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$root/build"
jobs=${TIDY_JOBS:-4}
work=$(mktemp -d "${TMPDIR:-/tmp}/burrow-tidy-XXXXXX")
trap 'rm -rf "$work"' EXIT

# clang cannot read gcc's precompiled headers: the commands lose their "-include cmake_pch.hxx".
python3 - "$root" "$work/compile_commands.json" "${TIDY_FILES:-}" "$@" <<'EOF'
import json, os, re, shlex, sys
root, out, only, builds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
seen, kept = set(), []
for b in builds:
    path = os.path.join(b, "compile_commands.json")
    if not os.path.exists(path):
        sys.exit("tidy: %s has no compile_commands.json (configure it first)" % b)
    for e in json.load(open(path)):
        f = os.path.realpath(os.path.join(e["directory"], e["file"]))
        rel = os.path.relpath(f, root)
        if rel.startswith("..") or rel.split(os.sep)[0].startswith("build") or f in seen:
            continue  # outside the tree, or a file a build generated
        if only and not re.search(only, rel):
            continue
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        clean = []
        for a in args:
            if "cmake_pch" in a:
                # gcc's "-include X", clang's "-Xclang -include-pch -Xclang X": the flags before it go too
                while clean and clean[-1] in ("-include", "-include-pch", "-Xclang"):
                    clean.pop()
            elif a != "-Winvalid-pch":
                clean.append(a)
        seen.add(f)
        kept.append({"directory": e["directory"], "file": f, "arguments": clean})
json.dump(kept, open(out, "w"), indent=1)
print("tidy: %d files" % len(kept), file=sys.stderr)
EOF

files=$(python3 -c 'import json,sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' \
        "$work/compile_commands.json")
[ -n "$files" ] || { echo "tidy: no file to check" >&2; exit 0; }
start=$(date +%s)
# Each file's findings are printed together; the exit code says whether there were any.
if ! printf '%s\n' "$files" | xargs -P "$jobs" -n 1 clang-tidy -p "$work" --quiet \
        > "$work/out.txt" 2> "$work/err.txt"; then
    status=1
else
    status=0
fi
grep -v '^[0-9]* warnings\? generated\.$' "$work/err.txt" >&2 || true
cat "$work/out.txt"
if grep -q ': \(warning\|error\):' "$work/out.txt"; then status=1; fi
echo "tidy: $(grep -c ': \(warning\|error\):' "$work/out.txt" || true) findings in $(( $(date +%s) - start )) s" >&2
exit $status
