// Flip-flag handlers: the object's flip_flags changed through the game's five-way bit operation
// with a fixed code, a code chosen by its own bit 0, or one chosen by the partner side object's
// bits. a0 = instruction (not read), a1 = object.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

// addiu sp, -24; sw ra, 16(sp); addiu a0, a1, flip; jal operation; li a1, code
bool open_fixed(CPUState* ctx, uint32_t code)
{
    open_frame(ctx, 24);
    if (!sw_at(ctx, RA, SP, 16))
        return false;
    li(ctx, A0, reg(ctx, A1) + OBJ_FLIP);
    steps(ctx, 1);
    li(ctx, A1, code);
    return true;
}

// lw ra, 16(sp); nop; jr ra; addiu sp, 24
bool close_fixed(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 16))
        return false;
    steps(ctx, 2);
    close_frame(ctx, 24);
    return true;
}

// lw ra, 20(sp); lw s0, 16(sp); (nops); jr ra; addiu sp, 24
bool close_saved(CPUState* ctx, uint32_t count)
{
    if (!lw_at(ctx, RA, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, count - 3);
    close_frame(ctx, 24);
    return true;
}

// addiu sp, -24; sw s0, 16(sp); move s0, a1; sw ra, 20(sp)
bool open_saved(CPUState* ctx)
{
    open_frame(ctx, 24);
    if (!sw_at(ctx, S0, SP, 16))
        return false;
    li(ctx, S0, reg(ctx, A1));
    return sw_at(ctx, RA, SP, 20);
}

// The partner's flip flags in a0: lbu v0, pool_index(a1); sltiu v0, 1; v0 × 0xFC (4);
// lui at; addiu at; addu v0, at; lhu a0, flip(v0); jal test; nop
bool partner_flips(CPUState* ctx)
{
    lbu_at(ctx, V0, A1, OBJ_POOL_INDEX);
    li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
    steps(ctx, 3);
    li(ctx, V0, reg(ctx, V0) * OBJECT_SIZE);
    li(ctx, AT, hi_part(OBJECT_POOL));
    li(ctx, AT, OBJECT_POOL);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, AT));
    if (!lhu_at(ctx, A0, V0, OBJ_FLIP))
        return false;
    steps(ctx, 2);
    return true;
}

} // namespace

// Code 3 when the object's own flip bit 0 is set, else 1. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::flip_by_own_bit 0x8002DE9C:0x50
//@psx game 0x8002DE9C game_scripts::flip_by_own_bit
//@psx game-resume 0x8002DEBC game_scripts::flip_by_own_bit
//@psx game-resume 0x8002DED0 game_scripts::flip_by_own_bit
//@psx game-resume 0x8002DED4 game_scripts::flip_by_own_bit
//@psx game-resume 0x8002DEDC game_scripts::flip_by_own_bit
void flip_by_own_bit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DE9C)
    // the frame; lhu a0, flip(a1); nop; jal bit_0; nop
    PSX_BLOCK(ctx, 0x8002DE9C, 8) {
        SCRIPTS_TRY(open_saved(ctx));
        SCRIPTS_TRY(lhu_at(ctx, A0, A1, OBJ_FLIP));
        steps(ctx, 3);
        PSX_CALL(ctx, BIT_0, 0x8002DEBC);
    }
    // li v1, 1; addiu a0, s0, flip; nop; bne v0, v1, call; li a1, 1
    PSX_RESUME(0x8002DEBC)
    PSX_BLOCK(ctx, 0x8002DEBC, 5) {
        li(ctx, V1, 1);
        li(ctx, A0, reg(ctx, S0) + OBJ_FLIP);
        steps(ctx, 2);
        li(ctx, A1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8002DED4, 0x8002DED0);
    }
    // li a1, 3
    PSX_RESUME(0x8002DED0)
    PSX_BLOCK(ctx, 0x8002DED0, 1) {
        li(ctx, A1, 3);
        PSX_GOTO(ctx, 0x8002DED4);
    }
    // jal operation; nop
    PSX_RESUME(0x8002DED4)
    PSX_BLOCK(ctx, 0x8002DED4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002DEDC);
    }
    PSX_RESUME(0x8002DEDC)
    PSX_BLOCK(ctx, 0x8002DEDC, 4) {
        SCRIPTS_TRY(close_saved(ctx, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Code 3. Frame 24: ra +16.
//@psx routine game_scripts::flip_code_3 0x8002DEEC:0x24
//@psx game 0x8002DEEC game_scripts::flip_code_3
//@psx game-resume 0x8002DF00 game_scripts::flip_code_3
void flip_code_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DEEC)
    PSX_BLOCK(ctx, 0x8002DEEC, 5) {
        SCRIPTS_TRY(open_fixed(ctx, 3));
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002DF00);
    }
    PSX_RESUME(0x8002DF00)
    PSX_BLOCK(ctx, 0x8002DF00, 4) {
        SCRIPTS_TRY(close_fixed(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Code 1. Frame 24: ra +16.
//@psx routine game_scripts::flip_code_1 0x8002DF10:0x24
//@psx game 0x8002DF10 game_scripts::flip_code_1
//@psx game-resume 0x8002DF24 game_scripts::flip_code_1
void flip_code_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DF10)
    PSX_BLOCK(ctx, 0x8002DF10, 5) {
        SCRIPTS_TRY(open_fixed(ctx, 1));
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002DF24);
    }
    PSX_RESUME(0x8002DF24)
    PSX_BLOCK(ctx, 0x8002DF24, 4) {
        SCRIPTS_TRY(close_fixed(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Code 2. Frame 24: ra +16.
//@psx routine game_scripts::flip_code_2 0x8002DF64:0x24
//@psx game 0x8002DF64 game_scripts::flip_code_2
//@psx game-resume 0x8002DF78 game_scripts::flip_code_2
void flip_code_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DF64)
    PSX_BLOCK(ctx, 0x8002DF64, 5) {
        SCRIPTS_TRY(open_fixed(ctx, 2));
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002DF78);
    }
    PSX_RESUME(0x8002DF78)
    PSX_BLOCK(ctx, 0x8002DF78, 4) {
        SCRIPTS_TRY(close_fixed(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Codes 1 then 2 on the same half. Frame 24: s0 +16, ra +20; s0 = the half's address.
//@psx routine game_scripts::flip_codes_1_2 0x8002DF88:0x3C
//@psx game 0x8002DF88 game_scripts::flip_codes_1_2
//@psx game-resume 0x8002DFA4 game_scripts::flip_codes_1_2
//@psx game-resume 0x8002DFB0 game_scripts::flip_codes_1_2
void flip_codes_1_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DF88)
    // addiu sp, -24; sw s0; sw ra; addiu s0, a1, flip; move a0, s0; jal operation; li a1, 1
    PSX_BLOCK(ctx, 0x8002DF88, 7) {
        open_frame(ctx, 24);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 20));
        li(ctx, S0, reg(ctx, A1) + OBJ_FLIP);
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002DFA4);
    }
    // move a0, s0; jal operation; li a1, 2
    PSX_RESUME(0x8002DFA4)
    PSX_BLOCK(ctx, 0x8002DFA4, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002DFB0);
    }
    PSX_RESUME(0x8002DFB0)
    PSX_BLOCK(ctx, 0x8002DFB0, 5) {
        SCRIPTS_TRY(close_saved(ctx, 5));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Code 1 when the partner's flip bit 0 is clear, else 0. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::flip_by_partner_bit_0 0x8002DFC4:0x5C
//@psx game 0x8002DFC4 game_scripts::flip_by_partner_bit_0
//@psx game-resume 0x8002E004 game_scripts::flip_by_partner_bit_0
//@psx game-resume 0x8002E010 game_scripts::flip_by_partner_bit_0
void flip_by_partner_bit_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002DFC4)
    PSX_BLOCK(ctx, 0x8002DFC4, 16) {
        SCRIPTS_TRY(open_saved(ctx));
        SCRIPTS_TRY(partner_flips(ctx));
        PSX_CALL(ctx, BIT_0_CLEAR, 0x8002E004);
    }
    // addiu a0, s0, flip; jal operation; andi a1, v0, 0xFFFF
    PSX_RESUME(0x8002E004)
    PSX_BLOCK(ctx, 0x8002E004, 3) {
        li(ctx, A0, reg(ctx, S0) + OBJ_FLIP);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, V0) & 0xFFFF);
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002E010);
    }
    PSX_RESUME(0x8002E010)
    PSX_BLOCK(ctx, 0x8002E010, 4) {
        SCRIPTS_TRY(close_saved(ctx, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Code 2 when the partner's flip bit 1 is clear, else 0. Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::flip_by_partner_bit_1 0x8002E020:0x5C
//@psx game 0x8002E020 game_scripts::flip_by_partner_bit_1
//@psx game-resume 0x8002E060 game_scripts::flip_by_partner_bit_1
//@psx game-resume 0x8002E06C game_scripts::flip_by_partner_bit_1
void flip_by_partner_bit_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E020)
    PSX_BLOCK(ctx, 0x8002E020, 16) {
        SCRIPTS_TRY(open_saved(ctx));
        SCRIPTS_TRY(partner_flips(ctx));
        PSX_CALL(ctx, BIT_1_CLEAR_AS_2, 0x8002E060);
    }
    PSX_RESUME(0x8002E060)
    PSX_BLOCK(ctx, 0x8002E060, 3) {
        li(ctx, A0, reg(ctx, S0) + OBJ_FLIP);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, V0) & 0xFFFF);
        PSX_CALL(ctx, FLIP_OPERATION, 0x8002E06C);
    }
    PSX_RESUME(0x8002E06C)
    PSX_BLOCK(ctx, 0x8002E06C, 4) {
        SCRIPTS_TRY(close_saved(ctx, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
