/*
 * Checks the table that turns a 15-bit pixel into 8-bit red, green and blue for each screen kind,
 * with sRGB or P3 output, and the lookup of screen kinds by name. make() builds a table whose
 * owner frees it, and map() reads one pixel through it.
 */
#include "gpu/gpu.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Lets the owning pointer free the table through the library, also when a failed assertion leaves
// the test early.
struct LutDeleter {
    void operator()(ColorLut* t) const { color_lut_destroy(t); }
};
using Lut = std::unique_ptr<ColorLut, LutDeleter>;

Lut make(int kind, int p3 = 0)
{
    ColorLutParams params{kind, -1.0, p3};
    return Lut(color_lut_create(&params));
}

std::array<int, 3> map(const ColorLut* t, unsigned pixel)
{
    uint8_t r, g, b;
    color_lut_map555(t, pixel, &r, &g, &b);
    return {r, g, b};
}

TEST(ColourModel, SpotValues)
{
    struct Case {
        int kind;
        unsigned pixel;
        int grey;
    };
    // 0x4210 is level 16 in all three channels; the raw kind widens it to 16 * 8 + 16 / 4 = 132.
    // The last case sets only bit 15, which must be ignored, so it matches black.
    const Case cases[] = {
        {SCREEN_RAW, 0x7FFF, 255}, {SCREEN_RAW, 0x0000, 0}, {SCREEN_RAW, 0x4210, 132},
        {SCREEN_CRT, 0x7FFF, 246}, {SCREEN_CRT, 0x0000, 13}, {SCREEN_CRT, 0x4210, 136},
        {SCREEN_COMPOSITE, 0x7FFF, 244}, {SCREEN_COMPOSITE, 0x0000, 29},
        {SCREEN_TRINITRON, 0x7FFF, 249}, {SCREEN_TRINITRON, 0x0000, 7},
        {SCREEN_CRT, 0x8000, 13},
    };
    for (const Case& c : cases) {
        Lut t = make(c.kind);
        ASSERT_TRUE(t);
        EXPECT_EQ(map(t.get(), c.pixel), (std::array<int, 3>{c.grey, c.grey, c.grey}))
            << "kind " << c.kind << " pixel " << std::hex << c.pixel;
    }
}

TEST(ColourModel, PassthroughFlag)
{
    EXPECT_EQ(color_lut_is_passthrough(make(SCREEN_RAW).get()), 1);
    // A null request still yields a table, and it passes colours through, whereas a null table
    // below reports 0.
    Lut null_request(color_lut_create(nullptr));
    EXPECT_EQ(color_lut_is_passthrough(null_request.get()), 1);
    EXPECT_EQ(color_lut_is_passthrough(make(SCREEN_CRT).get()), 0);
    EXPECT_EQ(color_lut_is_passthrough(nullptr), 0);
    color_lut_destroy(nullptr);
}

TEST(ColourModel, GreysStayGreyInEveryModelAndOutput)
{
    for (int kind = SCREEN_CRT; kind <= SCREEN_TRINITRON; ++kind)
        for (int p3 = 0; p3 <= 1; ++p3) {
            Lut t = make(kind, p3);
            for (unsigned c = 0; c < 32; ++c) {
                // Puts the same five-bit level in each channel: level 16 gives 0x4210.
                auto rgb = map(t.get(), c | c << 5 | c << 10);
                EXPECT_TRUE(rgb[0] == rgb[1] && rgb[1] == rgb[2]) << kind << " " << p3 << " " << c;
            }
        }
}

TEST(ColourModel, P3OutputDiffersForSaturatedColours)
{
    // Only the lowest channel is at full level.
    auto srgb = map(make(SCREEN_CRT, 0).get(), 0x001F);
    auto p3 = map(make(SCREEN_CRT, 1).get(), 0x001F);
    EXPECT_NE(srgb, p3);
}

TEST(ColourModel, ScreenKindNames)
{
    const std::pair<const char*, int> names[] = {{"raw", 0}, {"crt", 1}, {"composite", 2}, {"trinitron", 3}};
    for (auto [name, kind] : names) {
        int k = -1;
        EXPECT_TRUE(screen_kind_from_name(name, &k));
        EXPECT_EQ(k, kind);
    }
    // Names must match exactly, including case and trailing spaces, and a failed lookup leaves the
    // caller's value at 9.
    for (const char* bad : {"CRT", "", "crt ", "pvm"}) {
        int k = 9;
        EXPECT_FALSE(screen_kind_from_name(bad, &k)) << bad;
        EXPECT_EQ(k, 9);
    }
    int k = 9;
    EXPECT_FALSE(screen_kind_from_name(nullptr, &k));
}

} // namespace
