/*
 * Checks the address arithmetic of the match state accessors and the two link words that binding a
 * side stores. The accessors must leave RAM untouched, while bind and unbind are run as a pair on
 * each side.
 */
#include "match_test.h"

namespace {

using namespace match_test;

class MatchStateTest : public MatchTest {};

TEST_F(MatchStateTest, AddressAccessors)
{
    struct Case {
        uint32_t entry, a0, a1, v0;
    } cases[] = {
        {SIDE_ENTRY, 0, 0, 0x80091270},   {SIDE_ENTRY, 1, 0, 0x8009131C},
        {SIDE_TABLE, 0, 0, 0x800913C8},   {SIDE_TABLE, 1, 0, 0x800919C8},
        {SIDE_CONTACT, 0, 0, 0x800912A0}, {SIDE_CONTACT, 1, 0, 0x8009134C},
        {TABLE_CONTACT, 0, 0, 0x800914C8}, {TABLE_CONTACT, 0, 1, 0x800914DC},
        {TABLE_CONTACT, 1, 63, 0x80091FB4},  // the last slot before the distance word
    };
    // A table contact is 0x14 bytes, so side 1, slot 63 gives 0x800919C8 + 0x100 + 63 * 0x14 =
    // 0x80091FB4.
    for (const Case& c : cases) {
        snapshot_ram();
        EXPECT_EQ(run(c.entry, {c.a0, c.a1}), c.v0) << std::hex << c.entry << " " << c.a0 << " " << c.a1;
        expect_only_changed({});
    }
}

TEST_F(MatchStateTest, BindAndUnbindSide)
{
    for (uint32_t side : {0u, 1u}) {
        const uint32_t entry = 0x80091270 + 0xAC * side, object = OBJECTS + OBJECT_SIZE * side;
        snapshot_ram();
        // The side records lie 0x2D0 apart, so side 1 must return and store 0x8007CB88.
        EXPECT_EQ(run(BIND_SIDE, {side, object}), 0x8007C8B8 + 0x2D0 * side);
        EXPECT_EQ(peek(entry + 0x2C), object);
        EXPECT_EQ(peek(entry + 0x44), 0x8007C8B8 + 0x2D0 * side);
        expect_only_changed({{entry + 0x2C, 4}, {entry + 0x44, 4}});

        EXPECT_EQ(run(UNBIND_SIDE, {side}), entry);
        EXPECT_EQ(peek(entry + 0x2C), 0u);
        EXPECT_EQ(peek(entry + 0x44), 0u);
    }
}

} // namespace
