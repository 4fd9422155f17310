#!/usr/bin/env bash
# The sanitizer pass of test.sh: builds Resmora and its tests with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer in a folder of their own (default build-asan, benchmarks
# and the web engine's plugin and tests left out), runs the whole ctest suite there, then runs the
# fuzz target once over its corpus, also under both sanitizers. Any report stops the program that made it and fails the run.
#
#   scripts/sanitizers.sh [build folder] [fuzz build folder]
#
# The fuzz build folder is the one fuzz/run_short.sh uses (default build/fuzz), so the fuzz target
# is built once for both.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/build-asan}"
FUZZ_OUT="${2:-$ROOT/build/fuzz}"

# GCC's -fsanitize=undefined leaves out float-cast-overflow (a double cast to an integer too small
# for it): named on its own.
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Tests that drive Qt WebEngine are left out of this pass (below), and so are the render plugin
# and those tests: RESMORA_BUILD_WEBENGINE=OFF builds only what runs here.
cmake -S "$ROOT" -B "$OUT" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRESMORA_BUILD_BENCH=OFF -DRESMORA_BUILD_WEBENGINE=OFF \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$OUT" -j"$(nproc)" >/dev/null

# Qt and the libraries under it are not built with the sanitizers; the only leaks forgiven are
# theirs, listed with their reasons in the suppressions file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The tests of Qt WebEngine (label webengine) drive Chromium with its own allocator, threads and
# helper processes, none of it built with the sanitizers, whose reports would be about it and not
# about Resmora (tearing down a page, the engine deletes an object through a type of another size,
# which AddressSanitizer reports as new-delete-type-mismatch inside libQt6WebEngineCore). They run
# in the ordinary pass of test.sh; this build has neither them nor the render plugin, and the
# install check leaves out the plugin and its PDF here for the same reason.
echo "sanitizers: the render plugin and the tests of Qt WebEngine are left out (the engine is not built with the sanitizers)"
# The Debian package is a Release build without the sanitizers: the plain pass has checked it. The
# install check runs on its own after the rest, as in the plain pass.
export RESMORA_SKIP_PACKAGE_CHECK=1 RESMORA_SKIP_WEBENGINE=1
# The test of a lost display (label xserver) runs the program on a real X server through Qt's xcb
# plugin, whose keyboard library reads past a string under these checks: the plain pass runs it.
(cd "$OUT" && ctest --output-on-failure -j"$(nproc)" -LE "install|xserver")
(cd "$OUT" && ctest --output-on-failure -L install)

# The fuzz targets over their corpus, each input once: the golden CV files and fuzz/corpus, inputs
# that the fuzzer found to reach new code (kept small with -merge=1). It is built with clang,
# libFuzzer and both sanitizers (fuzz/CMakeLists.txt).
cmake -S "$ROOT/fuzz" -B "$FUZZ_OUT" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$FUZZ_OUT" -j"$(nproc)" >/dev/null
# Each target once over its inputs; a report stops it and fails the pass.
over_corpus() {
  local target="$1"; shift
  local log="$FUZZ_OUT/${target}_corpus.log"
  if "$FUZZ_OUT/$target" "$@" >"$log" 2>&1; then
    echo "$target: $# corpus inputs under ASan and UBSan, no report"
  else
    tail -n 60 "$log"
    echo "$target FAILED on its corpus under the sanitizers: see $log" >&2
    exit 1
  fi
}
corpus=("$ROOT"/tests/fixtures/cvfile/*.rsq)
[ -d "$ROOT/fuzz/corpus" ] && corpus+=("$ROOT"/fuzz/corpus/*)
over_corpus fuzz_cvfile "${corpus[@]}"
# The JSON Resume import over its corpus: the JSON Resume fixtures and fuzz/corpus-jsonresume.
json_corpus=("$ROOT"/tests/fixtures/jsonresume/*.json)
[ -d "$ROOT/fuzz/corpus-jsonresume" ] && json_corpus+=("$ROOT"/fuzz/corpus-jsonresume/*)
over_corpus fuzz_jsonresume "${json_corpus[@]}"
