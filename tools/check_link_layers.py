#!/usr/bin/env python3
"""Checks that every library corv_<folder> calls only into its own and lower layers.

Reads the symbols each static library defines and needs (nm), and reports every library
that needs a symbol defined by a library of a higher layer (or of another folder of its
own layer). The layer order is the one of check_layers.py.

Usage: check_link_layers.py --libs DIR [--root DIR] [--list]
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

def library_ranks():
    ranks = {}
    for index, (_, folders) in enumerate(check_layers.LAYERS):
        for folder in folders:
            ranks[check_layers.library_name(folder)] = index
    return ranks


def symbols(archive):
    """(defined, undefined) external symbols of a static library."""
    out = subprocess.run(["nm", "-g", "--defined-only", "-P", archive], capture_output=True, text=True, check=True)
    defined = {line.split()[0] for line in out.stdout.splitlines() if " " in line and not line.endswith(":")}
    out = subprocess.run(["nm", "-g", "--undefined-only", "-P", archive], capture_output=True, text=True, check=True)
    undefined = {line.split()[0] for line in out.stdout.splitlines() if " " in line and not line.endswith(":")}
    return defined, undefined - defined


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
        return out.stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return names


def find_references(libs_dir):
    ranks = library_ranks()
    tables = {}
    for lib in ranks:
        path = os.path.join(libs_dir, f"lib{lib}.a")
        if os.path.exists(path):
            tables[lib] = symbols(path)
    owner = {}
    for lib, (defined, _) in tables.items():
        for name in defined:
            owner.setdefault(name, lib)
    found = {}
    for lib, (_, undefined) in tables.items():
        for name in undefined:
            other = owner.get(name)
            if other and other != lib and ranks[other] >= ranks[lib]:
                found.setdefault((lib, other), []).append(name)
    return found, sorted(set(ranks) - set(tables))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--libs", required=True, help="the build folder holding libcorv_*.a")
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--list", action="store_true", help="print the upward references as 'corv_lower -> corv_higher'")
    args = parser.parse_args()
    found, missing = find_references(args.libs)
    if args.list:
        for lower, higher in sorted(found):
            print(f"{lower} -> {higher}")
        return 0
    faults = 0
    for lib in missing:
        print(f"{args.libs}: lib{lib}.a is missing (build the libraries first)", file=sys.stderr)
        faults += 1
    for (lower, higher), names in sorted(found.items()):
        shown = ", ".join(demangle(sorted(names)[:5])) + (", ..." if len(names) > 5 else "")
        print(f"{lower} calls up into {higher}: {shown}", file=sys.stderr)
        faults += 1
    if faults:
        print(f"check_link_layers: {faults} fault(s)", file=sys.stderr)
        return 1
    print("check_link_layers: libraries call down the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
