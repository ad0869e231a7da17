// Single-axis rotation matrices (4.12 elements, element (r, c) at 2 * (3r + c)): cosine into
// two elements, sine and its negation into two more, and the integer 1 into the fixed element.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t MATRIX_Z = 0x8008F120, MATRIX_X = 0x8008F140, MATRIX_Y = 0x8008F160;
constexpr uint32_t TRANSFORM_MATRIX = 0x8008F100;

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

// Zeroes of the three axis matrices, row by row (t1) and element by element (a1), X then Y then
// Z at base + 6j + 2i; the loops branch back into their entries. t3 = X, t2 = Y.
//@psx routine game_scene::clear_matrices 0x80020D28:0x14
//@psx game 0x80020D28 game_scene::clear_matrices
void clear_matrices(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_MATRICES)
    // move t1, zero; lui t3; addiu t3; lui t2; addiu t2
    PSX_BLOCK(ctx, 0x80020D28, 5) {
        li(ctx, T1, 0);
        la(ctx, T3, MATRIX_X);
        la(ctx, T2, MATRIX_Y);
        PSX_RUN_ON(ctx, CLEAR_MATRICES_ROW);
    }
    PSX_ROUTINE_END(ctx)
}

// Row entry: a1 := 0; v1 := 6 * row; t0 := X row, a3 := Y row, a2 := Z row.
//@psx routine game_scene::clear_matrices_row 0x80020D3C:0x2C
//@psx game 0x80020D3C game_scene::clear_matrices_row
void clear_matrices_row(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_MATRICES_ROW)
    PSX_BLOCK(ctx, 0x80020D3C, 11) {
        li(ctx, A1, 0);
        li(ctx, V1, reg(ctx, T1) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 16));
        li(ctx, V0, reg(ctx, V1) << 1);
        li(ctx, V1, reg(ctx, V0) + (reg(ctx, V1) << 2));  // sll; addu
        steps(ctx, 1);
        li(ctx, T0, reg(ctx, T3) + reg(ctx, V1));
        li(ctx, A3, reg(ctx, T2) + reg(ctx, V1));
        la(ctx, A2, MATRIX_Z);
        li(ctx, A2, reg(ctx, A2) + reg(ctx, V1));
        PSX_RUN_ON(ctx, CLEAR_MATRICES_ELEMENT);
    }
    PSX_ROUTINE_END(ctx)
}

// Element entry: v1 := 2 * column; a0 := a1 + 1; a1 := a0.
//@psx routine game_scene::clear_matrices_element 0x80020D68:0x10
//@psx game 0x80020D68 game_scene::clear_matrices_element
void clear_matrices_element(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_MATRICES_ELEMENT)
    PSX_BLOCK(ctx, 0x80020D68, 4) {
        li(ctx, V1, reg(ctx, A1) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 15));
        li(ctx, A0, reg(ctx, A1) + 1);
        li(ctx, A1, reg(ctx, A0));
        PSX_RUN_ON(ctx, CLEAR_MATRICES_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// The element's three zeroes, the loop ends (back into the entries while column, then row,
// stays below 3) and the fixed elements: 1 into X (0,0), Y (1,1), Z (2,2).
//@psx routine game_scene::clear_matrices_body 0x80020D78:0x60
//@psx game 0x80020D78 game_scene::clear_matrices_body
//@psx game-resume 0x80020DA0 game_scene::clear_matrices_body
//@psx game-resume 0x80020DBC game_scene::clear_matrices_body
void clear_matrices_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_MATRICES_BODY)
    // addu v0, t0, v1; sh zero; addu v0, a3, v1; sh zero; addu v0, a2, v1; sh zero;
    // sll/sra a0 (16-bit) + slti; bnez v0, element entry; nop
    PSX_BLOCK(ctx, 0x80020D78, 10) {
        for (uint32_t base : {T0, A3, A2}) {
            li(ctx, V0, reg(ctx, base) + reg(ctx, V1));
            SCENE_TRY(sh_at(ctx, ZERO, V0, 0));
        }
        li(ctx, V0, static_cast<int16_t>(reg(ctx, A0) & 0xFFFF) < 3 ? 1 : 0);
        steps(ctx, 3);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, CLEAR_MATRICES_ELEMENT, 0x80020DA0);
    }
    // addiu t1, 1; sll v0, t1, 16; sra v0, 16; slti v0, v0, 3; nop; bnez v0, row entry; nop
    PSX_RESUME(0x80020DA0)
    PSX_BLOCK(ctx, 0x80020DA0, 7) {
        li(ctx, T1, reg(ctx, T1) + 1);
        li(ctx, V0, static_cast<int16_t>(reg(ctx, T1) & 0xFFFF) < 3 ? 1 : 0);
        steps(ctx, 5);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, CLEAR_MATRICES_ROW, 0x80020DBC);
    }
    // addiu v0, zero, 1; lui at; sh v0, X(0,0); sh v0, Y(1,1); sh v0, Z(2,2); jr ra; nop
    PSX_RESUME(0x80020DBC)
    PSX_BLOCK(ctx, 0x80020DBC, 7) {
        li(ctx, V0, 1);
        li(ctx, AT, hi_part(MATRIX_X));
        SCENE_TRY(sh_at(ctx, V0, AT, static_cast<int16_t>(lo_part(MATRIX_X) + AXIS_X.fixed)));
        SCENE_TRY(sh_at(ctx, V0, AT, static_cast<int16_t>(lo_part(MATRIX_Y) + AXIS_Y.fixed)));
        SCENE_TRY(sh_at(ctx, V0, AT, static_cast<int16_t>(lo_part(MATRIX_Z) + AXIS_Z.fixed)));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// GTE set-up: start, screen offset (a0, a1), projection distance a2, then the axis matrices'
// zeroes and fixed elements. s0-s2 = the arguments.
//@psx routine game_scene::set_up_gte 0x80020DD8:0x5C
//@psx game 0x80020DD8 game_scene::set_up_gte
//@psx game-resume 0x80020DFC game_scene::set_up_gte
//@psx game-resume 0x80020E08 game_scene::set_up_gte
//@psx game-resume 0x80020E10 game_scene::set_up_gte
//@psx game-resume 0x80020E18 game_scene::set_up_gte
void set_up_gte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_UP_GTE)
    PSX_BLOCK(ctx, 0x80020DD8, 9) {
        open_frame(ctx, 32);
        SCENE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, 1);
        li(ctx, S2, reg(ctx, A2));
        PSX_CALL(ctx, GTE_START, 0x80020DFC);
    }
    // move a0, s0; jal screen offset; move a1, s1
    PSX_RESUME(0x80020DFC)
    PSX_BLOCK(ctx, 0x80020DFC, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, GTE_SCREEN_OFFSET, 0x80020E08);
    }
    // jal projection; move a0, s2
    PSX_RESUME(0x80020E08)
    PSX_BLOCK(ctx, 0x80020E08, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, GTE_PROJECTION, 0x80020E10);
    }
    // jal clear matrices; nop
    PSX_RESUME(0x80020E10)
    PSX_BLOCK(ctx, 0x80020E10, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_MATRICES, 0x80020E18);
    }
    PSX_RESUME(0x80020E18)
    PSX_BLOCK(ctx, 0x80020E18, 6) {
        SCENE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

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

namespace {

// Rotation frame: output vector (3 words) at +16, input vector (3 halves) at +32, s0-s4 and ra
// from +40. s0 = the quad, s1 = the angle, s2/s3 = the centre, s4 = the matrix.
constexpr uint32_t ROT_FRAME = 64;
constexpr int16_t ROT_OUT = 16, ROT_IN = 32, ROT_SAVES = 40;

// Frame; s0 := a0; s1 := a1 as a signed half; jal cosine; move a0, s1 (12)
bool rotation_entry(CPUState* ctx)
{
    open_frame(ctx, ROT_FRAME);
    if (!save_regs(ctx, here(), ROT_SAVES, {S0, S1, S2, S3, S4, RA}))
        return false;
    li(ctx, S0, reg(ctx, A0));
    li(ctx, S1, reg(ctx, A1) << 16);
    li(ctx, S1, static_cast<uint32_t>(sreg(ctx, S1) >> 16));
    steps(ctx, 1);
    li(ctx, A0, reg(ctx, S1));
    return true;
}

// The cosine elements, then the sine call with the angle in the given register (6).
bool cosines_then_sine_of(CPUState* ctx, const Axis& a, uint32_t angle)
{
    li(ctx, T0, hi_part(a.matrix));
    if (!sh_at(ctx, V0, T0, static_cast<int16_t>(lo_part(a.matrix) + a.cos_first)) ||
        !sh_at(ctx, V0, T0, static_cast<int16_t>(lo_part(a.matrix) + a.cos_second)))
        return false;
    steps(ctx, 2);
    li(ctx, A0, reg(ctx, angle));
    return true;
}

// Sine elements and the fixed one; input z := 1; the centre: cx = x1 - (x1 - x0) / 2 and
// cy = y2 - (y2 - y0) / 2 (signed halves, toward zero); s4 := the matrix (25).
bool rotation_set_up(CPUState* ctx, const Axis& a)
{
    if (!sines_and_fixed(ctx, a))
        return false;
    li(ctx, V0, 1);
    if (!sh_at(ctx, V0, SP, ROT_IN + 4))
        return false;
    if (!lh_at(ctx, T0, S0, 8, false) || !lh_at(ctx, T1, S0, 16, false) || !lh_at(ctx, T2, S0, 10, false) ||
        !lh_at(ctx, T3, S0, 26, false))
        return false;
    const auto half = [](uint32_t d) {
        const int32_t v = static_cast<int16_t>(d & 0xFFFF);
        return static_cast<uint32_t>((v + (v < 0 ? 1 : 0)) >> 1);
    };
    li(ctx, S2, reg(ctx, T1) - half(reg(ctx, T1) - reg(ctx, T0)));
    li(ctx, S3, reg(ctx, T3) - half(reg(ctx, T3) - reg(ctx, T2)));
    la(ctx, S4, a.matrix);
    steps(ctx, 9);
    return true;
}

// Vertex k's offset from the centre into the input vector; a0 := matrix, a1 := input,
// a2 := output (10).
bool vertex_in(CPUState* ctx, int k)
{
    const int16_t x = static_cast<int16_t>(8 + 8 * k), y = static_cast<int16_t>(10 + 8 * k);
    if (!lh_at(ctx, T0, S0, x, false))
        return false;
    li(ctx, T0, reg(ctx, T0) - reg(ctx, S2));
    if (!sh_at(ctx, T0, SP, ROT_IN) || !lh_at(ctx, T1, S0, y, false))
        return false;
    li(ctx, T1, reg(ctx, T1) - reg(ctx, S3));
    if (!sh_at(ctx, T1, SP, ROT_IN + 2))
        return false;
    li(ctx, A0, reg(ctx, S4));
    li(ctx, A1, addr(ctx, SP, ROT_IN));
    steps(ctx, 1);
    li(ctx, A2, addr(ctx, SP, ROT_OUT));
    return true;
}

// Vertex k := output + centre, x then y, as halves (6).
bool vertex_out(CPUState* ctx, int k)
{
    const int16_t x = static_cast<int16_t>(8 + 8 * k), y = static_cast<int16_t>(10 + 8 * k);
    if (!lw_at(ctx, T0, SP, ROT_OUT) || !lw_at(ctx, T1, SP, ROT_OUT + 4))
        return false;
    li(ctx, T0, reg(ctx, T0) + reg(ctx, S2));
    if (!sh_at(ctx, T0, S0, x))
        return false;
    li(ctx, T1, reg(ctx, T1) + reg(ctx, S3));
    return sh_at(ctx, T1, S0, y);
}

} // namespace

// The four corners of the quad at a0 rotated in the screen plane by the angle a1 about the quad's
// centre (midpoints of the top and left edges), through the axis matrix built afresh.
//@psx routine game_scene::rotate_quad_z 0x80020F50:0x1D8
//@psx game 0x80020F50 game_scene::rotate_quad_z
//@psx game-resume 0x80020F80 game_scene::rotate_quad_z
//@psx game-resume 0x80020F98 game_scene::rotate_quad_z
//@psx game-resume 0x80020FFC game_scene::rotate_quad_z
//@psx game-resume 0x80021024 game_scene::rotate_quad_z
//@psx game-resume 0x80021064 game_scene::rotate_quad_z
//@psx game-resume 0x800210A4 game_scene::rotate_quad_z
//@psx game-resume 0x800210E4 game_scene::rotate_quad_z
void rotate_quad_z(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80020F50)
    PSX_BLOCK(ctx, 0x80020F50, 12) {
        SCENE_TRY(rotation_entry(ctx));
        PSX_CALL(ctx, COSINE, 0x80020F80);
    }
    PSX_RESUME(0x80020F80)
    PSX_BLOCK(ctx, 0x80020F80, 6) {
        SCENE_TRY(cosines_then_sine_of(ctx, AXIS_Z, S1));
        PSX_CALL(ctx, SINE, 0x80020F98);
    }
    PSX_RESUME(0x80020F98)
    PSX_BLOCK(ctx, 0x80020F98, 25) {
        SCENE_TRY(rotation_set_up(ctx, AXIS_Z));
        PSX_GOTO(ctx, 0x80020FFC);
    }
    PSX_RESUME(0x80020FFC)
    PSX_BLOCK(ctx, 0x80020FFC, 10) {
        SCENE_TRY(vertex_in(ctx, 0));
        PSX_CALL(ctx, APPLY_MATRIX, 0x80021024);
    }
    PSX_RESUME(0x80021024)
    PSX_BLOCK(ctx, 0x80021024, 16) {
        SCENE_TRY(vertex_out(ctx, 0) && vertex_in(ctx, 1));
        PSX_CALL(ctx, APPLY_MATRIX, 0x80021064);
    }
    PSX_RESUME(0x80021064)
    PSX_BLOCK(ctx, 0x80021064, 16) {
        SCENE_TRY(vertex_out(ctx, 1) && vertex_in(ctx, 2));
        PSX_CALL(ctx, APPLY_MATRIX, 0x800210A4);
    }
    PSX_RESUME(0x800210A4)
    PSX_BLOCK(ctx, 0x800210A4, 16) {
        SCENE_TRY(vertex_out(ctx, 2) && vertex_in(ctx, 3));
        PSX_CALL(ctx, APPLY_MATRIX, 0x800210E4);
    }
    PSX_RESUME(0x800210E4)
    PSX_BLOCK(ctx, 0x800210E4, 14) {
        SCENE_TRY(vertex_out(ctx, 3));
        SCENE_TRY(load_regs(ctx, here(), ROT_SAVES, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        close_frame(ctx, ROT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The four corners of the quad at a0 rotated about the x axis by the angle a1 about the quad's
// centre (midpoints of the top and left edges), through the axis matrix built afresh.
//@psx routine game_scene::rotate_quad_x 0x80021128:0x1D8
//@psx game 0x80021128 game_scene::rotate_quad_x
//@psx game-resume 0x80021158 game_scene::rotate_quad_x
//@psx game-resume 0x80021170 game_scene::rotate_quad_x
//@psx game-resume 0x800211D4 game_scene::rotate_quad_x
//@psx game-resume 0x800211FC game_scene::rotate_quad_x
//@psx game-resume 0x8002123C game_scene::rotate_quad_x
//@psx game-resume 0x8002127C game_scene::rotate_quad_x
//@psx game-resume 0x800212BC game_scene::rotate_quad_x
void rotate_quad_x(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80021128)
    PSX_BLOCK(ctx, 0x80021128, 12) {
        SCENE_TRY(rotation_entry(ctx));
        PSX_CALL(ctx, COSINE, 0x80021158);
    }
    PSX_RESUME(0x80021158)
    PSX_BLOCK(ctx, 0x80021158, 6) {
        SCENE_TRY(cosines_then_sine_of(ctx, AXIS_X, S1));
        PSX_CALL(ctx, SINE, 0x80021170);
    }
    PSX_RESUME(0x80021170)
    PSX_BLOCK(ctx, 0x80021170, 25) {
        SCENE_TRY(rotation_set_up(ctx, AXIS_X));
        PSX_GOTO(ctx, 0x800211D4);
    }
    PSX_RESUME(0x800211D4)
    PSX_BLOCK(ctx, 0x800211D4, 10) {
        SCENE_TRY(vertex_in(ctx, 0));
        PSX_CALL(ctx, APPLY_MATRIX, 0x800211FC);
    }
    PSX_RESUME(0x800211FC)
    PSX_BLOCK(ctx, 0x800211FC, 16) {
        SCENE_TRY(vertex_out(ctx, 0) && vertex_in(ctx, 1));
        PSX_CALL(ctx, APPLY_MATRIX, 0x8002123C);
    }
    PSX_RESUME(0x8002123C)
    PSX_BLOCK(ctx, 0x8002123C, 16) {
        SCENE_TRY(vertex_out(ctx, 1) && vertex_in(ctx, 2));
        PSX_CALL(ctx, APPLY_MATRIX, 0x8002127C);
    }
    PSX_RESUME(0x8002127C)
    PSX_BLOCK(ctx, 0x8002127C, 16) {
        SCENE_TRY(vertex_out(ctx, 2) && vertex_in(ctx, 3));
        PSX_CALL(ctx, APPLY_MATRIX, 0x800212BC);
    }
    PSX_RESUME(0x800212BC)
    PSX_BLOCK(ctx, 0x800212BC, 14) {
        SCENE_TRY(vertex_out(ctx, 3));
        SCENE_TRY(load_regs(ctx, here(), ROT_SAVES, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        close_frame(ctx, ROT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The four corners of the quad at a0 rotated about the y axis by the angle a1 about the quad's
// centre (midpoints of the top and left edges), through the axis matrix built afresh.
//@psx routine game_scene::rotate_quad_y 0x80021300:0x1D8
//@psx game 0x80021300 game_scene::rotate_quad_y
//@psx game-resume 0x80021330 game_scene::rotate_quad_y
//@psx game-resume 0x80021348 game_scene::rotate_quad_y
//@psx game-resume 0x800213AC game_scene::rotate_quad_y
//@psx game-resume 0x800213D4 game_scene::rotate_quad_y
//@psx game-resume 0x80021414 game_scene::rotate_quad_y
//@psx game-resume 0x80021454 game_scene::rotate_quad_y
//@psx game-resume 0x80021494 game_scene::rotate_quad_y
void rotate_quad_y(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80021300)
    PSX_BLOCK(ctx, 0x80021300, 12) {
        SCENE_TRY(rotation_entry(ctx));
        PSX_CALL(ctx, COSINE, 0x80021330);
    }
    PSX_RESUME(0x80021330)
    PSX_BLOCK(ctx, 0x80021330, 6) {
        SCENE_TRY(cosines_then_sine_of(ctx, AXIS_Y, S1));
        PSX_CALL(ctx, SINE, 0x80021348);
    }
    PSX_RESUME(0x80021348)
    PSX_BLOCK(ctx, 0x80021348, 25) {
        SCENE_TRY(rotation_set_up(ctx, AXIS_Y));
        PSX_GOTO(ctx, 0x800213AC);
    }
    PSX_RESUME(0x800213AC)
    PSX_BLOCK(ctx, 0x800213AC, 10) {
        SCENE_TRY(vertex_in(ctx, 0));
        PSX_CALL(ctx, APPLY_MATRIX, 0x800213D4);
    }
    PSX_RESUME(0x800213D4)
    PSX_BLOCK(ctx, 0x800213D4, 16) {
        SCENE_TRY(vertex_out(ctx, 0) && vertex_in(ctx, 1));
        PSX_CALL(ctx, APPLY_MATRIX, 0x80021414);
    }
    PSX_RESUME(0x80021414)
    PSX_BLOCK(ctx, 0x80021414, 16) {
        SCENE_TRY(vertex_out(ctx, 1) && vertex_in(ctx, 2));
        PSX_CALL(ctx, APPLY_MATRIX, 0x80021454);
    }
    PSX_RESUME(0x80021454)
    PSX_BLOCK(ctx, 0x80021454, 16) {
        SCENE_TRY(vertex_out(ctx, 2) && vertex_in(ctx, 3));
        PSX_CALL(ctx, APPLY_MATRIX, 0x80021494);
    }
    PSX_RESUME(0x80021494)
    PSX_BLOCK(ctx, 0x80021494, 14) {
        SCENE_TRY(vertex_out(ctx, 3));
        SCENE_TRY(load_regs(ctx, here(), ROT_SAVES, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        close_frame(ctx, ROT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Four model vertices (a2, 8 bytes each) through the rotation from three angles (a1) and the
// translation (a0) onto the position words of the primitive at a3; v0 = the last depth.
// s0 = translation, s1 = vertices, s2 = primitive, s3 = the transform matrix.
//@psx routine game_scene::transform_model 0x800214D8:0xC4
//@psx game 0x800214D8 game_scene::transform_model
//@psx game-resume 0x80021510 game_scene::transform_model
//@psx game-resume 0x8002151C game_scene::transform_model
//@psx game-resume 0x80021524 game_scene::transform_model
//@psx game-resume 0x8002152C game_scene::transform_model
//@psx game-resume 0x80021540 game_scene::transform_model
//@psx game-resume 0x80021554 game_scene::transform_model
//@psx game-resume 0x80021568 game_scene::transform_model
//@psx game-resume 0x8002157C game_scene::transform_model
void transform_model(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TRANSFORM_MODEL)
    PSX_BLOCK(ctx, 0x800214D8, 14) {
        open_frame(ctx, 40);
        SCENE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, S2, reg(ctx, A3));
        la(ctx, S3, TRANSFORM_MATRIX);
        li(ctx, A0, reg(ctx, A1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, ROTATION_FROM_ANGLES, 0x80021510);
    }
    // move a0, s3; jal translation; move a1, s0
    PSX_RESUME(0x80021510)
    PSX_BLOCK(ctx, 0x80021510, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, MATRIX_TRANSLATION, 0x8002151C);
    }
    PSX_RESUME(0x8002151C)
    PSX_BLOCK(ctx, 0x8002151C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, LOAD_ROTATION, 0x80021524);
    }
    PSX_RESUME(0x80021524)
    PSX_BLOCK(ctx, 0x80021524, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, LOAD_TRANSLATION, 0x8002152C);
    }
    // move a0, vertex 0; addiu a1, s2, 8; move a2, zero; jal project; move a3, zero
    PSX_RESUME(0x8002152C)
    PSX_BLOCK(ctx, 0x8002152C, 5) {
        li(ctx, A0, reg(ctx, S1) + 0);
        li(ctx, A1, reg(ctx, S2) + 8);
        li(ctx, A2, 0);
        steps(ctx, 1);
        li(ctx, A3, 0);
        PSX_CALL(ctx, PROJECT_VERTEX, 0x80021540);
    }
    // move a0, vertex 1; addiu a1, s2, 16; move a2, zero; jal project; move a3, zero
    PSX_RESUME(0x80021540)
    PSX_BLOCK(ctx, 0x80021540, 5) {
        li(ctx, A0, reg(ctx, S1) + 8);
        li(ctx, A1, reg(ctx, S2) + 16);
        li(ctx, A2, 0);
        steps(ctx, 1);
        li(ctx, A3, 0);
        PSX_CALL(ctx, PROJECT_VERTEX, 0x80021554);
    }
    // move a0, vertex 2; addiu a1, s2, 24; move a2, zero; jal project; move a3, zero
    PSX_RESUME(0x80021554)
    PSX_BLOCK(ctx, 0x80021554, 5) {
        li(ctx, A0, reg(ctx, S1) + 16);
        li(ctx, A1, reg(ctx, S2) + 24);
        li(ctx, A2, 0);
        steps(ctx, 1);
        li(ctx, A3, 0);
        PSX_CALL(ctx, PROJECT_VERTEX, 0x80021568);
    }
    // move a0, vertex 3; addiu a1, s2, 32; move a2, zero; jal project; move a3, zero
    PSX_RESUME(0x80021568)
    PSX_BLOCK(ctx, 0x80021568, 5) {
        li(ctx, A0, reg(ctx, S1) + 24);
        li(ctx, A1, reg(ctx, S2) + 32);
        li(ctx, A2, 0);
        steps(ctx, 1);
        li(ctx, A3, 0);
        PSX_CALL(ctx, PROJECT_VERTEX, 0x8002157C);
    }
    PSX_RESUME(0x8002157C)
    PSX_BLOCK(ctx, 0x8002157C, 7) {
        SCENE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
