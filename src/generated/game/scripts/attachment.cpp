// Attachment of an object to its owner: by attach_mode through the game's attachment table,
// one of five entries places the object at the owner's position plus its offsets (x mirrored
// by facing), at a depth by the depth rule, copying the owner's facing (and flip flags), and
// holding the object's wait while the match countdown runs; the fifth does nothing. The one
// guest routine is split into sections that run on into each other; every section and entry is an
// entry of the one body here. Beside it: four routines that place an object by one entry
// directly, and the end-opcode test.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t LAST_ATTACH_MODE = 0x50;
constexpr uint32_t FACING_ADDS = 0x8000;
constexpr uint32_t COUNTDOWN_HOLDS = 1;
// estimate: the table jump (lui, addu, lw, nop, jr, nop, nop)
constexpr uint32_t ATTACH_TABLE_JUMP = 7;

// lw v0, pos_x(owner); lw v1, attach_dx(s0); j/nop; v0 = v0 ± v1
bool offset_x(CPUState* ctx, uint32_t owner, bool add)
{
    if (!lw_at(ctx, V0, owner, OBJ_POS_X) || !lw_at(ctx, V1, S0, OBJ_ATTACH_DX))
        return false;
    steps(ctx, 1);
    li(ctx, V0, add ? reg(ctx, V0) + reg(ctx, V1) : reg(ctx, V0) - reg(ctx, V1));
    return true;
}

// sw v0, pos_x(s0); lw v0, pos_y(owner); lw v1, attach_dy(s0); nop; addu v0, v1;
// sw v0, pos_y(s0); lw v1, attach_dz(s0); li v0, 1; (nops); bne v1, v0, ...; nop
bool store_x_y(CPUState* ctx, uint32_t owner, uint32_t count)
{
    if (!sw_at(ctx, V0, S0, OBJ_POS_X) || !lw_at(ctx, V0, owner, OBJ_POS_Y) || !lw_at(ctx, V1, S0, OBJ_ATTACH_DY))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
    if (!sw_at(ctx, V0, S0, OBJ_POS_Y) || !lw_at(ctx, V1, S0, OBJ_ATTACH_DZ))
        return false;
    li(ctx, V0, 1);
    steps(ctx, count - 8);
    return true;
}

// lw v0, pos_z(owner); j 0x8002D250; addiu v0, delta
bool owner_depth(CPUState* ctx, uint32_t owner, int32_t delta)
{
    if (!lw_at(ctx, V0, owner, OBJ_POS_Z))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + static_cast<uint32_t>(delta));
    return true;
}

// li v1, 1; bne v0, v1, <placement>; nop
void test_countdown(CPUState* ctx)
{
    li(ctx, V1, COUNTDOWN_HOLDS);
    steps(ctx, 2);
}

// lbu v0, wait(s0); nop; addiu v0, 1; sb v0, wait(s0)
void hold_wait(CPUState* ctx)
{
    lbu_at(ctx, V0, S0, OBJ_WAIT);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + 1);
    sb_at(ctx, V0, S0, OBJ_WAIT);
}

// addiu sp, -32; sw s0, 16(sp); move s0, a0; sw ra, 24(sp); jal owner_of; sw s1, 20(sp)
bool open_placing(CPUState* ctx)
{
    open_frame(ctx, 32);
    if (!sw_at(ctx, S0, SP, 16))
        return false;
    li(ctx, S0, reg(ctx, A0));
    if (!sw_at(ctx, RA, SP, 24))
        return false;
    steps(ctx, 1);
    return sw_at(ctx, S1, SP, 20);
}

// sw v0, pos_z(s0); lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 32
bool close_placing(CPUState* ctx)
{
    if (!sw_at(ctx, V0, S0, OBJ_POS_Z) || !lw_at(ctx, RA, SP, 24) || !lw_at(ctx, S1, SP, 20) ||
        !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 32);
    return true;
}

} // namespace

// v0 = 1 when the byte at a0 is 0xFF (the end opcode), else 0. Leaf.
//@psx routine game_scripts::is_end_opcode 0x8002CBB4:0x14
//@psx game 0x8002CBB4 game_scripts::is_end_opcode
void is_end_opcode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, IS_END_OPCODE)
    // lbu v0, 0(a0); nop; xori v0, 0xFF; jr ra; sltiu v0, v0, 1
    PSX_BLOCK(ctx, 0x8002CBB4, 5) {
        lbu_at(ctx, V0, A0, 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) ^ END_OPCODE);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry 1 of the attachment for a0 directly: facing and flip flags, countdown hold.
// Frame 32: s0 +16, s1 +20, ra +24.
//@psx routine game_scripts::attach_copying_flips 0x8002CBC8:0xF8
//@psx game 0x8002CBC8 game_scripts::attach_copying_flips
//@psx game-resume 0x8002CBE0 game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC00 game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC0C game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC1C game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC2C game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC3C game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC4C game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC80 game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC8C game_scripts::attach_copying_flips
//@psx game-resume 0x8002CC98 game_scripts::attach_copying_flips
//@psx game-resume 0x8002CCA4 game_scripts::attach_copying_flips
//@psx game-resume 0x8002CCA8 game_scripts::attach_copying_flips
void attach_copying_flips(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002CBC8)
    PSX_BLOCK(ctx, 0x8002CBC8, 6) {
        SCRIPTS_TRY(open_placing(ctx));
        PSX_CALL(ctx, OWNER_OF, 0x8002CBE0);
    }
    // move s1, v0; lhu v0, facing(s1); nop; sh v0, facing(s0); lhu v0, flip(s1); nop;
    // jal countdown_runs; sh v0, flip(s0)
    PSX_RESUME(0x8002CBE0)
    PSX_BLOCK(ctx, 0x8002CBE0, 8) {
        li(ctx, S1, reg(ctx, V0));
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, OBJ_FACING));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, OBJ_FACING));
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, OBJ_FLIP));
        steps(ctx, 2);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, OBJ_FLIP));
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8002CC00);
    }
    PSX_RESUME(0x8002CC00)
    PSX_BLOCK(ctx, 0x8002CC00, 3) {
        test_countdown(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002CC1C, 0x8002CC0C);
    }
    PSX_RESUME(0x8002CC0C)
    PSX_BLOCK(ctx, 0x8002CC0C, 4) {
        hold_wait(ctx);
        PSX_GOTO(ctx, 0x8002CC1C);
    }
    // lhu v1, facing(s0); ori v0, zero, 0x8000; bne v1, v0, subtract; nop
    PSX_RESUME(0x8002CC1C)
    PSX_BLOCK(ctx, 0x8002CC1C, 4) {
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CC3C, 0x8002CC2C);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002CC2C)
    PSX_BLOCK(ctx, 0x8002CC2C, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, true));
        PSX_GOTO(ctx, 0x8002CC4C);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002CC3C)
    PSX_BLOCK(ctx, 0x8002CC3C, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, false));
        PSX_GOTO(ctx, 0x8002CC4C);
    }
    PSX_RESUME(0x8002CC4C)
    PSX_BLOCK(ctx, 0x8002CC4C, 13) {
        SCRIPTS_TRY(store_x_y(ctx, S1, 13));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CC8C, 0x8002CC80);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, -1
    PSX_RESUME(0x8002CC80)
    PSX_BLOCK(ctx, 0x8002CC80, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, -1));
        PSX_GOTO(ctx, 0x8002CCA8);
    }
    // li v0, 2; bne v1, v0, <absolute depth>; nop
    PSX_RESUME(0x8002CC8C)
    PSX_BLOCK(ctx, 0x8002CC8C, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CCA4, 0x8002CC98);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, 1
    PSX_RESUME(0x8002CC98)
    PSX_BLOCK(ctx, 0x8002CC98, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, 1));
        PSX_GOTO(ctx, 0x8002CCA8);
    }
    PSX_RESUME(0x8002CCA4)
    PSX_BLOCK(ctx, 0x8002CCA4, 1) {
        SCRIPTS_TRY(lw_at(ctx, V0, S0, OBJ_ATTACH_DZ));
        PSX_GOTO(ctx, 0x8002CCA8);
    }
    PSX_RESUME(0x8002CCA8)
    PSX_BLOCK(ctx, 0x8002CCA8, 6) {
        SCRIPTS_TRY(close_placing(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry 2 for a0 directly: facing, countdown hold.
//@psx routine game_scripts::attach_copying_facing 0x8002CCC0:0xEC
//@psx game 0x8002CCC0 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CCD8 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CCE8 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CCF4 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD04 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD14 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD24 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD34 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD6C game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD78 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD84 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD90 game_scripts::attach_copying_facing
//@psx game-resume 0x8002CD94 game_scripts::attach_copying_facing
void attach_copying_facing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002CCC0)
    PSX_BLOCK(ctx, 0x8002CCC0, 6) {
        SCRIPTS_TRY(open_placing(ctx));
        PSX_CALL(ctx, OWNER_OF, 0x8002CCD8);
    }
    // move s1, v0; lhu v0, facing(s1); jal countdown_runs; sh v0, facing(s0)
    PSX_RESUME(0x8002CCD8)
    PSX_BLOCK(ctx, 0x8002CCD8, 4) {
        li(ctx, S1, reg(ctx, V0));
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, OBJ_FACING));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, OBJ_FACING));
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8002CCE8);
    }
    PSX_RESUME(0x8002CCE8)
    PSX_BLOCK(ctx, 0x8002CCE8, 3) {
        test_countdown(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002CD04, 0x8002CCF4);
    }
    PSX_RESUME(0x8002CCF4)
    PSX_BLOCK(ctx, 0x8002CCF4, 4) {
        hold_wait(ctx);
        PSX_GOTO(ctx, 0x8002CD04);
    }
    // lhu v1, facing(s0); ori v0, zero, 0x8000; bne v1, v0, subtract; nop
    PSX_RESUME(0x8002CD04)
    PSX_BLOCK(ctx, 0x8002CD04, 4) {
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CD24, 0x8002CD14);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002CD14)
    PSX_BLOCK(ctx, 0x8002CD14, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, true));
        PSX_GOTO(ctx, 0x8002CD34);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002CD24)
    PSX_BLOCK(ctx, 0x8002CD24, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, false));
        PSX_GOTO(ctx, 0x8002CD34);
    }
    PSX_RESUME(0x8002CD34)
    PSX_BLOCK(ctx, 0x8002CD34, 14) {
        SCRIPTS_TRY(store_x_y(ctx, S1, 14));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CD78, 0x8002CD6C);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, -1
    PSX_RESUME(0x8002CD6C)
    PSX_BLOCK(ctx, 0x8002CD6C, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, -1));
        PSX_GOTO(ctx, 0x8002CD94);
    }
    // li v0, 2; bne v1, v0, <absolute depth>; nop
    PSX_RESUME(0x8002CD78)
    PSX_BLOCK(ctx, 0x8002CD78, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CD90, 0x8002CD84);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, 1
    PSX_RESUME(0x8002CD84)
    PSX_BLOCK(ctx, 0x8002CD84, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, 1));
        PSX_GOTO(ctx, 0x8002CD94);
    }
    PSX_RESUME(0x8002CD90)
    PSX_BLOCK(ctx, 0x8002CD90, 1) {
        SCRIPTS_TRY(lw_at(ctx, V0, S0, OBJ_ATTACH_DZ));
        PSX_GOTO(ctx, 0x8002CD94);
    }
    PSX_RESUME(0x8002CD94)
    PSX_BLOCK(ctx, 0x8002CD94, 6) {
        SCRIPTS_TRY(close_placing(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry 3 for a0 directly: its own facing, countdown hold.
//@psx routine game_scripts::attach_keeping_facing 0x8002CDAC:0xE4
//@psx game 0x8002CDAC game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CDC4 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CDCC game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CDD8 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CDE8 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CDF8 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CE08 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CE18 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CE50 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CE5C game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CE68 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CE74 game_scripts::attach_keeping_facing
//@psx game-resume 0x8002CE78 game_scripts::attach_keeping_facing
void attach_keeping_facing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002CDAC)
    PSX_BLOCK(ctx, 0x8002CDAC, 6) {
        SCRIPTS_TRY(open_placing(ctx));
        PSX_CALL(ctx, OWNER_OF, 0x8002CDC4);
    }
    // jal countdown_runs; move s1, v0
    PSX_RESUME(0x8002CDC4)
    PSX_BLOCK(ctx, 0x8002CDC4, 2) {
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, V0));
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8002CDCC);
    }
    PSX_RESUME(0x8002CDCC)
    PSX_BLOCK(ctx, 0x8002CDCC, 3) {
        test_countdown(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002CDE8, 0x8002CDD8);
    }
    PSX_RESUME(0x8002CDD8)
    PSX_BLOCK(ctx, 0x8002CDD8, 4) {
        hold_wait(ctx);
        PSX_GOTO(ctx, 0x8002CDE8);
    }
    // lhu v1, facing(s0); ori v0, zero, 0x8000; bne v1, v0, subtract; nop
    PSX_RESUME(0x8002CDE8)
    PSX_BLOCK(ctx, 0x8002CDE8, 4) {
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CE08, 0x8002CDF8);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002CDF8)
    PSX_BLOCK(ctx, 0x8002CDF8, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, true));
        PSX_GOTO(ctx, 0x8002CE18);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002CE08)
    PSX_BLOCK(ctx, 0x8002CE08, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, false));
        PSX_GOTO(ctx, 0x8002CE18);
    }
    PSX_RESUME(0x8002CE18)
    PSX_BLOCK(ctx, 0x8002CE18, 14) {
        SCRIPTS_TRY(store_x_y(ctx, S1, 14));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CE5C, 0x8002CE50);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, -1
    PSX_RESUME(0x8002CE50)
    PSX_BLOCK(ctx, 0x8002CE50, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, -1));
        PSX_GOTO(ctx, 0x8002CE78);
    }
    // li v0, 2; bne v1, v0, <absolute depth>; nop
    PSX_RESUME(0x8002CE5C)
    PSX_BLOCK(ctx, 0x8002CE5C, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CE74, 0x8002CE68);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, 1
    PSX_RESUME(0x8002CE68)
    PSX_BLOCK(ctx, 0x8002CE68, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, 1));
        PSX_GOTO(ctx, 0x8002CE78);
    }
    PSX_RESUME(0x8002CE74)
    PSX_BLOCK(ctx, 0x8002CE74, 1) {
        SCRIPTS_TRY(lw_at(ctx, V0, S0, OBJ_ATTACH_DZ));
        PSX_GOTO(ctx, 0x8002CE78);
    }
    PSX_RESUME(0x8002CE78)
    PSX_BLOCK(ctx, 0x8002CE78, 6) {
        SCRIPTS_TRY(close_placing(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry 4 for a0 directly: facing, no hold; the owner stays in a0. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::attach_without_hold 0x8002CE90:0xBC
//@psx game 0x8002CE90 game_scripts::attach_without_hold
//@psx game-resume 0x8002CEA4 game_scripts::attach_without_hold
//@psx game-resume 0x8002CEB8 game_scripts::attach_without_hold
//@psx game-resume 0x8002CEC8 game_scripts::attach_without_hold
//@psx game-resume 0x8002CED8 game_scripts::attach_without_hold
//@psx game-resume 0x8002CF10 game_scripts::attach_without_hold
//@psx game-resume 0x8002CF1C game_scripts::attach_without_hold
//@psx game-resume 0x8002CF28 game_scripts::attach_without_hold
//@psx game-resume 0x8002CF34 game_scripts::attach_without_hold
//@psx game-resume 0x8002CF38 game_scripts::attach_without_hold
void attach_without_hold(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002CE90)
    // addiu sp, -24; sw ra, 20(sp); sw s0, 16(sp); jal owner_of; move s0, a0
    PSX_BLOCK(ctx, 0x8002CE90, 5) {
        open_frame(ctx, 24);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 20));
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, A0));
        PSX_CALL(ctx, OWNER_OF, 0x8002CEA4);
    }
    // move a0, v0; lhu v1, facing(a0); ori v0, zero, 0x8000; bne v1, v0, subtract;
    // sh v1, facing(s0)
    PSX_RESUME(0x8002CEA4)
    PSX_BLOCK(ctx, 0x8002CEA4, 5) {
        li(ctx, A0, reg(ctx, V0));
        SCRIPTS_TRY(lhu_at(ctx, V1, A0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V1, S0, OBJ_FACING));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CEC8, 0x8002CEB8);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002CEB8)
    PSX_BLOCK(ctx, 0x8002CEB8, 4) {
        SCRIPTS_TRY(offset_x(ctx, A0, true));
        PSX_GOTO(ctx, 0x8002CED8);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002CEC8)
    PSX_BLOCK(ctx, 0x8002CEC8, 4) {
        SCRIPTS_TRY(offset_x(ctx, A0, false));
        PSX_GOTO(ctx, 0x8002CED8);
    }
    PSX_RESUME(0x8002CED8)
    PSX_BLOCK(ctx, 0x8002CED8, 14) {
        SCRIPTS_TRY(store_x_y(ctx, A0, 14));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CF1C, 0x8002CF10);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, -1
    PSX_RESUME(0x8002CF10)
    PSX_BLOCK(ctx, 0x8002CF10, 3) {
        SCRIPTS_TRY(owner_depth(ctx, A0, -1));
        PSX_GOTO(ctx, 0x8002CF38);
    }
    // li v0, 2; bne v1, v0, <absolute depth>; nop
    PSX_RESUME(0x8002CF1C)
    PSX_BLOCK(ctx, 0x8002CF1C, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CF34, 0x8002CF28);
    }
    // lw v0, pos_z(owner); j <depth store>; addiu v0, 1
    PSX_RESUME(0x8002CF28)
    PSX_BLOCK(ctx, 0x8002CF28, 3) {
        SCRIPTS_TRY(owner_depth(ctx, A0, 1));
        PSX_GOTO(ctx, 0x8002CF38);
    }
    PSX_RESUME(0x8002CF34)
    PSX_BLOCK(ctx, 0x8002CF34, 1) {
        SCRIPTS_TRY(lw_at(ctx, V0, S0, OBJ_ATTACH_DZ));
        PSX_GOTO(ctx, 0x8002CF38);
    }
    // sw v0, pos_z(s0); lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x8002CF38)
    PSX_BLOCK(ctx, 0x8002CF38, 5) {
        SCRIPTS_TRY(sw_at(ctx, V0, S0, OBJ_POS_Z));
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = object: attach_mode above 0x50 changes nothing; else the word of the attachment table
// names the entry. Frame 32: s0 +16, s1 +20, ra +24; s0 = the object, s1 = the owner.
//@psx alias game_scripts::attach_body 0x8002CF4C:0x324
//@psx game 0x8002CF4C game_scripts::attach_body
//@psx game-resume 0x8002CF74 game_scripts::attach_body
//@psx game 0x8002CF90 game_scripts::attach_body
//@psx game-resume 0x8002CF98 game_scripts::attach_body
//@psx game-resume 0x8002CFB8 game_scripts::attach_body
//@psx game-resume 0x8002CFC4 game_scripts::attach_body
//@psx game-resume 0x8002CFD4 game_scripts::attach_body
//@psx game-resume 0x8002CFE4 game_scripts::attach_body
//@psx game-resume 0x8002CFF4 game_scripts::attach_body
//@psx game-resume 0x8002D004 game_scripts::attach_body
//@psx game-resume 0x8002D030 game_scripts::attach_body
//@psx game-resume 0x8002D03C game_scripts::attach_body
//@psx game-resume 0x8002D048 game_scripts::attach_body
//@psx game 0x8002D054 game_scripts::attach_body
//@psx game-resume 0x8002D05C game_scripts::attach_body
//@psx game-resume 0x8002D06C game_scripts::attach_body
//@psx game 0x8002D078 game_scripts::attach_body
//@psx game 0x8002D088 game_scripts::attach_body
//@psx game-resume 0x8002D098 game_scripts::attach_body
//@psx game-resume 0x8002D0A8 game_scripts::attach_body
//@psx game-resume 0x8002D0B8 game_scripts::attach_body
//@psx game-resume 0x8002D0E8 game_scripts::attach_body
//@psx game-resume 0x8002D0F4 game_scripts::attach_body
//@psx game-resume 0x8002D100 game_scripts::attach_body
//@psx game 0x8002D10C game_scripts::attach_body
//@psx game-resume 0x8002D114 game_scripts::attach_body
//@psx game-resume 0x8002D11C game_scripts::attach_body
//@psx game-resume 0x8002D128 game_scripts::attach_body
//@psx game-resume 0x8002D138 game_scripts::attach_body
//@psx game-resume 0x8002D148 game_scripts::attach_body
//@psx game-resume 0x8002D158 game_scripts::attach_body
//@psx game-resume 0x8002D168 game_scripts::attach_body
//@psx game-resume 0x8002D198 game_scripts::attach_body
//@psx game-resume 0x8002D1A4 game_scripts::attach_body
//@psx game-resume 0x8002D1B0 game_scripts::attach_body
//@psx game 0x8002D1BC game_scripts::attach_body
//@psx game-resume 0x8002D1C4 game_scripts::attach_body
//@psx game-resume 0x8002D1D8 game_scripts::attach_body
//@psx game-resume 0x8002D1E8 game_scripts::attach_body
//@psx game-resume 0x8002D1F8 game_scripts::attach_body
//@psx game-resume 0x8002D228 game_scripts::attach_body
//@psx game-resume 0x8002D234 game_scripts::attach_body
//@psx game-resume 0x8002D240 game_scripts::attach_body
//@psx game 0x8002D24C game_scripts::attach_body
//@psx game 0x8002D250 game_scripts::attach_body
//@psx game 0x8002D258 game_scripts::attach_body
void attach_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // addiu sp, -32; sw s0; move s0, a0; sw ra; sw s1; lw v1, attach_mode(a0); nop;
    // sltiu v0, v1, 0x51; beq v0, zero, return; sll v0, v1, 2
    PSX_ALIAS_ENTRY(0x8002CF4C)
    PSX_BLOCK(ctx, 0x8002CF4C, 10) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, V1, A0, OBJ_ATTACH_MODE));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) <= LAST_ATTACH_MODE ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) << 2);
        PSX_BRANCH(ctx, reg(ctx, V1) > LAST_ATTACH_MODE, 0x8002D258, 0x8002CF74);
    }
    PSX_RESUME(0x8002CF74)
    PSX_BLOCK(ctx, 0x8002CF74, ATTACH_TABLE_JUMP) {
        li(ctx, AT, hi_part(ATTACH_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, AT, lo_part(ATTACH_TABLE)));
        steps(ctx, ATTACH_TABLE_JUMP - 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // Entry 1: facing and flip flags from the owner, countdown hold.
    // jal owner_of; move a0, s0
    PSX_ALIAS_ENTRY(0x8002CF90)
    PSX_BLOCK(ctx, 0x8002CF90, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, OWNER_OF, 0x8002CF98);
    }
    // move s1, v0; lhu v0, facing(s1); nop; sh v0, facing(s0); lhu v0, flip(s1); nop;
    // jal countdown_runs; sh v0, flip(s0)
    PSX_RESUME(0x8002CF98)
    PSX_BLOCK(ctx, 0x8002CF98, 8) {
        li(ctx, S1, reg(ctx, V0));
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, OBJ_FACING));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, OBJ_FACING));
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, OBJ_FLIP));
        steps(ctx, 2);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, OBJ_FLIP));
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8002CFB8);
    }
    PSX_RESUME(0x8002CFB8)
    PSX_BLOCK(ctx, 0x8002CFB8, 3) {
        test_countdown(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002CFD4, 0x8002CFC4);
    }
    PSX_RESUME(0x8002CFC4)
    PSX_BLOCK(ctx, 0x8002CFC4, 4) {
        hold_wait(ctx);
        PSX_GOTO(ctx, 0x8002CFD4);
    }
    // lhu v1, facing(s0); ori v0, zero, 0x8000; bne v1, v0, subtract; nop
    PSX_RESUME(0x8002CFD4)
    PSX_BLOCK(ctx, 0x8002CFD4, 4) {
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CFF4, 0x8002CFE4);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002CFE4)
    PSX_BLOCK(ctx, 0x8002CFE4, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, true));
        PSX_GOTO(ctx, 0x8002D004);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002CFF4)
    PSX_BLOCK(ctx, 0x8002CFF4, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, false));
        PSX_GOTO(ctx, 0x8002D004);
    }
    PSX_RESUME(0x8002D004)
    PSX_BLOCK(ctx, 0x8002D004, 11) {
        SCRIPTS_TRY(store_x_y(ctx, S1, 11));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D03C, 0x8002D030);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, -1
    PSX_RESUME(0x8002D030)
    PSX_BLOCK(ctx, 0x8002D030, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, -1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // li v0, 2; bne v1, v0, 0x8002D24C; nop
    PSX_RESUME(0x8002D03C)
    PSX_BLOCK(ctx, 0x8002D03C, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D24C, 0x8002D048);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, 1
    PSX_RESUME(0x8002D048)
    PSX_BLOCK(ctx, 0x8002D048, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, 1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // Entry 2: facing from the owner, countdown hold. jal owner_of; move a0, s0
    PSX_ALIAS_ENTRY(0x8002D054)
    PSX_BLOCK(ctx, 0x8002D054, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, OWNER_OF, 0x8002D05C);
    }
    // move s1, v0; lhu v0, facing(s1); jal countdown_runs; sh v0, facing(s0)
    PSX_RESUME(0x8002D05C)
    PSX_BLOCK(ctx, 0x8002D05C, 4) {
        li(ctx, S1, reg(ctx, V0));
        SCRIPTS_TRY(lhu_at(ctx, V0, S1, OBJ_FACING));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, S0, OBJ_FACING));
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8002D06C);
    }
    PSX_RESUME(0x8002D06C)
    PSX_BLOCK(ctx, 0x8002D06C, 3) {
        test_countdown(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002D088, 0x8002D078);
    }
    PSX_ALIAS_ENTRY(0x8002D078)
    PSX_BLOCK(ctx, 0x8002D078, 4) {
        hold_wait(ctx);
        PSX_GOTO(ctx, 0x8002D088);
    }
    // lhu v1, facing(s0); ori v0, zero, 0x8000; bne v1, v0, subtract; nop
    PSX_ALIAS_ENTRY(0x8002D088)
    PSX_BLOCK(ctx, 0x8002D088, 4) {
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D0A8, 0x8002D098);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002D098)
    PSX_BLOCK(ctx, 0x8002D098, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, true));
        PSX_GOTO(ctx, 0x8002D0B8);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002D0A8)
    PSX_BLOCK(ctx, 0x8002D0A8, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, false));
        PSX_GOTO(ctx, 0x8002D0B8);
    }
    PSX_RESUME(0x8002D0B8)
    PSX_BLOCK(ctx, 0x8002D0B8, 12) {
        SCRIPTS_TRY(store_x_y(ctx, S1, 12));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D0F4, 0x8002D0E8);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, -1
    PSX_RESUME(0x8002D0E8)
    PSX_BLOCK(ctx, 0x8002D0E8, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, -1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // li v0, 2; bne v1, v0, 0x8002D24C; nop
    PSX_RESUME(0x8002D0F4)
    PSX_BLOCK(ctx, 0x8002D0F4, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D24C, 0x8002D100);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, 1
    PSX_RESUME(0x8002D100)
    PSX_BLOCK(ctx, 0x8002D100, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, 1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // Entry 3: keeps its own facing, countdown hold. jal owner_of; move a0, s0
    PSX_ALIAS_ENTRY(0x8002D10C)
    PSX_BLOCK(ctx, 0x8002D10C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, OWNER_OF, 0x8002D114);
    }
    // jal countdown_runs; move s1, v0
    PSX_RESUME(0x8002D114)
    PSX_BLOCK(ctx, 0x8002D114, 2) {
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, V0));
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8002D11C);
    }
    PSX_RESUME(0x8002D11C)
    PSX_BLOCK(ctx, 0x8002D11C, 3) {
        test_countdown(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002D138, 0x8002D128);
    }
    PSX_RESUME(0x8002D128)
    PSX_BLOCK(ctx, 0x8002D128, 4) {
        hold_wait(ctx);
        PSX_GOTO(ctx, 0x8002D138);
    }
    // lhu v1, facing(s0); ori v0, zero, 0x8000; bne v1, v0, subtract; nop
    PSX_RESUME(0x8002D138)
    PSX_BLOCK(ctx, 0x8002D138, 4) {
        SCRIPTS_TRY(lhu_at(ctx, V1, S0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D158, 0x8002D148);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002D148)
    PSX_BLOCK(ctx, 0x8002D148, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, true));
        PSX_GOTO(ctx, 0x8002D168);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002D158)
    PSX_BLOCK(ctx, 0x8002D158, 4) {
        SCRIPTS_TRY(offset_x(ctx, S1, false));
        PSX_GOTO(ctx, 0x8002D168);
    }
    PSX_RESUME(0x8002D168)
    PSX_BLOCK(ctx, 0x8002D168, 12) {
        SCRIPTS_TRY(store_x_y(ctx, S1, 12));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D1A4, 0x8002D198);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, -1
    PSX_RESUME(0x8002D198)
    PSX_BLOCK(ctx, 0x8002D198, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, -1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // li v0, 2; bne v1, v0, 0x8002D24C; nop
    PSX_RESUME(0x8002D1A4)
    PSX_BLOCK(ctx, 0x8002D1A4, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D24C, 0x8002D1B0);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, 1
    PSX_RESUME(0x8002D1B0)
    PSX_BLOCK(ctx, 0x8002D1B0, 3) {
        SCRIPTS_TRY(owner_depth(ctx, S1, 1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // Entry 4: facing from the owner, no hold; the owner stays in a0. jal owner_of; move a0, s0
    PSX_ALIAS_ENTRY(0x8002D1BC)
    PSX_BLOCK(ctx, 0x8002D1BC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, OWNER_OF, 0x8002D1C4);
    }
    // move a0, v0; lhu v1, facing(a0); ori v0, zero, 0x8000; bne v1, v0, subtract;
    // sh v1, facing(s0)
    PSX_RESUME(0x8002D1C4)
    PSX_BLOCK(ctx, 0x8002D1C4, 5) {
        li(ctx, A0, reg(ctx, V0));
        SCRIPTS_TRY(lhu_at(ctx, V1, A0, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V1, S0, OBJ_FACING));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D1E8, 0x8002D1D8);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); j store; addu v0, v1
    PSX_RESUME(0x8002D1D8)
    PSX_BLOCK(ctx, 0x8002D1D8, 4) {
        SCRIPTS_TRY(offset_x(ctx, A0, true));
        PSX_GOTO(ctx, 0x8002D1F8);
    }
    // lw v0, pos_x(owner); lw v1, attach_dx(s0); nop; subu v0, v1
    PSX_RESUME(0x8002D1E8)
    PSX_BLOCK(ctx, 0x8002D1E8, 4) {
        SCRIPTS_TRY(offset_x(ctx, A0, false));
        PSX_GOTO(ctx, 0x8002D1F8);
    }
    PSX_RESUME(0x8002D1F8)
    PSX_BLOCK(ctx, 0x8002D1F8, 12) {
        SCRIPTS_TRY(store_x_y(ctx, A0, 12));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D234, 0x8002D228);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, -1
    PSX_RESUME(0x8002D228)
    PSX_BLOCK(ctx, 0x8002D228, 3) {
        SCRIPTS_TRY(owner_depth(ctx, A0, -1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // li v0, 2; bne v1, v0, 0x8002D24C; nop
    PSX_RESUME(0x8002D234)
    PSX_BLOCK(ctx, 0x8002D234, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002D24C, 0x8002D240);
    }
    // lw v0, pos_z(owner); j 0x8002D250; addiu v0, 1
    PSX_RESUME(0x8002D240)
    PSX_BLOCK(ctx, 0x8002D240, 3) {
        SCRIPTS_TRY(owner_depth(ctx, A0, 1));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // Absolute depth: lw v0, attach_dz(s0)
    PSX_ALIAS_ENTRY(0x8002D24C)
    PSX_BLOCK(ctx, 0x8002D24C, 1) {
        SCRIPTS_TRY(lw_at(ctx, V0, S0, OBJ_ATTACH_DZ));
        PSX_GOTO(ctx, 0x8002D250);
    }
    // sw v0, pos_z(s0); nop
    PSX_ALIAS_ENTRY(0x8002D250)
    PSX_BLOCK(ctx, 0x8002D250, 2) {
        SCRIPTS_TRY(sw_at(ctx, V0, S0, OBJ_POS_Z));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8002D258);
    }
    // Entry 5 and the common return: lw ra; lw s1; lw s0; addiu sp, 32; jr ra; nop
    PSX_ALIAS_ENTRY(0x8002D258)
    PSX_BLOCK(ctx, 0x8002D258, 6) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        close_frame(ctx, 32);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_scripts
