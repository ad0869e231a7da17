// Rules as tables that need no GL context: upload-list merging while no pipeline exists, transfer
// splitting at the VRAM edges, texel limits and the mirrored-mapping shift, and the scale setting.
#include "gpu/gl/gl_internal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Rectangles hold inclusive corners x1, y1, x2, y2, so {5, 5, 5, 5} is one pixel and {5, 5, 4, 5}
// is empty. The order of expected counts too.
struct UploadCase {
    const char* name;
    std::vector<GlRect> adds;
    std::vector<GlRect> expected;
};

// Works on the real g_gl with an empty list and raster_ok at 0, so a full list collapses into one
// rectangle instead of needing GL. The whole state is saved and put back, because tests in the
// same process share it.
class GlUploadRules : public ::testing::TestWithParam<UploadCase> {
protected:
    void SetUp() override
    {
        saved_ = g_gl;
        g_gl.raster_ok = 0;
        g_gl.up_nrects = 0;
    }
    void TearDown() override { g_gl = saved_; }
    GlState saved_{};
};

// Neighbours lie 8 columns and 2 rows apart, so none of them merge and the list holds 16 separate
// entries.
std::vector<GlRect> sixteen_disjoint()
{
    std::vector<GlRect> out;
    for (int i = 0; i < 16; ++i)
        out.push_back({i * 10, i * 3, i * 10 + 1, i * 3});
    return out;
}

std::vector<GlRect> with(std::vector<GlRect> v, GlRect extra)
{
    v.push_back(extra);
    return v;
}

// FirstMatchAbsorbs: pixel 1 touches both entries and joins the first, making 0-1. That now
// touches pixel 2, yet the two stay apart because the list is not merged again. In the last case
// the 17th rectangle finds no room, and the list becomes the bounding box of everything, (0, 0) to
// (500, 400).
const UploadCase UPLOAD_CASES[] = {
    {"RowNeighbours", {{5, 5, 5, 5}, {6, 5, 6, 5}}, {{5, 5, 6, 5}}},
    {"ColumnNeighbours", {{5, 5, 5, 5}, {5, 6, 5, 6}}, {{5, 5, 5, 6}}},
    {"InsideAddsNothing", {{5, 5, 5, 5}, {6, 5, 6, 5}, {6, 5, 6, 5}}, {{5, 5, 6, 5}}},
    {"ContainingReplaces", {{5, 5, 6, 6}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
    {"GapInRowStaysApart", {{5, 5, 5, 5}, {7, 5, 7, 5}}, {{5, 5, 5, 5}, {7, 5, 7, 5}}},
    {"DiagonalStaysApart", {{5, 5, 5, 5}, {6, 6, 6, 6}}, {{5, 5, 5, 5}, {6, 6, 6, 6}}},
    {"ClippedAtVramEdge", {{1020, 510, 1030, 520}}, {{1020, 510, 1023, 511}}},
    {"EmptyIgnored", {{5, 5, 4, 5}}, {}},
    {"FirstMatchAbsorbs", {{0, 0, 0, 0}, {2, 0, 2, 0}, {1, 0, 1, 0}}, {{0, 0, 1, 0}, {2, 0, 2, 0}}},
    {"SeventeenthCollapsesWithoutPipeline", with(sixteen_disjoint(), {500, 400, 500, 400}), {{0, 0, 500, 400}}},
};

TEST_P(GlUploadRules, QueuedRectangles)
{
    const UploadCase& c = GetParam();
    for (const GlRect& r : c.adds)
        up_add(r.x1, r.y1, r.x2, r.y2);
    // Fatal on purpose: with a wrong count the loop would compare entries that are not in the
    // list.
    ASSERT_EQ(g_gl.up_nrects, static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const GlRect& e = c.expected[i];
        const GlRect& g = g_gl.up_rects[i];
        EXPECT_TRUE(g.x1 == e.x1 && g.y1 == e.y1 && g.x2 == e.x2 && g.y2 == e.y2)
            << "entry " << i << ": " << g.x1 << "," << g.y1 << "-" << g.x2 << "," << g.y2;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GlUploadRules, ::testing::ValuesIn(UPLOAD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// This suite takes parameters, but TEST_F runs it without one, so neither the body nor SetUp may
// call GetParam().
TEST_F(GlUploadRules, TransferWrapsIntoFourPiecesInOrder)
{
    // Columns 1020 to 1027 split into 1020-1023 and 0-3, rows 510 to 517 into 510-511 and 0-5. The
    // piece wrapped in x follows its row band before the band wrapped in y.
    up_add_transfer(1020, 510, 8, 8);
    const GlRect want[4] = {{1020, 510, 1023, 511}, {0, 510, 3, 511}, {1020, 0, 1023, 5}, {0, 0, 3, 5}};
    ASSERT_EQ(g_gl.up_nrects, 4);
    for (int i = 0; i < 4; ++i) {
        const GlRect& g = g_gl.up_rects[i];
        EXPECT_TRUE(g.x1 == want[i].x1 && g.y1 == want[i].y1 && g.x2 == want[i].x2 && g.y2 == want[i].y2) << i;
    }
}

// Wrapped pieces merge with the piece before them only: rows 7-511 and rows 0-6 stay two entries.
TEST_F(GlUploadRules, OversizedTransferCoversVramInTwoEntries)
{
    up_add_transfer(-3, 7, 5000, 9000);
    const GlRect want[2] = {{0, 7, 1023, 511}, {0, 0, 1023, 6}};
    ASSERT_EQ(g_gl.up_nrects, 2);
    for (int i = 0; i < 2; ++i) {
        const GlRect& g = g_gl.up_rects[i];
        EXPECT_TRUE(g.x1 == want[i].x1 && g.y1 == want[i].y1 && g.x2 == want[i].x2 && g.y2 == want[i].y2) << i;
    }
}

// limits holds the smallest u, smallest v, largest u and largest v, in that order. us_after and
// vs_after are the coordinates once the call has changed them in place.
struct TriangleLimitCase {
    const char* name;
    int xs[3], ys[3], us[3], vs[3];
    int limits[4];
    int us_after[3], vs_after[3];
};

// D is the signed double area. The first case gives 16 * 16 = 256, the clockwise one -256, and the
// degenerate one 8 * 16 - 16 * 8 = 0.
const TriangleLimitCase TRIANGLE_CASES[] = {
    // u grows along x only, v constant: the largest u is never sampled.
    {"UAlongX", {0, 16, 0}, {0, 0, 16}, {0, 16, 0}, {4, 4, 4}, {0, 4, 15, 4}, {0, 16, 0}, {4, 4, 4}},
    // u shrinks along x: the smallest u is raised by one and every u shifted by one.
    {"UShrinksAlongX", {0, 16, 0}, {0, 0, 16}, {16, 0, 16}, {4, 4, 4}, {1, 4, 16, 4}, {17, 1, 17}, {4, 4, 4}},
    // u varies along both axes: full range, no shift.
    {"UAlongBoth", {0, 16, 0}, {0, 0, 16}, {0, 16, 8}, {0, 0, 0}, {0, 0, 16, 0}, {0, 16, 8}, {0, 0, 0}},
    // degenerate (D = 0): raw ranges, no shift.
    {"Degenerate", {0, 8, 16}, {0, 8, 16}, {16, 8, 0}, {0, 4, 8}, {0, 0, 16, 8}, {16, 8, 0}, {0, 4, 8}},
    // v grows along y only (clockwise winding, D < 0).
    {"VAlongYClockwise", {0, 0, 16}, {0, 16, 0}, {3, 3, 3}, {0, 16, 0}, {3, 0, 3, 15}, {3, 3, 3}, {0, 16, 0}},
};

// GoogleTest finds these overloads by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TriangleLimitCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class GlTriangleLimits : public ::testing::TestWithParam<TriangleLimitCase> {};

TEST_P(GlTriangleLimits, LimitsAndShift)
{
    const TriangleLimitCase& c = GetParam();
    // Copies, because the call may shift the coordinates and the table is const.
    int us[3] = {c.us[0], c.us[1], c.us[2]}, vs[3] = {c.vs[0], c.vs[1], c.vs[2]};
    int limits[4];
    tex_triangle_limits(c.xs, c.ys, us, vs, limits);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(limits[i], c.limits[i]) << "limit " << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(us[i], c.us_after[i]) << "u " << i;
        EXPECT_EQ(vs[i], c.vs_after[i]) << "v " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GlTriangleLimits, ::testing::ValuesIn(TRIANGLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The second value is an exclusive end, so 0..16 samples 0-15 and the mirrored 16..0 samples 16-1.
// Going from 250 to 260 wraps to 0-3 after 255, so only the full block contains both parts.
TEST(GlRectLimits, SpansAndMirrors)
{
    struct Case {
        int a0, a1, lo, hi;
    } cases[] = {
        {0, 16, 0, 15},     // plain sprite: texels 0-15
        {16, 0, 1, 16},     // mirrored: texels 16 down to 1
        {250, 260, 0, 255}, // crosses a 256-texel block
        {7, 7, 7, 7},       // empty span
    };
    for (const Case& c : cases) {
        int lo = -1, hi = -1;
        tex_rect_axis_limits(c.a0, c.a1, &lo, &hi);
        EXPECT_EQ(lo, c.lo) << c.a0 << ".." << c.a1;
        EXPECT_EQ(hi, c.hi) << c.a0 << ".." << c.a1;
    }
}

// Requests are clamped to 1-4 and stored in req_scale alone. The scale in use keeps its saved
// value throughout, since no initialisation runs here.
TEST(GlScale, RequestClampedAndTakenOnlyAtInitialisation)
{
    const GlState saved = g_gl;
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {3, 3}, {4, 4}, {5, 4}, {100, 4}};
    for (const auto& c : cases) {
        glb_set_scale(c[0]);
        EXPECT_EQ(g_gl.req_scale, c[1]) << c[0];
        EXPECT_EQ(sw_renderer_scale(), 1) << c[0];
        EXPECT_EQ(glb_scale(), saved.scale) << c[0];
    }
    g_gl = saved;
}

// Both values equal 0.5 / scale - 1/64: 31/64 at scale 1 and 7/64 at scale 4.
TEST(GlShift, ConstantPerScale)
{
    EXPECT_FLOAT_EQ(gl_shift_for_scale(1), 0.484375f);
    EXPECT_FLOAT_EQ(gl_shift_for_scale(4), 0.109375f);
}

} // namespace

namespace {

TEST(GlBackendTable, SelectedByRendererKindAndEverySlotFilled)
{
    ::testing::internal::CaptureStdout();
    gr_set_backend(RENDERER_OPENGL);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "corvantis: renderer = opengl (opengl)\n");
    EXPECT_EQ(gr_backend(), RENDERER_OPENGL);
    const RenderBackend* b = gl_backend_get();
    // Reads the table from init onward as an array of pointers, which needs the slots to lie side
    // by side with nothing else between them. The count of 39 must follow the table, or an added
    // slot goes unchecked.
    const void* const* slots = reinterpret_cast<const void* const*>(&b->init);
    for (int i = 0; i < 39; ++i)
        EXPECT_NE(slots[i], nullptr) << "slot " << i;
    // The selected backend is process-wide, so later tests get the software renderer back.
    gr_set_backend(RENDERER_SOFTWARE);
}

} // namespace
