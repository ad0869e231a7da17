// The latency ring's stamps, summary and dump, and the diagnostics rings of the tick.
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/present_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint64_t s_now = 0;
uint64_t fake_counter() { return s_now; }
uint64_t fake_frequency() { return 1000000; }
void fake_sleep(uint32_t) {}

class LatencyRingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HostClock clock{fake_counter, fake_frequency, fake_sleep};
        frame_pacing_set_clock_for_tests(&clock);
        latency_ring_reset_for_tests();
        s_now = 1000;
    }
    void TearDown() override
    {
        frame_pacing_set_clock_for_tests(nullptr);
        latency_ring_reset_for_tests();
    }
    std::string summary(int window)
    {
        std::vector<char> buf(4096);
        const int n = latency_ring_summary_json(buf.data(), static_cast<int>(buf.size()), window);
        return std::string(buf.data(), static_cast<size_t>(n));
    }
};

TEST_F(LatencyRingTest, MarksOutsideStagesOrBeforeAFrameChangeNothing)
{
    latency_ring_mark(1);
    latency_ring_restamp_input();
    EXPECT_NE(summary(0).find("\"frames\":0,"), std::string::npos);
    latency_ring_frame_begin();
    s_now += 50;
    latency_ring_mark(0);
    latency_ring_mark(4);
    char buf[512];
    const int n = latency_ring_dump_json(buf, sizeof buf, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)),
              "[{\"f\":0,\"input\":0.0,\"paced\":-1.0,\"swap_begin\":-1.0,\"swap_end\":-1.0}]");
}

TEST_F(LatencyRingTest, SummaryStatistics)
{
    latency_ring_set_backend("software-renderer-long");
    latency_ring_set_present_mode(0);
    // Five frames 1000 µs apart; pacing ends 10, 20, ... 50 µs after input; the last swap never happens.
    for (int i = 0; i < 5; ++i) {
        s_now = 1000 + 1000 * static_cast<uint64_t>(i);
        latency_ring_frame_begin();
        s_now += 10 * static_cast<uint64_t>(i + 1);
        latency_ring_mark(1);
        if (i < 4) {
            latency_ring_mark(2);
            s_now += 5;
            latency_ring_mark(3);
        }
    }
    const std::string s = summary(240);
    EXPECT_NE(s.find("{\"backend\":\"software-render\",\"present_mode\":0,\"frames\":5,"), std::string::npos) << s;
    EXPECT_NE(s.find("\"input_to_paced\":{\"mean_us\":30.0,\"min_us\":10.0,\"max_us\":50.0,\"p50_us\":30.0,"
                     "\"p95_us\":50.0,\"n\":5}"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\"frame_period\":{\"mean_us\":1000.0,\"min_us\":1000.0,\"max_us\":1000.0,\"p50_us\":1000.0,"
                     "\"p95_us\":1000.0,\"n\":4}"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\"swap_block\":{\"mean_us\":5.0,\"min_us\":5.0,\"max_us\":5.0,\"p50_us\":5.0,\"p95_us\":5.0,"
                     "\"n\":4}"),
              std::string::npos)
        << s;
    EXPECT_EQ(s.back(), '}');
}

TEST_F(LatencyRingTest, DumpListsOnlyFramesStillInTheRing)
{
    for (int i = 0; i < 5000; ++i) {
        ++s_now;
        latency_ring_frame_begin();
    }
    std::vector<char> buf(1 << 20);
    const int n = latency_ring_dump_json(buf.data(), static_cast<int>(buf.size()), 5000);
    const std::string s(buf.data(), static_cast<size_t>(n));
    EXPECT_EQ(s.rfind("[{\"f\":904,\"input\":0.0,", 0), 0u);
    size_t entries = 0;
    for (size_t p = s.find("{\"f\""); p != std::string::npos; p = s.find("{\"f\"", p + 1))
        ++entries;
    EXPECT_EQ(entries, 4096u);
}

TEST(FrontendRings, PresentRingKeepsTheLast4096)
{
    frontend_rings_reset_for_tests();
    for (int i = 0; i < 5000; ++i)
        present_ring_commit(PRESENT_NATIVE43, static_cast<uint16_t>(i), 240, 320);
    PresentRingEntry e{};
    EXPECT_EQ(present_ring_get(903, &e), 0);
    ASSERT_EQ(present_ring_get(904, &e), 1);
    EXPECT_EQ(e.width, 904);
    EXPECT_EQ(present_ring_get(5000, &e), 0);
    frontend_rings_reset_for_tests();
}

TEST(FrontendRings, StackProfileJsonStartsAtTheOldestRetainedSample)
{
    frontend_rings_reset_for_tests();
    const uint64_t saved = s_frame_count;
    for (uint32_t i = 0; i < 600; ++i) {
        s_frame_count = static_cast<uint64_t>(i) * STACK_PROFILE_STRIDE;
        stack_profile_sample(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    }
    std::vector<char> buf(65536);
    const int n = stack_profile_json(buf.data(), static_cast<int>(buf.size()));
    const std::string s(buf.data(), static_cast<size_t>(n));
    EXPECT_NE(s.find("\"stride\":128,\"count\":512,\"samples\":[{\"f\":11264,"), std::string::npos) << s.substr(0, 120);
    EXPECT_EQ(s.substr(s.size() - 2), "]}");
    // A small buffer stops listing samples but stays terminated.
    char small[64];
    EXPECT_GT(stack_profile_json(small, sizeof small), 0);
    EXPECT_LT(std::string(small).size(), sizeof small);
    s_frame_count = saved;
    frontend_rings_reset_for_tests();
}

TEST(Starvation, EveryQueryIsEmpty)
{
    starvation_ring_record(1, 2, 3, 4);
    EXPECT_EQ(starvation_ring_total(), 0u);
    EXPECT_EQ(starvation_ring_get(0, nullptr), 0);
    EXPECT_EQ(starvation_ring_get(12345, nullptr), 0);
}

}  // namespace
