// The start-of-play banner: a five-letter word and a two-digit number in the large font over a
// bar, and a four-letter word in the small font, built in both buffer copies. The step holds
// the banner for 240 frames (the small word only while the start-up flag is set and the timer
// is at least 81), then slides the large text and the bar down over 33 frames.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x40, STEP_FRAME = 0x28;
constexpr int16_t STACK_LARGE = 0x18, STACK_SMALL = 0x20, STACK_U = 0x28, STACK_V = 0x29, STACK_DIGITS = 0x2A,
                  STACK_SAVES = 0x2C;
constexpr int16_t GP_STATE = 0x120;       // 0x8007BACC
constexpr int16_t GP_SLIDE = 0x121;       // 0x8007BACD
constexpr int16_t GP_HOLD = 0x122;        // 0x8007BACE, signed
constexpr int16_t GP_LARGE_WORD = 0x124;  // 0x8007BAD0, 6 bytes
constexpr int16_t GP_SMALL_WORD = 0x12C;  // 0x8007BAD8, 5 bytes
constexpr int16_t GP_START_FLAG = 0x414;  // 0x8007BDC0, signed half

constexpr uint32_t SMALL_MODE = 0x80093030, LARGE_MODE = 0x80093048, MODE_STRIDE = 12;
constexpr uint32_t BAR = 0x80093060, BAR_STRIDE = 24;
constexpr uint32_t SMALL_LETTERS = 0x80093090, SMALL_STRIDE = 64, SMALL_SIZE = 16, SMALL_COUNT = 4;
constexpr uint32_t DIGITS = 0x80093110, DIGIT_STRIDE = 40, DIGIT_COUNT = 2;
constexpr uint32_t LARGE_LETTERS = 0x80093160, LARGE_STRIDE = 100, LARGE_COUNT = 5;
constexpr uint32_t SPRITE_SIZE = 20;

constexpr uint32_t SMALL_X = 256, SMALL_Y = 204, LARGE_X = 130, DIGIT_X = 178, TEXT_Y = 214;
constexpr uint32_t BAR_LEFT = 124, BAR_RIGHT = 198, BAR_TOP = 218, BAR_BOTTOM = 226;
constexpr uint32_t GREY = 127, GLYPH_W = 8, GLYPH_H = 16;
constexpr uint32_t HOLD_FRAMES = 240, SMALL_WORD_LAST = 81, SLIDE_FRAMES = 33;

// move a0, s2; jal; li a1, flag (3 instructions) for the semi-transparency and raw flags.
void flag_arguments(CPUState* ctx, uint32_t flag)
{
    li(ctx, A0, reg(ctx, S2));
    steps(ctx, 1);
    li(ctx, A1, flag);
}

// Colour, x, y, u, v (from the stack scratch), width and height of the large sprite s2,
// then the loop test on s1 (21 instructions). True while sprites remain.
bool large_sprite_fields(CPUState* ctx, uint32_t x0, uint32_t count)
{
    li(ctx, V0, GREY);
    sb_at(ctx, V0, S2, 4);
    sb_at(ctx, V0, S2, 5);
    sb_at(ctx, V0, S2, 6);
    li(ctx, V0, reg(ctx, S1) << 3);
    li(ctx, V0, reg(ctx, V0) + x0);
    sh_at(ctx, V0, S2, 8);
    li(ctx, V0, TEXT_Y);
    sh_at(ctx, V0, S2, 10);
    lbu_at(ctx, V0, SP, STACK_U);
    sb_at(ctx, V0, S2, 12);
    lbu_at(ctx, V0, SP, STACK_V);
    sb_at(ctx, V0, S2, 13);
    li(ctx, V0, GLYPH_W);
    sh_at(ctx, V0, S2, 16);
    li(ctx, V0, GLYPH_H);
    sh_at(ctx, V0, S2, 18);
    li(ctx, S1, reg(ctx, S1) + 1);
    li(ctx, V0, sreg(ctx, S1) < static_cast<int32_t>(count) ? 1 : 0);
    steps(ctx, 2);  // bnez v0, loop; nop
    return reg(ctx, V0) != 0;
}

// a0 := s2 (entry 21); a1 := element; jal (the link's arguments, 12 instructions).
void link_element(CPUState* ctx, uint32_t base, uint32_t stride, uint32_t size)
{
    li(ctx, A0, reg(ctx, S2));
    element_at(ctx, A1, base, stride, size);
    steps(ctx, 1);
}

} // namespace

// a0 = the number (low byte). s0 = buffer, s1 = element, s2 = packet, s3 = small font CLUT.
// Frame: large word sp+0x18, small word sp+0x20, u/v sp+0x28/0x29, digits sp+0x2A/0x2B.
//@psx routine game_hudtext::banner_build 0x8003BE2C:0x440
//@psx game 0x8003BE2C game_hudtext::banner_build
//@psx game-resume 0x8003BE90 game_hudtext::banner_build
//@psx game-resume 0x8003BE98 game_hudtext::banner_build
//@psx game-resume 0x8003BEAC game_hudtext::banner_build
//@psx game-resume 0x8003BED8 game_hudtext::banner_build
//@psx game-resume 0x8003BEEC game_hudtext::banner_build
//@psx game-resume 0x8003BF18 game_hudtext::banner_build
//@psx game-resume 0x8003BF1C game_hudtext::banner_build
//@psx game-resume 0x8003BF4C game_hudtext::banner_build
//@psx game-resume 0x8003BF58 game_hudtext::banner_build
//@psx game-resume 0x8003BF64 game_hudtext::banner_build
//@psx game-resume 0x8003BFA8 game_hudtext::banner_build
//@psx game-resume 0x8003BFAC game_hudtext::banner_build
//@psx game-resume 0x8003BFDC game_hudtext::banner_build
//@psx game-resume 0x8003BFE8 game_hudtext::banner_build
//@psx game-resume 0x8003BFF4 game_hudtext::banner_build
//@psx game-resume 0x8003C000 game_hudtext::banner_build
//@psx game-resume 0x8003C018 game_hudtext::banner_build
//@psx game-resume 0x8003C06C game_hudtext::banner_build
//@psx game-resume 0x8003C070 game_hudtext::banner_build
//@psx game-resume 0x8003C0A0 game_hudtext::banner_build
//@psx game-resume 0x8003C0AC game_hudtext::banner_build
//@psx game-resume 0x8003C0B8 game_hudtext::banner_build
//@psx game-resume 0x8003C0C4 game_hudtext::banner_build
//@psx game-resume 0x8003C0DC game_hudtext::banner_build
//@psx game-resume 0x8003C130 game_hudtext::banner_build
//@psx game-resume 0x8003C150 game_hudtext::banner_build
//@psx game-resume 0x8003C15C game_hudtext::banner_build
//@psx game-resume 0x8003C168 game_hudtext::banner_build
//@psx game-resume 0x8003C1B8 game_hudtext::banner_build
void banner_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_BUILD)
    PSX_BLOCK(ctx, 0x8003BE2C, 25) {
        open_frame(ctx, BUILD_FRAME);
        HUD_TRY(save_regs(ctx, here(), STACK_SAVES, {S0, S1, S2, S3, RA}));
        li(ctx, T2, reg(ctx, A0) & 0xFF);
        li(ctx, V0, reg(ctx, T2) < 10 ? 1 : 0);
        li(ctx, V0, reg(ctx, V0) ^ 1);
        sb_at(ctx, V0, SP, STACK_DIGITS);
        li(ctx, V1, 10);
        divu(ctx, T2, V1);
        mfhi(ctx, V1);
        sb_at(ctx, V1, SP, STACK_DIGITS + 1);
        HUD_TRY(lw_at(ctx, T0, GP, GP_LARGE_WORD));
        HUD_TRY(lhu_at(ctx, T1, GP, GP_LARGE_WORD + 4));
        HUD_TRY(sw_at(ctx, T0, SP, STACK_LARGE));
        HUD_TRY(sh_at(ctx, T1, SP, STACK_LARGE + 4));
        HUD_TRY(lw_at(ctx, T0, GP, GP_SMALL_WORD));
        lbu_at(ctx, T1, GP, GP_SMALL_WORD + 4);
        HUD_TRY(sw_at(ctx, T0, SP, STACK_SMALL));
        sb_at(ctx, T1, SP, STACK_SMALL + 4);
        li(ctx, A0, SMALL_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003BE90);
    }
    PSX_RESUME(0x8003BE90)
    PSX_BLOCK(ctx, 0x8003BE90, 2) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8003BE98);
    }
    // Per buffer: the large-font page and its draw mode, then the small-font page and its own.
    PSX_RESUME(0x8003BE98)
    PSX_BLOCK(ctx, 0x8003BE98, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 192);
        steps(ctx, 1);  // jal
        li(ctx, A3, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003BEAC);
    }
    PSX_RESUME(0x8003BEAC)
    PSX_BLOCK(ctx, 0x8003BEAC, 11) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        element(ctx, A0, LARGE_MODE, MODE_STRIDE);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        HUD_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x8003BED8);
    }
    PSX_RESUME(0x8003BED8)
    PSX_BLOCK(ctx, 0x8003BED8, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 255);
        li(ctx, A2, 704);
        steps(ctx, 1);  // jal
        li(ctx, A3, 246);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003BEEC);
    }
    PSX_RESUME(0x8003BEEC)
    PSX_BLOCK(ctx, 0x8003BEEC, 11) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        element(ctx, A0, SMALL_MODE, MODE_STRIDE);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        HUD_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x8003BF18);
    }
    PSX_RESUME(0x8003BF18)
    PSX_BLOCK(ctx, 0x8003BF18, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003BF1C);
    }
    // Small letters: 8x8 sprites, u and v computed in place.
    PSX_RESUME(0x8003BF1C)
    PSX_BLOCK(ctx, 0x8003BF1C, 12) {
        element_at(ctx, S2, SMALL_LETTERS, SMALL_STRIDE, SMALL_SIZE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE_8, 0x8003BF4C);
    }
    PSX_RESUME(0x8003BF4C)
    PSX_BLOCK(ctx, 0x8003BF4C, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003BF58);
    }
    PSX_RESUME(0x8003BF58)
    PSX_BLOCK(ctx, 0x8003BF58, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003BF64);
    }
    PSX_RESUME(0x8003BF64)
    PSX_BLOCK(ctx, 0x8003BF64, 17) {
        li(ctx, V0, reg(ctx, S1) << 3);
        li(ctx, V0, reg(ctx, V0) + SMALL_X);
        sh_at(ctx, V0, S2, 8);
        li(ctx, V0, SMALL_Y);
        sh_at(ctx, V0, S2, 10);
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, V0, V0, STACK_SMALL);
        li(ctx, V0, reg(ctx, V0) - LETTER);
        li(ctx, V0, reg(ctx, V0) << 3);
        sb_at(ctx, V0, S2, 12);
        li(ctx, V0, SMALL_LETTER_V);
        sb_at(ctx, V0, S2, 13);
        sh_at(ctx, S3, S2, 14);
        const bool more = next_index(ctx, S1, SMALL_COUNT);
        PSX_BRANCH(ctx, more, 0x8003BF1C, 0x8003BFA8);
    }
    PSX_RESUME(0x8003BFA8)
    PSX_BLOCK(ctx, 0x8003BFA8, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003BFAC);
    }
    // Large letters: free-size sprites, CLUT looked up per sprite, glyph from the routine.
    PSX_RESUME(0x8003BFAC)
    PSX_BLOCK(ctx, 0x8003BFAC, 12) {
        element_at(ctx, S2, LARGE_LETTERS, LARGE_STRIDE, SPRITE_SIZE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE, 0x8003BFDC);
    }
    PSX_RESUME(0x8003BFDC)
    PSX_BLOCK(ctx, 0x8003BFDC, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003BFE8);
    }
    PSX_RESUME(0x8003BFE8)
    PSX_BLOCK(ctx, 0x8003BFE8, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003BFF4);
    }
    PSX_RESUME(0x8003BFF4)
    PSX_BLOCK(ctx, 0x8003BFF4, 3) {
        li(ctx, A0, LARGE_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003C000);
    }
    PSX_RESUME(0x8003C000)
    PSX_BLOCK(ctx, 0x8003C000, 6) {
        HUD_TRY(sh_at(ctx, V0, S2, 14));
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, A0, V0, STACK_LARGE);
        li(ctx, A1, reg(ctx, SP) + STACK_U);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + STACK_V);
        PSX_CALL(ctx, LARGE_LETTER_GLYPH, 0x8003C018);
    }
    PSX_RESUME(0x8003C018)
    PSX_BLOCK(ctx, 0x8003C018, 21) {
        const bool more = large_sprite_fields(ctx, LARGE_X, LARGE_COUNT);
        PSX_BRANCH(ctx, more, 0x8003BFAC, 0x8003C06C);
    }
    PSX_RESUME(0x8003C06C)
    PSX_BLOCK(ctx, 0x8003C06C, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003C070);
    }
    // Digits: as the large letters, glyph from the digit routine.
    PSX_RESUME(0x8003C070)
    PSX_BLOCK(ctx, 0x8003C070, 12) {
        element_at(ctx, S2, DIGITS, DIGIT_STRIDE, SPRITE_SIZE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE, 0x8003C0A0);
    }
    PSX_RESUME(0x8003C0A0)
    PSX_BLOCK(ctx, 0x8003C0A0, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003C0AC);
    }
    PSX_RESUME(0x8003C0AC)
    PSX_BLOCK(ctx, 0x8003C0AC, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003C0B8);
    }
    PSX_RESUME(0x8003C0B8)
    PSX_BLOCK(ctx, 0x8003C0B8, 3) {
        li(ctx, A0, LARGE_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003C0C4);
    }
    PSX_RESUME(0x8003C0C4)
    PSX_BLOCK(ctx, 0x8003C0C4, 6) {
        HUD_TRY(sh_at(ctx, V0, S2, 14));
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, A0, V0, STACK_DIGITS);
        li(ctx, A1, reg(ctx, SP) + STACK_U);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + STACK_V);
        PSX_CALL(ctx, DIGIT_GLYPH, 0x8003C0DC);
    }
    PSX_RESUME(0x8003C0DC)
    PSX_BLOCK(ctx, 0x8003C0DC, 21) {
        const bool more = large_sprite_fields(ctx, DIGIT_X, DIGIT_COUNT);
        PSX_BRANCH(ctx, more, 0x8003C070, 0x8003C130);
    }
    // The bar: a flat quad, grey until the colours are set after the loop.
    PSX_RESUME(0x8003C130)
    PSX_BLOCK(ctx, 0x8003C130, 8) {
        element(ctx, S2, BAR, BAR_STRIDE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_FLAT_QUAD, 0x8003C150);
    }
    PSX_RESUME(0x8003C150)
    PSX_BLOCK(ctx, 0x8003C150, 3) {
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003C15C);
    }
    PSX_RESUME(0x8003C15C)
    PSX_BLOCK(ctx, 0x8003C15C, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003C168);
    }
    PSX_RESUME(0x8003C168)
    PSX_BLOCK(ctx, 0x8003C168, 20) {
        li(ctx, V0, GREY);
        sb_at(ctx, V0, S2, 4);
        sb_at(ctx, V0, S2, 5);
        sb_at(ctx, V0, S2, 6);
        for (auto [value, first, second] : {std::array<uint32_t, 3>{BAR_LEFT, 8, 16}, {BAR_RIGHT, 12, 20},
                                            {BAR_TOP, 10, 14}, {BAR_BOTTOM, 18, 22}}) {
            li(ctx, V0, value);
            HUD_TRY(sh_at(ctx, V0, S2, static_cast<int16_t>(first)));
            HUD_TRY(sh_at(ctx, V0, S2, static_cast<int16_t>(second)));
        }
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2);  // bnez v0, buffer loop; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003BE98, 0x8003C1B8);
    }
    // Bar colours: buffer 0 black, buffer 1 blue; the banner armed.
    PSX_RESUME(0x8003C1B8)
    PSX_BLOCK(ctx, 0x8003C1B8, 21) {
        la(ctx, V0, BAR);
        sb_at(ctx, ZERO, V0, 4);
        sb_at(ctx, ZERO, V0, 5);
        sb_at(ctx, ZERO, V0, 6);
        sb_at(ctx, ZERO, V0, BAR_STRIDE + 4);
        sb_at(ctx, ZERO, V0, BAR_STRIDE + 5);
        li(ctx, V1, 255);
        sb_at(ctx, V1, V0, BAR_STRIDE + 6);
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_STATE);
        sb_at(ctx, ZERO, GP, GP_SLIDE);
        li(ctx, V0, HOLD_FRAMES);
        HUD_TRY(sh_at(ctx, V0, GP, GP_HOLD));
        HUD_TRY(load_regs(ctx, here(), STACK_SAVES, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step entry: v0 := the state byte; runs on into the body.
//@psx routine game_hudtext::banner_step 0x8003C26C:0x4
//@psx game 0x8003C26C game_hudtext::banner_step
void banner_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_STEP)
    PSX_BLOCK(ctx, 0x8003C26C, 1) {
        lbu_at(ctx, V0, GP, GP_STATE);
        PSX_RUN_ON_NATIVE_WITH(ctx, BANNER_STEP_BODY, banner_step_body(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Step body: v0 = state. s0 = buffer, s1 = element, s2 = entry 21 of the buffer's table.
//@psx routine game_hudtext::banner_step_body 0x8003C270:0x380
//@psx game 0x8003C270 game_hudtext::banner_step_body
//@psx game-resume 0x8003C278 game_hudtext::banner_step_body
//@psx game-resume 0x8003C2B8 game_hudtext::banner_step_body
//@psx game-resume 0x8003C2C8 game_hudtext::banner_step_body
//@psx game-resume 0x8003C2F8 game_hudtext::banner_step_body
//@psx game-resume 0x8003C308 game_hudtext::banner_step_body
//@psx game-resume 0x8003C328 game_hudtext::banner_step_body
//@psx game-resume 0x8003C338 game_hudtext::banner_step_body
//@psx game-resume 0x8003C340 game_hudtext::banner_step_body
//@psx game-resume 0x8003C3F4 game_hudtext::banner_step_body
//@psx game-resume 0x8003C3F8 game_hudtext::banner_step_body
//@psx game-resume 0x8003C418 game_hudtext::banner_step_body
//@psx game-resume 0x8003C41C game_hudtext::banner_step_body
//@psx game-resume 0x8003C44C game_hudtext::banner_step_body
//@psx game-resume 0x8003C45C game_hudtext::banner_step_body
//@psx game-resume 0x8003C460 game_hudtext::banner_step_body
//@psx game-resume 0x8003C490 game_hudtext::banner_step_body
//@psx game-resume 0x8003C4A0 game_hudtext::banner_step_body
//@psx game-resume 0x8003C4C0 game_hudtext::banner_step_body
//@psx game-resume 0x8003C4DC game_hudtext::banner_step_body
void banner_step_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_STEP_BODY)
    PSX_BLOCK(ctx, 0x8003C270, 2) {
        steps(ctx, 2);  // beqz v0, return; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003C4DC, 0x8003C278);
    }
    PSX_RESUME(0x8003C278)
    PSX_BLOCK(ctx, 0x8003C278, 16) {
        open_frame(ctx, STEP_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        HUD_TRY(lw_at(ctx, S0, GP, GP_BUFFER_INDEX));
        li(ctx, V1, DISPLAY_BUFFER_SIZE);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V0);
        la(ctx, V1, OT_ENTRY_21);
        li(ctx, S2, reg(ctx, V0) + reg(ctx, V1));
        HUD_TRY(lh_at(ctx, V0, GP, GP_START_FLAG));
        steps(ctx, 2);  // beqz v0, timer; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003C328, 0x8003C2B8);
    }
    PSX_RESUME(0x8003C2B8)
    PSX_BLOCK(ctx, 0x8003C2B8, 4) {
        HUD_TRY(lh_at(ctx, V0, GP, GP_HOLD));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(SMALL_WORD_LAST) ? 1 : 0);
        steps(ctx, 1);  // bnez v0, timer
        li(ctx, S1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003C328, 0x8003C2C8);
    }
    PSX_RESUME(0x8003C2C8)
    PSX_BLOCK(ctx, 0x8003C2C8, 12) {
        link_element(ctx, SMALL_LETTERS, SMALL_STRIDE, SMALL_SIZE);
        PSX_CALL(ctx, LINK_PACKET, 0x8003C2F8);
    }
    PSX_RESUME(0x8003C2F8)
    PSX_BLOCK(ctx, 0x8003C2F8, 4) {
        const bool more = next_index(ctx, S1, SMALL_COUNT);
        PSX_BRANCH(ctx, more, 0x8003C2C8, 0x8003C308);
    }
    PSX_RESUME(0x8003C308)
    PSX_BLOCK(ctx, 0x8003C308, 8) {
        li(ctx, A0, reg(ctx, S2));
        element(ctx, A1, SMALL_MODE, MODE_STRIDE);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, 0x8003C328);
    }
    // Hold timer: counts down while non-zero, else the slide.
    PSX_RESUME(0x8003C328)
    PSX_BLOCK(ctx, 0x8003C328, 4) {
        HUD_TRY(lh_at(ctx, V0, GP, GP_HOLD));
        steps(ctx, 2);  // nop; beqz v0, slide
        const bool slide = reg(ctx, V0) == 0;
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, slide, 0x8003C340, 0x8003C338);
    }
    PSX_RESUME(0x8003C338)
    PSX_BLOCK(ctx, 0x8003C338, 2) {
        steps(ctx, 1);  // b link
        HUD_TRY(sh_at(ctx, V0, GP, GP_HOLD));
        PSX_GOTO(ctx, 0x8003C3F8);
    }
    PSX_RESUME(0x8003C340)
    PSX_BLOCK(ctx, 0x8003C340, 45) {
        lbu_at(ctx, T2, GP, GP_SLIDE);
        li(ctx, T3, reg(ctx, T2) + TEXT_Y);
        element(ctx, V0, LARGE_LETTERS, LARGE_STRIDE);
        for (int16_t i = 0; i < static_cast<int16_t>(LARGE_COUNT); ++i)
            HUD_TRY(sh_at(ctx, T3, V0, static_cast<int16_t>(SPRITE_SIZE * i + 10)));
        element(ctx, V1, DIGITS, DIGIT_STRIDE);
        HUD_TRY(sh_at(ctx, T3, V1, 10));
        HUD_TRY(sh_at(ctx, T3, V1, SPRITE_SIZE + 10));
        element(ctx, V0, BAR, BAR_STRIDE);
        for (auto [value, first, second] :
             {std::array<uint32_t, 3>{BAR_LEFT, 8, 16}, {BAR_RIGHT, 12, 20}, {reg(ctx, T2) + BAR_TOP, 10, 14},
              {reg(ctx, T2) + BAR_BOTTOM, 18, 22}}) {
            li(ctx, T1, value);
            HUD_TRY(sh_at(ctx, T1, V0, static_cast<int16_t>(first)));
            HUD_TRY(sh_at(ctx, T1, V0, static_cast<int16_t>(second)));
        }
        li(ctx, T2, reg(ctx, T2) + 1);
        sb_at(ctx, T2, GP, GP_SLIDE);
        li(ctx, T2, reg(ctx, T2) & 0xFF);
        li(ctx, V0, reg(ctx, T2) < SLIDE_FRAMES ? 1 : 0);
        steps(ctx, 2);  // bnez v0, link; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003C3F8, 0x8003C3F4);
    }
    PSX_RESUME(0x8003C3F4)
    PSX_BLOCK(ctx, 0x8003C3F4, 1) {
        sb_at(ctx, ZERO, GP, GP_STATE);
        PSX_GOTO(ctx, 0x8003C3F8);
    }
    // Links: the bar into entry 20, then letters, digits and the large-font draw mode into 21.
    PSX_RESUME(0x8003C3F8)
    PSX_BLOCK(ctx, 0x8003C3F8, 8) {
        li(ctx, A0, reg(ctx, S2) - 4);
        element(ctx, A1, BAR, BAR_STRIDE);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, 0x8003C418);
    }
    PSX_RESUME(0x8003C418)
    PSX_BLOCK(ctx, 0x8003C418, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003C41C);
    }
    PSX_RESUME(0x8003C41C)
    PSX_BLOCK(ctx, 0x8003C41C, 12) {
        link_element(ctx, LARGE_LETTERS, LARGE_STRIDE, SPRITE_SIZE);
        PSX_CALL(ctx, LINK_PACKET, 0x8003C44C);
    }
    PSX_RESUME(0x8003C44C)
    PSX_BLOCK(ctx, 0x8003C44C, 4) {
        const bool more = next_index(ctx, S1, LARGE_COUNT);
        PSX_BRANCH(ctx, more, 0x8003C41C, 0x8003C45C);
    }
    PSX_RESUME(0x8003C45C)
    PSX_BLOCK(ctx, 0x8003C45C, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003C460);
    }
    PSX_RESUME(0x8003C460)
    PSX_BLOCK(ctx, 0x8003C460, 12) {
        link_element(ctx, DIGITS, DIGIT_STRIDE, SPRITE_SIZE);
        PSX_CALL(ctx, LINK_PACKET, 0x8003C490);
    }
    PSX_RESUME(0x8003C490)
    PSX_BLOCK(ctx, 0x8003C490, 4) {
        const bool more = next_index(ctx, S1, DIGIT_COUNT);
        PSX_BRANCH(ctx, more, 0x8003C460, 0x8003C4A0);
    }
    PSX_RESUME(0x8003C4A0)
    PSX_BLOCK(ctx, 0x8003C4A0, 8) {
        li(ctx, A0, reg(ctx, S2));
        element(ctx, A1, LARGE_MODE, MODE_STRIDE);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, 0x8003C4C0);
    }
    PSX_RESUME(0x8003C4C0)
    PSX_BLOCK(ctx, 0x8003C4C0, 7) {
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8003C4DC)
    PSX_BLOCK(ctx, 0x8003C4DC, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
