/*
 * Tests the routines that keep the view record and hold the two sides inside the play area:
 * initialisation, bounds, clamping, focus and world-to-screen conversion. Positions have 8
 * fraction bits, so 0x100 is one pixel and 0x14000 is 320. The fixture replaces the two arithmetic
 * helpers with C++ models. A test pokes the view, object or side records directly, runs a routine
 * and reads the fields back.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

class ViewTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        stub_view_arithmetic();
    }
    static int32_t view(int16_t offset) { return static_cast<int32_t>(peek(VIEW + offset)); }
    static void set_view(int16_t offset, int32_t v) { poke(VIEW + offset, static_cast<uint32_t>(v)); }
    // The fields the view update keeps for view x vx, at the zoom.
    static void place_view(int32_t vx, uint32_t zoom)
    {
        set_view(VIEW_X, vx);
        set_view(VIEW_CENTRE_OFFSET, vx);
        set_view(VIEW_LEFT_EDGE, vx);
        set_view(VIEW_RIGHT_EDGE, vx + 0x14000);
        poke(VIEW + VIEW_ZOOM, zoom);
        set_view(VIEW_CENTRE_X, vx / 256);
    }
    static uint32_t side(uint32_t n) { return SIDE_RECORDS + SIDE_RECORD_BYTES * n; }
};

TEST_F(ViewTest, PlayAreaBounds)
{
    struct Case {
        int32_t vx;
        uint32_t zoom;
        int32_t left, right;
    };
    // Zoom 208 widens the area by 320 * 48 / 256 = 60 pixels. With the view at 0xA000 they split
    // into 30 on either side: 0xA000 - 0x1E00 + 0x80 = 0x8280. At 0 they go to the right, at
    // 0x14000 to the left. The 0x80 is half a pixel, taken inwards except on the left with the
    // view at 0, where the bound is -0x80.
    const Case cases[] = {
        {0, 256, -0x80, 0x13F80},          {0, 208, -0x80, 0x17B80},          {0xA000, 256, 0xA080, 0x1DF80},
        {0xA000, 255, 0x9FE0, 0x1E020},    {0xA000, 208, 0x8280, 0x1FD80},    {0xA000, 0, 0x80, 0x27F80},
        {0x14000, 256, 0x14080, 0x27F80},  {0x14000, 208, 0x10480, 0x27F80},
        {0xA000, 0xFFFF00D0, 0x8280, 0x1FD80},  // the zoom's low half only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vx << " " << c.zoom);
        place_view(c.vx, c.zoom);
        run(PLAY_AREA);
        EXPECT_EQ(view(VIEW_LEFT_BOUND), c.left);
        EXPECT_EQ(view(VIEW_RIGHT_BOUND), c.right);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(ViewTest, InitialisationCentresTheViewAndTakesTheZoomItFinds)
{
    struct Case {
        uint32_t zoom;
        int32_t left, right;
    };
    // The bounds must equal those of the play area at 0xA000 for the same zoom, so initialisation
    // has to use the stored zoom and not set one.
    for (const Case& c : {Case{255, 0x9FE0, 0x1E020}, Case{0, 0x80, 0x27F80}}) {
        SCOPED_TRACE(c.zoom);
        poke(VIEW + VIEW_ZOOM, c.zoom);
        // A marker in a word that initialisation must leave alone, unlike the follow byte and the
        // sum poked next, which it clears.
        poke(VIEW + 0x08, 0x5555);
        poke_byte(VIEW + VIEW_FOLLOW, 3);
        poke(psx::GAME_GP + GP_VIEW_UP_SUM, 7);
        poke(object_address(0) + OBJ_X, 0x16000);
        poke(object_address(1) + OBJ_X, 0x12000);
        run(VIEW_INIT);
        EXPECT_EQ(view(VIEW_X), 0xA000);
        EXPECT_EQ(view(VIEW_Y), 0);
        EXPECT_EQ(view(VIEW_CENTRE_X), 0xA0);
        EXPECT_EQ(view(VIEW_CENTRE_Y), 0xDC);
        EXPECT_EQ(view(VIEW_CENTRE_OFFSET), 0xA000);
        EXPECT_EQ(view(VIEW_LEFT_EDGE), 0xA000);
        EXPECT_EQ(view(VIEW_RIGHT_EDGE), 0x1E000);
        EXPECT_EQ(view(VIEW_LEFT_BOUND), c.left);
        EXPECT_EQ(view(VIEW_RIGHT_BOUND), c.right);
        EXPECT_EQ(peek(VIEW + 0x08), 0x5555u);
        EXPECT_EQ(peek(VIEW + VIEW_ZOOM), c.zoom);
        EXPECT_EQ(peek_byte(VIEW + VIEW_FOLLOW), 0u);
        EXPECT_EQ(peek(FOCUS_X), 0x140u);  // whole pixels
        EXPECT_EQ(peek(FOCUS_Y), 0u);
        EXPECT_EQ(peek(psx::GAME_GP + GP_SCROLL_TARGET), 0xA000u);
        EXPECT_EQ(peek(psx::GAME_GP + GP_START_VIEW_Y), 0u);
        EXPECT_EQ(peek(psx::GAME_GP + GP_VIEW_UP_SUM), 0u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    }
}

TEST_F(ViewTest, TheFocusMidpointRoundsDown)
{
    poke(object_address(0) + OBJ_X, static_cast<uint32_t>(-0x300));  // -3
    poke(object_address(1) + OBJ_X, 0);
    run(VIEW_INIT);
    // The midpoint of -3 and 0 is -1.5. Rounding down gives -2, where a division towards zero
    // would give -1.
    EXPECT_EQ(static_cast<int32_t>(peek(FOCUS_X)), -2);
}

TEST_F(ViewTest, ClampCases)
{
    // left bound 0x1000, right bound 0x9000, half width 0x10 pixels (0x1000)
    struct Case {
        uint32_t index;
        int32_t x, y;
        uint8_t keep, touched_before;
        int32_t x_after, y_after;
        uint8_t touched;
    };
    // Touching a bound already counts. With x at 0x2000 the left side lies at 0x1000, the bound
    // itself, and x becomes 0x1000 + 0x1000 + 1. On the right, 0x8000 + 0x1000 meets 0x9000 and x
    // becomes 0x7FFF. y has its own limit of -0xA000, which marks no edge.
    const Case cases[] = {
        {0, 0x2000, 0, 0, 2, 0x2001, 0, 1},           // x - h == left: moved, edge 1
        {0, 0x2001, 0, 0, 2, 0x2001, 0, 0},           // one more: left alone, edge cleared
        {1, 0x8000, 0, 0, 0, 0x7FFF, 0, 2},           // x + h == right
        {1, 0x5000, -0xA001, 0, 0, 0x5000, -0xA000, 0},
        {1, 0x5000, -0xA000, 0, 0, 0x5000, -0xA000, 0},
        {0, 0x5000, 0, 1, 2, 0x5000, 0, 2},           // kept while +0x12D is set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << std::hex << c.x);
        set_view(VIEW_LEFT_BOUND, 0x1000);
        set_view(VIEW_RIGHT_BOUND, 0x9000);
        const uint32_t o = object_address(c.index);
        poke_byte(o + OBJ_INDEX, c.index);
        poke(o + OBJ_X, static_cast<uint32_t>(c.x));
        poke(o + OBJ_Y, static_cast<uint32_t>(c.y));
        poke_byte(side(c.index) + SIDE_HALF_WIDTH, 0x10);
        poke_byte(side(c.index) + SIDE_KEEP_TOUCHED, c.keep);
        poke_byte(side(c.index) + SIDE_TOUCHED, c.touched_before);
        run(CLAMP_SIDE, o);
        EXPECT_EQ(static_cast<int32_t>(peek(o + OBJ_X)), c.x_after);
        EXPECT_EQ(static_cast<int32_t>(peek(o + OBJ_Y)), c.y_after);
        EXPECT_EQ(peek_byte(side(c.index) + SIDE_TOUCHED), c.touched);
        EXPECT_EQ(run(SIDE_TOUCHED_EDGE, c.index), c.touched ? 1u : 0u);
    }
}

TEST_F(ViewTest, ANarrowPlayAreaLeavesTheSideAtTheRightBound)
{
    set_view(VIEW_LEFT_BOUND, 0x1000);
    set_view(VIEW_RIGHT_BOUND, 0x2000);
    const uint32_t o = object_address(1);
    poke_byte(o + OBJ_INDEX, 1);
    poke(o + OBJ_X, 0x1800);
    poke_byte(side(1) + SIDE_HALF_WIDTH, 0x10);
    run(CLAMP_SIDE, o);
    // The side cannot fit: 0x1800 - 0x1000 is past the left bound and 0x1800 + 0x1000 past the
    // right one. The right bound has the last word, which leaves x at 0xFFF and records edge 2.
    EXPECT_EQ(peek(o + OBJ_X), 0x2000u - 1 - 0x1000);
    EXPECT_EQ(peek_byte(side(1) + SIDE_TOUCHED), 2u);
}

TEST_F(ViewTest, FocusSetter)
{
    run(SET_FOCUS, 0x12345, 0xFFFFF000);
    EXPECT_EQ(peek(FOCUS_X), 0x12345u);
    EXPECT_EQ(peek(FOCUS_Y), 0xFFFFF000u);
}

TEST_F(ViewTest, WorldToScreenX)
{
    struct Case {
        int32_t vx;
        uint32_t zoom;
        int32_t world, screen;
    };
    // With the view at 0xA000, world 0xA000 lies 160 pixels left of the centre; at zoom 208 that
    // shrinks to 160 * 208 / 256 = 130, and 160 - 130 = 30. With the view at 0 the scaling starts
    // from the left edge instead: 320 * 208 / 256 = 260.
    const Case cases[] = {
        {0xA000, 256, 0xA000, 0},     {0xA000, 256, 0x14000, 160}, {0xA000, 256, 0x1E000, 320},
        {0xA000, 208, 0xA000, 30},    {0xA000, 208, 0x14000, 160}, {0xA000, 208, 0x1E000, 290},
        {0, 208, 0, 0},               {0, 208, 0x14000, 260},
        {0xA000, 256, 0xA0FF, 0},     // truncated to whole pixels before the zoom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.vx << " " << c.world);
        place_view(c.vx, c.zoom);
        EXPECT_EQ(static_cast<int32_t>(run(WORLD_TO_SCREEN_X, static_cast<uint32_t>(c.world))), c.screen);
    }
}

} // namespace
