// Side portrait palettes (both buffers' rectangles of a side) and the image of one round-win
// mark in both buffers.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr int16_t RECT_CLUT = 0x0E, MARK_U = 0x0C, MARK_V = 0x0D;
constexpr uint32_t RECT_SIZE = 0x14, MARK_SIZE = 0x20;
constexpr uint32_t MARK_OPEN_U = 0x40, MARK_WON_U = 0x30, MARK_V_ROW = 0x6D;

} // namespace

// The no-operation that ends the quad cut, entered as a routine: runs on into the setter.
//@psx routine game_gauges::portrait_clut_run_on 0x80042FF0:0x4
//@psx game 0x80042FF0 game_gauges::portrait_clut_run_on
void portrait_clut_run_on(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORTRAIT_CLUT_RUN_ON)
    PSX_BLOCK(ctx, 0x80042FF0, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, PORTRAIT_CLUT, set_portrait_clut);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side (0, else side 1), a1 = CLUT: the second rectangle's CLUT half, then the first's.
//@psx routine game_gauges::set_portrait_clut 0x80042FF4:0x50
//@psx game 0x80042FF4 game_gauges::set_portrait_clut
//@psx game-resume 0x80043000 game_gauges::set_portrait_clut
//@psx game-resume 0x80043008 game_gauges::set_portrait_clut
//@psx game-resume 0x80043010 game_gauges::set_portrait_clut
//@psx game-resume 0x80043018 game_gauges::set_portrait_clut
//@psx game-resume 0x8004302C game_gauges::set_portrait_clut
//@psx game-resume 0x8004303C game_gauges::set_portrait_clut
void set_portrait_clut(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORTRAIT_CLUT)
    // li v1, 1; bnez a0, side 1; nop
    PSX_BLOCK(ctx, 0x80042FF4, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80043008, 0x80043000);
    }
    // j at; lui/addiu v0, portrait 0
    PSX_RESUME(0x80043000)
    PSX_BLOCK(ctx, 0x80043000, 2) {
        steps(ctx, 1);
        li(ctx, V0, PORTRAIT_0);
        PSX_GOTO(ctx, 0x80043010);
    }
    PSX_RESUME(0x80043008)
    PSX_BLOCK(ctx, 0x80043008, 2) {
        steps(ctx, 1);
        li(ctx, V0, PORTRAIT_1);
        PSX_GOTO(ctx, 0x80043010);
    }
    // the second rectangle first: addiu v0, 0x14; nop
    PSX_RESUME(0x80043010)
    PSX_BLOCK(ctx, 0x80043010, 2) {
        li(ctx, V0, reg(ctx, V0) + RECT_SIZE);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80043018);
    }
    // sh a1, 0xE(v0); addiu v1, -1; addiu v0, -0x14; bgez v1, loop; nop
    PSX_RESUME(0x80043018)
    PSX_BLOCK(ctx, 0x80043018, 5) {
        GAUGE_TRY(sh_at(ctx, A1, V0, RECT_CLUT));
        li(ctx, V1, reg(ctx, V1) - 1);
        li(ctx, V0, reg(ctx, V0) - RECT_SIZE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V1) >= 0, 0x80043018, 0x8004302C);
    }
    PSX_RESUME(0x8004302C)
    PSX_BLOCK(ctx, 0x8004302C, 4) {
        steps(ctx, 4);
        PSX_GOTO(ctx, 0x8004303C);
    }
    PSX_RESUME(0x8004303C)
    PSX_BLOCK(ctx, 0x8004303C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = mark, a2 = state (0 not won, 1 won; others change nothing).
//@psx routine game_gauges::set_round_mark_image 0x80044B30:0x9C
//@psx game 0x80044B30 game_gauges::set_round_mark_image
//@psx game-resume 0x80044B38 game_gauges::set_round_mark_image
//@psx game-resume 0x80044B40 game_gauges::set_round_mark_image
//@psx game-resume 0x80044B60 game_gauges::set_round_mark_image
//@psx game-resume 0x80044B7C game_gauges::set_round_mark_image
//@psx game-resume 0x80044B84 game_gauges::set_round_mark_image
//@psx game-resume 0x80044BA8 game_gauges::set_round_mark_image
//@psx game-resume 0x80044BC4 game_gauges::set_round_mark_image
void set_round_mark_image(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ROUND_MARK_IMAGE)
    // beqz a2, open; li v0, 1
    PSX_BLOCK(ctx, 0x80044B30, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80044B60, 0x80044B38);
    }
    // beq a2, v0, won; nop
    PSX_RESUME(0x80044B38)
    PSX_BLOCK(ctx, 0x80044B38, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == reg(ctx, V0), 0x80044B40, 0x80044BC4);
    }
    // won: u 0x30
    PSX_RESUME(0x80044B40)
    PSX_BLOCK(ctx, 0x80044B40, 8) {
        li(ctx, T0, MARK_WON_U);
        fill(ctx);
        PSX_GOTO(ctx, 0x80044B84);
    }
    // not won: u 0x40
    PSX_RESUME(0x80044B60)
    PSX_BLOCK(ctx, 0x80044B60, 7) {
        li(ctx, T0, MARK_OPEN_U);
        fill(ctx);
        PSX_GOTO(ctx, 0x80044B7C);
    }
    PSX_RESUME(0x80044B7C)
    PSX_BLOCK(ctx, 0x80044B7C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80044B84);
    }
    // v1 = marks + (a0 x 3 + a1) x 0x20
    PSX_RESUME(0x80044B84)
    PSX_BLOCK(ctx, 0x80044B84, 9) {
        li(ctx, V0, reg(ctx, A0) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        li(ctx, V0, reg(ctx, V0) << 5);
        li(ctx, V1, hi_part(ROUND_MARKS));
        li(ctx, V1, reg(ctx, V1) + static_cast<uint32_t>(static_cast<int32_t>(lo_part(ROUND_MARKS))));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, A3, MARK_V_ROW);
        fill(ctx);
        PSX_GOTO(ctx, 0x80044BA8);
    }
    // both buffers: u and v
    PSX_RESUME(0x80044BA8)
    PSX_BLOCK(ctx, 0x80044BA8, 7) {
        sb_at(ctx, T0, V1, MARK_U);
        sb_at(ctx, A3, V1, MARK_V);
        sb_at(ctx, T0, V1, MARK_U + 0x10);
        sb_at(ctx, A3, V1, MARK_V + 0x10);
        fill(ctx);
        PSX_GOTO(ctx, 0x80044BC4);
    }
    PSX_RESUME(0x80044BC4)
    PSX_BLOCK(ctx, 0x80044BC4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
