#!/usr/bin/env bash
# Exports CV files with the program's own command line and validates the JSON, and the stored
# JSON Resume fixtures, against the published schema. The schema is the npm package
# @jsonresume/schema at the version below, installed once into a folder of the build.
# Usage: jsonresume_schema.sh RESMORA SCHEMA_DIR FIXTURES_DIR
set -euo pipefail
shopt -s nullglob
RESMORA="$1"
SCHEMA_DIR="$2"
FIXTURES="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"

# The schema the export is held to; a new version is taken on purpose, by changing this line.
SCHEMA_VERSION=1.3.1
PACKAGE="$SCHEMA_DIR/node_modules/@jsonresume/schema"
SCHEMA="$PACKAGE/schema.json"
installed="$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$PACKAGE/package.json" 2>/dev/null | head -n 1 || true)"
if [ ! -f "$SCHEMA" ] || [ "$installed" != "$SCHEMA_VERSION" ]; then
  mkdir -p "$SCHEMA_DIR"
  npm install --prefix "$SCHEMA_DIR" --no-audit --no-fund --loglevel=error --save-exact \
      "@jsonresume/schema@$SCHEMA_VERSION" >/dev/null
fi
installed="$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$PACKAGE/package.json" | head -n 1)"
[ "$installed" = "$SCHEMA_VERSION" ] || { echo "npm installed @jsonresume/schema $installed, not $SCHEMA_VERSION" >&2; exit 1; }

OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
files=()
for cv in "$FIXTURES"/cvfile/*.rsq "$FIXTURES"/jsonresume/*.rsq; do
  json="$OUT/$(basename "$(dirname "$cv")")-$(basename "$cv" .rsq).json"
  "$RESMORA" --export-json "$cv" "$json"
  files+=("$json")
done
# Files that others wrote: résumés as people publish them (some in the shape before 1.0, which the
# schema of now refuses) and as other programs write them, faults and all. Imported and exported
# again they are ours, and valid.
written_by_others=("$FIXTURES"/jsonresume/resume-developer.json "$FIXTURES"/jsonresume/resume-teacher.json
                   "$FIXTURES"/jsonresume/foreign.json)
for other in "$FIXTURES"/jsonresume/published/*.json "${written_by_others[@]}"; do
  name="imported-$(basename "$(dirname "$other")")-$(basename "$other" .json)"
  "$RESMORA" --import-json "$other" "$OUT/$name.rsq" 2>/dev/null
  "$RESMORA" --export-json "$OUT/$name.rsq" "$OUT/$name.json"
  files+=("$OUT/$name.json")
done
# Every other stored JSON Resume file is ours (the expected output of the export's tests).
for json in "$FIXTURES"/jsonresume/*.json; do
  [[ " ${written_by_others[*]} " == *" $json "* ]] || files+=("$json")
done
# Those others wrote in 1.0's shape are held to its structure as they are, but not to its formats:
# a program that writes a profile with an empty address ("url": "") is a program people use.
# Debian's python3-jsonschema, whatever python3 comes first on the PATH.
/usr/bin/python3 "$HERE/validate_jsonresume.py" "$SCHEMA" "${files[@]}" --formats-unchecked "${written_by_others[@]}"
