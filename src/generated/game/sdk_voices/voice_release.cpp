// Voice key-off and release: the key-off bookkeeping of the current voice (staged key-off bit,
// key-on bits that are staged for key-off dropped, record cleared), the silent clear, and the
// releases of one voice (by number, or compared with a sound identity first) and of every voice
// of one owner.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;
using sdk_sound::store_word;

// One voice released after comparing its record with (bank a1, program a2, tone a3, note at
// sp+0x10): all equal and sample 255 clears it silently, otherwise a key-off. Busy word as a
// try-lock. s0 = voice. Frame 0x18: s0 at sp+0x10, ra at sp+0x14.
//@psx routine sdk_voices::release_matching 0x8005DACC:0x150
//@psx game 0x8005DACC sdk_voices::release_matching
//@psx game-resume 0x8005DAEC sdk_voices::release_matching
//@psx game-resume 0x8005DAF4 sdk_voices::release_matching
//@psx game-resume 0x8005DB10 sdk_voices::release_matching
//@psx game-resume 0x8005DB20 sdk_voices::release_matching
//@psx game-resume 0x8005DB5C sdk_voices::release_matching
//@psx game-resume 0x8005DB70 sdk_voices::release_matching
//@psx game-resume 0x8005DB84 sdk_voices::release_matching
//@psx game-resume 0x8005DB9C sdk_voices::release_matching
//@psx game-resume 0x8005DBAC sdk_voices::release_matching
//@psx game-resume 0x8005DBB8 sdk_voices::release_matching
//@psx game-resume 0x8005DBC8 sdk_voices::release_matching
//@psx game-resume 0x8005DBFC sdk_voices::release_matching
void release_matching(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RELEASE_MATCHING)
    PSX_BLOCK(ctx, 0x8005DACC, 8) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        SND_TRY(load_word(ctx, V1, sdk_sound::SOUND_BUSY));
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005DAF4, 0x8005DAEC);
    }
    PSX_RESUME(0x8005DAEC)
    PSX_BLOCK(ctx, 0x8005DAEC, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005DBFC);
    }
    PSX_RESUME(0x8005DAF4)
    PSX_BLOCK(ctx, 0x8005DAF4, 7) {
        op(ctx, V0, 1);
        SND_TRY(store_word(ctx, V0, sdk_sound::SOUND_BUSY));
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < VOICES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005DB20, 0x8005DB10);
    }
    PSX_RESUME(0x8005DB10)
    PSX_BLOCK(ctx, 0x8005DB10, 4) {
        SND_TRY(store_word(ctx, ZERO, sdk_sound::SOUND_BUSY));
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005DBFC);
    }
    // The identity, each field as s16 on both sides: bank, program, tone, note.
    PSX_RESUME(0x8005DB20)
    PSX_BLOCK(ctx, 0x8005DB20, 15) {
        op(ctx, S0, reg(ctx, A0) << 16);
        op(ctx, S0, sx16(reg(ctx, S0) >> 16));
        voice_record(ctx, V0, S0);
        SND_TRY(lh(ctx, here(), V1, V0, VR_BANK, true));
        op(ctx, T0, reg(ctx, A1) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x8005DBB8, 0x8005DB5C);
    }
    PSX_RESUME(0x8005DB5C)
    PSX_BLOCK(ctx, 0x8005DB5C, 5) {
        SND_TRY(lh(ctx, here(), V1, V0, VR_PROGRAM, true));
        op(ctx, T0, reg(ctx, A2) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x8005DBB8, 0x8005DB70);
    }
    PSX_RESUME(0x8005DB70)
    PSX_BLOCK(ctx, 0x8005DB70, 5) {
        SND_TRY(lh(ctx, here(), V1, V0, VR_TONE, true));
        op(ctx, T0, reg(ctx, A3) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x8005DBB8, 0x8005DB84);
    }
    PSX_RESUME(0x8005DB84)
    PSX_BLOCK(ctx, 0x8005DB84, 6) {
        SND_TRY(lw(ctx, here(), T0, SP, 0x28));
        SND_TRY(lh(ctx, here(), V1, V0, VR_NOTE, true));
        op(ctx, T0, reg(ctx, T0) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x8005DBB8, 0x8005DB9C);
    }
    PSX_RESUME(0x8005DB9C)
    PSX_BLOCK(ctx, 0x8005DB9C, 4) {
        SND_TRY(lh(ctx, here(), V1, V0, VR_SAMPLE, true));
        op(ctx, T0, 255);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x8005DBB8, 0x8005DBAC);
    }
    PSX_RESUME(0x8005DBAC)
    PSX_BLOCK(ctx, 0x8005DBAC, 3) {
        steps(ctx, 2);
        op(ctx, A0, reg(ctx, S0) & 0xFF);
        PSX_CALL_NATIVE(ctx, CLEAR_VOICE, 0x8005DBC8, clear_voice);
    }
    PSX_RESUME(0x8005DBB8)
    PSX_BLOCK(ctx, 0x8005DBB8, 4) {
        SND_TRY(store_half(ctx, S0, CURRENT_VOICE));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, KEY_OFF_CURRENT, 0x8005DBC8, key_off_current);
    }
    PSX_RESUME(0x8005DBC8)
    PSX_BLOCK(ctx, 0x8005DBC8, 13) {
        voice_record(ctx, V0, S0);
        SND_TRY(sh(ctx, here(), ZERO, V0, VR_HOOK_A));
        SND_TRY(sh(ctx, here(), ZERO, V0, VR_HOOK_B));
        SND_TRY(store_word(ctx, ZERO, sdk_sound::SOUND_BUSY));
        op(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8005DBFC);
    }
    PSX_RESUME(0x8005DBFC)
    PSX_BLOCK(ctx, 0x8005DBFC, 4) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One voice released by number (a0, low 16 bits): the busy word as a try-lock, then the key-off
// bookkeeping. Frame 0x18: ra at sp+0x10.
//@psx routine sdk_voices::release_voice 0x8005DF7C:0x80
//@psx game 0x8005DF7C sdk_voices::release_voice
//@psx game-resume 0x8005DF9C sdk_voices::release_voice
//@psx game-resume 0x8005DFB8 sdk_voices::release_voice
//@psx game-resume 0x8005DFC8 sdk_voices::release_voice
//@psx game-resume 0x8005DFD8 sdk_voices::release_voice
//@psx game-resume 0x8005DFE4 sdk_voices::release_voice
void release_voice(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RELEASE_VOICE)
    PSX_BLOCK(ctx, 0x8005DF7C, 8) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        SND_TRY(load_word(ctx, V1, sdk_sound::SOUND_BUSY));
        op(ctx, V0, 1);
        steps(ctx, 1);
        op(ctx, T0, reg(ctx, V1) != reg(ctx, V0) ? 1 : 0);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8005DF9C, 0x8005DFE4);
    }
    PSX_RESUME(0x8005DF9C)
    PSX_BLOCK(ctx, 0x8005DF9C, 7) {
        op(ctx, V0, 1);
        SND_TRY(store_word(ctx, V0, sdk_sound::SOUND_BUSY));
        op(ctx, V1, reg(ctx, A0) & 0xFFFF);
        op(ctx, V1, reg(ctx, V1) < VOICES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005DFC8, 0x8005DFB8);
    }
    PSX_RESUME(0x8005DFB8)
    PSX_BLOCK(ctx, 0x8005DFB8, 4) {
        SND_TRY(store_word(ctx, ZERO, sdk_sound::SOUND_BUSY));
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005DFE4);
    }
    PSX_RESUME(0x8005DFC8)
    PSX_BLOCK(ctx, 0x8005DFC8, 4) {
        SND_TRY(store_half(ctx, A0, CURRENT_VOICE));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, KEY_OFF_CURRENT, 0x8005DFD8, key_off_current);
    }
    PSX_RESUME(0x8005DFD8)
    PSX_BLOCK(ctx, 0x8005DFD8, 3) {
        SND_TRY(store_word(ctx, ZERO, sdk_sound::SOUND_BUSY));
        op(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8005DFE4);
    }
    PSX_RESUME(0x8005DFE4)
    PSX_BLOCK(ctx, 0x8005DFE4, 3) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The voice a0 (low 8 bits) back to free without a key-off: state, sample number, pitch word.
//@psx routine sdk_voices::clear_voice 0x800604CC:0x40
//@psx game 0x800604CC sdk_voices::clear_voice
void clear_voice(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_VOICE)
    PSX_BLOCK(ctx, 0x800604CC, 14) {
        op(ctx, A0, reg(ctx, A0) & 0xFF);
        voice_record(ctx, V0, A0);
        sb(ctx, here(), ZERO, V0, VR_STATE);
        SND_TRY(sh(ctx, here(), ZERO, V0, VR_SAMPLE));
        steps(ctx, 2);
        SND_TRY(sh(ctx, here(), ZERO, V0, VR_PITCH));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Key-off bookkeeping of the current voice (0x80097E5A): record cleared, its bit staged in the
// key-off mask, and every key-off bit dropped from the key-on mask. t0/t1 = the voice's low and
// high bits, a0 = its record.
//@psx routine sdk_voices::key_off_current 0x8006050C:0xD0
//@psx game 0x8006050C sdk_voices::key_off_current
//@psx game-resume 0x80060520 sdk_voices::key_off_current
//@psx game-resume 0x80060534 sdk_voices::key_off_current
//@psx game-resume 0x80060544 sdk_voices::key_off_current
void key_off_current(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_OFF_CURRENT)
    PSX_BLOCK(ctx, 0x8006050C, 5) {
        SND_TRY(load_half(ctx, V0, CURRENT_VOICE, false));
        op(ctx, V1, reg(ctx, V0) < 16 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80060534, 0x80060520);
    }
    PSX_RESUME(0x80060520)
    PSX_BLOCK(ctx, 0x80060520, 5) {
        op(ctx, T0, 1);
        op(ctx, T0, reg(ctx, T0) << (reg(ctx, V0) & 31));
        steps(ctx, 1);
        op(ctx, T1, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80060544);
    }
    PSX_RESUME(0x80060534)
    PSX_BLOCK(ctx, 0x80060534, 4) {
        op(ctx, V1, reg(ctx, V0) - 16);
        op(ctx, T1, 1);
        op(ctx, T1, reg(ctx, T1) << (reg(ctx, V1) & 31));
        op(ctx, T0, 0);
        PSX_GOTO(ctx, 0x80060544);
    }
    PSX_RESUME(0x80060544)
    PSX_BLOCK(ctx, 0x80060544, 34) {
        voice_record(ctx, A0, V0);
        sb(ctx, here(), ZERO, A0, VR_STATE);
        SND_TRY(load_half(ctx, V1, KEY_OFF_LO, false));
        SND_TRY(load_half(ctx, A1, KEY_OFF_HI, false));
        SND_TRY(sh(ctx, here(), ZERO, A0, VR_PITCH));
        SND_TRY(sh(ctx, here(), ZERO, A0, VR_SAMPLE));
        op(ctx, V1, reg(ctx, V1) | reg(ctx, T0));
        SND_TRY(store_half(ctx, V1, KEY_OFF_LO));
        SND_TRY(load_half(ctx, V0, KEY_ON_LO, false));
        op(ctx, V1, ~reg(ctx, V1));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        SND_TRY(store_half(ctx, V0, KEY_ON_LO));
        op(ctx, A1, reg(ctx, A1) | reg(ctx, T1));
        SND_TRY(store_half(ctx, A1, KEY_OFF_HI));
        SND_TRY(load_half(ctx, V0, KEY_ON_HI, false));
        op(ctx, A1, ~reg(ctx, A1));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, A1));
        steps(ctx, 1);
        SND_TRY(store_half(ctx, V0, KEY_ON_HI));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Every unreserved voice whose owner code (s16) is a0's is keyed off. s0 = voice index,
// s1 = owner. Frame 0x20: s0, s1 at sp+0x10, 0x14, ra at sp+0x18.
//@psx routine sdk_voices::release_owner 0x80061124:0xB8
//@psx game 0x80061124 sdk_voices::release_owner
//@psx game-resume 0x8006114C sdk_voices::release_owner
//@psx game-resume 0x80061168 sdk_voices::release_owner
//@psx game-resume 0x80061194 sdk_voices::release_owner
//@psx game-resume 0x800611A8 sdk_voices::release_owner
//@psx game-resume 0x800611C4 sdk_voices::release_owner
void release_owner(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RELEASE_OWNER)
    PSX_BLOCK(ctx, 0x80061124, 10) {
        op(ctx, SP, reg(ctx, SP) - 0x20);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        load_byte(ctx, V0, VOICE_COUNT, true);
        op(ctx, S1, reg(ctx, A0) << 16);
        op(ctx, S1, sx16(reg(ctx, S1) >> 16));
        steps(ctx, 1);
        op(ctx, S0, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x800611C4, 0x8006114C);
    }
    PSX_RESUME(0x8006114C)
    PSX_BLOCK(ctx, 0x8006114C, 7) {
        op(ctx, V1, reg(ctx, S0) & 0xFF);
        SND_TRY(load_word(ctx, V0, sdk_sound::RESERVED_VOICES));
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, V1) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800611A8, 0x80061168);
    }
    PSX_RESUME(0x80061168)
    PSX_BLOCK(ctx, 0x80061168, 11) {
        voice_record(ctx, V0, V1);
        SND_TRY(lh(ctx, here(), V0, V0, VR_OWNER, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S1), 0x800611A8, 0x80061194);
    }
    PSX_RESUME(0x80061194)
    PSX_BLOCK(ctx, 0x80061194, 5) {
        op(ctx, V1, reg(ctx, S0) & 0xFF);
        SND_TRY(store_half(ctx, V1, CURRENT_VOICE));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, KEY_OFF_CURRENT, 0x800611A8, key_off_current);
    }
    PSX_RESUME(0x800611A8)
    PSX_BLOCK(ctx, 0x800611A8, 7) {
        op(ctx, S0, reg(ctx, S0) + 1);
        load_byte(ctx, V1, VOICE_COUNT, true);
        op(ctx, V0, reg(ctx, S0) & 0xFF);
        op(ctx, V0, s32(reg(ctx, V0)) < s32(reg(ctx, V1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006114C, 0x800611C4);
    }
    PSX_RESUME(0x800611C4)
    PSX_BLOCK(ctx, 0x800611C4, 5) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
