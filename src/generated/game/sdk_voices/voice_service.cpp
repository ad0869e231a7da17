// The per-tick voice service and its two small neighbours: envelope levels sampled into the
// voice records and the silence ring, silent voices ended, the hooks run, pending voice changes
// sent through the driver's attribute writer, and the staged key-off, key-on, reverb and noise
// masks written to the SPU and cleared (the reverb mask stays).
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;
using sdk_sound::store_word;

// The envelope-adjust halfword back to 0 (after a track's voices were released).
//@psx routine sdk_voices::clear_envelope_adjust 0x8005E69C:0x10
//@psx game 0x8005E69C sdk_voices::clear_envelope_adjust
void clear_envelope_adjust(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_ENVELOPE_ADJUST)
    PSX_BLOCK(ctx, 0x8005E69C, 4) {
        SND_TRY(store_half(ctx, ZERO, ENVELOPE_ADJUST));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frame 0x60: the attribute record at sp+16, s0 = voice, s1 = ended mask or change flags,
// s2 = the voice's record or change entry; s0-s2 at sp+0x50..0x58, ra at sp+0x5C.
//@psx routine sdk_voices::voice_service 0x8005E6AC:0x490
//@psx game 0x8005E6AC sdk_voices::voice_service
//@psx game-resume 0x8005E704 sdk_voices::voice_service
//@psx game-resume 0x8005E714 sdk_voices::voice_service
//@psx game-resume 0x8005E720 sdk_voices::voice_service
//@psx game-resume 0x8005E748 sdk_voices::voice_service
//@psx game-resume 0x8005E764 sdk_voices::voice_service
//@psx game-resume 0x8005E774 sdk_voices::voice_service
//@psx game-resume 0x8005E77C sdk_voices::voice_service
//@psx game-resume 0x8005E7A0 sdk_voices::voice_service
//@psx game-resume 0x8005E7BC sdk_voices::voice_service
//@psx game-resume 0x8005E7CC sdk_voices::voice_service
//@psx game-resume 0x8005E7DC sdk_voices::voice_service
//@psx game-resume 0x8005E7E8 sdk_voices::voice_service
//@psx game-resume 0x8005E800 sdk_voices::voice_service
//@psx game-resume 0x8005E814 sdk_voices::voice_service
//@psx game-resume 0x8005E820 sdk_voices::voice_service
//@psx game-resume 0x8005E824 sdk_voices::voice_service
//@psx game-resume 0x8005E840 sdk_voices::voice_service
//@psx game-resume 0x8005E88C sdk_voices::voice_service
//@psx game-resume 0x8005E898 sdk_voices::voice_service
//@psx game-resume 0x8005E8AC sdk_voices::voice_service
//@psx game-resume 0x8005E8B8 sdk_voices::voice_service
//@psx game-resume 0x8005E8CC sdk_voices::voice_service
//@psx game-resume 0x8005E8E4 sdk_voices::voice_service
//@psx game-resume 0x8005E8E8 sdk_voices::voice_service
//@psx game-resume 0x8005E928 sdk_voices::voice_service
//@psx game-resume 0x8005E940 sdk_voices::voice_service
//@psx game-resume 0x8005E94C sdk_voices::voice_service
//@psx game-resume 0x8005E960 sdk_voices::voice_service
//@psx game-resume 0x8005E96C sdk_voices::voice_service
//@psx game-resume 0x8005E984 sdk_voices::voice_service
//@psx game-resume 0x8005E990 sdk_voices::voice_service
//@psx game-resume 0x8005E9B0 sdk_voices::voice_service
//@psx game-resume 0x8005E9BC sdk_voices::voice_service
//@psx game-resume 0x8005E9C4 sdk_voices::voice_service
//@psx game-resume 0x8005E9E8 sdk_voices::voice_service
//@psx game-resume 0x8005EA10 sdk_voices::voice_service
//@psx game-resume 0x8005EA38 sdk_voices::voice_service
//@psx game-resume 0x8005EA60 sdk_voices::voice_service
//@psx game-resume 0x8005EA88 sdk_voices::voice_service
void voice_service(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VOICE_SERVICE)
    // Frame; ring step: the next slot is cleared.
    PSX_BLOCK(ctx, 0x8005E6AC, 22) {
        op(ctx, SP, reg(ctx, SP) - 0x60);
        SND_TRY(save_regs(ctx, here(), 0x50, {S0, S1, S2, RA}));
        SND_TRY(load_word(ctx, V0, SILENCE_RING_INDEX));
        op(ctx, V0, reg(ctx, V0) + 1);
        op(ctx, V0, reg(ctx, V0) & 0xF);
        SND_TRY(store_word(ctx, V0, SILENCE_RING_INDEX));
        op(ctx, V0, reg(ctx, V0) << 2);
        op(ctx, AT, hi_part(SILENCE_RING));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(sw(ctx, here(), ZERO, AT, lo_part(SILENCE_RING)));
        load_byte(ctx, V0, VOICE_COUNT, true);
        op(ctx, S2, hi_part(VOICE_RECORDS));
        op(ctx, S2, VOICE_RECORDS);
        op(ctx, S0, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005E764, 0x8005E704);
    }
    // Envelope sampling: the level into record +0x06.
    PSX_RESUME(0x8005E704)
    PSX_BLOCK(ctx, 0x8005E704, 4) {
        op(ctx, A1, reg(ctx, S2) + VR_LEVEL);
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, READ_ENVELOPE, 0x8005E714, read_envelope);
    }
    PSX_RESUME(0x8005E714)
    PSX_BLOCK(ctx, 0x8005E714, 3) {
        SND_TRY(lh(ctx, here(), V0, S2, VR_LEVEL, false));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E748, 0x8005E720);
    }
    PSX_RESUME(0x8005E720)
    PSX_BLOCK(ctx, 0x8005E720, 10) {
        SND_TRY(load_word(ctx, V1, SILENCE_RING_INDEX));
        op(ctx, V1, reg(ctx, V1) << 2);
        op(ctx, AT, hi_part(SILENCE_RING));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        SND_TRY(lw(ctx, here(), V0, AT, lo_part(SILENCE_RING)));
        op(ctx, T0, 1);
        op(ctx, T0, reg(ctx, T0) << (reg(ctx, S0) & 31));
        op(ctx, V0, reg(ctx, V0) | reg(ctx, T0));
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(SILENCE_RING)));
        PSX_GOTO(ctx, 0x8005E748);
    }
    PSX_RESUME(0x8005E748)
    PSX_BLOCK(ctx, 0x8005E748, 7) {
        op(ctx, S0, reg(ctx, S0) + 1);
        op(ctx, S2, reg(ctx, S2) + VOICE_RECORD_BYTES);
        load_byte(ctx, V0, VOICE_COUNT, true);
        op(ctx, V0, s32(reg(ctx, S0)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E704, 0x8005E764);
    }
    // End detection, unless switched off.
    PSX_RESUME(0x8005E764)
    PSX_BLOCK(ctx, 0x8005E764, 4) {
        load_byte(ctx, V0, END_DETECTION_OFF, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E840, 0x8005E774);
    }
    PSX_RESUME(0x8005E774)
    PSX_BLOCK(ctx, 0x8005E774, 2) {
        op(ctx, S1, 0xFFFFFFFF);
        op(ctx, T0, 0);
        PSX_GOTO(ctx, 0x8005E77C);
    }
    // ended &= slot i, i = 0-14 (slot 15 is not part of the test).
    PSX_RESUME(0x8005E77C)
    PSX_BLOCK(ctx, 0x8005E77C, 9) {
        op(ctx, V0, reg(ctx, T0) << 2);
        op(ctx, AT, hi_part(SILENCE_RING));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, here(), V0, AT, lo_part(SILENCE_RING)));
        op(ctx, T0, reg(ctx, T0) + 1);
        op(ctx, S1, reg(ctx, S1) & reg(ctx, V0));
        op(ctx, V0, s32(reg(ctx, T0)) < 15 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E77C, 0x8005E7A0);
    }
    PSX_RESUME(0x8005E7A0)
    PSX_BLOCK(ctx, 0x8005E7A0, 7) {
        load_byte(ctx, V0, VOICE_COUNT, true);
        op(ctx, S0, 0);
        op(ctx, S2, hi_part(VOICE_RECORDS));
        op(ctx, S2, VOICE_RECORDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005E840, 0x8005E7BC);
    }
    PSX_RESUME(0x8005E7BC)
    PSX_BLOCK(ctx, 0x8005E7BC, 4) {
        op(ctx, V0, reg(ctx, S1) >> (reg(ctx, S0) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E824, 0x8005E7CC);
    }
    PSX_RESUME(0x8005E7CC)
    PSX_BLOCK(ctx, 0x8005E7CC, 4) {
        lb(ctx, V1, S2, VR_STATE, false);
        op(ctx, V0, STATE_NOISE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005E820, 0x8005E7DC);
    }
    // A noise voice: its noise bit cleared (m = 1 << v sign-extended from 16 bits below 16).
    PSX_RESUME(0x8005E7DC)
    PSX_BLOCK(ctx, 0x8005E7DC, 3) {
        op(ctx, V0, s32(reg(ctx, S0)) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E800, 0x8005E7E8);
    }
    PSX_RESUME(0x8005E7E8)
    PSX_BLOCK(ctx, 0x8005E7E8, 6) {
        op(ctx, A1, 1);
        op(ctx, A1, reg(ctx, A1) << (reg(ctx, S0) & 31));
        op(ctx, A1, reg(ctx, A1) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005E814);
    }
    PSX_RESUME(0x8005E800)
    PSX_BLOCK(ctx, 0x8005E800, 5) {
        op(ctx, V0, reg(ctx, S0) - 16);
        op(ctx, A1, 1);
        op(ctx, A1, reg(ctx, A1) << (reg(ctx, V0) & 31));
        op(ctx, A1, reg(ctx, A1) & 0xFF);
        op(ctx, A1, reg(ctx, A1) << 16);
        PSX_GOTO(ctx, 0x8005E814);
    }
    PSX_RESUME(0x8005E814)
    PSX_BLOCK(ctx, 0x8005E814, 3) {
        op(ctx, A0, 0);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, NOISE_MASK_WRITER, 0x8005E820, write_noise_mask);
    }
    PSX_RESUME(0x8005E820)
    PSX_BLOCK(ctx, 0x8005E820, 1) {
        sb(ctx, here(), ZERO, S2, VR_STATE);
        PSX_GOTO(ctx, 0x8005E824);
    }
    PSX_RESUME(0x8005E824)
    PSX_BLOCK(ctx, 0x8005E824, 7) {
        op(ctx, S0, reg(ctx, S0) + 1);
        op(ctx, S2, reg(ctx, S2) + VOICE_RECORD_BYTES);
        load_byte(ctx, V0, VOICE_COUNT, true);
        op(ctx, V0, s32(reg(ctx, S0)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E7BC, 0x8005E840);
    }
    // Key-on masks lose the key-off bits; then the hooks, B before A, for all 24 voices.
    PSX_RESUME(0x8005E840)
    PSX_BLOCK(ctx, 0x8005E840, 19) {
        SND_TRY(load_half(ctx, V0, KEY_ON_LO, false));
        SND_TRY(load_half(ctx, V1, KEY_OFF_LO, false));
        op(ctx, V1, ~reg(ctx, V1));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        SND_TRY(store_half(ctx, V0, KEY_ON_LO));
        SND_TRY(load_half(ctx, V0, KEY_ON_HI, false));
        SND_TRY(load_half(ctx, V1, KEY_OFF_HI, false));
        op(ctx, V1, ~reg(ctx, V1));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        SND_TRY(store_half(ctx, V0, KEY_ON_HI));
        op(ctx, S0, 0);
        op(ctx, S2, hi_part(VOICE_RECORDS));
        op(ctx, S2, VOICE_RECORDS);
        PSX_GOTO(ctx, 0x8005E88C);
    }
    PSX_RESUME(0x8005E88C)
    PSX_BLOCK(ctx, 0x8005E88C, 3) {
        SND_TRY(lh(ctx, here(), V0, S2, VR_HOOK_B, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E8AC, 0x8005E898);
    }
    PSX_RESUME(0x8005E898)
    PSX_BLOCK(ctx, 0x8005E898, 5) {
        SND_TRY(load_word(ctx, V0, HOOK_B));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x8005E8AC);
    }
    PSX_RESUME(0x8005E8AC)
    PSX_BLOCK(ctx, 0x8005E8AC, 3) {
        SND_TRY(lh(ctx, here(), V0, S2, VR_HOOK_A, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E8CC, 0x8005E8B8);
    }
    PSX_RESUME(0x8005E8B8)
    PSX_BLOCK(ctx, 0x8005E8B8, 5) {
        SND_TRY(load_word(ctx, V0, HOOK_A));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x8005E8CC);
    }
    PSX_RESUME(0x8005E8CC)
    PSX_BLOCK(ctx, 0x8005E8CC, 6) {
        op(ctx, S0, reg(ctx, S0) + 1);
        op(ctx, S2, reg(ctx, S2) + VOICE_RECORD_BYTES);
        op(ctx, V0, s32(reg(ctx, S0)) < s32(VOICES) ? 1 : 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E88C, 0x8005E8E4);
    }
    PSX_RESUME(0x8005E8E4)
    PSX_BLOCK(ctx, 0x8005E8E4, 1) {
        op(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8005E8E8);
    }
    // Pending changes of voice s0: an attribute record for the flags set (s1 = flags,
    // s2 = change entry).
    PSX_RESUME(0x8005E8E8)
    PSX_BLOCK(ctx, 0x8005E8E8, 16) {
        op(ctx, V0, 1);
        op(ctx, V0, reg(ctx, V0) << (reg(ctx, S0) & 31));
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_VOICES));
        SND_TRY(sw(ctx, here(), ZERO, SP, 16 + VA_MASK));
        table_entry(ctx, V1, CHANGE_FLAGS, S0, 0);
        lb(ctx, S1, V1, 0, false);
        table_entry(ctx, S2, CHANGE_ENTRIES, S0, 4);
        op(ctx, V0, reg(ctx, S1) & CHANGE_VOLUME);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E940, 0x8005E928);
    }
    PSX_RESUME(0x8005E928)
    PSX_BLOCK(ctx, 0x8005E928, 6) {
        op(ctx, V0, VA_BIT_VOLUMES);
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_MASK));
        SND_TRY(lh(ctx, here(), V0, S2, VC_LEFT, false));
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_LEFT));
        SND_TRY(lh(ctx, here(), V0, S2, VC_RIGHT, false));
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_RIGHT));
        PSX_GOTO(ctx, 0x8005E940);
    }
    PSX_RESUME(0x8005E940)
    PSX_BLOCK(ctx, 0x8005E940, 3) {
        op(ctx, V0, reg(ctx, S1) & CHANGE_PITCH);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E960, 0x8005E94C);
    }
    PSX_RESUME(0x8005E94C)
    PSX_BLOCK(ctx, 0x8005E94C, 5) {
        SND_TRY(lw(ctx, here(), V0, SP, 16 + VA_MASK));
        op(ctx, V0, reg(ctx, V0) | VA_BIT_PITCH);
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_MASK));
        SND_TRY(lh(ctx, here(), V0, S2, VC_PITCH, false));
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_PITCH));
        PSX_GOTO(ctx, 0x8005E960);
    }
    PSX_RESUME(0x8005E960)
    PSX_BLOCK(ctx, 0x8005E960, 3) {
        op(ctx, V0, reg(ctx, S1) & CHANGE_START);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E984, 0x8005E96C);
    }
    PSX_RESUME(0x8005E96C)
    PSX_BLOCK(ctx, 0x8005E96C, 6) {
        SND_TRY(lw(ctx, here(), V0, SP, 16 + VA_MASK));
        op(ctx, V0, reg(ctx, V0) | VA_BIT_START);
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_MASK));
        SND_TRY(lh(ctx, here(), V0, S2, VC_START, false));
        op(ctx, V0, reg(ctx, V0) << 3);
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_START));
        PSX_GOTO(ctx, 0x8005E984);
    }
    PSX_RESUME(0x8005E984)
    PSX_BLOCK(ctx, 0x8005E984, 3) {
        op(ctx, V0, reg(ctx, S1) & CHANGE_ENVELOPE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E9B0, 0x8005E990);
    }
    PSX_RESUME(0x8005E990)
    PSX_BLOCK(ctx, 0x8005E990, 8) {
        SND_TRY(lw(ctx, here(), V0, SP, 16 + VA_MASK));
        op(ctx, V1, VA_BIT_ENVELOPE);
        op(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        SND_TRY(sw(ctx, here(), V0, SP, 16 + VA_MASK));
        SND_TRY(lh(ctx, here(), V0, S2, VC_ADSR1, false));
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_ADSR1));
        SND_TRY(lh(ctx, here(), V0, S2, VC_ADSR2, false));
        SND_TRY(sh(ctx, here(), V0, SP, 16 + VA_ADSR2));
        PSX_GOTO(ctx, 0x8005E9B0);
    }
    PSX_RESUME(0x8005E9B0)
    PSX_BLOCK(ctx, 0x8005E9B0, 3) {
        SND_TRY(lw(ctx, here(), V0, SP, 16 + VA_MASK));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, SP) + 16);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005E9C4, 0x8005E9BC);
    }
    PSX_RESUME(0x8005E9BC)
    PSX_BLOCK(ctx, 0x8005E9BC, 2) {
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, sdk_sound::VOICE_ATTRIBUTE_WRITER, 0x8005E9C4, sdk_sound::attribute_writer);
    }
    PSX_RESUME(0x8005E9C4)
    PSX_BLOCK(ctx, 0x8005E9C4, 9) {
        table_entry(ctx, V1, CHANGE_FLAGS, S0, 0);
        sb(ctx, here(), ZERO, V1, 0);
        op(ctx, S0, reg(ctx, S0) + 1);
        op(ctx, V0, s32(reg(ctx, S0)) < s32(VOICES) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E8E8, 0x8005E9E8);
    }
    // The four masks, written also when 0.
    PSX_RESUME(0x8005E9E8)
    PSX_BLOCK(ctx, 0x8005E9E8, 10) {
        SND_TRY(staged_mask(ctx, A1, KEY_OFF_LO));
        op(ctx, A0, 0);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, KEY_WRITER, 0x8005EA10, write_keys);
    }
    PSX_RESUME(0x8005EA10)
    PSX_BLOCK(ctx, 0x8005EA10, 10) {
        SND_TRY(staged_mask(ctx, A1, KEY_ON_LO));
        op(ctx, A0, 1);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, KEY_WRITER, 0x8005EA38, write_keys);
    }
    PSX_RESUME(0x8005EA38)
    PSX_BLOCK(ctx, 0x8005EA38, 10) {
        SND_TRY(staged_mask(ctx, A1, REVERB_LO));
        op(ctx, A0, 8);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, REVERB_MASK_WRITER, 0x8005EA60, write_reverb_mask);
    }
    PSX_RESUME(0x8005EA60)
    PSX_BLOCK(ctx, 0x8005EA60, 10) {
        SND_TRY(staged_mask(ctx, A1, NOISE_LO));
        op(ctx, A0, 8);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, NOISE_MASK_WRITER, 0x8005EA88, write_noise_mask);
    }
    // The staged masks cleared but the reverb mask; v0 = the noise writer's result.
    PSX_RESUME(0x8005EA88)
    PSX_BLOCK(ctx, 0x8005EA88, 18) {
        for (uint32_t a : {KEY_OFF_LO, KEY_OFF_HI, KEY_ON_LO, KEY_ON_HI, NOISE_LO, NOISE_HI})
            SND_TRY(store_half(ctx, ZERO, a));
        SND_TRY(load_regs(ctx, here(), 0x50, {S0, S1, S2, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x60);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = voice, a1 = the halfword that receives its current envelope level; v0 = the level.
//@psx routine sdk_voices::read_envelope 0x8005F01C:0x20
//@psx game 0x8005F01C sdk_voices::read_envelope
void read_envelope(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_ENVELOPE)
    PSX_BLOCK(ctx, 0x8005F01C, 7) {
        SND_TRY(load_word(ctx, V0, sdk_sound::SPU_REG_BASE));
        op(ctx, V1, reg(ctx, A0) << 4);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        SND_TRY(lh(ctx, here(), V0, V0, 0xC, false));
        steps(ctx, 1);
        SND_TRY(sh(ctx, here(), V0, A1, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
