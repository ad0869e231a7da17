"""The frame tour: the synthetic run-time module's calls of the display-frame, scene and HUD
routines that no resident routine calls (only code the game loads at run time may), with the
arguments their interfaces give, on records and files of the tour's own.

make_game_disc.py --tour frame assembles the module with TOUR = 1 (tools/game_module.S) and plants
the rows here in its table, the disc files the image loaders read and the tour's two helpers: a
call with six stack arguments (CALL_BLOCK) for the routines that take more than two. The last
row reads a file that is not on the disc through the pixel loader, whose missing-file path is the
fatal-error screen: the run ends there, in the BIOS's report of the exit call it lacks, with
everything the rows linked into the display buffer's ordering table still in place (no frame flip
follows). It writes DIR/tour.txt as tools/game_sdk_tour.py does, plus:
  delta A B VALUE     v0 of row B less v0 of row A is VALUE
  last INDEX          the index of the last row (the one that does not come back)
Nothing here is taken from the game.
"""

import struct

import game_sdk_tour
from game_sdk_tour import Tour

# The helper's code lies in the tour's buffers (the module's free area).
REG = {"zero": 0, "a0": 4, "a1": 5, "a2": 6, "a3": 7, "t0": 8, "t1": 9, "t2": 10, "t3": 11, "t4": 12,
       "t5": 13, "t9": 25, "sp": 29, "ra": 31}


def _i(op, rs, rt, imm):
    return op << 26 | REG[rs] << 21 | REG[rt] << 16 | (imm & 0xFFFF)


def call_block_code():
    """a0 = a block of eleven words: the routine, a0-a3 and the six words it gets at sp+16..36;
    calls it in a 56-byte frame and returns its v0 and v1."""
    code = [_i(9, "sp", "sp", -56), _i(0x2B, "sp", "ra", 52), REG["a0"] << 21 | REG["t9"] << 11 | 0x21]
    for k, r in enumerate(("t0", "t1", "t2", "t3", "t4", "t5")):
        code.append(_i(0x23, "t9", r, 20 + 4 * k))
    for k, r in enumerate(("t0", "t1", "t2", "t3", "t4", "t5")):
        code.append(_i(0x2B, "sp", r, 16 + 4 * k))
    for k, r in enumerate(("a0", "a1", "a2", "a3")):
        code.append(_i(0x23, "t9", r, 4 + 4 * k))
    code += [_i(0x23, "t9", "t9", 0), 0, REG["t9"] << 21 | 31 << 11 | 0x09, 0,
             _i(0x23, "sp", "ra", 52), _i(9, "sp", "sp", 56), REG["ra"] << 21 | 0x08, 0]
    return struct.pack(f"<{len(code)}I", *code)


def cstring(text):
    return text.encode("latin-1") + b"\0"


# The image loaders' files and where they go in VRAM (areas no screen of the run uses).
TIM_NAME, PIXELS_NAME, PALETTE_256_NAME, PALETTE_16_NAME = "FTIM.TIM", "FPIX.BIN", "FP256.PAL", "FP16.PAL"
MISSING_NAME = "FMISS.BIN"
TIM_X, TIM_Y, TIM_W, TIM_H, TIM_CLUT_X, TIM_CLUT_Y = 576, 256, 32, 16, 336, 480
PIXELS_X, PIXELS_Y, PIXELS_W, PIXELS_H = 600, 256, 16, 16
PALETTE_256_X, PALETTE_256_Y = 256, 504
PALETTE_16_X, PALETTE_16_Y = 352, 480
CLUT_X, CLUT_Y = 320, 480


def texture_page(mode, rate, x, y):
    return (mode & 3) << 7 | (rate & 3) << 5 | (y & 0x100) >> 4 | (x & 0x3FF) >> 6 | (y & 0x200) << 2


def clut_word(x, y):
    return (y << 6 | (x >> 4) & 0x3F) & 0xFFFF


def colours(n, seed):
    return struct.pack(f"<{n}H", *[(seed * 977 + 131 * i) & 0x7FFF for i in range(n)])


def tim_4bit():
    clut = struct.pack("<IHHHH", 12 + 32, TIM_CLUT_X, TIM_CLUT_Y, 16, 1) + colours(16, 1)
    pixels = bytes((i * 7) & 0xFF for i in range(TIM_W // 2 * TIM_H))
    image = struct.pack("<IHHHH", 12 + len(pixels), TIM_X, TIM_Y, TIM_W // 4, TIM_H) + pixels
    return struct.pack("<II", 0x10, 0x08) + clut + image


def disc_files():
    # Neither is a whole number of sectors long: the loaders' blocks hold the whole sectors.
    return [("frame-tour", TIM_NAME, tim_4bit(), "choice"),
            ("frame-tour", PIXELS_NAME, colours(PIXELS_W * PIXELS_H, 2), "choice"),
            ("frame-tour", PALETTE_256_NAME, colours(256, 3), "choice"),
            ("frame-tour", PALETTE_16_NAME, colours(16, 4), "choice")]


# Game-data texts the fatal-error screens use: the prefix the message is appended to, and the
# cross marker's overflow message right behind it.
FATAL_PREFIX = b"ERR:"


# The debug-text formatter's conversion table, 'X' to 'x': d decimal, x and X hexadecimal, c a
# character, s a string; every other letter goes to the join. And its digit characters.
PRINT_DECIMAL, PRINT_HEX, PRINT_CHARACTER, PRINT_STRING, PRINT_JOIN = (0x80068B08, 0x80068B88, 0x80068C00,
                                                                       0x80068C20, 0x80068C40)
PRINT_HANDLERS = {"d": PRINT_DECIMAL, "x": PRINT_HEX, "X": PRINT_HEX, "c": PRINT_CHARACTER, "s": PRINT_STRING}
HEX_DIGITS = 0x80012700


# The scene objects' groups that only run-time code spawns: records of their types behind the
# resident scene file's own (type-1610 objects start scripts 0-2, the type-2600 object script
# 30), and the positions, depths and types of the groups' tables, in pixels.
SCENE_RECORDS = ((1610, 3), (1700, 1), (2300, 1), (2600, 31))
GROUP_1610_X = (40, 80, 120)
GROUP_1700 = ((50, 60, 70), (100, 110, 120), (3, 4, 5))
GROUP_2300 = ((-1, 20, 30), (88, 90, 91))
GROUP_TYPED = ((1, 2, 3, 4), (88, 89, 90, 91), (1700, 1700, 2300, 2300))


def group_data():
    return [("objects", 0x8001049C, "group_1610_x", struct.pack("<3i", *GROUP_1610_X), "choice"),
            ("objects", 0x800104A8, "group_1700_x", struct.pack("<3i", *GROUP_1700[0]), "choice"),
            ("objects", 0x800104B4, "group_1700_y", struct.pack("<3i", *GROUP_1700[1]), "choice"),
            ("objects", 0x800104C0, "group_1700_depth", struct.pack("<3i", *GROUP_1700[2]), "choice"),
            ("objects", 0x80010544, "group_2300_x", struct.pack("<3h", *GROUP_2300[0]), "choice"),
            ("objects", 0x8001054C, "group_2300_y", struct.pack("<3h", *GROUP_2300[1]), "choice"),
            ("objects", 0x80010554, "group_typed_x", struct.pack("<4i", *GROUP_TYPED[0]), "choice"),
            ("objects", 0x80010564, "group_typed_y", struct.pack("<4i", *GROUP_TYPED[1]), "choice"),
            ("objects", 0x80010574, "group_typed_types", struct.pack("<4h", *GROUP_TYPED[2]), "choice")]


def exe_data():
    table = [PRINT_HANDLERS.get(chr(c), PRINT_JOIN) for c in range(ord("X"), ord("x") + 1)]
    return group_data() + [("frame", 0x800102B4, "fatal_prefix", FATAL_PREFIX, "choice"),
            ("frame", 0x800102B8, "marker_overflow_text", cstring("too many lines\n"), "choice"),
            ("sdk-gpu", 0x8001267C, "print_conversion_table", struct.pack("<33I", *table), "choice"),
            ("sdk-gpu", 0x8007A76C, "print_digits_pointer", struct.pack("<I", HEX_DIGITS), "choice"),
            ("sdk-gpu", HEX_DIGITS, "print_digits", b"0123456789ABCDEF", "choice")]


SIDE_RECORD = 0x2D0
FLAGS, BYTE_124, BYTE_147, TINT_PERIOD, TINT_COUNTER, TINT, BYTE_2B8, COMPUTER = (
    0x30, 0x124, 0x147, 0x148, 0x14A, 0x14C, 0x2B8, 0x2C0)


def side_record(flags=0, byte_124=0, byte_147=0, period=0, counter=0, tint=(0, 0, 0), byte_2b8=0, computer=0):
    r = bytearray(SIDE_RECORD)
    struct.pack_into("<H", r, FLAGS, flags)
    r[BYTE_124], r[BYTE_147], r[BYTE_2B8], r[COMPUTER] = byte_124, byte_147, byte_2b8, computer
    struct.pack_into("<Hh3B", r, TINT_PERIOD, period, counter, *tint)
    return bytes(r)


def side_flag_rows(t):
    """The state setters in turn on one record (each leaves the new flags in v0), the tint
    evaluation and reset, the computer-side test."""
    r = t.buffer(SIDE_RECORD, side_record(0x0217, 0x33, 0x41, 2, 0, (1, 2, 3), 0x55, 1))
    for name, routine, flags in (("enter_state_0_3", 0x80019650, 0x0279), ("enter_state_0", 0x800195E0, 0x0211),
                                 ("enter_state_1_2", 0x80019600, 0x0216),
                                 ("enter_state_1_plain", 0x80019628, 0x0212),
                                 ("enter_state_0_3_8", 0x80019674, 0x0379), ("enter_state_5_6", 0x800196C4, 0x0379),
                                 ("enter_state_0_7", 0x80019710, 0x0391)):
        t.call(name, routine, (r,), v0=flags, mask0=0xFFFF)
    t.call("set_flag_200", 0x80019728, (r,))
    t.call("clear_flag_200", 0x8001973C, (r,))
    t.word(r + FLAGS, 0x0191, "flags after the setters", 0xFFFF)
    t.word(r + BYTE_124, 0, "byte +0x124 cleared", 0xFF)
    t.word(r + BYTE_2B8, 0, "byte +0x2B8 cleared", 0xFF)
    t.call("is_computer_side", 0x80019928, (r,), v0=1)
    t.call("is_not_computer_side", 0x80019928, (t.buffer(SIDE_RECORD, side_record(computer=2)),), v0=0)
    # Counter 5, period 1: every frame count leaves remainder 0, the untinted colour.
    tinted = t.buffer(SIDE_RECORD, side_record(period=1, counter=5, tint=(9, 8, 7)))
    out = t.buffer(4, b"\xAA\xAA\xAA\xAA")
    t.call("evaluate_tint", 0x80019844, (tinted, out, out + 1, out + 2))
    t.word(out, 0xAA7F7F7F, "tint evaluation's colour")
    t.word(tinted + TINT_PERIOD, 0x00040001, "tint counter down by one, period kept")
    held = t.buffer(SIDE_RECORD, side_record(period=2, counter=-1, tint=(9, 8, 7)))
    untouched = t.buffer(4, b"\xAA\xAA\xAA\xAA")
    t.call("evaluate_held_tint", 0x80019844, (held, untouched, untouched + 1, untouched + 2))
    t.word(untouched, 0xAAAAAAAA, "held tint writes nothing")
    t.call("reset_tint", 0x800198EC, (r,))
    t.word(r + TINT_PERIOD, 0, "tint counter and period reset")
    t.word(r + TINT, 0x7F7F7F, "untinted colour", 0xFFFFFF)


def display_rows(t):
    """The display set-up's request bits (net: both buffers' display x moved right by 5), the
    high-resolution view, the two markers."""
    for bits in (0x8000, 0xA100, 0x5100, 0x2100):
        t.call(f"set_up_display_{bits:04X}", 0x80019D2C, (bits,))
    t.call("show_high_res_area", 0x80019EB0)
    t.call("cross_marker", 0x80019F40, (100, 50, 5))
    t.call("world_marker", 0x8001A3FC, (0x10000, 0x8000, 6))


def file_rows(t):
    """Name composition, the slot routines around a slot-read TIM, a CLUT upload and the three
    other image loaders."""
    name = 0x8007C630
    t.call("compose_name", 0x8001A970, (t.buffer(8, cstring("\\FRAME\\")), t.buffer(4, cstring("A"))), v0=name)
    for k, text in enumerate((b"\\FRA", b"ME\\A", b";1\0\0")):
        t.word(name + 4 * k, struct.unpack("<I", text)[0], f"composed name word {k}", 0xFFFFFFFF if k < 2 else 0xFFFFFF)
    t.call("slot_nothing", 0x8001AB4C, v0=name)
    quad = t.buffer(0x28)
    t.call("load_slot_tim", 0x8001AC8C, (t.buffer(16, cstring(f"\\{TIM_NAME};1")), quad), v0=0)
    page, clut = texture_page(0, 2, TIM_X, TIM_Y), clut_word(TIM_CLUT_X, TIM_CLUT_Y)
    t.word(quad + 4, 0x2D000000, "slot TIM quad code", 0xFF000000)
    for k, (x, y) in enumerate(((0, 0), (TIM_W, 0), (0, TIM_H), (TIM_W, TIM_H))):
        t.word(quad + 8 + 8 * k, y << 16 | x, f"slot TIM quad vertex {k}")
        t.word(quad + 12 + 8 * k, (clut if k == 0 else page if k == 1 else 0) << 16 | y << 8 | x,
               f"slot TIM quad texture {k}", 0xFFFFFFFF if k < 2 else 0xFFFF)
    t.call("find_slot_by_name", 0x8001ABBC, (t.buffer(16, cstring(f"{TIM_NAME};1")),), v0=0)
    t.call("find_no_slot", 0x8001ABBC, (t.buffer(16, cstring("NOPE.BIN;1")),), v0=0xFFFFFFFF)
    t.call("slot_position", 0x8001AB78, (0, t.buffer(8) + 1), v0=0x8007C870)
    t.call("upload_clut", 0x8001B460, (t.buffer(4, struct.pack("<HH", CLUT_X, CLUT_Y)), t.buffer(32, colours(16, 5))),
           v0=clut_word(CLUT_X, CLUT_Y))
    rect = t.buffer(8, struct.pack("<hhhh", PIXELS_X, PIXELS_Y, PIXELS_W, PIXELS_H))
    t.call("load_pixels", 0x8001A9D4, (t.buffer(16, cstring(f"\\{PIXELS_NAME};1")), 2, rect),
           v0=texture_page(2, 2, PIXELS_X, PIXELS_Y))
    t.call("load_palette_256", 0x8001AAB0,
           (t.buffer(16, cstring(f"\\{PALETTE_256_NAME};1")), t.buffer(4, struct.pack("<HH", PALETTE_256_X, PALETTE_256_Y))),
           v0=clut_word(PALETTE_256_X, PALETTE_256_Y))
    t.word(0x8007BD70, clut_word(PALETTE_256_X, PALETTE_256_Y), "last 256-colour palette id", 0xFFFF)
    t.word(0x8007C670, struct.unpack("<I", colours(256, 3)[:4])[0], "palette buffer's first colours")
    t.word(0x8007C86C, struct.unpack("<I", colours(256, 3)[-4:])[0], "palette buffer's last colours")
    t.call("load_palette_16", 0x8001AB0C,
           (t.buffer(16, cstring(f"\\{PALETTE_16_NAME};1")), t.buffer(4, struct.pack("<HH", PALETTE_16_X, PALETTE_16_Y))),
           v0=clut_word(PALETTE_16_X, PALETTE_16_Y))


CALL_BLOCK = None  # set by build(): the helper's address


def call6(t, name, routine, args=(), stack=(), **expect):
    block = list(args) + [0] * (4 - len(args)) + list(stack) + [0] * (6 - len(stack))
    return t.call(name, CALL_BLOCK, (t.buffer(44, struct.pack("<11I", routine, *(w & 0xFFFFFFFF for w in block))),),
                  **expect)


# Where the emitters draw and what they take from: the texture of the slot-read TIM.
EMIT_OT = 7
EMIT_RECT = (100, 60, 32, 16)


def scene_rows(t):
    t.call("opposite_of_0x18000", 0x8001D1D4, (0x18000,), v0=0x2000)
    t.call("opposite_of_0", 0x8001D1D4, (0,), v0=0x8000)
    # Face away: pool object 0 (the partner of any a1 but 0) turns from the object's 0x8000 and
    # its flip bit 0 is cleared (entry 1 of the flip table); then a copy of its facing.
    away, copy = t.buffer(0xFC, struct.pack("<8xHH", 0x8000, 0)), t.buffer(0xFC)
    t.call("facing_away", 0x8001D1F0, (1, away))
    t.word(0x80089038, 0x2000, "side object 0 turned away", 0x1FFFF)
    t.call("facing_copy", 0x8001D1F0, (0x10002, copy))
    t.word(copy + 8, 0x2000, "copied facing and flip bit", 0x1FFFF)
    t.call("facing_none", 0x8001D1F0, (3, away))
    t.word(away + 8, 0x8000, "mode 3 changes nothing")
    tex = t.buffer(0x28)
    t.call("write_texture_coords", 0x8001D2F4, (tex, 10, 20, 16), (8, 1))
    for k, (u, v) in enumerate(((25, 20), (10, 20), (25, 27), (10, 27))):
        t.word(tex + 12 + 8 * k, v << 8 | u, f"mirrored texture coordinates {k}", 0xFFFF)
    rect = t.buffer(8, struct.pack("<4H", *EMIT_RECT))
    texture = t.buffer(8, struct.pack("<4H", 0, 0, TIM_W, TIM_H))
    ref = t.buffer(4, struct.pack("<HH", clut_word(TIM_CLUT_X, TIM_CLUT_Y), texture_page(0, 2, TIM_X, TIM_Y)))
    centre = t.buffer(4, struct.pack("<hh", 116, 68))
    t.call("emit_quad", 0x8001D3EC, (rect, texture, ref, 0), (EMIT_OT,))
    t.call("emit_rotated_quad", 0x8001D648, (rect, texture, ref, 0x101), (EMIT_OT, 1024))
    call6(t, "emit_scaled_quad", 0x8001DB80, (rect, texture, ref, 2), (EMIT_OT, centre, 512))
    call6(t, "emit_scaled_rotated_quad", 0x8001D8D0, (rect, texture, ref, 3), (EMIT_OT, 2048, centre, 256))
    out = t.buffer(4, struct.pack("<I", 0xAAAAAAAA))
    t.call("anchored_position_mirrored", 0x8001F4F8,
           (0x12000, t.buffer(8, struct.pack("<ii", 0xA080, 0x3000)), out, t.buffer(8, struct.pack("<HHh", 10, 4, 32))),
           v0=6)
    load_pointer_rows(t)
    section_rows(t)
    scaled = t.buffer(8, struct.pack("<hhhh", 0, 0, 320, 240))
    t.call("scale_rect", 0x80020C34, (160, 120, scaled, 128), v0=120)
    t.word(scaled, 60 << 16 | 80, "scaled rectangle position")
    t.word(scaled + 4, 120 << 16 | 160, "scaled rectangle size")
    matrix_rows(t)
    t.call("full_screen_flat_subtract", 0x80021F4C, (16, 16, 16))


def load_pointer_rows(t):
    """A block copied into the data area at a place of the tour's own, the pointer put back."""
    area, source = t.buffer(16), t.buffer(8, b"ABCDEFGH")
    kept = t.call("get_data_pointer", 0x8001F768)
    t.call("set_data_pointer", 0x8001F860, (area,))
    t.call("copy_to_data_area", 0x8001F7A4, (5, source), v0=area)
    t.call("data_pointer_after_copy", 0x8001F768, v0=area + 8)
    t.word(area, struct.unpack("<I", b"ABCD")[0], "copied word 0")
    t.word(area + 4, struct.unpack("<I", b"EFGH")[0], "copied word 1 (the count rounded up)")
    t.word(area + 8, 0, "nothing behind the copy")
    t.call("put_data_pointer_back", 0x8001F860, link=kept)


def section_rows(t):
    """A script section of one record walked; one CLUT block uploaded for a key no record has;
    one frame's image uploaded and its section compacted."""
    section = t.buffer(20, bytes(8) + bytes([0, 0, 0, 0, 255, 0, 0, 0, 253, 0, 0, 0]))
    cursor, listed = t.buffer(4, struct.pack("<I", section)), t.buffer(8)
    table = t.call("get_table_pointer", 0x8001F774)
    walk = t.call("walk_script_section", 0x8001F8A8, (cursor, listed))
    t.deltas.append((table, walk, 4))
    t.word(cursor, section + 20, "cursor behind the end marker")
    t.word(listed, section, "the record listed")
    block = t.buffer(32, struct.pack("<16H", *([0x1234] + [0x0421 * k for k in range(1, 16)])))
    clut_cursor = t.buffer(4, struct.pack("<I", block))
    t.call("load_clut_blocks", 0x8001F9C0, (3, 1, 0, clut_cursor), (0x7FF0,))
    t.word(clut_cursor, block + 32, "cursor behind the block")
    t.word(block, 0x8421 << 16, "transparent entry cleared, entry 1 made semi-transparent")
    # Frame 0 of record 0 with no boxes, the last of four sections: 32 pixel bytes, then the
    # 16 bytes the loader's move count takes along.
    frame = t.buffer(4 + 16 + 32 + 16, struct.pack("<I", 0) + struct.pack("<IhhIHH", 0, 16, 4, 1 << 30, 400, 300) +
                     bytes(range(32)) + b"TAILtailTAILtail")
    sizes = t.buffer(16, struct.pack("<4I", 8, 8, 8, 20 + 32))
    call6(t, "upload_frame_image", 0x8001FAB4, (1, 4, frame + 4, frame), (0, 1 << 30, sizes, 0, 0, 1))
    t.word(frame + 4 + 12, 656, "image x moved by 256", 0xFFFF)
    t.word(sizes + 12, 20, "the frame's section without its pixels")
    t.word(frame + 20, struct.unpack("<I", b"TAIL")[0], "the bytes behind the pixels moved down")
    t.word(frame + 32, struct.unpack("<I", b"tail")[0], "the last moved word")


def matrix_rows(t):
    """The two other axis rotations at angle 0, the three builders at a quarter turn, the model
    transform of four points 1000 units ahead."""
    for name, routine, words in (("rotate_quad_x", 0x80021128, (0x0014000F, 0x00140010, 0x001F000F, 0x001F0010)),
                                 ("rotate_quad_y", 0x80021300, (0x0019000A, 0x00190015, 0x001A000A, 0x001A0015))):
        quad = t.buffer(0x28, struct.pack("<8xhh4xhh4xhh4xhh4x", 10, 20, 21, 20, 10, 31, 21, 31))
        t.call(name, routine, (quad, 0))
        for k, w in enumerate(words):
            t.word(quad + 8 + 8 * k, w, f"{name} vertex {k}")
    for name, routine in (("build_matrix_z", 0x80020E34), ("build_matrix_x", 0x80020E90), ("build_matrix_y", 0x80020EF4)):
        t.call(name, routine, (1024,))
    for address, value, mask, what in ((0x8008F120, 0xF0000000, 0xFFFFFFFF, "z (0,0) (0,1)"),
                                       (0x8008F124, 0x10000000, 0xFFFFFFFF, "z (0,2) (1,0)"),
                                       (0x8008F130, 1, 0xFFFF, "z (2,2)"),
                                       (0x8008F140, 1, 0xFFFFFFFF, "x (0,0) (0,1)"),
                                       (0x8008F148, 0xF0000000, 0xFFFFFFFF, "x (1,1) (1,2)"),
                                       (0x8008F14C, 0x10000000, 0xFFFFFFFF, "x (2,0) (2,1)"),
                                       (0x8008F164, 0x1000, 0xFFFFFFFF, "y (0,2) (1,0)"),
                                       (0x8008F168, 1, 0xFFFFFFFF, "y (1,1) (1,2)"),
                                       (0x8008F16C, 0xF000, 0xFFFFFFFF, "y (2,0) (2,1)")):
        t.word(address, value, f"axis matrix {what}", mask)
    packet = t.buffer(0x28, b"\xAA" * 0x28)
    t.call("transform_model", 0x800214D8,
           (t.buffer(12, struct.pack("<iii", 0, 0, 1000)), t.buffer(8), t.buffer(32), packet), v0=250)
    t.word(packet + 8, 0, "model vertex 0 on the screen's centre")


def hud_rows(t):
    t.call("flash_fill", 0x8003BDB4)
    for k, w in enumerate((0x0000FFF6, 0x000AFF00, 0x0014FF0A, 0x001EFF14)):
        t.word(0x80092E10 + 4 * k, w, f"flash corner {k}")
    t.call("flash_draw", 0x8003BE00, v0=0)
    t.call("label_link", 0x8003D764)
    t.call("ray_start", 0x8003C8DC, (0, 0x10000, 0x8000))
    t.word(0x8007BF58, 20, "side 0's ray frames", 0xFF)
    t.word(0x8007C8B8 + 0x20, 0, "side 0's gauge emptied", 0xFFFF)
    t.word(0x80092E24, 0x20FFFFFF, "ray triangle colour and code")
    glyph = t.buffer(4, b"\xAA\xAA\xAA\xAA")
    t.call("row_ee_glyph", 0x8003D0C0, (0x105, glyph, glyph + 1), v0=0xEE)
    t.word(glyph, 0xAAAAEE28, "glyph u and v")


def spawn_rows(t):
    """The scene groups no resident routine creates; the test finds their objects in the pool
    (before the facing rows, which turn pool entry 0 whatever it holds)."""
    for name, routine in (("spawn_1610", 0x80024474), ("spawn_1700", 0x8002452C), ("spawn_2300", 0x80025170),
                          ("spawn_table_typed", 0x80025380)):
        t.call(name, routine)
    t.call("spawn_2600", 0x8002546C)
    t.call("scene_empty", 0x800255B0)


def build():
    global CALL_BLOCK
    t = Tour()
    t.deltas = []
    CALL_BLOCK = t.buffer(128, call_block_code())
    side_flag_rows(t)
    display_rows(t)
    file_rows(t)
    spawn_rows(t)
    scene_rows(t)
    hud_rows(t)
    # Last: the pixel loader's missing-file path, the fatal-error screen.
    t.call("load_missing_pixels", 0x8001A9D4, (t.buffer(16, cstring(f"\\{MISSING_NAME};1")), 2, t.buffer(8)))
    return t


def expectations(t):
    lines = [f"delta {a} {b} 0x{v & 0xFFFFFFFF:08X}" for a, b, v in t.deltas]
    lines.append(f"last {len(t.rows) - 1}")
    return t.expectations() + "\n".join(lines) + "\n"


def module_with_tour(module):
    """The module's bytes with the frame tour's table, helper and buffers planted."""
    t = build()
    image = bytearray(module)
    for address, data in [(game_sdk_tour.TOUR_TABLE, t.table())] + t.data:
        offset = address - game_sdk_tour.MODULE_ADDRESS
        if offset + len(data) > len(image):
            image += bytes(offset + len(data) - len(image))
        image[offset:offset + len(data)] = data
    if game_sdk_tour.TOUR_TABLE + len(t.table()) > game_sdk_tour.TOUR_RESULTS:
        raise ValueError("the tour's table runs into its results")
    return bytes(image), expectations(t)
