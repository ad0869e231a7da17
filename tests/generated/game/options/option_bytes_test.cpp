/*
 * Checks the routines around the four option bytes: their address getters, APPLY_OPTIONS, which
 * turns the options into input and side state, and BACK_HOLD, which APPLY_OPTIONS calls when
 * option 2 is 0. ApplyOptionsTest stubs BACK_HOLD to control its result, while BackHoldTest runs
 * the real one, alone and once through APPLY_OPTIONS. The tests share the input record at INPUT_1:
 * the held word at +0, the mapped word at +6 and the relative word at +8.
 */
#include "options_rig.h"

namespace {

using namespace options_rig;

class OptionBytesTest : public OptionsTest {};

TEST_F(OptionBytesTest, GettersAndCounterSetter)
{
    const std::pair<uint32_t, uint32_t> getters[] = {
        {OPTION_1_ADDRESS, OPTION_1}, {OPTION_2_ADDRESS, OPTION_2}, {OPTION_3_ADDRESS, OPTION_3}, {OPTION_4_ADDRESS, OPTION_4}};
    snapshot_ram();
    // The getters return the address of the option byte, not its value, and must leave memory
    // untouched.
    for (auto [entry, address] : getters)
        EXPECT_EQ(run(entry), address);
    expect_only_changed({});
    run(SET_BACK_HOLD_COUNTER, 0xFFFFFFFB);
    EXPECT_EQ(peek(BACK_HOLD_COUNTER), 0xFFFFFFFBu);
    expect_only_changed({{BACK_HOLD_COUNTER, 4}});
}

class ApplyOptionsTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        set_side(0, 99, 0, 0x2000, false, 0);  // response off by default
        stub_result(BACK_HOLD, 0);
    }
};

TEST_F(ApplyOptionsTest, HeldWordByOptionOne)
{
    // Options 0, 1 and 2 replace the held word with 0, 0x4000 and 0x1000; other values leave it as
    // it was.
    const std::pair<int, uint32_t> cases[] = {{0, 0}, {1, 0x4000}, {2, 0x1000}, {3, 0xABCD}, {-1, 0xABCD}};
    for (auto [o1, word] : cases) {
        // Option 2 is 1 here to keep BACK_HOLD out of the run.
        set_options(o1, 1, 0, 0);
        poke_half(INPUT_1, 0xABCD);
        poke_half(INPUT_1 + 8, 0xFFFF);
        snapshot_ram();
        run(APPLY_OPTIONS, INPUT_1, 1);
        EXPECT_EQ(peek_half(INPUT_1), word) << o1;
        EXPECT_EQ(count(BACK_HOLD), 0u);
        // Besides the held word, just the 32 bytes of stack below STACK may change, so the 0xFFFF
        // in the relative word has to survive.
        expect_only_changed({{INPUT_1, 2}, {STACK - 32, 32}});
    }
}

TEST_F(ApplyOptionsTest, OptionFourCopiesValueLessOne)
{
    // Values 1 to 3 are stored less one; 0, 4 and -1 leave the old 0x77 in place.
    const std::pair<int, uint32_t> cases[] = {{0, 0x77}, {1, 0}, {2, 1}, {3, 2}, {4, 0x77}, {-1, 0x77}};
    for (auto [o4, byte] : cases) {
        // An option 1 of 5 matches none of its cases, so the held word stays out of this test.
        set_options(5, 1, 0, o4);
        poke_byte(OPTION_4_TARGET, 0x77);
        run(APPLY_OPTIONS, INPUT_1, 1);
        EXPECT_EQ(peek_byte(OPTION_4_TARGET), byte) << o4;
    }
}

TEST_F(ApplyOptionsTest, OptionThreeHoldsTheOtherSidesValueAtItsTop)
{
    struct Case {
        int o3;
        uint32_t k, side0, side1;
    };
    // When option 3 is 1, the side other than k gets 0x40: k = 1 changes side 0, and k = 0 changes
    // side 1.
    const Case cases[] = {{1, 1, 0x40, 0x11}, {1, 0, 0x11, 0x40}, {0, 1, 0x11, 0x11}, {2, 0, 0x11, 0x11}};
    for (const Case& c : cases) {
        set_options(5, 1, c.o3, 0);
        poke_half(SIDE_0 + 0x20, 0x11);
        poke_half(SIDE_1 + 0x20, 0x11);
        run(APPLY_OPTIONS, INPUT_1, c.k);
        EXPECT_EQ(peek_half(SIDE_0 + 0x20), c.side0) << c.o3 << " " << c.k;
        EXPECT_EQ(peek_half(SIDE_1 + 0x20), c.side1);
    }
}

TEST_F(ApplyOptionsTest, BackHoldRunsOnOptionTwoZeroAndTheHeldWordReturnsWhenItFindsNothing)
{
    struct Case {
        uint32_t result, held_after, relative_after;
    };
    // Option 1 = 2 first makes the held word 0x1000, then the stub overwrites it with 0x9999. A
    // result of 0 brings 0x1000 back and clears bit 0x8000 of the relative word, so 0xF123 becomes
    // 0x7123. A result of 1 keeps both words as they are.
    const Case cases[] = {{0, 0x1000, 0x7123}, {1, 0x9999, 0xF123}};
    for (const Case& c : cases) {
        stub(BACK_HOLD, {[](CPUState&) { poke_half(INPUT_1, 0x9999); }, {c.result}, {}, false});
        calls.clear();
        set_options(2, 0, 0, 0);
        poke_half(INPUT_1 + 8, 0xF123);
        run(APPLY_OPTIONS, INPUT_1, 0);
        ASSERT_EQ(count(BACK_HOLD), 1u);
        EXPECT_EQ(calls_to(BACK_HOLD)[0].a[0], INPUT_1 + 8);
        EXPECT_EQ(calls_to(BACK_HOLD)[0].a[1], 1u);
        EXPECT_EQ(peek_half(INPUT_1), c.held_after);
        EXPECT_EQ(peek_half(INPUT_1 + 8), c.relative_after);
    }
}

class BackHoldTest : public OptionsTest {
protected:
    static constexpr uint32_t R = INPUT_1 + 8;
    void SetUp() override
    {
        OptionsTest::SetUp();
        // A frame that gives a hold is marked with this counter less 5, the 995 expected below.
        poke(FRAME_COUNTER, 1000);
    }
};

TEST_F(BackHoldTest, ActivityAndCounter)
{
    struct Case {
        uint32_t flag, variant, byte147;
        int32_t counter, counter_after;
        bool active;
    };
    // A set flag, or byte 1 or 2 with variant 7, reloads the counter to 30. Otherwise the counter
    // drops by one and the response stays active while the result is not negative: 1 becomes 0 and
    // is active, 0 becomes -1 and is not. A counter already at -1 stays there. Byte 4 with variant
    // 7 is inactive and leaves the 12 untouched.
    const Case cases[] = {
        {1, 10, 0, 5, 30, true},    {0, 0, 0, 5, 4, true},      {0, 10, 0, 0, -1, false},
        {0, 50, 0, -1, -1, false},  {0, 60, 3, 1, 0, true},     {0, 7, 1, -1, 30, true},
        {0, 7, 2, 12, 30, true},    {0, 7, 4, 12, 12, false},   {0, 7, 0, -1, -1, false},
    };
    for (const Case& c : cases) {
        set_side(c.flag, c.variant, c.byte147, 0x2000, true, 0x400);
        poke(BACK_HOLD_COUNTER, static_cast<uint32_t>(c.counter));
        poke_half(R, 0);
        calls.clear();
        EXPECT_EQ(run(BACK_HOLD, R, 1), c.active ? 1u : 0u) << c.variant << " " << c.counter;
        EXPECT_EQ(static_cast<int32_t>(peek(BACK_HOLD_COUNTER)), c.counter_after);
        EXPECT_EQ(count(FIND_OVERLAP), c.active ? 1u : 0u);
        // The pad feed runs whether or not the response is active; only the overlap search is
        // skipped.
        ASSERT_EQ(count(PAD_FEED), 1u);
        if (c.active) {
            EXPECT_EQ(calls_to(FIND_OVERLAP)[0].a[0], 1u);
            EXPECT_EQ(calls_to(FIND_OVERLAP)[0].a[1], 0u);
        }
        EXPECT_EQ(calls_to(SIDE_FLAG_0020)[0].a[0], SIDE_1);
    }
}

TEST_F(BackHoldTest, FrameFlagsMakeTheHoldWord)
{
    struct Case {
        uint32_t facing, flags;
        int o1;
        uint32_t relative, pad, mapped_bits;
        bool marked;
    };
    // Flag 0x400 gives the word 0x8000 and 0x800 gives 0xC000. With both set, option 1 decides: 1
    // gives 0xC000 and 0 gives 0x8000. Facing 0x8000 turns the 0x8000 bit into 0x2000 in the pad
    // word, so 0xC000 becomes 0x6000. With neither flag the relative word keeps its 0x1234 and no
    // mark is written.
    const Case cases[] = {
        {0x2000, 0x400, 0, 0x8000, 0x8000, 0x8000, true},  {0x2000, 0x800, 0, 0xC000, 0xC000, 0xC000, true},
        {0x2000, 0xC00, 1, 0xC000, 0xC000, 0x8000, true},  {0x2000, 0xC00, 0, 0x8000, 0x8000, 0x8000, true},
        {0x8000, 0x400, 0, 0x8000, 0x2000, 0x8000, true},  {0x8000, 0x800, 2, 0xC000, 0x6000, 0xC000, true},
        {0x2000, 0x000, 1, 0x1234, 0x1234, 0, false},
    };
    for (const Case& c : cases) {
        set_side(1, 0, 0, c.facing, true, c.flags);
        set_options(c.o1, 0, 0, 0);
        poke_half(R, 0x1234);
        poke_half(INPUT_1 + 6, 0x0001);
        poke(INPUT_1 + 0xF4, 0x55);
        calls.clear();
        EXPECT_EQ(run(BACK_HOLD, R, 1), 1u);
        EXPECT_EQ(peek_half(R), c.relative) << c.flags << " " << c.o1;
        // The hold bits are added to the mapped word, so the 0x0001 already there stays.
        EXPECT_EQ(peek_half(INPUT_1 + 6), 0x0001u | c.mapped_bits);
        EXPECT_EQ(peek(INPUT_1 + 0xF4), c.marked ? 995u : 0x55u);
        ASSERT_EQ(count(PAD_FEED), 1u);
        const auto feed = calls_to(PAD_FEED)[0];
        EXPECT_EQ(feed.a[0], INPUT_1);
        EXPECT_EQ(feed.a[1], c.facing);
        // The word is passed sign-extended: 0x8000 arrives as 0xFFFF8000.
        EXPECT_EQ(feed.a[2], static_cast<uint32_t>(static_cast<int16_t>(c.relative)));
        EXPECT_EQ(feed.a[3], 0u);
        // the feed writes side 1's current pad word
        if (c.marked) {
            EXPECT_EQ(peek_half(INPUT_1), c.pad);
        }
    }
}

TEST_F(BackHoldTest, NoOverlapReturnsZeroAndStillFeeds)
{
    set_side(1, 0, 0, 0x2000, false, 0x400);
    poke_half(R, 0x2000);
    EXPECT_EQ(run(BACK_HOLD, R, 1), 0u);
    // The relative word is fed unchanged, and with facing 0x2000 it reaches the pad word as it is.
    EXPECT_EQ(peek_half(INPUT_1), 0x2000u);
    EXPECT_EQ(count(PAD_FEED), 1u);
}

TEST_F(BackHoldTest, ApplyWithTheRealResponse)
{
    // option 1 = 2, option 2 = 0; side 1 flagged, facing 0x2000, overlapping frame 0x800
    set_side(1, 0, 0, 0x2000, true, 0x800);
    set_options(2, 0, 0, 0);
    run(APPLY_OPTIONS, INPUT_1, 1);
    // The fed hold word has replaced the 0x1000 that option 1 = 2 put there first.
    EXPECT_EQ(peek_half(INPUT_1), 0xC000u);
    // no overlap: the held word comes back and bit 0x8000 of the relative word goes
    set_side(1, 0, 0, 0x2000, false, 0x800);
    poke_half(INPUT_1 + 8, 0xC000);
    run(APPLY_OPTIONS, INPUT_1, 1);
    EXPECT_EQ(peek_half(INPUT_1), 0x1000u);
    EXPECT_EQ(peek_half(INPUT_1 + 8), 0x4000u);
}

} // namespace
