/*
 * Checks a curtain made of two polygons that rises from the bottom of the screen in two stages.
 * The build prepares the packets of both buffers and sets all stored heights to 240; each step
 * calls a screen tint or effect, runs the code the phase table names, copies the corners into the
 * current packets and links them. The outer corners rise first, then the inner ones that meet at x
 * = 160, and after that the step returns 1. A separate reset collapses the corners for the sweep
 * that reuses the left polygon.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t PHASE = GP + GP_DE_PHASE;
constexpr uint32_t CORNERS = GP + GP_CORNERS;

constexpr uint32_t left_of(uint32_t b) { return CURTAIN_LEFT + CURTAIN_BYTES * b; }
constexpr uint32_t right_of(uint32_t b) { return CURTAIN_RIGHT + CURTAIN_BYTES * b; }

class CurtainTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // Each phase maps to its own code here, with phases 3 and 4 sharing the entry that only
        // draws.
        table({0, 1, 2, 3, 3});
    }

    // entries: 0 outer rise, 1 inner rise, 2 closed, 3 draw only
    void table(std::initializer_list<int> order)
    {
        plant_table(PHASE_TABLE_CURTAIN, {CURTAIN_RISE_OUTER, CURTAIN_RISE_INNER, CURTAIN_CLOSED, CURTAIN_DRAW_ONLY},
                    order);
    }

    void build()
    {
        run(BUILD_CURTAIN);
        calls.clear();
    }
    uint32_t step() { return run(CURTAIN_STEP); }

    // The 16 values are x0 to x3 and y0 to y3 of the left polygon, followed by the same eight for
    // the right one.
    static std::vector<int16_t> corners()
    {
        std::vector<int16_t> out;
        for (uint32_t h = 0; h < 16; ++h)
            out.push_back(half_at(CORNERS + 2 * h));
        return out;
    }
    // x0, x1, x2, x3, y0, y1, y2, y3 of a polygon
    static std::vector<int16_t> vertices(uint32_t packet)
    {
        std::vector<int16_t> out;
        // Each vertex is one word with x in its low half and y in its high half, so equal
        // coordinates lie 4 bytes apart.
        for (uint32_t v = 0; v < 4; ++v)
            out.push_back(half_at(packet + 8 + 4 * v));
        for (uint32_t v = 0; v < 4; ++v)
            out.push_back(half_at(packet + 0xA + 4 * v));
        return out;
    }
};

TEST_F(CurtainTest, BuildPreparesSixPacketsAndTheRisingStart)
{
    // A leftover phase shows that the build itself returns to phase 0.
    poke_byte(PHASE, 3);
    snapshot_ram();
    EXPECT_EQ(run(BUILD_CURTAIN), 240u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(peek_byte(left_of(b) + 3), 5u);
        // The commands differ in the lowest bit, the raw texture flag: set for the left polygon
        // and clear for the right one. Both have the semi-transparency bit.
        EXPECT_EQ(peek(left_of(b) + 4), 0x2B0A0A0Au);
        EXPECT_EQ(peek(right_of(b) + 4), 0x2A0A0A0Au);
        EXPECT_EQ(vertices(left_of(b)), (std::vector<int16_t>{0, 160, 0, 160, 0, 0, 240, 240}));
        EXPECT_EQ(vertices(right_of(b)), (std::vector<int16_t>{160, 320, 160, 320, 0, 0, 240, 240}));
        EXPECT_EQ(peek_byte(draw_mode(b) + 3), 2u);
        EXPECT_EQ(peek(draw_mode(b) + 4), 0xE1000040u);
        EXPECT_EQ(peek(draw_mode(b) + 8), 0u);
    }
    // The stored top corners start at 240, level with the bottom, while the packets still hold 0
    // for them. The first step replaces the packet values.
    EXPECT_EQ(corners(), (std::vector<int16_t>{0, 160, 0, 160, 240, 240, 240, 240, 160, 320, 160, 320, 240, 240,
                                               240, 240}));
    EXPECT_EQ(peek_byte(PHASE), 0u);
    std::vector<uint32_t> want;
    for (int b = 0; b < 2; ++b)
        want.insert(want.end(), {INIT_FLAT_QUAD, INIT_FLAT_QUAD, TEXTURE_PAGE, DRAW_MODE_PACKET, SET_SEMI_TRANSPARENT,
                                 SET_RAW_TEXTURE, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE});
    EXPECT_EQ(order(), want);
    const Call page = calls_to(TEXTURE_PAGE)[1];
    EXPECT_EQ((std::vector<uint32_t>{page.a[0], page.a[1], page.a[2], page.a[3]}), (std::vector<uint32_t>{0, 2, 0, 0}));
    EXPECT_EQ(calls_to(DRAW_MODE_PACKET)[1].stack[0], 0u);
    expect_only_changed({{PHASE, 1},
                         {CORNERS, 32},
                         {CURTAIN_LEFT, 4 * CURTAIN_BYTES},
                         {OVERLAY_DRAW_MODES, 2 * DRAW_MODE_BYTES},
                         {STACK - 0x38, 0x38}});
}

TEST_F(CurtainTest, FullRiseReturnsOneFromCall63)
{
    build();
    // Frame 5 is not a tint frame, so the first call of every step is the screen effect.
    poke(FRAME_COUNT, 5);
    std::vector<uint32_t> ones;
    for (uint32_t n = 1; n <= 65; ++n) {
        SCOPED_TRACE(n);
        poke(ot_entry(0, 31), OT_END);
        calls.clear();
        if (step() == 1)
            ones.push_back(n);
        const auto c = corners();
        // Thirty calls of 8 pixels bring the outer corners from 240 to 0. Call 31 moves nothing
        // and only changes the phase, so the inner corners start at call 32, reach 0 at call 61,
        // and phase 2 begins at call 62.
        const int16_t outer = n <= 30 ? static_cast<int16_t>(240 - 8 * n) : 0;
        const int16_t inner = n <= 31 ? 240 : n <= 61 ? static_cast<int16_t>(240 - 8 * (n - 31)) : 0;
        EXPECT_EQ(c[LEFT_Y0], outer);
        EXPECT_EQ(c[RIGHT_Y0 + 1], outer);
        EXPECT_EQ(c[LEFT_Y0 + 1], inner);
        EXPECT_EQ(c[RIGHT_Y0], inner);
        EXPECT_EQ(vertices(left_of(0)), (std::vector<int16_t>{0, 160, 0, 160, outer, inner, 240, 240}));
        EXPECT_EQ(vertices(right_of(0)), (std::vector<int16_t>{160, 320, 160, 320, inner, outer, 240, 240}));
        EXPECT_EQ(peek_byte(PHASE), n < 31 ? 0u : n < 62 ? 1u : 2u);
        // The draw mode stands at the head of the list, so it takes effect before both polygons
        // are drawn.
        EXPECT_EQ(walk(ot_entry(0, 31)), (std::vector<uint32_t>{draw_mode(0), right_of(0), left_of(0)}));
        EXPECT_EQ(count(SCREEN_EFFECT), 1u);
        EXPECT_EQ(calls[0].address, SCREEN_EFFECT);
    }
    EXPECT_EQ(ones, (std::vector<uint32_t>{63, 64, 65}));
}

struct FrameCase {
    uint32_t frame;
    bool tint;
};

class CurtainFrameTest : public CurtainTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(CurtainFrameTest, TintOrEffectFirstOnEveryCall)
{
    build();
    poke(FRAME_COUNT, GetParam().frame);
    // These cover a moving phase, the closed phase and one past the table, as the choice of screen
    // routine must not depend on the phase.
    for (uint32_t phase : {0u, 2u, 7u}) {
        poke_byte(PHASE, phase);
        calls.clear();
        step();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].address, GetParam().tint ? SCREEN_TINT : SCREEN_EFFECT) << phase;
        // One screen call and three links, for the two polygons and the draw mode.
        EXPECT_EQ(calls.size(), 4u);
    }
    if (GetParam().tint) {
        const Call t = calls_to(SCREEN_TINT)[0];
        EXPECT_EQ((std::vector<uint32_t>{t.a[0], t.a[1], t.a[2], t.a[3], t.stack[0]}),
                  (std::vector<uint32_t>{2, 2, 0xFF, 0xFF, 0xFF}));
    } else {
        EXPECT_EQ(calls_to(SCREEN_EFFECT)[0].a[0], 2u);
    }
}

// The tint runs when the frame count, taken as signed, leaves 0 or 1 after division by 240.
// 0xFFFFFF10 is -240 and leaves 0, so it tints; 0xFFFFFFFF is -1 and leaves -1, so it does not.
INSTANTIATE_TEST_SUITE_P(Frames, CurtainFrameTest,
                         ::testing::Values(FrameCase{0, true}, FrameCase{1, true}, FrameCase{2, false},
                                           FrameCase{239, false}, FrameCase{240, true}, FrameCase{241, true},
                                           FrameCase{242, false}, FrameCase{480, true}, FrameCase{0x7FFFFF80, true}, FrameCase{0x7FFFFFF0, false},
                                           FrameCase{0xFFFFFFFF, false}, FrameCase{0xFFFFFF10, true},
                                           FrameCase{0xFFFFFF11, false}, FrameCase{0xFFFFFE20, true}));

TEST_F(CurtainTest, PhaseFiveOrMoreDrawsTheCurrentCornersOnly)
{
    build();
    // A height that no rise would produce, since 240 falls in steps of 8, shows that the packet is
    // filled from the stored corners.
    poke_half(CORNERS + 2 * LEFT_Y0, 100);
    poke_byte(PHASE, 5);
    poke(BUFFER_INDEX, 1);
    snapshot_ram();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(vertices(left_of(1))[4], 100);
    EXPECT_EQ(walk(ot_entry(1, 31)), (std::vector<uint32_t>{draw_mode(1), right_of(1), left_of(1)}));
    expect_only_changed({{left_of(1), 2 * CURTAIN_BYTES + 3 * CURTAIN_BYTES},
                         {draw_mode(1), 4},
                         {ot_entry(1, 31), 4},
                         {STACK - 0x28, 0x28}});
}

TEST_F(CurtainTest, ResetSetsTheSweepStartAndLeavesThePackets)
{
    build();
    poke_byte(FIGHT_ACTIVE, 1);
    poke_byte(PHASE, 2);
    snapshot_ram();
    run(RESET_CURTAIN);
    // The left polygon becomes a line of full height at x = 0, ready to be widened by moving x1
    // and x3; the right one shrinks to a single point.
    EXPECT_EQ(corners(), (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 240, 240, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(peek_byte(PHASE), 0u);
    EXPECT_EQ(peek_byte(FIGHT_ACTIVE), 0u);
    EXPECT_EQ(order(), std::vector<uint32_t>{SET_FIGHT_ACTIVE});
    expect_only_changed({{CORNERS, 32}, {PHASE, 1}, {FIGHT_ACTIVE, 1}, {STACK - 0x18, 0x18}});
}

TEST_F(CurtainTest, AfterTheResetEachRisingPhaseLastsOneCall)
{
    build();
    // With the top corners already at 0 neither rising phase has a distance to cover, so each
    // spends just the call that changes the phase.
    run(RESET_CURTAIN);
    calls.clear();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_byte(PHASE), 1u);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_byte(PHASE), 2u);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(vertices(left_of(0)), (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 240, 240}));
    EXPECT_EQ(vertices(right_of(0)), (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CurtainTest, PhaseCodeComesFromTheTable)
{
    build();
    // With the first two slots swapped, phase 0 raises the inner corners: 240 - 8 = 232, while the
    // outer ones stay at 240.
    table({1, 0, 2, 3, 3}); // slot 0: the inner corners
    step();
    const auto c = corners();
    EXPECT_EQ(c[LEFT_Y0], 240);
    EXPECT_EQ(c[LEFT_Y0 + 1], 232);
    poke_byte(PHASE, 3);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_byte(PHASE), 3u);
}

} // namespace
