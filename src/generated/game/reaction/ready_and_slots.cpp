// The side entry's ready flag (byte +2) and the clearing of its 20 object slots. Leaves; the
// side number is not checked.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

// Side a0's ready flag := a1 (low 8 bits).
//@psx routine game_reaction::set_ready_flag 0x80037378:0x30
//@psx game 0x80037378 game_reaction::set_ready_flag
void set_ready_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_READY_FLAG)
    PSX_BLOCK(ctx, 0x80037378, 12) {
        entry_address(ctx);
        step(ctx, mask(RA));
        sb_at(ctx, A1, V0, ENTRY_READY);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := side a0's ready flag.
//@psx routine game_reaction::get_ready_flag 0x800373A8:0x34
//@psx game 0x800373A8 game_reaction::get_ready_flag
void get_ready_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_READY_FLAG)
    PSX_BLOCK(ctx, 0x800373A8, 13) {
        entry_address(ctx);
        lb(ctx, V0, V0, ENTRY_READY, false);
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's object slots := 0, from +0xA8 down to +0x5C.
//@psx routine game_reaction::clear_object_slots 0x80037414:0x48
//@psx game 0x80037414 game_reaction::clear_object_slots
//@psx game-resume 0x80037444 game_reaction::clear_object_slots
//@psx game-resume 0x80037454 game_reaction::clear_object_slots
void clear_object_slots(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_OBJECT_SLOTS)
    // addiu a1, zero, 19; the entry address; addiu v0, v0, 0x4C
    PSX_BLOCK(ctx, 0x80037414, 12) {
        op(ctx, mask(A1), A1, ENTRY_SLOT_COUNT - 1);
        entry_address(ctx);
        op(ctx, mask(V0), V0, reg(ctx, V0) + 0x4C);
        PSX_GOTO(ctx, 0x80037444);
    }
    // sw zero, 0x5C(v0); addiu a1, -1; bgez a1, loop; addiu v0, -4
    PSX_RESUME(0x80037444)
    PSX_BLOCK(ctx, 0x80037444, 4) {
        REACTION_TRY(sw_at(ctx, ZERO, V0, ENTRY_OBJECT_SLOTS));
        op(ctx, mask(A1), A1, reg(ctx, A1) - 1);
        step(ctx, mask(A1));
        op(ctx, mask(V0), V0, reg(ctx, V0) - 4);
        PSX_BRANCH(ctx, sreg(ctx, A1) >= 0, 0x80037444, 0x80037454);
    }
    // jr ra; nop
    PSX_RESUME(0x80037454)
    PSX_BLOCK(ctx, 0x80037454, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction
