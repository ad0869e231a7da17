/*
 * Runs the whole OPTION_MENU loop in one call, with input, sound and display stubbed, and checks
 * cursor moves, value changes, closing and reset. open() loads a list of passes; on each pass the
 * MAP_INPUT_RECORDS stub writes the next pair of halves into R0, and the TEXT_FRAME_STEP stub
 * records the cursor and option bytes before that input acts. The effect of pass n therefore shows
 * in seen[n + 1]. Once the script runs out the stub presses 0x0010, which closes the menu and ends
 * the loop.
 */
#include "options_rig.h"

#include <array>
#include <vector>

namespace {

using namespace options_rig;

constexpr uint32_t R0 = 0x80088DE0, R1 = 0x80088F08, STATE = 0x80096298;

// The tests move the cursor and change values through e, and close the menu through p.
struct Pass {
    uint32_t e;  // r0 + 0x10
    uint32_t p;  // r0 + 0x0E
};

class MenuDriverTest : public OptionsTest {
protected:
    std::vector<Pass> script;
    size_t maps = 0;
    // cursor and option bytes seen at the start of each pass
    std::vector<std::array<int, 5>> seen;

    void SetUp() override
    {
        OptionsTest::SetUp();
        // Items 4 and 5 share the last block, so six items use five blocks.
        text_words(ITEM_TABLE, {ITEM_BLOCKS[0], ITEM_BLOCKS[1], ITEM_BLOCKS[2], ITEM_BLOCKS[3], ITEM_BLOCKS[4],
                                ITEM_BLOCKS[4]});
        stub_result(GAME_STATE_GET, STATE);
        for (uint32_t a : {BUILD_MENU_SCREEN, PRESENT_MENU_FRAME, READ_INPUT_RECORDS, PLAY_SOUND, LOADER_STEP, MESSAGE_TEXT})
            stub(a, {});
        stub_result(RESET_HELD, 0);
        // A type with low bits set keeps MESSAGE_TEXT from being called; one test below changes
        // it.
        poke_byte(STATE + 0x25, 0x41);
        stub(TEXT_FRAME_STEP, {[this](CPUState&) {
                                   std::array<int, 5> s{};
                                   // Index 0 is the cursor and 1 to 4 are the option bytes that
                                   // follow it. Signed reading keeps a cursor of -1 visible as -1.
                                   for (uint32_t i = 0; i < 5; ++i)
                                       s[i] = static_cast<int8_t>(peek_byte(CURSOR + i));
                                   seen.push_back(s);
                               },
                               {},
                               {},
                               false});
        // the mapping writes the pass's scripted halves; past the script: close with 0x0010
        stub(MAP_INPUT_RECORDS, {[this](CPUState&) {
                                     const Pass p = maps < script.size() ? script[maps] : Pass{0, 0x0010};
                                     ++maps;
                                     poke_half(R0 + 0x10, p.e);
                                     poke_half(R0 + 0x0E, p.p);
                                 },
                                 {},
                                 {},
                                 false});
        set_options(0, 0, 0, 0);
        poke_byte(CURSOR, 0);
        cycle_budget = 20000000;
    }

    // Restarts the script and the records but leaves the cursor and option bytes alone, so callers
    // poke those first.
    uint32_t open(std::vector<Pass> passes)
    {
        script = std::move(passes);
        maps = 0;
        seen.clear();
        calls.clear();
        return static_cast<uint32_t>(static_cast<int32_t>(run(OPTION_MENU, R0, R1)));
    }

    // Returns the third argument of each sound call, the one that varies, and checks the fixed
    // ones on the way.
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
};

TEST_F(MenuDriverTest, CursorMovesAndWraps)
{
    struct Case {
        int start;
        uint32_t e;
        int after;
        size_t moves;
    };
    // 0x2000 moves up and 0x8000 down, wrapping over six items. The word must match exactly:
    // 0x2800 and 0xA000 do nothing. An out-of-range cursor is reduced by a remainder that keeps
    // its sign, so 7 + 1 = 8 becomes 2, and -7 becomes -1 even without a press. Moving up from -1
    // gives 5.
    const Case cases[] = {{0, 0x2000, 5, 1}, {5, 0x8000, 0, 1}, {2, 0x2000, 1, 1}, {2, 0x8000, 3, 1},
                          {2, 0x2800, 2, 0}, {2, 0xA000, 2, 0}, {7, 0x8000, 2, 1}, {-1, 0x2000, 5, 1},
                          {-1, 0x8000, 0, 1}, {-7, 0x0000, -1, 0}};
    for (const Case& c : cases) {
        poke_byte(CURSOR, c.start & 0xFF);
        EXPECT_EQ(open({{c.e, 0}, {0, 0}}), 0u);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[1][0], c.after) << c.start << " " << c.e;
        EXPECT_EQ(sounds(), std::vector<uint32_t>(c.moves, 0x24)) << c.start;
        EXPECT_EQ(peek_byte(CURSOR), 0u);  // closed with 0x0010
    }
}

TEST_F(MenuDriverTest, ValuesChangeByTheirCounts)
{
    struct Case {
        int item, value;
        uint32_t e;
        int after;
        bool changed;
    };
    // 0x1000 steps a value down and 0x4000 up, wrapping over 3, 2, 2 and 4 values for items 0 to
    // 3; item 3 goes from 3 to 0 and from 0 to 3. Both bits together, 0x5000, change nothing and
    // play no sound.
    const Case cases[] = {
        {0, 0, 0x1000, 2, true},  {0, 2, 0x4000, 0, true},  {0, 1, 0x4000, 2, true}, {1, 0, 0x1000, 1, true},
        {1, 1, 0x4000, 0, true},  {2, 1, 0x1000, 0, true},  {2, 0, 0x4000, 1, true}, {3, 3, 0x4000, 0, true},
        {3, 0, 0x1000, 3, true},  {3, 1, 0x1000, 0, true},  {0, 1, 0x5000, 1, false}, {3, 2, 0x0010, 2, false},
    };
    for (const Case& c : cases) {
        set_options(0, 0, 0, 0);
        poke_byte(CURSOR, c.item);
        poke_byte(OPTION_1 + c.item, c.value);
        open({{c.e, 0}, {0, 0}});
        EXPECT_EQ(seen[1][1 + c.item], c.after) << c.item << " " << c.value << " " << c.e;
        EXPECT_EQ(sounds(), std::vector<uint32_t>(c.changed ? 1 : 0, 0)) << c.item;
    }
}

TEST_F(MenuDriverTest, ItemsFourAndFiveAndANegativeCursorChangeNothing)
{
    for (int item : {4, 5, -1}) {
        set_options(1, 1, 1, 1);
        poke_byte(CURSOR, item & 0xFF);
        open({{0x1000, 0}, {0x4000, 0}, {0, 0}});
        for (uint32_t i = 1; i < 5; ++i)
            EXPECT_EQ(seen[3][i], 1) << item;
        // A step down followed by a step up would bring a value back to 1, so the empty sound list
        // is what shows that neither pass acted.
        EXPECT_TRUE(sounds().empty());
    }
}

TEST_F(MenuDriverTest, CloseButtons)
{
    struct Case {
        int cursor;
        uint32_t p;
        int result;  // -1: the menu stays open for the pass
        int cursor_after;
    };
    // 0x0040 closes only on items 4 and 5, returns the item number and keeps the cursor. 0x0010
    // closes from the items tried here with result 0 and moves the cursor to 0. Combined with
    // another bit, as in 0x0030 or 0x0050, neither one closes.
    const Case cases[] = {
        {0, 0x0040, -1, 0}, {1, 0x0040, -1, 1}, {2, 0x0040, -1, 2}, {3, 0x0040, -1, 3}, {4, 0x0040, 4, 4},
        {5, 0x0040, 5, 5},  {3, 0x0010, 0, 0},  {5, 0x0010, 0, 0},  {2, 0x0030, -1, 2}, {5, 0x0050, -1, 5},
    };
    for (const Case& c : cases) {
        poke_byte(CURSOR, c.cursor);
        // a pass with the button, then (if still open) a pass closing with 0x0040 on item 5
        const uint32_t v0 = open({{0, c.p}, {0x8000 * 0, 0}});
        if (c.result >= 0) {
            EXPECT_EQ(v0, static_cast<uint32_t>(c.result)) << c.cursor << " " << c.p;
            EXPECT_EQ(seen.size(), 1u);
            EXPECT_EQ(static_cast<int8_t>(peek_byte(CURSOR)), c.cursor_after);
        } else {
            EXPECT_EQ(v0, 0u) << c.cursor << " " << c.p;
            EXPECT_EQ(seen.size(), 3u);  // the default close came in the third pass
        }
        // one more read and mapping after the close
        EXPECT_EQ(count(READ_INPUT_RECORDS), seen.size() + 1);
        EXPECT_EQ(count(MAP_INPUT_RECORDS), seen.size() + 1);
        const Call map = calls_to(MAP_INPUT_RECORDS)[0];
        EXPECT_EQ(map.a[0], R0);
        EXPECT_EQ(map.a[1], 0x8000u);
        EXPECT_EQ(map.a[2], R1);
        EXPECT_EQ(map.a[3], 0x8000u);
    }
}

TEST_F(MenuDriverTest, ResetOnEitherPad)
{
    for (uint32_t pad = 0; pad < 2; ++pad) {
        poke_byte(CURSOR, 4);
        poke_byte(STATE + 0x9B, 0);
        poke(SIDE_0_WORD_24, 0x1111);
        poke(SIDE_1_WORD_24, 0x2222);
        // The listed results answer successive calls. The first pass asks for both pads and gets 0
        // twice; in the second, pad 0 answers on the third call, or pad 1 on the fourth.
        stub(RESET_HELD, {{}, pad == 0 ? std::vector<uint32_t>{0, 0, 1} : std::vector<uint32_t>{0, 0, 0, 1}, {}, false});
        const uint32_t v0 = open({{0, 0}, {0, 0x0040}});
        // The second pass also presses 0x0040 on item 4, which would return 4, so a result of 3
        // shows that the reset wins.
        EXPECT_EQ(v0, 3u);
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(peek_byte(STATE + 0x9B), 1u);
        EXPECT_EQ(peek(SIDE_0_WORD_24), 0u);
        EXPECT_EQ(peek(SIDE_1_WORD_24), 0u);
        EXPECT_EQ(peek_byte(CURSOR), 4u);
        const auto tests = calls_to(RESET_HELD);
        ASSERT_EQ(tests.size(), pad == 0 ? 3u : 4u);
        EXPECT_EQ(tests[0].a[0], R0);
        EXPECT_EQ(tests[1].a[0], R1);
        EXPECT_EQ(tests.back().a[0], pad == 0 ? R0 : R1);
        EXPECT_EQ(count(READ_INPUT_RECORDS), 2u);  // no read after the reset
    }
}

TEST_F(MenuDriverTest, MessageTextWhilePortOnesTypeHasNoLowBits)
{
    for (uint32_t type : {0x40u, 0x41u}) {
        poke_byte(STATE + 0x25, type);
        open({{0, 0}, {0, 0}});
        // Two scripted passes and the default close make three passes, and the text is drawn on
        // each of them.
        EXPECT_EQ(count(MESSAGE_TEXT), type == 0x40 ? 3u : 0u);
        EXPECT_EQ(count(BUILD_MENU_SCREEN), 1u);
        EXPECT_EQ(count(PRESENT_MENU_FRAME), 3u);
        EXPECT_EQ(count(LOADER_STEP), 3u);
    }
}

TEST_F(MenuDriverTest, ItemBlocksFollowTheTable)
{
    // With item 0 pointing at block 3, a step up at cursor 0 must change the fourth option and
    // leave the first alone.
    text_word(ITEM_TABLE, ITEM_BLOCKS[3]);
    poke_byte(CURSOR, 0);
    open({{0x4000, 0}, {0, 0}});
    EXPECT_EQ(seen[1][1], 0);
    EXPECT_EQ(seen[1][4], 1);
}

} // namespace
