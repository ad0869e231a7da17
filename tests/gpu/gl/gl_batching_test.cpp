// Batch keys and what ends a batch, the semi key chosen per blend mode, and the mask bit kept as alpha
// plus stencil (including the stencil rebuild and drawing with the check flag in force when issued).
#include "gl_fixture.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

// A 15-bit 8 x 8 texture at (512, 0): opaque texels, the top-left one with bit 15.
void upload_texture()
{
    std::vector<uint16_t> t(64, 0x1234);
    t[0] = 0x8234;
    gl_transfer(512, 0, 8, 8, t.data());
}

constexpr uint16_t PAGE_15 = 8 | 2 << 7;  // page x 512, 15-bit

struct BatchCase {
    const char* name;
    std::function<void()> draws;
    std::vector<int> reasons;  // expected count of each reason 0-6
    int pending_vertices;      // left in the textured batch
    int pending_semi;          // its semi key (when vertices are pending)
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

const BatchCase BATCH_CASES[] = {
    {"SameStateShares", [] { gl_sprite(0, 0, 8, 8, 0, 0); gl_sprite(10, 0, 8, 8, 0, 0); },
     {0, 0, 0, 0, 0, 0, 0}, 12, SEMI_OPAQUE},
    {"SemiEndsOpaqueBatch", [] { gl_sprite(0, 0, 8, 8, 0, 0); gl_sprite(10, 0, 8, 8, 0, 0, true); },
     {1, 0, 0, 0, 0, 0, 0}, 0, 0},
    {"SemiDrawnAtOnce", [] { gl_sprite(0, 0, 8, 8, 0, 0, true); gl_sprite(10, 0, 8, 8, 0, 0, true); },
     {0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {"MaskSetDiffers", [] { gl_sprite(0, 0, 8, 8, 0, 0); gl_mask_bits(1, 0); gl_sprite(10, 0, 8, 8, 0, 0); },
     {0, 0, 1, 0, 0, 0, 0}, 6, SEMI_OPAQUE},
    {"FilterDiffers", [] { gl_sprite(0, 0, 8, 8, 0, 0); gr_set_texture_filter(1); gl_sprite(10, 0, 8, 8, 0, 0); },
     {0, 0, 0, 1, 0, 0, 0}, 6, SEMI_OPAQUE},
    {"WindowDiffers", [] { gl_sprite(0, 0, 8, 8, 0, 0); gl_gp0({0xE2000001}); gl_sprite(10, 0, 8, 8, 0, 0); },
     {0, 0, 0, 0, 0, 1, 0}, 6, SEMI_OPAQUE},
    {"FullBatch",
     [] {
         for (int i = 0; i < 1365; ++i)  // 2,730 triangles fill the batch
             gl_sprite(i % 64, 20, 1, 1, 0, 0);
         gl_sprite(0, 30, 1, 1, 0, 0);
     },
     {0, 0, 0, 0, 0, 0, 1}, 6, SEMI_OPAQUE},
};

class GlBatchKeys : public GlTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(GlBatchKeys, ReasonsAndPendingBatch)
{
    const BatchCase& c = GetParam();
    upload_texture();
    gl_draw_mode(PAGE_15);
    c.draws();
    for (int r = 0; r < BATCH_REASONS; ++r)
        EXPECT_EQ(g_gl.batch_reason[r], static_cast<uint64_t>(c.reasons[r])) << "reason " << r;
    EXPECT_EQ(g_gl.tb_n, c.pending_vertices);
    if (c.pending_vertices) {
        EXPECT_EQ(g_gl.tb_semi, c.pending_semi);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GlBatchKeys, ::testing::ValuesIn(BATCH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The semi key: single-pass dual-source unless the mode is subtractive or the mask check is on.
TEST_F(GlTest, SemiKeyPerModeAndMaskCheck)
{
    upload_texture();
    struct Case {
        int mode, check, key;
    } cases[] = {{0, 0, SEMI_DUAL_SOURCE}, {1, 0, SEMI_DUAL_SOURCE}, {2, 0, 2}, {3, 0, SEMI_DUAL_SOURCE},
                 {0, 1, 0},                {1, 1, 1},                {2, 1, 2}, {3, 1, 3}};
    for (const Case& c : cases) {
        gl_mask_bits(0, c.check);
        gl_draw_mode(static_cast<uint16_t>(PAGE_15 | c.mode << 5));
        gl_sprite(0, 0, 8, 8, 0, 0, true);
        EXPECT_EQ(g_gl.tb_semi, c.key) << "mode " << c.mode << " check " << c.check;
    }
}

TEST_F(GlTest, FlatBatchEndsOnSemiChangeAndWhenFull)
{
    gl_draw_mode(1 << 5);  // additive
    gl_flat_triangle(0, 0, 4, 0, 0, 4, 0x001F);
    gl_flat_triangle(0, 0, 4, 0, 0, 4, 0x03E0);
    EXPECT_EQ(g_gl.fb_n, 6);
    gl_flat_triangle(0, 0, 4, 0, 0, 4, 0x7C00, true);
    EXPECT_EQ(g_gl.fb_n, 3);
    EXPECT_EQ(g_gl.fb_semi, 1);
    for (int i = 0; i < 2729; ++i)
        gl_flat_triangle(0, 0, 4, 0, 0, 4, 0x7C00, true);
    EXPECT_EQ(g_gl.fb_n, 8190);
    gl_flat_triangle(0, 0, 4, 0, 0, 4, 0x7C00, true);  // the 2,731st starts a new batch
    EXPECT_EQ(g_gl.fb_n, 3);
    // Additive after opaque, in issue order: green then green + red.
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[0], 0x03E0 | 0x7C00);
}

// With the check on, mask-set pixels (from a transfer, a flat draw with mask set, or a texel's bit 15)
// are kept; the stencil is rebuilt from alpha when the check is turned on after an alpha-only write.
TEST_F(GlTest, MaskCheckKeepsMaskedPixels)
{
    upload_texture();
    const uint16_t masked[2] = {0x8001, 0x8001};
    gl_transfer(0, 0, 2, 1, masked);
    gl_mask_bits(1, 0);
    gl_flat_rect(4, 0, 2, 1, 0x0002);
    gl_mask_bits(0, 0);
    gl_draw_mode(PAGE_15);
    gl_sprite(8, 0, 1, 1, 0, 0);  // texel 0x8234: alpha 1 without the stencil
    EXPECT_EQ(g_gl.tb_n, 6);
    gl_mask_bits(0, 1);  // flushes, then rebuilds the stencil
    EXPECT_EQ(g_gl.stencil_valid, 1);
    gl_flat_rect(0, 0, 10, 1, 0x001F);
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[0], 0x8001);
    EXPECT_EQ(v[4], 0x8002);
    EXPECT_EQ(v[8], 0x8234);
    EXPECT_EQ(v[2], 0x001F);
    EXPECT_EQ(v[9], 0x001F);
}

// A flat batch pending when the check is turned on is drawn with the check off, as issued.
TEST_F(GlTest, PendingBatchDrawnWithCheckInForceWhenIssued)
{
    const uint16_t masked[2] = {0x8001, 0x8001};
    gl_transfer(0, 0, 2, 1, masked);
    gl_flat_rect(0, 0, 2, 1, 0x001F);
    EXPECT_GT(g_gl.fb_n, 0);
    gl_mask_bits(0, 1);
    EXPECT_EQ(g_gl.fb_n, 0);
    gl_flat_rect(0, 0, 2, 1, 0x03E0);  // now the check keeps nothing: the first rect cleared the bits
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[0], 0x03E0);
    EXPECT_EQ(v[1], 0x03E0);
}

TEST_F(GlTest, MaskSetStoresBitAndStencil)
{
    gl_mask_bits(1, 0);
    gl_flat_rect(0, 0, 4, 1, 0x001F);
    gl_mask_bits(0, 1);
    gl_flat_rect(0, 0, 8, 1, 0x03E0);
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[0], 0x801F);
    EXPECT_EQ(v[3], 0x801F);
    EXPECT_EQ(v[4], 0x03E0);
}

TEST_F(GlTest, EmptyDrawingAreaDrawsNothing)
{
    gl_gp0({0xE3000000 | 10, 0xE4000000 | 5});  // x2 < x1
    gl_flat_rect(0, 0, 16, 16, 0x001F);
    const uint16_t* v = gl_test_vram();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(v[y * 1024 + x], 0) << x << "," << y;
}

} // namespace

namespace {

// The single-pass dual-source blend (mask check off) and the two-pass blend (check on, nothing masked)
// give the same pixels for modes 0, 1 and 3.
TEST_F(GlTest, DualSourceMatchesTwoPassBlending)
{
    std::vector<uint16_t> t(16);
    for (int i = 0; i < 16; ++i)
        t[i] = static_cast<uint16_t>((i * 2 + 1) | (31 - i) << 5 | (i & 3) << 12 | (i % 3 ? 0x8000 : 0));
    gl_transfer(512, 0, 4, 4, t.data());
    gl_fill(0, 0, 64, 16, 0x2A55);
    for (int mode : {0, 1, 3}) {
        gl_draw_mode(gl_texpage(8, 0, mode, 2));
        gl_mask_bits(0, 0);
        gl_sprite(mode * 10, 0, 4, 4, 0, 0, true);
        gl_mask_bits(0, 1);
        gl_sprite(mode * 10, 8, 4, 4, 0, 0, true);
    }
    const uint16_t* v = gl_test_vram();
    EXPECT_NE(v[1] & 0x7FFF, 0x2A55) << "texel 1 is blended";
    for (int mode : {0, 1, 3})
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(v[y * 1024 + mode * 10 + x], v[(y + 8) * 1024 + mode * 10 + x])
                    << "mode " << mode << " at " << x << "," << y;
}

} // namespace
