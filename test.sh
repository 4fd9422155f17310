#!/usr/bin/env bash
# Builds Resmora and runs the whole test suite; exits non-zero on any failure.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
# What only the tests, the fuzz run and the benchmarks need, beside what the program needs.
# python3-rfc3987 lets python3-jsonschema check the "uri" format (it checks it only when the
# package is there): installed on purpose, so the schema test gives one verdict on every machine.
# qt6-svg-dev draws the icon's SVG for the test that compares it with the drawn icon. xdotool types
# into the program under Xvfb for the test that kills its X server.
EXTRA_PACKAGES=(xvfb xauth xdotool clang libclang-rt-14-dev libbenchmark-dev hyperfine time poppler-utils
                desktop-file-utils appstream shared-mime-info libglib2.0-bin python3-jsonschema
                python3-rfc3987 qt6-svg-dev lintian dpkg-dev)
# npm fetches the JSON Resume schema for the tests. A Node.js that is already there (Debian's, or
# one that brings its own npm) is kept.
command -v npm >/dev/null 2>&1 || EXTRA_PACKAGES+=(nodejs npm)
source "$ROOT/scripts/prepare.sh"
cd "$BUILD"
# The suite, without the install and package check: it installs the build, makes the two Debian
# packages from it and runs lintian on them, which is long and heavy and would slow the
# timing-sensitive tests beside it. It runs on its own after the rest; either failing fails the run.
ctest --output-on-failure -j"$(nproc)" -LE install
ctest --output-on-failure -L install

# ---- cvfile: short fuzz run (begin) ---------------------------------------------------------
# libFuzzer over the CV file reader and writer (clang, its own CMake project in fuzz/), about
# 15 seconds each for the CV file and the JSON Resume import; a crash, hang or failed check fails test.sh.
"$ROOT/fuzz/run_short.sh" "$BUILD/fuzz"
# ---- cvfile: short fuzz run (end) -----------------------------------------------------------

# ---- sanitizers (begin) ---------------------------------------------------------------------
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan, and
# the fuzz target's corpus under them; RESMORA_SANITIZERS=0 skips it for a quick local run.
if [ "${RESMORA_SANITIZERS:-1}" != 0 ]; then
  "$ROOT/scripts/sanitizers.sh" "${RESMORA_ASAN_BUILD_DIR:-$ROOT/build-asan}" "$BUILD/fuzz"
fi
# ---- sanitizers (end) -----------------------------------------------------------------------
