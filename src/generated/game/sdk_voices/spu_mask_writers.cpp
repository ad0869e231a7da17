// The SPU's per-voice bit registers written from 24-bit voice masks: the key-on and key-off pairs
// (written whole), and the general pair writer (clear, set, write or read) with its noise and
// reverb forms. Every write goes to the SPU, or to the driver's RAM copy of the registers when
// bit 0 of the driver's key flag word is set.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_word;

namespace {

constexpr uint32_t MASK24 = 0xFFFFFF;

// The copy-changed bit of a pair whose low register is lo_index: 1 << ((lo - 0xC6) >> 1).
uint32_t copy_changed_bit(uint32_t lo_index)
{
    return 1u << ((static_cast<uint32_t>(s32(lo_index - 0xC6) >> 1)) & 31);
}

enum class PairOp { SET, CLEAR, WRITE };

// One pair written on the register path (base = the SPU register base word) or the copy path
// (base = the RAM copy, then the copy-changed bit): 14 instructions on the register path,
// 21 on the copy path.
bool write_pair(CPUState* ctx, PairOp how, bool copy)
{
    if (copy) {
        op(ctx, T0, hi_part(SPU_COPY_REGISTERS));
        op(ctx, T0, SPU_COPY_REGISTERS);
    } else if (!load_word(ctx, T0, sdk_sound::SPU_REG_BASE)) {
        return false;
    }
    const uint32_t m = reg(ctx, A1), hi = (m >> 16) & 0xFF;
    op(ctx, T1, reg(ctx, A2) << 1);
    op(ctx, T1, reg(ctx, T1) + reg(ctx, T0));
    if (how == PairOp::WRITE) {
        op(ctx, V0, m & 0xFFFF);
    } else {
        if (!lh(ctx, here(), V0, T1, 0, false))
            return false;
    }
    op(ctx, V0, how == PairOp::SET ? reg(ctx, V0) | m : how == PairOp::CLEAR ? reg(ctx, V0) & ~m : reg(ctx, V0));
    if (!sh(ctx, here(), V0, T1, 0))
        return false;
    op(ctx, T2, reg(ctx, A3) << 1);
    op(ctx, T2, reg(ctx, T2) + reg(ctx, T0));
    op(ctx, V1, m >> 16);
    op(ctx, V1, hi);
    if (how == PairOp::WRITE) {
        op(ctx, V0, hi);
    } else {
        if (!lh(ctx, here(), V0, T2, 0, false))
            return false;
    }
    op(ctx, V0, how == PairOp::SET ? reg(ctx, V0) | hi : how == PairOp::CLEAR ? reg(ctx, V0) & ~hi : reg(ctx, V0));
    if (!sh(ctx, here(), V0, T2, 0))
        return false;
    if (copy) {
        op(ctx, V0, reg(ctx, A2) - 0xC6);
        op(ctx, V1, copy_changed_bit(reg(ctx, A2)));
        if (!load_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_160))
            return false;
        op(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        if (!store_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_160))
            return false;
    }
    return true;
}

} // namespace

// Noise pair (0xCA, 0xCB): a0 mode, a1 mask. Frame: ra at sp+16.
//@psx routine sdk_voices::write_noise_mask 0x8005EB3C:0x30
//@psx game 0x8005EB3C sdk_voices::write_noise_mask
//@psx game-resume 0x8005EB50 sdk_voices::write_noise_mask
void write_noise_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NOISE_MASK_WRITER)
    PSX_BLOCK(ctx, 0x8005EB3C, 5) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005EB40, RA, SP, 16));
        op(ctx, A2, 0xCA);
        steps(ctx, 1);
        op(ctx, A3, 0xCB);
        PSX_CALL_NATIVE(ctx, MASK_PAIR_WRITER, 0x8005EB50, write_mask_pair);
    }
    PSX_RESUME(0x8005EB50)
    PSX_BLOCK(ctx, 0x8005EB50, 4) {
        SND_TRY(lw(ctx, 0x8005EB50, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The general pair writer: a0 mode (0 clear, 1 set, 8 write, other read), a1 mask, a2/a3 the
// low and high register indices; v0 = the pair's resulting 24-bit value. t3 = the value read.
// Each mode: the key flag word read again, the register path (then to the result), the copy
// path (running on into the result), the result.
//@psx routine sdk_voices::write_mask_pair 0x8005EB6C:0x2C0
//@psx game 0x8005EB6C sdk_voices::write_mask_pair
//@psx game-resume 0x8005EB80 sdk_voices::write_mask_pair
//@psx game-resume 0x8005EB90 sdk_voices::write_mask_pair
//@psx game-resume 0x8005EB98 sdk_voices::write_mask_pair
//@psx game-resume 0x8005EBC4 sdk_voices::write_mask_pair
//@psx game-resume 0x8005EBCC sdk_voices::write_mask_pair
//@psx game-resume 0x8005EBD8 sdk_voices::write_mask_pair
//@psx game-resume 0x8005EBEC sdk_voices::write_mask_pair
//@psx game-resume 0x8005EC00 sdk_voices::write_mask_pair
//@psx game-resume 0x8005EC40 sdk_voices::write_mask_pair
//@psx game-resume 0x8005EC94 sdk_voices::write_mask_pair
//@psx game-resume 0x8005ECA8 sdk_voices::write_mask_pair
//@psx game-resume 0x8005ECBC sdk_voices::write_mask_pair
//@psx game-resume 0x8005ECFC sdk_voices::write_mask_pair
//@psx game-resume 0x8005ED50 sdk_voices::write_mask_pair
//@psx game-resume 0x8005ED68 sdk_voices::write_mask_pair
//@psx game-resume 0x8005ED7C sdk_voices::write_mask_pair
//@psx game-resume 0x8005EDBC sdk_voices::write_mask_pair
//@psx game-resume 0x8005EE10 sdk_voices::write_mask_pair
void write_mask_pair(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MASK_PAIR_WRITER)
    // The pair's base: the RAM copy or the registers.
    PSX_BLOCK(ctx, 0x8005EB6C, 5) {
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_FLAG_WORD));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 1);
        op(ctx, T1, reg(ctx, A2) << 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005EB90, 0x8005EB80);
    }
    PSX_RESUME(0x8005EB80)
    PSX_BLOCK(ctx, 0x8005EB80, 4) {
        op(ctx, T0, hi_part(SPU_COPY_REGISTERS));
        steps(ctx, 1);
        op(ctx, T0, SPU_COPY_REGISTERS);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8005EB98);
    }
    PSX_RESUME(0x8005EB90)
    PSX_BLOCK(ctx, 0x8005EB90, 2) {
        SND_TRY(load_word(ctx, T0, sdk_sound::SPU_REG_BASE));
        PSX_GOTO(ctx, 0x8005EB98);
    }
    // cur := ((high & 0xFF) << 16) | low; then the mode.
    PSX_RESUME(0x8005EB98)
    PSX_BLOCK(ctx, 0x8005EB98, 11) {
        op(ctx, T2, reg(ctx, A3) << 1);
        op(ctx, T2, reg(ctx, T2) + reg(ctx, T0));
        SND_TRY(lh(ctx, here(), V1, T2, 0, false));
        op(ctx, T1, reg(ctx, T0) + reg(ctx, T1));
        SND_TRY(lh(ctx, here(), V0, T1, 0, false));
        op(ctx, V1, reg(ctx, V1) & 0xFF);
        op(ctx, V1, reg(ctx, V1) << 16);
        op(ctx, T3, reg(ctx, V1) | reg(ctx, V0));
        op(ctx, AT, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 1, 0x8005EBEC, 0x8005EBC4);
    }
    PSX_RESUME(0x8005EBC4)
    PSX_BLOCK(ctx, 0x8005EBC4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8005ECA8, 0x8005EBCC);
    }
    PSX_RESUME(0x8005EBCC)
    PSX_BLOCK(ctx, 0x8005EBCC, 3) {
        op(ctx, AT, 8);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 8, 0x8005ED68, 0x8005EBD8);
    }
    // Any other mode: read only.
    PSX_RESUME(0x8005EBD8)
    PSX_BLOCK(ctx, 0x8005EBD8, 5) {
        op(ctx, V0, hi_part(MASK24));
        op(ctx, V0, MASK24);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, T3) & MASK24);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    // Mode 1: set the mask's bits.
    PSX_RESUME(0x8005EBEC)
    PSX_BLOCK(ctx, 0x8005EBEC, 5) {
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_FLAG_WORD));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005EC40, 0x8005EC00);
    }
    PSX_RESUME(0x8005EC00)
    PSX_BLOCK(ctx, 0x8005EC00, 16) {
        SND_TRY(write_pair(ctx, PairOp::SET, false));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005EC94);
    }
    PSX_RESUME(0x8005EC40)
    PSX_BLOCK(ctx, 0x8005EC40, 21) {
        SND_TRY(write_pair(ctx, PairOp::SET, true));
        PSX_GOTO(ctx, 0x8005EC94);
    }
    PSX_RESUME(0x8005EC94)
    PSX_BLOCK(ctx, 0x8005EC94, 5) {
        op(ctx, V0, hi_part(MASK24));
        op(ctx, V0, MASK24);
        op(ctx, V1, reg(ctx, A1) & reg(ctx, V0));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, T3) | reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    // Mode 0: clear the mask's bits (bits 8-15 of the high register survive).
    PSX_RESUME(0x8005ECA8)
    PSX_BLOCK(ctx, 0x8005ECA8, 5) {
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_FLAG_WORD));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005ECFC, 0x8005ECBC);
    }
    PSX_RESUME(0x8005ECBC)
    PSX_BLOCK(ctx, 0x8005ECBC, 16) {
        SND_TRY(write_pair(ctx, PairOp::CLEAR, false));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005ED50);
    }
    PSX_RESUME(0x8005ECFC)
    PSX_BLOCK(ctx, 0x8005ECFC, 21) {
        SND_TRY(write_pair(ctx, PairOp::CLEAR, true));
        PSX_GOTO(ctx, 0x8005ED50);
    }
    PSX_RESUME(0x8005ED50)
    PSX_BLOCK(ctx, 0x8005ED50, 6) {
        op(ctx, V0, hi_part(MASK24));
        op(ctx, V0, MASK24);
        op(ctx, V1, reg(ctx, A1) & reg(ctx, V0));
        op(ctx, V1, ~reg(ctx, V1));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, T3) & reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    // Mode 8: the mask becomes the pair's value.
    PSX_RESUME(0x8005ED68)
    PSX_BLOCK(ctx, 0x8005ED68, 5) {
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_FLAG_WORD));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005EDBC, 0x8005ED7C);
    }
    PSX_RESUME(0x8005ED7C)
    PSX_BLOCK(ctx, 0x8005ED7C, 16) {
        SND_TRY(write_pair(ctx, PairOp::WRITE, false));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005EE10);
    }
    PSX_RESUME(0x8005EDBC)
    PSX_BLOCK(ctx, 0x8005EDBC, 21) {
        SND_TRY(write_pair(ctx, PairOp::WRITE, true));
        PSX_GOTO(ctx, 0x8005EE10);
    }
    PSX_RESUME(0x8005EE10)
    PSX_BLOCK(ctx, 0x8005EE10, 5) {
        op(ctx, V0, hi_part(MASK24));
        op(ctx, V0, MASK24);
        op(ctx, V0, reg(ctx, A1) & reg(ctx, V0));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reverb pair (0xCC, 0xCD): a0 mode, a1 mask. Frame: ra at sp+16.
//@psx routine sdk_voices::write_reverb_mask 0x8005EE2C:0x30
//@psx game 0x8005EE2C sdk_voices::write_reverb_mask
//@psx game-resume 0x8005EE40 sdk_voices::write_reverb_mask
void write_reverb_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REVERB_MASK_WRITER)
    PSX_BLOCK(ctx, 0x8005EE2C, 5) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005EE30, RA, SP, 16));
        op(ctx, A2, 0xCC);
        steps(ctx, 1);
        op(ctx, A3, 0xCD);
        PSX_CALL_NATIVE(ctx, MASK_PAIR_WRITER, 0x8005EE40, write_mask_pair);
    }
    PSX_RESUME(0x8005EE40)
    PSX_BLOCK(ctx, 0x8005EE40, 4) {
        SND_TRY(lw(ctx, 0x8005EE40, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Key-on (a0 = 1) or key-off (a0 = 0) of the mask a1: the pair is written whole. t0 = the
// 24-bit mask, t1 = its high byte; v1 = the copy's base on the copy path.
//@psx routine sdk_voices::write_keys 0x8005EE5C:0x1C0
//@psx game 0x8005EE5C sdk_voices::write_keys
//@psx game-resume 0x8005EE78 sdk_voices::write_keys
//@psx game-resume 0x8005EE80 sdk_voices::write_keys
//@psx game-resume 0x8005EE94 sdk_voices::write_keys
//@psx game-resume 0x8005EEC0 sdk_voices::write_keys
//@psx game-resume 0x8005EF04 sdk_voices::write_keys
//@psx game-resume 0x8005EF10 sdk_voices::write_keys
//@psx game-resume 0x8005EF20 sdk_voices::write_keys
//@psx game-resume 0x8005EF2C sdk_voices::write_keys
//@psx game-resume 0x8005EF34 sdk_voices::write_keys
//@psx game-resume 0x8005EF48 sdk_voices::write_keys
//@psx game-resume 0x8005EF78 sdk_voices::write_keys
//@psx game-resume 0x8005EFC0 sdk_voices::write_keys
//@psx game-resume 0x8005EFCC sdk_voices::write_keys
//@psx game-resume 0x8005EFDC sdk_voices::write_keys
void write_keys(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEY_WRITER)
    PSX_BLOCK(ctx, 0x8005EE5C, 7) {
        op(ctx, AT, hi_part(MASK24));
        op(ctx, AT, MASK24);
        op(ctx, T0, reg(ctx, A1) & reg(ctx, AT));
        op(ctx, T1, reg(ctx, T0) >> 16);
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 1, 0x8005EE80, 0x8005EE78);
    }
    PSX_RESUME(0x8005EE78)
    PSX_BLOCK(ctx, 0x8005EE78, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8005EF34, 0x8005EF2C);
    }
    // Key-on.
    PSX_RESUME(0x8005EE80)
    PSX_BLOCK(ctx, 0x8005EE80, 5) {
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_FLAG_WORD));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005EEC0, 0x8005EE94);
    }
    PSX_RESUME(0x8005EE94)
    PSX_BLOCK(ctx, 0x8005EE94, 11) {
        SND_TRY(load_word(ctx, V0, sdk_sound::VOICE_STATE_134));
        op(ctx, V0, reg(ctx, V0) | reg(ctx, T0));
        SND_TRY(load_word(ctx, V1, sdk_sound::SPU_REG_BASE));
        SND_TRY(sh(ctx, here(), T0, V1, sdk_sound::SPU_KEY_ON_LO));
        SND_TRY(sh(ctx, here(), T1, V1, sdk_sound::SPU_KEY_ON_HI));
        SND_TRY(store_word(ctx, V0, sdk_sound::VOICE_STATE_134));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005EEC0)
    PSX_BLOCK(ctx, 0x8005EEC0, 17) {
        op(ctx, V1, hi_part(sdk_sound::KEY_MASK_WORDS));
        SND_TRY(sh(ctx, here(), T0, V1, lo_part(sdk_sound::KEY_MASK_WORDS)));
        SND_TRY(sh(ctx, here(), T1, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 2)));
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_160));
        op(ctx, V0, reg(ctx, V0) | 1);
        SND_TRY(store_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_160));
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_15C));
        op(ctx, V0, reg(ctx, V0) | reg(ctx, T0));
        SND_TRY(store_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_15C));
        SND_TRY(lh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 4), false));
        op(ctx, A2, reg(ctx, V0) & reg(ctx, T0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005EF10, 0x8005EF04);
    }
    PSX_RESUME(0x8005EF04)
    PSX_BLOCK(ctx, 0x8005EF04, 3) {
        op(ctx, A2, ~reg(ctx, T0));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, A2));
        SND_TRY(sh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 4)));
        PSX_GOTO(ctx, 0x8005EF10);
    }
    PSX_RESUME(0x8005EF10)
    PSX_BLOCK(ctx, 0x8005EF10, 4) {
        SND_TRY(lh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 6), false));
        op(ctx, A2, reg(ctx, V0) & reg(ctx, T1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005EF2C, 0x8005EF20);
    }
    PSX_RESUME(0x8005EF20)
    PSX_BLOCK(ctx, 0x8005EF20, 3) {
        op(ctx, A2, ~reg(ctx, T1));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, A2));
        SND_TRY(sh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 6)));
        PSX_GOTO(ctx, 0x8005EF2C);
    }
    PSX_RESUME(0x8005EF2C)
    PSX_BLOCK(ctx, 0x8005EF2C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    // Key-off.
    PSX_RESUME(0x8005EF34)
    PSX_BLOCK(ctx, 0x8005EF34, 5) {
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_FLAG_WORD));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005EF78, 0x8005EF48);
    }
    PSX_RESUME(0x8005EF48)
    PSX_BLOCK(ctx, 0x8005EF48, 12) {
        SND_TRY(load_word(ctx, V1, sdk_sound::SPU_REG_BASE));
        SND_TRY(sh(ctx, here(), T0, V1, sdk_sound::SPU_KEY_OFF_LO));
        SND_TRY(sh(ctx, here(), T1, V1, sdk_sound::SPU_KEY_OFF_HI));
        SND_TRY(load_word(ctx, V0, sdk_sound::VOICE_STATE_134));
        op(ctx, V1, ~reg(ctx, T0));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        SND_TRY(store_word(ctx, V0, sdk_sound::VOICE_STATE_134));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005EF78)
    PSX_BLOCK(ctx, 0x8005EF78, 18) {
        op(ctx, V1, hi_part(sdk_sound::KEY_MASK_WORDS));
        SND_TRY(sh(ctx, here(), T0, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 4)));
        SND_TRY(sh(ctx, here(), T1, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 6)));
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_160));
        op(ctx, V0, reg(ctx, V0) | 1);
        SND_TRY(store_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_160));
        SND_TRY(load_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_15C));
        op(ctx, A2, ~reg(ctx, T0));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, A2));
        SND_TRY(store_word(ctx, V0, sdk_sound::KEY_VOICE_MASK_15C));
        SND_TRY(lh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS), false));
        op(ctx, A2, reg(ctx, V0) & reg(ctx, T0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005EFCC, 0x8005EFC0);
    }
    PSX_RESUME(0x8005EFC0)
    PSX_BLOCK(ctx, 0x8005EFC0, 3) {
        op(ctx, A2, ~reg(ctx, T0));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, A2));
        SND_TRY(sh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS)));
        PSX_GOTO(ctx, 0x8005EFCC);
    }
    PSX_RESUME(0x8005EFCC)
    PSX_BLOCK(ctx, 0x8005EFCC, 4) {
        SND_TRY(lh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 2), false));
        op(ctx, A2, reg(ctx, V0) & reg(ctx, T1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005EF2C, 0x8005EFDC);
    }
    PSX_RESUME(0x8005EFDC)
    PSX_BLOCK(ctx, 0x8005EFDC, 5) {
        op(ctx, A2, ~reg(ctx, T1));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, A2));
        SND_TRY(sh(ctx, here(), V0, V1, lo_part(sdk_sound::KEY_MASK_WORDS + 2)));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
