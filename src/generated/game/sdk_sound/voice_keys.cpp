// Voice key wrappers (packed key words unpacked for the voice layer's key-off and key-on by
// keys) and the reset of every unreserved voice to silent defaults.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// The four values of two packed key words: a0 := bits 8-23 of a0 (signed), a1 := a0 & 0xFF,
// a2 := (a1 >> 8) & 0xFFFF, t0 := a1 & 0xFF (for a3): 7 instructions.
inline void unpack_keys(CPUState* ctx)
{
    const uint32_t first = reg(ctx, A0), second = reg(ctx, A1);
    op(ctx, V1, first & 0xFF);
    op(ctx, A0, first << 8);
    op(ctx, A0, static_cast<uint32_t>(s32(reg(ctx, A0)) >> 16));
    op(ctx, A2, second >> 8);
    op(ctx, A2, reg(ctx, A2) & 0xFFFF);
    op(ctx, T0, second & 0xFF);
    op(ctx, A1, reg(ctx, V1));
}

// Key-off by packed keys. Frame: ra at sp+16.
//@psx routine sdk_sound::key_off_wrapper 0x8005CA8C:0x3C
//@psx game 0x8005CA8C sdk_sound::key_off_wrapper
//@psx game-resume 0x8005CAB8 sdk_sound::key_off_wrapper
void key_off_wrapper(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_OFF_WRAPPER)
    PSX_BLOCK(ctx, 0x8005CA8C, 11) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005CA90, RA, SP, 16));
        unpack_keys(ctx);
        steps(ctx, 1);
        op(ctx, A3, reg(ctx, T0));
        PSX_CALL(ctx, KEY_OFF_BY_KEYS, 0x8005CAB8);
    }
    PSX_RESUME(0x8005CAB8)
    PSX_BLOCK(ctx, 0x8005CAB8, 3) {
        SND_TRY(lw(ctx, 0x8005CAB8, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Key-on by packed keys, a2 volume and a3 pan as the fifth and sixth arguments (low 16 bits).
// Frame: the two stack arguments at sp+16 and sp+20, ra at sp+24.
//@psx routine sdk_sound::key_on_wrapper 0x8005CACC:0x4C
//@psx game 0x8005CACC sdk_sound::key_on_wrapper
//@psx game-resume 0x8005CB08 sdk_sound::key_on_wrapper
void key_on_wrapper(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_ON_WRAPPER)
    PSX_BLOCK(ctx, 0x8005CACC, 15) {
        op(ctx, SP, reg(ctx, SP) - 32);
        SND_TRY(sw(ctx, 0x8005CAD0, RA, SP, 24));
        op(ctx, V0, reg(ctx, A2) & 0xFFFF);
        SND_TRY(sw(ctx, 0x8005CAD8, V0, SP, 16));
        op(ctx, V0, reg(ctx, A3) & 0xFFFF);
        SND_TRY(sw(ctx, 0x8005CAE0, V0, SP, 20));
        unpack_keys(ctx);
        steps(ctx, 1);
        op(ctx, A3, reg(ctx, T0));
        PSX_CALL(ctx, KEY_ON_BY_KEYS, 0x8005CB08);
    }
    PSX_RESUME(0x8005CB08)
    PSX_BLOCK(ctx, 0x8005CB08, 3) {
        SND_TRY(lw(ctx, 0x8005CB08, RA, SP, 24));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Every voice below the voice count that is not reserved: its bookkeeping halves reset, silent
// default attributes through the writer (record at sp+16, mask 0x60093), the key-off
// bookkeeping. s0 = voice, s1 = its bit. Frame: s0-s3 at sp+80..92, ra at sp+96.
//@psx routine sdk_sound::reset_voices 0x8005CD3C:0x140
//@psx game 0x8005CD3C sdk_sound::reset_voices
//@psx game-resume 0x8005CD94 sdk_sound::reset_voices
//@psx game-resume 0x8005CDFC sdk_sound::reset_voices
//@psx game-resume 0x8005CE0C sdk_sound::reset_voices
void reset_voices(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_VOICES)
    PSX_BLOCK(ctx, 0x8005CD3C, 22) {
        op(ctx, SP, reg(ctx, SP) - 104);
        SND_TRY(sw(ctx, 0x8005CD40, RA, SP, 96));
        SND_TRY(sw(ctx, 0x8005CD44, S3, SP, 92));
        SND_TRY(sw(ctx, 0x8005CD48, S2, SP, 88));
        SND_TRY(sw(ctx, 0x8005CD4C, S1, SP, 84));
        SND_TRY(sw(ctx, 0x8005CD50, S0, SP, 80));
        steps(ctx, 2);
        set(ctx, V0, 0x60093);
        SND_TRY(sw(ctx, here(), V0, SP, 16 + 4));
        SND_TRY(sh(ctx, here(), ZERO, SP, 16 + 8));
        SND_TRY(sh(ctx, here(), ZERO, SP, 16 + 10));
        op(ctx, V0, 0x1000);
        SND_TRY(sh(ctx, here(), V0, SP, 16 + 20));
        SND_TRY(sw(ctx, here(), V0, SP, 16 + 28));
        op(ctx, V0, 0x80FF);
        SND_TRY(sh(ctx, here(), V0, SP, 16 + 58));
        op(ctx, V0, 0x4000);
        SND_TRY(sh(ctx, here(), V0, SP, 16 + 60));
        op(ctx, V0, hi_part(VOICE_COUNT));
        lb(ctx, V0, V0, lo_part(VOICE_COUNT), true);
        steps(ctx, 1);
        op(ctx, S0, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005CE2C, 0x8005CD94);
    }
    PSX_RESUME(0x8005CD94)
    PSX_BLOCK(ctx, 0x8005CD94, 7) {
        op(ctx, V0, 1);
        op(ctx, S1, reg(ctx, V0) << (reg(ctx, S0) & 31));
        SND_TRY(load_word(ctx, V0, RESERVED_VOICES));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005CE0C, 0x8005CDB0);
    }
    PSX_RESUME(0x8005CDB0)
    PSX_BLOCK(ctx, 0x8005CDB0, 19) {
        const uint32_t v = reg(ctx, S0);
        op(ctx, V0, v << 1);
        op(ctx, V0, reg(ctx, V0) + v);
        op(ctx, V1, reg(ctx, V0) << 3);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        op(ctx, V0, reg(ctx, V0) << 1);
        op(ctx, V1, hi_part(VOICE_TABLE));
        op(ctx, V1, VOICE_TABLE);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        op(ctx, V1, 24);
        SND_TRY(sh(ctx, here(), V1, V0, 0x12));
        SND_TRY(sh(ctx, here(), ZERO, V0, 0x16));
        op(ctx, V1, 0xFF);
        SND_TRY(sh(ctx, here(), V1, V0, 0x20));
        SND_TRY(sh(ctx, here(), ZERO, V0, 0x22));
        SND_TRY(sh(ctx, here(), ZERO, V0, 0x24));
        SND_TRY(sh(ctx, here(), V1, V0, 0x26));
        op(ctx, A0, reg(ctx, SP) + 16);
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), S1, SP, 16));
        PSX_CALL(ctx, VOICE_ATTRIBUTE_WRITER, 0x8005CDFC);
    }
    PSX_RESUME(0x8005CDFC)
    PSX_BLOCK(ctx, 0x8005CDFC, 4) {
        op(ctx, AT, hi_part(CURRENT_VOICE));
        SND_TRY(sh(ctx, 0x8005CE00, S0, AT, lo_part(CURRENT_VOICE)));
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_CALL(ctx, KEY_OFF_CURRENT_VOICE, 0x8005CE0C);
    }
    PSX_RESUME(0x8005CE0C)
    PSX_BLOCK(ctx, 0x8005CE0C, 8) {
        op(ctx, S0, reg(ctx, S0) + 1);
        op(ctx, V0, hi_part(VOICE_COUNT));
        lb(ctx, V0, V0, lo_part(VOICE_COUNT), true);
        op(ctx, V1, reg(ctx, S0) << 16);
        op(ctx, V1, sx16(reg(ctx, V1) >> 16));
        op(ctx, V1, s32(reg(ctx, V1)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005CD94, 0x8005CE2C);
    }
    PSX_RESUME(0x8005CE2C)
    PSX_BLOCK(ctx, 0x8005CE2C, 7) {
        SND_TRY(lw(ctx, 0x8005CE2C, RA, SP, 96));
        SND_TRY(lw(ctx, 0x8005CE30, S3, SP, 92));
        SND_TRY(lw(ctx, 0x8005CE34, S2, SP, 88));
        SND_TRY(lw(ctx, 0x8005CE38, S1, SP, 84));
        SND_TRY(lw(ctx, 0x8005CE3C, S0, SP, 80));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 104);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
