/*
 * Tests how a computer player's situation number is chosen from both sides' state. A Situation
 * lists the inputs, with defaults that lead to number 4, and decide() writes them into the two
 * side records, the other side's object and the control record before running the routine. Stubs
 * answer the flag questions from the planted flag halves, so a row only needs to set bits. The
 * control record's latches and counter are not reset by decide(), which the last test uses to
 * follow them over several calls.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t RECORD = 0x80095DD0, OBJECTS = 0x80089030;
constexpr uint32_t FLAG_TEST_A = 0x80019750, FLAG_TEST_B = 0x800197A4, FLAG_BIT_100 = 0x80019818,
                   FLAG_BIT_80 = 0x8001980C, REINIT_RECORD = 0x80054D90, RETURNING_TEXT = 0x80019C10;
constexpr uint32_t FREEZE_RUNNING_BYTE = 0x8007BFB0, FREEZE_SIDE_BYTE = 0x8007BFB1;
constexpr uint32_t FRAME_RECORD = 0x800A3000;

uint16_t flags(uint32_t r) { return static_cast<uint16_t>(RoutineTest::peek_half(r + 0x30)); }

// attack is the result the stubbed attribute test gives, and box_flags goes into the other side's
// object. previous is the situation number already in the control record, which decides whether a
// special situation counts as new.
struct Situation {
    const char* what;
    uint8_t distance = 1;
    uint16_t own_flags = 0, other_flags = 0;
    uint32_t attack = 0, box_flags = 0;
    uint8_t state_bits = 0, other_busy = 0, contact = 0, contact_kind = 0, own_busy = 0;
    uint8_t freeze = 0, freeze_side = 0;
    uint16_t previous = 0;
    uint32_t expected = 0;
};

class CpuDecisionTest : public CharactersTest {
protected:
    void SetUp() override
    {
        CharactersTest::SetUp();
        // Bit 1 must be set and bit 8 clear: flags 1 or 7 pass, 9 does not.
        stub(FLAG_TEST_A, {[](CPUState& c) { c.gpr[psx::V0] = (flags(c.gpr[psx::A0]) & 9) == 1; }, {}, {}, false});
        // Both bits 2 and 4 are needed, so 6 passes while 2 or 4 alone fails.
        stub(FLAG_TEST_B, {[](CPUState& c) { c.gpr[psx::V0] = (flags(c.gpr[psx::A0]) & 6) == 6; }, {}, {}, false});
        stub(FLAG_BIT_8, {[](CPUState& c) { c.gpr[psx::V0] = (flags(c.gpr[psx::A0]) & 8) != 0; }, {}, {}, false});
        stub(FLAG_BIT_100, {[](CPUState& c) { c.gpr[psx::V0] = (flags(c.gpr[psx::A0]) >> 8) & 1; }, {}, {}, false});
        stub(FLAG_BIT_80, {[](CPUState& c) { c.gpr[psx::V0] = (flags(c.gpr[psx::A0]) >> 7) & 1; }, {}, {}, false});
        stub(REINIT_RECORD, {});
        stub(RETURNING_TEXT, {});
    }

    // Plants one situation as seen from the given side, runs the decision on it and returns the
    // number. own_ fields go to that side's record and other_ fields to the opposite one.
    uint32_t decide(const Situation& s, uint32_t side = 0)
    {
        const uint32_t own = side_record(side), other = side_record(1 - side), obj = OBJECTS + 0xFC * (1 - side);
        poke_byte(own + 0x2B6, s.distance);
        // A value that matches no row's distance class, so the check after the call proves that
        // the routine copied the current class here.
        poke_byte(own + 0x2B7, 0x77);
        poke_half(own + 0x30, s.own_flags);
        poke_half(other + 0x30, s.other_flags);
        poke_byte(own + 0x147, s.state_bits);
        poke_byte(other + 0x22, s.other_busy);
        poke_byte(own + 0x2BB, s.contact);
        poke_byte(own + 0x2BC, s.contact_kind);
        poke_byte(own + 0x22, s.own_busy);
        poke(obj + 0x3C, FRAME_RECORD);
        poke(obj + 0x6C, s.box_flags);
        poke(FRAME_RECORD, 0xABCD1234);
        poke_byte(FREEZE_RUNNING_BYTE, s.freeze);
        poke_byte(FREEZE_SIDE_BYTE, s.freeze_side);
        poke_half(RECORD + 0x10, s.previous);
        stub_result(ATTRIBUTE_TEST, s.attack);
        // Call counts read after decide() therefore cover that one decision only.
        calls.clear();
        const uint32_t n = run(DECIDE_SITUATION, side, RECORD);
        EXPECT_EQ(peek_byte(own + 0x2B7), s.distance) << s.what;
        return n;
    }
};

TEST_F(CpuDecisionTest, SituationNumbers)
{
    std::vector<Situation> cases;
    // Starts every row from the defaults, so an edit names just what differs and no row inherits
    // from the one before.
    auto add = [&](const char* what, auto edit, uint32_t expected) {
        Situation s;
        s.what = what;
        edit(s);
        s.expected = expected;
        cases.push_back(s);
    };
    add("class 1", [](Situation&) {}, 4);
    add("class 3", [](Situation& s) { s.distance = 3; }, 4);
    add("class 2", [](Situation& s) { s.distance = 2; }, 5);
    add("class 4", [](Situation& s) { s.distance = 4; }, 6);
    add("class 2, attack", [](Situation& s) { s.distance = 2; s.attack = 1; s.box_flags = 2; }, 2);
    add("class 4, attack, own A", [](Situation& s) { s.distance = 4; s.attack = 1; s.box_flags = 2; s.own_flags = 1; }, 15);
    // 5 has bits 1 and 4 but not 2. An attack counts only with box bit 2 set, so the number stays
    // that of plain class 1.
    add("attack without box bit", [](Situation& s) { s.attack = 1; s.box_flags = 5; }, 4);
    add("other B", [](Situation& s) { s.other_flags = 6; }, 28);
    add("other A and own A", [](Situation& s) { s.other_flags = 1; s.own_flags = 1; s.distance = 2; }, 23);
    add("state bit", [](Situation& s) { s.state_bits = 2; s.distance = 2; }, 40);
    add("state bit, other 8", [](Situation& s) { s.state_bits = 2; s.other_flags = 8; s.distance = 2; }, 45);
    add("other busy, class 4", [](Situation& s) { s.other_busy = 1; s.distance = 4; }, 46);
    add("other 8 and 0x100", [](Situation& s) { s.other_flags = 0x108; }, 47);
    add("contact kind 1", [](Situation& s) { s.contact = 1; s.contact_kind = 1; }, 39);
    add("contact kind 2", [](Situation& s) { s.contact = 1; s.contact_kind = 2; }, 38);
    add("contact kind 3", [](Situation& s) { s.contact = 1; s.contact_kind = 3; }, 37);
    add("contact kind 4", [](Situation& s) { s.contact = 1; s.contact_kind = 4; s.distance = 2; }, 5);
    add("kind without contact", [](Situation& s) { s.contact_kind = 1; }, 4);
    add("own 8", [](Situation& s) { s.own_flags = 8; s.other_flags = 0x100; }, 41);
    add("own 8 and own busy", [](Situation& s) { s.own_flags = 8; s.own_busy = 1; }, 48);
    // Freeze gives 42 when the frozen side is the deciding one and 43 otherwise. previous is set
    // to the same number, because a change to it would reinitialise the record and break the zero
    // count below.
    add("freeze, own side", [](Situation& s) { s.freeze = 1; s.own_busy = 1; s.previous = 42; }, 42);
    add("freeze, other side", [](Situation& s) { s.freeze = 1; s.freeze_side = 1; s.previous = 43; }, 43);
    add("freeze flag 2", [](Situation& s) { s.freeze = 2; }, 4);
    for (const Situation& s : cases) {
        EXPECT_EQ(decide(s), s.expected) << s.what;
        EXPECT_EQ(count(REINIT_RECORD), 0u) << s.what;
        EXPECT_EQ(count(RETURNING_TEXT), 0u) << s.what;
    }
}

TEST_F(CpuDecisionTest, ANewSpecialSituationReinitialisesTheRecord)
{
    Situation s;
    s.what = "freeze";
    s.freeze = 1;
    s.freeze_side = 1;
    // 40 differs from the 42 chosen here, so the special situation is new and the record is set up
    // again once.
    s.previous = 40;
    EXPECT_EQ(decide(s, 1), 42u);
    ASSERT_EQ(count(REINIT_RECORD), 1u);
    EXPECT_EQ(calls_to(REINIT_RECORD)[0].a[0], RECORD);
    // Side 0 now decides while side 1 is the frozen one, giving 43. That equals the previous
    // number, so the record is left as it is.
    s.previous = 43;
    EXPECT_EQ(decide(s, 0), 43u);
    EXPECT_EQ(count(REINIT_RECORD), 0u);
}

TEST_F(CpuDecisionTest, RowlessCodesShowTheTextAndReturnTheCode)
{
    Situation s;
    s.what = "other A and B";
    // Bits 1, 2 and 4 together satisfy both stubs: 7 & 9 is 1 and 7 & 6 is 6.
    s.other_flags = 7;  // A (bit 1 without 8) and B (2 and 4)
    s.distance = 2;
    EXPECT_EQ(decide(s), 0x16u);  // 22
    ASSERT_EQ(count(RETURNING_TEXT), 1u);
    EXPECT_EQ(calls_to(RETURNING_TEXT)[0].a[0], 0x800117ECu);
    EXPECT_EQ(calls_to(RETURNING_TEXT)[0].a[1], 0x16u);
}

TEST_F(CpuDecisionTest, LatchesAndCounters)
{
    Situation s;
    s.what = "latches";
    poke_byte(RECORD + 0x20, 1);
    poke(RECORD + 0x28, 0x55);
    s.attack = 1;  // box bit clear: latch and word kept
    decide(s);
    EXPECT_EQ(peek_byte(RECORD + 0x20), 1u);
    EXPECT_EQ(peek(RECORD + 0x28), 0x55u);
    // With no attack reported the latch is dropped, whatever the box bit says.
    s.attack = 0;
    decide(s);
    EXPECT_EQ(peek_byte(RECORD + 0x20), 0u);
    s.attack = 1;
    s.box_flags = 2;
    // With attack and box bit both present the latch is set and the first word of the other side's
    // frame record is copied to +0x28.
    decide(s);
    EXPECT_EQ(peek_byte(RECORD + 0x20), 1u);
    EXPECT_EQ(peek(RECORD + 0x28), 0xABCD1234u);
    EXPECT_EQ(calls_to(ATTRIBUTE_TEST)[0].a[0], FRAME_RECORD);
    EXPECT_EQ(calls_to(ATTRIBUTE_TEST)[0].a[1], 0x12u);

    // The flag-0x100 counter: three frames, then cleared; 0xFFFF wraps to 0.
    s = Situation{};
    s.what = "counter";
    s.other_flags = 0x100;
    poke_half(RECORD + 0x22, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decide(s), 47u);
    EXPECT_EQ(peek_half(RECORD + 0x22), 3u);
    // The counter is a half, so one more frame takes 0xFFFF to 0.
    poke_half(RECORD + 0x22, 0xFFFF);
    decide(s);
    EXPECT_EQ(peek_half(RECORD + 0x22), 0u);
    // Reaction latch: cleared only with the other's 0x100 and own 0x80 both clear.
    poke_byte(RECORD + 0x24, 1);
    // The other side's 0x100 is still set from above, which is enough to hold the latch.
    decide(s);
    EXPECT_EQ(peek_byte(RECORD + 0x24), 1u);
    s.other_flags = 0;
    s.own_flags = 0x80;
    // A nonzero start makes the clearing visible: without the other's 0x100 the counter returns to
    // 0, while own 0x80 still holds the latch.
    poke_half(RECORD + 0x22, 9);
    decide(s);
    EXPECT_EQ(peek_byte(RECORD + 0x24), 1u);
    EXPECT_EQ(peek_half(RECORD + 0x22), 0u);
    s.own_flags = 0;
    decide(s);
    EXPECT_EQ(peek_byte(RECORD + 0x24), 0u);
}

} // namespace
