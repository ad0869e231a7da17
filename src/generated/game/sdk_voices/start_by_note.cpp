// Voice start by program and note: every tone of the program whose key range holds the note
// gets a picked voice, set up by the key-on steps; volume 0 releases instead. The result is a
// mask of the started voices, -1 once a tone found no voice. No busy word.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;

namespace {

constexpr uint32_t FRAME = 0x140;
constexpr int16_t TONE_LIST = 0x18, SAMPLE_LIST = 0x98;  // 128 bytes each
constexpr int16_t VOLUME_ARG = FRAME + 0x10, PAN_ARG = FRAME + 0x14;
constexpr int16_t TR_FACTOR_INDEX = 0x17, TR_FACTORS = 0x60;

} // namespace

// a0 = owner code, a1 = bank, a2 = program, a3 = note, sp+0x10 = volume, sp+0x14 = pan.
// s0 = owner (u16), s1 = bank, s2 = program, s3 = note, s4 = track record, s5 = tone count,
// s6 = tone, s7 = result. Frame 0x140: the two lists, s0-s7 at sp+0x118.., ra at sp+0x138.
//@psx routine sdk_voices::start_by_owner 0x8005F42C:0x574
//@psx game 0x8005F42C sdk_voices::start_by_owner
//@psx game-resume 0x8005F4A8 sdk_voices::start_by_owner
//@psx game-resume 0x8005F4B0 sdk_voices::start_by_owner
//@psx game-resume 0x8005F4D8 sdk_voices::start_by_owner
//@psx game-resume 0x8005F4E8 sdk_voices::start_by_owner
//@psx game-resume 0x8005F514 sdk_voices::start_by_owner
//@psx game-resume 0x8005F564 sdk_voices::start_by_owner
//@psx game-resume 0x8005F570 sdk_voices::start_by_owner
//@psx game-resume 0x8005F58C sdk_voices::start_by_owner
//@psx game-resume 0x8005F594 sdk_voices::start_by_owner
//@psx game-resume 0x8005F5A4 sdk_voices::start_by_owner
//@psx game-resume 0x8005F5B8 sdk_voices::start_by_owner
//@psx game-resume 0x8005F640 sdk_voices::start_by_owner
//@psx game-resume 0x8005F660 sdk_voices::start_by_owner
//@psx game-resume 0x8005F668 sdk_voices::start_by_owner
//@psx game-resume 0x8005F6C4 sdk_voices::start_by_owner
//@psx game-resume 0x8005F6D4 sdk_voices::start_by_owner
//@psx game-resume 0x8005F704 sdk_voices::start_by_owner
//@psx game-resume 0x8005F718 sdk_voices::start_by_owner
//@psx game-resume 0x8005F728 sdk_voices::start_by_owner
//@psx game-resume 0x8005F730 sdk_voices::start_by_owner
//@psx game-resume 0x8005F740 sdk_voices::start_by_owner
//@psx game-resume 0x8005F754 sdk_voices::start_by_owner
//@psx game-resume 0x8005F764 sdk_voices::start_by_owner
//@psx game-resume 0x8005F76C sdk_voices::start_by_owner
//@psx game-resume 0x8005F770 sdk_voices::start_by_owner
void start_by_owner(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_BY_OWNER)
    PSX_BLOCK(ctx, 0x8005F42C, 31) {
        op(ctx, SP, reg(ctx, SP) - FRAME);
        SND_TRY(save_regs(ctx, here(), 0x118, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        op(ctx, S0, reg(ctx, A0) & 0xFFFF);
        op(ctx, S1, reg(ctx, A1) << 16);
        op(ctx, S1, sx16(reg(ctx, S1) >> 16));
        op(ctx, S2, reg(ctx, A2) << 16);
        op(ctx, S2, sx16(reg(ctx, S2) >> 16));
        op(ctx, S3, reg(ctx, A3));
        // The track record, located for every owner code.
        op(ctx, V0, reg(ctx, A0) & 0xFF);
        op(ctx, V0, reg(ctx, V0) << 2);
        op(ctx, AT, hi_part(sdk_sound::SEQUENCE_TRACKS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, here(), V0, AT, lo_part(sdk_sound::SEQUENCE_TRACKS)));
        op(ctx, V1, reg(ctx, A0) & 0xFF00);
        op(ctx, V1, reg(ctx, V1) >> 8);
        op(ctx, T0, sdk_sound::TRACK_BYTES);
        mult(ctx, V1, T0);
        mflo(ctx, V1);
        op(ctx, S4, reg(ctx, V0) + reg(ctx, V1));
        op(ctx, A0, reg(ctx, S1));
        op(ctx, A1, reg(ctx, S2));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SELECT_BANK_PROGRAM, 0x8005F4A8, select_bank_program);
    }
    PSX_RESUME(0x8005F4A8)
    PSX_BLOCK(ctx, 0x8005F4A8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005F76C, 0x8005F4B0);
    }
    PSX_RESUME(0x8005F4B0)
    PSX_BLOCK(ctx, 0x8005F4B0, 10) {
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        SND_TRY(sh(ctx, here(), S0, AT, lo_part(KEY_ON_OWNER)));
        sb(ctx, here(), S3, AT, lo_part(KB_NOTE));
        sb(ctx, here(), ZERO, AT, lo_part(KB_FINE));
        SND_TRY(lh(ctx, here(), V0, SP, VOLUME_ARG, false));
        op(ctx, T0, reg(ctx, S0) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        op(ctx, AT, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, AT), 0x8005F4E8, 0x8005F4D8);
    }
    PSX_RESUME(0x8005F4D8)
    PSX_BLOCK(ctx, 0x8005F4D8, 4) {
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        sb(ctx, here(), V0, AT, lo_part(KB_VOLUME));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005F514);
    }
    // A track's voice: the volume scaled by the track's current factor.
    PSX_RESUME(0x8005F4E8)
    PSX_BLOCK(ctx, 0x8005F4E8, 11) {
        lb(ctx, T1, S4, TR_FACTOR_INDEX, false);
        op(ctx, T1, reg(ctx, T1) << 1);
        op(ctx, T1, reg(ctx, T1) + reg(ctx, S4));
        SND_TRY(lh(ctx, here(), T1, T1, TR_FACTORS, true));
        mult(ctx, V0, T1);
        mflo(ctx, T2);
        op(ctx, AT, 127);
        div(ctx, T2, AT);
        mflo(ctx, T2);
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        sb(ctx, here(), T2, AT, lo_part(KB_VOLUME));
        PSX_GOTO(ctx, 0x8005F514);
    }
    PSX_RESUME(0x8005F514)
    PSX_BLOCK(ctx, 0x8005F514, 20) {
        SND_TRY(lh(ctx, here(), V0, SP, PAN_ARG, false));
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        sb(ctx, here(), V0, AT, lo_part(KB_PAN));
        SND_TRY(load_word(ctx, V1, SELECTED_PROGRAMS));
        op(ctx, T0, reg(ctx, S2) << 4);
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        lb(ctx, V0, V1, PR_VOLUME, false);
        sb(ctx, here(), V0, AT, lo_part(KB_PROGRAM_VOLUME));
        lb(ctx, V0, V1, PR_PAN, false);
        sb(ctx, here(), V0, AT, lo_part(KB_PROGRAM_PAN));
        lb(ctx, V0, V1, PR_TONES, false);
        sb(ctx, here(), V0, AT, lo_part(KB_TONE_COUNT));
        lb(ctx, T0, AT, lo_part(KB_TONE_BLOCK), true);
        SND_TRY(load_word(ctx, V1, SELECTED_HEADER));
        SND_TRY(lh(ctx, here(), V1, V1, BH_TONE_BLOCKS, false));
        op(ctx, AT, sreg(ctx, T0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005F76C, 0x8005F564);
    }
    PSX_RESUME(0x8005F564)
    PSX_BLOCK(ctx, 0x8005F564, 3) {
        SND_TRY(lh(ctx, here(), V0, SP, VOLUME_ARG, false));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005F594, 0x8005F570);
    }
    // Volume 0: release the note instead; the count is the result.
    PSX_RESUME(0x8005F570)
    PSX_BLOCK(ctx, 0x8005F570, 7) {
        op(ctx, A0, reg(ctx, S0) << 16);
        op(ctx, A0, sx16(reg(ctx, A0) >> 16));
        op(ctx, A1, reg(ctx, S1));
        op(ctx, A2, reg(ctx, S2));
        op(ctx, A3, reg(ctx, S3) & 0xFFFF);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, RELEASE_BY_OWNER_NOTE, 0x8005F58C, release_by_owner_note);
    }
    PSX_RESUME(0x8005F58C)
    PSX_BLOCK(ctx, 0x8005F58C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005F770);
    }
    PSX_RESUME(0x8005F594)
    PSX_BLOCK(ctx, 0x8005F594, 4) {
        op(ctx, A0, reg(ctx, SP) + TONE_LIST);
        op(ctx, A1, reg(ctx, SP) + SAMPLE_LIST);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, LIST_TONES, 0x8005F5A4, list_tones);
    }
    PSX_RESUME(0x8005F5A4)
    PSX_BLOCK(ctx, 0x8005F5A4, 5) {
        op(ctx, S5, reg(ctx, V0) & 0xFF);
        op(ctx, S7, 0);
        op(ctx, S6, 0);
        steps(ctx, 1);
        op(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x8005F770, 0x8005F5B8);
    }
    // Loop head: listed tone s6, its attributes into the key-on block, then a voice.
    PSX_RESUME(0x8005F5B8)
    PSX_BLOCK(ctx, 0x8005F5B8, 34) {
        op(ctx, T0, reg(ctx, SP) + reg(ctx, S6));
        lb(ctx, T1, T0, SAMPLE_LIST, false);
        lb(ctx, T2, T0, TONE_LIST, false);
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        SND_TRY(sh(ctx, here(), T1, AT, lo_part(KB_SAMPLE)));
        sb(ctx, here(), T2, AT, lo_part(KB_TONE));
        lb(ctx, T3, AT, lo_part(KB_TONE_BLOCK), true);
        op(ctx, T3, reg(ctx, T3) << 4);
        op(ctx, T2, reg(ctx, T2) << 24);
        op(ctx, T2, sx8(reg(ctx, T2) >> 24));
        op(ctx, T3, reg(ctx, T3) + reg(ctx, T2));
        op(ctx, T3, reg(ctx, T3) & 0xFFFF);
        op(ctx, T3, reg(ctx, T3) << 5);
        SND_TRY(load_word(ctx, V1, SELECTED_TONES));
        op(ctx, T3, reg(ctx, T3) + reg(ctx, V1));
        const struct { int16_t from; uint32_t to; } tone_bytes[] = {
            {TN_PRIORITY, KB_PRIORITY}, {TN_VOLUME, KB_TONE_VOLUME}, {TN_PAN, KB_TONE_PAN},
            {TN_CENTRE, KB_CENTRE},     {TN_FINE, KB_TONE_FINE},     {TN_MODE, KB_MODE},
            {TN_LOWEST, KB_LOWEST},     {TN_HIGHEST, KB_HIGHEST}};
        for (const auto& f : tone_bytes) {
            lb(ctx, V0, T3, f.from, false);
            sb(ctx, here(), V0, AT, lo_part(f.to));
        }
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, PICK_VOICE, 0x8005F640, pick_voice);
    }
    PSX_RESUME(0x8005F640)
    PSX_BLOCK(ctx, 0x8005F640, 8) {
        op(ctx, V1, reg(ctx, V0) & 0xFF);
        SND_TRY(store_half(ctx, V1, CURRENT_VOICE));
        load_s8(ctx, T0, VOICE_COUNT);
        op(ctx, AT, sreg(ctx, V1) < sreg(ctx, T0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005F668, 0x8005F660);
    }
    // No voice for this tone: the result becomes -1 and stays so.
    PSX_RESUME(0x8005F660)
    PSX_BLOCK(ctx, 0x8005F660, 2) {
        steps(ctx, 1);
        op(ctx, S7, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005F754);
    }
    PSX_RESUME(0x8005F668)
    PSX_BLOCK(ctx, 0x8005F668, 23) {
        voice_record(ctx, T1, V1);
        op(ctx, V0, STATE_KEYED);
        sb(ctx, here(), V0, T1, VR_STATE);
        SND_TRY(sh(ctx, here(), ZERO, T1, VR_AGE));
        SND_TRY(sh(ctx, here(), S0, T1, VR_OWNER));
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        lb(ctx, V0, AT, lo_part(KB_BANK), true);
        SND_TRY(sh(ctx, here(), V0, T1, VR_BANK));
        lb(ctx, V0, AT, lo_part(KB_TONE_BLOCK), true);
        SND_TRY(sh(ctx, here(), V0, T1, VR_TONE_BLOCK));
        SND_TRY(sh(ctx, here(), S2, T1, VR_PROGRAM));
        op(ctx, T0, reg(ctx, S0) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        op(ctx, AT, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, AT), 0x8005F6D4, 0x8005F6C4);
    }
    // A track's voice keeps the unscaled volume and the track's factor index.
    PSX_RESUME(0x8005F6C4)
    PSX_BLOCK(ctx, 0x8005F6C4, 4) {
        SND_TRY(lh(ctx, here(), V0, SP, VOLUME_ARG, false));
        SND_TRY(sh(ctx, here(), V0, T1, VR_VOLUME));
        lb(ctx, V0, S4, TR_FACTOR_INDEX, false);
        SND_TRY(sh(ctx, here(), V0, T1, VR_FACTOR_INDEX));
        PSX_GOTO(ctx, 0x8005F6D4);
    }
    PSX_RESUME(0x8005F6D4)
    PSX_BLOCK(ctx, 0x8005F6D4, 12) {
        SND_TRY(lh(ctx, here(), V0, SP, PAN_ARG, false));
        sb(ctx, here(), V0, T1, VR_PAN);
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        lb(ctx, V0, AT, lo_part(KB_TONE), true);
        SND_TRY(sh(ctx, here(), V0, T1, VR_TONE));
        SND_TRY(sh(ctx, here(), S3, T1, VR_NOTE));
        lb(ctx, V0, AT, lo_part(KB_PRIORITY), true);
        SND_TRY(sh(ctx, here(), V0, T1, VR_PRIORITY));
        SND_TRY(lh(ctx, here(), V0, AT, lo_part(KB_SAMPLE), false));
        SND_TRY(sh(ctx, here(), V0, T1, VR_SAMPLE));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_UP_SAMPLE, 0x8005F704, set_up_sample);
    }
    PSX_RESUME(0x8005F704)
    PSX_BLOCK(ctx, 0x8005F704, 5) {
        SND_TRY(load_half(ctx, V0, KB_SAMPLE, true));
        op(ctx, AT, SAMPLE_NOISE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x8005F728, 0x8005F718);
    }
    PSX_RESUME(0x8005F718)
    PSX_BLOCK(ctx, 0x8005F718, 4) {
        load_u8(ctx, A0, CURRENT_VOICE);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, NOISE_KEY_ON, 0x8005F740, noise_key_on);
    }
    PSX_RESUME(0x8005F728)
    PSX_BLOCK(ctx, 0x8005F728, 2) {
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, PITCH_FROM_REQUEST, 0x8005F730, pitch_from_request);
    }
    PSX_RESUME(0x8005F730)
    PSX_BLOCK(ctx, 0x8005F730, 4) {
        op(ctx, A0, reg(ctx, S5));
        op(ctx, A1, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, KEY_ON_VOLUMES, 0x8005F740, key_on_volumes);
    }
    PSX_RESUME(0x8005F740)
    PSX_BLOCK(ctx, 0x8005F740, 5) {
        SND_TRY(load_half(ctx, V0, CURRENT_VOICE, true));
        op(ctx, V1, 1);
        op(ctx, V1, reg(ctx, V1) << (reg(ctx, V0) & 31));
        op(ctx, S7, reg(ctx, S7) | reg(ctx, V1));
        PSX_GOTO(ctx, 0x8005F754);
    }
    PSX_RESUME(0x8005F754)
    PSX_BLOCK(ctx, 0x8005F754, 4) {
        op(ctx, S6, reg(ctx, S6) + 1);
        op(ctx, AT, sreg(ctx, S6) < sreg(ctx, S5) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005F5B8, 0x8005F764);
    }
    PSX_RESUME(0x8005F764)
    PSX_BLOCK(ctx, 0x8005F764, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S7));
        PSX_GOTO(ctx, 0x8005F770);
    }
    PSX_RESUME(0x8005F76C)
    PSX_BLOCK(ctx, 0x8005F76C, 1) {
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005F770);
    }
    PSX_RESUME(0x8005F770)
    PSX_BLOCK(ctx, 0x8005F770, 11) {
        SND_TRY(load_regs(ctx, here(), 0x118, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = bank, a1 = program, a2 = note, sp+0x10 / 0x14 = left / right volume: volume and pan
// from the two sides, then the start with owner 0x21. Frame 0x20: ra at sp+0x18.
//@psx routine sdk_voices::start_by_note 0x8005FB08:0xEC
//@psx game 0x8005FB08 sdk_voices::start_by_note
//@psx game-resume 0x8005FB20 sdk_voices::start_by_note
//@psx game-resume 0x8005FB2C sdk_voices::start_by_note
//@psx game-resume 0x8005FB38 sdk_voices::start_by_note
//@psx game-resume 0x8005FB50 sdk_voices::start_by_note
//@psx game-resume 0x8005FB68 sdk_voices::start_by_note
//@psx game-resume 0x8005FB98 sdk_voices::start_by_note
void start_by_note(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_BY_NOTE)
    PSX_BLOCK(ctx, 0x8005FB08, 6) {
        op(ctx, SP, reg(ctx, SP) - 0x20);
        SND_TRY(sw(ctx, here(), RA, SP, 0x18));
        SND_TRY(lh(ctx, here(), T0, SP, 0x30, false));
        SND_TRY(lh(ctx, here(), T1, SP, 0x34, false));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0x8005FB2C, 0x8005FB20);
    }
    PSX_RESUME(0x8005FB20)
    PSX_BLOCK(ctx, 0x8005FB20, 3) {
        op(ctx, T2, reg(ctx, T0));
        steps(ctx, 1);
        op(ctx, T3, 64);
        PSX_GOTO(ctx, 0x8005FB68);
    }
    PSX_RESUME(0x8005FB2C)
    PSX_BLOCK(ctx, 0x8005FB2C, 3) {
        op(ctx, AT, reg(ctx, T1) < reg(ctx, T0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005FB50, 0x8005FB38);
    }
    PSX_RESUME(0x8005FB38)
    PSX_BLOCK(ctx, 0x8005FB38, 6) {
        op(ctx, T2, reg(ctx, T0));
        op(ctx, V0, reg(ctx, T1) << 6);
        div(ctx, V0, T0);
        mflo(ctx, T3);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005FB68);
    }
    PSX_RESUME(0x8005FB50)
    PSX_BLOCK(ctx, 0x8005FB50, 6) {
        op(ctx, T2, reg(ctx, T1));
        op(ctx, V0, reg(ctx, T0) << 6);
        div(ctx, V0, T1);
        mflo(ctx, V0);
        op(ctx, T3, 127);
        op(ctx, T3, reg(ctx, T3) - reg(ctx, V0));
        PSX_GOTO(ctx, 0x8005FB68);
    }
    PSX_RESUME(0x8005FB68)
    PSX_BLOCK(ctx, 0x8005FB68, 12) {
        op(ctx, T2, reg(ctx, T2) & 0xFFFF);
        SND_TRY(sw(ctx, here(), T2, SP, 0x10));
        op(ctx, T3, reg(ctx, T3) & 0xFFFF);
        SND_TRY(sw(ctx, here(), T3, SP, 0x14));
        op(ctx, A3, reg(ctx, A2) & 0xFFFF);
        op(ctx, A2, reg(ctx, A1) << 16);
        op(ctx, A2, sx16(reg(ctx, A2) >> 16));
        op(ctx, A1, reg(ctx, A0) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        op(ctx, A0, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, START_BY_OWNER, 0x8005FB98, start_by_owner);
    }
    PSX_RESUME(0x8005FB98)
    PSX_BLOCK(ctx, 0x8005FB98, 3) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x18));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
