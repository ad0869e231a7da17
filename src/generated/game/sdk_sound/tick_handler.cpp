// The sequencer tick handler, run at interrupt level once per tick under sound_busy: the
// voice service, then every open sequence's tracks with the services their flags ask for;
// and the tempo-ramp service.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Tick handler. s0 = sequence, s1 = track, s2 = track * 0xB0, s3 = the sequence's table
// word address, s4/s5 = sequence and track as 16-bit signed arguments.
// Frame: s0-s7 at sp+16..44, fp at sp+48, ra at sp+52.
//@psx routine sdk_sound::tick_handler 0x8005B35C:0x270
//@psx game 0x8005B35C sdk_sound::tick_handler
//@psx game-resume 0x8005B3B0 sdk_sound::tick_handler
//@psx game-resume 0x8005B3C4 sdk_sound::tick_handler
//@psx game-resume 0x8005B410 sdk_sound::tick_handler
//@psx game-resume 0x8005B450 sdk_sound::tick_handler
//@psx game-resume 0x8005B474 sdk_sound::tick_handler
//@psx game-resume 0x8005B498 sdk_sound::tick_handler
//@psx game-resume 0x8005B4BC sdk_sound::tick_handler
//@psx game-resume 0x8005B4E0 sdk_sound::tick_handler
//@psx game-resume 0x8005B504 sdk_sound::tick_handler
//@psx game-resume 0x8005B528 sdk_sound::tick_handler
//@psx game-resume 0x8005B54C sdk_sound::tick_handler
void tick_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TICK_HANDLER_ROUTINE)
    // a tick finding sound_busy = 1 is dropped whole
    PSX_BLOCK(ctx, 0x8005B35C, 5) {
        SND_TRY(load_word(ctx, V1, SOUND_BUSY));
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0x8005B378, 0x8005B370);
    }
    PSX_RESUME(0x8005B370)
    PSX_BLOCK(ctx, 0x8005B370, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005B378)
    PSX_BLOCK(ctx, 0x8005B378, 14) {
        op(ctx, SP, reg(ctx, SP) - 56);
        int16_t slot = 16;
        for (uint32_t r : {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}) {
            SND_TRY(sw(ctx, here(), r, SP, slot));
            slot = static_cast<int16_t>(slot + 4);
        }
        op(ctx, AT, hi_part(SOUND_BUSY));
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(SOUND_BUSY)));
        PSX_CALL(ctx, VOICE_SERVICE, 0x8005B3B0);
    }
    PSX_RESUME(0x8005B3B0)
    PSX_BLOCK(ctx, 0x8005B3B0, 5) {
        SND_TRY(load_half(ctx, V0, SEQUENCE_COUNT, true));
        steps(ctx, 2);
        op(ctx, S0, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005B590, 0x8005B3C4);
    }
    // per sequence: its bit (s mod 32) of open_sequence_mask
    PSX_RESUME(0x8005B3C4)
    PSX_BLOCK(ctx, 0x8005B3C4, 7) {
        SND_TRY(load_word(ctx, V0, OPEN_SEQUENCE_MASK));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, S0) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B574, 0x8005B3E4);
    }
    PSX_RESUME(0x8005B3E4)
    PSX_BLOCK(ctx, 0x8005B3E4, 5) {
        SND_TRY(load_half(ctx, V0, TRACKS_PER_SEQUENCE, true));
        steps(ctx, 2);
        op(ctx, S1, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005B574, 0x8005B3F8);
    }
    PSX_RESUME(0x8005B3F8)
    PSX_BLOCK(ctx, 0x8005B3F8, 6) {
        op(ctx, V0, reg(ctx, S0) << 2);
        op(ctx, AT, hi_part(SEQUENCE_TRACKS));
        op(ctx, AT, reg(ctx, AT) + lo_part(SEQUENCE_TRACKS));
        op(ctx, S3, reg(ctx, AT) + reg(ctx, V0));
        steps(ctx, 1);
        op(ctx, S4, sx16(reg(ctx, S0)));
        PSX_GOTO(ctx, 0x8005B410);
    }
    // per track
    PSX_RESUME(0x8005B410)
    PSX_BLOCK(ctx, 0x8005B410, 7) {
        const uint32_t t = reg(ctx, S1);
        op(ctx, V0, t << 1);
        op(ctx, V0, reg(ctx, V0) + t);
        op(ctx, V0, reg(ctx, V0) << 2);
        op(ctx, V0, reg(ctx, V0) - t);
        op(ctx, S2, reg(ctx, V0) << 4);
        steps(ctx, 1);
        op(ctx, S5, sx16(t));
        PSX_GOTO(ctx, 0x8005B42C);
    }
    // the stream advance (0x1): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B42C)
    PSX_BLOCK(ctx, 0x8005B42C, 6) {
        SND_TRY(lw(ctx, 0x8005B42C, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B434, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B4E0, 0x8005B444);
    }
    PSX_RESUME(0x8005B444)
    PSX_BLOCK(ctx, 0x8005B444, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, ADVANCE_TRACK, 0x8005B450);
    }
    // volume ramp up (0x10): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B450)
    PSX_BLOCK(ctx, 0x8005B450, 6) {
        SND_TRY(lw(ctx, 0x8005B450, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B458, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x10);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B474, 0x8005B468);
    }
    PSX_RESUME(0x8005B468)
    PSX_BLOCK(ctx, 0x8005B468, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, VOLUME_RAMP_UP, 0x8005B474);
    }
    // volume ramp down (0x20): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B474)
    PSX_BLOCK(ctx, 0x8005B474, 6) {
        SND_TRY(lw(ctx, 0x8005B474, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B47C, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x20);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B498, 0x8005B48C);
    }
    PSX_RESUME(0x8005B48C)
    PSX_BLOCK(ctx, 0x8005B48C, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, VOLUME_RAMP_DOWN, 0x8005B498);
    }
    // tempo ramp (0x40): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B498)
    PSX_BLOCK(ctx, 0x8005B498, 6) {
        SND_TRY(lw(ctx, 0x8005B498, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B4A0, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x40);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B4BC, 0x8005B4B0);
    }
    PSX_RESUME(0x8005B4B0)
    PSX_BLOCK(ctx, 0x8005B4B0, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, TEMPO_RAMP, 0x8005B4BC);
    }
    // tempo ramp, second request (0x80): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B4BC)
    PSX_BLOCK(ctx, 0x8005B4BC, 6) {
        SND_TRY(lw(ctx, 0x8005B4BC, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B4C4, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x80);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B4E0, 0x8005B4D4);
    }
    PSX_RESUME(0x8005B4D4)
    PSX_BLOCK(ctx, 0x8005B4D4, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, TEMPO_RAMP, 0x8005B4E0);
    }
    // silence (0x2): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B4E0)
    PSX_BLOCK(ctx, 0x8005B4E0, 6) {
        SND_TRY(lw(ctx, 0x8005B4E0, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B4E8, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B504, 0x8005B4F8);
    }
    PSX_RESUME(0x8005B4F8)
    PSX_BLOCK(ctx, 0x8005B4F8, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, SILENCE_TRACK, 0x8005B504);
    }
    // resume (0x8): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B504)
    PSX_BLOCK(ctx, 0x8005B504, 6) {
        SND_TRY(lw(ctx, 0x8005B504, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B50C, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x8);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B528, 0x8005B51C);
    }
    PSX_RESUME(0x8005B51C)
    PSX_BLOCK(ctx, 0x8005B51C, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, RESUME_TRACK, 0x8005B528);
    }
    // stop (0x4): the record from the table word, flags read afresh
    PSX_RESUME(0x8005B528)
    PSX_BLOCK(ctx, 0x8005B528, 6) {
        SND_TRY(lw(ctx, 0x8005B528, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(lw(ctx, 0x8005B530, V0, V0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & 0x4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B558, 0x8005B540);
    }
    PSX_RESUME(0x8005B540)
    PSX_BLOCK(ctx, 0x8005B540, 3) {
        op(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, STOP_TRACK, 0x8005B54C);
    }
    // after a stop the whole flags word is 0
    PSX_RESUME(0x8005B54C)
    PSX_BLOCK(ctx, 0x8005B54C, 3) {
        SND_TRY(lw(ctx, 0x8005B54C, V0, S3, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SND_TRY(sw(ctx, 0x8005B554, ZERO, V0, TR_FLAGS));
        PSX_GOTO(ctx, 0x8005B558);
    }
    PSX_RESUME(0x8005B558)
    PSX_BLOCK(ctx, 0x8005B558, 7) {
        op(ctx, S1, reg(ctx, S1) + 1);
        SND_TRY(load_half(ctx, V0, TRACKS_PER_SEQUENCE, true));
        steps(ctx, 1);
        op(ctx, V0, s32(reg(ctx, S1)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B410, 0x8005B574);
    }
    PSX_RESUME(0x8005B574)
    PSX_BLOCK(ctx, 0x8005B574, 7) {
        op(ctx, S0, reg(ctx, S0) + 1);
        SND_TRY(load_half(ctx, V0, SEQUENCE_COUNT, true));
        steps(ctx, 1);
        op(ctx, V0, s32(reg(ctx, S0)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B3C4, 0x8005B590);
    }
    PSX_RESUME(0x8005B590)
    PSX_BLOCK(ctx, 0x8005B590, 14) {
        op(ctx, AT, hi_part(SOUND_BUSY));
        SND_TRY(sw(ctx, 0x8005B594, ZERO, AT, lo_part(SOUND_BUSY)));
        int16_t slot = 16;
        for (uint32_t r : {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}) {
            SND_TRY(lw(ctx, here(), r, SP, slot));
            slot = static_cast<int16_t>(slot + 4);
        }
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Tempo ramp: a0 sequence, a1 track (16-bit signed). A leaf; t0 = the record. All tempo
// comparisons unsigned; tick_step derived anew from the tempo.
//@psx routine sdk_sound::tempo_ramp 0x8005CB1C:0x21C
//@psx game 0x8005CB1C sdk_sound::tempo_ramp
void tempo_ramp(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TEMPO_RAMP)
    PSX_BLOCK(ctx, 0x8005CB1C, 20) {
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, A1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, T0, A0, A1));
        SND_TRY(lw(ctx, here(), V0, T0, TR_TEMPO_RAMP_LEFT));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) - 1);
        SND_TRY(sw(ctx, here(), V0, T0, TR_TEMPO_RAMP_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) >= 0, 0x8005CB94, 0x8005CB6C);
    }
    // the ramp ran out: 0x40, then 0x80 cleared
    PSX_RESUME(0x8005CB6C)
    PSX_BLOCK(ctx, 0x8005CB6C, 10) {
        for (uint32_t bit : {FLAG_TEMPO_RAMP, FLAG_TEMPO_RAMP_2}) {
            SND_TRY(lw(ctx, here(), V0, T0, TR_FLAGS));
            op(ctx, V1, ~bit);
            op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
            SND_TRY(sw(ctx, here(), V0, T0, TR_FLAGS));
        }
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005CB94)
    PSX_BLOCK(ctx, 0x8005CB94, 4) {
        SND_TRY(lh(ctx, 0x8005CB94, V1, T0, TR_TEMPO_RAMP_STEP, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, s32(reg(ctx, V1)) <= 0, 0x8005CBF0, 0x8005CBA4);
    }
    // step > 0: one unit every step ticks
    PSX_RESUME(0x8005CBA4)
    PSX_BLOCK(ctx, 0x8005CBA4, 4) {
        div(ctx, V0, V1);
        mfhi(ctx, V0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005CCE8, 0x8005CBB4);
    }
    PSX_RESUME(0x8005CBB4)
    PSX_BLOCK(ctx, 0x8005CBB4, 6) {
        SND_TRY(lw(ctx, 0x8005CBB4, V0, T0, TR_TEMPO));
        SND_TRY(lw(ctx, 0x8005CBB8, V1, T0, TR_TEMPO_RAMP_TARGET));
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, V1) < reg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005CBD8, 0x8005CBCC);
    }
    PSX_RESUME(0x8005CBCC)
    PSX_BLOCK(ctx, 0x8005CBCC, 3) {
        op(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005CBD4, V0, T0, TR_TEMPO));
        PSX_GOTO(ctx, 0x8005CC4C);
    }
    PSX_RESUME(0x8005CBD8)
    PSX_BLOCK(ctx, 0x8005CBD8, 3) {
        op(ctx, A2, reg(ctx, V0) < reg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005CC4C, 0x8005CBE4);
    }
    PSX_RESUME(0x8005CBE4)
    PSX_BLOCK(ctx, 0x8005CBE4, 3) {
        op(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005CBEC, V0, T0, TR_TEMPO));
        PSX_GOTO(ctx, 0x8005CC4C);
    }
    // step <= 0: -step units a tick, not past the target
    PSX_RESUME(0x8005CBF0)
    PSX_BLOCK(ctx, 0x8005CBF0, 6) {
        SND_TRY(lw(ctx, 0x8005CBF0, V0, T0, TR_TEMPO));
        SND_TRY(lw(ctx, 0x8005CBF4, A3, T0, TR_TEMPO_RAMP_TARGET));
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, A3) < reg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005CC24, 0x8005CC08);
    }
    PSX_RESUME(0x8005CC08)
    PSX_BLOCK(ctx, 0x8005CC08, 5) {
        op(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        SND_TRY(sw(ctx, 0x8005CC0C, V0, T0, TR_TEMPO));
        op(ctx, A2, reg(ctx, V0) < reg(ctx, A3) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005CC4C, 0x8005CC1C);
    }
    PSX_RESUME(0x8005CC1C)
    PSX_BLOCK(ctx, 0x8005CC1C, 2) {
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005CC20, A3, T0, TR_TEMPO));
        PSX_GOTO(ctx, 0x8005CC4C);
    }
    PSX_RESUME(0x8005CC24)
    PSX_BLOCK(ctx, 0x8005CC24, 3) {
        op(ctx, A2, reg(ctx, V0) < reg(ctx, A3) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005CC4C, 0x8005CC30);
    }
    PSX_RESUME(0x8005CC30)
    PSX_BLOCK(ctx, 0x8005CC30, 6) {
        SND_TRY(lw(ctx, 0x8005CC30, A3, T0, TR_TEMPO_RAMP_TARGET));
        op(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        SND_TRY(sw(ctx, 0x8005CC38, V0, T0, TR_TEMPO));
        op(ctx, A2, reg(ctx, A3) < reg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005CC4C, 0x8005CC48);
    }
    PSX_RESUME(0x8005CC48)
    PSX_BLOCK(ctx, 0x8005CC48, 1) {
        SND_TRY(sw(ctx, 0x8005CC48, A3, T0, TR_TEMPO));
        PSX_GOTO(ctx, 0x8005CC4C);
    }
    // q = resolution * tempo * 10 / (rate * 60), unsigned; a 16-bit q <= 0 becomes 1
    PSX_RESUME(0x8005CC4C)
    PSX_BLOCK(ctx, 0x8005CC4C, 20) {
        SND_TRY(lh(ctx, 0x8005CC4C, V0, T0, TR_RESOLUTION, true));
        SND_TRY(lw(ctx, 0x8005CC50, V1, T0, TR_TEMPO));
        steps(ctx, 1);
        mult(ctx, V0, V1);
        mflo(ctx, V0);
        op(ctx, V1, reg(ctx, V0) << 2);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        op(ctx, V1, reg(ctx, V1) << 1);
        SND_TRY(load_word(ctx, A2, SEQUENCER_TICK_RATE));
        steps(ctx, 1);
        op(ctx, A3, reg(ctx, A2) << 4);
        op(ctx, A3, reg(ctx, A3) - reg(ctx, A2));
        op(ctx, A3, reg(ctx, A3) << 2);
        divu(ctx, V1, A3);
        mflo(ctx, V0);
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) > 0, 0x8005CCA0, 0x8005CC9C);
    }
    PSX_RESUME(0x8005CC9C)
    PSX_BLOCK(ctx, 0x8005CC9C, 1) {
        op(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8005CCA0);
    }
    PSX_RESUME(0x8005CCA0)
    PSX_BLOCK(ctx, 0x8005CCA0, 5) {
        SND_TRY(sh(ctx, 0x8005CCA0, V0, T0, TR_TICK_STEP));
        SND_TRY(lw(ctx, 0x8005CCA4, V0, T0, TR_TEMPO_RAMP_LEFT));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005CCC8, 0x8005CCB4);
    }
    PSX_RESUME(0x8005CCB4)
    PSX_BLOCK(ctx, 0x8005CCB4, 5) {
        SND_TRY(lw(ctx, 0x8005CCB4, V0, T0, TR_TEMPO));
        SND_TRY(lw(ctx, 0x8005CCB8, V1, T0, TR_TEMPO_RAMP_TARGET));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8005CCE8, 0x8005CCC8);
    }
    // the ramp reached its end: 0x40, then 0x80 cleared
    PSX_RESUME(0x8005CCC8)
    PSX_BLOCK(ctx, 0x8005CCC8, 8) {
        for (uint32_t bit : {FLAG_TEMPO_RAMP, FLAG_TEMPO_RAMP_2}) {
            SND_TRY(lw(ctx, here(), V0, T0, TR_FLAGS));
            op(ctx, V1, ~bit);
            op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
            SND_TRY(sw(ctx, here(), V0, T0, TR_FLAGS));
        }
        PSX_GOTO(ctx, 0x8005CCE8);
    }
    PSX_RESUME(0x8005CCE8)
    PSX_BLOCK(ctx, 0x8005CCE8, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
