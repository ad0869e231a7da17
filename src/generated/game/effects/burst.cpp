// The burst: eight white additive triangles whose first corners sit on a circle that turns and
// widens around a play-area point for 30 drawn frames.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x40, DRAW_FRAME = 0x38;
// The build's saved registers lie above the argument area, whose fifth word (sp + 0x10) carries
// the draw-mode packet's fifth argument.
constexpr int16_t BUILD_SAVES = 0x18, BUILD_RA = 0x2C;
constexpr uint32_t SPOKES = 8, SPOKE_STEP = 0x200, ANGLE_STEP = 64, RADIUS_STEP = 0x4000;
constexpr int32_t DRAWN_FRAMES = 30;
constexpr uint32_t CORNER = 100, WHITE = 0xFF;
constexpr uint32_t OT_ENTRY_22 = 0x80081188; // buffer 0
constexpr int16_t REC_RADIUS = 0x20, REC_X = 0x24, REC_Y = 0x28, REC_COUNT = 0x2C, REC_ACTIVE = 0x2E;
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t VIEW_X_LO = static_cast<int16_t>(VIEW - HI_0x8008);
constexpr int16_t VIEW_Y_LO = static_cast<int16_t>(VIEW + 4 - HI_0x8008);

} // namespace

// Rests the burst (active, counter, radius 1) and prepares both buffers' draw-mode packets
// (texture page 0x20: additive) and eight white semi-transparent raw triangles each.
// s0 = buffer, s1 = draw-mode packet, s2 = triangle, s3 = spoke, s4 = 0xFF.
//@psx routine game_effects::build_burst 0x8003746C:0x128
//@psx game 0x8003746C game_effects::build_burst
//@psx game-resume 0x800374B8 game_effects::build_burst
//@psx game-resume 0x800374CC game_effects::build_burst
//@psx game-resume 0x800374E4 game_effects::build_burst
//@psx game-resume 0x800374E8 game_effects::build_burst
//@psx game-resume 0x800374F0 game_effects::build_burst
//@psx game-resume 0x800374FC game_effects::build_burst
//@psx game-resume 0x80037508 game_effects::build_burst
//@psx game-resume 0x80037524 game_effects::build_burst
//@psx game-resume 0x80037534 game_effects::build_burst
void build_burst(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BURST)
    PSX_BLOCK(ctx, 0x8003746C, 19) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S4; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(BUILD_SAVES + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, BUILD_RA));
        la(ctx, V0, BURST);
        FX_TRY(sh_at(ctx, ZERO, V0, REC_ACTIVE));
        FX_TRY(sh_at(ctx, ZERO, V0, REC_COUNT));
        li(ctx, V1, 1);
        FX_TRY(sw_at(ctx, V1, V0, REC_RADIUS));
        li(ctx, S0, 0);
        la(ctx, S1, BURST_DRAW_MODES);
        la(ctx, S2, BURST_TRIANGLES);
        li(ctx, S4, WHITE);
        PSX_GOTO(ctx, 0x800374B8);
    }
    PSX_RESUME(0x800374B8)
    PSX_BLOCK(ctx, 0x800374B8, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800374CC);
    }
    PSX_RESUME(0x800374CC)
    PSX_BLOCK(ctx, 0x800374CC, 6) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, DRAW_MODE_PACKET, 0x800374E4);
    }
    PSX_RESUME(0x800374E4)
    PSX_BLOCK(ctx, 0x800374E4, 1) {
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x800374E8);
    }
    PSX_RESUME(0x800374E8)
    PSX_BLOCK(ctx, 0x800374E8, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_FLAT_TRIANGLE, 0x800374F0);
    }
    PSX_RESUME(0x800374F0)
    PSX_BLOCK(ctx, 0x800374F0, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x800374FC);
    }
    PSX_RESUME(0x800374FC)
    PSX_BLOCK(ctx, 0x800374FC, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80037508);
    }
    PSX_RESUME(0x80037508)
    PSX_BLOCK(ctx, 0x80037508, 7) {
        sb_at(ctx, S4, S2, 4);
        sb_at(ctx, S4, S2, 5);
        sb_at(ctx, S4, S2, 6);
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < static_cast<int32_t>(SPOKES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S2, reg(ctx, S2) + TRIANGLE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800374E8, 0x80037524);
    }
    PSX_RESUME(0x80037524)
    PSX_BLOCK(ctx, 0x80037524, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S1, reg(ctx, S1) + DRAW_MODE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800374B8, 0x80037534);
    }
    PSX_RESUME(0x80037534)
    PSX_BLOCK(ctx, 0x80037534, 8) {
        FX_TRY(lw_at(ctx, RA, SP, BUILD_RA));
        for (uint32_t r = S4; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(BUILD_SAVES + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sets the burst running at (a0, a1): active, centre, counter 0, radius 1, angles 0x200 x i.
//@psx routine game_effects::start_burst 0x80037594:0x50
//@psx game 0x80037594 game_effects::start_burst
//@psx game-resume 0x800375B8 game_effects::start_burst
//@psx game-resume 0x800375D0 game_effects::start_burst
void start_burst(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_BURST)
    PSX_BLOCK(ctx, 0x80037594, 9) {
        la(ctx, V1, BURST);
        li(ctx, V0, 1);
        FX_TRY(sh_at(ctx, V0, V1, REC_ACTIVE));
        FX_TRY(sw_at(ctx, A0, V1, REC_X));
        FX_TRY(sw_at(ctx, A1, V1, REC_Y));
        FX_TRY(sh_at(ctx, ZERO, V1, REC_COUNT));
        FX_TRY(sw_at(ctx, V0, V1, REC_RADIUS));
        li(ctx, A2, 0);
        PSX_GOTO(ctx, 0x800375B8);
    }
    // a2 = spoke, v1 = its angle word
    PSX_RESUME(0x800375B8)
    PSX_BLOCK(ctx, 0x800375B8, 6) {
        li(ctx, V0, reg(ctx, A2) * SPOKE_STEP);
        FX_TRY(sw_at(ctx, V0, V1, 0));
        li(ctx, A2, reg(ctx, A2) + 1);
        li(ctx, V0, sreg(ctx, A2) < static_cast<int32_t>(SPOKES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800375B8, 0x800375D0);
    }
    PSX_RESUME(0x800375D0)
    PSX_BLOCK(ctx, 0x800375D0, 2) {
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of a running burst: the counter's 31st call rests it; otherwise radius + 0x4000,
// draw mode linked at entry 22, then per spoke angle + 64 (stored first), the corner from the
// cosine and sine, the point and the view each truncated to pixels, the triangle written with
// corner 1 at (X + 100, X + 100) and linked. s0 = record, s1 = angle word, s2 = triangle,
// s3 = x, s4 = y, s5 = radius, s6 = entry, s7 = x + dx then X, fp = y + dy then its pixels.
//@psx routine game_effects::draw_burst 0x800375E4:0x230
//@psx game 0x800375E4 game_effects::draw_burst
//@psx game-resume 0x80037624 game_effects::draw_burst
//@psx game-resume 0x80037648 game_effects::draw_burst
//@psx game-resume 0x80037650 game_effects::draw_burst
//@psx game-resume 0x800376C0 game_effects::draw_burst
//@psx game-resume 0x800376D4 game_effects::draw_burst
//@psx game-resume 0x800376E4 game_effects::draw_burst
//@psx game-resume 0x800376F4 game_effects::draw_burst
//@psx game-resume 0x80037704 game_effects::draw_burst
//@psx game-resume 0x80037710 game_effects::draw_burst
//@psx game-resume 0x80037724 game_effects::draw_burst
//@psx game-resume 0x80037730 game_effects::draw_burst
//@psx game-resume 0x80037744 game_effects::draw_burst
//@psx game-resume 0x8003777C game_effects::draw_burst
//@psx game-resume 0x80037788 game_effects::draw_burst
void draw_burst(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_BURST)
    PSX_BLOCK(ctx, 0x800375E4, 16) {
        open_frame(ctx, DRAW_FRAME);
        for (uint32_t r = S0; r <= S7; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        la(ctx, S0, BURST);
        FX_TRY(lh_at(ctx, V0, S0, REC_ACTIVE));
        FX_TRY(sw_at(ctx, FP, SP, 0x30));
        FX_TRY(sw_at(ctx, RA, SP, 0x34));
        steps(ctx, 1); // beqz v0
        const bool resting = reg(ctx, V0) == 0;
        steps(ctx, 1); // nop
        PSX_BRANCH(ctx, resting, 0x80037788, 0x80037624);
    }
    PSX_RESUME(0x80037624)
    PSX_BLOCK(ctx, 0x80037624, 9) {
        FX_TRY(lhu_at(ctx, V1, S0, REC_COUNT));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V1) + 1);
        FX_TRY(sh_at(ctx, V0, S0, REC_COUNT));
        li(ctx, V1, reg(ctx, V1) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 16));
        li(ctx, V1, sreg(ctx, V1) < DRAWN_FRAMES ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80037650, 0x80037648);
    }
    PSX_RESUME(0x80037648)
    PSX_BLOCK(ctx, 0x80037648, 2) {
        steps(ctx, 1); // j
        FX_TRY(sh_at(ctx, ZERO, S0, REC_ACTIVE));
        PSX_GOTO(ctx, 0x80037788);
    }
    PSX_RESUME(0x80037650)
    PSX_BLOCK(ctx, 0x80037650, 28) {
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        FX_TRY(lw_at(ctx, S3, S0, REC_X));
        FX_TRY(lw_at(ctx, S4, S0, REC_Y));
        FX_TRY(lw_at(ctx, S5, S0, REC_RADIUS));
        li(ctx, S5, reg(ctx, S5) + RADIUS_STEP);
        FX_TRY(sw_at(ctx, S5, S0, REC_RADIUS));
        li(ctx, V1, DISPLAY_BUFFER_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, V1);
        la(ctx, S6, OT_ENTRY_22);
        li(ctx, S6, reg(ctx, S6) + reg(ctx, V1));
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 5);
        la(ctx, S2, BURST_TRIANGLES);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, V1));
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        la(ctx, A1, BURST_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, S6));
        steps(ctx, 1); // jal
        li(ctx, S1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x800376C0);
    }
    // ---- spoke loop ----
    PSX_RESUME(0x800376C0)
    PSX_BLOCK(ctx, 0x800376C0, 5) {
        FX_TRY(lw_at(ctx, A0, S1, 0));
        steps(ctx, 1); // nop
        li(ctx, A0, reg(ctx, A0) + ANGLE_STEP);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, A0, S1, 0));
        PSX_CALL(ctx, COSINE, 0x800376D4);
    }
    PSX_RESUME(0x800376D4)
    PSX_BLOCK(ctx, 0x800376D4, 4) {
        rk::mult(ctx, S5, V0);
        mflo(ctx, A0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FROM_16_16, 0x800376E4);
    }
    PSX_RESUME(0x800376E4)
    PSX_BLOCK(ctx, 0x800376E4, 4) {
        li(ctx, S7, reg(ctx, S3) + reg(ctx, V0));
        FX_TRY(lw_at(ctx, A0, S1, 0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SINE, 0x800376F4);
    }
    PSX_RESUME(0x800376F4)
    PSX_BLOCK(ctx, 0x800376F4, 4) {
        rk::mult(ctx, S5, V0);
        mflo(ctx, A0);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FROM_16_16, 0x80037704);
    }
    PSX_RESUME(0x80037704)
    PSX_BLOCK(ctx, 0x80037704, 3) {
        li(ctx, FP, reg(ctx, S4) + reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S7));
        PSX_CALL(ctx, TO_PIXELS, 0x80037710);
    }
    PSX_RESUME(0x80037710)
    PSX_BLOCK(ctx, 0x80037710, 5) {
        li(ctx, S7, reg(ctx, V0));
        li(ctx, A0, HI_0x8008);
        FX_TRY(lw_at(ctx, A0, A0, VIEW_X_LO));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TO_PIXELS, 0x80037724);
    }
    PSX_RESUME(0x80037724)
    PSX_BLOCK(ctx, 0x80037724, 3) {
        li(ctx, S7, reg(ctx, S7) - reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, TO_PIXELS, 0x80037730);
    }
    PSX_RESUME(0x80037730)
    PSX_BLOCK(ctx, 0x80037730, 5) {
        li(ctx, FP, reg(ctx, V0));
        li(ctx, A0, HI_0x8008);
        FX_TRY(lw_at(ctx, A0, A0, VIEW_Y_LO));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TO_PIXELS, 0x80037744);
    }
    // corner 1 takes X for both coordinates
    PSX_RESUME(0x80037744)
    PSX_BLOCK(ctx, 0x80037744, 14) {
        li(ctx, V0, reg(ctx, FP) - reg(ctx, V0));
        FX_TRY(sh_at(ctx, S7, S2, 0x08));
        FX_TRY(sh_at(ctx, V0, S2, 0x0A));
        li(ctx, V1, reg(ctx, S7) + CORNER);
        FX_TRY(sh_at(ctx, V1, S2, 0x0C));
        FX_TRY(sh_at(ctx, V1, S2, 0x0E));
        li(ctx, V1, reg(ctx, S7) - CORNER);
        FX_TRY(sh_at(ctx, V1, S2, 0x10));
        li(ctx, V0, reg(ctx, V0) - CORNER);
        FX_TRY(sh_at(ctx, V0, S2, 0x12));
        li(ctx, A0, reg(ctx, S6));
        li(ctx, A1, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, S1, reg(ctx, S1) + 4);
        PSX_CALL(ctx, LINK_PACKET, 0x8003777C);
    }
    PSX_RESUME(0x8003777C)
    PSX_BLOCK(ctx, 0x8003777C, 3) {
        li(ctx, V0, reg(ctx, S0) + 4 * SPOKES);
        steps(ctx, 1); // bne s1, v0
        const bool more = reg(ctx, S1) != reg(ctx, V0);
        li(ctx, S2, reg(ctx, S2) + TRIANGLE_BYTES);
        PSX_BRANCH(ctx, more, 0x800376C0, 0x80037788);
    }
    PSX_RESUME(0x80037788)
    PSX_BLOCK(ctx, 0x80037788, 12) {
        FX_TRY(lw_at(ctx, RA, SP, 0x34));
        FX_TRY(lw_at(ctx, FP, SP, 0x30));
        for (uint32_t r = S7; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, DRAW_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
