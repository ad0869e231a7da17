// Per-side hit-count rings: 16 byte slots with read and write indexes, a pending count and a
// display timer. The draw takes the next value, grows and pulses its two digit cells, spreads
// the label glyphs and the underline, and links the side's label bar into entry 22. The side 1
// twins are the same code with side 1's bytes (4 further), ring (16 further), packet areas and
// x. More than 16 pending values overwrite unread slots; the pending count wraps at 256.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t DRAW_FRAME = 0x38;
constexpr int16_t STACK_TENS = 0x30, STACK_UNITS = 0x31;
constexpr int16_t GP_READ = 0x5B9;     // 0x8007BF65
constexpr int16_t GP_WRITE = 0x5BA;    // 0x8007BF66
constexpr int16_t GP_PENDING = 0x5BB;  // 0x8007BF67
constexpr int16_t GP_TIMER = 0x5BC;    // 0x8007BF68, signed
constexpr int16_t SIDE_BYTES = 4;
constexpr uint32_t RING = 0x800939C8, RING_SLOTS = 16, SIDE_RING = 16;

constexpr uint32_t QUAD_STRIDE = 104, QUAD_SIZE = 52, GLYPH_STRIDE = 100, GLYPH_SIZE = 20;
constexpr uint32_t MODE_STRIDE = 12, LINE_STRIDE = 20;
constexpr uint32_t QUAD_X = 72, QUAD_TOP = 64, GLYPH_X = 24, LINE_X = 16;
constexpr int32_t LAST_GROWING = 16, END_TEST = 16, LAST_SHOWN = 49;
constexpr uint32_t SETTLED_SIZE = 14, FULL_SPREAD = 16, SHOWN_MAX = 99;

constexpr int16_t side_gp(int16_t offset, uint32_t copy_offset)
{
    return static_cast<int16_t>(offset + (copy_offset ? SIDE_BYTES : 0));
}
constexpr uint32_t side_ring(uint32_t copy_offset) { return RING + (copy_offset ? SIDE_RING : 0); }

// Colour byte of a pulsing vertex: li v0, period; div t7, v0; mfhi v0; addiu v0, -128;
// sb v0 (5). t7 = the frame counter.
void pulse(CPUState* ctx, uint32_t period, int16_t offset)
{
    li(ctx, V0, period);
    rk::div(ctx, T7, V0);
    mfhi(ctx, V0);
    li(ctx, V0, reg(ctx, V0) - 128);
    sb_at(ctx, V0, S3, offset);
}

// a0 := s2 (entry 22); a1 := element; jal (12 instructions).
void link_element(CPUState* ctx, uint32_t base, uint32_t stride, uint32_t size)
{
    li(ctx, A0, reg(ctx, S2));
    element_at(ctx, A1, base, stride, size);
    steps(ctx, 1);
}

// a0 := s2; a1 := the buffer's packet; jal (8 instructions).
void link_packet(CPUState* ctx, uint32_t base, uint32_t stride)
{
    li(ctx, A0, reg(ctx, S2));
    element(ctx, A1, base, stride);
    steps(ctx, 1);
}

// lbu v0, write; la v1, ring; addu; sb a0; addiu; andi; sb write; lbu v0, pending; addiu;
// jr ra; sb pending (12).
void append_to(CPUState* ctx, uint32_t side)
{
    const int16_t write = side_gp(GP_WRITE, side), pending = side_gp(GP_PENDING, side);
    lbu_at(ctx, V0, GP, write);
    la(ctx, V1, side_ring(side));
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    sb_at(ctx, A0, V1, 0);
    li(ctx, V0, reg(ctx, V0) + 1);
    li(ctx, V0, reg(ctx, V0) & (RING_SLOTS - 1));
    sb_at(ctx, V0, GP, write);
    lbu_at(ctx, V0, GP, pending);
    li(ctx, V0, reg(ctx, V0) + 1);
    steps(ctx, 1);  // jr ra
    sb_at(ctx, V0, GP, pending);
}

} // namespace

// Write index 1, read index 0, pending 0, timer -1; the ring bytes cleared from slot 15 down.
//@psx shared game_hudtext::ring_reset 0x8003D6E4 0x8003D724 0x8003D6E4:0x40 0x8003D724:0x40
//@psx game 0x8003D6E4 game_hudtext::ring_reset
//@psx game-resume 0x8003D708 game_hudtext::ring_reset
//@psx game-resume 0x8003D718 game_hudtext::ring_reset
//@psx game 0x8003D724 game_hudtext::ring_reset
//@psx game-resume 0x8003D748 game_hudtext::ring_reset
//@psx game-resume 0x8003D758 game_hudtext::ring_reset
void ring_reset(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8003D6E4, 0x8003D724)
    PSX_BLOCK(ctx, PSX_AT(0x8003D6E4), 9) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, side_gp(GP_WRITE, psx_offset_));
        sb_at(ctx, ZERO, GP, side_gp(GP_READ, psx_offset_));
        sb_at(ctx, ZERO, GP, side_gp(GP_PENDING, psx_offset_));
        li(ctx, V0, 0xFFFFFFFF);
        sb_at(ctx, V0, GP, side_gp(GP_TIMER, psx_offset_));
        la(ctx, V1, side_ring(psx_offset_) + RING_SLOTS - 1);
        li(ctx, V0, RING_SLOTS - 1);
        PSX_GOTO(ctx, 0x8003D708);
    }
    PSX_RESUME(0x8003D708)
    PSX_BLOCK(ctx, PSX_AT(0x8003D708), 4) {
        sb_at(ctx, ZERO, V1, 0);
        li(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 1);  // bgez v0, loop
        li(ctx, V1, reg(ctx, V1) - 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8003D708, 0x8003D718);
    }
    PSX_RESUME(0x8003D718)
    PSX_BLOCK(ctx, PSX_AT(0x8003D718), 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Draw body: a0 = pending count. s0 = buffer, s1 = element, s2 = entry 22, s3 = packet,
// s4 = digit size d, s5 = label spread g. Frame: tens and units digits at sp+0x30/0x31.
//@psx shared game_hudtext::ring_draw_body 0x8003DAA8 0x8003E2B8 0x8003DAA8:0x80C 0x8003E2B8:0x80C
//@psx game 0x8003DAA8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DAD8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DAE0 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DB18 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DB24 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DB48 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DB4C game_hudtext::ring_draw_body
//@psx game-resume 0x8003DB6C game_hudtext::ring_draw_body
//@psx game-resume 0x8003DB74 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DB94 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DCB0 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DCC4 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DCC8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DCCC game_hudtext::ring_draw_body
//@psx game-resume 0x8003DD08 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DD0C game_hudtext::ring_draw_body
//@psx game-resume 0x8003DD24 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DD64 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DD94 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DDA4 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DDA8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DDD8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DDE8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DE08 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DE28 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DE38 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DE48 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DE54 game_hudtext::ring_draw_body
//@psx game-resume 0x8003DE5C game_hudtext::ring_draw_body
//@psx game 0x8003E2B8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E2E8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E2F0 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E328 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E334 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E358 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E35C game_hudtext::ring_draw_body
//@psx game-resume 0x8003E37C game_hudtext::ring_draw_body
//@psx game-resume 0x8003E384 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E3A4 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E4C0 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E4D4 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E4D8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E4DC game_hudtext::ring_draw_body
//@psx game-resume 0x8003E518 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E51C game_hudtext::ring_draw_body
//@psx game-resume 0x8003E534 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E574 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E5A4 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E5B4 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E5B8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E5E8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E5F8 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E618 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E638 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E648 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E658 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E664 game_hudtext::ring_draw_body
//@psx game-resume 0x8003E66C game_hudtext::ring_draw_body
void ring_draw_body(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8003DAA8, 0x8003E2B8)
    PSX_BLOCK(ctx, PSX_AT(0x8003DAA8), 12) {
        open_frame(ctx, DRAW_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        lb_at(ctx, V1, GP, side_gp(GP_TIMER, psx_offset_));
        li(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 2);  // bne v1, v0, advance; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8003DB24, 0x8003DAD8);
    }
    PSX_RESUME(0x8003DAD8)
    PSX_BLOCK(ctx, PSX_AT(0x8003DAD8), 2) {
        steps(ctx, 2);  // beqz a0, exit; nop
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8003DE5C, 0x8003DAE0);
    }
    // Take the next value; below 2 it is dropped unseen.
    PSX_RESUME(0x8003DAE0)
    PSX_BLOCK(ctx, PSX_AT(0x8003DAE0), 14) {
        lbu_at(ctx, V0, GP, side_gp(GP_READ, psx_offset_));
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V0, reg(ctx, V0) & (RING_SLOTS - 1));
        sb_at(ctx, V0, GP, side_gp(GP_READ, psx_offset_));
        sb_at(ctx, ZERO, GP, side_gp(GP_TIMER, psx_offset_));
        li(ctx, A0, reg(ctx, A0) - 1);
        sb_at(ctx, A0, GP, side_gp(GP_PENDING, psx_offset_));
        la(ctx, V1, side_ring(psx_offset_));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lbu_at(ctx, V0, V1, 0);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2);  // beqz v0, advance; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003DB24, 0x8003DB18);
    }
    PSX_RESUME(0x8003DB18)
    PSX_BLOCK(ctx, PSX_AT(0x8003DB18), 3) {
        li(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 1);  // b exit
        sb_at(ctx, V0, GP, side_gp(GP_TIMER, psx_offset_));
        PSX_GOTO(ctx, 0x8003DE5C);
    }
    // Advance the timer by 2; d = t up to 16, else 14.
    PSX_RESUME(0x8003DB24)
    PSX_BLOCK(ctx, PSX_AT(0x8003DB24), 9) {
        lb_at(ctx, V0, GP, side_gp(GP_TIMER, psx_offset_));
        li(ctx, V0, reg(ctx, V0) + 2);
        sb_at(ctx, V0, GP, side_gp(GP_TIMER, psx_offset_));
        li(ctx, V0, reg(ctx, V0) << 24);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 24));
        li(ctx, S4, reg(ctx, V0));
        li(ctx, V1, sreg(ctx, V0) <= LAST_GROWING ? 1 : 0);
        steps(ctx, 2);  // bnez v1, clamp; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003DB4C, 0x8003DB48);
    }
    PSX_RESUME(0x8003DB48)
    PSX_BLOCK(ctx, PSX_AT(0x8003DB48), 1) {
        li(ctx, S4, SETTLED_SIZE);
        PSX_GOTO(ctx, 0x8003DB4C);
    }
    PSX_RESUME(0x8003DB4C)
    PSX_BLOCK(ctx, PSX_AT(0x8003DB4C), 8) {
        lbu_at(ctx, V0, GP, side_gp(GP_READ, psx_offset_));
        la(ctx, V1, side_ring(psx_offset_));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lbu_at(ctx, V0, V1, 0);
        li(ctx, T0, reg(ctx, V0) < SHOWN_MAX + 1 ? 1 : 0);
        steps(ctx, 2);  // bnez t0, digits; nop
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8003DB74, 0x8003DB6C);
    }
    PSX_RESUME(0x8003DB6C)
    PSX_BLOCK(ctx, PSX_AT(0x8003DB6C), 2) {
        li(ctx, V0, SHOWN_MAX);
        sb_at(ctx, V0, V1, 0);
        PSX_GOTO(ctx, 0x8003DB74);
    }
    PSX_RESUME(0x8003DB74)
    PSX_BLOCK(ctx, PSX_AT(0x8003DB74), 8) {
        li(ctx, T0, 10);
        divu(ctx, V0, T0);
        mflo(ctx, T1);
        mfhi(ctx, T2);
        sb_at(ctx, T1, SP, STACK_TENS);
        sb_at(ctx, T2, SP, STACK_UNITS);
        HUD_TRY(lw_at(ctx, S0, GP, GP_BUFFER_INDEX));
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003DB94);
    }
    // Digit cell k: glyph n, cell X = 72 + k (d + 8), d + 8 wide and d + 16 high, pulsing colours.
    PSX_RESUME(0x8003DB94)
    PSX_BLOCK(ctx, PSX_AT(0x8003DB94), 71) {
        element_at(ctx, S3, LABEL_QUADS + side_shift(psx_offset_), QUAD_STRIDE, QUAD_SIZE);
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, T3, V0, STACK_TENS);
        li(ctx, T3, reg(ctx, T3) << 3);
        li(ctx, T4, reg(ctx, T3) + 7);
        li(ctx, V0, reg(ctx, S4) + 8);
        rk::mult(ctx, S1, V0);
        mflo(ctx, V0);
        li(ctx, T5, reg(ctx, V0) + QUAD_X + side_x(psx_offset_));
        li(ctx, T6, reg(ctx, T5) + reg(ctx, S4));
        li(ctx, T6, reg(ctx, T6) + 8);
        HUD_TRY(lw_at(ctx, T7, GP, GP_FRAME_COUNTER));
        pulse(ctx, 256, 4);
        li(ctx, T8, 128);
        sb_at(ctx, T8, S3, 5);
        sb_at(ctx, T8, S3, 6);
        li(ctx, V0, 64);
        sb_at(ctx, V0, S3, 16);
        pulse(ctx, 128, 17);
        sb_at(ctx, T8, S3, 18);
        sb_at(ctx, ZERO, S3, 28);
        sb_at(ctx, ZERO, S3, 29);
        sb_at(ctx, T8, S3, 30);
        sb_at(ctx, ZERO, S3, 40);
        sb_at(ctx, ZERO, S3, 41);
        pulse(ctx, 64, 42);
        HUD_TRY(sh_at(ctx, T5, S3, 8));
        li(ctx, V0, QUAD_TOP);
        HUD_TRY(sh_at(ctx, V0, S3, 10));
        HUD_TRY(sh_at(ctx, T6, S3, 20));
        HUD_TRY(sh_at(ctx, V0, S3, 22));
        HUD_TRY(sh_at(ctx, T5, S3, 32));
        li(ctx, V1, reg(ctx, S4) + 80);
        HUD_TRY(sh_at(ctx, V1, S3, 34));
        HUD_TRY(sh_at(ctx, T6, S3, 44));
        HUD_TRY(sh_at(ctx, V1, S3, 46));
        sb_at(ctx, T3, S3, 12);
        li(ctx, V0, DIGIT_V);
        sb_at(ctx, V0, S3, 13);
        sb_at(ctx, T4, S3, 24);
        sb_at(ctx, V0, S3, 25);
        sb_at(ctx, T3, S3, 36);
        li(ctx, V1, 0xFF);
        sb_at(ctx, V1, S3, 37);
        sb_at(ctx, T4, S3, 48);
        sb_at(ctx, V1, S3, 49);
        const bool more = next_index(ctx, S1, 2);
        PSX_BRANCH(ctx, more, 0x8003DB94, 0x8003DCB0);
    }
    // g = t up to 16, else 16; glyph k at 24 + min(8k, 2g); underline end 4g + 16.
    PSX_RESUME(0x8003DCB0)
    PSX_BLOCK(ctx, PSX_AT(0x8003DCB0), 5) {
        lb_at(ctx, V0, GP, side_gp(GP_TIMER, psx_offset_));
        li(ctx, S5, reg(ctx, V0));
        li(ctx, V1, sreg(ctx, V0) <= LAST_GROWING ? 1 : 0);
        steps(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003DCC8, 0x8003DCC4);
    }
    PSX_RESUME(0x8003DCC4)
    PSX_BLOCK(ctx, PSX_AT(0x8003DCC4), 1) {
        li(ctx, S5, FULL_SPREAD);
        PSX_GOTO(ctx, 0x8003DCC8);
    }
    PSX_RESUME(0x8003DCC8)
    PSX_BLOCK(ctx, PSX_AT(0x8003DCC8), 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003DCCC);
    }
    PSX_RESUME(0x8003DCCC)
    PSX_BLOCK(ctx, PSX_AT(0x8003DCCC), 15) {
        element_at(ctx, S3, LABEL_GLYPHS + side_shift(psx_offset_), GLYPH_STRIDE, GLYPH_SIZE);
        li(ctx, V0, reg(ctx, S1) << 3);
        li(ctx, V1, reg(ctx, S5) << 1);
        li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);  // beqz t0, store; nop
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x8003DD0C, 0x8003DD08);
    }
    PSX_RESUME(0x8003DD08)
    PSX_BLOCK(ctx, PSX_AT(0x8003DD08), 1) {
        li(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8003DD0C);
    }
    PSX_RESUME(0x8003DD0C)
    PSX_BLOCK(ctx, PSX_AT(0x8003DD0C), 6) {
        li(ctx, V0, reg(ctx, V0) + GLYPH_X + side_x(psx_offset_));
        HUD_TRY(sh_at(ctx, V0, S3, 8));
        const bool more = next_index(ctx, S1, 5);
        PSX_BRANCH(ctx, more, 0x8003DCCC, 0x8003DD24);
    }
    PSX_RESUME(0x8003DD24)
    PSX_BLOCK(ctx, PSX_AT(0x8003DD24), 16) {
        element(ctx, V1, LABEL_LINE + side_shift(psx_offset_), LINE_STRIDE);
        li(ctx, V0, reg(ctx, S5) << 2);
        li(ctx, V0, reg(ctx, V0) + LINE_X + side_x(psx_offset_));
        HUD_TRY(sh_at(ctx, V0, V1, 16));
        entry_of_buffer(ctx, S2, OT_ENTRY_22);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003DD64);
    }
    // Links: cells 0 and 1, glyphs 0..4, the draw mode, the underline.
    PSX_RESUME(0x8003DD64)
    PSX_BLOCK(ctx, PSX_AT(0x8003DD64), 12) {
        link_element(ctx, LABEL_QUADS + side_shift(psx_offset_), QUAD_STRIDE, QUAD_SIZE);
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003DD94));
    }
    PSX_RESUME(0x8003DD94)
    PSX_BLOCK(ctx, PSX_AT(0x8003DD94), 4) {
        const bool more = next_index(ctx, S1, 2);
        PSX_BRANCH(ctx, more, 0x8003DD64, 0x8003DDA4);
    }
    PSX_RESUME(0x8003DDA4)
    PSX_BLOCK(ctx, PSX_AT(0x8003DDA4), 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003DDA8);
    }
    PSX_RESUME(0x8003DDA8)
    PSX_BLOCK(ctx, PSX_AT(0x8003DDA8), 12) {
        link_element(ctx, LABEL_GLYPHS + side_shift(psx_offset_), GLYPH_STRIDE, GLYPH_SIZE);
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003DDD8));
    }
    PSX_RESUME(0x8003DDD8)
    PSX_BLOCK(ctx, PSX_AT(0x8003DDD8), 4) {
        const bool more = next_index(ctx, S1, 5);
        PSX_BRANCH(ctx, more, 0x8003DDA8, 0x8003DDE8);
    }
    PSX_RESUME(0x8003DDE8)
    PSX_BLOCK(ctx, PSX_AT(0x8003DDE8), 8) {
        link_packet(ctx, LABEL_MODE + side_shift(psx_offset_), MODE_STRIDE);
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003DE08));
    }
    PSX_RESUME(0x8003DE08)
    PSX_BLOCK(ctx, PSX_AT(0x8003DE08), 8) {
        link_packet(ctx, LABEL_LINE + side_shift(psx_offset_), LINE_STRIDE);
        PSX_CALL(ctx, LINK_PACKET, PSX_AT(0x8003DE28));
    }
    // End of the value: from t = 16 on, when another is pending; else after t = 50.
    PSX_RESUME(0x8003DE28)
    PSX_BLOCK(ctx, PSX_AT(0x8003DE28), 4) {
        lb_at(ctx, V0, GP, side_gp(GP_TIMER, psx_offset_));
        li(ctx, V1, sreg(ctx, V0) < END_TEST ? 1 : 0);
        steps(ctx, 2);  // bnez v1, exit; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003DE5C, 0x8003DE38);
    }
    PSX_RESUME(0x8003DE38)
    PSX_BLOCK(ctx, PSX_AT(0x8003DE38), 4) {
        lbu_at(ctx, V1, GP, side_gp(GP_PENDING, psx_offset_));
        steps(ctx, 3);  // nop; bnez v1, idle; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003DE54, 0x8003DE48);
    }
    PSX_RESUME(0x8003DE48)
    PSX_BLOCK(ctx, PSX_AT(0x8003DE48), 3) {
        li(ctx, V1, sreg(ctx, V0) < LAST_SHOWN ? 1 : 0);
        steps(ctx, 2);  // bnez v1, exit; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003DE5C, 0x8003DE54);
    }
    PSX_RESUME(0x8003DE54)
    PSX_BLOCK(ctx, PSX_AT(0x8003DE54), 2) {
        li(ctx, V0, 0xFFFFFFFF);
        sb_at(ctx, V0, GP, side_gp(GP_TIMER, psx_offset_));
        PSX_GOTO(ctx, 0x8003DE5C);
    }
    PSX_RESUME(0x8003DE5C)
    PSX_BLOCK(ctx, PSX_AT(0x8003DE5C), 9) {
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, DRAW_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Append a0 (low byte) to side 0's ring when a1 is 0, else to side 1's: slot at the write
// index, write index + 1 (mod 16), pending count + 1 (8 bits). Leaf.
//@psx routine game_hudtext::ring_append 0x8003EAC8:0x8C
//@psx game 0x8003EAC8 game_hudtext::ring_append
//@psx game-resume 0x8003EAD0 game_hudtext::ring_append
//@psx game-resume 0x8003EB00 game_hudtext::ring_append
void ring_append(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RING_APPEND)
    PSX_BLOCK(ctx, 0x8003EAC8, 2) {
        steps(ctx, 2);  // bnez a1, side 1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8003EB00, 0x8003EAD0);
    }
    PSX_RESUME(0x8003EAD0)
    PSX_BLOCK(ctx, 0x8003EAD0, 12) {
        append_to(ctx, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8003EB00)
    PSX_BLOCK(ctx, 0x8003EB00, 12) {
        append_to(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
