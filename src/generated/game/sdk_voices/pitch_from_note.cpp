// Pitch words from a note: the note against the tone's centre note, the fine tune in eighths of
// the pitch table's steps, the table word shifted by whole octaves.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_word;

// a0 = note, a1 = fine value (low 16 bits), the tone of the key-on block. v0 = pitch word.
// t1 = fine step, t2 = carry, t4 = octave, t5 = semitone. No frame.
//@psx routine sdk_voices::pitch_from_note 0x8005FD10:0x108
//@psx game 0x8005FD10 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FD54 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FD58 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FD68 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FD70 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FDD4 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FDE0 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FDE8 sdk_voices::pitch_from_note
//@psx game-resume 0x8005FDF0 sdk_voices::pitch_from_note
void pitch_from_note(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PITCH_FROM_NOTE)
    PSX_BLOCK(ctx, 0x8005FD10, 17) {
        SND_TRY(load_word(ctx, V0, SELECTED_TONES));
        load_s8(ctx, V1, KB_TONE);
        load_s8(ctx, T0, KB_TONE_BLOCK);
        op(ctx, T0, reg(ctx, T0) << 4);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        op(ctx, V1, reg(ctx, V1) << 16);
        op(ctx, V1, sx16(reg(ctx, V1) >> 16));
        op(ctx, V1, reg(ctx, V1) << 5);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lb(ctx, T1, V1, TN_FINE, false);
        op(ctx, A1, reg(ctx, A1) & 0xFFFF);
        op(ctx, T1, reg(ctx, T1) + reg(ctx, A1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T1) >= 0, 0x8005FD58, 0x8005FD54);
    }
    PSX_RESUME(0x8005FD54)
    PSX_BLOCK(ctx, 0x8005FD54, 1) {
        op(ctx, T1, reg(ctx, T1) + 7);
        PSX_GOTO(ctx, 0x8005FD58);
    }
    PSX_RESUME(0x8005FD58)
    PSX_BLOCK(ctx, 0x8005FD58, 4) {
        op(ctx, T1, static_cast<uint32_t>(sreg(ctx, T1) >> 3));
        op(ctx, AT, sreg(ctx, T1) < 16 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, T2, 0);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005FD70, 0x8005FD68);
    }
    // One carry into the next semitone.
    PSX_RESUME(0x8005FD68)
    PSX_BLOCK(ctx, 0x8005FD68, 2) {
        op(ctx, T2, 1);
        op(ctx, T1, reg(ctx, T1) - 16);
        PSX_GOTO(ctx, 0x8005FD70);
    }
    PSX_RESUME(0x8005FD70)
    PSX_BLOCK(ctx, 0x8005FD70, 25) {
        lb(ctx, T3, V1, TN_CENTRE, false);
        op(ctx, V0, reg(ctx, A0) + 60);
        op(ctx, V0, reg(ctx, V0) - reg(ctx, T3));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, T2));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        op(ctx, AT, 12);
        div(ctx, V0, AT);
        mflo(ctx, T4);
        mfhi(ctx, T5);
        op(ctx, T5, reg(ctx, T5) << 16);
        op(ctx, T5, sx16(reg(ctx, T5) >> 16));
        op(ctx, T5, reg(ctx, T5) << 4);
        op(ctx, T1, reg(ctx, T1) << 16);
        op(ctx, T1, sx16(reg(ctx, T1) >> 16));
        op(ctx, T5, reg(ctx, T5) + reg(ctx, T1));
        op(ctx, T5, reg(ctx, T5) << 1);
        op(ctx, AT, hi_part(PITCH_TABLE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T5));
        SND_TRY(lh(ctx, here(), V0, AT, lo_part(PITCH_TABLE), false));
        op(ctx, T4, reg(ctx, T4) - 5);
        op(ctx, T4, reg(ctx, T4) << 16);
        op(ctx, T4, sx16(reg(ctx, T4) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T4) <= 0, 0x8005FDE0, 0x8005FDD4);
    }
    PSX_RESUME(0x8005FDD4)
    PSX_BLOCK(ctx, 0x8005FDD4, 3) {
        op(ctx, V0, reg(ctx, V0) << (reg(ctx, T4) & 31));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005FDF0);
    }
    PSX_RESUME(0x8005FDE0)
    PSX_BLOCK(ctx, 0x8005FDE0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x8005FDF0, 0x8005FDE8);
    }
    PSX_RESUME(0x8005FDE8)
    PSX_BLOCK(ctx, 0x8005FDE8, 2) {
        op(ctx, T4, 0 - reg(ctx, T4));
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, T4) & 31));
        PSX_GOTO(ctx, 0x8005FDF0);
    }
    PSX_RESUME(0x8005FDF0)
    PSX_BLOCK(ctx, 0x8005FDF0, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) & 0xFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
