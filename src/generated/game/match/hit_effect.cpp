// The hit-effect trigger: classifies the attacking frame, leaves the guard and size words for the
// effect-pattern spawner and calls it while the object pool has room.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr int16_t OBJECT_FRAME = 0x3C, OBJECT_POOL_INDEX = 0x58;
constexpr int16_t GP_EFFECT_GUARD = 0x4EC;   // 0x8007BE98
constexpr int16_t GP_EFFECT_SIZE = 0x4F4;    // 0x8007BEA0
constexpr int16_t GP_LIVE_OBJECTS = 0x3F4;   // 0x8007BDA0
constexpr uint32_t EFFECT_OBJECT_LIMIT = 66;
constexpr uint32_t ATTRIBUTE_CONDITION = 0x8002EDDC;
constexpr uint32_t EFFECT_SPAWNER = 0x80030034;

} // namespace

// a0 = attacking object, a1 = hit side's object, a2/a3 = contact point (low halves, whole units):
// pattern class from conditions 0, 7, 8, 3 (-1 for none), the guard and size words, then the
// spawner while fewer than 66 objects live.
//@psx routine game_match::trigger_hit_effect 0x800309EC:0x1C8
//@psx game 0x800309EC game_match::trigger_hit_effect
//@psx game-resume 0x80030A30 game_match::trigger_hit_effect
//@psx game-resume 0x80030A38 game_match::trigger_hit_effect
//@psx game-resume 0x80030A44 game_match::trigger_hit_effect
//@psx game-resume 0x80030A4C game_match::trigger_hit_effect
//@psx game-resume 0x80030A58 game_match::trigger_hit_effect
//@psx game-resume 0x80030A60 game_match::trigger_hit_effect
//@psx game-resume 0x80030A6C game_match::trigger_hit_effect
//@psx game-resume 0x80030A74 game_match::trigger_hit_effect
//@psx game-resume 0x80030A78 game_match::trigger_hit_effect
//@psx game-resume 0x80030AB0 game_match::trigger_hit_effect
//@psx game-resume 0x80030AB8 game_match::trigger_hit_effect
//@psx game-resume 0x80030AC0 game_match::trigger_hit_effect
//@psx game-resume 0x80030AD8 game_match::trigger_hit_effect
//@psx game-resume 0x80030AF0 game_match::trigger_hit_effect
//@psx game-resume 0x80030B10 game_match::trigger_hit_effect
void trigger_hit_effect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800309EC)
    PSX_BLOCK(ctx, 0x800309EC, 17) {
        open_frame(ctx, 0x30);
        MATCH_TRY(save_regs(ctx, here(), 0x14, {S0, S1, S2, S3, S4, S5, RA}));
        MATCH_TRY(lw_at(ctx, S4, A0, OBJECT_FRAME));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S3, reg(ctx, A3));
        li(ctx, A1, 0);
        li(ctx, S5, 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80030A30);
    }
    PSX_RESUME(0x80030A30)
    PSX_BLOCK(ctx, 0x80030A30, 2) {
        steps(ctx, 1);
        li(ctx, S5, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80030A78, 0x80030A38);
    }
    PSX_RESUME(0x80030A38)
    PSX_BLOCK(ctx, 0x80030A38, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, A1, 7);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80030A44);
    }
    PSX_RESUME(0x80030A44)
    PSX_BLOCK(ctx, 0x80030A44, 2) {
        steps(ctx, 1);
        li(ctx, S5, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80030A78, 0x80030A4C);
    }
    PSX_RESUME(0x80030A4C)
    PSX_BLOCK(ctx, 0x80030A4C, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, A1, 8);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80030A58);
    }
    PSX_RESUME(0x80030A58)
    PSX_BLOCK(ctx, 0x80030A58, 2) {
        steps(ctx, 1);
        li(ctx, S5, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80030A78, 0x80030A60);
    }
    PSX_RESUME(0x80030A60)
    PSX_BLOCK(ctx, 0x80030A60, 3) {
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, A1, 3);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80030A6C);
    }
    PSX_RESUME(0x80030A6C)
    PSX_BLOCK(ctx, 0x80030A6C, 2) {
        steps(ctx, 1);
        li(ctx, S5, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80030A78, 0x80030A74);
    }
    PSX_RESUME(0x80030A74)
    PSX_BLOCK(ctx, 0x80030A74, 1) {
        li(ctx, S5, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80030A78);
    }
    PSX_RESUME(0x80030A78)
    PSX_BLOCK(ctx, 0x80030A78, 14) {
        lb(ctx, V0, S1, OBJECT_POOL_INDEX, false);
        steps(ctx, 4);
        li(ctx, V1, record_of(reg(ctx, V0)));
        lb(ctx, V0, V1, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 2);
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        MATCH_TRY(sw_at(ctx, V0, GP, GP_EFFECT_GUARD));
        li(ctx, A0, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, A1, 4);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80030AB0);
    }
    PSX_RESUME(0x80030AB0)
    PSX_BLOCK(ctx, 0x80030AB0, 2) {
        steps(ctx, 1);
        li(ctx, V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80030AC0, 0x80030AB8);
    }
    PSX_RESUME(0x80030AB8)
    PSX_BLOCK(ctx, 0x80030AB8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80030AD8);
    }
    PSX_RESUME(0x80030AC0)
    PSX_BLOCK(ctx, 0x80030AC0, 6) {
        lb(ctx, V0, S4, 0, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 0xC0);
        li(ctx, V0, reg(ctx, V0) >> 6);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        li(ctx, V1, reg(ctx, V0) ^ 1);
        PSX_GOTO(ctx, 0x80030AD8);
    }
    PSX_RESUME(0x80030AD8)
    PSX_BLOCK(ctx, 0x80030AD8, 6) {
        MATCH_TRY(sw_at(ctx, V1, GP, GP_EFFECT_SIZE));
        lb(ctx, V0, GP, GP_LIVE_OBJECTS, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) < EFFECT_OBJECT_LIMIT ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80030B10, 0x80030AF0);
    }
    PSX_RESUME(0x80030AF0)
    PSX_BLOCK(ctx, 0x80030AF0, 8) {
        li(ctx, A2, reg(ctx, S2) << 16);
        li(ctx, A2, static_cast<uint32_t>(sreg(ctx, A2) >> 8));
        li(ctx, A3, reg(ctx, S3) << 16);
        li(ctx, A3, static_cast<uint32_t>(sreg(ctx, A3) >> 8));
        MATCH_TRY(sw_at(ctx, S5, SP, 0x10));
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, EFFECT_SPAWNER, 0x80030B10);
    }
    PSX_RESUME(0x80030B10)
    PSX_BLOCK(ctx, 0x80030B10, 9) {
        MATCH_TRY(load_regs(ctx, here(), 0x14, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
