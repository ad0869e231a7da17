#!/usr/bin/env python3
"""Checks the dispatch rows of the guest routines against the routine descriptions.

For every Part of subsystems 10-39 in the description files, every routine and interior entry
that the Part names by address must have its dispatch row among the markers of the sources:

  - a routine name (`ZozoDIRA_func_XXXXXXXX`, `func_XXXXXXXX`): a `bios` or `game` row at the
    address;
  - a continuation name (`..._cont_YYYYYYYY`): a `cont` row at the resume address;
  - an address listed as a resume point, an interior entry or an interior address (in a
    sentence or table cell that says so): a row at the address (for a game address a `game` or
    `game-resume` row, for a BIOS address any BIOS row).

BIOS addresses are compared by the key the dispatcher forms (RAM mirrors folded, the kernel's
ROM image and RAM copy as one, the shell's RAM copy as its ROM rows). Parts that count resume
points without giving every address are listed with the rows the sources place in the
routine's code range, for the reader to check how they were chosen.

Not part of the build or the tests: run by hand,

    python3 tools/audit_rows.py --spec DIR [--src src/generated] [--verbose]

The exit status is 1 when a gap is found.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_dispatch import bios_key  # noqa: E402

PART = re.compile(r"^# Part (\d+)\.(\d+)\b(.*)$")
MARKER = re.compile(r"^\s*//@psx\s+(\S+)\s+(.*)$")
CONT_NAME = re.compile(r"\b(?:ZozoDIRA_)?func_([0-9A-Fa-f]{8})_cont_([0-9A-Fa-f]{8})\b")
BIOS_NAME = re.compile(r"\bZozoDIRA_func_([0-9A-Fa-f]{8})\b(?!_cont)")
GAME_NAME = re.compile(r"(?<![A-Za-z_])func_([0-9A-Fa-f]{8})\b(?!_cont)")
HEX = re.compile(r"0x[0-9A-Fa-f]+")
# An address that ends or starts a code range, or a length, is not an entry.
CODE_RANGE = re.compile(r"(0x[0-9A-Fa-f]+)\s*(?:-|\.\.|–|:)\s*(0x[0-9A-Fa-f]+)")
# Words before an address that make it a value or a datum, not an entry.
NOT_ENTRY = re.compile(r"(:=|=|\+|table at|tables?\b[^.]*|data[^.]*|count|word|half|byte)\s*\(?$", re.I)
ENTRY_WORDS = re.compile(r"resume point|resume address|resume row|interior entr|interior address|"
                         r"interior resume|continuation entr|entries and resume", re.I)
COUNTED = re.compile(r"\b(\d+) (?:more )?(?:resume points|resume rows)\b")


def game_key(address):
    return address & 0x1FFFFFFF


def load_rows(src):
    """BIOS keys and game keys of every row the markers make, and the routines' code ranges."""
    bios, game = set(), set()
    ranges = {"bios": [], "game": []}
    for root, _, files in os.walk(src):
        side = "game" if "/game" in root.replace(os.sep, "/") else "bios"
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(root, name), encoding="utf-8") as f:
                for line in f:
                    m = MARKER.match(line)
                    if not m:
                        continue
                    kind, rest = m.group(1), m.group(2).split()
                    if kind == "bios":
                        bios.add(bios_key(int(rest[0], 16)))
                    elif kind == "cont":
                        bios.add(bios_key(int(rest[2], 16)))
                    elif kind in ("game", "game-resume"):
                        game.add(game_key(int(rest[0], 16)))
                    elif kind in ("routine", "alias", "shared"):
                        for r in rest:
                            m = re.fullmatch(r"(0x[0-9A-Fa-f]+):(0x[0-9A-Fa-f]+)", r)
                            if m:
                                start, length = int(m.group(1), 16), int(m.group(2), 16)
                                key = bios_key(start) if side == "bios" else game_key(start)
                                ranges[side].append((key, key + length))
    return bios, game, ranges


def in_code(ranges, key):
    return any(lo <= key < hi for lo, hi in ranges)


def parts(spec):
    """(subsystem, number, file, first line, text) of every Part of subsystems 10-39."""
    out = []
    for name in sorted(os.listdir(spec)):
        if not re.match(r"piece-\d+\.md$", name):
            continue
        with open(os.path.join(spec, name), encoding="utf-8") as f:
            lines = f.readlines()
        current = None
        for i, line in enumerate(lines):
            m = PART.match(line)
            if m:
                if current:
                    out.append(current)
                sub = int(m.group(1))
                current = [sub, int(m.group(2)), name, i + 1, []] if 10 <= sub <= 39 else None
            elif line.startswith("# ") and current:
                out.append(current)
                current = None
            elif current:
                current[4].append(line)
        if current:
            out.append(current)
    return out


def pieces_of(text):
    """Sentences and table cells: the units an entry list is read from."""
    for line in text:
        if line.lstrip().startswith("|"):
            yield from (c for c in line.split("|") if c.strip())
        else:
            yield from re.split(r"(?<=[.;])\s+(?=[A-Z(])", line)


def wanted(part):
    """(kind, address, text) the Part names: routine entries, continuations, listed entries."""
    sub, text = part[0], part[4]
    bios_side = sub <= 16
    found = []
    for line in text:
        for m in CONT_NAME.finditer(line):
            found.append(("bios" if bios_side else "game", int(m.group(2), 16), m.group(0)))
        for m in BIOS_NAME.finditer(line):
            found.append(("bios", int(m.group(1), 16), m.group(0)))
        for m in GAME_NAME.finditer(line):
            a = int(m.group(1), 16)
            if a >= 0x80000000:
                found.append(("game", a, m.group(0)))
            elif bios_side:
                found.append(("bios", a, m.group(0)))
    for piece in pieces_of(text):
        if not ENTRY_WORDS.search(piece):
            continue
        # Ends of a code range ("0x...-0x...", "0x....0x...") are not entries; the bounds of a
        # row list ("from 0x... to 0x...", "up to") are.
        ends = set()
        for m in CODE_RANGE.finditer(piece):
            ends.update(m.groups())
        for m in HEX.finditer(piece):
            h = m.group(0)
            before = piece[max(0, m.start() - 24):m.start()]
            if h in ends or piece[m.end():m.end() + 1] in ("x", "X") or NOT_ENTRY.search(before):
                continue
            found.append(("bios" if bios_side else "game", int(h, 16), piece.strip()))
    return found


def counted_without_addresses(part):
    """Pieces that count resume points and list fewer addresses than they count."""
    out = []
    for piece in pieces_of(part[4]):
        m = COUNTED.search(piece)
        if not m or "(below)" in piece[m.end():m.end() + 10]:
            continue
        listed = len([h for h in HEX.findall(piece[m.end():]) if int(h, 16) >= 0x200])
        if listed < int(m.group(1)):
            out.append((int(m.group(1)), listed, piece.strip()))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--spec", required=True, help="folder of the description files")
    ap.add_argument("--src", default=os.path.join(os.path.dirname(__file__), "..", "src", "generated"))
    ap.add_argument("--verbose", action="store_true", help="print the sentence of each gap")
    args = ap.parse_args()

    bios_rows, game_rows, ranges = load_rows(args.src)
    all_parts = parts(args.spec)
    gaps = 0
    checked = 0
    for part in all_parts:
        sub, num, name, line = part[:4]
        seen = set()
        for kind, address, where in wanted(part):
            key = bios_key(address) if kind == "bios" else game_key(address)
            if (kind, key) in seen:
                continue
            seen.add((kind, key))
            checked += 1
            if key in (bios_rows if kind == "bios" else game_rows):
                continue
            if not where.startswith(("func_", "ZozoDIRA_func_")) and not in_code(ranges[kind], key):
                continue  # an address in no routine's code: data or a value, not an entry
            gaps += 1
            note = f": {where[:200]}" if args.verbose else ""
            print(f"gap: Part {sub}.{num} ({name}:{line}) {kind} 0x{address:08X}{note}")
        for count, listed, piece in counted_without_addresses(part):
            print(f"counted: Part {sub}.{num} ({name}:{line}) {count} resume points, {listed} addresses "
                  f"given: {piece[:160]}")
    print(f"{len(all_parts)} Parts, {checked} entries checked, {gaps} without a row")
    return 1 if gaps else 0


if __name__ == "__main__":
    sys.exit(main())
