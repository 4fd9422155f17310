#!/usr/bin/env bash
# Times the resmora program beside minimal Qt Widgets programs as a desktop starts them: under X
# with its OpenGL (Xvfb with GLX), a window manager (openbox) and accessibility on (a session bus),
# from the start of the process to its mapped window (mapwait), with the processor time used and the
# peak memory at that moment (the processor time is the steadier figure on a busy machine).
#   minimal   a plain QWidget, no attribute set: the yardstick
#   label     the same with one line of text (the font database read only once it paints)
#   mainwin   the least main window: a menu bar of three menus and a line of text in a layout,
#             which reads the fonts and asks the desktop about its menu bar before it is mapped
#   sharegl   the plain window with Qt's OpenGL share context made at start (AA_ShareOpenGLContexts)
#   resmora   the program itself (a fresh home and start folder)
# Further programs to compare, such as an older build: RESMORA_BEFORE=/path/to/resmora.
# Usage: bench/startup/compare.sh [build-dir]
set -euo pipefail
SELF="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
BUILD="$(cd "${1:-$(dirname "$0")/../../build}" && pwd)"
WAIT="$BUILD/bench/startup/mapwait"
ROUNDS="${ROUNDS:-15}"

if [ "${2:-}" != "--inside" ]; then
  for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "compare.sh needs $tool (apt-get install xvfb openbox)" >&2; exit 2; }
  done
  WORK="$(mktemp -d)"
  trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$WORK"' EXIT
  # A display of our own, with GLX as Xvfb serves it by default.
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -1 "$WORK/display")"
  HOME="$WORK" openbox >/dev/null 2>&1 &
  sleep 1
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  if command -v dbus-run-session >/dev/null; then
    dbus-run-session -- bash "$SELF" "$BUILD" --inside
  else
    bash "$SELF" "$BUILD" --inside
  fi
  exit
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/start"
chmod 700 "$WORK/home"
export XDG_RUNTIME_DIR="$WORK/home" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
export QT_QPA_PLATFORM=xcb
cd "$WORK/start"

names=(minimal label mainwin sharegl resmora)
programs=("$BUILD/bench/startup/startup_minimal" "$BUILD/bench/startup/startup_label"
          "$BUILD/bench/startup/startup_mainwindow" "$BUILD/bench/startup/startup_sharegl" "$BUILD/resmora")
if [ -n "${RESMORA_BEFORE:-}" ]; then
  names+=(before); programs+=("$RESMORA_BEFORE")
fi
glxinfo -B 2>/dev/null | grep -E "OpenGL renderer" || true
# Warm the file cache, then take turns round after round, so that a slower spell of the machine
# falls on every program alike.
for p in "${programs[@]}"; do "$WAIT" "$p" >/dev/null; done
for round in $(seq "$ROUNDS"); do
  for i in "${!programs[@]}"; do
    echo "${names[$i]} $("$WAIT" "${programs[$i]}")" >>"$WORK/times"
    sleep 0.2
  done
done
python3 - "$WORK/times" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, ms, kb, cpu = line.split()
    runs.setdefault(name, []).append((float(ms), int(kb), float(cpu)))
base = statistics.median(v[0] for v in runs["minimal"])
cpubase = statistics.median(v[2] for v in runs["minimal"])
mainbase = statistics.median(v[0] for v in runs["mainwin"])
for name, values in runs.items():
    ms = statistics.median(v[0] for v in values)
    kb = statistics.median(v[1] for v in values)
    cpu = statistics.median(v[2] for v in values)
    print(f"{name:8s} mapped after {ms:6.1f} ms (median of {len(values)}, {min(v[0] for v in values):.1f}-"
          f"{max(v[0] for v in values):.1f})   ratio {ms / base:4.2f}   "
          f"(to mainwin {ms / mainbase:4.2f})   processor {cpu:5.0f} ms (ratio {cpu / cpubase:4.2f})   "
          f"peak {kb / 1024:6.1f} MB")
PY
