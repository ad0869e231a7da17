/*
 * Checks that unknown or unimplemented GP0 and GP1 commands end the process with exit code 1 and a
 * message naming the command, and that neighbouring commands are accepted.
 */
#include "gpu_fixture.h"

namespace {

using GpuFatalDeathTest = GpuTest;

TEST_F(GpuFatalDeathTest, CommandsThatEndTheRun)
{
    // Each statement runs in a child that starts the test binary afresh, so this process survives
    // the exits.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(gpu_write_gp0(0xF0123456), ::testing::ExitedWithCode(1),
                "GPU GP0 unknown command 0xF0 \\(word 0xF0123456\\)");
    EXPECT_EXIT(gpu_write_gp0(0xFE000000), ::testing::ExitedWithCode(1), "GPU GP0 unknown command 0xFE");
    EXPECT_EXIT(gpu_write_gp0(0x1F000001), ::testing::ExitedWithCode(1),
                "GPU GP0 unimplemented command 0x1F \\(word 0x1F000001\\)");
    EXPECT_EXIT(gpu_write_gp1(0x09000000), ::testing::ExitedWithCode(1),
                "GPU GP1 unknown command 0x09 \\(word 0x09000000\\)");
    // GP1 commands keep six bits, E0h & 3Fh = 20h, though the message shows the whole word.
    EXPECT_EXIT(gpu_write_gp1(0xE0000001), ::testing::ExitedWithCode(1),
                "GPU GP1 unknown command 0x20 \\(word 0xE0000001\\)");
    EXPECT_EXIT(gpu_write_gp1(0x3F000000), ::testing::ExitedWithCode(1), "GPU GP1 unknown command 0x3F");
}

TEST_F(GpuFatalDeathTest, NeighbouringCommandsDoNotEndTheRun)
{
    gp0({0x1E000000, 0xFF000000, 0xE0000000, 0xEF000000});
    gp1({0x10000007, 0x1F000000});
    // Info request 7 yields 2, and request 0 through 1Fh leaves it in place.
    EXPECT_EQ(gpu_read_gpuread(), 2u);
}

} // namespace
