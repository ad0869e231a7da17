// Fixed-point arithmetic shared by the drawing and view code: the rounded interpolation by a
// fraction of 256 (one value, a quad's corners, a rectangle), the step toward a target and the
// distance estimate. Leaves without a stack frame.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

// Estimates: the sign split, shifts, the rounding add and the selects around each product.
constexpr uint32_t INTERPOLATE_PLAIN = 23;
constexpr uint32_t STEP_PLAIN = 14;
constexpr uint32_t CORNER_PLAIN = 18;  // per corner coordinate, besides lh, mult, mflo, sh
constexpr uint32_t RECT_PLAIN = 45;
constexpr uint32_t DISTANCE_TEST_PLAIN = 10;
constexpr uint32_t DISTANCE_DIVIDE_PLAIN = 5;
constexpr uint32_t DISTANCE_ZERO_PLAIN = 2;

uint32_t low_signed(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// R(c, p, t) with c the full centre register: t0 := |p - c| << 8, t1 := t, t2 := the product,
// rd := c +/- ((product + 0x8000) >> 16). One mult and one mflo.
void interpolate_into(CPUState* ctx, uint32_t rd, uint32_t centre, uint32_t value, uint32_t fraction)
{
    const int32_t d = static_cast<int32_t>(low_signed(reg(ctx, value)) - low_signed(reg(ctx, centre)));
    set(ctx, T0, static_cast<uint32_t>(d < 0 ? -d : d) << 8);
    set(ctx, T1, low_signed(reg(ctx, fraction)));
    mult(ctx, T0, T1);
    mflo(ctx, T2);
    const uint32_t r = static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, T2) + 0x8000) >> 16);
    set(ctx, rd, d < 0 ? reg(ctx, centre) - r : reg(ctx, centre) + r);
}

// v := (v * 256 * t + 0x8000) >> 16 without a centre or sign split. One mult and one mflo.
void scale_into(CPUState* ctx, uint32_t rd, uint32_t fraction)
{
    set(ctx, T0, low_signed(reg(ctx, rd)) << 8);
    set(ctx, T1, low_signed(reg(ctx, fraction)));
    mult(ctx, T0, T1);
    mflo(ctx, T2);
    set(ctx, rd, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, T2) + 0x8000) >> 16));
}

} // namespace

// v0 := R(a0, a1, a2), sign-extended from 16 bits.
//@psx routine game_scene::interpolate 0x800208CC:0x64
//@psx game 0x800208CC game_scene::interpolate
void interpolate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INTERPOLATE)
    PSX_BLOCK(ctx, 0x800208CC, INTERPOLATE_PLAIN + 2) {
        steps(ctx, INTERPOLATE_PLAIN);
        interpolate_into(ctx, V0, A0, A1, A2);
        set(ctx, V0, low_signed(reg(ctx, V0)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := a0 moved toward a1 by |a1 - a0| * t, rounded with 0x8000 and shifted by 8 (so every
// step goes 128 further than the fraction gives).
//@psx routine game_scene::step_toward 0x80020930:0x40
//@psx game 0x80020930 game_scene::step_toward
void step_toward(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_TOWARD)
    PSX_BLOCK(ctx, 0x80020930, STEP_PLAIN + 2) {
        steps(ctx, STEP_PLAIN);
        const int32_t d = static_cast<int32_t>(reg(ctx, A1) - reg(ctx, A0));
        set(ctx, T0, d < 0 ? 0u - static_cast<uint32_t>(d) : static_cast<uint32_t>(d));
        set(ctx, T1, low_signed(reg(ctx, A2)));
        mult(ctx, T0, T1);
        mflo(ctx, T2);
        const uint32_t r = static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, T2) + 0x8000) >> 8);
        set(ctx, V0, d < 0 ? reg(ctx, A0) - r : reg(ctx, A0) + r);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// One corner coordinate of the quad at a2: lh v1, off(a2); R about the centre register; sh.
bool scale_corner(CPUState* ctx, int16_t offset, uint32_t centre)
{
    if (!lh_at(ctx, V1, A2, offset, true))
        return false;
    steps(ctx, CORNER_PLAIN);
    interpolate_into(ctx, V0, centre, V1, A3);
    return sh_at(ctx, V0, A2, offset);
}

} // namespace

// The quad's corners at a2 scaled about (a0, a1) by a3/256: x0, y0, x1, y1, x2, y2, x3, y3, each
// stored before the next is read; v0 = the last y sum.
//@psx routine game_scene::scale_quad 0x80020970:0x2C4
//@psx game 0x80020970 game_scene::scale_quad
//@psx game-resume 0x800209C8 game_scene::scale_quad
//@psx game-resume 0x80020A20 game_scene::scale_quad
//@psx game-resume 0x80020A78 game_scene::scale_quad
//@psx game-resume 0x80020AD0 game_scene::scale_quad
//@psx game-resume 0x80020B28 game_scene::scale_quad
//@psx game-resume 0x80020B80 game_scene::scale_quad
//@psx game-resume 0x80020BD8 game_scene::scale_quad
void scale_quad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCALE_QUAD)
    PSX_BLOCK(ctx, 0x80020970, CORNER_PLAIN + 4) {
        SCENE_TRY(scale_corner(ctx, 8, A0));
        PSX_GOTO(ctx, 0x800209C8);
    }
    PSX_RESUME(0x800209C8)
    PSX_BLOCK(ctx, 0x800209C8, CORNER_PLAIN + 4) {
        SCENE_TRY(scale_corner(ctx, 10, A1));
        PSX_GOTO(ctx, 0x80020A20);
    }
    PSX_RESUME(0x80020A20)
    PSX_BLOCK(ctx, 0x80020A20, CORNER_PLAIN + 4) {
        SCENE_TRY(scale_corner(ctx, 16, A0));
        PSX_GOTO(ctx, 0x80020A78);
    }
    PSX_RESUME(0x80020A78)
    PSX_BLOCK(ctx, 0x80020A78, CORNER_PLAIN + 4) {
        SCENE_TRY(scale_corner(ctx, 18, A1));
        PSX_GOTO(ctx, 0x80020AD0);
    }
    PSX_RESUME(0x80020AD0)
    PSX_BLOCK(ctx, 0x80020AD0, CORNER_PLAIN + 4) {
        SCENE_TRY(scale_corner(ctx, 24, A0));
        PSX_GOTO(ctx, 0x80020B28);
    }
    PSX_RESUME(0x80020B28)
    PSX_BLOCK(ctx, 0x80020B28, CORNER_PLAIN + 4) {
        SCENE_TRY(scale_corner(ctx, 26, A1));
        PSX_GOTO(ctx, 0x80020B80);
    }
    PSX_RESUME(0x80020B80)
    PSX_BLOCK(ctx, 0x80020B80, CORNER_PLAIN + 4) {
        SCENE_TRY(scale_corner(ctx, 32, A0));
        PSX_GOTO(ctx, 0x80020BD8);
    }
    // ... sh v0, 34(a2) in the delay slot of jr ra.
    PSX_RESUME(0x80020BD8)
    PSX_BLOCK(ctx, 0x80020BD8, CORNER_PLAIN + 5) {
        steps(ctx, 1);
        SCENE_TRY(scale_corner(ctx, 34, A1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The rectangle at a2 scaled about (a0, a1) by a3/256: x and y through R, width and height
// scaled without a centre; stored x, y, width, height; v0 = the new height.
//@psx routine game_scene::scale_rect 0x80020C34:0xF4
//@psx game 0x80020C34 game_scene::scale_rect
void scale_rect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCALE_RECT)
    PSX_BLOCK(ctx, 0x80020C34, RECT_PLAIN + 16) {
        steps(ctx, RECT_PLAIN);
        SCENE_TRY(lh_at(ctx, V1, A2, 0, true));
        interpolate_into(ctx, V0, A0, V1, A3);
        SCENE_TRY(sh_at(ctx, V0, A2, 0));
        SCENE_TRY(lh_at(ctx, V1, A2, 2, true));
        interpolate_into(ctx, V0, A1, V1, A3);
        SCENE_TRY(sh_at(ctx, V0, A2, 2));
        SCENE_TRY(lh_at(ctx, V0, A2, 4, true));
        scale_into(ctx, V0, A3);
        SCENE_TRY(sh_at(ctx, V0, A2, 4));
        SCENE_TRY(lh_at(ctx, V0, A2, 6, true));
        scale_into(ctx, V0, A3);
        SCENE_TRY(sh_at(ctx, V0, A2, 6));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := (dx^2 + dy^2) / (dx + dy) with dx, dy the absolute differences (32-bit wrap, signed
// division toward zero); 0 when dx + dy is 0. t0 = dx, t1 = dy, a0 = dx + dy.
//@psx routine game_scene::distance_estimate 0x800217AC:0x88
//@psx game 0x800217AC game_scene::distance_estimate
//@psx game-resume 0x800217D4 game_scene::distance_estimate
//@psx game-resume 0x800217FC game_scene::distance_estimate
void distance_estimate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DISTANCE)
    PSX_BLOCK(ctx, 0x800217AC, DISTANCE_TEST_PLAIN) {
        steps(ctx, DISTANCE_TEST_PLAIN);
        const int32_t dx = static_cast<int32_t>(reg(ctx, A0) - reg(ctx, A2));
        const int32_t dy = static_cast<int32_t>(reg(ctx, A1) - reg(ctx, A3));
        set(ctx, T0, dx < 0 ? 0u - static_cast<uint32_t>(dx) : static_cast<uint32_t>(dx));
        set(ctx, T1, dy < 0 ? 0u - static_cast<uint32_t>(dy) : static_cast<uint32_t>(dy));
        set(ctx, A0, reg(ctx, T0) + reg(ctx, T1));
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x800217FC, 0x800217D4);
    }
    // mult t0, t0; mflo t0; mult t1, t1; mflo t1; addu t0, t1; div t0, a0; mflo v0; jr ra; nop
    PSX_RESUME(0x800217D4)
    PSX_BLOCK(ctx, 0x800217D4, DISTANCE_DIVIDE_PLAIN + 5) {
        mult(ctx, T0, T0);
        mflo(ctx, T0);
        mult(ctx, T1, T1);
        mflo(ctx, T1);
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        div(ctx, T0, A0);
        steps(ctx, DISTANCE_DIVIDE_PLAIN - 2);  // the divide wait, jr ra, nop
        mflo(ctx, V0);
        PSX_RETURN(ctx, RA);
    }
    // jr ra; nop (v0 = 0)
    PSX_RESUME(0x800217FC)
    PSX_BLOCK(ctx, 0x800217FC, DISTANCE_ZERO_PLAIN) {
        steps(ctx, DISTANCE_ZERO_PLAIN);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
