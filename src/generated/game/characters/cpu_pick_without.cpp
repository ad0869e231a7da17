// The pick that leaves one command out: candidates are the table's other entries, the draw is
// normalised to their weights, and a special move that needs a full gauge the side lacks is
// drawn once more without it.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t TABLE_END = 0xFF, ENTRY_LIMIT = 32;
constexpr uint32_t SPECIAL_MOVE = 0x33, SPECIAL_MOVES = 16;
constexpr uint32_t TRACKERS = 0x80027E00, GAUGE_FULL = 0x800452A0;
constexpr uint32_t TRACKER_SIZE = 18;
constexpr int16_t TRACKER_HEADER = 6;
constexpr uint32_t NEEDS_FULL_GAUGE = 0x0008;
constexpr uint32_t TABLE_MESSAGE = 0x800117D0;

// Frame: candidates (value, weight) from sp+0x10, the draw at sp+0x50, then s0-s7 and ra.
constexpr uint32_t FRAME = 0x78;
constexpr int16_t CANDIDATES = 0x10, DRAWN = 0x50, SAVES = 0x54;

// estimate: the compiler's divide checks (zero and overflow tests with their breaks).
constexpr uint32_t DIVIDE_CHECKS = 8;
// estimate: the side record's address from the side (5); the tracker entry's address (4).
constexpr uint32_t SIDE_RECORD_ADDRESS = 5, TRACKER_ADDRESS = 4;

// v1 := the candidate slot of index r (sll, addu: 2 instructions).
void candidate_slot(CPUState* ctx, uint32_t r)
{
    li(ctx, V1, reg(ctx, r) << 1);
    li(ctx, V1, reg(ctx, SP) + reg(ctx, V1));
}

} // namespace

// a0 = pick table, a1 = command left out, a2 = side; v0 = the pick or -1. s0 = table, s1 = a1,
// s2 = side, s4 = candidates, s5 = weight sum, s6 = pick, s7 = the walk; t0 = entries walked
// (first pass) or running total, t1 = candidate index, t4 = second pick, v1 = r.
//@psx routine game_characters::pick_command_without 0x80047D4C:0x2E0
//@psx game 0x80047D4C game_characters::pick_command_without
//@psx game-resume 0x80047DA0 game_characters::pick_command_without
//@psx game-resume 0x80047DA8 game_characters::pick_command_without
//@psx game-resume 0x80047DB8 game_characters::pick_command_without
//@psx game-resume 0x80047DD4 game_characters::pick_command_without
//@psx game-resume 0x80047DE4 game_characters::pick_command_without
//@psx game-resume 0x80047DF0 game_characters::pick_command_without
//@psx game-resume 0x80047E00 game_characters::pick_command_without
//@psx game-resume 0x80047E08 game_characters::pick_command_without
//@psx game-resume 0x80047E0C game_characters::pick_command_without
//@psx game-resume 0x80047E14 game_characters::pick_command_without
//@psx game-resume 0x80047E20 game_characters::pick_command_without
//@psx game-resume 0x80047E24 game_characters::pick_command_without
//@psx game-resume 0x80047E30 game_characters::pick_command_without
//@psx game-resume 0x80047E38 game_characters::pick_command_without
//@psx game-resume 0x80047E3C game_characters::pick_command_without
//@psx game-resume 0x80047E48 game_characters::pick_command_without
//@psx game-resume 0x80047E4C game_characters::pick_command_without
//@psx game-resume 0x80047E58 game_characters::pick_command_without
//@psx game-resume 0x80047E70 game_characters::pick_command_without
//@psx game-resume 0x80047E7C game_characters::pick_command_without
//@psx game-resume 0x80047E94 game_characters::pick_command_without
//@psx game-resume 0x80047E98 game_characters::pick_command_without
//@psx game-resume 0x80047EA4 game_characters::pick_command_without
//@psx game-resume 0x80047EC8 game_characters::pick_command_without
//@psx game-resume 0x80047EEC game_characters::pick_command_without
//@psx game-resume 0x80047EF4 game_characters::pick_command_without
//@psx game-resume 0x80047EFC game_characters::pick_command_without
//@psx game-resume 0x80047F10 game_characters::pick_command_without
//@psx game-resume 0x80047F1C game_characters::pick_command_without
//@psx game-resume 0x80047F28 game_characters::pick_command_without
//@psx game-resume 0x80047F30 game_characters::pick_command_without
//@psx game-resume 0x80047F4C game_characters::pick_command_without
//@psx game-resume 0x80047F60 game_characters::pick_command_without
//@psx game-resume 0x80047F68 game_characters::pick_command_without
//@psx game-resume 0x80047F6C game_characters::pick_command_without
//@psx game-resume 0x80047F74 game_characters::pick_command_without
//@psx game-resume 0x80047F80 game_characters::pick_command_without
//@psx game-resume 0x80047F84 game_characters::pick_command_without
//@psx game-resume 0x80047F90 game_characters::pick_command_without
//@psx game-resume 0x80047F98 game_characters::pick_command_without
//@psx game-resume 0x80047F9C game_characters::pick_command_without
//@psx game-resume 0x80047FA8 game_characters::pick_command_without
//@psx game-resume 0x80047FAC game_characters::pick_command_without
//@psx game-resume 0x80047FB8 game_characters::pick_command_without
//@psx game-resume 0x80047FD0 game_characters::pick_command_without
//@psx game-resume 0x80047FDC game_characters::pick_command_without
//@psx game-resume 0x80047FF4 game_characters::pick_command_without
//@psx game-resume 0x80047FF8 game_characters::pick_command_without
void pick_command_without(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PICK_COMMAND_WITHOUT)
    PSX_BLOCK(ctx, 0x80047D4C, 21) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S4, 0);
        li(ctx, S5, 0);
        li(ctx, S7, reg(ctx, A0));
        li(ctx, T0, 0);
        steps(ctx, 4);  // estimate: spare moves
        PSX_GOTO(ctx, 0x80047DA0);
    }
    // First pass: every entry but a1 is a candidate; a 33rd entry is fatal.
    PSX_RESUME(0x80047DA0)
    PSX_BLOCK(ctx, 0x80047DA0, 4) {
        lbu_at(ctx, V0, S7, 0);
        li(ctx, T9, TABLE_END);
        steps(ctx, 2);  // beq v0, t9; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T9), 0x80047E0C, 0x80047DA8);
    }
    PSX_RESUME(0x80047DA8)
    PSX_BLOCK(ctx, 0x80047DA8, 4) {
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, V1, sreg(ctx, T0) < static_cast<int32_t>(ENTRY_LIMIT + 1) ? 1 : 0);
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80047E00, 0x80047DB8);
    }
    PSX_RESUME(0x80047DB8)
    PSX_BLOCK(ctx, 0x80047DB8, 2) {
        steps(ctx, 2);  // beq v0, s1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x80047DF0, 0x80047DD4);
    }
    PSX_RESUME(0x80047DD4)
    PSX_BLOCK(ctx, 0x80047DD4, 3) {
        candidate_slot(ctx, S4);
        sb_at(ctx, V0, V1, CANDIDATES);
        PSX_GOTO(ctx, 0x80047DE4);
    }
    PSX_RESUME(0x80047DE4)
    PSX_BLOCK(ctx, 0x80047DE4, 5) {
        lbu_at(ctx, T2, S7, 1);
        steps(ctx, 1);  // nop
        sb_at(ctx, T2, V1, CANDIDATES + 1);
        li(ctx, S5, reg(ctx, S5) + reg(ctx, T2));
        li(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x80047DF0);
    }
    PSX_RESUME(0x80047DF0)
    PSX_BLOCK(ctx, 0x80047DF0, 3) {
        li(ctx, S7, reg(ctx, S7) + 2);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047DA0);
    }
    PSX_RESUME(0x80047E00)
    PSX_BLOCK(ctx, 0x80047E00, 4) {
        li(ctx, A0, TABLE_MESSAGE & 0xFFFF0000u);
        li(ctx, A0, TABLE_MESSAGE);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80047E08);
    }
    PSX_RESUME(0x80047E08)
    PSX_BLOCK(ctx, 0x80047E08, 2) {
        lbu_at(ctx, V0, S7, 0);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047DB8);
    }
    // The draw over the remaining weights (a sum of 0 counts as 1).
    PSX_RESUME(0x80047E0C)
    PSX_BLOCK(ctx, 0x80047E0C, 2) {
        steps(ctx, 2);  // bne s5, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80047E20, 0x80047E14);
    }
    PSX_RESUME(0x80047E14)
    PSX_BLOCK(ctx, 0x80047E14, 1) {
        li(ctx, S5, 1);
        PSX_GOTO(ctx, 0x80047E20);
    }
    PSX_RESUME(0x80047E20)
    PSX_BLOCK(ctx, 0x80047E20, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80047E24);
    }
    PSX_RESUME(0x80047E24)
    PSX_BLOCK(ctx, 0x80047E24, 10) {
        rk::div(ctx, V0, S5);
        steps(ctx, DIVIDE_CHECKS);
        mfhi(ctx, V1);
        PSX_GOTO(ctx, 0x80047E30);
    }
    PSX_RESUME(0x80047E30)
    PSX_BLOCK(ctx, 0x80047E30, 4) {
        CHARS_TRY(sw_at(ctx, V1, SP, DRAWN));
        li(ctx, S6, 0xFFFFFFFF);
        li(ctx, T0, 0);
        li(ctx, T1, 0);
        PSX_GOTO(ctx, 0x80047E38);
    }
    PSX_RESUME(0x80047E38)
    PSX_BLOCK(ctx, 0x80047E38, 3) {
        li(ctx, V0, sreg(ctx, T1) < sreg(ctx, S4) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047E70, 0x80047E3C);
    }
    PSX_RESUME(0x80047E3C)
    PSX_BLOCK(ctx, 0x80047E3C, 4) {
        candidate_slot(ctx, T1);
        lbu_at(ctx, T2, V1, CANDIDATES + 1);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047FD0);
    }
    PSX_RESUME(0x80047FD0)
    PSX_BLOCK(ctx, 0x80047FD0, 5) {
        CHARS_TRY(lw_at(ctx, T5, SP, DRAWN));
        li(ctx, T3, reg(ctx, T0) + reg(ctx, T2));
        li(ctx, V0, sreg(ctx, T5) < sreg(ctx, T0) ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80047E58, 0x80047E48);
    }
    PSX_RESUME(0x80047E48)
    PSX_BLOCK(ctx, 0x80047E48, 3) {
        li(ctx, V0, sreg(ctx, T5) < sreg(ctx, T3) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047E58, 0x80047E4C);
    }
    PSX_RESUME(0x80047E4C)
    PSX_BLOCK(ctx, 0x80047E4C, 3) {
        lbu_at(ctx, S6, V1, CANDIDATES);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047E70);
    }
    PSX_RESUME(0x80047E58)
    PSX_BLOCK(ctx, 0x80047E58, 4) {
        li(ctx, T0, reg(ctx, T3));
        li(ctx, T1, reg(ctx, T1) + 1);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047E38);
    }
    // A special move: does it need the full gauge the side lacks?
    PSX_RESUME(0x80047E70)
    PSX_BLOCK(ctx, 0x80047E70, 4) {
        li(ctx, V0, reg(ctx, S6) - SPECIAL_MOVE);
        li(ctx, V0, reg(ctx, V0) < SPECIAL_MOVES ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047FB8, 0x80047E7C);
    }
    PSX_RESUME(0x80047E7C)
    PSX_BLOCK(ctx, 0x80047E7C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, TRACKERS, 0x80047E94);
    }
    PSX_RESUME(0x80047E94)
    PSX_BLOCK(ctx, 0x80047E94, 1) {
        li(ctx, V1, reg(ctx, S6) - SPECIAL_MOVE);
        PSX_GOTO(ctx, 0x80047FF4);
    }
    PSX_RESUME(0x80047FF4)
    PSX_BLOCK(ctx, 0x80047FF4, 4) {
        steps(ctx, TRACKER_ADDRESS);
        set(ctx, V0, reg(ctx, V0) + TRACKER_SIZE * reg(ctx, V1));
        PSX_GOTO(ctx, 0x80047E98);
    }
    PSX_RESUME(0x80047E98)
    PSX_BLOCK(ctx, 0x80047E98, 5) {
        CHARS_TRY(lhu_at(ctx, V0, V0, TRACKER_HEADER));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & NEEDS_FULL_GAUGE);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047FB8, 0x80047EA4);
    }
    PSX_RESUME(0x80047EA4)
    PSX_BLOCK(ctx, 0x80047EA4, 7) {
        steps(ctx, SIDE_RECORD_ADDRESS);
        set(ctx, A0, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, S2));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, GAUGE_FULL, 0x80047EC8);
    }
    PSX_RESUME(0x80047EC8)
    PSX_BLOCK(ctx, 0x80047EC8, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80047FB8, 0x80047EEC);
    }
    // Second pass: without a1 and the first pick.
    PSX_RESUME(0x80047EEC)
    PSX_BLOCK(ctx, 0x80047EEC, 3) {
        li(ctx, S7, reg(ctx, S0));
        li(ctx, S4, 0);
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x80047EF4);
    }
    PSX_RESUME(0x80047EF4)
    PSX_BLOCK(ctx, 0x80047EF4, 4) {
        lbu_at(ctx, V0, S7, 0);
        li(ctx, T9, TABLE_END);
        steps(ctx, 2);  // beq v0, t9; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T9), 0x80047F4C, 0x80047EFC);
    }
    PSX_RESUME(0x80047EFC)
    PSX_BLOCK(ctx, 0x80047EFC, 2) {
        steps(ctx, 2);  // beq v0, s1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S1), 0x80047F30, 0x80047F10);
    }
    PSX_RESUME(0x80047F10)
    PSX_BLOCK(ctx, 0x80047F10, 2) {
        steps(ctx, 2);  // beq v0, s6; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S6), 0x80047F30, 0x80047F1C);
    }
    PSX_RESUME(0x80047F1C)
    PSX_BLOCK(ctx, 0x80047F1C, 3) {
        candidate_slot(ctx, S4);
        sb_at(ctx, V0, V1, CANDIDATES);
        PSX_GOTO(ctx, 0x80047F28);
    }
    PSX_RESUME(0x80047F28)
    PSX_BLOCK(ctx, 0x80047F28, 5) {
        lbu_at(ctx, T2, S7, 1);
        steps(ctx, 1);  // nop
        sb_at(ctx, T2, V1, CANDIDATES + 1);
        li(ctx, S5, reg(ctx, S5) + reg(ctx, T2));
        li(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x80047F30);
    }
    PSX_RESUME(0x80047F30)
    PSX_BLOCK(ctx, 0x80047F30, 3) {
        li(ctx, S7, reg(ctx, S7) + 2);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047EF4);
    }
    PSX_RESUME(0x80047F4C)
    PSX_BLOCK(ctx, 0x80047F4C, 2) {
        steps(ctx, 2);  // bne s5, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80047F68, 0x80047F60);
    }
    PSX_RESUME(0x80047F60)
    PSX_BLOCK(ctx, 0x80047F60, 1) {
        li(ctx, S5, 1);
        PSX_GOTO(ctx, 0x80047F68);
    }
    PSX_RESUME(0x80047F68)
    PSX_BLOCK(ctx, 0x80047F68, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80047F6C);
    }
    PSX_RESUME(0x80047F6C)
    PSX_BLOCK(ctx, 0x80047F6C, 10) {
        rk::div(ctx, V0, S5);
        steps(ctx, DIVIDE_CHECKS);
        mfhi(ctx, V1);
        PSX_GOTO(ctx, 0x80047F74);
    }
    PSX_RESUME(0x80047F74)
    PSX_BLOCK(ctx, 0x80047F74, 4) {
        CHARS_TRY(sw_at(ctx, V1, SP, DRAWN));
        li(ctx, T4, 0xFFFFFFFF);
        li(ctx, T0, 0);
        li(ctx, T1, 0);
        PSX_GOTO(ctx, 0x80047F80);
    }
    PSX_RESUME(0x80047F80)
    PSX_BLOCK(ctx, 0x80047F80, 3) {
        li(ctx, V0, sreg(ctx, T1) < sreg(ctx, S4) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047FA8, 0x80047F84);
    }
    PSX_RESUME(0x80047F84)
    PSX_BLOCK(ctx, 0x80047F84, 4) {
        candidate_slot(ctx, T1);
        lbu_at(ctx, T2, V1, CANDIDATES + 1);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047FDC);
    }
    PSX_RESUME(0x80047FDC)
    PSX_BLOCK(ctx, 0x80047FDC, 5) {
        CHARS_TRY(lw_at(ctx, T5, SP, DRAWN));
        li(ctx, T3, reg(ctx, T0) + reg(ctx, T2));
        li(ctx, V0, sreg(ctx, T5) < sreg(ctx, T0) ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80047F9C, 0x80047F90);
    }
    PSX_RESUME(0x80047F90)
    PSX_BLOCK(ctx, 0x80047F90, 3) {
        li(ctx, V0, sreg(ctx, T5) < sreg(ctx, T3) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80047F9C, 0x80047F98);
    }
    PSX_RESUME(0x80047F98)
    PSX_BLOCK(ctx, 0x80047F98, 3) {
        lbu_at(ctx, T4, V1, CANDIDATES);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047FA8);
    }
    PSX_RESUME(0x80047F9C)
    PSX_BLOCK(ctx, 0x80047F9C, 4) {
        li(ctx, T0, reg(ctx, T3));
        li(ctx, T1, reg(ctx, T1) + 1);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047F80);
    }
    // No second hit keeps the first pick.
    PSX_RESUME(0x80047FA8)
    PSX_BLOCK(ctx, 0x80047FA8, 2) {
        steps(ctx, 2);  // bltz t4; nop
        PSX_BRANCH(ctx, sreg(ctx, T4) < 0, 0x80047FB8, 0x80047FAC);
    }
    PSX_RESUME(0x80047FAC)
    PSX_BLOCK(ctx, 0x80047FAC, 1) {
        li(ctx, S6, reg(ctx, T4));
        PSX_GOTO(ctx, 0x80047FB8);
    }
    PSX_RESUME(0x80047FB8)
    PSX_BLOCK(ctx, 0x80047FB8, 1) {
        li(ctx, V0, reg(ctx, S6));
        PSX_GOTO(ctx, 0x80047FF8);
    }
    PSX_RESUME(0x80047FF8)
    PSX_BLOCK(ctx, 0x80047FF8, 12) {
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
