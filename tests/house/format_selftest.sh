#!/bin/sh
# The format check itself, on a planted tree: it passes on sources in the
# house style and fails on a misformatted one, naming it; a reformat mends it.
set -eu
FORMAT="$(cd "$(dirname "$0")/../.." && pwd)/scripts/format"
TREE=$(mktemp -d)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/src/util" "$TREE/tests/util"
cat > "$TREE/src/util/Good.h" <<'CPP'
#pragma once

class Good
{
public:
    int twice(int value) const { return 2 * value; }
};
CPP
cat > "$TREE/tests/util/good_test.cpp" <<'CPP'
#include "util/Good.h"

int check(const Good &good)
{
    return good.twice(1) == 2 ? 0 : 1;
}
CPP

fail() {
    echo "format_selftest: $*" >&2
    exit 1
}

"$FORMAT" --check --root "$TREE" >"$TREE/out" 2>&1 || fail "a tree in the house style failed: $(cat "$TREE/out")"

printf 'int planted( int a ){ return a; }\n' > "$TREE/tests/util/planted_test.cpp"
if "$FORMAT" --check --root "$TREE" >"$TREE/out" 2>&1; then
    fail "a misformatted file passed"
fi
grep -q '^tests/util/planted_test.cpp:1:' "$TREE/out" || fail "the misformatted file was not named: $(cat "$TREE/out")"
grep -q 'Good\|good_test' "$TREE/out" && fail "a file in the house style was named: $(cat "$TREE/out")"

"$FORMAT" --root "$TREE"
"$FORMAT" --check --root "$TREE" >"$TREE/out" 2>&1 || fail "the reformatted tree failed: $(cat "$TREE/out")"
echo "format_selftest: passed"
