#!/usr/bin/python3
"""Validates JSON Resume files against the published schema (the npm package @jsonresume/schema).

Usage: validate_jsonresume.py SCHEMA.json FILE.json... [--formats-unchecked FILE.json...]

Each file must be valid against the schema, with its formats checked; and, as the export writes
nothing the schema does not name outside "meta", also against a strict copy of it made here, in
which no object outside "meta" takes properties the schema does not list. Files after
--formats-unchecked (files that others wrote) are held to the same structure but not to the
formats.

Which formats jsonschema checks depends on the optional packages it finds (the "uri" format needs
python3-rfc3987): test.sh installs them, and the files held to the formats are valid with and
without them.
"""
import copy
import json
import sys

import jsonschema


def strict(schema):
    """The schema with additionalProperties false on every object that lists its properties."""
    result = copy.deepcopy(schema)

    def walk(node, path):
        if isinstance(node, dict):
            if "properties" in node and path != ("properties", "meta"):
                node["additionalProperties"] = False
            for key, value in node.items():
                walk(value, path + (key,))
        elif isinstance(node, list):
            for value in node:
                walk(value, path)

    walk(result, ())
    return result


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    checker = jsonschema.FormatChecker()
    validators = {
        "schema": jsonschema.Draft7Validator(schema, format_checker=checker),
        "strict schema": jsonschema.Draft7Validator(strict(schema), format_checker=checker),
    }
    unchecked = {
        "schema without formats": jsonschema.Draft7Validator(schema),
        "strict schema without formats": jsonschema.Draft7Validator(strict(schema)),
    }
    paths = argv[2:]
    split = paths.index("--formats-unchecked") if "--formats-unchecked" in paths else len(paths)
    invalid = 0
    for index, path in enumerate(paths):
        if index == split:
            continue
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        errors = 0
        for name, validator in (validators if index < split else unchecked).items():
            for error in validator.iter_errors(document):
                where = "/".join(str(p) for p in error.absolute_path) or "(top)"
                print(f"{path}: {name}: {where}: {error.message}", file=sys.stderr)
                errors += 1
        print(f"{path}: {'invalid' if errors else 'valid'}")
        invalid += 1 if errors else 0
    return 1 if invalid else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
