#!/bin/sh
# The house rules no review should have to raise, checked over the whole tree:
# no include or forward declaration runs back up a layer (the layer test of
# the util suite, which reads the layers from src/CMakeLists.txt), and src/
# and tests/ keep the style of .clang-format (scripts/format --check).
#   house_rules.sh LAYER_TEST_PROGRAM
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LAYERS=$1

# QX_HOUSE_FORMAT_CHECK=off leaves the format half out (a tree not yet
# reformatted with scripts/format).
FORMAT_CHECK=${QX_HOUSE_FORMAT_CHECK:-on}

status=0
echo "house_rules: layers ($LAYERS)"
out=$("$LAYERS" --gtest_filter='Layers.*' 2>&1) || status=1
printf '%s\n' "$out"
# A filter that selects nothing passes in gtest: the check must have run.
if ! printf '%s\n' "$out" | grep -Eq '^\[  PASSED  \] [1-9][0-9]* test'; then
    echo "house_rules: the layer check did not run or did not pass" >&2
    status=1
fi

if [ "$FORMAT_CHECK" = on ]; then
    echo "house_rules: format of src/ and tests/"
    "$ROOT/scripts/format" --check --root "$ROOT" || status=1
else
    echo "house_rules: format check off (QX_HOUSE_FORMAT_CHECK=$FORMAT_CHECK)"
fi
exit $status
