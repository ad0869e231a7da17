// The score counters' and side messages' packets: both counters' seven digit sprites, both
// message areas' sixteen sprites and the two draw-mode pairs, in both buffers; the digit glyph
// base bytes.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr uint32_t KEY_COUNTERS = 0x72;
constexpr uint32_t FRAME = 0x60;
constexpr int16_t SAVES = 0x38, CLUT_WORD = 24, SAVED_ARGS = 32, FIFTH_ARG = 0x10;
constexpr int16_t R = 4, G = 5, B = 6, X = 8, Y = 0xA, U = 0xC, V = 0xD, CLUT = 0xE;

// The digit loop's registers kept in the frame across the initialiser: a1-a3, t0-t2.
bool save_args(CPUState* ctx)
{
    return save_regs(ctx, here(), SAVED_ARGS, {A1, A2, A3, T0, T1, T2});
}
bool load_args(CPUState* ctx)
{
    return load_regs(ctx, here(), SAVED_ARGS, {A1, A2, A3, T0, T1, T2});
}

// Colour 128 and the CLUT half (from the frame) into the sprite at p.
bool colour_and_clut(CPUState* ctx, uint32_t p)
{
    li(ctx, V0, 128);
    sb_at(ctx, V0, p, R);
    sb_at(ctx, V0, p, G);
    sb_at(ctx, V0, p, B);
    if (!lh_at(ctx, V1, SP, CLUT_WORD, false))
        return false;
    return sh_at(ctx, V1, p, CLUT);
}

} // namespace

// s0 buffer (steps 2 and 5), s1 counter, s2 digit, s3 buffer (step 4), s4 sprite index,
// s5 the sprite of area A, fp that of area B. In the digit loop a1 x, a2 y, t0 the sprite.
//@psx routine game_gauges::build_score_sprites 0x80045308:0x2A8
//@psx game 0x80045308 game_gauges::build_score_sprites
//@psx game-resume 0x80045340 game_gauges::build_score_sprites
//@psx game-resume 0x8004534C game_gauges::build_score_sprites
//@psx game-resume 0x8004536C game_gauges::build_score_sprites
//@psx game-resume 0x80045384 game_gauges::build_score_sprites
//@psx game-resume 0x80045398 game_gauges::build_score_sprites
//@psx game-resume 0x800453B0 game_gauges::build_score_sprites
//@psx game-resume 0x800453C0 game_gauges::build_score_sprites
//@psx game-resume 0x800453D0 game_gauges::build_score_sprites
//@psx game-resume 0x800453D8 game_gauges::build_score_sprites
//@psx game-resume 0x800453E0 game_gauges::build_score_sprites
//@psx game-resume 0x800453F8 game_gauges::build_score_sprites
//@psx game-resume 0x80045438 game_gauges::build_score_sprites
//@psx game-resume 0x80045488 game_gauges::build_score_sprites
//@psx game-resume 0x80045498 game_gauges::build_score_sprites
//@psx game-resume 0x800454A8 game_gauges::build_score_sprites
//@psx game-resume 0x800454B8 game_gauges::build_score_sprites
//@psx game-resume 0x800454C4 game_gauges::build_score_sprites
//@psx game-resume 0x800454CC game_gauges::build_score_sprites
//@psx game-resume 0x8004551C game_gauges::build_score_sprites
//@psx game-resume 0x8004553C game_gauges::build_score_sprites
//@psx game-resume 0x8004554C game_gauges::build_score_sprites
//@psx game-resume 0x8004555C game_gauges::build_score_sprites
//@psx game-resume 0x8004556C game_gauges::build_score_sprites
void build_score_sprites(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCORE_SPRITES_BUILD)
    PSX_BLOCK(ctx, 0x80045308, 14) {
        open_frame(ctx, FRAME);
        GAUGE_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, A0, KEY_COUNTERS);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x80045340);
    }
    // the CLUT half into the frame; buffers from 0
    PSX_RESUME(0x80045340)
    PSX_BLOCK(ctx, 0x80045340, 3) {
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        GAUGE_TRY(sw_at(ctx, V0, SP, CLUT_WORD));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8004534C);
    }
    PSX_RESUME(0x8004534C)
    PSX_BLOCK(ctx, 0x8004534C, 8) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 704);
        li(ctx, A3, 238);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8004536C);
    }
    PSX_RESUME(0x8004536C)
    PSX_BLOCK(ctx, 0x8004536C, 6) {
        li(ctx, A0, COUNTER_MODES + 12 * reg(ctx, S0));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        GAUGE_TRY(sw_at(ctx, ZERO, SP, FIFTH_ARG));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80045384);
    }
    PSX_RESUME(0x80045384)
    PSX_BLOCK(ctx, 0x80045384, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 704);
        li(ctx, A3, 246);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80045398);
    }
    PSX_RESUME(0x80045398)
    PSX_BLOCK(ctx, 0x80045398, 6) {
        li(ctx, A0, SPARE_MODES + 12 * reg(ctx, S0));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        GAUGE_TRY(sw_at(ctx, ZERO, SP, FIFTH_ARG));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x800453B0);
    }
    PSX_RESUME(0x800453B0)
    PSX_BLOCK(ctx, 0x800453B0, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004534C, 0x800453C0);
    }
    // glyph base bytes: u 0, v 0xEE; counters from 0
    PSX_RESUME(0x800453C0)
    PSX_BLOCK(ctx, 0x800453C0, 4) {
        sb_gp(ctx, ZERO, GLYPH_BASE_U);
        li(ctx, V0, 0xEE);
        sb_gp(ctx, V0, GLYPH_BASE_V);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x800453D0);
    }
    PSX_RESUME(0x800453D0)
    PSX_BLOCK(ctx, 0x800453D0, 2) {
        li(ctx, S2, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800453D8);
    }
    PSX_RESUME(0x800453D8)
    PSX_BLOCK(ctx, 0x800453D8, 2) {
        li(ctx, S3, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800453E0);
    }
    // the sprite (c, k, b); x by the counter; y 24
    PSX_RESUME(0x800453E0)
    PSX_BLOCK(ctx, 0x800453E0, 6) {
        li(ctx, T0, COUNTER_DIGITS + 0xE0 * reg(ctx, S1) + 0x20 * reg(ctx, S2) + 0x10 * reg(ctx, S3));
        li(ctx, A1, (reg(ctx, S1) ? 228 : 40) + 8 * reg(ctx, S2));
        li(ctx, A2, 24);
        fill(ctx);
        PSX_GOTO(ctx, 0x800453F8);
    }
    PSX_RESUME(0x800453F8)
    PSX_BLOCK(ctx, 0x800453F8, 16) {
        GAUGE_TRY(save_args(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, T0));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x80045438);
    }
    // CLUT, x, y, u, colour, v
    PSX_RESUME(0x80045438)
    PSX_BLOCK(ctx, 0x80045438, 20) {
        GAUGE_TRY(load_args(ctx));
        GAUGE_TRY(lh_at(ctx, V1, SP, CLUT_WORD, false));
        GAUGE_TRY(sh_at(ctx, V1, T0, CLUT));
        GAUGE_TRY(sh_at(ctx, A1, T0, X));
        GAUGE_TRY(sh_at(ctx, A2, T0, Y));
        lb_gp(ctx, V1, GLYPH_BASE_U, false);
        sb_at(ctx, V1, T0, U);
        li(ctx, V0, 128);
        sb_at(ctx, V0, T0, R);
        sb_at(ctx, V0, T0, G);
        sb_at(ctx, V0, T0, B);
        lb_gp(ctx, V1, GLYPH_BASE_V, false);
        sb_at(ctx, V1, T0, V);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045488);
    }
    PSX_RESUME(0x80045488)
    PSX_BLOCK(ctx, 0x80045488, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, reg(ctx, S3) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800453E0, 0x80045498);
    }
    PSX_RESUME(0x80045498)
    PSX_BLOCK(ctx, 0x80045498, 4) {
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, V0, reg(ctx, S2) < 7 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800453D8, 0x800454A8);
    }
    PSX_RESUME(0x800454A8)
    PSX_BLOCK(ctx, 0x800454A8, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, reg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800453D0, 0x800454B8);
    }
    // message areas: buffers from 0
    PSX_RESUME(0x800454B8)
    PSX_BLOCK(ctx, 0x800454B8, 3) {
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x800454C4);
    }
    PSX_RESUME(0x800454C4)
    PSX_BLOCK(ctx, 0x800454C4, 2) {
        li(ctx, S4, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800454CC);
    }
    PSX_RESUME(0x800454CC)
    PSX_BLOCK(ctx, 0x800454CC, 20) {
        li(ctx, S5, MESSAGE_AREA_A + 0x100 * reg(ctx, S0) + 0x10 * reg(ctx, S4));
        li(ctx, FP, MESSAGE_AREA_B + 0x100 * reg(ctx, S0) + 0x10 * reg(ctx, S4));
        li(ctx, A0, reg(ctx, S5));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x8004551C);
    }
    PSX_RESUME(0x8004551C)
    PSX_BLOCK(ctx, 0x8004551C, 8) {
        GAUGE_TRY(colour_and_clut(ctx, S5));
        li(ctx, A0, reg(ctx, FP));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x8004553C);
    }
    PSX_RESUME(0x8004553C)
    PSX_BLOCK(ctx, 0x8004553C, 4) {
        li(ctx, V0, 128);
        sb_at(ctx, V0, FP, R);
        sb_at(ctx, V0, FP, G);
        sb_at(ctx, V0, FP, B);
        PSX_GOTO(ctx, 0x8004554C);
    }
    PSX_RESUME(0x8004554C)
    PSX_BLOCK(ctx, 0x8004554C, 4) {
        GAUGE_TRY(lh_at(ctx, V1, SP, CLUT_WORD, false));
        GAUGE_TRY(sh_at(ctx, V1, FP, CLUT));
        li(ctx, S4, reg(ctx, S4) + 1);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S4) < 16, 0x800454CC, 0x8004555C);
    }
    PSX_RESUME(0x8004555C)
    PSX_BLOCK(ctx, 0x8004555C, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800454C4, 0x8004556C);
    }
    PSX_RESUME(0x8004556C)
    PSX_BLOCK(ctx, 0x8004556C, 17) {
        GAUGE_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        close_frame(ctx, FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
