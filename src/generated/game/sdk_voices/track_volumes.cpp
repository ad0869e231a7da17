// Sequence-track volumes: set a track's left and right volumes (capped at 127) and compute anew
// the pending volumes of every voice the track started; read them back.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;

namespace {

constexpr int16_t TR_BANK = 0x26, TR_FACTORS = 0x60;
constexpr uint32_t TRACK_VOLUME_CAP = 127;

// rd := the track record of the id in a0: the sequence's array plus 0xB0 * track (11).
bool locate_track(CPUState* ctx, uint32_t rd)
{
    op(ctx, V0, reg(ctx, A0) & 0xFF);
    op(ctx, V0, reg(ctx, V0) << 2);
    op(ctx, AT, hi_part(sdk_sound::SEQUENCE_TRACKS));
    op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
    if (!lw(ctx, here(), rd, AT, lo_part(sdk_sound::SEQUENCE_TRACKS)))
        return false;
    op(ctx, V1, reg(ctx, A0) & 0xFF00);
    op(ctx, V1, reg(ctx, V1) >> 8);
    op(ctx, T0, sdk_sound::TRACK_BYTES);
    mult(ctx, V1, T0);
    mflo(ctx, V1);
    op(ctx, rd, reg(ctx, rd) + reg(ctx, V1));
    return true;
}

// Pan p in v0 on the right side: R = (R [& 0xFFFF] * p) / 63 unsigned (5 or 6).
void pan_right(CPUState* ctx, bool mask)
{
    if (mask)
        op(ctx, A3, reg(ctx, A3) & 0xFFFF);
    multu(ctx, A3, V0);
    mflo(ctx, A3);
    op(ctx, AT, 63);
    divu(ctx, A3, AT);
    mflo(ctx, A3);
}

// Pan p in v0 on the left side: the tone pan unsigned (7), the others on L & 0xFFFF signed (8).
void pan_left(CPUState* ctx, bool program_form)
{
    if (program_form)
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
    op(ctx, AT, 127);
    op(ctx, V0, reg(ctx, AT) - reg(ctx, V0));
    if (program_form)
        mult(ctx, A2, V0);
    else
        multu(ctx, V0, A2);
    mflo(ctx, A2);
    op(ctx, AT, 63);
    if (program_form)
        div(ctx, A2, AT);
    else
        divu(ctx, A2, AT);
    mflo(ctx, A2);
}

} // namespace

// a0 = track id, a1 = left, a2 = right. v0 = a0 as s16. s0 = id, s1 = track record, s2 = voice,
// s3 = owner code (s16), s4 = voice record; a2 = L, a3 = R in the chain, t2 = program record,
// t5 = tone record. Frame 0x28: s0-s4 at sp+0x10.., ra at sp+0x24.
//@psx routine sdk_voices::set_track_volumes 0x80060AAC:0x584
//@psx game 0x80060AAC sdk_voices::set_track_volumes
//@psx game-resume 0x80060B14 sdk_voices::set_track_volumes
//@psx game-resume 0x80060B1C sdk_voices::set_track_volumes
//@psx game-resume 0x80060B30 sdk_voices::set_track_volumes
//@psx game-resume 0x80060B38 sdk_voices::set_track_volumes
//@psx game-resume 0x80060B4C sdk_voices::set_track_volumes
//@psx game-resume 0x80060B64 sdk_voices::set_track_volumes
//@psx game-resume 0x80060B90 sdk_voices::set_track_volumes
//@psx game-resume 0x80060BA0 sdk_voices::set_track_volumes
//@psx game-resume 0x80060BB0 sdk_voices::set_track_volumes
//@psx game-resume 0x80060C90 sdk_voices::set_track_volumes
//@psx game-resume 0x80060CAC sdk_voices::set_track_volumes
//@psx game-resume 0x80060CC8 sdk_voices::set_track_volumes
//@psx game-resume 0x80060CD8 sdk_voices::set_track_volumes
//@psx game-resume 0x80060CF8 sdk_voices::set_track_volumes
//@psx game-resume 0x80060D18 sdk_voices::set_track_volumes
//@psx game-resume 0x80060D28 sdk_voices::set_track_volumes
//@psx game-resume 0x80060D48 sdk_voices::set_track_volumes
//@psx game-resume 0x80060D68 sdk_voices::set_track_volumes
//@psx game-resume 0x80060D7C sdk_voices::set_track_volumes
//@psx game-resume 0x80060D90 sdk_voices::set_track_volumes
//@psx game-resume 0x80060D98 sdk_voices::set_track_volumes
//@psx game-resume 0x80060D9C sdk_voices::set_track_volumes
//@psx game-resume 0x80060DF0 sdk_voices::set_track_volumes
//@psx game-resume 0x80060E10 sdk_voices::set_track_volumes
void set_track_volumes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TRACK_VOLUMES)
    PSX_BLOCK(ctx, 0x80060AAC, 26) {
        op(ctx, SP, reg(ctx, SP) - 0x28);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        op(ctx, S0, reg(ctx, A0));
        op(ctx, S3, reg(ctx, A0) << 16);
        op(ctx, S3, sx16(reg(ctx, S3) >> 16));
        SND_TRY(locate_track(ctx, S1));
        SND_TRY(sh(ctx, here(), A1, S1, sdk_sound::TR_VOLUME_LEFT));
        SND_TRY(lh(ctx, here(), V0, S1, sdk_sound::TR_VOLUME_LEFT, false));
        op(ctx, AT, reg(ctx, V0) < TRACK_VOLUME_CAP ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80060B1C, 0x80060B14);
    }
    PSX_RESUME(0x80060B14)
    PSX_BLOCK(ctx, 0x80060B14, 2) {
        op(ctx, V0, TRACK_VOLUME_CAP);
        SND_TRY(sh(ctx, here(), V0, S1, sdk_sound::TR_VOLUME_LEFT));
        PSX_GOTO(ctx, 0x80060B1C);
    }
    PSX_RESUME(0x80060B1C)
    PSX_BLOCK(ctx, 0x80060B1C, 5) {
        SND_TRY(sh(ctx, here(), A2, S1, sdk_sound::TR_VOLUME_RIGHT));
        SND_TRY(lh(ctx, here(), V0, S1, sdk_sound::TR_VOLUME_RIGHT, false));
        op(ctx, AT, reg(ctx, V0) < TRACK_VOLUME_CAP ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80060B38, 0x80060B30);
    }
    PSX_RESUME(0x80060B30)
    PSX_BLOCK(ctx, 0x80060B30, 2) {
        op(ctx, V0, TRACK_VOLUME_CAP);
        SND_TRY(sh(ctx, here(), V0, S1, sdk_sound::TR_VOLUME_RIGHT));
        PSX_GOTO(ctx, 0x80060B38);
    }
    PSX_RESUME(0x80060B38)
    PSX_BLOCK(ctx, 0x80060B38, 5) {
        load_s8(ctx, V0, VOICE_COUNT);
        op(ctx, S2, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80060E10, 0x80060B4C);
    }
    // Loop head: voice s2, kept when unreserved, of this owner and of the track's bank.
    PSX_RESUME(0x80060B4C)
    PSX_BLOCK(ctx, 0x80060B4C, 6) {
        SND_TRY(load_word(ctx, V0, sdk_sound::RESERVED_VOICES));
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, S2) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80060DF0, 0x80060B64);
    }
    PSX_RESUME(0x80060B64)
    PSX_BLOCK(ctx, 0x80060B64, 11) {
        voice_record(ctx, S4, S2);
        SND_TRY(lh(ctx, here(), V0, S4, VR_OWNER, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S3), 0x80060DF0, 0x80060B90);
    }
    PSX_RESUME(0x80060B90)
    PSX_BLOCK(ctx, 0x80060B90, 4) {
        SND_TRY(lh(ctx, here(), V0, S4, VR_BANK, true));
        lb(ctx, V1, S1, TR_BANK, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80060DF0, 0x80060BA0);
    }
    // The selection is made with the tone-block index where a program belongs; its result is
    // not looked at.
    PSX_RESUME(0x80060BA0)
    PSX_BLOCK(ctx, 0x80060BA0, 4) {
        SND_TRY(lh(ctx, here(), A0, S4, VR_BANK, true));
        SND_TRY(lh(ctx, here(), A1, S4, VR_TONE_BLOCK, true));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SELECT_BANK_PROGRAM, 0x80060BB0, select_bank_program);
    }
    PSX_RESUME(0x80060BB0)
    PSX_BLOCK(ctx, 0x80060BB0, 56) {
        // A = voice volume * factor / 127, B = A * 16383 * master / 16129 (signed).
        SND_TRY(lh(ctx, here(), V0, S4, VR_VOLUME, true));
        SND_TRY(lh(ctx, here(), T0, S4, VR_FACTOR_INDEX, true));
        op(ctx, T0, reg(ctx, T0) << 1);
        op(ctx, T0, reg(ctx, T0) + reg(ctx, S1));
        SND_TRY(lh(ctx, here(), T0, T0, TR_FACTORS, true));
        mult(ctx, V0, T0);
        mflo(ctx, V0);
        op(ctx, AT, 127);
        div(ctx, V0, AT);
        mflo(ctx, V0);
        op(ctx, V1, reg(ctx, V0) << 14);
        op(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        SND_TRY(load_word(ctx, T1, SELECTED_HEADER));
        lb(ctx, T1, T1, BH_MASTER_VOLUME, false);
        mult(ctx, V1, T1);
        mflo(ctx, V1);
        op(ctx, AT, 127 * 127);
        div(ctx, V1, AT);
        mflo(ctx, V1);
        // K = program volume * B; D = tone volume * K / 16129 (unsigned).
        SND_TRY(load_word(ctx, T2, SELECTED_PROGRAMS));
        SND_TRY(lh(ctx, here(), T3, S4, VR_PROGRAM, true));
        op(ctx, T3, reg(ctx, T3) << 4);
        op(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        lb(ctx, T4, T2, PR_VOLUME, false);
        mult(ctx, T4, V1);
        mflo(ctx, V1);
        SND_TRY(load_word(ctx, T5, SELECTED_TONES));
        SND_TRY(lh(ctx, here(), T6, S4, VR_TONE_BLOCK, true));
        op(ctx, T6, reg(ctx, T6) << 4);
        SND_TRY(lh(ctx, here(), T7, S4, VR_TONE, true));
        op(ctx, T6, reg(ctx, T6) + reg(ctx, T7));
        op(ctx, T6, reg(ctx, T6) << 5);
        op(ctx, T5, reg(ctx, T5) + reg(ctx, T6));
        lb(ctx, T7, T5, TN_VOLUME, false);
        multu(ctx, T7, V1);
        mflo(ctx, V1);
        divu(ctx, V1, AT);
        mflo(ctx, V1);
        // L, R = track volumes * D / 127.
        SND_TRY(lh(ctx, here(), T8, S1, sdk_sound::TR_VOLUME_LEFT, false));
        multu(ctx, T8, V1);
        mflo(ctx, A2);
        op(ctx, AT, 127);
        divu(ctx, A2, AT);
        mflo(ctx, A2);
        SND_TRY(lh(ctx, here(), T8, S1, sdk_sound::TR_VOLUME_RIGHT, false));
        multu(ctx, T8, V1);
        mflo(ctx, A3);
        divu(ctx, A3, AT);
        mflo(ctx, A3);
        lb(ctx, V0, T5, TN_PAN, false);
        op(ctx, AT, reg(ctx, V0) < 64 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060CAC, 0x80060C90);
    }
    PSX_RESUME(0x80060C90)
    PSX_BLOCK(ctx, 0x80060C90, 7) {
        pan_right(ctx, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80060CC8);
    }
    PSX_RESUME(0x80060CAC)
    PSX_BLOCK(ctx, 0x80060CAC, 7) {
        pan_left(ctx, false);
        PSX_GOTO(ctx, 0x80060CC8);
    }
    PSX_RESUME(0x80060CC8)
    PSX_BLOCK(ctx, 0x80060CC8, 4) {
        lb(ctx, V0, T2, PR_PAN, false);
        op(ctx, AT, reg(ctx, V0) < 64 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060CF8, 0x80060CD8);
    }
    PSX_RESUME(0x80060CD8)
    PSX_BLOCK(ctx, 0x80060CD8, 8) {
        pan_right(ctx, true);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80060D18);
    }
    PSX_RESUME(0x80060CF8)
    PSX_BLOCK(ctx, 0x80060CF8, 8) {
        pan_left(ctx, true);
        PSX_GOTO(ctx, 0x80060D18);
    }
    PSX_RESUME(0x80060D18)
    PSX_BLOCK(ctx, 0x80060D18, 4) {
        lb(ctx, V0, S4, VR_PAN, false);
        op(ctx, AT, reg(ctx, V0) < 64 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060D48, 0x80060D28);
    }
    PSX_RESUME(0x80060D28)
    PSX_BLOCK(ctx, 0x80060D28, 8) {
        pan_right(ctx, true);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80060D68);
    }
    PSX_RESUME(0x80060D48)
    PSX_BLOCK(ctx, 0x80060D48, 8) {
        pan_left(ctx, true);
        PSX_GOTO(ctx, 0x80060D68);
    }
    PSX_RESUME(0x80060D68)
    PSX_BLOCK(ctx, 0x80060D68, 5) {
        SND_TRY(load_half(ctx, V0, MONO_FLAG, true));
        op(ctx, AT, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x80060D9C, 0x80060D7C);
    }
    PSX_RESUME(0x80060D7C)
    PSX_BLOCK(ctx, 0x80060D7C, 5) {
        op(ctx, T0, reg(ctx, A2) & 0xFFFF);
        op(ctx, T1, reg(ctx, A3) & 0xFFFF);
        op(ctx, AT, reg(ctx, T0) < reg(ctx, T1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x80060D98, 0x80060D90);
    }
    PSX_RESUME(0x80060D90)
    PSX_BLOCK(ctx, 0x80060D90, 2) {
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, A3));
        PSX_GOTO(ctx, 0x80060D9C);
    }
    PSX_RESUME(0x80060D98)
    PSX_BLOCK(ctx, 0x80060D98, 1) {
        op(ctx, A3, reg(ctx, A2));
        PSX_GOTO(ctx, 0x80060D9C);
    }
    // The squared curve, then the pending pair and flags | 3.
    PSX_RESUME(0x80060D9C)
    PSX_BLOCK(ctx, 0x80060D9C, 21) {
        op(ctx, A2, reg(ctx, A2) & 0xFFFF);
        mult(ctx, A2, A2);
        mflo(ctx, A2);
        op(ctx, AT, 0x3FFF);
        div(ctx, A2, AT);
        mflo(ctx, A2);
        op(ctx, A3, reg(ctx, A3) & 0xFFFF);
        mult(ctx, A3, A3);
        mflo(ctx, A3);
        div(ctx, A3, AT);
        mflo(ctx, A3);
        op(ctx, T0, reg(ctx, S2) << 4);
        op(ctx, AT, hi_part(CHANGE_ENTRIES));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
        SND_TRY(sh(ctx, here(), A2, AT, lo_part(CHANGE_ENTRIES + VC_LEFT)));
        SND_TRY(sh(ctx, here(), A3, AT, lo_part(CHANGE_ENTRIES + VC_RIGHT)));
        op(ctx, AT, hi_part(CHANGE_FLAGS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, S2));
        lb(ctx, V0, AT, lo_part(CHANGE_FLAGS), false);
        op(ctx, V0, reg(ctx, V0) | 3);
        sb(ctx, here(), V0, AT, lo_part(CHANGE_FLAGS));
        PSX_GOTO(ctx, 0x80060DF0);
    }
    PSX_RESUME(0x80060DF0)
    PSX_BLOCK(ctx, 0x80060DF0, 8) {
        op(ctx, S2, reg(ctx, S2) + 1);
        load_s8(ctx, V0, VOICE_COUNT);
        op(ctx, T0, reg(ctx, S2) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        op(ctx, AT, sreg(ctx, T0) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80060B4C, 0x80060E10);
    }
    PSX_RESUME(0x80060E10)
    PSX_BLOCK(ctx, 0x80060E10, 10) {
        op(ctx, V0, reg(ctx, S0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = track id, a1, a2 = halfword addresses for left and right. v0 = the id read back as s16.
//@psx routine sdk_voices::get_track_volumes 0x80061030:0x64
//@psx game 0x80061030 sdk_voices::get_track_volumes
void get_track_volumes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_TRACK_VOLUMES)
    PSX_BLOCK(ctx, 0x80061030, 21) {
        SND_TRY(store_half(ctx, A0, KEY_ON_OWNER));
        SND_TRY(locate_track(ctx, V0));
        SND_TRY(lh(ctx, here(), V1, V0, sdk_sound::TR_VOLUME_LEFT, false));
        SND_TRY(sh(ctx, here(), V1, A1, 0));
        SND_TRY(lh(ctx, here(), V1, V0, sdk_sound::TR_VOLUME_RIGHT, false));
        SND_TRY(sh(ctx, here(), V1, A2, 0));
        SND_TRY(load_half(ctx, V0, KEY_ON_OWNER, true));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = track id. v0 = the track's left volume as s16.
//@psx routine sdk_voices::get_track_left 0x80061094:0x48
//@psx game 0x80061094 sdk_voices::get_track_left
void get_track_left(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_TRACK_LEFT)
    PSX_BLOCK(ctx, 0x80061094, 15) {
        SND_TRY(store_half(ctx, A0, KEY_ON_OWNER));
        SND_TRY(locate_track(ctx, V0));
        steps(ctx, 1);
        SND_TRY(lh(ctx, here(), V0, V0, sdk_sound::TR_VOLUME_LEFT, true));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = track id. v0 = the track's right volume as s16.
//@psx routine sdk_voices::get_track_right 0x800610DC:0x48
//@psx game 0x800610DC sdk_voices::get_track_right
void get_track_right(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_TRACK_RIGHT)
    PSX_BLOCK(ctx, 0x800610DC, 15) {
        SND_TRY(store_half(ctx, A0, KEY_ON_OWNER));
        SND_TRY(locate_track(ctx, V0));
        steps(ctx, 1);
        SND_TRY(lh(ctx, here(), V0, V0, sdk_sound::TR_VOLUME_RIGHT, true));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
