// Release by program and note: every unreserved voice whose record names the note, program,
// owner code and bank is keyed off (a noise voice cleared at once); the records are not
// cleared of those fields, so a second release counts them again.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_word;
using sdk_sound::store_half;

// a0 = owner (s16), a1 = bank (s16), a2 = program (s16), a3 = note (u16). v0 = voices released.
// s0 = voice, s1 = owner, s2 = bank, s3 = program, s4 = note, s5 = count.
// Frame 0x30: s0-s5 at sp+0x10.., ra at sp+0x28.
//@psx routine sdk_voices::release_by_owner_note 0x8005F9A0:0x168
//@psx game 0x8005F9A0 sdk_voices::release_by_owner_note
//@psx game-resume 0x8005F9F4 sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA0C sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA38 sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA44 sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA50 sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA5C sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA6C sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA78 sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA88 sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FA8C sdk_voices::release_by_owner_note
//@psx game-resume 0x8005FAA8 sdk_voices::release_by_owner_note
void release_by_owner_note(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RELEASE_BY_OWNER_NOTE)
    PSX_BLOCK(ctx, 0x8005F9A0, 21) {
        op(ctx, SP, reg(ctx, SP) - 0x30);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        op(ctx, S1, reg(ctx, A0) << 16);
        op(ctx, S1, sx16(reg(ctx, S1) >> 16));
        op(ctx, S2, reg(ctx, A1) << 16);
        op(ctx, S2, sx16(reg(ctx, S2) >> 16));
        op(ctx, S3, reg(ctx, A2) << 16);
        op(ctx, S3, sx16(reg(ctx, S3) >> 16));
        op(ctx, S4, reg(ctx, A3) & 0xFFFF);
        op(ctx, S5, 0);
        op(ctx, S0, 0);
        load_s8(ctx, V0, VOICE_COUNT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x8005FAA8, 0x8005F9F4);
    }
    PSX_RESUME(0x8005F9F4)
    PSX_BLOCK(ctx, 0x8005F9F4, 6) {
        SND_TRY(load_word(ctx, V0, sdk_sound::RESERVED_VOICES));
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, S0) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005FA8C, 0x8005FA0C);
    }
    // Note, program, owner, bank: the first difference skips the voice.
    PSX_RESUME(0x8005FA0C)
    PSX_BLOCK(ctx, 0x8005FA0C, 11) {
        voice_record(ctx, T0, S0);
        SND_TRY(lh(ctx, here(), V0, T0, VR_NOTE, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S4), 0x8005FA8C, 0x8005FA38);
    }
    PSX_RESUME(0x8005FA38)
    PSX_BLOCK(ctx, 0x8005FA38, 3) {
        SND_TRY(lh(ctx, here(), V0, T0, VR_PROGRAM, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S3), 0x8005FA8C, 0x8005FA44);
    }
    PSX_RESUME(0x8005FA44)
    PSX_BLOCK(ctx, 0x8005FA44, 3) {
        SND_TRY(lh(ctx, here(), V0, T0, VR_OWNER, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S1), 0x8005FA8C, 0x8005FA50);
    }
    PSX_RESUME(0x8005FA50)
    PSX_BLOCK(ctx, 0x8005FA50, 3) {
        SND_TRY(lh(ctx, here(), V0, T0, VR_BANK, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8005FA8C, 0x8005FA5C);
    }
    PSX_RESUME(0x8005FA5C)
    PSX_BLOCK(ctx, 0x8005FA5C, 4) {
        SND_TRY(lh(ctx, here(), V0, T0, VR_SAMPLE, true));
        op(ctx, AT, SAMPLE_NOISE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x8005FA78, 0x8005FA6C);
    }
    PSX_RESUME(0x8005FA6C)
    PSX_BLOCK(ctx, 0x8005FA6C, 3) {
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, CLEAR_VOICE, 0x8005FA88, clear_voice);
    }
    PSX_RESUME(0x8005FA78)
    PSX_BLOCK(ctx, 0x8005FA78, 4) {
        SND_TRY(store_half(ctx, S0, CURRENT_VOICE));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, KEY_OFF_CURRENT, 0x8005FA88, key_off_current);
    }
    PSX_RESUME(0x8005FA88)
    PSX_BLOCK(ctx, 0x8005FA88, 1) {
        op(ctx, S5, reg(ctx, S5) + 1);
        PSX_GOTO(ctx, 0x8005FA8C);
    }
    PSX_RESUME(0x8005FA8C)
    PSX_BLOCK(ctx, 0x8005FA8C, 7) {
        op(ctx, S0, reg(ctx, S0) + 1);
        op(ctx, S0, reg(ctx, S0) & 0xFF);
        load_s8(ctx, V0, VOICE_COUNT);
        op(ctx, AT, sreg(ctx, S0) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005F9F4, 0x8005FAA8);
    }
    PSX_RESUME(0x8005FAA8)
    PSX_BLOCK(ctx, 0x8005FAA8, 10) {
        op(ctx, V0, reg(ctx, S5));
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x30);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = bank, a1 = program, a2 = note: the release with owner 0x21. Frame 0x18: ra at sp+0x10.
//@psx routine sdk_voices::release_by_note 0x8005FBF4:0x34
//@psx game 0x8005FBF4 sdk_voices::release_by_note
//@psx game-resume 0x8005FC1C sdk_voices::release_by_note
void release_by_note(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RELEASE_BY_NOTE)
    PSX_BLOCK(ctx, 0x8005FBF4, 10) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        op(ctx, A3, reg(ctx, A2) & 0xFFFF);
        op(ctx, A2, reg(ctx, A1) << 16);
        op(ctx, A2, sx16(reg(ctx, A2) >> 16));
        op(ctx, A1, reg(ctx, A0) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        op(ctx, A0, OWNER_DIRECT);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, RELEASE_BY_OWNER_NOTE, 0x8005FC1C, release_by_owner_note);
    }
    PSX_RESUME(0x8005FC1C)
    PSX_BLOCK(ctx, 0x8005FC1C, 3) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
