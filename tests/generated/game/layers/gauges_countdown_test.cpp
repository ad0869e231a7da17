/*
 * Runs the gauge and countdown routines against emulated memory and registers. A test pokes the
 * globals a routine starts from, and for the draws also the registers it expects its caller to
 * have filled, then reads back the stored values, the packet bytes and the logged calls to stubbed
 * helpers. Emulated state and the call log carry over between runs inside a test, so some checks
 * rely on what an earlier line left behind.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t GAUGE0 = 0x8007BE60, GAUGE1 = 0x8007BE64, TRAIL0 = 0x8007BE68, TRAIL1 = 0x8007BE6C;
constexpr uint32_t SECONDS = 0x8007BE70, MODE = 0x8007BE72, FRAMES = 0x8007B9F4, INDEX = 0x8007B9F8;

class GaugesCountdownTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        stub(LINK_PACKET, {});
    }
    // Reads eight signed halfwords from offset 8, which are the x, y pairs of top left, top right,
    // bottom left and bottom right.
    static std::vector<int32_t> corners(uint32_t bar)
    {
        std::vector<int32_t> out;
        for (uint32_t i = 0; i < 8; ++i)
            out.push_back(static_cast<int16_t>(peek_half(bar + 8 + 2 * i)));
        return out;
    }
};

TEST_F(GaugesCountdownTest, GaugeChangesAndTrailSteps)
{
    // The result is not clamped but the stored gauge is: 5 - 8 returns -3 and leaves 0.
    poke(GAUGE0, 5);
    EXPECT_EQ(run(CHANGE_GAUGE, 0, 0xFFFFFFF8), 0xFFFFFFFDu);
    EXPECT_EQ(peek(GAUGE0), 0u);
    EXPECT_EQ(run(CHANGE_GAUGE, 1, 7), 7u);
    EXPECT_EQ(peek(GAUGE1), 7u);
    // Gauge 1 still holds 7 from the change above. A step to 6 would put the trail below its
    // gauge, so 6 is returned but 7 stays in memory.
    poke(TRAIL1, 7);
    EXPECT_EQ(run(STEP_TRAIL, 1), 6u);
    EXPECT_EQ(peek(TRAIL1), 7u);  // equal: kept
    poke(TRAIL0, 0);
    poke(GAUGE0, 3);
    EXPECT_EQ(run(STEP_TRAIL, 0), 0xFFFFFFFFu);
    EXPECT_EQ(peek(TRAIL0), 0xFFFFFFFFu);  // not pulled up: below 0
}

TEST_F(GaugesCountdownTest, DrawStepsTrailsWritesBarsAndLinksThem)
{
    poke(INDEX, 1);
    poke(GAUGE0, 100);
    poke(TRAIL0, 110);
    poke(GAUGE1, 0);
    poke(TRAIL1, 4);
    ctx.gpr[psx::V0] = 100;
    ctx.gpr[psx::V1] = 110;
    run(DRAW_GAUGES);
    EXPECT_EQ(peek(TRAIL0), 109u);
    EXPECT_EQ(peek(TRAIL1), 3u);
    // Gauge 0 grows left from x 138: value 100 starts at 38, trail 109 at 29. Gauge 1 grows right
    // from x 189, so trail 3 ends at 192. The trails are drawn after their step, not before.
    EXPECT_EQ(corners(0x8008FE78), (std::vector<int32_t>{38, 31, 138, 31, 38, 39, 138, 39}));
    EXPECT_EQ(corners(0x8008FED8), (std::vector<int32_t>{29, 31, 138, 31, 29, 39, 138, 39}));
    EXPECT_EQ(corners(0x8008FEA8), (std::vector<int32_t>{189, 31, 189, 31, 189, 39, 189, 39}));
    EXPECT_EQ(corners(0x8008FF08), (std::vector<int32_t>{189, 31, 192, 31, 189, 39, 192, 39}));
    const auto links = calls_to(LINK_PACKET);
    ASSERT_EQ(links.size(), 6u);
    const uint32_t expected[6] = {0x8008FE78, 0x8008FED8, 0x8008FF48, 0x8008FEA8, 0x8008FF08, 0x8008FF98};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(links[i].a[0], 0x80081130u + 0x3DE8 + 0x1C);
        EXPECT_EQ(links[i].a[1], expected[i]) << i;
    }
    // Gauge 0's pair is taken from v0 and v1, not loaded.
    poke(TRAIL0, 50);
    // Equal registers mean no step, so the trail stays 50 although the gauge in memory is still
    // 100.
    ctx.gpr[psx::V0] = 1;
    ctx.gpr[psx::V1] = 1;
    run(DRAW_GAUGES);
    EXPECT_EQ(peek(TRAIL0), 50u);
}

TEST_F(GaugesCountdownTest, CountdownTicksAtNonZeroMultiplesOfSixty)
{
    // Frame 0 does not tick, and mode 3 holds the count even at frame 60. A result of 1 means a
    // tick found the count already at 0; the tick from 1 to 0 still returns 0. 0xFFFFFFC4 is -60,
    // a multiple of 60 only as a signed number, since unsigned it leaves remainder 16.
    struct Case {
        uint32_t mode, frames;
        int16_t before;
        uint32_t result;
        int16_t after;
    } cases[] = {{0, 60, 3, 0, 2}, {0, 120, 3, 0, 2}, {0, 59, 3, 0, 3}, {0, 0, 3, 0, 3},
                 {1, 60, 0, 1, 0},  {1, 61, 0, 0, 0},  {3, 60, 5, 0, 5},  {0, 0xFFFFFFC4, 1, 0, 0}};
    for (const Case& c : cases) {
        poke_byte(MODE, c.mode);
        poke(FRAMES, c.frames);
        poke_half(SECONDS, static_cast<uint16_t>(c.before));
        EXPECT_EQ(run(TICK_COUNTDOWN), c.result) << c.frames;
        EXPECT_EQ(static_cast<int16_t>(peek_half(SECONDS)), c.after) << c.frames;
    }
    run(SET_COUNTDOWN, 300);
    EXPECT_EQ(peek_half(SECONDS), 44u);
    EXPECT_EQ(run(DIGIT_U, 0x1A3), 0xA30u);
}

TEST_F(GaugesCountdownTest, CountdownDigitsFromTheGivenDivision)
{
    // A digit's u is 16 times its value. The tens are not reduced to one digit: 123 gives 12 x 16
    // = 192 and 3 x 16 = 48.
    struct Case {
        int32_t n;
        uint8_t tens_u, units_u;
    } cases[] = {{7, 0, 112}, {60, 96, 0}, {90, 144, 0}, {123, 192, 48}};
    for (uint32_t b : {0u, 1u})
        for (const Case& c : cases) {
            poke(INDEX, b);
            ctx.gpr[psx::V0] = ctx.gpr[psx::V1] = static_cast<uint32_t>(c.n);
            // The draw picks up a division by ten already begun by its caller. The high word is
            // about 0.4 n, and a further shift by 2 gives n / 10: for 123 it is 49, and 49 >> 2 =
            // 12.
            ctx.hi = static_cast<uint32_t>((static_cast<int64_t>(c.n) * 0x66666667) >> 32);
            calls.clear();
            run(DRAW_COUNTDOWN);
            const uint32_t units = 0x80090010 + 40 * b, tens = 0x8008FFC0 + 40 * b;
            EXPECT_EQ(peek_bytes(units + 0xC, 2), (std::vector<uint8_t>{c.units_u, 0xE0})) << c.n;
            EXPECT_EQ(peek_byte(units + 0x14), static_cast<uint8_t>(c.units_u + 16));
            EXPECT_EQ(peek_bytes(units + 0x24, 2), (std::vector<uint8_t>{static_cast<uint8_t>(c.units_u + 16), 0xF0}));
            EXPECT_EQ(peek_byte(tens + 0xC), c.tens_u) << c.n;
            EXPECT_EQ(peek_byte(tens + 0x1D), 0xF0u);
            const auto links = calls_to(LINK_PACKET);
            ASSERT_EQ(links.size(), 2u);
            EXPECT_EQ(links[0].a[0], 0x80081130u + 0x3DE8 * b + 0x20);
            EXPECT_EQ(links[0].a[1], units);
            EXPECT_EQ(links[1].a[1], tens);
        }
}

} // namespace

namespace {

using namespace layers_rig;

class CountdownSetUpTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        stub(TEXTURE_PAGE, {{}, {0x74}, {}, false});
        // Fills in the length and command bytes of a textured quad. The raw-texture stub below
        // then sets bit 0, so the expected 0x2D also requires that call to come after this one.
        stub(INIT_TEXTURED_QUAD, {[](CPUState& c) {
                                      poke_byte(c.gpr[psx::A0] + 3, 9);
                                      poke_byte(c.gpr[psx::A0] + 7, 0x2C);
                                  },
                                  {},
                                  {},
                                  false});
        stub(SET_RAW_TEXTURE, {[](CPUState& c) {
                                   const uint32_t p = c.gpr[psx::A0] + 7;
                                   poke_byte(p, peek_byte(p) | (c.gpr[psx::A1] ? 1 : 0));
                               },
                               {},
                               {},
                               false});
        stub(SET_SEMI_TRANSPARENT, {});
    }
};

TEST_F(CountdownSetUpTest, ModesStartTheCountAndTheQuadsComeFromTheTemplate)
{
    struct Case {
        uint32_t mode;
        int16_t seconds;
    } cases[] = {{0, 3}, {1, 60}, {2, 90}, {4, 77}, {0x103, 77}};
    for (const Case& c : cases) {
        poke_half(0x8007BE70, 77);
        // The template is itself one of the four quads checked, so it is refilled for each case.
        // The word at offset i repeats the byte i + 1, which makes offset 0x24 read 0x25252525
        // wherever it was copied.
        for (uint32_t i = 0; i < 40; i += 4)
            poke(0x80090010 + i, 0x01010101 * (i + 1));
        poke_half(0x80090010 + 0xE, 0x7E05);  // the template's CLUT id
        run(START_COUNTDOWN, c.mode);
        EXPECT_EQ(static_cast<int16_t>(peek_half(0x8007BE70)), c.seconds) << c.mode;
        EXPECT_EQ(peek_byte(0x8007BE72), c.mode & 0xFF);
        const struct {
            uint32_t quad, x0, x1;
        } quads[] = {{0x8008FFC0, 148, 164}, {0x8008FFE8, 148, 164}, {0x80090010, 164, 180}, {0x80090038, 164, 180}};
        for (const auto& q : quads) {
            EXPECT_EQ(peek_half(q.quad + 0xE), 0x7E05u) << std::hex << q.quad;
            EXPECT_EQ(peek_half(q.quad + 0x16), 0x74u);
            EXPECT_EQ(peek_bytes(q.quad + 4, 4), (std::vector<uint8_t>{0x7F, 0x7F, 0x7F, 0x2D}));
            EXPECT_EQ(peek_half(q.quad + 8), q.x0);
            EXPECT_EQ(peek_half(q.quad + 0xA), 28u);
            EXPECT_EQ(peek_half(q.quad + 0x20), q.x1);
            EXPECT_EQ(peek_half(q.quad + 0x22), 44u);
            EXPECT_EQ(peek(q.quad + 0x24), 0x25252525u);  // copied texture corners
        }
    }
    const auto page = calls_to(TEXTURE_PAGE)[0];
    EXPECT_EQ(page.a[1], 255u);
    EXPECT_EQ(page.a[2], 0x100u);
    EXPECT_EQ(page.a[3], 0x1E0u);
}

} // namespace
