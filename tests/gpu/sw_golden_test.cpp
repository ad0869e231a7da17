// Golden images: GP0 word lists from tests/gpu/golden/*.gp0 run through the GPU with the software
// backend; VRAM (or the high-resolution VRAM) is compared exactly with the expected .x<scale>.raw
// images, which the independent model in golden/model.py derives from the rasteriser's rules.
#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"
#include "gpu/sw_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Region {
    int x, y, w, h;
};

struct Fixture {
    std::string name;
    fs::path path;
    std::vector<Region> regions;
    std::vector<int> golden_scales;  // scales with their own expected image
    std::vector<int> block_scales;   // scales whose high-resolution image must be the native one enlarged
    int filter = 0;
    std::vector<uint32_t> words;
};

void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

fs::path golden_dir() { return fs::path(CORV_TEST_SOURCE_DIR) / "tests" / "gpu" / "golden"; }

std::vector<int> read_ints(std::istringstream& in)
{
    std::vector<int> out;
    for (int v; in >> v;)
        out.push_back(v);
    return out;
}

Fixture load_fixture(const fs::path& path)
{
    Fixture f;
    f.name = path.stem().string();
    f.path = path;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string key;
        if (!(in >> key))
            continue;
        if (key == "region") {
            auto v = read_ints(in);
            if (v.size() == 4)
                f.regions.push_back({v[0], v[1], v[2], v[3]});
        } else if (key == "golden") {
            f.golden_scales = read_ints(in);
        } else if (key == "blocks") {
            f.block_scales = read_ints(in);
        } else if (key == "filter") {
            in >> f.filter;
        } else if (key == "gp0") {
            for (std::string w; in >> w;)
                f.words.push_back(static_cast<uint32_t>(std::stoul(w, nullptr, 16)));
        }
    }
    return f;
}

std::vector<Fixture> all_fixtures()
{
    std::vector<Fixture> out;
    for (const auto& entry : fs::directory_iterator(golden_dir()))
        if (entry.path().extension() == ".gp0")
            out.push_back(load_fixture(entry.path()));
    std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return out;
}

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

// The fixture's regions, in surface pixels of the given scale, from a surface of that scale.
std::vector<uint16_t> capture(const Fixture& f, const uint16_t* surface, int width, int scale)
{
    std::vector<uint16_t> out;
    for (const Region& r : f.regions)
        for (int y = scale * r.y; y < scale * (r.y + r.h); ++y)
            for (int x = scale * r.x; x < scale * (r.x + r.w); ++x)
                out.push_back(surface[static_cast<size_t>(y) * width + x]);
    return out;
}

std::vector<uint16_t> load_expected(const Fixture& f, int scale)
{
    fs::path p = f.path;
    p.replace_extension(".x" + std::to_string(scale) + ".raw");
    std::ifstream in(p, std::ios::binary);
    std::vector<uint16_t> out;
    for (int lo, hi; (lo = in.get()) != EOF && (hi = in.get()) != EOF;)
        out.push_back(static_cast<uint16_t>(lo | hi << 8));
    return out;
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

std::string fixture_name(const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Fixtures, SwGolden, ::testing::ValuesIn(all_fixtures()), fixture_name);
INSTANTIATE_TEST_SUITE_P(Fixtures, SwGoldenBlocks, ::testing::ValuesIn(fixtures_with_block_scales()), fixture_name);

} // namespace
