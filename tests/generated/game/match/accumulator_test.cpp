/*
 * Checks how events add points to a side's block at SR1, how crossing a threshold starts a state,
 * and how the per-call decay takes points and state down again. The block holds the state byte at
 * +0x22, points at +0x28, the state's duration at +0x2A, decay frames at +0x2C and the threshold
 * at +0x2E. The fixture fills the per-kind tables with simple series, so an expected value can be
 * worked out from the event's kind. Tests plant block fields directly and then run one routine at
 * a time.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t DECAY = 0x800313B4, ACCUMULATE = 0x80031470, CLASSIFY = 0x8003161C;
constexpr uint32_t FLAG_BIT_100 = 0x80019818, SHOW_POPUP = 0x80029CD0, RANDOM = 0x8006C0FC;
constexpr uint32_t SR1 = 0x8007CB88;

class AccumulatorTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // Reads bit 0x100 of the half at +0x30 of the block in A0, the bit with which a test locks
        // the side.
        stub(FLAG_BIT_100, {[](CPUState& c) { c.gpr[psx::V0] = (peek_half(c.gpr[psx::A0] + 0x30) >> 8) & 1; }, {}, {}, false});
        stub(SHOW_POPUP, {});
        stub_result(RANDOM, 0);
        // Points, decay frames and durations per kind.
        for (uint32_t k = 0; k < 4; ++k) {
            // Kind k is worth 10, 20, 30 or 40 points and loads 3 + k decay frames.
            poke_half(0x800728E4 + 2 * k, 10 * (k + 1));
            poke_half(0x800728EC + 2 * k, 3 + k);
        }
        for (uint32_t r = 0; r < 5; ++r)
            poke_half(0x800728F4 + 2 * r, 100 + r);
        poke_half(SR1 + 0x2E, 50);
        // At 64 a crossing triggers without a deciding draw, which keeps tests that do not set a
        // resistance independent of the random stub.
        poke(SR1 + 0x298, 64);
    }
    void event(uint32_t kind) { run(ACCUMULATE, {1, SR1, kind}); }
};

TEST_F(AccumulatorTest, Classifier)
{
    // Just the low three bits count, and bit 1 wins over bit 0, which wins over bit 2: 3 gives 2,
    // 5 gives 1, and 0xF8 gives 0.
    struct Case {
        uint32_t state, v0;
    } cases[] = {{0x00, 0}, {0x01, 1}, {0x02, 2}, {0x03, 2}, {0x04, 4}, {0x05, 1}, {0xFC, 4}, {0xF8, 0}};
    for (const Case& c : cases) {
        poke_byte(SR1 + 0x22, c.state);
        EXPECT_EQ(run(CLASSIFY, {SR1}), c.v0) << c.state;
    }
}

TEST_F(AccumulatorTest, LockedSideChangesNothing)
{
    poke_half(SR1 + 0x30, 0x0100);
    snapshot_ram();
    event(3);
    expect_only_changed({{STACK - 0x20, 0x20}});
}

TEST_F(AccumulatorTest, ThresholdCrossingTriggersOnlyWhenExceeded)
{
    poke_half(SR1 + 0x28, 10);  // + 40 = 50: equal, no trigger
    event(3);
    EXPECT_EQ(peek_half(SR1 + 0x28), 50u);
    EXPECT_EQ(peek_half(SR1 + 0x2C), 6u);
    EXPECT_EQ(peek_byte(SR1 + 0x22), 0u);
    event(0);  // 60 > 50: resistance 64 triggers without a draw for the decision
    EXPECT_EQ(peek_byte(SR1 + 0x22), 1u);
    EXPECT_EQ(peek_byte(SR1 + 0x23), 0u);
    // Triggering raises the threshold from 50 to 55, so the next crossing needs more points.
    EXPECT_EQ(peek_half(SR1 + 0x2E), 55u);
    EXPECT_EQ(peek_half(SR1 + 0x2A), 100u);
    // The single draw picks the duration: 0 mod 5 selects the first table entry, 100.
    EXPECT_EQ(count(RANDOM), 1u);
    ASSERT_EQ(count(SHOW_POPUP), 1u);
    const Call p = calls_to(SHOW_POPUP)[0];
    EXPECT_EQ(p.a[0], 0x8007BA8Cu);
    EXPECT_EQ(p.a[1], 60u);
    EXPECT_EQ(p.a[2], 1u);
}

TEST_F(AccumulatorTest, Resistance)
{
    // Below 64 one draw decides and, on success, another picks the duration, hence two draws or
    // one. The stub gives both the same value: with 8 the duration is 100 + 8 % 5 = 103.
    struct Case {
        uint32_t resistance, random;
        bool triggers;
        size_t draws;
    } cases[] = {{63, 12345, true, 2}, {62, 7, false, 1}, {62, 8, true, 2}, {64, 7, true, 1}};
    for (const Case& c : cases) {
        calls.clear();
        stub_result(RANDOM, c.random);
        poke(SR1 + 0x298, c.resistance);
        poke_byte(SR1 + 0x22, 0);
        // A trigger in the previous row changed the state and raised the threshold, so both are
        // put back for each row.
        poke_half(SR1 + 0x2E, 50);
        poke_half(SR1 + 0x28, 60);
        event(0);
        EXPECT_EQ(peek_byte(SR1 + 0x22), c.triggers ? 1u : 0u) << c.resistance << " " << c.random;
        EXPECT_EQ(count(RANDOM), c.draws) << c.resistance << " " << c.random;
        if (c.triggers) {
            EXPECT_EQ(peek_half(SR1 + 0x2A), 100 + c.random % 5);
        } else {
            EXPECT_EQ(peek_half(SR1 + 0x2E), 50u);  // stays above the threshold: the next event tries again
        }
    }
}

TEST_F(AccumulatorTest, EventDuringTheTimedStateEndsIt)
{
    poke_byte(SR1 + 0x22, 2);
    poke_half(SR1 + 0x2A, 30);
    poke_half(SR1 + 0x28, 0xFFFF);  // wraps at 16 bits
    event(1);
    EXPECT_EQ(peek_half(SR1 + 0x28), 0u);
    EXPECT_EQ(peek_half(SR1 + 0x2A), 0u);
    EXPECT_EQ(peek_byte(SR1 + 0x22), 0u);
    // The event still loads its decay frames, 3 + 1, although it ends the state and leaves no
    // points.
    EXPECT_EQ(peek_half(SR1 + 0x2C), 4u);
}

TEST_F(AccumulatorTest, Decay)
{
    poke_half(SR1 + 0x2C, 3);
    poke_half(SR1 + 0x28, 40);
    // Points stay whole while decay frames remain; the call that finds the counter already at 0
    // clears them at once.
    for (uint32_t left : {2u, 1u, 0u}) {
        run(DECAY, {SR1});
        EXPECT_EQ(peek_half(SR1 + 0x2C), left);
        EXPECT_EQ(peek_half(SR1 + 0x28), 40u);
    }
    run(DECAY, {SR1});
    EXPECT_EQ(peek_half(SR1 + 0x28), 0u);

    // State 2 counts its duration down and ends at 0; a duration that is already 0 ends it too
    // instead of wrapping. The half at +0x2CA grows in state 4, is cleared in state 0 and is kept
    // in state 1. A state 2 that ends clears it within the same call, as the first row shows.
    struct Case {
        uint32_t state, duration, frames4, state_after, duration_after, frames4_after;
    } cases[] = {{2, 1, 7, 0, 0, 0}, {2, 0, 7, 0, 0, 0}, {2, 5, 7, 2, 4, 7}, {4, 9, 7, 4, 9, 8}, {0, 9, 7, 0, 9, 0}, {1, 9, 7, 1, 9, 7}};
    for (const Case& c : cases) {
        poke_byte(SR1 + 0x22, c.state);
        poke_half(SR1 + 0x2A, c.duration);
        poke_half(SR1 + 0x2CA, c.frames4);
        run(DECAY, {SR1});
        EXPECT_EQ(peek_byte(SR1 + 0x22), c.state_after) << c.state << " " << c.duration;
        EXPECT_EQ(peek_half(SR1 + 0x2A), c.duration_after) << c.state << " " << c.duration;
        EXPECT_EQ(peek_half(SR1 + 0x2CA), c.frames4_after) << c.state << " " << c.duration;
    }
}

} // namespace
