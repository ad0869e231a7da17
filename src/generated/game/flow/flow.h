// Game mode flow: mode routines between matches, the in-play sequence variables, the fade
// overlay and its hold, and the selection order shuffles: routine entries, neighbour entries,
// guest words and the small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define FLOW_TRY(access)                                                                           \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_flow {

// ---- routines of this area ----
constexpr uint32_t SET_LOCK = 0x8004A5F0;
constexpr uint32_t REQUEST_SELECTOR = 0x8004A5FC;
constexpr uint32_t GET_SELECTOR = 0x8004A618;
constexpr uint32_t REQUEST_STEP = 0x8004A624;
constexpr uint32_t GET_STEP = 0x8004A640;
constexpr uint32_t SET_RESULT = 0x8004A64C;
constexpr uint32_t GET_RESULT = 0x8004A658;
constexpr uint32_t GET_SPARE2 = 0x8004A664;
constexpr uint32_t SET_SPARE2 = 0x8004A670;
constexpr uint32_t GET_SPARE1 = 0x8004A67C;
constexpr uint32_t SET_SPARE1 = 0x8004A688;
constexpr uint32_t MODULE_SCREEN_6 = 0x80017150;
constexpr uint32_t MODULE_SCREEN_7 = 0x800171FC;
constexpr uint32_t EFFECT_STATE = 0x800172A8;
constexpr uint32_t STATE_16 = 0x800172C8;
constexpr uint32_t NEXT_STATE_SELECTOR = 0x800172D0;
// Neighbouring cases lie 8 bytes, or two instructions, apart in address order, which is not the
// order of the case numbers. The last, at 0x80017340, has only one instruction before
// SELECTOR_RETURN at 0x80017344.
constexpr uint32_t SELECTOR_CASE_14 = 0x80017308, SELECTOR_CASE_20 = 0x80017310,
                   SELECTOR_CASE_10 = 0x80017318, SELECTOR_CASE_16 = 0x80017320,
                   SELECTOR_CASE_2 = 0x80017328, SELECTOR_CASE_6 = 0x80017330,
                   SELECTOR_CASE_5 = 0x80017338, SELECTOR_CASE_23 = 0x80017340,
                   SELECTOR_RETURN = 0x80017344;
// Must run before the step and the hold: it zeroes the level and the hold counter they work from,
// and builds the quad and draw mode of both buffers, of which they later change only the quad's
// three colour bytes.
constexpr uint32_t FADE_SETUP = 0x8004C150;
// Sits one instruction before FADE_STEP: it loads the level into v0 and runs on, so no return
// address is set up in between.
constexpr uint32_t FADE_STEP_ENTRY = 0x8004C244;
// Takes the old level in v0 and does not read it from memory before adding 16. A caller that
// enters here instead of at FADE_STEP_ENTRY must have v0 loaded already.
constexpr uint32_t FADE_STEP = 0x8004C248;
// Answers 1 in v0 once the hold counter, counted up in this call, is at least 3. The answer is
// kept in s1 until the end because v0 does not survive the calls made on the way.
constexpr uint32_t FADE_HOLD = 0x8004C398;
constexpr uint32_t RANDOM_ORDER = 0x8004C510;
constexpr uint32_t SHUFFLE_ROW = 0x8004C6E4;

// ---- neighbours (other areas) ----
constexpr uint32_t STREAM_STEP = 0x80012DB8;
constexpr uint32_t FRAME_SYNC = 0x800623DC;
constexpr uint32_t EFFECT_STEP = 0x800513DC;
// fade_hold calls this on both of its paths, so the first call, which links nothing, still flips.
// fade_step does not call it.
constexpr uint32_t FLIP = 0x8001B4BC;
// Called twice for each drawn overlay with the same ordering-table entry in a0: first with the
// quad in a1, then with its draw mode. Keep that order, since both land in one entry.
constexpr uint32_t LINK_PRIMITIVE = 0x8006BD9C;
// The low 16 bits of its v0 answer are passed on as a3 to SET_DRAW_MODE, so fade_setup must call
// it first for each buffer.
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
// Takes a fifth argument on the stack at sp + 16, where fade_setup stores zero. This is why its
// register save area starts at 24 and not at 16.
constexpr uint32_t SET_DRAW_MODE = 0x80069F7C;
// Called before the two attribute setters and before fade_setup writes colours and corners, so
// those later writes land on an already initialised quad.
constexpr uint32_t SET_FLAT_QUAD = 0x8006BEBC;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t MODULE_6_ENTRY = 0x800B4154;
constexpr uint32_t MODULE_7_ENTRY = 0x800B47D0;

// ---- guest words ----
constexpr int16_t GP_SELECTOR = 0x21C;   // 0x8007BBC8, byte
// The GP_ offsets are relative to gp, and the addresses beside them put gp at 0x8007B9AC:
// 0x8007B9AC + 0x21D = 0x8007BBC9.
constexpr int16_t GP_STEP = 0x21D;       // 0x8007BBC9, byte
constexpr int16_t GP_RESULT = 0x220;     // 0x8007BBCC
constexpr int16_t GP_SPARE1 = 0x224;     // 0x8007BBD0
constexpr int16_t GP_SPARE2 = 0x228;     // 0x8007BBD4
constexpr int16_t GP_LOCK = 0x61C;       // 0x8007BFC8, byte
// From 0 the steps give 16, 32 and so on to 240 on the fifteenth call; the sixteenth reaches 256
// and is stored as 255. The clamp comes before the colours are written because only the low byte
// is copied into the quad, and that of 256 is 0.
constexpr int16_t GP_FADE_LEVEL = 0x246; // 0x8007BBF2, half
// fade_hold tests this before counting and compares it after. From 0, the first call skips drawing
// and stores 1, the second draws and stores 2, and the third draws, stores 3 and answers 1.
constexpr int16_t GP_FADE_HOLD = 0x248;  // 0x8007BBF4, half
// Selects the display buffer, 0 or 1, and scales the addresses of the quad, the draw mode and the
// ordering-table entry. The quad offset is built as (b * 2 + b) * 8, which is 24 for buffer 1.
constexpr int16_t GP_BUFFER_INDEX = 0x4C; // 0x8007B9F8
constexpr uint32_t LOADER_STATE = 0x8007C370;
constexpr uint32_t LOADER_STOP = 28, DRAIN_PASSES = 240;
constexpr uint32_t NO_STATE = 555555; // 0x87A23
constexpr uint32_t SELECTOR_TABLE = 0x800101E4;
// Entries are 4 bytes, so the table of buffer 0 starts at 0x800811AC - 31 * 4 = 0x80081130.
constexpr uint32_t OT_LAST_ENTRY = 0x800811AC; // entry 31 of buffer 0
// Distance between the same field in the two buffers: entry 31 of buffer 1 is at 0x800811AC +
// 0x3DE8 = 0x80084F94.
constexpr uint32_t DISPLAY_BUFFER_BYTES = 0x3DE8;
// Two quads of 24 bytes fill 0x80096250 to 0x8009627F, and the two 12-byte draw modes follow
// directly. A larger quad or a third one would run into the modes.
constexpr uint32_t FADE_QUADS = 0x80096250, FADE_MODES = 0x80096280;
constexpr uint32_t SELECTION_TABLE = 0x80072E54, SELECTION_ROW_BYTES = 26;
// The side 1 offsets are the side 0 offsets plus 0x34, the value of SIDE_BLOCK_BYTES: 0x1C gives
// 0x50 and 0x1E gives 0x52.
constexpr int16_t REC_LIST = 8, REC_SIDE0 = 0x1C, REC_SIDE1 = 0x50, REC_COMPUTER0 = 0x1E,
                  REC_COMPUTER1 = 0x52, REC_SELECTOR = 0x8C;

// ---- access forms ----

using rk::here;

// Rounds to the nearest 64 KB because the low half is later added as a signed 16-bit offset. For
// 0x8007BD44 the result is 0x80080000, and the low half 0xBD44 counts as -0x42BC, which leads back
// to the address. Plain truncation would land 0x10000 too low.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

// One instruction that sets rt to value (li, lui, addiu, move, andi ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // One step per call, so a block's instruction count depends on how many li calls it makes,
    // however complex the value expression is.
    rk::step(ctx, rk::mask(rt));
    // The value was computed by the caller before this function ran, so an expression that reads
    // rt itself, such as a shift in place, uses the old contents.
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // Leaves the rounded high part in rt for one instruction. The second li sets the whole address
    // and does not add to it. Both are needed for the count: the two la calls in fade_setup make
    // up 4 of its first block's 14.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// False means the store failed and the routine has to leave, so wrap the call in FLOW_TRY or pass
// the result on.
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
// Returns nothing because a byte store cannot be misaligned, so it needs no FLOW_TRY.
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
// Sign-extends the half. Use it where the value is tested as a signed number.
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}
// Zero-extends the half. The fade routines load this way before adding, then shift left and right
// by 16 to get the signed value for the comparison.
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
// On this little-endian machine, reading a half's own address gives its low byte, which is how the
// fade level becomes a colour byte.
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, false);
}
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, true);
}

// Frame open / close: addiu sp, -size / +size (1 instruction).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    // Offsets used after this count from the lowered sp. With a 32-byte frame, s0, s1 and ra go to
    // 16, 20 and 24.
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}
// Call it after the saved registers are reloaded, since their offsets count from the lowered sp,
// and with the size given to open_frame. In the fade routines it fills the delay slot of jr ra.
inline void close_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

} // namespace game_flow

namespace game_flow {

// ---- the between-match reload and the shared load steps ----
constexpr uint32_t MATCH_RELOAD = 0x80016DA0;
constexpr uint32_t MATCH_RESULT = 0x80036AA4;
constexpr uint32_t FATAL_ERROR = 0x800199C8;
constexpr uint32_t LIST_ENTRY = 0x80051CD8;
constexpr uint32_t SET_SIDE_ENTRIES = 0x800363E0;
constexpr uint32_t SHOW_TEXT = 0x8001A4AC;
constexpr uint32_t LOAD_SIDE = 0x8001501C;
constexpr uint32_t RELEASE_GROUP = 0x8002C884;
constexpr uint32_t SCENE_LIMITS = 0x80021878;
constexpr uint32_t SET_AREA_START = 0x8001F86C;
constexpr uint32_t SET_LOAD_POINTER = 0x8001F860;
constexpr uint32_t COMPOSE_NAME = 0x80046BE4;
constexpr uint32_t LOAD_SCENE = 0x8001FD18;
constexpr uint32_t GET_LOAD_POINTER = 0x8001F768;
constexpr uint32_t LOAD_LAYERS = 0x80022E7C;
constexpr uint32_t SET_LAYER_END = 0x8001F878;
constexpr uint32_t LOAD_OPPONENT = 0x80048984;
// These are SR_COMPUTER within the two side records: 0x8007C8B8 + 0x2C0 = 0x8007CB78, and 0x2D0
// further on for the other side.
constexpr uint32_t COMPUTER_FLAG0 = 0x8007CB78, COMPUTER_FLAG1 = 0x8007CE48;
constexpr uint32_t BAD_RESULT_TEXT = 0x80010094, BOTH_COMPUTER_TEXT = 0x80010080;
constexpr int16_t REC_POSITION = 0x16, REC_ORDER = 0x18, REC_SCENE = 0x19, REC_SCENE_COPY = 0x8A,
                  REC_RESULT = 0x8E;
constexpr uint32_t SIDE_BLOCK_BYTES = 0x34;
constexpr uint32_t SCENE_KIND = 9, LAYER_KIND = 8, SCENE_GROUP = 3, SCENE_SIZE = 0x10000,
                   LAYER_GAP = 0x1000;
// In both orders the pointer lies 0x200 bytes above the area start.
constexpr uint32_t AREA_ORDER0 = 0x8015C000, POINTER_ORDER0 = 0x8015C200, AREA_ORDER1 = 0x800B4000,
                   POINTER_ORDER1 = 0x800B4200;
constexpr uint32_t STATE_LOADED = 9, STATE_BOTH_COMPUTER = 11;

} // namespace game_flow

namespace game_flow {

// ---- module screen runners ----
constexpr uint32_t SCREEN_RUNNER_22 = 0x80017618;
constexpr uint32_t SCREEN_RUNNER_PAIR = 0x800176EC;
constexpr uint32_t READ_FILE = 0x8001A864;
constexpr uint32_t MODULE_ADDRESS = 0x800A4400;
constexpr uint32_t MODULE_8_ENTRY = 0x800A8D54, MODULE_9_ENTRY = 0x800A91B4, MODULE_12_ENTRY = 0x800A9858;
constexpr int16_t REC_MODULE_RESIDENT = 0x8B, REC_STOP = 0x8F;

} // namespace game_flow

namespace game_flow {

// ---- screen runner with next-state table ----
constexpr uint32_t SCREEN_RUNNER = 0x8001734C;
constexpr uint32_t RUNNER_CASE_27 = 0x800175A4, RUNNER_CASE_20 = 0x800175AC, RUNNER_CASE_10 = 0x800175B4,
                   RUNNER_CASE_16 = 0x800175BC, RUNNER_CASE_2 = 0x800175C4, RUNNER_CASE_6 = 0x800175CC,
                   RUNNER_CASE_5 = 0x800175D4, RUNNER_CASE_23 = 0x800175DC, RUNNER_FINAL = 0x800175E0;
constexpr uint32_t RUNNER_TABLE = 0x80010214;
constexpr uint32_t FIRST_MODULE_ENTRY = 0x800A5BE4, MAIN_MODULE_ENTRY = 0x800B845C;
constexpr uint32_t LOAD_CLUT = 0x80068158, LOAD_IMAGE = 0x8006800C, LOAD_RECT = 0x8006B8D0;
constexpr uint32_t SET_CD_VOLUME = 0x8005C82C, SET_CD_MIX = 0x8005ABBC, SET_MAIN_VOLUME = 0x8005AFFC,
                   SET_CD_ATTENUATION = 0x80063734;
constexpr uint32_t RESIDENT_IMAGE = 0x8007BD44, CD_MIX_RECORD = 0x8007C3A0, SAVED_STRIP = 0x80160C00;
// The same words as SR_WORD24 in the two side records: 0x8007C8B8 + 0x24 = 0x8007C8DC.
constexpr uint32_t SIDE_WORD0 = 0x8007C8DC, SIDE_WORD1 = 0x8007CBAC;
constexpr int16_t GP_FIRST_MODULE = 0, GP_RECORD_WORD = 0x3DC;
constexpr int16_t REC_MODE = 4, REC_SKIP = 7, REC_CD_VOLUME = 0x9A, REC_RESET = 0x9B;

} // namespace game_flow

namespace game_flow {

// ---- after-match runner ----
constexpr uint32_t AFTER_MATCH_RUNNER = 0x80016B70;
constexpr uint32_t MODULE_5_ENTRY = 0x800B3924;
constexpr uint32_t COPY_VRAM = 0x80069414;
constexpr int16_t GP_COPY_RECT = 0x20; // 0x8007B9CC, 8 bytes
constexpr int16_t REC_LIMIT = 0x86;

} // namespace game_flow

namespace game_flow {

// ---- side-selection mode routine ----
constexpr uint32_t SELECTION_AFTER_BARS = 0x800166A0, SELECTION_BARS_RETURN = 0x800166A4,
                   SELECTION_AFTER_HUD = 0x800166AC, SELECTION_BODY = 0x800166B8;
constexpr uint32_t BUILD_HUD = 0x80043044;
constexpr uint32_t SELECTION_SCREEN = 0x80050554;
constexpr uint32_t READ_PADS = 0x8001BD44, MAP_BUTTONS = 0x8001C7C0;
constexpr uint32_t SIDE_ENTRY_SELECTION = 0x800363F4;
constexpr uint32_t INPUT_RECORD0 = 0x8008EEB0, INPUT_RECORD1 = 0x8008EFD8;
// These match SR_2BE in the side records, two bytes below the computer flags: 0x8007C8B8 + 0x2BE =
// 0x8007CB76.
constexpr uint32_t SIDE_VARIANT0 = 0x8007CB76, SIDE_VARIANT1 = 0x8007CE46;
constexpr uint32_t SIDE_OBJECT0_SELECTION = 0x8008908C, SIDE_OBJECT1_SELECTION = 0x80089188;
constexpr uint32_t SELECTION_RESET = 3, STATE_RESET = 21;
constexpr int16_t REC_VARIANT0 = 0x1D, REC_VARIANT1 = 0x51;

} // namespace game_flow

namespace game_flow {

// ---- in-play sequence selector ----
constexpr uint32_t SEQUENCE_SELECTOR = 0x8004A694;
constexpr uint32_t SEQUENCE_A = 0x8004A720, SEQUENCE_B = 0x8004A9CC, SEQUENCE_C = 0x8004B084;
constexpr uint32_t SELECT_A = 0, SELECT_B = 50, SELECT_C = 60;

} // namespace game_flow

namespace game_flow {

// ---- sequence A's neighbours ----
constexpr uint32_t BUILD_CURTAIN = 0x8003BB58;
constexpr uint32_t BUILD_OVERLAY_A = 0x80039CE0;
constexpr uint32_t BUILD_OVERLAY_B = 0x8003A2B0;
constexpr uint32_t BUILD_PANEL = 0x8003EB54;
constexpr uint32_t BUILD_PANEL_RECTS = 0x8003F830;
constexpr uint32_t CLEAR_READY = 0x8003C83C;
constexpr uint32_t COUNT_ROUND = 0x80036A2C;
constexpr uint32_t CURTAIN_STEP = 0x8003BBAC;
constexpr uint32_t ENABLE_CONTROLS = 0x8002BE34;
constexpr uint32_t MATCH_SCREEN_RESET = 0x8003C5F0;
constexpr uint32_t OPENING_STEP = 0x8003C6B4;
constexpr uint32_t OVERLAY_A_STEP = 0x80039F18;
constexpr uint32_t OVERLAY_B_STEP = 0x8003A3E0;
constexpr uint32_t PANEL_STEP = 0x8003EE48;
constexpr uint32_t READY_TEST = 0x8003C874;
constexpr uint32_t SET_IN_PLAY = 0x800373EC;
constexpr uint32_t SET_MATCH_FCF = 0x800369FC;
constexpr uint32_t SET_MATCH_FD3 = 0x80036AF0;
constexpr uint32_t SET_MATCH_FDA = 0x800373F8;
constexpr uint32_t TIMER_RUN = 0x80044628;
constexpr uint32_t INPUT_RECORD_SIDE0 = 0x80088DE0, INPUT_RECORD_SIDE1 = 0x80088F08;

} // namespace game_flow

namespace game_flow {

// ---- sequence B's neighbours ----
constexpr uint32_t TINT = 0x80023958;
constexpr uint32_t SLOW_DOWN = 0x80036390;
constexpr uint32_t SIDE_AT_BC = 0x80019908;
constexpr uint32_t BUILD_OVERLAY_C = 0x8003A728, OVERLAY_C_STEP = 0x8003A854;
constexpr uint32_t BUILD_OVERLAY_D = 0x8003AAA4, OVERLAY_D_STEP = 0x8003ACF4;
constexpr uint32_t BUILD_OVERLAY_E = 0x8003B198, OVERLAY_E_STEP = 0x8003B354;
constexpr uint32_t BUILD_CURTAIN_HALVES = 0x8003B470, RESET_CURTAIN = 0x8003B8EC, CURTAIN_OPENING = 0x8003B954;
constexpr uint32_t BUILD_BONUS = 0x800405B0, BONUS_STEP = 0x80040704;
constexpr uint32_t BUILD_RESULT_RECTS = 0x8003F974, BUILD_RESULTS = 0x8003FDFC;
constexpr uint32_t SHOW_BONUS_1 = 0x8003FBFC, SHOW_BONUS_2 = 0x8003FCA4;
constexpr uint32_t BUILD_NAME_PANEL = 0x80040BA8, NAME_PANEL_STEP = 0x80040F90;
constexpr uint32_t BUILD_SECOND_PANEL = 0x80041430, SECOND_PANEL_STEP = 0x800416E4;
constexpr uint32_t BUILD_THIRD_PANEL = 0x80041E78, THIRD_PANEL_STEP = 0x80042120;
constexpr uint32_t SET_WINNER = 0x80036A7C, GET_WINNER = 0x80036A88;
constexpr uint32_t GET_FCE = 0x80036AC0, SET_FCE = 0x80036AB4;
constexpr uint32_t IS_FCF = 0x80036A08, IS_FD0 = 0x80036A64, SET_FD0 = 0x80036A58;
constexpr uint32_t WIN_TARGET = 0x8003734C, GET_FDA = 0x80037404, GET_FDB = 0x8003745C;
constexpr uint32_t ROUNDS_DONE = 0x80036AD0;
// Record 1 starts exactly one SIDE_RECORD_BYTES after record 0, so the SR_ offsets have to stay
// below 0x2D0.
constexpr uint32_t SIDE_RECORD0 = 0x8007C8B8, SIDE_RECORD1 = 0x8007CB88, SIDE_RECORD_BYTES = 0x2D0;
constexpr int16_t SR_VALUE = 0, SR_WORD24 = 0x24, SR_WINS = 0x27A, SR_2BD = 0x2BD, SR_2BE = 0x2BE,
                  SR_COMPUTER = 0x2C0;
constexpr uint32_t SIDE_VALUE_BC = 0xBC;
constexpr uint32_t BONUS_1 = 5000, BONUS_2 = 8000;

// ---- absolute access forms: lui at; op at, lo (2 instructions) ----

constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// Overwrites at with the high part before the store, so rt must not be at. The two halves add up
// because lo_part is signed: for 0x8007CB78 they are 0x80080000 and -0x3488.
inline void sb_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    sb_at(ctx, rt, rk::AT, lo_part(address));
}
// When the store fails, at has already changed; only the result tells the caller to leave.
inline bool sh_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    return sh_at(ctx, rt, rk::AT, lo_part(address));
}
inline bool sw_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    return sw_at(ctx, rt, rk::AT, lo_part(address));
}
// Loads with sign extension only: a stored 0xFFFF arrives as -1.
inline bool lh_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    return lh_at(ctx, rt, rk::AT, lo_part(address));
}
inline bool lw_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    return lw_at(ctx, rt, rk::AT, lo_part(address));
}

} // namespace game_flow

namespace game_flow {

// ---- sequence C's neighbours ----
constexpr uint32_t SET_FD8 = 0x8003735C;
constexpr uint32_t CURTAIN_MOVE = 0x8003B618;
constexpr uint32_t COUNTDOWN_BUILD = 0x8004B570, COUNTDOWN_FRAME = 0x8004BB58;
constexpr uint32_t LOADER_DRAIN = 0x80013400, LOADER_CANCEL = 0x800131CC, QUEUE_STREAM = 0x80012C40;
constexpr uint32_t SET_CD_LEVELS = 0x80013210;
// The frame routine is an alias of EFFECT_STEP, so a change to that address moves both.
constexpr uint32_t SCREEN_37_BUILD = 0x8005113C, SCREEN_37_FRAME = EFFECT_STEP;
constexpr uint32_t TITLE_BUILD = 0x80051734, TITLE_FRAME = 0x800519A8;
constexpr uint32_t STREAM_PARAMS = 0x8007267C; // start, length, channel
constexpr int16_t GP_STREAM_NAME = 0x22C;       // 0x8007BBD8
constexpr int16_t REC_LAST_SELECTION0 = 0x88, REC_LAST_SELECTION1 = 0x89, REC_LIST_SIDE = 0x8D;
constexpr int16_t IR_COMPUTER = 0x120;

} // namespace game_flow

namespace game_flow {

// ---- countdown choice screen ----
constexpr uint32_t GET_GAME_RECORD = 0x8004C504;
constexpr uint32_t SET_GOURAUD_QUAD = 0x8006BEFC, SET_SPRITE = 0x8006BF7C, SET_SPRITE_8 = 0x8006BF3C;
constexpr uint32_t LARGE_GLYPH = 0x8003D070, DIGIT_GLYPH = 0x8003D08C, SMALL_GLYPH = 0x8003D0A4;
constexpr uint32_t KEY_VALUE = 0x8002CAA0, PLACE_SPRITE = 0x8002AD7C, PLAY_SOUND = 0x80050C40;
// Spacing limits the sizes: two bytes are free for the countdown at 0x62C, and one each at 0x62E
// and 0x62F before the next word.
constexpr int16_t GP_CURSOR = 0x624, GP_REFERENCE = 0x628, GP_COUNTDOWN = 0x62C, GP_SCREEN_SPARE = 0x62E,
                  GP_SCREEN_STATE = 0x62F, GP_INSET = 0x630, GP_EXIT = 0x634;
constexpr int16_t GP_FRAME_COUNTER = 0x48;  // 0x8007B9F4
constexpr int16_t GP_CURSOR_ROWS = 0x234;   // 0x8007BBE0, two halves
constexpr int16_t GP_SIX_LETTERS = 0x238;   // 0x8007BBE4
// Has 6 bytes at most, because GP_FADE_LEVEL begins at 0x246.
constexpr int16_t GP_FOUR_LETTERS = 0x240;  // 0x8007BBEC
constexpr uint32_t HEADING_TEXT = 0x80011D64;
// These blocks are laid end to end in address order, and the cursor packets stop at 0x80096250,
// where FADE_QUADS begins. Enlarging one block overlaps the next.
constexpr uint32_t HEADING_PACKETS = 0x80095E20, DIGIT_PACKETS = 0x80095F60, ROW1_PACKETS = 0x80095F90,
                   ROW2_PACKETS = 0x80096090, SMALL_MODES = 0x80096190, LARGE_MODES = 0x800961B0,
                   GRADIENT_PACKETS = 0x800961D0, CURSOR_PACKETS = 0x80096220;
// Entry 20 of the same buffer 0 table: 0x80081130 + 20 * 4 = 0x80081180. Add DISPLAY_BUFFER_BYTES
// for buffer 1.
constexpr uint32_t OT_ENTRY_20 = 0x80081180;
constexpr uint32_t KEY_LARGE_CLUT = 0x6F, KEY_SMALL_CLUT = 0x6E;
constexpr uint32_t SOUND_TICK = 0x12, SOUND_END = 0x1C, SOUND_CURSOR = 0x24;

} // namespace game_flow
