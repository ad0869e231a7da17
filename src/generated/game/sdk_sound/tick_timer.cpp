// The sequencer tick timer: the tick mode and rate, the start (root counter 2 on line 6, the
// vertical-blank chain on line 0, or the vertical-blank slot), the stop, and the two routines
// that sit between the interrupt and the tick handler (the chained vertical blank, the
// half-rate skip).
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

void tick_mode_body(CPUState* ctx, uint32_t entry);

// Stop: nothing while manual_tick is set or no tick is installed; else the callback taken
// down inside a critical section, tick_line 127. v0 = 127. Frame: s0 at sp+16, ra at sp+20.
//@psx routine sdk_sound::stop_tick 0x800598CC:0xAC
//@psx game 0x800598CC sdk_sound::stop_tick
//@psx game-resume 0x80059900 sdk_sound::stop_tick
//@psx game-resume 0x80059918 sdk_sound::stop_tick
//@psx game-resume 0x8005993C sdk_sound::stop_tick
//@psx game-resume 0x80059954 sdk_sound::stop_tick
//@psx game-resume 0x8005995C sdk_sound::stop_tick
void stop_tick(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_TICK)
    PSX_BLOCK(ctx, 0x800598CC, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x800598D0, S0, SP, 16));
        SND_TRY(sw(ctx, 0x800598D4, RA, SP, 20));
        SND_TRY(load_word(ctx, V0, MANUAL_TICK));
        steps(ctx, 1);
        const bool manual = reg(ctx, V0) != 0;
        op(ctx, V0, NO_TICK_LINE);
        PSX_BRANCH(ctx, manual, 0x80059968, 0x800598E8);
    }
    PSX_RESUME(0x800598E8)
    PSX_BLOCK(ctx, 0x800598E8, 4) {
        op(ctx, AT, hi_part(TICK_LINE));
        lb(ctx, V1, AT, lo_part(TICK_LINE), true);
        steps(ctx, 1);
        sb(ctx, 0x800598F4, ZERO, AT, lo_part(HALF_RATE));
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80059968, 0x800598F8);
    }
    PSX_RESUME(0x800598F8)
    PSX_BLOCK(ctx, 0x800598F8, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_ENTER, 0x80059900);
    }
    PSX_RESUME(0x80059900)
    PSX_BLOCK(ctx, 0x80059900, 4) {
        op(ctx, V0, hi_part(IN_VBLANK_SLOT));
        lb(ctx, V0, V0, lo_part(IN_VBLANK_SLOT), false);
        steps(ctx, 1);
        const bool slot = reg(ctx, V0) != 0;
        op(ctx, V0, hi_part(TICK_LINE));
        PSX_BRANCH(ctx, !slot, 0x80059924, 0x80059910);
    }
    PSX_RESUME(0x80059910)
    PSX_BLOCK(ctx, 0x80059910, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL(ctx, SET_SLOT4_HANDLER, 0x80059918);
    }
    PSX_RESUME(0x80059918)
    PSX_BLOCK(ctx, 0x80059918, 3) {
        op(ctx, AT, hi_part(IN_VBLANK_SLOT));
        steps(ctx, 1);
        sb(ctx, 0x80059920, ZERO, AT, lo_part(IN_VBLANK_SLOT));
        PSX_GOTO(ctx, 0x80059954);
    }
    PSX_RESUME(0x80059924)
    PSX_BLOCK(ctx, 0x80059924, 3) {
        lb(ctx, V0, V0, lo_part(TICK_LINE), true);
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059948, 0x80059930);
    }
    // line 0: the chained callback back in place
    PSX_RESUME(0x80059930)
    PSX_BLOCK(ctx, 0x80059930, 3) {
        op(ctx, A1, hi_part(CHAINED_VBLANK_HANDLER));
        steps(ctx, 1);
        SND_TRY(lw(ctx, 0x80059938, A1, A1, lo_part(CHAINED_VBLANK_HANDLER)));
        PSX_CALL(ctx, SET_INTERRUPT_CALLBACK, 0x8005993C);
    }
    PSX_RESUME(0x8005993C)
    PSX_BLOCK(ctx, 0x8005993C, 3) {
        op(ctx, AT, hi_part(CHAINED_VBLANK_HANDLER));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x80059944, ZERO, AT, lo_part(CHAINED_VBLANK_HANDLER)));
        PSX_GOTO(ctx, 0x80059954);
    }
    // a tick line other than 0: line 6 loses its callback
    PSX_RESUME(0x80059948)
    PSX_BLOCK(ctx, 0x80059948, 3) {
        op(ctx, A0, 6);
        steps(ctx, 1);
        op(ctx, A1, 0);
        PSX_CALL(ctx, SET_INTERRUPT_CALLBACK, 0x80059954);
    }
    PSX_RESUME(0x80059954)
    PSX_BLOCK(ctx, 0x80059954, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_LEAVE, 0x8005995C);
    }
    PSX_RESUME(0x8005995C)
    PSX_BLOCK(ctx, 0x8005995C, 3) {
        op(ctx, AT, hi_part(TICK_LINE));
        op(ctx, V0, NO_TICK_LINE);
        sb(ctx, 0x80059964, V0, AT, lo_part(TICK_LINE));
        PSX_GOTO(ctx, 0x80059968);
    }
    PSX_RESUME(0x80059968)
    PSX_BLOCK(ctx, 0x80059968, 4) {
        SND_TRY(lw(ctx, 0x80059968, RA, SP, 20));
        SND_TRY(lw(ctx, 0x8005996C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start: a0 chooses, in mode 5, the vertical-blank chain (non-zero) or the slot (0).
// s2 = counter identifier, s1 = target. Frame: s0-s2 at sp+16..24, ra at sp+28.
//@psx routine sdk_sound::start_tick 0x8005B04C:0x230
//@psx game 0x8005B04C sdk_sound::start_tick
//@psx game-resume 0x8005B068 sdk_sound::start_tick
//@psx game-resume 0x8005B1A4 sdk_sound::start_tick
//@psx game-resume 0x8005B1B4 sdk_sound::start_tick
//@psx game-resume 0x8005B1BC sdk_sound::start_tick
//@psx game-resume 0x8005B1CC sdk_sound::start_tick
//@psx game-resume 0x8005B1D4 sdk_sound::start_tick
//@psx game-resume 0x8005B1E4 sdk_sound::start_tick
//@psx game-resume 0x8005B204 sdk_sound::start_tick
//@psx game-resume 0x8005B21C sdk_sound::start_tick
//@psx game-resume 0x8005B254 sdk_sound::start_tick
//@psx game-resume 0x8005B25C sdk_sound::start_tick
void start_tick(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_TICK)
    PSX_BLOCK(ctx, 0x8005B04C, 7) {
        op(ctx, SP, reg(ctx, SP) - 32);
        SND_TRY(sw(ctx, 0x8005B050, RA, SP, 28));
        SND_TRY(sw(ctx, 0x8005B054, S2, SP, 24));
        SND_TRY(sw(ctx, 0x8005B058, S1, SP, 20));
        SND_TRY(sw(ctx, 0x8005B05C, S0, SP, 16));
        op(ctx, V0, 999);
        op(ctx, V0, reg(ctx, V0) - 1);
        PSX_GOTO(ctx, 0x8005B068);
    }
    // busy loop: bgez v0, self; addiu v0, v0, -1 (1,000 passes)
    PSX_RESUME(0x8005B068)
    PSX_BLOCK(ctx, 0x8005B068, 2) {
        steps(ctx, 1);
        const bool again = s32(reg(ctx, V0)) >= 0;
        op(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, again, 0x8005B068, 0x8005B070);
    }
    PSX_RESUME(0x8005B070)
    PSX_BLOCK(ctx, 0x8005B070, 14) {
        steps(ctx, 1);
        op(ctx, S2, ROOT_COUNTER_2);
        op(ctx, S1, 17640);
        SND_TRY(load_word(ctx, V1, TICK_MODE));
        op(ctx, V0, 6);
        op(ctx, AT, hi_part(TICK_LINE));
        sb(ctx, 0x8005B08C, V0, AT, lo_part(TICK_LINE));
        sb(ctx, 0x8005B090, ZERO, AT, lo_part(IN_VBLANK_SLOT));
        sb(ctx, 0x8005B094, ZERO, AT, lo_part(HALF_RATE));
        SND_TRY(sw(ctx, 0x8005B098, ZERO, AT, lo_part(CHAINED_VBLANK_HANDLER)));
        op(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 2, 0x8005B188, 0x8005B0A8);
    }
    PSX_RESUME(0x8005B0A8)
    PSX_BLOCK(ctx, 0x8005B0A8, 3) {
        op(ctx, V0, s32(reg(ctx, V1)) < 3 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B0C4, 0x8005B0B4);
    }
    PSX_RESUME(0x8005B0B4)
    PSX_BLOCK(ctx, 0x8005B0B4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005B114, 0x8005B0BC);
    }
    // 1 and negative values: the rate path
    PSX_RESUME(0x8005B0BC)
    PSX_BLOCK(ctx, 0x8005B0BC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005B124);
    }
    PSX_RESUME(0x8005B0C4)
    PSX_BLOCK(ctx, 0x8005B0C4, 3) {
        op(ctx, V0, 3);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 3, 0x8005B10C, 0x8005B0D0);
    }
    PSX_RESUME(0x8005B0D0)
    PSX_BLOCK(ctx, 0x8005B0D0, 3) {
        op(ctx, V0, 5);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 5, 0x8005B124, 0x8005B0DC);
    }
    // mode 5: the vertical blank
    PSX_RESUME(0x8005B0DC)
    PSX_BLOCK(ctx, 0x8005B0DC, 4) {
        op(ctx, AT, hi_part(TICK_LINE));
        sb(ctx, 0x8005B0E0, ZERO, AT, lo_part(TICK_LINE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8005B0FC, 0x8005B0EC);
    }
    PSX_RESUME(0x8005B0EC)
    PSX_BLOCK(ctx, 0x8005B0EC, 4) {
        steps(ctx, 1);
        op(ctx, S2, ROOT_COUNTER_3);
        steps(ctx, 1);
        op(ctx, S1, 1);
        PSX_GOTO(ctx, 0x8005B188);
    }
    PSX_RESUME(0x8005B0FC)
    PSX_BLOCK(ctx, 0x8005B0FC, 4) {
        op(ctx, V0, 1);
        op(ctx, AT, hi_part(IN_VBLANK_SLOT));
        steps(ctx, 1);
        sb(ctx, 0x8005B108, V0, AT, lo_part(IN_VBLANK_SLOT));
        PSX_GOTO(ctx, 0x8005B188);
    }
    PSX_RESUME(0x8005B10C)
    PSX_BLOCK(ctx, 0x8005B10C, 2) {
        steps(ctx, 1);
        op(ctx, S1, 35280);
        PSX_GOTO(ctx, 0x8005B188);
    }
    // mode 0: no tick
    PSX_RESUME(0x8005B114)
    PSX_BLOCK(ctx, 0x8005B114, 4) {
        op(ctx, V0, NO_TICK_LINE);
        op(ctx, AT, hi_part(TICK_LINE));
        steps(ctx, 1);
        sb(ctx, 0x8005B120, V0, AT, lo_part(TICK_LINE));
        PSX_GOTO(ctx, 0x8005B25C);
    }
    // rate path: manual_tick returns its value
    PSX_RESUME(0x8005B124)
    PSX_BLOCK(ctx, 0x8005B124, 5) {
        SND_TRY(load_word(ctx, V0, MANUAL_TICK));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B25C, 0x8005B138);
    }
    PSX_RESUME(0x8005B138)
    PSX_BLOCK(ctx, 0x8005B138, 6) {
        SND_TRY(load_word(ctx, V1, TICK_MODE));
        steps(ctx, 1);
        op(ctx, V0, s32(reg(ctx, V1)) < 70 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B178, 0x8005B150);
    }
    // below 70: twice the rate, every other interrupt skipped
    PSX_RESUME(0x8005B150)
    PSX_BLOCK(ctx, 0x8005B150, 10) {
        steps(ctx, 2);
        set(ctx, V0, 2116800);
        div(ctx, V0, V1);
        mflo(ctx, S1);
        op(ctx, AT, hi_part(HALF_RATE));
        lb(ctx, V0, AT, lo_part(HALF_RATE), false);
        op(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, 0x8005B16C, V0, AT, lo_part(HALF_RATE));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005B188);
    }
    PSX_RESUME(0x8005B178)
    PSX_BLOCK(ctx, 0x8005B178, 4) {
        steps(ctx, 2);
        set(ctx, V0, 4233600);
        div(ctx, V0, V1);
        mflo(ctx, S1);
        PSX_GOTO(ctx, 0x8005B188);
    }
    PSX_RESUME(0x8005B188)
    PSX_BLOCK(ctx, 0x8005B188, 5) {
        op(ctx, V0, hi_part(IN_VBLANK_SLOT));
        lb(ctx, V0, V0, lo_part(IN_VBLANK_SLOT), false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B1C4, 0x8005B19C);
    }
    // the vertical-blank slot
    PSX_RESUME(0x8005B19C)
    PSX_BLOCK(ctx, 0x8005B19C, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_ENTER, 0x8005B1A4);
    }
    PSX_RESUME(0x8005B1A4)
    PSX_BLOCK(ctx, 0x8005B1A4, 4) {
        SND_TRY(load_word(ctx, A0, TICK_HANDLER));
        call_pair(ctx);
        PSX_CALL(ctx, SET_SLOT4_HANDLER, 0x8005B1B4);
    }
    PSX_RESUME(0x8005B1B4)
    PSX_BLOCK(ctx, 0x8005B1B4, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_LEAVE, 0x8005B1BC);
    }
    PSX_RESUME(0x8005B1BC)
    PSX_BLOCK(ctx, 0x8005B1BC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005B25C);
    }
    // the counter, then the line's callback
    PSX_RESUME(0x8005B1C4)
    PSX_BLOCK(ctx, 0x8005B1C4, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_ENTER, 0x8005B1CC);
    }
    PSX_RESUME(0x8005B1CC)
    PSX_BLOCK(ctx, 0x8005B1CC, 2) {
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, COUNTER_CLEAR, 0x8005B1D4);
    }
    PSX_RESUME(0x8005B1D4)
    PSX_BLOCK(ctx, 0x8005B1D4, 4) {
        op(ctx, A0, reg(ctx, S2));
        op(ctx, A1, reg(ctx, S1) & 0xFFFF);
        steps(ctx, 1);
        op(ctx, A2, 0x1000);
        PSX_CALL(ctx, COUNTER_SET, 0x8005B1E4);
    }
    PSX_RESUME(0x8005B1E4)
    PSX_BLOCK(ctx, 0x8005B1E4, 5) {
        op(ctx, V0, hi_part(TICK_LINE));
        lb(ctx, V0, V0, lo_part(TICK_LINE), true);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B224, 0x8005B1F8);
    }
    // line 0: keep the previous callback, chain behind it
    PSX_RESUME(0x8005B1F8)
    PSX_BLOCK(ctx, 0x8005B1F8, 3) {
        op(ctx, A0, 0);
        steps(ctx, 1);
        op(ctx, A1, 0);
        PSX_CALL(ctx, SET_INTERRUPT_CALLBACK, 0x8005B204);
    }
    PSX_RESUME(0x8005B204)
    PSX_BLOCK(ctx, 0x8005B204, 6) {
        op(ctx, AT, hi_part(CHAINED_VBLANK_HANDLER));
        SND_TRY(sw(ctx, 0x8005B208, V0, AT, lo_part(CHAINED_VBLANK_HANDLER)));
        op(ctx, A0, 0);
        steps(ctx, 2);
        op(ctx, A1, VBLANK_CHAIN);
        PSX_CALL(ctx, SET_INTERRUPT_CALLBACK, 0x8005B21C);
    }
    PSX_RESUME(0x8005B21C)
    PSX_BLOCK(ctx, 0x8005B21C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005B254);
    }
    PSX_RESUME(0x8005B224)
    PSX_BLOCK(ctx, 0x8005B224, 6) {
        op(ctx, V1, hi_part(HALF_RATE));
        lb(ctx, V1, V1, lo_part(HALF_RATE), false);
        SND_TRY(load_word(ctx, A1, TICK_HANDLER));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005B244, 0x8005B23C);
    }
    PSX_RESUME(0x8005B23C)
    PSX_BLOCK(ctx, 0x8005B23C, 2) {
        steps(ctx, 1);
        op(ctx, A1, HALF_RATE_TICK);
        PSX_GOTO(ctx, 0x8005B244);
    }
    PSX_RESUME(0x8005B244)
    PSX_BLOCK(ctx, 0x8005B244, 4) {
        op(ctx, A0, hi_part(TICK_LINE));
        lb(ctx, A0, A0, lo_part(TICK_LINE), true);
        call_pair(ctx);
        PSX_CALL(ctx, SET_INTERRUPT_CALLBACK, 0x8005B254);
    }
    PSX_RESUME(0x8005B254)
    PSX_BLOCK(ctx, 0x8005B254, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_LEAVE, 0x8005B25C);
    }
    PSX_RESUME(0x8005B25C)
    PSX_BLOCK(ctx, 0x8005B25C, 6) {
        SND_TRY(lw(ctx, 0x8005B25C, RA, SP, 28));
        SND_TRY(lw(ctx, 0x8005B260, S2, SP, 24));
        SND_TRY(lw(ctx, 0x8005B264, S1, SP, 20));
        SND_TRY(lw(ctx, 0x8005B268, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start with the vertical-blank chain (a0 = 1). Frame: ra at sp+16.
//@psx routine sdk_sound::start_tick_chained 0x8005B27C:0x20
//@psx game 0x8005B27C sdk_sound::start_tick_chained
//@psx game-resume 0x8005B28C sdk_sound::start_tick_chained
void start_tick_chained(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_TICK_CHAINED)
    PSX_BLOCK(ctx, 0x8005B27C, 4) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005B280, RA, SP, 16));
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_CALL_NATIVE(ctx, START_TICK, 0x8005B28C, start_tick);
    }
    PSX_RESUME(0x8005B28C)
    PSX_BLOCK(ctx, 0x8005B28C, 3) {
        SND_TRY(lw(ctx, 0x8005B28C, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start with the vertical-blank slot (a0 = 0). Frame: ra at sp+16.
//@psx routine sdk_sound::start_tick_slot 0x8005B29C:0x20
//@psx game 0x8005B29C sdk_sound::start_tick_slot
//@psx game-resume 0x8005B2AC sdk_sound::start_tick_slot
void start_tick_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_TICK_SLOT)
    PSX_BLOCK(ctx, 0x8005B29C, 4) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005B2A0, RA, SP, 16));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, START_TICK, 0x8005B2AC, start_tick);
    }
    PSX_RESUME(0x8005B2AC)
    PSX_BLOCK(ctx, 0x8005B2AC, 3) {
        SND_TRY(lw(ctx, 0x8005B2AC, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Vertical-blank chain: the chained callback when there is one, then the tick handler
// (not tested for 0). Frame: s0 at sp+16, ra at sp+20.
//@psx routine sdk_sound::vblank_chain 0x8005B2BC:0x4C
//@psx game 0x8005B2BC sdk_sound::vblank_chain
//@psx game-resume 0x8005B2E0 sdk_sound::vblank_chain
//@psx game-resume 0x8005B2F0 sdk_sound::vblank_chain
void vblank_chain(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VBLANK_CHAIN)
    PSX_BLOCK(ctx, 0x8005B2BC, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005B2C0, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005B2C4, RA, SP, 20));
        SND_TRY(load_word(ctx, V0, CHAINED_VBLANK_HANDLER));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B2E0, 0x8005B2D8);
    }
    PSX_RESUME(0x8005B2D8)
    PSX_BLOCK(ctx, 0x8005B2D8, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x8005B2E0);
    }
    PSX_RESUME(0x8005B2E0)
    PSX_BLOCK(ctx, 0x8005B2E0, 4) {
        SND_TRY(load_word(ctx, V0, TICK_HANDLER));
        call_pair(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x8005B2F0);
    }
    PSX_RESUME(0x8005B2F0)
    PSX_BLOCK(ctx, 0x8005B2F0, 4) {
        SND_TRY(lw(ctx, 0x8005B2F0, RA, SP, 20));
        SND_TRY(lw(ctx, 0x8005B2F4, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Half rate: every other call runs the tick handler (half_phase toggles). Frame: ra at sp+16.
//@psx routine sdk_sound::half_rate_tick 0x8005B308:0x48
//@psx game 0x8005B308 sdk_sound::half_rate_tick
//@psx game-resume 0x8005B344 sdk_sound::half_rate_tick
void half_rate_tick(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HALF_RATE_TICK)
    PSX_BLOCK(ctx, 0x8005B308, 6) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005B30C, RA, SP, 16));
        SND_TRY(load_word(ctx, V0, HALF_PHASE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B330, 0x8005B320);
    }
    PSX_RESUME(0x8005B320)
    PSX_BLOCK(ctx, 0x8005B320, 4) {
        op(ctx, V0, 1);
        op(ctx, AT, hi_part(HALF_PHASE));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005B32C, V0, AT, lo_part(HALF_PHASE)));
        PSX_GOTO(ctx, 0x8005B344);
    }
    PSX_RESUME(0x8005B330)
    PSX_BLOCK(ctx, 0x8005B330, 5) {
        SND_TRY(load_word(ctx, V0, TICK_HANDLER));
        op(ctx, AT, hi_part(HALF_PHASE));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005B340, ZERO, AT, lo_part(HALF_PHASE)));
        PSX_CALL(ctx, reg(ctx, V0), 0x8005B344);
    }
    PSX_RESUME(0x8005B344)
    PSX_BLOCK(ctx, 0x8005B344, 3) {
        SND_TRY(lw(ctx, 0x8005B344, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Continues the mode routine in its shared body at address (natively while the text is
// intact).
#define SND_ENTER_MODE_BODY(ctx, address)                                                          \
    do {                                                                                           \
        rk::block_end(ctx, address);                                                               \
        (ctx)->pc = (address);                                                                     \
        if (psx_game_text_native_ok(address))                                                      \
            tick_mode_body(ctx, 0);                                                                \
        goto psx_exit_;                                                                            \
    } while (0)

// Tick mode: a0 = mode word (flag 0x1000: manual_tick, mode & 0xFFF). Rates from 6 on set
// sequencer_tick_rate directly, negative modes 60, codes 0-5 go through the game's table.
// a1 = the video standard for the cases. Frame: s0 at sp+16, ra at sp+20.
//@psx routine sdk_sound::set_tick_mode 0x8005C93C:0x148
//@psx game 0x8005C93C sdk_sound::set_tick_mode
//@psx game-resume 0x8005C950 sdk_sound::set_tick_mode
void set_tick_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TICK_MODE)
    PSX_BLOCK(ctx, 0x8005C93C, 5) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005C940, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005C944, RA, SP, 20));
        steps(ctx, 1);
        op(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, VIDEO_STANDARD, 0x8005C950);
    }
    PSX_RESUME(0x8005C950)
    PSX_BLOCK(ctx, 0x8005C950, 4) {
        op(ctx, A1, reg(ctx, V0));
        op(ctx, V0, reg(ctx, S0) & 0x1000);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005C978, 0x8005C960);
    }
    PSX_RESUME(0x8005C960)
    PSX_BLOCK(ctx, 0x8005C960, 6) {
        op(ctx, V0, 1);
        op(ctx, AT, hi_part(MANUAL_TICK));
        SND_TRY(sw(ctx, 0x8005C968, V0, AT, lo_part(MANUAL_TICK)));
        op(ctx, V0, reg(ctx, S0) & 0xFFF);
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005C974, V0, AT, lo_part(TICK_MODE)));
        PSX_GOTO(ctx, 0x8005C984);
    }
    PSX_RESUME(0x8005C978)
    PSX_BLOCK(ctx, 0x8005C978, 3) {
        op(ctx, AT, hi_part(MANUAL_TICK));
        SND_TRY(sw(ctx, 0x8005C97C, ZERO, AT, lo_part(MANUAL_TICK)));
        SND_TRY(sw(ctx, 0x8005C980, S0, AT, lo_part(TICK_MODE)));
        PSX_GOTO(ctx, 0x8005C984);
    }
    PSX_RESUME(0x8005C984)
    PSX_BLOCK(ctx, 0x8005C984, 6) {
        SND_TRY(load_word(ctx, V1, TICK_MODE));
        steps(ctx, 1);
        op(ctx, V0, s32(reg(ctx, V1)) < 6 ? 1 : 0);
        steps(ctx, 2);
        if (reg(ctx, V0) == 0)
            SND_ENTER_MODE_BODY(ctx, 0x8005CA6C);
        PSX_GOTO(ctx, 0x8005C99C);
    }
    PSX_RESUME(0x8005C99C)
    PSX_BLOCK(ctx, 0x8005C99C, 2) {
        steps(ctx, 1);
        const bool negative = s32(reg(ctx, V1)) < 0;
        op(ctx, V0, reg(ctx, V1) << 2);
        if (negative)
            SND_ENTER_MODE_BODY(ctx, 0x8005CA74);
        PSX_GOTO(ctx, 0x8005C9A4);
    }
    // the table jump: the case's entry becomes the next pc
    PSX_RESUME(0x8005C9A4)
    PSX_BLOCK(ctx, 0x8005C9A4, 6) {
        op(ctx, AT, hi_part(TICK_MODE_TABLE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, 0x8005C9AC, V0, AT, lo_part(TICK_MODE_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The mode routine's cases and common tail. a1 = the video standard (1: 50 hertz).
//@psx alias sdk_sound::tick_mode_body 0x8005C93C:0x148
//@psx game 0x8005C9C0 sdk_sound::tick_mode_body
//@psx game 0x8005C9E4 sdk_sound::tick_mode_body
//@psx game 0x8005CA04 sdk_sound::tick_mode_body
//@psx game 0x8005CA14 sdk_sound::tick_mode_body
//@psx game 0x8005CA24 sdk_sound::tick_mode_body
//@psx game 0x8005CA3C sdk_sound::tick_mode_body
//@psx game-resume 0x8005CA6C sdk_sound::tick_mode_body
//@psx game-resume 0x8005CA74 sdk_sound::tick_mode_body
void tick_mode_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // rate 50; tick_mode 5 under the 50-hertz standard, else 50
    PSX_ALIAS_ENTRY(0x8005C9C0)
    PSX_BLOCK(ctx, 0x8005C9C0, 6) {
        op(ctx, V0, 50);
        op(ctx, AT, hi_part(SEQUENCER_TICK_RATE));
        SND_TRY(sw(ctx, 0x8005C9C8, V0, AT, lo_part(SEQUENCER_TICK_RATE)));
        op(ctx, V1, 1);
        steps(ctx, 1);
        op(ctx, V0, 50);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x8005C9DC, 0x8005C9D8);
    }
    PSX_RESUME(0x8005C9D8)
    PSX_BLOCK(ctx, 0x8005C9D8, 1) {
        op(ctx, V0, 5);
        PSX_GOTO(ctx, 0x8005C9DC);
    }
    PSX_RESUME(0x8005C9DC)
    PSX_BLOCK(ctx, 0x8005C9DC, 2) {
        op(ctx, AT, hi_part(TICK_MODE));
        SND_TRY(sw(ctx, 0x8005C9E0, V0, AT, lo_part(TICK_MODE)));
        PSX_GOTO(ctx, 0x8005CA5C);
    }
    // rate 60; tick_mode 60 unless the standard is 0, then 5
    PSX_ALIAS_ENTRY(0x8005C9E4)
    PSX_BLOCK(ctx, 0x8005C9E4, 5) {
        op(ctx, V0, 60);
        op(ctx, AT, hi_part(SEQUENCER_TICK_RATE));
        SND_TRY(sw(ctx, 0x8005C9EC, V0, AT, lo_part(SEQUENCER_TICK_RATE)));
        steps(ctx, 1);
        op(ctx, V0, 60);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8005C9FC, 0x8005C9F8);
    }
    PSX_RESUME(0x8005C9F8)
    PSX_BLOCK(ctx, 0x8005C9F8, 1) {
        op(ctx, V0, 5);
        PSX_GOTO(ctx, 0x8005C9FC);
    }
    PSX_RESUME(0x8005C9FC)
    PSX_BLOCK(ctx, 0x8005C9FC, 2) {
        op(ctx, AT, hi_part(TICK_MODE));
        SND_TRY(sw(ctx, 0x8005CA00, V0, AT, lo_part(TICK_MODE)));
        PSX_GOTO(ctx, 0x8005CA5C);
    }
    PSX_ALIAS_ENTRY(0x8005CA04)
    PSX_BLOCK(ctx, 0x8005CA04, 4) {
        op(ctx, V0, 120);
        op(ctx, AT, hi_part(SEQUENCER_TICK_RATE));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005CA10, V0, AT, lo_part(SEQUENCER_TICK_RATE)));
        PSX_GOTO(ctx, 0x8005CA5C);
    }
    PSX_ALIAS_ENTRY(0x8005CA14)
    PSX_BLOCK(ctx, 0x8005CA14, 4) {
        op(ctx, V0, 240);
        op(ctx, AT, hi_part(SEQUENCER_TICK_RATE));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005CA20, V0, AT, lo_part(SEQUENCER_TICK_RATE)));
        PSX_GOTO(ctx, 0x8005CA5C);
    }
    // rate 50 under the 50-hertz standard, else 60
    PSX_ALIAS_ENTRY(0x8005CA24)
    PSX_BLOCK(ctx, 0x8005CA24, 3) {
        op(ctx, V1, 1);
        steps(ctx, 1);
        op(ctx, V0, 60);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x8005CA34, 0x8005CA30);
    }
    PSX_RESUME(0x8005CA30)
    PSX_BLOCK(ctx, 0x8005CA30, 1) {
        op(ctx, V0, 50);
        PSX_GOTO(ctx, 0x8005CA34);
    }
    PSX_RESUME(0x8005CA34)
    PSX_BLOCK(ctx, 0x8005CA34, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005CA54);
    }
    // the same, the test reversed
    PSX_ALIAS_ENTRY(0x8005CA3C)
    PSX_BLOCK(ctx, 0x8005CA3C, 3) {
        op(ctx, V1, 1);
        steps(ctx, 1);
        op(ctx, V0, 50);
        PSX_BRANCH(ctx, reg(ctx, A1) == 1, 0x8005CA4C, 0x8005CA48);
    }
    PSX_RESUME(0x8005CA48)
    PSX_BLOCK(ctx, 0x8005CA48, 1) {
        op(ctx, V0, 60);
        PSX_GOTO(ctx, 0x8005CA4C);
    }
    PSX_RESUME(0x8005CA4C)
    PSX_BLOCK(ctx, 0x8005CA4C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005CA54);
    }
    // sequencer_tick_rate := v0
    PSX_RESUME(0x8005CA54)
    PSX_BLOCK(ctx, 0x8005CA54, 2) {
        op(ctx, AT, hi_part(SEQUENCER_TICK_RATE));
        SND_TRY(sw(ctx, 0x8005CA58, V0, AT, lo_part(SEQUENCER_TICK_RATE)));
        PSX_GOTO(ctx, 0x8005CA5C);
    }
    PSX_RESUME(0x8005CA5C)
    PSX_BLOCK(ctx, 0x8005CA5C, 4) {
        SND_TRY(lw(ctx, 0x8005CA5C, RA, SP, 20));
        SND_TRY(lw(ctx, 0x8005CA60, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    // rates from 6 on
    PSX_RESUME(0x8005CA6C)
    PSX_BLOCK(ctx, 0x8005CA6C, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8005CA54);
    }
    // negative modes
    PSX_RESUME(0x8005CA74)
    PSX_BLOCK(ctx, 0x8005CA74, 2) {
        steps(ctx, 1);
        op(ctx, V0, 60);
        PSX_GOTO(ctx, 0x8005CA54);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace sdk_sound
