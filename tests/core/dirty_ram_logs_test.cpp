// The changed-RAM interpreter's single-entry logs: the instruction-log marker.
#include <gtest/gtest.h>

#include "core/core.h"
#include "diagnostics/diagnostics.h"

namespace {

// Drives the instruction-log marker against the process-wide single-entry log, its sequence
// counter, the freeze flag and the frame counter. These are globals, so the fixture clears them
// both before and after each test to stop one test's entry or freeze leaking into the next.
class DirtyRamLogs : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        g_dirty_ram_insn_log_seq = 0;
        g_dirty_ram_insn_log = {};
        g_insn_log_frozen = 0;
        s_frame_count = 0;
    }
};

TEST_F(DirtyRamLogs, MarkerWritesOnlyItsFieldsAndCounts)
{
    // The count is wider than 32 bits on purpose: the returned value and the stored frame keep
    // only the low word, 7.
    s_frame_count = 0x100000007ull;
    g_dirty_ram_insn_log.k0 = 0xDEAD;  // a marker replaces the whole entry
    EXPECT_EQ(dirty_ram_log_marker(static_cast<int>(0x80010000u), static_cast<int>(0x80020000u), 60), 7u);
    EXPECT_EQ(g_dirty_ram_insn_log_seq, 1u);
    EXPECT_EQ(g_dirty_ram_insn_log.seq, 0u);
    EXPECT_EQ(g_dirty_ram_insn_log.pc, 0x80010000u);
    EXPECT_EQ(g_dirty_ram_insn_log.target, 0x80020000u);
    EXPECT_EQ(g_dirty_ram_insn_log.frame, 7u);
    EXPECT_EQ(g_dirty_ram_insn_log.transferred, 4);
    EXPECT_EQ(g_dirty_ram_insn_log.k0, 0u);
    dirty_ram_log_marker(1, 2, 56);
    EXPECT_EQ(g_dirty_ram_insn_log.seq, 1u);
    EXPECT_EQ(g_dirty_ram_insn_log_seq, 2u);
}

TEST_F(DirtyRamLogs, FrozenLogKeepsItsEntry)
{
    dirty_ram_log_marker(0x100, 0x200, 57);
    g_insn_log_frozen = 1;
    dirty_ram_log_marker(0x300, 0x400, 58);
    EXPECT_EQ(g_dirty_ram_insn_log_seq, 1u);
    EXPECT_EQ(g_dirty_ram_insn_log.pc, 0x100u);
}

// The fixture's reset leaves these two counters alone, so the test also relies on nothing earlier
// in the process having advanced them.
TEST_F(DirtyRamLogs, BlockAndFlowLogsStartEmpty)
{
    EXPECT_EQ(g_dirty_ram_block_log_seq, 0u);
    EXPECT_EQ(g_dirty_ram_flow_log_seq, 0u);
}

} // namespace
