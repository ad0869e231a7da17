// Worked BIOS example (docs/guest-routines.md): a kernel routine with a continuation entry,
// reached through the A0 vector. Its description: "A0 function 0x40, kernel 0x3000-0x302B:
// 24-byte frame with ra and a0; calls 0x3100 with a0 + 4; at the return reloads a0 and ra,
// stores v0 at the word a0 held and returns v0 + 1." The tests put the same code into the synthetic ROM.
#include "record_result.h"

namespace example {

using namespace rk;

//@psx routine example::record_result 0x00003000:0x2C
//@psx bios 0x00003000 example::record_result
//@psx cont example::record_result 0x00003000 0x00003014
void record_result(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x00003000)
    // addiu sp, -24; sw ra, 16(sp); sw a0, 20(sp); jal 0x3100; addiu a0, a0, 4
    PSX_BLOCK(ctx, 0x80003000, 5) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, 0x80003004, RA, SP, 16) || !sw(ctx, 0x80003008, A0, SP, 20))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 4);
        PSX_CALL(ctx, NEIGHBOUR, RECORD_RETURN);
    }
    // lw a0, 20(sp); lw ra, 16(sp); sw v0, 0(a0); addiu v0, v0, 1; jr ra; addiu sp, 24
    PSX_RESUME(0xBFC20FE8)
    PSX_BLOCK(ctx, 0x80003014, 6) {
        if (!lw(ctx, 0x80003014, A0, SP, 20) || !lw(ctx, 0x80003018, RA, SP, 16) ||
            !sw(ctx, 0x8000301C, V0, A0, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) + 1);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace example
