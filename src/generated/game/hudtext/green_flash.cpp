// The full-screen green flash: a four-corner colour record (red from -10 in steps of 10, green
// 0xFF, blue from 0 in steps of 10) drawn additively over the whole screen. No caller in the
// executable; both routines keep their rows for code loaded at run time.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t FLASH_COLOURS = 0x80092E10, CORNER = 4, STEP = 10, CORNERS = 4;
constexpr int16_t GP_OVERLAY_STATE = 0x55D;  // 0x8007BF09
constexpr int16_t GP_OVERLAY_LEVEL = 0x564;  // 0x8007BF10
constexpr uint32_t FRAME = 0x18;

} // namespace

// Corner k: blue 10k, red -10 + 10k, green 0xFF, in that order; then the overlay state byte
// and level half := 0. v0 = blue, a0 = red, a1 = green, v1 = corner.
//@psx routine game_hudtext::flash_fill 0x8003BDB4:0x4C
//@psx game 0x8003BDB4 game_hudtext::flash_fill
//@psx game-resume 0x8003BDC8 game_hudtext::flash_fill
//@psx game-resume 0x8003BDEC game_hudtext::flash_fill
void flash_fill(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLASH_FILL)
    PSX_BLOCK(ctx, 0x8003BDB4, 5) {
        la(ctx, V1, FLASH_COLOURS);
        li(ctx, V0, 0);
        li(ctx, A0, static_cast<uint32_t>(-static_cast<int32_t>(STEP)));
        li(ctx, A1, 0xFF);
        PSX_GOTO(ctx, 0x8003BDC8);
    }
    PSX_RESUME(0x8003BDC8)
    PSX_BLOCK(ctx, 0x8003BDC8, 9) {
        sb_at(ctx, V0, V1, 2);
        sb_at(ctx, A0, V1, 0);
        sb_at(ctx, A1, V1, 1);
        li(ctx, V0, reg(ctx, V0) + STEP);
        li(ctx, A0, reg(ctx, A0) + STEP);
        li(ctx, V1, reg(ctx, V1) + CORNER);
        li(ctx, T0, sreg(ctx, V0) < static_cast<int32_t>(STEP * CORNERS) ? 1 : 0);
        steps(ctx, 2);  // bnez t0, loop; nop
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8003BDC8, 0x8003BDEC);
    }
    PSX_RESUME(0x8003BDEC)
    PSX_BLOCK(ctx, 0x8003BDEC, 3) {
        sb_at(ctx, ZERO, GP, GP_OVERLAY_STATE);
        steps(ctx, 1);  // jr ra
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_OVERLAY_LEVEL));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of the flash: the full-screen Gouraud quad with the record, semi-transparent,
// blend mode 1 (back plus front); v0 = 0.
//@psx routine game_hudtext::flash_draw 0x8003BE00:0x2C
//@psx game 0x8003BE00 game_hudtext::flash_draw
//@psx game-resume 0x8003BE1C game_hudtext::flash_draw
void flash_draw(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLASH_DRAW)
    PSX_BLOCK(ctx, 0x8003BE00, 7) {
        open_frame(ctx, FRAME);
        HUD_TRY(sw_at(ctx, RA, SP, 0x10));
        la(ctx, A0, FLASH_COLOURS);
        li(ctx, A1, 1);
        steps(ctx, 1);  // jal
        li(ctx, A2, 1);
        PSX_CALL(ctx, FULL_SCREEN_GOURAUD, 0x8003BE1C);
    }
    PSX_RESUME(0x8003BE1C)
    PSX_BLOCK(ctx, 0x8003BE1C, 4) {
        HUD_TRY(lw_at(ctx, RA, SP, 0x10));
        li(ctx, V0, 0);
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
