/*
 * Checks a line that grows across the screen and is kept once per display buffer. Building writes
 * the constant part of both packets, starting picks a direction from a random number and places
 * both lines at zero length, and each step lengthens the current buffer's line and links it. The
 * order matters: build, then start, then one step per frame with the buffer index set. The mode,
 * active flag, entry and length live in globals that start and step share.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t MODE = GP + GP_SWEEP_MODE, ACTIVE = GP + GP_SWEEP_ACTIVE, ENTRY = GP + GP_SWEEP_ENTRY,
                   LENGTH = GP + GP_SWEEP_LENGTH;

// A packet is 16 bytes: link word, command with colour, then two end points of two halves each.
constexpr uint32_t line(uint32_t b) { return SWEEP_LINES + 16 * b; }

class LineSweepTest : public EffectsTest {
protected:
    // x0, y0, x1, y1
    static std::vector<int16_t> ends(uint32_t b)
    {
        return {half_at(line(b) + 8), half_at(line(b) + 10), half_at(line(b) + 12), half_at(line(b) + 14)};
    }

    void step(uint32_t b, uint32_t frame)
    {
        poke(BUFFER_INDEX, b);
        poke(FRAME_COUNT, frame);
        // Empties the entries these tests use, so that a later walk finds only what this step
        // linked.
        for (uint32_t n : {19u, 20u, 21u})
            poke(ot_entry(b, n), OT_END);
        calls.clear();
        run(SWEEP_STEP_ENTRY);
    }
};

TEST_F(LineSweepTest, BuildWritesBothLinesWithoutTheirLinks)
{
    // Different old lengths and links show that building replaces the top byte with 3 and keeps
    // the low 24 bits.
    poke(line(0), 0x05123456);
    poke(line(1), 0x07ABCDEF);
    snapshot_ram();
    run(BUILD_SWEEP);
    EXPECT_EQ(peek(line(0)), 0x03123456u);
    EXPECT_EQ(peek(line(1)), 0x03ABCDEFu);
    EXPECT_EQ(peek(line(0) + 4), 0x40FFFFFFu);
    EXPECT_EQ(peek(line(1) + 4), 0x40FFFFFFu);
    EXPECT_TRUE(calls.empty());
    // The five bytes are the length byte at offset 3 and the command word that follows it.
    expect_only_changed({{line(0) + 3, 5}, {line(1) + 3, 5}});
}

struct StartCase {
    uint32_t random;
    int32_t x, y;
    uint32_t mode;
    std::vector<int16_t> ends;
};

class SweepStartTest : public LineSweepTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SweepStartTest, ModePlacesBothBuffersLines)
{
    const StartCase c = GetParam();
    run(BUILD_SWEEP);
    // A leftover length proves that starting resets it to 0.
    poke_half(LENGTH, 128);
    randoms = {c.random};
    snapshot_ram();
    // The entry argument has a bit above its low half; only 0x13 may be stored.
    run(START_SWEEP, {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y), 0x10013});
    EXPECT_EQ(peek_byte(ACTIVE), 1u);
    EXPECT_EQ(peek_byte(MODE), c.mode);
    EXPECT_EQ(peek_half(ENTRY), 0x13u);
    EXPECT_EQ(peek_half(LENGTH), 0u);
    EXPECT_EQ(ends(0), c.ends);
    EXPECT_EQ(ends(1), c.ends);
    expect_only_changed({{MODE, 2}, {ENTRY, 2}, {LENGTH, 2}, {line(0) + 8, 8}, {line(1) + 8, 8}, {STACK - 0x20, 0x20}});
}

// An even random number gives mode 0, placed by y, and an odd one mode 1, placed by x. Positions
// are divided by 256 towards zero: 0x3280 becomes 0x32, -1 becomes 0, and both -256 and -257
// become -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepStartTest,
    ::testing::Values(StartCase{0, 0x4000, 0x3280, 0, {0, 0x32, 0, 0x32}},
                      StartCase{0x7FFE, 0x4000, -1, 0, {0, 0, 0, 0}},
                      StartCase{2, 0x4000, -256, 0, {0, -1, 0, -1}},
                      StartCase{2, 0x4000, -257, 0, {0, -1, 0, -1}},
                      StartCase{1, 0x4080, 0x3280, 1, {0x40, 0, 0x40, 0}},
                      StartCase{0x7FFF, -0x1FF, 0x3280, 1, {-1, 0, -1, 0}}));

struct SweepCase {
    uint32_t random, step;
    int end;
};

class SweepTimelineTest : public LineSweepTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTimelineTest, FiveFramesToTheFullLength)
{
    const SweepCase c = GetParam();
    run(BUILD_SWEEP);
    randoms = {c.random};
    run(START_SWEEP, {0x5000, 0x6000, 19});
    for (uint32_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const uint32_t b = n & 1;
        step(b, 100 + n);
        // The fifth step cleared the active flag, so the sixth neither calls nor links anything.
        if (n == 6) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(peek(ot_entry(b, 19)), OT_END);
            continue;
        }
        EXPECT_EQ(peek_byte(ACTIVE), n < 5 ? 1u : 0u);
        EXPECT_EQ(peek_half(LENGTH), c.step * n);
        const int16_t len = static_cast<int16_t>(c.step * n);
        EXPECT_EQ(ends(b), c.random % 2 ? (std::vector<int16_t>{0x50, 0, 0x50, len})
                                        : (std::vector<int16_t>{0, 0x60, len, 0x60}));
        // The colour alternates, white on odd steps and black on even ones.
        EXPECT_EQ(peek(line(b) + 4) & 0xFFFFFF, n % 2 ? 0xFFFFFFu : 0u);
        EXPECT_EQ(walk(ot_entry(b, 19)), std::vector<uint32_t>{line(b)});
    }
    EXPECT_EQ(static_cast<int>(peek_half(LENGTH)), c.end);
}

// Five steps of 64 make 320 for the horizontal sweep; five of 48 make 240 for the vertical one.
INSTANTIATE_TEST_SUITE_P(Modes, SweepTimelineTest,
                         ::testing::Values(SweepCase{4, 64, 320}, SweepCase{7, 48, 240}));

TEST_F(LineSweepTest, RestartWhileRunningAndOtherModes)
{
    run(BUILD_SWEEP);
    // The first start is horizontal and the second vertical, so the restart must replace both
    // direction and length.
    randoms = {0, 1};
    run(START_SWEEP, {0x5000, 0x6000, 21});
    step(0, 2);
    step(1, 3);
    run(START_SWEEP, {0x2000, 0x6000, 21});
    EXPECT_EQ(peek_half(LENGTH), 0u);
    step(0, 4);
    EXPECT_EQ(ends(0), (std::vector<int16_t>{0x20, 0, 0x20, 48}));
    EXPECT_EQ(walk(ot_entry(0, 21)), std::vector<uint32_t>{line(0)});
    // a mode byte other than 0 and 1 leaves the line where it is but still links it
    poke_byte(MODE, 2);
    step(1, 5);
    // These are still the end points the restart wrote to both buffers.
    EXPECT_EQ(ends(1), (std::vector<int16_t>{0x20, 0, 0x20, 0}));
    EXPECT_EQ(peek_half(LENGTH), 48u);
    EXPECT_EQ(walk(ot_entry(1, 21)), std::vector<uint32_t>{line(1)});
}

} // namespace
