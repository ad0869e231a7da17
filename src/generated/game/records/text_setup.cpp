// The text-sprite set-up chain: the typed-text glyphs and draw modes (8x16 font), the pop-up
// glyphs and draw modes and the five-letter centre word (8x8 font), and the four-letter centre
// word. Glyphs are opaque with raw texture; the draw modes take the font's texture page.
#include "texts.h"

namespace game_records {

using namespace rk;

namespace {

constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t BUILD_DRAW_MODE = 0x80069F7C;
constexpr uint32_t INIT_RECT_8 = 0x8006BF3C;
constexpr uint32_t INIT_RECT = 0x8006BF7C;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t SETUP_TYPED = 0x80029438;
constexpr uint32_t SETUP_FOUR_WORD = 0x80029E34;

constexpr uint32_t SMALL_FONT_KEY = 0x6E, LARGE_FONT_KEY = 0x6F;
constexpr uint32_t FIVE_WORD_TEXT = 0x8007BA58, FOUR_WORD_TEXT = 0x8007BA64;
constexpr uint32_t FIVE_WORD_X = 140, FOUR_WORD_X = 144, WORD_Y = 116;

// a0..a3 of the texture-page word: (0, 255, x, y) of a font page.
void page_arguments(CPUState* ctx, uint32_t x, uint32_t y)
{
    li(ctx, A0, 0);
    li(ctx, A1, 255);
    li(ctx, A2, x);
    steps(ctx, 1);  // jal
    li(ctx, A3, y);
}

// sw zero, 16(sp); a0 := primitive register; a1, a2 := 0; jal; a3 := the page (s0).
bool draw_mode_arguments(CPUState* ctx, uint32_t primitive_reg)
{
    if (!sw_at(ctx, ZERO, SP, 16))
        return false;
    li(ctx, A0, reg(ctx, primitive_reg));
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    steps(ctx, 1);  // jal
    li(ctx, A3, reg(ctx, S0));
    return true;
}

// Copies n bytes of a text of the small-data area into the frame at sp + 24 (lbu / sb pairs).
void copy_word(CPUState* ctx, uint32_t source, uint32_t n)
{
    const auto from_gp = static_cast<int16_t>(source - psx::GAME_GP);
    for (uint32_t k = 0; k < n; ++k) {
        lbu_at(ctx, V0, GP, static_cast<int16_t>(from_gp + k));
        sb_at(ctx, V0, SP, static_cast<int16_t>(24 + k));
    }
}

// A centre-word glyph's fields: x, clut (s1), y, v and u of frame byte s7.
void word_glyph_fields(CPUState* ctx, uint32_t first_x)
{
    li(ctx, V0, reg(ctx, S7) << 3);
    li(ctx, V0, reg(ctx, V0) + first_x);
    sh_at(ctx, V0, S2, GLYPH_X);
    sh_at(ctx, S1, S2, GLYPH_CLUT);
    li(ctx, V0, WORD_Y);
    sh_at(ctx, V0, S2, GLYPH_Y);
    li(ctx, V0, SMALL_FONT_V);
    sb_at(ctx, V0, S2, GLYPH_V);
    li(ctx, V0, reg(ctx, SP) + reg(ctx, S7));
    lbu_at(ctx, V0, V0, 24);
    li(ctx, V0, reg(ctx, V0) - 0x41);
    li(ctx, V0, reg(ctx, V0) << 3);
    sb_at(ctx, V0, S2, GLYPH_U);
}

} // namespace

// Typed-text glyphs (width 8, height 16, key 0x6F's colour table) and draw modes (page 0x73),
// then the four-letter word. s0 = page, s1 = clut, s2 = primitive, s3 = count. Frame 64:
// s0-s7 +0x18-+0x34, fp +0x38, ra +0x3C.
//@psx routine game_records::setup_typed_sprites 0x80029438:0x170
//@psx game 0x80029438 game_records::setup_typed_sprites
//@psx game-resume 0x80029478 game_records::setup_typed_sprites
//@psx game-resume 0x80029484 game_records::setup_typed_sprites
//@psx game-resume 0x80029498 game_records::setup_typed_sprites
//@psx game-resume 0x800294A0 game_records::setup_typed_sprites
//@psx game-resume 0x800294BC game_records::setup_typed_sprites
//@psx game-resume 0x800294C8 game_records::setup_typed_sprites
//@psx game-resume 0x800294E0 game_records::setup_typed_sprites
//@psx game-resume 0x800294EC game_records::setup_typed_sprites
//@psx game-resume 0x80029504 game_records::setup_typed_sprites
//@psx game-resume 0x80029518 game_records::setup_typed_sprites
//@psx game-resume 0x80029520 game_records::setup_typed_sprites
void setup_typed_sprites(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SETUP_TYPED)
    PSX_BLOCK(ctx, 0x80029438, 16) {
        open_frame(ctx, 64);
        RECORDS_TRY(save_regs(ctx, here(), 0x18, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        page_arguments(ctx, 192, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80029478);
    }
    PSX_RESUME(0x80029478)
    PSX_BLOCK(ctx, 0x80029478, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, LARGE_FONT_KEY);
        PSX_CALL(ctx, KEYED_VALUE, 0x80029484);
    }
    PSX_RESUME(0x80029484)
    PSX_BLOCK(ctx, 0x80029484, 5) {
        li(ctx, S1, reg(ctx, V0));
        li(ctx, S2, typed_glyph(0, 0, 0) & 0xFFFF0000u);
        li(ctx, S2, typed_glyph(0, 0, 0));
        li(ctx, S3, 0);
        steps(ctx, 1);  // b
        PSX_GOTO(ctx, 0x80029498);
    }
    // The 32 typed-text glyphs lie back to back, 20 bytes apart.
    PSX_RESUME(0x80029498)
    PSX_BLOCK(ctx, 0x80029498, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT, 0x800294A0);
    }
    PSX_RESUME(0x800294A0)
    PSX_BLOCK(ctx, 0x800294A0, 7) {
        li(ctx, V0, 8);
        RECORDS_TRY(sh_at(ctx, V0, S2, GLYPH_W));
        li(ctx, V0, 16);
        RECORDS_TRY(sh_at(ctx, V0, S2, GLYPH_H));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x800294BC);
    }
    PSX_RESUME(0x800294BC)
    PSX_BLOCK(ctx, 0x800294BC, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800294C8);
    }
    PSX_RESUME(0x800294C8)
    PSX_BLOCK(ctx, 0x800294C8, 6) {
        RECORDS_TRY(sh_at(ctx, S1, S2, GLYPH_CLUT));
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, S2, reg(ctx, S2) + 20);
        li(ctx, V0, sreg(ctx, S3) < 32 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029498, 0x800294E0);
    }
    PSX_RESUME(0x800294E0)
    PSX_BLOCK(ctx, 0x800294E0, 3) {
        li(ctx, S2, typed_mode(0, 0) & 0xFFFF0000u);
        li(ctx, S2, typed_mode(0, 0));
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x800294EC);
    }
    // The four typed-text draw modes, 12 bytes apart.
    PSX_RESUME(0x800294EC)
    PSX_BLOCK(ctx, 0x800294EC, 6) {
        RECORDS_TRY(draw_mode_arguments(ctx, S2));
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x80029504);
    }
    PSX_RESUME(0x80029504)
    PSX_BLOCK(ctx, 0x80029504, 5) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, S2, reg(ctx, S2) + 12);
        li(ctx, V0, sreg(ctx, S3) < 4 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800294EC, 0x80029518);
    }
    PSX_RESUME(0x80029518)
    PSX_BLOCK(ctx, 0x80029518, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SETUP_FOUR_WORD, 0x80029520);
    }
    PSX_RESUME(0x80029520)
    PSX_BLOCK(ctx, 0x80029520, 12) {
        RECORDS_TRY(load_regs(ctx, here(), 0x18, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The text-sprite set-up: five-letter word copied to sp + 24, page 0x6B, key 0x6E's colour
// table, the typed-text set-up, the 32 pop-up glyphs, then per buffer k the five-letter word's
// draw mode and glyphs and side k's two pop-up draw modes. s0 = page, s1 = clut, s2 = glyph,
// s3 = count or draw mode, s4 = k, s5 = word draw mode, s6 = word glyph 0, s7 = letter,
// fp = pop-up draw mode index. Frame 72: s0-s7 +0x20-+0x3C, fp +0x40, ra +0x44.
//@psx routine game_records::setup_text_sprites 0x800298AC:0x220
//@psx game 0x800298AC game_records::setup_text_sprites
//@psx game-resume 0x8002991C game_records::setup_text_sprites
//@psx game-resume 0x80029928 game_records::setup_text_sprites
//@psx game-resume 0x80029934 game_records::setup_text_sprites
//@psx game-resume 0x80029940 game_records::setup_text_sprites
//@psx game-resume 0x80029948 game_records::setup_text_sprites
//@psx game-resume 0x80029954 game_records::setup_text_sprites
//@psx game-resume 0x80029960 game_records::setup_text_sprites
//@psx game-resume 0x80029978 game_records::setup_text_sprites
//@psx game-resume 0x8002998C game_records::setup_text_sprites
//@psx game-resume 0x800299A4 game_records::setup_text_sprites
//@psx game-resume 0x800299AC game_records::setup_text_sprites
//@psx game-resume 0x800299B4 game_records::setup_text_sprites
//@psx game-resume 0x800299C0 game_records::setup_text_sprites
//@psx game-resume 0x800299CC game_records::setup_text_sprites
//@psx game-resume 0x80029A14 game_records::setup_text_sprites
//@psx game-resume 0x80029A24 game_records::setup_text_sprites
//@psx game-resume 0x80029A3C game_records::setup_text_sprites
//@psx game-resume 0x80029A50 game_records::setup_text_sprites
//@psx game-resume 0x80029A68 game_records::setup_text_sprites
void setup_text_sprites(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800298AC)
    PSX_BLOCK(ctx, 0x800298AC, 28) {
        open_frame(ctx, 72);
        RECORDS_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        copy_word(ctx, FIVE_WORD_TEXT, 6);
        page_arguments(ctx, 704, 246);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8002991C);
    }
    PSX_RESUME(0x8002991C)
    PSX_BLOCK(ctx, 0x8002991C, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, SMALL_FONT_KEY);
        PSX_CALL(ctx, KEYED_VALUE, 0x80029928);
    }
    PSX_RESUME(0x80029928)
    PSX_BLOCK(ctx, 0x80029928, 3) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SETUP_TYPED, 0x80029934);
    }
    PSX_RESUME(0x80029934)
    PSX_BLOCK(ctx, 0x80029934, 3) {
        li(ctx, S2, popup_glyph(0, 0, 0) & 0xFFFF0000u);
        li(ctx, S2, popup_glyph(0, 0, 0));
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x80029940);
    }
    // The 32 pop-up glyphs lie back to back, 16 bytes apart.
    PSX_RESUME(0x80029940)
    PSX_BLOCK(ctx, 0x80029940, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT_8, 0x80029948);
    }
    PSX_RESUME(0x80029948)
    PSX_BLOCK(ctx, 0x80029948, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80029954);
    }
    PSX_RESUME(0x80029954)
    PSX_BLOCK(ctx, 0x80029954, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80029960);
    }
    PSX_RESUME(0x80029960)
    PSX_BLOCK(ctx, 0x80029960, 6) {
        RECORDS_TRY(sh_at(ctx, S1, S2, GLYPH_CLUT));
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, S2, reg(ctx, S2) + 16);
        li(ctx, V0, sreg(ctx, S3) < 32 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029940, 0x80029978);
    }
    PSX_RESUME(0x80029978)
    PSX_BLOCK(ctx, 0x80029978, 5) {
        li(ctx, S4, 0);
        li(ctx, S5, five_word_mode(0) & 0xFFFF0000u);
        li(ctx, S5, five_word_mode(0));
        li(ctx, S6, five_word_glyph(0, 0) & 0xFFFF0000u);
        li(ctx, S6, five_word_glyph(0, 0));
        PSX_GOTO(ctx, 0x8002998C);
    }
    PSX_RESUME(0x8002998C)
    PSX_BLOCK(ctx, 0x8002998C, 6) {
        RECORDS_TRY(draw_mode_arguments(ctx, S5));
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x800299A4);
    }
    PSX_RESUME(0x800299A4)
    PSX_BLOCK(ctx, 0x800299A4, 2) {
        li(ctx, S7, 0);
        li(ctx, S2, reg(ctx, S6));
        PSX_GOTO(ctx, 0x800299AC);
    }
    PSX_RESUME(0x800299AC)
    PSX_BLOCK(ctx, 0x800299AC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT_8, 0x800299B4);
    }
    PSX_RESUME(0x800299B4)
    PSX_BLOCK(ctx, 0x800299B4, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x800299C0);
    }
    PSX_RESUME(0x800299C0)
    PSX_BLOCK(ctx, 0x800299C0, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800299CC);
    }
    PSX_RESUME(0x800299CC)
    PSX_BLOCK(ctx, 0x800299CC, 18) {
        word_glyph_fields(ctx, FIVE_WORD_X);
        li(ctx, S7, reg(ctx, S7) + 1);
        li(ctx, S2, reg(ctx, S2) + 16);
        li(ctx, V0, sreg(ctx, S7) < 5 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800299AC, 0x80029A14);
    }
    // Side k's two pop-up draw modes.
    PSX_RESUME(0x80029A14)
    PSX_BLOCK(ctx, 0x80029A14, 4) {
        li(ctx, FP, 0);
        steps(ctx, 3);
        set(ctx, S3, popup_mode(reg(ctx, S4), 0));
        PSX_GOTO(ctx, 0x80029A24);
    }
    PSX_RESUME(0x80029A24)
    PSX_BLOCK(ctx, 0x80029A24, 6) {
        RECORDS_TRY(draw_mode_arguments(ctx, S3));
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x80029A3C);
    }
    PSX_RESUME(0x80029A3C)
    PSX_BLOCK(ctx, 0x80029A3C, 5) {
        li(ctx, FP, reg(ctx, FP) + 1);
        li(ctx, S3, reg(ctx, S3) + 12);
        li(ctx, V0, sreg(ctx, FP) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029A24, 0x80029A50);
    }
    PSX_RESUME(0x80029A50)
    PSX_BLOCK(ctx, 0x80029A50, 6) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, S5, reg(ctx, S5) + 12);
        li(ctx, S6, reg(ctx, S6) + 96);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002998C, 0x80029A68);
    }
    PSX_RESUME(0x80029A68)
    PSX_BLOCK(ctx, 0x80029A68, 12) {
        RECORDS_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The four-letter centre word per buffer b: its draw mode (page 0x6B) and four glyphs from the
// word copied to sp + 24. s0 = page, s1 = clut, s2 = glyph, s4 = b, s5 = draw mode, s7 = letter.
// Frame 72 as the text-sprite set-up.
//@psx routine game_records::setup_four_letter_word 0x80029E34:0x158
//@psx game 0x80029E34 game_records::setup_four_letter_word
//@psx game-resume 0x80029E74 game_records::setup_four_letter_word
//@psx game-resume 0x80029E80 game_records::setup_four_letter_word
//@psx game-resume 0x80029EB8 game_records::setup_four_letter_word
//@psx game-resume 0x80029ED0 game_records::setup_four_letter_word
//@psx game-resume 0x80029EDC game_records::setup_four_letter_word
//@psx game-resume 0x80029EE4 game_records::setup_four_letter_word
//@psx game-resume 0x80029EF0 game_records::setup_four_letter_word
//@psx game-resume 0x80029EFC game_records::setup_four_letter_word
//@psx game-resume 0x80029F44 game_records::setup_four_letter_word
//@psx game-resume 0x80029F58 game_records::setup_four_letter_word
void setup_four_letter_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SETUP_FOUR_WORD)
    PSX_BLOCK(ctx, 0x80029E34, 16) {
        open_frame(ctx, 72);
        RECORDS_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        page_arguments(ctx, 704, 246);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80029E74);
    }
    PSX_RESUME(0x80029E74)
    PSX_BLOCK(ctx, 0x80029E74, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, SMALL_FONT_KEY);
        PSX_CALL(ctx, KEYED_VALUE, 0x80029E80);
    }
    PSX_RESUME(0x80029E80)
    PSX_BLOCK(ctx, 0x80029E80, 14) {
        li(ctx, S1, reg(ctx, V0));
        copy_word(ctx, FOUR_WORD_TEXT, 5);
        li(ctx, S4, 0);
        li(ctx, S5, four_word_mode(0) & 0xFFFF0000u);
        li(ctx, S5, four_word_mode(0));
        PSX_GOTO(ctx, 0x80029EB8);
    }
    PSX_RESUME(0x80029EB8)
    PSX_BLOCK(ctx, 0x80029EB8, 6) {
        RECORDS_TRY(draw_mode_arguments(ctx, S5));
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x80029ED0);
    }
    PSX_RESUME(0x80029ED0)
    PSX_BLOCK(ctx, 0x80029ED0, 3) {
        li(ctx, S7, 0);
        steps(ctx, 1);
        li(ctx, S2, four_word_glyph(reg(ctx, S4), 0));
        PSX_GOTO(ctx, 0x80029EDC);
    }
    PSX_RESUME(0x80029EDC)
    PSX_BLOCK(ctx, 0x80029EDC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT_8, 0x80029EE4);
    }
    PSX_RESUME(0x80029EE4)
    PSX_BLOCK(ctx, 0x80029EE4, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80029EF0);
    }
    PSX_RESUME(0x80029EF0)
    PSX_BLOCK(ctx, 0x80029EF0, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80029EFC);
    }
    PSX_RESUME(0x80029EFC)
    PSX_BLOCK(ctx, 0x80029EFC, 18) {
        word_glyph_fields(ctx, FOUR_WORD_X);
        li(ctx, S7, reg(ctx, S7) + 1);
        li(ctx, S2, reg(ctx, S2) + 16);
        li(ctx, V0, sreg(ctx, S7) < 4 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029EDC, 0x80029F44);
    }
    PSX_RESUME(0x80029F44)
    PSX_BLOCK(ctx, 0x80029F44, 5) {
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, S5, reg(ctx, S5) + 12);
        li(ctx, V0, sreg(ctx, S4) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029EB8, 0x80029F58);
    }
    PSX_RESUME(0x80029F58)
    PSX_BLOCK(ctx, 0x80029F58, 12) {
        RECORDS_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
