#!/usr/bin/env bash
# Times the PDF of an ordinary CV (tests/fixtures/cvfile/example.rsq) made by `resmora
# --export-pdf`, a first use of the web engine in a fresh run each time (cold), beside `chromium
# --headless --print-to-pdf` printing the same template, side by side with hyperfine.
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
if [ -n "$CHROMIUM" ]; then
  cmds+=("$CHROMIUM --headless ${SANDBOX[*]} --disable-gpu --print-to-pdf=$WORK/chromium.pdf file://$BUILD/RSQTemplate.htm")
  names+=(chromium-print-to-pdf)
else
  echo "chromium is not installed: timing resmora alone" >&2
fi
args=()
for i in "${!cmds[@]}"; do args+=(-n "${names[$i]}" "${cmds[$i]}"); done
hyperfine --warmup 1 --runs "$RUNS" "${args[@]}"
