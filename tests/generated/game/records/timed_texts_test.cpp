/*
 * Exercises texts that show for a limited number of frames: pop-ups that follow a point, and typed
 * texts revealed letter by letter. A set routine copies a string into a slot and loads the slot's
 * timer. Each draw then links the slot's draw mode and glyphs into the current buffer's entry and
 * takes one off the timer, and at timer 0 it links nothing. The fixture supplies the text length
 * routine and the view position, and set_buffer has to pick the buffer whose entry a test
 * inspects.
 */
#include "text_rig.h"

#include <ostream>

namespace text_rig {

// Declared outside the unnamed namespace so that googletest can find it by argument-dependent
// lookup when it prints a mismatch.
std::ostream& operator<<(std::ostream& o, const Glyph& g)
{
    // Without the casts the 8-bit u and v would print as characters.
    return o << "(" << g.x << ", " << g.y << ", " << int(g.u) << ", " << int(g.v) << ")";
}

namespace {

constexpr uint32_t SET_POPUP = 0x80029CD0, DRAW_POPUP = 0x80029ADC, CLEAR_POPUPS = 0x80029ACC, SET_TYPED = 0x800297D0,
                   DRAW_TYPED = 0x800295A8;
constexpr uint32_t TEXT = 0x80100000;
// These are bases of one byte per slot, so + 1 addresses slot 1.
constexpr uint32_t POPUP_TIMER = GameRoutineTest::GP + POPUP_TIMER_GP, TYPED_TIMER = GameRoutineTest::GP + TYPED_TIMER_GP,
                   TYPED_COUNTER = GameRoutineTest::GP + TYPED_COUNTER_GP, TYPED_LENGTH = GameRoutineTest::GP + TYPED_LENGTH_GP;

class TimedTextTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        stub(TEXT_LENGTH, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(peek_string(c.gpr[psx::A0]).size()); },
                           {}, {}, false});
        // Positions carry 8 fraction bits, so the view sits at (160, 16).
        poke_words(VIEW_X, {0xA000, 0x1000});
    }
    void set(uint32_t routine, const std::string& text, uint32_t time, uint32_t slot)
    {
        poke_string(TEXT, text);
        ctx.gpr[psx::A0] = TEXT;
        ctx.gpr[psx::A1] = time;
        ctx.gpr[psx::A2] = slot;
        ASSERT_EQ(call(routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
    void draw_popup(uint32_t side, uint32_t x, uint32_t y)
    {
        ctx.gpr[psx::A0] = side;
        ctx.gpr[psx::A1] = x;
        ctx.gpr[psx::A2] = y;
        ASSERT_EQ(call(DRAW_POPUP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
    void draw_typed(uint32_t slot)
    {
        // Both entries are emptied so that the chain shows this draw alone; draw_popup doesn't do
        // this, and its callers clear the entry where it matters.
        poke(text_entry(0), END);
        poke(text_entry(1), END);
        ctx.gpr[psx::A0] = slot;
        ASSERT_EQ(call(DRAW_TYPED), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
};

TEST_F(TimedTextTest, APopUpFollowsThePointAndCountsDown)
{
    set(SET_POPUP, "KO", 2, 1);
    // Slots lie 9 bytes apart, room for eight characters and the terminator.
    EXPECT_EQ(peek_string(POPUP_SLOTS + 9), "KO");
    EXPECT_EQ(peek_byte(POPUP_TIMER + 1), 2u);
    set_buffer(1);
    draw_popup(1, 0xA000, 0x8000);
    EXPECT_EQ(peek_byte(POPUP_TIMER + 1), 1u);
    EXPECT_EQ(chain(text_entry(1)), (std::vector<uint32_t>{popup_mode(1, 1), popup_glyph(1, 1, 1), popup_glyph(1, 0, 1)}));
    EXPECT_EQ(chain(text_entry(0)), std::vector<uint32_t>{});
    // Screen position is point minus view minus (20, 48): x = 160 - 160 - 20 = -20 and y = 128 -
    // 16 - 48 = 64. The column of 'K' is 10 * 8 = 80.
    EXPECT_EQ(glyph(popup_glyph(1, 0, 1)), (Glyph{-20, 64, 80, 0xF6}));
    EXPECT_EQ(glyph(popup_glyph(1, 1, 1)), (Glyph{-12, 64, 112, 0xF6}));

    set_buffer(0);
    draw_popup(1, static_cast<uint32_t>(-0x180), 0x8000);  // -1.5 loses its fraction towards zero
    // An arithmetic shift would round -1.5 to -2 and put the glyph one pixel further left than the
    // -181 expected here.
    EXPECT_EQ(glyph(popup_glyph(1, 0, 0)).x, -1 - 160 - 20);
    EXPECT_EQ(peek_byte(POPUP_TIMER + 1), 0u);
    poke(text_entry(0), END);
    draw_popup(1, 0xA000, 0x8000);
    EXPECT_EQ(chain(text_entry(0)), std::vector<uint32_t>{}) << "timer 0: not even the draw mode";
}

TEST_F(TimedTextTest, AnEmptyPopUpLinksOnlyItsDrawMode)
{
    set(SET_POPUP, "", 5, 0);
    set_buffer(0);
    draw_popup(0, 0, 0);
    EXPECT_EQ(chain(text_entry(0)), std::vector<uint32_t>{popup_mode(0, 0)});
    EXPECT_EQ(peek_byte(POPUP_TIMER), 4u);
}

TEST_F(TimedTextTest, ClearingStopsBothPopUpsOnly)
{
    poke_byte(POPUP_TIMER, 3);
    poke_byte(POPUP_TIMER + 1, 4);
    poke_byte(TYPED_TIMER, 5);
    snapshot_ram();
    ASSERT_EQ(call(CLEAR_POPUPS), Outcome::RETURNED);
    EXPECT_EQ(peek_half(POPUP_TIMER), 0u);
    EXPECT_EQ(peek_byte(TYPED_TIMER), 5u);
    // Stopping a pop-up means timer 0 and no more; its text stays in the slot.
    expect_only_changed({{POPUP_TIMER, 2}});
}

TEST_F(TimedTextTest, ATypedTextIsRevealedOneCharacterAFrame)
{
    // A stale counter shows that setting a text restarts the reveal.
    poke_byte(TYPED_COUNTER, 9);
    set(SET_TYPED, "ABC", 10, 0);
    EXPECT_EQ(peek_byte(TYPED_LENGTH), 3u);
    EXPECT_EQ(peek_byte(TYPED_COUNTER), 0u);
    EXPECT_EQ(peek_string(TYPED_SLOTS), "ABC");
    set_buffer(1);
    // A time of 10 gives ten visible frames, and the eleventh draw links nothing.
    for (uint32_t frame = 1; frame <= 11; ++frame) {
        draw_typed(0);
        if (frame == 11) {
            EXPECT_EQ(chain(text_entry(1)), std::vector<uint32_t>{});
            break;
        }
        ASSERT_EQ(chain(text_entry(1)),
                  (std::vector<uint32_t>{typed_mode(0, 1), typed_glyph(0, 2, 1), typed_glyph(0, 1, 1), typed_glyph(0, 0, 1)}));
        // All three glyphs are linked from the first frame, and those not yet revealed share the
        // newest position. In frame 2, c is 1, so A stands at 32 and both B and C at 40; from
        // frame 3 on the text is spread out at 32, 40 and 48.
        const uint32_t c = frame - 1;
        for (uint32_t i = 0; i < 3; ++i) {
            const Glyph g = glyph(typed_glyph(0, i, 1));
            EXPECT_EQ(g, (Glyph{static_cast<int16_t>(32 + 8 * std::min(i, c)), 198, static_cast<uint8_t>(8 * i), 0xE0}))
                << frame << " " << i;
        }
        EXPECT_EQ(peek_byte(TYPED_TIMER), 10 - frame);
        EXPECT_EQ(peek_byte(TYPED_COUNTER), frame);
    }
}

TEST_F(TimedTextTest, TypedTextEdges)
{
    set(SET_TYPED, "AB", 256, 1);  // stored modulo 256: not shown
    EXPECT_EQ(peek_byte(TYPED_TIMER + 1), 0u);
    draw_typed(1);
    EXPECT_EQ(chain(text_entry(0)), std::vector<uint32_t>{});

    set(SET_TYPED, "", 2, 1);
    set_buffer(0);
    draw_typed(1);
    EXPECT_EQ(chain(text_entry(0)), std::vector<uint32_t>{typed_mode(1, 0)});
    EXPECT_EQ(peek_byte(TYPED_TIMER + 1), 1u);
    // The counter advances by frames and isn't held at the length, which is 0 here.
    EXPECT_EQ(peek_byte(TYPED_COUNTER + 1), 1u);
    EXPECT_EQ(peek_byte(TYPED_LENGTH + 1), 0u);
}

TEST_F(TimedTextTest, TheSlotCopyHasNoBound)
{
    poke_byte(POPUP_SLOTS + 9, 'X');
    set(SET_POPUP, "ABCDEFGHIJ", 1, 0);  // ten characters run into slot 1
    EXPECT_EQ(peek_string(POPUP_SLOTS + 9), "J");
}

} // namespace
} // namespace text_rig
