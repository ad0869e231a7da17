// The step driver of a replayed input sequence: the current step code's action through the
// game's step-action table, then, with the step done, the next step's code from the tracker or
// the end of the move (command 42 ends as 249).
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t STEP_ACTION_TABLE = 0x80011CF4, STEP_ACTIONS = 11;
constexpr int16_t BUSY = 0x01, SCRIPT_RUNNING = 0x03, COMMAND = 0x0A, STEP_CODE = 0x1B, CALL_COUNT = 0x2C;
constexpr int16_t TRACKER_STEPS = 2, TRACKER_ACTION = 0xA, TRACKER_PAD = 0xC, PROGRESS_STEP = 0;
constexpr uint32_t STEP_DONE = 9, MOVE_ENDED = 10, COMMAND_FREEZE = 42, COMMAND_CLEAR = 249;

// Frame 32 bytes: s0 +16 (record), s1 +20 (tracker), s2 +24 (progress), ra +28.
constexpr uint32_t FRAME = 32;
constexpr int16_t SAVES = 16;

// a0 := record, a1 := the tracker's pad word (lhu, move; the jal counted by the caller).
bool pad_word_args(CPUState* ctx)
{
    if (!lhu_at(ctx, A1, S1, TRACKER_PAD))
        return false;
    steps(ctx, 1);  // jal
    li(ctx, A0, reg(ctx, S0));
    return true;
}

} // namespace

// a1 = tracker, a2 = progress, a3 = record (a0 not read).
//@psx routine game_characters::drive_step 0x8004971C:0x54
//@psx game 0x8004971C game_characters::drive_step
//@psx game-resume 0x80049750 game_characters::drive_step
void drive_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRIVE_STEP)
    PSX_BLOCK(ctx, 0x8004971C, 13) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A3));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        lbu_at(ctx, V0, A3, STEP_CODE);
        li(ctx, V1, reg(ctx, V0) - 1);
        li(ctx, V1, reg(ctx, V1) < STEP_ACTIONS ? 1 : 0);
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) == 0, 0x800497BC, 0x80049750);
    }
    PSX_RESUME(0x80049750)
    PSX_BLOCK(ctx, 0x80049750, 8) {
        li(ctx, V1, (reg(ctx, V0) - 1) << 2);
        li(ctx, AT, STEP_ACTION_TABLE & 0xFFFF0000u);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        CHARS_TRY(lw_at(ctx, V0, AT, static_cast<int16_t>(STEP_ACTION_TABLE & 0xFFFF)));
        steps(ctx, 4);  // nop; jr v0; nop; spare: estimate
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The action targets and the step end.
//@psx alias game_characters::drive_step_body 0x80049770:0xD8
//@psx game 0x80049770 game_characters::drive_step_body
//@psx game-resume 0x80049780 game_characters::drive_step_body
//@psx game 0x80049788 game_characters::drive_step_body
//@psx game-resume 0x80049794 game_characters::drive_step_body
//@psx game 0x8004979C game_characters::drive_step_body
//@psx game-resume 0x800497A8 game_characters::drive_step_body
//@psx game 0x800497B0 game_characters::drive_step_body
//@psx game 0x800497BC game_characters::drive_step_body
//@psx game-resume 0x800497CC game_characters::drive_step_body
//@psx game-resume 0x800497E4 game_characters::drive_step_body
//@psx game-resume 0x800497F0 game_characters::drive_step_body
//@psx game-resume 0x80049800 game_characters::drive_step_body
//@psx game-resume 0x80049804 game_characters::drive_step_body
//@psx game-resume 0x8004981C game_characters::drive_step_body
//@psx game-resume 0x8004982C game_characters::drive_step_body
void drive_step_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80049770)
    PSX_BLOCK(ctx, 0x80049770, 4) {
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, reg(ctx, S1));
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, S2));
        PSX_CALL_NATIVE(ctx, STEP_TRACKER_PAD, 0x80049780, step_tracker_pad);
    }
    PSX_RESUME(0x80049780)
    PSX_BLOCK(ctx, 0x80049780, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800497BC);
    }
    PSX_ALIAS_ENTRY(0x80049788)
    PSX_BLOCK(ctx, 0x80049788, 3) {
        CHARS_TRY(pad_word_args(ctx));
        PSX_CALL_NATIVE(ctx, STEP_ONCE, 0x80049794, step_once);
    }
    PSX_RESUME(0x80049794)
    PSX_BLOCK(ctx, 0x80049794, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800497BC);
    }
    PSX_ALIAS_ENTRY(0x8004979C)
    PSX_BLOCK(ctx, 0x8004979C, 3) {
        CHARS_TRY(pad_word_args(ctx));
        PSX_CALL_NATIVE(ctx, STEP_PRESS_RELEASE, 0x800497A8, step_press_release);
    }
    PSX_RESUME(0x800497A8)
    PSX_BLOCK(ctx, 0x800497A8, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800497BC);
    }
    PSX_ALIAS_ENTRY(0x800497B0)
    PSX_BLOCK(ctx, 0x800497B0, 3) {
        CHARS_TRY(pad_word_args(ctx));
        PSX_CALL_NATIVE(ctx, STEP_AFTER_PRESS, 0x800497BC, step_after_press);
    }
    // The code read again: only a finished step goes on.
    PSX_ALIAS_ENTRY(0x800497BC)
    PSX_BLOCK(ctx, 0x800497BC, 4) {
        lbu_at(ctx, V0, S0, STEP_CODE);
        li(ctx, V1, STEP_DONE);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004982C, 0x800497CC);
    }
    PSX_RESUME(0x800497CC)
    PSX_BLOCK(ctx, 0x800497CC, 6) {
        CHARS_TRY(lhu_at(ctx, V0, S2, PROGRESS_STEP));
        CHARS_TRY(lhu_at(ctx, V1, S1, TRACKER_STEPS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) < reg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800497F0, 0x800497E4);
    }
    PSX_RESUME(0x800497E4)
    PSX_BLOCK(ctx, 0x800497E4, 3) {
        lbu_at(ctx, V0, S1, TRACKER_ACTION);
        steps(ctx, 1);  // b
        sb_at(ctx, V0, S0, STEP_CODE);
        PSX_GOTO(ctx, 0x8004982C);
    }
    // The move has ended.
    PSX_RESUME(0x800497F0)
    PSX_BLOCK(ctx, 0x800497F0, 4) {
        lbu_at(ctx, V0, S0, SCRIPT_RUNNING);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80049804, 0x80049800);
    }
    PSX_RESUME(0x80049800)
    PSX_BLOCK(ctx, 0x80049800, 1) {
        sb_at(ctx, ZERO, S0, BUSY);
        PSX_GOTO(ctx, 0x80049804);
    }
    PSX_RESUME(0x80049804)
    PSX_BLOCK(ctx, 0x80049804, 6) {
        li(ctx, V0, MOVE_ENDED);
        sb_at(ctx, V0, S0, STEP_CODE);
        CHARS_TRY(lhu_at(ctx, V0, S0, COMMAND));
        li(ctx, V1, COMMAND_FREEZE);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004982C, 0x8004981C);
    }
    PSX_RESUME(0x8004981C)
    PSX_BLOCK(ctx, 0x8004981C, 5) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S0, BUSY);
        li(ctx, V0, COMMAND_CLEAR);
        CHARS_TRY(sh_at(ctx, V0, S0, COMMAND));
        sb_at(ctx, ZERO, S0, CALL_COUNT);
        PSX_GOTO(ctx, 0x8004982C);
    }
    PSX_RESUME(0x8004982C)
    PSX_BLOCK(ctx, 0x8004982C, 7) {
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_characters
