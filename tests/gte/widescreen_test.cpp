// Widescreen X compression, dome expansion, depth statistics and the dome probe.
#include "gte/gte.h"
#include "gte/gte_internal.h"
#include "gpu/gpu.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvantis::GTE;

// Exercises ws_adjust_x, which takes an x, its depth and a callback that says whether the frame is
// shown as plain 4:3, and returns x compressed, unchanged or widened. The display aspect sets the
// compression, a latched caller address can exempt a call, suppress mode limits compression to
// near points, and dome expansion widens far ones. The same calls feed the depth statistics and
// the probe table. Settings, latch and tables are global, so the fixture resets them around each
// test.
int widened() { return 0; }
int plain_43() { return 1; }

class Widescreen : public testing::Test {
protected:
    void SetUp() override { ws_reset_for_tests(); }
    void TearDown() override
    {
        ws_reset_for_tests();
        // A test that stops at a failed ASSERT can leave the sandbox open, and later tests would
        // then count nothing.
        if (replay_sandbox_open())
            gte_replay_side_effects_end();
    }
};

TEST_F(Widescreen, DisplayAspectFactors)
{
    // The factor is 4h / 3w: 16:9 gives 36/48, so 4000 becomes 3000 and -7 becomes -5.25, cut to
    // -5; 21:9 gives 4/7. A zero or negative side means no scaling.
    struct Case {
        int w, h;
        int64_t p, expected;
    } const cases[] = {
        {16, 9, 4000, 3000}, {16, 9, -7, -5},  // truncation toward zero
        {4, 3, 4000, 4000},  {21, 9, 700, 400}, {0, 9, 4000, 4000}, {16, -1, 4000, 4000},
    };
    for (const Case& c : cases) {
        gte_set_display_aspect(c.w, c.h);
        EXPECT_EQ(ws_adjust_x(c.p, 100, widened), c.expected) << c.w << ":" << c.h;
    }
}

TEST_F(Widescreen, PlainFramesKeepProjection)
{
    gte_set_display_aspect(16, 9);
    EXPECT_EQ(ws_adjust_x(4000, 100, plain_43), 4000);
    // Through a command: with the widescreen engine on and no sign of 3-D this frame, the
    // presenter answers plain 4:3, so SX is unscaled.
    gpu_ws_configure(3, 4, 0, 0, 1);
    ASSERT_EQ(gpu_ws_present_native_43(), 1);
    CPUState cpu{};
    cpu.gte_ctrl[C_RT11RT12] = 0x1000;
    cpu.gte_ctrl[C_RT33] = 0x1000;
    cpu.gte_ctrl[C_H] = 0x100;
    cpu.gte_data[D_VXY0] = 100;
    cpu.gte_data[D_VZ0] = 0x100;
    // H and depth are both 0x100, so the vertex projects to x = 100 exactly; compression would
    // have made it 75 at 16:9.
    gte_execute(&cpu, 0x80001);
    // Turns the engine off before the last check, so the test does not leave it on.
    gpu_ws_configure(1, 1, 0, 0, 0);
    EXPECT_EQ(cpu.gte_data[D_SXY2] & 0xFFFF, 100u);
}

TEST_F(Widescreen, DomeCallSites)
{
    gte_set_display_aspect(16, 9);
    const uint32_t sites[] = {0x80012340, 0x00022220};
    gte_ws_configure_dome_sites(sites, 2);
    // A MIPS call returns to its own address plus 8, past the delay slot, so the latch matches a
    // site at latch - 8. That is why 0x00022224 below, only 4 past its site, is compressed.
    ws_caller_latch() = 0x80012348;  // return address of a call at the site (cached segment)
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 4000);
    ws_caller_latch() = 0x00022228;
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 4000);
    ws_caller_latch() = 0x00022224;
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 3000);
    // Without a factor the sites change nothing.
    gte_set_display_aspect(4, 3);
    ws_caller_latch() = 0x80012348;
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 4000);
}

TEST_F(Widescreen, DomeSiteListIsBounded)
{
    gte_set_display_aspect(16, 9);
    uint32_t sites[40];
    for (uint32_t k = 0; k < 40; ++k)
        sites[k] = 0x1000 + 0x10 * k;
    gte_ws_configure_dome_sites(sites, 40);
    ws_caller_latch() = sites[31] + 8;
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 4000);  // the 32nd is kept
    ws_caller_latch() = sites[32] + 8;
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 3000);  // the 33rd is not
    // A negative count empties the list, so sites[0] is compressed again.
    gte_ws_configure_dome_sites(sites, -3);
    ws_caller_latch() = sites[0] + 8;
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 3000);
}

TEST_F(Widescreen, DomeExpandFactor)
{
    gte_ws_set_dome_expand(1, 16, 9);  // 48/36
    // Expansion uses the inverse factor, 3w / 4h = 48/36, on points at or beyond the far
    // threshold, which is 900 after a reset. No display aspect is set, so compression plays no
    // part here.
    EXPECT_EQ(ws_adjust_x(36, 900, widened), 48);
    EXPECT_EQ(ws_adjust_x(36, 899, widened), 36);  // nearer than the far threshold
    EXPECT_EQ(ws_adjust_x(36, 900, plain_43), 36);
    gte_ws_set_dome_expand(1, 4, 3);
    EXPECT_EQ(ws_adjust_x(36, 900, widened), 36);
    gte_ws_set_dome_expand(1, 16, 0);
    EXPECT_EQ(ws_adjust_x(36, 900, widened), 36);
    gte_ws_set_dome_expand(0, 16, 9);
    EXPECT_EQ(ws_adjust_x(36, 900, widened), 36);
}

TEST_F(Widescreen, SuppressModeCompressesNearOnly)
{
    gte_set_display_aspect(16, 9);
    // A non-zero argument is reported back as 1.
    EXPECT_EQ(gte_ws_set_suppress(5), 1);
    gte_ws_set_far_threshold(1000);
    EXPECT_EQ(gte_ws_get_far_threshold(), 1000);
    EXPECT_EQ(ws_adjust_x(4000, 999, widened), 3000);
    EXPECT_EQ(ws_adjust_x(4000, 1000, widened), 4000);
    gte_ws_set_dome_expand(1, 16, 9);
    // A far point skips compression and is then expanded: 3600 * 48 / 36 = 4800.
    EXPECT_EQ(ws_adjust_x(3600, 1000, widened), 4800);
    EXPECT_EQ(gte_ws_set_suppress(0), 0);
}

TEST_F(Widescreen, DepthStatistics)
{
    // Starting at -1 shows that an empty record still writes zeros.
    int mn = -1, mx = -1, n = -1, far = -1;
    gte_ws_get_sz_stats(&mn, &mx, &n, &far);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(far, 0);

    gte_set_display_aspect(16, 9);
    gte_ws_set_suppress(1);
    gte_ws_set_dome_expand(1, 16, 9);
    ws_adjust_x(1, 500, widened);
    ws_adjust_x(1, 2000, widened);   // far, and the dome step tests it again: counted once
    ws_adjust_x(1, 1200, widened);
    gte_ws_set_suppress(0);
    ws_adjust_x(1, 7000, widened);   // compressed without a far test: not counted
    gte_replay_side_effects_begin();
    ws_adjust_x(1, 3000, widened);   // sandbox: not counted
    gte_replay_side_effects_end();
    gte_ws_get_sz_stats(&mn, &mx, &n, &far);
    EXPECT_EQ(mn, 500);
    EXPECT_EQ(mx, 2000);
    EXPECT_EQ(n, 3);
    // 2000 and 1200 reach the default threshold of 900, and 500 does not.
    EXPECT_EQ(far, 2);
    // The previous read cleared the record, so this one finds it empty. Null outputs are skipped.
    gte_ws_get_sz_stats(&mn, nullptr, &n, nullptr);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(n, 0);
}

TEST_F(Widescreen, SandboxStillScales)
{
    gte_set_display_aspect(16, 9);
    ASSERT_EQ(gte_replay_side_effects_begin(), 1);
    // The sandbox stops the counting but not the scaling, so replayed commands give the same
    // screen positions.
    EXPECT_EQ(ws_adjust_x(4000, 100, widened), 3000);
    gte_replay_side_effects_end();
}

TEST_F(Widescreen, DomeProbeTable)
{
    uint32_t sites[64], counts[64], max_sz[64];
    gte_dome_probe(1, 100);
    ws_adjust_x(1, 99, plain_43);  // below the threshold
    EXPECT_EQ(gte_dome_probe_dump(sites, counts, max_sz, 64), 0);
    // Fills the table to its 48 entries, one per latched address. The probe records even though
    // the frame is plain 4:3.
    for (uint32_t k = 0; k < 48; ++k) {
        ws_caller_latch() = 0x1000 + k;
        ws_adjust_x(1, static_cast<uint16_t>(100 + k), plain_43);
    }
    ws_caller_latch() = 0x9999;  // a 49th site: ignored
    ws_adjust_x(1, 5000, plain_43);
    ws_caller_latch() = 0x1000;  // a present one keeps counting
    ws_adjust_x(1, 4000, plain_43);
    ws_adjust_x(1, 150, plain_43);
    ASSERT_EQ(gte_dome_probe_dump(sites, counts, max_sz, 64), 48);
    EXPECT_EQ(sites[0], 0x1000u);
    // One call in the loop and two after the table was full. The maximum stays at 4000 because the
    // later 150 does not lower it.
    EXPECT_EQ(counts[0], 3u);
    EXPECT_EQ(max_sz[0], 4000u);
    EXPECT_EQ(sites[47], 0x1000u + 47);
    EXPECT_EQ(counts[47], 1u);
    EXPECT_EQ(gte_dome_probe_dump(sites, counts, max_sz, 2), 2);
    EXPECT_EQ(gte_dome_probe_dump(sites, counts, max_sz, 0), 0);
    // Off keeps the entries; on clears them.
    gte_dome_probe(0, 0);
    EXPECT_EQ(gte_dome_probe_dump(nullptr, counts, nullptr, 64), 48);
    gte_dome_probe(1, 0);
    EXPECT_EQ(gte_dome_probe_dump(sites, counts, max_sz, 64), 0);
    // A latch of 0 is an ordinary key and gets its own entry.
    ws_caller_latch() = 0;
    ws_adjust_x(1, 100, plain_43);  // threshold kept at 100
    EXPECT_EQ(gte_dome_probe_dump(sites, counts, max_sz, 64), 1);
}

} // namespace
