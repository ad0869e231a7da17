/*
 * Checks two state routines that store a command byte in the record, run a module and return a
 * fixed next state. The module stub samples the record on entry and then spoils both the command
 * byte and v0, so the tests can separate what the routine did before the call from what it returns
 * after it.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t REC = 0x80096298;

class ModuleStatesTest : public GameRoutineTest {
protected:
    uint32_t command_at_entry = 0, byte_at_entry = 0;
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        for (uint32_t m : {MODULE_2FDC, MODULE_9370})
            stub(m, {[this](CPUState& c) {
                         // Sampled ahead of the stub's own write, because the command has to be in
                         // place before the module starts.
                         command_at_entry = peek_byte(REC + 0x8C);
                         byte_at_entry = peek_byte(REC + 0x8E);
                         poke_byte(REC + 0x8C, 0x77);  // whatever the module leaves
                         // With 0x99 in v0, a return value of 14 or 15 must be the routine's own
                         // constant and not the module's result.
                         c.gpr[psx::V0] = 0x99;
                     },
                     {}, {}, false});
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::A0] = REC;
    }
};

TEST_F(ModuleStatesTest, MatchByteStateCopiesTheByteAndReturns15)
{
    for (uint32_t value : {0u, 0xFFu, 0x5Au}) {
        stub_result(MATCH_BYTE, value);
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::A0] = REC;
        ctx.gpr[psx::S0] = 0x1234;
        ASSERT_EQ(call(MATCH_BYTE_STATE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 15u);
        EXPECT_EQ(command_at_entry, 4u);
        EXPECT_EQ(byte_at_entry, value);
        // The call log is not cleared between values, so the latest entry belongs to this one.
        EXPECT_EQ(calls_to(MODULE_2FDC).back().a[0], REC);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x1234u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(ModuleStatesTest, CommandTwoStateReturns14)
{
    ASSERT_EQ(call(MODULE_COMMAND_2_STATE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 14u);
    EXPECT_EQ(command_at_entry, 2u);
    EXPECT_EQ(calls_to(MODULE_9370)[0].a[0], REC);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
