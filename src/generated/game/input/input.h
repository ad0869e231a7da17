// Game pad input: the pad read, the per-side input records and what works on them (mapping,
// detectors, record operations, feed, reset hold, output bytes), the flag-half bit operations
// and the run-length decoders. Entry addresses, neighbours, record offsets and the small access
// forms the routines repeat.
//
// The guest gives no instruction listing for these routines: block counts are estimates, one
// charge per instruction of the block as the routine's compiled code would lay it out (loads
// with their load-delay nop, branches with their delay slot).
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define INPUT_TRY(access)                                                                          \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_input {

// ---- routines of this area ----
constexpr uint32_t GET_GAME_RECORD = 0x8004C504;
// Each entry address appears again as a literal in its routine's //@psx lines and first PSX_BLOCK,
// so a changed value has to change in all of those places together.
constexpr uint32_t READ_PADS = 0x8004C7D0;
constexpr uint32_t DECAY_OUTPUT = 0x8001CE74;
constexpr uint32_t CLEAR_RECORD = 0x8001BB74;
constexpr uint32_t CLEAR_COUNTERS = 0x8001C0E8;
constexpr uint32_t COPY_DEFAULT_MAP = 0x8001BC68;
constexpr uint32_t READ_INPUT = 0x8001BD44;
constexpr uint32_t RECORD_EDGES = 0x8001BCA4;
constexpr uint32_t LATCH_PAIR = 0x8001BD20;
// From here to COUNT_RAPID the routines lie back to back: 0x8001BE48 + 0x50 is MAP_ONE, + 0x98 is
// HOLD_ONE, + 0x78 is SCORE_TERM, + 0x10 is COUNT_RAPID.
constexpr uint32_t MIRROR_ONE = 0x8001BE48;
constexpr uint32_t MAP_ONE = 0x8001BE98;
constexpr uint32_t HOLD_ONE = 0x8001BF30;
constexpr uint32_t SCORE_TERM = 0x8001BFA8;
constexpr uint32_t MAP_BUTTONS = 0x8001C7C0;
constexpr uint32_t DROP_BUTTONS = 0x8001C528;
constexpr uint32_t CLEAR_FLAG_WORD = 0x8001C520;
constexpr uint32_t COUNT_RAPID = 0x8001BFB8;
constexpr uint32_t DETECT_TAPS = 0x8001C30C;
constexpr uint32_t TAP_RIGHT = 0x8001C130;
constexpr uint32_t TAP_LEFT = 0x8001C1A0;
constexpr uint32_t SWAP_HORIZONTAL = 0x8001C210;
constexpr uint32_t TAP_DOWN = 0x8001C234;
constexpr uint32_t UP_AFTER_DOWN = 0x8001C2A8;
constexpr uint32_t DOWN_WINDOW = 0x8001C4AC;
constexpr uint32_t DECODE_RUNS = 0x8001B9AC;
constexpr uint32_t DECODE_RUNS_HEADER = 0x8001B7C0;
constexpr uint32_t DECODE_PAIRS_HEADER = 0x8001B708;
constexpr uint32_t SET_FLAG_0 = 0x8001C598;
constexpr uint32_t SET_FLAG_0_OR = 0x8001C5B0;
constexpr uint32_t SET_FLAG_0_AND = 0x8001C5B8;
constexpr uint32_t SET_FLAG_0_STORE = 0x8001C5C4;
constexpr uint32_t TEST_FLAG_0 = 0x8001C5CC;
constexpr uint32_t CLEAR_DIRECTIONS = 0x8001C5D8;
constexpr uint32_t CLEAR_MAPPED_BITS = 0x8001C640;
constexpr uint32_t SET_FLAG_1 = 0x8001C660;
constexpr uint32_t TEST_FLAG_1 = 0x8001C694;
constexpr uint32_t SET_BUTTON_BITS = 0x8001C6A8;
constexpr uint32_t CLEAR_LOW_BITS = 0x8001C700;
constexpr uint32_t COPY_TAP_CODE = 0x8001C720;
constexpr uint32_t PARK_PRESS = 0x8001C74C;
constexpr uint32_t FEED_INPUT = 0x8001CC78;
constexpr uint32_t RESET_HOLD = 0x8001CCF0;
constexpr uint32_t SET_OUTPUT = 0x8001CD50;
constexpr uint32_t OUTPUT_250 = 0x8001CE9C;
constexpr uint32_t OUTPUT_BY_LEVEL = 0x8001CF34;
constexpr uint32_t OUTPUT_90 = 0x8001D040;
constexpr uint32_t FACE_LEFT = 0x8001D0D8;
constexpr uint32_t FACE_RIGHT = 0x8001D104;
constexpr uint32_t FLAG_OP = 0x8001D130;
constexpr uint32_t FLAG_OP_CLEAR_0 = 0x8001D15C;
constexpr uint32_t FLAG_OP_SET_0 = 0x8001D168;
constexpr uint32_t FLAG_OP_CLEAR_0_AGAIN = 0x8001D174;
constexpr uint32_t FLAG_OP_SET_1 = 0x8001D180;
constexpr uint32_t FLAG_OP_CLEAR_1 = 0x8001D18C;
constexpr uint32_t BIT_0 = 0x8001D1A4;
constexpr uint32_t BIT_1 = 0x8001D1AC;
constexpr uint32_t BIT_0_CLEAR = 0x8001D1B8;
constexpr uint32_t BIT_1_CLEAR_AS_2 = 0x8001D1C4;

// ---- neighbours (other areas) ----
constexpr uint32_t PAD_PORT_STATE = 0x8006EF78;
constexpr uint32_t PAD_SET_OUTPUT_BUFFER = 0x8006F32C;
constexpr uint32_t PAD_REQUEST_OUTPUT = 0x8006F2AC;
constexpr uint32_t PAD_INFO = 0x8006F038;
constexpr uint32_t COUNTDOWN_RUNS = 0x800310BC;
constexpr uint32_t RESET_ORDERING_TABLES = 0x8002A068;

// ---- guest data ----
constexpr uint32_t GAME_RECORD = 0x80096298;
constexpr uint32_t PAD_STATE_WORDS = 0x8007BC00;
constexpr uint32_t PAD_OUTPUT_SETUP_TABLE = 0x8007BBF8;
// Ten halves, 20 bytes, ending exactly where FLAG_OP_TABLE begins (0x8001036C). copy_default_map
// copies them into the records, while map_one reads them in place for a record whose IN_COMPUTER
// is 1.
constexpr uint32_t DEFAULT_MAP = 0x80010358;
// One word per replay index, low half for side 0 and high half for side 1; index 3 reads
// 0x8007D09C. The low half 0xD090 is negative as a signed offset, which is why read_input builds
// the address from 0x80080000 and not 0x80070000.
constexpr uint32_t REPLAY_TABLE = 0x8007D090;
constexpr uint32_t INPUT_RECORDS = 0x80088DE0;
constexpr uint32_t INPUT_RECORD_BYTES = 0x128;
constexpr uint32_t FLAG_OP_TABLE = 0x8001036C;
// The three offsets count from gp = 0x8007B9AC: adding 0x48 gives 0x8007B9F4.
constexpr int16_t GP_FRAME_COUNTER = 0x48;   // 0x8007B9F4
// read_input writes this in replay mode alone, after masking and before the table's word takes the
// place of the live one in a0.
constexpr int16_t GP_LIVE_PAD_WORD = 0x3D8;  // 0x8007BD84
constexpr int16_t GP_REPLAY_INDEX = 0x40C;   // 0x8007BDB8

// Game-state record.
constexpr int16_t GAME_MODE = 0x04;
constexpr uint32_t REPLAY_MODE = 5;
// clear_record uses the sums of these bases and the pad-record offsets as plain literals, such as
// 0x26 = 0x24 + PAD_BUTTONS_HI and 0x7D = 0x58 + PAD_OUT_READY. Moving a base or a field means
// changing that list too.
constexpr int16_t PAD_RECORD_0 = 0x24, PAD_RECORD_1 = 0x58;

// Pad record.
constexpr int16_t PAD_TYPE = 0x01, PAD_BUTTONS_HI = 0x02, PAD_BUTTONS_LO = 0x03, PAD_INFO_BYTE = 0x22,
                  PAD_OUT_0 = 0x23, PAD_OUT_1 = 0x24, PAD_OUT_READY = 0x25, PAD_OUT_ENABLE = 0x26,
                  PAD_RECORD_INDEX = 0x27;

// Input record.
constexpr int16_t IN_RAW = 0x00, IN_RAW_LATCH = 0x02, IN_RAW_HELD = 0x04, IN_MAPPED = 0x06, IN_MAPPED_HI = 0x08,
                  IN_MAPPED_LO = 0x0A, IN_MAPPED_LATCH = 0x0C, IN_PRESSED = 0x0E, IN_PRESSED_HI = 0x10,
                  IN_PRESSED_LO = 0x12, IN_PARKED = 0x14, IN_RELEASED = 0x16, IN_RELEASED_HI = 0x18,
                  IN_RELEASED_LO = 0x1A, IN_HOLD = 0x1C, IN_MAP = 0x42, IN_PRESS_COUNT = 0x56,
                  IN_COUNTER_3 = 0x76, IN_SCORE = 0x96, IN_RAPID = 0xA6, IN_STAMPS = 0xB8, IN_RIGHT_STAMP = 0xF8,
                  IN_RIGHT_COUNT = 0xFC, IN_LEFT_STAMP = 0x100, IN_LEFT_COUNT = 0x104, IN_TAP_CODE = 0x108,
                  IN_DOWN_STAMP = 0x10C, IN_DOWN_COUNT = 0x110, IN_WINDOW = 0x114, IN_WINDOW_RESULT = 0x118,
                  IN_FLAGS = 0x11C, IN_COMPUTER = 0x120, IN_RESET_HOLD = 0x124;

// Side record.
constexpr int16_t SIDE_TAP_CODE = 0x2B8;

// ---- access forms (pc = the block's next instruction) ----

using rk::here;

// One ALU instruction that sets rt (li, move, andi, or, shifts ...).
inline void alu(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // The caller has already worked out value from the registers as they stood, so rt may also be
    // a source. A branch condition on rt must be saved before a delay-slot alu overwrites it, as
    // mirror_one does with no_left.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// n instructions with no effect here (nop, branch, jump, jr).
inline void nops(CPUState* ctx, uint32_t n) { rk::steps(ctx, n); }

// The result must be checked, normally through INPUT_TRY. Byte accesses cannot be misaligned, so
// ldbu and stb return nothing and stand without it.
inline bool ldw(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
// Zero-extends, where ldh sign-extends: a half of 0x8000 loads as 0x00008000 here and as
// 0xFFFF8000 there.
inline bool ldhu(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
inline bool ldh(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline void ldbu(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::lb(ctx, rt, base, offset, false); }
inline bool stw(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
// Stores the low 16 bits of rt. read_input relies on this when it stores the whole two-port word
// for side 0, and hold_one's counters wrap from 65535 to 0 because of it.
inline bool sth(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
inline void stb(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::sb(ctx, here(), rt, base, offset); }

// Frame open and close: addiu sp, -size / addiu sp, size.
inline void open_frame(CPUState* ctx, uint32_t size) { alu(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
// Must take the size given to open_frame and come after load_regs, because the saved registers lie
// at offsets from the lowered sp.
inline void close_frame(CPUState* ctx, uint32_t size) { alu(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// The low 16 bits of a register as a signed value (sll 16; sra 16: 2 instructions).
inline void sign_extend_half(CPUState* ctx, uint32_t r)
{
    // Bit 15 moves to bit 31 and the arithmetic shift copies it back down, dropping the old upper
    // half: 0x00018000 becomes 0x80000000, then 0xFFFF8000.
    alu(ctx, r, rk::reg(ctx, r) << 16);
    alu(ctx, r, static_cast<uint32_t>(rk::sreg(ctx, r) >> 16));
}

// ---- routine functions ----
void game_record(CPUState* ctx);
// Takes the game-state record in a0 and returns both ports in v0, port 1 in the low half.
// read_input then masks bits 9 and 10 out of each half.
void read_pads(CPUState* ctx);
void decay_output(CPUState* ctx);
// The loop's end, a2 = record + 0x20, gives 16 passes: hold halves up to +0x3C and stamp words up
// to +0xF8, where the tap fields begin. Clearing either side's record wipes the pad bytes of both
// ports.
void clear_record(CPUState* ctx);
// Two pointers run side by side, v0 by 2 for the half arrays and v1 by 1 for the byte arrays; v1
// reaching a0 + 16 ends the loop.
void clear_counters(CPUState* ctx);
// Advances a0 and a1 by 20 bytes, so the caller cannot use them as record pointers afterwards.
void copy_default_map(CPUState* ctx);
// Leaves IN_MAPPED alone and latches it at the end, so the latch holds the previous mapping's
// result. Mapping has to follow this call for record_edges and hold_one to compare old with new.
void read_input(CPUState* ctx);
// Mapped 0x8041 against latch 0x8012 differs in 0x0053, giving pressed 0x0041 and released 0x0012.
// Released bits 4 to 7 fall in both splits, here 0x0010 and 0x0012. Run it before the latch is
// refreshed, or both edges come out zero.
void record_edges(CPUState* ctx);
void latch_pair(CPUState* ctx);
// Left is tested first, so raw left and right together give mapped right. The splits are not
// updated here; map_one rebuilds them, so the mirror belongs before it.
void mirror_one(CPUState* ctx);
// Only ORs into IN_MAPPED, so stale bits stay unless the caller has reset the half. Raw 0x0005
// adds entries 0 and 2. A mapped 0x8241 splits into 0x8200 and 0x0041; bits 8 and 11 reach neither
// split.
void map_one(CPUState* ctx);
// A bit must be set in the latch and the current half, so the first frame of a press stores 0, the
// second 1, and a release returns it to 0.
void hold_one(CPUState* ctx);
// No clamping: 3 gives 12, but 20 gives -5, which the mask turns into 251.
void score_term(CPUState* ctx);
void map_buttons(CPUState* ctx);
void drop_buttons(CPUState* ctx);
void clear_flag_word(CPUState* ctx);
void count_rapid_presses(CPUState* ctx);
void detect_taps(CPUState* ctx);
void tap_right(CPUState* ctx);
void tap_left(CPUState* ctx);
void swap_horizontal(CPUState* ctx);
void tap_down(CPUState* ctx);
void up_after_down(CPUState* ctx);
void down_window(CPUState* ctx);
void decode_runs(CPUState* ctx);
void decode_runs_header(CPUState* ctx);
void decode_pairs_header(CPUState* ctx);
void set_flag_0(CPUState* ctx);
void set_flag_0_or(CPUState* ctx);
void set_flag_0_and(CPUState* ctx);
void set_flag_0_store(CPUState* ctx);
void test_flag_0(CPUState* ctx);
void clear_directions(CPUState* ctx);
void clear_mapped_bits(CPUState* ctx);
void set_flag_1(CPUState* ctx);
void test_flag_1(CPUState* ctx);
void set_button_bits(CPUState* ctx);
void clear_low_bits(CPUState* ctx);
void copy_tap_code(CPUState* ctx);
void park_press(CPUState* ctx);
void feed_input(CPUState* ctx);
void reset_hold(CPUState* ctx);
void set_output(CPUState* ctx);
void output_250(CPUState* ctx);
void output_by_level(CPUState* ctx);
void output_90(CPUState* ctx);
void face_left(CPUState* ctx);
void face_right(CPUState* ctx);
void flag_op_body(CPUState* ctx, uint32_t entry);
void bit_0(CPUState* ctx);
void bit_1(CPUState* ctx);
void bit_0_clear(CPUState* ctx);
void bit_1_clear_as_2(CPUState* ctx);

} // namespace game_input
