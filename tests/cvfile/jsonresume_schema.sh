#!/usr/bin/env bash
# Exports CV files with the program's own command line and validates the JSON, and the stored
# JSON Resume fixtures, against the published schema. The schema is the npm package
# @jsonresume/schema, installed once into a folder of the build.
# Usage: jsonresume_schema.sh RESMORA SCHEMA_DIR FIXTURES_DIR
set -euo pipefail
shopt -s nullglob
RESMORA="$1"
SCHEMA_DIR="$2"
FIXTURES="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"

SCHEMA="$SCHEMA_DIR/node_modules/@jsonresume/schema/schema.json"
if [ ! -f "$SCHEMA" ]; then
  mkdir -p "$SCHEMA_DIR"
  npm install --prefix "$SCHEMA_DIR" --no-audit --no-fund --loglevel=error @jsonresume/schema >/dev/null
fi

OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
files=()
for cv in "$FIXTURES"/cvfile/*.rsq "$FIXTURES"/jsonresume/*.rsq; do
  json="$OUT/$(basename "$(dirname "$cv")")-$(basename "$cv" .rsq).json"
  "$RESMORA" --export-json "$cv" "$json"
  files+=("$json")
done
# Résumés as people publish them (some in the shape before 1.0, which the schema of now refuses),
# imported and exported again: the export is valid.
for published in "$FIXTURES"/jsonresume/published/*.json; do
  cv="$OUT/published-$(basename "$published" .json).rsq"
  json="$OUT/published-$(basename "$published")"
  "$RESMORA" --import-json "$published" "$cv" 2>/dev/null
  "$RESMORA" --export-json "$cv" "$json"
  files+=("$json")
done
files+=("$FIXTURES"/jsonresume/*.json)
# Debian's python3-jsonschema, whatever python3 comes first on the PATH.
/usr/bin/python3 "$HERE/validate_jsonresume.py" "$SCHEMA" "${files[@]}"
