// The match state area (side entries, contact slots, side object tables) and the routines that
// keep it: routine entries, neighbour entries, guest words and the small access forms.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define MATCH_TRY(access)                                                                          \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_match {

// ---- the match state area ----
constexpr uint32_t SIDE_ENTRIES = 0x80091270;
constexpr uint32_t SIDE_ENTRY_SIZE = 0xAC;
constexpr uint32_t SIDE_TABLES = 0x800913C8;
constexpr uint32_t SIDE_TABLE_SIZE = 0x600;
constexpr uint32_t TABLE_SLOTS = 64;
constexpr uint32_t TABLE_CONTACTS = 0x100;  // contact slots of a table, after its 64 words
constexpr uint32_t CONTACT_SIZE = 20;
constexpr uint32_t LIST_WORDS = 20;
constexpr uint32_t OBJECTS = 0x80089030;  // the object pool; entries 0 and 1 are the side objects
constexpr uint32_t OBJECT_SIZE = 0xFC;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8;
constexpr uint32_t SIDE_RECORD_SIZE = 0x2D0;

// SideEntry fields.
constexpr int16_t ENTRY_OBJECT = 0x2C, ENTRY_CONTACT = 0x30, ENTRY_REACTION = 0x3A, ENTRY_RECORD = 0x44,
                  ENTRY_GUARD = 0x48, ENTRY_FLAGS = 0x4A, ENTRY_CODE = 0x4C, ENTRY_LAST_CODE = 0x50,
                  ENTRY_WORD_54 = 0x54, ENTRY_LIST = 0x5C;
// GameObject and SideRecord fields.
constexpr int16_t OBJECT_Y = 0x14, OBJECT_EXTENT_RECORD = 0x30, OBJECT_SLOT = 0x4C;
constexpr int16_t RECORD_COUNTDOWN = 0x13A, RECORD_FLAG_BYTE = 0x147;

constexpr uint32_t entry_of(uint32_t side) { return SIDE_ENTRIES + SIDE_ENTRY_SIZE * side; }
constexpr uint32_t table_of(uint32_t side) { return SIDE_TABLES + SIDE_TABLE_SIZE * side; }
constexpr uint32_t record_of(uint32_t side) { return SIDE_RECORDS + SIDE_RECORD_SIZE * side; }

// ---- guest globals (gp-relative) ----
constexpr int16_t GP_COUNTDOWN = 0xD8;         // 0x8007BA84
constexpr int16_t GP_COUNTDOWN_ENABLE = 0xDC;  // 0x8007BA88
constexpr int16_t GP_MATCH_FLAG = 0x52C;       // 0x8007BED8
constexpr uint32_t REQUEST_BYTES = 0x8007BEE0;
constexpr uint32_t PHASE_BYTES = 0x8007BEB0;
constexpr uint32_t COUNT_BYTES = 0x8007BEB2;

// ---- routines of this area ----
constexpr uint32_t START_COUNTDOWN = 0x80030FE4;
constexpr uint32_t SET_COUNTDOWN_ENABLE = 0x80030FFC;
constexpr uint32_t SET_COUNTDOWN = 0x80031008;
constexpr uint32_t STEP_COUNTDOWN = 0x8003108C;
constexpr uint32_t COUNTDOWN_RUNS = 0x800310BC;
constexpr uint32_t CLEAR_COUNTDOWN = 0x800310E4;
constexpr uint32_t SET_MOTION_BYTE = 0x80030FC4;
constexpr uint32_t PROXIMITY_BIT = 0x80031300;
constexpr uint32_t GUARDING_BIT = 0x8003130C;
constexpr uint32_t CLEAR_STATE_BITS = 0x80031320;
constexpr uint32_t SET_RECORD_COUNTDOWN = 0x80031334;
constexpr uint32_t RECORD_COUNTDOWN_RUNS = 0x80031388;
constexpr uint32_t STEP_RECORD_COUNTDOWN = 0x80031394;
constexpr uint32_t COUNT_INPUT_CONDITIONS = 0x80031648;
constexpr uint32_t RESET_INPUT_CONDITIONS = 0x80031738;
constexpr uint32_t HEIGHT_REACHED = 0x800317C8;
constexpr uint32_t TABLE_HALF_2 = 0x80031F58;
constexpr uint32_t TABLE_HALF_3 = 0x80031F74;
constexpr uint32_t TABLE_HALF_4 = 0x80031F90;
constexpr uint32_t TABLE_HALF_PICKED = 0x80031FAC;
constexpr uint32_t TABLE_HALF_0 = 0x80031FD4;
constexpr uint32_t TABLE_HALF_1 = 0x80031FF0;
constexpr uint32_t RESET_MATCH = 0x8003200C;
constexpr uint32_t MATCH_FRAME_UPDATE = 0x800324EC;
constexpr uint32_t BIND_SIDE = 0x80032104;
constexpr uint32_t UNBIND_SIDE = 0x80032150;
constexpr uint32_t REGISTER_OBJECT = 0x80032184;
constexpr uint32_t UNREGISTER_OBJECT = 0x8003226C;
constexpr uint32_t SIDE_ENTRY = 0x800322EC;
constexpr uint32_t SIDE_TABLE = 0x80032318;
constexpr uint32_t SIDE_CONTACT = 0x80032334;
constexpr uint32_t TABLE_CONTACT = 0x80032360;
constexpr uint32_t SET_GUARD_MASK = 0x8003238C;
constexpr uint32_t GUARD_MET = 0x80032400;
constexpr uint32_t SEQUENCE_STEP = 0x80032448;

// ---- neighbours (other areas) ----
constexpr uint32_t FLAG_BIT_1_NOT_8 = 0x80019750;
constexpr uint32_t FLAG_BIT_2_NOT_4 = 0x8001978C;
constexpr uint32_t FLAG_BITS_2_4 = 0x800197A4;
constexpr uint32_t FLAG_BIT_40 = 0x800197F8;
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t COPY_8_BYTES = 0x80020508;
constexpr uint32_t WHOLE_UNITS = 0x800259C4;
constexpr uint32_t MATCH_SEQUENCE = 0x8002779C;
constexpr uint32_t SIDE_CONDITION = 0x8002BD6C;
constexpr uint32_t SIDE_SWITCH = 0x80035618;
constexpr uint32_t SET_ENTRY_FLAG_1 = 0x80035780;
constexpr uint32_t SET_ENTRY_FLAG_4 = 0x80035824;
constexpr uint32_t FREEZE_COUNTDOWN = 0x80046084;

// Messages of the fatal screen in the game's read-only data.
constexpr uint32_t TABLE_FULL_MESSAGE = 0x80011404;
constexpr uint32_t LIST_FULL_MESSAGE = 0x800113F0;

// ---- access forms ----

using rk::here;

constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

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

// Frame open (addiu sp, -size) and close (addiu sp, +size in the return's delay slot).
inline void open_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
inline void close_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// Routines of this area that others in it call natively.
void set_countdown_enable(CPUState* ctx);
void collect_bodies(CPUState* ctx);
void decide_outcome(CPUState* ctx);
void store_direction(CPUState* ctx);
void side_contact(CPUState* ctx);
void not_held_at_edge(CPUState* ctx);
void collect_hits(CPUState* ctx);
void trigger_hit_effect(CPUState* ctx);

} // namespace game_match
