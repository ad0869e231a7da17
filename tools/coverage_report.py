#!/usr/bin/env python3
"""Prints which guest routines with an entry row ran in a coverage build's runs, and the lines run
per source folder.

A routine counts once per name that a `//@psx game ADDRESS name` or `//@psx bios ADDRESS name`
row gives, in the area of the folder holding the row (src/generated/<kind>/<area>/); it ran
when its C++ function executed at least once, as gcov reads the build's counters.

A line counts once per source file and line number that gcov finds code for in any of the
build's counter files (a header included by many units counts once; it ran when any unit ran
it), in the folder holding the file (src/<folder>/, src/generated excepted).

Usage:
  coverage_report.py --source DIR --build DIR [--never-run FILE]

Prints a table by kind and area (routines run / routines with a row) and the totals, then the
lines run / lines with code per folder of src/ and their total; with --never-run, writes the
routines that never ran, one a line: kind, area, name, first row's address, source file.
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


def counter_files(build):
    """The build's compiled units (their .gcno notes: a unit that never ran has no counter file,
    and gcov reads it as run zero times), and those of the routine libraries among them."""
    build = os.path.abspath(build)
    every = sorted(glob.glob(os.path.join(build, "**", "*.gcno"), recursive=True))
    routine_dirs = tuple(os.path.join(build, "CMakeFiles", f"corv_{kind}.dir") + os.sep for kind in KINDS)
    return every, {path for path in every if path.startswith(routine_dirs)}


def source_folder(path, source):
    """src/<folder> holding a source file of the tree, or None (src/generated, outside src/)."""
    rel = os.path.relpath(os.path.realpath(path), os.path.realpath(source))
    parts = rel.split(os.sep)
    if len(parts) < 3 or parts[0] != "src" or parts[1] == "generated":
        return None
    return "/".join(parts[:-1])


def read_counters(build, source):
    """(names of the routine libraries' executed functions, {(file, line): ran} of the lines with
    code, number of counter files)."""
    every, routine = counter_files(build)
    ran = set()
    lines = {}
    for i in range(0, len(every), GCOV_BATCH):
        batch = every[i:i + GCOV_BATCH]
        out = subprocess.run(["gcov", "--json-format", "--stdout"] + batch, cwd=build,
                             capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError(f"gcov failed: {out.stderr.strip()[:400]}")
        for text in out.stdout.splitlines():
            text = text.strip()
            if not text.startswith("{"):
                continue
            doc = json.loads(text)
            unit_dir = doc.get("current_working_directory", build)
            data = os.path.abspath(os.path.join(build, doc.get("data_file", "")))
            from_routines = os.path.splitext(data)[0] + ".gcno" in routine
            for unit in doc.get("files", []):
                if from_routines:
                    for fn in unit.get("functions", []):
                        if fn.get("execution_count", 0) > 0:
                            ran.add(plain_name(fn.get("demangled_name", fn.get("name", ""))))
                path = os.path.realpath(os.path.join(unit_dir, unit.get("file", "")))
                for line in unit.get("lines", []):
                    key = (path, line.get("line_number"))
                    lines[key] = lines.get(key, False) or line.get("count", 0) > 0
    return ran, lines, sum(os.path.exists(os.path.splitext(path)[0] + ".gcda") for path in every)


def folder_lines(lines, source):
    """{src/<folder>: [lines run, lines with code]} of the files under src/ (src/generated excepted)."""
    folder_of = {}
    table = collections.defaultdict(lambda: [0, 0])
    for (path, _), was_run in lines.items():
        if path not in folder_of:
            folder_of[path] = source_folder(path, source)
        folder = folder_of[path]
        if folder is None:
            continue
        table[folder][1] += 1
        if was_run:
            table[folder][0] += 1
    return table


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


def report_lines(table, out=sys.stdout):
    if not table:
        print("lines run: no source of src/ has counters", file=out)
        return
    run = sum(r for r, _ in table.values())
    total = sum(t for _, t in table.values())
    print(f"lines run (src/, src/generated excepted): {run}/{total} ({100.0 * run / total:.1f} %)", file=out)
    for folder in sorted(table):
        r, t = table[folder]
        print(f"  {folder:20} {r:6}/{t:<6} {100.0 * r / t:5.1f} %", file=out)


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
        ran, lines, files = read_counters(os.path.abspath(args.build), args.source)
    except (OSError, RuntimeError, ValueError) as error:
        print(f"coverage_report.py: {error}", file=sys.stderr)
        return 1
    if files == 0:
        print(f"coverage_report.py: no counter files (.gcda) under {args.build}: nothing ran", file=sys.stderr)
        return 1
    report(rows, ran)
    report_lines(folder_lines(lines, args.source))
    if args.never_run:
        with open(args.never_run, "w") as f:
            for (kind, name), (area, address, path) in sorted(rows.items(), key=lambda r: (r[0][0], r[1][0], r[0][1])):
                if name not in ran:
                    f.write(f"{kind} {area} {name} {address} {path}\n")
        print(f"never run: {args.never_run}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
