/*
 * Runs the three fade routines against stubbed draw calls: a setup, a step that raises a shared
 * level, and a hold that keeps it at 255. Level and hold count are guest halfwords reached from
 * GP, and BUFFER_INDEX picks which of the two quads and mode packets a call works on. The tests
 * poke that state, run a routine, then compare memory with the recorded calls. The loops clear the
 * call list before each run, so its indexes start at 0.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

constexpr uint32_t quad(uint32_t b) { return FADE_QUADS + 24 * b; }
constexpr uint32_t mode(uint32_t b) { return FADE_MODES + 12 * b; }
// Entry 31 of a table of 4-byte words, 31 * 4 = 0x7C; buffer 1 gives 0x80084F94.
constexpr uint32_t entry31(uint32_t b) { return 0x80081130 + 0x3DE8 * b + 0x7C; }

class FadeTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        stub(LINK_PRIMITIVE, {});
        stub(FLIP, {});
        stub(TEXTURE_PAGE, {{}, {0x12340040}, {}, false});
        for (uint32_t a : {SET_DRAW_MODE, SET_FLAT_QUAD, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE})
            stub(a, {});
    }
};

TEST_F(FadeTest, SetUpBuildsBothBuffersUnlinked)
{
    // Nonzero start values, so the zeros expected below must come from the setup itself.
    poke_half(FADE_LEVEL, 200);
    poke_half(FADE_COUNT, 9);
    run(FADE_SETUP);
    EXPECT_EQ(peek_half(FADE_LEVEL), 0u);
    EXPECT_EQ(peek_half(FADE_COUNT), 0u);
    EXPECT_EQ(count(LINK_PRIMITIVE), 0u);
    const std::vector<uint32_t> one = {TEXTURE_PAGE, SET_DRAW_MODE, SET_FLAT_QUAD, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE};
    std::vector<uint32_t> both = one;
    both.insert(both.end(), one.begin(), one.end());
    ASSERT_EQ(order(), both);
    for (uint32_t b = 0; b < 2; ++b) {
        const Call& page = calls[5 * b];
        EXPECT_EQ((std::vector<uint32_t>{page.a[0], page.a[1], page.a[2], page.a[3]}), (std::vector<uint32_t>{0, 2, 0, 0}));
        const Call& dm = calls[5 * b + 1];
        // The texture page stub answers 0x12340040, yet 0x0040 is expected here: the argument
        // keeps just the low 16 bits.
        EXPECT_EQ((std::vector<uint32_t>{dm.a[0], dm.a[1], dm.a[2], dm.a[3], dm.stack[0]}),
                  (std::vector<uint32_t>{mode(b), 0, 0, 0x0040, 0}));
        for (int k = 2; k < 5; ++k)
            EXPECT_EQ(calls[5 * b + k].a[0], quad(b));
        EXPECT_EQ(calls[5 * b + 3].a[1], 1u);
        EXPECT_EQ(calls[5 * b + 4].a[1], 1u);
        for (uint32_t i = 4; i < 7; ++i)
            EXPECT_EQ(peek_byte(quad(b) + i), 255u);
        // Four x, y pairs of halfwords from quad + 8, in the order top left, top right, bottom
        // left, bottom right.
        const uint32_t corners[8] = {0, 0, 320, 0, 0, 240, 320, 240};
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(peek_half(quad(b) + 8 + 2 * i), corners[i]) << b << " " << i;
    }
}

TEST_F(FadeTest, StepRisesBy16AndAnswersAt255)
{
    poke_half(FADE_LEVEL, 0);
    for (uint32_t n = 1; n <= 17; ++n) {
        const uint32_t b = n % 2;
        // The buffer alternates, so a step that coloured the other quad would leave an older level
        // in this one.
        poke(BUFFER_INDEX, b);
        calls.clear();
        const uint32_t answer = run(FADE_STEP_ENTRY);
        // n = 15 gives 240 and answer 0; n = 16 would give 256, is held at 255 and answers 1; n =
        // 17 shows that it stays there.
        const uint32_t level = n < 16 ? 16 * n : 255;
        EXPECT_EQ(answer, n >= 16 ? 1u : 0u) << n;
        EXPECT_EQ(peek_half(FADE_LEVEL), level);
        for (uint32_t i = 4; i < 7; ++i)
            EXPECT_EQ(peek_byte(quad(b) + i), level);
        ASSERT_EQ(order(), (std::vector<uint32_t>{LINK_PRIMITIVE, LINK_PRIMITIVE}));
        EXPECT_EQ(calls[0].a[0], entry31(b));
        EXPECT_EQ(calls[0].a[1], quad(b));
        EXPECT_EQ(calls[1].a[0], entry31(b));
        EXPECT_EQ(calls[1].a[1], mode(b));
    }
}

TEST_F(FadeTest, HoldCountsDrawsFromTheSecondAndFlipsEveryCall)
{
    struct Case {
        uint16_t before;
        bool draws;
        uint32_t answer;
    };
    // Drawing depends on the count before the call, the answer on the count after it, read as
    // signed: 2 becomes 3 and answers 1, 0x7FFF becomes 0x8000, which is negative, and answers 0.
    // 0xFFFF wraps to 0 but still draws, as it was not 0 before.
    for (const Case& c : {Case{0, false, 0}, Case{1, true, 0}, Case{2, true, 1}, Case{7, true, 1},
                          Case{0x7FFF, true, 0}, Case{0xFFFF, true, 0}}) {
        poke(BUFFER_INDEX, 1);
        poke_half(FADE_LEVEL, 16);
        poke_half(FADE_COUNT, c.before);
        // Cleared so that the colour shows whether the hold wrote the quad: 255 with a draw, still
        // 0 without.
        for (uint32_t i = 4; i < 7; ++i)
            poke_byte(quad(1) + i, 0);
        calls.clear();
        EXPECT_EQ(run(FADE_HOLD), c.answer) << c.before;
        EXPECT_EQ(peek_half(FADE_LEVEL), 255u);
        EXPECT_EQ(peek_half(FADE_COUNT), uint16_t(c.before + 1));
        if (c.draws) {
            ASSERT_EQ(order(), (std::vector<uint32_t>{LINK_PRIMITIVE, LINK_PRIMITIVE, FLIP}));
            EXPECT_EQ(calls[0].a[0], entry31(1));
            EXPECT_EQ(calls[0].a[1], quad(1));
            EXPECT_EQ(calls[1].a[1], mode(1));
            EXPECT_EQ(peek_byte(quad(1) + 5), 255u);
        } else {
            EXPECT_EQ(order(), std::vector<uint32_t>{FLIP});
            EXPECT_EQ(peek_byte(quad(1) + 5), 0u);
        }
    }
}

} // namespace
