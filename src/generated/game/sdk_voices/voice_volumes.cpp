// Single-voice volumes: setters that stage a pending pair (raw, or 0-127 levels of 129 units)
// for the tick, and getters that read the voice's SPU volume registers, fold them and optionally
// turn them into levels.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_word;

namespace {

constexpr uint32_t LEVEL_DIVISOR_MAGIC = 0x0FE03F81;  // 2^35 / 129, rounded up
constexpr uint32_t FOLD_LIMIT = 0x4000;

// v1 := voice (s16), at := its pending entry's base (5).
void entry_base(CPUState* ctx)
{
    op(ctx, V1, reg(ctx, A0) << 16);
    op(ctx, V1, sx16(reg(ctx, V1) >> 16));
    op(ctx, T0, reg(ctx, V1) << 4);
    op(ctx, AT, hi_part(CHANGE_ENTRIES));
    op(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
}

// t2 := the voice's flag address base, t3 := its flags (3).
void read_flags(CPUState* ctx)
{
    op(ctx, T2, hi_part(CHANGE_FLAGS));
    op(ctx, T2, reg(ctx, T2) + reg(ctx, V1));
    lb(ctx, T3, T2, lo_part(CHANGE_FLAGS), false);
}

// rt := (rt as s16) * 129, formed as (x << 7) + x (4; result in t1).
void level_to_raw(CPUState* ctx, uint32_t rt)
{
    op(ctx, rt, reg(ctx, rt) << 16);
    op(ctx, rt, sx16(reg(ctx, rt) >> 16));
    op(ctx, T1, reg(ctx, rt) << 7);
    op(ctx, T1, reg(ctx, T1) + reg(ctx, rt));
}

// The s16 at sp+offset divided by 129 into the halfword at (base) (7, or 9 with the constant).
bool store_level(CPUState* ctx, int16_t offset, uint32_t base)
{
    if (!lh(ctx, here(), V0, SP, offset, true))
        return false;
    mult(ctx, V0, T0);
    mfhi(ctx, T1);
    op(ctx, T1, static_cast<uint32_t>(sreg(ctx, T1) >> 3));
    op(ctx, T2, static_cast<uint32_t>(sreg(ctx, V0) >> 31));
    op(ctx, T1, reg(ctx, T1) - reg(ctx, T2));
    return sh(ctx, here(), T1, base, 0);
}

} // namespace

// a0 = voice, a1, a2 = halfword addresses for left and right. v0 = 0, or -1.
// Frame 0x18: ra at sp+0x10.
//@psx routine sdk_voices::get_volume 0x8005DFFC:0x3C
//@psx game 0x8005DFFC sdk_voices::get_volume
//@psx game-resume 0x8005E014 sdk_voices::get_volume
//@psx game-resume 0x8005E01C sdk_voices::get_volume
//@psx game-resume 0x8005E028 sdk_voices::get_volume
//@psx game-resume 0x8005E02C sdk_voices::get_volume
void get_volume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_VOLUME)
    PSX_BLOCK(ctx, 0x8005DFFC, 6) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < VOICES ? 1 : 0);
        steps(ctx, 1);
        const bool ok = reg(ctx, V0) != 0;
        op(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, ok, 0x8005E01C, 0x8005E014);
    }
    PSX_RESUME(0x8005E014)
    PSX_BLOCK(ctx, 0x8005E014, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005E02C);
    }
    PSX_RESUME(0x8005E01C)
    PSX_BLOCK(ctx, 0x8005E01C, 3) {
        op(ctx, A0, reg(ctx, A0) << 16);
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0) >> 16));
        PSX_CALL_NATIVE(ctx, READ_VOLUME_REGISTERS, 0x8005E028, read_volume_registers);
    }
    PSX_RESUME(0x8005E028)
    PSX_BLOCK(ctx, 0x8005E028, 1) {
        op(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8005E02C);
    }
    PSX_RESUME(0x8005E02C)
    PSX_BLOCK(ctx, 0x8005E02C, 3) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = voice, a1 = raw left, a2 = raw right: the pending pair, flags | 3. v0 = 0, or -1. No frame.
//@psx routine sdk_voices::set_volume_raw 0x8005E038:0x64
//@psx game 0x8005E038 sdk_voices::set_volume_raw
//@psx game-resume 0x8005E048 sdk_voices::set_volume_raw
//@psx game-resume 0x8005E050 sdk_voices::set_volume_raw
void set_volume_raw(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_VOLUME_RAW)
    PSX_BLOCK(ctx, 0x8005E038, 4) {
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < VOICES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E050, 0x8005E048);
    }
    PSX_RESUME(0x8005E048)
    PSX_BLOCK(ctx, 0x8005E048, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    // Right, then the flags read, left, flags stored.
    PSX_RESUME(0x8005E050)
    PSX_BLOCK(ctx, 0x8005E050, 14) {
        entry_base(ctx);
        SND_TRY(sh(ctx, here(), A2, AT, lo_part(CHANGE_ENTRIES + VC_RIGHT)));
        read_flags(ctx);
        SND_TRY(sh(ctx, here(), A1, AT, lo_part(CHANGE_ENTRIES + VC_LEFT)));
        op(ctx, T3, reg(ctx, T3) | 3);
        sb(ctx, here(), T3, T2, lo_part(CHANGE_FLAGS));
        steps(ctx, 1);
        op(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = voice, a1, a2 = halfword addresses for the left and right levels. v0 = 0, or -1.
// s0 = a1, s1 = a2. Frame 0x28: the two registers read at sp+0x10, 0x12; s0, s1 at sp+0x18,
// 0x1C, ra at sp+0x20.
//@psx routine sdk_voices::get_volume_levels 0x8005E09C:0xAC
//@psx game 0x8005E09C sdk_voices::get_volume_levels
//@psx game-resume 0x8005E0C4 sdk_voices::get_volume_levels
//@psx game-resume 0x8005E0CC sdk_voices::get_volume_levels
//@psx game-resume 0x8005E0E4 sdk_voices::get_volume_levels
//@psx game-resume 0x8005E128 sdk_voices::get_volume_levels
void get_volume_levels(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_VOLUME_LEVELS)
    PSX_BLOCK(ctx, 0x8005E09C, 10) {
        op(ctx, SP, reg(ctx, SP) - 0x28);
        SND_TRY(save_regs(ctx, here(), 0x18, {S0, S1, RA}));
        op(ctx, S0, reg(ctx, A1));
        op(ctx, S1, reg(ctx, A2));
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < VOICES ? 1 : 0);
        steps(ctx, 1);
        const bool ok = reg(ctx, V0) != 0;
        op(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, ok, 0x8005E0CC, 0x8005E0C4);
    }
    PSX_RESUME(0x8005E0C4)
    PSX_BLOCK(ctx, 0x8005E0C4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005E128);
    }
    PSX_RESUME(0x8005E0CC)
    PSX_BLOCK(ctx, 0x8005E0CC, 6) {
        op(ctx, A0, reg(ctx, A0) << 16);
        op(ctx, A0, sx16(reg(ctx, A0) >> 16));
        op(ctx, A1, reg(ctx, SP) + 0x10);
        op(ctx, A2, reg(ctx, SP) + 0x12);
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, READ_VOLUME_REGISTERS, 0x8005E0E4, read_volume_registers);
    }
    // Each value / 129 by the reciprocal multiply, truncating toward zero.
    PSX_RESUME(0x8005E0E4)
    PSX_BLOCK(ctx, 0x8005E0E4, 17) {
        op(ctx, T0, hi_part(LEVEL_DIVISOR_MAGIC) & 0xFFFF0000);
        op(ctx, T0, LEVEL_DIVISOR_MAGIC);
        SND_TRY(store_level(ctx, 0x10, S0));
        SND_TRY(store_level(ctx, 0x12, S1));
        op(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8005E128);
    }
    PSX_RESUME(0x8005E128)
    PSX_BLOCK(ctx, 0x8005E128, 5) {
        SND_TRY(load_regs(ctx, here(), 0x18, {S0, S1, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = voice, a1 = left level, a2 = right level (s16 each), times 129 without a clamp: the
// pending pair, flags | 3. v0 = 0, or -1. No frame.
//@psx routine sdk_voices::set_volume_levels 0x8005E148:0x84
//@psx game 0x8005E148 sdk_voices::set_volume_levels
//@psx game-resume 0x8005E158 sdk_voices::set_volume_levels
//@psx game-resume 0x8005E160 sdk_voices::set_volume_levels
void set_volume_levels(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_VOLUME_LEVELS)
    PSX_BLOCK(ctx, 0x8005E148, 4) {
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < VOICES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E160, 0x8005E158);
    }
    PSX_RESUME(0x8005E158)
    PSX_BLOCK(ctx, 0x8005E158, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005E160)
    PSX_BLOCK(ctx, 0x8005E160, 22) {
        entry_base(ctx);
        level_to_raw(ctx, A2);
        SND_TRY(sh(ctx, here(), T1, AT, lo_part(CHANGE_ENTRIES + VC_RIGHT)));
        read_flags(ctx);
        level_to_raw(ctx, A1);
        SND_TRY(sh(ctx, here(), T1, AT, lo_part(CHANGE_ENTRIES + VC_LEFT)));
        op(ctx, T3, reg(ctx, T3) | 3);
        sb(ctx, here(), T3, T2, lo_part(CHANGE_FLAGS));
        steps(ctx, 1);
        op(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = voice (not tested), a1, a2 = halfword addresses: each register below 0x4000 as read,
// otherwise minus 0x8000. v0 keeps the register block's address. No frame.
//@psx routine sdk_voices::read_volume_registers 0x8005E1CC:0x60
//@psx game 0x8005E1CC sdk_voices::read_volume_registers
//@psx game-resume 0x8005E1EC sdk_voices::read_volume_registers
//@psx game-resume 0x8005E1F0 sdk_voices::read_volume_registers
//@psx game-resume 0x8005E204 sdk_voices::read_volume_registers
//@psx game-resume 0x8005E208 sdk_voices::read_volume_registers
void read_volume_registers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_VOLUME_REGISTERS)
    PSX_BLOCK(ctx, 0x8005E1CC, 8) {
        SND_TRY(load_word(ctx, V0, sdk_sound::SPU_REG_BASE));
        op(ctx, T0, reg(ctx, A0) << 4);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, T0));
        SND_TRY(lh(ctx, here(), V1, V0, 0, false));
        op(ctx, AT, reg(ctx, V1) < FOLD_LIMIT ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005E1F0, 0x8005E1EC);
    }
    PSX_RESUME(0x8005E1EC)
    PSX_BLOCK(ctx, 0x8005E1EC, 1) {
        op(ctx, V1, reg(ctx, V1) - 0x8000);
        PSX_GOTO(ctx, 0x8005E1F0);
    }
    PSX_RESUME(0x8005E1F0)
    PSX_BLOCK(ctx, 0x8005E1F0, 5) {
        SND_TRY(sh(ctx, here(), V1, A1, 0));
        SND_TRY(lh(ctx, here(), V1, V0, 2, false));
        op(ctx, AT, reg(ctx, V1) < FOLD_LIMIT ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005E208, 0x8005E204);
    }
    PSX_RESUME(0x8005E204)
    PSX_BLOCK(ctx, 0x8005E204, 1) {
        op(ctx, V1, reg(ctx, V1) - 0x8000);
        PSX_GOTO(ctx, 0x8005E208);
    }
    PSX_RESUME(0x8005E208)
    PSX_BLOCK(ctx, 0x8005E208, 2) {
        steps(ctx, 1);
        SND_TRY(sh(ctx, here(), V1, A2, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
