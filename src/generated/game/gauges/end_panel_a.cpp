// Match-end panel A: a full-screen quad that fades in blue at two corners, sweeps them across
// and fades out with a sound, under a four-letter and a two-letter word with their shadows.
// The build resets the panel state all match-end panels share.
#include "end_panels.h"

namespace game_gauges {

using namespace rk;
using namespace panel_kit;

namespace {

constexpr uint32_t BUILD_FRAME = 64, STEP_FRAME = 32;
constexpr int16_t BUILD_SAVES = 0x28, STEP_SAVES = 0x10, WORD = 0x18, SHORT_WORD = 0x20;
constexpr uint32_t WORD_LETTERS = 0x80094000, WORD_SHADOWS = 0x800940A0, SHORT_LETTERS = 0x80093E98,
                   SHORT_SHADOWS = 0x80093F38;
constexpr uint32_t SCREEN_W = 320, SCREEN_H = 240;
constexpr uint32_t FADE_IN_STEP = 6, SWEEP_STEP = 6, FADE_OUT_STEP = 8, FULL = 255, SWEEP_END = 321;
constexpr uint32_t SOUND_VOICE = 2, SOUND_BANK = 2, SOUND_ID = 0x2D;
constexpr uint32_t FINISHED = 3;

uint32_t letter(uint32_t b, uint32_t j) { return WORD_LETTERS + 80 * b + 20 * j; }
uint32_t shadow(uint32_t b, uint32_t j) { return WORD_SHADOWS + 100 * b + 20 * j; }
uint32_t short_letter(uint32_t b, uint32_t j) { return SHORT_LETTERS + 80 * b + 20 * j; }
uint32_t short_shadow(uint32_t b, uint32_t j) { return SHORT_SHADOWS + 100 * b + 20 * j; }

// x, y, width 8, height 16 of a rectangle (8 instructions)
bool place(CPUState* ctx, uint32_t p, uint32_t x, uint32_t y)
{
    return put_h(ctx, p, X, x) && put_h(ctx, p, Y, y) && put_h(ctx, p, WIDTH, 8) && put_h(ctx, p, HEIGHT, 16);
}

// v0 := the current buffer; t0 := its quad
bool current_quad(CPUState* ctx)
{
    if (!lw_gp(ctx, V1, BUFFER_INDEX))
        return false;
    li(ctx, T0, quad_of(reg(ctx, V1)));
    return true;
}

} // namespace

// s0 buffer, s1 letter index, s2 the letter, s4 its shadow.
//@psx routine game_gauges::build_panel_a 0x80040BA8:0x3E8
//@psx game 0x80040BA8 game_gauges::build_panel_a
//@psx game-resume 0x80040C1C game_gauges::build_panel_a
//@psx game-resume 0x80040C38 game_gauges::build_panel_a
//@psx game-resume 0x80040C50 game_gauges::build_panel_a
//@psx game-resume 0x80040C5C game_gauges::build_panel_a
//@psx game-resume 0x80040C68 game_gauges::build_panel_a
//@psx game-resume 0x80040CD4 game_gauges::build_panel_a
//@psx game-resume 0x80040CF8 game_gauges::build_panel_a
//@psx game-resume 0x80040D10 game_gauges::build_panel_a
//@psx game-resume 0x80040D24 game_gauges::build_panel_a
//@psx game-resume 0x80040D30 game_gauges::build_panel_a
//@psx game-resume 0x80040D98 game_gauges::build_panel_a
//@psx game-resume 0x80040DA8 game_gauges::build_panel_a
//@psx game-resume 0x80040DB4 game_gauges::build_panel_a
//@psx game-resume 0x80040E00 game_gauges::build_panel_a
//@psx game-resume 0x80040E10 game_gauges::build_panel_a
//@psx game-resume 0x80040E24 game_gauges::build_panel_a
//@psx game-resume 0x80040E34 game_gauges::build_panel_a
//@psx game-resume 0x80040E40 game_gauges::build_panel_a
//@psx game-resume 0x80040EA8 game_gauges::build_panel_a
//@psx game-resume 0x80040EB8 game_gauges::build_panel_a
//@psx game-resume 0x80040EC4 game_gauges::build_panel_a
//@psx game-resume 0x80040F00 game_gauges::build_panel_a
//@psx game-resume 0x80040F10 game_gauges::build_panel_a
//@psx game-resume 0x80040F58 game_gauges::build_panel_a
void build_panel_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PANEL_A_BUILD)
    // frame; the two words into the frame byte by byte; match byte := 0
    PSX_BLOCK(ctx, 0x80040BA8, 29) {
        open_frame(ctx, BUILD_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, RA}));
        for (uint32_t i = 0; i < 5; ++i) {
            lb_gp(ctx, T0, PANEL_A_WORD + i, false);
            sb_at(ctx, T0, SP, static_cast<int16_t>(WORD + i));
        }
        for (uint32_t i = 0; i < 3; ++i) {
            lb_gp(ctx, T0, PANEL_A_SHORT_WORD + i, false);
            sb_at(ctx, T0, SP, static_cast<int16_t>(SHORT_WORD + i));
        }
        li(ctx, A0, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_MATCH_BYTE, 0x80040C1C);
    }
    PSX_RESUME(0x80040C1C)
    PSX_BLOCK(ctx, 0x80040C1C, 7) {
        sb_gp(ctx, ZERO, PANEL_STATE);
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80040C38);
    }
    // buffer loop: the quad
    PSX_RESUME(0x80040C38)
    PSX_BLOCK(ctx, 0x80040C38, 6) {
        li(ctx, S2, quad_of(reg(ctx, S0)));
        li(ctx, A0, reg(ctx, S2));
        fill(ctx);
        PSX_CALL(ctx, INIT_POLY_G4, 0x80040C50);
    }
    PSX_RESUME(0x80040C50)
    PSX_BLOCK(ctx, 0x80040C50, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80040C5C);
    }
    PSX_RESUME(0x80040C5C)
    PSX_BLOCK(ctx, 0x80040C5C, 3) {
        flag_args(ctx, S2, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80040C68);
    }
    // corners (0, 0), (320, 0), (0, 240), (320, 240), all black; the page
    PSX_RESUME(0x80040C68)
    PSX_BLOCK(ctx, 0x80040C68, 27) {
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QX0));
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QY0));
        li(ctx, T0, SCREEN_W);
        GAUGE_TRY(sh_at(ctx, T0, S2, QX1));
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QY1));
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QX2));
        li(ctx, T1, SCREEN_H);
        GAUGE_TRY(sh_at(ctx, T1, S2, QY2));
        GAUGE_TRY(sh_at(ctx, T0, S2, QX3));
        GAUGE_TRY(sh_at(ctx, T1, S2, QY3));
        for (uint32_t k = 0; k < 4; ++k)
            for (int16_t c = 0; c < 3; ++c)
                sb_at(ctx, ZERO, S2, static_cast<int16_t>(quad_colour(k) + c));
        page_args(ctx);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80040CD4);
    }
    PSX_RESUME(0x80040CD4)
    PSX_BLOCK(ctx, 0x80040CD4, 9) {
        GAUGE_TRY(mode_args(ctx, mode_of(reg(ctx, S0))));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80040CF8);
    }
    PSX_RESUME(0x80040CF8)
    PSX_BLOCK(ctx, 0x80040CF8, 6) {
        li(ctx, S1, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80040D10);
    }
    // four-letter word loop
    PSX_RESUME(0x80040D10)
    PSX_BLOCK(ctx, 0x80040D10, 5) {
        li(ctx, S2, letter(reg(ctx, S0), reg(ctx, S1)));
        flag_args(ctx, S2, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80040D24);
    }
    PSX_RESUME(0x80040D24)
    PSX_BLOCK(ctx, 0x80040D24, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80040D30);
    }
    PSX_RESUME(0x80040D30)
    PSX_BLOCK(ctx, 0x80040D30, 26) {
        GAUGE_TRY(place(ctx, S2, 100 + 8 * reg(ctx, S1), 100));
        glyph_u(ctx, S2, S1, WORD);
        put_b(ctx, S2, V, GLYPH_ROW);
        li(ctx, S4, shadow(reg(ctx, S0), reg(ctx, S1)));
        key_args(ctx, KEY_LETTERS);
        fill(ctx);
        PSX_CALL(ctx, KEYED_VALUE, 0x80040D98);
    }
    PSX_RESUME(0x80040D98)
    PSX_BLOCK(ctx, 0x80040D98, 4) {
        GAUGE_TRY(sh_at(ctx, V0, S2, CLUT));
        flag_args(ctx, S4, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80040DA8);
    }
    PSX_RESUME(0x80040DA8)
    PSX_BLOCK(ctx, 0x80040DA8, 3) {
        flag_args(ctx, S4, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80040DB4);
    }
    PSX_RESUME(0x80040DB4)
    PSX_BLOCK(ctx, 0x80040DB4, 19) {
        GAUGE_TRY(place(ctx, S4, 104 + 8 * reg(ctx, S1), 104));
        glyph_u(ctx, S4, S1, WORD);
        put_b(ctx, S4, V, GLYPH_ROW);
        key_args(ctx, KEY_SHADOWS);
        fill(ctx);
        PSX_CALL(ctx, KEYED_VALUE, 0x80040E00);
    }
    // addiu s1, 1; slti t0, s1, 4; bnez t0, loop; sh v0, clut(s4)
    PSX_RESUME(0x80040E00)
    PSX_BLOCK(ctx, 0x80040E00, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, T0, reg(ctx, S1) < 4 ? 1 : 0);
        steps(ctx, 1);
        GAUGE_TRY(sh_at(ctx, V0, S4, CLUT));
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80040D10, 0x80040E10);
    }
    PSX_RESUME(0x80040E10)
    PSX_BLOCK(ctx, 0x80040E10, 5) {
        li(ctx, S1, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80040E24);
    }
    // two-letter word loop
    PSX_RESUME(0x80040E24)
    PSX_BLOCK(ctx, 0x80040E24, 4) {
        li(ctx, S2, short_letter(reg(ctx, S0), reg(ctx, S1)));
        flag_args(ctx, S2, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80040E34);
    }
    PSX_RESUME(0x80040E34)
    PSX_BLOCK(ctx, 0x80040E34, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80040E40);
    }
    PSX_RESUME(0x80040E40)
    PSX_BLOCK(ctx, 0x80040E40, 26) {
        GAUGE_TRY(place(ctx, S2, 192 + 8 * reg(ctx, S1), 100));
        glyph_u(ctx, S2, S1, SHORT_WORD);
        put_b(ctx, S2, V, GLYPH_ROW);
        li(ctx, S4, short_shadow(reg(ctx, S0), reg(ctx, S1)));
        key_args(ctx, KEY_LETTERS);
        fill(ctx);
        PSX_CALL(ctx, KEYED_VALUE, 0x80040EA8);
    }
    PSX_RESUME(0x80040EA8)
    PSX_BLOCK(ctx, 0x80040EA8, 4) {
        GAUGE_TRY(sh_at(ctx, V0, S2, CLUT));
        flag_args(ctx, S4, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80040EB8);
    }
    PSX_RESUME(0x80040EB8)
    PSX_BLOCK(ctx, 0x80040EB8, 3) {
        flag_args(ctx, S4, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80040EC4);
    }
    // the shadow takes the letter's u and v
    PSX_RESUME(0x80040EC4)
    PSX_BLOCK(ctx, 0x80040EC4, 15) {
        GAUGE_TRY(put_h(ctx, S4, X, 196 + 8 * reg(ctx, S1)));
        GAUGE_TRY(put_h(ctx, S4, Y, 108));
        lb_at(ctx, T0, S2, U, false);
        sb_at(ctx, T0, S4, U);
        lb_at(ctx, T1, S2, V, false);
        sb_at(ctx, T1, S4, V);
        GAUGE_TRY(put_h(ctx, S4, WIDTH, 8));
        GAUGE_TRY(put_h(ctx, S4, HEIGHT, 16));
        key_args(ctx, KEY_SHADOWS);
        PSX_CALL(ctx, KEYED_VALUE, 0x80040F00);
    }
    PSX_RESUME(0x80040F00)
    PSX_BLOCK(ctx, 0x80040F00, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, T0, reg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 1);
        GAUGE_TRY(sh_at(ctx, V0, S4, CLUT));
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80040E24, 0x80040F10);
    }
    PSX_RESUME(0x80040F10)
    PSX_BLOCK(ctx, 0x80040F10, 18) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80040C38, 0x80040F58);
    }
    // sound latch := 0 (the last store)
    PSX_RESUME(0x80040F58)
    PSX_BLOCK(ctx, 0x80040F58, 14) {
        sb_gp(ctx, ZERO, PANEL_LATCH);
        GAUGE_TRY(load_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, RA}));
        close_frame(ctx, BUILD_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the state is finished (nothing linked), else 0. s0 the link index.
//@psx routine game_gauges::step_panel_a 0x80040F90:0x4A0
//@psx game 0x80040F90 game_gauges::step_panel_a
//@psx game-resume 0x80040FB0 game_gauges::step_panel_a
//@psx game-resume 0x80040FBC game_gauges::step_panel_a
//@psx game-resume 0x80040FC4 game_gauges::step_panel_a
//@psx game-resume 0x80040FCC game_gauges::step_panel_a
//@psx game-resume 0x80040FD4 game_gauges::step_panel_a
//@psx game-resume 0x8004100C game_gauges::step_panel_a
//@psx game-resume 0x80041024 game_gauges::step_panel_a
//@psx game-resume 0x8004107C game_gauges::step_panel_a
//@psx game-resume 0x80041094 game_gauges::step_panel_a
//@psx game-resume 0x800410E4 game_gauges::step_panel_a
//@psx game-resume 0x80041134 game_gauges::step_panel_a
//@psx game-resume 0x8004116C game_gauges::step_panel_a
//@psx game-resume 0x80041178 game_gauges::step_panel_a
//@psx game-resume 0x80041190 game_gauges::step_panel_a
//@psx game-resume 0x800411E0 game_gauges::step_panel_a
//@psx game-resume 0x80041230 game_gauges::step_panel_a
//@psx game-resume 0x8004126C game_gauges::step_panel_a
//@psx game-resume 0x800412A8 game_gauges::step_panel_a
//@psx game-resume 0x800412B0 game_gauges::step_panel_a
//@psx game-resume 0x800412E0 game_gauges::step_panel_a
//@psx game-resume 0x800412F0 game_gauges::step_panel_a
//@psx game-resume 0x800412F8 game_gauges::step_panel_a
//@psx game-resume 0x80041328 game_gauges::step_panel_a
//@psx game-resume 0x80041338 game_gauges::step_panel_a
//@psx game-resume 0x80041340 game_gauges::step_panel_a
//@psx game-resume 0x80041368 game_gauges::step_panel_a
//@psx game-resume 0x80041378 game_gauges::step_panel_a
//@psx game-resume 0x80041380 game_gauges::step_panel_a
//@psx game-resume 0x800413B0 game_gauges::step_panel_a
//@psx game-resume 0x800413C0 game_gauges::step_panel_a
//@psx game-resume 0x800413E8 game_gauges::step_panel_a
//@psx game-resume 0x80041410 game_gauges::step_panel_a
//@psx game-resume 0x80041414 game_gauges::step_panel_a
void step_panel_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PANEL_A_STEP)
    // frame; the state: 1 sweep, 0 fade-in, 2 fade-out, 3 finish, others only link
    PSX_BLOCK(ctx, 0x80040F90, 8) {
        open_frame(ctx, STEP_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), STEP_SAVES, {S0, S1, RA}));
        lb_gp(ctx, V1, PANEL_STATE, false);
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80041094, 0x80040FB0);
    }
    // slti t0, v1, 2; bnez t0, fade-in; li v0, 2
    PSX_RESUME(0x80040FB0)
    PSX_BLOCK(ctx, 0x80040FB0, 3) {
        li(ctx, T0, reg(ctx, V1) < 2 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80040FD4, 0x80040FBC);
    }
    // beq v1, v0, fade-out; li v0, 3
    PSX_RESUME(0x80040FBC)
    PSX_BLOCK(ctx, 0x80040FBC, 2) {
        const bool fade_out = reg(ctx, V1) == reg(ctx, V0);
        steps(ctx, 1);
        li(ctx, V0, FINISHED);
        PSX_BRANCH(ctx, fade_out, 0x8004116C, 0x80040FC4);
    }
    // bne v1, v0, link tail; nop
    PSX_RESUME(0x80040FC4)
    PSX_BLOCK(ctx, 0x80040FC4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800412A8, 0x80040FCC);
    }
    // finish: j out; li v0, 1
    PSX_RESUME(0x80040FCC)
    PSX_BLOCK(ctx, 0x80040FCC, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80041414);
    }
    // fade-in: c + 6; at 255 or more the clamp
    PSX_RESUME(0x80040FD4)
    PSX_BLOCK(ctx, 0x80040FD4, 14) {
        GAUGE_TRY(step_counter(ctx, FADE_IN_STEP));
        const bool below = counter_value(ctx) < static_cast<int32_t>(FULL);
        fill(ctx);
        PSX_BRANCH(ctx, below, 0x80041024, 0x8004100C);
    }
    PSX_RESUME(0x8004100C)
    PSX_BLOCK(ctx, 0x8004100C, 6) {
        li(ctx, V0, FULL);
        GAUGE_TRY(sh_gp(ctx, V0, PANEL_COUNTER));
        li(ctx, V0, 1);
        sb_gp(ctx, V0, PANEL_STATE);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041024);
    }
    // blue of vertices 0 and 3 := the counter read back; state left: counter := 0
    PSX_RESUME(0x80041024)
    PSX_BLOCK(ctx, 0x80041024, 22) {
        GAUGE_TRY(current_quad(ctx));
        GAUGE_TRY(lh_gp(ctx, V0, PANEL_COUNTER, false));
        sb_at(ctx, V0, T0, QB0);
        sb_at(ctx, V0, T0, QB3);
        lb_gp(ctx, V1, PANEL_STATE, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800412A8, 0x8004107C);
    }
    PSX_RESUME(0x8004107C)
    PSX_BLOCK(ctx, 0x8004107C, 6) {
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x800412A8);
    }
    // sweep: c + 6; vertex 0 := (c, c), vertex 3 := (320 - c, 240 - c)
    PSX_RESUME(0x80041094)
    PSX_BLOCK(ctx, 0x80041094, 20) {
        GAUGE_TRY(step_counter(ctx, SWEEP_STEP));
        li(ctx, T2, reg(ctx, V0));
        GAUGE_TRY(current_quad(ctx));
        GAUGE_TRY(sh_at(ctx, T2, T0, QX0));
        GAUGE_TRY(sh_at(ctx, T2, T0, QY0));
        fill(ctx);
        PSX_GOTO(ctx, 0x800410E4);
    }
    PSX_RESUME(0x800410E4)
    PSX_BLOCK(ctx, 0x800410E4, 20) {
        li(ctx, T1, SCREEN_W - reg(ctx, T2));
        GAUGE_TRY(sh_at(ctx, T1, T0, QX3));
        li(ctx, T1, SCREEN_H - reg(ctx, T2));
        GAUGE_TRY(sh_at(ctx, T1, T0, QY3));
        li(ctx, V0, reg(ctx, T2));
        const bool below = counter_value(ctx) < static_cast<int32_t>(SWEEP_END);
        fill(ctx);
        PSX_BRANCH(ctx, below, 0x800412A8, 0x80041134);
    }
    PSX_RESUME(0x80041134)
    PSX_BLOCK(ctx, 0x80041134, 14) {
        li(ctx, V0, 2);
        sb_gp(ctx, V0, PANEL_STATE);
        li(ctx, V0, FULL);
        GAUGE_TRY(sh_gp(ctx, V0, PANEL_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x800412A8);
    }
    // fade-out: the sound once per build
    PSX_RESUME(0x8004116C)
    PSX_BLOCK(ctx, 0x8004116C, 3) {
        lb_gp(ctx, V1, PANEL_LATCH, false);
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80041190, 0x80041178);
    }
    PSX_RESUME(0x80041178)
    PSX_BLOCK(ctx, 0x80041178, 6) {
        sb_gp(ctx, V0, PANEL_LATCH);
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        li(ctx, A2, SOUND_ID);
        fill(ctx);
        PSX_CALL(ctx, PLAY_SOUND, 0x80041190);
    }
    PSX_RESUME(0x80041190)
    PSX_BLOCK(ctx, 0x80041190, 20) {
        GAUGE_TRY(step_counter(ctx, -static_cast<int32_t>(FADE_OUT_STEP)));
        const bool above = counter_value(ctx) > 0;
        fill(ctx);
        PSX_BRANCH(ctx, above, 0x80041230, 0x800411E0);
    }
    PSX_RESUME(0x800411E0)
    PSX_BLOCK(ctx, 0x800411E0, 20) {
        lb_gp(ctx, V1, PANEL_STATE, false);
        li(ctx, V1, reg(ctx, V1) + 1);
        sb_gp(ctx, V1, PANEL_STATE);
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041230);
    }
    PSX_RESUME(0x80041230)
    PSX_BLOCK(ctx, 0x80041230, 15) {
        GAUGE_TRY(current_quad(ctx));
        GAUGE_TRY(lh_gp(ctx, V0, PANEL_COUNTER, false));
        fill(ctx);
        PSX_GOTO(ctx, 0x8004126C);
    }
    PSX_RESUME(0x8004126C)
    PSX_BLOCK(ctx, 0x8004126C, 15) {
        sb_at(ctx, V0, T0, QB0);
        sb_at(ctx, V0, T0, QB3);
        fill(ctx);
        PSX_GOTO(ctx, 0x800412A8);
    }
    // link tail: L0-L3, H0-H3, M0-M1, N0-N1, the quad, the draw mode into entry 31
    PSX_RESUME(0x800412A8)
    PSX_BLOCK(ctx, 0x800412A8, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800412B0);
    }
    PSX_RESUME(0x800412B0)
    PSX_BLOCK(ctx, 0x800412B0, 12) {
        GAUGE_TRY(link_args(ctx, WORD_LETTERS, 80, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x800412E0);
    }
    PSX_RESUME(0x800412E0)
    PSX_BLOCK(ctx, 0x800412E0, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 4 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800412B0, 0x800412F0);
    }
    PSX_RESUME(0x800412F0)
    PSX_BLOCK(ctx, 0x800412F0, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800412F8);
    }
    PSX_RESUME(0x800412F8)
    PSX_BLOCK(ctx, 0x800412F8, 12) {
        GAUGE_TRY(link_args(ctx, WORD_SHADOWS, 100, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80041328);
    }
    PSX_RESUME(0x80041328)
    PSX_BLOCK(ctx, 0x80041328, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 4 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800412F8, 0x80041338);
    }
    PSX_RESUME(0x80041338)
    PSX_BLOCK(ctx, 0x80041338, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80041340);
    }
    PSX_RESUME(0x80041340)
    PSX_BLOCK(ctx, 0x80041340, 10) {
        GAUGE_TRY(link_args(ctx, SHORT_LETTERS, 80, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80041368);
    }
    PSX_RESUME(0x80041368)
    PSX_BLOCK(ctx, 0x80041368, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80041340, 0x80041378);
    }
    PSX_RESUME(0x80041378)
    PSX_BLOCK(ctx, 0x80041378, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80041380);
    }
    PSX_RESUME(0x80041380)
    PSX_BLOCK(ctx, 0x80041380, 12) {
        GAUGE_TRY(link_args(ctx, SHORT_SHADOWS, 100, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x800413B0);
    }
    PSX_RESUME(0x800413B0)
    PSX_BLOCK(ctx, 0x800413B0, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80041380, 0x800413C0);
    }
    PSX_RESUME(0x800413C0)
    PSX_BLOCK(ctx, 0x800413C0, 10) {
        GAUGE_TRY(link_args(ctx, PANEL_QUAD, 36, 0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x800413E8);
    }
    PSX_RESUME(0x800413E8)
    PSX_BLOCK(ctx, 0x800413E8, 10) {
        GAUGE_TRY(link_args(ctx, PANEL_DRAW_MODE, 12, 0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80041410);
    }
    PSX_RESUME(0x80041410)
    PSX_BLOCK(ctx, 0x80041410, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80041414);
    }
    PSX_RESUME(0x80041414)
    PSX_BLOCK(ctx, 0x80041414, 7) {
        GAUGE_TRY(load_regs(ctx, here(), STEP_SAVES, {S0, S1, RA}));
        close_frame(ctx, STEP_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
