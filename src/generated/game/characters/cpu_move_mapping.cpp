// The move mapping: a move command 0x33..0x42 becomes move k and working command 0x23..0x32
// through the game's move table; move 14 may be declined and move 15 upgraded by chance; then
// the move's sequence entry restarts.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t MOVE_TABLE = 0x80011D24, MOVES = 16, MOVE_BASE = 0x33;
constexpr uint32_t SEQUENCE_TABLE = 0x80027EA8, RESTART_ENTRY = 0x80027EC4;
constexpr int16_t LEVEL = 0x00, COMMAND = 0x0A, SEQUENCE_STARTED = 0x18, MOVE_INDEX = 0x19, TOGGLE = 0x1A,
                  STEP_CODE = 0x1B;
constexpr uint32_t STEP_DONE = 9, COMMAND_IDLE = 1, COMMAND_MOVE_14 = 0x31, COMMAND_MOVE_15 = 0x32;
constexpr uint32_t TRACKERS = 0x282, PROGRESS = 0x3A2, TRACKER_SIZE = 18, PROGRESS_SIZE = 6;
constexpr int32_t LOW_BAR = 0x5E;
constexpr uint32_t DECLINE_LEVEL_1 = 12, DECLINE_LEVEL_2 = 24, DECLINE_VALUE = 5, UPGRADE_LEVEL_0 = 5;

// Frame 40 bytes: s0 side, s1 record, s2 command, s3 sequence table, s4 move index, ra from +16.
constexpr uint32_t FRAME = 40;
constexpr int16_t SAVES = 16;

// estimate: the compiler's divide checks (zero and overflow tests with their breaks).
constexpr uint32_t DIVIDE_CHECKS = 8;
// estimate: the side record's address from the side; the tracker and progress addresses.
constexpr uint32_t SIDE_RECORD_ADDRESS = 5, ENTRY_ADDRESSES = 8;

// v0 := v0 mod divisor (li, div, checks, mfhi).
void remainder(CPUState* ctx, uint32_t divisor)
{
    li(ctx, V1, divisor);
    rk::div(ctx, V0, V1);
    steps(ctx, DIVIDE_CHECKS);
    mfhi(ctx, V0);
}

} // namespace

// a0 = side, a1 = command, a2 = record.
//@psx routine game_characters::map_move 0x80049934:0x6C
//@psx game 0x80049934 game_characters::map_move
//@psx game-resume 0x80049968 game_characters::map_move
//@psx game-resume 0x80049984 game_characters::map_move
void map_move(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MAP_MOVE)
    PSX_BLOCK(ctx, 0x80049934, 13) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, S2, reg(ctx, A1));
        li(ctx, S4, 0);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SEQUENCE_TABLE, 0x80049968);
    }
    // c = low 16 bits of (command - 0x33), signed; outside 0..15: move 0, command kept.
    PSX_RESUME(0x80049968)
    PSX_BLOCK(ctx, 0x80049968, 7) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, V0, reg(ctx, S2) - MOVE_BASE);
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, low16_signed(reg(ctx, V0) >> 16));
        li(ctx, V1, reg(ctx, V0) < MOVES ? 1 : 0);
        steps(ctx, 1);  // beq v1, zero
        const bool outside = reg(ctx, V1) == 0;
        li(ctx, S4, 0);  // slot: move 0 unless a target sets its own
        PSX_BRANCH_OUT(ctx, outside, 0x80049BF8, 0x80049984);
    }
    PSX_RESUME(0x80049984)
    PSX_BLOCK(ctx, 0x80049984, 7) {
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, AT, MOVE_TABLE & 0xFFFF0000u);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        CHARS_TRY(lw_at(ctx, V0, AT, static_cast<int16_t>(MOVE_TABLE & 0xFFFF)));
        steps(ctx, 3);  // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The move targets, the two chances and the start of the move.
//@psx alias game_characters::map_move_body 0x800499A0:0x2C4
//@psx game 0x800499A0 game_characters::map_move_body
//@psx game 0x800499AC game_characters::map_move_body
//@psx game 0x800499B8 game_characters::map_move_body
//@psx game 0x800499C4 game_characters::map_move_body
//@psx game 0x800499D0 game_characters::map_move_body
//@psx game 0x800499DC game_characters::map_move_body
//@psx game 0x800499E8 game_characters::map_move_body
//@psx game 0x800499F4 game_characters::map_move_body
//@psx game 0x80049A00 game_characters::map_move_body
//@psx game 0x80049A0C game_characters::map_move_body
//@psx game 0x80049A18 game_characters::map_move_body
//@psx game 0x80049A24 game_characters::map_move_body
//@psx game 0x80049A30 game_characters::map_move_body
//@psx game 0x80049A3C game_characters::map_move_body
//@psx game 0x80049A48 game_characters::map_move_body
//@psx game-resume 0x80049A80 game_characters::map_move_body
//@psx game-resume 0x80049A8C game_characters::map_move_body
//@psx game-resume 0x80049A94 game_characters::map_move_body
//@psx game-resume 0x80049A9C game_characters::map_move_body
//@psx game-resume 0x80049AA4 game_characters::map_move_body
//@psx game-resume 0x80049AAC game_characters::map_move_body
//@psx game-resume 0x80049AC0 game_characters::map_move_body
//@psx game-resume 0x80049AC8 game_characters::map_move_body
//@psx game-resume 0x80049AD4 game_characters::map_move_body
//@psx game-resume 0x80049ADC game_characters::map_move_body
//@psx game-resume 0x80049AE8 game_characters::map_move_body
//@psx game-resume 0x80049AF4 game_characters::map_move_body
//@psx game-resume 0x80049AFC game_characters::map_move_body
//@psx game-resume 0x80049B2C game_characters::map_move_body
//@psx game-resume 0x80049B34 game_characters::map_move_body
//@psx game-resume 0x80049B60 game_characters::map_move_body
//@psx game-resume 0x80049B68 game_characters::map_move_body
//@psx game 0x80049B70 game_characters::map_move_body
//@psx game-resume 0x80049B88 game_characters::map_move_body
//@psx game-resume 0x80049B94 game_characters::map_move_body
//@psx game-resume 0x80049B9C game_characters::map_move_body
//@psx game-resume 0x80049BA4 game_characters::map_move_body
//@psx game-resume 0x80049BAC game_characters::map_move_body
//@psx game-resume 0x80049BB4 game_characters::map_move_body
//@psx game-resume 0x80049BBC game_characters::map_move_body
//@psx game-resume 0x80049BE8 game_characters::map_move_body
//@psx game-resume 0x80049BEC game_characters::map_move_body
//@psx game-resume 0x80049BF0 game_characters::map_move_body
//@psx game-resume 0x80049BF4 game_characters::map_move_body
//@psx game-resume 0x80049BF8 game_characters::map_move_body
//@psx game-resume 0x80049C3C game_characters::map_move_body
void map_move_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x800499A0)
    PSX_BLOCK(ctx, 0x800499A0, 3) {
        li(ctx, S4, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x23);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x800499AC)
    PSX_BLOCK(ctx, 0x800499AC, 3) {
        li(ctx, S4, 1);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x24);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x800499B8)
    PSX_BLOCK(ctx, 0x800499B8, 3) {
        li(ctx, S4, 2);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x25);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x800499C4)
    PSX_BLOCK(ctx, 0x800499C4, 3) {
        li(ctx, S4, 3);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x26);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x800499D0)
    PSX_BLOCK(ctx, 0x800499D0, 3) {
        li(ctx, S4, 4);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x27);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x800499DC)
    PSX_BLOCK(ctx, 0x800499DC, 3) {
        li(ctx, S4, 5);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x28);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x800499E8)
    PSX_BLOCK(ctx, 0x800499E8, 3) {
        li(ctx, S4, 6);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x29);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x800499F4)
    PSX_BLOCK(ctx, 0x800499F4, 3) {
        li(ctx, S4, 7);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x2A);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x80049A00)
    PSX_BLOCK(ctx, 0x80049A00, 3) {
        li(ctx, S4, 8);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x2B);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x80049A0C)
    PSX_BLOCK(ctx, 0x80049A0C, 3) {
        li(ctx, S4, 9);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x2C);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x80049A18)
    PSX_BLOCK(ctx, 0x80049A18, 3) {
        li(ctx, S4, 10);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x2D);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x80049A24)
    PSX_BLOCK(ctx, 0x80049A24, 3) {
        li(ctx, S4, 11);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x2E);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x80049A30)
    PSX_BLOCK(ctx, 0x80049A30, 3) {
        li(ctx, S4, 12);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x2F);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    PSX_ALIAS_ENTRY(0x80049A3C)
    PSX_BLOCK(ctx, 0x80049A3C, 3) {
        li(ctx, S4, 13);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x30);
        PSX_GOTO(ctx, 0x80049BF4);
    }
    // Move 14, command 0x31: the decline chance by level.
    PSX_ALIAS_ENTRY(0x80049A48)
    PSX_BLOCK(ctx, 0x80049A48, 6) {
        li(ctx, S4, 14);
        li(ctx, V0, COMMAND_MOVE_14);
        CHARS_TRY(sh_at(ctx, V0, S1, COMMAND));
        lbu_at(ctx, V1, S1, LEVEL);
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80049A80, 0x80049AA4);
    }
    // Level 0: below 0x5E a first draw, then a second one.
    PSX_RESUME(0x80049A80)
    PSX_BLOCK(ctx, 0x80049A80, 8) {
        steps(ctx, SIDE_RECORD_ADDRESS);
        set(ctx, V0, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, S0));
        CHARS_TRY(lh_at(ctx, V0, V0, 0));
        steps(ctx, 1);  // nop
        li(ctx, V0, sreg(ctx, V0) < LOW_BAR ? 1 : 0);
        PSX_GOTO(ctx, 0x80049A8C);
    }
    PSX_RESUME(0x80049A8C)
    PSX_BLOCK(ctx, 0x80049A8C, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80049AC0, 0x80049A94);
    }
    PSX_RESUME(0x80049A94)
    PSX_BLOCK(ctx, 0x80049A94, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80049A9C);
    }
    PSX_RESUME(0x80049A9C)
    PSX_BLOCK(ctx, 0x80049A9C, 3) {
        li(ctx, V0, reg(ctx, V0) & 3);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80049B60, 0x80049AC0);
    }
    // Levels 1 and 2 (any other takes the move).
    PSX_RESUME(0x80049AA4)
    PSX_BLOCK(ctx, 0x80049AA4, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80049AE8, 0x80049AAC);
    }
    PSX_RESUME(0x80049AAC)
    PSX_BLOCK(ctx, 0x80049AAC, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80049B2C, 0x80049ADC);
    }
    PSX_RESUME(0x80049AC0)
    PSX_BLOCK(ctx, 0x80049AC0, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80049AC8);
    }
    PSX_RESUME(0x80049AC8)
    PSX_BLOCK(ctx, 0x80049AC8, 3) {
        li(ctx, V0, reg(ctx, V0) & 3);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80049ADC, 0x80049AD4);
    }
    PSX_RESUME(0x80049AD4)
    PSX_BLOCK(ctx, 0x80049AD4, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049B60);
    }
    PSX_RESUME(0x80049ADC)
    PSX_BLOCK(ctx, 0x80049ADC, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049BF8);
    }
    PSX_RESUME(0x80049AE8)
    PSX_BLOCK(ctx, 0x80049AE8, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80049AF4);
    }
    PSX_RESUME(0x80049AF4)
    PSX_BLOCK(ctx, 0x80049AF4, 11) {
        remainder(ctx, DECLINE_LEVEL_1);
        PSX_GOTO(ctx, 0x80049AFC);
    }
    PSX_RESUME(0x80049AFC)
    PSX_BLOCK(ctx, 0x80049AFC, 3) {
        li(ctx, V1, DECLINE_VALUE);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80049B60, 0x80049ADC);
    }
    PSX_RESUME(0x80049B2C)
    PSX_BLOCK(ctx, 0x80049B2C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80049B34);
    }
    PSX_RESUME(0x80049B34)
    PSX_BLOCK(ctx, 0x80049B34, 14) {
        remainder(ctx, DECLINE_LEVEL_2);
        li(ctx, V1, DECLINE_VALUE);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80049BF8, 0x80049B60);
    }
    // Declined: command 1, no start.
    PSX_RESUME(0x80049B60)
    PSX_BLOCK(ctx, 0x80049B60, 2) {
        li(ctx, V0, COMMAND_IDLE);
        CHARS_TRY(sh_at(ctx, V0, S1, COMMAND));
        PSX_GOTO(ctx, 0x80049B68);
    }
    PSX_RESUME(0x80049B68)
    PSX_BLOCK(ctx, 0x80049B68, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049C3C);
    }
    // Move 15, command 1: the upgrade chance by level.
    PSX_ALIAS_ENTRY(0x80049B70)
    PSX_BLOCK(ctx, 0x80049B70, 6) {
        li(ctx, V0, COMMAND_IDLE);
        CHARS_TRY(sh_at(ctx, V0, S1, COMMAND));
        lbu_at(ctx, V1, S1, LEVEL);
        steps(ctx, 3);  // nop; beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80049B94, 0x80049B88);
    }
    PSX_RESUME(0x80049B88)
    PSX_BLOCK(ctx, 0x80049B88, 3) {
        li(ctx, V0, reg(ctx, V1) - 1);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 1);  // bne v0, zero (slot next)
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80049BE8, 0x80049BF0);
    }
    PSX_RESUME(0x80049B94)
    PSX_BLOCK(ctx, 0x80049B94, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80049B9C);
    }
    PSX_RESUME(0x80049B9C)
    PSX_BLOCK(ctx, 0x80049B9C, 11) {
        remainder(ctx, UPGRADE_LEVEL_0);
        PSX_GOTO(ctx, 0x80049BA4);
    }
    PSX_RESUME(0x80049BA4)
    PSX_BLOCK(ctx, 0x80049BA4, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80049BF0, 0x80049BAC);
    }
    PSX_RESUME(0x80049BAC)
    PSX_BLOCK(ctx, 0x80049BAC, 2) {
        li(ctx, V0, COMMAND_MOVE_15);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80049BB4);
    }
    PSX_RESUME(0x80049BB4)
    PSX_BLOCK(ctx, 0x80049BB4, 2) {
        CHARS_TRY(sh_at(ctx, V0, S1, COMMAND));
        steps(ctx, 1);  // b
        PSX_GOTO(ctx, 0x80049BBC);
    }
    PSX_RESUME(0x80049BBC)
    PSX_BLOCK(ctx, 0x80049BBC, 1) {
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80049BF0);
    }
    PSX_RESUME(0x80049BE8)
    PSX_BLOCK(ctx, 0x80049BE8, 1) {
        li(ctx, V0, COMMAND_MOVE_15);
        PSX_GOTO(ctx, 0x80049BEC);
    }
    PSX_RESUME(0x80049BEC)
    PSX_BLOCK(ctx, 0x80049BEC, 1) {
        CHARS_TRY(sh_at(ctx, V0, S1, COMMAND));
        PSX_GOTO(ctx, 0x80049BF0);
    }
    PSX_RESUME(0x80049BF0)
    PSX_BLOCK(ctx, 0x80049BF0, 2) {
        steps(ctx, 1);  // b
        li(ctx, S4, 15);
        PSX_GOTO(ctx, 0x80049BF8);
    }
    // A plain target's working command.
    PSX_RESUME(0x80049BF4)
    PSX_BLOCK(ctx, 0x80049BF4, 1) {
        CHARS_TRY(sh_at(ctx, V0, S1, COMMAND));
        PSX_GOTO(ctx, 0x80049BF8);
    }
    // Start the move: codes, index, toggle, and the entry restarted.
    PSX_RESUME(0x80049BF8)
    PSX_BLOCK(ctx, 0x80049BF8, 16) {
        li(ctx, V0, STEP_DONE);
        sb_at(ctx, V0, S1, STEP_CODE);
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, SEQUENCE_STARTED);
        sb_at(ctx, S4, S1, MOVE_INDEX);
        sb_at(ctx, ZERO, S1, TOGGLE);
        steps(ctx, ENTRY_ADDRESSES);
        set(ctx, A1, reg(ctx, S3) + TRACKERS + TRACKER_SIZE * reg(ctx, S4));
        set(ctx, A2, reg(ctx, S3) + PROGRESS + PROGRESS_SIZE * reg(ctx, S4));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RESTART_ENTRY, 0x80049C3C);
    }
    PSX_RESUME(0x80049C3C)
    PSX_BLOCK(ctx, 0x80049C3C, 10) {
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, FRAME);
        steps(ctx, 1);  // spare: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_characters
