// The repeated-press command step: press 0x0010 on every third step, release otherwise, and
// clear the active byte after step 200, on a facing mismatch, at distance class 4 or when the
// side's per-frame counter is set.
#include "cpu_kinds.h"

namespace cpu_kinds {

using namespace rk;

// a0 = control record, a1 = the side's object, a2 = its side record.
//@psx routine cpu_kinds::repeated_press 0x8005672C:0xD0
//@psx game 0x8005672C cpu_kinds::repeated_press
//@psx game-resume 0x80056740 cpu_kinds::repeated_press
//@psx game-resume 0x8005674C cpu_kinds::repeated_press
//@psx game-resume 0x8005675C cpu_kinds::repeated_press
//@psx game-resume 0x80056780 cpu_kinds::repeated_press
//@psx game-resume 0x8005678C cpu_kinds::repeated_press
//@psx game-resume 0x80056794 cpu_kinds::repeated_press
//@psx game-resume 0x8005679C cpu_kinds::repeated_press
//@psx game-resume 0x800567AC cpu_kinds::repeated_press
//@psx game-resume 0x800567B0 cpu_kinds::repeated_press
//@psx game-resume 0x800567C4 cpu_kinds::repeated_press
//@psx game-resume 0x800567C8 cpu_kinds::repeated_press
//@psx game-resume 0x800567DC cpu_kinds::repeated_press
//@psx game-resume 0x800567E0 cpu_kinds::repeated_press
//@psx game-resume 0x800567F0 cpu_kinds::repeated_press
//@psx game-resume 0x800567F4 cpu_kinds::repeated_press
void repeated_press(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REPEATED_PRESS)
    // lw v1, 0x14(a0); li v0, -1; sh zero, 8(a0); bne v1, v0, step; nop
    PSX_BLOCK(ctx, 0x8005672C, 5) {
        CPU_TRY(lw(ctx, 0x8005672C, V1, A0, 0x14));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        CPU_TRY(sh(ctx, 0x80056734, ZERO, A0, 8));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005674C, 0x80056740);
    }
    // li v0, 1; sw v0, 0x14(a0); sb v0, 1(a0)
    PSX_RESUME(0x80056740)
    PSX_BLOCK(ctx, 0x80056740, 3) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        CPU_TRY(sw(ctx, 0x80056744, V0, A0, 0x14));
        sb(ctx, 0x80056748, V0, A0, 1);
        PSX_GOTO(ctx, 0x8005674C);
    }
    // lw v1, 0x14(a0); nop; beq v1, zero, checks; nop
    PSX_RESUME(0x8005674C)
    PSX_BLOCK(ctx, 0x8005674C, 4) {
        CPU_TRY(lw(ctx, 0x8005674C, V1, A0, 0x14));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005679C, 0x8005675C);
    }
    // n mod 3 through the high word of n * 0xAAAAAAAB: lui; ori; multu; mfhi t0; srl t0, 1;
    // sll v0, t0, 1; addu v0, v0, t0; bne v1, v0, release; nop
    PSX_RESUME(0x8005675C)
    PSX_BLOCK(ctx, 0x8005675C, 9) {
        steps(ctx, 2);
        set(ctx, V0, 0xAAAAAAAB);
        multu(ctx, V1, V0);
        mfhi(ctx, T0);
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) >> 1);
        set(ctx, V0, (reg(ctx, T0) << 1) + reg(ctx, T0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005678C, 0x80056780);
    }
    // li v0, 0x10; b count; sh v0, 8(a0)
    PSX_RESUME(0x80056780)
    PSX_BLOCK(ctx, 0x80056780, 3) {
        steps(ctx, 2);
        set(ctx, V0, 0x0010);
        CPU_TRY(sh(ctx, 0x80056788, V0, A0, 8));
        PSX_GOTO(ctx, 0x80056794);
    }
    // sh zero, 6(a0); sh zero, 8(a0)
    PSX_RESUME(0x8005678C)
    PSX_BLOCK(ctx, 0x8005678C, 2) {
        CPU_TRY(sh(ctx, 0x8005678C, ZERO, A0, 6));
        CPU_TRY(sh(ctx, 0x80056790, ZERO, A0, 8));
        PSX_GOTO(ctx, 0x80056794);
    }
    // addiu v1, v1, 1; sw v1, 0x14(a0)
    PSX_RESUME(0x80056794)
    PSX_BLOCK(ctx, 0x80056794, 2) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + 1);
        CPU_TRY(sw(ctx, 0x80056798, V1, A0, 0x14));
        PSX_GOTO(ctx, 0x8005679C);
    }
    // lw v0, 0x14(a0); sltiu v0, v0, 201; bne v0, zero, facing test; nop
    PSX_RESUME(0x8005679C)
    PSX_BLOCK(ctx, 0x8005679C, 4) {
        CPU_TRY(lw(ctx, 0x8005679C, V0, A0, 0x14));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) < 201 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800567B0, 0x800567AC);
    }
    PSX_RESUME(0x800567AC)
    PSX_BLOCK(ctx, 0x800567AC, 1) {
        sb(ctx, 0x800567AC, ZERO, A0, 1);
        PSX_GOTO(ctx, 0x800567B0);
    }
    // lhu v1, 8(a1); lhu v0, 0x138(a2); nop; beq v1, v0, distance test; nop
    PSX_RESUME(0x800567B0)
    PSX_BLOCK(ctx, 0x800567B0, 5) {
        CPU_TRY(lh(ctx, 0x800567B0, V1, A1, 8, false));
        CPU_TRY(lh(ctx, 0x800567B4, V0, A2, 0x138, false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800567C8, 0x800567C4);
    }
    PSX_RESUME(0x800567C4)
    PSX_BLOCK(ctx, 0x800567C4, 1) {
        sb(ctx, 0x800567C4, ZERO, A0, 1);
        PSX_GOTO(ctx, 0x800567C8);
    }
    // lbu v1, 0x2B6(a2); li v0, 4; nop; bne v1, v0, counter test; nop
    PSX_RESUME(0x800567C8)
    PSX_BLOCK(ctx, 0x800567C8, 5) {
        lb(ctx, V1, A2, 0x2B6, false);
        steps(ctx, 4);
        set(ctx, V0, 4);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800567E0, 0x800567DC);
    }
    PSX_RESUME(0x800567DC)
    PSX_BLOCK(ctx, 0x800567DC, 1) {
        sb(ctx, 0x800567DC, ZERO, A0, 1);
        PSX_GOTO(ctx, 0x800567E0);
    }
    // lbu v0, 0x2BB(a2); nop; beq v0, zero, return; nop
    PSX_RESUME(0x800567E0)
    PSX_BLOCK(ctx, 0x800567E0, 4) {
        lb(ctx, V0, A2, 0x2BB, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800567F4, 0x800567F0);
    }
    PSX_RESUME(0x800567F0)
    PSX_BLOCK(ctx, 0x800567F0, 1) {
        sb(ctx, 0x800567F0, ZERO, A0, 1);
        PSX_GOTO(ctx, 0x800567F4);
    }
    // jr ra; nop
    PSX_RESUME(0x800567F4)
    PSX_BLOCK(ctx, 0x800567F4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
