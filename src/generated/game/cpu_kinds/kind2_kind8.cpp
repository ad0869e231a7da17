// Kinds 2 and 8. Kind 2 hands a turn to its character code on every call, then in variant 160
// presses 0x0040 forward on one draw in ten (else timer 2); kind 8 in variant 390 draws a held
// direction and a wait. Both take command 248 back in any other state (kind 8 zeroing the
// timer first).
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// estimate: the choice 0, 1 or 2 from k (three compares and their branches)
constexpr uint32_t DIRECTION_CHOICE = 5;
// estimate: the held word from the choice (two compares, their branches, the value)
constexpr uint32_t CHOICE_HELD = 5;

// a0 = control record, a1 = own object, a2 = own side, a3 = other side. Frame 56, s5 = a2.
// The run-time call sets no argument register: a0 is the record after a clear, else the side
// record base.
//@psx routine cpu_kinds::kind_2_routine 0x80055584:0x12C
//@psx game 0x80055584 cpu_kinds::kind_2_routine
//@psx game-resume 0x800555F8 cpu_kinds::kind_2_routine
//@psx game-resume 0x80055608 cpu_kinds::kind_2_routine
//@psx game-resume 0x80055618 cpu_kinds::kind_2_routine
//@psx game-resume 0x80055640 cpu_kinds::kind_2_routine
//@psx game-resume 0x80055664 cpu_kinds::kind_2_routine
void kind_2_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_2_ROUTINE)
    PSX_BLOCK(ctx, 0x80055584, 15 + KIND_ADDRESSES) {
        bool failed = false;
        const bool driven = kind_prologue(ctx, 56, failed);
        if (failed)
            PSX_LEAVE();
        PSX_BRANCH(ctx, driven, 0x800555F8, 0x800555F0);
    }
    // jal clear; move a0, s0
    PSX_RESUME(0x800555F0)
    PSX_BLOCK(ctx, 0x800555F0, 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x800555F8);
    }
    // bne s5, zero, side_1; nop
    PSX_RESUME(0x800555F8)
    PSX_BLOCK(ctx, 0x800555F8, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80055610, 0x80055600);
    }
    // jal side 0's code; nop
    PSX_RESUME(0x80055600)
    PSX_BLOCK(ctx, 0x80055600, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, KIND_2_TURN_CODE[0], 0x80055608);
    }
    // b variant; nop
    PSX_RESUME(0x80055608)
    PSX_BLOCK(ctx, 0x80055608, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80055618);
    }
    // jal side 1's code; nop
    PSX_RESUME(0x80055610)
    PSX_BLOCK(ctx, 0x80055610, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, KIND_2_TURN_CODE[1], 0x80055618);
    }
    // lhu v1, 0x46(s1); li v0, 160; bne v1, v0, take_back; nop
    PSX_RESUME(0x80055618)
    PSX_BLOCK(ctx, 0x80055618, 4) {
        CPU_TRY(lhu_at(ctx, V1, S1, 0x46));
        li(ctx, V0, 160);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 160, 0x80055648, 0x80055628);
    }
    // the decision with the state-routine arguments
    PSX_RESUME(0x80055628)
    PSX_BLOCK(ctx, 0x80055628, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, KIND_2_DECIDE, 0x80055640);
    }
    // b out; nop
    PSX_RESUME(0x80055640)
    PSX_BLOCK(ctx, 0x80055640, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x8005566C);
    }
    // lhu v1, 0xA(s0); li v0, 248; bne v1, v0, out; li v0, 1
    PSX_RESUME(0x80055648)
    PSX_BLOCK(ctx, 0x80055648, 4) {
        CPU_TRY(lhu_at(ctx, V1, S0, 0xA));
        li(ctx, V0, DRIVEN);
        nop(ctx);
        const bool other = reg(ctx, V1) != DRIVEN;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x8005566C, 0x80055658);
    }
    // sh v0, 0xA(s0); jal clear; move a0, s0
    PSX_RESUME(0x80055658)
    PSX_BLOCK(ctx, 0x80055658, 3) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80055664);
    }
    // li v0, 10; sb v0, 0x1B(s0)
    PSX_RESUME(0x80055664)
    PSX_BLOCK(ctx, 0x80055664, 2) {
        li(ctx, V0, 10);
        sb_at(ctx, V0, S0, 0x1B);
        PSX_GOTO(ctx, 0x8005566C);
    }
    PSX_RESUME(0x8005566C)
    PSX_BLOCK(ctx, 0x8005566C, 9) {
        CPU_TRY(kind_epilogue(ctx, 56));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record. Frame 24: s0 +16, ra +20.
//@psx routine cpu_kinds::kind_2_decide 0x800556B0:0x70
//@psx game 0x800556B0 cpu_kinds::kind_2_decide
//@psx game-resume 0x800556C4 cpu_kinds::kind_2_decide
void kind_2_decide(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_2_DECIDE)
    // addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); jal random; move s0, a0
    PSX_BLOCK(ctx, 0x800556B0, 5) {
        open_frame(ctx, 24);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        nop(ctx);
        li(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, RANDOM, 0x800556C4);
    }
    // r mod 10; bne v0, zero, timer; li v0, 0x40
    PSX_RESUME(0x800556C4)
    PSX_BLOCK(ctx, 0x800556C4, 5) {
        draw_mod(ctx, 10, V0);
        nop(ctx);
        const bool miss = reg(ctx, V0) != 0;
        li(ctx, V0, 0x0040);
        PSX_BRANCH(ctx, miss, 0x800556E8, 0x800556D8);
    }
    // sh v0, 8(s0); li v0, 0x2000; b out; sh v0, 6(s0)
    PSX_RESUME(0x800556D8)
    PSX_BLOCK(ctx, 0x800556D8, 4) {
        CPU_TRY(sh_at(ctx, V0, S0, 8));
        li(ctx, V0, 0x2000);
        nop(ctx);
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        PSX_GOTO(ctx, 0x800556F0);
    }
    // li v0, 2; sb v0, 2(s0)
    PSX_RESUME(0x800556E8)
    PSX_BLOCK(ctx, 0x800556E8, 2) {
        li(ctx, V0, 2);
        sb_at(ctx, V0, S0, 2);
        PSX_GOTO(ctx, 0x800556F0);
    }
    // lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x800556F0)
    PSX_BLOCK(ctx, 0x800556F0, 4) {
        CPU_TRY(lw_at(ctx, RA, SP, 20));
        CPU_TRY(lw_at(ctx, S0, SP, 16));
        nop(ctx);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object, a2 = own side, a3 = other side. Frame 56.
//@psx routine cpu_kinds::kind_8_routine 0x800567FC:0x104
//@psx game 0x800567FC cpu_kinds::kind_8_routine
//@psx game-resume 0x80056870 cpu_kinds::kind_8_routine
//@psx game-resume 0x80056898 cpu_kinds::kind_8_routine
//@psx game-resume 0x800568C0 cpu_kinds::kind_8_routine
void kind_8_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_8_ROUTINE)
    PSX_BLOCK(ctx, 0x800567FC, 15 + KIND_ADDRESSES) {
        bool failed = false;
        const bool driven = kind_prologue(ctx, 56, failed);
        if (failed)
            PSX_LEAVE();
        PSX_BRANCH(ctx, driven, 0x80056870, 0x80056868);
    }
    // jal clear; move a0, s0
    PSX_RESUME(0x80056868)
    PSX_BLOCK(ctx, 0x80056868, 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80056870);
    }
    // lhu v1, 0x46(s1); li v0, 390; bne v1, v0, take_back; nop
    PSX_RESUME(0x80056870)
    PSX_BLOCK(ctx, 0x80056870, 4) {
        CPU_TRY(lhu_at(ctx, V1, S1, 0x46));
        li(ctx, V0, 390);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 390, 0x800568A0, 0x80056880);
    }
    PSX_RESUME(0x80056880)
    PSX_BLOCK(ctx, 0x80056880, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, KIND_8_DRAW, 0x80056898);
    }
    // b out; nop
    PSX_RESUME(0x80056898)
    PSX_BLOCK(ctx, 0x80056898, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800568C8);
    }
    // lhu v1, 0xA(s0); li v0, 248; bne v1, v0, out; li v0, 1
    PSX_RESUME(0x800568A0)
    PSX_BLOCK(ctx, 0x800568A0, 4) {
        CPU_TRY(lhu_at(ctx, V1, S0, 0xA));
        li(ctx, V0, DRIVEN);
        nop(ctx);
        const bool other = reg(ctx, V1) != DRIVEN;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x800568C8, 0x800568B0);
    }
    // sh v0, 0xA(s0); sb zero, 2(s0); jal clear; move a0, s0
    PSX_RESUME(0x800568B0)
    PSX_BLOCK(ctx, 0x800568B0, 4) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        sb_at(ctx, ZERO, S0, 2);
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x800568C0);
    }
    // li v0, 10; sb v0, 0x1B(s0)
    PSX_RESUME(0x800568C0)
    PSX_BLOCK(ctx, 0x800568C0, 2) {
        li(ctx, V0, 10);
        sb_at(ctx, V0, S0, 0x1B);
        PSX_GOTO(ctx, 0x800568C8);
    }
    PSX_RESUME(0x800568C8)
    PSX_BLOCK(ctx, 0x800568C8, 9) {
        CPU_TRY(kind_epilogue(ctx, 56));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record. Frame 24: s0 +16, ra +20.
//@psx routine cpu_kinds::kind_8_draw 0x80056900:0x104
//@psx game 0x80056900 cpu_kinds::kind_8_draw
//@psx game-resume 0x80056930 cpu_kinds::kind_8_draw
//@psx game-resume 0x8005695C cpu_kinds::kind_8_draw
void kind_8_draw(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_8_DRAW)
    // addiu sp, -24; sw s0, 16(sp); move s0, a0; sw ra, 20(sp); lbu v1, 2(a0); li v0, 248;
    // sh v0, 0xA(a0); sh v0, 0xC(a0); beq v1, zero, hold; nop
    PSX_BLOCK(ctx, 0x80056900, 10) {
        open_frame(ctx, 24);
        CPU_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        CPU_TRY(sw_at(ctx, RA, SP, 20));
        lbu_at(ctx, V1, A0, 2);
        li(ctx, V0, DRIVEN);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        CPU_TRY(sh_at(ctx, V0, A0, 0xC));
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005696C, 0x80056928);
    }
    // jal random; nop
    PSX_RESUME(0x80056928)
    PSX_BLOCK(ctx, 0x80056928, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80056930);
    }
    // k := r mod 8; choice 0 (k < 3), 1 (3..6), 2 (7); sb choice, 0x2E(s0); jal random; nop
    PSX_RESUME(0x80056930)
    PSX_BLOCK(ctx, 0x80056930, 6 + DIRECTION_CHOICE) {
        draw_mod(ctx, 8, V0);
        nop(ctx, DIRECTION_CHOICE - 1);
        {
            const int32_t k = sreg(ctx, V0);
            li(ctx, V1, k < 3 ? 0 : k <= 6 ? 1 : 2);
        }
        sb_at(ctx, V1, S0, 0x2E);
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x8005695C);
    }
    // timer := r mod 120
    PSX_RESUME(0x8005695C)
    PSX_BLOCK(ctx, 0x8005695C, 4) {
        draw_mod(ctx, 120, V0);
        sb_at(ctx, V0, S0, 2);
        PSX_GOTO(ctx, 0x8005696C);
    }
    // lbu v1, 0x2E(s0); the held word (1: 0x2000, 2: 0x8000, else 0); sh v0, 6(s0)
    PSX_RESUME(0x8005696C)
    PSX_BLOCK(ctx, 0x8005696C, 2 + CHOICE_HELD) {
        lbu_at(ctx, V1, S0, 0x2E);
        nop(ctx, CHOICE_HELD - 1);
        li(ctx, V0, reg(ctx, V1) == 1 ? 0x2000 : reg(ctx, V1) == 2 ? 0x8000 : 0);
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        PSX_GOTO(ctx, 0x80056988);
    }
    // lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x80056988)
    PSX_BLOCK(ctx, 0x80056988, 4) {
        CPU_TRY(lw_at(ctx, RA, SP, 20));
        CPU_TRY(lw_at(ctx, S0, SP, 16));
        nop(ctx);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
