// Integer trigonometry over 4096 steps a turn: sine and cosine from the quarter-wave table,
// the arctangent over the full circle from the first-octant table.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t SINE_TABLE = 0x80074BB0;     // 0x401 halves: the quarter wave
constexpr uint32_t ARCTAN_TABLE = 0x800793D0;   // 0x401 halves: the first octant
constexpr uint32_t ANGLE_MASK = 0xFFF;
constexpr uint32_t QUARTER = 0x400, HALF = 0x800, THREE_QUARTERS = 0xC00, TURN = 0x1000;
constexpr uint32_t SINE = 0x800677EC, SINE_CORE = 0x80067828, COSINE = 0x800678BC, ARCTAN = 0x80067DAC;
constexpr uint32_t NUMERATOR_HIGH = 0x7FE00000;
// plain steps of the division's zero-divisor and overflow checks (their breaks have no effect)
constexpr uint32_t DIVIDE_CHECKS = 9;

// A table read T[k] through at = base' + 2a or base' - 2a, as the quadrant addresses it:
// sll v0, a0, 1; lui at; addu/subu at, at, v0; lh v0 (4 instructions). index = the entry read.
void read_entry(CPUState* ctx, uint32_t table, uint32_t index)
{
    steps(ctx, 3);
    const uint32_t address = table + 2 * index;
    set(ctx, AT, hi_part(address));
    lh(ctx, here(), V0, AT, lo_part(address), true);
}

} // namespace

// Sine (a0 any angle): the core on a0 & 0xFFF, or the negated core on (0 - a0) & 0xFFF; a0 is
// left reduced. Frame of 24: ra at sp+16.
//@psx routine sdk_gpu::sine 0x800677EC:0x3C
//@psx game 0x800677EC sdk_gpu::sine
//@psx game-resume 0x800677F8 sdk_gpu::sine
//@psx game-resume 0x80067800 sdk_gpu::sine
//@psx game-resume 0x80067808 sdk_gpu::sine
//@psx game-resume 0x80067814 sdk_gpu::sine
//@psx game-resume 0x80067818 sdk_gpu::sine
void sine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SINE)
    PSX_BLOCK(ctx, 0x800677EC, 3) {
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x800677F4, RA, SP, 16));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) < 0, 0x80067808, 0x800677F8);
    }
    PSX_RESUME(0x800677F8)
    PSX_BLOCK(ctx, 0x800677F8, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) & ANGLE_MASK);
        PSX_CALL(ctx, SINE_CORE, 0x80067800);
    }
    PSX_RESUME(0x80067800)
    PSX_BLOCK(ctx, 0x80067800, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80067818);
    }
    PSX_RESUME(0x80067808)
    PSX_BLOCK(ctx, 0x80067808, 3) {
        steps(ctx, 3);
        set(ctx, A0, (0 - reg(ctx, A0)) & ANGLE_MASK);
        PSX_CALL(ctx, SINE_CORE, 0x80067814);
    }
    PSX_RESUME(0x80067814)
    PSX_BLOCK(ctx, 0x80067814, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80067818);
    }
    PSX_RESUME(0x80067818)
    PSX_BLOCK(ctx, 0x80067818, 4) {
        GPU_TRY(lw(ctx, 0x80067818, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sine core (a0 reduced angle): quadrant by a0 <= 0x400, 0x800, 0xC00 (boundaries in the lower
// range), one table read.
//@psx routine sdk_gpu::sine_core 0x80067828:0x90
//@psx game 0x80067828 sdk_gpu::sine_core
//@psx game-resume 0x80067834 sdk_gpu::sine_core
//@psx game-resume 0x80067848 sdk_gpu::sine_core
//@psx game-resume 0x80067854 sdk_gpu::sine_core
//@psx game-resume 0x80067868 sdk_gpu::sine_core
//@psx game-resume 0x80067874 sdk_gpu::sine_core
//@psx game-resume 0x80067890 sdk_gpu::sine_core
void sine_core(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SINE_CORE)
    PSX_BLOCK(ctx, 0x80067828, 3) {
        steps(ctx, 3);
        const bool first = static_cast<int32_t>(reg(ctx, A0)) <= static_cast<int32_t>(QUARTER);
        set(ctx, V0, first ? 1 : 0);
        PSX_BRANCH(ctx, !first, 0x80067848, 0x80067834);
    }
    PSX_RESUME(0x80067834)
    PSX_BLOCK(ctx, 0x80067834, 5) {
        steps(ctx, 1);  // jr ra (the read in its slot)
        read_entry(ctx, SINE_TABLE, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80067848)
    PSX_BLOCK(ctx, 0x80067848, 3) {
        steps(ctx, 3);
        const bool second = static_cast<int32_t>(reg(ctx, A0)) <= static_cast<int32_t>(HALF);
        set(ctx, V0, second ? 1 : 0);
        PSX_BRANCH(ctx, !second, 0x80067868, 0x80067854);
    }
    PSX_RESUME(0x80067854)
    PSX_BLOCK(ctx, 0x80067854, 5) {
        steps(ctx, 1);
        read_entry(ctx, SINE_TABLE, HALF - reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80067868)
    PSX_BLOCK(ctx, 0x80067868, 3) {
        steps(ctx, 3);
        const bool third = static_cast<int32_t>(reg(ctx, A0)) <= static_cast<int32_t>(THREE_QUARTERS);
        set(ctx, V0, third ? 1 : 0);
        PSX_BRANCH(ctx, !third, 0x80067890, 0x80067874);
    }
    PSX_RESUME(0x80067874)
    PSX_BLOCK(ctx, 0x80067874, 7) {
        read_entry(ctx, SINE_TABLE, reg(ctx, A0) - HALF);
        steps(ctx, 3);  // nop; jr ra; negu v0, v0
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80067890)
    PSX_BLOCK(ctx, 0x80067890, 7) {
        read_entry(ctx, SINE_TABLE, TURN - reg(ctx, A0));
        steps(ctx, 3);
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Cosine (a0 any angle): |a0| & 0xFFF (a0 left reduced), its own quadrants.
//@psx routine sdk_gpu::cosine 0x800678BC:0xA0
//@psx game 0x800678BC sdk_gpu::cosine
//@psx game-resume 0x800678C4 sdk_gpu::cosine
//@psx game-resume 0x800678C8 sdk_gpu::cosine
//@psx game-resume 0x800678D8 sdk_gpu::cosine
//@psx game-resume 0x800678EC sdk_gpu::cosine
//@psx game-resume 0x800678F8 sdk_gpu::cosine
//@psx game-resume 0x80067914 sdk_gpu::cosine
//@psx game-resume 0x80067920 sdk_gpu::cosine
//@psx game-resume 0x8006793C sdk_gpu::cosine
void cosine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COSINE)
    PSX_BLOCK(ctx, 0x800678BC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x800678C8, 0x800678C4);
    }
    PSX_RESUME(0x800678C4)
    PSX_BLOCK(ctx, 0x800678C4, 1) {
        steps(ctx, 1);
        set(ctx, A0, 0 - reg(ctx, A0));
        PSX_GOTO(ctx, 0x800678C8);
    }
    PSX_RESUME(0x800678C8)
    PSX_BLOCK(ctx, 0x800678C8, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, A0) & ANGLE_MASK);
        const bool first = reg(ctx, A0) <= QUARTER;
        set(ctx, V0, first ? 1 : 0);
        PSX_BRANCH(ctx, !first, 0x800678EC, 0x800678D8);
    }
    PSX_RESUME(0x800678D8)
    PSX_BLOCK(ctx, 0x800678D8, 5) {
        steps(ctx, 1);
        read_entry(ctx, SINE_TABLE, QUARTER - reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800678EC)
    PSX_BLOCK(ctx, 0x800678EC, 3) {
        steps(ctx, 3);
        const bool second = reg(ctx, A0) <= HALF;
        set(ctx, V0, second ? 1 : 0);
        PSX_BRANCH(ctx, !second, 0x80067914, 0x800678F8);
    }
    PSX_RESUME(0x800678F8)
    PSX_BLOCK(ctx, 0x800678F8, 7) {
        read_entry(ctx, SINE_TABLE, reg(ctx, A0) - QUARTER);
        steps(ctx, 3);
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80067914)
    PSX_BLOCK(ctx, 0x80067914, 3) {
        steps(ctx, 3);
        const bool third = reg(ctx, A0) <= THREE_QUARTERS;
        set(ctx, V0, third ? 1 : 0);
        PSX_BRANCH(ctx, !third, 0x8006793C, 0x80067920);
    }
    PSX_RESUME(0x80067920)
    PSX_BLOCK(ctx, 0x80067920, 7) {
        read_entry(ctx, SINE_TABLE, THREE_QUARTERS - reg(ctx, A0));
        steps(ctx, 3);
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8006793C)
    PSX_BLOCK(ctx, 0x8006793C, 5) {
        steps(ctx, 1);
        read_entry(ctx, SINE_TABLE, reg(ctx, A0) - THREE_QUARTERS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Arctangent (a0 y, a1 x): magnitudes with a2/a3 the signs of x/y; (0, 0) gives 0 with v1 kept;
// n/d the smaller over the larger (n = x when y >= x, r = 1024 - A[q]); q = (n << 10) / d when
// n & 0x7FE00000 is 0, else n / (d >> 10); then the quadrant. Result in v0 and v1.
//@psx routine sdk_gpu::arctangent 0x80067DAC:0x174
//@psx game 0x80067DAC sdk_gpu::arctangent
//@psx game-resume 0x80067DB4 sdk_gpu::arctangent
//@psx game-resume 0x80067DBC sdk_gpu::arctangent
//@psx game-resume 0x80067DC4 sdk_gpu::arctangent
//@psx game-resume 0x80067DCC sdk_gpu::arctangent
//@psx game-resume 0x80067DD4 sdk_gpu::arctangent
//@psx game-resume 0x80067DDC sdk_gpu::arctangent
//@psx game-resume 0x80067DE4 sdk_gpu::arctangent
//@psx game-resume 0x80067DF0 sdk_gpu::arctangent
//@psx game-resume 0x80067E00 sdk_gpu::arctangent
//@psx game-resume 0x80067E10 sdk_gpu::arctangent
//@psx game-resume 0x80067E18 sdk_gpu::arctangent
//@psx game-resume 0x80067E1C sdk_gpu::arctangent
//@psx game-resume 0x80067E60 sdk_gpu::arctangent
//@psx game-resume 0x80067E68 sdk_gpu::arctangent
//@psx game-resume 0x80067E70 sdk_gpu::arctangent
//@psx game-resume 0x80067E78 sdk_gpu::arctangent
//@psx game-resume 0x80067E80 sdk_gpu::arctangent
//@psx game-resume 0x80067E84 sdk_gpu::arctangent
void arctangent(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ARCTAN)
    PSX_BLOCK(ctx, 0x80067DAC, 2) {
        steps(ctx, 2);  // bgez a1; move a2, zero
        set(ctx, A2, 0);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A1)) >= 0, 0x80067DBC, 0x80067DB4);
    }
    PSX_RESUME(0x80067DB4)
    PSX_BLOCK(ctx, 0x80067DB4, 2) {
        steps(ctx, 2);
        set(ctx, A2, 1);
        set(ctx, A1, 0 - reg(ctx, A1));
        PSX_GOTO(ctx, 0x80067DBC);
    }
    PSX_RESUME(0x80067DBC)
    PSX_BLOCK(ctx, 0x80067DBC, 2) {
        steps(ctx, 2);  // bgez a0; move a3, zero
        set(ctx, A3, 0);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x80067DCC, 0x80067DC4);
    }
    PSX_RESUME(0x80067DC4)
    PSX_BLOCK(ctx, 0x80067DC4, 2) {
        steps(ctx, 2);
        set(ctx, A3, 1);
        set(ctx, A0, 0 - reg(ctx, A0));
        PSX_GOTO(ctx, 0x80067DCC);
    }
    PSX_RESUME(0x80067DCC)
    PSX_BLOCK(ctx, 0x80067DCC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80067DE4, 0x80067DD4);
    }
    PSX_RESUME(0x80067DD4)
    PSX_BLOCK(ctx, 0x80067DD4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80067DE4, 0x80067DDC);
    }
    PSX_RESUME(0x80067DDC)
    PSX_BLOCK(ctx, 0x80067DDC, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80067DE4)
    PSX_BLOCK(ctx, 0x80067DE4, 3) {
        steps(ctx, 3);  // slt v0, a0, a1; bne v0, zero; move v1, zero
        const bool y_smaller = static_cast<int32_t>(reg(ctx, A0)) < static_cast<int32_t>(reg(ctx, A1));
        set(ctx, V0, y_smaller ? 1 : 0);
        set(ctx, V1, 0);
        PSX_BRANCH(ctx, y_smaller, 0x80067E00, 0x80067DF0);
    }
    // y >= x: n = x, d = y, and the octant angle is taken from 1024.
    PSX_RESUME(0x80067DF0)
    PSX_BLOCK(ctx, 0x80067DF0, 4) {
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, A0));
        set(ctx, A0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, V0));
        set(ctx, V1, 1);
        PSX_GOTO(ctx, 0x80067E00);
    }
    PSX_RESUME(0x80067E00)
    PSX_BLOCK(ctx, 0x80067E00, 4) {
        steps(ctx, 4);  // lui v0, 0x7FE0; and v0, a0, v0; bne v0, zero; nop
        set(ctx, V0, reg(ctx, A0) & NUMERATOR_HIGH);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80067E18, 0x80067E10);
    }
    PSX_RESUME(0x80067E10)
    PSX_BLOCK(ctx, 0x80067E10, 2) {
        steps(ctx, 2);  // b; sll a0, a0, 10
        set(ctx, A0, reg(ctx, A0) << 10);
        PSX_GOTO(ctx, 0x80067E1C);
    }
    PSX_RESUME(0x80067E18)
    PSX_BLOCK(ctx, 0x80067E18, 1) {
        steps(ctx, 1);
        set(ctx, A1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A1)) >> 10));
        PSX_GOTO(ctx, 0x80067E1C);
    }
    PSX_RESUME(0x80067E1C)
    PSX_BLOCK(ctx, 0x80067E1C, 17) {
        div(ctx, A0, A1);
        steps(ctx, DIVIDE_CHECKS);
        mflo(ctx, V0);
        read_entry(ctx, ARCTAN_TABLE, reg(ctx, V0));
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80067E68, 0x80067E60);
    }
    PSX_RESUME(0x80067E60)
    PSX_BLOCK(ctx, 0x80067E60, 2) {
        steps(ctx, 2);
        set(ctx, AT, QUARTER);
        set(ctx, V0, QUARTER - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80067E68);
    }
    PSX_RESUME(0x80067E68)
    PSX_BLOCK(ctx, 0x80067E68, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80067E78, 0x80067E70);
    }
    PSX_RESUME(0x80067E70)
    PSX_BLOCK(ctx, 0x80067E70, 2) {
        steps(ctx, 2);
        set(ctx, AT, HALF);
        set(ctx, V0, HALF - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80067E78);
    }
    PSX_RESUME(0x80067E78)
    PSX_BLOCK(ctx, 0x80067E78, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x80067E84, 0x80067E80);
    }
    PSX_RESUME(0x80067E80)
    PSX_BLOCK(ctx, 0x80067E80, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80067E84);
    }
    PSX_RESUME(0x80067E84)
    PSX_BLOCK(ctx, 0x80067E84, 2) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
