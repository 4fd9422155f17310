#!/usr/bin/env bash
# Builds Resmora and starts it in a writable working folder that holds the template and the help
# pages; the backup file is written there too.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/prepare.sh"
WORK="${RESMORA_WORKDIR:-$ROOT/workdir}"
mkdir -p "$WORK"
[ -f "$ROOT/data/RSQTemplate.htm" ] && cp "$ROOT/data/RSQTemplate.htm" "$WORK/"
[ -d "$ROOT/data/Help" ] && cp -r "$ROOT/data/Help" "$WORK/"
cd "$WORK"
exec "$BUILD/resmora"
