#!/bin/sh
# scripts/run shows the build's progress while it builds: a first build takes
# minutes, and a silent one cannot be told from a hang. A stand-in ninja on
# the PATH prints its progress as ninja does, unless told to be quiet.
set -eu
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/bin" "$TREE/build"
# A configured folder: the build script goes straight to ninja.
: > "$TREE/build/build.ninja"
cat > "$TREE/bin/ninja" <<'SH'
#!/bin/sh
for arg in "$@"; do
    [ "$arg" = --quiet ] && exit 0
done
echo "[1/2] Building CXX object src/app/main.cpp.o"
echo "[2/2] Linking CXX executable quorix-duruv"
SH
chmod +x "$TREE/bin/ninja"

fail() {
    echo "run_progress_test: $*" >&2
    exit 1
}

# Nothing was really built, so the run stops at the missing application.
status=0
PATH="$TREE/bin:$PATH" QX_BUILD_DIR="$TREE/build" "$ROOT/scripts/run" >"$TREE/out" 2>&1 </dev/null || status=$?
[ "$status" -eq 1 ] || fail "exit $status: $(cat "$TREE/out")"
grep -q '^\[1/2\] Building CXX object' "$TREE/out" || fail "no build progress shown: $(cat "$TREE/out")"
grep -q '^\[2/2\] Linking' "$TREE/out" || fail "the last step was not shown: $(cat "$TREE/out")"
grep -q '^run: missing ' "$TREE/out" || fail "the run went on without an application: $(cat "$TREE/out")"
echo "run_progress_test: passed"
