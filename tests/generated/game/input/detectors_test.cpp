/*
 * Checks the detectors that read a record's press edges against the frame counter: rapid presses
 * per button, double taps to the sides and down, up shortly after down, and the window a down
 * double tap opens. The helpers set the counter and the edges for one frame and run one routine,
 * while stamps, counts and scores stay in the record between calls. Tests that reuse a record
 * therefore reset those fields or build on the frames before.
 */
#include "input_test.h"

namespace {

using namespace input_test;

constexpr uint32_t R = RECORD_0;

class DetectorsTest : public InputTest {
protected:
    // One frame of the rapid-press counter: frame counter now, +0x0E = pressed.
    void rapid_frame(uint32_t now, uint32_t pressed)
    {
        poke(FRAME_COUNTER, now);
        set_half(R, IN_PRESSED, pressed);
        run(COUNT_RAPID, R);
    }
    // One frame of the tap detector: +0x10 = pressed high bits, +0x08 = held; returns +0x108.
    uint32_t tap_frame(uint32_t now, uint32_t pressed_hi, uint32_t held_hi = 0)
    {
        poke(FRAME_COUNTER, now);
        set_half(R, IN_PRESSED_HI, pressed_hi);
        set_half(R, IN_MAPPED_HI, held_hi);
        // The marker shows that the detector clears the code itself: a frame without a tap has to
        // return 0, not 0x5555.
        set_word(R, IN_TAP_CODE, 0x5555);
        run(DETECT_TAPS, R);
        return word(R, IN_TAP_CODE);
    }
    static uint32_t score(uint32_t k) { return peek_byte(R + IN_SCORE + k); }
    static uint32_t result(uint32_t k) { return peek_byte(R + IN_RAPID + k); }
    // Reads bit k's press count from the record. Inside this fixture the name hides the count()
    // that other tests use for calls to a routine.
    static uint32_t count(uint32_t k) { return peek_half(R + IN_PRESS_COUNT + 2 * k); }
};

TEST_F(DetectorsTest, RapidPressesByDistance)
{
    // A re-press within 14 frames adds 15 minus the gap to the score. The third one writes 0x80
    // plus the score to the result and clears count and score: a gap of 5 gives 3 * 10 = 30, so
    // 0x9E. With a gap of 1 the sum is 42, so 0xAA, and the fifth press already starts the next
    // run at count 1 and score 14.
    struct Case {
        uint32_t gap, presses, count, score, result;
    } cases[] = {
        {14, 2, 1, 1, 0x00}, {14, 3, 2, 2, 0x00}, {14, 4, 0, 0, 0x83},  // third counted re-press
        {5, 4, 0, 0, 0x9E}, {1, 5, 1, 14, 0xAA},
        {15, 4, 0, 0, 0x00}, {16, 4, 0, 0, 0x00},
    };
    const uint32_t k = 6, bit = 1u << k;
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 0x20; ++i)
            poke(R + IN_STAMPS + 4 * i, 0);
        for (uint32_t i = 0; i < 16; ++i) {
            poke_half(R + IN_PRESS_COUNT + 2 * i, 0);
            poke_byte(R + IN_SCORE + i, 0);
            poke_byte(R + IN_RAPID + i, 0);
        }
        uint32_t now = 100;
        for (uint32_t p = 0; p < c.presses; ++p) {
            // The quiet frames are run too, since the counter also checks the distance, and may
            // reset, in frames without a press.
            if (p > 0)
                for (uint32_t f = 1; f < c.gap; ++f)
                    rapid_frame(now + f, 0);
            if (p > 0)
                now += c.gap;
            rapid_frame(now, bit);
        }
        EXPECT_EQ(count(k), c.count) << c.gap << " " << c.presses;
        EXPECT_EQ(score(k), c.score) << c.gap << " " << c.presses;
        EXPECT_EQ(result(k), c.result) << c.gap << " " << c.presses;
        EXPECT_EQ(peek(R + IN_STAMPS + 4 * k), now);
        // The neighbouring button must stay untouched, so the sum of its three values is still 0.
        EXPECT_EQ(count(k + 1) + score(k + 1) + result(k + 1), 0u);
    }
}

TEST_F(DetectorsTest, RapidPressResetOnlyAfterSixteenQuietFrames)
{
    const uint32_t k = 15;
    poke(R + IN_STAMPS + 4 * k, 1000);
    poke_half(R + IN_PRESS_COUNT + 2 * k, 2);
    poke_byte(R + IN_SCORE + k, 9);
    poke_byte(R + IN_RAPID + k, 0x85);
    // At a distance of 15 nothing changes. At 16 the count and score are cleared and the result
    // loses just its 0x80 bit, so the score of the last run stays readable: 0x85 becomes 0x05.
    rapid_frame(1015, 0);
    EXPECT_EQ(result(k), 0x85u);
    EXPECT_EQ(count(k), 2u);
    rapid_frame(1016, 0);
    EXPECT_EQ(result(k), 0x05u);
    EXPECT_EQ(count(k), 0u);
    EXPECT_EQ(score(k), 0u);
    // A stamp ahead of the counter is a very large distance: reset too.
    poke(R + IN_STAMPS + 4 * k, 2000);
    poke_byte(R + IN_RAPID + k, 0x81);
    rapid_frame(1990, 0);
    EXPECT_EQ(result(k), 0x01u);
}

TEST_F(DetectorsTest, RapidPressScoreWrapsAsAByte)
{
    poke(R + IN_STAMPS, 500);
    poke_byte(R + IN_SCORE, 250);
    rapid_frame(501, 1);
    // A gap of 1 adds 14, and 250 + 14 = 264 is kept as 8.
    EXPECT_EQ(score(0), (250u + 14) & 0xFF);
    EXPECT_EQ(count(0), 1u);
}

// A press within 12 frames of the stamp gives the code and sets the stamp to 0, so a third quick
// press can't pair with the second. A press that comes too late becomes the first of a new pair by
// leaving its own frame in the stamp.
TEST_F(DetectorsTest, HorizontalDoubleTaps)
{
    for (uint32_t bit : {0x2000u, 0x8000u}) {
        const int16_t stamp = bit == 0x2000 ? IN_RIGHT_STAMP : IN_LEFT_STAMP;
        set_word(R, stamp, 0);
        set_word(R, bit == 0x2000 ? IN_RIGHT_COUNT : IN_LEFT_COUNT, 0);
        EXPECT_EQ(tap_frame(100, bit), 0u);
        EXPECT_EQ(word(R, stamp), 100u);
        EXPECT_EQ(tap_frame(105, bit), bit);  // second press 5 frames later
        EXPECT_EQ(word(R, stamp), 0u);
        EXPECT_EQ(tap_frame(110, bit), 0u);   // the third only starts a new pair
        EXPECT_EQ(word(R, stamp), 110u);
        EXPECT_EQ(tap_frame(122, bit), bit);  // 12 frames: still within
        EXPECT_EQ(tap_frame(200, bit), 0u);
        EXPECT_EQ(tap_frame(213, bit), 0u);   // 13 frames: too late
        EXPECT_EQ(word(R, stamp), 213u);
        // Not alone: nothing at all, the stamp stays.
        EXPECT_EQ(tap_frame(215, bit | 0x0800), 0u);
        EXPECT_EQ(word(R, stamp), 213u);
    }
}

TEST_F(DetectorsTest, FirstPressGivesTheCodeWhileTheCounterIsBelow13)
{
    for (uint32_t bit : {0x2000u, 0x8000u, 0x4000u}) {
        for (int16_t f : {IN_RIGHT_STAMP, IN_RIGHT_COUNT, IN_LEFT_STAMP, IN_LEFT_COUNT, IN_DOWN_STAMP, IN_DOWN_COUNT})
            set_word(R, f, 0);
        // A stamp of 0 means no earlier press but is still compared as frame 0, and 12 - 0 is
        // within the distance.
        EXPECT_EQ(tap_frame(12, bit), bit) << std::hex << bit;
    }
}

// Unlike the side taps, a down tap needn't be the only press, and its stamp moves to the newest
// press instead of going to 0. The up step relies on that stamp; its code is 2 with 0x2000 held, 4
// with 0x8000 and 1 with neither, and 0x2000 wins when both are held.
TEST_F(DetectorsTest, DownTapsAndUpAfterDown)
{
    set_word(R, IN_DOWN_STAMP, 0);
    set_word(R, IN_DOWN_COUNT, 0);
    EXPECT_EQ(tap_frame(100, 0x4000), 0u);
    EXPECT_EQ(tap_frame(105, 0x4000), 0x4000u);
    EXPECT_EQ(tap_frame(110, 0x4000 | 0x0040), 0x4000u);  // each further quick press again
    EXPECT_EQ(word(R, IN_DOWN_STAMP), 110u);
    struct Case {
        uint32_t after, held, code;
    } cases[] = {{12, 0x8000, 4}, {13, 0x8000, 0}, {12, 0x2000, 2}, {12, 0xA000, 2}, {12, 0, 1}, {0, 0x1000, 1}};
    for (const Case& c : cases) {
        set_word(R, IN_DOWN_STAMP, 300);
        EXPECT_EQ(tap_frame(300 + c.after, 0x1000, c.held), c.code) << c.after << " " << std::hex << c.held;
    }
    // Down and up in the same frame: the down step stamps this frame, the up step reports.
    set_word(R, IN_DOWN_STAMP, 0);
    EXPECT_EQ(tap_frame(500, 0x5000, 0x2000), 2u);
    // A stamp ahead of the counter counts as within 12 frames.
    set_word(R, IN_DOWN_STAMP, 900);
    // 600 - 900 is compared as a signed -300 here, while the rapid-press counter takes such a
    // distance as unsigned and resets.
    EXPECT_EQ(tap_frame(600, 0x1000), 1u);
}

// The four steps as routines of their own: the same effects, and no clear of +0x108 first.
TEST_F(DetectorsTest, StepRoutines)
{
    // A code of 0x5555 in the table means the step left the word alone. The side steps set the
    // stamp to 0 on a hit, the down step stores the current frame, and the up step only reads it.
    struct Case {
        uint32_t entry, pressed_hi, held_hi;
        int16_t stamp, count;
        uint32_t stamp_before, now, code, stamp_after;
    } cases[] = {
        {TAP_RIGHT, 0x2000, 0, IN_RIGHT_STAMP, IN_RIGHT_COUNT, 95, 100, 0x2000, 0},
        {TAP_RIGHT, 0x2000, 0, IN_RIGHT_STAMP, IN_RIGHT_COUNT, 80, 100, 0x5555, 100},
        {TAP_RIGHT, 0x8000, 0, IN_RIGHT_STAMP, IN_RIGHT_COUNT, 95, 100, 0x5555, 95},
        {TAP_LEFT, 0x8000, 0, IN_LEFT_STAMP, IN_LEFT_COUNT, 95, 100, 0x8000, 0},
        {TAP_LEFT, 0x8000, 0, IN_LEFT_STAMP, IN_LEFT_COUNT, 87, 100, 0x5555, 100},
        {TAP_DOWN, 0x4800, 0, IN_DOWN_STAMP, IN_DOWN_COUNT, 95, 100, 0x4000, 100},
        {TAP_DOWN, 0x4000, 0, IN_DOWN_STAMP, IN_DOWN_COUNT, 50, 100, 0x5555, 100},
        {UP_AFTER_DOWN, 0x1000, 0x8000, IN_DOWN_STAMP, IN_DOWN_COUNT, 95, 100, 4, 95},
        {UP_AFTER_DOWN, 0x1000, 0x8000, IN_DOWN_STAMP, IN_DOWN_COUNT, 80, 100, 0x5555, 80},
        {UP_AFTER_DOWN, 0x0000, 0x8000, IN_DOWN_STAMP, IN_DOWN_COUNT, 95, 100, 0x5555, 95},
    };
    for (const Case& c : cases) {
        poke(FRAME_COUNTER, c.now);
        set_half(R, IN_PRESSED_HI, c.pressed_hi);
        set_half(R, IN_MAPPED_HI, c.held_hi);
        set_word(R, c.stamp, c.stamp_before);
        set_word(R, c.count, 0);
        set_word(R, IN_TAP_CODE, 0x5555);
        run(c.entry, R);
        EXPECT_EQ(word(R, IN_TAP_CODE), c.code) << std::hex << c.entry << " " << c.stamp_before;
        EXPECT_EQ(word(R, c.stamp), c.stamp_after) << std::hex << c.entry << " " << c.stamp_before;
    }
}

TEST_F(DetectorsTest, SwapOfTheHorizontalStates)
{
    set_word(R, IN_RIGHT_STAMP, 1);
    set_word(R, IN_RIGHT_COUNT, 2);
    set_word(R, IN_LEFT_STAMP, 3);
    set_word(R, IN_LEFT_COUNT, 4);
    snapshot_ram();
    run(SWAP_HORIZONTAL, R);
    EXPECT_EQ(word(R, IN_RIGHT_STAMP), 3u);
    EXPECT_EQ(word(R, IN_RIGHT_COUNT), 4u);
    EXPECT_EQ(word(R, IN_LEFT_STAMP), 1u);
    EXPECT_EQ(word(R, IN_LEFT_COUNT), 2u);
    // The two stamps and two counts lie in one run of 16 bytes, and nothing outside it may change.
    expect_only_changed({{R + IN_RIGHT_STAMP, 16}});
}

// The code 0x4000 sets the window to 20 and the same call already counts it down, hence 19. While
// it is open, a press or release of 0x40 gives 1 and of 0x04 gives 2. The arming call, three more
// and the 16 idle ones make up the 20; after that the window stays at 0 and doesn't go below.
TEST_F(DetectorsTest, WindowAfterADownDoubleTap)
{
    set_word(R, IN_WINDOW, 0);
    auto step = [&](uint32_t code, uint32_t pressed, uint32_t released) {
        set_word(R, IN_TAP_CODE, code);
        set_half(R, IN_PRESSED, pressed);
        set_half(R, IN_RELEASED, released);
        set_word(R, IN_WINDOW_RESULT, 9);
        run(DOWN_WINDOW, R);
        return word(R, IN_WINDOW_RESULT);
    };
    EXPECT_EQ(step(0, 0x40, 0), 0u);  // no window
    EXPECT_EQ(step(0x4000, 0x04, 0), 2u);
    EXPECT_EQ(word(R, IN_WINDOW), 19u);
    EXPECT_EQ(step(0, 0x04, 0x40), 1u);  // 0x40 first, release counts
    EXPECT_EQ(step(0, 0, 0x04), 2u);
    EXPECT_EQ(step(0, 0x80, 0), 0u);
    for (int i = 0; i < 16; ++i)
        step(0, 0, 0);
    EXPECT_EQ(word(R, IN_WINDOW), 0u);  // the 20th call was the last
    EXPECT_EQ(step(0, 0x40, 0), 0u);
    EXPECT_EQ(word(R, IN_WINDOW), 0u);
    // The code on every call keeps re-arming at 20.
    for (int i = 0; i < 30; ++i)
        step(0x4000, 0, 0);
    EXPECT_EQ(word(R, IN_WINDOW), 19u);
}

} // namespace
