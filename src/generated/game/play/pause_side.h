// Game play, the side and pause share: after-play transitions, side set-up and side reset,
// the match redraw and input-record copy, the pause and join check with the pause screen.
// Routine entries, neighbour entries, guest words and the small access forms the routines
// repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define PAUSE_SIDE_TRY(access)                                                                     \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_pause_side {

// ---- routines of this share ----
constexpr uint32_t SET_UP_SIDE = 0x80013828;
constexpr uint32_t SET_UP_SIDE_REST = 0x80013A64;
constexpr uint32_t RESET_SIDE = 0x80013D70;
constexpr uint32_t REDRAW_FRAME = 0x80014078;
constexpr uint32_t COPY_INPUT = 0x800141A8;
// A run-on entry. It expects v0 to hold the word at source +0x120, a0 and a1 to be advanced by
// 0x120, and t0 and t1 to keep the two record starts.
constexpr uint32_t COPY_INPUT_TAIL = 0x800141E8;
constexpr uint32_t COPY_INPUT_HALVES = 0x80014218;
constexpr uint32_t PAUSE_CHECK = 0x800142BC;
// Address order is not file order: this entry belongs to pause_screen.cpp but lies below
// PAUSE_SIDE1_START, which belongs to pause_check.cpp.
constexpr uint32_t PAUSE_MENU_RESUME = 0x8001454C;
constexpr uint32_t PAUSE_SIDE1_START = 0x80014558;
constexpr uint32_t PAUSE_ENTRY = 0x80014570;
constexpr uint32_t PAUSE_LOOP = 0x800145E0;
constexpr uint32_t PAUSE_RESUME = 0x80014AD4;
constexpr uint32_t PAUSE_RESULT_0 = 0x80014B40;
constexpr uint32_t PAUSE_EXIT = 0x80014B44;
constexpr uint32_t HAND_SIDE_OVER = 0x80016504;
constexpr uint32_t SET_PLAY_UP_AGAIN = 0x800165B8;
constexpr uint32_t AFTER_PLAY = 0x80016634;
constexpr uint32_t AFTER_PLAY_TEST_SLOT = 0x80016698;
constexpr uint32_t AFTER_PLAY_BARS = 0x8001669C;

// ---- neighbours (other areas) ----
constexpr uint32_t AFTER_PLAY_HUD = 0x800166AC, AFTER_PLAY_BARS_RETURN = 0x800166A4,
                   AFTER_PLAY_BODY = 0x800166B8;
constexpr uint32_t BUILD_GAUGE_BARS = 0x80043A0C;
constexpr uint32_t CLEAR_TRANSITION_COUNT = 0x80051AE8, BLANK_TRANSITION = 0x80051AF4;
constexpr uint32_t CPU_RECORD = 0x80048B04, SET_DRAW_CLASS = 0x80054EB8;
constexpr uint32_t PLAY_SET_UP = 0x80014B78;
constexpr uint32_t SET_UP_SCENE = 0x800255B8, SET_CPU_INPUT_BYTE = 0x8002BE34,
                   SET_SEQUENCE_RESULT = 0x8004A64C;

constexpr uint32_t SIDE_ENTRY_ID = 0x800363F4;
constexpr uint32_t CLEAR_SIDE_BYTE = 0x80046524;
constexpr uint32_t CLEAR_SEQUENCE_BYTES = 0x8004641C;
constexpr uint32_t BIND_SIDE_ENTRY = 0x80032104;
constexpr uint32_t KEY_INDEX = 0x8002C970;
constexpr uint32_t SIDE_PALETTE = 0x8002238C;
constexpr uint32_t SET_HUD_PALETTE = 0x80042FF4;
constexpr uint32_t SET_FLAG_279 = 0x80019948, CLEAR_FLAG_279 = 0x80019954;
constexpr uint32_t START_FLAGS = 0x800195C8, CLEAR_FLAG_0010 = 0x800196B0;
constexpr uint32_t CLEAR_SIDE_WORDS = 0x8002BE48;
constexpr uint32_t CLEAR_SIDE_12D = 0x80030D30;
constexpr uint32_t CLEAR_OBJECT_SLOTS = 0x80037414;
constexpr uint32_t RUN_SCRIPT = 0x8002CB30;
constexpr uint32_t SET_INPUT_FLAG_1 = 0x8001C660, SET_INPUT_FLAG_0 = 0x8001C598;
constexpr uint32_t SET_COUNTER_GLYPHS = 0x80044B30;
constexpr uint32_t CAPTION_TEXT = 0x80046880;
constexpr uint32_t COPY_CAPTION = 0x8001995C;
constexpr uint32_t ENTRY_FLAG_3A = 0x80035618, ENTRY_FLAG_BIT0 = 0x80035780,
                   ENTRY_FLAG_BIT2 = 0x80035824, ENTRY_FLAG_BIT3 = 0x800355A4;
constexpr uint32_t CLEAR_INPUT = 0x8001BB74;
constexpr uint32_t ROW_21_GETTER = 0x800468E4;

// redraw_frame masks the result to a byte and draws the HUD parts just when it equals 1, so
// another nonzero value skips them as 0 does.
constexpr uint32_t HUD_UP = 0x80037368;
constexpr uint32_t RING_0 = 0x8003DAA4, RING_1 = 0x8003E2B4, CAPTIONS = 0x80028B50,
                   COUNTER_ROWS = 0x80045A8C, MATCH_HUD = 0x80043BC0, GAUGES = 0x80044D90;
constexpr uint32_t LAYER_STEP = 0x80023C4C;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
// Both return an object index in v0, of which redraw_frame keeps the low byte. 0xFF ends the walk,
// so an empty list goes straight to the flip.
constexpr uint32_t NEWEST_OBJECT = 0x80026708, OBJECT_BEFORE = 0x80026714;
constexpr uint32_t DRAW_OBJECT_FRAME = 0x80020530;
constexpr uint32_t FRAME_FLIP = 0x8001B4BC, SLOW_DOWN = 0x80036338;

constexpr uint32_t FIGHT_PHASE = 0x800373DC;
constexpr uint32_t MISSING_TEXT = 0x80042894;
// READ_PADS is a different routine here than in play.h, where the same name stands for 0x8004C7D0.
constexpr uint32_t READ_PADS = 0x8001BD44, MAP_BUTTONS = 0x8001C7C0;
constexpr uint32_t SELECT_SEQUENCE = 0x8004A5FC, SEQUENCE_ARGUMENT = 0x8004A624;
constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t SAVE_EFFECT = 0x80022DCC, RESTORE_EFFECT = 0x80022E0C, END_EFFECT = 0x8002386C;
constexpr uint32_t DEFAULT_MAP = 0x8001BC68, EDGES = 0x8001BCA4;
constexpr uint32_t PAUSE_TEXTS = 0x8002A0AC, PAUSE_CAPTION = 0x80029D44, PAUSE_MENU = 0x8002A558;
constexpr uint32_t FULL_SCREEN_FLAT = 0x80022094;
constexpr uint32_t HOLD_RESET = 0x8001CCF0;
constexpr uint32_t LOADER_STEP = 0x80012DB8;
constexpr uint32_t CD_VOLUME = 0x80051104;

// ---- guest records and words ----
constexpr uint32_t OBJECTS = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
// The two records are adjacent: 0x80088DE0 + 0x128 = 0x80088F08, and the second ends at
// 0x80089030, where OBJECTS begins.
constexpr uint32_t LIVE_INPUT_0 = 0x80088DE0, LIVE_INPUT_1 = 0x80088F08, INPUT_SIZE = 0x128;
constexpr uint32_t KEYED_LISTS = 0x8007CF58;
constexpr uint32_t BACKGROUND_FLAG = 0x8007BDB0;
constexpr uint32_t BUFFER_0_OT = 0x80081130, DISPLAY_BUFFER_SIZE = 0x3DE8;
constexpr uint32_t BACKGROUND_QUADS = 0x80081090, BACKGROUND_QUAD_SIZE = 24;
// These offsets count from gp = 0x8007B9AC, for example 0x8007B9AC + 0x4C = 0x8007B9F8. They are
// wrong if gp holds anything else.
constexpr int16_t GP_BUFFER_INDEX = 0x4C;   // 0x8007B9F8
constexpr int16_t GP_MENU_OPEN = 0x18;      // 0x8007B9C4
constexpr int16_t GP_MISSING_PASS = 0x394;  // 0x8007BD40
constexpr int16_t GP_MISSING_0 = 0x14;      // 0x8007B9C0, half
constexpr int16_t GP_MISSING_1 = 0x16;      // 0x8007B9C2, half

// GameStateRecord fields.
constexpr int16_t REC_MODE = 4, REC_NEXT_SKIP = 7, REC_DRAW_CLASS = 0x16, REC_SCENE = 0x19,
                  REC_SIDE0 = 0x1C, REC_COMPUTER0 = 0x1E, REC_PAD0_TYPE = 0x25, REC_SIDE1 = 0x50,
                  REC_COMPUTER1 = 0x52, REC_PAD1_TYPE = 0x59, REC_JOIN_SEL0 = 0x88,
                  REC_JOIN_SEL1 = 0x89, REC_HAND_OVER = 0x8D, REC_CD_VOLUME = 0x9A,
                  REC_SOFT_RESET = 0x9B;
// Distance between the two side blocks of the record: 0x1C + 0x34 = 0x50 for the side, 0x1E + 0x34
// = 0x52 for the computer field.
constexpr uint32_t BLOCK_SIZE = 0x34;

// Side start: y, facing, x, word +0x18 and half +0x0A by side; scale and colour values.
constexpr uint32_t START_Y = 0xD200;
constexpr uint32_t FACING_0 = 0x2000, FACING_1 = 0x8000, START_X_0 = 0xF000, START_X_1 = 0x19000;
constexpr uint32_t WORD_18_0 = 0x12, WORD_18_1 = 0x0E;
constexpr uint32_t SCALE_ONE = 0x100, UNTINTED = 0x7F;
constexpr uint32_t NO_FLAG_279_CHARACTER = 1, NO_FLAG_2C5_CHARACTER = 0x0B;

// InputRecord fields.
constexpr int16_t IN_NOW = 0, IN_BEFORE = 2, IN_MAPPED = 6, IN_MAPPED_BEFORE = 0xC, IN_PRESSED = 0xE,
                  IN_HELD_BACK = 0x14, IN_CPU = 0x120;
// Together they make 0x0900; its 16-bit complement 0xF6FF is the mask the input copy uses to clear
// both.
constexpr uint32_t START = 0x0800, SELECT = 0x0100;

// ---- access forms ----

using rk::here;

// Adding 0x8000 makes up for the sign extension of the low half. For 0x8007BDB0 the high part is
// 0x80080000 and the low part is -0x4250, which add up to the address again; plain truncation
// would end 0x10000 too low.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// One instruction that sets rt to value (li, lui, addiu, move, andi, sll ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // The caller has already computed value, so an expression that reads rt itself, as in
    // open_frame, still sees the old register.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // Between the two steps rt holds just the rounded high part, 0x80090000 for OBJECTS.
    // redraw_frame writes the pair out by hand because a branch sits between them.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// rt and base are register numbers, not values. A false result must reach PAUSE_SIDE_TRY, directly
// or through a helper that returns it, so that the routine leaves before using rt.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
// Bytes have no alignment to violate, so the byte forms return nothing and need no PAUSE_SIDE_TRY.
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, false);
}
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, true);
}
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}

// The guest stack grows downward, so opening subtracts. close_frame needs the same size, and must
// come after the saved registers are reloaded through sp.
inline void open_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
inline void close_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// ---- drawing forms shared by the redraw and the pause screen ----

// Arguments of the background quad's link for the current buffer b, then the call's jal and
// delay slot: a1 := quads + 24 b; a0 := entry 0 of buffer b's ordering table (15 instructions).
inline bool background_link_arguments(CPUState* ctx)
{
    if (!lw_at(ctx, rk::V0, rk::GP, GP_BUFFER_INDEX))
        return false;
    // Load delay slot: the next instruction could not yet use v0 on this processor.
    rk::steps(ctx, 1);
    // 24 b is built as (2b + b) x 8. Buffer 1 gives 2, 3, then 24, so a1 becomes 0x800810A8.
    li(ctx, rk::V1, rk::reg(ctx, rk::V0) << 1);
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) + rk::reg(ctx, rk::V0));
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) << 3);
    la(ctx, rk::A1, BACKGROUND_QUADS);
    li(ctx, rk::A1, rk::reg(ctx, rk::A1) + rk::reg(ctx, rk::V1));
    // The table offset needs a real multiply: for buffer 1 it is 0x3DE8, and a0 becomes
    // 0x80084F18. v0 must still hold b here.
    li(ctx, rk::V1, DISPLAY_BUFFER_SIZE);
    rk::mult(ctx, rk::V0, rk::V1);
    rk::mflo(ctx, rk::V1);
    la(ctx, rk::A0, BUFFER_0_OT);
    // This step stands for the jal and the addition after it fills the delay slot. The caller adds
    // only PSX_CALL, and its block count of 15 already includes both.
    rk::steps(ctx, 1);
    li(ctx, rk::A0, rk::reg(ctx, rk::A0) + rk::reg(ctx, rk::V1));
    return true;
}

// a0 := base + 0xFC index for the object draw: sll; subu; sll; jal; addu (5).
inline void object_draw_argument(CPUState* ctx, uint32_t index, uint32_t base)
{
    // 0xFC i is computed as (64i - i) x 4: index 2 gives 128, 126, then 504, so the object is at
    // base + 0x1F8. Neither index nor base may be v0, since both are read after v0 has been
    // overwritten.
    li(ctx, rk::V0, rk::reg(ctx, index) << 6);
    li(ctx, rk::V0, rk::reg(ctx, rk::V0) - rk::reg(ctx, index));
    li(ctx, rk::V0, rk::reg(ctx, rk::V0) << 2);
    rk::steps(ctx, 1);
    li(ctx, rk::A0, rk::reg(ctx, base) + rk::reg(ctx, rk::V0));
}

// rd := the InputRecord of the side of the object in object_reg (its byte +0x58): lbu; nop;
// 37 x 8 by shifts and adds; lui; addiu; addu (10).
inline void side_input_record(CPUState* ctx, uint32_t rd, uint32_t object_reg)
{
    // Side 1 runs through 8, 9, 36, 37 and 296, which is 0x128, and so reaches LIVE_INPUT_1. The
    // byte must be 0 or 1, as 2 would already point at OBJECTS. v0 and v1 are overwritten.
    lbu_at(ctx, rk::V0, object_reg, 0x58);
    rk::steps(ctx, 1);
    li(ctx, rk::V1, rk::reg(ctx, rk::V0) << 3);
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) + rk::reg(ctx, rk::V0));
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) << 2);
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) + rk::reg(ctx, rk::V0));
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) << 3);
    // rd is written before v1 is added, so rd must not be v1. It may equal object_reg, which is no
    // longer needed.
    la(ctx, rd, LIVE_INPUT_0);
    li(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, rk::V1));
}

// ---- routines ----

// after_play.cpp
void after_play(CPUState* ctx);
void after_play_test_slot(CPUState* ctx);
void after_play_bars(CPUState* ctx);
void hand_side_over(CPUState* ctx);
void set_play_up_again(CPUState* ctx);

// side_setup.cpp
void set_up_side(CPUState* ctx);
void set_up_side_rest(CPUState* ctx);

// side_reset.cpp
void reset_side(CPUState* ctx);

// redraw_and_input_copy.cpp
void redraw_frame(CPUState* ctx);
// Eighteen rounds of 16 bytes move 0x120 bytes and the tail moves 8 more, which makes INPUT_SIZE.
// Both addresses must be word aligned, or the routine leaves part way through.
void copy_input(CPUState* ctx);
void copy_input_tail(CPUState* ctx);
// Needs just t0, t1 and ra. A source half 0x0840 is stored as 0x0040 where the buttons are cleared
// and as 0x0940 at +0xC. The halves at +4 and +0x14 are not masked and stay as the word copy left
// them.
void copy_input_halves(CPUState* ctx);

// pause_check.cpp
void pause_check(CPUState* ctx);
void pause_side1_start(CPUState* ctx);
void pause_result_0(CPUState* ctx);
void pause_exit(CPUState* ctx);

// pause_screen.cpp
void pause_menu_resume(CPUState* ctx);
void pause_entry(CPUState* ctx);
void pause_loop(CPUState* ctx);
void pause_resume(CPUState* ctx);

} // namespace game_pause_side
