// The input-sequence matcher: one frame of every sequence of a side's table against the side's
// input record; returns the largest result of the sequences that completed (0 when the
// record's flag bit 0x4 is set or the side's input is not active). The test of that flag bit.
#include "layers.h"

namespace game_layers {

using namespace rk;

void match_sequences(CPUState* ctx);

namespace {

constexpr uint32_t TABLES = 0x8008F658;
constexpr uint32_t INPUT_RECORDS = 0x80088DE0;
constexpr uint32_t INPUT_RECORD_SIZE = 0x128;
constexpr uint32_t FREEZE_ACTIVE = 0x80046318;
constexpr uint32_t MSG_BAD_KIND = 0x80010798, MSG_BAD_STATE = 0x800107AC;
constexpr uint32_t PASSED = 0x14, FAILED = 0x15, HELD = 0x16, WAITING = 0x17;
constexpr uint32_t KIND_HOLD = 1, KIND_EXACT = 2, KIND_ANY_HELD = 7, KIND_ANY_NEW = 8, KIND_STALL = 0xFF;
constexpr uint32_t MATCH_FRAME = 0x60;
constexpr int16_t A3_SLOT = 0x10, TEMP_TIMER = 0x1A, TEMP_STATE = 0x1C, MATCH_SAVES = 0x30;
// Record fields: entry (s3) +0 first step, +2 step count, +4 result, +8 current step, +0xA..+0x10
// the current step's copy; progress (s4) +0 step number, +2 timer, +4 state; input record (s1).
constexpr int16_t IN_HELD = 6, IN_DIRECTION = 8, IN_NEW_HIGH = 0x10, IN_NEW_LOW = 0x12, IN_RELEASED_LOW = 0x1A,
                  IN_ACTIVE = 0x123;

// Estimates: the compare chains of the kind and state dispatch and of the step tests.
constexpr uint32_t KIND_CHAIN = 10;
constexpr uint32_t STATE_CHAIN = 8;
constexpr uint32_t EXACT_COMPARES = 6;
constexpr uint32_t DIAGONAL_COMPARES = 8;

bool is_diagonal(uint32_t v) { return v == 0xC000 || v == 0x6000 || v == 0x9000 || v == 0x3000; }

// lhu t0, 0xC(s3) (operand); lhu v0, 8(s1); lhu v1, 0x12(s1); lhu t1, 0x1A(s1)
bool step_inputs(CPUState* ctx)
{
    return lh_at(ctx, T0, S3, 0xC, false) && lh_at(ctx, V0, S1, IN_DIRECTION, false) &&
           lh_at(ctx, V1, S1, IN_NEW_LOW, false) && lh_at(ctx, T1, S1, IN_RELEASED_LOW, false);
}

// sw a3, 16(sp); lui a0; addiu a0 (message); jal fatal; move a1, zero
bool fatal_arguments(CPUState* ctx, uint32_t message)
{
    if (!sw_at(ctx, A3, SP, A3_SLOT))
        return false;
    la(ctx, A0, message);
    steps(ctx, 1);
    li(ctx, A1, 0);
    return true;
}

} // namespace

// nop; runs on into the matcher.
//@psx routine game_layers::match_sequences_nop 0x80027798:0x4
//@psx game 0x80027798 game_layers::match_sequences_nop
void match_sequences_nop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80027798)
    PSX_BLOCK(ctx, 0x80027798, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE_WITH(ctx, 0x8002779C, match_sequences(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of side a0's sequences. s0 = the table, s1 = the input record, s2 = the entry
// index, s3 = the entry record, s4 = its progress record, s5 = the best result, a3 = 0x17
// (kept at sp+16 around the calls); a temporary progress record for the look-ahead at sp+0x18.
//@psx routine game_layers::match_sequences 0x8002779C:0x650
//@psx game 0x8002779C game_layers::match_sequences
//@psx game-resume 0x80027810 game_layers::match_sequences
//@psx game-resume 0x80027844 game_layers::match_sequences
//@psx game-resume 0x80027850 game_layers::match_sequences
//@psx game-resume 0x80027860 game_layers::match_sequences
//@psx game-resume 0x80027890 game_layers::match_sequences
//@psx game-resume 0x800278B4 game_layers::match_sequences
//@psx game-resume 0x800278BC game_layers::match_sequences
//@psx game-resume 0x800278C8 game_layers::match_sequences
//@psx game-resume 0x800278D8 game_layers::match_sequences
//@psx game-resume 0x800278E0 game_layers::match_sequences
//@psx game-resume 0x80027910 game_layers::match_sequences
//@psx game-resume 0x80027934 game_layers::match_sequences
//@psx game-resume 0x80027980 game_layers::match_sequences
//@psx game-resume 0x80027988 game_layers::match_sequences
//@psx game-resume 0x8002799C game_layers::match_sequences
//@psx game-resume 0x800279A4 game_layers::match_sequences
//@psx game-resume 0x800279B0 game_layers::match_sequences
//@psx game-resume 0x800279CC game_layers::match_sequences
//@psx game-resume 0x800279D0 game_layers::match_sequences
//@psx game-resume 0x800279E8 game_layers::match_sequences
//@psx game-resume 0x800279F8 game_layers::match_sequences
//@psx game-resume 0x80027A14 game_layers::match_sequences
//@psx game-resume 0x80027A54 game_layers::match_sequences
//@psx game-resume 0x80027A70 game_layers::match_sequences
//@psx game-resume 0x80027A78 game_layers::match_sequences
//@psx game-resume 0x80027A8C game_layers::match_sequences
//@psx game-resume 0x80027AB4 game_layers::match_sequences
//@psx game-resume 0x80027AC8 game_layers::match_sequences
//@psx game-resume 0x80027AEC game_layers::match_sequences
//@psx game-resume 0x80027B10 game_layers::match_sequences
//@psx game-resume 0x80027B18 game_layers::match_sequences
//@psx game-resume 0x80027B28 game_layers::match_sequences
//@psx game-resume 0x80027B60 game_layers::match_sequences
//@psx game-resume 0x80027B74 game_layers::match_sequences
//@psx game-resume 0x80027B78 game_layers::match_sequences
//@psx game-resume 0x80027B90 game_layers::match_sequences
//@psx game-resume 0x80027B9C game_layers::match_sequences
//@psx game-resume 0x80027BAC game_layers::match_sequences
//@psx game-resume 0x80027BBC game_layers::match_sequences
//@psx game-resume 0x80027BC0 game_layers::match_sequences
void match_sequences(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002779C)
    // addiu sp, -0x60; sw s0-s7, fp, ra; li a3, 0x17; s0 = T; s1 = R; best 0; i 0;
    // lhu v0, 0(s0); beq v0, zero, finish; nop
    PSX_BLOCK(ctx, 0x8002779C, 29) {
        open_frame(ctx, MATCH_FRAME);
        LAYERS_TRY(save_regs(ctx, here(), MATCH_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, A3, WAITING);
        li(ctx, T0, reg(ctx, A0) << 10);
        li(ctx, T1, reg(ctx, A0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, S0, TABLES);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, T0));
        li(ctx, T1, INPUT_RECORD_SIZE);
        mult(ctx, A0, T1);
        mflo(ctx, T1);
        la(ctx, S1, INPUT_RECORDS);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, T1));
        li(ctx, S5, 0);
        LAYERS_TRY(lh_at(ctx, V0, S0, 0, false));
        li(ctx, S2, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80027B90, 0x80027810);
    }
    // The entry's records; slti v0, s2, 13; bne v0, zero, evaluate; nop
    PSX_RESUME(0x80027810)
    PSX_BLOCK(ctx, 0x80027810, 13) {
        li(ctx, T0, reg(ctx, S2) << 3);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S2));
        li(ctx, T0, reg(ctx, T0) << 1);
        li(ctx, S3, reg(ctx, S0) + reg(ctx, T0));
        li(ctx, S3, reg(ctx, S3) + 0x282);
        li(ctx, T1, reg(ctx, S2) << 1);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, S2));
        li(ctx, T1, reg(ctx, T1) << 1);
        li(ctx, S4, reg(ctx, S0) + reg(ctx, T1));
        li(ctx, S4, reg(ctx, S4) + 0x3A2);
        li(ctx, V0, sreg(ctx, S2) < 13 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80027860, 0x80027844);
    }
    // Entries 13 on only while the freeze test answers 1: sw a3; jal; nop
    PSX_RESUME(0x80027844)
    PSX_BLOCK(ctx, 0x80027844, 3) {
        LAYERS_TRY(sw_at(ctx, A3, SP, A3_SLOT));
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_ACTIVE, 0x80027850);
    }
    PSX_RESUME(0x80027850)
    PSX_BLOCK(ctx, 0x80027850, 4) {
        LAYERS_TRY(lw_at(ctx, A3, SP, A3_SLOT));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80027B78, 0x80027860);
    }
    // The current step by its kind.
    PSX_RESUME(0x80027860)
    PSX_BLOCK(ctx, 0x80027860, 2 + KIND_CHAIN) {
        LAYERS_TRY(lh_at(ctx, V0, S3, 0xA, false));
        steps(ctx, 1 + KIND_CHAIN);
        switch (reg(ctx, V0)) {
        case KIND_HOLD: PSX_GOTO(ctx, 0x80027890);
        case KIND_EXACT: PSX_GOTO(ctx, 0x800278E0);
        case KIND_ANY_HELD: PSX_GOTO(ctx, 0x80027910);
        case KIND_ANY_NEW: PSX_GOTO(ctx, 0x80027934);
        case KIND_STALL: PSX_GOTO(ctx, 0x80027980);
        default: PSX_GOTO(ctx, 0x80027988);
        }
    }
    // Hold: lhu v0, timer; nop; addiu v0, -1; sh v0, timer; lhu v1, held; lhu t0, operand;
    // and v1, t0; beq v1, zero, released; andi v0, 0xFFFF
    PSX_RESUME(0x80027890)
    PSX_BLOCK(ctx, 0x80027890, 9) {
        LAYERS_TRY(lh_at(ctx, V0, S4, 2, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        LAYERS_TRY(sh_at(ctx, V0, S4, 2));
        LAYERS_TRY(lh_at(ctx, V1, S1, IN_HELD, false));
        LAYERS_TRY(lh_at(ctx, T0, S3, 0xC, false));
        li(ctx, V1, reg(ctx, V1) & reg(ctx, T0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800278C8, 0x800278B4);
    }
    // bne v0, zero, look-ahead; nop
    PSX_RESUME(0x800278B4)
    PSX_BLOCK(ctx, 0x800278B4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800279D0, 0x800278BC);
    }
    // li t0, 0x16; j look-ahead; sh t0, state
    PSX_RESUME(0x800278BC)
    PSX_BLOCK(ctx, 0x800278BC, 3) {
        li(ctx, T0, HELD);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, T0, S4, 4));
        PSX_GOTO(ctx, 0x800279D0);
    }
    // lhu v0, state; li t0, 0x16; beq v0, t0, passed; nop
    PSX_RESUME(0x800278C8)
    PSX_BLOCK(ctx, 0x800278C8, 4) {
        LAYERS_TRY(lh_at(ctx, V0, S4, 4, false));
        li(ctx, T0, HELD);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0x800279A4, 0x800278D8);
    }
    // bne v0, a3, look-ahead; li t0, 0x15
    PSX_RESUME(0x800278D8)
    PSX_BLOCK(ctx, 0x800278D8, 2) {
        steps(ctx, 1);
        li(ctx, T0, FAILED);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A3), 0x800279D0, 0x800279CC);
    }
    // Exact: the operand equals +8, +0x12 or +0x1A.
    PSX_RESUME(0x800278E0)
    PSX_BLOCK(ctx, 0x800278E0, 6 + EXACT_COMPARES) {
        LAYERS_TRY(step_inputs(ctx));
        steps(ctx, EXACT_COMPARES + 2);
        {
            const uint32_t op = reg(ctx, T0);
            const bool ok = op == reg(ctx, V0) || op == reg(ctx, V1) || op == reg(ctx, T1);
            PSX_BRANCH(ctx, ok, 0x800279A4, 0x800279B0);
        }
    }
    // Any held: the operand shares a bit with +8, +0x12 or +0x1A.
    PSX_RESUME(0x80027910)
    PSX_BLOCK(ctx, 0x80027910, 9) {
        LAYERS_TRY(step_inputs(ctx));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, T0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800279A4, 0x800279B0);
    }
    // Any new: a diagonal operand equal to +8, or a bit shared with +0x10, +0x12 or +0x1A.
    PSX_RESUME(0x80027934)
    PSX_BLOCK(ctx, 0x80027934, 11 + DIAGONAL_COMPARES) {
        LAYERS_TRY(step_inputs(ctx));
        LAYERS_TRY(lh_at(ctx, T2, S1, IN_NEW_HIGH, false));
        steps(ctx, DIAGONAL_COMPARES);
        {
            const uint32_t op = reg(ctx, T0);
            const bool diagonal = is_diagonal(op) && reg(ctx, V0) == op;
            li(ctx, V0, reg(ctx, T2) | reg(ctx, V1));
            li(ctx, V0, reg(ctx, V0) | reg(ctx, T1));
            li(ctx, V0, reg(ctx, V0) & op);
            li(ctx, V0, diagonal || reg(ctx, V0) != 0 ? 1 : 0);
            steps(ctx, 2);
            PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800279A4, 0x800279B0);
        }
    }
    // Stall: j look-ahead; sh a3, state
    PSX_RESUME(0x80027980)
    PSX_BLOCK(ctx, 0x80027980, 2) {
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, A3, S4, 4));
        PSX_GOTO(ctx, 0x800279D0);
    }
    // Any other kind: the fatal screen; the state is left.
    PSX_RESUME(0x80027988)
    PSX_BLOCK(ctx, 0x80027988, 5) {
        LAYERS_TRY(fatal_arguments(ctx, MSG_BAD_KIND));
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002799C);
    }
    PSX_RESUME(0x8002799C)
    PSX_BLOCK(ctx, 0x8002799C, 2) {
        LAYERS_TRY(lw_at(ctx, A3, SP, A3_SLOT));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800279D0);
    }
    // li t0, 0x14; j look-ahead; sh t0, state
    PSX_RESUME(0x800279A4)
    PSX_BLOCK(ctx, 0x800279A4, 3) {
        li(ctx, T0, PASSED);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, T0, S4, 4));
        PSX_GOTO(ctx, 0x800279D0);
    }
    // lhu v0, timer; nop; addiu v0, -1; andi v0, 0xFFFF; sh v0, timer; bne v0, zero,
    // look-ahead; li t0, 0x15
    PSX_RESUME(0x800279B0)
    PSX_BLOCK(ctx, 0x800279B0, 7) {
        LAYERS_TRY(lh_at(ctx, V0, S4, 2, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        LAYERS_TRY(sh_at(ctx, V0, S4, 2));
        steps(ctx, 1);
        li(ctx, T0, FAILED);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800279D0, 0x800279CC);
    }
    // sh t0, state
    PSX_RESUME(0x800279CC)
    PSX_BLOCK(ctx, 0x800279CC, 1) {
        LAYERS_TRY(sh_at(ctx, T0, S4, 4));
        PSX_GOTO(ctx, 0x800279D0);
    }
    // Look-ahead: lhu v0, step number; lhu v1, step count; nop; addiu v1, -1; bne v0, v1,
    // state; nop
    PSX_RESUME(0x800279D0)
    PSX_BLOCK(ctx, 0x800279D0, 6) {
        LAYERS_TRY(lh_at(ctx, V0, S4, 0, false));
        LAYERS_TRY(lh_at(ctx, V1, S3, 2, false));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) - 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80027A8C, 0x800279E8);
    }
    // lhu t0, state; li t1, 0x14; bne t0, t1, state; nop
    PSX_RESUME(0x800279E8)
    PSX_BLOCK(ctx, 0x800279E8, 4) {
        LAYERS_TRY(lh_at(ctx, T0, S4, 4, false));
        li(ctx, T1, PASSED);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0x80027A8C, 0x800279F8);
    }
    // The next step N at raw index curStep + 4: lhu v0, curStep; sll v0, 1; addu t2, s0, v0;
    // lhu t3, 0xA(t2); li t1, 2; bne t3, t1, state; nop
    PSX_RESUME(0x800279F8)
    PSX_BLOCK(ctx, 0x800279F8, 7) {
        LAYERS_TRY(lh_at(ctx, V0, S3, 8, false));
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, T2, reg(ctx, S0) + reg(ctx, V0));
        LAYERS_TRY(lh_at(ctx, T3, T2, 0xA, false));
        li(ctx, T1, KIND_EXACT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) != reg(ctx, T1), 0x80027A8C, 0x80027A14);
    }
    // N tested as an exact step on the temporary record (timer N's time, state waiting)
    PSX_RESUME(0x80027A14)
    PSX_BLOCK(ctx, 0x80027A14, 10 + EXACT_COMPARES) {
        LAYERS_TRY(lh_at(ctx, T4, T2, 0xC, false) && lh_at(ctx, T5, T2, 0xE, false) &&
                   lh_at(ctx, T6, T2, 0x10, false));
        LAYERS_TRY(lh_at(ctx, V0, S1, IN_DIRECTION, false) && lh_at(ctx, V1, S1, IN_NEW_LOW, false) &&
                   lh_at(ctx, T1, S1, IN_RELEASED_LOW, false));
        LAYERS_TRY(sh_at(ctx, T5, SP, TEMP_TIMER) && sh_at(ctx, A3, SP, TEMP_STATE));
        steps(ctx, EXACT_COMPARES + 2);
        {
            const uint32_t op = reg(ctx, T4);
            const bool ok = op == reg(ctx, V0) || op == reg(ctx, V1) || op == reg(ctx, T1);
            PSX_BRANCH(ctx, ok, 0x80027A78, 0x80027A54);
        }
    }
    // lhu v0, temp timer; nop; addiu v0, -1; andi; sh v0, temp timer; bne v0, zero, state;
    // li t0, 0x15
    PSX_RESUME(0x80027A54)
    PSX_BLOCK(ctx, 0x80027A54, 7) {
        LAYERS_TRY(lh_at(ctx, V0, SP, TEMP_TIMER, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        LAYERS_TRY(sh_at(ctx, V0, SP, TEMP_TIMER));
        steps(ctx, 1);
        li(ctx, T0, FAILED);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80027A8C, 0x80027A70);
    }
    // j state; sh t0, temp state
    PSX_RESUME(0x80027A70)
    PSX_BLOCK(ctx, 0x80027A70, 2) {
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, T0, SP, TEMP_STATE));
        PSX_GOTO(ctx, 0x80027A8C);
    }
    // li t0, 0x14; sh t0, temp state; sh t5, timer; sh t0, state; sh t6, end copy
    PSX_RESUME(0x80027A78)
    PSX_BLOCK(ctx, 0x80027A78, 5) {
        li(ctx, T0, PASSED);
        LAYERS_TRY(sh_at(ctx, T0, SP, TEMP_STATE) && sh_at(ctx, T5, S4, 2) && sh_at(ctx, T0, S4, 4) &&
                   sh_at(ctx, T6, S3, 0x10));
        PSX_GOTO(ctx, 0x80027A8C);
    }
    // The state: passed, failed, held or waiting; anything else the fatal screen.
    PSX_RESUME(0x80027A8C)
    PSX_BLOCK(ctx, 0x80027A8C, 2 + STATE_CHAIN) {
        LAYERS_TRY(lh_at(ctx, V0, S4, 4, false));
        steps(ctx, 1 + STATE_CHAIN);
        switch (reg(ctx, V0)) {
        case PASSED: PSX_GOTO(ctx, 0x80027AC8);
        case FAILED: PSX_GOTO(ctx, 0x80027AB4);
        case HELD:
        case WAITING: PSX_GOTO(ctx, 0x80027B78);
        default: PSX_GOTO(ctx, 0x80027B60);
        }
    }
    // lhu v0, first step; li v1, 1; sh v0, curStep; j load; sh v1, step number
    PSX_RESUME(0x80027AB4)
    PSX_BLOCK(ctx, 0x80027AB4, 5) {
        LAYERS_TRY(lh_at(ctx, V0, S3, 0, false));
        li(ctx, V1, 1);
        LAYERS_TRY(sh_at(ctx, V0, S3, 8));
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V1, S4, 0));
        PSX_GOTO(ctx, 0x80027B28);
    }
    // sh a3, state; step number + 1; lhu v1, end copy; li t0, 0x8000; bne v1, t0, advance; nop
    PSX_RESUME(0x80027AC8)
    PSX_BLOCK(ctx, 0x80027AC8, 9) {
        LAYERS_TRY(sh_at(ctx, A3, S4, 4));
        LAYERS_TRY(lh_at(ctx, V0, S4, 0, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        LAYERS_TRY(sh_at(ctx, V0, S4, 0));
        LAYERS_TRY(lh_at(ctx, V1, S3, 0x10, false));
        li(ctx, T0, 0x8000);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x80027B18, 0x80027AEC);
    }
    // Complete: back to the first step, step number 1; sltu v1, s5, result; beq v1, zero, load
    PSX_RESUME(0x80027AEC)
    PSX_BLOCK(ctx, 0x80027AEC, 9) {
        LAYERS_TRY(lh_at(ctx, V0, S3, 0, false));
        li(ctx, V1, 1);
        LAYERS_TRY(sh_at(ctx, V0, S3, 8) && sh_at(ctx, V1, S4, 0));
        LAYERS_TRY(lh_at(ctx, V0, S3, 4, false));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, S5) < reg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80027B28, 0x80027B10);
    }
    // j load; move s5, v0
    PSX_RESUME(0x80027B10)
    PSX_BLOCK(ctx, 0x80027B10, 2) {
        steps(ctx, 1);
        li(ctx, S5, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80027B28);
    }
    // lhu v0, curStep; nop; addiu v0, 4; sh v0, curStep
    PSX_RESUME(0x80027B18)
    PSX_BLOCK(ctx, 0x80027B18, 4) {
        LAYERS_TRY(lh_at(ctx, V0, S3, 8, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 4);
        LAYERS_TRY(sh_at(ctx, V0, S3, 8));
        PSX_GOTO(ctx, 0x80027B28);
    }
    // Load the step at raw index curStep into the copy; timer its time; state waiting.
    PSX_RESUME(0x80027B28)
    PSX_BLOCK(ctx, 0x80027B28, 14) {
        LAYERS_TRY(lh_at(ctx, V0, S3, 8, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, T0, reg(ctx, S0) + reg(ctx, V0));
        LAYERS_TRY(lh_at(ctx, T1, T0, 2, false) && lh_at(ctx, T2, T0, 4, false) && lh_at(ctx, T3, T0, 6, false) &&
                   lh_at(ctx, T4, T0, 8, false));
        LAYERS_TRY(sh_at(ctx, T1, S3, 0xA) && sh_at(ctx, T2, S3, 0xC) && sh_at(ctx, T3, S3, 0xE) &&
                   sh_at(ctx, T4, S3, 0x10));
        LAYERS_TRY(sh_at(ctx, T3, S4, 2) && sh_at(ctx, A3, S4, 4));
        PSX_GOTO(ctx, 0x80027B78);
    }
    PSX_RESUME(0x80027B60)
    PSX_BLOCK(ctx, 0x80027B60, 5) {
        LAYERS_TRY(fatal_arguments(ctx, MSG_BAD_STATE));
        PSX_CALL(ctx, FATAL_SCREEN, 0x80027B74);
    }
    PSX_RESUME(0x80027B74)
    PSX_BLOCK(ctx, 0x80027B74, 1) {
        LAYERS_TRY(lw_at(ctx, A3, SP, A3_SLOT));
        PSX_GOTO(ctx, 0x80027B78);
    }
    // addiu s2, 1; lhu v0, 0(s0); nop; slt v0, s2, v0; bne v0, zero, entry; nop
    PSX_RESUME(0x80027B78)
    PSX_BLOCK(ctx, 0x80027B78, 6) {
        li(ctx, S2, reg(ctx, S2) + 1);
        LAYERS_TRY(lh_at(ctx, V0, S0, 0, false));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, S2) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80027810, 0x80027B90);
    }
    // sw a3, 16(sp); jal suppression test; move a0, s1
    PSX_RESUME(0x80027B90)
    PSX_BLOCK(ctx, 0x80027B90, 3) {
        LAYERS_TRY(sw_at(ctx, A3, SP, A3_SLOT));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, 0x80027DEC, 0x80027B9C);
    }
    // lw a3, 16(sp); li v1, 1; beq v0, v1, out; move v0, zero
    PSX_RESUME(0x80027B9C)
    PSX_BLOCK(ctx, 0x80027B9C, 4) {
        LAYERS_TRY(lw_at(ctx, A3, SP, A3_SLOT));
        li(ctx, V1, 1);
        steps(ctx, 1);
        {
            const bool suppressed = reg(ctx, V0) == reg(ctx, V1);
            li(ctx, V0, 0);
            PSX_BRANCH(ctx, suppressed, 0x80027BC0, 0x80027BAC);
        }
    }
    // lbu v1, 0x123(s1); nop; beq v1, zero, out; nop
    PSX_RESUME(0x80027BAC)
    PSX_BLOCK(ctx, 0x80027BAC, 4) {
        lb_at(ctx, V1, S1, IN_ACTIVE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80027BC0, 0x80027BBC);
    }
    // move v0, s5
    PSX_RESUME(0x80027BBC)
    PSX_BLOCK(ctx, 0x80027BBC, 1) {
        li(ctx, V0, reg(ctx, S5));
        PSX_GOTO(ctx, 0x80027BC0);
    }
    PSX_RESUME(0x80027BC0)
    PSX_BLOCK(ctx, 0x80027BC0, 12) {
        LAYERS_TRY(load_regs(ctx, here(), MATCH_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, MATCH_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x4 of the input record a0's word +0x11C is set, else 0.
//@psx routine game_layers::match_suppressed 0x80027DEC:0x14
//@psx game 0x80027DEC game_layers::match_suppressed
void match_suppressed(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80027DEC)
    // lw v0, 0x11C(a0); nop; andi v0, 4; jr ra; sltu v0, zero, v0
    PSX_BLOCK(ctx, 0x80027DEC, 5) {
        LAYERS_TRY(lw_at(ctx, V0, A0, 0x11C));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 4);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
