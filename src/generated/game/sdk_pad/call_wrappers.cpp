// One-call wrappers into the polling hook: each calls its routine in a frame of its own and
// returns its result.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// addiu sp, -24; sw ra, 16(sp); jal; nop
bool wrapper_call(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 24);
    if (!sw(ctx, here(), RA, SP, 16))
        return false;
    steps(ctx, 2);
    return true;
}

// lw ra, 16(sp); addiu sp, 24; jr ra; nop
bool wrapper_return(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) + 24);
    steps(ctx, 2);
    return true;
}

} // namespace

//@psx routine sdk_pad::wrap_vblank_seen 0x8006EECC:0x20
//@psx game 0x8006EECC sdk_pad::wrap_vblank_seen
//@psx game-resume 0x8006EEDC sdk_pad::wrap_vblank_seen
void wrap_vblank_seen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRAP_VBLANK_SEEN)
    PSX_BLOCK(ctx, 0x8006EECC, 4) {
        if (!wrapper_call(ctx))
            PSX_LEAVE();
        PSX_CALL(ctx, TAKE_VBLANK_SEEN, 0x8006EEDC);
    }
    PSX_RESUME(0x8006EEDC)
    PSX_BLOCK(ctx, 0x8006EEDC, 4) {
        if (!wrapper_return(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::wrap_start 0x8006EEEC:0x20
//@psx game 0x8006EEEC sdk_pad::wrap_start
//@psx game-resume 0x8006EEFC sdk_pad::wrap_start
void wrap_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRAP_START)
    PSX_BLOCK(ctx, 0x8006EEEC, 4) {
        if (!wrapper_call(ctx))
            PSX_LEAVE();
        PSX_CALL(ctx, START_POLLING, 0x8006EEFC);
    }
    PSX_RESUME(0x8006EEFC)
    PSX_BLOCK(ctx, 0x8006EEFC, 4) {
        if (!wrapper_return(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::wrap_stop 0x8006EF0C:0x20
//@psx game 0x8006EF0C sdk_pad::wrap_stop
//@psx game-resume 0x8006EF1C sdk_pad::wrap_stop
void wrap_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRAP_STOP)
    PSX_BLOCK(ctx, 0x8006EF0C, 4) {
        if (!wrapper_call(ctx))
            PSX_LEAVE();
        PSX_CALL(ctx, STOP_POLLING, 0x8006EF1C);
    }
    PSX_RESUME(0x8006EF1C)
    PSX_BLOCK(ctx, 0x8006EF1C, 4) {
        if (!wrapper_return(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
