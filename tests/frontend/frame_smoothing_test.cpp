// 30-to-60 smoothing and the interpolation schedule.
#include "frontend/frontend.h"
#include "frontend/present_internal.h"
#include "gpu/gl/gl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kW = 64, kH = 48;

std::vector<uint32_t> frame(uint32_t rgb) { return std::vector<uint32_t>(kW * kH, 0xFF000000u | rgb); }

// Halves each channel before adding, so no sum overflows. The mask drops the bit that the shift
// moves in from the channel above. The low bits are lost: 0xFF and 0xFF give 0xFE.
uint32_t average(uint32_t a, uint32_t b) { return 0xFF000000u | (((a >> 1) & 0x7F7F7Fu) + ((b >> 1) & 0x7F7F7Fu)); }

class SmoothTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        smooth_60_reset_for_tests();
        g_smooth_60fps = 1;
    }
    void TearDown() override
    {
        // The switch is global, so it goes off again before the state is cleared.
        g_smooth_60fps = 0;
        smooth_60_reset_for_tests();
    }
    // Shows f and returns the first pixel presented.
    uint32_t show(uint32_t rgb)
    {
        std::vector<uint32_t> f = frame(rgb);
        // Smoothing rewrites the buffer in place, so the pixel read afterwards is what would reach
        // the screen.
        smooth_60_present(f.data(), kW, kH, true);
        return f[0];
    }
};

TEST_F(SmoothTest, RepeatedPictureMakesTheNextOneAnAverage)
{
    // For f1 and f2 the halves 0x102030 and 0x201008 add up to 0x303038.
    const uint32_t f1 = 0x204060, f2 = 0x402010, f3 = 0x303030;
    testing::internal::CaptureStdout();
    EXPECT_EQ(show(f1), 0xFF000000u | f1);
    EXPECT_EQ(show(f1), 0xFF000000u | f1);
    EXPECT_EQ(show(f2), average(f1, f2));
    // The first f2 was shown as a blend, yet this one counts as its repeat. Repeats are therefore
    // judged on the pictures handed in, not on those shown, and f3 is averaged in turn.
    EXPECT_EQ(show(f2), 0xFF000000u | f2);
    EXPECT_EQ(show(f3), average(f2, f3));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "corvantis: 60 FPS smoothing active (guest timing preserved)\n");  // once per run
}

TEST_F(SmoothTest, NoRepeatCutsAndNewSizesShowUnchanged)
{
    EXPECT_EQ(show(0x101010), 0xFF101010u);
    EXPECT_EQ(show(0x202020), 0xFF202020u);  // no repeat before it
    EXPECT_EQ(show(0x202020), 0xFF202020u);
    // The repeat just before would otherwise allow a blend, which would be 0xFF8F8F8F.
    EXPECT_EQ(show(0xFFFFFF), 0xFFFFFFFFu);  // from dark to white: a scene cut
    std::vector<uint32_t> small(16, 0xFF000000u);
    smooth_60_present(small.data(), 4, 4, true);
    EXPECT_EQ(small[0], 0xFF000000u);
    EXPECT_EQ(show(0x808080), 0xFF808080u);  // size changed back: restarts
    std::vector<uint32_t> f = frame(0x808080);
    smooth_60_present(f.data(), kW, kH, false);  // not eligible: resets
    EXPECT_EQ(show(0x808080), 0xFF808080u);
    // The picture was given before, during and after the ineligible call. Because that call reset
    // the history, only one showing counts, and 0x606060 is not blended into 0x707070.
    EXPECT_EQ(show(0x606060), 0xFF606060u);
}

TEST(InterpolationSchedule, SpreadsOutputPresentsOverTheSourceInterval)
{
    FrameInterpolationSchedule s{};
    const uint64_t f = 1000000;
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, 5000000, f, 59.94, 144.0), 1);
    int presents = 0;
    // Below any valid weight, so a first weight of 0 still passes the strictly rising check.
    float last = -1;
    uint64_t when = 0;
    float weight = 0;
    while (frame_interpolation_schedule_next(&s, 5000000, &when, &weight)) {
        ++presents;
        EXPECT_GT(weight, last);
        EXPECT_LE(weight, 1.0f);
        last = weight;
    }
    // 144 / 59.94 is about 2.4 output frames per source interval, so the number of presents varies
    // between 2 and 3.
    EXPECT_GE(presents, 2);
    EXPECT_LE(presents, 3);
    EXPECT_EQ(frame_interpolation_schedule_end(&s), static_cast<uint64_t>(5000000 + f / 59.94 + 0.5));

    // The next interval continues seamlessly from the boundary.
    const double boundary = s.next_boundary;
    // The boundary has a fraction, as an interval is about 16,683.35 ticks. Now is passed
    // truncated, but the start must equal the full boundary, or the lost fractions would build up
    // as drift.
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, static_cast<uint64_t>(boundary), f, 59.94, 144.0), 1);
    EXPECT_EQ(s.interval_start, boundary);
    // More than four intervals late: resynchronised to now.
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, 9000000, f, 59.94, 144.0), 1);
    EXPECT_EQ(s.interval_start, 9000000.0);
}

TEST(InterpolationSchedule, UnusableInputsEmptyTheSchedule)
{
    FrameInterpolationSchedule s{};
    const uint64_t f = 1000000;
    // Fills the schedule first, so that the failed call after it can be seen to clear
    // interval_end.
    ASSERT_EQ(frame_interpolation_schedule_begin(&s, 100, f, 60, 120), 1);
    EXPECT_EQ(frame_interpolation_schedule_begin(&s, 100, f, 0.5, 120), 0);
    EXPECT_EQ(s.interval_end, 0.0);
    // Refused in turn are an output rate below the source rate, a rate of 1001, NaN, a zero
    // frequency and a null schedule. NaN needs care because comparisons such as < and > with it
    // are false.
    EXPECT_EQ(frame_interpolation_schedule_begin(&s, 100, f, 120, 60), 0);
    EXPECT_EQ(frame_interpolation_schedule_begin(&s, 100, f, 60, 1001), 0);
    EXPECT_EQ(frame_interpolation_schedule_begin(&s, 100, f, NAN, 120), 0);
    EXPECT_EQ(frame_interpolation_schedule_begin(&s, 100, 0, 60, 120), 0);
    EXPECT_EQ(frame_interpolation_schedule_begin(nullptr, 100, f, 60, 120), 0);
    // An emptied schedule yields no present, so null outputs are accepted here.
    EXPECT_EQ(frame_interpolation_schedule_next(&s, 100, nullptr, nullptr), 0);
    EXPECT_EQ(frame_interpolation_schedule_end(&s), 0u);
    frame_interpolation_schedule_reset(nullptr);
}

}  // namespace
