/*
 * Fills the match state area with a marker pattern, runs the reset routine once and checks which
 * words it clears, sets or keeps. The stubs make the stores of the neighbouring routines, so the
 * final flag values depend on the order of the routine's own stores and its calls. The call log
 * then gives the sides and arguments, and a RAM snapshot bounds the writes.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t ENTRY0 = 0x80091270, TABLE0 = 0x800913C8;
constexpr uint32_t MOTION_BYTE = 0x8007BEA8, MATCH_FLAG = 0x8007BED8, REQUESTS = 0x8007BEE0;

class MatchResetTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // Stand-ins for the neighbours' stores, as their owners give them.
        stub(SET_MOTION_BYTE, {[](CPUState& c) { poke_byte(MOTION_BYTE, c.gpr[psx::A0]); }, {}, {}, false});
        stub(SIDE_SWITCH, {[](CPUState& c) {
                               const uint32_t e = ENTRY0 + 0xAC * c.gpr[psx::A0];
                               poke_half(e + 0x3A, 0x00FF);
                               poke_half(e + 0x4A, peek_half(e + 0x4A) & ~2u);
                           },
                           {}, {}, false});
        // The bit is only ORed in, so a zero store to +0x4A made after this call would lose it and
        // fail the 0x0001 check below.
        stub(SET_ENTRY_FLAG_1, {[](CPUState& c) {
                                    const uint32_t e = ENTRY0 + 0xAC * c.gpr[psx::A0];
                                    poke_half(e + 0x4A, peek_half(e + 0x4A) | 1);
                                },
                                {}, {}, false});
        stub(SET_ENTRY_FLAG_4, {[](CPUState& c) {
                                    const uint32_t e = ENTRY0 + 0xAC * c.gpr[psx::A0];
                                    poke_half(e + 0x4A, peek_half(e + 0x4A) & ~4u);
                                },
                                {}, {}, false});
    }
};

TEST_F(MatchResetTest, PutsTheAreaIntoItsStartState)
{
    // The end is TABLE0 + 2 * 0x600, which takes in both 0xAC-byte entries and both tables. The
    // pattern tells a cleared word from one that was zero before.
    for (uint32_t a = ENTRY0; a < 0x80091FC8; a += 4)
        poke(a, 0xA5A5A5A5);
    poke_byte(COUNTDOWN_ENABLE, 0);
    poke_byte(MATCH_FLAG, 7);
    poke_half(REQUESTS, 0x0101);
    snapshot_ram();
    run(RESET_MATCH);

    EXPECT_EQ(peek_byte(COUNTDOWN_ENABLE), 1u);
    EXPECT_EQ(peek_byte(MOTION_BYTE), 1u);
    EXPECT_EQ(peek_byte(MATCH_FLAG), 0u);
    EXPECT_EQ(peek_half(REQUESTS), 0u);
    for (uint32_t side : {0u, 1u}) {
        const uint32_t e = ENTRY0 + 0xAC * side;
        EXPECT_EQ(peek_half(e + 0x48), 0u);
        EXPECT_EQ(peek_half(e + 0x4A), 0x0001u);  // stored 0, then bit 0x1 set; bit 0x8 ends clear
        EXPECT_EQ(peek_half(e + 0x3A), 0x00FFu);
        for (uint32_t off : {0x4Cu, 0x50u, 0x54u})
            EXPECT_EQ(peek(e + off), 0u);
        // Twenty words from +0x5C reach 0x5C + 0x50 = 0xAC, the very end of the entry.
        for (uint32_t i = 0; i < 20; ++i)
            EXPECT_EQ(peek(e + 0x5C + 4 * i), 0u);
        for (uint32_t i = 0; i < 64; ++i)
            EXPECT_EQ(peek(TABLE0 + 0x600 * side + 4 * i), 0u);
        // Kept: the offered parameters, links, the rest of the own contact slot, the table slots.
        EXPECT_EQ(peek(e + 0x04), 0xA5A5A5A5u);
        EXPECT_EQ(peek(e + 0x44), 0xA5A5A5A5u);
        EXPECT_EQ(peek(e + 0x58), 0xA5A5A5A5u);
        EXPECT_EQ(peek(TABLE0 + 0x600 * side + 0x100), 0xA5A5A5A5u);
    }
    const auto sides = calls_to(SIDE_SWITCH);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].a[0], 0u);
    EXPECT_EQ(sides[1].a[0], 1u);
    EXPECT_EQ(sides[0].a[1], 0u);
    EXPECT_EQ(calls_to(SET_ENTRY_FLAG_1)[1].a[1], 1u);
    EXPECT_EQ(calls_to(SET_MOTION_BYTE)[0].a[0], 1u);
    // The area is allowed as a whole; inside it only the marker checks above catch an unwanted
    // write.
    expect_only_changed({{ENTRY0, 0x80091FC8 - ENTRY0}, {COUNTDOWN_ENABLE, 1}, {MOTION_BYTE, 1}, {MATCH_FLAG, 1},
                         {REQUESTS, 2}, {STACK - 0x20, 0x20}});
}

} // namespace
