/*
 * Checks a burst of five turning triangles that share an apex, one burst for each side. The start
 * routine converts a world position to the screen, stores the apex, angle and frames left, builds
 * the triangles in both buffers and fills tables of vertex offsets. Each frame call then turns
 * those offsets by the advancing angle, rewrites the current buffer's triangles and links them
 * into ordering-table entry 9 until the count runs out. The expected vertices come from local sine
 * and cosine helpers that also serve as the stubs, so both sides of a comparison round alike.
 */
#include "hud_rig.h"

#include <cmath>

namespace {

using namespace hud_rig;

// Each side has a word for the apex coordinates and the angle, but a single byte for the frames
// left.
constexpr uint32_t APEX_X = 0x8007BF40, APEX_Y = 0x8007BF48, ANGLE = 0x8007BF50, FRAMES = 0x8007BF58;
constexpr uint32_t VIEW = 0x8007D058, X_TABLE = 0x80092FB0, Y_TABLE = 0x80092FF0;
constexpr uint32_t side_record(uint32_t side) { return 0x8007C8B8 + 0x2D0 * side; }
// A triangle takes 20 bytes, the two buffers of a ray lie next to each other, and five rays make
// the 200 bytes of a side.
constexpr uint32_t triangle(uint32_t s, uint32_t r, uint32_t b) { return 0x80092E20 + 200 * s + 40 * r + 20 * b; }

// A full turn is 4096 units and 4096 also stands for 1.0, so sine(1024) is 4096.
int32_t sine(int32_t a) { return static_cast<int32_t>(std::lround(4096 * std::sin(2 * M_PI * a / 4096.0))); }
int32_t cosine(int32_t a) { return static_cast<int32_t>(std::lround(4096 * std::cos(2 * M_PI * a / 4096.0))); }
// Drops 12 fraction bits towards zero: -4097 gives -1, where a plain arithmetic shift would give
// -2.
int32_t c12(int32_t v) { return v >= 0 ? v >> 12 : -((-v) >> 12); }

class SpinningRayTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        stub_interpolate();
        stub(TO_PIXELS, {[](CPUState& c) {
                             const int32_t v = static_cast<int32_t>(c.gpr[psx::A0]);
                             // Drops 8 fraction bits, also towards zero, so -1408, which is -5.5
                             // pixels, becomes -5.
                             c.gpr[psx::V0] = static_cast<uint32_t>(v >= 0 ? v >> 8 : -((-v) >> 8));
                         },
                         {},
                         {},
                         false});
        stub(FROM_FRACTION12, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(c12(static_cast<int32_t>(c.gpr[psx::A0]))); },
                               {},
                               {},
                               false});
        stub(SINE, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(sine(static_cast<int32_t>(c.gpr[psx::A0]))); },
                    {},
                    {},
                    false});
        stub(COSINE, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(cosine(static_cast<int32_t>(c.gpr[psx::A0]))); },
                      {},
                      {},
                      false});
        // The view starts at x = 160 pixels in 8-bit fractions, with a scale of 256, meaning 1.0,
        // and a centre of (160, 220).
        poke(VIEW, 0xA000);
        poke(VIEW + 4, 0);
        poke(VIEW + 0xC, 256);
        poke(VIEW + 0x14, 160);
        poke(VIEW + 0x18, 220);
    }

    // Vertex (apex + R(a) (dx, dy)) as the routines form it.
    static std::pair<int, int> turned(int apex_x, int apex_y, int32_t a, int32_t dx, int32_t dy)
    {
        // Each product is cut to whole pixels before the sum. Adding first and cutting once could
        // differ by a pixel from the vertices being checked.
        const int32_t s = sine(a), c = cosine(a);
        return {static_cast<int16_t>(apex_x + c12(dx * c) - c12(dy * s)),
                static_cast<int16_t>(apex_y + c12(dx * s) + c12(dy * c))};
    }

    static std::pair<int, int> vertex(uint32_t p) { return {half(p), half(p + 2)}; }

    std::vector<uint32_t> frame(uint32_t b)
    {
        // Empties the entry first, so the returned chain holds just what this frame linked.
        poke(ot_entry(b, 9), END);
        set_buffer(b);
        run(RAY_FRAME);
        return chain(ot_entry(b, 9));
    }
};

TEST_F(SpinningRayTest, StartPlacesTheApexAndBuildsFiveTurnedRaysInBothBuffers)
{
    struct Case {
        uint32_t side, scale;
        int32_t x, y;
        int apex_x, apex_y;
    };
    // At scale 256 the apex is the world position less the view's start. At 128 it moves halfway
    // to the centre: 160 + (100 - 160) / 2 = 130 and 220 + (200 - 220) / 2 = 210. The last case
    // has half pixels, -165.5 and -5.5, which are cut towards zero.
    for (const Case c : {Case{0, 256, 0xA000 + 100 * 256, 200 * 256, 100, 200},
                         {1, 128, 0xA000 + 100 * 256, 200 * 256, 130, 210},
                         {1, 256, -(5 * 256 + 128), -(5 * 256 + 128), -165, -5}}) {
        SCOPED_TRACE(c.apex_x);
        poke(VIEW + 0xC, c.scale);
        poke_half(side_record(c.side) + 0x20, 0x40);
        run(RAY_START, c.side, static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y));
        EXPECT_EQ(peek_half(side_record(c.side) + 0x20), 0u);
        EXPECT_EQ(static_cast<int32_t>(peek(APEX_X + 4 * c.side)), c.apex_x);
        EXPECT_EQ(static_cast<int32_t>(peek(APEX_Y + 4 * c.side)), c.apex_y);
        EXPECT_EQ(peek(ANGLE + 4 * c.side), 0u);
        EXPECT_EQ(peek_byte(FRAMES + c.side), 20u);
        for (uint32_t r = 0; r < 5; ++r)
            for (uint32_t b : {0u, 1u}) {
                const uint32_t t = triangle(c.side, r, b);
                EXPECT_EQ(peek_byte(t + 3), 4u);
                EXPECT_EQ(peek(t + 4), 0x20FFFFFFu);
                EXPECT_EQ(half(t + 8), c.apex_x);
                EXPECT_EQ(half(t + 10), c.apex_y);
                // The rays are 819 units apart, a fifth of a turn rounded down. Each is a triangle
                // from the apex to two points 400 pixels away and 128 apart.
                const auto v1 = turned(c.apex_x, c.apex_y, 819 * r, -64, -400);
                const auto v2 = turned(c.apex_x, c.apex_y, 819 * r, 64, -400);
                EXPECT_EQ(vertex(t + 12), v1) << r;
                EXPECT_EQ(vertex(t + 16), v2) << r;
                // The tables hold offsets from the apex rather than screen positions, in rows of
                // three words, with the two outer vertices in words 1 and 2.
                EXPECT_EQ(static_cast<int32_t>(peek(X_TABLE + 12 * r + 4)), v1.first - c.apex_x);
                EXPECT_EQ(static_cast<int32_t>(peek(Y_TABLE + 12 * r + 8)), v2.second - c.apex_y);
            }
        EXPECT_EQ(half(triangle(c.side, 0, 0) + 12), c.apex_x - 64);
        EXPECT_EQ(half(triangle(c.side, 0, 0) + 14), c.apex_y - 400);
    }
    // Starting a burst builds the packets but links none; that is left to the frame routine.
    EXPECT_TRUE(chain(ot_entry(0, 9)).empty());
}

TEST_F(SpinningRayTest, BurstIsDrawnFor20FramesAndTurns92AFrame)
{
    run(RAY_START, 0, 0xA000 + 100 * 256, 200 * 256);
    // Ray 2's offsets as the start left them. Each frame is compared with these, so rounding
    // errors that built up from frame to frame would show.
    const int32_t x1 = static_cast<int32_t>(peek(X_TABLE + 12 * 2 + 4)), y1 = static_cast<int32_t>(peek(Y_TABLE + 12 * 2 + 4));
    // The buffers alternate, and the 21st call must link nothing because the count has reached 0.
    for (int n = 1; n <= 21; ++n) {
        const uint32_t b = n & 1;
        const auto linked = frame(b);
        if (n == 21) {
            EXPECT_TRUE(linked.empty());
            break;
        }
        ASSERT_EQ(linked.size(), 5u) << n;
        EXPECT_EQ(linked.front(), triangle(0, 4, b));
        EXPECT_EQ(linked.back(), triangle(0, 0, b));
        EXPECT_EQ(peek(ANGLE), static_cast<uint32_t>(92 * n));
        EXPECT_EQ(peek_byte(FRAMES), static_cast<uint32_t>(20 - n));
        // The vertices are turned by the updated angle plus a fixed 128, so the first frame
        // already stands at 92 + 128 = 220.
        const auto v = turned(100, 200, 92 * n + 128, x1, y1);
        EXPECT_EQ(vertex(triangle(0, 2, b) + 12), v) << n;
    }
}

TEST_F(SpinningRayTest, SidesRunIndependentlyAndSideOneIsLinkedFirst)
{
    run(RAY_START, 0, 0xA000, 0);
    frame(0);
    run(RAY_START, 1, 0xA000 + 256, 0);
    const auto linked = frame(1);
    ASSERT_EQ(linked.size(), 10u);
    // The packet linked last comes first in the chain, so side 0 in front means that side 1 was
    // linked before it.
    EXPECT_EQ(linked[0], triangle(0, 4, 1));
    EXPECT_EQ(linked[5], triangle(1, 4, 1));
    // Side 0 has had two frames and side 1 one, which gives 2 * 92 and 92.
    EXPECT_EQ(peek(ANGLE), 184u);
    EXPECT_EQ(peek(ANGLE + 4), 92u);
    run(RAY_START, 0, 0xA000 + 512, 0);  // restart: count 20, angle 0, new apex
    EXPECT_EQ(peek_byte(FRAMES), 20u);
    EXPECT_EQ(peek(ANGLE), 0u);
    EXPECT_EQ(peek(APEX_X), 2u);
    run(RAY_STOP);
    EXPECT_EQ(peek_byte(FRAMES), 0u);
    EXPECT_EQ(peek_byte(FRAMES + 1), 0u);
    EXPECT_TRUE(frame(0).empty());
}

TEST_F(SpinningRayTest, TheAngleKeepsTheSignOfANegativeStart)
{
    run(RAY_START, 0, 0xA000, 0);
    poke(ANGLE, static_cast<uint32_t>(-4100));
    frame(0);
    // The remainder keeps the sign of the angle: -4100 + 92 = -4008 stays as it is, whereas 4050 +
    // 92 = 4142 wraps to 46 below.
    EXPECT_EQ(static_cast<int32_t>(peek(ANGLE)), -4008 % 4096);
    poke(ANGLE, 4050);
    frame(1);
    EXPECT_EQ(peek(ANGLE), 46u);
}

TEST_F(SpinningRayTest, ASideOtherThanZeroOrOneWritesPastTheArrays)
{
    run(RAY_START, 0, 0xA000 + 100 * 256, 200 * 256);
    // Side 2's half-word is set beforehand so that its clearing shows the record address is also
    // formed from the side number.
    poke_half(side_record(2) + 0x20, 0x40);
    run(RAY_START, 2, 0xA000 + 7 * 256, 9 * 256);
    EXPECT_EQ(peek_half(side_record(2) + 0x20), 0u);
    EXPECT_EQ(peek(APEX_Y), 7u);             // side 2's apex x over side 0's apex y
    EXPECT_EQ(peek(ANGLE), 9u);              // its apex y over side 0's angle
    EXPECT_EQ(peek_byte(FRAMES), 0u);        // its angle word over the frames-left bytes
    // The count lies inside the word that the angle was written over, so finding 20 here shows
    // that the angle is stored first and the count after it.
    EXPECT_EQ(peek_byte(FRAMES + 2), 20u);
    EXPECT_EQ(peek_byte(0x80092E20 + 400 + 3), 4u);  // its first triangle over the x table
}

} // namespace
