// The bonus panel and the results table over it. The panel is a semi-transparent textured
// window whose texture scrolls one texel a frame; its step (states through the game's table
// at 0x800114AC) opens it to 168 x 160, holds it while the results are linked, counts the
// score word into the winner's score 500 a frame, closes it and then returns 1. The winner
// byte indexes the side records and digit counters unchecked.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t LINK_FRAME = 0x20, BUILD_FRAME = 0x20, STEP_FRAME = 0x38;
constexpr int16_t STACK_WINNER = 0x30;
constexpr int16_t GP_WIDTH = 0x5C8, GP_HEIGHT = 0x5C9;  // 0x8007BF74, 0x8007BF75
constexpr int16_t GP_SCORE = 0x5CC;                     // 0x8007BF78
constexpr int16_t GP_FIRST_WINDOW_RECT = 0x14C;         // 0x8007BAF8
constexpr int16_t GP_SECOND_WINDOW_RECT = 0x154;        // 0x8007BB00
constexpr int16_t NEW_PRESSES = 0x0E;                   // InputRecord half
constexpr int16_t SIDE_SCORE = 0x24;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;

constexpr uint32_t PANEL_QUAD = 0x80093DB8, QUAD_STRIDE = 40;
constexpr uint32_t FIRST_WINDOW = 0x80093E08, SECOND_WINDOW = 0x80093E28, WINDOW_STRIDE = 12;
constexpr uint32_t RESULT_MODE = 0x80094788, MODE_STRIDE = 12;
constexpr uint32_t OT_ENTRY_31 = 0x800811AC;
constexpr uint32_t STATE_TABLE = 0x800114AC, STATES = 5;
constexpr uint32_t PANEL_KEY = 0x7F, GREY = 0x7F;
constexpr uint32_t LEFT = 80, TOP = 60, FULL_W = 168, FULL_H = 160, SIZE_STEP = 8;
constexpr int32_t HOLD_CALLS = 121;
constexpr uint32_t COUNT_STEP = 500, SCROLL_PERIOD = 64;

// Results groups linked per frame, in link order, and the sprites linked of each.
struct Group {
    uint32_t base, stride;
};
constexpr Group FOUR_GROUPS[] = {{0x80093E98, 80}, {0x80094000, 80}, {0x80094348, 100}, {0x80094528, 100}};
constexpr Group FIVE_GROUPS[] = {
    {0x80094168, 100}, {0x800945F0, 100}, {0x80093F38, 100}, {0x800940A0, 100}, {0x800946B8, 100}};
constexpr Group SEVEN_GROUPS[] = {{0x80094230, 140}, {0x80094410, 140}};

// a0 := s2 (entry 31); a1 := sprite s1 of the group in buffer s0; jal (12).
void link_sprite(CPUState* ctx, const Group& g)
{
    li(ctx, A0, reg(ctx, S2));
    element_at(ctx, A1, g.base, g.stride, SPRITE_BYTES);
    steps(ctx, 1);
}

// a0 := s1; jal; li a1, flag (3).
void flag_arguments(CPUState* ctx, uint32_t flag)
{
    li(ctx, A0, reg(ctx, S1));
    steps(ctx, 1);
    li(ctx, A1, flag);
}

// t1 := the side record of side v0: li; mult; mflo; lui; addiu; addu (6).
void side_record(CPUState* ctx, uint32_t rd, uint32_t side)
{
    li(ctx, V1, SIDE_RECORD_SIZE);
    rk::mult(ctx, side, V1);
    mflo(ctx, V1);
    li(ctx, T0, hi_part(SIDE_RECORDS));
    li(ctx, T0, SIDE_RECORDS);
    li(ctx, rd, reg(ctx, V1) + reg(ctx, T0));
}

// v0 := the presses of both sides or-ed: lhu; lhu; or (3).
bool presses(CPUState* ctx)
{
    if (!lhu_at(ctx, V0, S2, NEW_PRESSES) || !lhu_at(ctx, V1, S3, NEW_PRESSES))
        return false;
    li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
    return true;
}

// The winner's score += the score word; the score word := 0 (t1 = the record; 5).
bool add_rest(CPUState* ctx)
{
    if (!lw_at(ctx, V1, T1, SIDE_SCORE) || !lw_at(ctx, V0, GP, GP_SCORE))
        return false;
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    return sw_at(ctx, V1, T1, SIDE_SCORE) && sw_at(ctx, ZERO, GP, GP_SCORE);
}

} // namespace

// Rewrites the gauge and time rows (winner's gauge, the timer word), then links the 55
// results sprites of the current buffer and its draw mode into entry 31.
// s0 = buffer, s1 = sprite, s2 = the entry.
//@psx routine game_hudtext::results_link 0x80040278:0x338
//@psx game 0x80040278 game_hudtext::results_link
//@psx game-resume 0x80040294 game_hudtext::results_link
//@psx game-resume 0x800402B4 game_hudtext::results_link
//@psx game-resume 0x800402BC game_hudtext::results_link
//@psx game-resume 0x800402C4 game_hudtext::results_link
//@psx game-resume 0x800402E4 game_hudtext::results_link
//@psx game-resume 0x80040314 game_hudtext::results_link
//@psx game-resume 0x80040344 game_hudtext::results_link
//@psx game-resume 0x80040374 game_hudtext::results_link
//@psx game-resume 0x800403A4 game_hudtext::results_link
//@psx game-resume 0x800403B4 game_hudtext::results_link
//@psx game-resume 0x800403B8 game_hudtext::results_link
//@psx game-resume 0x800403E8 game_hudtext::results_link
//@psx game-resume 0x80040418 game_hudtext::results_link
//@psx game-resume 0x80040448 game_hudtext::results_link
//@psx game-resume 0x80040478 game_hudtext::results_link
//@psx game-resume 0x800404A8 game_hudtext::results_link
//@psx game-resume 0x800404B8 game_hudtext::results_link
//@psx game-resume 0x800404BC game_hudtext::results_link
//@psx game-resume 0x800404EC game_hudtext::results_link
//@psx game-resume 0x8004051C game_hudtext::results_link
//@psx game-resume 0x8004052C game_hudtext::results_link
//@psx game-resume 0x80040550 game_hudtext::results_link
void results_link(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESULTS_LINK)
    PSX_BLOCK(ctx, 0x80040278, 7) {
        open_frame(ctx, LINK_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, WINNER, 0x80040294);
    }
    PSX_RESUME(0x80040294)
    PSX_BLOCK(ctx, 0x80040294, 8) {
        side_record(ctx, V0, V0);
        steps(ctx, 1);  // jal
        HUD_TRY(lh_at(ctx, A0, V0, 0));
        PSX_CALL(ctx, GAUGE_ROW, 0x800402B4);
    }
    PSX_RESUME(0x800402B4)
    PSX_BLOCK(ctx, 0x800402B4, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, TIME_LEFT, 0x800402BC);
    }
    PSX_RESUME(0x800402BC)
    PSX_BLOCK(ctx, 0x800402BC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, TIME_ROW, 0x800402C4);
    }
    PSX_RESUME(0x800402C4)
    PSX_BLOCK(ctx, 0x800402C4, 8) {
        HUD_TRY(lw_at(ctx, S0, GP, GP_BUFFER_INDEX));
        entry_of_buffer(ctx, S2, OT_ENTRY_31);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x800402E4);
    }
    // i = 0..3: groups 1, 3, 7, 9.
    PSX_RESUME(0x800402E4)
    PSX_BLOCK(ctx, 0x800402E4, 12) {
        link_sprite(ctx, FOUR_GROUPS[0]);
        PSX_CALL(ctx, LINK_PACKET, 0x80040314);
    }
    PSX_RESUME(0x80040314)
    PSX_BLOCK(ctx, 0x80040314, 12) {
        link_sprite(ctx, FOUR_GROUPS[1]);
        PSX_CALL(ctx, LINK_PACKET, 0x80040344);
    }
    PSX_RESUME(0x80040344)
    PSX_BLOCK(ctx, 0x80040344, 12) {
        link_sprite(ctx, FOUR_GROUPS[2]);
        PSX_CALL(ctx, LINK_PACKET, 0x80040374);
    }
    PSX_RESUME(0x80040374)
    PSX_BLOCK(ctx, 0x80040374, 12) {
        link_sprite(ctx, FOUR_GROUPS[3]);
        PSX_CALL(ctx, LINK_PACKET, 0x800403A4);
    }
    PSX_RESUME(0x800403A4)
    PSX_BLOCK(ctx, 0x800403A4, 4) {
        const bool more = next_index(ctx, S1, 4);
        PSX_BRANCH(ctx, more, 0x800402E4, 0x800403B4);
    }
    PSX_RESUME(0x800403B4)
    PSX_BLOCK(ctx, 0x800403B4, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x800403B8);
    }
    // i = 0..4: groups 5, 10, 2, 4, 11.
    PSX_RESUME(0x800403B8)
    PSX_BLOCK(ctx, 0x800403B8, 12) {
        link_sprite(ctx, FIVE_GROUPS[0]);
        PSX_CALL(ctx, LINK_PACKET, 0x800403E8);
    }
    PSX_RESUME(0x800403E8)
    PSX_BLOCK(ctx, 0x800403E8, 12) {
        link_sprite(ctx, FIVE_GROUPS[1]);
        PSX_CALL(ctx, LINK_PACKET, 0x80040418);
    }
    PSX_RESUME(0x80040418)
    PSX_BLOCK(ctx, 0x80040418, 12) {
        link_sprite(ctx, FIVE_GROUPS[2]);
        PSX_CALL(ctx, LINK_PACKET, 0x80040448);
    }
    PSX_RESUME(0x80040448)
    PSX_BLOCK(ctx, 0x80040448, 12) {
        link_sprite(ctx, FIVE_GROUPS[3]);
        PSX_CALL(ctx, LINK_PACKET, 0x80040478);
    }
    PSX_RESUME(0x80040478)
    PSX_BLOCK(ctx, 0x80040478, 12) {
        link_sprite(ctx, FIVE_GROUPS[4]);
        PSX_CALL(ctx, LINK_PACKET, 0x800404A8);
    }
    PSX_RESUME(0x800404A8)
    PSX_BLOCK(ctx, 0x800404A8, 4) {
        const bool more = next_index(ctx, S1, 5);
        PSX_BRANCH(ctx, more, 0x800403B8, 0x800404B8);
    }
    PSX_RESUME(0x800404B8)
    PSX_BLOCK(ctx, 0x800404B8, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x800404BC);
    }
    // i = 0..6: groups 6 and 8.
    PSX_RESUME(0x800404BC)
    PSX_BLOCK(ctx, 0x800404BC, 12) {
        link_sprite(ctx, SEVEN_GROUPS[0]);
        PSX_CALL(ctx, LINK_PACKET, 0x800404EC);
    }
    PSX_RESUME(0x800404EC)
    PSX_BLOCK(ctx, 0x800404EC, 12) {
        link_sprite(ctx, SEVEN_GROUPS[1]);
        PSX_CALL(ctx, LINK_PACKET, 0x8004051C);
    }
    PSX_RESUME(0x8004051C)
    PSX_BLOCK(ctx, 0x8004051C, 4) {
        const bool more = next_index(ctx, S1, 7);
        PSX_BRANCH(ctx, more, 0x800404BC, 0x8004052C);
    }
    PSX_RESUME(0x8004052C)
    PSX_BLOCK(ctx, 0x8004052C, 9) {
        li(ctx, A0, reg(ctx, S2));
        element(ctx, A1, RESULT_MODE, MODE_STRIDE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x80040550);
    }
    PSX_RESUME(0x80040550)
    PSX_BLOCK(ctx, 0x80040550, 6) {
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, LINK_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Build: match byte 0x80091FD9 := 0; per buffer the panel quad (grey, semi-transparent,
// modulated, collapsed at (80, 60), page 0x6D, CLUT of record 0x7F) and the two texture
// windows from the rectangles at 0x8007BAF8 and 0x8007BB00; W, H, state, counter := 0.
// s0 = buffer, s1 = quad.
//@psx routine game_hudtext::bonus_build 0x800405B0:0x154
//@psx game 0x800405B0 game_hudtext::bonus_build
//@psx game-resume 0x800405C8 game_hudtext::bonus_build
//@psx game-resume 0x800405CC game_hudtext::bonus_build
//@psx game-resume 0x800405EC game_hudtext::bonus_build
//@psx game-resume 0x80040608 game_hudtext::bonus_build
//@psx game-resume 0x80040614 game_hudtext::bonus_build
//@psx game-resume 0x80040660 game_hudtext::bonus_build
//@psx game-resume 0x80040670 game_hudtext::bonus_build
//@psx game-resume 0x80040698 game_hudtext::bonus_build
//@psx game-resume 0x800406BC game_hudtext::bonus_build
//@psx game-resume 0x800406CC game_hudtext::bonus_build
void bonus_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BONUS_BUILD)
    PSX_BLOCK(ctx, 0x800405B0, 6) {
        open_frame(ctx, BUILD_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FLOW_BYTE, 0x800405C8);
    }
    PSX_RESUME(0x800405C8)
    PSX_BLOCK(ctx, 0x800405C8, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x800405CC);
    }
    PSX_RESUME(0x800405CC)
    PSX_BLOCK(ctx, 0x800405CC, 8) {
        element(ctx, S1, PANEL_QUAD, QUAD_STRIDE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x800405EC);
    }
    PSX_RESUME(0x800405EC)
    PSX_BLOCK(ctx, 0x800405EC, 7) {
        li(ctx, V0, GREY);
        sb_at(ctx, V0, S1, 4);
        sb_at(ctx, V0, S1, 5);
        sb_at(ctx, V0, S1, 6);
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_SEMI, 0x80040608);
    }
    PSX_RESUME(0x80040608)
    PSX_BLOCK(ctx, 0x80040608, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_RAW, 0x80040614);
    }
    PSX_RESUME(0x80040614)
    PSX_BLOCK(ctx, 0x80040614, 19) {
        li(ctx, V0, LEFT);
        for (int16_t o : {8, 16, 24, 32})
            HUD_TRY(sh_at(ctx, V0, S1, o));
        li(ctx, V0, TOP);
        for (int16_t o : {10, 18, 26, 34})
            HUD_TRY(sh_at(ctx, V0, S1, o));
        for (int16_t o : {12, 20, 28, 36})
            HUD_TRY(sh_at(ctx, ZERO, S1, o));
        li(ctx, A0, 0);
        li(ctx, A1, 3);
        li(ctx, A2, 832);
        steps(ctx, 1);  // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80040660);
    }
    PSX_RESUME(0x80040660)
    PSX_BLOCK(ctx, 0x80040660, 4) {
        HUD_TRY(sh_at(ctx, V0, S1, 22));
        li(ctx, A0, PANEL_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x80040670);
    }
    PSX_RESUME(0x80040670)
    PSX_BLOCK(ctx, 0x80040670, 10) {
        HUD_TRY(sh_at(ctx, V0, S1, 14));
        element(ctx, A0, FIRST_WINDOW, WINDOW_STRIDE);
        li(ctx, A1, reg(ctx, GP) + GP_FIRST_WINDOW_RECT);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, INIT_TEXTURE_WINDOW, 0x80040698);
    }
    PSX_RESUME(0x80040698)
    PSX_BLOCK(ctx, 0x80040698, 9) {
        element(ctx, A0, SECOND_WINDOW, WINDOW_STRIDE);
        li(ctx, A1, reg(ctx, GP) + GP_SECOND_WINDOW_RECT);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, INIT_TEXTURE_WINDOW, 0x800406BC);
    }
    PSX_RESUME(0x800406BC)
    PSX_BLOCK(ctx, 0x800406BC, 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x800405CC, 0x800406CC);
    }
    PSX_RESUME(0x800406CC)
    PSX_BLOCK(ctx, 0x800406CC, 9) {
        sb_at(ctx, ZERO, GP, GP_WIDTH);
        sb_at(ctx, ZERO, GP, GP_HEIGHT);
        sb_at(ctx, ZERO, GP, GP_PANEL_STATE);
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step: a0/a1 = the sides' input records. s0 = buffer, s1 = quad, s2/s3 = the records (s3 the
// entry 20 when drawing), s4 = result, s5 = scroll offset; the winner at sp+0x30.
//@psx alias game_hudtext::bonus_step 0x80040704:0x480
//@psx game 0x80040704 game_hudtext::bonus_step
//@psx game-resume 0x80040778 game_hudtext::bonus_step
//@psx game 0x800407A8 game_hudtext::bonus_step
//@psx game-resume 0x800407B8 game_hudtext::bonus_step
//@psx game-resume 0x800407BC game_hudtext::bonus_step
//@psx game-resume 0x800407D0 game_hudtext::bonus_step
//@psx game-resume 0x800407DC game_hudtext::bonus_step
//@psx game-resume 0x800407FC game_hudtext::bonus_step
//@psx game-resume 0x80040808 game_hudtext::bonus_step
//@psx game 0x80040834 game_hudtext::bonus_step
//@psx game-resume 0x80040854 game_hudtext::bonus_step
//@psx game-resume 0x80040860 game_hudtext::bonus_step
//@psx game-resume 0x80040874 game_hudtext::bonus_step
//@psx game 0x8004089C game_hudtext::bonus_step
//@psx game-resume 0x800408A4 game_hudtext::bonus_step
//@psx game-resume 0x800408D0 game_hudtext::bonus_step
//@psx game-resume 0x800408E4 game_hudtext::bonus_step
//@psx game-resume 0x80040904 game_hudtext::bonus_step
//@psx game-resume 0x80040918 game_hudtext::bonus_step
//@psx game 0x800409D8 game_hudtext::bonus_step
//@psx game-resume 0x800409E4 game_hudtext::bonus_step
//@psx game-resume 0x800409EC game_hudtext::bonus_step
//@psx game-resume 0x800409F8 game_hudtext::bonus_step
//@psx game-resume 0x80040A04 game_hudtext::bonus_step
//@psx game 0x80040A34 game_hudtext::bonus_step
//@psx game-resume 0x80040A38 game_hudtext::bonus_step
//@psx game-resume 0x80040ADC game_hudtext::bonus_step
//@psx game-resume 0x80040AE8 game_hudtext::bonus_step
//@psx game-resume 0x80040B0C game_hudtext::bonus_step
//@psx game-resume 0x80040B34 game_hudtext::bonus_step
//@psx game-resume 0x80040B3C game_hudtext::bonus_step
//@psx game-resume 0x80040B4C game_hudtext::bonus_step
//@psx game-resume 0x80040B74 game_hudtext::bonus_step
//@psx game-resume 0x80040B7C game_hudtext::bonus_step
void bonus_step(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80040704)
    PSX_BLOCK(ctx, 0x80040704, 29) {
        open_frame(ctx, STEP_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S2, reg(ctx, A0));
        li(ctx, S3, reg(ctx, A1));
        HUD_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        li(ctx, V1, SCROLL_PERIOD);
        rk::div(ctx, V0, V1);
        mfhi(ctx, S5);
        HUD_TRY(lhu_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V0, reg(ctx, V0) + 1);
        HUD_TRY(sh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        HUD_TRY(lw_at(ctx, S0, GP, GP_BUFFER_INDEX));
        element(ctx, S1, PANEL_QUAD, QUAD_STRIDE);
        li(ctx, S4, 0);
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V1, reg(ctx, V0) < STATES ? 1 : 0);
        steps(ctx, 2);  // beqz v1, draw; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80040A38, 0x80040778);
    }
    PSX_RESUME(0x80040778)
    PSX_BLOCK(ctx, 0x80040778, 6) {
        li(ctx, T0, hi_part(STATE_TABLE));
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V1));
        HUD_TRY(lw_at(ctx, T0, T0, lo_part(STATE_TABLE)));
        steps(ctx, 2);  // jr t0; nop
        PSX_JUMP(ctx, reg(ctx, T0));
    }
    // State 0, opening: W and H grow by 8; a press on side 0 opens the panel at once.
    PSX_ALIAS_ENTRY(0x800407A8)
    PSX_BLOCK(ctx, 0x800407A8, 4) {
        lbu_at(ctx, V0, GP, GP_WIDTH);
        li(ctx, V1, reg(ctx, V0) < FULL_W ? 1 : 0);
        steps(ctx, 1);  // bnez v1, store
        li(ctx, T0, reg(ctx, V0) + SIZE_STEP);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800407BC, 0x800407B8);
    }
    PSX_RESUME(0x800407B8)
    PSX_BLOCK(ctx, 0x800407B8, 1) {
        li(ctx, T0, FULL_W);
        PSX_GOTO(ctx, 0x800407BC);
    }
    PSX_RESUME(0x800407BC)
    PSX_BLOCK(ctx, 0x800407BC, 5) {
        sb_at(ctx, T0, GP, GP_WIDTH);
        lbu_at(ctx, V0, GP, GP_HEIGHT);
        li(ctx, V1, reg(ctx, V0) < FULL_H ? 1 : 0);
        steps(ctx, 2);  // beqz v1, full; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800407DC, 0x800407D0);
    }
    PSX_RESUME(0x800407D0)
    PSX_BLOCK(ctx, 0x800407D0, 3) {
        li(ctx, V0, reg(ctx, V0) + SIZE_STEP);
        steps(ctx, 1);  // b press
        sb_at(ctx, V0, GP, GP_HEIGHT);
        PSX_GOTO(ctx, 0x800407FC);
    }
    PSX_RESUME(0x800407DC)
    PSX_BLOCK(ctx, 0x800407DC, 8) {
        li(ctx, V0, FULL_H);
        sb_at(ctx, V0, GP, GP_HEIGHT);
        li(ctx, V0, FULL_W);
        sb_at(ctx, V0, GP, GP_WIDTH);
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x800407FC);
    }
    PSX_RESUME(0x800407FC)
    PSX_BLOCK(ctx, 0x800407FC, 3) {
        HUD_TRY(lhu_at(ctx, V0, S2, NEW_PRESSES));
        steps(ctx, 2);  // beqz v0, draw; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80040A38, 0x80040808);
    }
    PSX_RESUME(0x80040808)
    PSX_BLOCK(ctx, 0x80040808, 8) {
        li(ctx, V0, FULL_W);
        sb_at(ctx, V0, GP, GP_WIDTH);
        li(ctx, V0, FULL_H);
        sb_at(ctx, V0, GP, GP_HEIGHT);
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        steps(ctx, 1);  // b draw
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        PSX_GOTO(ctx, 0x80040A38);
    }
    // State 1, holding: full size; counting from the 121st call or a press on either side.
    PSX_ALIAS_ENTRY(0x80040834)
    PSX_BLOCK(ctx, 0x80040834, 8) {
        li(ctx, V0, FULL_W);
        sb_at(ctx, V0, GP, GP_WIDTH);
        li(ctx, V0, FULL_H);
        sb_at(ctx, V0, GP, GP_HEIGHT);
        HUD_TRY(lh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V0, sreg(ctx, V0) < HOLD_CALLS ? 1 : 0);
        steps(ctx, 2);  // bnez v0, press; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80040860, 0x80040854);
    }
    PSX_RESUME(0x80040854)
    PSX_BLOCK(ctx, 0x80040854, 3) {
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x80040860);
    }
    PSX_RESUME(0x80040860)
    PSX_BLOCK(ctx, 0x80040860, 5) {
        HUD_TRY(presses(ctx));
        steps(ctx, 2);  // beqz v0, figures; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80040B34, 0x80040874);
    }
    PSX_RESUME(0x80040874)
    PSX_BLOCK(ctx, 0x80040874, 3) {
        li(ctx, V0, 2);
        steps(ctx, 1);  // b figures
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x80040B34);
    }
    // State 2, counting: 500 a call while more than 500 is left, else the rest; a press adds
    // the rest in the same call.
    PSX_ALIAS_ENTRY(0x8004089C)
    PSX_BLOCK(ctx, 0x8004089C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, WINNER, 0x800408A4);
    }
    PSX_RESUME(0x800408A4)
    PSX_BLOCK(ctx, 0x800408A4, 11) {
        HUD_TRY(sw_at(ctx, V0, SP, STACK_WINNER));
        side_record(ctx, T1, V0);
        HUD_TRY(lw_at(ctx, V0, GP, GP_SCORE));
        li(ctx, V1, reg(ctx, V0) - COUNT_STEP);
        steps(ctx, 2);  // blez v1, last; nop
        PSX_BRANCH(ctx, sreg(ctx, V1) <= 0, 0x800408E4, 0x800408D0);
    }
    PSX_RESUME(0x800408D0)
    PSX_BLOCK(ctx, 0x800408D0, 5) {
        HUD_TRY(sw_at(ctx, V1, GP, GP_SCORE));
        HUD_TRY(lw_at(ctx, V0, T1, SIDE_SCORE));
        li(ctx, V0, reg(ctx, V0) + COUNT_STEP);
        steps(ctx, 1);  // b press
        HUD_TRY(sw_at(ctx, V0, T1, SIDE_SCORE));
        PSX_GOTO(ctx, 0x80040904);
    }
    PSX_RESUME(0x800408E4)
    PSX_BLOCK(ctx, 0x800408E4, 8) {
        HUD_TRY(add_rest(ctx));
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x80040904);
    }
    PSX_RESUME(0x80040904)
    PSX_BLOCK(ctx, 0x80040904, 5) {
        HUD_TRY(presses(ctx));
        steps(ctx, 2);  // beqz v0, figures; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80040B34, 0x80040918);
    }
    PSX_RESUME(0x80040918)
    PSX_BLOCK(ctx, 0x80040918, 8) {
        HUD_TRY(add_rest(ctx));
        li(ctx, V0, 3);
        steps(ctx, 1);  // b figures
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x80040B34);
    }
    // State 3, closing: W and H fall by 8; when H is 0, both 0 and state 4.
    PSX_ALIAS_ENTRY(0x800409D8)
    PSX_BLOCK(ctx, 0x800409D8, 3) {
        lbu_at(ctx, V0, GP, GP_WIDTH);
        steps(ctx, 2);  // beqz v0, height; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800409EC, 0x800409E4);
    }
    PSX_RESUME(0x800409E4)
    PSX_BLOCK(ctx, 0x800409E4, 2) {
        li(ctx, V0, reg(ctx, V0) - SIZE_STEP);
        sb_at(ctx, V0, GP, GP_WIDTH);
        PSX_GOTO(ctx, 0x800409EC);
    }
    PSX_RESUME(0x800409EC)
    PSX_BLOCK(ctx, 0x800409EC, 3) {
        lbu_at(ctx, V0, GP, GP_HEIGHT);
        steps(ctx, 2);  // beqz v0, closed; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80040A04, 0x800409F8);
    }
    PSX_RESUME(0x800409F8)
    PSX_BLOCK(ctx, 0x800409F8, 3) {
        li(ctx, V0, reg(ctx, V0) - SIZE_STEP);
        steps(ctx, 1);  // b draw
        sb_at(ctx, V0, GP, GP_HEIGHT);
        PSX_GOTO(ctx, 0x80040A38);
    }
    PSX_RESUME(0x80040A04)
    PSX_BLOCK(ctx, 0x80040A04, 7) {
        sb_at(ctx, ZERO, GP, GP_HEIGHT);
        sb_at(ctx, ZERO, GP, GP_WIDTH);
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);  // b draw
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x80040A38);
    }
    // State 4, closed.
    PSX_ALIAS_ENTRY(0x80040A34)
    PSX_BLOCK(ctx, 0x80040A34, 1) {
        li(ctx, S4, 1);
        PSX_GOTO(ctx, 0x80040A38);
    }
    // Drawing: texture (s, s) .. (W + s, H + s), corners (80, 60) .. (80 + W, 60 + H); the second
    // window, the quad, the first window into entry 20.
    PSX_RESUME(0x80040A38)
    PSX_BLOCK(ctx, 0x80040A38, 41) {
        sb_at(ctx, S5, S1, 12);
        sb_at(ctx, S5, S1, 13);
        lbu_at(ctx, V0, GP, GP_WIDTH);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S5));
        sb_at(ctx, V0, S1, 20);
        sb_at(ctx, S5, S1, 21);
        lbu_at(ctx, V1, GP, GP_HEIGHT);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S5));
        sb_at(ctx, S5, S1, 28);
        sb_at(ctx, V1, S1, 29);
        sb_at(ctx, V0, S1, 36);
        sb_at(ctx, V1, S1, 37);
        li(ctx, T0, LEFT);
        HUD_TRY(sh_at(ctx, T0, S1, 8));
        li(ctx, T1, TOP);
        HUD_TRY(sh_at(ctx, T1, S1, 10));
        lbu_at(ctx, V0, GP, GP_WIDTH);
        li(ctx, V0, reg(ctx, V0) + LEFT);
        HUD_TRY(sh_at(ctx, V0, S1, 16));
        HUD_TRY(sh_at(ctx, T1, S1, 18));
        HUD_TRY(sh_at(ctx, T0, S1, 24));
        lbu_at(ctx, V1, GP, GP_HEIGHT);
        li(ctx, V1, reg(ctx, V1) + TOP);
        HUD_TRY(sh_at(ctx, V1, S1, 26));
        HUD_TRY(sh_at(ctx, V0, S1, 32));
        HUD_TRY(sh_at(ctx, V1, S1, 34));
        entry_of_buffer(ctx, S3, OT_ENTRY_20);
        li(ctx, A0, reg(ctx, S3));
        element(ctx, A1, SECOND_WINDOW, WINDOW_STRIDE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x80040ADC);
    }
    PSX_RESUME(0x80040ADC)
    PSX_BLOCK(ctx, 0x80040ADC, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_PACKET, 0x80040AE8);
    }
    PSX_RESUME(0x80040AE8)
    PSX_BLOCK(ctx, 0x80040AE8, 9) {
        li(ctx, A0, reg(ctx, S3));
        element(ctx, A1, FIRST_WINDOW, WINDOW_STRIDE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x80040B0C);
    }
    PSX_RESUME(0x80040B0C)
    PSX_BLOCK(ctx, 0x80040B0C, 10) {
        li(ctx, V0, reg(ctx, S4));
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    // The figures of states 1 and 2: the score row, the winner's seven-digit counter, the
    // results sprites; then the drawing.
    PSX_RESUME(0x80040B34)
    PSX_BLOCK(ctx, 0x80040B34, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, WINNER, 0x80040B3C);
    }
    PSX_RESUME(0x80040B3C)
    PSX_BLOCK(ctx, 0x80040B3C, 4) {
        HUD_TRY(sw_at(ctx, V0, SP, STACK_WINNER));
        HUD_TRY(lw_at(ctx, A0, GP, GP_SCORE));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SCORE_ROW, 0x80040B4C);
    }
    PSX_RESUME(0x80040B4C)
    PSX_BLOCK(ctx, 0x80040B4C, 10) {
        HUD_TRY(lw_at(ctx, A0, SP, STACK_WINNER));
        side_record(ctx, V1, A0);
        HUD_TRY(lw_at(ctx, A1, V1, SIDE_SCORE));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, WRITE_COUNTER, 0x80040B74);
    }
    PSX_RESUME(0x80040B74)
    PSX_BLOCK(ctx, 0x80040B74, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RESULTS_LINK, 0x80040B7C);
    }
    PSX_RESUME(0x80040B7C)
    PSX_BLOCK(ctx, 0x80040B7C, 2) {
        steps(ctx, 2);  // b draw; nop
        PSX_GOTO(ctx, 0x80040A38);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_hudtext
