// Kind 7: the side's character code reports a tracked object and an active flag; while active
// and the object is in state 11 the side steers by the octant of the vector from the point 40
// units beyond the other object to the tracked one, pressing 0x0010 every frame; otherwise
// command 248 is handed back.
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// estimate: lhu of the facing, the compares with 0x2000 and 0x8000 and with the choice, the
// chosen bit and the branch
constexpr uint32_t STEER_FACING_STEP = 8;

void steer_cases(CPUState* ctx, uint32_t entry);

// a0 = control record, a1 = own object, a2 = own side, a3 = other side. Frame 48.
//@psx routine cpu_kinds::kind_7_routine 0x800563F8:0xC4
//@psx game 0x800563F8 cpu_kinds::kind_7_routine
//@psx game-resume 0x80056464 cpu_kinds::kind_7_routine
//@psx game-resume 0x8005647C cpu_kinds::kind_7_routine
void kind_7_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_7_ROUTINE)
    PSX_BLOCK(ctx, 0x800563F8, 13 + KIND_ADDRESSES) {
        bool failed = false;
        const bool driven = kind_prologue(ctx, 48, failed);
        if (failed)
            PSX_LEAVE();
        PSX_BRANCH(ctx, driven, 0x80056464, 0x8005645C);
    }
    // jal clear; move a0, s0
    PSX_RESUME(0x8005645C)
    PSX_BLOCK(ctx, 0x8005645C, 2) {
        nop(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLEAR_COMMAND_FIELDS, 0x80056464);
    }
    PSX_RESUME(0x80056464)
    PSX_BLOCK(ctx, 0x80056464, 6) {
        CPU_TRY(state_arguments(ctx));
        PSX_CALL(ctx, STEER, 0x8005647C);
    }
    PSX_RESUME(0x8005647C)
    PSX_BLOCK(ctx, 0x8005647C, 8) {
        CPU_TRY(kind_epilogue(ctx, 48));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = own object, a2 = other object, a3 = own side record (passed on).
// Frame 40: s0-s3 +16.., ra +32; s3 = the tracked object.
//@psx routine cpu_kinds::steer 0x8005651C:0x210
//@psx game 0x8005651C cpu_kinds::steer
//@psx game-resume 0x80056558 cpu_kinds::steer
//@psx game-resume 0x80056560 cpu_kinds::steer
//@psx game-resume 0x80056570 cpu_kinds::steer
//@psx game-resume 0x80056578 cpu_kinds::steer
//@psx game-resume 0x800565D4 cpu_kinds::steer
void steer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEER)
    // addiu sp, -40; sw s0-s3, ra; move s0, a0; move s1, a1; move s2, a2; lbu v0, 0x58(a1);
    // nop; bne v0, zero, side_1; nop
    PSX_BLOCK(ctx, 0x8005651C, 13) {
        open_frame(ctx, 40);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        lbu_at(ctx, V0, A1, 0x58);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80056568, 0x80056550);
    }
    // jal side 0's tracked object; nop
    PSX_RESUME(0x80056550)
    PSX_BLOCK(ctx, 0x80056550, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, TRACKED_OBJECT_CODE[0], 0x80056558);
    }
    // jal side 0's active flag; move s3, v0
    PSX_RESUME(0x80056558)
    PSX_BLOCK(ctx, 0x80056558, 2) {
        nop(ctx);
        li(ctx, S3, reg(ctx, V0));
        PSX_CALL(ctx, TRACK_ACTIVE_CODE[0], 0x80056560);
    }
    // b got; nop
    PSX_RESUME(0x80056560)
    PSX_BLOCK(ctx, 0x80056560, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80056578);
    }
    // jal side 1's tracked object; nop
    PSX_RESUME(0x80056568)
    PSX_BLOCK(ctx, 0x80056568, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, TRACKED_OBJECT_CODE[1], 0x80056570);
    }
    // jal side 1's active flag; move s3, v0
    PSX_RESUME(0x80056570)
    PSX_BLOCK(ctx, 0x80056570, 2) {
        nop(ctx);
        li(ctx, S3, reg(ctx, V0));
        PSX_CALL(ctx, TRACK_ACTIVE_CODE[1], 0x80056578);
    }
    // andi v0, v0, 0xFF; beq v0, zero, hand_back; nop
    PSX_RESUME(0x80056578)
    PSX_BLOCK(ctx, 0x80056578, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80056608, 0x80056584);
    }
    // beq s3, zero, out; nop
    PSX_RESUME(0x80056584)
    PSX_BLOCK(ctx, 0x80056584, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x800566D0, 0x8005658C);
    }
    // lbu v1, 0x4E(s3); li v0, 11; bne v1, v0, hand_back; li v0, 248
    PSX_RESUME(0x8005658C)
    PSX_BLOCK(ctx, 0x8005658C, 4) {
        lbu_at(ctx, V1, S3, 0x4E);
        li(ctx, V0, 11);
        nop(ctx);
        const bool other = reg(ctx, V1) != 11;
        li(ctx, V0, DRIVEN);
        PSX_BRANCH(ctx, other, 0x80056608, 0x8005659C);
    }
    // sh v0, 0xA(s0); sh v0, 0xC(s0); lw v0, 0x10(s3); lw v1, 0x10(s2); lw a0, 0x14(s3);
    // lw a1, 0x14(s2); subu a2, v0, v1; addiu a0, -0x2800; subu a0, a0, a1; move a1, a2;
    // beq a2, zero, angle; li v0, 0x400
    PSX_RESUME(0x8005659C)
    PSX_BLOCK(ctx, 0x8005659C, 12) {
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        CPU_TRY(sh_at(ctx, V0, S0, 0xC));
        CPU_TRY(lw_at(ctx, V0, S3, 0x10));
        CPU_TRY(lw_at(ctx, V1, S2, 0x10));
        CPU_TRY(lw_at(ctx, A0, S3, 0x14));
        CPU_TRY(lw_at(ctx, A1, S2, 0x14));
        li(ctx, A2, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, A0, reg(ctx, A0) - 0x2800);
        li(ctx, A0, reg(ctx, A0) - reg(ctx, A1));
        li(ctx, A1, reg(ctx, A2));
        nop(ctx);
        li(ctx, V0, 0x400);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x800565D4, 0x800565CC);
    }
    // jal arctangent; nop
    PSX_RESUME(0x800565CC)
    PSX_BLOCK(ctx, 0x800565CC, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, ARCTANGENT, 0x800565D4);
    }
    // bgez v0; nop; addiu v0, 0x1000; addiu v0, 0x100; sra v0, 9; andi v0, 7; sll v0, 2; lui at;
    // addu at, at, v0; lw v0, table(at); nop; jr v0; li a3, -1
    PSX_RESUME(0x800565D4)
    PSX_BLOCK(ctx, 0x800565D4, 13) {
        nop(ctx, 5);
        li(ctx, V0, octant_of(reg(ctx, V0)));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, AT, hi_part(STEER_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        CPU_TRY(lw_at(ctx, V0, AT, lo_part(STEER_TABLE)));
        nop(ctx, 2);
        li(ctx, A3, 0xFFFFFFFF);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // lhu v1, 0xA(s0); li v0, 248; bne v1, v0, out; li v0, 10
    PSX_RESUME(0x80056608)
    PSX_BLOCK(ctx, 0x80056608, 4) {
        CPU_TRY(lhu_at(ctx, V1, S0, 0xA));
        li(ctx, V0, DRIVEN);
        nop(ctx);
        const bool other = reg(ctx, V1) != DRIVEN;
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, other, 0x800566D0, 0x80056618);
    }
    // sb v0, 0x1B(s0); li v0, 1; sb zero, 1(s0); sb zero, 3(s0); sb zero, 2(s0); b out;
    // sh v0, 0xA(s0)
    PSX_RESUME(0x80056618)
    PSX_BLOCK(ctx, 0x80056618, 7) {
        sb_at(ctx, V0, S0, 0x1B);
        li(ctx, V0, 1);
        sb_at(ctx, ZERO, S0, 1);
        sb_at(ctx, ZERO, S0, 3);
        sb_at(ctx, ZERO, S0, 2);
        nop(ctx);
        CPU_TRY(sh_at(ctx, V0, S0, 0xA));
        PSX_GOTO(ctx, 0x800566D0);
    }
    // lw ra, s3-s0; jr ra; addiu sp, 40
    PSX_RESUME(0x800566D0)
    PSX_BLOCK(ctx, 0x800566D0, 7) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        nop(ctx);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The eight case entries: the vertical part of the held word and the choice a3; then the press,
// the horizontal bit by the facing, and the return.
//@psx alias cpu_kinds::steer_cases 0x8005651C:0x210
//@psx game 0x80056644 cpu_kinds::steer_cases
//@psx game 0x80056654 cpu_kinds::steer_cases
//@psx game 0x80056660 cpu_kinds::steer_cases
//@psx game 0x80056668 cpu_kinds::steer_cases
//@psx game 0x80056674 cpu_kinds::steer_cases
//@psx game 0x80056684 cpu_kinds::steer_cases
//@psx game 0x8005668C cpu_kinds::steer_cases
//@psx game 0x80056690 cpu_kinds::steer_cases
void steer_cases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // move a3, zero; sh zero, 6(s0); b press; nop
    PSX_ALIAS_ENTRY(0x80056644)
    PSX_BLOCK(ctx, 0x80056644, 4) {
        li(ctx, A3, 0);
        CPU_TRY(sh_at(ctx, ZERO, S0, 6));
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80056698);
    }
    // move a3, zero; b up; nop
    PSX_ALIAS_ENTRY(0x80056654)
    PSX_BLOCK(ctx, 0x80056654, 3) {
        li(ctx, A3, 0);
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80056660);
    }
    // up: li v0, 0x1000; sh v0, 6(s0)
    PSX_ALIAS_ENTRY(0x80056660)
    PSX_BLOCK(ctx, 0x80056660, 2) {
        li(ctx, V0, 0x1000);
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        PSX_GOTO(ctx, 0x80056698);
    }
    // li a3, 1; b up; nop
    PSX_ALIAS_ENTRY(0x80056668)
    PSX_BLOCK(ctx, 0x80056668, 3) {
        li(ctx, A3, 1);
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80056660);
    }
    // li a3, 1; sh zero, 6(s0); b press; nop
    PSX_ALIAS_ENTRY(0x80056674)
    PSX_BLOCK(ctx, 0x80056674, 4) {
        li(ctx, A3, 1);
        CPU_TRY(sh_at(ctx, ZERO, S0, 6));
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80056698);
    }
    // b down; li a3, 1
    PSX_ALIAS_ENTRY(0x80056684)
    PSX_BLOCK(ctx, 0x80056684, 2) {
        nop(ctx);
        li(ctx, A3, 1);
        PSX_GOTO(ctx, 0x80056690);
    }
    // move a3, zero
    PSX_ALIAS_ENTRY(0x8005668C)
    PSX_BLOCK(ctx, 0x8005668C, 1) {
        li(ctx, A3, 0);
        PSX_GOTO(ctx, 0x80056690);
    }
    // down: li v0, 0x4000; sh v0, 6(s0)
    PSX_ALIAS_ENTRY(0x80056690)
    PSX_BLOCK(ctx, 0x80056690, 2) {
        li(ctx, V0, 0x4000);
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        PSX_GOTO(ctx, 0x80056698);
    }
    // press: li v0, 0x10; sh v0, 8(s0); lhu a1, 8(s1); the horizontal bit; beq v0, zero, out
    PSX_RESUME(0x80056698)
    PSX_BLOCK(ctx, 0x80056698, 2 + STEER_FACING_STEP) {
        li(ctx, V0, 0x0010);
        CPU_TRY(sh_at(ctx, V0, S0, 8));
        CPU_TRY(lhu_at(ctx, A1, S1, 8));
        nop(ctx, STEER_FACING_STEP - 2);
        li(ctx, V0, horizontal_bit(reg(ctx, A1), reg(ctx, A3)));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800566D0, 0x800566C0);
    }
    // lhu v1, 6(s0); nop; or v0, v1, v0; sh v0, 6(s0)
    PSX_RESUME(0x800566C0)
    PSX_BLOCK(ctx, 0x800566C0, 4) {
        CPU_TRY(lhu_at(ctx, V1, S0, 6));
        nop(ctx);
        li(ctx, V0, reg(ctx, V1) | reg(ctx, V0));
        CPU_TRY(sh_at(ctx, V0, S0, 6));
        PSX_GOTO(ctx, 0x800566D0);
    }
    PSX_RESUME(0x800566D0)
    PSX_BLOCK(ctx, 0x800566D0, 7) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        nop(ctx);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace cpu_kinds
