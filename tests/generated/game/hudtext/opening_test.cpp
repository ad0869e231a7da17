/*
 * Checks the opening sequence: a set-up, a zoom step called repeatedly, and the handling of the
 * two sides' ready flags. The set-up resets the zoom, the call counter and the phase, so the tests
 * run it before stepping. In phase 0 a step stretches two quads from a centre point according to
 * the zoom word; at full zoom it moves to phase 1, and from then on the step returns 1. The
 * neighbouring routines are stubbed to write their flags into emulated RAM, so both their calls
 * and their effects can be checked.
 */
#include "hud_rig.h"


namespace {

using namespace hud_rig;

constexpr uint32_t CALLS = 0x8007BF3C, PHASE = 0x8007BF3E, BACKGROUND_FLAG = 0x8007BDB0;
constexpr uint32_t OBJECT0_FLAG = 0x80089096, OBJECT1_FLAG = 0x80089192, OBJECT0_HALF = 0x8008904E,
                   OBJECT1_HALF = 0x8008914A;
constexpr uint32_t ZOOM = 0x8007D064, CENTRE_X = 0x8007D06C, CENTRE_Y = 0x8007D070;
constexpr uint32_t QUADS = 0x80081090;
constexpr uint32_t HUD_FLAG = 0x80091FD8, FLOW_BYTE = 0x80091FD9;
constexpr uint32_t ready_flag(uint32_t side) { return 0x80091270 + 0xAC * side + 2; }

class OpeningTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        stub(SET_HUD_FLAG, {[](CPUState& c) { poke_byte(HUD_FLAG, c.gpr[psx::A0]); }, {}, {}, false});
        stub(SET_FLOW_BYTE, {[](CPUState& c) { poke_byte(FLOW_BYTE, c.gpr[psx::A0]); }, {}, {}, false});
        stub(SET_READY, {[](CPUState& c) { poke_byte(ready_flag(c.gpr[psx::A0]), c.gpr[psx::A1]); }, {}, {}, false});
        stub(GET_READY, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(ready_flag(c.gpr[psx::A0])); }, {}, {}, false});
        stub_interpolate();
        // These stubs do nothing. The tests care just about whether, when and with which arguments
        // they are called.
        for (uint32_t a : {NORMAL_BUFFERS, PERSISTENT_BUFFERS, APPLY_DRAW_ENV, APPLY_DISPLAY_ENV})
            stub(a, {{}, {}, {}, false});
        poke(CENTRE_X, 160);
        poke(CENTRE_Y, 220);
    }

    // x0, y0 .. x3, y3 of quad q.
    static std::vector<int> corners(uint32_t q)
    {
        std::vector<int> out;
        // The four x, y pairs follow the first word and the colour word, so they start at byte 8
        // of the 24-byte packet.
        for (uint32_t k = 0; k < 8; ++k)
            out.push_back(half(QUADS + 24 * q + 8 + 2 * k));
        return out;
    }
};

TEST_F(OpeningTest, SetUpHidesTheHudAppliesPersistentDrawingAndCollapsesTheQuads)
{
    // Twelve words cover both 24-byte quads. The fill and the non-zero values below make every
    // reset visible.
    for (uint32_t k = 0; k < 12; ++k)
        poke(QUADS + 4 * k, 0x11111111);
    poke(ZOOM, 300);
    poke_byte(HUD_FLAG, 1);
    poke_byte(FLOW_BYTE, 1);
    poke_half(CALLS, 9);
    poke_byte(PHASE, 1);
    poke_half(OBJECT0_HALF, 5);
    poke_half(OBJECT1_HALF, 5);
    run(OPENING_SETUP);
    EXPECT_EQ(peek_byte(OBJECT0_FLAG), 1u);
    EXPECT_EQ(peek_byte(OBJECT1_FLAG), 1u);
    EXPECT_EQ(peek_byte(HUD_FLAG), 0u);
    EXPECT_EQ(peek_byte(FLOW_BYTE), 0u);
    EXPECT_EQ(peek(ZOOM), 0u);
    EXPECT_EQ(peek_half(OBJECT0_HALF), 0u);
    EXPECT_EQ(peek_half(OBJECT1_HALF), 0u);
    EXPECT_EQ(peek_half(CALLS), 0u);
    EXPECT_EQ(peek_byte(PHASE), 0u);
    for (uint32_t q : {0u, 1u})
        EXPECT_EQ(corners(q), std::vector<int>(8, 0));
    EXPECT_EQ(peek(QUADS + 4), 0x11111111u);  // colour kept
    std::vector<std::pair<uint32_t, uint32_t>> order;
    for (const auto& c : calls)
        order.push_back({c.address, c.a[0]});
    // The argument of PERSISTENT_BUFFERS is copied from the recorded call, so just its place in
    // the order is checked. The environments belong to buffer 0 and then buffer 1, which lies
    // 0x3DE8 bytes further on: 0x800810C0 + 0x3DE8 = 0x80084EA8.
    const std::vector<std::pair<uint32_t, uint32_t>> expected{
        {SET_HUD_FLAG, 0},          {PERSISTENT_BUFFERS, order[1].second}, {APPLY_DRAW_ENV, 0x800810C0},
        {APPLY_DISPLAY_ENV, 0x8008111C}, {APPLY_DRAW_ENV, 0x80084EA8},      {APPLY_DISPLAY_ENV, 0x80084F04},
        {SET_FLOW_BYTE, 0}};
    EXPECT_EQ(order, expected);
}

TEST_F(OpeningTest, ZoomStretchesBothQuadsFromTheCentre)
{
    struct Case {
        int32_t zoom;
        int left, top, right, bottom;
    };
    // The numbers fit corners that move from (160, 220) towards (-160, -96) and (496, 240) in
    // 256ths. At zoom 6 the left edge moves 320 * 6 / 256 = 7.5, rounded to 8, giving 152, while
    // the bottom edge moves 20 * 6 / 256, which rounds to 0.
    for (const Case c : {Case{0, 160, 220, 160, 220}, {6, 152, 213, 168, 220}, {128, 0, 62, 328, 230},
                         {252, -155, -91, 491, 240}}) {
        SCOPED_TRACE(c.zoom);
        // The set-up zeroes the call counter, so each case expects a count of 1.
        run(OPENING_SETUP);
        poke(ZOOM, static_cast<uint32_t>(c.zoom));
        EXPECT_EQ(run(ZOOM_STEP, 0x80088DE0, 0x80088F08), 0u);
        for (uint32_t q : {0u, 1u})
            EXPECT_EQ(corners(q), (std::vector<int>{c.left, c.top, c.right, c.top, c.left, c.bottom, c.right, c.bottom}));
        EXPECT_EQ(peek_half(BACKGROUND_FLAG), 1u);
        EXPECT_EQ(peek_half(CALLS), 1u);
        EXPECT_EQ(peek_byte(PHASE), 0u);
    }
    EXPECT_EQ(count(NORMAL_BUFFERS), 0u);
}

TEST_F(OpeningTest, FullZoomEndsWithoutRedrawingAndTheNextCallReturnsOne)
{
    // Full zoom begins at 255, and larger values behave the same.
    for (int32_t full : {255, 256, 0x7FFFFFFF}) {
        SCOPED_TRACE(full);
        run(OPENING_SETUP);
        // A step just below full zoom leaves stretched corners, which the final step must not
        // change.
        poke(ZOOM, 252);
        run(ZOOM_STEP);
        const auto last = corners(0);
        poke(ZOOM, static_cast<uint32_t>(full));
        // Recorded calls add up over the loop, so the check compares with the count taken here.
        const size_t normal = count(NORMAL_BUFFERS);
        EXPECT_EQ(run(ZOOM_STEP), 0u);
        EXPECT_EQ(count(NORMAL_BUFFERS), normal + 1);
        EXPECT_EQ(corners(0), last);
        EXPECT_EQ(peek_byte(PHASE), 1u);
        EXPECT_EQ(peek_half(BACKGROUND_FLAG), 0u);
        // The object flags stay set on the step that reaches full zoom. The following call clears
        // them and returns 1.
        EXPECT_EQ(peek_byte(OBJECT0_FLAG), 1u);
        EXPECT_EQ(run(ZOOM_STEP), 1u);
        EXPECT_EQ(peek_byte(OBJECT0_FLAG), 0u);
        EXPECT_EQ(peek_byte(OBJECT1_FLAG), 0u);
        EXPECT_EQ(run(ZOOM_STEP), 1u);
        // The four calls are the step at 252, the one at full zoom and the two that returned 1.
        EXPECT_EQ(peek_half(CALLS), 4u);
    }
    poke(ZOOM, 0x80000000);  // negative: still below full zoom
    run(OPENING_SETUP);
    EXPECT_EQ(run(ZOOM_STEP), 0u);
    EXPECT_EQ(peek_byte(PHASE), 0u);
}

TEST_F(OpeningTest, AnotherPhaseOnlyCounts)
{
    poke_byte(PHASE, 2);
    // The counter has 16 bits, so one more call wraps it to 0. In a phase other than 0 and 1
    // nothing else but the stack may change.
    poke_half(CALLS, 0xFFFF);
    snapshot_ram();
    EXPECT_EQ(run(ZOOM_STEP), 0u);
    EXPECT_EQ(peek_half(CALLS), 0u);
    expect_only_changed({{CALLS, 2}, {STACK - 0x28, 0x28}});
}

TEST_F(OpeningTest, ReadyClearClearsBothFlagsAndTheFlowByte)
{
    poke_byte(ready_flag(0), 1);
    poke_byte(ready_flag(1), 1);
    poke_byte(FLOW_BYTE, 1);
    run(READY_CLEAR);
    EXPECT_EQ(peek_byte(ready_flag(0)), 0u);
    EXPECT_EQ(peek_byte(ready_flag(1)), 0u);
    EXPECT_EQ(peek_byte(FLOW_BYTE), 0u);
    ASSERT_EQ(count(SET_READY), 2u);
    // The order matters here: side 0 is cleared before side 1.
    EXPECT_EQ(calls_to(SET_READY)[0].a[0], 0u);
    EXPECT_EQ(calls_to(SET_READY)[1].a[0], 1u);
}

TEST_F(OpeningTest, BothReadyNeedsExactlyOneOnBothSides)
{
    struct Case {
        uint32_t side0, side1, result;
        size_t reads;
    };
    // Side 0 is read first, and side 1 is read just when side 0 holds exactly 1. That is why {2,
    // 1} takes one read and {1, 2} takes two, though both give 0.
    for (const Case c : {Case{1, 1, 1, 2}, {1, 2, 0, 2}, {0, 1, 0, 1}, {2, 1, 0, 1}, {1, 0, 0, 2}}) {
        SCOPED_TRACE(c.side0 * 10 + c.side1);
        poke_byte(ready_flag(0), c.side0);
        poke_byte(ready_flag(1), c.side1);
        // Cleared first, so that a 1 found afterwards comes from this run. The routine stores its
        // result in the flag as well as returning it.
        poke_byte(HUD_FLAG, 0);
        const size_t reads = count(GET_READY);
        EXPECT_EQ(run(BOTH_READY), c.result);
        EXPECT_EQ(count(GET_READY) - reads, c.reads);
        EXPECT_EQ(peek_byte(HUD_FLAG), c.result);
    }
}

} // namespace
