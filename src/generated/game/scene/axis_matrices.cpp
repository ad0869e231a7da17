// Single-axis rotation matrices (4.12 elements, element (r, c) at 2 * (3r + c)): cosine into
// two elements, sine and its negation into two more, and the integer 1 into the fixed element.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t MATRIX_Z = 0x8008F120, MATRIX_X = 0x8008F140, MATRIX_Y = 0x8008F160;

constexpr int16_t element(int r, int c) { return static_cast<int16_t>(2 * (3 * r + c)); }

struct Axis {
    uint32_t matrix;
    int16_t cos_first, cos_second, sine, negated_sine, fixed;
};
constexpr Axis AXIS_Z{MATRIX_Z, element(1, 1), element(0, 0), element(1, 0), element(0, 1), element(2, 2)};
constexpr Axis AXIS_X{MATRIX_X, element(2, 2), element(1, 1), element(2, 1), element(1, 2), element(0, 0)};
constexpr Axis AXIS_Y{MATRIX_Y, element(2, 2), element(0, 0), element(0, 2), element(2, 0), element(1, 1)};

// sll a0, 16; sra s0, a0, 16; jal cosine; move a0, s0 (after the frame: 4)
void angle_then_cosine(CPUState* ctx)
{
    li(ctx, A0, reg(ctx, A0) << 16);
    li(ctx, S0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
    steps(ctx, 1);
    li(ctx, A0, reg(ctx, S0));
}

// lui t0; sh v0, cos 1; sh v0, cos 2; nop; jal sine; move a0, s0 (6)
bool cosines_then_sine(CPUState* ctx, const Axis& a)
{
    li(ctx, T0, hi_part(a.matrix));
    if (!sh_at(ctx, V0, T0, static_cast<int16_t>(lo_part(a.matrix) + a.cos_first)) ||
        !sh_at(ctx, V0, T0, static_cast<int16_t>(lo_part(a.matrix) + a.cos_second)))
        return false;
    steps(ctx, 2);
    li(ctx, A0, reg(ctx, S0));
    return true;
}

// lui t0; sh v0, sine; negu v1, v0; sh v1, -sine; addiu v1, zero, 1; sh v1, fixed (6)
bool sines_and_fixed(CPUState* ctx, const Axis& a)
{
    li(ctx, T0, hi_part(a.matrix));
    if (!sh_at(ctx, V0, T0, static_cast<int16_t>(lo_part(a.matrix) + a.sine)))
        return false;
    li(ctx, V1, 0u - reg(ctx, V0));
    if (!sh_at(ctx, V1, T0, static_cast<int16_t>(lo_part(a.matrix) + a.negated_sine)))
        return false;
    li(ctx, V1, 1);
    return sh_at(ctx, V1, T0, static_cast<int16_t>(lo_part(a.matrix) + a.fixed));
}

} // namespace

//@psx routine game_scene::build_matrix_z 0x80020E34:0x5C
//@psx game 0x80020E34 game_scene::build_matrix_z
//@psx game-resume 0x80020E50 game_scene::build_matrix_z
//@psx game-resume 0x80020E68 game_scene::build_matrix_z
void build_matrix_z(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_MATRIX_Z)
    PSX_BLOCK(ctx, 0x80020E34, 7) {
        open_frame(ctx, 24);
        SCENE_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        angle_then_cosine(ctx);
        PSX_CALL(ctx, COSINE, 0x80020E50);
    }
    PSX_RESUME(0x80020E50)
    PSX_BLOCK(ctx, 0x80020E50, 6) {
        SCENE_TRY(cosines_then_sine(ctx, AXIS_Z));
        PSX_CALL(ctx, SINE, 0x80020E68);
    }
    PSX_RESUME(0x80020E68)
    PSX_BLOCK(ctx, 0x80020E68, 10) {
        SCENE_TRY(sines_and_fixed(ctx, AXIS_Z));
        SCENE_TRY(load_regs(ctx, here(), 16, {S0, RA}));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::build_matrix_x 0x80020E90:0x64
//@psx game 0x80020E90 game_scene::build_matrix_x
//@psx game-resume 0x80020EB0 game_scene::build_matrix_x
//@psx game-resume 0x80020EC8 game_scene::build_matrix_x
void build_matrix_x(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_MATRIX_X)
    PSX_BLOCK(ctx, 0x80020E90, 8) {
        open_frame(ctx, 32);
        SCENE_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        angle_then_cosine(ctx);
        PSX_CALL(ctx, COSINE, 0x80020EB0);
    }
    PSX_RESUME(0x80020EB0)
    PSX_BLOCK(ctx, 0x80020EB0, 6) {
        SCENE_TRY(cosines_then_sine(ctx, AXIS_X));
        PSX_CALL(ctx, SINE, 0x80020EC8);
    }
    PSX_RESUME(0x80020EC8)
    PSX_BLOCK(ctx, 0x80020EC8, 11) {
        SCENE_TRY(sines_and_fixed(ctx, AXIS_X));
        SCENE_TRY(load_regs(ctx, here(), 16, {S0, S1, RA}));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::build_matrix_y 0x80020EF4:0x5C
//@psx game 0x80020EF4 game_scene::build_matrix_y
//@psx game-resume 0x80020F10 game_scene::build_matrix_y
//@psx game-resume 0x80020F28 game_scene::build_matrix_y
void build_matrix_y(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_MATRIX_Y)
    PSX_BLOCK(ctx, 0x80020EF4, 7) {
        open_frame(ctx, 24);
        SCENE_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        angle_then_cosine(ctx);
        PSX_CALL(ctx, COSINE, 0x80020F10);
    }
    PSX_RESUME(0x80020F10)
    PSX_BLOCK(ctx, 0x80020F10, 6) {
        SCENE_TRY(cosines_then_sine(ctx, AXIS_Y));
        PSX_CALL(ctx, SINE, 0x80020F28);
    }
    PSX_RESUME(0x80020F28)
    PSX_BLOCK(ctx, 0x80020F28, 10) {
        SCENE_TRY(sines_and_fixed(ctx, AXIS_Y));
        SCENE_TRY(load_regs(ctx, here(), 16, {S0, RA}));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
