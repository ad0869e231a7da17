// Software doubles: add, subtract, negate and multiply on register pairs (low word in a0/a2/v0,
// high word in a1/a3/v1), and the wide-value routines they share (two-word values on the
// stack, the fifth argument at sp+0x10). Zero is the high word without its sign and the low
// word both 0; every other value takes the leading 1, whatever its exponent.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

constexpr uint32_t SIGN = 0x80000000;
constexpr uint32_t MANTISSA_HIGH = 0x000FFFFF;
constexpr uint32_t LEADING_ONE = 0x00100000;
constexpr uint32_t EXPONENT_MAX = 2047;
constexpr uint32_t INFINITY_HIGH = 0x7FF00000;
constexpr uint32_t ALIGN_GAP = 54;
constexpr uint32_t GUARD_BITS = 9;


// Calls with the fifth argument at sp+0x10. Each charges its setup and the jal.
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

// lw v0, second+4; sw v0, 16(sp); addiu a0, sp, dest; lw a1, first; lw a2, first+4;
// lw a3, second; jal
bool wide_add_setup(CPUState* ctx, int16_t dest, int16_t first, int16_t second)
{
    if (!lw(ctx, here(), V0, SP, static_cast<int16_t>(second + 4)) || !sw(ctx, here(), V0, SP, 16))
        return false;
    li(ctx, A0, reg(ctx, SP) + static_cast<uint32_t>(dest), mask(SP));
    if (!lw(ctx, here(), A1, SP, first) || !lw(ctx, here(), A2, SP, static_cast<int16_t>(first + 4)) ||
        !lw(ctx, here(), A3, SP, second))
        return false;
    step(ctx, 0);
    return true;
}

// addiu a0, sp, value; lw a1, value; lw a2, value+4; jal
bool negate_setup(CPUState* ctx, int16_t value)
{
    li(ctx, A0, reg(ctx, SP) + static_cast<uint32_t>(value), mask(SP));
    if (!lw(ctx, here(), A1, SP, value) || !lw(ctx, here(), A2, SP, static_cast<int16_t>(value + 4)))
        return false;
    step(ctx, 0);
    return true;
}

// The high word of a wide value on the stack, for tests of its top bits.
bool load_high(CPUState* ctx, int16_t value)
{
    return lw(ctx, here(), V0, SP, static_cast<int16_t>(value + 4));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Two empty routines before the adder.

//@psx routine sdk_system::double_nothing 0x800586FC:0x8
//@psx game 0x800586FC sdk_system::double_nothing
void double_nothing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_EMPTY_1)
    PSX_BLOCK(ctx, 0x800586FC, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::double_nothing_again 0x80058704:0x8
//@psx game 0x80058704 sdk_system::double_nothing_again
void double_nothing_again(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_EMPTY_2)
    PSX_BLOCK(ctx, 0x80058704, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// x + y: mantissas shifted left by 9 (nine guard bits), aligned, added as 64-bit two's
// complement, normalised, rounded to nearest even, overflow reported as (0x22, 11). No lower
// bound: a negative exponent spills into the high word. s4 = e, s5 = sign, s6/s7 = ex/ey.

//@psx routine sdk_system::double_add 0x8005870C:0x374
//@psx game 0x8005870C sdk_system::double_add
//@psx game-resume 0x8005875C sdk_system::double_add
//@psx game-resume 0x80058768 sdk_system::double_add
//@psx game-resume 0x80058778 sdk_system::double_add
//@psx game-resume 0x80058784 sdk_system::double_add
//@psx game-resume 0x800587A4 sdk_system::double_add
//@psx game-resume 0x800587B4 sdk_system::double_add
//@psx game-resume 0x800587E8 sdk_system::double_add
//@psx game-resume 0x800587F8 sdk_system::double_add
//@psx game-resume 0x80058800 sdk_system::double_add
//@psx game-resume 0x80058810 sdk_system::double_add
//@psx game-resume 0x8005882C sdk_system::double_add
//@psx game-resume 0x80058848 sdk_system::double_add
//@psx game-resume 0x80058854 sdk_system::double_add
//@psx game-resume 0x80058878 sdk_system::double_add
//@psx game-resume 0x80058880 sdk_system::double_add
//@psx game-resume 0x800588A4 sdk_system::double_add
//@psx game-resume 0x800588C0 sdk_system::double_add
//@psx game-resume 0x800588D0 sdk_system::double_add
//@psx game-resume 0x800588E4 sdk_system::double_add
//@psx game-resume 0x800588F8 sdk_system::double_add
//@psx game-resume 0x80058908 sdk_system::double_add
//@psx game-resume 0x8005891C sdk_system::double_add
//@psx game-resume 0x80058938 sdk_system::double_add
//@psx game-resume 0x80058940 sdk_system::double_add
//@psx game-resume 0x80058954 sdk_system::double_add
//@psx game-resume 0x80058974 sdk_system::double_add
//@psx game-resume 0x80058988 sdk_system::double_add
//@psx game-resume 0x8005898C sdk_system::double_add
//@psx game-resume 0x800589B0 sdk_system::double_add
//@psx game-resume 0x800589C4 sdk_system::double_add
//@psx game-resume 0x800589E4 sdk_system::double_add
//@psx game-resume 0x80058A00 sdk_system::double_add
//@psx game-resume 0x80058A20 sdk_system::double_add
//@psx game-resume 0x80058A2C sdk_system::double_add
//@psx game-resume 0x80058A3C sdk_system::double_add
//@psx game-resume 0x80058A54 sdk_system::double_add
void double_add(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_ADD)
    //frame, s0-s7 and ra, the zero result, s0-s3 = a0-a3; x zero?
    PSX_BLOCK(ctx, 0x8005870C, 20) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 0x60);
        for (uint32_t r = S0; r <= S7; ++r)
            if (!sw(ctx, here(), r, SP, static_cast<int16_t>(0x38 + 4 * (r - S0))))
                PSX_LEAVE();
        if (!sw(ctx, here(), RA, SP, 0x58) || !sw(ctx, here(), ZERO, SP, 0x30) || !sw(ctx, here(), ZERO, SP, 0x34))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(A0));
        li(ctx, S1, reg(ctx, A1), mask(A1));
        li(ctx, S2, reg(ctx, A2), mask(A2));
        li(ctx, S3, reg(ctx, A3), mask(A3));
        li(ctx, V0, reg(ctx, S1) << 1, mask(S1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, S0), mask(V0, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058768, 0x8005875C);
    }
    //x zero: y unchanged
    PSX_RESUME(0x8005875C)
    PSX_BLOCK(ctx, 0x8005875C, 3) {
        li(ctx, V0, reg(ctx, S2), mask(S2));
        step(ctx, 0);
        li(ctx, V1, reg(ctx, S3), mask(S3));
        PSX_GOTO(ctx, 0x80058A54);
    }
    PSX_RESUME(0x80058768)
    PSX_BLOCK(ctx, 0x80058768, 4) {
        li(ctx, V0, reg(ctx, S3) << 1, mask(S3));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, S2), mask(V0, S2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058784, 0x80058778);
    }
    //y zero: x unchanged
    PSX_RESUME(0x80058778)
    PSX_BLOCK(ctx, 0x80058778, 3) {
        li(ctx, V0, reg(ctx, S0), mask(S0));
        step(ctx, 0);
        li(ctx, V1, reg(ctx, S1), mask(S1));
        PSX_GOTO(ctx, 0x80058A54);
    }
    //ex, ey; ey + 54 < ex: x
    PSX_RESUME(0x80058784)
    PSX_BLOCK(ctx, 0x80058784, 8) {
        li(ctx, S6, reg(ctx, S1) >> 20, mask(S1));
        li(ctx, S6, reg(ctx, S6) & 0x7FF, mask(S6));
        li(ctx, S7, reg(ctx, S3) >> 20, mask(S3));
        li(ctx, S7, reg(ctx, S7) & 0x7FF, mask(S7));
        li(ctx, V0, reg(ctx, S7) + ALIGN_GAP, mask(S7));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, S6)) ? 1 : 0, mask(V0, S6));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058778, 0x800587A4);
    }
    //ex + 54 < ey: y
    PSX_RESUME(0x800587A4)
    PSX_BLOCK(ctx, 0x800587A4, 4) {
        li(ctx, V0, reg(ctx, S6) + ALIGN_GAP, mask(S6));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, S7)) ? 1 : 0, mask(V0, S7));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005875C, 0x800587B4);
    }
    //mantissas with the leading 1 at +0x18 (x) and +0x20 (y)
    PSX_RESUME(0x800587B4)
    PSX_BLOCK(ctx, 0x800587B4, 13) {
        lui(ctx, T1, LEADING_ONE);
        lui(ctx, T2, MANTISSA_HIGH);
        li(ctx, T2, MANTISSA_HIGH, mask(T2));
        li(ctx, V0, reg(ctx, S1) & reg(ctx, T2), mask(S1, T2));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        if (!sw(ctx, here(), S0, SP, 0x18) || !sw(ctx, here(), V0, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, S3) & reg(ctx, T2), mask(S3, T2));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        if (!sw(ctx, here(), S2, SP, 0x20) || !sw(ctx, here(), V0, SP, 0x24))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S1)) >= 0, 0x800587F8, 0x800587E8);
    }
    //negative x: its mantissa negated
    PSX_RESUME(0x800587E8)
    PSX_BLOCK(ctx, 0x800587E8, 4) {
        if (!negate_setup(ctx, 0x18))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_NEGATE, 0x800587F8);
    }
    PSX_RESUME(0x800587F8)
    PSX_BLOCK(ctx, 0x800587F8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S3)) >= 0, 0x80058810, 0x80058800);
    }
    PSX_RESUME(0x80058800)
    PSX_BLOCK(ctx, 0x80058800, 4) {
        if (!negate_setup(ctx, 0x20))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_NEGATE, 0x80058810);
    }
    //both mantissas shifted left by 9, x first
    PSX_RESUME(0x80058810)
    PSX_BLOCK(ctx, 0x80058810, 7) {
        if (!shift_setup(ctx, 0x18, 0, 0x18, GUARD_BITS))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x8005882C);
    }
    PSX_RESUME(0x8005882C)
    PSX_BLOCK(ctx, 0x8005882C, 7) {
        if (!shift_setup(ctx, 0x20, 0, 0x20, GUARD_BITS))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x80058848);
    }
    //ey < ex: y shifted right, e = ex; else x, e = ey
    PSX_RESUME(0x80058848)
    PSX_BLOCK(ctx, 0x80058848, 3) {
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S7)) < static_cast<int32_t>(reg(ctx, S6)) ? 1 : 0, mask(S7, S6));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80058880, 0x80058854);
    }
    PSX_RESUME(0x80058854)
    PSX_BLOCK(ctx, 0x80058854, 9) {
        li(ctx, S4, reg(ctx, S6), mask(S6));
        li(ctx, T3, reg(ctx, S6) - reg(ctx, S7), mask(S6, S7));
        if (!shift_setup(ctx, 0x20, 1, 0x20, reg(ctx, T3)))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x80058878);
    }
    PSX_RESUME(0x80058878)
    PSX_BLOCK(ctx, 0x80058878, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800588A4);
    }
    PSX_RESUME(0x80058880)
    PSX_BLOCK(ctx, 0x80058880, 9) {
        li(ctx, S4, reg(ctx, S7), mask(S7));
        li(ctx, T3, reg(ctx, S7) - reg(ctx, S6), mask(S6, S7));
        if (!shift_setup(ctx, 0x18, 1, 0x18, reg(ctx, T3)))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x800588A4);
    }
    //S := x + y, in the x mantissa
    PSX_RESUME(0x800588A4)
    PSX_BLOCK(ctx, 0x800588A4, 7) {
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x20))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x800588C0);
    }
    //negative S: negated, sign 0x80000000
    PSX_RESUME(0x800588C0)
    PSX_BLOCK(ctx, 0x800588C0, 4) {
        if (!load_high(ctx, 0x18))
            PSX_LEAVE();
        li(ctx, S5, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x800588E4, 0x800588D0);
    }
    PSX_RESUME(0x800588D0)
    PSX_BLOCK(ctx, 0x800588D0, 5) {
        lui(ctx, S5, SIGN);
        if (!negate_setup(ctx, 0x18))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_NEGATE, 0x800588E4);
    }
    //S zero: +0 from the zero words
    PSX_RESUME(0x800588E4)
    PSX_BLOCK(ctx, 0x800588E4, 5) {
        if (!lw(ctx, here(), V0, SP, 0x18) || !lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058908, 0x800588F8);
    }
    PSX_RESUME(0x800588F8)
    PSX_BLOCK(ctx, 0x800588F8, 4) {
        if (!lw(ctx, here(), V0, SP, 0x30) || !lw(ctx, here(), V1, SP, 0x34))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80058A54);
    }
    //while bits 63..61 are 0: shift left by 1, e - 1
    PSX_RESUME(0x80058908)
    PSX_BLOCK(ctx, 0x80058908, 5) {
        if (!load_high(ctx, 0x18))
            PSX_LEAVE();
        lui(ctx, V1, 0xE0000000);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058940, 0x8005891C);
    }
    PSX_RESUME(0x8005891C)
    PSX_BLOCK(ctx, 0x8005891C, 7) {
        if (!shift_setup(ctx, 0x18, 0, 0x18, 1))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x80058938);
    }
    PSX_RESUME(0x80058938)
    PSX_BLOCK(ctx, 0x80058938, 2) {
        step(ctx, 0);
        li(ctx, S4, reg(ctx, S4) - 1, mask(S4));
        PSX_GOTO(ctx, 0x80058908);
    }
    //bit 62: shift right by 1, e + 1
    PSX_RESUME(0x80058940)
    PSX_BLOCK(ctx, 0x80058940, 5) {
        if (!load_high(ctx, 0x18))
            PSX_LEAVE();
        lui(ctx, V1, 0x40000000);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80058974, 0x80058954);
    }
    PSX_RESUME(0x80058954)
    PSX_BLOCK(ctx, 0x80058954, 8) {
        if (!shift_setup(ctx, 0x18, 1, 0x18, 1))
            PSX_LEAVE();
        li(ctx, S4, reg(ctx, S4) + 1, mask(S4));
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x80058974);
    }
    //addend 0x100 when bit 9 is set, else 0xFF
    PSX_RESUME(0x80058974)
    PSX_BLOCK(ctx, 0x80058974, 5) {
        if (!lw(ctx, here(), V0, SP, 0x18))
            PSX_LEAVE();
        li(ctx, V1, 0xFF);
        li(ctx, V0, reg(ctx, V0) & 0x200, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005898C, 0x80058988);
    }
    PSX_RESUME(0x80058988)
    PSX_BLOCK(ctx, 0x80058988, 1) {
        li(ctx, V1, 0x100);
        PSX_GOTO(ctx, 0x8005898C);
    }
    PSX_RESUME(0x8005898C)
    PSX_BLOCK(ctx, 0x8005898C, 9) {
        if (!sw(ctx, here(), V1, SP, 0x28) || !sw(ctx, here(), ZERO, SP, 0x2C))
            PSX_LEAVE();
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x28))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x800589B0);
    }
    //carried into bit 62: shift right by 1, e + 1
    PSX_RESUME(0x800589B0)
    PSX_BLOCK(ctx, 0x800589B0, 5) {
        if (!load_high(ctx, 0x18))
            PSX_LEAVE();
        lui(ctx, V1, 0x40000000);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1), mask(V0, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800589E4, 0x800589C4);
    }
    PSX_RESUME(0x800589C4)
    PSX_BLOCK(ctx, 0x800589C4, 8) {
        if (!shift_setup(ctx, 0x18, 1, 0x18, 1))
            PSX_LEAVE();
        li(ctx, S4, reg(ctx, S4) + 1, mask(S4));
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x800589E4);
    }
    //the guard bits dropped
    PSX_RESUME(0x800589E4)
    PSX_BLOCK(ctx, 0x800589E4, 7) {
        if (!shift_setup(ctx, 0x18, 1, 0x18, GUARD_BITS))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_ARITH, 0x80058A00);
    }
    //the leading 1 cleared; e >= 2047 overflows
    PSX_RESUME(0x80058A00)
    PSX_BLOCK(ctx, 0x80058A00, 8) {
        if (!lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        lui(ctx, V0, ~LEADING_ONE);
        li(ctx, V0, ~LEADING_ONE, mask(V0));
        li(ctx, V1, reg(ctx, V1) & reg(ctx, V0), mask(V1, V0));
        if (!sw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S4)) < static_cast<int32_t>(EXPONENT_MAX) ? 1 : 0, mask(S4));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058A3C, 0x80058A20);
    }
    //report (0x22, 11)
    PSX_RESUME(0x80058A20)
    PSX_BLOCK(ctx, 0x80058A20, 3) {
        li(ctx, A0, FP_OVERFLOW);
        step(ctx, 0);
        li(ctx, A1, FP_OP_ADD);
        PSX_CALL(ctx, FP_ERROR, 0x80058A2C);
    }
    //an infinity with the sum's sign
    PSX_RESUME(0x80058A2C)
    PSX_BLOCK(ctx, 0x80058A2C, 4) {
        lui(ctx, V1, INFINITY_HIGH);
        li(ctx, V1, reg(ctx, V1) | reg(ctx, S5), mask(V1, S5));
        step(ctx, 0);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80058A54);
    }
    //(e << 20) | sign | S.high : S.low
    PSX_RESUME(0x80058A3C)
    PSX_BLOCK(ctx, 0x80058A3C, 6) {
        li(ctx, V0, reg(ctx, S4) << 20, mask(S4));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, S5), mask(V0, S5));
        if (!lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) | reg(ctx, V0), mask(V1, V0));
        if (!lw(ctx, here(), V0, SP, 0x18))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80058A54);
    }
    PSX_RESUME(0x80058A54)
    PSX_BLOCK(ctx, 0x80058A54, 11) {
        if (!lw(ctx, here(), RA, SP, 0x58))
            PSX_LEAVE();
        for (uint32_t r = S7; r >= S0; --r)
            if (!lw(ctx, here(), r, SP, static_cast<int16_t>(0x38 + 4 * (r - S0))))
                PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x60);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Wide add (a0 destination; a1/a2 first value; a3 and sp+0x10 second value's low and high):
// the low words added in 16-bit halves, carries by hand; wraps at 2^64; v0 = a0. The incoming
// a1-a3 and the two result words pass through the caller's argument words.

//@psx routine sdk_system::wide_add 0x80058A8C:0xAC
//@psx game 0x80058A8C sdk_system::wide_add
//@psx game-resume 0x80058ACC sdk_system::wide_add
//@psx game-resume 0x80058AD4 sdk_system::wide_add
//@psx game-resume 0x80058AF4 sdk_system::wide_add
//@psx game-resume 0x80058AF8 sdk_system::wide_add
void wide_add(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WIDE_ADD)
    //frame; a1-a3 to the caller's words; the low halves added
    PSX_BLOCK(ctx, 0x80058A8C, 16) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 16);
        if (!sw(ctx, here(), A1, SP, 0x14) || !sw(ctx, here(), A2, SP, 0x18) || !sw(ctx, here(), A3, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, A1) & 0xFFFF, mask(A1));
        li(ctx, V1, reg(ctx, A1) >> 16, mask(A1));
        if (!sw(ctx, here(), V1, SP, 4))
            PSX_LEAVE();
        li(ctx, T0, reg(ctx, A3) & 0xFFFF, mask(A3));
        li(ctx, T1, reg(ctx, A3) >> 16, mask(A3));
        if (!sw(ctx, here(), T0, SP, 8) || !sw(ctx, here(), T1, SP, 12))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) + reg(ctx, T0), mask(V0, T0));
        if (!sw(ctx, here(), V0, SP, 0))
            PSX_LEAVE();
        li(ctx, T2, reg(ctx, V0) & 0x10000, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x80058AD4, 0x80058ACC);
    }
    //carry into the first upper half
    PSX_RESUME(0x80058ACC)
    PSX_BLOCK(ctx, 0x80058ACC, 2) {
        li(ctx, V1, reg(ctx, V1) + 1, mask(V1));
        if (!sw(ctx, here(), V1, SP, 4))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80058AD4);
    }
    //the upper halves; a carry increments a2
    PSX_RESUME(0x80058AD4)
    PSX_BLOCK(ctx, 0x80058AD4, 8) {
        if (!lw(ctx, here(), V1, SP, 4) || !lw(ctx, here(), T1, SP, 12))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T1), mask(V1, T1));
        if (!sw(ctx, here(), V1, SP, 4))
            PSX_LEAVE();
        li(ctx, T2, reg(ctx, V1) & 0x10000, mask(V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x80058AF8, 0x80058AF4);
    }
    PSX_RESUME(0x80058AF4)
    PSX_BLOCK(ctx, 0x80058AF4, 1) {
        li(ctx, A2, reg(ctx, A2) + 1, mask(A2));
        PSX_GOTO(ctx, 0x80058AF8);
    }
    //low := (t << 16) | (s & 0xFFFF); high := a2 + fifth; through the caller's words to [a0]
    PSX_RESUME(0x80058AF8)
    PSX_BLOCK(ctx, 0x80058AF8, 16) {
        if (!lw(ctx, here(), V1, SP, 4) || !lw(ctx, here(), V0, SP, 0) || !lw(ctx, here(), T0, SP, 0x20))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, V1) << 16, mask(V1));
        li(ctx, V0, reg(ctx, V0) & 0xFFFF, mask(V0));
        li(ctx, V1, reg(ctx, V1) | reg(ctx, V0), mask(V1, V0));
        li(ctx, T0, reg(ctx, A2) + reg(ctx, T0), mask(A2, T0));
        if (!sw(ctx, here(), V1, SP, 0x14) || !sw(ctx, here(), T0, SP, 0x18) || !lw(ctx, here(), V1, SP, 0x14) ||
            !lw(ctx, here(), T0, SP, 0x18))
            PSX_LEAVE();
        if (!sw(ctx, here(), V1, A0, 0) || !sw(ctx, here(), T0, A0, 4))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, A0), mask(A0));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 16);
        step(ctx, mask(RA));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Wide shifts (a0 destination, a1 direction 0 left / other right, a2/a3 value, sp+0x10
// count): one bit per pass through the caller's words +8 and +0xC; a count of 0 or below
// leaves the value. Right shifts are arithmetic in the first copy, logical in the second.

//@psx shared sdk_system::wide_shift 0x80058B3C 0x80058DFC 0x80058B3C:0xBC 0x80058DFC:0xBC
//@psx game 0x80058B3C sdk_system::wide_shift
//@psx game-resume 0x80058B54 sdk_system::wide_shift
//@psx game-resume 0x80058B5C sdk_system::wide_shift
//@psx game-resume 0x80058B8C sdk_system::wide_shift
//@psx game-resume 0x80058BC0 sdk_system::wide_shift
//@psx game 0x80058DFC sdk_system::wide_shift
//@psx game-resume 0x80058E14 sdk_system::wide_shift
//@psx game-resume 0x80058E1C sdk_system::wide_shift
//@psx game-resume 0x80058E4C sdk_system::wide_shift
//@psx game-resume 0x80058E80 sdk_system::wide_shift
void wide_shift(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x80058B3C, 0x80058DFC)
    //the value to the caller's words; the count
    PSX_BLOCK(ctx, PSX_AT(0x80058B3C), 6) {
        if (!sw(ctx, here(), A2, SP, 8) || !sw(ctx, here(), A3, SP, 12) || !lw(ctx, here(), T0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T0)) <= 0, 0x80058BC0, 0x80058B54);
    }
    PSX_RESUME(0x80058B54)
    PSX_BLOCK(ctx, PSX_AT(0x80058B54), 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80058B8C, 0x80058B5C);
    }
    //high := high << 1 | low bit 31; low <<= 1
    PSX_RESUME(0x80058B5C)
    PSX_BLOCK(ctx, PSX_AT(0x80058B5C), 12) {
        if (!lw(ctx, here(), V0, SP, 8) || !lw(ctx, here(), V1, SP, 12))
            PSX_LEAVE();
        li(ctx, T1, reg(ctx, V0) >> 31, mask(V0));
        li(ctx, V1, reg(ctx, V1) << 1, mask(V1));
        li(ctx, V1, reg(ctx, V1) | reg(ctx, T1), mask(V1, T1));
        li(ctx, V0, reg(ctx, V0) << 1, mask(V0));
        if (!sw(ctx, here(), V0, SP, 8) || !sw(ctx, here(), V1, SP, 12))
            PSX_LEAVE();
        li(ctx, T0, reg(ctx, T0) - 1, mask(T0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T0)) > 0, 0x80058B5C, 0x80058BC0);
    }
    //low := low >> 1 | high bit 0 << 31; high >>= 1
    PSX_RESUME(0x80058B8C)
    PSX_BLOCK(ctx, PSX_AT(0x80058B8C), 13) {
        if (!lw(ctx, here(), V0, SP, 8) || !lw(ctx, here(), V1, SP, 12))
            PSX_LEAVE();
        li(ctx, T1, reg(ctx, V1) << 31, mask(V1));
        li(ctx, V0, reg(ctx, V0) >> 1, mask(V0));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        if (psx_offset_)
            li(ctx, V1, reg(ctx, V1) >> 1, mask(V1));
        else
            li(ctx, V1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V1)) >> 1), mask(V1));
        if (!sw(ctx, here(), V0, SP, 8) || !sw(ctx, here(), V1, SP, 12))
            PSX_LEAVE();
        li(ctx, T0, reg(ctx, T0) - 1, mask(T0));
        steps(ctx, 4);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T0)) > 0, 0x80058B8C, 0x80058BC0);
    }
    //[a0] := the value; v0 = a0
    PSX_RESUME(0x80058BC0)
    PSX_BLOCK(ctx, PSX_AT(0x80058BC0), 8) {
        if (!lw(ctx, here(), V0, SP, 8) || !lw(ctx, here(), V1, SP, 12))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw(ctx, here(), V0, A0, 0) || !sw(ctx, here(), V1, A0, 4))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, A0), mask(A0));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Wide negation (a0 destination, a1/a2 value): the complement plus {1, 0} through the wide
// add; value, complement and result pass through the caller's words +4 and +8; v0 = a0.

//@psx routine sdk_system::wide_negate 0x8005915C:0x70
//@psx game 0x8005915C sdk_system::wide_negate
//@psx game-resume 0x800591A0 sdk_system::wide_negate
void wide_negate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WIDE_NEGATE)
    PSX_BLOCK(ctx, 0x8005915C, 17) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 0x28);
        if (!sw(ctx, here(), S0, SP, 0x20) || !sw(ctx, here(), RA, SP, 0x24))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(A0));
        if (!sw(ctx, here(), A1, SP, 0x2C) || !sw(ctx, here(), A2, SP, 0x30))
            PSX_LEAVE();
        li(ctx, A1, ~reg(ctx, A1), mask(A1));
        li(ctx, A2, ~reg(ctx, A2), mask(A2));
        if (!sw(ctx, here(), A1, SP, 0x2C) || !sw(ctx, here(), A2, SP, 0x30))
            PSX_LEAVE();
        li(ctx, V0, 1);
        if (!sw(ctx, here(), V0, SP, 0x18) || !sw(ctx, here(), ZERO, SP, 0x1C) || !sw(ctx, here(), ZERO, SP, 0x10) ||
            !lw(ctx, here(), A3, SP, 0x18))
            PSX_LEAVE();
        step(ctx, 0);
        li(ctx, A0, reg(ctx, SP) + 0x2C, mask(SP));
        PSX_CALL(ctx, WIDE_ADD, 0x800591A0);
    }
    PSX_RESUME(0x800591A0)
    PSX_BLOCK(ctx, 0x800591A0, 10) {
        if (!lw(ctx, here(), V0, SP, 0x2C) || !lw(ctx, here(), V1, SP, 0x30) || !sw(ctx, here(), V0, S0, 0) ||
            !sw(ctx, here(), V1, S0, 4))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, S0), mask(S0));
        if (!lw(ctx, here(), RA, SP, 0x24) || !lw(ctx, here(), S0, SP, 0x20))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        step(ctx, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// x * y: sign = the XOR of the signs; a zero operand gives a zero with that sign; mantissas
// split at bit 21 into xh/xl and yh/yl; P = xh*yh + (xl*yh >> 21) + (yl*xh >> 21) (xl*yl is not
// formed); rounded half up by 0x400 or 0x200; overflow reported as (0x22, 13).
// s4 = sign, s5 = e, s0/s1 = xh/xl, s2/s3 = yh/yl.

constexpr uint32_t MUL_BIAS = 1022;
constexpr uint32_t LOW_PART = 0x1FFFFF;
constexpr uint32_t SPLIT = 21;

//@psx routine sdk_system::double_mul 0x800591CC:0x314
//@psx game 0x800591CC sdk_system::double_mul
//@psx game-resume 0x80059218 sdk_system::double_mul
//@psx game-resume 0x80059224 sdk_system::double_mul
//@psx game-resume 0x80059234 sdk_system::double_mul
//@psx game-resume 0x80059298 sdk_system::double_mul
//@psx game-resume 0x800592C8 sdk_system::double_mul
//@psx game-resume 0x800592EC sdk_system::double_mul
//@psx game-resume 0x800592FC sdk_system::double_mul
//@psx game-resume 0x80059318 sdk_system::double_mul
//@psx game-resume 0x80059334 sdk_system::double_mul
//@psx game-resume 0x80059344 sdk_system::double_mul
//@psx game-resume 0x80059360 sdk_system::double_mul
//@psx game-resume 0x8005937C sdk_system::double_mul
//@psx game-resume 0x80059390 sdk_system::double_mul
//@psx game-resume 0x800593B4 sdk_system::double_mul
//@psx game-resume 0x800593C4 sdk_system::double_mul
//@psx game-resume 0x800593E4 sdk_system::double_mul
//@psx game-resume 0x800593EC sdk_system::double_mul
//@psx game-resume 0x80059414 sdk_system::double_mul
//@psx game-resume 0x80059430 sdk_system::double_mul
//@psx game-resume 0x80059450 sdk_system::double_mul
//@psx game-resume 0x8005945C sdk_system::double_mul
//@psx game-resume 0x8005946C sdk_system::double_mul
//@psx game-resume 0x80059490 sdk_system::double_mul
void double_mul(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_MUL)
    //frame, s0-s7, fp and ra; sign; x zero?
    PSX_BLOCK(ctx, 0x800591CC, 19) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 0x80);
        for (uint32_t r = S0; r <= S7; ++r)
            if (!sw(ctx, here(), r, SP, static_cast<int16_t>(0x58 + 4 * (r - S0))))
                PSX_LEAVE();
        if (!sw(ctx, here(), FP, SP, 0x78) || !sw(ctx, here(), RA, SP, 0x7C))
            PSX_LEAVE();
        lui(ctx, T0, SIGN);
        li(ctx, V0, reg(ctx, A1) & reg(ctx, T0), mask(A1, T0));
        li(ctx, V1, reg(ctx, A3) & reg(ctx, T0), mask(A3, T0));
        li(ctx, S4, reg(ctx, V0) ^ reg(ctx, V1), mask(V0, V1));
        li(ctx, V0, reg(ctx, A1) << 1, mask(A1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A0), mask(V0, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059224, 0x80059218);
    }
    //a zero with the sign
    PSX_RESUME(0x80059218)
    PSX_BLOCK(ctx, 0x80059218, 3) {
        li(ctx, V1, reg(ctx, S4), mask(S4));
        step(ctx, 0);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80059490);
    }
    PSX_RESUME(0x80059224)
    PSX_BLOCK(ctx, 0x80059224, 4) {
        li(ctx, V0, reg(ctx, A3) << 1, mask(A3));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A2), mask(V0, A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80059218, 0x80059234);
    }
    //ex + ey at +0x50, e = ex + ey - 1022; X at +0x28, Y at +0x30; xh = X >> 21
    PSX_RESUME(0x80059234)
    PSX_BLOCK(ctx, 0x80059234, 25) {
        li(ctx, V0, reg(ctx, A1) >> 20, mask(A1));
        li(ctx, V0, reg(ctx, V0) & 0x7FF, mask(V0));
        li(ctx, V1, reg(ctx, A3) >> 20, mask(A3));
        li(ctx, V1, reg(ctx, V1) & 0x7FF, mask(V1));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        if (!sw(ctx, here(), V0, SP, 0x50))
            PSX_LEAVE();
        li(ctx, S5, reg(ctx, V0) - MUL_BIAS, mask(V0));
        lui(ctx, T1, LEADING_ONE);
        lui(ctx, T2, MANTISSA_HIGH);
        li(ctx, T2, MANTISSA_HIGH, mask(T2));
        li(ctx, V0, reg(ctx, A1) & reg(ctx, T2), mask(A1, T2));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        if (!sw(ctx, here(), A0, SP, 0x28) || !sw(ctx, here(), V0, SP, 0x2C))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, A3) & reg(ctx, T2), mask(A3, T2));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, T1), mask(V0, T1));
        if (!sw(ctx, here(), A2, SP, 0x30) || !sw(ctx, here(), V0, SP, 0x34))
            PSX_LEAVE();
        if (!shift_setup(ctx, 0x38, 1, 0x28, SPLIT))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_LOGICAL, 0x80059298);
    }
    //xh, xl; yh = Y >> 21
    PSX_RESUME(0x80059298)
    PSX_BLOCK(ctx, 0x80059298, 12) {
        if (!lw(ctx, here(), S0, SP, 0x38) || !lw(ctx, here(), V0, SP, 0x28))
            PSX_LEAVE();
        lui(ctx, T1, LOW_PART);
        li(ctx, T1, LOW_PART, mask(T1));
        li(ctx, S1, reg(ctx, V0) & reg(ctx, T1), mask(V0, T1));
        if (!shift_setup(ctx, 0x38, 1, 0x30, SPLIT))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_LOGICAL, 0x800592C8);
    }
    //yh, yl; P = xh * yh at +0x18
    PSX_RESUME(0x800592C8)
    PSX_BLOCK(ctx, 0x800592C8, 9) {
        if (!lw(ctx, here(), S2, SP, 0x38) || !lw(ctx, here(), V0, SP, 0x30))
            PSX_LEAVE();
        lui(ctx, T1, LOW_PART);
        li(ctx, T1, LOW_PART, mask(T1));
        li(ctx, S3, reg(ctx, V0) & reg(ctx, T1), mask(V0, T1));
        li(ctx, A0, reg(ctx, SP) + 0x18, mask(SP));
        li(ctx, A1, reg(ctx, S0), mask(S0));
        step(ctx, 0);
        li(ctx, A2, reg(ctx, S2), mask(S2));
        PSX_CALL(ctx, WIDE_MUL32, 0x800592EC);
    }
    //xl * yh at +0x40
    PSX_RESUME(0x800592EC)
    PSX_BLOCK(ctx, 0x800592EC, 4) {
        li(ctx, A0, reg(ctx, SP) + 0x40, mask(SP));
        li(ctx, A1, reg(ctx, S1), mask(S1));
        step(ctx, 0);
        li(ctx, A2, reg(ctx, S2), mask(S2));
        PSX_CALL(ctx, WIDE_MUL32, 0x800592FC);
    }
    //>> 21 into +0x38
    PSX_RESUME(0x800592FC)
    PSX_BLOCK(ctx, 0x800592FC, 7) {
        if (!shift_setup(ctx, 0x38, 1, 0x40, SPLIT))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_LOGICAL, 0x80059318);
    }
    //P += it
    PSX_RESUME(0x80059318)
    PSX_BLOCK(ctx, 0x80059318, 7) {
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x38))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x80059334);
    }
    //yl * xh at +0x40
    PSX_RESUME(0x80059334)
    PSX_BLOCK(ctx, 0x80059334, 4) {
        li(ctx, A0, reg(ctx, SP) + 0x40, mask(SP));
        li(ctx, A1, reg(ctx, S3), mask(S3));
        step(ctx, 0);
        li(ctx, A2, reg(ctx, S0), mask(S0));
        PSX_CALL(ctx, WIDE_MUL32, 0x80059344);
    }
    PSX_RESUME(0x80059344)
    PSX_BLOCK(ctx, 0x80059344, 7) {
        if (!shift_setup(ctx, 0x38, 1, 0x40, SPLIT))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_LOGICAL, 0x80059360);
    }
    PSX_RESUME(0x80059360)
    PSX_BLOCK(ctx, 0x80059360, 7) {
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x38))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x8005937C);
    }
    //bit 63 set: + 0x400, >> 11; else + 0x200
    PSX_RESUME(0x8005937C)
    PSX_BLOCK(ctx, 0x8005937C, 5) {
        if (!load_high(ctx, 0x18))
            PSX_LEAVE();
        li(ctx, V1, 0x200);
        steps(ctx, 3);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) < 0, 0x800593EC, 0x80059390);
    }
    PSX_RESUME(0x80059390)
    PSX_BLOCK(ctx, 0x80059390, 9) {
        if (!sw(ctx, here(), V1, SP, 0x20) || !sw(ctx, here(), ZERO, SP, 0x24))
            PSX_LEAVE();
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x20))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x800593B4);
    }
    //carried into bit 63: >> 11; else >> 10 and e - 1
    PSX_RESUME(0x800593B4)
    PSX_BLOCK(ctx, 0x800593B4, 4) {
        if (!load_high(ctx, 0x18))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) < 0, 0x80059414, 0x800593C4);
    }
    PSX_RESUME(0x800593C4)
    PSX_BLOCK(ctx, 0x800593C4, 8) {
        li(ctx, S5, reg(ctx, S5) - 1, mask(S5));
        if (!shift_setup(ctx, 0x18, 1, 0x18, 10))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_LOGICAL, 0x800593E4);
    }
    PSX_RESUME(0x800593E4)
    PSX_BLOCK(ctx, 0x800593E4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80059430);
    }
    PSX_RESUME(0x800593EC)
    PSX_BLOCK(ctx, 0x800593EC, 10) {
        li(ctx, V1, 0x400);
        if (!sw(ctx, here(), V1, SP, 0x20) || !sw(ctx, here(), ZERO, SP, 0x24))
            PSX_LEAVE();
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x20))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x80059414);
    }
    PSX_RESUME(0x80059414)
    PSX_BLOCK(ctx, 0x80059414, 7) {
        if (!shift_setup(ctx, 0x18, 1, 0x18, 11))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_SHIFT_LOGICAL, 0x80059430);
    }
    //bit 20 cleared; e >= 2047 overflows
    PSX_RESUME(0x80059430)
    PSX_BLOCK(ctx, 0x80059430, 8) {
        if (!lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        lui(ctx, V0, ~LEADING_ONE);
        li(ctx, V0, ~LEADING_ONE, mask(V0));
        li(ctx, V1, reg(ctx, V1) & reg(ctx, V0), mask(V1, V0));
        if (!sw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S5)) < static_cast<int32_t>(EXPONENT_MAX) ? 1 : 0, mask(S5));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005946C, 0x80059450);
    }
    //report (0x22, 13)
    PSX_RESUME(0x80059450)
    PSX_BLOCK(ctx, 0x80059450, 3) {
        li(ctx, A0, FP_OVERFLOW);
        step(ctx, 0);
        li(ctx, A1, FP_OP_MUL);
        PSX_CALL(ctx, FP_ERROR, 0x8005945C);
    }
    PSX_RESUME(0x8005945C)
    PSX_BLOCK(ctx, 0x8005945C, 4) {
        lui(ctx, V1, INFINITY_HIGH);
        li(ctx, V1, reg(ctx, V1) | reg(ctx, S4), mask(V1, S4));
        step(ctx, 0);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80059490);
    }
    //through the result words at +0x48
    PSX_RESUME(0x8005946C)
    PSX_BLOCK(ctx, 0x8005946C, 9) {
        li(ctx, V0, reg(ctx, S5) << 20, mask(S5));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, S4), mask(V0, S4));
        if (!lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, V1) | reg(ctx, V0), mask(V1, V0));
        if (!lw(ctx, here(), A0, SP, 0x18) || !sw(ctx, here(), A0, SP, 0x48) || !sw(ctx, here(), V1, SP, 0x4C) ||
            !lw(ctx, here(), V0, SP, 0x48) || !lw(ctx, here(), V1, SP, 0x4C))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80059490);
    }
    PSX_RESUME(0x80059490)
    PSX_BLOCK(ctx, 0x80059490, 12) {
        if (!lw(ctx, here(), RA, SP, 0x7C) || !lw(ctx, here(), FP, SP, 0x78))
            PSX_LEAVE();
        for (uint32_t r = S7; r >= S0; --r)
            if (!lw(ctx, here(), r, SP, static_cast<int16_t>(0x58 + 4 * (r - S0))))
                PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// 32-by-32 product (a0 destination, a1 and a2 unsigned): four products of the 16-bit halves with
// the signed multiply, the cross products added shifted by 16 through the wide add; v0 = a0.
// s0 = destination, s1 = al, s2 = ah, s3 = bh.

//@psx routine sdk_system::wide_mul32 0x800594E0:0xEC
//@psx game 0x800594E0 sdk_system::wide_mul32
//@psx game-resume 0x80059550 sdk_system::wide_mul32
//@psx game-resume 0x80059584 sdk_system::wide_mul32
void wide_mul32(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WIDE_MUL32)
    //{al*bl, 0} at +0x18; {ah*bl << 16, ah*bl >> 16} at +0x20 added
    PSX_BLOCK(ctx, 0x800594E0, 28) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 0x40);
        if (!sw(ctx, here(), S0, SP, 0x28) || !sw(ctx, here(), S1, SP, 0x2C) || !sw(ctx, here(), S2, SP, 0x30) ||
            !sw(ctx, here(), S3, SP, 0x34) || !sw(ctx, here(), RA, SP, 0x38))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(A0));
        li(ctx, S1, reg(ctx, A1) & 0xFFFF, mask(A1));
        li(ctx, S2, reg(ctx, A1) >> 16, mask(A1));
        li(ctx, T0, reg(ctx, A2) & 0xFFFF, mask(A2));
        li(ctx, S3, reg(ctx, A2) >> 16, mask(A2));
        mult(ctx, S1, T0);
        mflo(ctx, V0);
        if (!sw(ctx, here(), V0, SP, 0x18) || !sw(ctx, here(), ZERO, SP, 0x1C))
            PSX_LEAVE();
        mult(ctx, S2, T0);
        mflo(ctx, V0);
        li(ctx, V1, reg(ctx, V0) << 16, mask(V0));
        li(ctx, V0, reg(ctx, V0) >> 16, mask(V0));
        if (!sw(ctx, here(), V1, SP, 0x20) || !sw(ctx, here(), V0, SP, 0x24))
            PSX_LEAVE();
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x20))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x80059550);
    }
    //{al*bh << 16, al*bh >> 16} added
    PSX_RESUME(0x80059550)
    PSX_BLOCK(ctx, 0x80059550, 13) {
        mult(ctx, S1, S3);
        mflo(ctx, V0);
        li(ctx, V1, reg(ctx, V0) << 16, mask(V0));
        li(ctx, V0, reg(ctx, V0) >> 16, mask(V0));
        if (!sw(ctx, here(), V1, SP, 0x20) || !sw(ctx, here(), V0, SP, 0x24))
            PSX_LEAVE();
        if (!wide_add_setup(ctx, 0x18, 0x18, 0x20))
            PSX_LEAVE();
        PSX_CALL(ctx, WIDE_ADD, 0x80059584);
    }
    //high word + ah*bh; the result to [a0]
    PSX_RESUME(0x80059584)
    PSX_BLOCK(ctx, 0x80059584, 16) {
        mult(ctx, S2, S3);
        mflo(ctx, V0);
        if (!lw(ctx, here(), V1, SP, 0x1C))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0), mask(V1, V0));
        if (!lw(ctx, here(), V0, SP, 0x18) || !sw(ctx, here(), V0, S0, 0) || !sw(ctx, here(), V1, S0, 4))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, S0), mask(S0));
        if (!lw(ctx, here(), RA, SP, 0x38) || !lw(ctx, here(), S3, SP, 0x34) || !lw(ctx, here(), S2, SP, 0x30) ||
            !lw(ctx, here(), S1, SP, 0x2C) || !lw(ctx, here(), S0, SP, 0x28))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// x - y: y zero gives x; x zero gives -y; else x + (y with its sign flipped).

//@psx routine sdk_system::double_sub 0x800595CC:0x7C
//@psx game 0x800595CC sdk_system::double_sub
//@psx game-resume 0x800595E4 sdk_system::double_sub
//@psx game-resume 0x800595F0 sdk_system::double_sub
//@psx game-resume 0x80059600 sdk_system::double_sub
//@psx game-resume 0x8005960C sdk_system::double_sub
//@psx game-resume 0x80059614 sdk_system::double_sub
//@psx game-resume 0x80059620 sdk_system::double_sub
void double_sub(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_SUB)
    PSX_BLOCK(ctx, 0x800595CC, 6) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, A3) << 1, mask(A3));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A2), mask(V0, A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800595F0, 0x800595E4);
    }
    PSX_RESUME(0x800595E4)
    PSX_BLOCK(ctx, 0x800595E4, 3) {
        li(ctx, V0, reg(ctx, A0), mask(A0));
        step(ctx, 0);
        li(ctx, V1, reg(ctx, A1), mask(A1));
        PSX_GOTO(ctx, 0x80059620);
    }
    PSX_RESUME(0x800595F0)
    PSX_BLOCK(ctx, 0x800595F0, 4) {
        li(ctx, V0, reg(ctx, A1) << 1, mask(A1));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, A0), mask(V0, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059614, 0x80059600);
    }
    PSX_RESUME(0x80059600)
    PSX_BLOCK(ctx, 0x80059600, 3) {
        li(ctx, A0, reg(ctx, A2), mask(A2));
        step(ctx, 0);
        li(ctx, A1, reg(ctx, A3), mask(A3));
        PSX_CALL(ctx, DOUBLE_NEG, 0x8005960C);
    }
    PSX_RESUME(0x8005960C)
    PSX_BLOCK(ctx, 0x8005960C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80059620);
    }
    PSX_RESUME(0x80059614)
    PSX_BLOCK(ctx, 0x80059614, 3) {
        lui(ctx, V0, SIGN);
        step(ctx, 0);
        li(ctx, A3, reg(ctx, A3) ^ reg(ctx, V0), mask(A3, V0));
        PSX_CALL(ctx, DOUBLE_ADD, 0x80059620);
    }
    PSX_RESUME(0x80059620)
    PSX_BLOCK(ctx, 0x80059620, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// -x: 0:0 stays; otherwise the sign flipped (so -0 becomes +0).

//@psx routine sdk_system::double_neg 0x8005964C:0x38
//@psx game 0x8005964C sdk_system::double_neg
//@psx game-resume 0x80059658 sdk_system::double_neg
//@psx game-resume 0x80059664 sdk_system::double_neg
void double_neg(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOUBLE_NEG)
    PSX_BLOCK(ctx, 0x8005964C, 3) {
        li(ctx, V0, reg(ctx, A1) | reg(ctx, A0), mask(A1, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059664, 0x80059658);
    }
    PSX_RESUME(0x80059658)
    PSX_BLOCK(ctx, 0x80059658, 3) {
        li(ctx, V0, reg(ctx, A0), mask(A0));
        step(ctx, mask(RA));
        li(ctx, V1, reg(ctx, A1), mask(A1));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80059664)
    PSX_BLOCK(ctx, 0x80059664, 5) {
        lui(ctx, V0, SIGN);
        li(ctx, V1, reg(ctx, A1) ^ reg(ctx, V0), mask(A1, V0));
        li(ctx, V0, reg(ctx, A0), mask(A0));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
