/*
 * Tests a banner made of one centre quad and nine strips of 8 rows, held once for each of two
 * display buffers. Each test runs the build routine, then steps the banner and reads memory, the
 * recorded calls and the ordering table. The strips slide in from both sides while the quad
 * widens; then the strips are dropped and the quad blinks and throws sparks. LEFT_X, RIGHT_X,
 * HALF_WIDTH, BRIGHTNESS and STEP_COUNT carry the animation between steps, so the build has to run
 * first.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

class BannerATest : public EffectsTest {
protected:
    uint32_t step() { return run(BANNER_A_STEP_ENTRY); }

    void build()
    {
        // Clearing the log keeps the build's own calls out of the later count(), order() and
        // sounds() checks.
        run(BUILD_BANNER_A);
        calls.clear();
    }
};

TEST_F(BannerATest, BuildWritesStateAndBothBuffersPackets)
{
    // Nonzero values go in first, so the zeroes read back below prove that the build wrote them.
    poke_byte(FIGHT_ACTIVE, 1);
    poke_half(STEP_COUNT, 77);
    poke_byte(SOUND_ONCE, 1);
    snapshot_ram();
    EXPECT_EQ(run(BUILD_BANNER_A), 0u);
    EXPECT_EQ(peek_byte(FIGHT_ACTIVE), 0u);
    EXPECT_EQ(static_cast<int32_t>(peek(LEFT_X)), -108);
    EXPECT_EQ(peek(RIGHT_X), 320u);
    EXPECT_EQ(peek(HALF_WIDTH), 0u);
    EXPECT_EQ(peek_half(BRIGHTNESS), 127u);
    EXPECT_EQ(peek_half(STEP_COUNT), 0u);
    EXPECT_EQ(peek_byte(SOUND_ONCE), 0u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        // The low bits 0x2C equal the page half the quad carries at offset 0x16. The strip packets
        // have no page field and depend on this draw mode.
        EXPECT_EQ(peek(draw_mode(b) + 4), 0xE100002Cu);
        EXPECT_EQ(peek(draw_mode(b) + 8), 0u);
        const uint32_t q = quad(b);
        EXPECT_EQ(peek_byte(q + 3), 9u);
        EXPECT_EQ(peek(q + 4), 0x2E7F7F7Fu); // semi-transparent, raw-texture bit off
        // Vertices run top left, top right, bottom left, bottom right. The x values are all 160
        // because the half-width starts at 0, though the texture already spans 108 columns.
        const uint32_t xs[] = {0x08, 0x10, 0x18, 0x20}, ys[] = {85, 85, 155, 155};
        const uint32_t us[] = {140, 248, 140, 248}, vs[] = {0, 0, 69, 69};
        for (uint32_t v = 0; v < 4; ++v) {
            EXPECT_EQ(peek_half(q + xs[v]), 160u);
            EXPECT_EQ(peek_half(q + xs[v] + 2), ys[v]);
            EXPECT_EQ(peek_byte(q + xs[v] + 4), us[v]);
            EXPECT_EQ(peek_byte(q + xs[v] + 5), vs[v]);
        }
        EXPECT_EQ(peek_half(q + 0x0E), clut_of(0x59));
        EXPECT_EQ(peek_half(q + 0x16), 0x2Cu);
        for (uint32_t i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            const uint32_t s = strip(i, b);
            EXPECT_EQ(peek_byte(s + 3), 4u);
            EXPECT_EQ(peek(s + 4), 0x667F7F7Fu);
            // Even strips start at the left position and odd ones at the right. 0xFF94 is -108 as
            // an unsigned half: 65536 - 108 = 65428.
            EXPECT_EQ(peek_half(s + 8), i % 2 ? 320u : 0xFF94u);
            // Screen row and texture row advance together, so the pieces join into one picture:
            // strip 3 sits at y 109 and reads from row 24.
            EXPECT_EQ(peek_half(s + 0x0A), 85 + 8 * i);
            EXPECT_EQ(peek_byte(s + 0x0C), 140u);
            EXPECT_EQ(peek_byte(s + 0x0D), 8 * i);
            EXPECT_EQ(peek_half(s + 0x0E), clut_of(0x59));
            EXPECT_EQ(peek_half(s + 0x10), 108u);
            EXPECT_EQ(peek_half(s + 0x12), 8u);
        }
    }
    // Bytes outside these ranges must still match the snapshot. The last range is stack space used
    // by the build.
    expect_only_changed({{FIGHT_ACTIVE, 1},
                         {LEFT_X, 16},
                         {SOUND_ONCE, 1},
                         {STEP_COUNT, 2},
                         {CENTRE_QUADS, 2 * QUAD_BYTES},
                         {STRIPS, 18 * STRIP_BYTES},
                         {OVERLAY_DRAW_MODES, 2 * DRAW_MODE_BYTES},
                         {STACK - 0x38, 0x38}});
}

TEST_F(BannerATest, BuildCallsInOrder)
{
    run(BUILD_BANNER_A);
    std::vector<uint32_t> want = {SET_FIGHT_ACTIVE};
    for (int b = 0; b < 2; ++b)
        want.insert(want.end(), {TEXTURE_PAGE, DRAW_MODE_PACKET, INIT_TEXTURED_QUAD, FIND_KEY, TEXTURE_PAGE,
                                 SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE});
    // Eighteen is nine strips times two buffers. The buffer is the inner index, so the second call
    // gets strip(0, 1) and the third strip(1, 0).
    for (int i = 0; i < 18; ++i)
        want.insert(want.end(), {INIT_FREE_RECT, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE, FIND_KEY});
    EXPECT_EQ(order(), want);
    const auto pages = calls_to(TEXTURE_PAGE);
    for (const Call& c : pages)
        EXPECT_EQ((std::vector<uint32_t>{c.a[0], c.a[1], c.a[2], c.a[3]}), (std::vector<uint32_t>{0, 1, 0x323, 0}));
    EXPECT_EQ(calls_to(DRAW_MODE_PACKET)[1].a[0], draw_mode(1));
    EXPECT_EQ(calls_to(DRAW_MODE_PACKET)[1].stack[0], 0u);
    EXPECT_EQ(calls_to(FIND_KEY)[0].a[1], 2u);
    EXPECT_EQ(calls_to(INIT_FREE_RECT)[1].a[0], strip(0, 1));
    EXPECT_EQ(calls_to(INIT_FREE_RECT)[2].a[0], strip(1, 0));
}

TEST_F(BannerATest, FirstStepWidensTheQuadAndSlidesTheStrips)
{
    build();
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_half(STEP_COUNT), 1u);
    EXPECT_EQ(peek(HALF_WIDTH), 2u);
    EXPECT_EQ(peek_half(quad(0) + 0x08), 158u);
    EXPECT_EQ(peek_half(quad(0) + 0x18), 158u);
    EXPECT_EQ(peek_half(quad(0) + 0x10), 162u);
    EXPECT_EQ(peek_half(quad(0) + 0x20), 162u);
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(peek_half(strip(i, 0) + 8), i % 2 ? 312u : 0xFF9Cu) << i;
    // draw mode, strips 8 down to 0, then the quad
    std::vector<uint32_t> want = {draw_mode(0)};
    // Packets are linked at the head of the list, so the walk shows the reverse of the link order.
    // The quad is drawn last, over the strips, and the draw mode comes before the strips that need
    // its page.
    for (int i = 8; i >= 0; --i)
        want.push_back(strip(i, 0));
    want.push_back(quad(0));
    EXPECT_EQ(walk(ot_entry(0, 20)), want);
    EXPECT_EQ(walk(ot_entry(1, 20)), std::vector<uint32_t>{});
    EXPECT_TRUE(sounds().empty());
}

TEST_F(BannerATest, OnlyTheCurrentBuffersPacketsAreWrittenAndLinked)
{
    build();
    poke(BUFFER_INDEX, 1);
    snapshot_ram();
    step();
    EXPECT_EQ(peek_half(quad(1) + 0x08), 158u);
    EXPECT_EQ(peek_half(quad(0) + 0x08), 160u);
    EXPECT_EQ(peek_half(strip(0, 1) + 8), 0xFF9Cu);
    EXPECT_EQ(peek_half(strip(0, 0) + 8), 0xFF94u);
    EXPECT_EQ(walk(ot_entry(1, 20)).size(), 11u);
    EXPECT_EQ(walk(ot_entry(0, 20)).size(), 0u);
    // The strip range allowed below also spans buffer 0's strips 1 to 8, because the two buffers
    // alternate in memory. Their links therefore need this separate check; strip(0, 0) lies before
    // the range.
    for (uint32_t i = 1; i < 9; ++i)
        EXPECT_EQ(peek(strip(i, 0)) & 0xFFFFFF, 0u) << i; // buffer 0 strips are not linked
    expect_only_changed({{LEFT_X, 12},
                         {STEP_COUNT, 2},
                         {quad(1), QUAD_BYTES},
                         {strip(0, 1), 9 * STRIP_ROW_BYTES - STRIP_BYTES},
                         {draw_mode(1), 4},
                         {ot_entry(1, 20), 4},
                         {STACK - 0x48, 0x48}});
}

// The entry may already hold a packet. The last of the eleven new ones has to point on to it, or
// it would drop out of the frame.
TEST_F(BannerATest, LinksInFrontOfWhatTheEntryHeld)
{
    build();
    const uint32_t earlier = 0x80095000;
    poke(earlier, OT_END);
    poke(ot_entry(0, 20), earlier & 0xFFFFFF);
    step();
    const auto list = walk(ot_entry(0, 20));
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list[10], quad(0));
    EXPECT_EQ(list[11], earlier);
}

TEST_F(BannerATest, TimelineSlideThenAssembledAndFinishedOnStepSixty)
{
    build();
    poke(FRAME_COUNT, 7); // odd, not a multiple of 6
    for (uint32_t n = 1; n <= 61; ++n) {
        SCOPED_TRACE(n);
        // The same packets are linked again on each step. Without this reset the quad would point
        // back to a list that already contains it, and the walk would go round in a loop.
        poke(ot_entry(0, 20), OT_END);
        calls.clear();
        const uint32_t result = step();
        // The finished result lasts for one step: 61 gives 0 again, so a caller must act on it at
        // once.
        EXPECT_EQ(result, n == 60 ? 1u : 0u);
        // The half-width stops at 54, half of the 108 texture columns.
        const uint32_t w = n < 27 ? 2 * n : 54;
        EXPECT_EQ(peek(HALF_WIDTH), w);
        EXPECT_EQ(peek_half(quad(0) + 0x08), 160 - w);
        EXPECT_EQ(peek_half(quad(0) + 0x10), 160 + w);
        // Step 27 still slides, from 100 to 108. Step 28 finds 108, sets both sides to 106 and
        // stops linking the strips.
        if (n <= 27) {
            EXPECT_EQ(static_cast<int32_t>(peek(LEFT_X)), -108 + 8 * static_cast<int32_t>(n));
            EXPECT_EQ(peek(RIGHT_X), 320 - 8 * n);
            EXPECT_EQ(walk(ot_entry(0, 20)).size(), 11u);
            EXPECT_EQ(peek_byte(quad(0) + 7), 0x2Eu);
        } else {
            EXPECT_EQ(peek(LEFT_X), 106u);
            EXPECT_EQ(peek(RIGHT_X), 106u);
            EXPECT_EQ(walk(ot_entry(0, 20)), std::vector<uint32_t>{quad(0)});
            EXPECT_EQ(sounds(), n == 28 ? std::vector<uint32_t>{0x25} : std::vector<uint32_t>{});
            EXPECT_EQ(peek_byte(SOUND_ONCE), 1u);
            EXPECT_EQ(peek_byte(quad(0) + 7), 0x2Cu);
            EXPECT_EQ(peek(quad(0) + 4) & 0xFFFFFF, 0x7F7F7Fu);
        }
    }
    // the step-27 strips stood at 108 and 104
    EXPECT_EQ(peek_half(strip(0, 0) + 8), 108u);
    EXPECT_EQ(peek_half(strip(1, 0) + 8), 104u);
    EXPECT_TRUE(created.empty());
}

struct FrameCase {
    uint32_t frame;
    uint32_t brightness;
    bool spark;
};

class BannerAFrameTest : public BannerATest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(BannerAFrameTest, AssembledFramesBlinkAndSparkEverySixth)
{
    const FrameCase fc = GetParam();
    build();
    // LEFT_X at 106 enters the assembled stage directly, without the 27 sliding steps.
    poke(LEFT_X, 106);
    poke(FRAME_COUNT, fc.frame);
    // The first number selects the script, the second gives x and the third y.
    randoms = {5, 107, 69};
    step();
    EXPECT_EQ(peek_half(BRIGHTNESS), fc.brightness);
    EXPECT_EQ(peek(quad(0) + 4) & 0xFFFFFF, fc.brightness * 0x010101u);
    ASSERT_EQ(created.size(), fc.spark ? 1u : 0u);
    EXPECT_EQ(count(RANDOM), fc.spark ? 3u : 0u);
    if (fc.spark) {
        const Created& o = created[0];
        EXPECT_EQ(o.type, 0x54u);
        EXPECT_EQ(o.key, 0x54u);
        EXPECT_EQ(o.mode, 0u);
        EXPECT_EQ(o.variant, 0u);
        EXPECT_EQ(o.script, 2u);
        EXPECT_EQ(o.owner, 0u);
        EXPECT_EQ(o.flags, 3u);
        EXPECT_EQ(o.registered, 0u);
        // Positions carry 8 fractional bits. Here 107 % 108 + 266 = 373 and 69 % 70 + 85 = 154,
        // the largest place the two formulas allow.
        EXPECT_EQ(o.x, (107u % 108 + 266) * 256);
        EXPECT_EQ(o.y, (69u % 70 + 85) * 256);
        EXPECT_EQ(o.depth, 21u);
    }
}

// Even frames give 255 and odd ones 127, while a spark needs a multiple of 6, so frame 4 is bright
// without one. The count is taken as signed: 0xFFFFFFFA is -6 and sparks, though as an unsigned
// number it would leave 4 on division by 6.
INSTANTIATE_TEST_SUITE_P(Frames, BannerAFrameTest,
                         ::testing::Values(FrameCase{0, 255, true}, FrameCase{1, 127, false},
                                           FrameCase{6, 255, true}, FrameCase{9, 127, false},
                                           FrameCase{12, 255, true}, FrameCase{0xFFFFFFFA, 255, true},
                                           FrameCase{0xFFFFFFFD, 127, false}, FrameCase{4, 255, false}));

TEST_F(BannerATest, RandomZeroesGiveTheSmallestPlace)
{
    build();
    poke(LEFT_X, 200);
    poke(FRAME_COUNT, 0);
    randoms = {0, 0, 0};
    step();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].script, 1u);
    EXPECT_EQ(created[0].x, 266u * 256);
    EXPECT_EQ(created[0].y, 85u * 256);
    EXPECT_EQ(peek(LEFT_X), 106u);
}

// The count must equal 60 exactly. From 59 the first step makes 60 and returns 1, the next makes
// 61 and returns 0, and 0xFFFF wraps to 0 without counting as finished.
TEST_F(BannerATest, StepCountIsAHalfThatWraps)
{
    build();
    poke_half(STEP_COUNT, 59);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(step(), 0u);
    poke_half(STEP_COUNT, 0xFFFF);
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_half(STEP_COUNT), 0u);
}

} // namespace
