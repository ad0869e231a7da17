// Sound library start-up and shut-down: the interrupt-service start, the SPU set-up, the
// per-voice base notes, the DMA completion callback with the SPU transfer event, the register
// images and the sequencer defaults; shut-down takes the callback and the event down again.
// Also the software floating-point error report that sits among these routines.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Floating-point error report: a0 code, a1 detail, both kept; code 0x21 delivers
// 0xF4000002/0x301, code 0x22 0xF4000002/0x302. v0 = 0. Frame: ra at sp+16.
//@psx routine sdk_sound::fp_error_report 0x8005968C:0x64
//@psx game 0x8005968C sdk_sound::fp_error_report
//@psx game-resume 0x800596BC sdk_sound::fp_error_report
//@psx game-resume 0x800596E0 sdk_sound::fp_error_report
void fp_error_report(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FP_ERROR_REPORT)
    PSX_BLOCK(ctx, 0x8005968C, 8) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x80059690, RA, SP, 16));
        op(ctx, AT, hi_part(FP_ERROR_CODE));
        SND_TRY(sw(ctx, 0x80059698, A0, AT, lo_part(FP_ERROR_CODE)));
        SND_TRY(sw(ctx, 0x8005969C, A1, AT, lo_part(FP_ERROR_DETAIL)));
        op(ctx, V0, 0x21);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x800596C4, 0x800596AC);
    }
    PSX_RESUME(0x800596AC)
    PSX_BLOCK(ctx, 0x800596AC, 4) {
        steps(ctx, 2);
        set(ctx, A0, FP_ERROR_EVENT_CLASS);
        steps(ctx, 1);
        op(ctx, A1, 0x301);
        PSX_CALL(ctx, DELIVER_EVENT, 0x800596BC);
    }
    PSX_RESUME(0x800596BC)
    PSX_BLOCK(ctx, 0x800596BC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800596E0);
    }
    PSX_RESUME(0x800596C4)
    PSX_BLOCK(ctx, 0x800596C4, 3) {
        op(ctx, V0, 0x22);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x800596E0, 0x800596D0);
    }
    PSX_RESUME(0x800596D0)
    PSX_BLOCK(ctx, 0x800596D0, 4) {
        steps(ctx, 2);
        set(ctx, A0, FP_ERROR_EVENT_CLASS);
        steps(ctx, 1);
        op(ctx, A1, 0x302);
        PSX_CALL(ctx, DELIVER_EVENT, 0x800596E0);
    }
    PSX_RESUME(0x800596E0)
    PSX_BLOCK(ctx, 0x800596E0, 4) {
        SND_TRY(lw(ctx, 0x800596E0, RA, SP, 16));
        op(ctx, V0, 0);
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Register images into the 24 voices and the global registers, the voice table for 24
// voices, the sequencer storage cleared, sequencer defaults. Frame: ra at sp+16.
//@psx routine sdk_sound::register_defaults 0x8005A84C:0xE8
//@psx game 0x8005A84C sdk_sound::register_defaults
//@psx game-resume 0x8005A868 sdk_sound::register_defaults
//@psx game-resume 0x8005A870 sdk_sound::register_defaults
//@psx game-resume 0x8005A89C sdk_sound::register_defaults
//@psx game-resume 0x8005A8B8 sdk_sound::register_defaults
//@psx game-resume 0x8005A8C4 sdk_sound::register_defaults
void register_defaults(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REGISTER_DEFAULTS)
    // a0 = the first voice register, a1 = voice, a3 = the end of the voice image
    PSX_BLOCK(ctx, 0x8005A84C, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A850, RA, SP, 16));
        steps(ctx, 1);
        op(ctx, A0, SPU_VOICES);
        op(ctx, A1, 0);
        steps(ctx, 1);
        op(ctx, A3, DEFAULT_GLOBAL_REGISTERS);
        PSX_GOTO(ctx, 0x8005A868);
    }
    PSX_RESUME(0x8005A868)
    PSX_BLOCK(ctx, 0x8005A868, 2) {
        steps(ctx, 1);
        op(ctx, V1, DEFAULT_VOICE_REGISTERS);
        PSX_GOTO(ctx, 0x8005A870);
    }
    PSX_RESUME(0x8005A870)
    PSX_BLOCK(ctx, 0x8005A870, 5) {
        SND_TRY(lh(ctx, 0x8005A870, V0, V1, 0, false));
        op(ctx, V1, reg(ctx, V1) + 2);
        SND_TRY(sh(ctx, 0x8005A878, V0, A0, 0));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, A0) + 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A3), 0x8005A870, 0x8005A884);
    }
    PSX_RESUME(0x8005A884)
    PSX_BLOCK(ctx, 0x8005A884, 4) {
        op(ctx, A1, reg(ctx, A1) + 1);
        op(ctx, V0, s32(reg(ctx, A1)) < 24 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005A868, 0x8005A894);
    }
    // the global image follows the voice image; a0 runs on into 0x1F801D80
    PSX_RESUME(0x8005A894)
    PSX_BLOCK(ctx, 0x8005A894, 2) {
        op(ctx, V1, reg(ctx, A3));
        op(ctx, A2, reg(ctx, A3) + 32);
        PSX_GOTO(ctx, 0x8005A89C);
    }
    PSX_RESUME(0x8005A89C)
    PSX_BLOCK(ctx, 0x8005A89C, 5) {
        SND_TRY(lh(ctx, 0x8005A89C, V0, V1, 0, false));
        op(ctx, V1, reg(ctx, V1) + 2);
        SND_TRY(sh(ctx, 0x8005A8A4, V0, A0, 0));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, A0) + 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A2), 0x8005A89C, 0x8005A8B0);
    }
    PSX_RESUME(0x8005A8B0)
    PSX_BLOCK(ctx, 0x8005A8B0, 2) {
        steps(ctx, 1);
        op(ctx, A0, 24);
        PSX_CALL(ctx, VOICE_TABLE_SETUP, 0x8005A8B8);
    }
    PSX_RESUME(0x8005A8B8)
    PSX_BLOCK(ctx, 0x8005A8B8, 3) {
        steps(ctx, 1);
        op(ctx, V1, SEQUENCER_STORAGE);
        op(ctx, A0, 31);
        PSX_GOTO(ctx, 0x8005A8C4);
    }
    // one 64-byte record per pass, highest word first
    PSX_RESUME(0x8005A8C4)
    PSX_BLOCK(ctx, 0x8005A8C4, 19) {
        for (int16_t off = 60; off >= 0; off -= 4)
            SND_TRY(sw(ctx, here(), ZERO, V1, off));
        op(ctx, A0, reg(ctx, A0) - 1);
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, V1) + 64);
        PSX_BRANCH(ctx, s32(reg(ctx, A0)) >= 0, 0x8005A8C4, 0x8005A910);
    }
    PSX_RESUME(0x8005A910)
    PSX_BLOCK(ctx, 0x8005A910, 8) {
        op(ctx, V0, 60);
        op(ctx, AT, hi_part(SEQUENCER_TICK_RATE));
        SND_TRY(sw(ctx, 0x8005A918, V0, AT, lo_part(SEQUENCER_TICK_RATE)));
        SND_TRY(sw(ctx, 0x8005A91C, ZERO, AT, lo_part(OPEN_SEQUENCE_MASK)));
        SND_TRY(lw(ctx, 0x8005A920, RA, SP, 16));
        SND_TRY(sw(ctx, 0x8005A924, ZERO, AT, lo_part(SOUND_BUSY)));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start-up: the service table's entry +0x0C (a0-a3 as the caller left them), the library
// reset, the register defaults. Frame: ra at sp+16.
//@psx routine sdk_sound::library_start 0x8005A93C:0x30
//@psx game 0x8005A93C sdk_sound::library_start
//@psx game-resume 0x8005A94C sdk_sound::library_start
//@psx game-resume 0x8005A954 sdk_sound::library_start
//@psx game-resume 0x8005A95C sdk_sound::library_start
void library_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIBRARY_START)
    PSX_BLOCK(ctx, 0x8005A93C, 4) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A940, RA, SP, 16));
        call_pair(ctx);
        PSX_CALL(ctx, SERVICE_START, 0x8005A94C);
    }
    PSX_RESUME(0x8005A94C)
    PSX_BLOCK(ctx, 0x8005A94C, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, LIBRARY_START_INNER, 0x8005A954, library_start_inner);
    }
    PSX_RESUME(0x8005A954)
    PSX_BLOCK(ctx, 0x8005A954, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, REGISTER_DEFAULTS, 0x8005A95C, register_defaults);
    }
    PSX_RESUME(0x8005A95C)
    PSX_BLOCK(ctx, 0x8005A95C, 3) {
        SND_TRY(lw(ctx, 0x8005A95C, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The library reset with a0 = 0. Frame: ra at sp+16.
//@psx routine sdk_sound::library_start_inner 0x8005A96C:0x20
//@psx game 0x8005A96C sdk_sound::library_start_inner
//@psx game-resume 0x8005A97C sdk_sound::library_start_inner
void library_start_inner(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIBRARY_START_INNER)
    PSX_BLOCK(ctx, 0x8005A96C, 4) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A970, RA, SP, 16));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, LIBRARY_RESET, 0x8005A97C, library_reset);
    }
    PSX_RESUME(0x8005A97C)
    PSX_BLOCK(ctx, 0x8005A97C, 3) {
        SND_TRY(lw(ctx, 0x8005A97C, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Library reset: a0 = keep flag for the SPU set-up (0 also resets the base notes); then the
// transfer event, the reverb work area and the state words. Frame: s0 at sp+16, ra at sp+20.
//@psx routine sdk_sound::library_reset 0x8005A98C:0xE8
//@psx game 0x8005A98C sdk_sound::library_reset
//@psx game-resume 0x8005A9A0 sdk_sound::library_reset
//@psx game-resume 0x8005A9A8 sdk_sound::library_reset
//@psx game-resume 0x8005A9C0 sdk_sound::library_reset
//@psx game-resume 0x8005A9D8 sdk_sound::library_reset
//@psx game-resume 0x8005AA10 sdk_sound::library_reset
void library_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIBRARY_RESET)
    PSX_BLOCK(ctx, 0x8005A98C, 5) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A990, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005A994, RA, SP, 20));
        steps(ctx, 1);
        op(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, SERVICE_START, 0x8005A9A0);
    }
    PSX_RESUME(0x8005A9A0)
    PSX_BLOCK(ctx, 0x8005A9A0, 2) {
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, SPU_INIT, 0x8005A9A8, spu_init);
    }
    PSX_RESUME(0x8005A9A8)
    PSX_BLOCK(ctx, 0x8005A9A8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x8005A9D0, 0x8005A9B0);
    }
    // 0xC000 into the 24 base notes, from the last down
    PSX_RESUME(0x8005A9B0)
    PSX_BLOCK(ctx, 0x8005A9B0, 4) {
        op(ctx, V1, 0xC000);
        steps(ctx, 1);
        op(ctx, V0, VOICE_BASE_NOTES + 46);
        op(ctx, A0, 23);
        PSX_GOTO(ctx, 0x8005A9C0);
    }
    PSX_RESUME(0x8005A9C0)
    PSX_BLOCK(ctx, 0x8005A9C0, 4) {
        SND_TRY(sh(ctx, 0x8005A9C0, V1, V0, 0));
        op(ctx, A0, reg(ctx, A0) - 1);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) - 2);
        PSX_BRANCH(ctx, s32(reg(ctx, A0)) >= 0, 0x8005A9C0, 0x8005A9D0);
    }
    PSX_RESUME(0x8005A9D0)
    PSX_BLOCK(ctx, 0x8005A9D0, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, LIBRARY_OPEN, 0x8005A9D8, library_open);
    }
    PSX_RESUME(0x8005A9D8)
    PSX_BLOCK(ctx, 0x8005A9D8, 14) {
        SND_TRY(load_word(ctx, A1, REVERB_WORK_START_DEFAULT));
        op(ctx, AT, hi_part(LIBRARY_STATE_13C));
        SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(LIBRARY_STATE_13C)));
        SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(ALLOCATOR_FLAG)));
        SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(LIBRARY_STATE_RECORD)));
        SND_TRY(sh(ctx, here(), ZERO, AT, lo_part(LIBRARY_STATE_RECORD + 4)));
        SND_TRY(sh(ctx, here(), ZERO, AT, lo_part(LIBRARY_STATE_RECORD + 6)));
        SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(LIBRARY_STATE_RECORD + 8)));
        SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(LIBRARY_STATE_RECORD + 12)));
        SND_TRY(sw(ctx, here(), A1, AT, lo_part(REVERB_WORK_START)));
        op(ctx, A0, 0xD1);
        steps(ctx, 1);
        op(ctx, A2, 0);
        PSX_CALL_NATIVE(ctx, WRITE_REGISTER, 0x8005AA10, write_register);
    }
    PSX_RESUME(0x8005AA10)
    PSX_BLOCK(ctx, 0x8005AA10, 14) {
        op(ctx, AT, hi_part(ALLOCATOR_WORD_1A8));
        for (uint32_t word : {ALLOCATOR_WORD_1A8, ALLOCATOR_WORD_1AC, ALLOCATOR_WORD_1B0, TRANSFER_SETUP_WORD,
                              TRANSFER_MODE, VOICE_STATE_134, KEY_VOICE_MASK_160, KEY_VOICE_MASK_15C, KEY_FLAG_WORD})
            SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(word)));
        SND_TRY(lw(ctx, here(), RA, SP, 20));
        SND_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Transfer event set-up, once: spu_library_open := 1 (before the critical section), the DMA
// callback, the SPU transfer event opened and enabled. Frame: ra at sp+16.
//@psx routine sdk_sound::library_open 0x8005AA74:0x70
//@psx game 0x8005AA74 sdk_sound::library_open
//@psx game-resume 0x8005AA9C sdk_sound::library_open
//@psx game-resume 0x8005AAA8 sdk_sound::library_open
//@psx game-resume 0x8005AAC0 sdk_sound::library_open
//@psx game-resume 0x8005AAD0 sdk_sound::library_open
//@psx game-resume 0x8005AAD8 sdk_sound::library_open
void library_open(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIBRARY_OPEN)
    PSX_BLOCK(ctx, 0x8005AA74, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005AA78, RA, SP, 16));
        SND_TRY(load_word(ctx, V0, SPU_LIBRARY_OPEN));
        steps(ctx, 2);
        op(ctx, AT, hi_part(SPU_LIBRARY_OPEN));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005AAD8, 0x8005AA90);
    }
    PSX_RESUME(0x8005AA90)
    PSX_BLOCK(ctx, 0x8005AA90, 3) {
        op(ctx, V0, 1);
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005AA98, V0, AT, lo_part(SPU_LIBRARY_OPEN)));
        PSX_CALL(ctx, CRITICAL_ENTER, 0x8005AA9C);
    }
    PSX_RESUME(0x8005AA9C)
    PSX_BLOCK(ctx, 0x8005AA9C, 3) {
        steps(ctx, 3);  // lui a0; jal; addiu a0
        set(ctx, A0, DMA_DONE);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_CALLBACK, 0x8005AAA8, set_transfer_callback);
    }
    PSX_RESUME(0x8005AAA8)
    PSX_BLOCK(ctx, 0x8005AAA8, 6) {
        steps(ctx, 2);
        set(ctx, A0, SPU_TRANSFER_EVENT_CLASS);
        op(ctx, A1, SPU_TRANSFER_EVENT_SPEC);
        op(ctx, A2, 0x2000);
        steps(ctx, 1);
        op(ctx, A3, 0);
        PSX_CALL(ctx, OPEN_EVENT, 0x8005AAC0);
    }
    PSX_RESUME(0x8005AAC0)
    PSX_BLOCK(ctx, 0x8005AAC0, 4) {
        op(ctx, A0, reg(ctx, V0));
        op(ctx, AT, hi_part(SPU_TRANSFER_EVENT));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005AACC, V0, AT, lo_part(SPU_TRANSFER_EVENT)));
        PSX_CALL(ctx, ENABLE_EVENT, 0x8005AAD0);
    }
    PSX_RESUME(0x8005AAD0)
    PSX_BLOCK(ctx, 0x8005AAD0, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_LEAVE, 0x8005AAD8);
    }
    PSX_RESUME(0x8005AAD8)
    PSX_BLOCK(ctx, 0x8005AAD8, 3) {
        SND_TRY(lw(ctx, 0x8005AAD8, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// DMA channel 4 callback: a0 = routine (0 removes it), through the service entry +0x04.
// Frame: ra at sp+16.
//@psx routine sdk_sound::set_transfer_callback 0x8005AAEC:0x24
//@psx game 0x8005AAEC sdk_sound::set_transfer_callback
//@psx game-resume 0x8005AB00 sdk_sound::set_transfer_callback
void set_transfer_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TRANSFER_CALLBACK)
    PSX_BLOCK(ctx, 0x8005AAEC, 5) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005AAF0, RA, SP, 16));
        op(ctx, A1, reg(ctx, A0));
        steps(ctx, 1);
        op(ctx, A0, 4);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x8005AB00);
    }
    PSX_RESUME(0x8005AB00)
    PSX_BLOCK(ctx, 0x8005AB00, 3) {
        SND_TRY(lw(ctx, 0x8005AB00, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Shut-down entry. Frame: ra at sp+16.
//@psx routine sdk_sound::library_stop 0x8005AB1C:0x20
//@psx game 0x8005AB1C sdk_sound::library_stop
//@psx game-resume 0x8005AB2C sdk_sound::library_stop
void library_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIBRARY_STOP)
    PSX_BLOCK(ctx, 0x8005AB1C, 4) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005AB20, RA, SP, 16));
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, LIBRARY_CLOSE, 0x8005AB2C, library_close);
    }
    PSX_RESUME(0x8005AB2C)
    PSX_BLOCK(ctx, 0x8005AB2C, 3) {
        SND_TRY(lw(ctx, 0x8005AB2C, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Shut-down, only while spu_library_open is exactly 1: cleared before the critical section,
// callbacks cleared, slot 4 emptied, the event closed and then disabled (the same handle).
// Frame: ra at sp+16.
//@psx routine sdk_sound::library_close 0x8005AB3C:0x74
//@psx game 0x8005AB3C sdk_sound::library_close
//@psx game-resume 0x8005AB60 sdk_sound::library_close
//@psx game-resume 0x8005AB74 sdk_sound::library_close
//@psx game-resume 0x8005AB84 sdk_sound::library_close
//@psx game-resume 0x8005AB94 sdk_sound::library_close
//@psx game-resume 0x8005AB9C sdk_sound::library_close
void library_close(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIBRARY_CLOSE)
    PSX_BLOCK(ctx, 0x8005AB3C, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005AB40, RA, SP, 16));
        SND_TRY(load_word(ctx, V1, SPU_LIBRARY_OPEN));
        op(ctx, V0, 1);
        steps(ctx, 1);
        op(ctx, AT, hi_part(SPU_LIBRARY_OPEN));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005AB9C, 0x8005AB58);
    }
    PSX_RESUME(0x8005AB58)
    PSX_BLOCK(ctx, 0x8005AB58, 2) {
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005AB5C, ZERO, AT, lo_part(SPU_LIBRARY_OPEN)));
        PSX_CALL(ctx, CRITICAL_ENTER, 0x8005AB60);
    }
    PSX_RESUME(0x8005AB60)
    PSX_BLOCK(ctx, 0x8005AB60, 5) {
        op(ctx, AT, hi_part(TRANSFER_CALLBACK));
        SND_TRY(sw(ctx, 0x8005AB64, ZERO, AT, lo_part(TRANSFER_CALLBACK)));
        SND_TRY(sw(ctx, 0x8005AB68, ZERO, AT, lo_part(AUX_CALLBACK)));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_CALLBACK, 0x8005AB74, set_transfer_callback);
    }
    PSX_RESUME(0x8005AB74)
    PSX_BLOCK(ctx, 0x8005AB74, 4) {
        SND_TRY(load_word(ctx, A0, SPU_TRANSFER_EVENT));
        call_pair(ctx);
        PSX_CALL(ctx, CLOSE_EVENT, 0x8005AB84);
    }
    PSX_RESUME(0x8005AB84)
    PSX_BLOCK(ctx, 0x8005AB84, 4) {
        SND_TRY(load_word(ctx, A0, SPU_TRANSFER_EVENT));
        call_pair(ctx);
        PSX_CALL(ctx, DISABLE_EVENT, 0x8005AB94);
    }
    PSX_RESUME(0x8005AB94)
    PSX_BLOCK(ctx, 0x8005AB94, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CRITICAL_LEAVE, 0x8005AB9C);
    }
    PSX_RESUME(0x8005AB9C)
    PSX_BLOCK(ctx, 0x8005AB9C, 3) {
        SND_TRY(lw(ctx, 0x8005AB9C, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
