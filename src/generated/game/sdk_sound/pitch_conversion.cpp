// Notes and SPU pitch words: whole octaves by shifts, quarter semitones by the factor
// recurrence m(j + 1) = (4155 * m(j)) >> 12 from 4096, thirty-seconds of a quarter step by
// linear interpolation. Notes count in 1/128 semitone.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Interpolation core: a0 base, a1 offset (a1 >> 5 quarter steps, a1 & 31 thirty-seconds); on
// entry v1 = the quarter-step factor and lo = a0 * v1. v0 = the scaled base, unclamped.
// t0 = lower, t3 = upper (also kept at sp+0). Frame: 8 bytes.
//@psx routine sdk_sound::pitch_interpolate 0x8005D484:0x84
//@psx game 0x8005D484 sdk_sound::pitch_interpolate
void pitch_interpolate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PITCH_INTERPOLATE)
    PSX_BLOCK(ctx, 0x8005D484, 8) {
        op(ctx, SP, reg(ctx, SP) - 8);
        op(ctx, T0, reg(ctx, A0) << 12);
        op(ctx, T1, reg(ctx, A1) >> 5);
        op(ctx, T2, reg(ctx, A1) & 31);
        mflo(ctx, T3);
        SND_TRY(sw(ctx, 0x8005D498, T3, SP, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x8005D4E0, 0x8005D4A4);
    }
    PSX_RESUME(0x8005D4A4)
    PSX_BLOCK(ctx, 0x8005D4A4, 1) {
        mult(ctx, A0, V1);
        PSX_GOTO(ctx, 0x8005D4A8);
    }
    PSX_RESUME(0x8005D4A8)
    PSX_BLOCK(ctx, 0x8005D4A8, 14) {
        mflo(ctx, T0);
        next_quarter_step(ctx, V1);
        mult(ctx, A0, V1);
        mflo(ctx, T3);
        SND_TRY(sw(ctx, 0x8005D4D0, T3, SP, 0));
        op(ctx, T1, reg(ctx, T1) - 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8005D4A8, 0x8005D4E0);
    }
    PSX_RESUME(0x8005D4E0)
    PSX_BLOCK(ctx, 0x8005D4E0, 9) {
        SND_TRY(lw(ctx, 0x8005D4E0, T3, SP, 0));
        op(ctx, V0, reg(ctx, T3) - reg(ctx, T0));
        op(ctx, V0, reg(ctx, V0) >> 5);
        mult(ctx, V0, T2);
        mflo(ctx, V0);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, T0));
        op(ctx, V0, reg(ctx, V0) >> 12);
        steps(ctx, 1);
        op(ctx, SP, reg(ctx, SP) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Note to pitch: a0/a1 base note and fine, a2/a3 note and fine. v0 = 0 ... 0x3FFF.
// t3 = difference, t4 = octaves, t5 = rest, t7 = s, t8 = quarter steps, t9 = thirty-seconds,
// a0/a1 = lower/upper (upper also at sp+0). Frame: 8 bytes.
//@psx routine sdk_sound::note_to_pitch 0x8005D508:0x138
//@psx game 0x8005D508 sdk_sound::note_to_pitch
void note_to_pitch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NOTE_TO_PITCH)
    PSX_BLOCK(ctx, 0x8005D508, 12) {
        op(ctx, SP, reg(ctx, SP) - 8);
        op(ctx, A0, reg(ctx, A0) & 0xFFFF);
        op(ctx, A0, reg(ctx, A0) << 7);
        op(ctx, A1, reg(ctx, A1) & 0xFFFF);
        op(ctx, T1, reg(ctx, A0) + reg(ctx, A1));
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
        op(ctx, A2, reg(ctx, A2) << 7);
        op(ctx, A3, reg(ctx, A3) & 0xFFFF);
        op(ctx, T2, reg(ctx, A2) + reg(ctx, A3));
        op(ctx, T3, reg(ctx, T2) - reg(ctx, T1));
        steps(ctx, 1);
        op(ctx, T0, reg(ctx, T3));
        PSX_BRANCH(ctx, s32(reg(ctx, T3)) >= 0, 0x8005D53C, 0x8005D538);
    }
    PSX_RESUME(0x8005D538)
    PSX_BLOCK(ctx, 0x8005D538, 1) {
        op(ctx, T0, 0 - reg(ctx, T3));
        PSX_GOTO(ctx, 0x8005D53C);
    }
    // octaves = |d| / 1536 (high word of |d| * 0x2AAAAAAB, >> 8), rest = |d| - 1536 * octaves
    PSX_RESUME(0x8005D53C)
    PSX_BLOCK(ctx, 0x8005D53C, 11) {
        steps(ctx, 2);
        set(ctx, AT, 0x2AAAAAAB);
        mult(ctx, T0, AT);
        mfhi(ctx, T4);
        op(ctx, T4, reg(ctx, T4) >> 8);
        op(ctx, T5, reg(ctx, T4) << 10);
        op(ctx, T6, reg(ctx, T4) << 9);
        op(ctx, T5, reg(ctx, T5) + reg(ctx, T6));
        op(ctx, T5, reg(ctx, T0) - reg(ctx, T5));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, T3)) < 0, 0x8005D57C, 0x8005D568);
    }
    // up: two octaves or more reach the limit
    PSX_RESUME(0x8005D568)
    PSX_BLOCK(ctx, 0x8005D568, 3) {
        op(ctx, V0, s32(reg(ctx, T4)) < 2 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, T7, 0x1000);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005D624, 0x8005D574);
    }
    PSX_RESUME(0x8005D574)
    PSX_BLOCK(ctx, 0x8005D574, 2) {
        steps(ctx, 1);
        op(ctx, T7, reg(ctx, T7) << (reg(ctx, T4) & 31));
        PSX_GOTO(ctx, 0x8005D598);
    }
    // down: a partial octave counts as one more, the rest taken from the top
    PSX_RESUME(0x8005D57C)
    PSX_BLOCK(ctx, 0x8005D57C, 3) {
        steps(ctx, 1);
        const bool whole = reg(ctx, T5) == 0;
        steps(ctx, 1);
        op(ctx, T7, 0x1000);
        PSX_BRANCH(ctx, whole, 0x8005D594, 0x8005D588);
    }
    PSX_RESUME(0x8005D588)
    PSX_BLOCK(ctx, 0x8005D588, 3) {
        op(ctx, T4, reg(ctx, T4) + 1);
        op(ctx, V0, 1536);
        op(ctx, T5, reg(ctx, V0) - reg(ctx, T5));
        PSX_GOTO(ctx, 0x8005D594);
    }
    PSX_RESUME(0x8005D594)
    PSX_BLOCK(ctx, 0x8005D594, 1) {
        op(ctx, T7, static_cast<uint32_t>(s32(reg(ctx, T7)) >> (reg(ctx, T4) & 31)));
        PSX_GOTO(ctx, 0x8005D598);
    }
    PSX_RESUME(0x8005D598)
    PSX_BLOCK(ctx, 0x8005D598, 10) {
        op(ctx, T7, reg(ctx, T7) & 0xFFFF);
        op(ctx, T8, reg(ctx, T5) >> 5);
        op(ctx, T9, reg(ctx, T5) & 31);
        op(ctx, A0, reg(ctx, T7) << 12);
        op(ctx, V1, QUARTER_STEP);
        mult(ctx, T7, V1);
        mflo(ctx, A1);
        SND_TRY(sw(ctx, 0x8005D5B4, A1, SP, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T8) == 0, 0x8005D5FC, 0x8005D5C0);
    }
    PSX_RESUME(0x8005D5C0)
    PSX_BLOCK(ctx, 0x8005D5C0, 15) {
        mult(ctx, T7, V1);
        mflo(ctx, A0);
        next_quarter_step(ctx, V1);
        mult(ctx, T7, V1);
        mflo(ctx, A1);
        SND_TRY(sw(ctx, 0x8005D5E8, A1, SP, 0));
        op(ctx, T8, reg(ctx, T8) - 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T8) != 0, 0x8005D5C0, 0x8005D5FC);
    }
    PSX_RESUME(0x8005D5FC)
    PSX_BLOCK(ctx, 0x8005D5FC, 10) {
        SND_TRY(lw(ctx, 0x8005D5FC, A1, SP, 0));
        op(ctx, V0, reg(ctx, A1) - reg(ctx, A0));
        op(ctx, V0, reg(ctx, V0) >> 5);
        mult(ctx, V0, T9);
        mflo(ctx, V0);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        op(ctx, V0, reg(ctx, V0) >> 12);
        op(ctx, V1, reg(ctx, V0) < 0x4000 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005D628, 0x8005D624);
    }
    PSX_RESUME(0x8005D624)
    PSX_BLOCK(ctx, 0x8005D624, 1) {
        op(ctx, V0, 0x3FFF);
        PSX_GOTO(ctx, 0x8005D628);
    }
    PSX_RESUME(0x8005D628)
    PSX_BLOCK(ctx, 0x8005D628, 2) {
        steps(ctx, 1);
        op(ctx, SP, reg(ctx, SP) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pitch to note: a0/a1 base note and fine, a2 pitch word. v0 = (note << 8) | fine.
// t0 = highest bit, t1 = octaves, t2 = 1 << bit, v1 = m, t3 = quarter step, t7 = thirty-second,
// t4/t5 = lower/upper, t6 = the interpolation step, t8 = the offset found.
//@psx routine sdk_sound::pitch_to_note 0x8005D640:0x128
//@psx game 0x8005D640 sdk_sound::pitch_to_note
void pitch_to_note(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PITCH_TO_NOTE)
    PSX_BLOCK(ctx, 0x8005D640, 2) {
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
        op(ctx, T0, 15);
        PSX_GOTO(ctx, 0x8005D648);
    }
    PSX_RESUME(0x8005D648)
    PSX_BLOCK(ctx, 0x8005D648, 4) {
        op(ctx, V0, reg(ctx, A2) >> (reg(ctx, T0) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005D668, 0x8005D658);
    }
    PSX_RESUME(0x8005D658)
    PSX_BLOCK(ctx, 0x8005D658, 3) {
        op(ctx, T0, reg(ctx, T0) - 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, T0)) >= 0, 0x8005D648, 0x8005D664);
    }
    PSX_RESUME(0x8005D664)
    PSX_BLOCK(ctx, 0x8005D664, 1) {
        op(ctx, T0, 0);
        PSX_GOTO(ctx, 0x8005D668);
    }
    PSX_RESUME(0x8005D668)
    PSX_BLOCK(ctx, 0x8005D668, 5) {
        op(ctx, T1, reg(ctx, T0) - 12);
        op(ctx, V0, 1);
        op(ctx, T2, reg(ctx, V0) << (reg(ctx, T0) & 31));
        op(ctx, V1, 4096);
        op(ctx, T3, 0);
        PSX_GOTO(ctx, 0x8005D67C);
    }
    PSX_RESUME(0x8005D67C)
    PSX_BLOCK(ctx, 0x8005D67C, 14) {
        mult(ctx, T2, V1);
        mflo(ctx, T4);
        next_quarter_step(ctx, V1);
        mult(ctx, T2, V1);
        mflo(ctx, T5);
        op(ctx, T6, reg(ctx, T5) - reg(ctx, T4));
        op(ctx, T6, reg(ctx, T6) >> 5);
        op(ctx, T7, 0);
        PSX_GOTO(ctx, 0x8005D6B4);
    }
    // p below the interval's start: the next thirty-second
    PSX_RESUME(0x8005D6B4)
    PSX_BLOCK(ctx, 0x8005D6B4, 7) {
        mult(ctx, T7, T6);
        mflo(ctx, V0);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, T4));
        op(ctx, V0, reg(ctx, V0) >> 12);
        op(ctx, V0, reg(ctx, A2) < reg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005D6F0, 0x8005D6D0);
    }
    PSX_RESUME(0x8005D6D0)
    PSX_BLOCK(ctx, 0x8005D6D0, 8) {
        op(ctx, V0, reg(ctx, T7) + 1);
        mult(ctx, V0, T6);
        mflo(ctx, V0);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, T4));
        op(ctx, V0, reg(ctx, V0) >> 12);
        op(ctx, V0, reg(ctx, A2) < reg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005D718, 0x8005D6F0);
    }
    PSX_RESUME(0x8005D6F0)
    PSX_BLOCK(ctx, 0x8005D6F0, 4) {
        op(ctx, T7, reg(ctx, T7) + 1);
        op(ctx, V0, s32(reg(ctx, T7)) < 32 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005D6B4, 0x8005D700);
    }
    PSX_RESUME(0x8005D700)
    PSX_BLOCK(ctx, 0x8005D700, 4) {
        op(ctx, T3, reg(ctx, T3) + 1);
        op(ctx, V0, s32(reg(ctx, T3)) < 48 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005D67C, 0x8005D710);
    }
    // no interval matched: one octave
    PSX_RESUME(0x8005D710)
    PSX_BLOCK(ctx, 0x8005D710, 2) {
        steps(ctx, 1);
        op(ctx, T8, 1536);
        PSX_GOTO(ctx, 0x8005D720);
    }
    PSX_RESUME(0x8005D718)
    PSX_BLOCK(ctx, 0x8005D718, 2) {
        op(ctx, T8, reg(ctx, T3) << 5);
        op(ctx, T8, reg(ctx, T8) + reg(ctx, T7));
        PSX_GOTO(ctx, 0x8005D720);
    }
    PSX_RESUME(0x8005D720)
    PSX_BLOCK(ctx, 0x8005D720, 15) {
        op(ctx, V0, reg(ctx, T8) >> 7);
        op(ctx, V1, reg(ctx, V0) << 7);
        op(ctx, V1, reg(ctx, T8) - reg(ctx, V1));
        op(ctx, A0, reg(ctx, A0) & 0xFFFF);
        op(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        op(ctx, T9, reg(ctx, T1) << 3);
        op(ctx, V0, reg(ctx, T1) << 2);
        op(ctx, T9, reg(ctx, T9) + reg(ctx, V0));
        op(ctx, A0, reg(ctx, A0) + reg(ctx, T9));
        op(ctx, A0, reg(ctx, A0) << 8);
        op(ctx, A1, reg(ctx, A1) & 0xFFFF);
        op(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        op(ctx, V0, reg(ctx, A0) | reg(ctx, A1));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
