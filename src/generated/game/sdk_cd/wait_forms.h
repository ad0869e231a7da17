// Block bodies that the library's three waits (the transmission's first-response wait, the
// completion wait and the data-ready wait) share: the time-out record, one pass's deadline and
// pass test, the controller index kept while polling, and the time-out report.
#pragma once

#include "cd_library.h"

namespace sdk_cd {

// After the frame sync (v0 = vblank count): deadline = v0 + 960, passes = 0, name text.
// addiu v0, 0x3C0; lui at; sw v0; lui at; sw zero; lui v0; addiu v0; lui at; sw v0: 9.
constexpr uint32_t ARM_RECORD = 9;
inline bool arm_record(CPUState* ctx, uint32_t name)
{
    rk::steps(ctx, 1);
    rk::set(ctx, rk::V0, rk::reg(ctx, rk::V0) + TIMEOUT_VBLANKS);
    if (!store_word(ctx, rk::V0, TIMEOUT_DEADLINE) || !store_word(ctx, rk::ZERO, TIMEOUT_PASSES))
        return false;
    la(ctx, rk::V0, name);
    return store_word(ctx, rk::V0, TIMEOUT_NAME);
}

// After the frame sync: v0 = 1 when the deadline (signed) is below the count.
// lui v1; lw v1; slt v0, v1, v0; bnez v0; nop: 5.
constexpr uint32_t DEADLINE_TEST = 5;
inline bool deadline_passed(CPUState* ctx)
{
    if (!load_word(ctx, rk::V1, TIMEOUT_DEADLINE))
        return false;
    rk::steps(ctx, 3);
    rk::set(ctx, rk::V0, static_cast<int32_t>(rk::reg(ctx, rk::V1)) < static_cast<int32_t>(rk::reg(ctx, rk::V0)));
    return true;
}

// passes + 1 stored; v1 = 0 when the value before was above the limit (signed).
// lui v1; lw v1; addiu v0, v1, 1; lui at; sw v0; lui at; ori at; slt v1, v1, at; beqz v1; nop: 10.
constexpr uint32_t PASS_TEST = 10;
inline bool count_pass(CPUState* ctx)
{
    if (!load_word(ctx, rk::V1, TIMEOUT_PASSES))
        return false;
    rk::steps(ctx, 1);
    rk::set(ctx, rk::V0, rk::reg(ctx, rk::V1) + 1);
    if (!store_word(ctx, rk::V0, TIMEOUT_PASSES))
        return false;
    rk::steps(ctx, 5);
    rk::set(ctx, rk::AT, TIMEOUT_PASS_LIMIT + 1);
    rk::set(ctx, rk::V1, static_cast<int32_t>(rk::reg(ctx, rk::V1)) < TIMEOUT_PASS_LIMIT + 1);
    return true;
}

// The controller index kept in rt: lui v0; lw v0, word; lbu v0, 0(v0); andi rt, v0, 3: 4.
constexpr uint32_t KEEP_INDEX = 4;
inline bool keep_index(CPUState* ctx, uint32_t rt)
{
    if (!cd_read(ctx, rk::V0, REG0_WORD))
        return false;
    rk::steps(ctx, 1);
    rk::set(ctx, rt, rk::reg(ctx, rk::V0) & REG0_INDEX);
    return true;
}

// The callback word at word into v0: lui v0; lw v0; nop; beqz v0; nop: 5.
constexpr uint32_t CALLBACK_TEST = 5;
inline bool load_callback(CPUState* ctx, uint32_t word)
{
    if (!load_word(ctx, rk::V0, word))
        return false;
    rk::steps(ctx, 3);
    return true;
}

// a0 = the kind byte, a1 = its response area, then jalr v0:
// lui a0; lbu a0; lui a1; jalr v0; addiu a1: 5.
constexpr uint32_t CALLBACK_CALL = 5;
inline void callback_arguments(CPUState* ctx, uint32_t kind, uint32_t area)
{
    load_byte(ctx, rk::A0, kind);
    rk::steps(ctx, 3);
    rk::set(ctx, rk::A1, area);
}

// The time-out line's values and the print call: a1 = the waiting routine's name, a2 = the
// command's name, a3 = the completion kind's name, sp+16 = the ready kind's name.
// lui a1; lw a1; lui v0; lbu v0; sll/lui/addu/lw a2; lui v0; lbu v0; sll/lui/addu/lw a3;
// lui v0; lbu v0; sll/lui/addu/lw v0; sw v0, 16(sp); lui a0; jal; addiu a0: 24.
constexpr uint32_t TIMEOUT_REPORT = 24;
inline bool timeout_report(CPUState* ctx)
{
    if (!load_word(ctx, rk::A1, TIMEOUT_NAME))
        return false;
    load_byte(ctx, rk::V0, LAST_COMMAND);
    if (!table_word(ctx, rk::A2, COMMAND_NAMES, rk::V0))
        return false;
    load_byte(ctx, rk::V0, COMPLETION_KIND);
    if (!table_word(ctx, rk::A3, KIND_NAMES, rk::V0))
        return false;
    load_byte(ctx, rk::V0, READY_KIND);
    if (!table_word(ctx, rk::V0, KIND_NAMES, rk::V0))
        return false;
    if (!rk::sw(ctx, here(), rk::V0, rk::SP, 16))
        return false;
    rk::steps(ctx, 3);
    rk::set(ctx, rk::A0, TIMEOUT_FORMAT);
    return true;
}

} // namespace sdk_cd
