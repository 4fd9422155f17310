#!/usr/bin/env bash
# Builds Resmora and starts it in a working folder (default ./workdir), which is its start folder:
# the backup file is written there, and a template or help page put there is used before the ones
# the build stages beside the program. Nothing in the working folder is overwritten.
# Arguments go to the program (./run.sh cv.RSQ opens that CV); options for cmake go in the
# environment variable RESMORA_CMAKE_ARGS.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD_TARGETS="resmora stage_data"
# The program starts in the working folder: a file named relative to this folder is made absolute.
args=()
for arg in "$@"; do
  if [[ "$arg" != -* && "$arg" != /* && -e "$arg" ]]; then args+=("$PWD/$arg"); else args+=("$arg"); fi
done
source "$ROOT/scripts/prepare.sh"
WORK="${RESMORA_WORKDIR:-$ROOT/workdir}"
mkdir -p "$WORK"
cd "$WORK"
exec "$BUILD/resmora" ${args[@]+"${args[@]}"}
