#!/usr/bin/env bash
# Builds Resmora and starts it in a working folder (default ./workdir), which is its start folder:
# the backup file is written there, and a template or help page put there is used before the ones
# the build stages beside the program. Nothing in the working folder is overwritten.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD_TARGETS="resmora stage_data"
source "$ROOT/scripts/prepare.sh"
WORK="${RESMORA_WORKDIR:-$ROOT/workdir}"
mkdir -p "$WORK"
cd "$WORK"
exec "$BUILD/resmora"
