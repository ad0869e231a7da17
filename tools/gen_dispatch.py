#!/usr/bin/env python3
"""Builds the dispatch units of hand-written guest routines from markers in their sources.

Markers (line comments, one per line):
  //@psx routine SYMBOL [START:LENGTH ...]   an ordinary routine (ctx) and its guest extents
  //@psx alias SYMBOL [START:LENGTH ...]     an alias body (ctx, entry) shared by entry stubs
  //@psx shared SYMBOL FIRST SECOND [START:LENGTH ...]
                                             one body (ctx, entry) for two identical routines
                                             starting at FIRST and SECOND
  //@psx bios ADDRESS SYMBOL [body START-END]          a BIOS row
  //@psx cont SYMBOL PARENT RESUME [body START-END]    a BIOS continuation stub entering SYMBOL
                                                       at RESUME
  //@psx game ADDRESS SYMBOL                 a game row entering SYMBOL at its start
  //@psx game-resume ADDRESS SYMBOL          a game row entering SYMBOL at the resume point ADDRESS

A row naming an alias body or a shared body gets a generated entry stub that passes the row's
address (as written) as the entry. PSX_RESUME(ADDRESS) and PSX_ALIAS_ENTRY(ADDRESS) are resume
labels of the routine named by the last routine/alias/shared marker above them; a shared body's
labels are its first copy's addresses.

BIOS rows are keyed as the dispatcher looks them up: RAM mirrors fold to 2 MB, the boot shell's
RAM copy to its ROM rows, the kernel's ROM image to its RAM rows. A continuation's resume
address in the kernel image (written in RAM or ROM-image form) is keyed by its RAM address,
while the stub's name, the pc it stores and the parent's label use the ROM-image form
(RAM + 0xBFC1DFD4). Every BIOS row in the kernel's RAM copy has a kernel body (RAM start-end,
end exclusive): the row's `body START-END`, else the routine's code range that holds it.

Rows of one file must be written in ascending address order. Every refusal names the file and
line, and the exit status is 1.

Units (--unit):
  test  the BIOS table, the kernel bodies and the game tables of a test program, gathered in
        `k_test_routine_tables`
  bios  the program's BIOS unit: `dispatch_table`, the kernel bodies, the image record, the
        backend, the registry and the start-up constructor that installs them
  game  the program's game unit: `k_psx_game_dispatch`, `k_psx_game_code_ranges` and the
        start-up constructor that installs them
"""

import argparse
import os
import re
import sys
import tempfile

PHYS_MASK = 0x1FFFFFFF
RAM_FOLD = 0x1FFFFF
NON_RAM_BITS = 0x1F800000
# The kernel image runs in RAM at 0x500-0x4B9F; its ROM-image form is RAM + 0xBFC1DFD4.
KERNEL_RAM_LO, KERNEL_RAM_END = 0x500, 0x4BA0
KERNEL_ROM_FORM = 0xBFC1DFD4
KERNEL_ROM_PHYS = KERNEL_ROM_FORM & PHYS_MASK
# The boot shell's RAM copy and the ROM rows it is listed under.
SHELL_RAM_LO, SHELL_RAM_END = 0x30000, 0x43D44
SHELL_RAM_TO_ROM = 0x1FBDA500

# The image the BIOS routines are written for. Its word sum is not known here: activation
# fills the active copy's from the accepted file.
BIOS_IMAGE = {
    "kbless_ram_lo": 0x500,
    "kbless_ram_hi": 0x4BA0,
    "kbless_rom_off": 0x1E4D4,
    "shell_entry_phys": 0x30000,
    "deliver_event_ret": 0,
    "size": 0x80000,
    "crc32": 0x37157331,
    "image_wordsum": 0,
    "sha256": "71af94d1e47a68c11e8fdb9f8368040601514a42a5a399cda48c7d3bff1e99d3",
    "image_id": "ZOZODIRA",
    "bundled": 1,
}

MARKER = re.compile(r"^\s*//@psx\s+(.*)$")
LABEL = re.compile(r"\bPSX_(?:RESUME|ALIAS_ENTRY)\(\s*(0x[0-9A-Fa-f]+)\s*\)")
SYMBOL = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$")
KINDS = ("routine", "alias", "shared")


class GenError(Exception):
    pass


class Routine:
    def __init__(self, symbol, kind, ranges, where, copies=None):
        self.symbol = symbol
        self.kind = kind
        self.ranges = ranges
        self.labels = set()
        self.where = where
        self.copies = copies  # (first, second) of a shared body

    def two_args(self):
        return self.kind != "routine"

    def has_label(self, address):
        if address in self.labels:
            return True
        if self.copies and bios_key(address) >= bios_key(self.copies[1]):
            return address - (self.copies[1] - self.copies[0]) in self.labels
        return False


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


def bios_key(address):
    """The BIOS-table key of an address, as the dispatcher forms it."""
    phys = address & PHYS_MASK
    if address & NON_RAM_BITS == 0:
        key = address & RAM_FOLD
        return key + SHELL_RAM_TO_ROM if SHELL_RAM_LO <= key < SHELL_RAM_END else key
    if KERNEL_RAM_LO + KERNEL_ROM_PHYS <= phys < KERNEL_RAM_END + KERNEL_ROM_PHYS:
        return phys - KERNEL_ROM_PHYS
    return phys


def in_kernel(key):
    return KERNEL_RAM_LO <= key < KERNEL_RAM_END


def resume_forms(resume):
    """(row key, form named and stored) of a continuation's resume address."""
    key = bios_key(resume)
    return (key, key + KERNEL_ROM_FORM) if in_kernel(key) else (key, resume)


def parse_range(text, where):
    start, sep, length = text.partition(":")
    if not sep:
        raise GenError(f"{where}: code range is not START:LENGTH: {text}")
    start, length = number(start, where), number(length, where)
    if length == 0 or start + length > 0x100000000:
        raise GenError(f"{where}: empty or wrapping code range: {text}")
    return (start, length)


def parse_body(words, where):
    """The optional `body START-END` after a row's own words: (start, end) or None."""
    if not words:
        return None
    if len(words) != 2 or words[0] != "body":
        raise GenError(f"{where}: bad marker tail: {' '.join(words)}")
    start, sep, end = words[1].partition("-")
    if not sep:
        raise GenError(f"{where}: kernel body is not START-END: {words[1]}")
    start, end = bios_key(number(start, where)), bios_key(number(end, where) - 1) + 1
    if not (in_kernel(start) and start < end <= KERNEL_RAM_END):
        raise GenError(f"{where}: kernel body {words[1]} is empty or outside the kernel's RAM copy")
    return (start, end)


class Model:
    def __init__(self):
        self.routines = {}
        self.bios = []   # (key, address as written, symbol, body, where)
        self.game = []   # (address, resume, symbol, where)
        self.conts = []  # (symbol, parent, (key, form), body, where)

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

    def declare(self, kind, args, where):
        name = symbol(args[0], where)
        if name in self.routines:
            raise GenError(f"{where}: routine {name} declared twice")
        copies = None
        rest = args[1:]
        if kind == "shared":
            if len(rest) < 2:
                raise GenError(f"{where}: shared body {name} needs FIRST and SECOND")
            copies = (number(rest[0], where), number(rest[1], where))
            if copies[1] <= copies[0]:
                raise GenError(f"{where}: shared body {name}: SECOND must lie above FIRST")
            rest = rest[2:]
        r = Routine(name, kind, [parse_range(a, where) for a in rest], where, copies)
        self.routines[name] = r
        return r

    def marker(self, words, where, current, last_key):
        kind = words[0] if words else ""
        args = words[1:]
        if kind in KINDS and args:
            return self.declare(kind, args, where)
        if kind == "bios" and len(args) >= 2:
            address = number(args[0], where)
            key = bios_key(address)
            self.ordered("bios", key, where, last_key)
            self.bios.append((key, address, symbol(args[1], where), parse_body(args[2:], where), where))
        elif kind in ("game", "game-resume") and len(args) == 2:
            address = number(args[0], where)
            self.ordered("game", address & PHYS_MASK, where, last_key)
            resume = address if kind == "game-resume" else 0
            self.game.append((address, resume, symbol(args[1], where), where))
        elif kind == "cont" and len(args) >= 3:
            parent, resume = number(args[1], where), number(args[2], where)
            key, form = resume_forms(resume)
            self.ordered("bios", key, where, last_key)
            self.conts.append((symbol(args[0], where), parent, (key, form), parse_body(args[3:], where), where))
        else:
            raise GenError(f"{where}: bad marker: {' '.join(words)}")
        return current

    def routine(self, name, where):
        r = self.routines.get(name)
        if r is None:
            raise GenError(f"{where}: no routine marker for {name}")
        return r

    def check(self, unit):
        if unit == "bios" and self.game:
            raise GenError(f"{self.game[0][3]}: game row in the BIOS unit")
        if unit == "game" and (self.bios or self.conts):
            raise GenError(f"{(self.bios or self.conts)[0][-1]}: BIOS row in the game unit")
        for _, _, name, _, where in self.bios:
            self.routine(name, where)
        for address, resume, name, where in self.game:
            r = self.routine(name, where)
            if not r.ranges:
                raise GenError(f"{where}: game routine {name} has no code ranges")
            if resume:
                self.check_resume(r, resume, where)
        rows = {(k, n) for k, _, n, _, _ in self.bios}
        for name, parent, (key, form), _, where in self.conts:
            r = self.routine(name, where)
            self.check_resume(r, form, where, key)
            if (bios_key(parent), name) not in rows:
                raise GenError(f"{where}: continuation parent 0x{parent:08X} is not a bios row of {name}")
        self.unique("bios", [(k, w) for k, _, _, _, w in self.bios] +
                    [(key, w) for _, _, (key, _), _, w in self.conts])
        self.unique("game", [(a & PHYS_MASK, w) for a, _, _, w in self.game])

    @staticmethod
    def check_resume(r, resume, where, key=None):
        def inside(s, n):
            if key is None:
                return s <= resume < s + n
            start = bios_key(s)
            return start <= key < start + n
        if r.ranges and not any(inside(s, n) for s, n in r.ranges):
            raise GenError(f"{where}: resume point 0x{resume:08X} lies outside the code ranges of {r.symbol}")
        if not r.has_label(resume):
            raise GenError(f"{where}: resume point 0x{resume:08X} has no label in {r.symbol}")

    @staticmethod
    def unique(table, keys):
        seen = {}
        for key, where in keys:
            if key in seen:
                raise GenError(f"{where}: duplicate {table} row 0x{key:08X} (also {seen[key]})")
            seen[key] = where

    def kernel_bodies(self):
        """(entry, start, end) of every BIOS row in the kernel's RAM copy, sorted by entry."""
        rows = [(k, n, body, w) for k, _, n, body, w in self.bios]
        rows += [(key, n, body, w) for n, _, (key, _), body, w in self.conts]
        bodies = []
        for key, name, body, where in sorted(rows):
            if not in_kernel(key):
                if body:
                    raise GenError(f"{where}: row 0x{key:08X} lies outside the kernel's RAM copy: it has no kernel body")
                continue
            if body is None:
                for s, n in self.routines[name].ranges:
                    start = bios_key(s)
                    if in_kernel(start) and start <= key < start + n:
                        body = (start, min(start + n, KERNEL_RAM_END))
                        break
            if body is None:
                raise GenError(f"{where}: kernel row 0x{key:08X} has no body: "
                               f"give `body START-END` or a code range of {name} that holds it")
            if not body[0] <= key < body[1]:
                raise GenError(f"{where}: kernel row 0x{key:08X} lies outside its body "
                               f"0x{body[0]:X}-0x{body[1]:X}")
            bodies.append((key, body[0], body[1]))
        return bodies


def declaration(routine):
    parts = routine.symbol.split("::")
    extra = ", uint32_t entry" if routine.two_args() else ""
    decl = f"void {parts[-1]}(CPUState* ctx{extra});"
    for ns in reversed(parts[:-1]):
        decl = f"namespace {ns} {{ {decl} }}"
    return decl


class Emitter:
    def __init__(self, model, prefix):
        self.model = model
        self.prefix = prefix
        self.stubs = []
        self.stub_names = {}

    def stub(self, name, body):
        if name not in self.stub_names:
            self.stub_names[name] = True
            self.stubs.append(f"static void {name}(CPUState* ctx) {{ {body} }}")
        return name

    def entry(self, address, name, key=None):
        """The routine a row at address dispatches to (a stub for two-argument bodies)."""
        r = self.model.routines[name]
        if not r.two_args():
            return name
        label = f"{key if key is not None else address & PHYS_MASK:08X}"
        if r.kind == "alias":
            return self.stub(f"{self.prefix}func_{label}", f"PSX_ENTRY_STUB(ctx, {name}, 0x{address:08X}u);")
        return self.stub(f"{self.prefix}func_{label}", f"{name}(ctx, 0x{address:08X}u);")

    def resume_entry(self, address, name):
        """A game interior row's routine: the dispatcher has set pc to the address."""
        r = self.model.routines[name]
        if not r.two_args():
            return name
        return self.stub(f"{self.prefix}func_{address & PHYS_MASK:08X}_resume", f"{name}(ctx, 0);")

    def bios_rows(self):
        m = self.model
        rows = [(k, self.entry(a, n, k)) for k, a, n, _, _ in m.bios]
        for name, parent, (key, form), _, _ in m.conts:
            r = m.routines[name]
            stub = f"{self.prefix}func_{bios_key(parent):08X}_cont_{form:08X}"
            if r.two_args():
                body = (f"g_psx_last_fn_entry = 0x{parent:08X}u; ctx->pc = 0x{form:08X}u; "
                        f"{name}(ctx, 0x{parent:08X}u);")
            else:
                body = f"PSX_CONT_STUB(ctx, {name}, 0x{parent:08X}u, 0x{form:08X}u);"
            rows.append((key, self.stub(stub, body)))
        out = [f"{self.linkage}const BiosDispatchEntry {self.bios_name}[] = {{"]
        out += [f"    {{0x{k:08X}u, 0, {n}}}," for k, n in sorted(rows)]
        return out + ["    {0, 0, nullptr},", "};"]

    def kernel_body_rows(self, name):
        bodies = self.model.kernel_bodies()
        out = [f"const BiosKernelBody {name}[] = {{"]
        out += [f"    {{0x{e:08X}u, 0x{s:X}u, 0x{n:X}u}}," for e, s, n in bodies]
        out += ["    {0, 0, 0},", "};"]
        return out, len(bodies)

    def game_rows(self, rows_name, ranges_name, linkage):
        m = self.model
        ranges, first = [], {}
        for name in sorted({n for _, _, n, _ in m.game}):
            first[name] = len(ranges)
            ranges += m.routines[name].ranges
        out = [f"{linkage}const GameCodeRange {ranges_name}[] = {{"]
        out += [f"    {{0x{s:08X}u, 0x{n:X}u}}," for s, n in ranges]
        out += ["    {0, 0},", "};", "", f"{linkage}const GameDispatchEntry {rows_name}[] = {{"]
        for a, res, n, _ in sorted(m.game, key=lambda row: row[0] & PHYS_MASK):
            count = len(m.routines[n].ranges)
            routine = self.resume_entry(a, n) if res else self.entry(a, n)
            out.append(f"    {{0x{a:08X}u, 0x{res:08X}u, {first[n]}, {count}, {routine}}},")
        out += ["    {0, 0, 0, 0, nullptr},", "};"]
        return out

    def head(self):
        m = self.model
        used = {n for _, _, n, _, _ in m.bios} | {n for _, _, n, _ in m.game} | {n for n, _, _, _, _ in m.conts}
        out = ["// Generated by tools/gen_dispatch.py from the routines' markers. Do not edit.",
               '#include "core/core.h"', '#include "core/routine_kit.h"', ""]
        out += [declaration(m.routines[n]) for n in sorted(used)]
        return out + [""]

    def emit(self, unit):
        body = []
        if unit == "test":
            self.linkage, self.bios_name = "static ", "bios_rows"
            body += self.bios_rows() + [""]
            kb, count = self.kernel_body_rows("kernel_bodies")
            body += ["static " + kb[0]] + kb[1:] + [""]
            body += self.game_rows("game_rows", "game_ranges", "static ") + [""]
            body += ["extern const RoutineTables k_test_routine_tables = {",
                     f"    bios_rows, game_rows, game_ranges, kernel_bodies, {count},", "};"]
        elif unit == "bios":
            self.linkage, self.bios_name = "", "dispatch_table"
            body += self.bios_rows() + [""]
            kb, count = self.kernel_body_rows("ZozoDIRA_kernel_bodies")
            body += ["extern " + kb[0].replace(" = {", ";"), kb[0]] + kb[1:] + [""]
            body += bios_unit_tail(count)
        else:
            body += self.game_rows("k_psx_game_dispatch", "k_psx_game_code_ranges", "") + [""]
            body += game_unit_tail()
        return "\n".join(self.head() + self.stubs + [""] + body) + "\n"


def c_value(value):
    return f'"{value}"' if isinstance(value, str) else f"0x{value:X}u"


def bios_unit_tail(kernel_body_count):
    image = ",\n".join(f"    {c_value(v)}" for v in BIOS_IMAGE.values())
    return [
        "extern const BiosImage ZozoDIRA_psx_bios_image;",
        "const BiosImage ZozoDIRA_psx_bios_image = {", image, "};", "",
        "void ZozoDIRA_psx_dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }",
        "void ZozoDIRA_psx_dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop_pc)",
        "{", "    psx_dispatch_impl(ctx, pc, stop_pc);", "}", "",
        "extern const BiosBackend ZozoDIRA_psx_bios_backend;",
        "const BiosBackend ZozoDIRA_psx_bios_backend = {",
        "    &ZozoDIRA_psx_bios_image, ZozoDIRA_psx_dispatch, ZozoDIRA_psx_dispatch_call,",
        f"    ZozoDIRA_kernel_bodies, {kernel_body_count},", "};", "",
        "extern const uint32_t psx_bios_registry_count = 1;",
        "extern const BiosBackend* const psx_bios_registry[] = {&ZozoDIRA_psx_bios_backend};", "",
        "namespace {",
        "[[maybe_unused]] const int installed = [] {",
        "    psx_cps_mark_bios_ctor();",
        "    psx_bios_table_install(dispatch_table);",
        "    psx_bios_registry_install(psx_bios_registry, psx_bios_registry_count);",
        "    return 0;",
        "}();",
        "} // namespace",
    ]


def game_unit_tail():
    return [
        "namespace {",
        "[[maybe_unused]] const int installed = [] {",
        "    psx_cps_mark_game_ctor();",
        "    psx_game_tables_install(k_psx_game_dispatch, k_psx_game_code_ranges);",
        "    return 0;",
        "}();",
        "} // namespace",
    ]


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
    p.add_argument("--unit", choices=("test", "bios", "game"), default="test")
    p.add_argument("--prefix", default="ZozoDIRA_", help="name prefix of generated stubs")
    p.add_argument("sources", nargs="*")
    a = p.parse_args(argv)
    model = Model()
    try:
        for path in a.sources:
            model.read(path)
        model.check(a.unit)
        text = Emitter(model, a.prefix).emit(a.unit)
    except GenError as e:
        print(f"gen_dispatch: {e}", file=sys.stderr)
        return 1
    write_atomic(a.out, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
