// The side entries' flag half (+0x4A): one setter and one test per bit, the side switch, and
// the match flag byte. A switch value of exactly 1 sets, any other clears. No side number is
// checked.
#include "reaction.h"

namespace game_reaction {

using namespace rk;

namespace {

constexpr uint32_t SWITCH_FRAME = 0x20;

// addiu t0, zero, 1; bne a1, t0, off; nop (after the entry address)
void compare_switch(CPUState* ctx)
{
    op(ctx, mask(T0), T0, 1);
    step(ctx, mask(A1, T0));
    steps(ctx, 1);
}

// lhu v1, 0x4A(v0); nop; ori/andi v1 (the other bits kept)
bool read_flags(CPUState* ctx, uint32_t base)
{
    if (!lh_at(ctx, V1, base, ENTRY_FLAGS, false))
        return false;
    steps(ctx, 1);
    return true;
}

} // namespace

// Match flag byte := a0.
//@psx routine game_reaction::set_match_flag 0x8003510C:0xC
//@psx game 0x8003510C game_reaction::set_match_flag
void set_match_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_MATCH_FLAG)
    // sb a0, 0x52C(gp); jr ra; nop
    PSX_BLOCK(ctx, 0x8003510C, 3) {
        sb_at(ctx, A0, GP, GP_MATCH_FLAG);
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := the match flag byte.
//@psx routine game_reaction::get_match_flag 0x80035118:0xC
//@psx game 0x80035118 game_reaction::get_match_flag
void get_match_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_MATCH_FLAG)
    // lbu v0, 0x52C(gp); jr ra; nop
    PSX_BLOCK(ctx, 0x80035118, 3) {
        lb(ctx, V0, GP, GP_MATCH_FLAG, false);
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's flag bit 0x8 := (a1 == 1).
//@psx routine game_reaction::set_flag_8 0x800355A4:0x74
//@psx game 0x800355A4 game_reaction::set_flag_8
//@psx game-resume 0x800355D8 game_reaction::set_flag_8
//@psx game-resume 0x800355EC game_reaction::set_flag_8
//@psx game-resume 0x800355FC game_reaction::set_flag_8
void set_flag_8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FLAG_8)
    PSX_BLOCK(ctx, 0x800355A4, 13) {
        entry_address(ctx);
        compare_switch(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x800355EC, 0x800355D8);
    }
    // on: ori; b end; sh (delay)
    PSX_RESUME(0x800355D8)
    PSX_BLOCK(ctx, 0x800355D8, 5) {
        REACTION_TRY(read_flags(ctx, V0));
        op(ctx, mask(V1), V1, reg(ctx, V1) | FLAG_8);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x800355FC);
    }
    // off: andi; sh
    PSX_RESUME(0x800355EC)
    PSX_BLOCK(ctx, 0x800355EC, 4) {
        REACTION_TRY(read_flags(ctx, V0));
        op(ctx, mask(V1), V1, reg(ctx, V1) & (0xFFFF & ~FLAG_8));
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x800355FC);
    }
    PSX_RESUME(0x800355FC)
    PSX_BLOCK(ctx, 0x800355FC, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side switch of side a0: a1 == 1 marks both records, clears both entries' sequence words,
// reaction 0xFE, bit 0x2, and frees the 0x6A-mode objects in the slots of the side named by
// the side object's byte +0x58; otherwise reaction 0xFF and bit 0x2 cleared.
// s0 = the entry, s1 = the slot walked, s2 = side, then the slots left.
//@psx routine game_reaction::side_switch 0x80035618:0x168
//@psx game 0x80035618 game_reaction::side_switch
//@psx game-resume 0x80035668 game_reaction::side_switch
//@psx game-resume 0x80035674 game_reaction::side_switch
//@psx game-resume 0x80035680 game_reaction::side_switch
//@psx game-resume 0x800356FC game_reaction::side_switch
//@psx game-resume 0x8003570C game_reaction::side_switch
//@psx game-resume 0x80035720 game_reaction::side_switch
//@psx game-resume 0x80035728 game_reaction::side_switch
//@psx game-resume 0x80035734 game_reaction::side_switch
//@psx game-resume 0x8003573C game_reaction::side_switch
//@psx game-resume 0x80035750 game_reaction::side_switch
void side_switch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_SWITCH)
    PSX_BLOCK(ctx, 0x80035618, 20) {
        op(ctx, mask(SP), SP, reg(ctx, SP) - SWITCH_FRAME);
        REACTION_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        entry_address(ctx);
        op(ctx, mask(S0, V0), S0, reg(ctx, V0));
        op(ctx, mask(S2, A0), S2, reg(ctx, A0));
        op(ctx, mask(V1), V1, 1);
        step(ctx, mask(A1, V1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x8003573C, 0x80035668);
    }
    // lui a0; jal mark; addiu a0 (record 0)
    PSX_RESUME(0x80035668)
    PSX_BLOCK(ctx, 0x80035668, 3) {
        op(ctx, mask(A0), A0, SIDE_RECORDS & 0xFFFF0000);
        steps(ctx, 1);
        op(ctx, mask(A0), A0, record_of(0));
        PSX_CALL(ctx, MARK_RECORD, 0x80035674);
    }
    PSX_RESUME(0x80035674)
    PSX_BLOCK(ctx, 0x80035674, 3) {
        op(ctx, mask(A0), A0, SIDE_RECORDS & 0xFFFF0000);
        steps(ctx, 1);
        op(ctx, mask(A0), A0, record_of(1));
        PSX_CALL(ctx, MARK_RECORD, 0x80035680);
    }
    // Sequence words of both entries; reaction 0xFE and bit 0x2; the slots of the side object's
    // side: s1 = its first slot, s2 = 19.
    PSX_RESUME(0x80035680)
    PSX_BLOCK(ctx, 0x80035680, 30 + OBJECT_ADDRESS_STEPS - 5) {
        op(ctx, mask(V1), V1, MATCH_HIGH);
        op(ctx, mask(V1), V1, MATCH_STATE);
        REACTION_TRY(sw_at(ctx, ZERO, V1, ENTRY_LATCHED));
        REACTION_TRY(sw_at(ctx, ZERO, V1, ENTRY_SEQUENCE));
        REACTION_TRY(sw_at(ctx, ZERO, V1, SIDE_ENTRY_SIZE + ENTRY_LATCHED));
        REACTION_TRY(sw_at(ctx, ZERO, V1, SIDE_ENTRY_SIZE + ENTRY_SEQUENCE));
        REACTION_TRY(lh_at(ctx, V0, S0, ENTRY_FLAGS, false));
        op(ctx, mask(V1), V1, 0xFE);
        REACTION_TRY(sh_at(ctx, V1, S0, ENTRY_REACTION));
        op(ctx, mask(V0), V0, reg(ctx, V0) | FLAG_SWITCH);
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_FLAGS));
        object_address(ctx, V0, S2);
        lb(ctx, A0, V0, OBJECT_SIDE, false);
        steps(ctx, 1);
        entry_address(ctx);
        op(ctx, mask(S1, V0), S1, reg(ctx, V0) + ENTRY_OBJECT_SLOTS);
        op(ctx, mask(S2), S2, ENTRY_SLOT_COUNT - 1);
        PSX_GOTO(ctx, 0x800356FC);
    }
    // lw a0, 0(s1); nop; beqz a0, next; nop
    PSX_RESUME(0x800356FC)
    PSX_BLOCK(ctx, 0x800356FC, 4) {
        REACTION_TRY(lw_at(ctx, A0, S1, 0));
        steps(ctx, 1);
        step(ctx, mask(A0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80035728, 0x8003570C);
    }
    // lw v0, 0(a0); nop; andi v0, 0x6A; beqz v0, next; nop
    PSX_RESUME(0x8003570C)
    PSX_BLOCK(ctx, 0x8003570C, 5) {
        REACTION_TRY(lw_at(ctx, V0, A0, OBJECT_MODE));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & FREED_MODES);
        step(ctx, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80035728, 0x80035720);
    }
    // jal free; nop
    PSX_RESUME(0x80035720)
    PSX_BLOCK(ctx, 0x80035720, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREE_OBJECT, 0x80035728);
    }
    // addiu s2, -1; bgez s2, loop; addiu s1, 4
    PSX_RESUME(0x80035728)
    PSX_BLOCK(ctx, 0x80035728, 3) {
        op(ctx, mask(S2), S2, reg(ctx, S2) - 1);
        step(ctx, mask(S2));
        op(ctx, mask(S1), S1, reg(ctx, S1) + 4);
        PSX_BRANCH(ctx, sreg(ctx, S2) >= 0, 0x800356FC, 0x80035734);
    }
    // b exit; nop
    PSX_RESUME(0x80035734)
    PSX_BLOCK(ctx, 0x80035734, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80035750);
    }
    // off: reaction 0xFF, bit 0x2 cleared
    PSX_RESUME(0x8003573C)
    PSX_BLOCK(ctx, 0x8003573C, 5) {
        REACTION_TRY(lh_at(ctx, V0, S0, ENTRY_FLAGS, false));
        op(ctx, mask(V1), V1, 0xFF);
        REACTION_TRY(sh_at(ctx, V1, S0, ENTRY_REACTION));
        op(ctx, mask(V0), V0, reg(ctx, V0) & (0xFFFF & ~FLAG_SWITCH));
        REACTION_TRY(sh_at(ctx, V0, S0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x80035750);
    }
    PSX_RESUME(0x80035750)
    PSX_BLOCK(ctx, 0x80035750, 6) {
        REACTION_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        step(ctx, mask(RA));
        op(ctx, mask(SP), SP, reg(ctx, SP) + SWITCH_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's flag bit 0x1 := (a1 == 1); on also zeroes the side's delay count, off clears the
// match flag byte first.
//@psx routine game_reaction::set_contact_flag 0x80035780:0xA4
//@psx game 0x80035780 game_reaction::set_contact_flag
//@psx game-resume 0x800357B4 game_reaction::set_contact_flag
//@psx game-resume 0x800357E8 game_reaction::set_contact_flag
//@psx game-resume 0x800357F8 game_reaction::set_contact_flag
void set_contact_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_CONTACT_FLAG)
    PSX_BLOCK(ctx, 0x80035780, 13) {
        entry_address(ctx);
        compare_switch(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x800357E8, 0x800357B4);
    }
    // on: ori; sh; the record; b end; sh zero, 0x2C8 (delay)
    PSX_RESUME(0x800357B4)
    PSX_BLOCK(ctx, 0x800357B4, 6 + RECORD_ADDRESS_STEPS) {
        REACTION_TRY(read_flags(ctx, V0));
        op(ctx, mask(V1), V1, reg(ctx, V1) | FLAG_CONTACT);
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        record_address(ctx, V0, A0);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, ZERO, V0, RECORD_DELAY));
        PSX_GOTO(ctx, 0x800357F8);
    }
    // off: lhu; sb zero, match flag; andi; sh
    PSX_RESUME(0x800357E8)
    PSX_BLOCK(ctx, 0x800357E8, 4) {
        REACTION_TRY(lh_at(ctx, V1, V0, ENTRY_FLAGS, false));
        sb_at(ctx, ZERO, GP, GP_MATCH_FLAG);
        op(ctx, mask(V1), V1, reg(ctx, V1) & (0xFFFF & ~FLAG_CONTACT));
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x800357F8);
    }
    PSX_RESUME(0x800357F8)
    PSX_BLOCK(ctx, 0x800357F8, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's flag bit 0x4 := (a1 == 1).
//@psx routine game_reaction::set_flag_4 0x80035824:0x74
//@psx game 0x80035824 game_reaction::set_flag_4
//@psx game-resume 0x80035858 game_reaction::set_flag_4
//@psx game-resume 0x8003586C game_reaction::set_flag_4
//@psx game-resume 0x8003587C game_reaction::set_flag_4
void set_flag_4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FLAG_4)
    PSX_BLOCK(ctx, 0x80035824, 13) {
        entry_address(ctx);
        compare_switch(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x8003586C, 0x80035858);
    }
    PSX_RESUME(0x80035858)
    PSX_BLOCK(ctx, 0x80035858, 5) {
        REACTION_TRY(read_flags(ctx, V0));
        op(ctx, mask(V1), V1, reg(ctx, V1) | FLAG_4);
        steps(ctx, 1);
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x8003587C);
    }
    PSX_RESUME(0x8003586C)
    PSX_BLOCK(ctx, 0x8003586C, 4) {
        REACTION_TRY(read_flags(ctx, V0));
        op(ctx, mask(V1), V1, reg(ctx, V1) & (0xFFFF & ~FLAG_4));
        REACTION_TRY(sh_at(ctx, V1, V0, ENTRY_FLAGS));
        PSX_GOTO(ctx, 0x8003587C);
    }
    PSX_RESUME(0x8003587C)
    PSX_BLOCK(ctx, 0x8003587C, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; nop.
//@psx routine game_reaction::empty_flag_routine 0x800358D8:0x8
//@psx game 0x800358D8 game_reaction::empty_flag_routine
void empty_flag_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_FLAG_ROUTINE)
    PSX_BLOCK(ctx, 0x800358D8, 2) {
        step(ctx, mask(RA));
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// Entry address; lhu v0, 0x4A(v0); nop; andi v0, bit; jr ra; sltu v0, zero, v0.
void flag_test(CPUState* ctx, uint32_t entry, uint32_t bit)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 15) {
        entry_address(ctx);
        REACTION_TRY(lh_at(ctx, V0, V0, ENTRY_FLAGS, false));
        steps(ctx, 1);
        op(ctx, mask(V0), V0, reg(ctx, V0) & bit);
        step(ctx, mask(RA));
        op(ctx, mask(V0), V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace

// v0 := 1 when side a0's flag bit 0x8 is set.
//@psx routine game_reaction::has_flag_8 0x800358E0:0x3C
//@psx game 0x800358E0 game_reaction::has_flag_8
void has_flag_8(CPUState* ctx) { flag_test(ctx, HAS_FLAG_8, FLAG_8); }

// v0 := 1 when side a0's switch bit 0x2 is set.
//@psx routine game_reaction::has_switch 0x8003591C:0x3C
//@psx game 0x8003591C game_reaction::has_switch
void has_switch(CPUState* ctx) { flag_test(ctx, HAS_SWITCH, FLAG_SWITCH); }

// v0 := side a0's flag half & 0x1.
//@psx routine game_reaction::has_contact_flag 0x80035958:0x34
//@psx game 0x80035958 game_reaction::has_contact_flag
void has_contact_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HAS_CONTACT_FLAG)
    // entry address; lhu v0, 0x4A(v0); jr ra; andi v0, 1
    PSX_BLOCK(ctx, 0x80035958, 13) {
        entry_address(ctx);
        REACTION_TRY(lh_at(ctx, V0, V0, ENTRY_FLAGS, false));
        step(ctx, mask(RA));
        op(ctx, mask(V0), V0, reg(ctx, V0) & FLAG_CONTACT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 := 1 when side a0's flag bit 0x4 is set.
//@psx routine game_reaction::has_flag_4 0x8003598C:0x3C
//@psx game 0x8003598C game_reaction::has_flag_4
void has_flag_4(CPUState* ctx) { flag_test(ctx, HAS_FLAG_4, FLAG_4); }

} // namespace game_reaction
