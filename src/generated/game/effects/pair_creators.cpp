// Symmetric pairs of type-0x47 objects around a side: one object at x + D facing 0x8000 and one
// at x - D facing 0x2000, both attached to the side at the offset base -+ D. The first creator
// makes the pairs of its level and every lower one (D = 0x4800, 0x3800, 0x2400), the second only
// its level's pair and, in game mode 3, only below option byte 4.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t PAIR_FRAME = 0x50;
constexpr uint32_t PAIR_TYPE = 0x47, ATTACHED = 8, PAIR_VARIANT = 1;
constexpr uint32_t FACING_RIGHT = 0x2000, FACING_LEFT = 0x8000, ATTACH_DEPTH = 13;
constexpr uint32_t GATED_MODE = 3;
constexpr uint32_t HI_0x8009 = 0x80090000;
constexpr int16_t OBJECT0_FACING = static_cast<int16_t>(0x80089038 - HI_0x8009);

// Frame; s0 = owner byte, s1 = x, s2 = y, s3 = depth, s4 = offset base << 8, s5 / s6 = flag
// halves of the objects at x + D / x - D (0 / 1 when the side faces 0x2000, else 1 / 0), s7 =
// the level as a signed half (31 instructions).
bool open_pairs(CPUState* ctx)
{
    open_frame(ctx, PAIR_FRAME);
    for (uint32_t r = S0; r <= S7; ++r)
        if (!sw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))))
            return false;
    if (!sw_at(ctx, RA, SP, 0x4C))
        return false;
    li(ctx, S0, reg(ctx, A0) & 0xFF);
    li(ctx, V0, reg(ctx, A0) << 16);
    li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
    li(ctx, V1, reg(ctx, V0) << 8);
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
    li(ctx, V0, HI_0x8009);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
    if (!lhu_at(ctx, V0, V0, OBJECT0_FACING))
        return false;
    li(ctx, V1, FACING_RIGHT);
    li(ctx, V0, reg(ctx, V0) ^ reg(ctx, V1));
    li(ctx, S5, reg(ctx, V0) != 0 ? 1 : 0);
    li(ctx, S6, reg(ctx, S5) ^ 1);
    li(ctx, S1, reg(ctx, A2));
    li(ctx, S2, reg(ctx, A3));
    if (!lw_at(ctx, S3, SP, static_cast<int16_t>(PAIR_FRAME + 0x10)) ||
        !lw_at(ctx, S4, SP, static_cast<int16_t>(PAIR_FRAME + 0x14)))
        return false;
    steps(ctx, 1); // nop
    li(ctx, S4, reg(ctx, S4) << 8);
    li(ctx, S7, reg(ctx, A1) << 16);
    li(ctx, S7, static_cast<uint32_t>(sreg(ctx, S7) >> 16));
    return true;
}

// The create call of one object of a pair, x in v1, flag half in the register given (13
// instructions with the call's).
bool pair_arguments(CPUState* ctx, uint32_t flags)
{
    li(ctx, V0, 1);
    if (!sw_at(ctx, V0, SP, 0x10) || !sw_at(ctx, S0, SP, 0x14) || !sw_at(ctx, flags, SP, 0x18) ||
        !sw_at(ctx, V0, SP, 0x1C) || !sw_at(ctx, V1, SP, 0x20) || !sw_at(ctx, S2, SP, 0x24) ||
        !sw_at(ctx, S3, SP, 0x28))
        return false;
    li(ctx, A0, PAIR_TYPE);
    li(ctx, A1, PAIR_TYPE);
    li(ctx, A2, ATTACHED);
    steps(ctx, 1); // jal
    li(ctx, A3, PAIR_VARIANT);
    return true;
}

// The object at x + D (v0): facing 0x8000, +0x28 := 0, +0x2C := 13, +0x24 := v1, then its
// attachment step (9 instructions with the call's).
bool place_first(CPUState* ctx)
{
    li(ctx, T0, FACING_LEFT);
    if (!sh_at(ctx, T0, V0, 8) || !sw_at(ctx, ZERO, V0, 0x28))
        return false;
    li(ctx, T0, ATTACH_DEPTH);
    if (!sw_at(ctx, T0, V0, 0x2C) || !sw_at(ctx, V1, V0, 0x24))
        return false;
    li(ctx, A0, reg(ctx, V0));
    steps(ctx, 2); // jal; nop
    return true;
}

// The object at x - D (v0): facing 0x2000, +0x24 := v1, +0x28 := 0, +0x2C := 13, then its
// attachment step (9 instructions with the call's).
bool place_second(CPUState* ctx)
{
    li(ctx, T0, FACING_RIGHT);
    if (!sh_at(ctx, T0, V0, 8) || !sw_at(ctx, V1, V0, 0x24) || !sw_at(ctx, ZERO, V0, 0x28))
        return false;
    li(ctx, T0, ATTACH_DEPTH);
    if (!sw_at(ctx, T0, V0, 0x2C))
        return false;
    li(ctx, A0, reg(ctx, V0));
    steps(ctx, 2); // jal; nop
    return true;
}

// lw ra; lw s7..s0; jr ra; addiu sp (11 instructions)
bool close_pairs(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 0x4C))
        return false;
    for (uint32_t r = S7; r >= S0; --r)
        if (!lw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))))
            return false;
    steps(ctx, 1); // jr ra
    close_frame(ctx, PAIR_FRAME);
    return true;
}

} // namespace

// a0 = side, a1 = level, a2 = centre x, a3 = y, caller's sp+0x10 = depth, sp+0x14 = offset base
// in pixels: level 2 makes the pairs at 0x4800, 0x3800, 0x2400, level 1 the last two, level 0
// the last, any other level nothing.
//@psx routine game_effects::create_pairs_up_to 0x800385E4:0x32C
//@psx game 0x800385E4 game_effects::create_pairs_up_to
//@psx game-resume 0x8003866C game_effects::create_pairs_up_to
//@psx game-resume 0x80038678 game_effects::create_pairs_up_to
//@psx game-resume 0x80038684 game_effects::create_pairs_up_to
//@psx game-resume 0x8003868C game_effects::create_pairs_up_to
//@psx game-resume 0x800386C4 game_effects::create_pairs_up_to
//@psx game-resume 0x800386EC game_effects::create_pairs_up_to
//@psx game-resume 0x80038724 game_effects::create_pairs_up_to
//@psx game-resume 0x8003874C game_effects::create_pairs_up_to
//@psx game-resume 0x80038784 game_effects::create_pairs_up_to
//@psx game-resume 0x800387AC game_effects::create_pairs_up_to
//@psx game-resume 0x800387E4 game_effects::create_pairs_up_to
//@psx game-resume 0x8003880C game_effects::create_pairs_up_to
//@psx game-resume 0x80038844 game_effects::create_pairs_up_to
//@psx game-resume 0x8003886C game_effects::create_pairs_up_to
//@psx game-resume 0x800388A4 game_effects::create_pairs_up_to
//@psx game-resume 0x800388CC game_effects::create_pairs_up_to
void create_pairs_up_to(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CREATE_PAIRS_UP_TO)
    PSX_BLOCK(ctx, 0x800385E4, 34) {
        FX_TRY(open_pairs(ctx));
        li(ctx, V0, 2);
        steps(ctx, 2); // beq s7, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S7) == reg(ctx, V0), 0x8003868C, 0x8003866C);
    }
    PSX_RESUME(0x8003866C)
    PSX_BLOCK(ctx, 0x8003866C, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2); // beq s7, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S7) == reg(ctx, V0), 0x8003874C, 0x80038678);
    }
    PSX_RESUME(0x80038678)
    PSX_BLOCK(ctx, 0x80038678, 3) {
        steps(ctx, 3); // nop; beqz s7; nop
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x8003880C, 0x80038684);
    }
    PSX_RESUME(0x80038684)
    PSX_BLOCK(ctx, 0x80038684, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x800388CC);
    }
    // ---- the pair at +-0x4800 ----
    PSX_RESUME(0x8003868C)
    PSX_BLOCK(ctx, 0x8003868C, 14) {
        li(ctx, V1, reg(ctx, S1) + 0x4800);
        FX_TRY(pair_arguments(ctx, S5));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800386C4);
    }
    PSX_RESUME(0x800386C4)
    PSX_BLOCK(ctx, 0x800386C4, 10) {
        li(ctx, V1, reg(ctx, S4) - 0x4800);
        FX_TRY(place_first(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x800386EC);
    }
    PSX_RESUME(0x800386EC)
    PSX_BLOCK(ctx, 0x800386EC, 14) {
        li(ctx, V1, reg(ctx, S1) - 0x4800);
        FX_TRY(pair_arguments(ctx, S6));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038724);
    }
    PSX_RESUME(0x80038724)
    PSX_BLOCK(ctx, 0x80038724, 10) {
        li(ctx, V1, reg(ctx, S4) + 0x4800);
        FX_TRY(place_second(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x8003874C);
    }
    // ---- the pair at +-0x3800 ----
    PSX_RESUME(0x8003874C)
    PSX_BLOCK(ctx, 0x8003874C, 14) {
        li(ctx, V1, reg(ctx, S1) + 0x3800);
        FX_TRY(pair_arguments(ctx, S5));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038784);
    }
    PSX_RESUME(0x80038784)
    PSX_BLOCK(ctx, 0x80038784, 10) {
        li(ctx, V1, reg(ctx, S4) - 0x3800);
        FX_TRY(place_first(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x800387AC);
    }
    PSX_RESUME(0x800387AC)
    PSX_BLOCK(ctx, 0x800387AC, 14) {
        li(ctx, V1, reg(ctx, S1) - 0x3800);
        FX_TRY(pair_arguments(ctx, S6));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800387E4);
    }
    PSX_RESUME(0x800387E4)
    PSX_BLOCK(ctx, 0x800387E4, 10) {
        li(ctx, V1, reg(ctx, S4) + 0x3800);
        FX_TRY(place_second(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x8003880C);
    }
    // ---- the pair at +-0x2400 ----
    PSX_RESUME(0x8003880C)
    PSX_BLOCK(ctx, 0x8003880C, 14) {
        li(ctx, V1, reg(ctx, S1) + 0x2400);
        FX_TRY(pair_arguments(ctx, S5));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038844);
    }
    PSX_RESUME(0x80038844)
    PSX_BLOCK(ctx, 0x80038844, 10) {
        li(ctx, V1, reg(ctx, S4) - 0x2400);
        FX_TRY(place_first(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x8003886C);
    }
    PSX_RESUME(0x8003886C)
    PSX_BLOCK(ctx, 0x8003886C, 14) {
        li(ctx, V1, reg(ctx, S1) - 0x2400);
        FX_TRY(pair_arguments(ctx, S6));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800388A4);
    }
    PSX_RESUME(0x800388A4)
    PSX_BLOCK(ctx, 0x800388A4, 10) {
        li(ctx, V1, reg(ctx, S4) + 0x2400);
        FX_TRY(place_second(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x800388CC);
    }
    PSX_RESUME(0x800388CC)
    PSX_BLOCK(ctx, 0x800388CC, 11) {
        FX_TRY(close_pairs(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// As create_pairs_up_to, but only the level's own pair; in game mode 3 nothing unless the level
// (signed) is below option byte 4 (unsigned).
//@psx routine game_effects::create_pair_of_level 0x80038910:0x31C
//@psx game 0x80038910 game_effects::create_pair_of_level
//@psx game-resume 0x80038994 game_effects::create_pair_of_level
//@psx game-resume 0x800389A4 game_effects::create_pair_of_level
//@psx game-resume 0x800389AC game_effects::create_pair_of_level
//@psx game-resume 0x800389C0 game_effects::create_pair_of_level
//@psx game-resume 0x800389CC game_effects::create_pair_of_level
//@psx game-resume 0x800389D8 game_effects::create_pair_of_level
//@psx game-resume 0x800389E4 game_effects::create_pair_of_level
//@psx game-resume 0x800389EC game_effects::create_pair_of_level
//@psx game-resume 0x800389F4 game_effects::create_pair_of_level
//@psx game-resume 0x80038A2C game_effects::create_pair_of_level
//@psx game-resume 0x80038A54 game_effects::create_pair_of_level
//@psx game-resume 0x80038A8C game_effects::create_pair_of_level
//@psx game-resume 0x80038AB4 game_effects::create_pair_of_level
void create_pair_of_level(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CREATE_PAIR_OF_LEVEL)
    PSX_BLOCK(ctx, 0x80038910, 33) {
        FX_TRY(open_pairs(ctx));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_GAME_RECORD, 0x80038994);
    }
    PSX_RESUME(0x80038994)
    PSX_BLOCK(ctx, 0x80038994, 4) {
        lbu_at(ctx, V0, V0, 4);
        li(ctx, V1, GATED_MODE);
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800389C0, 0x800389A4);
    }
    PSX_RESUME(0x800389A4)
    PSX_BLOCK(ctx, 0x800389A4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_OPTION_4, 0x800389AC);
    }
    PSX_RESUME(0x800389AC)
    PSX_BLOCK(ctx, 0x800389AC, 5) {
        lbu_at(ctx, V0, V0, 0);
        steps(ctx, 1); // nop
        li(ctx, V0, sreg(ctx, S7) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80038AB4, 0x800389C0);
    }
    // the distance of the level's pair into s7
    PSX_RESUME(0x800389C0)
    PSX_BLOCK(ctx, 0x800389C0, 3) {
        li(ctx, V0, 2);
        steps(ctx, 1); // beq s7, v0
        const bool two = reg(ctx, S7) == reg(ctx, V0);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, two, 0x800389E4, 0x800389CC);
    }
    PSX_RESUME(0x800389CC)
    PSX_BLOCK(ctx, 0x800389CC, 3) {
        steps(ctx, 3); // beq s7, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S7) == reg(ctx, V0), 0x800389EC, 0x800389D8);
    }
    PSX_RESUME(0x800389D8)
    PSX_BLOCK(ctx, 0x800389D8, 3) {
        steps(ctx, 2); // bnez s7; nop
        const bool other = reg(ctx, S7) != 0;
        li(ctx, S7, 0x2400);
        PSX_BRANCH(ctx, other, 0x80038AB4, 0x800389F4);
    }
    PSX_RESUME(0x800389E4)
    PSX_BLOCK(ctx, 0x800389E4, 2) {
        steps(ctx, 1); // b
        li(ctx, S7, 0x4800);
        PSX_GOTO(ctx, 0x800389F4);
    }
    PSX_RESUME(0x800389EC)
    PSX_BLOCK(ctx, 0x800389EC, 2) {
        steps(ctx, 1); // b
        li(ctx, S7, 0x3800);
        PSX_GOTO(ctx, 0x800389F4);
    }
    // ---- the pair at +-s7 ----
    PSX_RESUME(0x800389F4)
    PSX_BLOCK(ctx, 0x800389F4, 14) {
        li(ctx, V1, reg(ctx, S1) + reg(ctx, S7));
        FX_TRY(pair_arguments(ctx, S5));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038A2C);
    }
    PSX_RESUME(0x80038A2C)
    PSX_BLOCK(ctx, 0x80038A2C, 10) {
        li(ctx, V1, reg(ctx, S4) - reg(ctx, S7));
        FX_TRY(place_first(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x80038A54);
    }
    PSX_RESUME(0x80038A54)
    PSX_BLOCK(ctx, 0x80038A54, 14) {
        li(ctx, V1, reg(ctx, S1) - reg(ctx, S7));
        FX_TRY(pair_arguments(ctx, S6));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038A8C);
    }
    PSX_RESUME(0x80038A8C)
    PSX_BLOCK(ctx, 0x80038A8C, 10) {
        li(ctx, V1, reg(ctx, S4) + reg(ctx, S7));
        FX_TRY(place_second(ctx));
        PSX_CALL(ctx, ATTACH_STEP, 0x80038AB4);
    }
    PSX_RESUME(0x80038AB4)
    PSX_BLOCK(ctx, 0x80038AB4, 11) {
        FX_TRY(close_pairs(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
