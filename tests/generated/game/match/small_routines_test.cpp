/*
 * Runs the height comparison, the per-side input conditions and their reset on planted RAM. Each
 * fixture's SetUp puts host lambdas in place of the routines called underneath, so a case controls
 * their answers and the recorded calls show what was passed. The input conditions carry a phase
 * byte and a count byte per side from one run to the next, so the tests plant both or deliberately
 * let the phase carry over.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t OBJECT = OBJECTS + OBJECT_SIZE * 5;
constexpr uint32_t EXTENT = 0x80100003;  // odd: the copy is unaligned
// The two phase bytes, one per side, sit right before the two count bytes, so side 1 uses
// 0x8007BEB1 and 0x8007BEB3.
constexpr uint32_t PHASE0 = 0x8007BEB0, COUNT0 = 0x8007BEB2;

class HeightTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // Stand-ins for the 8-byte copy and the whole-unit conversion.
        stub(COPY_8_BYTES, {[](CPUState& c) {
                                for (uint32_t i = 0; i < 8; ++i)
                                    poke_byte(c.gpr[psx::A0] + i, peek_byte(c.gpr[psx::A1] + i));
                            },
                            {}, {}, false});
        stub(WHOLE_UNITS, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(static_cast<int32_t>(c.gpr[psx::A0]) / 256); },
                           {}, {}, false});
        poke(OBJECT + 0x30, EXTENT);
    }
    uint32_t reached(int32_t y, int16_t extent, uint32_t limit)
    {
        poke(OBJECT + 0x14, static_cast<uint32_t>(y));
        // EXTENT + 6 is an odd address, so the signed half is written byte by byte, low byte
        // first.
        poke_byte(EXTENT + 6, static_cast<uint16_t>(extent) & 0xFF);
        poke_byte(EXTENT + 7, static_cast<uint16_t>(extent) >> 8);
        return run(HEIGHT_REACHED, {OBJECT, limit});
    }
};

TEST_F(HeightTest, YLessHalfTheExtentAgainstTheLimit)
{
    // The limit's low half is compared as signed: 0x1FFFF reads as -1, which extent 2 (0 - 1)
    // reaches and extent 4 (0 - 2) does not.
    struct Case {
        int32_t y;
        int16_t extent;
        uint32_t limit, v0;
    } cases[] = {
        {100 * 256, 40, 80, 1},  {100 * 256, 40, 81, 0},   // equal reaches, one more does not
        {10 * 256, -3, 12, 1},   {10 * 256, -3, 13, 0},    // -3 >> 1 = -2: y + 2
        {-0x180, 0, 0xFFFF, 1},  {-0x180, 0, 0xFFFE, 1},   // y = -1 (toward zero), not -2
        {-0x180, 0, 0, 0},
        {0, 2, 0x1FFFF, 1},      {0, 4, 0x1FFFF, 0},       // only the low half of the limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(reached(c.y, c.extent, c.limit), c.v0) << c.y << " " << c.extent << " " << c.limit;
    EXPECT_EQ(calls_to(COPY_8_BYTES)[0].a[1], EXTENT);
}

class InputConditionTest : public MatchTest {
protected:
    std::vector<uint32_t> holds{0, 0, 0};  // conditions 0x25, 0x26, 0x27
    void SetUp() override
    {
        MatchTest::SetUp();
        stub(SIDE_CONDITION, {[this](CPUState& c) { c.gpr[psx::V0] = holds.at(c.gpr[psx::A1] - 0x25); }, {}, {}, false});
    }
};

TEST_F(InputConditionTest, PhaseSelectsTheConditionAndFlipsOnSuccess)
{
    // Phase zero tests 0x26 for 1 point, a nonzero phase tests 0x25 for 3, and 0x27 adds 1 in
    // either. Only the first of the two flips the phase, by complementing it: 0x5A with 0x25
    // holding gives 3 and 0xA5, while 0xFF with only 0x27 of its pair gives 1 and stays.
    struct Case {
        uint32_t phase;
        std::vector<uint32_t> holds;
        uint32_t count, phase_after;
        std::vector<uint32_t> tested;
    } cases[] = {
        {0x00, {1, 1, 1}, 2, 0xFF, {0x26, 0x27}}, {0x00, {1, 0, 0}, 0, 0x00, {0x26, 0x27}},
        {0xFF, {1, 0, 1}, 4, 0x00, {0x25, 0x27}}, {0xFF, {0, 1, 1}, 1, 0xFF, {0x25, 0x27}},
        {0x5A, {1, 0, 0}, 3, 0xA5, {0x25, 0x27}}, {0x00, {0, 1, 0}, 1, 0xFF, {0x26, 0x27}},
    };
    for (const Case& c : cases) {
        for (uint32_t side : {0u, 1u}) {
            holds = c.holds;
            calls.clear();
            poke_byte(PHASE0 + side, c.phase);
            // The filler shows that a count of 0 is really stored.
            poke_byte(COUNT0 + side, 0x77);
            snapshot_ram();
            EXPECT_EQ(run(COUNT_INPUT_CONDITIONS, {side}), c.count) << c.phase;
            EXPECT_EQ(peek_byte(COUNT0 + side), c.count);
            EXPECT_EQ(peek_byte(PHASE0 + side), c.phase_after) << c.phase;
            ASSERT_EQ(calls.size(), c.tested.size());
            for (size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(calls[i].a[0], side);
                EXPECT_EQ(calls[i].a[1], c.tested[i]);
            }
            expect_only_changed({{PHASE0 + side, 1}, {COUNT0 + side, 1}, {STACK - 0x20, 0x20}});
        }
    }
}

TEST_F(InputConditionTest, EvaluationOffGivesZerosFromPhaseZero)
{
    holds = {1, 0, 0};  // only 0x25 holds while the side's conditions are off
    poke_byte(PHASE0, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run(COUNT_INPUT_CONDITIONS, {0}), 0u);
    // From a nonzero phase 0x25 succeeds once for 3 and flips the phase to zero, where 0x26 fails
    // and nothing flips it back.
    poke_byte(PHASE0, 0xFF);
    EXPECT_EQ(run(COUNT_INPUT_CONDITIONS, {0}), 3u);
    EXPECT_EQ(peek_byte(PHASE0), 0u);
    EXPECT_EQ(run(COUNT_INPUT_CONDITIONS, {0}), 0u);
}

TEST_F(InputConditionTest, ResetClearsBothBytesOfTheSide)
{
    // Little-endian bytes: side 1 owns 0x22 (phase) and 0x44 (count), so 0x11 and 0x33 must
    // survive.
    poke_words(PHASE0, {0x44332211});
    snapshot_ram();
    run(RESET_INPUT_CONDITIONS, {1});
    EXPECT_EQ(peek(PHASE0), 0x00330011u);
    expect_only_changed({{PHASE0 + 1, 1}, {COUNT0 + 1, 1}});
}

} // namespace
