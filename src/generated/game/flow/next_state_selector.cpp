// The next-state selector: selector byte +0x8C of the record through the game's table of case
// entries; each case entry sets a1 and returns it.
#include "flow.h"

namespace game_flow {

using namespace rk;

// a1 := 555555; selector (signed) below 12 unsigned: jump through the table, else return a1.
//@psx routine game_flow::next_state_selector 0x800172D0:0x38
//@psx game 0x800172D0 game_flow::next_state_selector
//@psx game-resume 0x800172EC game_flow::next_state_selector
void next_state_selector(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NEXT_STATE_SELECTOR)
    // lui a1; ori a1; lb v1, 0x8C(a0); nop; sltiu v0, v1, 12; beqz v0; nop
    PSX_BLOCK(ctx, 0x800172D0, 7) {
        li(ctx, A1, hi_part(NO_STATE));
        li(ctx, A1, NO_STATE);
        lb_at(ctx, V1, A0, REC_SELECTOR);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) < 12 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, SELECTOR_RETURN, 0x800172EC);
    }
    // lui at; sll v0, v1, 2; addu at, at, v0; lw v0, 0x01E4(at); nop; jr v0; nop
    PSX_RESUME(0x800172EC)
    PSX_BLOCK(ctx, 0x800172EC, 7) {
        li(ctx, AT, hi_part(SELECTOR_TABLE));
        li(ctx, V0, reg(ctx, V1) << 2);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        FLOW_TRY(lw_at(ctx, V0, AT, static_cast<int16_t>(SELECTOR_TABLE & 0xFFFF)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// The case entries' common end: jr ra; move v0, a1
void return_a1(CPUState* ctx)
{
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, A1));
}

} // namespace

// The case entries: j 0x80017344; li a1, value (delay slot); then the common end.
//@psx routine game_flow::selector_case_14 0x80017308:0x8 0x80017344:0x8
//@psx game 0x80017308 game_flow::selector_case_14
void selector_case_14(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80017308)
    PSX_BLOCK(ctx, 0x80017308, 2) {
        steps(ctx, 1);
        li(ctx, A1, 14);
        PSX_GOTO(ctx, 0x80017344);
    }
    PSX_RESUME(0x80017344)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_flow::selector_case_20 0x80017310:0x8 0x80017344:0x8
//@psx game 0x80017310 game_flow::selector_case_20
void selector_case_20(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80017310)
    PSX_BLOCK(ctx, 0x80017310, 2) {
        steps(ctx, 1);
        li(ctx, A1, 20);
        PSX_GOTO(ctx, 0x80017344);
    }
    PSX_RESUME(0x80017344)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_flow::selector_case_10 0x80017318:0x8 0x80017344:0x8
//@psx game 0x80017318 game_flow::selector_case_10
void selector_case_10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80017318)
    PSX_BLOCK(ctx, 0x80017318, 2) {
        steps(ctx, 1);
        li(ctx, A1, 10);
        PSX_GOTO(ctx, 0x80017344);
    }
    PSX_RESUME(0x80017344)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_flow::selector_case_16 0x80017320:0x8 0x80017344:0x8
//@psx game 0x80017320 game_flow::selector_case_16
void selector_case_16(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80017320)
    PSX_BLOCK(ctx, 0x80017320, 2) {
        steps(ctx, 1);
        li(ctx, A1, 16);
        PSX_GOTO(ctx, 0x80017344);
    }
    PSX_RESUME(0x80017344)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_flow::selector_case_2 0x80017328:0x8 0x80017344:0x8
//@psx game 0x80017328 game_flow::selector_case_2
void selector_case_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80017328)
    PSX_BLOCK(ctx, 0x80017328, 2) {
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_GOTO(ctx, 0x80017344);
    }
    PSX_RESUME(0x80017344)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_flow::selector_case_6 0x80017330:0x8 0x80017344:0x8
//@psx game 0x80017330 game_flow::selector_case_6
void selector_case_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80017330)
    PSX_BLOCK(ctx, 0x80017330, 2) {
        steps(ctx, 1);
        li(ctx, A1, 6);
        PSX_GOTO(ctx, 0x80017344);
    }
    PSX_RESUME(0x80017344)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_flow::selector_case_5 0x80017338:0x8 0x80017344:0x8
//@psx game 0x80017338 game_flow::selector_case_5
void selector_case_5(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80017338)
    PSX_BLOCK(ctx, 0x80017338, 2) {
        steps(ctx, 1);
        li(ctx, A1, 5);
        PSX_GOTO(ctx, 0x80017344);
    }
    PSX_RESUME(0x80017344)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// li a1, 23; runs on into the common end.
//@psx routine game_flow::selector_case_23 0x80017340:0xC
//@psx game 0x80017340 game_flow::selector_case_23
void selector_case_23(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECTOR_CASE_23)
    PSX_BLOCK(ctx, 0x80017340, 3) {
        li(ctx, A1, 23);
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The common end: v0 := a1.
//@psx routine game_flow::selector_return 0x80017344:0x8
//@psx game 0x80017344 game_flow::selector_return
void selector_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECTOR_RETURN)
    PSX_BLOCK(ctx, 0x80017344, 2) {
        return_a1(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
