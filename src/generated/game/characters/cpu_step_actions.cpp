// The step actions of a replayed input sequence: each writes the step's pad word into the
// record's direction word (bits 8-15) and button word (bits 0-7), then decides whether the step
// is done (step code 9); and the restart of one tracked entry for a record.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr int16_t DIRECTION = 0x06, BUTTONS = 0x08, SEQUENCE_STARTED = 0x18, TOGGLE = 0x1A, STEP_CODE = 0x1B;
constexpr int16_t TRACKER_PAD = 0xC;
constexpr int16_t PROGRESS_STATE = 4;
constexpr uint32_t STEP_DONE = 9, STEP_ACTION_1 = 1, STATE_STEP_END = 0x16;
constexpr uint32_t RESTART_ENTRY = 0x80027EC4;

// Direction and button words from the pad word in a1 (andi, sh, andi, sh).
bool write_pad_words(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, A1) & 0xFF00);
    if (!sh_at(ctx, V0, A0, DIRECTION))
        return false;
    li(ctx, V1, reg(ctx, A1) & 0x00FF);
    return sh_at(ctx, V1, A0, BUTTONS);
}

} // namespace

// a0 = record, a1 = tracker, a2 = progress: the tracker's pad word; done when the matcher's state
// is 0x16, else code 1.
//@psx routine game_characters::step_tracker_pad 0x80049848:0x38
//@psx game 0x80049848 game_characters::step_tracker_pad
//@psx game-resume 0x80049874 game_characters::step_tracker_pad
//@psx game-resume 0x80049878 game_characters::step_tracker_pad
void step_tracker_pad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_TRACKER_PAD)
    PSX_BLOCK(ctx, 0x80049848, 11) {
        CHARS_TRY(lhu_at(ctx, V0, A1, TRACKER_PAD));
        lbu_at(ctx, V1, A1, TRACKER_PAD);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0xFF00);
        CHARS_TRY(sh_at(ctx, V0, A0, DIRECTION));
        CHARS_TRY(sh_at(ctx, V1, A0, BUTTONS));
        CHARS_TRY(lhu_at(ctx, V0, A2, PROGRESS_STATE));
        li(ctx, V1, STATE_STEP_END);
        steps(ctx, 2);  // nop; beq v0, v1
        const bool ended = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, V0, STEP_DONE);
        PSX_BRANCH(ctx, ended, 0x80049878, 0x80049874);
    }
    PSX_RESUME(0x80049874)
    PSX_BLOCK(ctx, 0x80049874, 1) {
        li(ctx, V0, STEP_ACTION_1);
        PSX_GOTO(ctx, 0x80049878);
    }
    PSX_RESUME(0x80049878)
    PSX_BLOCK(ctx, 0x80049878, 2) {
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V0, A0, STEP_CODE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = record, a1 = pad word: a one-call step.
//@psx routine game_characters::step_once 0x80049880:0x1C
//@psx game 0x80049880 game_characters::step_once
void step_once(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_ONCE)
    PSX_BLOCK(ctx, 0x80049880, 7) {
        CHARS_TRY(write_pad_words(ctx));
        li(ctx, V0, STEP_DONE);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, V0, A0, STEP_CODE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = record, a1 = pad word: press and finish when the toggle is clear; otherwise a release call
// with both pad words 0 and the toggle cleared.
//@psx routine game_characters::step_press_release 0x8004989C:0x40
//@psx game 0x8004989C game_characters::step_press_release
//@psx game-resume 0x800498B4 game_characters::step_press_release
//@psx game-resume 0x800498C8 game_characters::step_press_release
//@psx game-resume 0x800498D4 game_characters::step_press_release
void step_press_release(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_PRESS_RELEASE)
    PSX_BLOCK(ctx, 0x8004989C, 6) {
        CHARS_TRY(write_pad_words(ctx));
        lbu_at(ctx, V0, A0, TOGGLE);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x800498B4);
    }
    PSX_RESUME(0x800498B4)
    PSX_BLOCK(ctx, 0x800498B4, 2) {
        steps(ctx, 1);  // bne v0, zero
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800498C8, 0x800498BC);
    }
    PSX_RESUME(0x800498BC)
    PSX_BLOCK(ctx, 0x800498BC, 4) {
        sb_at(ctx, V1, A0, TOGGLE);
        li(ctx, V0, STEP_DONE);
        steps(ctx, 1);  // b
        sb_at(ctx, V0, A0, STEP_CODE);
        PSX_GOTO(ctx, 0x800498D4);
    }
    PSX_RESUME(0x800498C8)
    PSX_BLOCK(ctx, 0x800498C8, 3) {
        sb_at(ctx, ZERO, A0, TOGGLE);
        CHARS_TRY(sh_at(ctx, ZERO, A0, DIRECTION));
        CHARS_TRY(sh_at(ctx, ZERO, A0, BUTTONS));
        PSX_GOTO(ctx, 0x800498D4);
    }
    PSX_RESUME(0x800498D4)
    PSX_BLOCK(ctx, 0x800498D4, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = record, a1 = pad word: done only while the toggle is set.
//@psx routine game_characters::step_after_press 0x800498DC:0x28
//@psx game 0x800498DC game_characters::step_after_press
//@psx game-resume 0x800498F4 game_characters::step_after_press
//@psx game-resume 0x800498FC game_characters::step_after_press
void step_after_press(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_AFTER_PRESS)
    PSX_BLOCK(ctx, 0x800498DC, 6) {
        CHARS_TRY(write_pad_words(ctx));
        lbu_at(ctx, V0, A0, TOGGLE);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x800498F4);
    }
    PSX_RESUME(0x800498F4)
    PSX_BLOCK(ctx, 0x800498F4, 2) {
        steps(ctx, 1);  // beq v0, zero
        const bool released = reg(ctx, V0) == 0;
        li(ctx, V0, STEP_DONE);
        PSX_BRANCH(ctx, released, 0x80049900, 0x800498FC);
    }
    PSX_RESUME(0x800498FC)
    PSX_BLOCK(ctx, 0x800498FC, 1) {
        sb_at(ctx, V0, A0, STEP_CODE);
        PSX_GOTO(ctx, 0x80049900);
    }
    PSX_RESUME(0x80049900)
    PSX_BLOCK(ctx, 0x80049900, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = tracker, a2 = progress, a3 = record: code 9, toggle 0, started 1, then the
// entry restarted with the caller's arguments. Frame 24 bytes: ra +16.
//@psx routine game_characters::restart_step_entry 0x80049904:0x30
//@psx game 0x80049904 game_characters::restart_step_entry
//@psx game-resume 0x80049924 game_characters::restart_step_entry
void restart_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESTART_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x80049904, 8) {
        open_frame(ctx, 24);
        CHARS_TRY(sw_at(ctx, RA, SP, 16));
        li(ctx, V0, STEP_DONE);
        sb_at(ctx, V0, A3, STEP_CODE);
        sb_at(ctx, ZERO, A3, TOGGLE);
        li(ctx, V0, 1);
        steps(ctx, 1);  // jal
        sb_at(ctx, V0, A3, SEQUENCE_STARTED);
        PSX_CALL(ctx, RESTART_ENTRY, 0x80049924);
    }
    PSX_RESUME(0x80049924)
    PSX_BLOCK(ctx, 0x80049924, 4) {
        CHARS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
