// After-play mode routines: both sides back to pad control before the side-selection screen,
// one side handed to pad control with the blank-screen transition, and play set up again.
// Estimate: no instruction counts are given for these routines; each block's instructions are
// written out one by one (loads, stores and plain steps) as the layout chosen here.
#include "pause_side.h"

namespace game_pause_side {

using namespace rk;

namespace {

constexpr uint32_t AFTER_PLAY_FRAME = 0x60, HAND_OVER_FRAME = 0x18, SET_UP_FRAME = 0x20;
constexpr uint32_t GAUGE_BAR_MODE = 3;
constexpr uint32_t NEXT_SKIP = 0x0B, NEXT_PLAIN = 0x0A, NEXT_PLAY = 0x0D;
constexpr uint32_t IDLE_MARK = 10;

// SideRecord n byte +0x2C0 and word +0x24, InputRecord n half +0x120: offsets from the hi parts.
constexpr uint32_t SIDE0 = SIDE_RECORDS, SIDE1 = SIDE_RECORDS + SIDE_RECORD_SIZE;
constexpr uint32_t CPU_HALF0 = LIVE_INPUT_0 + IN_CPU, CPU_HALF1 = LIVE_INPUT_1 + IN_CPU;

} // namespace

// Hands the side named by the signed byte +0x8D (0 or 1; any other value none) to pad control,
// runs the blank-screen transition and returns 0x0B when byte +7 is 1, else 0x0A.
//@psx routine game_pause_side::hand_side_over 0x80016504:0xB4
//@psx game 0x80016504 game_pause_side::hand_side_over
//@psx game-resume 0x80016584 game_pause_side::hand_side_over
//@psx game-resume 0x8001658C game_pause_side::hand_side_over
void hand_side_over(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HAND_SIDE_OVER)
    // frame, s0 and ra saved, s0 := a0; lb v1, 0x8D(a0); nop; beqz v1, side 0; li v0, 1
    PSX_BLOCK(ctx, 0x80016504, 8) {
        open_frame(ctx, HAND_OVER_FRAME);
        PAUSE_SIDE_TRY(sw_at(ctx, S0, SP, 0x10));
        li(ctx, S0, reg(ctx, A0));
        PAUSE_SIDE_TRY(sw_at(ctx, RA, SP, 0x14));
        lb_at(ctx, V1, A0, REC_HAND_OVER);
        steps(ctx, 2);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80016534, 0x80016524);
    }
    // beq v1, v0, side 1; nop
    PSX_RESUME(0x80016524)
    PSX_BLOCK(ctx, 0x80016524, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8001655C, 0x8001652C);
    }
    // b transition; nop
    PSX_RESUME(0x8001652C)
    PSX_BLOCK(ctx, 0x8001652C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001657C);
    }
    PSX_RESUME(0x80016534)
    PSX_BLOCK(ctx, 0x80016534, 10) {
        li(ctx, V0, 2);
        sb_at(ctx, V0, S0, REC_SIDE0);
        sb_at(ctx, ZERO, S0, REC_COMPUTER0);
        li(ctx, V0, hi_part(SIDE0));
        sb_at(ctx, ZERO, V0, lo_part(SIDE0 + 0x2C0));
        li(ctx, V1, hi_part(CPU_HALF0));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, V1, lo_part(CPU_HALF0)));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, V0, lo_part(SIDE0 + 0x24)));
        steps(ctx, 2); // b transition; nop
        PSX_GOTO(ctx, 0x8001657C);
    }
    PSX_RESUME(0x8001655C)
    PSX_BLOCK(ctx, 0x8001655C, 8) {
        li(ctx, V0, 3);
        sb_at(ctx, V0, S0, REC_SIDE1);
        sb_at(ctx, ZERO, S0, REC_COMPUTER1);
        li(ctx, V0, hi_part(SIDE1));
        sb_at(ctx, ZERO, V0, lo_part(SIDE1 + 0x2C0));
        li(ctx, V1, hi_part(CPU_HALF1));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, V1, lo_part(CPU_HALF1)));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, V0, lo_part(SIDE1 + 0x24)));
        PSX_GOTO(ctx, 0x8001657C);
    }
    PSX_RESUME(0x8001657C)
    PSX_BLOCK(ctx, 0x8001657C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_TRANSITION_COUNT, 0x80016584);
    }
    PSX_RESUME(0x80016584)
    PSX_BLOCK(ctx, 0x80016584, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, BLANK_TRANSITION, 0x8001658C);
    }
    // lbu v1, 7(s0); li v0, 1; beq v1, v0, out; li v0, 0x0B
    PSX_RESUME(0x8001658C)
    PSX_BLOCK(ctx, 0x8001658C, 4) {
        lbu_at(ctx, V1, S0, REC_NEXT_SKIP);
        li(ctx, V0, 1);
        steps(ctx, 1);
        const bool skip = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, NEXT_SKIP);
        PSX_BRANCH(ctx, skip, 0x800165A0, 0x8001659C);
    }
    PSX_RESUME(0x8001659C)
    PSX_BLOCK(ctx, 0x8001659C, 1) {
        li(ctx, V0, NEXT_PLAIN);
        PSX_GOTO(ctx, 0x800165A0);
    }
    PSX_RESUME(0x800165A0)
    PSX_BLOCK(ctx, 0x800165A0, 4) {
        PAUSE_SIDE_TRY(lw_at(ctx, RA, SP, 0x14));
        PAUSE_SIDE_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1);
        close_frame(ctx, HAND_OVER_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Play set up again: the play set-up, the CPU record idle, its draw-chance class, the scene,
// the CPU input bytes and the sequence result cleared; returns 0x0D.
//@psx routine game_pause_side::set_play_up_again 0x800165B8:0x7C
//@psx game 0x800165B8 game_pause_side::set_play_up_again
//@psx game-resume 0x800165D0 game_pause_side::set_play_up_again
//@psx game-resume 0x800165DC game_pause_side::set_play_up_again
//@psx game-resume 0x800165FC game_pause_side::set_play_up_again
//@psx game-resume 0x80016608 game_pause_side::set_play_up_again
//@psx game-resume 0x80016610 game_pause_side::set_play_up_again
//@psx game-resume 0x80016618 game_pause_side::set_play_up_again
void set_play_up_again(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_PLAY_UP_AGAIN)
    PSX_BLOCK(ctx, 0x800165B8, 6) {
        open_frame(ctx, SET_UP_FRAME);
        PAUSE_SIDE_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, A0));
        PSX_CALL(ctx, CPU_RECORD, 0x800165D0);
    }
    PSX_RESUME(0x800165D0)
    PSX_BLOCK(ctx, 0x800165D0, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, PLAY_SET_UP, 0x800165DC);
    }
    PSX_RESUME(0x800165DC)
    PSX_BLOCK(ctx, 0x800165DC, 8) {
        sb_at(ctx, ZERO, S0, 1);
        sb_at(ctx, ZERO, S0, 2);
        li(ctx, V0, IDLE_MARK);
        sb_at(ctx, V0, S0, 0x1B);
        sb_at(ctx, ZERO, S0, 3);
        lbu_at(ctx, A1, S1, REC_DRAW_CLASS);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SET_DRAW_CLASS, 0x800165FC);
    }
    PSX_RESUME(0x800165FC)
    PSX_BLOCK(ctx, 0x800165FC, 3) {
        lb_at(ctx, A0, S1, REC_SCENE);
        steps(ctx, 2);
        PSX_CALL(ctx, SET_UP_SCENE, 0x80016608);
    }
    PSX_RESUME(0x80016608)
    PSX_BLOCK(ctx, 0x80016608, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_CPU_INPUT_BYTE, 0x80016610);
    }
    PSX_RESUME(0x80016610)
    PSX_BLOCK(ctx, 0x80016610, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_SEQUENCE_RESULT, 0x80016618);
    }
    PSX_RESUME(0x80016618)
    PSX_BLOCK(ctx, 0x80016618, 6) {
        li(ctx, V0, NEXT_PLAY);
        PAUSE_SIDE_TRY(lw_at(ctx, RA, SP, 0x18));
        PAUSE_SIDE_TRY(lw_at(ctx, S1, SP, 0x14));
        PAUSE_SIDE_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1);
        close_frame(ctx, SET_UP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Clears both sides' CPU flag, computer-control byte and SideBlock byte +2, then by game mode
// on into the gauge-bar build (mode 3) or the HUD build, both ending in the selection body on
// this 0x60-byte frame (s3 = the record).
// Layout: prologue and pointers (13), the two-pass clear (9), the mode test (4).
//@psx routine game_pause_side::after_play 0x80016634:0x68
//@psx game 0x80016634 game_pause_side::after_play
void after_play(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AFTER_PLAY)
    PSX_BLOCK(ctx, 0x80016634, 13) {
        open_frame(ctx, AFTER_PLAY_FRAME);
        PAUSE_SIDE_TRY(sw_at(ctx, S3, SP, 0x54));
        li(ctx, S3, reg(ctx, A0));
        PAUSE_SIDE_TRY(sw_at(ctx, RA, SP, 0x58));
        PAUSE_SIDE_TRY(sw_at(ctx, S2, SP, 0x50));
        PAUSE_SIDE_TRY(sw_at(ctx, S1, SP, 0x4C));
        PAUSE_SIDE_TRY(sw_at(ctx, S0, SP, 0x48));
        li(ctx, S0, 0);
        la(ctx, S2, LIVE_INPUT_0);
        la(ctx, S1, SIDE_RECORDS);
        li(ctx, V1, reg(ctx, S3));
        PSX_GOTO(ctx, 0x80016668);
    }
    // sh zero, 0x120(s2); sb zero, 0x2C0(s1); sb zero, 0x1E(v1); advance; slti; bnez; addiu v1
    PSX_RESUME(0x80016668)
    PSX_BLOCK(ctx, 0x80016668, 9) {
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S2, IN_CPU));
        sb_at(ctx, ZERO, S1, 0x2C0);
        sb_at(ctx, ZERO, V1, REC_COMPUTER0);
        li(ctx, S2, reg(ctx, S2) + INPUT_SIZE);
        li(ctx, S1, reg(ctx, S1) + SIDE_RECORD_SIZE);
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + BLOCK_SIZE);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016668, 0x8001668C);
    }
    // lbu v1, 4(s3); li v0, 3; bne v1, v0, the HUD build; nop (the slot of its own row)
    PSX_RESUME(0x8001668C)
    PSX_BLOCK(ctx, 0x8001668C, 4) {
        lbu_at(ctx, V1, S3, REC_MODE);
        li(ctx, V0, GAUGE_BAR_MODE);
        steps(ctx, 2);
        if (reg(ctx, V1) != reg(ctx, V0))
            PSX_JUMP(ctx, AFTER_PLAY_HUD);
        PSX_RUN_ON_NATIVE(ctx, AFTER_PLAY_BARS, after_play_bars);
    }
    PSX_ROUTINE_END(ctx)
}

// The slot after the mode test: no effect; on into the gauge-bar build.
//@psx routine game_pause_side::after_play_test_slot 0x80016698:0x4
//@psx game 0x80016698 game_pause_side::after_play_test_slot
void after_play_test_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AFTER_PLAY_TEST_SLOT)
    PSX_BLOCK(ctx, 0x80016698, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, AFTER_PLAY_BARS, after_play_bars);
    }
    PSX_ROUTINE_END(ctx)
}

// The gauge-bar build with s0 := 0 in the call's delay slot; returns into the selection's
// bar-return point.
//@psx routine game_pause_side::after_play_bars 0x8001669C:0x8
//@psx game 0x8001669C game_pause_side::after_play_bars
void after_play_bars(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AFTER_PLAY_BARS)
    PSX_BLOCK(ctx, 0x8001669C, 2) {
        steps(ctx, 1);
        li(ctx, S0, 0);
        PSX_CALL(ctx, BUILD_GAUGE_BARS, AFTER_PLAY_BARS_RETURN);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_pause_side
