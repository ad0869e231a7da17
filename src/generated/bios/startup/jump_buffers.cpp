// Jump buffers: save ra, sp, fp, s0-s7 and gp; restore them so that the save call returns
// again with v0 = the value given (0 stays 0).
#include "startup_kit.h"

using namespace startup;

namespace {

// Buffer order: ra, sp, fp, s0-s7, gp.
constexpr uint32_t SAVED[] = {RA, SP, FP, S0, S1, S2, S3, S4, S5, S6, S7, GP};

} // namespace

//@psx routine ZozoDIRA_func_1FC066B0
//@psx bios 0x1FC066B0 ZozoDIRA_func_1FC066B0
void ZozoDIRA_func_1FC066B0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC066B0)
    PSX_BLOCK(ctx, 0xBFC066B0, 14) {
        for (uint32_t i = 0; i < 12; ++i)
            SU_SW(0xBFC066B0 + 4 * i, SAVED[i], A0, static_cast<int16_t>(4 * i));
        SU_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// After the block-end check for the loaded ra, the runtime's state escape gets its chance;
// either way execution goes on at the loaded ra.
//@psx routine ZozoDIRA_func_1FC066EC
//@psx bios 0x1FC066EC ZozoDIRA_func_1FC066EC
void ZozoDIRA_func_1FC066EC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC066EC)
    PSX_BLOCK(ctx, 0xBFC066EC, 14) {
        for (uint32_t i = 0; i < 12; ++i)
            SU_LW(0xBFC066EC + 4 * i, SAVED[i], A0, static_cast<int16_t>(4 * i));
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, A1));
        block_end(ctx, reg(ctx, RA));
        ctx->pc = reg(ctx, RA);
        psx_restore_state_escape();
        ctx->pc = reg(ctx, RA);
        PSX_LEAVE();
    }
    PSX_ROUTINE_END(ctx)
}
