// The CPU table file: the pair sort (2-byte entries ascending by their second byte, stable) and
// the parser, which points the table at each weighted group and command list, sorts each group
// by weight with its own copy of the sort and checks the group numbering, the weight sums and
// the end marker. Its walks stop only at their markers, and after a message screen it goes on as
// if the test had passed.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t END_OF_GROUPS = 0x39, END_OF_GROUP = 0xFF, END_OF_LIST = 0xFE, END_OF_FILE = 0xFD;
constexpr uint32_t SCRIPT_LISTS = 16;
constexpr uint32_t WEIGHT_TOTAL = 100;
constexpr uint32_t GROUP_MESSAGE = 0x80011784, WEIGHT_MESSAGE = 0x800117A0, END_MESSAGE_TEXT = 0x800117B8;
constexpr uint32_t FRAME = 40;
constexpr int16_t SAVES = 16;

// Sort registers: a2 = last, a3 = the last swap, t2 = j, v1 = entry j.

// The pass's inner test: entry j's weight below entry j - 1's (6 instructions).
bool below_previous(CPUState* ctx)
{
    lbu_at(ctx, V0, V1, 1);
    lbu_at(ctx, T3, V1, -1);
    steps(ctx, 1);  // nop
    li(ctx, V0, reg(ctx, V0) < reg(ctx, T3) ? 1 : 0);
    steps(ctx, 2);  // beq v0, zero; nop
    return reg(ctx, V0) != 0;
}

// Entries j - 1 and j exchanged whole; the last swap := j - 1 (13 instructions).
void swap_entries(CPUState* ctx)
{
    lbu_at(ctx, T3, V1, -2);
    lbu_at(ctx, T4, V1, -1);
    lbu_at(ctx, T5, V1, 0);
    lbu_at(ctx, T6, V1, 1);
    sb_at(ctx, T5, V1, -2);
    sb_at(ctx, T6, V1, -1);
    sb_at(ctx, T3, V1, 0);
    sb_at(ctx, T4, V1, 1);
    li(ctx, A3, reg(ctx, T2) - 1);
    steps(ctx, 4);  // estimate: nops and spare moves
}

// j + 1, entry + 2; true while j <= last (5 instructions).
bool next_entry(CPUState* ctx)
{
    li(ctx, T2, reg(ctx, T2) + 1);
    li(ctx, V0, sreg(ctx, A2) < sreg(ctx, T2) ? 1 : 0);
    steps(ctx, 2);  // beq v0, zero; nop
    li(ctx, V1, reg(ctx, V1) + 2);
    return reg(ctx, V0) == 0;
}

} // namespace

// a0 = entry count (signed), a1 = the entries.
//@psx routine game_characters::sort_pairs 0x800479CC:0x9C
//@psx game 0x800479CC game_characters::sort_pairs
//@psx game-resume 0x800479DC game_characters::sort_pairs
//@psx game-resume 0x800479E0 game_characters::sort_pairs
//@psx game-resume 0x800479E8 game_characters::sort_pairs
//@psx game-resume 0x800479F0 game_characters::sort_pairs
//@psx game-resume 0x80047A08 game_characters::sort_pairs
//@psx game-resume 0x80047A3C game_characters::sort_pairs
//@psx game-resume 0x80047A50 game_characters::sort_pairs
//@psx game-resume 0x80047A5C game_characters::sort_pairs
void sort_pairs(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SORT_PAIRS)
    PSX_BLOCK(ctx, 0x800479CC, 4) {
        li(ctx, A2, reg(ctx, A0) - 1);
        steps(ctx, 3);  // bltz a2; nop; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) < 0, 0x80047A5C, 0x800479DC);
    }
    PSX_RESUME(0x800479DC)
    PSX_BLOCK(ctx, 0x800479DC, 1) {
        li(ctx, A3, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x800479E0);
    }
    PSX_RESUME(0x800479E0)
    PSX_BLOCK(ctx, 0x800479E0, 2) {
        steps(ctx, 1);  // blez a2
        li(ctx, T2, 1);
        PSX_BRANCH(ctx, sreg(ctx, A2) <= 0, 0x80047A50, 0x800479E8);
    }
    PSX_RESUME(0x800479E8)
    PSX_BLOCK(ctx, 0x800479E8, 2) {
        li(ctx, V1, reg(ctx, A1) + 2);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x800479F0);
    }
    PSX_RESUME(0x800479F0)
    PSX_BLOCK(ctx, 0x800479F0, 6) {
        PSX_BRANCH(ctx, !below_previous(ctx), 0x80047A3C, 0x80047A08);
    }
    PSX_RESUME(0x80047A08)
    PSX_BLOCK(ctx, 0x80047A08, 13) {
        swap_entries(ctx);
        PSX_GOTO(ctx, 0x80047A3C);
    }
    PSX_RESUME(0x80047A3C)
    PSX_BLOCK(ctx, 0x80047A3C, 5) {
        PSX_BRANCH(ctx, next_entry(ctx), 0x800479F0, 0x80047A50);
    }
    PSX_RESUME(0x80047A50)
    PSX_BLOCK(ctx, 0x80047A50, 3) {
        li(ctx, A2, reg(ctx, A3));
        steps(ctx, 2);  // bgez a2; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) >= 0, 0x800479DC, 0x80047A5C);
    }
    PSX_RESUME(0x80047A5C)
    PSX_BLOCK(ctx, 0x80047A5C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the pointer table, a2 = the file; v0 = the table words written. s0 = p, s1 = count,
// s2 = expected group, s3 = out (table + 4 x count); t0 = entries, t1 = weight sum, t7 = group.
// Frame 40 bytes: s0-s3 +16, ra +32.
//@psx routine game_characters::parse_cpu_table 0x80047A68:0x1F8
//@psx game 0x80047A68 game_characters::parse_cpu_table
//@psx game-resume 0x80047A9C game_characters::parse_cpu_table
//@psx game-resume 0x80047AA4 game_characters::parse_cpu_table
//@psx game-resume 0x80047AB4 game_characters::parse_cpu_table
//@psx game-resume 0x80047AC0 game_characters::parse_cpu_table
//@psx game-resume 0x80047ADC game_characters::parse_cpu_table
//@psx game-resume 0x80047AE0 game_characters::parse_cpu_table
//@psx game-resume 0x80047AFC game_characters::parse_cpu_table
//@psx game-resume 0x80047B0C game_characters::parse_cpu_table
//@psx game-resume 0x80047B14 game_characters::parse_cpu_table
//@psx game-resume 0x80047B1C game_characters::parse_cpu_table
//@psx game-resume 0x80047B34 game_characters::parse_cpu_table
//@psx game-resume 0x80047B68 game_characters::parse_cpu_table
//@psx game-resume 0x80047B7C game_characters::parse_cpu_table
//@psx game-resume 0x80047B88 game_characters::parse_cpu_table
//@psx game-resume 0x80047B98 game_characters::parse_cpu_table
//@psx game-resume 0x80047BA4 game_characters::parse_cpu_table
//@psx game-resume 0x80047BC0 game_characters::parse_cpu_table
//@psx game-resume 0x80047BD0 game_characters::parse_cpu_table
//@psx game-resume 0x80047BE8 game_characters::parse_cpu_table
//@psx game-resume 0x80047BF0 game_characters::parse_cpu_table
//@psx game-resume 0x80047C00 game_characters::parse_cpu_table
//@psx game-resume 0x80047C04 game_characters::parse_cpu_table
//@psx game-resume 0x80047C1C game_characters::parse_cpu_table
//@psx game-resume 0x80047C2C game_characters::parse_cpu_table
//@psx game-resume 0x80047C38 game_characters::parse_cpu_table
void parse_cpu_table(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PARSE_CPU_TABLE)
    PSX_BLOCK(ctx, 0x80047A68, 13) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A2));
        li(ctx, S1, 0);
        li(ctx, S2, 1);
        lbu_at(ctx, V0, S0, 0);
        li(ctx, V1, END_OF_GROUPS);
        steps(ctx, 1);  // beq v0, v1
        const bool no_groups = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, S3, reg(ctx, A0));
        PSX_BRANCH(ctx, no_groups, 0x80047BC0, 0x80047A9C);
    }
    // A group: its header must be the expected number.
    PSX_RESUME(0x80047A9C)
    PSX_BLOCK(ctx, 0x80047A9C, 2) {
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047AA4);
    }
    PSX_RESUME(0x80047AA4)
    PSX_BLOCK(ctx, 0x80047AA4, 4) {
        li(ctx, A0, GROUP_MESSAGE & 0xFFFF0000u);
        steps(ctx, 3);  // beq v0, s2; nop; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S2), 0x80047AC0, 0x80047AB4);
    }
    PSX_RESUME(0x80047AB4)
    PSX_BLOCK(ctx, 0x80047AB4, 3) {
        li(ctx, A0, GROUP_MESSAGE);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, TEXT_SCREEN, 0x80047AC0);
    }
    // The group's entries: counted and their weights summed up to the 0xFF entry.
    PSX_RESUME(0x80047AC0)
    PSX_BLOCK(ctx, 0x80047AC0, 7) {
        li(ctx, S0, reg(ctx, S0) + 2);
        CHARS_TRY(sw_at(ctx, S0, S3, 0));
        li(ctx, T0, 0);
        li(ctx, T1, 0);
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 1);  // beq v0, t9 (t9 = 0xFF)
        const bool empty = reg(ctx, V0) == END_OF_GROUP;
        li(ctx, T9, END_OF_GROUP);
        PSX_BRANCH(ctx, empty, 0x80047AFC, 0x80047ADC);
    }
    PSX_RESUME(0x80047ADC)
    PSX_BLOCK(ctx, 0x80047ADC, 1) {
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047AE0);
    }
    PSX_RESUME(0x80047AE0)
    PSX_BLOCK(ctx, 0x80047AE0, 7) {
        lbu_at(ctx, V0, S0, 1);
        li(ctx, S0, reg(ctx, S0) + 2);
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, V0));
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 2);  // bne v0, t9; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T9), 0x80047AE0, 0x80047AFC);
    }
    // The inline copy of the pair sort over the group (t7 = its first entry).
    PSX_RESUME(0x80047AFC)
    PSX_BLOCK(ctx, 0x80047AFC, 4) {
        CHARS_TRY(lw_at(ctx, T7, S3, 0));
        li(ctx, A2, reg(ctx, T0) - 1);
        steps(ctx, 2);  // bltz a2; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) < 0, 0x80047B88, 0x80047B0C);
    }
    PSX_RESUME(0x80047B0C)
    PSX_BLOCK(ctx, 0x80047B0C, 2) {
        li(ctx, A3, 0xFFFFFFFF);
        li(ctx, T2, 1);
        PSX_GOTO(ctx, 0x80047B14);
    }
    PSX_RESUME(0x80047B14)
    PSX_BLOCK(ctx, 0x80047B14, 2) {
        steps(ctx, 1);  // blez a2
        li(ctx, V1, reg(ctx, T7) + 2);
        PSX_BRANCH(ctx, sreg(ctx, A2) <= 0, 0x80047B7C, 0x80047B1C);
    }
    PSX_RESUME(0x80047B1C)
    PSX_BLOCK(ctx, 0x80047B1C, 6) {
        PSX_BRANCH(ctx, !below_previous(ctx), 0x80047B68, 0x80047B34);
    }
    PSX_RESUME(0x80047B34)
    PSX_BLOCK(ctx, 0x80047B34, 13) {
        swap_entries(ctx);
        PSX_GOTO(ctx, 0x80047B68);
    }
    PSX_RESUME(0x80047B68)
    PSX_BLOCK(ctx, 0x80047B68, 5) {
        PSX_BRANCH(ctx, next_entry(ctx), 0x80047B1C, 0x80047B7C);
    }
    PSX_RESUME(0x80047B7C)
    PSX_BLOCK(ctx, 0x80047B7C, 3) {
        li(ctx, A2, reg(ctx, A3));
        steps(ctx, 2);  // bgez a2; nop
        PSX_BRANCH(ctx, sreg(ctx, A2) >= 0, 0x80047B0C, 0x80047B88);
    }
    // The weights' low byte must be 100.
    PSX_RESUME(0x80047B88)
    PSX_BLOCK(ctx, 0x80047B88, 4) {
        li(ctx, V0, reg(ctx, T1) & 0xFF);
        li(ctx, V1, WEIGHT_TOTAL);
        steps(ctx, 1);  // beq v0, v1
        const bool sums = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, A0, WEIGHT_MESSAGE & 0xFFFF0000u);
        PSX_BRANCH(ctx, sums, 0x80047BA4, 0x80047B98);
    }
    PSX_RESUME(0x80047B98)
    PSX_BLOCK(ctx, 0x80047B98, 3) {
        li(ctx, A0, WEIGHT_MESSAGE);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, TEXT_SCREEN, 0x80047BA4);
    }
    PSX_RESUME(0x80047BA4)
    PSX_BLOCK(ctx, 0x80047BA4, 7) {
        li(ctx, S0, reg(ctx, S0) + 2);
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, S3, reg(ctx, S3) + 4);
        li(ctx, S1, reg(ctx, S1) + 1);
        lbu_at(ctx, V0, S0, 0);
        li(ctx, V1, END_OF_GROUPS);
        steps(ctx, 1);  // bne v0, v1 (estimate: slot shared with the count step)
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80047A9C, 0x80047BC0);
    }
    // The 16 command lists: t8 counts them down.
    PSX_RESUME(0x80047BC0)
    PSX_BLOCK(ctx, 0x80047BC0, 4) {
        li(ctx, T8, SCRIPT_LISTS);
        li(ctx, T9, END_OF_LIST);
        steps(ctx, 2);  // estimate: spare moves
        PSX_GOTO(ctx, 0x80047BD0);
    }
    PSX_RESUME(0x80047BD0)
    PSX_BLOCK(ctx, 0x80047BD0, 6) {
        li(ctx, S0, reg(ctx, S0) + 2);
        CHARS_TRY(sw_at(ctx, S0, S3, 0));
        lbu_at(ctx, V0, S0, 0);
        steps(ctx, 3);  // nop; beq v0, t9; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T9), 0x80047C00, 0x80047BE8);
    }
    PSX_RESUME(0x80047BE8)
    PSX_BLOCK(ctx, 0x80047BE8, 2) {
        li(ctx, S0, reg(ctx, S0) + 2);
        lbu_at(ctx, V0, S0, 0);
        PSX_GOTO(ctx, 0x80047BF0);
    }
    PSX_RESUME(0x80047BF0)
    PSX_BLOCK(ctx, 0x80047BF0, 4) {
        steps(ctx, 4);  // nop; bne v0, t9; nop; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T9), 0x80047BE8, 0x80047C00);
    }
    PSX_RESUME(0x80047C00)
    PSX_BLOCK(ctx, 0x80047C00, 1) {
        li(ctx, S0, reg(ctx, S0) + 2);
        PSX_GOTO(ctx, 0x80047C04);
    }
    PSX_RESUME(0x80047C04)
    PSX_BLOCK(ctx, 0x80047C04, 6) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S3, reg(ctx, S3) + 4);
        li(ctx, T8, reg(ctx, T8) - 1);
        steps(ctx, 3);  // bne t8, zero; nop; nop
        PSX_BRANCH(ctx, reg(ctx, T8) != 0, 0x80047BD0, 0x80047C1C);
    }
    // The end marker.
    PSX_RESUME(0x80047C1C)
    PSX_BLOCK(ctx, 0x80047C1C, 4) {
        lbu_at(ctx, V0, S0, 0);
        li(ctx, V1, END_OF_FILE);
        steps(ctx, 1);  // beq v0, v1
        const bool ends = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, A0, END_MESSAGE_TEXT & 0xFFFF0000u);
        PSX_BRANCH(ctx, ends, 0x80047C38, 0x80047C2C);
    }
    PSX_RESUME(0x80047C2C)
    PSX_BLOCK(ctx, 0x80047C2C, 3) {
        li(ctx, A0, END_MESSAGE_TEXT);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80047C38);
    }
    PSX_RESUME(0x80047C38)
    PSX_BLOCK(ctx, 0x80047C38, 10) {
        li(ctx, V0, reg(ctx, S1));
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, FRAME);
        steps(ctx, 1);  // spare: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
