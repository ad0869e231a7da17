/*
 * Runs the per-frame match update with its callees replaced by stubs, then checks the order of
 * calls, their arguments and the memory left behind. SetUp installs two kinds of stub: empty ones
 * that just log the call, and small models that compute a result from registers, emulated memory
 * or the fixture's fields. Tests steer a frame through those fields and through poked memory, call
 * frame(), and compare both sides' records. The call log grows across frames, so tests that count
 * calls per case clear it first.
 */
#include "match_test.h"

#include <vector>

namespace {

using namespace match_test;

// Paired addresses name the same structure for side 0 and side 1. The distance between the two is
// the structure's stride, for example 0x2D0 from SR0 to SR1 and 0xAC from SE0 to SE1.
constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, IR0 = 0x80088DE0, IR1 = 0x80088F08;
constexpr uint32_t OBJ0 = 0x80089030, OBJ1 = 0x8008912C, SE0 = 0x80091270, SE1 = 0x8009131C;
constexpr uint32_t OT0 = 0x800913C8, OT1 = 0x800919C8, DISTANCE = 0x80091FC8, FREEZE_HALF = 0x8007BB5C;

constexpr uint32_t ROUND_JUDGEMENT = 0x80036B24, SIDE_X = 0x800367C8, DISTANCE_ESTIMATE = 0x800217AC,
                   DISTANCE_CLASS = 0x800367A0, READ_PADS = 0x8001BD44, MAP_PADS = 0x8001C7C0,
                   STEP_FREEZE = 0x80046298, COPY_INPUT_CODE = 0x8001C720, CLEAR_CONTACTS = 0x800329E0,
                   CONTACT_STEP = 0x80032CB4, TABLE_HITS = 0x80032EB0, SIDE_HITS = 0x800334A0,
                   REACTION_STEP = 0x80033F98, EMPTY_STEP = 0x80035058, PROXIMITY_BOX = 0x800310F0,
                   PROXIMITY_TEST = 0x800311B0, FREEZE_FLAG = 0x8004630C, SET_INPUT_BIT_1 = 0x8001C660,
                   SET_INPUT_BIT_0 = 0x8001C598, FREEZE_STEPS = 0x80033D28;

class FrameUpdateTest : public MatchTest {
protected:
    uint32_t codes[2] = {0, 0};      // sequence matcher results per side
    // Returned by the SIDE_CONDITION stub for condition number 46, indexed by side; other
    // condition numbers give 0.
    uint32_t condition46[2] = {0, 0};
    uint32_t freeze_flag = 0;

    void SetUp() override
    {
        MatchTest::SetUp();
        // Reads the flag halfword at +0x30 of the record whose address is in A0, so a test changes
        // the flag stubs' answers by poking that halfword.
        auto flags = [](const CPUState& c) { return peek_half(c.gpr[psx::A0] + 0x30); };
        for (uint32_t a : {ROUND_JUDGEMENT, READ_PADS, MAP_PADS, STEP_FREEZE, COPY_INPUT_CODE, CLEAR_CONTACTS,
                           CONTACT_STEP, TABLE_HITS, SIDE_HITS, REACTION_STEP, EMPTY_STEP, PROXIMITY_BOX,
                           PROXIMITY_TEST, SET_INPUT_BIT_1, SET_INPUT_BIT_0, FREEZE_STEPS})
            stub(a, {});
        // Positions are held in 1/256 units; the signed division rounds toward zero, so 100 * 256
        // comes back as 100.
        stub(SIDE_X, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(static_cast<int32_t>(peek(c.gpr[psx::A0] + 0x10)) / 256); }, {}, {}, false});
        stub(WHOLE_UNITS, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(static_cast<int32_t>(c.gpr[psx::A0]) / 256); }, {}, {}, false});
        // Computes (dx² + dy²) / (|dx| + |dy|). With dy 0 this is simply |dx|: positions 100 and
        // 160 give 3600 / 60 = 60. A zero sum is answered with 0 because the division would
        // otherwise be by zero.
        stub(DISTANCE_ESTIMATE, {[](CPUState& c) {
                                     const int32_t dx = int32_t(c.gpr[psx::A0] - c.gpr[psx::A2]), dy = int32_t(c.gpr[psx::A1] - c.gpr[psx::A3]);
                                     const int32_t s = std::abs(dx) + std::abs(dy);
                                     c.gpr[psx::V0] = s ? uint32_t((dx * dx + dy * dy) / s) : 0;
                                 },
                                 {}, {}, false});
        // Compares the distance in A0 with the near limit in A3 and then the far limit in A2. Both
        // limits are inclusive, and anything beyond the far one is class 4.
        stub(DISTANCE_CLASS, {[](CPUState& c) {
                                  const int32_t d = int32_t(c.gpr[psx::A0]);
                                  c.gpr[psx::V0] = d <= int32_t(c.gpr[psx::A3]) ? 1 : d <= int32_t(c.gpr[psx::A2]) ? 2 : 4;
                              },
                              {}, {}, false});
        stub(MATCH_SEQUENCE, {[this](CPUState& c) { c.gpr[psx::V0] = codes[c.gpr[psx::A0]]; }, {}, {}, false});
        stub(FLAG_BIT_40, {[flags](CPUState& c) { c.gpr[psx::V0] = (flags(c) & 0x40) != 0; }, {}, {}, false});
        stub(FLAG_BIT_1_NOT_8, {[flags](CPUState& c) { c.gpr[psx::V0] = (flags(c) & 9) == 1; }, {}, {}, false});
        // The halfword is sign-extended, so 0xFFFF reads as -1, the value these tests use for no
        // freeze running.
        stub(FREEZE_COUNTDOWN, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(int32_t(int16_t(peek_half(FREEZE_HALF)))); }, {}, {}, false});
        stub(SIDE_CONDITION, {[this](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A1] == 46 ? condition46[c.gpr[psx::A0]] : 0; }, {}, {}, false});
        stub(FREEZE_FLAG, {[this](CPUState& c) { c.gpr[psx::V0] = freeze_flag; }, {}, {}, false});
        poke_half(FREEZE_HALF, 0xFFFF);
        poke(OBJ0 + 0x10, 100 * 256);
        poke(OBJ1 + 0x10, 160 * 256);
        // Gives both records the same class limits, so one distance yields the same class on each
        // side. They arrive at DISTANCE_CLASS as A1, A2 and A3.
        for (uint32_t sr : {SR0, SR1}) {
            poke(sr + 0x2A8, 0x7FFFFFFF);
            poke(sr + 0x2AC, 0xD200);
            poke(sr + 0x2B0, 0x9FFF);
        }
    }
    void frame() { run(MATCH_FRAME_UPDATE); }
};

TEST_F(FrameUpdateTest, CallLogOfOneFrame)
{
    // The freeze branch must be taken for the FREEZE_STEPS calls at the end of the log to appear.
    freeze_flag = 1;
    // Nonzero values make the clearing visible when these bytes are read again after the frame.
    for (uint32_t sr : {SR0, SR1})
        for (uint32_t off : {0x2BBu, 0x2BCu, 0x2C4u})
            poke_byte(sr + off, 9);
    frame();
    // In this table ~0u means the argument is not compared, either because the callee takes none
    // there or because its value is of no interest.
    struct Expected {
        uint32_t address, a0, a1;
    } expected[] = {
        {ROUND_JUDGEMENT, SR0, SR1}, {SIDE_X, OBJ0, SR0}, {SIDE_X, OBJ1, SR1}, {WHOLE_UNITS, 0, ~0u},
        {WHOLE_UNITS, 0, ~0u}, {DISTANCE_ESTIMATE, 100, 0}, {DISTANCE_CLASS, 60 * 256, 0x7FFFFFFF},
        {DISTANCE_CLASS, 60 * 256, 0x7FFFFFFF}, {READ_PADS, IR0, IR1}, {MAP_PADS, IR0, 0},
        {MATCH_SEQUENCE, 0, ~0u}, {FLAG_BIT_40, SR0, ~0u}, {FREEZE_COUNTDOWN, ~0u, ~0u},
        {MATCH_SEQUENCE, 1, ~0u}, {FLAG_BIT_40, SR1, ~0u}, {FREEZE_COUNTDOWN, ~0u, ~0u},
        {FLAG_BIT_40, SR0, ~0u}, {FLAG_BIT_40, SR1, ~0u}, {STEP_FREEZE, ~0u, ~0u},
        {SIDE_CONDITION, 0, 46}, {SIDE_CONDITION, 1, 46},
        {CLEAR_CONTACTS, SE0 + 0x30, 1}, {CLEAR_CONTACTS, SE1 + 0x30, 1}, {CLEAR_CONTACTS, OT0 + 0x100, 64},
        {CLEAR_CONTACTS, OT1 + 0x100, 64}, {CONTACT_STEP, OT0, OT1}, {TABLE_HITS, SE0, OT1}, {TABLE_HITS, SE1, OT0},
        {SIDE_HITS, SE0, SE1}, {SIDE_HITS, SE1, SE0}, {REACTION_STEP, SE0, ~0u}, {REACTION_STEP, SE1, ~0u},
        {EMPTY_STEP, OT0, ~0u}, {EMPTY_STEP, OT1, ~0u}, {PROXIMITY_BOX, 0, ~0u}, {PROXIMITY_BOX, 1, ~0u},
        {PROXIMITY_TEST, 0, 1}, {PROXIMITY_TEST, 1, 0}, {FREEZE_FLAG, ~0u, ~0u},
        {SET_INPUT_BIT_1, IR0, 1}, {SET_INPUT_BIT_0, IR0, 1}, {SET_INPUT_BIT_1, IR1, 1}, {SET_INPUT_BIT_0, IR1, 1},
        {FREEZE_STEPS, SE0, ~0u}, {FREEZE_STEPS, SE1, ~0u},
    };
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        // Masking drops the MIPS segment bits, so a routine matches whichever mirror of its
        // address was logged.
        EXPECT_EQ(calls[i].address & 0x1FFFFFFF, expected[i].address & 0x1FFFFFFF) << i;
        if (expected[i].a0 != ~0u) {
            EXPECT_EQ(calls[i].a[0], expected[i].a0) << i;
        }
        if (expected[i].a1 != ~0u) {
            EXPECT_EQ(calls[i].a[1], expected[i].a1) << i;
        }
    }
    EXPECT_EQ(calls[0].a[2], OBJ0);
    EXPECT_EQ(calls[0].a[3], OBJ1);
    // Entry 6 is the first DISTANCE_CLASS call; its last two arguments must be the far and near
    // limits that SetUp poked.
    EXPECT_EQ(calls[6].a[2], 0xD200u);
    EXPECT_EQ(calls[6].a[3], 0x9FFFu);
    for (uint32_t sr : {SR0, SR1})
        for (uint32_t off : {0x2BBu, 0x2BCu, 0x2C4u})
            EXPECT_EQ(peek_byte(sr + off), 0u);
    EXPECT_EQ(peek(DISTANCE), 60u);
}

TEST_F(FrameUpdateTest, DistanceClassFromTheRawXDifference)
{
    // The difference is taken in 1/256 units without its sign, and the cases sit on the limits:
    // 0x9FFF is still class 1, 0xA000 is class 2, 0xD200 is still class 2 and 0xD201 is class 4.
    struct Case {
        int32_t x0, x1;
        uint32_t cls;
    } cases[] = {{0, 0x9FFF, 1}, {0xA000, 0, 2}, {0, 0xD1FF, 2}, {0xD1FF + 1, 0, 2}, {0, 0xD201, 4}, {-0x10000, 0x10000, 4}};
    for (const Case& c : cases) {
        poke(OBJ0 + 0x10, uint32_t(c.x0));
        poke(OBJ1 + 0x10, uint32_t(c.x1));
        frame();
        EXPECT_EQ(peek_byte(SR0 + 0x2B6), c.cls) << c.x0 << " " << c.x1;
        EXPECT_EQ(peek_byte(SR1 + 0x2B6), c.cls);
    }
    // Same adjusted position: distance 0.
    poke(OBJ0 + 0x10, 0x1000);
    poke(OBJ1 + 0x10, 0x1000);
    frame();
    EXPECT_EQ(peek(DISTANCE), 0u);
}

TEST_F(FrameUpdateTest, SequenceCodesKeptOrCleared)
{
    // An ordinary code such as 7 is kept as current unless flag 0x40 or a running freeze blocks
    // it, yet it is still remembered as last. Codes 15 and 16 pass through either block. Code 0
    // clears the current code but leaves the old last value, 0x33.
    struct Case {
        uint32_t code;
        bool flag40, freeze;
        uint32_t current, last;
    } cases[] = {
        {7, false, false, 7, 7}, {7, true, false, 0, 7}, {7, false, true, 0, 7}, {15, true, true, 15, 15},
        {16, true, false, 16, 16}, {0, false, false, 0, 0x33},
    };
    for (const Case& c : cases) {
        codes[0] = codes[1] = c.code;
        for (uint32_t sr : {SR0, SR1})
            poke_half(sr + 0x30, c.flag40 ? 0x40 : 0);
        poke_half(FREEZE_HALF, c.freeze ? 5 : 0xFFFF);
        for (uint32_t se : {SE0, SE1}) {
            poke(se + 0x4C, 0x22);
            poke(se + 0x50, 0x33);
        }
        frame();
        for (uint32_t se : {SE0, SE1}) {
            EXPECT_EQ(peek(se + 0x4C), c.current) << c.code << " " << c.flag40 << c.freeze;
            EXPECT_EQ(peek(se + 0x50), c.last) << c.code;
        }
    }
}

TEST_F(FrameUpdateTest, InputCodeCopyNeedsFlagClearAndConditionsOn)
{
    struct Case {
        bool flag40;
        uint32_t on, copies;
    } cases[] = {{false, 1, 1}, {false, 0, 0}, {true, 1, 0}};
    for (const Case& c : cases) {
        calls.clear();
        // Conditions are varied on side 1 alone, so the single copy expected must carry that
        // side's addresses.
        poke_half(SR1 + 0x30, c.flag40 ? 0x40 : 0);
        poke_byte(IR1 + 0x123, c.on);
        frame();
        const auto copies = calls_to(COPY_INPUT_CODE);
        ASSERT_EQ(copies.size(), c.copies);
        if (c.copies) {
            EXPECT_EQ(copies[0].a[0], IR1);
            EXPECT_EQ(copies[0].a[1], SR1);
        }
    }
}

TEST_F(FrameUpdateTest, GuardMasks)
{
    // The sentinel 0xABCD survives when no rule writes the mask. Condition 46 gives 0x0400 and the
    // direction rule 0x0800, but flags 1 turn either into 0x1000. Flags 9 do not, since the
    // FLAG_BIT_1_NOT_8 stub wants bit 1 set with bit 8 clear.
    struct Case {
        uint32_t countdown, cond46, direction, flags, mask, bits;
    } cases[] = {
        {0, 0, 0, 0, 0x0000, 0x00},        {5, 0, 0, 0, 0xABCD, 0x00},        // kept while +0x13A runs
        {0, 1, 0, 0, 0x0400, 0x04},        {0, 1, 0, 1, 0x1000, 0x04},
        {0, 2, 0, 0, 0x0000, 0x00},        // condition 46 must return exactly 1
        {5, 0, 0xC000, 0, 0x0800, 0x40},   {5, 0, 0xC000, 1, 0x1000, 0x40},
        {5, 0, 0xC001, 0, 0xABCD, 0x00},   // only the exact half counts
        {0, 1, 0xC000, 0, 0x0800, 0x44},   // both: the direction rule stands
        {0, 1, 0xC000, 9, 0x0800, 0x44},
    };
    for (const Case& c : cases) {
        for (uint32_t s : {0u, 1u}) {
            const uint32_t sr = s ? SR1 : SR0, se = s ? SE1 : SE0, ir = s ? IR1 : IR0;
            poke_byte(sr + 0x13A, c.countdown);
            poke_half(sr + 0x30, c.flags);
            // Preset so the test can see that the rules OR their bits in: with both rules active,
            // 0x80 becomes 0xC4.
            poke_byte(sr + 0x147, 0x80);
            poke_half(ir + 8, c.direction);
            poke_half(se + 0x48, 0xABCD);
            condition46[s] = c.cond46;
        }
        frame();
        for (uint32_t s : {0u, 1u}) {
            EXPECT_EQ(peek_half((s ? SE1 : SE0) + 0x48), c.mask) << c.countdown << " " << c.cond46 << " " << std::hex << c.direction;
            EXPECT_EQ(peek_byte((s ? SR1 : SR0) + 0x147), 0x80 | c.bits);
        }
    }
}

TEST_F(FrameUpdateTest, FreezeLocksBothInputRecords)
{
    // Filling the halves with ones shows which are zeroed and which are left alone by the freeze.
    for (uint32_t ir : {IR0, IR1})
        for (uint32_t off = 0; off < 0x14; off += 2)
            poke_half(ir + off, 0xFFFF);
    freeze_flag = 0;
    frame();
    EXPECT_EQ(count(FREEZE_STEPS), 0u);
    EXPECT_EQ(peek_half(IR0 + 8), 0xFFFFu);
    freeze_flag = 1;
    frame();
    EXPECT_EQ(count(FREEZE_STEPS), 2u);
    for (uint32_t ir : {IR0, IR1})
        for (uint32_t off = 0; off < 0x14; off += 2) {
            // Offsets 2, 4 and 0xC must keep their contents while a freeze locks input.
            const bool cleared = off == 0 || off == 6 || off == 8 || off == 0xA || off == 0xE || off == 0x10 || off == 0x12;
            EXPECT_EQ(peek_half(ir + off), cleared ? 0u : 0xFFFFu) << std::hex << ir << " " << off;
        }
}

} // namespace
