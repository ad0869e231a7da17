// Script starts: look a script up through the object's record, point the object at its first
// instruction, clear the per-script state and run it at once until it yields or jumps. The
// create-time start, the start by number, the side start and the plain start, and the frame
// selector.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

// pending_value := 0xFF; script_flags := 0; script_state := 0 (li v0, 0xFF and three stores)
void reset_state(CPUState* ctx, uint32_t o)
{
    li(ctx, V0, 0xFF);
    sb_at(ctx, V0, o, OBJ_PENDING);
    sb_at(ctx, ZERO, o, OBJ_SCRIPT_FLAGS);
    sb_at(ctx, ZERO, o, OBJ_SCRIPT_STATE);
}

// lw ra; lw s2; lw s1; lw s0 from sp + 28 down; jr ra; addiu sp, 32
bool close_start(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 28) || !lw_at(ctx, S2, SP, 24) || !lw_at(ctx, S1, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 32);
    return true;
}

} // namespace

// a0 = object, a1 = script number: starts that script (side objects: frame history count 0,
// side_flags bit 1 cleared) and runs it. Frame 32: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_scripts::start_by_number 0x8002E9D8:0xFC
//@psx game 0x8002E9D8 game_scripts::start_by_number
//@psx game-resume 0x8002EA40 game_scripts::start_by_number
//@psx game-resume 0x8002EA6C game_scripts::start_by_number
//@psx game-resume 0x8002EA78 game_scripts::start_by_number
//@psx game-resume 0x8002EA84 game_scripts::start_by_number
//@psx game-resume 0x8002EA8C game_scripts::start_by_number
//@psx game-resume 0x8002EA98 game_scripts::start_by_number
//@psx game-resume 0x8002EAA0 game_scripts::start_by_number
//@psx game-resume 0x8002EAA8 game_scripts::start_by_number
//@psx game-resume 0x8002EAB4 game_scripts::start_by_number
//@psx game-resume 0x8002EABC game_scripts::start_by_number
void start_by_number(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_BY_NUMBER)
    // The frame; sh a1, script_no; the record; li s2, 0xFE; the state; the record words;
    // lbu v0, pool_index; sltiu v0, 2; beq v0, zero, not a side; sw v1, script_ptr (delay slot)
    PSX_BLOCK(ctx, 0x8002E9D8, 26) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 28));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(sh_at(ctx, A1, S0, OBJ_SCRIPT_NO));
        SCRIPTS_TRY(look_up_record(ctx, S0, A1));
        li(ctx, S2, STATUS_YIELD);
        reset_state(ctx, S0);
        SCRIPTS_TRY(sw_at(ctx, V1, S0, OBJ_SCRIPT_RECORD));
        li(ctx, V1, reg(ctx, V1) + 8);
        lbu_at(ctx, V0, S0, OBJ_POOL_INDEX);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V1, S0, OBJ_SCRIPT_PTR));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002EA6C, 0x8002EA40);
    }
    // Side object: lbu v1, pool_index; its record; lhu v0, side_flags; sb zero, history count;
    // andi v0, 0xFFFD; sh v0, side_flags
    PSX_RESUME(0x8002EA40)
    PSX_BLOCK(ctx, 0x8002EA40, 11) {
        lbu_at(ctx, V1, S0, OBJ_POOL_INDEX);
        side_offset(ctx, V0, V1);
        li(ctx, AT, hi_part(SIDE_RECORDS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCRIPTS_TRY(lhu_at(ctx, V0, AT, lo_part(SIDE_RECORDS + SIDE_FLAGS)));
        sb_at(ctx, ZERO, AT, lo_part(SIDE_RECORDS + SIDE_HISTORY_COUNT));
        li(ctx, V0, reg(ctx, V0) & 0xFFFD);
        SCRIPTS_TRY(sh_at(ctx, V0, AT, lo_part(SIDE_RECORDS + SIDE_FLAGS)));
        PSX_GOTO(ctx, 0x8002EA6C);
    }
    // li s1, 0x0C; sb zero, pivot_dx; sb zero, pivot_dy
    PSX_RESUME(0x8002EA6C)
    PSX_BLOCK(ctx, 0x8002EA6C, 3) {
        li(ctx, S1, STATUS_JUMPED);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DX);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DY);
        PSX_GOTO(ctx, 0x8002EA78);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002EA78)
    PSX_BLOCK(ctx, 0x8002EA78, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002EA84, interpreter_body);
    }
    PSX_RESUME(0x8002EA84)
    PSX_BLOCK(ctx, 0x8002EA84, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8002EAA0, 0x8002EA8C);
    }
    PSX_RESUME(0x8002EA8C)
    PSX_BLOCK(ctx, 0x8002EA8C, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002EA98, next_instruction);
    }
    PSX_RESUME(0x8002EA98)
    PSX_BLOCK(ctx, 0x8002EA98, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002EABC);
    }
    PSX_RESUME(0x8002EAA0)
    PSX_BLOCK(ctx, 0x8002EAA0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x8002EABC, 0x8002EAA8);
    }
    PSX_RESUME(0x8002EAA8)
    PSX_BLOCK(ctx, 0x8002EAA8, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002EAB4, next_instruction);
    }
    PSX_RESUME(0x8002EAB4)
    PSX_BLOCK(ctx, 0x8002EAB4, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002EA78);
    }
    PSX_RESUME(0x8002EABC)
    PSX_BLOCK(ctx, 0x8002EABC, 6) {
        SCRIPTS_TRY(close_start(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side object, a1 = script_variant, a2 = script number: the start with the side's resets,
// the side's flagged objects freed before the run and its entry word +0x50 cleared after it.
// Frame 40: s0 +16, s1 +20, s2 +24, s3 +28, ra +32; s0 = the side record, s1 = the object.
//@psx routine game_scripts::start_side_script 0x8002EAD4:0x138
//@psx game 0x8002EAD4 game_scripts::start_side_script
//@psx game-resume 0x8002EB7C game_scripts::start_side_script
//@psx game-resume 0x8002EBA0 game_scripts::start_side_script
//@psx game-resume 0x8002EBAC game_scripts::start_side_script
//@psx game-resume 0x8002EBB4 game_scripts::start_side_script
//@psx game-resume 0x8002EBC0 game_scripts::start_side_script
//@psx game-resume 0x8002EBC8 game_scripts::start_side_script
//@psx game-resume 0x8002EBD0 game_scripts::start_side_script
//@psx game-resume 0x8002EBDC game_scripts::start_side_script
//@psx game-resume 0x8002EBE4 game_scripts::start_side_script
//@psx game-resume 0x8002EBF0 game_scripts::start_side_script
void start_side_script(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SIDE_SCRIPT)
    PSX_BLOCK(ctx, 0x8002EAD4, 42) {
        // addiu sp, -40; sw s1; move s1, a0; sw ra; sw s3; li s3, 0xFE; sw s2; sw s0
        open_frame(ctx, 40);
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S1, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 32));
        SCRIPTS_TRY(sw_at(ctx, S3, SP, 28));
        li(ctx, S3, STATUS_YIELD);
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        // lbu v0, pool_index; nop; v0 × 0x2D0; lui at; addiu at, records; addu s0, v0, at;
        // sb zero, history count(s0)
        lbu_at(ctx, V0, S1, OBJ_POOL_INDEX);
        steps(ctx, 1);
        side_offset(ctx, V0, V0);
        li(ctx, AT, hi_part(SIDE_RECORDS));
        li(ctx, AT, SIDE_RECORDS);
        li(ctx, S0, reg(ctx, V0) + reg(ctx, AT));
        sb_at(ctx, ZERO, S0, SIDE_HISTORY_COUNT);
        // lhu v0, variant; sh v0, prev_variant; sh a1, variant; sh a2, script_no
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, OBJ_VARIANT));
        SCRIPTS_TRY(sh_at(ctx, V0, S1, OBJ_PREV_VARIANT));
        SCRIPTS_TRY(sh_at(ctx, A1, S1, OBJ_VARIANT));
        SCRIPTS_TRY(sh_at(ctx, A2, S1, OBJ_SCRIPT_NO));
        SCRIPTS_TRY(look_up_record(ctx, S1, A2));
        // the state; sb zero, script_flag; li v0, 7; sw v0, box_flags; the record words
        reset_state(ctx, S1);
        sb_at(ctx, ZERO, S1, OBJ_SCRIPT_FLAG);
        li(ctx, V0, 7);
        SCRIPTS_TRY(sw_at(ctx, V0, S1, OBJ_BOX_FLAGS));
        SCRIPTS_TRY(point_at_record(ctx, S1));
        // jal free_flagged; move a0, s1
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, FREE_FLAGGED_SIDE_OBJECTS, 0x8002EB7C);
    }
    // lhu v0, side_flags(s0); li s2, 0x0C; sb zero, box_test_skip; sb zero, script_mark;
    // sh zero, side_counter; andi v0, 0xFFFD; sh v0, side_flags; sb zero, pivot_dx(s1);
    // sb zero, pivot_dy(s1)
    PSX_RESUME(0x8002EB7C)
    PSX_BLOCK(ctx, 0x8002EB7C, 9) {
        SCRIPTS_TRY(lhu_at(ctx, V0, S0, SIDE_FLAGS));
        li(ctx, S2, STATUS_JUMPED);
        sb_at(ctx, ZERO, S0, SIDE_BOX_TEST_SKIP);
        sb_at(ctx, ZERO, S0, SIDE_SCRIPT_MARK);
        SCRIPTS_TRY(sh_at(ctx, ZERO, S0, SIDE_COUNTER));
        li(ctx, V0, reg(ctx, V0) & 0xFFFD);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, SIDE_FLAGS));
        sb_at(ctx, ZERO, S1, OBJ_PIVOT_DX);
        sb_at(ctx, ZERO, S1, OBJ_PIVOT_DY);
        PSX_GOTO(ctx, 0x8002EBA0);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002EBA0)
    PSX_BLOCK(ctx, 0x8002EBA0, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S1, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002EBAC, interpreter_body);
    }
    PSX_RESUME(0x8002EBAC)
    PSX_BLOCK(ctx, 0x8002EBAC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S3), 0x8002EBC8, 0x8002EBB4);
    }
    PSX_RESUME(0x8002EBB4)
    PSX_BLOCK(ctx, 0x8002EBB4, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S1, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002EBC0, next_instruction);
    }
    PSX_RESUME(0x8002EBC0)
    PSX_BLOCK(ctx, 0x8002EBC0, 2) {
        SCRIPTS_TRY(loop_store(ctx, S1));
        PSX_GOTO(ctx, 0x8002EBE4);
    }
    PSX_RESUME(0x8002EBC8)
    PSX_BLOCK(ctx, 0x8002EBC8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S2), 0x8002EBE4, 0x8002EBD0);
    }
    PSX_RESUME(0x8002EBD0)
    PSX_BLOCK(ctx, 0x8002EBD0, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S1, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002EBDC, next_instruction);
    }
    PSX_RESUME(0x8002EBDC)
    PSX_BLOCK(ctx, 0x8002EBDC, 2) {
        SCRIPTS_TRY(loop_store(ctx, S1));
        PSX_GOTO(ctx, 0x8002EBA0);
    }
    // lbu a0, pool_index(s1); jal set_side_word; move a1, zero
    PSX_RESUME(0x8002EBE4)
    PSX_BLOCK(ctx, 0x8002EBE4, 3) {
        lbu_at(ctx, A0, S1, OBJ_POOL_INDEX);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SIDE_WORD_50, 0x8002EBF0);
    }
    // lw ra; lw s3; lw s2; lw s1; lw s0; jr ra; addiu sp, 40
    PSX_RESUME(0x8002EBF0)
    PSX_BLOCK(ctx, 0x8002EBF0, 7) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 32));
        SCRIPTS_TRY(lw_at(ctx, S3, SP, 28));
        SCRIPTS_TRY(lw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = object, a1 = frame number: frame_no := a1; frame_image := entry frame_no (read back
// unsigned) of its record's frame image list; v0 = that word. Leaf.
//@psx routine game_scripts::select_frame 0x8002EC0C:0x34
//@psx game 0x8002EC0C game_scripts::select_frame
void select_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECT_FRAME)
    // sh a1, frame_no; lw v0, keyed_index; lhu v1, frame_no; sll v0, 2; lui at; addu at, v0;
    // lw v0, lists(at); sll v1, 2; addu v1, v0; lw v0, 0(v1); nop; jr ra; sw v0, frame_image
    PSX_BLOCK(ctx, 0x8002EC0C, 13) {
        SCRIPTS_TRY(sh_at(ctx, A1, A0, OBJ_FRAME_NO));
        SCRIPTS_TRY(lw_at(ctx, V0, A0, OBJ_KEYED_INDEX));
        SCRIPTS_TRY(lhu_at(ctx, V1, A0, OBJ_FRAME_NO));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, AT, hi_part(FRAME_IMAGE_LISTS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, AT, lo_part(FRAME_IMAGE_LISTS)));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, V1, 0));
        steps(ctx, 2);
        SCRIPTS_TRY(sw_at(ctx, V0, A0, OBJ_FRAME_IMAGE));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = object, a1 = script number: the plain start (no variant, box or side resets).
// Frame 32: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_scripts::start_plain 0x8002EC40:0xC8
//@psx game 0x8002EC40 game_scripts::start_plain
//@psx game-resume 0x8002ECAC game_scripts::start_plain
//@psx game-resume 0x8002ECB8 game_scripts::start_plain
//@psx game-resume 0x8002ECC0 game_scripts::start_plain
//@psx game-resume 0x8002ECCC game_scripts::start_plain
//@psx game-resume 0x8002ECD4 game_scripts::start_plain
//@psx game-resume 0x8002ECDC game_scripts::start_plain
//@psx game-resume 0x8002ECE8 game_scripts::start_plain
//@psx game-resume 0x8002ECF0 game_scripts::start_plain
void start_plain(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_PLAIN)
    // addiu sp, -32; sw s0; move s0, a0; sw s2; li s2, 0xFE; sw ra; sw s1; sh a1, script_no;
    // the record; nop; li s1, 0x0C; the state, the pivots and the record words
    PSX_BLOCK(ctx, 0x8002EC40, 27) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        li(ctx, S2, STATUS_YIELD);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 28));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(sh_at(ctx, A1, S0, OBJ_SCRIPT_NO));
        SCRIPTS_TRY(look_up_record(ctx, S0, A1));
        steps(ctx, 1);
        li(ctx, S1, STATUS_JUMPED);
        sb_at(ctx, ZERO, S0, OBJ_SCRIPT_FLAGS);
        sb_at(ctx, ZERO, S0, OBJ_SCRIPT_STATE);
        li(ctx, V0, 0xFF);
        sb_at(ctx, V0, S0, OBJ_PENDING);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DX);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DY);
        SCRIPTS_TRY(point_at_record(ctx, S0));
        PSX_GOTO(ctx, 0x8002ECAC);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002ECAC)
    PSX_BLOCK(ctx, 0x8002ECAC, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002ECB8, interpreter_body);
    }
    PSX_RESUME(0x8002ECB8)
    PSX_BLOCK(ctx, 0x8002ECB8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8002ECD4, 0x8002ECC0);
    }
    PSX_RESUME(0x8002ECC0)
    PSX_BLOCK(ctx, 0x8002ECC0, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002ECCC, next_instruction);
    }
    PSX_RESUME(0x8002ECCC)
    PSX_BLOCK(ctx, 0x8002ECCC, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002ECF0);
    }
    PSX_RESUME(0x8002ECD4)
    PSX_BLOCK(ctx, 0x8002ECD4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x8002ECF0, 0x8002ECDC);
    }
    PSX_RESUME(0x8002ECDC)
    PSX_BLOCK(ctx, 0x8002ECDC, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002ECE8, next_instruction);
    }
    PSX_RESUME(0x8002ECE8)
    PSX_BLOCK(ctx, 0x8002ECE8, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002ECAC);
    }
    PSX_RESUME(0x8002ECF0)
    PSX_BLOCK(ctx, 0x8002ECF0, 6) {
        SCRIPTS_TRY(close_start(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = new object, a1 = script_variant, a2 = script number: the create-time start; runs on
// into its second half with s0 = object, s2 = 0xFE, a2 = number × 4 and v0 = the object's
// word in the script lists. Frame 32: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_scripts::start_new_object 0x8002ED08:0x3C
//@psx game 0x8002ED08 game_scripts::start_new_object
void start_new_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_NEW_OBJECT)
    // addiu sp, -32; sw s0; move s0, a0; sw s2; li s2, 0xFE; sw ra; sw s1; lw v0, keyed_index;
    // sh a2, script_no; sll a2, 2; sh a1, variant; sll v0, 2; lui at; addiu at, lists;
    // addu v0, at
    PSX_BLOCK(ctx, 0x8002ED08, 15) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        li(ctx, S2, STATUS_YIELD);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 28));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, V0, A0, OBJ_KEYED_INDEX));
        SCRIPTS_TRY(sh_at(ctx, A2, A0, OBJ_SCRIPT_NO));
        li(ctx, A2, reg(ctx, A2) << 2);
        SCRIPTS_TRY(sh_at(ctx, A1, A0, OBJ_VARIANT));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, AT, hi_part(SCRIPT_LISTS));
        li(ctx, AT, SCRIPT_LISTS);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, AT));
        PSX_RUN_ON_NATIVE(ctx, START_NEW_OBJECT_TAIL, start_new_object_tail);
    }
    PSX_ROUTINE_END(ctx)
}

// Second half of the create-time start: the record, the state (box_flags 7), the run.
//@psx routine game_scripts::start_new_object_tail 0x8002ED44:0x98
//@psx game 0x8002ED44 game_scripts::start_new_object_tail
//@psx game-resume 0x8002ED80 game_scripts::start_new_object_tail
//@psx game-resume 0x8002ED8C game_scripts::start_new_object_tail
//@psx game-resume 0x8002ED94 game_scripts::start_new_object_tail
//@psx game-resume 0x8002EDA0 game_scripts::start_new_object_tail
//@psx game-resume 0x8002EDA8 game_scripts::start_new_object_tail
//@psx game-resume 0x8002EDB0 game_scripts::start_new_object_tail
//@psx game-resume 0x8002EDBC game_scripts::start_new_object_tail
//@psx game-resume 0x8002EDC4 game_scripts::start_new_object_tail
void start_new_object_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_NEW_OBJECT_TAIL)
    // lw v0, 0(v0); li s1, 0x0C; addu a2, v0; lw v1, 0(a2); li v0, 0xFF; sb v0, pending;
    // sb zero, script_flags; sb zero, script_state; li v0, 7; sw v0, box_flags; sb zero,
    // pivot_dx; sb zero, pivot_dy; the record words
    PSX_BLOCK(ctx, 0x8002ED44, 15) {
        SCRIPTS_TRY(lw_at(ctx, V0, V0, 0));
        li(ctx, S1, STATUS_JUMPED);
        li(ctx, A2, reg(ctx, A2) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V1, A2, 0));
        reset_state(ctx, S0);
        li(ctx, V0, 7);
        SCRIPTS_TRY(sw_at(ctx, V0, S0, OBJ_BOX_FLAGS));
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DX);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DY);
        SCRIPTS_TRY(point_at_record(ctx, S0));
        PSX_GOTO(ctx, 0x8002ED80);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002ED80)
    PSX_BLOCK(ctx, 0x8002ED80, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002ED8C, interpreter_body);
    }
    PSX_RESUME(0x8002ED8C)
    PSX_BLOCK(ctx, 0x8002ED8C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8002EDA8, 0x8002ED94);
    }
    PSX_RESUME(0x8002ED94)
    PSX_BLOCK(ctx, 0x8002ED94, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002EDA0, next_instruction);
    }
    PSX_RESUME(0x8002EDA0)
    PSX_BLOCK(ctx, 0x8002EDA0, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002EDC4);
    }
    PSX_RESUME(0x8002EDA8)
    PSX_BLOCK(ctx, 0x8002EDA8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x8002EDC4, 0x8002EDB0);
    }
    PSX_RESUME(0x8002EDB0)
    PSX_BLOCK(ctx, 0x8002EDB0, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002EDBC, next_instruction);
    }
    PSX_RESUME(0x8002EDBC)
    PSX_BLOCK(ctx, 0x8002EDBC, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002ED80);
    }
    PSX_RESUME(0x8002EDC4)
    PSX_BLOCK(ctx, 0x8002EDC4, 6) {
        SCRIPTS_TRY(close_start(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
