// Signed halfword getters of the game's data tables; no index is bounded.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

// sll a0, 1; lui v0, hi; addu v0, a0; lh v0, lo(v0); nop; jr ra; nop
void load_entry(CPUState* ctx, uint32_t table)
{
    li(ctx, A0, reg(ctx, A0) << 1);
    li(ctx, V0, hi_part(table));
    li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
}

} // namespace

#define MATCH_TABLE_GETTER(name, entry, table)                                                     \
    void name(CPUState* ctx)                                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, entry, 7) {                                                                 \
            load_entry(ctx, table);                                                                \
            MATCH_TRY(lh_at(ctx, V0, V0, lo_part(table), true));                                   \
            steps(ctx, 3);                                                                         \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine game_match::table_half_2 0x80031F58:0x1C
//@psx game 0x80031F58 game_match::table_half_2
MATCH_TABLE_GETTER(table_half_2, TABLE_HALF_2, 0x8001139C)

//@psx routine game_match::table_half_3 0x80031F74:0x1C
//@psx game 0x80031F74 game_match::table_half_3
MATCH_TABLE_GETTER(table_half_3, TABLE_HALF_3, 0x800113B8)

//@psx routine game_match::table_half_4 0x80031F90:0x1C
//@psx game 0x80031F90 game_match::table_half_4
MATCH_TABLE_GETTER(table_half_4, TABLE_HALF_4, 0x800113D4)

// v0 = signed half a1 of the table whose address is word a0 at 0x80072900.
//@psx routine game_match::table_half_picked 0x80031FAC:0x28
//@psx game 0x80031FAC game_match::table_half_picked
void table_half_picked(CPUState* ctx)
{
    constexpr uint32_t TABLES = 0x80072900;
    PSX_ROUTINE(ctx, TABLE_HALF_PICKED)
    PSX_BLOCK(ctx, 0x80031FAC, 10) {
        li(ctx, A0, reg(ctx, A0) << 2);
        li(ctx, V0, hi_part(TABLES));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        MATCH_TRY(lw_at(ctx, V0, V0, lo_part(TABLES)));
        li(ctx, A1, reg(ctx, A1) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        MATCH_TRY(lh_at(ctx, V0, V0, 0, true));
        steps(ctx, 3);  // nop; jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_match::table_half_0 0x80031FD4:0x1C
//@psx game 0x80031FD4 game_match::table_half_0
MATCH_TABLE_GETTER(table_half_0, TABLE_HALF_0, 0x80011364)

//@psx routine game_match::table_half_1 0x80031FF0:0x1C
//@psx game 0x80031FF0 game_match::table_half_1
MATCH_TABLE_GETTER(table_half_1, TABLE_HALF_1, 0x80011380)

} // namespace game_match
