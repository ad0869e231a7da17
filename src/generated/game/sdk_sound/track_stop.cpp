// Track stop, reset and resume: the resume request, the stop that releases a track's voices
// and resets its record to the start values, and the two direct stop entries.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Resume request: sounding 1, flag 0x8 cleared. A leaf; t0 = record.
//@psx routine sdk_sound::resume_track 0x8005C5EC:0x60
//@psx game 0x8005C5EC sdk_sound::resume_track
void resume_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESUME_TRACK)
    PSX_BLOCK(ctx, 0x8005C5EC, 21) {
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, A1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, T0, A0, A1));
        op(ctx, V0, 1);
        sb(ctx, here(), V0, T0, TR_SOUNDING);
        SND_TRY(lw(ctx, here(), V0, T0, TR_FLAGS));
        op(ctx, V1, ~FLAG_RESUME);
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), V0, T0, TR_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One read-modify-write of the flags word: lw v0; and/or; sw (3).
inline bool flags_rmw(CPUState* ctx, uint32_t rec, uint32_t keep, uint32_t add)
{
    if (!lw(ctx, here(), V0, rec, TR_FLAGS))
        return false;
    op(ctx, V0, (reg(ctx, V0) & keep) | add);
    return sw(ctx, here(), V0, rec, TR_FLAGS);
}

// The same through the record located afresh from the sequence table (at = the table slot's
// high part plus 4 x seq, v1 = 0xB0 x trk), so an earlier write that moved the table word
// moves the record: lw t0; addu t0, t0, v1; then the three above. The block's instruction
// count is given, its split is not: the addu is charged within the rest.
inline bool flags_rmw_afresh(CPUState* ctx, uint32_t keep, uint32_t add)
{
    if (!lw(ctx, here(), T0, AT, lo_part(SEQUENCE_TRACKS)))
        return false;
    set(ctx, T0, reg(ctx, T0) + reg(ctx, V1));
    return flags_rmw(ctx, T0, keep, add);
}

// Stop and reset: 0x1, 0x2, 0x8, 0x400 cleared and 0x4 set (each write through the record
// located afresh), the voices of the key
// (a0 | a1 << 8, from the raw arguments) released, the voice layer's half cleared, then the
// record back to its start values. s0 = record. Frame: s0 at sp+16, ra at sp+20.
//@psx routine sdk_sound::stop_track 0x8005C64C:0x180
//@psx game 0x8005C64C sdk_sound::stop_track
//@psx game-resume 0x8005C6F0 sdk_sound::stop_track
//@psx game-resume 0x8005C6F8 sdk_sound::stop_track
void stop_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_TRACK)
    PSX_BLOCK(ctx, 0x8005C64C, 41) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005C650, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005C654, RA, SP, 20));
        steps(ctx, 1);
        op(ctx, T3, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, T5, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, S0, T3, T5));
        SND_TRY(flags_rmw(ctx, S0, ~FLAG_PLAYING, 0));
        for (uint32_t bit : {FLAG_SILENCE, FLAG_RESUME, FLAG_LOOP})
            SND_TRY(flags_rmw_afresh(ctx, ~bit, 0));
        SND_TRY(flags_rmw_afresh(ctx, ~0u, FLAG_STOP));
        op(ctx, V0, reg(ctx, A1) << 8);
        op(ctx, A0, reg(ctx, A0) | reg(ctx, V0));
        op(ctx, A0, reg(ctx, A0) << 16);
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0) >> 16));
        PSX_CALL(ctx, RELEASE_TRACK_VOICES, 0x8005C6F0);
    }
    PSX_RESUME(0x8005C6F0)
    PSX_BLOCK(ctx, 0x8005C6F0, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, CLEAR_VOICE_SETUP_HALF, 0x8005C6F8);
    }
    // the start values, then the running ones
    PSX_RESUME(0x8005C6F8)
    PSX_BLOCK(ctx, 0x8005C6F8, 28) {
        SND_TRY(lw(ctx, here(), A0, S0, TR_INITIAL_WAIT));
        SND_TRY(lw(ctx, here(), A1, S0, TR_INITIAL_TEMPO));
        SND_TRY(lh(ctx, here(), A2, S0, TR_INITIAL_TICK_STEP, false));
        SND_TRY(lw(ctx, here(), A3, S0, TR_DATA_START));
        SND_TRY(lw(ctx, here(), T0, S0, TR_DATA_START));
        for (int16_t off = 0x14; off <= 0x1F; ++off)
            sb(ctx, here(), ZERO, S0, off);
        sb(ctx, here(), ZERO, S0, TR_PLAY_COUNT);
        SND_TRY(sw(ctx, here(), ZERO, S0, TR_ELAPSED_TIME));
        SND_TRY(sw(ctx, here(), A0, S0, TR_WAIT));
        SND_TRY(sw(ctx, here(), A1, S0, TR_TEMPO));
        SND_TRY(sh(ctx, here(), A2, S0, TR_TICK_STEP));
        SND_TRY(sw(ctx, here(), A3, S0, TR_READ_PTR));
        SND_TRY(sw(ctx, here(), T0, S0, TR_REWIND_PTR));
        op(ctx, V0, 0);
        op(ctx, V1, 64);
        op(ctx, A0, 127);
        op(ctx, A1, reg(ctx, S0));
        PSX_GOTO(ctx, 0x8005C768);
    }
    // per channel: program = the channel, pan 64, volume 127
    PSX_RESUME(0x8005C768)
    PSX_BLOCK(ctx, 0x8005C768, 9) {
        sb(ctx, 0x8005C768, V0, A1, 0x37);
        sb(ctx, 0x8005C76C, V1, A1, 0x27);
        op(ctx, A2, reg(ctx, S0) + 2 * reg(ctx, V0));
        SND_TRY(sh(ctx, 0x8005C774, A0, A2, 0x60));
        op(ctx, V0, reg(ctx, V0) + 1);
        op(ctx, A1, reg(ctx, A1) + 1);
        op(ctx, T1, s32(reg(ctx, V0)) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8005C768, 0x8005C78C);
    }
    PSX_RESUME(0x8005C78C)
    PSX_BLOCK(ctx, 0x8005C78C, 7) {
        op(ctx, V0, 127);
        SND_TRY(sh(ctx, 0x8005C790, V0, S0, 0x5C));
        SND_TRY(sh(ctx, 0x8005C794, V0, S0, 0x5E));
        SND_TRY(lw(ctx, 0x8005C798, RA, SP, 20));
        SND_TRY(lw(ctx, 0x8005C79C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop track 0 of sequence a0 (16-bit signed). Frame: ra at sp+16.
//@psx routine sdk_sound::stop_sequence_track0 0x8005C7CC:0x28
//@psx game 0x8005C7CC sdk_sound::stop_sequence_track0
//@psx game-resume 0x8005C7E4 sdk_sound::stop_sequence_track0
void stop_sequence_track0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_SEQUENCE_TRACK0)
    PSX_BLOCK(ctx, 0x8005C7CC, 6) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005C7D0, RA, SP, 16));
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, A1, 0);
        PSX_CALL_NATIVE(ctx, STOP_TRACK, 0x8005C7E4, stop_track);
    }
    PSX_RESUME(0x8005C7E4)
    PSX_BLOCK(ctx, 0x8005C7E4, 3) {
        SND_TRY(lw(ctx, 0x8005C7E4, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop track a1 of sequence a0 (both 16-bit signed). Frame: ra at sp+16.
//@psx routine sdk_sound::stop_sequence_track 0x8005C7F4:0x2C
//@psx game 0x8005C7F4 sdk_sound::stop_sequence_track
//@psx game-resume 0x8005C810 sdk_sound::stop_sequence_track
void stop_sequence_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_SEQUENCE_TRACK)
    PSX_BLOCK(ctx, 0x8005C7F4, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005C7F8, RA, SP, 16));
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 2);
        op(ctx, A1, sx16(reg(ctx, A1)));
        PSX_CALL_NATIVE(ctx, STOP_TRACK, 0x8005C810, stop_track);
    }
    PSX_RESUME(0x8005C810)
    PSX_BLOCK(ctx, 0x8005C810, 3) {
        SND_TRY(lw(ctx, 0x8005C810, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
