// Small forms shared by the match-end panels: packet fields, the per-buffer packets, the panel
// counter and the call arguments the builds repeat.
#pragma once

#include "gauges.h"

namespace game_gauges::panel_kit {

using namespace rk;

// Textured rectangle fields.
constexpr int16_t R = 4, G = 5, B = 6, X = 8, Y = 0xA, U = 0xC, V = 0xD, CLUT = 0xE, WIDTH = 0x10, HEIGHT = 0x12;
// Gouraud quad fields: vertex k's colour at +4 + 8k, its x and y at +8 + 8k and +0xA + 8k.
constexpr int16_t QX0 = 8, QY0 = 0xA, QX1 = 0x10, QY1 = 0x12, QX2 = 0x18, QY2 = 0x1A, QX3 = 0x20, QY3 = 0x22;
constexpr int16_t QB0 = 6, QB3 = 0x1E;
constexpr int16_t quad_colour(uint32_t vertex) { return static_cast<int16_t>(4 + 8 * vertex); }

constexpr uint32_t KEY_LETTERS = 0x6E, KEY_SHADOWS = 0x7D;
constexpr uint32_t GLYPH_ROW = 0xE0;

inline uint32_t ot_last(uint32_t b) { return OT_LAST + DISPLAY_BUFFER_SIZE * b; }
inline uint32_t quad_of(uint32_t b) { return PANEL_QUAD + 36 * b; }
inline uint32_t mode_of(uint32_t b) { return PANEL_DRAW_MODE + 12 * b; }

// li t0, value; sh t0, off(p)
inline bool put_h(CPUState* ctx, uint32_t p, int16_t off, uint32_t value)
{
    li(ctx, T0, value);
    return sh_at(ctx, T0, p, off);
}
// li t0, value; sb t0, off(p)
inline void put_b(CPUState* ctx, uint32_t p, int16_t off, uint32_t value)
{
    li(ctx, T0, value);
    sb_at(ctx, T0, p, off);
}

// lhu v0, counter; addiu v0, delta; sh v0, counter
inline bool step_counter(CPUState* ctx, int32_t delta)
{
    if (!lh_gp(ctx, V0, PANEL_COUNTER, false))
        return false;
    li(ctx, V0, reg(ctx, V0) + static_cast<uint32_t>(delta));
    return sh_gp(ctx, V0, PANEL_COUNTER);
}

// v1 := v0 as a signed 16-bit value (sll; sra)
inline int32_t counter_value(CPUState* ctx)
{
    li(ctx, V1, reg(ctx, V0) << 16);
    li(ctx, V1, sext16(reg(ctx, V1) >> 16));
    return sreg(ctx, V1);
}

// The letter's glyph column from the frame's text copy: addu t2, sp, j; lbu t0, text(t2);
// addiu t0, -0x41; sll t0, 3; sb t0, u(p)
inline void glyph_u(CPUState* ctx, uint32_t p, uint32_t j, int16_t text)
{
    li(ctx, T2, reg(ctx, SP) + reg(ctx, j));
    lb_at(ctx, T0, T2, text, false);
    li(ctx, T0, reg(ctx, T0) - 0x41);
    li(ctx, T0, reg(ctx, T0) << 3);
    sb_at(ctx, T0, p, U);
}

// Page arguments (0, 1, 0xC0, 0x1E0): colour mode 0, additive, page x 192, y 256.
inline void page_args(CPUState* ctx)
{
    li(ctx, A0, 0);
    li(ctx, A1, 1);
    li(ctx, A2, 0xC0);
    li(ctx, A3, 0x1E0);
}

// Draw-mode arguments: a0 packet, a1 = a2 = 0, fifth argument 0, a3 the page's low half.
inline bool mode_args(CPUState* ctx, uint32_t packet)
{
    li(ctx, A0, packet);
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    if (!sw_at(ctx, ZERO, SP, 0x10))
        return false;
    li(ctx, A3, reg(ctx, V0) & 0xFFFF);
    return true;
}

// Flag call arguments: a0 := p, (jal), a1 := flag
inline void flag_args(CPUState* ctx, uint32_t p, uint32_t flag)
{
    li(ctx, A0, reg(ctx, p));
    steps(ctx, 1);
    li(ctx, A1, flag);
}

// Keyed record arguments: a0 := key, (jal), a1 := 2
inline void key_args(CPUState* ctx, uint32_t key)
{
    li(ctx, A0, key);
    steps(ctx, 1);
    li(ctx, A1, 2);
}

// lw v0, buffer index; a0 := entry 31 of buffer v0; a1 := the packet of that buffer
inline bool link_args(CPUState* ctx, uint32_t packet_of_b0, uint32_t stride, uint32_t offset)
{
    if (!lw_gp(ctx, V0, BUFFER_INDEX))
        return false;
    li(ctx, A0, ot_last(reg(ctx, V0)));
    li(ctx, A1, packet_of_b0 + stride * reg(ctx, V0) + offset);
    return true;
}

} // namespace game_gauges::panel_kit
