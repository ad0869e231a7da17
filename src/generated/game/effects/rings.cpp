// Rings: up to three circles of eight small dark-red additive tiles that turn and widen around
// a point for 30 drawn frames, their positions following the view's zoom; each start takes the
// next of the three rings in turn.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x48, DRAW_FRAME = 0x50;
constexpr uint32_t RINGS_N = 3, TILES = 8, TILE_BYTES = 12;
constexpr uint32_t BUFFER_TILE_BYTES = 288;
constexpr uint32_t SPOKE_STEP = 0x200, ANGLE_STEP = 64, RADIUS_STEP = 0x4000;
constexpr int32_t DRAWN_FRAMES = 30;
constexpr uint32_t DARK_RED = 0x80, ENTRY = 20;
constexpr int16_t REC_RADIUS = 0x20, REC_X = 0x24, REC_Y = 0x28, REC_COUNT = 0x2C, REC_ACTIVE = 0x2E;
constexpr int16_t GP_RING_INDEX = static_cast<int16_t>(RING_INDEX - 0x8007B9AC);
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t VIEW_X_LO = static_cast<int16_t>(VIEW - HI_0x8008);
constexpr int16_t VIEW_Y_LO = static_cast<int16_t>(VIEW + 4 - HI_0x8008);
constexpr int16_t VIEW_ZOOM_LO = static_cast<int16_t>(VIEW + 0xC - HI_0x8008);
constexpr int16_t VIEW_CENTRE_X_LO = static_cast<int16_t>(VIEW + 0x14 - HI_0x8008);
constexpr int16_t VIEW_CENTRE_Y_LO = static_cast<int16_t>(VIEW + 0x18 - HI_0x8008);
// draw frame words
constexpr int16_t F_RING = 0x10, F_X = 0x14, F_Y = 0x18, F_RECORD = 0x1C, F_MODE_OFFSET = 0x20,
                  F_TILE_OFFSET = 0x24, F_SAVES = 0x28;

} // namespace

// Ring index := 0; six passes (buffer 0, 1; ring 0..2) each resting the first ring's record and
// preparing the pass's draw-mode packet (page 0x20) and eight dark-red semi-transparent tiles.
// sp+0x18 = buffer, s0 = ring, s1 = draw-mode packet, s2 = tile, s3 = tile index, s4 = 0x80.
//@psx routine game_effects::build_rings 0x80037D9C:0x144
//@psx game 0x80037D9C game_effects::build_rings
//@psx game-resume 0x80037DD4 game_effects::build_rings
//@psx game-resume 0x80037DD8 game_effects::build_rings
//@psx game-resume 0x80037E04 game_effects::build_rings
//@psx game-resume 0x80037E1C game_effects::build_rings
//@psx game-resume 0x80037E20 game_effects::build_rings
//@psx game-resume 0x80037E28 game_effects::build_rings
//@psx game-resume 0x80037E34 game_effects::build_rings
//@psx game-resume 0x80037E50 game_effects::build_rings
//@psx game-resume 0x80037E60 game_effects::build_rings
//@psx game-resume 0x80037E7C game_effects::build_rings
void build_rings(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_RINGS)
    PSX_BLOCK(ctx, 0x80037D9C, 14) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S4; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x20 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x34));
        FX_TRY(sw_at(ctx, ZERO, GP, GP_RING_INDEX));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x18));
        la(ctx, S1, RING_DRAW_MODES);
        la(ctx, S2, RING_TILES);
        li(ctx, S4, DARK_RED);
        PSX_GOTO(ctx, 0x80037DD4);
    }
    PSX_RESUME(0x80037DD4)
    PSX_BLOCK(ctx, 0x80037DD4, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80037DD8);
    }
    // the first ring's record, whatever the pass
    PSX_RESUME(0x80037DD8)
    PSX_BLOCK(ctx, 0x80037DD8, 11) {
        la(ctx, V0, RINGS);
        FX_TRY(sh_at(ctx, ZERO, V0, REC_ACTIVE));
        FX_TRY(sh_at(ctx, ZERO, V0, REC_COUNT));
        li(ctx, V1, 1);
        FX_TRY(sw_at(ctx, V1, V0, REC_RADIUS));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80037E04);
    }
    PSX_RESUME(0x80037E04)
    PSX_BLOCK(ctx, 0x80037E04, 6) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, DRAW_MODE_PACKET, 0x80037E1C);
    }
    PSX_RESUME(0x80037E1C)
    PSX_BLOCK(ctx, 0x80037E1C, 1) {
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x80037E20);
    }
    PSX_RESUME(0x80037E20)
    PSX_BLOCK(ctx, 0x80037E20, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_TILE_8, 0x80037E28);
    }
    PSX_RESUME(0x80037E28)
    PSX_BLOCK(ctx, 0x80037E28, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80037E34);
    }
    PSX_RESUME(0x80037E34)
    PSX_BLOCK(ctx, 0x80037E34, 7) {
        sb_at(ctx, S4, S2, 4);
        sb_at(ctx, ZERO, S2, 5);
        sb_at(ctx, ZERO, S2, 6);
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < static_cast<int32_t>(TILES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S2, reg(ctx, S2) + TILE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037E20, 0x80037E50);
    }
    PSX_RESUME(0x80037E50)
    PSX_BLOCK(ctx, 0x80037E50, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(RINGS_N) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S1, reg(ctx, S1) + DRAW_MODE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037DD8, 0x80037E60);
    }
    PSX_RESUME(0x80037E60)
    PSX_BLOCK(ctx, 0x80037E60, 7) {
        FX_TRY(lw_at(ctx, V0, SP, 0x18));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sw_at(ctx, V0, SP, 0x18));
        li(ctx, V0, sreg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037DD4, 0x80037E7C);
    }
    PSX_RESUME(0x80037E7C)
    PSX_BLOCK(ctx, 0x80037E7C, 8) {
        FX_TRY(lw_at(ctx, RA, SP, 0x34));
        for (uint32_t r = S4; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x20 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Arms ring (index + 1) mod 3 at (a0, a1): active, the index, centre, counter 0, radius 1,
// angles 0x200 x i.
//@psx routine game_effects::start_ring 0x80037EE0:0x90
//@psx game 0x80037EE0 game_effects::start_ring
//@psx game-resume 0x80037F30 game_effects::start_ring
//@psx game-resume 0x80037F48 game_effects::start_ring
void start_ring(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_RING)
    PSX_BLOCK(ctx, 0x80037EE0, 20) {
        FX_TRY(lw_at(ctx, V0, GP, GP_RING_INDEX));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        remainder(ctx, A2, V0, RINGS_N, V1);
        li(ctx, V0, reg(ctx, A2) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A2));
        li(ctx, V0, reg(ctx, V0) << 4);
        la(ctx, V1, RINGS);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V0, 1);
        FX_TRY(sh_at(ctx, V0, V1, REC_ACTIVE));
        FX_TRY(sw_at(ctx, A2, GP, GP_RING_INDEX));
        FX_TRY(sw_at(ctx, A0, V1, REC_X));
        FX_TRY(sw_at(ctx, A1, V1, REC_Y));
        FX_TRY(sh_at(ctx, ZERO, V1, REC_COUNT));
        FX_TRY(sw_at(ctx, V0, V1, REC_RADIUS));
        li(ctx, A2, 0);
        PSX_GOTO(ctx, 0x80037F30);
    }
    // a2 = tile, v1 = its angle word
    PSX_RESUME(0x80037F30)
    PSX_BLOCK(ctx, 0x80037F30, 6) {
        li(ctx, V0, reg(ctx, A2) * SPOKE_STEP);
        FX_TRY(sw_at(ctx, V0, V1, 0));
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, V0, sreg(ctx, A2) < static_cast<int32_t>(TILES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037F30, 0x80037F48);
    }
    PSX_RESUME(0x80037F48)
    PSX_BLOCK(ctx, 0x80037F48, 2) {
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of each running ring: the counter's 31st call rests it; otherwise radius + 0x4000,
// then per tile angle + 64 (stored first), the point from the cosine and sine, the point and
// the view truncated to pixels separately, both coordinates brought toward the zoom centre by
// the zoom, the tile written and linked at entry 20; the ring's draw mode is linked last.
// s0 = angle word, s1 = tile, s2 = radius, s3 = x + dx, then its pixels, then X, s4 = y + dy,
// then its pixels, s5 = tile index, s6 = buffer, s7 = record.
//@psx routine game_effects::draw_rings 0x80037F70:0x270
//@psx game 0x80037F70 game_effects::draw_rings
//@psx game-resume 0x80037F9C game_effects::draw_rings
//@psx game-resume 0x80037FD0 game_effects::draw_rings
//@psx game-resume 0x80037FF4 game_effects::draw_rings
//@psx game-resume 0x80037FFC game_effects::draw_rings
//@psx game-resume 0x8003806C game_effects::draw_rings
//@psx game-resume 0x80038080 game_effects::draw_rings
//@psx game-resume 0x80038090 game_effects::draw_rings
//@psx game-resume 0x800380A4 game_effects::draw_rings
//@psx game-resume 0x800380B4 game_effects::draw_rings
//@psx game-resume 0x800380C8 game_effects::draw_rings
//@psx game-resume 0x800380DC game_effects::draw_rings
//@psx game-resume 0x800380E8 game_effects::draw_rings
//@psx game-resume 0x800380FC game_effects::draw_rings
//@psx game-resume 0x80038114 game_effects::draw_rings
//@psx game-resume 0x8003812C game_effects::draw_rings
//@psx game-resume 0x80038140 game_effects::draw_rings
//@psx game-resume 0x80038158 game_effects::draw_rings
//@psx game-resume 0x80038180 game_effects::draw_rings
//@psx game-resume 0x8003819C game_effects::draw_rings
void draw_rings(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_RINGS)
    PSX_BLOCK(ctx, 0x80037F70, 11) {
        open_frame(ctx, DRAW_FRAME);
        for (uint32_t r = S0; r <= S7; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(F_SAVES + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x48));
        FX_TRY(sw_at(ctx, ZERO, SP, F_RING));
        PSX_GOTO(ctx, 0x80037F9C);
    }
    // ---- ring loop ----
    PSX_RESUME(0x80037F9C)
    PSX_BLOCK(ctx, 0x80037F9C, 13) {
        FX_TRY(lw_at(ctx, V0, SP, F_RING));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 4);
        la(ctx, A0, RINGS);
        li(ctx, S7, reg(ctx, A0) + reg(ctx, V1));
        FX_TRY(sw_at(ctx, S7, SP, F_RECORD));
        FX_TRY(lh_at(ctx, V0, S7, REC_ACTIVE));
        steps(ctx, 2); // nop; beqz v0
        const bool resting = reg(ctx, V0) == 0;
        steps(ctx, 1); // nop
        PSX_BRANCH(ctx, resting, 0x80038180, 0x80037FD0);
    }
    PSX_RESUME(0x80037FD0)
    PSX_BLOCK(ctx, 0x80037FD0, 9) {
        FX_TRY(lhu_at(ctx, V1, S7, REC_COUNT));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V1) + 1);
        FX_TRY(sh_at(ctx, V0, S7, REC_COUNT));
        li(ctx, V1, reg(ctx, V1) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 16));
        li(ctx, V1, sreg(ctx, V1) < DRAWN_FRAMES ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80037FFC, 0x80037FF4);
    }
    PSX_RESUME(0x80037FF4)
    PSX_BLOCK(ctx, 0x80037FF4, 2) {
        steps(ctx, 1); // j
        FX_TRY(sh_at(ctx, ZERO, S7, REC_ACTIVE));
        PSX_GOTO(ctx, 0x80038180);
    }
    PSX_RESUME(0x80037FFC)
    PSX_BLOCK(ctx, 0x80037FFC, 28) {
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        FX_TRY(lw_at(ctx, V1, S7, REC_X));
        FX_TRY(lw_at(ctx, A0, S7, REC_Y));
        FX_TRY(sw_at(ctx, V1, SP, F_X));
        FX_TRY(sw_at(ctx, A0, SP, F_Y));
        FX_TRY(lw_at(ctx, S2, S7, REC_RADIUS));
        steps(ctx, 1); // nop
        li(ctx, S2, reg(ctx, S2) + RADIUS_STEP);
        FX_TRY(sw_at(ctx, S2, S7, REC_RADIUS));
        FX_TRY(lw_at(ctx, A1, SP, F_RING));
        steps(ctx, 1); // nop
        li(ctx, A2, reg(ctx, A1) << 1);
        li(ctx, A2, reg(ctx, A2) + reg(ctx, A1));
        li(ctx, A3, reg(ctx, A2) << 2);
        li(ctx, A2, reg(ctx, A2) << 5);
        FX_TRY(sw_at(ctx, A3, SP, F_MODE_OFFSET));
        FX_TRY(sw_at(ctx, A2, SP, F_TILE_OFFSET));
        li(ctx, V1, BUFFER_TILE_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, V1);
        la(ctx, S1, RING_TILES);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V1));
        li(ctx, S1, reg(ctx, S1) + reg(ctx, A2));
        li(ctx, S0, reg(ctx, S7));
        li(ctx, S6, reg(ctx, V0));
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x8003806C);
    }
    // ---- tile loop ----
    PSX_RESUME(0x8003806C)
    PSX_BLOCK(ctx, 0x8003806C, 5) {
        FX_TRY(lw_at(ctx, A0, S0, 0));
        steps(ctx, 1); // nop
        li(ctx, A0, reg(ctx, A0) + ANGLE_STEP);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, A0, S0, 0));
        PSX_CALL(ctx, COSINE, 0x80038080);
    }
    PSX_RESUME(0x80038080)
    PSX_BLOCK(ctx, 0x80038080, 4) {
        rk::mult(ctx, S2, V0);
        mflo(ctx, A0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FROM_16_16, 0x80038090);
    }
    PSX_RESUME(0x80038090)
    PSX_BLOCK(ctx, 0x80038090, 5) {
        FX_TRY(lw_at(ctx, V1, SP, F_X));
        FX_TRY(lw_at(ctx, A0, S0, 0));
        li(ctx, S3, reg(ctx, V1) + reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SINE, 0x800380A4);
    }
    PSX_RESUME(0x800380A4)
    PSX_BLOCK(ctx, 0x800380A4, 4) {
        rk::mult(ctx, S2, V0);
        mflo(ctx, A0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FROM_16_16, 0x800380B4);
    }
    PSX_RESUME(0x800380B4)
    PSX_BLOCK(ctx, 0x800380B4, 5) {
        FX_TRY(lw_at(ctx, V1, SP, F_Y));
        steps(ctx, 1); // nop
        li(ctx, S4, reg(ctx, V1) + reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, TO_PIXELS, 0x800380C8);
    }
    PSX_RESUME(0x800380C8)
    PSX_BLOCK(ctx, 0x800380C8, 5) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, A0, HI_0x8008);
        FX_TRY(lw_at(ctx, A0, A0, VIEW_X_LO));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TO_PIXELS, 0x800380DC);
    }
    PSX_RESUME(0x800380DC)
    PSX_BLOCK(ctx, 0x800380DC, 3) {
        li(ctx, S3, reg(ctx, S3) - reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, TO_PIXELS, 0x800380E8);
    }
    PSX_RESUME(0x800380E8)
    PSX_BLOCK(ctx, 0x800380E8, 5) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, A0, HI_0x8008);
        FX_TRY(lw_at(ctx, A0, A0, VIEW_Y_LO));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TO_PIXELS, 0x800380FC);
    }
    PSX_RESUME(0x800380FC)
    PSX_BLOCK(ctx, 0x800380FC, 6) {
        li(ctx, S4, reg(ctx, S4) - reg(ctx, V0));
        li(ctx, V0, HI_0x8008);
        FX_TRY(lh_at(ctx, A0, V0, VIEW_CENTRE_X_LO));
        FX_TRY(lh_at(ctx, A2, V0, VIEW_ZOOM_LO));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, INTERPOLATE, 0x80038114);
    }
    PSX_RESUME(0x80038114)
    PSX_BLOCK(ctx, 0x80038114, 6) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, V0, HI_0x8008);
        FX_TRY(lh_at(ctx, A0, V0, VIEW_CENTRE_Y_LO));
        FX_TRY(lh_at(ctx, A2, V0, VIEW_ZOOM_LO));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S4));
        PSX_CALL(ctx, INTERPOLATE, 0x8003812C);
    }
    PSX_RESUME(0x8003812C)
    PSX_BLOCK(ctx, 0x8003812C, 5) {
        FX_TRY(sh_at(ctx, S3, S1, 0x08));
        FX_TRY(sh_at(ctx, V0, S1, 0x0A));
        li(ctx, A0, ENTRY);
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, LINK_AT_ENTRY, 0x80038140);
    }
    PSX_RESUME(0x80038140)
    PSX_BLOCK(ctx, 0x80038140, 6) {
        li(ctx, S0, reg(ctx, S0) + 4);
        li(ctx, S1, reg(ctx, S1) + TILE_BYTES);
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < static_cast<int32_t>(TILES) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003806C, 0x80038158);
    }
    PSX_RESUME(0x80038158)
    PSX_BLOCK(ctx, 0x80038158, 10) {
        li(ctx, V1, reg(ctx, S6) << 3);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S6));
        li(ctx, V1, reg(ctx, V1) << 2);
        FX_TRY(lw_at(ctx, A0, SP, F_MODE_OFFSET));
        la(ctx, A1, RING_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        li(ctx, A1, reg(ctx, A1) + reg(ctx, A0));
        steps(ctx, 1); // jal
        li(ctx, A0, ENTRY);
        PSX_CALL(ctx, LINK_AT_ENTRY, 0x80038180);
    }
    PSX_RESUME(0x80038180)
    PSX_BLOCK(ctx, 0x80038180, 7) {
        FX_TRY(lw_at(ctx, V0, SP, F_RING));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sw_at(ctx, V0, SP, F_RING));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(RINGS_N) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037F9C, 0x8003819C);
    }
    PSX_RESUME(0x8003819C)
    PSX_BLOCK(ctx, 0x8003819C, 11) {
        FX_TRY(lw_at(ctx, RA, SP, 0x48));
        for (uint32_t r = S7; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(F_SAVES + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, DRAW_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
