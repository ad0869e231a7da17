// Sound-bank close (its SPU area back to the area table), the transfer status that ends the
// transfer lock once the SPU transfer event has arrived (optionally waiting for it), and the
// mono flag.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_word;
using sdk_sound::store_word;

// Mono: both sides take the larger volume. v0 = 1.
//@psx routine sdk_voices::set_mono 0x8006136C:0x10
//@psx game 0x8006136C sdk_voices::set_mono
void set_mono(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_MONO)
    PSX_BLOCK(ctx, 0x8006136C, 4) {
        op(ctx, V0, 1);
        op(ctx, AT, hi_part(MONO_FLAG));
        steps(ctx, 1);
        SND_TRY(sh(ctx, here(), V0, AT, lo_part(MONO_FLAG)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stereo (v0 unchanged).
//@psx routine sdk_voices::set_stereo 0x8006137C:0x10
//@psx game 0x8006137C sdk_voices::set_stereo
void set_stereo(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_STEREO)
    PSX_BLOCK(ctx, 0x8006137C, 3) {
        op(ctx, AT, hi_part(MONO_FLAG));
        steps(ctx, 1);
        SND_TRY(sh(ctx, here(), ZERO, AT, lo_part(MONO_FLAG)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = bank id: a ready bank (state 1) gives its area back and becomes free; ids 16 and above
// and other states are ignored. s0 = id. Frame 0x18: s0 at sp+0x10, ra at sp+0x14.
//@psx routine sdk_voices::close_bank 0x8006138C:0x80
//@psx game 0x8006138C sdk_voices::close_bank
//@psx game-resume 0x8006139C sdk_voices::close_bank
//@psx game-resume 0x800613A4 sdk_voices::close_bank
//@psx game-resume 0x800613CC sdk_voices::close_bank
//@psx game-resume 0x800613E0 sdk_voices::close_bank
//@psx game-resume 0x800613FC sdk_voices::close_bank
void close_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSE_BANK)
    PSX_BLOCK(ctx, 0x8006138C, 4) {
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V1, reg(ctx, V0) < BANK_SLOTS ? 1 : 0);
        steps(ctx, 1);
        op(ctx, T0, reg(ctx, A0) << 16);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006139C, 0x800613A4);
    }
    PSX_RESUME(0x8006139C)
    PSX_BLOCK(ctx, 0x8006139C, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800613A4)
    PSX_BLOCK(ctx, 0x800613A4, 10) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        op(ctx, S0, sx16(reg(ctx, T0) >> 16));
        op(ctx, AT, hi_part(BANK_STATE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, S0));
        lb(ctx, V1, AT, lo_part(BANK_STATE), false);
        op(ctx, V0, BANK_READY);
        steps(ctx, 1);
        const bool ready = reg(ctx, V1) == reg(ctx, V0);
        op(ctx, V0, reg(ctx, S0) << 2);
        PSX_BRANCH(ctx, !ready, 0x800613FC, 0x800613CC);
    }
    PSX_RESUME(0x800613CC)
    PSX_BLOCK(ctx, 0x800613CC, 5) {
        op(ctx, AT, hi_part(BANK_SPU_ADDRESS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, here(), A0, AT, lo_part(BANK_SPU_ADDRESS)));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, FREE_AREA, 0x800613E0, free_area);
    }
    // State 0 and the open count down; v0 = the count - 1 as a word.
    PSX_RESUME(0x800613E0)
    PSX_BLOCK(ctx, 0x800613E0, 7) {
        op(ctx, AT, hi_part(BANK_STATE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, S0));
        sb(ctx, here(), ZERO, AT, lo_part(BANK_STATE));
        op(ctx, V1, hi_part(OPEN_BANKS));
        SND_TRY(lh(ctx, here(), V0, V1, lo_part(OPEN_BANKS), false));
        op(ctx, V0, reg(ctx, V0) - 1);
        SND_TRY(sh(ctx, here(), V0, V1, lo_part(OPEN_BANKS)));
        PSX_GOTO(ctx, 0x800613FC);
    }
    PSX_RESUME(0x800613FC)
    PSX_BLOCK(ctx, 0x800613FC, 4) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = wait flag (s16): the transfer status as s16. Frame 0x18: ra at sp+0x10.
//@psx routine sdk_voices::transfer_status 0x8006225C:0x30
//@psx game 0x8006225C sdk_voices::transfer_status
//@psx game-resume 0x80062274 sdk_voices::transfer_status
void transfer_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TRANSFER_STATUS)
    PSX_BLOCK(ctx, 0x8006225C, 6) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        op(ctx, A0, reg(ctx, A0) << 16);
        op(ctx, A0, sx16(reg(ctx, A0) >> 16));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, TRANSFER_STATUS_WORD, 0x80062274, transfer_status_word);
    }
    PSX_RESUME(0x80062274)
    PSX_BLOCK(ctx, 0x80062274, 5) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = wait flag: 1 when the last transfer has ended (data-port mode, idle, or the SPU
// transfer event seen, which gives the lock back), else 0; a0 = 1 waits for the event.
// s0 = a0. Frame 0x18: s0 at sp+0x10, ra at sp+0x14.
//@psx routine sdk_voices::transfer_status_word 0x8006228C:0xB0
//@psx game 0x8006228C sdk_voices::transfer_status_word
//@psx game-resume 0x800622B0 sdk_voices::transfer_status_word
//@psx game-resume 0x800622C0 sdk_voices::transfer_status_word
//@psx game-resume 0x800622D0 sdk_voices::transfer_status_word
//@psx game-resume 0x800622DC sdk_voices::transfer_status_word
//@psx game-resume 0x800622E4 sdk_voices::transfer_status_word
//@psx game-resume 0x800622F4 sdk_voices::transfer_status_word
//@psx game-resume 0x80062300 sdk_voices::transfer_status_word
//@psx game-resume 0x8006230C sdk_voices::transfer_status_word
void transfer_status_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TRANSFER_STATUS_WORD)
    PSX_BLOCK(ctx, 0x8006228C, 9) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        op(ctx, S0, reg(ctx, A0));
        SND_TRY(load_word(ctx, V1, sdk_sound::TRANSFER_SETUP_WORD));
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8006230C, 0x800622B0);
    }
    PSX_RESUME(0x800622B0)
    PSX_BLOCK(ctx, 0x800622B0, 4) {
        SND_TRY(load_word(ctx, V1, sdk_sound::TRANSFER_IDLE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8006230C, 0x800622C0);
    }
    PSX_RESUME(0x800622C0)
    PSX_BLOCK(ctx, 0x800622C0, 4) {
        SND_TRY(load_word(ctx, A0, sdk_sound::SPU_TRANSFER_EVENT));
        steps(ctx, 2);
        PSX_CALL(ctx, TEST_EVENT, 0x800622D0);
    }
    PSX_RESUME(0x800622D0)
    PSX_BLOCK(ctx, 0x800622D0, 3) {
        op(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V1), 0x800622F4, 0x800622DC);
    }
    // a0 = 1: test again until the event has arrived.
    PSX_RESUME(0x800622DC)
    PSX_BLOCK(ctx, 0x800622DC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80062300, 0x800622E4);
    }
    PSX_RESUME(0x800622E4)
    PSX_BLOCK(ctx, 0x800622E4, 4) {
        SND_TRY(load_word(ctx, A0, sdk_sound::SPU_TRANSFER_EVENT));
        steps(ctx, 2);
        PSX_CALL(ctx, TEST_EVENT, 0x800622DC);
    }
    PSX_RESUME(0x800622F4)
    PSX_BLOCK(ctx, 0x800622F4, 3) {
        op(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006230C, 0x80062300);
    }
    PSX_RESUME(0x80062300)
    PSX_BLOCK(ctx, 0x80062300, 3) {
        op(ctx, V0, 1);
        SND_TRY(store_word(ctx, V0, sdk_sound::TRANSFER_IDLE));
        PSX_GOTO(ctx, 0x8006230C);
    }
    PSX_RESUME(0x8006230C)
    PSX_BLOCK(ctx, 0x8006230C, 4) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
