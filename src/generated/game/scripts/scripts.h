// Object scripts: routine entries, neighbour entries, object and side-record fields, and the
// small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define SCRIPTS_TRY(access)                                                                        \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_scripts {

// ---- routines of this area ----
constexpr uint32_t RUN_SCRIPT = 0x8002CB30;
constexpr uint32_t IS_END_OPCODE = 0x8002CBB4;
constexpr uint32_t ATTACH_UPDATE = 0x8002CF4C;
constexpr uint32_t STEP_SCRIPT = 0x8002D270;
constexpr uint32_t INSTRUCTION_LENGTH = 0x8002D388;
constexpr uint32_t NEXT_INSTRUCTION = 0x8002D404;
constexpr uint32_t PREVIOUS_INSTRUCTION = 0x8002D438;
constexpr uint32_t INTERPRET = 0x8002D46C;
constexpr uint32_t CASE_END = 0x8002D7B8;
constexpr uint32_t CASE_NONE = 0x8002D7C0;
constexpr uint32_t RESTART_FROM_NUMBERS = 0x8002D7DC;
constexpr uint32_t SHOW_FRAME = 0x8002D96C;
constexpr uint32_t YIELD = 0x8002DA40;
constexpr uint32_t STEP_HOOK = 0x8002DA48;
constexpr uint32_t SHOW_RECORD_FRAME = 0x8002DCE8;
constexpr uint32_t HOLD_WAIT = 0x8002DD5C;
constexpr uint32_t GO_BACK = 0x8002DD70;
constexpr uint32_t RESTART_SCRIPT = 0x8002E798;
constexpr uint32_t RESTART_SCRIPT_TAIL = 0x8002E800;
constexpr uint32_t END_SCRIPT = 0x8002E890;
constexpr uint32_t START_BY_NUMBER = 0x8002E9D8;
constexpr uint32_t START_SIDE_SCRIPT = 0x8002EAD4;
constexpr uint32_t SELECT_FRAME = 0x8002EC0C;
constexpr uint32_t START_PLAIN = 0x8002EC40;
constexpr uint32_t START_NEW_OBJECT = 0x8002ED08;
constexpr uint32_t START_NEW_OBJECT_TAIL = 0x8002ED44;
constexpr uint32_t TEST_CONDITION = 0x8002EDDC;
constexpr uint32_t CLASSIFY = 0x8002EFE8;

// ---- neighbours (other areas) ----
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t IS_SIDE_INDEX = 0x800195C0;
constexpr uint32_t SET_WAIT = 0x8002084C;
constexpr uint32_t BUILD_BOXES = 0x800264DC;
constexpr uint32_t FREE_OBJECT = 0x80026B08;
constexpr uint32_t OWNER_OF = 0x80026FDC;
constexpr uint32_t KEYED_INDEX_OF = 0x8002C970;
constexpr uint32_t COUNTDOWN_RUNS = 0x800310BC;
constexpr uint32_t FREE_FLAGGED_SIDE_OBJECTS = 0x80035470;
constexpr uint32_t SET_SIDE_WORD_50 = 0x80036514;
constexpr uint32_t FLIP_OPERATION = 0x8001D130;
constexpr uint32_t CREATE_OBJECT = 0x80026DA8;
constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t RANDOM_PICK = 0x80022888;
constexpr uint32_t SPLIT_BY_16 = 0x800227E8;
constexpr uint32_t KEY_ON_TONE = 0x8005D76C;
constexpr uint32_t SIDE_ENTRY_OF = 0x800322EC;
constexpr uint32_t FREE_SIDE_OBJECTS_BY_KEY = 0x80035504;
constexpr uint32_t BIT_0 = 0x8001D1A4;
constexpr uint32_t BIT_0_CLEAR = 0x8001D1B8;
constexpr uint32_t BIT_1_CLEAR_AS_2 = 0x8001D1C4;

// ---- game data ----
constexpr uint32_t LENGTH_TABLE = 0x80010988;
constexpr uint32_t CASE_TABLE = 0x80010D88;
constexpr uint32_t END_MODE_TABLE = 0x80011188;
constexpr uint32_t ATTACH_TABLE = 0x80010840;
constexpr uint32_t CONDITION_TABLE = 0x800111A0;
constexpr uint32_t LENGTH_MESSAGE = 0x80010820;
constexpr uint32_t SCRIPT_LISTS = 0x8007CF58;
constexpr uint32_t FRAME_IMAGE_LISTS = 0x80088CE0;
constexpr uint32_t OBJECT_POOL = 0x80089030;
constexpr uint32_t OBJECT_SIZE = 0xFC;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8;
constexpr uint32_t SIDE_RECORD_SIZE = 0x2D0;

// Statuses of an executed instruction.
constexpr uint32_t STATUS_YIELD = 0xFE, STATUS_JUMPED = 0x0C;
constexpr uint32_t END_OPCODE = 0xFF;

// GameObject fields.
constexpr int16_t OBJ_ATTACH_MODE = 0x00, OBJ_OWNER = 0x04, OBJ_FACING = 0x08, OBJ_FLIP = 0x0A,
                  OBJ_POS_X = 0x10, OBJ_POS_Y = 0x14, OBJ_POS_Z = 0x18, OBJ_ATTACH_DX = 0x24,
                  OBJ_ATTACH_DY = 0x28, OBJ_ATTACH_DZ = 0x2C, OBJ_FRAME_IMAGE = 0x30,
                  OBJ_SCRIPT_PTR = 0x34, OBJ_YIELD_PTR = 0x38, OBJ_SCRIPT_RECORD = 0x3C,
                  OBJ_FRAME_NO = 0x42, OBJ_SCRIPT_NO = 0x44, OBJ_VARIANT = 0x46, OBJ_PREV_VARIANT = 0x48,
                  OBJ_SCRIPT_STATE = 0x4A, OBJ_WAIT = 0x4B, OBJ_POOL_INDEX = 0x58, OBJ_SCRIPT_FLAGS = 0x66,
                  OBJ_PIVOT_DX = 0x68, OBJ_PIVOT_DY = 0x69, OBJ_PENDING = 0x6A, OBJ_BOX_FLAGS = 0x6C,
                  OBJ_BOX_COUNT = 0x70, OBJ_BOXES = 0x74, OBJ_KEYED_INDEX = 0xE4, OBJ_SCRIPT_FLAG = 0xF8;
// SideRecord fields.
constexpr int16_t SIDE_COUNTER = 0x36, SIDE_FLAGS = 0x3A, SIDE_BOX_TEST_SKIP = 0x12A, SIDE_SCRIPT_MARK = 0x12B,
                  SIDE_HISTORY_COUNT = 0x14F, SIDE_HISTORY = 0x150;
// ScriptInstruction operands.
constexpr int16_t INS_BYTE_1 = 1, INS_HALF_2 = 2;

// ---- access forms ----

using rk::here;

constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// One instruction that sets rt to value (li, lui, addiu, move, an ALU result ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, false);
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

// addiu sp, -size / addiu sp, size (1 instruction each).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}
inline void close_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

// The side record of a side index (no bound: the guest computes it for any index).
constexpr uint32_t side_record(uint32_t side) { return SIDE_RECORDS + SIDE_RECORD_SIZE * side; }

// v = index × 0x2D0, the side record's offset (4 shifts and adds).
inline void side_offset(CPUState* ctx, uint32_t v, uint32_t index_reg)
{
    rk::steps(ctx, 3);
    li(ctx, v, rk::reg(ctx, index_reg) * SIDE_RECORD_SIZE);
}

// The script record of number n (n × 4 as a full word) in the list of the object's record:
// lw v0, keyed_index(o); sll v0, 2; lui at; addu at, v0; lw v0, lists(at); sll v1, n, 2;
// addu v1, v0; lw v1, 0(v1)  (v1 = the record)
inline bool look_up_record(CPUState* ctx, uint32_t o, uint32_t n)
{
    if (!lw_at(ctx, rk::V0, o, OBJ_KEYED_INDEX))
        return false;
    li(ctx, rk::V0, rk::reg(ctx, rk::V0) << 2);
    li(ctx, rk::AT, hi_part(SCRIPT_LISTS));
    li(ctx, rk::AT, rk::reg(ctx, rk::AT) + rk::reg(ctx, rk::V0));
    if (!lw_at(ctx, rk::V0, rk::AT, lo_part(SCRIPT_LISTS)))
        return false;
    li(ctx, rk::V1, rk::reg(ctx, n) << 2);
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) + rk::reg(ctx, rk::V0));
    return lw_at(ctx, rk::V1, rk::V1, 0);
}

// sw v1, script_record(o); addiu v1, 8; sw v1, script_ptr(o)
inline bool point_at_record(CPUState* ctx, uint32_t o)
{
    if (!sw_at(ctx, rk::V1, o, OBJ_SCRIPT_RECORD))
        return false;
    li(ctx, rk::V1, rk::reg(ctx, rk::V1) + 8);
    return sw_at(ctx, rk::V1, o, OBJ_SCRIPT_PTR);
}

// ---- the run loop (every runner repeats it; o = the object's register) ----

// lw a0, script_ptr(o); jal <interpreter or advance>; move a1, o (or nop)
inline bool loop_fetch(CPUState* ctx, uint32_t o, bool pass_object)
{
    if (!lw_at(ctx, rk::A0, o, OBJ_SCRIPT_PTR))
        return false;
    rk::steps(ctx, 1);
    if (pass_object)
        li(ctx, rk::A1, rk::reg(ctx, o));
    else
        rk::steps(ctx, 1);
    return true;
}

// j <next>; sw v0, script_ptr(o)
inline bool loop_store(CPUState* ctx, uint32_t o)
{
    rk::steps(ctx, 1);
    return sw_at(ctx, rk::V0, o, OBJ_SCRIPT_PTR);
}

// ---- routines (for the native calls between them) ----
void instruction_length_body(CPUState* ctx, uint32_t entry);
void next_instruction(CPUState* ctx);
void previous_instruction(CPUState* ctx);
void interpreter_body(CPUState* ctx, uint32_t entry);
void restart_script_tail(CPUState* ctx);
void start_new_object_tail(CPUState* ctx);
void bit_1000_set(CPUState* ctx);
void condition_body(CPUState* ctx, uint32_t entry);

} // namespace game_scripts
