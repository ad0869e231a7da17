"""The library tour: the synthetic run-time module's calls of the game's library routines that
no resident routine calls (only code the game loads at run time may), with the arguments their
interfaces give, and what each call must give back.

make_game_disc.py --tour sdk assembles the module with TOUR = 1 (tools/game_module.S: the
module's main entry runs the tour once before its first answer) and plants the rows here in
its table. It writes DIR/tour.txt, which the system test reads:
  row INDEX NAME V0 V1 MASK0 MASK1    the call of row INDEX must give (v0 & MASK0) == V0 and
                                      (v1 & MASK1) == V1
  word ADDRESS VALUE MASK NAME        after the tour, (the word at ADDRESS & MASK) == VALUE
  hold ADDRESS                        the module then waits until the host writes 0 there
Nothing here is taken from the game.
"""

import struct

TOUR_TABLE = 0x800AA100
TOUR_RESULTS = 0x800AC000
TOUR_AT = 0x801FFFF8
TOUR_DONE = 0x801FFFFC
MODULE_ADDRESS = 0x800A4400
ROW_WORDS = 8
# Buffers the calls write (packets, matrices, wide values), in the module's free area.
SCRATCH = 0x800AD000
SCRATCH_END = 0x800B0000


def double(value):
    low, high = struct.unpack("<II", struct.pack("<d", value))
    return low, high


class Tour:
    def __init__(self):
        self.rows = []       # (name, routine, a0..a3, stack0, stack1, link)
        self.expect = []     # (index, name, v0, v1, mask0, mask1)
        self.words = []      # (address, value, mask, name)
        self.data = []       # (address, bytes) planted in the module before the tour
        self.next = SCRATCH
        self.hold = False    # the module waits after the tour until the host clears the hold word

    def buffer(self, size, content=b""):
        address = self.next
        self.next += (max(size, len(content)) + 15) & ~15
        if self.next > SCRATCH_END:
            raise ValueError("the tour's buffers do not fit the module's free area")
        if content:
            self.data.append((address, bytes(content)))
        return address

    def call(self, name, routine, args=(), stack=(), link=None, v0=None, v1=None, mask0=0xFFFFFFFF,
             mask1=0xFFFFFFFF):
        """Adds a row; link is the index of an earlier row whose v0 becomes a0. Gives the index."""
        if " " in name:
            raise ValueError(f"row name {name!r} has a space")
        a = list(args) + [0] * (4 - len(args))
        s = list(stack) + [0] * (2 - len(stack))
        self.rows.append((name, routine, *a, *s, 0 if link is None else link + 1))
        index = len(self.rows) - 1
        if v0 is not None or v1 is not None:
            self.expect.append((index, name, v0 or 0, v1 or 0, mask0 if v0 is not None else 0,
                                mask1 if v1 is not None else 0))
        return index

    def word(self, address, value, name, mask=0xFFFFFFFF):
        self.words.append((address, value, mask, name))

    def table(self):
        out = b"".join(struct.pack(f"<{ROW_WORDS}I", *(w & 0xFFFFFFFF for w in row[1:])) for row in self.rows)
        return out + struct.pack(f"<{ROW_WORDS}I", 0, 1 if self.hold else 0, *([0] * (ROW_WORDS - 2)))

    def hold_address(self):
        """The end row's second word: while it is not 0 the module waits after the tour."""
        return TOUR_TABLE + 4 * ROW_WORDS * len(self.rows) + 4

    def expectations(self):
        lines = [f"row {i} {name} 0x{v0 & 0xFFFFFFFF:08X} 0x{v1 & 0xFFFFFFFF:08X} 0x{m0:08X} 0x{m1:08X}"
                 for i, name, v0, v1, m0, m1 in self.expect]
        lines += [f"word 0x{a:08X} 0x{v & 0xFFFFFFFF:08X} 0x{m:08X} {name}" for a, v, m, name in self.words]
        if self.hold:
            lines.append(f"hold 0x{self.hold_address():08X}")
        lines.append(f"rows {len(self.rows)}")
        return "\n".join(lines) + "\n"


def system_rows(t):
    """Software doubles, wide values, small system wrappers, counters, BIOS-call stubs."""
    one, two, three = double(1.0), double(2.0), double(3.0)
    t.call("double_nothing", 0x800586FC)
    t.call("double_nothing_again", 0x80058704)
    t.call("double_add", 0x8005870C, (*one, *two), v0=three[0], v1=three[1])
    t.call("double_sub", 0x800595CC, (*double(5.0), *two), v0=three[0], v1=three[1])
    t.call("double_mul", 0x800591CC, (*double(1.5), *two), v0=three[0], v1=three[1])
    t.call("double_neg", 0x8005964C, two, v0=double(-2.0)[0], v1=double(-2.0)[1])
    t.call("double_to_int", 0x80058BFC, double(3.75), v0=3)
    t.call("int_to_double", 0x80058CFC, (0xFFFFFFF9,), v0=double(-7.0)[0], v1=double(-7.0)[1])
    t.call("double_less", 0x80058EBC, (*one, *two), v0=0xFFFFFFFF)
    t.call("double_greater", 0x80058F9C, (*two, *one), v0=1)
    sums = [t.buffer(8) for _ in range(4)]
    t.call("wide_add", 0x80058A8C, (sums[0], 0xFFFFFFFF, 0, 1), (0,), v0=sums[0])
    t.word(sums[0], 0, "wide_add low")
    t.word(sums[0] + 4, 1, "wide_add high")
    t.call("wide_shift", 0x80058B3C, (sums[1], 1, 0, 0x80000000), (4,), v0=sums[1])
    t.word(sums[1] + 4, 0xF8000000, "wide_shift high")
    t.call("wide_negate", 0x8005915C, (sums[2], 1, 0), v0=sums[2])
    t.word(sums[2], 0xFFFFFFFF, "wide_negate low")
    t.word(sums[2] + 4, 0xFFFFFFFF, "wide_negate high")
    t.call("wide_mul32", 0x800594E0, (sums[3], 0xFFFFFFFF, 2), v0=sums[3])
    t.word(sums[3], 0xFFFFFFFE, "wide_mul32 low")
    t.word(sums[3] + 4, 1, "wide_mul32 high")
    t.call("get_interrupt_mask", 0x80062750, v0=0, mask0=0xFFFF0000)
    mode = t.call("set_video_mode", 0x8006306C, (1,))
    t.call("set_video_mode_back", 0x8006306C, link=mode, v0=1)
    t.call("read_counter", 0x8006C328, (0xF2000003,), v0=0)
    t.call("disable_counter_interrupt", 0x8006C390, (0xF2000002,), v0=1)
    t.call("enable_counter_interrupt", 0x8006C360, (0xF2000002,), v0=1)
    hook = t.call("save_card_hook", 0x8006C86C)
    t.call("restore_card_hook", 0x8006C890, v0=0)
    del hook
    block = t.call("call_heap_alloc", 0x8006C11C, (16,))
    t.call("call_heap_free", 0x8006C12C, link=block)
    event = t.call("call_open_event", 0x8006C1BC, (0xF4000002, 0x303, 0x2000, 0))
    t.call("call_disable_event", 0x8006C1FC, link=event)
    t.call("call_close_event", 0x8006C1CC, link=event)
    t.call("call_driver_poll", 0x8006C20C)
    t.call("call_default_exception_exit", 0x8006C22C)
    t.call("call_set_exception_exit", 0x8006C23C, (0x80073460,))
    # The interrupt-service manager stopped and started again, directly and through its forwarders.
    t.call("stop_service", 0x80062B70, v0=0x80073428)
    t.call("restart_service", 0x80062C10, v0=0x80073428)
    t.call("forward_stop_service", 0x800626E0, v0=0x80073428)
    t.call("forward_restart_service", 0x80062710, v0=0x80073428)


def gpu_rows(t):
    """Library settings, packet initialisers, environments, ordering tables, transfers, GTE."""
    level = t.call("set_debug_level", 0x80068EA0, (0,))
    t.call("get_debug_level", 0x80068FA0, v0=0)
    t.call("set_debug_level_back", 0x80068EA0, link=level, v0=0)
    callback = t.call("set_completion_callback", 0x80068FB0, (0,))
    t.call("set_completion_callback_back", 0x80068FB0, link=callback, v0=0)
    t.call("read_gpustat", 0x8006A624)
    t.call("status_top_bit", 0x80069E04, v0=0, mask0=0xFFFFFFFE)
    t.call("gp1_parameter", 0x8006AE2C, (0x10,), v0=0, mask0=0xFFFFFF00)
    rect = t.buffer(8, struct.pack("<hhhh", 0, 0, 320, 240))
    area = t.buffer(12)
    t.call("init_draw_area", 0x80069E6C, (area, rect))
    t.word(area + 4, 0xE3000000, "draw area top left")
    t.word(area + 8, 0xE403BD3F, "draw area bottom right")
    offset = t.buffer(12)
    t.call("init_draw_offset", 0x80069EEC, (offset, t.buffer(4, struct.pack("<hh", -8, 216))))
    t.word(offset + 4, 0xE506C7F8, "draw offset")
    t.word(offset + 8, 0, "draw offset pad")
    mask_bits, set_mask = t.buffer(12), t.buffer(12)
    t.call("init_mask_bits", 0x80069F2C, (mask_bits, 1, 1))
    t.word(mask_bits + 4, 0xE6000003, "mask bits")
    t.call("init_set_mask", 0x80069F54, (set_mask, 5))
    t.word(set_mask + 4, 0xE6000001, "set mask")
    mode = t.buffer(12)
    t.call("init_draw_mode", 0x8006C01C, (mode, 0, 1, 0x0123))
    t.word(mode, 0x01000000, "draw mode length", 0xFF000000)
    packets = {}
    for name, routine, length, code in (("init_flat_line", 0x8006BFDC, 3, 0x40),
                                        ("init_gouraud_triangle", 0x8006BE9C, 6, 0x30),
                                        ("init_textured_triangle", 0x8006BE7C, 7, 0x24)):
        p = packets[name] = t.buffer(0x40)
        t.call(name, routine, (p,))
        t.word(p, length << 24, f"{name} length", 0xFF000000)
        t.word(p + 4, code << 24, f"{name} code", 0xFF000000)
    disp, draw = t.buffer(20), t.buffer(0x5C)
    t.call("read_disp_env", 0x80069DD0, (disp,), v0=disp)
    t.call("read_draw_env", 0x800698A4, (draw,), v0=draw)
    fill = t.buffer(0x40)
    t.call("env_packet_rect_fill", 0x80069FD0, (fill, draw))
    table, table2 = t.buffer(32), t.buffer(32)
    t.call("clear_table_reverse", 0x80069594, (table, 8))
    t.word(table, 0x0007A880, "reverse-cleared table's first entry", 0x00FFFFFF)
    t.call("clear_ordering_table", 0x8006A63C, (table2, 8), v0=8)
    t.word(table2 + 4, table2 & 0x00FFFFFF, "cleared table's second entry", 0x00FFFFFF)
    t.call("check_timeout", 0x8006B6EC, v0=0)
    t.call("draw_packet_now", 0x80069640, (packets["init_flat_line"],))
    # The cleared table's last entry heads a list that ends at entry 0's terminator.
    t.call("direct_list", 0x8006BBEC, (table2 + 28,), v0=0)
    small = t.buffer(8, struct.pack("<hhhh", 0, 0, 16, 16))
    t.call("direct_copy", 0x8006BAA8, (small, 512, 256), v0=0)
    t.call("queue_copy", 0x80069414, (small, 512, 272))
    t.call("queue_fill_on_display", 0x800692BC, (small, 1, 2, 3))
    back = t.buffer(8, struct.pack("<hhhh", 512, 256, 4, 2))
    t.call("queue_read_back", 0x800693B4, (back, t.buffer(16)))
    t.call("apply_draw_env_chained", 0x800697CC, (table2 + 28, draw))
    queue = t.call("set_queue_mode", 0x80068EFC, (1,))
    t.call("set_queue_mode_back", 0x80068EFC, link=queue, v0=1)
    # A queued entry without a data copy: an ordering-table clear by DMA of a table of its own.
    t.call("submit_uncopied", 0x8006AEF8, (0x8006A63C, t.buffer(32), 8))
    nop_word = t.buffer(4, struct.pack("<I", 0))
    t.call("send_words", 0x8006AE40, (nop_word, 1), v0=0)
    angles, matrix = t.buffer(8, struct.pack("<hhhh", 0, 0, 0, 0)), t.buffer(32)
    t.call("rotation_matrix", 0x80067B1C, (angles, matrix), v0=matrix)
    t.word(matrix, 0x00001000, "identity rotation 11 12")
    t.call("set_translation", 0x80067A3C, (matrix, t.buffer(12, struct.pack("<iii", 10, 20, 1000))), v0=matrix)
    t.word(matrix + 0x14, 10, "translation x")
    t.call("load_rotation", 0x80067A6C, (matrix,))
    t.call("load_translation", 0x80067A9C, (matrix,))
    results = t.buffer(12)
    t.call("project_point", 0x80067AEC, (t.buffer(8), results, results + 4, results + 8))


PAD_RECORDS = (0x800A0630, 0x800A0720)


def pad_rows(t):
    """Port queries on the live ports, and the configuration builders and parsers on a record of
    their own (a zeroed port record in the tour's buffers)."""
    t.call("actuator_query", 0x8006F130, (0, 0xFFFFFFFF, 0))
    t.call("data_block_query", 0x8006F204, (0, 0xFFFFFFFF, 0))
    t.call("multitap_check", 0x8006EF2C, (0,), v0=0)
    for record, code in ((PAD_RECORDS[0], 0x10), (PAD_RECORDS[1], 0x20), (0x80001000, 0xFF)):
        t.call(f"port_code_{record:08X}", 0x800714A0, (record,), v0=code)
    t.call("take_vblank_seen", 0x8006F694, v0=0, mask0=0xFFFFFFFE)
    t.call("wrap_vblank_seen", 0x8006EECC, v0=0, mask0=0xFFFFFFFE)
    ports = t.call("set_polled_ports", 0x8006F37C, (3,))
    t.call("set_polled_ports_back", 0x8006F37C, link=ports, v0=3)
    record, area, actuators = t.buffer(0xF0), t.buffer(0x100), t.buffer(8, bytes([0, 1, 0xFF, 0xFF, 0xFF, 0xFF]))
    # The record's tables, map, parameter, caller, receive and transmit buffers all lie in area.
    fields = {0x00: area, 0x04: area + 0x20, 0x08: area + 0x40, 0x10: record, 0x20: actuators, 0x28: area + 0x60,
              0x2C: area + 0x70, 0x30: area + 0x80, 0x3C: area + 0x90, 0x40: area + 0xC0}
    image = bytearray(0xF0)
    for offset, value in fields.items():
        struct.pack_into("<I", image, offset, value)
    t.data.append((record, bytes(image)))
    t.call("table_size", 0x80070148, (record,))
    t.call("set_pending_command", 0x8006FF68, (record, 0x45, area, 0))
    for name, routine in (("default_builder", 0x8006FF78), ("default_parser", 0x8006FFFC),
                          ("table_builder", 0x80070254), ("table_parser", 0x800702FC),
                          ("map_builder", 0x800705D8), ("map_parser", 0x800705F4),
                          ("mode_builder", 0x80070754), ("mode_parser", 0x800707A8)):
        t.call(name, routine, (record,))
    for name, routine in (("set_query_45", 0x80070828), ("set_query_46", 0x8007085C), ("set_query_47", 0x8007087C),
                          ("set_query_4b", 0x8007089C), ("set_query_4c", 0x8007083C)):
        t.call(name, routine, (record, 1))
    t.call("lay_out_tables", 0x80070180, (record, area))
    t.call("set_actuator_map", 0x80070570, (record, actuators))
    t.call("mode_request", 0x800706BC, (record, 1, 0))
    t.call("port_actuator_map", 0x8006F2AC, (0, actuators))
    t.call("port_mode_request", 0x8006F2E4, (0, 1, 0))


def cd_rows(t):
    """Names, the last command, the decoder's limit and hooks, the movie decoder's status and
    tables, the track table, and the frame stream's ring on a buffer of the tour's own."""
    t.call("command_name_27", 0x800632A8, (27,))
    t.call("command_name_28", 0x800632A8, (28,), v0=0x800120D4)
    t.call("kind_name_7", 0x800632DC, (7,), v0=0x800120D4)
    t.call("kind_name_6", 0x800632DC, (6,))
    t.call("get_last_command", 0x800631EC, v0=0, mask0=0xFFFFFF00)
    limit = t.call("set_decode_limit", 0x800720DC, (2,))
    t.call("set_decode_limit_again", 0x800720DC, (1,), v0=4)
    del limit
    for name, routine in (("swap_hook_1", 0x8007255C), ("swap_hook_2", 0x80072570), ("swap_hook_3", 0x80072584)):
        first = t.call(name, routine, (0x12345678,))
        t.call(f"{name}_back", routine, link=first, v0=0x12345678)
    frame = t.buffer(4, struct.pack("<HH", 0x1234, 0x3800))
    t.call("mdec_frame_words", 0x80071BA4, (frame,), v0=0x1234)
    t.call("mdec_status", 0x80072040)
    t.call("mdec_input_state", 0x80071C4C, (1,), v0=0)
    t.call("mdec_output_state", 0x80071C88, (1,), v0=0, mask0=0xFFFFFFFE)
    tables = t.buffer(0x100)
    t.call("mdec_read_tables", 0x80071A80, (tables,), v0=tables)
    t.call("mdec_wait_input", 0x80071F18, v0=0)
    t.call("mdec_wait_output", 0x80071FAC, v0=0)
    for name, routine in (("mdec_in_callback", 0x80071CC4), ("mdec_out_callback", 0x80071CE8)):
        t.call(name, routine, (0,))
    t.call("dma_wait_test", 0x80064C84, (1,), v0=0)
    t.call("wait_sector_data_test", 0x800637B8, (1,), v0=0)
    cd = t.call("set_cd_dma_callback", 0x80063794, (0,))
    t.call("set_cd_dma_callback_back", 0x80063794, link=cd, v0=0)
    t.call("read_tracks", 0x8006667C, (t.buffer(4 * 100),))
    ring = t.buffer(32 * 4)
    t.call("set_stream_buffer", 0x8006309C, (ring, 4))
    t.word(0x80098068, ring, "stream buffer")
    t.call("stream_config_words", 0x80066CDC, (1, 2, 3))
    t.word(0x8009803C, 2, "stream configuration word")
    slot, header = t.buffer(4), t.buffer(4)
    t.call("stream_get_frame", 0x80066C1C, (slot, header), v0=1)
    t.call("stream_release_frame", 0x80066B2C, (ring + 32,), v0=1)
    t.call("stream_position", 0x80066A38, (t.buffer(4),))
    t.call("clear_stream_slots", 0x80066BDC, (0, 4), v0=0)
    t.call("stream_configure", 0x80066A9C, (0, 2, 10, 0), (0,))
    t.call("stream_stop", 0x8006692C)
    t.call("mdec_reset_quick", 0x80071D0C, (1,))
    t.call("mdec_start", 0x80071A4C, (1,))
    t.call("mdec_write_tables", 0x80071B0C, (tables,), v0=tables)
    t.call("mdec_recover", 0x80072058, (t.buffer(8, b"TOUR\0"),), v0=0)
    tracks = t.buffer(8, struct.pack("<II", 1, 0))
    t.call("cd_audio_check", 0x8006628C, (3, tracks, 0))


def sound_rows(t):
    """Note and pitch conversion, the main volume and global attributes, a register read, and
    the voice layer's small services."""
    for note, pitch in ((61, 0x10EF), (48, 0x0800), (84, 0x3FFF), (0, 0x0080)):
        t.call(f"note_to_pitch_{note}", 0x8005D508, (60, 0, note, 0), v0=pitch)
    for pitch, note in ((0x1000, 0x3C00), (0x0800, 0x3001), (0, 0xFFFFB800)):
        t.call(f"pitch_to_note_{pitch:04X}", 0x8005D640, (60, 0, pitch), v0=note)
    t.call("get_main_volume", 0x8005997C, (t.buffer(4),))
    t.call("get_global_attributes", 0x800599FC, (t.buffer(0x40),))
    t.call("read_register_raw", 0x8005A700, (0xD6, 0xFFFFFFFF), v0=0, mask0=0xFFFF0000)
    t.call("empty_routine", 0x8005FC28)
    t.call("set_track_volumes", 0x80060AAC, (0, 100, 90), v0=0)
    t.call("get_track_left", 0x80061094, (0,), v0=100)
    t.call("get_track_right", 0x800610DC, (0,), v0=90)
    left, right = t.buffer(4), t.buffer(4)
    t.call("get_track_volumes", 0x80061030, (0, left, right), v0=0)
    t.word(left, 100, "track left volume", 0xFFFF)
    t.word(right, 90, "track right volume", 0xFFFF)
    t.call("set_volume_raw", 0x8005E038, (1, 0x1000, 0x0800), v0=0)
    t.call("set_volume_levels", 0x8005E148, (2, 64, 32), v0=0)
    t.call("set_volume_levels_bad_voice", 0x8005E148, (24, 64, 32), v0=0xFFFFFFFF)
    levels = t.buffer(8)
    t.call("send_chunk", 0x800621CC, (t.buffer(0x40), 0x40), v0=0x40)
    t.call("get_volume", 0x8005DFFC, (3, levels, levels + 2), v0=0)
    t.call("get_volume_levels", 0x8005E09C, (3, levels + 4, levels + 6), v0=0)
    t.call("get_volume_bad_voice", 0x8005DFFC, (24, levels, levels + 2), v0=0xFFFFFFFF)
    t.call("read_volume_registers", 0x8005E1CC, (4, levels, levels + 2))
    t.call("pitch_from_arguments", 0x8005FE18, (60, 0, 60, 0))
    t.call("pitch_from_request", 0x8005FC3C)
    t.call("set_noise_clock", 0x8006047C, (10,))
    t.call("release_voice", 0x8005DF7C, (5,))
    t.call("release_owner", 0x80061124, (0x0102,))
    t.call("release_by_owner_note", 0x8005F9A0, (0x21, 2, 0, 60))
    t.call("start_by_note", 0x8005FB08, (2, 0, 60), (100, 100))
    t.call("release_by_note", 0x8005FBF4, (2, 0, 60))
    t.call("key_on_wrapper", 0x8005CACC, (0x200, 60 << 8, 100, 100))
    t.call("key_off_wrapper", 0x8005CA8C, (0x200, 60 << 8))
    t.call("release_matching", 0x8005DACC, (0, 2, 0, 0), (60,))
    t.call("allocate_area", 0x80061BEC, (0x100,))
    t.call("clear_envelope_adjust", 0x8005E69C)
    t.word(0x80097DE0, 0, "envelope adjust", 0x0000FFFF)
    t.call("clear_voice_23", 0x800604CC, (23,))
    driver_rows(t)


SEQUENCE_TRACKS = 0x80096DA8
TRACK_BYTES = 0xB0


def driver_rows(t):
    """The sound driver's error report, DMA settings, sound-RAM reads, voice reset and mono flag,
    and the track services on a sequence of the tour's own."""
    buf = t.buffer(0x200)
    t.call("fp_error_report", 0x8005968C, (0, 11))
    t.call("dma_priority", 0x8005A73C, (1,))
    t.call("bus_timing_read", 0x8005A7BC)
    t.call("dma_read_unchecked", 0x8005A208, (buf, 0x200, 1), v0=1)
    t.call("download", 0x8005A5B4, (buf, 0x40), v0=0x40)
    t.call("reset_voices", 0x8005CD3C)
    # The track services do not test their arguments: they work on the record that the sequence
    # table names, so they get two track records of the tour's own in slot 2, which is not open
    # (the tick leaves it alone). An empty slot would send their writes to address 0 and up.
    # wide_add stores the record's address as its low word and 0 into slot 3, as it was.
    stream = t.buffer(16)  # the tracks' data; no row here reads an event
    image = bytearray(2 * TRACK_BYTES)
    for track in range(2):
        base = track * TRACK_BYTES
        struct.pack_into("<I", image, base + 0x04, stream)    # data start
        struct.pack_into("<h", image, base + 0x52, -1)        # step mode
        struct.pack_into("<H", image, base + 0x56, 80)        # step after a reset
        struct.pack_into("<I", image, base + 0x84, 100)       # wait after a reset
    tracks = t.buffer(len(image), bytes(image))
    slot = SEQUENCE_TRACKS + 4 * 2
    t.call("plant_sequence_2", 0x80058A8C, (slot, tracks, 0, 0), (0,), v0=slot)
    t.call("stop_sequence_track0", 0x8005C7CC, (0x10002,))
    t.call("stop_sequence_track", 0x8005C7F4, (2, 1))
    # One tick of the stopped track 1: wait 100 less a step of 80, and no event read.
    t.call("advance_track", 0x8005BD1C, (2, 1))
    track1 = tracks + TRACK_BYTES
    t.word(track1 + 0x98, 0x4, "stopped track's flags")
    t.word(track1 + 0x00, stream, "stopped track's read pointer")
    t.word(track1 + 0x90, 20, "advanced track's wait")
    for name, routine in (("stop_track", 0x8005C64C), ("silence_track", 0x8005BC7C), ("tempo_ramp", 0x8005CB1C),
                          ("volume_ramp_up", 0x8005B5CC), ("volume_ramp_down", 0x8005B8DC),
                          ("resume_track", 0x8005C5EC), ("end_of_track", 0x8005BE48)):
        t.call(name, routine, (2, 0))
    t.call("clear_sequence_2", 0x80058A8C, (slot, 0, 0, 0), (0,), v0=slot)
    t.word(slot, 0, "sequence slot 2 empty again")
    t.call("set_mono", 0x8006136C, v0=1)


def shutdown_rows(t):
    """Last, the services that stop or restart a library's machinery: the interrupt-service
    manager's stop and restart, the sound tick and library, the SDK's driver start with its
    kernel patches and handler, the BIOS pad driver calls and the controller library's polling.
    Nothing after them relies on what they stop."""
    slot = t.call("forward_set_vblank_slot4", 0x8006267C, (0,))
    t.call("forward_set_vblank_slot4_back", 0x8006267C, link=slot, v0=0)
    t.call("half_rate_tick", 0x8005B308)
    t.call("stop_tick", 0x800598CC, v0=127)
    t.call("start_tick_slot", 0x8005B29C)
    t.call("close_sequence_entry", 0x80059878, (0,))
    t.call("close_sequence_entry_2", 0x8005989C, (0,))
    t.call("set_started", 0x8006C3FC, (0,))
    t.call("install_handler", 0x8006C5A0, v0=1)
    t.call("remove_handler", 0x8006C618, v0=1)
    t.call("pad_verifier", 0x8006C6B8, v0=0, mask0=0xFFFFFFFE)
    t.call("pad_handler", 0x8006C650, (0,), v0=0)
    t.call("open_driver", 0x8006233C, (0,))
    t.call("read_driver", 0x80062388)
    pads = t.buffer(0x44)
    t.call("call_driver_start_12", 0x8006C6FC, (pads, 0x22, pads + 0x22, 0x22))
    t.call("call_driver_resume", 0x8006C70C)
    t.call("call_driver_stop", 0x8006C71C)
    t.call("call_driver_start", 0x8006C72C, (pads, 0x22, pads + 0x22, 0x22))
    t.call("game_sound_shutdown", 0x80022410)  # the game's own: sequence 0, bank 0, the tick, the library
    t.call("library_stop", 0x8005AB1C)
    t.call("library_close", 0x8005AB3C)
    t.call("read_stop", 0x80065F48)
    t.call("light_reset", 0x80064A58)
    t.call("stop_polling", 0x8006F774, v0=0)
    t.call("wrap_stop", 0x8006EF0C, v0=0)


def build():
    t = Tour()
    t.hold = True
    system_rows(t)
    gpu_rows(t)
    pad_rows(t)
    cd_rows(t)
    sound_rows(t)
    shutdown_rows(t)
    return t


def module_with_tour(module, t=None):
    """The module's bytes with the tour's table and buffers planted (this tour unless t is given)."""
    t = t or build()
    image = bytearray(module)
    pieces = [(TOUR_TABLE, t.table())] + t.data
    for address, data in pieces:
        offset = address - MODULE_ADDRESS
        if offset + len(data) > len(image):
            image += bytes(offset + len(data) - len(image))
        image[offset:offset + len(data)] = data
    if TOUR_TABLE + len(t.table()) > TOUR_RESULTS:
        raise ValueError("the tour's table runs into its results")
    return bytes(image), t.expectations()
