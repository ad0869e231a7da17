// Software rasteriser: textured primitives whose stores land on the texture page or CLUT they sample.
// Each pixel reads its texel after the previous pixel's store, so the whole draw must match the same
// draw cut into one-row pieces eight columns wide, issued row by row, left to right.
#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"
#include "gpu/sw_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint16_t PAGE_4BIT = 0x008;        // page x 8 (VRAM x 512)
constexpr uint16_t PAGE_8BIT = 0x088;
constexpr uint16_t PAGE_15BIT = 0x108;
constexpr uint16_t PAGE_15BIT_WRAP = 0x10F;  // page x 15: columns 960-1023, then 0-191
constexpr int PAGE_X = 512;
constexpr int CLUT_X = 0, CLUT_Y = 300;
constexpr int PIECE_W = 8;  // under the width where spans change their store order

enum class Shape { Triangle, Quad, Sprite };

struct Case {
    const char* name;
    Shape shape;
    uint16_t page;
    int x, y, w, h, u, v;
    bool semi;
    int scale;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Every VRAM pixel a distinct-looking colour, some with bit 15, some transparent.
uint16_t pattern(int x, int y)
{
    uint32_t h = (static_cast<uint32_t>(x) * 73u + static_cast<uint32_t>(y) * 151u + 7u) * 2654435761u;
    return (h >> 8) % 13 == 0 ? 0 : static_cast<uint16_t>(h >> 16);
}

// VRAM filled with the pattern; CLUT-indexed pages hold indices i - 1 at texel i, so each pixel of a
// span over the CLUT row reads the entry its left neighbour has just stored.
void fill_vram(uint16_t page)
{
    for (int y = 0; y < VRAM_HEIGHT; ++y)
        for (int x = 0; x < VRAM_WIDTH; ++x)
            sw_vram_write(x, y, pattern(x, y));
    const int depth = (page >> TEXPAGE_DEPTH_SHIFT) & TEXPAGE_DEPTH_MASK;
    if (depth == TEX_DEPTH_15BIT)
        return;
    const int per_word = depth == TEX_DEPTH_4BIT ? 4 : 2, bits = 16 / per_word, entries = 1 << bits;
    for (int y = 0; y < 32; ++y)
        for (int w = 0; w < 256 / per_word; ++w) {
            uint16_t word = 0;
            for (int k = 0; k < per_word; ++k)
                word = static_cast<uint16_t>(word | ((w * per_word + k + entries - 1) % entries) << (k * bits));
            sw_vram_write(PAGE_X + w, y, word);
        }
}

int parts(const Case& c) { return c.shape == Shape::Quad ? 2 : 1; }

// One primitive of the case; a quad is two triangles with a colour gradient.
void draw_part(const Case& c, int part)
{
    switch (c.shape) {
    case Shape::Triangle:
        sw_draw_textured_triangle(c.x, c.y, c.u, c.v, c.x + c.w, c.y, c.u + c.w, c.v, c.x, c.y + c.h, c.u, c.v + c.h,
                                  CLUT_X, CLUT_Y, c.page);
        break;
    case Shape::Quad: {
        const int xs[4] = {c.x, c.x + c.w, c.x, c.x + c.w}, ys[4] = {c.y, c.y, c.y + c.h, c.y + c.h};
        const uint32_t colours[4] = {0x808080, 0x40C0FF, 0xFF6020, 0x90A0B0};
        const int a = part, b = part + 1, d = part + 2;
        sw_draw_shaded_textured_triangle(xs[a], ys[a], c.u + xs[a] - c.x, c.v + ys[a] - c.y, colours[a], xs[b], ys[b],
                                         c.u + xs[b] - c.x, c.v + ys[b] - c.y, colours[b], xs[d], ys[d],
                                         c.u + xs[d] - c.x, c.v + ys[d] - c.y, colours[d], CLUT_X, CLUT_Y, c.page, 0);
        break;
    }
    case Shape::Sprite:
        sw_draw_textured_rect(c.x, c.y, c.w, c.h, c.u, c.v, CLUT_X, CLUT_Y, c.page);
        break;
    }
}

void draw(const Case& c)
{
    for (int part = 0; part < parts(c); ++part)
        draw_part(c, part);
}

// Each primitive through a drawing area of one row and PIECE_W columns at a time.
void draw_in_pieces(const Case& c)
{
    for (int part = 0; part < parts(c); ++part)
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; x += PIECE_W) {
                sw_set_draw_area(x, y, std::min(x + PIECE_W, c.x + c.w) - 1, y);
                draw_part(c, part);
            }
    sw_set_draw_area(0, 0, VRAM_WIDTH - 1, VRAM_HEIGHT - 1);
}

std::vector<uint16_t> vram_copy()
{
    const uint16_t* p = gpu_get_vram();
    return std::vector<uint16_t>(p, p + VRAM_WIDTH * VRAM_HEIGHT);
}

std::string first_difference(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want, int width)
{
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "(" + std::to_string(i % width) + ", " + std::to_string(i / width) + "): " +
                   std::to_string(got[i]) + " != " + std::to_string(want[i]);
    return "";
}

// Texel (u, v) of the case's page from the given VRAM.
uint16_t texel_at(const std::vector<uint16_t>& vram, uint16_t page, int u, int v)
{
    const int depth = (page >> TEXPAGE_DEPTH_SHIFT) & TEXPAGE_DEPTH_MASK;
    const int page_x = (page & TEXPAGE_X_MASK) * TEXPAGE_X_UNIT;
    const uint16_t* row = vram.data() + (v & SW_UV_MASK) * VRAM_WIDTH;
    if (depth == TEX_DEPTH_15BIT)
        return row[(page_x + u) & VRAM_X_MASK];
    const int per_word = depth == TEX_DEPTH_4BIT ? 4 : 2, bits = 16 / per_word;
    const int index = (row[(page_x + u / per_word) & VRAM_X_MASK] >> (u % per_word * bits)) & ((1 << bits) - 1);
    return vram[CLUT_Y * VRAM_WIDTH + CLUT_X + index];
}

uint16_t modulated(uint16_t texel, int mr, int mg, int mb)
{
    auto channel = [](int m, int t) { return std::min(SW_CHANNEL_MAX, (m * t) >> 4); };
    return pack555(channel(mr, ch_r(texel)), channel(mg, ch_g(texel)), channel(mb, ch_b(texel)));
}

class SwReadBack : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        gr_set_backend_table(nullptr);
        gpu_init();
        sw_set_texture_filter(0);
        sw_set_draw_area(0, 0, VRAM_WIDTH - 1, VRAM_HEIGHT - 1);
        sw_set_color_modulation(200, 100, 150, 0);  // 25, 12, 18 of 16
    }
    void TearDown() override
    {
        sw_renderer_set_scale(1);
        sw_set_semi_transparency(0, 0);
        sw_set_color_modulation(128, 128, 128, 0);
    }
};

TEST_P(SwReadBack, MatchesTheDrawInNarrowPieces)
{
    const Case& c = GetParam();
    sw_renderer_set_scale(c.scale);
    sw_set_semi_transparency(c.semi, 0);
    fill_vram(c.page);
    draw_in_pieces(c);
    const std::vector<uint16_t> want = vram_copy();

    fill_vram(c.page);
    const std::vector<uint16_t> before = vram_copy();
    std::vector<uint16_t> hr_before;
    if (c.scale > 1)
        hr_before.assign(g_sw.hr, g_sw.hr + static_cast<size_t>(g_sw.hr_w) * g_sw.hr_h);
    draw(c);
    const std::vector<uint16_t> got = vram_copy();
    EXPECT_TRUE(got != before) << "the case draws something";
    EXPECT_EQ(first_difference(got, want, VRAM_WIDTH), "");

    if (c.scale == 1 || c.shape != Shape::Sprite || c.semi)
        return;
    // The scaled pass reads the VRAM the native pass has finished with.
    std::vector<uint16_t> hr_want = hr_before;
    const int s = c.scale;
    for (int y = s * c.y; y < s * (c.y + c.h); ++y)
        for (int x = s * c.x; x < s * (c.x + c.w); ++x) {
            uint16_t texel = texel_at(got, c.page, c.u + (x - s * c.x) / s, c.v + (y - s * c.y) / s);
            if (texel != SW_TRANSPARENT)
                hr_want[static_cast<size_t>(y) * g_sw.hr_w + x] = modulated(texel, 25, 12, 18);
        }
    const std::vector<uint16_t> hr_got(g_sw.hr, g_sw.hr + hr_want.size());
    EXPECT_EQ(first_difference(hr_got, hr_want, g_sw.hr_w), "");
}

// Spans of 40 pixels take the wide-span route where allowed, 10 never; the page cases store one
// column right of the texel they read, the CLUT cases store on the CLUT row.
const Case CASES[] = {
    {"Page15Triangle", Shape::Triangle, PAGE_15BIT, 513, 2, 40, 6, 0, 2, false, 1},
    {"Page15TriangleShort", Shape::Triangle, PAGE_15BIT, 513, 2, 10, 6, 0, 2, false, 1},
    {"Page15QuadSemi", Shape::Quad, PAGE_15BIT, 513, 2, 40, 6, 0, 2, true, 1},
    {"Page15SpriteSemi", Shape::Sprite, PAGE_15BIT, 513, 2, 40, 4, 0, 2, true, 1},
    {"Page15WrapQuad", Shape::Quad, PAGE_15BIT_WRAP, 4, 2, 40, 6, 67, 2, false, 1},
    {"Page8Triangle", Shape::Triangle, PAGE_8BIT, 513, 2, 40, 6, 0, 2, false, 1},
    {"Page8QuadSemi", Shape::Quad, PAGE_8BIT, 513, 2, 40, 6, 0, 2, true, 1},
    {"Page4Quad", Shape::Quad, PAGE_4BIT, 513, 2, 40, 6, 0, 2, false, 1},
    {"Page4TriangleShortSemi", Shape::Triangle, PAGE_4BIT, 513, 2, 10, 6, 0, 2, true, 1},
    {"Page4Sprite", Shape::Sprite, PAGE_4BIT, 513, 2, 40, 4, 0, 2, false, 1},
    {"Clut4Triangle", Shape::Triangle, PAGE_4BIT, 0, CLUT_Y - 2, 40, 6, 0, 0, false, 1},
    {"Clut4QuadSemi", Shape::Quad, PAGE_4BIT, 0, CLUT_Y - 2, 40, 6, 0, 0, true, 1},
    {"Clut4QuadShort", Shape::Quad, PAGE_4BIT, 0, CLUT_Y - 2, 10, 6, 0, 0, false, 1},
    {"Clut4Sprite", Shape::Sprite, PAGE_4BIT, 0, CLUT_Y - 2, 40, 4, 0, 0, false, 1},
    {"Clut8Quad", Shape::Quad, PAGE_8BIT, 0, CLUT_Y - 2, 40, 6, 0, 0, false, 1},
    {"Clut8TriangleSemi", Shape::Triangle, PAGE_8BIT, 0, CLUT_Y - 2, 40, 6, 0, 0, true, 1},
    {"Clut8SpriteSemi", Shape::Sprite, PAGE_8BIT, 0, CLUT_Y - 2, 40, 4, 0, 0, true, 1},
    {"Page15QuadScaled", Shape::Quad, PAGE_15BIT, 513, 2, 40, 6, 0, 2, false, 2},
    {"Page15SpriteScaled", Shape::Sprite, PAGE_15BIT, 513, 2, 40, 4, 0, 2, false, 2},
    {"Clut4SpriteScaled", Shape::Sprite, PAGE_4BIT, 0, CLUT_Y - 2, 40, 4, 0, 0, false, 2},
    {"Clut8TriangleScaled", Shape::Triangle, PAGE_8BIT, 0, CLUT_Y - 2, 40, 6, 0, 0, false, 2},
    // Stores beside the page, beside the CLUT entries and on the row under the CLUT.
    {"NearPage15Quad", Shape::Quad, PAGE_15BIT, PAGE_X - 40, 2, 40, 6, 0, 2, false, 1},
    {"NearClut4QuadSemi", Shape::Quad, PAGE_4BIT, 16, CLUT_Y - 2, 40, 6, 0, 0, true, 1},
    {"NearClut8Triangle", Shape::Triangle, PAGE_8BIT, 0, CLUT_Y + 1, 40, 6, 0, 0, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SwReadBack, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
