/*
 * Runs the game's small per-side routines on emulated memory and checks their results, their calls
 * and the bytes they touch. The fixture stands in for the condition evaluator, the input-bit clear
 * and two flag tests, so a test steers QUEUE_FILL through the holding set and planted flag bits.
 * The byte queue lives in the side record: QUEUE_FILL and QUEUE_ADD put values in, and QUEUE_TAKE
 * hands them out in order against the gauge at +0x20. The queue tests start with QUEUE_CLEAR, so
 * that count, taken index and values begin at zero.
 */
#include "characters_rig.h"

#include <set>
#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t FREEZE_RUNNING_BYTE = 0x8007BFB0, FREEZE_COUNTDOWN = 0x8007BB5C, FREEZE_SIDE_BYTE = 0x8007BFB1;
constexpr uint32_t CONDITION_VERDICT = 0x8007BE80;

class SideServicesTest : public CharactersTest {
protected:
    // Conditions that hold for the fill step; each evaluation is logged by number.
    std::set<uint32_t> holding;
    // Kept in call order, because the fill tests check where the evaluation stops as well as what
    // was queued.
    std::vector<uint32_t> evaluated;

    void SetUp() override
    {
        CharactersTest::SetUp();
        stub(EVALUATE_CONDITION, {[this](CPUState& c) {
                                      // The condition number arrives in a1; a0 carries the side.
                                      // The verdict goes both to v0 and to its memory word.
                                      evaluated.push_back(c.gpr[psx::A1]);
                                      c.gpr[psx::V0] = holding.count(c.gpr[psx::A1]) ? 1 : 0;
                                      poke(CONDITION_VERDICT, c.gpr[psx::V0]);
                                  },
                                  {},
                                  {},
                                  false});
        // Clears the mask from both input halfwords, +0xA and +0x12, so one call must show in each
        // of them.
        stub(CLEAR_INPUT_BITS, {[](CPUState& c) {
                                    const uint32_t r = c.gpr[psx::A0], m = c.gpr[psx::A1];
                                    poke_half(r + 0xA, peek_half(r + 0xA) & ~m);
                                    poke_half(r + 0x12, peek_half(r + 0x12) & ~m);
                                },
                                {},
                                {},
                                false});
        stub(FLAG_BIT_20, {[](CPUState& c) { c.gpr[psx::V0] = (peek_half(c.gpr[psx::A0] + 0x30) & 0x20) ? 1 : 0; }, {}, {}, false});
        stub(FLAG_BIT_8, {[](CPUState& c) { c.gpr[psx::V0] = (peek_half(c.gpr[psx::A0] + 0x30) & 0x8) ? 1 : 0; }, {}, {}, false});
    }

    static uint32_t count_of(uint32_t side) { return peek_byte(side_record(side) + 0x257); }
    static uint32_t taken_of(uint32_t side) { return peek_byte(side_record(side) + 0x256); }
    static uint32_t value_of(uint32_t side, uint32_t i) { return peek_byte(side_record(side) + 0x258 + i); }
};

TEST_F(SideServicesTest, FreezeReaders)
{
    struct Case {
        uint8_t running;
        int16_t countdown;
        uint8_t side;
        uint32_t counting;
    };
    // The countdown is signed: -1 and 0 do not count, 1 and 0x7FFF do. The running byte comes back
    // as stored, so 7 stays 7 and is not reduced to 1.
    const std::vector<Case> cases = {{1, 0, 0, 0}, {0, -1, 1, 0}, {1, 1, 0, 1}, {0, 50, 1, 1}, {7, 0x7FFF, 2, 1}};
    for (const Case& c : cases) {
        poke_byte(FREEZE_RUNNING_BYTE, c.running);
        poke_half(FREEZE_COUNTDOWN, static_cast<uint16_t>(c.countdown));
        poke_byte(FREEZE_SIDE_BYTE, c.side);
        EXPECT_EQ(run(FREEZE_RUNNING), c.running);
        EXPECT_EQ(run(FREEZE_COUNTING), c.counting) << c.countdown;
        EXPECT_EQ(run(FREEZE_SIDE), c.side);
    }
}

TEST_F(SideServicesTest, TimedAttributeTestNeedsARecentStamp)
{
    struct Case {
        uint32_t side, frame, stamp, attribute, expected;
        size_t tests;
    };
    const std::vector<Case> cases = {
        {0, 100, 95, 1, 0, 0},                  // stamp = frame - 5: not recent, no test
        {0, 100, 96, 1, 1, 1},                  // recent, attribute holds
        {1, 100, 96, 0, 0, 1},                  // recent, attribute fails
        {1, 3, 0xFFFFFFFF, 7, 1, 1},            // frame - 5 = -2 < -1 (signed)
        {0, 0x80000004, 0x7FFFFFFF, 1, 0, 0},   // frame - 5 wraps to 0x7FFFFFFF: equal, not recent
    };
    for (const Case& c : cases) {
        calls.clear();
        poke(FRAME_COUNT, c.frame);
        poke(input_record(c.side) + 0xF4, c.stamp);
        stub_result(ATTRIBUTE_TEST, c.attribute);
        EXPECT_EQ(run(TIMED_ATTRIBUTE_TEST, c.side, 0x80123450), c.expected) << c.stamp;
        // Must stop the test on a mismatch, since calls[0] is read next. A stale stamp has to skip
        // the attribute test altogether, not just ignore its answer.
        ASSERT_EQ(count(ATTRIBUTE_TEST), c.tests);
        if (c.tests) {
            EXPECT_EQ(calls[0].a[0], 0x80123450u);
            EXPECT_EQ(calls[0].a[1], 0x11u);
        }
    }
}

TEST_F(SideServicesTest, BothHeightResetCopiesHaveTheSameEffect)
{
    stub(CLEAR_SIDE_STATE, {[](CPUState& c) {
                                const uint32_t r = c.gpr[psx::A0];
                                poke_byte(r + 0x124, 0);
                                poke_half(r + 0x30, (peek_half(r + 0x30) & 0xFE7E) | 2);
                            },
                            {},
                            {},
                            false});
    const uint32_t object = 0x80089030 + 0xFC, record = side_record(1);
    for (uint32_t entry : {RESET_HEIGHT, RESET_HEIGHT_COPY}) {
        calls.clear();
        poke(object + 0x14, 0x1234);
        poke_half(record + 0x30, 0xFFFF);
        poke_byte(record + 0x124, 9);
        snapshot_ram();
        run(entry, object, record);
        EXPECT_EQ(peek(object + 0x14), 0xD200u);
        EXPECT_EQ(peek_half(record + 0x30), 0xFE5Eu);  // 0x0001, 0x0080, 0x0100, 0x0020 cleared
        EXPECT_EQ(peek_byte(record + 0x124), 0u);
        ASSERT_EQ(count(CLEAR_SIDE_STATE), 1u);
        EXPECT_EQ(calls[0].a[0], record);
        // The two copies have equal effects, so the recorded entry is what tells which one ran.
        EXPECT_EQ(g_psx_last_fn_entry, entry);
        expect_only_changed({{object + 0x14, 4}, {record + 0x30, 2}, {record + 0x124, 1}, {STACK - 24, 24}});
    }
}

TEST_F(SideServicesTest, QueueAddsUpToThirtyTwoAndClears)
{
    const uint32_t r = side_record(0);
    run(QUEUE_CLEAR, r);
    EXPECT_EQ(run(QUEUE_EMPTY, r), 1u);
    EXPECT_EQ(run(QUEUE_TAKE, r), 0u);
    // One more add than there is room for: the queue reports full from i = 32 on, when 32 values
    // are already stored.
    for (uint32_t i = 0; i < 33; ++i) {
        EXPECT_EQ(run(QUEUE_FULL, r), i >= 32 ? 1u : 0u) << i;
        run(QUEUE_ADD, r, 0x100 + i);  // low byte stored
    }
    EXPECT_EQ(count_of(0), 32u);
    EXPECT_EQ(value_of(0, 0), 0u);
    EXPECT_EQ(value_of(0, 31), 31u);
    // This is the byte just past the last slot (0x258 + 32). An unchecked 33rd add would leave
    // 0x20 here, the low byte of 0x120.
    EXPECT_EQ(peek_byte(r + 0x278), 0u);  // the 33rd is ignored
    EXPECT_EQ(run(QUEUE_EMPTY, r), 0u);

    // Makes the taken index non-zero, so that its clearing can be seen.
    poke_byte(r + 0x256, 5);
    snapshot_ram();
    run(QUEUE_CLEAR, r);
    // 34 bytes: the taken index, the count and the 32 values.
    expect_only_changed({{r + 0x256, 34}});
    EXPECT_EQ(count_of(0), 0u);
    EXPECT_EQ(taken_of(0), 0u);
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(value_of(0, i), 0u);
}

TEST_F(SideServicesTest, TakeCostsEightPointsAndNeedsNine)
{
    const uint32_t r = side_record(1);
    run(QUEUE_CLEAR, r);
    run(QUEUE_ADD, r, 0x80);
    run(QUEUE_ADD, r, 0x40);
    struct Case {
        int16_t gauge;
        uint32_t result, taken;
        int16_t gauge_after;
    };
    // The cases share one queue and depend on their order. Gauges of 8 or less take nothing; 9
    // yields 0x80 and leaves 1; 64 yields 0x40 and leaves 56. Both values are then used up, so the
    // last case returns 0 and keeps its 64 points.
    const std::vector<Case> cases = {
        {8, 0, 0, 8}, {0, 0, 0, 0}, {-3, 0, 0, -3}, {9, 0x80, 1, 1}, {64, 0x40, 2, 56}, {64, 0, 2, 64}};
    for (const Case& c : cases) {
        poke_half(r + 0x20, static_cast<uint16_t>(c.gauge));
        EXPECT_EQ(run(QUEUE_TAKE, r), c.result) << c.gauge;
        EXPECT_EQ(taken_of(1), c.taken);
        EXPECT_EQ(static_cast<int16_t>(peek_half(r + 0x20)), c.gauge_after);
        EXPECT_EQ(run(QUEUE_TAKE_INDEX, r), c.taken);
    }
}

TEST_F(SideServicesTest, ResetSwitchAndEmptyRoutine)
{
    // The switch is one byte per side, so 0x1FF is stored as 0xFF. Side 0 is written afterwards to
    // show that it leaves its neighbour alone.
    run(SET_QUEUE_RESET, 1, 0x1FF);
    run(SET_QUEUE_RESET, 0, 0);
    EXPECT_EQ(peek_byte(QUEUE_RESET_SWITCH + 1), 0xFFu);
    EXPECT_EQ(run(QUEUE_RESET, 1), 0xFFu);
    EXPECT_EQ(run(QUEUE_RESET, 0), 0u);
    snapshot_ram();
    // A value planted in v0 must come back, which shows that the routine sets no result.
    ctx.gpr[psx::V0] = 0x5A5A;
    EXPECT_EQ(run(EMPTY_ROUTINE, 1, 2), 0x5A5Au);
    expect_only_changed({});
}

TEST_F(SideServicesTest, FillStepQueuesTheFirstHoldingCondition)
{
    struct Case {
        std::set<uint32_t> holding;
        std::vector<uint32_t> evaluated;
        uint32_t queued;  // 0: none
    };
    // Condition 0x38 is the gate: if it fails, nothing else is evaluated. After it, 0x0E, 0x0F,
    // 0x11 and 0x12 are tried in that order and the first to hold queues 0x80, 0x40, 0x10 or 0x20.
    // Condition 0x08 comes last and queues nothing even when it holds.
    const std::vector<Case> cases = {
        {{}, {0x38}, 0},
        {{0x0E, 0x0F}, {0x38}, 0},
        {{0x38, 0x0E, 0x0F}, {0x38, 0x0E}, 0x80},
        {{0x38, 0x0F, 0x11}, {0x38, 0x0E, 0x0F}, 0x40},
        {{0x38, 0x11}, {0x38, 0x0E, 0x0F, 0x11}, 0x10},
        {{0x38, 0x12, 0x08}, {0x38, 0x0E, 0x0F, 0x11, 0x12}, 0x20},
        {{0x38, 0x08}, {0x38, 0x0E, 0x0F, 0x11, 0x12, 0x08}, 0},
    };
    const uint32_t r = side_record(1), in = input_record(1);
    for (const Case& c : cases) {
        run(QUEUE_CLEAR, r);
        calls.clear();
        evaluated.clear();
        holding = c.holding;
        // All bits start set, so exactly the queued bit must be missing afterwards: 0x80 leaves
        // 0xFF7F.
        poke_half(in + 0xA, 0xFFFF);
        poke_half(in + 0x12, 0xFFFF);
        run(QUEUE_FILL, 1, r);
        EXPECT_EQ(evaluated, c.evaluated);
        for (const Call& call : calls_to(EVALUATE_CONDITION))
            EXPECT_EQ(call.a[0], 1u);
        EXPECT_EQ(count_of(1), c.queued ? 1u : 0u);
        // With nothing queued the slot still holds the 0 written by QUEUE_CLEAR.
        EXPECT_EQ(value_of(1, 0), c.queued);
        EXPECT_EQ(peek_half(in + 0xA), 0xFFFFu & ~c.queued);
        EXPECT_EQ(peek_half(in + 0x12), 0xFFFFu & ~c.queued);
        ASSERT_EQ(count(CLEAR_INPUT_BITS), c.queued ? 1u : 0u);
        // The reset switch is 0: the flag tests are not made.
        EXPECT_EQ(count(FLAG_BIT_20) + count(FLAG_BIT_8), 0u);
    }
}

TEST_F(SideServicesTest, FillStepOnAFullQueueStillClearsTheBits)
{
    const uint32_t r = side_record(0), in = input_record(0);
    run(QUEUE_CLEAR, r);
    // Filled with 1s, so that a 0x80 written over the last slot would show.
    for (uint32_t i = 0; i < 32; ++i)
        run(QUEUE_ADD, r, 1);
    holding = {0x38, 0x0E};
    poke_half(in + 0xA, 0x80);
    run(QUEUE_FILL, 0, r);
    EXPECT_EQ(count_of(0), 32u);
    EXPECT_EQ(value_of(0, 31), 1u);
    EXPECT_EQ(peek_half(in + 0xA), 0u);
    ASSERT_EQ(count(CLEAR_INPUT_BITS), 1u);
    EXPECT_EQ(calls_to(CLEAR_INPUT_BITS)[0].a[0], in);
    EXPECT_EQ(calls_to(CLEAR_INPUT_BITS)[0].a[1], 0x80u);
}

TEST_F(SideServicesTest, FillStepResetSwitchClearsOnFlagBits)
{
    struct Case {
        uint16_t flags;
        size_t bit_8_tests;
        bool cleared;
    };
    // Bit 0x20 is tested first, and 0x8 just when that fails: 0x28 needs no second test, while
    // 0x07 fails both and keeps the queue.
    const std::vector<Case> cases = {{0x20, 0, true}, {0x08, 1, true}, {0x28, 0, true}, {0x07, 1, false}};
    const uint32_t r = side_record(0);
    run(SET_QUEUE_RESET, 0, 1);
    for (const Case& c : cases) {
        run(QUEUE_CLEAR, r);
        run(QUEUE_ADD, r, 0x55);
        calls.clear();
        // Condition 0x11 queues 0x10 behind the planted 0x55, giving a count of 2 if the queue is
        // kept. After a reset the count must be 0, not 1, so the new value may not survive either.
        holding = {0x38, 0x11};
        poke_half(r + 0x30, c.flags);
        run(QUEUE_FILL, 0, r);
        EXPECT_EQ(count(FLAG_BIT_20), 1u);
        EXPECT_EQ(count(FLAG_BIT_8), c.bit_8_tests) << c.flags;
        EXPECT_EQ(count_of(0), c.cleared ? 0u : 2u) << c.flags;
        EXPECT_EQ(value_of(0, 1), c.cleared ? 0u : 0x10u);
        EXPECT_EQ(calls_to(FLAG_BIT_20)[0].a[0], r);
    }
}

} // namespace
