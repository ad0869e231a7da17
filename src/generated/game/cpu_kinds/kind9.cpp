// Kind 9: by the variant of the computer side's object, a random hold (2110), command 11 with
// down (2130), command 12 (2050), or the mark 248 alone (2200, 2210); in any other state command
// 248 is taken back.
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// estimate: lhu and five compares with their branches
constexpr uint32_t KIND_9_VARIANTS = 11;
// estimate: lb and the direction for 0 and 5 (two compares, their branches, the values)
constexpr uint32_t HOLD_DIRECTION = 7;
// estimate: the compares of the facing with 0x8000 and 0x2000 and their branches
constexpr uint32_t FACING_KNOWN = 5;

// a0 = control record, a1 = own object, a2 = own side, a3 = other side. Frame 48.
//@psx routine cpu_kinds::kind_9_routine 0x80056A04:0x188
//@psx game 0x80056A04 cpu_kinds::kind_9_routine
//@psx game-resume 0x80056A70 cpu_kinds::kind_9_routine
//@psx game-resume 0x80056AC8 cpu_kinds::kind_9_routine
//@psx game-resume 0x80056AF0 cpu_kinds::kind_9_routine
//@psx game-resume 0x80056B10 cpu_kinds::kind_9_routine
//@psx game-resume 0x80056B30 cpu_kinds::kind_9_routine
void kind_9_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_9_ROUTINE)
    PSX_BLOCK(ctx, 0x80056A04, 13 + KIND_ADDRESSES) {
        bool failed = false;
        const bool driven = kind_prologue(ctx, 48, failed);
        if (failed)
            PSX_LEAVE();
        PSX_BRANCH(ctx, driven, 0x80056A70, 0x80056A68);
    }
    // jal clear; move a0, s0
    PSX_RESUME(0x80056A68)
    PSX_BLOCK(ctx, 0x80056A68, 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80056A70);
    }
    // lhu v1, 0x46(s1); the compares with 2130, 2050, 2110, 2200 and 2210
    PSX_RESUME(0x80056A70)
    PSX_BLOCK(ctx, 0x80056A70, KIND_9_VARIANTS + 1) {
        CPU_TRY(lhu_at(ctx, V1, S1, 0x46));
        nop(ctx, KIND_9_VARIANTS);
        switch (reg(ctx, V1)) {
        case 2130:
            PSX_GOTO(ctx, 0x80056AD8);
        case 2050:
            PSX_GOTO(ctx, 0x80056AF8);
        case 2110:
            PSX_GOTO(ctx, 0x80056B18);
        case 2200:
        case 2210:
            PSX_GOTO(ctx, 0x80056AA0);
        default:
            PSX_GOTO(ctx, 0x80056AAC);
        }
    }
    // li v0, 248; b out; sh v0, 0xA(s0)
    PSX_RESUME(0x80056AA0)
    PSX_BLOCK(ctx, 0x80056AA0, 3) {
        li(ctx, V0, DRIVEN);
        nop(ctx);
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        PSX_GOTO(ctx, 0x80056B30);
    }
    // lhu v1, 0xA(s0); li v0, 248; bne v1, v0, out; li v0, 1
    PSX_RESUME(0x80056AAC)
    PSX_BLOCK(ctx, 0x80056AAC, 4) {
        CPU_TRY(lhu_at(ctx, V1, S0, 0xA));
        li(ctx, V0, DRIVEN);
        nop(ctx);
        const bool other = reg(ctx, V1) != DRIVEN;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x80056B30, 0x80056ABC);
    }
    // sh v0, 0xA(s0); jal clear; move a0, s0
    PSX_RESUME(0x80056ABC)
    PSX_BLOCK(ctx, 0x80056ABC, 3) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80056AC8);
    }
    // li v0, 10; sb v0, 0x1B(s0); b out; sb zero, 1(s0)
    PSX_RESUME(0x80056AC8)
    PSX_BLOCK(ctx, 0x80056AC8, 4) {
        li(ctx, V0, 10);
        sb_at(ctx, V0, S0, 0x1B);
        nop(ctx);
        sb_at(ctx, ZERO, S0, 1);
        PSX_GOTO(ctx, 0x80056B30);
    }
    PSX_RESUME(0x80056AD8)
    PSX_BLOCK(ctx, 0x80056AD8, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, DOWN_2130, 0x80056AF0);
    }
    PSX_RESUME(0x80056AF0)
    PSX_BLOCK(ctx, 0x80056AF0, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80056B30);
    }
    PSX_RESUME(0x80056AF8)
    PSX_BLOCK(ctx, 0x80056AF8, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, COMMAND_2050, 0x80056B10);
    }
    PSX_RESUME(0x80056B10)
    PSX_BLOCK(ctx, 0x80056B10, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80056B30);
    }
    PSX_RESUME(0x80056B18)
    PSX_BLOCK(ctx, 0x80056B18, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, HOLD_2110, 0x80056B30);
    }
    PSX_RESUME(0x80056B30)
    PSX_BLOCK(ctx, 0x80056B30, 8) {
        CPU_TRY(kind_epilogue(ctx, 48));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object, a3 = own side record. Frame 32: s0 record +16,
// s1 object +20, s2 side record +24, ra +28.
//@psx routine cpu_kinds::hold_2110 0x80056B8C:0x108
//@psx game 0x80056B8C cpu_kinds::hold_2110
//@psx game-resume 0x80056BBC cpu_kinds::hold_2110
//@psx game-resume 0x80056BD8 cpu_kinds::hold_2110
void hold_2110(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HOLD_2110)
    // addiu sp, -32; sw s0-s2, ra; move s0, a0; move s1, a1; move s2, a3; li v0, 248;
    // sh v0, 0xA(a0); jal random; nop
    PSX_BLOCK(ctx, 0x80056B8C, 12) {
        open_frame(ctx, 32);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A3));
        li(ctx, V0, DRIVEN);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80056BBC);
    }
    // r mod 100; bne v0, zero, facing; nop
    PSX_RESUME(0x80056BBC)
    PSX_BLOCK(ctx, 0x80056BBC, 5) {
        draw_mod(ctx, 100, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80056BE8, 0x80056BD0);
    }
    // jal random; nop
    PSX_RESUME(0x80056BD0)
    PSX_BLOCK(ctx, 0x80056BD0, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80056BD8);
    }
    // countdown := r mod 8
    PSX_RESUME(0x80056BD8)
    PSX_BLOCK(ctx, 0x80056BD8, 4) {
        draw_mod(ctx, 8, V0);
        sb_at(ctx, V0, S0, 0x2E);
        PSX_GOTO(ctx, 0x80056BE8);
    }
    // lhu v1, 8(s1); lhu v0, 0x138(s2); nop; beq v1, v0, hold; nop
    PSX_RESUME(0x80056BE8)
    PSX_BLOCK(ctx, 0x80056BE8, 5) {
        CPU_TRY(lhu_at(ctx, V1, S1, 8));
        CPU_TRY(lhu_at(ctx, V0, S2, 0x138));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80056C04, 0x80056BFC);
    }
    // b out; sh zero, 6(s0)
    PSX_RESUME(0x80056BFC)
    PSX_BLOCK(ctx, 0x80056BFC, 2) {
        nop(ctx);
        CPU_TRY(sh_at(ctx, ZERO, S0, 6));
        PSX_GOTO(ctx, 0x80056C3C);
    }
    // lbu v1, 0x2E(s0); nop; beq v1, zero, out; nop
    PSX_RESUME(0x80056C04)
    PSX_BLOCK(ctx, 0x80056C04, 4) {
        lbu_at(ctx, V1, S0, 0x2E);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80056C3C, 0x80056C14);
    }
    // lb v0, 0x6A(s1); the direction in a0 (0: 0x2000, 5: 0x8000, else out)
    PSX_RESUME(0x80056C14)
    PSX_BLOCK(ctx, 0x80056C14, HOLD_DIRECTION) {
        lb_at(ctx, V0, S1, 0x6A);
        nop(ctx, HOLD_DIRECTION - 2);
        const int32_t place = sreg(ctx, V0);
        li(ctx, A0, place == 0 ? 0x2000 : 0x8000);
        PSX_BRANCH(ctx, place != 0 && place != 5, 0x80056C3C, 0x80056C30);
    }
    // sh a0, 6(s0); addiu v1, -1; sb v1, 0x2E(s0)
    PSX_RESUME(0x80056C30)
    PSX_BLOCK(ctx, 0x80056C30, 3) {
        CPU_TRY(sh_at(ctx, A0, S0, 6));
        li(ctx, V1, reg(ctx, V1) - 1);
        sb_at(ctx, V1, S0, 0x2E);
        PSX_GOTO(ctx, 0x80056C3C);
    }
    // lw ra, s2-s0; jr ra; addiu sp, 32
    PSX_RESUME(0x80056C3C)
    PSX_BLOCK(ctx, 0x80056C3C, 6) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object, a3 = own side record. Frame 32 as above; a1 = k after
// the draw.
//@psx routine cpu_kinds::down_2130 0x80056C94:0xC8
//@psx game 0x80056C94 cpu_kinds::down_2130
//@psx game-resume 0x80056CCC cpu_kinds::down_2130
void down_2130(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOWN_2130)
    // addiu sp, -32; sw s0-s2, ra; move s0, a0; move s1, a1; move s2, a3; li v0, 248;
    // sh v0, 0xA(a0); sb zero, 2(a0); li v0, 1; jal random; sb v0, 1(a0)
    PSX_BLOCK(ctx, 0x80056C94, 14) {
        open_frame(ctx, 32);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A3));
        li(ctx, V0, DRIVEN);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        sb_at(ctx, ZERO, A0, 2);
        li(ctx, V0, 1);
        nop(ctx);
        sb_at(ctx, V0, A0, 1);
        PSX_CALL(ctx, RANDOM, 0x80056CCC);
    }
    // k := r mod 50 (a1); lhu v1, 8(s1); lhu v0, 0x138(s2); nop; beq v1, v0, facing; nop
    PSX_RESUME(0x80056CCC)
    PSX_BLOCK(ctx, 0x80056CCC, 8) {
        draw_mod(ctx, 50, A1);
        CPU_TRY(lhu_at(ctx, V1, S1, 8));
        CPU_TRY(lhu_at(ctx, V0, S2, 0x138));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80056CFC, 0x80056CEC);
    }
    // li v0, 0x4000; sh v0, 6(s0); b out; sb zero, 1(s0)
    PSX_RESUME(0x80056CEC)
    PSX_BLOCK(ctx, 0x80056CEC, 4) {
        li(ctx, V0, 0x4000);
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        nop(ctx);
        sb_at(ctx, ZERO, S0, 1);
        PSX_GOTO(ctx, 0x80056D28);
    }
    // facing 0x8000 or 0x2000: command 11
    PSX_RESUME(0x80056CFC)
    PSX_BLOCK(ctx, 0x80056CFC, FACING_KNOWN) {
        nop(ctx, FACING_KNOWN);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0x8000 || reg(ctx, V1) == 0x2000, 0x80056D10, 0x80056D18);
    }
    // li v0, 11; sh v0, 0xA(s0)
    PSX_RESUME(0x80056D10)
    PSX_BLOCK(ctx, 0x80056D10, 2) {
        li(ctx, V0, 11);
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        PSX_GOTO(ctx, 0x80056D18);
    }
    // bne a1, zero, out; li v0, 0x4000
    PSX_RESUME(0x80056D18)
    PSX_BLOCK(ctx, 0x80056D18, 2) {
        nop(ctx);
        li(ctx, V0, 0x4000);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80056D28, 0x80056D20);
    }
    // sh v0, 6(s0); sb zero, 1(s0)
    PSX_RESUME(0x80056D20)
    PSX_BLOCK(ctx, 0x80056D20, 2) {
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        sb_at(ctx, ZERO, S0, 1);
        PSX_GOTO(ctx, 0x80056D28);
    }
    // lw ra, s2-s0; jr ra; addiu sp, 32
    PSX_RESUME(0x80056D28)
    PSX_BLOCK(ctx, 0x80056D28, 6) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object: command 12 while word +0x50 is non-zero.
//@psx routine cpu_kinds::command_2050 0x80056D5C:0x1C
//@psx game 0x80056D5C cpu_kinds::command_2050
void command_2050(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COMMAND_2050)
    // lw v0, 0x50(a1); nop; beq v0, zero, out; li v0, 12
    PSX_BLOCK(ctx, 0x80056D5C, 4) {
        CPU_TRY(lw_at(ctx, V0, A1, 0x50));
        nop(ctx, 2);
        const bool zero = reg(ctx, V0) == 0;
        li(ctx, V0, 12);
        PSX_BRANCH(ctx, zero, 0x80056D70, 0x80056D6C);
    }
    // sh v0, 0xA(a0)
    PSX_RESUME(0x80056D6C)
    PSX_BLOCK(ctx, 0x80056D6C, 1) {
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        PSX_GOTO(ctx, 0x80056D70);
    }
    // jr ra; nop
    PSX_RESUME(0x80056D70)
    PSX_BLOCK(ctx, 0x80056D70, 2) {
        nop(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
