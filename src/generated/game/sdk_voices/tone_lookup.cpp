// Tone lookup by note range: the tones of the current program whose key range holds the
// request's note, with their sample numbers.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_word;

// a0 = tone-index list, a1 = sample-number list (bytes). v0 = count. t0 = tone index, t1 = tone
// record, t4 = note. No frame.
//@psx routine sdk_voices::list_tones 0x800611DC:0xD0
//@psx game 0x800611DC sdk_voices::list_tones
//@psx game-resume 0x800611F4 sdk_voices::list_tones
//@psx game-resume 0x80061234 sdk_voices::list_tones
//@psx game-resume 0x80061244 sdk_voices::list_tones
//@psx game-resume 0x80061260 sdk_voices::list_tones
//@psx game-resume 0x80061280 sdk_voices::list_tones
void list_tones(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIST_TONES)
    PSX_BLOCK(ctx, 0x800611DC, 6) {
        op(ctx, V0, 0);
        op(ctx, T0, 0);
        load_s8(ctx, V1, KB_TONE_COUNT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V1) <= 0, 0x80061280, 0x800611F4);
    }
    PSX_RESUME(0x800611F4)
    PSX_BLOCK(ctx, 0x800611F4, 16) {
        load_s8(ctx, T1, KB_TONE_BLOCK);
        SND_TRY(load_word(ctx, T2, SELECTED_TONES));
        op(ctx, T1, reg(ctx, T1) << 4);
        op(ctx, T3, reg(ctx, T0) << 24);
        op(ctx, T3, sx8(reg(ctx, T3) >> 24));
        op(ctx, T1, reg(ctx, T1) + reg(ctx, T3));
        op(ctx, T1, reg(ctx, T1) << 5);
        op(ctx, T1, reg(ctx, T1) + reg(ctx, T2));
        load_s8(ctx, T4, KB_NOTE);
        lb(ctx, T5, T1, TN_LOWEST, false);
        op(ctx, AT, sreg(ctx, T4) < sreg(ctx, T5) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80061260, 0x80061234);
    }
    PSX_RESUME(0x80061234)
    PSX_BLOCK(ctx, 0x80061234, 4) {
        lb(ctx, T5, T1, TN_HIGHEST, false);
        op(ctx, AT, sreg(ctx, T5) < sreg(ctx, T4) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80061260, 0x80061244);
    }
    PSX_RESUME(0x80061244)
    PSX_BLOCK(ctx, 0x80061244, 7) {
        lb(ctx, T6, T1, TN_SAMPLE, false);
        op(ctx, T7, reg(ctx, V0) & 0xFF);
        op(ctx, AT, reg(ctx, A1) + reg(ctx, T7));
        sb(ctx, here(), T6, AT, 0);
        op(ctx, AT, reg(ctx, A0) + reg(ctx, T7));
        sb(ctx, here(), T0, AT, 0);
        op(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0x80061260);
    }
    PSX_RESUME(0x80061260)
    PSX_BLOCK(ctx, 0x80061260, 8) {
        op(ctx, T0, reg(ctx, T0) + 1);
        op(ctx, T3, reg(ctx, T0) << 24);
        op(ctx, T3, sx8(reg(ctx, T3) >> 24));
        load_s8(ctx, V1, KB_TONE_COUNT);
        op(ctx, AT, sreg(ctx, T3) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x800611F4, 0x80061280);
    }
    PSX_RESUME(0x80061280)
    PSX_BLOCK(ctx, 0x80061280, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) & 0xFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
