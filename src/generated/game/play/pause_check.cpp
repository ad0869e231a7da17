// The per-frame pause and join check of play: the Start buttons of both sides and the presence
// of both controllers decide between going on, the missing-controller text, a join request of
// a computer-played side and the pause screen. The routine's 0x298-byte frame and s2, s4-s6
// carry on into the pause screen, which returns through the shared exit here.
// Estimate: no instruction counts are given for these routines; each block's instructions are
// written out one by one (loads, stores and plain steps) as the layout chosen here.
#include "pause_side.h"

namespace game_pause_side {

using namespace rk;

namespace {

constexpr uint32_t CHECK_FRAME = 0x298;
constexpr int16_t SAVED_REGS = 0x270;
constexpr uint32_t FIGHTING = 1, REPLAY_MODE = 5, OPTION_MODE = 3;
constexpr uint32_t PAD_PRESENT = 0xF;
constexpr uint32_t JOIN_SEQUENCE = 60, JOIN_ARGUMENT = 30, OUTSIDE_FACING = 0x8000;

// s0 = 0x80090000: the live records' newly pressed halves and the computer-control bytes.
constexpr uint32_t LIVE_HI = hi_part(LIVE_INPUT_0);
constexpr int16_t PRESSED_0 = lo_part(LIVE_INPUT_0 + IN_PRESSED), PRESSED_1 = lo_part(LIVE_INPUT_1 + IN_PRESSED);
constexpr uint32_t COMPUTER_0 = SIDE_RECORDS + 0x2C0, COMPUTER_1 = SIDE_RECORDS + SIDE_RECORD_SIZE + 0x2C0;

// lbu v0, type(s2); nop; andi v0, 0xF (3): v0 = 0 when the port's controller is missing.
void pad_type(CPUState* ctx, int16_t type)
{
    lbu_at(ctx, V0, S2, type);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) & PAD_PRESENT);
}

// a0, a1 := the live records; jal; (5).
void read_pad_arguments(CPUState* ctx)
{
    la(ctx, A0, LIVE_INPUT_0);
    li(ctx, A1, hi_part(LIVE_INPUT_1));
    steps(ctx, 1);
    li(ctx, A1, LIVE_INPUT_1);
}

// a0 = record 0, a1 = 0x8000, a2 = record 1, a3 = 0x8000; jal (7).
void map_arguments(CPUState* ctx)
{
    la(ctx, A0, LIVE_INPUT_0);
    li(ctx, A1, OUTSIDE_FACING);
    la(ctx, A2, LIVE_INPUT_1);
    steps(ctx, 1);
    li(ctx, A3, OUTSIDE_FACING);
}

// The selections at the join, then on to result 0: lbu; lbu; sb; j; sb (5).
void record_join_selections(CPUState* ctx)
{
    lbu_at(ctx, V0, S2, REC_SIDE0);
    lbu_at(ctx, V1, S2, REC_SIDE1);
    sb_at(ctx, V0, S2, REC_JOIN_SEL0);
    steps(ctx, 1);
    sb_at(ctx, V1, S2, REC_JOIN_SEL1);
}

} // namespace

// a0 = the GameStateRecord; 0 (go on) or 5 (play abandoned from the pause screen). s1 and s3
// hold the two Start bits in the fighting phase, a1 the game mode.
//@psx routine game_pause_side::pause_check 0x800142BC:0x290
//@psx game 0x800142BC game_pause_side::pause_check
//@psx game-resume 0x800142FC game_pause_side::pause_check
//@psx game-resume 0x80014384 game_pause_side::pause_check
//@psx game-resume 0x8001443C game_pause_side::pause_check
//@psx game-resume 0x80014458 game_pause_side::pause_check
//@psx game-resume 0x80014460 game_pause_side::pause_check
//@psx game-resume 0x80014468 game_pause_side::pause_check
//@psx game-resume 0x800144B0 game_pause_side::pause_check
//@psx game-resume 0x800144CC game_pause_side::pause_check
//@psx game-resume 0x800144D4 game_pause_side::pause_check
//@psx game-resume 0x800144DC game_pause_side::pause_check
void pause_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_CHECK)
    PSX_BLOCK(ctx, 0x800142BC, 16) {
        open_frame(ctx, CHECK_FRAME);
        PAUSE_SIDE_TRY(save_regs(ctx, here(), SAVED_REGS, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S2, reg(ctx, A0));
        li(ctx, S4, 0);
        li(ctx, S6, 0);
        steps(ctx, 1);
        li(ctx, S5, 0);
        PSX_CALL(ctx, FIGHT_PHASE, 0x800142FC);
    }
    // li v1, 1; beq v0, v1, fighting; lbu a1, 4(s2)
    PSX_RESUME(0x800142FC)
    PSX_BLOCK(ctx, 0x800142FC, 3) {
        li(ctx, V1, FIGHTING);
        steps(ctx, 1);
        lbu_at(ctx, A1, S2, REC_MODE);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001438C, 0x80014308);
    }
    // Outside the fighting phase.
    PSX_RESUME(0x80014308)
    PSX_BLOCK(ctx, 0x80014308, 3) {
        li(ctx, V0, REPLAY_MODE);
        steps(ctx, 1);
        const bool replay = reg(ctx, A1) == reg(ctx, V0);
        li(ctx, V0, OPTION_MODE);
        PSX_BRANCH_OUT(ctx, replay, PAUSE_RESULT_0, 0x80014314);
    }
    PSX_RESUME(0x80014314)
    PSX_BLOCK(ctx, 0x80014314, 2) {
        steps(ctx, 1);
        const bool other_mode = reg(ctx, A1) != reg(ctx, V0);
        lbu_at(ctx, V0, S2, REC_PAD0_TYPE);
        PSX_BRANCH(ctx, other_mode, 0x8001433C, 0x8001431C);
    }
    // Game mode 3: port 1 missing draws the text whoever plays side 0; port 2 missing: nothing.
    PSX_RESUME(0x8001431C)
    PSX_BLOCK(ctx, 0x8001431C, 3) {
        li(ctx, V0, reg(ctx, V0) & PAD_PRESENT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001437C, 0x80014328);
    }
    PSX_RESUME(0x80014328)
    PSX_BLOCK(ctx, 0x80014328, 5) {
        pad_type(ctx, REC_PAD1_TYPE);
        steps(ctx, 1);
        const bool missing = reg(ctx, V0) == 0;
        lbu_at(ctx, V0, S2, REC_PAD0_TYPE);
        PSX_BRANCH_OUT(ctx, missing, PAUSE_RESULT_0, 0x8001433C);
    }
    PSX_RESUME(0x8001433C)
    PSX_BLOCK(ctx, 0x8001433C, 3) {
        li(ctx, V0, reg(ctx, V0) & PAD_PRESENT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80014358, 0x80014348);
    }
    PSX_RESUME(0x80014348)
    PSX_BLOCK(ctx, 0x80014348, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001437C, 0x80014358);
    }
    PSX_RESUME(0x80014358)
    PSX_BLOCK(ctx, 0x80014358, 5) {
        pad_type(ctx, REC_PAD1_TYPE);
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, PAUSE_RESULT_0, 0x8001436C);
    }
    PSX_RESUME(0x8001436C)
    PSX_BLOCK(ctx, 0x8001436C, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER1);
        steps(ctx, 3);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, PAUSE_RESULT_0, 0x8001437C);
    }
    PSX_RESUME(0x8001437C)
    PSX_BLOCK(ctx, 0x8001437C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MISSING_TEXT, 0x80014384);
    }
    PSX_RESUME(0x80014384)
    PSX_BLOCK(ctx, 0x80014384, 2) {
        steps(ctx, 2);
        PSX_JUMP(ctx, PAUSE_RESULT_0);
    }
    // The fighting phase: s1 := side 0's Start, s3 := side 1's.
    PSX_RESUME(0x8001438C)
    PSX_BLOCK(ctx, 0x8001438C, 3) {
        li(ctx, V0, REPLAY_MODE);
        steps(ctx, 1);
        const bool replay = reg(ctx, A1) == reg(ctx, V0);
        li(ctx, S0, LIVE_HI);
        PSX_BRANCH_OUT(ctx, replay, PAUSE_RESULT_0, 0x80014398);
    }
    PSX_RESUME(0x80014398)
    PSX_BLOCK(ctx, 0x80014398, 5) {
        PAUSE_SIDE_TRY(lhu_at(ctx, V0, S0, PRESSED_0));
        PAUSE_SIDE_TRY(lhu_at(ctx, V1, S0, PRESSED_1));
        li(ctx, S1, reg(ctx, V0) & START);
        steps(ctx, 1);
        li(ctx, S3, reg(ctx, V1) & START);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x8001440C, 0x800143AC);
    }
    PSX_RESUME(0x800143AC)
    PSX_BLOCK(ctx, 0x800143AC, 2) {
        steps(ctx, 1);
        li(ctx, V0, OPTION_MODE);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x800143BC, 0x800143B4);
    }
    PSX_RESUME(0x800143B4)
    PSX_BLOCK(ctx, 0x800143B4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x8001440C, 0x800143BC);
    }
    // Controller check: a person's port 1 missing pauses; else port 2 decides.
    PSX_RESUME(0x800143BC)
    PSX_BLOCK(ctx, 0x800143BC, 5) {
        pad_type(ctx, REC_PAD0_TYPE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800143E0, 0x800143D0);
    }
    PSX_RESUME(0x800143D0)
    PSX_BLOCK(ctx, 0x800143D0, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001440C, 0x800143E0);
    }
    PSX_RESUME(0x800143E0)
    PSX_BLOCK(ctx, 0x800143E0, 5) {
        pad_type(ctx, REC_PAD1_TYPE);
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, PAUSE_RESULT_0, 0x800143F4);
    }
    PSX_RESUME(0x800143F4)
    PSX_BLOCK(ctx, 0x800143F4, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER1);
        steps(ctx, 2);
        const bool computer = reg(ctx, V0) != 0;
        li(ctx, V0, OPTION_MODE);
        PSX_BRANCH_OUT(ctx, computer, PAUSE_RESULT_0, 0x80014404);
    }
    PSX_RESUME(0x80014404)
    PSX_BLOCK(ctx, 0x80014404, 2) {
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, A1) == reg(ctx, V0), PAUSE_RESULT_0, 0x8001440C);
    }
    // Join by side 0: its Start on a computer-played side.
    PSX_RESUME(0x8001440C)
    PSX_BLOCK(ctx, 0x8001440C, 2) {
        steps(ctx, 1);
        li(ctx, V0, hi_part(COMPUTER_0));
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80014480, 0x80014414);
    }
    PSX_RESUME(0x80014414)
    PSX_BLOCK(ctx, 0x80014414, 5) {
        lbu_at(ctx, V0, V0, lo_part(COMPUTER_0));
        steps(ctx, 1);
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80014480, 0x80014428);
    }
    PSX_RESUME(0x80014428)
    PSX_BLOCK(ctx, 0x80014428, 5) {
        read_pad_arguments(ctx);
        PSX_CALL(ctx, READ_PADS, 0x8001443C);
    }
    PSX_RESUME(0x8001443C)
    PSX_BLOCK(ctx, 0x8001443C, 7) {
        map_arguments(ctx);
        PSX_CALL(ctx, MAP_BUTTONS, 0x80014458);
    }
    PSX_RESUME(0x80014458)
    PSX_BLOCK(ctx, 0x80014458, 2) {
        steps(ctx, 1);
        li(ctx, A0, JOIN_SEQUENCE);
        PSX_CALL(ctx, SELECT_SEQUENCE, 0x80014460);
    }
    PSX_RESUME(0x80014460)
    PSX_BLOCK(ctx, 0x80014460, 2) {
        steps(ctx, 1);
        li(ctx, A0, JOIN_ARGUMENT);
        PSX_CALL(ctx, SEQUENCE_ARGUMENT, 0x80014468);
    }
    PSX_RESUME(0x80014468)
    PSX_BLOCK(ctx, 0x80014468, 6) {
        sb_at(ctx, ZERO, S2, REC_HAND_OVER);
        record_join_selections(ctx);
        PSX_JUMP(ctx, PAUSE_RESULT_0);
    }
    // Join by side 1.
    PSX_RESUME(0x80014480)
    PSX_BLOCK(ctx, 0x80014480, 2) {
        steps(ctx, 1);
        li(ctx, V0, hi_part(COMPUTER_1));
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x800144F8, 0x80014488);
    }
    PSX_RESUME(0x80014488)
    PSX_BLOCK(ctx, 0x80014488, 5) {
        lbu_at(ctx, V0, V0, lo_part(COMPUTER_1));
        steps(ctx, 1);
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800144F8, 0x8001449C);
    }
    PSX_RESUME(0x8001449C)
    PSX_BLOCK(ctx, 0x8001449C, 5) {
        read_pad_arguments(ctx);
        PSX_CALL(ctx, READ_PADS, 0x800144B0);
    }
    PSX_RESUME(0x800144B0)
    PSX_BLOCK(ctx, 0x800144B0, 7) {
        map_arguments(ctx);
        PSX_CALL(ctx, MAP_BUTTONS, 0x800144CC);
    }
    PSX_RESUME(0x800144CC)
    PSX_BLOCK(ctx, 0x800144CC, 2) {
        steps(ctx, 1);
        li(ctx, A0, JOIN_SEQUENCE);
        PSX_CALL(ctx, SELECT_SEQUENCE, 0x800144D4);
    }
    PSX_RESUME(0x800144D4)
    PSX_BLOCK(ctx, 0x800144D4, 2) {
        steps(ctx, 1);
        li(ctx, A0, JOIN_ARGUMENT);
        PSX_CALL(ctx, SEQUENCE_ARGUMENT, 0x800144DC);
    }
    PSX_RESUME(0x800144DC)
    PSX_BLOCK(ctx, 0x800144DC, 7) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S2, REC_HAND_OVER);
        record_join_selections(ctx);
        PSX_JUMP(ctx, PAUSE_RESULT_0);
    }
    // Pause: side 0's Start owns it; otherwise side 1's Start is tested on the way in.
    PSX_RESUME(0x800144F8)
    PSX_BLOCK(ctx, 0x800144F8, 2) {
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, S1) == 0, PAUSE_SIDE1_START, 0x80014500);
    }
    PSX_RESUME(0x80014500)
    PSX_BLOCK(ctx, 0x80014500, 2) {
        steps(ctx, 1);
        li(ctx, S5, 1);
        PSX_JUMP(ctx, PAUSE_ENTRY);
    }
    PSX_ROUTINE_END(ctx)
}

// s6 := 1 when side 1's Start is newly pressed (s0 = 0x80090000); on into the pause screen.
//@psx routine game_pause_side::pause_side1_start 0x80014558:0x18
//@psx game 0x80014558 game_pause_side::pause_side1_start
void pause_side1_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_SIDE1_START)
    PSX_BLOCK(ctx, 0x80014558, 5) {
        PAUSE_SIDE_TRY(lhu_at(ctx, V0, S0, PRESSED_1));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & START);
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, PAUSE_ENTRY, 0x8001456C);
    }
    PSX_RESUME(0x8001456C)
    PSX_BLOCK(ctx, 0x8001456C, 1) {
        li(ctx, S6, 1);
        PSX_RUN_ON_NATIVE(ctx, PAUSE_ENTRY, pause_entry);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := 0; on into the shared exit.
//@psx routine game_pause_side::pause_result_0 0x80014B40:0x4
//@psx game 0x80014B40 game_pause_side::pause_result_0
void pause_result_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_RESULT_0)
    PSX_BLOCK(ctx, 0x80014B40, 1) {
        li(ctx, V0, 0);
        PSX_RUN_ON_NATIVE(ctx, PAUSE_EXIT, pause_exit);
    }
    PSX_ROUTINE_END(ctx)
}

// The shared exit: s0-s7, fp and ra reloaded, the frame released, back to the caller.
//@psx routine game_pause_side::pause_exit 0x80014B44:0x34
//@psx game 0x80014B44 game_pause_side::pause_exit
void pause_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_EXIT)
    PSX_BLOCK(ctx, 0x80014B44, 12) {
        PAUSE_SIDE_TRY(load_regs(ctx, here(), SAVED_REGS, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, CHECK_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_pause_side
