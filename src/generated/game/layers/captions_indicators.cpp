// The side captions: their set-up and their link into ordering-table entry 10; the side
// indicators: their set-up and the step (digit, bar width and links into entry 22).
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr int16_t GP_BUFFER_INDEX = 0x4C;
constexpr uint32_t BUFFER_SIZE = 0x3DE8;
constexpr uint32_t CAPTION_OT_ENTRY = 0x80081130 + 0x28, TEXT_OT_ENTRY = 0x80081130 + 0x58;
constexpr uint32_t CAPTION_LENGTHS = 0x8007BE74;
constexpr uint32_t CAPTION_DRAW_MODES = 0x80090060, CAPTION_GLYPHS = 0x80090080;
constexpr uint32_t INDICATOR_DRAW_MODES = 0x80090300, INDICATOR_GLYPHS = 0x80090330, COUNT_QUADS = 0x800904C0,
                   INDICATOR_BARS = 0x80090560;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
constexpr uint32_t MODE_WITHOUT_CAPTION_0 = 3, FULL_COUNT = 3, FULL_BAR = 64;

constexpr uint32_t CAPTION_FRAME = 112, INDICATOR_FRAME = 120;
constexpr uint32_t KEY_FONT_8 = 0x6E, KEY_FONT_16 = 0x6F, KEY_DIGITS = 0x71;
constexpr uint32_t CAPTION_0_START = 40, CAPTION_1_END = 288, CAPTION_Y = 48;
constexpr uint32_t INDICATOR_Y = 200, BAR_Y = 206, BAR_HEIGHT = 4;
constexpr int16_t GP_INDICATOR_X = 0xA0, GP_INDICATOR_WORD = 0xA4;  // 0x8007BA4C, 0x8007BA50

// Estimates: the guest's moves before the first link; the divide's tests.
constexpr uint32_t DIVIDE_TESTS = 5;

// s? := the ordering-table entry of buffer b (t1): li t2, 0x3DE8; mult; mflo; la; addu (6)
void ot_entry(CPUState* ctx, uint32_t dst, uint32_t buffer_reg, uint32_t entry)
{
    li(ctx, T2, BUFFER_SIZE);
    mult(ctx, buffer_reg, T2);
    mflo(ctx, T2);
    la(ctx, dst, entry);
    li(ctx, dst, reg(ctx, dst) + reg(ctx, T2));
}

} // namespace

// The caption set-up: the draw mode of each caption and, per character of each caption text,
// an 8x8 glyph in both buffers; caption 0 from x 40, caption 1 ending at x 288. The text
// addresses are kept at sp+24/28, the page at sp+48, the colour table at sp+56. s0 = k,
// s1 = text k, s2 = i, s3 = b, s4 = the glyph, s5 = start k, s6 = start 1, fp = the byte.
// Every step is built. The description gives the steps, not the guest's instructions, so the
// blocks are a reconstruction of 119 words (0x800288EC-0x80028AC7) charged as written.
// The guest spends 153 words (to 0x80028B4F) on the same steps, and nothing says in which
// blocks the other 34 lie, so they are not charged; the resume labels are the reconstruction's
// own return addresses, all inside the routine's range.
//@psx routine game_layers::build_captions 0x800288EC:0x264
//@psx game 0x800288EC game_layers::build_captions
//@psx game-resume 0x80028934 game_layers::build_captions
//@psx game-resume 0x80028944 game_layers::build_captions
//@psx game-resume 0x80028950 game_layers::build_captions
//@psx game-resume 0x80028960 game_layers::build_captions
//@psx game-resume 0x80028968 game_layers::build_captions
//@psx game-resume 0x80028980 game_layers::build_captions
//@psx game-resume 0x800289BC game_layers::build_captions
//@psx game-resume 0x800289CC game_layers::build_captions
//@psx game-resume 0x800289D0 game_layers::build_captions
//@psx game-resume 0x800289E4 game_layers::build_captions
//@psx game-resume 0x80028A18 game_layers::build_captions
//@psx game-resume 0x80028A24 game_layers::build_captions
//@psx game-resume 0x80028A30 game_layers::build_captions
//@psx game-resume 0x80028A70 game_layers::build_captions
//@psx game-resume 0x80028A7C game_layers::build_captions
//@psx game-resume 0x80028A98 game_layers::build_captions
void build_captions(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_CAPTIONS)
    // frame; the texts kept; page (0, 255, 0x2C0, 0xF6)
    PSX_BLOCK(ctx, 0x800288EC, 18) {
        open_frame(ctx, CAPTION_FRAME);
        LAYERS_TRY(save_regs(ctx, here(), 0x48, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        LAYERS_TRY(sw_at(ctx, A0, SP, 24));
        LAYERS_TRY(sw_at(ctx, A1, SP, 28));
        li(ctx, A0, 0);
        li(ctx, A1, 255);
        li(ctx, A2, 0x2C0);
        steps(ctx, 1);
        li(ctx, A3, 0xF6);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80028934);
    }
    // sw v0, 48(sp); li a0, 0x6E; jal look-up; li a1, 2
    PSX_RESUME(0x80028934)
    PSX_BLOCK(ctx, 0x80028934, 4) {
        LAYERS_TRY(sw_at(ctx, V0, SP, 48));
        li(ctx, A0, KEY_FONT_8);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x80028944);
    }
    // sw v0, 56(sp); lw t0, 28(sp); move t1, zero: m counted from text 1
    PSX_RESUME(0x80028944)
    PSX_BLOCK(ctx, 0x80028944, 3) {
        LAYERS_TRY(sw_at(ctx, V0, SP, 56));
        LAYERS_TRY(lw_at(ctx, T0, SP, 28));
        li(ctx, T1, 0);
        PSX_GOTO(ctx, 0x80028950);
    }
    // addu t2, t0, t1; lbu t2, 0(t2); beqz t2, counted; nop
    PSX_RESUME(0x80028950)
    PSX_BLOCK(ctx, 0x80028950, 4) {
        li(ctx, T2, reg(ctx, T0) + reg(ctx, T1));
        lb_at(ctx, T2, T2, 0, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x80028968, 0x80028960);
    }
    // b count; addiu t1, 1
    PSX_RESUME(0x80028960)
    PSX_BLOCK(ctx, 0x80028960, 2) {
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T1) + 1);
        PSX_GOTO(ctx, 0x80028950);
    }
    // start 1 := 288 - 8m in 16 bits: sll; li; subu; sll; sra; k := 0
    PSX_RESUME(0x80028968)
    PSX_BLOCK(ctx, 0x80028968, 6) {
        li(ctx, T1, reg(ctx, T1) << 3);
        li(ctx, T3, CAPTION_1_END);
        li(ctx, S6, reg(ctx, T3) - reg(ctx, T1));
        li(ctx, S6, reg(ctx, S6) << 16);
        li(ctx, S6, sx16(reg(ctx, S6) >> 16));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80028980);
    }
    // caption loop: s1 := text k; the draw mode 0x80090060 + 12k (fifth argument 0)
    PSX_RESUME(0x80028980)
    PSX_BLOCK(ctx, 0x80028980, 15) {
        li(ctx, T0, reg(ctx, S0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S0));
        li(ctx, T0, reg(ctx, T0) << 2);
        la(ctx, A0, CAPTION_DRAW_MODES);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, T0));
        li(ctx, T1, reg(ctx, S0) << 2);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, SP));
        LAYERS_TRY(lw_at(ctx, S1, T1, 24));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        LAYERS_TRY(sw_at(ctx, ZERO, SP, 16));
        LAYERS_TRY(lw_at(ctx, A3, SP, 48));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x800289BC);
    }
    // li s5, 40; move s2, zero; beqz s0, characters; nop
    PSX_RESUME(0x800289BC)
    PSX_BLOCK(ctx, 0x800289BC, 4) {
        li(ctx, S5, CAPTION_0_START);
        li(ctx, S2, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x800289D0, 0x800289CC);
    }
    PSX_RESUME(0x800289CC)
    PSX_BLOCK(ctx, 0x800289CC, 1) {
        li(ctx, S5, reg(ctx, S6));
        PSX_GOTO(ctx, 0x800289D0);
    }
    // character loop: addu t0, s1, s2; lbu fp, 0(t0); nop; beqz fp, caption done; move s3, zero
    PSX_RESUME(0x800289D0)
    PSX_BLOCK(ctx, 0x800289D0, 5) {
        li(ctx, T0, reg(ctx, S1) + reg(ctx, S2));
        lb_at(ctx, FP, T0, 0, false);
        steps(ctx, 2);
        li(ctx, S3, 0);
        PSX_BRANCH(ctx, reg(ctx, FP) == 0, 0x80028A7C, 0x800289E4);
    }
    // buffer loop: glyph 0x80090080 + 320k + 32i + 16b
    PSX_RESUME(0x800289E4)
    PSX_BLOCK(ctx, 0x800289E4, 13) {
        li(ctx, T0, reg(ctx, S0) << 6);
        li(ctx, T1, reg(ctx, S0) << 8);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T1, reg(ctx, S2) << 5);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T1, reg(ctx, S3) << 4);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, S4, CAPTION_GLYPHS);
        li(ctx, S4, reg(ctx, S4) + reg(ctx, T0));
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 2);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x80028A18);
    }
    PSX_RESUME(0x80028A18)
    PSX_BLOCK(ctx, 0x80028A18, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80028A24);
    }
    PSX_RESUME(0x80028A24)
    PSX_BLOCK(ctx, 0x80028A24, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80028A30);
    }
    // colour table, v 0xF6, u by the glyph rule, y 48, x start + 8i; the next buffer
    PSX_RESUME(0x80028A30)
    PSX_BLOCK(ctx, 0x80028A30, 16) {
        LAYERS_TRY(lw_at(ctx, T0, SP, 56));
        LAYERS_TRY(sh_at(ctx, T0, S4, 0xE));
        li(ctx, T1, 0xF6);
        sb_at(ctx, T1, S4, 0xD);
        li(ctx, T2, reg(ctx, FP) - 0x41);
        li(ctx, T2, reg(ctx, T2) << 3);
        sb_at(ctx, T2, S4, 0xC);
        li(ctx, T3, CAPTION_Y);
        LAYERS_TRY(sh_at(ctx, T3, S4, 0xA));
        li(ctx, T4, reg(ctx, S2) << 3);
        li(ctx, T4, reg(ctx, T4) + reg(ctx, S5));
        LAYERS_TRY(sh_at(ctx, T4, S4, 8));
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, T5, sreg(ctx, S3) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T5) != 0, 0x800289E4, 0x80028A70);
    }
    // addiu s2, 1; b character; nop
    PSX_RESUME(0x80028A70)
    PSX_BLOCK(ctx, 0x80028A70, 3) {
        li(ctx, S2, reg(ctx, S2) + 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800289D0);
    }
    // caption length k := i (low 8 bits); the next caption
    PSX_RESUME(0x80028A7C)
    PSX_BLOCK(ctx, 0x80028A7C, 7) {
        li(ctx, AT, hi_part(CAPTION_LENGTHS));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, S0));
        sb_at(ctx, S2, AT, lo_part(CAPTION_LENGTHS));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80028980, 0x80028A98);
    }
    PSX_RESUME(0x80028A98)
    PSX_BLOCK(ctx, 0x80028A98, 12) {
        LAYERS_TRY(load_regs(ctx, here(), 0x48, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, CAPTION_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Links the caption draw mode of the buffer being built into entry 10, then the glyphs of
// caption 0 (unless the game mode is 3) and caption 1. s0 = the entry, s1 = the caption,
// s2 = its length, s3 = the glyph, s5 = the first caption, s6 = 16b.
//@psx routine game_layers::link_captions 0x80028B50:0x15C
//@psx game 0x80028B50 game_layers::link_captions
//@psx game-resume 0x80028B7C game_layers::link_captions
//@psx game-resume 0x80028BD4 game_layers::link_captions
//@psx game-resume 0x80028BE0 game_layers::link_captions
//@psx game-resume 0x80028BFC game_layers::link_captions
//@psx game-resume 0x80028C2C game_layers::link_captions
//@psx game-resume 0x80028C3C game_layers::link_captions
//@psx game-resume 0x80028C48 game_layers::link_captions
void link_captions(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LINK_CAPTIONS)
    PSX_BLOCK(ctx, 0x80028B50, 11) {
        open_frame(ctx, 48);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        PSX_CALL(ctx, GAME_STATE, 0x80028B7C);
    }
    // first := (mode byte == 3); E; the draw mode of buffer b linked
    PSX_RESUME(0x80028B7C)
    PSX_BLOCK(ctx, 0x80028B7C, 22) {
        lb_at(ctx, V1, V0, 4, false);
        li(ctx, T0, MODE_WITHOUT_CAPTION_0);
        li(ctx, V1, reg(ctx, V1) ^ reg(ctx, T0));
        li(ctx, S5, reg(ctx, V1) == 0 ? 1 : 0);
        LAYERS_TRY(lw_at(ctx, T1, GP, GP_BUFFER_INDEX));
        ot_entry(ctx, S0, T1, CAPTION_OT_ENTRY);
        li(ctx, S6, reg(ctx, T1) << 4);
        li(ctx, T3, reg(ctx, T1) << 2);
        li(ctx, T4, reg(ctx, T1) << 3);
        li(ctx, T3, reg(ctx, T3) + reg(ctx, T4));
        la(ctx, A1, CAPTION_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, T3));
        li(ctx, S1, reg(ctx, S5));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_PACKET, 0x80028BD4);
    }
    // slti v0, s1, 2; beq v0, zero, out; nop
    PSX_RESUME(0x80028BD4)
    PSX_BLOCK(ctx, 0x80028BD4, 3) {
        li(ctx, V0, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80028C48, 0x80028BE0);
    }
    // n := caption length s1; move s3, zero; blez s2, next caption; nop
    PSX_RESUME(0x80028BE0)
    PSX_BLOCK(ctx, 0x80028BE0, 7) {
        la(ctx, T0, CAPTION_LENGTHS);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S1));
        lb_at(ctx, S2, T0, 0, false);
        li(ctx, S3, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, S2) <= 0, 0x80028C3C, 0x80028BFC);
    }
    // glyph 0x80090080 + 320k + 32j + 16b linked
    PSX_RESUME(0x80028BFC)
    PSX_BLOCK(ctx, 0x80028BFC, 12) {
        li(ctx, T1, reg(ctx, S1) << 6);
        li(ctx, T2, reg(ctx, S1) << 8);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T2));
        li(ctx, T3, reg(ctx, S3) << 5);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T3));
        li(ctx, T1, reg(ctx, T1) + reg(ctx, S6));
        la(ctx, A1, CAPTION_GLYPHS);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, T1));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_PACKET, 0x80028C2C);
    }
    // addiu s3, 1; slt v0, s3, s2; bne v0, zero, glyph; nop
    PSX_RESUME(0x80028C2C)
    PSX_BLOCK(ctx, 0x80028C2C, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80028BFC, 0x80028C3C);
    }
    // addiu s1, 1; j caption; nop
    PSX_RESUME(0x80028C3C)
    PSX_BLOCK(ctx, 0x80028C3C, 3) {
        li(ctx, S1, reg(ctx, S1) + 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80028BD4);
    }
    PSX_RESUME(0x80028C48)
    PSX_BLOCK(ctx, 0x80028C48, 10) {
        LAYERS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 1);
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The indicator set-up: per side and buffer the draw mode, the bar (yellow in buffer 0, black
// in buffer 1) and the five letters in the 8x16 font; then the count quads with digit 1. The
// page is kept at sp+40, the colour table of key 0x6F at sp+48, the word at sp+24 and the
// glyph cell at sp+32/33. s0 = k, s1 = b, s2 = the side's x, s3 = the primitive, s4 = i.
// As for the captions: every step is built, in a reconstruction of 222 words
// (0x80028CAC-0x80029023) charged as written; the guest's code for them runs to 0x800290C7
// (263 words), and the 41 words the description does not place are not charged.
//@psx routine game_layers::build_indicators 0x80028CAC:0x41C
//@psx game 0x80028CAC game_layers::build_indicators
//@psx game-resume 0x80028CEC game_layers::build_indicators
//@psx game-resume 0x80028CFC game_layers::build_indicators
//@psx game-resume 0x80028D14 game_layers::build_indicators
//@psx game-resume 0x80028D24 game_layers::build_indicators
//@psx game-resume 0x80028D64 game_layers::build_indicators
//@psx game-resume 0x80028D88 game_layers::build_indicators
//@psx game-resume 0x80028D90 game_layers::build_indicators
//@psx game-resume 0x80028DA4 game_layers::build_indicators
//@psx game-resume 0x80028DB0 game_layers::build_indicators
//@psx game-resume 0x80028DDC game_layers::build_indicators
//@psx game-resume 0x80028DE8 game_layers::build_indicators
//@psx game-resume 0x80028DEC game_layers::build_indicators
//@psx game-resume 0x80028E30 game_layers::build_indicators
//@psx game-resume 0x80028E6C game_layers::build_indicators
//@psx game-resume 0x80028E88 game_layers::build_indicators
//@psx game-resume 0x80028E94 game_layers::build_indicators
//@psx game-resume 0x80028EAC game_layers::build_indicators
//@psx game-resume 0x80028EBC game_layers::build_indicators
//@psx game-resume 0x80028ECC game_layers::build_indicators
//@psx game-resume 0x80028ED0 game_layers::build_indicators
//@psx game-resume 0x80028EE0 game_layers::build_indicators
//@psx game-resume 0x80028F14 game_layers::build_indicators
//@psx game-resume 0x80028F20 game_layers::build_indicators
//@psx game-resume 0x80028F2C game_layers::build_indicators
//@psx game-resume 0x80028F50 game_layers::build_indicators
//@psx game-resume 0x80028F60 game_layers::build_indicators
//@psx game-resume 0x80028FA4 game_layers::build_indicators
//@psx game-resume 0x80028FE4 game_layers::build_indicators
//@psx game-resume 0x80028FF4 game_layers::build_indicators
void build_indicators(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_INDICATORS)
    // frame; page (0, 255, 0xC0, 0x1E0)
    PSX_BLOCK(ctx, 0x80028CAC, 16) {
        open_frame(ctx, INDICATOR_FRAME);
        LAYERS_TRY(save_regs(ctx, here(), 0x50, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, A0, 0);
        li(ctx, A1, 255);
        li(ctx, A2, 0xC0);
        steps(ctx, 1);
        li(ctx, A3, 0x1E0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80028CEC);
    }
    PSX_RESUME(0x80028CEC)
    PSX_BLOCK(ctx, 0x80028CEC, 4) {
        LAYERS_TRY(sw_at(ctx, V0, SP, 40));
        li(ctx, A0, KEY_FONT_16);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x80028CFC);
    }
    // sw v0, 48(sp); the six bytes of the word into sp+24 (a word and a half); k := 0
    PSX_RESUME(0x80028CFC)
    PSX_BLOCK(ctx, 0x80028CFC, 6) {
        LAYERS_TRY(sw_at(ctx, V0, SP, 48));
        LAYERS_TRY(lw_at(ctx, T0, GP, GP_INDICATOR_WORD));
        LAYERS_TRY(lh_at(ctx, T1, GP, GP_INDICATOR_WORD + 4, false));
        LAYERS_TRY(sw_at(ctx, T0, SP, 24));
        LAYERS_TRY(sh_at(ctx, T1, SP, 28));
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80028D14);
    }
    // side loop: s2 := the side's x; b := 0
    PSX_RESUME(0x80028D14)
    PSX_BLOCK(ctx, 0x80028D14, 4) {
        li(ctx, T0, reg(ctx, S0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, GP));
        LAYERS_TRY(lh_at(ctx, S2, T0, GP_INDICATOR_X, false));
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80028D24);
    }
    // buffer loop: the draw mode 0x80090300 + 24k + 12b (fifth argument 0)
    PSX_RESUME(0x80028D24)
    PSX_BLOCK(ctx, 0x80028D24, 16) {
        li(ctx, T0, reg(ctx, S0) << 3);
        li(ctx, T1, reg(ctx, S0) << 4);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T1, reg(ctx, S1) << 2);
        li(ctx, T2, reg(ctx, S1) << 3);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T2));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, A0, INDICATOR_DRAW_MODES);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, T0));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        LAYERS_TRY(sw_at(ctx, ZERO, SP, 16));
        LAYERS_TRY(lw_at(ctx, A3, SP, 40));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80028D64);
    }
    // the bar 0x80090560 + 32k + 16b
    PSX_RESUME(0x80028D64)
    PSX_BLOCK(ctx, 0x80028D64, 9) {
        li(ctx, T0, reg(ctx, S0) << 5);
        li(ctx, T1, reg(ctx, S1) << 4);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, S3, INDICATOR_BARS);
        li(ctx, S3, reg(ctx, S3) + reg(ctx, T0));
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, INIT_TILE, 0x80028D88);
    }
    // bnez s1, black; nop
    PSX_RESUME(0x80028D88)
    PSX_BLOCK(ctx, 0x80028D88, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x80028DA4, 0x80028D90);
    }
    // li t0, 255; sb t0, r; sb t0, g; b placed; sb zero, b
    PSX_RESUME(0x80028D90)
    PSX_BLOCK(ctx, 0x80028D90, 5) {
        li(ctx, T0, 255);
        sb_at(ctx, T0, S3, 4);
        sb_at(ctx, T0, S3, 5);
        steps(ctx, 1);
        sb_at(ctx, ZERO, S3, 6);
        PSX_GOTO(ctx, 0x80028DB0);
    }
    PSX_RESUME(0x80028DA4)
    PSX_BLOCK(ctx, 0x80028DA4, 3) {
        sb_at(ctx, ZERO, S3, 4);
        sb_at(ctx, ZERO, S3, 5);
        sb_at(ctx, ZERO, S3, 6);
        PSX_GOTO(ctx, 0x80028DB0);
    }
    // y 206, width 64, height 4, x - 4; opaque
    PSX_RESUME(0x80028DB0)
    PSX_BLOCK(ctx, 0x80028DB0, 11) {
        li(ctx, T0, BAR_Y);
        LAYERS_TRY(sh_at(ctx, T0, S3, 0xA));
        li(ctx, T1, FULL_BAR);
        LAYERS_TRY(sh_at(ctx, T1, S3, 0xC));
        li(ctx, T2, BAR_HEIGHT);
        LAYERS_TRY(sh_at(ctx, T2, S3, 0xE));
        li(ctx, T3, reg(ctx, S2) - 4);
        LAYERS_TRY(sh_at(ctx, T3, S3, 8));
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80028DDC);
    }
    PSX_RESUME(0x80028DDC)
    PSX_BLOCK(ctx, 0x80028DDC, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80028DE8);
    }
    PSX_RESUME(0x80028DE8)
    PSX_BLOCK(ctx, 0x80028DE8, 1) {
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x80028DEC);
    }
    // letter loop: glyph 0x80090330 + 200k + 40i + 20b
    PSX_RESUME(0x80028DEC)
    PSX_BLOCK(ctx, 0x80028DEC, 17) {
        li(ctx, T0, 200);
        mult(ctx, S0, T0);
        mflo(ctx, T0);
        li(ctx, T1, reg(ctx, S4) << 3);
        li(ctx, T2, reg(ctx, S4) << 5);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T2));
        li(ctx, T2, reg(ctx, S1) << 2);
        li(ctx, T3, reg(ctx, S1) << 4);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T2));
        la(ctx, S3, INDICATOR_GLYPHS);
        li(ctx, S3, reg(ctx, S3) + reg(ctx, T0));
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, INIT_SPRITE, 0x80028E30);
    }
    // width 8, height 16, y 200, x + 8i; the letter's cell into sp+32/33
    PSX_RESUME(0x80028E30)
    PSX_BLOCK(ctx, 0x80028E30, 15) {
        li(ctx, T0, 8);
        LAYERS_TRY(sh_at(ctx, T0, S3, 0x10));
        li(ctx, T1, 16);
        LAYERS_TRY(sh_at(ctx, T1, S3, 0x12));
        li(ctx, T2, INDICATOR_Y);
        LAYERS_TRY(sh_at(ctx, T2, S3, 0xA));
        li(ctx, T3, reg(ctx, S4) << 3);
        li(ctx, T3, reg(ctx, T3) + reg(ctx, S2));
        LAYERS_TRY(sh_at(ctx, T3, S3, 8));
        li(ctx, T4, addr(ctx, SP, 24));
        li(ctx, T4, reg(ctx, T4) + reg(ctx, S4));
        lb_at(ctx, A0, T4, 0, false);
        li(ctx, A1, addr(ctx, SP, 32));
        steps(ctx, 1);
        li(ctx, A2, addr(ctx, SP, 33));
        PSX_CALL(ctx, LETTER_CELL, 0x80028E6C);
    }
    PSX_RESUME(0x80028E6C)
    PSX_BLOCK(ctx, 0x80028E6C, 7) {
        lb_at(ctx, T0, SP, 32, false);
        lb_at(ctx, T1, SP, 33, false);
        sb_at(ctx, T0, S3, 0xC);
        sb_at(ctx, T1, S3, 0xD);
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80028E88);
    }
    PSX_RESUME(0x80028E88)
    PSX_BLOCK(ctx, 0x80028E88, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80028E94);
    }
    // colour table; the next letter
    PSX_RESUME(0x80028E94)
    PSX_BLOCK(ctx, 0x80028E94, 6) {
        LAYERS_TRY(lw_at(ctx, T0, SP, 48));
        LAYERS_TRY(sh_at(ctx, T0, S3, 0xE));
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, T1, sreg(ctx, S4) < 5 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80028DEC, 0x80028EAC);
    }
    PSX_RESUME(0x80028EAC)
    PSX_BLOCK(ctx, 0x80028EAC, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, T0, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80028D24, 0x80028EBC);
    }
    PSX_RESUME(0x80028EBC)
    PSX_BLOCK(ctx, 0x80028EBC, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80028D14, 0x80028ECC);
    }
    PSX_RESUME(0x80028ECC)
    PSX_BLOCK(ctx, 0x80028ECC, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80028ED0);
    }
    // quad side loop: s2 := the side's x; b := 0
    PSX_RESUME(0x80028ED0)
    PSX_BLOCK(ctx, 0x80028ED0, 4) {
        li(ctx, T0, reg(ctx, S0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, GP));
        LAYERS_TRY(lh_at(ctx, S2, T0, GP_INDICATOR_X, false));
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80028EE0);
    }
    // quad buffer loop: the count quad 0x800904C0 + 80k + 40b
    PSX_RESUME(0x80028EE0)
    PSX_BLOCK(ctx, 0x80028EE0, 13) {
        li(ctx, T0, reg(ctx, S0) << 4);
        li(ctx, T1, reg(ctx, S0) << 6);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T1, reg(ctx, S1) << 3);
        li(ctx, T2, reg(ctx, S1) << 5);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T2));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, S3, COUNT_QUADS);
        li(ctx, S3, reg(ctx, S3) + reg(ctx, T0));
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x80028F14);
    }
    PSX_RESUME(0x80028F14)
    PSX_BLOCK(ctx, 0x80028F14, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80028F20);
    }
    PSX_RESUME(0x80028F20)
    PSX_BLOCK(ctx, 0x80028F20, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80028F2C);
    }
    // colour 0x7F x 3; page (0, 0, 0xC0, 0x1F0)
    PSX_RESUME(0x80028F2C)
    PSX_BLOCK(ctx, 0x80028F2C, 9) {
        li(ctx, T0, 0x7F);
        sb_at(ctx, T0, S3, 4);
        sb_at(ctx, T0, S3, 5);
        sb_at(ctx, T0, S3, 6);
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 0xC0);
        steps(ctx, 1);
        li(ctx, A3, 0x1F0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80028F50);
    }
    PSX_RESUME(0x80028F50)
    PSX_BLOCK(ctx, 0x80028F50, 4) {
        LAYERS_TRY(sh_at(ctx, V0, S3, 0x16));
        li(ctx, A0, KEY_DIGITS);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x80028F60);
    }
    // colour table; corners (x + 48, 200), (x + 56, 200), (x + 48, 216), (x + 56, 216); digit 1
    PSX_RESUME(0x80028F60)
    PSX_BLOCK(ctx, 0x80028F60, 17) {
        LAYERS_TRY(sh_at(ctx, V0, S3, 0xE));
        li(ctx, T0, reg(ctx, S2) + 48);
        li(ctx, T1, reg(ctx, S2) + 56);
        li(ctx, T2, INDICATOR_Y);
        li(ctx, T3, INDICATOR_Y + 16);
        const struct {
            int16_t offset;
            uint32_t r;
        } corners[] = {{8, T0}, {10, T2}, {16, T1}, {18, T2}, {24, T0}, {26, T3}, {32, T1}, {34, T3}};
        for (const auto& c : corners)
            LAYERS_TRY(sh_at(ctx, c.r, S3, c.offset));
        li(ctx, A0, 1);
        li(ctx, A1, addr(ctx, SP, 32));
        steps(ctx, 1);
        li(ctx, A2, addr(ctx, SP, 33));
        PSX_CALL(ctx, DIGIT_CELL, 0x80028FA4);
    }
    // texture corners (u, v), (u + 7, v), (u, v + 15), (u + 7, v + 15); the next buffer
    PSX_RESUME(0x80028FA4)
    PSX_BLOCK(ctx, 0x80028FA4, 16) {
        lb_at(ctx, T0, SP, 32, false);
        lb_at(ctx, T1, SP, 33, false);
        li(ctx, T2, reg(ctx, T0) + 7);
        li(ctx, T3, reg(ctx, T1) + 15);
        const struct {
            int16_t offset;
            uint32_t r;
        } cells[] = {{0xC, T0}, {0xD, T1}, {0x14, T2}, {0x15, T1}, {0x1C, T0}, {0x1D, T3}, {0x24, T2}, {0x25, T3}};
        for (const auto& c : cells)
            sb_at(ctx, c.r, S3, c.offset);
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, T4, sreg(ctx, S1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0x80028EE0, 0x80028FE4);
    }
    PSX_RESUME(0x80028FE4)
    PSX_BLOCK(ctx, 0x80028FE4, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80028ED0, 0x80028FF4);
    }
    PSX_RESUME(0x80028FF4)
    PSX_BLOCK(ctx, 0x80028FF4, 12) {
        LAYERS_TRY(load_regs(ctx, here(), 0x50, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, INDICATOR_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's indicator for count a1 + 1 (3 when 3 or more unsigned): the digit into the count
// quad of the buffer being built, links of the quad, the five glyphs and the draw mode into
// entry 22, then the bar width (64 at count 3; the amount itself when the scale is 0; else
// (16384 / scale x amount) >> 8, at most 64), run on into the bar's link. s0 = k, s1 = b,
// s2 = the entry, s3 = the count, s4 = the primitive, s5 = the glyph index.
//@psx routine game_layers::indicator_step 0x800290C8:0x32C
//@psx game 0x800290C8 game_layers::indicator_step
//@psx game-resume 0x80029120 game_layers::indicator_step
//@psx game-resume 0x80029124 game_layers::indicator_step
//@psx game-resume 0x80029134 game_layers::indicator_step
//@psx game-resume 0x80029198 game_layers::indicator_step
//@psx game-resume 0x800291C4 game_layers::indicator_step
//@psx game-resume 0x800291D4 game_layers::indicator_step
//@psx game-resume 0x800291E4 game_layers::indicator_step
//@psx game-resume 0x80029218 game_layers::indicator_step
//@psx game-resume 0x80029224 game_layers::indicator_step
//@psx game-resume 0x8002922C game_layers::indicator_step
//@psx game-resume 0x80029258 game_layers::indicator_step
//@psx game-resume 0x80029260 game_layers::indicator_step
//@psx game-resume 0x80029298 game_layers::indicator_step
//@psx game-resume 0x8002929C game_layers::indicator_step
void indicator_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INDICATOR_STEP)
    PSX_BLOCK(ctx, 0x800290C8, 22) {
        open_frame(ctx, 56);
        LAYERS_TRY(save_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S0, reg(ctx, A0));
        LAYERS_TRY(lw_at(ctx, T0, GP, GP_BUFFER_INDEX));
        li(ctx, S1, reg(ctx, T0));
        ot_entry(ctx, S2, T0, TEXT_OT_ENTRY);
        li(ctx, S3, reg(ctx, A1) + 1);
        li(ctx, V0, reg(ctx, S3) < FULL_COUNT ? 1 : 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80029124, 0x80029120);
    }
    PSX_RESUME(0x80029120)
    PSX_BLOCK(ctx, 0x80029120, 1) {
        li(ctx, S3, FULL_COUNT);
        PSX_GOTO(ctx, 0x80029124);
    }
    // move a0, s3; addiu a1, sp, 16; jal digit cell; addiu a2, sp, 17
    PSX_RESUME(0x80029124)
    PSX_BLOCK(ctx, 0x80029124, 4) {
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, addr(ctx, SP, 16));
        steps(ctx, 1);
        li(ctx, A2, addr(ctx, SP, 17));
        PSX_CALL(ctx, DIGIT_CELL, 0x80029134);
    }
    // The count quad 0x800904C0 + 80k + 40b: texture corners (u, v), (u+7, v), (u, v+15),
    // (u+7, v+15); linked
    PSX_RESUME(0x80029134)
    PSX_BLOCK(ctx, 0x80029134, 25) {
        li(ctx, T0, reg(ctx, S0) << 4);
        li(ctx, T1, reg(ctx, S0) << 6);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T2, reg(ctx, S1) << 3);
        li(ctx, T3, reg(ctx, S1) << 5);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T2));
        la(ctx, T4, COUNT_QUADS);
        li(ctx, S4, reg(ctx, T4) + reg(ctx, T0));
        lb_at(ctx, T5, SP, 16, false);
        lb_at(ctx, T6, SP, 17, false);
        li(ctx, T7, reg(ctx, T5) + 7);
        li(ctx, T8, reg(ctx, T6) + 15);
        const struct {
            int16_t offset;
            uint32_t r;
        } bytes[] = {{0xC, T5}, {0xD, T6}, {0x14, T7}, {0x15, T6}, {0x1C, T5}, {0x1D, T8}, {0x24, T7}, {0x25, T8}};
        for (const auto& b : bytes)
            sb_at(ctx, b.r, S4, b.offset);
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S4));
        PSX_CALL(ctx, LINK_PACKET, 0x80029198);
    }
    // s4 = glyph 0 of side k in buffer b (0x80090330 + 200k + 20b); s5 = 0
    PSX_RESUME(0x80029198)
    PSX_BLOCK(ctx, 0x80029198, 11) {
        li(ctx, T0, 200);
        mult(ctx, S0, T0);
        mflo(ctx, T0);
        li(ctx, T1, reg(ctx, S1) << 2);
        li(ctx, T2, reg(ctx, S1) << 4);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T2));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, T3, INDICATOR_GLYPHS);
        li(ctx, S4, reg(ctx, T3) + reg(ctx, T0));
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x800291C4);
    }
    // move a0, s2; move a1, s4; jal link; addiu s4, 40
    PSX_RESUME(0x800291C4)
    PSX_BLOCK(ctx, 0x800291C4, 4) {
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, S4, reg(ctx, S4) + 40);
        PSX_CALL(ctx, LINK_PACKET, 0x800291D4);
    }
    PSX_RESUME(0x800291D4)
    PSX_BLOCK(ctx, 0x800291D4, 4) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < 5 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800291C4, 0x800291E4);
    }
    // The draw mode 0x80090300 + 24k + 12b linked
    PSX_RESUME(0x800291E4)
    PSX_BLOCK(ctx, 0x800291E4, 13) {
        li(ctx, T0, reg(ctx, S0) << 3);
        li(ctx, T1, reg(ctx, S0) << 4);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T2, reg(ctx, S1) << 2);
        li(ctx, T3, reg(ctx, S1) << 3);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T2));
        la(ctx, A1, INDICATOR_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, T0));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_PACKET, 0x80029218);
    }
    // li v0, 3; bne s3, v0, scaled; li a3, 64
    PSX_RESUME(0x80029218)
    PSX_BLOCK(ctx, 0x80029218, 3) {
        li(ctx, V0, FULL_COUNT);
        steps(ctx, 1);
        li(ctx, A3, FULL_BAR);
        PSX_BRANCH(ctx, reg(ctx, S3) != reg(ctx, V0), 0x8002922C, 0x80029224);
    }
    PSX_RESUME(0x80029224)
    PSX_BLOCK(ctx, 0x80029224, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8002929C);
    }
    // a := byte +0x2C2, s := byte +0x27C of side record k; bne s, zero, divide; nop
    PSX_RESUME(0x8002922C)
    PSX_BLOCK(ctx, 0x8002922C, 11) {
        li(ctx, T0, SIDE_RECORD_SIZE);
        mult(ctx, S0, T0);
        mflo(ctx, T0);
        la(ctx, T1, SIDE_RECORDS);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        lb_at(ctx, T2, T0, 0x2C2, false);
        lb_at(ctx, T3, T0, 0x27C, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0x80029260, 0x80029258);
    }
    // j bar; move a3, t2
    PSX_RESUME(0x80029258)
    PSX_BLOCK(ctx, 0x80029258, 2) {
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, T2));
        PSX_GOTO(ctx, 0x8002929C);
    }
    // li t4, 16384; div t4, t3; the tests; mflo t4; mult t4, t2; mflo a3; sra a3, 8;
    // slti v0, a3, 65; bne v0, zero, bar; nop
    PSX_RESUME(0x80029260)
    PSX_BLOCK(ctx, 0x80029260, 9 + DIVIDE_TESTS) {
        li(ctx, T4, 16384);
        div(ctx, T4, T3);
        steps(ctx, DIVIDE_TESTS);
        mflo(ctx, T4);
        mult(ctx, T4, T2);
        mflo(ctx, A3);
        li(ctx, A3, static_cast<uint32_t>(sreg(ctx, A3) >> 8));
        li(ctx, V0, sreg(ctx, A3) < 65 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002929C, 0x80029298);
    }
    PSX_RESUME(0x80029298)
    PSX_BLOCK(ctx, 0x80029298, 1) {
        li(ctx, A3, FULL_BAR);
        PSX_GOTO(ctx, 0x8002929C);
    }
    // move a0, s2; sll v0, s1, 4; lui v1; ori v1 (the bars); sll a2, s0, 5; on into the bar
    PSX_RESUME(0x8002929C)
    PSX_BLOCK(ctx, 0x8002929C, 5) {
        li(ctx, A0, reg(ctx, S2));
        li(ctx, V0, reg(ctx, S1) << 4);
        la(ctx, V1, INDICATOR_BARS);
        li(ctx, A2, reg(ctx, S0) << 5);
        PSX_RUN_ON_NATIVE_WITH(ctx, INDICATOR_BAR, indicator_bar(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// addu a1, v1, v0; addu a1, a2; addu v0, a2: a1 = the bar; on into its link.
//@psx routine game_layers::indicator_bar 0x800293F4:0xC
//@psx game 0x800293F4 game_layers::indicator_bar
void indicator_bar(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INDICATOR_STEP)
    PSX_BLOCK(ctx, 0x800293F4, 3) {
        li(ctx, A1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, A1, reg(ctx, A1) + reg(ctx, A2));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A2));
        PSX_RUN_ON_NATIVE_WITH(ctx, INDICATOR_BAR_LINK, indicator_bar_link(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// addu v0, v1; andi v1, a3, 0xFF; sh v1, 0xC(v0) (the width); jal link; nop; then the
// step's frame is given back.
//@psx routine game_layers::indicator_bar_link 0x80029400:0x38
//@psx game 0x80029400 game_layers::indicator_bar_link
//@psx game-resume 0x80029414 game_layers::indicator_bar_link
void indicator_bar_link(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INDICATOR_STEP)
    PSX_BLOCK(ctx, 0x80029400, 5) {
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V1, reg(ctx, A3) & 0xFF);
        LAYERS_TRY(sh_at(ctx, V1, V0, 0xC));
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_PACKET, 0x80029414);
    }
    PSX_RESUME(0x80029414)
    PSX_BLOCK(ctx, 0x80029414, 9) {
        LAYERS_TRY(load_regs(ctx, here(), 24, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
