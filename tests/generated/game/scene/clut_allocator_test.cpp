/*
 * Tests how palettes are handed out and edited. Each group has a cursor, a word with x in the low
 * half and y in the high half; ALLOCATE_CLUT turns it into an id and steps down one row, so an
 * initialiser or resetter has to place the cursor first. The initialiser also lays out full-screen
 * quads for both buffers. Further routines set or clear the semi-transparency bit of a palette in
 * RAM, or upload a single entry through a ring of ten rects and values.
 */
#include "scene_rig.h"

namespace {

using namespace scene_rig;

constexpr uint32_t CURSOR = 0x8007BDE0;  // five (x, y) cursors
constexpr uint32_t RING_RECTS = 0x8008F198, RING_VALUES = 0x8008F1E8, RING_INDEX = 0x8007BA34;
// x counts in steps of 16 pixels: x 32, y 480 gives 480 * 64 + 2 = 30722.
constexpr uint32_t id(uint32_t x, uint32_t y) { return y * 64 + x / 16; }

class ClutAllocatorTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        stub(CLUT_ID, {[](CPUState& c) { c.gpr[psx::V0] = (c.gpr[psx::A1] << 6) | ((c.gpr[psx::A0] >> 4) & 0x3F); },
                       {},
                       {},
                       false});
        stub(INIT_FLAT_QUAD, {});
        stub(INIT_GOURAUD_QUAD, {});
        stub(LOAD_IMAGE, {});
    }
    uint32_t cursor(int n) const { return peek(CURSOR + 4 * n); }
};

TEST_F(ClutAllocatorTest, InitialiserResetsTheCursorsAndLaysOutTheFullScreenQuads)
{
    // Junk in the cursors makes sure the initialiser writes whole words, both x and y.
    for (int n = 0; n < 5; ++n)
        poke(CURSOR + 4 * n, 0x12345678);
    snapshot_ram();
    run(INIT_CLUTS_AND_QUADS);
    // Cursors 0 and 1 both start at x 0. The groups don't map to cursors in order: groups 0 to 3
    // use cursors 2, 3, 1 and 4.
    EXPECT_EQ(cursor(0), 480u << 16);
    EXPECT_EQ(cursor(1), 480u << 16);
    EXPECT_EQ(cursor(2), (480u << 16) | 32);
    EXPECT_EQ(cursor(3), (480u << 16) | 48);
    EXPECT_EQ(cursor(4), (480u << 16) | 64);
    ASSERT_EQ(count(INIT_FLAT_QUAD), 2u);
    ASSERT_EQ(count(INIT_GOURAUD_QUAD), 2u);
    for (uint32_t b = 0; b < 2; ++b) {
        EXPECT_EQ(calls_to(INIT_FLAT_QUAD)[b].a[0], 0x8008F438 + 24 * b);
        EXPECT_EQ(calls_to(INIT_GOURAUD_QUAD)[b].a[0], 0x8008F488 + 36 * b);
        // Flat quads are 24 bytes with vertices 4 bytes apart. Gouraud quads are 36 bytes with
        // vertices 8 apart, because a colour word stands between them.
        const uint32_t f = 0x8008F438 + 24 * b, g = 0x8008F488 + 36 * b;
        EXPECT_EQ(peek(f + 8), 0u);
        EXPECT_EQ(peek(f + 12), 320u);
        EXPECT_EQ(peek(f + 16), 240u << 16);
        EXPECT_EQ(peek(f + 20), (240u << 16) | 320);
        EXPECT_EQ(peek(g + 8), 0u);
        EXPECT_EQ(peek(g + 16), 320u);
        EXPECT_EQ(peek(g + 24), 240u << 16);
        EXPECT_EQ(peek(g + 32), (240u << 16) | 320);
    }
    // The gaps in this list matter: the colour words between the Gouraud vertices must not be
    // written here.
    expect_only_changed({{CURSOR, 20},
                         {0x8008F438 + 8, 16},
                         {0x8008F438 + 32, 16},
                         {0x8008F488 + 8, 4},
                         {0x8008F488 + 16, 4},
                         {0x8008F488 + 24, 4},
                         {0x8008F488 + 32, 4},
                         {0x8008F488 + 44, 4},
                         {0x8008F488 + 52, 4},
                         {0x8008F488 + 60, 4},
                         {0x8008F488 + 68, 4},
                         {STACK - 32, 32}});
}

TEST_F(ClutAllocatorTest, GroupsStartInTheirColumnsAndMoveOnAfterThirtyTwoRows)
{
    run(INIT_CLUTS_AND_QUADS);
    EXPECT_EQ(run(ALLOCATE_CLUT, 0), id(32, 480));
    EXPECT_EQ(run(ALLOCATE_CLUT, 1), id(48, 480));
    EXPECT_EQ(run(ALLOCATE_CLUT, 2), id(0, 480));
    EXPECT_EQ(run(ALLOCATE_CLUT, 3), id(64, 480));
    EXPECT_EQ(run(ALLOCATE_CLUT, 0x10000), id(32, 481));  // low half only
    // Two rows are already taken, so calls 3 to 32 return rows 482 to 511, the last of the column.
    for (uint32_t n = 3; n <= 32; ++n)
        EXPECT_EQ(run(ALLOCATE_CLUT, 0), id(32, 480 + n - 1)) << n;
    EXPECT_EQ(run(ALLOCATE_CLUT, 0), id(48, 480));  // the 33rd: group 1's first row
    // The move to the next column happens inside the allocation that needs it, which then steps on
    // to row 481.
    EXPECT_EQ(cursor(2), (481u << 16) | 48);
    EXPECT_EQ(calls_to(CLUT_ID).back().ra, 0x80021A68u);
}

TEST_F(ClutAllocatorTest, ResettersAndOutOfRangeRows)
{
    struct Case {
        uint32_t entry;
        int cursor;
        uint32_t x;
    } cases[] = {{RESET_CLUTS_2, 1, 0}, {RESET_CLUTS_0, 2, 32}, {RESET_CLUTS_1, 3, 48}, {RESET_CLUTS_3, 4, 64}};
    for (const Case& c : cases) {
        poke(CURSOR + 4 * c.cursor, 0xFFFFFFFF);
        snapshot_ram();
        // The y just stored is also what the resetter leaves in the result register.
        EXPECT_EQ(run(c.entry), 480u);
        EXPECT_EQ(cursor(c.cursor), (480u << 16) | c.x);
        expect_only_changed({{CURSOR + 4 * static_cast<uint32_t>(c.cursor), 4}});
    }
    // y 600 moves on at the next allocation.
    poke(CURSOR + 16, (600u << 16) | 64);
    // A row well past 511 moves on as 512 does, so the test is for a range and not for one value:
    // x goes from 64 to 80 and y back to 480.
    EXPECT_EQ(run(ALLOCATE_CLUT, 3), id(80, 480));
    EXPECT_EQ(cursor(4), (481u << 16) | 80);
}

TEST_F(ClutAllocatorTest, GroupsWithoutACursorChangeNothing)
{
    // The first number after the valid groups, then -1 and the lowest value when the half-word is
    // read as signed.
    for (uint32_t g : {4u, 0xFFFFu, 0x8000u}) {
        snapshot_ram();
        EXPECT_EQ(run(ALLOCATE_CLUT, g), 0u) << g;
        expect_only_changed({{STACK - 24, 24}});
        EXPECT_EQ(count(CLUT_ID), 0u);
    }
}

TEST_F(ClutAllocatorTest, SemiTransparencyBitsOfACutInRam)
{
    constexpr uint32_t C = 0x80100000;
    // Two entries more than a palette has, to catch a write past entry 15.
    for (uint32_t i = 0; i < 18; ++i)
        poke_half(C + 2 * i, 0);
    // Setting skips entry 0, whereas clearing below covers all 16 entries, so the two don't undo
    // each other exactly.
    run(SET_CLUT_SEMI, C);
    EXPECT_EQ(peek_half(C), 0u);
    for (uint32_t i = 1; i < 16; ++i)
        EXPECT_EQ(peek_half(C + 2 * i), 0x8000u) << i;
    EXPECT_EQ(peek_half(C + 32), 0u);
    poke_half(C, 0xFFFF);
    poke_half(C + 32, 0xFFFF);
    run(CLEAR_CLUT_SEMI, C);
    EXPECT_EQ(peek_half(C), 0x7FFFu);
    for (uint32_t i = 1; i < 16; ++i)
        EXPECT_EQ(peek_half(C + 2 * i), 0u) << i;
    EXPECT_EQ(peek_half(C + 32), 0xFFFFu);
}

TEST_F(ClutAllocatorTest, EntryWritesGoThroughTheRingAndWrapAfterTen)
{
    // Starts on the last of the ten slots so that one write is enough to wrap the index.
    poke(RING_INDEX, 9);
    // The arguments carry extra high bits that must be dropped: 0x105 selects entry 5, so x is 32
    // + 5 = 37, and the value is cut to its low half, 0x7C1F.
    run(WRITE_CLUT_ENTRY, 0xABCD0000 | id(32, 480), 0x105, 0x12347C1F);
    const uint32_t rect = RING_RECTS + 9 * 8, value = RING_VALUES + 9 * 4;
    EXPECT_EQ(peek(rect), (480u << 16) | 37);
    EXPECT_EQ(peek(rect + 4), 0x00010001u);
    EXPECT_EQ(peek(value), 0x7C1Fu);
    ASSERT_EQ(count(LOAD_IMAGE), 1u);
    // The upload is given addresses inside the ring, so its rect and value stay untouched during
    // the next nine writes.
    EXPECT_EQ(calls_to(LOAD_IMAGE)[0].a[0], rect);
    EXPECT_EQ(calls_to(LOAD_IMAGE)[0].a[1], value);
    EXPECT_EQ(calls_to(LOAD_IMAGE)[0].ra, 0x80021B4Cu);
    EXPECT_EQ(peek(RING_INDEX), 0u);
    run(WRITE_CLUT_ENTRY, id(0, 500), 0, 1);
    EXPECT_EQ(peek(RING_INDEX), 1u);
    EXPECT_EQ(peek(RING_RECTS), 500u << 16);
}

} // namespace
