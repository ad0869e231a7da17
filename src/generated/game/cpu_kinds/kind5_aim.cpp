// Kind 5's aimed presses (variants 1190 and 1220). The aiming step takes the vector from the
// other object to the point 40 units above the own object, writes its octant to the octant
// word, jumps through one of four game tables to a case entry (vertical part of the held word
// and a horizontal selector), adds the horizontal bit by the facing and presses 0x0010.
#include "kind_ops.h"

namespace cpu_kinds {

using namespace rk;

// gp-relative offset of the octant word
constexpr int16_t OCTANT_GP = static_cast<int16_t>(OCTANT_WORD - 0x8007B9AC);

// estimate: lhu of the facing, the compares with 0x2000 and 0x8000 and with the selector, the
// chosen bit and the branch
constexpr uint32_t AIM_FACING_STEP = 8;

namespace {

// lw v1, 0x10(s1); lw v0, 0x10(s2); lw a0, 0x14(s1); lw a1, 0x14(s2); subu a2, v1, v0;
// addiu a0, -0x2800; subu a0, a0, a1; move a1, a2; beq a2, zero, angle; li v0, 0xB00
// (10 instructions). True when dx is 0.
bool aim_vector(CPUState* ctx, bool& failed)
{
    failed = !lw_at(ctx, V1, S1, 0x10) || !lw_at(ctx, V0, S2, 0x10) || !lw_at(ctx, A0, S1, 0x14) ||
             !lw_at(ctx, A1, S2, 0x14);
    if (failed)
        return false;
    li(ctx, A2, reg(ctx, V1) - reg(ctx, V0));
    li(ctx, A0, reg(ctx, A0) - 0x2800);
    li(ctx, A0, reg(ctx, A0) - reg(ctx, A1));
    li(ctx, A1, reg(ctx, A2));
    nop(ctx);
    li(ctx, V0, 0xB00);
    return reg(ctx, A2) == 0;
}

// bgez v0; nop; addiu v0, 0x1000; addiu v0, 0x100; sra v0, 9; andi v0, 7; sw v0, octant(gp);
// sll v0, 2; lui at; addu at, at, v0; lw v0, table(at); nop; jr v0; li a3, -1
// (14 instructions). v0 = the case entry.
bool aim_octant(CPUState* ctx, uint32_t table)
{
    nop(ctx, 5);
    li(ctx, V0, octant_of(reg(ctx, V0)));
    if (!sw_at(ctx, V0, GP, OCTANT_GP))
        return false;
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, AT, hi_part(table));
    li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
    if (!lw_at(ctx, V0, AT, lo_part(table)))
        return false;
    nop(ctx, 2);
    li(ctx, A3, 0xFFFFFFFF);
    return true;
}

} // namespace

// Blocks of the aiming step. The vector at V (true when dx is 0: on to A, else the call at C).
#define AIM_VECTOR(V, A, C)                                                                        \
    PSX_BLOCK(ctx, V, 10) {                                                                        \
        bool failed = false;                                                                       \
        const bool level = aim_vector(ctx, failed);                                                \
        if (failed)                                                                                \
            PSX_LEAVE();                                                                           \
        PSX_BRANCH(ctx, level, A, C);                                                              \
    }
// jal arctangent; nop
#define AIM_ARCTANGENT(C, A)                                                                       \
    PSX_BLOCK(ctx, C, 2) {                                                                         \
        nop(ctx, 2);                                                                               \
        PSX_CALL(ctx, ARCTANGENT, A);                                                              \
    }
// The octant and the jump through the table.
#define AIM_JUMP(A, TABLE)                                                                         \
    PSX_BLOCK(ctx, A, 14) {                                                                        \
        CPU_TRY(aim_octant(ctx, TABLE));                                                           \
        PSX_JUMP(ctx, reg(ctx, V0));                                                               \
    }
// A case entry writing 0 to the held word: move a3, sel; b F; sh zero, 6(s0)
#define AIM_CASE_ZERO(E, SEL, F)                                                                   \
    PSX_BLOCK(ctx, E, 3) {                                                                         \
        nop(ctx);                                                                                  \
        li(ctx, A3, SEL);                                                                          \
        CPU_TRY(sh_at(ctx, ZERO, S0, 6));                                                          \
        PSX_GOTO(ctx, F);                                                                          \
    }
// A case entry setting the selector and going on at NEXT (N instructions).
#define AIM_CASE_SELECT(E, N, SEL, NEXT)                                                           \
    PSX_BLOCK(ctx, E, N) {                                                                         \
        nop(ctx, N - 1);                                                                           \
        li(ctx, A3, SEL);                                                                          \
        PSX_GOTO(ctx, NEXT);                                                                       \
    }
// li v0, value; sh v0, 6(s0), on at F.
#define AIM_CASE_HELD(E, VALUE, F)                                                                 \
    PSX_BLOCK(ctx, E, 2) {                                                                         \
        li(ctx, V0, VALUE);                                                                        \
        CPU_TRY(sh_at(ctx, V0, S0, 6));                                                            \
        PSX_GOTO(ctx, F);                                                                          \
    }
// The facing step at F: the horizontal bit, ORed in at R, the press at P.
#define AIM_FACING(F, R, P)                                                                        \
    PSX_BLOCK(ctx, F, AIM_FACING_STEP) {                                                           \
        CPU_TRY(lhu_at(ctx, A1, S1, 8));                                                           \
        nop(ctx, AIM_FACING_STEP - 2);                                                             \
        li(ctx, V0, horizontal_bit(reg(ctx, A1), reg(ctx, A3)));                                   \
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, P, R);                                                  \
    }
// lhu v1, 6(s0); nop; or v0, v1, v0; sh v0, 6(s0)
#define AIM_OR(R, P)                                                                               \
    PSX_BLOCK(ctx, R, 4) {                                                                         \
        CPU_TRY(lhu_at(ctx, V1, S0, 6));                                                           \
        nop(ctx);                                                                                  \
        li(ctx, V0, reg(ctx, V1) | reg(ctx, V0));                                                  \
        CPU_TRY(sh_at(ctx, V0, S0, 6));                                                            \
        PSX_GOTO(ctx, P);                                                                          \
    }
// li v0, 0x10; b out; sh v0, 8(s0)
#define AIM_PRESS(P, OUT)                                                                          \
    PSX_BLOCK(ctx, P, 3) {                                                                         \
        li(ctx, V0, 0x0010);                                                                       \
        nop(ctx);                                                                                  \
        CPU_TRY(sh_at(ctx, V0, S0, 8));                                                            \
        PSX_GOTO(ctx, OUT);                                                                        \
    }

// a0 = control record, a1 = own object P, a2 = other object Q; the other side record at the
// caller's sp+16 (sp+48 here). Frame 32: s0-s2 +16.., ra +28.
//@psx routine cpu_kinds::aim_1190 0x80055AA0:0x320
//@psx game 0x80055AA0 cpu_kinds::aim_1190
//@psx game-resume 0x80055ACC cpu_kinds::aim_1190
//@psx game-resume 0x80055AEC cpu_kinds::aim_1190
//@psx game-resume 0x80055AFC cpu_kinds::aim_1190
//@psx game-resume 0x80055B34 cpu_kinds::aim_1190
//@psx game 0x80055B78 cpu_kinds::aim_1190_cases
//@psx game 0x80055B84 cpu_kinds::aim_1190_cases
//@psx game 0x80055B90 cpu_kinds::aim_1190_cases
//@psx game 0x80055B98 cpu_kinds::aim_1190_cases
//@psx game 0x80055BA4 cpu_kinds::aim_1190_cases
//@psx game 0x80055BB0 cpu_kinds::aim_1190_cases
//@psx game 0x80055BB8 cpu_kinds::aim_1190_cases
//@psx game 0x80055BBC cpu_kinds::aim_1190_cases
//@psx game-resume 0x80055C0C cpu_kinds::aim_1190
//@psx game-resume 0x80055C1C cpu_kinds::aim_1190
//@psx game-resume 0x80055C2C cpu_kinds::aim_1190
//@psx game-resume 0x80055C70 cpu_kinds::aim_1190
//@psx game 0x80055CE4 cpu_kinds::aim_1190_cases
//@psx game 0x80055CF0 cpu_kinds::aim_1190_cases
//@psx game 0x80055CFC cpu_kinds::aim_1190_cases
//@psx game 0x80055D04 cpu_kinds::aim_1190_cases
//@psx game 0x80055D10 cpu_kinds::aim_1190_cases
//@psx game 0x80055D1C cpu_kinds::aim_1190_cases
//@psx game 0x80055D24 cpu_kinds::aim_1190_cases
//@psx game 0x80055D28 cpu_kinds::aim_1190_cases
void aim_1190(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AIM_1190)
    // addiu sp, -32; sw s0-s2, ra; move s0, a0; move s1, a1; move s2, a2; lw a0, 0x50(a1);
    // jal int to double; nop
    PSX_BLOCK(ctx, 0x80055AA0, 11) {
        open_frame(ctx, 32);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        CPU_TRY(lw_at(ctx, A0, A1, 0x50));
        nop(ctx, 2);
        PSX_CALL(ctx, INT_TO_DOUBLE, 0x80055ACC);
    }
    // move a0, v0; move a1, v1; a2/a3 := 77414.4; jal double less; nop
    PSX_RESUME(0x80055ACC)
    PSX_BLOCK(ctx, 0x80055ACC, 8) {
        li(ctx, A0, reg(ctx, V0));
        li(ctx, A1, reg(ctx, V1));
        li(ctx, A2, 0x66660000);
        li(ctx, A2, 0x66666666);
        li(ctx, A3, 0x40F20000);
        li(ctx, A3, 0x40F2E666);
        nop(ctx, 2);
        PSX_CALL(ctx, DOUBLE_LESS, 0x80055AEC);
    }
    // bne v0, zero, lower; nop
    PSX_RESUME(0x80055AEC)
    PSX_BLOCK(ctx, 0x80055AEC, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055C00, 0x80055AF4);
    }
    // upper: jal countdown; nop
    PSX_RESUME(0x80055AF4)
    PSX_BLOCK(ctx, 0x80055AF4, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x80055AFC);
    }
    // bne v0, zero, out; nop
    PSX_RESUME(0x80055AFC)
    PSX_BLOCK(ctx, 0x80055AFC, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055D6C, 0x80055B04);
    }
    PSX_RESUME(0x80055B04)
    AIM_VECTOR(0x80055B04, 0x80055B34, 0x80055B2C)
    PSX_RESUME(0x80055B2C)
    AIM_ARCTANGENT(0x80055B2C, 0x80055B34)
    PSX_RESUME(0x80055B34)
    AIM_JUMP(0x80055B34, AIM_UPPER_TABLE)
    // lower: lw a0, 48(sp); jal side flag 2; nop
    PSX_RESUME(0x80055C00)
    PSX_BLOCK(ctx, 0x80055C00, 3) {
        CPU_TRY(lw_at(ctx, A0, SP, 48));
        nop(ctx, 2);
        PSX_CALL(ctx, SIDE_FLAG_2, 0x80055C0C);
    }
    // beq v0, zero, out; nop
    PSX_RESUME(0x80055C0C)
    PSX_BLOCK(ctx, 0x80055C0C, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80055D6C, 0x80055C14);
    }
    // jal countdown; nop
    PSX_RESUME(0x80055C14)
    PSX_BLOCK(ctx, 0x80055C14, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x80055C1C);
    }
    // bne v0, zero, out; nop
    PSX_RESUME(0x80055C1C)
    PSX_BLOCK(ctx, 0x80055C1C, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055D6C, 0x80055C24);
    }
    // jal random; nop
    PSX_RESUME(0x80055C24)
    PSX_BLOCK(ctx, 0x80055C24, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80055C2C);
    }
    // r mod 20; bne v0, zero, out; nop
    PSX_RESUME(0x80055C2C)
    PSX_BLOCK(ctx, 0x80055C2C, 5) {
        draw_mod(ctx, 20, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055D6C, 0x80055C40);
    }
    PSX_RESUME(0x80055C40)
    AIM_VECTOR(0x80055C40, 0x80055C70, 0x80055C68)
    PSX_RESUME(0x80055C68)
    AIM_ARCTANGENT(0x80055C68, 0x80055C70)
    PSX_RESUME(0x80055C70)
    AIM_JUMP(0x80055C70, AIM_LOWER_TABLE)
    // lw ra, s2-s0; jr ra; addiu sp, 32
    PSX_RESUME(0x80055D6C)
    PSX_BLOCK(ctx, 0x80055D6C, 6) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The case entries of the two aiming steps of variant 1190 and the steps' common ends.
//@psx alias cpu_kinds::aim_1190_cases 0x80055AA0:0x320
void aim_1190_cases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80055B78)
    AIM_CASE_ZERO(0x80055B78, 0, 0x80055BC4)
    PSX_ALIAS_ENTRY(0x80055B84)
    AIM_CASE_SELECT(0x80055B84, 3, 0, 0x80055B90)
    PSX_ALIAS_ENTRY(0x80055B90)
    AIM_CASE_HELD(0x80055B90, 0x1000, 0x80055BC4)
    PSX_ALIAS_ENTRY(0x80055B98)
    AIM_CASE_SELECT(0x80055B98, 3, 1, 0x80055B90)
    PSX_ALIAS_ENTRY(0x80055BA4)
    AIM_CASE_ZERO(0x80055BA4, 1, 0x80055BC4)
    PSX_ALIAS_ENTRY(0x80055BB0)
    AIM_CASE_SELECT(0x80055BB0, 2, 1, 0x80055BBC)
    PSX_ALIAS_ENTRY(0x80055BB8)
    AIM_CASE_SELECT(0x80055BB8, 1, 0, 0x80055BBC)
    PSX_ALIAS_ENTRY(0x80055BBC)
    AIM_CASE_HELD(0x80055BBC, 0x4000, 0x80055BC4)
    PSX_RESUME(0x80055BC4)
    AIM_FACING(0x80055BC4, 0x80055BE4, 0x80055BF4)
    PSX_RESUME(0x80055BE4)
    AIM_OR(0x80055BE4, 0x80055BF4)
    PSX_RESUME(0x80055BF4)
    AIM_PRESS(0x80055BF4, 0x80055D6C)
    PSX_ALIAS_ENTRY(0x80055CE4)
    AIM_CASE_ZERO(0x80055CE4, 0, 0x80055D30)
    PSX_ALIAS_ENTRY(0x80055CF0)
    AIM_CASE_SELECT(0x80055CF0, 3, 0, 0x80055CFC)
    PSX_ALIAS_ENTRY(0x80055CFC)
    AIM_CASE_HELD(0x80055CFC, 0x1000, 0x80055D30)
    PSX_ALIAS_ENTRY(0x80055D04)
    AIM_CASE_SELECT(0x80055D04, 3, 1, 0x80055CFC)
    PSX_ALIAS_ENTRY(0x80055D10)
    AIM_CASE_ZERO(0x80055D10, 1, 0x80055D30)
    PSX_ALIAS_ENTRY(0x80055D1C)
    AIM_CASE_SELECT(0x80055D1C, 2, 1, 0x80055D28)
    PSX_ALIAS_ENTRY(0x80055D24)
    AIM_CASE_SELECT(0x80055D24, 1, 0, 0x80055D28)
    PSX_ALIAS_ENTRY(0x80055D28)
    AIM_CASE_HELD(0x80055D28, 0x4000, 0x80055D30)
    PSX_RESUME(0x80055D30)
    AIM_FACING(0x80055D30, 0x80055D50, 0x80055D60)
    PSX_RESUME(0x80055D50)
    AIM_OR(0x80055D50, 0x80055D60)
    PSX_RESUME(0x80055D60)
    AIM_PRESS(0x80055D60, 0x80055D6C)
    PSX_RESUME(0x80055D6C)
    PSX_BLOCK(ctx, 0x80055D6C, 6) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        nop(ctx);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// a0 = control record, a1 = own object P, a2 = other object Q, a3 = own side record (passed
// on). Frame 40: s0-s4 +16.., ra +36; s3 = V, s4 = N.
//@psx routine cpu_kinds::aim_1220 0x80055DC0:0x388
//@psx game 0x80055DC0 cpu_kinds::aim_1220
//@psx game-resume 0x80055E00 cpu_kinds::aim_1220
//@psx game-resume 0x80055E08 cpu_kinds::aim_1220
//@psx game-resume 0x80055E18 cpu_kinds::aim_1220
//@psx game-resume 0x80055E20 cpu_kinds::aim_1220
//@psx game-resume 0x80055E30 cpu_kinds::aim_1220
//@psx game-resume 0x80055E50 cpu_kinds::aim_1220
//@psx game-resume 0x80055E68 cpu_kinds::aim_1220
//@psx game-resume 0x80055EA0 cpu_kinds::aim_1220
//@psx game 0x80055EE0 cpu_kinds::aim_1220_cases
//@psx game 0x80055EEC cpu_kinds::aim_1220_cases
//@psx game 0x80055EF8 cpu_kinds::aim_1220_cases
//@psx game 0x80055F00 cpu_kinds::aim_1220_cases
//@psx game 0x80055F0C cpu_kinds::aim_1220_cases
//@psx game 0x80055F18 cpu_kinds::aim_1220_cases
//@psx game 0x80055F20 cpu_kinds::aim_1220_cases
//@psx game 0x80055F24 cpu_kinds::aim_1220_cases
//@psx game-resume 0x80055FA4 cpu_kinds::aim_1220
//@psx game-resume 0x80055FB4 cpu_kinds::aim_1220
//@psx game-resume 0x80055FF8 cpu_kinds::aim_1220
//@psx game 0x80056064 cpu_kinds::aim_1220_cases
//@psx game 0x80056070 cpu_kinds::aim_1220_cases
//@psx game 0x8005607C cpu_kinds::aim_1220_cases
//@psx game 0x80056084 cpu_kinds::aim_1220_cases
//@psx game 0x80056090 cpu_kinds::aim_1220_cases
//@psx game 0x8005609C cpu_kinds::aim_1220_cases
//@psx game 0x800560A4 cpu_kinds::aim_1220_cases
//@psx game 0x800560A8 cpu_kinds::aim_1220_cases
void aim_1220(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AIM_1220)
    // addiu sp, -40; sw s0-s4, ra; move s0, a0; move s1, a1; move s2, a2; lbu v0, 0x58(a1);
    // nop; bne v0, zero, side_1; nop
    PSX_BLOCK(ctx, 0x80055DC0, 14) {
        open_frame(ctx, 40);
        CPU_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        lbu_at(ctx, V0, A1, 0x58);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80055E10, 0x80055DF8);
    }
    // jal side 0's value; nop
    PSX_RESUME(0x80055DF8)
    PSX_BLOCK(ctx, 0x80055DF8, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, AIM_VALUE_CODE[0], 0x80055E00);
    }
    // jal side 0's count; move s3, v0
    PSX_RESUME(0x80055E00)
    PSX_BLOCK(ctx, 0x80055E00, 2) {
        nop(ctx);
        li(ctx, S3, reg(ctx, V0));
        PSX_CALL(ctx, AIM_COUNT_CODE[0], 0x80055E08);
    }
    // b got; nop
    PSX_RESUME(0x80055E08)
    PSX_BLOCK(ctx, 0x80055E08, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80055E20);
    }
    // jal side 1's value; nop
    PSX_RESUME(0x80055E10)
    PSX_BLOCK(ctx, 0x80055E10, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, AIM_VALUE_CODE[1], 0x80055E18);
    }
    // jal side 1's count; move s3, v0
    PSX_RESUME(0x80055E18)
    PSX_BLOCK(ctx, 0x80055E18, 2) {
        nop(ctx);
        li(ctx, S3, reg(ctx, V0));
        PSX_CALL(ctx, AIM_COUNT_CODE[1], 0x80055E20);
    }
    // andi s4, v0, 0xFF; move a0, s3; jal int to double; nop
    PSX_RESUME(0x80055E20)
    PSX_BLOCK(ctx, 0x80055E20, 4) {
        li(ctx, S4, reg(ctx, V0) & 0xFF);
        li(ctx, A0, reg(ctx, S3));
        nop(ctx, 2);
        PSX_CALL(ctx, INT_TO_DOUBLE, 0x80055E30);
    }
    // move a0, v0; move a1, v1; a2/a3 := 83046.4; jal double less; nop
    PSX_RESUME(0x80055E30)
    PSX_BLOCK(ctx, 0x80055E30, 8) {
        li(ctx, A0, reg(ctx, V0));
        li(ctx, A1, reg(ctx, V1));
        li(ctx, A2, 0x66660000);
        li(ctx, A2, 0x66666666);
        li(ctx, A3, 0x40F40000);
        li(ctx, A3, 0x40F44666);
        nop(ctx, 2);
        PSX_CALL(ctx, DOUBLE_LESS, 0x80055E50);
    }
    // bne v0, zero, second; sltiu v0, s4, 3
    PSX_RESUME(0x80055E50)
    PSX_BLOCK(ctx, 0x80055E50, 2) {
        nop(ctx);
        const bool below = reg(ctx, V0) != 0;
        li(ctx, V0, reg(ctx, S4) < 3 ? 1 : 0);
        PSX_BRANCH(ctx, below, 0x80055F68, 0x80055E58);
    }
    // beq v0, zero, second; nop
    PSX_RESUME(0x80055E58)
    PSX_BLOCK(ctx, 0x80055E58, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80055F68, 0x80055E60);
    }
    // first path: jal countdown; nop
    PSX_RESUME(0x80055E60)
    PSX_BLOCK(ctx, 0x80055E60, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x80055E68);
    }
    // bne v0, zero, out; nop
    PSX_RESUME(0x80055E68)
    PSX_BLOCK(ctx, 0x80055E68, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800560EC, 0x80055E70);
    }
    PSX_RESUME(0x80055E70)
    AIM_VECTOR(0x80055E70, 0x80055EA0, 0x80055E98)
    PSX_RESUME(0x80055E98)
    AIM_ARCTANGENT(0x80055E98, 0x80055EA0)
    PSX_RESUME(0x80055EA0)
    AIM_JUMP(0x80055EA0, AIM_FIRST_TABLE)
    // second path: lw v0, octant(gp); nop; addiu v0, -5; sltiu v0, v0, 3; beq v0, zero, out; nop
    PSX_RESUME(0x80055F68)
    PSX_BLOCK(ctx, 0x80055F68, 6) {
        CPU_TRY(lw_at(ctx, V0, GP, OCTANT_GP));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) - 5);
        li(ctx, V0, reg(ctx, V0) < 3 ? 1 : 0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800560EC, 0x80055F80);
    }
    // lw v0, 0x14(s1); nop; slti v0, v0, 0xA201; bne v0, zero, out; slti v0, s3, 0x4000
    PSX_RESUME(0x80055F80)
    PSX_BLOCK(ctx, 0x80055F80, 5) {
        CPU_TRY(lw_at(ctx, V0, S1, 0x14));
        nop(ctx);
        li(ctx, V0, sreg(ctx, V0) < 0xA201 ? 1 : 0);
        nop(ctx);
        const bool low = reg(ctx, V0) != 0;
        li(ctx, V0, sreg(ctx, S3) < 0x4000 ? 1 : 0);
        PSX_BRANCH(ctx, low, 0x800560EC, 0x80055F94);
    }
    // bne v0, zero, out; nop
    PSX_RESUME(0x80055F94)
    PSX_BLOCK(ctx, 0x80055F94, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800560EC, 0x80055F9C);
    }
    // jal countdown; nop
    PSX_RESUME(0x80055F9C)
    PSX_BLOCK(ctx, 0x80055F9C, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x80055FA4);
    }
    // bne v0, zero, out; nop
    PSX_RESUME(0x80055FA4)
    PSX_BLOCK(ctx, 0x80055FA4, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800560EC, 0x80055FAC);
    }
    // jal random; nop
    PSX_RESUME(0x80055FAC)
    PSX_BLOCK(ctx, 0x80055FAC, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80055FB4);
    }
    // r mod 3; bne v0, zero, out; nop
    PSX_RESUME(0x80055FB4)
    PSX_BLOCK(ctx, 0x80055FB4, 5) {
        draw_mod(ctx, 3, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800560EC, 0x80055FC8);
    }
    PSX_RESUME(0x80055FC8)
    AIM_VECTOR(0x80055FC8, 0x80055FF8, 0x80055FF0)
    PSX_RESUME(0x80055FF0)
    AIM_ARCTANGENT(0x80055FF0, 0x80055FF8)
    PSX_RESUME(0x80055FF8)
    AIM_JUMP(0x80055FF8, AIM_SECOND_TABLE)
    // lw ra, s4-s0; jr ra; addiu sp, 40
    PSX_RESUME(0x800560EC)
    PSX_BLOCK(ctx, 0x800560EC, 8) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, RA}));
        nop(ctx);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The case entries of the two aiming steps of variant 1220 and the steps' common ends.
//@psx alias cpu_kinds::aim_1220_cases 0x80055DC0:0x388
void aim_1220_cases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80055EE0)
    AIM_CASE_ZERO(0x80055EE0, 0, 0x80055F2C)
    PSX_ALIAS_ENTRY(0x80055EEC)
    AIM_CASE_SELECT(0x80055EEC, 3, 0, 0x80055EF8)
    PSX_ALIAS_ENTRY(0x80055EF8)
    AIM_CASE_HELD(0x80055EF8, 0x1000, 0x80055F2C)
    PSX_ALIAS_ENTRY(0x80055F00)
    AIM_CASE_SELECT(0x80055F00, 3, 1, 0x80055EF8)
    PSX_ALIAS_ENTRY(0x80055F0C)
    AIM_CASE_ZERO(0x80055F0C, 1, 0x80055F2C)
    PSX_ALIAS_ENTRY(0x80055F18)
    AIM_CASE_SELECT(0x80055F18, 2, 1, 0x80055F24)
    PSX_ALIAS_ENTRY(0x80055F20)
    AIM_CASE_SELECT(0x80055F20, 1, 0, 0x80055F24)
    PSX_ALIAS_ENTRY(0x80055F24)
    AIM_CASE_HELD(0x80055F24, 0x4000, 0x80055F2C)
    PSX_RESUME(0x80055F2C)
    AIM_FACING(0x80055F2C, 0x80055F4C, 0x80055F5C)
    PSX_RESUME(0x80055F4C)
    AIM_OR(0x80055F4C, 0x80055F5C)
    PSX_RESUME(0x80055F5C)
    AIM_PRESS(0x80055F5C, 0x800560EC)
    PSX_ALIAS_ENTRY(0x80056064)
    AIM_CASE_ZERO(0x80056064, 0, 0x800560B0)
    PSX_ALIAS_ENTRY(0x80056070)
    AIM_CASE_SELECT(0x80056070, 3, 0, 0x8005607C)
    PSX_ALIAS_ENTRY(0x8005607C)
    AIM_CASE_HELD(0x8005607C, 0x1000, 0x800560B0)
    PSX_ALIAS_ENTRY(0x80056084)
    AIM_CASE_SELECT(0x80056084, 3, 1, 0x8005607C)
    PSX_ALIAS_ENTRY(0x80056090)
    AIM_CASE_ZERO(0x80056090, 1, 0x800560B0)
    PSX_ALIAS_ENTRY(0x8005609C)
    AIM_CASE_SELECT(0x8005609C, 2, 1, 0x800560A8)
    PSX_ALIAS_ENTRY(0x800560A4)
    AIM_CASE_SELECT(0x800560A4, 1, 0, 0x800560A8)
    PSX_ALIAS_ENTRY(0x800560A8)
    AIM_CASE_HELD(0x800560A8, 0x4000, 0x800560B0)
    PSX_RESUME(0x800560B0)
    AIM_FACING(0x800560B0, 0x800560D0, 0x800560E0)
    PSX_RESUME(0x800560D0)
    AIM_OR(0x800560D0, 0x800560E0)
    PSX_RESUME(0x800560E0)
    AIM_PRESS(0x800560E0, 0x800560EC)
    PSX_RESUME(0x800560EC)
    PSX_BLOCK(ctx, 0x800560EC, 8) {
        CPU_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, RA}));
        nop(ctx);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

#undef AIM_VECTOR
#undef AIM_ARCTANGENT
#undef AIM_JUMP
#undef AIM_CASE_ZERO
#undef AIM_CASE_SELECT
#undef AIM_CASE_HELD
#undef AIM_FACING
#undef AIM_OR
#undef AIM_PRESS

} // namespace cpu_kinds
