#!/usr/bin/env python3
"""Builds a small PS-X EXE test program from a C or assembly source.

The source is compiled with Debian's mipsel cross compiler for the R3000, without a C
library, linked at a fixed text address with its entry at `_start`, and wrapped in the
2048-byte executable header the BIOS loader reads (entry, gp, text address and size, bss,
stack). The text is padded to a whole number of 2048-byte sectors.

Usage:
  make_test_exe.py --source prog.c --out PROG.EXE [--text 0x80010000] [--stack 0]
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

SECTOR = 2048
HEADER = 2048
MAGIC = b"PS-X EXE"

CFLAGS = ["-march=r3000", "-msoft-float", "-G0", "-ffreestanding", "-nostdlib", "-fno-pic", "-mno-abicalls",
          "-static", "-no-pie", "-O1", "-fno-builtin", "-mno-check-zero-division", "-Wl,-N",
          "-Wl,--build-id=none", "-Wl,-e,_start"]


def run(argv):
    result = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{argv[0]} failed:\n{result.stdout}")
    return result.stdout


def symbol(elf, name):
    for line in run(["mipsel-linux-gnu-nm", elf]).splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] == name:
            return int(parts[0], 16) & 0xFFFFFFFF
    return None


def build(source, text_address, stack, tool_prefix="mipsel-linux-gnu-"):
    with tempfile.TemporaryDirectory() as work:
        elf = os.path.join(work, "prog.elf")
        raw = os.path.join(work, "prog.bin")
        run([tool_prefix + "gcc", *CFLAGS, f"-Wl,-Ttext=0x{text_address:08X}", "-o", elf, source])
        run([tool_prefix + "objcopy", "-O", "binary", "-j", ".text", "-j", ".rodata", "-j", ".data", elf, raw])
        with open(raw, "rb") as f:
            text = f.read()
        entry = symbol(elf, "_start")
        if entry is None:
            raise RuntimeError(f"{source}: no _start symbol")
        bss_start = symbol(elf, "__bss_start") or 0
        bss_end = symbol(elf, "_end") or bss_start
    text += b"\0" * (-len(text) % SECTOR)
    header = bytearray(HEADER)
    header[0:8] = MAGIC
    bss_size = (bss_end - bss_start + 3) & ~3 if bss_end > bss_start else 0
    struct.pack_into("<12I", header, 0x10,
                     entry, 0, text_address, len(text), 0, 0,
                     bss_start if bss_size else 0, bss_size, stack, 0, 0, 0)
    return bytes(header) + text


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="C source (.c) or assembly (.S)")
    parser.add_argument("--out", required=True, help="executable file to write")
    parser.add_argument("--text", default="0x80010000", help="text address (default 0x80010000)")
    parser.add_argument("--stack", default="0", help="stack top in the header (default 0: the BIOS's)")
    args = parser.parse_args(argv)
    try:
        image = build(args.source, int(args.text, 0), int(args.stack, 0))
        with open(args.out, "wb") as f:
            f.write(image)
    except (OSError, RuntimeError, ValueError) as error:
        print(f"make_test_exe.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
