// Driver start-up (A0:95) and its two leaf helpers.
#include "cd_driver_rig.h"

namespace cd_driver_test {
namespace {

class DriverInit : public CdDriverTest {};

TEST_F(DriverInit, AcknowledgeAllWritesTheFlagsThenCountsAtAddressZero)
{
    snapshot_ram();
    ASSERT_EQ(call(ACK_ALL), Outcome::RETURNED);
    EXPECT_EQ(cd_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{CD_INDEX, 1}, {CD_REQ, 0x1F}}));
    EXPECT_EQ(peek(0), 3u);
    expect_only_changed({{0, 4}});
}

TEST_F(DriverInit, EnableAllEnablesTheFiveSources)
{
    ASSERT_EQ(call(ENABLE_ALL), Outcome::RETURNED);
    EXPECT_EQ(cd_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{CD_INDEX, 1}, {CD_PARAM, 0x1F}}));
}

} // namespace
} // namespace cd_driver_test
