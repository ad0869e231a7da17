// A round of the match HUD through the area's dispatch rows, frame by frame with a stand-in
// flip: the HUD built, a 3-second round started, the freeze step, the timer tick and the HUD
// draw each frame, a hit lowering side 1's gauge with its lag bar following, and a freeze that
// holds the timer for 49 frames; time up comes on the 180th counted frame.
#include "../gauges/gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t END = 0x00FFFFFF;
uint32_t entry_of(uint32_t b) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * 10; }

class MatchHudTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        stub(DIGIT_GLYPH, {[](CPUState& c) {
                               poke_byte(c.gpr[psx::A1], (c.gpr[psx::A0] & 0xFF) * 8);
                               poke_byte(c.gpr[psx::A2], 0xF0);
                           },
                           {},
                           {},
                           false});
        stub(SET_CLUT_COLOUR, {});
        stub(ROTATE_QUAD, {});
        stub(PAD_FEEDBACK, {});
        stub(SIDE_ENTRY, {[](CPUState& c) { c.gpr[psx::V0] = 0x80091270 + 0xAC * c.gpr[psx::A0]; }, {}, {}, false});
        for (uint32_t a : {SET_FLAG_40, SET_BYTE_EDA, SET_BYTE_EDC, SET_BYTE_EDE})
            stub(a, {});
        text_words(TIMER_COUNT_TABLE, {TIMER_COUNT_30, TIMER_COUNT_60, TIMER_COUNT_90, TIMER_COUNT_1000, TIMER_COUNT_3});
        poke_byte(GAME_MODE, 1);
        poke(BUFFER_INDEX, 0);
        poke(FRAME_COUNTER, 0);
    }

    // The stand-in flip: the other buffer becomes current with its entry 10 emptied.
    void flip()
    {
        const uint32_t next = peek(BUFFER_INDEX) ^ 1;
        poke(BUFFER_INDEX, next);
        poke(entry_of(next), END);
        poke(FRAME_COUNTER, peek(FRAME_COUNTER) + 1);
    }

    static size_t linked(uint32_t b)
    {
        size_t n = 0;
        for (uint32_t a = peek(entry_of(b)) & 0xFFFFFF; a != END && n < 100; a = peek(0x80000000 | a) & 0xFFFFFF)
            ++n;
        return n;
    }
};

TEST_F(MatchHudTest, ARoundWithAHitAndAFreeze)
{
    poke(entry_of(0), END);
    run(HUD_BUILD);
    run(RESET_FREEZE);
    run(START_TIMER, {4});
    run(SET_TIMER_RUN, {1});
    ASSERT_EQ(peek(TIMER_SECONDS), 3u);

    uint32_t frame = 0, counted_before_freeze = 0, held = 0, time_up_frame = 0;
    std::vector<uint32_t> shown_after_hit;
    while (frame < 400 && time_up_frame == 0) {
        ++frame;
        const uint32_t counted = peek(TIMER_FRAMES);
        run(STEP_FREEZE);
        const uint32_t tick = run(TIMER_TICK);
        if (peek(TIMER_FRAMES) == counted && tick == 0)
            ++held;
        run(HUD_DRAW);
        EXPECT_EQ(linked(peek(BUFFER_INDEX)), 25u) << "frame " << frame << ": all but the untimed glyph";
        if (tick == 0xFFFFFFFF)
            time_up_frame = frame;
        if (frame == 30)
            run(GAUGE_STEP, {1, static_cast<uint32_t>(-20)});
        if (frame > 30 && frame <= 52)
            shown_after_hit.push_back(static_cast<uint32_t>(shalf(SHOWN_VALUES + 2)));
        if (frame == 60) {
            counted_before_freeze = peek(TIMER_FRAMES);
            run(START_FREEZE, {1});
        }
        flip();
    }
    EXPECT_EQ(counted_before_freeze, 60u);
    EXPECT_EQ(held, 49u);
    EXPECT_EQ(time_up_frame, 180u + 49u);
    EXPECT_EQ(peek(TIMER_FRAMES), 180u);
    EXPECT_EQ(peek(TIMER_SECONDS), 0u);
    EXPECT_EQ(shalf(SIDE1), 168);
    ASSERT_EQ(shown_after_hit.size(), 22u);
    EXPECT_EQ(shown_after_hit.front(), 187u);
    EXPECT_EQ(shown_after_hit[19], 168u) << "the lag bar takes 20 frames";
    EXPECT_EQ(shown_after_hit.back(), 168u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x34, 0x23, 0x33, 0x32}));
    EXPECT_EQ(count(PAD_FEEDBACK), 1u);
    // the last drawn frame showed digit 0 in the buffer drawn last
    const uint32_t last = peek(BUFFER_INDEX) ^ 1;
    EXPECT_EQ(peek_byte(TIMER_DIGIT + 40 * last + 0xC), 0u);
}

} // namespace
