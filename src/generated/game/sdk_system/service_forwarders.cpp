// The forwarders into the interrupt-service table: one 24-byte frame, a call through the
// table entry with a0-a3 as received, the entry's v0 and v1 returned.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

// addiu sp, -24; sw ra, 16(sp); lw v0, table(gp); nop; lw v0, entry(v0); nop; jalr v0; nop
// (the slot-4 forwarder also moves a0 to a1 and sets a0 = 4 in the delay slot)
bool forward_call_block(CPUState* ctx, int16_t entry, bool slot4)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 24);
    if (!sw(ctx, here(), RA, SP, 16) || !lw(ctx, here(), V0, GP, gp(SERVICE_TABLE_PTR)))
        return false;
    steps(ctx, 1);
    if (!lw(ctx, here(), V0, V0, entry))
        return false;
    if (slot4) {
        step(ctx, mask(A0));
        set(ctx, A1, reg(ctx, A0));
    }
    steps(ctx, 1);
    step(ctx, mask(V0));
    if (slot4) {
        li(ctx, A0, 4);
    } else {
        steps(ctx, 1);
    }
    return true;
}

// lw ra, 16(sp); nop; jr ra; addiu sp, 24
bool forward_return_block(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    steps(ctx, 3);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

} // namespace

//@psx routine sdk_system::forward_start_service 0x800625EC:0x30
//@psx game 0x800625EC sdk_system::forward_start_service
//@psx game-resume 0x8006260C sdk_system::forward_start_service
void forward_start_service(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800625EC)
    PSX_BLOCK(ctx, 0x800625EC, 8) {
        if (!forward_call_block(ctx, 0x0C, false))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006260C);
    }
    PSX_RESUME(0x8006260C)
    PSX_BLOCK(ctx, 0x8006260C, 4) {
        if (!forward_return_block(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::forward_set_line 0x8006261C:0x30
//@psx game 0x8006261C sdk_system::forward_set_line
//@psx game-resume 0x8006263C sdk_system::forward_set_line
void forward_set_line(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006261C)
    PSX_BLOCK(ctx, 0x8006261C, 8) {
        if (!forward_call_block(ctx, 0x08, false))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006263C);
    }
    PSX_RESUME(0x8006263C)
    PSX_BLOCK(ctx, 0x8006263C, 4) {
        if (!forward_return_block(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::forward_set_dma 0x8006264C:0x30
//@psx game 0x8006264C sdk_system::forward_set_dma
//@psx game-resume 0x8006266C sdk_system::forward_set_dma
void forward_set_dma(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006264C)
    PSX_BLOCK(ctx, 0x8006264C, 8) {
        if (!forward_call_block(ctx, 0x04, false))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006266C);
    }
    PSX_RESUME(0x8006266C)
    PSX_BLOCK(ctx, 0x8006266C, 4) {
        if (!forward_return_block(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::forward_set_vblank_slot4 0x8006267C:0x34
//@psx game 0x8006267C sdk_system::forward_set_vblank_slot4
//@psx game-resume 0x800626A0 sdk_system::forward_set_vblank_slot4
void forward_set_vblank_slot4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006267C)
    PSX_BLOCK(ctx, 0x8006267C, 9) {
        if (!forward_call_block(ctx, 0x14, true))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x800626A0);
    }
    PSX_RESUME(0x800626A0)
    PSX_BLOCK(ctx, 0x800626A0, 4) {
        if (!forward_return_block(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::forward_set_vblank_slot 0x800626B0:0x30
//@psx game 0x800626B0 sdk_system::forward_set_vblank_slot
//@psx game-resume 0x800626D0 sdk_system::forward_set_vblank_slot
void forward_set_vblank_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800626B0)
    PSX_BLOCK(ctx, 0x800626B0, 8) {
        if (!forward_call_block(ctx, 0x14, false))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x800626D0);
    }
    PSX_RESUME(0x800626D0)
    PSX_BLOCK(ctx, 0x800626D0, 4) {
        if (!forward_return_block(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::forward_stop_service 0x800626E0:0x30
//@psx game 0x800626E0 sdk_system::forward_stop_service
//@psx game-resume 0x80062700 sdk_system::forward_stop_service
void forward_stop_service(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800626E0)
    PSX_BLOCK(ctx, 0x800626E0, 8) {
        if (!forward_call_block(ctx, 0x10, false))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x80062700);
    }
    PSX_RESUME(0x80062700)
    PSX_BLOCK(ctx, 0x80062700, 4) {
        if (!forward_return_block(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::forward_restart_service 0x80062710:0x30
//@psx game 0x80062710 sdk_system::forward_restart_service
//@psx game-resume 0x80062730 sdk_system::forward_restart_service
void forward_restart_service(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80062710)
    PSX_BLOCK(ctx, 0x80062710, 8) {
        if (!forward_call_block(ctx, 0x18, false))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x80062730);
    }
    PSX_RESUME(0x80062730)
    PSX_BLOCK(ctx, 0x80062730, 4) {
        if (!forward_return_block(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
