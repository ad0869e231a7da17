// The message element's build: the side marks, three letters and draw mode A, then the text's
// glyph rectangles (wrapping at character 19), the box and draw mode B, in both buffers.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

void build_message_marks(CPUState* ctx);

namespace {

constexpr int16_t R = 4, G = 5, B = 6, X = 8, Y = 0xA, U = 0xC, V = 0xD, CLUT = 0xE, TILE_W = 0xC, TILE_H = 0xE;
constexpr uint32_t KEY_FONT = 0x6E, KEY_MARKS = 0x72;
constexpr uint32_t MARKS_FRAME = 48, BUILD_FRAME = 80;
constexpr int16_t LETTERS = 0x14, MARK_SAVES = 0x18, BUILD_SAVES = 0x28;
constexpr uint32_t SPACE = 0x20, WRAP_AT = 19;

// li t, value; sh/sb t, off(p)
bool put_h(CPUState* ctx, uint32_t p, int16_t off, uint32_t value)
{
    li(ctx, T0, value);
    return sh_at(ctx, T0, p, off);
}
void put_b(CPUState* ctx, uint32_t p, int16_t off, uint32_t value)
{
    li(ctx, T0, value);
    sb_at(ctx, T0, p, off);
}

// A side mark at p: u, colour 128, CLUT s1, x 296, y 220, v 238.
bool mark(CPUState* ctx, uint32_t p, uint32_t u)
{
    put_b(ctx, p, U, u);
    li(ctx, T1, 128);
    sb_at(ctx, T1, p, R);
    sb_at(ctx, T1, p, G);
    sb_at(ctx, T1, p, B);
    if (!sh_at(ctx, S1, p, CLUT) || !put_h(ctx, p, X, 296) || !put_h(ctx, p, Y, 220))
        return false;
    put_b(ctx, p, V, 238);
    return true;
}

// Draw-mode call arguments: a0 packet, a1 = a2 = 0, a3 page, fifth argument 0.
bool mode_args(CPUState* ctx, uint32_t packet, uint32_t page)
{
    li(ctx, A0, packet);
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    li(ctx, A3, page);
    return sw_at(ctx, ZERO, SP, 0x10);
}

} // namespace

// Marks and letters. s0 buffer, s1 the CLUT of record 0x72, s2 letter index, s3 the packet.
//@psx routine game_gauges::build_message_marks 0x80042324:0x208
//@psx game 0x80042324 game_gauges::build_message_marks
//@psx game-resume 0x80042378 game_gauges::build_message_marks
//@psx game-resume 0x80042388 game_gauges::build_message_marks
//@psx game-resume 0x800423A4 game_gauges::build_message_marks
//@psx game-resume 0x800423BC game_gauges::build_message_marks
//@psx game-resume 0x800423D4 game_gauges::build_message_marks
//@psx game-resume 0x80042420 game_gauges::build_message_marks
//@psx game-resume 0x80042460 game_gauges::build_message_marks
//@psx game-resume 0x80042474 game_gauges::build_message_marks
//@psx game-resume 0x80042480 game_gauges::build_message_marks
//@psx game-resume 0x8004248C game_gauges::build_message_marks
//@psx game-resume 0x800424D8 game_gauges::build_message_marks
//@psx game-resume 0x800424E8 game_gauges::build_message_marks
void build_message_marks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MESSAGE_MARKS_BUILD)
    // frame; the four letter bytes into the frame; CLUT of record 0x72
    PSX_BLOCK(ctx, 0x80042324, 21) {
        open_frame(ctx, MARKS_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), MARK_SAVES, {S0, S1, S2, S3, RA}));
        GAUGE_TRY(lw_gp(ctx, T0, MESSAGE_LETTERS));
        GAUGE_TRY(sw_at(ctx, T0, SP, LETTERS));
        li(ctx, A0, KEY_MARKS);
        li(ctx, A1, 2);
        fill(ctx);
        PSX_CALL(ctx, KEYED_VALUE, 0x80042378);
    }
    PSX_RESUME(0x80042378)
    PSX_BLOCK(ctx, 0x80042378, 4) {
        li(ctx, S1, reg(ctx, V0));
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042388);
    }
    // buffer loop: page A (0, 0, 0x2C0, 0xEE)
    PSX_RESUME(0x80042388)
    PSX_BLOCK(ctx, 0x80042388, 7) {
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 0x2C0);
        li(ctx, A3, 0xEE);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800423A4);
    }
    PSX_RESUME(0x800423A4)
    PSX_BLOCK(ctx, 0x800423A4, 6) {
        GAUGE_TRY(mode_args(ctx, MESSAGE_MODE_A + 12 * reg(ctx, S0), reg(ctx, V0)));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x800423BC);
    }
    PSX_RESUME(0x800423BC)
    PSX_BLOCK(ctx, 0x800423BC, 6) {
        li(ctx, S3, SIDE0_MARK + 16 * reg(ctx, S0));
        li(ctx, A0, reg(ctx, S3));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x800423D4);
    }
    PSX_RESUME(0x800423D4)
    PSX_BLOCK(ctx, 0x800423D4, 19) {
        GAUGE_TRY(mark(ctx, S3, 8));
        li(ctx, S3, SIDE1_MARK + 16 * reg(ctx, S0));
        li(ctx, A0, reg(ctx, S3));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x80042420);
    }
    PSX_RESUME(0x80042420)
    PSX_BLOCK(ctx, 0x80042420, 16) {
        GAUGE_TRY(mark(ctx, S3, 16));
        li(ctx, S2, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042460);
    }
    // letter loop
    PSX_RESUME(0x80042460)
    PSX_BLOCK(ctx, 0x80042460, 5) {
        li(ctx, S3, MESSAGE_LETTER_SPRITES + 0x30 * reg(ctx, S0) + 16 * reg(ctx, S2));
        li(ctx, A0, reg(ctx, S3));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x80042474);
    }
    PSX_RESUME(0x80042474)
    PSX_BLOCK(ctx, 0x80042474, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80042480);
    }
    PSX_RESUME(0x80042480)
    PSX_BLOCK(ctx, 0x80042480, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004248C);
    }
    // x 140 + 8 i, y 128, CLUT, v 0xF6, colour 255, u of the letter; the next letter
    PSX_RESUME(0x8004248C)
    PSX_BLOCK(ctx, 0x8004248C, 19) {
        GAUGE_TRY(put_h(ctx, S3, X, 140 + 8 * reg(ctx, S2)));
        GAUGE_TRY(put_h(ctx, S3, Y, 128));
        GAUGE_TRY(sh_at(ctx, S1, S3, CLUT));
        put_b(ctx, S3, V, 0xF6);
        li(ctx, T1, 255);
        sb_at(ctx, T1, S3, R);
        sb_at(ctx, T1, S3, G);
        sb_at(ctx, T1, S3, B);
        li(ctx, T2, reg(ctx, SP) + reg(ctx, S2));
        lb_at(ctx, T0, T2, LETTERS, false);
        li(ctx, T0, (reg(ctx, T0) - 0x41) << 3);
        sb_at(ctx, T0, S3, U);
        li(ctx, S2, reg(ctx, S2) + 1);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) < 3, 0x80042460, 0x800424D8);
    }
    PSX_RESUME(0x800424D8)
    PSX_BLOCK(ctx, 0x800424D8, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) < 2, 0x80042388, 0x800424E8);
    }
    PSX_RESUME(0x800424E8)
    PSX_BLOCK(ctx, 0x800424E8, 17) {
        GAUGE_TRY(load_regs(ctx, here(), MARK_SAVES, {S0, S1, S2, S3, RA}));
        close_frame(ctx, MARKS_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The build. s0 buffer, s1 the text, s2 character index, s3 line origin x0, s4 line offset,
// s5 the glyph packet, s6 the font CLUT, s7 page B.
//@psx routine game_gauges::build_message 0x80042660:0x234
//@psx game 0x80042660 game_gauges::build_message
//@psx game-resume 0x800426A0 game_gauges::build_message
//@psx game-resume 0x800426B0 game_gauges::build_message
//@psx game-resume 0x800426B8 game_gauges::build_message
//@psx game-resume 0x800426C8 game_gauges::build_message
//@psx game-resume 0x800426D0 game_gauges::build_message
//@psx game-resume 0x800426E8 game_gauges::build_message
//@psx game-resume 0x80042700 game_gauges::build_message
//@psx game-resume 0x8004270C game_gauges::build_message
//@psx game-resume 0x80042718 game_gauges::build_message
//@psx game-resume 0x80042744 game_gauges::build_message
//@psx game-resume 0x80042750 game_gauges::build_message
//@psx game-resume 0x8004275C game_gauges::build_message
//@psx game-resume 0x80042794 game_gauges::build_message
//@psx game-resume 0x800427C8 game_gauges::build_message
//@psx game-resume 0x800427D8 game_gauges::build_message
//@psx game-resume 0x800427E8 game_gauges::build_message
//@psx game-resume 0x800427F0 game_gauges::build_message
//@psx game-resume 0x80042800 game_gauges::build_message
//@psx game-resume 0x80042828 game_gauges::build_message
//@psx game-resume 0x80042830 game_gauges::build_message
//@psx game-resume 0x80042850 game_gauges::build_message
//@psx game-resume 0x80042860 game_gauges::build_message
void build_message(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MESSAGE_BUILD)
    // page B (0, 0xFF, 0x2C0, 0xF6)
    PSX_BLOCK(ctx, 0x80042660, 16) {
        open_frame(ctx, BUILD_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, A0, 0);
        li(ctx, A1, 0xFF);
        li(ctx, A2, 0x2C0);
        li(ctx, A3, 0xF6);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800426A0);
    }
    PSX_RESUME(0x800426A0)
    PSX_BLOCK(ctx, 0x800426A0, 4) {
        li(ctx, S7, reg(ctx, V0));
        li(ctx, A0, KEY_FONT);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x800426B0);
    }
    PSX_RESUME(0x800426B0)
    PSX_BLOCK(ctx, 0x800426B0, 2) {
        steps(ctx, 1);
        li(ctx, S6, reg(ctx, V0));
        PSX_CALL_NATIVE(ctx, MESSAGE_MARKS_BUILD, 0x800426B8, build_message_marks);
    }
    PSX_RESUME(0x800426B8)
    PSX_BLOCK(ctx, 0x800426B8, 4) {
        li(ctx, A0, MESSAGE_TEXT);
        fill(ctx);
        PSX_CALL(ctx, STRING_LENGTH, 0x800426C8);
    }
    PSX_RESUME(0x800426C8)
    PSX_BLOCK(ctx, 0x800426C8, 2) {
        sb_gp(ctx, V0, MESSAGE_LENGTH);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x800426D0);
    }
    // buffer loop: x0 88, offset 0; nothing for an empty text
    PSX_RESUME(0x800426D0)
    PSX_BLOCK(ctx, 0x800426D0, 6) {
        li(ctx, S1, MESSAGE_TEXT);
        li(ctx, S2, 0);
        li(ctx, S3, 88);
        li(ctx, S4, 0);
        li(ctx, S5, MESSAGE_GLYPHS + 0x3C0 * reg(ctx, S0));
        lb_at(ctx, V0, S1, 0, false);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800427D8, 0x800426E8);
    }
    // character loop: the terminator ends it, a space only advances
    PSX_RESUME(0x800426E8)
    PSX_BLOCK(ctx, 0x800426E8, 6) {
        li(ctx, T1, reg(ctx, S1) + reg(ctx, S2));
        lb_at(ctx, FP, T1, 0, false);
        li(ctx, T0, SPACE);
        fill(ctx);
        if (reg(ctx, FP) == 0)
            PSX_GOTO(ctx, 0x800427D8);
        PSX_BRANCH(ctx, reg(ctx, FP) == reg(ctx, T0), 0x800427C8, 0x80042700);
    }
    PSX_RESUME(0x80042700)
    PSX_BLOCK(ctx, 0x80042700, 3) {
        li(ctx, T0, WRAP_AT);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) != reg(ctx, T0), 0x80042718, 0x8004270C);
    }
    // the second line: x0 -132, offset 12
    PSX_RESUME(0x8004270C)
    PSX_BLOCK(ctx, 0x8004270C, 3) {
        li(ctx, S3, static_cast<uint32_t>(-132));
        li(ctx, S4, 12);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042718);
    }
    PSX_RESUME(0x80042718)
    PSX_BLOCK(ctx, 0x80042718, 11) {
        li(ctx, A0, reg(ctx, S5));
        fill(ctx);
        PSX_CALL(ctx, INIT_SPRITE_8, 0x80042744);
    }
    PSX_RESUME(0x80042744)
    PSX_BLOCK(ctx, 0x80042744, 3) {
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80042750);
    }
    PSX_RESUME(0x80042750)
    PSX_BLOCK(ctx, 0x80042750, 3) {
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8004275C);
    }
    // CLUT, v 0xF6, x x0 + 8 i, y 208 + offset
    PSX_RESUME(0x8004275C)
    PSX_BLOCK(ctx, 0x8004275C, 14) {
        GAUGE_TRY(sh_at(ctx, S6, S5, CLUT));
        put_b(ctx, S5, V, 0xF6);
        GAUGE_TRY(put_h(ctx, S5, X, reg(ctx, S3) + 8 * reg(ctx, S2)));
        GAUGE_TRY(put_h(ctx, S5, Y, 208 + reg(ctx, S4)));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042794);
    }
    // colour 255; u of the character; the next packet
    PSX_RESUME(0x80042794)
    PSX_BLOCK(ctx, 0x80042794, 13) {
        li(ctx, T1, 255);
        sb_at(ctx, T1, S5, R);
        sb_at(ctx, T1, S5, G);
        sb_at(ctx, T1, S5, B);
        li(ctx, T0, (reg(ctx, FP) - 0x41) << 3);
        sb_at(ctx, T0, S5, U);
        li(ctx, S5, reg(ctx, S5) + 16);
        fill(ctx);
        PSX_GOTO(ctx, 0x800427C8);
    }
    PSX_RESUME(0x800427C8)
    PSX_BLOCK(ctx, 0x800427C8, 4) {
        li(ctx, S2, reg(ctx, S2) + 1);
        fill(ctx);
        PSX_GOTO(ctx, 0x800426E8);
    }
    PSX_RESUME(0x800427D8)
    PSX_BLOCK(ctx, 0x800427D8, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) < 2, 0x800426D0, 0x800427E8);
    }
    // the boxes at x0 + 148 (the last pass's x0)
    PSX_RESUME(0x800427E8)
    PSX_BLOCK(ctx, 0x800427E8, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800427F0);
    }
    PSX_RESUME(0x800427F0)
    PSX_BLOCK(ctx, 0x800427F0, 4) {
        li(ctx, S5, MESSAGE_BOX + 16 * reg(ctx, S0));
        li(ctx, A0, reg(ctx, S5));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x80042800);
    }
    PSX_RESUME(0x80042800)
    PSX_BLOCK(ctx, 0x80042800, 10) {
        GAUGE_TRY(put_h(ctx, S5, X, reg(ctx, S3) + 148));
        GAUGE_TRY(put_h(ctx, S5, Y, 204));
        GAUGE_TRY(put_h(ctx, S5, TILE_W, 296));
        GAUGE_TRY(put_h(ctx, S5, TILE_H, 28));
        li(ctx, S0, reg(ctx, S0) + 1);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) < 2, 0x800427F0, 0x80042828);
    }
    PSX_RESUME(0x80042828)
    PSX_BLOCK(ctx, 0x80042828, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80042830);
    }
    PSX_RESUME(0x80042830)
    PSX_BLOCK(ctx, 0x80042830, 8) {
        GAUGE_TRY(mode_args(ctx, MESSAGE_MODE_B + 12 * reg(ctx, S0), reg(ctx, S7)));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80042850);
    }
    PSX_RESUME(0x80042850)
    PSX_BLOCK(ctx, 0x80042850, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) < 2, 0x80042830, 0x80042860);
    }
    PSX_RESUME(0x80042860)
    PSX_BLOCK(ctx, 0x80042860, 13) {
        GAUGE_TRY(load_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        close_frame(ctx, BUILD_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
