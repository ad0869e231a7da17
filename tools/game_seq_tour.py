"""The input and layer tour: the synthetic run-time module's calls of the game's input, sequence,
layer and text routines that no resident routine calls (the dispatcher reaches them only through
addresses held in data or in code loaded at run time), with the arguments their interfaces give,
on records of the tour's own, and what each call must give back.

make_game_disc.py --tour seq assembles the module with TOUR = 1 (the module's main entry runs
the tour once before its first answer, tools/game_module.S) and plants the rows here in its
table, with three small entries of tools/game_module_seq.S. It writes DIR/tour.txt:
  row INDEX NAME V0 V1 MASK0 MASK1     as in tools/game_sdk_tour.py
  word ADDRESS VALUE MASK NAME         after the tour, (the word at ADDRESS & MASK) == VALUE
  bword ADDRESS STRIDE VALUE MASK NAME the same for the word at ADDRESS + STRIDE x b, b the
                                       display-buffer index that the row named "buffer" read
  demo FIRST LAST ADDRESS VALUE MASK NAME  the same in the demonstration that follows, read in
                                       frames FIRST to LAST of the recording's second period
                                       (k = 1: its cross ends the round, and side 0 walks no
                                       more)
  period OPENING PERIOD                the recording's periods start at frame OPENING + k x PERIOD
  ring ADDRESS WORD...                 the LZSS history ring in the demonstration (256 words)
Nothing here is taken from the game.
"""

import os
import struct

import game_match
from game_sdk_tour import MODULE_ADDRESS, TOUR_TABLE, TOUR_RESULTS, Tour

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_module_seq.S")
STUBS_SIZE = 0x50

INPUT_RECORD_SIZE = 0x128
WAITING, FAILED, HELD, PASSED = 0x17, 0x15, 0x16, 0x14
BUFFER_INDEX = 0x8007B9F8


class SeqTour(Tour):
    def __init__(self):
        super().__init__()
        self.bwords = []     # (address, stride, value, mask, name)
        self.demo_words = []  # ((first, last), address, value, mask, name), checked in the demonstration
        self.stubs = self.buffer(STUBS_SIZE)
        self.peek_entry, self.gauges_entry, self.countdown_entry = (self.stubs, self.stubs + 0x10,
                                                                    self.stubs + 0x30)

    def record(self, size, fields):
        """A zeroed buffer of size bytes with the given {offset: (width, value)} fields."""
        data = bytearray(size)
        for offset, (width, value) in fields.items():
            data[offset:offset + width] = (value & ((1 << (8 * width)) - 1)).to_bytes(width, "little")
        return self.buffer(size, bytes(data))

    def part(self, address, value, width, name, per_buffer=None):
        aligned, shift = address & ~3, (address & 3) * 8
        mask = ((1 << (8 * width)) - 1) << shift
        if per_buffer is None:
            self.word(aligned, (value << shift) & mask, name, mask)
        else:
            self.bwords.append((aligned, per_buffer, (value << shift) & mask, mask, name))

    def half(self, address, value, name, per_buffer=None):
        self.part(address, value, 2, name, per_buffer)

    def byte(self, address, value, name):
        self.part(address, value, 1, name)

    def peek(self, name, address, v0, mask0=0xFFFFFFFF):
        return self.call(name, self.peek_entry, (address,), v0=v0, mask0=mask0)

    def expectations(self):
        lines = super().expectations().splitlines()
        rows = lines.pop()
        lines += [f"bword 0x{a:08X} 0x{s:X} 0x{v:08X} 0x{m:08X} {name}" for a, s, v, m, name in self.bwords]
        lines += [f"demo {lo} {hi} 0x{a:08X} 0x{v:08X} 0x{m:08X} {name}" for (lo, hi), a, v, m, name in self.demo_words]
        lines.append(f"period {OPENING} {PERIOD}")
        lines.append(f"ring 0x{RING:08X} " + " ".join(f"0x{w:08X}" for w in last_ring(DEMO_SIDE0_CHARACTER)))
        return "\n".join(lines + [rows]) + "\n"


def inputs(n, fields):
    return n.record(INPUT_RECORD_SIZE, fields)


def input_rows(t):
    """Single-record mapping steps, flag and mask operations, tap detectors, output bytes,
    run-length decoders and a bit test."""
    r = inputs(t, {0x0: (2, 0x2000), 0x6: (2, 0x2040)})
    t.call("mirror_one", 0x8001BE48, (r,))
    t.half(r + 0x6, 0x8040, "mirror_one +6")

    r = inputs(t, {0x0: (2, 0x0241), 0x42: (2, 0x0010), 0x42 + 12: (2, 0x0004), 0x42 + 18: (2, 0x0200)})
    t.call("map_one", 0x8001BE98, (r,))
    t.half(r + 0x6, 0x0214, "map_one +6")
    t.half(r + 0x8, 0x0200, "map_one +8")
    t.half(r + 0xA, 0x0014, "map_one +A")

    r = inputs(t, {0x6: (2, 0x8005), 0xC: (2, 0x8003), 0x1C: (2, 5), 0x1E: (2, 7), 0x20: (2, 9), 0x22: (2, 4),
                   0x1C + 30: (2, 0xFFFF)})
    t.call("hold_one", 0x8001BF30, (r,))
    for k, value in ((0, 6), (1, 0), (2, 0), (3, 0), (15, 0)):
        t.half(r + 0x1C + 2 * k, value, f"hold_one counter {k}")

    t.call("score_term", 0x8001BFA8, (14,), v0=1)
    t.call("score_term_low_byte", 0x8001BFA8, (0x110,), v0=0xFF)

    r = inputs(t, {0x11C: (4, 0x6)})
    t.call("test_flag_0_clear", 0x8001C5CC, (r,), v0=0)
    t.call("test_flag_1", 0x8001C694, (r,), v0=1)
    t.call("clear_flag_word", 0x8001C520, (r,))
    t.word(r + 0x11C, 0, "clear_flag_word +11C")
    r = inputs(t, {0x11C: (4, 0xFFFFFFFD)})
    t.call("test_flag_0_set", 0x8001C5CC, (r,), v0=1)
    t.call("test_flag_1_clear", 0x8001C694, (r,), v0=0)

    r = inputs(t, {0x6: (2, 0xF0F0), 0x8: (2, 0xF000), 0xA: (2, 0x00F0)})
    t.call("clear_mapped_bits", 0x8001C640, (r, 0x11010))
    t.half(r + 0x6, 0xE0E0, "clear_mapped_bits +6")
    t.half(r + 0x8, 0xE000, "clear_mapped_bits +8")
    t.half(r + 0xA, 0x00F0, "clear_mapped_bits +A kept")

    r = inputs(t, {})
    t.call("set_button_bits", 0x8001C6A8, (r, 0x10040))
    for offset in (0x6, 0xA, 0xC, 0xE, 0x12, 0x16, 0x1A):
        t.half(r + offset, 0x0040, f"set_button_bits +{offset:X}")
    for offset in (0x8, 0x10, 0x14, 0x18):
        t.half(r + offset, 0, f"set_button_bits +{offset:X} kept")

    # Outside a match the countdown does not run: a parked press comes back.
    r = inputs(t, {0x14: (2, 0x0020)})
    t.call("park_press", 0x8001C74C, (r,))
    t.half(r + 0x12, 0x0020, "park_press +12")
    t.half(r + 0x14, 0, "park_press +14")

    # Stamps ahead of the frame counter count as within 12 frames.
    ahead = 0x7FFFFFF0
    r = inputs(t, {0x10: (2, 0x2000), 0xF8: (4, ahead), 0x108: (4, 0x55)})
    t.call("tap_right", 0x8001C130, (r,))
    t.word(r + 0x108, 0x2000, "tap_right code")
    t.word(r + 0xF8, 0, "tap_right stamp")
    t.word(r + 0xFC, 0, "tap_right count")
    r = inputs(t, {0x10: (2, 0x8000), 0x100: (4, ahead)})
    t.call("tap_left", 0x8001C1A0, (r,))
    t.word(r + 0x108, 0x8000, "tap_left code")
    t.word(r + 0x100, 0, "tap_left stamp")
    r = inputs(t, {0xE: (2, 0x0004), 0x10: (2, 0x4800), 0x10C: (4, ahead)})
    t.call("tap_down", 0x8001C234, (r,))
    t.word(r + 0x108, 0x4000, "tap_down code")
    t.word(r + 0x110, 0, "tap_down count")
    t.call("down_window", 0x8001C4AC, (r,))
    t.word(r + 0x114, 19, "down_window calls left")
    t.word(r + 0x118, 2, "down_window result")
    r = inputs(t, {0x8: (2, 0x2000), 0x10: (2, 0x1000), 0x10C: (4, ahead)})
    t.call("up_after_down", 0x8001C2A8, (r,))
    t.word(r + 0x108, 2, "up_after_down code")
    r = inputs(t, {0xF8: (4, 1), 0xFC: (4, 2), 0x100: (4, 3), 0x104: (4, 4)})
    t.call("swap_horizontal", 0x8001C210, (r,))
    for offset, value in ((0xF8, 3), (0xFC, 4), (0x100, 1), (0x104, 2)):
        t.word(r + offset, value, f"swap_horizontal +{offset:X}")

    # Pad records: output wanted (enabled, side 0's live record not computer-driven), and not.
    pad = t.record(0x28, {0x26: (1, 1), 0x27: (1, 0)})
    t.call("output_250", 0x8001CE9C, (pad,))
    t.byte(pad + 0x23, 250, "output_250 first byte")
    t.byte(pad + 0x24, 250, "output_250 second byte")
    pad = t.record(0x28, {0x23: (1, 0x77), 0x24: (1, 0x77)})
    t.call("output_250_disabled", 0x8001CE9C, (pad,))
    t.byte(pad + 0x23, 0, "output_250 disabled first byte")
    t.byte(pad + 0x24, 0, "output_250 disabled second byte")

    t.call("bit_1_set", 0x8001D1AC, (2,), v0=1)
    t.call("bit_1_clear", 0x8001D1AC, (0xFFFFFFFD,), v0=0)

    # Run-length data with a 4-byte length: a pair run and a zero run; the pair-only variant.
    out = t.buffer(16, b"\xEE" * 16)
    src = t.buffer(12, bytes([8, 0, 0, 0, 0x41, 0x42, 0x42, 0x03, 0x43, 0x00, 0x05, 0x07]))
    t.call("decode_runs_header", 0x8001B7C0, (out, src))
    for k, value in enumerate((0x42424241, 0x00434242, 0x00000000, 0xEEEE0700)):
        t.word(out + 4 * k, value, f"decode_runs_header word {k}")
    out = t.buffer(8, b"\xEE" * 8)
    src = t.buffer(8, bytes([4, 0, 0, 0, 0x00, 0x00, 0x02, 0x09]))
    t.call("decode_pairs_header", 0x8001B708, (out, src))
    t.word(out, 0, "decode_pairs_header word 0")
    t.word(out + 4, 0xEEEEEE09, "decode_pairs_header word 1")


def progress(t, step, timer, state):
    return t.record(8, {0: (2, step), 2: (2, timer), 4: (2, state)})


def entry(t, fields):
    return t.record(20, fields)


def sequence_rows(t):
    """The single-step sequence routines, the matcher's extra entry and the two queries."""
    t.call("match_sequences_nop", 0x80027798, (0,), v0=0)

    held = inputs(t, {0x6: (2, 0x0040)})
    released = inputs(t, {})
    p = progress(t, 1, 1, WAITING)
    e = entry(t, {0xC: (2, 0x0040)})
    t.call("eval_hold_held", 0x800273A0, (held, p, e))
    t.peek("eval_hold_held_progress", p, 0x00000001)
    t.peek("eval_hold_held_state", p + 4, HELD, 0xFFFF)
    t.call("eval_hold_released", 0x800273A0, (released, p, e))
    t.half(p + 2, 0xFFFF, "eval_hold timer")
    t.half(p + 4, PASSED, "eval_hold state")

    r = inputs(t, {0x12: (2, 0x0060)})
    p = progress(t, 1, 1, WAITING)
    e = entry(t, {0x8: (2, 10), 0xC: (2, 0x0040)})
    t.call("eval_exact", 0x80027408, (r, p, e))
    t.half(p, 1, "eval_exact step number")
    t.half(p + 2, 0, "eval_exact timer")
    t.half(p + 4, FAILED, "eval_exact state")
    t.half(e + 0x8, 10, "eval_exact current step")

    r = inputs(t, {0x8: (2, 0x3000)})
    p = progress(t, 1, 5, WAITING)
    t.call("eval_any_held", 0x800274B8, (r, p, entry(t, {0xC: (2, 0x2000)})))
    t.half(p + 2, 5, "eval_any_held timer")
    t.half(p + 4, PASSED, "eval_any_held state")

    r = inputs(t, {0x8: (2, 0xC000)})
    p = progress(t, 1, 5, WAITING)
    t.call("eval_any_new_diagonal", 0x80027570, (r, p, entry(t, {0xC: (2, 0xC000)})))
    t.half(p + 4, PASSED, "eval_any_new diagonal state")
    r = inputs(t, {0x8: (2, 0x4000)})
    p = progress(t, 1, 5, WAITING)
    t.call("eval_any_new_held_only", 0x80027570, (r, p, entry(t, {0xC: (2, 0x4000)})))
    t.half(p + 2, 4, "eval_any_new held-only timer")
    t.half(p + 4, WAITING, "eval_any_new held-only state")

    p = progress(t, 3, 1, FAILED)
    e = entry(t, {0x8: (2, 0x0B)})
    step = t.buffer(8, struct.pack("<4H", 2, 0x0040, 9, 0x8000))
    t.call("load_step", 0x80027628, (p, e, step))
    for offset, value in ((0xA, 2), (0xC, 0x0040), (0xE, 9), (0x10, 0x8000), (0x8, 0x0B)):
        t.half(e + offset, value, f"load_step entry +{offset:X}")
    for offset, value in ((0, 3), (2, 9), (4, WAITING)):
        t.half(p + offset, value, f"load_step progress +{offset:X}")

    r = inputs(t, {0x12: (2, 0x0020)})
    p = progress(t, 2, 7, PASSED)
    e = entry(t, {0x10: (2, 0)})
    step = t.buffer(8, struct.pack("<4H", 2, 0x0020, 12, 0x8000))
    t.call("look_ahead_exact", 0x80027668, (r, p, e, step))
    for offset, value in ((0, 2), (2, 12), (4, PASSED)):
        t.half(p + offset, value, f"look_ahead progress +{offset:X}")
    t.half(e + 0x10, 0x8000, "look_ahead entry end")
    p = progress(t, 2, 7, PASSED)
    e = entry(t, {0x10: (2, 0)})
    step = t.buffer(8, struct.pack("<4H", 7, 0x0020, 12, 0x8000))
    t.call("look_ahead_other_kind", 0x80027668, (r, p, e, step))
    t.half(p + 2, 7, "look_ahead other kind timer")
    t.half(e + 0x10, 0, "look_ahead other kind end")

    t.call("held_word", 0x80027E1C, (inputs(t, {0x6: (2, 0xBEEF)}),), v0=0xBEEF)
    side = t.record(0x40, {0x30: (2, 0x0002)})
    t.call("side_flag_query_first", 0x80027E28, (side, 1), v0=1)
    t.call("side_flag_query_none", 0x80027E28, (side, 0), v0=0)
    side = t.record(0x40, {0x30: (2, 0x0001)})
    t.call("side_flag_query_second", 0x80027E28, (side, 2), v0=1)
    t.call("side_flag_query_first_clear", 0x80027E28, (side, 1), v0=0)


def object_rows(t):
    """Object, flag and pad-word routines and the step-pause query."""
    record = t.record(0x28C, {0x28A: (2, 5)})
    t.call("within_tolerance", 0x80026FBC, (record, 10, 5), v0=1)
    t.call("within_tolerance_beyond", 0x80026FBC, (record, 3, 9), v0=0)
    obj = t.buffer(0xFC)
    t.call("set_object_colour", 0x80027000, (obj, 0x112, 0x34, 0x56))
    t.word(obj + 0x5C, 0x34120000, "set_object_colour r g", 0xFFFF0000)
    t.byte(obj + 0x60, 0x56, "set_object_colour b")
    flags = t.record(4, {0: (4, 0x11)})
    t.call("flag_test_bit_10", 0x80027010, (flags, 16), v0=1)
    t.call("flag_test_bit_1", 0x80027010, (flags, 1), v0=1)
    t.call("flag_test_common_return", 0x80027010, (flags, 3), v0=0)
    t.call("flag_test_beyond", 0x80027010, (flags, 17), v0=0)
    t.call("is_diagonal", 0x800270C4, (0x13000,), v0=1)
    t.call("is_diagonal_not", 0x800270C4, (0x3001,), v0=0)
    t.call("step_pause", 0x80027098, v0=0)


def hud_rows(t):
    """Side indicators, gauges with trail, the two-digit countdown, typed texts."""
    t.call("indicator_step_full", 0x800290C8, (0, 5))
    t.half(0x800904C0 + 0xC, 0xF018, "indicator_step digit 3 cell", 40)
    t.half(0x80090560 + 0xC, 64, "indicator_step bar width", 16)
    t.call("indicator_step_zero", 0x800290C8, (1, 0xFFFFFFFF))
    t.half(0x800904C0 + 80 + 0xC, 0xF000, "indicator_step digit 0 cell", 40)

    t.call("change_gauge", 0x80027F34, (0, 5), v0=5)
    t.call("change_gauge_below_zero", 0x80027F34, (0, 0xFFFFFFF8), v0=0xFFFFFFFD)
    t.call("change_gauge_100", 0x80027F34, (0, 100), v0=100)
    t.call("change_gauge_1", 0x80027F34, (1, 40), v0=40)
    t.call("step_trail", 0x80027F64, (1,), v0=0xFFFFFFFF)
    t.call("draw_gauges", t.gauges_entry)
    for address, value, name in ((0x8007BE60, 100, "gauge 0"), (0x8007BE64, 40, "gauge 1"),
                                 (0x8007BE68, 0xFFFFFFFF, "trail 0"), (0x8007BE6C, 0xFFFFFFFE, "trail 1")):
        t.word(address, value, name)
    for address, corners, name in ((0x8008FE60, ((38, 31), (138, 31), (38, 39), (138, 39)), "value bar 0"),
                                   (0x8008FEC0, ((139, 31), (138, 31)), "trail bar 0"),
                                   (0x8008FE90, ((189, 31), (229, 31), (189, 39), (229, 39)), "value bar 1"),
                                   (0x8008FEF0, ((189, 31), (187, 31)), "trail bar 1")):
        for k, (x, y) in enumerate(corners):
            t.bwords.append((address + 8 + 4 * k, 24, (y << 16) | x, 0xFFFFFFFF, f"{name} corner {k}"))

    t.call("start_countdown_60", 0x800282AC, (1,))
    t.peek("countdown_60", 0x8007BE70, 0x0001003C, 0x00FFFFFF)
    t.call("start_countdown_frozen", 0x800282AC, (3,))
    t.call("tick_countdown_frozen", 0x80028558, v0=0)
    t.call("digit_u", 0x800285DC, (0x1A3,), v0=0xA30)
    t.call("draw_countdown", t.countdown_entry, (123,))
    t.half(0x80090010 + 0xC, 0xE030, "countdown units cell", 40)
    t.half(0x80090010 + 0x14, 0xE040, "countdown units cell right", 40)
    t.half(0x8008FFC0 + 0xC, 0xE0C0, "countdown tens cell", 40)
    t.bwords.append((0x8008FFC0 + 8, 40, (28 << 16) | 148, 0xFFFFFFFF, "countdown tens corner 0"))
    t.bwords.append((0x80090010 + 0x20, 40, (44 << 16) | 180, 0xFFFFFFFF, "countdown units corner 3"))
    t.call("set_countdown", 0x800288DC, (300,))
    t.word(0x8007BE70, 0x0003002C, "countdown seconds and mode", 0x00FFFFFF)

    text = t.buffer(4, b"ABC\0")
    t.call("set_typed_text", 0x800297D0, (text, 10, 0))
    t.call("draw_typed_text", 0x800295A8, (0,))
    t.byte(0x8007BE76, 9, "typed text timer")
    t.byte(0x8007BE78, 1, "typed text counter")
    t.byte(0x8007BE7A, 3, "typed text length")
    t.word(0x80090850, 0x00434241, "typed text slot")
    for i in range(3):
        t.bwords.append((0x800905D0 + 40 * i + 8, 20, (198 << 16) | 32, 0xFFFFFFFF, f"typed glyph {i} place"))


def effect_rows(t):
    """The screen-effect start routines with no resident caller, the counter query and one
    frame of the state machine through its extra entry (the colour-cycle step: from values and
    directions 0, the values stay 0 and every direction becomes 1)."""
    t.call("start_solid", 0x800238C0, (7, 0x110, 0x20, 0x30))
    t.peek("solid_state", 0x8007BE0C, 3)
    t.call("effect_counter", 0x80023AAC, v0=7)
    t.peek("solid_colour", 0x8007BE1C, 0x302010, 0xFFFFFF)
    t.call("start_backdrop_flash", 0x800239E8, (3, 2, 0x40, 0x50), (0x60,))
    t.peek("flash_state", 0x8007BE0C, 5)
    t.peek("flash_counter", 0x8007BE08, 0xFFFFFFFF)
    t.peek("flash_period", 0x8007BE10, 2)
    t.peek("flash_count", 0x8007BE14, 3)
    t.peek("flash_phase", 0x8007BE18, 0)
    t.peek("flash_colour", 0x8007BE1C, 0x605040, 0xFFFFFF)
    t.call("start_cycle", 0x80023A78, (30,))
    t.peek("cycle_state", 0x8007BE0C, 4)
    t.peek("cycle_counter", 0x8007BE08, 30)
    t.peek("cycle_values_before", 0x8007BA38, 0)
    t.peek("cycle_directions_before", 0x8007BA3C, 0)
    # One frame only: the state machine links its quad once per frame.
    t.call("effect_frame", 0x80023C48)
    t.peek("cycle_values_first", 0x8007BA38, 0)
    t.peek("cycle_directions_first", 0x8007BA3C, 0x01010101)
    t.peek("cycle_state_kept", 0x8007BE0C, 4)


# The condition table of this run: the numbers that the button-queue fill step and the
# input-condition counter ask (neither has a caller in the game's code), and the match update's
# number 0x2E, name condition routines that no other run reaches; every other number keeps the
# match's routine.
CONDITION_TABLE = 0x800727DC
MATCH_CONDITION = 0x8002B318
CONDITIONS = {0x38: 0x8002BC14,    # +0xA has 0x4
              0x0E: 0x8002BC3C,    # never
              0x0F: 0x8002BC44,    # never (the second copy)
              0x11: 0x8002BD24,    # +8 is 0x8000
              0x12: 0x8002BBEC,    # +0x12 has 0x20
              0x08: 0x8002BC4C,    # +0x108 is 0x1000
              0x25: 0x8002BD48,    # +8 is 0xC000
              0x26: 0x8002BC70,    # +0xA has 0x8 (the second copy)
              0x27: 0x8002BCBC,    # +8 is 0x2000 and +0x12 is 0x40
              0x2E: 0x8002BCF0}    # +8 is 0x2000 and +0x12 is 0x20 (the match update's guard
                                   # question, asked for both sides in every demonstration frame)
SIDE0_INPUT = 0x80088DE0
SIDE0_RECORD = 0x8007C8B8
VERDICT = 0x8007BE80
COUNTER_PHASE = 0x8007BEB0


# The caption blink word of game mode 5 (only its sign matters): positive, so that the
# demonstration shows the four-letter caption from its replay frame 61 to 119.
CAPTION_BLINK = 0x8007B9C8


def exe_data():
    table = [CONDITIONS.get(n, MATCH_CONDITION) for n in range(64)]
    return [("records", CONDITION_TABLE, "seq_condition_routines", struct.pack(f"<{len(table)}I", *table), "choice"),
            ("records", CAPTION_BLINK, "seq_caption_blink_start", struct.pack("<I", 1), "choice")]


# Side 0's input sequences in the demonstration (its character's sequence file), against the
# recording: from frame OPENING on, every PERIOD frames side 0 walks right (held 0x2000, WALK
# frames) and then presses cross (new 0x0040) in the frame the walk ends, which starts the
# character's attack script (the script start clears the side entry's last sequence code).
# Sequence 0 (result 5): right held, then cross within 60 frames. Sequence 1 (result 9): right
# held 20 frames and released, then cross: the release and the cross come in one frame, so only
# the look-ahead completes it. Sequence 2 (result 3): a new right, at every walk's start.
# Sequence 3 (result 7) stalls.
STEP_HOLD, STEP_EXACT, STEP_ANY_HELD, STEP_ANY_NEW, STEP_STALL = 1, 2, 7, 8, 0xFF
LAST = 0x8000
SEQUENCES = [(5, [(STEP_ANY_HELD, 0x2000, 60, 0), (STEP_EXACT, 0x0040, 60, LAST)]),
             (9, [(STEP_HOLD, 0x2000, 20, 0), (STEP_EXACT, 0x0040, 30, LAST)]),
             (3, [(STEP_ANY_NEW, 0x2000, 5, LAST)]),
             (7, [(STEP_STALL, 0, 0, LAST)])]
SEQUENCE_TABLE = 0x8008F658
DEMO_SIDE0_CHARACTER = game_match.SIDE0
OPENING, PERIOD, WALK = game_match.OPENING_FRAMES, game_match.WALK_FRAMES + 30, game_match.WALK_FRAMES


def sequence_file(sequences):
    out = struct.pack("<HH", 0x1234, len(sequences))
    for result, steps in sequences:
        out += struct.pack("<4H", 0x5513, len(steps), result, 0)
        for step in steps:
            out += struct.pack("<4H", *step)
    return out


SIDE0_ENTRY = 0x80091270


def demo_checks(t):
    """What side 0's table, progress records and side entry hold in the demonstration, each
    checked in a window of the recording's period (frames after the period's start)."""
    def half(window, address, value, name):
        shift = (address & 2) * 8
        t.demo_words.append((window, address & ~3, value << shift, 0xFFFF << shift, name))
    always, after_cross, walking = (1, PERIOD - 1), (WALK + 1, PERIOD - 1), (1, WALK - 1)
    half(always, SEQUENCE_TABLE, len(SEQUENCES), "sequence count")
    raw = 0
    for i, (result, steps) in enumerate(SEQUENCES):
        entry = SEQUENCE_TABLE + 0x282 + 18 * i
        half(always, entry, raw + 3, f"sequence {i} first step")
        half(always, entry + 4, result, f"sequence {i} result")
        raw += 3 + 4 * len(steps)
    progress = [SEQUENCE_TABLE + 0x3A2 + 6 * i for i in range(len(SEQUENCES))]
    # Both sequences complete on the cross, the second through the look-ahead, and are back at
    # their first steps; the attack's script start in that frame takes the codes, so the side
    # entry's last code is 0 until the next walk (without the look-ahead the second sequence
    # would complete a frame later, on the cross's release, and leave its 9 there).
    half(after_cross, progress[0], 1, "sequence 0 step after the cross")
    half(after_cross, progress[1], 1, "sequence 1 step after the cross")
    t.demo_words.append((after_cross, SIDE0_ENTRY + 0x50, 0, 0xFFFFFFFF, "side 0 last sequence code after the cross"))
    half(walking, progress[0], 2, "sequence 0 step while walking")
    for offset, value in ((0, 1), (2, 0), (4, WAITING)):
        half(always, progress[3] + offset, value, f"stalled sequence progress +{offset}")
    half(always, SEQUENCE_TABLE + 0x282 + 18 * 3 + 8, 3 + 11 + 11 + 7, "stalled sequence current step")
    # The walk's start completes sequence 2: the frame update keeps its code until the cross.
    t.demo_words.append((walking, SIDE0_ENTRY + 0x50, 3, 0xFFFFFFFF, "side 0 last sequence code"))


# Side 0's character scene with its frames' pixels as LZSS streams (literals only, the stream
# padded to whole words): the scene loader decodes each frame into its decode buffer before the
# upload, keeping the decoder's history ring in the scratchpad.
COMPRESSED = 0x80000000
RING = 0x1F800000
RING_START = 0x3EE


def lzss_literals(data):
    out = b"".join(bytes([0xFF]) + data[i:i + 8] for i in range(0, len(data), 8))
    return out + bytes(-len(out) % 4)


def compressed_frames(character):
    frames = []
    for boxes, image in game_match.character_frames(character):
        header, pixels = bytearray(image[:16]), image[16:]
        flags = struct.unpack_from("<I", header, 8)[0]
        struct.pack_into("<I", header, 8, flags | COMPRESSED | len(pixels))
        frames.append((boxes, bytes(header) + lzss_literals(pixels)))
    return frames


def last_ring(character):
    """The ring after the scene's last decode: that frame's bytes from position 0x3EE on."""
    pixels = game_match.character_frames(character)[-1][1][16:]
    ring = bytearray(1024)
    for k, b in enumerate(pixels):
        ring[(RING_START + k) % 1024] = b
    return struct.unpack("<256I", bytes(ring))


# A third frame no script shows, large enough (64 x 256 units, above the loader's 15,360) for
# the run-length decoder: all its bytes 0, as one zero byte and 128 zero runs of 255 closed by a
# zero byte (257 data bytes; the decoder goes on while the bytes read less 4 are below the size
# it is given, 253). It lands in a corner of VRAM that nothing else uses.
BIG_FRAME = (256, 256)              # pixels, 4-bit
BIG_FRAME_VRAM = (960, 0)
RUNS = 128


def big_frame():
    width, height = BIG_FRAME
    data = bytes([0]) + bytes([255, 0]) * RUNS
    header = struct.pack("<HHhhIHH", width // 2, height - 1, width, height,
                         (1 << 30) | COMPRESSED | (len(data) - 4), *BIG_FRAME_VRAM)
    return ([], header + data + bytes(-len(data) % 4))


def compressed_scene(character):
    return game_match.scene_file([(character, game_match.character_scripts(), [game_match.palette(character)],
                                   compressed_frames(character) + [big_frame()])])


# Side 0's character code asks the game's two facing helpers each frame (see game_character.S).
FACE_OTHER, SET_FACINGS = 0x8001365C, 0x80013730
OBJECTS, OBJECT_SIZE, SIDE_RECORD_SIZE = 0x80089030, 0xFC, 0x2D0


def facing_checks(t):
    """Side 0 stands left of side 1 in the demonstration: the helpers turn object 0 to 0x2000
    (flag operation 1 sets bit 0 of its flag half) and object 1 to 0x8000 (operation 3 sets bit
    1), and set the side records' facings to match."""
    always = (1, PERIOD - 1)
    for side, facing, bit in ((0, 0x2000, 1), (1, 0x8000, 2)):
        obj = OBJECTS + OBJECT_SIZE * side
        t.demo_words.append((always, obj + 8, facing | (bit << 16), 0xFFFF | (bit << 16), f"object {side} facing"))
        record = SIDE0_RECORD + SIDE_RECORD_SIZE * side + 0x138
        t.demo_words.append((always, record & ~3, facing << ((record & 2) * 8), 0xFFFF << ((record & 2) * 8),
                             f"side record {side} facing"))


def character_code(character):
    return game_match.character_code(character, {"FACE_OTHER": FACE_OTHER, "SET_FACINGS": SET_FACINGS})


def files():
    return [("layers", game_match.character_file(DEMO_SIDE0_CHARACTER, game_match.PIECES[0x8007BB74]),
             character_code(DEMO_SIDE0_CHARACTER), "choice"),
            ("layers", game_match.character_file(DEMO_SIDE0_CHARACTER, game_match.PIECES[0x800116A8]),
             sequence_file(SEQUENCES), "choice"),
            ("layers", game_match.character_file(DEMO_SIDE0_CHARACTER, game_match.PIECES[0x8001169C]),
             compressed_scene(DEMO_SIDE0_CHARACTER), "choice")]


def condition_rows(t):
    """Side 0's button-queue fill step and input-condition counter, with the side's condition
    evaluation switched on for them and its live input record showing the buttons each asks."""
    t.peek("switch_before", SIDE0_INPUT + 0x120, 0, 0xFF000000)
    t.peek("queue_before", SIDE0_RECORD + 0x254, 0, 0xFFFF0000)
    t.peek("phase_before", COUNTER_PHASE, 0, 0xFFFF)
    t.call("switch_on", 0x8002BE34, (1,))
    t.call("clear_live_direction", 0x8001C640, (SIDE0_INPUT, 0xFFFF))
    t.peek("live_buttons_before", SIDE0_INPUT + 0x8, 0)
    t.peek("live_new_before", SIDE0_INPUT + 0x10, 0)
    t.peek("live_tap_before", SIDE0_INPUT + 0x108, 0)
    t.call("press_l1", 0x8001C6A8, (SIDE0_INPUT, 0x0004))
    # 0x38 holds; of 0x0E, 0x0F, 0x11, 0x12 none: 0x08 is asked and nothing is queued.
    t.call("queue_fill_none", 0x80046550, (0, SIDE0_RECORD))
    t.peek("queue_none", SIDE0_RECORD + 0x254, 0, 0xFFFF0000)
    t.peek("verdict_none", VERDICT, 0)
    t.call("press_circle", 0x8001C6A8, (SIDE0_INPUT, 0x0020))
    # Now 0x12 holds: 0x20 is queued and cleared from the record's halves +0xA and +0x12.
    t.call("queue_fill_circle", 0x80046550, (0, SIDE0_RECORD))
    t.peek("queue_count", SIDE0_RECORD + 0x254, 0x01000000, 0xFFFF0000)
    t.peek("queue_value", SIDE0_RECORD + 0x258, 0x20, 0xFF)
    t.peek("verdict_circle", VERDICT, 1)
    t.peek("live_buttons_cleared", SIDE0_INPUT + 0x8, 0x00040000)
    t.peek("live_new_cleared", SIDE0_INPUT + 0x10, 0x00040000)
    # The queue's other operations (no caller in the game's code either) on what the fill left.
    t.call("queue_empty", 0x800464C0, (SIDE0_RECORD,), v0=0)
    t.call("queue_full", 0x800464A0, (SIDE0_RECORD,), v0=0)
    t.call("queue_add", 0x80046444, (SIDE0_RECORD, 0x140))
    t.peek("queue_added", SIDE0_RECORD + 0x254, 0x02000000, 0xFFFF0000)
    t.peek("queue_values", SIDE0_RECORD + 0x258, 0x4020, 0xFFFF)
    t.call("queue_take_index", 0x800464B4, (SIDE0_RECORD,), v0=0)
    t.peek("queue_gauge", SIDE0_RECORD + 0x20, 0, 0xFFFF)
    t.call("queue_take_short_gauge", 0x800464CC, (SIDE0_RECORD,), v0=0)
    t.peek("queue_not_taken", SIDE0_RECORD + 0x254, 0x02000000, 0xFFFF0000)
    t.call("queue_reset_switch", 0x80046538, (0,), v0=0)
    t.call("empty_routine", 0x80046758)
    # Phase 0 asks 0x26 then 0x27; 0x26 holding counts 1 and flips the phase, which then asks 0x25.
    t.call("count_nothing", 0x80031648, (0,), v0=0)
    t.call("press_r1", 0x8001C6A8, (SIDE0_INPUT, 0x0008))
    t.call("count_one", 0x80031648, (0,), v0=1)
    t.peek("phase_flipped", COUNTER_PHASE, 0xFF, 0xFF)
    t.call("count_other_phase", 0x80031648, (0,), v0=0)
    t.peek("phase_kept", COUNTER_PHASE, 0xFF, 0xFF)
    t.call("switch_off", 0x8002BE34, (0,))


def height_rows(t):
    """The two identical height and flag resets, on an object and a side record of the tour's own."""
    for name, routine in (("height_reset", 0x80046394), ("height_reset_copy", 0x800463D8)):
        obj = t.buffer(0xFC)
        side = t.record(0x128, {0x30: (2, 0xFFFF), 0x124: (1, 0x55)})
        t.call(name, routine, (obj, side))
        t.word(obj + 0x14, 0xD200, f"{name} height")
        t.half(side + 0x30, 0xFE5E, f"{name} flags")
        t.byte(side + 0x124, 0, f"{name} byte +124")


def decoder_rows(t):
    """The LZSS decoder that reads its size from the stream."""
    stream = t.buffer(12, struct.pack("<I", 5) + bytes([0x07, 0x41, 0x42, 0x43, 0xEE, 0x30]))
    out = t.buffer(8, b"\xEE" * 8)
    t.call("lzss_decode_sized", 0x80022BD0, (stream, out))
    t.word(out, 0x41434241, "lzss word 0")
    t.word(out + 4, 0xEEEE4342, "lzss word 1")


def build():
    t = SeqTour()
    t.hold = True
    t.call("buffer", t.peek_entry, (BUFFER_INDEX,))
    input_rows(t)
    sequence_rows(t)
    object_rows(t)
    hud_rows(t)
    effect_rows(t)
    condition_rows(t)
    height_rows(t)
    decoder_rows(t)
    demo_checks(t)
    facing_checks(t)
    return t


def module_with_tour(module):
    """The module's bytes with the tour's table, buffers and entries planted."""
    t = build()
    stubs = game_match.assemble(SOURCE, t.stubs, {})
    if len(stubs) > STUBS_SIZE:
        raise ValueError("the tour's entries do not fit their buffer")
    image = bytearray(module)
    pieces = [(TOUR_TABLE, t.table()), (t.stubs, stubs)] + t.data
    for address, data in pieces:
        offset = address - MODULE_ADDRESS
        if offset + len(data) > len(image):
            image += bytes(offset + len(data) - len(image))
        image[offset:offset + len(data)] = data
    if TOUR_TABLE + len(t.table()) > TOUR_RESULTS:
        raise ValueError("the tour's table runs into its results")
    return bytes(image), t.expectations()
