#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a folder above its own.

Each folder of src/ is a layer of its own: it may include its own headers and
those of the folders below it, never one above, so no two folders include each
other. Prints every offending line as file:line: include and exits 1.
"""
import pathlib
import re
import sys

# Lowest first.
LAYERS = ["platform", "data", "screen", "gui", "audio", "rules", "puzzle", "profile",
          "effects", "story", "play", "progress", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def allowed(source, target):
    if source == target or source not in LAYERS:  # src/main.cpp sits on top
        return True
    return target in LAYERS and LAYERS.index(target) < LAYERS.index(source)


def folder_of(path, root):
    parts = path.relative_to(root).parts
    return parts[0] if len(parts) > 1 else None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src").resolve()
    problems = 0
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        source = folder_of(path, root)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            beside = (path.parent / name).resolve()
            header = beside if beside.exists() else (root / name).resolve()
            try:
                target = folder_of(header, root)
            except ValueError:  # outside src/
                target = "outside src"
            if target is not None and not allowed(source, target):
                print(f"{path.relative_to(root.parent)}:{number}: {line.strip()}")
                problems += 1
    if problems:
        print(f"{problems} include(s) against the layer order " + " <- ".join(LAYERS),
              file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
