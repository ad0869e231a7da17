#!/usr/bin/env python3
"""Builds the dispatch tables of hand-written guest routines from markers in their sources.

Markers (line comments, one per line):
  //@psx routine SYMBOL [START:LENGTH ...]  a routine and the guest extents it was written from
  //@psx bios ADDRESS SYMBOL                a BIOS table row (keyed by the physical address)
  //@psx game ADDRESS SYMBOL                a game row entering SYMBOL at its start
  //@psx game-resume ADDRESS SYMBOL         a game row entering SYMBOL at the resume point ADDRESS
  //@psx cont SYMBOL PARENT_ADDRESS RESUME  a BIOS continuation stub that enters SYMBOL at RESUME
PSX_RESUME(ADDRESS) and PSX_ALIAS_ENTRY(ADDRESS) in a routine's code are its resume labels; they
belong to the routine named by the last `routine` marker above them. A continuation's parent
address must be a `bios` row of SYMBOL itself. A resume address in the kernel image (RAM
0x500-0x4B9F, written in RAM or ROM-image form) is keyed by its RAM address, while the stub's
name, the pc it stores and the parent's label use the ROM-image form (RAM + 0xBFC1DFD4).

Rows of one file must be written in ascending address order. Output: one C++ source with the
BIOS table `dispatch_table`, the continuation stubs and, when there are game rows, the game
tables `k_psx_game_dispatch` and `k_psx_game_code_ranges`, each ended by a zero row.
"""

import argparse
import os
import re
import sys
import tempfile

PHYS_MASK = 0x1FFFFFFF
# The kernel image runs in RAM at 0x500-0x4B9F; its ROM-image form is RAM + 0xBFC1DFD4.
KERNEL_RAM_LO, KERNEL_RAM_END = 0x500, 0x4BA0
KERNEL_ROM_OFFSET = 0xBFC1DFD4
MARKER = re.compile(r"^\s*//@psx\s+(.*)$")
LABEL = re.compile(r"\bPSX_(?:RESUME|ALIAS_ENTRY)\(\s*(0x[0-9A-Fa-f]+)\s*\)")
SYMBOL = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$")


class GenError(Exception):
    pass


class Routine:
    def __init__(self, symbol, ranges, where):
        self.symbol = symbol
        self.ranges = ranges
        self.labels = set()
        self.where = where


def number(text, where):
    try:
        value = int(text, 0)
    except ValueError:
        raise GenError(f"{where}: not a number: {text}")
    if not 0 <= value <= 0xFFFFFFFF:
        raise GenError(f"{where}: not a 32-bit address: {text}")
    return value


def symbol(text, where):
    if not SYMBOL.match(text):
        raise GenError(f"{where}: not a routine name: {text}")
    return text


def resume_forms(resume):
    """(row key, form named and stored) of a continuation's resume address."""
    phys = resume & PHYS_MASK
    rom_offset = KERNEL_ROM_OFFSET & PHYS_MASK
    if KERNEL_RAM_LO + rom_offset <= phys < KERNEL_RAM_END + rom_offset:
        phys -= rom_offset
    if KERNEL_RAM_LO <= phys < KERNEL_RAM_END:
        return phys, phys + KERNEL_ROM_OFFSET
    return phys, resume


def parse_range(text, where):
    start, sep, length = text.partition(":")
    if not sep:
        raise GenError(f"{where}: code range is not START:LENGTH: {text}")
    start, length = number(start, where), number(length, where)
    if length == 0 or start + length > 0x100000000:
        raise GenError(f"{where}: empty or wrapping code range: {text}")
    return (start, length)


class Model:
    def __init__(self):
        self.routines = {}
        self.bios = []   # (key, symbol, where)
        self.game = []   # (address, resume, symbol, where)
        self.conts = []  # (symbol, parent, resume, where)

    def read(self, path):
        current = None
        last_key = {"bios": -1, "game": -1}
        try:
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except (OSError, UnicodeDecodeError) as e:
            raise GenError(f"{path}: cannot read: {e}")
        for n, line in enumerate(lines, 1):
            where = f"{path}:{n}"
            m = MARKER.match(line)
            if m:
                current = self.marker(m.group(1).split(), where, current, last_key)
                continue
            for label in LABEL.findall(line):
                if current is None:
                    raise GenError(f"{where}: resume label outside a routine")
                current.labels.add(number(label, where))

    def ordered(self, table, key, where, last_key):
        if key == last_key[table]:
            raise GenError(f"{where}: duplicate {table} row 0x{key:08X}")
        if key < last_key[table]:
            raise GenError(f"{where}: {table} row 0x{key:08X} is out of order")
        last_key[table] = key

    def marker(self, words, where, current, last_key):
        kind = words[0] if words else ""
        args = words[1:]
        if kind == "routine" and args:
            name = symbol(args[0], where)
            if name in self.routines:
                raise GenError(f"{where}: routine {name} declared twice")
            r = Routine(name, [parse_range(a, where) for a in args[1:]], where)
            self.routines[name] = r
            return r
        if kind == "bios" and len(args) == 2:
            key = number(args[0], where) & PHYS_MASK
            self.ordered("bios", key, where, last_key)
            self.bios.append((key, symbol(args[1], where), where))
        elif kind in ("game", "game-resume") and len(args) == 2:
            address = number(args[0], where)
            self.ordered("game", address & PHYS_MASK, where, last_key)
            resume = address if kind == "game-resume" else 0
            self.game.append((address, resume, symbol(args[1], where), where))
        elif kind == "cont" and len(args) == 3:
            parent, resume = number(args[1], where), number(args[2], where)
            key, form = resume_forms(resume)
            self.ordered("bios", key, where, last_key)
            self.conts.append((symbol(args[0], where), parent, (key, form), where))
        else:
            raise GenError(f"{where}: bad marker: {' '.join(words)}")
        return current

    def routine(self, name, where):
        r = self.routines.get(name)
        if r is None:
            raise GenError(f"{where}: no routine marker for {name}")
        return r

    def check(self):
        for _, name, where in self.bios:
            self.routine(name, where)
        for address, resume, name, where in self.game:
            r = self.routine(name, where)
            if not r.ranges:
                raise GenError(f"{where}: game routine {name} has no code ranges")
            if resume:
                self.check_resume(r, resume, where)
        rows = {(k, n) for k, n, _ in self.bios}
        for name, parent, (key, form), where in self.conts:
            r = self.routine(name, where)
            self.check_resume(r, form, where, key)
            if (parent & PHYS_MASK, name) not in rows:
                raise GenError(f"{where}: continuation parent 0x{parent:08X} is not a bios row of {name}")
        self.unique("bios", [(k, w) for k, _, w in self.bios] +
                    [(key, w) for _, _, (key, _), w in self.conts])
        self.unique("game", [(a & PHYS_MASK, w) for a, _, _, w in self.game])

    @staticmethod
    def check_resume(r, resume, where, key=None):
        def inside(s, n):
            if key is None:
                return s <= resume < s + n
            return (s & PHYS_MASK) <= key < (s & PHYS_MASK) + n
        if r.ranges and not any(inside(s, n) for s, n in r.ranges):
            raise GenError(f"{where}: resume point 0x{resume:08X} lies outside the code ranges of {r.symbol}")
        if resume not in r.labels:
            raise GenError(f"{where}: resume point 0x{resume:08X} has no label in {r.symbol}")

    @staticmethod
    def unique(table, keys):
        seen = {}
        for key, where in keys:
            if key in seen:
                raise GenError(f"{where}: duplicate {table} row 0x{key:08X} (also {seen[key]})")
            seen[key] = where


def declaration(name):
    parts = name.split("::")
    decl = f"void {parts[-1]}(CPUState* ctx);"
    for ns in reversed(parts[:-1]):
        decl = f"namespace {ns} {{ {decl} }}"
    return decl


def emit(model, prefix):
    out = ["// Generated by tools/gen_dispatch.py from the routines' markers. Do not edit.",
           '#include "core/core.h"', '#include "core/routine_kit.h"', ""]
    used = {n for _, n, _ in model.bios} | {n for _, _, n, _ in model.game} | {n for n, _, _, _ in model.conts}
    out += [declaration(n) for n in sorted(used)]
    out.append("")
    bios = [(k, n) for k, n, _ in model.bios]
    for name, parent, (key, form), _ in model.conts:
        stub = f"{prefix}func_{parent & PHYS_MASK:08X}_cont_{form:08X}"
        out.append(f"static void {stub}(CPUState* ctx) "
                   f"{{ PSX_CONT_STUB(ctx, {name}, 0x{parent:08X}u, 0x{form:08X}u); }}")
        bios.append((key, stub))
    out += ["", "extern const BiosDispatchEntry dispatch_table[] = {"]
    out += [f"    {{0x{k:08X}u, 0, {n}}}," for k, n in sorted(bios)]
    out += ["    {0, 0, nullptr},", "};"]
    if model.game:
        ranges, first = [], {}
        for name in sorted({n for _, _, n, _ in model.game}):
            first[name] = len(ranges)
            ranges += model.routines[name].ranges
        out += ["", "extern const GameCodeRange k_psx_game_code_ranges[] = {"]
        out += [f"    {{0x{s:08X}u, 0x{n:X}u}}," for s, n in ranges]
        out += ["    {0, 0},", "};", "", "extern const GameDispatchEntry k_psx_game_dispatch[] = {"]
        for a, res, n, _ in sorted(model.game, key=lambda row: row[0] & PHYS_MASK):
            count = len(model.routines[n].ranges)
            out.append(f"    {{0x{a:08X}u, 0x{res:08X}u, {first[n]}, {count}, {n}}},")
        out += ["    {0, 0, 0, 0, nullptr},", "};"]
    return "\n".join(out) + "\n"


def write_atomic(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".gen_dispatch.")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--out", required=True, help="C++ source to write")
    p.add_argument("--prefix", default="ZozoDIRA_", help="name prefix of continuation stubs")
    p.add_argument("sources", nargs="+")
    a = p.parse_args(argv)
    model = Model()
    try:
        for path in a.sources:
            model.read(path)
        model.check()
    except GenError as e:
        print(f"gen_dispatch: {e}", file=sys.stderr)
        return 1
    write_atomic(a.out, emit(model, a.prefix))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
