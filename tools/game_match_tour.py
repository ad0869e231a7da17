"""The match tour: side 0's character code (code the game loads at run time) calls the match,
reaction and gauge routines that no resident routine calls, with the arguments their
interfaces give, once the demonstration's round is decided; and side 0's attacks take the
freeze-starting variant 425, so that its hits on side 1 start the freeze and the freeze-end
steps run, and its attack frame meets attribute conditions 5 and 9 (this run's own table entries).

make_game_disc.py --tour match replaces side 0's code file by character_code() and its scripts
by side0_scene(), plants run_data() over the shared data, and writes DIR/tour.txt (the format of
tools/game_sdk_tour.py), which the system test reads. The tables of the halfword getters are
planted in the executable of every run (exe_data). Every datum is (area,
address, name, bytes, "given" or "choice"). Nothing here is taken from the game.
"""

import os
import struct

import game_match as gm
import game_sdk_tour

RUNNER_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_character_tour.S")
SIDE0_CODE = gm.CODE_DESTINATIONS[0]
TOUR_OFFSET = 0xC600                      # past the set-up entries of side 0's character's code
TOUR_BASE = SIDE0_CODE + TOUR_OFFSET
PEEK, POKE_WORD, POKE_HALF, POKE_BYTE, SET_BITS, CLEAR_BITS = (TOUR_BASE + 0x100 + 0x20 * k for k in range(6))
TOUR_AT, TOUR_DONE = TOUR_BASE + 0x1F0, TOUR_BASE + 0x1F4
# Side 0's latch of the freeze's frames (tools/game_character.S), in the runner's words.
FREEZE_SEEN = TOUR_BASE + 0x1F8
# 1 once the runner waits at its hold, at the freeze's end after the tour (the hold word is the
# end row's second word, as in the other tours).
TOUR_HELD = TOUR_BASE + 0x1FC
TOUR_TABLE = TOUR_BASE + 0x200
TOUR_RESULTS = TOUR_BASE + 0x2400
# The buffers end at 0x800B5970: a record placed above it read back changed during the match.
SCRATCH, SCRATCH_END = TOUR_BASE + 0x2880, 0x800B5970
FREEZE_VARIANT = 425
ROW_WORDS, STACK_WORDS = 16, 10

SIDE_RECORDS = (0x8007C8B8, 0x8007CB88)
SIDE_ENTRIES = (0x80091270, 0x8009131C)
OBJECTS = (0x80089030, 0x8008912C)
RECORD_SIZE, ENTRY_SIZE, OBJECT_SIZE = 0x2D0, 0xAC, 0xFC

# The halfword getters' tables: five of 14 entries, 28 bytes apart, and the table of table
# addresses the picking getter reads.
HALF_TABLES = 0x80011364
HALF_TABLE_PICKS = 0x80072900
HALF_GETTERS = (0x80031FD4, 0x80031FF0, 0x80031F58, 0x80031F74, 0x80031F90)


def half_table(k):
    return [0x100 * (k + 1) + i for i in range(14)]


def half_tables():
    values = [v for k in range(5) for v in half_table(k)]
    values[1], values[2] = -1, 0x7FFF
    return values


def exe_data():
    return [("match", HALF_TABLES, "half_tables", struct.pack("<70h", *half_tables()), "choice"),
            ("match", HALF_TABLE_PICKS, "half_table_picks", gm.words([HALF_TABLES + 28 * 3, HALF_TABLES]), "choice")]


class MatchTour(game_sdk_tour.Tour):
    def __init__(self):
        super().__init__()
        self.next = SCRATCH
        self.stacks = []
        self.contacts = []        # (row of side 0's object, row of side 1's object)

    def expectations(self):
        return super().expectations() + "".join(f"contact {a} {b}\n" for a, b in self.contacts)

    def buffer(self, size, content=b""):
        address = self.next
        self.next += (max(size, len(content)) + 15) & ~15
        if self.next > SCRATCH_END:
            raise ValueError("the match tour's buffers do not fit")
        if content:
            self.data.append((address, bytes(content)))
        return address

    def call(self, name, routine, args=(), stack=(), link=None, v0=None, v1=None, mask0=0xFFFFFFFF,
             mask1=0xFFFFFFFF):
        """A row with up to ten stack words (sp+0x10 on); as Tour.call otherwise."""
        if len(stack) > STACK_WORDS:
            raise ValueError(f"row {name}: more than {STACK_WORDS} stack words")
        index = super().call(name, routine, args, (), link, v0, v1, mask0, mask1)
        self.stacks.append(list(stack) + [0] * (STACK_WORDS - len(stack)))
        return index

    def table(self):
        out = b""
        for row, stack in zip(self.rows, self.stacks):
            _, routine, a0, a1, a2, a3, _, _, link = row
            out += struct.pack(f"<{ROW_WORDS}I", *(w & 0xFFFFFFFF for w in (routine, a0, a1, a2, a3, *stack, link)))
        return out + struct.pack(f"<{ROW_WORDS}I", 0, 1 if self.hold else 0, *([0] * (ROW_WORDS - 2)))

    def hold_address(self):
        return TOUR_TABLE + 4 * ROW_WORDS * len(self.rows) + 4

    def record(self, fields, size):
        """A scratch record of size bytes with the given (offset, format, value) fields."""
        image = bytearray(size)
        for offset, fmt, value in fields:
            struct.pack_into("<" + fmt, image, offset, value)
        return self.buffer(size, image)

    def peek(self, name, address, value, mask=0xFFFFFFFF):
        self.call(name, PEEK, (address,), v0=value, mask0=mask)

    def bits(self, address, bits, on):
        self.call(f"{'set' if on else 'clear'}_bits_{address:08X}", SET_BITS if on else CLEAR_BITS, (address, bits))

    def poke(self, address, value, width=4):
        self.call(f"poke_{address:08X}", {4: POKE_WORD, 2: POKE_HALF, 1: POKE_BYTE}[width], (address, value))


def gauge_rows(t):
    """Power meter predicates, the shown-value test, the quad cuts, the portrait palette's second
    entry and the side condition tests."""
    meter = t.record([(0, "h", 0x5F), (0x20, "h", 63)], RECORD_SIZE)
    t.call("meter_at_least_equal", 0x8004528C, (meter, 63), v0=1)
    t.call("meter_at_least_above", 0x8004528C, (meter, 64), v0=0)
    t.call("low_or_full_neither", 0x800452C0, (meter,), v0=0)
    t.call("halve_meter", 0x80045274, (meter,))
    t.peek("halved_meter", meter + 0x20, 31, 0xFFFF)
    t.call("meter_empty_not", 0x800452B4, (meter,), v0=0)
    low = t.record([(0, "h", 0x5E)], RECORD_SIZE)
    t.call("meter_empty", 0x800452B4, (low,), v0=1)
    t.call("low_or_full_low", 0x800452C0, (low,), v0=1)
    t.call("shown_value_of_side_0", 0x800449B0, (0,), v0=0)

    # A 32 x 64 quad at (10, 20) over texels (0, 0)-(32, 64); the object's cut amounts: 8 rows,
    # 4 columns on the right, 2 on the left, not mirrored.
    image = bytearray(40)
    for offset, x, y in ((0x08, 10, 20), (0x10, 42, 20), (0x18, 10, 84), (0x20, 42, 84)):
        struct.pack_into("<hh", image, offset, x, y)
    for offset, u, v in ((0x0C, 0, 0), (0x14, 32, 0), (0x1C, 0, 64), (0x24, 32, 64)):
        image[offset], image[offset + 1] = u, v
    quad = t.buffer(40, image)
    cut = t.record([(0x06, "h", 8), (0x0A, "H", 0), (0x4E, "B", 4), (0x4F, "B", 2)], OBJECT_SIZE)
    t.call("cut_top_edge", 0x80042A7C, (quad, cut))
    t.peek("top_cut_y0", quad + 0x08, (28 << 16) | 10)
    t.peek("top_cut_y1", quad + 0x10, (28 << 16) | 42)
    t.peek("top_cut_v2", quad + 0x1C, 56 << 8, 0xFFFF)
    t.call("cut_height", 0x80042B04, (quad, cut))
    t.peek("height_cut_y2", quad + 0x18, (36 << 16) | 10)
    t.peek("height_cut_v3", quad + 0x24, (8 << 8) | 32, 0xFFFF)
    t.call("cut_right_edge", 0x80042B70, (quad, cut))
    t.peek("right_cut_x1", quad + 0x10, (28 << 16) | 38)
    t.peek("right_cut_u1", quad + 0x14, 28, 0xFF)
    t.call("cut_left_edge", 0x80042C4C, (quad, cut))
    t.peek("left_cut_x0", quad + 0x08, (28 << 16) | 12)
    t.peek("left_cut_u2", quad + 0x1C, (8 << 8) | 2, 0xFFFF)
    t.word(cut + 0xD4, 0, "the stand-alone cuts leave the object's flag unwritten")

    # Side 1's portrait (the side that lost the round) in another palette, through the entry
    # one word before the setter.
    t.call("portrait_clut_run_on", 0x80042FF0, (1, 0x17C20))
    t.peek("portrait_clut_first", 0x80095414, 0x7C20 << 16, 0xFFFF0000)
    t.peek("portrait_clut_second", 0x80095428, 0x7C20 << 16, 0xFFFF0000)

    # The state test on its own and within the combined test (an object of type 0, whose case
    # the type table gives, on side 0, facing the other side's object).
    state = t.record([], RECORD_SIZE)
    still = t.record([(0x46, "H", 0), (0x48, "H", 0), (0x58, "B", 0), (0x5C, "H", 0)], OBJECT_SIZE)
    t.call("state_test", 0x80045EFC, (state, still), v0=1)
    guarding = t.record([(0x46, "H", 0), (0x48, "H", 240)], OBJECT_SIZE)
    t.call("state_test_guarding", 0x80045EFC, (state, guarding), v0=0)
    t.call("combined_test", 0x80045E4C, (state, still), v0=1)
    counting = t.record([(0x13A, "B", 5)], RECORD_SIZE)
    t.call("combined_test_counting", 0x80045E4C, (counting, still), v0=0)


def match_rows(t):
    """Reaction motion, countdown, side record bytes, accumulator decay, box overlap, the
    input-condition counter, contact helpers, spark triggers, guard and sequence step, table
    getters, match state accessors."""
    r0, e0, e1 = SIDE_RECORDS[0], SIDE_ENTRIES[0], SIDE_ENTRIES[1]
    for c, speed in ((0, 0x300), (3, 0x700), (-1, 0)):
        t.call(f"class_speed_{c}", 0x80030F5C, (c,), v0=speed)
    t.call("start_motion_held", 0x80030C88, (0, 0x8000, 0x600, 3), v0=0x20000, mask0=0x20000)
    t.peek("held_motion_frames", r0 + 0x12C, 0x0103, 0xFFFF)
    t.peek("held_motion_speed", r0 + 0x130, 0x600)
    # Held at an edge, the motion is not passed on (its hit attribute 0x20000): it steps on.
    t.poke(r0 + 0x126, 1, 1)
    t.call("step_motion_at_edge", 0x80030D58, (0,), v0=1)
    t.peek("stepped_motion_frames", r0 + 0x12C, 0x0102, 0xFFFF)
    t.poke(r0 + 0x126, 0, 1)
    t.call("start_countdown", 0x80030FE4, (0x102,))
    t.peek("countdown_word", 0x8007BA84, 2)
    t.peek("countdown_enable", 0x8007BA88, 1, 0xFF)

    flags = t.record([(0x147, "B", 0xFF), (0x13A, "B", 1)], RECORD_SIZE)
    t.call("guarding_bit", 0x8003130C, (flags,), v0=1)
    t.call("clear_state_bits", 0x80031320, (flags,))
    t.peek("cleared_state_bits", flags + 0x144, 0x99 << 24, 0xFF000000)
    t.call("step_record_countdown", 0x80031394, (flags,), v0=0)
    t.call("step_record_countdown_at_0", 0x80031394, (flags,), v0=0)

    decay = t.record([(0x28, "H", 10), (0x2C, "H", 0)], RECORD_SIZE)
    t.call("decay_accumulator", 0x800313B4, (decay,))

    out = t.buffer(8)
    t.call("collect_kind", 0x80031D38, (OBJECTS[0], OBJECTS[1], 0, out), (out + 4,), v0=0)
    halves = t.buffer(16, struct.pack("<5h", 5, -3, 2, 0x7FFF, -1))
    t.call("sort_halves", 0x8003175C, (5, halves))
    t.peek("sorted_0", halves, 0xFFFFFFFD)
    t.peek("sorted_1", halves + 4, 0x00050002)
    t.peek("sorted_2", halves + 8, 0x7FFF, 0xFFFF)

    t.call("reset_input_conditions", 0x80031738, (1,))
    t.peek("reset_input_condition_bytes", 0x8007BEB0, 0, 0xFF00FF00)
    t.call("count_input_conditions", 0x80031648, (1,), v0=0, mask0=0xFFFFFFF8)

    p = t.buffer(8, struct.pack("<ii", 1, 2))
    t.call("direction_between_below", 0x80032C5C, (p, p + 4), v0=0x2000)
    t.call("direction_between_above", 0x80032C5C, (p + 4, p), v0=0xFFFF8000)
    slot = t.buffer(20, bytes([0, 1]))
    t.call("read_direction_8000", 0x80033480, (slot,), v0=0x8000)
    other = t.buffer(20, bytes([0, 2]))
    t.call("read_direction_2000", 0x80033480, (other,), v0=0x2000)
    frame = t.buffer(8, struct.pack("<I", 0x0000C0C0))
    summary = t.buffer(8)
    t.call("summarise_attributes", 0x80032A24, (frame, summary))
    t.peek("attribute_summary", summary + 4, 0x1F)

    sparks = t.record([], RECORD_SIZE)
    attribute = t.buffer(8, struct.pack("<I", 0x0000C0C0))
    flag = t.buffer(4)
    t.call("random_spark_trigger", 0x80033E08, (OBJECTS[0], sparks, attribute, flag))
    t.call("fixed_spark_trigger", 0x80033ED0, (OBJECTS[0], sparks, attribute, flag))
    t.peek("spark_variant", sparks + 0x254, 0, 0xFC00)
    t.call("empty_match_step", 0x80033988)

    guard_record = t.record([(0x30, "H", 0x2), (0x147, "B", 0x22)], RECORD_SIZE)
    entry = t.record([(0x44, "I", guard_record), (0x4C, "I", 7), (0x50, "I", 9)], ENTRY_SIZE)
    t.call("set_guard_mask", 0x8003238C, (entry, guard_record))
    t.peek("guard_mask", entry + 0x48, 0x0C00, 0xFFFF)
    attack = t.buffer(4, struct.pack("<I", 0x0400))
    t.call("guard_met", 0x80032400, (entry, attack), v0=1)
    t.call("sequence_step", 0x80032448, (entry, guard_record, 0), v0=0)
    t.peek("sequence_code_cleared", entry + 0x4C, 0)
    t.peek("last_sequence_code_kept", entry + 0x50, 9)

    values = half_tables()
    for k, getter in enumerate(HALF_GETTERS):
        t.call(f"table_half_{k}", getter, (k and 5,), v0=values[14 * k + (k and 5)])
    t.call("table_half_0_negative", HALF_GETTERS[0], (1,), v0=0xFFFFFFFF)
    t.call("table_half_past_the_end", HALF_GETTERS[0], (14,), v0=values[14])
    t.call("table_half_picked", 0x80031FAC, (0, 4), v0=values[14 * 3 + 4])
    t.call("table_half_picked_second", 0x80031FAC, (1, 2), v0=0x7FFF)

    t.call("table_contact", 0x80032360, (1, 2), v0=0x800914C8 + 0x600 + 40)
    # Side 1's entry unbound and bound again at once (its object and its record).
    t.call("unbind_side", 0x80032150, (1,), v0=e1)
    t.peek("unbound_object", e1 + 0x2C, 0)
    t.peek("unbound_record", e1 + 0x44, 0)
    t.poke(e1 + 0x2C, OBJECTS[1])
    t.poke(e1 + 0x44, SIDE_RECORDS[1])
    del e0


def reaction_rows(t):
    """Small routines, side-entry flag tests, the hand-over sets, the push-apart delay count,
    the side mode and the motion stop."""
    for a, b, d in ((3, 10, 7), (10, 3, 7), (-5, -5, 0), (0x7FFFFFFF, -1, 0x80000000)):
        t.call(f"abs_difference_{a & 0xFFFFFFFF:X}_{b & 0xFFFFFFFF:X}", 0x80035458, (a, b), v0=d)
    t.call("clear_record_bytes", 0x800350F8)
    for s, r in enumerate(SIDE_RECORDS):
        t.peek(f"record_byte_13B_{s}", r + 0x138, 0, 0xFF000000)
    t.call("frames_since_stamp", 0x800350E4)
    t.call("count_type_objects", 0x80035060, (0x7F, 0), v0=0)
    t.call("get_ko_handled", 0x80036B08, v0=0, mask0=0xFFFFFFFE)
    t.call("get_match_flag", 0x80035118, v0=0, mask0=0xFFFFFF00)
    t.call("get_pair_3", 0x800362EC, (1,), v0=0)
    for name, routine in (("has_contact_flag", 0x80035958), ("has_flag_4", 0x8003598C), ("has_flag_8", 0x800358E0)):
        t.call(name, routine, (0,), v0=0, mask0=0xFFFFFFFE)
    t.call("empty_flag_routine", 0x800358D8)
    t.call("empty_entry_routine", 0x80036788)

    entry = t.record([], ENTRY_SIZE)
    t.call("set_outgoing_set", 0x800364AC, (entry, 1, 2, 3), (4, 5))
    t.peek("outgoing_word_0", entry + 0x04, 1)
    t.peek("outgoing_word_4", entry + 0x14, 5)
    t.peek("incoming_untouched", entry + 0x18, 0)
    handed = t.record([(0x12, "H", 0x1234)], RECORD_SIZE)
    t.call("apply_handover_set", 0x800364EC, (handed, 0x51, 0x233, 0x600), (2, 0xFFFF))
    t.peek("handover_84", handed + 0x84, 0x51)
    t.peek("handover_7C", handed + 0x7C, 0x233)
    t.peek("handover_80", handed + 0x80, 0x600)
    t.peek("handover_08", handed + 0x08, 0x600)
    t.peek("handover_12", handed + 0x10, 0, 0xFFFF0000)
    t.peek("handover_28D", handed + 0x28C, 2 << 8, 0xFF00)
    t.peek("handover_2B4", handed + 0x2B4, 0xFFFF, 0xFFFF)

    delay = t.record([(0x2C8, "h", -1)], RECORD_SIZE)
    t.call("delay_count_step", 0x80035C80, (delay, 0))
    t.peek("delay_count_out", delay + 0x2C8, 0, 0xFFFF)
    t.peek("push_apart_allowed", SIDE_ENTRIES[0] + 0x48, 1 << 16, 1 << 16)
    # Side 0 (the round's winner) with push-apart allowed, flag 0x4 clear, switched off.
    t.call("set_side_mode", 0x800359C8, (0, 0, 1, 0))
    t.peek("side_mode_flags", SIDE_ENTRIES[0] + 0x48, 1 << 16, 5 << 16)
    t.peek("side_mode_codes", SIDE_ENTRIES[1] + 0x4C, 0)
    t.peek("side_mode_delay", SIDE_RECORDS[0] + 0x2C8, 0, 0xFFFF)
    # The airborne step's joined motion: side 0 flagged 0x0080, side 1 0x0100 for one call.
    t.bits(SIDE_RECORDS[0] + 0x30, 0x0080, True)
    t.bits(SIDE_RECORDS[1] + 0x30, 0x0100, True)
    t.poke(SIDE_RECORDS[1] + 0x113, 0, 1)
    t.call("airborne_step_joined", 0x8002C1B4, (0,))
    t.bits(SIDE_RECORDS[0] + 0x30, 0x0080, False)
    t.bits(SIDE_RECORDS[1] + 0x30, 0x0100, False)
    t.poke(SIDE_RECORDS[0] + 0x114, 5)
    t.call("stop_motion", 0x80035898, (0,))
    t.peek("stopped_motion_word", SIDE_RECORDS[0] + 0x114, 4)
    t.peek("stopped_motion_FC", SIDE_RECORDS[0] + 0xFC, 0)


# Two objects in the attack script of the two characters, each registered with its owner's
# side, 50 pixels apart: their hit boxes overlap, and the match update's contact step pairs
# them from the next frame on.
CONTACT_TYPE = 111                 # a type the per-type update serves with the script step only
CONTACT_X, CONTACT_Y, CONTACT_APART = 0x10000, 0xA000, 50 * 256


def contact_rows(t):
    rows = []
    for side, key in enumerate(gm.CHARACTERS):
        rows.append(t.call(f"create_contact_object_{side}", 0x80026DA8, (CONTACT_TYPE, key, 0x01, 0),
                           (gm.ATTACK_SCRIPT, side, 0, 1, CONTACT_X + CONTACT_APART * side, CONTACT_Y, 0),
                           v0=0x80000000, mask0=0xFF000000))
    t.contacts.append(tuple(rows))


def build():
    t = MatchTour()
    gauge_rows(t)
    match_rows(t)
    reaction_rows(t)
    contact_rows(t)
    t.hold = True
    return t


def character_code():
    """Side 0's code file with the runner, the rows and their buffers planted, and its
    expectations (tour.txt)."""
    code = bytearray(gm.character_code(gm.SIDE0, {"MATCH_TOUR": TOUR_OFFSET, "VARIANT": FREEZE_VARIANT,
                                                  "FREEZE_SEEN": FREEZE_SEEN}))
    t = build()
    runner = gm.assemble(RUNNER_SOURCE, TOUR_BASE, {
        "TOUR_BASE": TOUR_BASE, "TOUR_TABLE": TOUR_TABLE, "TOUR_RESULTS": TOUR_RESULTS, "TOUR_AT": TOUR_AT,
        "TOUR_DONE": TOUR_DONE, "PEEK": PEEK, "POKE_WORD": POKE_WORD, "POKE_HALF": POKE_HALF,
        "POKE_BYTE": POKE_BYTE, "SET_BITS": SET_BITS, "CLEAR_BITS": CLEAR_BITS, "TOUR_HELD": TOUR_HELD,
        "TOUR_HOLD": t.hold_address()})
    table = t.table()
    if TOUR_TABLE + len(table) > TOUR_RESULTS or TOUR_RESULTS + 8 * len(t.rows) > SCRATCH:
        raise ValueError("the match tour's rows do not fit")
    if PEEK - TOUR_BASE < 0x90 or len(runner) > TOUR_AT - TOUR_BASE:
        raise ValueError("the match tour's runner does not fit")
    for address, data in [(TOUR_BASE, runner), (TOUR_TABLE, table)] + t.data:
        offset = address - SIDE0_CODE
        if offset + len(data) > len(code):
            code += bytes(offset + len(data) - len(code))
        code[offset:offset + len(data)] = data
    end = SCRATCH_END - SIDE0_CODE
    code += bytes(max(0, end - len(code)))
    return bytes(code), t.expectations()


# In this run attribute conditions 5 and 9 test bit 0x400000 (the table's entries for them; the
# others test 0x800000), and side 0's attack frame has that bit: its hits hand side 0's offered
# set over to side 1, and side 1's reaction code comes from its height and the hit's class,
# with no sparks (conditions 15 and 16 stay unmet).
CONDITION_TABLE = 0x800111A0
OWN_CONDITIONS, OWN_CONDITION_ROUTINE = (5, 9), 0x8002EF08
OWN_CONDITION_BIT = 0x400000


def run_data():
    return [("scripts", CONDITION_TABLE + 4 * n, f"attribute_condition_{n}", gm.words([OWN_CONDITION_ROUTINE]),
             "choice") for n in OWN_CONDITIONS]


def with_run_data(exe, load, header):
    """The executable with this run's own data planted over the shared ones."""
    image = bytearray(exe)
    for _, address, _, data, _ in run_data():
        image[header + address - load:header + address - load + len(data)] = data
    return bytes(image)
REPLACED = (gm.character_file(gm.SIDE0, gm.PIECES[0x8007BB74]), gm.character_file(gm.SIDE0, gm.PIECES[0x8001169C]))


def side0_scene():
    scripts = gm.character_scripts()
    scripts[gm.ATTACK_SCRIPT] = gm.script_record(
        [gm.instruction(gm.OP_FIRST), gm.instruction(gm.OP_FRAME, 4, 1), gm.instruction(gm.OP_YIELD),
         gm.instruction(gm.OP_FRAME, 8, 0), gm.instruction(gm.OP_YIELD),
         gm.instruction(gm.OP_END, gm.END_START, gm.IDLE_SCRIPT)],
        attributes=OWN_CONDITION_BIT, strength=gm.ATTACK_STRENGTH)
    return gm.scene_file([(gm.SIDE0, scripts, [gm.palette(gm.SIDE0)], gm.character_frames(gm.SIDE0))])


def disc(files):
    """The demonstration's files with side 0's code and scripts replaced; and tour.txt's text."""
    code, expectations = character_code()
    replaced = dict(zip(REPLACED, (code, side0_scene())))
    return [f if f[1] not in replaced else (f[0], f[1], replaced[f[1]], "choice") for f in files], expectations
