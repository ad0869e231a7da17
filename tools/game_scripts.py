"""The script tour of the synthetic game: a case table that routes an opcode to every case entry
of the script interpreter, the length table for those opcodes, and character scene files whose
scripts run every case once when the side objects start, then settle in a loop.

Used by make_game_disc.py (--scripts tour), which plants the tables after the match's own data
(so they replace its case, length, attachment and condition tables) and puts side 0's scene
file (name kind 1) and code file (kind 3) in place of the match's. Every datum is (area,
address, name, bytes, "given" or "choice"); every file (area, name, bytes, "given" or
"choice"). Nothing here is taken from the game.

Side 0's scene file holds the character's record (key = the character number) and records for
the objects side 1's slide, the effect spawn patterns and the first emitter create. The
scripts of the character (side 1 keeps the match's):
  0  the start: a frame and a yield (the side set-up runs the script before the pool holds the
     side objects, so nothing is created there), the wait hold, an 8-byte no-op, then the end
     case inside the run with the starting end mode, which starts script 3 there and then
  3  runs on from its fourth instruction (the run loop advances past the instruction after the
     started script's first yield, which sets a rotation that is never seen): every handler on
     the side object; created objects: one under the other character's key (freed at once by
     key), one with attach bits (freed by them), one left running, three attached by the
     placing entries, the helper (a type whose update is the code of game_module_scripts.S in
     side 0's code file) and one each of six types the game's common handlers serve; then a
     loop of two frames kept by the history cut
  1  the match's attack, back to script 0 at its end
  2  the created objects' script: the handlers' paths for an object that is not a side, then a
     loop every frame (wait held at 0) through the backward scan to a zero slot
"""

import os
import struct

import game_match as gm

# Case entries by handler, and the opcode of each (0, 1, 2, 3 and 255 stay the match's).
CASE_ENTRIES = {
    "frame": 0x8002D4B4, "yield": 0x8002D4C4, "depth_pivot": 0x8002D4D4, "box_skip": 0x8002D4E4,
    "boxes_on": 0x8002D4F4, "colour": 0x8002D504, "blend": 0x8002D514, "scale": 0x8002D524,
    "rotate": 0x8002D534, "move": 0x8002D544, "other_frame": 0x8002D554, "hold": 0x8002D564,
    "back": 0x8002D574, "box2_off": 0x8002D588, "box4_off": 0x8002D598, "flip_own": 0x8002D5A8,
    "flip_3": 0x8002D5B8, "flip_1": 0x8002D5C8, "mark": 0x8002D5D8, "flip_2": 0x8002D5E8,
    "flip_1_2": 0x8002D5F8, "flip_partner_0": 0x8002D608, "flip_partner_1": 0x8002D618,
    "attach_x": 0x8002D628, "attach_y": 0x8002D638, "create": 0x8002D648, "free_key": 0x8002D658,
    "sound_now": 0x8002D668, "slot0": 0x8002D678, "slot1": 0x8002D688, "slot2": 0x8002D698,
    "slot3": 0x8002D6A8, "random_tone": 0x8002D6B8, "param4": 0x8002D6C8, "param0": 0x8002D6D8,
    "param1": 0x8002D6E8, "param2": 0x8002D6F8, "param3": 0x8002D708, "nop": 0x8002D718,
    "free_mask": 0x8002D728, "history": 0x8002D738, "pos_z": 0x8002D748, "flip_vs_owner": 0x8002D758,
    "face_vs_owner": 0x8002D768, "pos_x": 0x8002D778, "pos_y": 0x8002D788, "pending": 0x8002D798,
    "script_flag": 0x8002D7A8, "end_case": 0x8002D7B8, "none": 0x8002D7C0,
}
FIXED = {"none": gm.OP_FIRST, "frame": gm.OP_FRAME, "yield": gm.OP_YIELD, "back": gm.OP_BACK}
# The pending-value handler stores opcode - 50.
PENDING_OPCODE = 0x33
OPCODES = dict(FIXED, pending=PENDING_OPCODE)
OPCODES.update((name, 0x40 + k) for k, name in enumerate(n for n in CASE_ENTRIES if n not in OPCODES))

LENGTH_16, LENGTH_8, LENGTH_4 = 0x8002D3C4, 0x8002D3CC, 0x8002D3D4
LENGTHS = {"create": LENGTH_16, "nop": LENGTH_8}


def case_table():
    table = [CASE_ENTRIES["none"]] * 256
    for name, op in OPCODES.items():
        table[op] = CASE_ENTRIES[name]
    table[gm.OP_END] = CASE_ENTRIES["end_case"]
    return table


def length_table():
    table = [LENGTH_4] * 256
    for name, entry in LENGTHS.items():
        table[OPCODES[name]] = entry
    return table


def op(name, b1=0, half=0):
    return gm.instruction(OPCODES[name], b1, half & 0xFFFF)


def op_bytes(name, b1, b2, b3):
    return bytes([OPCODES[name], b1, b2, b3])


def nop8(second=bytes(4)):
    return bytes([OPCODES["nop"], 0, 0, 0]) + second


# Created objects: a type id the per-type update dispatches to no handler (script step only).
EFFECT_TYPE = 111
EFFECT_SCRIPT, TOUR_SCRIPT = 2, 3
ATTACH_FREED_BY_MASK, ATTACH_KEPT = 0x40, 0x01


def create(script, key, attach, register, kind=EFFECT_TYPE):
    return struct.pack("<BBHhhIHh", OPCODES["create"], 0, script, kind, key, attach, 0, register)


# The attachment table: four attach words without the bits the free by attach bits tests select
# the four placing entries (copying facing and flips, copying facing, keeping its own facing,
# copying facing without the countdown hold); every other word the entry that places nothing.
NO_PLACEMENT = 0x8002D258
PLACING = {0x04: 0x8002CF90, 0x05: 0x8002D054, 0x11: 0x8002D10C, 0x14: 0x8002D1BC}
ATTACH_MODES = 81


def attachment_table():
    return [PLACING.get(mode, NO_PLACEMENT) for mode in range(ATTACH_MODES)]


# The helper: an object of a type whose side-0 update address lies in side 0's code area, where
# the tour's code (tools/game_module_scripts.S) calls the routines that only code loaded at run
# time reaches; it is attached by the first placing entry.
HELPER_TYPE, HELPER_UPDATE = 220, 0x800AFCAC
HELPER_ATTACH = 0x04
HELPER_LAYER, HELPER_FRAME, HELPER_SCRIPT = 30, 1, 4
HELPER_RESULTS = HELPER_UPDATE + 0x600
# The helper's call count, and the byte it waits on at the end of call HELPER_HOLD_CALLS until
# the host clears it (tools/game_module_scripts.S).
HELPER_CALLS, HELPER_HOLD = HELPER_RESULTS + 276, HELPER_RESULTS + 280
HELPER_HOLD_CALLS = 60
RELEASED_KEY = 0x7F
SLIDE_BASE, SLIDE_DECELERATION = 3, 2
# Types with a common handler in the game that are safe here: the first emitter (its objects'
# key has a record below), the pending-byte keeper, the three sways (one drifts background layer
# 0) and the second emitter, which with variant 0 emits nothing (the placing types need the
# scene's scenery slots).
COMMON_TYPES = (1800, 1810, 2000, 2020, 2030, 2600)
HELPER_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game_module_scripts.S")


# Operand values the test reads back (per character where the two sides must differ).
PIVOT = (3, 0xFE)
LAYER_FRONT, LAYER_BEHIND, LAYER_KEEP = 252, 253, 254
COLOUR = (0x11, 0x22, 0x33)
BLEND = 2
SCALE = 0x180
SKIPPED_ROTATION = 0x0BAD
EFFECT_ROTATION = 0x0123
SOUND_CODE, SOUND_FLAGS = 0x00, 0x8000
SLOTS = ((5, 0x8001), (6, 0x0002), (7, 0x0003), (8, 0x0004))
RANDOM_MODE = 2
PARAMS = (-1, 0x1234, 0x42, -2, 0xAB)          # elements 0-3 (halves), element 4 (byte)
EFFECT_PARAM3 = 99
FINAL_DEPTH = 10
# side 0 stands on the floor, within its hit box's reach of side 1
POS_X = {gm.SIDE0: 330, gm.SIDE1: 220}
POS_Y = 298                         # the floor line, 0xD200
EFFECT_ATTACH = (8, -4)
EFFECT_DEPTH = 40


# Only side 0's character tours: side 1 (computer-driven in the match) keeps the match's scripts,
# so its attacks do not start a tour that changes side 0's depth and flip bits again.
TOURING = gm.SIDE0


def other(character):
    return gm.SIDE1 if character == gm.SIDE0 else gm.SIDE0


def start_script():
    return gm.script_record([op("none"), op("frame", 1, 0), op("yield"), op("hold"),
                             # its second word, run as an instruction, would set a rotation that
                             # nothing else sets on the side
                             nop8(op("rotate", 0, SKIPPED_ROTATION)),
                             gm.instruction(gm.OP_END, gm.END_START, TOUR_SCRIPT)])


def tour_script(character):
    p0, p1, p2, p3, p4 = PARAMS
    return gm.script_record([
        op("none"), op("yield"), op("rotate", 0, SKIPPED_ROTATION),
        op("frame", 1, 0),
        op_bytes("depth_pivot", PIVOT[0], PIVOT[1], LAYER_FRONT),
        op("box_skip"), op("boxes_on"), op("box4_off"),
        op_bytes("colour", *COLOUR), op("blend", BLEND), op("scale", 0, SCALE),
        op_bytes("move", 1, 0xFF, LAYER_BEHIND),
        op("flip_own"), op("flip_3"), op("flip_1"), op("flip_2"), op("flip_1_2"),
        op("flip_partner_1"), op("flip_partner_0"),
        op("mark"),
        op("attach_x", 2, 16), op("attach_y", 7, 0),
        op("sound_now", SOUND_CODE, SOUND_FLAGS),
        *[op(f"slot{k}", code, flags) for k, (code, flags) in enumerate(SLOTS)],
        op("random_tone", RANDOM_MODE),
        op("param4", p4), op("param0", 0, p0), op("param1", 0, p1), op("param2", 0, p2), op("param3", 0, p3),
        nop8(),
        create(EFFECT_SCRIPT, character, ATTACH_KEPT, 1),
        create(EFFECT_SCRIPT, other(character), ATTACH_KEPT, 1),
        create(EFFECT_SCRIPT, character, ATTACH_FREED_BY_MASK, 1),
        op("free_key", 0, other(character)), op("free_mask"),
        *[create(EFFECT_SCRIPT, character, mode, 0) for mode in sorted(PLACING) if mode != HELPER_ATTACH],
        create(EFFECT_SCRIPT, character, HELPER_ATTACH, 0, HELPER_TYPE),
        *[create(EFFECT_SCRIPT, character, ATTACH_KEPT, 0, kind) for kind in COMMON_TYPES],
        op("pos_z", 0, FINAL_DEPTH), op("pos_x", 0, POS_X[character]), op("pos_y", 0, POS_Y),
        op("pending"), op("script_flag"),
        # the loop: history entries 0 (above), 1 and 2; the cut back to entry 1 resumes after it
        op("frame", 1, 0), op("frame", 1, 1), op("yield"), op("history", 0, 1),
        gm.instruction(gm.OP_END, gm.END_RESTART)])


def effect_script():
    return gm.script_record([
        op("none"), op("frame", 0, 0), op("hold"), op("mark"), op("box_skip"),
        op("attach_x", 1, EFFECT_ATTACH[0]), op("attach_y", 3, EFFECT_ATTACH[1]),
        op("rotate", 0, EFFECT_ROTATION), op("scale", 0, SCALE), op("box2_off"),
        op_bytes("depth_pivot", PIVOT[0], PIVOT[1], EFFECT_DEPTH), op("param3", 0, EFFECT_PARAM3),
        op("face_vs_owner"), op("flip_vs_owner"), op("yield"),
        op("none"), op("frame", 0, 1), op("other_frame", 0, other(TOURING)), op("yield"), op("back", 1),
        gm.instruction(gm.OP_END, gm.END_RESTART)])


def character_scripts(character):
    scripts = gm.character_scripts()
    scripts[gm.IDLE_SCRIPT] = start_script()
    scripts[EFFECT_SCRIPT] = effect_script()
    scripts[TOUR_SCRIPT] = tour_script(character)
    return scripts


# Records for the objects side 1's running slide creates every eighth frame (types and keys 0x45
# and 0x46), loaded with side 0's records: a frame, then freed by their end mode.
SLIDE_KEYS = (0x45, 0x46)
END_FREE = 2
# Records for the objects of the effect spawn patterns the helper starts (each object's key is
# its type), with the same script.
PATTERN_KEYS = (0x41, 0x42, 0x43, 0x48, 0x49, 0x4A, 0x4B, 0x4F, 0x50)
# The first emitter's objects (type and key 1810, scripts 0-3).
EMITTED_KEY = 1810


def slide_object_scripts():
    return [gm.script_record([op("none"), op("frame", 1, 0), op("yield"), gm.instruction(gm.OP_END, END_FREE)])]


def character_scene(character):
    frames = gm.character_frames(character)
    return gm.scene_file([(character, character_scripts(character), [gm.palette(character)], frames)] +
                         [(key, slide_object_scripts(), [gm.palette(key)], frames[:1])
                          for key in SLIDE_KEYS + PATTERN_KEYS] +
                         [(EMITTED_KEY, slide_object_scripts() * 4, [gm.palette(EMITTED_KEY)], frames[:1])])


# The condition table: the numbers the game's own routines ask keep the match's routine, except
# the four the computer asks only while number 56 holds (which keeps it); every other number
# names one condition routine that can be entered from the evaluator (chains first, each running
# on into its pieces), as many as there are numbers. The helper asks every number
# for both sides every frame (the table counts once the side's controls are on) and keeps the
# verdicts at HELPER_RESULTS + 12 + 64 x side + number.
MATCH_CONDITION = 0x8002B318
ASKED_BY_THE_GAME = {37, 38, 39, 46, 56, 60}
CONDITION_CHAINS = [0x8002B1F0, 0x8002B240, 0x8002B268, 0x8002B288, 0x8002B2B0, 0x8002B384, 0x8002B3E8,
                    0x8002B544, 0x8002B67C, 0x8002B8E8, 0x8002B968, 0x8002BC98]
CONDITION_SINGLES = [0x8002B1A4, 0x8002B1C8, 0x8002B218, 0x8002B258, 0x8002B27C, 0x8002B2F4, 0x8002B33C, 0x8002B360,
                     0x8002B44C, 0x8002B470, 0x8002B494, 0x8002B4C8, 0x8002B4EC, 0x8002B510, 0x8002B568, 0x8002B578,
                     0x8002B59C, 0x8002B5D4, 0x8002B60C, 0x8002B644, 0x8002B6C0, 0x8002B6E8, 0x8002B710, 0x8002B738,
                     0x8002B760, 0x8002B784, 0x8002B7A8, 0x8002B7E0, 0x8002B804, 0x8002B840, 0x8002B87C, 0x8002B8A0,
                     0x8002B8C4, 0x8002B930, 0x8002B9A0, 0x8002B9D8, 0x8002BA0C, 0x8002BA40, 0x8002BA74, 0x8002BAA8,
                     0x8002BAE0, 0x8002BB14, 0x8002BB4C, 0x8002BB74, 0x8002BB9C, 0x8002BBC4, 0x8002BBEC, 0x8002BC14,
                     0x8002BC3C, 0x8002BC44, 0x8002BC4C, 0x8002BC70, 0x8002BCBC, 0x8002BCF0, 0x8002BD24, 0x8002BD48]
CONDITIONS = 64


def condition_table():
    free = [n for n in range(CONDITIONS) if n not in ASKED_BY_THE_GAME]
    table = [MATCH_CONDITION] * CONDITIONS
    for n, routine in zip(free, CONDITION_CHAINS + CONDITION_SINGLES):
        table[n] = routine
    return table


def character_code():
    """Side 0's character code with the helper's update placed in it."""
    code = bytearray(gm.character_code(TOURING))
    base = gm.CODE_DESTINATIONS[0]
    helper = gm.assemble(HELPER_SOURCE, base, {"BASE": base, "HELPER": HELPER_UPDATE, "HELPER_LAYER": HELPER_LAYER,
                                               "HELPER_FRAME": HELPER_FRAME, "HELPER_SCRIPT": HELPER_SCRIPT,
                                               "RESULTS": HELPER_RESULTS, "RELEASED_KEY": RELEASED_KEY,
                                               "SLIDE_BASE": SLIDE_BASE, "SLIDE_DECELERATION": SLIDE_DECELERATION,
                                               "HOLD_CALLS": HELPER_HOLD_CALLS,
                                               **dict(zip(("BACKGROUND_R", "BACKGROUND_G", "BACKGROUND_B"),
                                                          gm.BACKGROUND_COLOUR))})
    at = HELPER_UPDATE - base
    piece = helper[at:]
    if len(code) < at + len(piece):
        code += bytes(at + len(piece) - len(code))
    if any(code[at:at + len(piece)]):
        raise ValueError("the helper's update overlaps the character's code")
    code[at:at + len(piece)] = piece
    return bytes(code)


def exe_data():
    return [("scripts", 0x80010D88, "tour_case_table", gm.words(case_table()), "choice"),
            ("scripts", 0x80010988, "tour_length_table", gm.words(length_table()), "choice"),
            ("scripts", 0x80010840, "tour_attachment_modes", gm.words(attachment_table()), "choice"),
            ("records", 0x800727DC, "tour_condition_routines", gm.words(condition_table()), "choice")]


def files():
    return [("scripts", gm.character_file(TOURING, gm.PIECES[0x8001169C]), character_scene(TOURING), "choice"),
            ("scripts", gm.character_file(TOURING, gm.PIECES[0x8007BB74]), character_code(), "choice")]
