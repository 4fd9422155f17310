#!/usr/bin/env bash
# The layer check on small trees of its own: it passes where every include runs down the table's
# order, and fails, naming the file and line, on an include planted upwards, and on a folder the
# table does not list.
# Usage: check_layers_test.sh CHECK_LAYERS.py
set -euo pipefail
CHECK="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$WORK/README.md" <<'MD'
# Example

## How the code is laid out

| folder | what it holds |
|---|---|
| `src/top/` | the highest layer |
| `src/middle/` | between; `inner/`: a folder inside it |
| `src/bottom/` | the lowest layer |
| `tests/` | not a layer of src/ |

Each folder is one layer.

## Another section

| `src/elsewhere/` | a table after the section does not count |
MD

# A tree whose includes all run down (and inside a folder, and from a nested folder).
tree() {
  rm -rf "$WORK/src"
  mkdir -p "$WORK/src/top" "$WORK/src/middle/inner" "$WORK/src/bottom"
  printf '#include "middle/m.h"\n#include "bottom/b.h"\n#include <QString>\n' > "$WORK/src/top/t.cpp"
  printf '#pragma once\n#include "bottom/b.h"\n#include "m2.h"\n' > "$WORK/src/middle/m.h"
  printf '#pragma once\n' > "$WORK/src/middle/m2.h"
  printf '#include "middle/m.h"\n#include "bottom/b.h"\n' > "$WORK/src/middle/inner/i.cpp"
  printf '#pragma once\n' > "$WORK/src/bottom/b.h"
  printf '#include "top/t.h"\n' > "$WORK/src/main.cpp"
}
run() { /usr/bin/python3 "$CHECK" "$WORK/src" "$WORK/README.md" >"$WORK/out" 2>&1; }

tree
run || { cat "$WORK/out"; fail "a tree of downward includes fails"; }
grep -qx "layer check: every include runs down the layers (top > middle > bottom)" "$WORK/out" \
  || fail "the order read from the README: $(cat "$WORK/out")"

# Planted upward includes, each alone: from a layer, from a nested folder, in a header.
for planted in 'bottom/b.h:#include "middle/m.h"' 'middle/inner/i.cpp:#include "top/t.h"' \
               'middle/m2.h:  # include "top/t.h"'; do
  tree
  file="${planted%%:*}"
  printf '%s\n' "${planted#*:}" >> "$WORK/src/$file"
  line="$(wc -l < "$WORK/src/$file")"
  if run; then fail "an upward include in $file passes"; fi
  grep -q "^$file:$line: .*a layer above it" "$WORK/out" || fail "the fault in $file is not named: $(cat "$WORK/out")"
done

# A folder the table does not list.
tree
mkdir -p "$WORK/src/newfolder"
printf '#include "bottom/b.h"\n' > "$WORK/src/newfolder/n.cpp"
if run; then fail "a folder not in the table passes"; fi
grep -qF "folder src/newfolder/ is not in the README's layer table" "$WORK/out" \
  || fail "the unlisted folder is not named: $(cat "$WORK/out")"
echo "the layer check passes down, fails up and names what it does not know"
