// Vitality gauges: the gauge step (amount, clamp at 0, hit feedback, bar tiles), the lag update
// that runs the red bar down one point per frame, side 1's refill for game mode 3 and the
// shown-value test. A side's tile of a group lies at group + 0x20 x side, buffer 1 0x10 on.
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr int16_t TILE_R = 4, TILE_G = 5, TILE_B = 6, TILE_X = 8, TILE_Y = 0xA, TILE_W = 0xC, TILE_H = 0xE;
constexpr int16_t BUFFER_1 = 0x10;
constexpr uint32_t LAYER_WIDTH = 94, FULL_GAUGE = 188;
constexpr uint32_t SIDE0_RIGHT = 135, SIDE0_LAYER1_RIGHT = 229, SIDE0_FULL_X = 41, SIDE1_X = 187, GAUGE_Y = 35;
constexpr int16_t PAD_RECORDS = 0x24, PAD_RECORD_SIZE = 0x34;
constexpr uint32_t GROUP_STEP = 0x40;  // layer 0 to layer 1, lag 1 to lag 0

// Stores rt into a tile's field in both buffers (two instructions).
bool both(CPUState* ctx, uint32_t rt, uint32_t tile, int16_t field)
{
    return sh_at(ctx, rt, tile, field) && sh_at(ctx, rt, tile, static_cast<int16_t>(field + BUFFER_1));
}

} // namespace

// Side 1's game-mode-3 gauge to 188 with its eight tiles rebuilt full at x 187. s0 loop count,
// s1-s4 the current side-1 tiles of the groups in their order, s5-s7/fp the constants.
//@psx routine game_gauges::refill_side1_gauge 0x80043A0C:0x1B4
//@psx game 0x80043A0C game_gauges::refill_side1_gauge
//@psx game-resume 0x80043A7C game_gauges::refill_side1_gauge
//@psx game-resume 0x80043A8C game_gauges::refill_side1_gauge
//@psx game-resume 0x80043A98 game_gauges::refill_side1_gauge
//@psx game-resume 0x80043AAC game_gauges::refill_side1_gauge
//@psx game-resume 0x80043AC0 game_gauges::refill_side1_gauge
//@psx game-resume 0x80043B84 game_gauges::refill_side1_gauge
void refill_side1_gauge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REFILL_SIDE1)
    PSX_BLOCK(ctx, 0x80043A0C, 28) {
        open_frame(ctx, 56);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, V0, FULL_GAUGE);
        GAUGE_TRY(sh_gp(ctx, V0, SIDE1_SOLO_GAUGE));
        li(ctx, S0, 0);
        li(ctx, S1, TILES_LAYER0 + 0x20);
        li(ctx, S2, TILES_LAG1 + 0x20);
        li(ctx, S3, TILES_LAG0 + 0x20);
        li(ctx, S4, TILES_LAYER1 + 0x20);
        li(ctx, S5, 255);
        li(ctx, S6, LAYER_WIDTH);
        li(ctx, S7, 8);
        li(ctx, FP, SIDE1_X);
        fill(ctx);
        PSX_GOTO(ctx, 0x80043A7C);
    }
    PSX_RESUME(0x80043A7C)
    PSX_BLOCK(ctx, 0x80043A7C, 4) {
        li(ctx, A0, reg(ctx, S1));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x80043A8C);
    }
    PSX_RESUME(0x80043A8C)
    PSX_BLOCK(ctx, 0x80043A8C, 3) {
        li(ctx, A0, reg(ctx, S2));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x80043A98);
    }
    PSX_RESUME(0x80043A98)
    PSX_BLOCK(ctx, 0x80043A98, 5) {
        li(ctx, A0, reg(ctx, S3));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x80043AAC);
    }
    PSX_RESUME(0x80043AAC)
    PSX_BLOCK(ctx, 0x80043AAC, 5) {
        li(ctx, A0, reg(ctx, S4));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x80043AC0);
    }
    // colours, width 94, height 8, x 187, y 35 for the four; then the next buffer
    PSX_RESUME(0x80043AC0)
    PSX_BLOCK(ctx, 0x80043AC0, 49) {
        li(ctx, V1, GAUGE_Y);
        // layer 0: 255, 255, 0
        sb_at(ctx, S5, S1, TILE_R);
        sb_at(ctx, S5, S1, TILE_G);
        sb_at(ctx, ZERO, S1, TILE_B);
        // lag 1 and lag 0: 255, 0, 0
        sb_at(ctx, S5, S2, TILE_R);
        sb_at(ctx, ZERO, S2, TILE_G);
        sb_at(ctx, ZERO, S2, TILE_B);
        sb_at(ctx, S5, S3, TILE_R);
        sb_at(ctx, ZERO, S3, TILE_G);
        sb_at(ctx, ZERO, S3, TILE_B);
        // layer 1: 0, 255, 0
        sb_at(ctx, ZERO, S4, TILE_R);
        sb_at(ctx, S5, S4, TILE_G);
        sb_at(ctx, ZERO, S4, TILE_B);
        for (uint32_t tile : {S1, S2, S3, S4}) {
            GAUGE_TRY(sh_at(ctx, S6, tile, TILE_W));
            GAUGE_TRY(sh_at(ctx, S7, tile, TILE_H));
            GAUGE_TRY(sh_at(ctx, FP, tile, TILE_X));
            GAUGE_TRY(sh_at(ctx, V1, tile, TILE_Y));
        }
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S1, reg(ctx, S1) + 0x10);
        li(ctx, S2, reg(ctx, S2) + 0x10);
        li(ctx, S3, reg(ctx, S3) + 0x10);
        li(ctx, S4, reg(ctx, S4) + 0x10);
        li(ctx, V0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80043A7C, 0x80043B84);
    }
    PSX_RESUME(0x80043B84)
    PSX_BLOCK(ctx, 0x80043B84, 15) {
        li(ctx, V0, FULL_GAUGE);
        GAUGE_TRY(sh_gp(ctx, V0, SHOWN_VALUES + 2));
        GAUGE_TRY(lw_at(ctx, RA, SP, 52));
        GAUGE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, FP}));
        close_frame(ctx, 56);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = signed amount. s0 side, s1 amount, s2 the SideRecord, s3 layer-0 tile,
// s4 layer-1 tile, s5 the GameStateRecord.
//@psx routine game_gauges::gauge_step 0x8004477C:0x234
//@psx game 0x8004477C game_gauges::gauge_step
//@psx game-resume 0x800447CC game_gauges::gauge_step
//@psx game-resume 0x8004480C game_gauges::gauge_step
//@psx game-resume 0x80044814 game_gauges::gauge_step
//@psx game-resume 0x8004481C game_gauges::gauge_step
//@psx game-resume 0x80044840 game_gauges::gauge_step
//@psx game-resume 0x80044848 game_gauges::gauge_step
//@psx game-resume 0x80044864 game_gauges::gauge_step
//@psx game-resume 0x8004487C game_gauges::gauge_step
//@psx game-resume 0x80044890 game_gauges::gauge_step
//@psx game-resume 0x800448A0 game_gauges::gauge_step
//@psx game-resume 0x800448B0 game_gauges::gauge_step
//@psx game-resume 0x800448C0 game_gauges::gauge_step
//@psx game-resume 0x800448C4 game_gauges::gauge_step
//@psx game-resume 0x800448CC game_gauges::gauge_step
//@psx game-resume 0x800448F4 game_gauges::gauge_step
//@psx game-resume 0x80044908 game_gauges::gauge_step
//@psx game-resume 0x8004491C game_gauges::gauge_step
//@psx game-resume 0x80044934 game_gauges::gauge_step
//@psx game-resume 0x8004493C game_gauges::gauge_step
//@psx game-resume 0x80044968 game_gauges::gauge_step
//@psx game-resume 0x80044970 game_gauges::gauge_step
//@psx game-resume 0x80044974 game_gauges::gauge_step
//@psx game-resume 0x80044978 game_gauges::gauge_step
//@psx game-resume 0x80044984 game_gauges::gauge_step
void gauge_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GAUGE_STEP)
    PSX_BLOCK(ctx, 0x8004477C, 20) {
        open_frame(ctx, 48);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S6, reg(ctx, S0) << 5);
        li(ctx, S3, hi_part(TILES_LAYER0));
        li(ctx, S3, reg(ctx, S3) + static_cast<uint32_t>(static_cast<int32_t>(lo_part(TILES_LAYER0))));
        li(ctx, S3, reg(ctx, S3) + reg(ctx, S6));
        li(ctx, S4, reg(ctx, S3) + GROUP_STEP);
        fill(ctx);
        PSX_CALL(ctx, GAME_STATE, 0x800447CC);
    }
    // game mode, the side's record
    PSX_RESUME(0x800447CC)
    PSX_BLOCK(ctx, 0x800447CC, 16) {
        li(ctx, S5, reg(ctx, V0));
        lb_at(ctx, V1, V0, 4, false);
        li(ctx, V0, reg(ctx, S0) * SIDE_RECORD_SIZE);
        li(ctx, S2, reg(ctx, V0) + SIDE_RECORDS);
        li(ctx, V0, 3);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004480C, 0x800448A0);
    }
    // game mode 3: side 0 changes nothing
    PSX_RESUME(0x8004480C)
    PSX_BLOCK(ctx, 0x8004480C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80044984, 0x80044814);
    }
    PSX_RESUME(0x80044814)
    PSX_BLOCK(ctx, 0x80044814, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8004481C);
    }
    // side 1's separate half += amount
    PSX_RESUME(0x8004481C)
    PSX_BLOCK(ctx, 0x8004481C, 9) {
        GAUGE_TRY(lh_gp(ctx, V0, SIDE1_SOLO_GAUGE, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S1));
        GAUGE_TRY(sh_gp(ctx, V0, SIDE1_SOLO_GAUGE));
        GAUGE_TRY(lh_gp(ctx, V0, SIDE1_SOLO_GAUGE, true));
        fill(ctx);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80044848, 0x80044840);
    }
    PSX_RESUME(0x80044840)
    PSX_BLOCK(ctx, 0x80044840, 2) {
        GAUGE_TRY(sh_gp(ctx, ZERO, SIDE1_SOLO_GAUGE));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80044848);
    }
    PSX_RESUME(0x80044848)
    PSX_BLOCK(ctx, 0x80044848, 7) {
        GAUGE_TRY(lh_gp(ctx, V0, SIDE1_SOLO_GAUGE, true));
        steps(ctx, 1);
        li(ctx, V1, sreg(ctx, V0) < 95 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004487C, 0x80044864);
    }
    // addiu v1, v0, -94; sh v1 (layer 1, both); li v1, 94; sh v1 (layer 0, both)
    PSX_RESUME(0x80044864)
    PSX_BLOCK(ctx, 0x80044864, 6) {
        li(ctx, V1, reg(ctx, V0) - LAYER_WIDTH);
        GAUGE_TRY(both(ctx, V1, S4, TILE_W));
        li(ctx, V1, LAYER_WIDTH);
        GAUGE_TRY(both(ctx, V1, S3, TILE_W));
        PSX_GOTO(ctx, 0x80044890);
    }
    PSX_RESUME(0x8004487C)
    PSX_BLOCK(ctx, 0x8004487C, 5) {
        GAUGE_TRY(both(ctx, ZERO, S4, TILE_W));
        GAUGE_TRY(both(ctx, V0, S3, TILE_W));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80044890);
    }
    // layer 0 x of buffer 0 into buffer 1
    PSX_RESUME(0x80044890)
    PSX_BLOCK(ctx, 0x80044890, 4) {
        GAUGE_TRY(lh_at(ctx, V0, S3, TILE_X, false));
        steps(ctx, 2);
        GAUGE_TRY(sh_at(ctx, V0, S3, TILE_X + BUFFER_1));
        PSX_GOTO(ctx, 0x80044984);
    }
    // the seconds: with 0 the vitality stays as it is
    PSX_RESUME(0x800448A0)
    PSX_BLOCK(ctx, 0x800448A0, 4) {
        GAUGE_TRY(lw_gp(ctx, V0, TIMER_SECONDS));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800448C0, 0x800448B0);
    }
    PSX_RESUME(0x800448B0)
    PSX_BLOCK(ctx, 0x800448B0, 4) {
        GAUGE_TRY(lh_at(ctx, V0, S2, 0, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S1));
        GAUGE_TRY(sh_at(ctx, V0, S2, 0));
        PSX_GOTO(ctx, 0x800448C0);
    }
    PSX_RESUME(0x800448C0)
    PSX_BLOCK(ctx, 0x800448C0, 1) {
        GAUGE_TRY(lh_at(ctx, V0, S2, 0, true));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x800448CC, 0x800448C4);
    }
    PSX_RESUME(0x800448C4)
    PSX_BLOCK(ctx, 0x800448C4, 2) {
        GAUGE_TRY(sh_at(ctx, ZERO, S2, 0));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800448CC);
    }
    // hit feedback for a negative amount: (pad, 1, 250, 250)
    PSX_RESUME(0x800448CC)
    PSX_BLOCK(ctx, 0x800448CC, 10) {
        li(ctx, V0, reg(ctx, S0) * PAD_RECORD_SIZE);
        li(ctx, A0, reg(ctx, S5) + PAD_RECORDS);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        li(ctx, A1, 1);
        li(ctx, A2, 250);
        li(ctx, A3, 250);
        fill(ctx);
        if (sreg(ctx, S1) >= 0)
            PSX_GOTO(ctx, 0x800448F4);
        PSX_CALL(ctx, PAD_FEEDBACK, 0x800448F4);
    }
    PSX_RESUME(0x800448F4)
    PSX_BLOCK(ctx, 0x800448F4, 5) {
        GAUGE_TRY(lh_at(ctx, V0, S2, 0, true));
        steps(ctx, 1);
        li(ctx, V1, sreg(ctx, V0) < 95 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0) - LAYER_WIDTH);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004491C, 0x80044908);
    }
    PSX_RESUME(0x80044908)
    PSX_BLOCK(ctx, 0x80044908, 5) {
        GAUGE_TRY(both(ctx, A0, S4, TILE_W));
        li(ctx, V1, LAYER_WIDTH);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80044934);
    }
    PSX_RESUME(0x8004491C)
    PSX_BLOCK(ctx, 0x8004491C, 6) {
        GAUGE_TRY(both(ctx, ZERO, S4, TILE_W));
        li(ctx, V1, reg(ctx, V0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80044934);
    }
    PSX_RESUME(0x80044934)
    PSX_BLOCK(ctx, 0x80044934, 2) {
        GAUGE_TRY(both(ctx, V1, S3, TILE_W));
        PSX_GOTO(ctx, 0x8004493C);
    }
    // side 1 keeps its x; side 0: layer 1 x := 229 - v
    PSX_RESUME(0x8004493C)
    PSX_BLOCK(ctx, 0x8004493C, 11) {
        GAUGE_TRY(lh_at(ctx, V0, S2, 0, true));
        steps(ctx, 1);
        li(ctx, V1, SIDE0_LAYER1_RIGHT - reg(ctx, V0));
        if (reg(ctx, S0) == 0)
            GAUGE_TRY(both(ctx, V1, S4, TILE_X));
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(LAYER_WIDTH) ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80044984, 0x80044968);
    }
    PSX_RESUME(0x80044968)
    PSX_BLOCK(ctx, 0x80044968, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80044974, 0x80044970);
    }
    PSX_RESUME(0x80044970)
    PSX_BLOCK(ctx, 0x80044970, 1) {
        li(ctx, V0, SIDE0_FULL_X);
        PSX_GOTO(ctx, 0x80044978);
    }
    PSX_RESUME(0x80044974)
    PSX_BLOCK(ctx, 0x80044974, 1) {
        li(ctx, V0, SIDE0_RIGHT - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80044978);
    }
    // layer 0 x of buffer 0, copied into buffer 1
    PSX_RESUME(0x80044978)
    PSX_BLOCK(ctx, 0x80044978, 3) {
        GAUGE_TRY(sh_at(ctx, V0, S3, TILE_X));
        GAUGE_TRY(lh_at(ctx, V0, S3, TILE_X, false));
        GAUGE_TRY(sh_at(ctx, V0, S3, TILE_X + BUFFER_1));
        PSX_GOTO(ctx, 0x80044984);
    }
    PSX_RESUME(0x80044984)
    PSX_BLOCK(ctx, 0x80044984, 11) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 44));
        GAUGE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6}));
        steps(ctx, 2);
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the side's shown value is 0.
//@psx routine game_gauges::shown_value_empty 0x800449B0:0x1C
//@psx game 0x800449B0 game_gauges::shown_value_empty
void shown_value_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SHOWN_EMPTY)
    // sll v0, a0, 1; lui at; addu at, v0; lh v0, shown(at); nop; jr ra; sltiu v0, v0, 1
    PSX_BLOCK(ctx, 0x800449B0, 7) {
        li(ctx, V0, reg(ctx, A0) << 1);
        li(ctx, AT, hi_part(SHOWN_VALUES));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        GAUGE_TRY(lh_at(ctx, V0, AT, lo_part(SHOWN_VALUES), true));
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side. s0 side, s1 lag-1 tile, s2 lag-0 tile, s3 the target.
//@psx routine game_gauges::lag_update 0x800449CC:0x164
//@psx game 0x800449CC game_gauges::lag_update
//@psx game-resume 0x80044A2C game_gauges::lag_update
//@psx game-resume 0x80044A3C game_gauges::lag_update
//@psx game-resume 0x80044A4C game_gauges::lag_update
//@psx game-resume 0x80044A54 game_gauges::lag_update
//@psx game-resume 0x80044A7C game_gauges::lag_update
//@psx game-resume 0x80044A94 game_gauges::lag_update
//@psx game-resume 0x80044A98 game_gauges::lag_update
//@psx game-resume 0x80044AB0 game_gauges::lag_update
//@psx game-resume 0x80044ACC game_gauges::lag_update
//@psx game-resume 0x80044AD8 game_gauges::lag_update
//@psx game-resume 0x80044AE4 game_gauges::lag_update
//@psx game-resume 0x80044AF8 game_gauges::lag_update
//@psx game-resume 0x80044B04 game_gauges::lag_update
//@psx game-resume 0x80044B10 game_gauges::lag_update
void lag_update(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LAG_UPDATE)
    PSX_BLOCK(ctx, 0x800449CC, 24) {
        open_frame(ctx, 40);
        GAUGE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V0, reg(ctx, S0) << 5);
        li(ctx, S1, hi_part(TILES_LAG1));
        li(ctx, S1, reg(ctx, S1) + static_cast<uint32_t>(static_cast<int32_t>(lo_part(TILES_LAG1))));
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        li(ctx, S2, reg(ctx, S1) + GROUP_STEP);
        li(ctx, V0, reg(ctx, S0) * SIDE_RECORD_SIZE);
        li(ctx, V1, hi_part(SIDE_RECORDS));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        GAUGE_TRY(lh_at(ctx, S3, V1, lo_part(SIDE_RECORDS), false));
        fill(ctx);
        PSX_CALL(ctx, GAME_STATE, 0x80044A2C);
    }
    PSX_RESUME(0x80044A2C)
    PSX_BLOCK(ctx, 0x80044A2C, 4) {
        lb_at(ctx, V1, V0, 4, false);
        li(ctx, V0, 3);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80044A54, 0x80044A3C);
    }
    PSX_RESUME(0x80044A3C)
    PSX_BLOCK(ctx, 0x80044A3C, 4) {
        li(ctx, V0, 1);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80044A54, 0x80044A4C);
    }
    PSX_RESUME(0x80044A4C)
    PSX_BLOCK(ctx, 0x80044A4C, 2) {
        GAUGE_TRY(lh_gp(ctx, S3, SIDE1_SOLO_GAUGE, false));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80044A54);
    }
    // the shown value against the target, both as signed halves
    PSX_RESUME(0x80044A54)
    PSX_BLOCK(ctx, 0x80044A54, 10) {
        li(ctx, A0, reg(ctx, S0) << 1);
        li(ctx, AT, hi_part(SHOWN_VALUES));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, A0));
        GAUGE_TRY(lh_at(ctx, V0, AT, lo_part(SHOWN_VALUES), true));
        li(ctx, A0, reg(ctx, AT));
        li(ctx, V1, sext16(reg(ctx, S3)));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80044B10, 0x80044A7C);
    }
    // s - 1 stored; blink by the frame counter's bit 0
    PSX_RESUME(0x80044A7C)
    PSX_BLOCK(ctx, 0x80044A7C, 6) {
        li(ctx, V0, reg(ctx, V0) - 1);
        GAUGE_TRY(sh_at(ctx, V0, A0, lo_part(SHOWN_VALUES)));
        GAUGE_TRY(lw_gp(ctx, V1, FRAME_COUNTER));
        li(ctx, V1, reg(ctx, V1) & 1);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80044A98, 0x80044A94);
    }
    PSX_RESUME(0x80044A94)
    PSX_BLOCK(ctx, 0x80044A94, 1) {
        li(ctx, A1, 255);
        PSX_GOTO(ctx, 0x80044A98);
    }
    PSX_RESUME(0x80044A98)
    PSX_BLOCK(ctx, 0x80044A98, 6) {
        sb_at(ctx, A1, S2, TILE_R);
        sb_at(ctx, A1, S2, TILE_R + BUFFER_1);
        GAUGE_TRY(lh_at(ctx, V0, A0, lo_part(SHOWN_VALUES), true));
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(LAYER_WIDTH) ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80044AE4, 0x80044AB0);
    }
    // 94 or more: lag 1 = s - 94, lag 0 = 94
    PSX_RESUME(0x80044AB0)
    PSX_BLOCK(ctx, 0x80044AB0, 7) {
        li(ctx, V1, reg(ctx, V0) - LAYER_WIDTH);
        GAUGE_TRY(both(ctx, V1, S1, TILE_W));
        li(ctx, V1, LAYER_WIDTH);
        GAUGE_TRY(both(ctx, V1, S2, TILE_W));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80044ACC);
    }
    PSX_RESUME(0x80044ACC)
    PSX_BLOCK(ctx, 0x80044ACC, 3) {
        li(ctx, V1, SIDE0_LAYER1_RIGHT);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80044B10, 0x80044AD8);
    }
    PSX_RESUME(0x80044AD8)
    PSX_BLOCK(ctx, 0x80044AD8, 3) {
        GAUGE_TRY(sh_at(ctx, V1, S1, TILE_X));
        steps(ctx, 1);
        GAUGE_TRY(sh_at(ctx, V1, S1, TILE_X + BUFFER_1));
        PSX_GOTO(ctx, 0x80044B10);
    }
    // below 94: lag 1 = 0, lag 0 = s
    PSX_RESUME(0x80044AE4)
    PSX_BLOCK(ctx, 0x80044AE4, 5) {
        GAUGE_TRY(both(ctx, ZERO, S1, TILE_W));
        GAUGE_TRY(both(ctx, V0, S2, TILE_W));
        li(ctx, V1, SIDE0_RIGHT);
        PSX_GOTO(ctx, 0x80044AF8);
    }
    PSX_RESUME(0x80044AF8)
    PSX_BLOCK(ctx, 0x80044AF8, 3) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80044B10, 0x80044B04);
    }
    PSX_RESUME(0x80044B04)
    PSX_BLOCK(ctx, 0x80044B04, 3) {
        GAUGE_TRY(sh_at(ctx, V1, S2, TILE_X));
        steps(ctx, 1);
        GAUGE_TRY(sh_at(ctx, V1, S2, TILE_X + BUFFER_1));
        PSX_GOTO(ctx, 0x80044B10);
    }
    PSX_RESUME(0x80044B10)
    PSX_BLOCK(ctx, 0x80044B10, 8) {
        GAUGE_TRY(lw_at(ctx, RA, SP, 32));
        GAUGE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3}));
        steps(ctx, 2);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
