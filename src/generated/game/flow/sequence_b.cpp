// Sequence B, the end of a round: one step per frame over the step byte. Tint, slow-down and
// an overlay graphic, then the result and bonus panels or the match-end panels with the count
// against the round-win target; hands over to sequence A at step 30 (answer 1, the only
// non-zero answer) or to sequence C at step 0 or 10.
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

// estimate: sll, sll, subu, sll, lui, addiu, addu (record of side v0 = base + 0x2D0 * v0)
constexpr uint32_t SIDE_RECORD_OF = 7;

// tint(duration, period, 255, 255, blue): the stack word is the blue level (6, jal included).
bool tint_args(CPUState* ctx, uint32_t duration, uint32_t period, uint32_t blue)
{
    li(ctx, V0, blue);
    if (!sw_at(ctx, V0, SP, 16))
        return false;
    li(ctx, A0, duration);
    li(ctx, A1, period);
    li(ctx, A2, 255);
    steps(ctx, 1); // jal
    li(ctx, A3, 255);
    return true;
}

// li v0, n; sb v0, step; b END; nop (4).
void move_to(CPUState* ctx, uint32_t n)
{
    li(ctx, V0, n);
    sb_at(ctx, V0, GP, GP_STEP);
    steps(ctx, 2);
}

// a0 = side 0's input record, a1 = side 1's; jal; nop (6).
void record_args(CPUState* ctx)
{
    la(ctx, A0, INPUT_RECORD_SIDE0);
    la(ctx, A1, INPUT_RECORD_SIDE1);
    steps(ctx, 2);
}

// li v1, 1; bne v0, v1; nop (3): true when the step routine has not finished.
bool waiting(CPUState* ctx)
{
    li(ctx, V1, 1);
    steps(ctx, 2);
    return reg(ctx, V0) != reg(ctx, V1);
}

} // namespace

//@psx routine game_flow::sequence_b 0x8004A9CC:0x6B8
//@psx game 0x8004A9CC game_flow::sequence_b
//@psx game-resume 0x8004AAD4 game_flow::sequence_b
//@psx game-resume 0x8004AAE0 game_flow::sequence_b
//@psx game-resume 0x8004AAF8 game_flow::sequence_b
//@psx game-resume 0x8004AB00 game_flow::sequence_b
//@psx game-resume 0x8004AB08 game_flow::sequence_b
//@psx game-resume 0x8004AB40 game_flow::sequence_b
//@psx game-resume 0x8004AB50 game_flow::sequence_b
//@psx game-resume 0x8004AB6C game_flow::sequence_b
//@psx game-resume 0x8004AB84 game_flow::sequence_b
//@psx game-resume 0x8004ABA8 game_flow::sequence_b
//@psx game-resume 0x8004ABB4 game_flow::sequence_b
//@psx game-resume 0x8004ABCC game_flow::sequence_b
//@psx game-resume 0x8004ABD4 game_flow::sequence_b
//@psx game-resume 0x8004ABDC game_flow::sequence_b
//@psx game-resume 0x8004ABF4 game_flow::sequence_b
//@psx game-resume 0x8004AC08 game_flow::sequence_b
//@psx game-resume 0x8004AC10 game_flow::sequence_b
//@psx game-resume 0x8004AC34 game_flow::sequence_b
//@psx game-resume 0x8004AC3C game_flow::sequence_b
//@psx game-resume 0x8004AC4C game_flow::sequence_b
//@psx game-resume 0x8004AC60 game_flow::sequence_b
//@psx game-resume 0x8004ACC0 game_flow::sequence_b
//@psx game-resume 0x8004ACE0 game_flow::sequence_b
//@psx game-resume 0x8004ACE8 game_flow::sequence_b
//@psx game-resume 0x8004ACF0 game_flow::sequence_b
//@psx game-resume 0x8004ACF8 game_flow::sequence_b
//@psx game-resume 0x8004AD10 game_flow::sequence_b
//@psx game-resume 0x8004AD18 game_flow::sequence_b
//@psx game-resume 0x8004AD30 game_flow::sequence_b
//@psx game-resume 0x8004AD48 game_flow::sequence_b
//@psx game-resume 0x8004AD6C game_flow::sequence_b
//@psx game-resume 0x8004AD80 game_flow::sequence_b
//@psx game-resume 0x8004ADC8 game_flow::sequence_b
//@psx game-resume 0x8004ADD0 game_flow::sequence_b
//@psx game-resume 0x8004ADF8 game_flow::sequence_b
//@psx game-resume 0x8004AE20 game_flow::sequence_b
//@psx game-resume 0x8004AE28 game_flow::sequence_b
//@psx game-resume 0x8004AE30 game_flow::sequence_b
//@psx game-resume 0x8004AE38 game_flow::sequence_b
//@psx game-resume 0x8004AE40 game_flow::sequence_b
//@psx game-resume 0x8004AE48 game_flow::sequence_b
//@psx game-resume 0x8004AE60 game_flow::sequence_b
//@psx game-resume 0x8004AE74 game_flow::sequence_b
//@psx game-resume 0x8004AE88 game_flow::sequence_b
//@psx game-resume 0x8004AEAC game_flow::sequence_b
//@psx game-resume 0x8004AEB4 game_flow::sequence_b
//@psx game-resume 0x8004AEBC game_flow::sequence_b
//@psx game-resume 0x8004AEC4 game_flow::sequence_b
//@psx game-resume 0x8004AECC game_flow::sequence_b
//@psx game-resume 0x8004AED4 game_flow::sequence_b
//@psx game-resume 0x8004AEE0 game_flow::sequence_b
//@psx game-resume 0x8004AEE8 game_flow::sequence_b
//@psx game-resume 0x8004AEF8 game_flow::sequence_b
//@psx game-resume 0x8004AF0C game_flow::sequence_b
//@psx game-resume 0x8004AF30 game_flow::sequence_b
//@psx game-resume 0x8004AF44 game_flow::sequence_b
//@psx game-resume 0x8004AF68 game_flow::sequence_b
//@psx game-resume 0x8004AF70 game_flow::sequence_b
//@psx game-resume 0x8004AF78 game_flow::sequence_b
//@psx game-resume 0x8004AF80 game_flow::sequence_b
//@psx game-resume 0x8004AF88 game_flow::sequence_b
//@psx game-resume 0x8004AF90 game_flow::sequence_b
//@psx game-resume 0x8004AFA8 game_flow::sequence_b
void sequence_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_B)
    PSX_BLOCK(ctx, 0x8004A9CC, 9) {
        open_frame(ctx, 48);
        FLOW_TRY(save_regs(ctx, here(), 24, {S0, S1, S2, S3, RA}));
        lbu_at(ctx, S0, GP, GP_STEP);
        steps(ctx, 1); // beqz s0
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x8004AAB8, 0x8004A9F0);
    }
    PSX_RESUME(0x8004A9F0)
    PSX_BLOCK(ctx, 0x8004A9F0, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 10);
        PSX_BRANCH(ctx, hit, 0x8004AB48, 0x8004A9F8);
    }
    PSX_RESUME(0x8004A9F8)
    PSX_BLOCK(ctx, 0x8004A9F8, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 11);
        PSX_BRANCH(ctx, hit, 0x8004AC58, 0x8004AA00);
    }
    PSX_RESUME(0x8004AA00)
    PSX_BLOCK(ctx, 0x8004AA00, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 20);
        PSX_BRANCH(ctx, hit, 0x8004AD40, 0x8004AA08);
    }
    PSX_RESUME(0x8004AA08)
    PSX_BLOCK(ctx, 0x8004AA08, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 21);
        PSX_BRANCH(ctx, hit, 0x8004AB8C, 0x8004AA10);
    }
    PSX_RESUME(0x8004AA10)
    PSX_BLOCK(ctx, 0x8004AA10, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 30);
        PSX_BRANCH(ctx, hit, 0x8004ABEC, 0x8004AA18);
    }
    PSX_RESUME(0x8004AA18)
    PSX_BLOCK(ctx, 0x8004AA18, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 31);
        PSX_BRANCH(ctx, hit, 0x8004AC00, 0x8004AA20);
    }
    PSX_RESUME(0x8004AA20)
    PSX_BLOCK(ctx, 0x8004AA20, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 40);
        PSX_BRANCH(ctx, hit, 0x8004AC44, 0x8004AA28);
    }
    PSX_RESUME(0x8004AA28)
    PSX_BLOCK(ctx, 0x8004AA28, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 41);
        PSX_BRANCH(ctx, hit, 0x8004ADC0, 0x8004AA30);
    }
    PSX_RESUME(0x8004AA30)
    PSX_BLOCK(ctx, 0x8004AA30, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 50);
        PSX_BRANCH(ctx, hit, 0x8004ADE0, 0x8004AA38);
    }
    PSX_RESUME(0x8004AA38)
    PSX_BLOCK(ctx, 0x8004AA38, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 51);
        PSX_BRANCH(ctx, hit, 0x8004AEA4, 0x8004AA40);
    }
    PSX_RESUME(0x8004AA40)
    PSX_BLOCK(ctx, 0x8004AA40, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 60);
        PSX_BRANCH(ctx, hit, 0x8004AF28, 0x8004AA48);
    }
    PSX_RESUME(0x8004AA48)
    PSX_BLOCK(ctx, 0x8004AA48, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 61);
        PSX_BRANCH(ctx, hit, 0x8004AE18, 0x8004AA50);
    }
    PSX_RESUME(0x8004AA50)
    PSX_BLOCK(ctx, 0x8004AA50, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 70);
        PSX_BRANCH(ctx, hit, 0x8004AE58, 0x8004AA58);
    }
    PSX_RESUME(0x8004AA58)
    PSX_BLOCK(ctx, 0x8004AA58, 2) {
        steps(ctx, 1);
        const bool hit = reg(ctx, S0) == reg(ctx, V0);
        li(ctx, V0, 71);
        PSX_BRANCH(ctx, hit, 0x8004AF60, 0x8004AA60);
    }
    PSX_RESUME(0x8004AA60)
    PSX_BLOCK(ctx, 0x8004AA60, 2) {
        steps(ctx, 2); // beq s0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, V0), 0x8004AFA0, 0x8004AA68);
    }
    PSX_RESUME(0x8004AA68) // answer 0
    PSX_BLOCK(ctx, 0x8004AA68, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8004AA6C);
    }
    PSX_RESUME(0x8004AA6C)
    PSX_BLOCK(ctx, 0x8004AA6C, 7) {
        FLOW_TRY(load_regs(ctx, here(), 24, {S0, S1, S2, S3, RA}));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8004AA88)
    PSX_BLOCK(ctx, 0x8004AA88, 4) {
        move_to(ctx, 10);
        PSX_GOTO(ctx, 0x8004AA68);
    }
    PSX_RESUME(0x8004AA98)
    PSX_BLOCK(ctx, 0x8004AA98, 4) {
        move_to(ctx, 30);
        PSX_GOTO(ctx, 0x8004AA68);
    }
    PSX_RESUME(0x8004AAA8)
    PSX_BLOCK(ctx, 0x8004AAA8, 4) {
        move_to(ctx, 40);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 0: tint, slow-down, timer stop, overlay C, winner by comparison ----
    PSX_RESUME(0x8004AAB8)
    PSX_BLOCK(ctx, 0x8004AAB8, 7) {
        FLOW_TRY(tint_args(ctx, 10, 4, 255));
        PSX_CALL(ctx, TINT, 0x8004AAD4);
    }
    PSX_RESUME(0x8004AAD4)
    PSX_BLOCK(ctx, 0x8004AAD4, 3) {
        li(ctx, A0, 30);
        steps(ctx, 1); // jal
        li(ctx, A1, 3);
        PSX_CALL(ctx, SLOW_DOWN, 0x8004AAE0);
    }
    PSX_RESUME(0x8004AAE0)
    PSX_BLOCK(ctx, 0x8004AAE0, 6) {
        sb_abs(ctx, ZERO, SIDE_RECORD0 + SR_2BD);
        sb_abs(ctx, ZERO, SIDE_RECORD1 + SR_2BD);
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, TIMER_RUN, 0x8004AAF8);
    }
    PSX_RESUME(0x8004AAF8)
    PSX_BLOCK(ctx, 0x8004AAF8, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004AB00);
    }
    PSX_RESUME(0x8004AB00)
    PSX_BLOCK(ctx, 0x8004AB00, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_OVERLAY_C, 0x8004AB08);
    }
    PSX_RESUME(0x8004AB08)
    PSX_BLOCK(ctx, 0x8004AB08, 9) {
        FLOW_TRY(lh_abs(ctx, V1, SIDE_RECORD0 + SR_VALUE));
        FLOW_TRY(lh_abs(ctx, V0, SIDE_RECORD1 + SR_VALUE));
        li(ctx, A0, 1);
        sb_at(ctx, A0, GP, GP_STEP);
        li(ctx, T1, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 1); // bnez t1
        const bool side0 = reg(ctx, T1) != 0;
        li(ctx, A0, 0);
        PSX_BRANCH(ctx, side0, 0x8004AB38, 0x8004AB2C);
    }
    PSX_RESUME(0x8004AB2C)
    PSX_BLOCK(ctx, 0x8004AB2C, 3) {
        li(ctx, T1, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 1); // beqz t1
        const bool equal = reg(ctx, T1) == 0;
        li(ctx, A0, 1);
        PSX_BRANCH(ctx, equal, 0x8004AA68, 0x8004AB38);
    }
    PSX_RESUME(0x8004AB38)
    PSX_BLOCK(ctx, 0x8004AB38, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SET_WINNER, 0x8004AB40);
    }
    PSX_RESUME(0x8004AB40)
    PSX_BLOCK(ctx, 0x8004AB40, 2) {
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 1: overlay C until finished, then step 30 or 10 ----
    PSX_RESUME(0x8004AB48)
    PSX_BLOCK(ctx, 0x8004AB48, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, OVERLAY_C_STEP, 0x8004AB50);
    }
    PSX_RESUME(0x8004AB50)
    PSX_BLOCK(ctx, 0x8004AB50, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AB5C);
    }
    PSX_RESUME(0x8004AB5C) // a side at 0xBC: step 30, else 10
    PSX_BLOCK(ctx, 0x8004AB5C, 4) {
        la(ctx, A0, SIDE_RECORD0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SIDE_AT_BC, 0x8004AB6C);
    }
    PSX_RESUME(0x8004AB6C)
    PSX_BLOCK(ctx, 0x8004AB6C, 2) {
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004AA98, 0x8004AB74);
    }
    PSX_RESUME(0x8004AB74)
    PSX_BLOCK(ctx, 0x8004AB74, 4) {
        la(ctx, A0, SIDE_RECORD1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SIDE_AT_BC, 0x8004AB84);
    }
    PSX_RESUME(0x8004AB84)
    PSX_BLOCK(ctx, 0x8004AB84, 2) {
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004AA98, 0x8004AA88);
    }

    // ---- step 20: as step 0 with overlay D, no comparison ----
    PSX_RESUME(0x8004AB8C)
    PSX_BLOCK(ctx, 0x8004AB8C, 7) {
        FLOW_TRY(tint_args(ctx, 10, 4, 255));
        PSX_CALL(ctx, TINT, 0x8004ABA8);
    }
    PSX_RESUME(0x8004ABA8)
    PSX_BLOCK(ctx, 0x8004ABA8, 3) {
        li(ctx, A0, 30);
        steps(ctx, 1); // jal
        li(ctx, A1, 3);
        PSX_CALL(ctx, SLOW_DOWN, 0x8004ABB4);
    }
    PSX_RESUME(0x8004ABB4)
    PSX_BLOCK(ctx, 0x8004ABB4, 6) {
        sb_abs(ctx, ZERO, SIDE_RECORD0 + SR_2BD);
        sb_abs(ctx, ZERO, SIDE_RECORD1 + SR_2BD);
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, TIMER_RUN, 0x8004ABCC);
    }
    PSX_RESUME(0x8004ABCC)
    PSX_BLOCK(ctx, 0x8004ABCC, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004ABD4);
    }
    PSX_RESUME(0x8004ABD4)
    PSX_BLOCK(ctx, 0x8004ABD4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_OVERLAY_D, 0x8004ABDC);
    }
    PSX_RESUME(0x8004ABDC)
    PSX_BLOCK(ctx, 0x8004ABDC, 4) {
        move_to(ctx, 21);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 21: overlay D until finished, then the test of step 1 ----
    PSX_RESUME(0x8004ABEC)
    PSX_BLOCK(ctx, 0x8004ABEC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, OVERLAY_D_STEP, 0x8004ABF4);
    }
    PSX_RESUME(0x8004ABF4)
    PSX_BLOCK(ctx, 0x8004ABF4, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AB5C);
    }

    // ---- step 30: overlays D and E, short yellow tint, byte 0x80091FD0 := 1 ----
    PSX_RESUME(0x8004AC00)
    PSX_BLOCK(ctx, 0x8004AC00, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_OVERLAY_D, 0x8004AC08);
    }
    PSX_RESUME(0x8004AC08)
    PSX_BLOCK(ctx, 0x8004AC08, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_OVERLAY_E, 0x8004AC10);
    }
    PSX_RESUME(0x8004AC10)
    PSX_BLOCK(ctx, 0x8004AC10, 9) {
        li(ctx, V0, 31);
        sb_at(ctx, V0, GP, GP_STEP);
        FLOW_TRY(tint_args(ctx, 2, 2, 0));
        PSX_CALL(ctx, TINT, 0x8004AC34);
    }
    PSX_RESUME(0x8004AC34)
    PSX_BLOCK(ctx, 0x8004AC34, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, SET_FD0, 0x8004AC3C);
    }
    PSX_RESUME(0x8004AC3C)
    PSX_BLOCK(ctx, 0x8004AC3C, 2) {
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 31: overlay E until finished, then step 10 ----
    PSX_RESUME(0x8004AC44)
    PSX_BLOCK(ctx, 0x8004AC44, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, OVERLAY_E_STEP, 0x8004AC4C);
    }
    PSX_RESUME(0x8004AC4C)
    PSX_BLOCK(ctx, 0x8004AC4C, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AA88);
    }

    // ---- step 10: result of the round ----
    PSX_RESUME(0x8004AC58)
    PSX_BLOCK(ctx, 0x8004AC58, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_WINNER, 0x8004AC60);
    }
    PSX_RESUME(0x8004AC60)
    PSX_BLOCK(ctx, 0x8004AC60, 6 + SIDE_RECORD_OF) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, SIDE_RECORD_OF);
        set(ctx, S2, SIDE_RECORD0 + SIDE_RECORD_BYTES * reg(ctx, S1));
        lbu_at(ctx, V0, S2, SR_COMPUTER);
        li(ctx, V1, 1);
        steps(ctx, 3); // nop; bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004ACD8, 0x8004AC94);
    }
    PSX_RESUME(0x8004AC94)
    PSX_BLOCK(ctx, 0x8004AC94, 5) {
        lbu_at(ctx, V0, S2, SR_WINS);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004ACB8, 0x8004ACA8);
    }
    PSX_RESUME(0x8004ACA8)
    PSX_BLOCK(ctx, 0x8004ACA8, 4) {
        FLOW_TRY(sw_abs(ctx, ZERO, SIDE_RECORD1 + SR_WORD24));
        FLOW_TRY(sw_abs(ctx, ZERO, SIDE_RECORD0 + SR_WORD24));
        PSX_GOTO(ctx, 0x8004ACB8);
    }
    PSX_RESUME(0x8004ACB8)
    PSX_BLOCK(ctx, 0x8004ACB8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, MATCH_RESULT, 0x8004ACC0);
    }
    PSX_RESUME(0x8004ACC0)
    PSX_BLOCK(ctx, 0x8004ACC0, 2) {
        steps(ctx, 2); // bne v0, s1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S1), 0x8004AAA8, 0x8004ACC8);
    }
    PSX_RESUME(0x8004ACC8) // sequence C at step 10 next frame
    PSX_BLOCK(ctx, 0x8004ACC8, 4) {
        li(ctx, V0, SELECT_C);
        sb_at(ctx, V0, GP, GP_SELECTOR);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004AA68);
    }
    PSX_RESUME(0x8004ACD8)
    PSX_BLOCK(ctx, 0x8004ACD8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_BONUS, 0x8004ACE0);
    }
    PSX_RESUME(0x8004ACE0)
    PSX_BLOCK(ctx, 0x8004ACE0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULT_RECTS, 0x8004ACE8);
    }
    PSX_RESUME(0x8004ACE8)
    PSX_BLOCK(ctx, 0x8004ACE8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULTS, 0x8004ACF0);
    }
    PSX_RESUME(0x8004ACF0)
    PSX_BLOCK(ctx, 0x8004ACF0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, IS_FD0, 0x8004ACF8);
    }
    PSX_RESUME(0x8004ACF8)
    PSX_BLOCK(ctx, 0x8004ACF8, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1
        const bool none = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, A0, 0);
        PSX_BRANCH(ctx, none, 0x8004AD08, 0x8004AD04);
    }
    PSX_RESUME(0x8004AD04)
    PSX_BLOCK(ctx, 0x8004AD04, 1) {
        li(ctx, A0, BONUS_1);
        PSX_GOTO(ctx, 0x8004AD08);
    }
    PSX_RESUME(0x8004AD08)
    PSX_BLOCK(ctx, 0x8004AD08, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SHOW_BONUS_1, 0x8004AD10);
    }
    PSX_RESUME(0x8004AD10)
    PSX_BLOCK(ctx, 0x8004AD10, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, IS_FCF, 0x8004AD18);
    }
    PSX_RESUME(0x8004AD18)
    PSX_BLOCK(ctx, 0x8004AD18, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1); // bne v0, v1
        const bool none = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, A0, 0);
        PSX_BRANCH(ctx, none, 0x8004AD28, 0x8004AD24);
    }
    PSX_RESUME(0x8004AD24)
    PSX_BLOCK(ctx, 0x8004AD24, 1) {
        li(ctx, A0, BONUS_2);
        PSX_GOTO(ctx, 0x8004AD28);
    }
    PSX_RESUME(0x8004AD28)
    PSX_BLOCK(ctx, 0x8004AD28, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SHOW_BONUS_2, 0x8004AD30);
    }
    PSX_RESUME(0x8004AD30)
    PSX_BLOCK(ctx, 0x8004AD30, 4) {
        move_to(ctx, 11);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 11: bonus panel once byte 0x80091FDA is 1 ----
    PSX_RESUME(0x8004AD40)
    PSX_BLOCK(ctx, 0x8004AD40, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_FDA, 0x8004AD48);
    }
    PSX_RESUME(0x8004AD48)
    PSX_BLOCK(ctx, 0x8004AD48, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AD54);
    }
    PSX_RESUME(0x8004AD54)
    PSX_BLOCK(ctx, 0x8004AD54, 6) {
        record_args(ctx);
        PSX_CALL(ctx, BONUS_STEP, 0x8004AD6C);
    }
    PSX_RESUME(0x8004AD6C)
    PSX_BLOCK(ctx, 0x8004AD6C, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AD78);
    }
    PSX_RESUME(0x8004AD78)
    PSX_BLOCK(ctx, 0x8004AD78, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, MATCH_RESULT, 0x8004AD80);
    }
    PSX_RESUME(0x8004AD80)
    PSX_BLOCK(ctx, 0x8004AD80, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004AAA8, 0x8004AD8C);
    }
    PSX_RESUME(0x8004AD8C)
    PSX_BLOCK(ctx, 0x8004AD8C, 2) {
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004ADA4, 0x8004AD94);
    }
    PSX_RESUME(0x8004AD94)
    PSX_BLOCK(ctx, 0x8004AD94, 4) {
        FLOW_TRY(sw_abs(ctx, ZERO, SIDE_RECORD1 + SR_WORD24));
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004ADAC);
    }
    PSX_RESUME(0x8004ADA4)
    PSX_BLOCK(ctx, 0x8004ADA4, 2) {
        FLOW_TRY(sw_abs(ctx, ZERO, SIDE_RECORD0 + SR_WORD24));
        PSX_GOTO(ctx, 0x8004ADAC);
    }
    PSX_RESUME(0x8004ADAC) // sequence C at step 0 next frame
    PSX_BLOCK(ctx, 0x8004ADAC, 5) {
        li(ctx, V0, SELECT_C);
        sb_at(ctx, V0, GP, GP_SELECTOR);
        sb_at(ctx, ZERO, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 40: curtain built and reset ----
    PSX_RESUME(0x8004ADC0)
    PSX_BLOCK(ctx, 0x8004ADC0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_CURTAIN_HALVES, 0x8004ADC8);
    }
    PSX_RESUME(0x8004ADC8)
    PSX_BLOCK(ctx, 0x8004ADC8, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RESET_CURTAIN, 0x8004ADD0);
    }
    PSX_RESUME(0x8004ADD0)
    PSX_BLOCK(ctx, 0x8004ADD0, 4) {
        move_to(ctx, 41);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 41: curtain opening, then sequence A at step 30 with answer 1 ----
    PSX_RESUME(0x8004ADE0)
    PSX_BLOCK(ctx, 0x8004ADE0, 6) {
        record_args(ctx);
        PSX_CALL(ctx, CURTAIN_OPENING, 0x8004ADF8);
    }
    PSX_RESUME(0x8004ADF8)
    PSX_BLOCK(ctx, 0x8004ADF8, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AE04);
    }
    PSX_RESUME(0x8004AE04)
    PSX_BLOCK(ctx, 0x8004AE04, 5) {
        sb_at(ctx, ZERO, GP, GP_SELECTOR);
        li(ctx, V0, 30);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 1); // b RET
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8004AA6C);
    }

    // ---- step 60: match-end panels built ----
    PSX_RESUME(0x8004AE18)
    PSX_BLOCK(ctx, 0x8004AE18, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, ENABLE_CONTROLS, 0x8004AE20);
    }
    PSX_RESUME(0x8004AE20)
    PSX_BLOCK(ctx, 0x8004AE20, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_PANEL, 0x8004AE28);
    }
    PSX_RESUME(0x8004AE28)
    PSX_BLOCK(ctx, 0x8004AE28, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULT_RECTS, 0x8004AE30);
    }
    PSX_RESUME(0x8004AE30)
    PSX_BLOCK(ctx, 0x8004AE30, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULTS, 0x8004AE38);
    }
    PSX_RESUME(0x8004AE38)
    PSX_BLOCK(ctx, 0x8004AE38, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_SECOND_PANEL, 0x8004AE40);
    }
    PSX_RESUME(0x8004AE40)
    PSX_BLOCK(ctx, 0x8004AE40, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_NAME_PANEL, 0x8004AE48);
    }
    PSX_RESUME(0x8004AE48)
    PSX_BLOCK(ctx, 0x8004AE48, 4) {
        move_to(ctx, 61);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 61: name panel until finished and byte 0x80091FDB is 1 ----
    PSX_RESUME(0x8004AE58)
    PSX_BLOCK(ctx, 0x8004AE58, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, NAME_PANEL_STEP, 0x8004AE60);
    }
    PSX_RESUME(0x8004AE60)
    PSX_BLOCK(ctx, 0x8004AE60, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AE6C);
    }
    PSX_RESUME(0x8004AE6C)
    PSX_BLOCK(ctx, 0x8004AE6C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_FDB, 0x8004AE74);
    }
    PSX_RESUME(0x8004AE74)
    PSX_BLOCK(ctx, 0x8004AE74, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AE80);
    }
    PSX_RESUME(0x8004AE80)
    PSX_BLOCK(ctx, 0x8004AE80, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_WINNER, 0x8004AE88);
    }
    PSX_RESUME(0x8004AE88)
    PSX_BLOCK(ctx, 0x8004AE88, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004AA88, 0x8004AE94);
    }
    PSX_RESUME(0x8004AE94)
    PSX_BLOCK(ctx, 0x8004AE94, 4) {
        move_to(ctx, 50);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 50: panels rebuilt, counter against the round-win target ----
    PSX_RESUME(0x8004AEA4)
    PSX_BLOCK(ctx, 0x8004AEA4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_PANEL, 0x8004AEAC);
    }
    PSX_RESUME(0x8004AEAC)
    PSX_BLOCK(ctx, 0x8004AEAC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULT_RECTS, 0x8004AEB4);
    }
    PSX_RESUME(0x8004AEB4)
    PSX_BLOCK(ctx, 0x8004AEB4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULTS, 0x8004AEBC);
    }
    PSX_RESUME(0x8004AEBC)
    PSX_BLOCK(ctx, 0x8004AEBC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_NAME_PANEL, 0x8004AEC4);
    }
    PSX_RESUME(0x8004AEC4)
    PSX_BLOCK(ctx, 0x8004AEC4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_SECOND_PANEL, 0x8004AECC);
    }
    PSX_RESUME(0x8004AECC)
    PSX_BLOCK(ctx, 0x8004AECC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_FCE, 0x8004AED4);
    }
    PSX_RESUME(0x8004AED4)
    PSX_BLOCK(ctx, 0x8004AED4, 3) {
        li(ctx, S1, reg(ctx, V0) + 1);
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1) & 0xFF);
        PSX_CALL(ctx, SET_FCE, 0x8004AEE0);
    }
    PSX_RESUME(0x8004AEE0)
    PSX_BLOCK(ctx, 0x8004AEE0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, WIN_TARGET, 0x8004AEE8);
    }
    PSX_RESUME(0x8004AEE8)
    PSX_BLOCK(ctx, 0x8004AEE8, 2) {
        steps(ctx, 2); // bne v0, s1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S1), 0x8004AF18, 0x8004AEF0);
    }
    PSX_RESUME(0x8004AEF0)
    PSX_BLOCK(ctx, 0x8004AEF0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, WIN_TARGET, 0x8004AEF8);
    }
    PSX_RESUME(0x8004AEF8)
    PSX_BLOCK(ctx, 0x8004AEF8, 5) {
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_abs(ctx, V0, SIDE_RECORD0 + SR_WINS);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, WIN_TARGET, 0x8004AF0C);
    }
    PSX_RESUME(0x8004AF0C)
    PSX_BLOCK(ctx, 0x8004AF0C, 3) {
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_abs(ctx, V0, SIDE_RECORD1 + SR_WINS);
        PSX_GOTO(ctx, 0x8004AF18);
    }
    PSX_RESUME(0x8004AF18)
    PSX_BLOCK(ctx, 0x8004AF18, 4) {
        move_to(ctx, 51);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 51: second panel until finished, then step 70 or 40 ----
    PSX_RESUME(0x8004AF28)
    PSX_BLOCK(ctx, 0x8004AF28, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SECOND_PANEL_STEP, 0x8004AF30);
    }
    PSX_RESUME(0x8004AF30)
    PSX_BLOCK(ctx, 0x8004AF30, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AF3C);
    }
    PSX_RESUME(0x8004AF3C)
    PSX_BLOCK(ctx, 0x8004AF3C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, ROUNDS_DONE, 0x8004AF44);
    }
    PSX_RESUME(0x8004AF44)
    PSX_BLOCK(ctx, 0x8004AF44, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AAA8, 0x8004AF50);
    }
    PSX_RESUME(0x8004AF50)
    PSX_BLOCK(ctx, 0x8004AF50, 4) {
        move_to(ctx, 70);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 70: panels rebuilt with the third panel ----
    PSX_RESUME(0x8004AF60)
    PSX_BLOCK(ctx, 0x8004AF60, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_PANEL, 0x8004AF68);
    }
    PSX_RESUME(0x8004AF68)
    PSX_BLOCK(ctx, 0x8004AF68, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULT_RECTS, 0x8004AF70);
    }
    PSX_RESUME(0x8004AF70)
    PSX_BLOCK(ctx, 0x8004AF70, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_RESULTS, 0x8004AF78);
    }
    PSX_RESUME(0x8004AF78)
    PSX_BLOCK(ctx, 0x8004AF78, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_NAME_PANEL, 0x8004AF80);
    }
    PSX_RESUME(0x8004AF80)
    PSX_BLOCK(ctx, 0x8004AF80, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_SECOND_PANEL, 0x8004AF88);
    }
    PSX_RESUME(0x8004AF88)
    PSX_BLOCK(ctx, 0x8004AF88, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, BUILD_THIRD_PANEL, 0x8004AF90);
    }
    PSX_RESUME(0x8004AF90)
    PSX_BLOCK(ctx, 0x8004AF90, 4) {
        move_to(ctx, 71);
        PSX_GOTO(ctx, 0x8004AA68);
    }

    // ---- step 71: third panel until finished, then sequence C at step 10 ----
    PSX_RESUME(0x8004AFA0)
    PSX_BLOCK(ctx, 0x8004AFA0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, THIRD_PANEL_STEP, 0x8004AFA8);
    }
    PSX_RESUME(0x8004AFA8)
    PSX_BLOCK(ctx, 0x8004AFA8, 3) {
        PSX_BRANCH(ctx, waiting(ctx), 0x8004AA68, 0x8004AFB4);
    }
    PSX_RESUME(0x8004AFB4)
    PSX_BLOCK(ctx, 0x8004AFB4, 6) {
        li(ctx, V0, SELECT_C);
        sb_at(ctx, V0, GP, GP_SELECTOR);
        li(ctx, V0, 10);
        sb_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // b END; nop
        PSX_GOTO(ctx, 0x8004AA68);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
