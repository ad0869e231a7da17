// The two-half curtain: two flat polygons over the screen halves drawn subtractively in the last
// ordering-table entry. The build prepares both buffers' packets and the rising start state,
// the step raises the top corners 8 pixels per call through the game's phase table, the reset
// sets the start state of the opening sweep.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

// The build's saved registers lie above the argument area, whose fifth word (sp + 0x10) carries
// the draw-mode packet's fifth argument.
constexpr int16_t BUILD_SAVES = 0x18, BUILD_RA = 0x34;
constexpr uint32_t BUILD_FRAME = 0x38, STEP_FRAME = 0x28, RESET_FRAME = 0x18;
constexpr uint32_t HALF_W = 160, SCREEN_W = 320, SCREEN_H = 240, SHADE = 10;
constexpr uint32_t RISE = 8;
constexpr uint32_t PHASES = 5;
constexpr uint32_t TINT_PERIOD = 240;
constexpr uint32_t EFFECT_NUMBER = 2, TINT_LENGTH = 2, WHITE = 0xFF;
constexpr uint32_t HI_0x8008 = 0x80080000, HI_0x8009 = 0x80090000, HI_0x8001 = 0x80010000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t FRAME_LO = static_cast<int16_t>(FRAME_COUNT - HI_0x8008);
constexpr int16_t TABLE_LO = static_cast<int16_t>(PHASE_TABLE_CURTAIN - HI_0x8001);
constexpr uint32_t OT_ENTRY_31 = 0x80081130 + 0x7C;
// signed division by 240 through the multiplier: q = ((n x 0x88888889) >> 32 + n) >> 7 - (n >> 31)
constexpr uint32_t DIVIDE_240_MAGIC = 0x88888889;

// lui v0; lw v0, buffer; nop; li v1; mult; mflo; nop; lui a0; addiu a0; addu a0 (10
// instructions): a0 := ordering-table entry 31 of the current buffer, v0 := the buffer index.
bool entry_31(CPUState* ctx)
{
    li(ctx, V0, HI_0x8008);
    if (!lw_at(ctx, V0, V0, BUFFER_LO))
        return false;
    steps(ctx, 1); // nop
    li(ctx, V1, DISPLAY_BUFFER_BYTES);
    rk::mult(ctx, V0, V1);
    mflo(ctx, V1);
    steps(ctx, 1); // nop
    la(ctx, A0, OT_ENTRY_31);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
    return true;
}

// lhu v0, corner(gp); sh v0, offset(packet) (2 instructions)
bool copy_corner(CPUState* ctx, uint32_t half_index, uint32_t packet, int16_t offset)
{
    return lhu_at(ctx, V0, GP, corner(half_index)) && sh_at(ctx, V0, packet, offset);
}

} // namespace

// Both buffers: flat polygons L and R (length 5, code 0x28; L semi-transparent with the raw
// bit, R semi-transparent), draw mode M (page word of blend rate 2), colour 10 and the halves'
// vertices; then the sixteen corner halves and phase 0. s0 = buffer, s1 = L, s2 = R, s3 = M,
// s4..s6 = 160, 240, 320.
//@psx routine game_effects::build_curtain 0x8003B470:0x1A8
//@psx game 0x8003B470 game_effects::build_curtain
//@psx game-resume 0x8003B4B8 game_effects::build_curtain
//@psx game-resume 0x8003B4C0 game_effects::build_curtain
//@psx game-resume 0x8003B4C8 game_effects::build_curtain
//@psx game-resume 0x8003B4DC game_effects::build_curtain
//@psx game-resume 0x8003B4FC game_effects::build_curtain
//@psx game-resume 0x8003B508 game_effects::build_curtain
//@psx game-resume 0x8003B514 game_effects::build_curtain
//@psx game-resume 0x8003B520 game_effects::build_curtain
//@psx game-resume 0x8003B52C game_effects::build_curtain
//@psx game-resume 0x8003B5A0 game_effects::build_curtain
void build_curtain(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_CURTAIN)
    PSX_BLOCK(ctx, 0x8003B470, 18) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S6; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(BUILD_SAVES + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, BUILD_RA));
        li(ctx, S0, 0);
        la(ctx, S1, CURTAIN_LEFT);
        la(ctx, S2, CURTAIN_RIGHT);
        la(ctx, S3, OVERLAY_DRAW_MODES);
        li(ctx, S4, HALF_W);
        li(ctx, S5, SCREEN_H);
        PSX_GOTO(ctx, 0x8003B4B8);
    }
    PSX_RESUME(0x8003B4B8)
    PSX_BLOCK(ctx, 0x8003B4B8, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_FLAT_QUAD, 0x8003B4C0);
    }
    PSX_RESUME(0x8003B4C0)
    PSX_BLOCK(ctx, 0x8003B4C0, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_FLAT_QUAD, 0x8003B4C8);
    }
    PSX_RESUME(0x8003B4C8)
    PSX_BLOCK(ctx, 0x8003B4C8, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 2);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003B4DC);
    }
    PSX_RESUME(0x8003B4DC)
    PSX_BLOCK(ctx, 0x8003B4DC, 8) {
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        li(ctx, S6, SCREEN_W);
        FX_TRY(sw_at(ctx, ZERO, SP, 0x10));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, DRAW_MODE_PACKET, 0x8003B4FC);
    }
    PSX_RESUME(0x8003B4FC)
    PSX_BLOCK(ctx, 0x8003B4FC, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003B508);
    }
    PSX_RESUME(0x8003B508)
    PSX_BLOCK(ctx, 0x8003B508, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8003B514);
    }
    PSX_RESUME(0x8003B514)
    PSX_BLOCK(ctx, 0x8003B514, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003B520);
    }
    PSX_RESUME(0x8003B520)
    PSX_BLOCK(ctx, 0x8003B520, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8003B52C);
    }
    PSX_RESUME(0x8003B52C)
    PSX_BLOCK(ctx, 0x8003B52C, 29) {
        li(ctx, V0, SHADE);
        for (int16_t c = 4; c <= 6; ++c)
            sb_at(ctx, V0, S1, c);
        for (int16_t c = 4; c <= 6; ++c)
            sb_at(ctx, V0, S2, c);
        // L: x0 0, y0 0, x1 160, y1 0, x2 0, y2 240, x3 160, y3 240
        const uint32_t left[8] = {ZERO, ZERO, S4, ZERO, ZERO, S5, S4, S5};
        for (uint32_t h = 0; h < 8; ++h)
            FX_TRY(sh_at(ctx, left[h], S1, static_cast<int16_t>(8 + 2 * h)));
        // R: x0 160, y0 0, x1 320, y1 0, x2 160, y2 240, x3 320, y3 240
        const uint32_t right[8] = {S4, ZERO, S6, ZERO, S4, S5, S6, S5};
        for (uint32_t h = 0; h < 8; ++h)
            FX_TRY(sh_at(ctx, right[h], S2, static_cast<int16_t>(8 + 2 * h)));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        li(ctx, S1, reg(ctx, S1) + CURTAIN_BYTES);
        li(ctx, S2, reg(ctx, S2) + CURTAIN_BYTES);
        steps(ctx, 1); // bnez v0
        li(ctx, S3, reg(ctx, S3) + DRAW_MODE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003B4B8, 0x8003B5A0);
    }
    PSX_RESUME(0x8003B5A0)
    PSX_BLOCK(ctx, 0x8003B5A0, 28) {
        // 0, 160, 0, 160, 240 x 4, 160, 320, 160, 320, 240 x 4 in address order
        const uint32_t start[16] = {ZERO, S4, ZERO, S4, S5, S5, S5, S5, S4, S6, S4, S6, S5, S5, S5, S5};
        for (uint32_t h = 0; h < 16; ++h)
            FX_TRY(sh_at(ctx, start[h], GP, corner(h)));
        sb_at(ctx, ZERO, GP, GP_DE_PHASE);
        li(ctx, V0, reg(ctx, S5));
        FX_TRY(lw_at(ctx, RA, SP, BUILD_RA));
        for (uint32_t r = S6; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(BUILD_SAVES + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The tint (frame counter f with f - 240 x trunc(f / 240) unsigned below 2) or screen effect 2,
// then phase below 5 jumps through the phase table, any other value goes to the draw.
// s0 = L, s1 = R, s2 = result.
//@psx routine game_effects::curtain_step 0x8003B618:0xF0
//@psx game 0x8003B618 game_effects::curtain_step
//@psx game-resume 0x8003B6AC game_effects::curtain_step
//@psx game-resume 0x8003B6C8 game_effects::curtain_step
//@psx game-resume 0x8003B6D0 game_effects::curtain_step
//@psx game-resume 0x8003B6D8 game_effects::curtain_step
//@psx game-resume 0x8003B6EC game_effects::curtain_step
void curtain_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CURTAIN_STEP)
    PSX_BLOCK(ctx, 0x8003B618, 37) {
        open_frame(ctx, STEP_FRAME);
        for (uint32_t r = S0; r <= S2; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x18 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x24));
        li(ctx, V1, HI_0x8008);
        FX_TRY(lw_at(ctx, A0, V1, FRAME_LO));
        FX_TRY(lw_at(ctx, V0, V1, BUFFER_LO));
        steps(ctx, 1); // nop
        li(ctx, T0, reg(ctx, V0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        li(ctx, T0, reg(ctx, T0) << 3);
        la(ctx, S0, CURTAIN_LEFT);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, T0));
        la(ctx, S1, CURTAIN_RIGHT);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, T0));
        li(ctx, S2, 0);
        la(ctx, V1, DIVIDE_240_MAGIC);
        rk::mult(ctx, A0, V1);
        mfhi(ctx, V1);
        steps(ctx, 3); // nop; nop; nop
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A0));
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 7));
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, A0) >> 31));
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        li(ctx, V0, reg(ctx, V1) << 4);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 4);
        li(ctx, V0, reg(ctx, A0) - reg(ctx, V0));
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003B6D0, 0x8003B6AC);
    }
    PSX_RESUME(0x8003B6AC)
    PSX_BLOCK(ctx, 0x8003B6AC, 7) {
        li(ctx, A0, TINT_LENGTH);
        li(ctx, A1, TINT_LENGTH);
        li(ctx, A2, WHITE);
        li(ctx, A3, WHITE);
        FX_TRY(sw_at(ctx, A3, SP, 0x10));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SCREEN_TINT, 0x8003B6C8);
    }
    PSX_RESUME(0x8003B6C8)
    PSX_BLOCK(ctx, 0x8003B6C8, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8003B6D8);
    }
    PSX_RESUME(0x8003B6D0)
    PSX_BLOCK(ctx, 0x8003B6D0, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, EFFECT_NUMBER);
        PSX_CALL(ctx, SCREEN_EFFECT, 0x8003B6D8);
    }
    PSX_RESUME(0x8003B6D8)
    PSX_BLOCK(ctx, 0x8003B6D8, 5) {
        lbu_at(ctx, A0, GP, GP_DE_PHASE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, A0) < PHASES ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, CURTAIN_DRAW, 0x8003B6EC);
    }
    PSX_RESUME(0x8003B6EC)
    PSX_BLOCK(ctx, 0x8003B6EC, 7) {
        li(ctx, V1, HI_0x8001);
        li(ctx, V0, reg(ctx, A0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, V0, V0, TABLE_LO));
        steps(ctx, 3); // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The step's code from its first phase case on (entered at a phase table entry or at one of
// its resume points): the rising cases, the closed case, then the copy of the corner halves
// into the current polygons and the three links; v0 = s2.
//@psx alias game_effects::curtain_phases 0x8003B708:0x1E4
//@psx game 0x8003B708 game_effects::curtain_phases
//@psx game-resume 0x8003B72C game_effects::curtain_phases
//@psx game 0x8003B740 game_effects::curtain_phases
//@psx game-resume 0x8003B764 game_effects::curtain_phases
//@psx game-resume 0x8003B774 game_effects::curtain_phases
//@psx game 0x8003B780 game_effects::curtain_phases
//@psx game 0x8003B784 game_effects::curtain_phases
//@psx game-resume 0x8003B788 game_effects::curtain_phases
//@psx game-resume 0x8003B840 game_effects::curtain_phases
//@psx game-resume 0x8003B874 game_effects::curtain_phases
//@psx game-resume 0x8003B8BC game_effects::curtain_phases
void curtain_phases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // ---- outer top corners rise: left y0, right y1 ----
    PSX_ALIAS_ENTRY(0x8003B708)
    PSX_BLOCK(ctx, 0x8003B708, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, corner(LEFT_Y0)));
        FX_TRY(lhu_at(ctx, V1, GP, corner(RIGHT_Y0 + 1)));
        li(ctx, V0, reg(ctx, V0) - RISE);
        li(ctx, V1, reg(ctx, V1) - RISE);
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_Y0)));
        FX_TRY(sh_at(ctx, V1, GP, corner(RIGHT_Y0 + 1)));
        li(ctx, V0, reg(ctx, V0) << 16);
        steps(ctx, 2); // bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8003B788, 0x8003B72C);
    }
    PSX_RESUME(0x8003B72C)
    PSX_BLOCK(ctx, 0x8003B72C, 5) {
        FX_TRY(sh_at(ctx, ZERO, GP, corner(LEFT_Y0)));
        FX_TRY(sh_at(ctx, ZERO, GP, corner(RIGHT_Y0 + 1)));
        lbu_at(ctx, V0, GP, GP_DE_PHASE);
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x8003B774);
    }
    // ---- inner top corners rise: left y1, right y0 ----
    PSX_ALIAS_ENTRY(0x8003B740)
    PSX_BLOCK(ctx, 0x8003B740, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, corner(LEFT_Y0 + 1)));
        FX_TRY(lhu_at(ctx, V1, GP, corner(RIGHT_Y0)));
        li(ctx, V0, reg(ctx, V0) - RISE);
        li(ctx, V1, reg(ctx, V1) - RISE);
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_Y0 + 1)));
        FX_TRY(sh_at(ctx, V1, GP, corner(RIGHT_Y0)));
        li(ctx, V0, reg(ctx, V0) << 16);
        steps(ctx, 2); // bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8003B788, 0x8003B764);
    }
    PSX_RESUME(0x8003B764)
    PSX_BLOCK(ctx, 0x8003B764, 4) {
        FX_TRY(sh_at(ctx, ZERO, GP, corner(LEFT_Y0 + 1)));
        FX_TRY(sh_at(ctx, ZERO, GP, corner(RIGHT_Y0)));
        lbu_at(ctx, V0, GP, GP_DE_PHASE);
        steps(ctx, 1); // nop
        PSX_GOTO(ctx, 0x8003B774);
    }
    // the phase moves on
    PSX_RESUME(0x8003B774)
    PSX_BLOCK(ctx, 0x8003B774, 3) {
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1); // j
        sb_at(ctx, V0, GP, GP_DE_PHASE);
        PSX_GOTO(ctx, 0x8003B788);
    }
    // ---- closed: result 1 ----
    PSX_ALIAS_ENTRY(0x8003B780)
    PSX_BLOCK(ctx, 0x8003B780, 1) {
        li(ctx, S2, 1);
        PSX_GOTO(ctx, 0x8003B784);
    }
    // ---- draw only ----
    PSX_ALIAS_ENTRY(0x8003B784)
    PSX_BLOCK(ctx, 0x8003B784, 1) {
        steps(ctx, 1); // nop
        PSX_GOTO(ctx, 0x8003B788);
    }
    PSX_RESUME(0x8003B788)
    PSX_BLOCK(ctx, 0x8003B788, 46) {
        FX_TRY(entry_31(ctx));
        steps(ctx, 1); // nop
        // L: y0, x1, y1, x2, y2, x3, y3, x0
        const uint32_t left_order[8] = {4, 1, 5, 2, 6, 3, 7, 0};
        for (uint32_t h : left_order) {
            const int16_t offset = static_cast<int16_t>(h < 4 ? 8 + 4 * h : 0xA + 4 * (h - 4));
            FX_TRY(copy_corner(ctx, LEFT_X0 + h, S0, offset));
        }
        // R: x0, y0, x1, y1, x2, y2, x3, y3
        for (uint32_t v = 0; v < 4; ++v) {
            FX_TRY(copy_corner(ctx, RIGHT_X0 + v, S1, static_cast<int16_t>(8 + 4 * v)));
            FX_TRY(copy_corner(ctx, RIGHT_Y0 + v, S1, static_cast<int16_t>(0xA + 4 * v)));
        }
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003B840);
    }
    PSX_RESUME(0x8003B840)
    PSX_BLOCK(ctx, 0x8003B840, 13) {
        FX_TRY(entry_31(ctx));
        li(ctx, A1, reg(ctx, S1));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003B874);
    }
    PSX_RESUME(0x8003B874)
    PSX_BLOCK(ctx, 0x8003B874, 18) {
        FX_TRY(entry_31(ctx));
        li(ctx, T0, reg(ctx, V0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        li(ctx, T0, reg(ctx, T0) << 2);
        la(ctx, A1, OVERLAY_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, T0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003B8BC);
    }
    PSX_RESUME(0x8003B8BC)
    PSX_BLOCK(ctx, 0x8003B8BC, 7) {
        li(ctx, V0, reg(ctx, S2));
        FX_TRY(lw_at(ctx, RA, SP, 0x24));
        for (uint32_t r = S2; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x18 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// Corner halves to the opening sweep's start (left x 0, y 0 to 240 at zero width; right at the
// point (0, 0)), phase 0, then fight_active := 0.
//@psx routine game_effects::reset_curtain 0x8003B8EC:0x68
//@psx game 0x8003B8EC game_effects::reset_curtain
//@psx game-resume 0x8003B944 game_effects::reset_curtain
void reset_curtain(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_CURTAIN)
    PSX_BLOCK(ctx, 0x8003B8EC, 22) {
        open_frame(ctx, RESET_FRAME);
        FX_TRY(sw_at(ctx, RA, SP, 0x10));
        for (uint32_t h : {3u, 2u, 1u, 0u, 5u, 4u})
            FX_TRY(sh_at(ctx, ZERO, GP, corner(LEFT_X0 + h)));
        li(ctx, V0, SCREEN_H);
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_Y0 + 3)));
        FX_TRY(sh_at(ctx, V0, GP, corner(LEFT_Y0 + 2)));
        for (uint32_t h : {15u, 14u, 13u, 12u, 11u, 10u, 9u, 8u})
            FX_TRY(sh_at(ctx, ZERO, GP, corner(h)));
        sb_at(ctx, ZERO, GP, GP_DE_PHASE);
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FIGHT_ACTIVE, 0x8003B944);
    }
    PSX_RESUME(0x8003B944)
    PSX_BLOCK(ctx, 0x8003B944, 4) {
        FX_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, RESET_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
