// The in-play sequence variables: lock, selector, step, result and two spare words, with their
// leaf accessors. The two request accessors store only while the lock byte is 0.
#include "flow.h"

namespace game_flow {

using namespace rk;

// Lock byte := low byte of a0.
//@psx routine game_flow::set_lock 0x8004A5F0:0xC
//@psx game 0x8004A5F0 game_flow::set_lock
void set_lock(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_LOCK)
    PSX_BLOCK(ctx, 0x8004A5F0, 3) {
        sb_at(ctx, A0, GP, GP_LOCK);
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Selector byte := low byte of a0 while the lock is 0; v0 = the lock byte.
//@psx routine game_flow::request_selector 0x8004A5FC:0x1C
//@psx game 0x8004A5FC game_flow::request_selector
void request_selector(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REQUEST_SELECTOR)
    PSX_BLOCK(ctx, 0x8004A5FC, 4) {
        lbu_at(ctx, V0, GP, GP_LOCK);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004A610, 0x8004A60C);
    }
    PSX_RESUME(0x8004A60C)
    PSX_BLOCK(ctx, 0x8004A60C, 1) {
        sb_at(ctx, A0, GP, GP_SELECTOR);
        PSX_GOTO(ctx, 0x8004A610);
    }
    PSX_RESUME(0x8004A610)
    PSX_BLOCK(ctx, 0x8004A610, 2) {
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the selector byte.
//@psx routine game_flow::get_selector 0x8004A618:0xC
//@psx game 0x8004A618 game_flow::get_selector
void get_selector(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_SELECTOR)
    PSX_BLOCK(ctx, 0x8004A618, 3) {
        lbu_at(ctx, V0, GP, GP_SELECTOR);
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step byte := low byte of a0 while the lock is 0; v0 = the lock byte.
//@psx routine game_flow::request_step 0x8004A624:0x1C
//@psx game 0x8004A624 game_flow::request_step
void request_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REQUEST_STEP)
    PSX_BLOCK(ctx, 0x8004A624, 4) {
        lbu_at(ctx, V0, GP, GP_LOCK);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004A638, 0x8004A634);
    }
    PSX_RESUME(0x8004A634)
    PSX_BLOCK(ctx, 0x8004A634, 1) {
        sb_at(ctx, A0, GP, GP_STEP);
        PSX_GOTO(ctx, 0x8004A638);
    }
    PSX_RESUME(0x8004A638)
    PSX_BLOCK(ctx, 0x8004A638, 2) {
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the step byte.
//@psx routine game_flow::get_step 0x8004A640:0xC
//@psx game 0x8004A640 game_flow::get_step
void get_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_STEP)
    PSX_BLOCK(ctx, 0x8004A640, 3) {
        lbu_at(ctx, V0, GP, GP_STEP);
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// sw a0, offset(gp); jr ra; nop
void store_word(CPUState* ctx, int16_t offset)
{
    sw(ctx, here(), A0, GP, offset);
    steps(ctx, 2);
}

// lw v0, offset(gp); jr ra; nop
void load_word(CPUState* ctx, int16_t offset)
{
    lw(ctx, here(), V0, GP, offset);
    steps(ctx, 2);
}

} // namespace

// Result word := a0.
//@psx routine game_flow::set_result 0x8004A64C:0xC
//@psx game 0x8004A64C game_flow::set_result
void set_result(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_RESULT)
    PSX_BLOCK(ctx, 0x8004A64C, 3) {
        store_word(ctx, GP_RESULT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the result word.
//@psx routine game_flow::get_result 0x8004A658:0xC
//@psx game 0x8004A658 game_flow::get_result
void get_result(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_RESULT)
    PSX_BLOCK(ctx, 0x8004A658, 3) {
        load_word(ctx, GP_RESULT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = spare word 2.
//@psx routine game_flow::get_spare2 0x8004A664:0xC
//@psx game 0x8004A664 game_flow::get_spare2
void get_spare2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_SPARE2)
    PSX_BLOCK(ctx, 0x8004A664, 3) {
        load_word(ctx, GP_SPARE2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Spare word 2 := a0.
//@psx routine game_flow::set_spare2 0x8004A670:0xC
//@psx game 0x8004A670 game_flow::set_spare2
void set_spare2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_SPARE2)
    PSX_BLOCK(ctx, 0x8004A670, 3) {
        store_word(ctx, GP_SPARE2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = spare word 1.
//@psx routine game_flow::get_spare1 0x8004A67C:0xC
//@psx game 0x8004A67C game_flow::get_spare1
void get_spare1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_SPARE1)
    PSX_BLOCK(ctx, 0x8004A67C, 3) {
        load_word(ctx, GP_SPARE1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Spare word 1 := a0.
//@psx routine game_flow::set_spare1 0x8004A688:0xC
//@psx game 0x8004A688 game_flow::set_spare1
void set_spare1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_SPARE1)
    PSX_BLOCK(ctx, 0x8004A688, 3) {
        store_word(ctx, GP_SPARE1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Runs sequence A, B or C for selector byte 0, 50 or 60 (a1 = the step byte, a0 passed on)
// and stores its answer; v0 = the result word as memory holds it.
//@psx routine game_flow::sequence_selector 0x8004A694:0x8C
//@psx game 0x8004A694 game_flow::sequence_selector
//@psx game-resume 0x8004A6C0 game_flow::sequence_selector
//@psx game-resume 0x8004A6DC game_flow::sequence_selector
//@psx game-resume 0x8004A6F0 game_flow::sequence_selector
void sequence_selector(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_SELECTOR)
    PSX_BLOCK(ctx, 0x8004A694, 6) {
        open_frame(ctx, 24);
        FLOW_TRY(sw_at(ctx, RA, SP, 16));
        lbu_at(ctx, V1, GP, GP_SELECTOR);
        li(ctx, V0, SELECT_B);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004A6E4, 0x8004A6AC);
    }
    PSX_RESUME(0x8004A6AC)
    PSX_BLOCK(ctx, 0x8004A6AC, 2) {
        steps(ctx, 1); // bnez v1
        li(ctx, V0, SELECT_C);
        PSX_BRANCH(ctx, reg(ctx, V1) != SELECT_A, 0x8004A6C8, 0x8004A6B4);
    }
    PSX_RESUME(0x8004A6B4)
    PSX_BLOCK(ctx, 0x8004A6B4, 3) {
        lbu_at(ctx, A1, GP, GP_STEP);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SEQUENCE_A, 0x8004A6C0);
    }
    PSX_RESUME(0x8004A6C0)
    PSX_BLOCK(ctx, 0x8004A6C0, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004A6F0);
    }
    PSX_RESUME(0x8004A6C8)
    PSX_BLOCK(ctx, 0x8004A6C8, 2) {
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8004A6F4, 0x8004A6D0);
    }
    PSX_RESUME(0x8004A6D0)
    PSX_BLOCK(ctx, 0x8004A6D0, 3) {
        lbu_at(ctx, A1, GP, GP_STEP);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SEQUENCE_C, 0x8004A6DC);
    }
    PSX_RESUME(0x8004A6DC)
    PSX_BLOCK(ctx, 0x8004A6DC, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004A6F0);
    }
    PSX_RESUME(0x8004A6E4)
    PSX_BLOCK(ctx, 0x8004A6E4, 3) {
        lbu_at(ctx, A1, GP, GP_STEP);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SEQUENCE_B, 0x8004A6F0);
    }
    PSX_RESUME(0x8004A6F0)
    PSX_BLOCK(ctx, 0x8004A6F0, 1) {
        FLOW_TRY(sw_at(ctx, V0, GP, GP_RESULT));
        PSX_GOTO(ctx, 0x8004A6F4);
    }
    PSX_RESUME(0x8004A6F4)
    PSX_BLOCK(ctx, 0x8004A6F4, 4) {
        FLOW_TRY(lw_at(ctx, V0, GP, GP_RESULT));
        FLOW_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
