// The executable's entry point: clears the zero-initialised data, places the stack and gp,
// initialises the BIOS heap and calls main. Should main return, it runs on into the CD library
// start-up below, which returns to the main call's return address and so repeats without end.
#include "boot.h"

namespace boot {

using namespace rk;

// jr ra; nop
//@psx routine boot::empty 0x80012B28:0x8
//@psx game 0x80012B28 boot::empty
void empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY)
    PSX_BLOCK(ctx, 0x80012B28, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine boot::start 0x80012B30:0xBC
//@psx game 0x80012B30 boot::start
//@psx game-resume 0x80012B40 boot::start
//@psx game-resume 0x80012B54 boot::start
//@psx game-resume 0x80012BC4 boot::start
//@psx game-resume 0x80012BD8 boot::start
void start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START)
    // lui v0; addiu v0 (first word); lui v1; addiu v1 (end)
    PSX_BLOCK(ctx, 0x80012B30, 4) {
        steps(ctx, 4);
        set(ctx, V0, CLEAR_FIRST);
        set(ctx, V1, CLEAR_END);
        PSX_GOTO(ctx, 0x80012B40);
    }
    // sw zero, 0(v0); addiu v0, 4; sltu at, v0, v1; bnez at, loop; nop
    PSX_RESUME(0x80012B40)
    PSX_BLOCK(ctx, 0x80012B40, 5) {
        if (!sw(ctx, 0x80012B40, ZERO, V0, 0))
            PSX_LEAVE();
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) + 4);
        set(ctx, AT, reg(ctx, V0) < reg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80012B40, 0x80012B54);
    }
    PSX_RESUME(0x80012B54)
    PSX_BLOCK(ctx, 0x80012B54, 28) {
        steps(ctx, 8);  // addiu v0, zero, 4; four nops; lui a0; addiu a0; add a0, v0, a0
        set(ctx, V0, 4);
        set(ctx, A0, 0x80012BDC + 4);
        if (!lw(ctx, 0x80012B74, V0, A0, 0))
            PSX_LEAVE();
        steps(ctx, 6);  // lui t0; or sp, v0, t0; lui a0; addiu a0; sll a0, 3; srl a0, 3
        set(ctx, T0, 0x80000000);
        set(ctx, SP, reg(ctx, V0) | reg(ctx, T0));
        set(ctx, A0, (CLEAR_END << 3) >> 3);
        steps(ctx, 1);  // lui v1
        set(ctx, V1, STACK_RESERVE & 0xFFFF0000);
        if (!lw(ctx, 0x80012B94, V1, V1, static_cast<int16_t>(STACK_RESERVE & 0xFFFF)))
            PSX_LEAVE();
        steps(ctx, 5);  // nop; subu a1, v0, v1; subu a1, a1, a0; or a0, a0, t0; lui at
        set(ctx, A1, reg(ctx, V0) - reg(ctx, V1) - reg(ctx, A0));
        set(ctx, A0, reg(ctx, A0) | reg(ctx, T0));
        set(ctx, AT, 0x80080000);
        if (!sw(ctx, 0x80012BAC, RA, AT, static_cast<int16_t>(CLEAR_FIRST - 0x80080000)))
            PSX_LEAVE();
        steps(ctx, 5);  // lui gp; addiu gp; move fp, sp; jal; addiu a0, 4
        set(ctx, GP, GAME_GP);
        set(ctx, FP, reg(ctx, SP));
        set(ctx, A0, reg(ctx, A0) + 4);
        PSX_CALL(ctx, HEAP_INIT, 0x80012BC4);
    }
    // lui at; lw ra, first word; nop; jal main; nop
    PSX_RESUME(0x80012BC4)
    PSX_BLOCK(ctx, 0x80012BC4, 5) {
        steps(ctx, 1);
        set(ctx, AT, 0x80080000);
        if (!lw(ctx, 0x80012BC8, RA, AT, static_cast<int16_t>(CLEAR_FIRST - 0x80080000)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_CALL(ctx, MAIN, MAIN_RETURN);
    }
    // Five words without effect, then on into the CD library start-up.
    PSX_RESUME(0x80012BD8)
    PSX_BLOCK(ctx, 0x80012BD8, 5) {
        steps(ctx, 5);
        PSX_RUN_ON(ctx, CD_START_UP);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine boot::cd_start_up 0x80012BEC:0x38
//@psx game 0x80012BEC boot::cd_start_up
//@psx game-resume 0x80012BFC boot::cd_start_up
//@psx game-resume 0x80012C04 boot::cd_start_up
//@psx game-resume 0x80012C0C boot::cd_start_up
//@psx game-resume 0x80012C14 boot::cd_start_up
void cd_start_up(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CD_START_UP)
    // addiu sp, -24; sw ra, 16(sp); jal cd init; nop
    PSX_BLOCK(ctx, 0x80012BEC, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, 0x80012BF0, RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, CD_INIT, 0x80012BFC);
    }
    // bnez v0, trace; lui a0 (delay)
    PSX_RESUME(0x80012BFC)
    PSX_BLOCK(ctx, 0x80012BFC, 2) {
        steps(ctx, 2);
        set(ctx, A0, CD_INIT_FAILED_TEXT & 0xFFFF0000);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80012C0C, 0x80012C04);
    }
    // jal print; addiu a0, the message
    PSX_RESUME(0x80012C04)
    PSX_BLOCK(ctx, 0x80012C04, 2) {
        steps(ctx, 2);
        set(ctx, A0, CD_INIT_FAILED_TEXT);
        PSX_CALL(ctx, PRINT, 0x80012C0C);
    }
    // jal trace level; move a0, zero
    PSX_RESUME(0x80012C0C)
    PSX_BLOCK(ctx, 0x80012C0C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, CD_TRACE_LEVEL, 0x80012C14);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80012C14)
    PSX_BLOCK(ctx, 0x80012C14, 4) {
        if (!lw(ctx, 0x80012C14, RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The executable has no code at its first address: nothing leads here.
void no_code(CPUState* ctx)
{
    psx_unknown_dispatch(ctx, NO_CODE, NO_CODE & psx::PHYS_MASK);
}

} // namespace boot
