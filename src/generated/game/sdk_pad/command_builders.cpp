// Configuration commands: the setters that store one command with its parameters into a record,
// and the builder dispatcher that chooses the command for the port's configuration step.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t STEP_IDLE = 0, STEP_ENTER = 1, STEP_LEAVE = 0xFE, STEP_DONE = 0xFF;

// command; parameter address = record + 0x24; parameter = a1; count 1
bool set_one_parameter(CPUState* ctx, uint32_t command)
{
    li(ctx, V0, command);
    sb(ctx, here(), V0, A0, REC_PENDING);
    li(ctx, V0, reg(ctx, A0) + REC_PARAM_BYTE, mask(V0, A0));
    if (!sw(ctx, here(), V0, A0, REC_PARAMS))
        return false;
    sb(ctx, here(), A1, A0, REC_PARAM_BYTE);
    li(ctx, V0, 1);
    steps(ctx, 1);
    sb(ctx, here(), V0, A0, REC_PARAM_COUNT);
    return true;
}

// command; no parameters
bool set_no_parameter(CPUState* ctx, uint32_t command)
{
    li(ctx, V0, command);
    sb(ctx, here(), V0, A0, REC_PENDING);
    if (!sw(ctx, here(), ZERO, A0, REC_PARAMS))
        return false;
    steps(ctx, 1);
    sb(ctx, here(), ZERO, A0, REC_PARAM_COUNT);
    return true;
}

} // namespace

//@psx routine sdk_pad::set_config_mode 0x80070808:0x20
//@psx game 0x80070808 sdk_pad::set_config_mode
void set_config_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_CONFIG_MODE)
    PSX_BLOCK(ctx, 0x80070808, 8) {
        if (!set_one_parameter(ctx, 0x43))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::set_query_45 0x80070828:0x14
//@psx game 0x80070828 sdk_pad::set_query_45
void set_query_45(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_QUERY_45)
    PSX_BLOCK(ctx, 0x80070828, 5) {
        if (!set_no_parameter(ctx, 0x45))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::set_query_4c 0x8007083C:0x20
//@psx game 0x8007083C sdk_pad::set_query_4c
void set_query_4c(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_QUERY_4C)
    PSX_BLOCK(ctx, 0x8007083C, 8) {
        if (!set_one_parameter(ctx, 0x4C))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::set_query_46 0x8007085C:0x20
//@psx game 0x8007085C sdk_pad::set_query_46
void set_query_46(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_QUERY_46)
    PSX_BLOCK(ctx, 0x8007085C, 8) {
        if (!set_one_parameter(ctx, 0x46))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::set_query_47 0x8007087C:0x20
//@psx game 0x8007087C sdk_pad::set_query_47
void set_query_47(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_QUERY_47)
    PSX_BLOCK(ctx, 0x8007087C, 8) {
        if (!set_one_parameter(ctx, 0x47))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::set_query_4b 0x8007089C:0x14
//@psx game 0x8007089C sdk_pad::set_query_4b
void set_query_4b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_QUERY_4B)
    PSX_BLOCK(ctx, 0x8007089C, 5) {
        if (!set_no_parameter(ctx, 0x4B))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Builder dispatcher (a0 = record): configuration mode with kind 0 -> leave; else by the step:
// 1 enter, 0xFE leave, 2..0xFD the record's builder (or the default one); returns 0. s0 = record.

//@psx routine sdk_pad::builder_dispatch 0x80071540:0xD4
//@psx game 0x80071540 sdk_pad::builder_dispatch
//@psx game-resume 0x80071560 sdk_pad::builder_dispatch
//@psx game-resume 0x80071570 sdk_pad::builder_dispatch
//@psx game-resume 0x80071580 sdk_pad::builder_dispatch
//@psx game-resume 0x8007158C sdk_pad::builder_dispatch
//@psx game-resume 0x80071594 sdk_pad::builder_dispatch
//@psx game-resume 0x8007159C sdk_pad::builder_dispatch
//@psx game-resume 0x800715A8 sdk_pad::builder_dispatch
//@psx game-resume 0x800715B4 sdk_pad::builder_dispatch
//@psx game-resume 0x800715BC sdk_pad::builder_dispatch
//@psx game-resume 0x800715C4 sdk_pad::builder_dispatch
//@psx game-resume 0x800715CC sdk_pad::builder_dispatch
//@psx game-resume 0x800715D4 sdk_pad::builder_dispatch
//@psx game-resume 0x800715DC sdk_pad::builder_dispatch
//@psx game-resume 0x800715EC sdk_pad::builder_dispatch
//@psx game-resume 0x800715F4 sdk_pad::builder_dispatch
//@psx game-resume 0x800715FC sdk_pad::builder_dispatch
//@psx game-resume 0x80071604 sdk_pad::builder_dispatch
void builder_dispatch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILDER_DISPATCH)
    PSX_BLOCK(ctx, 0x80071540, 8) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        if (!lw(ctx, here(), V0, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        lb(ctx, V0, V0, 0, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != ID_CONFIG_MODE, 0x80071580, 0x80071560);
    }
    PSX_RESUME(0x80071560)
    PSX_BLOCK(ctx, 0x80071560, 4) {
        lb(ctx, V0, S0, REC_KIND, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80071580, 0x80071570);
    }
    // still in configuration mode with no kind: leave
    PSX_RESUME(0x80071570)
    PSX_BLOCK(ctx, 0x80071570, 4) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        li(ctx, A1, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_CONFIG_MODE, 0x80071604);
    }
    PSX_RESUME(0x80071580)
    PSX_BLOCK(ctx, 0x80071580, 3) {
        lb(ctx, V1, S0, REC_CONFIG_STEP, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x8007158C);
    }
    PSX_RESUME(0x8007158C)
    PSX_BLOCK(ctx, 0x8007158C, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == STEP_IDLE, 0x800715FC, 0x80071594);
    }
    PSX_RESUME(0x80071594)
    PSX_BLOCK(ctx, 0x80071594, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == STEP_DONE, 0x800715FC, 0x8007159C);
    }
    PSX_RESUME(0x8007159C)
    PSX_BLOCK(ctx, 0x8007159C, 3) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == STEP_ENTER, 0x800715A8, 0x800715B4);
    }
    PSX_RESUME(0x800715A8)
    PSX_BLOCK(ctx, 0x800715A8, 3) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        li(ctx, A1, 1);
        fill(ctx);
        PSX_CALL(ctx, SET_CONFIG_MODE, 0x800715FC);
    }
    PSX_RESUME(0x800715B4)
    PSX_BLOCK(ctx, 0x800715B4, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == STEP_LEAVE, 0x800715BC, 0x800715C4);
    }
    PSX_RESUME(0x800715BC)
    PSX_BLOCK(ctx, 0x800715BC, 2) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_CONFIG_MODE, 0x800715FC);
    }
    PSX_RESUME(0x800715C4)
    PSX_BLOCK(ctx, 0x800715C4, 2) {
        if (!lw(ctx, here(), V0, S0, REC_BUILDER))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x800715CC);
    }
    PSX_RESUME(0x800715CC)
    PSX_BLOCK(ctx, 0x800715CC, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800715D4, 0x800715DC);
    }
    PSX_RESUME(0x800715D4)
    PSX_BLOCK(ctx, 0x800715D4, 2) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        fill(ctx);
        PSX_CALL(ctx, DEFAULT_BUILDER, 0x800715EC);
    }
    PSX_RESUME(0x800715DC)
    PSX_BLOCK(ctx, 0x800715DC, 4) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x800715EC);
    }
    PSX_RESUME(0x800715EC)
    PSX_BLOCK(ctx, 0x800715EC, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800715F4);
    }
    PSX_RESUME(0x800715F4)
    PSX_BLOCK(ctx, 0x800715F4, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800715FC);
    }
    PSX_RESUME(0x800715FC)
    PSX_BLOCK(ctx, 0x800715FC, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80071604);
    }
    // return 0
    PSX_RESUME(0x80071604)
    PSX_BLOCK(ctx, 0x80071604, 4) {
        li(ctx, V0, 0);
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        set(ctx, SP, reg(ctx, SP) + 24);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
