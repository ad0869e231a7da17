// The octant in which a point 40 units above object A lies, seen from object B; the twins
// differ in the angle taken when the two x are equal.
#include "cpu_kinds.h"

namespace cpu_kinds {

using namespace rk;

// a0 = object A, a1 = object B. v0 = the octant of (A.x, A.y - 0x2800) seen from B; equal x
// takes the angle 0xB00. a2 = dx on return.
//@psx routine cpu_kinds::octant_low 0x80055A40:0x60
//@psx game 0x80055A40 cpu_kinds::octant_low
//@psx game-resume 0x80055A70 cpu_kinds::octant_low
//@psx game-resume 0x80055A78 cpu_kinds::octant_low
//@psx game-resume 0x80055A80 cpu_kinds::octant_low
//@psx game-resume 0x80055A84 cpu_kinds::octant_low
void octant_low(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OCTANT_LOW)
    // addiu sp, -24; sw ra, 16(sp); lw a2, 0x10(a0); lw v0, 0x10(a1); lw a3, 0x14(a0);
    // lw v1, 0x14(a1); subu a2, a2, v0; addiu a3, a3, -0x2800; subu a0, a3, v1; move a1, a2;
    // beq a2, zero, angle; li v0, 0xB00
    PSX_BLOCK(ctx, 0x80055A40, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CPU_TRY(sw(ctx, 0x80055A44, RA, SP, 16));
        CPU_TRY(lw(ctx, 0x80055A48, A2, A0, 0x10));
        CPU_TRY(lw(ctx, 0x80055A4C, V0, A1, 0x10));
        CPU_TRY(lw(ctx, 0x80055A50, A3, A0, 0x14));
        CPU_TRY(lw(ctx, 0x80055A54, V1, A1, 0x14));
        steps(ctx, 6);
        set(ctx, A2, reg(ctx, A2) - reg(ctx, V0));
        set(ctx, A3, reg(ctx, A3) - 0x2800);
        set(ctx, A0, reg(ctx, A3) - reg(ctx, V1));
        set(ctx, A1, reg(ctx, A2));
        set(ctx, V0, 0xB00);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80055A78, 0x80055A70);
    }
    // jal arctangent; nop
    PSX_RESUME(0x80055A70)
    PSX_BLOCK(ctx, 0x80055A70, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, ARCTANGENT, 0x80055A78);
    }
    // bgez v0, octant; nop
    PSX_RESUME(0x80055A78)
    PSX_BLOCK(ctx, 0x80055A78, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80055A84, 0x80055A80);
    }
    // addiu v0, v0, 0x1000
    PSX_RESUME(0x80055A80)
    PSX_BLOCK(ctx, 0x80055A80, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + 0x1000);
        PSX_GOTO(ctx, 0x80055A84);
    }
    // addiu v0, 0x100; sra v0, 9; andi v0, 7; lw ra, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x80055A84)
    PSX_BLOCK(ctx, 0x80055A84, 6) {
        steps(ctx, 3);
        set(ctx, V0, static_cast<uint32_t>((sreg(ctx, V0) + 0x100) >> 9) & 7);
        CPU_TRY(lw(ctx, 0x80055A90, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = object A, a1 = object B. v0 = the octant of (A.x, A.y - 0x2800) seen from B; equal x
// takes the angle 0x400. a2 = dx on return.
//@psx routine cpu_kinds::octant_high 0x800564BC:0x60
//@psx game 0x800564BC cpu_kinds::octant_high
//@psx game-resume 0x800564EC cpu_kinds::octant_high
//@psx game-resume 0x800564F4 cpu_kinds::octant_high
//@psx game-resume 0x800564FC cpu_kinds::octant_high
//@psx game-resume 0x80056500 cpu_kinds::octant_high
void octant_high(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OCTANT_HIGH)
    // addiu sp, -24; sw ra, 16(sp); lw a2, 0x10(a0); lw v0, 0x10(a1); lw a3, 0x14(a0);
    // lw v1, 0x14(a1); subu a2, a2, v0; addiu a3, a3, -0x2800; subu a0, a3, v1; move a1, a2;
    // beq a2, zero, angle; li v0, 0x400
    PSX_BLOCK(ctx, 0x800564BC, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CPU_TRY(sw(ctx, 0x800564C0, RA, SP, 16));
        CPU_TRY(lw(ctx, 0x800564C4, A2, A0, 0x10));
        CPU_TRY(lw(ctx, 0x800564C8, V0, A1, 0x10));
        CPU_TRY(lw(ctx, 0x800564CC, A3, A0, 0x14));
        CPU_TRY(lw(ctx, 0x800564D0, V1, A1, 0x14));
        steps(ctx, 6);
        set(ctx, A2, reg(ctx, A2) - reg(ctx, V0));
        set(ctx, A3, reg(ctx, A3) - 0x2800);
        set(ctx, A0, reg(ctx, A3) - reg(ctx, V1));
        set(ctx, A1, reg(ctx, A2));
        set(ctx, V0, 0x400);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x800564F4, 0x800564EC);
    }
    // jal arctangent; nop
    PSX_RESUME(0x800564EC)
    PSX_BLOCK(ctx, 0x800564EC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, ARCTANGENT, 0x800564F4);
    }
    // bgez v0, octant; nop
    PSX_RESUME(0x800564F4)
    PSX_BLOCK(ctx, 0x800564F4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80056500, 0x800564FC);
    }
    // addiu v0, v0, 0x1000
    PSX_RESUME(0x800564FC)
    PSX_BLOCK(ctx, 0x800564FC, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + 0x1000);
        PSX_GOTO(ctx, 0x80056500);
    }
    // addiu v0, 0x100; sra v0, 9; andi v0, 7; lw ra, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x80056500)
    PSX_BLOCK(ctx, 0x80056500, 6) {
        steps(ctx, 3);
        set(ctx, V0, static_cast<uint32_t>((sreg(ctx, V0) + 0x100) >> 9) & 7);
        CPU_TRY(lw(ctx, 0x8005650C, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
