// Frame handlers: show a frame (and, for the sides, push the frame instruction onto the side's
// frame history), yield, show a frame of another keyed record, hold the wait, go back to an
// earlier frame instruction; the restart of the current script from its numbers and the
// per-frame step's empty hook. Handlers take a0 = instruction, a1 = object.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

// estimate: the restart's loads with their delay slots
constexpr uint32_t RESTART_MAIN = 39;
// estimate: the go-back's side path (record address, count, history word)
constexpr uint32_t GO_BACK_SIDE = 27;

// v1 = the side record of the pool index in v0: v0 × 0x2D0; lui at; addiu at; addu v1, v0, at
void side_record_of(CPUState* ctx)
{
    side_offset(ctx, V0, V0);
    li(ctx, AT, hi_part(SIDE_RECORDS));
    li(ctx, AT, SIDE_RECORDS);
    li(ctx, V1, reg(ctx, V0) + reg(ctx, AT));
}

// v0 = word (index in v1) of the object's list in the per-record table at lists: lw v0,
// keyed_index(o); sll v0, 2; lui at; addu at, v0; lw v0, lists(at); sll v1, 2; addu v1, v0;
// lw rt, 0(v1)
bool list_word(CPUState* ctx, uint32_t rt, uint32_t o, uint32_t lists)
{
    if (!lw_at(ctx, V0, o, OBJ_KEYED_INDEX))
        return false;
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, AT, hi_part(lists));
    li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
    if (!lw_at(ctx, V0, AT, lo_part(lists)))
        return false;
    li(ctx, V1, reg(ctx, V1) << 2);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    return lw_at(ctx, rt, V1, 0);
}

// lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 32; nop
bool close_handler(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 24) || !lw_at(ctx, S1, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 32);
    steps(ctx, 1);
    return true;
}

// addiu sp, -32; sw s1, 20(sp); move s1, a0; sw s0, 16(sp); move s0, a1; sw ra, 24(sp)
bool open_handler(CPUState* ctx)
{
    open_frame(ctx, 32);
    if (!sw_at(ctx, S1, SP, 20))
        return false;
    li(ctx, S1, reg(ctx, A0));
    if (!sw_at(ctx, S0, SP, 16))
        return false;
    li(ctx, S0, reg(ctx, A1));
    return sw_at(ctx, RA, SP, 24);
}

} // namespace

// a0 = object: restarts script script_no from its first instruction without running it:
// script_state 0, box_flags | 7, script_flags bit 0 cleared, the record, wait 0, the frame
// image of frame_no; a side's box_test_skip cleared. Leaf.
//@psx routine game_scripts::restart_from_numbers 0x8002D7DC:0xC4
//@psx game 0x8002D7DC game_scripts::restart_from_numbers
//@psx game-resume 0x8002D878 game_scripts::restart_from_numbers
//@psx game-resume 0x8002D898 game_scripts::restart_from_numbers
void restart_from_numbers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESTART_FROM_NUMBERS)
    PSX_BLOCK(ctx, 0x8002D7DC, RESTART_MAIN) {
        // move a1, a0; lw v0, box_flags; lbu v1, script_flags; nop; sb zero, script_state;
        // ori v0, 7; sw v0, box_flags; andi v1, 0xFE; sb v1, script_flags
        li(ctx, A1, reg(ctx, A0));
        SCRIPTS_TRY(lw_at(ctx, V0, A1, OBJ_BOX_FLAGS));
        lbu_at(ctx, V1, A1, OBJ_SCRIPT_FLAGS);
        steps(ctx, 1);
        sb_at(ctx, ZERO, A1, OBJ_SCRIPT_STATE);
        li(ctx, V0, reg(ctx, V0) | 7);
        SCRIPTS_TRY(sw_at(ctx, V0, A1, OBJ_BOX_FLAGS));
        li(ctx, V1, reg(ctx, V1) & 0xFE);
        sb_at(ctx, V1, A1, OBJ_SCRIPT_FLAGS);
        // lhu v1, script_no; the record (a2); nop; sw a2, script_record
        SCRIPTS_TRY(lhu_at(ctx, V1, A1, OBJ_SCRIPT_NO));
        SCRIPTS_TRY(list_word(ctx, A2, A1, SCRIPT_LISTS));
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, A2, A1, OBJ_SCRIPT_RECORD));
        // lhu v1, frame_no; the frame image (a3); nop
        SCRIPTS_TRY(lhu_at(ctx, V1, A1, OBJ_FRAME_NO));
        SCRIPTS_TRY(list_word(ctx, A3, A1, FRAME_IMAGE_LISTS));
        steps(ctx, 1);
        // sb zero, wait; addiu v0, a2, 8; sw v0, script_ptr; sw a3, frame_image
        sb_at(ctx, ZERO, A1, OBJ_WAIT);
        li(ctx, V0, reg(ctx, A2) + 8);
        SCRIPTS_TRY(sw_at(ctx, V0, A1, OBJ_SCRIPT_PTR));
        SCRIPTS_TRY(sw_at(ctx, A3, A1, OBJ_FRAME_IMAGE));
        // lbu v0, pool_index; nop; sltiu v0, 2; beq v0, zero, return; nop
        lbu_at(ctx, V0, A1, OBJ_POOL_INDEX);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002D898, 0x8002D878);
    }
    // lbu v0, pool_index; its side record (v1); sb zero, box_test_skip(v1)
    PSX_RESUME(0x8002D878)
    PSX_BLOCK(ctx, 0x8002D878, 8) {
        lbu_at(ctx, V0, A1, OBJ_POOL_INDEX);
        side_offset(ctx, V0, V0);
        li(ctx, AT, hi_part(SIDE_RECORDS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        sb_at(ctx, ZERO, AT, lo_part(SIDE_RECORDS + SIDE_BOX_TEST_SKIP));
        PSX_GOTO(ctx, 0x8002D898);
    }
    PSX_RESUME(0x8002D898)
    PSX_BLOCK(ctx, 0x8002D898, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Show frame (half +2) and wait (byte +1); a side object pushes this instruction's address
// onto its side's frame history first (no bound on the count). Frame 32: s0 +16, s1 +20, ra +24.
//@psx routine game_scripts::show_frame 0x8002D96C:0xD4
//@psx game 0x8002D96C game_scripts::show_frame
//@psx game-resume 0x8002D990 game_scripts::show_frame
//@psx game-resume 0x8002D998 game_scripts::show_frame
//@psx game-resume 0x8002D9E0 game_scripts::show_frame
//@psx game-resume 0x8002DA28 game_scripts::show_frame
void show_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SHOW_FRAME)
    // the frame; lbu a0, pool_index(a1); jal is_side; nop
    PSX_BLOCK(ctx, 0x8002D96C, 9) {
        SCRIPTS_TRY(open_handler(ctx));
        lbu_at(ctx, A0, A1, OBJ_POOL_INDEX);
        steps(ctx, 2);
        PSX_CALL(ctx, IS_SIDE_INDEX, 0x8002D990);
    }
    PSX_RESUME(0x8002D990)
    PSX_BLOCK(ctx, 0x8002D990, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002D9E0, 0x8002D998);
    }
    // lbu v0, pool_index(s0); nop; its record (v1); lbu v0, count(v1); nop; sll v0, 2;
    // addu v0, v1, v0; sw s1, history(v0); lbu v0, count(v1); nop; addiu v0, 1; sb v0, count(v1)
    PSX_RESUME(0x8002D998)
    PSX_BLOCK(ctx, 0x8002D998, 18) {
        lbu_at(ctx, V0, S0, OBJ_POOL_INDEX);
        steps(ctx, 1);
        side_record_of(ctx);
        lbu_at(ctx, V0, V1, SIDE_HISTORY_COUNT);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(sw_at(ctx, S1, V0, SIDE_HISTORY));
        lbu_at(ctx, V0, V1, SIDE_HISTORY_COUNT);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, V1, SIDE_HISTORY_COUNT);
        PSX_GOTO(ctx, 0x8002D9E0);
    }
    // lhu v0, 2(s1); nop; sh v0, frame_no(s0); lhu v1, frame_no(s0); the frame image; nop;
    // sw v0, frame_image(s0); move a0, s0; lbu a1, 1(s1); jal set_wait; nop
    PSX_RESUME(0x8002D9E0)
    PSX_BLOCK(ctx, 0x8002D9E0, 18) {
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, INS_HALF_2));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, OBJ_FRAME_NO));
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_FRAME_NO));
        SCRIPTS_TRY(list_word(ctx, V0, S0, FRAME_IMAGE_LISTS));
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, S0, OBJ_FRAME_IMAGE));
        li(ctx, A0, reg(ctx, S0));
        lbu_at(ctx, A1, S1, INS_BYTE_1);
        steps(ctx, 2);
        PSX_CALL(ctx, SET_WAIT, 0x8002DA28);
    }
    PSX_RESUME(0x8002DA28)
    PSX_BLOCK(ctx, 0x8002DA28, 6) {
        SCRIPTS_TRY(close_handler(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Yield: yield_ptr := a0. jr ra; sw a0, yield_ptr(a1)
//@psx routine game_scripts::yield_here 0x8002DA40:0x8
//@psx game 0x8002DA40 game_scripts::yield_here
void yield_here(CPUState* ctx)
{
    PSX_ROUTINE(ctx, YIELD)
    PSX_BLOCK(ctx, 0x8002DA40, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, A0, A1, OBJ_YIELD_PTR));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The per-frame step's hook: returns at once. jr ra; nop
//@psx routine game_scripts::step_hook 0x8002DA48:0x8
//@psx game 0x8002DA48 game_scripts::step_hook
void step_hook(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_HOOK)
    PSX_BLOCK(ctx, 0x8002DA48, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Show frame (byte +1) of the keyed record whose key is half +2 (signed); the object's own
// record, wait and history are left. Frame 32: s0 +16, s1 +20, ra +24.
//@psx routine game_scripts::show_record_frame 0x8002DCE8:0x74
//@psx game 0x8002DCE8 game_scripts::show_record_frame
//@psx game-resume 0x8002DD10 game_scripts::show_record_frame
//@psx game-resume 0x8002DD44 game_scripts::show_record_frame
void show_record_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SHOW_RECORD_FRAME)
    // the frame; lh a0, 2(a0); lbu a1, owner_index(a1); jal keyed_index_of; nop
    PSX_BLOCK(ctx, 0x8002DCE8, 10) {
        SCRIPTS_TRY(open_handler(ctx));
        SCRIPTS_TRY(lh_at(ctx, A0, A0, INS_HALF_2));
        lbu_at(ctx, A1, A1, OBJ_OWNER);
        steps(ctx, 2);
        PSX_CALL(ctx, KEYED_INDEX_OF, 0x8002DD10);
    }
    // lbu v1, 1(s1); nop; sh v1, frame_no(s0); sll v0, 2; lui at; addu at, v0; lw v0, lists(at);
    // sll v1, 2; nop; addu v1, v0; lw v0, 0(v1); nop; sw v0, frame_image(s0)
    PSX_RESUME(0x8002DD10)
    PSX_BLOCK(ctx, 0x8002DD10, 13) {
        lbu_at(ctx, V1, S1, INS_BYTE_1);
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V1, S0, OBJ_FRAME_NO));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, AT, hi_part(FRAME_IMAGE_LISTS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, AT, lo_part(FRAME_IMAGE_LISTS)));
        li(ctx, V1, reg(ctx, V1) << 2);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, V1, 0));
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, S0, OBJ_FRAME_IMAGE));
        PSX_GOTO(ctx, 0x8002DD44);
    }
    PSX_RESUME(0x8002DD44)
    PSX_BLOCK(ctx, 0x8002DD44, 6) {
        SCRIPTS_TRY(close_handler(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Hold the wait: script_flags |= 1. lbu v0; nop; ori v0, 1; jr ra; sb v0
//@psx routine game_scripts::hold_wait 0x8002DD5C:0x14
//@psx game 0x8002DD5C game_scripts::hold_wait
void hold_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HOLD_WAIT)
    PSX_BLOCK(ctx, 0x8002DD5C, 5) {
        lbu_at(ctx, V0, A1, OBJ_SCRIPT_FLAGS);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 1);
        steps(ctx, 1);
        sb_at(ctx, V0, A1, OBJ_SCRIPT_FLAGS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Go back n (byte +1) frame instructions; v0 = where the script goes on. A side object: its
// history count := count + 1 - n (a byte), v0 = that entry. Others: n = 0 gives a0, else the
// n-th 4-byte slot before a0 whose first byte is 0 (no bound). Frame 32: s0 +16, s1 +20,
// s2 +24, ra +28; s0 = the instruction, s1 = the object, s2 = n.
//@psx routine game_scripts::go_back 0x8002DD70:0x104
//@psx game 0x8002DD70 game_scripts::go_back
//@psx game-resume 0x8002DD9C game_scripts::go_back
//@psx game-resume 0x8002DDA4 game_scripts::go_back
//@psx game-resume 0x8002DE10 game_scripts::go_back
//@psx game-resume 0x8002DE18 game_scripts::go_back
//@psx game-resume 0x8002DE20 game_scripts::go_back
//@psx game-resume 0x8002DE28 game_scripts::go_back
//@psx game-resume 0x8002DE38 game_scripts::go_back
//@psx game-resume 0x8002DE40 game_scripts::go_back
//@psx game-resume 0x8002DE50 game_scripts::go_back
//@psx game-resume 0x8002DE58 game_scripts::go_back
//@psx game-resume 0x8002DE5C game_scripts::go_back
void go_back(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GO_BACK)
    // addiu sp, -32; sw s1; move s1, a1; sw s0; move s0, a0; sw ra; sw s2; lbu s2, 1(a0);
    // lbu a0, pool_index(a1); jal is_side; nop
    PSX_BLOCK(ctx, 0x8002DD70, 11) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S1, reg(ctx, A1));
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 28));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        lbu_at(ctx, S2, A0, INS_BYTE_1);
        lbu_at(ctx, A0, A1, OBJ_POOL_INDEX);
        steps(ctx, 2);
        PSX_CALL(ctx, IS_SIDE_INDEX, 0x8002DD9C);
    }
    PSX_RESUME(0x8002DD9C)
    PSX_BLOCK(ctx, 0x8002DD9C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002DE10, 0x8002DDA4);
    }
    // lbu v0, pool_index(s1); its record (v1); lbu v0, count(v1); addiu v0, 1; subu v0, s2;
    // sb v0, count(v1); lbu v0, count(v1); sll v0, 2; addu v0, v1; lw v0, history(v0);
    // j return; nop
    PSX_RESUME(0x8002DDA4)
    PSX_BLOCK(ctx, 0x8002DDA4, GO_BACK_SIDE) {
        lbu_at(ctx, V0, S1, OBJ_POOL_INDEX);
        side_record_of(ctx);
        lbu_at(ctx, V0, V1, SIDE_HISTORY_COUNT);
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, S2));
        sb_at(ctx, V0, V1, SIDE_HISTORY_COUNT);
        lbu_at(ctx, V0, V1, SIDE_HISTORY_COUNT);
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, V0, SIDE_HISTORY));
        steps(ctx, GO_BACK_SIDE - 16);
        PSX_GOTO(ctx, 0x8002DE5C);
    }
    // bne s2, zero, scan; nop
    PSX_RESUME(0x8002DE10)
    PSX_BLOCK(ctx, 0x8002DE10, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8002DE20, 0x8002DE18);
    }
    // j return; move v0, s0
    PSX_RESUME(0x8002DE18)
    PSX_BLOCK(ctx, 0x8002DE18, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, S0));
        PSX_GOTO(ctx, 0x8002DE5C);
    }
    // addiu v1, s0, -4; move a0, zero
    PSX_RESUME(0x8002DE20)
    PSX_BLOCK(ctx, 0x8002DE20, 2) {
        li(ctx, V1, reg(ctx, S0) - 4);
        li(ctx, A0, 0);
        PSX_GOTO(ctx, 0x8002DE28);
    }
    // lbu v0, 0(v1); nop; beq v0, zero, found; nop
    PSX_RESUME(0x8002DE28)
    PSX_BLOCK(ctx, 0x8002DE28, 4) {
        lbu_at(ctx, V0, V1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002DE40, 0x8002DE38);
    }
    // j scan; addiu v1, -4
    PSX_RESUME(0x8002DE38)
    PSX_BLOCK(ctx, 0x8002DE38, 2) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) - 4);
        PSX_GOTO(ctx, 0x8002DE28);
    }
    // addiu a0, 1; sltu v0, a0, s2; beq v0, zero, done; nop
    PSX_RESUME(0x8002DE40)
    PSX_BLOCK(ctx, 0x8002DE40, 4) {
        li(ctx, A0, reg(ctx, A0) + 1);
        li(ctx, V0, reg(ctx, A0) < reg(ctx, S2) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002DE58, 0x8002DE50);
    }
    // j scan; addiu v1, -4
    PSX_RESUME(0x8002DE50)
    PSX_BLOCK(ctx, 0x8002DE50, 2) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) - 4);
        PSX_GOTO(ctx, 0x8002DE28);
    }
    // move v0, v1
    PSX_RESUME(0x8002DE58)
    PSX_BLOCK(ctx, 0x8002DE58, 1) {
        li(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8002DE5C);
    }
    // lw ra; lw s2; lw s1; lw s0; jr ra; addiu sp, 32
    PSX_RESUME(0x8002DE5C)
    PSX_BLOCK(ctx, 0x8002DE5C, 6) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 28));
        SCRIPTS_TRY(lw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
