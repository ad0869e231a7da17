#!/usr/bin/env python3
"""Checks that every include in src/ points down the layer order of docs/architecture.md.

A file may include headers of its own folder and of folders in lower layers. Folders that
share a layer do not include each other.

Usage: check_layers.py [--root DIR] [--list] [--libraries]
Exit status 0 when the includes follow the order, 1 otherwise (each fault on stderr).
"""
import argparse
import os
import re
import sys

# Lowest first. Each entry: layer name, then the folders (under src/) it holds.
LAYERS = [
    ("platform", ["platform"]),
    ("core", ["core"]),
    ("config", ["config"]),
    ("gte", ["gte"]),
    ("gpu", ["gpu"]),
    ("devices", ["devices"]),
    ("cdrom", ["cdrom"]),
    ("routines", ["generated/bios", "generated/game"]),
    ("renderer", ["gpu/gl"]),
    ("frontend", ["frontend"]),
    ("extensions", ["mods", "xlate", "overlays"]),
    ("diagnostics", ["diagnostics"]),
    ("app", ["app"]),
]

SOURCE_SUFFIXES = (".cpp", ".c", ".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(rel):
    """The layer folder a path under src/ belongs to (the longest listed prefix)."""
    best = None
    for _, folders in LAYERS:
        for folder in folders:
            if rel == folder or rel.startswith(folder + "/"):
                if best is None or len(folder) > len(best):
                    best = folder
    return best


def library_name(folder):
    """The build's library of a layer folder."""
    return "corv_" + folder.split("/")[-1]


def layer_rank():
    rank = {}
    for index, (_, folders) in enumerate(LAYERS):
        for folder in folders:
            rank[folder] = index
    return rank


def resolve(src_root, including_dir, target):
    """The included file as a path relative to src/, or None when it is not in src/."""
    for base in (including_dir, src_root):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(candidate):
            rel = os.path.relpath(candidate, src_root)
            if not rel.startswith(".."):
                return rel.replace(os.sep, "/")
    return None


def find_violations(src_root):
    rank = layer_rank()
    found = []
    unplaced = set()
    for dirpath, dirnames, filenames in os.walk(src_root):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src_root).replace(os.sep, "/")
            own = folder_of(rel)
            if own is None:
                unplaced.add(rel)
                continue
            with open(path, encoding="utf-8", errors="replace") as handle:
                for number, line in enumerate(handle, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(src_root, dirpath, match.group(1))
                    if target is None:
                        continue
                    other = folder_of(target)
                    if other is None or other == own:
                        continue
                    if rank[other] >= rank[own]:
                        found.append((rel, number, target, own, other))
    return found, sorted(unplaced)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the project's root folder")
    parser.add_argument("--list", action="store_true", help="print every upward include as 'file: header'")
    parser.add_argument("--libraries", action="store_true",
                        help="print the layers' libraries for the build, lowest first (';' between layers)")
    args = parser.parse_args()
    if args.libraries:
        print(";".join(",".join(library_name(folder) for folder in folders) for _, folders in LAYERS))
        return 0
    src_root = os.path.join(args.root, "src")
    if not os.path.isdir(src_root):
        print(f"check_layers: no src/ folder under {args.root}", file=sys.stderr)
        return 1

    found, unplaced = find_violations(src_root)
    if args.list:
        for key in sorted({(f"src/{rel}", target) for rel, _, target, _, _ in found}):
            print(f"{key[0]}: {key[1]}")
        return 0

    faults = 0
    for rel in unplaced:
        print(f"src/{rel}: the folder is in no layer (add it to the layer order)", file=sys.stderr)
        faults += 1
    for rel, number, target, own, other in found:
        how = "a higher layer" if layer_rank()[other] > layer_rank()[own] else "a folder of the same layer"
        print(f'src/{rel}:{number}: includes "{target}" from {how} ({own} may not include {other})',
              file=sys.stderr)
        faults += 1
    if faults:
        print(f"check_layers: {faults} fault(s)", file=sys.stderr)
        return 1
    print("check_layers: includes follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
