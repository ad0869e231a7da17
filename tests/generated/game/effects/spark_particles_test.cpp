/*
 * Follows two sets of 24 spark particles through their life. A build fills draw modes and sprites
 * for two buffers, a start gives one set random angles, speeds and positions with a counter of 45,
 * and each step moves and links the sets whose counter is still running. The stepping tests bypass
 * the start and fill the records directly, so that the motion can be worked out by hand. Records,
 * counters and packets are the state that these routines share.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t OBJECT_0 = 0x80089030;

constexpr uint32_t counter(uint32_t k) { return SPARK_COUNTERS + 4 * k; }
// A record is four words, angle, speed, x and y, with a fade byte at 16; 24 records of 20 bytes
// make the 480 per set.
constexpr uint32_t record(uint32_t k, uint32_t i) { return SPARK_RECORDS + 480 * k + 20 * i; }
constexpr uint32_t sprite(uint32_t k, uint32_t i, uint32_t b)
{
    // The buffer is the inner step here, unlike in the ring tiles: a particle's two 0x10-byte
    // sprites lie side by side, and 24 such pairs fill 0x300 bytes.
    return SPARK_SPRITES + 0x300 * k + 0x20 * i + 0x10 * b;
}
constexpr uint32_t mode(uint32_t k, uint32_t b) { return SPARK_DRAW_MODES + 24 * k + 12 * b; }

class SparkParticlesTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        stub(ARCTANGENT, {{}, {0x100}, {}, false});
    }

    void fill(uint32_t k, int32_t angle, int32_t speed, int32_t x, int32_t y)
    {
        // All particles of a set get the same values, so checking one of them speaks for the set.
        for (uint32_t i = 0; i < 24; ++i)
            poke_words(record(k, i), {static_cast<uint32_t>(angle), static_cast<uint32_t>(speed),
                                      static_cast<uint32_t>(x), static_cast<uint32_t>(y), 128});
    }

    uint32_t step(uint32_t b)
    {
        poke(BUFFER_INDEX, b);
        // Empties the list entry, so that walking it finds the packets of this step alone.
        poke(ot_entry(b, 20), OT_END);
        calls.clear();
        return run(STEP_SPARKS);
    }
};

TEST_F(SparkParticlesTest, BuildPreparesDrawModesAndAllSprites)
{
    snapshot_ram();
    run(BUILD_SPARKS);
    for (uint32_t k = 0; k < 2; ++k)
        for (uint32_t b = 0; b < 2; ++b) {
            EXPECT_EQ(peek(mode(k, b) + 4), 0xE100002Eu);
            for (uint32_t i = 0; i < 24; ++i) {
                const uint32_t s = sprite(k, i, b);
                EXPECT_EQ(peek_byte(s + 3), 3u);
                EXPECT_EQ(peek(s + 4), 0x757F7F7Fu);
                EXPECT_EQ(peek(s + 0xC), (clut_of(0x7E) << 16) | 0x68F8u);
            }
        }
    EXPECT_EQ(count(FIND_KEY), 96u);
    EXPECT_EQ(count(TEXTURE_PAGE), 4u);
    const auto page = calls_to(TEXTURE_PAGE)[3];
    EXPECT_EQ((std::vector<uint32_t>{page.a[0], page.a[1], page.a[2], page.a[3]}),
              (std::vector<uint32_t>{0, 1, 0x3BE, 0x68}));
    EXPECT_EQ(calls_to(DRAW_MODE_PACKET)[3].a[0], mode(1, 1));
    // per sprite: initialiser, opaque, raw, then the key
    const auto o = order();
    // Four draw modes, each with a texture page call and a packet call, account for eight calls,
    // and every sprite takes four, so index 8 begins a sprite.
    EXPECT_EQ(std::vector<uint32_t>(o.begin() + 8, o.begin() + 12),
              (std::vector<uint32_t>{INIT_SPRITE_8, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE, FIND_KEY}));
    expect_only_changed({{SPARK_SPRITES, 0x600}, {SPARK_DRAW_MODES, 0x30}, {STACK - 0x38, 0x38}});
}

TEST_F(SparkParticlesTest, StartFillsOneSetFieldByField)
{
    constexpr int32_t X = 0x5000, Y = 0x3000;
    poke(OBJECT_0 + 0xFC + 0x10, 0x4000);
    poke(OBJECT_0 + 0xFC + 0x14, 0x3800);
    // the record of particle 0 as each random number is drawn
    std::vector<std::vector<uint32_t>> seen;
    uint32_t n = 0;
    stub(RANDOM, {[&](CPUState& c) {
                      // Looks at particle 0 before handing out each number, which exposes the
                      // order of drawing and storing.
                      seen.push_back({peek(record(1, 0)), peek(record(1, 0) + 4), peek(record(1, 0) + 8)});
                      // Serves three particles in turn, four numbers each: the lowest values, the
                      // highest that fit the ranges, and 0x7FFF, which the routine has to cut down
                      // to those same highest values.
                      const uint32_t table[] = {0, 0, 0, 0, 511, 7, 63, 31, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
                      c.gpr[psx::V0] = table[n++ % 12];
                  },
                  {},
                  {},
                  false});
    snapshot_ram();
    run(START_SPARKS, {1, static_cast<uint32_t>(X), static_cast<uint32_t>(Y)});
    EXPECT_EQ(peek(counter(1)), 45u);
    EXPECT_EQ(peek(counter(0)), 0u);
    const auto atan = calls_to(ARCTANGENT);
    ASSERT_EQ(atan.size(), 1u);
    // The y difference goes first. From object 1 at (0x4000, 0x3800) to the start point this is
    // -0x800, then 0x1000, and one angle serves the whole set.
    EXPECT_EQ(atan[0].a[0], static_cast<uint32_t>(Y - 0x3800));
    EXPECT_EQ(atan[0].a[1], static_cast<uint32_t>(X - 0x4000));
    EXPECT_EQ(count(RANDOM), 96u);
    struct Want {
        int32_t angle, speed, dx, dy;
    };
    // Each number is reduced and then shifted into place: 0x7FFF becomes 511, 7, 63 and 31, giving
    // angle 0x100 + 511 - 256 = 511, speed 7 + 4 = 11, x 63 - 32 = 31 and y 31 - 16 = 15.
    const Want want[] = {{0x100 - 256, 4, -32, -16}, {0x100 + 255, 11, 31, 15}, {0x100 + 511 - 256, 11, 31, 15}};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int32_t>(peek(record(1, i))), want[i].angle);
        EXPECT_EQ(static_cast<int32_t>(peek(record(1, i) + 4)), want[i].speed);
        EXPECT_EQ(static_cast<int32_t>(peek(record(1, i) + 8)), X + want[i].dx * 256);
        EXPECT_EQ(static_cast<int32_t>(peek(record(1, i) + 12)), Y + want[i].dy * 256);
        EXPECT_EQ(peek_byte(record(1, i) + 16), 128u);
    }
    // angle written before the speed's number is drawn, speed before the x's
    EXPECT_EQ(seen[1][0], static_cast<uint32_t>(0x100 - 256));
    // Had all four numbers been drawn before anything was stored, the speed and x would still hold
    // their old contents here.
    EXPECT_EQ(seen[2][1], 4u);
    EXPECT_EQ(seen[3][2], static_cast<uint32_t>(X - 32 * 256));
    expect_only_changed({{counter(1), 4}, {record(1, 0), 480}, {STACK - 0x30, 0x30}});
}

TEST_F(SparkParticlesTest, ResetStopsBothSets)
{
    poke(counter(0), 12);
    poke(counter(1), 30);
    snapshot_ram();
    run(RESET_SPARKS);
    EXPECT_EQ(peek(counter(0)), 0u);
    EXPECT_EQ(peek(counter(1)), 0u);
    // Stopping a set means clearing its counter; records and packets must stay as they are.
    expect_only_changed({{SPARK_COUNTERS, 8}});
}

struct MoveCase {
    int32_t angle, speed;
    int32_t dx, dy; // in pixels x 256, first frame after a start (c = 44)
};

class SparkMoveTest : public SparkParticlesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SparkMoveTest, FirstFrameMotion)
{
    const MoveCase m = GetParam();
    poke(counter(0), 45);
    fill(0, m.angle, m.speed, 0x10000, 0x8000);
    step(0);
    EXPECT_EQ(peek(counter(0)), 44u);
    EXPECT_EQ(static_cast<int32_t>(peek(record(0, 5) + 8)), 0x10000 + m.dx);
    EXPECT_EQ(static_cast<int32_t>(peek(record(0, 5) + 12)), 0x8000 + m.dy);
}

// The x step is the negated cosine times speed, shifted right by 4: at angle 0 and speed 4 it is
// -(4096 * 4) >> 4 = -1024, or 4 pixels. In these rows the y step is speed * 256 - 2244, whatever
// the angle.
INSTANTIATE_TEST_SUITE_P(Cases, SparkMoveTest,
                         ::testing::Values(MoveCase{0, 4, -1024, 1024 - 2244}, MoveCase{0, 11, -2816, 2816 - 2244},
                                           MoveCase{2048, 4, 1024, 1024 - 2244},
                                           // a product of -6 shifts to -1, not 0
                                           MoveCase{1023, 1, -1, 256 - 2244}));

TEST_F(SparkParticlesTest, SetsRunFortyFiveFramesWithColourFadeAndLinks)
{
    run(BUILD_SPARKS);
    poke(VIEW, 0x1000);
    poke(VIEW + 4, static_cast<uint32_t>(-0x200));
    poke(counter(0), 45);
    // A short counter ends set 1 after three steps while set 0 runs on, so the sets must be
    // counted and linked independently.
    poke(counter(1), 3);
    // At angle 1024, a quarter turn, the cosine is zero. The x of set 0 therefore stays at 0x3000
    // and its screen x is the same in every frame.
    fill(0, 1024, 4, 0x3000, 0x2000);
    fill(1, 1024, 4, -0x180, 0x2000);
    for (uint32_t n = 1; n <= 46; ++n) {
        SCOPED_TRACE(n);
        const uint32_t b = n & 1;
        poke(FRAME_COUNT, n);
        step(b);
        // Step 46 runs with the counter already at 0, which must stay there and not wrap.
        const int32_t c = n <= 45 ? static_cast<int32_t>(45 - n) : 0;
        EXPECT_EQ(peek(counter(0)), static_cast<uint32_t>(c));
        EXPECT_EQ(peek(counter(1)), n <= 3 ? 3 - n : 0u);
        std::vector<uint32_t> list;
        // Set 0 is linked first and set 1 in front of it, so set 1 leads the walk. The counter
        // reaches 0 on the last drawn step, hence the inclusive limits of 3 and 45.
        if (n <= 3) {
            list.push_back(mode(1, b));
            for (uint32_t i = 24; i-- > 0;)
                list.push_back(sprite(1, i, b));
        }
        if (n <= 45) {
            list.push_back(mode(0, b));
            for (uint32_t i = 24; i-- > 0;)
                list.push_back(sprite(0, i, b));
        }
        EXPECT_EQ(walk(ot_entry(b, 20)), list);
        if (n > 45)
            continue;
        const int32_t y = static_cast<int32_t>(peek(record(0, 9) + 12));
        // The view is subtracted before the division by 256, whereas the rings divide both parts
        // first.
        EXPECT_EQ(half_at(sprite(0, 9, b) + 8), div256(0x3000 - 0x1000));
        EXPECT_EQ(half_at(sprite(0, 9, b) + 10), div256(y + 0x200));
        // Masks off the command byte; the colour alternates between odd and even frames.
        EXPECT_EQ(peek(sprite(0, 9, b) + 4) & 0xFFFFFF, n % 2 ? 0x808080u : 0xFFFFFFu);
        // The byte drops by 4 per step and wraps: it is 0 at step 32 and 252 at step 33.
        EXPECT_EQ(peek_byte(record(0, 9) + 16), (128u - 4 * n) & 0xFF);
        if (n == 1) {
            EXPECT_EQ(half_at(sprite(1, 0, b) + 8), -17); // -0x1180 / 256 truncated
        }
    }
    // 204, the value of step 45: the idle step 46 must not fade it further. Set 1 likewise keeps
    // 128 - 4 * 3 = 116 from its third step.
    EXPECT_EQ(peek_byte(record(0, 0) + 16), 128u - 4 * 45 + 256);
    EXPECT_EQ(peek_byte(record(1, 0) + 16), 116u);
}

} // namespace
