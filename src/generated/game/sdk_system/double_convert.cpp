// Double conversions and comparisons: double to int (truncated, saturated with a report), int
// to double, and the less-than and greater-than tests on register pairs.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

constexpr uint32_t SIGN = 0x80000000;
constexpr uint32_t MANTISSA_HIGH = 0x000FFFFF;
constexpr uint32_t LEADING_ONE = 0x00100000;
constexpr uint32_t EXP_TOP = 1053;      // exponent field of a leading 1 at bit 30
constexpr uint32_t EXP_HALF = 1022;
constexpr uint32_t MANTISSA_SHIFT = 10;

// addiu v0, zero, count; sw v0, 16(sp); addiu a0, sp, dest; addiu a1, zero, dir; lw a2; lw a3; jal
bool shift_setup(CPUState* ctx, int16_t dest, uint32_t dir, int16_t value, uint32_t count)
{
    li(ctx, V0, count);
    if (!sw(ctx, here(), V0, SP, 16))
        return false;
    li(ctx, A0, reg(ctx, SP) + static_cast<uint32_t>(dest), mask(SP));
    li(ctx, A1, dir);
    if (!lw(ctx, here(), A2, SP, value) || !lw(ctx, here(), A3, SP, static_cast<int16_t>(value + 4)))
        return false;
    step(ctx, 0);
    return true;
}

// Frame of the conversions: 0x38 bytes, s0-s3 at +0x20, ra at +0x30.
bool push_frame(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 0x38);
    return sw(ctx, here(), S0, SP, 0x20) && sw(ctx, here(), S1, SP, 0x24) && sw(ctx, here(), S2, SP, 0x28) &&
           sw(ctx, here(), S3, SP, 0x2C) && sw(ctx, here(), RA, SP, 0x30);
}

bool pop_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 0x30) || !lw(ctx, here(), S3, SP, 0x2C) || !lw(ctx, here(), S2, SP, 0x28) ||
        !lw(ctx, here(), S1, SP, 0x24) || !lw(ctx, here(), S0, SP, 0x20))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 0x38);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// double -> int, truncated toward zero. Zero gives a1's sign bit (so -0 gives 0x80000000);
// |x| >= 2^31 reports (0x22, 17) and saturates by the sign. s0/s1 = x, s2 = e.

//@psx routine sdk_system::double_to_int 0x80058BFC:0xFC
//@psx game 0x80058BFC sdk_system::double_to_int
//@psx game-resume 0x80058C2C sdk_system::double_to_int
//@psx game-resume 0x80058C38 sdk_system::double_to_int
//@psx game-resume 0x80058C4C sdk_system::double_to_int
//@psx game-resume 0x80058C58 sdk_system::double_to_int
//@psx game-resume 0x80058C6C sdk_system::double_to_int
//@psx game-resume 0x80058CA4 sdk_system::double_to_int
//@psx game-resume 0x80058CB8 sdk_system::double_to_int
//@psx game-resume 0x80058CCC sdk_system::double_to_int
//@psx game-resume 0x80058CD0 sdk_system::double_to_int
//@psx game-resume 0x80058CD8 sdk_system::double_to_int
//@psx game-resume 0x80058CDC sdk_system::double_to_int
void double_to_int(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_TO_INT)
    PSX_BLOCK(ctx, 0x80058BFC, 12) {
        if (!push_frame(ctx))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(A0));
        li(ctx, S1, reg(ctx, A1), mask(A1));
        li(ctx, V0, reg(ctx, A1) << 1, mask(A1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A0), mask(V0, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058C38, 0x80058C2C);
    }
    //the sign bit alone
    PSX_RESUME(0x80058C2C)
    PSX_BLOCK(ctx, 0x80058C2C, 3) {
        lui(ctx, V0, SIGN);
        step(ctx, 0);
        li(ctx, V0, reg(ctx, S1) & reg(ctx, V0), mask(S1, V0));
        PSX_GOTO(ctx, 0x80058CDC);
    }
    PSX_RESUME(0x80058C38)
    PSX_BLOCK(ctx, 0x80058C38, 5) {
        li(ctx, S2, reg(ctx, S1) >> 20, mask(S1));
        li(ctx, S2, reg(ctx, S2) & 0x7FF, mask(S2));
        li(ctx, V0, reg(ctx, S2) - EXP_TOP, mask(S2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x80058C6C, 0x80058C4C);
    }
    //report (0x22, 17)
    PSX_RESUME(0x80058C4C)
    PSX_BLOCK(ctx, 0x80058C4C, 3) {
        li(ctx, A0, FP_OVERFLOW);
        step(ctx, 0);
        li(ctx, A1, FP_OP_TO_INT);
        PSX_CALL(ctx, FP_ERROR, 0x80058C58);
    }
    //0x7FFFFFFF, or 0x80000000 for a set sign bit
    PSX_RESUME(0x80058C58)
    PSX_BLOCK(ctx, 0x80058C58, 5) {
        lui(ctx, V0, 0x7FFFFFFF);
        li(ctx, V0, 0x7FFFFFFF, mask(V0));
        li(ctx, V1, reg(ctx, S1) >> 31, mask(S1));
        step(ctx, 0);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        PSX_GOTO(ctx, 0x80058CDC);
    }
    //mantissa at +0x18, shifted left by 10
    PSX_RESUME(0x80058C6C)
    PSX_BLOCK(ctx, 0x80058C6C, 14) {
        lui(ctx, T1, LEADING_ONE);
        lui(ctx, T2, MANTISSA_HIGH);
        li(ctx, T2, MANTISSA_HIGH, mask(T2));
        li(ctx, V0, reg(ctx, S1) & reg(ctx, T2), mask(S1, T2));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        if (!sw(ctx, here(), S0, SP, 0x18) || !sw(ctx, here(), V0, SP, 0x1C))
            PSX_LEAVE();
        if (!shift_setup(ctx, 0x18, 0, 0x18, MANTISSA_SHIFT))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x80058CA4);
    }
    //e from 1022 to 1053: M >> (1053 - e); else 0
    PSX_RESUME(0x80058CA4)
    PSX_BLOCK(ctx, 0x80058CA4, 5) {
        if (!lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, S2) - EXP_HALF, mask(S2));
        li(ctx, V0, reg(ctx, V0) < 32 ? 1 : 0, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80058CCC, 0x80058CB8);
    }
    PSX_RESUME(0x80058CB8)
    PSX_BLOCK(ctx, 0x80058CB8, 5) {
        li(ctx, V0, EXP_TOP);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, S2), mask(V0, S2));
        li(ctx, V1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V1)) >> (reg(ctx, V0) & 31)), mask(V1, V0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80058CD0);
    }
    PSX_RESUME(0x80058CCC)
    PSX_BLOCK(ctx, 0x80058CCC, 1) {
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80058CD0);
    }
    //negated for a set sign bit
    PSX_RESUME(0x80058CD0)
    PSX_BLOCK(ctx, 0x80058CD0, 2) {
        step(ctx, mask(S1));
        li(ctx, V0, reg(ctx, V1), mask(V1));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S1)) >= 0, 0x80058CDC, 0x80058CD8);
    }
    PSX_RESUME(0x80058CD8)
    PSX_BLOCK(ctx, 0x80058CD8, 1) {
        li(ctx, V0, 0 - reg(ctx, V0), mask(V0));
        PSX_GOTO(ctx, 0x80058CDC);
    }
    PSX_RESUME(0x80058CDC)
    PSX_BLOCK(ctx, 0x80058CDC, 7) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// int -> double: magnitude shifted up by 4s while <= 0x00FFFFFF, then by 1s while <= 0x3FFFFFFF,
// then right by 10 into the mantissa. 0x80000000 stays negative after its negation, becomes 0
// and never leaves the first loop. s0 = n, s2 = sign, s3 = e.

//@psx routine sdk_system::int_to_double 0x80058CFC:0x100
//@psx game 0x80058CFC sdk_system::int_to_double
//@psx game-resume 0x80058D20 sdk_system::int_to_double
//@psx game-resume 0x80058D2C sdk_system::int_to_double
//@psx game-resume 0x80058D38 sdk_system::int_to_double
//@psx game-resume 0x80058D40 sdk_system::int_to_double
//@psx game-resume 0x80058D50 sdk_system::int_to_double
//@psx game-resume 0x80058D64 sdk_system::int_to_double
//@psx game-resume 0x80058D74 sdk_system::int_to_double
//@psx game-resume 0x80058D88 sdk_system::int_to_double
//@psx game-resume 0x80058DAC sdk_system::int_to_double
//@psx game-resume 0x80058DD0 sdk_system::int_to_double
void int_to_double(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INT_TO_DOUBLE)
    PSX_BLOCK(ctx, 0x80058CFC, 9) {
        if (!push_frame(ctx))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80058D2C, 0x80058D20);
    }
    PSX_RESUME(0x80058D20)
    PSX_BLOCK(ctx, 0x80058D20, 3) {
        li(ctx, V0, 0);
        step(ctx, 0);
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80058DD0);
    }
    PSX_RESUME(0x80058D2C)
    PSX_BLOCK(ctx, 0x80058D2C, 3) {
        li(ctx, S2, 0);
        step(ctx, mask(S0));
        li(ctx, S3, EXP_TOP);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S0)) >= 0, 0x80058D40, 0x80058D38);
    }
    PSX_RESUME(0x80058D38)
    PSX_BLOCK(ctx, 0x80058D38, 2) {
        lui(ctx, S2, SIGN);
        li(ctx, S0, 0 - reg(ctx, S0), mask(S0));
        PSX_GOTO(ctx, 0x80058D40);
    }
    PSX_RESUME(0x80058D40)
    PSX_BLOCK(ctx, 0x80058D40, 4) {
        lui(ctx, V0, 0x01000000);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0, mask(S0, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80058D64, 0x80058D50);
    }
    PSX_RESUME(0x80058D50)
    PSX_BLOCK(ctx, 0x80058D50, 5) {
        li(ctx, S0, reg(ctx, S0) << 4, mask(S0));
        lui(ctx, V0, 0x01000000);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0, mask(S0, V0));
        step(ctx, mask(V0));
        li(ctx, S3, reg(ctx, S3) - 4, mask(S3));
        // the back edge goes through the dispatcher: the loop of 0x80000000 never ends
        if (reg(ctx, V0) != 0)
            PSX_JUMP(ctx, 0x80058D50);
        PSX_GOTO(ctx, 0x80058D64);
    }
    PSX_RESUME(0x80058D64)
    PSX_BLOCK(ctx, 0x80058D64, 4) {
        lui(ctx, V0, 0x40000000);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0, mask(S0, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80058D88, 0x80058D74);
    }
    PSX_RESUME(0x80058D74)
    PSX_BLOCK(ctx, 0x80058D74, 5) {
        li(ctx, S0, reg(ctx, S0) << 1, mask(S0));
        lui(ctx, V0, 0x40000000);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0, mask(S0, V0));
        step(ctx, mask(V0));
        li(ctx, S3, reg(ctx, S3) - 1, mask(S3));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058D74, 0x80058D88);
    }
    //n:0 at +0x18, shifted right by 10 (logical)
    PSX_RESUME(0x80058D88)
    PSX_BLOCK(ctx, 0x80058D88, 9) {
        if (!sw(ctx, here(), ZERO, SP, 0x18) || !sw(ctx, here(), S0, SP, 0x1C))
            PSX_LEAVE();
        if (!shift_setup(ctx, 0x18, 1, 0x18, MANTISSA_SHIFT))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_LOGICAL, 0x80058DAC);
    }
    //high without bit 20 written back; | sign | e << 20
    PSX_RESUME(0x80058DAC)
    PSX_BLOCK(ctx, 0x80058DAC, 9) {
        if (!lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        lui(ctx, V0, ~LEADING_ONE);
        li(ctx, V0, ~LEADING_ONE, mask(V0));
        li(ctx, V1, reg(ctx, V1) & reg(ctx, V0), mask(V1, V0));
        if (!sw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, V1) | reg(ctx, S2), mask(V1, S2));
        li(ctx, V0, reg(ctx, S3) << 20, mask(S3));
        li(ctx, V1, reg(ctx, V1) | reg(ctx, V0), mask(V1, V0));
        if (!lw(ctx, here(), V0, SP, 0x18))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80058DD0);
    }
    PSX_RESUME(0x80058DD0)
    PSX_BLOCK(ctx, 0x80058DD0, 7) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// x < y: -1 or 0. Identical bits or two zeros: 0; differing signs: x's sign; else the magnitude
// order (t0 = |x| > |y|) with the sign.

//@psx routine sdk_system::double_less 0x80058EBC:0xDC
//@psx game 0x80058EBC sdk_system::double_less
//@psx game-resume 0x80058EC4 sdk_system::double_less
//@psx game-resume 0x80058ECC sdk_system::double_less
//@psx game-resume 0x80058EDC sdk_system::double_less
//@psx game-resume 0x80058EEC sdk_system::double_less
//@psx game-resume 0x80058EF8 sdk_system::double_less
//@psx game-resume 0x80058F04 sdk_system::double_less
//@psx game-resume 0x80058F1C sdk_system::double_less
//@psx game-resume 0x80058F24 sdk_system::double_less
//@psx game-resume 0x80058F48 sdk_system::double_less
//@psx game-resume 0x80058F50 sdk_system::double_less
//@psx game-resume 0x80058F54 sdk_system::double_less
//@psx game-resume 0x80058F5C sdk_system::double_less
//@psx game-resume 0x80058F68 sdk_system::double_less
//@psx game-resume 0x80058F78 sdk_system::double_less
void double_less(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_LESS)
    PSX_BLOCK(ctx, 0x80058EBC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, A3), 0x80058ECC, 0x80058EC4);
    }
    PSX_RESUME(0x80058EC4)
    PSX_BLOCK(ctx, 0x80058EC4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, A2), 0x80058F78, 0x80058ECC);
    }
    PSX_RESUME(0x80058ECC)
    PSX_BLOCK(ctx, 0x80058ECC, 4) {
        li(ctx, V0, reg(ctx, A1) << 1, mask(A1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A0), mask(V0, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058EEC, 0x80058EDC);
    }
    PSX_RESUME(0x80058EDC)
    PSX_BLOCK(ctx, 0x80058EDC, 4) {
        li(ctx, V0, reg(ctx, A3) << 1, mask(A3));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A2), mask(V0, A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80058F78, 0x80058EEC);
    }
    PSX_RESUME(0x80058EEC)
    PSX_BLOCK(ctx, 0x80058EEC, 3) {
        li(ctx, V0, reg(ctx, A1) ^ reg(ctx, A3), mask(A1, A3));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x80058F04, 0x80058EF8);
    }
    PSX_RESUME(0x80058EF8)
    PSX_BLOCK(ctx, 0x80058EF8, 3) {
        li(ctx, V0, reg(ctx, A1) >> 31, mask(A1));
        step(ctx, mask(RA));
        li(ctx, V0, 0 - reg(ctx, V0), mask(V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80058F04)
    PSX_BLOCK(ctx, 0x80058F04, 6) {
        li(ctx, V0, reg(ctx, A1) >> 20, mask(A1));
        li(ctx, V0, reg(ctx, V0) & 0x7FF, mask(V0));
        li(ctx, V1, reg(ctx, A3) >> 20, mask(A3));
        li(ctx, V1, reg(ctx, V1) & 0x7FF, mask(V1));
        step(ctx, mask(V0, V1));
        li(ctx, T0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0, mask(V1, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80058F24, 0x80058F1C);
    }
    PSX_RESUME(0x80058F1C)
    PSX_BLOCK(ctx, 0x80058F1C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80058F54);
    }
    PSX_RESUME(0x80058F24)
    PSX_BLOCK(ctx, 0x80058F24, 9) {
        lui(ctx, T1, LEADING_ONE);
        lui(ctx, T2, MANTISSA_HIGH);
        li(ctx, T2, MANTISSA_HIGH, mask(T2));
        li(ctx, V0, reg(ctx, A1) & reg(ctx, T2), mask(A1, T2));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        li(ctx, V1, reg(ctx, A3) & reg(ctx, T2), mask(A3, T2));
        li(ctx, V1, reg(ctx, V1) | reg(ctx, T1), mask(V1, T1));
        step(ctx, mask(V0, V1));
        li(ctx, T0, reg(ctx, V1) < reg(ctx, V0) ? 1 : 0, mask(V1, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80058F50, 0x80058F48);
    }
    PSX_RESUME(0x80058F48)
    PSX_BLOCK(ctx, 0x80058F48, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80058F54);
    }
    PSX_RESUME(0x80058F50)
    PSX_BLOCK(ctx, 0x80058F50, 1) {
        li(ctx, T0, reg(ctx, A2) < reg(ctx, A0) ? 1 : 0, mask(A2, A0));
        PSX_GOTO(ctx, 0x80058F54);
    }
    PSX_RESUME(0x80058F54)
    PSX_BLOCK(ctx, 0x80058F54, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x80058F68, 0x80058F5C);
    }
    //|x| > |y|: -1 for a negative x
    PSX_RESUME(0x80058F5C)
    PSX_BLOCK(ctx, 0x80058F5C, 3) {
        li(ctx, V0, reg(ctx, A1) >> 31, mask(A1));
        step(ctx, mask(RA));
        li(ctx, V0, 0 - reg(ctx, V0), mask(V0));
        PSX_RETURN(ctx, RA);
    }
    //|x| < |y|: -1 for a positive x
    PSX_RESUME(0x80058F68)
    PSX_BLOCK(ctx, 0x80058F68, 4) {
        li(ctx, V0, reg(ctx, A1) >> 31, mask(A1));
        li(ctx, V0, reg(ctx, V0) ^ 1, mask(V0));
        step(ctx, mask(RA));
        li(ctx, V0, 0 - reg(ctx, V0), mask(V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80058F78)
    PSX_BLOCK(ctx, 0x80058F78, 2) {
        step(ctx, mask(RA));
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// x > y: 1 or 0 (two copies; the first orders by "y below x", the second by "x below y", with
// the same results). t0 = the copy's order test.

//@psx shared sdk_system::double_greater 0x80058F9C 0x8005907C 0x80058F9C:0xD4 0x8005907C:0xD4
//@psx game 0x80058F9C sdk_system::double_greater
//@psx game-resume 0x80058FA4 sdk_system::double_greater
//@psx game-resume 0x80058FAC sdk_system::double_greater
//@psx game-resume 0x80058FBC sdk_system::double_greater
//@psx game-resume 0x80058FCC sdk_system::double_greater
//@psx game-resume 0x80058FD8 sdk_system::double_greater
//@psx game-resume 0x80058FE8 sdk_system::double_greater
//@psx game-resume 0x80059000 sdk_system::double_greater
//@psx game-resume 0x80059008 sdk_system::double_greater
//@psx game-resume 0x8005902C sdk_system::double_greater
//@psx game-resume 0x80059034 sdk_system::double_greater
//@psx game-resume 0x80059038 sdk_system::double_greater
//@psx game-resume 0x80059040 sdk_system::double_greater
//@psx game-resume 0x80059050 sdk_system::double_greater
//@psx game-resume 0x8005905C sdk_system::double_greater
//@psx game 0x8005907C sdk_system::double_greater
//@psx game-resume 0x80059084 sdk_system::double_greater
//@psx game-resume 0x8005908C sdk_system::double_greater
//@psx game-resume 0x8005909C sdk_system::double_greater
//@psx game-resume 0x800590AC sdk_system::double_greater
//@psx game-resume 0x800590B8 sdk_system::double_greater
//@psx game-resume 0x800590C8 sdk_system::double_greater
//@psx game-resume 0x800590E0 sdk_system::double_greater
//@psx game-resume 0x800590E8 sdk_system::double_greater
//@psx game-resume 0x8005910C sdk_system::double_greater
//@psx game-resume 0x80059114 sdk_system::double_greater
//@psx game-resume 0x80059118 sdk_system::double_greater
//@psx game-resume 0x80059120 sdk_system::double_greater
//@psx game-resume 0x80059130 sdk_system::double_greater
//@psx game-resume 0x8005913C sdk_system::double_greater
void double_greater(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x80058F9C, 0x8005907C)
    PSX_BLOCK(ctx, PSX_AT(0x80058F9C), 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, A3), 0x80058FAC, 0x80058FA4);
    }
    PSX_RESUME(0x80058FA4)
    PSX_BLOCK(ctx, PSX_AT(0x80058FA4), 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, A2), 0x8005905C, 0x80058FAC);
    }
    PSX_RESUME(0x80058FAC)
    PSX_BLOCK(ctx, PSX_AT(0x80058FAC), 4) {
        li(ctx, V0, reg(ctx, A1) << 1, mask(A1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A0), mask(V0, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058FCC, 0x80058FBC);
    }
    PSX_RESUME(0x80058FBC)
    PSX_BLOCK(ctx, PSX_AT(0x80058FBC), 4) {
        li(ctx, V0, reg(ctx, A3) << 1, mask(A3));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A2), mask(V0, A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005905C, 0x80058FCC);
    }
    PSX_RESUME(0x80058FCC)
    PSX_BLOCK(ctx, PSX_AT(0x80058FCC), 3) {
        li(ctx, V0, reg(ctx, A1) ^ reg(ctx, A3), mask(A1, A3));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x80058FE8, 0x80058FD8);
    }
    //1 for a positive x
    PSX_RESUME(0x80058FD8)
    PSX_BLOCK(ctx, PSX_AT(0x80058FD8), 4) {
        li(ctx, V0, reg(ctx, A1) >> 31, mask(A1));
        li(ctx, V0, reg(ctx, V0) ^ 1, mask(V0));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80058FE8)
    PSX_BLOCK(ctx, PSX_AT(0x80058FE8), 6) {
        li(ctx, V0, reg(ctx, A1) >> 20, mask(A1));
        li(ctx, V0, reg(ctx, V0) & 0x7FF, mask(V0));
        li(ctx, V1, reg(ctx, A3) >> 20, mask(A3));
        li(ctx, V1, reg(ctx, V1) & 0x7FF, mask(V1));
        step(ctx, mask(V0, V1));
        if (psx_offset_)
            li(ctx, T0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, V1)) ? 1 : 0, mask(V1, V0));
        else
            li(ctx, T0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0, mask(V1, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80059008, 0x80059000);
    }
    PSX_RESUME(0x80059000)
    PSX_BLOCK(ctx, PSX_AT(0x80059000), 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80059038);
    }
    PSX_RESUME(0x80059008)
    PSX_BLOCK(ctx, PSX_AT(0x80059008), 9) {
        lui(ctx, T1, LEADING_ONE);
        lui(ctx, T2, MANTISSA_HIGH);
        li(ctx, T2, MANTISSA_HIGH, mask(T2));
        li(ctx, V0, reg(ctx, A1) & reg(ctx, T2), mask(A1, T2));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        li(ctx, V1, reg(ctx, A3) & reg(ctx, T2), mask(A3, T2));
        li(ctx, V1, reg(ctx, V1) | reg(ctx, T1), mask(V1, T1));
        step(ctx, mask(V0, V1));
        if (psx_offset_)
            li(ctx, T0, reg(ctx, V0) < reg(ctx, V1) ? 1 : 0, mask(V1, V0));
        else
            li(ctx, T0, reg(ctx, V1) < reg(ctx, V0) ? 1 : 0, mask(V1, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80059034, 0x8005902C);
    }
    PSX_RESUME(0x8005902C)
    PSX_BLOCK(ctx, PSX_AT(0x8005902C), 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80059038);
    }
    //both copies: y's low word below x's
    PSX_RESUME(0x80059034)
    PSX_BLOCK(ctx, PSX_AT(0x80059034), 1) {
        li(ctx, T0, (reg(ctx, A2) < reg(ctx, A0)) != (psx_offset_ != 0) ? 1 : 0, mask(A2, A0));
        PSX_GOTO(ctx, 0x80059038);
    }
    PSX_RESUME(0x80059038)
    PSX_BLOCK(ctx, PSX_AT(0x80059038), 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, (reg(ctx, T0) != 0) == (psx_offset_ == 0), 0x80059040, 0x80059050);
    }
    //|x| > |y|: 1 for a positive x
    PSX_RESUME(0x80059040)
    PSX_BLOCK(ctx, PSX_AT(0x80059040), 4) {
        li(ctx, V0, reg(ctx, A1) >> 31, mask(A1));
        li(ctx, V0, reg(ctx, V0) ^ 1, mask(V0));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    //|x| < |y|: 1 for a negative x
    PSX_RESUME(0x80059050)
    PSX_BLOCK(ctx, PSX_AT(0x80059050), 3) {
        li(ctx, V0, reg(ctx, A1) >> 31, mask(A1));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005905C)
    PSX_BLOCK(ctx, PSX_AT(0x8005905C), 2) {
        step(ctx, mask(RA));
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
