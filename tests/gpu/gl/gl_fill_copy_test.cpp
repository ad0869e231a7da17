// Fills and copies through GL against the software rasteriser on the same commands: wrapping at the
// VRAM edges, overlapping copies, the mask flags.
#include "gl_fixture.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

// A recognisable pattern in the four corners of VRAM and around (100, 100), some pixels with bit 15.
void pattern()
{
    std::vector<uint16_t> p(64 * 32);
    for (int i = 0; i < 64 * 32; ++i)
        p[i] = static_cast<uint16_t>((i * 37 + 11) & 0x7FFF) | (i % 7 == 0 ? 0x8000 : 0);
    gl_transfer(992, 496, 64, 32, p.data());
    gl_transfer(90, 90, 64, 32, p.data());
}

void copy(int sx, int sy, int dx, int dy, int w, int h)
{
    gl_gp0({0x80000000, gl_xy(sx, sy), gl_xy(dx, dy), gl_xy(w, h)});
}

struct Case {
    const char* name;
    std::function<void()> run;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case CASES[] = {
    {"FillWrapsBothWays", [] { gl_fill(1000, 480, 64, 64, 0x1234); }},
    {"FillIgnoresAreaAndMask",
     [] {
         gl_gp0({0xE3000000 | 10, 0xE4000000 | (10u << 10) | 20u});
         gl_mask_bits(1, 1);
         gl_fill(0, 0, 48, 48, 0x801F);
     }},
    {"CopyWrapsSourceAndDestinationIndependently", [] { pattern(); copy(1000, 500, 1010, 20, 40, 20); }},
    {"CopyDestinationWraps", [] { pattern(); copy(90, 90, 1000, 500, 40, 20); }},
    {"CopyOverlapDownFeedsForward", [] { pattern(); copy(90, 90, 92, 91, 30, 20); }},
    {"CopyOverlapUp", [] { pattern(); copy(92, 95, 90, 90, 30, 20); }},
    {"CopyOverlapRight", [] { pattern(); copy(90, 90, 91, 90, 30, 20); }},
    {"CopyWithMaskCheckAndSet", [] { pattern(); gl_mask_bits(1, 1); copy(90, 90, 100, 95, 40, 20); }},
    {"CopyWrappedOverlapDown", [] { pattern(); copy(1000, 500, 1001, 502, 40, 20); }},
};

class GlFillCopy : public GlTest, public ::testing::WithParamInterface<Case> {};

TEST_P(GlFillCopy, MatchesSoftwareRasteriser)
{
    const Case& c = GetParam();
    gr_set_backend_table(nullptr);
    gpu_init();
    gl_gp0({0xE3000000, 0xE4000000 | (511u << 10) | 1023u});
    c.run();
    std::vector<uint16_t> want(gpu_get_vram(), gpu_get_vram() + 1024 * 512);
    gl_test_reset_gpu();
    c.run();
    const uint16_t* got = gl_test_vram();
    size_t diffs = 0, first = 0;
    for (size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i] && diffs++ == 0)
            first = i;
    EXPECT_EQ(diffs, 0u) << "first at (" << first % 1024 << ", " << first / 1024 << "): got " << got[first]
                         << ", expected " << want[first];
}

INSTANTIATE_TEST_SUITE_P(Cases, GlFillCopy, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A fill or copy issued while flat triangles are batched draws after them.
TEST_F(GlTest, FillAndCopyDrawAfterPendingBatch)
{
    gl_flat_rect(0, 0, 8, 8, 0x001F);
    EXPECT_GT(g_gl.fb_n, 0);
    gl_fill(0, 0, 16, 4, 0x03E0);  // fill widths are whole 16-pixel units
    copy(0, 0, 2, 0, 2, 2);
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[0], 0x03E0);
    EXPECT_EQ(v[5 * 1024], 0x001F);
    EXPECT_EQ(v[2], 0x03E0);
}

} // namespace
