// The mode request: on a ready port, installs its builder (0x44 mode and lock, then 0x4D with
// the actuator map) and parser (same mode: on to 0xFE; another mode: reset, so the capabilities
// are read again).
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t STEP_MODE = 2, STEP_MAP = 3, STEP_LEAVE = 0xFE;

// command; parameter address = a0 + offset; count
bool set_command(CPUState* ctx, uint32_t command, int16_t params, uint32_t count)
{
    li(ctx, V0, command);
    sb(ctx, here(), V0, A0, REC_PENDING);
    li(ctx, V0, reg(ctx, A0) + params, mask(V0, A0));
    if (!sw(ctx, here(), V0, A0, REC_PARAMS))
        return false;
    li(ctx, V0, count);
    sb(ctx, here(), V0, A0, REC_PARAM_COUNT);
    return true;
}

} // namespace

// a0 = record, a1 = mode, a2 = lock: 1 accepted, 0 not ready. s0 = record, s1 = a1, s2 = a2.

//@psx routine sdk_pad::mode_request 0x800706BC:0x98
//@psx game 0x800706BC sdk_pad::mode_request
//@psx game-resume 0x800706F0 sdk_pad::mode_request
//@psx game-resume 0x800706F8 sdk_pad::mode_request
//@psx game-resume 0x80070738 sdk_pad::mode_request
void mode_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MODE_REQUEST)
    PSX_BLOCK(ctx, 0x800706BC, 13) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) ||
            !sw(ctx, here(), RA, SP, 28))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        li(ctx, S1, reg(ctx, A1), mask(S1, A1));
        li(ctx, S2, reg(ctx, A2), mask(S2, A2));
        if (!load_global(ctx, V0, SLOT_READY))
            PSX_LEAVE();
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x800706F0);
    }
    // not ready -> return 0
    PSX_RESUME(0x800706F0)
    PSX_BLOCK(ctx, 0x800706F0, 2) {
        const bool busy = reg(ctx, V0) != 0;
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, busy, 0x80070738, 0x800706F8);
    }
    // step 1; builder; parser; mode; lock; same-mode flag; return 1
    PSX_RESUME(0x800706F8)
    PSX_BLOCK(ctx, 0x800706F8, 16) {
        li(ctx, V0, 1);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        lui(ctx, V0, MODE_BUILDER);
        li(ctx, V0, MODE_BUILDER, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_BUILDER))
            PSX_LEAVE();
        lui(ctx, V0, MODE_PARSER);
        li(ctx, V0, MODE_PARSER, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_PARSER))
            PSX_LEAVE();
        sb(ctx, here(), S1, S0, REC_MODE);
        sb(ctx, here(), S2, S0, REC_LOCK);
        lb(ctx, V1, S0, REC_ID_INDEX, false);
        li(ctx, V0, (reg(ctx, S1) & 0xFF) == reg(ctx, V1), mask(V0, S1, V1));
        sb(ctx, here(), V0, S0, REC_SAME_MODE);
        li(ctx, V0, 1);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070738);
    }
    PSX_RESUME(0x80070738)
    PSX_BLOCK(ctx, 0x80070738, 7) {
        if (!lw(ctx, here(), RA, SP, 28) || !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) ||
            !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Builder: step 2 -> 0x44 (mode, lock); step 3 -> 0x4D (the actuator map); else nothing.

//@psx routine sdk_pad::mode_builder 0x80070754:0x54
//@psx game 0x80070754 sdk_pad::mode_builder
//@psx game-resume 0x80070764 sdk_pad::mode_builder
//@psx game-resume 0x8007076C sdk_pad::mode_builder
//@psx game-resume 0x80070774 sdk_pad::mode_builder
//@psx game-resume 0x8007078C sdk_pad::mode_builder
//@psx game-resume 0x800707A0 sdk_pad::mode_builder
void mode_builder(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MODE_BUILDER)
    PSX_BLOCK(ctx, 0x80070754, 4) {
        lb(ctx, V1, A0, REC_CONFIG_STEP, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == STEP_MODE, 0x80070774, 0x80070764);
    }
    PSX_RESUME(0x80070764)
    PSX_BLOCK(ctx, 0x80070764, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != STEP_MAP, 0x800707A0, 0x8007076C);
    }
    PSX_RESUME(0x8007076C)
    PSX_BLOCK(ctx, 0x8007076C, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x8007078C);
    }
    PSX_RESUME(0x80070774)
    PSX_BLOCK(ctx, 0x80070774, 6) {
        if (!set_command(ctx, 0x44, REC_MODE, 2))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x800707A0);
    }
    PSX_RESUME(0x8007078C)
    PSX_BLOCK(ctx, 0x8007078C, 6) {
        if (!set_command(ctx, 0x4D, REC_ACT_MAP, 6))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x800707A0);
    }
    PSX_RESUME(0x800707A0)
    PSX_BLOCK(ctx, 0x800707A0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Parser: another mode -> reset, 0; step 2 -> 1; else step 0xFE, 0. s0 = record.

//@psx routine sdk_pad::mode_parser 0x800707A8:0x60
//@psx game 0x800707A8 sdk_pad::mode_parser
//@psx game-resume 0x800707C0 sdk_pad::mode_parser
//@psx game-resume 0x800707D0 sdk_pad::mode_parser
//@psx game-resume 0x800707D8 sdk_pad::mode_parser
//@psx game-resume 0x800707E0 sdk_pad::mode_parser
//@psx game-resume 0x800707F4 sdk_pad::mode_parser
//@psx game-resume 0x800707F8 sdk_pad::mode_parser
void mode_parser(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MODE_PARSER)
    PSX_BLOCK(ctx, 0x800707A8, 6) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        lb(ctx, V0, S0, REC_SAME_MODE, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800707C0, 0x800707D8);
    }
    PSX_RESUME(0x800707C0)
    PSX_BLOCK(ctx, 0x800707C0, 4) {
        if (!load_global(ctx, V0, SLOT_RESET_PORT))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x800707D0);
    }
    PSX_RESUME(0x800707D0)
    PSX_BLOCK(ctx, 0x800707D0, 2) {
        li(ctx, V0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x800707F8);
    }
    PSX_RESUME(0x800707D8)
    PSX_BLOCK(ctx, 0x800707D8, 2) {
        lb(ctx, V1, S0, REC_CONFIG_STEP, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != STEP_MODE, 0x800707E0, 0x800707F4);
    }
    PSX_RESUME(0x800707E0)
    PSX_BLOCK(ctx, 0x800707E0, 5) {
        li(ctx, V0, STEP_LEAVE);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        li(ctx, V0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x800707F8);
    }
    PSX_RESUME(0x800707F4)
    PSX_BLOCK(ctx, 0x800707F4, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800707F8);
    }
    PSX_RESUME(0x800707F8)
    PSX_BLOCK(ctx, 0x800707F8, 4) {
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
