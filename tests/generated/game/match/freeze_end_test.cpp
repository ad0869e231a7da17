/*
 * Runs the per-side freeze routine frame by frame and checks how a freeze resolves from the codes
 * each side enters. SetUp models the small accessors it calls, so flags, counters and outcomes
 * live in emulated memory and carry over from one call to the next. Side 1 is the freezing side
 * and side 0 the other. frames() feeds in codes while counting the freeze halfword down to 0, and
 * tests then read the results that the last frame settles.
 */
#include "match_test.h"

namespace {

using namespace match_test;

// The same address that the frame update test stubs as FREEZE_STEPS; here the real routine runs.
constexpr uint32_t FREEZE_END = 0x80033D28;
constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, IR0 = 0x80088DE0, IR1 = 0x80088F08, SE0 = 0x80091270,
                   SE1 = 0x8009131C, OBJ0 = 0x80089030, OBJ1 = 0x8008912C;
constexpr uint32_t FREEZE_HALF = 0x8007BB5C, FREEZE_FLAG = 0x8007BFB0, FREEZING_SIDE = 0x8007BFB1,
                   FIRST_MARK = 0x8007BFB2, COUNTER_BYTES = 0x8007BEDA, FREEZE_BYTES = 0x8007BEDC,
                   OUTCOME_BYTES = 0x8007BEDE, MATCH_BYTE = 0x80091FD1;

class FreezeEndTest : public MatchTest {
protected:
    // Models a pair of per-side byte accessors: A0 is the side index added to the base, and a
    // store takes the byte from A1.
    void byte_stub(uint32_t address, uint32_t base, bool store)
    {
        if (store)
            stub(address, {[base](CPUState& c) { poke_byte(base + c.gpr[psx::A0], c.gpr[psx::A1]); }, {}, {}, false});
        else
            stub(address, {[base](CPUState& c) { c.gpr[psx::V0] = peek_byte(base + c.gpr[psx::A0]); }, {}, {}, false});
    }
    void SetUp() override
    {
        MatchTest::SetUp();
        byte_stub(0x80036280, COUNTER_BYTES, true);
        byte_stub(0x80036294, COUNTER_BYTES, false);
        byte_stub(0x800362AC, FREEZE_BYTES, true);
        byte_stub(0x800362C0, FREEZE_BYTES, false);
        byte_stub(0x800362D8, OUTCOME_BYTES, true);
        // Answers 1 while the byte at +0x254 is zero in both records; one nonzero byte is enough
        // to make it 0.
        stub(0x80036304, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(SR0 + 0x254) == 0 && peek_byte(SR1 + 0x254) == 0; }, {}, {}, false});
        stub(0x80036A7C, {[](CPUState& c) { poke_byte(MATCH_BYTE, c.gpr[psx::A0]); }, {}, {}, false});
        stub(0x800196E8, {[](CPUState& c) { poke_half(c.gpr[psx::A0] + 0x30, peek_half(c.gpr[psx::A0] + 0x30) | 0x40); }, {}, {}, false});
        // One stub for each of the two bits in the word at +0x11C. An A1 of 1 sets the bit and any
        // other value clears it, leaving the rest of the word alone.
        for (uint32_t bit : {0u, 1u})
            stub(bit ? 0x8001C660 : 0x8001C598, {[bit](CPUState& c) {
                                                      const uint32_t w = peek(c.gpr[psx::A0] + 0x11C);
                                                      poke(c.gpr[psx::A0] + 0x11C, c.gpr[psx::A1] == 1 ? w | (1u << bit) : w & ~(1u << bit));
                                                  },
                                                  {}, {}, false});
        stub(0x8004605C, {[](CPUState& c) { poke_byte(FIRST_MARK, c.gpr[psx::A0]); }, {}, {}, false});
        stub(0x80046068, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(FIRST_MARK); }, {}, {}, false});
        stub(0x8004630C, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(FREEZE_FLAG); }, {}, {}, false});
        stub(0x80046318, {[](CPUState& c) { c.gpr[psx::V0] = int16_t(peek_half(FREEZE_HALF)) > 0; }, {}, {}, false});
        stub(0x80046388, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(FREEZING_SIDE); }, {}, {}, false});
        // Each entry leads to its object at +0x2C, and the object's byte at +0x58 gives the side
        // number.
        poke(SE0 + 0x2C, OBJ0);
        poke(SE1 + 0x2C, OBJ1);
        poke_byte(OBJ0 + 0x58, 0);
        poke_byte(OBJ1 + 0x58, 1);
        poke_byte(COUNTDOWN_ENABLE, 1);
        poke(COUNTDOWN, 0);
        poke_byte(FREEZING_SIDE, 1);  // side 1 froze
        poke_byte(FREEZE_FLAG, 1);
        poke_half(SR1, 100);
        poke_half(OBJ0 + 0x46, 425);
        // Both input bits start set, so a result of 0 proves that the routine cleared them.
        for (uint32_t ir : {IR0, IR1})
            poke(ir + 0x11C, 3);
    }
    // Freeze frames with the half at each value; codes[i] are put into (SE0, SE1) +0x4C first.
    void frames(std::initializer_list<std::pair<uint32_t, uint32_t>> codes)
    {
        // The last pair must run with the halfword at 0, so it starts at one less than the number
        // of pairs: four pairs give 3, 2, 1, 0.
        int16_t half = int16_t(codes.size() - 1);
        for (const auto& [c0, c1] : codes) {
            poke_half(FREEZE_HALF, uint16_t(half--));
            poke(SE0 + 0x4C, c0);
            poke(SE1 + 0x4C, c1);
            // Side 0 runs before side 1 in each frame, the order in which the frame update calls
            // the routine.
            run(FREEZE_END, {SE0});
            run(FREEZE_END, {SE1});
        }
    }
};

TEST_F(FreezeEndTest, FirstFrameMarkAndReactionCodes)
{
    poke_half(SE1 + 0x3A, 0xFF);
    frames({{0, 0}, {0, 0}});
    EXPECT_EQ(peek_byte(FIRST_MARK), 1u);
    EXPECT_EQ(peek_half(SE1 + 0x3A), 0x1Fu);  // 0x20 at the start; no code 16: 0x1F at the end
    EXPECT_EQ(peek_byte(OUTCOME_BYTES + 1), 2u);
}

TEST_F(FreezeEndTest, OutcomeRows)
{
    // The f_ columns belong to side 1 and the o_ columns to side 0. code16 is the freezer entering
    // 16, code15 the other side entering 15. Where a row expects 0x77, 0x99 or 0xEE, the routine
    // must leave the preset value alone. With 16 alone, a freezer life of 100 leaves side 0 at
    // 0x77 and variant 425, while life 0 gives 0x1F and variant 0.
    struct Case {
        bool code16, code15;
        int16_t freezer_life;
        uint32_t f_code, f_outcome, o_code, f_result, o_result, f_bits, o_bits, match_byte, variant;
    } cases[] = {
        {true, true, 100, 0x22, 1, 0x24, 1, 1, 0, 0, 0xEE, 425},
        {true, false, 100, 0x22, 1, 0x77, 0, 0, 3, 3, 1, 425},
        {true, false, 0, 0x22, 1, 0x1F, 0, 0, 3, 3, 1, 0},
        {false, true, 100, 0x1F, 2, 0x24, 0x99, 1, 0, 0, 0xEE, 425},
        {false, false, 100, 0x1F, 2, 0x1F, 0x99, 0x99, 0, 0, 0xEE, 425},
    };
    for (const Case& c : cases) {
        // The state a freeze start leaves.
        poke_byte(FIRST_MARK, 0);
        for (uint32_t s : {0u, 1u}) {
            poke_byte(COUNTER_BYTES + s, 0);
            poke_byte(FREEZE_BYTES + s, 0);
            poke_byte(OUTCOME_BYTES + s, 0);
        }
        for (uint32_t ir : {IR0, IR1})
            poke(ir + 0x11C, 3);
        poke_half(SR0 + 0x30, 0);
        poke_half(SR1 + 0x30, 0);
        poke_half(OBJ0 + 0x46, 425);
        poke_half(SR1, uint16_t(c.freezer_life));
        poke_byte(MATCH_BYTE, 0xEE);
        poke_byte(SR0 + 0x2BD, 0x99);
        poke_byte(SR1 + 0x2BD, 0x99);
        // A code sent in the final frame, when the halfword is 0, comes too late: the row with
        // neither code in the middle frames still ends with outcome 2, although 15 and 16 arrive
        // at the end.
        poke_half(SE0 + 0x3A, 0x77);
        // Codes in a middle frame; the other side's 16 and the freezer's 15 do nothing.
        frames({{16, 15}, {c.code15 ? 15 : 0, c.code16 ? 16 : 0}, {0, 0}, {15, 16}});
        EXPECT_EQ(peek_half(SE1 + 0x3A), c.f_code) << c.code16 << c.code15;
        EXPECT_EQ(peek_byte(OUTCOME_BYTES + 1), c.f_outcome);
        EXPECT_EQ(peek_half(SE0 + 0x3A), c.o_code) << c.code16 << c.code15 << " " << c.freezer_life;
        EXPECT_EQ(peek_byte(SR1 + 0x2BD), c.f_result) << c.code16 << c.code15;
        EXPECT_EQ(peek_byte(SR0 + 0x2BD), c.o_result) << c.code16 << c.code15;
        EXPECT_EQ(peek(IR1 + 0x11C), c.f_bits) << c.code16 << c.code15;
        EXPECT_EQ(peek(IR0 + 0x11C), c.o_bits) << c.code16 << c.code15;
        EXPECT_EQ(peek_byte(MATCH_BYTE), c.match_byte);
        EXPECT_EQ(peek_half(OBJ0 + 0x46), c.variant);
        // Flag 0x40 goes onto both records just in the case where the freezer's 16 was not
        // answered by a 15.
        const bool flagged = c.code16 && !c.code15;
        EXPECT_EQ(peek_half(SR0 + 0x30) & 0x40, flagged ? 0x40u : 0u);
        EXPECT_EQ(peek_half(SR1 + 0x30) & 0x40, flagged ? 0x40u : 0u);
        // The last frame cleared the input codes.
        EXPECT_EQ(peek(SE0 + 0x4C), 0u);
        EXPECT_EQ(peek(SE1 + 0x50), 0u);
    }
}

TEST_F(FreezeEndTest, CountdownWordHoldsTheSteps)
{
    // A running countdown keeps the first-frame mark from being set and the freezer's 16 from
    // being counted.
    poke(COUNTDOWN, 5);
    poke_byte(SR0 + 0x22, 7);
    frames({{0, 16}, {0, 0}});
    EXPECT_EQ(peek_byte(FIRST_MARK), 0u);
    EXPECT_EQ(peek_byte(FREEZE_BYTES + 1), 0u);
    EXPECT_EQ(peek_byte(SR0 + 0x22), 7u);
    EXPECT_EQ(peek(SE1 + 0x4C), 0u);  // still cleared in the last frame
}

TEST_F(FreezeEndTest, MotionStartedGivesTheOtherSide0x23)
{
    // A nonzero byte here makes the 0x80036304 stub answer 0, and that sends side 0 to code 0x23.
    poke_byte(SR1 + 0x254, 1);
    poke_byte(SR0 + 0x22, 7);
    poke_half(FREEZE_HALF, 5);
    run(FREEZE_END, {SE0});
    EXPECT_EQ(peek_half(SE0 + 0x3A), 0x23u);
    // Cleared from 7, in contrast to the previous test, where the running countdown preserved it.
    EXPECT_EQ(peek_byte(SR0 + 0x22), 0u);
}

} // namespace
