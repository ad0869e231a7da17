// Kind 1: the variant of the computer side's object chooses the random walk (1030) or the
// watcher (1150); in any other state command 248 is taken back. The random walk draws a phase
// (approach, forward, back, timed walk) and presses 0x0080 on one draw in 40.
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// estimate: the held word of the approach by the sign of dx and the facing (two branches, two
// loads of constants)
constexpr uint32_t APPROACH_HELD = 7;
// estimate: sltiu/beq chain over the phases 0, 1, 2
constexpr uint32_t PHASE_SELECT = 6;

// a0 = control record, a1 = own object, a2 = own side, a3 = other side. Frame 48.
//@psx routine cpu_kinds::kind_1_routine 0x80054EFC:0x130
//@psx game 0x80054EFC cpu_kinds::kind_1_routine
//@psx game-resume 0x80054F68 cpu_kinds::kind_1_routine
//@psx game-resume 0x80054F9C cpu_kinds::kind_1_routine
//@psx game-resume 0x80054FC0 cpu_kinds::kind_1_routine
//@psx game-resume 0x80054FE0 cpu_kinds::kind_1_routine
void kind_1_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_1_ROUTINE)
    PSX_BLOCK(ctx, 0x80054EFC, 13 + KIND_ADDRESSES) {
        bool failed = false;
        const bool driven = kind_prologue(ctx, 48, failed);
        if (failed)
            PSX_LEAVE();
        PSX_BRANCH(ctx, driven, 0x80054F68, 0x80054F60);
    }
    // jal clear; move a0, s0
    PSX_RESUME(0x80054F60)
    PSX_BLOCK(ctx, 0x80054F60, 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80054F68);
    }
    // lhu v1, 0x46(s1); li v0, 1030; beq v1, v0, walk; li v0, 1150
    PSX_RESUME(0x80054F68)
    PSX_BLOCK(ctx, 0x80054F68, 4) {
        CPU_TRY(lhu_at(ctx, V1, S1, 0x46));
        li(ctx, V0, 1030);
        nop(ctx);
        const bool walk = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, 1150);
        PSX_BRANCH(ctx, walk, 0x80054FA8, 0x80054F78);
    }
    // beq v1, v0, watch; nop
    PSX_RESUME(0x80054F78)
    PSX_BLOCK(ctx, 0x80054F78, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80054FC8, 0x80054F80);
    }
    // lhu v1, 0xA(s0); li v0, 248; bne v1, v0, out; li v0, 1
    PSX_RESUME(0x80054F80)
    PSX_BLOCK(ctx, 0x80054F80, 4) {
        CPU_TRY(lhu_at(ctx, V1, S0, 0xA));
        li(ctx, V0, DRIVEN);
        nop(ctx);
        const bool other = reg(ctx, V1) != DRIVEN;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, other, 0x80054FE0, 0x80054F90);
    }
    // sh v0, 0xA(s0); jal clear; move a0, s0
    PSX_RESUME(0x80054F90)
    PSX_BLOCK(ctx, 0x80054F90, 3) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80054F9C);
    }
    // li v0, 10; b out; sb v0, 0x1B(s0)
    PSX_RESUME(0x80054F9C)
    PSX_BLOCK(ctx, 0x80054F9C, 3) {
        li(ctx, V0, 10);
        nop(ctx);
        sb_at(ctx, V0, S0, 0x1B);
        PSX_GOTO(ctx, 0x80054FE0);
    }
    // the walk with the state-routine arguments
    PSX_RESUME(0x80054FA8)
    PSX_BLOCK(ctx, 0x80054FA8, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, RANDOM_WALK, 0x80054FC0);
    }
    // b out; nop
    PSX_RESUME(0x80054FC0)
    PSX_BLOCK(ctx, 0x80054FC0, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80054FE0);
    }
    // the watcher with the state-routine arguments
    PSX_RESUME(0x80054FC8)
    PSX_BLOCK(ctx, 0x80054FC8, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, WATCH_OBJECT, 0x80054FE0);
    }
    PSX_RESUME(0x80054FE0)
    PSX_BLOCK(ctx, 0x80054FE0, 8) {
        CPU_TRY(kind_epilogue(ctx, 48));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object, a2 = other object. Frame 40: s0-s3 +16.., ra +32;
// s3 = byte +0x2E as read on entry.
//@psx routine cpu_kinds::random_walk 0x8005502C:0x260
//@psx game 0x8005502C cpu_kinds::random_walk
//@psx game-resume 0x80055088 cpu_kinds::random_walk
//@psx game-resume 0x80055178 cpu_kinds::random_walk
//@psx game-resume 0x80055190 cpu_kinds::random_walk
//@psx game-resume 0x800551C8 cpu_kinds::random_walk
void random_walk(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RANDOM_WALK)
    // addiu sp, -40; sw s0-s3, ra; move s0, a0; move s1, a1; move s2, a2; lbu s3, 0x2E(a0);
    // li v0, 248; sh v0, 0xA(a0); sh v0, 0xC(a0); li v0, 1; sb v0, 1(a0); beq s3, zero, draw; nop
    PSX_BLOCK(ctx, 0x8005502C, 17) {
        open_frame(ctx, 40);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        lbu_at(ctx, S3, A0, 0x2E);
        li(ctx, V0, DRIVEN);
        CPU_TRY(sh_at(ctx, V0, A0, 0xA));
        CPU_TRY(sh_at(ctx, V0, A0, 0xC));
        li(ctx, V0, 1);
        sb_at(ctx, V0, A0, 1);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x80055080, 0x80055070);
    }
    // lbu v0, 0x30(s0); nop; bne v0, zero, count; nop
    PSX_RESUME(0x80055070)
    PSX_BLOCK(ctx, 0x80055070, 4) {
        lbu_at(ctx, V0, S0, 0x30);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055098, 0x80055080);
    }
    // jal random; nop
    PSX_RESUME(0x80055080)
    PSX_BLOCK(ctx, 0x80055080, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80055088);
    }
    // phase := r mod 4
    PSX_RESUME(0x80055088)
    PSX_BLOCK(ctx, 0x80055088, 4) {
        draw_mod(ctx, 4, V0);
        sb_at(ctx, V0, S0, 0x2F);
        PSX_GOTO(ctx, 0x80055098);
    }
    // addiu v0, s3, 1; sb v0, 0x2E(s0); lbu v1, 0x2F(s0); li v0, 3; beq v1, v0, timed; nop
    PSX_RESUME(0x80055098)
    PSX_BLOCK(ctx, 0x80055098, 6) {
        li(ctx, V0, reg(ctx, S3) + 1);
        sb_at(ctx, V0, S0, 0x2E);
        lbu_at(ctx, V1, S0, 0x2F);
        li(ctx, V0, 3);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 3, 0x80055160, 0x800550B0);
    }
    // phases 0, 1, 2; any other phase writes no pad word
    PSX_RESUME(0x800550B0)
    PSX_BLOCK(ctx, 0x800550B0, PHASE_SELECT) {
        nop(ctx, PHASE_SELECT);
        if (reg(ctx, V1) == 0)
            PSX_GOTO(ctx, 0x80055108);
        if (reg(ctx, V1) == 1)
            PSX_GOTO(ctx, 0x800550E8);
        PSX_BRANCH(ctx, reg(ctx, V1) == 2, 0x800550C8, 0x800551C0);
    }
    // back: lhu v1, 8(s1); li v0, 0x8000; bne v1, v0; li a0, 0x8000; li a0, 0x2000;
    // sh a0, 6(s0); b press; nop
    PSX_RESUME(0x800550C8)
    PSX_BLOCK(ctx, 0x800550C8, 8) {
        CPU_TRY(lhu_at(ctx, V1, S1, 8));
        li(ctx, V0, 0x8000);
        nop(ctx, 2);
        li(ctx, A0, reg(ctx, V1) == 0x8000 ? 0x2000 : 0x8000);
        CPU_TRY(sh_at(ctx, A0, S0, 6));
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800551C0);
    }
    // forward: the same with the bits exchanged
    PSX_RESUME(0x800550E8)
    PSX_BLOCK(ctx, 0x800550E8, 8) {
        CPU_TRY(lhu_at(ctx, V1, S1, 8));
        li(ctx, V0, 0x8000);
        nop(ctx, 2);
        li(ctx, A0, reg(ctx, V1) == 0x8000 ? 0x8000 : 0x2000);
        CPU_TRY(sh_at(ctx, A0, S0, 6));
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x800551C0);
    }
    // approach: lw v0, 0x10(s2); lw v1, 0x10(s1); sh zero, 8(s0); subu v0, v0, v1 (dx);
    // bgez v0; move v1, v0; negu v1, v0; slti v1, v1, 0x1000; beq v1, zero, walk; nop
    PSX_RESUME(0x80055108)
    PSX_BLOCK(ctx, 0x80055108, 10) {
        CPU_TRY(lw_at(ctx, V0, S2, 0x10));
        CPU_TRY(lw_at(ctx, V1, S1, 0x10));
        CPU_TRY(sh_at(ctx, ZERO, S0, 8));
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        nop(ctx);
        li(ctx, V1, reg(ctx, V0));
        li(ctx, V1, sreg(ctx, V0) < 0 ? 0 - reg(ctx, V0) : reg(ctx, V0));
        li(ctx, V1, static_cast<int32_t>(reg(ctx, V1)) < 0x1000 ? 1 : 0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80055138, 0x80055130);
    }
    // b press; sh zero, 6(s0)
    PSX_RESUME(0x80055130)
    PSX_BLOCK(ctx, 0x80055130, 2) {
        nop(ctx);
        CPU_TRY(sh_at(ctx, ZERO, S0, 6));
        PSX_GOTO(ctx, 0x800551C0);
    }
    // toward the other side: dx > 0 holds the facing 0x8000's own bit, else 0x2000; dx < 0
    // the other way round. lhu v1, 8(s1); ...; sh a0, 6(s0); b press
    PSX_RESUME(0x80055138)
    PSX_BLOCK(ctx, 0x80055138, APPROACH_HELD + 3) {
        CPU_TRY(lhu_at(ctx, V1, S1, 8));
        nop(ctx, APPROACH_HELD);
        {
            const bool away = reg(ctx, V1) == 0x8000;
            const bool right = sreg(ctx, V0) > 0;
            set(ctx, A0, right == away ? 0x8000 : 0x2000);
        }
        CPU_TRY(sh_at(ctx, A0, S0, 6));
        nop(ctx);
        PSX_GOTO(ctx, 0x800551C0);
    }
    // timed walk: lbu v0, 0x30(s0); nop; bne v0, zero, countdown; nop
    PSX_RESUME(0x80055160)
    PSX_BLOCK(ctx, 0x80055160, 4) {
        lbu_at(ctx, V0, S0, 0x30);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800551A0, 0x80055170);
    }
    // jal random; nop
    PSX_RESUME(0x80055170)
    PSX_BLOCK(ctx, 0x80055170, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80055178);
    }
    // count := r mod 200; jal random; nop
    PSX_RESUME(0x80055178)
    PSX_BLOCK(ctx, 0x80055178, 6) {
        draw_mod(ctx, 200, V0);
        sb_at(ctx, V0, S0, 0x30);
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80055190);
    }
    // direction := r mod 2
    PSX_RESUME(0x80055190)
    PSX_BLOCK(ctx, 0x80055190, 4) {
        draw_mod(ctx, 2, V0);
        sb_at(ctx, V0, S0, 0x31);
        PSX_GOTO(ctx, 0x800551A0);
    }
    // lbu v0, 0x30(s0); lbu v1, 0x31(s0); addiu v0, -1; sb v0, 0x30(s0); bne v1, zero;
    // li v0, 0x8000; li v0, 0x2000; sh v0, 6(s0)
    PSX_RESUME(0x800551A0)
    PSX_BLOCK(ctx, 0x800551A0, 8) {
        lbu_at(ctx, V0, S0, 0x30);
        lbu_at(ctx, V1, S0, 0x31);
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_at(ctx, V0, S0, 0x30);
        nop(ctx, 2);
        li(ctx, V0, reg(ctx, V1) == 0 ? 0x2000 : 0x8000);
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        PSX_GOTO(ctx, 0x800551C0);
    }
    // every phase: jal random; nop
    PSX_RESUME(0x800551C0)
    PSX_BLOCK(ctx, 0x800551C0, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x800551C8);
    }
    // r mod 40; bne v0, zero, out; li v0, 0x80
    PSX_RESUME(0x800551C8)
    PSX_BLOCK(ctx, 0x800551C8, 5) {
        draw_mod(ctx, 40, V0);
        nop(ctx);
        const bool miss = reg(ctx, V0) != 0;
        li(ctx, V0, 0x0080);
        PSX_BRANCH(ctx, miss, 0x800551E0, 0x800551DC);
    }
    // sh v0, 8(s0)
    PSX_RESUME(0x800551DC)
    PSX_BLOCK(ctx, 0x800551DC, 1) {
        CPU_TRY(sh_at(ctx, V0, S0, 8));
        PSX_GOTO(ctx, 0x800551E0);
    }
    // lw ra, s3-s0; jr ra; addiu sp, 40
    PSX_RESUME(0x800551E0)
    PSX_BLOCK(ctx, 0x800551E0, 7) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        nop(ctx);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
