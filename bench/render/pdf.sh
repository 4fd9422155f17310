#!/usr/bin/env bash
# Times the PDF of an ordinary CV (tests/fixtures/cvfile/example.rsq) made by `resmora
# --export-pdf`, a first use of the web engine in a fresh run each time (cold), beside `chromium
# --headless --print-to-pdf` printing the same CV (the HTML Build CV writes from it, made by
# bench_render --write-html), side by side with hyperfine. Later PDFs of one run (warm) and the
# preview are timed by build/bench/render/bench_render.
#
#   bench/render/pdf.sh [build folder] [runs]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
RUNS="${2:-10}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
CV="$ROOT/tests/fixtures/cvfile/example.rsq"
export XDG_CONFIG_HOME="$WORK/config"
export QT_QPA_PLATFORM=offscreen
CHROMIUM="$(command -v chromium || command -v chromium-browser || true)"
# Chromium refuses its sandbox as root, as the engine does.
SANDBOX=()
[ "$(id -u)" = 0 ] && SANDBOX=(--no-sandbox)

cmds=("$BUILD/resmora --export-pdf $CV $WORK/resmora.pdf --paper a4")
names=(resmora-export-pdf)
if [ -z "$CHROMIUM" ]; then
  echo "chromium is not installed: timing resmora alone" >&2
elif ! "$BUILD/bench/render/bench_render" --write-html "$WORK/cv.htm" 2>/dev/null; then
  echo "$BUILD/bench/render/bench_render could not write the CV's HTML: timing resmora alone" >&2
else
  cmds+=("$CHROMIUM --headless ${SANDBOX[*]} --disable-gpu --print-to-pdf=$WORK/chromium.pdf file://$WORK/cv.htm")
  names+=(chromium-print-to-pdf)
fi
args=()
for i in "${!cmds[@]}"; do args+=(-n "${names[$i]}" "${cmds[$i]}"); done
hyperfine --warmup 1 --runs "$RUNS" "${args[@]}"
