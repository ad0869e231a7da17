// Object quad cuts: trims an object's freshly built textured quad by its cut kind (top edge
// down, height, right edge in, left edge in) and notes in the object's +0xD4 when the cut has
// consumed the quad. The four stand-alone routines do one kind each and never clear +0xD4.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

// Quad fields.
constexpr int16_t X0 = 0x08, Y0 = 0x0A, V0_BYTE = 0x0D, U0 = 0x0C, X1 = 0x10, Y1 = 0x12, U1 = 0x14, X2 = 0x18,
                  Y2 = 0x1A, U2 = 0x1C, V2 = 0x1D, X3 = 0x20, Y3 = 0x22, U3 = 0x24, V3 = 0x25;
// Object fields.
constexpr int16_t CUT_AMOUNT = 0x06, DRAW_FLAGS = 0x0A, CUT_RIGHT_AMOUNT = 0x4E, CUT_LEFT_AMOUNT = 0x4F,
                  CUT_KIND = 0xD0, CUT_DONE = 0xD4;

// The helpers' registers: q the quad, o the object. v0 the amount (kinds 1, 2) or the mirror
// bit (kinds 3, 4), t0 the byte amount, a2 the edge met, v1 scratch.

// Kind 1, a: lh v0, 6(o); lhu v1, y0(q); lh a2, y2(q); nop; addu v1, v0; sh v1, y0(q);
// lh v1, y0(q); nop; slt v1, v1, a2 (1: not yet complete).
bool top_down(CPUState* ctx, uint32_t q, uint32_t o)
{
    if (!lh_at(ctx, V0, o, CUT_AMOUNT, true) || !lh_at(ctx, V1, q, Y0, false) || !lh_at(ctx, A2, q, Y2, true))
        return false;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    if (!sh_at(ctx, V1, q, Y0) || !lh_at(ctx, V1, q, Y0, true))
        return false;
    steps(ctx, 1);
    li(ctx, V1, sreg(ctx, V1) < sreg(ctx, A2) ? 1 : 0);
    return true;
}

// Kind 1 complete: sh a2, y0; sh a2, y1; li v1, 1; sw v1, 0xD4(o).
bool top_met(CPUState* ctx, uint32_t q, uint32_t o)
{
    if (!sh_at(ctx, A2, q, Y0) || !sh_at(ctx, A2, q, Y1))
        return false;
    li(ctx, V1, 1);
    return sw_at(ctx, V1, o, CUT_DONE);
}

// Kind 1, c (first part): lhu v1, y1(q); nop; addu v1, v0; sh v1, y1(q); andi t0, v0, 0xFF.
bool top_follow(CPUState* ctx, uint32_t q)
{
    if (!lh_at(ctx, V1, q, Y1, false))
        return false;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    if (!sh_at(ctx, V1, q, Y1))
        return false;
    li(ctx, T0, reg(ctx, V0) & 0xFF);
    return true;
}

// Kind 1, c (second part): the bottom rows go: lbu v1, v2(q); subu v1, t0; sb v1, v2(q); the same
// for v3.
void drop_bottom_rows(CPUState* ctx, uint32_t q)
{
    for (int16_t v : {V2, V3}) {
        lb_at(ctx, V1, q, v, false);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, T0));
        sb_at(ctx, V1, q, v);
    }
}

// Kind 2 with an amount: lhu v1, y0(q); nop; addu v1, v0; sh v1, y2(q); sh v1, y3(q);
// lbu v1, v0(q); andi t0, v0, 0xFF; addu v1, t0; sb v1, v2(q); sb v1, v3(q).
bool set_height(CPUState* ctx, uint32_t q)
{
    if (!lh_at(ctx, V1, q, Y0, false))
        return false;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    if (!sh_at(ctx, V1, q, Y2) || !sh_at(ctx, V1, q, Y3))
        return false;
    lb_at(ctx, V1, q, V0_BYTE, false);
    li(ctx, T0, reg(ctx, V0) & 0xFF);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
    sb_at(ctx, V1, q, V2);
    sb_at(ctx, V1, q, V3);
    return true;
}

// li v1, 1; sw v1, 0xD4(o)
bool mark_done(CPUState* ctx, uint32_t o)
{
    li(ctx, V1, 1);
    return sw_at(ctx, V1, o, CUT_DONE);
}

// Kind 3, b: lbu t0, 0x4E(o); lhu v1, x1(q); nop; subu v1, t0; sh v1, x1(q); sh v1, x3(q);
// lh v1, x1(q); lh a2, x0(q); nop; slt v1, v1, a2 (1: complete).
bool right_in(CPUState* ctx, uint32_t q, uint32_t o)
{
    lb_at(ctx, T0, o, CUT_RIGHT_AMOUNT, false);
    if (!lh_at(ctx, V1, q, X1, false))
        return false;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V1) - reg(ctx, T0));
    if (!sh_at(ctx, V1, q, X1) || !sh_at(ctx, V1, q, X3) || !lh_at(ctx, V1, q, X1, true) ||
        !lh_at(ctx, A2, q, X0, true))
        return false;
    steps(ctx, 1);
    li(ctx, V1, sreg(ctx, V1) < sreg(ctx, A2) ? 1 : 0);
    return true;
}

// Kind 4, b: lbu t0, 0x4F(o); lhu v1, x0(q); nop; addu v1, t0; sh v1, x0(q); sh v1, x2(q);
// lh v1, x0(q); lh a2, x1(q); nop; slt v1, a2, v1 (1: complete).
bool left_in(CPUState* ctx, uint32_t q, uint32_t o)
{
    lb_at(ctx, T0, o, CUT_LEFT_AMOUNT, false);
    if (!lh_at(ctx, V1, q, X0, false))
        return false;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
    if (!sh_at(ctx, V1, q, X0) || !sh_at(ctx, V1, q, X2) || !lh_at(ctx, V1, q, X0, true) ||
        !lh_at(ctx, A2, q, X1, true))
        return false;
    steps(ctx, 1);
    li(ctx, V1, sreg(ctx, A2) < sreg(ctx, V1) ? 1 : 0);
    return true;
}

// Edges crossed: both x of the moved side := a2 (the other edge), +0xD4 := 1.
bool edges_met(CPUState* ctx, uint32_t q, uint32_t o, int16_t first, int16_t second)
{
    if (!sh_at(ctx, A2, q, first) || !sh_at(ctx, A2, q, second))
        return false;
    return mark_done(ctx, o);
}

// lbu v1, u(q); nop; addu/subu v1, t0 (by the mirror bit and the kind)
void move_u(CPUState* ctx, uint32_t q, int16_t u, bool add)
{
    lb_at(ctx, V1, q, u, false);
    steps(ctx, 1);
    li(ctx, V1, add ? reg(ctx, V1) + reg(ctx, T0) : reg(ctx, V1) - reg(ctx, T0));
}

// sb v1, u(q); sb v1, the paired u(q)
void store_u(CPUState* ctx, uint32_t q, int16_t first, int16_t second)
{
    sb_at(ctx, V1, q, first);
    sb_at(ctx, V1, q, second);
}

// Frame of the routines that call the mirror test: addiu sp, -32; sw s0; sw s1; sw ra;
// move s0, a0; move s1, a1; lhu a0, 0x0A(a1); jal; nop
bool open_mirror_call(CPUState* ctx)
{
    open_frame(ctx, 32);
    if (!save_regs(ctx, here(), 16, {S0, S1, RA}))
        return false;
    li(ctx, S0, reg(ctx, A0));
    li(ctx, S1, reg(ctx, A1));
    if (!lh_at(ctx, A0, A1, DRAW_FLAGS, false))
        return false;
    steps(ctx, 2);
    return true;
}

// lw ra; lw s1; lw s0; addiu sp, 32; jr ra; nop
bool close_frame_32(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 24) || !lw_at(ctx, S1, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    close_frame(ctx, 32);
    steps(ctx, 2);
    return true;
}

} // namespace

// Kind 1 alone: a0 quad, a1 object.
//@psx routine game_gauges::cut_top_edge 0x80042A7C:0x88
//@psx game 0x80042A7C game_gauges::cut_top_edge
//@psx game-resume 0x80042AAC game_gauges::cut_top_edge
//@psx game-resume 0x80042AC4 game_gauges::cut_top_edge
//@psx game-resume 0x80042AFC game_gauges::cut_top_edge
void cut_top_edge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CUT_TOP)
    PSX_BLOCK(ctx, 0x80042A7C, 12) {
        GAUGE_TRY(top_down(ctx, A0, A1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80042AC4, 0x80042AAC);
    }
    PSX_RESUME(0x80042AAC)
    PSX_BLOCK(ctx, 0x80042AAC, 6) {
        GAUGE_TRY(top_met(ctx, A0, A1));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042AFC);
    }
    PSX_RESUME(0x80042AC4)
    PSX_BLOCK(ctx, 0x80042AC4, 14) {
        GAUGE_TRY(top_follow(ctx, A0));
        drop_bottom_rows(ctx, A0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042AFC);
    }
    PSX_RESUME(0x80042AFC)
    PSX_BLOCK(ctx, 0x80042AFC, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Kind 2 alone.
//@psx routine game_gauges::cut_height 0x80042B04:0x6C
//@psx game 0x80042B04 game_gauges::cut_height
//@psx game-resume 0x80042B14 game_gauges::cut_height
//@psx game-resume 0x80042B20 game_gauges::cut_height
//@psx game-resume 0x80042B68 game_gauges::cut_height
void cut_height(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CUT_HEIGHT)
    // lh v0, 6(a1); nop; bnez v0, height; nop
    PSX_BLOCK(ctx, 0x80042B04, 4) {
        GAUGE_TRY(lh_at(ctx, V0, A1, CUT_AMOUNT, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80042B20, 0x80042B14);
    }
    PSX_RESUME(0x80042B14)
    PSX_BLOCK(ctx, 0x80042B14, 3) {
        GAUGE_TRY(mark_done(ctx, A1));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042B68);
    }
    PSX_RESUME(0x80042B20)
    PSX_BLOCK(ctx, 0x80042B20, 18) {
        GAUGE_TRY(set_height(ctx, A0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042B68);
    }
    PSX_RESUME(0x80042B68)
    PSX_BLOCK(ctx, 0x80042B68, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Kind 3 alone. s0 quad, s1 object.
//@psx routine game_gauges::cut_right_edge 0x80042B70:0xDC
//@psx game 0x80042B70 game_gauges::cut_right_edge
//@psx game-resume 0x80042B94 game_gauges::cut_right_edge
//@psx game-resume 0x80042BC4 game_gauges::cut_right_edge
//@psx game-resume 0x80042BDC game_gauges::cut_right_edge
//@psx game-resume 0x80042BE8 game_gauges::cut_right_edge
//@psx game-resume 0x80042BF8 game_gauges::cut_right_edge
//@psx game-resume 0x80042C08 game_gauges::cut_right_edge
//@psx game-resume 0x80042C1C game_gauges::cut_right_edge
//@psx game-resume 0x80042C34 game_gauges::cut_right_edge
void cut_right_edge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CUT_RIGHT)
    PSX_BLOCK(ctx, 0x80042B70, 9) {
        GAUGE_TRY(open_mirror_call(ctx));
        PSX_CALL(ctx, MIRROR_BIT, 0x80042B94);
    }
    PSX_RESUME(0x80042B94)
    PSX_BLOCK(ctx, 0x80042B94, 12) {
        GAUGE_TRY(right_in(ctx, S0, S1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80042BC4, 0x80042BDC);
    }
    PSX_RESUME(0x80042BC4)
    PSX_BLOCK(ctx, 0x80042BC4, 6) {
        GAUGE_TRY(edges_met(ctx, S0, S1, X3, X1));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042C34);
    }
    PSX_RESUME(0x80042BDC)
    PSX_BLOCK(ctx, 0x80042BDC, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80042BF8, 0x80042BE8);
    }
    PSX_RESUME(0x80042BE8)
    PSX_BLOCK(ctx, 0x80042BE8, 4) {
        move_u(ctx, S0, U1, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042C08);
    }
    PSX_RESUME(0x80042BF8)
    PSX_BLOCK(ctx, 0x80042BF8, 4) {
        move_u(ctx, S0, U1, true);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042C08);
    }
    PSX_RESUME(0x80042C08)
    PSX_BLOCK(ctx, 0x80042C08, 5) {
        store_u(ctx, S0, U1, U3);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042C1C);
    }
    PSX_RESUME(0x80042C1C)
    PSX_BLOCK(ctx, 0x80042C1C, 6) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80042C34);
    }
    PSX_RESUME(0x80042C34)
    PSX_BLOCK(ctx, 0x80042C34, 6) {
        GAUGE_TRY(close_frame_32(ctx));
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Kind 4 alone. s0 quad, s1 object.
//@psx routine game_gauges::cut_left_edge 0x80042C4C:0xE4
//@psx game 0x80042C4C game_gauges::cut_left_edge
//@psx game-resume 0x80042C70 game_gauges::cut_left_edge
//@psx game-resume 0x80042CA0 game_gauges::cut_left_edge
//@psx game-resume 0x80042CB8 game_gauges::cut_left_edge
//@psx game-resume 0x80042CC4 game_gauges::cut_left_edge
//@psx game-resume 0x80042CD4 game_gauges::cut_left_edge
//@psx game-resume 0x80042CE4 game_gauges::cut_left_edge
//@psx game-resume 0x80042CF8 game_gauges::cut_left_edge
//@psx game-resume 0x80042D18 game_gauges::cut_left_edge
void cut_left_edge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CUT_LEFT)
    PSX_BLOCK(ctx, 0x80042C4C, 9) {
        GAUGE_TRY(open_mirror_call(ctx));
        PSX_CALL(ctx, MIRROR_BIT, 0x80042C70);
    }
    PSX_RESUME(0x80042C70)
    PSX_BLOCK(ctx, 0x80042C70, 12) {
        GAUGE_TRY(left_in(ctx, S0, S1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80042CA0, 0x80042CB8);
    }
    PSX_RESUME(0x80042CA0)
    PSX_BLOCK(ctx, 0x80042CA0, 6) {
        GAUGE_TRY(edges_met(ctx, S0, S1, X2, X0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042D18);
    }
    PSX_RESUME(0x80042CB8)
    PSX_BLOCK(ctx, 0x80042CB8, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80042CD4, 0x80042CC4);
    }
    PSX_RESUME(0x80042CC4)
    PSX_BLOCK(ctx, 0x80042CC4, 4) {
        move_u(ctx, S0, U0, true);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042CE4);
    }
    PSX_RESUME(0x80042CD4)
    PSX_BLOCK(ctx, 0x80042CD4, 4) {
        move_u(ctx, S0, U0, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042CE4);
    }
    PSX_RESUME(0x80042CE4)
    PSX_BLOCK(ctx, 0x80042CE4, 5) {
        store_u(ctx, S0, U0, U2);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042CF8);
    }
    PSX_RESUME(0x80042CF8)
    PSX_BLOCK(ctx, 0x80042CF8, 8) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80042D18);
    }
    PSX_RESUME(0x80042D18)
    PSX_BLOCK(ctx, 0x80042D18, 6) {
        GAUGE_TRY(close_frame_32(ctx));
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = quad, a1 = object: +0xD4 := 0, then the cut of kind +0xD0. s0 quad, s1 object.
//@psx routine game_gauges::quad_cut 0x80042D30:0x2C4
//@psx game 0x80042D30 game_gauges::quad_cut
//@psx game-resume 0x80042D5C game_gauges::quad_cut
//@psx game-resume 0x80042D64 game_gauges::quad_cut
//@psx game-resume 0x80042D6C game_gauges::quad_cut
//@psx game-resume 0x80042D78 game_gauges::quad_cut
//@psx game-resume 0x80042D84 game_gauges::quad_cut
//@psx game-resume 0x80042D8C game_gauges::quad_cut
//@psx game-resume 0x80042DBC game_gauges::quad_cut
//@psx game-resume 0x80042DD4 game_gauges::quad_cut
//@psx game-resume 0x80042DEC game_gauges::quad_cut
//@psx game-resume 0x80042E0C game_gauges::quad_cut
//@psx game-resume 0x80042E1C game_gauges::quad_cut
//@psx game-resume 0x80042E28 game_gauges::quad_cut
//@psx game-resume 0x80042E70 game_gauges::quad_cut
//@psx game-resume 0x80042E84 game_gauges::quad_cut
//@psx game-resume 0x80042EB4 game_gauges::quad_cut
//@psx game-resume 0x80042ECC game_gauges::quad_cut
//@psx game-resume 0x80042ED8 game_gauges::quad_cut
//@psx game-resume 0x80042EE8 game_gauges::quad_cut
//@psx game-resume 0x80042EF8 game_gauges::quad_cut
//@psx game-resume 0x80042F0C game_gauges::quad_cut
//@psx game-resume 0x80042F20 game_gauges::quad_cut
//@psx game-resume 0x80042F34 game_gauges::quad_cut
//@psx game-resume 0x80042F64 game_gauges::quad_cut
//@psx game-resume 0x80042F7C game_gauges::quad_cut
//@psx game-resume 0x80042F88 game_gauges::quad_cut
//@psx game-resume 0x80042F98 game_gauges::quad_cut
//@psx game-resume 0x80042FA8 game_gauges::quad_cut
//@psx game-resume 0x80042FBC game_gauges::quad_cut
//@psx game-resume 0x80042FDC game_gauges::quad_cut
void quad_cut(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUAD_CUT)
    // addiu sp, -32; sw s0, s1, ra; move s0, a0; move s1, a1; lw v1, 0xD0(a1); sw zero, 0xD4(a1);
    // li v0, 2; beq v1, v0, kind 2; slti v0, v1, 3
    PSX_BLOCK(ctx, 0x80042D30, 11) {
        open_frame(ctx, 32);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        GAUGE_TRY(lw_at(ctx, V1, A1, CUT_KIND));
        GAUGE_TRY(sw_at(ctx, ZERO, A1, CUT_DONE));
        li(ctx, V0, 2);
        const bool two = reg(ctx, V1) == reg(ctx, V0);
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, V1) < 3 ? 1 : 0);
        PSX_BRANCH(ctx, two, 0x80042E0C, 0x80042D5C);
    }
    // beqz v0, three or more; li a3, 1
    PSX_RESUME(0x80042D5C)
    PSX_BLOCK(ctx, 0x80042D5C, 2) {
        steps(ctx, 1);
        li(ctx, A3, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80042D6C, 0x80042D64);
    }
    // beq v1, a3, kind 1; nop (any other kind below 3 leaves)
    PSX_RESUME(0x80042D64)
    PSX_BLOCK(ctx, 0x80042D64, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A3), 0x80042D8C, 0x80042D84);
    }
    // li v0, 3; beq v1, v0, kind 3; nop
    PSX_RESUME(0x80042D6C)
    PSX_BLOCK(ctx, 0x80042D6C, 3) {
        li(ctx, V0, 3);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80042E70, 0x80042D78);
    }
    // li v0, 4; beq v1, v0, kind 4; nop
    PSX_RESUME(0x80042D78)
    PSX_BLOCK(ctx, 0x80042D78, 3) {
        li(ctx, V0, 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80042F20, 0x80042D84);
    }
    // j out; nop
    PSX_RESUME(0x80042D84)
    PSX_BLOCK(ctx, 0x80042D84, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    // kind 1
    PSX_RESUME(0x80042D8C)
    PSX_BLOCK(ctx, 0x80042D8C, 12) {
        GAUGE_TRY(top_down(ctx, S0, S1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80042DD4, 0x80042DBC);
    }
    PSX_RESUME(0x80042DBC)
    PSX_BLOCK(ctx, 0x80042DBC, 6) {
        GAUGE_TRY(top_met(ctx, S0, S1));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    PSX_RESUME(0x80042DD4)
    PSX_BLOCK(ctx, 0x80042DD4, 6) {
        GAUGE_TRY(top_follow(ctx, S0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042DEC);
    }
    PSX_RESUME(0x80042DEC)
    PSX_BLOCK(ctx, 0x80042DEC, 8) {
        drop_bottom_rows(ctx, S0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    // kind 2
    PSX_RESUME(0x80042E0C)
    PSX_BLOCK(ctx, 0x80042E0C, 4) {
        GAUGE_TRY(lh_at(ctx, V0, S1, CUT_AMOUNT, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80042E28, 0x80042E1C);
    }
    PSX_RESUME(0x80042E1C)
    PSX_BLOCK(ctx, 0x80042E1C, 3) {
        GAUGE_TRY(mark_done(ctx, S1));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    PSX_RESUME(0x80042E28)
    PSX_BLOCK(ctx, 0x80042E28, 18) {
        GAUGE_TRY(set_height(ctx, S0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    // kind 3: lhu a0, 0x0A(s1); jal mirror bit; nop
    PSX_RESUME(0x80042E70)
    PSX_BLOCK(ctx, 0x80042E70, 5) {
        GAUGE_TRY(lh_at(ctx, A0, S1, DRAW_FLAGS, false));
        fill(ctx);
        PSX_CALL(ctx, MIRROR_BIT, 0x80042E84);
    }
    PSX_RESUME(0x80042E84)
    PSX_BLOCK(ctx, 0x80042E84, 12) {
        GAUGE_TRY(right_in(ctx, S0, S1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80042EB4, 0x80042ECC);
    }
    PSX_RESUME(0x80042EB4)
    PSX_BLOCK(ctx, 0x80042EB4, 6) {
        GAUGE_TRY(edges_met(ctx, S0, S1, X3, X1));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    PSX_RESUME(0x80042ECC)
    PSX_BLOCK(ctx, 0x80042ECC, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80042EE8, 0x80042ED8);
    }
    PSX_RESUME(0x80042ED8)
    PSX_BLOCK(ctx, 0x80042ED8, 4) {
        move_u(ctx, S0, U1, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042EF8);
    }
    PSX_RESUME(0x80042EE8)
    PSX_BLOCK(ctx, 0x80042EE8, 4) {
        move_u(ctx, S0, U1, true);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042EF8);
    }
    PSX_RESUME(0x80042EF8)
    PSX_BLOCK(ctx, 0x80042EF8, 5) {
        store_u(ctx, S0, U1, U3);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042F0C);
    }
    PSX_RESUME(0x80042F0C)
    PSX_BLOCK(ctx, 0x80042F0C, 5) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    // kind 4
    PSX_RESUME(0x80042F20)
    PSX_BLOCK(ctx, 0x80042F20, 5) {
        GAUGE_TRY(lh_at(ctx, A0, S1, DRAW_FLAGS, false));
        fill(ctx);
        PSX_CALL(ctx, MIRROR_BIT, 0x80042F34);
    }
    PSX_RESUME(0x80042F34)
    PSX_BLOCK(ctx, 0x80042F34, 12) {
        GAUGE_TRY(left_in(ctx, S0, S1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80042F64, 0x80042F7C);
    }
    PSX_RESUME(0x80042F64)
    PSX_BLOCK(ctx, 0x80042F64, 6) {
        GAUGE_TRY(edges_met(ctx, S0, S1, X2, X0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    PSX_RESUME(0x80042F7C)
    PSX_BLOCK(ctx, 0x80042F7C, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80042F98, 0x80042F88);
    }
    PSX_RESUME(0x80042F88)
    PSX_BLOCK(ctx, 0x80042F88, 4) {
        move_u(ctx, S0, U0, true);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FA8);
    }
    PSX_RESUME(0x80042F98)
    PSX_BLOCK(ctx, 0x80042F98, 4) {
        move_u(ctx, S0, U0, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FA8);
    }
    PSX_RESUME(0x80042FA8)
    PSX_BLOCK(ctx, 0x80042FA8, 5) {
        store_u(ctx, S0, U0, U2);
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FBC);
    }
    PSX_RESUME(0x80042FBC)
    PSX_BLOCK(ctx, 0x80042FBC, 8) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80042FDC);
    }
    // lw ra; lw s1; lw s0; addiu sp, 32; jr ra; nop (the word 0x80042FF0)
    PSX_RESUME(0x80042FDC)
    PSX_BLOCK(ctx, 0x80042FDC, 6) {
        GAUGE_TRY(close_frame_32(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
