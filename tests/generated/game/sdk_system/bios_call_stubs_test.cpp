#include "generated/game/sdk_system/sdk_system.h"

#include "routine_fixture.h"

namespace {

using namespace routine_test;
using namespace sdk_system;

class BiosCallStubTest : public GameRoutineTest {};

TEST_F(BiosCallStubTest, Placeholder)
{
    fake_bios(VECTOR_A0, 0x2F, {{}, {1234}, {}, false});
    ASSERT_EQ(call(0x8006C0FC), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1234u);
}

} // namespace
