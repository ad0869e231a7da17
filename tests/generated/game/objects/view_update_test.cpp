/*
 * Runs VIEW_UPDATE on poked emulated memory and checks how the view's zoom, position, focus and
 * scrolling layers react to the two side objects. A test fills a Scene, set() writes it to the
 * objects and the view record, update() makes the call, and view() and word() read the results
 * back as signed values. The fixture allocates three objects, sets up one layer record and answers
 * the side flag query from side_flags. The layer count, layer positions, fast zoom word and scroll
 * sums are not part of Scene, so a test that depends on them pokes them itself.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t SIDE_FLAG_SET = 0x80019778;
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr uint32_t LAYER_COUNT = psx::GAME_GP + 0x3D4;
constexpr uint32_t FAST_ZOOM = psx::GAME_GP + 0x404;
constexpr uint32_t LAYER = 0x80100000;  // one layer record
constexpr uint32_t OTHER = 0x80089228;  // object 2

// One frame's starting state.
struct Scene {
    // The defaults are at rest horizontally: the midpoint of 0x12000 and 0x16000 is 0x14000, which
    // is the focus, and 0x14000 - 0xA000 gives the starting vx. A test changes just the fields
    // whose effect it wants to see.
    int32_t x0 = 0x12000, x1 = 0x16000, y0 = 0, y1 = 0;
    int32_t vx = 0xA000, vy = 0;
    uint32_t zoom = 256;
    uint8_t follow = 3;
    int32_t focus_x = 0x14000, focus_y = 0;
    uint32_t half_width = 0x10;
};

class ViewUpdateTest : public ObjectsTest {
protected:
    uint32_t side_flags[2] = {0, 0};

    void SetUp() override
    {
        ObjectsTest::SetUp();
        stub_view_arithmetic();
        // The answer is read from side_flags at call time, so a test can change a flag between two
        // updates. An argument other than SIDE_RECORDS counts as side 1.
        stub(SIDE_FLAG_SET, {[this](CPUState& c) {
                                 c.gpr[psx::V0] = side_flags[c.gpr[psx::A0] == SIDE_RECORDS ? 0 : 1];
                             },
                             {},
                             {},
                             false});
        run(POOL_RESET);
        for (int i = 0; i < 3; ++i)
            run(ALLOCATE);
        poke(LAYER_LIST, LAYER);
        poke(LAYER_COUNT, 1);
        // The seven words put x at +0x14 and y at +0x18, the offsets the tests read back.
        poke_words(LAYER, {0x1000, 0x2000, 0x100, 0x80, 0, 0, 0x2000});  // base x, y, factors, -, x, y
        calls.clear();
    }
    void set(const Scene& s)
    {
        poke(object_address(0) + OBJ_X, uint32_t(s.x0));
        poke(object_address(1) + OBJ_X, uint32_t(s.x1));
        poke(object_address(0) + OBJ_Y, uint32_t(s.y0));
        poke(object_address(1) + OBJ_Y, uint32_t(s.y1));
        poke(VIEW + VIEW_X, uint32_t(s.vx));
        poke(VIEW + VIEW_Y, uint32_t(s.vy));
        poke(VIEW + VIEW_ZOOM, s.zoom);
        poke(VIEW + VIEW_CENTRE_Y, 0xDC);
        poke_byte(VIEW + VIEW_FOLLOW, s.follow);
        poke(FOCUS_X, uint32_t(s.focus_x));
        poke(FOCUS_Y, uint32_t(s.focus_y));
        for (uint32_t n = 0; n < 2; ++n) {
            poke_byte(SIDE_RECORDS + SIDE_RECORD_BYTES * n + SIDE_HALF_WIDTH, s.half_width);
            poke_half(object_address(n) + OBJ_ZOOM, s.zoom);
        }
        poke_half(OTHER + OBJ_ZOOM, s.zoom);
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on to its own checks.
    void update() { ASSERT_EQ(call(VIEW_UPDATE), Outcome::RETURNED); }
    static int32_t view(int16_t offset) { return static_cast<int32_t>(peek(VIEW + offset)); }
    static int32_t word(uint32_t a) { return static_cast<int32_t>(peek(a)); }
};

TEST_F(ViewUpdateTest, FarTestAndZoomSteps)
{
    struct Case {
        int32_t dx, dy;
        uint32_t zoom, fast;
        uint32_t zoom_after;
        int32_t object_delta;
    };
    // Exactly 0xC800 across or 0x8200 down is still near, and one more is far. Near adds 3 up to
    // 256, far takes off 3 down to 208, and a zoom already below that is lifted to it: 200 becomes
    // 208. With the fast word set, 250 reaches 256 in one update.
    const Case cases[] = {
        {0xC800, 0x8200, 250, 0, 253, 3},  {0xC801, 0, 250, 0, 247, -3},   {0, 0x8201, 250, 0, 247, -3},
        {0xC801, 0, 212, 0, 209, -3},      {0xC801, 0, 211, 0, 208, -3},   {0xC801, 0, 209, 0, 208, -1},
        {0xC801, 0, 200, 0, 208, 8},       {0xC801, 0, 256, 0, 253, -3},   {0, 0, 254, 0, 256, 2},
        {0, 0, 256, 0, 256, 0},            {0, 0, 250, 1, 256, 6},         {0, 0, 251, 1, 256, 5},
        {0, 0, 240, 0x10000, 243, 3},      // only the half counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dx << " " << c.dy << " " << std::dec << c.zoom);
        Scene s;
        // Centring the pair on 0x14000 keeps the horizontal target at the starting 0xA000, so
        // distance alone varies.
        s.x0 = 0x14000 - c.dx / 2;
        s.x1 = s.x0 + c.dx;
        s.y0 = -c.dy;
        s.zoom = c.zoom;
        set(s);
        poke(FAST_ZOOM, c.fast);
        update();
        EXPECT_EQ(peek(VIEW + VIEW_ZOOM), c.zoom_after);
        // Object 2 belongs to neither side, yet its scale moves by the same clamped amount as the
        // view's zoom.
        EXPECT_EQ(int16_t(peek_half(OTHER + OBJ_ZOOM)), int16_t(c.zoom + c.object_delta));
    }
}

TEST_F(ViewUpdateTest, OnlySideObjectZerosScaleIsRangeTested)
{
    Scene s;
    // 0xD000 is beyond the 0xC800 threshold, so this takes the far branch with the view already at
    // its lowest zoom.
    s.x1 = s.x0 + 0xD000;
    s.zoom = 208;
    set(s);
    poke_half(object_address(0) + OBJ_ZOOM, 205);  // far: both sides to 208
    poke_half(object_address(1) + OBJ_ZOOM, 300);
    update();
    EXPECT_EQ(peek_half(object_address(0) + OBJ_ZOOM), 208u);
    EXPECT_EQ(peek_half(object_address(1) + OBJ_ZOOM), 208u);

    set(s);
    // Object 1 is now the one below 208, and it keeps its 205 because object 0, back at 208 after
    // set(), is in range.
    poke_half(object_address(1) + OBJ_ZOOM, 205);
    update();
    EXPECT_EQ(peek_half(object_address(0) + OBJ_ZOOM), 208u);
    EXPECT_EQ(peek_half(object_address(1) + OBJ_ZOOM), 205u);
}

TEST_F(ViewUpdateTest, HorizontalStepCases)
{
    struct Case {
        const char* what;
        Scene s;
        int32_t vx_after, target_after, layer_x;
    };
    auto scene = [](int32_t x0, int32_t x1, int32_t vx, int32_t focus, uint8_t follow = 3, uint32_t h = 0x10) {
        Scene s;
        s.x0 = x0;
        s.x1 = x1;
        s.vx = vx;
        s.focus_x = focus;
        s.follow = follow;
        s.half_width = h;
        return s;
    };
    // The target is the midpoint less 0xA000, clamped to 0 through 0x14000, and one update moves
    // at most 0x400 towards it. An edge blocks when an object's half width, 0x10 * 256 = 0x1000,
    // touches it: 0xAF00 - 0x1000 is the left edge 0x9F00, and 0x1D000 + 0x1000 is the right edge
    // 0xA000 + 0x14000.
    const Case cases[] = {
        // midpoint 0x14000, focus 0x13F00: target 0xA000 from 0x9F00, no overshoot; p = -1
        {"right to target", scene(0x12000, 0x16000, 0x9F00, 0x13F00), 0xA000, 0xA000, 0x1000 - 0x100},
        {"left by 0x400", scene(0x10000, 0x12000, 0xA000, 0x14000), 0x9C00, 0x7000, 0x1000},
        {"left edge blocks right", scene(0xAF00, 0x1D100, 0x9F00, 0x13F00), 0x9F00, 0xA000, 0xF00},
        {"right edge blocks left", scene(0xB000, 0x1D000, 0xA000, 0x14100), 0xA000, 0x9F00, 0x1000},
        {"follow bit 0 clear", scene(0x12000, 0x16000, 0x9F00, 0x13F00, 2), 0x9F00, 0xA000, 0xF00},
        {"equal: no step", scene(0x12000, 0x16000, 0xA000, 0x14000), 0xA000, 0xA000, 0x1000},
        {"right end", scene(0x24000, 0x26000, 0x13E00, 0x1DE00), 0x14000, 0x14000, 0x1000 + 0xA000},
        {"target clamped", scene(0x27000, 0x27800, 0x13000, 0x1D000), 0x13400, 0x14000, 0x1000 + 0x9000},
        {"target below 0", scene(0x0, 0x800, 0x800, 0xA800), 0x400, 0, 0x1000 - 0x9800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(c.s);
        update();
        EXPECT_EQ(view(VIEW_X), c.vx_after);
        EXPECT_EQ(word(psx::GAME_GP + GP_SCROLL_TARGET), c.target_after);
        EXPECT_EQ(view(VIEW_CENTRE_OFFSET), c.vx_after);
        EXPECT_EQ(view(VIEW_LEFT_EDGE), c.vx_after);
        EXPECT_EQ(view(VIEW_RIGHT_EDGE), c.vx_after + 0x14000);
        EXPECT_EQ(view(VIEW_CENTRE_X), c.vx_after / 256);
        // Layer x is rebuilt from its base, so it needs no reset between cases. It mostly reflects
        // the view before the step: 0x13000 gives (0x13000 - 0xA000) / 256 * 0x100 = 0x9000. The
        // right end case instead matches the position after it, 0x14000, giving 0xA000.
        EXPECT_EQ(word(LAYER + 0x14), c.layer_x);
        EXPECT_EQ(word(FOCUS_X), c.vx_after + 0xA000);
        // Both bits are set again after the update, even in the case that started with bit 0
        // clear.
        EXPECT_EQ(peek_byte(VIEW + VIEW_FOLLOW), 3u);
    }
}

TEST_F(ViewUpdateTest, VerticalFollowCases)
{
    // zoom 256 and centre y 0xDC: upper limit -0x3080
    struct Case {
        const char* what;
        int32_t vy, my_minus_focus;
        uint32_t fraction;
        int32_t vy_after, up_sum, down_sum;
        uint32_t fraction_after;
        int32_t layer_y;  // from 0x2000, factor 0x80 per pixel
    };
    // The view moves by half the distance, rounded toward zero: 0x600 gives 0x300 and -3 gives -1.
    // Downward it is cut at 0, but upward a step that would pass the limit is dropped whole:
    // -0x2F80 - 0x101 is -0x3081, so nothing moves. Layers move by whole pixels, with the low byte
    // of the old fraction carried in: 0xC0 + 0x80 = 0x140 makes one pixel, while 0x1240 counts as
    // 0x40 and makes none.
    const Case cases[] = {
        {"down cut at 0", -0x100, 0x600, 0, 0, 0, 0, 0, 0x2000 + 0x80},
        {"down", -0x1000, 0x600, 0, -0xD00, 0, 0x300, 0, 0x2000 + 3 * 0x80},
        {"up", -0x1000, -0x600, 0, -0x1300, -0x300, 0, 0, 0x2000 - 3 * 0x80},
        {"up to the limit", -0x2F80, -0x200, 0, -0x3080, -0x100, 0, 0, 0x2000 - 0x80},
        {"past the limit: no move", -0x2F80, -0x202, 0, -0x2F80, 0, 0, 0, 0x2000},
        {"fraction carry", 0, -0x100, 0xC0, -0x80, -0x80, 0, 0x140, 0x2000 - 0x80},
        {"fraction low byte only", 0, -0x100, 0x1240, -0x80, -0x80, 0, 0xC0, 0x2000},
        {"odd distance toward zero", -0x1000, -3, 0, -0x1001, -1, 0, 1, 0x2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.vy = c.vy;
        s.y0 = s.y1 = c.my_minus_focus;
        s.focus_y = 0;
        set(s);
        poke(psx::GAME_GP + GP_VIEW_FRACTION, c.fraction);
        poke(psx::GAME_GP + GP_VIEW_UP_SUM, 0);
        poke(psx::GAME_GP + GP_VIEW_DOWN_SUM, 0);
        // Unlike x, layer y builds on its previous value, so it has to be put back for each case.
        poke(LAYER + 0x18, 0x2000);
        update();
        EXPECT_EQ(view(VIEW_Y), c.vy_after);
        EXPECT_EQ(word(psx::GAME_GP + GP_VIEW_UP_SUM), c.up_sum);
        EXPECT_EQ(word(psx::GAME_GP + GP_VIEW_DOWN_SUM), c.down_sum);
        EXPECT_EQ(peek(psx::GAME_GP + GP_VIEW_FRACTION), c.fraction_after);
        EXPECT_EQ(word(LAYER + 0x18), c.layer_y);
        // The focus goes to the midpoint even when the limit stops the view.
        EXPECT_EQ(word(FOCUS_Y), c.my_minus_focus);
    }
}

TEST_F(ViewUpdateTest, UpperLimitFollowsTheZoom)
{
    struct Case {
        uint32_t zoom;
        int32_t limit;
    };
    // The limit uses the zoom from before the update's own step: 255 ends the update at 256 but
    // still gets a different limit from 256.
    for (const Case& c : {Case{256, -0x3080}, Case{255, -0x304F}, Case{208, -0x2756}}) {
        SCOPED_TRACE(c.zoom);
        calls.clear();
        Scene s;
        s.zoom = c.zoom;
        s.vy = c.limit + 0x100;
        s.y0 = s.y1 = -0x200;
        set(s);
        update();
        ASSERT_EQ(count(STEP_TOWARD), 3u);  // the limit, then the play area's two bounds
        const Call limit = calls_to(STEP_TOWARD)[0];
        EXPECT_EQ(int32_t(limit.a[1]), -0x3000);
        EXPECT_EQ(view(VIEW_Y), c.limit);  // v = -0x100 reaches the limit exactly
    }
}

TEST_F(ViewUpdateTest, BothSidesFlaggedPutTheLayersBackToTheirBase)
{
    Scene s;
    s.y0 = s.y1 = 0x600;
    s.vy = -0x1000;
    set(s);
    // A value away from the base 0x2000 tells an ordinary scroll step apart from a return to the
    // base.
    poke(LAYER + 0x18, 0x5555);
    side_flags[0] = 1;
    update();
    EXPECT_EQ(word(LAYER + 0x18), 0x5555 + 3 * 0x80);  // side 1 not flagged
    EXPECT_EQ(count(SIDE_FLAG_SET), 2u);
    side_flags[1] = 1;
    set(s);
    update();
    // Exactly the base, without the three pixels that the view moved in the same update.
    EXPECT_EQ(word(LAYER + 0x18), 0x2000);
    EXPECT_EQ(view(VIEW_Y), -0xD00);  // the view itself follows
    side_flags[0] = 0;
    calls.clear();
    set(s);
    update();
    EXPECT_EQ(count(SIDE_FLAG_SET), 1u);  // side 1 asked only after side 0
}

TEST_F(ViewUpdateTest, NoLayersWithACountOfZeroOrBelow)
{
    // 0xFFFFFFFF is -1, so the count has to be compared as signed; as unsigned it would walk far
    // past the one record.
    for (uint32_t n : {0u, 0xFFFFFFFFu}) {
        Scene s;
        s.vx = 0x9F00;
        s.focus_x = 0x13F00;
        s.y0 = s.y1 = 0x600;
        s.vy = -0x1000;
        set(s);
        poke(LAYER_COUNT, n);
        poke(LAYER + 0x14, 0x77);
        poke(LAYER + 0x18, 0x88);
        update();
        EXPECT_EQ(peek(LAYER + 0x14), 0x77u);
        EXPECT_EQ(peek(LAYER + 0x18), 0x88u);
        EXPECT_EQ(view(VIEW_X), 0xA000);
        EXPECT_EQ(view(VIEW_Y), -0xD00);
    }
}

TEST_F(ViewUpdateTest, TheFirstUpdateAfterTheInitialisation)
{
    poke(VIEW + VIEW_ZOOM, 255);
    poke(object_address(0) + OBJ_X, 0x8000);
    poke(object_address(1) + OBJ_X, 0xC000);
    // With object 1 at y 0 the midpoint is -0x1000, the focus expected below.
    poke(object_address(0) + OBJ_Y, static_cast<uint32_t>(-0x2000));
    run(VIEW_INIT);
    update();
    EXPECT_EQ(view(VIEW_X), 0xA000);  // no step
    EXPECT_EQ(view(VIEW_Y), 0);       // no vertical move
    EXPECT_EQ(peek(VIEW + VIEW_ZOOM), 256u);
    EXPECT_EQ(peek_byte(VIEW + VIEW_FOLLOW), 3u);
    EXPECT_EQ(word(FOCUS_X), 0x14000);
    EXPECT_EQ(word(FOCUS_Y), -0x1000);
    // The bounds lie 0x80 inside the view's edges: 0xA000 + 0x80 and 0x1E000 - 0x80.
    EXPECT_EQ(view(VIEW_LEFT_BOUND), 0xA080);
    EXPECT_EQ(view(VIEW_RIGHT_BOUND), 0x1DF80);
    // The routine has to give back its whole stack frame.
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
