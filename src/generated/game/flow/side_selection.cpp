// The side-selection mode routine: entered after the head's HUD or gauge-bar build with the
// head's frame in place (s3 = the game-state record, s0 = 0, v0 = 0x80080000). Loader drain,
// the selection screen, the chosen sides recorded, the selection order list, a start position
// from held buttons, then the load order and the first match's load.
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

constexpr int16_t NAME_BUFFER = 16;
constexpr int16_t SLOTS_TO_LOADER_STATE = 0x200; // s2 = 0x8007C170
constexpr uint32_t SLOTS_FROM_V0 = 0x3E90;
constexpr uint32_t HELD_NO_MOVE = 0x0002, HELD_FIRST = 0x0080, HELD_FIFTH = 0x0040, HELD_NINTH = 0x0010;

// jal; delay slot (the delay slot's effect done by the caller before).
void call_steps(CPUState* ctx) { steps(ctx, 1); }

} // namespace

// s0 := 0 (the delay slot of the gauge-bar call); continues into its return point.
//@psx routine game_flow::selection_after_bars 0x800166A0:0x4
//@psx game 0x800166A0 game_flow::selection_after_bars
void selection_after_bars(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECTION_AFTER_BARS)
    PSX_BLOCK(ctx, 0x800166A0, 1) {
        li(ctx, S0, 0);
        PSX_RUN_ON(ctx, SELECTION_BARS_RETURN);
    }
    PSX_ROUTINE_END(ctx)
}

// The gauge-bar call's return: v0 := 0x80080000; jumps to the body.
//@psx routine game_flow::selection_bars_return 0x800166A4:0x8
//@psx game 0x800166A4 game_flow::selection_bars_return
void selection_bars_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECTION_BARS_RETURN)
    PSX_BLOCK(ctx, 0x800166A4, 2) {
        steps(ctx, 1); // j
        li(ctx, V0, 0x80080000);
        PSX_JUMP(ctx, SELECTION_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// The HUD build with s0 := 0 in the call's delay slot; v0 := 0x80080000; runs on into the body.
//@psx routine game_flow::selection_after_hud 0x800166AC:0xC
//@psx game 0x800166AC game_flow::selection_after_hud
//@psx game-resume 0x800166B4 game_flow::selection_after_hud
void selection_after_hud(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECTION_AFTER_HUD)
    PSX_BLOCK(ctx, 0x800166AC, 2) {
        steps(ctx, 1); // jal
        li(ctx, S0, 0);
        PSX_CALL(ctx, BUILD_HUD, 0x800166B4);
    }
    PSX_RESUME(0x800166B4)
    PSX_BLOCK(ctx, 0x800166B4, 1) {
        li(ctx, V0, 0x80080000);
        PSX_RUN_ON(ctx, SELECTION_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// Next state 21 on a reset from the selection screen, 11 with both sides computer-controlled,
// else 9 after the first match's load; returns through the head's frame.
//@psx routine game_flow::selection_body 0x800166B8:0x4B8
//@psx game 0x800166B8 game_flow::selection_body
//@psx game-resume 0x800166E8 game_flow::selection_body
//@psx game-resume 0x800166F0 game_flow::selection_body
//@psx game-resume 0x80016708 game_flow::selection_body
//@psx game-resume 0x80016780 game_flow::selection_body
//@psx game-resume 0x800167A0 game_flow::selection_body
//@psx game-resume 0x800167BC game_flow::selection_body
//@psx game-resume 0x80016820 game_flow::selection_body
//@psx game-resume 0x80016828 game_flow::selection_body
//@psx game-resume 0x80016834 game_flow::selection_body
//@psx game-resume 0x80016868 game_flow::selection_body
//@psx game-resume 0x800168B4 game_flow::selection_body
//@psx game-resume 0x800168BC game_flow::selection_body
//@psx game-resume 0x800168C4 game_flow::selection_body
//@psx game-resume 0x800168E4 game_flow::selection_body
//@psx game-resume 0x800168F4 game_flow::selection_body
//@psx game-resume 0x8001690C game_flow::selection_body
//@psx game-resume 0x8001691C game_flow::selection_body
//@psx game-resume 0x80016924 game_flow::selection_body
//@psx game-resume 0x80016938 game_flow::selection_body
//@psx game-resume 0x8001694C game_flow::selection_body
//@psx game-resume 0x80016960 game_flow::selection_body
//@psx game-resume 0x80016968 game_flow::selection_body
//@psx game-resume 0x80016974 game_flow::selection_body
//@psx game-resume 0x8001697C game_flow::selection_body
//@psx game-resume 0x80016984 game_flow::selection_body
//@psx game-resume 0x800169C4 game_flow::selection_body
//@psx game-resume 0x800169D0 game_flow::selection_body
//@psx game-resume 0x800169FC game_flow::selection_body
//@psx game-resume 0x80016A08 game_flow::selection_body
//@psx game-resume 0x80016A14 game_flow::selection_body
void selection_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECTION_BODY)
    PSX_BLOCK(ctx, 0x800166B8, 2) {
        li(ctx, S2, reg(ctx, V0) - SLOTS_FROM_V0);
        li(ctx, S1, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x800166C0);
    }
    PSX_RESUME(0x800166C0) // drain: pass head (s0 counts)
    PSX_BLOCK(ctx, 0x800166C0, 4) {
        FLOW_TRY(lw_at(ctx, V0, S2, SLOTS_TO_LOADER_STATE));
        steps(ctx, 2); // nop; beq v0, s1
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(LOADER_STOP) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x80016700, 0x800166D0);
    }
    PSX_RESUME(0x800166D0)
    PSX_BLOCK(ctx, 0x800166D0, 2) {
        steps(ctx, 1); // beqz v1
        li(ctx, V0, LOADER_STOP);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800166DC, 0x800166D8);
    }
    PSX_RESUME(0x800166D8)
    PSX_BLOCK(ctx, 0x800166D8, 1) {
        FLOW_TRY(sw_at(ctx, V0, S2, SLOTS_TO_LOADER_STATE));
        PSX_GOTO(ctx, 0x800166DC);
    }
    PSX_RESUME(0x800166DC)
    PSX_BLOCK(ctx, 0x800166DC, 3) {
        li(ctx, S0, reg(ctx, S0) + 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, STREAM_STEP, 0x800166E8);
    }
    PSX_RESUME(0x800166E8)
    PSX_BLOCK(ctx, 0x800166E8, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x800166F0);
    }
    PSX_RESUME(0x800166F0)
    PSX_BLOCK(ctx, 0x800166F0, 3) {
        li(ctx, V0, reg(ctx, S0) < DRAIN_PASSES ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800166C0, 0x800166FC);
    }
    PSX_RESUME(0x800166FC)
    PSX_BLOCK(ctx, 0x800166FC, 1) {
        FLOW_TRY(sw_at(ctx, S1, S2, SLOTS_TO_LOADER_STATE));
        PSX_GOTO(ctx, 0x80016700);
    }
    PSX_RESUME(0x80016700) // the selection screen
    PSX_BLOCK(ctx, 0x80016700, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, SELECTION_SCREEN, 0x80016708);
    }
    PSX_RESUME(0x80016708)
    PSX_BLOCK(ctx, 0x80016708, 3) {
        li(ctx, V1, SELECTION_RESET);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001671C, 0x80016714);
    }
    PSX_RESUME(0x80016714)
    PSX_BLOCK(ctx, 0x80016714, 2) {
        steps(ctx, 1); // b
        li(ctx, V0, STATE_RESET);
        PSX_GOTO(ctx, 0x80016A18);
    }
    PSX_RESUME(0x8001671C) // the sides into their side records and objects
    PSX_BLOCK(ctx, 0x8001671C, 14) {
        lbu_at(ctx, V0, S3, REC_VARIANT0);
        li(ctx, V1, hi_part(SIDE_VARIANT0));
        sb_at(ctx, V0, V1, static_cast<int16_t>(SIDE_VARIANT0 & 0xFFFF));
        lbu_at(ctx, V0, S3, REC_VARIANT1);
        sb_at(ctx, V0, V1, static_cast<int16_t>(SIDE_VARIANT1 & 0xFFFF));
        lb_at(ctx, V0, S3, REC_SIDE0);
        li(ctx, V1, hi_part(SIDE_OBJECT0_SELECTION));
        FLOW_TRY(sh_at(ctx, V0, V1, static_cast<int16_t>(SIDE_OBJECT0_SELECTION & 0xFFFF)));
        lb_at(ctx, V0, S3, REC_SIDE1);
        FLOW_TRY(sh_at(ctx, V0, V1, static_cast<int16_t>(SIDE_OBJECT1_SELECTION & 0xFFFF)));
        lbu_at(ctx, V0, S3, REC_POSITION);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016788, 0x80016754);
    }
    PSX_RESUME(0x80016754) // the list from side k's selection
    PSX_BLOCK(ctx, 0x80016754, 11) {
        lbu_at(ctx, V0, S3, REC_COMPUTER1);
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, S3) + (reg(ctx, V1) << 2));
        steps(ctx, 1); // (the shift and the add: 2 instructions)
        lb_at(ctx, A1, V1, REC_SIDE0);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, SHUFFLE_ROW, 0x80016780);
    }
    PSX_RESUME(0x80016780)
    PSX_BLOCK(ctx, 0x80016780, 2) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S3, REC_POSITION);
        PSX_GOTO(ctx, 0x80016788);
    }
    PSX_RESUME(0x80016788) // read the pads once
    PSX_BLOCK(ctx, 0x80016788, 6) {
        la(ctx, A0, INPUT_RECORD0);
        la(ctx, A1, INPUT_RECORD1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, READ_PADS, 0x800167A0);
    }
    PSX_RESUME(0x800167A0)
    PSX_BLOCK(ctx, 0x800167A0, 7) {
        la(ctx, A0, INPUT_RECORD0);
        li(ctx, A1, 0x8000);
        la(ctx, A2, INPUT_RECORD1);
        steps(ctx, 1); // jal
        li(ctx, A3, 0x8000);
        PSX_CALL(ctx, MAP_BUTTONS, 0x800167BC);
    }
    PSX_RESUME(0x800167BC) // start position from held buttons
    PSX_BLOCK(ctx, 0x800167BC, 8) {
        la(ctx, V1, INPUT_RECORD0);
        FLOW_TRY(lhu_at(ctx, A0, V1, 6));
        FLOW_TRY(lhu_at(ctx, V0, V1, static_cast<int16_t>(INPUT_RECORD1 - INPUT_RECORD0 + 6)));
        li(ctx, V0, reg(ctx, A0) | reg(ctx, V0));
        li(ctx, V0, reg(ctx, V0) & HELD_NO_MOVE);
        steps(ctx, 1); // bnez v0
        const bool held = reg(ctx, V0) != 0;
        li(ctx, V0, reg(ctx, A0) & HELD_FIRST);
        PSX_BRANCH(ctx, held, 0x80016810, 0x800167DC);
    }
    PSX_RESUME(0x800167DC)
    PSX_BLOCK(ctx, 0x800167DC, 2) {
        steps(ctx, 1); // beqz v0
        const bool clear = reg(ctx, V0) == 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, clear, 0x800167EC, 0x800167E4);
    }
    PSX_RESUME(0x800167E4)
    PSX_BLOCK(ctx, 0x800167E4, 2) {
        steps(ctx, 1); // b
        sb_at(ctx, V0, S3, REC_POSITION);
        PSX_GOTO(ctx, 0x80016810);
    }
    PSX_RESUME(0x800167EC)
    PSX_BLOCK(ctx, 0x800167EC, 3) {
        li(ctx, V0, reg(ctx, A0) & HELD_FIFTH);
        steps(ctx, 1); // beqz v0
        const bool clear = reg(ctx, V0) == 0;
        li(ctx, V0, 5);
        PSX_BRANCH(ctx, clear, 0x80016800, 0x800167F8);
    }
    PSX_RESUME(0x800167F8)
    PSX_BLOCK(ctx, 0x800167F8, 2) {
        steps(ctx, 1); // b
        sb_at(ctx, V0, S3, REC_POSITION);
        PSX_GOTO(ctx, 0x80016810);
    }
    PSX_RESUME(0x80016800)
    PSX_BLOCK(ctx, 0x80016800, 3) {
        li(ctx, V0, reg(ctx, A0) & HELD_NINTH);
        steps(ctx, 1); // beqz v0
        const bool clear = reg(ctx, V0) == 0;
        li(ctx, V0, 9);
        PSX_BRANCH(ctx, clear, 0x80016810, 0x8001680C);
    }
    PSX_RESUME(0x8001680C)
    PSX_BLOCK(ctx, 0x8001680C, 1) {
        sb_at(ctx, V0, S3, REC_POSITION);
        PSX_GOTO(ctx, 0x80016810);
    }
    PSX_RESUME(0x80016810) // side entries
    PSX_BLOCK(ctx, 0x80016810, 4) {
        lb_at(ctx, A0, S3, REC_SIDE0);
        lb_at(ctx, A1, S3, REC_SIDE1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_SIDE_ENTRIES, 0x80016820);
    }
    PSX_RESUME(0x80016820)
    PSX_BLOCK(ctx, 0x80016820, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SIDE_ENTRY_SELECTION, 0x80016828);
    }
    PSX_RESUME(0x80016828)
    PSX_BLOCK(ctx, 0x80016828, 3) {
        sb_at(ctx, V0, S3, REC_SIDE0);
        steps(ctx, 1); // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, SIDE_ENTRY_SELECTION, 0x80016834);
    }
    PSX_RESUME(0x80016834)
    PSX_BLOCK(ctx, 0x80016834, 1) {
        sb_at(ctx, V0, S3, REC_SIDE1);
        PSX_GOTO(ctx, 0x80016838);
    }
    PSX_RESUME(0x80016838) // load order
    PSX_BLOCK(ctx, 0x80016838, 6) {
        li(ctx, V1, hi_part(COMPUTER_FLAG0));
        lbu_at(ctx, A0, V1, static_cast<int16_t>(COMPUTER_FLAG0 & 0xFFFF));
        lbu_at(ctx, A1, V1, static_cast<int16_t>(COMPUTER_FLAG1 & 0xFFFF));
        li(ctx, V0, 1);
        steps(ctx, 2); // bne a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x80016870, 0x80016850);
    }
    PSX_RESUME(0x80016850)
    PSX_BLOCK(ctx, 0x80016850, 2) {
        steps(ctx, 2); // bne a1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80016870, 0x80016858);
    }
    PSX_RESUME(0x80016858)
    PSX_BLOCK(ctx, 0x80016858, 4) {
        la(ctx, A0, BOTH_COMPUTER_TEXT);
        call_steps(ctx);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SHOW_TEXT, 0x80016868);
    }
    PSX_RESUME(0x80016868)
    PSX_BLOCK(ctx, 0x80016868, 2) {
        steps(ctx, 1); // b
        li(ctx, V0, STATE_BOTH_COMPUTER);
        PSX_GOTO(ctx, 0x80016A18);
    }
    PSX_RESUME(0x80016870)
    PSX_BLOCK(ctx, 0x80016870, 2) {
        steps(ctx, 2); // bnez a0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80016890, 0x80016878);
    }
    PSX_RESUME(0x80016878)
    PSX_BLOCK(ctx, 0x80016878, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2); // bne a1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80016890, 0x80016884);
    }
    PSX_RESUME(0x80016884)
    PSX_BLOCK(ctx, 0x80016884, 3) {
        sb_at(ctx, ZERO, S3, REC_ORDER);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80016898);
    }
    PSX_RESUME(0x80016890)
    PSX_BLOCK(ctx, 0x80016890, 2) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S3, REC_ORDER);
        PSX_GOTO(ctx, 0x80016898);
    }
    PSX_RESUME(0x80016898) // match load
    PSX_BLOCK(ctx, 0x80016898, 4) {
        lbu_at(ctx, V0, S3, REC_ORDER);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800168B4, 0x800168A8);
    }
    PSX_RESUME(0x800168A8)
    PSX_BLOCK(ctx, 0x800168A8, 3) {
        li(ctx, A0, 0);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, LOAD_SIDE, 0x800168B4);
    }
    PSX_RESUME(0x800168B4) // scene steps
    PSX_BLOCK(ctx, 0x800168B4, 2) {
        call_steps(ctx);
        li(ctx, A0, SCENE_GROUP);
        PSX_CALL(ctx, RELEASE_GROUP, 0x800168BC);
    }
    PSX_RESUME(0x800168BC)
    PSX_BLOCK(ctx, 0x800168BC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SCENE_LIMITS, 0x800168C4);
    }
    PSX_RESUME(0x800168C4)
    PSX_BLOCK(ctx, 0x800168C4, 4) {
        lbu_at(ctx, V0, S3, REC_ORDER);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800168FC, 0x800168D4);
    }
    PSX_RESUME(0x800168D4)
    PSX_BLOCK(ctx, 0x800168D4, 4) {
        la(ctx, A0, AREA_ORDER0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_AREA_START, 0x800168E4);
    }
    PSX_RESUME(0x800168E4)
    PSX_BLOCK(ctx, 0x800168E4, 4) {
        la(ctx, A0, POINTER_ORDER0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x800168F4);
    }
    PSX_RESUME(0x800168F4)
    PSX_BLOCK(ctx, 0x800168F4, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8001691C);
    }
    PSX_RESUME(0x800168FC)
    PSX_BLOCK(ctx, 0x800168FC, 4) {
        la(ctx, A0, AREA_ORDER1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_AREA_START, 0x8001690C);
    }
    PSX_RESUME(0x8001690C)
    PSX_BLOCK(ctx, 0x8001690C, 4) {
        la(ctx, A0, POINTER_ORDER1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x8001691C);
    }
    PSX_RESUME(0x8001691C)
    PSX_BLOCK(ctx, 0x8001691C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SCENE_LIMITS, 0x80016924);
    }
    PSX_RESUME(0x80016924)
    PSX_BLOCK(ctx, 0x80016924, 5) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S3, REC_SCENE);
        li(ctx, A2, SCENE_KIND);
        call_steps(ctx);
        li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, COMPOSE_NAME, 0x80016938);
    }
    PSX_RESUME(0x80016938)
    PSX_BLOCK(ctx, 0x80016938, 5) {
        li(ctx, A0, reg(ctx, SP) + NAME_BUFFER);
        li(ctx, A1, 0);
        li(ctx, A2, SCENE_SIZE);
        call_steps(ctx);
        li(ctx, A3, SCENE_GROUP);
        PSX_CALL(ctx, LOAD_SCENE, 0x8001694C);
    }
    PSX_RESUME(0x8001694C)
    PSX_BLOCK(ctx, 0x8001694C, 5) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S3, REC_SCENE);
        li(ctx, A2, LAYER_KIND);
        call_steps(ctx);
        li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, COMPOSE_NAME, 0x80016960);
    }
    PSX_RESUME(0x80016960)
    PSX_BLOCK(ctx, 0x80016960, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_LOAD_POINTER, 0x80016968);
    }
    PSX_RESUME(0x80016968)
    PSX_BLOCK(ctx, 0x80016968, 3) {
        li(ctx, A1, reg(ctx, V0) + LAYER_GAP);
        call_steps(ctx);
        li(ctx, A2, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, LOAD_LAYERS, 0x80016974);
    }
    PSX_RESUME(0x80016974)
    PSX_BLOCK(ctx, 0x80016974, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_LOAD_POINTER, 0x8001697C);
    }
    PSX_RESUME(0x8001697C)
    PSX_BLOCK(ctx, 0x8001697C, 2) {
        call_steps(ctx);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_LAYER_END, 0x80016984);
    }
    PSX_RESUME(0x80016984)
    PSX_BLOCK(ctx, 0x80016984, 7) {
        lbu_at(ctx, V0, S3, REC_SCENE);
        steps(ctx, 1);
        sb_at(ctx, V0, S3, REC_SCENE_COPY);
        lbu_at(ctx, V0, S3, REC_ORDER);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800169D8, 0x800169A0);
    }
    PSX_RESUME(0x800169A0) // order 0: opponent data of side 1, side 1
    PSX_BLOCK(ctx, 0x800169A0, 5) {
        li(ctx, V0, hi_part(COMPUTER_FLAG1));
        lbu_at(ctx, V0, V0, static_cast<int16_t>(COMPUTER_FLAG1 & 0xFFFF));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800169C4, 0x800169B4);
    }
    PSX_RESUME(0x800169B4)
    PSX_BLOCK(ctx, 0x800169B4, 4) {
        li(ctx, A0, 1);
        lb_at(ctx, A1, S3, REC_SIDE1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LOAD_OPPONENT, 0x800169C4);
    }
    PSX_RESUME(0x800169C4)
    PSX_BLOCK(ctx, 0x800169C4, 3) {
        li(ctx, A0, 1);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, LOAD_SIDE, 0x800169D0);
    }
    PSX_RESUME(0x800169D0)
    PSX_BLOCK(ctx, 0x800169D0, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x80016A14);
    }
    PSX_RESUME(0x800169D8) // order 1: opponent data of side 0, side 0, side 1
    PSX_BLOCK(ctx, 0x800169D8, 5) {
        li(ctx, V0, hi_part(COMPUTER_FLAG0));
        lbu_at(ctx, V0, V0, static_cast<int16_t>(COMPUTER_FLAG0 & 0xFFFF));
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800169FC, 0x800169EC);
    }
    PSX_RESUME(0x800169EC)
    PSX_BLOCK(ctx, 0x800169EC, 4) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S3, REC_SIDE0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LOAD_OPPONENT, 0x800169FC);
    }
    PSX_RESUME(0x800169FC)
    PSX_BLOCK(ctx, 0x800169FC, 3) {
        li(ctx, A0, 0);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, LOAD_SIDE, 0x80016A08);
    }
    PSX_RESUME(0x80016A08)
    PSX_BLOCK(ctx, 0x80016A08, 3) {
        li(ctx, A0, 1);
        call_steps(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, LOAD_SIDE, 0x80016A14);
    }
    PSX_RESUME(0x80016A14)
    PSX_BLOCK(ctx, 0x80016A14, 1) {
        li(ctx, V0, STATE_LOADED);
        PSX_GOTO(ctx, 0x80016A18);
    }
    PSX_RESUME(0x80016A18) // through the head's frame
    PSX_BLOCK(ctx, 0x80016A18, 7) {
        FLOW_TRY(lw_at(ctx, RA, SP, 0x58));
        FLOW_TRY(lw_at(ctx, S3, SP, 0x54));
        FLOW_TRY(lw_at(ctx, S2, SP, 0x50));
        FLOW_TRY(lw_at(ctx, S1, SP, 0x4C));
        FLOW_TRY(lw_at(ctx, S0, SP, 0x48));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 96);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
