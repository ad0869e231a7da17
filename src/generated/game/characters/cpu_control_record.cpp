// The computer-driven side's control record: the address getters of the pointer table, the
// work area and the record, and the record check run after each frame's CPU block (resets on
// commands 0x1B and 0x1C, then the follow-up of commands 1, 3, 4 and 0xF9).
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t CPU_TABLE_POINTERS = 0x80095B90, CPU_WORK_AREA = 0x80095D90, CPU_CONTROL_RECORD = 0x80095DD0;
constexpr uint32_t MATCH_WORD = 0x80036790;

// Record fields.
constexpr int16_t BUSY = 0x01, WAIT = 0x02, SCRIPT_RUNNING = 0x03, DIRECTION = 0x06, BUTTONS = 0x08,
                  COMMAND = 0x0A, PREVIOUS_COMMAND = 0x0C, STEP_CODE = 0x1B, ATTACK_LATCH = 0x20;
constexpr uint32_t NO_SEQUENCE = 10, HOLD_FRAMES = 25;
// Side-record fields.
constexpr int16_t TOUCHED_EDGE = 0x126, DISTANCE_CLASS = 0x2B6, DISTANCE_SEEN = 0x2B7, CPU_MODE = 0x2C1;

// estimate: the side record's address from the side (shifts, adds, base: 5).
constexpr uint32_t SIDE_RECORD_ADDRESS = 5;

} // namespace

//@psx routine game_characters::cpu_table_pointers 0x80048AEC:0xC
//@psx game 0x80048AEC game_characters::cpu_table_pointers
void cpu_table_pointers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80048AEC)
    PSX_BLOCK(ctx, 0x80048AEC, 3) {
        li(ctx, V0, CPU_TABLE_POINTERS & 0xFFFF0000u);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, CPU_TABLE_POINTERS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_characters::cpu_work_area 0x80048AF8:0xC
//@psx game 0x80048AF8 game_characters::cpu_work_area
void cpu_work_area(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80048AF8)
    PSX_BLOCK(ctx, 0x80048AF8, 3) {
        li(ctx, V0, CPU_WORK_AREA & 0xFFFF0000u);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, CPU_WORK_AREA);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_characters::cpu_control_record 0x80048B04:0xC
//@psx game 0x80048B04 game_characters::cpu_control_record
void cpu_control_record(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80048B04)
    PSX_BLOCK(ctx, 0x80048B04, 3) {
        li(ctx, V0, CPU_CONTROL_RECORD & 0xFFFF0000u);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, CPU_CONTROL_RECORD);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = control record; v0 = 0. s0 = the record, s1 = the side record.
// Frame 32 bytes: s0 +16, s1 +20, ra +24.
//@psx routine game_characters::check_cpu_record 0x80048B10:0x1D0
//@psx game 0x80048B10 game_characters::check_cpu_record
//@psx game-resume 0x80048B50 game_characters::check_cpu_record
//@psx game-resume 0x80048B5C game_characters::check_cpu_record
//@psx game-resume 0x80048B74 game_characters::check_cpu_record
//@psx game-resume 0x80048B84 game_characters::check_cpu_record
//@psx game-resume 0x80048B88 game_characters::check_cpu_record
//@psx game-resume 0x80048B90 game_characters::check_cpu_record
//@psx game-resume 0x80048BA0 game_characters::check_cpu_record
//@psx game-resume 0x80048BB4 game_characters::check_cpu_record
//@psx game-resume 0x80048BBC game_characters::check_cpu_record
//@psx game-resume 0x80048BC4 game_characters::check_cpu_record
//@psx game-resume 0x80048BCC game_characters::check_cpu_record
//@psx game-resume 0x80048BD4 game_characters::check_cpu_record
//@psx game-resume 0x80048BDC game_characters::check_cpu_record
//@psx game-resume 0x80048BE8 game_characters::check_cpu_record
//@psx game-resume 0x80048BF0 game_characters::check_cpu_record
//@psx game-resume 0x80048BF8 game_characters::check_cpu_record
//@psx game-resume 0x80048C04 game_characters::check_cpu_record
//@psx game-resume 0x80048C10 game_characters::check_cpu_record
//@psx game-resume 0x80048C18 game_characters::check_cpu_record
//@psx game-resume 0x80048C20 game_characters::check_cpu_record
//@psx game-resume 0x80048C30 game_characters::check_cpu_record
//@psx game-resume 0x80048C34 game_characters::check_cpu_record
//@psx game-resume 0x80048C48 game_characters::check_cpu_record
//@psx game-resume 0x80048C50 game_characters::check_cpu_record
//@psx game-resume 0x80048C58 game_characters::check_cpu_record
//@psx game-resume 0x80048C64 game_characters::check_cpu_record
//@psx game-resume 0x80048C6C game_characters::check_cpu_record
//@psx game-resume 0x80048C7C game_characters::check_cpu_record
//@psx game-resume 0x80048CA0 game_characters::check_cpu_record
//@psx game-resume 0x80048CB4 game_characters::check_cpu_record
//@psx game-resume 0x80048CC8 game_characters::check_cpu_record
//@psx game-resume 0x80048CCC game_characters::check_cpu_record
void check_cpu_record(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CHECK_CPU_RECORD)
    // Reset test: the previous command 0x1B or 0x1C ...
    PSX_BLOCK(ctx, 0x80048B10, 16) {
        open_frame(ctx, 32);
        CHARS_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A1));
        steps(ctx, SIDE_RECORD_ADDRESS);
        set(ctx, S1, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, A0));
        CHARS_TRY(lhu_at(ctx, V0, S0, PREVIOUS_COMMAND));
        steps(ctx, 2);  // nop; nop
        li(ctx, V1, 0x1B);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80048B88, 0x80048B50);
    }
    PSX_RESUME(0x80048B50)
    PSX_BLOCK(ctx, 0x80048B50, 3) {
        li(ctx, V1, 0x1C);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80048B88, 0x80048B5C);
    }
    // ... or the command 0x1B or 0x1C with the attack latch clear.
    PSX_RESUME(0x80048B5C)
    PSX_BLOCK(ctx, 0x80048B5C, 6) {
        CHARS_TRY(lhu_at(ctx, V0, S0, COMMAND));
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V0) - 0x1B);
        li(ctx, V1, reg(ctx, V1) < 2 ? 1 : 0);
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80048BA0, 0x80048B74);
    }
    PSX_RESUME(0x80048B74)
    PSX_BLOCK(ctx, 0x80048B74, 4) {
        lbu_at(ctx, V0, S0, ATTACK_LATCH);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80048BA0, 0x80048B84);
    }
    PSX_RESUME(0x80048B84)
    PSX_BLOCK(ctx, 0x80048B84, 1) {
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80048B88);
    }
    PSX_RESUME(0x80048B88)
    PSX_BLOCK(ctx, 0x80048B88, 2) {
        sb_at(ctx, ZERO, S0, BUSY);
        sb_at(ctx, ZERO, S0, SCRIPT_RUNNING);
        PSX_GOTO(ctx, 0x80048B90);
    }
    PSX_RESUME(0x80048B90)
    PSX_BLOCK(ctx, 0x80048B90, 4) {
        sb_at(ctx, ZERO, S0, WAIT);
        li(ctx, V0, NO_SEQUENCE);
        sb_at(ctx, V0, S0, STEP_CODE);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80048BA0);
    }
    // By command: 3, 4, 1, 0xF9.
    PSX_RESUME(0x80048BA0)
    PSX_BLOCK(ctx, 0x80048BA0, 5) {
        CHARS_TRY(lhu_at(ctx, V0, S0, COMMAND));
        steps(ctx, 1);  // nop
        li(ctx, V1, 3);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80048C64, 0x80048BB4);
    }
    PSX_RESUME(0x80048BB4)
    PSX_BLOCK(ctx, 0x80048BB4, 2) {
        li(ctx, V1, 4);
        li(ctx, A0, 1);
        PSX_GOTO(ctx, 0x80048BBC);
    }
    PSX_RESUME(0x80048BBC)
    PSX_BLOCK(ctx, 0x80048BBC, 2) {
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80048C7C, 0x80048BC4);
    }
    PSX_RESUME(0x80048BC4)
    PSX_BLOCK(ctx, 0x80048BC4, 2) {
        steps(ctx, 2);  // beq v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A0), 0x80048C10, 0x80048BCC);
    }
    PSX_RESUME(0x80048BCC)
    PSX_BLOCK(ctx, 0x80048BCC, 2) {
        li(ctx, V1, 0xF9);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80048BD4);
    }
    PSX_RESUME(0x80048BD4)
    PSX_BLOCK(ctx, 0x80048BD4, 2) {
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80048CC8, 0x80048BDC);
    }
    // 0xF9: with the side's mode byte at 2 or more, back to idle.
    PSX_RESUME(0x80048BDC)
    PSX_BLOCK(ctx, 0x80048BDC, 3) {
        lbu_at(ctx, V0, S1, CPU_MODE);
        steps(ctx, 1);  // nop
        li(ctx, V0, sreg(ctx, V0) < 2 ? 1 : 0);
        PSX_GOTO(ctx, 0x80048BE8);
    }
    PSX_RESUME(0x80048BE8)
    PSX_BLOCK(ctx, 0x80048BE8, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80048CC8, 0x80048BF0);
    }
    PSX_RESUME(0x80048BF0)
    PSX_BLOCK(ctx, 0x80048BF0, 2) {
        sb_at(ctx, ZERO, S0, BUSY);
        li(ctx, V0, NO_SEQUENCE);
        PSX_GOTO(ctx, 0x80048BF8);
    }
    PSX_RESUME(0x80048BF8)
    PSX_BLOCK(ctx, 0x80048BF8, 3) {
        sb_at(ctx, V0, S0, STEP_CODE);
        sb_at(ctx, ZERO, S0, SCRIPT_RUNNING);
        sb_at(ctx, ZERO, S0, WAIT);
        PSX_GOTO(ctx, 0x80048C04);
    }
    PSX_RESUME(0x80048C04)
    PSX_BLOCK(ctx, 0x80048C04, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80048CC8);
    }
    // 1: idle unless waiting, and idle again when the distance class changed.
    PSX_RESUME(0x80048C10)
    PSX_BLOCK(ctx, 0x80048C10, 2) {
        lbu_at(ctx, V0, S0, WAIT);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80048C18);
    }
    PSX_RESUME(0x80048C18)
    PSX_BLOCK(ctx, 0x80048C18, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80048C30, 0x80048C20);
    }
    PSX_RESUME(0x80048C20)
    PSX_BLOCK(ctx, 0x80048C20, 1) {
        sb_at(ctx, ZERO, S0, BUSY);
        PSX_GOTO(ctx, 0x80048C30);
    }
    PSX_RESUME(0x80048C30)
    PSX_BLOCK(ctx, 0x80048C30, 1) {
        lbu_at(ctx, V1, S1, DISTANCE_CLASS);
        PSX_GOTO(ctx, 0x80048C34);
    }
    PSX_RESUME(0x80048C34)
    PSX_BLOCK(ctx, 0x80048C34, 4) {
        lbu_at(ctx, V0, S1, DISTANCE_SEEN);
        steps(ctx, 3);  // nop; beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80048CC8, 0x80048C48);
    }
    PSX_RESUME(0x80048C48)
    PSX_BLOCK(ctx, 0x80048C48, 2) {
        sb_at(ctx, ZERO, S0, BUSY);
        steps(ctx, 1);  // b (slot next)
        PSX_GOTO(ctx, 0x80048C50);
    }
    PSX_RESUME(0x80048C50)
    PSX_BLOCK(ctx, 0x80048C50, 2) {
        steps(ctx, 2);  // nop; b
        PSX_GOTO(ctx, 0x80048C58);
    }
    PSX_RESUME(0x80048C58)
    PSX_BLOCK(ctx, 0x80048C58, 1) {
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80048CC8);
    }
    // 3: the match word below 16 ends the wait.
    PSX_RESUME(0x80048C64)
    PSX_BLOCK(ctx, 0x80048C64, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, MATCH_WORD, 0x80048C6C);
    }
    PSX_RESUME(0x80048C6C)
    PSX_BLOCK(ctx, 0x80048C6C, 3) {
        li(ctx, V0, sreg(ctx, V0) < 16 ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048CC8, 0x80048C78);
    }
    PSX_RESUME(0x80048C78)
    PSX_BLOCK(ctx, 0x80048C78, 2) {
        steps(ctx, 1);  // b
        sb_at(ctx, ZERO, S0, WAIT);
        PSX_GOTO(ctx, 0x80048CC8);
    }
    // 4: at the edge: hold 25 frames as command 1, pad words cleared.
    PSX_RESUME(0x80048C7C)
    PSX_BLOCK(ctx, 0x80048C7C, 4) {
        lbu_at(ctx, V0, S1, TOUCHED_EDGE);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048CC8, 0x80048CA0);
    }
    PSX_RESUME(0x80048CA0)
    PSX_BLOCK(ctx, 0x80048CA0, 5) {
        li(ctx, V0, HOLD_FRAMES);
        sb_at(ctx, V0, S0, WAIT);
        li(ctx, V0, 1);
        CHARS_TRY(sh_at(ctx, V0, S0, COMMAND));
        sb_at(ctx, V0, S0, BUSY);
        PSX_GOTO(ctx, 0x80048CB4);
    }
    PSX_RESUME(0x80048CB4)
    PSX_BLOCK(ctx, 0x80048CB4, 2) {
        CHARS_TRY(sh_at(ctx, ZERO, S0, DIRECTION));
        CHARS_TRY(sh_at(ctx, ZERO, S0, BUTTONS));
        PSX_GOTO(ctx, 0x80048CC8);
    }
    PSX_RESUME(0x80048CC8)
    PSX_BLOCK(ctx, 0x80048CC8, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80048CCC);
    }
    PSX_RESUME(0x80048CCC)
    PSX_BLOCK(ctx, 0x80048CCC, 5) {
        CHARS_TRY(load_regs(ctx, here(), 16, {S0, S1, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
