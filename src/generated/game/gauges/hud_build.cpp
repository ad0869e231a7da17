// The match HUD build: every packet of the timer panel, clock hand, timer digit, untimed glyph,
// portraits, gauge frames, side labels, gauge tiles and round-win marks in both display buffers,
// and both sides' vitality and shown values full. Links nothing.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

// Packet fields.
constexpr int16_t R = 4, G = 5, B = 6, X = 8, Y = 0xA, U = 0xC, V = 0xD, CLUT = 0xE, PAGE = 0x16, RECT_W = 0x10,
                  RECT_H = 0x12, TILE_W = 0xC, TILE_H = 0xE;
constexpr int16_t corner_x(int k) { return static_cast<int16_t>(0x08 + 8 * k); }
constexpr int16_t corner_y(int k) { return static_cast<int16_t>(0x0A + 8 * k); }
constexpr int16_t corner_u(int k) { return static_cast<int16_t>(0x0C + 8 * k); }
constexpr int16_t corner_v(int k) { return static_cast<int16_t>(0x0D + 8 * k); }

constexpr uint32_t DM_SIZE = 12, RECT_SIZE = 20, POLY_SIZE = 40, TILE_SIZE = 16, SPRITE_SIZE = 16;
constexpr uint32_t KEY_HUD = 0x7A, KEY_GLYPHS = 0x6F, KEY_DIGITS = 0x71;
constexpr int16_t LOCAL_U = 0x18, LOCAL_V = 0x19, PASS = 0x1C, FIFTH_ARG = 0x10;
constexpr uint32_t FRAME = 0x80;
constexpr uint32_t FULL = 188;

// Stack layout of the saved registers.
constexpr int16_t SAVES = 0x58;

// The four tile groups in the order they are initialised, with their colours.
struct TileGroup {
    uint32_t base, r, g, b;
};
constexpr TileGroup TILE_GROUPS[] = {
    {TILES_LAYER0, 255, 255, 0}, {TILES_LAG1, 255, 0, 0}, {TILES_LAG0, 255, 0, 0}, {TILES_LAYER1, 0, 255, 0}};

uint32_t pass_of(CPUState* ctx) { return reg(ctx, S0); }

// li rt, value; sh rt, off(base)
bool put_h(CPUState* ctx, uint32_t rt, uint32_t value, uint32_t base, int16_t off)
{
    li(ctx, rt, value);
    return sh_at(ctx, rt, base, off);
}

// li rt, value; sb rt, off(base)
void put_b(CPUState* ctx, uint32_t rt, uint32_t value, uint32_t base, int16_t off)
{
    li(ctx, rt, value);
    sb_at(ctx, rt, base, off);
}

// sb colour, r/g/b(base)
void colour(CPUState* ctx, uint32_t colour_reg, uint32_t base)
{
    sb_at(ctx, colour_reg, base, R);
    sb_at(ctx, colour_reg, base, G);
    sb_at(ctx, colour_reg, base, B);
}

// Draw-mode call: a0 packet; a1 = a2 = 0; a3 page; sw zero, 0x10(sp); jal
bool draw_mode_args(CPUState* ctx, uint32_t packet, uint32_t page_reg)
{
    li(ctx, A0, packet);
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    li(ctx, A3, reg(ctx, page_reg));
    return sw_at(ctx, ZERO, SP, FIFTH_ARG);
}

// Texture-page call: a0 = 0, a1 rate, a2 x, a3 y
void page_args(CPUState* ctx, uint32_t rate, uint32_t x, uint32_t y)
{
    li(ctx, A0, 0);
    li(ctx, A1, rate);
    li(ctx, A2, x);
    li(ctx, A3, y);
}

// Corner halves of a 4-point polygon: (x0, y0) top left, (x1, y1) bottom right of the square.
bool corners(CPUState* ctx, uint32_t base, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom)
{
    return put_h(ctx, T0, left, base, corner_x(0)) && sh_at(ctx, T0, base, corner_x(2)) &&
           put_h(ctx, T0, right, base, corner_x(1)) && sh_at(ctx, T0, base, corner_x(3)) &&
           put_h(ctx, T0, top, base, corner_y(0)) && sh_at(ctx, T0, base, corner_y(1)) &&
           put_h(ctx, T0, bottom, base, corner_y(2)) && sh_at(ctx, T0, base, corner_y(3));
}

// Texture bytes of a 4-point polygon: u left/right, v top/bottom.
void texels(CPUState* ctx, uint32_t base, uint32_t u_left, uint32_t u_right, uint32_t v_top, uint32_t v_bottom)
{
    put_b(ctx, T0, u_left, base, corner_u(0));
    sb_at(ctx, T0, base, corner_u(2));
    put_b(ctx, T0, u_right, base, corner_u(1));
    sb_at(ctx, T0, base, corner_u(3));
    put_b(ctx, T0, v_top, base, corner_v(0));
    sb_at(ctx, T0, base, corner_v(1));
    put_b(ctx, T0, v_bottom, base, corner_v(2));
    sb_at(ctx, T0, base, corner_v(3));
}

// A portrait rectangle: colour 127, (x, 24), 32 x 32, u 220, v 223.
bool portrait(CPUState* ctx, uint32_t base, uint32_t x)
{
    colour(ctx, S4, base);
    if (!put_h(ctx, T0, x, base, X) || !put_h(ctx, T0, 24, base, Y) || !put_h(ctx, T0, 32, base, RECT_W) ||
        !sh_at(ctx, T0, base, RECT_H))
        return false;
    put_b(ctx, T0, 220, base, U);
    put_b(ctx, T0, 223, base, V);
    return true;
}

} // namespace

// s0 the pass (buffer b; side b in pass 2), s1 CLUT of record 0x7A, s2 page P1, s3 128, s4 127,
// s5 side, s6 mark (pass 3: 3 x side + mark), s7 the next pass, fp the packet in hand.
//@psx routine game_gauges::build_match_hud 0x80043044:0x9C8
//@psx game 0x80043044 game_gauges::build_match_hud
//@psx game-resume 0x8004307C game_gauges::build_match_hud
//@psx game-resume 0x80043094 game_gauges::build_match_hud
//@psx game-resume 0x800430B8 game_gauges::build_match_hud
//@psx game-resume 0x800430CC game_gauges::build_match_hud
//@psx game-resume 0x80043120 game_gauges::build_match_hud
//@psx game-resume 0x80043140 game_gauges::build_match_hud
//@psx game-resume 0x80043154 game_gauges::build_match_hud
//@psx game-resume 0x80043174 game_gauges::build_match_hud
//@psx game-resume 0x80043188 game_gauges::build_match_hud
//@psx game-resume 0x80043198 game_gauges::build_match_hud
//@psx game-resume 0x800431E0 game_gauges::build_match_hud
//@psx game-resume 0x800431F8 game_gauges::build_match_hud
//@psx game-resume 0x80043204 game_gauges::build_match_hud
//@psx game-resume 0x80043210 game_gauges::build_match_hud
//@psx game-resume 0x800432B0 game_gauges::build_match_hud
//@psx game-resume 0x800432C4 game_gauges::build_match_hud
//@psx game-resume 0x800432D0 game_gauges::build_match_hud
//@psx game-resume 0x800432DC game_gauges::build_match_hud
//@psx game-resume 0x800432FC game_gauges::build_match_hud
//@psx game-resume 0x8004330C game_gauges::build_match_hud
//@psx game-resume 0x80043358 game_gauges::build_match_hud
//@psx game-resume 0x800433D4 game_gauges::build_match_hud
//@psx game-resume 0x800433F4 game_gauges::build_match_hud
//@psx game-resume 0x80043408 game_gauges::build_match_hud
//@psx game-resume 0x80043454 game_gauges::build_match_hud
//@psx game-resume 0x80043474 game_gauges::build_match_hud
//@psx game-resume 0x80043488 game_gauges::build_match_hud
//@psx game-resume 0x800434CC game_gauges::build_match_hud
//@psx game-resume 0x80043514 game_gauges::build_match_hud
//@psx game-resume 0x80043544 game_gauges::build_match_hud
//@psx game-resume 0x8004354C game_gauges::build_match_hud
//@psx game-resume 0x80043594 game_gauges::build_match_hud
//@psx game-resume 0x800435AC game_gauges::build_match_hud
//@psx game-resume 0x800435C0 game_gauges::build_match_hud
//@psx game-resume 0x800435E4 game_gauges::build_match_hud
//@psx game-resume 0x800435F0 game_gauges::build_match_hud
//@psx game-resume 0x800435FC game_gauges::build_match_hud
//@psx game-resume 0x80043668 game_gauges::build_match_hud
//@psx game-resume 0x8004367C game_gauges::build_match_hud
//@psx game-resume 0x80043688 game_gauges::build_match_hud
//@psx game-resume 0x8004369C game_gauges::build_match_hud
//@psx game-resume 0x800436B0 game_gauges::build_match_hud
//@psx game-resume 0x8004375C game_gauges::build_match_hud
//@psx game-resume 0x80043908 game_gauges::build_match_hud
//@psx game-resume 0x80043910 game_gauges::build_match_hud
//@psx game-resume 0x80043918 game_gauges::build_match_hud
//@psx game-resume 0x80043920 game_gauges::build_match_hud
//@psx game-resume 0x80043924 game_gauges::build_match_hud
//@psx game-resume 0x80043938 game_gauges::build_match_hud
//@psx game-resume 0x80043950 game_gauges::build_match_hud
//@psx game-resume 0x80043964 game_gauges::build_match_hud
//@psx game-resume 0x8004396C game_gauges::build_match_hud
//@psx game-resume 0x80043980 game_gauges::build_match_hud
//@psx game-resume 0x800439B0 game_gauges::build_match_hud
//@psx game-resume 0x800439C0 game_gauges::build_match_hud
//@psx game-resume 0x800439D8 game_gauges::build_match_hud
void build_match_hud(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HUD_BUILD)
    // frame, saves; CLUT A := keyed value (0x7A, 2)
    PSX_BLOCK(ctx, 0x80043044, 14) {
        open_frame(ctx, FRAME);
        GAUGE_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, A0, KEY_HUD);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x8004307C);
    }
    // P1 := page (0, 0, 0x2C0, 0x6D)
    PSX_RESUME(0x8004307C)
    PSX_BLOCK(ctx, 0x8004307C, 6) {
        li(ctx, S1, reg(ctx, V0));
        page_args(ctx, 0, 0x2C0, 0x6D);
        steps(ctx, 1);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80043094);
    }
    // pass 1 from buffer 0
    PSX_RESUME(0x80043094)
    PSX_BLOCK(ctx, 0x80043094, 9) {
        li(ctx, S2, reg(ctx, V0));
        li(ctx, S3, 128);
        li(ctx, S4, 127);
        GAUGE_TRY(sw_at(ctx, ZERO, SP, PASS));
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x800430B8);
    }
    // pass 1 loop: the timer panel
    PSX_RESUME(0x800430B8)
    PSX_BLOCK(ctx, 0x800430B8, 5) {
        li(ctx, FP, TIMER_PANEL + RECT_SIZE * pass_of(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE, 0x800430CC);
    }
    PSX_RESUME(0x800430CC)
    PSX_BLOCK(ctx, 0x800430CC, 21) {
        colour(ctx, S3, FP);
        GAUGE_TRY(put_h(ctx, T0, 136, FP, X));
        GAUGE_TRY(put_h(ctx, T0, 24, FP, Y));
        GAUGE_TRY(put_h(ctx, T0, 48, FP, RECT_W));
        sb_at(ctx, ZERO, FP, U);
        put_b(ctx, T0, 109, FP, V);
        GAUGE_TRY(sh_at(ctx, S1, FP, CLUT));
        page_args(ctx, 1, 0x398, 0x78);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80043120);
    }
    // panel height; the frame draw mode with P2
    PSX_RESUME(0x80043120)
    PSX_BLOCK(ctx, 0x80043120, 8) {
        GAUGE_TRY(put_h(ctx, T0, 40, FP, RECT_H));
        GAUGE_TRY(draw_mode_args(ctx, FRAME_MODE + DM_SIZE * pass_of(ctx), V0));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80043140);
    }
    PSX_RESUME(0x80043140)
    PSX_BLOCK(ctx, 0x80043140, 5) {
        page_args(ctx, 1, 0xC0, 0x1E0);
        steps(ctx, 1);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80043154);
    }
    PSX_RESUME(0x80043154)
    PSX_BLOCK(ctx, 0x80043154, 8) {
        GAUGE_TRY(draw_mode_args(ctx, GLYPH_MODE + DM_SIZE * pass_of(ctx), V0));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80043174);
    }
    // the untimed glyph
    PSX_RESUME(0x80043174)
    PSX_BLOCK(ctx, 0x80043174, 5) {
        li(ctx, FP, UNTIMED_GLYPH + RECT_SIZE * pass_of(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE, 0x80043188);
    }
    // li a0, 0x5A; addiu a1, sp, 0x18; jal font glyph; addiu a2, sp, 0x19
    PSX_RESUME(0x80043188)
    PSX_BLOCK(ctx, 0x80043188, 4) {
        li(ctx, A0, 0x5A);
        li(ctx, A1, reg(ctx, SP) + LOCAL_U);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + LOCAL_V);
        PSX_CALL(ctx, FONT_GLYPH, 0x80043198);
    }
    PSX_RESUME(0x80043198)
    PSX_BLOCK(ctx, 0x80043198, 18) {
        lb_at(ctx, T0, SP, LOCAL_U, false);
        lb_at(ctx, T1, SP, LOCAL_V, false);
        sb_at(ctx, T0, FP, U);
        sb_at(ctx, T1, FP, V);
        GAUGE_TRY(put_h(ctx, T0, 8, FP, RECT_W));
        GAUGE_TRY(put_h(ctx, T0, 16, FP, RECT_H));
        colour(ctx, S4, FP);
        GAUGE_TRY(put_h(ctx, T0, 156, FP, X));
        li(ctx, A0, KEY_GLYPHS);
        steps(ctx, 1);
        li(ctx, A1, 2);
        fill(ctx);
        PSX_CALL(ctx, KEYED_VALUE, 0x800431E0);
    }
    // CLUT B; the clock hand
    PSX_RESUME(0x800431E0)
    PSX_BLOCK(ctx, 0x800431E0, 6) {
        GAUGE_TRY(sh_at(ctx, V0, FP, CLUT));
        GAUGE_TRY(put_h(ctx, T0, 48, FP, Y));
        li(ctx, FP, CLOCK_HAND + POLY_SIZE * pass_of(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, INIT_POLY_FT4, 0x800431F8);
    }
    PSX_RESUME(0x800431F8)
    PSX_BLOCK(ctx, 0x800431F8, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80043204);
    }
    PSX_RESUME(0x80043204)
    PSX_BLOCK(ctx, 0x80043204, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80043210);
    }
    // the hand's square and texels, CLUT A, P1; the panel draw mode with P1
    PSX_RESUME(0x80043210)
    PSX_BLOCK(ctx, 0x80043210, 40) {
        colour(ctx, S3, FP);
        GAUGE_TRY(corners(ctx, FP, 136, 183, 16, 63));
        texels(ctx, FP, 80, 127, 93, 140);
        GAUGE_TRY(sh_at(ctx, S1, FP, CLUT));
        GAUGE_TRY(sh_at(ctx, S2, FP, PAGE));
        GAUGE_TRY(draw_mode_args(ctx, PANEL_MODE + DM_SIZE * pass_of(ctx), S2));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x800432B0);
    }
    // the timer digit
    PSX_RESUME(0x800432B0)
    PSX_BLOCK(ctx, 0x800432B0, 5) {
        li(ctx, FP, TIMER_DIGIT + POLY_SIZE * pass_of(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        fill(ctx);
        PSX_CALL(ctx, INIT_POLY_FT4, 0x800432C4);
    }
    PSX_RESUME(0x800432C4)
    PSX_BLOCK(ctx, 0x800432C4, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x800432D0);
    }
    PSX_RESUME(0x800432D0)
    PSX_BLOCK(ctx, 0x800432D0, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800432DC);
    }
    PSX_RESUME(0x800432DC)
    PSX_BLOCK(ctx, 0x800432DC, 8) {
        colour(ctx, S4, FP);
        page_args(ctx, 0, 0xC0, 0x1F0);
        steps(ctx, 1);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800432FC);
    }
    // P4; CLUT C := keyed value (0x71, 2)
    PSX_RESUME(0x800432FC)
    PSX_BLOCK(ctx, 0x800432FC, 4) {
        GAUGE_TRY(sh_at(ctx, V0, FP, PAGE));
        li(ctx, A0, KEY_DIGITS);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x8004330C);
    }
    // CLUT C, the digit's corners; the glyph of digit 3
    PSX_RESUME(0x8004330C)
    PSX_BLOCK(ctx, 0x8004330C, 19) {
        GAUGE_TRY(sh_at(ctx, V0, FP, CLUT));
        GAUGE_TRY(corners(ctx, FP, 156, 164, 48, 64));
        li(ctx, A0, 3);
        li(ctx, A1, reg(ctx, SP) + LOCAL_U);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + LOCAL_V);
        fill(ctx);
        PSX_CALL(ctx, DIGIT_GLYPH, 0x80043358);
    }
    // texels (u, v) .. (u + 7, v + 15); the pass counted; P5
    PSX_RESUME(0x80043358)
    PSX_BLOCK(ctx, 0x80043358, 31) {
        lb_at(ctx, T0, SP, LOCAL_U, false);
        lb_at(ctx, T1, SP, LOCAL_V, false);
        li(ctx, T2, reg(ctx, T0) + 7);
        li(ctx, T3, reg(ctx, T1) + 15);
        sb_at(ctx, T0, FP, corner_u(0));
        sb_at(ctx, T1, FP, corner_v(0));
        sb_at(ctx, T2, FP, corner_u(1));
        sb_at(ctx, T1, FP, corner_v(1));
        sb_at(ctx, T0, FP, corner_u(2));
        sb_at(ctx, T3, FP, corner_v(2));
        sb_at(ctx, T2, FP, corner_u(3));
        sb_at(ctx, T3, FP, corner_v(3));
        GAUGE_TRY(lw_at(ctx, S7, SP, PASS));
        li(ctx, S7, reg(ctx, S7) + 1);
        GAUGE_TRY(sw_at(ctx, S7, SP, PASS));
        page_args(ctx, 0, 0x2F7, 0x1DF);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800433D4);
    }
    PSX_RESUME(0x800433D4)
    PSX_BLOCK(ctx, 0x800433D4, 8) {
        GAUGE_TRY(draw_mode_args(ctx, PORTRAIT_0_MODE + DM_SIZE * pass_of(ctx), V0));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x800433F4);
    }
    PSX_RESUME(0x800433F4)
    PSX_BLOCK(ctx, 0x800433F4, 5) {
        li(ctx, FP, PORTRAIT_0 + RECT_SIZE * pass_of(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE, 0x80043408);
    }
    PSX_RESUME(0x80043408)
    PSX_BLOCK(ctx, 0x80043408, 19) {
        GAUGE_TRY(portrait(ctx, FP, 2));
        page_args(ctx, 0, 0x3F7, 0x1DF);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80043454);
    }
    PSX_RESUME(0x80043454)
    PSX_BLOCK(ctx, 0x80043454, 8) {
        GAUGE_TRY(draw_mode_args(ctx, PORTRAIT_1_MODE + DM_SIZE * pass_of(ctx), V0));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80043474);
    }
    PSX_RESUME(0x80043474)
    PSX_BLOCK(ctx, 0x80043474, 5) {
        li(ctx, FP, PORTRAIT_1 + RECT_SIZE * pass_of(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE, 0x80043488);
    }
    // portrait 1; another pass while the count is below 2 (move s0, s7 in the delay slot)
    PSX_RESUME(0x80043488)
    PSX_BLOCK(ctx, 0x80043488, 17) {
        GAUGE_TRY(portrait(ctx, FP, 288));
        li(ctx, T0, sreg(ctx, S7) < 2 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, S7));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800430B8, 0x800434CC);
    }
    // pass 2 from buffer 0
    PSX_RESUME(0x800434CC)
    PSX_BLOCK(ctx, 0x800434CC, 18) {
        GAUGE_TRY(sw_at(ctx, ZERO, SP, PASS));
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80043514);
    }
    // buffer loop: side 0's gauge frame first
    PSX_RESUME(0x80043514)
    PSX_BLOCK(ctx, 0x80043514, 12) {
        li(ctx, S5, 0);
        li(ctx, FP, GAUGE_FRAMES + RECT_SIZE * pass_of(ctx));
        fill(ctx);
        PSX_GOTO(ctx, 0x80043544);
    }
    // side loop: jal init; move a0, fp
    PSX_RESUME(0x80043544)
    PSX_BLOCK(ctx, 0x80043544, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, INIT_SPRITE, 0x8004354C);
    }
    PSX_RESUME(0x8004354C)
    PSX_BLOCK(ctx, 0x8004354C, 18) {
        colour(ctx, S3, FP);
        put_b(ctx, T0, 96, FP, U);
        put_b(ctx, T0, 120, FP, V);
        GAUGE_TRY(put_h(ctx, T0, 104, FP, RECT_W));
        GAUGE_TRY(put_h(ctx, T0, 15, FP, RECT_H));
        GAUGE_TRY(sh_at(ctx, S1, FP, CLUT));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x800435AC, 0x80043594);
    }
    PSX_RESUME(0x80043594)
    PSX_BLOCK(ctx, 0x80043594, 6) {
        li(ctx, T0, 36);
        fill(ctx);
        PSX_GOTO(ctx, 0x800435C0);
    }
    PSX_RESUME(0x800435AC)
    PSX_BLOCK(ctx, 0x800435AC, 5) {
        li(ctx, T0, 182);
        fill(ctx);
        PSX_GOTO(ctx, 0x800435C0);
    }
    // x, y 32; the side label
    PSX_RESUME(0x800435C0)
    PSX_BLOCK(ctx, 0x800435C0, 9) {
        GAUGE_TRY(sh_at(ctx, T0, FP, X));
        GAUGE_TRY(put_h(ctx, T1, 32, FP, Y));
        li(ctx, FP, SIDE_LABELS + POLY_SIZE * (2 * reg(ctx, S5) + pass_of(ctx)));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        fill(ctx);
        PSX_CALL(ctx, INIT_POLY_FT4, 0x800435E4);
    }
    PSX_RESUME(0x800435E4)
    PSX_BLOCK(ctx, 0x800435E4, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x800435F0);
    }
    PSX_RESUME(0x800435F0)
    PSX_BLOCK(ctx, 0x800435F0, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800435FC);
    }
    // label colour, texels and CLUT A; P7
    PSX_RESUME(0x800435FC)
    PSX_BLOCK(ctx, 0x800435FC, 27) {
        colour(ctx, S3, FP);
        texels(ctx, FP, 220, 252, 54, 62);
        GAUGE_TRY(sh_at(ctx, S1, FP, CLUT));
        page_args(ctx, 0, 0x377, 0x36);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80043668);
    }
    // P7 into the label; the tiles of (s, b) in their order
    PSX_RESUME(0x80043668)
    PSX_BLOCK(ctx, 0x80043668, 5) {
        GAUGE_TRY(sh_at(ctx, V0, FP, PAGE));
        li(ctx, A0, TILE_GROUPS[0].base + TILE_SIZE * (2 * reg(ctx, S5) + pass_of(ctx)));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x8004367C);
    }
    PSX_RESUME(0x8004367C)
    PSX_BLOCK(ctx, 0x8004367C, 3) {
        li(ctx, A0, TILE_GROUPS[1].base + TILE_SIZE * (2 * reg(ctx, S5) + pass_of(ctx)));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x80043688);
    }
    PSX_RESUME(0x80043688)
    PSX_BLOCK(ctx, 0x80043688, 5) {
        li(ctx, A0, TILE_GROUPS[2].base + TILE_SIZE * (2 * reg(ctx, S5) + pass_of(ctx)));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x8004369C);
    }
    PSX_RESUME(0x8004369C)
    PSX_BLOCK(ctx, 0x8004369C, 5) {
        li(ctx, A0, TILE_GROUPS[3].base + TILE_SIZE * (2 * reg(ctx, S5) + pass_of(ctx)));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x800436B0);
    }
    // tile colours, 94 x 8; the next side
    PSX_RESUME(0x800436B0)
    PSX_BLOCK(ctx, 0x800436B0, 43) {
        li(ctx, T1, 255);
        li(ctx, T2, 94);
        li(ctx, T3, 8);
        for (const TileGroup& g : TILE_GROUPS) {
            li(ctx, T0, g.base + TILE_SIZE * (2 * reg(ctx, S5) + pass_of(ctx)));
            sb_at(ctx, g.r ? T1 : ZERO, T0, R);
            sb_at(ctx, g.g ? T1 : ZERO, T0, G);
            sb_at(ctx, g.b ? T1 : ZERO, T0, B);
            GAUGE_TRY(sh_at(ctx, T2, T0, TILE_W));
            GAUGE_TRY(sh_at(ctx, T3, T0, TILE_H));
        }
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, T0, reg(ctx, S5) < 2 ? 1 : 0);
        li(ctx, FP, GAUGE_FRAMES + RECT_SIZE * (2 * reg(ctx, S5) + pass_of(ctx)));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80043544, 0x8004375C);
    }
    // side b full; the tiles and labels of buffer b placed; side 1's label mirrored; next buffer
    PSX_RESUME(0x8004375C)
    PSX_BLOCK(ctx, 0x8004375C, 107) {
        li(ctx, T0, FULL);
        li(ctx, T1, record_of(pass_of(ctx)));
        GAUGE_TRY(sh_at(ctx, T0, T1, 0));
        li(ctx, T1, SHOWN_VALUES + 2 * pass_of(ctx));
        GAUGE_TRY(sh_at(ctx, T0, T1, 0));
        li(ctx, T2, 35);
        for (uint32_t side = 0; side < 2; ++side) {
            li(ctx, T1, side ? 187 : 41);
            for (const TileGroup& g : TILE_GROUPS) {
                li(ctx, T0, g.base + TILE_SIZE * (2 * side + pass_of(ctx)));
                GAUGE_TRY(sh_at(ctx, T1, T0, X));
                GAUGE_TRY(sh_at(ctx, T2, T0, Y));
            }
        }
        li(ctx, T3, SIDE_LABELS + POLY_SIZE * (2 + pass_of(ctx)));
        GAUGE_TRY(corners(ctx, T3, 100, 132, 24, 32));
        li(ctx, T3, SIDE_LABELS + POLY_SIZE * pass_of(ctx));
        GAUGE_TRY(corners(ctx, T3, 192, 224, 24, 32));
        li(ctx, T3, SIDE_LABELS + POLY_SIZE * (2 + pass_of(ctx)));
        for (int pair = 0; pair < 2; ++pair) {
            lb_at(ctx, T0, T3, corner_u(2 * pair), false);
            lb_at(ctx, T1, T3, corner_u(2 * pair + 1), false);
            sb_at(ctx, T1, T3, corner_u(2 * pair));
            sb_at(ctx, T0, T3, corner_u(2 * pair + 1));
        }
        li(ctx, S0, reg(ctx, S0) + 1);
        GAUGE_TRY(sw_at(ctx, S0, SP, PASS));
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80043514, 0x80043908);
    }
    // pass 3 from buffer 0
    PSX_RESUME(0x80043908)
    PSX_BLOCK(ctx, 0x80043908, 2) {
        li(ctx, S0, 0);
        GAUGE_TRY(sw_at(ctx, ZERO, SP, PASS));
        PSX_GOTO(ctx, 0x80043910);
    }
    // buffer loop: mark index k = 3 x side + mark from 0
    PSX_RESUME(0x80043910)
    PSX_BLOCK(ctx, 0x80043910, 2) {
        li(ctx, S6, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80043918);
    }
    PSX_RESUME(0x80043918)
    PSX_BLOCK(ctx, 0x80043918, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80043920);
    }
    PSX_RESUME(0x80043920)
    PSX_BLOCK(ctx, 0x80043920, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80043924);
    }
    // mark loop: side := k / 3; fp := mark (k, b)
    PSX_RESUME(0x80043924)
    PSX_BLOCK(ctx, 0x80043924, 5) {
        li(ctx, S5, reg(ctx, S6) >= 3 ? 1 : 0);
        li(ctx, FP, ROUND_MARKS + SPRITE_SIZE * (2 * reg(ctx, S6) + pass_of(ctx)));
        fill(ctx);
        PSX_GOTO(ctx, 0x80043938);
    }
    // v 109, y 48; init
    PSX_RESUME(0x80043938)
    PSX_BLOCK(ctx, 0x80043938, 6) {
        put_b(ctx, T0, 109, FP, V);
        GAUGE_TRY(put_h(ctx, T0, 48, FP, Y));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, INIT_SPRITE_16, 0x80043950);
    }
    // colour 128, u 64 (not won)
    PSX_RESUME(0x80043950)
    PSX_BLOCK(ctx, 0x80043950, 5) {
        colour(ctx, S3, FP);
        put_b(ctx, T0, 64, FP, U);
        PSX_GOTO(ctx, 0x80043964);
    }
    // sh s1, CLUT(fp); bnez s5, side 1
    PSX_RESUME(0x80043964)
    PSX_BLOCK(ctx, 0x80043964, 2) {
        GAUGE_TRY(sh_at(ctx, S1, FP, CLUT));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80043980, 0x8004396C);
    }
    // side 0: x = 96 + 16 m
    PSX_RESUME(0x8004396C)
    PSX_BLOCK(ctx, 0x8004396C, 5) {
        li(ctx, T0, reg(ctx, S6) << 4);
        li(ctx, T0, reg(ctx, T0) + 96);
        GAUGE_TRY(sh_at(ctx, T0, FP, X));
        fill(ctx);
        PSX_GOTO(ctx, 0x800439B0);
    }
    // side 1: x = 176 + 16 (2 - m), m = k - 3
    PSX_RESUME(0x80043980)
    PSX_BLOCK(ctx, 0x80043980, 12) {
        li(ctx, T1, reg(ctx, S6) - 3);
        li(ctx, T0, 2);
        li(ctx, T0, reg(ctx, T0) - reg(ctx, T1));
        li(ctx, T0, reg(ctx, T0) << 4);
        li(ctx, T0, reg(ctx, T0) + 176);
        GAUGE_TRY(sh_at(ctx, T0, FP, X));
        fill(ctx);
        PSX_GOTO(ctx, 0x800439B0);
    }
    // k + 1 while below 6
    PSX_RESUME(0x800439B0)
    PSX_BLOCK(ctx, 0x800439B0, 4) {
        li(ctx, S6, reg(ctx, S6) + 1);
        li(ctx, T0, reg(ctx, S6) < 6 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80043924, 0x800439C0);
    }
    // next buffer
    PSX_RESUME(0x800439C0)
    PSX_BLOCK(ctx, 0x800439C0, 6) {
        li(ctx, S0, reg(ctx, S0) + 1);
        GAUGE_TRY(sw_at(ctx, S0, SP, PASS));
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80043910, 0x800439D8);
    }
    // restores; v0 = 0
    PSX_RESUME(0x800439D8)
    PSX_BLOCK(ctx, 0x800439D8, 13) {
        li(ctx, V0, 0);
        GAUGE_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
