#!/usr/bin/env bash
# Builds Resmora and runs the whole test suite; exits non-zero on any failure.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/prepare.sh"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"

# ---- cvfile: short fuzz run (begin) ---------------------------------------------------------
# libFuzzer over the CV file reader and writer (clang, its own CMake project in fuzz/), about
# 15 seconds; a crash, hang or failed check fails test.sh.
"$ROOT/fuzz/run_short.sh" "$BUILD/fuzz"
# ---- cvfile: short fuzz run (end) -----------------------------------------------------------
