// The keyed-record table, the side-condition evaluator with its condition routines and the
// condition-table switch: routine entries, neighbour entries, guest words and the small access
// forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define RECORDS_TRY(access)                                                                        \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_records {

// ---- keyed-record table ----
constexpr uint32_t KEYED_RESET = 0x8002C5E8;
constexpr uint32_t KEYED_REGISTER = 0x8002C630;
constexpr uint32_t KEYED_REGISTER_BODY = 0x8002C634;
constexpr uint32_t KEYED_RELEASE_KEY = 0x8002C774;
constexpr uint32_t KEYED_RELEASE_GROUP = 0x8002C884;
constexpr uint32_t KEYED_INDEX = 0x8002C970;
constexpr uint32_t KEYED_GROUP_INDEX = 0x8002C9D0;
constexpr uint32_t KEYED_SET_VALUE = 0x8002CA40;
constexpr uint32_t KEYED_VALUE = 0x8002CAA0;

constexpr uint32_t KEYED_TABLE = 0x80091070;
constexpr uint32_t KEYED_ENTRIES = 64;
constexpr uint32_t KEYED_ENTRY_SIZE = 8;
constexpr int16_t ENTRY_KEY = 0, ENTRY_VALUE = 4, ENTRY_GROUP = 6;
// gp-relative counters: the total and the four group counts (bytes).
constexpr int16_t KEYED_TOTAL_GP = 0x4E4;
constexpr int16_t KEYED_GROUP_COUNT_GP = 0x4E8;

// Messages of the fatal-error screen (game data).
constexpr uint32_t MSG_TABLE_FULL = 0x800107D0;
constexpr uint32_t MSG_RELEASE_MISSING = 0x800107E0;
constexpr uint32_t MSG_KEY_MISSING = 0x800107F4;
constexpr uint32_t MSG_NO_VALUE = 0x80010808;

// ---- side conditions ----
constexpr uint32_t CONDITION_EVALUATE = 0x8002BD6C;
constexpr uint32_t CONDITION_RETURN = 0x8002BE20;
constexpr uint32_t CONDITION_SWITCH = 0x8002BE34;
constexpr uint32_t CONDITION_TABLE = 0x800727DC;
constexpr int16_t VERDICT_GP = 0x4D4, INPUT_GP = 0x4D8, SIDE_GP = 0x4DC;

constexpr uint32_t INPUT_RECORDS = 0x80088DE0;
constexpr uint32_t INPUT_RECORD_SIZE = 0x128;
constexpr int16_t INPUT_ACTIVE = 0x123;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8;
constexpr uint32_t SIDE_RECORD_SIZE = 0x2D0;

// ---- neighbours (other areas) ----
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t SIDE_STATE_0_WITHOUT_3 = 0x80019750;
constexpr uint32_t SIDE_BIT_147 = 0x80031300;

// ---- small instruction forms ----

// An instruction setting a register to a value (li, move, addiu, ori, andi ...).
inline void li(CPUState* ctx, uint32_t r, uint32_t value)
{
    rk::steps(ctx, 1);
    rk::set(ctx, r, value);
}

// lw / sw / lhu / lh / sh / lbu / sb at the next instruction's address.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, rk::here(), rt, base, offset);
}
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, rk::here(), rt, base, offset);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, rk::here(), rt, base, offset, false);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, rk::here(), rt, base, offset, true);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, rk::here(), rt, base, offset);
}
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, false);
}
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, rk::here(), rt, base, offset);
}

// addiu sp, sp, -size / +size.
inline void open_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
inline void close_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// ---- routines ----
void keyed_reset(CPUState* ctx);
void keyed_register(CPUState* ctx);
void keyed_register_body(CPUState* ctx);
void keyed_release_key(CPUState* ctx);
void keyed_release_group(CPUState* ctx);
void keyed_index(CPUState* ctx);
void keyed_group_index(CPUState* ctx);
void keyed_set_value(CPUState* ctx);
void keyed_value(CPUState* ctx);
void evaluate_condition(CPUState* ctx);
void set_condition_switch(CPUState* ctx);

} // namespace game_records
