/*
 * Tests three small routines on one side's entry and record: choosing a guard mask from the
 * record's flags, matching that mask against an attribute word, and storing the matched sequence
 * code. The flag tests and freeze countdown are stubbed to read emulated memory, so each case is
 * set up by poking it. The call log also shows how many tests ran.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t ENTRY = 0x8009131C, RECORD = 0x8007CB88, ATTRIBUTE = 0x80100000;
constexpr uint32_t FREEZE_HALF = 0x8007BB5C;

class GuardAndSequenceTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // The side-record flag tests and the freeze countdown, as their owners give them.
        auto flags = [](const CPUState& c) { return peek_half(c.gpr[psx::A0] + 0x30); };
        stub(FLAG_BIT_2_NOT_4, {[flags](CPUState& c) { c.gpr[psx::V0] = (flags(c) & 6) == 2; }, {}, {}, false});
        stub(FLAG_BITS_2_4, {[flags](CPUState& c) { c.gpr[psx::V0] = (flags(c) & 6) == 6; }, {}, {}, false});
        stub(FLAG_BIT_1_NOT_8, {[flags](CPUState& c) { c.gpr[psx::V0] = (flags(c) & 9) == 1; }, {}, {}, false});
        stub(FLAG_BIT_40, {[flags](CPUState& c) { c.gpr[psx::V0] = (flags(c) & 0x40) != 0; }, {}, {}, false});
        stub(FREEZE_COUNTDOWN, {[](CPUState& c) {
                                    c.gpr[psx::V0] = static_cast<uint32_t>(static_cast<int16_t>(peek_half(FREEZE_HALF)));
                                },
                                {}, {}, false});
        // The guard test receives the entry but no record address, so it needs this pointer to
        // reach the byte at +0x147.
        poke(ENTRY + 0x44, RECORD);
        poke_half(FREEZE_HALF, 0xFFFF);
    }
};

TEST_F(GuardAndSequenceTest, GuardMaskFromFlags)
{
    // The tests column shows the order of evaluation. Flags 2 satisfy the first test and stop
    // there, flags 6 need the second, and 1, 9 and 0 reach the third. Flags 0xB stop at the first,
    // so its mask 0x0C00 takes priority over 0x1000.
    struct Case {
        uint32_t flags, mask;
        size_t tests;
    } cases[] = {{0x0002, 0x0C00, 1}, {0x0006, 0x0C00, 2}, {0x0001, 0x1000, 3},
                 {0x0009, 0x0000, 3}, {0x0000, 0x0000, 3}, {0x000B, 0x0C00, 1}};
    for (const Case& c : cases) {
        calls.clear();
        poke_half(RECORD + 0x30, c.flags);
        poke_half(ENTRY + 0x48, 0xABCD);
        snapshot_ram();
        run(SET_GUARD_MASK, {ENTRY, RECORD});
        EXPECT_EQ(peek_half(ENTRY + 0x48), c.mask) << c.flags;
        EXPECT_EQ(calls.size(), c.tests) << c.flags;
        // The stack range is allowed because the routine saves registers in its own 0x20-byte
        // frame.
        expect_only_changed({{ENTRY + 0x48, 2}, {STACK - 0x20, 0x20}});
    }
}

TEST_F(GuardAndSequenceTest, GuardTest)
{
    // A guard needs a bit shared by mask and word, plus 0x20 together with 2 or 4 in the byte. So
    // 0x22 and 0x24 pass while 0x02 and 0x20 fail.
    struct Case {
        uint32_t mask, word, byte, v0;
    } cases[] = {
        {0x0000, 0xFFFFFFFF, 0xFF, 0}, {0x0C00, 0x0400, 0x22, 1}, {0x0C00, 0x0400, 0x24, 1},
        {0x0C00, 0x0400, 0x02, 0},     {0x0C00, 0x0400, 0x20, 0}, {0x1000, 0x0C00, 0x26, 0},
        {0x1000, 0x11000, 0x26, 1},
    };
    for (const Case& c : cases) {
        poke_half(ENTRY + 0x48, c.mask);
        poke(ATTRIBUTE, c.word);
        poke_byte(RECORD + 0x147, c.byte);
        EXPECT_EQ(run(GUARD_MET, {ENTRY, ATTRIBUTE}), c.v0) << std::hex << c.mask << " " << c.word << " " << c.byte;
    }
}

TEST_F(GuardAndSequenceTest, SequenceStepKeepsFreezeCodes)
{
    // Codes 14 and 17 bracket the kept pair 15 and 16: under a block they are cleared as current
    // but still stored as last.
    struct Case {
        uint32_t code;
        bool flag40, freeze;
        uint32_t current, last;
    } cases[] = {
        {7, false, false, 7, 7},   {7, true, false, 0, 7},   {7, false, true, 0, 7},
        {15, true, true, 15, 15},  {16, false, true, 16, 16}, {17, false, true, 0, 17},
        {14, true, false, 0, 14},  {0, false, false, 0, 0x99},
    };
    for (const Case& c : cases) {
        stub_result(MATCH_SEQUENCE, c.code);
        calls.clear();
        poke_half(RECORD + 0x30, c.flag40 ? 0x40 : 0);
        poke_half(FREEZE_HALF, c.freeze ? 12 : 0xFFFF);
        poke(ENTRY + 0x4C, 0x55);
        poke(ENTRY + 0x50, 0x99);
        // The matcher's code is returned even when the stored current code is cleared.
        EXPECT_EQ(run(SEQUENCE_STEP, {ENTRY, RECORD, 1}), c.code);
        EXPECT_EQ(peek(ENTRY + 0x4C), c.current) << c.code << " " << c.flag40 << c.freeze;
        EXPECT_EQ(peek(ENTRY + 0x50), c.last) << c.code;
        ASSERT_EQ(calls.size(), 3u);  // both tests are always made
        EXPECT_EQ(calls[0].a[0], 1u);
        EXPECT_EQ(calls[1].a[0], RECORD);
        EXPECT_EQ(calls[2].address & 0x1FFFFFFF, FREEZE_COUNTDOWN & 0x1FFFFFFF);
    }
}

} // namespace
