// The menu text builder: one guest routine in four pieces that builds, for both display buffers,
// the two-page menu's draw modes, highlight quad, page-1 sprite and the glyphs of its four texts,
// then puts the menu on page 0 with item 0 selected. The pieces pass their loop state in s1-s7,
// fp and the frame word +0x44, inside the first piece's 112-byte frame (s0-s7 +0x48-+0x64,
// fp +0x68, ra +0x6C; texts copied to +0x18, +0x28, +0x30, +0x38; glyph cell at +0x40/+0x41).
#include "texts.h"

namespace game_records {

using namespace rk;

namespace {

constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t CLUT_ID = 0x8006BD7C;
constexpr uint32_t BUILD_DRAW_MODE = 0x80069F7C;
constexpr uint32_t INIT_FLAT_QUAD = 0x8006BEBC;
constexpr uint32_t INIT_RECT = 0x8006BF7C;
constexpr uint32_t INIT_RECT_8 = 0x8006BF3C;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t SMALL_GLYPH = 0x8003D0A4;
constexpr uint32_t BUILD_MENU_BUFFER = 0x8002A17C, BUILD_MENU_LAST_TEXT = 0x8002A47C;

constexpr uint32_t MENU_MODE = 0x80090BA0, PAGE_1_SPRITE = 0x80090DE0, PAGE_1_MODE = 0x80090E10, HIGHLIGHT = 0x80090E30;
constexpr int16_t MENU_SELECTION_GP = 0xC0;
constexpr uint32_t SMALL_FONT_KEY = 0x6E;
constexpr int16_t CELL_U = 0x40, CELL_V = 0x41, LAST_TEXT_OFFSET = 0x44;
// Estimate: the address forms of the four copies and their load-delay fill.
constexpr uint32_t COPY_PLAIN = 2;

// Texture page (0, 1, x, y).
void menu_page_arguments(CPUState* ctx, uint32_t x, uint32_t y)
{
    li(ctx, A0, 0);
    li(ctx, A1, 1);
    li(ctx, A2, x);
    steps(ctx, 1);  // jal
    li(ctx, A3, y);
}

// Draw mode base + offset register with the page in v0; the fifth argument 0 at sp + 16.
bool draw_mode_arguments(CPUState* ctx, uint32_t base, uint32_t offset_reg)
{
    li(ctx, A0, base & 0xFFFF0000u);
    li(ctx, A0, base);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, offset_reg));
    if (!sw_at(ctx, ZERO, SP, 16))
        return false;
    li(ctx, A3, reg(ctx, V0));
    li(ctx, A1, 0);
    steps(ctx, 1);  // jal
    li(ctx, A2, 0);
    return true;
}

// a0 := s0; jal; a1 := on.
void flag_arguments(CPUState* ctx, uint32_t on)
{
    li(ctx, A0, reg(ctx, S0));
    steps(ctx, 1);  // jal
    li(ctx, A1, on);
}

// Highlight quad s0: colour (0, 0, 255), an 80 x 16 bar from (120, 140).
bool highlight_fields(CPUState* ctx)
{
    sb_at(ctx, ZERO, S0, 4);
    sb_at(ctx, ZERO, S0, 5);
    li(ctx, V0, 255);
    sb_at(ctx, V0, S0, 6);
    li(ctx, V0, 120);
    li(ctx, V1, 140);
    li(ctx, A0, 200);
    if (!sh_at(ctx, V0, S0, 8) || !sh_at(ctx, V1, S0, 0xA) || !sh_at(ctx, A0, S0, 0xC) || !sh_at(ctx, V1, S0, 0xE) ||
        !sh_at(ctx, V0, S0, 0x10))
        return false;
    li(ctx, V1, 156);
    return sh_at(ctx, V1, S0, 0x12) && sh_at(ctx, A0, S0, 0x14) && sh_at(ctx, V1, S0, 0x16);
}

// Page-1 sprite s0: (108, 116), 104 x 8, u 0, v 0xD8.
bool sprite_fields(CPUState* ctx)
{
    li(ctx, V0, 108);
    if (!sh_at(ctx, V0, S0, GLYPH_X))
        return false;
    li(ctx, V0, 116);
    if (!sh_at(ctx, V0, S0, GLYPH_Y))
        return false;
    li(ctx, V0, 104);
    if (!sh_at(ctx, V0, S0, GLYPH_W))
        return false;
    li(ctx, V0, 8);
    if (!sh_at(ctx, V0, S0, GLYPH_H))
        return false;
    sb_at(ctx, ZERO, S0, GLYPH_U);
    li(ctx, V0, 0xD8);
    sb_at(ctx, V0, S0, GLYPH_V);
    return true;
}

// Glyph s0 at (s3, y); the glyph cell of text byte s1 of the frame copy at sp + copy.
bool glyph_place_and_cell(CPUState* ctx, uint32_t y, int16_t copy)
{
    if (!sh_at(ctx, S3, S0, GLYPH_X))
        return false;
    li(ctx, V0, y);
    if (!sh_at(ctx, V0, S0, GLYPH_Y))
        return false;
    li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
    lbu_at(ctx, A0, V0, copy);
    li(ctx, A1, reg(ctx, SP) + CELL_U);
    steps(ctx, 1);  // jal
    li(ctx, A2, reg(ctx, SP) + CELL_V);
    return true;
}

// u and v from the frame into glyph s0; the font key for the colour-table look-up.
bool glyph_cell_and_key(CPUState* ctx)
{
    lbu_at(ctx, V0, SP, CELL_U);
    lbu_at(ctx, V1, SP, CELL_V);
    li(ctx, A0, SMALL_FONT_KEY);
    sb_at(ctx, V0, S0, GLYPH_U);
    steps(ctx, 1);  // jal
    sb_at(ctx, V1, S0, GLYPH_V);
    return true;
}

// Colour table (v0) into glyph s0; next glyph; v0 := 1 while glyphs remain.
bool next_glyph(CPUState* ctx, int32_t count)
{
    if (!sh_at(ctx, V0, S0, GLYPH_CLUT))
        return false;
    li(ctx, S1, reg(ctx, S1) + 1);
    li(ctx, S2, reg(ctx, S2) + 16);
    li(ctx, S3, reg(ctx, S3) + 8);
    li(ctx, V0, sreg(ctx, S1) < count ? 1 : 0);
    steps(ctx, 2);  // bne v0, zero; nop
    return true;
}

// Copies n bytes from source to sp + offset: whole words (lwl/lwr, swl/swr), then bytes.
bool copy_text(CPUState* ctx, uint32_t source, int16_t offset, uint32_t n)
{
    li(ctx, T0, source & 0xFFFF0000u);
    li(ctx, T0, source);
    uint32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        if (!lw_at(ctx, V0, T0, static_cast<int16_t>(k)))
            return false;
        steps(ctx, 1);
        if (!sw_at(ctx, V0, SP, static_cast<int16_t>(offset + k)))
            return false;
        steps(ctx, 1);
    }
    for (; k < n; ++k) {
        lbu_at(ctx, V0, T0, static_cast<int16_t>(k));
        sb_at(ctx, V0, SP, static_cast<int16_t>(offset + k));
    }
    return true;
}

} // namespace

// Menu builder entry: the frame, copies of the four texts, buffer 0's loop state; runs on into
// the loop head.
//@psx routine game_records::build_menu 0x8002A0AC:0xD0
//@psx game 0x8002A0AC game_records::build_menu
void build_menu(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002A0AC)
    PSX_BLOCK(ctx, 0x8002A0AC, 52) {
        open_frame(ctx, 0x70);
        RECORDS_TRY(save_regs(ctx, here(), 0x48, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        RECORDS_TRY(copy_text(ctx, 0x800107C4, 0x18, 9));
        RECORDS_TRY(copy_text(ctx, 0x8007BA70, 0x28, 5));
        RECORDS_TRY(copy_text(ctx, 0x8007BA78, 0x30, 4));
        RECORDS_TRY(copy_text(ctx, 0x8007BA7C, 0x38, 3));
        steps(ctx, COPY_PLAIN);
        li(ctx, S5, 0);
        li(ctx, S6, 0);
        li(ctx, S7, 0);
        li(ctx, FP, 0);
        RECORDS_TRY(sw_at(ctx, ZERO, SP, LAST_TEXT_OFFSET));
        PSX_RUN_ON(ctx, BUILD_MENU_BUFFER);
    }
    PSX_ROUTINE_END(ctx)
}

// Menu builder, loop head for buffer s5 (s6 = 12b, s7 = 24b, fp = 20b, frame word +0x44 = 48b): the
// draw modes, the highlight quad, the page-1 sprite and the glyphs of three texts; runs on into the
// last text's glyph loop.
//@psx routine game_records::build_menu_buffer 0x8002A17C:0x300
//@psx game 0x8002A17C game_records::build_menu_buffer
//@psx game-resume 0x8002A190 game_records::build_menu_buffer
//@psx game-resume 0x8002A1B0 game_records::build_menu_buffer
//@psx game-resume 0x8002A1C4 game_records::build_menu_buffer
//@psx game-resume 0x8002A1D0 game_records::build_menu_buffer
//@psx game-resume 0x8002A1DC game_records::build_menu_buffer
//@psx game-resume 0x8002A230 game_records::build_menu_buffer
//@psx game-resume 0x8002A250 game_records::build_menu_buffer
//@psx game-resume 0x8002A264 game_records::build_menu_buffer
//@psx game-resume 0x8002A270 game_records::build_menu_buffer
//@psx game-resume 0x8002A27C game_records::build_menu_buffer
//@psx game-resume 0x8002A2B4 game_records::build_menu_buffer
//@psx game-resume 0x8002A2CC game_records::build_menu_buffer
//@psx game-resume 0x8002A2D8 game_records::build_menu_buffer
//@psx game-resume 0x8002A2E4 game_records::build_menu_buffer
//@psx game-resume 0x8002A2F0 game_records::build_menu_buffer
//@psx game-resume 0x8002A314 game_records::build_menu_buffer
//@psx game-resume 0x8002A32C game_records::build_menu_buffer
//@psx game-resume 0x8002A348 game_records::build_menu_buffer
//@psx game-resume 0x8002A35C game_records::build_menu_buffer
//@psx game-resume 0x8002A368 game_records::build_menu_buffer
//@psx game-resume 0x8002A374 game_records::build_menu_buffer
//@psx game-resume 0x8002A380 game_records::build_menu_buffer
//@psx game-resume 0x8002A3A4 game_records::build_menu_buffer
//@psx game-resume 0x8002A3BC game_records::build_menu_buffer
//@psx game-resume 0x8002A3D8 game_records::build_menu_buffer
//@psx game-resume 0x8002A3EC game_records::build_menu_buffer
//@psx game-resume 0x8002A3F8 game_records::build_menu_buffer
//@psx game-resume 0x8002A404 game_records::build_menu_buffer
//@psx game-resume 0x8002A410 game_records::build_menu_buffer
//@psx game-resume 0x8002A434 game_records::build_menu_buffer
//@psx game-resume 0x8002A44C game_records::build_menu_buffer
//@psx game-resume 0x8002A468 game_records::build_menu_buffer
void build_menu_buffer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002A17C)
    PSX_BLOCK(ctx, 0x8002A17C, 5) {
        menu_page_arguments(ctx, 704, 246);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8002A190);
    }
    PSX_RESUME(0x8002A190)
    PSX_BLOCK(ctx, 0x8002A190, 8) {
        RECORDS_TRY(draw_mode_arguments(ctx, MENU_MODE, S6));
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x8002A1B0);
    }
    PSX_RESUME(0x8002A1B0)
    PSX_BLOCK(ctx, 0x8002A1B0, 5) {
        steps(ctx, 2);
        li(ctx, S0, HIGHLIGHT + reg(ctx, S7));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_FLAT_QUAD, 0x8002A1C4);
    }
    PSX_RESUME(0x8002A1C4)
    PSX_BLOCK(ctx, 0x8002A1C4, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002A1D0);
    }
    PSX_RESUME(0x8002A1D0)
    PSX_BLOCK(ctx, 0x8002A1D0, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002A1DC);
    }
    PSX_RESUME(0x8002A1DC)
    PSX_BLOCK(ctx, 0x8002A1DC, 21) {
        RECORDS_TRY(highlight_fields(ctx));
        menu_page_arguments(ctx, 128, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8002A230);
    }
    PSX_RESUME(0x8002A230)
    PSX_BLOCK(ctx, 0x8002A230, 8) {
        RECORDS_TRY(draw_mode_arguments(ctx, PAGE_1_MODE, S6));
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x8002A250);
    }
    PSX_RESUME(0x8002A250)
    PSX_BLOCK(ctx, 0x8002A250, 5) {
        steps(ctx, 2);
        li(ctx, S0, PAGE_1_SPRITE + reg(ctx, FP));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_RECT, 0x8002A264);
    }
    PSX_RESUME(0x8002A264)
    PSX_BLOCK(ctx, 0x8002A264, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002A270);
    }
    PSX_RESUME(0x8002A270)
    PSX_BLOCK(ctx, 0x8002A270, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002A27C);
    }
    PSX_RESUME(0x8002A27C)
    PSX_BLOCK(ctx, 0x8002A27C, 14) {
        RECORDS_TRY(sprite_fields(ctx));
        li(ctx, A0, 160);
        steps(ctx, 1);  // jal
        li(ctx, A1, 511);
        PSX_CALL(ctx, CLUT_ID, 0x8002A2B4);
    }
    PSX_RESUME(0x8002A2B4)
    PSX_BLOCK(ctx, 0x8002A2B4, 6) {
        RECORDS_TRY(sh_at(ctx, V0, S0, GLYPH_CLUT));
        li(ctx, S1, 0);
        li(ctx, S2, 0x80090000u);
        li(ctx, S2, 0x80090BC0u);
        li(ctx, S3, 128);
        li(ctx, S4, reg(ctx, S5) << 7);
        PSX_GOTO(ctx, 0x8002A2CC);
    }
    // page-0 text 1: glyph k = s2 + s4, x in s3.
    PSX_RESUME(0x8002A2CC)
    PSX_BLOCK(ctx, 0x8002A2CC, 3) {
        li(ctx, S0, reg(ctx, S2) + reg(ctx, S4));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_RECT_8, 0x8002A2D8);
    }
    PSX_RESUME(0x8002A2D8)
    PSX_BLOCK(ctx, 0x8002A2D8, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002A2E4);
    }
    PSX_RESUME(0x8002A2E4)
    PSX_BLOCK(ctx, 0x8002A2E4, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002A2F0);
    }
    PSX_RESUME(0x8002A2F0)
    PSX_BLOCK(ctx, 0x8002A2F0, 9) {
        RECORDS_TRY(glyph_place_and_cell(ctx, 144, 0x18));
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, SMALL_GLYPH, 0x8002A314);
    }
    PSX_RESUME(0x8002A314)
    PSX_BLOCK(ctx, 0x8002A314, 6) {
        RECORDS_TRY(glyph_cell_and_key(ctx));
        PSX_CALL(ctx, KEYED_VALUE, 0x8002A32C);
    }
    PSX_RESUME(0x8002A32C)
    PSX_BLOCK(ctx, 0x8002A32C, 7) {
        RECORDS_TRY(next_glyph(ctx, 8));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A2CC, 0x8002A348);
    }
    PSX_RESUME(0x8002A348)
    PSX_BLOCK(ctx, 0x8002A348, 5) {
        li(ctx, S1, 0);
        li(ctx, S2, 0x80090000u);
        li(ctx, S2, 0x80090CC0u);
        li(ctx, S3, 144);
        li(ctx, S4, reg(ctx, S5) << 6);
        PSX_GOTO(ctx, 0x8002A35C);
    }
    // page-0 text 2: glyph k = s2 + s4, x in s3.
    PSX_RESUME(0x8002A35C)
    PSX_BLOCK(ctx, 0x8002A35C, 3) {
        li(ctx, S0, reg(ctx, S2) + reg(ctx, S4));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_RECT_8, 0x8002A368);
    }
    PSX_RESUME(0x8002A368)
    PSX_BLOCK(ctx, 0x8002A368, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002A374);
    }
    PSX_RESUME(0x8002A374)
    PSX_BLOCK(ctx, 0x8002A374, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002A380);
    }
    PSX_RESUME(0x8002A380)
    PSX_BLOCK(ctx, 0x8002A380, 9) {
        RECORDS_TRY(glyph_place_and_cell(ctx, 160, 0x28));
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, SMALL_GLYPH, 0x8002A3A4);
    }
    PSX_RESUME(0x8002A3A4)
    PSX_BLOCK(ctx, 0x8002A3A4, 6) {
        RECORDS_TRY(glyph_cell_and_key(ctx));
        PSX_CALL(ctx, KEYED_VALUE, 0x8002A3BC);
    }
    PSX_RESUME(0x8002A3BC)
    PSX_BLOCK(ctx, 0x8002A3BC, 7) {
        RECORDS_TRY(next_glyph(ctx, 4));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A35C, 0x8002A3D8);
    }
    PSX_RESUME(0x8002A3D8)
    PSX_BLOCK(ctx, 0x8002A3D8, 5) {
        li(ctx, S1, 0);
        li(ctx, S2, 0x80090000u);
        li(ctx, S2, 0x80090D40u);
        li(ctx, S3, 148);
        RECORDS_TRY(lw_at(ctx, S4, SP, 0x44));
        PSX_GOTO(ctx, 0x8002A3EC);
    }
    // page-1 text 1: glyph k = s2 + s4, x in s3.
    PSX_RESUME(0x8002A3EC)
    PSX_BLOCK(ctx, 0x8002A3EC, 3) {
        li(ctx, S0, reg(ctx, S2) + reg(ctx, S4));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_RECT_8, 0x8002A3F8);
    }
    PSX_RESUME(0x8002A3F8)
    PSX_BLOCK(ctx, 0x8002A3F8, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002A404);
    }
    PSX_RESUME(0x8002A404)
    PSX_BLOCK(ctx, 0x8002A404, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002A410);
    }
    PSX_RESUME(0x8002A410)
    PSX_BLOCK(ctx, 0x8002A410, 9) {
        RECORDS_TRY(glyph_place_and_cell(ctx, 144, 0x30));
        steps(ctx, 1);  // nop
        PSX_CALL(ctx, SMALL_GLYPH, 0x8002A434);
    }
    PSX_RESUME(0x8002A434)
    PSX_BLOCK(ctx, 0x8002A434, 6) {
        RECORDS_TRY(glyph_cell_and_key(ctx));
        PSX_CALL(ctx, KEYED_VALUE, 0x8002A44C);
    }
    PSX_RESUME(0x8002A44C)
    PSX_BLOCK(ctx, 0x8002A44C, 7) {
        RECORDS_TRY(next_glyph(ctx, 3));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002A3EC, 0x8002A468);
    }
    PSX_RESUME(0x8002A468)
    PSX_BLOCK(ctx, 0x8002A468, 5) {
        li(ctx, S1, 0);
        li(ctx, S2, 0x80090000u);
        li(ctx, S2, 0x80090DA0u);
        li(ctx, S3, 152);
        li(ctx, S4, reg(ctx, S5) << 5);
        PSX_RUN_ON(ctx, 0x8002A47C);
    }
    PSX_ROUTINE_END(ctx)
}

// Menu builder, head of the page-1 text 2 glyph loop (s1 = k, s2 = 0x80090DA0 + 16k,
// s3 = 152 + 8k, s4 = 32b); the colour-table look-up returns into the routine after this one.
//@psx routine game_records::build_menu_last_text 0x8002A47C:0x5C
//@psx game 0x8002A47C game_records::build_menu_last_text
//@psx game-resume 0x8002A488 game_records::build_menu_last_text
//@psx game-resume 0x8002A494 game_records::build_menu_last_text
//@psx game-resume 0x8002A4A0 game_records::build_menu_last_text
//@psx game-resume 0x8002A4C0 game_records::build_menu_last_text
void build_menu_last_text(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002A47C)
    // page-1 text 2: glyph k = s2 + s4, x in s3.
    PSX_BLOCK(ctx, 0x8002A47C, 3) {
        li(ctx, S0, reg(ctx, S2) + reg(ctx, S4));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_RECT_8, 0x8002A488);
    }
    PSX_RESUME(0x8002A488)
    PSX_BLOCK(ctx, 0x8002A488, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002A494);
    }
    PSX_RESUME(0x8002A494)
    PSX_BLOCK(ctx, 0x8002A494, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002A4A0);
    }
    PSX_RESUME(0x8002A4A0)
    PSX_BLOCK(ctx, 0x8002A4A0, 8) {
        RECORDS_TRY(glyph_place_and_cell(ctx, 160, 0x38));
        PSX_CALL(ctx, SMALL_GLYPH, 0x8002A4C0);
    }
    PSX_RESUME(0x8002A4C0)
    PSX_BLOCK(ctx, 0x8002A4C0, 6) {
        RECORDS_TRY(glyph_cell_and_key(ctx));
        PSX_CALL(ctx, KEYED_VALUE, 0x8002A4D8);
    }
    PSX_ROUTINE_END(ctx)
}

// Menu builder, rest of the last text's glyph loop (back to its head), then the next buffer
// (back to the loop head) and, after buffer 1, selection and page words 0 and the return.
//@psx routine game_records::build_menu_tail 0x8002A4D8:0x80
//@psx game 0x8002A4D8 game_records::build_menu_tail
//@psx game-resume 0x8002A4F4 game_records::build_menu_tail
//@psx game-resume 0x8002A51C game_records::build_menu_tail
void build_menu_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002A4D8)
    PSX_BLOCK(ctx, 0x8002A4D8, 7) {
        RECORDS_TRY(next_glyph(ctx, 2));
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, BUILD_MENU_LAST_TEXT, 0x8002A4F4);
    }
    PSX_RESUME(0x8002A4F4)
    PSX_BLOCK(ctx, 0x8002A4F4, 10) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, S6, reg(ctx, S6) + 12);
        li(ctx, S7, reg(ctx, S7) + 24);
        li(ctx, FP, reg(ctx, FP) + 20);
        RECORDS_TRY(lw_at(ctx, V0, SP, LAST_TEXT_OFFSET));
        li(ctx, V0, reg(ctx, V0) + 48);
        RECORDS_TRY(sw_at(ctx, V0, SP, LAST_TEXT_OFFSET));
        li(ctx, V0, sreg(ctx, S5) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, BUILD_MENU_BUFFER, 0x8002A51C);
    }
    PSX_RESUME(0x8002A51C)
    PSX_BLOCK(ctx, 0x8002A51C, 14) {
        RECORDS_TRY(sw_at(ctx, ZERO, GP, MENU_SELECTION_GP));
        RECORDS_TRY(sw_at(ctx, ZERO, GP, MENU_PAGE_GP));
        RECORDS_TRY(load_regs(ctx, here(), 0x48, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x70);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
