// Condition routines from 0x8002B60C up to the evaluator: held and newly set directions, buttons,
// follow-up and tap codes, and two framed side-flag tests.
// Each routine answers one side condition for the side the evaluator published: it reads the
// input record (and the side record) through the published words and stores 1 to the verdict
// when its test holds; the 1 comes from the deciding branch's delay slot on both paths. Pieces of
// a longer test run on into the next routine in address order or branch to a later piece, and
// take the registers the piece before them set.
#include "conditions.h"

namespace game_records {

using namespace rk;

// Verdict 1 when +0x8 & 0x4000 non-zero and +0x12 == 0x10.
//@psx routine game_records::held_has_4000_new_buttons_is_10 0x8002B60C:0x38
//@psx game 0x8002B60C game_records::held_has_4000_new_buttons_is_10
//@psx game-resume 0x8002B628 game_records::held_has_4000_new_buttons_is_10
//@psx game-resume 0x8002B638 game_records::held_has_4000_new_buttons_is_10
//@psx game-resume 0x8002B63C game_records::held_has_4000_new_buttons_is_10
void held_has_4000_new_buttons_is_10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B60C)
    PSX_BLOCK(ctx, 0x8002B60C, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0x4000u) != 0;
        li(ctx, A0, 0x10);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B628, 0x8002B63C);
    }
    PSX_RESUME(0x8002B628)
    PSX_BLOCK(ctx, 0x8002B628, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B638, 0x8002B63C);
    }
    PSX_RESUME(0x8002B638)
    PSX_BLOCK(ctx, 0x8002B638, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B63C);
    }
    PSX_RESUME(0x8002B63C)
    PSX_BLOCK(ctx, 0x8002B63C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0x4000 non-zero and +0x12 == 0x20.
//@psx routine game_records::held_has_4000_new_buttons_is_20 0x8002B644:0x38
//@psx game 0x8002B644 game_records::held_has_4000_new_buttons_is_20
//@psx game-resume 0x8002B660 game_records::held_has_4000_new_buttons_is_20
//@psx game-resume 0x8002B670 game_records::held_has_4000_new_buttons_is_20
//@psx game-resume 0x8002B674 game_records::held_has_4000_new_buttons_is_20
void held_has_4000_new_buttons_is_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B644)
    PSX_BLOCK(ctx, 0x8002B644, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0x4000u) != 0;
        li(ctx, A0, 0x20);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B660, 0x8002B674);
    }
    PSX_RESUME(0x8002B660)
    PSX_BLOCK(ctx, 0x8002B660, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B670, 0x8002B674);
    }
    PSX_RESUME(0x8002B670)
    PSX_BLOCK(ctx, 0x8002B670, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B674);
    }
    PSX_RESUME(0x8002B674)
    PSX_BLOCK(ctx, 0x8002B674, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// half +8 == 0xC000 and side byte +0x147 bit 0x01: v0 := ConditionInput; runs on into the body.
//@psx routine game_records::down_back_side_bit 0x8002B67C:0x4
//@psx game 0x8002B67C game_records::down_back_side_bit
void down_back_side_bit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B67C)
    PSX_BLOCK(ctx, 0x8002B67C, 1) {
        RECORDS_TRY(load_input(ctx, V0));
        PSX_RUN_ON(ctx, 0x8002B680);
    }
    PSX_ROUTINE_END(ctx)
}

// Body: v0 = the input record; half +8 == 0xC000 and side byte +0x147 bit 0x01. Frame 24: ra +16.
//@psx routine game_records::down_back_side_bit_body 0x8002B680:0x40
//@psx game 0x8002B680 game_records::down_back_side_bit_body
//@psx game-resume 0x8002B698 game_records::down_back_side_bit_body
//@psx game-resume 0x8002B6A4 game_records::down_back_side_bit_body
//@psx game-resume 0x8002B6AC game_records::down_back_side_bit_body
//@psx game-resume 0x8002B6B0 game_records::down_back_side_bit_body
void down_back_side_bit_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B680)
    PSX_BLOCK(ctx, 0x8002B680, 6) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, RA, SP, 16));
        RECORDS_TRY(lhu_at(ctx, V1, V0, 8));
        li(ctx, V0, 0xC000);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002B698, 0x8002B6B0);
    }
    PSX_RESUME(0x8002B698)
    PSX_BLOCK(ctx, 0x8002B698, 3) {
        RECORDS_TRY(load_side(ctx, A0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SIDE_BIT_147, 0x8002B6A4);
    }
    PSX_RESUME(0x8002B6A4)
    PSX_BLOCK(ctx, 0x8002B6A4, 2) {
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B6AC, 0x8002B6B0);
    }
    PSX_RESUME(0x8002B6AC)
    PSX_BLOCK(ctx, 0x8002B6AC, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B6B0);
    }
    PSX_RESUME(0x8002B6B0)
    PSX_BLOCK(ctx, 0x8002B6B0, 4) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0x1000 non-zero.
//@psx routine game_records::held_has_1000 0x8002B6C0:0x28
//@psx game 0x8002B6C0 game_records::held_has_1000
//@psx game-resume 0x8002B6DC game_records::held_has_1000
//@psx game-resume 0x8002B6E0 game_records::held_has_1000
void held_has_1000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B6C0)
    PSX_BLOCK(ctx, 0x8002B6C0, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0x8));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x1000u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B6DC, 0x8002B6E0);
    }
    PSX_RESUME(0x8002B6DC)
    PSX_BLOCK(ctx, 0x8002B6DC, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B6E0);
    }
    PSX_RESUME(0x8002B6E0)
    PSX_BLOCK(ctx, 0x8002B6E0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0xE & 0x800 non-zero.
//@psx routine game_records::newly_set_has_800 0x8002B6E8:0x28
//@psx game 0x8002B6E8 game_records::newly_set_has_800
//@psx game-resume 0x8002B704 game_records::newly_set_has_800
//@psx game-resume 0x8002B708 game_records::newly_set_has_800
void newly_set_has_800(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B6E8)
    PSX_BLOCK(ctx, 0x8002B6E8, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0xE));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x800u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B704, 0x8002B708);
    }
    PSX_RESUME(0x8002B704)
    PSX_BLOCK(ctx, 0x8002B704, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B708);
    }
    PSX_RESUME(0x8002B708)
    PSX_BLOCK(ctx, 0x8002B708, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0xE & 0x100 non-zero.
//@psx routine game_records::newly_set_has_100 0x8002B710:0x28
//@psx game 0x8002B710 game_records::newly_set_has_100
//@psx game-resume 0x8002B72C game_records::newly_set_has_100
//@psx game-resume 0x8002B730 game_records::newly_set_has_100
void newly_set_has_100(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B710)
    PSX_BLOCK(ctx, 0x8002B710, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0xE));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x100u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B72C, 0x8002B730);
    }
    PSX_RESUME(0x8002B72C)
    PSX_BLOCK(ctx, 0x8002B72C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B730);
    }
    PSX_RESUME(0x8002B730)
    PSX_BLOCK(ctx, 0x8002B730, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x10 & 0x600000 == 0x600000.
//@psx routine game_records::new_word_all_600000 0x8002B738:0x28
//@psx game 0x8002B738 game_records::new_word_all_600000
//@psx game-resume 0x8002B754 game_records::new_word_all_600000
//@psx game-resume 0x8002B758 game_records::new_word_all_600000
void new_word_all_600000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B738)
    PSX_BLOCK(ctx, 0x8002B738, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lw_at(ctx, V0, V0, 0x10));
        li(ctx, V1, 0x600000);
        li(ctx, V0, reg(ctx, V0) & 0x600000u);
        const bool holds = reg(ctx, V0) == reg(ctx, V1);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B754, 0x8002B758);
    }
    PSX_RESUME(0x8002B754)
    PSX_BLOCK(ctx, 0x8002B754, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B758);
    }
    PSX_RESUME(0x8002B758)
    PSX_BLOCK(ctx, 0x8002B758, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x118 == 0x2.
//@psx routine game_records::follow_up_is_2 0x8002B760:0x24
//@psx game 0x8002B760 game_records::follow_up_is_2
//@psx game-resume 0x8002B778 game_records::follow_up_is_2
//@psx game-resume 0x8002B77C game_records::follow_up_is_2
void follow_up_is_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B760)
    PSX_BLOCK(ctx, 0x8002B760, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lw_at(ctx, V1, V0, 0x118));
        li(ctx, V0, 0x2);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B778, 0x8002B77C);
    }
    PSX_RESUME(0x8002B778)
    PSX_BLOCK(ctx, 0x8002B778, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B77C);
    }
    PSX_RESUME(0x8002B77C)
    PSX_BLOCK(ctx, 0x8002B77C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x1000.
//@psx routine game_records::held_is_1000 0x8002B784:0x24
//@psx game 0x8002B784 game_records::held_is_1000
//@psx game-resume 0x8002B79C game_records::held_is_1000
//@psx game-resume 0x8002B7A0 game_records::held_is_1000
void held_is_1000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B784)
    PSX_BLOCK(ctx, 0x8002B784, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x8));
        li(ctx, V0, 0x1000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B79C, 0x8002B7A0);
    }
    PSX_RESUME(0x8002B79C)
    PSX_BLOCK(ctx, 0x8002B79C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B7A0);
    }
    PSX_RESUME(0x8002B7A0)
    PSX_BLOCK(ctx, 0x8002B7A0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0x4000 zero and +0x12 == 0.
//@psx routine game_records::held_lacks_4000_new_buttons_zero 0x8002B7A8:0x38
//@psx game 0x8002B7A8 game_records::held_lacks_4000_new_buttons_zero
//@psx game-resume 0x8002B7C4 game_records::held_lacks_4000_new_buttons_zero
//@psx game-resume 0x8002B7D4 game_records::held_lacks_4000_new_buttons_zero
//@psx game-resume 0x8002B7D8 game_records::held_lacks_4000_new_buttons_zero
void held_lacks_4000_new_buttons_zero(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B7A8)
    PSX_BLOCK(ctx, 0x8002B7A8, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0x4000u) == 0;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B7C4, 0x8002B7D8);
    }
    PSX_RESUME(0x8002B7C4)
    PSX_BLOCK(ctx, 0x8002B7C4, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B7D4, 0x8002B7D8);
    }
    PSX_RESUME(0x8002B7D4)
    PSX_BLOCK(ctx, 0x8002B7D4, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B7D8);
    }
    PSX_RESUME(0x8002B7D8)
    PSX_BLOCK(ctx, 0x8002B7D8, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x10 == 0x1000.
//@psx routine game_records::new_directions_is_1000 0x8002B7E0:0x24
//@psx game 0x8002B7E0 game_records::new_directions_is_1000
//@psx game-resume 0x8002B7F8 game_records::new_directions_is_1000
//@psx game-resume 0x8002B7FC game_records::new_directions_is_1000
void new_directions_is_1000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B7E0)
    PSX_BLOCK(ctx, 0x8002B7E0, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x10));
        li(ctx, V0, 0x1000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B7F8, 0x8002B7FC);
    }
    PSX_RESUME(0x8002B7F8)
    PSX_BLOCK(ctx, 0x8002B7F8, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B7FC);
    }
    PSX_RESUME(0x8002B7FC)
    PSX_BLOCK(ctx, 0x8002B7FC, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x10 & 0x1000 non-zero and +0x8 & 0x2000 non-zero.
//@psx routine game_records::new_directions_has_1000_held_has_2000 0x8002B804:0x3C
//@psx game 0x8002B804 game_records::new_directions_has_1000_held_has_2000
//@psx game-resume 0x8002B820 game_records::new_directions_has_1000_held_has_2000
//@psx game-resume 0x8002B834 game_records::new_directions_has_1000_held_has_2000
//@psx game-resume 0x8002B838 game_records::new_directions_has_1000_held_has_2000
void new_directions_has_1000_held_has_2000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B804)
    PSX_BLOCK(ctx, 0x8002B804, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x10));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0x1000u) != 0;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B820, 0x8002B838);
    }
    PSX_RESUME(0x8002B820)
    PSX_BLOCK(ctx, 0x8002B820, 5) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 2);
        const bool holds = (reg(ctx, V0) & 0x2000u) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B834, 0x8002B838);
    }
    PSX_RESUME(0x8002B834)
    PSX_BLOCK(ctx, 0x8002B834, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B838);
    }
    PSX_RESUME(0x8002B838)
    PSX_BLOCK(ctx, 0x8002B838, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x10 & 0x1000 non-zero and +0x8 & 0x8000 non-zero.
//@psx routine game_records::new_directions_has_1000_held_has_8000 0x8002B840:0x3C
//@psx game 0x8002B840 game_records::new_directions_has_1000_held_has_8000
//@psx game-resume 0x8002B85C game_records::new_directions_has_1000_held_has_8000
//@psx game-resume 0x8002B870 game_records::new_directions_has_1000_held_has_8000
//@psx game-resume 0x8002B874 game_records::new_directions_has_1000_held_has_8000
void new_directions_has_1000_held_has_8000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B840)
    PSX_BLOCK(ctx, 0x8002B840, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x10));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0x1000u) != 0;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B85C, 0x8002B874);
    }
    PSX_RESUME(0x8002B85C)
    PSX_BLOCK(ctx, 0x8002B85C, 5) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 2);
        const bool holds = (reg(ctx, V0) & 0x8000u) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B870, 0x8002B874);
    }
    PSX_RESUME(0x8002B870)
    PSX_BLOCK(ctx, 0x8002B870, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B874);
    }
    PSX_RESUME(0x8002B874)
    PSX_BLOCK(ctx, 0x8002B874, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x0.
//@psx routine game_records::held_is_0 0x8002B87C:0x24
//@psx game 0x8002B87C game_records::held_is_0
//@psx game-resume 0x8002B894 game_records::held_is_0
//@psx game-resume 0x8002B898 game_records::held_is_0
void held_is_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B87C)
    PSX_BLOCK(ctx, 0x8002B87C, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x8));
        li(ctx, V0, 0x0);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B894, 0x8002B898);
    }
    PSX_RESUME(0x8002B894)
    PSX_BLOCK(ctx, 0x8002B894, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B898);
    }
    PSX_RESUME(0x8002B898)
    PSX_BLOCK(ctx, 0x8002B898, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x10 non-zero.
//@psx routine game_records::new_directions_any 0x8002B8A0:0x24
//@psx game 0x8002B8A0 game_records::new_directions_any
//@psx game-resume 0x8002B8B8 game_records::new_directions_any
//@psx game-resume 0x8002B8BC game_records::new_directions_any
void new_directions_any(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B8A0)
    PSX_BLOCK(ctx, 0x8002B8A0, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x10));
        li(ctx, V0, 0x0);
        const bool holds = reg(ctx, V1) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B8B8, 0x8002B8BC);
    }
    PSX_RESUME(0x8002B8B8)
    PSX_BLOCK(ctx, 0x8002B8B8, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B8BC);
    }
    PSX_RESUME(0x8002B8BC)
    PSX_BLOCK(ctx, 0x8002B8BC, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 non-zero.
//@psx routine game_records::new_buttons_any 0x8002B8C4:0x24
//@psx game 0x8002B8C4 game_records::new_buttons_any
//@psx game-resume 0x8002B8DC game_records::new_buttons_any
//@psx game-resume 0x8002B8E0 game_records::new_buttons_any
void new_buttons_any(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B8C4)
    PSX_BLOCK(ctx, 0x8002B8C4, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0x0);
        const bool holds = reg(ctx, V1) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B8DC, 0x8002B8E0);
    }
    PSX_RESUME(0x8002B8DC)
    PSX_BLOCK(ctx, 0x8002B8DC, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B8E0);
    }
    PSX_RESUME(0x8002B8E0)
    PSX_BLOCK(ctx, 0x8002B8E0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// +0x12 & 0x4 non-zero and side state 0 without 3: v0 := ConditionInput; runs on into the body.
//@psx routine game_records::button_4_side_ready 0x8002B8E8:0x4
//@psx game 0x8002B8E8 game_records::button_4_side_ready
void button_4_side_ready(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B8E8)
    PSX_BLOCK(ctx, 0x8002B8E8, 1) {
        RECORDS_TRY(load_input(ctx, V0));
        PSX_RUN_ON(ctx, 0x8002B8EC);
    }
    PSX_ROUTINE_END(ctx)
}

// Body: v0 = the input record; +0x12 & 0x4 non-zero and side state 0 without 3. Frame 24: ra +16.
//@psx routine game_records::button_4_side_ready_body 0x8002B8EC:0x44
//@psx game 0x8002B8EC game_records::button_4_side_ready_body
//@psx game-resume 0x8002B908 game_records::button_4_side_ready_body
//@psx game-resume 0x8002B914 game_records::button_4_side_ready_body
//@psx game-resume 0x8002B91C game_records::button_4_side_ready_body
//@psx game-resume 0x8002B920 game_records::button_4_side_ready_body
void button_4_side_ready_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B8EC)
    PSX_BLOCK(ctx, 0x8002B8EC, 7) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, RA, SP, 16));
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0x12));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 4u);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002B908, 0x8002B920);
    }
    PSX_RESUME(0x8002B908)
    PSX_BLOCK(ctx, 0x8002B908, 3) {
        RECORDS_TRY(load_side(ctx, A0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SIDE_STATE_0_WITHOUT_3, 0x8002B914);
    }
    PSX_RESUME(0x8002B914)
    PSX_BLOCK(ctx, 0x8002B914, 2) {
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B91C, 0x8002B920);
    }
    PSX_RESUME(0x8002B91C)
    PSX_BLOCK(ctx, 0x8002B91C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B920);
    }
    PSX_RESUME(0x8002B920)
    PSX_BLOCK(ctx, 0x8002B920, 4) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x2000 and +0x12 & 0x40 non-zero.
//@psx routine game_records::held_is_2000_new_buttons_has_40 0x8002B930:0x38
//@psx game 0x8002B930 game_records::held_is_2000_new_buttons_has_40
//@psx game-resume 0x8002B948 game_records::held_is_2000_new_buttons_has_40
//@psx game-resume 0x8002B95C game_records::held_is_2000_new_buttons_has_40
//@psx game-resume 0x8002B960 game_records::held_is_2000_new_buttons_has_40
void held_is_2000_new_buttons_has_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B930)
    PSX_BLOCK(ctx, 0x8002B930, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x2000u;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B948, 0x8002B960);
    }
    PSX_RESUME(0x8002B948)
    PSX_BLOCK(ctx, 0x8002B948, 5) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 2);
        const bool holds = (reg(ctx, V0) & 0x40u) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B95C, 0x8002B960);
    }
    PSX_RESUME(0x8002B95C)
    PSX_BLOCK(ctx, 0x8002B95C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B960);
    }
    PSX_RESUME(0x8002B960)
    PSX_BLOCK(ctx, 0x8002B960, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Half +8 == 0x2000 runs on (through the empty delay slot) into the button test, else goes to the shared return; a0 := ConditionInput.
//@psx routine game_records::forward_button_40 0x8002B968:0x18
//@psx game 0x8002B968 game_records::forward_button_40
void forward_button_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B968)
    PSX_BLOCK(ctx, 0x8002B968, 6) {
        RECORDS_TRY(load_input(ctx, A0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, A0, 8));
        li(ctx, V0, 0x2000);
        steps(ctx, 2);  // bne v1, v0; delay slot
        PSX_JUMP(ctx, reg(ctx, V1) == reg(ctx, V0) ? 0x8002B980u : 0x8002B998u);
    }
    PSX_ROUTINE_END(ctx)
}

// Empty entry (the branch's delay slot): runs on into the button test.
//@psx routine game_records::forward_button_40_empty 0x8002B97C:0x4
//@psx game 0x8002B97C game_records::forward_button_40_empty
void forward_button_40_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B97C)
    PSX_BLOCK(ctx, 0x8002B97C, 1) {
        steps(ctx, 1);  // no effect
        PSX_RUN_ON(ctx, 0x8002B980);
    }
    PSX_ROUTINE_END(ctx)
}

// Continuation: a0 = the input record; +0x12 & 0x40 non-zero stores 1; runs on into the return.
//@psx routine game_records::forward_button_40_test 0x8002B980:0x18
//@psx game 0x8002B980 game_records::forward_button_40_test
//@psx game-resume 0x8002B994 game_records::forward_button_40_test
void forward_button_40_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B980)
    PSX_BLOCK(ctx, 0x8002B980, 5) {
        RECORDS_TRY(lhu_at(ctx, V0, A0, 0x12));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x40u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH_OUT(ctx, !holds, 0x8002B998, 0x8002B994);
    }
    PSX_RESUME(0x8002B994)
    PSX_BLOCK(ctx, 0x8002B994, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002B998);
    }
    PSX_ROUTINE_END(ctx)
}

// The shared return of the three routines before it.
//@psx routine game_records::forward_button_40_return 0x8002B998:0x8
//@psx game 0x8002B998 game_records::forward_button_40_return
void forward_button_40_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B998)
    PSX_BLOCK(ctx, 0x8002B998, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0xA000 non-zero and +0x12 non-zero.
//@psx routine game_records::held_has_a000_new_buttons_any 0x8002B9A0:0x38
//@psx game 0x8002B9A0 game_records::held_has_a000_new_buttons_any
//@psx game-resume 0x8002B9BC game_records::held_has_a000_new_buttons_any
//@psx game-resume 0x8002B9CC game_records::held_has_a000_new_buttons_any
//@psx game-resume 0x8002B9D0 game_records::held_has_a000_new_buttons_any
void held_has_a000_new_buttons_any(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B9A0)
    PSX_BLOCK(ctx, 0x8002B9A0, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0xA000u) != 0;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B9BC, 0x8002B9D0);
    }
    PSX_RESUME(0x8002B9BC)
    PSX_BLOCK(ctx, 0x8002B9BC, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002B9CC, 0x8002B9D0);
    }
    PSX_RESUME(0x8002B9CC)
    PSX_BLOCK(ctx, 0x8002B9CC, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002B9D0);
    }
    PSX_RESUME(0x8002B9D0)
    PSX_BLOCK(ctx, 0x8002B9D0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x108 == 0x4000 and +0x12 non-zero.
//@psx routine game_records::tap_is_4000_new_buttons_any 0x8002B9D8:0x34
//@psx game 0x8002B9D8 game_records::tap_is_4000_new_buttons_any
//@psx game-resume 0x8002B9F0 game_records::tap_is_4000_new_buttons_any
//@psx game-resume 0x8002BA00 game_records::tap_is_4000_new_buttons_any
//@psx game-resume 0x8002BA04 game_records::tap_is_4000_new_buttons_any
void tap_is_4000_new_buttons_any(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B9D8)
    PSX_BLOCK(ctx, 0x8002B9D8, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lw_at(ctx, V0, V1, 0x108));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x4000u;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002B9F0, 0x8002BA04);
    }
    PSX_RESUME(0x8002B9F0)
    PSX_BLOCK(ctx, 0x8002B9F0, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BA00, 0x8002BA04);
    }
    PSX_RESUME(0x8002BA00)
    PSX_BLOCK(ctx, 0x8002BA00, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BA04);
    }
    PSX_RESUME(0x8002BA04)
    PSX_BLOCK(ctx, 0x8002BA04, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x108 == 0x4000 and +0x12 non-zero.
//@psx routine game_records::tap_is_4000_new_buttons_any_copy2 0x8002BA0C:0x34
//@psx game 0x8002BA0C game_records::tap_is_4000_new_buttons_any_copy2
//@psx game-resume 0x8002BA24 game_records::tap_is_4000_new_buttons_any_copy2
//@psx game-resume 0x8002BA34 game_records::tap_is_4000_new_buttons_any_copy2
//@psx game-resume 0x8002BA38 game_records::tap_is_4000_new_buttons_any_copy2
void tap_is_4000_new_buttons_any_copy2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BA0C)
    PSX_BLOCK(ctx, 0x8002BA0C, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lw_at(ctx, V0, V1, 0x108));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x4000u;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002BA24, 0x8002BA38);
    }
    PSX_RESUME(0x8002BA24)
    PSX_BLOCK(ctx, 0x8002BA24, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BA34, 0x8002BA38);
    }
    PSX_RESUME(0x8002BA34)
    PSX_BLOCK(ctx, 0x8002BA34, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BA38);
    }
    PSX_RESUME(0x8002BA38)
    PSX_BLOCK(ctx, 0x8002BA38, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Half +8 & 0x8000 non-zero stores 1; otherwise it stores 0.
//@psx routine game_records::back_held_or_clear 0x8002BA40:0x34
//@psx game 0x8002BA40 game_records::back_held_or_clear
//@psx game-resume 0x8002BA5C game_records::back_held_or_clear
//@psx game-resume 0x8002BA68 game_records::back_held_or_clear
//@psx game-resume 0x8002BA6C game_records::back_held_or_clear
void back_held_or_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BA40)
    PSX_BLOCK(ctx, 0x8002BA40, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 8));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x8000u);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002BA5C, 0x8002BA68);
    }
    PSX_RESUME(0x8002BA5C)
    PSX_BLOCK(ctx, 0x8002BA5C, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);  // b
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BA6C);
    }
    PSX_RESUME(0x8002BA68)
    PSX_BLOCK(ctx, 0x8002BA68, 1) {
        RECORDS_TRY(sw_at(ctx, ZERO, GP, VERDICT_GP));
        PSX_GOTO(ctx, 0x8002BA6C);
    }
    PSX_RESUME(0x8002BA6C)
    PSX_BLOCK(ctx, 0x8002BA6C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0 and +0x12 == 0.
//@psx routine game_records::held_zero_new_buttons_zero 0x8002BA74:0x34
//@psx game 0x8002BA74 game_records::held_zero_new_buttons_zero
//@psx game-resume 0x8002BA8C game_records::held_zero_new_buttons_zero
//@psx game-resume 0x8002BA9C game_records::held_zero_new_buttons_zero
//@psx game-resume 0x8002BAA0 game_records::held_zero_new_buttons_zero
void held_zero_new_buttons_zero(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BA74)
    PSX_BLOCK(ctx, 0x8002BA74, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002BA8C, 0x8002BAA0);
    }
    PSX_RESUME(0x8002BA8C)
    PSX_BLOCK(ctx, 0x8002BA8C, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BA9C, 0x8002BAA0);
    }
    PSX_RESUME(0x8002BA9C)
    PSX_BLOCK(ctx, 0x8002BA9C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BAA0);
    }
    PSX_RESUME(0x8002BAA0)
    PSX_BLOCK(ctx, 0x8002BAA0, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0xA000 non-zero and +0x12 == 0x20.
//@psx routine game_records::held_has_a000_new_buttons_is_20 0x8002BAA8:0x38
//@psx game 0x8002BAA8 game_records::held_has_a000_new_buttons_is_20
//@psx game-resume 0x8002BAC4 game_records::held_has_a000_new_buttons_is_20
//@psx game-resume 0x8002BAD4 game_records::held_has_a000_new_buttons_is_20
//@psx game-resume 0x8002BAD8 game_records::held_has_a000_new_buttons_is_20
void held_has_a000_new_buttons_is_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BAA8)
    PSX_BLOCK(ctx, 0x8002BAA8, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0xA000u) != 0;
        li(ctx, A0, 0x20);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002BAC4, 0x8002BAD8);
    }
    PSX_RESUME(0x8002BAC4)
    PSX_BLOCK(ctx, 0x8002BAC4, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BAD4, 0x8002BAD8);
    }
    PSX_RESUME(0x8002BAD4)
    PSX_BLOCK(ctx, 0x8002BAD4, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BAD8);
    }
    PSX_RESUME(0x8002BAD8)
    PSX_BLOCK(ctx, 0x8002BAD8, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x1000 and +0x12 non-zero.
//@psx routine game_records::held_is_1000_new_buttons_any 0x8002BAE0:0x34
//@psx game 0x8002BAE0 game_records::held_is_1000_new_buttons_any
//@psx game-resume 0x8002BAF8 game_records::held_is_1000_new_buttons_any
//@psx game-resume 0x8002BB08 game_records::held_is_1000_new_buttons_any
//@psx game-resume 0x8002BB0C game_records::held_is_1000_new_buttons_any
void held_is_1000_new_buttons_any(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BAE0)
    PSX_BLOCK(ctx, 0x8002BAE0, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x1000u;
        li(ctx, A0, 0x0);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002BAF8, 0x8002BB0C);
    }
    PSX_RESUME(0x8002BAF8)
    PSX_BLOCK(ctx, 0x8002BAF8, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BB08, 0x8002BB0C);
    }
    PSX_RESUME(0x8002BB08)
    PSX_BLOCK(ctx, 0x8002BB08, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BB0C);
    }
    PSX_RESUME(0x8002BB0C)
    PSX_BLOCK(ctx, 0x8002BB0C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 & 0xA000 non-zero and +0x12 == 0x40.
//@psx routine game_records::held_has_a000_new_buttons_is_40 0x8002BB14:0x38
//@psx game 0x8002BB14 game_records::held_has_a000_new_buttons_is_40
//@psx game-resume 0x8002BB30 game_records::held_has_a000_new_buttons_is_40
//@psx game-resume 0x8002BB40 game_records::held_has_a000_new_buttons_is_40
//@psx game-resume 0x8002BB44 game_records::held_has_a000_new_buttons_is_40
void held_has_a000_new_buttons_is_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BB14)
    PSX_BLOCK(ctx, 0x8002BB14, 7) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 4);
        const bool first = (reg(ctx, V0) & 0xA000u) != 0;
        li(ctx, A0, 0x40);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002BB30, 0x8002BB44);
    }
    PSX_RESUME(0x8002BB30)
    PSX_BLOCK(ctx, 0x8002BB30, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BB40, 0x8002BB44);
    }
    PSX_RESUME(0x8002BB40)
    PSX_BLOCK(ctx, 0x8002BB40, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BB44);
    }
    PSX_RESUME(0x8002BB44)
    PSX_BLOCK(ctx, 0x8002BB44, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0xA & 0x8 non-zero.
//@psx routine game_records::held_buttons_has_8 0x8002BB4C:0x28
//@psx game 0x8002BB4C game_records::held_buttons_has_8
//@psx game-resume 0x8002BB68 game_records::held_buttons_has_8
//@psx game-resume 0x8002BB6C game_records::held_buttons_has_8
void held_buttons_has_8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BB4C)
    PSX_BLOCK(ctx, 0x8002BB4C, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0xA));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x8u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BB68, 0x8002BB6C);
    }
    PSX_RESUME(0x8002BB68)
    PSX_BLOCK(ctx, 0x8002BB68, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BB6C);
    }
    PSX_RESUME(0x8002BB6C)
    PSX_BLOCK(ctx, 0x8002BB6C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 & 0x80 non-zero.
//@psx routine game_records::new_buttons_has_80 0x8002BB74:0x28
//@psx game 0x8002BB74 game_records::new_buttons_has_80
//@psx game-resume 0x8002BB90 game_records::new_buttons_has_80
//@psx game-resume 0x8002BB94 game_records::new_buttons_has_80
void new_buttons_has_80(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BB74)
    PSX_BLOCK(ctx, 0x8002BB74, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0x12));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x80u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BB90, 0x8002BB94);
    }
    PSX_RESUME(0x8002BB90)
    PSX_BLOCK(ctx, 0x8002BB90, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BB94);
    }
    PSX_RESUME(0x8002BB94)
    PSX_BLOCK(ctx, 0x8002BB94, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 & 0x40 non-zero.
//@psx routine game_records::new_buttons_has_40 0x8002BB9C:0x28
//@psx game 0x8002BB9C game_records::new_buttons_has_40
//@psx game-resume 0x8002BBB8 game_records::new_buttons_has_40
//@psx game-resume 0x8002BBBC game_records::new_buttons_has_40
void new_buttons_has_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BB9C)
    PSX_BLOCK(ctx, 0x8002BB9C, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0x12));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x40u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BBB8, 0x8002BBBC);
    }
    PSX_RESUME(0x8002BBB8)
    PSX_BLOCK(ctx, 0x8002BBB8, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BBBC);
    }
    PSX_RESUME(0x8002BBBC)
    PSX_BLOCK(ctx, 0x8002BBBC, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 & 0x10 non-zero.
//@psx routine game_records::new_buttons_has_10 0x8002BBC4:0x28
//@psx game 0x8002BBC4 game_records::new_buttons_has_10
//@psx game-resume 0x8002BBE0 game_records::new_buttons_has_10
//@psx game-resume 0x8002BBE4 game_records::new_buttons_has_10
void new_buttons_has_10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BBC4)
    PSX_BLOCK(ctx, 0x8002BBC4, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0x12));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x10u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BBE0, 0x8002BBE4);
    }
    PSX_RESUME(0x8002BBE0)
    PSX_BLOCK(ctx, 0x8002BBE0, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BBE4);
    }
    PSX_RESUME(0x8002BBE4)
    PSX_BLOCK(ctx, 0x8002BBE4, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x12 & 0x20 non-zero.
//@psx routine game_records::new_buttons_has_20 0x8002BBEC:0x28
//@psx game 0x8002BBEC game_records::new_buttons_has_20
//@psx game-resume 0x8002BC08 game_records::new_buttons_has_20
//@psx game-resume 0x8002BC0C game_records::new_buttons_has_20
void new_buttons_has_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BBEC)
    PSX_BLOCK(ctx, 0x8002BBEC, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0x12));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x20u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BC08, 0x8002BC0C);
    }
    PSX_RESUME(0x8002BC08)
    PSX_BLOCK(ctx, 0x8002BC08, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BC0C);
    }
    PSX_RESUME(0x8002BC0C)
    PSX_BLOCK(ctx, 0x8002BC0C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0xA & 0x4 non-zero.
//@psx routine game_records::held_buttons_has_4 0x8002BC14:0x28
//@psx game 0x8002BC14 game_records::held_buttons_has_4
//@psx game-resume 0x8002BC30 game_records::held_buttons_has_4
//@psx game-resume 0x8002BC34 game_records::held_buttons_has_4
void held_buttons_has_4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BC14)
    PSX_BLOCK(ctx, 0x8002BC14, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0xA));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x4u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BC30, 0x8002BC34);
    }
    PSX_RESUME(0x8002BC30)
    PSX_BLOCK(ctx, 0x8002BC30, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BC34);
    }
    PSX_RESUME(0x8002BC34)
    PSX_BLOCK(ctx, 0x8002BC34, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Return only: the verdict stays 0.
//@psx routine game_records::never 0x8002BC3C:0x8
//@psx game 0x8002BC3C game_records::never
void never(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BC3C)
    PSX_BLOCK(ctx, 0x8002BC3C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Return only: the verdict stays 0.
//@psx routine game_records::never_copy2 0x8002BC44:0x8
//@psx game 0x8002BC44 game_records::never_copy2
void never_copy2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BC44)
    PSX_BLOCK(ctx, 0x8002BC44, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when word +0x108 == 0x1000.
//@psx routine game_records::tap_is_1000 0x8002BC4C:0x24
//@psx game 0x8002BC4C game_records::tap_is_1000
//@psx game-resume 0x8002BC64 game_records::tap_is_1000
//@psx game-resume 0x8002BC68 game_records::tap_is_1000
void tap_is_1000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BC4C)
    PSX_BLOCK(ctx, 0x8002BC4C, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lw_at(ctx, V1, V0, 0x108));
        li(ctx, V0, 0x1000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BC64, 0x8002BC68);
    }
    PSX_RESUME(0x8002BC64)
    PSX_BLOCK(ctx, 0x8002BC64, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BC68);
    }
    PSX_RESUME(0x8002BC68)
    PSX_BLOCK(ctx, 0x8002BC68, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0xA & 0x8 non-zero.
//@psx routine game_records::held_buttons_has_8_copy2 0x8002BC70:0x28
//@psx game 0x8002BC70 game_records::held_buttons_has_8_copy2
//@psx game-resume 0x8002BC8C game_records::held_buttons_has_8_copy2
//@psx game-resume 0x8002BC90 game_records::held_buttons_has_8_copy2
void held_buttons_has_8_copy2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BC70)
    PSX_BLOCK(ctx, 0x8002BC70, 7) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V0, V0, 0xA));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x8u);
        const bool holds = reg(ctx, V0) != 0;
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BC8C, 0x8002BC90);
    }
    PSX_RESUME(0x8002BC8C)
    PSX_BLOCK(ctx, 0x8002BC8C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BC90);
    }
    PSX_RESUME(0x8002BC90)
    PSX_BLOCK(ctx, 0x8002BC90, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// +0x12 == 0xC0 stores 1; runs on into its return.
//@psx routine game_records::new_buttons_is_c0 0x8002BC98:0x1C
//@psx game 0x8002BC98 game_records::new_buttons_is_c0
//@psx game-resume 0x8002BCB0 game_records::new_buttons_is_c0
void new_buttons_is_c0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BC98)
    PSX_BLOCK(ctx, 0x8002BC98, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x12));
        li(ctx, V0, 0xC0);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH_OUT(ctx, !holds, 0x8002BCB4, 0x8002BCB0);
    }
    PSX_RESUME(0x8002BCB0)
    PSX_BLOCK(ctx, 0x8002BCB0, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_RUN_ON(ctx, 0x8002BCB4);
    }
    PSX_ROUTINE_END(ctx)
}

// The return of the 0xC0 test.
//@psx routine game_records::new_buttons_is_c0_return 0x8002BCB4:0x8
//@psx game 0x8002BCB4 game_records::new_buttons_is_c0_return
void new_buttons_is_c0_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BCB4)
    PSX_BLOCK(ctx, 0x8002BCB4, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x2000 and +0x12 == 0x40.
//@psx routine game_records::held_is_2000_new_buttons_is_40 0x8002BCBC:0x34
//@psx game 0x8002BCBC game_records::held_is_2000_new_buttons_is_40
//@psx game-resume 0x8002BCD4 game_records::held_is_2000_new_buttons_is_40
//@psx game-resume 0x8002BCE4 game_records::held_is_2000_new_buttons_is_40
//@psx game-resume 0x8002BCE8 game_records::held_is_2000_new_buttons_is_40
void held_is_2000_new_buttons_is_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BCBC)
    PSX_BLOCK(ctx, 0x8002BCBC, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x2000u;
        li(ctx, A0, 0x40);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002BCD4, 0x8002BCE8);
    }
    PSX_RESUME(0x8002BCD4)
    PSX_BLOCK(ctx, 0x8002BCD4, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BCE4, 0x8002BCE8);
    }
    PSX_RESUME(0x8002BCE4)
    PSX_BLOCK(ctx, 0x8002BCE4, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BCE8);
    }
    PSX_RESUME(0x8002BCE8)
    PSX_BLOCK(ctx, 0x8002BCE8, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x2000 and +0x12 == 0x20.
//@psx routine game_records::held_is_2000_new_buttons_is_20_copy2 0x8002BCF0:0x34
//@psx game 0x8002BCF0 game_records::held_is_2000_new_buttons_is_20_copy2
//@psx game-resume 0x8002BD08 game_records::held_is_2000_new_buttons_is_20_copy2
//@psx game-resume 0x8002BD18 game_records::held_is_2000_new_buttons_is_20_copy2
//@psx game-resume 0x8002BD1C game_records::held_is_2000_new_buttons_is_20_copy2
void held_is_2000_new_buttons_is_20_copy2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BCF0)
    PSX_BLOCK(ctx, 0x8002BCF0, 6) {
        RECORDS_TRY(load_input(ctx, V1));
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x8));
        steps(ctx, 3);
        const bool first = reg(ctx, V0) == 0x2000u;
        li(ctx, A0, 0x20);  // delay slot
        PSX_BRANCH(ctx, first, 0x8002BD08, 0x8002BD1C);
    }
    PSX_RESUME(0x8002BD08)
    PSX_BLOCK(ctx, 0x8002BD08, 4) {
        RECORDS_TRY(lhu_at(ctx, V0, V1, 0x12));
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) == reg(ctx, A0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BD18, 0x8002BD1C);
    }
    PSX_RESUME(0x8002BD18)
    PSX_BLOCK(ctx, 0x8002BD18, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BD1C);
    }
    PSX_RESUME(0x8002BD1C)
    PSX_BLOCK(ctx, 0x8002BD1C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0x8000.
//@psx routine game_records::held_is_8000 0x8002BD24:0x24
//@psx game 0x8002BD24 game_records::held_is_8000
//@psx game-resume 0x8002BD3C game_records::held_is_8000
//@psx game-resume 0x8002BD40 game_records::held_is_8000
void held_is_8000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BD24)
    PSX_BLOCK(ctx, 0x8002BD24, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x8));
        li(ctx, V0, 0x8000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BD3C, 0x8002BD40);
    }
    PSX_RESUME(0x8002BD3C)
    PSX_BLOCK(ctx, 0x8002BD3C, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BD40);
    }
    PSX_RESUME(0x8002BD40)
    PSX_BLOCK(ctx, 0x8002BD40, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verdict 1 when +0x8 == 0xC000.
//@psx routine game_records::held_is_c000 0x8002BD48:0x24
//@psx game 0x8002BD48 game_records::held_is_c000
//@psx game-resume 0x8002BD60 game_records::held_is_c000
//@psx game-resume 0x8002BD64 game_records::held_is_c000
void held_is_c000(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002BD48)
    PSX_BLOCK(ctx, 0x8002BD48, 6) {
        RECORDS_TRY(load_input(ctx, V0));
        steps(ctx, 1);  // nop
        RECORDS_TRY(lhu_at(ctx, V1, V0, 0x8));
        li(ctx, V0, 0xC000);
        const bool holds = reg(ctx, V1) == reg(ctx, V0);
        decide(ctx);
        PSX_BRANCH(ctx, holds, 0x8002BD60, 0x8002BD64);
    }
    PSX_RESUME(0x8002BD60)
    PSX_BLOCK(ctx, 0x8002BD60, 1) {
        RECORDS_TRY(store_verdict(ctx));
        PSX_GOTO(ctx, 0x8002BD64);
    }
    PSX_RESUME(0x8002BD64)
    PSX_BLOCK(ctx, 0x8002BD64, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
