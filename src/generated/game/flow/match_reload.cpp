// The between-match reload: the side that the match result does not name takes the list entry
// at the current position (the scene number follows it), then the load order and the match
// load: both sides, the scene file, the background layers and a computer side's opponent data.
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 88;
constexpr int16_t NAME_BUFFER = 16;

// jal; delay slot (the delay slot's effect done by the caller before).
void call_steps(CPUState* ctx) { steps(ctx, 1); }

} // namespace

// a0 = the game-state record; next state 9 (loaded) or 11 (both sides computer-controlled).
//@psx routine game_flow::match_reload 0x80016DA0:0x3B0
//@psx game 0x80016DA0 game_flow::match_reload
//@psx game-resume 0x80016DC0 game_flow::match_reload
//@psx game-resume 0x80016DE4 game_flow::match_reload
//@psx game-resume 0x80016DFC game_flow::match_reload
//@psx game-resume 0x80016E24 game_flow::match_reload
//@psx game-resume 0x80016E38 game_flow::match_reload
//@psx game-resume 0x80016E68 game_flow::match_reload
//@psx game-resume 0x80016EB4 game_flow::match_reload
//@psx game-resume 0x80016EBC game_flow::match_reload
//@psx game-resume 0x80016EC4 game_flow::match_reload
//@psx game-resume 0x80016EE4 game_flow::match_reload
//@psx game-resume 0x80016EF4 game_flow::match_reload
//@psx game-resume 0x80016F0C game_flow::match_reload
//@psx game-resume 0x80016F1C game_flow::match_reload
//@psx game-resume 0x80016F24 game_flow::match_reload
//@psx game-resume 0x80016F38 game_flow::match_reload
//@psx game-resume 0x80016F4C game_flow::match_reload
//@psx game-resume 0x80016F60 game_flow::match_reload
//@psx game-resume 0x80016F68 game_flow::match_reload
//@psx game-resume 0x80016F74 game_flow::match_reload
//@psx game-resume 0x80016F7C game_flow::match_reload
//@psx game-resume 0x80016F84 game_flow::match_reload
//@psx game-resume 0x80016FC4 game_flow::match_reload
//@psx game-resume 0x80016FD0 game_flow::match_reload
//@psx game-resume 0x80016FFC game_flow::match_reload
//@psx game-resume 0x80017008 game_flow::match_reload
//@psx game-resume 0x80017014 game_flow::match_reload
void match_reload(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MATCH_RELOAD)
    PSX_BLOCK(ctx, 0x80016DA0, 8) {
        open_frame(ctx, FRAME);
        FLOW_TRY(save_regs(ctx, here(), 0x48, {S0, S1, S2, RA}));
        li(ctx, S2, reg(ctx, A0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, MATCH_RESULT, 0x80016DC0);
    }
    PSX_RESUME(0x80016DC0)
    PSX_BLOCK(ctx, 0x80016DC0, 5) {
        sb_at(ctx, V0, S2, REC_RESULT);
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016DE4, 0x80016DD4);
    }
    PSX_RESUME(0x80016DD4)
    PSX_BLOCK(ctx, 0x80016DD4, 4) {
        la(ctx, A0, BAD_RESULT_TEXT);
        call_steps(ctx);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_ERROR, 0x80016DE4);
    }
    PSX_RESUME(0x80016DE4)
    PSX_BLOCK(ctx, 0x80016DE4, 6) {
        lb_at(ctx, V0, S2, REC_RESULT);
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, V0) == 0 ? 1 : 0);
        lbu_at(ctx, A1, S2, REC_POSITION);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LIST_ENTRY, 0x80016DFC);
    }
    PSX_RESUME(0x80016DFC)
    PSX_BLOCK(ctx, 0x80016DFC, 10) {
        li(ctx, V1, reg(ctx, S1) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S1));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S1));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, S2) + reg(ctx, V1));
        sb_at(ctx, V0, V1, REC_SIDE0);
        lbu_at(ctx, A1, S2, REC_POSITION);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LIST_ENTRY, 0x80016E24);
    }
    PSX_RESUME(0x80016E24)
    PSX_BLOCK(ctx, 0x80016E24, 5) {
        sb_at(ctx, V0, S2, REC_SCENE);
        lb_at(ctx, A0, S2, REC_SIDE0);
        lb_at(ctx, A1, S2, REC_SIDE1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_SIDE_ENTRIES, 0x80016E38);
    }
    PSX_RESUME(0x80016E38) // load order
    PSX_BLOCK(ctx, 0x80016E38, 6) {
        li(ctx, V1, hi_part(COMPUTER_FLAG0));
        lbu_at(ctx, A0, V1, static_cast<int16_t>(COMPUTER_FLAG0 & 0xFFFF));
        lbu_at(ctx, A1, V1, static_cast<int16_t>(COMPUTER_FLAG1 & 0xFFFF));
        li(ctx, V0, 1);
        steps(ctx, 2); // bne a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x80016E70, 0x80016E50);
    }
    PSX_RESUME(0x80016E50)
    PSX_BLOCK(ctx, 0x80016E50, 2) {
        steps(ctx, 2); // bne a1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80016E70, 0x80016E58);
    }
    PSX_RESUME(0x80016E58)
    PSX_BLOCK(ctx, 0x80016E58, 4) {
        la(ctx, A0, BOTH_COMPUTER_TEXT);
        call_steps(ctx);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SHOW_TEXT, 0x80016E68);
    }
    PSX_RESUME(0x80016E68)
    PSX_BLOCK(ctx, 0x80016E68, 2) {
        steps(ctx, 1); // b
        li(ctx, V0, STATE_BOTH_COMPUTER);
        PSX_GOTO(ctx, 0x80017018);
    }
    PSX_RESUME(0x80016E70)
    PSX_BLOCK(ctx, 0x80016E70, 2) {
        steps(ctx, 2); // bnez a0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80016E90, 0x80016E78);
    }
    PSX_RESUME(0x80016E78)
    PSX_BLOCK(ctx, 0x80016E78, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2); // bne a1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80016E90, 0x80016E84);
    }
    PSX_RESUME(0x80016E84)
    PSX_BLOCK(ctx, 0x80016E84, 3) {
        sb_at(ctx, ZERO, S2, REC_ORDER);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80016E98);
    }
    PSX_RESUME(0x80016E90)
    PSX_BLOCK(ctx, 0x80016E90, 2) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S2, REC_ORDER);
        PSX_GOTO(ctx, 0x80016E98);
    }
    PSX_RESUME(0x80016E98) // match load
    PSX_BLOCK(ctx, 0x80016E98, 4) {
        lbu_at(ctx, V0, S2, REC_ORDER);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016EB4, 0x80016EA8);
    }
    PSX_RESUME(0x80016EA8)
    PSX_BLOCK(ctx, 0x80016EA8, 3) {
        li(ctx, A0, 0);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, LOAD_SIDE, 0x80016EB4);
    }
    PSX_RESUME(0x80016EB4) // scene steps
    PSX_BLOCK(ctx, 0x80016EB4, 2) {
        call_steps(ctx);
        li(ctx, A0, SCENE_GROUP);
        PSX_CALL(ctx, RELEASE_GROUP, 0x80016EBC);
    }
    PSX_RESUME(0x80016EBC)
    PSX_BLOCK(ctx, 0x80016EBC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SCENE_LIMITS, 0x80016EC4);
    }
    PSX_RESUME(0x80016EC4)
    PSX_BLOCK(ctx, 0x80016EC4, 4) {
        lbu_at(ctx, V0, S2, REC_ORDER);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016EFC, 0x80016ED4);
    }
    PSX_RESUME(0x80016ED4)
    PSX_BLOCK(ctx, 0x80016ED4, 4) {
        la(ctx, A0, AREA_ORDER0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_AREA_START, 0x80016EE4);
    }
    PSX_RESUME(0x80016EE4)
    PSX_BLOCK(ctx, 0x80016EE4, 4) {
        la(ctx, A0, POINTER_ORDER0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80016EF4);
    }
    PSX_RESUME(0x80016EF4)
    PSX_BLOCK(ctx, 0x80016EF4, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80016F1C);
    }
    PSX_RESUME(0x80016EFC)
    PSX_BLOCK(ctx, 0x80016EFC, 4) {
        la(ctx, A0, AREA_ORDER1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_AREA_START, 0x80016F0C);
    }
    PSX_RESUME(0x80016F0C)
    PSX_BLOCK(ctx, 0x80016F0C, 4) {
        la(ctx, A0, POINTER_ORDER1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80016F1C);
    }
    PSX_RESUME(0x80016F1C)
    PSX_BLOCK(ctx, 0x80016F1C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SCENE_LIMITS, 0x80016F24);
    }
    PSX_RESUME(0x80016F24)
    PSX_BLOCK(ctx, 0x80016F24, 5) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S2, REC_SCENE);
        li(ctx, A2, SCENE_KIND);
        call_steps(ctx);
        li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, COMPOSE_NAME, 0x80016F38);
    }
    PSX_RESUME(0x80016F38)
    PSX_BLOCK(ctx, 0x80016F38, 5) {
        li(ctx, A0, reg(ctx, SP) + NAME_BUFFER);
        li(ctx, A1, 0);
        li(ctx, A2, SCENE_SIZE);
        call_steps(ctx);
        li(ctx, A3, SCENE_GROUP);
        PSX_CALL(ctx, LOAD_SCENE, 0x80016F4C);
    }
    PSX_RESUME(0x80016F4C)
    PSX_BLOCK(ctx, 0x80016F4C, 5) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S2, REC_SCENE);
        li(ctx, A2, LAYER_KIND);
        call_steps(ctx);
        li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, COMPOSE_NAME, 0x80016F60);
    }
    PSX_RESUME(0x80016F60)
    PSX_BLOCK(ctx, 0x80016F60, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_LOAD_POINTER, 0x80016F68);
    }
    PSX_RESUME(0x80016F68)
    PSX_BLOCK(ctx, 0x80016F68, 3) {
        li(ctx, A1, reg(ctx, V0) + LAYER_GAP);
        call_steps(ctx);
        li(ctx, A2, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, LOAD_LAYERS, 0x80016F74);
    }
    PSX_RESUME(0x80016F74)
    PSX_BLOCK(ctx, 0x80016F74, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_LOAD_POINTER, 0x80016F7C);
    }
    PSX_RESUME(0x80016F7C)
    PSX_BLOCK(ctx, 0x80016F7C, 2) {
        call_steps(ctx);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_LAYER_END, 0x80016F84);
    }
    PSX_RESUME(0x80016F84)
    PSX_BLOCK(ctx, 0x80016F84, 7) {
        lbu_at(ctx, V0, S2, REC_SCENE);
        steps(ctx, 1);
        sb_at(ctx, V0, S2, REC_SCENE_COPY);
        lbu_at(ctx, V0, S2, REC_ORDER);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016FD8, 0x80016FA0);
    }
    PSX_RESUME(0x80016FA0) // order 0: opponent data of side 1, side 1
    PSX_BLOCK(ctx, 0x80016FA0, 5) {
        li(ctx, V0, hi_part(COMPUTER_FLAG1));
        lbu_at(ctx, V0, V0, static_cast<int16_t>(COMPUTER_FLAG1 & 0xFFFF));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80016FC4, 0x80016FB4);
    }
    PSX_RESUME(0x80016FB4)
    PSX_BLOCK(ctx, 0x80016FB4, 4) {
        li(ctx, A0, 1);
        lb_at(ctx, A1, S2, REC_SIDE1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LOAD_OPPONENT, 0x80016FC4);
    }
    PSX_RESUME(0x80016FC4)
    PSX_BLOCK(ctx, 0x80016FC4, 3) {
        li(ctx, A0, 1);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, LOAD_SIDE, 0x80016FD0);
    }
    PSX_RESUME(0x80016FD0)
    PSX_BLOCK(ctx, 0x80016FD0, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80017014);
    }
    PSX_RESUME(0x80016FD8) // order 1: opponent data of side 0, side 0, side 1
    PSX_BLOCK(ctx, 0x80016FD8, 5) {
        li(ctx, V0, hi_part(COMPUTER_FLAG0));
        lbu_at(ctx, V0, V0, static_cast<int16_t>(COMPUTER_FLAG0 & 0xFFFF));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80016FFC, 0x80016FEC);
    }
    PSX_RESUME(0x80016FEC)
    PSX_BLOCK(ctx, 0x80016FEC, 4) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S2, REC_SIDE0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LOAD_OPPONENT, 0x80016FFC);
    }
    PSX_RESUME(0x80016FFC)
    PSX_BLOCK(ctx, 0x80016FFC, 3) {
        li(ctx, A0, 0);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, LOAD_SIDE, 0x80017008);
    }
    PSX_RESUME(0x80017008)
    PSX_BLOCK(ctx, 0x80017008, 3) {
        li(ctx, A0, 1);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, LOAD_SIDE, 0x80017014);
    }
    PSX_RESUME(0x80017014)
    PSX_BLOCK(ctx, 0x80017014, 1) {
        li(ctx, V0, STATE_LOADED);
        PSX_GOTO(ctx, 0x80017018);
    }
    PSX_RESUME(0x80017018)
    PSX_BLOCK(ctx, 0x80017018, 6) {
        FLOW_TRY(lw_at(ctx, RA, SP, 0x54));
        FLOW_TRY(lw_at(ctx, S2, SP, 0x50));
        FLOW_TRY(lw_at(ctx, S1, SP, 0x4C));
        FLOW_TRY(lw_at(ctx, S0, SP, 0x48));
        steps(ctx, 1); // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
