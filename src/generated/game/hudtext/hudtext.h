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

// An entry that loads a value and runs on into the next routine: that routine's function is
// called directly while its text is intact, else its address is left for the dispatcher.
#define HUD_RUN_ON_NATIVE(ctx, next, routine)                                                      \
    do {                                                                                           \
        rk::block_end(ctx, next);                                                                  \
        if (psx_game_text_native_ok(next)) {                                                       \
            (ctx)->pc = 0;                                                                         \
            routine(ctx);                                                                          \
        } else {                                                                                   \
            (ctx)->pc = (next);                                                                    \
        }                                                                                          \
        goto psx_exit_;                                                                            \
    } while (0)

namespace game_hudtext {

// ---- routines of this area ----
constexpr uint32_t BANNER_BUILD = 0x8003BE2C;
constexpr uint32_t BANNER_STEP = 0x8003C26C;
constexpr uint32_t BANNER_STEP_BODY = 0x8003C270;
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

// ---- neighbours (other areas) ----
constexpr uint32_t KEYED_LOOKUP = 0x8002CAA0;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t INIT_DRAW_MODE = 0x80069F7C;
constexpr uint32_t SET_SEMI = 0x8006BDFC;
constexpr uint32_t SET_RAW = 0x8006BE2C;
constexpr uint32_t INIT_FLAT_QUAD = 0x8006BEBC;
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

// ---- font ----
constexpr uint32_t LETTER = 0x41;
constexpr uint32_t LARGE_LETTER_V = 0xE0, DIGIT_V = 0xF0, SMALL_LETTER_V = 0xF6, ROW_EE_V = 0xEE;
constexpr uint32_t SMALL_FONT_KEY = 0x6E, LARGE_FONT_KEY = 0x6F;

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

// rd := base_reg + the buffer index (read afresh into v0) times size: lw v0; li v1; mult;
// mflo; addu (5 instructions).
inline bool buffer_element(CPUState* ctx, uint32_t rd, uint32_t base_reg, uint32_t size)
{
    if (!lw_at(ctx, rk::V0, rk::GP, GP_BUFFER_INDEX))
        return false;
    li(ctx, rk::V1, size);
    rk::mult(ctx, rk::V0, rk::V1);
    rk::mflo(ctx, rd);
    li(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, base_reg));
    return true;
}

// The ordering-table entry of the current buffer: rd := entry0 + index * buffer size
// (lw v0; li v1; mult; mflo; lui; addiu; addu = 7 instructions).
inline bool current_entry(CPUState* ctx, uint32_t rd, uint32_t entry0)
{
    if (!lw_at(ctx, rk::V0, rk::GP, GP_BUFFER_INDEX))
        return false;
    li(ctx, rk::V1, DISPLAY_BUFFER_SIZE);
    rk::mult(ctx, rk::V0, rk::V1);
    rk::mflo(ctx, rd);
    li(ctx, rk::V1, hi_part(entry0));
    li(ctx, rk::V1, entry0);
    li(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, rk::V1));
    return true;
}

// Glyph u of a letter code: ((c & 0xFF) - 'A') * 8, low 8 bits.
constexpr uint32_t letter_u(uint32_t c) { return (((c & 0xFF) - LETTER) * 8) & 0xFF; }

// ---- routines ----
void large_letter_glyph(CPUState* ctx);
void digit_glyph(CPUState* ctx);
void small_letter_glyph(CPUState* ctx);
void row_ee_glyph(CPUState* ctx);
void banner_build(CPUState* ctx);
void banner_step(CPUState* ctx);
void banner_step_body(CPUState* ctx);

} // namespace game_hudtext
