#!/usr/bin/env python3
"""Builds a synthetic BIOS image that the program accepts (by size and CRC-32) and boots.

The image is 524,288 bytes of zeros except for the data the routines read from the ROM at
fixed addresses: strings, defaults, device descriptors, command and step tables, the kernel
image's tables and records (copied to low RAM at boot), the call tables whose rows name the
routines that serve each function number, and the boot shell's data (texts, tables, solid,
ramps and music module, copied to 0x80030000 with the shell). Four bytes in an otherwise
unused place make the CRC-32 come out at the value the program expects.

Nothing here is taken from a real console's ROM: where the routines leave a datum open (the
wording of a message, a call-table row no routine names, the shell's solid and music) the
choice made is marked "choice" in the listing (--list).

Usage:
  make_bios_image.py --out FILE [--list] [--omit NAME ...] [--shell-hold]

--list prints every planted datum with the area it belongs to and whether it was chosen.
--omit drops the named data (see --list for names), for tests that show a datum is needed.
--shell-hold plants a hold in the shell's music late in its closing, for a test that reads the
shell's words there (see plant_shell_hold).
"""

import argparse
import math
import struct
import sys
import zlib

ROM_BASE = 0xBFC00000
ROM_BYTES = 0x80000
TARGET_CRC = 0x37157331
# Four bytes no routine reads: between the end of the kernel image and the glyph data.
CRC_FIX_AT = 0xBFC30000

KERNEL_ROM = 0xBFC1E4D4      # kernel image in ROM; RAM address R lies at R + KERNEL_TO_ROM
KERNEL_RAM = 0x500
KERNEL_END = 0x4BA0
KERNEL_ZERO_END = 0xB15C
KERNEL_TO_ROM = KERNEL_ROM - KERNEL_RAM

SHELL_ROM = 0xBFC0A500
SHELL_ROM_END = 0xBFC1E244
SHELL_RAM = 0x80030000


def kernel(ram_address):
    """ROM address of a kernel image word given by its RAM address."""
    assert KERNEL_RAM <= ram_address < KERNEL_END, hex(ram_address)
    return ram_address + KERNEL_TO_ROM


def shell(ram_address):
    """ROM address of a shell image byte given by its RAM address."""
    assert SHELL_RAM <= ram_address < SHELL_RAM + (SHELL_ROM_END - SHELL_ROM), hex(ram_address)
    return ram_address - SHELL_RAM + SHELL_ROM


class Rom:
    def __init__(self, omit=()):
        self.data = bytearray(ROM_BYTES)
        self.owner = {}
        self.entries = []
        self.omit = set(omit)

    def put(self, address, payload, name, area, note, chosen):
        offset = address - ROM_BASE
        if offset < 0 or offset + len(payload) > ROM_BYTES:
            raise ValueError(f"{name}: 0x{address:08X}+{len(payload)} lies outside the ROM")
        for i in range(offset, offset + len(payload)):
            if i in self.owner:
                raise ValueError(f"{name} overlaps {self.owner[i]} at 0x{ROM_BASE + i:08X}")
            self.owner[i] = name
        self.entries.append((address, len(payload), name, area, note, chosen))
        if name in self.omit:
            return
        self.data[offset:offset + len(payload)] = payload

    def words(self, address, values, name, area, note, chosen=False):
        self.put(address, struct.pack(f"<{len(values)}I", *values), name, area, note, chosen)

    def word(self, address, value, name, area, note, chosen=False):
        self.words(address, [value], name, area, note, chosen)

    def text(self, address, text, name, area, note, chosen=True):
        self.put(address, text.encode("latin-1") + b"\0", name, area, note, chosen)

    def listing(self):
        lines = []
        for address, size, name, area, note, chosen in sorted(self.entries, key=lambda e: (e[3], e[0])):
            kind = "choice" if chosen else "given"
            lines.append(f"{area:28} 0x{address:08X} {size:6} {kind:6} {name}: {note}")
        return "\n".join(lines)


# ---- MIPS words for the few code templates the routines copy and the runtime executes ----

def lui(rt, imm): return (0x0F << 26) | (rt << 16) | (imm & 0xFFFF)
def addiu(rt, rs, imm): return (0x09 << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFF)
def jr(rs): return (rs << 21) | 0x08
def jal(target): return (0x03 << 26) | ((target >> 2) & 0x3FFFFFF)

NOP = 0
K0, T0 = 26, 8


# ---- reset, entry, main (start-up) ----

def plant_startup(rom):
    area = "start-up: reset and entry"
    rom.word(0xBFC09604, KERNEL_END - KERNEL_RAM, "kernel_image_length", area,
             "bytes of the kernel image the installation copies to 0x500 (the copy ends at 0x4BA0)")
    rom.word(0xBFC09608, KERNEL_ZERO_END - KERNEL_END, "kernel_zero_length", area,
             "bytes of the kernel zero area cleared from 0x4BA0 (up to 0xB15C, as the reset clears)")
    rom.text(0xBFC09F4C, "Synthetic BIOS image for tests\n", "banner", area, "banner written to the debug port")
    rom.word(0xBFC00080, 0, "init_array_word", area,
             "the second initialisation array's only word: 0, so the walk calls nothing", chosen=True)
    rom.put(0xBFC7FF52, b"A", "region_byte", area,
            "console region byte: not 'E', so the shell's music runs at 60 frames per second", chosen=True)

    area = "start-up: call vectors"
    # Each template is the stub the vector installation copies to low RAM; the fourth word
    # is copied but never executed (choice: a nop).
    rom.words(0xBFC06950, [lui(K0, 0), addiu(K0, K0, 0x27AC), jr(K0), NOP], "exception_vector_template", area,
              "k0 = 0; k0 += 0x27AC; jr k0; nop")
    rom.words(0xBFC06960, [addiu(T0, 0, 0x2A80), jr(T0), NOP, NOP], "a0_vector_template", area,
              "t0 = 0x2A80; jr t0; nop; fourth word nop (choice)")
    rom.words(0xBFC06970, [addiu(T0, 0, 0x2AA0), jr(T0), NOP, NOP], "b0_vector_template", area,
              "t0 = 0x2AA0; jr t0; nop; fourth word nop (choice)")
    rom.words(0xBFC06980, [addiu(T0, 0, 0x2AC0), jr(T0), NOP, NOP], "c0_vector_template", area,
              "t0 = 0x2AC0; jr t0; nop; fourth word nop (choice)")


# ---- boot entry, boot sequence, configuration, loading ----

def plant_boot(rom):
    area = "start-up: boot entry"
    rom.text(0xBFC09C1C, "cdrom:", "boot_device", area, "device prefix of both boot paths")
    rom.text(0xBFC09C24, "SYSTEM.CNF;1", "config_name", area, "configuration file name")
    rom.text(0xBFC09C34, "PSX.EXE;1", "default_exe_name", area, "fallback boot executable name")
    rom.text(0xBFC09C40, "Licensed by Synthetic", "expansion_marker", area,
             "marker an expansion ROM would have to carry")

    area = "start-up: boot sequence"
    rom.words(0xBFC095F8, [4, 16, 0x801FFF00], "boot_defaults", area,
              "default thread count, event count, program stack top", chosen=True)
    rom.text(0xBFC09B38, "TCB", "key_tcb", area, "configuration key of the thread count")
    rom.text(0xBFC09B3C, "EVENT", "key_event", area, "configuration key of the event count")
    rom.text(0xBFC09B44, "STACK", "key_stack", area, "configuration key of the stack top")
    rom.text(0xBFC09B4C, "BOOT", "key_boot", area, "key of the boot line (4 characters compared)")
    rom.put(0xBFC09C14, b"BOOTING\0", "boot_banner_8", area, "8 bytes copied into the boot text buffer", True)
    messages = {
        0xBFC09AA4: "%s\n",
        0xBFC09B00: "Kernel set-up\n",
        0xBFC09B10: "No expansion\n",
        0xBFC09B24: "Config %s\n",
        0xBFC09B54: "Boot %s\n",
        0xBFC09B60: "Args %s\n",
        0xBFC09B70: "Load %s\n",
        0xBFC09B84: "Exec %x %x %x\n",
        0xBFC09BB0: "Start %x sp %x\n",
        0xBFC09BD8: "Stack %x %x\n",
        0xBFC09C04: "Returned\n",
    }
    for address, text in messages.items():
        rom.text(address, text, f"boot_message_{address:08X}", area, "progress message format")

    area = "start-up: kernel tables"
    rom.text(0xBFC09A78, "TCBs %x\n", "msg_tcb_setup", area, "thread table set-up message")
    rom.text(0xBFC09810, "Events %x\n", "msg_event_setup", area, "event table set-up message")
    area = "start-up: configuration keys"
    rom.text(0xBFC09A84, "%s=%x\n", "msg_key_value", area, "message of a configuration key read")
    area = "start-up: executable loading"
    rom.text(0xBFC09A3C, "Load failed\n", "msg_load_failed", area, "load-and-run failure message")
    rom.text(0xBFC09A4C, "Loading the fallback\n", "msg_load_fallback", area, "load-and-run fallback message")
    rom.text(0xBFC09A68, "Stopped\n", "msg_load_stop", area, "load-and-run final message")
    area = "start-up: system information"
    info = [0xBFC06248, 0xBFC06254, 0xBFC06260, 0xBFC06270, 0xBFC06278, 0xBFC06288, 0xBFC06290, 0xBFC06298,
            0xBFC062A0, 0xBFC06270, 0xBFC06270, 0xBFC06270, 0xBFC06270, 0xBFC06270, 0xBFC06270]
    rom.words(0xBFC0A2DC, info, "system_info_table", area,
              "routine answering each index 0-14 (the nine answering routines, the rest answer 0)", chosen=True)
    rom.words(0xBFC0A318, [0], "system_info_item", area, "the data item whose address index 1 answers", True)
    rom.text(0xBFC09A14, "Memory size %x MB\n", "msg_mem_size", area, "memory size report")
    area = "start-up: glyph look-up"
    # Rows (first code, glyph number): symbols from glyph 0 of their section, kanji from glyph 0
    # of theirs, and a last row above every code so the search ends.
    rom.put(0xBFC0A1B8, struct.pack("<6H", 0x8140, 0, 0x889F, 0, 0xFFFF, 0), "glyph_ranges", area,
            "three range rows: 0x8140 -> 0, 0x889F -> 0, 0xFFFF end; the glyph bitmaps stay blank", chosen=True)
    rom.text(0xBFC099E8, "Bad memory size %x\n", "msg_mem_size_bad", area, "memory size refusal")


# ---- kernel image: records, tables, call tables ----

# Call-table rows: function number -> routine address. Rows not listed name the kernel's
# unimplemented-call stub, which reports the call and stops.
UNIMPLEMENTED = 0x2AFC

A0_ROWS = {
    # file layer (the re-pointing service copies B0 0x32-0x3B over these)
    0x00: 0xBFC046C0, 0x01: 0xBFC04790, 0x02: 0xBFC04840, 0x03: 0xBFC04974, 0x04: 0xBFC04AA8,
    0x05: 0xBFC04C0C, 0x08: 0xBFC04CBC, 0x09: 0xBFC04CF0,
    # character and string routines
    0x0E: 0xBFC05EC4, 0x10: 0xBFC05C00, 0x11: 0xBFC05C0C,
    0x13: 0xBFC066B0,
    0x15: 0xBFC058C8, 0x16: 0xBFC059F4, 0x17: 0xBFC05A44, 0x18: 0xBFC05A68, 0x19: 0xBFC0590C,
    0x1A: 0xBFC05930, 0x1B: 0xBFC059CC, 0x1C: 0xBFC0596C, 0x1D: 0xBFC0599C, 0x1E: 0xBFC0596C,
    0x1F: 0xBFC0599C, 0x20: 0xBFC05F08, 0x21: 0xBFC05F48, 0x22: 0xBFC05FA8, 0x23: 0xBFC06008,
    0x24: 0xBFC05AA4, 0x25: 0xBFC05858, 0x26: 0xBFC05878,
    # memory routines
    0x27: 0xBFC0604C, 0x28: 0xBFC06084, 0x29: 0xBFC060C4, 0x2A: 0xBFC085D8, 0x2B: 0xBFC086C4,
    0x2E: 0xBFC05894,
    0x2F: 0xBFC060E4, 0x30: 0xBFC06110, 0x31: 0xBFC08478,
    # heap
    0x33: 0x2580, 0x34: 0x2588, 0x37: 0x275C, 0x38: 0x2590, 0x39: 0x2598,
    # 0x3A: the exit routine (the close-all reset ends in A0 0x3A itself, so it has no row here)
    0x3A: 0xBFC00084, 0x3B: 0xBFC04DA0, 0x3C: 0xBFC04D1C, 0x3D: 0xBFC04DCC, 0x3E: 0xBFC04F1C,
    0x3F: 0xBFC04F64,
    0x44: 0xBFC057F0,
    # calls of the game's SDK whose work no routine gives and whose result the game does not use
    # (GPU library reset, card library start): an empty hook
    0x49: 0xBFC08330, 0x70: 0xBFC08330,
    # the interrupt-service start-up takes the CD device down (inside its critical section) before
    # the game's CD library takes over the controller's interrupts
    0x72: 0xBFC02DEC,
    0x45: 0xBFC05B24,
    # CD driver calls
    0x78: 0x12BC, 0x7C: 0x1398, 0x7E: 0x13F4, 0x95: 0x1594,
    # device registrations
    0x96: 0xBFC030BC, 0x97: 0xBFC02DD8, 0x98: 0xBFC07DA8, 0x99: 0xBFC07D94,
    0x9F: 0xBFC062A8,
    0xA2: 0xBFC03D28, 0xA3: 0xBFC03DA0,
    # card outcome callbacks of the card filesystem
    0xA7: 0xBFC00EE0, 0xA8: 0xBFC01570, 0xA9: 0xBFC015E0, 0xAA: 0xBFC01650,
    0xB4: 0xBFC06220,
}

B0_ROWS = {
    # kernel memory from heap 1 (heap 0 is the programs' heap of A0 0x33-0x39)
    0x00: 0x25C8, 0x01: 0x25D0,
    0x02: 0x1DC4, 0x03: 0x1DA0, 0x04: 0x1E24, 0x05: 0x1E58, 0x06: 0x1E8C,
    0x07: 0x2610, 0x08: 0xBFC05648, 0x09: 0xBFC05724, 0x0A: 0xBFC0578C, 0x0B: 0xBFC0574C,
    0x0C: 0xBFC056B4, 0x0D: 0xBFC056EC,
    0x0E: 0xBFC0688C, 0x0F: 0xBFC068F8, 0x10: 0xBFC06924,
    # pad and card driver
    0x12: 0x40C4, 0x13: 0x41B8, 0x14: 0x4234, 0x15: 0x44C8, 0x16: 0x40B0,
    0x17: 0x29CC, 0x18: 0xBFC05B74, 0x19: 0xBFC05B88,
    0x20: 0x26E4,
    0x32: 0xBFC046C0, 0x33: 0xBFC04790, 0x34: 0xBFC04840, 0x35: 0xBFC04974, 0x36: 0xBFC04AA8,
    0x37: 0xBFC04C0C, 0x3A: 0xBFC04CBC, 0x3B: 0xBFC04CF0, 0x3C: 0xBFC04DA0, 0x3D: 0xBFC04D1C,
    0x3E: 0xBFC04DCC, 0x3F: 0xBFC04F1C,
    0x41: 0xBFC03FD4, 0x42: 0xBFC03F00, 0x43: 0xBFC03FB0, 0x44: 0xBFC04FA4, 0x45: 0xBFC050DC,
    0x47: 0xBFC045E0, 0x48: 0xBFC04270, 0x49: 0xBFC04168,
    0x4A: 0x4278, 0x4B: 0x435C, 0x4C: 0x43DC, 0x4D: 0xBFC078B0, 0x4E: 0xBFC07808, 0x4F: 0xBFC07760,
    0x50: 0xBFC07750, 0x58: 0xBFC07944, 0x5B: 0x40A0,
    0x56: 0xBFC05BD8, 0x57: 0xBFC05BB0,
}

C0_ROWS = {
    0x00: 0x1CE0, 0x01: 0x207C, 0x02: 0x1EB8, 0x03: 0x1EDC,
    0x07: 0xBFC05B64, 0x08: 0x25E0, 0x0A: 0x1D84, 0x0C: 0x1CA0, 0x0D: 0x1CC8,
    0x12: 0xBFC04080, 0x1C: 0xBFC05C14,
    # the card filesystem's search mode: 0x1A (called with 0 before a search, result unused) and
    # 0x1D (nonzero would search deleted files) both the constant-zero routine
    0x1A: 0xBFC05B9C, 0x1D: 0xBFC05B9C,
}


def table_words(rows, count):
    return [rows.get(n, UNIMPLEMENTED) for n in range(count)]


def plant_kernel(rom):
    area = "kernel: fill routine"
    # Entry for each value of destination AND 3: word-aligned needs no byte, 1 three, 2 two, 3 one.
    rom.words(kernel(0x5A8), [0x5D0, 0x5B8, 0x5C0, 0x5C8], "fill_jump_table", area,
              "alignment entries for a0 AND 3 = 0, 1, 2, 3", chosen=True)

    area = "kernel: handler records"
    counters = [(0x45EC, 0x1B7C, 0x1C6C), (0x45FC, 0x1B24, 0x1C38), (0x460C, 0x1ACC, 0x1C04),
                (0x461C, 0x1A74, 0x1BD0)]
    for k, (record, verifier, handler) in enumerate(counters):
        rom.words(kernel(record), [0, handler, verifier], f"counter_record_{k}", area,
                  f"counter {k}: next 0, handler 0x{handler:X}, verifier 0x{verifier:X}")
    rom.words(kernel(0x462C), [0, 0, 0x16E4], "irq_record", area,
              "default interrupt dispatch as verifier (it returns 0), no handler", chosen=True)
    rom.words(kernel(0x463C), [0, 0, 0x1F6C], "syscall_record", area,
              "system-call routine as verifier (0 for interrupts), no handler", chosen=True)

    area = "kernel: counter routines"
    rom.words(0xBFC0A2CC, [0x10, 0x20, 0x40, 0x01], "counter_irq_masks", area,
              "I_MASK bit of root counters 0-2 (lines 4-6) and of the vertical blank (line 0)", chosen=True)

    area = "kernel: call tables"
    rom.words(kernel(0x464C), table_words(A0_ROWS, 192), "a0_table", area,
              "A0 rows (copied to 0x200); unnamed rows lead to the unimplemented-call stub", chosen=True)
    rom.words(kernel(0x494C), table_words(C0_ROWS, 32), "c0_table", area,
              "C0 rows; unnamed rows lead to the unimplemented-call stub", chosen=True)
    rom.words(kernel(0x49CC), table_words(B0_ROWS, 96), "b0_table", area,
              "B0 rows; unnamed rows lead to the unimplemented-call stub", chosen=True)

    area = "kernel: exception exit"
    stack = 0x8540
    # ra: the kernel's return from exception, so an exception no handler ends returns to the
    # interrupted thread; sp/fp: the kernel exception stack.
    rom.words(kernel(0x4B4C), [0x29CC, stack, stack] + [0] * 9, "default_exit_buffer", area,
              "ra = return from exception 0x29CC, sp = fp = kernel stack, s0-s7 and gp 0", chosen=True)
    rom.words(kernel(0x4B7C), [UNIMPLEMENTED, UNIMPLEMENTED], "fourth_table", area,
              "fourth call table: both rows the unimplemented-call stub", chosen=True)
    rom.word(kernel(0x4B84), stack, "kernel_stack", area,
             "kernel exception stack top, below the load-and-run words at 0x8550", chosen=True)
    rom.word(kernel(0x4B88), 0x4B8C, "clear_pointer", area,
             "address the clear-through-pointer routine zeroes: a spare kernel word", chosen=True)


# ---- file layer, console, formatted output ----

def plant_file_layer(rom):
    area = "file layer: messages"
    rom.text(0xBFC09704, "%s %s\n", "msg_device_list", area, "device list line (name, description)")
    rom.text(0xBFC09710, "No device %s\n", "msg_no_device", area, "device lookup failure")
    rom.text(0xBFC09728, "Known devices:\n", "msg_known_devices", area, "device lookup failure, second line")
    rom.text(0xBFC0973C, "File failure in %s\n", "msg_failure_report", area, "failure report")
    rom.text(0xBFC09754, "file", "msg_failure_a0", area, "loaded into a0 with the failure report, unused")
    rom.text(0xBFC09D04, "fcb", "msg_failure_place", area, "place text of the free-block search failure")
    rom.text(0xBFC0976C, "Bad seek %x %x\n", "msg_bad_seek", area, "unknown seek origin warning")
    rom.text(0xBFC09780, "Block position not aligned\n", "msg_block_align", area, "misplaced block warning")

    area = "console"
    rom.text(0xBFC097A0, "tty:", "console_path", area, "path opened for descriptors 0 and 1")
    rom.text(0xBFC097A8, "tty", "console_name", area, "console device name")
    rom.text(0xBFC097AC, "<NULL>", "null_string_text", area, "printed for a null string")
    rom.text(0xBFC0A100, "console", "console_description", area, "description of both console devices")
    quiet = 0xBFC05B9C  # returns 0: open, close, transfer and control of a console that discards output
    # remove (+72) is called by the device removal that every console reset makes first.
    dummy = [0xBFC097A8, 0x1, 0, 0xBFC0A100, quiet, quiet, quiet, quiet, quiet] + [0] * 9 + [quiet, 0]
    rom.words(0xBFC0A3D0, dummy, "console_descriptor_0", area,
              "console of kind 0 (A0 0x99): every function the constant-zero routine, output discarded",
              chosen=True)
    serial = [0xBFC097A8, 0x1, 0, 0xBFC0A100, 0xBFC07968, 0xBFC079C8, 0xBFC07A74, quiet, 0xBFC07CA4] + [0] * 9 + \
        [quiet, 0]
    rom.words(0xBFC0A380, serial, "console_descriptor_1", area,
              "serial console of kind 1 (A0 0x98): the serial routines", chosen=True)

    area = "formatted output"
    # Outside the shell image, which the boot copies to RAM.
    digits_lower = 0xBFC0A120
    digits_upper = 0xBFC0A134
    prefix_hex = 0xBFC0A148
    prefix_octal = 0xBFC0A14C
    rom.text(digits_lower, "0123456789abcdef", "digits_lower", area, "digit characters, lower case")
    rom.text(digits_upper, "0123456789ABCDEF", "digits_upper", area, "digit characters, upper case")
    rom.text(prefix_hex, "x0", "prefix_hex", area, "alternate-form prefix of %x, put in front one at a time")
    rom.text(prefix_octal, "0", "prefix_octal", area, "alternate-form prefix of %o")
    handlers = [0xBFC08C9C, 0xBFC08F38, 0xBFC08F4C, 0xBFC08F64, 0xBFC08F80, 0xBFC08FD4, 0xBFC09028,
                0xBFC08F80, 0xBFC08F38, 0xBFC08F4C, 0xBFC08F64, 0xBFC08FD4, 0xBFC08C9C]
    conversions = [
        ("d", 10, digits_lower, 1, 0, 0), ("i", 10, digits_lower, 1, 0, 0), ("u", 10, digits_lower, 0, 0, 0),
        ("o", 8, digits_lower, 0, prefix_octal, 0), ("x", 16, digits_lower, 0, prefix_hex, 0),
        ("X", 16, digits_upper, 0, prefix_hex, 0), ("p", 16, digits_lower, 0, prefix_hex, 0),
        ("c", 0, 0, 0, 0, 7), ("s", 0, 0, 0, 0, 5), ("S", 0, 0, 0, 0, 6), ("%", 0, 0, 0, 0, 3),
        ("n", 0, 0, 0, 0, 2), ("f", 0, 0, 0, 0, 1), ("e", 0, 0, 0, 0, 1), ("g", 0, 0, 0, 0, 1),
        ("N", 10, digits_lower, 0, 0, 12), ("b", 2, digits_lower, 0, 0, 0),
    ]
    table = []
    for i in range(22):
        if i < len(conversions):
            char, base, digit_text, signed, prefix, handler = conversions[i]
            table += [ord(char), base, digit_text, signed, prefix, handler]
        else:
            table += [0x7F, 0, 0, 0, 0, 13]  # unused entry: a character no format holds, no handler
    rom.words(0xBFC1E2B0, table, "conversion_table", area,
              "22 conversion entries: d i u o x X p c s S % n f e g N b; the rest unused", chosen=True)
    rom.words(0xBFC1E244, handlers, "conversion_handlers", area,
              "handler index 0 integer, 1 skip 8 bytes, 2 count, 3 percent, 5 string, 6 visible string, "
              "7 character, 12 ordinal; 4 and 8-11 repeat others", chosen=True)
    rom.put(0xBFC1E278, b" " * 52, "pad_text", area, "52 padding characters", True)
    rom.text(0xBFC09F00, "%", "percent_text", area, "percent text")
    rom.text(0xBFC09EF8, "(null)", "null_text", area, "printed for a null string argument")

    area = "debug output"
    rom.text(0xBFC1E4C0, "0123456789ABCDEF", "debug_digits", area, "digits of the debug formatter")
    rom.text(0xBFC09F1C, "0", "debug_zero", area, "hexadecimal zero")
    rom.text(0xBFC09F84, " ", "debug_pad", area, "string width pad character")
    rom.text(0xBFC09F88, "-", "debug_minus", area, "minus sign")
    rom.text(0xBFC09F8C, "0x", "debug_pointer", area, "pointer prefix")
    rom.text(0xBFC09F90, "<unknown conversion: ", "debug_unknown", area, "unknown conversion text (22 chars)")
    rom.text(0xBFC09FA8, ">", "debug_unknown_end", area, "after an unknown conversion")

    area = "unimplemented calls"
    rom.text(0xBFC09830, "Unimplemented call %x:%x from %x\n", "msg_unimplemented", area, "the offending call")
    rom.text(0xBFC09860, "epc %x sr %x cause %x badvaddr %x\n", "msg_unimpl_exception", area,
             "exception registers")
    for i, address in enumerate([0xBFC09894, 0xBFC098BC, 0xBFC098E4, 0xBFC0990C, 0xBFC09934, 0xBFC0995C,
                                 0xBFC09984, 0xBFC099AC]):
        rom.text(address, f"r{4 * i} %x %x %x %x\n", f"msg_unimpl_regs_{i}", area, "saved registers")
    rom.text(0xBFC099D4, "pc %x hi %x\n", "msg_unimpl_pc", area, "saved pc and hi")

    area = "GPU routines"
    rom.text(0xBFC097B4, "GPU timeout %s %x\n", "msg_gpu_timeout", area, "timeout report")
    rom.text(0xBFC097CC, "send", "gpu_site_1", area, "timeout site")
    rom.text(0xBFC097D4, "image", "gpu_site_2", area, "timeout site")
    rom.text(0xBFC097E4, "list", "gpu_site_3", area, "timeout site")
    rom.text(0xBFC097F4, "list %x\n", "gpu_trace_1", area, "linked-list trace")
    rom.text(0xBFC09800, "wait\n", "gpu_trace_2", area, "linked-list trace")
    rom.text(0xBFC09808, "sent\n", "gpu_trace_3", area, "linked-list trace")

    plant_patch_tables(rom)


# ---- game-code patch engine ----

# The code sequences the patch tables know: the 16 words after each of the SDK's six calls that
# ask for the B0 or C0 table's address (synthetic words, a fixed seed each; the synthetic game
# carries them at its call sites). Each row names a routine that only acknowledges its sequence
# (result 2): the rewriting routines would change the game's text in RAM, so that the rest of the
# calling routine runs in the interpreter from RAM, which holds no code in a synthetic game, and
# their branch distances fit none of these routines' code anyway.
PATCH_SEQUENCES = {
    "b0": [("system_hooks", 0xB0F1, 0xBFC08060), ("system_clear", 0xB0F2, 0xBFC08068),
           ("card_b0_5b", 0xB0F3, 0xBFC08070)],
    "c0": [("gte_c0_6", 0xC0F1, 0xBFC0809C), ("card_hook", 0xC0F2, 0xBFC080A4),
           ("card_stop", 0xC0F3, 0xBFC080F4)],
}
# Mask code 1 for every word: opcode and register fields count, 16-bit immediates do not.
PATCH_MASK = 0x55555555


def patch_sequence(seed):
    """The 16 code words of a known sequence."""
    words = []
    for _ in range(16):
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        words.append(seed ^ (seed >> 13) ^ 0x24000000)
    return words


def patch_hash(words, mask):
    """The engine's masked hash of code words, mask = the four mask bytes as one word."""
    h = 0x5810D659
    for i, w in enumerate(words):
        code = (mask >> (2 * (i % 16))) & 3
        w = [w, w & 0xFFFF0000, w & 0xFC000000, 0][code]
        x = (((w >> 16) ^ w ^ 0x3D) * 9) & 0xFFFFFFFF
        x ^= x >> 4
        x = (x * 0x27D4EB2F) & 0xFFFFFFFF
        x ^= x >> 15
        h = ((h + x) * 0xB503198F) & 0xFFFFFFFF
    return h


def plant_patch_tables(rom):
    area = "patch engine"
    for kind, table, rows, mask_at in (("b0", 0xBFC0A480, 10, 0xBFC0A4FC), ("c0", 0xBFC0A420, 8, 0xBFC0A4F8)):
        known = PATCH_SEQUENCES[kind]
        for i, (name, seed, routine) in enumerate(known):
            rom.words(table + 12 * i, [patch_hash(patch_sequence(seed), PATCH_MASK), routine, i + 1],
                      f"patch_row_{name}", area, f"{kind.upper()} row: the SDK's {name} sequence, acknowledged",
                      chosen=True)
        rom.words(table + 12 * len(known), [0xFFFFFFFF, 0xBFC08060, 0] * (rows - len(known)),
                  f"patch_rows_{kind}_unused", area, "rows that match no code", chosen=True)
        rom.word(mask_at, PATCH_MASK, f"patch_mask_{kind}", area, "mask bytes: immediates ignored", chosen=True)
    rom.text(0xBFC09D2C, "Patched %c %x %x\n", "msg_patch_match", area, "match message")
    rom.text(0xBFC09D6C, "No patch %c %x %x\n", "msg_patch_none", area, "no-match message")
    rom.text(0xBFC09DA0, "Going on %c %x\n", "msg_patch_go_on", area, "no-match, going on")
    rom.text(0xBFC09DC8, "Stopped %c %x\n", "msg_patch_stop", area, "no-match, stopping")


# ---- CD-ROM driver and device ----

def plant_cd(rom):
    area = "CD driver"
    rom.words(0xBFC0A070, [0x0B7C, 0x0CC0, 0x0DF0, 0x1128, 0x121C], "cd_type_table", area,
              "handlers of response types 1-5")
    ack = [0x0F30] * 25
    ack[0x01 - 1] = 0x0F40
    ack[0x13 - 1] = 0x1008
    ack[0x14 - 1] = 0x0F60
    # The set-mode call's acknowledge ends the operation (idle, completion event): with 'accepted'
    # its code would stay current and every later call would be refused.
    ack[0x0E - 1] = 0x0DB4
    rom.words(0xBFC0A084, ack, "cd_ack_table", area,
              "acknowledge cases: 0x01 status stored, 0x0E idle and completion, 0x13/0x14 track-time walk, "
              "every other command 'accepted' (0x0F30)", chosen=True)

    area = "CD device"
    rom.text(0xBFC0A0E8, "cdrom", "cd_device_name", area, "CD device name", chosen=True)
    rom.text(0xBFC0A0F0, "CD-ROM", "cd_device_description", area, "CD device description", chosen=True)
    cd = [0xBFC0A0E8, 0x14, 2048, 0xBFC0A0F0, 0xBFC05B9C, 0xBFC035B4, 0xBFC05B9C, 0xBFC05B9C, 0xBFC05B9C,
          0xBFC036E0, 0xBFC05B9C, 0xBFC05B9C, 0, 0xBFC038FC, 0xBFC037F0, 0xBFC05B9C, 0xBFC03A30,
          0xBFC05B9C, 0, 0]
    rom.words(0xBFC0A020, cd, "cd_descriptor", area,
              "block device with direct I/O (flags 0x14), 2048-byte blocks; open, direct read, first and "
              "next match; change directory in the spare slot +64; other slots the constant-zero routine",
              chosen=True)
    rom.text(0xBFC096F4, "\\", "iso_separator", area, "separator put before a path")
    rom.text(0xBFC096F8, "CD001", "iso_identifier", area, "ISO9660 standard identifier", chosen=False)
    rom.text(0xBFC09700, ";1", "iso_version", area, "version suffix open appends")


# ---- pad and memory-card driver, card filesystem ----

def plant_sio(rom):
    area = "card driver"
    rom.words(0xBFC0A324, [0x2BAC, 0x2C18, 0x2C4C, 0x2CF8, 0x2D2C, 0x2D60, 0x2D74, 0x2D88, 0x2DB8, 0x2DCC,
                           0x2E28, 0x2E74, 0x2ED0], "card_read_steps", area, "read transfer steps 1-13")
    rom.words(0xBFC0A358, [0x2F9C, 0x3014, 0x3048, 0x30EC, 0x3120, 0x3168, 0x31BC, 0x31E4, 0x31F8, 0x3228],
              "card_write_steps", area, "write transfer steps 1-10")
    rom.text(0xBFC09B80, "%s\n", "msg_buffers", area, "buffer registration message")
    rom.text(0xBFC09C70, "pad", "buffers_argument", area, "second address printed with it")
    rom.text(0xBFC09C88, "Pad set up %x %x %x\n", "msg_pad_ok", area, "accepted pad type")
    rom.text(0xBFC09CB0, "Pad type refused\n", "msg_pad_refused", area, "refused pad type")
    rom.text(0xBFC09CDC, "Pad type %x refused\n", "msg_pad_refused_type", area, "refused pad type")

    area = "card filesystem"
    rom.text(0xBFC09620, "card", "card_trap_name_1", area, "name text of the first card trap")
    rom.text(0xBFC09638, "%s fatal %x\n", "msg_card_trap_1", area, "first trap report")
    rom.text(0xBFC09670, "Stopped\n", "msg_card_trap_end", area, "closing line of every trap")
    rom.text(0xBFC09684, "card", "card_trap_name_2", area, "name text of the second trap")
    rom.text(0xBFC09690, "%s unsupported from %x\n", "msg_card_unsupported", area, "unsupported operation")
    rom.text(0xBFC096C8, "bu", "card_trap_name_3", area, "name text of the device's trap")
    rom.text(0xBFC0A108, "bu", "card_device_name", area, "card device name", chosen=True)
    rom.text(0xBFC0A10C, "memory card", "card_device_description", area, "card device description", True)
    # Completion handler steps by busy state: 0 and the unused 5, 6 and 8 the plain return.
    plain = 0xBFC01124
    rom.words(0xBFC09FAC, [plain, 0xBFC00FB0, 0xBFC00FB8, 0xBFC010C4, 0xBFC011E0, plain, plain, 0xBFC00F8C,
                           plain], "card_handler_steps", area,
              "steps of states 1-4 and 7 as the handler's table gives them; states 0, 5, 6, 8 the plain return",
              chosen=True)
    trap = 0xBFC02554   # the card device's unsupported-operation trap
    card = [0xBFC0A108, 0x14, 128, 0xBFC0A10C, 0xBFC00C48, 0xBFC01BC4, trap, 0xBFC05B9C, trap, 0xBFC02640,
            0xBFC029A4, 0xBFC01EEC, trap, 0xBFC02258, 0xBFC02144, trap, trap, 0xBFC023C8, trap, trap]
    rom.words(0xBFC09FD0, card, "card_descriptor", area,
              "direct-I/O block device (flags 0x14) of 128-byte frames: init = filesystem start, open, "
              "close = constant zero, direct read and write, delete, first and next file, rename; every "
              "other slot the unsupported-operation trap", chosen=True)


# ---- boot shell: the initialised data of the shell image (copied to 0x80030000 at boot) ----
#
# The shell's code area stays zero (its routines are native); only the data its routines read
# from their RAM copy is planted here. Where the routines leave a datum open it is chosen so the
# shell runs its whole course: a cube that turns, colours that ramp, a short tune in the shell's
# module format, and the two boot file names the disc check looks for.

SHELL_CD_INT1, SHELL_CD_INT2, SHELL_CD_INT3, SHELL_CD_INT5 = 0x80030F84, 0x80030FD0, 0x800312A0, 0x80031388
SHELL_CD_DROP_BYTE = 0x800312D4          # reads one response byte and leaves the state alone
SHELL_MUSIC_NEXT_CHANNEL = 0x80032C1C    # per-tick pass: nothing to do for this effect
SHELL_MUSIC_CONTINUE = 0x80033834        # row start: nothing to do for this effect
SHELL_MUSIC_ARPEGGIO = 0x80032BA4        # per-tick pass: effect 0, also every cell without an effect

SHELL_SHADE, SHELL_LIGHT, SHELL_BACK = 0x80044DC8, 0x80044DCC, 0x80044DD0
SHELL_SPIN_SCALE, SHELL_SPIN_ANGLE_2 = 0x80043D1C, 0x80043D20
SHELL_SPIN_RATE_2, SHELL_SPIN_RATE_1, SHELL_SPIN_RATE_0 = 0x80043D24, 0x80043D28, 0x80043D2C

ONE = 0x01000000  # 1.0 in 8.24


def s32(value):
    return value & 0xFFFFFFFF


def shell_texts(rom):
    area = "shell: texts"
    # The two names have exactly the recorded lengths the root-directory search compares.
    rom.put(shell(0x800434E8), b"PSX.EXE;1\0", "shell_root_name_9", area,
            "9-character boot file identifier the disc check looks for", True)
    rom.put(shell(0x800434F4), b"SYSTEM.CNF;1", "shell_root_name_12", area,
            "12-character boot file identifier the disc check looks for (the next word ends it)", True)
    rom.put(shell(0x80043500), b"\0\0\0\0", "shell_root_name_12_end", area, "terminator of the 12-character name",
            True)
    rom.text(shell(0x80043504), "Boot shell\n", "shell_text_start", area, "printed once at the shell's start")
    rom.text(shell(0x8004352C), "Disc problem\n", "shell_text_problem", area,
             "its address goes to the expansion word when the problem look starts")
    rom.text(shell(0x80043588), "Disc accepted\n", "shell_text_accepted", area, "printed when the disc is accepted")


def shell_cd_tables(rom):
    area = "shell: CD disc check"
    irq = [SHELL_CD_INT1, SHELL_CD_INT2, SHELL_CD_INT3, SHELL_CD_DROP_BYTE, SHELL_CD_INT5]
    rom.words(shell(0x800435B4), irq, "shell_cd_irq_table", area,
              "response types 1, 2, 3, 5 to their handlers; type 4 drops one response byte (choice)", True)
    complete = [SHELL_CD_DROP_BYTE] * 13
    for state, handler in {1: 0x80031014, 2: 0x80031038, 4: 0x80031058, 9: 0x80031094, 13: 0x80031260}.items():
        complete[state - 1] = handler
    rom.words(shell(0x800435C8), complete, "shell_cd_complete_table", area,
              "completions of states 1, 2, 4, 9, 13 to their steps; the states a good run does not reach "
              "drop one response byte (choice)", True)
    ack = [SHELL_CD_DROP_BYTE] * 10
    for state, handler in {3: 0x800312EC, 5: 0x80031310, 6: 0x80031344, 10: 0x80031368}.items():
        ack[state - 1] = handler
    rom.words(shell(0x800435FC), ack, "shell_cd_ack_table", area,
              "acknowledges of states 3, 5, 6, 10 to their steps, every other state drops one byte")


def shell_solid(rom):
    area = "shell: solid"
    # A cube of half-side 0.625: corner i has x from bit 0, y from bit 1, z from bit 2.
    half = 0x00A00000
    corners = []
    for i in range(8):
        corners += [s32(half if i & bit else -half) for bit in (1, 2, 4)]
    rom.words(shell(0x800436CC), corners, "shell_solid_corners", area,
              "8 corners (x, y, z) of a cube of half-side 0.625", True)
    # Face 0 faces the viewer (+z): the intro draws only it.
    faces = [((0, 0, ONE), (4, 5, 7, 6)), ((0, 0, -ONE), (0, 2, 3, 1)), ((ONE, 0, 0), (1, 3, 7, 5)),
             ((-ONE, 0, 0), (0, 4, 6, 2)), ((0, ONE, 0), (2, 6, 7, 3)), ((0, -ONE, 0), (0, 1, 5, 4))]
    rom.words(shell(0x80043624), [s32(c) for normal, _ in faces for c in normal], "shell_face_normals", area,
              "6 unit normals; face 0 is +z", True)
    rom.words(shell(0x8004366C), [c for _, corners_of in faces for c in corners_of], "shell_face_corners", area,
              "6 faces, four corner numbers each in order around the face", True)
    # The intro's last turn about axis 2 is 0x800 - 3 x 256 = 0x500 of 2048: the spin starts there.
    rom.words(shell(SHELL_SPIN_SCALE), [ONE, 0x500 << 13, 0x2000, 0x2AAA, 0x3000], "shell_spin_start", area,
              "spin scale 1.0, angle 2 where the intro ends (0x00A00000), rates of axes 2, 1, 0 as the first "
              "ramp preset's targets", True)


def shell_ramps(rom):
    area = "shell: ramp table"
    # Entry: start, target, live variable, progress, step, kind. All idle until a preset.
    colour, integer, fixed = 3, 0, 2
    entries = [
        (0, 0, SHELL_BACK, colour),         # the preset's first colour: background
        (0, 0, SHELL_LIGHT, colour),        # lit side of the faces, start of the outline
        (0, 0, SHELL_SHADE, colour),        # dark side of the faces: black but in the fades
        (0, 0, SHELL_SPIN_RATE_0, integer),
        (0, 0, SHELL_SPIN_RATE_1, integer),
        (0, 0, SHELL_SPIN_RATE_2, integer),
        (ONE, ONE + ONE // 2, SHELL_SPIN_SCALE, fixed),  # grows the cube by half in the fade to white
    ]
    words = []
    for start, target, live, kind in entries:
        words += [start, target, live, 0, 0, kind]
    rom.words(shell(0x80043C74), words, "shell_ramp_table", area,
              "7 ramps: background, light and shade colours, the rates of axes 0, 1, 2, and the spin scale "
              "(1.0 to 1.5, started by the fade to white)", True)


def shell_music_tables(rom, hold=False):
    area = "shell: music tables"
    effect_0 = SHELL_HOLD_CODE if hold else SHELL_MUSIC_ARPEGGIO
    tick = [effect_0, 0x80032C74, 0x80032C98, 0x80032D14, 0x80032DF8, 0x80032CB8, 0x80032D9C, 0x80032EA8,
            SHELL_MUSIC_NEXT_CHANNEL, SHELL_MUSIC_NEXT_CHANNEL, 0x80032FA0, SHELL_MUSIC_NEXT_CHANNEL,
            SHELL_MUSIC_NEXT_CHANNEL, SHELL_MUSIC_NEXT_CHANNEL, 0x80032FDC]
    rom.words(shell(0x8004372C), tick, "shell_tick_effect_table", area,
              "between-row handlers of effects 0-14; 8, 9, 11, 12, 13 go to the next channel" +
              ("; effect 0 through the shell hold" if hold else ""))
    row = [0x80033800, 0x80033848, SHELL_MUSIC_CONTINUE, SHELL_MUSIC_CONTINUE, 0x80033884, SHELL_MUSIC_CONTINUE,
           0x800338C0, SHELL_MUSIC_CONTINUE, 0x800338D0, 0x800338F0, 0x80033950, 0x80033970, 0x80033ADC]
    rom.words(shell(0x80043768), row, "shell_row_effect_table", area,
              "row-start handlers of effects 3-15; 5, 6, 8 and A continue with the next channel (choice)", True)
    extended = [0x800339A0, 0x800339F4, SHELL_MUSIC_CONTINUE, 0x80033A00, 0x80033A18, 0x80033A30, 0x80033A68,
                SHELL_MUSIC_CONTINUE, SHELL_MUSIC_CONTINUE, 0x80033A80, 0x80033AAC, SHELL_MUSIC_CONTINUE,
                SHELL_MUSIC_CONTINUE, 0x80033AD4]
    rom.words(shell(0x8004379C), extended, "shell_extended_effect_table", area,
              "row-start handlers of E1x-EEx; E3, E8, E9, EC and ED continue with the next channel (choice)", True)
    rom.put(shell(0x800437D4), struct.pack("<576H", *shell_period_table()), "shell_period_table", area,
            "16 finetune rows of 36 periods, 856 (C-1) over three octaves in equal steps; row f is "
            "f/8 semitone sharper (f below 8) or flatter", True)
    wave = [round(255 * math.sin(math.pi * i / 32)) for i in range(32)]
    rom.put(shell(0x80043C54), bytes(wave), "shell_wave_table", area, "half a sine wave, 0 to 255", True)
    rom.word(shell(0x80043D3C), 1, "shell_music_loop_armed", area,
             "1: the periodic request may send the music back to order position 2", True)
    rom.word(shell(0x80043D40), 0x10000, "shell_music_master_volume", area,
             "0x10000: channel volumes reach the voices unscaled", True)


def shell_period_table():
    periods = []
    for row in range(16):
        finetune = row if row < 8 else row - 16
        for note in range(36):
            periods.append(round(856 * 2 ** (-(note + finetune / 8) / 12)))
    return periods


SHELL_MODULE = 0x80033B6C


# The first pattern, the one the shell's own run plays (about 40 rows), goes through every effect
# once: (row, channel) -> (note or None, effect, parameter). Both channels play a note in row 0,
# so no pitch effect meets a channel without a period; the second channel gets no portamento
# speed, so its period never slides to 0.
SHELL_EFFECT_TOUR = {
    (1, 0): (None, 0x1, 0x03), (1, 1): (None, 0x2, 0x02),      # period down, period up
    (2, 0): (None, 0xE, 0x12), (2, 1): (None, 0xE, 0x22),      # fine slides
    (3, 0): (None, 0xE, 0x41), (3, 1): (None, 0xE, 0x71),      # vibrato and tremolo waveforms
    (4, 0): (19, 0xE, 0x61), (4, 1): (None, 0x7, 0x34),        # loop back to row 1 once; tremolo
    (5, 0): (None, 0x4, 0x24), (5, 1): (None, 0xA, 0x20),      # vibrato; volume slide up
    (6, 0): (None, 0x6, 0x02), (6, 1): (None, 0xE, 0xA3),      # vibrato with volume slide; fine up
    (7, 0): (None, 0xE, 0x93), (7, 1): (None, 0xE, 0xB2),      # retrigger; fine volume down
    (9, 0): (28, 0x3, 0x08), (9, 1): (None, 0x9, 0x01),        # tone portamento; sample offset
    (10, 0): (None, 0x3, 0x00), (10, 1): (12, 0x9, 0x00),      # portamento on; note from the offset
    (11, 0): (None, 0x5, 0x02), (11, 1): (None, 0xE, 0xC2),    # portamento with volume slide; note cut
    (12, 0): (24, 0xE, 0x51),                                  # finetune 1 from the next note on
    (13, 0): (None, 0xE, 0x30), (13, 1): (None, 0xE, 0x80),    # extended effects without a handler
    (14, 0): (None, 0xE, 0xD0), (14, 1): (None, 0x8, 0x00),
    (15, 0): (None, 0xE, 0xE1), (15, 1): (None, 0xE, 0x00),    # one row of delay; E0x and
    (17, 0): (None, 0xE, 0xF0), (17, 1): (None, 0x2, 0x01),    # EFx have no row-start action
    (16, 0): (24, 0xF, 0x05),                                  # speed 5, then 6 again
    (21, 0): (None, 0xF, 0x06),
    (22, 0): (None, 0xB, 0x00), (22, 1): (None, 0xD, 0x10),    # jump and break: order 1, row 10
}


def shell_module():
    """A two-channel module of five patterns, one per order position the shell asks for."""
    periods = shell_period_table()[:36]
    square_length = 32

    def cell(sample, note, effect=0, param=0):
        period = periods[note] if note is not None else 0
        return bytes([(sample & 0xF0) | (period >> 8), period & 0xFF, ((sample & 0x0F) << 4) | effect, param])

    empty = bytes(4)
    # Per pattern: {row: (channel 0 cell, channel 1 cell)}. Every pitch effect comes with a note.
    melody = [12, 16, 19, 24, 19, 16]
    patterns = []
    for p in range(5):
        rows = [[empty, empty] for _ in range(64)]
        for r in range(0, 64, 4):
            note = melody[(r // 4 + p) % len(melody)] + (0 if p != 4 else -12)
            rows[r][0] = cell(1, note)
            if r % 16 == 0:
                rows[r][1] = cell(1, note % 12, 0xC, 0x28)      # bass, volume 40
        rows[0][0] = cell(1, melody[p % len(melody)], 0xF, 125)  # tempo 125
        rows[8][0] = cell(1, 24, 0x0, 0x47)                      # arpeggio
        rows[12][1] = cell(1, 7, 0x4, 0x38)                      # vibrato
        rows[20][0] = cell(1, 19, 0xA, 0x02)                     # volume slide down
        rows[28][1] = cell(1, 0, 0xE, 0xA4)                      # fine volume up
        if p == 3:
            rows[48][0] = cell(0, None, 0xC, 0)                  # the ending falls silent
        if p == 0:
            for (row, channel), (note, effect, param) in SHELL_EFFECT_TOUR.items():
                rows[row][channel] = cell(1 if note is not None else 0, note, effect, param)
        patterns.append(b"".join(c for row in rows for c in row))

    header = bytearray(b"boot shell tune".ljust(20, b"\0"))
    for i in range(31):
        sample = bytearray(30)
        if i == 0:
            sample[:6] = b"square"
            sample[22:24] = struct.pack(">H", square_length)
            sample[25] = 48
        header += sample
    header += bytes([5, 0]) + bytes(range(5)).ljust(128, b"\0") + b"HIT2"
    # One sound-RAM loop of two ADPCM blocks (shift 4, filter 0): a square wave.
    square = bytes([0x04, 0x04]) + bytes([0x77] * 7 + [0x99] * 7) + bytes([0x04, 0x03]) + bytes([0x77] * 7 + [0x99] * 7)
    assert len(square) == square_length
    return bytes(header) + b"".join(patterns) + square


def shell_music_module(rom):
    rom.put(shell(SHELL_MODULE), shell_module(), "shell_music_module", "shell: music module",
            "2 channels ('HIT2'), 5 order positions playing patterns 0-4, one looped square-wave sample; "
            "the first pattern goes through every effect", True)


def plant_shell(rom, hold=False):
    shell_texts(rom)
    shell_cd_tables(rom)
    shell_solid(rom)
    shell_ramps(rom)
    shell_music_tables(rom, hold)
    shell_music_module(rom)


# ---- kernel exception code: entry, chain walk, exit, return from exception ----
#
# The kernel runs its exception path natively while the RAM copy equals the ROM; once the card
# driver's start-up writes its call into the entry's no-operation slots the body at 0x2810 runs
# from RAM in the interpreter, so the image holds the instructions. Their addresses and order
# match the native routines (loads, stores, calls and return addresses at the same places), so
# the interpreter can take over at any resume point with the registers the routines keep.

R = {name: n for n, name in enumerate(
    "zero at v0 v1 a0 a1 a2 a3 t0 t1 t2 t3 t4 t5 t6 t7 "
    "s0 s1 s2 s3 s4 s5 s6 s7 t8 t9 k0 k1 gp sp fp ra".split())}
COP0_SR, COP0_CAUSE, COP0_EPC = 12, 13, 14


def _i(op, rs, rt, imm): return (op << 26) | (R[rs] << 21) | (R[rt] << 16) | (imm & 0xFFFF)
def _r(rs, rt, rd, sa, funct): return (R[rs] << 21) | (R[rt] << 16) | (R[rd] << 11) | (sa << 6) | funct
def x_lw(rt, off, base): return _i(0x23, base, rt, off)
def x_sw(rt, off, base): return _i(0x2B, base, rt, off)
def x_addi(rt, rs, imm): return _i(0x08, rs, rt, imm)
def x_addiu(rt, rs, imm): return _i(0x09, rs, rt, imm)
def x_andi(rt, rs, imm): return _i(0x0C, rs, rt, imm)
def x_ori(rt, rs, imm): return _i(0x0D, rs, rt, imm)
def x_lui(rt, imm): return _i(0x0F, "zero", rt, imm)
def x_move(rd, rs): return _r(rs, "zero", rd, 0, 0x21)       # addu rd, rs, zero
def x_srl(rd, rt, sa): return _r("zero", rt, rd, sa, 0x02)
def x_jr(rs): return _r(rs, "zero", "zero", 0, 0x08)
def x_jalr(rs): return _r(rs, "zero", "ra", 0, 0x09)
def x_mfhi(rd): return _r("zero", "zero", rd, 0, 0x10)
def x_mflo(rd): return _r("zero", "zero", rd, 0, 0x12)
def x_mthi(rs): return _r(rs, "zero", "zero", 0, 0x11)
def x_mtlo(rs): return _r(rs, "zero", "zero", 0, 0x13)
def x_mfc0(rt, rd): return (0x10 << 26) | (R[rt] << 16) | (rd << 11)
def x_mtc0(rt, rd): return (0x10 << 26) | (0x04 << 21) | (R[rt] << 16) | (rd << 11)
X_RFE = 0x42000010
X_NOP = 0


class Code:
    """Instructions laid down from a RAM address; branch targets are RAM addresses."""

    def __init__(self, ram):
        self.start = ram
        self.words = []

    def pc(self): return self.start + 4 * len(self.words)

    def at(self, ram):
        assert self.pc() == ram, f"code at 0x{self.pc():X}, expected 0x{ram:X}"
        return self

    def put(self, *words):
        self.words.extend(words)
        return self

    def nops(self, n): return self.put(*[X_NOP] * n)

    def branch(self, op, rs, rt, target):
        offset = (target - (self.pc() + 4)) >> 2
        return self.put(_i(op, rs, rt, offset))

    def beq(self, rs, rt, target): return self.branch(0x04, rs, rt, target)
    def bne(self, rs, rt, target): return self.branch(0x05, rs, rt, target)
    def jal(self, target): return self.put((0x03 << 26) | ((target >> 2) & 0x3FFFFFF))


# Saved-register area from base = TCB + 8: register i at 4 * i, then these words.
B_EPC, B_HI, B_LO, B_SR, B_CAUSE = 0x80, 0x84, 0x88, 0x8C, 0x90
W_CHAIN_TABLE, W_PROCESS, W_KERNEL_STACK, W_EXIT_BUFFER = 0x100, 0x108, 0x4B84, 0x4BF8
CARD_DATA_PHASE = 0x80003554


def exception_read_cause():
    c = Code(0x279C)
    return c.put(x_mfc0("v0", COP0_CAUSE), x_mfc0("v1", COP0_EPC), x_jr("ra"), X_NOP).at(0x27AC)


def exception_entry():
    c = Code(0x27AC)
    c.nops(4)
    c.put(x_lw("k0", W_PROCESS, "zero"), X_NOP, x_lw("k0", 0, "k0"), X_NOP, x_addi("k0", "k0", 8))
    c.put(x_sw("at", 4 * R["at"], "k0"), x_sw("v0", 4 * R["v0"], "k0"), x_sw("v1", 4 * R["v1"], "k0"),
          x_sw("ra", 4 * R["ra"], "k0"), X_NOP)
    c.jal(0x279C).put(X_NOP).at(0x27EC)            # returns to 0x27EC
    c.put(x_andi("v0", "v0", 0x3C)).bne("v0", "zero", 0x2818).put(X_NOP).at(0x27F8)
    # Interrupt: an interrupted GTE command (top byte 0x4A or 0x4B) resumes after it.
    c.put(x_lw("v0", 0, "v1"), X_NOP, x_srl("v0", "v0", 24), x_andi("v0", "v0", 0xFE),
          x_addiu("at", "zero", 0x4A)).bne("v0", "at", 0x2818)
    return c.at(0x2810)


def exception_chain_walk():
    c = Code(0x2810)
    c.put(X_NOP, x_addi("v1", "v1", 4)).at(0x2818)
    c.put(x_sw("v1", B_EPC, "k0")).nops(16).at(0x285C)   # 0x281C-0x2858: the card driver's slot
    c.put(*[x_sw(r, 4 * R[r], "k0") for r in ("a0", "a1", "a2", "a3")])
    c.put(x_mfc0("a0", COP0_SR), x_sw("a0", B_SR, "k0"), x_mfc0("a1", COP0_CAUSE), x_sw("a1", B_CAUSE, "k0"),
          x_sw("k1", 4 * R["k1"], "k0"))
    order = "s0 s1 s2 s3 s4 s5 s6 s7 t0 t1 t2 t3 t4 t5 t6 t7 t8 t9 gp sp fp".split()
    c.put(*[x_sw(r, 4 * R[r], "k0") for r in order])
    c.put(x_mfhi("a0"), x_sw("a0", B_HI, "k0"), x_mflo("a0"), x_sw("a0", B_LO, "k0"))
    c.nops(7).at(0x2900)
    c.put(x_lw("sp", W_KERNEL_STACK, "zero"), x_lw("s3", W_CHAIN_TABLE, "zero"), x_move("gp", "zero"),
          x_move("fp", "sp"), x_addi("s4", "s3", 0x20)).at(0x2914)
    # Chains by priority; each record: verifier (+8), then handler (+4) with the verifier's v0.
    c.put(x_lw("s6", 0, "s3"), X_NOP).beq("s6", "zero", 0x2964).put(X_NOP).at(0x2924)
    c.put(x_lw("s1", 8, "s6"), x_lw("s0", 4, "s6")).beq("s1", "zero", 0x2954).put(X_NOP)
    c.put(x_jalr("s1"), X_NOP).at(0x293C)
    c.beq("v0", "zero", 0x2954).put(X_NOP).beq("s0", "zero", 0x2954).put(x_move("a0", "v0"))
    c.put(x_jalr("s0"), X_NOP).at(0x2954)
    c.put(x_lw("s6", 0, "s6"), X_NOP).bne("s6", "zero", 0x2924).put(X_NOP).at(0x2964)
    c.put(x_addi("s3", "s3", 8)).bne("s3", "s4", 0x2914)
    return c.at(0x296C)


def exception_exit():
    c = Code(0x296C)
    c.put(X_NOP, x_lw("k0", W_PROCESS, "zero"), X_NOP, x_lw("k0", 0, "k0"), X_NOP, x_addi("k0", "k0", 8))
    c.put(x_lw("a0", W_EXIT_BUFFER, "zero"), x_addiu("a1", "zero", 1), X_NOP)
    c.put(x_lw("ra", 0x00, "a0"), x_lw("gp", 0x2C, "a0"), x_lw("sp", 0x04, "a0"), x_lw("fp", 0x08, "a0"))
    c.put(*[x_lw(f"s{i}", 0x0C + 4 * i, "a0") for i in range(8)])
    c.put(x_addiu("v0", "zero", 1), x_jr("ra"), X_NOP)
    return c.at(0x29CC)


def exception_return():
    c = Code(0x29CC)
    c.put(x_lw("k1", W_PROCESS, "zero"), X_NOP, x_lw("k1", 0, "k1"), X_NOP, x_lw("v0", 0x90, "k1"),
          x_addiu("k1", "k1", 8), x_mtlo("v0"), x_lw("v1", B_HI, "k1"), x_lw("k0", B_EPC, "k1"), x_mthi("v1"),
          x_lw("a1", B_SR, "k1"), x_lw("at", 4 * R["at"], "k1"), x_mtc0("a1", COP0_SR))
    order = "v0 v1 a0 a1 a2 a3 t0 t1 t2 t3 t4 t5 t6 t7 s0 s1 s2 s3 s4 s5 s6 s7 t8 t9 gp sp fp ra".split()
    c.put(*[x_lw(r, 4 * R[r], "k1") for r in order])
    c.put(x_lw("k1", 4 * R["k1"], "k1"), X_NOP, x_jr("k0"), X_RFE)
    return c.at(0x2A80)


def card_entry_call():
    # Register call of the data phase: only v0 and ra change, both saved by the entry already.
    c = Code(0x281C)
    return c.put(x_lui("v0", CARD_DATA_PHASE >> 16), x_ori("v0", "v0", CARD_DATA_PHASE & 0xFFFF),
                 x_jalr("v0"), X_NOP)


# The counter records' verifiers and handlers (0x1A74-0x1C9F). A guest store into this code
# sends the body to the interpreter, which runs it from RAM; the instructions sit where the
# native routines have theirs.
I_STAT, I_MASK, IO_BASE_HI = 0x1070, 0x1074, 0xBF80
DELIVER_EVENT, RETURN_FROM_EXCEPTION = 0x2610, 0x29CC
COUNTER_CLASS_HI, COUNTER_SPEC, COUNTER_FRAME, COUNTER_SAVED_RA = 0xF200, 2, 0x18, 0x14
# k, line bit, acknowledge word, verifier, handler
COUNTER_RECORDS = [
    (0, 0x10, 0x64FC, 0x1B7C, 0x1C6C),
    (1, 0x20, 0x6500, 0x1B24, 0x1C38),
    (2, 0x40, 0x6504, 0x1ACC, 0x1C04),
    (3, 0x01, 0x6508, 0x1A74, 0x1BD0),
]


def x_beqz(c, rs, target): return c.beq(rs, "zero", target)


def counter_verifier(k, bit, start):
    """Delivers class 0xF2000000 + k (spec 2) when the line is enabled and pending; v0 = 1 then."""
    c = Code(start)
    done = start + (0x4C if k == 0 else 0x50)
    c.put(x_lui("v1", IO_BASE_HI), x_lw("v0", I_MASK, "v1"), X_NOP, x_andi("v0", "v0", bit))
    x_beqz(c, "v0", done).put(X_NOP)
    c.put(x_lw("v0", I_STAT, "v1"), X_NOP, x_andi("v0", "v0", bit))
    x_beqz(c, "v0", done).put(x_addiu("a1", "zero", COUNTER_SPEC))
    c.put(x_addiu("sp", "sp", -COUNTER_FRAME), x_sw("ra", COUNTER_SAVED_RA, "sp"))
    if k == 0:
        c.jal(DELIVER_EVENT).put(x_lui("a0", COUNTER_CLASS_HI))
    else:
        c.put(x_lui("a0", COUNTER_CLASS_HI)).jal(DELIVER_EVENT).put(x_ori("a0", "a0", k))
    c.put(x_lw("ra", COUNTER_SAVED_RA, "sp"), x_addiu("v0", "zero", 1), X_NOP,
          x_addiu("sp", "sp", COUNTER_FRAME)).at(done)
    c.put(x_jr("ra"), X_NOP)
    return c.at(start + (0x54 if k == 0 else 0x58))


def counter_handler(ack_word, bit, start):
    """Returns when the acknowledge word is 0; otherwise clears the line and ends the exception."""
    c = Code(start)
    done = start + 0x2C
    c.put(x_lui("v0", 0), x_lw("v0", ack_word, "v0"), X_NOP)
    x_beqz(c, "v0", done).put(x_lui("v0", IO_BASE_HI))
    c.put(x_addiu("sp", "sp", -COUNTER_FRAME), x_addiu("v1", "zero", ~bit),
          x_sw("ra", COUNTER_SAVED_RA, "sp"), x_sw("v1", I_STAT, "v0"))
    c.jal(RETURN_FROM_EXCEPTION).put(X_NOP).at(done)
    c.put(x_jr("ra"), X_NOP)
    return c.at(start + 0x34)


def plant_counter_code(rom):
    area = "kernel: counter code"
    for k, bit, ack_word, verifier, handler in COUNTER_RECORDS:
        for code, what in ((counter_verifier(k, bit, verifier), "verifier"),
                           (counter_handler(ack_word, bit, handler), "handler")):
            rom.words(kernel(code.start), code.words, f"counter{k}_{what}", area,
                      f"0x{code.start:X}-0x{code.pc() - 1:X}: counter {k} {what}; encodings chosen",
                      chosen=True)


def plant_exception_code(rom):
    area = "kernel: exception code"
    bodies = [
        (exception_read_cause, "exception_read_cause", "Cause and EPC into v0 and v1, return"),
        (exception_entry, "exception_entry", "first saves, the cause test and the GTE test"),
        (exception_chain_walk, "exception_chain_walk",
         "resume PC, 16 no-operations 0x281C-0x2858, the other saves, kernel stack, the four chains"),
        (exception_exit, "exception_exit", "leave through the exit buffer named at 0x4BF8"),
        (exception_return, "exception_return", "restore the current thread and return from exception"),
    ]
    for make, name, note in bodies:
        code = make()
        rom.words(kernel(code.start), code.words, name, area,
                  f"0x{code.start:X}-0x{code.pc() - 1:X}: {note}; filler no-operations and encodings chosen",
                  chosen=True)
    area = "card driver"
    rom.words(0xBFC076F4, card_entry_call().words, "card_entry_code", area,
              "copied to 0x281C: v0 = 0x80003554; jalr v0; nop (returns to 0x282C)", chosen=True)


# ---- the shell hold (--shell-hold), for a test that reads the shell's words late in its closing ----
#
# The shell runs with interrupts off and calls nothing outside its own code in its closing, and
# its block is cleared once it returns. With the hold, the per-tick music pass reaches effect 0
# (every cell without an effect) through a stub in the kernel image's free words at 0x500-0x53F
# instead of the arpeggio handler. No routine lives there, so the stub runs from RAM in the
# interpreter; it uses only k0 and k1 (free with interrupts off) and hands the handler t5 as
# the table gives it. From the closing's frame count 200 on it sets the byte at 0x53D to 2 and
# waits while the byte at 0x53C (1 in the image) is not 0: the test reads the shell's words,
# then writes 0 there, and the shell goes on to its end.
SHELL_HOLD_CODE = 0x80000500
SHELL_HOLD_WORD = 0x53C
SHELL_HOLD_FROM = 200
SHELL_EXIT_COUNT = 0x80044DAC


def x_slti(rt, rs, imm): return _i(0x0A, rs, rt, imm)
def x_lbu(rt, off, base): return _i(0x24, base, rt, off)
def x_sb(rt, off, base): return _i(0x28, base, rt, off)


def shell_hold():
    c = Code(SHELL_HOLD_CODE & 0xFFFF)
    go = 0x52C
    c.put(x_lui("k0", SHELL_EXIT_COUNT >> 16), x_lw("k1", SHELL_EXIT_COUNT & 0xFFFF, "k0"), X_NOP,
          x_slti("k1", "k1", SHELL_HOLD_FROM))
    c.bne("k1", "zero", go).put(x_addiu("k1", "zero", 2))
    c.put(x_sb("k1", SHELL_HOLD_WORD + 1, "zero")).at(0x51C)
    c.put(x_lbu("k1", SHELL_HOLD_WORD, "zero"), X_NOP).bne("k1", "zero", 0x51C).put(X_NOP).at(go)
    c.put(x_lui("t5", SHELL_MUSIC_ARPEGGIO >> 16), x_ori("t5", "t5", SHELL_MUSIC_ARPEGGIO & 0xFFFF),
          x_jr("t5"), X_NOP).at(SHELL_HOLD_WORD)
    return c.put(1)


def plant_shell_hold(rom):
    code = shell_hold()
    rom.words(kernel(code.start), code.words, "shell_hold", "shell: hold (--shell-hold)",
              "0x500-0x53B: from the closing's frame count 200 on, byte 0x53D = 2 and a wait while byte "
              "0x53C is not 0, then the arpeggio handler; 0x53C-0x53F: the hold word, 1", chosen=True)


def plant(rom, shell_hold=False):
    plant_exception_code(rom)
    plant_counter_code(rom)
    plant_startup(rom)
    plant_boot(rom)
    plant_kernel(rom)
    plant_file_layer(rom)
    plant_cd(rom)
    plant_sio(rom)
    plant_shell(rom, shell_hold)
    if shell_hold:
        plant_shell_hold(rom)


# ---- CRC-32 fix-up ----

def _crc_tables():
    forward = []
    for n in range(256):
        c = n
        for _ in range(8):
            c = (c >> 1) ^ 0xEDB88320 if c & 1 else c >> 1
        forward.append(c)
    # The top byte of each table entry is unique, so a state can be stepped backwards.
    by_top = {entry >> 24: n for n, entry in enumerate(forward)}
    return forward, by_top


def fix_crc(data, offset, target):
    """Sets the four bytes at offset so that the CRC-32 of data equals target."""
    forward, by_top = _crc_tables()
    data[offset:offset + 4] = b"\0\0\0\0"
    before = zlib.crc32(bytes(data[:offset])) ^ 0xFFFFFFFF  # register after the prefix
    state = target ^ 0xFFFFFFFF
    for byte in reversed(data[offset + 4:]):  # register needed after the four bytes
        n = by_top[state >> 24]
        state = (((state ^ forward[n]) << 8) | (n ^ byte)) & 0xFFFFFFFF
    # Step four bytes backwards from the needed register, then pick the bytes that join it
    # to the register after the prefix.
    needed = state
    indexes = []
    for _ in range(4):
        n = by_top[needed >> 24]
        indexes.append(n)
        needed = ((needed ^ forward[n]) << 8) & 0xFFFFFFFF
    register = before
    for n in reversed(indexes):
        byte = (register ^ n) & 0xFF
        data[offset] = byte
        offset += 1
        register = (register >> 8) ^ forward[(register ^ byte) & 0xFF]


def build(omit=(), shell_hold=False):
    rom = Rom(omit)
    plant(rom, shell_hold)
    rom.put(CRC_FIX_AT, b"\0\0\0\0", "crc_fixup", "image check",
            "four bytes chosen so the CRC-32 of the image is 0x37157331", True)
    fix_crc(rom.data, CRC_FIX_AT - ROM_BASE, TARGET_CRC)
    assert zlib.crc32(bytes(rom.data)) == TARGET_CRC
    return rom


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="image file to write")
    parser.add_argument("--list", action="store_true", help="print the planted data")
    parser.add_argument("--omit", action="append", default=[], help="leave out a datum by name")
    parser.add_argument("--shell-hold", action="store_true",
                        help="hold the shell late in its closing until the test releases it")
    args = parser.parse_args(argv)
    if not args.out and not args.list:
        parser.error("give --out FILE and/or --list")
    rom = build(args.omit, args.shell_hold)
    known = {entry[2] for entry in rom.entries}
    unknown = [name for name in args.omit if name not in known]
    if unknown:
        parser.error("unknown datum: " + ", ".join(unknown))
    if args.list:
        print(rom.listing())
    if args.out:
        try:
            with open(args.out, "wb") as f:
                f.write(rom.data)
        except OSError as error:
            print(f"make_bios_image.py: cannot write {args.out}: {error.strerror}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
