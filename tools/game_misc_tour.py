"""The entry tour: the synthetic run-time module's calls of game routines that no resident routine
calls (they are entries for code loaded at run time), with the arguments their interfaces give,
and what each call must give back or leave in memory.

make_game_disc.py --tour entries assembles the module with TOUR = 1 (tools/game_module.S runs the
tour table once before the main entry's first answer) and plants the rows below, built with the
table machinery of tools/game_sdk_tour.py; DIR/tour.txt has the same form. The module's own
helpers (byte, half and word stores, a word copy, the entry set-up of the pitch interpolation
core and a note-on handler that records its arguments) are a few words of MIPS code planted in
the tour's buffers. A copy helper row takes a snapshot of the words a call left, right after the
call, so that what the game does after the tour cannot change them before the test reads them.
Nothing here is taken from the game.
"""

import struct

import game_sdk_tour

GAME_STATE = 0x80096298
REC_MODE, REC_SKIP, REC_ORDER, REC_HAND_OVER = 0x04, 0x07, 0x08, 0x8D
REC_SIDE0, REC_CPU0, REC_SIDE1, REC_CPU1, REC_COMMAND = 0x1C, 0x1E, 0x50, 0x52, 0x8C
OBJECTS, OBJECT_SIZE = 0x80089030, 0xFC
SIDE_RECORDS, SIDE_RECORD_SIZE = 0x8007C8B8, 0x2D0
BACK_HOLD_COUNTER = 0x8007BD34
STREAM_SLOTS, STREAM_STATE = 0x8007C170, 0x8007C370
MATCH_BYTES = 0x80091FCC
SEQUENCE_TRACKS, EVENT_HANDLERS, TRACK_BYTES = 0x80096DA8, 0x80096D08, 0xB0
CD_PARAMETER_19 = 0x80074884
START_MODE = 2          # the game mode the start-up leaves
PRACTICE_MODE = 3
INTRO_TRACK = 17        # the stream track the synthetic disc gives (make_game_disc.py)

RA, ZERO, V0, V1, A0, A1, A2, A3, T0 = 31, 0, 2, 3, 4, 5, 6, 7, 8


def i_type(op, rs, rt, imm):
    return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFF)


def code(*instructions):
    return struct.pack(f"<{len(instructions)}I", *instructions)


JR_RA = 0x03E00008
NOP = 0


def helpers(t):
    """The module's helper routines, planted in the tour's buffers; their addresses by name."""
    h = {}
    # a0 = address, a1 = value; v0 = the value it held before.
    for name, load, store in (("store_byte", 0x24, 0x28), ("store_half", 0x25, 0x29), ("store_word", 0x23, 0x2B)):
        h[name] = t.buffer(20, code(i_type(load, A0, V0, 0), NOP, i_type(store, A0, A1, 0), JR_RA, NOP))
    # a0 = destination, a1 = source, a2 = number of words.
    h["copy_words"] = t.buffer(40, code(
        i_type(0x04, A2, ZERO, 7),          # 1: beqz a2, 2f
        NOP,
        i_type(0x23, A1, T0, 0),            # lw t0, 0(a1)
        i_type(0x09, A1, A1, 4),            # addiu a1, a1, 4
        i_type(0x2B, A0, T0, 0),            # sw t0, 0(a0)
        i_type(0x09, A2, A2, -1),           # addiu a2, a2, -1
        i_type(0x04, ZERO, ZERO, -7),       # b 1b
        i_type(0x09, A0, A0, 4),            # addiu a0, a0, 4
        JR_RA, NOP))                        # 2:
    # The pitch interpolation core's entry set-up: v1 := 4155, the pending product a0 x v1.
    h["interpolate"] = t.buffer(16, code(
        i_type(0x09, ZERO, V1, 4155),       # li v1, 4155
        (A0 << 21) | (V1 << 16) | 0x18,     # mult a0, v1
        (0x02 << 26) | ((0x8005D484 >> 2) & 0x3FFFFFF),  # j 0x8005D484
        NOP))
    # Note-on handler: keeps its four arguments in NOTE_RECORD.
    record = h["note_record"] = t.buffer(16)
    hi = (record + 0x8000) >> 16
    lo = record & 0xFFFF
    h["note_handler"] = t.buffer(28, code(
        i_type(0x0F, ZERO, T0, hi),
        i_type(0x2B, T0, A0, lo), i_type(0x2B, T0, A1, lo + 4),
        i_type(0x2B, T0, A2, lo + 8), i_type(0x2B, T0, A3, lo + 12),
        JR_RA, NOP))
    return h


class Snapshots:
    """Copies of guest words taken by a copy row right after a call."""

    def __init__(self, t, h):
        self.t, self.h = t, h

    def take(self, name, address, count):
        copy = self.t.buffer(4 * count)
        self.t.call(f"snapshot_{name}", self.h["copy_words"], (copy, address, count))
        return copy


def store(t, h, name, kind, address, value, old=None):
    return t.call(name, h[kind], (address, value), v0=old)


def option_rows(t, h, s):
    """The back-hold counter's setter, and option byte 4 read by the level pair creator in game
    mode 3 (with option byte 4 at 0, level 0 is not below it: nothing is created)."""
    t.call("set_back_hold_counter", 0x80054950, (5,))
    counter = s.take("back_hold_counter", BACK_HOLD_COUNTER, 1)
    t.word(counter, 5, "back-hold counter")
    store(t, h, "mode_practice", "store_byte", GAME_STATE + REC_MODE, PRACTICE_MODE, old=START_MODE)
    t.call("create_pair_of_level", 0x80038910, (0, 0, 0x8000, 0x10000), (0,))
    store(t, h, "mode_back", "store_byte", GAME_STATE + REC_MODE, START_MODE, old=PRACTICE_MODE)


def flow_rows(t, h, s):
    """The random selection order with side 0 played by hand (4) and side 1 by the computer (7):
    7 ends in entry 0."""
    for name, offset, value in (("side0_selection", REC_SIDE0, 4), ("side0_by_hand", REC_CPU0, 0),
                                ("side1_selection", REC_SIDE1, 7), ("side1_by_computer", REC_CPU1, 1)):
        store(t, h, name, "store_byte", GAME_STATE + offset, value)
    t.call("random_order", 0x8004C510, (GAME_STATE,))
    order = s.take("order", GAME_STATE + REC_ORDER, 4)
    t.word(order, 7, "order entry 0: the computer side's selection", 0xFF)
    return order


def play_rows(t, h, s):
    """The empty hook, and side 1 handed over to pad control with the blank-screen transition
    (byte +7 is 1: next state 0x0B)."""
    t.call("play_hook", 0x800154A0)
    store(t, h, "hand_over_side1", "store_byte", GAME_STATE + REC_HAND_OVER, 1)
    store(t, h, "skip_set", "store_byte", GAME_STATE + REC_SKIP, 1)
    t.call("hand_side_over", 0x80016504, (GAME_STATE,), v0=0x0B)
    block = s.take("side1_block", GAME_STATE + REC_SIDE1, 1)
    t.word(block, 0x00000003, "side 1 selection 3, its computer flag cleared", 0x00FF00FF)
    store(t, h, "skip_clear", "store_byte", GAME_STATE + REC_SKIP, 0)


INPUT_BYTES = 0x128
MATCH_HUD_BYTE = 0x80091FD8


def redraw_rows(t, h, s):
    """The input-record copy (a record of all ones into a cleared one, then a cleared record in
    place), and one match-frame redraw with the HUD switched off."""
    source = t.buffer(INPUT_BYTES, b"\xFF" * INPUT_BYTES)
    copy = t.buffer(INPUT_BYTES)
    t.call("copy_input", 0x800141A8, (source, copy))
    for offset, value in ((0x00, 0xF6FFF6FF), (0x04, 0xF6FFFFFF), (0x08, 0xF6FFF6FF), (0x0C, 0xF6FFFFFF),
                          (0x10, 0xF6FFF6FF), (0x14, 0xF6FFFFFF), (0x18, 0xF6FFF6FF), (0x1C, 0xFFFFFFFF),
                          (0x120, 0xFFFFFFFF), (0x124, 0xFFFFFFFF)):
        t.word(copy + offset, value, f"input copy +0x{offset:X}")
    cleared = t.buffer(INPUT_BYTES)
    t.call("copy_input_in_place", 0x800141A8, (cleared, cleared))
    t.word(cleared + 0x0C, 0x00000900, "in-place copy: Start and Select marked in +0x0C")
    t.word(cleared, 0, "in-place copy: +0x00")
    store(t, h, "hud_off", "store_byte", MATCH_HUD_BYTE, 2)
    t.call("redraw_frame", 0x80014078)
    store(t, h, "hud_back", "store_byte", MATCH_HUD_BYTE, 1, old=2)


def boot_rows(t, h, s):
    """The stream player reset, a track switch and the wait until it runs, a music start; the
    match reset; the side facings and the pending moves; the two module-entry states."""
    t.call("reset_stream", 0x80012C24, v0=STREAM_SLOTS)
    state = s.take("stream_state", STREAM_STATE, 1)
    t.word(state, 0xFFFFFFFF, "stream player idle after the reset")
    t.call("switch_track", 0x80013248, (INTRO_TRACK, 0, 0x80), v0=1)
    t.call("wait_stream_running", 0x8001337C)
    t.call("start_music", 0x80013490, (INTRO_TRACK,), v0=0)
    t.call("stop_and_drain", 0x800132EC)
    t.call("reset_match", 0x80013594)
    match = s.take("match_bytes", MATCH_BYTES, 4)
    # FCC..FCF, FD0..FD3, FD4..FD7, FD8..FDB
    t.word(match, 0x00000000, "match byte FCF", 0xFF000000)
    t.word(match + 4, 0x00000200, "match bytes FD0, FD1", 0x0000FFFF)
    t.word(match + 8, 0x00010000, "match bytes FD4, FD5, FD6", 0x00FFFFFF)
    t.word(match + 12, 0x00000001, "match byte FD8", 0x000000FF)

    obj0, obj1 = OBJECTS, OBJECTS + OBJECT_SIZE
    side0, side1 = SIDE_RECORDS, SIDE_RECORDS + SIDE_RECORD_SIZE
    store(t, h, "object0_x", "store_word", obj0 + 0x10, 0)
    store(t, h, "object1_x", "store_word", obj1 + 0x10, 2561)
    t.call("face_other_side", 0x8001365C, (0,))
    facing = s.take("facing0", obj0 + 0x08, 1)
    t.word(facing, 0x2000, "side 0 object faces higher x", 0xFFFF)
    side_facing = s.take("side0_facing", side0 + 0x138, 1)
    t.word(side_facing, 0x2000, "side 0 record faces higher x", 0xFFFF)
    t.call("set_facings", 0x80013730)
    facings = [s.take(f"side{i}_facing_set", side + 0x138, 1) for i, side in enumerate((side0, side1))]
    t.word(facings[0], 0x2000, "side 0 facing set", 0xFFFF)
    t.word(facings[1], 0x8000, "side 1 facing set", 0xFFFF)

    for name, address, value in (("object0_move_x", obj0 + 0x10, 1000), ("object0_move_y", obj0 + 0x14, 2000),
                                 ("object0_move_depth", obj0 + 0x18, 3000), ("side0_pending_x", side0 + 0x48, 256),
                                 ("side0_pending_y", side0 + 0x4C, -512), ("side0_extra_x", side0 + 0x134, 1024),
                                 ("side1_pending_x", side1 + 0x48, 0), ("side1_pending_y", side1 + 0x4C, 0),
                                 ("side1_extra_x", side1 + 0x134, 0)):
        store(t, h, name, "store_word", address, value)
    t.call("commit_moves", 0x80013790, (2,))
    position = s.take("object0_position", obj0 + 0x10, 3)
    saved = s.take("side0_saved", side0 + 0x3C, 5)
    extra = s.take("side0_extra", side0 + 0x134, 1)
    for offset, value, name in ((0, 2280, "object 0 x"), (4, 1488, "object 0 y"), (8, 3000, "object 0 depth")):
        t.word(position + offset, value, f"moved {name}")
    for offset, value, name in ((0, 1000, "x"), (4, 2000, "y"), (8, 3000, "depth"), (12, 0, "pending x"),
                                (16, 0, "pending y")):
        t.word(saved + offset, value, f"side 0 saved {name}")
    t.word(extra, 0, "side 0 extra x cleared")

    t.call("match_byte_state", 0x80017D34, (GAME_STATE,), v0=15)
    command = s.take("command_4", GAME_STATE + REC_COMMAND, 1)
    t.word(command, 4, "module command 4", 0xFF)
    t.call("module_command_2_state", 0x80017D74, (GAME_STATE,), v0=14)
    command = s.take("command_2", GAME_STATE + REC_COMMAND, 1)
    t.word(command, 2, "module command 2", 0xFF)


def sound_rows(t, h, s):
    """The interpolation core from its entry set-up; a track of sequence slot 2 (a slot of the
    tour's own, not open, so the tick leaves it alone) advanced over a note-on and its end, which
    starts the chained track 1."""
    for offset, result in ((0, 4096), (128, 4335), (1535, 8102)):
        t.call(f"interpolate_{offset}", h["interpolate"], (4096, offset), v0=result)

    stream0 = t.buffer(8, bytes([0x93, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00, 0x00]))
    stream1 = t.buffer(4, bytes([0xFF, 0x2F, 0x00, 0x00]))
    image = bytearray(2 * TRACK_BYTES)
    for track, (stream, flags, chain) in enumerate(((stream0, 0x1, (2, 1)), (stream1, 0x0, (-1, 0)))):
        base = track * TRACK_BYTES
        struct.pack_into("<II", image, base, stream, stream)     # read pointer, data start
        struct.pack_into("<bBbb", image, base + 0x20, 1, 0, *chain)  # play limit, count, chain
        struct.pack_into("<hh", image, base + 0x52, -1, 80)      # step mode, step
        struct.pack_into("<I", image, base + 0x98, flags)
    tracks = t.buffer(len(image), bytes(image))
    slot = SEQUENCE_TRACKS + 4 * 2
    store(t, h, "sequence_2", "store_word", slot, tracks, old=0)
    store(t, h, "note_on_handler", "store_word", EVENT_HANDLERS, h["note_handler"], old=0)
    t.call("advance_track", 0x8005BD1C, (2, 0))
    store(t, h, "note_on_handler_back", "store_word", EVENT_HANDLERS, 0)
    store(t, h, "sequence_2_back", "store_word", slot, 0, old=tracks)
    track0, track1 = tracks, tracks + TRACK_BYTES
    t.word(track0 + 0x00, stream0 + 6, "track 0 read past its end event")
    t.word(track0 + 0x14, 0x0FFF0000, "track 0 silent, running status 0xFF, channel 15", 0xFFFF00FF)
    t.word(track0 + 0x20, 0x0101, "track 0 played once", 0xFFFF)
    t.word(track0 + 0x90, 0, "track 0 wait")
    t.word(track0 + 0x98, 0x204, "track 0 finished and stopped")
    t.word(track1 + 0x00, stream1, "chained track 1 at its start")
    t.word(track1 + 0x14, 1, "chained track 1 sounding", 0xFF)
    t.word(track1 + 0x20, 0x0001, "chained track 1 to play once", 0xFFFF)
    t.word(track1 + 0x98, 0x1, "chained track 1 playing")
    record = h["note_record"]
    for offset, value, name in ((0, 2, "sequence"), (4, 0, "track"), (8, 0x3C, "note"), (12, 0x64, "velocity")):
        t.word(record + offset, value, f"note-on handler's {name}")


def cd_rows(t, h, s):
    """The parameter count of command 0x19, set to the value the table holds."""
    t.call("set_command_19_count", 0x80064FD8, (1,))
    count = s.take("command_19_count", CD_PARAMETER_19, 1)
    t.word(count, 1, "command 0x19 parameter count")


# The debug-text formatter's data: its conversion table ('X' to 'x', one handler address each:
# hexadecimal for 'X' and 'x', character 'c', signed decimal 'd', string 's', the join for the
# others), the address of its hexadecimal digits, and the GPU library's trace format of the debug
# level setter (a1 the new level).
CONVERSION_TABLE, HEX_DIGITS_WORD, LEVEL_FORMAT = 0x8001267C, 0x8007A76C, 0x8001276C
HEX_DIGITS = 0x80012780
HANDLERS = {"X": 0x80068B88, "x": 0x80068B88, "c": 0x80068C00, "d": 0x80068B08, "s": 0x80068C20}
JOIN = 0x80068C40
LEVEL_TEXT = "level %d\n"
DEBUG_STREAMS, CURRENT_STREAM, STREAM_RECORD, TEXT_POOL = 0x80079BE0, 0x80079D64, 48, 0x8009A680


# The movie library's register pointers, and the command words of its two table blocks (the
# quantisation tables, colour, and the IDCT scale table; the tables themselves stay zero).
MDEC_REGISTER_WORDS = {0x8007AB2C: [0x1F801080, 0x1F801084, 0x1F801088, 0x1F801090, 0x1F801094, 0x1F801098],
                       0x8007AB5C: [0x1F801820, 0x1F801824, 0x1F8010F0]}
MDEC_QUANT_BLOCK, MDEC_SCALE_BLOCK = 0x8007AA1C, 0x8007AAA0
MDEC_SET_QUANT, MDEC_SET_SCALE = 0x40000001, 0x60000000


# The frame stream's register pointers (the watched register, read only in burst mode, is the
# sound DMA channel's control register here).
STREAM_REGISTER_WORDS = {0x80074B60: 0x1F801800, 0x80074B68: 0x1F801802, 0x80074B6C: 0x1F801803,
                         0x80074B70: 0x1F801018, 0x80074B74: 0x1F801020, 0x80074B78: 0x1F8010F0,
                         0x80074B7C: 0x1F8010F4, 0x80074B80: 0x1F8010C8, 0x80074B90: 0x1F8010B8}
STREAM_WATCH = 0x80074B80


# The packed decoding tables (two layers: literal runs and back-references, then each halfword
# from the fifth on XORed with the one 8 bytes before it). They give two short-code entries,
# 0x001 and 0x1FF: three zero bits, the end of block. Zeros lie before them; what follows the
# second is left as the destination held it (no frame here reaches it).
PACKED_TABLES = 0x8007AB9C
EOB_ENTRY = struct.pack("<HHI", 3, 0xFE00, 0)
SHORT_CODES = 0x800


def zero_run(count):
    """count zero bytes after a first zero byte was written: back-references at distance 1."""
    out = bytearray([241, 0])
    while count:
        n = min(count, 240)
        out.append(n - 1)
        count -= n
    return bytes(out) + bytes([240])


def packed_tables():
    first = SHORT_CODES + 8 * 0x001
    second = SHORT_CODES + 8 * 0x1FF
    # Layer-one bytes: the entry, then its XOR image (the zeros after it), then zeros to the second.
    out = bytearray([0, 0]) + zero_run(first - 1)
    out += bytes([15]) + EOB_ENTRY + EOB_ENTRY
    out += bytes([0, 0]) + zero_run(second - first - 16 - 1)
    out += bytes([7]) + EOB_ENTRY
    return bytes(out + bytes([255, 255]))


def exe_data():
    table = [HANDLERS.get(chr(c), JOIN) for c in range(ord("X"), ord("x") + 1)]
    mdec = [("sdk-cd", address, f"mdec_register_addresses_{address:08X}", struct.pack(f"<{len(w)}I", *w), "given")
            for address, w in MDEC_REGISTER_WORDS.items()]
    mdec += [("sdk-cd", MDEC_QUANT_BLOCK, "mdec_quant_command", struct.pack("<I", MDEC_SET_QUANT), "choice"),
             ("sdk-cd", MDEC_SCALE_BLOCK, "mdec_scale_command", struct.pack("<I", MDEC_SET_SCALE), "choice")]
    stream = [("sdk-cd", address, f"stream_register_{address:08X}", struct.pack("<I", value),
                "choice" if address == STREAM_WATCH else "given") for address, value in STREAM_REGISTER_WORDS.items()]
    mdec.append(("sdk-cd", PACKED_TABLES, "packed_decode_tables", packed_tables(), "choice"))
    return mdec + stream + [("sdk-gpu", CONVERSION_TABLE, "format_conversion_table", struct.pack(f"<{len(table)}I", *table), "choice"),
            ("sdk-gpu", HEX_DIGITS_WORD, "hex_digits_address", struct.pack("<I", HEX_DIGITS), "choice"),
            ("sdk-gpu", HEX_DIGITS, "hex_digits", b"0123456789ABCDEF\0", "choice"),
            ("sdk-gpu", LEVEL_FORMAT, "debug_level_format", LEVEL_TEXT.encode("latin-1") + b"\0", "choice")]


def with_exe_data(exe, file_base):
    """The executable's bytes (file offset = address - file_base) with this tour's data planted."""
    out = bytearray(exe)
    for _, address, _, data, _ in exe_data():
        out[address - file_base:address - file_base + len(data)] = data
    return bytes(out)


def gpu_rows(t, h, s):
    """The debug level raised to 2: the setter's trace line goes through the print hook, which the
    game's debug-text set-up pointed at the formatter's front end, into the current stream."""
    t.call("debug_level_2", 0x80068EA0, (2,), v0=0)
    record = s.take("debug_stream", DEBUG_STREAMS, STREAM_RECORD // 4)
    text = s.take("debug_text", TEXT_POOL, 4)
    t.call("debug_level_0", 0x80068EA0, (0,), v0=2)
    t.word(record + 0x24, TEXT_POOL, "stream 0's text buffer")
    t.word(record + 0x28, 8, "stream 0's length")
    for i, chunk in enumerate((b"leve", b"l 2\n")):
        t.word(text + 4 * i, struct.unpack("<I", chunk)[0], f"traced text {i}")


# A run-length buffer of 32 parameter words: 32 blocks, each a DC of 0 and the end-of-block code;
# its command asks for 8-bit monochrome output (depth code 1: bit 27 set, bit 28 clear).
DECODE_COMMAND = 0x28000000 | 32
BLOCK_WORD = 0xFE000000          # halfwords DC 0, end of block 0xFE00
MONO_BLOCK_WORDS = 16            # an 8 x 8 block of 8-bit pixels


def mdec_rows(t, h, s):
    """The movie decoder: the CD-ROM DMA callback swapped and put back, a full reset that uploads
    both table blocks, a decode of 32 blocks into 8-bit pixels and their transfer into RAM."""
    old = t.call("mdec_cd_callback", 0x80072598, (0,))
    t.call("mdec_cd_callback_back", 0x80072598, link=old, v0=0)
    t.call("mdec_full_reset", 0x80071A4C, (0,))
    t.call("mdec_wait_tables", 0x80071F18, v0=0)
    buffer = t.buffer(4 * 33, struct.pack("<33I", DECODE_COMMAND, *[BLOCK_WORD] * 32))
    out = t.buffer(4 * 32 * MONO_BLOCK_WORDS, b"\xA5" * (4 * 32 * MONO_BLOCK_WORDS))
    t.call("mdec_decode", 0x80071BB0, (buffer, 0))
    t.call("mdec_output", 0x80071C2C, (out, 32 * MONO_BLOCK_WORDS))
    t.call("mdec_wait_input", 0x80071F18, v0=0)
    t.call("mdec_wait_output", 0x80071FAC, v0=0)
    t.word(buffer, DECODE_COMMAND, "decode command, 8-bit, bit 15 clear")
    for i in (0, 32 * MONO_BLOCK_WORDS - 1):
        t.word(out + 4 * i, 0x80808080, f"decoded pixels, word {i}")


# The streamed file: frame 1 in two sectors, then frame 2 in one, each sector a 32-byte stream
# header (state 0x0160, channel 0) and 2,016 data bytes.
STREAM_FILE = "MOVIE.STR"
STREAM_FRAMES = ((1, 2), (2, 1))     # frame number, sectors
RING_SLOTS = 3
STREAM_MODE = 0x180                  # double speed, data only, the stream's callbacks
FRAME_SECTOR = 0x8009A648            # the position and frame number of the last complete frame
STREAM_OUTCOME, STREAM_WRITE_SLOT = 0x80074BA8, 0x8009804C
STREAM_WAIT_FRAMES = 30


def stream_file():
    sectors = []
    for frame, count in STREAM_FRAMES:
        for index in range(count):
            header = struct.pack("<HHHHI", 0x0160, 0x8001, index, count, frame).ljust(32, b"\0")
            sectors.append(header + bytes([(frame * 16 + index + k) & 0xFF for k in range(2016)]))
    return b"".join(sectors)


# In this run the sound bank's tone of sound 0x1B (program 1, tone 11) takes sample number 255:
# the noise generator.
BANK_FILE, NOISE_SOUND, NOISE_SAMPLE = "BANK2.SND", 0x1B, 255
BANK_TONES_AT = 0x20 + 128 * 16


def noise_bank(bank):
    out = bytearray(bank)
    program, tone = NOISE_SOUND >> 4, NOISE_SOUND & 0xF
    struct.pack_into("<H", out, BANK_TONES_AT + 512 * program + 32 * tone + 0x16, NOISE_SAMPLE)
    return bytes(out)


def files(bank):
    """The disc files this tour adds or changes (bank: the common sound bank's bytes)."""
    return {STREAM_FILE: stream_file(), BANK_FILE: noise_bank(bank)}


KEY_ON_SAMPLE = 0x80097E28 + 0x30


def noise_rows(t, h, s):
    """A sound effect whose tone is the noise generator, played through the game's sound-effect
    service on the next rotating voice: the key-on takes the noise path."""
    t.call("noise_sound", 0x80050C40, (3, 2, NOISE_SOUND))
    sample = s.take("key_on_sample", KEY_ON_SAMPLE & ~3, 1)
    t.word(sample, NOISE_SAMPLE, "the key-on's sample number", 0xFFFF)


def stream_rows(t, h, s):
    """A frame stream from the disc, as a movie player would run it: the ring of three slots, the
    set-up, the file's position, the stream read start with the stream's callbacks; frame 1 comes
    in (two sectors, the second's transfer raising the completion that marks the frame ready),
    frame 2 does not fit before the ring's end and leaves the wrap marker. Then the drive paused and
    the callbacks that were installed put back."""
    ring = t.buffer(RING_SLOTS * 2048)
    t.call("stream_ring", 0x8006309C, (ring, RING_SLOTS))
    t.call("stream_set_up", 0x80066A9C, (0, 0, 0, 0), (0,))
    ready = t.call("save_ready_callback", 0x80063364, (0,))
    dma3 = t.call("save_dma3_callback", 0x80063794, (0,))
    record = t.buffer(24)
    name = t.buffer(16, f"\\{STREAM_FILE};1".encode("latin-1") + b"\0")
    t.call("find_stream_file", 0x800650BC, (record, name))
    t.call("set_stream_position", 0x80063378, (2, record, 0), v0=1)
    t.call("stream_read_start", 0x800661DC, (STREAM_MODE,), v0=1)
    for i in range(STREAM_WAIT_FRAMES):
        t.call(f"stream_wait_{i}", 0x800623DC, (0,))
    slots = s.take("stream_slots", ring, 8 * RING_SLOTS)
    complete = s.take("stream_frame_complete", FRAME_SECTOR, 2)
    state = s.take("stream_state", STREAM_WRITE_SLOT, 1)
    t.call("stream_pause", 0x80063378, (9, 0, 0), v0=1)
    t.call("restore_ready_callback", 0x80063364, link=ready, v0=0x80066260)
    t.call("restore_dma3_callback", 0x80063794, link=dma3, v0=0x800669AC)
    t.word(slots, 0x80010002, "slot 0: frame 1 ready", 0xFFFFFFFF)
    t.word(slots + 4, 0x00020000, "slot 0: sector 0 of 2")
    t.word(slots + 8, 1, "slot 0: frame 1")
    t.word(slots + 32, 0x80010003, "slot 1: sector stored")
    t.word(slots + 36, 0x00020001, "slot 1: sector 1 of 2")
    t.word(slots + 64, 1, "slot 2: the wrap marker", 0xFFFF)
    t.word(complete + 4, 1, "the last complete frame: 1")
    t.word(state, 2, "the write slot stays at the marker")
    data1 = ring + 32 * RING_SLOTS + 2016
    t.word(data1, struct.unpack("<I", bytes([(16 + 1 + k) & 0xFF for k in range(4)]))[0], "slot 1's data")


# Where the tour unpacks the 69,632-byte decoding tables: exe filler that nothing loads into
# before the tour (only the first 0x1800 bytes come out defined).
DECODE_TABLES = 0x800C0000


def decoder_rows(t, h, s):
    """The decoding tables unpacked, then a version-2 frame of two blocks decoded under a limit of
    two words a call: the first call stops right after the second block's DC, the second call
    ends the frame and fills the buffer's end with end-of-block codes."""
    t.call("unpack_decode_tables", 0x8007246C, (DECODE_TABLES,), v0=1)
    entries = [s.take(f"decode_entry_{i:03X}", DECODE_TABLES + SHORT_CODES + 8 * i, 2) for i in (0x001, 0x1FF)]
    for address in entries:
        t.word(address, 0xFE000003, "short-code entry: 3 bits, end of block")
        t.word(address + 4, 0, "short-code entry: one code")
    # DC 5, end of block, DC 1, end of block, the end code; most significant bit first.
    bits = "0000000101" + "000" + "0000000001" + "000" + "0111111111"
    bits = bits.ljust(48, "0")
    units = [int(bits[i:i + 16], 2) for i in range(0, 48, 16)]
    frame = t.buffer(16, struct.pack("<HHHH3H", 4, 0x2800, 1, 2, *units))
    out = t.buffer(24, b"\xA5" * 24)
    t.call("decode_limit", 0x800720DC, (2,), v0=0)
    t.call("decode_first_part", 0x8007210C, (frame, out, DECODE_TABLES), v0=1)
    t.call("decode_rest", 0x8007210C, (0, 0, DECODE_TABLES), v0=0)
    t.call("decode_no_limit", 0x800720DC, (1,), v0=4)
    for offset, value, name in ((0, 0x28000004, "command word"), (4, 0xFE000405, "block 1: DC 5, end"),
                                (8, 0xFE000401, "block 2: DC 1, end"), (12, 0xFE00FE00, "filled end codes"),
                                (16, 0xFE00FE00, "filled end codes to the frame's end"),
                                (20, 0xA5A5A5A5, "nothing past the frame's end")):
        t.word(out + offset, value, f"run-length buffer: {name}")


INPUT_0 = 0x80088DE0
INPUT_NEW = 0x0E                 # the buttons newly pressed this frame
LEVEL_0 = SIDE_RECORDS + 0x2CC   # side 0's level, 0 to 7
INCREASE = 0x2000


def panel_rows(t, h, s):
    """The side-selection screen's option panel step, which only run-time code calls, on the
    packets the screen build leaves: one frame with the increase bit newly pressed raises side 0's
    level (row 1, where the build puts the row index)."""
    t.call("select_screen_build", 0x8004C9AC, (GAME_STATE,))
    store(t, h, "level_0", "store_half", LEVEL_0, 3)
    store(t, h, "press_increase", "store_half", INPUT_0 + INPUT_NEW, INCREASE)
    t.call("option_panel_step", 0x8004F92C, (INPUT_0,))
    store(t, h, "press_nothing", "store_half", INPUT_0 + INPUT_NEW, 0)
    level = s.take("level_0", LEVEL_0, 1)
    t.word(level, 4, "side 0's level raised", 0xFFFF)


def closing_rows(t):
    """The mode routine that runs one frame of the closing screen (only run-time code calls it),
    on the primitives the screen's build prepares."""
    t.call("closing_build", 0x8005113C, v0=0)
    t.call("effect_state", 0x800172A8, v0=14)


def read_mode_rows(t):
    """Last: the sector read engine switched to its DMA-completion mode, in which the game's own
    file reads after the tour (the intro screen's image first) start each sector's copy and book
    it when the transfer ends."""
    t.call("dma_completion_mode", 0x800661B8, (1,), v0=0)


def build():
    t = game_sdk_tour.Tour()
    t.hold = True
    h = helpers(t)
    s = Snapshots(t, h)
    option_rows(t, h, s)
    flow_rows(t, h, s)
    play_rows(t, h, s)
    boot_rows(t, h, s)
    sound_rows(t, h, s)
    cd_rows(t, h, s)
    gpu_rows(t, h, s)
    mdec_rows(t, h, s)
    stream_rows(t, h, s)
    decoder_rows(t, h, s)
    panel_rows(t, h, s)
    closing_rows(t)
    redraw_rows(t, h, s)
    noise_rows(t, h, s)
    read_mode_rows(t)
    return t


def module_with_tour(module):
    """The module's bytes with this tour's table, helpers and buffers planted."""
    return game_sdk_tour.module_with_tour(module, build())
