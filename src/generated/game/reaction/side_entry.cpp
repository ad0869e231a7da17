// Accessors of the side entries: both selections, the hand-over sets and their application to
// a side record, the latched sequence word, and the edge distance word. Leaves.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

// lw v0, 0x10(sp); lw v1, 0x14(sp); sw a1..a3, v0, v1 at a0 + offset + 0, 4, ... 16 (the last
// in jr's delay slot).
void store_set(CPUState* ctx, uint32_t entry, int16_t offset)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 8) {
        REACTION_TRY(lw_at(ctx, V0, SP, 0x10));
        REACTION_TRY(lw_at(ctx, V1, SP, 0x14));
        REACTION_TRY(sw_at(ctx, A1, A0, offset));
        REACTION_TRY(sw_at(ctx, A2, A0, offset + 4));
        REACTION_TRY(sw_at(ctx, A3, A0, offset + 8));
        REACTION_TRY(sw_at(ctx, V0, A0, offset + 12));
        step(ctx, mask(RA));
        REACTION_TRY(sw_at(ctx, V1, A0, offset + 16));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace

// Side 0's selection := a0, side 1's := a1 (low bytes).
//@psx routine game_reaction::set_selections 0x800363E0:0x14
//@psx game 0x800363E0 game_reaction::set_selections
void set_selections(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_SELECTIONS)
    PSX_BLOCK(ctx, 0x800363E0, 5) {
        op(ctx, mask(V0), V0, MATCH_HIGH);
        op(ctx, mask(V0), V0, MATCH_STATE);
        sb_at(ctx, A0, V0, ENTRY_SELECTION);
        step(ctx, mask(RA));
        sb_at(ctx, A1, V0, SIDE_ENTRY_SIZE + ENTRY_SELECTION);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := side a0's selection.
//@psx routine game_reaction::get_selection 0x800363F4:0x34
//@psx game 0x800363F4 game_reaction::get_selection
void get_selection(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_SELECTION)
    PSX_BLOCK(ctx, 0x800363F4, 13) {
        entry_address(ctx);
        lb(ctx, V0, V0, ENTRY_SELECTION, false);
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry a0's outgoing set := a1, a2, a3 and the two stack words.
//@psx routine game_reaction::set_outgoing_set 0x800364AC:0x20
//@psx game 0x800364AC game_reaction::set_outgoing_set
void set_outgoing_set(CPUState* ctx) { store_set(ctx, SET_OUTGOING_SET, ENTRY_OUTGOING); }

// Entry a0's incoming set := a1, a2, a3 and the two stack words.
//@psx routine game_reaction::set_incoming_set 0x800364CC:0x20
//@psx game 0x800364CC game_reaction::set_incoming_set
void set_incoming_set(CPUState* ctx) { store_set(ctx, SET_INCOMING_SET, ENTRY_INCOMING); }

// Side record a0 takes the set a1, a2, a3, sp+0x10, sp+0x14 (word 2 also into +0x08).
//@psx routine game_reaction::apply_handover_set 0x800364EC:0x28
//@psx game 0x800364EC game_reaction::apply_handover_set
void apply_handover_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, APPLY_HANDOVER_SET)
    PSX_BLOCK(ctx, 0x800364EC, 10) {
        REACTION_TRY(sh_at(ctx, ZERO, A0, 0x12));
        REACTION_TRY(sw_at(ctx, A1, A0, 0x84));
        REACTION_TRY(sw_at(ctx, A2, A0, 0x7C));
        REACTION_TRY(lw_at(ctx, V0, SP, 0x10));
        REACTION_TRY(lw_at(ctx, V1, SP, 0x14));
        REACTION_TRY(sw_at(ctx, A3, A0, 0x80));
        REACTION_TRY(sw_at(ctx, A3, A0, 0x08));
        sb_at(ctx, V0, A0, 0x28D);
        step(ctx, mask(RA));
        REACTION_TRY(sh_at(ctx, V1, A0, 0x2B4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's latched sequence word := a1.
//@psx routine game_reaction::set_latched_sequence 0x80036514:0x30
//@psx game 0x80036514 game_reaction::set_latched_sequence
void set_latched_sequence(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_LATCHED_SEQUENCE)
    PSX_BLOCK(ctx, 0x80036514, 12) {
        entry_address(ctx);
        step(ctx, mask(RA));
        REACTION_TRY(sw_at(ctx, A1, V0, ENTRY_LATCHED));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; nop.
//@psx routine game_reaction::empty_entry_routine 0x80036788:0x8
//@psx game 0x80036788 game_reaction::empty_entry_routine
void empty_entry_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_ENTRY_ROUTINE)
    PSX_BLOCK(ctx, 0x80036788, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := the edge distance word.
//@psx routine game_reaction::get_edge_distance 0x80036790:0x10
//@psx game 0x80036790 game_reaction::get_edge_distance
void get_edge_distance(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_EDGE_DISTANCE)
    PSX_BLOCK(ctx, 0x80036790, 4) {
        op(ctx, mask(V0), V0, MATCH_HIGH);
        REACTION_TRY(lw_at(ctx, V0, V0, static_cast<int16_t>(EDGE_DISTANCE - MATCH_HIGH)));
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_reaction
