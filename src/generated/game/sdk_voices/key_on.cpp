// The key-on entries: a bank, program, tone and note keyed on a voice the library picks or the
// caller names, under the busy word. Volume and pan from the two side volumes, the program's and
// the tone's attributes into the key-on block, the voice's record filled, then sample, pitch and
// volume steps.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;
using sdk_sound::store_word;

namespace {

constexpr uint32_t FRAME = 0x30;
constexpr uint32_t BUSY = sdk_sound::SOUND_BUSY;

// Volume and pan when left (t0) = right (t1): pan 64 (4 before the jump).
void equal_sides(CPUState* ctx)
{
    op(ctx, AT, hi_part(KEY_ON_BLOCK));
    op(ctx, V0, 64);
    sb(ctx, here(), V0, AT, lo_part(KB_PAN));
    sb(ctx, here(), T0, AT, lo_part(KB_VOLUME));
}

// right < left: volume left, pan (right * 64) / left (6 before the jump).
void louder_left(CPUState* ctx)
{
    op(ctx, AT, hi_part(KEY_ON_BLOCK));
    sb(ctx, here(), T0, AT, lo_part(KB_VOLUME));
    op(ctx, V0, reg(ctx, T1) << 6);
    div(ctx, V0, T0);
    mflo(ctx, V0);
    sb(ctx, here(), V0, AT, lo_part(KB_PAN));
}

// right > left: volume right, pan 127 - (left * 64) / right (8).
void louder_right(CPUState* ctx)
{
    op(ctx, AT, hi_part(KEY_ON_BLOCK));
    sb(ctx, here(), T1, AT, lo_part(KB_VOLUME));
    op(ctx, V0, reg(ctx, T0) << 6);
    div(ctx, V0, T1);
    mflo(ctx, V0);
    op(ctx, T2, 127);
    op(ctx, V0, reg(ctx, T2) - reg(ctx, V0));
    sb(ctx, here(), V0, AT, lo_part(KB_PAN));
}

// The program's and the tone's attributes into the key-on block; program in `program`, the
// sample number as s16 left in v0 (42 before the branch).
bool copy_attributes(CPUState* ctx, uint32_t program)
{
    if (!load_word(ctx, V0, SELECTED_PROGRAMS))
        return false;
    op(ctx, V1, reg(ctx, program) << 16);
    op(ctx, V1, sx16(reg(ctx, V1) >> 16));
    op(ctx, V1, reg(ctx, V1) << 4);
    op(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    op(ctx, AT, hi_part(KEY_ON_BLOCK));
    const struct { int16_t from; uint32_t to; } program_bytes[] = {
        {PR_VOLUME, KB_PROGRAM_VOLUME}, {PR_PAN, KB_PROGRAM_PAN}, {PR_TONES, KB_TONE_COUNT}};
    for (const auto& f : program_bytes) {
        lb(ctx, V0, V1, f.from, false);
        sb(ctx, here(), V0, AT, lo_part(f.to));
    }
    lb(ctx, T0, AT, lo_part(KB_TONE), true);
    lb(ctx, T1, AT, lo_part(KB_TONE_BLOCK), true);
    op(ctx, T1, reg(ctx, T1) << 4);
    op(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
    op(ctx, T0, reg(ctx, T0) << 16);
    op(ctx, T0, sx16(reg(ctx, T0) >> 16));
    op(ctx, T0, reg(ctx, T0) << 5);
    if (!load_word(ctx, V0, SELECTED_TONES))
        return false;
    op(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
    lb(ctx, V0, T0, TN_PRIORITY, false);
    sb(ctx, here(), V0, AT, lo_part(KB_PRIORITY));
    if (!lh(ctx, here(), V0, T0, TN_SAMPLE, false) || !sh(ctx, here(), V0, AT, lo_part(KB_SAMPLE)))
        return false;
    const struct { int16_t from; uint32_t to; } tone_bytes[] = {
        {TN_VOLUME, KB_TONE_VOLUME}, {TN_PAN, KB_TONE_PAN}, {TN_CENTRE, KB_CENTRE}, {TN_FINE, KB_TONE_FINE},
        {TN_MODE, KB_MODE}, {TN_LOWEST, KB_LOWEST}, {TN_HIGHEST, KB_HIGHEST}};
    for (const auto& f : tone_bytes) {
        lb(ctx, V0, T0, f.from, false);
        sb(ctx, here(), V0, AT, lo_part(f.to));
    }
    return lh(ctx, here(), V0, AT, lo_part(KB_SAMPLE), true);
}

// The voice record in v0: owner 0x21, bank s0, program s1, tone block, sample, note s3, state 1,
// age 0, tone s2 (17).
bool fill_record(CPUState* ctx)
{
    op(ctx, V1, OWNER_DIRECT);
    if (!sh(ctx, here(), V1, V0, VR_OWNER) || !sh(ctx, here(), S0, V0, VR_BANK) ||
        !sh(ctx, here(), S1, V0, VR_PROGRAM))
        return false;
    load_s8(ctx, V1, KB_TONE_BLOCK);
    if (!sh(ctx, here(), V1, V0, VR_TONE_BLOCK) || !load_half(ctx, V1, KB_SAMPLE, false) ||
        !sh(ctx, here(), V1, V0, VR_SAMPLE) || !sh(ctx, here(), S3, V0, VR_NOTE))
        return false;
    op(ctx, V1, STATE_KEYED);
    sb(ctx, here(), V1, V0, VR_STATE);
    if (!sh(ctx, here(), ZERO, V0, VR_AGE))
        return false;
    op(ctx, V1, reg(ctx, S2) << 24);
    op(ctx, V1, sx8(reg(ctx, V1) >> 24));
    return sh(ctx, here(), V1, V0, VR_TONE);
}

} // namespace

// a0 = bank, a1 = program, a2 = tone, a3 = note, sp+0x10 = fine, sp+0x14 / 0x18 = left / right.
// v0 = the voice, or -1. s0 = bank, s1 = program, s2 = tone, s3 = note, s4 = voice.
// Frame 0x30: s0-s4 at sp+0x10.., ra at sp+0x24.
//@psx routine sdk_voices::key_on_picked 0x8005D76C:0x360
//@psx game 0x8005D76C sdk_voices::key_on_picked
//@psx game-resume 0x8005D79C sdk_voices::key_on_picked
//@psx game-resume 0x8005D7A4 sdk_voices::key_on_picked
//@psx game-resume 0x8005D7D8 sdk_voices::key_on_picked
//@psx game-resume 0x8005D7E0 sdk_voices::key_on_picked
//@psx game-resume 0x8005D80C sdk_voices::key_on_picked
//@psx game-resume 0x8005D824 sdk_voices::key_on_picked
//@psx game-resume 0x8005D830 sdk_voices::key_on_picked
//@psx game-resume 0x8005D850 sdk_voices::key_on_picked
//@psx game-resume 0x8005D870 sdk_voices::key_on_picked
//@psx game-resume 0x8005D920 sdk_voices::key_on_picked
//@psx game-resume 0x8005D928 sdk_voices::key_on_picked
//@psx game-resume 0x8005D93C sdk_voices::key_on_picked
//@psx game-resume 0x8005D9B0 sdk_voices::key_on_picked
//@psx game-resume 0x8005D9C4 sdk_voices::key_on_picked
//@psx game-resume 0x8005D9D0 sdk_voices::key_on_picked
//@psx game-resume 0x8005D9E0 sdk_voices::key_on_picked
//@psx game-resume 0x8005D9F0 sdk_voices::key_on_picked
//@psx game-resume 0x8005DA00 sdk_voices::key_on_picked
//@psx game-resume 0x8005DA0C sdk_voices::key_on_picked
void key_on_picked(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_ON_PICKED)
    PSX_BLOCK(ctx, 0x8005D76C, 12) {
        op(ctx, SP, reg(ctx, SP) - FRAME);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        SND_TRY(load_word(ctx, V1, BUSY));
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005D7A4, 0x8005D79C);
    }
    PSX_RESUME(0x8005D79C)
    PSX_BLOCK(ctx, 0x8005D79C, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005DA0C);
    }
    PSX_RESUME(0x8005D7A4)
    PSX_BLOCK(ctx, 0x8005D7A4, 13) {
        op(ctx, V0, 1);
        SND_TRY(store_word(ctx, V0, BUSY));
        op(ctx, S0, reg(ctx, A0));
        op(ctx, S1, reg(ctx, A1));
        op(ctx, S2, reg(ctx, A2));
        op(ctx, S3, reg(ctx, A3));
        op(ctx, A0, reg(ctx, A0) << 16);
        op(ctx, A0, sx16(reg(ctx, A0) >> 16));
        op(ctx, A1, reg(ctx, A1) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SELECT_BANK_PROGRAM, 0x8005D7D8, select_bank_program);
    }
    PSX_RESUME(0x8005D7D8)
    PSX_BLOCK(ctx, 0x8005D7D8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005DA00, 0x8005D7E0);
    }
    PSX_RESUME(0x8005D7E0)
    PSX_BLOCK(ctx, 0x8005D7E0, 11) {
        op(ctx, V0, OWNER_DIRECT);
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        SND_TRY(sh(ctx, here(), V0, AT, lo_part(KEY_ON_OWNER)));
        sb(ctx, here(), S3, AT, lo_part(KB_NOTE));
        SND_TRY(lh(ctx, here(), V0, SP, FRAME + 0x10, false));
        sb(ctx, here(), V0, AT, lo_part(KB_FINE));
        sb(ctx, here(), S2, AT, lo_part(KB_TONE));
        SND_TRY(lh(ctx, here(), T0, SP, FRAME + 0x14, true));
        SND_TRY(lh(ctx, here(), T1, SP, FRAME + 0x18, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0x8005D824, 0x8005D80C);
    }
    PSX_RESUME(0x8005D80C)
    PSX_BLOCK(ctx, 0x8005D80C, 6) {
        equal_sides(ctx);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005D870);
    }
    PSX_RESUME(0x8005D824)
    PSX_BLOCK(ctx, 0x8005D824, 3) {
        op(ctx, AT, sreg(ctx, T1) < sreg(ctx, T0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005D850, 0x8005D830);
    }
    PSX_RESUME(0x8005D830)
    PSX_BLOCK(ctx, 0x8005D830, 8) {
        louder_left(ctx);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005D870);
    }
    PSX_RESUME(0x8005D850)
    PSX_BLOCK(ctx, 0x8005D850, 8) {
        louder_right(ctx);
        PSX_GOTO(ctx, 0x8005D870);
    }
    PSX_RESUME(0x8005D870)
    PSX_BLOCK(ctx, 0x8005D870, 44) {
        SND_TRY(copy_attributes(ctx, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005DA00, 0x8005D920);
    }
    PSX_RESUME(0x8005D920)
    PSX_BLOCK(ctx, 0x8005D920, 2) {
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, PICK_VOICE, 0x8005D928, pick_voice);
    }
    // Only a result equal to the voice count fails: the pick's 99 goes on.
    PSX_RESUME(0x8005D928)
    PSX_BLOCK(ctx, 0x8005D928, 5) {
        op(ctx, S4, reg(ctx, V0) & 0xFF);
        load_s8(ctx, V1, VOICE_COUNT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S4) == reg(ctx, V1), 0x8005DA00, 0x8005D93C);
    }
    PSX_RESUME(0x8005D93C)
    PSX_BLOCK(ctx, 0x8005D93C, 29) {
        SND_TRY(store_half(ctx, S4, CURRENT_VOICE));
        voice_record(ctx, V0, S4);
        SND_TRY(fill_record(ctx));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_UP_SAMPLE, 0x8005D9B0, set_up_sample);
    }
    PSX_RESUME(0x8005D9B0)
    PSX_BLOCK(ctx, 0x8005D9B0, 5) {
        SND_TRY(load_half(ctx, V0, KB_SAMPLE, true));
        op(ctx, AT, SAMPLE_NOISE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x8005D9D0, 0x8005D9C4);
    }
    PSX_RESUME(0x8005D9C4)
    PSX_BLOCK(ctx, 0x8005D9C4, 3) {
        op(ctx, A0, reg(ctx, S4) & 0xFF);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, NOISE_KEY_ON, 0x8005D9F0, noise_key_on);
    }
    PSX_RESUME(0x8005D9D0)
    PSX_BLOCK(ctx, 0x8005D9D0, 4) {
        op(ctx, A0, reg(ctx, S3) & 0xFFFF);
        SND_TRY(lh(ctx, here(), A1, SP, FRAME + 0x10, false));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, PITCH_FROM_NOTE, 0x8005D9E0, pitch_from_note);
    }
    PSX_RESUME(0x8005D9E0)
    PSX_BLOCK(ctx, 0x8005D9E0, 4) {
        op(ctx, A0, 1);
        op(ctx, A1, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, KEY_ON_VOLUMES, 0x8005D9F0, key_on_volumes);
    }
    PSX_RESUME(0x8005D9F0)
    PSX_BLOCK(ctx, 0x8005D9F0, 4) {
        SND_TRY(store_word(ctx, ZERO, BUSY));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, S4));
        PSX_GOTO(ctx, 0x8005DA0C);
    }
    PSX_RESUME(0x8005DA00)
    PSX_BLOCK(ctx, 0x8005DA00, 3) {
        SND_TRY(store_word(ctx, ZERO, BUSY));
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005DA0C);
    }
    PSX_RESUME(0x8005DA0C)
    PSX_BLOCK(ctx, 0x8005DA0C, 8) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = voice (below 24), a1 = bank, a2 = program, a3 = tone, sp+0x10 = note, sp+0x14 = fine,
// sp+0x18 / 0x1C = left / right. v0 = the voice as s16, or -1. No pick: the voice's priority and
// hook flags stay. Registers and frame as above, s4 = a0.
//@psx routine sdk_voices::key_on_voice 0x8005DC1C:0x360
//@psx game 0x8005DC1C sdk_voices::key_on_voice
//@psx game-resume 0x8005DC4C sdk_voices::key_on_voice
//@psx game-resume 0x8005DC54 sdk_voices::key_on_voice
//@psx game-resume 0x8005DC70 sdk_voices::key_on_voice
//@psx game-resume 0x8005DC98 sdk_voices::key_on_voice
//@psx game-resume 0x8005DCA0 sdk_voices::key_on_voice
//@psx game-resume 0x8005DCD0 sdk_voices::key_on_voice
//@psx game-resume 0x8005DCE8 sdk_voices::key_on_voice
//@psx game-resume 0x8005DCF4 sdk_voices::key_on_voice
//@psx game-resume 0x8005DD14 sdk_voices::key_on_voice
//@psx game-resume 0x8005DD34 sdk_voices::key_on_voice
//@psx game-resume 0x8005DDE4 sdk_voices::key_on_voice
//@psx game-resume 0x8005DE60 sdk_voices::key_on_voice
//@psx game-resume 0x8005DE74 sdk_voices::key_on_voice
//@psx game-resume 0x8005DE80 sdk_voices::key_on_voice
//@psx game-resume 0x8005DE90 sdk_voices::key_on_voice
//@psx game-resume 0x8005DEA0 sdk_voices::key_on_voice
//@psx game-resume 0x8005DEB4 sdk_voices::key_on_voice
//@psx game-resume 0x8005DEC0 sdk_voices::key_on_voice
void key_on_voice(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_ON_VOICE)
    PSX_BLOCK(ctx, 0x8005DC1C, 12) {
        op(ctx, SP, reg(ctx, SP) - FRAME);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        SND_TRY(load_word(ctx, V1, BUSY));
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005DC54, 0x8005DC4C);
    }
    PSX_RESUME(0x8005DC4C)
    PSX_BLOCK(ctx, 0x8005DC4C, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005DEC0);
    }
    // The bound is 24, not the voice count.
    PSX_RESUME(0x8005DC54)
    PSX_BLOCK(ctx, 0x8005DC54, 7) {
        op(ctx, V0, 1);
        SND_TRY(store_word(ctx, V0, BUSY));
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < VOICES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005DEB4, 0x8005DC70);
    }
    PSX_RESUME(0x8005DC70)
    PSX_BLOCK(ctx, 0x8005DC70, 10) {
        op(ctx, S4, reg(ctx, A0));
        op(ctx, S0, reg(ctx, A1));
        op(ctx, S1, reg(ctx, A2));
        op(ctx, S2, reg(ctx, A3));
        op(ctx, A0, reg(ctx, S0) << 16);
        op(ctx, A0, sx16(reg(ctx, A0) >> 16));
        op(ctx, A1, reg(ctx, S1) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SELECT_BANK_PROGRAM, 0x8005DC98, select_bank_program);
    }
    PSX_RESUME(0x8005DC98)
    PSX_BLOCK(ctx, 0x8005DC98, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005DEB4, 0x8005DCA0);
    }
    PSX_RESUME(0x8005DCA0)
    PSX_BLOCK(ctx, 0x8005DCA0, 12) {
        op(ctx, V0, OWNER_DIRECT);
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        SND_TRY(sh(ctx, here(), V0, AT, lo_part(KEY_ON_OWNER)));
        SND_TRY(lh(ctx, here(), S3, SP, FRAME + 0x10, false));
        sb(ctx, here(), S3, AT, lo_part(KB_NOTE));
        SND_TRY(lh(ctx, here(), V0, SP, FRAME + 0x14, false));
        sb(ctx, here(), V0, AT, lo_part(KB_FINE));
        sb(ctx, here(), S2, AT, lo_part(KB_TONE));
        SND_TRY(lh(ctx, here(), T0, SP, FRAME + 0x18, true));
        SND_TRY(lh(ctx, here(), T1, SP, FRAME + 0x1C, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0x8005DCE8, 0x8005DCD0);
    }
    PSX_RESUME(0x8005DCD0)
    PSX_BLOCK(ctx, 0x8005DCD0, 6) {
        equal_sides(ctx);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005DD34);
    }
    PSX_RESUME(0x8005DCE8)
    PSX_BLOCK(ctx, 0x8005DCE8, 3) {
        op(ctx, AT, sreg(ctx, T1) < sreg(ctx, T0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005DD14, 0x8005DCF4);
    }
    PSX_RESUME(0x8005DCF4)
    PSX_BLOCK(ctx, 0x8005DCF4, 8) {
        louder_left(ctx);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005DD34);
    }
    PSX_RESUME(0x8005DD14)
    PSX_BLOCK(ctx, 0x8005DD14, 8) {
        louder_right(ctx);
        PSX_GOTO(ctx, 0x8005DD34);
    }
    PSX_RESUME(0x8005DD34)
    PSX_BLOCK(ctx, 0x8005DD34, 44) {
        SND_TRY(copy_attributes(ctx, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005DEB4, 0x8005DDE4);
    }
    PSX_RESUME(0x8005DDE4)
    PSX_BLOCK(ctx, 0x8005DDE4, 31) {
        SND_TRY(store_half(ctx, S4, CURRENT_VOICE));
        op(ctx, T2, reg(ctx, S4) << 16);
        op(ctx, T2, sx16(reg(ctx, T2) >> 16));
        voice_record(ctx, V0, T2);
        SND_TRY(fill_record(ctx));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, SET_UP_SAMPLE, 0x8005DE60, set_up_sample);
    }
    PSX_RESUME(0x8005DE60)
    PSX_BLOCK(ctx, 0x8005DE60, 5) {
        SND_TRY(load_half(ctx, V0, KB_SAMPLE, true));
        op(ctx, AT, SAMPLE_NOISE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x8005DE80, 0x8005DE74);
    }
    PSX_RESUME(0x8005DE74)
    PSX_BLOCK(ctx, 0x8005DE74, 3) {
        op(ctx, A0, reg(ctx, S4) & 0xFF);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, NOISE_KEY_ON, 0x8005DEA0, noise_key_on);
    }
    PSX_RESUME(0x8005DE80)
    PSX_BLOCK(ctx, 0x8005DE80, 4) {
        op(ctx, A0, reg(ctx, S3) & 0xFFFF);
        SND_TRY(lh(ctx, here(), A1, SP, FRAME + 0x14, false));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, PITCH_FROM_NOTE, 0x8005DE90, pitch_from_note);
    }
    PSX_RESUME(0x8005DE90)
    PSX_BLOCK(ctx, 0x8005DE90, 4) {
        op(ctx, A0, 1);
        op(ctx, A1, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, KEY_ON_VOLUMES, 0x8005DEA0, key_on_volumes);
    }
    PSX_RESUME(0x8005DEA0)
    PSX_BLOCK(ctx, 0x8005DEA0, 5) {
        SND_TRY(store_word(ctx, ZERO, BUSY));
        op(ctx, V0, reg(ctx, S4) << 16);
        steps(ctx, 1);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        PSX_GOTO(ctx, 0x8005DEC0);
    }
    PSX_RESUME(0x8005DEB4)
    PSX_BLOCK(ctx, 0x8005DEB4, 3) {
        SND_TRY(store_word(ctx, ZERO, BUSY));
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005DEC0);
    }
    PSX_RESUME(0x8005DEC0)
    PSX_BLOCK(ctx, 0x8005DEC0, 8) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
