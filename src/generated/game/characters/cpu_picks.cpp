// The computer side's command picks and scripts: the weighted pick with a range of 100, the
// script number of a command, the script start and the script step, and an empty routine.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t PICK_RANGE = 100, PICK_ENTRY_BOUND = 101, TABLE_END = 0xFF;
constexpr uint32_t SCRIPT_BASE = 0x11, STEP_MARK = 0xFC, SCRIPT_END = 0xFE;
constexpr uint32_t SCRIPT_MESSAGE = 0x800117DC;
constexpr uint32_t COUNTDOWN_RUNNING = 0x800310BC, OBJECT_STATE_2 = 0x800208A0;
constexpr uint32_t COMMAND_WAIT = 0xF7, COMMAND_IDLE = 1;
constexpr uint32_t SPECIAL_FIRST = 0x23, SPECIAL_COUNT = 16;

// Record fields.
constexpr int16_t BUSY = 0x01, WAIT = 0x02, SCRIPT_RUNNING = 0x03, DIRECTION = 0x06, BUTTONS = 0x08,
                  COMMAND = 0x0A, SITUATION = 0x0E, SCRIPT_STEP = 0x1C, ABORT_GATE = 0x25;
constexpr int16_t SIDE_SCRIPT_STATE = 0x3A;
constexpr uint32_t FIRST_STEP_PENDING = 0x0002;
constexpr int16_t OBJECT_POOL_INDEX = 0x58, OBJECT_STEP_READY = 0xF8;

// estimate: the compiler's divide checks (zero and overflow tests with their breaks).
constexpr uint32_t DIVIDE_CHECKS = 8;

} // namespace

// a0 = pick table: r = rand() mod 100; the first entry whose range [sum, sum + weight) holds r;
// -1 at the end value, 1 once 101 entries have been passed. s0 = the entry, a1 = sum,
// a2 = count, v1 = r, t0 = 0xFF, a3 = weight. Frame 24 bytes: s0 +16, ra +20.
//@psx routine game_characters::pick_command 0x80047C60:0xEC
//@psx game 0x80047C60 game_characters::pick_command
//@psx game-resume 0x80047C78 game_characters::pick_command
//@psx game-resume 0x80047CC4 game_characters::pick_command
//@psx game-resume 0x80047CD0 game_characters::pick_command
//@psx game-resume 0x80047CD8 game_characters::pick_command
//@psx game-resume 0x80047CF0 game_characters::pick_command
//@psx game-resume 0x80047CFC game_characters::pick_command
//@psx game-resume 0x80047D18 game_characters::pick_command
//@psx game-resume 0x80047D20 game_characters::pick_command
//@psx game-resume 0x80047D30 game_characters::pick_command
//@psx game-resume 0x80047D34 game_characters::pick_command
void pick_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PICK_COMMAND)
    PSX_BLOCK(ctx, 0x80047C60, 6) {
        open_frame(ctx, 24);
        CHARS_TRY(sw_at(ctx, S0, SP, 16));
        CHARS_TRY(sw_at(ctx, RA, SP, 20));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80047C78);
    }
    PSX_RESUME(0x80047C78)
    PSX_BLOCK(ctx, 0x80047C78, 19) {
        li(ctx, V1, PICK_RANGE);
        rk::div(ctx, V0, V1);
        steps(ctx, DIVIDE_CHECKS);
        mfhi(ctx, V1);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        lbu_at(ctx, V0, S0, 0);
        li(ctx, T0, TABLE_END);
        steps(ctx, 4);  // nop; nop; beq v0, t0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0x80047CF0, 0x80047CC4);
    }
    PSX_RESUME(0x80047CC4)
    PSX_BLOCK(ctx, 0x80047CC4, 3) {
        li(ctx, V0, sreg(ctx, V1) < sreg(ctx, A1) ? 1 : 0);
        steps(ctx, 1);  // bne v0, zero
        const bool below = reg(ctx, V0) != 0;
        lbu_at(ctx, A3, S0, 1);
        PSX_BRANCH(ctx, below, 0x80047CFC, 0x80047CD0);
    }
    PSX_RESUME(0x80047CD0)
    PSX_BLOCK(ctx, 0x80047CD0, 2) {
        li(ctx, V0, reg(ctx, A1) + reg(ctx, A3));
        li(ctx, V0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        PSX_GOTO(ctx, 0x80047CD8);
    }
    PSX_RESUME(0x80047CD8)
    PSX_BLOCK(ctx, 0x80047CD8, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047CFC, 0x80047CE0);
    }
    // Hit: the entry's value.
    PSX_RESUME(0x80047CE0)
    PSX_BLOCK(ctx, 0x80047CE0, 4) {
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 3);  // b; nop; nop
        PSX_GOTO(ctx, 0x80047D34);
    }
    PSX_RESUME(0x80047CF0)
    PSX_BLOCK(ctx, 0x80047CF0, 3) {
        li(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047D34);
    }
    PSX_RESUME(0x80047CFC)
    PSX_BLOCK(ctx, 0x80047CFC, 7) {
        li(ctx, A1, reg(ctx, A1) + reg(ctx, A3));
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, S0, reg(ctx, S0) + 2);
        li(ctx, V0, sreg(ctx, A2) < static_cast<int32_t>(PICK_ENTRY_BOUND) ? 1 : 0);
        steps(ctx, 3);  // beq v0, zero; nop; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047D30, 0x80047D18);
    }
    PSX_RESUME(0x80047D18)
    PSX_BLOCK(ctx, 0x80047D18, 2) {
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047D20);
    }
    PSX_RESUME(0x80047D20)
    PSX_BLOCK(ctx, 0x80047D20, 2) {
        steps(ctx, 2);  // bne v0, t0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T0), 0x80047CC4, 0x80047D28);
    }
    PSX_RESUME(0x80047D28)
    PSX_BLOCK(ctx, 0x80047D28, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047CF0);
    }
    PSX_RESUME(0x80047D30)
    PSX_BLOCK(ctx, 0x80047D30, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80047D34);
    }
    PSX_RESUME(0x80047D34)
    PSX_BLOCK(ctx, 0x80047D34, 6) {
        CHARS_TRY(lw_at(ctx, RA, SP, 20));
        CHARS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 3);  // nop; jr ra; nop
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = command: v0 = (a0 - 0x11) & 0xFFFF.
//@psx routine game_characters::script_number 0x8004802C:0x10
//@psx game 0x8004802C game_characters::script_number
void script_number(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCRIPT_NUMBER)
    PSX_BLOCK(ctx, 0x8004802C, 4) {
        li(ctx, V0, reg(ctx, A0) - SCRIPT_BASE);
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record, a1 = control record, a2 = pointer table: script s = low byte of the command
// - 0x11 from entry s - 1; running and busy set; fatal screen unless it starts with 0xFC; side
// half +0x3A := 2; v0 = 2. Frame 24 bytes: s0 +16, ra +20.
//@psx routine game_characters::start_script 0x8004803C:0x7C
//@psx game 0x8004803C game_characters::start_script
//@psx game-resume 0x8004808C game_characters::start_script
//@psx game-resume 0x8004809C game_characters::start_script
void start_script(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SCRIPT)
    PSX_BLOCK(ctx, 0x8004803C, 19) {
        open_frame(ctx, 24);
        CHARS_TRY(sw_at(ctx, S0, SP, 16));
        CHARS_TRY(sw_at(ctx, RA, SP, 20));
        li(ctx, S0, reg(ctx, A0));
        lbu_at(ctx, V0, A1, COMMAND);
        li(ctx, V0, reg(ctx, V0) - SCRIPT_BASE);
        CHARS_TRY(sh_at(ctx, V0, A1, SITUATION));
        CHARS_TRY(lhu_at(ctx, V0, A1, SITUATION));
        li(ctx, V1, 1);
        sb_at(ctx, V1, A1, SCRIPT_RUNNING);
        sb_at(ctx, V1, A1, BUSY);
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, A2) + reg(ctx, V0));
        CHARS_TRY(lw_at(ctx, V0, V0, -4));
        CHARS_TRY(sw_at(ctx, V0, A1, SCRIPT_STEP));
        lbu_at(ctx, V1, V0, 0);
        li(ctx, V0, STEP_MARK);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004809C, 0x80048080);
    }
    PSX_RESUME(0x80048080)
    PSX_BLOCK(ctx, 0x80048080, 4) {
        li(ctx, A0, SCRIPT_MESSAGE & 0xFFFF0000u);
        li(ctx, A0, SCRIPT_MESSAGE);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8004808C);
    }
    PSX_RESUME(0x8004808C)
    PSX_BLOCK(ctx, 0x8004808C, 1) {
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8004809C);
    }
    PSX_RESUME(0x8004809C)
    PSX_BLOCK(ctx, 0x8004809C, 7) {
        li(ctx, V0, 2);
        CHARS_TRY(sh_at(ctx, V0, S0, SIDE_SCRIPT_STATE));
        CHARS_TRY(lw_at(ctx, RA, SP, 20));
        CHARS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        steps(ctx, 1);  // nop: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Returns at once.
//@psx routine game_characters::empty_script_routine 0x800480B8:0x8
//@psx game 0x800480B8 game_characters::empty_script_routine
void empty_script_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800480B8)
    PSX_BLOCK(ctx, 0x800480B8, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side object, a1 = side record, a2 = control record: one script step. s0 = object,
// s1 = side record, s2 = record. Frame 32 bytes: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_characters::step_script 0x800480C0:0x174
//@psx game 0x800480C0 game_characters::step_script
//@psx game-resume 0x800480F4 game_characters::step_script
//@psx game-resume 0x80048100 game_characters::step_script
//@psx game-resume 0x80048108 game_characters::step_script
//@psx game-resume 0x8004811C game_characters::step_script
//@psx game-resume 0x80048134 game_characters::step_script
//@psx game-resume 0x8004813C game_characters::step_script
//@psx game-resume 0x80048144 game_characters::step_script
//@psx game-resume 0x8004814C game_characters::step_script
//@psx game-resume 0x80048158 game_characters::step_script
//@psx game-resume 0x80048168 game_characters::step_script
//@psx game-resume 0x80048178 game_characters::step_script
//@psx game-resume 0x80048190 game_characters::step_script
//@psx game-resume 0x800481C0 game_characters::step_script
//@psx game-resume 0x800481D8 game_characters::step_script
//@psx game-resume 0x800481E8 game_characters::step_script
//@psx game-resume 0x80048204 game_characters::step_script
//@psx game-resume 0x80048210 game_characters::step_script
//@psx game-resume 0x80048218 game_characters::step_script
void step_script(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_SCRIPT)
    PSX_BLOCK(ctx, 0x800480C0, 13) {
        open_frame(ctx, 32);
        CHARS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        CHARS_TRY(lw_at(ctx, V1, A2, SCRIPT_STEP));
        lbu_at(ctx, V0, V1, 0);
        li(ctx, T0, SCRIPT_END);
        steps(ctx, 2);  // bne v0, t0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T0), 0x80048108, 0x800480F4);
    }
    // Ended.
    PSX_RESUME(0x800480F4)
    PSX_BLOCK(ctx, 0x800480F4, 3) {
        sb_at(ctx, ZERO, S2, SCRIPT_RUNNING);
        sb_at(ctx, ZERO, S2, BUSY);
        sb_at(ctx, ZERO, S2, WAIT);
        PSX_GOTO(ctx, 0x80048100);
    }
    PSX_RESUME(0x80048100)
    PSX_BLOCK(ctx, 0x80048100, 3) {
        CHARS_TRY(sh_at(ctx, ZERO, S2, DIRECTION));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, ZERO, S2, BUTTONS));
        PSX_GOTO(ctx, 0x80048218);
    }
    // Not a step: stand still.
    PSX_RESUME(0x80048108)
    PSX_BLOCK(ctx, 0x80048108, 3) {
        li(ctx, T0, STEP_MARK);
        steps(ctx, 2);  // bne v0, t0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T0), 0x80048218, 0x80048114);
    }
    PSX_RESUME(0x80048114)
    PSX_BLOCK(ctx, 0x80048114, 2) {
        CHARS_TRY(lhu_at(ctx, V0, S1, SIDE_SCRIPT_STATE));
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8004811C);
    }
    // First step pending and no special move under way: the countdown decides.
    PSX_RESUME(0x8004811C)
    PSX_BLOCK(ctx, 0x8004811C, 6) {
        li(ctx, V0, reg(ctx, V0) & FIRST_STEP_PENDING);
        steps(ctx, 1);  // beq v0, zero
        const bool issued = reg(ctx, V0) == 0;
        CHARS_TRY(lhu_at(ctx, V0, S2, COMMAND));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - SPECIAL_FIRST);
        li(ctx, V0, reg(ctx, V0) < SPECIAL_COUNT ? 1 : 0);
        PSX_BRANCH(ctx, issued, 0x80048158, 0x80048134);
    }
    PSX_RESUME(0x80048134)
    PSX_BLOCK(ctx, 0x80048134, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80048158, 0x8004813C);
    }
    PSX_RESUME(0x8004813C)
    PSX_BLOCK(ctx, 0x8004813C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x80048144);
    }
    PSX_RESUME(0x80048144)
    PSX_BLOCK(ctx, 0x80048144, 2) {
        steps(ctx, 1);  // beq v0, zero
        const bool idle = reg(ctx, V0) == 0;
        li(ctx, V0, COMMAND_WAIT);
        PSX_BRANCH(ctx, idle, 0x800481C0, 0x8004814C);
    }
    PSX_RESUME(0x8004814C)
    PSX_BLOCK(ctx, 0x8004814C, 4) {
        CHARS_TRY(sh_at(ctx, V0, S2, COMMAND));
        CHARS_TRY(sh_at(ctx, ZERO, S2, DIRECTION));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, ZERO, S2, BUTTONS));
        PSX_GOTO(ctx, 0x80048218);
    }
    // The side object's state.
    PSX_RESUME(0x80048158)
    PSX_BLOCK(ctx, 0x80048158, 4) {
        lbu_at(ctx, A0, S0, OBJECT_POOL_INDEX);
        steps(ctx, 3);  // nop; jal; nop
        PSX_CALL(ctx, OBJECT_STATE_2, 0x80048168);
    }
    PSX_RESUME(0x80048168)
    PSX_BLOCK(ctx, 0x80048168, 6) {
        CHARS_TRY(lhu_at(ctx, V1, S2, COMMAND));
        li(ctx, V1, reg(ctx, V1) - SPECIAL_FIRST);
        li(ctx, V1, reg(ctx, V1) < SPECIAL_COUNT ? 1 : 0);
        steps(ctx, 2);  // beq v1, zero; nop
        li(ctx, T0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80048190, 0x80048178);
    }
    // A special move under way: advance once the object reports state 2 and its step byte is 1.
    PSX_RESUME(0x80048178)
    PSX_BLOCK(ctx, 0x80048178, 2) {
        steps(ctx, 2);  // bne v0, t0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T0), 0x80048210, 0x80048204);
    }
    PSX_RESUME(0x80048204)
    PSX_BLOCK(ctx, 0x80048204, 3) {
        lbu_at(ctx, V0, S0, OBJECT_STEP_READY);
        steps(ctx, 2);  // beq v0, t0 (nop before)
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0x800481C0, 0x80048210);
    }
    PSX_RESUME(0x80048210)
    PSX_BLOCK(ctx, 0x80048210, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80048218);
    }
    // Step issued, no special move: the abort gate.
    PSX_RESUME(0x80048190)
    PSX_BLOCK(ctx, 0x80048190, 3) {
        lbu_at(ctx, V0, S2, ABORT_GATE);
        steps(ctx, 2);  // beq v0, zero (nop before)
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048218, 0x800481E8);
    }
    PSX_RESUME(0x800481E8)
    PSX_BLOCK(ctx, 0x800481E8, 8) {
        li(ctx, V0, COMMAND_IDLE);
        CHARS_TRY(sh_at(ctx, V0, S2, COMMAND));
        CHARS_TRY(sh_at(ctx, ZERO, S2, DIRECTION));
        CHARS_TRY(sh_at(ctx, ZERO, S2, BUTTONS));
        sb_at(ctx, ZERO, S2, SCRIPT_RUNNING);
        sb_at(ctx, ZERO, S2, BUSY);
        steps(ctx, 1);  // b
        sb_at(ctx, ZERO, S2, WAIT);
        PSX_GOTO(ctx, 0x80048218);
    }
    // Advance: the step's command, the pointer past it, the pending bit cleared.
    PSX_RESUME(0x800481C0)
    PSX_BLOCK(ctx, 0x800481C0, 6) {
        CHARS_TRY(lw_at(ctx, V1, S2, SCRIPT_STEP));
        steps(ctx, 1);  // nop
        lbu_at(ctx, V0, V1, 1);
        li(ctx, V1, reg(ctx, V1) + 2);
        CHARS_TRY(sh_at(ctx, V0, S2, COMMAND));
        CHARS_TRY(sw_at(ctx, V1, S2, SCRIPT_STEP));
        PSX_GOTO(ctx, 0x800481D8);
    }
    PSX_RESUME(0x800481D8)
    PSX_BLOCK(ctx, 0x800481D8, 4) {
        CHARS_TRY(lhu_at(ctx, V0, S1, SIDE_SCRIPT_STATE));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0xFFFD);
        CHARS_TRY(sh_at(ctx, V0, S1, SIDE_SCRIPT_STATE));
        PSX_GOTO(ctx, 0x80048218);
    }
    PSX_RESUME(0x80048218)
    PSX_BLOCK(ctx, 0x80048218, 7) {
        CHARS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
