// Leaves on two bytes of a side record (a0): the flag byte +0x147 and the countdown byte +0x13A.
#include "match.h"

namespace game_match {

using namespace rk;

// v0 = bit 0 of +0x147.
//@psx routine game_match::proximity_bit 0x80031300:0xC
//@psx game 0x80031300 game_match::proximity_bit
void proximity_bit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PROXIMITY_BIT)
    PSX_BLOCK(ctx, 0x80031300, 3) {
        lb(ctx, V0, A0, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x02 of +0x147 is set.
//@psx routine game_match::guarding_bit 0x8003130C:0x14
//@psx game 0x8003130C game_match::guarding_bit
void guarding_bit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GUARDING_BIT)
    PSX_BLOCK(ctx, 0x8003130C, 5) {
        lb(ctx, V0, A0, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 2);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// +0x147 &= 0x99.
//@psx routine game_match::clear_state_bits 0x80031320:0x14
//@psx game 0x80031320 game_match::clear_state_bits
void clear_state_bits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_STATE_BITS)
    PSX_BLOCK(ctx, 0x80031320, 5) {
        lb(ctx, V0, A0, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 0x99);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V0, A0, RECORD_FLAG_BYTE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// +0x13A := 0x11, 0x15, 0x17, 0x1A for codes 0-3 in a1; other codes leave it.
//@psx routine game_match::set_record_countdown 0x80031334:0x54
//@psx game 0x80031334 game_match::set_record_countdown
//@psx game-resume 0x80031340 game_match::set_record_countdown
//@psx game-resume 0x80031348 game_match::set_record_countdown
//@psx game-resume 0x80031350 game_match::set_record_countdown
//@psx game-resume 0x80031358 game_match::set_record_countdown
//@psx game-resume 0x80031364 game_match::set_record_countdown
//@psx game-resume 0x8003136C game_match::set_record_countdown
//@psx game-resume 0x80031374 game_match::set_record_countdown
//@psx game-resume 0x8003137C game_match::set_record_countdown
void set_record_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_RECORD_COUNTDOWN)
    // li v0, 1; beq a1, v0, one; slti v0, a1, 2
    PSX_BLOCK(ctx, 0x80031334, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, A1) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A1) == 1, 0x80031374, 0x80031340);
    }
    // beqz v0, from_2; li v0, 0x11
    PSX_RESUME(0x80031340)
    PSX_BLOCK(ctx, 0x80031340, 2) {
        const bool from_2 = reg(ctx, V0) == 0;
        steps(ctx, 1);
        li(ctx, V0, 0x11);
        PSX_BRANCH(ctx, from_2, 0x80031358, 0x80031348);
    }
    // beqz a1, store; nop
    PSX_RESUME(0x80031348)
    PSX_BLOCK(ctx, 0x80031348, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8003136C, 0x80031350);
    }
    // jr ra; nop
    PSX_RESUME(0x80031350)
    PSX_BLOCK(ctx, 0x80031350, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    // li v1, 2; beq a1, v1, two; li v1, 3
    PSX_RESUME(0x80031358)
    PSX_BLOCK(ctx, 0x80031358, 3) {
        li(ctx, V1, 2);
        const bool two = reg(ctx, A1) == 2;
        steps(ctx, 1);
        li(ctx, V1, 3);
        PSX_BRANCH(ctx, two, 0x8003137C, 0x80031364);
    }
    // bne a1, v1, return; li v0, 0x1A
    PSX_RESUME(0x80031364)
    PSX_BLOCK(ctx, 0x80031364, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x1A);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V1), 0x80031350, 0x8003136C);
    }
    // jr ra; sb v0, +0x13A(a0)
    PSX_RESUME(0x8003136C)
    PSX_BLOCK(ctx, 0x8003136C, 2) {
        steps(ctx, 1);
        sb_at(ctx, V0, A0, RECORD_COUNTDOWN);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80031374)
    PSX_BLOCK(ctx, 0x80031374, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x15);
        PSX_GOTO(ctx, 0x8003136C);
    }
    PSX_RESUME(0x8003137C)
    PSX_BLOCK(ctx, 0x8003137C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x17);
        PSX_GOTO(ctx, 0x8003136C);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when +0x13A is non-zero.
//@psx routine game_match::record_countdown_runs 0x80031388:0xC
//@psx game 0x80031388 game_match::record_countdown_runs
void record_countdown_runs(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RECORD_COUNTDOWN_RUNS)
    PSX_BLOCK(ctx, 0x80031388, 3) {
        lb(ctx, V0, A0, RECORD_COUNTDOWN, false);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// A non-zero +0x13A is decremented; v0 = the byte read back.
//@psx routine game_match::step_record_countdown 0x80031394:0x20
//@psx game 0x80031394 game_match::step_record_countdown
//@psx game-resume 0x800313A4 game_match::step_record_countdown
//@psx game-resume 0x800313A8 game_match::step_record_countdown
void step_record_countdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_RECORD_COUNTDOWN)
    // lbu v0; nop; beqz v0, read; addiu v0, -1
    PSX_BLOCK(ctx, 0x80031394, 4) {
        lb(ctx, V0, A0, RECORD_COUNTDOWN, false);
        const bool zero = reg(ctx, V0) == 0;
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, zero, 0x800313A8, 0x800313A4);
    }
    PSX_RESUME(0x800313A4)
    PSX_BLOCK(ctx, 0x800313A4, 1) {
        sb_at(ctx, V0, A0, RECORD_COUNTDOWN);
        PSX_GOTO(ctx, 0x800313A8);
    }
    PSX_RESUME(0x800313A8)
    PSX_BLOCK(ctx, 0x800313A8, 3) {
        lb(ctx, V0, A0, RECORD_COUNTDOWN, false);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
