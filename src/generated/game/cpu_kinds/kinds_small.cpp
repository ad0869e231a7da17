// Kinds without a decision of their own: the per-command fields cleared unless half +0xC holds
// 248; kinds 6, 11 and 12 also take command 248 back to command 1 (kind 3 never does).
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// a0 = control record (a1-a3 not read). Frame 24: ra +16.
//@psx routine cpu_kinds::kind_3_routine 0x80055720:0x30
//@psx game 0x80055720 cpu_kinds::kind_3_routine
//@psx game-resume 0x80055740 cpu_kinds::kind_3_routine
void kind_3_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_3_ROUTINE)
    // addiu sp, -24; sw ra, 16(sp); lhu v1, 0xC(a0); li v0, 248; beq v1, v0, out; nop
    PSX_BLOCK(ctx, 0x80055720, 6) {
        open_frame(ctx, 24);
        CPU_TRY(sw_at(ctx, RA, SP, 16));
        CPU_TRY(lhu_at(ctx, V1, A0, 0xC));
        li(ctx, V0, DRIVEN);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == DRIVEN, 0x80055740, 0x80055738);
    }
    // jal clear; nop
    PSX_RESUME(0x80055738)
    PSX_BLOCK(ctx, 0x80055738, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80055740);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80055740)
    PSX_BLOCK(ctx, 0x80055740, 4) {
        CPU_TRY(lw_at(ctx, RA, SP, 16));
        nop(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record (a1-a3 not read). Frame 32: s0 +16, s1 +20, ra +24.
//@psx routine cpu_kinds::kind_6_routine 0x80056390:0x68
//@psx game 0x80056390 cpu_kinds::kind_6_routine
//@psx game-resume 0x800563BC cpu_kinds::kind_6_routine
//@psx game-resume 0x800563D8 cpu_kinds::kind_6_routine
void kind_6_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_6_ROUTINE)
    // addiu sp, -32; sw s0, 16(sp); move s0, a0; sw ra, 24(sp); sw s1, 20(sp);
    // lhu v1, 0xC(s0); li s1, 248; beq v1, s1, take_back; nop
    PSX_BLOCK(ctx, 0x80056390, 9) {
        open_frame(ctx, 32);
        CPU_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        CPU_TRY(sw_at(ctx, RA, SP, 24));
        CPU_TRY(sw_at(ctx, S1, SP, 20));
        CPU_TRY(lhu_at(ctx, V1, S0, 0xC));
        li(ctx, S1, DRIVEN);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == DRIVEN, 0x800563BC, 0x800563B4);
    }
    // jal clear; move a0, s0
    PSX_RESUME(0x800563B4)
    PSX_BLOCK(ctx, 0x800563B4, 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x800563BC);
    }
    // lhu v0, 0xA(s0); nop; bne v0, s1, out; li v0, 1
    PSX_RESUME(0x800563BC)
    PSX_BLOCK(ctx, 0x800563BC, 4) {
        CPU_TRY(lhu_at(ctx, V0, S0, 0xA));
        nop(ctx, 2);
        const bool other = reg(ctx, V0) != reg(ctx, S1);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x800563E0, 0x800563CC);
    }
    // sh v0, 0xA(s0); jal clear; move a0, s0
    PSX_RESUME(0x800563CC)
    PSX_BLOCK(ctx, 0x800563CC, 3) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x800563D8);
    }
    // li v0, 10; sb v0, 0x1B(s0)
    PSX_RESUME(0x800563D8)
    PSX_BLOCK(ctx, 0x800563D8, 2) {
        li(ctx, V0, 10);
        sb_at(ctx, V0, S0, 0x1B);
        PSX_GOTO(ctx, 0x800563E0);
    }
    // lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 32
    PSX_RESUME(0x800563E0)
    PSX_BLOCK(ctx, 0x800563E0, 5) {
        CPU_TRY(lw_at(ctx, RA, SP, 24));
        CPU_TRY(lw_at(ctx, S1, SP, 20));
        CPU_TRY(lw_at(ctx, S0, SP, 16));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Kinds 11 and 12: the kind 6 routine at two further addresses.
//@psx shared cpu_kinds::kind_11_12_routine 0x80056D80 0x80056DE8 0x80056D80:0x68 0x80056DE8:0x68
//@psx game 0x80056D80 cpu_kinds::kind_11_12_routine
//@psx game-resume 0x80056DAC cpu_kinds::kind_11_12_routine
//@psx game-resume 0x80056DC8 cpu_kinds::kind_11_12_routine
//@psx game 0x80056DE8 cpu_kinds::kind_11_12_routine
//@psx game-resume 0x80056E14 cpu_kinds::kind_11_12_routine
//@psx game-resume 0x80056E30 cpu_kinds::kind_11_12_routine
void kind_11_12_routine(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, KIND_11_ROUTINE, KIND_12_ROUTINE)
    PSX_BLOCK(ctx, PSX_AT(0x80056D80), 9) {
        open_frame(ctx, 32);
        CPU_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        CPU_TRY(sw_at(ctx, RA, SP, 24));
        CPU_TRY(sw_at(ctx, S1, SP, 20));
        CPU_TRY(lhu_at(ctx, V1, S0, 0xC));
        li(ctx, S1, DRIVEN);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == DRIVEN, 0x80056DAC, 0x80056DA4);
    }
    PSX_RESUME(0x80056DA4)
    PSX_BLOCK(ctx, PSX_AT(0x80056DA4), 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, PSX_AT(0x80056DAC));
    }
    PSX_RESUME(0x80056DAC)
    PSX_BLOCK(ctx, PSX_AT(0x80056DAC), 4) {
        CPU_TRY(lhu_at(ctx, V0, S0, 0xA));
        nop(ctx, 2);
        const bool other = reg(ctx, V0) != reg(ctx, S1);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x80056DD0, 0x80056DBC);
    }
    PSX_RESUME(0x80056DBC)
    PSX_BLOCK(ctx, PSX_AT(0x80056DBC), 3) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, PSX_AT(0x80056DC8));
    }
    PSX_RESUME(0x80056DC8)
    PSX_BLOCK(ctx, PSX_AT(0x80056DC8), 2) {
        li(ctx, V0, 10);
        sb_at(ctx, V0, S0, 0x1B);
        PSX_GOTO(ctx, 0x80056DD0);
    }
    PSX_RESUME(0x80056DD0)
    PSX_BLOCK(ctx, PSX_AT(0x80056DD0), 5) {
        CPU_TRY(lw_at(ctx, RA, SP, 24));
        CPU_TRY(lw_at(ctx, S1, SP, 20));
        CPU_TRY(lw_at(ctx, S0, SP, 16));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
