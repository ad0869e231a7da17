// The in-play frame loop: one pass per displayed frame until a way out chooses the next game
// state. Its entry part opens the frame and finds the computer side; the loop itself is a second
// copy of the routine's code from the loop head on, entered by the addresses the two
// continuation tables of the game data name; the computer side's command step is part of it.
// estimate: every block charges the instruction sequence written out in it (loads, stores,
// register moves, branches and their delay slots); no instruction counts are known.
#include "play.h"

namespace game_play {

using namespace rk;
using namespace forms;

namespace {

// Offset in the frame of the ten saved registers, one word each in the order of the save list: s0
// at 0x30 up to s7 at 0x4C, then fp at 0x50 and ra at 0x54. The exit block of the loop reads them
// back from these same places.
constexpr int16_t FRAME_S0 = 0x30;
constexpr uint32_t HUD_GAUGE_START = 0xBC;
constexpr uint32_t CPU_FLAG_1 = INPUT_1 + 0x120;
constexpr uint32_t MODE_OPTIONS = 3, MODE_REPLAY = 5;
// Added to a continuation code before the table lookup, so code -10 lands on entry 0 and small
// negative codes get an index of their own.
constexpr uint32_t CODE_BIAS = 10;
// The option menu's result is first turned into a continuation code: 4 gives code 6, which is
// table index 16, and 5 gives code 5, which is index 15.
constexpr uint32_t MENU_RESULT_4 = 4, MENU_RESULT_5 = 5, CODE_MENU_4 = 6, CODE_MENU_5 = 5;
// Compared with both halves of the pad word, so the exact value must be held; further buttons in
// the same half make it fail.
constexpr uint32_t RESET_COMBINATION = 0x090C;
constexpr uint32_t STATE_0C = 0x0C, STATE_15 = 0x15, STATE_0B = 0x0B, STATE_REPLAY_END = 0x0E;
// The margin is added to a side's x before the signed compare, so the two sides must be more than
// 0xA00 units apart before either gets the value 0x2000.
constexpr uint32_t FACING_RIGHT = 0x2000, FACING_LEFT = 0x8000, FACING_MARGIN = 0xA00;
constexpr uint32_t TIMER_OUT = 0xFFFFFFFF, SEQUENCE_NO_TIMER = 0x3D, SEQUENCE_TIME_UP = 0x32,
                   SEQUENCE_TIME_UP_ARGUMENT = 0x3C;
// 0xFFD7 keeps all bits of a half except 0x20 and 0x08.
constexpr uint32_t LATCH_FRAMES = 120, DOWN_FLAGS_KEPT = 0xFFD7;
constexpr uint32_t BLINK_PERIOD = 60, BLINK_FIRST = 61;
constexpr uint32_t OT_ENTRIES = 32;
// An object index of 0xFF ends the walks over the live objects, so 0xFF cannot be the index of a
// real object.
constexpr uint32_t END_MARK = 0xFF;
constexpr uint32_t QUAD_COLOUR_G = 0xFF, QUAD_COLOUR_B = 0xFF, QUAD_BLEND = 2;
// Computer-side step.
constexpr uint32_t CMD_IDLE = 1, CMD_KEEP_WHEN_FORCED = 0x43, CMD_AVOIDED = 0x3A, CMD_AVOIDED_TOO = 0xF9;
// Moves are 0x33 to 0x42 and script commands 0x4A to 0x59. 0x43 lies just past the moves, 0x3A is
// one of them, and 0xF9 is in neither range.
constexpr uint32_t MOVES_FIRST = 0x33, MOVES_COUNT = 16, SCRIPTS_FIRST = 0x4A, SCRIPTS_COUNT = 16;
// The attribute records are 18 bytes apart, one for each move and counted from 0x33. The step
// below builds that factor from shifts, so a change here alone does not move the lookup.
constexpr uint32_t IDLE_MARK = 10, ATTRIBUTE_BYTES = 18, ATTRIBUTE_FLAGS = 6, ATTRIBUTE_STAYS_ONLY = 8;
// Divisors for the random draw: a remainder of 1 picks a command, so class 0 acts on about one
// draw in ten and class 1 on about one in four.
constexpr uint32_t CHANCE_CLASS_0 = 10, CHANCE_CLASS_1 = 4, OPTION_4_REPICK = 2, QUIET_FRAMES = 90;

// jal; nop (2).
void plain_call(CPUState* ctx) { nop(ctx, 2); }

// jal; li a0 (2).
void arg_call(CPUState* ctx, uint32_t a0)
{
    // The argument belongs to the delay slot of the jump, so it is in place before the called
    // routine starts. These helpers do the register work alone; the block that uses one makes the
    // call itself with PSX_CALL.
    jal(ctx);
    li(ctx, A0, a0);
}

// lui a0; jal; addiu a0 (3).
void address_call(CPUState* ctx, uint32_t address)
{
    li(ctx, A0, hi_part(address));
    jal(ctx);
    li(ctx, A0, address);
}

// The object of index s0: sll; subu; sll; lui a0; addiu a0; jal; addu a0 (7).
void object_call(CPUState* ctx)
{
    // The shifts build index * 252: 64 times less once is 63, and times 4 is 252. Index 2 gives
    // 504 bytes past OBJECT_0. v0 is used as scratch, so a result still waiting in v0 must be
    // taken first.
    li(ctx, V0, reg(ctx, S0) << 6);
    li(ctx, V0, reg(ctx, V0) - reg(ctx, S0));
    li(ctx, V0, reg(ctx, V0) << 2);
    la(ctx, A0, OBJECT_0);
    jal(ctx);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
}

// Word +0x24 of both SideRecords cleared: lui at; sw; lui at; sw (4).
bool clear_side_words(CPUState* ctx)
{
    // The second store is tried only when the first one succeeded, and the joint result goes to
    // PLAY_TRY in the caller.
    return sw_abs(ctx, ZERO, SIDE_RECORD_0 + S_WORD_24) && sw_abs(ctx, ZERO, SIDE_RECORD_1 + S_WORD_24);
}

// The command list of the situation class: lhu v0, +0xE(s3); nop; sll; addu s7; lw s0, -4(v0) (5).
bool command_list(CPUState* ctx)
{
    // Situation classes count from 1: the load at -4 makes class 1 read the first word of the
    // table at s7 and class 3 the word at +8. The list address is left in s0, where the later
    // picks and repicks of the same frame expect it.
    if (!lhu_at(ctx, V0, S3, R_SITUATION))
        return false;
    nop(ctx);
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, S7));
    return lw_at(ctx, S0, V0, -4);
}

// addiu v0, v1, -first; sltiu v0, v0, count (2): v1 in [first, first + count).
bool in_range(CPUState* ctx, uint32_t first, uint32_t count)
{
    // One unsigned compare checks both ends, since a value below first wraps to a huge number.
    // With first 0x33 and count 16, 0x32 becomes 0xFFFFFFFF and fails, 0x42 becomes 15 and passes,
    // 0x43 becomes 16 and fails. v0 is overwritten but v1 keeps the command, which callers go on
    // using.
    li(ctx, V0, reg(ctx, V1) - first);
    li(ctx, V0, reg(ctx, V0) < count ? 1 : 0);
    return reg(ctx, V0) != 0;
}

} // namespace

// a0 = the GameStateRecord. The loop's registers: s6 = the GameStateRecord, s2 = 1, s1 = the
// next state (the object walks' end mark meanwhile); with a computer side s3 = its control
// record, s4 = its index, s5 = its SideRecord, fp = its object, s7 = the command lists.
//@psx routine game_play::play_frames 0x80015918:0xBEC
//@psx game 0x80015918 game_play::play_frames
//@psx game-resume 0x800159A0 game_play::play_frames
//@psx game-resume 0x800159AC game_play::play_frames
//@psx game-resume 0x800159FC game_play::play_frames
//@psx game-resume 0x80015A30 game_play::play_frames
//@psx game-resume 0x80015A6C game_play::play_frames
//@psx game-resume 0x80015A78 game_play::play_frames
//@psx game-resume 0x80015A84 game_play::play_frames
//@psx game-resume 0x80015A90 game_play::play_frames
//@psx game-resume 0x80015A9C game_play::play_frames
//@psx game-resume 0x80015AA8 game_play::play_frames
//@psx game-resume 0x80015AB4 game_play::play_frames
//@psx game-resume 0x80015AC0 game_play::play_frames
//@psx game-resume 0x80015ACC game_play::play_frames
void play_frames(CPUState* ctx)
{
    // Runs once per stretch of play. It opens the frame, sets the registers and frame words the
    // loop relies on, clears the input records, builds the HUD and then runs on into
    // play_frames_body. The frame stays open across that step and is closed by the exit block
    // there.
    PSX_ROUTINE(ctx, PLAY_FRAMES)
    PSX_BLOCK(ctx, 0x80015918, 19) {
        open_frame(ctx, LOOP_FRAME);
        // Saves every register the loop uses as a long-lived variable. The set and its order must
        // match the loads in the exit block of play_frames_body.
        PLAY_TRY(save_regs(ctx, here(), FRAME_S0, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S6, reg(ctx, A0));
        // An index of -1 here and in the other-side word stands for no computer side. The blocks
        // below replace both once a computer side is found.
        li(ctx, S4, 0xFFFFFFFF);
        li(ctx, S1, 0);
        // This word stays 0 unless a computer side is found, and the loop tests it each frame
        // before it touches s3, s4, s5, s7 or fp for the computer side's step.
        PLAY_TRY(sw_at(ctx, ZERO, SP, F_COMPUTER));
        li(ctx, V0, 0xFFFFFFFF);
        PLAY_TRY(sw_at(ctx, V0, SP, F_OTHER_SIDE));
        // Latch and counter of the mode 3 restart. Both must start at 0, because the loop tests
        // the latch each frame before it counts.
        PLAY_TRY(sw_at(ctx, ZERO, SP, F_LATCH));
        PLAY_TRY(sw_at(ctx, ZERO, SP, F_LATCH_COUNT));
        PSX_GOTO(ctx, 0x80015964);
    }
    // Looks for a computer side. Side 0's byte is tested first and side 1's only when side 0's is
    // zero; either one leads to the computer set-up, and both zero leads to the block that sets
    // side 1's CPU flag from the game mode.
    PSX_RESUME(0x80015964)
    PSX_BLOCK(ctx, 0x80015964, 8) {
        li(ctx, V0, HUD_GAUGE_START);
        PLAY_TRY(sh_abs(ctx, V0, GAUGE_HALF));
        lbu_abs(ctx, V0, SIDE_RECORD_0 + S_COMPUTER);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015998, 0x80015984);
    }
    PSX_RESUME(0x80015984)
    PSX_BLOCK(ctx, 0x80015984, 5) {
        lbu_abs(ctx, V0, SIDE_RECORD_1 + S_COMPUTER);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015A3C, 0x80015998);
    }
    PSX_RESUME(0x80015998)
    PSX_BLOCK(ctx, 0x80015998, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, CPU_RECORD, 0x800159A0);
    }
    // The result of a call comes back in v0, which the next call may overwrite, so it is moved to
    // s3 at once. s3 then serves as the control record for the whole loop.
    PSX_RESUME(0x800159A0)
    PSX_BLOCK(ctx, 0x800159A0, 3) {
        li(ctx, S3, reg(ctx, V0));
        plain_call(ctx);
        PSX_CALL(ctx, COMMAND_TABLES, 0x800159AC);
    }
    PSX_RESUME(0x800159AC)
    PSX_BLOCK(ctx, 0x800159AC, 8) {
        li(ctx, S7, reg(ctx, V0));
        // From here on the loop takes the computer branch every frame, so the two side blocks that
        // follow must fill all of s4, s5, fp and the other-side words.
        li(ctx, V0, 1);
        PLAY_TRY(sw_at(ctx, V0, SP, F_COMPUTER));
        // Side 0's byte is read again because this point is reached with either side's byte set,
        // and v0 has been used by the calls since.
        lbu_abs(ctx, V0, SIDE_RECORD_0 + S_COMPUTER);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015A04, 0x800159CC);
    }
    // Side 0 is the computer side, also when both are.
    PSX_RESUME(0x800159CC)
    PSX_BLOCK(ctx, 0x800159CC, 12) {
        li(ctx, S4, 0);
        la(ctx, FP, OBJECT_0);
        la(ctx, S5, SIDE_RECORD_0);
        li(ctx, V0, 1);
        PLAY_TRY(sw_at(ctx, V0, SP, F_OTHER_SIDE));
        la(ctx, V0, SIDE_RECORD_1);
        // The other side's record address is written only when there is a computer side. Its one
        // reader sits inside the computer step, behind the same test.
        PLAY_TRY(sw_at(ctx, V0, SP, F_OTHER_RECORD));
        arg_call(ctx, 0);
        PSX_CALL(ctx, COMMAND_ATTRIBUTES, 0x800159FC);
    }
    // Keeps the attribute table for the chosen side in the frame; the move check reads it after
    // every new pick.
    PSX_RESUME(0x800159FC)
    PSX_BLOCK(ctx, 0x800159FC, 2) {
        nop(ctx);
        PLAY_TRY(sw_at(ctx, V0, SP, F_ATTRIBUTES));
        PSX_GOTO(ctx, 0x80015A54);
    }
    // Side 1 is the computer side: the same set-up mirrored, with index 1, the second object and
    // record, and side 0 as the other side.
    PSX_RESUME(0x80015A04)
    PSX_BLOCK(ctx, 0x80015A04, 11) {
        li(ctx, S4, 1);
        la(ctx, FP, OBJECT_1);
        la(ctx, S5, SIDE_RECORD_1);
        PLAY_TRY(sw_at(ctx, ZERO, SP, F_OTHER_SIDE));
        la(ctx, V0, SIDE_RECORD_0);
        PLAY_TRY(sw_at(ctx, V0, SP, F_OTHER_RECORD));
        arg_call(ctx, 1);
        PSX_CALL(ctx, COMMAND_ATTRIBUTES, 0x80015A30);
    }
    PSX_RESUME(0x80015A30)
    PSX_BLOCK(ctx, 0x80015A30, 3) {
        PLAY_TRY(sw_at(ctx, V0, SP, F_ATTRIBUTES));
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80015A54);
    }
    // No computer side: side 1's CPU flag half is 1 exactly in game mode 3.
    PSX_RESUME(0x80015A3C)
    PSX_BLOCK(ctx, 0x80015A3C, 6) {
        lbu_at(ctx, V0, S6, G_MODE);
        nop(ctx);
        // The exclusive-or is 0 only for mode 3, and the unsigned test below 1 turns that into a
        // flag: mode 3 gives 0 and then 1, mode 5 gives 6 and then 0.
        li(ctx, V0, reg(ctx, V0) ^ MODE_OPTIONS);
        li(ctx, V0, reg(ctx, V0) < 1 ? 1 : 0);
        PLAY_TRY(sh_abs(ctx, V0, CPU_FLAG_1));
        PSX_GOTO(ctx, 0x80015A54);
    }
    PSX_RESUME(0x80015A54)
    PSX_BLOCK(ctx, 0x80015A54, 6) {
        sb_at(ctx, ZERO, S6, G_PLAY_BYTE);
        // The frame count starts at 0 and is raised near the end of each pass, so the first pass
        // sees 0.
        PLAY_TRY(sw_abs(ctx, ZERO, REPLAY_COUNT));
        // Each of the four input records goes through the same two calls in the same order, edges
        // cleared first and then the keep-high step, before the loop reads any input.
        address_call(ctx, INPUT_0);
        PSX_CALL(ctx, INPUT_CLEAR_EDGES, 0x80015A6C);
    }
    PSX_RESUME(0x80015A6C)
    PSX_BLOCK(ctx, 0x80015A6C, 3) {
        address_call(ctx, INPUT_0);
        PSX_CALL(ctx, INPUT_KEEP_HIGH, 0x80015A78);
    }
    PSX_RESUME(0x80015A78)
    PSX_BLOCK(ctx, 0x80015A78, 3) {
        address_call(ctx, INPUT_SPARE_0);
        PSX_CALL(ctx, INPUT_CLEAR_EDGES, 0x80015A84);
    }
    PSX_RESUME(0x80015A84)
    PSX_BLOCK(ctx, 0x80015A84, 3) {
        address_call(ctx, INPUT_SPARE_0);
        PSX_CALL(ctx, INPUT_KEEP_HIGH, 0x80015A90);
    }
    PSX_RESUME(0x80015A90)
    PSX_BLOCK(ctx, 0x80015A90, 3) {
        address_call(ctx, INPUT_1);
        PSX_CALL(ctx, INPUT_CLEAR_EDGES, 0x80015A9C);
    }
    PSX_RESUME(0x80015A9C)
    PSX_BLOCK(ctx, 0x80015A9C, 3) {
        address_call(ctx, INPUT_1);
        PSX_CALL(ctx, INPUT_KEEP_HIGH, 0x80015AA8);
    }
    PSX_RESUME(0x80015AA8)
    PSX_BLOCK(ctx, 0x80015AA8, 3) {
        address_call(ctx, INPUT_SPARE_1);
        PSX_CALL(ctx, INPUT_CLEAR_EDGES, 0x80015AB4);
    }
    PSX_RESUME(0x80015AB4)
    PSX_BLOCK(ctx, 0x80015AB4, 3) {
        address_call(ctx, INPUT_SPARE_1);
        PSX_CALL(ctx, INPUT_KEEP_HIGH, 0x80015AC0);
    }
    // The HUD is built from the number in the game state record. Two ways out of the loop, the
    // reset combination and Start with Select, set that number back to 0.
    PSX_RESUME(0x80015AC0)
    PSX_BLOCK(ctx, 0x80015AC0, 3) {
        lbu_at(ctx, A0, S6, G_HUD_NUMBER);
        plain_call(ctx);
        PSX_CALL(ctx, HUD_BUILD, 0x80015ACC);
    }
    PSX_RESUME(0x80015ACC)
    PSX_BLOCK(ctx, 0x80015ACC, 3) {
        // s2 holds 1 for the whole loop. It serves as a compare value, as a stored flag and as the
        // idle command, so nothing in the loop may reuse it.
        li(ctx, S2, 1);
        nop(ctx, 2);
        // Goes on at the loop head with the frame still open. No return is made here; the exit
        // block of play_frames_body returns to the caller of this routine.
        PSX_RUN_ON_NATIVE_WITH(ctx, FRAME_LOOP, play_frames_body(ctx, FRAME_LOOP));
    }
    PSX_ROUTINE_END(ctx)
}

//@psx alias game_play::play_frames_body 0x80015AE8:0xA1C
//@psx game-resume 0x80015AE8 game_play::play_frames_body
//@psx game-resume 0x80015AF0 game_play::play_frames_body
//@psx game-resume 0x80015B04 game_play::play_frames_body
//@psx game 0x80015B38 game_play::play_frames_body
//@psx game 0x80015B40 game_play::play_frames_body
//@psx game 0x80015B48 game_play::play_frames_body
//@psx game 0x80015B50 game_play::play_frames_body
//@psx game-resume 0x80015B58 game_play::play_frames_body
//@psx game-resume 0x80015B60 game_play::play_frames_body
//@psx game-resume 0x80015B68 game_play::play_frames_body
//@psx game-resume 0x80015B70 game_play::play_frames_body
//@psx game-resume 0x80015B78 game_play::play_frames_body
//@psx game-resume 0x80015B80 game_play::play_frames_body
//@psx game-resume 0x80015B98 game_play::play_frames_body
//@psx game-resume 0x80015BBC game_play::play_frames_body
//@psx game-resume 0x80015BC8 game_play::play_frames_body
//@psx game-resume 0x80015BF0 game_play::play_frames_body
//@psx game-resume 0x80015C60 game_play::play_frames_body
//@psx game-resume 0x80015C7C game_play::play_frames_body
//@psx game-resume 0x80015CA0 game_play::play_frames_body
//@psx game-resume 0x80015CE0 game_play::play_frames_body
//@psx game-resume 0x80015D34 game_play::play_frames_body
//@psx game-resume 0x80015D44 game_play::play_frames_body
//@psx game-resume 0x80015D5C game_play::play_frames_body
//@psx game-resume 0x80015D8C game_play::play_frames_body
//@psx game-resume 0x80015DB4 game_play::play_frames_body
//@psx game-resume 0x80015DDC game_play::play_frames_body
//@psx game-resume 0x80015DE8 game_play::play_frames_body
//@psx game-resume 0x80015DF4 game_play::play_frames_body
//@psx game-resume 0x80015E08 game_play::play_frames_body
//@psx game-resume 0x80015E3C game_play::play_frames_body
//@psx game-resume 0x80015E48 game_play::play_frames_body
//@psx game-resume 0x80015EA0 game_play::play_frames_body
//@psx game-resume 0x80015EC4 game_play::play_frames_body
//@psx game-resume 0x80015ED4 game_play::play_frames_body
//@psx game-resume 0x80015F1C game_play::play_frames_body
//@psx game 0x80015F84 game_play::play_frames_body
//@psx game 0x80015F8C game_play::play_frames_body
//@psx game 0x80015F94 game_play::play_frames_body
//@psx game-resume 0x80015FA4 game_play::play_frames_body
//@psx game-resume 0x80015FC4 game_play::play_frames_body
//@psx game-resume 0x80015FD4 game_play::play_frames_body
//@psx game-resume 0x80015FDC game_play::play_frames_body
//@psx game-resume 0x80015FF4 game_play::play_frames_body
//@psx game-resume 0x80016030 game_play::play_frames_body
//@psx game-resume 0x80016054 game_play::play_frames_body
//@psx game-resume 0x80016068 game_play::play_frames_body
//@psx game-resume 0x800160E8 game_play::play_frames_body
//@psx game-resume 0x800160F8 game_play::play_frames_body
//@psx game-resume 0x80016104 game_play::play_frames_body
//@psx game-resume 0x80016120 game_play::play_frames_body
//@psx game-resume 0x80016128 game_play::play_frames_body
//@psx game-resume 0x80016188 game_play::play_frames_body
//@psx game-resume 0x80016194 game_play::play_frames_body
//@psx game-resume 0x8001619C game_play::play_frames_body
//@psx game-resume 0x800161A4 game_play::play_frames_body
//@psx game-resume 0x800161B4 game_play::play_frames_body
//@psx game-resume 0x800161C4 game_play::play_frames_body
//@psx game-resume 0x800161CC game_play::play_frames_body
//@psx game-resume 0x800161D4 game_play::play_frames_body
//@psx game-resume 0x800161DC game_play::play_frames_body
//@psx game-resume 0x800161E4 game_play::play_frames_body
//@psx game-resume 0x800161EC game_play::play_frames_body
//@psx game-resume 0x800161F4 game_play::play_frames_body
//@psx game-resume 0x80016208 game_play::play_frames_body
//@psx game-resume 0x8001621C game_play::play_frames_body
//@psx game-resume 0x80016224 game_play::play_frames_body
//@psx game-resume 0x8001622C game_play::play_frames_body
//@psx game-resume 0x80016240 game_play::play_frames_body
//@psx game-resume 0x80016248 game_play::play_frames_body
//@psx game-resume 0x80016250 game_play::play_frames_body
//@psx game-resume 0x80016258 game_play::play_frames_body
//@psx game-resume 0x80016260 game_play::play_frames_body
//@psx game-resume 0x80016268 game_play::play_frames_body
//@psx game-resume 0x80016270 game_play::play_frames_body
//@psx game-resume 0x800162C0 game_play::play_frames_body
//@psx game-resume 0x800162C8 game_play::play_frames_body
//@psx game-resume 0x800162D4 game_play::play_frames_body
//@psx game-resume 0x800162F0 game_play::play_frames_body
//@psx game-resume 0x800162F8 game_play::play_frames_body
//@psx game-resume 0x8001630C game_play::play_frames_body
//@psx game-resume 0x80016314 game_play::play_frames_body
//@psx game-resume 0x80016370 game_play::play_frames_body
//@psx game-resume 0x8001637C game_play::play_frames_body
//@psx game-resume 0x80016390 game_play::play_frames_body
//@psx game-resume 0x800163C0 game_play::play_frames_body
//@psx game-resume 0x800163C8 game_play::play_frames_body
//@psx game-resume 0x80016450 game_play::play_frames_body
//@psx game-resume 0x80016460 game_play::play_frames_body
//@psx game 0x800164B8 game_play::play_frames_body
//@psx game-resume 0x800164D0 game_play::play_frames_body
void play_frames_body(CPUState* ctx, uint32_t entry)
{
    // The entry address picks the block to start from. Whatever the entry, the code expects the
    // open frame and the s registers that play_frames set up, because the exit block restores the
    // caller's registers from that frame.
    PSX_ALIAS_BODY(ctx, entry)
    // 1: the in-play sequence; 2: the pause and join check and its continuation.
    PSX_RESUME(0x80015AE8)
    PSX_BLOCK(ctx, 0x80015AE8, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S6));
        PSX_CALL(ctx, SEQUENCE_RUN, 0x80015AF0);
    }
    // A nonzero result of the sequence is itself the next state and leaves at once, before
    // anything else of this frame runs. Zero lets the frame go on, and s1 is free for the object
    // walks.
    PSX_RESUME(0x80015AF0)
    PSX_BLOCK(ctx, 0x80015AF0, 3) {
        li(ctx, S1, reg(ctx, V0));
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x800164B8, 0x80015AFC);
    }
    PSX_RESUME(0x80015AFC)
    PSX_BLOCK(ctx, 0x80015AFC, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S6));
        PSX_CALL(ctx, PAUSE_CHECK, 0x80015B04);
    }
    PSX_RESUME(0x80015B04)
    PSX_BLOCK(ctx, 0x80015B04, 2) {
        nop(ctx);
        // Computed in the branch's delay slot, so it happens on both paths; it matters only for a
        // nonzero code, as zero goes straight on with the frame.
        li(ctx, V1, reg(ctx, V0) + CODE_BIAS);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015B50, 0x80015B0C);
    }
    PSX_RESUME(0x80015B0C)
    PSX_BLOCK(ctx, 0x80015B0C, 3) {
        // The unsigned bound catches both ends: a code below -10 is still negative after the bias
        // and counts as a huge index. Such codes leave with state 0 and do not read the table.
        li(ctx, V0, reg(ctx, V1) < CONT_TABLE_WORDS ? 1 : 0);
        nop(ctx);
        // The index becomes a byte offset, as the table holds one 32-bit address per entry.
        li(ctx, V1, reg(ctx, V1) << 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015B30, 0x80015B18);
    }
    PSX_RESUME(0x80015B18)
    PSX_BLOCK(ctx, 0x80015B18, 6) {
        // The table word is the address of the block to go on with. Blocks reached this way are
        // marked as alias entries, so a block named by a table needs that mark.
        li(ctx, AT, hi_part(FIRST_CONT_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        PLAY_TRY(lw_at(ctx, V0, AT, lo_part(FIRST_CONT_TABLE)));
        nop(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // The way out for codes outside the table, shared by the pause check and the option menu; it
    // leaves with state 0.
    PSX_RESUME(0x80015B30)
    PSX_BLOCK(ctx, 0x80015B30, 2) {
        nop(ctx);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x800164B8);
    }
    // The continuations the two tables name.
    PSX_ALIAS_ENTRY(0x80015B38)
    PSX_BLOCK(ctx, 0x80015B38, 2) {
        nop(ctx);
        // This block and the next two differ only in the state they choose. All three pass through
        // the common exit, which replaces that state in game mode 5.
        li(ctx, S1, STATE_0C);
        PSX_GOTO(ctx, 0x800164B8);
    }
    PSX_ALIAS_ENTRY(0x80015B40)
    PSX_BLOCK(ctx, 0x80015B40, 2) {
        nop(ctx);
        li(ctx, S1, STATE_15);
        PSX_GOTO(ctx, 0x800164B8);
    }
    PSX_ALIAS_ENTRY(0x80015B48)
    PSX_BLOCK(ctx, 0x80015B48, 2) {
        nop(ctx);
        li(ctx, S1, STATE_0B);
        PSX_GOTO(ctx, 0x800164B8);
    }
    // 3: the effects of every frame.
    PSX_ALIAS_ENTRY(0x80015B50)
    PSX_BLOCK(ctx, 0x80015B50, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, FLYING_PARTS, 0x80015B58);
    }
    PSX_RESUME(0x80015B58)
    PSX_BLOCK(ctx, 0x80015B58, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, EFFECT_COUNTER, 0x80015B60);
    }
    PSX_RESUME(0x80015B60)
    PSX_BLOCK(ctx, 0x80015B60, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, TINT_STEP, 0x80015B68);
    }
    PSX_RESUME(0x80015B68)
    PSX_BLOCK(ctx, 0x80015B68, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, COUNTDOWN_WORD_STEP, 0x80015B70);
    }
    PSX_RESUME(0x80015B70)
    PSX_BLOCK(ctx, 0x80015B70, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, PARTICLES_STEP, 0x80015B78);
    }
    PSX_RESUME(0x80015B78)
    PSX_BLOCK(ctx, 0x80015B78, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, FREEZE_RUNNING, 0x80015B80);
    }
    // A nonzero result draws the full-screen quad for this frame; zero skips it.
    PSX_RESUME(0x80015B80)
    PSX_BLOCK(ctx, 0x80015B80, 2) {
        nop(ctx);
        // The first colour argument is set in the delay slot, so it is written even when the quad
        // is skipped. The quad call depends on it, as the next block fills only a1 to a3.
        li(ctx, A0, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015B98, 0x80015B88);
    }
    PSX_RESUME(0x80015B88)
    PSX_BLOCK(ctx, 0x80015B88, 4) {
        li(ctx, A1, QUAD_COLOUR_G);
        li(ctx, A2, QUAD_COLOUR_B);
        jal(ctx);
        li(ctx, A3, QUAD_BLEND);
        PSX_CALL(ctx, FULL_SCREEN_QUAD, 0x80015B98);
    }
    // 4: the computer side's step.
    PSX_RESUME(0x80015B98)
    PSX_BLOCK(ctx, 0x80015B98, 4) {
        PLAY_TRY(lw_at(ctx, V0, SP, F_COMPUTER));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015EAC, 0x80015BA8);
    }
    PSX_RESUME(0x80015BA8)
    PSX_BLOCK(ctx, 0x80015BA8, 5) {
        // The old situation must be copied before the call, because its result overwrites the
        // current one in the next block.
        PLAY_TRY(lhu_at(ctx, V0, S3, R_SITUATION));
        li(ctx, A0, reg(ctx, S4));
        PLAY_TRY(sh_at(ctx, V0, S3, R_PREV_SITUATION));
        jal(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, SITUATION, 0x80015BBC);
    }
    PSX_RESUME(0x80015BBC)
    PSX_BLOCK(ctx, 0x80015BBC, 3) {
        PLAY_TRY(sh_at(ctx, V0, S3, R_SITUATION));
        jal(ctx);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, SIDE_FORCED, 0x80015BC8);
    }
    PSX_RESUME(0x80015BC8)
    PSX_BLOCK(ctx, 0x80015BC8, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015BF0, 0x80015BD0);
    }
    // A forced side drops its command unless that is 0x43, which is kept. Any other command is
    // replaced by the idle command and the record is reset.
    PSX_RESUME(0x80015BD0)
    PSX_BLOCK(ctx, 0x80015BD0, 4) {
        PLAY_TRY(lhu_at(ctx, V1, S3, R_COMMAND));
        li(ctx, V0, CMD_KEEP_WHEN_FORCED);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80015BF0, 0x80015BE0);
    }
    PSX_RESUME(0x80015BE0)
    PSX_BLOCK(ctx, 0x80015BE0, 4) {
        // s2 is 1, the idle command. Both command halves take it, so the dropped command does not
        // remain as the previous one.
        PLAY_TRY(sh_at(ctx, S2, S3, R_PREVIOUS));
        PLAY_TRY(sh_at(ctx, S2, S3, R_COMMAND));
        jal(ctx);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, CPU_RECORD_RESET, 0x80015BF0);
    }
    // A new command only while the record is idle.
    PSX_RESUME(0x80015BF0)
    PSX_BLOCK(ctx, 0x80015BF0, 4) {
        // First of three tests before a new pick: the active byte and the timer must be 0 and the
        // idle byte must be 10. When one fails, the current command stays and the frame goes on
        // with the running script.
        lbu_at(ctx, V0, S3, R_ACTIVE);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015DBC, 0x80015C00);
    }
    PSX_RESUME(0x80015C00)
    PSX_BLOCK(ctx, 0x80015C00, 4) {
        lbu_at(ctx, V0, S3, R_TIMER);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015DBC, 0x80015C10);
    }
    PSX_RESUME(0x80015C10)
    PSX_BLOCK(ctx, 0x80015C10, 4) {
        lbu_at(ctx, V0, S3, R_IDLE);
        li(ctx, V1, IDLE_MARK);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80015DBC, 0x80015C20);
    }
    PSX_RESUME(0x80015C20)
    PSX_BLOCK(ctx, 0x80015C20, 12) {
        // The current command becomes the previous one before the pick overwrites it.
        PLAY_TRY(lhu_at(ctx, V0, S3, R_COMMAND));
        nop(ctx);
        PLAY_TRY(sh_at(ctx, V0, S3, R_PREVIOUS));
        // Loads the command list for the situation found this frame into s0; the pick and both
        // repicks below draw from it.
        PLAY_TRY(command_list(ctx));
        lbu_at(ctx, V0, S3, R_CLASS);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015C74, 0x80015C50);
    }
    // Class 0 has already left for its own draw. Class 1 goes on to the one-in-four draw, and any
    // higher class picks a command without a draw.
    PSX_RESUME(0x80015C50)
    PSX_BLOCK(ctx, 0x80015C50, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80015C98, 0x80015C58);
    }
    PSX_RESUME(0x80015C58)
    PSX_BLOCK(ctx, 0x80015C58, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, RANDOM, 0x80015C60);
    }
    PSX_RESUME(0x80015C60)
    PSX_BLOCK(ctx, 0x80015C60, 5) {
        // The remainder of the random number by 4 must be 1. A draw of 13 leaves 1 and picks,
        // while a draw of 14 leaves 2 and stays idle.
        li(ctx, V1, CHANCE_CLASS_1);
        div(ctx, V0, V1);
        mfhi(ctx, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80015C90, 0x80015C98);
    }
    PSX_RESUME(0x80015C74)
    PSX_BLOCK(ctx, 0x80015C74, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, RANDOM, 0x80015C7C);
    }
    PSX_RESUME(0x80015C7C)
    PSX_BLOCK(ctx, 0x80015C7C, 5) {
        // Class 0 uses 10 as the divisor: a draw of 21 leaves 1 and picks, while 13 leaves 3 and
        // stays idle.
        li(ctx, V1, CHANCE_CLASS_0);
        div(ctx, V0, V1);
        mfhi(ctx, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80015C90, 0x80015C98);
    }
    // The failed draw puts the idle command in v0, the register in which the pick returns its
    // result, so the store that follows serves both paths.
    PSX_RESUME(0x80015C90)
    PSX_BLOCK(ctx, 0x80015C90, 2) {
        nop(ctx);
        li(ctx, V0, CMD_IDLE);
        PSX_GOTO(ctx, 0x80015CA0);
    }
    PSX_RESUME(0x80015C98)
    PSX_BLOCK(ctx, 0x80015C98, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, WEIGHTED_PICK, 0x80015CA0);
    }
    // Option byte 4 set twice or more: 0xF9 and 0x3A are picked again without 0x3A.
    PSX_RESUME(0x80015CA0)
    PSX_BLOCK(ctx, 0x80015CA0, 5) {
        // Stores either the idle command or the picked one. The limit test below is unsigned:
        // option values 0 and 1 leave the pick as it is.
        PLAY_TRY(sh_at(ctx, V0, S3, R_COMMAND));
        lbu_at(ctx, V0, S5, S_OPTION_4);
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) < OPTION_4_REPICK ? 1 : 0);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015CE4, 0x80015CB4);
    }
    PSX_RESUME(0x80015CB4)
    PSX_BLOCK(ctx, 0x80015CB4, 5) {
        PLAY_TRY(lhu_at(ctx, V1, S3, R_COMMAND));
        li(ctx, V0, CMD_AVOIDED_TOO);
        nop(ctx);
        steps(ctx, 1);
        // The delay slot already loads 0x3A for the next test, so the branch below compares with
        // the constant and not with v0.
        li(ctx, V0, CMD_AVOIDED);
        PSX_BRANCH(ctx, reg(ctx, V1) == CMD_AVOIDED_TOO, 0x80015CD0, 0x80015CC8);
    }
    PSX_RESUME(0x80015CC8)
    PSX_BLOCK(ctx, 0x80015CC8, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80015CE4, 0x80015CD0);
    }
    PSX_RESUME(0x80015CD0)
    PSX_BLOCK(ctx, 0x80015CD0, 4) {
        // Both 0x3A and 0xF9 pass 0x3A as the command to leave out. The new pick goes on to the
        // move check below like any other.
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, CMD_AVOIDED);
        jal(ctx);
        li(ctx, A2, reg(ctx, S4));
        PSX_CALL(ctx, WEIGHTED_REPICK, 0x80015CE0);
    }
    PSX_RESUME(0x80015CE0)
    PSX_BLOCK(ctx, 0x80015CE0, 1) {
        PLAY_TRY(sh_at(ctx, V0, S3, R_COMMAND));
        PSX_GOTO(ctx, 0x80015CE4);
    }
    // A flagged move stays only with the gauge at its top or the side's half +0 low enough.
    PSX_RESUME(0x80015CE4)
    PSX_BLOCK(ctx, 0x80015CE4, 6) {
        // The command is read back from the record because the paths into this block leave
        // different values in v0 and v1.
        PLAY_TRY(lhu_at(ctx, V1, S3, R_COMMAND));
        nop(ctx);
        bool move = in_range(ctx, MOVES_FIRST, MOVES_COUNT);
        nop(ctx, 2);
        PSX_BRANCH(ctx, !move, 0x80015D60, 0x80015CFC);
    }
    PSX_RESUME(0x80015CFC)
    PSX_BLOCK(ctx, 0x80015CFC, 12) {
        // Turns the move into a byte offset: (n * 8 + n) * 2 is n * 18. Command 0x35 gives n = 2
        // and offset 36, so its flags half is read at 42 from the start of the table.
        li(ctx, V1, reg(ctx, V1) - MOVES_FIRST);
        li(ctx, V0, reg(ctx, V1) << 3);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 1);
        PLAY_TRY(lw_at(ctx, A0, SP, F_ATTRIBUTES));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        PLAY_TRY(lhu_at(ctx, V0, V0, ATTRIBUTE_FLAGS));
        nop(ctx);
        // A clear bit lets the move through at once. A set bit asks for one of the two conditions
        // that follow, and either one is enough to keep the move.
        li(ctx, V0, reg(ctx, V0) & ATTRIBUTE_STAYS_ONLY);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015D60, 0x80015D2C);
    }
    PSX_RESUME(0x80015D2C)
    PSX_BLOCK(ctx, 0x80015D2C, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, GAUGE_AT_TOP, 0x80015D34);
    }
    PSX_RESUME(0x80015D34)
    PSX_BLOCK(ctx, 0x80015D34, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015D60, 0x80015D3C);
    }
    PSX_RESUME(0x80015D3C)
    PSX_BLOCK(ctx, 0x80015D3C, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, SIDE_LOW_GAUGE, 0x80015D44);
    }
    PSX_RESUME(0x80015D44)
    PSX_BLOCK(ctx, 0x80015D44, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015D60, 0x80015D4C);
    }
    // Both conditions failed, so a new command is drawn from the same list with the present one
    // passed as the command to leave out.
    PSX_RESUME(0x80015D4C)
    PSX_BLOCK(ctx, 0x80015D4C, 4) {
        li(ctx, A0, reg(ctx, S0));
        PLAY_TRY(lhu_at(ctx, A1, S3, R_COMMAND));
        jal(ctx);
        li(ctx, A2, reg(ctx, S4));
        PSX_CALL(ctx, WEIGHTED_REPICK, 0x80015D5C);
    }
    PSX_RESUME(0x80015D5C)
    PSX_BLOCK(ctx, 0x80015D5C, 1) {
        PLAY_TRY(sh_at(ctx, V0, S3, R_COMMAND));
        PSX_GOTO(ctx, 0x80015D60);
    }
    // Moves are converted, script commands started.
    PSX_RESUME(0x80015D60)
    PSX_BLOCK(ctx, 0x80015D60, 6) {
        PLAY_TRY(lhu_at(ctx, V1, S3, R_COMMAND));
        nop(ctx);
        bool move = in_range(ctx, MOVES_FIRST, MOVES_COUNT);
        nop(ctx, 2);
        PSX_BRANCH(ctx, !move, 0x80015D94, 0x80015D78);
    }
    PSX_RESUME(0x80015D78)
    PSX_BLOCK(ctx, 0x80015D78, 5) {
        li(ctx, A0, reg(ctx, S4));
        // The command is sign-extended from 16 bits for the call. Moves are 0x33 to 0x42, so the
        // value does not change here.
        li(ctx, A1, reg(ctx, V1) << 16);
        li(ctx, A1, sign16(reg(ctx, A1) >> 16));
        jal(ctx);
        li(ctx, A2, reg(ctx, S3));
        PSX_CALL(ctx, MOVE_COMMAND, 0x80015D8C);
    }
    PSX_RESUME(0x80015D8C)
    PSX_BLOCK(ctx, 0x80015D8C, 2) {
        nop(ctx);
        // Marks the record as active, which stops new picks in later frames for as long as the
        // byte stays set.
        sb_at(ctx, S2, S3, R_ACTIVE);
        PSX_GOTO(ctx, 0x80015DB4);
    }
    PSX_RESUME(0x80015D94)
    PSX_BLOCK(ctx, 0x80015D94, 4) {
        // v1 still holds the command from the block before. A command in neither range, such as
        // idle, starts nothing and goes to the step reset below.
        bool script = in_range(ctx, SCRIPTS_FIRST, SCRIPTS_COUNT);
        nop(ctx, 2);
        PSX_BRANCH(ctx, !script, 0x80015DB4, 0x80015DA4);
    }
    PSX_RESUME(0x80015DA4)
    PSX_BLOCK(ctx, 0x80015DA4, 4) {
        li(ctx, A0, reg(ctx, S5));
        li(ctx, A1, reg(ctx, S3));
        jal(ctx);
        li(ctx, A2, reg(ctx, S7));
        PSX_CALL(ctx, SCRIPT_START, 0x80015DB4);
    }
    PSX_RESUME(0x80015DB4)
    PSX_BLOCK(ctx, 0x80015DB4, 2) {
        // Every new pick, idle included, sets the step to -1. Frames without a new pick jump past
        // this block and keep their step.
        li(ctx, V0, 0xFFFFFFFF);
        PLAY_TRY(sw_at(ctx, V0, S3, R_STEP));
        PSX_GOTO(ctx, 0x80015DBC);
    }
    // The running script, the reaction, the input generator and the per-character routine.
    PSX_RESUME(0x80015DBC)
    PSX_BLOCK(ctx, 0x80015DBC, 4) {
        // This point is reached on every frame with a computer side, whether or not a command was
        // picked. A script takes a step only while its byte is exactly 1.
        lbu_at(ctx, V0, S3, R_SCRIPT);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80015DDC, 0x80015DCC);
    }
    PSX_RESUME(0x80015DCC)
    PSX_BLOCK(ctx, 0x80015DCC, 4) {
        li(ctx, A0, reg(ctx, FP));
        li(ctx, A1, reg(ctx, S5));
        jal(ctx);
        li(ctx, A2, reg(ctx, S3));
        PSX_CALL(ctx, SCRIPT_STEP, 0x80015DDC);
    }
    // The reaction runs before the input generator, and both before the held and pressed words are
    // read for the button half, so what they write to the record counts in this same frame.
    PSX_RESUME(0x80015DDC)
    PSX_BLOCK(ctx, 0x80015DDC, 3) {
        li(ctx, A0, reg(ctx, S4));
        jal(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, REACTION, 0x80015DE8);
    }
    PSX_RESUME(0x80015DE8)
    PSX_BLOCK(ctx, 0x80015DE8, 3) {
        li(ctx, A0, reg(ctx, S4));
        jal(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, INPUT_GENERATOR, 0x80015DF4);
    }
    PSX_RESUME(0x80015DF4)
    PSX_BLOCK(ctx, 0x80015DF4, 5) {
        PLAY_TRY(lw_at(ctx, A3, SP, F_OTHER_SIDE));
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, reg(ctx, FP));
        jal(ctx);
        li(ctx, A2, reg(ctx, S4));
        PSX_CALL(ctx, PER_CHARACTER, 0x80015E08);
    }
    // The synthetic words become the side's button half.
    PSX_RESUME(0x80015E08)
    PSX_BLOCK(ctx, 0x80015E08, 13) {
        // Builds side * 296: 9 times, then 36, then 37, then 296. Side 0 uses INPUT_0 itself and
        // side 1 the record 296 bytes on, so these steps must agree with the size of an input
        // record.
        li(ctx, V0, reg(ctx, S4) << 3);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S4));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S4));
        li(ctx, V0, reg(ctx, V0) << 3);
        la(ctx, A0, INPUT_0);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        // The object's facing goes along with the held and pressed words as the second argument of
        // the call.
        PLAY_TRY(lhu_at(ctx, A1, FP, O_FACING));
        PLAY_TRY(lhu_at(ctx, A2, S3, R_HELD));
        PLAY_TRY(lhu_at(ctx, A3, S3, R_PRESSED));
        plain_call(ctx);
        PSX_CALL(ctx, SET_BUTTONS, 0x80015E3C);
    }
    PSX_RESUME(0x80015E3C)
    PSX_BLOCK(ctx, 0x80015E3C, 3) {
        li(ctx, A0, reg(ctx, S4));
        jal(ctx);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, COMMAND_CHECK, 0x80015E48);
    }
    // The other side's flags, then the count of frames without synthetic input.
    PSX_RESUME(0x80015E48)
    PSX_BLOCK(ctx, 0x80015E48, 9) {
        PLAY_TRY(lw_at(ctx, V0, SP, F_OTHER_RECORD));
        nop(ctx);
        PLAY_TRY(lhu_at(ctx, V0, V0, S_FLAGS));
        nop(ctx);
        // The copy of the other side's flags is taken after this frame's decisions, so those
        // decisions worked with the copy made in the frame before.
        PLAY_TRY(sh_at(ctx, V0, S3, R_OTHER_FLAGS));
        PLAY_TRY(lhu_at(ctx, V0, S3, R_HELD));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015EA8, 0x80015E6C);
    }
    // Held and pressed must both be zero for the frame to count as quiet; either one clears the
    // count.
    PSX_RESUME(0x80015E6C)
    PSX_BLOCK(ctx, 0x80015E6C, 4) {
        PLAY_TRY(lhu_at(ctx, V0, S3, R_PRESSED));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015EA8, 0x80015E7C);
    }
    PSX_RESUME(0x80015E7C)
    PSX_BLOCK(ctx, 0x80015E7C, 6) {
        PLAY_TRY(lw_at(ctx, V0, S3, R_QUIET));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        // The raised count is tested, so 90 quiet frames in a row pass and the 91st clears the
        // count and resets the control record.
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(QUIET_FRAMES + 1) ? 1 : 0);
        nop(ctx);
        PLAY_TRY(sw_at(ctx, V0, S3, R_QUIET));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80015EAC, 0x80015E94);
    }
    PSX_RESUME(0x80015E94)
    PSX_BLOCK(ctx, 0x80015E94, 3) {
        PLAY_TRY(sw_at(ctx, ZERO, S3, R_QUIET));
        jal(ctx);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, CPU_RECORD_RESET, 0x80015EA0);
    }
    PSX_RESUME(0x80015EA0)
    PSX_BLOCK(ctx, 0x80015EA0, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80015EAC);
    }
    // Synthetic input this frame: the run of quiet frames starts again from 0.
    PSX_RESUME(0x80015EA8)
    PSX_BLOCK(ctx, 0x80015EA8, 1) {
        PLAY_TRY(sw_at(ctx, ZERO, S3, R_QUIET));
        PSX_GOTO(ctx, 0x80015EAC);
    }
    // 5: game mode 3: the reset combination or the option menu while Select is held.
    PSX_RESUME(0x80015EAC)
    PSX_BLOCK(ctx, 0x80015EAC, 4) {
        lbu_at(ctx, V0, S6, G_MODE);
        li(ctx, V1, MODE_OPTIONS);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001604C, 0x80015EBC);
    }
    PSX_RESUME(0x80015EBC)
    PSX_BLOCK(ctx, 0x80015EBC, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S6));
        PSX_CALL(ctx, MENU_WANTED, 0x80015EC4);
    }
    // With no menu wanted, the frame goes on with the option bytes driving side 1. Otherwise the
    // pads are read and the reset combination is looked for before the menu opens.
    PSX_RESUME(0x80015EC4)
    PSX_BLOCK(ctx, 0x80015EC4, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015F94, 0x80015ECC);
    }
    PSX_RESUME(0x80015ECC)
    PSX_BLOCK(ctx, 0x80015ECC, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S6));
        PSX_CALL(ctx, READ_PADS, 0x80015ED4);
    }
    PSX_RESUME(0x80015ED4)
    PSX_BLOCK(ctx, 0x80015ED4, 4) {
        // The result carries two pad halves. The low one is tested first, and the delay slot moves
        // the high one down for the second test, so the combination works from either half.
        li(ctx, V1, reg(ctx, V0) & 0xFFFF);
        li(ctx, A0, RESET_COMBINATION);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) >> 16);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A0), 0x80015EEC, 0x80015EE4);
    }
    PSX_RESUME(0x80015EE4)
    PSX_BLOCK(ctx, 0x80015EE4, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x80015F08, 0x80015EEC);
    }
    PSX_RESUME(0x80015EEC)
    PSX_BLOCK(ctx, 0x80015EEC, 7) {
        // The HUD number is cleared so that the next build starts from 0, and both side words go
        // with it before leaving for state 0x15.
        sb_at(ctx, ZERO, S6, G_HUD_NUMBER);
        PLAY_TRY(clear_side_words(ctx));
        nop(ctx);
        li(ctx, S1, STATE_15);
        PSX_GOTO(ctx, 0x800164B8);
    }
    PSX_RESUME(0x80015F08)
    PSX_BLOCK(ctx, 0x80015F08, 5) {
        la(ctx, A0, INPUT_0);
        li(ctx, A1, hi_part(INPUT_1));
        jal(ctx);
        li(ctx, A1, INPUT_1);
        PSX_CALL(ctx, OPTION_MENU, 0x80015F1C);
    }
    PSX_RESUME(0x80015F1C)
    PSX_BLOCK(ctx, 0x80015F1C, 3) {
        li(ctx, V1, MENU_RESULT_4);
        steps(ctx, 1);
        // The test is taken before v1 is reused: the delay slot loads 5 for the next compare
        // whichever way the branch goes.
        const bool four = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, V1, MENU_RESULT_5);
        PSX_BRANCH(ctx, four, 0x80015F38, 0x80015F28);
    }
    PSX_RESUME(0x80015F28)
    PSX_BLOCK(ctx, 0x80015F28, 2) {
        steps(ctx, 1);
        const bool five = reg(ctx, V0) == reg(ctx, V1);
        // The default code is -10, which the bias turns into index 0, so any menu result other
        // than 4 or 5 uses the first entry of the option table.
        li(ctx, V0, static_cast<uint32_t>(-static_cast<int32_t>(CODE_BIAS)));
        PSX_BRANCH(ctx, five, 0x80015F40, 0x80015F30);
    }
    PSX_RESUME(0x80015F30)
    PSX_BLOCK(ctx, 0x80015F30, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80015F44);
    }
    PSX_RESUME(0x80015F38)
    PSX_BLOCK(ctx, 0x80015F38, 2) {
        nop(ctx);
        li(ctx, V0, CODE_MENU_4);
        PSX_GOTO(ctx, 0x80015F44);
    }
    PSX_RESUME(0x80015F40)
    PSX_BLOCK(ctx, 0x80015F40, 1) {
        li(ctx, V0, CODE_MENU_5);
        PSX_GOTO(ctx, 0x80015F44);
    }
    PSX_RESUME(0x80015F44)
    PSX_BLOCK(ctx, 0x80015F44, 4) {
        // Index values are 16 for menu result 4, 15 for result 5 and 0 for the rest. The bound
        // below sends an index past the table to the way out with state 0.
        li(ctx, V0, reg(ctx, V0) + CODE_BIAS);
        li(ctx, V1, reg(ctx, V0) < CONT_TABLE_WORDS ? 1 : 0);
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80015B30, 0x80015F54);
    }
    PSX_RESUME(0x80015F54)
    PSX_BLOCK(ctx, 0x80015F54, 6) {
        // The same kind of jump as after the pause check, but through the option menu's own table,
        // so the same code may lead to another block here.
        li(ctx, AT, hi_part(OPTION_CONT_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        PLAY_TRY(lw_at(ctx, V0, AT, lo_part(OPTION_CONT_TABLE)));
        nop(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x80015F84)
    PSX_BLOCK(ctx, 0x80015F84, 2) {
        nop(ctx);
        // This block and the next go straight to the register restore and pass by the mode test of
        // the common exit. The menu opens only in game mode 3, for which that test would change
        // nothing.
        li(ctx, S1, STATE_15);
        PSX_GOTO(ctx, 0x800164D0);
    }
    PSX_ALIAS_ENTRY(0x80015F8C)
    PSX_BLOCK(ctx, 0x80015F8C, 2) {
        nop(ctx);
        li(ctx, S1, STATE_0B);
        PSX_GOTO(ctx, 0x800164D0);
    }
    // The option bytes drive side 1; side 1 down latches the restart.
    PSX_ALIAS_ENTRY(0x80015F94)
    PSX_BLOCK(ctx, 0x80015F94, 4) {
        la(ctx, A0, INPUT_1);
        jal(ctx);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, OPTIONS_APPLY, 0x80015FA4);
    }
    // With the gauge half at 0 and side 1 not yet down, side 1 is marked down. A nonzero gauge
    // half, or a side that is already down, skips the marking.
    PSX_RESUME(0x80015FA4)
    PSX_BLOCK(ctx, 0x80015FA4, 5) {
        PLAY_TRY(lhu_abs(ctx, V0, GAUGE_HALF));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015FD4, 0x80015FB8);
    }
    PSX_RESUME(0x80015FB8)
    PSX_BLOCK(ctx, 0x80015FB8, 3) {
        address_call(ctx, SIDE_RECORD_1);
        PSX_CALL(ctx, SIDE_DOWN, 0x80015FC4);
    }
    PSX_RESUME(0x80015FC4)
    PSX_BLOCK(ctx, 0x80015FC4, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015FD4, 0x80015FCC);
    }
    PSX_RESUME(0x80015FCC)
    PSX_BLOCK(ctx, 0x80015FCC, 2) {
        arg_call(ctx, 1);
        PSX_CALL(ctx, MARK_DOWN, 0x80015FD4);
    }
    PSX_RESUME(0x80015FD4)
    PSX_BLOCK(ctx, 0x80015FD4, 2) {
        arg_call(ctx, 1);
        PSX_CALL(ctx, MARKED_DOWN, 0x80015FDC);
    }
    // Only the low byte of the answer counts. Side 1 sets the latch when it is marked down or,
    // failing that, when its record says it is down.
    PSX_RESUME(0x80015FDC)
    PSX_BLOCK(ctx, 0x80015FDC, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80015FFC, 0x80015FE8);
    }
    PSX_RESUME(0x80015FE8)
    PSX_BLOCK(ctx, 0x80015FE8, 3) {
        address_call(ctx, SIDE_RECORD_1);
        PSX_CALL(ctx, SIDE_DOWN, 0x80015FF4);
    }
    PSX_RESUME(0x80015FF4)
    PSX_BLOCK(ctx, 0x80015FF4, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80016000, 0x80015FFC);
    }
    PSX_RESUME(0x80015FFC)
    PSX_BLOCK(ctx, 0x80015FFC, 1) {
        // The latch stays set in the frame until the restart clears it, so the wait goes on even
        // if the side is no longer down in a later frame.
        PLAY_TRY(sw_at(ctx, S2, SP, F_LATCH));
        PSX_GOTO(ctx, 0x80016000);
    }
    PSX_RESUME(0x80016000)
    PSX_BLOCK(ctx, 0x80016000, 4) {
        PLAY_TRY(lw_at(ctx, V0, SP, F_LATCH));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8001604C, 0x80016010);
    }
    PSX_RESUME(0x80016010)
    PSX_BLOCK(ctx, 0x80016010, 6) {
        PLAY_TRY(lw_at(ctx, V0, SP, F_LATCH_COUNT));
        nop(ctx);
        li(ctx, V1, reg(ctx, V0) + 1);
        // The count from before the increment is tested, unlike the quiet count above. Old values
        // 0 to 120 wait, so the restart comes on the 122nd latched frame, when the old value is
        // 121.
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(LATCH_FRAMES + 1) ? 1 : 0);
        steps(ctx, 1);
        PLAY_TRY(sw_at(ctx, V1, SP, F_LATCH_COUNT));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001604C, 0x80016028);
    }
    PSX_RESUME(0x80016028)
    PSX_BLOCK(ctx, 0x80016028, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, RESTART_PLAY, 0x80016030);
    }
    PSX_RESUME(0x80016030)
    PSX_BLOCK(ctx, 0x80016030, 7) {
        // Latch and count are cleared together; a latch left set would restart play again on the
        // next frame.
        PLAY_TRY(sw_at(ctx, ZERO, SP, F_LATCH));
        PLAY_TRY(sw_at(ctx, ZERO, SP, F_LATCH_COUNT));
        li(ctx, V1, hi_part(SIDE_RECORD_1 + S_FLAGS));
        PLAY_TRY(lhu_at(ctx, V0, V1, lo_part(SIDE_RECORD_1 + S_FLAGS)));
        nop(ctx);
        // Drops bits 0x20 and 0x08 of side 1's flags and keeps the rest: 0x0029 becomes 0x0001.
        li(ctx, V0, reg(ctx, V0) & DOWN_FLAGS_KEPT);
        PLAY_TRY(sh_at(ctx, V0, V1, lo_part(SIDE_RECORD_1 + S_FLAGS)));
        PSX_GOTO(ctx, 0x8001604C);
    }
    // 6: the match update; 7: movement of both side objects.
    PSX_RESUME(0x8001604C)
    PSX_BLOCK(ctx, 0x8001604C, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, MATCH_UPDATE, 0x80016054);
    }
    PSX_RESUME(0x80016054)
    PSX_BLOCK(ctx, 0x80016054, 5) {
        // The loop keeps its pointers and its count in temporaries. That works because the loop
        // body makes no call; adding one would need saved registers.
        la(ctx, T1, OBJECT_0);
        la(ctx, T2, SIDE_RECORD_0);
        li(ctx, T3, 0);
        PSX_GOTO(ctx, 0x80016068);
    }
    PSX_RESUME(0x80016068)
    PSX_BLOCK(ctx, 0x80016068, 30) {
        // The position before the move is kept in the side record first. With x at 1000, a step of
        // 40 and a push of -10, the previous x is 1000 and the new x 1030. z is recorded but not
        // moved here.
        PLAY_TRY(lw_at(ctx, V0, T1, O_X));
        PLAY_TRY(lw_at(ctx, V1, T1, O_Y));
        PLAY_TRY(sw_at(ctx, V0, T2, S_PREV_X));
        PLAY_TRY(lw_at(ctx, V0, T1, O_Z));
        PLAY_TRY(sw_at(ctx, V1, T2, S_PREV_Y));
        PLAY_TRY(sw_at(ctx, V0, T2, S_PREV_Z));
        PLAY_TRY(lw_at(ctx, V0, T1, O_X));
        PLAY_TRY(lw_at(ctx, V1, T2, S_STEP_X));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PLAY_TRY(sw_at(ctx, V0, T1, O_X));
        PLAY_TRY(lw_at(ctx, V0, T1, O_Y));
        PLAY_TRY(lw_at(ctx, V1, T2, S_STEP_Y));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PLAY_TRY(sw_at(ctx, V0, T1, O_Y));
        // x is read again so that the push is added to the x already stepped, not to the old one.
        PLAY_TRY(lw_at(ctx, V0, T1, O_X));
        PLAY_TRY(lw_at(ctx, V1, T2, S_PUSH_X));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PLAY_TRY(sw_at(ctx, V0, T1, O_X));
        // Step and push are amounts for one frame. Without clearing them, the same movement would
        // be added again on the next pass unless something had written new values.
        PLAY_TRY(sw_at(ctx, ZERO, T2, S_PUSH_X));
        PLAY_TRY(sw_at(ctx, ZERO, T2, S_STEP_X));
        PLAY_TRY(sw_at(ctx, ZERO, T2, S_STEP_Y));
        li(ctx, T3, reg(ctx, T3) + 1);
        // Object and side record advance together, so side 0's object is moved by side 0's record
        // and side 1's by side 1's.
        li(ctx, T1, reg(ctx, T1) + OBJECT_BYTES);
        li(ctx, T2, reg(ctx, T2) + SIDE_RECORD_BYTES);
        li(ctx, V0, sreg(ctx, T3) < 2 ? 1 : 0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016068, 0x800160E0);
    }
    // 8: object updates unless the countdown runs.
    PSX_RESUME(0x800160E0)
    PSX_BLOCK(ctx, 0x800160E0, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, COUNTDOWN_STEP, 0x800160E8);
    }
    // While the countdown runs, the object updates are left out. The movement above has been
    // applied by then, and the drawing further down still takes place.
    PSX_RESUME(0x800160E8)
    PSX_BLOCK(ctx, 0x800160E8, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016134, 0x800160F0);
    }
    PSX_RESUME(0x800160F0)
    PSX_BLOCK(ctx, 0x800160F0, 2) {
        jal(ctx);
        // s1 serves as the end mark here. This loses no next state: the loop head sets s1 anew,
        // and each way out after this point loads its own state first.
        li(ctx, S1, END_MARK);
        PSX_CALL(ctx, LIVE_TAIL, 0x800160F8);
    }
    PSX_RESUME(0x800160F8)
    PSX_BLOCK(ctx, 0x800160F8, 3) {
        // Indices are bytes, so the result is cut to 8 bits before the compare. A tail of 0xFF
        // means no live object and skips the walk.
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, S1), 0x80016134, 0x80016104);
    }
    PSX_RESUME(0x80016104)
    PSX_BLOCK(ctx, 0x80016104, 7) {
        object_call(ctx);
        PSX_CALL(ctx, OBJECT_UPDATE, 0x80016120);
    }
    PSX_RESUME(0x80016120)
    PSX_BLOCK(ctx, 0x80016120, 2) {
        // The walk runs from the tail backwards. The neighbour is asked for after the object's
        // update, so the index in s0 must still be usable in the list at that point.
        jal(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, LIVE_PREV, 0x80016128);
    }
    PSX_RESUME(0x80016128)
    PSX_BLOCK(ctx, 0x80016128, 3) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, S1), 0x80016104, 0x80016134);
    }
    // 9: facing by the two x positions; 10, 11: the play area and the push apart.
    PSX_RESUME(0x80016134)
    PSX_BLOCK(ctx, 0x80016134, 8) {
        li(ctx, V0, hi_part(OBJECT_0));
        PLAY_TRY(lw_at(ctx, A0, V0, lo_part(OBJECT_0 + O_X)));
        // One upper address half serves both loads, so the two x words have to lie in the same 64
        // KB range.
        PLAY_TRY(lw_at(ctx, A1, V0, lo_part(OBJECT_1 + O_X)));
        li(ctx, A2, FACING_RIGHT);
        li(ctx, V0, reg(ctx, A0) + FACING_MARGIN);
        // The signed compare is strict. With x at 0 and 5000, 2560 is below 5000 and side 0 gets
        // 0x2000, while side 1 has 7560 against 0 and gets 0x8000. A gap of 0xA00 or less gives
        // both sides 0x8000.
        li(ctx, V0, sreg(ctx, V0) < sreg(ctx, A1) ? 1 : 0);
        steps(ctx, 1);
        // The delay slot sets 0x2000 first, and the fall-through block replaces it with 0x8000
        // when the compare fails.
        li(ctx, V1, reg(ctx, A2));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016158, 0x80016154);
    }
    PSX_RESUME(0x80016154)
    PSX_BLOCK(ctx, 0x80016154, 1) {
        li(ctx, V1, FACING_LEFT);
        PSX_GOTO(ctx, 0x80016158);
    }
    PSX_RESUME(0x80016158)
    PSX_BLOCK(ctx, 0x80016158, 6) {
        PLAY_TRY(sh_abs(ctx, V1, SIDE_RECORD_0 + S_DIRECTION));
        li(ctx, V0, reg(ctx, A1) + FACING_MARGIN);
        li(ctx, V0, sreg(ctx, V0) < sreg(ctx, A0) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, A2));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016174, 0x80016170);
    }
    PSX_RESUME(0x80016170)
    PSX_BLOCK(ctx, 0x80016170, 1) {
        li(ctx, V1, FACING_LEFT);
        PSX_GOTO(ctx, 0x80016174);
    }
    PSX_RESUME(0x80016174)
    PSX_BLOCK(ctx, 0x80016174, 5) {
        PLAY_TRY(sh_abs(ctx, V1, SIDE_RECORD_1 + S_DIRECTION));
        // Both objects are held inside the play area before the push apart, which therefore starts
        // from clamped positions.
        address_call(ctx, OBJECT_0);
        PSX_CALL(ctx, CLAMP_TO_AREA, 0x80016188);
    }
    PSX_RESUME(0x80016188)
    PSX_BLOCK(ctx, 0x80016188, 3) {
        address_call(ctx, OBJECT_1);
        PSX_CALL(ctx, CLAMP_TO_AREA, 0x80016194);
    }
    PSX_RESUME(0x80016194)
    PSX_BLOCK(ctx, 0x80016194, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, PUSH_APART, 0x8001619C);
    }
    // 12: the view unless a side's switch is on.
    PSX_RESUME(0x8001619C)
    PSX_BLOCK(ctx, 0x8001619C, 2) {
        arg_call(ctx, 0);
        PSX_CALL(ctx, SIDE_SWITCH_ON, 0x800161A4);
    }
    // One switch is enough to hold the view for this frame, so side 1 is asked only when side 0's
    // answer was zero.
    PSX_RESUME(0x800161A4)
    PSX_BLOCK(ctx, 0x800161A4, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800161C4, 0x800161AC);
    }
    PSX_RESUME(0x800161AC)
    PSX_BLOCK(ctx, 0x800161AC, 2) {
        arg_call(ctx, 1);
        PSX_CALL(ctx, SIDE_SWITCH_ON, 0x800161B4);
    }
    PSX_RESUME(0x800161B4)
    PSX_BLOCK(ctx, 0x800161B4, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800161C4, 0x800161BC);
    }
    PSX_RESUME(0x800161BC)
    PSX_BLOCK(ctx, 0x800161BC, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, VIEW_UPDATE, 0x800161C4);
    }
    // 13: effects and position histories.
    PSX_RESUME(0x800161C4)
    PSX_BLOCK(ctx, 0x800161C4, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, RINGS_STEP, 0x800161CC);
    }
    PSX_RESUME(0x800161CC)
    PSX_BLOCK(ctx, 0x800161CC, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, BURST_DRAW, 0x800161D4);
    }
    PSX_RESUME(0x800161D4)
    PSX_BLOCK(ctx, 0x800161D4, 2) {
        arg_call(ctx, 0);
        PSX_CALL(ctx, POSITION_HISTORY, 0x800161DC);
    }
    PSX_RESUME(0x800161DC)
    PSX_BLOCK(ctx, 0x800161DC, 2) {
        arg_call(ctx, 1);
        PSX_CALL(ctx, POSITION_HISTORY, 0x800161E4);
    }
    PSX_RESUME(0x800161E4)
    PSX_BLOCK(ctx, 0x800161E4, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, LINE_SWEEP, 0x800161EC);
    }
    // 14: the round timer; time up selects sequence 50 unless the argument is 0x3D.
    PSX_RESUME(0x800161EC)
    PSX_BLOCK(ctx, 0x800161EC, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, ROUND_TIMER_TICK, 0x800161F4);
    }
    PSX_RESUME(0x800161F4)
    PSX_BLOCK(ctx, 0x800161F4, 3) {
        // The tick reports the end of time as -1; any other result leaves the sequence alone.
        li(ctx, V1, TIMER_OUT);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80016224, 0x80016200);
    }
    PSX_RESUME(0x80016200)
    PSX_BLOCK(ctx, 0x80016200, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, SEQUENCE_ARGUMENT, 0x80016208);
    }
    // A sequence argument of 0x3D blocks the time-up request, so a sequence under that argument is
    // not replaced when the timer runs out.
    PSX_RESUME(0x80016208)
    PSX_BLOCK(ctx, 0x80016208, 3) {
        li(ctx, V1, SEQUENCE_NO_TIMER);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80016224, 0x80016214);
    }
    PSX_RESUME(0x80016214)
    PSX_BLOCK(ctx, 0x80016214, 2) {
        // The sequence is requested first and its argument of 0x3C is set afterwards; keep this
        // order, as the request might otherwise act on the argument.
        arg_call(ctx, SEQUENCE_TIME_UP);
        PSX_CALL(ctx, SEQUENCE_REQUEST, 0x8001621C);
    }
    PSX_RESUME(0x8001621C)
    PSX_BLOCK(ctx, 0x8001621C, 2) {
        arg_call(ctx, SEQUENCE_TIME_UP_ARGUMENT);
        PSX_CALL(ctx, SEQUENCE_ARGUMENT_SET, 0x80016224);
    }
    // 15: the HUD while the match HUD is up.
    PSX_RESUME(0x80016224)
    PSX_BLOCK(ctx, 0x80016224, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, MATCH_HUD_UP, 0x8001622C);
    }
    PSX_RESUME(0x8001622C)
    PSX_BLOCK(ctx, 0x8001622C, 3) {
        // The low byte must be exactly 1. Any other value skips all six HUD calls up to the
        // background step.
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80016268, 0x80016238);
    }
    PSX_RESUME(0x80016238)
    PSX_BLOCK(ctx, 0x80016238, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, RING_DRAW_0, 0x80016240);
    }
    PSX_RESUME(0x80016240)
    PSX_BLOCK(ctx, 0x80016240, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, RING_DRAW_1, 0x80016248);
    }
    PSX_RESUME(0x80016248)
    PSX_BLOCK(ctx, 0x80016248, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, CAPTIONS_LINK, 0x80016250);
    }
    PSX_RESUME(0x80016250)
    PSX_BLOCK(ctx, 0x80016250, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, COUNTERS_DRAW, 0x80016258);
    }
    PSX_RESUME(0x80016258)
    PSX_BLOCK(ctx, 0x80016258, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, MATCH_HUD_DRAW, 0x80016260);
    }
    PSX_RESUME(0x80016260)
    PSX_BLOCK(ctx, 0x80016260, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, GAUGES_DRAW, 0x80016268);
    }
    // 16: the background; 17: the background quad when its half is set.
    PSX_RESUME(0x80016268)
    PSX_BLOCK(ctx, 0x80016268, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, EFFECT_STEP, 0x80016270);
    }
    PSX_RESUME(0x80016270)
    PSX_BLOCK(ctx, 0x80016270, 5) {
        PLAY_TRY(lhu_abs(ctx, V0, QUAD_LINK_HALF));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800162C0, 0x80016284);
    }
    PSX_RESUME(0x80016284)
    PSX_BLOCK(ctx, 0x80016284, 15) {
        PLAY_TRY(lw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        nop(ctx);
        // Builds index * 24, the distance between the quads of the two display buffers: index 1
        // gives 24. The ordering table is found from the same index, so packet and table belong to
        // the same buffer.
        li(ctx, V0, reg(ctx, V1) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 3);
        la(ctx, A1, BACKGROUND_QUAD_0);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        li(ctx, V0, DISPLAY_BUFFER_BYTES);
        // The ordering tables lie one display buffer record apart, which is why the index is
        // multiplied by that size and added to OT_0.
        mult(ctx, V1, V0);
        mflo(ctx, V0);
        la(ctx, A0, OT_0);
        jal(ctx);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        PSX_CALL(ctx, LINK_PACKET, 0x800162C0);
    }
    // 18: every live object drawn.
    PSX_RESUME(0x800162C0)
    PSX_BLOCK(ctx, 0x800162C0, 2) {
        jal(ctx);
        // The end mark is loaded again because the first walk is skipped while the countdown runs,
        // and s1 would then still hold the sequence result.
        li(ctx, S1, END_MARK);
        PSX_CALL(ctx, LIVE_TAIL, 0x800162C8);
    }
    PSX_RESUME(0x800162C8)
    PSX_BLOCK(ctx, 0x800162C8, 3) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, S1), 0x80016304, 0x800162D4);
    }
    // The same backward walk as for the updates, with the draw routine in place of the update. It
    // has no countdown test, so objects that were not updated are still drawn.
    PSX_RESUME(0x800162D4)
    PSX_BLOCK(ctx, 0x800162D4, 7) {
        object_call(ctx);
        PSX_CALL(ctx, OBJECT_DRAW, 0x800162F0);
    }
    PSX_RESUME(0x800162F0)
    PSX_BLOCK(ctx, 0x800162F0, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, LIVE_PREV, 0x800162F8);
    }
    PSX_RESUME(0x800162F8)
    PSX_BLOCK(ctx, 0x800162F8, 3) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, S1), 0x800162D4, 0x80016304);
    }
    // 19: the flip and the slow-down wait.
    PSX_RESUME(0x80016304)
    PSX_BLOCK(ctx, 0x80016304, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, FLIP, 0x8001630C);
    }
    PSX_RESUME(0x8001630C)
    PSX_BLOCK(ctx, 0x8001630C, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, SLOW_DOWN, 0x80016314);
    }
    // 20: game mode 5's blinking caption.
    PSX_RESUME(0x80016314)
    PSX_BLOCK(ctx, 0x80016314, 4) {
        lbu_at(ctx, V0, S6, G_MODE);
        li(ctx, V1, MODE_REPLAY);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80016370, 0x80016324);
    }
    PSX_RESUME(0x80016324)
    PSX_BLOCK(ctx, 0x80016324, 7) {
        PLAY_TRY(lw_abs(ctx, A0, REPLAY_COUNT));
        li(ctx, V0, BLINK_PERIOD);
        // The remainder is 0 at counts 0, 60, 120 and so on, and at each of these the sign of the
        // blink word is turned. The count stays in a0 for the start test below.
        div(ctx, A0, V0);
        mfhi(ctx, V0);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016350, 0x80016340);
    }
    PSX_RESUME(0x80016340)
    PSX_BLOCK(ctx, 0x80016340, 4) {
        PLAY_TRY(lw_at(ctx, V0, GP, GP_CAPTION_BLINK));
        nop(ctx);
        // Turning the sign switches between shown and hidden. A value of 0 would stay 0, which
        // counts as hidden, so the word must start out nonzero for the caption to blink.
        li(ctx, V0, 0 - reg(ctx, V0));
        PLAY_TRY(sw_at(ctx, V0, GP, GP_CAPTION_BLINK));
        PSX_GOTO(ctx, 0x80016350);
    }
    PSX_RESUME(0x80016350)
    PSX_BLOCK(ctx, 0x80016350, 4) {
        PLAY_TRY(lw_at(ctx, V0, GP, GP_CAPTION_BLINK));
        nop(ctx, 2);
        // The sign test is taken before the delay slot puts the start test in v0. Counts up to 60
        // keep the caption hidden even while the blink word is positive, so it can first appear at
        // 61.
        const bool hidden = sreg(ctx, V0) <= 0;
        li(ctx, V0, sreg(ctx, A0) < static_cast<int32_t>(BLINK_FIRST) ? 1 : 0);
        PSX_BRANCH(ctx, hidden, 0x80016370, 0x80016360);
    }
    PSX_RESUME(0x80016360)
    PSX_BLOCK(ctx, 0x80016360, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016370, 0x80016368);
    }
    PSX_RESUME(0x80016368)
    PSX_BLOCK(ctx, 0x80016368, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, REPLAY_CAPTION_LINK, 0x80016370);
    }
    // 21: Start and Select held on either side (side 1 only asked when side 0's did not fire).
    PSX_RESUME(0x80016370)
    PSX_BLOCK(ctx, 0x80016370, 3) {
        address_call(ctx, INPUT_0);
        PSX_CALL(ctx, HOLD_START_SELECT, 0x8001637C);
    }
    PSX_RESUME(0x8001637C)
    PSX_BLOCK(ctx, 0x8001637C, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80016398, 0x80016384);
    }
    PSX_RESUME(0x80016384)
    PSX_BLOCK(ctx, 0x80016384, 3) {
        address_call(ctx, INPUT_1);
        PSX_CALL(ctx, HOLD_START_SELECT, 0x80016390);
    }
    PSX_RESUME(0x80016390)
    PSX_BLOCK(ctx, 0x80016390, 2) {
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800163B8, 0x80016398);
    }
    PSX_RESUME(0x80016398)
    PSX_BLOCK(ctx, 0x80016398, 8) {
        // Marks play as ended and clears the HUD number and both side words. State 0x15 is chosen,
        // but the common exit turns it into 0x0E in game mode 5. Leaving here skips the sound,
        // loader and count steps of this frame.
        sb_at(ctx, S2, S6, G_ENDED);
        sb_at(ctx, ZERO, S6, G_HUD_NUMBER);
        PLAY_TRY(clear_side_words(ctx));
        nop(ctx);
        li(ctx, S1, STATE_15);
        PSX_GOTO(ctx, 0x800164B8);
    }
    // 22: sound ageing and one step of the disc loader.
    PSX_RESUME(0x800163B8)
    PSX_BLOCK(ctx, 0x800163B8, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, SOUND_AGE, 0x800163C0);
    }
    PSX_RESUME(0x800163C0)
    PSX_BLOCK(ctx, 0x800163C0, 2) {
        plain_call(ctx);
        PSX_CALL(ctx, STREAM_STEP, 0x800163C8);
    }
    // 23: the replay frame count, in every game mode.
    PSX_RESUME(0x800163C8)
    PSX_BLOCK(ctx, 0x800163C8, 8) {
        // The upper address half stays in a1, because the block that holds the count stores
        // through it again; no call may be put in between.
        li(ctx, A1, hi_part(REPLAY_COUNT));
        PLAY_TRY(lw_at(ctx, V0, A1, lo_part(REPLAY_COUNT)));
        nop(ctx);
        li(ctx, V0, reg(ctx, V0) + 1);
        PLAY_TRY(sw_at(ctx, V0, A1, lo_part(REPLAY_COUNT)));
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(REPLAY_LAST + 1) ? 1 : 0);
        steps(ctx, 1);
        // The limit test is kept aside because the delay slot reuses v1 for the table offset. A
        // count past the last entry goes straight to the hold and does not read the table.
        const bool past = reg(ctx, V1) == 0;
        li(ctx, V1, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, past, 0x80016404, 0x800163E8);
    }
    PSX_RESUME(0x800163E8)
    PSX_BLOCK(ctx, 0x800163E8, 7) {
        // The word for the new count is compared with -1, the end of the recording. Any other word
        // lets the count run on.
        li(ctx, AT, hi_part(REPLAY_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        PLAY_TRY(lw_at(ctx, V1, AT, lo_part(REPLAY_TABLE)));
        li(ctx, V0, 0xFFFFFFFF);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80016418, 0x80016404);
    }
    PSX_RESUME(0x80016404)
    PSX_BLOCK(ctx, 0x80016404, 5) {
        // The count is set to its held value and the stop word to -1. This can happen in any game
        // mode, but the test that ends the loop on the stop word is made only in mode 5.
        li(ctx, V0, REPLAY_HELD);
        PLAY_TRY(sw_at(ctx, V0, A1, lo_part(REPLAY_COUNT)));
        li(ctx, V0, 0xFFFFFFFF);
        PLAY_TRY(sw_abs(ctx, V0, REPLAY_STOP));
        PSX_GOTO(ctx, 0x80016418);
    }
    // 24: game mode 5 ends on the stop word.
    PSX_RESUME(0x80016418)
    PSX_BLOCK(ctx, 0x80016418, 4) {
        lbu_at(ctx, V0, S6, G_MODE);
        li(ctx, V1, MODE_REPLAY);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80015AE8, 0x80016428);
    }
    PSX_RESUME(0x80016428)
    PSX_BLOCK(ctx, 0x80016428, 5) {
        PLAY_TRY(lw_abs(ctx, V0, REPLAY_STOP));
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015AE8, 0x8001643C);
    }
    PSX_RESUME(0x8001643C)
    PSX_BLOCK(ctx, 0x8001643C, 5) {
        // The replay's end marks play as ended and clears both ordering tables, 32 entries each,
        // so no packets linked for either buffer remain in them.
        sb_at(ctx, S2, S6, G_ENDED);
        la(ctx, A0, OT_0);
        jal(ctx);
        li(ctx, A1, OT_ENTRIES);
        PSX_CALL(ctx, OT_CLEAR, 0x80016450);
    }
    PSX_RESUME(0x80016450)
    PSX_BLOCK(ctx, 0x80016450, 4) {
        la(ctx, A0, OT_1);
        jal(ctx);
        li(ctx, A1, OT_ENTRIES);
        PSX_CALL(ctx, OT_CLEAR, 0x80016460);
    }
    PSX_RESUME(0x80016460)
    PSX_BLOCK(ctx, 0x80016460, 2) {
        nop(ctx);
        li(ctx, S1, STATE_REPLAY_END);
        PSX_GOTO(ctx, 0x800164B8);
    }
    // The common exit: game mode 5 always goes on to state 0x0E.
    PSX_ALIAS_ENTRY(0x800164B8)
    PSX_BLOCK(ctx, 0x800164B8, 5) {
        // Most ways out arrive here with their state in s1. In game mode 5 that state is replaced,
        // so a pause code or the held Start and Select also end in 0x0E.
        lbu_at(ctx, V0, S6, G_MODE);
        li(ctx, V1, MODE_REPLAY);
        nop(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800164D0, 0x800164CC);
    }
    PSX_RESUME(0x800164CC)
    PSX_BLOCK(ctx, 0x800164CC, 1) {
        li(ctx, S1, STATE_REPLAY_END);
        PSX_GOTO(ctx, 0x800164D0);
    }
    PSX_RESUME(0x800164D0)
    PSX_BLOCK(ctx, 0x800164D0, 13) {
        // The result has to be copied to v0 before the loads below, because s1 itself is restored
        // from the frame and the next state would be lost.
        li(ctx, V0, reg(ctx, S1));
        PLAY_TRY(lw_at(ctx, RA, SP, FRAME_S0 + 0x24));
        PLAY_TRY(lw_at(ctx, FP, SP, FRAME_S0 + 0x20));
        // Restores s7 down to s0 from 0x4C down to 0x30. It relies on the eight registers having
        // consecutive numbers from S0 on, in the order in which play_frames saved them.
        for (int16_t r = 7; r >= 0; --r)
            PLAY_TRY(lw_at(ctx, S0 + r, SP, FRAME_S0 + 4 * r));
        nop(ctx);
        // The frame is released after the last load from it. It is the one play_frames opened, so
        // the size must be the same LOOP_FRAME.
        close_frame(ctx, LOOP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_play
