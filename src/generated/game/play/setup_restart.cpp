// The play set-up that puts a match into its starting condition, the restart of play that game
// mode 3 runs in the middle of a match, and an empty routine beside them.
// estimate: every block charges the instruction sequence written out in it (loads, stores,
// register moves, branches and their delay slots); no instruction counts are known.
#include "play.h"

namespace game_play {

using namespace rk;
using namespace forms;

namespace {

constexpr uint32_t FRAME = 0x28;
constexpr int16_t FRAME_S0 = 0x10, FRAME_RA = 0x24;
constexpr uint32_t START_ARGUMENT = 0x226;
constexpr uint32_t FIRST_FRAME_SCALE = 0xFF, FIRST_LEFT_BOUND = 0x80, FIRST_RIGHT_BOUND = 0x27F80;
constexpr uint32_t NO_SWITCH = 0xFF;
constexpr int16_t ENTRY_SWITCH = 0x0A; // SideEntry +0x3A from the address at +0x30
constexpr uint32_t SCRIPT_OTHER = 0x3F;

// A start-script row: own and other selections (signed bytes of G) and the script.
struct Pairing {
    uint32_t own, other, script;
};
constexpr Pairing PAIRINGS[4] = {{3, 2, 0x57}, {2, 3, 0x63}, {1, 7, 0x54}, {7, 1, 0x51}};

// lb v1, selection(s0); li v0, value; bne v1, v0 (taken when they differ); nop (4).
bool selection_differs(CPUState* ctx, int16_t field, uint32_t value)
{
    lb_at(ctx, V1, S0, field);
    li(ctx, V0, value);
    nop(ctx, 2);
    return reg(ctx, V1) != reg(ctx, V0);
}

// lb v1, own(s0); lui a3, table; addu a3, a3, v1; j; lbu a3, table(a3) (5).
void table_script(CPUState* ctx, int16_t own, uint32_t table)
{
    lb_at(ctx, V1, S0, own);
    li(ctx, A3, hi_part(table));
    li(ctx, A3, reg(ctx, A3) + reg(ctx, V1));
    nop(ctx);
    lbu_at(ctx, A3, A3, lo_part(table));
}

// lb a0, selection(s0); jal; a1 = side (3).
void module_args(CPUState* ctx, int16_t field, uint32_t side)
{
    lb_at(ctx, A0, S0, field);
    jal(ctx);
    li(ctx, A1, side);
}

// a0 = side; a1 = 0; jal; a2 = 0 (4).
void reset_args(CPUState* ctx, uint32_t side)
{
    li(ctx, A0, side);
    li(ctx, A1, 0);
    jal(ctx);
    li(ctx, A2, 0);
}

// a0 = first; jal; a1 = second (3).
void pair_args(CPUState* ctx, uint32_t first, uint32_t second)
{
    li(ctx, A0, first);
    jal(ctx);
    li(ctx, A1, second);
}

// jal; a0 = value (2).
void one_arg(CPUState* ctx, uint32_t value)
{
    jal(ctx);
    li(ctx, A0, value);
}

// The two side objects' keys into s3, s4: lui v0; lhu s3; lhu s4 (3).
bool keep_keys(CPUState* ctx)
{
    li(ctx, V0, hi_part(OBJECT_0));
    return lhu_at(ctx, S3, V0, lo_part(OBJECT_0 + O_KEY)) && lhu_at(ctx, S4, V0, lo_part(OBJECT_1 + O_KEY));
}

// ... and back: lui v0; sh s3; sh s4 (3).
bool restore_keys(CPUState* ctx)
{
    li(ctx, V0, hi_part(OBJECT_0));
    return sh_at(ctx, S3, V0, lo_part(OBJECT_0 + O_KEY)) && sh_at(ctx, S4, V0, lo_part(OBJECT_1 + O_KEY));
}

// Register save of the 0x28-byte frame: addiu sp; sw s0-s4; sw ra (7).
bool open_set_up_frame(CPUState* ctx)
{
    open_frame(ctx, FRAME);
    return save_regs(ctx, here(), FRAME_S0, {S0, S1, S2, S3, S4}) && sw_at(ctx, RA, SP, FRAME_RA);
}

// lw ra; lw s4 ... s0; jr ra; addiu sp (8).
bool close_set_up_frame(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, FRAME_RA))
        return false;
    for (int16_t r = 4; r >= 0; --r)
        if (!lw_at(ctx, S0 + r, SP, FRAME_S0 + 4 * r))
            return false;
    nop(ctx);
    close_frame(ctx, FRAME);
    return true;
}

} // namespace

// a0 = the GameStateRecord (kept in s0); s1, s2 = the two SideRecords; s3, s4 = the side
// objects' keys over the pool reset.
//@psx routine game_play::set_up_play 0x80014B78:0x4A4
//@psx game 0x80014B78 game_play::set_up_play
//@psx game-resume 0x80014BA4 game_play::set_up_play
//@psx game-resume 0x80014BAC game_play::set_up_play
//@psx game-resume 0x80014BB4 game_play::set_up_play
//@psx game-resume 0x80014BBC game_play::set_up_play
//@psx game-resume 0x80014BC8 game_play::set_up_play
//@psx game-resume 0x80014BD4 game_play::set_up_play
//@psx game-resume 0x80014BE8 game_play::set_up_play
//@psx game-resume 0x80014BF8 game_play::set_up_play
//@psx game-resume 0x80014C04 game_play::set_up_play
//@psx game-resume 0x80014C20 game_play::set_up_play
//@psx game-resume 0x80014C30 game_play::set_up_play
//@psx game-resume 0x80014D34 game_play::set_up_play
//@psx game-resume 0x80014E30 game_play::set_up_play
//@psx game-resume 0x80014E44 game_play::set_up_play
//@psx game-resume 0x80014E4C game_play::set_up_play
//@psx game-resume 0x80014E54 game_play::set_up_play
//@psx game-resume 0x80014E84 game_play::set_up_play
//@psx game-resume 0x80014E98 game_play::set_up_play
//@psx game-resume 0x80014EAC game_play::set_up_play
//@psx game-resume 0x80014EB4 game_play::set_up_play
//@psx game-resume 0x80014EBC game_play::set_up_play
//@psx game-resume 0x80014EC4 game_play::set_up_play
//@psx game-resume 0x80014ECC game_play::set_up_play
//@psx game-resume 0x80014ED4 game_play::set_up_play
//@psx game-resume 0x80014EEC game_play::set_up_play
//@psx game-resume 0x80014EF8 game_play::set_up_play
//@psx game-resume 0x80014F04 game_play::set_up_play
//@psx game-resume 0x80014F10 game_play::set_up_play
//@psx game-resume 0x80014F1C game_play::set_up_play
//@psx game-resume 0x80014F24 game_play::set_up_play
//@psx game-resume 0x80014F2C game_play::set_up_play
//@psx game-resume 0x80014F3C game_play::set_up_play
//@psx game-resume 0x80014F4C game_play::set_up_play
//@psx game-resume 0x80014F54 game_play::set_up_play
//@psx game-resume 0x80014F5C game_play::set_up_play
//@psx game-resume 0x80014F64 game_play::set_up_play
//@psx game-resume 0x80014F6C game_play::set_up_play
//@psx game-resume 0x80014F74 game_play::set_up_play
//@psx game-resume 0x80014F7C game_play::set_up_play
//@psx game-resume 0x80014F84 game_play::set_up_play
//@psx game-resume 0x80014F8C game_play::set_up_play
//@psx game-resume 0x80014F94 game_play::set_up_play
void set_up_play(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_UP_PLAY)
    PSX_BLOCK(ctx, 0x80014B78, 11) {
        PLAY_TRY(open_set_up_frame(ctx));
        li(ctx, S0, reg(ctx, A0));
        lb_at(ctx, A0, A0, G_TIMER_MODE);
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, ROUND_TIMER_START, 0x80014BA4);
    }
    PSX_RESUME(0x80014BA4)
    PSX_BLOCK(ctx, 0x80014BA4, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, MATCH_RESET, 0x80014BAC);
    }
    PSX_RESUME(0x80014BAC)
    PSX_BLOCK(ctx, 0x80014BAC, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, SIDE_HUD_BUILD, 0x80014BB4);
    }
    PSX_RESUME(0x80014BB4)
    PSX_BLOCK(ctx, 0x80014BB4, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, POPUP_CLEAR, 0x80014BBC);
    }
    PSX_RESUME(0x80014BBC)
    PSX_BLOCK(ctx, 0x80014BBC, 3) {
        module_args(ctx, G_SIDE0, 0);
        PSX_CALL(ctx, MODULE_SET_UP, 0x80014BC8);
    }
    PSX_RESUME(0x80014BC8)
    PSX_BLOCK(ctx, 0x80014BC8, 3) {
        module_args(ctx, G_SIDE1, 1);
        PSX_CALL(ctx, MODULE_SET_UP, 0x80014BD4);
    }
    PSX_RESUME(0x80014BD4)
    PSX_BLOCK(ctx, 0x80014BD4, 5) {
        la(ctx, S1, SIDE_RECORD_0);
        PLAY_TRY(sh_at(ctx, ZERO, S1, S_FLAGS));
        jal(ctx);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SIDE_FLAGS_START, 0x80014BE8);
    }
    PSX_RESUME(0x80014BE8)
    PSX_BLOCK(ctx, 0x80014BE8, 4) {
        li(ctx, S2, reg(ctx, S1) + SIDE_RECORD_BYTES);
        PLAY_TRY(sh_at(ctx, ZERO, S2, S_FLAGS));
        jal(ctx);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SIDE_FLAGS_START, 0x80014BF8);
    }
    PSX_RESUME(0x80014BF8)
    PSX_BLOCK(ctx, 0x80014BF8, 3) {
        sb_at(ctx, ZERO, GP, static_cast<int16_t>(BYTE_B9BE - psx::GAME_GP));
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, MATCH_ROUND, 0x80014C04);
    }
    PSX_RESUME(0x80014C04)
    PSX_BLOCK(ctx, 0x80014C04, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80014C38, 0x80014C10);
    }
    PSX_RESUME(0x80014C10)
    PSX_BLOCK(ctx, 0x80014C10, 4) {
        reset_args(ctx, 0);
        PSX_CALL(ctx, SIDE_RESET, 0x80014C20);
    }
    PSX_RESUME(0x80014C20)
    PSX_BLOCK(ctx, 0x80014C20, 4) {
        reset_args(ctx, 1);
        PSX_CALL(ctx, SIDE_RESET, 0x80014C30);
    }
    PSX_RESUME(0x80014C30)
    PSX_BLOCK(ctx, 0x80014C30, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80014E30);
    }
    // Side 0's start script: the first pairing row that matches, read afresh for each test.
    PSX_RESUME(0x80014C38)
    PSX_BLOCK(ctx, 0x80014C38, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[0].own), 0x80014C60, 0x80014C48);
    }
    PSX_RESUME(0x80014C48)
    PSX_BLOCK(ctx, 0x80014C48, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[0].other), 0x80014C60, 0x80014C58);
    }
    PSX_RESUME(0x80014C58)
    PSX_BLOCK(ctx, 0x80014C58, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[0].script);
        PSX_GOTO(ctx, 0x80014D24);
    }
    PSX_RESUME(0x80014C60)
    PSX_BLOCK(ctx, 0x80014C60, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[1].own), 0x80014C88, 0x80014C70);
    }
    PSX_RESUME(0x80014C70)
    PSX_BLOCK(ctx, 0x80014C70, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[1].other), 0x80014C88, 0x80014C80);
    }
    PSX_RESUME(0x80014C80)
    PSX_BLOCK(ctx, 0x80014C80, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[1].script);
        PSX_GOTO(ctx, 0x80014D24);
    }
    PSX_RESUME(0x80014C88)
    PSX_BLOCK(ctx, 0x80014C88, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[2].own), 0x80014CB0, 0x80014C98);
    }
    PSX_RESUME(0x80014C98)
    PSX_BLOCK(ctx, 0x80014C98, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[2].other), 0x80014CB0, 0x80014CA8);
    }
    PSX_RESUME(0x80014CA8)
    PSX_BLOCK(ctx, 0x80014CA8, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[2].script);
        PSX_GOTO(ctx, 0x80014D24);
    }
    PSX_RESUME(0x80014CB0)
    PSX_BLOCK(ctx, 0x80014CB0, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[3].own), 0x80014CD8, 0x80014CC0);
    }
    PSX_RESUME(0x80014CC0)
    PSX_BLOCK(ctx, 0x80014CC0, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[3].other), 0x80014CD8, 0x80014CD0);
    }
    PSX_RESUME(0x80014CD0)
    PSX_BLOCK(ctx, 0x80014CD0, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[3].script);
        PSX_GOTO(ctx, 0x80014D24);
    }
    PSX_RESUME(0x80014CD8)
    PSX_BLOCK(ctx, 0x80014CD8, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, 10), 0x80014CFC, 0x80014CE8);
    }
    PSX_RESUME(0x80014CE8)
    PSX_BLOCK(ctx, 0x80014CE8, 5) {
        table_script(ctx, G_SIDE0, START_SCRIPTS_10);
        PSX_GOTO(ctx, 0x80014D24);
    }
    PSX_RESUME(0x80014CFC)
    PSX_BLOCK(ctx, 0x80014CFC, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, 11), 0x80014D20, 0x80014D0C);
    }
    PSX_RESUME(0x80014D0C)
    PSX_BLOCK(ctx, 0x80014D0C, 5) {
        table_script(ctx, G_SIDE0, START_SCRIPTS_11);
        PSX_GOTO(ctx, 0x80014D24);
    }
    PSX_RESUME(0x80014D20)
    PSX_BLOCK(ctx, 0x80014D20, 1) {
        li(ctx, A3, SCRIPT_OTHER);
        PSX_GOTO(ctx, 0x80014D24);
    }
    PSX_RESUME(0x80014D24)
    PSX_BLOCK(ctx, 0x80014D24, 4) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        jal(ctx);
        li(ctx, A2, START_ARGUMENT);
        PSX_CALL(ctx, SIDE_SET_UP, 0x80014D34);
    }
    // Side 1's start script, with own and other exchanged.
    PSX_RESUME(0x80014D34)
    PSX_BLOCK(ctx, 0x80014D34, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[0].own), 0x80014D5C, 0x80014D44);
    }
    PSX_RESUME(0x80014D44)
    PSX_BLOCK(ctx, 0x80014D44, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[0].other), 0x80014D5C, 0x80014D54);
    }
    PSX_RESUME(0x80014D54)
    PSX_BLOCK(ctx, 0x80014D54, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[0].script);
        PSX_GOTO(ctx, 0x80014E20);
    }
    PSX_RESUME(0x80014D5C)
    PSX_BLOCK(ctx, 0x80014D5C, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[1].own), 0x80014D84, 0x80014D6C);
    }
    PSX_RESUME(0x80014D6C)
    PSX_BLOCK(ctx, 0x80014D6C, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[1].other), 0x80014D84, 0x80014D7C);
    }
    PSX_RESUME(0x80014D7C)
    PSX_BLOCK(ctx, 0x80014D7C, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[1].script);
        PSX_GOTO(ctx, 0x80014E20);
    }
    PSX_RESUME(0x80014D84)
    PSX_BLOCK(ctx, 0x80014D84, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[2].own), 0x80014DAC, 0x80014D94);
    }
    PSX_RESUME(0x80014D94)
    PSX_BLOCK(ctx, 0x80014D94, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[2].other), 0x80014DAC, 0x80014DA4);
    }
    PSX_RESUME(0x80014DA4)
    PSX_BLOCK(ctx, 0x80014DA4, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[2].script);
        PSX_GOTO(ctx, 0x80014E20);
    }
    PSX_RESUME(0x80014DAC)
    PSX_BLOCK(ctx, 0x80014DAC, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, PAIRINGS[3].own), 0x80014DD4, 0x80014DBC);
    }
    PSX_RESUME(0x80014DBC)
    PSX_BLOCK(ctx, 0x80014DBC, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, PAIRINGS[3].other), 0x80014DD4, 0x80014DCC);
    }
    PSX_RESUME(0x80014DCC)
    PSX_BLOCK(ctx, 0x80014DCC, 2) {
        nop(ctx);
        li(ctx, A3, PAIRINGS[3].script);
        PSX_GOTO(ctx, 0x80014E20);
    }
    PSX_RESUME(0x80014DD4)
    PSX_BLOCK(ctx, 0x80014DD4, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, 10), 0x80014DF8, 0x80014DE4);
    }
    PSX_RESUME(0x80014DE4)
    PSX_BLOCK(ctx, 0x80014DE4, 5) {
        table_script(ctx, G_SIDE1, START_SCRIPTS_10);
        PSX_GOTO(ctx, 0x80014E20);
    }
    PSX_RESUME(0x80014DF8)
    PSX_BLOCK(ctx, 0x80014DF8, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, 11), 0x80014E1C, 0x80014E08);
    }
    PSX_RESUME(0x80014E08)
    PSX_BLOCK(ctx, 0x80014E08, 5) {
        table_script(ctx, G_SIDE1, START_SCRIPTS_11);
        PSX_GOTO(ctx, 0x80014E20);
    }
    PSX_RESUME(0x80014E1C)
    PSX_BLOCK(ctx, 0x80014E1C, 1) {
        li(ctx, A3, SCRIPT_OTHER);
        PSX_GOTO(ctx, 0x80014E20);
    }
    PSX_RESUME(0x80014E20)
    PSX_BLOCK(ctx, 0x80014E20, 4) {
        li(ctx, A0, 1);
        li(ctx, A1, 0);
        jal(ctx);
        li(ctx, A2, START_ARGUMENT);
        PSX_CALL(ctx, SIDE_SET_UP, 0x80014E30);
    }
    PSX_RESUME(0x80014E30)
    PSX_BLOCK(ctx, 0x80014E30, 5) {
        la(ctx, A0, SIDE_RECORD_0 + S_CAPTION);
        li(ctx, A1, hi_part(SIDE_RECORD_1 + S_CAPTION));
        jal(ctx);
        li(ctx, A1, SIDE_RECORD_1 + S_CAPTION);
        PSX_CALL(ctx, CAPTIONS_BUILD, 0x80014E44);
    }
    PSX_RESUME(0x80014E44)
    PSX_BLOCK(ctx, 0x80014E44, 2) {
        one_arg(ctx, 1);
        PSX_CALL(ctx, SET_PUSH_BYTE, 0x80014E4C);
    }
    PSX_RESUME(0x80014E4C)
    PSX_BLOCK(ctx, 0x80014E4C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, VIEW_INIT, 0x80014E54);
    }
    // The first frame's scale and play-area bounds, then the seed from the frame counter.
    PSX_RESUME(0x80014E54)
    PSX_BLOCK(ctx, 0x80014E54, 12) {
        la(ctx, V1, VIEW);
        li(ctx, V0, FIRST_FRAME_SCALE);
        PLAY_TRY(sw_at(ctx, V0, V1, 0x0C));
        li(ctx, V0, FIRST_LEFT_BOUND);
        PLAY_TRY(sw_at(ctx, V0, V1, 0x28));
        li(ctx, V0, FIRST_RIGHT_BOUND & 0xFFFF0000);
        li(ctx, V0, FIRST_RIGHT_BOUND);
        PLAY_TRY(sw_at(ctx, V0, V1, 0x2C));
        li(ctx, A0, hi_part(FRAME_COUNTER));
        jal(ctx);
        PLAY_TRY(lw_at(ctx, A0, A0, lo_part(FRAME_COUNTER)));
        PSX_CALL(ctx, SEED_RANDOM, 0x80014E84);
    }
    PSX_RESUME(0x80014E84)
    PSX_BLOCK(ctx, 0x80014E84, 5) {
        PLAY_TRY(keep_keys(ctx));
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, POOL_RESET, 0x80014E98);
    }
    PSX_RESUME(0x80014E98)
    PSX_BLOCK(ctx, 0x80014E98, 5) {
        PLAY_TRY(restore_keys(ctx));
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, POOL_TAKE, 0x80014EAC);
    }
    PSX_RESUME(0x80014EAC)
    PSX_BLOCK(ctx, 0x80014EAC, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, POOL_TAKE, 0x80014EB4);
    }
    PSX_RESUME(0x80014EB4)
    PSX_BLOCK(ctx, 0x80014EB4, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, COUNTDOWN_WORD_CLEAR, 0x80014EBC);
    }
    PSX_RESUME(0x80014EBC)
    PSX_BLOCK(ctx, 0x80014EBC, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, RING_RESET_0, 0x80014EC4);
    }
    PSX_RESUME(0x80014EC4)
    PSX_BLOCK(ctx, 0x80014EC4, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, RING_RESET_1, 0x80014ECC);
    }
    PSX_RESUME(0x80014ECC)
    PSX_BLOCK(ctx, 0x80014ECC, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, BURST_BUILD, 0x80014ED4);
    }
    PSX_RESUME(0x80014ED4)
    PSX_BLOCK(ctx, 0x80014ED4, 6) {
        sb_at(ctx, ZERO, S1, S_OPTION_4);
        sb_at(ctx, ZERO, S2, S_OPTION_4);
        sb_at(ctx, ZERO, S1, S_BYTE_2C3);
        sb_at(ctx, ZERO, S2, S_BYTE_2C3);
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FCF, 0x80014EEC);
    }
    // The per-side and per-match bytes (shared with the restart).
    PSX_RESUME(0x80014EEC)
    PSX_BLOCK(ctx, 0x80014EEC, 3) {
        pair_args(ctx, 0, 0);
        PSX_CALL(ctx, SET_BYTE_BEDA, 0x80014EF8);
    }
    PSX_RESUME(0x80014EF8)
    PSX_BLOCK(ctx, 0x80014EF8, 3) {
        pair_args(ctx, 1, 0);
        PSX_CALL(ctx, SET_BYTE_BEDA, 0x80014F04);
    }
    PSX_RESUME(0x80014F04)
    PSX_BLOCK(ctx, 0x80014F04, 3) {
        pair_args(ctx, 0, 0);
        PSX_CALL(ctx, SET_BYTE_BEDC, 0x80014F10);
    }
    PSX_RESUME(0x80014F10)
    PSX_BLOCK(ctx, 0x80014F10, 3) {
        pair_args(ctx, 1, 0);
        PSX_CALL(ctx, SET_BYTE_BEDC, 0x80014F1C);
    }
    PSX_RESUME(0x80014F1C)
    PSX_BLOCK(ctx, 0x80014F1C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, FREEZE_CLEAR, 0x80014F24);
    }
    PSX_RESUME(0x80014F24)
    PSX_BLOCK(ctx, 0x80014F24, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, SIDE_ENTRY_30, 0x80014F2C);
    }
    PSX_RESUME(0x80014F2C)
    PSX_BLOCK(ctx, 0x80014F2C, 4) {
        li(ctx, V1, NO_SWITCH);
        PLAY_TRY(sh_at(ctx, V1, V0, ENTRY_SWITCH));
        one_arg(ctx, 1);
        PSX_CALL(ctx, SIDE_ENTRY_30, 0x80014F3C);
    }
    PSX_RESUME(0x80014F3C)
    PSX_BLOCK(ctx, 0x80014F3C, 4) {
        li(ctx, V1, NO_SWITCH);
        PLAY_TRY(sh_at(ctx, V1, V0, ENTRY_SWITCH));
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FD0, 0x80014F4C);
    }
    PSX_RESUME(0x80014F4C)
    PSX_BLOCK(ctx, 0x80014F4C, 2) {
        one_arg(ctx, 2);
        PSX_CALL(ctx, SET_MATCH_FD1, 0x80014F54);
    }
    PSX_RESUME(0x80014F54)
    PSX_BLOCK(ctx, 0x80014F54, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FD4, 0x80014F5C);
    }
    PSX_RESUME(0x80014F5C)
    PSX_BLOCK(ctx, 0x80014F5C, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FD5, 0x80014F64);
    }
    PSX_RESUME(0x80014F64)
    PSX_BLOCK(ctx, 0x80014F64, 2) {
        one_arg(ctx, 1);
        PSX_CALL(ctx, SET_MATCH_FD6, 0x80014F6C);
    }
    PSX_RESUME(0x80014F6C)
    PSX_BLOCK(ctx, 0x80014F6C, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, COUNTDOWN_SET, 0x80014F74);
    }
    PSX_RESUME(0x80014F74)
    PSX_BLOCK(ctx, 0x80014F74, 2) {
        one_arg(ctx, 1);
        PSX_CALL(ctx, SET_MATCH_FD8, 0x80014F7C);
    }
    PSX_RESUME(0x80014F7C)
    PSX_BLOCK(ctx, 0x80014F7C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, EFFECT_END, 0x80014F84);
    }
    PSX_RESUME(0x80014F84)
    PSX_BLOCK(ctx, 0x80014F84, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, BYTES_BF58_CLEAR, 0x80014F8C);
    }
    PSX_RESUME(0x80014F8C)
    PSX_BLOCK(ctx, 0x80014F8C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, PARTICLES_CLEAR, 0x80014F94);
    }
    PSX_RESUME(0x80014F94)
    PSX_BLOCK(ctx, 0x80014F94, 8) {
        PLAY_TRY(close_set_up_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// No routine calls it.
//@psx routine game_play::play_hook 0x800154A0:0x8
//@psx game 0x800154A0 game_play::play_hook
void play_hook(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_HOOK)
    PSX_BLOCK(ctx, 0x800154A0, 2) {
        nop(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// s0 = the GameStateRecord; s1, s2 = the two SideRecords; s3, s4 = the side objects' keys.
//@psx routine game_play::restart_play 0x800154A8:0x470
//@psx game 0x800154A8 game_play::restart_play
//@psx game-resume 0x800154CC game_play::restart_play
//@psx game-resume 0x800154D8 game_play::restart_play
//@psx game-resume 0x800154E8 game_play::restart_play
//@psx game-resume 0x800154F8 game_play::restart_play
//@psx game-resume 0x80015500 game_play::restart_play
//@psx game-resume 0x80015508 game_play::restart_play
//@psx game-resume 0x80015528 game_play::restart_play
//@psx game-resume 0x8001553C game_play::restart_play
//@psx game-resume 0x80015544 game_play::restart_play
//@psx game-resume 0x8001554C game_play::restart_play
//@psx game-resume 0x80015554 game_play::restart_play
//@psx game-resume 0x8001555C game_play::restart_play
//@psx game-resume 0x80015564 game_play::restart_play
//@psx game-resume 0x8001556C game_play::restart_play
//@psx game-resume 0x80015588 game_play::restart_play
//@psx game-resume 0x80015594 game_play::restart_play
//@psx game-resume 0x800155A0 game_play::restart_play
//@psx game-resume 0x800155AC game_play::restart_play
//@psx game-resume 0x800155B8 game_play::restart_play
//@psx game-resume 0x800155C0 game_play::restart_play
//@psx game-resume 0x800155C8 game_play::restart_play
//@psx game-resume 0x800155D8 game_play::restart_play
//@psx game-resume 0x800155E8 game_play::restart_play
//@psx game-resume 0x800155F0 game_play::restart_play
//@psx game-resume 0x800155F8 game_play::restart_play
//@psx game-resume 0x80015600 game_play::restart_play
//@psx game-resume 0x80015608 game_play::restart_play
//@psx game-resume 0x80015610 game_play::restart_play
//@psx game-resume 0x80015618 game_play::restart_play
//@psx game-resume 0x80015620 game_play::restart_play
//@psx game-resume 0x80015628 game_play::restart_play
//@psx game-resume 0x80015630 game_play::restart_play
//@psx game-resume 0x8001563C game_play::restart_play
//@psx game-resume 0x80015644 game_play::restart_play
//@psx game-resume 0x8001564C game_play::restart_play
//@psx game-resume 0x80015654 game_play::restart_play
//@psx game-resume 0x80015660 game_play::restart_play
//@psx game-resume 0x8001566C game_play::restart_play
void restart_play(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESTART_PLAY)
    PSX_BLOCK(ctx, 0x800154A8, 9) {
        PLAY_TRY(open_set_up_frame(ctx));
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, GAME_RECORD_ADDRESS, 0x800154CC);
    }
    PSX_RESUME(0x800154CC)
    PSX_BLOCK(ctx, 0x800154CC, 3) {
        li(ctx, S0, reg(ctx, V0));
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, MATCH_RESET, 0x800154D8);
    }
    PSX_RESUME(0x800154D8)
    PSX_BLOCK(ctx, 0x800154D8, 4) {
        reset_args(ctx, 0);
        PSX_CALL(ctx, SIDE_RESET, 0x800154E8);
    }
    PSX_RESUME(0x800154E8)
    PSX_BLOCK(ctx, 0x800154E8, 4) {
        reset_args(ctx, 1);
        PSX_CALL(ctx, SIDE_RESET, 0x800154F8);
    }
    PSX_RESUME(0x800154F8)
    PSX_BLOCK(ctx, 0x800154F8, 2) {
        one_arg(ctx, 1);
        PSX_CALL(ctx, SET_PUSH_BYTE, 0x80015500);
    }
    PSX_RESUME(0x80015500)
    PSX_BLOCK(ctx, 0x80015500, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, VIEW_INIT, 0x80015508);
    }
    PSX_RESUME(0x80015508)
    PSX_BLOCK(ctx, 0x80015508, 8) {
        li(ctx, V0, FIRST_FRAME_SCALE);
        PLAY_TRY(sw_abs(ctx, V0, VIEW + 0x0C));
        PLAY_TRY(keep_keys(ctx));
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, POOL_RESET, 0x80015528);
    }
    PSX_RESUME(0x80015528)
    PSX_BLOCK(ctx, 0x80015528, 5) {
        PLAY_TRY(restore_keys(ctx));
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, POOL_TAKE, 0x8001553C);
    }
    PSX_RESUME(0x8001553C)
    PSX_BLOCK(ctx, 0x8001553C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, POOL_TAKE, 0x80015544);
    }
    PSX_RESUME(0x80015544)
    PSX_BLOCK(ctx, 0x80015544, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, COUNTDOWN_WORD_CLEAR, 0x8001554C);
    }
    PSX_RESUME(0x8001554C)
    PSX_BLOCK(ctx, 0x8001554C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, RING_RESET_0, 0x80015554);
    }
    PSX_RESUME(0x80015554)
    PSX_BLOCK(ctx, 0x80015554, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, RING_RESET_1, 0x8001555C);
    }
    PSX_RESUME(0x8001555C)
    PSX_BLOCK(ctx, 0x8001555C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, BURST_BUILD, 0x80015564);
    }
    PSX_RESUME(0x80015564)
    PSX_BLOCK(ctx, 0x80015564, 2) {
        one_arg(ctx, 1);
        PSX_CALL(ctx, SET_BYTE_BEA8, 0x8001556C);
    }
    PSX_RESUME(0x8001556C)
    PSX_BLOCK(ctx, 0x8001556C, 7) {
        la(ctx, S1, SIDE_RECORD_0);
        li(ctx, S2, reg(ctx, S1) + SIDE_RECORD_BYTES);
        sb_at(ctx, ZERO, S1, S_BYTE_2C3);
        sb_at(ctx, ZERO, S2, S_BYTE_2C3);
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FCF, 0x80015588);
    }
    PSX_RESUME(0x80015588)
    PSX_BLOCK(ctx, 0x80015588, 3) {
        pair_args(ctx, 0, 0);
        PSX_CALL(ctx, SET_BYTE_BEDA, 0x80015594);
    }
    PSX_RESUME(0x80015594)
    PSX_BLOCK(ctx, 0x80015594, 3) {
        pair_args(ctx, 1, 0);
        PSX_CALL(ctx, SET_BYTE_BEDA, 0x800155A0);
    }
    PSX_RESUME(0x800155A0)
    PSX_BLOCK(ctx, 0x800155A0, 3) {
        pair_args(ctx, 0, 0);
        PSX_CALL(ctx, SET_BYTE_BEDC, 0x800155AC);
    }
    PSX_RESUME(0x800155AC)
    PSX_BLOCK(ctx, 0x800155AC, 3) {
        pair_args(ctx, 1, 0);
        PSX_CALL(ctx, SET_BYTE_BEDC, 0x800155B8);
    }
    PSX_RESUME(0x800155B8)
    PSX_BLOCK(ctx, 0x800155B8, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, FREEZE_CLEAR, 0x800155C0);
    }
    PSX_RESUME(0x800155C0)
    PSX_BLOCK(ctx, 0x800155C0, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, SIDE_ENTRY_30, 0x800155C8);
    }
    PSX_RESUME(0x800155C8)
    PSX_BLOCK(ctx, 0x800155C8, 4) {
        li(ctx, V1, NO_SWITCH);
        PLAY_TRY(sh_at(ctx, V1, V0, ENTRY_SWITCH));
        one_arg(ctx, 1);
        PSX_CALL(ctx, SIDE_ENTRY_30, 0x800155D8);
    }
    PSX_RESUME(0x800155D8)
    PSX_BLOCK(ctx, 0x800155D8, 4) {
        li(ctx, V1, NO_SWITCH);
        PLAY_TRY(sh_at(ctx, V1, V0, ENTRY_SWITCH));
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FD0, 0x800155E8);
    }
    PSX_RESUME(0x800155E8)
    PSX_BLOCK(ctx, 0x800155E8, 2) {
        one_arg(ctx, 2);
        PSX_CALL(ctx, SET_MATCH_FD1, 0x800155F0);
    }
    PSX_RESUME(0x800155F0)
    PSX_BLOCK(ctx, 0x800155F0, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FD4, 0x800155F8);
    }
    PSX_RESUME(0x800155F8)
    PSX_BLOCK(ctx, 0x800155F8, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, SET_MATCH_FD5, 0x80015600);
    }
    PSX_RESUME(0x80015600)
    PSX_BLOCK(ctx, 0x80015600, 2) {
        one_arg(ctx, 1);
        PSX_CALL(ctx, SET_MATCH_FD6, 0x80015608);
    }
    PSX_RESUME(0x80015608)
    PSX_BLOCK(ctx, 0x80015608, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, COUNTDOWN_SET, 0x80015610);
    }
    PSX_RESUME(0x80015610)
    PSX_BLOCK(ctx, 0x80015610, 2) {
        one_arg(ctx, 1);
        PSX_CALL(ctx, SET_MATCH_FD8, 0x80015618);
    }
    PSX_RESUME(0x80015618)
    PSX_BLOCK(ctx, 0x80015618, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, EFFECT_END, 0x80015620);
    }
    PSX_RESUME(0x80015620)
    PSX_BLOCK(ctx, 0x80015620, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, BYTES_BF58_CLEAR, 0x80015628);
    }
    PSX_RESUME(0x80015628)
    PSX_BLOCK(ctx, 0x80015628, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, PARTICLES_CLEAR, 0x80015630);
    }
    // The scene, the sequence result, the gauges and the slow-down; the module set-ups last.
    PSX_RESUME(0x80015630)
    PSX_BLOCK(ctx, 0x80015630, 3) {
        lb_at(ctx, A0, S0, G_SCENE);
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, SCENE_SET_UP, 0x8001563C);
    }
    PSX_RESUME(0x8001563C)
    PSX_BLOCK(ctx, 0x8001563C, 2) {
        one_arg(ctx, 0);
        PSX_CALL(ctx, SEQUENCE_RESULT_SET, 0x80015644);
    }
    PSX_RESUME(0x80015644)
    PSX_BLOCK(ctx, 0x80015644, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, GAUGES_BUILD, 0x8001564C);
    }
    PSX_RESUME(0x8001564C)
    PSX_BLOCK(ctx, 0x8001564C, 2) {
        jal(ctx);
        nop(ctx);
        PSX_CALL(ctx, SLOW_DOWN_CANCEL, 0x80015654);
    }
    PSX_RESUME(0x80015654)
    PSX_BLOCK(ctx, 0x80015654, 3) {
        module_args(ctx, G_SIDE0, 0);
        PSX_CALL(ctx, MODULE_SET_UP, 0x80015660);
    }
    PSX_RESUME(0x80015660)
    PSX_BLOCK(ctx, 0x80015660, 3) {
        module_args(ctx, G_SIDE1, 1);
        PSX_CALL(ctx, MODULE_SET_UP, 0x8001566C);
    }
    PSX_RESUME(0x8001566C)
    PSX_BLOCK(ctx, 0x8001566C, 8) {
        PLAY_TRY(close_set_up_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_play
