#!/usr/bin/python3
"""Checks that every include in src/ runs down the layers.

Usage: check_layers.py [SOURCE_ROOT [README]]   (default: the src/ and README.md beside scripts/)

The layers are the src/ folders of the README's table "How the code is laid out", from the top
down; a folder may include its own headers and those of the folders below it. A folder inside a
layer (src/render/webengine/) belongs to that layer unless the table lists it on its own row.
Fails on an include of a higher layer, and on a folder under SOURCE_ROOT that the table does not
list. Prints one line per fault.
"""
import pathlib
import re
import sys

HEADING = "## How the code is laid out"
ROW = re.compile(r"^\|\s*`src/([^`]+?)/?`\s*\|")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def layers(readme):
    """The src/ folders of the README's layer table, from the top down."""
    text = readme.read_text(encoding="utf-8")
    start = text.find(HEADING)
    if start < 0:
        raise SystemExit(f"{readme}: no section '{HEADING}'")
    order = []
    for line in text[start + len(HEADING):].splitlines():
        if line.startswith("## "):
            break
        match = ROW.match(line)
        if match:
            order.append(match.group(1))
    if not order:
        raise SystemExit(f"{readme}: the section '{HEADING}' lists no src/ folder")
    return order


def layer_of(folder, order):
    """The listed folder that a folder (relative to the source root) belongs to, or None."""
    parts = folder.split("/")
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in order:
            return candidate
    return None


def main(argv):
    here = pathlib.Path(__file__).resolve().parent.parent
    root = pathlib.Path(argv[1]) if len(argv) > 1 else here / "src"
    readme = pathlib.Path(argv[2]) if len(argv) > 2 else here / "README.md"
    order = layers(readme)
    rank = {folder: i for i, folder in enumerate(order)}
    faults = []

    unlisted = set()
    for path in sorted(root.rglob("*")):
        if not path.is_file() or path.suffix not in SOURCES:
            continue
        relative = path.relative_to(root)
        if len(relative.parts) < 2:
            continue  # main.cpp and the like, above every layer
        folder = layer_of(relative.parent.as_posix(), order)
        if folder is None:
            unlisted.add(relative.parts[0])
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            if "/" not in target:
                continue  # a header of the same folder
            used = layer_of(pathlib.PurePosixPath(target).parent.as_posix(), order)
            if used is None:
                if (root / target).exists():
                    unlisted.add(target.split("/")[0])
                continue
            if rank[used] < rank[folder]:
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{relative}:{line}: src/{folder}/ includes \"{target}\" of src/{used}/, "
                              f"a layer above it")
    for folder in sorted(unlisted):
        faults.append(f"folder src/{folder}/ is not in the README's layer table")

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"layer check: {len(faults)} fault(s); the order is {' > '.join(order)}", file=sys.stderr)
        return 1
    print(f"layer check: every include runs down the layers ({' > '.join(order)})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
