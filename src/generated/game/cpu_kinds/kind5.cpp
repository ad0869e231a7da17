// Kind 5: the variant of the computer side's object chooses one of five state routines (eight
// variants have one); in any other state command 248 is taken back. The three small state
// routines: an occasional press, a press decision with a budget, and the budget's spending with
// a hand-back by facing and position.
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// estimate: lhu and eight compares with their branches
constexpr uint32_t VARIANT_CHAIN = 17;
// estimate: the hand-back test (two facing compares, two x compares, their branches)
constexpr uint32_t HAND_BACK_TEST = 7;

// a0 = control record, a1 = own object, a2 = own side, a3 = other side. Frame 48.
//@psx routine cpu_kinds::kind_5_routine 0x80055758:0x1F8
//@psx game 0x80055758 cpu_kinds::kind_5_routine
//@psx game-resume 0x800557C4 cpu_kinds::kind_5_routine
//@psx game-resume 0x80055828 cpu_kinds::kind_5_routine
//@psx game-resume 0x8005584C cpu_kinds::kind_5_routine
//@psx game-resume 0x8005586C cpu_kinds::kind_5_routine
//@psx game-resume 0x8005588C cpu_kinds::kind_5_routine
//@psx game-resume 0x800558AC cpu_kinds::kind_5_routine
//@psx game-resume 0x800558CC cpu_kinds::kind_5_routine
void kind_5_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_5_ROUTINE)
    PSX_BLOCK(ctx, 0x80055758, 13 + KIND_ADDRESSES) {
        bool failed = false;
        const bool driven = kind_prologue(ctx, 48, failed);
        if (failed)
            PSX_LEAVE();
        PSX_BRANCH(ctx, driven, 0x800557C4, 0x800557BC);
    }
    // jal clear; move a0, s0
    PSX_RESUME(0x800557BC)
    PSX_BLOCK(ctx, 0x800557BC, 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x800557C4);
    }
    // lhu v1, 0x46(s1); the compares with the eight variants
    PSX_RESUME(0x800557C4)
    PSX_BLOCK(ctx, 0x800557C4, VARIANT_CHAIN + 1) {
        CPU_TRY(lhu_at(ctx, V1, S1, 0x46));
        nop(ctx, VARIANT_CHAIN);
        switch (reg(ctx, V1)) {
        case 1120:
            PSX_GOTO(ctx, 0x80055834);
        case 1130:
            PSX_GOTO(ctx, 0x80055854);
        case 1150:
        case 1160:
        case 1170:
        case 1320:
            PSX_GOTO(ctx, 0x80055874);
        case 1190:
            PSX_GOTO(ctx, 0x80055894);
        case 1220:
            PSX_GOTO(ctx, 0x800558B4);
        default:
            PSX_GOTO(ctx, 0x8005580C);
        }
    }
    // lhu v1, 0xA(s0); li v0, 248; bne v1, v0, out; li v0, 1
    PSX_RESUME(0x8005580C)
    PSX_BLOCK(ctx, 0x8005580C, 4) {
        CPU_TRY(lhu_at(ctx, V1, S0, 0xA));
        li(ctx, V0, DRIVEN);
        nop(ctx);
        const bool other = reg(ctx, V1) != DRIVEN;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x800558CC, 0x8005581C);
    }
    // sh v0, 0xA(s0); jal clear; move a0, s0
    PSX_RESUME(0x8005581C)
    PSX_BLOCK(ctx, 0x8005581C, 3) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80055828);
    }
    // li v0, 10; b out; sb v0, 0x1B(s0)
    PSX_RESUME(0x80055828)
    PSX_BLOCK(ctx, 0x80055828, 3) {
        li(ctx, V0, 10);
        nop(ctx);
        sb_at(ctx, V0, S0, 0x1B);
        PSX_GOTO(ctx, 0x800558CC);
    }
    PSX_RESUME(0x80055834)
    PSX_BLOCK(ctx, 0x80055834, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, PRESS_DECISION, 0x8005584C);
    }
    PSX_RESUME(0x8005584C)
    PSX_BLOCK(ctx, 0x8005584C, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800558CC);
    }
    PSX_RESUME(0x80055854)
    PSX_BLOCK(ctx, 0x80055854, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, BUDGET_SPEND, 0x8005586C);
    }
    PSX_RESUME(0x8005586C)
    PSX_BLOCK(ctx, 0x8005586C, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800558CC);
    }
    PSX_RESUME(0x80055874)
    PSX_BLOCK(ctx, 0x80055874, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, OCCASIONAL_PRESS, 0x8005588C);
    }
    PSX_RESUME(0x8005588C)
    PSX_BLOCK(ctx, 0x8005588C, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800558CC);
    }
    PSX_RESUME(0x80055894)
    PSX_BLOCK(ctx, 0x80055894, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, AIM_1190, 0x800558AC);
    }
    PSX_RESUME(0x800558AC)
    PSX_BLOCK(ctx, 0x800558AC, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800558CC);
    }
    PSX_RESUME(0x800558B4)
    PSX_BLOCK(ctx, 0x800558B4, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, AIM_1220, 0x800558CC);
    }
    PSX_RESUME(0x800558CC)
    PSX_BLOCK(ctx, 0x800558CC, 8) {
        CPU_TRY(kind_epilogue(ctx, 48));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object. Frame 24: s0 +16, ra +20.
//@psx routine cpu_kinds::occasional_press 0x80056148:0x94
//@psx game 0x80056148 cpu_kinds::occasional_press
//@psx game-resume 0x80056178 cpu_kinds::occasional_press
//@psx game-resume 0x80056190 cpu_kinds::occasional_press
void occasional_press(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OCCASIONAL_PRESS)
    // addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); lbu v0, 0x4E(a1); move s0, a0; andi v0, 1;
    // bne v0, zero, ask; nop
    PSX_BLOCK(ctx, 0x80056148, 8) {
        open_frame(ctx, 24);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        lbu_at(ctx, V0, A1, 0x4E);
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V0, reg(ctx, V0) & 1);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80056170, 0x80056168);
    }
    // b out; sh zero, 8(s0)
    PSX_RESUME(0x80056168)
    PSX_BLOCK(ctx, 0x80056168, 2) {
        nop(ctx);
        CPU_TRY(sh_at(ctx, ZERO, S0, 8));
        PSX_GOTO(ctx, 0x800561B0);
    }
    // jal countdown; nop
    PSX_RESUME(0x80056170)
    PSX_BLOCK(ctx, 0x80056170, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x80056178);
    }
    // beq v0, zero, draw; nop
    PSX_RESUME(0x80056178)
    PSX_BLOCK(ctx, 0x80056178, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80056188, 0x80056180);
    }
    // b out; sh zero, 8(s0)
    PSX_RESUME(0x80056180)
    PSX_BLOCK(ctx, 0x80056180, 2) {
        nop(ctx);
        CPU_TRY(sh_at(ctx, ZERO, S0, 8));
        PSX_GOTO(ctx, 0x800561B0);
    }
    // jal random; nop
    PSX_RESUME(0x80056188)
    PSX_BLOCK(ctx, 0x80056188, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80056190);
    }
    // r mod 25; bne v0, zero, out; li v0, 0x10
    PSX_RESUME(0x80056190)
    PSX_BLOCK(ctx, 0x80056190, 5) {
        draw_mod(ctx, 25, V0);
        nop(ctx);
        const bool miss = reg(ctx, V0) != 0;
        li(ctx, V0, 0x0010);
        PSX_BRANCH(ctx, miss, 0x800561B0, 0x800561A4);
    }
    // sh v0, 8(s0); li v0, 0x8000; sh v0, 6(s0)
    PSX_RESUME(0x800561A4)
    PSX_BLOCK(ctx, 0x800561A4, 3) {
        CPU_TRY(sh_at(ctx, V0, S0, 8));
        li(ctx, V0, 0x8000);
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        PSX_GOTO(ctx, 0x800561B0);
    }
    // lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x800561B0)
    PSX_BLOCK(ctx, 0x800561B0, 4) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, RA}));
        nop(ctx);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record. Frame 24: s0 +16, ra +20.
//@psx routine cpu_kinds::press_decision 0x800561DC:0xF8
//@psx game 0x800561DC cpu_kinds::press_decision
//@psx game-resume 0x8005621C cpu_kinds::press_decision
//@psx game-resume 0x8005623C cpu_kinds::press_decision
void press_decision(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PRESS_DECISION)
    // addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); move s0, a0; li v0, 248; sh v0, 0xA(a0);
    // sh v0, 0xC(a0); lbu v1, 0x2E(a0); li v0, 1; sb v0, 1(a0); bne v1, zero, alternate; nop
    PSX_BLOCK(ctx, 0x800561DC, 12) {
        open_frame(ctx, 24);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V0, DRIVEN);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        CPU_TRY(sh_at(ctx, V0, A0, 0xC));
        lbu_at(ctx, V1, A0, 0x2E);
        li(ctx, V0, 1);
        sb_at(ctx, V0, A0, 1);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005624C, 0x8005620C);
    }
    // li v0, 1; sb v0, 0x2E(s0); jal random; nop
    PSX_RESUME(0x8005620C)
    PSX_BLOCK(ctx, 0x8005620C, 4) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S0, 0x2E);
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x8005621C);
    }
    // r mod 10; bne v0, zero, alternate; li v0, 1
    PSX_RESUME(0x8005621C)
    PSX_BLOCK(ctx, 0x8005621C, 5) {
        draw_mod(ctx, 10, V0);
        nop(ctx);
        const bool miss = reg(ctx, V0) != 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, miss, 0x8005624C, 0x80056230);
    }
    // sb v0, 0x2F(s0); jal random; nop
    PSX_RESUME(0x80056230)
    PSX_BLOCK(ctx, 0x80056230, 3) {
        sb_at(ctx, V0, S0, 0x2F);
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x8005623C);
    }
    // budget := r mod 168
    PSX_RESUME(0x8005623C)
    PSX_BLOCK(ctx, 0x8005623C, 4) {
        draw_mod(ctx, 168, V0);
        CPU_TRY(sw_at(ctx, V0, S0, 0x40));
        PSX_GOTO(ctx, 0x8005624C);
    }
    // lbu v1, 0x2F(s0); li v0, 1; bne v1, v0, out; nop
    PSX_RESUME(0x8005624C)
    PSX_BLOCK(ctx, 0x8005624C, 4) {
        lbu_at(ctx, V1, S0, 0x2F);
        li(ctx, V0, 1);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0x80056280, 0x8005625C);
    }
    // lw v0, 0x34(s0); nop; addiu v0, 1; sw v0, 0x34(s0); andi v0, 1; beq v0, zero;
    // move v1, zero; li v1, 0x10; sh v1, 8(s0)
    PSX_RESUME(0x8005625C)
    PSX_BLOCK(ctx, 0x8005625C, 9) {
        CPU_TRY(lw_at(ctx, V0, S0, 0x34));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        CPU_TRY(sw_at(ctx, V0, S0, 0x34));
        li(ctx, V0, reg(ctx, V0) & 1);
        nop(ctx);
        li(ctx, V1, 0);
        li(ctx, V1, reg(ctx, V0) ? 0x0010 : 0);
        CPU_TRY(sh_at(ctx, V1, S0, 8));
        PSX_GOTO(ctx, 0x80056280);
    }
    // lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x80056280)
    PSX_BLOCK(ctx, 0x80056280, 4) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, RA}));
        nop(ctx);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object, a2 = other object. Leaf.
//@psx routine cpu_kinds::budget_spend 0x800562D4:0xBC
//@psx game 0x800562D4 cpu_kinds::budget_spend
void budget_spend(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUDGET_SPEND)
    // li v0, 248; sh v0, 0xA(a0); sh v0, 0xC(a0); li v0, 1; sb v0, 1(a0); lhu v1, 8(a1);
    // lw t0, 0x10(a1); lw t1, 0x10(a2); the hand-back test; beq v0, zero, budget; nop
    PSX_BLOCK(ctx, 0x800562D4, 10 + HAND_BACK_TEST) {
        li(ctx, V0, DRIVEN);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        CPU_TRY(sh_at(ctx, V0, A0, 0xC));
        li(ctx, V0, 1);
        sb_at(ctx, V0, A0, 1);
        CPU_TRY(lhu_at(ctx, V1, A1, 8));
        CPU_TRY(lw_at(ctx, T0, A1, 0x10));
        CPU_TRY(lw_at(ctx, T1, A2, 0x10));
        nop(ctx, HAND_BACK_TEST - 1);
        {
            const int32_t own = sreg(ctx, T0), other = sreg(ctx, T1);
            const uint32_t f = reg(ctx, V1);
            li(ctx, V0, (f == 0x8000 && own < other) || (f == 0x2000 && other < own) ? 1 : 0);
        }
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80056334, 0x80056318);
    }
    // li v0, 1; sh v0, 0xA(a0); sh v0, 0xC(a0); sw zero, 0x40(a0); sb zero, 1(a0); li v0, 10;
    // sb v0, 0x1B(a0)
    PSX_RESUME(0x80056318)
    PSX_BLOCK(ctx, 0x80056318, 7) {
        li(ctx, V0, 1);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        CPU_TRY(sh_at(ctx, V0, A0, 0xC));
        CPU_TRY(sw_at(ctx, ZERO, A0, 0x40));
        sb_at(ctx, ZERO, A0, 1);
        li(ctx, V0, 10);
        sb_at(ctx, V0, A0, 0x1B);
        PSX_GOTO(ctx, 0x80056334);
    }
    // lw v1, 0x40(a0); nop; beq v1, zero, out; addiu v1, -1
    PSX_RESUME(0x80056334)
    PSX_BLOCK(ctx, 0x80056334, 4) {
        CPU_TRY(lw_at(ctx, V1, A0, 0x40));
        nop(ctx, 2);
        const bool spent = reg(ctx, V1) == 0;
        li(ctx, V1, reg(ctx, V1) - 1);
        PSX_BRANCH(ctx, spent, 0x8005636C, 0x80056344);
    }
    // sw v1, 0x40(a0); lw v0, 0x34(a0); nop; addiu v0, 1; sw v0, 0x34(a0); andi v0, 1;
    // beq v0, zero; move v1, zero; li v1, 0x10; sh v1, 8(a0)
    PSX_RESUME(0x80056344)
    PSX_BLOCK(ctx, 0x80056344, 10) {
        CPU_TRY(sw_at(ctx, V1, A0, 0x40));
        CPU_TRY(lw_at(ctx, V0, A0, 0x34));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        CPU_TRY(sw_at(ctx, V0, A0, 0x34));
        li(ctx, V0, reg(ctx, V0) & 1);
        nop(ctx);
        li(ctx, V1, 0);
        li(ctx, V1, reg(ctx, V0) ? 0x0010 : 0);
        CPU_TRY(sh_at(ctx, V1, A0, 8));
        PSX_GOTO(ctx, 0x8005636C);
    }
    // jr ra; nop
    PSX_RESUME(0x8005636C)
    PSX_BLOCK(ctx, 0x8005636C, 2) {
        nop(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
