// Sequence A, the round opening: one step per frame over the step byte, from the new match's
// opening or a curtain, through overlay graphic A, the panel and overlay graphic B, to play
// (selector and step 255, controls, round timer and in-play flag on). Always answers 0.
#include "flow.h"

namespace game_flow {

using namespace rk;

//@psx routine game_flow::sequence_a 0x8004A720:0x2AC
//@psx game 0x8004A720 game_flow::sequence_a
//@psx game-resume 0x8004A7C0 game_flow::sequence_a
//@psx game-resume 0x8004A7C8 game_flow::sequence_a
//@psx game-resume 0x8004A7F0 game_flow::sequence_a
//@psx game-resume 0x8004A80C game_flow::sequence_a
//@psx game-resume 0x8004A828 game_flow::sequence_a
//@psx game-resume 0x8004A830 game_flow::sequence_a
//@psx game-resume 0x8004A850 game_flow::sequence_a
//@psx game-resume 0x8004A858 game_flow::sequence_a
//@psx game-resume 0x8004A864 game_flow::sequence_a
//@psx game-resume 0x8004A87C game_flow::sequence_a
//@psx game-resume 0x8004A8A0 game_flow::sequence_a
//@psx game-resume 0x8004A8AC game_flow::sequence_a
//@psx game-resume 0x8004A8B8 game_flow::sequence_a
//@psx game-resume 0x8004A8C8 game_flow::sequence_a
//@psx game-resume 0x8004A8D0 game_flow::sequence_a
//@psx game-resume 0x8004A8DC game_flow::sequence_a
//@psx game-resume 0x8004A8E4 game_flow::sequence_a
//@psx game-resume 0x8004A8F4 game_flow::sequence_a
//@psx game-resume 0x8004A91C game_flow::sequence_a
//@psx game-resume 0x8004A924 game_flow::sequence_a
//@psx game-resume 0x8004A934 game_flow::sequence_a
//@psx game-resume 0x8004A954 game_flow::sequence_a
//@psx game-resume 0x8004A960 game_flow::sequence_a
//@psx game-resume 0x8004A96C game_flow::sequence_a
//@psx game-resume 0x8004A980 game_flow::sequence_a
//@psx game-resume 0x8004A988 game_flow::sequence_a
//@psx game-resume 0x8004A9B0 game_flow::sequence_a
void sequence_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_A)
    PSX_BLOCK(ctx, 0x8004A720, 6) {
        open_frame(ctx, 32);
        FLOW_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        lbu_at(ctx, S0, GP, GP_STEP);
        li(ctx, V0, 40);
        PSX_GOTO(ctx, 0x8004A738);
    }
    PSX_RESUME(0x8004A738)
    PSX_BLOCK(ctx, 0x8004A738, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 41);
        PSX_BRANCH(ctx, hit, 0x8004A7B0, 0x8004A740);
    }
    PSX_RESUME(0x8004A740)
    PSX_BLOCK(ctx, 0x8004A740, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 50);
        PSX_BRANCH(ctx, hit, 0x8004A7D8, 0x8004A748);
    }
    PSX_RESUME(0x8004A748)
    PSX_BLOCK(ctx, 0x8004A748, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 51);
        PSX_BRANCH(ctx, hit, 0x8004A804, 0x8004A750);
    }
    PSX_RESUME(0x8004A750)
    PSX_BLOCK(ctx, 0x8004A750, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, hit, 0x8004A81C, 0x8004A758);
    }
    PSX_RESUME(0x8004A758)
    PSX_BLOCK(ctx, 0x8004A758, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, hit, 0x8004A844, 0x8004A760);
    }
    PSX_RESUME(0x8004A760)
    PSX_BLOCK(ctx, 0x8004A760, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, hit, 0x8004A874, 0x8004A768);
    }
    PSX_RESUME(0x8004A768)
    PSX_BLOCK(ctx, 0x8004A768, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 11);
        PSX_BRANCH(ctx, hit, 0x8004A894, 0x8004A770);
    }
    PSX_RESUME(0x8004A770)
    PSX_BLOCK(ctx, 0x8004A770, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 20);
        PSX_BRANCH(ctx, hit, 0x8004A8EC, 0x8004A778);
    }
    PSX_RESUME(0x8004A778)
    PSX_BLOCK(ctx, 0x8004A778, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 21);
        PSX_BRANCH(ctx, hit, 0x8004A90C, 0x8004A780);
    }
    PSX_RESUME(0x8004A780)
    PSX_BLOCK(ctx, 0x8004A780, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 30);
        PSX_BRANCH(ctx, hit, 0x8004A92C, 0x8004A788);
    }
    PSX_RESUME(0x8004A788)
    PSX_BLOCK(ctx, 0x8004A788, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 31);
        PSX_BRANCH(ctx, hit, 0x8004A974, 0x8004A790);
    }
    PSX_RESUME(0x8004A790)
    PSX_BLOCK(ctx, 0x8004A790, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, hit, 0x8004A998, 0x8004A798);
    }
    PSX_RESUME(0x8004A798)
    PSX_BLOCK(ctx, 0x8004A798, 6) {
        li(ctx, V0, 0);
        FLOW_TRY(lw_at(ctx, RA, SP, 24));
        FLOW_TRY(lw_at(ctx, S1, SP, 20));
        FLOW_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8004A7B0)
    PSX_BLOCK(ctx, 0x8004A7B0, 4) {
        sb_at(ctx, ZERO, GP, GP_LOCK);
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TIMER_RUN, 0x8004A7C0);
    }
    PSX_RESUME(0x8004A7C0)
    PSX_BLOCK(ctx, 0x8004A7C0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, MATCH_SCREEN_RESET, 0x8004A7C8);
    }
    PSX_RESUME(0x8004A7C8)
    PSX_BLOCK(ctx, 0x8004A7C8, 4) {
        li(ctx, V0, 41);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A7D8)
    PSX_BLOCK(ctx, 0x8004A7D8, 6) {
        la(ctx, A0, INPUT_RECORD_SIDE0);
        la(ctx, A1, INPUT_RECORD_SIDE1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, OPENING_STEP, 0x8004A7F0);
    }
    PSX_RESUME(0x8004A7F0)
    PSX_BLOCK(ctx, 0x8004A7F0, 2) {
        steps(ctx, 1); // beqz v0, END
        const bool stay = reg(ctx, V0) == 0;
        li(ctx, V0, 50);
        PSX_BRANCH(ctx, stay, 0x8004A798, 0x8004A7F8);
    }
    PSX_RESUME(0x8004A7F8)
    PSX_BLOCK(ctx, 0x8004A7F8, 3) {
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A804)
    PSX_BLOCK(ctx, 0x8004A804, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, CLEAR_READY, 0x8004A80C);
    }
    PSX_RESUME(0x8004A80C)
    PSX_BLOCK(ctx, 0x8004A80C, 4) {
        li(ctx, V0, 51);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A81C)
    PSX_BLOCK(ctx, 0x8004A81C, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004A828);
    }
    PSX_RESUME(0x8004A828)
    PSX_BLOCK(ctx, 0x8004A828, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, READY_TEST, 0x8004A830);
    }
    PSX_RESUME(0x8004A830)
    PSX_BLOCK(ctx, 0x8004A830, 2) {
        steps(ctx, 1); // beqz v0, END
        const bool stay = reg(ctx, V0) == 0;
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, stay, 0x8004A798, 0x8004A838);
    }
    PSX_RESUME(0x8004A838)
    PSX_BLOCK(ctx, 0x8004A838, 3) {
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A844)
    PSX_BLOCK(ctx, 0x8004A844, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004A850);
    }
    PSX_RESUME(0x8004A850)
    PSX_BLOCK(ctx, 0x8004A850, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_OVERLAY_A, 0x8004A858);
    }
    PSX_RESUME(0x8004A858)
    PSX_BLOCK(ctx, 0x8004A858, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_MATCH_FCF, 0x8004A864);
    }
    PSX_RESUME(0x8004A864)
    PSX_BLOCK(ctx, 0x8004A864, 4) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A874)
    PSX_BLOCK(ctx, 0x8004A874, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, OVERLAY_A_STEP, 0x8004A87C);
    }
    PSX_RESUME(0x8004A87C)
    PSX_BLOCK(ctx, 0x8004A87C, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1, END
        const bool stay = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, stay, 0x8004A798, 0x8004A888);
    }
    PSX_RESUME(0x8004A888)
    PSX_BLOCK(ctx, 0x8004A888, 3) {
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A894)
    PSX_BLOCK(ctx, 0x8004A894, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TIMER_RUN, 0x8004A8A0);
    }
    PSX_RESUME(0x8004A8A0)
    PSX_BLOCK(ctx, 0x8004A8A0, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004A8AC);
    }
    PSX_RESUME(0x8004A8AC)
    PSX_BLOCK(ctx, 0x8004A8AC, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_MATCH_FDA, 0x8004A8B8);
    }
    PSX_RESUME(0x8004A8B8)
    PSX_BLOCK(ctx, 0x8004A8B8, 4) {
        li(ctx, V0, 11);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_PANEL, 0x8004A8C8);
    }
    PSX_RESUME(0x8004A8C8)
    PSX_BLOCK(ctx, 0x8004A8C8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, COUNT_ROUND, 0x8004A8D0);
    }
    PSX_RESUME(0x8004A8D0)
    PSX_BLOCK(ctx, 0x8004A8D0, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_MATCH_FD3, 0x8004A8DC);
    }
    PSX_RESUME(0x8004A8DC)
    PSX_BLOCK(ctx, 0x8004A8DC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_PANEL_RECTS, 0x8004A8E4);
    }
    PSX_RESUME(0x8004A8E4)
    PSX_BLOCK(ctx, 0x8004A8E4, 2) {
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A8EC)
    PSX_BLOCK(ctx, 0x8004A8EC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, PANEL_STEP, 0x8004A8F4);
    }
    PSX_RESUME(0x8004A8F4)
    PSX_BLOCK(ctx, 0x8004A8F4, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1, END
        const bool stay = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, V0, 20);
        PSX_BRANCH(ctx, stay, 0x8004A798, 0x8004A900);
    }
    PSX_RESUME(0x8004A900)
    PSX_BLOCK(ctx, 0x8004A900, 3) {
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A90C)
    PSX_BLOCK(ctx, 0x8004A90C, 4) {
        li(ctx, V0, 21);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_OVERLAY_A, 0x8004A91C);
    }
    PSX_RESUME(0x8004A91C)
    PSX_BLOCK(ctx, 0x8004A91C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_OVERLAY_B, 0x8004A924);
    }
    PSX_RESUME(0x8004A924)
    PSX_BLOCK(ctx, 0x8004A924, 2) {
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A92C)
    PSX_BLOCK(ctx, 0x8004A92C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, OVERLAY_B_STEP, 0x8004A934);
    }
    PSX_RESUME(0x8004A934)
    PSX_BLOCK(ctx, 0x8004A934, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1, END; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004A798, 0x8004A940);
    }
    PSX_RESUME(0x8004A940)
    PSX_BLOCK(ctx, 0x8004A940, 5) {
        li(ctx, V0, 255);
        sb_at(ctx, V0, GP, GP_SELECTOR);
        sb_at(ctx, V0, GP, GP_STEP);
        li(ctx, A0, 1);
        steps(ctx, 1); // jal
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004A954);
    }
    PSX_RESUME(0x8004A954)
    PSX_BLOCK(ctx, 0x8004A954, 3) {
        li(ctx, A0, 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TIMER_RUN, 0x8004A960);
    }
    PSX_RESUME(0x8004A960)
    PSX_BLOCK(ctx, 0x8004A960, 3) {
        li(ctx, A0, 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_IN_PLAY, 0x8004A96C);
    }
    PSX_RESUME(0x8004A96C)
    PSX_BLOCK(ctx, 0x8004A96C, 2) {
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A974)
    PSX_BLOCK(ctx, 0x8004A974, 3) {
        li(ctx, A0, 0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004A980);
    }
    PSX_RESUME(0x8004A980)
    PSX_BLOCK(ctx, 0x8004A980, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_CURTAIN, 0x8004A988);
    }
    PSX_RESUME(0x8004A988)
    PSX_BLOCK(ctx, 0x8004A988, 4) {
        li(ctx, V0, 31);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_RESUME(0x8004A998)
    PSX_BLOCK(ctx, 0x8004A998, 6) {
        la(ctx, A0, INPUT_RECORD_SIDE0);
        la(ctx, A1, INPUT_RECORD_SIDE1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, CURTAIN_STEP, 0x8004A9B0);
    }
    PSX_RESUME(0x8004A9B0)
    PSX_BLOCK(ctx, 0x8004A9B0, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1, END
        const bool stay = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, stay, 0x8004A798, 0x8004A9BC);
    }
    PSX_RESUME(0x8004A9BC)
    PSX_BLOCK(ctx, 0x8004A9BC, 3) {
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004A798);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
