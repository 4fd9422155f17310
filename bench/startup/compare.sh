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

# The three programs take turns, a few runs each, round after round, so that a slower spell of
# the machine falls on all three alike; the medians are taken over every run of every round.
ROUNDS=10
RUNS=5

measure() {
  local label="$1" round
  echo "== $label"
  hyperfine -N --warmup 3 --runs 2 "$MIN" "$LAB" "$RES" >/dev/null 2>&1
  for round in $(seq "$ROUNDS"); do
    hyperfine -N --runs "$RUNS" --export-json "$WORK/$label-$round.json" "$MIN" "$LAB" "$RES" >/dev/null 2>&1
  done
  python3 - "$WORK" "$label" "$ROUNDS" <<'PY'
import json, statistics, sys
work, label, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = [[], [], []]
for r in range(1, rounds + 1):
    for i, result in enumerate(json.load(open(f"{work}/{label}-{r}.json"))["results"]):
        times[i] += result["times"]
m, l, s = (statistics.median(t) * 1000 for t in times)
print(f"wall (median of {len(times[0])})  minimal {m:7.1f} ms   with text {l:7.1f} ms   resmora {s:7.1f} ms   "
      f"ratio {s/m:4.2f} (to the window with text {s/l:4.2f})")
PY
  local pm=() pl=() pr=() i
  for i in 1 2 3 4 5; do
    pm+=("$(peak_kb "$MIN")"); pl+=("$(peak_kb "$LAB")"); pr+=("$(peak_kb "$RES")")
  done
  python3 - "${pm[*]}" "${pl[*]}" "${pr[*]}" <<'PY'
import statistics, sys
m, l, r = (statistics.median(int(v) for v in a.split()) / 1024 for a in sys.argv[1:4])
print(f"peak  minimal {m:7.1f} MB   with text {l:7.1f} MB   resmora {r:7.1f} MB   ratio {r/m:4.2f} (to the window with text {r/l:4.2f})")
PY
}

if [ "${2:-}" = "--x11" ]; then
  QT_QPA_PLATFORM=xcb measure x11
  exit 0
fi
QT_QPA_PLATFORM=offscreen measure offscreen
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$SELF" "$BUILD" --x11
fi
