// The reply-parse dispatcher: the controller kind, the reply copied to the caller's buffer, the
// checks that forget a configuration no longer valid, and the configuration step advanced.
// s0 = record, s1 = the kind before this reply, s2 = copy index / step.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t KIND_CONFIG_MODE = 0xF;
constexpr uint32_t STEP_IDLE = 0, STEP_ENTER = 1, STEP_FIRST_COMMAND = 2, STEP_LEAVE = 0xFE, STEP_DONE = 0xFF;
constexpr uint32_t STATUS_STARTED = 1;

// v0 = slot 1 (lui; lw); a0 = s0
bool reset_call(CPUState* ctx)
{
    if (!load_global(ctx, V0, SLOT_RESET_PORT))
        return false;
    li(ctx, A0, reg(ctx, S0), mask(A0, S0));
    return true;
}

} // namespace

//@psx routine sdk_pad::parse_reply 0x80071614:0x264
//@psx game 0x80071614 sdk_pad::parse_reply
//@psx game-resume 0x80071644 sdk_pad::parse_reply
//@psx game-resume 0x8007164C sdk_pad::parse_reply
//@psx game-resume 0x80071680 sdk_pad::parse_reply
//@psx game-resume 0x800716AC sdk_pad::parse_reply
//@psx game-resume 0x800716C4 sdk_pad::parse_reply
//@psx game-resume 0x800716D4 sdk_pad::parse_reply
//@psx game-resume 0x800716E4 sdk_pad::parse_reply
//@psx game-resume 0x800716F4 sdk_pad::parse_reply
//@psx game-resume 0x800716FC sdk_pad::parse_reply
//@psx game-resume 0x80071704 sdk_pad::parse_reply
//@psx game-resume 0x80071714 sdk_pad::parse_reply
//@psx game-resume 0x80071724 sdk_pad::parse_reply
//@psx game-resume 0x80071734 sdk_pad::parse_reply
//@psx game-resume 0x80071748 sdk_pad::parse_reply
//@psx game-resume 0x80071764 sdk_pad::parse_reply
//@psx game-resume 0x8007177C sdk_pad::parse_reply
//@psx game-resume 0x80071790 sdk_pad::parse_reply
//@psx game-resume 0x800717A0 sdk_pad::parse_reply
//@psx game-resume 0x800717A8 sdk_pad::parse_reply
//@psx game-resume 0x800717B8 sdk_pad::parse_reply
//@psx game-resume 0x800717C4 sdk_pad::parse_reply
//@psx game-resume 0x800717CC sdk_pad::parse_reply
//@psx game-resume 0x800717D4 sdk_pad::parse_reply
//@psx game-resume 0x800717DC sdk_pad::parse_reply
//@psx game-resume 0x800717E4 sdk_pad::parse_reply
//@psx game-resume 0x800717EC sdk_pad::parse_reply
//@psx game-resume 0x800717F4 sdk_pad::parse_reply
//@psx game-resume 0x80071804 sdk_pad::parse_reply
//@psx game-resume 0x80071810 sdk_pad::parse_reply
//@psx game-resume 0x80071818 sdk_pad::parse_reply
//@psx game-resume 0x80071824 sdk_pad::parse_reply
//@psx game-resume 0x8007182C sdk_pad::parse_reply
//@psx game-resume 0x8007183C sdk_pad::parse_reply
//@psx game-resume 0x80071844 sdk_pad::parse_reply
//@psx game-resume 0x8007184C sdk_pad::parse_reply
//@psx game-resume 0x80071854 sdk_pad::parse_reply
//@psx game-resume 0x80071864 sdk_pad::parse_reply
void parse_reply(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PARSE_REPLY)
    // frame; s1 = old kind; kind = receive[0] >> 4, stored
    PSX_BLOCK(ctx, 0x80071614, 12) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) ||
            !sw(ctx, here(), RA, SP, 28))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        lb(ctx, S1, S0, REC_KIND, false);
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        lb(ctx, V0, V1, 0, false);
        li(ctx, V0, reg(ctx, V0) >> 4, mask(V0));
        sb(ctx, here(), V0, S0, REC_KIND);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071644);
    }
    PSX_RESUME(0x80071644)
    PSX_BLOCK(ctx, 0x80071644, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == KIND_CONFIG_MODE, 0x8007164C, 0x80071680);
    }
    // configuration mode: the old kind back, no copy
    PSX_RESUME(0x8007164C)
    PSX_BLOCK(ctx, 0x8007164C, 13) {
        sb(ctx, here(), S1, S0, REC_KIND);
        fill(ctx);
        PSX_GOTO(ctx, 0x800716D4);
    }
    // caller's buffer: 0, identification, then receive[2..index-1]
    PSX_RESUME(0x80071680)
    PSX_BLOCK(ctx, 0x80071680, 11) {
        if (!lw(ctx, here(), A1, S0, REC_RECEIVE) || !lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        sb(ctx, here(), ZERO, A1, 0);
        lb(ctx, V0, V1, 0, false);
        sb(ctx, here(), V0, A1, 1);
        li(ctx, S2, 2);
        fill(ctx);
        PSX_GOTO(ctx, 0x800716AC);
    }
    PSX_RESUME(0x800716AC)
    PSX_BLOCK(ctx, 0x800716AC, 6) {
        lb(ctx, V0, S0, REC_RX_INDEX, false);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S2)) < static_cast<int32_t>(reg(ctx, V0)), mask(V0, S2));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800716C4, 0x800716D4);
    }
    PSX_RESUME(0x800716C4)
    PSX_BLOCK(ctx, 0x800716C4, 5) {
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER) || !lw(ctx, here(), A1, S0, REC_RECEIVE))
            PSX_LEAVE();
        lb(ctx, V0, V1, static_cast<int16_t>(reg(ctx, S2)), false);
        sb(ctx, here(), V0, A1, static_cast<int16_t>(reg(ctx, S2)));
        li(ctx, S2, reg(ctx, S2) + 1, mask(S2));
        PSX_GOTO(ctx, 0x800716AC);
    }
    // receive[1] != 0 -> readiness
    PSX_RESUME(0x800716D4)
    PSX_BLOCK(ctx, 0x800716D4, 4) {
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        lb(ctx, V0, V1, 1, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80071734, 0x800716E4);
    }
    PSX_RESUME(0x800716E4)
    PSX_BLOCK(ctx, 0x800716E4, 4) {
        lb(ctx, V0, S0, REC_CONFIG_STEP, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != STEP_ENTER, 0x80071704, 0x800716F4);
    }
    PSX_RESUME(0x800716F4)
    PSX_BLOCK(ctx, 0x800716F4, 2) {
        if (!lw(ctx, here(), V0, S0, REC_BUILDER))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x800716FC);
    }
    // step 1 without a builder -> readiness
    PSX_RESUME(0x800716FC)
    PSX_BLOCK(ctx, 0x800716FC, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80071734, 0x80071704);
    }
    // refusal flag set -> readiness
    PSX_RESUME(0x80071704)
    PSX_BLOCK(ctx, 0x80071704, 4) {
        lb(ctx, V0, S0, REC_REFUSE_COMMANDS, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80071734, 0x80071714);
    }
    PSX_RESUME(0x80071714)
    PSX_BLOCK(ctx, 0x80071714, 4) {
        if (!reset_call(ctx))
            PSX_LEAVE();
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x80071724);
    }
    PSX_RESUME(0x80071724)
    PSX_BLOCK(ctx, 0x80071724, 4) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800717A0);
    }
    // readiness check
    PSX_RESUME(0x80071734)
    PSX_BLOCK(ctx, 0x80071734, 5) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        fill(ctx);
        PSX_CALL(ctx, READY_CHECK, 0x80071748);
    }
    // not ready or a taken command -> step 5
    PSX_RESUME(0x80071748)
    PSX_BLOCK(ctx, 0x80071748, 7) {
        lb(ctx, V1, S0, REC_TAKEN, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0 || reg(ctx, V1) != 0, 0x800717A0, 0x80071764);
    }
    PSX_RESUME(0x80071764)
    PSX_BLOCK(ctx, 0x80071764, 6) {
        lb(ctx, V0, S0, REC_RETRIES, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800717A0, 0x8007177C);
    }
    // the same kind as before -> step 5
    PSX_RESUME(0x8007177C)
    PSX_BLOCK(ctx, 0x8007177C, 5) {
        lb(ctx, V0, S0, REC_KIND, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x800717A0, 0x80071790);
    }
    // another controller: reset
    PSX_RESUME(0x80071790)
    PSX_BLOCK(ctx, 0x80071790, 4) {
        if (!reset_call(ctx))
            PSX_LEAVE();
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x800717A0);
    }
    // retries = 0
    PSX_RESUME(0x800717A0)
    PSX_BLOCK(ctx, 0x800717A0, 2) {
        sb(ctx, here(), ZERO, S0, REC_RETRIES);
        fill(ctx);
        PSX_GOTO(ctx, 0x800717A8);
    }
    // step outside 2..0xFD -> advance
    PSX_RESUME(0x800717A8)
    PSX_BLOCK(ctx, 0x800717A8, 4) {
        lb(ctx, V0, S0, REC_CONFIG_STEP, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) - STEP_FIRST_COMMAND >= STEP_LEAVE - STEP_FIRST_COMMAND, 0x800717D4,
                   0x800717B8);
    }
    // still in configuration mode (0xF3) -> advance
    PSX_RESUME(0x800717B8)
    PSX_BLOCK(ctx, 0x800717B8, 3) {
        if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        lb(ctx, V0, V1, 0, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == ID_CONFIG_MODE, 0x800717D4, 0x800717C4);
    }
    // left configuration mode during a sequence: reset
    PSX_RESUME(0x800717C4)
    PSX_BLOCK(ctx, 0x800717C4, 3) {
        if (!reset_call(ctx))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x800717CC);
    }
    PSX_RESUME(0x800717CC)
    PSX_BLOCK(ctx, 0x800717CC, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x800717D4);
    }
    // s2 = step
    PSX_RESUME(0x800717D4)
    PSX_BLOCK(ctx, 0x800717D4, 2) {
        lb(ctx, S2, S0, REC_CONFIG_STEP, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x800717DC);
    }
    PSX_RESUME(0x800717DC)
    PSX_BLOCK(ctx, 0x800717DC, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) == STEP_IDLE || reg(ctx, S2) == STEP_DONE, 0x800717EC, 0x800717E4);
    }
    // a plain poll's reply during the sequence -> return
    PSX_RESUME(0x800717E4)
    PSX_BLOCK(ctx, 0x800717E4, 2) {
        lb(ctx, V0, S0, REC_PENDING, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80071864, 0x800717EC);
    }
    PSX_RESUME(0x800717EC)
    PSX_BLOCK(ctx, 0x800717EC, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) == STEP_IDLE, 0x800717F4, 0x80071810);
    }
    // idle: a controller of nonzero kind starts the sequence
    PSX_RESUME(0x800717F4)
    PSX_BLOCK(ctx, 0x800717F4, 4) {
        lb(ctx, V0, S0, REC_KIND, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80071864, 0x80071804);
    }
    PSX_RESUME(0x80071804)
    PSX_BLOCK(ctx, 0x80071804, 3) {
        li(ctx, V0, STATUS_STARTED);
        sb(ctx, here(), V0, S0, REC_CONFIG_STATUS);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        PSX_GOTO(ctx, 0x80071864);
    }
    PSX_RESUME(0x80071810)
    PSX_BLOCK(ctx, 0x80071810, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) == STEP_ENTER, 0x80071818, 0x80071824);
    }
    // entered: item 0, step 2
    PSX_RESUME(0x80071818)
    PSX_BLOCK(ctx, 0x80071818, 3) {
        sb(ctx, here(), ZERO, S0, REC_CONFIG_ITEM);
        li(ctx, V0, STEP_FIRST_COMMAND);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        PSX_GOTO(ctx, 0x80071864);
    }
    PSX_RESUME(0x80071824)
    PSX_BLOCK(ctx, 0x80071824, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) == STEP_LEAVE, 0x8007182C, 0x8007183C);
    }
    PSX_RESUME(0x8007182C)
    PSX_BLOCK(ctx, 0x8007182C, 4) {
        li(ctx, V0, STEP_DONE);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071864);
    }
    PSX_RESUME(0x8007183C)
    PSX_BLOCK(ctx, 0x8007183C, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) == STEP_DONE, 0x80071864, 0x80071844);
    }
    PSX_RESUME(0x80071844)
    PSX_BLOCK(ctx, 0x80071844, 2) {
        if (!lw(ctx, here(), V0, S0, REC_PARSER))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x8007184C);
    }
    // the record's parser, else the default one
    PSX_RESUME(0x8007184C)
    PSX_BLOCK(ctx, 0x8007184C, 2) {
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0) ? reg(ctx, V0) : DEFAULT_PARSER, 0x80071854);
    }
    // step = step + the parser's result (byte)
    PSX_RESUME(0x80071854)
    PSX_BLOCK(ctx, 0x80071854, 4) {
        lb(ctx, V1, S0, REC_CONFIG_STEP, false);
        li(ctx, V1, (reg(ctx, V1) + reg(ctx, V0)) & 0xFF, mask(V1, V0));
        sb(ctx, here(), V1, S0, REC_CONFIG_STEP);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071864);
    }
    PSX_RESUME(0x80071864)
    PSX_BLOCK(ctx, 0x80071864, 5) {
        if (!lw(ctx, here(), RA, SP, 28) || !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) ||
            !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
