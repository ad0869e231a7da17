// The two sides' label bars: five label glyphs, a shaded underline, two shaded digit cells and
// the draw mode of the font page, built in both buffer copies, and their plain link. The
// side 1 twins are the same code with side 1's areas (0x1F0 further) and x (192 further).
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x38, LINK_FRAME = 0x20;
constexpr int16_t STACK_TEXT = 0x18, STACK_SAVES = 0x20;
constexpr int16_t GP_LABEL_TEXT = 0x134;  // 0x8007BAE0, 5 bytes
constexpr int16_t GP_CLEARED_HALF = 0x5B4;  // 0x8007BF60 (side 1: 0x8007BF62)

constexpr uint32_t QUAD_STRIDE = 104, QUAD_SIZE = 52, QUAD_COUNT = 2;
constexpr uint32_t GLYPH_STRIDE = 100, GLYPH_SIZE = 20, GLYPH_COUNT = 5;
constexpr uint32_t MODE_STRIDE = 12, LINE_STRIDE = 20;

constexpr uint32_t GLYPH_X = 24, GLYPH_Y = 64, QUAD_X = 72, QUAD_TOP = 64, QUAD_BOTTOM = 96, QUAD_WIDTH = 15;
constexpr uint32_t LINE_X0 = 16, LINE_X1 = 80, LINE_Y = 80;

// a0 := s2; jal; li a1, flag (3 instructions).
void flag_arguments(CPUState* ctx, uint32_t flag)
{
    li(ctx, A0, reg(ctx, S2));
    steps(ctx, 1);
    li(ctx, A1, flag);
}

} // namespace

// a0 = the CLUT id of the glyphs and digit cells. s0 = buffer, s1 = element, s2 = packet,
// s3 = CLUT. Frame: label text sp+0x18; s0-s3, ra from sp+0x20.
//@psx shared game_hudtext::label_build 0x8003D0D8 0x8003D3DC 0x8003D0D8:0x304 0x8003D3DC:0x304
//@psx game 0x8003D0D8 game_hudtext::label_build
//@psx game-resume 0x8003D10C game_hudtext::label_build
//@psx game-resume 0x8003D120 game_hudtext::label_build
//@psx game-resume 0x8003D14C game_hudtext::label_build
//@psx game-resume 0x8003D16C game_hudtext::label_build
//@psx game-resume 0x8003D1AC game_hudtext::label_build
//@psx game-resume 0x8003D1DC game_hudtext::label_build
//@psx game-resume 0x8003D22C game_hudtext::label_build
//@psx game-resume 0x8003D238 game_hudtext::label_build
//@psx game-resume 0x8003D248 game_hudtext::label_build
//@psx game-resume 0x8003D258 game_hudtext::label_build
//@psx game-resume 0x8003D25C game_hudtext::label_build
//@psx game-resume 0x8003D260 game_hudtext::label_build
//@psx game-resume 0x8003D290 game_hudtext::label_build
//@psx game-resume 0x8003D29C game_hudtext::label_build
//@psx game-resume 0x8003D2A8 game_hudtext::label_build
//@psx game-resume 0x8003D2C0 game_hudtext::label_build
//@psx game-resume 0x8003D368 game_hudtext::label_build
//@psx game-resume 0x8003D378 game_hudtext::label_build
//@psx game 0x8003D3DC game_hudtext::label_build
//@psx game-resume 0x8003D410 game_hudtext::label_build
//@psx game-resume 0x8003D424 game_hudtext::label_build
//@psx game-resume 0x8003D450 game_hudtext::label_build
//@psx game-resume 0x8003D470 game_hudtext::label_build
//@psx game-resume 0x8003D4B0 game_hudtext::label_build
//@psx game-resume 0x8003D4E0 game_hudtext::label_build
//@psx game-resume 0x8003D530 game_hudtext::label_build
//@psx game-resume 0x8003D53C game_hudtext::label_build
//@psx game-resume 0x8003D54C game_hudtext::label_build
//@psx game-resume 0x8003D55C game_hudtext::label_build
//@psx game-resume 0x8003D560 game_hudtext::label_build
//@psx game-resume 0x8003D564 game_hudtext::label_build
//@psx game-resume 0x8003D594 game_hudtext::label_build
//@psx game-resume 0x8003D5A0 game_hudtext::label_build
//@psx game-resume 0x8003D5AC game_hudtext::label_build
//@psx game-resume 0x8003D5C4 game_hudtext::label_build
//@psx game-resume 0x8003D66C game_hudtext::label_build
//@psx game-resume 0x8003D67C game_hudtext::label_build
void label_build(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8003D0D8, 0x8003D3DC)
    PSX_BLOCK(ctx, PSX_AT(0x8003D0D8), 13) {
        open_frame(ctx, BUILD_FRAME);
        HUD_TRY(save_regs(ctx, here(), STACK_SAVES, {S0, S1, S2, S3, RA}));
        li(ctx, S3, reg(ctx, A0));
        HUD_TRY(lw_at(ctx, T0, GP, GP_LABEL_TEXT));
        lbu_at(ctx, T1, GP, GP_LABEL_TEXT + 4);
        HUD_TRY(sw_at(ctx, T0, SP, STACK_TEXT));
        sb_at(ctx, T1, SP, STACK_TEXT + 4);
        HUD_TRY(sh_at(ctx, ZERO, GP, static_cast<int16_t>(GP_CLEARED_HALF + (psx_offset_ ? 2 : 0))));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8003D10C);
    }
    // Per buffer: the draw mode (page 0x13), the underline, the five glyphs.
    PSX_RESUME(0x8003D10C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D10C), 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 192);
        steps(ctx, 1);  // jal
        li(ctx, A3, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, PSX_AT(0x8003D120));
    }
    PSX_RESUME(0x8003D120)
    PSX_BLOCK(ctx, PSX_AT(0x8003D120), 11) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        element(ctx, A0, LABEL_MODE + side_shift(psx_offset_), MODE_STRIDE);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        HUD_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, INIT_DRAW_MODE, PSX_AT(0x8003D14C));
    }
    PSX_RESUME(0x8003D14C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D14C), 8) {
        element(ctx, S2, LABEL_LINE + side_shift(psx_offset_), LINE_STRIDE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_GOURAUD_LINE, PSX_AT(0x8003D16C));
    }
    PSX_RESUME(0x8003D16C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D16C), 16) {
        li(ctx, V0, 255);
        sb_at(ctx, V0, S2, 4);
        sb_at(ctx, ZERO, S2, 5);
        sb_at(ctx, ZERO, S2, 6);
        li(ctx, V0, LINE_X0 + side_x(psx_offset_));
        HUD_TRY(sh_at(ctx, V0, S2, 8));
        li(ctx, V0, LINE_Y);
        HUD_TRY(sh_at(ctx, V0, S2, 10));
        HUD_TRY(sh_at(ctx, V0, S2, 18));
        sb_at(ctx, ZERO, S2, 12);
        sb_at(ctx, ZERO, S2, 13);
        li(ctx, V0, 255);
        sb_at(ctx, V0, S2, 14);
        li(ctx, V0, LINE_X1 + side_x(psx_offset_));
        HUD_TRY(sh_at(ctx, V0, S2, 16));
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003D1AC);
    }
    PSX_RESUME(0x8003D1AC)
    PSX_BLOCK(ctx, PSX_AT(0x8003D1AC), 12) {
        element_at(ctx, S2, LABEL_GLYPHS + side_shift(psx_offset_), GLYPH_STRIDE, GLYPH_SIZE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE, PSX_AT(0x8003D1DC));
    }
    PSX_RESUME(0x8003D1DC)
    PSX_BLOCK(ctx, PSX_AT(0x8003D1DC), 20) {
        li(ctx, V0, reg(ctx, S1) << 3);
        li(ctx, V0, reg(ctx, V0) + GLYPH_X + side_x(psx_offset_));
        HUD_TRY(sh_at(ctx, V0, S2, 8));
        li(ctx, V0, GLYPH_Y);
        HUD_TRY(sh_at(ctx, V0, S2, 10));
        li(ctx, V0, 8);
        HUD_TRY(sh_at(ctx, V0, S2, 16));
        li(ctx, V0, 16);
        HUD_TRY(sh_at(ctx, V0, S2, 18));
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, V0, V0, STACK_TEXT);
        li(ctx, V0, reg(ctx, V0) - LETTER);
        li(ctx, V0, reg(ctx, V0) << 3);
        sb_at(ctx, V0, S2, 12);
        li(ctx, V0, LARGE_LETTER_V);
        sb_at(ctx, V0, S2, 13);
        HUD_TRY(sh_at(ctx, S3, S2, 14));
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, PSX_AT(0x8003D22C));
    }
    PSX_RESUME(0x8003D22C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D22C), 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, PSX_AT(0x8003D238));
    }
    PSX_RESUME(0x8003D238)
    PSX_BLOCK(ctx, PSX_AT(0x8003D238), 4) {
        const bool more = next_index(ctx, S1, GLYPH_COUNT);
        PSX_BRANCH(ctx, more, 0x8003D1AC, 0x8003D248);
    }
    PSX_RESUME(0x8003D248)
    PSX_BLOCK(ctx, PSX_AT(0x8003D248), 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x8003D10C, 0x8003D258);
    }
    // The digit cells of both buffers: digit 0 stretched over 15 x 32, four vertex colours.
    PSX_RESUME(0x8003D258)
    PSX_BLOCK(ctx, PSX_AT(0x8003D258), 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8003D25C);
    }
    PSX_RESUME(0x8003D25C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D25C), 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003D260);
    }
    PSX_RESUME(0x8003D260)
    PSX_BLOCK(ctx, PSX_AT(0x8003D260), 12) {
        element_at(ctx, S2, LABEL_QUADS + side_shift(psx_offset_), QUAD_STRIDE, QUAD_SIZE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_GOURAUD_TEXTURED_QUAD, PSX_AT(0x8003D290));
    }
    PSX_RESUME(0x8003D290)
    PSX_BLOCK(ctx, PSX_AT(0x8003D290), 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_RAW, PSX_AT(0x8003D29C));
    }
    PSX_RESUME(0x8003D29C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D29C), 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, PSX_AT(0x8003D2A8));
    }
    PSX_RESUME(0x8003D2A8)
    PSX_BLOCK(ctx, PSX_AT(0x8003D2A8), 6) {
        HUD_TRY(sh_at(ctx, S3, S2, 14));
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 192);
        steps(ctx, 1);  // jal
        li(ctx, A3, 496);
        PSX_CALL(ctx, TEXTURE_PAGE, PSX_AT(0x8003D2C0));
    }
    PSX_RESUME(0x8003D2C0)
    PSX_BLOCK(ctx, PSX_AT(0x8003D2C0), 42) {
        HUD_TRY(sh_at(ctx, V0, S2, 26));
        li(ctx, V1, reg(ctx, S1) << 4);
        li(ctx, V1, reg(ctx, V1) + QUAD_X + side_x(psx_offset_));
        HUD_TRY(sh_at(ctx, V1, S2, 8));
        HUD_TRY(sh_at(ctx, V1, S2, 32));
        li(ctx, T0, reg(ctx, V1) + QUAD_WIDTH);
        HUD_TRY(sh_at(ctx, T0, S2, 20));
        HUD_TRY(sh_at(ctx, T0, S2, 44));
        li(ctx, V0, QUAD_TOP);
        HUD_TRY(sh_at(ctx, V0, S2, 10));
        HUD_TRY(sh_at(ctx, V0, S2, 22));
        li(ctx, V0, QUAD_BOTTOM);
        HUD_TRY(sh_at(ctx, V0, S2, 34));
        HUD_TRY(sh_at(ctx, V0, S2, 46));
        // texture: (0, 240) (8, 240) (0, 255) (8, 255)
        sb_at(ctx, ZERO, S2, 12);
        li(ctx, V0, DIGIT_V);
        sb_at(ctx, V0, S2, 13);
        sb_at(ctx, V0, S2, 25);
        li(ctx, V0, 8);
        sb_at(ctx, V0, S2, 24);
        sb_at(ctx, V0, S2, 48);
        sb_at(ctx, ZERO, S2, 36);
        li(ctx, V0, 255);
        sb_at(ctx, V0, S2, 37);
        sb_at(ctx, V0, S2, 49);
        // colours: red, green, black, blue
        li(ctx, V0, 255);
        sb_at(ctx, V0, S2, 4);
        sb_at(ctx, ZERO, S2, 5);
        sb_at(ctx, ZERO, S2, 6);
        sb_at(ctx, ZERO, S2, 16);
        sb_at(ctx, V0, S2, 17);
        sb_at(ctx, ZERO, S2, 18);
        sb_at(ctx, ZERO, S2, 28);
        sb_at(ctx, ZERO, S2, 29);
        sb_at(ctx, ZERO, S2, 30);
        sb_at(ctx, ZERO, S2, 40);
        sb_at(ctx, ZERO, S2, 41);
        sb_at(ctx, V0, S2, 42);
        const bool more = next_index(ctx, S1, QUAD_COUNT);
        PSX_BRANCH(ctx, more, 0x8003D260, 0x8003D368);
    }
    PSX_RESUME(0x8003D368)
    PSX_BLOCK(ctx, PSX_AT(0x8003D368), 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x8003D25C, 0x8003D378);
    }
    PSX_RESUME(0x8003D378)
    PSX_BLOCK(ctx, PSX_AT(0x8003D378), 7) {
        HUD_TRY(load_regs(ctx, here(), STACK_SAVES, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Links the side's nine packets of the current buffer, unchanged, into entry 22: digit cells
// 0 and 1, glyphs 0..4, the draw mode, the underline. No caller in the executable.
// s0 = buffer, s1 = element, s2 = the entry.
//@psx shared game_hudtext::label_link 0x8003D764 0x8003D904 0x8003D764:0x1A0 0x8003D904:0x1A0
//@psx game 0x8003D764 game_hudtext::label_link
//@psx game-resume 0x8003D798 game_hudtext::label_link
//@psx game-resume 0x8003D7C8 game_hudtext::label_link
//@psx game-resume 0x8003D7D8 game_hudtext::label_link
//@psx game-resume 0x8003D7DC game_hudtext::label_link
//@psx game-resume 0x8003D80C game_hudtext::label_link
//@psx game-resume 0x8003D81C game_hudtext::label_link
//@psx game-resume 0x8003D83C game_hudtext::label_link
//@psx game-resume 0x8003D85C game_hudtext::label_link
//@psx game 0x8003D904 game_hudtext::label_link
//@psx game-resume 0x8003D938 game_hudtext::label_link
//@psx game-resume 0x8003D968 game_hudtext::label_link
//@psx game-resume 0x8003D978 game_hudtext::label_link
//@psx game-resume 0x8003D97C game_hudtext::label_link
//@psx game-resume 0x8003D9AC game_hudtext::label_link
//@psx game-resume 0x8003D9BC game_hudtext::label_link
//@psx game-resume 0x8003D9DC game_hudtext::label_link
//@psx game-resume 0x8003D9FC game_hudtext::label_link
void label_link(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8003D764, 0x8003D904)
    PSX_BLOCK(ctx, PSX_AT(0x8003D764), 13) {
        open_frame(ctx, LINK_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        HUD_TRY(lw_at(ctx, S0, GP, GP_BUFFER_INDEX));
        entry_of_buffer(ctx, S2, OT_ENTRY_22);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003D798);
    }
    PSX_RESUME(0x8003D798)
    PSX_BLOCK(ctx, PSX_AT(0x8003D798), 12) {
        li(ctx, A0, reg(ctx, S2));
        element_at(ctx, A1, LABEL_QUADS + side_shift(psx_offset_), QUAD_STRIDE, QUAD_SIZE);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003D7C8));
    }
    PSX_RESUME(0x8003D7C8)
    PSX_BLOCK(ctx, PSX_AT(0x8003D7C8), 4) {
        const bool more = next_index(ctx, S1, QUAD_COUNT);
        PSX_BRANCH(ctx, more, 0x8003D798, 0x8003D7D8);
    }
    PSX_RESUME(0x8003D7D8)
    PSX_BLOCK(ctx, PSX_AT(0x8003D7D8), 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003D7DC);
    }
    PSX_RESUME(0x8003D7DC)
    PSX_BLOCK(ctx, PSX_AT(0x8003D7DC), 12) {
        li(ctx, A0, reg(ctx, S2));
        element_at(ctx, A1, LABEL_GLYPHS + side_shift(psx_offset_), GLYPH_STRIDE, GLYPH_SIZE);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003D80C));
    }
    PSX_RESUME(0x8003D80C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D80C), 4) {
        const bool more = next_index(ctx, S1, GLYPH_COUNT);
        PSX_BRANCH(ctx, more, 0x8003D7DC, 0x8003D81C);
    }
    PSX_RESUME(0x8003D81C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D81C), 8) {
        li(ctx, A0, reg(ctx, S2));
        element(ctx, A1, LABEL_MODE + side_shift(psx_offset_), MODE_STRIDE);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003D83C));
    }
    PSX_RESUME(0x8003D83C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D83C), 8) {
        li(ctx, A0, reg(ctx, S2));
        element(ctx, A1, LABEL_LINE + side_shift(psx_offset_), LINE_STRIDE);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003D85C));
    }
    PSX_RESUME(0x8003D85C)
    PSX_BLOCK(ctx, PSX_AT(0x8003D85C), 6) {
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, LINK_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
