// The pause screen, on the pause check's frame: the match picture redrawn each pass under a
// darkening quad, its own two input records on the frame (A at sp+0x18, B at sp+0x140), the
// menu opened with Select, the controller watch, and the three ways out: resume, quit and the
// Start+Select hold. s2 = the GameStateRecord, s3 = 1, s4 = the fade level, s5/s6 = the owners,
// s7 = the object pool, fp = 0 in the first pass.
// Estimate: no instruction counts are given for these routines; each block's instructions are
// written out one by one (loads, stores and plain steps) as the layout chosen here.
#include "pause_side.h"

namespace game_pause_side {

using namespace rk;

namespace {

constexpr int16_t RECORD_A = 0x18, RECORD_B = 0x140;
constexpr uint32_t FADE_TOP = 0x54, FADE_STEP = 4, SUBTRACT = 2;
constexpr uint32_t SOUND_ROTATION = 3, SOUND_BANK = 2, SOUND_PAUSE = 0x24;
constexpr uint32_t MENU_QUIT = 2; // 1 (resume) is s3
constexpr uint32_t OPTION_MODE = 3, PAD_PRESENT = 0xF, NO_OBJECT = 0xFF, RESULT_QUIT = 5;
constexpr uint32_t LIVE_HI = hi_part(LIVE_INPUT_0);
constexpr int16_t OBJECT_1_FACING = OBJECT_SIZE + 8;

// a0 = 3, a1 = 2, a2 = 0x24, jal, a3 = 0 (5).
void pause_sound_arguments(CPUState* ctx)
{
    li(ctx, A0, SOUND_ROTATION);
    li(ctx, A1, SOUND_BANK);
    li(ctx, A2, SOUND_PAUSE);
    steps(ctx, 1);
    li(ctx, A3, 0);
}

// The screen's last buttons to the live records at s0 (12): held-back presses dropped, then
// per side +2 := the screen record's +0, +0xC and +6 := its +6.
bool hand_back(CPUState* ctx)
{
    if (!sh_at(ctx, ZERO, S0, IN_HELD_BACK) || !sh_at(ctx, ZERO, S0, INPUT_SIZE + IN_HELD_BACK))
        return false;
    for (int16_t side = 0; side < 2; ++side) {
        const int16_t screen = side ? RECORD_B : RECORD_A, live = static_cast<int16_t>(side * INPUT_SIZE);
        if (!lhu_at(ctx, V0, SP, screen + IN_NOW) || !lhu_at(ctx, V1, SP, screen + IN_MAPPED) ||
            !sh_at(ctx, V0, S0, live + IN_BEFORE) || !sh_at(ctx, V1, S0, live + IN_MAPPED_BEFORE) ||
            !sh_at(ctx, V1, S0, live + IN_MAPPED))
            return false;
    }
    return true;
}

// lhu v0, pressed(sp); nop; andi v0, bit (3).
bool screen_pressed(CPUState* ctx, int16_t record, uint32_t bit)
{
    if (!lhu_at(ctx, V0, SP, record + IN_PRESSED))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) & bit);
    return true;
}

// A missing controller's pass: owner, pass count, watch word (lhu; nop; addiu; sh; sw = 6 with
// the owner flag).
bool count_missing(CPUState* ctx, uint32_t owner, int16_t count)
{
    li(ctx, owner, 1);
    if (!lhu_at(ctx, V0, GP, count))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + 1);
    return sh_at(ctx, V0, GP, count);
}

} // namespace

// The menu chose to resume: menu closed; to the exit with s0 = 0x80090000.
//@psx routine game_pause_side::pause_menu_resume 0x8001454C:0xC
//@psx game 0x8001454C game_pause_side::pause_menu_resume
void pause_menu_resume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_MENU_RESUME)
    PSX_BLOCK(ctx, 0x8001454C, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, GP, GP_MENU_OPEN));
        steps(ctx, 1);
        li(ctx, S0, LIVE_HI);
        PSX_JUMP(ctx, PAUSE_RESUME);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry: the sound, the screen-effect state saved, the effect ended, the screen's records
// cleared with the default map, and the start of their seeding from the live records.
//@psx routine game_pause_side::pause_entry 0x80014570:0x70
//@psx game 0x80014570 game_pause_side::pause_entry
//@psx game-resume 0x80014584 game_pause_side::pause_entry
//@psx game-resume 0x8001458C game_pause_side::pause_entry
//@psx game-resume 0x80014594 game_pause_side::pause_entry
//@psx game-resume 0x8001459C game_pause_side::pause_entry
//@psx game-resume 0x800145A4 game_pause_side::pause_entry
//@psx game-resume 0x800145B0 game_pause_side::pause_entry
void pause_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_ENTRY)
    PSX_BLOCK(ctx, 0x80014570, 5) {
        pause_sound_arguments(ctx);
        PSX_CALL(ctx, PLAY_SOUND, 0x80014584);
    }
    PSX_RESUME(0x80014584)
    PSX_BLOCK(ctx, 0x80014584, 2) {
        steps(ctx, 1);
        li(ctx, FP, 0);
        PSX_CALL(ctx, SAVE_EFFECT, 0x8001458C);
    }
    PSX_RESUME(0x8001458C)
    PSX_BLOCK(ctx, 0x8001458C, 2) {
        steps(ctx, 1);
        li(ctx, S3, 1);
        PSX_CALL(ctx, END_EFFECT, 0x80014594);
    }
    PSX_RESUME(0x80014594)
    PSX_BLOCK(ctx, 0x80014594, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + RECORD_A);
        PSX_CALL(ctx, CLEAR_INPUT, 0x8001459C);
    }
    PSX_RESUME(0x8001459C)
    PSX_BLOCK(ctx, 0x8001459C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + RECORD_B);
        PSX_CALL(ctx, CLEAR_INPUT, 0x800145A4);
    }
    PSX_RESUME(0x800145A4)
    PSX_BLOCK(ctx, 0x800145A4, 3) {
        li(ctx, A0, reg(ctx, SP) + RECORD_A);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + RECORD_B);
        PSX_CALL(ctx, DEFAULT_MAP, 0x800145B0);
    }
    // A +2 := live 0 +0; A +6, +0xC := live 0 +6; B +2 := live 1 +0 (loaded), ...; A +0x120 := 0.
    PSX_RESUME(0x800145B0)
    PSX_BLOCK(ctx, 0x800145B0, 12) {
        li(ctx, V1, LIVE_HI);
        PAUSE_SIDE_TRY(lhu_at(ctx, V0, V1, lo_part(LIVE_INPUT_0 + IN_NOW)));
        PAUSE_SIDE_TRY(lhu_at(ctx, A0, V1, lo_part(LIVE_INPUT_0 + IN_MAPPED)));
        PAUSE_SIDE_TRY(sh_at(ctx, V0, SP, RECORD_A + IN_BEFORE));
        PAUSE_SIDE_TRY(sh_at(ctx, A0, SP, RECORD_A + IN_MAPPED));
        PAUSE_SIDE_TRY(sh_at(ctx, A0, SP, RECORD_A + IN_MAPPED_BEFORE));
        PAUSE_SIDE_TRY(lhu_at(ctx, V0, V1, lo_part(LIVE_INPUT_1 + IN_NOW)));
        PAUSE_SIDE_TRY(lhu_at(ctx, A0, V1, lo_part(LIVE_INPUT_1 + IN_MAPPED)));
        PAUSE_SIDE_TRY(sh_at(ctx, V0, SP, RECORD_B + IN_BEFORE));
        PAUSE_SIDE_TRY(sh_at(ctx, A0, SP, RECORD_B + IN_MAPPED));
        PAUSE_SIDE_TRY(sh_at(ctx, A0, SP, RECORD_B + IN_MAPPED_BEFORE));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, SP, RECORD_A + IN_CPU));
        PSX_RUN_ON_NATIVE(ctx, PAUSE_LOOP, pause_loop);
    }
    PSX_ROUTINE_END(ctx)
}

// The rest of the entry, the loop (one pass per frame) and the quit and soft-reset exits.
//@psx routine game_pause_side::pause_loop 0x800145E0:0x4F4
//@psx game 0x800145E0 game_pause_side::pause_loop
//@psx game-resume 0x800145F4 game_pause_side::pause_loop
//@psx game-resume 0x800145FC game_pause_side::pause_loop
//@psx game-resume 0x80014604 game_pause_side::pause_loop
//@psx game-resume 0x80014610 game_pause_side::pause_loop
//@psx game-resume 0x80014638 game_pause_side::pause_loop
//@psx game-resume 0x80014640 game_pause_side::pause_loop
//@psx game-resume 0x80014648 game_pause_side::pause_loop
//@psx game-resume 0x8001465C game_pause_side::pause_loop
//@psx game-resume 0x80014664 game_pause_side::pause_loop
//@psx game-resume 0x8001466C game_pause_side::pause_loop
//@psx game-resume 0x80014674 game_pause_side::pause_loop
//@psx game-resume 0x8001467C game_pause_side::pause_loop
//@psx game-resume 0x80014684 game_pause_side::pause_loop
//@psx game-resume 0x8001468C game_pause_side::pause_loop
//@psx game-resume 0x800146DC game_pause_side::pause_loop
//@psx game-resume 0x800146E4 game_pause_side::pause_loop
//@psx game-resume 0x80014708 game_pause_side::pause_loop
//@psx game-resume 0x80014710 game_pause_side::pause_loop
//@psx game-resume 0x80014724 game_pause_side::pause_loop
//@psx game-resume 0x8001472C game_pause_side::pause_loop
//@psx game-resume 0x80014748 game_pause_side::pause_loop
//@psx game-resume 0x8001475C game_pause_side::pause_loop
//@psx game-resume 0x800147D8 game_pause_side::pause_loop
//@psx game-resume 0x800147F0 game_pause_side::pause_loop
//@psx game-resume 0x80014800 game_pause_side::pause_loop
//@psx game-resume 0x80014810 game_pause_side::pause_loop
//@psx game-resume 0x80014840 game_pause_side::pause_loop
//@psx game-resume 0x80014898 game_pause_side::pause_loop
//@psx game-resume 0x800148BC game_pause_side::pause_loop
//@psx game-resume 0x80014960 game_pause_side::pause_loop
//@psx game-resume 0x80014968 game_pause_side::pause_loop
//@psx game-resume 0x80014970 game_pause_side::pause_loop
//@psx game-resume 0x80014984 game_pause_side::pause_loop
//@psx game-resume 0x8001498C game_pause_side::pause_loop
//@psx game-resume 0x80014994 game_pause_side::pause_loop
//@psx game-resume 0x8001499C game_pause_side::pause_loop
//@psx game-resume 0x800149A4 game_pause_side::pause_loop
//@psx game-resume 0x800149AC game_pause_side::pause_loop
//@psx game-resume 0x800149B4 game_pause_side::pause_loop
//@psx game-resume 0x80014A04 game_pause_side::pause_loop
//@psx game-resume 0x80014A0C game_pause_side::pause_loop
//@psx game-resume 0x80014A30 game_pause_side::pause_loop
//@psx game-resume 0x80014A38 game_pause_side::pause_loop
//@psx game-resume 0x80014A4C game_pause_side::pause_loop
//@psx game-resume 0x80014A54 game_pause_side::pause_loop
//@psx game-resume 0x80014AA8 game_pause_side::pause_loop
//@psx game-resume 0x80014AB0 game_pause_side::pause_loop
void pause_loop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_LOOP)
    // B +0x120, A +0x14, B +0x14 := 0; the edges of A, then of B (no new presses in pass 1).
    PSX_BLOCK(ctx, 0x800145E0, 5) {
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, SP, RECORD_B + IN_CPU));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, SP, RECORD_A + IN_HELD_BACK));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, SP, RECORD_B + IN_HELD_BACK));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + RECORD_A);
        PSX_CALL(ctx, EDGES, 0x800145F4);
    }
    PSX_RESUME(0x800145F4)
    PSX_BLOCK(ctx, 0x800145F4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + RECORD_B);
        PSX_CALL(ctx, EDGES, 0x800145FC);
    }
    PSX_RESUME(0x800145FC)
    PSX_BLOCK(ctx, 0x800145FC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PAUSE_TEXTS, 0x80014604);
    }
    PSX_RESUME(0x80014604)
    PSX_BLOCK(ctx, 0x80014604, 3) {
        la(ctx, S7, OBJECTS);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, GP, GP_MENU_OPEN));
        PSX_GOTO(ctx, 0x80014610);
    }
    // ---- one pass ----
    // Fade: andi v0, s4, 0xFF; li v1, 0x54; beq v0, v1; nop
    PSX_RESUME(0x80014610)
    PSX_BLOCK(ctx, 0x80014610, 4) {
        li(ctx, V0, reg(ctx, S4) & 0xFF);
        li(ctx, V1, FADE_TOP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80014624, 0x80014620);
    }
    PSX_RESUME(0x80014620)
    PSX_BLOCK(ctx, 0x80014620, 1) {
        li(ctx, S4, reg(ctx, S4) + FADE_STEP);
        PSX_GOTO(ctx, 0x80014624);
    }
    PSX_RESUME(0x80014624)
    PSX_BLOCK(ctx, 0x80014624, 5) {
        li(ctx, A0, reg(ctx, S4) & 0xFF);
        li(ctx, A1, reg(ctx, A0));
        li(ctx, A2, reg(ctx, A0));
        steps(ctx, 1);
        li(ctx, A3, SUBTRACT);
        PSX_CALL(ctx, FULL_SCREEN_FLAT, 0x80014638);
    }
    PSX_RESUME(0x80014638)
    PSX_BLOCK(ctx, 0x80014638, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PAUSE_CAPTION, 0x80014640);
    }
    PSX_RESUME(0x80014640)
    PSX_BLOCK(ctx, 0x80014640, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HUD_UP, 0x80014648);
    }
    PSX_RESUME(0x80014648)
    PSX_BLOCK(ctx, 0x80014648, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S3), 0x80014684, 0x80014654);
    }
    PSX_RESUME(0x80014654)
    PSX_BLOCK(ctx, 0x80014654, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RING_0, 0x8001465C);
    }
    PSX_RESUME(0x8001465C)
    PSX_BLOCK(ctx, 0x8001465C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RING_1, 0x80014664);
    }
    PSX_RESUME(0x80014664)
    PSX_BLOCK(ctx, 0x80014664, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CAPTIONS, 0x8001466C);
    }
    PSX_RESUME(0x8001466C)
    PSX_BLOCK(ctx, 0x8001466C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, COUNTER_ROWS, 0x80014674);
    }
    PSX_RESUME(0x80014674)
    PSX_BLOCK(ctx, 0x80014674, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MATCH_HUD, 0x8001467C);
    }
    PSX_RESUME(0x8001467C)
    PSX_BLOCK(ctx, 0x8001467C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GAUGES, 0x80014684);
    }
    PSX_RESUME(0x80014684)
    PSX_BLOCK(ctx, 0x80014684, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LAYER_STEP, 0x8001468C);
    }
    PSX_RESUME(0x8001468C)
    PSX_BLOCK(ctx, 0x8001468C, 5) {
        li(ctx, V0, hi_part(BACKGROUND_FLAG));
        PAUSE_SIDE_TRY(lh_at(ctx, V0, V0, lo_part(BACKGROUND_FLAG)));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800146DC, 0x800146A0);
    }
    PSX_RESUME(0x800146A0)
    PSX_BLOCK(ctx, 0x800146A0, 15) {
        PAUSE_SIDE_TRY(background_link_arguments(ctx));
        PSX_CALL(ctx, LINK_PACKET, 0x800146DC);
    }
    PSX_RESUME(0x800146DC)
    PSX_BLOCK(ctx, 0x800146DC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NEWEST_OBJECT, 0x800146E4);
    }
    PSX_RESUME(0x800146E4)
    PSX_BLOCK(ctx, 0x800146E4, 4) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        li(ctx, S1, NO_OBJECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, S1), 0x8001471C, 0x800146F4);
    }
    PSX_RESUME(0x800146F4)
    PSX_BLOCK(ctx, 0x800146F4, 5) {
        object_draw_argument(ctx, S0, S7);
        PSX_CALL(ctx, DRAW_OBJECT_FRAME, 0x80014708);
    }
    PSX_RESUME(0x80014708)
    PSX_BLOCK(ctx, 0x80014708, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, OBJECT_BEFORE, 0x80014710);
    }
    PSX_RESUME(0x80014710)
    PSX_BLOCK(ctx, 0x80014710, 3) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, S1), 0x800146F4, 0x8001471C);
    }
    PSX_RESUME(0x8001471C)
    PSX_BLOCK(ctx, 0x8001471C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FRAME_FLIP, 0x80014724);
    }
    PSX_RESUME(0x80014724)
    PSX_BLOCK(ctx, 0x80014724, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SLOW_DOWN, 0x8001472C);
    }
    // Input: none in the first pass (fp := 1), then both pads into A and B, mapped by facing.
    PSX_RESUME(0x8001472C)
    PSX_BLOCK(ctx, 0x8001472C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, FP) != 0, 0x8001473C, 0x80014734);
    }
    PSX_RESUME(0x80014734)
    PSX_BLOCK(ctx, 0x80014734, 2) {
        steps(ctx, 1);
        li(ctx, FP, 1);
        PSX_GOTO(ctx, 0x8001475C);
    }
    PSX_RESUME(0x8001473C)
    PSX_BLOCK(ctx, 0x8001473C, 3) {
        li(ctx, A0, reg(ctx, SP) + RECORD_A);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + RECORD_B);
        PSX_CALL(ctx, READ_PADS, 0x80014748);
    }
    PSX_RESUME(0x80014748)
    PSX_BLOCK(ctx, 0x80014748, 5) {
        PAUSE_SIDE_TRY(lhu_at(ctx, A1, S7, 8));
        PAUSE_SIDE_TRY(lhu_at(ctx, A3, S7, OBJECT_1_FACING));
        li(ctx, A0, reg(ctx, SP) + RECORD_A);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + RECORD_B);
        PSX_CALL(ctx, MAP_BUTTONS, 0x8001475C);
    }
    // Select on a person's pad opens the menu.
    PSX_RESUME(0x8001475C)
    PSX_BLOCK(ctx, 0x8001475C, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80014784, 0x8001476C);
    }
    PSX_RESUME(0x8001476C)
    PSX_BLOCK(ctx, 0x8001476C, 5) {
        PAUSE_SIDE_TRY(screen_pressed(ctx, RECORD_A, SELECT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80014784, 0x80014780);
    }
    PSX_RESUME(0x80014780)
    PSX_BLOCK(ctx, 0x80014780, 1) {
        PAUSE_SIDE_TRY(sw_at(ctx, S3, GP, GP_MENU_OPEN));
        PSX_GOTO(ctx, 0x80014784);
    }
    PSX_RESUME(0x80014784)
    PSX_BLOCK(ctx, 0x80014784, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER1);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800147AC, 0x80014794);
    }
    PSX_RESUME(0x80014794)
    PSX_BLOCK(ctx, 0x80014794, 5) {
        PAUSE_SIDE_TRY(screen_pressed(ctx, RECORD_B, SELECT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800147AC, 0x800147A8);
    }
    PSX_RESUME(0x800147A8)
    PSX_BLOCK(ctx, 0x800147A8, 1) {
        PAUSE_SIDE_TRY(sw_at(ctx, S3, GP, GP_MENU_OPEN));
        PSX_GOTO(ctx, 0x800147AC);
    }
    // The menu step while open, steered by the owners only.
    PSX_RESUME(0x800147AC)
    PSX_BLOCK(ctx, 0x800147AC, 4) {
        PAUSE_SIDE_TRY(lw_at(ctx, V0, GP, GP_MENU_OPEN));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800147E8, 0x800147BC);
    }
    PSX_RESUME(0x800147BC)
    PSX_BLOCK(ctx, 0x800147BC, 7) {
        li(ctx, A0, reg(ctx, SP) + RECORD_A);
        li(ctx, A1, reg(ctx, S5));
        li(ctx, A2, reg(ctx, SP) + RECORD_B);
        li(ctx, A3, reg(ctx, S6));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, SP, 0x10));
        steps(ctx, 2);
        PSX_CALL(ctx, PAUSE_MENU, 0x800147D8);
    }
    PSX_RESUME(0x800147D8)
    PSX_BLOCK(ctx, 0x800147D8, 2) {
        steps(ctx, 1);
        const bool resume = reg(ctx, V0) == reg(ctx, S3);
        li(ctx, V1, MENU_QUIT);
        PSX_BRANCH_OUT(ctx, resume, PAUSE_MENU_RESUME, 0x800147E0);
    }
    PSX_RESUME(0x800147E0)
    PSX_BLOCK(ctx, 0x800147E0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001491C, 0x800147E8);
    }
    // The Start+Select hold on A, then on B when A's answered 0.
    PSX_RESUME(0x800147E8)
    PSX_BLOCK(ctx, 0x800147E8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + RECORD_A);
        PSX_CALL(ctx, HOLD_RESET, 0x800147F0);
    }
    PSX_RESUME(0x800147F0)
    PSX_BLOCK(ctx, 0x800147F0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80014800, 0x800147F8);
    }
    PSX_RESUME(0x800147F8)
    PSX_BLOCK(ctx, 0x800147F8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + RECORD_B);
        PSX_CALL(ctx, HOLD_RESET, 0x80014800);
    }
    PSX_RESUME(0x80014800)
    PSX_BLOCK(ctx, 0x80014800, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S3), 0x80014A5C, 0x80014808);
    }
    PSX_RESUME(0x80014808)
    PSX_BLOCK(ctx, 0x80014808, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LOADER_STEP, 0x80014810);
    }
    // Controller watch: a person's port 1, else (not in game mode 3) a person's port 2.
    PSX_RESUME(0x80014810)
    PSX_BLOCK(ctx, 0x80014810, 6) {
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, GP, GP_MISSING_PASS));
        lbu_at(ctx, V0, S2, REC_PAD0_TYPE);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & PAD_PRESENT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001485C, 0x80014828);
    }
    PSX_RESUME(0x80014828)
    PSX_BLOCK(ctx, 0x80014828, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001485C, 0x80014838);
    }
    PSX_RESUME(0x80014838)
    PSX_BLOCK(ctx, 0x80014838, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MISSING_TEXT, 0x80014840);
    }
    PSX_RESUME(0x80014840)
    PSX_BLOCK(ctx, 0x80014840, 7) {
        PAUSE_SIDE_TRY(count_missing(ctx, S5, GP_MISSING_0));
        steps(ctx, 1);
        PAUSE_SIDE_TRY(sw_at(ctx, S3, GP, GP_MISSING_PASS));
        PSX_GOTO(ctx, 0x800148B0);
    }
    PSX_RESUME(0x8001485C)
    PSX_BLOCK(ctx, 0x8001485C, 5) {
        lbu_at(ctx, V0, S2, REC_PAD1_TYPE);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & PAD_PRESENT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800148B0, 0x80014870);
    }
    PSX_RESUME(0x80014870)
    PSX_BLOCK(ctx, 0x80014870, 4) {
        lbu_at(ctx, V0, S2, REC_COMPUTER1);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800148B0, 0x80014880);
    }
    PSX_RESUME(0x80014880)
    PSX_BLOCK(ctx, 0x80014880, 4) {
        lbu_at(ctx, V0, S2, REC_MODE);
        li(ctx, V1, OPTION_MODE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800148B0, 0x80014890);
    }
    PSX_RESUME(0x80014890)
    PSX_BLOCK(ctx, 0x80014890, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MISSING_TEXT, 0x80014898);
    }
    PSX_RESUME(0x80014898)
    PSX_BLOCK(ctx, 0x80014898, 6) {
        PAUSE_SIDE_TRY(count_missing(ctx, S6, GP_MISSING_1));
        PAUSE_SIDE_TRY(sw_at(ctx, S3, GP, GP_MISSING_PASS));
        PSX_GOTO(ctx, 0x800148B0);
    }
    // CD audio silent; a pass with a missing controller looks at no Start.
    PSX_RESUME(0x800148B0)
    PSX_BLOCK(ctx, 0x800148B0, 3) {
        li(ctx, A0, 0);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, CD_VOLUME, 0x800148BC);
    }
    PSX_RESUME(0x800148BC)
    PSX_BLOCK(ctx, 0x800148BC, 4) {
        PAUSE_SIDE_TRY(lw_at(ctx, V0, GP, GP_MISSING_PASS));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S3), 0x80014610, 0x800148CC);
    }
    // Start of an owner with the menu closed resumes.
    PSX_RESUME(0x800148CC)
    PSX_BLOCK(ctx, 0x800148CC, 5) {
        PAUSE_SIDE_TRY(screen_pressed(ctx, RECORD_A, START));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800148E8, 0x800148E0);
    }
    PSX_RESUME(0x800148E0)
    PSX_BLOCK(ctx, 0x800148E0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80014904, 0x800148E8);
    }
    PSX_RESUME(0x800148E8)
    PSX_BLOCK(ctx, 0x800148E8, 5) {
        PAUSE_SIDE_TRY(screen_pressed(ctx, RECORD_B, START));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80014610, 0x800148FC);
    }
    PSX_RESUME(0x800148FC)
    PSX_BLOCK(ctx, 0x800148FC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0x80014610, 0x80014904);
    }
    PSX_RESUME(0x80014904)
    PSX_BLOCK(ctx, 0x80014904, 4) {
        PAUSE_SIDE_TRY(lw_at(ctx, V0, GP, GP_MENU_OPEN));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80014610, 0x80014914);
    }
    PSX_RESUME(0x80014914)
    PSX_BLOCK(ctx, 0x80014914, 2) {
        steps(ctx, 1);
        li(ctx, S0, LIVE_HI);
        PSX_JUMP(ctx, PAUSE_RESUME);
    }
    // ---- quit: byte +0x16 cleared, buttons handed back, one frame without the pause graphics ----
    PSX_RESUME(0x8001491C)
    PSX_BLOCK(ctx, 0x8001491C, 17) {
        sb_at(ctx, ZERO, S2, REC_DRAW_CLASS);
        la(ctx, S0, LIVE_INPUT_0);
        PAUSE_SIDE_TRY(hand_back(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, EDGES, 0x80014960);
    }
    PSX_RESUME(0x80014960)
    PSX_BLOCK(ctx, 0x80014960, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0) + INPUT_SIZE);
        PSX_CALL(ctx, EDGES, 0x80014968);
    }
    PSX_RESUME(0x80014968)
    PSX_BLOCK(ctx, 0x80014968, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HUD_UP, 0x80014970);
    }
    PSX_RESUME(0x80014970)
    PSX_BLOCK(ctx, 0x80014970, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S3), 0x800149AC, 0x8001497C);
    }
    PSX_RESUME(0x8001497C)
    PSX_BLOCK(ctx, 0x8001497C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RING_0, 0x80014984);
    }
    PSX_RESUME(0x80014984)
    PSX_BLOCK(ctx, 0x80014984, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RING_1, 0x8001498C);
    }
    PSX_RESUME(0x8001498C)
    PSX_BLOCK(ctx, 0x8001498C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CAPTIONS, 0x80014994);
    }
    PSX_RESUME(0x80014994)
    PSX_BLOCK(ctx, 0x80014994, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, COUNTER_ROWS, 0x8001499C);
    }
    PSX_RESUME(0x8001499C)
    PSX_BLOCK(ctx, 0x8001499C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MATCH_HUD, 0x800149A4);
    }
    PSX_RESUME(0x800149A4)
    PSX_BLOCK(ctx, 0x800149A4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GAUGES, 0x800149AC);
    }
    PSX_RESUME(0x800149AC)
    PSX_BLOCK(ctx, 0x800149AC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LAYER_STEP, 0x800149B4);
    }
    PSX_RESUME(0x800149B4)
    PSX_BLOCK(ctx, 0x800149B4, 5) {
        li(ctx, V0, hi_part(BACKGROUND_FLAG));
        PAUSE_SIDE_TRY(lh_at(ctx, V0, V0, lo_part(BACKGROUND_FLAG)));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80014A04, 0x800149C8);
    }
    PSX_RESUME(0x800149C8)
    PSX_BLOCK(ctx, 0x800149C8, 15) {
        PAUSE_SIDE_TRY(background_link_arguments(ctx));
        PSX_CALL(ctx, LINK_PACKET, 0x80014A04);
    }
    PSX_RESUME(0x80014A04)
    PSX_BLOCK(ctx, 0x80014A04, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NEWEST_OBJECT, 0x80014A0C);
    }
    PSX_RESUME(0x80014A0C)
    PSX_BLOCK(ctx, 0x80014A0C, 4) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        li(ctx, S1, NO_OBJECT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, S1), 0x80014A44, 0x80014A1C);
    }
    PSX_RESUME(0x80014A1C)
    PSX_BLOCK(ctx, 0x80014A1C, 5) {
        object_draw_argument(ctx, S0, S7);
        PSX_CALL(ctx, DRAW_OBJECT_FRAME, 0x80014A30);
    }
    PSX_RESUME(0x80014A30)
    PSX_BLOCK(ctx, 0x80014A30, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, OBJECT_BEFORE, 0x80014A38);
    }
    PSX_RESUME(0x80014A38)
    PSX_BLOCK(ctx, 0x80014A38, 3) {
        li(ctx, S0, reg(ctx, V0) & 0xFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, S1), 0x80014A1C, 0x80014A44);
    }
    PSX_RESUME(0x80014A44)
    PSX_BLOCK(ctx, 0x80014A44, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FRAME_FLIP, 0x80014A4C);
    }
    PSX_RESUME(0x80014A4C)
    PSX_BLOCK(ctx, 0x80014A4C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SLOW_DOWN, 0x80014A54);
    }
    PSX_RESUME(0x80014A54)
    PSX_BLOCK(ctx, 0x80014A54, 2) {
        steps(ctx, 1);
        li(ctx, V0, RESULT_QUIT);
        PSX_JUMP(ctx, PAUSE_EXIT);
    }
    // ---- soft reset: byte +0x9B := 1, +0x16 := 0, buttons handed back, result 5 ----
    PSX_RESUME(0x80014A5C)
    PSX_BLOCK(ctx, 0x80014A5C, 19) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S2, REC_SOFT_RESET);
        sb_at(ctx, ZERO, S2, REC_DRAW_CLASS);
        la(ctx, S0, LIVE_INPUT_0);
        PAUSE_SIDE_TRY(hand_back(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, EDGES, 0x80014AA8);
    }
    PSX_RESUME(0x80014AA8)
    PSX_BLOCK(ctx, 0x80014AA8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0) + INPUT_SIZE);
        PSX_CALL(ctx, EDGES, 0x80014AB0);
    }
    PSX_RESUME(0x80014AB0)
    PSX_BLOCK(ctx, 0x80014AB0, 2) {
        steps(ctx, 1);
        li(ctx, V0, RESULT_QUIT);
        PSX_JUMP(ctx, PAUSE_EXIT);
    }
    PSX_ROUTINE_END(ctx)
}

// Exit to play (s0 = 0x80090000 on entry): the screen's buttons handed back to the live
// records, their edges again, the CD audio back to the option's volume, the sound, and the
// screen-effect state restored, returning into result 0.
//@psx routine game_pause_side::pause_resume 0x80014AD4:0x6C
//@psx game 0x80014AD4 game_pause_side::pause_resume
//@psx game-resume 0x80014B10 game_pause_side::pause_resume
//@psx game-resume 0x80014B18 game_pause_side::pause_resume
//@psx game-resume 0x80014B24 game_pause_side::pause_resume
//@psx game-resume 0x80014B38 game_pause_side::pause_resume
void pause_resume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PAUSE_RESUME)
    PSX_BLOCK(ctx, 0x80014AD4, 15) {
        li(ctx, S0, reg(ctx, S0) + static_cast<uint32_t>(lo_part(LIVE_INPUT_0)));
        PAUSE_SIDE_TRY(hand_back(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, EDGES, 0x80014B10);
    }
    PSX_RESUME(0x80014B10)
    PSX_BLOCK(ctx, 0x80014B10, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0) + INPUT_SIZE);
        PSX_CALL(ctx, EDGES, 0x80014B18);
    }
    PSX_RESUME(0x80014B18)
    PSX_BLOCK(ctx, 0x80014B18, 3) {
        lbu_at(ctx, A0, S2, REC_CD_VOLUME);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, A0));
        PSX_CALL(ctx, CD_VOLUME, 0x80014B24);
    }
    PSX_RESUME(0x80014B24)
    PSX_BLOCK(ctx, 0x80014B24, 5) {
        pause_sound_arguments(ctx);
        PSX_CALL(ctx, PLAY_SOUND, 0x80014B38);
    }
    PSX_RESUME(0x80014B38)
    PSX_BLOCK(ctx, 0x80014B38, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESTORE_EFFECT, PAUSE_RESULT_0);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_pause_side
