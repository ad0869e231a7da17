/*
 * Checks three nested conditions that decide whether a side and its object pass. The state test
 * compares two halfwords of the object and a level of the side, the type test reaches it through a
 * jump table, and the combined test puts flag checks and a look at the opponent around that. The
 * flag readers are stubbed to 0, so a test fails a condition by raising one value.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t OBJECT0 = OBJECTS, OBJECT1 = OBJECTS + OBJECT_SIZE;

class SideConditionsTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        // types 0-5 take the first case, 6-12 the second
        for (uint32_t t = 0; t < 13; ++t)
            text_word(TYPE_TEST_TABLE + 4 * t, t < 6 ? TYPE_CASE_A : TYPE_CASE_B);
        stub_result(RECORD_BYTE_13A, 0);
        stub_result(FLAG_20, 0);
        stub_result(FLAG_08, 0);
    }

    void state(uint32_t object, uint32_t a, uint32_t b, uint32_t level)
    {
        poke_half(object + 0x46, a);
        poke_half(object + 0x48, b);
        poke_half(SIDE0 + 0x36, level);
    }
};

struct StateCase {
    uint32_t a, b, level, result;
};
// A first value of 240 or 120 fails at once. A second value of 240 or 120 needs a level of at
// least 6, compared unsigned, so 0xFFFF passes. 0xFFF0 passes as a first value although its low
// byte is 240, since the whole halfword counts.
const StateCase STATE_CASES[] = {
    {240, 0, 9, 0}, {120, 0, 9, 0},     {0, 240, 5, 0},   {0, 240, 6, 1},   {0, 120, 5, 0},
    {0, 120, 6, 1}, {0, 120, 0xFFFF, 1}, {0, 0, 0, 1},     {120, 240, 6, 0}, {0xFFF0, 120, 7, 1},
};

TEST_F(SideConditionsTest, TheStateTest)
{
    for (const auto& c : STATE_CASES) {
        state(OBJECT0, c.a, c.b, c.level);
        EXPECT_EQ(run(STATE_TEST, {SIDE0, OBJECT0}), c.result) << c.a << " " << c.b << " " << c.level;
    }
}

TEST_F(SideConditionsTest, BothTypeCasesRunTheStateTest)
{
    // These are the first and last types of both table ranges.
    for (uint32_t type : {0u, 5u, 6u, 12u})
        for (const auto& c : STATE_CASES) {
            state(OBJECT0, c.a, c.b, c.level);
            EXPECT_EQ(run(TYPE_TEST, {type, SIDE0, OBJECT0}), c.result) << type << ": " << c.a << " " << c.b;
        }
    EXPECT_EQ(g_psx_last_fn_entry, TYPE_CASE_B);
}

TEST_F(SideConditionsTest, ATypeOfThirteenOrMoreGivesZeroWithoutTheTable)
{
    // This state passes the state test, so a result of 0 can come only from the type check.
    state(OBJECT0, 0, 0, 0);
    change_text_word(TYPE_TEST_TABLE + 4 * 13, 0xDEADBEEF);
    // 0x10000 would look like type 0 if cut to 16 bits, and 0xFFFFFFFF would pass a signed
    // comparison with 13.
    for (uint32_t type : {13u, 0x10000u, 0xFFFFFFFFu})
        EXPECT_EQ(run(TYPE_TEST, {type, SIDE0, OBJECT0}), 0u) << type;
}

TEST_F(SideConditionsTest, TheCombinedTest)
{
    const struct {
        const char* what;
        uint32_t byte_13a, flag_20, flag_08, own_index, opponent_state, result;
        size_t type_tests;
    } cases[] = {
        {"all clear", 0, 0, 0, 0, 0, 1, 1},
        {"byte 0x13A", 1, 0, 0, 0, 0, 0, 0},
        {"flag 0x20", 0, 1, 0, 0, 0, 0, 0},
        {"flag 0x08", 0, 0, 1, 0, 0, 0, 0},
        {"opponent at 660", 0, 0, 0, 0, 660, 0, 1},
        {"side 1 looks at object 0", 0, 0, 0, 1, 660, 0, 1},
        {"any non-zero index is side 1", 0, 0, 0, 7, 5, 1, 1},
    };
    for (const auto& c : cases) {
        calls.clear();
        stub_result(RECORD_BYTE_13A, c.byte_13a);
        stub_result(FLAG_20, c.flag_20);
        stub_result(FLAG_08, c.flag_08);
        const uint32_t self = OBJECT0 + 0x100 * 0;  // the object tested
        const uint32_t opponent = c.own_index == 0 ? OBJECT1 : OBJECT0;
        poke_half(OBJECT0 + 0x46, 0);
        poke_half(OBJECT1 + 0x46, 0);
        poke_half(self + 0x48, 0);
        poke_half(self + 0x5C, 3);
        poke_byte(self + 0x58, c.own_index);
        // This has to follow the zeroing above: with a non-zero index the opponent is OBJECT0, the
        // tested object itself, and its value would be cleared again.
        poke_half(opponent + 0x46, c.opponent_state);
        EXPECT_EQ(run(COMBINED_TEST, {SIDE0, self}), c.result) << c.what;
        // The flag 0x08 reader is called only after the other two checks came out clear.
        EXPECT_EQ(count(FLAG_08), c.byte_13a || c.flag_20 ? 0u : 1u) << c.what;
        (void)c.type_tests;
    }
}

TEST_F(SideConditionsTest, TheCombinedTestNeedsThePerTypeTest)
{
    poke_half(OBJECT0 + 0x5C, 2);
    poke_half(OBJECT0 + 0x46, 240);  // the state test fails
    poke_half(OBJECT1 + 0x46, 0);
    snapshot_ram();
    EXPECT_EQ(run(COMBINED_TEST, {SIDE0, OBJECT0}), 0u);
    expect_only_changed({{STACK - 32, 32}});
}

} // namespace
