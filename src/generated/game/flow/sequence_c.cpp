// Sequence C, the exit from play: one step per frame over the step byte. Curtains, the
// countdown choice screen, the fade, two further screens, and the computer-control flags with a
// new selection order list; answers the next game state (2, 10, 11, 14, 19 or 24) or 0.
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

// estimate: sll, sll, addu, sll, addu (0x34 * f)
constexpr uint32_t SIDE_BLOCK_OF = 5;

// li v0, n; sb v0, step; b END; nop (4).
void move_to(CPUState* ctx, uint32_t n)
{
    li(ctx, V0, n);
    sb_at(ctx, V0, GP, GP_STEP);
    steps(ctx, 2);
}

// One side's flags cleared (0) and the other's set (1), as the three places hold them (16).
bool hand_over(CPUState* ctx, int16_t cleared_block, uint32_t cleared_input, uint32_t set_record,
               int16_t set_block, uint32_t set_input, int16_t set_variant, uint32_t cleared_record)
{
    sb_at(ctx, ZERO, S1, cleared_block);
    if (!sh_abs(ctx, ZERO, cleared_input + IR_COMPUTER))
        return false;
    sb_abs(ctx, ZERO, cleared_record + SR_COMPUTER);
    li(ctx, V0, 1);
    sb_at(ctx, V0, S1, set_block);
    if (!sh_abs(ctx, V0, set_input + IR_COMPUTER))
        return false;
    sb_abs(ctx, V0, set_record + SR_COMPUTER);
    sb_at(ctx, ZERO, S1, set_variant);
    sb_abs(ctx, ZERO, set_record + SR_2BE);
    steps(ctx, 2); // b; nop
    return true;
}

} // namespace

//@psx routine game_flow::sequence_c 0x8004B084:0x4EC
//@psx game 0x8004B084 game_flow::sequence_c
//@psx game-resume 0x8004B15C game_flow::sequence_c
//@psx game-resume 0x8004B164 game_flow::sequence_c
//@psx game-resume 0x8004B19C game_flow::sequence_c
//@psx game-resume 0x8004B1A4 game_flow::sequence_c
//@psx game-resume 0x8004B1DC game_flow::sequence_c
//@psx game-resume 0x8004B2DC game_flow::sequence_c
//@psx game-resume 0x8004B31C game_flow::sequence_c
//@psx game-resume 0x8004B350 game_flow::sequence_c
//@psx game-resume 0x8004B388 game_flow::sequence_c
//@psx game-resume 0x8004B3C0 game_flow::sequence_c
//@psx game-resume 0x8004B3E8 game_flow::sequence_c
//@psx game-resume 0x8004B3F8 game_flow::sequence_c
//@psx game-resume 0x8004B400 game_flow::sequence_c
//@psx game-resume 0x8004B41C game_flow::sequence_c
//@psx game-resume 0x8004B434 game_flow::sequence_c
//@psx game-resume 0x8004B45C game_flow::sequence_c
//@psx game-resume 0x8004B4C0 game_flow::sequence_c
//@psx game-resume 0x8004B4D0 game_flow::sequence_c
//@psx game-resume 0x8004B4F8 game_flow::sequence_c
//@psx game-resume 0x8004B500 game_flow::sequence_c
//@psx game-resume 0x8004B518 game_flow::sequence_c
//@psx game-resume 0x8004B530 game_flow::sequence_c
//@psx game-resume 0x8004B538 game_flow::sequence_c
//@psx game-resume 0x8004B550 game_flow::sequence_c
void sequence_c(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_C)
    PSX_BLOCK(ctx, 0x8004B084, 12) {
        open_frame(ctx, 56);
        FLOW_TRY(save_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S1, reg(ctx, A0));
        lbu_at(ctx, S0, GP, GP_STEP);
        steps(ctx, 1); // beqz s0
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x8004B154, 0x8004B0B4);
    }
    PSX_RESUME(0x8004B0B4)
    PSX_BLOCK(ctx, 0x8004B0B4, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, hit, 0x8004B1B4, 0x8004B0BC);
    }
    PSX_RESUME(0x8004B0BC)
    PSX_BLOCK(ctx, 0x8004B0BC, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, hit, 0x8004B194, 0x8004B0C4);
    }
    PSX_RESUME(0x8004B0C4)
    PSX_BLOCK(ctx, 0x8004B0C4, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, hit, 0x8004B398, 0x8004B0CC);
    }
    PSX_RESUME(0x8004B0CC)
    PSX_BLOCK(ctx, 0x8004B0CC, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 11);
        PSX_BRANCH(ctx, hit, 0x8004B3E0, 0x8004B0D4);
    }
    PSX_RESUME(0x8004B0D4)
    PSX_BLOCK(ctx, 0x8004B0D4, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 12);
        PSX_BRANCH(ctx, hit, 0x8004B43C, 0x8004B0DC);
    }
    PSX_RESUME(0x8004B0DC)
    PSX_BLOCK(ctx, 0x8004B0DC, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 13);
        PSX_BRANCH(ctx, hit, 0x8004B4B8, 0x8004B0E4);
    }
    PSX_RESUME(0x8004B0E4)
    PSX_BLOCK(ctx, 0x8004B0E4, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 20);
        PSX_BRANCH(ctx, hit, 0x8004B4C8, 0x8004B0EC);
    }
    PSX_RESUME(0x8004B0EC)
    PSX_BLOCK(ctx, 0x8004B0EC, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 21);
        PSX_BRANCH(ctx, hit, 0x8004B4E8, 0x8004B0F4);
    }
    PSX_RESUME(0x8004B0F4)
    PSX_BLOCK(ctx, 0x8004B0F4, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 30);
        PSX_BRANCH(ctx, hit, 0x8004B510, 0x8004B0FC);
    }
    PSX_RESUME(0x8004B0FC)
    PSX_BLOCK(ctx, 0x8004B0FC, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 31);
        PSX_BRANCH(ctx, hit, 0x8004B528, 0x8004B104);
    }
    PSX_RESUME(0x8004B104)
    PSX_BLOCK(ctx, 0x8004B104, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 32);
        PSX_BRANCH(ctx, hit, 0x8004B548, 0x8004B10C);
    }
    PSX_RESUME(0x8004B10C)
    PSX_BLOCK(ctx, 0x8004B10C, 2) {
        steps(ctx, 1); // beq s0, v0
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 33);
        PSX_BRANCH(ctx, hit, 0x8004B174, 0x8004B114);
    }
    PSX_RESUME(0x8004B114)
    PSX_BLOCK(ctx, 0x8004B114, 2) {
        steps(ctx, 2); // beq s0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, V0), 0x8004B184, 0x8004B11C);
    }
    PSX_RESUME(0x8004B11C) // answer 0
    PSX_BLOCK(ctx, 0x8004B11C, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8004B120);
    }
    PSX_RESUME(0x8004B120)
    PSX_BLOCK(ctx, 0x8004B120, 9) {
        FLOW_TRY(load_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8004B144)
    PSX_BLOCK(ctx, 0x8004B144, 4) {
        move_to(ctx, 10);
        PSX_GOTO(ctx, 0x8004B11C);
    }

    // ---- steps 0 and 2: curtain built ----
    PSX_RESUME(0x8004B154)
    PSX_BLOCK(ctx, 0x8004B154, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FD8, 0x8004B15C);
    }
    PSX_RESUME(0x8004B15C)
    PSX_BLOCK(ctx, 0x8004B15C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_CURTAIN_HALVES, 0x8004B164);
    }
    PSX_RESUME(0x8004B164)
    PSX_BLOCK(ctx, 0x8004B164, 4) {
        move_to(ctx, 32);
        PSX_GOTO(ctx, 0x8004B11C);
    }
    PSX_RESUME(0x8004B174)
    PSX_BLOCK(ctx, 0x8004B174, 4) {
        move_to(ctx, 33);
        PSX_GOTO(ctx, 0x8004B11C);
    }
    PSX_RESUME(0x8004B184)
    PSX_BLOCK(ctx, 0x8004B184, 4) {
        move_to(ctx, 1);
        PSX_GOTO(ctx, 0x8004B11C);
    }
    PSX_RESUME(0x8004B194)
    PSX_BLOCK(ctx, 0x8004B194, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FD8, 0x8004B19C);
    }
    PSX_RESUME(0x8004B19C)
    PSX_BLOCK(ctx, 0x8004B19C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_CURTAIN_HALVES, 0x8004B1A4);
    }
    PSX_RESUME(0x8004B1A4)
    PSX_BLOCK(ctx, 0x8004B1A4, 4) {
        move_to(ctx, 3);
        PSX_GOTO(ctx, 0x8004B11C);
    }

    // ---- step 1: computer-control flags and the selection order list ----
    PSX_RESUME(0x8004B1B4)
    PSX_BLOCK(ctx, 0x8004B1B4, 4) {
        lbu_at(ctx, V0, S1, REC_MODE);
        li(ctx, V1, 1);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004B274, 0x8004B1C4);
    }
    PSX_RESUME(0x8004B1C4)
    PSX_BLOCK(ctx, 0x8004B1C4, 4) {
        lb_at(ctx, V0, S1, REC_LIST_SIDE);
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004B274, 0x8004B1D4);
    }
    PSX_RESUME(0x8004B1D4)
    PSX_BLOCK(ctx, 0x8004B1D4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, MATCH_RESULT, 0x8004B1DC);
    }
    PSX_RESUME(0x8004B1DC)
    PSX_BLOCK(ctx, 0x8004B1DC, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004B228, 0x8004B1E8);
    }
    PSX_RESUME(0x8004B1E8) // side 1 computer-driven
    PSX_BLOCK(ctx, 0x8004B1E8, 16) {
        FLOW_TRY(hand_over(ctx, REC_COMPUTER0, INPUT_RECORD_SIDE0, SIDE_RECORD1, REC_COMPUTER1, INPUT_RECORD_SIDE1,
                           REC_VARIANT1, SIDE_RECORD0));
        PSX_GOTO(ctx, 0x8004B2B4);
    }
    PSX_RESUME(0x8004B228)
    PSX_BLOCK(ctx, 0x8004B228, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004B2B4, 0x8004B234);
    }
    PSX_RESUME(0x8004B234) // side 0 computer-driven
    PSX_BLOCK(ctx, 0x8004B234, 16) {
        FLOW_TRY(hand_over(ctx, REC_COMPUTER1, INPUT_RECORD_SIDE1, SIDE_RECORD0, REC_COMPUTER0, INPUT_RECORD_SIDE0,
                           REC_VARIANT0, SIDE_RECORD1));
        PSX_GOTO(ctx, 0x8004B2B4);
    }
    PSX_RESUME(0x8004B274) // mode 1, or no side named
    PSX_BLOCK(ctx, 0x8004B274, 4) {
        lbu_at(ctx, V0, S1, REC_MODE);
        li(ctx, V1, 2);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004B2B4, 0x8004B284);
    }
    PSX_RESUME(0x8004B284)
    PSX_BLOCK(ctx, 0x8004B284, 4) {
        lbu_at(ctx, V0, S1, REC_COMPUTER0);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004B2A4, 0x8004B294);
    }
    PSX_RESUME(0x8004B294)
    PSX_BLOCK(ctx, 0x8004B294, 4) {
        lbu_at(ctx, V0, S1, REC_COMPUTER1);
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004B2B4, 0x8004B2A4);
    }
    PSX_RESUME(0x8004B2A4)
    PSX_BLOCK(ctx, 0x8004B2A4, 4) {
        lbu_at(ctx, V0, S1, REC_POSITION);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S1, REC_POSITION);
        PSX_GOTO(ctx, 0x8004B2B4);
    }
    PSX_RESUME(0x8004B2B4)
    PSX_BLOCK(ctx, 0x8004B2B4, 4) {
        lbu_at(ctx, V0, S1, REC_MODE);
        li(ctx, V1, 1);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004B144, 0x8004B2C4);
    }
    PSX_RESUME(0x8004B2C4)
    PSX_BLOCK(ctx, 0x8004B2C4, 4) {
        lb_at(ctx, V0, S1, REC_LIST_SIDE);
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004B388, 0x8004B2D4);
    }
    PSX_RESUME(0x8004B2D4)
    PSX_BLOCK(ctx, 0x8004B2D4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, MATCH_RESULT, 0x8004B2DC);
    }
    PSX_RESUME(0x8004B2DC)
    PSX_BLOCK(ctx, 0x8004B2DC, 5) {
        li(ctx, S2, reg(ctx, V0) & 0xFF);
        lb_at(ctx, V0, S1, REC_LIST_SIDE);
        steps(ctx, 3); // nop; bne v0, s2; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8004B324, 0x8004B2F0);
    }
    PSX_RESUME(0x8004B2F0) // the list for side f
    PSX_BLOCK(ctx, 0x8004B2F0, 6 + SIDE_BLOCK_OF) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, REC_POSITION);
        steps(ctx, SIDE_BLOCK_OF);
        set(ctx, V0, SIDE_BLOCK_BYTES * reg(ctx, S2));
        li(ctx, V0, reg(ctx, S1) + reg(ctx, V0));
        lb_at(ctx, A1, V0, REC_SIDE0);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SHUFFLE_ROW, 0x8004B31C);
    }
    PSX_RESUME(0x8004B31C)
    PSX_BLOCK(ctx, 0x8004B31C, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004B388);
    }
    PSX_RESUME(0x8004B324)
    PSX_BLOCK(ctx, 0x8004B324, 2) {
        steps(ctx, 2); // bnez s2; nop
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8004B358, 0x8004B32C);
    }
    PSX_RESUME(0x8004B32C)
    PSX_BLOCK(ctx, 0x8004B32C, 5) {
        lb_at(ctx, V0, S1, REC_LAST_SELECTION0);
        lb_at(ctx, A1, S1, REC_SIDE0);
        steps(ctx, 3); // nop; beq v0, a1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x8004B388, 0x8004B340);
    }
    PSX_RESUME(0x8004B340)
    PSX_BLOCK(ctx, 0x8004B340, 4) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, REC_POSITION);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SHUFFLE_ROW, 0x8004B350);
    }
    PSX_RESUME(0x8004B350)
    PSX_BLOCK(ctx, 0x8004B350, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004B388);
    }
    PSX_RESUME(0x8004B358)
    PSX_BLOCK(ctx, 0x8004B358, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2); // bne s2, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S2) != reg(ctx, V0), 0x8004B388, 0x8004B364);
    }
    PSX_RESUME(0x8004B364)
    PSX_BLOCK(ctx, 0x8004B364, 5) {
        lb_at(ctx, V0, S1, REC_LAST_SELECTION1);
        lb_at(ctx, A1, S1, REC_SIDE1);
        steps(ctx, 3); // nop; beq v0, a1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x8004B388, 0x8004B378);
    }
    PSX_RESUME(0x8004B378)
    PSX_BLOCK(ctx, 0x8004B378, 4) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, REC_POSITION);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SHUFFLE_ROW, 0x8004B388);
    }
    PSX_RESUME(0x8004B388) // +0x8D := -1; game state 2
    PSX_BLOCK(ctx, 0x8004B388, 4) {
        li(ctx, V0, 0xFFFFFFFF);
        sb_at(ctx, V0, S1, REC_LIST_SIDE);
        steps(ctx, 1); // b RET
        li(ctx, V0, 2);
        PSX_GOTO(ctx, 0x8004B120);
    }

    // ---- step 3: curtain until finished; game state 11 or 10 ----
    PSX_RESUME(0x8004B398)
    PSX_BLOCK(ctx, 0x8004B398, 4) {
        lb_at(ctx, V0, S1, REC_LIST_SIDE);
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004B3B0, 0x8004B3A8);
    }
    PSX_RESUME(0x8004B3A8)
    PSX_BLOCK(ctx, 0x8004B3A8, 2) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, REC_POSITION);
        PSX_GOTO(ctx, 0x8004B3B0);
    }
    PSX_RESUME(0x8004B3B0)
    PSX_BLOCK(ctx, 0x8004B3B0, 4) {
        li(ctx, V0, 0xFFFFFFFF);
        sb_at(ctx, V0, S1, REC_LIST_SIDE);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, CURTAIN_MOVE, 0x8004B3C0);
    }
    PSX_RESUME(0x8004B3C0)
    PSX_BLOCK(ctx, 0x8004B3C0, 2) {
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004B11C, 0x8004B3C8);
    }
    PSX_RESUME(0x8004B3C8)
    PSX_BLOCK(ctx, 0x8004B3C8, 4) {
        lbu_at(ctx, V1, S1, REC_SKIP);
        li(ctx, V0, 1);
        steps(ctx, 1); // bne v1, v0, RET
        const bool other = reg(ctx, V1) != reg(ctx, V0);
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, other, 0x8004B120, 0x8004B3D8);
    }
    PSX_RESUME(0x8004B3D8)
    PSX_BLOCK(ctx, 0x8004B3D8, 2) {
        steps(ctx, 1); // b RET
        li(ctx, V0, 11);
        PSX_GOTO(ctx, 0x8004B120);
    }

    // ---- step 10: countdown choice screen built, stream queued, CD levels ----
    PSX_RESUME(0x8004B3E0)
    PSX_BLOCK(ctx, 0x8004B3E0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, COUNTDOWN_BUILD, 0x8004B3E8);
    }
    PSX_RESUME(0x8004B3E8)
    PSX_BLOCK(ctx, 0x8004B3E8, 4) {
        li(ctx, V0, 11);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LOADER_DRAIN, 0x8004B3F8);
    }
    PSX_RESUME(0x8004B3F8)
    PSX_BLOCK(ctx, 0x8004B3F8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LOADER_CANCEL, 0x8004B400);
    }
    PSX_RESUME(0x8004B400)
    PSX_BLOCK(ctx, 0x8004B400, 7) {
        li(ctx, AT, hi_part(STREAM_PARAMS));
        FLOW_TRY(lw_at(ctx, A1, AT, lo_part(STREAM_PARAMS)));
        FLOW_TRY(lw_at(ctx, A2, AT, lo_part(STREAM_PARAMS + 4)));
        FLOW_TRY(lw_at(ctx, A3, AT, lo_part(STREAM_PARAMS + 8)));
        FLOW_TRY(sw_at(ctx, ZERO, SP, 16));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, GP) + GP_STREAM_NAME);
        PSX_CALL(ctx, QUEUE_STREAM, 0x8004B41C);
    }
    PSX_RESUME(0x8004B41C)
    PSX_BLOCK(ctx, 0x8004B41C, 6) {
        FLOW_TRY(lw_at(ctx, V0, GP, GP_RECORD_WORD));
        steps(ctx, 1); // nop
        lbu_at(ctx, A0, V0, REC_CD_VOLUME);
        steps(ctx, 2); // nop; jal
        li(ctx, A1, reg(ctx, A0));
        PSX_CALL(ctx, SET_CD_LEVELS, 0x8004B434);
    }
    PSX_RESUME(0x8004B434)
    PSX_BLOCK(ctx, 0x8004B434, 2) {
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004B11C);
    }

    // ---- step 11: one frame of the countdown choice screen ----
    PSX_RESUME(0x8004B43C)
    PSX_BLOCK(ctx, 0x8004B43C, 8) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, REC_STOP);
        la(ctx, A0, INPUT_RECORD_SIDE0);
        la(ctx, A1, INPUT_RECORD_SIDE1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, COUNTDOWN_FRAME, 0x8004B45C);
    }
    PSX_RESUME(0x8004B45C)
    PSX_BLOCK(ctx, 0x8004B45C, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004B480, 0x8004B468);
    }
    PSX_RESUME(0x8004B468)
    PSX_BLOCK(ctx, 0x8004B468, 4) {
        lbu_at(ctx, V1, S1, REC_SKIP);
        steps(ctx, 2); // nop; bnez v1, RET
        const bool other = reg(ctx, V1) != 0;
        li(ctx, V0, 11);
        PSX_BRANCH(ctx, other, 0x8004B120, 0x8004B478);
    }
    PSX_RESUME(0x8004B478)
    PSX_BLOCK(ctx, 0x8004B478, 2) {
        steps(ctx, 1); // b RET
        li(ctx, V0, 10);
        PSX_GOTO(ctx, 0x8004B120);
    }
    PSX_RESUME(0x8004B480)
    PSX_BLOCK(ctx, 0x8004B480, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004B4A8, 0x8004B48C);
    }
    PSX_RESUME(0x8004B48C)
    PSX_BLOCK(ctx, 0x8004B48C, 3) {
        li(ctx, V1, 3);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004B11C, 0x8004B498);
    }
    PSX_RESUME(0x8004B498)
    PSX_BLOCK(ctx, 0x8004B498, 4) {
        move_to(ctx, 12);
        PSX_GOTO(ctx, 0x8004B11C);
    }
    PSX_RESUME(0x8004B4A8)
    PSX_BLOCK(ctx, 0x8004B4A8, 4) {
        move_to(ctx, 20);
        PSX_GOTO(ctx, 0x8004B11C);
    }

    // ---- steps 12 and 13: the fade; then game state 24 ----
    PSX_RESUME(0x8004B4B8)
    PSX_BLOCK(ctx, 0x8004B4B8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FADE_SETUP, 0x8004B4C0);
    }
    PSX_RESUME(0x8004B4C0)
    PSX_BLOCK(ctx, 0x8004B4C0, 2) {
        li(ctx, V0, 13);
        sb_at(ctx, V0, GP, GP_STEP);
        PSX_GOTO(ctx, 0x8004B4C8);
    }
    PSX_RESUME(0x8004B4C8)
    PSX_BLOCK(ctx, 0x8004B4C8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FADE_STEP_ENTRY, 0x8004B4D0);
    }
    PSX_RESUME(0x8004B4D0)
    PSX_BLOCK(ctx, 0x8004B4D0, 2) {
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004B11C, 0x8004B4D8);
    }
    PSX_RESUME(0x8004B4D8)
    PSX_BLOCK(ctx, 0x8004B4D8, 4) {
        sb_at(ctx, ZERO, GP, GP_SELECTOR);
        sb_at(ctx, ZERO, GP, GP_STEP);
        steps(ctx, 1); // b RET
        li(ctx, V0, 24);
        PSX_GOTO(ctx, 0x8004B120);
    }

    // ---- steps 20 and 21: the screen of the sound and selection service; game state 14 ----
    PSX_RESUME(0x8004B4E8)
    PSX_BLOCK(ctx, 0x8004B4E8, 4) {
        li(ctx, V0, 21);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FD8, 0x8004B4F8);
    }
    PSX_RESUME(0x8004B4F8)
    PSX_BLOCK(ctx, 0x8004B4F8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SCREEN_37_BUILD, 0x8004B500);
    }
    PSX_RESUME(0x8004B500)
    PSX_BLOCK(ctx, 0x8004B500, 4) {
        sb_at(ctx, ZERO, S1, REC_POSITION);
        sb_at(ctx, ZERO, S1, REC_STOP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004B11C);
    }
    PSX_RESUME(0x8004B510)
    PSX_BLOCK(ctx, 0x8004B510, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SCREEN_37_FRAME, 0x8004B518);
    }
    PSX_RESUME(0x8004B518)
    PSX_BLOCK(ctx, 0x8004B518, 2) {
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004B11C, 0x8004B520);
    }
    PSX_RESUME(0x8004B520)
    PSX_BLOCK(ctx, 0x8004B520, 2) {
        steps(ctx, 1); // b RET
        li(ctx, V0, 14);
        PSX_GOTO(ctx, 0x8004B120);
    }

    // ---- steps 30 and 31: the title graphics; game state 19 ----
    PSX_RESUME(0x8004B528)
    PSX_BLOCK(ctx, 0x8004B528, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FD8, 0x8004B530);
    }
    PSX_RESUME(0x8004B530)
    PSX_BLOCK(ctx, 0x8004B530, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TITLE_BUILD, 0x8004B538);
    }
    PSX_RESUME(0x8004B538)
    PSX_BLOCK(ctx, 0x8004B538, 4) {
        move_to(ctx, 31);
        PSX_GOTO(ctx, 0x8004B11C);
    }
    PSX_RESUME(0x8004B548)
    PSX_BLOCK(ctx, 0x8004B548, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TITLE_FRAME, 0x8004B550);
    }
    PSX_RESUME(0x8004B550)
    PSX_BLOCK(ctx, 0x8004B550, 2) {
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004B11C, 0x8004B558);
    }
    PSX_RESUME(0x8004B558)
    PSX_BLOCK(ctx, 0x8004B558, 2) {
        steps(ctx, 1); // b RET
        li(ctx, V0, 19);
        PSX_GOTO(ctx, 0x8004B120);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
