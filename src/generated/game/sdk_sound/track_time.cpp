// Track time: the silence service, the per-tick advance that counts a track's wait down and
// reads the events falling due, and the end of track or loop end that repeats or ends it.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Silence: the track's voices released, sounding 0, flag 0x2 cleared (playing left alone).
// s0 = record, s1 = sequence, s2 = track. Frame: s0-s2 at sp+16..24, ra at sp+28.
//@psx routine sdk_sound::silence_track 0x8005BC7C:0x98
//@psx game 0x8005BC7C sdk_sound::silence_track
//@psx game-resume 0x8005BCE0 sdk_sound::silence_track
void silence_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SILENCE_TRACK)
    PSX_BLOCK(ctx, 0x8005BC7C, 25) {
        op(ctx, SP, reg(ctx, SP) - 32);
        SND_TRY(sw(ctx, 0x8005BC80, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005BC84, S1, SP, 20));
        SND_TRY(sw(ctx, 0x8005BC88, S2, SP, 24));
        SND_TRY(sw(ctx, 0x8005BC8C, RA, SP, 28));
        steps(ctx, 1);
        op(ctx, S1, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, S2, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, S0, S1, S2));
        track_key(ctx, S1, S2);
        call_pair(ctx);
        PSX_CALL(ctx, RELEASE_TRACK_VOICES, 0x8005BCE0);
    }
    PSX_RESUME(0x8005BCE0)
    PSX_BLOCK(ctx, 0x8005BCE0, 11) {
        sb(ctx, 0x8005BCE0, ZERO, S0, TR_SOUNDING);
        SND_TRY(lw(ctx, 0x8005BCE4, V0, S0, TR_FLAGS));
        op(ctx, V1, ~FLAG_SILENCE);
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        SND_TRY(sw(ctx, 0x8005BCEC, V0, S0, TR_FLAGS));
        SND_TRY(lw(ctx, 0x8005BCF0, RA, SP, 28));
        SND_TRY(lw(ctx, 0x8005BCF4, S2, SP, 24));
        SND_TRY(lw(ctx, 0x8005BCF8, S1, SP, 20));
        SND_TRY(lw(ctx, 0x8005BCFC, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Advance entry: a0, a1 sign-extended from 16 bits. Frame: ra at sp+16.
//@psx routine sdk_sound::advance_track 0x8005BD1C:0x2C
//@psx game 0x8005BD1C sdk_sound::advance_track
//@psx game-resume 0x8005BD38 sdk_sound::advance_track
void advance_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ADVANCE_TRACK)
    PSX_BLOCK(ctx, 0x8005BD1C, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005BD20, RA, SP, 16));
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 2);
        op(ctx, A1, sx16(reg(ctx, A1)));
        PSX_CALL(ctx, ADVANCE_TRACK_BODY, 0x8005BD38);
    }
    PSX_RESUME(0x8005BD38)
    PSX_BLOCK(ctx, 0x8005BD38, 3) {
        SND_TRY(lw(ctx, 0x8005BD38, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One tick of a track: step mode counts wait down by tick_step; divider mode counts
// tick_divider down and drops wait by one at each reload; when the next event falls within
// the tick, events are read until their waits reach tick_step and the rest carries.
// s0 = sequence, s1 = track, s2 = record, s3 = the time summed. Frame: s0-s3 at sp+16..28,
// ra at sp+32.
//@psx routine sdk_sound::advance_track_body 0x8005BD4C:0xFC
//@psx game 0x8005BD4C sdk_sound::advance_track_body
//@psx game-resume 0x8005BDF0 sdk_sound::advance_track_body
//@psx game-resume 0x8005BDFC sdk_sound::advance_track_body
void advance_track_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ADVANCE_TRACK_BODY)
    PSX_BLOCK(ctx, 0x8005BD4C, 23) {
        op(ctx, SP, reg(ctx, SP) - 40);
        SND_TRY(sw(ctx, 0x8005BD50, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005BD54, S1, SP, 20));
        SND_TRY(sw(ctx, 0x8005BD58, S2, SP, 24));
        SND_TRY(sw(ctx, 0x8005BD5C, S3, SP, 28));
        SND_TRY(sw(ctx, 0x8005BD60, RA, SP, 32));
        op(ctx, S0, reg(ctx, A0));
        op(ctx, S1, reg(ctx, A1));
        SND_TRY(track_record(ctx, S2, A0, A1));
        SND_TRY(lh(ctx, here(), V1, S2, TR_TICK_STEP, true));
        SND_TRY(lw(ctx, here(), V0, S2, TR_WAIT));
        op(ctx, A2, reg(ctx, V0) - reg(ctx, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, A2)) <= 0, 0x8005BDE4, 0x8005BDA8);
    }
    // the next event lies beyond this tick
    PSX_RESUME(0x8005BDA8)
    PSX_BLOCK(ctx, 0x8005BDA8, 4) {
        SND_TRY(lh(ctx, 0x8005BDA8, A3, S2, TR_TICK_DIVIDER, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, s32(reg(ctx, A3)) <= 0, 0x8005BDC4, 0x8005BDB8);
    }
    PSX_RESUME(0x8005BDB8)
    PSX_BLOCK(ctx, 0x8005BDB8, 3) {
        op(ctx, A3, reg(ctx, A3) - 1);
        steps(ctx, 1);
        SND_TRY(sh(ctx, 0x8005BDC0, A3, S2, TR_TICK_DIVIDER));
        PSX_GOTO(ctx, 0x8005BE2C);
    }
    PSX_RESUME(0x8005BDC4)
    PSX_BLOCK(ctx, 0x8005BDC4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, A3)) < 0, 0x8005BDDC, 0x8005BDCC);
    }
    // divider reload: tick_divider := tick_step, wait - 1
    PSX_RESUME(0x8005BDCC)
    PSX_BLOCK(ctx, 0x8005BDCC, 4) {
        SND_TRY(sh(ctx, 0x8005BDCC, V1, S2, TR_TICK_DIVIDER));
        op(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005BDD8, V0, S2, TR_WAIT));
        PSX_GOTO(ctx, 0x8005BE2C);
    }
    // step mode
    PSX_RESUME(0x8005BDDC)
    PSX_BLOCK(ctx, 0x8005BDDC, 2) {
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005BDE0, A2, S2, TR_WAIT));
        PSX_GOTO(ctx, 0x8005BE2C);
    }
    PSX_RESUME(0x8005BDE4)
    PSX_BLOCK(ctx, 0x8005BDE4, 3) {
        op(ctx, A2, s32(reg(ctx, V1)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 1);
        op(ctx, S3, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x8005BE2C, 0x8005BDF0);
    }
    // read one event
    PSX_RESUME(0x8005BDF0)
    PSX_BLOCK(ctx, 0x8005BDF0, 3) {
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, READ_EVENT, 0x8005BDFC);
    }
    PSX_RESUME(0x8005BDFC)
    PSX_BLOCK(ctx, 0x8005BDFC, 4) {
        SND_TRY(lw(ctx, 0x8005BDFC, V0, S2, TR_WAIT));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BDF0, 0x8005BE0C);
    }
    PSX_RESUME(0x8005BE0C)
    PSX_BLOCK(ctx, 0x8005BE0C, 6) {
        op(ctx, S3, reg(ctx, S3) + reg(ctx, V0));
        SND_TRY(lh(ctx, 0x8005BE10, V1, S2, TR_TICK_STEP, true));
        steps(ctx, 1);
        op(ctx, V0, s32(reg(ctx, S3)) < s32(reg(ctx, V1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005BDF0, 0x8005BE24);
    }
    PSX_RESUME(0x8005BE24)
    PSX_BLOCK(ctx, 0x8005BE24, 2) {
        op(ctx, V0, reg(ctx, S3) - reg(ctx, V1));
        SND_TRY(sw(ctx, 0x8005BE28, V0, S2, TR_WAIT));
        PSX_GOTO(ctx, 0x8005BE2C);
    }
    PSX_RESUME(0x8005BE2C)
    PSX_BLOCK(ctx, 0x8005BE2C, 7) {
        SND_TRY(lw(ctx, 0x8005BE2C, RA, SP, 32));
        SND_TRY(lw(ctx, 0x8005BE30, S3, SP, 28));
        SND_TRY(lw(ctx, 0x8005BE34, S2, SP, 24));
        SND_TRY(lw(ctx, 0x8005BE38, S1, SP, 20));
        SND_TRY(lw(ctx, 0x8005BE3C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// End of track or loop end: play_count + 1 (a byte); endless or more plays to go repeat from
// loop_ptr (flag 0x400) or data_start with wait 0; the last play clears playing and the
// requests, sets finished and stop_request, may start the chained track, releases the voices
// and leaves wait = tick_step. s0 = sequence, s1 = track, s2 = record, t4 = track * 0xB0.
// Frame: s0-s2 at sp+16..24, ra at sp+28.
//@psx routine sdk_sound::end_of_track 0x8005BE48:0x244
//@psx game 0x8005BE48 sdk_sound::end_of_track
//@psx game-resume 0x8005C034 sdk_sound::end_of_track
//@psx game-resume 0x8005C048 sdk_sound::end_of_track
void end_of_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, END_OF_TRACK)
    PSX_BLOCK(ctx, 0x8005BE48, 28) {
        op(ctx, SP, reg(ctx, SP) - 32);
        SND_TRY(sw(ctx, 0x8005BE4C, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005BE50, S1, SP, 20));
        SND_TRY(sw(ctx, 0x8005BE54, S2, SP, 24));
        SND_TRY(sw(ctx, 0x8005BE58, RA, SP, 28));
        steps(ctx, 1);
        op(ctx, S0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, S1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, S2, S0, S1));
        op(ctx, T4, reg(ctx, V1));
        lb(ctx, V0, S2, TR_PLAY_COUNT, false);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) + 1);
        sb(ctx, here(), V0, S2, TR_PLAY_COUNT);
        lb(ctx, V1, S2, TR_PLAY_LIMIT, true);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005BEF0, 0x8005BEB8);
    }
    // endless: repeat, rewind_ptr untouched
    PSX_RESUME(0x8005BEB8)
    PSX_BLOCK(ctx, 0x8005BEB8, 8) {
        SND_TRY(sw(ctx, 0x8005BEB8, ZERO, S2, TR_ELAPSED_TIME));
        sb(ctx, 0x8005BEBC, ZERO, S2, 0x1C);
        SND_TRY(sw(ctx, 0x8005BEC0, ZERO, S2, TR_WAIT));
        SND_TRY(lw(ctx, 0x8005BEC4, V0, S2, TR_FLAGS));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) & FLAG_LOOP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BEE4, 0x8005BED8);
    }
    PSX_RESUME(0x8005BED8)
    PSX_BLOCK(ctx, 0x8005BED8, 3) {
        SND_TRY(lw(ctx, 0x8005BED8, V0, S2, TR_LOOP_PTR));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005BEE0, V0, S2, TR_READ_PTR));
        PSX_GOTO(ctx, 0x8005C054);
    }
    PSX_RESUME(0x8005BEE4)
    PSX_BLOCK(ctx, 0x8005BEE4, 3) {
        SND_TRY(lw(ctx, 0x8005BEE4, V0, S2, TR_DATA_START));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005BEEC, V0, S2, TR_READ_PTR));
        PSX_GOTO(ctx, 0x8005C054);
    }
    // more plays to go: the count and the limit compared as signed bytes
    PSX_RESUME(0x8005BEF0)
    PSX_BLOCK(ctx, 0x8005BEF0, 5) {
        steps(ctx, 1);
        op(ctx, V0, sx8(reg(ctx, V0)));
        op(ctx, V0, s32(reg(ctx, V0)) < s32(reg(ctx, V1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BF3C, 0x8005BF04);
    }
    PSX_RESUME(0x8005BF04)
    PSX_BLOCK(ctx, 0x8005BF04, 8) {
        SND_TRY(sw(ctx, 0x8005BF04, ZERO, S2, TR_ELAPSED_TIME));
        sb(ctx, 0x8005BF08, ZERO, S2, 0x1C);
        SND_TRY(sw(ctx, 0x8005BF0C, ZERO, S2, TR_WAIT));
        SND_TRY(lw(ctx, 0x8005BF10, V0, S2, TR_FLAGS));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) & FLAG_LOOP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BF2C, 0x8005BF24);
    }
    PSX_RESUME(0x8005BF24)
    PSX_BLOCK(ctx, 0x8005BF24, 2) {
        steps(ctx, 1);
        SND_TRY(lw(ctx, 0x8005BF28, V0, S2, TR_LOOP_PTR));
        PSX_GOTO(ctx, 0x8005BF30);
    }
    PSX_RESUME(0x8005BF2C)
    PSX_BLOCK(ctx, 0x8005BF2C, 1) {
        SND_TRY(lw(ctx, 0x8005BF2C, V0, S2, TR_DATA_START));
        PSX_GOTO(ctx, 0x8005BF30);
    }
    PSX_RESUME(0x8005BF30)
    PSX_BLOCK(ctx, 0x8005BF30, 3) {
        SND_TRY(sw(ctx, 0x8005BF30, V0, S2, TR_READ_PTR));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005BF38, V0, S2, TR_REWIND_PTR));
        PSX_GOTO(ctx, 0x8005C054);
    }
    // the last play ended: five read-modify-writes of flags through the table
    PSX_RESUME(0x8005BF3C)
    PSX_BLOCK(ctx, 0x8005BF3C, 49) {
        struct Change {
            uint32_t bit;
            bool set;
        };
        for (Change c : {Change{FLAG_PLAYING, false}, Change{FLAG_RESUME, false}, Change{FLAG_SILENCE, false},
                         Change{FLAG_FINISHED, true}, Change{FLAG_STOP, true}}) {
            SND_TRY(track_record_again(ctx, A3, S0, T4));
            SND_TRY(lw(ctx, here(), V0, A3, TR_FLAGS));
            if (c.set) {
                op(ctx, V0, reg(ctx, V0) | c.bit);
            } else {
                op(ctx, V1, ~c.bit);
                op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
            }
            SND_TRY(sw(ctx, here(), V0, A3, TR_FLAGS));
        }
        sb(ctx, here(), ZERO, S2, TR_SOUNDING);
        SND_TRY(lw(ctx, here(), V0, S2, TR_FLAGS));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) & FLAG_LOOP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005C008, 0x8005C000);
    }
    PSX_RESUME(0x8005C000)
    PSX_BLOCK(ctx, 0x8005C000, 2) {
        steps(ctx, 1);
        SND_TRY(lw(ctx, 0x8005C004, V0, S2, TR_LOOP_PTR));
        PSX_GOTO(ctx, 0x8005C00C);
    }
    PSX_RESUME(0x8005C008)
    PSX_BLOCK(ctx, 0x8005C008, 1) {
        SND_TRY(lw(ctx, 0x8005C008, V0, S2, TR_DATA_START));
        PSX_GOTO(ctx, 0x8005C00C);
    }
    PSX_RESUME(0x8005C00C)
    PSX_BLOCK(ctx, 0x8005C00C, 5) {
        SND_TRY(sw(ctx, 0x8005C00C, V0, S2, TR_REWIND_PTR));
        lb(ctx, V0, S2, TR_CHAIN_SEQUENCE, true);
        op(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8005C034, 0x8005C020);
    }
    // the chained track
    PSX_RESUME(0x8005C020)
    PSX_BLOCK(ctx, 0x8005C020, 5) {
        sb(ctx, 0x8005C020, ZERO, S2, TR_SOUNDING);
        lb(ctx, A0, S2, TR_CHAIN_SEQUENCE, true);
        lb(ctx, A1, S2, TR_CHAIN_TRACK, true);
        call_pair(ctx);
        PSX_CALL(ctx, START_TRACK, 0x8005C034);
    }
    PSX_RESUME(0x8005C034)
    PSX_BLOCK(ctx, 0x8005C034, 5) {
        track_key(ctx, S0, S1);
        steps(ctx, 1);
        PSX_CALL(ctx, RELEASE_TRACK_VOICES, 0x8005C048);
    }
    PSX_RESUME(0x8005C048)
    PSX_BLOCK(ctx, 0x8005C048, 3) {
        SND_TRY(lh(ctx, 0x8005C048, V0, S2, TR_TICK_STEP, true));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005C050, V0, S2, TR_WAIT));
        PSX_GOTO(ctx, 0x8005C054);
    }
    PSX_RESUME(0x8005C054)
    PSX_BLOCK(ctx, 0x8005C054, 6) {
        SND_TRY(lw(ctx, 0x8005C054, RA, SP, 28));
        SND_TRY(lw(ctx, 0x8005C058, S2, SP, 24));
        SND_TRY(lw(ctx, 0x8005C05C, S1, SP, 20));
        SND_TRY(lw(ctx, 0x8005C060, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
