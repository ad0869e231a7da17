// Track volume ramps, served once per tick while a track plays: towards 127 (flag 0x10) or
// towards 0 (flag 0x20). Each counts its ticks down, moves the volume pair through the voice
// layer's getter and setter when a step falls due, ends by clearing its own flag, and always
// finishes by copying the pair into the volume snapshot.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// Ramp up. s0 = sequence, s1 = track, s2 = record, s3 = key, s4 = track * 0xB0, s5 = step;
// the pair read back at sp+16/18. Frame: s0-s5 at sp+24..44, ra at sp+48.
//@psx routine sdk_sound::volume_ramp_up 0x8005B5CC:0X310
//@psx game 0x8005B5CC sdk_sound::volume_ramp_up
//@psx game-resume 0x8005B6D0 sdk_sound::volume_ramp_up
//@psx game-resume 0x8005B70C sdk_sound::volume_ramp_up
//@psx game-resume 0x8005B740 sdk_sound::volume_ramp_up
//@psx game-resume 0x8005B77C sdk_sound::volume_ramp_up
//@psx game-resume 0x8005B7B4 sdk_sound::volume_ramp_up
//@psx game-resume 0x8005B824 sdk_sound::volume_ramp_up
//@psx game-resume 0x8005B878 sdk_sound::volume_ramp_up
void volume_ramp_up(CPUState* ctx)
{
    // Blocks hand over to each other by address and share no C++ locals: what one passes to the
    // next sits in ctx registers or in memory. Values needed across calls are kept in S0-S5, which
    // callees preserve under the MIPS convention, while A and V registers count as lost after each
    // PSX_CALL.
    PSX_ROUTINE(ctx, VOLUME_RAMP_UP)
    PSX_BLOCK(ctx, 0x8005B5CC, 33) {
        // The number closing PSX_BLOCK is the block's length in instructions, and the operations
        // and steps inside must add up to it: 33 words from 0x8005B5CC end at 0x8005B650, where
        // the next block starts. The lowest 16 bytes of the frame stay free as the callees'
        // argument area.
        op(ctx, SP, reg(ctx, SP) - 56);
        { int16_t slot = 24; for (uint32_t r : {S0, S1, S2, S3, S4, S5}) { SND_TRY(sw(ctx, here(), r, SP, slot)); slot = static_cast<int16_t>(slot + 4); } }
        SND_TRY(sw(ctx, here(), RA, SP, 48));
        steps(ctx, 1);
        // Both indices are cut to signed 16 bits. On the MIPS side that takes a pair of shifts, so
        // one extra step is counted before each op.
        op(ctx, S0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, S1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, S2, S0, S1));
        // track_record leaves the track offset in V1, a scratch register. It is saved at once so
        // that track_record_again can rebuild the record address from S0 and S4 when a flag has to
        // be cleared.
        op(ctx, S4, reg(ctx, V1));
        track_key(ctx, S0, S1);
        op(ctx, S3, reg(ctx, A0));
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        // The tick is counted and stored before any decision. A value of 1 becomes 0 and this tick
        // is still served; a value of 0 becomes -1 and the ramp ends here without touching the
        // volume.
        op(ctx, V0, reg(ctx, V0) - 1);
        SND_TRY(sw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) >= 0, 0x8005B67C, 0x8005B650);
    }
    PSX_RESUME(0x8005B650)
    PSX_BLOCK(ctx, 0x8005B650, 11) {
        // Time has run out, so only the flag is cleared. The jump to the snapshot block passes
        // over the setter and the closing test.
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_UP));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005B868);
    }
    PSX_RESUME(0x8005B67C)
    PSX_BLOCK(ctx, 0x8005B67C, 4) {
        // The sign of the step picks the mode. A positive step is a period in ticks, with the
        // volume moving by 1 each time; a negative step is an amount applied on every tick; 0
        // moves nothing.
        SND_TRY(lh(ctx, here(), S5, S2, TR_VOLUME_RAMP_STEP, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, s32(reg(ctx, S5)) <= 0, 0x8005B748, 0x8005B68C);
    }
    PSX_RESUME(0x8005B68C)
    PSX_BLOCK(ctx, 0x8005B68C, 5) {
        // A unit step falls due when the ticks left divide evenly by the period. With a period of
        // 4, 8 ticks left gives remainder 0 and a step, while 7 gives 3 and goes straight to the
        // snapshot. The divisor is above 0 here and the dividend is not negative, and 0 ticks left
        // also counts as due.
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        div(ctx, V0, S5);
        mfhi(ctx, V0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B868, 0x8005B6A0);
    }
    PSX_RESUME(0x8005B6A0)
    PSX_BLOCK(ctx, 0x8005B6A0, 7) {
        // The count is written back as a halfword and then tested as the signed 16-bit value that
        // was stored, so going from 0 to 0xFFFF reads as -1 and ends the ramp.
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        op(ctx, V0, reg(ctx, V0) - 1);
        SND_TRY(sh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) >= 0, 0x8005B6FC, 0x8005B6BC);
    }
    PSX_RESUME(0x8005B6BC)
    PSX_BLOCK(ctx, 0x8005B6BC, 5) {
        // Reached from both modes once the count drops below 0: whatever the present volume, both
        // sides are set to the top value.
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, 127);
        op(ctx, A2, 127);
        steps(ctx, 2);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005B6D0);
    }
    PSX_RESUME(0x8005B6D0)
    PSX_BLOCK(ctx, 0x8005B6D0, 11) {
        // The count is negative on this path, so the closing test at 0x8005B824 will go on to
        // clear the same flag once more.
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_UP));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005B824);
    }
    PSX_RESUME(0x8005B6FC)
    PSX_BLOCK(ctx, 0x8005B6FC, 4) {
        // The getter receives two stack addresses and fills in one halfword for each side.
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, reg(ctx, SP) + 16);
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, SP) + 18);
        PSX_CALL(ctx, GET_TRACK_VOLUME, 0x8005B70C);
    }
    PSX_RESUME(0x8005B70C)
    PSX_BLOCK(ctx, 0x8005B70C, 4) {
        // V0 did not survive the call, so the count is read again. A count that has just reached 0
        // takes no step and goes to the closing test, which ends the ramp: a count of 3 yields
        // steps at 2 and 1, and the end at 0.
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005B824, 0x8005B71C);
    }
    PSX_RESUME(0x8005B71C)
    PSX_BLOCK(ctx, 0x8005B71C, 9) {
        // Both sides rise by 1 and are trimmed to 16 bits for the setter. How many of these steps
        // occur is bounded by the count.
        SND_TRY(lh(ctx, here(), A1, SP, 16, false));
        SND_TRY(lh(ctx, here(), A2, SP, 18, false));
        op(ctx, A1, reg(ctx, A1) + 1);
        op(ctx, A2, reg(ctx, A2) + 1);
        op(ctx, A1, reg(ctx, A1) & 0xFFFF);
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
        op(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005B740);
    }
    PSX_RESUME(0x8005B740)
    PSX_BLOCK(ctx, 0x8005B740, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005B824);
    }
    PSX_RESUME(0x8005B748)
    PSX_BLOCK(ctx, 0x8005B748, 2) {
        // A step of 0 leaves count and volume alone. Only the ticks left keep falling, and the
        // ramp ends when they pass below 0.
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x8005B868, 0x8005B750);
    }
    PSX_RESUME(0x8005B750)
    PSX_BLOCK(ctx, 0x8005B750, 7) {
        // The step is negative, so adding it uses up the count: with a step of -4, 10 goes to 6,
        // then 2, then -2, which joins the forced 127 above. Landing exactly on 0 still allows a
        // step this tick, unlike in the unit mode, and the closing test then ends the ramp.
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S5));
        SND_TRY(sh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) < 0, 0x8005B6BC, 0x8005B76C);
    }
    PSX_RESUME(0x8005B76C)
    PSX_BLOCK(ctx, 0x8005B76C, 4) {
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, reg(ctx, SP) + 16);
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, SP) + 18);
        PSX_CALL(ctx, GET_TRACK_VOLUME, 0x8005B77C);
    }
    PSX_RESUME(0x8005B77C)
    PSX_BLOCK(ctx, 0x8005B77C, 6) {
        SND_TRY(lh(ctx, here(), A1, SP, 16, false));
        SND_TRY(lh(ctx, here(), A2, SP, 18, false));
        steps(ctx, 1);
        // Subtracting the negative step gives the level this tick would reach. With a step of -4,
        // a side at 120 would reach 124 and the ramp carries on; a side at 123 would reach 127,
        // and then the other side decides.
        op(ctx, V0, s32(reg(ctx, A1) - reg(ctx, S5)) < 127 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B7D8, 0x8005B794);
    }
    PSX_RESUME(0x8005B794)
    PSX_BLOCK(ctx, 0x8005B794, 4) {
        steps(ctx, 1);
        op(ctx, V0, s32(reg(ctx, A2) - reg(ctx, S5)) < 127 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005B7D8, 0x8005B7A4);
    }
    PSX_RESUME(0x8005B7A4)
    PSX_BLOCK(ctx, 0x8005B7A4, 4) {
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, 127);
        steps(ctx, 1);
        op(ctx, A2, 127);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005B7B4);
    }
    PSX_RESUME(0x8005B7B4)
    PSX_BLOCK(ctx, 0x8005B7B4, 9) {
        // These nine words hold no jump: the block runs straight into 0x8005B7D8, which is why no
        // steps are added before the goto.
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_UP));
        PSX_GOTO(ctx, 0x8005B7D8);
    }
    PSX_RESUME(0x8005B7D8)
    PSX_BLOCK(ctx, 0x8005B7D8, 10) {
        // Length minus ticks left gives the ticks used, this one included, and times the step size
        // that is the change due so far. For length 20, 17 left and a step of -4 it is 3 * 4 = 12;
        // a target of 30 lets the step happen, while a target of 12 or less skips it.
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LENGTH));
        SND_TRY(lw(ctx, here(), V1, S2, TR_VOLUME_RAMP_LEFT));
        op(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        op(ctx, V1, 0 - reg(ctx, S5));
        mult(ctx, V0, V1);
        mflo(ctx, V0);
        SND_TRY(lh(ctx, here(), V1, S2, TR_VOLUME_RAMP_TARGET, true));
        op(ctx, V0, s32(reg(ctx, V0)) < s32(reg(ctx, V1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B824, 0x8005B800);
    }
    PSX_RESUME(0x8005B800)
    PSX_BLOCK(ctx, 0x8005B800, 9) {
        // The pair is taken from the stack again because a setter call may have come in between
        // and A1 and A2 do not outlive it.
        SND_TRY(lh(ctx, here(), A1, SP, 16, false));
        SND_TRY(lh(ctx, here(), A2, SP, 18, false));
        op(ctx, A1, reg(ctx, A1) - reg(ctx, S5));
        op(ctx, A2, reg(ctx, A2) - reg(ctx, S5));
        op(ctx, A1, reg(ctx, A1) & 0xFFFF);
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
        op(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005B824);
    }
    PSX_RESUME(0x8005B824)
    PSX_BLOCK(ctx, 0x8005B824, 4) {
        // Closing test for ticks that came due: the ramp stays active only while ticks are left
        // and the count is above 0. Otherwise the flag is cleared below.
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005B844, 0x8005B834);
    }
    PSX_RESUME(0x8005B834)
    PSX_BLOCK(ctx, 0x8005B834, 4) {
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) > 0, 0x8005B868, 0x8005B844);
    }
    PSX_RESUME(0x8005B844)
    PSX_BLOCK(ctx, 0x8005B844, 9) {
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_UP));
        PSX_GOTO(ctx, 0x8005B868);
    }
    PSX_RESUME(0x8005B868)
    PSX_BLOCK(ctx, 0x8005B868, 4) {
        // The getter is given addresses inside the record, so it writes the snapshot in place.
        // Every path ends here, after any setter call, so the snapshot holds the volume as this
        // tick leaves it.
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, reg(ctx, S2) + 0x5C);
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, S2) + 0x5E);
        PSX_CALL(ctx, GET_TRACK_VOLUME, 0x8005B878);
    }
    PSX_RESUME(0x8005B878)
    PSX_BLOCK(ctx, 0x8005B878, 9) {
        SND_TRY(lw(ctx, here(), RA, SP, 48));
        { int16_t slot = 44; for (uint32_t r : {S5, S4, S3, S2, S1, S0}) { SND_TRY(lw(ctx, here(), r, SP, slot)); slot = static_cast<int16_t>(slot - 4); } }
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Ramp down: the same skeleton; a side at 0 ends the ramp, no step goes below 0.
//@psx routine sdk_sound::volume_ramp_down 0x8005B8DC:0X3A0
//@psx game 0x8005B8DC sdk_sound::volume_ramp_down
//@psx game-resume 0x8005B9E0 sdk_sound::volume_ramp_down
//@psx game-resume 0x8005BA1C sdk_sound::volume_ramp_down
//@psx game-resume 0x8005BA60 sdk_sound::volume_ramp_down
//@psx game-resume 0x8005BAC8 sdk_sound::volume_ramp_down
//@psx game-resume 0x8005BB00 sdk_sound::volume_ramp_down
//@psx game-resume 0x8005BB98 sdk_sound::volume_ramp_down
//@psx game-resume 0x8005BC18 sdk_sound::volume_ramp_down
void volume_ramp_down(CPUState* ctx)
{
    // Registers, frame and record fields are used as in the upward ramp, so a change to the shared
    // layout has to be made in both routines. The differences lie in the flag, the end value and
    // the handling of 0.
    PSX_ROUTINE(ctx, VOLUME_RAMP_DOWN)
    PSX_BLOCK(ctx, 0x8005B8DC, 33) {
        op(ctx, SP, reg(ctx, SP) - 56);
        { int16_t slot = 24; for (uint32_t r : {S0, S1, S2, S3, S4, S5}) { SND_TRY(sw(ctx, here(), r, SP, slot)); slot = static_cast<int16_t>(slot + 4); } }
        SND_TRY(sw(ctx, here(), RA, SP, 48));
        steps(ctx, 1);
        op(ctx, S0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, S1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, S2, S0, S1));
        op(ctx, S4, reg(ctx, V1));
        track_key(ctx, S0, S1);
        op(ctx, S3, reg(ctx, A0));
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        // Again 1 becomes 0 and is served, and 0 becomes -1 and ends the ramp with the volume left
        // where it is.
        op(ctx, V0, reg(ctx, V0) - 1);
        SND_TRY(sw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) >= 0, 0x8005B98C, 0x8005B960);
    }
    PSX_RESUME(0x8005B960)
    PSX_BLOCK(ctx, 0x8005B960, 11) {
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_DOWN));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005BC08);
    }
    PSX_RESUME(0x8005B98C)
    PSX_BLOCK(ctx, 0x8005B98C, 4) {
        SND_TRY(lh(ctx, here(), S5, S2, TR_VOLUME_RAMP_STEP, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, s32(reg(ctx, S5)) <= 0, 0x8005BA94, 0x8005B99C);
    }
    PSX_RESUME(0x8005B99C)
    PSX_BLOCK(ctx, 0x8005B99C, 5) {
        // Same due test as upwards: with a period of 3, 6 ticks left brings a step and 5 does not.
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        div(ctx, V0, S5);
        mfhi(ctx, V0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005BC08, 0x8005B9B0);
    }
    PSX_RESUME(0x8005B9B0)
    PSX_BLOCK(ctx, 0x8005B9B0, 7) {
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        op(ctx, V0, reg(ctx, V0) - 1);
        SND_TRY(sh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) >= 0, 0x8005BA0C, 0x8005B9CC);
    }
    PSX_RESUME(0x8005B9CC)
    PSX_BLOCK(ctx, 0x8005B9CC, 5) {
        // An overrun count in either mode forces both sides to silence, whatever level they had
        // reached.
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, 0);
        op(ctx, A2, 0);
        steps(ctx, 2);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005B9E0);
    }
    PSX_RESUME(0x8005B9E0)
    PSX_BLOCK(ctx, 0x8005B9E0, 11) {
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_DOWN));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005BBC4);
    }
    PSX_RESUME(0x8005BA0C)
    PSX_BLOCK(ctx, 0x8005BA0C, 4) {
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, reg(ctx, SP) + 16);
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, SP) + 18);
        PSX_CALL(ctx, GET_TRACK_VOLUME, 0x8005BA1C);
    }
    PSX_RESUME(0x8005BA1C)
    PSX_BLOCK(ctx, 0x8005BA1C, 4) {
        // A count that has just become 0 skips the step, and the closing test then ends the ramp.
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BBC4, 0x8005BA2C);
    }
    PSX_RESUME(0x8005BA2C)
    PSX_BLOCK(ctx, 0x8005BA2C, 6) {
        // Either side at 0 stops the ramp before the subtraction, since 0 - 1 trimmed to 16 bits
        // would hand the setter 0xFFFF. The other side keeps its level: a pair of 0 and 40 stays
        // as it is.
        SND_TRY(lh(ctx, here(), A1, SP, 16, false));
        SND_TRY(lh(ctx, here(), A2, SP, 18, false));
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0 || reg(ctx, A2) == 0, 0x8005BA68, 0x8005BA44);
    }
    PSX_RESUME(0x8005BA44)
    PSX_BLOCK(ctx, 0x8005BA44, 7) {
        op(ctx, A1, reg(ctx, A1) - 1);
        op(ctx, A2, reg(ctx, A2) - 1);
        op(ctx, A1, reg(ctx, A1) & 0xFFFF);
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
        op(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005BA60);
    }
    PSX_RESUME(0x8005BA60)
    PSX_BLOCK(ctx, 0x8005BA60, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005BBC4);
    }
    PSX_RESUME(0x8005BA68)
    PSX_BLOCK(ctx, 0x8005BA68, 11) {
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_DOWN));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005BBC4);
    }
    PSX_RESUME(0x8005BA94)
    PSX_BLOCK(ctx, 0x8005BA94, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x8005BC08, 0x8005BA9C);
    }
    PSX_RESUME(0x8005BA9C)
    PSX_BLOCK(ctx, 0x8005BA9C, 7) {
        // The negative step drains the count here too. With 5 left and a step of -4 the count
        // becomes 1 and the tick goes on; the next one gives -3 and jumps to the forced 0.
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, S5));
        SND_TRY(sh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) < 0, 0x8005B9CC, 0x8005BAB8);
    }
    PSX_RESUME(0x8005BAB8)
    PSX_BLOCK(ctx, 0x8005BAB8, 4) {
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, reg(ctx, SP) + 16);
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, SP) + 18);
        PSX_CALL(ctx, GET_TRACK_VOLUME, 0x8005BAC8);
    }
    PSX_RESUME(0x8005BAC8)
    PSX_BLOCK(ctx, 0x8005BAC8, 6) {
        SND_TRY(lh(ctx, here(), A1, SP, 16, false));
        SND_TRY(lh(ctx, here(), A2, SP, 18, false));
        steps(ctx, 1);
        // The step is added this time, as it is negative. A side at 3 with a step of -4 would land
        // on -1, below 1, so the other side is checked; a side at 10 would land on 6 and the ramp
        // carries on. Both sides must run out before the pair is set to 0 here.
        op(ctx, V0, s32(reg(ctx, A1) + reg(ctx, S5)) < 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BB24, 0x8005BAE0);
    }
    PSX_RESUME(0x8005BAE0)
    PSX_BLOCK(ctx, 0x8005BAE0, 4) {
        steps(ctx, 1);
        op(ctx, V0, s32(reg(ctx, A2) + reg(ctx, S5)) < 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BB24, 0x8005BAF0);
    }
    PSX_RESUME(0x8005BAF0)
    PSX_BLOCK(ctx, 0x8005BAF0, 4) {
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, 0);
        steps(ctx, 1);
        op(ctx, A2, 0);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005BB00);
    }
    PSX_RESUME(0x8005BB00)
    PSX_BLOCK(ctx, 0x8005BB00, 9) {
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_DOWN));
        PSX_GOTO(ctx, 0x8005BB24);
    }
    PSX_RESUME(0x8005BB24)
    PSX_BLOCK(ctx, 0x8005BB24, 10) {
        // The change due so far is positive here as well, because the step is negated before the
        // multiplication. It is compared as a signed number with the target, and reaching the
        // target skips the step.
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LENGTH));
        SND_TRY(lw(ctx, here(), V1, S2, TR_VOLUME_RAMP_LEFT));
        op(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        op(ctx, V1, 0 - reg(ctx, S5));
        mult(ctx, V0, V1);
        mflo(ctx, V0);
        SND_TRY(lh(ctx, here(), V1, S2, TR_VOLUME_RAMP_TARGET, true));
        op(ctx, V0, s32(reg(ctx, V0)) < s32(reg(ctx, V1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BBC4, 0x8005BB4C);
    }
    PSX_RESUME(0x8005BB4C)
    PSX_BLOCK(ctx, 0x8005BB4C, 6) {
        // Tests the pair as the getter returned it, before this tick's step. A side already at 0
        // ends the ramp without another setter call.
        SND_TRY(lh(ctx, here(), A1, SP, 16, false));
        SND_TRY(lh(ctx, here(), A2, SP, 18, false));
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0 || reg(ctx, A2) == 0, 0x8005BBA0, 0x8005BB64);
    }
    PSX_RESUME(0x8005BB64)
    PSX_BLOCK(ctx, 0x8005BB64, 4) {
        // Each sum is checked on its own and raised to 0 if negative: 10 and 3 with a step of -4
        // give 6 and -1, which becomes 6 and 0. This has to come before the trim to 16 bits, after
        // which -1 would read as 65535.
        op(ctx, A1, reg(ctx, A1) + reg(ctx, S5));
        op(ctx, A2, reg(ctx, A2) + reg(ctx, S5));
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, A1)) >= 0, 0x8005BB78, 0x8005BB74);
    }
    PSX_RESUME(0x8005BB74)
    PSX_BLOCK(ctx, 0x8005BB74, 1) {
        op(ctx, A1, 0);
        PSX_GOTO(ctx, 0x8005BB78);
    }
    PSX_RESUME(0x8005BB78)
    PSX_BLOCK(ctx, 0x8005BB78, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, A2)) >= 0, 0x8005BB84, 0x8005BB80);
    }
    PSX_RESUME(0x8005BB80)
    PSX_BLOCK(ctx, 0x8005BB80, 1) {
        op(ctx, A2, 0);
        PSX_GOTO(ctx, 0x8005BB84);
    }
    PSX_RESUME(0x8005BB84)
    PSX_BLOCK(ctx, 0x8005BB84, 5) {
        op(ctx, A1, reg(ctx, A1) & 0xFFFF);
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
        op(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x8005BB98);
    }
    PSX_RESUME(0x8005BB98)
    PSX_BLOCK(ctx, 0x8005BB98, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005BBC4);
    }
    PSX_RESUME(0x8005BBA0)
    PSX_BLOCK(ctx, 0x8005BBA0, 9) {
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_DOWN));
        PSX_GOTO(ctx, 0x8005BBC4);
    }
    PSX_RESUME(0x8005BBC4)
    PSX_BLOCK(ctx, 0x8005BBC4, 4) {
        // Paths that already cleared the flag pass through here too. The flag outlives the tick
        // only if none of them did so, ticks are left and the count is above 0.
        SND_TRY(lw(ctx, here(), V0, S2, TR_VOLUME_RAMP_LEFT));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005BBE4, 0x8005BBD4);
    }
    PSX_RESUME(0x8005BBD4)
    PSX_BLOCK(ctx, 0x8005BBD4, 4) {
        SND_TRY(lh(ctx, here(), V0, S2, TR_VOLUME_RAMP_COUNT, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) > 0, 0x8005BC08, 0x8005BBE4);
    }
    PSX_RESUME(0x8005BBE4)
    PSX_BLOCK(ctx, 0x8005BBE4, 9) {
        SND_TRY(track_record_again(ctx, A3, S0, S4));
        SND_TRY(clear_flag(ctx, A3, FLAG_VOLUME_DOWN));
        PSX_GOTO(ctx, 0x8005BC08);
    }
    PSX_RESUME(0x8005BC08)
    PSX_BLOCK(ctx, 0x8005BC08, 4) {
        // Also reached when no step was due, so the snapshot is refreshed on every served tick and
        // not just when the volume moved.
        op(ctx, A0, reg(ctx, S3));
        op(ctx, A1, reg(ctx, S2) + 0x5C);
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, S2) + 0x5E);
        PSX_CALL(ctx, GET_TRACK_VOLUME, 0x8005BC18);
    }
    PSX_RESUME(0x8005BC18)
    PSX_BLOCK(ctx, 0x8005BC18, 9) {
        // Registers are reloaded from the slots the entry block filled, S5 at 44 down to S0 at 24.
        // The two slot lists must stay in step, or the caller gets its saved registers back
        // swapped.
        SND_TRY(lw(ctx, here(), RA, SP, 48));
        { int16_t slot = 44; for (uint32_t r : {S5, S4, S3, S2, S1, S0}) { SND_TRY(lw(ctx, here(), r, SP, slot)); slot = static_cast<int16_t>(slot - 4); } }
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
