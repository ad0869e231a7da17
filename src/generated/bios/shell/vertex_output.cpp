// Vertex output: one point (17 fraction bits, origin at the screen centre) as a GP0 vertex word,
// without a status wait. Changes only v0 and v1.
#include "shell_kit.h"

using namespace shell;

namespace {

constexpr uint32_t CENTRE_X = 320, CENTRE_Y = 240;

} // namespace

//@psx routine ZozoDIRA_func_1FC0C0DC
//@psx bios 0x1FC0C0DC ZozoDIRA_func_1FC0C0DC
void ZozoDIRA_func_1FC0C0DC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C0DC)
    PSX_BLOCK(ctx, 0x80031BDC, 12) {
        if (!lw(ctx, 0x80031BDC, V0, A0, 0) || !lw(ctx, 0x80031BE0, V1, A0, 4))
            PSX_LEAVE();
        steps(ctx, 8);                                  // sra; sra; addiu; addiu; andi; sll; or; lui v1
        const uint32_t vx = static_cast<uint32_t>(sreg(ctx, V0) >> 17) + CENTRE_X;
        const uint32_t vy = static_cast<uint32_t>(sreg(ctx, V1) >> 17) + CENTRE_Y;
        set(ctx, V0, vy << 16 | (vx & 0xFFFF));
        set(ctx, V1, IO_PAGE);
        steps(ctx, 1);                                  // jr ra
        if (!sw(ctx, 0x80031C08, V0, V1, GP0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
