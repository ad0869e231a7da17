// Sequence close: track 0's volume to 0 and its voices keyed off, the sequence out of the open
// mask, every track record's flags, chain, ramp and volume fields back to their rest values;
// and its two entries.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// a0 = sequence (16-bit signed). s0 = sequence; in the loop at = the table word's address,
// t4 = track * 0xB0, a1 = track. Frame: s0 at sp+16, ra at sp+20.
//@psx routine sdk_sound::close_sequence 0x800596FC:0x17C
//@psx game 0x800596FC sdk_sound::close_sequence
//@psx game-resume 0x80059724 sdk_sound::close_sequence
//@psx game-resume 0x8005972C sdk_sound::close_sequence
//@psx game-resume 0x8005977C sdk_sound::close_sequence
void close_sequence(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSE_SEQUENCE)
    PSX_BLOCK(ctx, 0x800596FC, 10) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x80059700, S0, SP, 16));
        SND_TRY(sw(ctx, 0x80059704, RA, SP, 20));
        steps(ctx, 1);
        op(ctx, S0, sx16(reg(ctx, A0)));
        op(ctx, A0, reg(ctx, S0));
        op(ctx, A1, 0);
        op(ctx, A2, 0);
        steps(ctx, 1);
        op(ctx, A3, 1);
        PSX_CALL(ctx, SET_TRACK_VOLUME, 0x80059724);
    }
    PSX_RESUME(0x80059724)
    PSX_BLOCK(ctx, 0x80059724, 2) {
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RELEASE_TRACK_VOICES, 0x8005972C);
    }
    // the mask bit (s mod 32) cleared, then the track count
    PSX_RESUME(0x8005972C)
    PSX_BLOCK(ctx, 0x8005972C, 12) {
        op(ctx, V1, 1);
        op(ctx, V1, reg(ctx, V1) << (reg(ctx, S0) & 31));
        op(ctx, V1, ~reg(ctx, V1));
        op(ctx, AT, hi_part(OPEN_SEQUENCE_MASK));
        SND_TRY(lw(ctx, 0x8005973C, V0, AT, lo_part(OPEN_SEQUENCE_MASK)));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        SND_TRY(sw(ctx, 0x80059744, V0, AT, lo_part(OPEN_SEQUENCE_MASK)));
        SND_TRY(load_half(ctx, V0, TRACKS_PER_SEQUENCE, true));
        steps(ctx, 2);
        op(ctx, A1, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x8005983C, 0x80059760);
    }
    PSX_RESUME(0x80059760)
    PSX_BLOCK(ctx, 0x80059760, 7) {
        op(ctx, V0, reg(ctx, S0) << 2);
        op(ctx, AT, hi_part(SEQUENCE_TRACKS));
        op(ctx, AT, reg(ctx, AT) + lo_part(SEQUENCE_TRACKS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        op(ctx, T4, 0);
        op(ctx, V1, 0xFFFFFFFF);
        op(ctx, A2, 127);
        PSX_GOTO(ctx, 0x8005977C);
    }
    // one record: every store through the table word read again
    PSX_RESUME(0x8005977C)
    PSX_BLOCK(ctx, 0x8005977C, 48) {
        struct Store {
            int16_t offset;
            uint8_t width;
            uint32_t reg;
        };
        const Store stores[] = {
            {TR_FLAGS, 4, ZERO},         {TR_CHAIN_SEQUENCE, 1, V1},     {TR_CHAIN_TRACK, 1, ZERO},
            {TR_VOLUME_RAMP_TARGET, 2, ZERO}, {TR_VOLUME_RAMP_COUNT, 2, ZERO}, {TR_VOLUME_RAMP_LENGTH, 4, ZERO},
            {TR_VOLUME_RAMP_LEFT, 4, ZERO}, {TR_VOLUME_RAMP_STEP, 2, ZERO}, {TR_TEMPO_RAMP_TARGET, 4, ZERO},
            {TR_TEMPO_RAMP_LEFT, 4, ZERO}, {0xA4, 4, ZERO},              {TR_TEMPO_RAMP_STEP, 2, ZERO},
            {TR_VOLUME_LEFT, 2, A2},
        };
        for (const Store& s : stores) {
            SND_TRY(lw(ctx, here(), V0, AT, 0));
            op(ctx, V0, reg(ctx, V0) + reg(ctx, T4));
            if (s.width == 4) {
                SND_TRY(sw(ctx, here(), s.reg, V0, s.offset));
            } else if (s.width == 2) {
                SND_TRY(sh(ctx, here(), s.reg, V0, s.offset));
            } else {
                sb(ctx, here(), s.reg, V0, s.offset);
            }
        }
        SND_TRY(lw(ctx, here(), V0, AT, 0));
        op(ctx, V0, reg(ctx, V0) + reg(ctx, T4));
        SND_TRY(load_half(ctx, T5, TRACKS_PER_SEQUENCE, true));
        op(ctx, A1, reg(ctx, A1) + 1);
        op(ctx, T4, reg(ctx, T4) + TRACK_BYTES);
        op(ctx, T6, s32(reg(ctx, A1)) < s32(reg(ctx, T5)) ? 1 : 0);
        steps(ctx, 1);
        SND_TRY(sh(ctx, here(), A2, V0, TR_VOLUME_RIGHT));
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0x8005977C, 0x8005983C);
    }
    PSX_RESUME(0x8005983C)
    PSX_BLOCK(ctx, 0x8005983C, 4) {
        SND_TRY(lw(ctx, 0x8005983C, RA, SP, 20));
        SND_TRY(lw(ctx, 0x80059840, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Close entry: a0 sign-extended from 16 bits. Frame: ra at sp+16.
//@psx routine sdk_sound::close_sequence_entry 0x80059878:0x24
//@psx game 0x80059878 sdk_sound::close_sequence_entry
//@psx game-resume 0x8005988C sdk_sound::close_sequence_entry
void close_sequence_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSE_SEQUENCE_ENTRY)
    PSX_BLOCK(ctx, 0x80059878, 5) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005987C, RA, SP, 16));
        steps(ctx, 2);
        op(ctx, A0, sx16(reg(ctx, A0)));
        PSX_CALL_NATIVE(ctx, CLOSE_SEQUENCE, 0x8005988C, close_sequence);
    }
    PSX_RESUME(0x8005988C)
    PSX_BLOCK(ctx, 0x8005988C, 3) {
        SND_TRY(lw(ctx, 0x8005988C, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The second close entry, the same code.
//@psx routine sdk_sound::close_sequence_entry_2 0x8005989C:0x24
//@psx game 0x8005989C sdk_sound::close_sequence_entry_2
//@psx game-resume 0x800598B0 sdk_sound::close_sequence_entry_2
void close_sequence_entry_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSE_SEQUENCE_ENTRY_2)
    PSX_BLOCK(ctx, 0x8005989C, 5) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x800598A0, RA, SP, 16));
        steps(ctx, 2);
        op(ctx, A0, sx16(reg(ctx, A0)));
        PSX_CALL_NATIVE(ctx, CLOSE_SEQUENCE, 0x800598B0, close_sequence);
    }
    PSX_RESUME(0x800598B0)
    PSX_BLOCK(ctx, 0x800598B0, 3) {
        SND_TRY(lw(ctx, 0x800598B0, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
