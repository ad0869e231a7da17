/*
 * Tests the small routines that read and change two bytes of a side record: the flag byte at
 * +0x147 and the countdown byte at +0x13A. A countdown is loaded from a code, then stepped down
 * until it rests at 0. The snapshots make sure that the neighbouring bytes stay as they were.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t RECORD = 0x8007CB88;

class SideRecordBytesTest : public MatchTest {};

TEST_F(SideRecordBytesTest, FlagByteTestsAndClear)
{
    // A v0 of ~0u marks a routine whose return value is not checked. The clear removes the bits of
    // 0x66, so 0xFF becomes 0x99.
    struct Case {
        uint32_t entry, before, v0, after;
    } cases[] = {
        {PROXIMITY_BIT, 0x01, 1, 0x01},    {PROXIMITY_BIT, 0xFE, 0, 0xFE},
        {GUARDING_BIT, 0x02, 1, 0x02},     {GUARDING_BIT, 0xFF, 1, 0xFF},  {GUARDING_BIT, 0xFD, 0, 0xFD},
        {CLEAR_STATE_BITS, 0xFF, ~0u, 0x99}, {CLEAR_STATE_BITS, 0x66, ~0u, 0x00},
    };
    for (const Case& c : cases) {
        poke_byte(RECORD + 0x147, c.before);
        snapshot_ram();
        const uint32_t v0 = run(c.entry, {RECORD});
        if (c.v0 != ~0u) {
            EXPECT_EQ(v0, c.v0) << std::hex << c.entry << " " << c.before;
        }
        EXPECT_EQ(peek_byte(RECORD + 0x147), c.after) << std::hex << c.entry << " " << c.before;
        expect_only_changed({{RECORD + 0x147, 1}});
    }
}

TEST_F(SideRecordBytesTest, CountdownByteFromCode)
{
    // Codes 0 to 3 load 17, 21, 23 and 26. Other codes, negative ones included, leave the seed
    // 0x42 in place.
    struct Case {
        uint32_t code, after;
    } cases[] = {{0, 0x11}, {1, 0x15}, {2, 0x17}, {3, 0x1A}, {4, 0x42}, {0xFFFFFFFF, 0x42}, {0x80000000, 0x42}};
    for (const Case& c : cases) {
        poke_byte(RECORD + 0x13A, 0x42);
        snapshot_ram();
        run(SET_RECORD_COUNTDOWN, {RECORD, c.code});
        EXPECT_EQ(peek_byte(RECORD + 0x13A), c.after) << c.code;
        expect_only_changed({{RECORD + 0x13A, 1}});
    }
}

TEST_F(SideRecordBytesTest, CountdownByteTestAndStep)
{
    poke_byte(RECORD + 0x13A, 0);
    EXPECT_EQ(run(RECORD_COUNTDOWN_RUNS, {RECORD}), 0u);
    // A countdown at 0 must stay there; a further decrement would wrap the byte to 0xFF.
    snapshot_ram();
    EXPECT_EQ(run(STEP_RECORD_COUNTDOWN, {RECORD}), 0u);
    expect_only_changed({});

    poke_byte(RECORD + 0x13A, 2);
    EXPECT_EQ(run(RECORD_COUNTDOWN_RUNS, {RECORD}), 1u);
    // The step returns the value after the decrement, so 2 gives 1 and then 0.
    EXPECT_EQ(run(STEP_RECORD_COUNTDOWN, {RECORD}), 1u);
    EXPECT_EQ(run(STEP_RECORD_COUNTDOWN, {RECORD}), 0u);
    EXPECT_EQ(peek_byte(RECORD + 0x13A), 0u);
    EXPECT_EQ(run(RECORD_COUNTDOWN_RUNS, {RECORD}), 0u);

    // The byte is unsigned: 0xFF counts as 255 and not as -1.
    poke_byte(RECORD + 0x13A, 0xFF);
    EXPECT_EQ(run(STEP_RECORD_COUNTDOWN, {RECORD}), 0xFEu);
}

} // namespace
