// Nine decimal digits of a number with their significant count, and points by count.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

// a0 = 9-byte buffer (units first), a1 = value. v0 = significant digits (1 for 0).
//@psx routine game_gauges::split_digits 0x80045D38:0x7C
//@psx game 0x80045D38 game_gauges::split_digits
//@psx game-resume 0x80045D48 game_gauges::split_digits
//@psx game-resume 0x80045D80 game_gauges::split_digits
//@psx game-resume 0x80045D90 game_gauges::split_digits
//@psx game-resume 0x80045D94 game_gauges::split_digits
//@psx game-resume 0x80045DA8 game_gauges::split_digits
//@psx game-resume 0x80045DAC game_gauges::split_digits
void split_digits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SPLIT_DIGITS)
    // move v1, zero; lui a2, 0xCCCC; ori a2, 0xCCCD; nop
    PSX_BLOCK(ctx, 0x80045D38, 4) {
        li(ctx, V1, 0);
        li(ctx, A2, 0xCCCC0000u);
        li(ctx, A2, 0xCCCCCCCDu);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80045D48);
    }
    // multu a1, a2; addu t0, a0, v1; mfhi t1; srl t1, 3; sll v0, t1, 2; addu v0, t1; sll v0, 1;
    // subu v0, a1, v0; sb v0, 0(t0); move a1, t1; addiu v1, 1; slti v0, v1, 9; bnez v0; nop
    PSX_RESUME(0x80045D48)
    PSX_BLOCK(ctx, 0x80045D48, 14) {
        multu(ctx, A1, A2);
        li(ctx, T0, reg(ctx, A0) + reg(ctx, V1));
        mfhi(ctx, T1);
        li(ctx, T1, reg(ctx, T1) >> 3);
        li(ctx, V0, reg(ctx, T1) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, V0, reg(ctx, A1) - reg(ctx, V0));
        sb_at(ctx, V0, T0, 0);
        li(ctx, A1, reg(ctx, T1));
        li(ctx, V1, reg(ctx, V1) + 1);
        li(ctx, V0, sreg(ctx, V1) < 9 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045D48, 0x80045D80);
    }
    // li v1, 8; b test; nop; nop
    PSX_RESUME(0x80045D80)
    PSX_BLOCK(ctx, 0x80045D80, 4) {
        li(ctx, V1, 8);
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x80045D94);
    }
    // addiu v1, -1
    PSX_RESUME(0x80045D90)
    PSX_BLOCK(ctx, 0x80045D90, 1) {
        li(ctx, V1, reg(ctx, V1) - 1);
        PSX_GOTO(ctx, 0x80045D94);
    }
    // addu v0, a0, v1; lbu v0, 0(v0); nop; bnez v0, out; nop
    PSX_RESUME(0x80045D94)
    PSX_BLOCK(ctx, 0x80045D94, 5) {
        li(ctx, V0, reg(ctx, A0) + reg(ctx, V1));
        lb_at(ctx, V0, V0, 0, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045DAC, 0x80045DA8);
    }
    // bgtz v1, down
    PSX_RESUME(0x80045DA8)
    PSX_BLOCK(ctx, 0x80045DA8, 1) {
        steps(ctx, 1);
        PSX_BRANCH(ctx, sreg(ctx, V1) > 0, 0x80045D90, 0x80045DAC);
    }
    // jr ra; addiu v0, v1, 1
    PSX_RESUME(0x80045DAC)
    PSX_BLOCK(ctx, 0x80045DAC, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) + 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// One band: addiu v0, a0, -first; sltiu v0, v0, width; bnez v0, out; li v1, points
void band(CPUState* ctx, uint32_t first, uint32_t width, uint32_t points)
{
    li(ctx, V0, reg(ctx, A0) - first);
    li(ctx, V0, reg(ctx, V0) < width ? 1 : 0);
    steps(ctx, 1);
    li(ctx, V1, points);
}

} // namespace

// a0 = signed count. v0 = v1 = its points.
//@psx routine game_gauges::points_by_count 0x80045DB4:0x98
//@psx game 0x80045DB4 game_gauges::points_by_count
//@psx game-resume 0x80045DC4 game_gauges::points_by_count
//@psx game-resume 0x80045DD4 game_gauges::points_by_count
//@psx game-resume 0x80045DE4 game_gauges::points_by_count
//@psx game-resume 0x80045DF4 game_gauges::points_by_count
//@psx game-resume 0x80045E04 game_gauges::points_by_count
//@psx game-resume 0x80045E14 game_gauges::points_by_count
//@psx game-resume 0x80045E24 game_gauges::points_by_count
//@psx game-resume 0x80045E34 game_gauges::points_by_count
//@psx game-resume 0x80045E40 game_gauges::points_by_count
//@psx game-resume 0x80045E44 game_gauges::points_by_count
void points_by_count(CPUState* ctx)
{
    PSX_ROUTINE(ctx, POINTS_BY_COUNT)
    PSX_BLOCK(ctx, 0x80045DB4, 4) {
        band(ctx, 1, 4, 100);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045DC4);
    }
    PSX_RESUME(0x80045DC4)
    PSX_BLOCK(ctx, 0x80045DC4, 4) {
        band(ctx, 5, 3, 200);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045DD4);
    }
    PSX_RESUME(0x80045DD4)
    PSX_BLOCK(ctx, 0x80045DD4, 4) {
        band(ctx, 8, 3, 300);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045DE4);
    }
    PSX_RESUME(0x80045DE4)
    PSX_BLOCK(ctx, 0x80045DE4, 4) {
        band(ctx, 11, 4, 400);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045DF4);
    }
    PSX_RESUME(0x80045DF4)
    PSX_BLOCK(ctx, 0x80045DF4, 4) {
        band(ctx, 15, 4, 500);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045E04);
    }
    PSX_RESUME(0x80045E04)
    PSX_BLOCK(ctx, 0x80045E04, 4) {
        band(ctx, 19, 4, 1000);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045E14);
    }
    PSX_RESUME(0x80045E14)
    PSX_BLOCK(ctx, 0x80045E14, 4) {
        band(ctx, 23, 4, 1500);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045E24);
    }
    PSX_RESUME(0x80045E24)
    PSX_BLOCK(ctx, 0x80045E24, 4) {
        band(ctx, 27, 4, 2000);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045E44, 0x80045E34);
    }
    // slti v0, a0, 31; beqz v0, out; li v1, 3000
    PSX_RESUME(0x80045E34)
    PSX_BLOCK(ctx, 0x80045E34, 3) {
        li(ctx, V0, sreg(ctx, A0) < 31 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V1, 3000);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80045E44, 0x80045E40);
    }
    // move v1, zero
    PSX_RESUME(0x80045E40)
    PSX_BLOCK(ctx, 0x80045E40, 1) {
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80045E44);
    }
    // jr ra; move v0, v1
    PSX_RESUME(0x80045E44)
    PSX_BLOCK(ctx, 0x80045E44, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
