// Pitch words from the start request's note, centre note and fine tune (fine step clamped), and
// from explicit arguments (one carry into the next semitone); and the empty routine between the
// voice routines.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;

//@psx routine sdk_voices::empty_routine 0x8005FC28:0x14
//@psx game 0x8005FC28 sdk_voices::empty_routine
void empty_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_ROUTINE)
    PSX_BLOCK(ctx, 0x8005FC28, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// No arguments: note, centre note and fine tune of the key-on block (signed bytes). v0 = pitch
// word. t1 = fine step, t4 = octave, t5 = semitone. No frame.
//@psx routine sdk_voices::pitch_from_request 0x8005FC3C:0xD4
//@psx game 0x8005FC3C sdk_voices::pitch_from_request
//@psx game-resume 0x8005FC6C sdk_voices::pitch_from_request
//@psx game-resume 0x8005FC70 sdk_voices::pitch_from_request
//@psx game-resume 0x8005FC94 sdk_voices::pitch_from_request
//@psx game-resume 0x8005FC98 sdk_voices::pitch_from_request
//@psx game-resume 0x8005FCD0 sdk_voices::pitch_from_request
//@psx game-resume 0x8005FCDC sdk_voices::pitch_from_request
//@psx game-resume 0x8005FCE4 sdk_voices::pitch_from_request
//@psx game-resume 0x8005FCF0 sdk_voices::pitch_from_request
void pitch_from_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PITCH_FROM_REQUEST)
    PSX_BLOCK(ctx, 0x8005FC3C, 12) {
        load_s8(ctx, V0, KB_NOTE);
        load_s8(ctx, V1, KB_CENTRE);
        load_s8(ctx, T1, KB_TONE_FINE);
        op(ctx, V1, reg(ctx, V1) - 60);
        op(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T1) >= 0, 0x8005FC70, 0x8005FC6C);
    }
    PSX_RESUME(0x8005FC6C)
    PSX_BLOCK(ctx, 0x8005FC6C, 1) {
        op(ctx, T1, reg(ctx, T1) + 7);
        PSX_GOTO(ctx, 0x8005FC70);
    }
    // A logical shift: a fine tune of -8 or below becomes a large step, clamped to 15.
    PSX_RESUME(0x8005FC70)
    PSX_BLOCK(ctx, 0x8005FC70, 9) {
        op(ctx, T1, reg(ctx, T1) >> 3);
        op(ctx, AT, 12);
        div(ctx, V0, AT);
        mflo(ctx, T4);
        mfhi(ctx, T5);
        op(ctx, T2, reg(ctx, T1) & 0xFFFF);
        op(ctx, AT, reg(ctx, T2) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005FC98, 0x8005FC94);
    }
    PSX_RESUME(0x8005FC94)
    PSX_BLOCK(ctx, 0x8005FC94, 1) {
        op(ctx, T1, 15);
        PSX_GOTO(ctx, 0x8005FC98);
    }
    PSX_RESUME(0x8005FC98)
    PSX_BLOCK(ctx, 0x8005FC98, 14) {
        op(ctx, T5, reg(ctx, T5) << 16);
        op(ctx, T5, sx16(reg(ctx, T5) >> 16));
        op(ctx, T5, reg(ctx, T5) << 4);
        op(ctx, T1, reg(ctx, T1) & 0xFFFF);
        op(ctx, T5, reg(ctx, T5) + reg(ctx, T1));
        op(ctx, T5, reg(ctx, T5) << 1);
        op(ctx, AT, hi_part(PITCH_TABLE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T5));
        SND_TRY(lh(ctx, here(), V0, AT, lo_part(PITCH_TABLE), false));
        op(ctx, T4, reg(ctx, T4) - 5);
        op(ctx, T4, reg(ctx, T4) << 16);
        op(ctx, T4, sx16(reg(ctx, T4) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T4) <= 0, 0x8005FCDC, 0x8005FCD0);
    }
    PSX_RESUME(0x8005FCD0)
    PSX_BLOCK(ctx, 0x8005FCD0, 3) {
        op(ctx, V0, reg(ctx, V0) << (reg(ctx, T4) & 31));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005FCF0);
    }
    PSX_RESUME(0x8005FCDC)
    PSX_BLOCK(ctx, 0x8005FCDC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x8005FCF0, 0x8005FCE4);
    }
    PSX_RESUME(0x8005FCE4)
    PSX_BLOCK(ctx, 0x8005FCE4, 3) {
        op(ctx, V0, reg(ctx, V0) & 0xFFFF);
        op(ctx, T4, 0 - reg(ctx, T4));
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, T4) & 31));
        PSX_GOTO(ctx, 0x8005FCF0);
    }
    PSX_RESUME(0x8005FCF0)
    PSX_BLOCK(ctx, 0x8005FCF0, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) & 0xFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = note, a1 = fine tune (s16), a2 = centre note, a3 = centre fine (low bytes). v0 = pitch
// word. Registers as above.
//@psx routine sdk_voices::pitch_from_arguments 0x8005FE18:0xE4
//@psx game 0x8005FE18 sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FE30 sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FE34 sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FE44 sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FE4C sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FEB0 sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FEBC sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FEC4 sdk_voices::pitch_from_arguments
//@psx game-resume 0x8005FED0 sdk_voices::pitch_from_arguments
void pitch_from_arguments(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PITCH_FROM_ARGUMENTS)
    PSX_BLOCK(ctx, 0x8005FE18, 6) {
        op(ctx, T1, reg(ctx, A3) & 0xFF);
        op(ctx, A1, reg(ctx, A1) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        op(ctx, T1, reg(ctx, T1) + reg(ctx, A1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T1) >= 0, 0x8005FE34, 0x8005FE30);
    }
    PSX_RESUME(0x8005FE30)
    PSX_BLOCK(ctx, 0x8005FE30, 1) {
        op(ctx, T1, reg(ctx, T1) + 7);
        PSX_GOTO(ctx, 0x8005FE34);
    }
    PSX_RESUME(0x8005FE34)
    PSX_BLOCK(ctx, 0x8005FE34, 4) {
        op(ctx, T1, static_cast<uint32_t>(sreg(ctx, T1) >> 3));
        op(ctx, AT, sreg(ctx, T1) < 16 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, T2, 0);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005FE4C, 0x8005FE44);
    }
    PSX_RESUME(0x8005FE44)
    PSX_BLOCK(ctx, 0x8005FE44, 2) {
        op(ctx, T2, 1);
        op(ctx, T1, reg(ctx, T1) - 16);
        PSX_GOTO(ctx, 0x8005FE4C);
    }
    PSX_RESUME(0x8005FE4C)
    PSX_BLOCK(ctx, 0x8005FE4C, 25) {
        op(ctx, T3, reg(ctx, A2) & 0xFF);
        op(ctx, T3, reg(ctx, T3) - 60);
        op(ctx, V0, reg(ctx, A0) - reg(ctx, T3));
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
        PSX_BRANCH(ctx, sreg(ctx, T4) <= 0, 0x8005FEBC, 0x8005FEB0);
    }
    PSX_RESUME(0x8005FEB0)
    PSX_BLOCK(ctx, 0x8005FEB0, 3) {
        op(ctx, V0, reg(ctx, V0) << (reg(ctx, T4) & 31));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005FED0);
    }
    PSX_RESUME(0x8005FEBC)
    PSX_BLOCK(ctx, 0x8005FEBC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x8005FED0, 0x8005FEC4);
    }
    PSX_RESUME(0x8005FEC4)
    PSX_BLOCK(ctx, 0x8005FEC4, 3) {
        op(ctx, V0, reg(ctx, V0) & 0xFFFF);
        op(ctx, T4, 0 - reg(ctx, T4));
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, T4) & 31));
        PSX_GOTO(ctx, 0x8005FED0);
    }
    PSX_RESUME(0x8005FED0)
    PSX_BLOCK(ctx, 0x8005FED0, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) & 0xFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
