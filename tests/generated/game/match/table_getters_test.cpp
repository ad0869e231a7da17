/*
 * Checks lookups of signed 16-bit entries, both in fixed tables and in a table reached through a
 * pointer list, with the result sign-extended to 32 bits.
 */
#include "match_test.h"

namespace {

using namespace match_test;

class TableGettersTest : public MatchTest {};

TEST_F(TableGettersTest, SignedHalvesOfTheFixedTables)
{
    struct Case {
        uint32_t entry, table;
    } cases[] = {{TABLE_HALF_0, 0x80011364}, {TABLE_HALF_1, 0x80011380}, {TABLE_HALF_2, 0x8001139C},
                 {TABLE_HALF_3, 0x800113B8}, {TABLE_HALF_4, 0x800113D4}};
    for (const Case& c : cases) {
        // Entries are two bytes wide; -1, the largest positive and the most negative half tell
        // sign extension from zero extension.
        poke_half(c.table + 2 * 3, 0xFFFF);
        poke_half(c.table + 2 * 4, 0x7FFF);
        poke_half(c.table + 2 * 13, 0x8000);
        EXPECT_EQ(run(c.entry, {3}), 0xFFFFFFFFu) << std::hex << c.entry;
        EXPECT_EQ(run(c.entry, {4}), 0x7FFFu) << std::hex << c.entry;
        EXPECT_EQ(run(c.entry, {13}), 0xFFFF8000u) << std::hex << c.entry;
    }
    // No bound: entry 14 of one table is entry 0 of the next.
    poke_half(0x80011380, 0x1234);
    EXPECT_EQ(run(TABLE_HALF_0, {14}), 0x1234u);
}

TEST_F(TableGettersTest, PickedTable)
{
    // Pointer 2 of the list leads to the planted table, whose entry 5 is -2; the lookup may write
    // nothing, not even stack.
    poke(0x80072900 + 4 * 2, 0x80100000);
    poke_half(0x80100000 + 2 * 5, 0xFFFE);
    snapshot_ram();
    EXPECT_EQ(run(TABLE_HALF_PICKED, {2, 5}), 0xFFFFFFFEu);
    expect_only_changed({});
}

} // namespace
