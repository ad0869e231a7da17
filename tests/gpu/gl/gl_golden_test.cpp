// The software rasteriser's golden fixtures (tests/gpu/golden) rendered through the GL backend at
// scale 1 and read back through the pack path: the native VRAM must equal the expected image, except
// where a fixture is listed below with the reason the two renderers differ.
#include "gl_fixture.h"
#include "gpu/golden_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace golden;

// A documented difference: at most max_diffs pixels of the fixture may differ.
struct Exception {
    const char* fixture;
    size_t max_diffs;
    const char* reason;
};

// The GL renderer writes a texel's bit 15 into the mask bit (alpha and stencil), as the console does;
// the software rasteriser stores only the mask-set flag. GL interpolates colours and texture
// coordinates in floating point over pixel centres and draws lines by GL's diamond-exit rule, where the
// software rasteriser steps integers per span and draws Bresenham lines.
const Exception EXCEPTIONS[] = {
    {"bilinear", 628, "texel bit 15 kept as the mask bit; float bilinear weights against fixed-point "
                      "truncation; pixel-centre coverage"},
    {"blend_modes", 64, "blended texels with bit 15 keep it as the mask bit"},
    {"bresenham_line", 58, "GL line segments (diamond exit, last end point open) against Bresenham lines"},
    {"gouraud_ramp", 963, "float colour interpolation over the triangle against per-span integer steps"},
    {"small_triangles", 3, "pixel-centre coverage of a slanted edge"},
    {"textured_triangles", 623, "texel bit 15 kept as the mask bit; float texture-coordinate and colour "
                                "interpolation; pixel-centre coverage"},
};

const Exception* exception_for(const std::string& name)
{
    for (const Exception& e : EXCEPTIONS)
        if (name == e.fixture)
            return &e;
    return nullptr;
}

// Count of differing pixels and a description of the first.
size_t count_diffs(const Fixture& f, const std::vector<uint16_t>& got, const std::vector<uint16_t>& want,
                   std::string* first)
{
    size_t diffs = 0, index = 0;
    for (const Region& r : f.regions)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x, ++index) {
                if (got[index] == want[index])
                    continue;
                if (diffs++ == 0) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "first at (%d, %d): got %04X, expected %04X", x, y, got[index],
                                  want[index]);
                    *first = buf;
                }
            }
    return diffs;
}

class GlGolden : public GlTest, public ::testing::WithParamInterface<Fixture> {};

TEST_P(GlGolden, NativeVramMatchesSoftwareRasteriser)
{
    const Fixture& f = GetParam();
    ASSERT_FALSE(f.regions.empty());
    gr_set_texture_filter(f.filter);
    for (uint32_t w : f.words)
        gpu_write_gp0(w);
    const std::vector<uint16_t> want = load_expected(f, 1);
    const std::vector<uint16_t> got = capture(f, gl_test_vram(), 1024, 1);
    ASSERT_EQ(got.size(), want.size());
    if (std::getenv("GL_DUMP")) {
        size_t i = 0;
        for (const Region& r : f.regions)
            for (int y = r.y; y < r.y + r.h; ++y) {
                std::string line;
                for (int x = r.x; x < r.x + r.w; ++x, ++i) {
                    char b[16];
                    std::snprintf(b, sizeof b, got[i] == want[i] ? " ....:....":" %04X:%04X", got[i], want[i]);
                    line += b;
                }
                std::printf("%3d%s\n", y, line.c_str());
            }
    }
    std::string first;
    const size_t diffs = count_diffs(f, got, want, &first);
    if (const Exception* e = exception_for(f.name)) {
        EXPECT_LE(diffs, e->max_diffs) << f.name << ": " << first << " (documented: " << e->reason << ")";
        std::printf("%s: %zu pixels differ, documented exception: %s\n", f.name.c_str(), diffs, e->reason);
    } else {
        EXPECT_EQ(diffs, 0u) << f.name << ": " << first;
    }
}

// In dual mode the software rasteriser draws the CPU copy and GL the GPU copy; the two must agree.
TEST_P(GlGolden, DualModeVramDiffAgainstSoftware)
{
    const Fixture& f = GetParam();
    gl_renderer_set_cpu_auth_dual(1);
    gl_test_reset_gpu();
    gr_set_texture_filter(f.filter);
    for (uint32_t w : f.words)
        gpu_write_gp0(w);
    uint32_t count = 0;
    int box[4] = {};
    const int r = gl_renderer_vram_diff(&count, box, nullptr, nullptr);
    gl_renderer_set_cpu_auth_dual(0);
    ASSERT_GE(r, 1);
    if (const Exception* e = exception_for(f.name))
        EXPECT_LE(count, e->max_diffs) << f.name << " (documented: " << e->reason << ")";
    else
        EXPECT_EQ(count, 0u) << f.name << ": box (" << box[0] << ", " << box[1] << ")-(" << box[2] << ", "
                             << box[3] << ")";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GlGolden, ::testing::ValuesIn(all_fixtures()), fixture_name);

} // namespace
