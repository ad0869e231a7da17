// The CPU table file loader: the kind-13 name, the whole file read at the load pointer, the
// pointer moved past it and rounded, the file's end and start checked against the side's limits
// (a text screen when exceeded), then the parser. s0 = side, s1 = load address, s2 = outcome
// (-1 none, 0 side 0, 1 other side), s3 = size. Frame 96 bytes: name +0x10, s0-s3 and ra +0x48.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 96;
constexpr int16_t NAME = 0x10, SAVES = 0x48;
constexpr uint32_t CPU_TABLE_KIND = 13;
constexpr uint32_t END_LIMIT_0 = 0x800B6000, END_LIMIT_1 = 0x8015E000;
// Side 0's start limit as the game has it (0x080B5800): no load address exceeds it.
constexpr uint32_t START_LIMIT_0 = 0x080B5800, START_LIMIT_1 = 0x8015D800;
constexpr uint32_t END_MESSAGE = 0x800117FC, START_MESSAGE_0 = 0x8001181C, START_MESSAGE_1 = 0x80011834;
constexpr uint32_t CPU_TABLE_POINTERS = 0x80095B90, CPU_WORK_AREA = 0x80095D90;
constexpr uint32_t NO_FAILURE = 0xFFFFFFFF;

// lui/ori of a limit, slt v0, v0, r: v0 := limit < r (signed).
void limit_below(CPUState* ctx, uint32_t limit, uint32_t r)
{
    li(ctx, V0, limit & 0xFFFF0000u);
    li(ctx, V0, limit);
    li(ctx, V0, static_cast<int32_t>(limit) < sreg(ctx, r) ? 1 : 0);
}

} // namespace

// a0 = side, a1 = selection (low 16 bits, signed).
//@psx routine game_characters::load_cpu_table 0x80048984:0x168
//@psx game 0x80048984 game_characters::load_cpu_table
//@psx game-resume 0x800489B8 game_characters::load_cpu_table
//@psx game-resume 0x800489C0 game_characters::load_cpu_table
//@psx game-resume 0x800489D0 game_characters::load_cpu_table
//@psx game-resume 0x800489E0 game_characters::load_cpu_table
//@psx game-resume 0x800489E8 game_characters::load_cpu_table
//@psx game-resume 0x800489F0 game_characters::load_cpu_table
//@psx game-resume 0x80048A08 game_characters::load_cpu_table
//@psx game-resume 0x80048A10 game_characters::load_cpu_table
//@psx game-resume 0x80048A24 game_characters::load_cpu_table
//@psx game-resume 0x80048A28 game_characters::load_cpu_table
//@psx game-resume 0x80048A2C game_characters::load_cpu_table
//@psx game-resume 0x80048A3C game_characters::load_cpu_table
//@psx game-resume 0x80048A48 game_characters::load_cpu_table
//@psx game-resume 0x80048A50 game_characters::load_cpu_table
//@psx game-resume 0x80048A64 game_characters::load_cpu_table
//@psx game-resume 0x80048A6C game_characters::load_cpu_table
//@psx game-resume 0x80048A7C game_characters::load_cpu_table
//@psx game-resume 0x80048A80 game_characters::load_cpu_table
//@psx game-resume 0x80048A84 game_characters::load_cpu_table
//@psx game-resume 0x80048A90 game_characters::load_cpu_table
//@psx game-resume 0x80048A9C game_characters::load_cpu_table
//@psx game-resume 0x80048AA4 game_characters::load_cpu_table
//@psx game-resume 0x80048AAC game_characters::load_cpu_table
//@psx game-resume 0x80048AB4 game_characters::load_cpu_table
//@psx game-resume 0x80048AB8 game_characters::load_cpu_table
//@psx game-resume 0x80048ACC game_characters::load_cpu_table
void load_cpu_table(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_CPU_TABLE)
    PSX_BLOCK(ctx, 0x80048984, 13) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, A1, reg(ctx, A1) << 16);
        li(ctx, A1, low16_signed(reg(ctx, A1) >> 16));
        li(ctx, A2, CPU_TABLE_KIND);
        li(ctx, A3, reg(ctx, SP) + NAME);
        steps(ctx, 1);  // jal
        li(ctx, S2, NO_FAILURE);
        PSX_CALL_NATIVE(ctx, COMPOSE_FILE_NAME, 0x800489B8, compose_file_name);
    }
    PSX_RESUME(0x800489B8)
    PSX_BLOCK(ctx, 0x800489B8, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, LOAD_POINTER, 0x800489C0);
    }
    PSX_RESUME(0x800489C0)
    PSX_BLOCK(ctx, 0x800489C0, 4) {
        li(ctx, S1, reg(ctx, V0));
        li(ctx, A0, reg(ctx, SP) + NAME);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, READ_FILE, 0x800489D0);
    }
    PSX_RESUME(0x800489D0)
    PSX_BLOCK(ctx, 0x800489D0, 4) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, A0, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, ADVANCE_LOAD_POINTER, 0x800489E0);
    }
    PSX_RESUME(0x800489E0)
    PSX_BLOCK(ctx, 0x800489E0, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, ROUND_LOAD_POINTER, 0x800489E8);
    }
    // End test: the side's end limit below L + S.
    PSX_RESUME(0x800489E8)
    PSX_BLOCK(ctx, 0x800489E8, 2) {
        steps(ctx, 1);  // bne s0, zero
        li(ctx, V1, reg(ctx, S1) + reg(ctx, S3));
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80048A10, 0x800489F0);
    }
    PSX_RESUME(0x800489F0)
    PSX_BLOCK(ctx, 0x800489F0, 6) {
        limit_below(ctx, END_LIMIT_0, V1);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048A28, 0x80048A08);
    }
    PSX_RESUME(0x80048A08)
    PSX_BLOCK(ctx, 0x80048A08, 2) {
        steps(ctx, 1);  // b
        li(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80048A28);
    }
    PSX_RESUME(0x80048A10)
    PSX_BLOCK(ctx, 0x80048A10, 5) {
        limit_below(ctx, END_LIMIT_1, V1);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048A28, 0x80048A24);
    }
    PSX_RESUME(0x80048A24)
    PSX_BLOCK(ctx, 0x80048A24, 1) {
        li(ctx, S2, 1);
        PSX_GOTO(ctx, 0x80048A28);
    }
    PSX_RESUME(0x80048A28)
    PSX_BLOCK(ctx, 0x80048A28, 1) {
        li(ctx, V1, NO_FAILURE);
        PSX_GOTO(ctx, 0x80048A2C);
    }
    PSX_RESUME(0x80048A2C)
    PSX_BLOCK(ctx, 0x80048A2C, 4) {
        li(ctx, V0, reg(ctx, S2) << 16);
        li(ctx, V0, low16_signed(reg(ctx, V0) >> 16));
        steps(ctx, 1);  // beq v0, v1
        const bool none = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, A1, reg(ctx, S1) + reg(ctx, S3));
        PSX_BRANCH(ctx, none, 0x80048A48, 0x80048A3C);
    }
    PSX_RESUME(0x80048A3C)
    PSX_BLOCK(ctx, 0x80048A3C, 3) {
        li(ctx, A0, END_MESSAGE & 0xFFFF0000u);
        steps(ctx, 1);  // jal
        li(ctx, A0, END_MESSAGE);
        PSX_CALL(ctx, TEXT_SCREEN, 0x80048A48);
    }
    // Start test: the side's start limit below L.
    PSX_RESUME(0x80048A48)
    PSX_BLOCK(ctx, 0x80048A48, 2) {
        steps(ctx, 2);  // bne s0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80048A6C, 0x80048A50);
    }
    PSX_RESUME(0x80048A50)
    PSX_BLOCK(ctx, 0x80048A50, 5) {
        limit_below(ctx, START_LIMIT_0, S1);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048A80, 0x80048A64);
    }
    PSX_RESUME(0x80048A64)
    PSX_BLOCK(ctx, 0x80048A64, 2) {
        steps(ctx, 1);  // b
        li(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80048A80);
    }
    PSX_RESUME(0x80048A6C)
    PSX_BLOCK(ctx, 0x80048A6C, 4) {
        limit_below(ctx, START_LIMIT_1, S1);
        steps(ctx, 1);  // beq v0, zero (its slot is the next row's instruction)
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048A80, 0x80048A7C);
    }
    PSX_RESUME(0x80048A7C)
    PSX_BLOCK(ctx, 0x80048A7C, 1) {
        li(ctx, S2, 1);
        PSX_GOTO(ctx, 0x80048A80);
    }
    PSX_RESUME(0x80048A80)
    PSX_BLOCK(ctx, 0x80048A80, 1) {
        li(ctx, V0, reg(ctx, S2) << 16);
        PSX_GOTO(ctx, 0x80048A84);
    }
    // Outcome: 0 and 1 show their start message, -1 goes to the parser.
    PSX_RESUME(0x80048A84)
    PSX_BLOCK(ctx, 0x80048A84, 3) {
        li(ctx, V0, low16_signed(reg(ctx, V0) >> 16));
        steps(ctx, 1);  // beq v0, zero
        const bool side_0 = reg(ctx, V0) == 0;
        li(ctx, A1, reg(ctx, S1));
        PSX_BRANCH(ctx, side_0, 0x80048AAC, 0x80048A90);
    }
    PSX_RESUME(0x80048A90)
    PSX_BLOCK(ctx, 0x80048A90, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1);  // bne v0, v1
        const bool other = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, A0, START_MESSAGE_1 & 0xFFFF0000u);
        PSX_BRANCH(ctx, other, 0x80048AB8, 0x80048A9C);
    }
    PSX_RESUME(0x80048A9C)
    PSX_BLOCK(ctx, 0x80048A9C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, START_MESSAGE_1);
        PSX_CALL(ctx, TEXT_SCREEN, 0x80048AA4);
    }
    PSX_RESUME(0x80048AA4)
    PSX_BLOCK(ctx, 0x80048AA4, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80048ACC);
    }
    PSX_RESUME(0x80048AAC)
    PSX_BLOCK(ctx, 0x80048AAC, 2) {
        li(ctx, A0, START_MESSAGE_0 & 0xFFFF0000u);
        li(ctx, A0, START_MESSAGE_0);
        PSX_GOTO(ctx, 0x80048AB4);
    }
    PSX_RESUME(0x80048AB4)
    PSX_BLOCK(ctx, 0x80048AB4, 1) {
        steps(ctx, 1);  // jal (slot in the next row's block)
        PSX_CALL(ctx, TEXT_SCREEN, 0x80048ACC);
    }
    PSX_RESUME(0x80048AB8)
    PSX_BLOCK(ctx, 0x80048AB8, 5) {
        li(ctx, A0, CPU_TABLE_POINTERS);
        li(ctx, A1, CPU_WORK_AREA);
        li(ctx, A2, reg(ctx, S1));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PARSE_CPU_TABLE, 0x80048ACC);
    }
    PSX_RESUME(0x80048ACC)
    PSX_BLOCK(ctx, 0x80048ACC, 8) {
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
