// Orientation test of three points for the outline's hull: coordinates >> 17, the sign of
// (M.y - F.y)(L.x - M.x) - (M.x - F.x)(L.y - M.y).
#include "shell_kit.h"

#include <initializer_list>

using namespace shell;

// a0, a1 = F; a2, a3 = M; the stack words +16, +20 = L. v0 = 1, -1 or 0. Changes v0, v1, a0-a3.
//@psx routine ZozoDIRA_func_1FC0BC24
//@psx bios 0x1FC0BC24 ZozoDIRA_func_1FC0BC24
//@psx cont ZozoDIRA_func_1FC0BC24 0x1FC0BC24 0xBFC0BC74
//@psx cont ZozoDIRA_func_1FC0BC24 0x1FC0BC24 0xBFC0BC7C
//@psx cont ZozoDIRA_func_1FC0BC24 0x1FC0BC24 0xBFC0BC80
void ZozoDIRA_func_1FC0BC24(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0BC24)
    PSX_BLOCK(ctx, 0x80031724, 20) {
        if (!lw(ctx, 0x80031724, V0, SP, 16) || !lw(ctx, 0x80031728, V1, SP, 20))
            PSX_LEAVE();
        steps(ctx, 7);                                  // nop; sra x6
        for (uint32_t r : {A0, A1, A2, A3, V0, V1})
            set(ctx, r, static_cast<uint32_t>(sreg(ctx, r) >> 17));
        steps(ctx, 3);                                  // move v0, zero; subu a1; subu v0
        set(ctx, A1, reg(ctx, A3) - reg(ctx, A1));      // M.y - F.y
        set(ctx, V0, reg(ctx, V0) - reg(ctx, A2));      // L.x - M.x
        mult(ctx, A1, V0);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A2) - reg(ctx, A0));      // M.x - F.x
        set(ctx, V1, reg(ctx, V1) - reg(ctx, A3));      // L.y - M.y
        mflo(ctx, A1);                                  // first
        mult(ctx, A0, V1);
        mflo(ctx, A0);                                  // second
        rest(ctx);                                      // beq a1, a0; subu v1, a1, a0
        set(ctx, V0, 0);
        set(ctx, V1, reg(ctx, A1) - reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, A0), 0xBFC0BC80, 0xBFC0BC74);
    }
    PSX_RESUME(0xBFC0BC74)
    PSX_BLOCK(ctx, 0x80031774, 2) {
        rest(ctx);                                      // bgtz v1; li v0, 1
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, sreg(ctx, V1) > 0, 0xBFC0BC80, 0xBFC0BC7C);
    }
    PSX_RESUME(0xBFC0BC7C)
    PSX_BLOCK(ctx, 0x8003177C, 1) {
        rest(ctx);                                      // li v0, -1
        set(ctx, V0, 0xFFFFFFFFu);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0BC80)
    PSX_BLOCK(ctx, 0x80031780, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
