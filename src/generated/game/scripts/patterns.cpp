// Effect patterns: one, two or three effect objects created at one point through the object
// creation routine, by the one-object flag; scale, blend rate and a chain's final facing set
// after each creation, and every new object recorded in spawn_last_object. a0 = object A,
// a1 = object B (the other side's), a2 = x, a3 = y.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t SINGLE = 1;
constexpr int16_t GP_SPAWN_SINGLE = 0x4EC;  // 0x8007BE98
constexpr int16_t GP_SPAWN_LAST = 0x4F0;    // 0x8007BE9C
constexpr int16_t GP_SPAWN_GRADE = 0x4F4;   // 0x8007BEA0
constexpr uint32_t EFFECT_DEPTH = 19;
constexpr uint32_t FACING_ADDS = 0x8000, FACING_OTHER = 0x2000;
constexpr uint32_t SINGLE_SCALE_STEP = 60, CHAIN_SCALE_STEP = 100;
constexpr int16_t OBJ_SCALE = 0x1E, OBJ_BLEND_RATE = 0x61;

// One creation: type, owner and flip-flag objects, the x and y registers, the register the flip
// flags pass through and the one holding 19.
struct Creation {
    uint32_t type, owner, flip, x, y, flip_reg, depth_reg;
};

// create(T, O, F): a0 = a1 = T, a2 = a3 = 0; sp+0x10 = 0, sp+0x14 = O's pool_index,
// sp+0x1C = 0, sp+0x20 = x, sp+0x24 = y, sp+0x28 = 19, and sp+0x18 = F's flip flags (signed)
// last, in the jump's delay slot. count instructions, the register set-up estimated.
bool create_arguments(CPUState* ctx, const Creation& c, uint32_t count)
{
    steps(ctx, count - 10);
    set(ctx, A0, c.type);
    set(ctx, A1, c.type);
    set(ctx, A2, 0);
    set(ctx, A3, 0);
    if (!sw_at(ctx, ZERO, SP, 0x10))
        return false;
    lbu_at(ctx, V0, c.owner, OBJ_POOL_INDEX);
    if (!sw_at(ctx, V0, SP, 0x14) || !sw_at(ctx, ZERO, SP, 0x1C) || !sw_at(ctx, c.x, SP, 0x20) ||
        !sw_at(ctx, c.y, SP, 0x24))
        return false;
    set(ctx, c.depth_reg, EFFECT_DEPTH);
    if (!sw_at(ctx, c.depth_reg, SP, 0x28) || !lh_at(ctx, c.flip_reg, c.flip, OBJ_FLIP))
        return false;
    steps(ctx, 1);
    return sw_at(ctx, c.flip_reg, SP, 0x18);
}

// lhu v1, scale(v0); sw v0, last(gp); (sb flag, blend_rate(v0): the flag's 1); addiu v1, 60;
// j end; sh v1, scale(v0)
bool single_after(CPUState* ctx, bool blend, uint32_t flag, uint32_t count)
{
    if (!lhu_at(ctx, V1, V0, OBJ_SCALE) || !sw_at(ctx, V0, GP, GP_SPAWN_LAST))
        return false;
    if (blend)
        sb_at(ctx, flag, V0, OBJ_BLEND_RATE);
    steps(ctx, count - (blend ? 5 : 4));
    li(ctx, V1, reg(ctx, V1) + SINGLE_SCALE_STEP);
    return sh_at(ctx, V1, V0, OBJ_SCALE);
}

// lhu v1, scale(v0); sw v0, last(gp); j end; addiu v1, 60 (stored at the exit)
bool single_after_deferred(CPUState* ctx)
{
    if (!lhu_at(ctx, V1, V0, OBJ_SCALE) || !sw_at(ctx, V0, GP, GP_SPAWN_LAST))
        return false;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V1) + SINGLE_SCALE_STEP);
    return true;
}

// lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; nop (stored at the exit)
bool lone_after_deferred(CPUState* ctx)
{
    if (!lhu_at(ctx, V1, V0, OBJ_SCALE) || !sw_at(ctx, V0, GP, GP_SPAWN_LAST))
        return false;
    li(ctx, V1, reg(ctx, V1) + CHAIN_SCALE_STEP);
    steps(ctx, 1);
    return true;
}

// lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; (j end;) sh v1, scale(v0)
bool chain_after(CPUState* ctx, bool jump)
{
    if (!lhu_at(ctx, V1, V0, OBJ_SCALE) || !sw_at(ctx, V0, GP, GP_SPAWN_LAST))
        return false;
    li(ctx, V1, reg(ctx, V1) + CHAIN_SCALE_STEP);
    steps(ctx, jump ? 1 : 0);
    return sh_at(ctx, V1, V0, OBJ_SCALE);
}

// lhu v1, scale(v0); move a0, v0; addiu v1, 60; sh v1, scale(a0); lhu v1, flip(B);
// sw a0, last(gp); (nops); bne v1, zero, store; li v0, 0x2000
bool final_after(CPUState* ctx, uint32_t b, uint32_t count)
{
    if (!lhu_at(ctx, V1, V0, OBJ_SCALE))
        return false;
    li(ctx, A0, reg(ctx, V0));
    li(ctx, V1, reg(ctx, V1) + SINGLE_SCALE_STEP);
    if (!sh_at(ctx, V1, A0, OBJ_SCALE) || !lhu_at(ctx, V1, b, OBJ_FLIP) || !sw_at(ctx, A0, GP, GP_SPAWN_LAST))
        return false;
    steps(ctx, count - 7);
    li(ctx, V0, FACING_OTHER);
    return true;
}

// addiu sp, -0x48; sw s0-s4, ra; move s1-s4, a0-a3; lw flag, single(gp); li v0, 1;
// bne flag, v0, multi; nop
bool open_pattern_48(CPUState* ctx, uint32_t flag)
{
    open_frame(ctx, 0x48);
    if (!save_regs(ctx, here(), 0x30, {S0, S1, S2, S3, S4, RA}))
        return false;
    li(ctx, S1, reg(ctx, A0));
    li(ctx, S2, reg(ctx, A1));
    li(ctx, S3, reg(ctx, A2));
    li(ctx, S4, reg(ctx, A3));
    if (!lw_at(ctx, flag, GP, GP_SPAWN_SINGLE))
        return false;
    li(ctx, V0, SINGLE);
    steps(ctx, 2);
    return true;
}

// addiu sp, -0x48; sw s0-s4, ra; lw v1, selector (the caller's sp+0x10); move s1-s4, a0-a3;
// li v0, 1; beq v1, v0, selector 1; nop
bool open_driver(CPUState* ctx)
{
    open_frame(ctx, 0x48);
    if (!save_regs(ctx, here(), 0x30, {S0, S1, S2, S3, S4, RA}) || !lw_at(ctx, V1, SP, 0x58))
        return false;
    li(ctx, S1, reg(ctx, A0));
    li(ctx, S2, reg(ctx, A1));
    li(ctx, S3, reg(ctx, A2));
    li(ctx, S4, reg(ctx, A3));
    li(ctx, V0, 1);
    steps(ctx, 2);
    return true;
}

// lw ra; lw s4; lw s3; lw s2; lw s1; lw s0; jr ra; addiu sp, 0x48
bool close_pattern_48(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 0x44) || !lw_at(ctx, S4, SP, 0x40) || !lw_at(ctx, S3, SP, 0x3C) ||
        !lw_at(ctx, S2, SP, 0x38) || !lw_at(ctx, S1, SP, 0x34) || !lw_at(ctx, S0, SP, 0x30))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 0x48);
    return true;
}

// addiu sp, -0x38; move t0, a0; move v1, a1; move t1, a2; move t2, a3; sw s0, 0x30(sp);
// lw s0, single(gp); li v0, 1; sw ra, 0x34(sp); bne s0, v0, lone; nop
bool open_pattern_38a(CPUState* ctx, uint32_t flag)
{
    open_frame(ctx, 0x38);
    li(ctx, T0, reg(ctx, A0));
    li(ctx, V1, reg(ctx, A1));
    li(ctx, T1, reg(ctx, A2));
    li(ctx, T2, reg(ctx, A3));
    if (!sw_at(ctx, S0, SP, 0x30) || !lw_at(ctx, flag, GP, GP_SPAWN_SINGLE))
        return false;
    li(ctx, V0, SINGLE);
    if (!sw_at(ctx, RA, SP, 0x34))
        return false;
    steps(ctx, 2);
    return true;
}

// lw ra, 0x34(sp); lw s0, 0x30(sp); jr ra; addiu sp, 0x38
bool close_pattern_38a(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 0x34) || !lw_at(ctx, S0, SP, 0x30))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 0x38);
    return true;
}

// addiu sp, -0x38; move t1, a0; move t0, a1; move t2, a2; move t3, a3; lw v1, single(gp);
// li v0, 1; sw ra, 0x30(sp); bne v1, v0, lone; nop
bool open_pattern_38b(CPUState* ctx, uint32_t flag)
{
    open_frame(ctx, 0x38);
    li(ctx, T1, reg(ctx, A0));
    li(ctx, T0, reg(ctx, A1));
    li(ctx, T2, reg(ctx, A2));
    li(ctx, T3, reg(ctx, A3));
    if (!lw_at(ctx, flag, GP, GP_SPAWN_SINGLE))
        return false;
    li(ctx, V0, SINGLE);
    if (!sw_at(ctx, RA, SP, 0x30))
        return false;
    steps(ctx, 2);
    return true;
}

// lw ra, 0x30(sp); sh v1, scale(v0); jr ra; addiu sp, 0x38
bool close_pattern_38b(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 0x30) || !sh_at(ctx, V1, V0, OBJ_SCALE))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 0x38);
    return true;
}

} // namespace

// One object 0x4F when spawn_single_flag is exactly 1; else lone: 0x49 (owner B, flips A).
// Frame 0x38: s0 +0x30, ra +0x34.
//@psx routine game_scripts::pattern_0_grade_0 0x8002F0E8:0xD0
//@psx game 0x8002F0E8 game_scripts::pattern_0_grade_0
//@psx game-resume 0x8002F114 game_scripts::pattern_0_grade_0
//@psx game-resume 0x8002F14C game_scripts::pattern_0_grade_0
//@psx game-resume 0x8002F168 game_scripts::pattern_0_grade_0
//@psx game-resume 0x8002F1A0 game_scripts::pattern_0_grade_0
//@psx game-resume 0x8002F1A8 game_scripts::pattern_0_grade_0
void pattern_0_grade_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F0E8)
    PSX_BLOCK(ctx, 0x8002F0E8, 11) {
        SCRIPTS_TRY(open_pattern_38a(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002F168, 0x8002F114);
    }
    // One object.
    PSX_RESUME(0x8002F114)
    PSX_BLOCK(ctx, 0x8002F114, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, V1, T0, T1, T2, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F14C);
    }
    PSX_RESUME(0x8002F14C)
    PSX_BLOCK(ctx, 0x8002F14C, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002F1A8);
    }
    PSX_RESUME(0x8002F168)
    PSX_BLOCK(ctx, 0x8002F168, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x49, V1, T0, T1, T2, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F1A0);
    }
    PSX_RESUME(0x8002F1A0)
    PSX_BLOCK(ctx, 0x8002F1A0, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, GP, GP_SPAWN_LAST));
        PSX_GOTO(ctx, 0x8002F1A8);
    }
    PSX_RESUME(0x8002F1A8)
    PSX_BLOCK(ctx, 0x8002F1A8, 4) {
        SCRIPTS_TRY(close_pattern_38a(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x4F when spawn_single_flag is exactly 1; else lone: 0x48 (owner B, flips A).
// Frame 0x38: s0 +0x30, ra +0x34.
//@psx routine game_scripts::pattern_0_grade_1 0x8002F1B8:0xD0
//@psx game 0x8002F1B8 game_scripts::pattern_0_grade_1
//@psx game-resume 0x8002F1E4 game_scripts::pattern_0_grade_1
//@psx game-resume 0x8002F21C game_scripts::pattern_0_grade_1
//@psx game-resume 0x8002F238 game_scripts::pattern_0_grade_1
//@psx game-resume 0x8002F270 game_scripts::pattern_0_grade_1
//@psx game-resume 0x8002F278 game_scripts::pattern_0_grade_1
void pattern_0_grade_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F1B8)
    PSX_BLOCK(ctx, 0x8002F1B8, 11) {
        SCRIPTS_TRY(open_pattern_38a(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002F238, 0x8002F1E4);
    }
    // One object.
    PSX_RESUME(0x8002F1E4)
    PSX_BLOCK(ctx, 0x8002F1E4, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, V1, T0, T1, T2, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F21C);
    }
    PSX_RESUME(0x8002F21C)
    PSX_BLOCK(ctx, 0x8002F21C, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002F278);
    }
    PSX_RESUME(0x8002F238)
    PSX_BLOCK(ctx, 0x8002F238, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x48, V1, T0, T1, T2, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F270);
    }
    PSX_RESUME(0x8002F270)
    PSX_BLOCK(ctx, 0x8002F270, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, GP, GP_SPAWN_LAST));
        PSX_GOTO(ctx, 0x8002F278);
    }
    PSX_RESUME(0x8002F278)
    PSX_BLOCK(ctx, 0x8002F278, 4) {
        SCRIPTS_TRY(close_pattern_38a(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x50 when spawn_single_flag is exactly 1; else lone, scale + 100: 0x48 (owner B, flips A).
// Frame 0x38: ra +0x30.
//@psx routine game_scripts::pattern_0_other 0x8002F288:0xC8
//@psx game 0x8002F288 game_scripts::pattern_0_other
//@psx game-resume 0x8002F2B0 game_scripts::pattern_0_other
//@psx game-resume 0x8002F2E8 game_scripts::pattern_0_other
//@psx game-resume 0x8002F2F8 game_scripts::pattern_0_other
//@psx game-resume 0x8002F330 game_scripts::pattern_0_other
//@psx game-resume 0x8002F340 game_scripts::pattern_0_other
void pattern_0_other(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F288)
    PSX_BLOCK(ctx, 0x8002F288, 10) {
        SCRIPTS_TRY(open_pattern_38b(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, V1) != SINGLE, 0x8002F2F8, 0x8002F2B0);
    }
    // One object.
    PSX_RESUME(0x8002F2B0)
    PSX_BLOCK(ctx, 0x8002F2B0, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x50, T0, T1, T2, T3, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F2E8);
    }
    PSX_RESUME(0x8002F2E8)
    PSX_BLOCK(ctx, 0x8002F2E8, 4) {
        SCRIPTS_TRY(single_after_deferred(ctx));
        PSX_GOTO(ctx, 0x8002F340);
    }
    PSX_RESUME(0x8002F2F8)
    PSX_BLOCK(ctx, 0x8002F2F8, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x48, T0, T1, T2, T3, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F330);
    }
    PSX_RESUME(0x8002F330)
    PSX_BLOCK(ctx, 0x8002F330, 4) {
        SCRIPTS_TRY(lone_after_deferred(ctx));
        PSX_GOTO(ctx, 0x8002F340);
    }
    PSX_RESUME(0x8002F340)
    PSX_BLOCK(ctx, 0x8002F340, 4) {
        SCRIPTS_TRY(close_pattern_38b(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x4F when spawn_single_flag is exactly 1; else chain: 0x4A (owner B, flips A), 0x41 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_1_grade_0 0x8002F350:0x160
//@psx game 0x8002F350 game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F38C game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F3C4 game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F3E0 game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F418 game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F428 game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F460 game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F488 game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F48C game_scripts::pattern_1_grade_0
//@psx game-resume 0x8002F490 game_scripts::pattern_1_grade_0
void pattern_1_grade_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F350)
    PSX_BLOCK(ctx, 0x8002F350, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002F3E0, 0x8002F38C);
    }
    // One object.
    PSX_RESUME(0x8002F38C)
    PSX_BLOCK(ctx, 0x8002F38C, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F3C4);
    }
    PSX_RESUME(0x8002F3C4)
    PSX_BLOCK(ctx, 0x8002F3C4, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002F490);
    }
    PSX_RESUME(0x8002F3E0)
    PSX_BLOCK(ctx, 0x8002F3E0, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4A, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F418);
    }
    PSX_RESUME(0x8002F418)
    PSX_BLOCK(ctx, 0x8002F418, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002F428);
    }
    PSX_RESUME(0x8002F428)
    PSX_BLOCK(ctx, 0x8002F428, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F460);
    }
    PSX_RESUME(0x8002F460)
    PSX_BLOCK(ctx, 0x8002F460, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002F48C, 0x8002F488);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002F488)
    PSX_BLOCK(ctx, 0x8002F488, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002F48C);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002F48C)
    PSX_BLOCK(ctx, 0x8002F48C, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002F490);
    }
    PSX_RESUME(0x8002F490)
    PSX_BLOCK(ctx, 0x8002F490, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x4F when spawn_single_flag is exactly 1; else chain: 0x4A (owner B, flips A), 0x41 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_1_grade_1 0x8002F4B0:0x160
//@psx game 0x8002F4B0 game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F4EC game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F524 game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F540 game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F578 game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F588 game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F5C0 game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F5E8 game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F5EC game_scripts::pattern_1_grade_1
//@psx game-resume 0x8002F5F0 game_scripts::pattern_1_grade_1
void pattern_1_grade_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F4B0)
    PSX_BLOCK(ctx, 0x8002F4B0, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002F540, 0x8002F4EC);
    }
    // One object.
    PSX_RESUME(0x8002F4EC)
    PSX_BLOCK(ctx, 0x8002F4EC, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F524);
    }
    PSX_RESUME(0x8002F524)
    PSX_BLOCK(ctx, 0x8002F524, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002F5F0);
    }
    PSX_RESUME(0x8002F540)
    PSX_BLOCK(ctx, 0x8002F540, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4A, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F578);
    }
    PSX_RESUME(0x8002F578)
    PSX_BLOCK(ctx, 0x8002F578, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002F588);
    }
    PSX_RESUME(0x8002F588)
    PSX_BLOCK(ctx, 0x8002F588, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F5C0);
    }
    PSX_RESUME(0x8002F5C0)
    PSX_BLOCK(ctx, 0x8002F5C0, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002F5EC, 0x8002F5E8);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002F5E8)
    PSX_BLOCK(ctx, 0x8002F5E8, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002F5EC);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002F5EC)
    PSX_BLOCK(ctx, 0x8002F5EC, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002F5F0);
    }
    PSX_RESUME(0x8002F5F0)
    PSX_BLOCK(ctx, 0x8002F5F0, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x50 when spawn_single_flag is exactly 1; else chain: 0x48 (owner B, flips A), 0x4A (owner B, flips A), 0x43 (owner B, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_1_other 0x8002F610:0x1A4
//@psx game 0x8002F610 game_scripts::pattern_1_other
//@psx game-resume 0x8002F64C game_scripts::pattern_1_other
//@psx game-resume 0x8002F684 game_scripts::pattern_1_other
//@psx game-resume 0x8002F69C game_scripts::pattern_1_other
//@psx game-resume 0x8002F6D4 game_scripts::pattern_1_other
//@psx game-resume 0x8002F6E4 game_scripts::pattern_1_other
//@psx game-resume 0x8002F71C game_scripts::pattern_1_other
//@psx game-resume 0x8002F72C game_scripts::pattern_1_other
//@psx game-resume 0x8002F764 game_scripts::pattern_1_other
//@psx game-resume 0x8002F78C game_scripts::pattern_1_other
//@psx game-resume 0x8002F790 game_scripts::pattern_1_other
//@psx game-resume 0x8002F794 game_scripts::pattern_1_other
void pattern_1_other(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F610)
    PSX_BLOCK(ctx, 0x8002F610, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, V1) != SINGLE, 0x8002F69C, 0x8002F64C);
    }
    // One object.
    PSX_RESUME(0x8002F64C)
    PSX_BLOCK(ctx, 0x8002F64C, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x50, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F684);
    }
    PSX_RESUME(0x8002F684)
    PSX_BLOCK(ctx, 0x8002F684, 6) {
        SCRIPTS_TRY(single_after(ctx, false, S0, 6));
        PSX_GOTO(ctx, 0x8002F794);
    }
    PSX_RESUME(0x8002F69C)
    PSX_BLOCK(ctx, 0x8002F69C, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x48, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F6D4);
    }
    PSX_RESUME(0x8002F6D4)
    PSX_BLOCK(ctx, 0x8002F6D4, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002F6E4);
    }
    PSX_RESUME(0x8002F6E4)
    PSX_BLOCK(ctx, 0x8002F6E4, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4A, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F71C);
    }
    PSX_RESUME(0x8002F71C)
    PSX_BLOCK(ctx, 0x8002F71C, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002F72C);
    }
    PSX_RESUME(0x8002F72C)
    PSX_BLOCK(ctx, 0x8002F72C, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x43, S2, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F764);
    }
    PSX_RESUME(0x8002F764)
    PSX_BLOCK(ctx, 0x8002F764, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002F790, 0x8002F78C);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002F78C)
    PSX_BLOCK(ctx, 0x8002F78C, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002F790);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002F790)
    PSX_BLOCK(ctx, 0x8002F790, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002F794);
    }
    PSX_RESUME(0x8002F794)
    PSX_BLOCK(ctx, 0x8002F794, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x4F when spawn_single_flag is exactly 1; else chain: 0x4B (owner B, flips A), 0x41 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_2_grade_0 0x8002F7B4:0x160
//@psx game 0x8002F7B4 game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F7F0 game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F828 game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F844 game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F87C game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F88C game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F8C4 game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F8EC game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F8F0 game_scripts::pattern_2_grade_0
//@psx game-resume 0x8002F8F4 game_scripts::pattern_2_grade_0
void pattern_2_grade_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F7B4)
    PSX_BLOCK(ctx, 0x8002F7B4, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002F844, 0x8002F7F0);
    }
    // One object.
    PSX_RESUME(0x8002F7F0)
    PSX_BLOCK(ctx, 0x8002F7F0, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F828);
    }
    PSX_RESUME(0x8002F828)
    PSX_BLOCK(ctx, 0x8002F828, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002F8F4);
    }
    PSX_RESUME(0x8002F844)
    PSX_BLOCK(ctx, 0x8002F844, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F87C);
    }
    PSX_RESUME(0x8002F87C)
    PSX_BLOCK(ctx, 0x8002F87C, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002F88C);
    }
    PSX_RESUME(0x8002F88C)
    PSX_BLOCK(ctx, 0x8002F88C, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F8C4);
    }
    PSX_RESUME(0x8002F8C4)
    PSX_BLOCK(ctx, 0x8002F8C4, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002F8F0, 0x8002F8EC);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002F8EC)
    PSX_BLOCK(ctx, 0x8002F8EC, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002F8F0);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002F8F0)
    PSX_BLOCK(ctx, 0x8002F8F0, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002F8F4);
    }
    PSX_RESUME(0x8002F8F4)
    PSX_BLOCK(ctx, 0x8002F8F4, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x4F when spawn_single_flag is exactly 1; else chain: 0x4B (owner B, flips A), 0x41 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_2_grade_1 0x8002F914:0x160
//@psx game 0x8002F914 game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002F950 game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002F988 game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002F9A4 game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002F9DC game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002F9EC game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002FA24 game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002FA4C game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002FA50 game_scripts::pattern_2_grade_1
//@psx game-resume 0x8002FA54 game_scripts::pattern_2_grade_1
void pattern_2_grade_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F914)
    PSX_BLOCK(ctx, 0x8002F914, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002F9A4, 0x8002F950);
    }
    // One object.
    PSX_RESUME(0x8002F950)
    PSX_BLOCK(ctx, 0x8002F950, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F988);
    }
    PSX_RESUME(0x8002F988)
    PSX_BLOCK(ctx, 0x8002F988, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002FA54);
    }
    PSX_RESUME(0x8002F9A4)
    PSX_BLOCK(ctx, 0x8002F9A4, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002F9DC);
    }
    PSX_RESUME(0x8002F9DC)
    PSX_BLOCK(ctx, 0x8002F9DC, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002F9EC);
    }
    PSX_RESUME(0x8002F9EC)
    PSX_BLOCK(ctx, 0x8002F9EC, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FA24);
    }
    PSX_RESUME(0x8002FA24)
    PSX_BLOCK(ctx, 0x8002FA24, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002FA50, 0x8002FA4C);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002FA4C)
    PSX_BLOCK(ctx, 0x8002FA4C, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002FA50);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002FA50)
    PSX_BLOCK(ctx, 0x8002FA50, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002FA54);
    }
    PSX_RESUME(0x8002FA54)
    PSX_BLOCK(ctx, 0x8002FA54, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x50 when spawn_single_flag is exactly 1; else chain: 0x48 (owner B, flips A), 0x4B (owner B, flips A), 0x43 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_2_other 0x8002FA74:0x1A4
//@psx game 0x8002FA74 game_scripts::pattern_2_other
//@psx game-resume 0x8002FAB0 game_scripts::pattern_2_other
//@psx game-resume 0x8002FAE8 game_scripts::pattern_2_other
//@psx game-resume 0x8002FB00 game_scripts::pattern_2_other
//@psx game-resume 0x8002FB38 game_scripts::pattern_2_other
//@psx game-resume 0x8002FB48 game_scripts::pattern_2_other
//@psx game-resume 0x8002FB80 game_scripts::pattern_2_other
//@psx game-resume 0x8002FB90 game_scripts::pattern_2_other
//@psx game-resume 0x8002FBC8 game_scripts::pattern_2_other
//@psx game-resume 0x8002FBF0 game_scripts::pattern_2_other
//@psx game-resume 0x8002FBF4 game_scripts::pattern_2_other
//@psx game-resume 0x8002FBF8 game_scripts::pattern_2_other
void pattern_2_other(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002FA74)
    PSX_BLOCK(ctx, 0x8002FA74, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002FB00, 0x8002FAB0);
    }
    // One object.
    PSX_RESUME(0x8002FAB0)
    PSX_BLOCK(ctx, 0x8002FAB0, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x50, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FAE8);
    }
    PSX_RESUME(0x8002FAE8)
    PSX_BLOCK(ctx, 0x8002FAE8, 6) {
        SCRIPTS_TRY(single_after(ctx, false, S0, 6));
        PSX_GOTO(ctx, 0x8002FBF8);
    }
    PSX_RESUME(0x8002FB00)
    PSX_BLOCK(ctx, 0x8002FB00, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x48, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FB38);
    }
    PSX_RESUME(0x8002FB38)
    PSX_BLOCK(ctx, 0x8002FB38, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002FB48);
    }
    PSX_RESUME(0x8002FB48)
    PSX_BLOCK(ctx, 0x8002FB48, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FB80);
    }
    PSX_RESUME(0x8002FB80)
    PSX_BLOCK(ctx, 0x8002FB80, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002FB90);
    }
    PSX_RESUME(0x8002FB90)
    PSX_BLOCK(ctx, 0x8002FB90, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x43, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FBC8);
    }
    PSX_RESUME(0x8002FBC8)
    PSX_BLOCK(ctx, 0x8002FBC8, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002FBF4, 0x8002FBF0);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002FBF0)
    PSX_BLOCK(ctx, 0x8002FBF0, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002FBF4);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002FBF4)
    PSX_BLOCK(ctx, 0x8002FBF4, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002FBF8);
    }
    PSX_RESUME(0x8002FBF8)
    PSX_BLOCK(ctx, 0x8002FBF8, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x4F when spawn_single_flag is exactly 1; else chain: 0x4B (owner B, flips A), 0x42 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_3_grade_0 0x8002FC18:0x160
//@psx game 0x8002FC18 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FC54 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FC8C game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FCA8 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FCE0 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FCF0 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FD28 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FD50 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FD54 game_scripts::pattern_3_grade_0
//@psx game-resume 0x8002FD58 game_scripts::pattern_3_grade_0
void pattern_3_grade_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002FC18)
    PSX_BLOCK(ctx, 0x8002FC18, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002FCA8, 0x8002FC54);
    }
    // One object.
    PSX_RESUME(0x8002FC54)
    PSX_BLOCK(ctx, 0x8002FC54, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FC8C);
    }
    PSX_RESUME(0x8002FC8C)
    PSX_BLOCK(ctx, 0x8002FC8C, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002FD58);
    }
    PSX_RESUME(0x8002FCA8)
    PSX_BLOCK(ctx, 0x8002FCA8, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FCE0);
    }
    PSX_RESUME(0x8002FCE0)
    PSX_BLOCK(ctx, 0x8002FCE0, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002FCF0);
    }
    PSX_RESUME(0x8002FCF0)
    PSX_BLOCK(ctx, 0x8002FCF0, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x42, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FD28);
    }
    PSX_RESUME(0x8002FD28)
    PSX_BLOCK(ctx, 0x8002FD28, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002FD54, 0x8002FD50);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002FD50)
    PSX_BLOCK(ctx, 0x8002FD50, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002FD54);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002FD54)
    PSX_BLOCK(ctx, 0x8002FD54, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002FD58);
    }
    PSX_RESUME(0x8002FD58)
    PSX_BLOCK(ctx, 0x8002FD58, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x4F when spawn_single_flag is exactly 1; else chain: 0x4B (owner B, flips A), 0x43 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_3_grade_1 0x8002FD78:0x160
//@psx game 0x8002FD78 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FDB4 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FDEC game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FE08 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FE40 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FE50 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FE88 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FEB0 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FEB4 game_scripts::pattern_3_grade_1
//@psx game-resume 0x8002FEB8 game_scripts::pattern_3_grade_1
void pattern_3_grade_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002FD78)
    PSX_BLOCK(ctx, 0x8002FD78, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002FE08, 0x8002FDB4);
    }
    // One object.
    PSX_RESUME(0x8002FDB4)
    PSX_BLOCK(ctx, 0x8002FDB4, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FDEC);
    }
    PSX_RESUME(0x8002FDEC)
    PSX_BLOCK(ctx, 0x8002FDEC, 7) {
        SCRIPTS_TRY(single_after(ctx, true, S0, 7));
        PSX_GOTO(ctx, 0x8002FEB8);
    }
    PSX_RESUME(0x8002FE08)
    PSX_BLOCK(ctx, 0x8002FE08, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FE40);
    }
    PSX_RESUME(0x8002FE40)
    PSX_BLOCK(ctx, 0x8002FE40, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002FE50);
    }
    PSX_RESUME(0x8002FE50)
    PSX_BLOCK(ctx, 0x8002FE50, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x43, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FE88);
    }
    PSX_RESUME(0x8002FE88)
    PSX_BLOCK(ctx, 0x8002FE88, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002FEB4, 0x8002FEB0);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8002FEB0)
    PSX_BLOCK(ctx, 0x8002FEB0, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x8002FEB4);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x8002FEB4)
    PSX_BLOCK(ctx, 0x8002FEB4, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002FEB8);
    }
    PSX_RESUME(0x8002FEB8)
    PSX_BLOCK(ctx, 0x8002FEB8, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object 0x50 when spawn_single_flag is exactly 1; else chain: 0x48 (owner B, flips A), 0x43 (owner A, flips B).
// Frame 0x48: s0 +0x30, s1 +0x34, s2 +0x38, s3 +0x3C, s4 +0x40, ra +0x44.
//@psx routine game_scripts::pattern_3_other 0x8002FED8:0x15C
//@psx game 0x8002FED8 game_scripts::pattern_3_other
//@psx game-resume 0x8002FF14 game_scripts::pattern_3_other
//@psx game-resume 0x8002FF4C game_scripts::pattern_3_other
//@psx game-resume 0x8002FF64 game_scripts::pattern_3_other
//@psx game-resume 0x8002FF9C game_scripts::pattern_3_other
//@psx game-resume 0x8002FFAC game_scripts::pattern_3_other
//@psx game-resume 0x8002FFE4 game_scripts::pattern_3_other
//@psx game-resume 0x8003000C game_scripts::pattern_3_other
//@psx game-resume 0x80030010 game_scripts::pattern_3_other
//@psx game-resume 0x80030014 game_scripts::pattern_3_other
void pattern_3_other(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002FED8)
    PSX_BLOCK(ctx, 0x8002FED8, 15) {
        SCRIPTS_TRY(open_pattern_48(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != SINGLE, 0x8002FF64, 0x8002FF14);
    }
    // One object.
    PSX_RESUME(0x8002FF14)
    PSX_BLOCK(ctx, 0x8002FF14, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x50, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FF4C);
    }
    PSX_RESUME(0x8002FF4C)
    PSX_BLOCK(ctx, 0x8002FF4C, 6) {
        SCRIPTS_TRY(single_after(ctx, false, S0, 6));
        PSX_GOTO(ctx, 0x80030014);
    }
    PSX_RESUME(0x8002FF64)
    PSX_BLOCK(ctx, 0x8002FF64, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x48, S2, S1, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FF9C);
    }
    PSX_RESUME(0x8002FF9C)
    PSX_BLOCK(ctx, 0x8002FF9C, 4) {
        SCRIPTS_TRY(chain_after(ctx, false));
        PSX_GOTO(ctx, 0x8002FFAC);
    }
    PSX_RESUME(0x8002FFAC)
    PSX_BLOCK(ctx, 0x8002FFAC, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x43, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002FFE4);
    }
    PSX_RESUME(0x8002FFE4)
    PSX_BLOCK(ctx, 0x8002FFE4, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80030010, 0x8003000C);
    }
    // li v0, 0x8000
    PSX_RESUME(0x8003000C)
    PSX_BLOCK(ctx, 0x8003000C, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x80030010);
    }
    // sh v0, facing(a0)
    PSX_RESUME(0x80030010)
    PSX_BLOCK(ctx, 0x80030010, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x80030014);
    }
    PSX_RESUME(0x80030014)
    PSX_BLOCK(ctx, 0x80030014, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


// The pattern driver: a0 = A, a1 = B, a2 = x, a3 = y, the selector at the caller's sp+0x10
// (signed: 1; below 2: 0, negative none; 2; 3; else none), the grade class by spawn_grade
// (0, 1, other), the variant by spawn_single_flag. Ten cells inline; selectors 1 and 2 of the
// other grades call their pattern routines. Frame 0x48: s0 +0x30 ... s4 +0x40, ra +0x44;
// s1 = A, s2 = B, s3 = x, s4 = y, t7 = the flag, t4 = the lone type of selector 0.
//@psx routine game_scripts::spawn_pattern 0x80030034:0x9B8
//@psx game 0x80030034 game_scripts::spawn_pattern
//@psx game-resume 0x80030070 game_scripts::spawn_pattern
//@psx game-resume 0x8003007C game_scripts::spawn_pattern
//@psx game-resume 0x80030084 game_scripts::spawn_pattern
//@psx game-resume 0x8003008C game_scripts::spawn_pattern
//@psx game-resume 0x80030098 game_scripts::spawn_pattern
//@psx game-resume 0x800300A0 game_scripts::spawn_pattern
//@psx game-resume 0x800300A8 game_scripts::spawn_pattern
//@psx game-resume 0x800300B8 game_scripts::spawn_pattern
//@psx game-resume 0x800300C8 game_scripts::spawn_pattern
//@psx game-resume 0x80030100 game_scripts::spawn_pattern
//@psx game-resume 0x8003011C game_scripts::spawn_pattern
//@psx game-resume 0x80030124 game_scripts::spawn_pattern
//@psx game-resume 0x8003012C game_scripts::spawn_pattern
//@psx game-resume 0x8003013C game_scripts::spawn_pattern
//@psx game-resume 0x80030164 game_scripts::spawn_pattern
//@psx game-resume 0x80030180 game_scripts::spawn_pattern
//@psx game-resume 0x80030184 game_scripts::spawn_pattern
//@psx game-resume 0x800301AC game_scripts::spawn_pattern
//@psx game-resume 0x800301B4 game_scripts::spawn_pattern
//@psx game-resume 0x800301C4 game_scripts::spawn_pattern
//@psx game-resume 0x80030200 game_scripts::spawn_pattern
//@psx game-resume 0x80030214 game_scripts::spawn_pattern
//@psx game-resume 0x80030224 game_scripts::spawn_pattern
//@psx game-resume 0x80030234 game_scripts::spawn_pattern
//@psx game-resume 0x80030270 game_scripts::spawn_pattern
//@psx game-resume 0x8003028C game_scripts::spawn_pattern
//@psx game-resume 0x800302B8 game_scripts::spawn_pattern
//@psx game-resume 0x800302C8 game_scripts::spawn_pattern
//@psx game-resume 0x80030300 game_scripts::spawn_pattern
//@psx game-resume 0x80030320 game_scripts::spawn_pattern
//@psx game-resume 0x80030324 game_scripts::spawn_pattern
//@psx game-resume 0x8003032C game_scripts::spawn_pattern
//@psx game-resume 0x80030334 game_scripts::spawn_pattern
//@psx game-resume 0x80030344 game_scripts::spawn_pattern
//@psx game-resume 0x80030380 game_scripts::spawn_pattern
//@psx game-resume 0x8003039C game_scripts::spawn_pattern
//@psx game-resume 0x800303C8 game_scripts::spawn_pattern
//@psx game-resume 0x800303D8 game_scripts::spawn_pattern
//@psx game-resume 0x80030410 game_scripts::spawn_pattern
//@psx game-resume 0x80030430 game_scripts::spawn_pattern
//@psx game-resume 0x80030434 game_scripts::spawn_pattern
//@psx game-resume 0x8003043C game_scripts::spawn_pattern
//@psx game-resume 0x8003044C game_scripts::spawn_pattern
//@psx game-resume 0x80030454 game_scripts::spawn_pattern
//@psx game-resume 0x80030464 game_scripts::spawn_pattern
//@psx game-resume 0x80030474 game_scripts::spawn_pattern
//@psx game-resume 0x800304B0 game_scripts::spawn_pattern
//@psx game-resume 0x800304CC game_scripts::spawn_pattern
//@psx game-resume 0x800304F8 game_scripts::spawn_pattern
//@psx game-resume 0x80030508 game_scripts::spawn_pattern
//@psx game-resume 0x80030540 game_scripts::spawn_pattern
//@psx game-resume 0x80030560 game_scripts::spawn_pattern
//@psx game-resume 0x80030564 game_scripts::spawn_pattern
//@psx game-resume 0x8003056C game_scripts::spawn_pattern
//@psx game-resume 0x80030574 game_scripts::spawn_pattern
//@psx game-resume 0x80030584 game_scripts::spawn_pattern
//@psx game-resume 0x800305C0 game_scripts::spawn_pattern
//@psx game-resume 0x800305DC game_scripts::spawn_pattern
//@psx game-resume 0x80030608 game_scripts::spawn_pattern
//@psx game-resume 0x80030618 game_scripts::spawn_pattern
//@psx game-resume 0x80030650 game_scripts::spawn_pattern
//@psx game-resume 0x80030670 game_scripts::spawn_pattern
//@psx game-resume 0x80030674 game_scripts::spawn_pattern
//@psx game-resume 0x8003067C game_scripts::spawn_pattern
//@psx game-resume 0x8003068C game_scripts::spawn_pattern
//@psx game-resume 0x80030694 game_scripts::spawn_pattern
//@psx game-resume 0x800306A4 game_scripts::spawn_pattern
//@psx game-resume 0x800306B4 game_scripts::spawn_pattern
//@psx game-resume 0x800306F0 game_scripts::spawn_pattern
//@psx game-resume 0x8003070C game_scripts::spawn_pattern
//@psx game-resume 0x80030738 game_scripts::spawn_pattern
//@psx game-resume 0x80030748 game_scripts::spawn_pattern
//@psx game-resume 0x80030780 game_scripts::spawn_pattern
//@psx game-resume 0x800307A0 game_scripts::spawn_pattern
//@psx game-resume 0x800307A4 game_scripts::spawn_pattern
//@psx game-resume 0x800307AC game_scripts::spawn_pattern
//@psx game-resume 0x800307B4 game_scripts::spawn_pattern
//@psx game-resume 0x800307C4 game_scripts::spawn_pattern
//@psx game-resume 0x80030800 game_scripts::spawn_pattern
//@psx game-resume 0x8003081C game_scripts::spawn_pattern
//@psx game-resume 0x80030848 game_scripts::spawn_pattern
//@psx game-resume 0x80030858 game_scripts::spawn_pattern
//@psx game-resume 0x80030890 game_scripts::spawn_pattern
//@psx game-resume 0x800308B0 game_scripts::spawn_pattern
//@psx game-resume 0x800308B4 game_scripts::spawn_pattern
//@psx game-resume 0x800308BC game_scripts::spawn_pattern
//@psx game-resume 0x800308CC game_scripts::spawn_pattern
//@psx game-resume 0x80030908 game_scripts::spawn_pattern
//@psx game-resume 0x80030920 game_scripts::spawn_pattern
//@psx game-resume 0x80030954 game_scripts::spawn_pattern
//@psx game-resume 0x80030964 game_scripts::spawn_pattern
//@psx game-resume 0x8003099C game_scripts::spawn_pattern
//@psx game-resume 0x800309C4 game_scripts::spawn_pattern
//@psx game-resume 0x800309C8 game_scripts::spawn_pattern
//@psx game-resume 0x800309CC game_scripts::spawn_pattern
void spawn_pattern(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80030034)
    // addiu sp, -0x48; save s0-s4, ra; lw v1, selector(sp); move s1-s4, a0-a3; li v0, 1;
    // beq v1, v0, selector 1; nop
    PSX_BLOCK(ctx, 0x80030034, 15) {
        SCRIPTS_TRY(open_driver(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80030214, 0x80030070);
    }
    // slti v0, v1, 2; beq v0, zero, 2 or more; nop
    PSX_RESUME(0x80030070)
    PSX_BLOCK(ctx, 0x80030070, 3) {
        li(ctx, V0, sreg(ctx, V1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003008C, 0x8003007C);
    }
    // beq v1, zero, selector 0; nop
    PSX_RESUME(0x8003007C)
    PSX_BLOCK(ctx, 0x8003007C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800300A8, 0x80030084);
    }
    // j end; nop (no pattern)
    PSX_RESUME(0x80030084)
    PSX_BLOCK(ctx, 0x80030084, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800309CC);
    }
    // li v0, 2; beq v1, v0, selector 2; li v0, 3
    PSX_RESUME(0x8003008C)
    PSX_BLOCK(ctx, 0x8003008C, 3) {
        li(ctx, V0, 2);
        steps(ctx, 1);
        const bool two = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, two, 0x80030454, 0x80030098);
    }
    // beq v1, v0, selector 3; nop
    PSX_RESUME(0x80030098)
    PSX_BLOCK(ctx, 0x80030098, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80030694, 0x800300A0);
    }
    // j end; nop (no pattern)
    PSX_RESUME(0x800300A0)
    PSX_BLOCK(ctx, 0x800300A0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800309CC);
    }
    // lw v1, grade(gp); li v0, 1; bne v1, zero, grade not 0; nop
    PSX_RESUME(0x800300A8)
    PSX_BLOCK(ctx, 0x800300A8, 4) {
        SCRIPTS_TRY(lw_at(ctx, V1, GP, GP_SPAWN_GRADE));
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80030124, 0x800300B8);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x800300B8)
    PSX_BLOCK(ctx, 0x800300B8, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x8003011C, 0x800300C8);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x800300C8)
    PSX_BLOCK(ctx, 0x800300C8, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030100);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x80030100)
    PSX_BLOCK(ctx, 0x80030100, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // j lone; li t4, 0x49
    PSX_RESUME(0x8003011C)
    PSX_BLOCK(ctx, 0x8003011C, 2) {
        steps(ctx, 1);
        li(ctx, T4, 0x49);
        PSX_GOTO(ctx, 0x80030184);
    }
    // bne v1, v0 (1), other grades; nop
    PSX_RESUME(0x80030124)
    PSX_BLOCK(ctx, 0x80030124, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800301B4, 0x8003012C);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x8003012C)
    PSX_BLOCK(ctx, 0x8003012C, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x80030180, 0x8003013C);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x8003013C)
    PSX_BLOCK(ctx, 0x8003013C, 10) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 10));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030164);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x80030164)
    PSX_BLOCK(ctx, 0x80030164, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // li t4, 0x48
    PSX_RESUME(0x80030180)
    PSX_BLOCK(ctx, 0x80030180, 1) {
        li(ctx, T4, 0x48);
        PSX_GOTO(ctx, 0x80030184);
    }
    // create(type in t4, B, A)
    PSX_RESUME(0x80030184)
    PSX_BLOCK(ctx, 0x80030184, 10) {
        SCRIPTS_TRY(create_arguments(ctx, {reg(ctx, T4), S2, S1, S3, S4, V0, S0}, 10));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800301AC);
    }
    // j end; sw v0, last(gp)
    PSX_RESUME(0x800301AC)
    PSX_BLOCK(ctx, 0x800301AC, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, GP, GP_SPAWN_LAST));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // lw t7, single(gp); li v0, 1; beq t7, v0, one object 0x50; nop
    PSX_RESUME(0x800301B4)
    PSX_BLOCK(ctx, 0x800301B4, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        li(ctx, V0, SINGLE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T7) == reg(ctx, V0), 0x800308CC, 0x800301C4);
    }
    // create(0x48, B, A)
    PSX_RESUME(0x800301C4)
    PSX_BLOCK(ctx, 0x800301C4, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x48, S2, S1, S3, S4, V0, S0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030200);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; j end; sh v1, scale(v0)
    PSX_RESUME(0x80030200)
    PSX_BLOCK(ctx, 0x80030200, 5) {
        SCRIPTS_TRY(chain_after(ctx, 1));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // lw v1, grade(gp); li v0, 1; bne v1, zero, grade not 0; nop
    PSX_RESUME(0x80030214)
    PSX_BLOCK(ctx, 0x80030214, 4) {
        SCRIPTS_TRY(lw_at(ctx, V1, GP, GP_SPAWN_GRADE));
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003032C, 0x80030224);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x80030224)
    PSX_BLOCK(ctx, 0x80030224, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x8003028C, 0x80030234);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x80030234)
    PSX_BLOCK(ctx, 0x80030234, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030270);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x80030270)
    PSX_BLOCK(ctx, 0x80030270, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // create(0x4A, B, A)
    PSX_RESUME(0x8003028C)
    PSX_BLOCK(ctx, 0x8003028C, 11) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4A, S2, S1, S3, S4, V0, S0}, 11));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800302B8);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; sh v1, scale(v0)
    PSX_RESUME(0x800302B8)
    PSX_BLOCK(ctx, 0x800302B8, 4) {
        SCRIPTS_TRY(chain_after(ctx, 0));
        PSX_GOTO(ctx, 0x800302C8);
    }
    // create(0x41, A, B)
    PSX_RESUME(0x800302C8)
    PSX_BLOCK(ctx, 0x800302C8, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030300);
    }
    // the final object: scale + 60, spawn_last_object, facing from B's flip flags
    PSX_RESUME(0x80030300)
    PSX_BLOCK(ctx, 0x80030300, 8) {
        SCRIPTS_TRY(final_after(ctx, S2, 8));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80030324, 0x80030320);
    }
    // li v0, 0x8000
    PSX_RESUME(0x80030320)
    PSX_BLOCK(ctx, 0x80030320, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x80030324);
    }
    PSX_RESUME(0x80030324)
    PSX_BLOCK(ctx, 0x80030324, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // bne v1, v0 (1), other grades; nop
    PSX_RESUME(0x8003032C)
    PSX_BLOCK(ctx, 0x8003032C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8003043C, 0x80030334);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x80030334)
    PSX_BLOCK(ctx, 0x80030334, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x8003039C, 0x80030344);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x80030344)
    PSX_BLOCK(ctx, 0x80030344, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030380);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x80030380)
    PSX_BLOCK(ctx, 0x80030380, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // create(0x4A, B, A)
    PSX_RESUME(0x8003039C)
    PSX_BLOCK(ctx, 0x8003039C, 11) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4A, S2, S1, S3, S4, V0, S0}, 11));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800303C8);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; sh v1, scale(v0)
    PSX_RESUME(0x800303C8)
    PSX_BLOCK(ctx, 0x800303C8, 4) {
        SCRIPTS_TRY(chain_after(ctx, 0));
        PSX_GOTO(ctx, 0x800303D8);
    }
    // create(0x41, A, B)
    PSX_RESUME(0x800303D8)
    PSX_BLOCK(ctx, 0x800303D8, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030410);
    }
    // the final object: scale + 60, spawn_last_object, facing from B's flip flags
    PSX_RESUME(0x80030410)
    PSX_BLOCK(ctx, 0x80030410, 8) {
        SCRIPTS_TRY(final_after(ctx, S2, 8));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80030434, 0x80030430);
    }
    // li v0, 0x8000
    PSX_RESUME(0x80030430)
    PSX_BLOCK(ctx, 0x80030430, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x80030434);
    }
    PSX_RESUME(0x80030434)
    PSX_BLOCK(ctx, 0x80030434, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // move a0, s1; move a1, s2; jal pattern; move a2, s3 (a3 is still y)
    PSX_RESUME(0x8003043C)
    PSX_BLOCK(ctx, 0x8003043C, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S3));
        PSX_CALL(ctx, 0x8002F610, 0x8003044C);
    }
    // j end; nop
    PSX_RESUME(0x8003044C)
    PSX_BLOCK(ctx, 0x8003044C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800309CC);
    }
    // lw v1, grade(gp); li v0, 1; bne v1, zero, grade not 0; nop
    PSX_RESUME(0x80030454)
    PSX_BLOCK(ctx, 0x80030454, 4) {
        SCRIPTS_TRY(lw_at(ctx, V1, GP, GP_SPAWN_GRADE));
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003056C, 0x80030464);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x80030464)
    PSX_BLOCK(ctx, 0x80030464, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x800304CC, 0x80030474);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x80030474)
    PSX_BLOCK(ctx, 0x80030474, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800304B0);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x800304B0)
    PSX_BLOCK(ctx, 0x800304B0, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // create(0x4B, B, A)
    PSX_RESUME(0x800304CC)
    PSX_BLOCK(ctx, 0x800304CC, 11) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 11));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800304F8);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; sh v1, scale(v0)
    PSX_RESUME(0x800304F8)
    PSX_BLOCK(ctx, 0x800304F8, 4) {
        SCRIPTS_TRY(chain_after(ctx, 0));
        PSX_GOTO(ctx, 0x80030508);
    }
    // create(0x41, A, B)
    PSX_RESUME(0x80030508)
    PSX_BLOCK(ctx, 0x80030508, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030540);
    }
    // the final object: scale + 60, spawn_last_object, facing from B's flip flags
    PSX_RESUME(0x80030540)
    PSX_BLOCK(ctx, 0x80030540, 8) {
        SCRIPTS_TRY(final_after(ctx, S2, 8));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80030564, 0x80030560);
    }
    // li v0, 0x8000
    PSX_RESUME(0x80030560)
    PSX_BLOCK(ctx, 0x80030560, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x80030564);
    }
    PSX_RESUME(0x80030564)
    PSX_BLOCK(ctx, 0x80030564, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // bne v1, v0 (1), other grades; nop
    PSX_RESUME(0x8003056C)
    PSX_BLOCK(ctx, 0x8003056C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8003067C, 0x80030574);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x80030574)
    PSX_BLOCK(ctx, 0x80030574, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x800305DC, 0x80030584);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x80030584)
    PSX_BLOCK(ctx, 0x80030584, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800305C0);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x800305C0)
    PSX_BLOCK(ctx, 0x800305C0, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // create(0x4B, B, A)
    PSX_RESUME(0x800305DC)
    PSX_BLOCK(ctx, 0x800305DC, 11) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 11));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030608);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; sh v1, scale(v0)
    PSX_RESUME(0x80030608)
    PSX_BLOCK(ctx, 0x80030608, 4) {
        SCRIPTS_TRY(chain_after(ctx, 0));
        PSX_GOTO(ctx, 0x80030618);
    }
    // create(0x41, A, B)
    PSX_RESUME(0x80030618)
    PSX_BLOCK(ctx, 0x80030618, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x41, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030650);
    }
    // the final object: scale + 60, spawn_last_object, facing from B's flip flags
    PSX_RESUME(0x80030650)
    PSX_BLOCK(ctx, 0x80030650, 8) {
        SCRIPTS_TRY(final_after(ctx, S2, 8));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80030674, 0x80030670);
    }
    // li v0, 0x8000
    PSX_RESUME(0x80030670)
    PSX_BLOCK(ctx, 0x80030670, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x80030674);
    }
    PSX_RESUME(0x80030674)
    PSX_BLOCK(ctx, 0x80030674, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // move a0, s1; move a1, s2; jal pattern; move a2, s3 (a3 is still y)
    PSX_RESUME(0x8003067C)
    PSX_BLOCK(ctx, 0x8003067C, 4) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S3));
        PSX_CALL(ctx, 0x8002FA74, 0x8003068C);
    }
    // j end; nop
    PSX_RESUME(0x8003068C)
    PSX_BLOCK(ctx, 0x8003068C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800309CC);
    }
    // lw v1, grade(gp); li v0, 1; bne v1, zero, grade not 0; nop
    PSX_RESUME(0x80030694)
    PSX_BLOCK(ctx, 0x80030694, 4) {
        SCRIPTS_TRY(lw_at(ctx, V1, GP, GP_SPAWN_GRADE));
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800307AC, 0x800306A4);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x800306A4)
    PSX_BLOCK(ctx, 0x800306A4, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x8003070C, 0x800306B4);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x800306B4)
    PSX_BLOCK(ctx, 0x800306B4, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x800306F0);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x800306F0)
    PSX_BLOCK(ctx, 0x800306F0, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // create(0x4B, B, A)
    PSX_RESUME(0x8003070C)
    PSX_BLOCK(ctx, 0x8003070C, 11) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 11));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030738);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; sh v1, scale(v0)
    PSX_RESUME(0x80030738)
    PSX_BLOCK(ctx, 0x80030738, 4) {
        SCRIPTS_TRY(chain_after(ctx, 0));
        PSX_GOTO(ctx, 0x80030748);
    }
    // create(0x42, A, B)
    PSX_RESUME(0x80030748)
    PSX_BLOCK(ctx, 0x80030748, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x42, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030780);
    }
    // the final object: scale + 60, spawn_last_object, facing from B's flip flags
    PSX_RESUME(0x80030780)
    PSX_BLOCK(ctx, 0x80030780, 8) {
        SCRIPTS_TRY(final_after(ctx, S2, 8));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800307A4, 0x800307A0);
    }
    // li v0, 0x8000
    PSX_RESUME(0x800307A0)
    PSX_BLOCK(ctx, 0x800307A0, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x800307A4);
    }
    PSX_RESUME(0x800307A4)
    PSX_BLOCK(ctx, 0x800307A4, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // bne v1, v0 (1), other grades; nop
    PSX_RESUME(0x800307AC)
    PSX_BLOCK(ctx, 0x800307AC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800308BC, 0x800307B4);
    }
    // lw t7, single(gp); nop; bne t7, v0 (1), multi; nop
    PSX_RESUME(0x800307B4)
    PSX_BLOCK(ctx, 0x800307B4, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x8003081C, 0x800307C4);
    }
    // create(0x4F, B, A)
    PSX_RESUME(0x800307C4)
    PSX_BLOCK(ctx, 0x800307C4, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4F, S2, S1, S3, S4, V1, V0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030800);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x80030800)
    PSX_BLOCK(ctx, 0x80030800, 8) {
        li(ctx, T7, 1); // the flag does not survive the creation call
        SCRIPTS_TRY(single_after(ctx, true, T7, 7));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // create(0x4B, B, A)
    PSX_RESUME(0x8003081C)
    PSX_BLOCK(ctx, 0x8003081C, 11) {
        SCRIPTS_TRY(create_arguments(ctx, {0x4B, S2, S1, S3, S4, V0, S0}, 11));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030848);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; sh v1, scale(v0)
    PSX_RESUME(0x80030848)
    PSX_BLOCK(ctx, 0x80030848, 4) {
        SCRIPTS_TRY(chain_after(ctx, 0));
        PSX_GOTO(ctx, 0x80030858);
    }
    // create(0x43, A, B)
    PSX_RESUME(0x80030858)
    PSX_BLOCK(ctx, 0x80030858, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x43, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030890);
    }
    // the final object: scale + 60, spawn_last_object, facing from B's flip flags
    PSX_RESUME(0x80030890)
    PSX_BLOCK(ctx, 0x80030890, 8) {
        SCRIPTS_TRY(final_after(ctx, S2, 8));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800308B4, 0x800308B0);
    }
    // li v0, 0x8000
    PSX_RESUME(0x800308B0)
    PSX_BLOCK(ctx, 0x800308B0, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x800308B4);
    }
    PSX_RESUME(0x800308B4)
    PSX_BLOCK(ctx, 0x800308B4, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // lw t7, single(gp); li v0, 1; bne t7, v0, multi; nop
    PSX_RESUME(0x800308BC)
    PSX_BLOCK(ctx, 0x800308BC, 4) {
        SCRIPTS_TRY(lw_at(ctx, T7, GP, GP_SPAWN_SINGLE));
        li(ctx, V0, SINGLE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T7) != reg(ctx, V0), 0x80030920, 0x800308CC);
    }
    // create(0x50, B, A)
    PSX_RESUME(0x800308CC)
    PSX_BLOCK(ctx, 0x800308CC, 15) {
        SCRIPTS_TRY(create_arguments(ctx, {0x50, S2, S1, S3, S4, V1, V0}, 15));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030908);
    }
    // lhu v1, scale(v0); sw v0, last(gp); (sb t7, blend_rate(v0)); addiu v1, 60; j end; sh v1, scale(v0)
    PSX_RESUME(0x80030908)
    PSX_BLOCK(ctx, 0x80030908, 6) {
        SCRIPTS_TRY(single_after(ctx, false, T7, 6));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // create(0x48, B, A)
    PSX_RESUME(0x80030920)
    PSX_BLOCK(ctx, 0x80030920, 13) {
        SCRIPTS_TRY(create_arguments(ctx, {0x48, S2, S1, S3, S4, V0, S0}, 13));
        PSX_CALL(ctx, CREATE_OBJECT, 0x80030954);
    }
    // lhu v1, scale(v0); sw v0, last(gp); addiu v1, 100; sh v1, scale(v0)
    PSX_RESUME(0x80030954)
    PSX_BLOCK(ctx, 0x80030954, 4) {
        SCRIPTS_TRY(chain_after(ctx, 0));
        PSX_GOTO(ctx, 0x80030964);
    }
    // create(0x43, A, B)
    PSX_RESUME(0x80030964)
    PSX_BLOCK(ctx, 0x80030964, 14) {
        SCRIPTS_TRY(create_arguments(ctx, {0x43, S1, S2, S3, S4, V0, S0}, 14));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8003099C);
    }
    // the final object: scale + 60, spawn_last_object, facing from B's flip flags
    PSX_RESUME(0x8003099C)
    PSX_BLOCK(ctx, 0x8003099C, 10) {
        SCRIPTS_TRY(final_after(ctx, S2, 10));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800309C8, 0x800309C4);
    }
    // li v0, 0x8000
    PSX_RESUME(0x800309C4)
    PSX_BLOCK(ctx, 0x800309C4, 1) {
        li(ctx, V0, FACING_ADDS);
        PSX_GOTO(ctx, 0x800309C8);
    }
    PSX_RESUME(0x800309C8)
    PSX_BLOCK(ctx, 0x800309C8, 1) {
        SCRIPTS_TRY(sh_at(ctx, V0, A0, OBJ_FACING));
        PSX_GOTO(ctx, 0x800309CC);
    }
    // lw ra; lw s4; lw s3; lw s2; lw s1; lw s0; jr ra; addiu sp, 0x48
    PSX_RESUME(0x800309CC)
    PSX_BLOCK(ctx, 0x800309CC, 8) {
        SCRIPTS_TRY(close_pattern_48(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
