// A side's objects: the count of one type in its object table, and the frees of the objects in
// its entry's 20 slots by attachment mode or by key. No side number is checked.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t SIDE_TABLES = 0x800913C8;
constexpr uint32_t SIDE_TABLE_SIZE = 0x600;
constexpr uint32_t TABLE_WORDS = 64;
constexpr uint32_t CLEANUP_FRAME = 0x20;

} // namespace

// a0 = type, a1 = side (low halves, signed); v0 = the objects of that type in the side's table.
//@psx routine game_reaction::count_type_objects 0x80035060:0x6C
//@psx game 0x80035060 game_reaction::count_type_objects
//@psx game-resume 0x8003508C game_reaction::count_type_objects
//@psx game-resume 0x8003509C game_reaction::count_type_objects
//@psx game-resume 0x800350AC game_reaction::count_type_objects
//@psx game-resume 0x800350B0 game_reaction::count_type_objects
//@psx game-resume 0x800350BC game_reaction::count_type_objects
void count_type_objects(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNT_TYPE_OBJECTS)
    // sll/sra a0 and a1; v1 = the table; v0 = 0; a2 = 63
    PSX_BLOCK(ctx, 0x80035060, 6 + TABLE_ADDRESS_STEPS) {
        steps(ctx, 1);
        op(ctx, mask(A0), A0, static_cast<uint32_t>(static_cast<int16_t>(reg(ctx, A0))));
        steps(ctx, 1);
        op(ctx, mask(A1), A1, static_cast<uint32_t>(static_cast<int16_t>(reg(ctx, A1))));
        steps(ctx, TABLE_ADDRESS_STEPS - 1);
        op(ctx, mask(V1, A1), V1, SIDE_TABLES + SIDE_TABLE_SIZE * reg(ctx, A1));
        op(ctx, mask(V0), V0, 0);
        op(ctx, mask(A2), A2, TABLE_WORDS - 1);
        PSX_GOTO(ctx, 0x8003508C);
    }
    // lw a3, 0(v1); nop; beqz a3, next; nop
    PSX_RESUME(0x8003508C)
    PSX_BLOCK(ctx, 0x8003508C, 4) {
        REACTION_TRY(lw_at(ctx, A3, V1, 0));
        steps(ctx, 1);
        step(ctx, mask(A3));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x800350B0, 0x8003509C);
    }
    // lhu a3, 0x5C(a3); nop; bne a3, a0, next; nop
    PSX_RESUME(0x8003509C)
    PSX_BLOCK(ctx, 0x8003509C, 4) {
        REACTION_TRY(lh_at(ctx, A3, A3, OBJECT_TYPE, false));
        steps(ctx, 1);
        step(ctx, mask(A3, A0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A3) != reg(ctx, A0), 0x800350B0, 0x800350AC);
    }
    PSX_RESUME(0x800350AC)
    PSX_BLOCK(ctx, 0x800350AC, 1) {
        op(ctx, mask(V0), V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0x800350B0);
    }
    // addiu a2, -1; bgez a2, loop; addiu v1, 4
    PSX_RESUME(0x800350B0)
    PSX_BLOCK(ctx, 0x800350B0, 3) {
        op(ctx, mask(A2), A2, reg(ctx, A2) - 1);
        step(ctx, mask(A2));
        op(ctx, mask(V1), V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, sreg(ctx, A2) >= 0, 0x8003508C, 0x800350BC);
    }
    PSX_RESUME(0x800350BC)
    PSX_BLOCK(ctx, 0x800350BC, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frees the objects in the slots of object a0's side whose attachment word has a bit of 0x6A.
// s0 = the slot walked, s1 = the slots left.
//@psx routine game_reaction::free_mode_objects 0x80035470:0x94
//@psx game 0x80035470 game_reaction::free_mode_objects
//@psx game-resume 0x800354B8 game_reaction::free_mode_objects
//@psx game-resume 0x800354C8 game_reaction::free_mode_objects
//@psx game-resume 0x800354DC game_reaction::free_mode_objects
//@psx game-resume 0x800354E4 game_reaction::free_mode_objects
//@psx game-resume 0x800354F0 game_reaction::free_mode_objects
void free_mode_objects(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_MODE_OBJECTS)
    PSX_BLOCK(ctx, 0x80035470, 18) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - CLEANUP_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        lb(ctx, A0, A0, OBJECT_SIDE, false);
        steps(ctx, 1);
        entry_address(ctx);
        op(ctx, mask(S0, V0), S0, reg(ctx, V0) + ENTRY_OBJECT_SLOTS);
        op(ctx, mask(S1), S1, ENTRY_SLOT_COUNT - 1);
        PSX_GOTO(ctx, 0x800354B8);
    }
    // lw a0, 0(s0); nop; beqz a0, next; nop
    PSX_RESUME(0x800354B8)
    PSX_BLOCK(ctx, 0x800354B8, 4) {
        REACTION_TRY(lw_at(ctx, A0, S0, 0));
        steps(ctx, 1);
        step(ctx, mask(A0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x800354E4, 0x800354C8);
    }
    // lw v0, 0(a0); nop; andi v0, 0x6A; beqz v0, next; nop
    PSX_RESUME(0x800354C8)
    PSX_BLOCK(ctx, 0x800354C8, 5) {
        REACTION_TRY(lw_at(ctx, V0, A0, OBJECT_MODE));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & FREED_MODES);
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800354E4, 0x800354DC);
    }
    PSX_RESUME(0x800354DC)
    PSX_BLOCK(ctx, 0x800354DC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREE_OBJECT, 0x800354E4);
    }
    // addiu s1, -1; bgez s1, loop; addiu s0, 4
    PSX_RESUME(0x800354E4)
    PSX_BLOCK(ctx, 0x800354E4, 3) {
        op(ctx, mask(S1), S1, reg(ctx, S1) - 1);
        step(ctx, mask(S1));
        op(ctx, mask(S0), S0, reg(ctx, S0) + 4);
        PSX_BRANCH(ctx, sreg(ctx, S1) >= 0, 0x800354B8, 0x800354F0);
    }
    PSX_RESUME(0x800354F0)
    PSX_BLOCK(ctx, 0x800354F0, 5) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + CLEANUP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frees the objects in the slots of object a0's side whose key half (unsigned) equals a1's low
// half sign-extended. s0 = the slot walked, s1 = the slots left, s2 = the key.
//@psx routine game_reaction::free_key_objects 0x80035504:0xA0
//@psx game 0x80035504 game_reaction::free_key_objects
//@psx game-resume 0x80035558 game_reaction::free_key_objects
//@psx game-resume 0x80035568 game_reaction::free_key_objects
//@psx game-resume 0x80035578 game_reaction::free_key_objects
//@psx game-resume 0x80035580 game_reaction::free_key_objects
//@psx game-resume 0x8003558C game_reaction::free_key_objects
void free_key_objects(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_KEY_OBJECTS)
    PSX_BLOCK(ctx, 0x80035504, 21) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - CLEANUP_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        op(ctx, mask(A1), A1, reg(ctx, A1) << 16);
        op(ctx, mask(S2, A1), S2, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        lb(ctx, A0, A0, OBJECT_SIDE, false);
        steps(ctx, 1);
        entry_address(ctx);
        op(ctx, mask(S0, V0), S0, reg(ctx, V0) + ENTRY_OBJECT_SLOTS);
        op(ctx, mask(S1), S1, ENTRY_SLOT_COUNT - 1);
        PSX_GOTO(ctx, 0x80035558);
    }
    PSX_RESUME(0x80035558)
    PSX_BLOCK(ctx, 0x80035558, 4) {
        REACTION_TRY(lw_at(ctx, A0, S0, 0));
        steps(ctx, 1);
        step(ctx, mask(A0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80035580, 0x80035568);
    }
    // lhu v0, 0x5A(a0); nop; bne v0, s2, next; nop
    PSX_RESUME(0x80035568)
    PSX_BLOCK(ctx, 0x80035568, 4) {
        REACTION_TRY(lh_at(ctx, V0, A0, OBJECT_KEY, false));
        steps(ctx, 1);
        step(ctx, mask(V0, S2));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x80035580, 0x80035578);
    }
    PSX_RESUME(0x80035578)
    PSX_BLOCK(ctx, 0x80035578, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREE_OBJECT, 0x80035580);
    }
    PSX_RESUME(0x80035580)
    PSX_BLOCK(ctx, 0x80035580, 3) {
        op(ctx, mask(S1), S1, reg(ctx, S1) - 1);
        step(ctx, mask(S1));
        op(ctx, mask(S0), S0, reg(ctx, S0) + 4);
        PSX_BRANCH(ctx, sreg(ctx, S1) >= 0, 0x80035558, 0x8003558C);
    }
    PSX_RESUME(0x8003558C)
    PSX_BLOCK(ctx, 0x8003558C, 6) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + CLEANUP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction
