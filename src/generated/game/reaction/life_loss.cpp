// The life loss of a hit: the base amount through the sides' factors, the switches, the 0.9
// steps (software doubles), the type table column, the quarter and the mode-1 table; the gauge
// step lowers the hit side's life by it. The intermediate values live in gp words.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t LOSS_FRAME = 0x38;
constexpr uint32_t GP_BASE = 0x8007B9AC;
constexpr int16_t gp_off(uint32_t address) { return static_cast<int16_t>(address - GP_BASE); }
constexpr int16_t GP_RAISE = gp_off(LAST_RAISE), GP_BASE_AMOUNT = gp_off(LAST_BASE), GP_CUT = gp_off(LAST_CUT),
                  GP_OTHER_298 = gp_off(LAST_OTHER_298), GP_OWN_298 = gp_off(LAST_OWN_298),
                  GP_COLUMN = gp_off(LAST_COLUMN), GP_AMOUNT = gp_off(LAST_AMOUNT),
                  GP_GAME_STATE = gp_off(GAME_STATE_POINTER);
constexpr int16_t ENTRY_SIDE_OBJECT = 0x2C, ENTRY_STRENGTH = 0x38;
constexpr int16_t RECORD_LIFE = 0x00, RECORD_HIT_COUNT = 0x146, RECORD_GUARDED = 0x147, RECORD_RAISE = 0x290,
                  RECORD_CUT = 0x294, RECORD_WORD_298 = 0x298, RECORD_MODE_ROW = 0x2CC;
constexpr int16_t STATE_GAME_MODE = 4;
constexpr uint32_t LOW_LIFE = 62, LAST_COLUMN_INDEX = 15;
constexpr uint32_t SWITCH_1_SCALE = 336, SWITCH_2_SCALE = 384;
// 230.4 as a double, low word and high word.
constexpr uint32_t NINE_TENTHS_LOW = 0xCCCCCCCD, NINE_TENTHS_HIGH = 0x406CCCCC;

constexpr uint32_t hi_of(uint32_t value) { return (value + 0x8000) & 0xFFFF0000; }

// mult rs, rt; mflo rd; sra rd, rd, shift
void scale(CPUState* ctx, uint32_t rd, uint32_t rs, uint32_t rt, uint32_t shift)
{
    mult(ctx, rs, rt);
    mflo(ctx, rd);
    op(ctx, mask(rd), rd, static_cast<uint32_t>(sreg(ctx, rd) >> shift));
}

// move a0, v0; move a1, v1; a3:a2 := 230.4 (lui/addiu each); jal multiply; nop
void load_multiplier(CPUState* ctx)
{
    op(ctx, mask(A0, V0), A0, reg(ctx, V0));
    op(ctx, mask(A1, V1), A1, reg(ctx, V1));
    op(ctx, mask(A3), A3, hi_of(NINE_TENTHS_HIGH));
    op(ctx, mask(A3), A3, NINE_TENTHS_HIGH);
    op(ctx, mask(A2), A2, hi_of(NINE_TENTHS_LOW));
    op(ctx, mask(A2), A2, NINE_TENTHS_LOW);
    steps(ctx, 2);
}

} // namespace

// a0 = side entry E of the hit side, a1/a2/a3 = switches; v0 = the loss (1 or more), or 0 when
// either side's life is 0. s0 = R, s1 = side, s2-s4 = switches, s5 = T, s6 = flag 0x8, s7 = low.
//@psx routine game_reaction::life_loss 0x80035124:0x334
//@psx game 0x80035124 game_reaction::life_loss
//@psx game-resume 0x800351CC game_reaction::life_loss
//@psx game-resume 0x80035234 game_reaction::life_loss
//@psx game-resume 0x80035244 game_reaction::life_loss
//@psx game-resume 0x8003524C game_reaction::life_loss
//@psx game-resume 0x8003525C game_reaction::life_loss
//@psx game-resume 0x80035264 game_reaction::life_loss
//@psx game-resume 0x80035274 game_reaction::life_loss
//@psx game-resume 0x80035280 game_reaction::life_loss
//@psx game-resume 0x80035288 game_reaction::life_loss
//@psx game-resume 0x800352A8 game_reaction::life_loss
//@psx game-resume 0x800352B4 game_reaction::life_loss
//@psx game-resume 0x800352C8 game_reaction::life_loss
//@psx game-resume 0x800352DC game_reaction::life_loss
//@psx game-resume 0x800352E4 game_reaction::life_loss
//@psx game-resume 0x8003533C game_reaction::life_loss
//@psx game-resume 0x80035344 game_reaction::life_loss
//@psx game-resume 0x80035364 game_reaction::life_loss
//@psx game-resume 0x80035370 game_reaction::life_loss
//@psx game-resume 0x80035378 game_reaction::life_loss
//@psx game-resume 0x80035384 game_reaction::life_loss
//@psx game-resume 0x80035398 game_reaction::life_loss
//@psx game-resume 0x800353AC game_reaction::life_loss
//@psx game-resume 0x800353C4 game_reaction::life_loss
//@psx game-resume 0x800353F4 game_reaction::life_loss
//@psx game-resume 0x80035404 game_reaction::life_loss
//@psx game-resume 0x8003540C game_reaction::life_loss
//@psx game-resume 0x8003541C game_reaction::life_loss
//@psx game-resume 0x80035424 game_reaction::life_loss
//@psx game-resume 0x80035428 game_reaction::life_loss
void life_loss(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIFE_LOSS)
    // Frame; O, s, t, R, T; the inputs' words; f8 = flag test (R).
    PSX_BLOCK(ctx, 0x80035124, 42) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - LOSS_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        op(ctx, mask(S3, A2), S3, reg(ctx, A2));
        op(ctx, mask(S4, A3), S4, reg(ctx, A3));
        REACTION_TRY(lw_at(ctx, V0, A0, ENTRY_SIDE_OBJECT));
        op(ctx, mask(S2, A1), S2, reg(ctx, A1));
        lb(ctx, S1, V0, OBJECT_SIDE, false);
        op(ctx, mask(T0, S1), T0, reg(ctx, S1) < 1 ? 1 : 0);
        record_address(ctx, S0, S1);
        record_address(ctx, T1, T0);
        REACTION_TRY(lh_at(ctx, V0, A0, ENTRY_STRENGTH, true));
        REACTION_TRY(sw_at(ctx, V0, GP, GP_BASE_AMOUNT));
        REACTION_TRY(lw_at(ctx, V0, T1, RECORD_RAISE));
        REACTION_TRY(sw_at(ctx, V0, GP, GP_RAISE));
        REACTION_TRY(lw_at(ctx, V0, S0, RECORD_CUT));
        REACTION_TRY(sw_at(ctx, V0, GP, GP_CUT));
        lb(ctx, V0, S0, RECORD_HIT_COUNT, false);
        REACTION_TRY(sw_at(ctx, V0, GP, GP_COLUMN));
        op(ctx, mask(S5, T1), S5, reg(ctx, T1));
        op(ctx, mask(A0, S0), A0, reg(ctx, S0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_8_SET, 0x800351CC);
    }
    // k = ((u + 32) << 8) >> 5, a = (b × k) >> 8; the 0x298 words; m = (a × (c << 8)) >> 13,
    // a −= m; low = life < 62; side 0's life tested.
    PSX_RESUME(0x800351CC)
    PSX_BLOCK(ctx, 0x800351CC, 26) {
        op(ctx, mask(S6, V0), S6, reg(ctx, V0));
        REACTION_TRY(lw_at(ctx, V0, GP, GP_RAISE));
        REACTION_TRY(lw_at(ctx, V1, GP, GP_BASE_AMOUNT));
        op(ctx, mask(V0), V0, reg(ctx, V0) + 32);
        op(ctx, mask(V0), V0, reg(ctx, V0) << 8);
        op(ctx, mask(V0), V0, static_cast<uint32_t>(sreg(ctx, V0) >> 5));
        scale(ctx, V0, V1, V0, 8);
        REACTION_TRY(lw_at(ctx, V1, S0, RECORD_WORD_298));
        REACTION_TRY(lw_at(ctx, T2, S5, RECORD_WORD_298));
        REACTION_TRY(sw_at(ctx, V1, GP, GP_OWN_298));
        REACTION_TRY(sw_at(ctx, T2, GP, GP_OTHER_298));
        REACTION_TRY(lw_at(ctx, V1, GP, GP_CUT));
        REACTION_TRY(lh_at(ctx, T3, S0, RECORD_LIFE, true));
        op(ctx, mask(V1), V1, reg(ctx, V1) << 8);
        scale(ctx, V1, V0, V1, 13);
        op(ctx, mask(V0, V1), V0, reg(ctx, V0) - reg(ctx, V1));
        op(ctx, mask(S7, T3), S7, sreg(ctx, T3) < static_cast<int32_t>(LOW_LIFE) ? 1 : 0);
        op(ctx, mask(T0), T0, hi_of(SIDE_RECORDS));
        REACTION_TRY(lh_at(ctx, V1, T0, static_cast<int16_t>(record_of(0) - hi_of(SIDE_RECORDS)), true));
        steps(ctx, 1);
        step(ctx, mask(V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80035424, 0x80035234);
    }
    PSX_RESUME(0x80035234)
    PSX_BLOCK(ctx, 0x80035234, 4) {
        REACTION_TRY(lh_at(ctx, V1, T0, static_cast<int16_t>(record_of(1) - hi_of(SIDE_RECORDS)), true));
        steps(ctx, 1);
        step(ctx, mask(V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80035424, 0x80035244);
    }
    // First switch: × 336 >> 8.
    PSX_RESUME(0x80035244)
    PSX_BLOCK(ctx, 0x80035244, 2) {
        step(ctx, mask(S2));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x8003525C, 0x8003524C);
    }
    PSX_RESUME(0x8003524C)
    PSX_BLOCK(ctx, 0x8003524C, 4) {
        op(ctx, mask(V1), V1, SWITCH_1_SCALE);
        scale(ctx, V0, V0, V1, 8);
        PSX_GOTO(ctx, 0x8003525C);
    }
    // Second switch: × 384 >> 8.
    PSX_RESUME(0x8003525C)
    PSX_BLOCK(ctx, 0x8003525C, 2) {
        step(ctx, mask(S3));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x80035274, 0x80035264);
    }
    PSX_RESUME(0x80035264)
    PSX_BLOCK(ctx, 0x80035264, 4) {
        op(ctx, mask(V1), V1, SWITCH_2_SCALE);
        scale(ctx, V0, V0, V1, 8);
        PSX_GOTO(ctx, 0x80035274);
    }
    // Flag 0x8: the 0.9 step of a, then the column word + 1.
    PSX_RESUME(0x80035274)
    PSX_BLOCK(ctx, 0x80035274, 3) {
        op(ctx, mask(V1), V1, 1);
        step(ctx, mask(S6, V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S6) != 1, 0x800352C8, 0x80035280);
    }
    PSX_RESUME(0x80035280)
    PSX_BLOCK(ctx, 0x80035280, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, V0), A0, reg(ctx, V0) << 8);
        PSX_CALL(ctx, INT_TO_DOUBLE, 0x80035288);
    }
    PSX_RESUME(0x80035288)
    PSX_BLOCK(ctx, 0x80035288, 8) {
        load_multiplier(ctx);
        PSX_CALL(ctx, DOUBLE_MUL, 0x800352A8);
    }
    PSX_RESUME(0x800352A8)
    PSX_BLOCK(ctx, 0x800352A8, 3) {
        op(ctx, mask(A0, V0), A0, reg(ctx, V0));
        steps(ctx, 1);
        op(ctx, mask(A1, V1), A1, reg(ctx, V1));
        PSX_CALL(ctx, DOUBLE_TO_INT, 0x800352B4);
    }
    PSX_RESUME(0x800352B4)
    PSX_BLOCK(ctx, 0x800352B4, 5) {
        op(ctx, mask(V0), V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        REACTION_TRY(lw_at(ctx, V1, GP, GP_COLUMN));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, reg(ctx, V1) + 1);
        REACTION_TRY(sw_at(ctx, V1, GP, GP_COLUMN));
        PSX_GOTO(ctx, 0x800352C8);
    }
    // Column capped at 15.
    PSX_RESUME(0x800352C8)
    PSX_BLOCK(ctx, 0x800352C8, 5) {
        REACTION_TRY(lw_at(ctx, V1, GP, GP_COLUMN));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, sreg(ctx, V1) < 16 ? 1 : 0);
        step(ctx, mask(V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800352E4, 0x800352DC);
    }
    PSX_RESUME(0x800352DC)
    PSX_BLOCK(ctx, 0x800352DC, 2) {
        op(ctx, mask(V1), V1, LAST_COLUMN_INDEX);
        REACTION_TRY(sw_at(ctx, V1, GP, GP_COLUMN));
        PSX_GOTO(ctx, 0x800352E4);
    }
    // r = (a × (f << 3)) >> 8 with f the type table byte of the other side's object type.
    PSX_RESUME(0x800352E4)
    PSX_BLOCK(ctx, 0x800352E4, 16 + OBJECT_ADDRESS_STEPS) {
        op(ctx, mask(T0, S1), T0, reg(ctx, S1) < 1 ? 1 : 0);
        object_address(ctx, T1, T0);
        REACTION_TRY(lh_at(ctx, T1, T1, OBJECT_TYPE, false));
        REACTION_TRY(lw_at(ctx, V1, GP, GP_COLUMN));
        op(ctx, mask(T1), T1, reg(ctx, T1) << 4);
        op(ctx, mask(T1, V1), T1, reg(ctx, T1) + reg(ctx, V1));
        op(ctx, mask(T2), T2, hi_of(TYPE_TABLE));
        op(ctx, mask(T1, T2), T1, reg(ctx, T1) + reg(ctx, T2));
        lb(ctx, T1, T1, static_cast<int16_t>(TYPE_TABLE - hi_of(TYPE_TABLE)), false);
        steps(ctx, 1);
        op(ctx, mask(T1), T1, reg(ctx, T1) << 3);
        scale(ctx, V0, V0, T1, 8);
        REACTION_TRY(sw_at(ctx, V0, GP, GP_AMOUNT));
        step(ctx, mask(S7));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x80035378, 0x8003533C);
    }
    // Low life: the 0.9 step of r.
    PSX_RESUME(0x8003533C)
    PSX_BLOCK(ctx, 0x8003533C, 2) {
        steps(ctx, 1);
        op(ctx, mask(A0, V0), A0, reg(ctx, V0) << 8);
        PSX_CALL(ctx, INT_TO_DOUBLE, 0x80035344);
    }
    PSX_RESUME(0x80035344)
    PSX_BLOCK(ctx, 0x80035344, 8) {
        load_multiplier(ctx);
        PSX_CALL(ctx, DOUBLE_MUL, 0x80035364);
    }
    PSX_RESUME(0x80035364)
    PSX_BLOCK(ctx, 0x80035364, 3) {
        op(ctx, mask(A0, V0), A0, reg(ctx, V0));
        steps(ctx, 1);
        op(ctx, mask(A1, V1), A1, reg(ctx, V1));
        PSX_CALL(ctx, DOUBLE_TO_INT, 0x80035370);
    }
    PSX_RESUME(0x80035370)
    PSX_BLOCK(ctx, 0x80035370, 2) {
        op(ctx, mask(V0), V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        REACTION_TRY(sw_at(ctx, V0, GP, GP_AMOUNT));
        PSX_GOTO(ctx, 0x80035378);
    }
    // Quarter test: enabled by the second or third switch, run on the guarded bit 0x2.
    PSX_RESUME(0x80035378)
    PSX_BLOCK(ctx, 0x80035378, 3) {
        op(ctx, mask(V1, S3, S4), V1, reg(ctx, S3) | reg(ctx, S4));
        step(ctx, mask(V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800353AC, 0x80035384);
    }
    PSX_RESUME(0x80035384)
    PSX_BLOCK(ctx, 0x80035384, 5) {
        lb(ctx, V1, S0, RECORD_GUARDED, false);
        steps(ctx, 1);
        op(ctx, mask(V1), V1, reg(ctx, V1) & 0x2);
        step(ctx, mask(V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800353AC, 0x80035398);
    }
    PSX_RESUME(0x80035398)
    PSX_BLOCK(ctx, 0x80035398, 5) {
        REACTION_TRY(lw_at(ctx, V0, GP, GP_AMOUNT));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) << 11);
        op(ctx, mask(V0), V0, static_cast<uint32_t>(sreg(ctx, V0) >> 13));
        REACTION_TRY(sw_at(ctx, V0, GP, GP_AMOUNT));
        PSX_GOTO(ctx, 0x800353AC);
    }
    // Game mode 1: × (w << 8) >> 13 with w the mode-1 table word of row R + 0x2CC.
    PSX_RESUME(0x800353AC)
    PSX_BLOCK(ctx, 0x800353AC, 6) {
        REACTION_TRY(lw_at(ctx, V1, GP, GP_GAME_STATE));
        steps(ctx, 1);
        lb(ctx, V1, V1, STATE_GAME_MODE, false);
        op(ctx, mask(T0), T0, 1);
        step(ctx, mask(V1, T0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0x800353F4, 0x800353C4);
    }
    PSX_RESUME(0x800353C4)
    PSX_BLOCK(ctx, 0x800353C4, 12) {
        REACTION_TRY(lh_at(ctx, V1, S0, RECORD_MODE_ROW, true));
        steps(ctx, 1);
        op(ctx, mask(V1), V1, reg(ctx, V1) << 2);
        op(ctx, mask(T0), T0, hi_of(MODE_1_TABLE));
        op(ctx, mask(V1, T0), V1, reg(ctx, V1) + reg(ctx, T0));
        REACTION_TRY(lw_at(ctx, V1, V1, static_cast<int16_t>(MODE_1_TABLE - hi_of(MODE_1_TABLE))));
        REACTION_TRY(lw_at(ctx, V0, GP, GP_AMOUNT));
        op(ctx, mask(V1), V1, reg(ctx, V1) << 8);
        scale(ctx, V0, V0, V1, 13);
        REACTION_TRY(sw_at(ctx, V0, GP, GP_AMOUNT));
        PSX_GOTO(ctx, 0x800353F4);
    }
    // At least 1.
    PSX_RESUME(0x800353F4)
    PSX_BLOCK(ctx, 0x800353F4, 4) {
        REACTION_TRY(lw_at(ctx, V0, GP, GP_AMOUNT));
        steps(ctx, 1);
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x8003540C, 0x80035404);
    }
    PSX_RESUME(0x80035404)
    PSX_BLOCK(ctx, 0x80035404, 2) {
        op(ctx, mask(V0), V0, 1);
        REACTION_TRY(sw_at(ctx, V0, GP, GP_AMOUNT));
        PSX_GOTO(ctx, 0x8003540C);
    }
    // The gauge step (side, −r).
    PSX_RESUME(0x8003540C)
    PSX_BLOCK(ctx, 0x8003540C, 4) {
        REACTION_TRY(lw_at(ctx, V0, GP, GP_AMOUNT));
        op(ctx, mask(A0, S1), A0, reg(ctx, S1));
        steps(ctx, 1);
        op(ctx, mask(A1, V0), A1, 0 - reg(ctx, V0));
        PSX_CALL(ctx, LIFE_STEP, 0x8003541C);
    }
    // b exit; lw v0, amount
    PSX_RESUME(0x8003541C)
    PSX_BLOCK(ctx, 0x8003541C, 2) {
        steps(ctx, 1);
        REACTION_TRY(lw_at(ctx, V0, GP, GP_AMOUNT));
        PSX_GOTO(ctx, 0x80035428);
    }
    PSX_RESUME(0x80035424)
    PSX_BLOCK(ctx, 0x80035424, 1) {
        op(ctx, mask(V0), V0, 0);
        PSX_GOTO(ctx, 0x80035428);
    }
    PSX_RESUME(0x80035428)
    PSX_BLOCK(ctx, 0x80035428, 11) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + LOSS_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction
