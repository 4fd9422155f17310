#!/usr/bin/env bash
# Builds Resmora and runs the whole test suite; exits non-zero on any failure.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/prepare.sh"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
