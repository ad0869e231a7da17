/*
 * Checks a results panel that opens, holds, moves a bonus into the winner's score in portions,
 * closes and then reports that it is done. The fixture installs the jump table and stubs, sets up
 * a winner with 1000 points and runs the build; its step helper then plays one frame, feeding new
 * presses and alternating the buffer. The state byte in RAM selects the phase, while width and
 * height drive the panel's corners. Panel packets go to ordering table entry 20 and the result
 * figures to entry 31, so the tests can tell the two apart.
 */
#include "results_rig.h"

namespace {

using namespace results_rig;

constexpr uint32_t STATE = 0x8007BF6D, COUNTER = 0x8007BF72, WIDTH = 0x8007BF74, HEIGHT = 0x8007BF75;
constexpr uint32_t INPUT_0 = 0x80088DE0, INPUT_1 = 0x80088F08;
constexpr uint32_t STATE_TABLE = 0x800114AC;
constexpr uint32_t HANDLERS[] = {0x800407A8, 0x80040834, 0x8004089C, 0x800409D8, 0x80040A34};
constexpr uint32_t quad(uint32_t b) { return 0x80093DB8 + 40 * b; }
constexpr uint32_t first_window(uint32_t b) { return 0x80093E08 + 12 * b; }
constexpr uint32_t second_window(uint32_t b) { return 0x80093E28 + 12 * b; }
constexpr uint32_t result_mode(uint32_t b) { return 0x80094788 + 12 * b; }

class BonusPanelTest : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        // The step reaches its state code through this table in emulated memory, so the five
        // addresses must be there before the first step.
        text_words(STATE_TABLE, {HANDLERS[0], HANDLERS[1], HANDLERS[2], HANDLERS[3], HANDLERS[4]});
        stub(SET_FLOW_BYTE, {{}, {}, {}, false});
        stub(WRITE_COUNTER, {{}, {}, {}, false});
        // Stands in for the library call by building the packet from a rectangle of four
        // halfwords, x, y, width and height. The hardware counts in units of 8 pixels and wants a
        // mask for the size: width 64 gives (-64 & 0xFF) >> 3 = 24, and x 16 gives 2.
        stub(INIT_TEXTURE_WINDOW, {[](CPUState& c) {
                                       const uint32_t p = c.gpr[psx::A0], r = c.gpr[psx::A1];
                                       poke_byte(p + 3, 2);
                                       const uint32_t x = peek_half(r), y = peek_half(r + 2), w = peek_half(r + 4),
                                                      h = peek_half(r + 6);
                                       poke(p + 4, 0xE2000000u | (((0u - w) & 0xFF) >> 3) | ((((0u - h) & 0xFF) >> 3) << 5) |
                                                       (((x & 0xFF) >> 3) << 10) | (((y & 0xFF) >> 3) << 15));
                                       poke(p + 8, 0);
                                   },
                                   {},
                                   {},
                                   false});
        // Two rectangles, low halfword first: 64 by 64 at (16, 8), then 32 by 32 at (0, 0). The
        // build test's expected window words follow from them.
        poke_words(0x8007BAF8, {0x00080010, 0x00400040, 0x00000000, 0x00200020});
        poke_byte(WINNER_BYTE, 1);
        poke(side_record(1) + 0x24, 1000);
        run(BONUS_BUILD);
    }

    // One step call in buffer frame & 1 with the given new presses; the result.
    uint32_t step(uint32_t press0 = 0, uint32_t press1 = 0)
    {
        // The buffer follows the frame number, which is advanced here, so after a call the buffer
        // just drawn is (frame - 1) & 1.
        const uint32_t b = frame & 1;
        poke(FRAME_COUNTER, frame++);
        set_buffer(b);
        for (uint32_t n : {20u, 31u})
            poke(ot_entry(b, n), END);
        poke_half(INPUT_0 + 0x0E, press0);
        poke_half(INPUT_1 + 0x0E, press1);
        return run(BONUS_STEP, INPUT_0, INPUT_1);
    }

    uint32_t frame = 0;
};

TEST_F(BonusPanelTest, BuildLeavesACollapsedGreyPanelInBothBuffers)
{
    for (uint32_t b : {0u, 1u}) {
        const uint32_t q = quad(b);
        EXPECT_EQ(peek_byte(q + 3), 9u);
        EXPECT_EQ(peek(q + 4), 0x2E7F7F7Fu);
        for (uint32_t v = 0; v < 4; ++v) {
            // With width and height 0 all four corners fall on the panel's origin (80, 60);
            // opening moves the far ones away from it.
            EXPECT_EQ(half(q + 8 + 8 * v), 80);
            EXPECT_EQ(half(q + 10 + 8 * v), 60);
        }
        EXPECT_EQ(peek_half(q + 12), 0u);
        EXPECT_EQ(peek_half(q + 20), 0u);
        EXPECT_EQ(peek_half(q + 28), 0u);
        EXPECT_EQ(peek_half(q + 36), 0u);
        EXPECT_EQ(peek_half(q + 14), 0x7FC0u);
        EXPECT_EQ(peek_half(q + 22), 0x6Du);
        EXPECT_EQ(peek(first_window(b) + 4), 0xE2000000u | (0xC0 >> 3) | ((0xC0 >> 3) << 5) | (2 << 10) | (1 << 15));
        EXPECT_EQ(peek(second_window(b) + 4), 0xE2000000u | (0xE0 >> 3) | ((0xE0 >> 3) << 5));
    }
    EXPECT_EQ(peek_byte(WIDTH), 0u);
    EXPECT_EQ(peek_byte(STATE), 0u);
    EXPECT_EQ(peek_half(COUNTER), 0u);
    EXPECT_EQ(calls_to(KEYED_LOOKUP).back().a[0], 0x7Fu);
}

TEST_F(BonusPanelTest, RunsItsTimelineAndCountsTheBonusIntoTheWinnersScore)
{
    // The counting field is the number of calls spent in state 2. Each moves at most 500, so 501
    // needs two and 27900 needs 56, and a bonus of 0 still takes one.
    struct Case {
        int32_t bonus;
        int counting;
    };
    for (const Case c : {Case{0, 1}, {500, 1}, {501, 2}, {27900, 56}}) {
        SCOPED_TRACE(c.bonus);
        // The case before leaves a finished panel and a raised score, so both are set up afresh.
        run(BONUS_BUILD);
        poke(SCORE, static_cast<uint32_t>(c.bonus));
        poke(side_record(1) + 0x24, 1000);
        int n = 0;
        for (; n < 21; ++n) {
            EXPECT_EQ(step(0, 7), 0u);  // side 1 presses count for nothing while opening
            // The size grows by 8 a call up to 168 by 160. Height is full after 20 calls, width
            // after 21, and the state moves on with the width.
            EXPECT_EQ(peek_byte(WIDTH), std::min(8u * (n + 1), 168u));
            EXPECT_EQ(peek_byte(HEIGHT), std::min(8u * (n + 1), 160u));
        }
        EXPECT_EQ(peek_byte(STATE), 1u);
        EXPECT_EQ(peek_half(COUNTER), 0u);
        int holding = 0;
        while (peek_byte(STATE) == 1) {
            step();
            ++holding;
        }
        EXPECT_EQ(holding, 121);
        int counting = 0;
        while (peek_byte(STATE) == 2) {
            step();
            ++counting;
        }
        EXPECT_EQ(counting, c.counting);
        EXPECT_EQ(peek(SCORE), 0u);
        // What leaves the bonus word arrives in the winner's record, so their sum stays the same.
        EXPECT_EQ(peek(side_record(1) + 0x24), 1000u + c.bonus);
        EXPECT_EQ(calls_to(WRITE_COUNTER).back().a[0], 1u);
        EXPECT_EQ(calls_to(WRITE_COUNTER).back().a[1], 1000u + c.bonus);
        int closing = 0;
        while (peek_byte(STATE) == 3) {
            EXPECT_EQ(step(1, 1), 0u);  // presses change nothing while closing
            ++closing;
            EXPECT_TRUE(chain(ot_entry((frame - 1) & 1, 31)).empty());
        }
        EXPECT_EQ(closing, 21);
        // Once closed, the step returns 1 on repeated calls and still links the panel, now shrunk
        // back to its origin.
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(step(1, 1), 1u);
            const uint32_t b = (frame - 1) & 1;
            EXPECT_EQ(chain(ot_entry(b, 20)), (std::vector<uint32_t>{first_window(b), quad(b), second_window(b)}));
            EXPECT_EQ(half(quad(b) + 32), 80);
            EXPECT_EQ(half(quad(b) + 34), 60);
        }
    }
}

TEST_F(BonusPanelTest, APressOnSideZeroOpensThePanelAtOnce)
{
    step();
    step(4);
    EXPECT_EQ(peek_byte(WIDTH), 168u);
    EXPECT_EQ(peek_byte(HEIGHT), 160u);
    EXPECT_EQ(peek_byte(STATE), 1u);
    EXPECT_EQ(peek_half(COUNTER), 0u);
    // The second step ran in buffer 1. Its far corner is at 80 + 168 = 248 and 60 + 160 = 220 in
    // the very call that took the press.
    EXPECT_EQ(half(quad(1) + 32), 248);
    EXPECT_EQ(half(quad(1) + 34), 220);
}

TEST_F(BonusPanelTest, PressesEndHoldingAndCounting)
{
    poke(SCORE, 2000);
    step(1);
    step();
    EXPECT_EQ(peek_byte(STATE), 1u);
    const size_t links = count(LINK_PACKET);
    step(0, 1);  // a press while holding: state 2, figures refreshed in the same call
    EXPECT_EQ(peek_byte(STATE), 2u);
    // 56 result packets and the panel's 3. The bonus is still whole here, since the next step
    // brings it from 2000 to 1500.
    EXPECT_EQ(count(LINK_PACKET) - links, 56u + 3u);
    step();  // 500 counted
    EXPECT_EQ(peek(SCORE), 1500u);
    step(0, 2);  // 500 more, then the rest at once
    EXPECT_EQ(peek_byte(STATE), 3u);
    EXPECT_EQ(peek(SCORE), 0u);
    EXPECT_EQ(peek(side_record(1) + 0x24), 3000u);
    EXPECT_EQ(shown(11, 0, 5), "00000");
}

TEST_F(BonusPanelTest, ResultsAreLinkedIntoEntry31WhileHolding)
{
    poke(side_record(1), 188);
    poke(TIMER_WORD, 99);
    step(1);
    step();  // buffer 1, holding
    // Buffer 1 is the one to look at, because the opening press used frame 0. That call linked no
    // results, as the empty entry of buffer 0 shows below.
    const auto linked = chain(ot_entry(1, 31));
    ASSERT_EQ(linked.size(), 56u);
    EXPECT_EQ(ot_entry(1, 31), 0x80084F94u);
    EXPECT_EQ(linked.front(), result_mode(1));
    EXPECT_EQ(linked[1], group(8, 1, 6));
    EXPECT_EQ(linked.back(), group(1, 1, 0));
    for (uint32_t p : {0x80094398u, 0x80094578u, 0x800943FCu, 0x800945DCu})
        EXPECT_EQ(std::count(linked.begin(), linked.end(), p), 0);
    EXPECT_TRUE(chain(ot_entry(0, 31)).empty());
    for (uint32_t b : {0u, 1u}) {
        // The figures are products of the values set above: 188 * 100 = 18800 and 99 * 300 =
        // 29700. Both buffers get them, although one was drawn.
        EXPECT_EQ(shown(2, b, 5), "18800");
        EXPECT_EQ(shown(4, b, 5), "29700");
    }
    EXPECT_EQ(peek_byte(0x8007BF7C), 5u);  // what the split returned
    EXPECT_EQ(peek_byte(0x8007BF7D), 5u);
}

TEST_F(BonusPanelTest, TextureScrollsWithTheFrameCounterAndBufferOneIsUsed)
{
    poke_byte(WIDTH, 40);
    poke_byte(HEIGHT, 16);
    poke_byte(STATE, 9);  // no handler: only the drawing
    frame = 130;          // buffer 0, scroll 2
    EXPECT_EQ(step(), 0u);
    EXPECT_EQ(peek_byte(quad(0) + 12), 2u);
    EXPECT_EQ(peek_byte(quad(0) + 13), 2u);
    // The far texture corner is the scroll plus the panel size, 2 + 40 = 42 and 2 + 16 = 18, so
    // the texture is not stretched as the panel grows.
    EXPECT_EQ(peek_byte(quad(0) + 36), 42u);
    EXPECT_EQ(peek_byte(quad(0) + 37), 18u);
    EXPECT_EQ(half(quad(0) + 32), 120);
    EXPECT_EQ(half(quad(0) + 34), 76);
    snapshot_ram();
    EXPECT_EQ(step(), 0u);  // buffer 1
    EXPECT_EQ(ot_entry(1, 20), 0x80084F68u);
    // The quad sits between the two windows, so the first applies while it is drawn and the second
    // replaces it afterwards.
    EXPECT_EQ(chain(0x80084F68), (std::vector<uint32_t>{0x80093E14, 0x80093DE0, 0x80093E34}));
    EXPECT_EQ(peek_byte(quad(1) + 12), 3u);
    // The quad is rewritten in full, but of each window packet just the link word changes; the
    // rest dates from the build. The press halfwords and frame counter are written by the step
    // helper itself.
    expect_only_changed({{quad(1), 40},
                         {0x80093E14, 4},
                         {0x80093E34, 4},
                         {0x80084F68, 4},
                         {FRAME_COUNTER, 8},
                         {COUNTER, 2},
                         {INPUT_0 + 0x0E, 2},
                         {INPUT_1 + 0x0E, 2},
                         {STACK - 0x38, 0x38}});
}

} // namespace
