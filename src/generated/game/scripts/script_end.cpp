// The end of a script: the end routine (restart, start another script, free the object or
// nothing, by the end-mode table of the game) and the restart of an object's current script.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t END_MODES = 6;
// estimate: the end routine's table jump (lui, addu, lw, nop, jr, nop and two more)
constexpr uint32_t END_TABLE_JUMP = 8;

// lbu v1, pool_index(s0); v0 = v1 × 0x2D0; lui at; addu at, v0;
// sb zero, frame_history_count(at)
void clear_side_history(CPUState* ctx)
{
    lbu_at(ctx, V1, S0, OBJ_POOL_INDEX);
    side_offset(ctx, V0, V1);
    li(ctx, AT, hi_part(SIDE_RECORDS));
    li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
    sb_at(ctx, ZERO, AT, lo_part(SIDE_RECORDS + SIDE_HISTORY_COUNT));
}

// sb zero to script_flags, script_state, pivot_dx, pivot_dy (in this order), then the record
// in v1 and its first instruction.
bool reset_and_point(CPUState* ctx)
{
    sb_at(ctx, ZERO, S0, OBJ_SCRIPT_FLAGS);
    sb_at(ctx, ZERO, S0, OBJ_SCRIPT_STATE);
    sb_at(ctx, ZERO, S0, OBJ_PIVOT_DX);
    sb_at(ctx, ZERO, S0, OBJ_PIVOT_DY);
    return point_at_record(ctx, S0);
}

// lw ra, 28(sp); lw s2, 24(sp); lw s1, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 32
bool close_end(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 28) || !lw_at(ctx, S2, SP, 24) || !lw_at(ctx, S1, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 32);
    return true;
}

} // namespace

// a0 = object: restarts its current script (side objects lose their frame history) and runs
// it; runs on into the second half with v1 = the object's word in the script lists.
// Frame 32: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_scripts::restart_script 0x8002E798:0x68
//@psx game 0x8002E798 game_scripts::restart_script
//@psx game-resume 0x8002E7BC game_scripts::restart_script
//@psx game-resume 0x8002E7C4 game_scripts::restart_script
//@psx game-resume 0x8002E7E4 game_scripts::restart_script
void restart_script(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESTART_SCRIPT)
    // addiu sp, -32; sw s0; move s0, a0; sw ra; sw s2; sw s1; lbu a0, pool_index(a0);
    // jal is_side; nop
    PSX_BLOCK(ctx, 0x8002E798, 9) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 28));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        lbu_at(ctx, A0, A0, OBJ_POOL_INDEX);
        steps(ctx, 2);
        PSX_CALL(ctx, IS_SIDE_INDEX, 0x8002E7BC);
    }
    PSX_RESUME(0x8002E7BC)
    PSX_BLOCK(ctx, 0x8002E7BC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002E7E4, 0x8002E7C4);
    }
    PSX_RESUME(0x8002E7C4)
    PSX_BLOCK(ctx, 0x8002E7C4, 8) {
        clear_side_history(ctx);
        PSX_GOTO(ctx, 0x8002E7E4);
    }
    // li s2, 0xFE; lw v0, keyed_index(s0); nop; sll v0, 2; lui at; addiu at, lists; addu v1, v0, at
    PSX_RESUME(0x8002E7E4)
    PSX_BLOCK(ctx, 0x8002E7E4, 7) {
        li(ctx, S2, STATUS_YIELD);
        SCRIPTS_TRY(lw_at(ctx, V0, S0, OBJ_KEYED_INDEX));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, AT, hi_part(SCRIPT_LISTS));
        li(ctx, AT, SCRIPT_LISTS);
        li(ctx, V1, reg(ctx, V0) + reg(ctx, AT));
        PSX_RUN_ON_NATIVE(ctx, RESTART_SCRIPT_TAIL, restart_script_tail);
    }
    PSX_ROUTINE_END(ctx)
}

// Second half of the restart: s0 = object, s2 = 0xFE, v1 = its word in the script lists.
//@psx routine game_scripts::restart_script_tail 0x8002E800:0x90
//@psx game 0x8002E800 game_scripts::restart_script_tail
//@psx game-resume 0x8002E834 game_scripts::restart_script_tail
//@psx game-resume 0x8002E840 game_scripts::restart_script_tail
//@psx game-resume 0x8002E848 game_scripts::restart_script_tail
//@psx game-resume 0x8002E854 game_scripts::restart_script_tail
//@psx game-resume 0x8002E85C game_scripts::restart_script_tail
//@psx game-resume 0x8002E864 game_scripts::restart_script_tail
//@psx game-resume 0x8002E870 game_scripts::restart_script_tail
//@psx game-resume 0x8002E878 game_scripts::restart_script_tail
void restart_script_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESTART_SCRIPT_TAIL)
    // lw v0, 0(v1); lhu v1, script_no(s0); li s1, 0x0C; sll v1, 2; addu v1, v0; lw v1, 0(v1);
    // the resets and the record
    PSX_BLOCK(ctx, 0x8002E800, 13) {
        SCRIPTS_TRY(lw_at(ctx, V0, V1, 0));
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_SCRIPT_NO));
        li(ctx, S1, STATUS_JUMPED);
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V1, V1, 0));
        SCRIPTS_TRY(reset_and_point(ctx));
        PSX_GOTO(ctx, 0x8002E834);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002E834)
    PSX_BLOCK(ctx, 0x8002E834, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002E840, interpreter_body);
    }
    PSX_RESUME(0x8002E840)
    PSX_BLOCK(ctx, 0x8002E840, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8002E85C, 0x8002E848);
    }
    PSX_RESUME(0x8002E848)
    PSX_BLOCK(ctx, 0x8002E848, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002E854, next_instruction);
    }
    PSX_RESUME(0x8002E854)
    PSX_BLOCK(ctx, 0x8002E854, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002E878);
    }
    PSX_RESUME(0x8002E85C)
    PSX_BLOCK(ctx, 0x8002E85C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x8002E878, 0x8002E864);
    }
    PSX_RESUME(0x8002E864)
    PSX_BLOCK(ctx, 0x8002E864, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002E870, next_instruction);
    }
    PSX_RESUME(0x8002E870)
    PSX_BLOCK(ctx, 0x8002E870, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002E834);
    }
    PSX_RESUME(0x8002E878)
    PSX_BLOCK(ctx, 0x8002E878, 6) {
        SCRIPTS_TRY(close_end(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = end instruction, a1 = object: the end mode (byte +1) below 6 selects an entry through
// the game's end-mode table: restart, start script (signed half +2), free, or nothing.
// Frame 32: s0 +16, s1 +20, s2 +24, ra +28.
//@psx alias game_scripts::end_script_body 0x8002E890:0x148
//@psx game 0x8002E890 game_scripts::end_script_body
//@psx game-resume 0x8002E8B8 game_scripts::end_script_body
//@psx game 0x8002E8D8 game_scripts::end_script_body
//@psx game-resume 0x8002E8E4 game_scripts::end_script_body
//@psx game-resume 0x8002E8EC game_scripts::end_script_body
//@psx game-resume 0x8002E90C game_scripts::end_script_body
//@psx game-resume 0x8002E954 game_scripts::end_script_body
//@psx game-resume 0x8002E960 game_scripts::end_script_body
//@psx game-resume 0x8002E968 game_scripts::end_script_body
//@psx game-resume 0x8002E974 game_scripts::end_script_body
//@psx game-resume 0x8002E97C game_scripts::end_script_body
//@psx game-resume 0x8002E984 game_scripts::end_script_body
//@psx game-resume 0x8002E990 game_scripts::end_script_body
//@psx game-resume 0x8002E998 game_scripts::end_script_body
//@psx game 0x8002E9A0 game_scripts::end_script_body
//@psx game-resume 0x8002E9AC game_scripts::end_script_body
//@psx game 0x8002E9B4 game_scripts::end_script_body
//@psx game 0x8002E9BC game_scripts::end_script_body
void end_script_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // addiu sp, -32; sw ra; sw s2; sw s1; sw s0; lbu v1, 1(a0); move s0, a1; sltiu v0, v1, 6;
    // beq v0, zero, out; sll v0, v1, 2
    PSX_ALIAS_ENTRY(0x8002E890)
    PSX_BLOCK(ctx, 0x8002E890, 10) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 28));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        lbu_at(ctx, V1, A0, INS_BYTE_1);
        li(ctx, S0, reg(ctx, A1));
        li(ctx, V0, reg(ctx, V1) < END_MODES ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) << 2);
        PSX_BRANCH(ctx, reg(ctx, V1) >= END_MODES, 0x8002E9BC, 0x8002E8B8);
    }
    PSX_RESUME(0x8002E8B8)
    PSX_BLOCK(ctx, 0x8002E8B8, END_TABLE_JUMP) {
        li(ctx, AT, hi_part(END_MODE_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, AT, lo_part(END_MODE_TABLE)));
        steps(ctx, END_TABLE_JUMP - 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // Restart: lbu a0, pool_index(s0); jal is_side; nop
    PSX_ALIAS_ENTRY(0x8002E8D8)
    PSX_BLOCK(ctx, 0x8002E8D8, 3) {
        lbu_at(ctx, A0, S0, OBJ_POOL_INDEX);
        steps(ctx, 2);
        PSX_CALL(ctx, IS_SIDE_INDEX, 0x8002E8E4);
    }
    PSX_RESUME(0x8002E8E4)
    PSX_BLOCK(ctx, 0x8002E8E4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002E90C, 0x8002E8EC);
    }
    PSX_RESUME(0x8002E8EC)
    PSX_BLOCK(ctx, 0x8002E8EC, 8) {
        clear_side_history(ctx);
        PSX_GOTO(ctx, 0x8002E90C);
    }
    // li s2, 0xFE; the record of script_no; li s1, 0x0C; the resets and the record
    PSX_RESUME(0x8002E90C)
    PSX_BLOCK(ctx, 0x8002E90C, 18) {
        li(ctx, S2, STATUS_YIELD);
        SCRIPTS_TRY(lhu_at(ctx, A1, S0, OBJ_SCRIPT_NO));
        SCRIPTS_TRY(look_up_record(ctx, S0, A1));
        li(ctx, S1, STATUS_JUMPED);
        SCRIPTS_TRY(reset_and_point(ctx));
        PSX_GOTO(ctx, 0x8002E954);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002E954)
    PSX_BLOCK(ctx, 0x8002E954, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002E960, interpreter_body);
    }
    PSX_RESUME(0x8002E960)
    PSX_BLOCK(ctx, 0x8002E960, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8002E97C, 0x8002E968);
    }
    PSX_RESUME(0x8002E968)
    PSX_BLOCK(ctx, 0x8002E968, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002E974, next_instruction);
    }
    PSX_RESUME(0x8002E974)
    PSX_BLOCK(ctx, 0x8002E974, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002E998);
    }
    PSX_RESUME(0x8002E97C)
    PSX_BLOCK(ctx, 0x8002E97C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x8002E998, 0x8002E984);
    }
    PSX_RESUME(0x8002E984)
    PSX_BLOCK(ctx, 0x8002E984, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002E990, next_instruction);
    }
    PSX_RESUME(0x8002E990)
    PSX_BLOCK(ctx, 0x8002E990, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002E954);
    }
    // j out; nop
    PSX_RESUME(0x8002E998)
    PSX_BLOCK(ctx, 0x8002E998, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8002E9BC);
    }
    // Start script: lh a1, 2(a0); jal start_by_number; move a0, s0
    PSX_ALIAS_ENTRY(0x8002E9A0)
    PSX_BLOCK(ctx, 0x8002E9A0, 3) {
        SCRIPTS_TRY(lh_at(ctx, A1, A0, INS_HALF_2));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, START_BY_NUMBER, 0x8002E9AC);
    }
    PSX_RESUME(0x8002E9AC)
    PSX_BLOCK(ctx, 0x8002E9AC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8002E9BC);
    }
    // Free: jal free_object; move a0, s0
    PSX_ALIAS_ENTRY(0x8002E9B4)
    PSX_BLOCK(ctx, 0x8002E9B4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, FREE_OBJECT, 0x8002E9BC);
    }
    // lw ra; lw s2; lw s1; lw s0; jr ra; addiu sp, 32; nop
    PSX_ALIAS_ENTRY(0x8002E9BC)
    PSX_BLOCK(ctx, 0x8002E9BC, 7) {
        SCRIPTS_TRY(close_end(ctx));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_scripts
