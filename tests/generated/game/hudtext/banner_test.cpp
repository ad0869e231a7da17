/*
 * Checks the routines that prepare and then animate a text banner in emulated memory. A build
 * fills the packets of both display buffers and arms the state, slide and hold values; each step
 * then links one buffer's packets, first counting the hold down from 240, then sliding text and
 * bar downwards until the state byte returns to 0. The fixture supplies the two words, clears the
 * ordering table entries before a step and computes the chain it should leave. All state lives in
 * the emulated RAM, so a build must come before a step that is meant to draw.
 */
#include "hud_rig.h"

#include <string>

namespace {

using namespace hud_rig;

constexpr uint32_t STATE = 0x8007BACC, SLIDE = 0x8007BACD, HOLD = 0x8007BACE, LARGE_WORD = 0x8007BAD0,
                   SMALL_WORD = 0x8007BAD8, START_FLAG = 0x8007BDC0;
constexpr uint32_t SMALL_MODE = 0x80093030, LARGE_MODE = 0x80093048, BAR = 0x80093060;
// Packets are kept per buffer b. A small letter takes 16 bytes, a large letter or digit 20,
// because the fixed 8 by 8 sprite carries no size word. Four small letters thus give the stride of
// 64 and five large ones the stride of 100.
constexpr uint32_t small_letter(uint32_t b, uint32_t i) { return 0x80093090 + 64 * b + 16 * i; }
constexpr uint32_t digit(uint32_t b, uint32_t i) { return 0x80093110 + 40 * b + 20 * i; }
constexpr uint32_t large_letter(uint32_t b, uint32_t i) { return 0x80093160 + 100 * b + 20 * i; }

class BannerTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The words must be in RAM before a build, which turns their characters into texture
        // coordinates.
        poke_string(LARGE_WORD, "ROUND");
        poke_string(SMALL_WORD, "TEST");
    }

    void build(uint32_t n) { run(BANNER_BUILD, n); }

    // One step in buffer b, after the table's entries were cleared by the frame.
    void step(uint32_t b)
    {
        // Without this, packets left from an earlier step in the same buffer could show up in the
        // chains compared afterwards.
        for (uint32_t n : {20u, 21u})
            poke(ot_entry(b, n), END);
        set_buffer(b);
        run(BANNER_STEP);
    }

    // Gives entry 21's packets in chain order, with indexes falling: one mode packet, two digits
    // and five letters make 8, and the small word adds its own mode packet and four letters for
    // 13.
    static std::vector<uint32_t> expected_21(uint32_t b, bool small)
    {
        std::vector<uint32_t> out{LARGE_MODE + 12 * b, digit(b, 1), digit(b, 0)};
        for (uint32_t i = 5; i-- > 0;)
            out.push_back(large_letter(b, i));
        if (small) {
            out.push_back(SMALL_MODE + 12 * b);
            for (uint32_t i = 4; i-- > 0;)
                out.push_back(small_letter(b, i));
        }
        return out;
    }
};

TEST_F(BannerTest, BuildWritesBothBuffersAndArmsTheBanner)
{
    // In little-endian order this is state 0, slide 7 and hold 255, so the 1, 0 and 240 checked at
    // the end must come from the build.
    poke_words(STATE, {0x00FF0700});
    snapshot_ram();
    build(0x113);
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(peek(LARGE_MODE + 12 * b + 4), 0xE1000033u);
        EXPECT_EQ(peek(SMALL_MODE + 12 * b + 4), 0xE100006Bu);
        EXPECT_EQ(peek(SMALL_MODE + 12 * b + 8), 0u);
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t p = small_letter(b, i);
            EXPECT_EQ(peek_byte(p + 3), 3u);
            EXPECT_EQ(peek_byte(p + 7), 0x75u);
            EXPECT_EQ(half(p + 8), 256 + 8 * static_cast<int>(i));
            EXPECT_EQ(half(p + 10), 204);
            EXPECT_EQ(peek_byte(p + 12), letter_u("TEST"[i]));
            EXPECT_EQ(peek_byte(p + 13), 0xF6u);
            EXPECT_EQ(peek_half(p + 14), 0x7E40u);
            EXPECT_EQ(peek(p + 4) & 0xFFFFFF, 0u);  // colour not written
        }
        for (uint32_t i = 0; i < 7; ++i) {
            const uint32_t p = i < 5 ? large_letter(b, i) : digit(b, i - 5);
            EXPECT_EQ(peek(p + 4), 0x657F7F7Fu);
            EXPECT_EQ(half(p + 8), i < 5 ? 130 + 8 * static_cast<int>(i) : 178 + 8 * static_cast<int>(i - 5));
            EXPECT_EQ(half(p + 10), 214);
            const uint32_t u = i < 5 ? letter_u("ROUND"[i]) : (i == 5 ? 8u : 72u);  // 0x113 -> 19: 1, 9
            EXPECT_EQ(peek_byte(p + 12), u);
            EXPECT_EQ(peek_byte(p + 13), i < 5 ? 0xE0u : 0xF0u);
            EXPECT_EQ(peek_half(p + 14), 0x7F00u);
            EXPECT_EQ(peek_half(p + 16), 8u);
            EXPECT_EQ(peek_half(p + 18), 16u);
        }
        const uint32_t q = BAR + 24 * b;
        EXPECT_EQ(peek_byte(q + 3), 5u);
        EXPECT_EQ(peek(q + 4), b == 0 ? 0x29000000u : 0x29FF0000u);
        const int16_t corners[] = {124, 218, 198, 218, 124, 226, 198, 226};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(half(q + 8 + 2 * k), corners[k]);
    }
    EXPECT_EQ(peek_byte(STATE), 1u);
    EXPECT_EQ(peek_byte(SLIDE), 0u);
    EXPECT_EQ(peek_half(HOLD), 240u);
    EXPECT_EQ(count(KEYED_LOOKUP), 15u);
    EXPECT_EQ(calls_to(KEYED_LOOKUP)[0].a[0], 0x6Eu);
    // The packet groups lie back to back, and the last large letter ends at 0x80093160 + 200 =
    // 0x80093228, so the first range covers them exactly.
    expect_only_changed({{0x80093030, 0x80093228 - 0x80093030}, {STATE, 4}, {STACK - 0x40, 0x40}});
}

struct NumberCase {
    uint32_t n, first, second;
};

TEST_F(BannerTest, NumberDigitsAreOneForEveryValueFromTen)
{
    // Just the low byte counts, so 0x107 acts as 7. From 10 up the first digit stays 1 and the
    // second is the remainder by 10: 25 gives 1 and 5.
    for (const NumberCase c : {NumberCase{7, 0, 7}, {10, 1, 0}, {19, 1, 9}, {25, 1, 5}, {0x107, 0, 7}, {255, 1, 5}}) {
        SCOPED_TRACE(c.n);
        build(c.n);
        for (uint32_t b : {0u, 1u}) {
            EXPECT_EQ(peek_byte(digit(b, 0) + 12), 8 * c.first);
            EXPECT_EQ(peek_byte(digit(b, 1) + 12), 8 * c.second);
        }
    }
}

TEST_F(BannerTest, StepBeforeAnyBuildLinksNothing)
{
    poke_byte(STATE, 0);
    snapshot_ram();
    step(0);
    EXPECT_EQ(count(LINK_PACKET), 0u);
    expect_only_changed({});
}

TEST_F(BannerTest, HoldsThenSlidesAndHidesAfter273LinkedSteps)
{
    for (int16_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        poke_half(START_FLAG, static_cast<uint16_t>(flag));
        build(7);
        int linked = 0, small = 0;
        for (int s = 1; s <= 280; ++s) {
            const uint32_t b = s & 1;
            step(b);
            const auto e21 = chain(ot_entry(b, 21));
            if (e21.empty())
                continue;
            ++linked;
            const bool with_small = e21.size() == 13;
            small += with_small;
            ASSERT_EQ(e21, expected_21(b, with_small)) << s;
            ASSERT_EQ(chain(ot_entry(b, 20)), std::vector<uint32_t>{BAR + 24 * b}) << s;
            // The hold count is 81 on entry to step 160 and 80 on entry to step 161, the first one
            // without the small word.
            if (s == 160 || s == 161) {
                EXPECT_EQ(with_small, flag != 0 && s == 160);
            }
            if (s <= 240) {
                EXPECT_EQ(half(large_letter(b, 0) + 10), 214);
                EXPECT_EQ(peek_half(HOLD), static_cast<uint32_t>(240 - s));
            } else {
                // Step 241 is the first to find the hold used up and still draws at the resting
                // height; c reaches 32 in step 273.
                const int c = s - 241;
                EXPECT_EQ(half(large_letter(b, 4) + 10), 214 + c);
                EXPECT_EQ(half(digit(b, 1) + 10), 214 + c);
                EXPECT_EQ(half(BAR + 24 * b + 10), 218 + c);
                EXPECT_EQ(half(BAR + 24 * b + 22), 226 + c);
                EXPECT_EQ(half(BAR + 24 * b + 12), 198);
                EXPECT_EQ(peek_byte(SLIDE), static_cast<uint32_t>(c + 1));
            }
        }
        // 240 held steps plus 33 sliding ones; the loop runs on to 280 to show that nothing is
        // linked afterwards.
        EXPECT_EQ(linked, 273);
        EXPECT_EQ(small, flag ? 160 : 0);
        EXPECT_EQ(peek_byte(STATE), 0u);
        EXPECT_EQ(peek_byte(SLIDE), 33u);
    }
}

TEST_F(BannerTest, LastSlideStartsTheTextAt246)
{
    build(7);
    // Puts the banner directly before its final step: 214 + 32 = 246 for the text, and the slide
    // count then becomes 33.
    poke_half(HOLD, 0);
    poke_byte(SLIDE, 32);
    step(1);
    EXPECT_EQ(half(large_letter(1, 0) + 10), 246);
    EXPECT_EQ(half(BAR + 24 + 10), 250);
    EXPECT_EQ(half(BAR + 24 + 18), 258);
    EXPECT_EQ(peek_byte(STATE), 0u);
    EXPECT_EQ(chain(ot_entry(1, 21)).size(), 8u);  // still linked in the frame that hides it
    EXPECT_EQ(half(large_letter(0, 0) + 10), 214);  // the other buffer untouched
}

TEST_F(BannerTest, SmallWordTestComesBeforeTheDecrement)
{
    poke_half(START_FLAG, 0xFFFF);
    build(7);
    // 81 is the lowest hold count that still shows the small word. The same step leaves 80, so
    // testing after the decrement would already drop it.
    poke_half(HOLD, 81);
    step(0);
    EXPECT_EQ(chain(ot_entry(0, 21)).size(), 13u);
    EXPECT_EQ(peek_half(HOLD), 80u);
    step(1);
    EXPECT_EQ(chain(ot_entry(1, 21)).size(), 8u);
}

} // namespace
