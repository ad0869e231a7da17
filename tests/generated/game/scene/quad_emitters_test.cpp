/*
 * Runs the quad emitters on emulated memory and checks the packets they build from a screen
 * rectangle, a texture rectangle and a pair of reference halves. An emission clears the counters
 * if the buffer has changed, fills the slot chosen by the quad count, applies its scaling,
 * rotation or move, then links the packet and counts it. A moved quad that falls off the screen is
 * neither linked nor counted. The link and rotation routines are stubs, while the scaling runs for
 * real.
 */
#include "scene_rig.h"

#include <vector>

namespace {

using namespace scene_rig;

constexpr uint32_t SCREEN = 0x80100000, TEXTURE = 0x80100010, REFERENCE = 0x80100020, CENTRE = 0x80100030;
constexpr uint32_t OT(uint32_t buffer) { return BUFFER_0 + buffer * 0x3DE8 + 0x70; }
constexpr uint32_t SLOT(uint32_t buffer, uint32_t n) { return BUFFER_0 + buffer * 0x3DE8 + 0x140 + 40 * n; }
constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

class QuadEmittersTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        stub_link_packet();
        // The empty stub leaves the corners alone but still logs the call, so the rotated variants
        // can be checked for their arguments and for the scaling result.
        stub(ROTATE_QUAD, {});
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t e = 0; e < 32; ++e)
                poke(OT(b) + 4 * e, 0x00FFFFFF);
        // Matching buffer words keep the counters as a test sets them. Tests of the clearing set
        // LINKED_BUFFER to 0 first.
        poke(BUFFER_INDEX, 1);
        poke(LINKED_BUFFER, 1);
        screen(16, 32, 48, 64);
        texture(8, 4, 48, 64);
        poke_half(REFERENCE, 0x7FC0);
        poke_half(REFERENCE + 2, 0x001F);
    }
    void screen(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
    {
        poke_half(SCREEN, x);
        poke_half(SCREEN + 2, y);
        poke_half(SCREEN + 4, w);
        poke_half(SCREEN + 6, h);
    }
    // The upper bytes of each half are not read.
    void texture(uint32_t tu, uint32_t tv, uint32_t w, uint32_t h)
    {
        // The marked upper byte would spoil the expected coordinates if a routine used the whole
        // half.
        poke_half(TEXTURE, 0xAB00 | tu);
        poke_half(TEXTURE + 2, 0xCD00 | tv);
        poke_half(TEXTURE + 4, w);
        poke_half(TEXTURE + 6, h);
    }
    // The first four arguments go in registers, so the fifth and later ones are placed from
    // sp+0x10 upwards, as the MIPS calling convention has it.
    void emit(uint32_t entry, uint32_t mode, std::vector<uint32_t> stack_args)
    {
        for (size_t i = 0; i < stack_args.size(); ++i)
            poke(STACK + 0x10 + 4 * static_cast<uint32_t>(i), stack_args[i]);
        run(entry, SCREEN, TEXTURE, REFERENCE, mode);
    }
    // Returns x, y pairs for top left, top right, bottom left and bottom right, in that order. The
    // halves are sign-extended so that corners left of or above the screen compare as negative
    // numbers.
    std::vector<int32_t> corners(uint32_t q)
    {
        std::vector<int32_t> out;
        for (uint32_t off : {8u, 10u, 16u, 18u, 24u, 26u, 32u, 34u})
            out.push_back(static_cast<int16_t>(peek_half(q + off)));
        return out;
    }
    // Returns U, V byte pairs in the same vertex order as corners().
    std::vector<uint32_t> uvs(uint32_t q)
    {
        std::vector<uint32_t> out;
        for (uint32_t off : {0x0Cu, 0x0Du, 0x14u, 0x15u, 0x1Cu, 0x1Du, 0x24u, 0x25u})
            out.push_back(peek_byte(q + off));
        return out;
    }
};

TEST_F(QuadEmittersTest, FirstEmissionAfterASwitchResetsTheCountersAndTakesSlotZero)
{
    poke(LINKED_BUFFER, 0);
    for (uint32_t w : {QUAD_COUNT, POOL_COUNT_2, POOL_COUNT_3, POOL_COUNT_4})
        poke(w, 9);
    const uint32_t q = SLOT(1, 0);
    // These two words are filled in advance because the emitter must keep the colour and code
    // word, and the link needs a tag to work on.
    poke(q, 0x09000000);
    poke(q + 4, 0x2D7F7F7F);
    snapshot_ram();
    emit(EMIT_QUAD, 0, {u(0x30007)});
    // The far screen corner is position plus size: 16 + 48 = 64 and 32 + 64 = 96. The far texture
    // coordinate is one less, so that it names the last texel: 8 + 48 - 1 = 55 and 4 + 64 - 1 =
    // 67.
    EXPECT_EQ(corners(q), (std::vector<int32_t>{16, 32, 64, 32, 16, 96, 64, 96}));
    EXPECT_EQ(uvs(q), (std::vector<uint32_t>{8, 4, 55, 4, 8, 67, 55, 67}));
    EXPECT_EQ(peek_half(q + 0x0E), 0x7FC0u);
    EXPECT_EQ(peek_half(q + 0x16), 0x001Fu);
    EXPECT_EQ(peek(q + 4), 0x2D7F7F7Fu);  // colour and code untouched
    ASSERT_EQ(count(LINK_PACKET), 1u);
    const auto link = calls_to(LINK_PACKET)[0];
    EXPECT_EQ(link.a[0], OT(1) + 4 * 7);  // the OT index's low half
    EXPECT_EQ(link.a[1], q);
    EXPECT_EQ(link.ra, 0x8001D620u);
    EXPECT_EQ(peek(QUAD_COUNT), 1u);
    EXPECT_EQ(peek(POOL_COUNT_2), 0u);
    EXPECT_EQ(peek(POOL_COUNT_3), 0u);
    EXPECT_EQ(peek(POOL_COUNT_4), 0u);
    EXPECT_EQ(peek(LINKED_BUFFER), 1u);
    expect_only_changed({{q, 40}, {OT(1) + 4 * 7, 4}, {QUAD_COUNT, 16}, {LINKED_BUFFER, 4}, {STACK - 24, 24},
                          {STACK + 0x10, 4}});  // the test's stack argument

    // The next emission takes slot 1 without clearing.
    emit(EMIT_QUAD, 0, {31});
    EXPECT_EQ(calls_to(LINK_PACKET)[1].a[1], SLOT(1, 1));
    EXPECT_EQ(calls_to(LINK_PACKET)[1].a[0], OT(1) + 4 * 31);
    EXPECT_EQ(peek(QUAD_COUNT), 2u);
}

TEST_F(QuadEmittersTest, FlipModesPickTheCornersTextureCoordinates)
{
    // Mode 1 swaps left and right, 2 swaps top and bottom, and 3 does both. Just the low byte
    // counts, so 0x101 acts as 1, while 4 and 255 write no coordinates.
    struct Case {
        uint32_t mode;
        std::vector<uint32_t> uv;  // empty: left as they were
    } cases[] = {
        {0, {8, 4, 55, 4, 8, 67, 55, 67}},     {1, {55, 4, 8, 4, 55, 67, 8, 67}},
        {2, {8, 67, 55, 67, 8, 4, 55, 4}},     {3, {55, 67, 8, 67, 55, 4, 8, 4}},
        {0x101, {55, 4, 8, 4, 55, 67, 8, 67}}, {4, {}},
        {255, {}},
    };
    for (const Case& c : cases) {
        // Setting the count back to 0 makes each case reuse slot 0, whose coordinates are first
        // filled with 0x99 to show whether they were written.
        poke(QUAD_COUNT, 0);
        const uint32_t q = SLOT(1, 0);
        for (uint32_t off : {0x0Cu, 0x14u, 0x1Cu, 0x24u})
            poke_half(q + off, 0x9999);
        emit(EMIT_QUAD, c.mode, {0});
        EXPECT_EQ(uvs(q), c.uv.empty() ? std::vector<uint32_t>(8, 0x99) : c.uv) << c.mode;
    }
}

TEST_F(QuadEmittersTest, SizesAndSumsWrapAsBytesAndHalves)
{
    // x1 wraps as a signed half: 32760 + 20 = 32780 reads as -32756. u1 wraps as a byte: 200 + 100
    // - 1 = 299 is stored as 43, and a width of 0 or 256 gives 0 - 1 = 255.
    struct Case {
        uint32_t x, w, tu, tw;
        int32_t x1;
        uint32_t u1;
    } cases[] = {
        {310, 20, 0, 0, 330, 255},
        {310, 20, 0, 256, 330, 255},  // only the low byte of the width
        {32760, 20, 200, 100, -32756, 43},
    };
    for (const Case& c : cases) {
        poke(QUAD_COUNT, 0);
        screen(c.x, 0, c.w, 8);
        texture(c.tu, 0, c.tw, 8);
        emit(EMIT_QUAD, 0, {0});
        EXPECT_EQ(corners(SLOT(1, 0))[2], c.x1) << c.x;
        EXPECT_EQ(peek_byte(SLOT(1, 0) + 0x14), c.u1) << c.x;
    }
}

TEST_F(QuadEmittersTest, TransformsRunInOrderWithTheirArguments)
{
    // The real scaling runs; the rotation is stood in for.
    poke_half(CENTRE, u(-8) & 0xFFFF);
    poke_half(CENTRE + 2, 40);
    const uint32_t q = SLOT(1, 0);

    poke(QUAD_COUNT, 0);
    // The stack arguments are the table index and the angle. The negative angle must reach the
    // rotation with its sign intact.
    emit(EMIT_ROTATED_QUAD, 0, {3, u(-1024)});
    ASSERT_EQ(count(ROTATE_QUAD), 1u);
    EXPECT_EQ(calls_to(ROTATE_QUAD)[0].a[0], q);
    EXPECT_EQ(calls_to(ROTATE_QUAD)[0].a[1], u(-1024));
    EXPECT_EQ(calls_to(ROTATE_QUAD)[0].ra, 0x8001D848u);
    EXPECT_EQ(calls_to(LINK_PACKET).back().ra, 0x8001D89Cu);
    EXPECT_EQ(calls_to(LINK_PACKET).back().a[0], OT(1) + 12);
    calls.clear();

    // Scale 512 about (-8, 40) doubles each distance: x 16 -> 40, 64 -> 136; y 32 -> 24, 96 -> 152.
    poke(QUAD_COUNT, 0);
    emit(EMIT_SCALED_QUAD, 0, {4, CENTRE, 512});
    EXPECT_EQ(corners(q), (std::vector<int32_t>{40, 24, 136, 24, 40, 152, 136, 152}));
    EXPECT_EQ(calls_to(LINK_PACKET).back().ra, 0x8001DDE0u);
    EXPECT_EQ(count(ROTATE_QUAD), 0u);
    calls.clear();

    poke(QUAD_COUNT, 0);
    // The order here is table index, angle, centre, scale. The corners match the scaled case
    // because the rotation stub moves nothing.
    emit(EMIT_SCALED_ROTATED_QUAD, 0, {5, 0x10200, CENTRE, 512});
    EXPECT_EQ(corners(q), (std::vector<int32_t>{40, 24, 136, 24, 40, 152, 136, 152}));
    ASSERT_EQ(count(ROTATE_QUAD), 1u);
    EXPECT_EQ(calls_to(ROTATE_QUAD)[0].a[1], 0x200u);  // the angle's low half
    EXPECT_EQ(calls_to(ROTATE_QUAD)[0].ra, 0x8001DAF4u);
    EXPECT_EQ(calls_to(LINK_PACKET).back().ra, 0x8001DB48u);
    EXPECT_EQ(peek(QUAD_COUNT), 1u);
}

TEST_F(QuadEmittersTest, MovedQuadIsDroppedUncountedOffTheScreen)
{
    // Screen rectangle (0, 0, 10, 10), scale 256: vertex 0 at (dx, dy), vertex 1 x and vertex 2 y
    // at dx + 10 and dy + 10.
    struct Case {
        // A quad is dropped once its near edge reaches 320 or 240, or its far edge reaches 0. With
        // dx = -10 the right edge is at 0 and the quad is dropped; with -9 it is at 1 and is
        // drawn.
        int32_t dx, dy;
        bool drawn;
    } cases[] = {
        {320, 0, false}, {319, 0, true}, {-10, 0, false}, {-9, 0, true},
        {0, 239, true},  {0, 240, false}, {0, -10, false}, {0, -9, true},
    };
    for (const Case& c : cases) {
        poke(QUAD_COUNT, 4);
        poke(LINKED_BUFFER, 1);
        screen(0, 0, 10, 10);
        const uint32_t q = SLOT(1, 4);
        // The cleared half shows whether the reference values were written, which must not happen
        // for a dropped quad.
        poke_half(q + 0x0E, 0);
        calls.clear();
        emit(EMIT_MOVED_QUAD, 0, {2, 256, u(c.dx), u(c.dy)});
        EXPECT_EQ(count(LINK_PACKET), c.drawn ? 1u : 0u) << c.dx << " " << c.dy;
        EXPECT_EQ(peek(QUAD_COUNT), c.drawn ? 5u : 4u) << c.dx << " " << c.dy;
        EXPECT_EQ(peek_half(q + 0x0E), c.drawn ? 0x7FC0u : 0u) << c.dx << " " << c.dy;
        if (c.drawn) {
            EXPECT_EQ(corners(q), (std::vector<int32_t>{c.dx, c.dy, c.dx + 10, c.dy, c.dx, c.dy + 10, c.dx + 10, c.dy + 10}));
            EXPECT_EQ(calls_to(LINK_PACKET)[0].ra, 0x8001E10Cu);
            EXPECT_EQ(calls_to(LINK_PACKET)[0].a[0], OT(1) + 8);
        }
    }
}

TEST_F(QuadEmittersTest, MovedQuadScalesAboutTheOrigin)
{
    poke(QUAD_COUNT, 0);
    screen(10, 20, 10, 10);
    emit(EMIT_MOVED_QUAD, 0, {0, 512, 5, 6});
    // Scaling comes before the move: x is 10 * 2 + 5 = 25 and 20 * 2 + 5 = 45, y is 20 * 2 + 6 =
    // 46 and 30 * 2 + 6 = 66.
    EXPECT_EQ(corners(SLOT(1, 0)), (std::vector<int32_t>{25, 46, 45, 46, 25, 66, 45, 66}));
}

TEST_F(QuadEmittersTest, DroppedQuadStillResetsTheCountersOfANewBuffer)
{
    poke(LINKED_BUFFER, 0);
    for (uint32_t w : {QUAD_COUNT, POOL_COUNT_2, POOL_COUNT_3, POOL_COUNT_4})
        poke(w, 9);
    emit(EMIT_MOVED_QUAD, 0, {0, 256, 400, 0});
    EXPECT_EQ(count(LINK_PACKET), 0u);
    EXPECT_EQ(peek(QUAD_COUNT), 0u);
    EXPECT_EQ(peek(POOL_COUNT_3), 0u);
    // The counters are cleared before the screen test, but the buffer is recorded only on the path
    // that links, so it still reads as the old one.
    EXPECT_EQ(peek(LINKED_BUFFER), 0u);
}

TEST_F(QuadEmittersTest, TextureCoordinatesAloneByMode)
{
    struct Case {
        uint32_t mode;
        std::vector<uint32_t> uv;
    } cases[] = {
        {0, {250, 3, 8, 3, 250, 6, 8, 6}},
        {3, {8, 6, 250, 6, 8, 3, 250, 3}},
        {0x104, {}},  // the byte is 4: nothing written
    };
    constexpr uint32_t Q = 0x80100100;
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 40; i += 4)
            poke(Q + i, 0x99999999);
        poke(STACK + 0x10, 4);        // h
        poke(STACK + 0x14, c.mode);   // mode: the byte at sp+0x14
        snapshot_ram();
        // The routine must leave T1 as it was, so a known value is planted and checked afterwards.
        ctx.gpr[psx::T1] = 0x1234;
        run(WRITE_TEXTURE_COORDS, Q, 250, 3, 15);  // U1 = 264, stored as 8
        EXPECT_EQ(uvs(Q), c.uv.empty() ? std::vector<uint32_t>(8, 0x99) : c.uv) << c.mode;
        EXPECT_EQ(ctx.gpr[psx::T1], 0x1234u);
        // Just the four coordinate pairs may change, and the halves that follow them in the packet
        // must stay.
        expect_only_changed({{Q + 0x0C, 2}, {Q + 0x14, 2}, {Q + 0x1C, 2}, {Q + 0x24, 2}});
    }
}

} // namespace
