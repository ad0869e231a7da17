// The default configuration query: 0x45 (counts), 0x4C (current identifier), then 0x47 for each
// data block (sizes); when the sizes are known and the tables fit into the record's 128-byte
// area, the capability tables are laid out there. Also the two setters that only store.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t STEP_COUNTS = 2, STEP_IDENTIFIER = 3, STEP_SIZES = 4, STEP_LEAVE = 0xFE, STEP_DONE = 0xFF;
constexpr uint32_t STATUS_TOO_BIG = 2;

// addiu sp, -24; sw s0, 16(sp); move s0, a0; sw ra, 20(sp)
bool enter_frame(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 24);
    if (!sw(ctx, here(), S0, SP, 16))
        return false;
    li(ctx, S0, reg(ctx, A0), mask(S0, A0));
    return sw(ctx, here(), RA, SP, 20);
}

// lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
bool leave_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
        return false;
    steps(ctx, 1);
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

} // namespace

// a0 = record, a1 = actuator value bytes, a2 = their number.

//@psx routine sdk_pad::set_actuator_values 0x8006FF5C:0xC
//@psx game 0x8006FF5C sdk_pad::set_actuator_values
void set_actuator_values(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_ACTUATOR_VALUES)
    PSX_BLOCK(ctx, 0x8006FF5C, 3) {
        if (!sw(ctx, here(), A1, A0, REC_ACT_VALUES))
            PSX_LEAVE();
        steps(ctx, 1);
        sb(ctx, here(), A2, A0, REC_ACT_VALUE_COUNT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = record, a1 = command byte, a2 = parameter address, a3 = parameter count.

//@psx routine sdk_pad::set_pending_command 0x8006FF68:0x10
//@psx game 0x8006FF68 sdk_pad::set_pending_command
void set_pending_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_PENDING_COMMAND)
    PSX_BLOCK(ctx, 0x8006FF68, 4) {
        sb(ctx, here(), A1, A0, REC_PENDING);
        if (!sw(ctx, here(), A2, A0, REC_PARAMS))
            PSX_LEAVE();
        steps(ctx, 1);
        sb(ctx, here(), A3, A0, REC_PARAM_COUNT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Default builder (a0 = record): step 2 -> 0x45; 3 -> 0x4C for the current identifier index;
// 4 -> 0x47 for data block +0x47; else nothing. s0 = record.

//@psx routine sdk_pad::default_builder 0x8006FF78:0x84
//@psx game 0x8006FF78 sdk_pad::default_builder
//@psx game-resume 0x8006FF90 sdk_pad::default_builder
//@psx game-resume 0x8006FF98 sdk_pad::default_builder
//@psx game-resume 0x8006FFA0 sdk_pad::default_builder
//@psx game-resume 0x8006FFA8 sdk_pad::default_builder
//@psx game-resume 0x8006FFB4 sdk_pad::default_builder
//@psx game-resume 0x8006FFBC sdk_pad::default_builder
//@psx game-resume 0x8006FFC4 sdk_pad::default_builder
//@psx game-resume 0x8006FFCC sdk_pad::default_builder
//@psx game-resume 0x8006FFD8 sdk_pad::default_builder
//@psx game-resume 0x8006FFE0 sdk_pad::default_builder
//@psx game-resume 0x8006FFEC sdk_pad::default_builder
void default_builder(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEFAULT_BUILDER)
    // frame; lbu v1, step; li v0, 3
    PSX_BLOCK(ctx, 0x8006FF78, 6) {
        if (!enter_frame(ctx))
            PSX_LEAVE();
        lb(ctx, V1, S0, REC_CONFIG_STEP, false);
        li(ctx, V0, STEP_IDENTIFIER);
        PSX_GOTO(ctx, 0x8006FF90);
    }
    // beq v1, v0 -> 0x4C; slti v0, v1, 4
    PSX_RESUME(0x8006FF90)
    PSX_BLOCK(ctx, 0x8006FF90, 2) {
        const bool identifier = reg(ctx, V1) == reg(ctx, V0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) < 4, mask(V0, V1));
        PSX_BRANCH(ctx, identifier, 0x8006FFCC, 0x8006FF98);
    }
    // beqz v0 -> 4 or above; li v0, 2
    PSX_RESUME(0x8006FF98)
    PSX_BLOCK(ctx, 0x8006FF98, 2) {
        const bool above = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, STEP_COUNTS);
        PSX_BRANCH(ctx, above, 0x8006FFA8, 0x8006FFA0);
    }
    PSX_RESUME(0x8006FFA0)
    PSX_BLOCK(ctx, 0x8006FFA0, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8006FFBC, 0x8006FFA8);
    }
    PSX_RESUME(0x8006FFA8)
    PSX_BLOCK(ctx, 0x8006FFA8, 3) {
        li(ctx, V0, STEP_SIZES);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8006FFE0, 0x8006FFB4);
    }
    // any other step: nothing
    PSX_RESUME(0x8006FFB4)
    PSX_BLOCK(ctx, 0x8006FFB4, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x8006FFEC);
    }
    PSX_RESUME(0x8006FFBC)
    PSX_BLOCK(ctx, 0x8006FFBC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SET_QUERY_45, 0x8006FFC4);
    }
    PSX_RESUME(0x8006FFC4)
    PSX_BLOCK(ctx, 0x8006FFC4, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x8006FFEC);
    }
    PSX_RESUME(0x8006FFCC)
    PSX_BLOCK(ctx, 0x8006FFCC, 3) {
        lb(ctx, A1, S0, REC_ID_INDEX, false);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SET_QUERY_4C, 0x8006FFD8);
    }
    PSX_RESUME(0x8006FFD8)
    PSX_BLOCK(ctx, 0x8006FFD8, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x8006FFEC);
    }
    PSX_RESUME(0x8006FFE0)
    PSX_BLOCK(ctx, 0x8006FFE0, 3) {
        lb(ctx, A1, S0, REC_CONFIG_ITEM, false);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, SET_QUERY_47, 0x8006FFEC);
    }
    PSX_RESUME(0x8006FFEC)
    PSX_BLOCK(ctx, 0x8006FFEC, 4) {
        if (!leave_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Default parser (a0 = record): 1 = step done, 0 = again (or the step was set here). s0 = record.
// Step 2 takes the counts of the 0x45 reply, step 3 the current identifier, step 4 sums the
// blocks' sizes and, after the last block, lays the tables out when they fit.

//@psx routine sdk_pad::default_parser 0x8006FFFC:0x14C
//@psx game 0x8006FFFC sdk_pad::default_parser
//@psx game-resume 0x8007001C sdk_pad::default_parser
//@psx game-resume 0x80070024 sdk_pad::default_parser
//@psx game-resume 0x8007002C sdk_pad::default_parser
//@psx game-resume 0x80070034 sdk_pad::default_parser
//@psx game-resume 0x80070040 sdk_pad::default_parser
//@psx game-resume 0x80070048 sdk_pad::default_parser
//@psx game-resume 0x80070088 sdk_pad::default_parser
//@psx game-resume 0x800700AC sdk_pad::default_parser
//@psx game-resume 0x800700E8 sdk_pad::default_parser
//@psx game-resume 0x800700F0 sdk_pad::default_parser
//@psx game-resume 0x800700F8 sdk_pad::default_parser
//@psx game-resume 0x80070104 sdk_pad::default_parser
//@psx game-resume 0x80070118 sdk_pad::default_parser
//@psx game-resume 0x80070128 sdk_pad::default_parser
//@psx game-resume 0x80070134 sdk_pad::default_parser
//@psx game-resume 0x80070138 sdk_pad::default_parser
void default_parser(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEFAULT_PARSER)
    // frame; lbu v1, step; li v0, 3; beq v1, v0 -> step 3; slti v0, v1, 4
    PSX_BLOCK(ctx, 0x8006FFFC, 8) {
        if (!enter_frame(ctx))
            PSX_LEAVE();
        lb(ctx, V1, S0, REC_CONFIG_STEP, false);
        li(ctx, V0, STEP_IDENTIFIER);
        const bool identifier = reg(ctx, V1) == reg(ctx, V0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) < 4, mask(V0, V1));
        PSX_BRANCH(ctx, identifier, 0x80070088, 0x8007001C);
    }
    // beqz v0 -> 4 or above; li v0, 2
    PSX_RESUME(0x8007001C)
    PSX_BLOCK(ctx, 0x8007001C, 2) {
        const bool above = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, STEP_COUNTS);
        PSX_BRANCH(ctx, above, 0x80070034, 0x80070024);
    }
    PSX_RESUME(0x80070024)
    PSX_BLOCK(ctx, 0x80070024, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80070048, 0x8007002C);
    }
    // any other step: j epilogue; li v0, 1
    PSX_RESUME(0x8007002C)
    PSX_BLOCK(ctx, 0x8007002C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80070138);
    }
    PSX_RESUME(0x80070034)
    PSX_BLOCK(ctx, 0x80070034, 3) {
        li(ctx, V0, STEP_SIZES);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800700AC, 0x80070040);
    }
    PSX_RESUME(0x80070040)
    PSX_BLOCK(ctx, 0x80070040, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80070138);
    }
    // 0x45 reply: identifier count, current identifier 0, current index, actuator count,
    // counted bytes 0, data-block count; 1
    PSX_RESUME(0x80070048)
    PSX_BLOCK(ctx, 0x80070048, 16) {
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        steps(ctx, 1);
        lb(ctx, V0, V1, 3, false);
        steps(ctx, 1);
        sb(ctx, here(), V0, S0, REC_ID_COUNT);
        if (!sh(ctx, here(), ZERO, S0, REC_ID_CURRENT))
            PSX_LEAVE();
        lb(ctx, V0, V1, 4, false);
        steps(ctx, 1);
        sb(ctx, here(), V0, S0, REC_ID_INDEX);
        lb(ctx, V0, V1, 5, false);
        sb(ctx, here(), V0, S0, REC_ACT_COUNT);
        if (!sw(ctx, here(), ZERO, S0, REC_BLOCK_BYTES))
            PSX_LEAVE();
        lb(ctx, V0, V1, 6, false);
        sb(ctx, here(), V0, S0, REC_BLOCK_COUNT);
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80070138);
    }
    // 0x4C reply: item index 0; current identifier = receive[4] * 256 + receive[5]; 1
    PSX_RESUME(0x80070088)
    PSX_BLOCK(ctx, 0x80070088, 9) {
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        sb(ctx, here(), ZERO, S0, REC_CONFIG_ITEM);
        lb(ctx, V0, V1, 4, false);
        lb(ctx, V1, V1, 5, false);
        li(ctx, V0, reg(ctx, V0) << 8, mask(V0));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1), mask(V0, V1));
        if (!sh(ctx, here(), V0, S0, REC_ID_CURRENT))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80070138);
    }
    // 0x47 reply for block i: counted += 8 + ((length + 3) & 0x1FC); item i + 1; another block -> 0
    PSX_RESUME(0x800700AC)
    PSX_BLOCK(ctx, 0x800700AC, 15) {
        if (!lw(ctx, here(), V0, S0, REC_RX_BUFFER) || !lw(ctx, here(), V1, S0, REC_BLOCK_BYTES))
            PSX_LEAVE();
        lb(ctx, V0, V0, 4, false);
        lb(ctx, A0, S0, REC_CONFIG_ITEM, false);
        li(ctx, V0, reg(ctx, V0) + 3, mask(V0));
        li(ctx, V0, reg(ctx, V0) & 0x1FC, mask(V0));
        li(ctx, V0, reg(ctx, V0) + 8, mask(V0));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0), mask(V1, V0));
        if (!sw(ctx, here(), V1, S0, REC_BLOCK_BYTES))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, A0) + 1, mask(A0));
        sb(ctx, here(), A0, S0, REC_CONFIG_ITEM);
        lb(ctx, V1, S0, REC_BLOCK_COUNT, false);
        li(ctx, A0, reg(ctx, A0) & 0xFF, mask(A0));
        li(ctx, V0, reg(ctx, A0) < reg(ctx, V1), mask(V0, A0, V1));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800700E8);
    }
    PSX_RESUME(0x800700E8)
    PSX_BLOCK(ctx, 0x800700E8, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80070134, 0x800700F0);
    }
    // the last block: the tables' size
    PSX_RESUME(0x800700F0)
    PSX_BLOCK(ctx, 0x800700F0, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        PSX_CALL(ctx, TABLE_SIZE, 0x800700F8);
    }
    // slti v0, v0, 129; beqz -> too big
    PSX_RESUME(0x800700F8)
    PSX_BLOCK(ctx, 0x800700F8, 3) {
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(CAP_AREA_SIZE + 1), mask(V0));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80070118, 0x80070104);
    }
    // too big: leave configuration, status 2; 0
    PSX_RESUME(0x80070104)
    PSX_BLOCK(ctx, 0x80070104, 5) {
        li(ctx, V0, STEP_LEAVE);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        li(ctx, V0, STATUS_TOO_BIG);
        steps(ctx, 1);
        sb(ctx, here(), V0, S0, REC_CONFIG_STATUS);
        PSX_GOTO(ctx, 0x80070134);
    }
    // step 0xFF; lay the tables out in the record's area (a0 = record)
    PSX_RESUME(0x80070118)
    PSX_BLOCK(ctx, 0x80070118, 4) {
        li(ctx, V0, STEP_DONE);
        li(ctx, A1, reg(ctx, S0) + REC_CAP_AREA, mask(A1, S0));
        steps(ctx, 1);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        PSX_CALL(ctx, LAY_OUT_TABLES, 0x80070128);
    }
    // step 2 whatever the layout gave
    PSX_RESUME(0x80070128)
    PSX_BLOCK(ctx, 0x80070128, 3) {
        li(ctx, V0, STEP_COUNTS);
        steps(ctx, 1);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        PSX_GOTO(ctx, 0x80070134);
    }
    PSX_RESUME(0x80070134)
    PSX_BLOCK(ctx, 0x80070134, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80070138);
    }
    PSX_RESUME(0x80070138)
    PSX_BLOCK(ctx, 0x80070138, 4) {
        if (!leave_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bytes the capability tables need (a0 = record): 4 * ((ids + 1) >> 1) + ((5 * actuators + 3) &
// 0xFFC) + 4 + the counted data-block bytes.

//@psx routine sdk_pad::table_size 0x80070148:0x38
//@psx game 0x80070148 sdk_pad::table_size
void table_size(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TABLE_SIZE)
    PSX_BLOCK(ctx, 0x80070148, 14) {
        lb(ctx, V0, A0, REC_ID_COUNT, false);
        lb(ctx, V1, A0, REC_ACT_COUNT, false);
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        li(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0)) >> 1), mask(V0));
        li(ctx, A1, reg(ctx, V1) << 2, mask(A1, V1));
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1), mask(A1, V1));
        li(ctx, A1, reg(ctx, A1) + 3, mask(A1));
        li(ctx, A1, reg(ctx, A1) & 0xFFC, mask(A1));
        li(ctx, V0, reg(ctx, V0) << 2, mask(V0));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1), mask(V0, A1));
        if (!lw(ctx, here(), V1, A0, REC_BLOCK_BYTES))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) + 4, mask(V0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
