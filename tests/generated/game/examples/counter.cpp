// Worked game example (docs/guest-routines.md): a call run natively and the resume at its
// return, and an alias body with two entry stubs generated from its markers. Descriptions:
// "0x80010000: 8-byte frame with ra; calls 0x80010200; returns v0 + 0x100." and "0x80010200:
// v0 = the counter at gp - 0x7FF0 plus 1; 0x8001020C: v0 = 0x10; both go on at 0x80010210,
// which stores v0 into the counter and returns." The tests put the same code into the text.
#include "counter.h"

namespace example {

using namespace rk;

//@psx routine example::bump_and_offset 0x80010000:0x20
//@psx game 0x80010000 example::bump_and_offset
//@psx game-resume 0x80010010 example::bump_and_offset
void bump_and_offset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUMP)
    // addiu sp, -8; sw ra, 0(sp); jal 0x80010200; nop
    PSX_BLOCK(ctx, 0x80010000, 4) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 8);
        if (!sw(ctx, 0x80010004, RA, SP, 0))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL_NATIVE_ENTRY(ctx, COUNT_NEXT, BUMP_RETURN, counter_body);
    }
    // lw ra, 0(sp); addiu v0, v0, 0x100; jr ra; addiu sp, 8
    PSX_RESUME(0x80010010)
    PSX_BLOCK(ctx, 0x80010010, 4) {
        if (!lw(ctx, 0x80010010, RA, SP, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) + 0x100);
        set(ctx, SP, reg(ctx, SP) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx alias example::counter_body 0x80010200:0x1C
//@psx game 0x80010200 example::counter_body
//@psx game 0x8001020C example::counter_body
void counter_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // lw v0, -0x7FF0(gp); b 0x80010210; addiu v0, v0, 1
    PSX_ALIAS_ENTRY(0x80010200)
    PSX_BLOCK(ctx, 0x80010200, 3) {
        if (!lw(ctx, 0x80010200, V0, GP, COUNTER_GP_OFFSET))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0x80010210);
    }
    // addiu v0, zero, 0x10
    PSX_ALIAS_ENTRY(0x8001020C)
    PSX_BLOCK(ctx, 0x8001020C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0x10);
        PSX_GOTO(ctx, 0x80010210);
    }
    // sw v0, -0x7FF0(gp); jr ra; nop
    PSX_RESUME(0x80010210)
    PSX_BLOCK(ctx, 0x80010210, 3) {
        if (!sw(ctx, 0x80010210, V0, GP, COUNTER_GP_OFFSET))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace example
