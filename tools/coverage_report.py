#!/usr/bin/env python3
"""Prints which guest routines with an entry row ran in a coverage build's runs.

A routine counts once per name that a `//@psx game ADDRESS name` or `//@psx bios ADDRESS name`
row gives, in the area of the folder holding the row (src/generated/<kind>/<area>/); it ran
when its C++ function executed at least once, as gcov reads the build's counters.

Usage:
  coverage_report.py --source DIR --build DIR [--never-run FILE]

Prints a table by kind and area (routines run / routines with a row) and the totals; with
--never-run, writes the routines that never ran, one a line: kind, area, name, first row's
address, source file.
"""

import argparse
import collections
import glob
import json
import os
import re
import subprocess
import sys

ROW = re.compile(r"^//@psx (game|bios) (0x[0-9A-Fa-f]+) (\S+)")
KINDS = ("game", "bios")
# gcov reads at most this many counter files a call (the argument vector's length).
GCOV_BATCH = 200


def routine_rows(source):
    """{(kind, name): (area, address, file)} of the first row naming each routine."""
    rows = {}
    for kind in KINDS:
        base = os.path.join(source, "src", "generated", kind)
        for path in sorted(glob.glob(os.path.join(base, "**", "*.cpp"), recursive=True)):
            area = os.path.relpath(path, base).split(os.sep)[0]
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = ROW.match(line)
                    if m and m.group(1) == kind:
                        rows.setdefault((kind, m.group(3)), (area, m.group(2), os.path.relpath(path, source)))
    return rows


def plain_name(demangled):
    """ns::f of a demangled `ns::(anonymous namespace)::f(CPUState*)`."""
    name = demangled.split("(", 1)[0] if not demangled.startswith("(") else demangled
    return name.replace("(anonymous namespace)::", "")


def executed_functions(build):
    """Names of the functions of the routine libraries that gcov counts as executed."""
    build = os.path.abspath(build)
    counters = []
    for kind in KINDS:
        counters += glob.glob(os.path.join(build, "CMakeFiles", f"corv_{kind}.dir", "**", "*.gcda"),
                              recursive=True)
    ran = set()
    for i in range(0, len(counters), GCOV_BATCH):
        batch = counters[i:i + GCOV_BATCH]
        out = subprocess.run(["gcov", "--json-format", "--stdout"] + batch, cwd=build,
                             capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError(f"gcov failed: {out.stderr.strip()[:400]}")
        for line in out.stdout.splitlines():
            line = line.strip()
            if not line.startswith("{"):
                continue
            for unit in json.loads(line).get("files", []):
                for fn in unit.get("functions", []):
                    if fn.get("execution_count", 0) > 0:
                        ran.add(plain_name(fn.get("demangled_name", fn.get("name", ""))))
    return ran, len(counters)


def report(rows, ran, out=sys.stdout):
    table = collections.defaultdict(lambda: [0, 0])
    for (kind, name), (area, _, _) in rows.items():
        entry = table[(kind, area)]
        entry[1] += 1
        if name in ran:
            entry[0] += 1
    for kind in KINDS:
        areas = sorted(a for k, a in table if k == kind)
        if not areas:
            continue
        run = sum(table[(kind, a)][0] for a in areas)
        total = sum(table[(kind, a)][1] for a in areas)
        print(f"{kind} routines run: {run}/{total} ({100.0 * run / total:.1f} %)", file=out)
        for area in areas:
            r, t = table[(kind, area)]
            print(f"  {area:16} {r:4}/{t:<4} {100.0 * r / t:5.1f} %", file=out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--never-run")
    args = parser.parse_args(argv)
    rows = routine_rows(args.source)
    if not rows:
        print(f"coverage_report.py: no routine rows under {args.source}/src/generated", file=sys.stderr)
        return 1
    try:
        ran, files = executed_functions(args.build)
    except (OSError, RuntimeError, ValueError) as error:
        print(f"coverage_report.py: {error}", file=sys.stderr)
        return 1
    if files == 0:
        print(f"coverage_report.py: no counter files (.gcda) under {args.build}: nothing ran", file=sys.stderr)
        return 1
    report(rows, ran)
    if args.never_run:
        with open(args.never_run, "w") as f:
            for (kind, name), (area, address, path) in sorted(rows.items(), key=lambda r: (r[0][0], r[1][0], r[0][1])):
                if name not in ran:
                    f.write(f"{kind} {area} {name} {address} {path}\n")
        print(f"never run: {args.never_run}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
