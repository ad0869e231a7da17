// Routines written with the routine kit, registered in the test BIOS table by their markers.
#include "kit_routines.h"

#include "core/routine_kit.h"

namespace kit {

using namespace rk;

// lw v0, 0(a0); addiu v0, v0, 1; sw v0, 4(a0); jr ra; nop
//@psx routine kit::leaf
//@psx bios 0x0000B000 kit::leaf
void leaf(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LEAF)
    PSX_BLOCK(ctx, 0x8000B000, 5) {
        if (!lw(ctx, 0x8000B000, V0, A0, 0))
            PSX_LEAVE();
        step(ctx, mask(V0));
        set(ctx, V0, reg(ctx, V0) + 1);
        if (!sw(ctx, 0x8000B008, V0, A0, 4))
            PSX_LEAVE();
        step(ctx, mask(RA));
        step(ctx, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// addiu sp, sp, -8; sw ra, 4(sp); sw s0, 0(sp); move s0, a0; jal STUBBED; addiu a0, s0, 0x10
// 0x8000B118: sw v0, 8(s0); lw s0, 0(sp); lw ra, 4(sp); jr ra; addiu sp, sp, 8
//@psx routine kit::caller
//@psx bios 0x0000B100 kit::caller
//@psx cont kit::caller 0x8000B100 0x8000B118
void caller(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALLER)
    PSX_BLOCK(ctx, 0x8000B100, 6) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 8);
        if (!sw(ctx, 0x8000B104, RA, SP, 4) || !sw(ctx, 0x8000B108, S0, SP, 0))
            PSX_LEAVE();
        step(ctx, mask(S0, A0));
        set(ctx, S0, reg(ctx, A0));
        step(ctx, mask(RA));
        step(ctx, mask(A0, S0));
        set(ctx, A0, reg(ctx, S0) + 0x10);
        PSX_CALL(ctx, STUBBED, CALLER_RESUME);
    }
    PSX_RESUME(0x8000B118)
    PSX_BLOCK(ctx, 0x8000B118, 5) {
        if (!sw(ctx, 0x8000B118, V0, S0, 8))
            PSX_LEAVE();
        if (!lw(ctx, 0x8000B11C, S0, SP, 0) || !lw(ctx, 0x8000B120, RA, SP, 4))
            PSX_LEAVE();
        step(ctx, mask(RA));
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// move s1, ra; jal LEAF; nop
// 0x8000B208 (own copy): lw v1, 4(a0); jr s1; sll v1, v1, 1
//@psx routine kit::copier
//@psx bios 0x0000B200 kit::copier
void copier(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPIER)
    PSX_BLOCK(ctx, 0x8000B200, 3) {
        step(ctx, mask(S1, RA));
        set(ctx, S1, reg(ctx, RA));
        step(ctx, mask(RA));
        step(ctx, 0);
        PSX_CALL(ctx, LEAF, COPIER_RESUME);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kit::copier_cont_8000B208
//@psx bios 0x0000B208 kit::copier_cont_8000B208
void copier_cont_8000B208(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPIER)
    PSX_BLOCK(ctx, 0x8000B208, 3) {
        if (!lw(ctx, 0x8000B208, V1, A0, 4))
            PSX_LEAVE();
        step(ctx, mask(S1));
        step(ctx, mask(V1));
        set(ctx, V1, reg(ctx, V1) << 1);
        PSX_RETURN(ctx, S1);
    }
    PSX_ROUTINE_END(ctx)
}

// A jump-table routine's shared body: ALIAS_A: li v0, 1; jr ra; nop.
// ALIAS_B: li v0, 2; b ALIAS_A + 4 (through the body's own label); nop
//@psx alias kit::psx_alias_body_8000B300
//@psx bios 0x8000B310 kit::psx_alias_body_8000B300
//@psx bios 0x8000B320 kit::psx_alias_body_8000B300
void psx_alias_body_8000B300(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x8000B310)
    PSX_BLOCK(ctx, 0x8000B310, 1) {
        step(ctx, mask(V0));
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8000B314);
    }
    PSX_RESUME(0x8000B314)
    PSX_BLOCK(ctx, 0x8000B314, 2) {
        step(ctx, mask(RA));
        step(ctx, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_ENTRY(0x8000B320)
    PSX_BLOCK(ctx, 0x8000B320, 3) {
        step(ctx, mask(V0));
        set(ctx, V0, 2);
        step(ctx, 0);
        step(ctx, 0);
        PSX_GOTO(ctx, 0x8000B314);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// A routine that never returns: j SPIN; nop
//@psx routine kit::spin
//@psx bios 0x0000B400 kit::spin
void spin(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SPIN)
    PSX_BLOCK(ctx, 0x8000B400, 2) {
        step(ctx, 0);
        step(ctx, 0);
        PSX_JUMP(ctx, SPIN);
    }
    PSX_ROUTINE_END(ctx)
}

// lui t0, 0x1F80; lw v0, 0x1074(t0); lh v1, 0x1070(t0); jr ra; nop
//@psx routine kit::io_poll
//@psx bios 0x0000B500 kit::io_poll
void io_poll(CPUState* ctx)
{
    PSX_ROUTINE(ctx, IO_POLL)
    PSX_BLOCK(ctx, 0x8000B500, 5) {
        step(ctx, mask(T0));
        set(ctx, T0, 0x1F800000);
        if (!lw(ctx, 0x8000B504, V0, T0, 0x1074) || !lh(ctx, 0x8000B508, V1, T0, 0x1070, true))
            PSX_LEAVE();
        step(ctx, mask(RA));
        step(ctx, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace kit
