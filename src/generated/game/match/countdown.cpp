// The countdown word (gp + 0xD8): the short pause a hit or clash starts, counted down once per
// frame, and its enable byte (gp + 0xDC), which while 0 keeps the word at 0.
#include "match.h"

namespace game_match {

using namespace rk;

// Enable byte := 1, word := a0 AND 0xFF.
//@psx routine game_match::start_countdown 0x80030FE4:0x18
//@psx game 0x80030FE4 game_match::start_countdown
void start_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_COUNTDOWN)
    PSX_BLOCK(ctx, 0x80030FE4, 6) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_COUNTDOWN_ENABLE);
        li(ctx, A0, reg(ctx, A0) & 0xFF);
        steps(ctx, 1);  // jr ra
        MATCH_TRY(sw_at(ctx, A0, GP, GP_COUNTDOWN));
        steps(ctx, 1);  // nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Enable byte := a0.
//@psx routine game_match::set_countdown_enable 0x80030FFC:0xC
//@psx game 0x80030FFC game_match::set_countdown_enable
void set_countdown_enable(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_COUNTDOWN_ENABLE)
    PSX_BLOCK(ctx, 0x80030FFC, 3) {
        steps(ctx, 1);  // jr ra
        sb_at(ctx, A0, GP, GP_COUNTDOWN_ENABLE);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Word := 9, 11, 13, 16 for codes 0-3; any other code is stored as it is.
//@psx routine game_match::set_countdown 0x80031008:0x84
//@psx game 0x80031008 game_match::set_countdown
//@psx game-resume 0x80031014 game_match::set_countdown
//@psx game-resume 0x8003101C game_match::set_countdown
//@psx game-resume 0x80031024 game_match::set_countdown
//@psx game-resume 0x8003102C game_match::set_countdown
//@psx game-resume 0x80031034 game_match::set_countdown
//@psx game-resume 0x8003103C game_match::set_countdown
//@psx game-resume 0x80031044 game_match::set_countdown
//@psx game-resume 0x8003104C game_match::set_countdown
//@psx game-resume 0x80031054 game_match::set_countdown
//@psx game-resume 0x8003105C game_match::set_countdown
//@psx game-resume 0x80031060 game_match::set_countdown
//@psx game-resume 0x80031068 game_match::set_countdown
void set_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_COUNTDOWN)
    // li v0, 1; beq a0, v0, one; slti v0, a0, 2
    PSX_BLOCK(ctx, 0x80031008, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, A0) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == 1, 0x8003104C, 0x80031014);
    }
    // bnez v0, below_2; li v0, 2
    PSX_RESUME(0x80031014)
    PSX_BLOCK(ctx, 0x80031014, 2) {
        const bool below = reg(ctx, V0) != 0;
        steps(ctx, 1);
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, below, 0x80031034, 0x8003101C);
    }
    // beq a0, v0, two; li v0, 3
    PSX_RESUME(0x8003101C)
    PSX_BLOCK(ctx, 0x8003101C, 2) {
        const bool two = reg(ctx, A0) == reg(ctx, V0);
        steps(ctx, 1);
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, two, 0x80031054, 0x80031024);
    }
    // beq a0, v0, three; nop
    PSX_RESUME(0x80031024)
    PSX_BLOCK(ctx, 0x80031024, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0x8003105C, 0x8003102C);
    }
    // b store_a0; nop
    PSX_RESUME(0x8003102C)
    PSX_BLOCK(ctx, 0x8003102C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80031068);
    }
    // beqz a0, zero; nop
    PSX_RESUME(0x80031034)
    PSX_BLOCK(ctx, 0x80031034, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80031044, 0x8003103C);
    }
    // b store_a0; nop (negative codes)
    PSX_RESUME(0x8003103C)
    PSX_BLOCK(ctx, 0x8003103C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80031068);
    }
    PSX_RESUME(0x80031044)
    PSX_BLOCK(ctx, 0x80031044, 2) {
        steps(ctx, 1);
        li(ctx, V0, 9);
        PSX_GOTO(ctx, 0x80031060);
    }
    PSX_RESUME(0x8003104C)
    PSX_BLOCK(ctx, 0x8003104C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 11);
        PSX_GOTO(ctx, 0x80031060);
    }
    PSX_RESUME(0x80031054)
    PSX_BLOCK(ctx, 0x80031054, 2) {
        steps(ctx, 1);
        li(ctx, V0, 13);
        PSX_GOTO(ctx, 0x80031060);
    }
    PSX_RESUME(0x8003105C)
    PSX_BLOCK(ctx, 0x8003105C, 1) {
        li(ctx, V0, 16);
        PSX_GOTO(ctx, 0x80031060);
    }
    // jr ra; sw v0, gp+0xD8
    PSX_RESUME(0x80031060)
    PSX_BLOCK(ctx, 0x80031060, 2) {
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, V0, GP, GP_COUNTDOWN));
        PSX_RETURN(ctx, RA);
    }
    // jr ra; sw a0, gp+0xD8
    PSX_RESUME(0x80031068)
    PSX_BLOCK(ctx, 0x80031068, 2) {
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, A0, GP, GP_COUNTDOWN));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Per-frame step: word := 0 while disabled; a non-zero word is decremented (0 stays 0).
//@psx routine game_match::step_countdown 0x8003108C:0x30
//@psx game 0x8003108C game_match::step_countdown
//@psx game-resume 0x8003109C game_match::step_countdown
//@psx game-resume 0x800310A0 game_match::step_countdown
//@psx game-resume 0x800310B0 game_match::step_countdown
//@psx game-resume 0x800310B4 game_match::step_countdown
void step_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_COUNTDOWN)
    PSX_BLOCK(ctx, 0x8003108C, 4) {
        lb(ctx, V0, GP, GP_COUNTDOWN_ENABLE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800310A0, 0x8003109C);
    }
    PSX_RESUME(0x8003109C)
    PSX_BLOCK(ctx, 0x8003109C, 1) {
        MATCH_TRY(sw_at(ctx, ZERO, GP, GP_COUNTDOWN));
        PSX_GOTO(ctx, 0x800310A0);
    }
    // lw v0; nop; beqz v0, done; addiu v0, -1
    PSX_RESUME(0x800310A0)
    PSX_BLOCK(ctx, 0x800310A0, 4) {
        MATCH_TRY(lw_at(ctx, V0, GP, GP_COUNTDOWN));
        const bool idle = reg(ctx, V0) == 0;
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, idle, 0x800310B4, 0x800310B0);
    }
    PSX_RESUME(0x800310B0)
    PSX_BLOCK(ctx, 0x800310B0, 1) {
        MATCH_TRY(sw_at(ctx, V0, GP, GP_COUNTDOWN));
        PSX_GOTO(ctx, 0x800310B4);
    }
    PSX_RESUME(0x800310B4)
    PSX_BLOCK(ctx, 0x800310B4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 while enabled and the word is non-zero.
//@psx routine game_match::countdown_runs 0x800310BC:0x28
//@psx game 0x800310BC game_match::countdown_runs
//@psx game-resume 0x800310CC game_match::countdown_runs
//@psx game-resume 0x800310DC game_match::countdown_runs
void countdown_runs(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNTDOWN_RUNS)
    PSX_BLOCK(ctx, 0x800310BC, 4) {
        lb(ctx, V0, GP, GP_COUNTDOWN_ENABLE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800310DC, 0x800310CC);
    }
    // lw v0; nop; jr ra; sltu v0, zero, v0
    PSX_RESUME(0x800310CC)
    PSX_BLOCK(ctx, 0x800310CC, 4) {
        MATCH_TRY(lw_at(ctx, V0, GP, GP_COUNTDOWN));
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800310DC)
    PSX_BLOCK(ctx, 0x800310DC, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Word := 0.
//@psx routine game_match::clear_countdown 0x800310E4:0xC
//@psx game 0x800310E4 game_match::clear_countdown
void clear_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_COUNTDOWN)
    PSX_BLOCK(ctx, 0x800310E4, 3) {
        steps(ctx, 1);  // jr ra
        MATCH_TRY(sw_at(ctx, ZERO, GP, GP_COUNTDOWN));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
