/*
 * Runs the ring routines on emulated memory and checks the records, draw packets and helper calls
 * they leave behind. A build prepares packets for three rings in two draw buffers, a start arms
 * the next ring in the cycle, and a draw ages the armed rings and links their tiles into the
 * ordering table. The tests keep that order, because a start steps the index that the build resets
 * and a draw links packets that the build filled. Expected screen positions are worked out in the
 * test code itself, so motion and zoom are compared with separate arithmetic.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

// A record holds eight tile angles in its first 0x20 bytes, then the radius at 0x20, the centre at
// 0x24 and 0x28, the count of draws at 0x2C and the armed flag at 0x2E.
constexpr uint32_t ring(uint32_t j) { return RINGS + 0x30 * j; }
// The buffer is the outer step: three rings of eight 12-byte tiles make 288 bytes, so tile(2, 1,
// 7) starts at 192 + 288 + 84 = 564 and ends the 0x240-byte block.
constexpr uint32_t tile(uint32_t j, uint32_t b, uint32_t i) { return RING_TILES + 96 * j + 288 * b + 12 * i; }
constexpr uint32_t mode(uint32_t j, uint32_t b) { return RING_DRAW_MODES + 12 * j + 36 * b; }

class RingsTest : public EffectsTest {
protected:
    void set_view(int32_t x, int32_t y, int16_t zoom, int16_t cx, int16_t cy)
    {
        poke(VIEW, static_cast<uint32_t>(x));
        poke(VIEW + 4, static_cast<uint32_t>(y));
        poke_half(VIEW + 0xC, static_cast<uint16_t>(zoom));
        poke_half(VIEW + 0x14, static_cast<uint16_t>(cx));
        poke_half(VIEW + 0x18, static_cast<uint16_t>(cy));
    }

    void draw(uint32_t b)
    {
        poke(BUFFER_INDEX, b);
        // Empties the ordering table entry first; otherwise packets of an earlier draw would still
        // hang behind the new ones when the list is walked.
        poke(ot_entry(b, 20), OT_END);
        calls.clear();
        run(DRAW_RINGS);
    }

    // The plain screen point of tile angle a, radius r around (x, y), view (vx, vy).
    static std::pair<int32_t, int32_t> plain(int32_t a, int32_t r, int32_t x, int32_t y, int32_t vx, int32_t vy)
    {
        // With 4096 steps to a turn and a cosine scaled by 4096, dividing by 65536 leaves 1/16 of
        // the radius: 0x4000 becomes 0x400, or 4 pixels. Point and view are each divided by 256
        // before the subtraction.
        return {div256(x + div65536(r * cos4096(a))) - div256(vx), div256(y + div65536(r * sin4096(a))) - div256(vy)};
    }
};

TEST_F(RingsTest, BuildRestsOnlyTheFirstRingAndPreparesAllPackets)
{
    poke(RING_INDEX, 2);
    poke_half(ring(0) + 0x2E, 1);
    poke_half(ring(1) + 0x2E, 1);
    poke_half(ring(2) + 0x2C, 9);
    snapshot_ram();
    run(BUILD_RINGS);
    EXPECT_EQ(peek(RING_INDEX), 0u);
    // This word spans both the count and the armed flag, so the flag poked above must be gone,
    // while the values poked into rings 1 and 2 must survive.
    EXPECT_EQ(peek(ring(0) + 0x2C), 0u);
    EXPECT_EQ(peek(ring(0) + 0x20), 1u);
    EXPECT_EQ(peek_half(ring(1) + 0x2E), 1u);
    EXPECT_EQ(peek_half(ring(2) + 0x2C), 9u);
    for (uint32_t b = 0; b < 2; ++b)
        for (uint32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(peek(mode(j, b) + 4), 0xE1000020u);
            for (uint32_t i = 0; i < 8; ++i) {
                EXPECT_EQ(peek_byte(tile(j, b, i) + 3), 2u);
                EXPECT_EQ(peek(tile(j, b, i) + 4), 0x72000080u);
            }
        }
    EXPECT_EQ(count(TEXTURE_PAGE), 6u);
    EXPECT_EQ(count(INIT_TILE_8), 48u);
    EXPECT_EQ(calls_to(DRAW_MODE_PACKET)[5].a[0], mode(2, 1));
    expect_only_changed({{RING_INDEX, 4}, {ring(0) + 0x20, 4}, {ring(0) + 0x2C, 4}, {RING_TILES, 0x240},
                         {RING_DRAW_MODES, 0x48}, {STACK - 0x48, 0x48}});
}

TEST_F(RingsTest, StartsTakeRingsOneTwoZeroInTurn)
{
    run(BUILD_RINGS);
    snapshot_ram();
    const uint32_t want[] = {1, 2, 0, 1};
    for (uint32_t n = 0; n < 4; ++n) {
        run(START_RING, {0x1000 * (n + 1), 0x2000 * (n + 1)});
        EXPECT_EQ(peek(RING_INDEX), want[n]);
    }
    for (uint32_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        // Four starts on three rings reach ring 1 twice. The fourth replaces its centre although
        // it is still armed, leaving 0x4000 and 0x8000 there.
        const uint32_t n = j == 0 ? 3 : j == 1 ? 4 : 2; // the start that armed it last
        EXPECT_EQ(peek_half(ring(j) + 0x2E), 1u);
        EXPECT_EQ(peek_half(ring(j) + 0x2C), 0u);
        EXPECT_EQ(peek(ring(j) + 0x20), 1u);
        EXPECT_EQ(peek(ring(j) + 0x24), 0x1000 * n);
        EXPECT_EQ(peek(ring(j) + 0x28), 0x2000 * n);
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(peek(ring(j) + 4 * i), 0x200 * i);
    }
    expect_only_changed({{RING_INDEX, 4}, {RINGS, 0x90}});
}

TEST_F(RingsTest, ThirtyDrawnFramesPerRingAtPlainZoom)
{
    run(BUILD_RINGS);
    constexpr int32_t X = 0x8000, Y = 0x6000, VX = 0x1100, VY = -0x300;
    set_view(VX, VY, 256, 160, 120);
    run(START_RING, {X, Y}); // ring 1
    for (uint32_t n = 1; n <= 10; ++n)
        draw(n & 1);
    // Two rings of different age now run together, so a count shared between them would show up:
    // when ring 1 reaches 31, ring 2 must stand at 21.
    run(START_RING, {X + 0x800, Y}); // ring 2, ten frames later
    for (uint32_t n = 11; n <= 31; ++n) {
        SCOPED_TRACE(n);
        const uint32_t b = n & 1;
        draw(b);
        EXPECT_EQ(peek_half(ring(1) + 0x2C), n);
        // The 31st draw still raises the count, but it clears the flag and links nothing for this
        // ring.
        EXPECT_EQ(peek_half(ring(1) + 0x2E), n <= 30 ? 1u : 0u);
        std::vector<uint32_t> list;
        if (n <= 30)
            for (uint32_t j : {2u, 1u}) {
                // Each packet goes in at the head of the list, so walking it reverses the drawing
                // code's order. Ring 2 comes before ring 1, and a draw mode comes before the tiles
                // it applies to.
                list.push_back(mode(j, b));
                for (uint32_t i = 8; i-- > 0;)
                    list.push_back(tile(j, b, i));
            }
        else {
            list.push_back(mode(2, b));
            for (uint32_t i = 8; i-- > 0;)
                list.push_back(tile(2, b, i));
        }
        EXPECT_EQ(walk(ot_entry(b, 20)), list);
        if (n > 30)
            continue;
        // The radius starts at 1 and grows before the tiles are placed, as does the angle by 64.
        // In frame 11 tile 0 has radius 0x2C001 and angle 704.
        const int32_t r = 1 + 0x4000 * static_cast<int32_t>(n);
        for (uint32_t i = 0; i < 8; ++i) {
            const auto p = plain(0x200 * static_cast<int32_t>(i) + 64 * static_cast<int32_t>(n), r, X, Y, VX, VY);
            EXPECT_EQ(half_at(tile(1, b, i) + 8), p.first) << i;
            EXPECT_EQ(half_at(tile(1, b, i) + 10), p.second) << i;
        }
    }
    EXPECT_EQ(peek_half(ring(2) + 0x2C), 21u);
}

TEST_F(RingsTest, HalfZoomPutsTilesHalfwayToTheCentre)
{
    run(BUILD_RINGS);
    set_view(0, 0, 128, 160, 100);
    run(START_RING, {0x6000, 0x5000});
    poke(BUFFER_INDEX, 1);
    draw(1);
    const int32_t r = 0x4001;
    for (uint32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto p = plain(0x200 * static_cast<int32_t>(i) + 64, r, 0x6000, 0x5000, 0, 0);
        auto toward = [](int32_t c, int32_t e) {
            // Rounds the magnitude and then restores the sign, so halves move away from the centre
            // on either side. For d = -61 this gives -31, where rounding the signed product would
            // give -30.
            const int32_t d = e - c, s = d >= 0 ? 1 : -1;
            return c + s * ((s * d * 256 * 128 + 0x8000) >> 16);
        };
        EXPECT_EQ(half_at(tile(1, 1, i) + 8), toward(160, p.first));
        EXPECT_EQ(half_at(tile(1, 1, i) + 10), toward(100, p.second));
    }
    // tile 0 lies at x 99: 160 + (99 - 160) / 2 = 129.5, taken away from the centre
    EXPECT_EQ(half_at(tile(1, 1, 0) + 8), 129);
    const auto interp = calls_to(INTERPOLATE);
    EXPECT_EQ(interp[0].a[0], 160u);
    EXPECT_EQ(interp[0].a[2], 128u);
    EXPECT_EQ(interp[1].a[0], 100u);
    // the other buffer keeps its tiles
    EXPECT_EQ(peek(tile(1, 0, 0) + 8), 0u);
}

} // namespace
