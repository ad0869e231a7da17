"""The synthetic game's run of computer kinds in turn (make_game_disc.py --screens kinds): side 1
is played by the computer with a character of kind 2, 8, 9, 0, 3, 4, 6 and 12 in eight matches
one after another (the test leaves each by the pause menu's quit, but kind 3's, which ends at
its first knock-down by the special finish); side 0 is the computer-kind
matches' character 11 on the released pad of port 1. The rounds never time out (timer mode 3).

The eight characters share disc files: the name code table gives the first five the code "CK",
kinds 4 and 6 "CL" and kind 12 "CM". Their code file serves every kind: the object update's
entries of each kind's type lead to the one update of tools/game_character.S, whose attacks
take the variants of VARIANTS in turn (the ones the kind-2, kind-8 and kind-9 routines act
on), and each kind's set-up entries return.
Its run-time entry for the kind-2 routine (tools/game_character_kinds.S) calls, once per load,
the routines that by their descriptions only run-time code calls, with the arguments they take:
the side's button queue, the height reset, the side tints, the contact timer, the computer
side's small helpers on records of the file's own, the side tests, pair sort and weighted pick,
the attribute getters, the classifier and the summary, the spark colour choices and spawners,
the point effects, the creators and the side marker. Their results go to RESULTS in the file,
and the entry then holds (HOLD 1) until the host clears the word. Side 1's update, reached through
the type entries, latches in SEEN the states the test looks for as each frame finds them, and
holds (HOLD 2) in the first fighting frame that finds the kind's (WANTS) latched; since the file
is loaded again for each match, each match starts them at 0.

Their computer tables pick, besides the attacks, the special move 0x33 (move table entry 0:
move 0, working command 0x23, whose input-generator case drives the sequence step) and the
command script 0x4A (list 1: one step of command 0x21, then its end); the files of kinds 4, 6
and 12 add input sequences. Kind 2's idle frame is a packed image.

Every datum is (area, address, name, bytes, "given" or "choice"); every file (area, name, bytes,
"given" or "choice"). Nothing here is taken from the game.
"""

import os
import struct
import tempfile

import game_cpu
import game_match as gm

SCREEN = "kinds"
KINDS = (2, 8, 9, 0, 3, 4, 6, 12)
# The name codes the kinds share: the scene files loaded at once hold the script lists of about
# 500 scripts at most (0x43 a character, besides the other side's and the resident file's), so
# five characters share one set of files, two another.
SHARED_CODES = {"CK": KINDS[:5], "CL": KINDS[5:7], "CM": KINDS[7:]}
# Kinds 4 and 6 (FLAGGED_CODE) and kind 12 (SEQUENCE_CODE) have input sequences of their own.
FLAGGED_CODE, SEQUENCE_CODE = "CL", "CM"
ROUND_TIME_MODE = 3                 # the timer never counts down
# The variants the attacks take in turn: kind 2's decision (160), kind 8's draw (390), kind 9's
# three decision routines (2050, 2110, 2130).
VARIANTS = (160, 390, 2050, 2110, 2130)
ATTACK_STRENGTH = 4
SIDE1_BASE = 0x8014C800           # side 1's code destination (game_match.CODE_DESTINATIONS)

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_character_kinds.S")
CHARACTER_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_character.S")
UPDATE = 0x1000                     # the shared update (the type entries' k_update calls it)
HOOK = 0x3C                         # the kind-2 routine's call, 0x28 into the code area at +0x14
HOOK_CODE = 0x200
ROWS = 0x600
RESULTS = 0xD000
SCRATCH = 0xD100
# Side 1's latch and hold (tools/game_character_kinds.S), past the results: the states each
# frame found (bits below), and the hold word: 1 after the run-time entry's calls, 2 once the
# kind's wanted states are latched; the host clears it.
SEEN, HOLD = RESULTS + 0xE0, RESULTS + 0xE4
SEEN_BITS = {"K_ATTACK": 1 << 0, "K_HELD_160": 1 << 1, "K_HELD_390": 1 << 2, "K_HELD_2110": 1 << 3,
             "K_HELD_2130": 1 << 4, "K_SEEN_2050": 1 << 5, "K_MOVED": 1 << 6, "K_SCRIPTED": 1 << 7,
             "K_REPLAY": 1 << 8, "K_ROUND_END": 1 << 9, "K_FLOW_AFTER": 1 << 10, "K_HELPERS": 1 << 11,
             "K_HELD": 1 << 12}
# What each kind's hold waits for: an attack, and kind 2's decision after the run-time entry's
# calls, kind 8's draw, kind 9's three decisions; kind 12 its replay alone.
WANTS = {2: ("K_ATTACK", "K_HELD_160", "K_HELPERS"), 8: ("K_ATTACK", "K_HELD_390"),
         9: ("K_ATTACK", "K_HELD_2110", "K_HELD_2130", "K_SEEN_2050"), 12: ("K_REPLAY",)}
WANT_KINDS = 13
# The hold needs side 0's life above this (no knock-down in the frames a press takes to act).
LIFE_MARGIN = 16


def chosen(screens):
    return SCREEN in screens


def module_symbols():
    symbols = {"CPU_MATCHES": 1, "ROUND_TIME_MODE": ROUND_TIME_MODE, "MATCH_LAST": max(len(KINDS) - 1, 3)}
    symbols.update({f"MATCH_{n}": KINDS[min(n, len(KINDS) - 1)] for n in range(8)})
    return symbols


# Side 1's records.
SIDE = 1
SIDE_RECORD = 0x8007C8B8 + 0x2D0 * SIDE
OBJECT = 0x80089030 + 0xFC * SIDE
SEQUENCE_TABLE = 0x8008F658 + 1026 * SIDE
TRACKER_0, PROGRESS_0 = SEQUENCE_TABLE + 0x282, SEQUENCE_TABLE + 0x3A2

# The file's own scratch records (offsets from SCRATCH): two control records, a facing record,
# a byte-pair array, a half-pair array, three weights and an attribute word.
S_RECORD_A, S_RECORD_B, S_FACING, S_BYTE_PAIRS, S_HALF_PAIRS, S_WEIGHTS, S_ATTRIBUTES = (
    0x00, 0x50, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0)
S_RED, S_BLUE, S_MARKS, S_SUMMARY = 0xE4, 0xE8, 0xEC, 0xF0
BYTE_PAIRS = [(0xA1, 30), (0xB2, 10), (0xC3, 50), (0xD4, 10)]
HALF_PAIRS = [(3, 0), (-1, 1), (3, 2), (0, 3)]
WEIGHTS = (50, 20, 30)
ATTRIBUTES = 0x00001400            # bits 10 and 12; condition bit 23 clear
FACING_RIGHT = 0x2000
# The spark colour choice reads conditions 15 and 16 of the attribute table, which this run
# gives bits 22 and 23 (the other conditions keep bit 23, the computer-kind matches' choice).
RED_SPARKS, BLUE_SPARKS = 1 << 22, 1 << 23
CONDITION_ENTRIES = [0x8002EF08 if n == 15 else 0x8002EF10 for n in range(22)]
DIRECTION_INDEX = 3                # the table's fourth block: up, toward the facing


def scratch(offset):
    return SIDE1_BASE + SCRATCH + offset


def scratch_bytes():
    data = bytearray(0x100)
    struct.pack_into("<H", data, S_FACING + 8, FACING_RIGHT)
    for n, (value, weight) in enumerate(BYTE_PAIRS):
        data[S_BYTE_PAIRS + 2 * n:S_BYTE_PAIRS + 2 * n + 2] = bytes([value, weight])
    for n, (key, value) in enumerate(HALF_PAIRS):
        struct.pack_into("<hH", data, S_HALF_PAIRS + 4 * n, key, value)
    data[S_WEIGHTS:S_WEIGHTS + len(WEIGHTS)] = bytes(WEIGHTS)
    struct.pack_into("<I", data, S_ATTRIBUTES, ATTRIBUTES)
    struct.pack_into("<II", data, S_RED, RED_SPARKS, BLUE_SPARKS)
    return bytes(data)


# The rows: (name, routine, a0, a1, a2, a3, sp+0x10, sp+0x14, sp+0x18, sp+0x1C). The test reads
# each row's v0 by its name's place.
TINT_FLAGS = 0x04
PLACE_X, PLACE_Y = 160 << 8, 120 << 8
ROWS_TABLE = [
    ("queue_switch", 0x80046538, SIDE),
    ("queue_empty_before", 0x800464C0, SIDE_RECORD),
    ("queue_add", 0x80046444, SIDE_RECORD, 0x40),
    ("queue_full", 0x800464A0, SIDE_RECORD),
    ("queue_empty_after", 0x800464C0, SIDE_RECORD),
    ("queue_take_index", 0x800464B4, SIDE_RECORD),
    ("queue_take", 0x800464CC, SIDE_RECORD),
    ("queue_fill", 0x80046550, SIDE, SIDE_RECORD),
    ("height_reset", 0x80046394, OBJECT, SIDE_RECORD),
    ("empty_routine", 0x80046758),
    ("byte_pair_sort", 0x800479CC, len(BYTE_PAIRS), scratch(S_BYTE_PAIRS)),
    ("script_number", 0x8004802C, 0x4A),
    ("empty_script_routine", 0x800480B8),
    ("restart_step", 0x80049904, SIDE, TRACKER_0, PROGRESS_0, scratch(S_RECORD_A)),
    ("facing_chance", 0x80049D80, scratch(S_RECORD_A), OBJECT, SIDE_RECORD),
    ("any_flag_one", 0x8004A588),
    ("no_computer_side", 0x8004A5BC),
    ("contact_timer", 0x80047604),
    ("contact_timer_clear", 0x800476B8),
    ("contact_timer_after", 0x80047604),
    ("tint_start", 0x800476C4, SIDE, TINT_FLAGS, 0x80, 0x80, 0xFF, 0xFF, 0, 0),
    ("colour_0", 0x8004779C, SIDE, 0x11, 0x12, 0x13),
    ("colour_1", 0x800477CC, SIDE, 0x21, 0x22, 0x23),
    ("colour_2", 0x800477FC, SIDE, 0x31, 0x32, 0x33),
    ("colour_3", 0x8004782C, SIDE, 0x41, 0x42, 0x43),
    ("tint_flags", 0x80047774, SIDE, TINT_FLAGS),
    ("distance_class", 0x80036428, 0, 0, 0x1000, 0x3000),
    ("other_frame_flag", 0x8003646C, SIDE),
    ("frame_and_flag", 0x80036868, 0, OBJECT, SIDE_RECORD),
    ("state_test", 0x800368C0, OBJECT, OBJECT),
    ("half_pair_sort", 0x80036544, len(HALF_PAIRS), scratch(S_HALF_PAIRS)),
    ("weighted_pick", 0x800365EC, scratch(S_WEIGHTS), len(WEIGHTS)),
    ("classify", 0x8002EFE8, scratch(S_ATTRIBUTES)),
    ("bit_10", 0x8002F0AC, scratch(S_ATTRIBUTES)),
    ("bit_11", 0x8002F0C0, scratch(S_ATTRIBUTES)),
    ("bit_12", 0x8002F0D4, scratch(S_ATTRIBUTES)),
    ("sequence_step", 0x80055298, scratch(S_RECORD_B)),
    ("direction_press", 0x80055950, scratch(S_RECORD_B), scratch(S_FACING), DIRECTION_INDEX),
    ("spray_red", 0x80033E08, OBJECT, SIDE_RECORD, scratch(S_RED), scratch(S_MARKS)),
    ("spray_blue", 0x80033E08, OBJECT, SIDE_RECORD, scratch(S_BLUE), scratch(S_MARKS)),
    ("burst_red", 0x80033ED0, OBJECT, SIDE_RECORD, scratch(S_RED), scratch(S_MARKS)),
    ("burst_blue", 0x80033ED0, OBJECT, SIDE_RECORD, scratch(S_BLUE), scratch(S_MARKS)),
    ("spark_red", 0x8003952C, SIDE),
    ("spark_blue", 0x80039804, SIDE),
    ("point_effect", 0x80039AA8, PLACE_X, PLACE_Y, 0),
    ("edge_group", 0x80039924, 0),
    ("row_46", 0x8003844C, 0, PLACE_X, PLACE_Y, 0),
    ("pairs_up_to", 0x800385E4, SIDE, 2, PLACE_X, PLACE_Y, 0, 16),
    ("pair_of_level", 0x80038910, SIDE, 1, PLACE_X, PLACE_Y, 0, 16),
    ("marker", 0x80038C2C, SIDE, PLACE_X, PLACE_Y, 0, 8),
    ("marker_step", 0x80038CDC, SIDE, 0x10),
    ("attribute_summary", 0x80032A24, scratch(S_ATTRIBUTES), scratch(S_SUMMARY)),
]
ROW_NAMES = [r[0] for r in ROWS_TABLE]


def rows_words():
    out = []
    for row in ROWS_TABLE:
        values = list(row[1:]) + [0] * (9 - len(row[1:]))
        out += values
    return out + [0] * 9


# The object update's entries by type and the set-up entries (offsets into the code file).
def update_offsets():
    return sorted({gm.UPDATE_ENTRIES[k][1] - SIDE1_BASE for k in KINDS})


def setup_pairs():
    return sorted(tuple(sorted(e - d for e, d in zip(gm.SETUP_ENTRIES[k], gm.CODE_DESTINATIONS))) for k in KINDS)


def source():
    """The shared character's source: the type entries, the run-time entry with its rows, the
    update and set-up of tools/game_character.S, the other set-up pairs, the results and the
    scratch records."""
    lines = ["        .set noreorder", "        .set noat", "        .text"]
    special = gm.UPDATE_ENTRIES[SPECIAL_FINISH_KIND][1] - SIDE1_BASE
    targets = {offset: "k_update" for offset in update_offsets()}
    targets.update({HOOK: "kinds_hook", special: "k_special"})
    for offset, target in sorted(targets.items()):
        lines += [f"        .org 0x{offset:X}", f"        b       {target}", "        nop"]
    lines += [f"        .org 0x{HOOK_CODE:X}", f'        .include "{SOURCE}"']
    lines += ["k_special:", "        addiu   $sp, $sp, -24", "        sw      $ra, 20($sp)",
              "        sw      $a0, 16($sp)", f"        jal     0x{SET_SPECIAL_FINISH:08X}", "        li      $a0, 1",
              "        lw      $a0, 16($sp)", "        lw      $ra, 20($sp)", "        b       k_update",
              "        addiu   $sp, $sp, 24"]
    lines += ["        .balign 4", "k_wants:"]
    lines += [f"        .word   0x{wants(k):X}" for k in range(WANT_KINDS)]
    lines += [f"        .org 0x{ROWS:X}", "k_rows:"]
    lines += [f"        .word   0x{w & 0xFFFFFFFF:08X}" for w in rows_words()]
    lines += [f'        .include "{CHARACTER_SOURCE}"']
    for low, high in setup_pairs()[1:]:
        lines += [f"        .org 0x{low:X}", "        nop", f"        .org 0x{high:X}", "        jr      $ra",
                  "        nop"]
    lines += [f"        .org 0x{RESULTS:X}", "k_results:", f"        .space  0x{SCRATCH - RESULTS:X}"]
    lines += [f"        .byte   {b}" for b in scratch_bytes()]
    lines += [f"        .org 0x{DECODE_BUFFER:X}", f"        .space  0x{IMAGE_W * IMAGE_H // 2:X}"]
    return "\n".join(lines) + "\n"


def wants(kind):
    bits = WANTS.get(kind, ("K_ATTACK",))
    return sum(SEEN_BITS[b] for b in bits)


def character_code():
    low, high = setup_pairs()[0]
    variants = list(VARIANTS) + [0] * (6 - len(VARIANTS))
    symbols = {"UPDATE": UPDATE, "SETUP_FIRST": low, "SETUP_LAST": high, "ATTACK_SCRIPT": gm.ATTACK_SCRIPT,
               "VARIANT": gm.ATTACK_VARIANT, "STEP": gm.WALK_STEP, "CPU_CHARACTER": 1, "KIND": 0,
               "VARIANTS": len(VARIANTS), "WORK_BYTE": 0,
               "K_SEEN": SEEN - RESULTS, "K_HOLD": HOLD - RESULTS, "K_KINDS": WANT_KINDS,
               "K_LIFE_MARGIN": LIFE_MARGIN, **SEEN_BITS,
               **{f"VARIANT_{n}": v for n, v in enumerate(variants)}}
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "kinds.S")
        with open(path, "w") as f:
            f.write(source())
        return gm.assemble(path, 0, symbols)


# Kind 3's match ends at its first knock-down: the character's update (its type's entry) asks
# for the special finish every frame (the round start clears it), and its attacks hit hard.
SPECIAL_FINISH_KIND = 3
SET_SPECIAL_FINISH = 0x800369FC
SPECIAL_FINISH_STRENGTH = 100


def character_scripts(kind):
    scripts = gm.character_scripts()
    scripts[gm.ATTACK_SCRIPT] = gm.script_record(
        [gm.instruction(gm.OP_FIRST), gm.instruction(gm.OP_FRAME, 4, 1), gm.instruction(gm.OP_YIELD),
         gm.instruction(gm.OP_FRAME, 8, 0), gm.instruction(gm.OP_YIELD),
         gm.instruction(gm.OP_END, gm.END_START, gm.IDLE_SCRIPT)],
        strength=SPECIAL_FINISH_STRENGTH if kind == SPECIAL_FINISH_KIND else ATTACK_STRENGTH)
    return scripts


# The frames: the computer-kind matches' boxes with images of 16 by 16 pixels (eight records in
# one scene file stay within the side's load area).
IMAGE_W, IMAGE_H = 16, 16


def character_frames(kind):
    frames = []
    for n, (boxes, _) in enumerate(game_cpu.character_frames(kind)):
        if kind == PACKED_KIND and n == 0:
            frames.append((boxes, packed_image()))
            continue
        x = gm.FRAME_VRAM[0] + n * IMAGE_W // 4
        image = struct.pack("<HHhhIHH", IMAGE_W // 2, IMAGE_H - 1, IMAGE_W, IMAGE_H, 1 << 30, x, gm.FRAME_VRAM[1])
        frames.append((boxes, image + gm.pixels_4bit(IMAGE_W, IMAGE_H, kind + n)))
    return frames


# Kind 2's first frame (its idle frame) is packed: it stays in RAM and is decoded into side 1's
# decode buffer each time it is drawn, by the second decoder (kind byte 1): one literal block
# (upper row byte 0x21, lower 0x75), then repeats of it over the 8 by 8 blocks.
PACKED_KIND = 2
PACKED_UPPER, PACKED_LOWER = 0x21, 0x75
PACKED_BLOCKS = (IMAGE_W // 2) * (IMAGE_H // 2)
CONTROL_WORDS = (1 + 3 * (PACKED_BLOCKS - 1) + 31) // 32


def packed_image():
    nibbles = 8 + 4 * CONTROL_WORDS
    compressed = (struct.pack("<BBBBHH", 1, 0, IMAGE_W // 2, IMAGE_H // 2, nibbles, nibbles + 4) +
                  struct.pack(f"<{CONTROL_WORDS}I", 1, *[0] * (CONTROL_WORDS - 1)) +
                  struct.pack("<IHH", 0, PACKED_UPPER | PACKED_LOWER << 8, 0))
    return struct.pack("<HHhhI", IMAGE_W // 2, IMAGE_H - 1, IMAGE_W, IMAGE_H, 0) + compressed


# Where side 1's packed frames go: its decode buffer (in its code file, past the scratch
# records; side 0 draws none) and its VRAM area for each display buffer.
DECODE_BUFFER = 0xD200
SIDE_FRAME_VRAM = [(960, 384), (964, 384), (960, 400), (964, 400)]


def character_scene(kinds):
    return gm.scene_file([(k, character_scripts(k), [gm.palette(k)], character_frames(k)) for k in kinds])


# The computer tables: in each of the 56 situation groups the attacks, the special move 0x33 and
# the command script 0x4A; command list 1 issues command 0x21 once.
MOVE_COMMAND, SCRIPT_COMMAND = 0x33, 0x4A
SCRIPT_STEP, SCRIPT_END = 0xFC, 0xFE


def cpu_tables(picks=None):
    picks = picks or [(gm.CPU_ATTACK, 40), (gm.CPU_WALK_ATTACK, 30), (MOVE_COMMAND, 15), (SCRIPT_COMMAND, 15)]
    entries = []
    for k in range(1, 57):
        entries += [(k, 0)] + picks + [(0xFF, 0)]
    entries += [(0x39, 0), (SCRIPT_STEP, gm.CPU_ATTACK), (SCRIPT_END, 0)] + [(0, 0), (SCRIPT_END, 0)] * 15 + [(0xFD, 0)]
    return bytes(b for pair in entries for b in pair)


# The input sequences (the side's sequence file). Entry 0 (move 0x33) is marked as needing a full
# gauge, so that with the gauge short of its top the frame loop draws again without it (kinds 4
# and 6, whose table picks 0x33). Kind 12's table picks move 0x34 instead: entry 1 has five steps
# whose kinds are the step codes of the computer side's replay: an exact press (code 2, pressed
# once), a press among held ones (code 7, press and release), a new press (code 8, done after a
# press), a hold (code 1, the tracker's pad word until the matcher sees it held) and an exact
# press. Each step asks for a button other than the one before, so that every press is new to
# the matcher, and the first one the computer's attack (cross, 0x0040) does not press: the cross
# can still be held when the move starts, and an exact press of a held button never comes. The
# hold is never released, so the side keeps holding it: the last match ends by the pause menu.
SEQ_MAGIC, SEQ_TAG, SEQ_LAST = 0x1234, 0x5513, 0x8000
STEP_HOLD, STEP_EXACT, STEP_ANY_HELD, STEP_ANY_NEW = 1, 2, 7, 8
NEEDS_FULL_GAUGE = 0x0008
SEQUENCE_MOVE = 0x34
HOLD_BUTTON = 0x0020
SEQUENCES = [
    (1, 1, NEEDS_FULL_GAUGE, [(STEP_EXACT, 0x0040, 0)]),
    (5, 2, 0, [(STEP_EXACT, 0x0010, 0), (STEP_ANY_HELD, 0x0080, 0), (STEP_ANY_NEW, 0x0010, 0),
               (STEP_HOLD, HOLD_BUTTON, 2), (STEP_EXACT, 0x0040, 0)]),
]
ATTACK_COMMAND = 0x21              # game_match.CPU_ATTACK
# Twelve more entries of one stalling step fill kind 12's table to 14 entries: the matcher asks
# the freeze state before it looks at entries 13 to 15.
STEP_STALL = 0xFF
STALLED_ENTRIES = [(1, 3, 0, [(STEP_STALL, 0, 0)])] * 12
SEQUENCE_PICKS = [(ATTACK_COMMAND, 40), (SEQUENCE_MOVE, 60)]


def sequence_file(entries):
    out = struct.pack("<HH", SEQ_MAGIC, len(entries))
    for count, result, flags, steps in entries:
        out += struct.pack("<HHHH", SEQ_TAG, count, result, flags)
        for n, (kind, operand, time) in enumerate(steps):
            out += struct.pack("<HHHH", kind, operand, time, SEQ_LAST if n == len(steps) - 1 else 0)
    return out


# The input generator's case for the moves' working commands 0x23..0x32: the sequence step.
MOVE_STEP_CASE = 0x80049694
# The move table (commands 0x33..0x42) and the step-action table (step codes 1..11): the step
# kinds' codes to the four actions, the others (9, step done, among them) to the entry without
# an action.
MOVE_TARGETS = [0x800499A0 + 12 * j for j in range(14)] + [0x80049A48, 0x80049B70]
STEP_ACTIONS = {STEP_HOLD: 0x80049770, STEP_EXACT: 0x80049788, STEP_ANY_HELD: 0x8004979C, STEP_ANY_NEW: 0x800497B0}
STEP_TARGETS = [STEP_ACTIONS.get(code, 0x800497BC) for code in range(1, 12)]
# The direction-with-press table: index k to the k-th case block in address order.
DIRECTION_BLOCKS = [0x8005597C, 0x80055988, 0x80055994, 0x8005599C, 0x800559A8, 0x800559B4, 0x800559BC, 0x800559C0]


def data(screens):
    if not chosen(screens):
        return []
    code_of = {k: code for code, kinds in SHARED_CODES.items() for k in kinds}
    codes = b"".join(gm.cstring(code_of.get(i, gm.code(i))) for i in range(gm.CODES))
    commands = [MOVE_STEP_CASE if 0x23 <= n + 1 <= 0x32 else c for n, c in enumerate(gm.CPU_COMMANDS)]
    return [("file-names", gm.CODE_TABLE, "name_code_table", codes, "choice"),
            ("cpu", 0x8001184C, "cpu_command_table", gm.words(commands), "choice"),
            ("cpu", 0x80011D24, "cpu_move_table", gm.words(MOVE_TARGETS), "choice"),
            ("cpu", 0x80011CF4, "cpu_step_actions", gm.words(STEP_TARGETS), "choice"),
            ("cpu", 0x80011E20, "cpu_direction_blocks", gm.words(DIRECTION_BLOCKS), "choice"),
            ("scripts", 0x800111A0, "attribute_conditions", gm.words(CONDITION_ENTRIES), "choice"),
            ("scene", 0x80010454, "side_frame_vram", b"".join(struct.pack("<HH", x, y) for x, y in SIDE_FRAME_VRAM),
             "choice"),
            ("scene", 0x8007BA2C, "side_decode_buffers", gm.words([SIDE1_BASE + DECODE_BUFFER] * 2), "choice")]


# The resident scene file's records for the objects the creators make: types 0x46 (a row) and
# 0x47 (pairs, script 1) added, 0x7C (the marker, script 2) with three scripts; each with the one
# frame (the creation builds an object's boxes from its frame). The marker's sparks are the
# overlay's (0x54, script 2 of its four).
# The point effects' types 0x41 (script 0) and 0x46 (script 1 in the edge group; 0x79 is the
# resident file's), and the red sparks 0x53 (scripts 1 to 3), made like the blue ones (0x54) but
# with the one frame (the last record of the file has no frame list after it to borrow).
CREATED_KEYS = (0x46, 0x47, 0x41, 0x53)
CREATED_SCRIPTS = {0x46: 2, 0x47: 2, 0x7C: 3}
FRAMED_KEYS = (0x46, 0x47, 0x7C, 0x41, 0x53)
SPARK_KEYS = (0x53,)


def scene_keys(screens):
    """The arguments of make_game_disc.scene_file for the run."""
    if not chosen(screens):
        return (), None, (), ()
    return CREATED_KEYS, CREATED_SCRIPTS, FRAMED_KEYS, SPARK_KEYS


def file_name(code, kind_piece):
    return f"{code}{code}{kind_piece}"


def disc(files, sound_bank):
    """The computer-kind matches' disc with the eight characters' shared files instead of the
    kinds 1, 5 and 7."""
    cpu_names = {name for _, name, _, _ in game_cpu.cpu_files(sound_bank)}
    files = [f for f in game_cpu.cpu_disc(files, sound_bank) if f[1] not in cpu_names]
    code = character_code()
    sequences = {FLAGGED_CODE: sequence_file(SEQUENCES[:1]), SEQUENCE_CODE: sequence_file(SEQUENCES + STALLED_ENTRIES)}
    for c, kinds in SHARED_CODES.items():
        tables = cpu_tables(SEQUENCE_PICKS if c == SEQUENCE_CODE else None)
        files += [("kinds", file_name(c, gm.PIECES[0x8007BB7C]), sound_bank, "choice"),
                  ("kinds", file_name(c, gm.PIECES[0x800116C0]), tables, "choice"),
                  ("kinds", file_name(c, gm.PIECES[0x8007BB74]), code, "choice"),
                  ("kinds", file_name(c, gm.PIECES[0x800116A8]), sequences.get(c, gm.EMPTY_SEQUENCES), "choice"),
                  ("kinds", file_name(c, gm.PIECES[0x8001169C]), character_scene(kinds), "choice"),
                  ("kinds", file_name(c, gm.PIECES[0x8007BB6C]), gm.EMPTY_SCENE, "choice")]
    return files
