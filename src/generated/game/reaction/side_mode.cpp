// The side mode set (switch, contact bit 0x1 and bit 0x4 in one call) and the side-motion stop.
// No side number is checked.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t MODE_FRAME = 0x28;
constexpr int16_t RECORD_MOTION_FC = 0xFC, RECORD_MOTION_100 = 0x100, RECORD_MOTION_108 = 0x108,
                  RECORD_MOTION_WORD = 0x114;

// Record in v0: lw v1, 0x114; three motion words := 0; addiu t0, zero, -2; and v1, t0; and the
// word back (the last store is the caller's: a delay slot or not).
bool stop_motion_words(CPUState* ctx)
{
    if (!lw_at(ctx, V1, V0, RECORD_MOTION_WORD) || !sw_at(ctx, ZERO, V0, RECORD_MOTION_FC) ||
        !sw_at(ctx, ZERO, V0, RECORD_MOTION_100) || !sw_at(ctx, ZERO, V0, RECORD_MOTION_108))
        return false;
    op(ctx, mask(T0), T0, 0xFFFFFFFE);
    op(ctx, mask(V1, T0), V1, reg(ctx, V1) & reg(ctx, T0));
    return true;
}

} // namespace

// Side a0's record: motion words +0xFC, +0x100, +0x108 := 0, bit 0 of +0x114 cleared.
//@psx routine game_reaction::stop_motion 0x80035898:0x40
//@psx game 0x80035898 game_reaction::stop_motion
void stop_motion(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_MOTION)
    PSX_BLOCK(ctx, 0x80035898, RECORD_ADDRESS_STEPS + 8) {
        record_address(ctx, V0, A0);
        REACTION_TRY(stop_motion_words(ctx));
        step(ctx, mask(RA));
        REACTION_TRY(sw_at(ctx, V1, V0, RECORD_MOTION_WORD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = switch, a2 = bit 0x1, a3 = bit 0x4 (each on for exactly 1): both records
// marked, both entries' sequence words cleared, the side switch, the two bits; the motion stop
// when bit 0x4 is left set. s0-s3 keep the arguments across the calls.
//@psx routine game_reaction::set_side_mode 0x800359C8:0x1F4
//@psx game 0x800359C8 game_reaction::set_side_mode
//@psx game-resume 0x800359FC game_reaction::set_side_mode
//@psx game-resume 0x80035A08 game_reaction::set_side_mode
//@psx game-resume 0x80035A2C game_reaction::set_side_mode
//@psx game-resume 0x80035A64 game_reaction::set_side_mode
//@psx game-resume 0x80035A98 game_reaction::set_side_mode
//@psx game-resume 0x80035AA8 game_reaction::set_side_mode
//@psx game-resume 0x80035AB4 game_reaction::set_side_mode
//@psx game-resume 0x80035AC8 game_reaction::set_side_mode
//@psx game-resume 0x80035AD8 game_reaction::set_side_mode
//@psx game-resume 0x80035AEC game_reaction::set_side_mode
//@psx game-resume 0x80035B24 game_reaction::set_side_mode
void set_side_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_SIDE_MODE)
    PSX_BLOCK(ctx, 0x800359C8, 13) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - MODE_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        op(ctx, mask(S0, A0), S0, reg(ctx, A0));
        op(ctx, mask(S1, A1), S1, reg(ctx, A1));
        op(ctx, mask(S2, A2), S2, reg(ctx, A2));
        op(ctx, mask(S3, A3), S3, reg(ctx, A3));
        op(ctx, mask(A0), A0, SIDE_RECORDS & 0xFFFF0000);
        steps(ctx, 1);
        op(ctx, mask(A0), A0, record_of(0));
        PSX_CALL(ctx, MARK_RECORD, 0x800359FC);
    }
    PSX_RESUME(0x800359FC)
    PSX_BLOCK(ctx, 0x800359FC, 3) {
        op(ctx, mask(A0), A0, SIDE_RECORDS & 0xFFFF0000);
        steps(ctx, 1);
        op(ctx, mask(A0), A0, record_of(1));
        PSX_CALL(ctx, MARK_RECORD, 0x80035A08);
    }
    // Both entries' sequence words; the side switch (s0, s1).
    PSX_RESUME(0x80035A08)
    PSX_BLOCK(ctx, 0x80035A08, 9) {
        op(ctx, mask(V1), V1, MATCH_HIGH);
        op(ctx, mask(V1), V1, MATCH_STATE);
        REACTION_TRY(sw_at(ctx, ZERO, V1, ENTRY_LATCHED));
        REACTION_TRY(sw_at(ctx, ZERO, V1, ENTRY_SEQUENCE));
        REACTION_TRY(sw_at(ctx, ZERO, V1, SIDE_ENTRY_SIZE + ENTRY_LATCHED));
        REACTION_TRY(sw_at(ctx, ZERO, V1, SIDE_ENTRY_SIZE + ENTRY_SEQUENCE));
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, mask(A1, S1), A1, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, SIDE_SWITCH, 0x80035A2C, side_switch);
    }
    // v0 = the entry; bne s2, 1
    PSX_RESUME(0x80035A2C)
    PSX_BLOCK(ctx, 0x80035A2C, 14) {
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        entry_address(ctx);
        op(ctx, mask(T0), T0, 1);
        step(ctx, mask(S2, T0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S2) != 1, 0x80035A98, 0x80035A64);
    }
    // Bit 0x1 on, the side's delay count := 0.
    PSX_RESUME(0x80035A64)
    PSX_BLOCK(ctx, 0x80035A64, 6 + RECORD_ADDRESS_STEPS) {
        REACTION_TRY(lh_at(ctx, V1, V0, ENTRY_FLAGS, false));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, reg(ctx, V1) | FLAG_CONTACT);
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        record_address(ctx, V1, S0);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, ZERO, V1, RECORD_DELAY));
        PSX_GOTO(ctx, 0x80035AA8);
    }
    // Bit 0x1 off: the match flag byte first.
    PSX_RESUME(0x80035A98)
    PSX_BLOCK(ctx, 0x80035A98, 4) {
        REACTION_TRY(lh_at(ctx, V1, V0, ENTRY_FLAGS, false));
        sb_at(ctx, ZERO, GP, GP_MATCH_FLAG);
        op(ctx, mask(V1), V1, reg(ctx, V1) & (0xFFFF & ~FLAG_CONTACT));
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x80035AA8);
    }
    PSX_RESUME(0x80035AA8)
    PSX_BLOCK(ctx, 0x80035AA8, 3) {
        op(ctx, mask(T0), T0, 1);
        step(ctx, mask(S3, T0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S3) != 1, 0x80035AC8, 0x80035AB4);
    }
    PSX_RESUME(0x80035AB4)
    PSX_BLOCK(ctx, 0x80035AB4, 5) {
        REACTION_TRY(lh_at(ctx, V1, V0, ENTRY_FLAGS, false));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, reg(ctx, V1) | FLAG_4);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x80035AD8);
    }
    PSX_RESUME(0x80035AC8)
    PSX_BLOCK(ctx, 0x80035AC8, 4) {
        REACTION_TRY(lh_at(ctx, V1, V0, ENTRY_FLAGS, false));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, reg(ctx, V1) & (0xFFFF & ~FLAG_4));
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x80035AD8);
    }
    // The flag half read again: bit 0x4 stops the side's motion.
    PSX_RESUME(0x80035AD8)
    PSX_BLOCK(ctx, 0x80035AD8, 5) {
        REACTION_TRY(lh_at(ctx, V1, V0, ENTRY_FLAGS, false));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, reg(ctx, V1) & FLAG_4);
        step(ctx, mask(V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80035B24, 0x80035AEC);
    }
    PSX_RESUME(0x80035AEC)
    PSX_BLOCK(ctx, 0x80035AEC, RECORD_ADDRESS_STEPS + 7) {
        record_address(ctx, V0, S0);
        REACTION_TRY(stop_motion_words(ctx));
        REACTION_TRY(sw_at(ctx, V1, V0, RECORD_MOTION_WORD));
        PSX_GOTO(ctx, 0x80035B24);
    }
    PSX_RESUME(0x80035B24)
    PSX_BLOCK(ctx, 0x80035B24, 7) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + MODE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction
