// The side object registry: a registered object holds one slot of its side's object table
// (its half +0x4C) and one word of the side entry's object list.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr uint32_t TABLE_ADDRESS_STEPS = 4;  // estimate: shifts and add of the side's table offset
constexpr uint32_t LIST_ADDRESS_STEPS = 5;   // estimate: entry offset, base and +0x5C

} // namespace

// a0 = side, a1 = object; v0 = the table slot taken. A full table or list ends on the fatal
// screen; should it return, a full table gives -1 and a full list keeps the slot.
//@psx routine game_match::register_object 0x80032184:0xE8
//@psx game 0x80032184 game_match::register_object
//@psx game-resume 0x800321B8 game_match::register_object
//@psx game-resume 0x800321C8 game_match::register_object
//@psx game-resume 0x800321EC game_match::register_object
//@psx game-resume 0x800321FC game_match::register_object
//@psx game-resume 0x8003220C game_match::register_object
//@psx game-resume 0x80032214 game_match::register_object
//@psx game-resume 0x80032224 game_match::register_object
//@psx game-resume 0x8003222C game_match::register_object
//@psx game-resume 0x8003223C game_match::register_object
//@psx game-resume 0x8003224C game_match::register_object
//@psx game-resume 0x80032254 game_match::register_object
void register_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REGISTER_OBJECT)
    // Frame; s0 = side, s1 = object; v1 = table word 0, v0 = slot 0.
    PSX_BLOCK(ctx, 0x80032184, 8 + TABLE_ADDRESS_STEPS + 1) {
        open_frame(ctx, 0x20);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, TABLE_ADDRESS_STEPS);
        li(ctx, V1, table_of(reg(ctx, A0)));
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800321B8);
    }
    // Table search: lw t0, 0(v1); nop; bnez t0, next; nop
    PSX_RESUME(0x800321B8)
    PSX_BLOCK(ctx, 0x800321B8, 4) {
        MATCH_TRY(lw_at(ctx, T0, V1, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800321EC, 0x800321C8);
    }
    // Free slot: store the object, s2 = slot, v1 = list word 0, t1 = 0.
    PSX_RESUME(0x800321C8)
    PSX_BLOCK(ctx, 0x800321C8, 4 + LIST_ADDRESS_STEPS) {
        MATCH_TRY(sw_at(ctx, S1, V1, 0));
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, LIST_ADDRESS_STEPS - 1);
        li(ctx, V1, entry_of(reg(ctx, S0)) + ENTRY_LIST);
        steps(ctx, 1);  // b list search
        li(ctx, T1, 0);
        PSX_GOTO(ctx, 0x80032214);
    }
    // addiu v0, 1; slti t0, v0, 64; bnez t0, search; addiu v1, 4
    PSX_RESUME(0x800321EC)
    PSX_BLOCK(ctx, 0x800321EC, 4) {
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, T0, sreg(ctx, V0) < static_cast<int32_t>(TABLE_SLOTS) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800321B8, 0x800321FC);
    }
    // Table full: the fatal screen with the table-full message.
    PSX_RESUME(0x800321FC)
    PSX_BLOCK(ctx, 0x800321FC, 4) {
        li(ctx, A0, hi_part(TABLE_FULL_MESSAGE));
        li(ctx, A0, TABLE_FULL_MESSAGE);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8003220C);
    }
    // b restore; li v0, -1
    PSX_RESUME(0x8003220C)
    PSX_BLOCK(ctx, 0x8003220C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80032254);
    }
    // List search: lw t0, 0(v1); nop; bnez t0, next; nop
    PSX_RESUME(0x80032214)
    PSX_BLOCK(ctx, 0x80032214, 4) {
        MATCH_TRY(lw_at(ctx, T0, V1, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8003222C, 0x80032224);
    }
    // b tail; sw s1, 0(v1)
    PSX_RESUME(0x80032224)
    PSX_BLOCK(ctx, 0x80032224, 2) {
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, S1, V1, 0));
        PSX_GOTO(ctx, 0x8003224C);
    }
    // addiu t1, 1; slti t0, t1, 20; bnez t0, search; addiu v1, 4
    PSX_RESUME(0x8003222C)
    PSX_BLOCK(ctx, 0x8003222C, 4) {
        li(ctx, T1, reg(ctx, T1) + 1);
        li(ctx, T0, sreg(ctx, T1) < static_cast<int32_t>(LIST_WORDS) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80032214, 0x8003223C);
    }
    // List full: the fatal screen with the list-full message; a return goes on at the tail.
    PSX_RESUME(0x8003223C)
    PSX_BLOCK(ctx, 0x8003223C, 4) {
        li(ctx, A0, hi_part(LIST_FULL_MESSAGE));
        li(ctx, A0, LIST_FULL_MESSAGE);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8003224C);
    }
    // Object half +0x4C := slot; v0 = slot.
    PSX_RESUME(0x8003224C)
    PSX_BLOCK(ctx, 0x8003224C, 2) {
        MATCH_TRY(sh_at(ctx, S2, S1, OBJECT_SLOT));
        li(ctx, V0, reg(ctx, S2));
        PSX_GOTO(ctx, 0x80032254);
    }
    PSX_RESUME(0x80032254)
    PSX_BLOCK(ctx, 0x80032254, 6) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = table slot: the object's half +0x4C := 0xFFFF, the slot := 0, and the first
// list word holding the object := 0. A free slot (word 0) writes 0xFFFF at address 0x4C.
//@psx routine game_match::unregister_object 0x8003226C:0x80
//@psx game 0x8003226C game_match::unregister_object
//@psx game-resume 0x800322C0 game_match::unregister_object
//@psx game-resume 0x800322D0 game_match::unregister_object
//@psx game-resume 0x800322DC game_match::unregister_object
//@psx game-resume 0x800322E4 game_match::unregister_object
void unregister_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UNREGISTER_OBJECT)
    // v0 = slot word, a2 = object; a2 +0x4C := 0xFFFF; slot := 0; v0 = list word 0, t0 = 0.
    PSX_BLOCK(ctx, 0x8003226C, 21) {
        steps(ctx, TABLE_ADDRESS_STEPS + 1);
        li(ctx, V0, table_of(reg(ctx, A0)) + 4 * reg(ctx, A1));
        MATCH_TRY(lw_at(ctx, A2, V0, 0));
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 1);  // nop (load delay)
        MATCH_TRY(sh_at(ctx, V1, A2, OBJECT_SLOT));
        MATCH_TRY(sw_at(ctx, ZERO, V0, 0));
        steps(ctx, LIST_ADDRESS_STEPS + 3);
        li(ctx, V0, entry_of(reg(ctx, A0)) + ENTRY_LIST);
        li(ctx, T0, 0);
        PSX_GOTO(ctx, 0x800322C0);
    }
    // lw v1, 0(v0); nop; beq v1, a2, clear; addiu t0, 1
    PSX_RESUME(0x800322C0)
    PSX_BLOCK(ctx, 0x800322C0, 4) {
        MATCH_TRY(lw_at(ctx, V1, V0, 0));
        steps(ctx, 2);
        li(ctx, T0, reg(ctx, T0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0x800322E4, 0x800322D0);
    }
    // slti t1, t0, 20; bnez t1, search; addiu v0, 4
    PSX_RESUME(0x800322D0)
    PSX_BLOCK(ctx, 0x800322D0, 3) {
        li(ctx, T1, sreg(ctx, T0) < static_cast<int32_t>(LIST_WORDS) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x800322C0, 0x800322DC);
    }
    PSX_RESUME(0x800322DC)
    PSX_BLOCK(ctx, 0x800322DC, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    // jr ra; sw zero, 0(v0)
    PSX_RESUME(0x800322E4)
    PSX_BLOCK(ctx, 0x800322E4, 2) {
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, ZERO, V0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
