/*
 * Tests a two-row choice screen with a digit counting down from 9: one routine builds its packets
 * for both display buffers, the other runs a single frame. The fixture stubs the graphics, glyph
 * and sound calls, so the tests read packet fields straight from guest memory and take the link
 * order from the recorded calls. Frame tests start from running(), change a few variables or input
 * halfwords, then call frame(). The cursor, countdown, reference frame, state, exit byte and inset
 * live in GP-relative memory and carry over from one frame to the next.
 */
#include "flow_rig.h"

#include <map>
#include <string>

namespace {

using namespace flow_rig;

constexpr uint32_t G = GAME_RECORD;
constexpr uint32_t R0 = INPUT_RECORD_SIDE0, R1 = INPUT_RECORD_SIDE1;
constexpr uint32_t CURSOR = GP + GP_CURSOR, REFERENCE = GP + GP_REFERENCE, COUNTDOWN = GP + GP_COUNTDOWN,
                   SPARE = GP + GP_SCREEN_SPARE, STATE = GP + GP_SCREEN_STATE, INSET = GP + GP_INSET,
                   EXIT = GP + GP_EXIT, FRAME_COUNTER = GP + GP_FRAME_COUNTER, ROWS = GP + GP_CURSOR_ROWS;
// Two different values, so a packet given the other font's palette fails its check.
constexpr uint32_t LARGE_CLUT = 0x7F00, SMALL_CLUT = 0x7E00;

// Packets are laid out per buffer: eight of 0x14 bytes make the 0xA0 stride here, and eight of
// 0x10 make the 0x80 stride of the rows. The second row has the same room although it uses six or
// four.
uint32_t heading(uint32_t b, uint32_t k) { return HEADING_PACKETS + 0xA0 * b + 0x14 * k; }
uint32_t digit(uint32_t b) { return DIGIT_PACKETS + 0x14 * b; }
uint32_t row1(uint32_t b, uint32_t k) { return ROW1_PACKETS + 0x80 * b + 0x10 * k; }
uint32_t row2(uint32_t b, uint32_t k) { return ROW2_PACKETS + 0x80 * b + 0x10 * k; }
uint32_t small_mode(uint32_t b) { return SMALL_MODES + 12 * b; }
uint32_t large_mode(uint32_t b) { return LARGE_MODES + 12 * b; }
uint32_t gradient(uint32_t b) { return GRADIENT_PACKETS + 0x24 * b; }
uint32_t box(uint32_t b) { return CURSOR_PACKETS + 0x18 * b; }
uint32_t entry20(uint32_t b) { return OT_ENTRY_20 + DISPLAY_BUFFER_BYTES * b; }
// Coordinates are stored as halfwords and can go below zero, so 0xFFFE has to read as -2.
int16_t sh16(uint32_t v) { return static_cast<int16_t>(v); }

class CountdownTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        stub_result(GET_GAME_RECORD, G);
        for (uint32_t a : {SET_GOURAUD_QUAD, SET_SPRITE, SET_SPRITE_8, SET_FLAT_QUAD, SET_SEMI_TRANSPARENT,
                           SET_RAW_TEXTURE, SET_DRAW_MODE, PLACE_SPRITE, PLAY_SOUND, LINK_PRIMITIVE})
            stub(a, {});
        // Both results carry a bit above the low halfword. The build test expects 0x33 and 0x0B to
        // reach SET_DRAW_MODE, so the routine must drop the upper half.
        stub(TEXTURE_PAGE, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A1] == 1 ? 0x10033 : 0x1000B; }, {}, {}, false});
        glyph(LARGE_GLYPH, 0x41, 0xE0);
        glyph(DIGIT_GLYPH, 0, 0xF0);
        glyph(SMALL_GLYPH, 0x41, 0xF6);
        stub(KEY_VALUE, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] == KEY_LARGE_CLUT ? LARGE_CLUT : SMALL_CLUT; },
                         {},
                         {},
                         false});
        poke_string(HEADING_TEXT, "ABCDEFGH");
        poke_string(GP + GP_SIX_LETTERS, "IJKLMN");
        poke_string(GP + GP_FOUR_LETTERS, "OPQR");
        // The top y of the cursor box for each row, 16 apart like the box's height.
        poke_half(ROWS, 140);
        poke_half(ROWS + 2, 156);
        poke(FRAME_COUNTER, 1000);
    }
    // Stubs a glyph look-up that writes texture u through A1 and v through A2. Cells are 8 wide,
    // counted from base: with base 0x41 the letter C gives 16, and with base 0 the digit 9 gives
    // 72.
    void glyph(uint32_t address, uint32_t base, uint32_t v)
    {
        stub(address, {[base, v](CPUState& c) {
                           poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] & 0xFF) - base) * 8);
                           poke_byte(c.gpr[psx::A2], v);
                       },
                       {},
                       {},
                       false});
    }
    // A running screen as the build leaves it.
    void running(uint32_t mode = 3)
    {
        poke_byte(G + REC_MODE, mode);
        poke_byte(CURSOR, 0);
        // With the frame counter at 1000 the difference is -1, which is no multiple of 130, so no
        // tick disturbs tests about other things.
        poke(REFERENCE, 1000 + 1); // no period boundary
        poke_half(COUNTDOWN, 9);
        poke_byte(STATE, 1);
        poke(INSET, 0);
        poke_byte(EXIT, 0);
        for (uint32_t r : {R0, R1})
            for (int16_t o : {int16_t(4), int16_t(0x10), int16_t(0x12), IR_COMPUTER})
                poke_half(r + o, 0);
    }
    uint32_t frame()
    {
        // Clearing first keeps order(), links() and sounds() to this one frame.
        calls.clear();
        return run(COUNTDOWN_FRAME, {R0, R1});
    }
    // Checks the fixed arguments of each sound call and returns only the third, the sound number.
    std::vector<uint32_t> sounds() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(PLAY_SOUND)) {
            EXPECT_EQ(c.a[0], 3u);
            EXPECT_EQ(c.a[1], 2u);
            EXPECT_EQ(c.a[3], 0x40u);
            out.push_back(c.a[2]);
        }
        return out;
    }
    // The linked packets in call order; the ordering-table entry in the first argument is checked
    // separately.
    std::vector<uint32_t> links() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(LINK_PRIMITIVE))
            out.push_back(c.a[1]);
        return out;
    }
};

TEST_F(CountdownTest, BuildFillsBothBuffersAndTheVariables)
{
    for (uint32_t mode : {1u, 3u}) {
        calls.clear();
        poke_byte(G + REC_MODE, mode);
        // Filled with junk first, so a zero afterwards proves that the build wrote it.
        for (uint32_t a : {CURSOR, SPARE, EXIT})
            poke_byte(a, 0x5A);
        poke_byte(STATE, 9);
        poke(INSET, 77);
        run(COUNTDOWN_BUILD);
        EXPECT_EQ(peek_byte(CURSOR), 0u);
        EXPECT_EQ(peek_byte(SPARE), 0u);
        EXPECT_EQ(peek_half(COUNTDOWN), 9u);
        EXPECT_EQ(peek(REFERENCE), 1000u);
        EXPECT_EQ(peek_byte(STATE), 1u);
        EXPECT_EQ(peek(INSET), 0u);
        EXPECT_EQ(peek_byte(EXIT), 0u);

        // A packet with no call for a flag reads as 0 here, so the gradient's (1, 0) does not
        // require an explicit raw-texture call.
        std::map<uint32_t, std::pair<uint32_t, uint32_t>> flags; // packet -> (semi, raw)
        for (const Call& c : calls_to(SET_SEMI_TRANSPARENT))
            flags[c.a[0]].first = c.a[1];
        for (const Call& c : calls_to(SET_RAW_TEXTURE))
            flags[c.a[0]].second = c.a[1];
        const uint32_t second = mode == 1 ? 6 : 4;
        const std::string second_text = mode == 1 ? "IJKLMN" : "OPQR";
        // Both texts are centred on x = 160: six letters from 136 span 48 pixels, four from 144
        // span 32.
        const uint32_t second_x = mode == 1 ? 136 : 144;
        // Per buffer, eight heading letters and the digit use the sized sprite; the two rows use
        // the 8-pixel one.
        EXPECT_EQ(count(SET_SPRITE), 2u * 9);
        EXPECT_EQ(count(SET_SPRITE_8), 2u * (8 + second));
        for (uint32_t b = 0; b < 2; ++b) {
            const uint32_t g = gradient(b);
            // Only the first and last corners are green, the other two black.
            const uint32_t colours[4][3] = {{0, 0xFF, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0xFF, 0}};
            const int16_t xy[4][2] = {{0, 0}, {320, 0}, {0, 240}, {320, 240}};
            for (uint32_t v = 0; v < 4; ++v) {
                for (uint32_t i = 0; i < 3; ++i)
                    EXPECT_EQ(peek_byte(g + 4 + 8 * v + i), colours[v][i]) << b << " vertex " << v;
                EXPECT_EQ(sh16(peek_half(g + 8 + 8 * v)), xy[v][0]);
                EXPECT_EQ(sh16(peek_half(g + 0xA + 8 * v)), xy[v][1]);
            }
            EXPECT_EQ(flags[g], std::make_pair(1u, 0u));
            const uint32_t d = digit(b);
            EXPECT_EQ((std::vector<uint32_t>{peek_half(d + 8), peek_half(d + 0xA), peek_byte(d + 0xC), peek_byte(d + 0xD),
                                             peek_half(d + 0xE), peek_half(d + 0x10), peek_half(d + 0x12)}),
                      (std::vector<uint32_t>{204, 112, 72, 0xF0, LARGE_CLUT, 8, 16}));
            EXPECT_EQ(flags[d], std::make_pair(0u, 1u));
            const uint32_t q = box(b);
            EXPECT_EQ((std::vector<uint32_t>{peek_byte(q + 4), peek_byte(q + 5), peek_byte(q + 6)}),
                      (std::vector<uint32_t>{0, 0, 0xFF}));
            // Corners run top left, top right, bottom left, bottom right; the box starts on row 0,
            // from y 140 to 156.
            EXPECT_EQ((std::vector<uint32_t>{peek_half(q + 8), peek_half(q + 0xA), peek_half(q + 0xC), peek_half(q + 0xE),
                                             peek_half(q + 0x10), peek_half(q + 0x12), peek_half(q + 0x14),
                                             peek_half(q + 0x16)}),
                      (std::vector<uint32_t>{120, 140, 200, 140, 120, 156, 200, 156}));
            EXPECT_EQ(flags[q], std::make_pair(1u, 1u));
            for (uint32_t k = 0; k < 8; ++k) {
                // The heading and first row both use A to H, so letter k sits at u = 8 * k.
                const uint32_t h = heading(b, k), r = row1(b, k), u = 8 * k;
                EXPECT_EQ((std::vector<uint32_t>{peek_half(h + 8), peek_half(h + 0xA), peek_byte(h + 0xC), peek_byte(h + 0xD),
                                                 peek_half(h + 0xE), peek_half(h + 0x10), peek_half(h + 0x12)}),
                          (std::vector<uint32_t>{108 + 8 * k, 112, u, 0xE0, LARGE_CLUT, 8, 16}))
                    << b << " heading " << k;
                EXPECT_EQ((std::vector<uint32_t>{peek_half(r + 8), peek_half(r + 0xA), peek_byte(r + 0xC), peek_byte(r + 0xD),
                                                 peek_half(r + 0xE)}),
                          (std::vector<uint32_t>{128 + 8 * k, 144, u, 0xF6, SMALL_CLUT}))
                    << b << " row " << k;
                EXPECT_EQ(flags[h], std::make_pair(0u, 1u));
                EXPECT_EQ(flags[r], std::make_pair(0u, 1u));
            }
            for (uint32_t k = 0; k < second; ++k) {
                const uint32_t r = row2(b, k);
                EXPECT_EQ((std::vector<uint32_t>{peek_half(r + 8), peek_half(r + 0xA), peek_byte(r + 0xC), peek_byte(r + 0xD),
                                                 peek_half(r + 0xE)}),
                          (std::vector<uint32_t>{second_x + 8 * k, 160, uint32_t(second_text[k] - 'A') * 8, 0xF6, SMALL_CLUT}))
                    << b << " second row " << k;
                EXPECT_EQ(flags[r], std::make_pair(0u, 1u));
            }
        }
        const std::vector<Call> pages = calls_to(TEXTURE_PAGE), modes = calls_to(SET_DRAW_MODE);
        ASSERT_EQ(pages.size(), 4u);
        ASSERT_EQ(modes.size(), 4u);
        // For each buffer the large font's draw mode is set before the small one's, so even calls
        // are large and i / 2 is the buffer.
        for (uint32_t i = 0; i < 4; ++i) {
            const bool large = i % 2 == 0;
            EXPECT_EQ((std::vector<uint32_t>{pages[i].a[0], pages[i].a[1], pages[i].a[2], pages[i].a[3]}),
                      large ? (std::vector<uint32_t>{0, 1, 192, 480}) : (std::vector<uint32_t>{0, 0, 704, 246}));
            EXPECT_EQ((std::vector<uint32_t>{modes[i].a[0], modes[i].a[1], modes[i].a[2], modes[i].a[3], modes[i].stack[0]}),
                      (std::vector<uint32_t>{large ? large_mode(i / 2) : small_mode(i / 2), 0, 0, large ? 0x33u : 0x0Bu, 0}));
        }
        // Building only prepares packets; linking them is left to the frame routine.
        EXPECT_EQ(count(LINK_PRIMITIVE), 0u);
    }
}

TEST_F(CountdownTest, RunningFrameLinksTheScreenIntoEntry20)
{
    // Mode 2 shows the four-letter row just as mode 3 does; only mode 1 has six letters.
    for (uint32_t mode : {1u, 2u}) {
        for (uint32_t b : {0u, 1u}) {
            running(mode);
            poke(BUFFER_INDEX, b);
            poke_half(COUNTDOWN, 7);
            poke_byte(CURSOR, 1);
            EXPECT_EQ(frame(), 0u);
            std::vector<uint32_t> want;
            for (uint32_t k = 0; k < 8; ++k)
                want.push_back(heading(b, k));
            want.insert(want.end(), {digit(b), large_mode(b)});
            for (uint32_t k = 0; k < 8; ++k)
                want.push_back(row1(b, k));
            for (uint32_t k = 0; k < (mode == 1 ? 6u : 4u); ++k)
                want.push_back(row2(b, k));
            // Each draw mode is linked after the sprites that use its font, and the gradient comes
            // last of all. This order is part of the result, so links() is compared as a sequence
            // and not as a set.
            want.insert(want.end(), {box(b), small_mode(b), gradient(b)});
            EXPECT_EQ(links(), want) << mode << " " << b;
            for (const Call& c : calls_to(LINK_PRIMITIVE))
                EXPECT_EQ(c.a[0], entry20(b));
            // The digit's packet is updated before anything is linked.
            const std::vector<uint32_t> head = {GET_GAME_RECORD, DIGIT_GLYPH, PLACE_SPRITE, LINK_PRIMITIVE};
            const std::vector<uint32_t> all = order();
            ASSERT_GE(all.size(), 4u);
            EXPECT_EQ(std::vector<uint32_t>(all.begin(), all.begin() + 4), head);
            // Cursor 1 takes the second row's y, so the box runs from 156 to 172; countdown 7
            // gives u = 56.
            EXPECT_EQ((std::vector<uint32_t>{peek_half(box(b) + 8), peek_half(box(b) + 0xA), peek_half(box(b) + 0x14),
                                             peek_half(box(b) + 0x16)}),
                      (std::vector<uint32_t>{120, 156, 200, 172}));
            EXPECT_EQ(peek_byte(digit(b) + 0xC), 56u);
            EXPECT_EQ(peek_byte(digit(b) + 0xD), 0xF0u);
            EXPECT_TRUE(sounds().empty());
        }
    }
}

TEST_F(CountdownTest, PeriodBoundariesEvery130FramesFromTheReference)
{
    struct Case {
        uint32_t reference;
        bool tick;
    };
    // The counter is 1000, so differences of 0, 130, -130 and 260 tick while 1 and 129 either way
    // do not. The reference ahead at 1130 needs a signed remainder: as an unsigned number, -130 is
    // not a multiple of 130.
    for (const Case& c : {Case{1000, true}, Case{870, true}, Case{1130, true}, Case{740, true}, Case{999, false},
                          Case{1001, false}, Case{871, false}, Case{1129, false}}) {
        running();
        poke(REFERENCE, c.reference);
        EXPECT_EQ(frame(), 0u);
        EXPECT_EQ(sounds(), c.tick ? std::vector<uint32_t>{SOUND_TICK} : std::vector<uint32_t>{}) << c.reference;
        // The tick lowers the countdown before the digit is updated, so the same frame already
        // shows 8. The reference is left alone, and later ticks follow from its multiples.
        EXPECT_EQ(peek_half(COUNTDOWN), c.tick ? 8u : 9u);
        EXPECT_EQ(peek_byte(digit(0) + 0xC), c.tick ? 64u : 72u);
        EXPECT_EQ(peek(REFERENCE), c.reference);
    }
}

TEST_F(CountdownTest, RunningOutByItselfEndsAfterThreeFrames)
{
    running();
    poke_half(COUNTDOWN, 0);
    poke(REFERENCE, 1000);
    std::vector<uint32_t> results, states;
    // Only the first of these frames is a period boundary. It finds the countdown at 0 and moves
    // the state from 1 to 2 instead of lowering it further; after that the state rises by one each
    // frame. A frame that begins with state 4 or more returns 2, which happens first at f = 3.
    for (uint32_t f = 0; f < 6; ++f) {
        poke(FRAME_COUNTER, 1000 + f);
        results.push_back(frame());
        states.push_back(peek_byte(STATE));
        EXPECT_TRUE(links().empty()) << f;
        EXPECT_EQ(peek_half(COUNTDOWN), 0u);
        EXPECT_EQ(peek_byte(digit(0) + 0xC), 0u);
        // The end sound repeats on each frame that returns 2, since nothing here stops the caller
        // from running on.
        if (f >= 3) {
            EXPECT_EQ(sounds(), std::vector<uint32_t>{SOUND_END}) << f;
        }
    }
    EXPECT_EQ(results, (std::vector<uint32_t>{0, 0, 0, 2, 2, 2}));
    EXPECT_EQ(states, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7}));
    // a period in the end delay sets the state back to 2
    poke_byte(STATE, 3);
    poke(REFERENCE, 1000 + 6);
    poke(FRAME_COUNTER, 1000 + 6);
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(peek_byte(STATE), 2u);
}

// Covers the two uses of the buttons, where a held 0x40 chooses the cursor's row and a new press
// in the low half hurries the countdown, and which of them wins.
TEST_F(CountdownTest, ChoicesAndHurrying)
{
    struct Side {
        uint16_t held, new_low, computer;
    };
    struct Case {
        Side s0, s1;
        uint8_t cursor, mode;
        uint16_t countdown;
        uint32_t result;
        uint8_t exit_after;
        uint16_t countdown_after;
        bool hurried; // reference moved to the frame counter
        bool linked;
    };
    // Choosing row 0 sets the exit byte to 0x80 and still draws; choosing row 1 returns 1 or 2 at
    // once and links nothing. Held 0xBF has each low bit except 0x40 and chooses nothing. A side
    // with its computer flag set can neither choose nor hurry, but does not block the other side.
    // Hurrying at countdown 0 returns 2 without the end delay. In the last case both happen, and
    // the choice wins: the countdown stays 9.
    for (const Case& c : {
             Case{{0x40, 0, 0}, {0, 0, 0}, 0, 3, 9, 0, 0x80, 9, false, true},
             Case{{0, 0, 0}, {0x40, 0, 0}, 0, 3, 9, 0, 0x80, 9, false, true},
             Case{{0x40, 0, 0}, {0, 0, 0}, 1, 1, 9, 1, 0, 9, false, false},
             Case{{0, 0, 0}, {0x40, 0, 0}, 1, 2, 9, 2, 0, 9, false, false},
             Case{{0x40, 0, 1}, {0, 0, 0}, 1, 2, 9, 0, 0, 9, false, true},
             Case{{0x40, 0, 1}, {0x40, 0, 1}, 1, 2, 9, 0, 0, 9, false, true},
             Case{{0xBF, 0, 0}, {0, 0, 0}, 0, 3, 9, 0, 0, 9, false, true},
             Case{{0, 1, 0}, {0, 0, 0}, 0, 3, 9, 0, 0, 8, true, true},
             Case{{0, 0, 0}, {0, 0x8000, 0}, 0, 3, 9, 0, 0, 8, true, true},
             Case{{0, 1, 1}, {0, 0, 0}, 0, 3, 9, 0, 0, 9, false, true},
             Case{{0, 1, 1}, {0, 1, 0}, 0, 3, 9, 0, 0, 8, true, true},
             Case{{0, 1, 0}, {0, 0, 0}, 0, 3, 0, 2, 0, 0, true, false},
             Case{{0x40, 1, 0}, {0, 1, 0}, 0, 3, 9, 0, 0x80, 9, false, true},
         }) {
        running(c.mode);
        poke(FRAME_COUNTER, 5000);
        // One ahead of the counter: no tick, yet different enough to show when hurrying moves the
        // reference to 5000. From there the next period is measured from the press.
        poke(REFERENCE, 5001);
        poke_byte(CURSOR, c.cursor);
        poke_half(COUNTDOWN, c.countdown);
        poke_half(R0 + 4, c.s0.held);
        poke_half(R0 + 0x12, c.s0.new_low);
        poke_half(R0 + IR_COMPUTER, c.s0.computer);
        poke_half(R1 + 4, c.s1.held);
        poke_half(R1 + 0x12, c.s1.new_low);
        poke_half(R1 + IR_COMPUTER, c.s1.computer);
        const std::string at = std::to_string(c.s0.held) + "/" + std::to_string(c.s1.held) + " low " +
                               std::to_string(c.s0.new_low) + "/" + std::to_string(c.s1.new_low) + " cursor " +
                               std::to_string(c.cursor) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(frame(), c.result) << at;
        EXPECT_EQ(peek_byte(EXIT), c.exit_after) << at;
        EXPECT_EQ(peek_half(COUNTDOWN), c.countdown_after) << at;
        EXPECT_EQ(peek(REFERENCE), c.hurried ? 5000u : 5001u) << at;
        EXPECT_EQ(peek_byte(STATE), 1u) << at;
        EXPECT_EQ(links().empty(), !c.linked) << at;
        EXPECT_TRUE(sounds().empty()) << at;
    }
}

// Once row 0 is chosen the exit byte counts up from 0x80, one per frame, and result 3 begins when
// it reaches 0x84.
TEST_F(CountdownTest, ExitDelayAfterTheFirstRow)
{
    running();
    poke_half(R0 + 4, 0x40);
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(peek_byte(EXIT), 0x80u);
    std::vector<uint32_t> results;
    for (uint32_t f = 0; f < 5; ++f) {
        poke_half(R1 + 0x10, 0x1000); // presses change nothing now
        // Taken anew each time, after the input is poked, so the comparison covers this frame
        // alone: just the exit byte and the routine's 0x38 bytes of stack may change.
        snapshot_ram();
        results.push_back(frame());
        // No sound, glyph or link call is made during the delay, so the screen's packets are not
        // linked any more.
        EXPECT_EQ(order(), std::vector<uint32_t>{GET_GAME_RECORD}) << f;
        expect_only_changed({{EXIT, 1}, {STACK - 0x38, 0x38}});
        EXPECT_EQ(peek_byte(EXIT), 0x81u + f);
    }
    EXPECT_EQ(results, (std::vector<uint32_t>{0, 0, 0, 3, 3}));
}

TEST_F(CountdownTest, CursorMovesForEitherSideAndTwoPressesCancel)
{
    struct Case {
        uint16_t high0, high1, computer0, computer1;
        uint8_t cursor_after;
        size_t sounds;
    };
    // Bits 0x1000 and 0x4000 each flip the cursor, but one side flips it only once even with both
    // set (0x5000). When both sides press, it flips twice and ends on row 0 with two sounds. The
    // computer flag does not matter here, unlike for choosing. 0x0FFF and 0xA000 together are all
    // the other bits, and none of them moves it.
    for (const Case& c : {Case{0x1000, 0, 0, 0, 1, 1}, Case{0, 0x4000, 0, 0, 1, 1}, Case{0x5000, 0, 0, 0, 1, 1},
                          Case{0x1000, 0x4000, 0, 0, 0, 2}, Case{0x1000, 0, 1, 0, 1, 1}, Case{0x0FFF, 0xA000, 0, 0, 0, 0},
                          Case{0, 0x1000, 0, 1, 1, 1}}) {
        running();
        poke_half(R0 + 0x10, c.high0);
        poke_half(R1 + 0x10, c.high1);
        poke_half(R0 + IR_COMPUTER, c.computer0);
        poke_half(R1 + IR_COMPUTER, c.computer1);
        EXPECT_EQ(frame(), 0u);
        EXPECT_EQ(peek_byte(CURSOR), c.cursor_after) << c.high0 << " " << c.high1;
        EXPECT_EQ(sounds(), std::vector<uint32_t>(c.sounds, SOUND_CURSOR));
        // The box follows in the same frame, so the cursor is handled before the box is placed.
        EXPECT_EQ(peek_half(box(0) + 0xA), c.cursor_after ? 156u : 140u);
    }
}

TEST_F(CountdownTest, GradientInsetRunsTo322ThenStartsOver)
{
    running();
    // Two steps below the wrap: the inset grows by 2 a frame, and 322 is still drawn but stored as
    // 0.
    poke(INSET, 318);
    struct Expect {
        uint32_t stored;
        int16_t drawn;
    };
    std::vector<Expect> got;
    for (uint32_t f = 0; f < 4; ++f) {
        // Each frame updates the gradient of its own buffer, so the packet to read alternates with
        // f.
        poke(BUFFER_INDEX, f & 1);
        frame();
        const uint32_t g = gradient(f & 1);
        got.push_back({peek(INSET), sh16(peek_half(g + 8))});
        EXPECT_EQ(sh16(peek_half(g + 0xA)), got.back().drawn);
        // The last corner moves inwards by the same amount; at inset 322 it has crossed over to
        // (-2, -82), hence the signed read.
        EXPECT_EQ(sh16(peek_half(g + 0x20)), 320 - got.back().drawn);
        EXPECT_EQ(sh16(peek_half(g + 0x22)), 240 - got.back().drawn);
    }
    const std::vector<std::pair<uint32_t, int16_t>> want = {{320, 320}, {0, 322}, {2, 2}, {4, 4}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].stored, want[i].first) << i;
        EXPECT_EQ(got[i].drawn, want[i].second) << i;
    }
}

} // namespace
