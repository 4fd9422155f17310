#!/usr/bin/env bash
# Times Resmora's start-up beside a minimal Qt Widgets program, both ended at the first idle
# moment: wall time over repeated runs (hyperfine) and peak memory (GNU time), on the offscreen
# platform and under X (Xvfb).
# Usage: bench/startup/compare.sh [build-dir]
set -euo pipefail
SELF="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
BUILD="$(cd "${1:-$(dirname "$0")/../../build}" && pwd)"
RES="$BUILD/bench/startup/startup_resmora"
MIN="$BUILD/bench/startup/startup_minimal"
LAB="$BUILD/bench/startup/startup_label"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

peak_kb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1; }

measure() {
  local label="$1"
  echo "== $label"
  hyperfine -N --warmup 3 --runs 50 --export-json "$WORK/$label.json" "$MIN" "$LAB" "$RES" >/dev/null 2>&1
  python3 - "$WORK/$label.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
m, l, s = (x["median"] * 1000 for x in r)
print(f"wall (median)  minimal {m:7.1f} ms   with text {l:7.1f} ms   resmora {s:7.1f} ms   "
      f"ratio {s/m:4.2f} (to the window with text {s/l:4.2f})")
PY
  local pm pl pr
  pm=$(peak_kb "$MIN"); pl=$(peak_kb "$LAB"); pr=$(peak_kb "$RES")
  python3 -c "m,l,r=$pm,$pl,$pr; print(f'peak  minimal {m/1024:7.1f} MB   with text {l/1024:7.1f} MB   resmora {r/1024:7.1f} MB   ratio {r/m:4.2f} (to the window with text {r/l:4.2f})')"
}

if [ "${2:-}" = "--x11" ]; then
  QT_QPA_PLATFORM=xcb measure x11
  exit 0
fi
QT_QPA_PLATFORM=offscreen measure offscreen
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$SELF" "$BUILD" --x11
fi
