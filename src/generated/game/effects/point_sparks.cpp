// A cluster of blue sparks scattered around a play-area point, owned by side 0, and one type-0x41
// object moved to a random place above and around a point.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t CLUSTER_FRAME = 0x48;
constexpr uint32_t CLUSTER_TYPE = 0x54, CLUSTER_SCRIPT = 2, CLUSTER_FLAGS = 3, CLUSTER_DEPTH = 0x13;

constexpr uint32_t RIGHT_EDGE_X = 0x26C00, LEFT_EDGE_X = 0x1000, EDGE_Y = 0xD400, EDGE_DEPTH = 0xB;
constexpr uint32_t ROW_SCALE_STEP = 40, ROW_DROP = 0xE00;

// The stack words of a row object: script 1, owner 0, flag 0, unregistered, x and y from the
// first object (s0) at +d and 14 pixels down, depth 0xB (13 instructions).
bool row_arguments(CPUState* ctx, int32_t d)
{
    li(ctx, V0, 1);
    if (!sw_at(ctx, V0, SP, 0x10) || !sw_at(ctx, ZERO, SP, 0x14) || !sw_at(ctx, ZERO, SP, 0x18) ||
        !sw_at(ctx, ZERO, SP, 0x1C) || !lw_at(ctx, V0, S0, 0x10) || !lw_at(ctx, V1, S0, 0x14))
        return false;
    li(ctx, V0, reg(ctx, V0) + static_cast<uint32_t>(d));
    li(ctx, V1, reg(ctx, V1) + ROW_DROP);
    if (!sw_at(ctx, V0, SP, 0x20) || !sw_at(ctx, V1, SP, 0x24))
        return false;
    li(ctx, V0, EDGE_DEPTH);
    return sw_at(ctx, V0, SP, 0x28);
}

// li a0; li a1; li a2, 0; jal; li a3, 0 (5 instructions)
void create_row_object(CPUState* ctx)
{
    li(ctx, A0, 0x46);
    li(ctx, A1, 0x46);
    li(ctx, A2, 0);
    steps(ctx, 1); // jal
    li(ctx, A3, 0);
}

} // namespace

// a0 = flag: an object of type 0x79 near the right edge (x 620 pixels, flag half 1) when the
// flag is 0, else near the left edge (x 16 pixels, flag half 3), its work word +0xD0 := 2; then
// three type-0x46 objects 14 pixels below it, 24 pixels apart, left to right, each with its scale
// + 40. The first object's x and y are read again before each of the three. s0 = the first.
//@psx routine game_effects::edge_group 0x80039924:0x184
//@psx game 0x80039924 game_effects::edge_group
//@psx game-resume 0x80039944 game_effects::edge_group
//@psx game-resume 0x8003994C game_effects::edge_group
//@psx game-resume 0x80039984 game_effects::edge_group
//@psx game-resume 0x800399D8 game_effects::edge_group
//@psx game-resume 0x80039A30 game_effects::edge_group
//@psx game-resume 0x80039A88 game_effects::edge_group
void edge_group(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EDGE_GROUP)
    PSX_BLOCK(ctx, 0x80039924, 8) {
        open_frame(ctx, 0x40);
        FX_TRY(sw_at(ctx, S0, SP, 0x2C));
        FX_TRY(sw_at(ctx, RA, SP, 0x30));
        la(ctx, V1, RIGHT_EDGE_X);
        li(ctx, V0, 1);
        steps(ctx, 2); // beqz a0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8003994C, 0x80039944);
    }
    PSX_RESUME(0x80039944)
    PSX_BLOCK(ctx, 0x80039944, 2) {
        li(ctx, V1, LEFT_EDGE_X);
        li(ctx, V0, 3);
        PSX_GOTO(ctx, 0x8003994C);
    }
    PSX_RESUME(0x8003994C)
    PSX_BLOCK(ctx, 0x8003994C, 14) {
        FX_TRY(sw_at(ctx, ZERO, SP, 0x10));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x14));
        FX_TRY(sw_at(ctx, V0, SP, 0x18));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x1C));
        FX_TRY(sw_at(ctx, V1, SP, 0x20));
        li(ctx, V0, EDGE_Y);
        FX_TRY(sw_at(ctx, V0, SP, 0x24));
        li(ctx, V0, EDGE_DEPTH);
        FX_TRY(sw_at(ctx, V0, SP, 0x28));
        li(ctx, A0, 0x79);
        li(ctx, A1, 0x79);
        li(ctx, A2, 4);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039984);
    }
    PSX_RESUME(0x80039984)
    PSX_BLOCK(ctx, 0x80039984, 21) {
        li(ctx, S0, reg(ctx, V0));
        li(ctx, V0, 2);
        FX_TRY(sw_at(ctx, V0, S0, 0xD0));
        FX_TRY(row_arguments(ctx, -0x1800));
        create_row_object(ctx);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800399D8);
    }
    PSX_RESUME(0x800399D8)
    PSX_BLOCK(ctx, 0x800399D8, 22) {
        FX_TRY(lhu_at(ctx, V1, V0, 0x1E));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V1) + ROW_SCALE_STEP);
        FX_TRY(sh_at(ctx, V1, V0, 0x1E));
        FX_TRY(row_arguments(ctx, 0));
        create_row_object(ctx);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039A30);
    }
    PSX_RESUME(0x80039A30)
    PSX_BLOCK(ctx, 0x80039A30, 22) {
        FX_TRY(lhu_at(ctx, V1, V0, 0x1E));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V1) + ROW_SCALE_STEP);
        FX_TRY(sh_at(ctx, V1, V0, 0x1E));
        FX_TRY(row_arguments(ctx, 0x1800));
        create_row_object(ctx);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039A88);
    }
    PSX_RESUME(0x80039A88)
    PSX_BLOCK(ctx, 0x80039A88, 8) {
        FX_TRY(lhu_at(ctx, V1, V0, 0x1E));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V1) + ROW_SCALE_STEP);
        FX_TRY(sh_at(ctx, V1, V0, 0x1E));
        FX_TRY(lw_at(ctx, RA, SP, 0x30));
        FX_TRY(lw_at(ctx, S0, SP, 0x2C));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 0x40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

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
