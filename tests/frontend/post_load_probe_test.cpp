// The post-load probe: arming, per-vblank lines and their thinning, stall tracking, the summary.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "core/cpu_state.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "gpu/gpu_state.h"

namespace {

// The address is the fixture's gp plus 0x9F8. Its value prints as -2, which shows that the word is
// treated as signed; other addresses read 7.
uint32_t fake_read(uint32_t address) { return address == 0x80001000 + 0x9F8 ? 0xFFFFFFFEu : 7u; }

// Counts occurrences, overlapping ones included, since each search resumes one character after the
// last hit.
int count(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// Points the global debug_cpu_ptr at a CPU with known registers, so the printed pc, ra (gpr[31])
// and gp-relative reads (gpr[28]) can be predicted.
class PostLoadProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_cpu = debug_cpu_ptr;
        cpu = CPUState{};
        cpu.pc = 0x80012340;
        cpu.gpr[31] = 0x80012000;
        cpu.gpr[28] = 0x80001000;
        cpu.read_word = fake_read;
        debug_cpu_ptr = &cpu;
    }
    void TearDown() override
    {
        // The probe's state is global and outlives the test, so it is disarmed before the CPU it
        // reads goes away.
        post_load_probe_arm(0);
        debug_cpu_ptr = saved_cpu;
    }
    // Runs one vblank in which the GPU received words GP0 words.
    int vblank(int words)
    {
        // The words are counted before the vblank is reported, so they belong to that vblank's
        // line.
        for (int i = 0; i < words; ++i)
            gpu_count_gp0_write();
        return post_load_probe_on_vblank(0, 1);
    }
    CPUState cpu{};
    CPUState* saved_cpu = nullptr;
};

// An unarmed probe returns 0 and prints nothing, even when GP0 words arrive.
TEST_F(PostLoadProbe, IdleUntilArmed)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(vblank(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(post_load_probe_active(), 0);
    EXPECT_EQ(g_plp_cycle_diag, 0);
}

// The 12 armed vblanks are one with 3 words, ten with none and one with 2, so the stall length is
// 10 and the GP0 total is 5.
TEST_F(PostLoadProbe, StallOfTenVblanksIsSummarisedWhenWordsFlowAgain)
{
    post_load_probe_arm(12);
    EXPECT_EQ(g_plp_cycle_diag, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vblank(3), 1);
    for (int i = 0; i < 10; ++i)
        vblank(0);
    vblank(2);
    const std::string out = testing::internal::GetCapturedStderr();
    // The needle includes the "#", so the STALL_END and summary lines are not counted.
    EXPECT_EQ(count(out, "post_load_probe #"), 12);
    EXPECT_EQ(count(out, " gp0=0 "), 10);
    EXPECT_NE(out.find("post_load_probe #1: live=0x80012340 ra=0x80012000 "), std::string::npos) << out;
    EXPECT_NE(out.find(" gp9f8=-2 gpA48=7 "), std::string::npos);
    EXPECT_NE(out.find("post_load_probe STALL_END at #12 after 10 vblanks ("), std::string::npos) << out;
    // The pc tally covers just the ten stalled vblanks, not all 12. The bytes C3 97 are the UTF-8
    // multiplication sign; the literal is split because a hex escape would otherwise swallow the
    // digits "10" as well.
    EXPECT_NE(out.find("post_load_probe live_pcs (end): 0x80012340\xC3\x97" "10\n"), std::string::npos) << out;
    EXPECT_NE(out.find("post_load_probe stall_pcs (end):"), std::string::npos);
    EXPECT_NE(out.find("post_load_probe DONE: n=12 swap_tot=0 skip_tot=0 dirty_tot=0 gp0_tot=5\n"), std::string::npos)
        << out;
    // The STALL_END line comes before the line of the vblank that ended the stall.
    EXPECT_LT(out.find("STALL_END"), out.find("post_load_probe #12:"));
    // The probe disarms itself after the last armed vblank and clears the cycle flag with it.
    EXPECT_EQ(post_load_probe_active(), 0);
    EXPECT_EQ(g_plp_cycle_diag, 0);
}

// When the armed count runs out during a stall, no STALL_END line appears. The tally of the two
// stalled vblanks is printed under its own label instead, and the summary still follows.
TEST_F(PostLoadProbe, StillStalledAtTheEnd)
{
    post_load_probe_arm(3);
    testing::internal::CaptureStderr();
    vblank(1);
    vblank(0);
    vblank(0);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(out, "STALL_END"), 0);
    EXPECT_NE(out.find("post_load_probe live_pcs (done-still-stalled): 0x80012340\xC3\x97" "2\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("DONE: n=3 "), std::string::npos);
}

// Thinning affects the printed lines alone: the summary still counts all 300 vblanks and their
// words. From 45 to 300 in steps of 15 there are (300 - 45) / 15 + 1 = 18 lines.
TEST_F(PostLoadProbe, LinesThinAfterThirtyTwo)
{
    post_load_probe_arm(300);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 300; ++i)
        vblank(1);
    const std::string out = testing::internal::GetCapturedStderr();
    // Indices 1-32, then every 15th from 45 through 300.
    EXPECT_EQ(count(out, "post_load_probe #"), 32 + 18);
    EXPECT_NE(out.find("post_load_probe #45:"), std::string::npos);
    EXPECT_EQ(out.find("post_load_probe #33:"), std::string::npos);
    EXPECT_NE(out.find("post_load_probe #300:"), std::string::npos);
    EXPECT_NE(out.find("DONE: n=300 swap_tot=0 skip_tot=0 dirty_tot=0 gp0_tot=300\n"), std::string::npos);
}

// Index 34 is past the first 32 and not a multiple of 15, so it prints only because it is the
// last; 33 is skipped, which leaves 32 + 1 lines.
TEST_F(PostLoadProbe, LastVblankAlwaysPrints)
{
    post_load_probe_arm(34);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 34; ++i)
        vblank(1);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(out, "post_load_probe #"), 33);
    EXPECT_NE(out.find("post_load_probe #34:"), std::string::npos);
}

TEST_F(PostLoadProbe, CountsTheDeviceServiceWhileArmed)
{
    // Compared against a starting value rather than 0, because the counter is global and earlier
    // tests may have raised it.
    const uint64_t before = g_plp_svc_calls;
    psx_devices_service_to_now();
    EXPECT_EQ(g_plp_svc_calls, before);
    post_load_probe_arm(5);
    psx_devices_service_to_now();
    EXPECT_EQ(g_plp_svc_calls, before + 1);
}

} // namespace
