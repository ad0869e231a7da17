/*
 * Runs START_MOTION and STEP_MOTION in the emulated machine and checks what they leave in RAM. A
 * start stores the start point, the direction toward the target as a 4.12 cosine and sine, and a
 * distance of zero; a step adds its increment to that distance and writes start plus direction
 * times distance. A start must therefore come before the steps, except where a test pokes the
 * state by hand. The state is kept per side: one word apart for direction and distance, twelve
 * bytes apart for the start point.
 */
#include "scene_rig.h"

#include <cmath>

namespace {

using namespace scene_rig;

constexpr uint32_t COS = 0x8007BDC8, SIN = 0x8007BDD0, DIST = 0x8007BDD8, START = 0x8008F180;
constexpr uint32_t FROM = 0x80100000, TO = 0x80100010, OUT = 0x80100020;
constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

class DirectedMotionTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        stub_to_pixels();
        // Trigonometry stand-ins on whole angles (4096 to a turn, 4.12 results).
        stub(ARCTANGENT, {[](CPUState& c) {
                              const double a = std::atan2(static_cast<int32_t>(c.gpr[psx::A0]),
                                                          static_cast<int32_t>(c.gpr[psx::A1]));
                              // Rounding absorbs the tiny floating-point error: a target straight
                              // left gives exactly 2048, and the cosine stub then gives exactly
                              // -4096.
                              c.gpr[psx::V0] = u(static_cast<int32_t>(std::lround(a * 2048 / M_PI)));
                          },
                          {},
                          {},
                          false});
        stub(COSINE, {[](CPUState& c) {
                          c.gpr[psx::V0] = u(static_cast<int32_t>(
                              std::lround(4096 * std::cos(static_cast<int32_t>(c.gpr[psx::A0]) * M_PI / 2048))));
                      },
                      {},
                      {},
                      false});
        stub(SINE, {[](CPUState& c) {
                        c.gpr[psx::V0] = u(static_cast<int32_t>(
                            std::lround(4096 * std::sin(static_cast<int32_t>(c.gpr[psx::A0]) * M_PI / 2048))));
                    },
                    {},
                    {},
                    false});
        // With true as its last field this stub does not return, which the bad-side test sees as
        // Outcome::ESCAPED.
        stub(FATAL_SCREEN, {{}, {}, {}, true});
    }
    void start(uint32_t side, int32_t fx, int32_t fy, int32_t tx, int32_t ty)
    {
        // The third words differ, so START + 8 shows which point was copied: 0x777 is the start's,
        // 0x999 the target's.
        poke_words(FROM, {u(fx), u(fy), 0x777});
        poke_words(TO, {u(tx), u(ty), 0x999});
        run(START_MOTION, side, FROM, TO);
    }
    void step(uint32_t side, int32_t increment)
    {
        // Guards the word after the output: a step writes x and y and has to leave the third word
        // alone.
        poke(OUT + 8, 0xABCD);
        run(STEP_MOTION, side, u(increment), OUT);
        EXPECT_EQ(peek(OUT + 8), 0xABCDu);
    }
};

TEST_F(DirectedMotionTest, StartRecordsTheStartAndTheDirection)
{
    // A zero dx is settled without the arctangent and gives sine 4096, above or below; otherwise
    // the angle comes from ARCTANGENT(dy, dx).
    struct Case {
        int32_t tx, ty;
        int32_t cos, sin;
        bool arctangent;
    } cases[] = {
        {0x1000, 0x1000, 0, 4096, false},    // dx = 0: straight down
        {0x1000, -0x5000, 0, 4096, false},   // even with the target above
        {0, 0x1000, -4096, 0, true},         // straight left
        {0x9000, 0x1000, 4096, 0, true},     // straight right
    };
    for (const Case& c : cases) {
        // A leftover distance has to be cleared, or the first step would begin part-way along the
        // line.
        poke(DIST, 55);
        calls.clear();
        start(0, 0x1000, 0x1000, c.tx, c.ty);
        EXPECT_EQ(peek(DIST), 0u);
        EXPECT_EQ(peek(START), 0x1000u);
        EXPECT_EQ(peek(START + 8), 0x777u);
        EXPECT_EQ(static_cast<int32_t>(peek(COS)), c.cos) << c.tx << " " << c.ty;
        EXPECT_EQ(static_cast<int32_t>(peek(SIN)), c.sin) << c.tx << " " << c.ty;
        EXPECT_EQ(count(ARCTANGENT), c.arctangent ? 1u : 0u);
        if (c.arctangent) {
            EXPECT_EQ(calls_to(ARCTANGENT)[0].a[0], u(c.ty - 0x1000));
            EXPECT_EQ(calls_to(ARCTANGENT)[0].a[1], u(c.tx - 0x1000));
        }
    }
}

TEST_F(DirectedMotionTest, StepsMoveAlongTheDirectionFromTheStart)
{
    start(1, 0x5000, 0x3000, 0x100, 0x3000);  // left
    step(1, 0xD00);
    EXPECT_EQ(peek(OUT), u(0x5000 - 0xD00));
    EXPECT_EQ(peek(OUT + 4), 0x3000u);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x3000u);

    start(1, 0x5000, 0x3000, 0x9000, 0x3000);  // right
    step(1, 0x80);  // below a pixel: nothing yet, but kept
    EXPECT_EQ(peek(OUT), 0x5000u);
    // Whole pixels of the summed distance count, not those of one increment: 0x80 + 0x80 = 0x100
    // is one pixel.
    step(1, 0x80);
    EXPECT_EQ(peek(OUT), 0x5100u);
    EXPECT_EQ(peek(DIST + 4), 0x100u);

    step(1, -0x300);  // a negative distance points behind the start
    EXPECT_EQ(peek(OUT), 0x4E00u);  // distance -0x200: two pixels back
}

TEST_F(DirectedMotionTest, TheSignComesAfterTheShift)
{
    // One pixel times 2049, shifted right by 4, is 128, and the sign follows. Shifting the
    // negative value itself would round down to -129.
    poke(COS, u(-2049));
    poke(SIN, 0);
    poke(DIST, 0);
    poke_words(START, {0x1000, 0x2000, 0});
    step(0, 0x100);
    EXPECT_EQ(peek(OUT), u(0x1000 - 128));
}

TEST_F(DirectedMotionTest, SidesAreIndependentAndBadSidesAreFatal)
{
    start(0, 0x1000, 0x1000, 0x9000, 0x1000);
    snapshot_ram();
    start(1, 0x2000, 0x2000, 0x2000, 0x2000);
    // The 32 bytes at FROM are written by the start helper, which pokes both points before the
    // call; the words of side 0 have to stay as they were.
    expect_only_changed({{COS + 4, 4}, {SIN + 4, 4}, {DIST + 4, 4}, {START + 12, 12}, {FROM, 32}, {STACK - 32, 32}});

    snapshot_ram();
    ctx.gpr[psx::A0] = 2;
    ctx.gpr[psx::A1] = FROM;
    ctx.gpr[psx::A2] = TO;
    EXPECT_EQ(call(START_MOTION), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x80010464u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, START_MOTION_BODY);
    expect_only_changed({{STACK - 32, 32}});
}

} // namespace
