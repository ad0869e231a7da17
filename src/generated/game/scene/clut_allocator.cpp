// CLUT rows in VRAM rows 480-511 per owner group: cursor resets, the start-up initialiser (with
// the full-screen quads' headers and corners), row allocation, the semi-transparency bit of a
// CLUT in RAM and single CLUT entry writes through a ring of staged uploads.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

// Cursor halves (x, y) by cursor number; group 0 uses cursor 2, 1 cursor 3, 2 cursor 1, 3 cursor 4.
constexpr int16_t cursor_x(int n) { return static_cast<int16_t>(GP_CLUT_CURSOR_0 + 4 * n); }
constexpr int16_t cursor_y(int n) { return static_cast<int16_t>(GP_CLUT_CURSOR_0 + 4 * n + 2); }
constexpr uint32_t FIRST_ROW = 480, ROW_END = 512, COLUMN_WIDTH = 16;

constexpr uint32_t FLAT_QUADS = 0x8008F438, FLAT_QUAD_SIZE = 24;
constexpr uint32_t GOURAUD_QUADS = 0x8008F488, GOURAUD_QUAD_SIZE = 36;
constexpr uint32_t SCREEN_W = 320, SCREEN_H = 240;

constexpr uint32_t RING_RECTS = 0x8008F198, RING_VALUES = 0x8008F1E8, RING_SLOTS = 10;

// Estimates: spare instructions of the set-up and allocation blocks.
constexpr uint32_t INIT_PLAIN = 6;
constexpr uint32_t ALLOCATE_PLAIN = 13;
constexpr uint32_t DIVIDE_CHECKS = 8;  // the divisor and overflow checks around div

// li v1, x; li v0, 480; sh v1, x(gp); sh v0, y(gp); jr ra; nop
bool reset_cursor(CPUState* ctx, int n, uint32_t x)
{
    li(ctx, V1, x);
    li(ctx, V0, FIRST_ROW);
    if (!sh_at(ctx, V1, GP, cursor_x(n)) || !sh_at(ctx, V0, GP, cursor_y(n)))
        return false;
    steps(ctx, 2);
    return true;
}

} // namespace

//@psx routine game_scene::reset_cluts_group_2 0x80021834:0x14
//@psx game 0x80021834 game_scene::reset_cluts_group_2
void reset_cluts_group_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_CLUTS_2)
    // addiu v0, zero, 480; sh zero, x(gp); sh v0, y(gp); jr ra; nop
    PSX_BLOCK(ctx, 0x80021834, 5) {
        li(ctx, V0, FIRST_ROW);
        SCENE_TRY(sh_at(ctx, ZERO, GP, cursor_x(1)));
        SCENE_TRY(sh_at(ctx, V0, GP, cursor_y(1)));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::reset_cluts_group_0 0x80021848:0x18
//@psx game 0x80021848 game_scene::reset_cluts_group_0
void reset_cluts_group_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_CLUTS_0)
    PSX_BLOCK(ctx, 0x80021848, 6) {
        SCENE_TRY(reset_cursor(ctx, 2, 32));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::reset_cluts_group_1 0x80021860:0x18
//@psx game 0x80021860 game_scene::reset_cluts_group_1
void reset_cluts_group_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_CLUTS_1)
    PSX_BLOCK(ctx, 0x80021860, 6) {
        SCENE_TRY(reset_cursor(ctx, 3, 48));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::reset_cluts_group_3 0x80021878:0x18
//@psx game 0x80021878 game_scene::reset_cluts_group_3
void reset_cluts_group_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_CLUTS_3)
    PSX_BLOCK(ctx, 0x80021878, 6) {
        SCENE_TRY(reset_cursor(ctx, 4, 64));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// All five cursors, then per display buffer the full-screen quads' headers (SDK) and corners.
// s0 = the flat quad, s1 = the Gouraud quad of the buffer being set up.
//@psx routine game_scene::init_cluts_and_quads 0x80021890:0xF8
//@psx game 0x80021890 game_scene::init_cluts_and_quads
//@psx game-resume 0x80021900 game_scene::init_cluts_and_quads
//@psx game-resume 0x80021908 game_scene::init_cluts_and_quads
//@psx game-resume 0x80021910 game_scene::init_cluts_and_quads
//@psx game-resume 0x80021970 game_scene::init_cluts_and_quads
void init_cluts_and_quads(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_CLUTS_AND_QUADS)
    PSX_BLOCK(ctx, 0x80021890, INIT_PLAIN + 22) {
        open_frame(ctx, 32);
        SCENE_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        li(ctx, T0, 32);
        li(ctx, T1, 48);
        li(ctx, T2, FIRST_ROW);
        li(ctx, T3, 64);
        // The guest's order of the cursor stores.
        SCENE_TRY(sh_at(ctx, T0, GP, cursor_x(2)));
        SCENE_TRY(sh_at(ctx, T1, GP, cursor_x(3)));
        SCENE_TRY(sh_at(ctx, ZERO, GP, cursor_x(0)));
        SCENE_TRY(sh_at(ctx, T2, GP, cursor_y(0)));
        SCENE_TRY(sh_at(ctx, ZERO, GP, cursor_x(1)));
        SCENE_TRY(sh_at(ctx, T2, GP, cursor_y(1)));
        SCENE_TRY(sh_at(ctx, T2, GP, cursor_y(2)));
        SCENE_TRY(sh_at(ctx, T2, GP, cursor_y(3)));
        SCENE_TRY(sh_at(ctx, T3, GP, cursor_x(4)));
        SCENE_TRY(sh_at(ctx, T2, GP, cursor_y(4)));
        la(ctx, S0, FLAT_QUADS);
        la(ctx, S1, GOURAUD_QUADS);
        steps(ctx, INIT_PLAIN);
        PSX_GOTO(ctx, 0x80021900);
    }
    // jal flat header; move a0, s0
    PSX_RESUME(0x80021900)
    PSX_BLOCK(ctx, 0x80021900, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_FLAT_QUAD, 0x80021908);
    }
    // jal Gouraud header; move a0, s1
    PSX_RESUME(0x80021908)
    PSX_BLOCK(ctx, 0x80021908, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_GOURAUD_QUAD, 0x80021910);
    }
    // Corners (0, 0), (320, 0), (0, 240), (320, 240) of both quads; next buffer.
    PSX_RESUME(0x80021910)
    PSX_BLOCK(ctx, 0x80021910, 24) {
        li(ctx, T0, SCREEN_W);
        li(ctx, T1, SCREEN_H);
        static constexpr int16_t flat[4] = {8, 12, 16, 20}, gouraud[4] = {8, 16, 24, 32};
        for (int k = 0; k < 4; ++k) {
            SCENE_TRY(sh_at(ctx, (k & 1) ? T0 : ZERO, S0, flat[k]));
            SCENE_TRY(sh_at(ctx, (k & 2) ? T1 : ZERO, S0, static_cast<int16_t>(flat[k] + 2)));
            SCENE_TRY(sh_at(ctx, (k & 1) ? T0 : ZERO, S1, gouraud[k]));
            SCENE_TRY(sh_at(ctx, (k & 2) ? T1 : ZERO, S1, static_cast<int16_t>(gouraud[k] + 2)));
        }
        li(ctx, S0, reg(ctx, S0) + FLAT_QUAD_SIZE);
        li(ctx, S1, reg(ctx, S1) + GOURAUD_QUAD_SIZE);
        la(ctx, V0, FLAT_QUADS + 2 * FLAT_QUAD_SIZE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80021900, 0x80021970);
    }
    PSX_RESUME(0x80021970)
    PSX_BLOCK(ctx, 0x80021970, 5) {
        SCENE_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The next CLUT row of group a0: a full column (y 512 or more) moves on 16 pixels and back to
// row 480 first; the id of the cursor's position; y + 1. s0 = the cursor. Other groups have no
// cursor: 0 is returned and nothing changes.
//@psx routine game_scene::allocate_clut 0x80021988:0x104
//@psx game 0x80021988 game_scene::allocate_clut
//@psx game-resume 0x800219A8 game_scene::allocate_clut
//@psx game-resume 0x800219B0 game_scene::allocate_clut
//@psx game-resume 0x800219B8 game_scene::allocate_clut
//@psx game-resume 0x800219C4 game_scene::allocate_clut
//@psx game-resume 0x800219D0 game_scene::allocate_clut
//@psx game-resume 0x800219D8 game_scene::allocate_clut
//@psx game-resume 0x800219E0 game_scene::allocate_clut
//@psx game-resume 0x800219EC game_scene::allocate_clut
//@psx game-resume 0x800219F8 game_scene::allocate_clut
//@psx game-resume 0x800219FC game_scene::allocate_clut
//@psx game-resume 0x80021A10 game_scene::allocate_clut
//@psx game-resume 0x80021A24 game_scene::allocate_clut
//@psx game-resume 0x80021A68 game_scene::allocate_clut
//@psx game-resume 0x80021A78 game_scene::allocate_clut
void allocate_clut(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ALLOCATE_CLUT)
    // addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); sll a0, 16; sra a0, 16; addiu v0, zero, 1;
    // beq a0, v0, group 1; slti v0, a0, 2
    PSX_BLOCK(ctx, 0x80021988, 8) {
        open_frame(ctx, 24);
        SCENE_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        li(ctx, A0, reg(ctx, A0) << 16);
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        li(ctx, V0, 1);
        steps(ctx, 1);
        const bool group_1 = reg(ctx, A0) == reg(ctx, V0);
        li(ctx, V0, sreg(ctx, A0) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, group_1, 0x800219E0, 0x800219A8);
    }
    PSX_RESUME(0x800219A8)
    PSX_BLOCK(ctx, 0x800219A8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800219C4, 0x800219B0);
    }
    PSX_RESUME(0x800219B0)
    PSX_BLOCK(ctx, 0x800219B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x800219D8, 0x800219B8);
    }
    PSX_RESUME(0x800219B8)
    PSX_BLOCK(ctx, 0x800219B8, 3) {
        li(ctx, S0, addr(ctx, GP, cursor_x(2)));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800219FC);
    }
    // addiu v0, zero, 2; beq a0, v0, group 2; addiu v0, zero, 3
    PSX_RESUME(0x800219C4)
    PSX_BLOCK(ctx, 0x800219C4, 3) {
        li(ctx, V0, 2);
        steps(ctx, 1);
        const bool group_2 = reg(ctx, A0) == reg(ctx, V0);
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, group_2, 0x800219EC, 0x800219D0);
    }
    PSX_RESUME(0x800219D0)
    PSX_BLOCK(ctx, 0x800219D0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0x800219F8, 0x800219D8);
    }
    // No cursor: b out; move v0, zero
    PSX_RESUME(0x800219D8)
    PSX_BLOCK(ctx, 0x800219D8, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80021A78);
    }
    PSX_RESUME(0x800219E0)
    PSX_BLOCK(ctx, 0x800219E0, 3) {
        li(ctx, S0, addr(ctx, GP, cursor_x(3)));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800219FC);
    }
    PSX_RESUME(0x800219EC)
    PSX_BLOCK(ctx, 0x800219EC, 3) {
        li(ctx, S0, addr(ctx, GP, cursor_x(1)));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800219FC);
    }
    PSX_RESUME(0x800219F8)
    PSX_BLOCK(ctx, 0x800219F8, 1) {
        li(ctx, S0, addr(ctx, GP, cursor_x(4)));
        PSX_GOTO(ctx, 0x800219FC);
    }
    // lhu v0, 2(s0); nop; sltiu v0, v0, 512; bnez v0, allocate; nop
    PSX_RESUME(0x800219FC)
    PSX_BLOCK(ctx, 0x800219FC, 5) {
        SCENE_TRY(lh_at(ctx, V0, S0, 2, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) < ROW_END ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80021A24, 0x80021A10);
    }
    // Next column: lhu v0, 0(s0); addiu v1, zero, 480; sh v1, 2(s0); addiu v0, 16; sh v0, 0(s0)
    PSX_RESUME(0x80021A10)
    PSX_BLOCK(ctx, 0x80021A10, 5) {
        SCENE_TRY(lh_at(ctx, V0, S0, 0, false));
        li(ctx, V1, FIRST_ROW);
        SCENE_TRY(sh_at(ctx, V1, S0, 2));
        li(ctx, V0, reg(ctx, V0) + COLUMN_WIDTH);
        SCENE_TRY(sh_at(ctx, V0, S0, 0));
        PSX_GOTO(ctx, 0x80021A24);
    }
    // lhu a0, 0(s0); lhu a1, 2(s0); ... jal clut id; nop
    PSX_RESUME(0x80021A24)
    PSX_BLOCK(ctx, 0x80021A24, ALLOCATE_PLAIN + 4) {
        SCENE_TRY(lh_at(ctx, A0, S0, 0, false));
        SCENE_TRY(lh_at(ctx, A1, S0, 2, false));
        steps(ctx, ALLOCATE_PLAIN + 2);
        PSX_CALL(ctx, CLUT_ID, 0x80021A68);
    }
    // lhu v1, 2(s0); andi v0, 0xFFFF; addiu v1, 1; sh v1, 2(s0)
    PSX_RESUME(0x80021A68)
    PSX_BLOCK(ctx, 0x80021A68, 4) {
        SCENE_TRY(lh_at(ctx, V1, S0, 2, false));
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        li(ctx, V1, reg(ctx, V1) + 1);
        SCENE_TRY(sh_at(ctx, V1, S0, 2));
        PSX_GOTO(ctx, 0x80021A78);
    }
    // lw s0, 16(sp); lw ra, 20(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80021A78)
    PSX_BLOCK(ctx, 0x80021A78, 5) {
        SCENE_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bit 15 set in entries 1-15 of the CLUT at a0 (entry 0, the transparent one, kept).
//@psx routine game_scene::set_clut_semi_transparent 0x80021A8C:0x2C
//@psx game 0x80021A8C game_scene::set_clut_semi_transparent
//@psx game-resume 0x80021A94 game_scene::set_clut_semi_transparent
//@psx game-resume 0x80021AB0 game_scene::set_clut_semi_transparent
void set_clut_semi_transparent(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_CLUT_SEMI)
    // addiu v1, a0, 2; addiu t0, a0, 32
    PSX_BLOCK(ctx, 0x80021A8C, 2) {
        li(ctx, V1, reg(ctx, A0) + 2);
        li(ctx, T0, reg(ctx, A0) + 32);
        PSX_GOTO(ctx, 0x80021A94);
    }
    // lhu v0, 0(v1); nop; ori v0, 0x8000; sh v0, 0(v1); addiu v1, 2; bne v1, t0, loop; nop
    PSX_RESUME(0x80021A94)
    PSX_BLOCK(ctx, 0x80021A94, 7) {
        SCENE_TRY(lh_at(ctx, V0, V1, 0, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 0x8000);
        SCENE_TRY(sh_at(ctx, V0, V1, 0));
        li(ctx, V1, reg(ctx, V1) + 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x80021A94, 0x80021AB0);
    }
    PSX_RESUME(0x80021AB0)
    PSX_BLOCK(ctx, 0x80021AB0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bit 15 cleared in all 16 entries of the CLUT at a0.
//@psx routine game_scene::clear_clut_semi_transparent 0x80021AB8:0x28
//@psx game 0x80021AB8 game_scene::clear_clut_semi_transparent
//@psx game-resume 0x80021AC0 game_scene::clear_clut_semi_transparent
//@psx game-resume 0x80021AD8 game_scene::clear_clut_semi_transparent
void clear_clut_semi_transparent(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_CLUT_SEMI)
    // move v1, a0; addiu t0, a0, 32
    PSX_BLOCK(ctx, 0x80021AB8, 2) {
        li(ctx, V1, reg(ctx, A0));
        li(ctx, T0, reg(ctx, A0) + 32);
        PSX_GOTO(ctx, 0x80021AC0);
    }
    // lhu v0, 0(v1); andi v0, 0x7FFF; sh v0, 0(v1); addiu v1, 2; bne v1, t0, loop; nop
    PSX_RESUME(0x80021AC0)
    PSX_BLOCK(ctx, 0x80021AC0, 6) {
        SCENE_TRY(lh_at(ctx, V0, V1, 0, false));
        li(ctx, V0, reg(ctx, V0) & 0x7FFF);
        SCENE_TRY(sh_at(ctx, V0, V1, 0));
        li(ctx, V1, reg(ctx, V1) + 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x80021AC0, 0x80021AD8);
    }
    PSX_RESUME(0x80021AD8)
    PSX_BLOCK(ctx, 0x80021AD8, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Colour a2 (low half) into entry a1 (low byte) of the CLUT whose id is a0, through the next
// slot of the ten-slot ring (rectangle and value stay until the queued upload has run); the
// index then moves on modulo 10. No wait.
//@psx routine game_scene::write_clut_entry 0x80021AE0:0xB4
//@psx game 0x80021AE0 game_scene::write_clut_entry
//@psx game-resume 0x80021B4C game_scene::write_clut_entry
void write_clut_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRITE_CLUT_ENTRY)
    PSX_BLOCK(ctx, 0x80021AE0, 27) {
        open_frame(ctx, 24);
        SCENE_TRY(sw_at(ctx, RA, SP, 0x10));
        SCENE_TRY(lw_at(ctx, V1, GP, GP_CLUT_RING_INDEX));
        li(ctx, T0, reg(ctx, V1) << 2);
        la(ctx, T3, RING_VALUES);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T3));
        li(ctx, A2, reg(ctx, A2) & 0xFFFF);
        SCENE_TRY(sw_at(ctx, A2, T0, 0));
        li(ctx, T1, reg(ctx, V1) << 3);
        la(ctx, T3, RING_RECTS);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, T3));
        li(ctx, T2, reg(ctx, A0) & 0x1F);
        li(ctx, T2, reg(ctx, T2) << 4);
        li(ctx, A1, reg(ctx, A1) & 0xFF);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, A1));
        SCENE_TRY(sh_at(ctx, T2, T1, 0));
        li(ctx, A0, reg(ctx, A0) & 0xFFFF);
        li(ctx, A0, reg(ctx, A0) >> 6);
        SCENE_TRY(sh_at(ctx, A0, T1, 2));
        li(ctx, V0, 1);
        SCENE_TRY(sh_at(ctx, V0, T1, 6));
        SCENE_TRY(sh_at(ctx, V0, T1, 4));
        li(ctx, A0, reg(ctx, T1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, T0));
        PSX_CALL(ctx, LOAD_IMAGE, 0x80021B4C);
    }
    // lw v0, index(gp); nop; addiu v0, 1; addiu v1, zero, 10; div v0, v1; (checks); mfhi v0;
    // sw v0, index(gp); lw ra, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x80021B4C)
    PSX_BLOCK(ctx, 0x80021B4C, DIVIDE_CHECKS + 10) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_CLUT_RING_INDEX));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V1, RING_SLOTS);
        div(ctx, V0, V1);
        steps(ctx, DIVIDE_CHECKS);
        mfhi(ctx, V0);
        SCENE_TRY(sw_at(ctx, V0, GP, GP_CLUT_RING_INDEX));
        SCENE_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
