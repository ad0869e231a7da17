/*
 * Covers two records the widescreen engine keeps about drawn primitives: anchors tagged to sprite
 * packets, and a census of primitives dumped as CSV. Tagging stores the anchor found in guest RAM
 * under the packet's address, and the GPU side later finds it through the source address of the
 * current GP0 command. The census appends a record per primitive to a ring, allocated on first
 * use, and a dump writes the rows of a frame range. Both depend on the fixture's frame counter.
 */
#include "widescreen_fixture.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t ANCHOR_ADDR = 0x80001000;

class WsTags : public WsTest {
protected:
    void SetUp() override
    {
        WsTest::SetUp();
        gpu_ws_configure(16, 9, ANCHOR_ADDR, 0, WS_MODE_SQUEEZE);
    }
    // Plays the game's part: the anchor goes to the configured RAM address and the packet address
    // to register 4 (a0), where the hook reads them.
    void tag(uint32_t packet, int16_t anchor)
    {
        ram_half(ANCHOR_ADDR, static_cast<uint16_t>(anchor));
        CPUState cpu{};
        cpu.gpr[4] = packet;
        psx_ws_sprite_tag(&cpu);
    }
    int anchor_of(uint32_t source)
    {
        g_gpu.gp0_cmd_source_addr = static_cast<int32_t>(source);
        int32_t a = 0;
        // -9999 stands for no fresh tag; the tests use no such anchor.
        return ws_fresh_tag(&a) ? a : -9999;
    }
};

TEST_F(WsTags, HeaderAddressFindsTheTagAndFreshnessLastsTwoFrames)
{
    tag(0x80030000, -12);
    EXPECT_EQ(ws_last_tag_stamp, ws_frame());
    // The tag is stored under the packet's header, while the GPU reports the first command word 4
    // bytes later, so the lookup has to bridge that word.
    EXPECT_EQ(anchor_of(0x00030004), -12);
    EXPECT_EQ(psx_ws_prim_is_tagged(), 1);
    s_frame_count += 2;
    EXPECT_EQ(anchor_of(0x00030004), -12);
    s_frame_count += 1;
    EXPECT_EQ(anchor_of(0x00030004), -9999);
    g_gpu.gp0_cmd_source_addr = NO_SOURCE_ADDR;
    EXPECT_EQ(psx_ws_prim_is_tagged(), 0);
}

TEST_F(WsTags, ModeOffOrNoAnchorAddressTagsNothing)
{
    gpu_ws_configure(16, 9, ANCHOR_ADDR, 0, WS_MODE_OFF);
    tag(0x80030000, 5);
    g_gpu.gp0_cmd_source_addr = 0x00030004;
    EXPECT_EQ(psx_ws_prim_is_tagged(), 0);
    // Switching the mode back on shows that nothing was stored, not merely that the lookup was
    // closed while off.
    gpu_ws_configure(16, 9, ANCHOR_ADDR, 0, WS_MODE_SQUEEZE);
    EXPECT_EQ(psx_ws_prim_is_tagged(), 0);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
    tag(0x80030000, 5);
    EXPECT_EQ(anchor_of(0x00030004), -9999);
}

TEST_F(WsTags, NinthPacketOfOneHomeSlotReplacesTheLastStaleOne)
{
    // Addresses 0x4000 apart share a home slot.
    auto packet = [](int i) { return 0x80040000u + 0x4000u * static_cast<uint32_t>(i); };
    for (int i = 0; i < 8; ++i) {
        tag(packet(i), static_cast<int16_t>(i));
        // Packets 0-5 are then three frames old, past the two-frame limit, while 6 and 7 are
        // tagged afterwards and stay fresh.
        if (i == 5)
            s_frame_count += 3;  // packets 0-5 go stale
    }
    tag(packet(8), 8);
    EXPECT_EQ(anchor_of(packet(8) & 0x1FFFFC), 8);
    // All fresh: the home slot is replaced.
    gpu_ws_tags_reset_for_tests();
    for (int i = 0; i < 8; ++i)
        tag(packet(20 + i), static_cast<int16_t>(i));
    tag(packet(40), 40);
    EXPECT_EQ(anchor_of(packet(40) & 0x1FFFFC), 40);
    EXPECT_EQ(anchor_of(packet(20) & 0x1FFFFC), -9999);
    EXPECT_EQ(anchor_of(packet(21) & 0x1FFFFC), 1);
}

class WsCensus : public WsTest {
protected:
    void SetUp() override
    {
        WsTest::SetUp();
        gpu_ws_census_reset_for_tests(0);
        // The process id keeps test processes running side by side from sharing one file.
        path = testing::TempDir() + "census_" + std::to_string(getpid()) + ".csv";
    }
    void TearDown() override
    {
        gpu_ws_census_reset_for_tests(0);
        std::remove(path.c_str());
        WsTest::TearDown();
    }
    // A missing file yields an empty list.
    std::vector<std::string> lines()
    {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    std::string path;
};

TEST_F(WsCensus, RecordsPrimitivesAndDumpsCsv)
{
    EXPECT_EQ(gpu_ws_census_dump(0, 0xFFFFFFFF, path.c_str()), 0);  // no ring yet
    scratch_word(0x174, 0xFFFE0000);  // cam_x = -2 at 0x1F800176
    gp0({0xE3000000 | 5});
    gpu_set_gp0_source(0x80050000);
    // The row spans all four vertices, -10 to 300. The rectangle below has a single vertex, so its
    // xmin and xmax are both 7 and its width is left out.
    gp0({0x28FF0000, vtx(-10, 4), vtx(30, 4), vtx(-10, 20), vtx(300, 20)});  // flat quad
    gpu_set_gp0_source(0x1F801810);
    gp0({0x60112233, vtx(7, 8), 0x00100010});
    gp0({0xE1000000});  // not a primitive
    EXPECT_EQ(gpu_ws_census_seq(), 2u);
    EXPECT_EQ(gpu_ws_census_dump(0, 0xFFFFFFFF, path.c_str()), 2);
    std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "frame,src_addr,cam_x,cam_y,x,y,xmin,xmax,base_x,opcode,tagged");
    EXPECT_EQ(l[1], "1000,0x80050000,-2,0,-10,4,-10,300,5,0x28,0");
    EXPECT_EQ(l[2], "1000,0x1F801810,-2,0,7,8,7,7,5,0x60,0");
    EXPECT_EQ(gpu_ws_census_dump(1001, 2000, path.c_str()), 0);
    // An unwritable path gives -1, distinct from the 0 of an empty range.
    EXPECT_EQ(gpu_ws_census_dump(0, 1, "/nonexistent-dir/x.csv"), -1);
    EXPECT_EQ(gpu_ws_census_set(0), 0);
    gp0({0x60000000, 0, 0x00010001});
    EXPECT_EQ(gpu_ws_census_seq(), 2u);
}

TEST_F(WsCensus, DumpCoversOnlyTheLastRingful)
{
    // Must equal the engine's ring size, because the counts below sit exactly on its edge: 10 +
    // (RING - 5) + 5 = RING + 10 records, so the ten of frame 1 are just overwritten and the five
    // of frame 3 are the newest.
    constexpr uint64_t RING = 1u << 21;
    g_gpu.gp0_cmd_buf[0] = 0x60000000;
    s_frame_count = 1;
    for (int i = 0; i < 10; ++i)
        ws_census_record();
    s_frame_count = 2;
    for (uint64_t i = 0; i < RING - 5; ++i)
        ws_census_record();
    s_frame_count = 3;
    for (int i = 0; i < 5; ++i)
        ws_census_record();
    EXPECT_EQ(gpu_ws_census_seq(), RING + 10);
    EXPECT_EQ(gpu_ws_census_dump(1, 1, path.c_str()), 0);
    EXPECT_EQ(gpu_ws_census_dump(3, 3, path.c_str()), 5);
}

TEST_F(WsCensus, FailedWriteKeepsTheOldFile)
{
    g_gpu.gp0_cmd_buf[0] = 0x60000000;
    for (int i = 0; i < 20; ++i)
        ws_census_record();
    {
        std::ofstream(path) << "old\n";
    }
    // A file size limit makes the write fail part way through.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write return an error instead.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, since an unprivileged process can't raise a lowered hard limit
    // again. The heading alone takes 62 bytes, so 20 rows run well past 100.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int rows = gpu_ws_census_dump(0, 0xFFFFFFFF, path.c_str());
    // Limit and handler are restored before the checks, so that a failing check can't leave them
    // in place for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(rows, -1);
    EXPECT_EQ(lines(), std::vector<std::string>{"old"});
}

TEST_F(WsCensus, FailedAllocationSwitchesTheCensusOff)
{
    // The argument 1 makes the ring allocation fail, which the first primitive then runs into.
    gpu_ws_census_reset_for_tests(1);
    gp0({0x60000000, 0, 0x00010001});
    EXPECT_EQ(gpu_ws_census_seq(), 0u);
    EXPECT_EQ(gpu_ws_census_set(1), 1);  // switched on again by hand, still no ring
    EXPECT_EQ(gpu_ws_census_dump(0, 0xFFFFFFFF, path.c_str()), 0);
}

} // namespace
