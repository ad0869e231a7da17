// Driving an object's script from outside: the runner (run at once until a yield or a jump)
// and the per-frame step (wait count, attachment, end instruction or a run, hit boxes).
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

// lw ra; lw s2; lw s1; lw s0 (from sp + ra_slot downward); jr ra; addiu sp, size
bool close_runner(CPUState* ctx, int16_t ra_slot, uint32_t size)
{
    if (!lw_at(ctx, RA, SP, ra_slot) || !lw_at(ctx, S2, SP, ra_slot - 4) || !lw_at(ctx, S1, SP, ra_slot - 8) ||
        !lw_at(ctx, S0, SP, ra_slot - 12))
        return false;
    steps(ctx, 1);
    close_frame(ctx, size);
    return true;
}

} // namespace

// a0 = object: clears the pivot offsets and runs its script until it yields or jumps, whatever
// script_ptr points at. Frame 32: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_scripts::run_script 0x8002CB30:0x84
//@psx game 0x8002CB30 game_scripts::run_script
//@psx game-resume 0x8002CB58 game_scripts::run_script
//@psx game-resume 0x8002CB64 game_scripts::run_script
//@psx game-resume 0x8002CB6C game_scripts::run_script
//@psx game-resume 0x8002CB78 game_scripts::run_script
//@psx game-resume 0x8002CB80 game_scripts::run_script
//@psx game-resume 0x8002CB88 game_scripts::run_script
//@psx game-resume 0x8002CB94 game_scripts::run_script
//@psx game-resume 0x8002CB9C game_scripts::run_script
void run_script(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RUN_SCRIPT)
    // addiu sp, -32; sw s0; move s0, a0; sw s2; li s2, 0xFE; sw s1; li s1, 0x0C; sw ra;
    // sb zero, pivot_dx(s0); sb zero, pivot_dy(s0)
    PSX_BLOCK(ctx, 0x8002CB30, 10) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        li(ctx, S2, STATUS_YIELD);
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S1, STATUS_JUMPED);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 28));
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DX);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DY);
        PSX_GOTO(ctx, 0x8002CB58);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002CB58)
    PSX_BLOCK(ctx, 0x8002CB58, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002CB64, interpreter_body);
    }
    PSX_RESUME(0x8002CB64)
    PSX_BLOCK(ctx, 0x8002CB64, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8002CB80, 0x8002CB6C);
    }
    PSX_RESUME(0x8002CB6C)
    PSX_BLOCK(ctx, 0x8002CB6C, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002CB78, next_instruction);
    }
    PSX_RESUME(0x8002CB78)
    PSX_BLOCK(ctx, 0x8002CB78, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002CB9C);
    }
    PSX_RESUME(0x8002CB80)
    PSX_BLOCK(ctx, 0x8002CB80, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x8002CB9C, 0x8002CB88);
    }
    PSX_RESUME(0x8002CB88)
    PSX_BLOCK(ctx, 0x8002CB88, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002CB94, next_instruction);
    }
    PSX_RESUME(0x8002CB94)
    PSX_BLOCK(ctx, 0x8002CB94, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002CB58);
    }
    PSX_RESUME(0x8002CB9C)
    PSX_BLOCK(ctx, 0x8002CB9C, 6) {
        SCRIPTS_TRY(close_runner(ctx, 28, 32));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = object, once per frame: wait_count - 1 (mod 256) unless script_flags bit 0; the
// attachment update; then, with the wait at 0, the end routine for an end instruction at the
// script_ptr taken before the update (script_state := 2) or a run; the hit boxes last.
// Frame 40: box arguments +16/+20, s0 +24, s1 +28, s2 +32, ra +36.
//@psx routine game_scripts::step_script 0x8002D270:0x118
//@psx game 0x8002D270 game_scripts::step_script
//@psx game-resume 0x8002D29C game_scripts::step_script
//@psx game-resume 0x8002D2AC game_scripts::step_script
//@psx game-resume 0x8002D2B8 game_scripts::step_script
//@psx game-resume 0x8002D2C8 game_scripts::step_script
//@psx game-resume 0x8002D2D0 game_scripts::step_script
//@psx game-resume 0x8002D2E0 game_scripts::step_script
//@psx game-resume 0x8002D2EC game_scripts::step_script
//@psx game-resume 0x8002D2F8 game_scripts::step_script
//@psx game-resume 0x8002D304 game_scripts::step_script
//@psx game-resume 0x8002D310 game_scripts::step_script
//@psx game-resume 0x8002D318 game_scripts::step_script
//@psx game-resume 0x8002D324 game_scripts::step_script
//@psx game-resume 0x8002D32C game_scripts::step_script
//@psx game-resume 0x8002D334 game_scripts::step_script
//@psx game-resume 0x8002D340 game_scripts::step_script
//@psx game-resume 0x8002D348 game_scripts::step_script
//@psx game-resume 0x8002D36C game_scripts::step_script
void step_script(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_SCRIPT)
    // addiu sp, -40; sw s0; sw ra; sw s2; sw s1; move s0, a0; lbu v0, script_flags(a0); nop;
    // andi v0, 1; bne v0, zero, held; nop
    PSX_BLOCK(ctx, 0x8002D270, 11) {
        open_frame(ctx, 40);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 36));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 32));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 28));
        li(ctx, S0, reg(ctx, A0));
        lbu_at(ctx, V0, A0, OBJ_SCRIPT_FLAGS);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002D2AC, 0x8002D29C);
    }
    // lbu v0, wait(s0); nop; addiu v0, -1; sb v0, wait(s0)
    PSX_RESUME(0x8002D29C)
    PSX_BLOCK(ctx, 0x8002D29C, 4) {
        lbu_at(ctx, V0, S0, OBJ_WAIT);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_at(ctx, V0, S0, OBJ_WAIT);
        PSX_GOTO(ctx, 0x8002D2AC);
    }
    // lw s1, script_ptr(s0); jal attach; move a0, s0
    PSX_RESUME(0x8002D2AC)
    PSX_BLOCK(ctx, 0x8002D2AC, 3) {
        SCRIPTS_TRY(lw_at(ctx, S1, S0, OBJ_SCRIPT_PTR));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, ATTACH_UPDATE, 0x8002D2B8);
    }
    // lbu v0, wait(s0); nop; bne v0, zero, boxes; nop
    PSX_RESUME(0x8002D2B8)
    PSX_BLOCK(ctx, 0x8002D2B8, 4) {
        lbu_at(ctx, V0, S0, OBJ_WAIT);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002D348, 0x8002D2C8);
    }
    // jal hook; move a0, s0
    PSX_RESUME(0x8002D2C8)
    PSX_BLOCK(ctx, 0x8002D2C8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, STEP_HOOK, 0x8002D2D0);
    }
    // lbu v1, 0(s1); li v0, 0xFF; bne v1, v0, run; li s2, 0xFE
    PSX_RESUME(0x8002D2D0)
    PSX_BLOCK(ctx, 0x8002D2D0, 4) {
        lbu_at(ctx, V1, S1, 0);
        li(ctx, V0, END_OPCODE);
        steps(ctx, 1);
        li(ctx, S2, STATUS_YIELD);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D2F8, 0x8002D2E0);
    }
    // move a0, s1; jal end; move a1, s0
    PSX_RESUME(0x8002D2E0)
    PSX_BLOCK(ctx, 0x8002D2E0, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, END_SCRIPT, 0x8002D2EC);
    }
    // li v0, 2; j boxes; sb v0, script_state(s0)
    PSX_RESUME(0x8002D2EC)
    PSX_BLOCK(ctx, 0x8002D2EC, 3) {
        li(ctx, V0, 2);
        steps(ctx, 1);
        sb_at(ctx, V0, S0, OBJ_SCRIPT_STATE);
        PSX_GOTO(ctx, 0x8002D348);
    }
    // li s1, 0x0C; sb zero, pivot_dx(s0); sb zero, pivot_dy(s0)
    PSX_RESUME(0x8002D2F8)
    PSX_BLOCK(ctx, 0x8002D2F8, 3) {
        li(ctx, S1, STATUS_JUMPED);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DX);
        sb_at(ctx, ZERO, S0, OBJ_PIVOT_DY);
        PSX_GOTO(ctx, 0x8002D304);
    }
    // Run loop: interpret; on 0xFE advance and stop, on 0x0C stop, else advance and go on.
    PSX_RESUME(0x8002D304)
    PSX_BLOCK(ctx, 0x8002D304, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, true));
        PSX_CALL_NATIVE_ENTRY(ctx, INTERPRET, 0x8002D310, interpreter_body);
    }
    PSX_RESUME(0x8002D310)
    PSX_BLOCK(ctx, 0x8002D310, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8002D32C, 0x8002D318);
    }
    PSX_RESUME(0x8002D318)
    PSX_BLOCK(ctx, 0x8002D318, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002D324, next_instruction);
    }
    PSX_RESUME(0x8002D324)
    PSX_BLOCK(ctx, 0x8002D324, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002D348);
    }
    PSX_RESUME(0x8002D32C)
    PSX_BLOCK(ctx, 0x8002D32C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x8002D348, 0x8002D334);
    }
    PSX_RESUME(0x8002D334)
    PSX_BLOCK(ctx, 0x8002D334, 3) {
        SCRIPTS_TRY(loop_fetch(ctx, S0, false));
        PSX_CALL_NATIVE(ctx, NEXT_INSTRUCTION, 0x8002D340, next_instruction);
    }
    PSX_RESUME(0x8002D340)
    PSX_BLOCK(ctx, 0x8002D340, 2) {
        SCRIPTS_TRY(loop_store(ctx, S0));
        PSX_GOTO(ctx, 0x8002D304);
    }
    // addiu a0, s0, 0x10; lh a1, keyed_index(s0); addiu a2, s0, 0x70; lhu a3, flip(s0);
    // addiu v0, s0, 0x74; sw v0, 16(sp); lhu v0, frame_no(s0); jal boxes; sw v0, 20(sp)
    PSX_RESUME(0x8002D348)
    PSX_BLOCK(ctx, 0x8002D348, 9) {
        li(ctx, A0, reg(ctx, S0) + OBJ_POS_X);
        SCRIPTS_TRY(lh_at(ctx, A1, S0, OBJ_KEYED_INDEX));
        li(ctx, A2, reg(ctx, S0) + OBJ_BOX_COUNT);
        SCRIPTS_TRY(lhu_at(ctx, A3, S0, OBJ_FLIP));
        li(ctx, V0, reg(ctx, S0) + OBJ_BOXES);
        SCRIPTS_TRY(sw_at(ctx, V0, SP, 16));
        SCRIPTS_TRY(lhu_at(ctx, V0, S0, OBJ_FRAME_NO));
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, SP, 20));
        PSX_CALL(ctx, BUILD_BOXES, 0x8002D36C);
    }
    PSX_RESUME(0x8002D36C)
    PSX_BLOCK(ctx, 0x8002D36C, 6) {
        SCRIPTS_TRY(close_runner(ctx, 36, 40));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
