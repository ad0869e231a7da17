// Side parameter handlers: one operand into one of the five script_params words of the owner's
// side entry; and the return of a side object's script to an entry of its frame history.
// a0 = instruction, a1 = object.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

// estimate: the history return's record address, count and entry reads
constexpr uint32_t HISTORY_RETURN_SIDE = 24;

// addiu sp, -24; sw s0, 16(sp); move s0, a0; sw ra, 20(sp); lbu a0, owner_index(a1);
// jal side_entry_of; nop
bool open_param(CPUState* ctx)
{
    open_frame(ctx, 24);
    if (!sw_at(ctx, S0, SP, 16))
        return false;
    li(ctx, S0, reg(ctx, A0));
    if (!sw_at(ctx, RA, SP, 20))
        return false;
    lbu_at(ctx, A0, A1, OBJ_OWNER);
    steps(ctx, 2);
    return true;
}

// v1 = the operand; nop; nop; sw v1, element(v0); lw ra; lw s0; jr ra; addiu sp, 24
bool store_param(CPUState* ctx, bool byte_operand, int16_t element)
{
    if (byte_operand)
        lbu_at(ctx, V1, S0, INS_BYTE_1);
    else if (!lh_at(ctx, V1, S0, INS_HALF_2))
        return false;
    steps(ctx, 2);
    if (!sw_at(ctx, V1, V0, element) || !lw_at(ctx, RA, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 1);
    close_frame(ctx, 24);
    return true;
}

} // namespace

// script_params word +0x14 of the owner's side entry := byte +1 (unsigned); v0 = the entry, v1 = the
// value. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::set_side_param_4 0x8002E490:0x3C
//@psx game 0x8002E490 game_scripts::set_side_param_4
//@psx game-resume 0x8002E4AC game_scripts::set_side_param_4
void set_side_param_4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E490)
    PSX_BLOCK(ctx, 0x8002E490, 7) {
        SCRIPTS_TRY(open_param(ctx));
        PSX_CALL(ctx, SIDE_ENTRY_OF, 0x8002E4AC);
    }
    PSX_RESUME(0x8002E4AC)
    PSX_BLOCK(ctx, 0x8002E4AC, 8) {
        SCRIPTS_TRY(store_param(ctx, true, 0x14));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// script_params word +0x04 of the owner's side entry := half +2 (signed); v0 = the entry, v1 = the
// value. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::set_side_param_0 0x8002E4CC:0x3C
//@psx game 0x8002E4CC game_scripts::set_side_param_0
//@psx game-resume 0x8002E4E8 game_scripts::set_side_param_0
void set_side_param_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E4CC)
    PSX_BLOCK(ctx, 0x8002E4CC, 7) {
        SCRIPTS_TRY(open_param(ctx));
        PSX_CALL(ctx, SIDE_ENTRY_OF, 0x8002E4E8);
    }
    PSX_RESUME(0x8002E4E8)
    PSX_BLOCK(ctx, 0x8002E4E8, 8) {
        SCRIPTS_TRY(store_param(ctx, false, 0x04));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// script_params word +0x08 of the owner's side entry := half +2 (signed); v0 = the entry, v1 = the
// value. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::set_side_param_1 0x8002E508:0x3C
//@psx game 0x8002E508 game_scripts::set_side_param_1
//@psx game-resume 0x8002E524 game_scripts::set_side_param_1
void set_side_param_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E508)
    PSX_BLOCK(ctx, 0x8002E508, 7) {
        SCRIPTS_TRY(open_param(ctx));
        PSX_CALL(ctx, SIDE_ENTRY_OF, 0x8002E524);
    }
    PSX_RESUME(0x8002E524)
    PSX_BLOCK(ctx, 0x8002E524, 8) {
        SCRIPTS_TRY(store_param(ctx, false, 0x08));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// script_params word +0x0C of the owner's side entry := half +2 (signed); v0 = the entry, v1 = the
// value. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::set_side_param_2 0x8002E544:0x3C
//@psx game 0x8002E544 game_scripts::set_side_param_2
//@psx game-resume 0x8002E560 game_scripts::set_side_param_2
void set_side_param_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E544)
    PSX_BLOCK(ctx, 0x8002E544, 7) {
        SCRIPTS_TRY(open_param(ctx));
        PSX_CALL(ctx, SIDE_ENTRY_OF, 0x8002E560);
    }
    PSX_RESUME(0x8002E560)
    PSX_BLOCK(ctx, 0x8002E560, 8) {
        SCRIPTS_TRY(store_param(ctx, false, 0x0C));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// script_params word +0x10 of the owner's side entry := half +2 (signed); v0 = the entry, v1 = the
// value. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::set_side_param_3 0x8002E580:0x3C
//@psx game 0x8002E580 game_scripts::set_side_param_3
//@psx game-resume 0x8002E59C game_scripts::set_side_param_3
void set_side_param_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E580)
    PSX_BLOCK(ctx, 0x8002E580, 7) {
        SCRIPTS_TRY(open_param(ctx));
        PSX_CALL(ctx, SIDE_ENTRY_OF, 0x8002E59C);
    }
    PSX_RESUME(0x8002E59C)
    PSX_BLOCK(ctx, 0x8002E59C, 8) {
        SCRIPTS_TRY(store_param(ctx, false, 0x10));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side object: frame_history_count := byte +2 + 1 (a byte), v0 = history entry half +2
// (signed); other objects: v0 = 0. The case stores v0 in script_ptr.
// Frame 32: s0 +16, s1 +20, ra +24; s1 = instruction, s0 = object.
//@psx routine game_scripts::return_to_history 0x8002E630:0xA8
//@psx game 0x8002E630 game_scripts::return_to_history
//@psx game-resume 0x8002E654 game_scripts::return_to_history
//@psx game-resume 0x8002E65C game_scripts::return_to_history
//@psx game-resume 0x8002E664 game_scripts::return_to_history
//@psx game-resume 0x8002E6C4 game_scripts::return_to_history
void return_to_history(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E630)
    // addiu sp, -32; sw s1; move s1, a0; sw s0; move s0, a1; sw ra; lbu a0, pool_index(a1);
    // jal is_side; nop
    PSX_BLOCK(ctx, 0x8002E630, 9) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S1, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A1));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 24));
        lbu_at(ctx, A0, A1, OBJ_POOL_INDEX);
        steps(ctx, 2);
        PSX_CALL(ctx, IS_SIDE_INDEX, 0x8002E654);
    }
    // bne v0, zero, side; nop
    PSX_RESUME(0x8002E654)
    PSX_BLOCK(ctx, 0x8002E654, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002E664, 0x8002E65C);
    }
    // j return; move v0, zero
    PSX_RESUME(0x8002E65C)
    PSX_BLOCK(ctx, 0x8002E65C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8002E6C4);
    }
    // lbu v0, pool_index(s0); the record (v1); lbu v0, 2(s1); addiu v0, 1; sb v0, count(v1);
    // lh v0, 2(s1); sll v0, 2; addu v0, v1; lw v0, history(v0)
    PSX_RESUME(0x8002E664)
    PSX_BLOCK(ctx, 0x8002E664, HISTORY_RETURN_SIDE) {
        lbu_at(ctx, V0, S0, OBJ_POOL_INDEX);
        side_offset(ctx, V0, V0);
        li(ctx, AT, hi_part(SIDE_RECORDS));
        li(ctx, AT, SIDE_RECORDS);
        li(ctx, V1, reg(ctx, V0) + reg(ctx, AT));
        lbu_at(ctx, V0, S1, 2);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, V1, SIDE_HISTORY_COUNT);
        SCRIPTS_TRY(lh_at(ctx, V0, S1, INS_HALF_2));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, V0, SIDE_HISTORY));
        steps(ctx, HISTORY_RETURN_SIDE - 15);
        PSX_GOTO(ctx, 0x8002E6C4);
    }
    // lw ra; lw s1; lw s0; jr ra; addiu sp, 32
    PSX_RESUME(0x8002E6C4)
    PSX_BLOCK(ctx, 0x8002E6C4, 5) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
