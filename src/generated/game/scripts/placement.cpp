// Placement and orientation handlers: attach beside the owner in x (facing and flips copied) or
// in y with a depth code, absolute position setters, facing and mirror bit against the owner,
// the pending value from the opcode, the script flag, and two plain returns. a0 = instruction,
// a1 = object.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t FACING_ADDS = 0x8000, FACING_OTHER = 0x2000;
constexpr uint32_t DEPTH_BELOW = 1, DEPTH_ABOVE = 2;
constexpr uint32_t PENDING_BASE = 50;
constexpr uint32_t Y_ORIGIN = 88;
// estimate: the y attach's operand, owner and depth-code reads with their delay slots
constexpr uint32_t ATTACH_Y_MAIN = 19;

// lw v0, pos_z(a0); j store; addiu v0, delta (the owner in a0)
bool owner_depth(CPUState* ctx, int32_t delta)
{
    if (!lw_at(ctx, V0, A0, OBJ_POS_Z))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + static_cast<uint32_t>(delta));
    return true;
}

// lbu v0, 1(ins); nop; sw v0, attach_dz(s1); lbu v1, 1(ins); li v0, 1; bne v1, v0, ...; nop
bool depth_code(CPUState* ctx, uint32_t ins)
{
    lbu_at(ctx, V0, ins, INS_BYTE_1);
    steps(ctx, 1);
    if (!sw_at(ctx, V0, S1, OBJ_ATTACH_DZ))
        return false;
    lbu_at(ctx, V1, ins, INS_BYTE_1);
    li(ctx, V0, DEPTH_BELOW);
    steps(ctx, 2);
    return true;
}

// v0 = the owner object of a1, inline: lbu v0, owner_index(a1); v0 × 0xFC (4); lui at;
// addiu at; addu v0, at
void owner_inline(CPUState* ctx)
{
    lbu_at(ctx, V0, A1, OBJ_OWNER);
    steps(ctx, 3);
    li(ctx, V0, reg(ctx, V0) * OBJECT_SIZE);
    li(ctx, AT, hi_part(OBJECT_POOL));
    li(ctx, AT, OBJECT_POOL);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, AT));
}

} // namespace

// Attach in x: attach_dx := half +2 << 8; facing and flip flags from the owner; pos_x = owner's
// ± d by the copied facing; depth code byte +1. Frame 40: s0 +16, s1 +20, s2 +24, s3 +28,
// ra +32; s3 = instruction, s1 = object, s0 = s2 = d.
//@psx routine game_scripts::attach_in_x 0x8002E07C:0xEC
//@psx game 0x8002E07C game_scripts::attach_in_x
//@psx game-resume 0x8002E0B8 game_scripts::attach_in_x
//@psx game-resume 0x8002E0E8 game_scripts::attach_in_x
//@psx game-resume 0x8002E0F4 game_scripts::attach_in_x
//@psx game-resume 0x8002E100 game_scripts::attach_in_x
//@psx game-resume 0x8002E120 game_scripts::attach_in_x
//@psx game-resume 0x8002E12C game_scripts::attach_in_x
//@psx game-resume 0x8002E138 game_scripts::attach_in_x
//@psx game-resume 0x8002E144 game_scripts::attach_in_x
//@psx game-resume 0x8002E148 game_scripts::attach_in_x
void attach_in_x(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E07C)
    // addiu sp, -40; sw s3; move s3, a0; sw s1; move s1, a1; sw ra; sw s2; sw s0; lh v0, 2(a0);
    // nop; sll s0, v0, 8; move s2, s0; move a0, a1; jal owner_of; nop
    PSX_BLOCK(ctx, 0x8002E07C, 15) {
        open_frame(ctx, 40);
        SCRIPTS_TRY(sw_at(ctx, S3, SP, 28));
        li(ctx, S3, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S1, reg(ctx, A1));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 32));
        SCRIPTS_TRY(sw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        SCRIPTS_TRY(lh_at(ctx, V0, A0, INS_HALF_2));
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, V0) << 8);
        li(ctx, S2, reg(ctx, S0));
        li(ctx, A0, reg(ctx, A1));
        steps(ctx, 2);
        PSX_CALL(ctx, OWNER_OF, 0x8002E0B8);
    }
    // move a0, v0; sw s2, attach_dx(s1); lhu v0, facing(a0); nop; sh v0, facing(s1);
    // lhu v0, flip(a0); nop; sh v0, flip(s1); lhu v1, facing(s1); ori v0, zero, 0x8000;
    // bne v1, v0, subtract; nop
    PSX_RESUME(0x8002E0B8)
    PSX_BLOCK(ctx, 0x8002E0B8, 12) {
        li(ctx, A0, reg(ctx, V0));
        SCRIPTS_TRY(sw_at(ctx, S2, S1, OBJ_ATTACH_DX));
        SCRIPTS_TRY(lhu_at(ctx, V0, A0, OBJ_FACING));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, S1, OBJ_FACING));
        SCRIPTS_TRY(lhu_at(ctx, V0, A0, OBJ_FLIP));
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, S1, OBJ_FLIP));
        SCRIPTS_TRY(lhu_at(ctx, V1, S1, OBJ_FACING));
        li(ctx, V0, FACING_ADDS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002E0F4, 0x8002E0E8);
    }
    // lw v0, pos_x(a0); j store; addu v0, s0
    PSX_RESUME(0x8002E0E8)
    PSX_BLOCK(ctx, 0x8002E0E8, 3) {
        SCRIPTS_TRY(lw_at(ctx, V0, A0, OBJ_POS_X));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        PSX_GOTO(ctx, 0x8002E100);
    }
    // lw v0, pos_x(a0); nop; subu v0, s0
    PSX_RESUME(0x8002E0F4)
    PSX_BLOCK(ctx, 0x8002E0F4, 3) {
        SCRIPTS_TRY(lw_at(ctx, V0, A0, OBJ_POS_X));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, S0));
        PSX_GOTO(ctx, 0x8002E100);
    }
    // sw v0, pos_x(s1); the depth code
    PSX_RESUME(0x8002E100)
    PSX_BLOCK(ctx, 0x8002E100, 8) {
        SCRIPTS_TRY(sw_at(ctx, V0, S1, OBJ_POS_X));
        SCRIPTS_TRY(depth_code(ctx, S3));
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002E12C, 0x8002E120);
    }
    // lw v0, pos_z(a0); j store; addiu v0, -1
    PSX_RESUME(0x8002E120)
    PSX_BLOCK(ctx, 0x8002E120, 3) {
        SCRIPTS_TRY(owner_depth(ctx, -1));
        PSX_GOTO(ctx, 0x8002E148);
    }
    // li v0, 2; bne v1, v0, code; nop
    PSX_RESUME(0x8002E12C)
    PSX_BLOCK(ctx, 0x8002E12C, 3) {
        li(ctx, V0, DEPTH_ABOVE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002E144, 0x8002E138);
    }
    // lw v0, pos_z(a0); j store; addiu v0, 1
    PSX_RESUME(0x8002E138)
    PSX_BLOCK(ctx, 0x8002E138, 3) {
        SCRIPTS_TRY(owner_depth(ctx, 1));
        PSX_GOTO(ctx, 0x8002E148);
    }
    // move v0, v1
    PSX_RESUME(0x8002E144)
    PSX_BLOCK(ctx, 0x8002E144, 1) {
        li(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8002E148);
    }
    // sw v0, pos_z(s1); lw ra; lw s3; lw s2; lw s1; lw s0; jr ra; addiu sp, 40
    PSX_RESUME(0x8002E148)
    PSX_BLOCK(ctx, 0x8002E148, 8) {
        SCRIPTS_TRY(sw_at(ctx, V0, S1, OBJ_POS_Z));
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 32));
        SCRIPTS_TRY(lw_at(ctx, S3, SP, 28));
        SCRIPTS_TRY(lw_at(ctx, S2, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Attach in y: attach_dy := half +2 << 8; pos_y = owner's + d; depth code byte +1.
// Frame 32: s0 +16, s1 +20, ra +24; s0 = instruction, s1 = object.
//@psx routine game_scripts::attach_in_y 0x8002E168:0xAC
//@psx game 0x8002E168 game_scripts::attach_in_y
//@psx game-resume 0x8002E188 game_scripts::attach_in_y
//@psx game-resume 0x8002E1D4 game_scripts::attach_in_y
//@psx game-resume 0x8002E1E0 game_scripts::attach_in_y
//@psx game-resume 0x8002E1EC game_scripts::attach_in_y
//@psx game-resume 0x8002E1F8 game_scripts::attach_in_y
//@psx game-resume 0x8002E1FC game_scripts::attach_in_y
void attach_in_y(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E168)
    // addiu sp, -32; sw s0; move s0, a0; sw s1; move s1, a1; sw ra; jal owner_of; move a0, a1
    PSX_BLOCK(ctx, 0x8002E168, 8) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S1, reg(ctx, A1));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 24));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, A1));
        PSX_CALL(ctx, OWNER_OF, 0x8002E188);
    }
    // move a0, v0; lh v0, 2(s0); nop; sll v0, 8; sw v0, attach_dy(s1); lw v1, pos_y(a0); nop;
    // addu v1, v0; sw v1, pos_y(s1); the depth code
    PSX_RESUME(0x8002E188)
    PSX_BLOCK(ctx, 0x8002E188, ATTACH_Y_MAIN) {
        li(ctx, A0, reg(ctx, V0));
        SCRIPTS_TRY(lh_at(ctx, V0, S0, INS_HALF_2));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) << 8);
        SCRIPTS_TRY(sw_at(ctx, V0, S1, OBJ_ATTACH_DY));
        SCRIPTS_TRY(lw_at(ctx, V1, A0, OBJ_POS_Y));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(sw_at(ctx, V1, S1, OBJ_POS_Y));
        SCRIPTS_TRY(depth_code(ctx, S0));
        steps(ctx, ATTACH_Y_MAIN - 16);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002E1E0, 0x8002E1D4);
    }
    // lw v0, pos_z(a0); j store; addiu v0, -1
    PSX_RESUME(0x8002E1D4)
    PSX_BLOCK(ctx, 0x8002E1D4, 3) {
        SCRIPTS_TRY(owner_depth(ctx, -1));
        PSX_GOTO(ctx, 0x8002E1FC);
    }
    // li v0, 2; bne v1, v0, code; nop
    PSX_RESUME(0x8002E1E0)
    PSX_BLOCK(ctx, 0x8002E1E0, 3) {
        li(ctx, V0, DEPTH_ABOVE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002E1F8, 0x8002E1EC);
    }
    // lw v0, pos_z(a0); j store; addiu v0, 1
    PSX_RESUME(0x8002E1EC)
    PSX_BLOCK(ctx, 0x8002E1EC, 3) {
        SCRIPTS_TRY(owner_depth(ctx, 1));
        PSX_GOTO(ctx, 0x8002E1FC);
    }
    // move v0, v1
    PSX_RESUME(0x8002E1F8)
    PSX_BLOCK(ctx, 0x8002E1F8, 1) {
        li(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8002E1FC);
    }
    // sw v0, pos_z(s1); lw ra; lw s1; lw s0; jr ra; addiu sp, 32
    PSX_RESUME(0x8002E1FC)
    PSX_BLOCK(ctx, 0x8002E1FC, 6) {
        SCRIPTS_TRY(sw_at(ctx, V0, S1, OBJ_POS_Z));
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Plain return (no case entry reaches it). jr ra; nop
//@psx routine game_scripts::plain_return 0x8002E460:0x8
//@psx game 0x8002E460 game_scripts::plain_return
void plain_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E460)
    PSX_BLOCK(ctx, 0x8002E460, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Does nothing. jr ra; nop
//@psx routine game_scripts::no_operation 0x8002E468:0x8
//@psx game 0x8002E468 game_scripts::no_operation
void no_operation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E468)
    PSX_BLOCK(ctx, 0x8002E468, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// pending_value := opcode - 50. lbu v0, 0(a0); nop; addiu v0, -50; jr ra; sb v0, pending(a1)
//@psx routine game_scripts::pending_from_opcode 0x8002E470:0x14
//@psx game 0x8002E470 game_scripts::pending_from_opcode
void pending_from_opcode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E470)
    PSX_BLOCK(ctx, 0x8002E470, 5) {
        lbu_at(ctx, V0, A0, 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - PENDING_BASE);
        steps(ctx, 1);
        sb_at(ctx, V0, A1, OBJ_PENDING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// script_flag := 1. li v0, 1; jr ra; sb v0, script_flag(a1)
//@psx routine game_scripts::set_script_flag 0x8002E484:0xC
//@psx game 0x8002E484 game_scripts::set_script_flag
void set_script_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E484)
    PSX_BLOCK(ctx, 0x8002E484, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);
        sb_at(ctx, V0, A1, OBJ_SCRIPT_FLAG);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// pos_z := half +2 (signed). lh v0, 2(a0); jr ra; sw v0, pos_z(a1)
//@psx routine game_scripts::set_depth 0x8002E6D8:0xC
//@psx game 0x8002E6D8 game_scripts::set_depth
void set_depth(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E6D8)
    PSX_BLOCK(ctx, 0x8002E6D8, 3) {
        SCRIPTS_TRY(lh_at(ctx, V0, A0, INS_HALF_2));
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, A1, OBJ_POS_Z));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// flip_flags := 0 when the owner's is exactly 1, else 1; v0 = the owner's, v1 = 1.
//@psx routine game_scripts::flip_against_owner 0x8002E6E4:0x44
//@psx game 0x8002E6E4 game_scripts::flip_against_owner
//@psx game-resume 0x8002E714 game_scripts::flip_against_owner
//@psx game-resume 0x8002E71C game_scripts::flip_against_owner
//@psx game-resume 0x8002E720 game_scripts::flip_against_owner
void flip_against_owner(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E6E4)
    // the owner; lhu v0, flip(v0); li v1, 1; bne v0, v1, one; nop
    PSX_BLOCK(ctx, 0x8002E6E4, 12) {
        owner_inline(ctx);
        SCRIPTS_TRY(lhu_at(ctx, V0, V0, OBJ_FLIP));
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002E71C, 0x8002E714);
    }
    // j return; sh zero, flip(a1)
    PSX_RESUME(0x8002E714)
    PSX_BLOCK(ctx, 0x8002E714, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, ZERO, A1, OBJ_FLIP));
        PSX_GOTO(ctx, 0x8002E720);
    }
    // sh v1, flip(a1)
    PSX_RESUME(0x8002E71C)
    PSX_BLOCK(ctx, 0x8002E71C, 1) {
        SCRIPTS_TRY(sh_at(ctx, V1, A1, OBJ_FLIP));
        PSX_GOTO(ctx, 0x8002E720);
    }
    PSX_RESUME(0x8002E720)
    PSX_BLOCK(ctx, 0x8002E720, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// facing := 0x2000 when the owner's is exactly 0x8000, else 0x8000; v0 = 0x2000, v1 = 0x8000.
//@psx routine game_scripts::face_against_owner 0x8002E728:0x44
//@psx game 0x8002E728 game_scripts::face_against_owner
//@psx game-resume 0x8002E758 game_scripts::face_against_owner
//@psx game-resume 0x8002E760 game_scripts::face_against_owner
//@psx game-resume 0x8002E764 game_scripts::face_against_owner
void face_against_owner(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E728)
    // the owner; lhu a2, facing(v0); ori v1, zero, 0x8000; bne a2, v1, other; ori v0, zero, 0x2000
    PSX_BLOCK(ctx, 0x8002E728, 12) {
        owner_inline(ctx);
        SCRIPTS_TRY(lhu_at(ctx, A2, V0, OBJ_FACING));
        li(ctx, V1, FACING_ADDS);
        steps(ctx, 1);
        li(ctx, V0, FACING_OTHER);
        PSX_BRANCH(ctx, reg(ctx, A2) != reg(ctx, V1), 0x8002E760, 0x8002E758);
    }
    // j return; sh v0, facing(a1)
    PSX_RESUME(0x8002E758)
    PSX_BLOCK(ctx, 0x8002E758, 2) {
        steps(ctx, 1);
        SCRIPTS_TRY(sh_at(ctx, V0, A1, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002E764);
    }
    // sh v1, facing(a1)
    PSX_RESUME(0x8002E760)
    PSX_BLOCK(ctx, 0x8002E760, 1) {
        SCRIPTS_TRY(sh_at(ctx, V1, A1, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002E764);
    }
    PSX_RESUME(0x8002E764)
    PSX_BLOCK(ctx, 0x8002E764, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// pos_x := half +2 << 8. lh v0, 2(a0); nop; sll v0, 8; jr ra; sw v0, pos_x(a1)
//@psx routine game_scripts::set_x 0x8002E76C:0x14
//@psx game 0x8002E76C game_scripts::set_x
void set_x(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E76C)
    PSX_BLOCK(ctx, 0x8002E76C, 5) {
        SCRIPTS_TRY(lh_at(ctx, V0, A0, INS_HALF_2));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) << 8);
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, A1, OBJ_POS_X));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// pos_y := (half +2 - 88) << 8. lh v0, 2(a0); nop; addiu v0, -88; sll v0, 8; jr ra;
// sw v0, pos_y(a1)
//@psx routine game_scripts::set_y 0x8002E780:0x18
//@psx game 0x8002E780 game_scripts::set_y
void set_y(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E780)
    PSX_BLOCK(ctx, 0x8002E780, 6) {
        SCRIPTS_TRY(lh_at(ctx, V0, A0, INS_HALF_2));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - Y_ORIGIN);
        li(ctx, V0, reg(ctx, V0) << 8);
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, A1, OBJ_POS_Y));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
