// The match reset: puts both side entries and object tables into their start state.
#include "match.h"

namespace game_match {

using namespace rk;

// No arguments, no result.
//@psx routine game_match::reset_match 0x8003200C:0xF8
//@psx game 0x8003200C game_match::reset_match
//@psx game-resume 0x80032024 game_match::reset_match
//@psx game-resume 0x8003202C game_match::reset_match
//@psx game-resume 0x80032038 game_match::reset_match
//@psx game-resume 0x80032058 game_match::reset_match
//@psx game-resume 0x80032064 game_match::reset_match
//@psx game-resume 0x80032070 game_match::reset_match
//@psx game-resume 0x80032084 game_match::reset_match
//@psx game-resume 0x80032094 game_match::reset_match
//@psx game-resume 0x800320A4 game_match::reset_match
//@psx game-resume 0x800320B0 game_match::reset_match
//@psx game-resume 0x800320C4 game_match::reset_match
//@psx game-resume 0x800320C8 game_match::reset_match
//@psx game-resume 0x800320D4 game_match::reset_match
void reset_match(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_MATCH)
    // Frame; countdown enable := 1.
    PSX_BLOCK(ctx, 0x8003200C, 6) {
        open_frame(ctx, 0x20);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);  // jal
        li(ctx, A0, 1);
        PSX_CALL_NATIVE(ctx, SET_COUNTDOWN_ENABLE, 0x80032024, set_countdown_enable);
    }
    // Motion byte := 1.
    PSX_RESUME(0x80032024)
    PSX_BLOCK(ctx, 0x80032024, 2) {
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_CALL(ctx, SET_MOTION_BYTE, 0x8003202C);
    }
    // s0 = side 0, s1 = its entry.
    PSX_RESUME(0x8003202C)
    PSX_BLOCK(ctx, 0x8003202C, 3) {
        li(ctx, S0, 0);
        li(ctx, S1, hi_part(SIDE_ENTRIES));
        li(ctx, S1, SIDE_ENTRIES);
        PSX_GOTO(ctx, 0x80032038);
    }
    // Per side: codes, flag half and guard mask := 0; side switch off.
    PSX_RESUME(0x80032038)
    PSX_BLOCK(ctx, 0x80032038, 8) {
        MATCH_TRY(sw_at(ctx, ZERO, S1, ENTRY_CODE));
        MATCH_TRY(sw_at(ctx, ZERO, S1, ENTRY_LAST_CODE));
        MATCH_TRY(sw_at(ctx, ZERO, S1, ENTRY_WORD_54));
        MATCH_TRY(sh_at(ctx, ZERO, S1, ENTRY_FLAGS));
        MATCH_TRY(sh_at(ctx, ZERO, S1, ENTRY_GUARD));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SIDE_SWITCH, 0x80032058);
    }
    PSX_RESUME(0x80032058)
    PSX_BLOCK(ctx, 0x80032058, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_ENTRY_FLAG_1, 0x80032064);
    }
    PSX_RESUME(0x80032064)
    PSX_BLOCK(ctx, 0x80032064, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_ENTRY_FLAG_4, 0x80032070);
    }
    // Request byte of the side := 0; v0 = 19, v1 = the object list.
    PSX_RESUME(0x80032070)
    PSX_BLOCK(ctx, 0x80032070, 5) {
        li(ctx, V0, hi_part(REQUEST_BYTES));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        sb_at(ctx, ZERO, V0, lo_part(REQUEST_BYTES));
        li(ctx, V0, LIST_WORDS - 1);
        li(ctx, V1, reg(ctx, S1) + ENTRY_LIST);
        PSX_GOTO(ctx, 0x80032084);
    }
    // sw zero, 0(v1); addiu v0, -1; bgez v0, loop; addiu v1, 4
    PSX_RESUME(0x80032084)
    PSX_BLOCK(ctx, 0x80032084, 4) {
        MATCH_TRY(sw_at(ctx, ZERO, V1, 0));
        li(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80032084, 0x80032094);
    }
    // addiu s0, 1; slti v0, s0, 2; bnez v0, side; addiu s1, 0xAC
    PSX_RESUME(0x80032094)
    PSX_BLOCK(ctx, 0x80032094, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, S1) + SIDE_ENTRY_SIZE);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032038, 0x800320A4);
    }
    PSX_RESUME(0x800320A4)
    PSX_BLOCK(ctx, 0x800320A4, 3) {
        li(ctx, V1, hi_part(SIDE_TABLES));
        li(ctx, V1, SIDE_TABLES);
        li(ctx, V0, TABLE_SLOTS - 1);
        PSX_GOTO(ctx, 0x800320B0);
    }
    // Word i of table 0, then of table 1 := 0.
    PSX_RESUME(0x800320B0)
    PSX_BLOCK(ctx, 0x800320B0, 5) {
        MATCH_TRY(sw_at(ctx, ZERO, V1, 0));
        MATCH_TRY(sw_at(ctx, ZERO, V1, static_cast<int16_t>(SIDE_TABLE_SIZE)));
        li(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x800320B0, 0x800320C4);
    }
    PSX_RESUME(0x800320C4)
    PSX_BLOCK(ctx, 0x800320C4, 1) {
        li(ctx, V0, TABLE_SLOTS - 1);
        PSX_GOTO(ctx, 0x800320C8);
    }
    // An empty counting loop of 64 passes.
    PSX_RESUME(0x800320C8)
    PSX_BLOCK(ctx, 0x800320C8, 3) {
        li(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x800320C8, 0x800320D4);
    }
    // Match flag byte := 0.
    PSX_RESUME(0x800320D4)
    PSX_BLOCK(ctx, 0x800320D4, 6) {
        sb_at(ctx, ZERO, GP, GP_MATCH_FLAG);
        MATCH_TRY(lw_at(ctx, RA, SP, 0x18));
        MATCH_TRY(lw_at(ctx, S1, SP, 0x14));
        MATCH_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
