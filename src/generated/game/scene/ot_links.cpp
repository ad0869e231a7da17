// Ordering-table links and the per-frame pool counters of the display buffers, and the
// anchored (optionally mirrored) screen position of a picture.
#include "scene.h"

namespace game_scene {

using namespace rk;

// Clears the pool counters when the buffer changed, links the packet a1 into entry a0 (low 16
// bits, signed) of the current buffer's ordering table, records the buffer index.
//@psx routine game_scene::link_into_ot 0x8001F400:0x84
//@psx game 0x8001F400 game_scene::link_into_ot
//@psx game-resume 0x8001F424 game_scene::link_into_ot
//@psx game-resume 0x8001F434 game_scene::link_into_ot
//@psx game-resume 0x8001F464 game_scene::link_into_ot
void link_into_ot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LINK_INTO_OT)
    // addiu sp, -24; sw ra, 16(sp); lw v1, buffer(gp); lw v0, linked(gp); nop; nop;
    // beq v1, v0, link; sll a0, a0, 16; nop
    PSX_BLOCK(ctx, 0x8001F400, 9) {
        open_frame(ctx, 24);
        SCENE_TRY(sw_at(ctx, RA, SP, 16));
        SCENE_TRY(lw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        SCENE_TRY(lw_at(ctx, V0, GP, GP_LINKED_BUFFER));
        steps(ctx, 3);
        li(ctx, A0, reg(ctx, A0) << 16);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8001F434, 0x8001F424);
    }
    PSX_RESUME(0x8001F424)
    PSX_BLOCK(ctx, 0x8001F424, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001F434);
    }
    // sra a0, 16; sll a0, 2; addiu t0, zero, 0x3DE8; mult v1, t0; mflo v0; nop;
    // lui v1; addiu v1 (buffer 0's table); addu v0, v1; addu a0, v0, a0; jal link; nop
    PSX_RESUME(0x8001F434)
    PSX_BLOCK(ctx, 0x8001F434, 12) {
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        li(ctx, A0, reg(ctx, A0) << 2);
        li(ctx, T0, DISPLAY_BUFFER_SIZE);
        mult(ctx, V1, T0);
        mflo(ctx, V0);
        steps(ctx, 1);
        la(ctx, V1, BUFFER_0_OT);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, V0) + reg(ctx, A0));
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_PACKET, 0x8001F464);
    }
    // lw v0, buffer(gp); lw ra, 16(sp); nop; sw v0, linked(gp); jr ra; addiu sp, 24
    PSX_RESUME(0x8001F464)
    PSX_BLOCK(ctx, 0x8001F464, 6) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        SCENE_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 1);
        SCENE_TRY(sw_at(ctx, V0, GP, GP_LINKED_BUFFER));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The next 40-byte quad packet of the current buffer's pool; clears the counters when the
// buffer changed but does not record the buffer index.
//@psx routine game_scene::next_quad_packet 0x8001F484:0x74
//@psx game 0x8001F484 game_scene::next_quad_packet
//@psx game-resume 0x8001F498 game_scene::next_quad_packet
//@psx game-resume 0x8001F4A8 game_scene::next_quad_packet
void next_quad_packet(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NEXT_QUAD)
    // lw v1, buffer(gp); lw v0, linked(gp); nop; beq v1, v0, take; nop
    PSX_BLOCK(ctx, 0x8001F484, 5) {
        SCENE_TRY(lw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        SCENE_TRY(lw_at(ctx, V0, GP, GP_LINKED_BUFFER));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8001F4A8, 0x8001F498);
    }
    PSX_RESUME(0x8001F498)
    PSX_BLOCK(ctx, 0x8001F498, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001F4A8);
    }
    // lw v0, quads(gp); addiu t0, zero, 0x3DE8; mult v1, t0; addiu a0, v0, 1; sw a0, quads(gp);
    // sll t1, v0, 2; addu t1, v0; sll t1, 3; mflo v1; lui t2; addiu t2 (buffer 0's pool);
    // addu v0, v1, t2; jr ra; addu v0, t1
    PSX_RESUME(0x8001F4A8)
    PSX_BLOCK(ctx, 0x8001F4A8, 14) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_QUAD_COUNT));
        li(ctx, T0, DISPLAY_BUFFER_SIZE);
        mult(ctx, V1, T0);
        li(ctx, A0, reg(ctx, V0) + 1);
        SCENE_TRY(sw_at(ctx, A0, GP, GP_QUAD_COUNT));
        li(ctx, T1, reg(ctx, V0) << 2);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, V0));
        li(ctx, T1, reg(ctx, T1) << 3);
        mflo(ctx, V1);
        la(ctx, T2, BUFFER_0_QUADS);
        li(ctx, V0, reg(ctx, V1) + reg(ctx, T2));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Screen position of the top-left corner of a picture anchored at a position (a1, two words
// with 8 fraction bits) relative to the view, into the halves at a2; a3 = anchor x, anchor y,
// width. Mode (a0 low half) exactly 0x2000 mirrors about the position and returns the shift.
// s0 = position, s1 = result, s2 = anchor record, s3 = mode, s4 = x, s5 = y.
//@psx shared game_scene::anchored_position 0x8001F4F8 0x8001F608 0x8001F4F8:0x110 0x8001F608:0x110
//@psx game 0x8001F4F8 game_scene::anchored_position
//@psx game-resume 0x8001F530 game_scene::anchored_position
//@psx game-resume 0x8001F53C game_scene::anchored_position
//@psx game-resume 0x8001F550 game_scene::anchored_position
//@psx game-resume 0x8001F560 game_scene::anchored_position
//@psx game-resume 0x8001F58C game_scene::anchored_position
//@psx game-resume 0x8001F5B8 game_scene::anchored_position
//@psx game 0x8001F608 game_scene::anchored_position
//@psx game-resume 0x8001F640 game_scene::anchored_position
//@psx game-resume 0x8001F64C game_scene::anchored_position
//@psx game-resume 0x8001F660 game_scene::anchored_position
//@psx game-resume 0x8001F670 game_scene::anchored_position
//@psx game-resume 0x8001F69C game_scene::anchored_position
//@psx game-resume 0x8001F6C8 game_scene::anchored_position
void anchored_position(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8001F4F8, 0x8001F608)
    // addiu sp, -40; sw ra, s5-s0; move s0, a1; move s1, a2; move s2, a3; move s3, a0;
    // jal to_pixels; lw a0, 0(a1)
    PSX_BLOCK(ctx, PSX_AT(0x8001F4F8), 14) {
        open_frame(ctx, 40);
        SCENE_TRY(save_regs(ctx, here(), 12, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S0, reg(ctx, A1));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, S2, reg(ctx, A3));
        li(ctx, S3, reg(ctx, A0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, A1, 0));
        PSX_CALL(ctx, TO_PIXELS, PSX_AT(0x8001F530));
    }
    // move s4, v0; jal to_pixels; lw a0, 4(s0)
    PSX_RESUME(0x8001F530)
    PSX_BLOCK(ctx, PSX_AT(0x8001F530), 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S0, 4));
        PSX_CALL(ctx, TO_PIXELS, PSX_AT(0x8001F53C));
    }
    // move s5, v0; lui t0; lw a0, view x(t0); jal to_pixels; nop
    PSX_RESUME(0x8001F53C)
    PSX_BLOCK(ctx, PSX_AT(0x8001F53C), 5) {
        li(ctx, S5, reg(ctx, V0));
        li(ctx, T0, hi_part(VIEW));
        SCENE_TRY(lw_at(ctx, A0, T0, lo_part(VIEW)));
        steps(ctx, 2);
        PSX_CALL(ctx, TO_PIXELS, PSX_AT(0x8001F550));
    }
    // subu s4, s4, v0; lui t0; jal to_pixels; lw a0, view y(t0)
    PSX_RESUME(0x8001F550)
    PSX_BLOCK(ctx, PSX_AT(0x8001F550), 4) {
        li(ctx, S4, reg(ctx, S4) - reg(ctx, V0));
        li(ctx, T0, hi_part(VIEW));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, T0, lo_part(VIEW + 4)));
        PSX_CALL(ctx, TO_PIXELS, PSX_AT(0x8001F560));
    }
    // subu s5, s5, v0; lhu t0, 0(s2); lhu t1, 2(s2); subu t2, s4, t0; sh t2, 0(s1);
    // subu t3, s5, t1; sh t3, 2(s1); andi t4, s3, 0xFFFF; addiu t5, zero, 0x2000;
    // bne t4, t5, out; move v0, zero
    PSX_RESUME(0x8001F560)
    PSX_BLOCK(ctx, PSX_AT(0x8001F560), 11) {
        li(ctx, S5, reg(ctx, S5) - reg(ctx, V0));
        SCENE_TRY(lh_at(ctx, T0, S2, 0, false));
        SCENE_TRY(lh_at(ctx, T1, S2, 2, false));
        li(ctx, T2, reg(ctx, S4) - reg(ctx, T0));
        SCENE_TRY(sh_at(ctx, T2, S1, 0));
        li(ctx, T3, reg(ctx, S5) - reg(ctx, T1));
        SCENE_TRY(sh_at(ctx, T3, S1, 2));
        li(ctx, T4, reg(ctx, S3) & 0xFFFF);
        li(ctx, T5, 0x2000);
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, T5), 0x8001F5B8, 0x8001F58C);
    }
    // Mirrored: s = w / 2 (toward zero) - anchor x; x half -= 2s.
    // lh t0, 4(s2); lhu t1, 0(s2); srl t2, t0, 31; addu t2, t0; sra t2, 1; subu t2, t1;
    // andi v0, t2, 0xFFFF; lhu t3, 0(s1); sll t4, v0, 1; subu t3, t4; sh t3, 0(s1)
    PSX_RESUME(0x8001F58C)
    PSX_BLOCK(ctx, PSX_AT(0x8001F58C), 11) {
        SCENE_TRY(lh_at(ctx, T0, S2, 4, true));
        SCENE_TRY(lh_at(ctx, T1, S2, 0, false));
        li(ctx, T2, reg(ctx, T0) >> 31);
        li(ctx, T2, reg(ctx, T0) + reg(ctx, T2));
        li(ctx, T2, static_cast<uint32_t>(sreg(ctx, T2) >> 1));
        li(ctx, T2, reg(ctx, T2) - reg(ctx, T1));
        li(ctx, V0, reg(ctx, T2) & 0xFFFF);
        SCENE_TRY(lh_at(ctx, T3, S1, 0, false));
        li(ctx, T4, reg(ctx, V0) << 1);
        li(ctx, T3, reg(ctx, T3) - reg(ctx, T4));
        SCENE_TRY(sh_at(ctx, T3, S1, 0));
        PSX_GOTO(ctx, 0x8001F5B8);
    }
    // lw s0-s5, ra; jr ra; addiu sp, 40
    PSX_RESUME(0x8001F5B8)
    PSX_BLOCK(ctx, PSX_AT(0x8001F5B8), 9) {
        SCENE_TRY(load_regs(ctx, here(), 12, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
