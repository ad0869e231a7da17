// The slot-7 interrupt handler: one step of the pending-routine list per call, and the
// completion (done flag, published code and result, idle, hook) when the list runs empty.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

// Completion hook := a0; the old hook returned.
//@psx routine sdk_card::set_hook 0x8006D9EC:0x14
//@psx game 0x8006D9EC sdk_card::set_hook
void set_hook(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_HOOK)
    // lui v1; lw v0, hook(v1); nop; jr ra; sw a0, hook(v1)
    PSX_BLOCK(ctx, 0x8006D9EC, 5) {
        lui(ctx, V1, HOOK);
        CARD_LW(ctx, V0, V1, lo(HOOK));
        steps(ctx, 2);
        CARD_SW(ctx, A0, V1, lo(HOOK));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_card::slot7_handler 0x8006DF24:0x88
//@psx game 0x8006DF24 sdk_card::slot7_handler
//@psx game-resume 0x8006DF34 sdk_card::slot7_handler
//@psx game-resume 0x8006DF3C sdk_card::slot7_handler
//@psx game-resume 0x8006DF44 sdk_card::slot7_handler
//@psx game-resume 0x8006DF4C sdk_card::slot7_handler
//@psx game-resume 0x8006DF54 sdk_card::slot7_handler
//@psx game-resume 0x8006DF88 sdk_card::slot7_handler
//@psx game-resume 0x8006DF9C sdk_card::slot7_handler
void slot7_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SLOT7_HANDLER)
    PSX_BLOCK(ctx, 0x8006DF24, 4) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, RA, SP, 0x10);
        steps(ctx, 2);
        PSX_CALL(ctx, LIST_EMPTY, 0x8006DF34);
    }
    // bne v0, zero, out (v0 = 1); nop
    PSX_RESUME(0x8006DF34)
    PSX_BLOCK(ctx, 0x8006DF34, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DF9C, 0x8006DF3C);
    }
    PSX_RESUME(0x8006DF3C)
    PSX_BLOCK(ctx, 0x8006DF3C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RUN_TOP, 0x8006DF44);
    }
    PSX_RESUME(0x8006DF44)
    PSX_BLOCK(ctx, 0x8006DF44, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LIST_EMPTY, 0x8006DF4C);
    }
    // beq v0, zero, out (v0 = 0); nop
    PSX_RESUME(0x8006DF4C)
    PSX_BLOCK(ctx, 0x8006DF4C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006DF9C, 0x8006DF54);
    }
    // lui a1; addiu v0, zero, 1; sw v0, done(a1); lw v0, op(a1); lui at; sw v0, last(at);
    // lw v1, result(a1); lw a2, hook(a1); sw v1, last result(at); sw zero, op(a1);
    // sw zero, result(a1); beq a2, zero, out; move v0, v1
    PSX_RESUME(0x8006DF54)
    PSX_BLOCK(ctx, 0x8006DF54, 13) {
        lui(ctx, A1, OPERATION);
        li(ctx, V0, 1);
        CARD_SW(ctx, V0, A1, lo(DONE));
        CARD_LW(ctx, V0, A1, lo(OPERATION));
        lui(ctx, AT, LAST_OPERATION);
        CARD_SW(ctx, V0, AT, lo(LAST_OPERATION));
        CARD_LW(ctx, V1, A1, lo(RESULT));
        CARD_LW(ctx, A2, A1, lo(HOOK));
        CARD_SW(ctx, V1, AT, lo(LAST_RESULT));
        CARD_SW(ctx, ZERO, A1, lo(OPERATION));
        CARD_SW(ctx, ZERO, A1, lo(RESULT));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1), mask(V0, V1));
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8006DF9C, 0x8006DF88);
    }
    // lui v0; lw a0, last(v0); lw a1, last result(v0); jalr a2; nop
    PSX_RESUME(0x8006DF88)
    PSX_BLOCK(ctx, 0x8006DF88, 5) {
        lui(ctx, V0, LAST_OPERATION);
        CARD_LW(ctx, A0, V0, lo(LAST_OPERATION));
        CARD_LW(ctx, A1, V0, lo(LAST_RESULT));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, A2), 0x8006DF9C);
    }
    PSX_RESUME(0x8006DF9C)
    PSX_BLOCK(ctx, 0x8006DF9C, 3) {
        CARD_LW(ctx, RA, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Runs the top entry's step routine with its work record; a finished step pops the entry
// (the index read again, as the step may have pushed) and the new index is returned.
//@psx routine sdk_card::run_top 0x8006E448:0x74
//@psx game 0x8006E448 sdk_card::run_top
//@psx game-resume 0x8006E468 sdk_card::run_top
//@psx game-resume 0x8006E488 sdk_card::run_top
//@psx game-resume 0x8006E490 sdk_card::run_top
//@psx game-resume 0x8006E4A0 sdk_card::run_top
void run_top(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RUN_TOP)
    // addiu sp; sw s0, 0x10(sp); lui s0; sw ra, 0x14(sp); lw v1, index(s0); nop;
    // bltz v1, out; sll a1, v1, 2
    PSX_BLOCK(ctx, 0x8006E448, 8) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, S0, SP, 0x10);
        lui(ctx, S0, LIST_INDEX);
        CARD_SW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, V1, S0, lo(LIST_INDEX));
        steps(ctx, 2);
        step(ctx, mask(A1, V1));
        set(ctx, A1, reg(ctx, V1) << 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V1)) < 0, 0x8006E4A0, 0x8006E468);
    }
    // lui v0; addu v0, a1; lw v0, routines(v0); sll a0, v1, 4; lui at; addiu at, records;
    // jalr v0; addu a0, at
    PSX_RESUME(0x8006E468)
    PSX_BLOCK(ctx, 0x8006E468, 8) {
        lui(ctx, V0, STEP_ROUTINES);
        step(ctx, mask(V0, A1));
        set(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        CARD_LW(ctx, V0, V0, lo(STEP_ROUTINES));
        step(ctx, mask(A0, V1));
        set(ctx, A0, reg(ctx, V1) << 4);
        la(ctx, AT, WORK_RECORDS);
        steps(ctx, 1);
        step(ctx, mask(A0, AT));
        set(ctx, A0, reg(ctx, A0) + reg(ctx, AT));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006E488);
    }
    // beq v0, zero, out; nop
    PSX_RESUME(0x8006E488)
    PSX_BLOCK(ctx, 0x8006E488, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006E4A0, 0x8006E490);
    }
    // lw v0, index(s0); nop; addiu v0, -1; sw v0, index(s0)
    PSX_RESUME(0x8006E490)
    PSX_BLOCK(ctx, 0x8006E490, 4) {
        CARD_LW(ctx, V0, S0, lo(LIST_INDEX));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - 1);
        CARD_SW(ctx, V0, S0, lo(LIST_INDEX));
        PSX_GOTO(ctx, 0x8006E4A0);
    }
    PSX_RESUME(0x8006E4A0)
    PSX_BLOCK(ctx, 0x8006E4A0, 4) {
        CARD_LW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 1 when the index is negative (list empty), else 0.
//@psx routine sdk_card::list_empty 0x8006E4BC:0x10
//@psx game 0x8006E4BC sdk_card::list_empty
void list_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIST_EMPTY)
    // lui v0; lw v0, index(v0); jr ra; srl v0, v0, 31
    PSX_BLOCK(ctx, 0x8006E4BC, 4) {
        lui(ctx, V0, LIST_INDEX);
        CARD_LW(ctx, V0, V0, lo(LIST_INDEX));
        steps(ctx, 1);
        step(ctx, mask(V0));
        set(ctx, V0, reg(ctx, V0) >> 31);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
