// The driver's delay loop: a count kept in the caller's argument home word, counted down
// through guest memory, so a count n makes n + 1 passes.
#include "sio_blocks.h"

namespace sio {

// a0 = passes - 1; v0 ends 0 and v1 -1, the word at 0(sp) -1.
//@psx routine sio::delay_loop 0x2B20:0x3C
//@psx bios 0x00002B20 sio::delay_loop
//@psx cont sio::delay_loop 0x2B20 0x2B3C
//@psx cont sio::delay_loop 0x2B20 0x2B54
void delay_loop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2B20)
    S_BLOCK(ctx, 0x2B20, 0x2B3C) {
        if (!sw_(ctx, A0, SP, 0))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x2B3C, 0xBFC20B10);
    }
    // lw v0, 0(sp); lw v1, 0(sp); addiu v1, v1, -1; sw v1, 0(sp); bnez v0, 0x2B3C; nop
    PSX_RESUME(0xBFC20B10)
    S_BLOCK(ctx, 0x2B3C, 0x2B54) {
        if (!lw_(ctx, V0, SP, 0) || !lw_(ctx, V1, SP, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) - 1);
        if (!sw_(ctx, V1, SP, 0))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, V0) != 0, 0x2B3C, 0xBFC20B10, 0x2B54, 0xBFC20B28);
    }
    PSX_RESUME(0xBFC20B28)
    S_BLOCK(ctx, 0x2B54, 0x2B5C) {
        rest(ctx); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
