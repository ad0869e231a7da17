// Sample and envelope set-up of the current voice: full envelope level, the voice out of every
// silence-ring slot, the sample start from the program records and the tone's envelope words
// staged for the tick.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;

namespace {
constexpr int16_t START_ODD = 0x0C, START_EVEN = 0x0E;  // ProgramRecord: start of sample 2k+1, 2k+2
}

// No arguments, no result. t0 = voice, t1 = tone, t2 = tone block, t3 = record, t5 = voice x 16.
//@psx routine sdk_voices::set_up_sample 0x8005E4BC:0x1E0
//@psx game 0x8005E4BC sdk_voices::set_up_sample
//@psx game-resume 0x8005E52C sdk_voices::set_up_sample
//@psx game-resume 0x8005E544 sdk_voices::set_up_sample
//@psx game-resume 0x8005E580 sdk_voices::set_up_sample
//@psx game-resume 0x8005E58C sdk_voices::set_up_sample
//@psx game-resume 0x8005E590 sdk_voices::set_up_sample
void set_up_sample(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_UP_SAMPLE)
    PSX_BLOCK(ctx, 0x8005E4BC, 28) {
        SND_TRY(load_half(ctx, T0, CURRENT_VOICE, true));
        load_s8(ctx, T1, KB_TONE);
        load_s8(ctx, T2, KB_TONE_BLOCK);
        op(ctx, V0, reg(ctx, T0) << 3);
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        SND_TRY(sh(ctx, here(), V0, AT, lo_part(KB_VOICE_X8)));
        op(ctx, V1, reg(ctx, T2) << 4);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T1));
        SND_TRY(sh(ctx, here(), V1, AT, lo_part(KB_TONE_INDEX)));
        voice_record(ctx, T3, T0);
        op(ctx, V0, 0x7FFF);
        SND_TRY(sh(ctx, here(), V0, T3, VR_LEVEL));
        op(ctx, A0, 1);
        op(ctx, A0, reg(ctx, A0) << (reg(ctx, T0) & 31));
        op(ctx, A0, ~reg(ctx, A0));
        op(ctx, A1, hi_part(SILENCE_RING));
        op(ctx, A1, SILENCE_RING);
        op(ctx, A2, reg(ctx, A1) + 4 * SILENCE_SLOTS);
        PSX_GOTO(ctx, 0x8005E52C);
    }
    PSX_RESUME(0x8005E52C)
    PSX_BLOCK(ctx, 0x8005E52C, 6) {
        SND_TRY(lw(ctx, here(), V0, A1, 0));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, A0));
        SND_TRY(sw(ctx, here(), V0, A1, 0));
        op(ctx, A1, reg(ctx, A1) + 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, A2), 0x8005E52C, 0x8005E544);
    }
    // Sample start: program record (n - 1) / 2, +0x0C for odd n, +0x0E for even.
    PSX_RESUME(0x8005E544)
    PSX_BLOCK(ctx, 0x8005E544, 15) {
        SND_TRY(load_half(ctx, V0, KB_SAMPLE, false));
        op(ctx, V1, reg(ctx, V0) << 16);
        op(ctx, V1, sx16(reg(ctx, V1) >> 16));
        op(ctx, V1, reg(ctx, V1) - 1);
        op(ctx, AT, reg(ctx, V1) >> 31);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, AT));
        op(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 1));
        op(ctx, V1, reg(ctx, V1) << 4);
        SND_TRY(load_word(ctx, A3, SELECTED_PROGRAMS));
        op(ctx, V1, reg(ctx, V1) + reg(ctx, A3));
        op(ctx, AT, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005E58C, 0x8005E580);
    }
    PSX_RESUME(0x8005E580)
    PSX_BLOCK(ctx, 0x8005E580, 3) {
        SND_TRY(lh(ctx, here(), T4, V1, START_ODD, false));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005E590);
    }
    PSX_RESUME(0x8005E58C)
    PSX_BLOCK(ctx, 0x8005E58C, 1) {
        SND_TRY(lh(ctx, here(), T4, V1, START_EVEN, false));
        PSX_GOTO(ctx, 0x8005E590);
    }
    PSX_RESUME(0x8005E590)
    PSX_BLOCK(ctx, 0x8005E590, 33) {
        SND_TRY(load_half(ctx, T5, KB_VOICE_X8, true));
        op(ctx, T5, reg(ctx, T5) << 1);
        op(ctx, AT, hi_part(CHANGE_ENTRIES));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T5));
        SND_TRY(sh(ctx, here(), T4, AT, lo_part(CHANGE_ENTRIES + VC_START)));
        op(ctx, AT, hi_part(CHANGE_FLAGS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
        lb(ctx, V0, AT, lo_part(CHANGE_FLAGS), false);
        op(ctx, V0, reg(ctx, V0) | CHANGE_START);
        sb(ctx, here(), V0, AT, lo_part(CHANGE_FLAGS));
        // Envelope words of the tone, the second with the adjustment added.
        SND_TRY(load_word(ctx, A3, SELECTED_TONES));
        op(ctx, V1, reg(ctx, T2) << 4);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T1));
        op(ctx, V1, reg(ctx, V1) << 5);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, A3));
        SND_TRY(lh(ctx, here(), V0, V1, TN_ADSR1, false));
        op(ctx, AT, hi_part(CHANGE_ENTRIES));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T5));
        SND_TRY(sh(ctx, here(), V0, AT, lo_part(CHANGE_ENTRIES + VC_ADSR1)));
        SND_TRY(lh(ctx, here(), V0, V1, TN_ADSR2, false));
        SND_TRY(load_half(ctx, A0, ENVELOPE_ADJUST, false));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        SND_TRY(sh(ctx, here(), V0, AT, lo_part(CHANGE_ENTRIES + VC_ADSR2)));
        op(ctx, AT, hi_part(CHANGE_FLAGS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
        lb(ctx, V0, AT, lo_part(CHANGE_FLAGS), false);
        op(ctx, V0, reg(ctx, V0) | CHANGE_ENVELOPES);
        sb(ctx, here(), V0, AT, lo_part(CHANGE_FLAGS));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
