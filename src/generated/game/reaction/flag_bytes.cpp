// Four pairs of per-side flag bytes (base + side, no bound test), the test of both side
// records' byte +0x254, and the slow-down: n frames each followed by e extra vertical blanks.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr int16_t RECORD_BYTE_254 = 0x254;
constexpr uint32_t SLOW_FRAME = 0x18;

// lui v0; addiu v0 (base); addu at, a0, v0; jr ra; sb a1, 0(at): v0 keeps the base.
void pair_setter(CPUState* ctx, uint32_t entry, uint32_t base)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 5) {
        op(ctx, mask(V0), V0, (base + 0x8000) & 0xFFFF0000);
        op(ctx, mask(V0), V0, base);
        op(ctx, mask(AT, A0, V0), AT, reg(ctx, A0) + reg(ctx, V0));
        step(ctx, mask(RA));
        sb_at(ctx, A1, AT, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// lui v0; addiu v0 (base); addu v0, a0, v0; lbu v0, 0(v0); jr ra; nop.
void pair_getter(CPUState* ctx, uint32_t entry, uint32_t base)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 6) {
        op(ctx, mask(V0), V0, (base + 0x8000) & 0xFFFF0000);
        op(ctx, mask(V0), V0, base);
        op(ctx, mask(V0, A0), V0, reg(ctx, A0) + reg(ctx, V0));
        lb(ctx, V0, V0, 0, false);
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

constexpr int16_t lo_of(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
constexpr uint32_t hi_of(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

} // namespace

//@psx routine game_reaction::set_pair_1 0x80036280:0x14
//@psx game 0x80036280 game_reaction::set_pair_1
void set_pair_1(CPUState* ctx) { pair_setter(ctx, SET_PAIR_1, PAIR_1); }

//@psx routine game_reaction::get_pair_1 0x80036294:0x18
//@psx game 0x80036294 game_reaction::get_pair_1
void get_pair_1(CPUState* ctx) { pair_getter(ctx, GET_PAIR_1, PAIR_1); }

//@psx routine game_reaction::set_pair_2 0x800362AC:0x14
//@psx game 0x800362AC game_reaction::set_pair_2
void set_pair_2(CPUState* ctx) { pair_setter(ctx, SET_PAIR_2, PAIR_2); }

//@psx routine game_reaction::get_pair_2 0x800362C0:0x18
//@psx game 0x800362C0 game_reaction::get_pair_2
void get_pair_2(CPUState* ctx) { pair_getter(ctx, GET_PAIR_2, PAIR_2); }

//@psx routine game_reaction::set_pair_3 0x800362D8:0x14
//@psx game 0x800362D8 game_reaction::set_pair_3
void set_pair_3(CPUState* ctx) { pair_setter(ctx, SET_PAIR_3, PAIR_3); }

//@psx routine game_reaction::get_pair_3 0x800362EC:0x18
//@psx game 0x800362EC game_reaction::get_pair_3
void get_pair_3(CPUState* ctx) { pair_getter(ctx, GET_PAIR_3, PAIR_3); }

// v0 := 1 when byte +0x254 of both side records is 0 (side 1's read only when side 0's is 0).
//@psx routine game_reaction::both_records_clear 0x80036304:0x34
//@psx game 0x80036304 game_reaction::both_records_clear
//@psx game-resume 0x80036318 game_reaction::both_records_clear
//@psx game-resume 0x8003632C game_reaction::both_records_clear
//@psx game-resume 0x80036330 game_reaction::both_records_clear
void both_records_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BOTH_RECORDS_CLEAR)
    // lui v0; lbu v0, side 0's byte; nop; bnez v0, zero; nop
    PSX_BLOCK(ctx, 0x80036304, 5) {
        op(ctx, mask(V0), V0, hi_of(record_of(0) + RECORD_BYTE_254));
        lb(ctx, V0, V0, lo_of(record_of(0) + RECORD_BYTE_254), false);
        steps(ctx, 1);
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003632C, 0x80036318);
    }
    // lui v0; lbu v0, side 1's byte; nop; b return; sltiu v0, v0, 1
    PSX_RESUME(0x80036318)
    PSX_BLOCK(ctx, 0x80036318, 5) {
        op(ctx, mask(V0), V0, hi_of(record_of(1) + RECORD_BYTE_254));
        lb(ctx, V0, V0, lo_of(record_of(1) + RECORD_BYTE_254), false);
        steps(ctx, 2);
        op(ctx, mask(V0), V0, reg(ctx, V0) < 1 ? 1 : 0);
        PSX_GOTO(ctx, 0x80036330);
    }
    PSX_RESUME(0x8003632C)
    PSX_BLOCK(ctx, 0x8003632C, 1) {
        op(ctx, mask(V0), V0, 0);
        PSX_GOTO(ctx, 0x80036330);
    }
    PSX_RESUME(0x80036330)
    PSX_BLOCK(ctx, 0x80036330, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Slow-down step: v0 := frames left, then on into the body.
//@psx routine game_reaction::slow_down_step 0x80036338:0x4
//@psx game 0x80036338 game_reaction::slow_down_step
void slow_down_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SLOW_DOWN_STEP)
    PSX_BLOCK(ctx, 0x80036338, 1) {
        REACTION_TRY(lw_at(ctx, V0, GP, GP_SLOW_FRAMES));
        PSX_RUN_ON(ctx, SLOW_DOWN_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// Slow-down body, v0 = frames left: a running count goes down by one, then the frame waits
// the extra blanks (the extra count read again after each wait). s0 = blanks waited.
//@psx routine game_reaction::slow_down_body 0x8003633C:0x54
//@psx game 0x8003633C game_reaction::slow_down_body
//@psx game-resume 0x80036350 game_reaction::slow_down_body
//@psx game-resume 0x80036360 game_reaction::slow_down_body
//@psx game-resume 0x8003636C game_reaction::slow_down_body
//@psx game-resume 0x80036380 game_reaction::slow_down_body
void slow_down_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SLOW_DOWN_BODY)
    // addiu sp, -0x18; sw s0; sw ra; beqz v0, exit; addiu v0, -1
    PSX_BLOCK(ctx, 0x8003633C, 5) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - SLOW_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        step(ctx, mask(V0));
        const bool idle = reg(ctx, V0) == 0;
        op(ctx, mask(V0), V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, idle, 0x80036380, 0x80036350);
    }
    // lw v1, extra(gp); sw v0, frames(gp); blez v1, exit; move s0, zero
    PSX_RESUME(0x80036350)
    PSX_BLOCK(ctx, 0x80036350, 4) {
        REACTION_TRY(lw_at(ctx, V1, GP, GP_SLOW_EXTRA));
        REACTION_TRY(sw_at(ctx, V0, GP, GP_SLOW_FRAMES));
        step(ctx, mask(V1));
        op(ctx, mask(S0), S0, 0);
        PSX_BRANCH(ctx, sreg(ctx, V1) <= 0, 0x80036380, 0x80036360);
    }
    // move a0, zero; jal wait; addiu s0, 1
    PSX_RESUME(0x80036360)
    PSX_BLOCK(ctx, 0x80036360, 3) {
        op(ctx, mask(A0), A0, 0);
        steps(ctx, 1);
        op(ctx, mask(S0), S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, WAIT_BLANK, 0x8003636C);
    }
    // lw v0, extra(gp); nop; slt v0, s0, v0; bnez v0, wait; nop
    PSX_RESUME(0x8003636C)
    PSX_BLOCK(ctx, 0x8003636C, 5) {
        REACTION_TRY(lw_at(ctx, V0, GP, GP_SLOW_EXTRA));
        steps(ctx, 1);
        op(ctx, mask(V0, S0), V0, sreg(ctx, S0) < sreg(ctx, V0) ? 1 : 0);
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80036360, 0x80036380);
    }
    PSX_RESUME(0x80036380)
    PSX_BLOCK(ctx, 0x80036380, 4) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + SLOW_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frames := a0, then extra blanks := a1.
//@psx routine game_reaction::start_slow_down 0x80036390:0x10
//@psx game 0x80036390 game_reaction::start_slow_down
void start_slow_down(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SLOW_DOWN)
    PSX_BLOCK(ctx, 0x80036390, 4) {
        REACTION_TRY(sw_at(ctx, A0, GP, GP_SLOW_FRAMES));
        REACTION_TRY(sw_at(ctx, A1, GP, GP_SLOW_EXTRA));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frames := 0, then extra blanks := 0.
//@psx routine game_reaction::cancel_slow_down 0x800363A0:0x10
//@psx game 0x800363A0 game_reaction::cancel_slow_down
void cancel_slow_down(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CANCEL_SLOW_DOWN)
    PSX_BLOCK(ctx, 0x800363A0, 4) {
        REACTION_TRY(sw_at(ctx, ZERO, GP, GP_SLOW_FRAMES));
        REACTION_TRY(sw_at(ctx, ZERO, GP, GP_SLOW_EXTRA));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pair 4 byte of side a0 := 1 (v0 = 1).
//@psx routine game_reaction::set_pair_4 0x800363B0:0x18
//@psx game 0x800363B0 game_reaction::set_pair_4
void set_pair_4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_PAIR_4)
    // lui v0; addiu v0; addu v1, a0, v0; addiu v0, zero, 1; jr ra; sb v0, 0(v1)
    PSX_BLOCK(ctx, 0x800363B0, 6) {
        op(ctx, mask(V0), V0, hi_of(PAIR_4));
        op(ctx, mask(V0), V0, PAIR_4);
        op(ctx, mask(V1, A0, V0), V1, reg(ctx, A0) + reg(ctx, V0));
        op(ctx, mask(V0), V0, 1);
        step(ctx, mask(RA));
        sb_at(ctx, V0, V1, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_reaction::get_pair_4 0x800363C8:0x18
//@psx game 0x800363C8 game_reaction::get_pair_4
void get_pair_4(CPUState* ctx) { pair_getter(ctx, GET_PAIR_4, PAIR_4); }

} // namespace game_reaction
