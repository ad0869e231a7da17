/*
 * Checks an announcement panel from its builds through a timeline of steps. The panel shows BOUT
 * with a digit, or with FINAL on the last bout, over a shaded band, and its packets exist once per
 * display buffer. A step rewrites packets of the current buffer, links them into entry 22 and
 * returns 1 when the panel is over. The bout counter must be raised between the two builds, since
 * the step takes both the digit and the choice of scheme from the raised value.
 */
#include "hud_rig.h"

namespace {

using namespace hud_rig;

constexpr uint32_t FIRST_WORD = 0x8007BAE8, SECOND_WORD = 0x8007BAF0;
constexpr uint32_t STATE = 0x8007BF6D, COUNTER = 0x8007BF72, SWEEP_A = 0x8007BF6E, SWEEP_B = 0x8007BF6F,
                   STEP_A = 0x8007BF70, STEP_B = 0x8007BF71, CLEARED = 0x8007BF64;
constexpr uint32_t BOUT = 0x80091FCC, LIMIT = 0x80091FCD, FLOW_BYTE = 0x80091FD9;
constexpr uint32_t STATE_TABLE = 0x80011494;
// The step jumps through a table of five handlers, so the state byte selects one of these
// addresses.
constexpr uint32_t STATE_CODE[] = {0x8003EEB4, 0x8003EFD4, 0x8003F0F4, 0x8003F164, 0x8003F3E4};

// Buffer strides follow the packet sizes: 12 bytes for a draw mode, 36 for the band, and 20 for a
// sprite, which makes 80 for four letters and 100 for five.
constexpr uint32_t mode(uint32_t b) { return 0x80093B78 + 12 * b; }
constexpr uint32_t band(uint32_t b) { return 0x80093B28 + 36 * b; }
constexpr uint32_t first_front(uint32_t b, uint32_t k) { return 0x800939E8 + 80 * b + 20 * k; }
constexpr uint32_t first_back(uint32_t b, uint32_t k) { return 0x80093A88 + 80 * b + 20 * k; }
constexpr uint32_t second_front(uint32_t b, uint32_t k) { return 0x80093B98 + 100 * b + 20 * k; }
constexpr uint32_t second_back(uint32_t b, uint32_t k) { return 0x80093C68 + 100 * b + 20 * k; }
constexpr uint32_t digit_front(uint32_t b) { return 0x80093D38 + 20 * b; }
constexpr uint32_t digit_back(uint32_t b) { return 0x80093D68 + 20 * b; }
constexpr uint32_t digit_mode(uint32_t b) { return 0x80093D98 + 12 * b; }

class AnnouncementTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        poke_string(FIRST_WORD, "BOUT");
        poke_string(SECOND_WORD, "FINAL");
        std::initializer_list<uint32_t> table{STATE_CODE[0], STATE_CODE[1], STATE_CODE[2], STATE_CODE[3],
                                              STATE_CODE[4]};
        text_words(STATE_TABLE, table);
        // The stub really writes the byte, so a test can see that the digit build clears it.
        stub(SET_FLOW_BYTE, {[](CPUState& c) { poke_byte(FLOW_BYTE, c.gpr[psx::A0]); }, {}, {}, false});
        // Compares the current bytes at the time of the call, so a test can switch the scheme by
        // changing either the bout or the limit.
        stub(LAST_BOUT, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(BOUT) == peek_byte(LIMIT) ? 1 : 0; }, {}, {},
                         false});
        stub(BOUT_COUNTER, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(BOUT); }, {}, {}, false});
        stub(PLAY_SOUND, {{}, {3}, {}, false});
        poke_byte(LIMIT, 4);
    }

    // The flow's announcement: build, bout counter + 1, digit build.
    void announce(uint32_t bout)
    {
        poke_byte(BOUT, bout);
        run(ANNOUNCE_BUILD);
        poke_byte(BOUT, bout + 1);
        run(DIGIT_BUILD);
    }

    // Call n of the step (buffer n & 1); the chain linked into entry 22.
    std::vector<uint32_t> step(uint32_t b, uint32_t& result)
    {
        // The entry is emptied first so that the returned chain holds just the links of this call.
        poke(ot_entry(b, 22), END);
        set_buffer(b);
        result = run(ANNOUNCE_STEP);
        return chain(ot_entry(b, 22));
    }

    static std::vector<uint32_t> expected_links(uint32_t b, bool cyan)
    {
        // Listed from the head, the reverse of the link order and the order in which the GPU
        // draws. The draw mode comes first, the band lies under the text, and each back copy is
        // drawn before its front and so ends up beneath it. That makes 20 packets with the second
        // word and 12 with the digit.
        std::vector<uint32_t> out{mode(b), band(b)};
        if (cyan) {
            for (uint32_t k = 5; k-- > 0;)
                out.push_back(second_back(b, k));
            for (uint32_t k = 5; k-- > 0;)
                out.push_back(second_front(b, k));
        } else {
            out.push_back(digit_back(b));
            out.push_back(digit_front(b));
        }
        for (uint32_t k = 4; k-- > 0;)
            out.push_back(first_back(b, k));
        for (uint32_t k = 4; k-- > 0;)
            out.push_back(first_front(b, k));
        return out;
    }

    // Every byte of the back sprite but the palette equals the front's.
    static void expect_back_copy(uint32_t front, uint32_t back)
    {
        for (uint32_t i = 0; i < 20; ++i)
            if (i != 14 && i != 15) {
                EXPECT_EQ(peek_byte(back + i), peek_byte(front + i)) << std::hex << back << "+" << i;
            }
        EXPECT_EQ(peek_half(back + 14), 0x7D80u);
        EXPECT_EQ(peek_half(front + 14), 0x7F00u);
    }
};

TEST_F(AnnouncementTest, SecondWordBuildWritesFrontAndBackLetters)
{
    snapshot_ram();
    run(SECOND_WORD_BUILD);
    for (uint32_t b : {0u, 1u})
        for (uint32_t k = 0; k < 5; ++k) {
            const uint32_t p = second_front(b, k);
            EXPECT_EQ(peek(p + 4), 0x657F7F7Fu);
            // Letters are 8 pixels apart, so the fifth stands at 154 + 32 = 186.
            EXPECT_EQ(half(p + 8), 154 + 8 * static_cast<int>(k));
            EXPECT_EQ(half(p + 10), 100);
            EXPECT_EQ(peek_byte(p + 12), letter_u("FINAL"[k]));
            EXPECT_EQ(peek_byte(p + 13), 0xE0u);
            EXPECT_EQ(peek(p + 16), 0x00100008u);
            expect_back_copy(p, second_back(b, k));
        }
    EXPECT_EQ(second_front(1, 4), 0x80093C4Cu);
    EXPECT_EQ(half(0x80093C4C + 8), 186);
    EXPECT_EQ(second_back(1, 4), 0x80093D1Cu);
    expect_only_changed({{0x80093B98, 0x80093D38 - 0x80093B98}, {STACK - 0x38, 0x38}});
}

TEST_F(AnnouncementTest, DigitBuildLeavesTheGlyphAndColourAndBuildsTheDrawModes)
{
    for (uint32_t b : {0u, 1u})
        poke(digit_front(b) + 12, 0x0000ABCD);
    poke_byte(FLOW_BYTE, 1);
    snapshot_ram();
    run(DIGIT_BUILD);
    EXPECT_EQ(peek_byte(FLOW_BYTE), 0u);
    for (uint32_t b : {0u, 1u}) {
        const uint32_t p = digit_front(b);
        EXPECT_EQ(peek(p + 4), 0x65000000u);
        EXPECT_EQ(half(p + 8), 162);
        EXPECT_EQ(half(p + 10), 100);
        EXPECT_EQ(peek_half(p + 12), 0xABCDu);
        EXPECT_EQ(peek(p + 16), 0x00100008u);
        expect_back_copy(p, digit_back(b));
        EXPECT_EQ(peek(digit_mode(b) + 4), 0xE1000033u);
        EXPECT_EQ(peek(digit_mode(b) + 8), 0u);
    }
    // The range ends at 0x80093DB0, right behind the draw mode of buffer 1.
    expect_only_changed({{0x80093D38, 0x80093DB0 - 0x80093D38}, {FLOW_BYTE, 1}, {STACK - 0x30, 0x30}});
}

TEST_F(AnnouncementTest, BuildChoosesTheBandSchemeAndResetsThePanel)
{
    struct Case {
        uint32_t bout;
        uint32_t left;  // r, g, b of vertices 0 and 2
    };
    // With a limit of 4, bout 1 gives red and bout 4 gives cyan. Red is the low byte of the colour
    // word, so 0xFFFF00 means full green and blue.
    for (const Case c : {Case{1, 0x0000FF}, {4, 0xFFFF00}}) {
        SCOPED_TRACE(c.bout);
        // Stale values, so that the zeros checked below show a real reset.
        poke_byte(STATE, 3);
        poke_half(COUNTER, 77);
        poke_byte(CLEARED, 9);
        poke_byte(BOUT, c.bout);
        run(ANNOUNCE_BUILD);
        for (uint32_t b : {0u, 1u}) {
            const uint32_t q = band(b);
            EXPECT_EQ(peek_byte(q + 3), 8u);
            EXPECT_EQ(peek_byte(q + 7), 0x39u);
            EXPECT_EQ(peek(q + 4) & 0xFFFFFF, c.left);
            EXPECT_EQ(peek(q + 20) & 0xFFFFFF, c.left);
            // The right-hand vertices 1 and 3 start black, so the band fades from left to right.
            EXPECT_EQ(peek(q + 12) & 0xFFFFFF, 0u);
            EXPECT_EQ(peek(q + 28) & 0xFFFFFF, 0u);
            const int pos[] = {64, 92, 258, 92, 64, 124, 258, 124};
            for (uint32_t v = 0; v < 4; ++v) {
                EXPECT_EQ(half(q + 8 + 8 * v), pos[2 * v]);
                EXPECT_EQ(half(q + 10 + 8 * v), pos[2 * v + 1]);
            }
            EXPECT_EQ(peek(mode(b) + 4), 0xE1000033u);
            for (uint32_t k = 0; k < 4; ++k) {
                const uint32_t p = first_front(b, k);
                EXPECT_EQ(peek_byte(p + 7), 0x65u);
                EXPECT_EQ(half(p + 8), 96 + 8 * static_cast<int>(k));
                EXPECT_EQ(peek_byte(p + 12), letter_u("BOUT"[k]));
                expect_back_copy(p, first_back(b, k));
            }
            EXPECT_EQ(half(second_front(b, 0) + 8), 154);
        }
        // The two sweeps start at opposite ends and step in opposite directions, as 0xFF is -1 in
        // a byte.
        EXPECT_EQ(peek_byte(SWEEP_A), 0xFFu);
        EXPECT_EQ(peek_byte(SWEEP_B), 0u);
        EXPECT_EQ(peek_byte(STEP_A), 0xFFu);
        EXPECT_EQ(peek_byte(STEP_B), 1u);
        EXPECT_EQ(peek_byte(STATE), 0u);
        EXPECT_EQ(peek_half(COUNTER), 0u);
        EXPECT_EQ(peek_byte(CLEARED), 0u);
    }
}

TEST_F(AnnouncementTest, StepRunsItsTimelineInEitherScheme)
{
    // Bout 3 is built in red because the limit is 4, but the counter has reached 4 when the first
    // step runs, so the whole timeline uses the cyan scheme.
    for (uint32_t bout : {0u, 3u}) {
        const bool cyan = bout == 3;
        SCOPED_TRACE(bout);
        announce(bout);
        // Calls add up over both passes, so the sound is counted relative to this value.
        const size_t sounds = count(PLAY_SOUND);
        for (uint32_t n = 1; n <= 57; ++n) {
            const uint32_t b = n & 1;
            uint32_t result = 9;
            const auto linked = step(b, result);
            // The panel is linked up to call 53. Call 54 draws nothing and still returns 0, and
            // the result is 1 from call 55 on.
            EXPECT_EQ(result, n >= 55 ? 1u : 0u) << n;
            if (n >= 54) {
                EXPECT_TRUE(linked.empty()) << n;
                continue;
            }
            ASSERT_EQ(linked, expected_links(b, cyan)) << n;
            EXPECT_EQ(peek_byte(digit_front(b) + 12), 8 * (bout + 1));
            EXPECT_EQ(peek_byte(digit_back(b) + 13), 0xF0u);
            // A call shifts the back sprites of its own buffer by one pixel right and down. Eight
            // calls give buffer 0 four of them, from 96 to 100 and from 100 to 104, and the eighth
            // also plays the sound and moves on to state 1.
            if (n == 8) {
                EXPECT_EQ(half(first_back(0, 0) + 8), 100);
                EXPECT_EQ(half(first_back(0, 0) + 10), 104);
                EXPECT_EQ(half(second_back(0, 4) + 8), 190);
                EXPECT_EQ(half(digit_back(0) + 10), 104);
                EXPECT_EQ(count(PLAY_SOUND), sounds + 1);
                EXPECT_EQ(peek_byte(STATE), 1u);
            }
            // The left edge has gone down by 16 to 255 - 16 = 239 while the right edge has gone up
            // to 16. Green and blue are checked for cyan, as its red stays 0 on the left.
            if (n == 9) {  // j = 1
                EXPECT_EQ(peek_byte(band(1) + 4 + (cyan ? 1 : 0)), 239u);
                EXPECT_EQ(peek_byte(band(1) + 12 + (cyan ? 2 : 0)), 16u);
            }
            // After 16 steps the bytes wrap: 255 - 256 is -1, which is 255 again, and 256 becomes
            // 0, so step 17 repeats the values of step 1.
            if (n == 24 || n == 25) {  // j = 16, 17
                EXPECT_EQ(peek_byte(band(b) + 20 + (cyan ? 1 : 0)), n == 24 ? 255u : 239u);
                EXPECT_EQ(peek_byte(band(b) + 28), cyan ? 0u : (n == 24 ? 0u : 16u));
            }
            // The sides move out by 8 per step, from 64 to 56 and from 258 to 266, while top and
            // bottom close in.
            if (n == 26) {  // stretch c = 1
                EXPECT_EQ(half(band(0) + 8), 56);
                EXPECT_EQ(half(band(0) + 16), 266);
                EXPECT_EQ(half(band(0) + 10), 96);
                EXPECT_EQ(half(band(0) + 34), 120);
            }
            // At c = 9 the left side is 64 - 72 = -8 and the right 258 + 72 = 330. Buffer 1 still
            // holds the call before, 64 - 64 = 0.
            if (n == 34) {
                EXPECT_EQ(half(band(0) + 8), -8);
                EXPECT_EQ(half(band(0) + 32), 330);
                EXPECT_EQ(half(band(0) + 18), 104);
                EXPECT_EQ(half(band(0) + 26), 112);
                EXPECT_EQ(half(band(1) + 8), 0);
                EXPECT_EQ(peek_byte(STATE), 3u);
            }
            // Front letters go 14 pixels left of their built x and back letters 14 right: 96
            // becomes 82 and 110. The back row keeps the y of 104 it had reached.
            if (n == 35) {  // split c = 1
                for (uint32_t k = 0; k < 4; ++k) {
                    EXPECT_EQ(half(first_front(1, k) + 8), 82 + 8 * static_cast<int>(k));
                    EXPECT_EQ(half(first_back(1, k) + 8), 110 + 8 * static_cast<int>(k));
                    EXPECT_EQ(half(first_back(1, k) + 10), 104);
                }
                // Just the part shown in the current scheme splits; the hidden digit or second
                // word keeps its built x.
                if (cyan) {
                    EXPECT_EQ(half(second_front(1, 0) + 8), 140);
                    EXPECT_EQ(half(second_back(1, 4) + 8), 200);
                    EXPECT_EQ(half(digit_front(1) + 8), 162);
                } else {
                    EXPECT_EQ(half(digit_front(1) + 8), 140);
                    EXPECT_EQ(half(digit_back(1) + 8), 172);
                    EXPECT_EQ(half(second_front(1, 0) + 8), 154);
                }
            }
            // Top and bottom approach by one line each per step. At c = 17 they are 107 and 109,
            // two lines apart.
            if (n >= 49 && n <= 51) {  // c = 15..17
                EXPECT_EQ(half(band(b) + 10), 90 + static_cast<int>(n - 34));
                EXPECT_EQ(half(band(b) + 34), 126 - static_cast<int>(n - 34));
            }
            // At c = 18 both edges would meet at 108; the y of vertex 2 is 0 instead.
            if (n == 52) {
                EXPECT_EQ(half(band(b) + 26), 0);
            }
        }
        EXPECT_EQ(peek_byte(STATE), 4u);
        const auto sound = calls_to(PLAY_SOUND).back();
        EXPECT_EQ(sound.a[0], 3u);
        EXPECT_EQ(sound.a[1], 2u);
        EXPECT_EQ(sound.a[2], 14u);
    }
}

TEST_F(AnnouncementTest, SchemeIsReadAfreshAndTheDrawingUsesBufferOne)
{
    announce(2);  // red at the build, bout 3 of limit 4
    // The panel was built for a bout that was not the last. Lowering the limit to 3 afterwards
    // must change what the step links, so the choice cannot come from the build.
    poke_byte(LIMIT, 3);  // now the last bout
    uint32_t result = 0;
    snapshot_ram();
    EXPECT_EQ(step(1, result), expected_links(1, true));
    EXPECT_EQ(peek(ot_entry(1, 22)) & 0xFFFFFF, mode(1) & 0xFFFFFF);
    EXPECT_EQ(ot_entry(1, 22), 0x80084F70u);
    EXPECT_EQ(half(first_back(0, 0) + 8), 96);  // buffer 0 untouched
    // One call on buffer 1 moved its back letter by one pixel, from 96 to 97.
    EXPECT_EQ(half(first_back(1, 0) + 8), 97);
}

TEST_F(AnnouncementTest, AStateOfFiveOrMoreOnlyWritesTheDigitGlyphAndLinks)
{
    announce(1);
    // The table has five entries, so state 7 has no handler. The step must neither move anything
    // nor change the state, but it still sets the glyph and links the packets.
    poke_byte(STATE, 7);
    snapshot_ram();
    uint32_t result = 9;
    EXPECT_EQ(step(0, result), expected_links(0, false));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(peek_byte(digit_front(0) + 12), 16u);
    // The buffer index and the table entry are in the list because step() itself pokes them after
    // the snapshot.
    expect_only_changed({{digit_front(0) + 12, 2},
                         {digit_back(0) + 12, 2},
                         {ot_entry(0, 22), 4},
                         {0x800939E8, 0x80093D80 - 0x800939E8},  // tags of the linked packets
                         {BUFFER_INDEX, 4},
                         {STACK - 0x28, 0x28}});
    // The wide range allowed for the tags also covers the positions, so an unmoved back letter has
    // to be checked on its own.
    EXPECT_EQ(half(first_back(0, 0) + 8), 96);
    EXPECT_EQ(peek_byte(STATE), 7u);
}

TEST_F(AnnouncementTest, BoutCounterThirtyTwoWrapsTheDigitGlyph)
{
    // The counter becomes 32, and 32 * 8 = 256 leaves 0 in the u byte, the same glyph as digit 0.
    announce(31);
    uint32_t result = 0;
    step(0, result);
    EXPECT_EQ(peek_byte(digit_front(0) + 12), 0u);
}

} // namespace
