// The side captions' link into ordering-table entry 10 and the side indicator step (digit,
// bar width and links into entry 22).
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
