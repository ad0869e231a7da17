// Condition routines from 0x8002B1A4: held directions, exact and newly pressed buttons, double
// taps and framed side tests.
// Each routine answers one side condition for the side the evaluator published: it reads the
// input record (and the side record) through the published words and stores 1 to the verdict
// when its test holds; the 1 comes from the deciding branch's delay slot on both paths. Pieces of
// a longer test run on into the next routine in address order or branch to a later piece, and
// take the registers the piece before them set.
#include "conditions.h"

namespace game_records {

using namespace rk;

// Verdict 1 when word +0x8 == 0x0.
//@psx routine game_records::held_word_is_0 0x8002B1A4:0x24
//@psx game 0x8002B1A4 game_records::held_word_is_0
//@psx game-resume 0x8002B1BC game_records::held_word_is_0
//@psx game-resume 0x8002B1C0 game_records::held_word_is_0
void held_word_is_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B1A4)
    PSX_BLOCK(ctx, 0x8002B1A4, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lw_at(ctx, V1, V0, 0x8));
        li(ctx, V0, 0x0);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B1BC, 0x8002B1C0);
    }
    PSX_RESUME(0x8002B1BC)
    PSX_BLOCK(ctx, 0x8002B1BC, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B1C0);
    }
    PSX_RESUME(0x8002B1C0)
    PSX_BLOCK(ctx, 0x8002B1C0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0xE & 0x1000 non-zero.
//@psx routine game_records::newly_set_has_1000 0x8002B1C8:0x28
//@psx game 0x8002B1C8 game_records::newly_set_has_1000
//@psx game-resume 0x8002B1E4 game_records::newly_set_has_1000
//@psx game-resume 0x8002B1E8 game_records::newly_set_has_1000
void newly_set_has_1000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B1C8)
    PSX_BLOCK(ctx, 0x8002B1C8, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0xE));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x1000u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B1E4, 0x8002B1E8);
    }
    PSX_RESUME(0x8002B1E4)
    PSX_BLOCK(ctx, 0x8002B1E4, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B1E8);
    }
    PSX_RESUME(0x8002B1E8)
    PSX_BLOCK(ctx, 0x8002B1E8, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Word +8 & 0x3000 == 0x3000 (up and forward held): v0 := ConditionInput; runs on.
//@psx routine game_records::up_forward_held 0x8002B1F0:0x4
//@psx game 0x8002B1F0 game_records::up_forward_held
void up_forward_held(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B1F0)
    PSX_BLOCK(ctx, 0x8002B1F0, 1) {
        RECORDS_TRY(load_input(ctx, V0));
        PSX_RUN_ON(ctx, 0x8002B1F4);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: v0 = the input record; v0 := word +8, v1 := 0x3000; runs on.
//@psx routine game_records::up_forward_load 0x8002B1F4:0xC
//@psx game 0x8002B1F4 game_records::up_forward_load
void up_forward_load(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B1F4)
    PSX_BLOCK(ctx, 0x8002B1F4, 3) {
        RECORDS_TRY(lw_at(ctx, V0, V0, 8));
        steps(ctx, 1);  // nop
        li(ctx, V1, 0x3000);
        PSX_RUN_ON(ctx, 0x8002B200);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: v0 & 0x3000 == v1 goes on to the store, else to the return; v0 := 1.
//@psx routine game_records::up_forward_decide 0x8002B200:0xC
//@psx game 0x8002B200 game_records::up_forward_decide
void up_forward_decide(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B200)
    PSX_BLOCK(ctx, 0x8002B200, 3) {
        li(ctx, V0, reg(ctx, V0) & 0x3000u);
        const bool holds = reg(ctx, V0) == reg(ctx, V1);
        decide(ctx);
        PSX_JUMP(ctx, holds ? 0x8002B20Cu : 0x8002B210u);
    }
    PSX_ROUTINE_END(ctx)
}

// Store entry: verdict := v0; runs on into the return.
//@psx routine game_records::up_forward_store 0x8002B20C:0x4
//@psx game 0x8002B20C game_records::up_forward_store
void up_forward_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B20C)
    PSX_BLOCK(ctx, 0x8002B20C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002B210);
    }
    PSX_ROUTINE_END(ctx)
}

// The return of the up-and-forward chain.
//@psx routine game_records::up_forward_return 0x8002B210:0x8
//@psx game 0x8002B210 game_records::up_forward_return
void up_forward_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B210)
    PSX_BLOCK(ctx, 0x8002B210, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x8 & 0x9000 == 0x9000.
//@psx routine game_records::held_word_all_9000 0x8002B218:0x28
//@psx game 0x8002B218 game_records::held_word_all_9000
//@psx game-resume 0x8002B234 game_records::held_word_all_9000
//@psx game-resume 0x8002B238 game_records::held_word_all_9000
void held_word_all_9000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B218)
    PSX_BLOCK(ctx, 0x8002B218, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lw_at(ctx, V0, V0, 0x8));
        li(ctx, V1, 0x9000);
        li(ctx, V0, reg(ctx, V0) & 0x9000u);
        const bool holds = reg(ctx, V0) == reg(ctx, V1);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B234, 0x8002B238);
    }
    PSX_RESUME(0x8002B234)
    PSX_BLOCK(ctx, 0x8002B234, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B238);
    }
    PSX_RESUME(0x8002B238)
    PSX_BLOCK(ctx, 0x8002B238, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Half +8 & 0x4000 non-zero (down held): v0 := half +8; runs on.
//@psx routine game_records::down_held 0x8002B240:0xC
//@psx game 0x8002B240 game_records::down_held
void down_held(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B240)
    PSX_BLOCK(ctx, 0x8002B240, 3) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 8));
        PSX_RUN_ON(ctx, 0x8002B24C);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: v0 = half +8; v0 & 0x4000 goes on to the store, else to the return; v0 := 1 (the delay slot is the constant entry).
//@psx routine game_records::down_held_decide 0x8002B24C:0x10
//@psx game 0x8002B24C game_records::down_held_decide
void down_held_decide(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B24C)
    PSX_BLOCK(ctx, 0x8002B24C, 4) {
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x4000u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_JUMP(ctx, holds ? 0x8002B25Cu : 0x8002B260u);
    }
    PSX_ROUTINE_END(ctx)
}

// Constant entry: v0 := 1; runs on into the store.
//@psx routine game_records::down_held_constant 0x8002B258:0x4
//@psx game 0x8002B258 game_records::down_held_constant
void down_held_constant(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B258)
    PSX_BLOCK(ctx, 0x8002B258, 1) {
        li(ctx, V0, 1);
        PSX_RUN_ON(ctx, 0x8002B25C);
    }
    PSX_ROUTINE_END(ctx)
}

// Store entry: verdict := v0; runs on into the return.
//@psx routine game_records::down_held_store 0x8002B25C:0x4
//@psx game 0x8002B25C game_records::down_held_store
void down_held_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B25C)
    PSX_BLOCK(ctx, 0x8002B25C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002B260);
    }
    PSX_ROUTINE_END(ctx)
}

// The return of the down-held chain.
//@psx routine game_records::down_held_return 0x8002B260:0x8
//@psx game 0x8002B260 game_records::down_held_return
void down_held_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B260)
    PSX_BLOCK(ctx, 0x8002B260, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Half +8 == 0x2000 (forward alone): on to the store, else to the return; v0 := 1 (the delay slot is the constant entry).
//@psx routine game_records::forward_only_held 0x8002B268:0x18
//@psx game 0x8002B268 game_records::forward_only_held
void forward_only_held(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B268)
    PSX_BLOCK(ctx, 0x8002B268, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 8));
        li(ctx, V0, 0x2000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_JUMP(ctx, holds ? 0x8002B280u : 0x8002B284u);
    }
    PSX_ROUTINE_END(ctx)
}

// Constant entry: v0 := 1; runs on into the store.
//@psx routine game_records::forward_only_constant 0x8002B27C:0x4
//@psx game 0x8002B27C game_records::forward_only_constant
void forward_only_constant(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B27C)
    PSX_BLOCK(ctx, 0x8002B27C, 1) {
        li(ctx, V0, 1);
        PSX_RUN_ON(ctx, 0x8002B280);
    }
    PSX_ROUTINE_END(ctx)
}

// Store entry: verdict := v0; runs on into the return.
//@psx routine game_records::forward_only_store 0x8002B280:0x4
//@psx game 0x8002B280 game_records::forward_only_store
void forward_only_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B280)
    PSX_BLOCK(ctx, 0x8002B280, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002B284);
    }
    PSX_ROUTINE_END(ctx)
}

// The return of the forward-alone test; its delay slot is the empty entry after it.
//@psx routine game_records::forward_only_return 0x8002B284:0x8
//@psx game 0x8002B284 game_records::forward_only_return
void forward_only_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B284)
    PSX_BLOCK(ctx, 0x8002B284, 2) {
        steps(ctx, 2);  // jr ra; delay slot without effect
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Empty entry (a delay slot without effect): runs on into the back-alone test.
//@psx routine game_records::back_only_empty 0x8002B288:0x4
//@psx game 0x8002B288 game_records::back_only_empty
void back_only_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B288)
    PSX_BLOCK(ctx, 0x8002B288, 1) {
        steps(ctx, 1);  // no effect
        PSX_RUN_ON(ctx, 0x8002B28C);
    }
    PSX_ROUTINE_END(ctx)
}

// Half +8 == 0x8000 (back alone): v0 := ConditionInput; runs on.
//@psx routine game_records::back_only_held 0x8002B28C:0x8
//@psx game 0x8002B28C game_records::back_only_held
void back_only_held(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B28C)
    PSX_BLOCK(ctx, 0x8002B28C, 2) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        PSX_RUN_ON(ctx, 0x8002B294);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: v0 = the input record; v1 := half +8, v0 := 0x8000; runs on.
//@psx routine game_records::back_only_load 0x8002B294:0x8
//@psx game 0x8002B294 game_records::back_only_load
void back_only_load(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B294)
    PSX_BLOCK(ctx, 0x8002B294, 2) {
        RECORDS_TRY(lhu_at(ctx, V1, V0, 8));
        li(ctx, V0, 0x8000);
        PSX_RUN_ON(ctx, 0x8002B29C);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: v1 == v0 stores v0 := 1; runs on into the return.
//@psx routine game_records::back_only_decide 0x8002B29C:0xC
//@psx game 0x8002B29C game_records::back_only_decide
//@psx game-resume 0x8002B2A4 game_records::back_only_decide
void back_only_decide(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B29C)
    PSX_BLOCK(ctx, 0x8002B29C, 2) {
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH_OUT(ctx, !holds, 0x8002B2A8, 0x8002B2A4);
    }
    PSX_RESUME(0x8002B2A4)
    PSX_BLOCK(ctx, 0x8002B2A4, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002B2A8);
    }
    PSX_ROUTINE_END(ctx)
}

// The return of the back-alone chain.
//@psx routine game_records::back_only_return 0x8002B2A8:0x8
//@psx game 0x8002B2A8 game_records::back_only_return
void back_only_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2A8)
    PSX_BLOCK(ctx, 0x8002B2A8, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Half +8 == 0x8000 and side byte +0x147 bit 0x01: v0 := ConditionInput; runs on.
//@psx routine game_records::back_side_bit 0x8002B2B0:0x4
//@psx game 0x8002B2B0 game_records::back_side_bit
void back_side_bit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2B0)
    PSX_BLOCK(ctx, 0x8002B2B0, 1) {
        RECORDS_TRY(load_input(ctx, V0));
        PSX_RUN_ON(ctx, 0x8002B2B4);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: v0 = the input record; opens the frame (ra +16); half +8 == 0x8000 goes on to the call, else to the frame restore.
//@psx routine game_records::back_side_bit_test 0x8002B2B4:0x18
//@psx game 0x8002B2B4 game_records::back_side_bit_test
void back_side_bit_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2B4)
    PSX_BLOCK(ctx, 0x8002B2B4, 6) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, RA, SP, 16));
        RECORDS_TRY(lhu_at(ctx, V1, V0, 8));
        li(ctx, V0, 0x8000);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_JUMP(ctx, reg(ctx, V1) == reg(ctx, V0) ? 0x8002B2CCu : 0x8002B2E4u);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: a0 := ConditionSide; calls the side-bit test (its delay slot is the empty entry after it).
//@psx routine game_records::back_side_bit_call 0x8002B2CC:0xC
//@psx game 0x8002B2CC game_records::back_side_bit_call
void back_side_bit_call(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2CC)
    PSX_BLOCK(ctx, 0x8002B2CC, 3) {
        RECORDS_TRY(load_side(ctx, A0));
        steps(ctx, 2);  // jal; delay slot
        PSX_CALL(ctx, SIDE_BIT_147, 0x8002B2D8);
    }
    PSX_ROUTINE_END(ctx)
}

// Empty entry (the call's delay slot): runs on.
//@psx routine game_records::back_side_bit_empty 0x8002B2D4:0x4
//@psx game 0x8002B2D4 game_records::back_side_bit_empty
void back_side_bit_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2D4)
    PSX_BLOCK(ctx, 0x8002B2D4, 1) {
        steps(ctx, 1);  // no effect
        PSX_RUN_ON(ctx, 0x8002B2D8);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: v0 (the side bit) non-zero stores 1; runs on into the frame restore.
//@psx routine game_records::back_side_bit_decide 0x8002B2D8:0xC
//@psx game 0x8002B2D8 game_records::back_side_bit_decide
//@psx game-resume 0x8002B2E0 game_records::back_side_bit_decide
void back_side_bit_decide(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2D8)
    PSX_BLOCK(ctx, 0x8002B2D8, 2) {
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH_OUT(ctx, !holds, 0x8002B2E4, 0x8002B2E0);
    }
    PSX_RESUME(0x8002B2E0)
    PSX_BLOCK(ctx, 0x8002B2E0, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002B2E4);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: ra := the frame's word +16; runs on.
//@psx routine game_records::back_side_bit_restore 0x8002B2E4:0x4
//@psx game 0x8002B2E4 game_records::back_side_bit_restore
void back_side_bit_restore(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2E4)
    PSX_BLOCK(ctx, 0x8002B2E4, 1) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 16));
        PSX_RUN_ON(ctx, 0x8002B2E8);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: releases the 24-byte frame and returns.
//@psx routine game_records::back_side_bit_return 0x8002B2E8:0xC
//@psx game 0x8002B2E8 game_records::back_side_bit_return
void back_side_bit_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2E8)
    PSX_BLOCK(ctx, 0x8002B2E8, 3) {
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 == 0x4.
//@psx routine game_records::new_buttons_is_4 0x8002B2F4:0x24
//@psx game 0x8002B2F4 game_records::new_buttons_is_4
//@psx game-resume 0x8002B30C game_records::new_buttons_is_4
//@psx game-resume 0x8002B310 game_records::new_buttons_is_4
void new_buttons_is_4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B2F4)
    PSX_BLOCK(ctx, 0x8002B2F4, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x4);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B30C, 0x8002B310);
    }
    PSX_RESUME(0x8002B30C)
    PSX_BLOCK(ctx, 0x8002B30C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B310);
    }
    PSX_RESUME(0x8002B310)
    PSX_BLOCK(ctx, 0x8002B310, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 == 0x8.
//@psx routine game_records::new_buttons_is_8 0x8002B318:0x24
//@psx game 0x8002B318 game_records::new_buttons_is_8
//@psx game-resume 0x8002B330 game_records::new_buttons_is_8
//@psx game-resume 0x8002B334 game_records::new_buttons_is_8
void new_buttons_is_8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B318)
    PSX_BLOCK(ctx, 0x8002B318, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x8);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B330, 0x8002B334);
    }
    PSX_RESUME(0x8002B330)
    PSX_BLOCK(ctx, 0x8002B330, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B334);
    }
    PSX_RESUME(0x8002B334)
    PSX_BLOCK(ctx, 0x8002B334, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x108 == 0x2000.
//@psx routine game_records::tap_is_2000 0x8002B33C:0x24
//@psx game 0x8002B33C game_records::tap_is_2000
//@psx game-resume 0x8002B354 game_records::tap_is_2000
//@psx game-resume 0x8002B358 game_records::tap_is_2000
void tap_is_2000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B33C)
    PSX_BLOCK(ctx, 0x8002B33C, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lw_at(ctx, V1, V0, 0x108));
        li(ctx, V0, 0x2000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B354, 0x8002B358);
    }
    PSX_RESUME(0x8002B354)
    PSX_BLOCK(ctx, 0x8002B354, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B358);
    }
    PSX_RESUME(0x8002B358)
    PSX_BLOCK(ctx, 0x8002B358, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x108 == 0x8000.
//@psx routine game_records::tap_is_8000 0x8002B360:0x24
//@psx game 0x8002B360 game_records::tap_is_8000
//@psx game-resume 0x8002B378 game_records::tap_is_8000
//@psx game-resume 0x8002B37C game_records::tap_is_8000
void tap_is_8000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B360)
    PSX_BLOCK(ctx, 0x8002B360, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lw_at(ctx, V1, V0, 0x108));
        li(ctx, V0, 0x8000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B378, 0x8002B37C);
    }
    PSX_RESUME(0x8002B378)
    PSX_BLOCK(ctx, 0x8002B378, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B37C);
    }
    PSX_RESUME(0x8002B37C)
    PSX_BLOCK(ctx, 0x8002B37C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Tap word 0x2000 with side state 0 without 3: v0 := ConditionInput; runs on into the body.
//@psx routine game_records::tap_forward_side_ready 0x8002B384:0x4
//@psx game 0x8002B384 game_records::tap_forward_side_ready
void tap_forward_side_ready(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B384)
    PSX_BLOCK(ctx, 0x8002B384, 1) {
        RECORDS_TRY(load_input(ctx, V0));
        PSX_RUN_ON(ctx, 0x8002B388);
    }
    PSX_ROUTINE_END(ctx)
}

// Body: v0 = the input record. Word +0x108 == 0x2000, then the side's state test, then side byte +0x124 below +0x125. Frame 24: ra +16.
//@psx routine game_records::tap_forward_side_ready_body 0x8002B388:0x60
//@psx game 0x8002B388 game_records::tap_forward_side_ready_body
//@psx game-resume 0x8002B3A0 game_records::tap_forward_side_ready_body
//@psx game-resume 0x8002B3AC game_records::tap_forward_side_ready_body
//@psx game-resume 0x8002B3B4 game_records::tap_forward_side_ready_body
//@psx game-resume 0x8002B3D4 game_records::tap_forward_side_ready_body
//@psx game-resume 0x8002B3D8 game_records::tap_forward_side_ready_body
void tap_forward_side_ready_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B388)
    PSX_BLOCK(ctx, 0x8002B388, 6) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, RA, SP, 16));
        RECORDS_TRY(lw_at(ctx, V1, V0, 0x108));
        li(ctx, V0, 0x2000);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002B3A0, 0x8002B3D8);
    }
    PSX_RESUME(0x8002B3A0)
    PSX_BLOCK(ctx, 0x8002B3A0, 3) {
        RECORDS_TRY(load_side(ctx, A0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SIDE_STATE_0_WITHOUT_3, 0x8002B3AC);
    }
    PSX_RESUME(0x8002B3AC)
    PSX_BLOCK(ctx, 0x8002B3AC, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002B3D8, 0x8002B3B4);
    }
    PSX_RESUME(0x8002B3B4)
    PSX_BLOCK(ctx, 0x8002B3B4, 8) {
        RECORDS_TRY(load_side(ctx, V0));
        steps(ctx, 1);  // nop
        lbu_at(ctx, V1, V0, 0x124);
        lbu_at(ctx, V0, V0, 0x125);
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V1) < reg(ctx, V0) ? 1 : 0);
        decide(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002B3D4, 0x8002B3D8);
    }
    PSX_RESUME(0x8002B3D4)
    PSX_BLOCK(ctx, 0x8002B3D4, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B3D8);
    }
    PSX_RESUME(0x8002B3D8)
    PSX_BLOCK(ctx, 0x8002B3D8, 4) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Tap word 0x8000 with side state 0 without 3: v0 := ConditionInput; runs on into the body.
//@psx routine game_records::tap_back_side_ready 0x8002B3E8:0x4
//@psx game 0x8002B3E8 game_records::tap_back_side_ready
void tap_back_side_ready(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B3E8)
    PSX_BLOCK(ctx, 0x8002B3E8, 1) {
        RECORDS_TRY(load_input(ctx, V0));
        PSX_RUN_ON(ctx, 0x8002B3EC);
    }
    PSX_ROUTINE_END(ctx)
}

// Body: v0 = the input record. Word +0x108 == 0x8000, then the side's state test, then side byte +0x124 below +0x125. Frame 24: ra +16.
//@psx routine game_records::tap_back_side_ready_body 0x8002B3EC:0x60
//@psx game 0x8002B3EC game_records::tap_back_side_ready_body
//@psx game-resume 0x8002B404 game_records::tap_back_side_ready_body
//@psx game-resume 0x8002B410 game_records::tap_back_side_ready_body
//@psx game-resume 0x8002B418 game_records::tap_back_side_ready_body
//@psx game-resume 0x8002B438 game_records::tap_back_side_ready_body
//@psx game-resume 0x8002B43C game_records::tap_back_side_ready_body
void tap_back_side_ready_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B3EC)
    PSX_BLOCK(ctx, 0x8002B3EC, 6) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, RA, SP, 16));
        RECORDS_TRY(lw_at(ctx, V1, V0, 0x108));
        li(ctx, V0, 0x8000);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002B404, 0x8002B43C);
    }
    PSX_RESUME(0x8002B404)
    PSX_BLOCK(ctx, 0x8002B404, 3) {
        RECORDS_TRY(load_side(ctx, A0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SIDE_STATE_0_WITHOUT_3, 0x8002B410);
    }
    PSX_RESUME(0x8002B410)
    PSX_BLOCK(ctx, 0x8002B410, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002B43C, 0x8002B418);
    }
    PSX_RESUME(0x8002B418)
    PSX_BLOCK(ctx, 0x8002B418, 8) {
        RECORDS_TRY(load_side(ctx, V0));
        steps(ctx, 1);  // nop
        lbu_at(ctx, V1, V0, 0x124);
        lbu_at(ctx, V0, V0, 0x125);
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V1) < reg(ctx, V0) ? 1 : 0);
        decide(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002B438, 0x8002B43C);
    }
    PSX_RESUME(0x8002B438)
    PSX_BLOCK(ctx, 0x8002B438, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B43C);
    }
    PSX_RESUME(0x8002B43C)
    PSX_BLOCK(ctx, 0x8002B43C, 4) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 == 0x80.
//@psx routine game_records::new_buttons_is_80 0x8002B44C:0x24
//@psx game 0x8002B44C game_records::new_buttons_is_80
//@psx game-resume 0x8002B464 game_records::new_buttons_is_80
//@psx game-resume 0x8002B468 game_records::new_buttons_is_80
void new_buttons_is_80(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B44C)
    PSX_BLOCK(ctx, 0x8002B44C, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x80);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B464, 0x8002B468);
    }
    PSX_RESUME(0x8002B464)
    PSX_BLOCK(ctx, 0x8002B464, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B468);
    }
    PSX_RESUME(0x8002B468)
    PSX_BLOCK(ctx, 0x8002B468, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 == 0x40.
//@psx routine game_records::new_buttons_is_40 0x8002B470:0x24
//@psx game 0x8002B470 game_records::new_buttons_is_40
//@psx game-resume 0x8002B488 game_records::new_buttons_is_40
//@psx game-resume 0x8002B48C game_records::new_buttons_is_40
void new_buttons_is_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B470)
    PSX_BLOCK(ctx, 0x8002B470, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x40);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B488, 0x8002B48C);
    }
    PSX_RESUME(0x8002B488)
    PSX_BLOCK(ctx, 0x8002B488, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B48C);
    }
    PSX_RESUME(0x8002B48C)
    PSX_BLOCK(ctx, 0x8002B48C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x2000 and +0x12 == 0x80.
//@psx routine game_records::held_is_2000_new_buttons_is_80 0x8002B494:0x34
//@psx game 0x8002B494 game_records::held_is_2000_new_buttons_is_80
//@psx game-resume 0x8002B4AC game_records::held_is_2000_new_buttons_is_80
//@psx game-resume 0x8002B4BC game_records::held_is_2000_new_buttons_is_80
//@psx game-resume 0x8002B4C0 game_records::held_is_2000_new_buttons_is_80
void held_is_2000_new_buttons_is_80(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B494)
    PSX_BLOCK(ctx, 0x8002B494, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x2000u;
        li(ctx, A0, 0x80);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B4AC, 0x8002B4C0);
    }
    PSX_RESUME(0x8002B4AC)
    PSX_BLOCK(ctx, 0x8002B4AC, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B4BC, 0x8002B4C0);
    }
    PSX_RESUME(0x8002B4BC)
    PSX_BLOCK(ctx, 0x8002B4BC, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B4C0);
    }
    PSX_RESUME(0x8002B4C0)
    PSX_BLOCK(ctx, 0x8002B4C0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 == 0x10.
//@psx routine game_records::new_buttons_is_10 0x8002B4C8:0x24
//@psx game 0x8002B4C8 game_records::new_buttons_is_10
//@psx game-resume 0x8002B4E0 game_records::new_buttons_is_10
//@psx game-resume 0x8002B4E4 game_records::new_buttons_is_10
void new_buttons_is_10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B4C8)
    PSX_BLOCK(ctx, 0x8002B4C8, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x10);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B4E0, 0x8002B4E4);
    }
    PSX_RESUME(0x8002B4E0)
    PSX_BLOCK(ctx, 0x8002B4E0, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B4E4);
    }
    PSX_RESUME(0x8002B4E4)
    PSX_BLOCK(ctx, 0x8002B4E4, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 == 0x20.
//@psx routine game_records::new_buttons_is_20 0x8002B4EC:0x24
//@psx game 0x8002B4EC game_records::new_buttons_is_20
//@psx game-resume 0x8002B504 game_records::new_buttons_is_20
//@psx game-resume 0x8002B508 game_records::new_buttons_is_20
void new_buttons_is_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B4EC)
    PSX_BLOCK(ctx, 0x8002B4EC, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x20);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B504, 0x8002B508);
    }
    PSX_RESUME(0x8002B504)
    PSX_BLOCK(ctx, 0x8002B504, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B508);
    }
    PSX_RESUME(0x8002B508)
    PSX_BLOCK(ctx, 0x8002B508, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x2000 and +0x12 == 0x20.
//@psx routine game_records::held_is_2000_new_buttons_is_20 0x8002B510:0x34
//@psx game 0x8002B510 game_records::held_is_2000_new_buttons_is_20
//@psx game-resume 0x8002B528 game_records::held_is_2000_new_buttons_is_20
//@psx game-resume 0x8002B538 game_records::held_is_2000_new_buttons_is_20
//@psx game-resume 0x8002B53C game_records::held_is_2000_new_buttons_is_20
void held_is_2000_new_buttons_is_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B510)
    PSX_BLOCK(ctx, 0x8002B510, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x2000u;
        li(ctx, A0, 0x20);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B528, 0x8002B53C);
    }
    PSX_RESUME(0x8002B528)
    PSX_BLOCK(ctx, 0x8002B528, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B538, 0x8002B53C);
    }
    PSX_RESUME(0x8002B538)
    PSX_BLOCK(ctx, 0x8002B538, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B53C);
    }
    PSX_RESUME(0x8002B53C)
    PSX_BLOCK(ctx, 0x8002B53C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Half +8 == 0x8000 and +0x12 == 0x20: on to the store with v0 = 1, else to the return (the second delay slot is the constant entry).
//@psx routine game_records::back_button_20 0x8002B544:0x28
//@psx game 0x8002B544 game_records::back_button_20
//@psx game-resume 0x8002B55C game_records::back_button_20
void back_button_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B544)
    PSX_BLOCK(ctx, 0x8002B544, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        li(ctx, A0, 0x8000);
        RECORDS_TRY(lhu_at(ctx, V0, V1, 8));
        steps(ctx, 2);  // nop; bne v0, a0
        const bool first = reg(ctx, V0) == reg(ctx, A0);
        li(ctx, A0, 0x20);
        PSX_BRANCH_OUT(ctx, !first, 0x8002B570, 0x8002B55C);
    }
    PSX_RESUME(0x8002B55C)
    PSX_BLOCK(ctx, 0x8002B55C, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);  // nop
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_JUMP(ctx, holds ? 0x8002B56Cu : 0x8002B570u);
    }
    PSX_ROUTINE_END(ctx)
}

// Constant entry: v0 := 1; runs on into the store.
//@psx routine game_records::back_button_20_constant 0x8002B568:0x4
//@psx game 0x8002B568 game_records::back_button_20_constant
void back_button_20_constant(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B568)
    PSX_BLOCK(ctx, 0x8002B568, 1) {
        li(ctx, V0, 1);
        PSX_RUN_ON(ctx, 0x8002B56C);
    }
    PSX_ROUTINE_END(ctx)
}

// Store entry: verdict := v0; runs on into the return.
//@psx routine game_records::back_button_20_store 0x8002B56C:0x4
//@psx game 0x8002B56C game_records::back_button_20_store
void back_button_20_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B56C)
    PSX_BLOCK(ctx, 0x8002B56C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002B570);
    }
    PSX_ROUTINE_END(ctx)
}

// The return of the back-and-0x20 test.
//@psx routine game_records::back_button_20_return 0x8002B570:0x8
//@psx game 0x8002B570 game_records::back_button_20_return
void back_button_20_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B570)
    PSX_BLOCK(ctx, 0x8002B570, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 == 0x30.
//@psx routine game_records::new_buttons_is_30 0x8002B578:0x24
//@psx game 0x8002B578 game_records::new_buttons_is_30
//@psx game-resume 0x8002B590 game_records::new_buttons_is_30
//@psx game-resume 0x8002B594 game_records::new_buttons_is_30
void new_buttons_is_30(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B578)
    PSX_BLOCK(ctx, 0x8002B578, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x30);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B590, 0x8002B594);
    }
    PSX_RESUME(0x8002B590)
    PSX_BLOCK(ctx, 0x8002B590, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B594);
    }
    PSX_RESUME(0x8002B594)
    PSX_BLOCK(ctx, 0x8002B594, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0x4000 non-zero and +0x12 == 0x80.
//@psx routine game_records::held_has_4000_new_buttons_is_80 0x8002B59C:0x38
//@psx game 0x8002B59C game_records::held_has_4000_new_buttons_is_80
//@psx game-resume 0x8002B5B8 game_records::held_has_4000_new_buttons_is_80
//@psx game-resume 0x8002B5C8 game_records::held_has_4000_new_buttons_is_80
//@psx game-resume 0x8002B5CC game_records::held_has_4000_new_buttons_is_80
void held_has_4000_new_buttons_is_80(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B59C)
    PSX_BLOCK(ctx, 0x8002B59C, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0x4000u) != 0;
        li(ctx, A0, 0x80);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B5B8, 0x8002B5CC);
    }
    PSX_RESUME(0x8002B5B8)
    PSX_BLOCK(ctx, 0x8002B5B8, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B5C8, 0x8002B5CC);
    }
    PSX_RESUME(0x8002B5C8)
    PSX_BLOCK(ctx, 0x8002B5C8, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B5CC);
    }
    PSX_RESUME(0x8002B5CC)
    PSX_BLOCK(ctx, 0x8002B5CC, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0x4000 non-zero and +0x12 == 0x40.
//@psx routine game_records::held_has_4000_new_buttons_is_40 0x8002B5D4:0x38
//@psx game 0x8002B5D4 game_records::held_has_4000_new_buttons_is_40
//@psx game-resume 0x8002B5F0 game_records::held_has_4000_new_buttons_is_40
//@psx game-resume 0x8002B600 game_records::held_has_4000_new_buttons_is_40
//@psx game-resume 0x8002B604 game_records::held_has_4000_new_buttons_is_40
void held_has_4000_new_buttons_is_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B5D4)
    PSX_BLOCK(ctx, 0x8002B5D4, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0x4000u) != 0;
        li(ctx, A0, 0x40);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B5F0, 0x8002B604);
    }
    PSX_RESUME(0x8002B5F0)
    PSX_BLOCK(ctx, 0x8002B5F0, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B600, 0x8002B604);
    }
    PSX_RESUME(0x8002B600)
    PSX_BLOCK(ctx, 0x8002B600, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B604);
    }
    PSX_RESUME(0x8002B604)
    PSX_BLOCK(ctx, 0x8002B604, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
