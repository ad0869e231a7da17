// Address accessors of the match state area and the binding of a side entry to its side's
// object and record. All are leaves; none tests the side number.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

// Instructions that form entry, table or record addresses from a side number (shifts, adds,
// lui/addiu of the base): estimates.
constexpr uint32_t ENTRY_ADDRESS_STEPS = 8;
constexpr uint32_t TABLE_ADDRESS_STEPS = 5;
constexpr uint32_t TABLE_CONTACT_STEPS = 8;
constexpr uint32_t RECORD_ADDRESS_STEPS = 7;

} // namespace

// Entry a0: +0x2C := object a1, +0x44 := side a0's record; v0 = that record.
//@psx routine game_match::bind_side 0x80032104:0x4C
//@psx game 0x80032104 game_match::bind_side
void bind_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIND_SIDE)
    PSX_BLOCK(ctx, 0x80032104, ENTRY_ADDRESS_STEPS + RECORD_ADDRESS_STEPS + 4) {
        steps(ctx, ENTRY_ADDRESS_STEPS - 1);
        li(ctx, V1, entry_of(reg(ctx, A0)));
        steps(ctx, RECORD_ADDRESS_STEPS);
        li(ctx, V0, record_of(reg(ctx, A0)));
        MATCH_TRY(sw_at(ctx, A1, V1, ENTRY_OBJECT));
        steps(ctx, 1);  // jr ra
        MATCH_TRY(sw_at(ctx, V0, V1, ENTRY_RECORD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry a0: +0x2C := 0, +0x44 := 0; v0 = the entry.
//@psx routine game_match::unbind_side 0x80032150:0x34
//@psx game 0x80032150 game_match::unbind_side
void unbind_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UNBIND_SIDE)
    PSX_BLOCK(ctx, 0x80032150, ENTRY_ADDRESS_STEPS + 4) {
        steps(ctx, ENTRY_ADDRESS_STEPS);
        li(ctx, V0, entry_of(reg(ctx, A0)));
        MATCH_TRY(sw_at(ctx, ZERO, V0, ENTRY_OBJECT));
        steps(ctx, 1);  // jr ra
        MATCH_TRY(sw_at(ctx, ZERO, V0, ENTRY_RECORD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = SideEntry of side a0.
//@psx routine game_match::side_entry 0x800322EC:0x2C
//@psx game 0x800322EC game_match::side_entry
void side_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_ENTRY)
    PSX_BLOCK(ctx, 0x800322EC, ENTRY_ADDRESS_STEPS + 3) {
        steps(ctx, ENTRY_ADDRESS_STEPS + 2);  // address; jr ra
        li(ctx, V0, entry_of(reg(ctx, A0)));   // addu (delay slot)
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = SideObjectTable of side a0.
//@psx routine game_match::side_table 0x80032318:0x1C
//@psx game 0x80032318 game_match::side_table
void side_table(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_TABLE)
    PSX_BLOCK(ctx, 0x80032318, TABLE_ADDRESS_STEPS + 2) {
        steps(ctx, TABLE_ADDRESS_STEPS + 1);
        li(ctx, V0, table_of(reg(ctx, A0)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the own ContactSlot of side a0 (entry + 0x30).
//@psx routine game_match::side_contact 0x80032334:0x2C
//@psx game 0x80032334 game_match::side_contact
void side_contact(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_CONTACT)
    PSX_BLOCK(ctx, 0x80032334, ENTRY_ADDRESS_STEPS + 3) {
        steps(ctx, ENTRY_ADDRESS_STEPS + 2);
        li(ctx, V0, entry_of(reg(ctx, A0)) + ENTRY_CONTACT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = ContactSlot a1 of side a0's table.
//@psx routine game_match::table_contact 0x80032360:0x2C
//@psx game 0x80032360 game_match::table_contact
void table_contact(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TABLE_CONTACT)
    PSX_BLOCK(ctx, 0x80032360, TABLE_CONTACT_STEPS + 3) {
        steps(ctx, TABLE_CONTACT_STEPS + 2);
        li(ctx, V0, table_of(reg(ctx, A0)) + TABLE_CONTACTS + CONTACT_SIZE * reg(ctx, A1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
