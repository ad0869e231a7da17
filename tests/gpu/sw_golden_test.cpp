// Golden images: GP0 word lists from tests/gpu/golden/*.gp0 run through the GPU with the software
// backend; VRAM (or the high-resolution VRAM) is compared exactly with the expected .x<scale>.raw
// images, which the independent model in golden/model.py derives from the rasteriser's rules.
#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"
#include "gpu/sw_internal.h"
#include "gpu/golden_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace golden;

// Resets the GPU onto the software backend at a scale and runs the fixture's words.
void run_fixture(const Fixture& f, int scale)
{
    gr_set_backend_table(nullptr);
    gpu_init();
    gr_set_scale(scale);
    gr_set_texture_filter(f.filter);
    for (uint32_t w : f.words)
        gpu_write_gp0(w);
}

// Describes the first difference (as region-relative surface coordinates) and how many pixels differ.
std::string describe_mismatch(const Fixture& f, int scale, const std::vector<uint16_t>& got,
                              const std::vector<uint16_t>& want)
{
    if (got.size() != want.size())
        return "size " + std::to_string(got.size()) + " vs expected " + std::to_string(want.size());
    size_t diffs = 0, first = got.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && diffs++ == 0)
            first = i;
    if (!diffs)
        return "";
    size_t index = first;
    for (const Region& r : f.regions) {
        size_t n = static_cast<size_t>(scale * r.w) * scale * r.h;
        if (index < n) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%zu pixels differ; first at (%d, %d): got %04X, expected %04X", diffs,
                          static_cast<int>(scale * r.x + index % (scale * r.w)),
                          static_cast<int>(scale * r.y + index / (scale * r.w)), got[first], want[first]);
            return buf;
        }
        index -= n;
    }
    return "";
}

std::vector<Fixture> fixtures_with_block_scales()
{
    std::vector<Fixture> out = all_fixtures();
    std::erase_if(out, [](const Fixture& f) { return f.block_scales.empty(); });
    return out;
}

class SwGolden : public ::testing::TestWithParam<Fixture> {
protected:
    void TearDown() override
    {
        gr_set_scale(1);
        gr_set_texture_filter(0);
        gr_set_backend_table(nullptr);
    }
};

TEST_P(SwGolden, MatchesExpectedImages)
{
    const Fixture& f = GetParam();
    ASSERT_FALSE(f.regions.empty());
    ASSERT_FALSE(f.golden_scales.empty());
    for (int scale : f.golden_scales) {
        run_fixture(f, scale);
        ASSERT_EQ(gr_scale(), scale);
        std::vector<uint16_t> got = scale == 1 ? capture(f, gpu_get_vram(), 1024, 1)
                                               : capture(f, g_sw.hr, g_sw.hr_w, scale);
        std::vector<uint16_t> want = load_expected(f, scale);
        EXPECT_EQ(describe_mismatch(f, scale, got, want), "") << f.name << " at scale " << scale;
    }
}

// Fills, copies, transfers, rectangles and lines draw each native pixel as an s x s block; triangles are
// rasterised from scaled vertices and have golden images of their own instead.
class SwGoldenBlocks : public SwGolden {};

TEST_P(SwGoldenBlocks, ScaledPassesEnlargeTheNativeImage)
{
    const Fixture& f = GetParam();
    std::vector<uint16_t> native_expected = load_expected(f, 1);
    for (int s : f.block_scales) {
        run_fixture(f, s);
        ASSERT_EQ(gr_scale(), s);
        EXPECT_EQ(describe_mismatch(f, 1, capture(f, gpu_get_vram(), 1024, 1), native_expected), "")
            << f.name << ": native pass at scale " << s;
        const uint16_t* v = gpu_get_vram();
        size_t diffs = 0;
        for (int y = 0; y < g_sw.hr_h; ++y)
            for (int x = 0; x < g_sw.hr_w; ++x)
                diffs += g_sw.hr[static_cast<size_t>(y) * g_sw.hr_w + x] != v[(y / s) * 1024 + x / s];
        EXPECT_EQ(diffs, 0u) << f.name << ": high-resolution pixels unlike their native pixel at scale " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SwGolden, ::testing::ValuesIn(all_fixtures()), fixture_name);
INSTANTIATE_TEST_SUITE_P(Fixtures, SwGoldenBlocks, ::testing::ValuesIn(fixtures_with_block_scales()), fixture_name);

} // namespace
