// Frame synchronisation: the vertical-blank count, the root-counter-1 delta since the last
// waiting call, and the waits for vertical blanks with their pass-count time-out.
//
// s0 holds the GPU status snapshot and s1 the 16-bit counter-1 delta across the waits.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

constexpr uint32_t GPUSTAT_INTERLACE = 0x00400000;
constexpr uint32_t TIMEOUT_UNIT_SHIFT = 15;

// Counter 1 read until two readings agree: lw v0, 0(v1); nop; sw v0, 16(sp); lw a1, 16(sp);
// lw v0, 0(v1); nop; bne a1, v0, loop; nop
bool counter_pair_block(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, V1, 0))
        return false;
    steps(ctx, 1);
    if (!sw(ctx, here(), V0, SP, 16) || !lw(ctx, here(), A1, SP, 16) || !lw(ctx, here(), V0, V1, 0))
        return false;
    steps(ctx, 3);
    return true;
}

// lui v0; lw v0, gpustat(v0); nop; lw v0, 0(v0); nop; xor v0, v0, s0; b..z v0; nop
bool field_block(CPUState* ctx)
{
    lui(ctx, V0, GPUSTAT_PTR);
    if (!lw(ctx, here(), V0, V0, lo(GPUSTAT_PTR)))
        return false;
    steps(ctx, 1);
    if (!lw(ctx, here(), V0, V0, 0))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) ^ reg(ctx, S0), mask(V0, S0));
    steps(ctx, 2);
    return true;
}

// The wait's pass: two blocks; the countdown word its only store, the counter the word it
// compares. While the counter stays below the target the passes differ only in the countdown.
PsxPollSite s_wait_loop{};

PsxPollShape wait_pass(const CPUState* ctx)
{
    return {2, addr(ctx, SP, 16), -1, 0xFFFFFFFF, addr(ctx, GP, gp(VBLANK_COUNTER))};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// func_800623DC(mode): mode < 0 the vertical-blank count; 1 the counter-1 delta; 0 and n > 1
// wait and remember the count and counter 1, returning the delta.

//@psx routine sdk_system::frame_sync 0x800623DC:0x178
//@psx game 0x800623DC sdk_system::frame_sync
//@psx game-resume 0x80062400 sdk_system::frame_sync
//@psx game-resume 0x80062420 sdk_system::frame_sync
//@psx game-resume 0x80062438 sdk_system::frame_sync
//@psx game-resume 0x80062444 sdk_system::frame_sync
//@psx game-resume 0x8006244C sdk_system::frame_sync
//@psx game-resume 0x8006245C sdk_system::frame_sync
//@psx game-resume 0x80062474 sdk_system::frame_sync
//@psx game-resume 0x80062484 sdk_system::frame_sync
//@psx game-resume 0x8006248C sdk_system::frame_sync
//@psx game-resume 0x80062494 sdk_system::frame_sync
//@psx game-resume 0x800624B8 sdk_system::frame_sync
//@psx game-resume 0x800624C8 sdk_system::frame_sync
//@psx game-resume 0x800624E8 sdk_system::frame_sync
//@psx game-resume 0x80062508 sdk_system::frame_sync
//@psx game-resume 0x80062518 sdk_system::frame_sync
//@psx game-resume 0x80062538 sdk_system::frame_sync
//@psx game-resume 0x8006253C sdk_system::frame_sync
void frame_sync(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FRAME_SYNC)
    // frame; v0 = GPUSTAT address, v1 = counter-1 address; s0 := GPUSTAT
    PSX_BLOCK(ctx, 0x800623DC, 9) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 40);
        if (!sw(ctx, here(), S0, SP, 24) || !sw(ctx, here(), S1, SP, 28) || !sw(ctx, here(), RA, SP, 32))
            PSX_LEAVE();
        lui(ctx, V0, GPUSTAT_PTR);
        if (!lw(ctx, here(), V0, V0, lo(GPUSTAT_PTR)))
            PSX_LEAVE();
        lui(ctx, V1, COUNTER1_PTR);
        if (!lw(ctx, here(), V1, V1, lo(COUNTER1_PTR)) || !lw(ctx, here(), S0, V0, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80062400);
    }
    PSX_RESUME(0x80062400)
    PSX_BLOCK(ctx, 0x80062400, 8) {
        if (!counter_pair_block(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80062400, 0x80062420);
    }
    // s1 := (reading - last counter 1) & 0xFFFF; bltz a0, count
    PSX_RESUME(0x80062420)
    PSX_BLOCK(ctx, 0x80062420, 6) {
        lui(ctx, V0, LAST_COUNTER1);
        if (!lw(ctx, here(), V0, V0, lo(LAST_COUNTER1)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A1) - reg(ctx, V0), mask(A1, V0));
        step(ctx, mask(A0));
        li(ctx, S1, reg(ctx, V0) & 0xFFFF, mask(V0));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) < 0, 0x80062474, 0x80062438);
    }
    // mode 1: the delta
    PSX_RESUME(0x80062438)
    PSX_BLOCK(ctx, 0x80062438, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0x80062484, 0x80062444);
    }
    PSX_RESUME(0x80062444)
    PSX_BLOCK(ctx, 0x80062444, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x8006245C, 0x8006244C);
    }
    // mode 0: wait for the remembered count, no time-out units
    PSX_RESUME(0x8006244C)
    PSX_BLOCK(ctx, 0x8006244C, 4) {
        lui(ctx, V0, LAST_VBLANK);
        if (!lw(ctx, here(), A0, V0, lo(LAST_VBLANK)))
            PSX_LEAVE();
        step(ctx, 0);
        li(ctx, A1, 0);
        PSX_GOTO(ctx, 0x8006248C);
    }
    // mode n > 1: remembered count + n - 1, n - 1 units
    PSX_RESUME(0x8006245C)
    PSX_BLOCK(ctx, 0x8006245C, 6) {
        lui(ctx, V0, LAST_VBLANK);
        if (!lw(ctx, here(), V0, V0, lo(LAST_VBLANK)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, A0) - 1, mask(A0));
        step(ctx, 0);
        li(ctx, A0, reg(ctx, V0) + reg(ctx, A1), mask(V0, A1));
        PSX_GOTO(ctx, 0x8006248C);
    }
    // mode < 0: the count
    PSX_RESUME(0x80062474)
    PSX_BLOCK(ctx, 0x80062474, 4) {
        if (!lw(ctx, here(), V0, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x8006253C);
    }
    PSX_RESUME(0x80062484)
    PSX_BLOCK(ctx, 0x80062484, 2) {
        step(ctx, 0);
        li(ctx, V0, reg(ctx, S1), mask(S1));
        PSX_GOTO(ctx, 0x8006253C);
    }
    // the first wait
    PSX_RESUME(0x8006248C)
    PSX_BLOCK(ctx, 0x8006248C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_VBLANK_COUNT, 0x80062494);
    }
    // s0 := GPUSTAT; wait for count + 1 with one unit
    PSX_RESUME(0x80062494)
    PSX_BLOCK(ctx, 0x80062494, 9) {
        lui(ctx, V0, GPUSTAT_PTR);
        if (!lw(ctx, here(), V0, V0, lo(GPUSTAT_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, here(), S0, V0, 0) || !lw(ctx, here(), A0, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, A0) + 1, mask(A0));
        step(ctx, 0);
        li(ctx, A1, 1);
        PSX_CALL(ctx, WAIT_VBLANK_COUNT, 0x800624B8);
    }
    // interlaced output: wait for the field bit to change
    PSX_RESUME(0x800624B8)
    PSX_BLOCK(ctx, 0x800624B8, 4) {
        lui(ctx, V0, GPUSTAT_INTERLACE);
        li(ctx, V0, reg(ctx, S0) & reg(ctx, V0), mask(S0, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062508, 0x800624C8);
    }
    PSX_RESUME(0x800624C8)
    PSX_BLOCK(ctx, 0x800624C8, 8) {
        if (!field_block(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) < 0, 0x80062508, 0x800624E8);
    }
    PSX_RESUME(0x800624E8)
    PSX_BLOCK(ctx, 0x800624E8, 8) {
        if (!field_block(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x800624E8, 0x80062508);
    }
    // remembered count := counter
    PSX_RESUME(0x80062508)
    PSX_BLOCK(ctx, 0x80062508, 4) {
        if (!lw(ctx, here(), V0, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        lui(ctx, A0, LAST_VBLANK);
        if (!lw(ctx, here(), V1, A0, lo(COUNTER1_PTR)) || !sw(ctx, here(), V0, A0, lo(LAST_VBLANK)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80062518);
    }
    // counter 1 into the remembered word until a reload agrees with the register
    PSX_RESUME(0x80062518)
    PSX_BLOCK(ctx, 0x80062518, 8) {
        if (!lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw(ctx, here(), V0, A0, lo(LAST_COUNTER1)) || !lw(ctx, here(), A1, A0, lo(LAST_COUNTER1)) ||
            !lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80062518, 0x80062538);
    }
    PSX_RESUME(0x80062538)
    PSX_BLOCK(ctx, 0x80062538, 1) {
        li(ctx, V0, reg(ctx, S1), mask(S1));
        PSX_GOTO(ctx, 0x8006253C);
    }
    PSX_RESUME(0x8006253C)
    PSX_BLOCK(ctx, 0x8006253C, 5) {
        if (!lw(ctx, here(), RA, SP, 32) || !lw(ctx, here(), S1, SP, 28) || !lw(ctx, here(), S0, SP, 24))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// func_80062554(target, units): waits while the counter is below target (signed); the countdown
// units << 15 lives at sp+0x10; when it reaches -1 the time-out message and two BIOS resets.

//@psx routine sdk_system::wait_vblank_count 0x80062554:0x98
//@psx game 0x80062554 sdk_system::wait_vblank_count
//@psx game-resume 0x80062578 sdk_system::wait_vblank_count
//@psx game-resume 0x8006257C sdk_system::wait_vblank_count
//@psx game-resume 0x8006259C sdk_system::wait_vblank_count
//@psx game-resume 0x800625A8 sdk_system::wait_vblank_count
//@psx game-resume 0x800625B0 sdk_system::wait_vblank_count
//@psx game-resume 0x800625BC sdk_system::wait_vblank_count
//@psx game-resume 0x800625C4 sdk_system::wait_vblank_count
//@psx game-resume 0x800625DC sdk_system::wait_vblank_count
void wait_vblank_count(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WAIT_VBLANK_COUNT)
    // frame; countdown := units << 15; counter below target?
    PSX_BLOCK(ctx, 0x80062554, 9) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), RA, SP, 24))
            PSX_LEAVE();
        li(ctx, A1, reg(ctx, A1) << TIMEOUT_UNIT_SHIFT, mask(A1));
        if (!sw(ctx, here(), A1, SP, 16) || !lw(ctx, here(), V0, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, A0)) ? 1 : 0,
           mask(V0, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800625DC, 0x80062578);
    }
    // addiu v1, zero, -1
    PSX_RESUME(0x80062578)
    PSX_BLOCK(ctx, 0x80062578, 1) {
        li(ctx, V1, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006257C);
    }
    // countdown - 1 through the stack word; -1 is the time-out
    PSX_RESUME(0x8006257C)
    PSX_BLOCK(ctx, 0x8006257C, 8) {
        if (!lw(ctx, here(), V0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        if (!sw(ctx, here(), V0, SP, 16) || !lw(ctx, here(), V0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(V0, V1)); // bne v0, v1: reading v0 ends the reload's overlap
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8006259C, 0x800625C4);
    }
    // time-out: B0 0x3F(message), B0 0x5B(0), C0 0x0A(3, 0)
    PSX_RESUME(0x8006259C)
    PSX_BLOCK(ctx, 0x8006259C, 3) {
        lui(ctx, A0, MSG_TIMEOUT);
        step(ctx, 0);
        li(ctx, A0, MSG_TIMEOUT, mask(A0));
        PSX_CALL(ctx, CALL_PUT_TEXT, 0x800625A8);
    }
    PSX_RESUME(0x800625A8)
    PSX_BLOCK(ctx, 0x800625A8, 2) {
        step(ctx, 0);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CALL_VBLANK_SWITCH, 0x800625B0);
    }
    PSX_RESUME(0x800625B0)
    PSX_BLOCK(ctx, 0x800625B0, 3) {
        li(ctx, A0, 3);
        step(ctx, 0);
        li(ctx, A1, 0);
        PSX_CALL(ctx, CALL_SET_AUTO_ACK, 0x800625BC);
    }
    PSX_RESUME(0x800625BC)
    PSX_BLOCK(ctx, 0x800625BC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800625DC);
    }
    // counter still below target: another pass
    PSX_RESUME(0x800625C4)
    PSX_BLOCK(ctx, 0x800625C4, 6) {
        steps(ctx, 1);
        if (!lw(ctx, here(), V0, GP, gp(VBLANK_COUNTER)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, A0)) ? 1 : 0,
           mask(V0, A0));
        steps(ctx, 2);
        if (reg(ctx, V0) != 0)
            PSX_GOTO_POLL(ctx, 0x8006257C, s_wait_loop, wait_pass(ctx));
        PSX_GOTO(ctx, 0x800625DC);
    }
    PSX_RESUME(0x800625DC)
    PSX_BLOCK(ctx, 0x800625DC, 4) {
        if (!lw(ctx, here(), RA, SP, 24))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(RA)); // jr ra
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
