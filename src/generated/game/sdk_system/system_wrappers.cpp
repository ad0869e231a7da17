// Small wrappers: the driver started with a state word, the interrupt-mask and in-dispatch
// accessors, and the video-mode word.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

constexpr uint32_t DRIVER_START_ARG = 0x20000001;

// lw ra, 16(sp); nop; jr ra; addiu sp, 24
bool pop_ra_24(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    steps(ctx, 3);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

// addiu sp, -24; sw ra, 16(sp)
bool push_ra_24(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 24);
    return sw(ctx, here(), RA, SP, 16);
}

} // namespace

// Driver start: argument kept, state word := all ones (in the delay slot of the manager's
// start-up), then B0 0x15 through the SDK's start with the state word, then B0 0x5B(0).

//@psx routine sdk_system::open_driver 0x8006233C:0x4C
//@psx game 0x8006233C sdk_system::open_driver
//@psx game-resume 0x8006235C sdk_system::open_driver
//@psx game-resume 0x80062370 sdk_system::open_driver
//@psx game-resume 0x80062378 sdk_system::open_driver
void open_driver(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRIVER_OPEN)
    PSX_BLOCK(ctx, 0x8006233C, 8) {
        if (!push_ra_24(ctx))
            PSX_LEAVE();
        lui(ctx, V0, DRIVER_ARG);
        if (!sw(ctx, here(), A0, V0, lo(DRIVER_ARG)))
            PSX_LEAVE();
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 1);
        step(ctx, 0);
        if (!sw(ctx, here(), V1, V0, lo(DRIVER_STATE)))
            PSX_LEAVE();
        PSX_CALL(ctx, FORWARD_START, 0x8006235C);
    }
    PSX_RESUME(0x8006235C)
    PSX_BLOCK(ctx, 0x8006235C, 5) {
        lui(ctx, A0, DRIVER_START_ARG);
        li(ctx, A0, DRIVER_START_ARG, mask(A0));
        lui(ctx, A1, DRIVER_STATE);
        step(ctx, 0);
        li(ctx, A1, DRIVER_STATE, mask(A1));
        PSX_CALL(ctx, START_DRIVER, 0x80062370);
    }
    PSX_RESUME(0x80062370)
    PSX_BLOCK(ctx, 0x80062370, 2) {
        step(ctx, 0);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CALL_VBLANK_SWITCH, 0x80062378);
    }
    PSX_RESUME(0x80062378)
    PSX_BLOCK(ctx, 0x80062378, 4) {
        if (!pop_ra_24(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Driver read: B0 0x16 (result dropped), then ~state word.

//@psx routine sdk_system::read_driver 0x80062388:0x28
//@psx game 0x80062388 sdk_system::read_driver
//@psx game-resume 0x80062398 sdk_system::read_driver
void read_driver(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRIVER_READ)
    PSX_BLOCK(ctx, 0x80062388, 4) {
        if (!push_ra_24(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_DRIVER_POLL, 0x80062398);
    }
    // lui v0; lw v0, state(v0); lw ra, 16(sp); nor v0, zero, v0; jr ra; addiu sp, 24
    PSX_RESUME(0x80062398)
    PSX_BLOCK(ctx, 0x80062398, 6) {
        lui(ctx, V0, DRIVER_STATE);
        if (!lw(ctx, here(), V0, V0, lo(DRIVER_STATE)) || !lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        li(ctx, V0, ~reg(ctx, V0), mask(V0));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Driver stop: the SDK's stop routine in a frame of its own.

//@psx routine sdk_system::close_driver 0x800623B0:0x20
//@psx game 0x800623B0 sdk_system::close_driver
//@psx game-resume 0x800623C0 sdk_system::close_driver
void close_driver(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRIVER_CLOSE)
    PSX_BLOCK(ctx, 0x800623B0, 4) {
        if (!push_ra_24(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, STOP_DRIVER, 0x800623C0);
    }
    PSX_RESUME(0x800623C0)
    PSX_BLOCK(ctx, 0x800623C0, 4) {
        if (!pop_ra_24(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// In-dispatch flag: lui v0; lhu v0, flag(v0); jr ra; nop

//@psx routine sdk_system::get_in_dispatch 0x80062740:0x10
//@psx game 0x80062740 sdk_system::get_in_dispatch
void get_in_dispatch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_IN_DISPATCH)
    PSX_BLOCK(ctx, 0x80062740, 4) {
        lui(ctx, V0, IN_DISPATCH);
        if (!lh(ctx, here(), V0, V0, lo(IN_DISPATCH), false))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Interrupt mask: lw v0, mask(gp); nop; lhu v0, 0(v0); nop; jr ra; nop

//@psx routine sdk_system::get_interrupt_mask 0x80062750:0x18
//@psx game 0x80062750 sdk_system::get_interrupt_mask
void get_interrupt_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_INT_MASK)
    PSX_BLOCK(ctx, 0x80062750, 6) {
        if (!lw(ctx, here(), V0, GP, gp(I_MASK_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lh(ctx, here(), V0, V0, 0, false))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Interrupt mask setter: lw v1, mask(gp); nop; lhu v0, 0(v1); nop; jr ra; sh a0, 0(v1)

//@psx routine sdk_system::set_interrupt_mask 0x80062768:0x18
//@psx game 0x80062768 sdk_system::set_interrupt_mask
void set_interrupt_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_INT_MASK)
    PSX_BLOCK(ctx, 0x80062768, 6) {
        if (!lw(ctx, here(), V1, GP, gp(I_MASK_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lh(ctx, here(), V0, V1, 0, false))
            PSX_LEAVE();
        steps(ctx, 2);
        if (!sh(ctx, here(), A0, V1, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Video mode setter: lui at; lw v0, mode(at); nop; jr ra; sw a0, mode(at)

//@psx routine sdk_system::set_video_mode 0x8006306C:0x14
//@psx game 0x8006306C sdk_system::set_video_mode
void set_video_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_VIDEO_MODE)
    PSX_BLOCK(ctx, 0x8006306C, 5) {
        lui(ctx, AT, VIDEO_MODE);
        if (!lw(ctx, here(), V0, AT, lo(VIDEO_MODE)))
            PSX_LEAVE();
        steps(ctx, 2);
        if (!sw(ctx, here(), A0, AT, lo(VIDEO_MODE)))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Video mode: lw v0, mode(gp); nop; jr ra; nop

//@psx routine sdk_system::get_video_mode 0x80063080:0x10
//@psx game 0x80063080 sdk_system::get_video_mode
void get_video_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_VIDEO_MODE)
    PSX_BLOCK(ctx, 0x80063080, 4) {
        if (!lw(ctx, here(), V0, GP, gp(VIDEO_MODE)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
