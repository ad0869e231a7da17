// The linear congruential generator and its seed setter (the seed word starts as 0 at reset).
#include "library.h"

namespace lib {

namespace {
constexpr uint32_t MULTIPLIER = 0x41C64E6D, INCREMENT = 0x3039;
// The seed word's address as base 0x10000 and a negative offset.
constexpr int16_t SEED_OFFSET = static_cast<int16_t>(SEED - 0x10000);
} // namespace

// state = state x 1103515245 + 12345; returns bits 16-30.
//@psx routine lib::next_random 0xBFC060E4:0x2C
//@psx bios 0x1FC060E4 lib::next_random
void next_random(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC060E4)
    PSX_BLOCK(ctx, 0xBFC060E4, 11) {
        steps(ctx, 1);
        set(ctx, A0, 0x10000);
        LIB_MEM(lw(ctx, 0xBFC060E8, V0, A0, SEED_OFFSET));
        steps(ctx, 2);
        set(ctx, V1, MULTIPLIER);
        multu(ctx, V0, V1);
        mflo(ctx, V0);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + INCREMENT);
        LIB_MEM(sw(ctx, 0xBFC06100, V0, A0, SEED_OFFSET));
        steps(ctx, 3);
        set(ctx, V0, (reg(ctx, V0) >> 16) & 0x7FFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The seed word = a0; v0 keeps the base 0x10000.
//@psx routine lib::set_seed 0xBFC06110:0xC
//@psx bios 0x1FC06110 lib::set_seed
void set_seed(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06110)
    PSX_BLOCK(ctx, 0xBFC06110, 3) {
        steps(ctx, 2);
        set(ctx, V0, 0x10000);
        LIB_MEM(sw(ctx, 0xBFC06118, A0, V0, SEED_OFFSET));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace lib
