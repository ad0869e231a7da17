// Per-side guard mask, guard test and input-sequence step on a side entry (a0).
#include "match.h"

namespace game_match {

using namespace rk;

// a1 = side record: entry +0x48 := 0x0C00 (bit 0x2 of the flags, by two tests), 0x1000 (bit 0x1
// without 0x8) or 0.
//@psx routine game_match::set_guard_mask 0x8003238C:0x74
//@psx game 0x8003238C game_match::set_guard_mask
//@psx game-resume 0x800323AC game_match::set_guard_mask
//@psx game-resume 0x800323B4 game_match::set_guard_mask
//@psx game-resume 0x800323BC game_match::set_guard_mask
//@psx game-resume 0x800323C4 game_match::set_guard_mask
//@psx game-resume 0x800323CC game_match::set_guard_mask
//@psx game-resume 0x800323D4 game_match::set_guard_mask
//@psx game-resume 0x800323DC game_match::set_guard_mask
//@psx game-resume 0x800323E0 game_match::set_guard_mask
void set_guard_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_GUARD_MASK)
    PSX_BLOCK(ctx, 0x8003238C, 8) {
        open_frame(ctx, 0x20);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, A1));
        PSX_CALL(ctx, FLAG_BIT_2_NOT_4, 0x800323AC);
    }
    PSX_RESUME(0x800323AC)
    PSX_BLOCK(ctx, 0x800323AC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800323DC, 0x800323B4);
    }
    PSX_RESUME(0x800323B4)
    PSX_BLOCK(ctx, 0x800323B4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FLAG_BITS_2_4, 0x800323BC);
    }
    PSX_RESUME(0x800323BC)
    PSX_BLOCK(ctx, 0x800323BC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800323DC, 0x800323C4);
    }
    PSX_RESUME(0x800323C4)
    PSX_BLOCK(ctx, 0x800323C4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FLAG_BIT_1_NOT_8, 0x800323CC);
    }
    // beqz v0, store; move v1, zero
    PSX_RESUME(0x800323CC)
    PSX_BLOCK(ctx, 0x800323CC, 2) {
        steps(ctx, 1);
        li(ctx, V1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800323E0, 0x800323D4);
    }
    PSX_RESUME(0x800323D4)
    PSX_BLOCK(ctx, 0x800323D4, 2) {
        steps(ctx, 1);
        li(ctx, V1, 0x1000);
        PSX_GOTO(ctx, 0x800323E0);
    }
    PSX_RESUME(0x800323DC)
    PSX_BLOCK(ctx, 0x800323DC, 1) {
        li(ctx, V1, 0x0C00);
        PSX_GOTO(ctx, 0x800323E0);
    }
    PSX_RESUME(0x800323E0)
    PSX_BLOCK(ctx, 0x800323E0, 6) {
        MATCH_TRY(sh_at(ctx, V1, S0, ENTRY_GUARD));
        MATCH_TRY(lw_at(ctx, RA, SP, 0x18));
        MATCH_TRY(lw_at(ctx, S1, SP, 0x14));
        MATCH_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a1 = attribute word address; v0 = 1 when mask AND word is non-zero and the side record's
// byte +0x147 has bit 0x02 or 0x04 and bit 0x20.
//@psx routine game_match::guard_met 0x80032400:0x48
//@psx game 0x80032400 game_match::guard_met
//@psx game-resume 0x80032418 game_match::guard_met
//@psx game-resume 0x80032434 game_match::guard_met
//@psx game-resume 0x80032440 game_match::guard_met
void guard_met(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GUARD_MET)
    PSX_BLOCK(ctx, 0x80032400, 6) {
        MATCH_TRY(lh_at(ctx, V0, A0, ENTRY_GUARD, false));
        MATCH_TRY(lw_at(ctx, V1, A1, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032440, 0x80032418);
    }
    PSX_RESUME(0x80032418)
    PSX_BLOCK(ctx, 0x80032418, 7) {
        MATCH_TRY(lw_at(ctx, V0, A0, ENTRY_RECORD));
        steps(ctx, 1);
        lb(ctx, V1, V0, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) & 6);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032440, 0x80032434);
    }
    PSX_RESUME(0x80032434)
    PSX_BLOCK(ctx, 0x80032434, 3) {
        li(ctx, V0, reg(ctx, V1) & 0x20);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80032440)
    PSX_BLOCK(ctx, 0x80032440, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a1 = side record, a2 = side: +0x4C := the matcher's code (+0x50 too when non-zero); +0x4C is
// cleared, unless it is 15 or 16, under flag 0x40 or while the freeze countdown runs.
// v0 = the matcher's code.
//@psx routine game_match::sequence_step 0x80032448:0xA4
//@psx game 0x80032448 game_match::sequence_step
//@psx game-resume 0x80032470 game_match::sequence_step
//@psx game-resume 0x8003247C game_match::sequence_step
//@psx game-resume 0x80032480 game_match::sequence_step
//@psx game-resume 0x80032498 game_match::sequence_step
//@psx game-resume 0x800324A0 game_match::sequence_step
//@psx game-resume 0x800324A8 game_match::sequence_step
//@psx game-resume 0x800324AC game_match::sequence_step
//@psx game-resume 0x800324B4 game_match::sequence_step
//@psx game-resume 0x800324C0 game_match::sequence_step
//@psx game-resume 0x800324C8 game_match::sequence_step
//@psx game-resume 0x800324CC game_match::sequence_step
void sequence_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_STEP)
    PSX_BLOCK(ctx, 0x80032448, 10) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, A2));
        PSX_CALL(ctx, MATCH_SEQUENCE, 0x80032470);
    }
    // move s2, v0; beqz v0, keep; sw v0, +0x4C(s0)
    PSX_RESUME(0x80032470)
    PSX_BLOCK(ctx, 0x80032470, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, V0, S0, ENTRY_CODE));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032480, 0x8003247C);
    }
    PSX_RESUME(0x8003247C)
    PSX_BLOCK(ctx, 0x8003247C, 1) {
        MATCH_TRY(sw_at(ctx, V0, S0, ENTRY_LAST_CODE));
        PSX_GOTO(ctx, 0x80032480);
    }
    // s3 = (+0x4C - 15) < 2; flag 0x40 test
    PSX_RESUME(0x80032480)
    PSX_BLOCK(ctx, 0x80032480, 6) {
        MATCH_TRY(lw_at(ctx, V0, S0, ENTRY_CODE));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 15);
        li(ctx, S3, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FLAG_BIT_40, 0x80032498);
    }
    PSX_RESUME(0x80032498)
    PSX_BLOCK(ctx, 0x80032498, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800324AC, 0x800324A0);
    }
    PSX_RESUME(0x800324A0)
    PSX_BLOCK(ctx, 0x800324A0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) != 0, 0x800324AC, 0x800324A8);
    }
    PSX_RESUME(0x800324A8)
    PSX_BLOCK(ctx, 0x800324A8, 1) {
        MATCH_TRY(sw_at(ctx, ZERO, S0, ENTRY_CODE));
        PSX_GOTO(ctx, 0x800324AC);
    }
    PSX_RESUME(0x800324AC)
    PSX_BLOCK(ctx, 0x800324AC, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FREEZE_COUNTDOWN, 0x800324B4);
    }
    // li v1, -1; beq v0, v1, done; nop
    PSX_RESUME(0x800324B4)
    PSX_BLOCK(ctx, 0x800324B4, 3) {
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800324CC, 0x800324C0);
    }
    PSX_RESUME(0x800324C0)
    PSX_BLOCK(ctx, 0x800324C0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) != 0, 0x800324CC, 0x800324C8);
    }
    PSX_RESUME(0x800324C8)
    PSX_BLOCK(ctx, 0x800324C8, 1) {
        MATCH_TRY(sw_at(ctx, ZERO, S0, ENTRY_CODE));
        PSX_GOTO(ctx, 0x800324CC);
    }
    PSX_RESUME(0x800324CC)
    PSX_BLOCK(ctx, 0x800324CC, 8) {
        li(ctx, V0, reg(ctx, S2));
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
