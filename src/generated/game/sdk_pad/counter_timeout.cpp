// The library's one software time-out on root counter 2: start (length in units of eight
// cycles) and the expiry test, allowing for one wrap of the counter.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

// lui v1, 0x1F80; lhu v0, count(v1); lui at; sw a0, length(at); nop; sw v0, start(at); jr ra; nop

//@psx routine sdk_pad::timeout_start 0x8007198C:0x20
//@psx game 0x8007198C sdk_pad::timeout_start
void timeout_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TIMEOUT_START)
    PSX_BLOCK(ctx, 0x8007198C, 8) {
        lui(ctx, V1, RC2_COUNT);
        if (!lh(ctx, here(), V0, V1, lo(RC2_COUNT), false))
            PSX_LEAVE();
        lui(ctx, AT, TIMEOUT_LENGTH);
        if (!sw(ctx, here(), A0, AT, lo(TIMEOUT_LENGTH)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw(ctx, here(), V0, AT, lo(TIMEOUT_START_COUNT)))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Expiry: v0 = now, a0 = start; a wrap adds the target (0x10000 when it is 0); elapsed is
// shifted right by 3 unless the counter runs at one eighth of the clock.

//@psx routine sdk_pad::timeout_expired 0x800719AC:0xA0
//@psx game 0x800719AC sdk_pad::timeout_expired
//@psx game-resume 0x800719D0 sdk_pad::timeout_expired
//@psx game-resume 0x800719E4 sdk_pad::timeout_expired
//@psx game-resume 0x800719F0 sdk_pad::timeout_expired
//@psx game-resume 0x800719F4 sdk_pad::timeout_expired
//@psx game-resume 0x80071A10 sdk_pad::timeout_expired
//@psx game-resume 0x80071A2C sdk_pad::timeout_expired
//@psx game-resume 0x80071A40 sdk_pad::timeout_expired
void timeout_expired(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TIMEOUT_EXPIRED)
    // lui v1, 0x1F80; lhu v0, count(v1); lui a0; lw a0, start(a0); nop; sltu a1, v0, a0;
    // beqz a1 -> elapsed; nop; nop
    PSX_BLOCK(ctx, 0x800719AC, 9) {
        lui(ctx, V1, RC2_COUNT);
        if (!lh(ctx, here(), V0, V1, lo(RC2_COUNT), false) || !load_global(ctx, A0, TIMEOUT_START_COUNT))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, V0) < reg(ctx, A0), mask(A1, V0, A0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80071A10, 0x800719D0);
    }
    // wrapped: lhu a1, target(v1); nop; bnez a1 -> add the target; nop; nop
    PSX_RESUME(0x800719D0)
    PSX_BLOCK(ctx, 0x800719D0, 5) {
        if (!lh(ctx, here(), A1, V1, lo(RC2_TARGET), false))
            PSX_LEAVE();
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x800719F0, 0x800719E4);
    }
    // lui a1, 1; b; nop
    PSX_RESUME(0x800719E4)
    PSX_BLOCK(ctx, 0x800719E4, 3) {
        li(ctx, A1, 0x10000);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800719F4);
    }
    PSX_RESUME(0x800719F0)
    PSX_BLOCK(ctx, 0x800719F0, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800719F4);
    }
    // addu v0, v0, a1 (and the frame-free bookkeeping around it)
    PSX_RESUME(0x800719F4)
    PSX_BLOCK(ctx, 0x800719F4, 7) {
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1), mask(V0, A1));
        steps(ctx, 6);
        PSX_GOTO(ctx, 0x80071A10);
    }
    // lhu a1, mode(v1); subu v0, v0, a0; andi a1, 0x200; bnez a1 -> compare; nop; srl v0, 3
    PSX_RESUME(0x80071A10)
    PSX_BLOCK(ctx, 0x80071A10, 7) {
        if (!lh(ctx, here(), A1, V1, lo(RC2_MODE), false))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A0), mask(V0, A0));
        li(ctx, A1, reg(ctx, A1) & RC_MODE_DIV8, mask(A1));
        steps(ctx, 3);
        if (reg(ctx, A1) == 0)
            set(ctx, V0, reg(ctx, V0) >> 3);
        step(ctx, mask(V0));
        PSX_GOTO(ctx, 0x80071A2C);
    }
    // lui v1; lw v1, length(v1); nop; sltu v0, v0, v1; nop
    PSX_RESUME(0x80071A2C)
    PSX_BLOCK(ctx, 0x80071A2C, 5) {
        if (!load_global(ctx, V1, TIMEOUT_LENGTH))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) < reg(ctx, V1), mask(V0, V1));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80071A40);
    }
    // jr ra; xori v0, 1; nop
    PSX_RESUME(0x80071A40)
    PSX_BLOCK(ctx, 0x80071A40, 3) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) ^ 1, mask(V0));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
