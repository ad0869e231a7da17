// Instruction-cache flush: with the cache isolated (SR bit 16) every store is dropped, so one
// zero store per 16-byte line invalidates the 4 KB cache without touching RAM. The caller's SR
// comes back on return; t0-t5 are used, v0 and the arguments are not.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t CACHE_CONTROL = 0xFFFE0130;
constexpr uint32_t CACHE_CONTROL_FLUSH = 0x0001E90C, CACHE_CONTROL_NORMAL = 0x0001E988;
constexpr uint32_t SR_ISOLATE_CACHE = 0x00010000;
constexpr uint32_t ICACHE_BYTES = 0x1000, PASS_BYTES = 0x80, LINE_BYTES = 16;

} // namespace

//@psx routine ZozoDIRA_func_1FC057F0
//@psx bios 0x1FC057F0 ZozoDIRA_func_1FC057F0
//@psx cont ZozoDIRA_func_1FC057F0 0x1FC057F0 0xBFC0581C
//@psx cont ZozoDIRA_func_1FC057F0 0x1FC057F0 0xBFC05848
void ZozoDIRA_func_1FC057F0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC057F0)
    PSX_BLOCK(ctx, 0xBFC057F0, 11) {
        SU_STEPS(6);
        set(ctx, T0, ctx->cop0[COP0_SR]);
        ctx->cop0[COP0_SR] = 0;
        set(ctx, T1, CACHE_CONTROL & 0xFFFF0000);
        set(ctx, T2, CACHE_CONTROL_FLUSH);
        SU_SW(0xBFC05808, T2, T1, CACHE_CONTROL & 0xFFFF);
        SU_STEPS(4);
        set(ctx, T3, SR_ISOLATE_CACHE);
        ctx->cop0[COP0_SR] = reg(ctx, T3);
        set(ctx, T4, 0);
        set(ctx, T5, ICACHE_BYTES);
    }
    // One pass: eight lines.
    [[fallthrough]];
    PSX_RESUME(0xBFC0581C)
    PSX_BLOCK(ctx, 0xBFC0581C, 11) {
        for (uint32_t line = 0; line < PASS_BYTES; line += LINE_BYTES)
            SU_SW(0xBFC0581C + line / 4, ZERO, T4, static_cast<int16_t>(line));
        SU_STEPS(3);
        set(ctx, T4, reg(ctx, T4) + PASS_BYTES);
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, T5), 0xBFC0581C, 0xBFC05848);
    }
    PSX_RESUME(0xBFC05848)
    PSX_BLOCK(ctx, 0xBFC05848, 9) {
        SU_STEPS(4);
        ctx->cop0[COP0_SR] = 0;
        set(ctx, T2, CACHE_CONTROL_NORMAL);
        SU_SW(0xBFC05858, T2, T1, CACHE_CONTROL & 0xFFFF);
        SU_STEPS(4);
        ctx->cop0[COP0_SR] = reg(ctx, T0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
