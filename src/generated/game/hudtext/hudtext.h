// HUD texts, hit-count rings and result panels: routine entries, neighbour entries, guest
// words and the small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

#include <array>

// A load or store that may fail (misaligned): the routine leaves.
#define HUD_TRY(access)                                                                            \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_hudtext {

// ---- routines of this area ----
constexpr uint32_t FLASH_FILL = 0x8003BDB4;
constexpr uint32_t FLASH_DRAW = 0x8003BE00;
constexpr uint32_t BANNER_BUILD = 0x8003BE2C;
constexpr uint32_t BANNER_STEP = 0x8003C26C;
constexpr uint32_t BANNER_STEP_BODY = 0x8003C270;
constexpr uint32_t OPENING_SETUP = 0x8003C5F0;
constexpr uint32_t ZOOM_STEP = 0x8003C6B4;
constexpr uint32_t ZOOM_STEP_BODY = 0x8003C6BC;
constexpr uint32_t READY_CLEAR = 0x8003C83C;
constexpr uint32_t BOTH_READY = 0x8003C874;
constexpr uint32_t RAY_START = 0x8003C8DC;
constexpr uint32_t RAY_STOP = 0x8003CD10;
constexpr uint32_t RAY_FRAME = 0x8003CD34;
constexpr uint32_t LARGE_LETTER_GLYPH = 0x8003D070;
constexpr uint32_t DIGIT_GLYPH = 0x8003D08C;
constexpr uint32_t SMALL_LETTER_GLYPH = 0x8003D0A4;
constexpr uint32_t ROW_EE_GLYPH = 0x8003D0C0;
constexpr uint32_t LABEL_BUILD_0 = 0x8003D0D8;
constexpr uint32_t LABEL_BUILD_1 = 0x8003D3DC;
constexpr uint32_t RING_RESET_0 = 0x8003D6E4;
constexpr uint32_t RING_RESET_1 = 0x8003D724;
constexpr uint32_t LABEL_LINK_0 = 0x8003D764;
constexpr uint32_t LABEL_LINK_1 = 0x8003D904;
constexpr uint32_t RING_DRAW_0 = 0x8003DAA4;
constexpr uint32_t RING_DRAW_BODY_0 = 0x8003DAA8;
constexpr uint32_t RING_DRAW_1 = 0x8003E2B4;
constexpr uint32_t RING_DRAW_BODY_1 = 0x8003E2B8;
constexpr uint32_t RING_APPEND = 0x8003EAC8;
constexpr uint32_t ANNOUNCE_BUILD = 0x8003EB54;
constexpr uint32_t ANNOUNCE_STEP = 0x8003EE48;
constexpr uint32_t ANNOUNCE_STEP_BODY = 0x8003EE54;
constexpr uint32_t SECOND_WORD_BUILD = 0x8003F684;
constexpr uint32_t DIGIT_BUILD = 0x8003F830;
constexpr uint32_t RESULTS_SPRITE_BUILD = 0x8003F974;
constexpr uint32_t GAUGE_ROW = 0x8003FA7C;
constexpr uint32_t TIME_ROW = 0x8003FB3C;
constexpr uint32_t FIRST_BONUS_ROW = 0x8003FBFC;
constexpr uint32_t SECOND_BONUS_ROW = 0x8003FCA4;
constexpr uint32_t SCORE_ROW = 0x8003FD4C;
constexpr uint32_t RESULTS_BUILD = 0x8003FDFC;
constexpr uint32_t RESULTS_LINK = 0x80040278;
constexpr uint32_t BONUS_BUILD = 0x800405B0;
constexpr uint32_t BONUS_STEP = 0x80040704;

// ---- neighbours (other areas) ----
constexpr uint32_t INTERPOLATE = 0x800208CC;
constexpr uint32_t TO_PIXELS = 0x800259C4;
constexpr uint32_t FROM_FRACTION12 = 0x800259FC;
constexpr uint32_t FULL_SCREEN_GOURAUD = 0x800221E8;
constexpr uint32_t NORMAL_BUFFERS = 0x80023494;
constexpr uint32_t PERSISTENT_BUFFERS = 0x80023568;
constexpr uint32_t SECOND_BONUS = 0x80036A08;
constexpr uint32_t BOUT_COUNTER = 0x80036A48;
constexpr uint32_t FIRST_BONUS = 0x80036A64;
constexpr uint32_t WINNER = 0x80036A88;
constexpr uint32_t LAST_BOUT = 0x80036AD0;
constexpr uint32_t SET_HUD_FLAG = 0x8003735C;
constexpr uint32_t SET_READY = 0x80037378;
constexpr uint32_t GET_READY = 0x800373A8;
constexpr uint32_t SET_FLOW_BYTE = 0x800373EC;
constexpr uint32_t TIME_LEFT = 0x8004461C;
constexpr uint32_t WRITE_COUNTER = 0x80045C54;
constexpr uint32_t DECIMAL_SPLIT = 0x80045D38;
constexpr uint32_t GAME_STATE = 0x8004C504;
constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t SINE = 0x800677EC;
constexpr uint32_t COSINE = 0x800678BC;
constexpr uint32_t APPLY_DRAW_ENV = 0x8006970C;
constexpr uint32_t APPLY_DISPLAY_ENV = 0x800698D8;
constexpr uint32_t KEYED_LOOKUP = 0x8002CAA0;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t INIT_DRAW_MODE = 0x80069F7C;
constexpr uint32_t SET_SEMI = 0x8006BDFC;
constexpr uint32_t SET_RAW = 0x8006BE2C;
constexpr uint32_t INIT_TEXTURE_WINDOW = 0x80069E34;
constexpr uint32_t INIT_FLAT_TRIANGLE = 0x8006BE5C;
constexpr uint32_t INIT_FLAT_QUAD = 0x8006BEBC;
constexpr uint32_t INIT_TEXTURED_QUAD = 0x8006BEDC;
constexpr uint32_t INIT_GOURAUD_QUAD = 0x8006BEFC;
constexpr uint32_t INIT_GOURAUD_TEXTURED_QUAD = 0x8006BF1C;
constexpr uint32_t INIT_SPRITE_8 = 0x8006BF3C;
constexpr uint32_t INIT_SPRITE = 0x8006BF7C;
constexpr uint32_t INIT_GOURAUD_LINE = 0x8006BFFC;

// ---- guest words (gp-relative offsets; gp = 0x8007B9AC) ----
constexpr int16_t GP_FRAME_COUNTER = 0x48;  // 0x8007B9F4, signed
constexpr int16_t GP_BUFFER_INDEX = 0x4C;   // 0x8007B9F8

// ---- display buffers ----
constexpr uint32_t DISPLAY_BUFFER_SIZE = 0x3DE8;
constexpr uint32_t OT_ENTRY_20 = 0x80081180;  // entries of buffer 0's ordering table
constexpr uint32_t OT_ENTRY_21 = 0x80081184;
constexpr uint32_t OT_ENTRY_22 = 0x80081188;

// ---- side label bars (side 0; side 1's areas lie 0x1F0 further, its x 192 further) ----
constexpr uint32_t LABEL_GLYPHS = 0x800935E8;
constexpr uint32_t LABEL_QUADS = 0x800936B8;
constexpr uint32_t LABEL_MODE = 0x80093788;
constexpr uint32_t LABEL_LINE = 0x800937A8;
constexpr uint32_t SIDE_AREA_SHIFT = 0x1F0, SIDE_X_SHIFT = 192;
// The twin of a side routine runs at a non-zero copy offset.
constexpr uint32_t side_shift(uint32_t copy_offset) { return copy_offset ? SIDE_AREA_SHIFT : 0; }
constexpr uint32_t side_x(uint32_t copy_offset) { return copy_offset ? SIDE_X_SHIFT : 0; }

// ---- font ----
constexpr uint32_t LETTER = 0x41;
constexpr uint32_t LARGE_LETTER_V = 0xE0, DIGIT_V = 0xF0, SMALL_LETTER_V = 0xF6, ROW_EE_V = 0xEE;
constexpr uint32_t SMALL_FONT_KEY = 0x6E, LARGE_FONT_KEY = 0x6F, BACK_FONT_KEY = 0x7D;
constexpr uint32_t SPRITE_BYTES = 20;  // a free-size textured sprite

// ---- panels (one runs at a time; each build resets the state and counter) ----
constexpr int16_t GP_PANEL_STATE = 0x5C1;    // 0x8007BF6D
constexpr int16_t GP_PANEL_COUNTER = 0x5C6;  // 0x8007BF72, 16 bits

// ---- access forms ----

using rk::here;

constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// One instruction that sets rt to value (li, lui, addiu, move, an ALU result ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, false);
}
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, true);
}
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}

// addiu sp, -size / addiu sp, size (1 instruction each).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}
inline void close_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

// rd := entry0 + s0 (the buffer) * the buffer size: li v1; mult; mflo v0; lui; addiu; addu
// (6 instructions).
inline void entry_of_buffer(CPUState* ctx, uint32_t rd, uint32_t entry0)
{
    li(ctx, rk::V1, DISPLAY_BUFFER_SIZE);
    rk::mult(ctx, rk::S0, rk::V1);
    rk::mflo(ctx, rk::V0);
    li(ctx, rk::V1, hi_part(entry0));
    li(ctx, rk::V1, entry0);
    li(ctx, rd, rk::reg(ctx, rk::V0) + rk::reg(ctx, rk::V1));
}

// rd := base + stride * s0 (the buffer): la v0; li t0; mult; mflo; addu (6 instructions).
inline void element(CPUState* ctx, uint32_t rd, uint32_t base, uint32_t stride)
{
    la(ctx, rk::V0, base);
    li(ctx, rk::T0, stride);
    rk::mult(ctx, rk::S0, rk::T0);
    rk::mflo(ctx, rk::T0);
    li(ctx, rd, rk::reg(ctx, rk::V0) + rk::reg(ctx, rk::T0));
}

// rd := base + stride * s0 + size * s1 (the buffer, the element): 10 instructions.
inline void element_at(CPUState* ctx, uint32_t rd, uint32_t base, uint32_t stride, uint32_t size)
{
    element(ctx, rk::V0, base, stride);
    li(ctx, rk::T1, size);
    rk::mult(ctx, rk::S1, rk::T1);
    rk::mflo(ctx, rk::T1);
    li(ctx, rd, rk::reg(ctx, rk::V0) + rk::reg(ctx, rk::T1));
}

// r += 1; slti v0, r, count; bnez; nop (4). True while elements remain.
inline bool next_index(CPUState* ctx, uint32_t r, uint32_t count)
{
    li(ctx, r, rk::reg(ctx, r) + 1);
    li(ctx, rk::V0, rk::sreg(ctx, r) < static_cast<int32_t>(count) ? 1 : 0);
    rk::steps(ctx, 2);
    return rk::reg(ctx, rk::V0) != 0;
}

// Glyph u of a letter code: ((c & 0xFF) - 'A') * 8, low 8 bits.
constexpr uint32_t letter_u(uint32_t c) { return (((c & 0xFF) - LETTER) * 8) & 0xFF; }

// ---- routines ----
void large_letter_glyph(CPUState* ctx);
void digit_glyph(CPUState* ctx);
void small_letter_glyph(CPUState* ctx);
void row_ee_glyph(CPUState* ctx);
void flash_fill(CPUState* ctx);
void flash_draw(CPUState* ctx);
void banner_build(CPUState* ctx);
void banner_step(CPUState* ctx);
void banner_step_body(CPUState* ctx);
void opening_setup(CPUState* ctx);
void zoom_step(CPUState* ctx);
void zoom_step_body(CPUState* ctx);
void ready_clear(CPUState* ctx);
void both_ready(CPUState* ctx);
void ray_start(CPUState* ctx);
void ray_stop(CPUState* ctx);
void ray_frame(CPUState* ctx);
void label_build(CPUState* ctx, uint32_t entry);
void label_link(CPUState* ctx, uint32_t entry);
void ring_reset(CPUState* ctx, uint32_t entry);
void ring_draw(CPUState* ctx, uint32_t entry);
void ring_draw_body(CPUState* ctx, uint32_t entry);
void ring_append(CPUState* ctx);
void announce_build(CPUState* ctx);
void announce_step(CPUState* ctx);
void announce_step_body(CPUState* ctx, uint32_t entry);
void second_word_build(CPUState* ctx);
void digit_build(CPUState* ctx);
void results_sprite_build(CPUState* ctx);
void figure_row(CPUState* ctx, uint32_t entry);
void bonus_row(CPUState* ctx, uint32_t entry);
void score_row(CPUState* ctx);
void results_build(CPUState* ctx);
void results_link(CPUState* ctx);
void bonus_build(CPUState* ctx);
void bonus_step(CPUState* ctx, uint32_t entry);

} // namespace game_hudtext
