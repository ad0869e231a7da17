/*
 * Checks which of a port's six send positions are enabled while the power total stays within 60.
 * With an identifier set, the actuator table, the map and the current values decide; without one,
 * fixed rules depend on the controller kind. The helpers write those inputs into the record, and
 * run calls the routine and collects the six enable bytes. The total lives outside the record and
 * carries over, so table rows set it before each run.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t VALUES = 0x80090700, ACTUATORS = 0x80090740;

class PowerBudgetTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        // Provides the BIOS memory clear, with the address in a0 and the length in a1, which the
        // emulated code can call.
        fake_bios(0xA0, 0x28, effect([](CPUState& c) {
                      for (uint32_t i = 0; i < c.gpr[psx::A1]; ++i)
                          poke_byte(c.gpr[psx::A0] + i, 0);
                  }));
        poke(PORT_1 + REC_ACT_VALUES, VALUES);
        poke(PORT_1 + REC_ACT_TABLE, ACTUATORS);
        // Seeding with 0x77 means that a position left unwritten cannot pass for 0 or 1.
        for (uint32_t i = 0; i < 6; ++i)
            poke_byte(PORT_1 + REC_SEND_ENABLES + i, 0x77);
    }
    // Also sets the value count to the number of bytes given; bytes from an earlier, longer list
    // stay in memory beyond that count.
    void values(std::initializer_list<uint8_t> bytes)
    {
        uint32_t i = 0;
        for (uint8_t b : bytes)
            poke_byte(VALUES + i++, b);
        poke_byte(PORT_1 + REC_ACT_VALUE_COUNT, i);
    }
    // Actuator entries: byte 2 = graded flag, byte 3 = power figure.
    void actuators(std::initializer_list<std::pair<uint8_t, uint8_t>> entries)
    {
        uint32_t t = 0;
        for (const auto& [graded, power] : entries) {
            poke_byte(ACTUATORS + 5 * t + 2, graded);
            poke_byte(ACTUATORS + 5 * t + 3, power);
            ++t;
        }
        poke_byte(PORT_1 + REC_ACT_COUNT, t);
    }
    // Position i of the map names the actuator fed by value i; 0xFF means none.
    void map(std::initializer_list<uint8_t> bytes)
    {
        uint32_t i = 0;
        for (uint8_t b : bytes)
            poke_byte(PORT_1 + REC_ACT_MAP + i++, b);
    }
    std::vector<uint32_t> run()
    {
        ctx.gpr[psx::A0] = PORT_1;
        EXPECT_EQ(call(SEND_ENABLES), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < 6; ++i)
            out.push_back(peek_byte(PORT_1 + REC_SEND_ENABLES + i));
        return out;
    }
};

struct BudgetCase {
    uint32_t total_before;
    std::vector<std::pair<uint8_t, uint8_t>> acts;
    std::vector<uint8_t> vals;
    std::vector<uint32_t> enables;
    uint32_t total_after;
};

TEST_F(PowerBudgetTest, ActiveActuatorsAreGrantedInTableOrderWithinSixty)
{
    // 40 + 30 exceeds 60, so the second actuator is refused. From 55, the first needs 10 and is
    // refused, yet the second still gets its 5 and brings the total to 60. An ungraded actuator is
    // active when bit 0 is set, so 0xFE leaves it off; a graded one is active for values such as
    // 0x01 and 0x80.
    const BudgetCase cases[] = {
        {0, {{0, 40}, {1, 30}}, {0x01, 0x80}, {1, 0, 0, 0, 0, 0}, 40},
        {0, {{0, 30}, {1, 30}}, {0x01, 0x80}, {1, 1, 0, 0, 0, 0}, 60},
        {20, {{0, 40}, {1, 30}}, {0x01, 0x80}, {1, 0, 0, 0, 0, 0}, 60},
        {0, {{0, 10}, {1, 10}}, {0xFE, 0x01}, {0, 1, 0, 0, 0, 0}, 10},
        {55, {{0, 10}, {1, 5}}, {0x01, 0x01}, {0, 1, 0, 0, 0, 0}, 60},
        {0, {{0, 10}, {1, 10}}, {0x00, 0x00}, {0, 0, 0, 0, 0, 0}, 0},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.total_before);
        poke_half(PORT_1 + REC_ID_CURRENT, 0x1234);
        poke_byte(PORT_1 + REC_KIND, 7);
        poke(POWER_TOTAL, c.total_before);
        map({0, 1, 0xFF, 0xFF, 0xFF, 0xFF});
        actuators({c.acts[0], c.acts[1]});
        values({c.vals[0], c.vals[1]});
        EXPECT_EQ(run(), c.enables);
        EXPECT_EQ(peek(POWER_TOTAL), c.total_after);
    }
}

TEST_F(PowerBudgetTest, AGrantEnablesEveryPositionMappedToTheActuator)
{
    poke_half(PORT_1 + REC_ID_CURRENT, 0x1234);
    // Actuator 1 feeds positions 0, 2, 4 and 5. The value 1 at position 2 alone makes it active,
    // which enables all four, but its power of 7 is charged once.
    map({1, 0, 1, 0xFF, 1, 1});
    actuators({{1, 5}, {0, 7}});
    values({0, 0, 1, 0, 0, 0, 9, 9});
    EXPECT_EQ(run(), (std::vector<uint32_t>{1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(peek(POWER_TOTAL), 7u);
}

struct FixedCase {
    uint32_t kind;
    std::vector<uint8_t> vals;
    uint32_t total_before;
    std::vector<uint32_t> enables;
    uint32_t total_after;
};

TEST_F(PowerBudgetTest, WithoutADescriptionFixedRulesByKindApply)
{
    const std::vector<uint32_t> all(6, 1), none(6, 0);
    // Kinds 4, 5 and 7 with two suitable values enable two positions for a cost of 10: 50 becomes
    // 60, while 51 would reach 61 and grants nothing. A single value enables all six without a
    // charge. Kind 3 enables just the first position, also without a charge.
    const FixedCase cases[] = {
        {7, {0x40, 0x01}, 0, {1, 1, 0, 0, 0, 0}, 10},
        {4, {0x7F, 0x01}, 50, {1, 1, 0, 0, 0, 0}, 60},
        {5, {0x40, 0x01}, 51, none, 51},
        {7, {0x00, 0x01}, 0, none, 0},
        {7, {0x40, 0x00}, 0, none, 0},
        {7, {0x40}, 0, all, 0},
        {3, {0x40, 0x01}, 0, {1, 0, 0, 0, 0, 0}, 0},
        {1, {0x40, 0x01}, 0, all, 0},
        {2, {}, 0, all, 0},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " total " << c.total_before);
        poke_half(PORT_1 + REC_ID_CURRENT, 0);
        poke_byte(PORT_1 + REC_KIND, c.kind);
        poke(POWER_TOTAL, c.total_before);
        poke_byte(PORT_1 + REC_ACT_VALUE_COUNT, 0);
        uint32_t i = 0;
        for (uint8_t b : c.vals)
            poke_byte(VALUES + i++, b);
        poke_byte(PORT_1 + REC_ACT_VALUE_COUNT, i);
        EXPECT_EQ(run(), c.enables);
        EXPECT_EQ(peek(POWER_TOTAL), c.total_after);
    }
}

TEST_F(PowerBudgetTest, AnIdentifierWithoutValueAddressEnablesNothingForOtherKinds)
{
    poke_half(PORT_1 + REC_ID_CURRENT, 0x1234);
    // With identifier 0, kind 1 enabled all six positions; an identifier with no value address
    // must enable none.
    poke(PORT_1 + REC_ACT_VALUES, 0);
    poke_byte(PORT_1 + REC_KIND, 1);
    EXPECT_EQ(run(), std::vector<uint32_t>(6, 0));
}

} // namespace
