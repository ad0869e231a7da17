// The match HUD's values and counters: round timer, vitality gauges, power meters, digits and
// points, the freeze countdown and the side condition tests. Routine entries, neighbour entries,
// guest words and the small access forms.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define GAUGE_TRY(access)                                                                          \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_gauges {

// ---- guest data ----
constexpr uint32_t GP_BASE = 0x8007B9AC;
constexpr uint32_t FRAME_COUNTER = 0x8007B9F4;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
constexpr uint32_t SIDE_RECORD_1 = SIDE_RECORDS + SIDE_RECORD_SIZE;
constexpr uint32_t OBJECTS = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t record_of(uint32_t side) { return SIDE_RECORDS + SIDE_RECORD_SIZE * side; }

// Round timer.
constexpr uint32_t TIMER_ACCUMULATOR = 0x8007BF90, TIMER_START_COUNT = 0x8007BF94,
                   TIMER_FRAMES = 0x8007BF98, TIMER_SECONDS = 0x8007BF9C, TIMER_RUN = 0x8007BFA0,
                   TIMER_MODE = 0x8007BFA1;
constexpr uint32_t TIMER_COUNT_TABLE = 0x800114E4;

// Gauges.
constexpr uint32_t SIDE1_SOLO_GAUGE = 0x8007BD8C;
constexpr uint32_t SHOWN_VALUES = 0x8007BFA4;
constexpr uint32_t TILES_LAYER0 = 0x80095298, TILES_LAYER1 = 0x800952D8, TILES_LAG1 = 0x80095318,
                   TILES_LAG0 = 0x80095358;

// Freeze.
constexpr uint32_t FREEZE_COUNT = 0x8007BB5C, FREEZE_RUNNING = 0x8007BFB0, FREEZE_SIDE = 0x8007BFB1,
                   FREEZE_LATCH = 0x8007BFB2;

// Side condition tests.
constexpr uint32_t TYPE_TEST_TABLE = 0x800114F8;

// ---- neighbours ----
constexpr uint32_t GAME_STATE = 0x8004C504;     // v0 = the GameStateRecord
constexpr uint32_t PLAY_SOUND = 0x80050C40;     // a0 voice selector, a1 bank, a2 effect
constexpr uint32_t PAD_FEEDBACK = 0x8001CD50;   // a0 PadRecord, a2/a3 levels
constexpr uint32_t MAKE_TILE = 0x8006BFBC;      // a0 packet: flat rectangle
constexpr uint32_t LOW_VITALITY = 0x8001991C;   // a0 SideRecord: vitality <= 0x5E
constexpr uint32_t SIDE_ENTRY = 0x800322EC;     // a0 side: its SideEntry
constexpr uint32_t SET_FLAG_40 = 0x800196E8;    // a0 SideRecord
constexpr uint32_t FLAG_08 = 0x800197BC, FLAG_20 = 0x800197E4;
constexpr uint32_t RECORD_BYTE_13A = 0x80031388;
constexpr uint32_t SET_BYTE_EDA = 0x80036280, SET_BYTE_EDC = 0x800362AC, SET_BYTE_EDE = 0x800362D8;

// ---- routines of this area ----
constexpr uint32_t START_TIMER = 0x800445B0;
constexpr uint32_t TIMER_COUNT_30 = 0x800445DC, TIMER_COUNT_60 = 0x800445E4, TIMER_COUNT_90 = 0x800445EC,
                   TIMER_COUNT_1000 = 0x800445F4, TIMER_COUNT_3 = 0x800445FC;
constexpr uint32_t TIMER_SECONDS_LEFT = 0x8004461C, SET_TIMER_RUN = 0x80044628, TIMER_TICK = 0x80044634;
constexpr uint32_t GAUGE_STEP = 0x8004477C, SHOWN_EMPTY = 0x800449B0, LAG_UPDATE = 0x800449CC;
constexpr uint32_t REFILL_SIDE1 = 0x80043A0C;
constexpr uint32_t METER_ADD = 0x800451DC, METER_HALVE = 0x80045274, METER_AT_LEAST = 0x8004528C,
                   METER_FULL = 0x800452A0, METER_EMPTY = 0x800452B4, LOW_OR_FULL = 0x800452C0;
constexpr uint32_t SPLIT_DIGITS = 0x80045D38, POINTS_BY_COUNT = 0x80045DB4;
constexpr uint32_t COMBINED_TEST = 0x80045E4C, STATE_TEST = 0x80045EFC, TYPE_TEST = 0x80045F70,
                   TYPE_CASE_A = 0x80045F9C, TYPE_CASE_B = 0x80045FE8;
constexpr uint32_t FREEZE_IDLE = 0x80046054, SET_FREEZE_LATCH = 0x8004605C, FREEZE_LATCH_VALUE = 0x80046068,
                   RESET_FREEZE = 0x80046074, FREEZE_COUNTDOWN = 0x80046084, START_FREEZE = 0x80046090,
                   START_FREEZE_KEEP = 0x80046198, STEP_FREEZE = 0x80046298;

// ---- access forms ----

using rk::here;

constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
// gp-relative offset of a small-data word.
constexpr int16_t gp_off(uint32_t address) { return static_cast<int16_t>(address - GP_BASE); }

// One instruction that sets rt to value (li, lui, addiu, move, an ALU operation ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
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
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    return rk::lh(ctx, here(), rt, base, offset, is_signed);
}
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    rk::lb(ctx, rt, base, offset, is_signed);
}

// gp-relative forms (one instruction each).
inline bool lw_gp(CPUState* ctx, uint32_t rt, uint32_t address) { return lw_at(ctx, rt, rk::GP, gp_off(address)); }
inline bool lh_gp(CPUState* ctx, uint32_t rt, uint32_t address, bool is_signed)
{
    return lh_at(ctx, rt, rk::GP, gp_off(address), is_signed);
}
inline void lb_gp(CPUState* ctx, uint32_t rt, uint32_t address, bool is_signed)
{
    lb_at(ctx, rt, rk::GP, gp_off(address), is_signed);
}
inline bool sw_gp(CPUState* ctx, uint32_t rt, uint32_t address) { return sw_at(ctx, rt, rk::GP, gp_off(address)); }
inline bool sh_gp(CPUState* ctx, uint32_t rt, uint32_t address) { return sh_at(ctx, rt, rk::GP, gp_off(address)); }
inline void sb_gp(CPUState* ctx, uint32_t rt, uint32_t address) { sb_at(ctx, rt, rk::GP, gp_off(address)); }

// Absolute forms: lui of the base, then the access (two instructions). Loads use their
// destination as the base; stores use at.
inline bool lh_abs(CPUState* ctx, uint32_t rt, uint32_t address, bool is_signed)
{
    li(ctx, rt, hi_part(address));
    return lh_at(ctx, rt, rt, lo_part(address), is_signed);
}
inline bool sh_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    return sh_at(ctx, rt, rk::AT, lo_part(address));
}
inline void sb_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    sb_at(ctx, rt, rk::AT, lo_part(address));
}

// Charges the block's remaining instructions (branches, delay slots, register moves): the
// block sizes come from the routines' block addresses.
inline void fill(CPUState* ctx)
{
    if (rk::g_block.charged < rk::g_block.count)
        rk::steps(ctx, rk::g_block.count - rk::g_block.charged);
}

// Frame open (addiu sp, -size) and close.
inline void open_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
inline void close_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

inline uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

} // namespace game_gauges

namespace game_gauges {

// HUD packets.
constexpr uint32_t ROUND_MARKS = 0x800951D8;
constexpr uint32_t PORTRAIT_0 = 0x800953B8, PORTRAIT_1 = 0x80095408;

// Quad cuts and the portrait setter.
constexpr uint32_t MIRROR_BIT = 0x8001D1A4;  // a0 draw flags: v0 = a0 AND 1
constexpr uint32_t CUT_TOP = 0x80042A7C, CUT_HEIGHT = 0x80042B04, CUT_RIGHT = 0x80042B70, CUT_LEFT = 0x80042C4C,
                   QUAD_CUT = 0x80042D30, PORTRAIT_CLUT_RUN_ON = 0x80042FF0, PORTRAIT_CLUT = 0x80042FF4;
constexpr uint32_t ROUND_MARK_IMAGE = 0x80044B30;

void set_portrait_clut(CPUState* ctx);
void lag_update(CPUState* ctx);

} // namespace game_gauges

namespace game_gauges {

// SDK graphics and HUD text services.
constexpr uint32_t KEYED_VALUE = 0x8002CAA0;   // a0 key: v0 = the record's value (a CLUT id)
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;  // a0 mode, a1 rate, a2 x, a3 y: v0 = page word
constexpr uint32_t SET_DRAW_MODE = 0x80069F7C; // a0 packet, a1, a2, a3 page, sp+0x10 window
constexpr uint32_t LINK_PACKET = 0x8006BD9C;   // a0 entry, a1 packet
constexpr uint32_t SET_SEMI_TRANS = 0x8006BDFC, SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t INIT_POLY_FT4 = 0x8006BEDC, INIT_SPRITE_16 = 0x8006BF5C, INIT_SPRITE = 0x8006BF7C;
constexpr uint32_t FONT_GLYPH = 0x8003D070, DIGIT_GLYPH = 0x8003D08C;
constexpr uint32_t HUD_BUILD = 0x80043044;

// Match HUD packets (buffer b: + size x b; per side: + size x (2s + b)).
constexpr uint32_t PANEL_MODE = 0x80095048, TIMER_PANEL = 0x80095068, CLOCK_HAND = 0x80095098,
                   GAUGE_FRAMES = 0x800950E8, SIDE_LABELS = 0x80095138, PORTRAIT_0_MODE = 0x80095398,
                   PORTRAIT_1_MODE = 0x800953E8, FRAME_MODE = 0x80095438, TIMER_DIGIT = 0x80095458,
                   UNTIMED_GLYPH = 0x800954A8, GLYPH_MODE = 0x800954D8;

} // namespace game_gauges

namespace game_gauges {

constexpr uint32_t HUD_DRAW = 0x80043BC0;
constexpr uint32_t BUFFER_INDEX = 0x8007B9F8;
constexpr uint32_t ORDERING_TABLES = 0x80081130, DISPLAY_BUFFER_SIZE = 0x3DE8;
constexpr uint32_t MODE_PANEL_STEP = 0x8003C26C;   // game mode 2's panel
constexpr uint32_t SET_CLUT_COLOUR = 0x80021AE0;   // a0 CLUT, a1 index, a2 colour
constexpr uint32_t ROTATE_QUAD = 0x80020F50;       // a0 polygon, a1 angle

} // namespace game_gauges

namespace game_gauges {

constexpr uint32_t METER_BUILD = 0x80044BCC, METER_DRAW = 0x80044D90;
constexpr uint32_t METER_TILES = 0x800954F0, METER_FRAMES = 0x80095530, METER_MODES = 0x80095580;

void meter_full(CPUState* ctx);

} // namespace game_gauges

namespace game_gauges {

constexpr uint32_t SCORE_DRAW = 0x80045A8C, SET_DIGIT_GLYPH = 0x80045C34, SET_COUNTER_DIGITS = 0x80045C54;
constexpr uint32_t MESSAGE_FIRST = 0x800455B0, MESSAGE_SECOND = 0x800457D8;
constexpr uint32_t COUNTER_DIGITS = 0x80095598, COUNTER_MODES = 0x80095758;
constexpr uint32_t GLYPH_BASE_U = 0x8007BFA8, GLYPH_BASE_V = 0x8007BFA9;

} // namespace game_gauges

namespace game_gauges {

constexpr uint32_t SCORE_SPRITES_BUILD = 0x80045308;
constexpr uint32_t INIT_SPRITE_8 = 0x8006BF3C;
constexpr uint32_t MESSAGE_AREA_A = 0x80095778, MESSAGE_AREA_B = 0x80095978, SPARE_MODES = 0x80095B78;

} // namespace game_gauges

namespace game_gauges {

constexpr uint32_t MESSAGE_TEXTS_FIRST = 0x80072A5C, MESSAGE_TEXTS_SECOND = 0x80072AA0;
constexpr uint32_t MESSAGE_INDEX = 0x8007BB58, MESSAGE_INDEX_SPARE = 0x8007BB59;
constexpr uint32_t LETTER_GLYPH = 0x8003D0A4;  // a0 character, a1/a2 u/v bytes

} // namespace game_gauges

namespace game_gauges {

constexpr uint32_t MESSAGE_DRAW = 0x80042894, MESSAGE_DRAW_TAIL = 0x80042A54, MESSAGE_MARK = 0x8004252C;
constexpr uint32_t MESSAGE_TEXT = 0x80072A24;
constexpr uint32_t BOX_LEVEL = 0x8007BB52, BOX_STEP = 0x8007BB54;
constexpr uint32_t MESSAGE_MODE_A = 0x800947D8, MESSAGE_MODE_B = 0x800947F0, MESSAGE_BOX = 0x80094808,
                   MESSAGE_GLYPHS = 0x80094828, SIDE0_MARK = 0x80094FA8, SIDE1_MARK = 0x80094FC8;

void message_draw_tail(CPUState* ctx);

} // namespace game_gauges

namespace game_gauges {

constexpr uint32_t MESSAGE_BUILD = 0x80042660, MESSAGE_MARKS_BUILD = 0x80042324;
constexpr uint32_t STRING_LENGTH = 0x8006C0CC;
constexpr uint32_t MESSAGE_LENGTH = 0x8007BB50, MESSAGE_LETTERS = 0x8007BB4C;
constexpr uint32_t MESSAGE_LETTER_SPRITES = 0x80094FE8;

} // namespace game_gauges

namespace game_gauges {

// Match-end panels: the shared state, the band quad and draw mode, the letter rectangles.
constexpr uint32_t PANEL_LATCH = 0x8007BF64, PANEL_STATE = 0x8007BF6D, PANEL_COUNTER = 0x8007BF72;
constexpr uint32_t PANEL_QUAD = 0x80093E48, PANEL_DRAW_MODE = 0x80093B78;
constexpr uint32_t PANEL_A_BUILD = 0x80040BA8, PANEL_A_STEP = 0x80040F90, PANEL_B_BUILD = 0x80041430,
                   PANEL_B_STEP = 0x800416E4, PANEL_C_BUILD = 0x80041E78, PANEL_C_STEP = 0x80042120;
constexpr uint32_t PANEL_B_STATES = 0x800114C4;
constexpr uint32_t PANEL_A_WORD = 0x8007BB10, PANEL_A_SHORT_WORD = 0x8007BB38, PANEL_B_WORD = 0x8007BB3C,
                   PANEL_C_WORD = 0x8007BB44;
constexpr uint32_t SET_MATCH_BYTE = 0x800373EC;  // a0: match byte 0x80091FD9
constexpr uint32_t INIT_POLY_G4 = 0x8006BEFC;
constexpr uint32_t OT_LAST = ORDERING_TABLES + 4 * 31;

} // namespace game_gauges
