// The round timer: start by timer mode (its counts reached through the game's jump table), the
// per-frame tick with the countdown sounds and time up, and the two accessors.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

void timer_count_body(CPUState* ctx, uint32_t entry);

namespace {

// Start's tail: the start count into the seconds; frames and accumulator cleared.
// lw v0, count; nop; sw zero, frames; sw zero, accumulator; jr ra; sw v0, seconds
bool restart_counts(CPUState* ctx)
{
    if (!lw_gp(ctx, V0, TIMER_START_COUNT))
        return false;
    steps(ctx, 1);
    if (!sw_gp(ctx, ZERO, TIMER_FRAMES) || !sw_gp(ctx, ZERO, TIMER_ACCUMULATOR))
        return false;
    steps(ctx, 1);
    return sw_gp(ctx, V0, TIMER_SECONDS);
}

} // namespace

// a0 = timer mode: modes 0-4 set the start count through the table; any other keeps it.
//@psx routine game_gauges::start_round_timer 0x800445B0:0x6C
//@psx game 0x800445B0 game_gauges::start_round_timer
//@psx game-resume 0x800445C0 game_gauges::start_round_timer
void start_round_timer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_TIMER)
    // sb a0, mode; sltiu v0, a0, 5; beqz v0, 0x80044604; nop
    PSX_BLOCK(ctx, 0x800445B0, 4) {
        sb_gp(ctx, A0, TIMER_MODE);
        li(ctx, V0, reg(ctx, A0) < 5 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80044604, 0x800445C0);
    }
    // sll v0, a0, 2; lui at; addu at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x800445C0)
    PSX_BLOCK(ctx, 0x800445C0, 7) {
        li(ctx, V0, reg(ctx, A0) << 2);
        li(ctx, AT, hi_part(TIMER_COUNT_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        GAUGE_TRY(lw_at(ctx, V0, AT, lo_part(TIMER_COUNT_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0x80044604)
    PSX_BLOCK(ctx, 0x80044604, 6) {
        GAUGE_TRY(restart_counts(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The five count entries: v0 = the count, stored as the start count, then the common tail.
//@psx alias game_gauges::timer_count_body 0x800445B0:0x6C
//@psx game 0x800445DC game_gauges::timer_count_body
//@psx game 0x800445E4 game_gauges::timer_count_body
//@psx game 0x800445EC game_gauges::timer_count_body
//@psx game 0x800445F4 game_gauges::timer_count_body
//@psx game 0x800445FC game_gauges::timer_count_body
//@psx game-resume 0x80044600 game_gauges::timer_count_body
//@psx game-resume 0x80044604 game_gauges::timer_count_body
void timer_count_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // j 0x80044600; li v0, count
    PSX_ALIAS_ENTRY(0x800445DC)
    PSX_BLOCK(ctx, 0x800445DC, 2) {
        steps(ctx, 1);
        li(ctx, V0, 30);
        PSX_GOTO(ctx, 0x80044600);
    }
    PSX_ALIAS_ENTRY(0x800445E4)
    PSX_BLOCK(ctx, 0x800445E4, 2) {
        steps(ctx, 1);
        li(ctx, V0, 60);
        PSX_GOTO(ctx, 0x80044600);
    }
    PSX_ALIAS_ENTRY(0x800445EC)
    PSX_BLOCK(ctx, 0x800445EC, 2) {
        steps(ctx, 1);
        li(ctx, V0, 90);
        PSX_GOTO(ctx, 0x80044600);
    }
    PSX_ALIAS_ENTRY(0x800445F4)
    PSX_BLOCK(ctx, 0x800445F4, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1000);
        PSX_GOTO(ctx, 0x80044600);
    }
    // li v0, 3 (runs on into the store)
    PSX_ALIAS_ENTRY(0x800445FC)
    PSX_BLOCK(ctx, 0x800445FC, 1) {
        li(ctx, V0, 3);
        PSX_GOTO(ctx, 0x80044600);
    }
    PSX_RESUME(0x80044600)
    PSX_BLOCK(ctx, 0x80044600, 1) {
        GAUGE_TRY(sw_gp(ctx, V0, TIMER_START_COUNT));
        PSX_GOTO(ctx, 0x80044604);
    }
    PSX_RESUME(0x80044604)
    PSX_BLOCK(ctx, 0x80044604, 6) {
        GAUGE_TRY(restart_counts(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// v0 = the seconds left.
//@psx routine game_gauges::timer_seconds_left 0x8004461C:0xC
//@psx game 0x8004461C game_gauges::timer_seconds_left
void timer_seconds_left(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TIMER_SECONDS_LEFT)
    // lw v0, seconds; jr ra; nop
    PSX_BLOCK(ctx, 0x8004461C, 3) {
        GAUGE_TRY(lw_gp(ctx, V0, TIMER_SECONDS));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Run flag := low byte of a0.
//@psx routine game_gauges::set_timer_run 0x80044628:0xC
//@psx game 0x80044628 game_gauges::set_timer_run
void set_timer_run(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TIMER_RUN)
    // jr ra; sb a0, run; nop
    PSX_BLOCK(ctx, 0x80044628, 3) {
        steps(ctx, 1);
        sb_gp(ctx, A0, TIMER_RUN);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Per-frame tick: v0 = -1 on the frame the seconds reach 0, else 0.
//@psx routine game_gauges::round_timer_tick 0x80044634:0x148
//@psx game 0x80044634 game_gauges::round_timer_tick
//@psx game-resume 0x80044648 game_gauges::round_timer_tick
//@psx game-resume 0x80044658 game_gauges::round_timer_tick
//@psx game-resume 0x80044660 game_gauges::round_timer_tick
//@psx game-resume 0x80044670 game_gauges::round_timer_tick
//@psx game-resume 0x80044678 game_gauges::round_timer_tick
//@psx game-resume 0x80044688 game_gauges::round_timer_tick
//@psx game-resume 0x80044698 game_gauges::round_timer_tick
//@psx game-resume 0x800446A8 game_gauges::round_timer_tick
//@psx game-resume 0x800446DC game_gauges::round_timer_tick
//@psx game-resume 0x800446F8 game_gauges::round_timer_tick
//@psx game-resume 0x80044708 game_gauges::round_timer_tick
//@psx game-resume 0x80044718 game_gauges::round_timer_tick
//@psx game-resume 0x80044728 game_gauges::round_timer_tick
//@psx game-resume 0x8004474C game_gauges::round_timer_tick
//@psx game-resume 0x80044750 game_gauges::round_timer_tick
//@psx game-resume 0x80044764 game_gauges::round_timer_tick
//@psx game-resume 0x80044768 game_gauges::round_timer_tick
void round_timer_tick(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TIMER_TICK)
    // addiu sp, -24; sw s0; sw ra; jal game state; nop
    PSX_BLOCK(ctx, 0x80044634, 5) {
        open_frame(ctx, 24);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        steps(ctx, 2);
        PSX_CALL(ctx, GAME_STATE, 0x80044648);
    }
    // lbu v1, 4(v0); li v0, 3; beq v1, v0, hold; li v0, 5
    PSX_RESUME(0x80044648)
    PSX_BLOCK(ctx, 0x80044648, 4) {
        lb_at(ctx, V1, V0, 4, false);
        li(ctx, V0, 3);
        const bool hold = reg(ctx, V1) == 3;
        steps(ctx, 1);
        li(ctx, V0, 5);
        PSX_BRANCH(ctx, hold, 0x80044764, 0x80044658);
    }
    // beq v1, v0, hold; nop
    PSX_RESUME(0x80044658)
    PSX_BLOCK(ctx, 0x80044658, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80044764, 0x80044660);
    }
    // run flag
    PSX_RESUME(0x80044660)
    PSX_BLOCK(ctx, 0x80044660, 4) {
        lb_gp(ctx, V0, TIMER_RUN, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80044764, 0x80044670);
    }
    // side 0's vitality: only exactly 0 holds
    PSX_RESUME(0x80044670)
    PSX_BLOCK(ctx, 0x80044670, 2) {
        GAUGE_TRY(lh_gp(ctx, V0, SIDE_RECORDS, true));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80044764, 0x80044678);
    }
    PSX_RESUME(0x80044678)
    PSX_BLOCK(ctx, 0x80044678, 4) {
        GAUGE_TRY(lh_gp(ctx, V0, SIDE_RECORD_1, true));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80044764, 0x80044688);
    }
    // the untimed mode
    PSX_RESUME(0x80044688)
    PSX_BLOCK(ctx, 0x80044688, 4) {
        lb_gp(ctx, V1, TIMER_MODE, false);
        li(ctx, V0, 3);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80044764, 0x80044698);
    }
    // lw v0, frames; nop; addiu v0, 1; sw v0, frames
    PSX_RESUME(0x80044698)
    PSX_BLOCK(ctx, 0x80044698, 4) {
        GAUGE_TRY(lw_gp(ctx, V0, TIMER_FRAMES));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        GAUGE_TRY(sw_gp(ctx, V0, TIMER_FRAMES));
        PSX_GOTO(ctx, 0x800446A8);
    }
    // every 60th counted frame takes a second off
    PSX_RESUME(0x800446A8)
    PSX_BLOCK(ctx, 0x800446A8, 13) {
        li(ctx, V1, 60);
        divu(ctx, V0, V1);
        mfhi(ctx, V0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80044708, 0x800446DC);
    }
    // lw v0, seconds; nop; addiu v0, -1; sw v0, seconds; sltiu v1, v0, 10; beqz v1; addiu a2, v0, 0x32
    PSX_RESUME(0x800446DC)
    PSX_BLOCK(ctx, 0x800446DC, 7) {
        GAUGE_TRY(lw_gp(ctx, V0, TIMER_SECONDS));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        GAUGE_TRY(sw_gp(ctx, V0, TIMER_SECONDS));
        li(ctx, V1, reg(ctx, V0) < 10 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, V0) + 0x32);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80044708, 0x800446F8);
    }
    // the countdown sound: voice selector 3, bank 2
    PSX_RESUME(0x800446F8)
    PSX_BLOCK(ctx, 0x800446F8, 4) {
        li(ctx, A0, 3);
        li(ctx, A1, 2);
        steps(ctx, 2);
        PSX_CALL(ctx, PLAY_SOUND, 0x80044708);
    }
    // lw v0, seconds; nop; bnez v0, advance; nop
    PSX_RESUME(0x80044708)
    PSX_BLOCK(ctx, 0x80044708, 4) {
        GAUGE_TRY(lw_gp(ctx, V0, TIMER_SECONDS));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80044728, 0x80044718);
    }
    // time up: sw zero, seconds; sb zero, run; j exit; li v0, -1
    PSX_RESUME(0x80044718)
    PSX_BLOCK(ctx, 0x80044718, 4) {
        GAUGE_TRY(sw_gp(ctx, ZERO, TIMER_SECONDS));
        sb_gp(ctx, ZERO, TIMER_RUN);
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x80044768);
    }
    // step = 0x80000000 / (start count x 60), with the divide-by-zero check (break 7)
    PSX_RESUME(0x80044728)
    PSX_BLOCK(ctx, 0x80044728, 9) {
        GAUGE_TRY(lw_gp(ctx, V1, TIMER_START_COUNT));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) << 4);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, A0, 0x80000000u);
        divu(ctx, A0, V0);
        steps(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80044750, 0x8004474C);
    }
    PSX_RESUME(0x8004474C)
    PSX_BLOCK(ctx, 0x8004474C, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0x8004474C);
    }
    // mflo v0; lw v1, accumulator; sll v0, 1; addu v0, v1, v0; sw v0, accumulator
    PSX_RESUME(0x80044750)
    PSX_BLOCK(ctx, 0x80044750, 5) {
        mflo(ctx, V0);
        GAUGE_TRY(lw_gp(ctx, V1, TIMER_ACCUMULATOR));
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, V0, reg(ctx, V1) + reg(ctx, V0));
        GAUGE_TRY(sw_gp(ctx, V0, TIMER_ACCUMULATOR));
        PSX_GOTO(ctx, 0x80044764);
    }
    // move v0, zero
    PSX_RESUME(0x80044764)
    PSX_BLOCK(ctx, 0x80044764, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80044768);
    }
    // lw ra; lw s0; addiu sp, 24; jr ra; nop
    PSX_RESUME(0x80044768)
    PSX_BLOCK(ctx, 0x80044768, 5) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 20));
        GAUGE_TRY(lw_at(ctx, S0, SP, 16));
        close_frame(ctx, 24);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
