// Textured-quad emitters: the next quad of the current buffer's pool gets its corners from a
// screen rectangle and its texture coordinates from a texture rectangle (by flip mode), is
// transformed (none, rotation, scaling about a point, both, or scaling with a move and an
// off-screen test), takes its texture page and CLUT, is linked into the ordering table and
// counted. Also the texture coordinates alone.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

// TexturedQuad corner coordinates and fields.
constexpr int16_t X0 = 8, Y0 = 10, X1 = 16, Y1 = 18, X2 = 24, Y2 = 26, X3 = 32, Y3 = 34;
constexpr int16_t CLUT = 0x0E, TPAGE = 0x16;
constexpr int16_t TU[4] = {0x0C, 0x14, 0x1C, 0x24};
constexpr int32_t SCREEN_W = 320, SCREEN_H = 240;
constexpr uint32_t FLIP_MODES = 4;

// Estimate: the slot's 40-byte product and the pool base sums.
constexpr uint32_t SLOT_PLAIN = 6;

// lw v0, linked buffer; lw v1, buffer; nop; beq v0, v1; nop
bool load_buffer_indexes(CPUState* ctx)
{
    if (!lw_at(ctx, V0, GP, GP_LINKED_BUFFER) || !lw_at(ctx, V1, GP, GP_BUFFER_INDEX))
        return false;
    steps(ctx, 3);
    return true;
}

// Texture coordinates by flip mode from the registers holding U0, U1, V0, V1 (8 sb, low bytes):
// mode 0 as stored, 1 mirrored left-right, 2 top-bottom, 3 both.
void write_uv(CPUState* ctx, uint32_t quad, uint32_t mode, uint32_t u0, uint32_t u1, uint32_t v0, uint32_t v1)
{
    const bool mirror_u = (mode & 1) != 0, mirror_v = (mode & 2) != 0;
    for (int vertex = 0; vertex < 4; ++vertex) {
        const bool right = ((vertex & 1) != 0) != mirror_u, bottom = (vertex >= 2) != mirror_v;
        sb_at(ctx, right ? u1 : u0, quad, TU[vertex]);
        sb_at(ctx, bottom ? v1 : v0, quad, static_cast<int16_t>(TU[vertex] + 1));
    }
}

// The emitters' form: t0 = U0, t1 = U1, t2 = V0, t3 = V1.
bool write_texture_mode(CPUState* ctx, uint32_t quad, uint32_t mode)
{
    write_uv(ctx, quad, mode, T0, T1, T2, T3);
    return true;
}

// The lone form: a1 = U0, a3 = U1, a2 = V0, v1 = V1 into the quad at a0; 8 sb; jr ra; nop.
bool write_coords(CPUState* ctx, uint32_t mode)
{
    write_uv(ctx, A0, mode, A1, A3, A2, V1);
    steps(ctx, 2);
    return true;
}

// quad := the next slot of the current buffer's pool; corners from the screen rectangle at a0;
// t0-t3 := U0, U1, V0, V1 from the texture rectangle's low bytes at a1; t5 := the flip mode
// (a3's low byte); v0 := 1 when the mode writes texture coordinates.
bool fill_quad(CPUState* ctx, uint32_t quad)
{
    if (!lw_at(ctx, V1, GP, GP_BUFFER_INDEX) || !lw_at(ctx, V0, GP, GP_QUAD_COUNT))
        return false;
    li(ctx, T6, DISPLAY_BUFFER_SIZE);
    mult(ctx, V1, T6);
    mflo(ctx, T6);
    steps(ctx, SLOT_PLAIN);
    li(ctx, T7, reg(ctx, V0) * QUAD_PACKET_SIZE);
    li(ctx, quad, BUFFER_0_QUADS + reg(ctx, T6) + reg(ctx, T7));
    // Corners: right and bottom edges at x + w and y + h.
    if (!lh_at(ctx, T6, A0, 0, false) || !lh_at(ctx, T7, A0, 2, false) || !lh_at(ctx, V0, A0, 4, false) ||
        !lh_at(ctx, V1, A0, 6, false))
        return false;
    li(ctx, V0, reg(ctx, T6) + reg(ctx, V0));
    li(ctx, V1, reg(ctx, T7) + reg(ctx, V1));
    if (!sh_at(ctx, T6, quad, X0) || !sh_at(ctx, T7, quad, Y0) || !sh_at(ctx, V0, quad, X1) ||
        !sh_at(ctx, T7, quad, Y1) || !sh_at(ctx, T6, quad, X2) || !sh_at(ctx, V1, quad, Y2) ||
        !sh_at(ctx, V0, quad, X3) || !sh_at(ctx, V1, quad, Y3))
        return false;
    rk::lb(ctx, T0, A1, 0, false);
    rk::lb(ctx, T2, A1, 2, false);
    rk::lb(ctx, T1, A1, 4, false);
    rk::lb(ctx, T3, A1, 6, false);
    li(ctx, T1, reg(ctx, T0) + reg(ctx, T1) - 1);
    li(ctx, T3, reg(ctx, T2) + reg(ctx, T3) - 1);
    li(ctx, T5, reg(ctx, A3) & 0xFF);
    li(ctx, V0, reg(ctx, T5) < FLIP_MODES ? 1 : 0);
    steps(ctx, 2);
    return true;
}

// lh dx/dy already in the register: lh v0, off(s0); addu v0, d; sh v0, off(s0)
bool move_coordinate(CPUState* ctx, int16_t offset, uint32_t delta)
{
    if (!lh_at(ctx, V0, S0, offset, false))
        return false;
    li(ctx, V0, reg(ctx, V0) + reg(ctx, delta));
    return sh_at(ctx, V0, S0, offset);
}

// tpage := half +2 of the texture reference, then clut := half +0 (4 instructions).
bool store_texture_reference(CPUState* ctx, uint32_t quad, uint32_t reference)
{
    return lh_at(ctx, V0, reference, 2, false) && sh_at(ctx, V0, quad, TPAGE) &&
           lh_at(ctx, V0, reference, 0, false) && sh_at(ctx, V0, quad, CLUT);
}

// a0 := the current buffer's ordering-table entry for the OT index (signed half) at sp + slot
// (10 instructions).
bool ot_entry_address(CPUState* ctx, int16_t slot)
{
    if (!lh_at(ctx, T6, SP, slot, true) || !lw_at(ctx, V1, GP, GP_BUFFER_INDEX))
        return false;
    li(ctx, T7, DISPLAY_BUFFER_SIZE);
    mult(ctx, V1, T7);
    mflo(ctx, V0);
    la(ctx, V1, BUFFER_0_OT);
    li(ctx, T6, reg(ctx, T6) << 2);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
    li(ctx, A0, reg(ctx, V0) + reg(ctx, T6));
    return true;
}

// quad count + 1 (read afresh), then the linked buffer := the buffer index (5 instructions).
bool commit_quad(CPUState* ctx)
{
    if (!lw_at(ctx, V0, GP, GP_QUAD_COUNT))
        return false;
    li(ctx, V0, reg(ctx, V0) + 1);
    return sw_at(ctx, V0, GP, GP_QUAD_COUNT) && lw_at(ctx, V1, GP, GP_BUFFER_INDEX) &&
           sw_at(ctx, V1, GP, GP_LINKED_BUFFER);
}

} // namespace

// Texture coordinates alone into the quad at a0: U0 = a1, U1 = a1 + a3 - 1, V0 = a2,
// V1 = a2 + h - 1 (h the word at sp+0x10) by the flip mode (byte at sp+0x14); modes 4 and up
// write nothing. Changes only v0, v1, a3 and t0.
//@psx routine game_scene::write_texture_coords 0x8001D2F4:0xF8
//@psx game 0x8001D2F4 game_scene::write_texture_coords
//@psx game-resume 0x8001D318 game_scene::write_texture_coords
//@psx game-resume 0x8001D330 game_scene::write_texture_coords
//@psx game-resume 0x8001D358 game_scene::write_texture_coords
//@psx game-resume 0x8001D380 game_scene::write_texture_coords
//@psx game-resume 0x8001D3A8 game_scene::write_texture_coords
//@psx game-resume 0x8001D3D0 game_scene::write_texture_coords
void write_texture_coords(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRITE_TEXTURE_COORDS)
    // lw v1, 0x10(sp); lbu t0, 0x14(sp); addu a3, a1; addiu a3, -1; addu v1, a2; addiu v1, -1;
    // sltiu v0, t0, 4; beqz v0, out; nop
    PSX_BLOCK(ctx, 0x8001D2F4, 9) {
        SCENE_TRY(lw_at(ctx, V1, SP, 0x10));
        rk::lb(ctx, T0, SP, 0x14, false);
        li(ctx, A3, reg(ctx, A3) + reg(ctx, A1));
        li(ctx, A3, reg(ctx, A3) - 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A2));
        li(ctx, V1, reg(ctx, V1) - 1);
        li(ctx, V0, reg(ctx, T0) < FLIP_MODES ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001D3D0, 0x8001D318);
    }
    // The mode's table entry: sll v0, t0, 2; lui; addu; lw; jr v0; nop
    PSX_RESUME(0x8001D318)
    PSX_BLOCK(ctx, 0x8001D318, 6) {
        steps(ctx, 6);
        switch (reg(ctx, T0)) {
        case 0: PSX_GOTO(ctx, 0x8001D330);
        case 1: PSX_GOTO(ctx, 0x8001D358);
        case 2: PSX_GOTO(ctx, 0x8001D380);
        default: PSX_GOTO(ctx, 0x8001D3A8);
        }
    }
    PSX_RESUME(0x8001D330)
    PSX_BLOCK(ctx, 0x8001D330, 10) {
        SCENE_TRY(write_coords(ctx, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8001D358)
    PSX_BLOCK(ctx, 0x8001D358, 10) {
        SCENE_TRY(write_coords(ctx, 1));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8001D380)
    PSX_BLOCK(ctx, 0x8001D380, 10) {
        SCENE_TRY(write_coords(ctx, 2));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8001D3A8)
    PSX_BLOCK(ctx, 0x8001D3A8, 10) {
        SCENE_TRY(write_coords(ctx, 3));
        PSX_RETURN(ctx, RA);
    }
    // jr ra; nop
    PSX_RESUME(0x8001D3D0)
    PSX_BLOCK(ctx, 0x8001D3D0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The textured quad as given.
//@psx routine game_scene::emit_quad 0x8001D3EC:0x25C
//@psx game 0x8001D3EC game_scene::emit_quad
//@psx game-resume 0x8001D408 game_scene::emit_quad
//@psx game-resume 0x8001D418 game_scene::emit_quad
//@psx game-resume 0x8001D4AC game_scene::emit_quad
//@psx game-resume 0x8001D4C4 game_scene::emit_quad
//@psx game-resume 0x8001D4EC game_scene::emit_quad
//@psx game-resume 0x8001D514 game_scene::emit_quad
//@psx game-resume 0x8001D53C game_scene::emit_quad
//@psx game-resume 0x8001D564 game_scene::emit_quad
//@psx game-resume 0x8001D620 game_scene::emit_quad
//@psx game-resume 0x8001D634 game_scene::emit_quad
void emit_quad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001D3EC)
    PSX_BLOCK(ctx, 0x8001D3EC, 7) {
        open_frame(ctx, 24);
        SCENE_TRY(save_regs(ctx, here(), 0x00000010, {RA}));
        SCENE_TRY(load_buffer_indexes(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001D418, 0x8001D408);
    }
    PSX_RESUME(0x8001D408)
    PSX_BLOCK(ctx, 0x8001D408, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001D418);
    }
    PSX_RESUME(0x8001D418)
    PSX_BLOCK(ctx, 0x8001D418, 37) {
        SCENE_TRY(fill_quad(ctx, T4));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001D564, 0x8001D4AC);
    }
    PSX_RESUME(0x8001D4AC)
    PSX_BLOCK(ctx, 0x8001D4AC, 6) {
        steps(ctx, 6);
        switch (reg(ctx, T5)) {
        case 0: PSX_GOTO(ctx, 0x8001D4C4);
        case 1: PSX_GOTO(ctx, 0x8001D4EC);
        case 2: PSX_GOTO(ctx, 0x8001D514);
        default: PSX_GOTO(ctx, 0x8001D53C);
        }
    }
    PSX_RESUME(0x8001D4C4)
    PSX_BLOCK(ctx, 0x8001D4C4, 10) {
        SCENE_TRY(write_texture_mode(ctx, T4, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D564);
    }
    PSX_RESUME(0x8001D4EC)
    PSX_BLOCK(ctx, 0x8001D4EC, 10) {
        SCENE_TRY(write_texture_mode(ctx, T4, 1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D564);
    }
    PSX_RESUME(0x8001D514)
    PSX_BLOCK(ctx, 0x8001D514, 10) {
        SCENE_TRY(write_texture_mode(ctx, T4, 2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D564);
    }
    PSX_RESUME(0x8001D53C)
    PSX_BLOCK(ctx, 0x8001D53C, 10) {
        SCENE_TRY(write_texture_mode(ctx, T4, 3));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D564);
    }
    PSX_RESUME(0x8001D564)
    // Texture page, then CLUT; link into the current buffer's table entry (OT index at the
    // caller's sp+0x10); jal link; move a1, t4
    PSX_BLOCK(ctx, 0x8001D564, 47) {
        steps(ctx, 31);
        SCENE_TRY(store_texture_reference(ctx, T4, A2));
        SCENE_TRY(ot_entry_address(ctx, 0x00000028));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, T4));
        PSX_CALL(ctx, LINK_PACKET, 0x8001D620);
    }
    PSX_RESUME(0x8001D620)
    PSX_BLOCK(ctx, 0x8001D620, 5) {
        SCENE_TRY(commit_quad(ctx));
        PSX_GOTO(ctx, 0x8001D634);
    }
    PSX_RESUME(0x8001D634)
    // restore ra; jr ra; addiu sp, 24
    PSX_BLOCK(ctx, 0x8001D634, 3) {
        SCENE_TRY(load_regs(ctx, here(), 0x00000010, {RA}));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The textured quad rotated about its centre by the angle at the caller's sp+0x14.
//@psx routine game_scene::emit_rotated_quad 0x8001D648:0x288
//@psx game 0x8001D648 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D674 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D684 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D718 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D730 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D758 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D780 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D7A8 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D7D0 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D848 game_scene::emit_rotated_quad
//@psx game-resume 0x8001D89C game_scene::emit_rotated_quad
//@psx game-resume 0x8001D8B0 game_scene::emit_rotated_quad
void emit_rotated_quad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001D648)
    PSX_BLOCK(ctx, 0x8001D648, 11) {
        open_frame(ctx, 32);
        SCENE_TRY(save_regs(ctx, here(), 0x00000010, {S0, S1, S2, RA}));
        li(ctx, S1, reg(ctx, A2));
        SCENE_TRY(load_buffer_indexes(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001D684, 0x8001D674);
    }
    PSX_RESUME(0x8001D674)
    PSX_BLOCK(ctx, 0x8001D674, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001D684);
    }
    PSX_RESUME(0x8001D684)
    PSX_BLOCK(ctx, 0x8001D684, 37) {
        SCENE_TRY(fill_quad(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001D7D0, 0x8001D718);
    }
    PSX_RESUME(0x8001D718)
    PSX_BLOCK(ctx, 0x8001D718, 6) {
        steps(ctx, 6);
        switch (reg(ctx, T5)) {
        case 0: PSX_GOTO(ctx, 0x8001D730);
        case 1: PSX_GOTO(ctx, 0x8001D758);
        case 2: PSX_GOTO(ctx, 0x8001D780);
        default: PSX_GOTO(ctx, 0x8001D7A8);
        }
    }
    PSX_RESUME(0x8001D730)
    PSX_BLOCK(ctx, 0x8001D730, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D7D0);
    }
    PSX_RESUME(0x8001D758)
    PSX_BLOCK(ctx, 0x8001D758, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D7D0);
    }
    PSX_RESUME(0x8001D780)
    PSX_BLOCK(ctx, 0x8001D780, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D7D0);
    }
    PSX_RESUME(0x8001D7A8)
    PSX_BLOCK(ctx, 0x8001D7A8, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 3));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001D7D0);
    }
    PSX_RESUME(0x8001D7D0)
    // lh a1, angle; move a0, s0; ... jal rotate; nop
    PSX_BLOCK(ctx, 0x8001D7D0, 30) {
        steps(ctx, 26);
        SCENE_TRY(lh_at(ctx, A1, SP, 0x00000034, true));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL(ctx, ROTATE_QUAD, 0x8001D848);
    }
    PSX_RESUME(0x8001D848)
    // Texture page, then CLUT; link into the current buffer's table entry (OT index at the
    // caller's sp+0x10); jal link; move a1, s0
    PSX_BLOCK(ctx, 0x8001D848, 21) {
        steps(ctx, 5);
        SCENE_TRY(store_texture_reference(ctx, S0, S1));
        SCENE_TRY(ot_entry_address(ctx, 0x00000030));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x8001D89C);
    }
    PSX_RESUME(0x8001D89C)
    PSX_BLOCK(ctx, 0x8001D89C, 5) {
        SCENE_TRY(commit_quad(ctx));
        PSX_GOTO(ctx, 0x8001D8B0);
    }
    PSX_RESUME(0x8001D8B0)
    // restore s0, s1, s2, ra; jr ra; addiu sp, 32
    PSX_BLOCK(ctx, 0x8001D8B0, 6) {
        SCENE_TRY(load_regs(ctx, here(), 0x00000010, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The textured quad scaled about the centre point (caller's sp+0x18, scale +0x1C), then
// rotated by the angle at +0x14.
//@psx routine game_scene::emit_scaled_rotated_quad 0x8001D8D0:0x2B0
//@psx game 0x8001D8D0 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001D900 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001D910 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001D9A4 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001D9BC game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001D9E4 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001DA0C game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001DA34 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001DA5C game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001DAE4 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001DAF4 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001DB48 game_scene::emit_scaled_rotated_quad
//@psx game-resume 0x8001DB5C game_scene::emit_scaled_rotated_quad
void emit_scaled_rotated_quad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001D8D0)
    PSX_BLOCK(ctx, 0x8001D8D0, 12) {
        open_frame(ctx, 40);
        SCENE_TRY(save_regs(ctx, here(), 0x00000010, {S0, S1, S2, S3, RA}));
        li(ctx, S1, reg(ctx, A2));
        SCENE_TRY(load_buffer_indexes(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001D910, 0x8001D900);
    }
    PSX_RESUME(0x8001D900)
    PSX_BLOCK(ctx, 0x8001D900, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001D910);
    }
    PSX_RESUME(0x8001D910)
    PSX_BLOCK(ctx, 0x8001D910, 37) {
        SCENE_TRY(fill_quad(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001DA5C, 0x8001D9A4);
    }
    PSX_RESUME(0x8001D9A4)
    PSX_BLOCK(ctx, 0x8001D9A4, 6) {
        steps(ctx, 6);
        switch (reg(ctx, T5)) {
        case 0: PSX_GOTO(ctx, 0x8001D9BC);
        case 1: PSX_GOTO(ctx, 0x8001D9E4);
        case 2: PSX_GOTO(ctx, 0x8001DA0C);
        default: PSX_GOTO(ctx, 0x8001DA34);
        }
    }
    PSX_RESUME(0x8001D9BC)
    PSX_BLOCK(ctx, 0x8001D9BC, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DA5C);
    }
    PSX_RESUME(0x8001D9E4)
    PSX_BLOCK(ctx, 0x8001D9E4, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DA5C);
    }
    PSX_RESUME(0x8001DA0C)
    PSX_BLOCK(ctx, 0x8001DA0C, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DA5C);
    }
    PSX_RESUME(0x8001DA34)
    PSX_BLOCK(ctx, 0x8001DA34, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 3));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DA5C);
    }
    PSX_RESUME(0x8001DA5C)
    // lw v0, centre; lh a3, scale; lh a0, 0(v0); lh a1, 2(v0); move a2, s0; jal scale; nop
    PSX_BLOCK(ctx, 0x8001DA5C, 34) {
        steps(ctx, 27);
        SCENE_TRY(lw_at(ctx, V0, SP, 0x00000040));
        SCENE_TRY(lh_at(ctx, A3, SP, 0x00000044, true));
        SCENE_TRY(lh_at(ctx, A0, V0, 0, true));
        SCENE_TRY(lh_at(ctx, A1, V0, 2, true));
        li(ctx, A2, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL(ctx, SCALE_QUAD, 0x8001DAE4);
    }
    PSX_RESUME(0x8001DAE4)
    // lh a1, angle; move a0, s0; jal rotate; nop
    PSX_BLOCK(ctx, 0x8001DAE4, 4) {
        SCENE_TRY(lh_at(ctx, A1, SP, 0x0000003C, true));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL(ctx, ROTATE_QUAD, 0x8001DAF4);
    }
    PSX_RESUME(0x8001DAF4)
    // Texture page, then CLUT; link into the current buffer's table entry (OT index at the
    // caller's sp+0x10); jal link; move a1, s0
    PSX_BLOCK(ctx, 0x8001DAF4, 21) {
        steps(ctx, 5);
        SCENE_TRY(store_texture_reference(ctx, S0, S1));
        SCENE_TRY(ot_entry_address(ctx, 0x00000038));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x8001DB48);
    }
    PSX_RESUME(0x8001DB48)
    PSX_BLOCK(ctx, 0x8001DB48, 5) {
        SCENE_TRY(commit_quad(ctx));
        PSX_GOTO(ctx, 0x8001DB5C);
    }
    PSX_RESUME(0x8001DB5C)
    // restore s0, s1, s2, s3, ra; jr ra; addiu sp, 40
    PSX_BLOCK(ctx, 0x8001DB5C, 7) {
        SCENE_TRY(load_regs(ctx, here(), 0x00000010, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The textured quad scaled about the centre point (caller's sp+0x14, scale +0x18).
//@psx routine game_scene::emit_scaled_quad 0x8001DB80:0x294
//@psx game 0x8001DB80 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DBAC game_scene::emit_scaled_quad
//@psx game-resume 0x8001DBBC game_scene::emit_scaled_quad
//@psx game-resume 0x8001DC50 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DC68 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DC90 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DCB8 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DCE0 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DD08 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DD8C game_scene::emit_scaled_quad
//@psx game-resume 0x8001DDE0 game_scene::emit_scaled_quad
//@psx game-resume 0x8001DDF4 game_scene::emit_scaled_quad
void emit_scaled_quad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001DB80)
    PSX_BLOCK(ctx, 0x8001DB80, 11) {
        open_frame(ctx, 32);
        SCENE_TRY(save_regs(ctx, here(), 0x00000010, {S0, S1, S2, RA}));
        li(ctx, S1, reg(ctx, A2));
        SCENE_TRY(load_buffer_indexes(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001DBBC, 0x8001DBAC);
    }
    PSX_RESUME(0x8001DBAC)
    PSX_BLOCK(ctx, 0x8001DBAC, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001DBBC);
    }
    PSX_RESUME(0x8001DBBC)
    PSX_BLOCK(ctx, 0x8001DBBC, 37) {
        SCENE_TRY(fill_quad(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001DD08, 0x8001DC50);
    }
    PSX_RESUME(0x8001DC50)
    PSX_BLOCK(ctx, 0x8001DC50, 6) {
        steps(ctx, 6);
        switch (reg(ctx, T5)) {
        case 0: PSX_GOTO(ctx, 0x8001DC68);
        case 1: PSX_GOTO(ctx, 0x8001DC90);
        case 2: PSX_GOTO(ctx, 0x8001DCB8);
        default: PSX_GOTO(ctx, 0x8001DCE0);
        }
    }
    PSX_RESUME(0x8001DC68)
    PSX_BLOCK(ctx, 0x8001DC68, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DD08);
    }
    PSX_RESUME(0x8001DC90)
    PSX_BLOCK(ctx, 0x8001DC90, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DD08);
    }
    PSX_RESUME(0x8001DCB8)
    PSX_BLOCK(ctx, 0x8001DCB8, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DD08);
    }
    PSX_RESUME(0x8001DCE0)
    PSX_BLOCK(ctx, 0x8001DCE0, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 3));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DD08);
    }
    PSX_RESUME(0x8001DD08)
    // lw v0, centre; lh a3, scale; lh a0, 0(v0); lh a1, 2(v0); move a2, s0; jal scale; nop
    PSX_BLOCK(ctx, 0x8001DD08, 33) {
        steps(ctx, 26);
        SCENE_TRY(lw_at(ctx, V0, SP, 0x00000034));
        SCENE_TRY(lh_at(ctx, A3, SP, 0x00000038, true));
        SCENE_TRY(lh_at(ctx, A0, V0, 0, true));
        SCENE_TRY(lh_at(ctx, A1, V0, 2, true));
        li(ctx, A2, reg(ctx, S0));
        steps(ctx, 2);
        PSX_CALL(ctx, SCALE_QUAD, 0x8001DD8C);
    }
    PSX_RESUME(0x8001DD8C)
    // Texture page, then CLUT; link into the current buffer's table entry (OT index at the
    // caller's sp+0x10); jal link; move a1, s0
    PSX_BLOCK(ctx, 0x8001DD8C, 21) {
        steps(ctx, 5);
        SCENE_TRY(store_texture_reference(ctx, S0, S1));
        SCENE_TRY(ot_entry_address(ctx, 0x00000030));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x8001DDE0);
    }
    PSX_RESUME(0x8001DDE0)
    PSX_BLOCK(ctx, 0x8001DDE0, 5) {
        SCENE_TRY(commit_quad(ctx));
        PSX_GOTO(ctx, 0x8001DDF4);
    }
    PSX_RESUME(0x8001DDF4)
    // restore s0, s1, s2, ra; jr ra; addiu sp, 32
    PSX_BLOCK(ctx, 0x8001DDF4, 6) {
        SCENE_TRY(load_regs(ctx, here(), 0x00000010, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The textured quad scaled about (0, 0) (caller's sp+0x14), moved by dx, dy (+0x18, +0x1C)
// and dropped, uncounted, when vertex 0/1 or 0/2 lie off the 320x240 screen.
//@psx routine game_scene::emit_moved_quad 0x8001DE14:0x334
//@psx game 0x8001DE14 game_scene::emit_moved_quad
//@psx game-resume 0x8001DE48 game_scene::emit_moved_quad
//@psx game-resume 0x8001DE58 game_scene::emit_moved_quad
//@psx game-resume 0x8001DEEC game_scene::emit_moved_quad
//@psx game-resume 0x8001DF04 game_scene::emit_moved_quad
//@psx game-resume 0x8001DF2C game_scene::emit_moved_quad
//@psx game-resume 0x8001DF54 game_scene::emit_moved_quad
//@psx game-resume 0x8001DF7C game_scene::emit_moved_quad
//@psx game-resume 0x8001DFA4 game_scene::emit_moved_quad
//@psx game-resume 0x8001E02C game_scene::emit_moved_quad
//@psx game-resume 0x8001E054 game_scene::emit_moved_quad
//@psx game-resume 0x8001E064 game_scene::emit_moved_quad
//@psx game-resume 0x8001E08C game_scene::emit_moved_quad
//@psx game-resume 0x8001E09C game_scene::emit_moved_quad
//@psx game-resume 0x8001E0CC game_scene::emit_moved_quad
//@psx game-resume 0x8001E10C game_scene::emit_moved_quad
//@psx game-resume 0x8001E120 game_scene::emit_moved_quad
void emit_moved_quad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001DE14)
    PSX_BLOCK(ctx, 0x8001DE14, 13) {
        open_frame(ctx, 40);
        SCENE_TRY(save_regs(ctx, here(), 0x00000010, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S1, reg(ctx, A2));
        SCENE_TRY(load_buffer_indexes(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8001DE58, 0x8001DE48);
    }
    PSX_RESUME(0x8001DE48)
    PSX_BLOCK(ctx, 0x8001DE48, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001DE58);
    }
    PSX_RESUME(0x8001DE58)
    PSX_BLOCK(ctx, 0x8001DE58, 37) {
        SCENE_TRY(fill_quad(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001DFA4, 0x8001DEEC);
    }
    PSX_RESUME(0x8001DEEC)
    PSX_BLOCK(ctx, 0x8001DEEC, 6) {
        steps(ctx, 6);
        switch (reg(ctx, T5)) {
        case 0: PSX_GOTO(ctx, 0x8001DF04);
        case 1: PSX_GOTO(ctx, 0x8001DF2C);
        case 2: PSX_GOTO(ctx, 0x8001DF54);
        default: PSX_GOTO(ctx, 0x8001DF7C);
        }
    }
    PSX_RESUME(0x8001DF04)
    PSX_BLOCK(ctx, 0x8001DF04, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DFA4);
    }
    PSX_RESUME(0x8001DF2C)
    PSX_BLOCK(ctx, 0x8001DF2C, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DFA4);
    }
    PSX_RESUME(0x8001DF54)
    PSX_BLOCK(ctx, 0x8001DF54, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DFA4);
    }
    PSX_RESUME(0x8001DF7C)
    PSX_BLOCK(ctx, 0x8001DF7C, 10) {
        SCENE_TRY(write_texture_mode(ctx, S0, 3));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001DFA4);
    }
    PSX_RESUME(0x8001DFA4)
    // lh s3, dx; lh s4, dy; move a0, zero; move a1, zero; lh a3, scale; jal scale; move a2, s0
    PSX_BLOCK(ctx, 0x8001DFA4, 34) {
        steps(ctx, 27);
        SCENE_TRY(lh_at(ctx, S3, SP, 0x00000040, true));
        SCENE_TRY(lh_at(ctx, S4, SP, 0x00000044, true));
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        SCENE_TRY(lh_at(ctx, A3, SP, 0x0000003C, true));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S0));
        PSX_CALL(ctx, SCALE_QUAD, 0x8001E02C);
    }
    PSX_RESUME(0x8001E02C)
    // x0 += dx stored, x1 + dx stored; x0 (signed, read back) >= 320 drops
    PSX_BLOCK(ctx, 0x8001E02C, 10) {
        SCENE_TRY(move_coordinate(ctx, X0, S3));
        SCENE_TRY(move_coordinate(ctx, X1, S3));
        SCENE_TRY(lh_at(ctx, V0, S0, X0, true));
        li(ctx, V0, sreg(ctx, V0) < SCREEN_W ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001E120, 0x8001E054);
    }
    PSX_RESUME(0x8001E054)
    // x1 <= 0 drops
    PSX_BLOCK(ctx, 0x8001E054, 4) {
        SCENE_TRY(lh_at(ctx, V0, S0, X1, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x8001E120, 0x8001E064);
    }
    PSX_RESUME(0x8001E064)
    // y0 += dy stored, y2 + dy stored; y0 >= 240 drops
    PSX_BLOCK(ctx, 0x8001E064, 10) {
        SCENE_TRY(move_coordinate(ctx, Y0, S4));
        SCENE_TRY(move_coordinate(ctx, Y2, S4));
        SCENE_TRY(lh_at(ctx, V0, S0, Y0, true));
        li(ctx, V0, sreg(ctx, V0) < SCREEN_H ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001E120, 0x8001E08C);
    }
    PSX_RESUME(0x8001E08C)
    // y2 <= 0 drops
    PSX_BLOCK(ctx, 0x8001E08C, 4) {
        SCENE_TRY(lh_at(ctx, V0, S0, Y2, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x8001E120, 0x8001E09C);
    }
    PSX_RESUME(0x8001E09C)
    // y1 += dy, x2 += dx, x3 += dx, y3 += dy
    PSX_BLOCK(ctx, 0x8001E09C, 12) {
        SCENE_TRY(move_coordinate(ctx, Y1, S4));
        SCENE_TRY(move_coordinate(ctx, X2, S3));
        SCENE_TRY(move_coordinate(ctx, X3, S3));
        SCENE_TRY(move_coordinate(ctx, Y3, S4));
        PSX_GOTO(ctx, 0x8001E0CC);
    }
    PSX_RESUME(0x8001E0CC)
    // Texture page, then CLUT; link into the current buffer's table entry (OT index at the
    // caller's sp+0x10); jal link; move a1, s0
    PSX_BLOCK(ctx, 0x8001E0CC, 16) {
        steps(ctx, 0);
        SCENE_TRY(store_texture_reference(ctx, S0, S1));
        SCENE_TRY(ot_entry_address(ctx, 0x00000038));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x8001E10C);
    }
    PSX_RESUME(0x8001E10C)
    PSX_BLOCK(ctx, 0x8001E10C, 5) {
        SCENE_TRY(commit_quad(ctx));
        PSX_GOTO(ctx, 0x8001E120);
    }
    PSX_RESUME(0x8001E120)
    // restore s0, s1, s2, s3, s4, ra; jr ra; addiu sp, 40
    PSX_BLOCK(ctx, 0x8001E120, 8) {
        SCENE_TRY(load_regs(ctx, here(), 0x00000010, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
