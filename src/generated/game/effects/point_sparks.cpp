// A cluster of blue sparks scattered around a play-area point, owned by side 0.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t CLUSTER_FRAME = 0x48;
constexpr uint32_t CLUSTER_TYPE = 0x54, CLUSTER_SCRIPT = 2, CLUSTER_FLAGS = 3, CLUSTER_DEPTH = 0x13;

} // namespace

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
