// A cluster of blue sparks scattered around a play-area point, owned by side 0, and one type-0x41
// object moved to a random place above and around a point.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t CLUSTER_FRAME = 0x48;
constexpr uint32_t CLUSTER_TYPE = 0x54, CLUSTER_SCRIPT = 2, CLUSTER_FLAGS = 3, CLUSTER_DEPTH = 0x13;

} // namespace

// a0 = x, a1 = y, a2 = depth: the object made at (x, y), its scale + 60, facing operation 1 or 3
// on its flag half by an odd or even draw, then moved to x + ((r mod 72) - 36) pixels and
// y - ((r mod 52) + 24) pixels. s0 = x, s1 = y, s2 = the object.
//@psx routine game_effects::effect_near_point 0x80039AA8:0x12C
//@psx game 0x80039AA8 game_effects::effect_near_point
//@psx game-resume 0x80039AF4 game_effects::effect_near_point
//@psx game-resume 0x80039B10 game_effects::effect_near_point
//@psx game-resume 0x80039B28 game_effects::effect_near_point
//@psx game-resume 0x80039B30 game_effects::effect_near_point
//@psx game-resume 0x80039B54 game_effects::effect_near_point
//@psx game-resume 0x80039B70 game_effects::effect_near_point
void effect_near_point(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EFFECT_NEAR_POINT)
    PSX_BLOCK(ctx, 0x80039AA8, 19) {
        open_frame(ctx, 0x40);
        for (uint32_t r = S0; r <= S2; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x38));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        for (int16_t o = 0x10; o <= 0x1C; o += 4)
            FX_TRY(sw_at(ctx, ZERO, SP, o));
        FX_TRY(sw_at(ctx, A0, SP, 0x20));
        FX_TRY(sw_at(ctx, A1, SP, 0x24));
        FX_TRY(sw_at(ctx, A2, SP, 0x28));
        li(ctx, A0, 0x41);
        li(ctx, A1, 0x41);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039AF4);
    }
    PSX_RESUME(0x80039AF4)
    PSX_BLOCK(ctx, 0x80039AF4, 7) {
        li(ctx, S2, reg(ctx, V0));
        FX_TRY(lhu_at(ctx, V0, S2, 0x1E));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 60);
        FX_TRY(sh_at(ctx, V0, S2, 0x1E));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039B10);
    }
    PSX_RESUME(0x80039B10)
    PSX_BLOCK(ctx, 0x80039B10, 6) {
        li(ctx, V0, reg(ctx, V0) & 1);
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, A1, 3);
        li(ctx, A1, reg(ctx, A1) - reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S2) + 0x0A);
        PSX_CALL(ctx, HALF_BIT_OPERATION, 0x80039B28);
    }
    PSX_RESUME(0x80039B28)
    PSX_BLOCK(ctx, 0x80039B28, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039B30);
    }
    PSX_RESUME(0x80039B30)
    PSX_BLOCK(ctx, 0x80039B30, 9) {
        remainder(ctx, V0, V0, 72, V1);
        li(ctx, V0, reg(ctx, V0) - 36);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V0, reg(ctx, S0) + reg(ctx, V0));
        FX_TRY(sw_at(ctx, V0, S2, 0x10));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039B54);
    }
    PSX_RESUME(0x80039B54)
    PSX_BLOCK(ctx, 0x80039B54, 7) {
        remainder(ctx, V0, V0, 52, V1);
        li(ctx, V0, reg(ctx, V0) + 24);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V0, reg(ctx, S1) - reg(ctx, V0));
        FX_TRY(sw_at(ctx, V0, S2, 0x14));
        PSX_GOTO(ctx, 0x80039B70);
    }
    PSX_RESUME(0x80039B70)
    PSX_BLOCK(ctx, 0x80039B70, 6) {
        FX_TRY(lw_at(ctx, RA, SP, 0x38));
        for (uint32_t r = S2; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 0x40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


// a0 = count (signed), a1 = x, a2 = y (pixels x 256): per spark dx := ((r mod 48) - 24) x 256,
// dy := ((r mod 32) - 16) x 256, then the spark at (x + dx, y + dy). s0 = count, s1 = x,
// s2 = y, s3 = spark, s4 = dx.
//@psx routine game_effects::spark_cluster 0x80039BD4:0x10C
//@psx game 0x80039BD4 game_effects::spark_cluster
//@psx game-resume 0x80039C04 game_effects::spark_cluster
//@psx game-resume 0x80039C0C game_effects::spark_cluster
//@psx game-resume 0x80039C28 game_effects::spark_cluster
//@psx game-resume 0x80039C80 game_effects::spark_cluster
//@psx game-resume 0x80039C90 game_effects::spark_cluster
void spark_cluster(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SPARK_CLUSTER)
    PSX_BLOCK(ctx, 0x80039BD4, 12) {
        open_frame(ctx, CLUSTER_FRAME);
        for (uint32_t r = S0; r <= S4; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x40));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        steps(ctx, 1); // blez s0
        li(ctx, S3, 0);
        PSX_BRANCH(ctx, sreg(ctx, S0) <= 0, 0x80039C90, 0x80039C04);
    }
    PSX_RESUME(0x80039C04)
    PSX_BLOCK(ctx, 0x80039C04, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039C0C);
    }
    PSX_RESUME(0x80039C0C)
    PSX_BLOCK(ctx, 0x80039C0C, 7) {
        remainder(ctx, V0, V0, 48, V1);
        li(ctx, V0, reg(ctx, V0) - 24);
        li(ctx, S4, reg(ctx, V0) << 8);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039C28);
    }
    PSX_RESUME(0x80039C28)
    PSX_BLOCK(ctx, 0x80039C28, 22) {
        remainder(ctx, V0, V0, 32, V1);
        li(ctx, V0, reg(ctx, V0) - 16);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V0, reg(ctx, S2) + reg(ctx, V0));
        FX_TRY(sw_at(ctx, V0, SP, 0x24));
        li(ctx, V1, reg(ctx, S1) + reg(ctx, S4));
        FX_TRY(sw_at(ctx, V1, SP, 0x20));
        li(ctx, V1, CLUSTER_SCRIPT);
        FX_TRY(sw_at(ctx, V1, SP, 0x10));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x14));
        li(ctx, V1, CLUSTER_FLAGS);
        FX_TRY(sw_at(ctx, V1, SP, 0x18));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x1C));
        li(ctx, V1, CLUSTER_DEPTH);
        FX_TRY(sw_at(ctx, V1, SP, 0x28));
        li(ctx, A0, CLUSTER_TYPE);
        li(ctx, A1, CLUSTER_TYPE);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039C80);
    }
    PSX_RESUME(0x80039C80)
    PSX_BLOCK(ctx, 0x80039C80, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < sreg(ctx, S0) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80039C04, 0x80039C90);
    }
    PSX_RESUME(0x80039C90)
    PSX_BLOCK(ctx, 0x80039C90, 8) {
        FX_TRY(lw_at(ctx, RA, SP, 0x40));
        for (uint32_t r = S4; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, CLUSTER_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
