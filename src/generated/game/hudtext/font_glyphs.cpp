// The font's glyph coordinates: a letter or digit code turned into the u and v of its 8-texel
// cell, stored as two bytes (u first, then v). Leaf routines: no stack, no calls.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

// andi a0, 0xFF; [addiu a0, -'A'] sll a0, 3; sb a0, (a1); li v0, row; jr ra; sb v0, (a2).
// a0 keeps the full u, v0 the row.
void store_glyph(CPUState* ctx, bool letter, uint32_t row)
{
    li(ctx, A0, reg(ctx, A0) & 0xFF);
    if (letter)
        li(ctx, A0, reg(ctx, A0) - LETTER);
    li(ctx, A0, reg(ctx, A0) << 3);
    sb_at(ctx, A0, A1, 0);
    li(ctx, V0, row);
    steps(ctx, 1);  // jr ra
    sb_at(ctx, V0, A2, 0);
}

} // namespace

// Large letter: u = (code - 'A') * 8, v = 0xE0.
//@psx routine game_hudtext::large_letter_glyph 0x8003D070:0x1C
//@psx game 0x8003D070 game_hudtext::large_letter_glyph
void large_letter_glyph(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LARGE_LETTER_GLYPH)
    PSX_BLOCK(ctx, 0x8003D070, 7) {
        store_glyph(ctx, true, LARGE_LETTER_V);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Digit: u = value * 8, v = 0xF0.
//@psx routine game_hudtext::digit_glyph 0x8003D08C:0x18
//@psx game 0x8003D08C game_hudtext::digit_glyph
void digit_glyph(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIGIT_GLYPH)
    PSX_BLOCK(ctx, 0x8003D08C, 6) {
        store_glyph(ctx, false, DIGIT_V);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Small letter: u = (code - 'A') * 8, v = 0xF6.
//@psx routine game_hudtext::small_letter_glyph 0x8003D0A4:0x1C
//@psx game 0x8003D0A4 game_hudtext::small_letter_glyph
void small_letter_glyph(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SMALL_LETTER_GLYPH)
    PSX_BLOCK(ctx, 0x8003D0A4, 7) {
        store_glyph(ctx, true, SMALL_LETTER_V);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Row 0xEE: u = value * 8, v = 0xEE. No caller in the executable; its row stays.
//@psx routine game_hudtext::row_ee_glyph 0x8003D0C0:0x18
//@psx game 0x8003D0C0 game_hudtext::row_ee_glyph
void row_ee_glyph(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ROW_EE_GLYPH)
    PSX_BLOCK(ctx, 0x8003D0C0, 6) {
        store_glyph(ctx, false, ROW_EE_V);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
