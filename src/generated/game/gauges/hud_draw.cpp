// The match HUD's frame draw: both lag bars stepped, the current buffer's timer digit, marks
// and clock hand brought up to date, and its HUD packets linked into ordering-table entry 10.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr uint32_t OT_ENTRY = 10;
constexpr int16_t LOCAL_U = 0x10, LOCAL_V = 0x11;
constexpr uint32_t FRAME = 0x38;
constexpr int16_t SAVES = 0x14;
constexpr int16_t RECORD_ROUNDS_WON = 0x27A;
constexpr uint32_t DM_SIZE = 12, RECT_SIZE = 20, POLY_SIZE = 40;
constexpr uint32_t PORTRAIT_0_MODE_AT = 0x80095398, PORTRAIT_1_MODE_AT = 0x800953E8;

// lw v0, buffer index; a1 := base + size x b (+ extra); move a0, s2 (the jal follows)
bool link_args(CPUState* ctx, uint32_t base, uint32_t size, uint32_t extra = 0)
{
    if (!lw_gp(ctx, V0, BUFFER_INDEX))
        return false;
    li(ctx, A1, base + extra + size * reg(ctx, V0));
    li(ctx, A0, reg(ctx, S2));
    return true;
}

// One corner coordinate pulled toward corner 0's: the test (v1 the coordinate, v0 corner 0's).
// Gives 1 for greater, -1 for smaller, 0 for equal.
int pull_test(CPUState* ctx, int16_t field, int16_t origin)
{
    lh_at(ctx, V1, S1, field, true);
    lh_at(ctx, V0, S1, origin, true);
    steps(ctx, 1);
    li(ctx, AT, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
    li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
    return reg(ctx, AT) ? 1 : reg(ctx, T0) ? -1 : 0;
}

} // namespace

// s0 the GameStateRecord, then the constant 3; s1 the loop counter (the hand in step 11);
// s2 entry 10 of the current buffer's ordering table; s3-s6 group bases.
#define HUD_LINK_BLOCK(address, count, base, size, extra, ret)                                     \
    PSX_BLOCK(ctx, address, count) {                                                               \
        GAUGE_TRY(link_args(ctx, base, size, extra));                                              \
        fill(ctx);                                                                                 \
        PSX_CALL(ctx, LINK_PACKET, ret);                                                           \
    }

// Pull step: greater (v1 - 1), smaller (v1 + 1), then the store and the next coordinate's test.
#define HUD_PULL_GREATER(greater, store)                                                           \
    PSX_BLOCK(ctx, greater, 3) {                                                                   \
        li(ctx, V1, reg(ctx, V1) - 1);                                                             \
        steps(ctx, 2);                                                                             \
        PSX_GOTO(ctx, store);                                                                      \
    }
#define HUD_PULL_SMALLER(smaller, store)                                                           \
    PSX_BLOCK(ctx, smaller, 1) {                                                                   \
        li(ctx, V1, reg(ctx, V1) + 1);                                                             \
        PSX_GOTO(ctx, store);                                                                      \
    }
#define HUD_PULL_STORE(store, field, next, next_origin, g_next, l_next, s_next)                    \
    PSX_BLOCK(ctx, store, 16) {                                                                    \
        GAUGE_TRY(sh_at(ctx, V1, S1, field));                                                      \
        const int way = pull_test(ctx, next, next_origin);                                         \
        fill(ctx);                                                                                 \
        if (way > 0)                                                                               \
            PSX_GOTO(ctx, g_next);                                                                 \
        if (way < 0)                                                                               \
            PSX_GOTO(ctx, l_next);                                                                 \
        PSX_GOTO(ctx, s_next);                                                                     \
    }

//@psx routine game_gauges::draw_match_hud 0x80043BC0:0x9F0
//@psx game 0x80043BC0 game_gauges::draw_match_hud
//@psx game-resume 0x80043C1C game_gauges::draw_match_hud
//@psx game-resume 0x80043C28 game_gauges::draw_match_hud
//@psx game-resume 0x80043C30 game_gauges::draw_match_hud
//@psx game-resume 0x80043C40 game_gauges::draw_match_hud
//@psx game-resume 0x80043C68 game_gauges::draw_match_hud
//@psx game-resume 0x80043C90 game_gauges::draw_match_hud
//@psx game-resume 0x80043CB0 game_gauges::draw_match_hud
//@psx game-resume 0x80043CD0 game_gauges::draw_match_hud
//@psx game-resume 0x80043CF0 game_gauges::draw_match_hud
//@psx game-resume 0x80043D10 game_gauges::draw_match_hud
//@psx game-resume 0x80043D38 game_gauges::draw_match_hud
//@psx game-resume 0x80043D60 game_gauges::draw_match_hud
//@psx game-resume 0x80043D68 game_gauges::draw_match_hud
//@psx game-resume 0x80043D70 game_gauges::draw_match_hud
//@psx game-resume 0x80043D84 game_gauges::draw_match_hud
//@psx game-resume 0x80043D94 game_gauges::draw_match_hud
//@psx game-resume 0x80043EE8 game_gauges::draw_match_hud
//@psx game-resume 0x80043EF8 game_gauges::draw_match_hud
//@psx game-resume 0x80043F1C game_gauges::draw_match_hud
//@psx game-resume 0x80043F44 game_gauges::draw_match_hud
//@psx game-resume 0x80043F48 game_gauges::draw_match_hud
//@psx game-resume 0x80043F70 game_gauges::draw_match_hud
//@psx game-resume 0x80043F98 game_gauges::draw_match_hud
//@psx game-resume 0x80043FC0 game_gauges::draw_match_hud
//@psx game-resume 0x80043FE8 game_gauges::draw_match_hud
//@psx game-resume 0x8004400C game_gauges::draw_match_hud
//@psx game-resume 0x80044030 game_gauges::draw_match_hud
//@psx game-resume 0x8004404C game_gauges::draw_match_hud
//@psx game-resume 0x80044068 game_gauges::draw_match_hud
//@psx game-resume 0x80044084 game_gauges::draw_match_hud
//@psx game-resume 0x80044094 game_gauges::draw_match_hud
//@psx game-resume 0x800440B0 game_gauges::draw_match_hud
//@psx game-resume 0x800440BC game_gauges::draw_match_hud
//@psx game-resume 0x800440D0 game_gauges::draw_match_hud
//@psx game-resume 0x800440E8 game_gauges::draw_match_hud
//@psx game-resume 0x800440F8 game_gauges::draw_match_hud
//@psx game-resume 0x8004413C game_gauges::draw_match_hud
//@psx game-resume 0x80044150 game_gauges::draw_match_hud
//@psx game-resume 0x80044164 game_gauges::draw_match_hud
//@psx game-resume 0x80044188 game_gauges::draw_match_hud
//@psx game-resume 0x800441A4 game_gauges::draw_match_hud
//@psx game-resume 0x800441B4 game_gauges::draw_match_hud
//@psx game-resume 0x800441D8 game_gauges::draw_match_hud
//@psx game-resume 0x80044200 game_gauges::draw_match_hud
//@psx game-resume 0x80044228 game_gauges::draw_match_hud
//@psx game-resume 0x8004424C game_gauges::draw_match_hud
//@psx game-resume 0x80044274 game_gauges::draw_match_hud
//@psx game-resume 0x8004430C game_gauges::draw_match_hud
//@psx game-resume 0x80044330 game_gauges::draw_match_hud
//@psx game-resume 0x80044368 game_gauges::draw_match_hud
//@psx game-resume 0x80044374 game_gauges::draw_match_hud
//@psx game-resume 0x80044378 game_gauges::draw_match_hud
//@psx game-resume 0x800443B8 game_gauges::draw_match_hud
//@psx game-resume 0x800443C4 game_gauges::draw_match_hud
//@psx game-resume 0x800443C8 game_gauges::draw_match_hud
//@psx game-resume 0x80044408 game_gauges::draw_match_hud
//@psx game-resume 0x80044414 game_gauges::draw_match_hud
//@psx game-resume 0x80044418 game_gauges::draw_match_hud
//@psx game-resume 0x80044458 game_gauges::draw_match_hud
//@psx game-resume 0x80044464 game_gauges::draw_match_hud
//@psx game-resume 0x80044468 game_gauges::draw_match_hud
//@psx game-resume 0x800444A8 game_gauges::draw_match_hud
//@psx game-resume 0x800444B4 game_gauges::draw_match_hud
//@psx game-resume 0x800444B8 game_gauges::draw_match_hud
//@psx game-resume 0x800444F8 game_gauges::draw_match_hud
//@psx game-resume 0x80044504 game_gauges::draw_match_hud
//@psx game-resume 0x80044508 game_gauges::draw_match_hud
//@psx game-resume 0x80044534 game_gauges::draw_match_hud
//@psx game-resume 0x8004455C game_gauges::draw_match_hud
//@psx game-resume 0x8004457C game_gauges::draw_match_hud
//@psx game-resume 0x80044584 game_gauges::draw_match_hud
void draw_match_hud(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HUD_DRAW)
    // frame; s2 := entry 10 of buffer b's ordering table; the GameStateRecord
    PSX_BLOCK(ctx, 0x80043BC0, 23) {
        open_frame(ctx, FRAME);
        GAUGE_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, V1, DISPLAY_BUFFER_SIZE * reg(ctx, V0));
        li(ctx, S2, ORDERING_TABLES + 4 * OT_ENTRY);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, V1));
        fill(ctx);
        PSX_CALL(ctx, GAME_STATE, 0x80043C1C);
    }
    // move s0, v0; jal lag update; li a0, 0
    PSX_RESUME(0x80043C1C)
    PSX_BLOCK(ctx, 0x80043C1C, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, LAG_UPDATE, 0x80043C28, lag_update);
    }
    PSX_RESUME(0x80043C28)
    PSX_BLOCK(ctx, 0x80043C28, 2) {
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_CALL_NATIVE(ctx, LAG_UPDATE, 0x80043C30, lag_update);
    }
    // lbu v1, 4(s0); li s0, 3; bne v1, s0, others; li v0, 2
    PSX_RESUME(0x80043C30)
    PSX_BLOCK(ctx, 0x80043C30, 4) {
        lb_at(ctx, V1, S0, 4, false);
        li(ctx, S0, 3);
        steps(ctx, 1);
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, S0), 0x80043D60, 0x80043C40);
    }
    // game mode 3: side 1's portrait, tiles and frame with their draw modes
    PSX_RESUME(0x80043C40)
    HUD_LINK_BLOCK(0x80043C40, 10, PORTRAIT_1, RECT_SIZE, 0, 0x80043C68)
    PSX_RESUME(0x80043C68)
    HUD_LINK_BLOCK(0x80043C68, 10, PORTRAIT_1_MODE_AT, DM_SIZE, 0, 0x80043C90)
    PSX_RESUME(0x80043C90)
    HUD_LINK_BLOCK(0x80043C90, 8, TILES_LAYER1, 0x10, 0x20, 0x80043CB0)
    PSX_RESUME(0x80043CB0)
    HUD_LINK_BLOCK(0x80043CB0, 8, TILES_LAG1, 0x10, 0x20, 0x80043CD0)
    PSX_RESUME(0x80043CD0)
    HUD_LINK_BLOCK(0x80043CD0, 8, TILES_LAYER0, 0x10, 0x20, 0x80043CF0)
    PSX_RESUME(0x80043CF0)
    HUD_LINK_BLOCK(0x80043CF0, 8, TILES_LAG0, 0x10, 0x20, 0x80043D10)
    PSX_RESUME(0x80043D10)
    HUD_LINK_BLOCK(0x80043D10, 10, GAUGE_FRAMES, RECT_SIZE, 2 * RECT_SIZE, 0x80043D38)
    // the frame draw mode goes through the last link's call
    PSX_RESUME(0x80043D38)
    PSX_BLOCK(ctx, 0x80043D38, 10) {
        GAUGE_TRY(link_args(ctx, FRAME_MODE, DM_SIZE));
        fill(ctx);
        PSX_GOTO(ctx, 0x8004457C);
    }
    // bne v1, v0 (2), digit; nop
    PSX_RESUME(0x80043D60)
    PSX_BLOCK(ctx, 0x80043D60, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80043D70, 0x80043D68);
    }
    PSX_RESUME(0x80043D68)
    PSX_BLOCK(ctx, 0x80043D68, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MODE_PANEL_STEP, 0x80043D70);
    }
    // the digit only below 10 seconds (unsigned)
    PSX_RESUME(0x80043D70)
    PSX_BLOCK(ctx, 0x80043D70, 5) {
        GAUGE_TRY(lw_gp(ctx, A0, TIMER_SECONDS));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) < 10 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80043EF8, 0x80043D84);
    }
    // andi a0, 0xFF; addiu a1, sp, 0x10; jal digit glyph; addiu a2, sp, 0x11
    PSX_RESUME(0x80043D84)
    PSX_BLOCK(ctx, 0x80043D84, 4) {
        li(ctx, A0, reg(ctx, A0) & 0xFF);
        li(ctx, A1, reg(ctx, SP) + LOCAL_U);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + LOCAL_V);
        PSX_CALL(ctx, DIGIT_GLYPH, 0x80043D94);
    }
    // the digit's texels; link it
    PSX_RESUME(0x80043D94)
    PSX_BLOCK(ctx, 0x80043D94, 85) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, T4, TIMER_DIGIT + POLY_SIZE * reg(ctx, V0));
        lb_at(ctx, T0, SP, LOCAL_U, false);
        lb_at(ctx, T1, SP, LOCAL_V, false);
        li(ctx, T2, reg(ctx, T0) + 7);
        li(ctx, T3, reg(ctx, T1) + 15);
        sb_at(ctx, T0, T4, 0x0C);
        sb_at(ctx, T1, T4, 0x0D);
        sb_at(ctx, T2, T4, 0x14);
        sb_at(ctx, T1, T4, 0x15);
        sb_at(ctx, T0, T4, 0x1C);
        sb_at(ctx, T3, T4, 0x1D);
        sb_at(ctx, T2, T4, 0x24);
        sb_at(ctx, T3, T4, 0x25);
        GAUGE_TRY(link_args(ctx, TIMER_DIGIT, POLY_SIZE));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80043EE8);
    }
    PSX_RESUME(0x80043EE8)
    PSX_BLOCK(ctx, 0x80043EE8, 4) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80043EF8);
    }
    // the untimed glyph while the timer mode is 3
    PSX_RESUME(0x80043EF8)
    PSX_BLOCK(ctx, 0x80043EF8, 9) {
        lb_gp(ctx, V0, TIMER_MODE, false);
        steps(ctx, 1);
        const bool untimed = reg(ctx, V0) == reg(ctx, S0);
        GAUGE_TRY(link_args(ctx, UNTIMED_GLYPH, RECT_SIZE));
        fill(ctx);
        if (!untimed)
            PSX_GOTO(ctx, 0x80043F48);
        PSX_CALL(ctx, LINK_PACKET, 0x80043F1C);
    }
    PSX_RESUME(0x80043F1C)
    HUD_LINK_BLOCK(0x80043F1C, 10, GLYPH_MODE, DM_SIZE, 0, 0x80043F44)
    PSX_RESUME(0x80043F44)
    PSX_BLOCK(ctx, 0x80043F44, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80043F48);
    }
    // portraits
    PSX_RESUME(0x80043F48)
    HUD_LINK_BLOCK(0x80043F48, 10, PORTRAIT_0, RECT_SIZE, 0, 0x80043F70)
    PSX_RESUME(0x80043F70)
    HUD_LINK_BLOCK(0x80043F70, 10, PORTRAIT_0_MODE_AT, DM_SIZE, 0, 0x80043F98)
    PSX_RESUME(0x80043F98)
    HUD_LINK_BLOCK(0x80043F98, 10, PORTRAIT_1, RECT_SIZE, 0, 0x80043FC0)
    PSX_RESUME(0x80043FC0)
    HUD_LINK_BLOCK(0x80043FC0, 10, PORTRAIT_1_MODE_AT, DM_SIZE, 0, 0x80043FE8)
    // gauges: s1 side from 0
    PSX_RESUME(0x80043FE8)
    PSX_BLOCK(ctx, 0x80043FE8, 9) {
        li(ctx, S1, 0);
        li(ctx, S3, TILES_LAYER1);
        li(ctx, S4, TILES_LAG1);
        li(ctx, S5, TILES_LAYER0);
        li(ctx, S6, TILES_LAG0);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004400C);
    }
    PSX_RESUME(0x8004400C)
    HUD_LINK_BLOCK(0x8004400C, 9, reg(ctx, S3), 0x10, 0x20 * reg(ctx, S1), 0x80044030)
    PSX_RESUME(0x80044030)
    HUD_LINK_BLOCK(0x80044030, 7, reg(ctx, S4), 0x10, 0x20 * reg(ctx, S1), 0x8004404C)
    PSX_RESUME(0x8004404C)
    HUD_LINK_BLOCK(0x8004404C, 7, reg(ctx, S5), 0x10, 0x20 * reg(ctx, S1), 0x80044068)
    PSX_RESUME(0x80044068)
    HUD_LINK_BLOCK(0x80044068, 7, reg(ctx, S6), 0x10, 0x20 * reg(ctx, S1), 0x80044084)
    PSX_RESUME(0x80044084)
    PSX_BLOCK(ctx, 0x80044084, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, reg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004400C, 0x80044094);
    }
    // marks 0 and 1 of each side from its rounds won: s1 side, s3 its record, s4 mark
    PSX_RESUME(0x80044094)
    PSX_BLOCK(ctx, 0x80044094, 7) {
        li(ctx, S1, 0);
        li(ctx, S3, SIDE_RECORDS);
        fill(ctx);
        PSX_GOTO(ctx, 0x800440B0);
    }
    PSX_RESUME(0x800440B0)
    PSX_BLOCK(ctx, 0x800440B0, 3) {
        lb_at(ctx, S5, S3, RECORD_ROUNDS_WON, false);
        li(ctx, S4, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800440BC);
    }
    PSX_RESUME(0x800440BC)
    PSX_BLOCK(ctx, 0x800440BC, 5) {
        li(ctx, V0, reg(ctx, S4) < reg(ctx, S5) ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800440D0, 0x800440E8);
    }
    PSX_RESUME(0x800440D0)
    PSX_BLOCK(ctx, 0x800440D0, 6) {
        li(ctx, T0, 48);
        fill(ctx);
        PSX_GOTO(ctx, 0x800440F8);
    }
    PSX_RESUME(0x800440E8)
    PSX_BLOCK(ctx, 0x800440E8, 4) {
        li(ctx, T0, 64);
        fill(ctx);
        PSX_GOTO(ctx, 0x800440F8);
    }
    // u, v 109 into mark (s, m, b); the next mark
    PSX_RESUME(0x800440F8)
    PSX_BLOCK(ctx, 0x800440F8, 17) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, T1, ROUND_MARKS + 0x10 * ((3 * reg(ctx, S1) + reg(ctx, S4)) * 2 + reg(ctx, V0)));
        sb_at(ctx, T0, T1, 0x0C);
        li(ctx, T2, 109);
        sb_at(ctx, T2, T1, 0x0D);
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, reg(ctx, S4) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800440BC, 0x8004413C);
    }
    PSX_RESUME(0x8004413C)
    PSX_BLOCK(ctx, 0x8004413C, 5) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S3, reg(ctx, S3) + SIDE_RECORD_SIZE);
        li(ctx, V0, reg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800440B0, 0x80044150);
    }
    PSX_RESUME(0x80044150)
    PSX_BLOCK(ctx, 0x80044150, 5) {
        li(ctx, S1, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80044164);
    }
    // for m = 0, 1: mark (0, m), then mark (1, m)
    PSX_RESUME(0x80044164)
    HUD_LINK_BLOCK(0x80044164, 9, ROUND_MARKS, 0x10, 0x20 * reg(ctx, S1), 0x80044188)
    PSX_RESUME(0x80044188)
    HUD_LINK_BLOCK(0x80044188, 7, ROUND_MARKS, 0x10, 0x20 * (3 + reg(ctx, S1)), 0x800441A4)
    PSX_RESUME(0x800441A4)
    PSX_BLOCK(ctx, 0x800441A4, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, reg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80044164, 0x800441B4);
    }
    // panel, its draw mode; frames, their draw mode
    PSX_RESUME(0x800441B4)
    HUD_LINK_BLOCK(0x800441B4, 9, TIMER_PANEL, RECT_SIZE, 0, 0x800441D8)
    PSX_RESUME(0x800441D8)
    HUD_LINK_BLOCK(0x800441D8, 10, PANEL_MODE, DM_SIZE, 0, 0x80044200)
    PSX_RESUME(0x80044200)
    HUD_LINK_BLOCK(0x80044200, 10, GAUGE_FRAMES, RECT_SIZE, 0, 0x80044228)
    PSX_RESUME(0x80044228)
    HUD_LINK_BLOCK(0x80044228, 9, GAUGE_FRAMES, RECT_SIZE, 2 * RECT_SIZE, 0x8004424C)
    PSX_RESUME(0x8004424C)
    HUD_LINK_BLOCK(0x8004424C, 10, FRAME_MODE, DM_SIZE, 0, 0x80044274)
    // the clock hand: colour from the frame counter byte, corners reset, palette entry 14
    PSX_RESUME(0x80044274)
    PSX_BLOCK(ctx, 0x80044274, 38) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, S1, CLOCK_HAND + POLY_SIZE * reg(ctx, V0));
        lb_gp(ctx, T0, FRAME_COUNTER, false);
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T0) << 11);
        li(ctx, T1, reg(ctx, T1) & 0x7800);
        li(ctx, T2, reg(ctx, T0) + 100);
        li(ctx, T2, reg(ctx, T2) & 31);
        li(ctx, T2, reg(ctx, T2) << 5);
        li(ctx, T1, reg(ctx, T1) | reg(ctx, T2));
        li(ctx, T2, reg(ctx, T0) << 2);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T0));
        li(ctx, T2, reg(ctx, T2) << 2);
        li(ctx, T2, reg(ctx, T2) & 31);
        li(ctx, A2, reg(ctx, T1) | reg(ctx, T2));
        li(ctx, T0, 136);
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x08));
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x18));
        li(ctx, T0, 184);
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x10));
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x20));
        li(ctx, T0, 16);
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x0A));
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x12));
        li(ctx, T0, 64);
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x1A));
        GAUGE_TRY(sh_at(ctx, T0, S1, 0x22));
        GAUGE_TRY(lh_at(ctx, A0, S1, 0x0E, false));
        li(ctx, A1, 14);
        fill(ctx);
        PSX_CALL(ctx, SET_CLUT_COLOUR, 0x8004430C);
    }
    // rotate by the accumulator >> 20 (logical)
    PSX_RESUME(0x8004430C)
    PSX_BLOCK(ctx, 0x8004430C, 9) {
        GAUGE_TRY(lw_gp(ctx, A1, TIMER_ACCUMULATOR));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, A1) >> 20);
        li(ctx, A0, reg(ctx, S1));
        fill(ctx);
        PSX_CALL(ctx, ROTATE_QUAD, 0x80044330);
    }
    // x1 against x0
    PSX_RESUME(0x80044330)
    PSX_BLOCK(ctx, 0x80044330, 14) {
        const int way = pull_test(ctx, 0x10, 0x08);
        fill(ctx);
        if (way > 0)
            PSX_GOTO(ctx, 0x80044368);
        if (way < 0)
            PSX_GOTO(ctx, 0x80044374);
        PSX_GOTO(ctx, 0x80044378);
    }
    PSX_RESUME(0x80044368)
    HUD_PULL_GREATER(0x80044368, 0x80044378)
    PSX_RESUME(0x80044374)
    HUD_PULL_SMALLER(0x80044374, 0x80044378)
    PSX_RESUME(0x80044378)
    HUD_PULL_STORE(0x80044378, 0x10, 0x18, 0x08, 0x800443B8, 0x800443C4, 0x800443C8)
    PSX_RESUME(0x800443B8)
    HUD_PULL_GREATER(0x800443B8, 0x800443C8)
    PSX_RESUME(0x800443C4)
    HUD_PULL_SMALLER(0x800443C4, 0x800443C8)
    PSX_RESUME(0x800443C8)
    HUD_PULL_STORE(0x800443C8, 0x18, 0x20, 0x08, 0x80044408, 0x80044414, 0x80044418)
    PSX_RESUME(0x80044408)
    HUD_PULL_GREATER(0x80044408, 0x80044418)
    PSX_RESUME(0x80044414)
    HUD_PULL_SMALLER(0x80044414, 0x80044418)
    PSX_RESUME(0x80044418)
    HUD_PULL_STORE(0x80044418, 0x20, 0x12, 0x0A, 0x80044458, 0x80044464, 0x80044468)
    PSX_RESUME(0x80044458)
    HUD_PULL_GREATER(0x80044458, 0x80044468)
    PSX_RESUME(0x80044464)
    HUD_PULL_SMALLER(0x80044464, 0x80044468)
    PSX_RESUME(0x80044468)
    HUD_PULL_STORE(0x80044468, 0x12, 0x1A, 0x0A, 0x800444A8, 0x800444B4, 0x800444B8)
    PSX_RESUME(0x800444A8)
    HUD_PULL_GREATER(0x800444A8, 0x800444B8)
    PSX_RESUME(0x800444B4)
    HUD_PULL_SMALLER(0x800444B4, 0x800444B8)
    PSX_RESUME(0x800444B8)
    HUD_PULL_STORE(0x800444B8, 0x1A, 0x22, 0x0A, 0x800444F8, 0x80044504, 0x80044508)
    PSX_RESUME(0x800444F8)
    PSX_BLOCK(ctx, 0x800444F8, 3) {
        li(ctx, V1, reg(ctx, V1) - 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80044508);
    }
    PSX_RESUME(0x80044504)
    PSX_BLOCK(ctx, 0x80044504, 1) {
        li(ctx, V1, reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0x80044508);
    }
    // y3 stored; link the hand
    PSX_RESUME(0x80044508)
    PSX_BLOCK(ctx, 0x80044508, 11) {
        GAUGE_TRY(sh_at(ctx, V1, S1, 0x22));
        GAUGE_TRY(link_args(ctx, CLOCK_HAND, POLY_SIZE));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80044534);
    }
    // the labels: side 0's, then side 1's through the shared call
    PSX_RESUME(0x80044534)
    HUD_LINK_BLOCK(0x80044534, 10, SIDE_LABELS, POLY_SIZE, 0, 0x8004455C)
    PSX_RESUME(0x8004455C)
    PSX_BLOCK(ctx, 0x8004455C, 8) {
        GAUGE_TRY(link_args(ctx, SIDE_LABELS, POLY_SIZE, 2 * POLY_SIZE));
        fill(ctx);
        PSX_GOTO(ctx, 0x8004457C);
    }
    // jal link; nop
    PSX_RESUME(0x8004457C)
    PSX_BLOCK(ctx, 0x8004457C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_PACKET, 0x80044584);
    }
    PSX_RESUME(0x80044584)
    PSX_BLOCK(ctx, 0x80044584, 11) {
        GAUGE_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        close_frame(ctx, FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef HUD_LINK_BLOCK
#undef HUD_PULL_GREATER
#undef HUD_PULL_SMALLER
#undef HUD_PULL_STORE

} // namespace game_gauges
