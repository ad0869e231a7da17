// The keyed-record table: 64 entries of key word, value half and group half at 0x80091070,
// with the total and four group counts in the small-data area. Every search walks the entries
// from index 0 and stops at the first match; the group counts follow registrations and
// releases as bytes. Where a look-up's fatal-error screen returns (it does not in the game),
// the routine goes on to its return with the walk's end in v0.
#include "records.h"

namespace game_records {

using namespace rk;

namespace {

constexpr uint32_t TABLE_HI = KEYED_TABLE & 0xFFFF0000u;
constexpr uint32_t FREE = 0xFFFFFFFFu;

// The entry index, pointer and walk bound: lui/addiu of the table, the index cleared.
void start_walk(CPUState* ctx, uint32_t index_reg, uint32_t pointer_reg)
{
    li(ctx, index_reg, 0);
    li(ctx, pointer_reg, TABLE_HI);
    li(ctx, pointer_reg, KEYED_TABLE);
}

// addiu index, 1; slti v0, index, 64; bne v0, zero, loop; addiu pointer, 8 (delay slot).
// True while entries remain.
bool next_entry(CPUState* ctx, uint32_t index_reg, uint32_t pointer_reg)
{
    li(ctx, index_reg, reg(ctx, index_reg) + 1);
    li(ctx, V0, sreg(ctx, index_reg) < static_cast<int32_t>(KEYED_ENTRIES) ? 1 : 0);
    steps(ctx, 1);
    li(ctx, pointer_reg, reg(ctx, pointer_reg) + KEYED_ENTRY_SIZE);
    return reg(ctx, V0) != 0;
}

// lui a0, msg; addiu a0, a0, msg; jal fatal; move a1, zero (delay slot).
void fatal_arguments(CPUState* ctx, uint32_t message)
{
    li(ctx, A0, message & 0xFFFF0000u);
    li(ctx, A0, message);
    steps(ctx, 1);
    li(ctx, A1, 0);
}

// One group count byte changed by delta: lbu v0; addiu v0, delta; b on; sb v0 (delay slot).
void change_group_count(CPUState* ctx, uint32_t group, uint32_t delta)
{
    lbu_at(ctx, V0, GP, static_cast<int16_t>(KEYED_GROUP_COUNT_GP + group));
    li(ctx, V0, reg(ctx, V0) + delta);
    steps(ctx, 1);
    sb_at(ctx, V0, GP, static_cast<int16_t>(KEYED_GROUP_COUNT_GP + group));
}

} // namespace

// All 64 entries free (key, value and group -1); total and group counts 0.
//@psx routine game_records::keyed_reset 0x8002C5E8:0x48
//@psx game 0x8002C5E8 game_records::keyed_reset
//@psx game-resume 0x8002C5F8 game_records::keyed_reset
//@psx game-resume 0x8002C610 game_records::keyed_reset
void keyed_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_RESET)
    PSX_BLOCK(ctx, 0x8002C5E8, 4) {
        li(ctx, V0, FREE);
        li(ctx, V1, TABLE_HI);
        li(ctx, V1, KEYED_TABLE);
        li(ctx, A0, KEYED_ENTRIES - 1);
        PSX_GOTO(ctx, 0x8002C5F8);
    }
    PSX_RESUME(0x8002C5F8)
    PSX_BLOCK(ctx, 0x8002C5F8, 6) {
        RECORDS_TRY(sw_at(ctx, V0, V1, ENTRY_KEY));
        RECORDS_TRY(sh_at(ctx, V0, V1, ENTRY_VALUE));
        RECORDS_TRY(sh_at(ctx, V0, V1, ENTRY_GROUP));
        li(ctx, A0, reg(ctx, A0) - 1);
        steps(ctx, 1);  // bgez a0
        li(ctx, V1, reg(ctx, V1) + KEYED_ENTRY_SIZE);
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0x8002C5F8, 0x8002C610);
    }
    PSX_RESUME(0x8002C610)
    PSX_BLOCK(ctx, 0x8002C610, 7) {
        RECORDS_TRY(sw_at(ctx, ZERO, GP, KEYED_TOTAL_GP));
        for (int16_t g = 0; g < 4; ++g)
            sb_at(ctx, ZERO, GP, static_cast<int16_t>(KEYED_GROUP_COUNT_GP + g));
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Register, first instruction: v0 = the total; runs on into the body.
//@psx routine game_records::keyed_register 0x8002C630:0x4
//@psx game 0x8002C630 game_records::keyed_register
void keyed_register(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_REGISTER)
    PSX_BLOCK(ctx, 0x8002C630, 1) {
        RECORDS_TRY(lw_at(ctx, V0, GP, KEYED_TOTAL_GP));
        PSX_RUN_ON(ctx, KEYED_REGISTER_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// Register body: v0 = total (>= 64: fatal screen), a0 = key, a1 = group. The first entry with
// key -1 and value -1 takes key and group; the key is not searched first. No free entry:
// nothing is written. Frame 32 bytes: s0 +16, s1 +20, ra +24.
//@psx routine game_records::keyed_register_body 0x8002C634:0x140
//@psx game 0x8002C634 game_records::keyed_register_body
//@psx game-resume 0x8002C654 game_records::keyed_register_body
//@psx game-resume 0x8002C664 game_records::keyed_register_body
//@psx game-resume 0x8002C670 game_records::keyed_register_body
//@psx game-resume 0x8002C680 game_records::keyed_register_body
//@psx game-resume 0x8002C690 game_records::keyed_register_body
//@psx game-resume 0x8002C6A0 game_records::keyed_register_body
//@psx game-resume 0x8002C6A8 game_records::keyed_register_body
//@psx game-resume 0x8002C6CC game_records::keyed_register_body
//@psx game-resume 0x8002C6D4 game_records::keyed_register_body
//@psx game-resume 0x8002C6DC game_records::keyed_register_body
//@psx game-resume 0x8002C6E4 game_records::keyed_register_body
//@psx game-resume 0x8002C6F4 game_records::keyed_register_body
//@psx game-resume 0x8002C704 game_records::keyed_register_body
//@psx game-resume 0x8002C714 game_records::keyed_register_body
//@psx game-resume 0x8002C724 game_records::keyed_register_body
void keyed_register_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_REGISTER_BODY)
    PSX_BLOCK(ctx, 0x8002C634, 8) {
        open_frame(ctx, 32);
        RECORDS_TRY(sw_at(ctx, S0, SP, 16));
        RECORDS_TRY(sw_at(ctx, S1, SP, 20));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(KEYED_ENTRIES) ? 1 : 0);
        RECORDS_TRY(sw_at(ctx, RA, SP, 24));
        steps(ctx, 1);  // bne v0, zero
        li(ctx, S1, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002C664, 0x8002C654);
    }
    PSX_RESUME(0x8002C654)
    PSX_BLOCK(ctx, 0x8002C654, 4) {
        fatal_arguments(ctx, MSG_TABLE_FULL);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002C664);
    }
    PSX_RESUME(0x8002C664)
    PSX_BLOCK(ctx, 0x8002C664, 3) {
        start_walk(ctx, V1, A0);
        PSX_GOTO(ctx, 0x8002C670);
    }
    // Key -1?
    PSX_RESUME(0x8002C670)
    PSX_BLOCK(ctx, 0x8002C670, 4) {
        RECORDS_TRY(lw_at(ctx, V0, A0, ENTRY_KEY));
        li(ctx, A1, FREE);
        steps(ctx, 2);  // bne v0, a1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A1), 0x8002C690, 0x8002C680);
    }
    // Value -1?
    PSX_RESUME(0x8002C680)
    PSX_BLOCK(ctx, 0x8002C680, 4) {
        RECORDS_TRY(lh_at(ctx, V0, A0, ENTRY_VALUE));
        steps(ctx, 3);  // nop; beq v0, a1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x8002C6A8, 0x8002C690);
    }
    PSX_RESUME(0x8002C690)
    PSX_BLOCK(ctx, 0x8002C690, 4) {
        const bool more = next_entry(ctx, V1, A0);
        PSX_BRANCH(ctx, more, 0x8002C670, 0x8002C6A0);
    }
    // No free entry.
    PSX_RESUME(0x8002C6A0)
    PSX_BLOCK(ctx, 0x8002C6A0, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8002C724);
    }
    PSX_RESUME(0x8002C6A8)
    PSX_BLOCK(ctx, 0x8002C6A8, 9) {
        RECORDS_TRY(sw_at(ctx, S0, A0, ENTRY_KEY));
        RECORDS_TRY(sh_at(ctx, S1, A0, ENTRY_GROUP));
        RECORDS_TRY(lw_at(ctx, V0, GP, KEYED_TOTAL_GP));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        RECORDS_TRY(sw_at(ctx, V0, GP, KEYED_TOTAL_GP));
        li(ctx, V0, 1);
        steps(ctx, 2);  // beq s1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S1) == 1, 0x8002C704, 0x8002C6CC);
    }
    PSX_RESUME(0x8002C6CC)
    PSX_BLOCK(ctx, 0x8002C6CC, 2) {
        steps(ctx, 1);  // beq s1, zero
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x8002C6F4, 0x8002C6D4);
    }
    PSX_RESUME(0x8002C6D4)
    PSX_BLOCK(ctx, 0x8002C6D4, 2) {
        steps(ctx, 1);  // beq s1, v0
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, reg(ctx, S1) == 2, 0x8002C714, 0x8002C6DC);
    }
    PSX_RESUME(0x8002C6DC)
    PSX_BLOCK(ctx, 0x8002C6DC, 2) {
        steps(ctx, 2);  // bne s1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S1) != 3, 0x8002C724, 0x8002C6E4);
    }
    PSX_RESUME(0x8002C6E4)
    PSX_BLOCK(ctx, 0x8002C6E4, 4) {
        change_group_count(ctx, 3, 1);
        PSX_GOTO(ctx, 0x8002C724);
    }
    PSX_RESUME(0x8002C6F4)
    PSX_BLOCK(ctx, 0x8002C6F4, 4) {
        change_group_count(ctx, 0, 1);
        PSX_GOTO(ctx, 0x8002C724);
    }
    PSX_RESUME(0x8002C704)
    PSX_BLOCK(ctx, 0x8002C704, 4) {
        change_group_count(ctx, 1, 1);
        PSX_GOTO(ctx, 0x8002C724);
    }
    PSX_RESUME(0x8002C714)
    PSX_BLOCK(ctx, 0x8002C714, 4) {
        change_group_count(ctx, 2, 1);
        PSX_GOTO(ctx, 0x8002C724);
    }
    PSX_RESUME(0x8002C724)
    PSX_BLOCK(ctx, 0x8002C724, 5) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 24));
        RECORDS_TRY(lw_at(ctx, S1, SP, 20));
        RECORDS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Release the first entry with key a0 (none: fatal screen, then return): key and value -1,
// total - 1, its group's count - 1, group -1. Frame 24 bytes: ra +16.
//@psx routine game_records::keyed_release_key 0x8002C774:0x110
//@psx game 0x8002C774 game_records::keyed_release_key
//@psx game-resume 0x8002C788 game_records::keyed_release_key
//@psx game-resume 0x8002C798 game_records::keyed_release_key
//@psx game-resume 0x8002C7A8 game_records::keyed_release_key
//@psx game-resume 0x8002C7B8 game_records::keyed_release_key
//@psx game-resume 0x8002C7C0 game_records::keyed_release_key
//@psx game-resume 0x8002C7EC game_records::keyed_release_key
//@psx game-resume 0x8002C7F4 game_records::keyed_release_key
//@psx game-resume 0x8002C7FC game_records::keyed_release_key
//@psx game-resume 0x8002C804 game_records::keyed_release_key
//@psx game-resume 0x8002C814 game_records::keyed_release_key
//@psx game-resume 0x8002C824 game_records::keyed_release_key
//@psx game-resume 0x8002C834 game_records::keyed_release_key
//@psx game-resume 0x8002C844 game_records::keyed_release_key
//@psx game-resume 0x8002C84C game_records::keyed_release_key
void keyed_release_key(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_RELEASE_KEY)
    PSX_BLOCK(ctx, 0x8002C774, 5) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, RA, SP, 16));
        start_walk(ctx, V1, A1);
        PSX_GOTO(ctx, 0x8002C788);
    }
    PSX_RESUME(0x8002C788)
    PSX_BLOCK(ctx, 0x8002C788, 4) {
        RECORDS_TRY(lw_at(ctx, V0, A1, ENTRY_KEY));
        steps(ctx, 3);  // nop; beq v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A0), 0x8002C7C0, 0x8002C798);
    }
    PSX_RESUME(0x8002C798)
    PSX_BLOCK(ctx, 0x8002C798, 4) {
        const bool more = next_entry(ctx, V1, A1);
        PSX_BRANCH(ctx, more, 0x8002C788, 0x8002C7A8);
    }
    PSX_RESUME(0x8002C7A8)
    PSX_BLOCK(ctx, 0x8002C7A8, 4) {
        fatal_arguments(ctx, MSG_RELEASE_MISSING);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002C7B8);
    }
    PSX_RESUME(0x8002C7B8)
    PSX_BLOCK(ctx, 0x8002C7B8, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8002C84C);
    }
    PSX_RESUME(0x8002C7C0)
    PSX_BLOCK(ctx, 0x8002C7C0, 11) {
        RECORDS_TRY(lh_at(ctx, A2, A1, ENTRY_GROUP));
        li(ctx, V0, FREE);
        RECORDS_TRY(sw_at(ctx, V0, A1, ENTRY_KEY));
        RECORDS_TRY(sh_at(ctx, V0, A1, ENTRY_VALUE));
        RECORDS_TRY(lw_at(ctx, V0, GP, KEYED_TOTAL_GP));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        RECORDS_TRY(sw_at(ctx, V0, GP, KEYED_TOTAL_GP));
        li(ctx, V0, 1);
        steps(ctx, 2);  // beq a2, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A2) == 1, 0x8002C824, 0x8002C7EC);
    }
    PSX_RESUME(0x8002C7EC)
    PSX_BLOCK(ctx, 0x8002C7EC, 2) {
        steps(ctx, 1);  // beq a2, zero
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8002C814, 0x8002C7F4);
    }
    PSX_RESUME(0x8002C7F4)
    PSX_BLOCK(ctx, 0x8002C7F4, 2) {
        steps(ctx, 1);  // beq a2, v0
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, reg(ctx, A2) == 2, 0x8002C834, 0x8002C7FC);
    }
    PSX_RESUME(0x8002C7FC)
    PSX_BLOCK(ctx, 0x8002C7FC, 2) {
        steps(ctx, 2);  // bne a2, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A2) != 3, 0x8002C844, 0x8002C804);
    }
    PSX_RESUME(0x8002C804)
    PSX_BLOCK(ctx, 0x8002C804, 4) {
        change_group_count(ctx, 3, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C844);
    }
    PSX_RESUME(0x8002C814)
    PSX_BLOCK(ctx, 0x8002C814, 4) {
        change_group_count(ctx, 0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C844);
    }
    PSX_RESUME(0x8002C824)
    PSX_BLOCK(ctx, 0x8002C824, 4) {
        change_group_count(ctx, 1, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C844);
    }
    PSX_RESUME(0x8002C834)
    PSX_BLOCK(ctx, 0x8002C834, 4) {
        change_group_count(ctx, 2, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C844);
    }
    PSX_RESUME(0x8002C844)
    PSX_BLOCK(ctx, 0x8002C844, 2) {
        li(ctx, V0, FREE);
        RECORDS_TRY(sh_at(ctx, V0, A1, ENTRY_GROUP));
        PSX_GOTO(ctx, 0x8002C84C);
    }
    PSX_RESUME(0x8002C84C)
    PSX_BLOCK(ctx, 0x8002C84C, 4) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Release every entry whose group half equals a0's low half (sign-extended): key, value and
// group -1, the group's count and the total lowered per entry.
//@psx routine game_records::keyed_release_group 0x8002C884:0xEC
//@psx game 0x8002C884 game_records::keyed_release_group
//@psx game-resume 0x8002C898 game_records::keyed_release_group
//@psx game-resume 0x8002C8A8 game_records::keyed_release_group
//@psx game-resume 0x8002C8BC game_records::keyed_release_group
//@psx game-resume 0x8002C8C4 game_records::keyed_release_group
//@psx game-resume 0x8002C8CC game_records::keyed_release_group
//@psx game-resume 0x8002C8D4 game_records::keyed_release_group
//@psx game-resume 0x8002C8E4 game_records::keyed_release_group
//@psx game-resume 0x8002C8F4 game_records::keyed_release_group
//@psx game-resume 0x8002C904 game_records::keyed_release_group
//@psx game-resume 0x8002C914 game_records::keyed_release_group
//@psx game-resume 0x8002C928 game_records::keyed_release_group
//@psx game-resume 0x8002C938 game_records::keyed_release_group
void keyed_release_group(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_RELEASE_GROUP)
    PSX_BLOCK(ctx, 0x8002C884, 5) {
        li(ctx, A0, reg(ctx, A0) << 16);
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        start_walk(ctx, V1, A1);
        PSX_GOTO(ctx, 0x8002C898);
    }
    PSX_RESUME(0x8002C898)
    PSX_BLOCK(ctx, 0x8002C898, 4) {
        RECORDS_TRY(lh_at(ctx, V0, A1, ENTRY_GROUP));
        steps(ctx, 2);  // nop; bne v0, a0
        li(ctx, A2, FREE);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x8002C928, 0x8002C8A8);
    }
    PSX_RESUME(0x8002C8A8)
    PSX_BLOCK(ctx, 0x8002C8A8, 5) {
        RECORDS_TRY(sw_at(ctx, A2, A1, ENTRY_KEY));
        RECORDS_TRY(sh_at(ctx, A2, A1, ENTRY_VALUE));
        li(ctx, A3, 1);
        steps(ctx, 2);  // beq v0, a3; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 1, 0x8002C8F4, 0x8002C8BC);
    }
    PSX_RESUME(0x8002C8BC)
    PSX_BLOCK(ctx, 0x8002C8BC, 2) {
        steps(ctx, 1);  // beq v0, zero
        li(ctx, A3, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002C8E4, 0x8002C8C4);
    }
    PSX_RESUME(0x8002C8C4)
    PSX_BLOCK(ctx, 0x8002C8C4, 2) {
        steps(ctx, 1);  // beq v0, a3
        li(ctx, A3, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 2, 0x8002C904, 0x8002C8CC);
    }
    PSX_RESUME(0x8002C8CC)
    PSX_BLOCK(ctx, 0x8002C8CC, 2) {
        steps(ctx, 2);  // bne v0, a3; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 3, 0x8002C914, 0x8002C8D4);
    }
    PSX_RESUME(0x8002C8D4)
    PSX_BLOCK(ctx, 0x8002C8D4, 4) {
        change_group_count(ctx, 3, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C914);
    }
    PSX_RESUME(0x8002C8E4)
    PSX_BLOCK(ctx, 0x8002C8E4, 4) {
        change_group_count(ctx, 0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C914);
    }
    PSX_RESUME(0x8002C8F4)
    PSX_BLOCK(ctx, 0x8002C8F4, 4) {
        change_group_count(ctx, 1, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C914);
    }
    PSX_RESUME(0x8002C904)
    PSX_BLOCK(ctx, 0x8002C904, 4) {
        change_group_count(ctx, 2, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0x8002C914);
    }
    PSX_RESUME(0x8002C914)
    PSX_BLOCK(ctx, 0x8002C914, 5) {
        RECORDS_TRY(sh_at(ctx, A2, A1, ENTRY_GROUP));
        RECORDS_TRY(lw_at(ctx, V0, GP, KEYED_TOTAL_GP));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        RECORDS_TRY(sw_at(ctx, V0, GP, KEYED_TOTAL_GP));
        PSX_GOTO(ctx, 0x8002C928);
    }
    PSX_RESUME(0x8002C928)
    PSX_BLOCK(ctx, 0x8002C928, 4) {
        const bool more = next_entry(ctx, V1, A1);
        PSX_BRANCH(ctx, more, 0x8002C898, 0x8002C938);
    }
    PSX_RESUME(0x8002C938)
    PSX_BLOCK(ctx, 0x8002C938, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = index of the first entry with key a0 (none: fatal screen). Frame 24: s0 +16, ra +20.
//@psx routine game_records::keyed_index 0x8002C970:0x60
//@psx game 0x8002C970 game_records::keyed_index
//@psx game-resume 0x8002C988 game_records::keyed_index
//@psx game-resume 0x8002C998 game_records::keyed_index
//@psx game-resume 0x8002C9A8 game_records::keyed_index
//@psx game-resume 0x8002C9B8 game_records::keyed_index
void keyed_index(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_INDEX)
    PSX_BLOCK(ctx, 0x8002C970, 6) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 16));
        RECORDS_TRY(sw_at(ctx, RA, SP, 20));
        start_walk(ctx, S0, V1);
        PSX_GOTO(ctx, 0x8002C988);
    }
    PSX_RESUME(0x8002C988)
    PSX_BLOCK(ctx, 0x8002C988, 4) {
        RECORDS_TRY(lw_at(ctx, V0, V1, ENTRY_KEY));
        steps(ctx, 3);  // nop; beq v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A0), 0x8002C9B8, 0x8002C998);
    }
    PSX_RESUME(0x8002C998)
    PSX_BLOCK(ctx, 0x8002C998, 4) {
        const bool more = next_entry(ctx, S0, V1);
        PSX_BRANCH(ctx, more, 0x8002C988, 0x8002C9A8);
    }
    PSX_RESUME(0x8002C9A8)
    PSX_BLOCK(ctx, 0x8002C9A8, 4) {
        fatal_arguments(ctx, MSG_KEY_MISSING);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002C9B8);
    }
    PSX_RESUME(0x8002C9B8)
    PSX_BLOCK(ctx, 0x8002C9B8, 5) {
        li(ctx, V0, reg(ctx, S0));
        RECORDS_TRY(lw_at(ctx, RA, SP, 20));
        RECORDS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = index of the first entry with key a0 and group half (sign-extended) equal to the
// whole word a1 (none: fatal screen). Frame 24: s0 +16, ra +20.
//@psx routine game_records::keyed_group_index 0x8002C9D0:0x70
//@psx game 0x8002C9D0 game_records::keyed_group_index
//@psx game-resume 0x8002C9E8 game_records::keyed_group_index
//@psx game-resume 0x8002C9F8 game_records::keyed_group_index
//@psx game-resume 0x8002CA08 game_records::keyed_group_index
//@psx game-resume 0x8002CA18 game_records::keyed_group_index
//@psx game-resume 0x8002CA28 game_records::keyed_group_index
void keyed_group_index(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_GROUP_INDEX)
    PSX_BLOCK(ctx, 0x8002C9D0, 6) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 16));
        RECORDS_TRY(sw_at(ctx, RA, SP, 20));
        start_walk(ctx, S0, V1);
        PSX_GOTO(ctx, 0x8002C9E8);
    }
    PSX_RESUME(0x8002C9E8)
    PSX_BLOCK(ctx, 0x8002C9E8, 4) {
        RECORDS_TRY(lw_at(ctx, V0, V1, ENTRY_KEY));
        steps(ctx, 3);  // nop; bne v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x8002CA08, 0x8002C9F8);
    }
    PSX_RESUME(0x8002C9F8)
    PSX_BLOCK(ctx, 0x8002C9F8, 4) {
        RECORDS_TRY(lh_at(ctx, V0, V1, ENTRY_GROUP));
        steps(ctx, 3);  // nop; beq v0, a1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x8002CA28, 0x8002CA08);
    }
    PSX_RESUME(0x8002CA08)
    PSX_BLOCK(ctx, 0x8002CA08, 4) {
        const bool more = next_entry(ctx, S0, V1);
        PSX_BRANCH(ctx, more, 0x8002C9E8, 0x8002CA18);
    }
    PSX_RESUME(0x8002CA18)
    PSX_BLOCK(ctx, 0x8002CA18, 4) {
        fatal_arguments(ctx, MSG_KEY_MISSING);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002CA28);
    }
    PSX_RESUME(0x8002CA28)
    PSX_BLOCK(ctx, 0x8002CA28, 5) {
        li(ctx, V0, reg(ctx, S0));
        RECORDS_TRY(lw_at(ctx, RA, SP, 20));
        RECORDS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Value half := a1 in the first entry with key a0 and group half equal to the word a2; with
// no such entry nothing is written.
//@psx routine game_records::keyed_set_value 0x8002CA40:0x60
//@psx game 0x8002CA40 game_records::keyed_set_value
//@psx game-resume 0x8002CA4C game_records::keyed_set_value
//@psx game-resume 0x8002CA5C game_records::keyed_set_value
//@psx game-resume 0x8002CA6C game_records::keyed_set_value
//@psx game-resume 0x8002CA7C game_records::keyed_set_value
//@psx game-resume 0x8002CA84 game_records::keyed_set_value
void keyed_set_value(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_SET_VALUE)
    PSX_BLOCK(ctx, 0x8002CA40, 3) {
        start_walk(ctx, V1, A3);
        PSX_GOTO(ctx, 0x8002CA4C);
    }
    PSX_RESUME(0x8002CA4C)
    PSX_BLOCK(ctx, 0x8002CA4C, 4) {
        RECORDS_TRY(lw_at(ctx, V0, A3, ENTRY_KEY));
        steps(ctx, 3);  // nop; bne v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0x8002CA6C, 0x8002CA5C);
    }
    PSX_RESUME(0x8002CA5C)
    PSX_BLOCK(ctx, 0x8002CA5C, 4) {
        RECORDS_TRY(lh_at(ctx, V0, A3, ENTRY_GROUP));
        steps(ctx, 3);  // nop; beq v0, a2; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A2), 0x8002CA84, 0x8002CA6C);
    }
    PSX_RESUME(0x8002CA6C)
    PSX_BLOCK(ctx, 0x8002CA6C, 4) {
        const bool more = next_entry(ctx, V1, A3);
        PSX_BRANCH(ctx, more, 0x8002CA4C, 0x8002CA7C);
    }
    PSX_RESUME(0x8002CA7C)
    PSX_BLOCK(ctx, 0x8002CA7C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8002CA84)
    PSX_BLOCK(ctx, 0x8002CA84, 2) {
        steps(ctx, 1);  // jr ra
        RECORDS_TRY(sh_at(ctx, A1, A3, ENTRY_VALUE));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the value (sign-extended) of the first entry with key a0; no entry, or value -1:
// fatal screen. Frame 24: s0 +16, ra +20.
//@psx routine game_records::keyed_value 0x8002CAA0:0x90
//@psx game 0x8002CAA0 game_records::keyed_value
//@psx game-resume 0x8002CAB8 game_records::keyed_value
//@psx game-resume 0x8002CAC8 game_records::keyed_value
//@psx game-resume 0x8002CAD8 game_records::keyed_value
//@psx game-resume 0x8002CAE8 game_records::keyed_value
//@psx game-resume 0x8002CAF0 game_records::keyed_value
//@psx game-resume 0x8002CB00 game_records::keyed_value
//@psx game-resume 0x8002CB10 game_records::keyed_value
void keyed_value(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KEYED_VALUE)
    PSX_BLOCK(ctx, 0x8002CAA0, 6) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 16));
        RECORDS_TRY(sw_at(ctx, RA, SP, 20));
        start_walk(ctx, V1, S0);
        PSX_GOTO(ctx, 0x8002CAB8);
    }
    PSX_RESUME(0x8002CAB8)
    PSX_BLOCK(ctx, 0x8002CAB8, 4) {
        RECORDS_TRY(lw_at(ctx, V0, S0, ENTRY_KEY));
        steps(ctx, 3);  // nop; beq v0, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A0), 0x8002CAF0, 0x8002CAC8);
    }
    PSX_RESUME(0x8002CAC8)
    PSX_BLOCK(ctx, 0x8002CAC8, 4) {
        const bool more = next_entry(ctx, V1, S0);
        PSX_BRANCH(ctx, more, 0x8002CAB8, 0x8002CAD8);
    }
    PSX_RESUME(0x8002CAD8)
    PSX_BLOCK(ctx, 0x8002CAD8, 4) {
        fatal_arguments(ctx, MSG_KEY_MISSING);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002CAE8);
    }
    PSX_RESUME(0x8002CAE8)
    PSX_BLOCK(ctx, 0x8002CAE8, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8002CB10);
    }
    PSX_RESUME(0x8002CAF0)
    PSX_BLOCK(ctx, 0x8002CAF0, 4) {
        RECORDS_TRY(lh_at(ctx, V1, S0, ENTRY_VALUE));
        li(ctx, V0, FREE);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002CB10, 0x8002CB00);
    }
    PSX_RESUME(0x8002CB00)
    PSX_BLOCK(ctx, 0x8002CB00, 4) {
        fatal_arguments(ctx, MSG_NO_VALUE);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8002CB10);
    }
    PSX_RESUME(0x8002CB10)
    PSX_BLOCK(ctx, 0x8002CB10, 5) {
        li(ctx, V0, reg(ctx, V1));
        RECORDS_TRY(lw_at(ctx, RA, SP, 20));
        RECORDS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
