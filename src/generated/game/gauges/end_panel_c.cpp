// Match-end panel C: a seven-letter word and the four-letter word of the game's own match-end
// panel, moved beside it, each over a shadow; no animation. The step counts its calls, links
// the panel from its third call on and reports the end on its 241st.
#include "core/routine_kit_unaligned.h"
#include "end_panels.h"

namespace game_gauges {

using namespace rk;
using namespace panel_kit;

namespace {

constexpr uint32_t BUILD_FRAME = 0x40, STEP_FRAME = 0x20;
constexpr int16_t BUILD_SAVES = 0x20, STEP_SAVES = 0x10, WORD = 0x18;
constexpr uint32_t LETTERS = 0x80094230, SHADOWS = 0x80094410, MOVED_LETTERS = 0x800939E8,
                   MOVED_SHADOWS = 0x80093A88;
constexpr uint32_t WORD_LENGTH = 7, MOVED_LENGTH = 4;
constexpr uint32_t QUIET_CALLS = 2, LAST_CALL = 241;
constexpr uint32_t PLAIN = 0x80;

uint32_t letter(uint32_t b, uint32_t j) { return LETTERS + 140 * b + 20 * j; }
uint32_t shadow(uint32_t b, uint32_t j) { return SHADOWS + 140 * b + 20 * j; }
uint32_t moved_letter(uint32_t b, uint32_t j) { return MOVED_LETTERS + 80 * b + 20 * j; }
uint32_t moved_shadow(uint32_t b, uint32_t j) { return MOVED_SHADOWS + 80 * b + 20 * j; }

} // namespace

// s0 buffer, s1 letter index, s2 the letter, s3 its shadow, s5 = 8 and s6 = 16 (the sizes).
//@psx routine game_gauges::build_panel_c 0x80041E78:0x2A8
//@psx game 0x80041E78 game_gauges::build_panel_c
//@psx game-resume 0x80041ED4 game_gauges::build_panel_c
//@psx game-resume 0x80041EF0 game_gauges::build_panel_c
//@psx game-resume 0x80041F04 game_gauges::build_panel_c
//@psx game-resume 0x80041F1C game_gauges::build_panel_c
//@psx game-resume 0x80041F34 game_gauges::build_panel_c
//@psx game-resume 0x80041FA8 game_gauges::build_panel_c
//@psx game-resume 0x80041FB4 game_gauges::build_panel_c
//@psx game-resume 0x80041FD0 game_gauges::build_panel_c
//@psx game-resume 0x80042020 game_gauges::build_panel_c
//@psx game-resume 0x80042030 game_gauges::build_panel_c
//@psx game-resume 0x8004203C game_gauges::build_panel_c
//@psx game-resume 0x80042074 game_gauges::build_panel_c
//@psx game-resume 0x8004208C game_gauges::build_panel_c
//@psx game-resume 0x8004209C game_gauges::build_panel_c
//@psx game-resume 0x800420D0 game_gauges::build_panel_c
//@psx game-resume 0x800420E8 game_gauges::build_panel_c
void build_panel_c(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PANEL_C_BUILD)
    // frame; the eight bytes of the word into the frame (two unaligned words); match byte := 0
    PSX_BLOCK(ctx, 0x80041E78, 23) {
        open_frame(ctx, BUILD_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        li(ctx, T2, hi_part(PANEL_C_WORD));
        li(ctx, T2, PANEL_C_WORD);
        load_unaligned(ctx, T0, T2, 0);
        load_unaligned(ctx, T1, T2, 4);
        GAUGE_TRY(sw_at(ctx, T0, SP, WORD));
        GAUGE_TRY(sw_at(ctx, T1, SP, WORD + 4));
        li(ctx, A0, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_MATCH_BYTE, 0x80041ED4);
    }
    PSX_RESUME(0x80041ED4)
    PSX_BLOCK(ctx, 0x80041ED4, 7) {
        sb_gp(ctx, ZERO, PANEL_STATE);
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041EF0);
    }
    // buffer loop: the draw mode
    PSX_RESUME(0x80041EF0)
    PSX_BLOCK(ctx, 0x80041EF0, 5) {
        page_args(ctx);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80041F04);
    }
    PSX_RESUME(0x80041F04)
    PSX_BLOCK(ctx, 0x80041F04, 6) {
        GAUGE_TRY(mode_args(ctx, mode_of(reg(ctx, S0))));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80041F1C);
    }
    PSX_RESUME(0x80041F1C)
    PSX_BLOCK(ctx, 0x80041F1C, 6) {
        li(ctx, S1, 0);
        li(ctx, S5, 8);
        li(ctx, S6, 16);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041F34);
    }
    // letter loop
    PSX_RESUME(0x80041F34)
    PSX_BLOCK(ctx, 0x80041F34, 29) {
        li(ctx, S2, letter(reg(ctx, S0), reg(ctx, S1)));
        GAUGE_TRY(put_h(ctx, S2, X, 112 + 8 * reg(ctx, S1)));
        GAUGE_TRY(put_h(ctx, S2, Y, 100));
        GAUGE_TRY(sh_at(ctx, S5, S2, WIDTH));
        GAUGE_TRY(sh_at(ctx, S6, S2, HEIGHT));
        glyph_u(ctx, S2, S1, WORD);
        put_b(ctx, S2, V, GLYPH_ROW);
        flag_args(ctx, S2, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80041FA8);
    }
    PSX_RESUME(0x80041FA8)
    PSX_BLOCK(ctx, 0x80041FA8, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80041FB4);
    }
    PSX_RESUME(0x80041FB4)
    PSX_BLOCK(ctx, 0x80041FB4, 7) {
        li(ctx, T0, PLAIN);
        sb_at(ctx, T0, S2, R);
        sb_at(ctx, T0, S2, G);
        sb_at(ctx, T0, S2, B);
        key_args(ctx, KEY_LETTERS);
        PSX_CALL(ctx, KEYED_VALUE, 0x80041FD0);
    }
    // the shadow: 4 right and 4 down, u computed again from the letter byte
    PSX_RESUME(0x80041FD0)
    PSX_BLOCK(ctx, 0x80041FD0, 20) {
        GAUGE_TRY(sh_at(ctx, V0, S2, CLUT));
        li(ctx, S3, shadow(reg(ctx, S0), reg(ctx, S1)));
        GAUGE_TRY(sh_at(ctx, S5, S3, WIDTH));
        GAUGE_TRY(put_h(ctx, S3, X, 116 + 8 * reg(ctx, S1)));
        GAUGE_TRY(put_h(ctx, S3, Y, 104));
        GAUGE_TRY(sh_at(ctx, S6, S3, HEIGHT));
        glyph_u(ctx, S3, S1, WORD);
        put_b(ctx, S3, V, GLYPH_ROW);
        li(ctx, S1, reg(ctx, S1) + 1);
        key_args(ctx, KEY_SHADOWS);
        fill(ctx);
        PSX_CALL(ctx, KEYED_VALUE, 0x80042020);
    }
    PSX_RESUME(0x80042020)
    PSX_BLOCK(ctx, 0x80042020, 4) {
        GAUGE_TRY(sh_at(ctx, V0, S3, CLUT));
        flag_args(ctx, S3, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80042030);
    }
    PSX_RESUME(0x80042030)
    PSX_BLOCK(ctx, 0x80042030, 3) {
        li(ctx, T0, reg(ctx, S1) < WORD_LENGTH ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80041F34, 0x8004203C);
    }
    PSX_RESUME(0x8004203C)
    PSX_BLOCK(ctx, 0x8004203C, 14) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80041EF0, 0x80042074);
    }
    PSX_RESUME(0x80042074)
    PSX_BLOCK(ctx, 0x80042074, 6) {
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004208C);
    }
    // second buffer loop: the other panel's word moved right, its shadows' y + 4
    PSX_RESUME(0x8004208C)
    PSX_BLOCK(ctx, 0x8004208C, 4) {
        li(ctx, S1, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004209C);
    }
    PSX_RESUME(0x8004209C)
    PSX_BLOCK(ctx, 0x8004209C, 13) {
        li(ctx, T0, moved_letter(reg(ctx, S0), reg(ctx, S1)));
        li(ctx, T1, 176 + 8 * reg(ctx, S1));
        GAUGE_TRY(sh_at(ctx, T1, T0, X));
        li(ctx, T2, moved_shadow(reg(ctx, S0), reg(ctx, S1)));
        li(ctx, T1, 180 + 8 * reg(ctx, S1));
        GAUGE_TRY(sh_at(ctx, T1, T2, X));
        GAUGE_TRY(lh_at(ctx, T3, T2, Y, false));
        li(ctx, T3, reg(ctx, T3) + 4);
        GAUGE_TRY(sh_at(ctx, T3, T2, Y));
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, T0, reg(ctx, S1) < MOVED_LENGTH ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8004209C, 0x800420D0);
    }
    PSX_RESUME(0x800420D0)
    PSX_BLOCK(ctx, 0x800420D0, 6) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8004208C, 0x800420E8);
    }
    // sound latch := 0 (the last store)
    PSX_RESUME(0x800420E8)
    PSX_BLOCK(ctx, 0x800420E8, 14) {
        sb_gp(ctx, ZERO, PANEL_LATCH);
        GAUGE_TRY(load_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        close_frame(ctx, BUILD_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 from the call on which the counter reaches 241. s0 the link index.
//@psx routine game_gauges::step_panel_c 0x80042120:0x204
//@psx game 0x80042120 game_gauges::step_panel_c
//@psx game-resume 0x80042140 game_gauges::step_panel_c
//@psx game-resume 0x80042150 game_gauges::step_panel_c
//@psx game-resume 0x800421B0 game_gauges::step_panel_c
//@psx game-resume 0x800421C0 game_gauges::step_panel_c
//@psx game-resume 0x800421C8 game_gauges::step_panel_c
//@psx game-resume 0x800421F8 game_gauges::step_panel_c
//@psx game-resume 0x80042208 game_gauges::step_panel_c
//@psx game-resume 0x80042210 game_gauges::step_panel_c
//@psx game-resume 0x80042238 game_gauges::step_panel_c
//@psx game-resume 0x80042248 game_gauges::step_panel_c
//@psx game-resume 0x80042250 game_gauges::step_panel_c
//@psx game-resume 0x80042278 game_gauges::step_panel_c
//@psx game-resume 0x80042288 game_gauges::step_panel_c
//@psx game-resume 0x800422B0 game_gauges::step_panel_c
//@psx game-resume 0x800422D8 game_gauges::step_panel_c
//@psx game-resume 0x800422EC game_gauges::step_panel_c
//@psx game-resume 0x80042304 game_gauges::step_panel_c
void step_panel_c(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PANEL_C_STEP)
    // frame; the first two calls link nothing
    PSX_BLOCK(ctx, 0x80042120, 8) {
        open_frame(ctx, STEP_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), STEP_SAVES, {S0, S1, RA}));
        GAUGE_TRY(lh_gp(ctx, V0, PANEL_COUNTER, true));
        li(ctx, T0, sreg(ctx, V0) < static_cast<int32_t>(QUIET_CALLS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800422D8, 0x80042140);
    }
    // links: P0-P6, R0-R6, F0-F3, G0-G3, the quad, the draw mode into entry 31
    PSX_RESUME(0x80042140)
    PSX_BLOCK(ctx, 0x80042140, 4) {
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042150);
    }
    PSX_RESUME(0x80042150)
    PSX_BLOCK(ctx, 0x80042150, 24) {
        GAUGE_TRY(link_args(ctx, LETTERS, 140, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x800421B0);
    }
    PSX_RESUME(0x800421B0)
    PSX_BLOCK(ctx, 0x800421B0, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < WORD_LENGTH ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80042150, 0x800421C0);
    }
    PSX_RESUME(0x800421C0)
    PSX_BLOCK(ctx, 0x800421C0, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800421C8);
    }
    PSX_RESUME(0x800421C8)
    PSX_BLOCK(ctx, 0x800421C8, 12) {
        GAUGE_TRY(link_args(ctx, SHADOWS, 140, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x800421F8);
    }
    PSX_RESUME(0x800421F8)
    PSX_BLOCK(ctx, 0x800421F8, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < WORD_LENGTH ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800421C8, 0x80042208);
    }
    PSX_RESUME(0x80042208)
    PSX_BLOCK(ctx, 0x80042208, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80042210);
    }
    PSX_RESUME(0x80042210)
    PSX_BLOCK(ctx, 0x80042210, 10) {
        GAUGE_TRY(link_args(ctx, MOVED_LETTERS, 80, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80042238);
    }
    PSX_RESUME(0x80042238)
    PSX_BLOCK(ctx, 0x80042238, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < MOVED_LENGTH ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80042210, 0x80042248);
    }
    PSX_RESUME(0x80042248)
    PSX_BLOCK(ctx, 0x80042248, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80042250);
    }
    PSX_RESUME(0x80042250)
    PSX_BLOCK(ctx, 0x80042250, 10) {
        GAUGE_TRY(link_args(ctx, MOVED_SHADOWS, 80, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80042278);
    }
    PSX_RESUME(0x80042278)
    PSX_BLOCK(ctx, 0x80042278, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < MOVED_LENGTH ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80042250, 0x80042288);
    }
    PSX_RESUME(0x80042288)
    PSX_BLOCK(ctx, 0x80042288, 10) {
        GAUGE_TRY(link_args(ctx, PANEL_QUAD, 36, 0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x800422B0);
    }
    PSX_RESUME(0x800422B0)
    PSX_BLOCK(ctx, 0x800422B0, 10) {
        GAUGE_TRY(link_args(ctx, PANEL_DRAW_MODE, 12, 0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x800422D8);
    }
    // counter + 1; v0 := the new value (signed 16-bit) >= 241
    PSX_RESUME(0x800422D8)
    PSX_BLOCK(ctx, 0x800422D8, 5) {
        GAUGE_TRY(step_counter(ctx, 1));
        fill(ctx);
        PSX_GOTO(ctx, 0x800422EC);
    }
    PSX_RESUME(0x800422EC)
    PSX_BLOCK(ctx, 0x800422EC, 6) {
        const int32_t c = counter_value(ctx);
        li(ctx, V0, c < static_cast<int32_t>(LAST_CALL) ? 1 : 0);
        li(ctx, V0, reg(ctx, V0) ^ 1);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042304);
    }
    PSX_RESUME(0x80042304)
    PSX_BLOCK(ctx, 0x80042304, 8) {
        GAUGE_TRY(load_regs(ctx, here(), STEP_SAVES, {S0, S1, RA}));
        close_frame(ctx, STEP_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
