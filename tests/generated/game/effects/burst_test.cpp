/*
 * Checks a burst of eight triangles that fly outwards from a point while they turn. The build
 * prepares the packets of both buffers and leaves the burst at rest, and the start stores the
 * centre, resets the count and radius and spreads the angles. A draw first raises the count, then
 * moves, rewrites and links the current buffer's triangles, until the 31st draw switches the burst
 * off without drawing. The expected corners are worked out anew from angle, radius, centre and
 * view.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t ACTIVE = BURST + 0x2E, COUNT = BURST + 0x2C, RADIUS = BURST + 0x20, CX = BURST + 0x24,
                   CY = BURST + 0x28;

// One buffer's eight triangles take 0xA0 bytes, so buffer 1 starts right behind buffer 0.
constexpr uint32_t triangle(uint32_t b, uint32_t i) { return BURST_TRIANGLES + 0xA0 * b + TRIANGLE_BYTES * i; }
constexpr uint32_t mode(uint32_t b) { return BURST_DRAW_MODES + DRAW_MODE_BYTES * b; }

class BurstTest : public EffectsTest {
protected:
    // x0, y0, x1, y1, x2, y2 of a triangle
    static std::vector<int16_t> corners(uint32_t p)
    {
        std::vector<int16_t> out;
        for (uint32_t k = 0; k < 6; ++k)
            out.push_back(half_at(p + 8 + 2 * k));
        return out;
    }

    // The corners a spoke of angle a and radius r gives around (x, y) in the view (vx, vy).
    static std::vector<int16_t> expected(int32_t a, int32_t r, int32_t x, int32_t y, int32_t vx, int32_t vy)
    {
        // With a cosine of 4096 and r = 0x10001, dx is 4096, or 16 pixels in units of 1/256. The
        // largest drawn radius, 491521, gives a product of 2013270016, which still fits in
        // int32_t.
        const int32_t dx = div65536(r * cos4096(a)), dy = div65536(r * sin4096(a));
        // Point and view are divided separately, each towards zero. For y = 0x7F40 and vy = -0x2C0
        // with no offset that is 127 + 2 = 129, while dividing the difference once would give 130.
        const int32_t X = div256(x + dx) - div256(vx), Y = div256(y + dy) - div256(vy);
        return {int16_t(X), int16_t(Y), int16_t(X + 100), int16_t(X + 100), int16_t(X - 100), int16_t(Y - 100)};
    }
};

TEST_F(BurstTest, BuildRestsTheBurstAndPreparesBothBuffers)
{
    poke_half(ACTIVE, 1);
    poke_half(COUNT, 7);
    poke(RADIUS, 0x9999);
    // The centre and the angles are not in the list of allowed changes below, so these values must
    // survive the build.
    poke(CX, 0x1234);
    poke(BURST, 0x300);
    snapshot_ram();
    run(BUILD_BURST);
    EXPECT_EQ(peek_half(ACTIVE), 0u);
    EXPECT_EQ(peek_half(COUNT), 0u);
    EXPECT_EQ(peek(RADIUS), 1u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(peek_byte(mode(b) + 3), 2u);
        EXPECT_EQ(peek(mode(b) + 4), 0xE1000020u);
        EXPECT_EQ(peek(mode(b) + 8), 0u);
        for (uint32_t i = 0; i < 8; ++i) {
            EXPECT_EQ(peek_byte(triangle(b, i) + 3), 4u);
            EXPECT_EQ(peek(triangle(b, i) + 4), 0x23FFFFFFu);
        }
    }
    std::vector<uint32_t> want;
    for (int b = 0; b < 2; ++b) {
        want.insert(want.end(), {TEXTURE_PAGE, DRAW_MODE_PACKET});
        for (int i = 0; i < 8; ++i)
            want.insert(want.end(), {INIT_FLAT_TRIANGLE, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE});
    }
    EXPECT_EQ(order(), want);
    const auto page = calls_to(TEXTURE_PAGE)[1];
    EXPECT_EQ((std::vector<uint32_t>{page.a[0], page.a[1], page.a[2], page.a[3]}), (std::vector<uint32_t>{0, 1, 0, 0}));
    const auto dm = calls_to(DRAW_MODE_PACKET)[1];
    // The fourth argument, 0x20, is the page routine's result passed on, and it returns in the low
    // bits of 0xE1000020.
    EXPECT_EQ((std::vector<uint32_t>{dm.a[0], dm.a[1], dm.a[2], dm.a[3], dm.stack[0]}),
              (std::vector<uint32_t>{mode(1), 0, 0, 0x20, 0}));
    expect_only_changed({{RADIUS, 4}, {COUNT, 4}, {BURST_TRIANGLES, 0x140}, {BURST_DRAW_MODES, 24},
                         {STACK - 0x40, 0x40}});
}

TEST_F(BurstTest, StartPlacesAndArmsWhateverRan)
{
    run(BUILD_BURST);
    // Leftovers of a half-run burst: the start has to overwrite count, radius and angles instead
    // of continuing from them.
    poke_half(COUNT, 12);
    poke(RADIUS, 0x30001);
    poke(BURST + 4, 0x777);
    snapshot_ram();
    run(START_BURST, {0x12300, 0xFFFF8000});
    EXPECT_EQ(peek_half(ACTIVE), 1u);
    EXPECT_EQ(peek_half(COUNT), 0u);
    EXPECT_EQ(peek(RADIUS), 1u);
    EXPECT_EQ(peek(CX), 0x12300u);
    EXPECT_EQ(peek(CY), 0xFFFF8000u);
    // Eight steps of 0x200 divide the full turn of 4096 evenly.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(peek(BURST + 4 * i), 0x200 * i);
    expect_only_changed({{BURST, 0x30}});
}

TEST_F(BurstTest, ThirtyDrawnFramesThenTheSwitchOff)
{
    run(BUILD_BURST);
    constexpr int32_t X = 0x9080, Y = 0x7F40, VX = 0x1180, VY = -0x2C0;
    poke(VIEW, static_cast<uint32_t>(VX));
    poke(VIEW + 4, static_cast<uint32_t>(VY));
    run(START_BURST, {static_cast<uint32_t>(X), static_cast<uint32_t>(Y)});
    for (uint32_t n = 1; n <= 31; ++n) {
        SCOPED_TRACE(n);
        const uint32_t b = n & 1;
        poke(BUFFER_INDEX, b);
        poke(ot_entry(b, 22), OT_END);
        calls.clear();
        run(DRAW_BURST);
        EXPECT_EQ(peek_half(COUNT), n);
        // The count reaches 31 before the limit is tested, so this call only clears the active
        // flag; the list stays empty and no routine is called.
        if (n == 31) {
            EXPECT_EQ(peek_half(ACTIVE), 0u);
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(peek(ot_entry(b, 22)), OT_END);
            continue;
        }
        EXPECT_EQ(peek_half(ACTIVE), 1u);
        const int32_t r = 1 + 0x4000 * static_cast<int32_t>(n);
        EXPECT_EQ(peek(RADIUS), static_cast<uint32_t>(r));
        std::vector<uint32_t> list;
        // The list runs from triangle 7 down to triangle 0 and ends with the draw mode.
        for (uint32_t i = 8; i-- > 0;)
            list.push_back(triangle(b, i));
        list.push_back(mode(b));
        EXPECT_EQ(walk(ot_entry(b, 22)), list);
        for (uint32_t i = 0; i < 8; ++i) {
            // Spoke i starts at 0x200 * i and gains 64 a frame, so spoke 1 stands at 512 + 640 =
            // 1152 in frame 10.
            const int32_t a = 0x200 * static_cast<int32_t>(i) + 64 * static_cast<int32_t>(n);
            EXPECT_EQ(static_cast<int32_t>(peek(BURST + 4 * i)), a);
            EXPECT_EQ(corners(triangle(b, i)), expected(a, r, X, Y, VX, VY)) << i;
        }
        // the angle is stored before its cosine is taken
        EXPECT_EQ(calls_to(COSINE)[0].a[0], static_cast<uint32_t>(64 * n));
        EXPECT_EQ(calls_to(FROM_16_16)[0].a[0], static_cast<uint32_t>(r * cos4096(64 * static_cast<int32_t>(n))));
    }
    // at rest nothing more happens
    snapshot_ram();
    calls.clear();
    run(DRAW_BURST);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 0x38, 0x38}});
}

struct TruncCase {
    int32_t x, view_x;
    int16_t screen_x;
};

class BurstTruncationTest : public BurstTest, public ::testing::WithParamInterface<TruncCase> {};

TEST_P(BurstTruncationTest, PointAndViewTruncatedSeparately)
{
    // Zero sine and cosine remove the radius from the sum, which leaves the centre and the view as
    // the only inputs.
    stub(COSINE, {{}, {0}, {}, false});
    stub(SINE, {{}, {0}, {}, false});
    run(BUILD_BURST);
    poke(VIEW, static_cast<uint32_t>(GetParam().view_x));
    poke(VIEW + 4, 0);
    run(START_BURST, {static_cast<uint32_t>(GetParam().x), 0x1000});
    poke(BUFFER_INDEX, 1);
    run(DRAW_BURST);
    const auto c = corners(triangle(1, 3));
    EXPECT_EQ(c[0], GetParam().screen_x);
    EXPECT_EQ(c[1], 16);
    // corner 1 lies where y equals x
    EXPECT_EQ(c[2], GetParam().screen_x + 100);
    EXPECT_EQ(c[3], GetParam().screen_x + 100);
    EXPECT_EQ(c[5], 16 - 100);
    // the other buffer's packets are untouched
    EXPECT_EQ(corners(triangle(0, 3)), (std::vector<int16_t>{0, 0, 0, 0, 0, 0}));
}

// Rounding down would fail here: -1 must give 0, not -1, and a view of -0x101 must count as -1, so
// that 1 - (-1) = 2.
INSTANTIATE_TEST_SUITE_P(Cases, BurstTruncationTest,
                         ::testing::Values(TruncCase{-1, 0, 0}, TruncCase{-256, 0, -1}, TruncCase{-257, 0, -1},
                                           TruncCase{0x100, -0x101, 2}, TruncCase{-0x1FF, -0x1FF, 0}));

} // namespace
