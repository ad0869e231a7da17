// The bout announcement's second word and digit sprites: front copies with the palette of
// record 0x6F, back copies (the front's 20 bytes, then the palette of record 0x7D), in both
// buffers; the digit build also makes a draw mode per buffer that nothing links.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t WORD_FRAME = 0x38, DIGIT_FRAME = 0x30;
constexpr int16_t STACK_TEXT = 0x18;
constexpr int16_t GP_SECOND_WORD = 0x144;  // 0x8007BAF0, 6 bytes

constexpr uint32_t WORD_FRONT = 0x80093B98, WORD_BACK_OFFSET = 0xD0, WORD_STRIDE = 100, WORD_LETTERS = 5;
constexpr uint32_t DIGIT_FRONT = 0x80093D38, DIGIT_BACK_OFFSET = 0x30, DIGIT_STRIDE = 20;
constexpr uint32_t DIGIT_MODE = 0x80093D98, MODE_STRIDE = 12;
constexpr uint32_t WORD_X = 154, DIGIT_X = 162, PANEL_Y = 100, GREY = 0x7F;

// a0 := s2; jal; li a1, flag (3).
void flag_arguments(CPUState* ctx, uint32_t flag)
{
    li(ctx, A0, reg(ctx, S2));
    steps(ctx, 1);
    li(ctx, A1, flag);
}

// The front sprite s2's five words copied to v1, then the back palette s4 (11 instructions).
bool copy_to_back(CPUState* ctx)
{
    for (int16_t w = 0; w < 5; ++w)
        if (!lw_at(ctx, T0 + w, S2, static_cast<int16_t>(4 * w)))
            return false;
    for (int16_t w = 0; w < 5; ++w)
        if (!sw_at(ctx, T0 + w, V1, static_cast<int16_t>(4 * w)))
            return false;
    return sh_at(ctx, S4, V1, 14);
}

} // namespace

// The five letters of the text at 0x8007BAF0 (copied to the stack): x 154 + 8k, y 100, 8 x 16,
// grey, front and back. s0 = buffer, s1 = letter, s2 = front sprite, s3/s4 = the palettes.
//@psx routine game_hudtext::second_word_build 0x8003F684:0x1AC
//@psx game 0x8003F684 game_hudtext::second_word_build
//@psx game-resume 0x8003F6BC game_hudtext::second_word_build
//@psx game-resume 0x8003F6CC game_hudtext::second_word_build
//@psx game-resume 0x8003F6D4 game_hudtext::second_word_build
//@psx game-resume 0x8003F6D8 game_hudtext::second_word_build
//@psx game-resume 0x8003F708 game_hudtext::second_word_build
//@psx game-resume 0x8003F768 game_hudtext::second_word_build
//@psx game-resume 0x8003F774 game_hudtext::second_word_build
//@psx game-resume 0x8003F7B4 game_hudtext::second_word_build
//@psx game-resume 0x8003F7C4 game_hudtext::second_word_build
void second_word_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SECOND_WORD_BUILD)
    PSX_BLOCK(ctx, 0x8003F684, 14) {
        open_frame(ctx, WORD_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, RA}));
        HUD_TRY(lw_at(ctx, T0, GP, GP_SECOND_WORD));
        HUD_TRY(lhu_at(ctx, T1, GP, GP_SECOND_WORD + 4));
        HUD_TRY(sw_at(ctx, T0, SP, STACK_TEXT));
        HUD_TRY(sh_at(ctx, T1, SP, STACK_TEXT + 4));
        li(ctx, A0, LARGE_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003F6BC);
    }
    PSX_RESUME(0x8003F6BC)
    PSX_BLOCK(ctx, 0x8003F6BC, 4) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, A0, BACK_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003F6CC);
    }
    PSX_RESUME(0x8003F6CC)
    PSX_BLOCK(ctx, 0x8003F6CC, 2) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8003F6D4);
    }
    PSX_RESUME(0x8003F6D4)
    PSX_BLOCK(ctx, 0x8003F6D4, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003F6D8);
    }
    PSX_RESUME(0x8003F6D8)
    PSX_BLOCK(ctx, 0x8003F6D8, 12) {
        element_at(ctx, S2, WORD_FRONT, WORD_STRIDE, SPRITE_BYTES);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE, 0x8003F708);
    }
    // colour, x, y, width, u, height, CLUT, v in that order
    PSX_RESUME(0x8003F708)
    PSX_BLOCK(ctx, 0x8003F708, 24) {
        li(ctx, V0, GREY);
        sb_at(ctx, V0, S2, 4);
        sb_at(ctx, V0, S2, 5);
        sb_at(ctx, V0, S2, 6);
        li(ctx, V0, reg(ctx, S1) << 3);
        li(ctx, V0, reg(ctx, V0) + WORD_X);
        HUD_TRY(sh_at(ctx, V0, S2, 8));
        li(ctx, V0, PANEL_Y);
        HUD_TRY(sh_at(ctx, V0, S2, 10));
        li(ctx, V0, 8);
        HUD_TRY(sh_at(ctx, V0, S2, 16));
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, V0, V0, STACK_TEXT);
        li(ctx, V0, reg(ctx, V0) - LETTER);
        li(ctx, V0, reg(ctx, V0) << 3);
        sb_at(ctx, V0, S2, 12);
        li(ctx, V0, 16);
        HUD_TRY(sh_at(ctx, V0, S2, 18));
        HUD_TRY(sh_at(ctx, S3, S2, 14));
        li(ctx, V0, LARGE_LETTER_V);
        sb_at(ctx, V0, S2, 13);
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003F768);
    }
    PSX_RESUME(0x8003F768)
    PSX_BLOCK(ctx, 0x8003F768, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003F774);
    }
    PSX_RESUME(0x8003F774)
    PSX_BLOCK(ctx, 0x8003F774, 16) {
        li(ctx, V1, reg(ctx, S2) + WORD_BACK_OFFSET);
        HUD_TRY(copy_to_back(ctx));
        const bool more = next_index(ctx, S1, WORD_LETTERS);
        PSX_BRANCH(ctx, more, 0x8003F6D8, 0x8003F7B4);
    }
    PSX_RESUME(0x8003F7B4)
    PSX_BLOCK(ctx, 0x8003F7B4, 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x8003F6D4, 0x8003F7C4);
    }
    PSX_RESUME(0x8003F7C4)
    PSX_BLOCK(ctx, 0x8003F7C4, 8) {
        HUD_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, WORD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The digit sprite (x 162, y 100, 8 x 16; no glyph yet), front and back, and a draw mode of
// page 0x33, per buffer; match byte 0x80091FD9 := 0 first. s0 = buffer, s2 = front sprite,
// s3/s4 = the palettes.
//@psx routine game_hudtext::digit_build 0x8003F830:0x144
//@psx game 0x8003F830 game_hudtext::digit_build
//@psx game-resume 0x8003F854 game_hudtext::digit_build
//@psx game-resume 0x8003F864 game_hudtext::digit_build
//@psx game-resume 0x8003F874 game_hudtext::digit_build
//@psx game-resume 0x8003F894 game_hudtext::digit_build
//@psx game-resume 0x8003F8C4 game_hudtext::digit_build
//@psx game-resume 0x8003F8D0 game_hudtext::digit_build
//@psx game-resume 0x8003F914 game_hudtext::digit_build
//@psx game-resume 0x8003F940 game_hudtext::digit_build
//@psx game-resume 0x8003F950 game_hudtext::digit_build
void digit_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIGIT_BUILD)
    PSX_BLOCK(ctx, 0x8003F830, 9) {
        open_frame(ctx, DIGIT_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x18, {S0, S2, S3, S4, RA}));
        li(ctx, A0, LARGE_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003F854);
    }
    PSX_RESUME(0x8003F854)
    PSX_BLOCK(ctx, 0x8003F854, 4) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, A0, BACK_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003F864);
    }
    PSX_RESUME(0x8003F864)
    PSX_BLOCK(ctx, 0x8003F864, 4) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, S0, 0);
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FLOW_BYTE, 0x8003F874);
    }
    PSX_RESUME(0x8003F874)
    PSX_BLOCK(ctx, 0x8003F874, 8) {
        element(ctx, S2, DIGIT_FRONT, DIGIT_STRIDE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE, 0x8003F894);
    }
    PSX_RESUME(0x8003F894)
    PSX_BLOCK(ctx, 0x8003F894, 12) {
        for (auto [value, offset] : {std::pair<uint32_t, int16_t>{DIGIT_X, 8}, {PANEL_Y, 10}, {8, 16}, {16, 18}}) {
            li(ctx, V0, value);
            HUD_TRY(sh_at(ctx, V0, S2, offset));
        }
        HUD_TRY(sh_at(ctx, S3, S2, 14));
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003F8C4);
    }
    PSX_RESUME(0x8003F8C4)
    PSX_BLOCK(ctx, 0x8003F8C4, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003F8D0);
    }
    PSX_RESUME(0x8003F8D0)
    PSX_BLOCK(ctx, 0x8003F8D0, 17) {
        li(ctx, V1, reg(ctx, S2) + DIGIT_BACK_OFFSET);
        HUD_TRY(copy_to_back(ctx));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 192);
        steps(ctx, 1);  // jal
        li(ctx, A3, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003F914);
    }
    PSX_RESUME(0x8003F914)
    PSX_BLOCK(ctx, 0x8003F914, 11) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        element(ctx, A0, DIGIT_MODE, MODE_STRIDE);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        HUD_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x8003F940);
    }
    PSX_RESUME(0x8003F940)
    PSX_BLOCK(ctx, 0x8003F940, 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x8003F874, 0x8003F950);
    }
    PSX_RESUME(0x8003F950)
    PSX_BLOCK(ctx, 0x8003F950, 7) {
        HUD_TRY(load_regs(ctx, here(), 0x18, {S0, S2, S3, S4, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, DIGIT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
