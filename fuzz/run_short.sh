#!/usr/bin/env bash
# The short fuzz run of test.sh: builds the libFuzzer targets with clang in their own folder
# (default build/fuzz) and runs fuzz_cvfile for FUZZ_SECONDS (default 15) seconds, seeded with the
# golden CV files and the format's tags and character references as a dictionary, then
# fuzz_jsonresume as long, seeded with the JSON Resume fixtures and fuzz/corpus-jsonresume. Fails when the fuzzer finds a crash, a
# hang, a sanitizer report or a failed check; the input that did it is kept in the build folder.
#
# The input size is bounded: reading is quadratic for pathological files (every memo tag without
# its closing tag collects all the lines after it), and at 4096 bytes the worst input takes about
# a second with the sanitizers, far below the 10-second timeout.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/build/fuzz}"

cmake -S "$ROOT/fuzz" -B "$OUT" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$OUT" -j"$(nproc)" >/dev/null

corpus="$(mktemp -d)"
json_corpus="$(mktemp -d)"
trap 'rm -rf "$corpus" "$json_corpus"' EXIT
cp "$ROOT"/tests/fixtures/cvfile/*.rsq "$corpus"/
cp "$ROOT"/tests/fixtures/jsonresume/*.json "$ROOT"/tests/fixtures/jsonresume/published/*.json \
   "$ROOT"/fuzz/corpus-jsonresume/* "$json_corpus"/

# One target for FUZZ_SECONDS from its corpus, with its dictionary; a crash, hang or failed check
# stops the run.
fuzz() {
  local target="$1" dict="$2" inputs="$3"
  local log="$OUT/$target.log"
  if "$OUT/$target" -max_total_time="${FUZZ_SECONDS:-15}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -dict="$dict" -artifact_prefix="$OUT/" -print_final_stats=1 "$inputs" >"$log" 2>&1; then
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$log" || echo done), no failure"
  else
    tail -n 60 "$log"
    echo "$target FAILED: see $log and the crash-*/timeout-* input in $OUT" >&2
    exit 1
  fi
}
fuzz fuzz_cvfile "$ROOT/fuzz/cvfile.dict" "$corpus"
# The JSON Resume import: its property is that export, import and export give the same JSON.
fuzz fuzz_jsonresume "$ROOT/fuzz/jsonresume.dict" "$json_corpus"
