/*
 * Drives one frame of a two-page, two-item menu and checks its result, the stored page and
 * selection, the sounds and the primitives it links. step() plants the state and the button edges
 * of two input records, calls the routine with an enable argument for each side and returns its
 * result. Both sides act on the same page and selection, so their order matters. The last tests
 * read the ordering table to show which page and which highlight position were drawn.
 */
#include "text_rig.h"

namespace text_rig {
namespace {

constexpr uint32_t STEP = 0x8002A558, PLAY_SOUND = 0x80050C40;
constexpr uint32_t SELECTION = GameRoutineTest::GP + 0xC0, PAGE = GameRoutineTest::GP + MENU_PAGE_GP;
// Halfword table giving the top y of the highlight for each selection.
constexpr uint32_t ROWS = 0x8007BA80;
constexpr uint32_t RECORD_0 = 0x80100000, RECORD_1 = RECORD_0 + 0x128;
constexpr uint32_t HIGHLIGHT = 0x80090E30;

uint32_t entry(uint32_t b, uint32_t n) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * n; }

class MenuStepTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        stub(PLAY_SOUND, {});
        poke_half(ROWS, 140);
        poke_half(ROWS + 2, 156);
    }
    uint32_t step(uint32_t page, int32_t selection, uint16_t edge0, bool enable0, uint16_t edge1, bool enable1)
    {
        calls.clear();
        // The chains are emptied first so that they hold this step's primitives alone.
        for (uint32_t b : {0u, 1u})
            for (uint32_t n : {20u, 31u})
                poke(entry(b, n), END);
        poke(PAGE, page);
        poke(SELECTION, static_cast<uint32_t>(selection));
        poke_half(RECORD_0 + 0xE, edge0);
        poke_half(RECORD_1 + 0xE, edge1);
        ctx.gpr[psx::A0] = RECORD_0;
        // Any nonzero value enables a side. 7 and 9 differ so that the a3 check below cannot be
        // satisfied by the other side's argument.
        ctx.gpr[psx::A1] = enable0 ? 7 : 0;
        ctx.gpr[psx::A2] = RECORD_1;
        ctx.gpr[psx::A3] = enable1 ? 9 : 0;
        ctx.gpr[psx::S6] = 0x6666;
        EXPECT_EQ(call(STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(ctx.gpr[psx::S6], 0x6666u);
        EXPECT_EQ(peek(STACK + 0xC), enable1 ? 9u : 0u) << "a3 kept in the caller's slot";
        return ctx.gpr[psx::V0];
    }
};

TEST_F(MenuStepTest, PageEdgeAndSelection)
{
    struct Case {
        uint32_t page;
        int32_t selection;
        uint16_t edge0;
        bool enable0;
        uint16_t edge1;
        bool enable1;
        uint32_t result, page_after;
        int32_t selection_after;
        size_t sounds;
    };
    // On page 0, edge 0x0010 returns 1 whatever the item; 0x0040 returns 1 on item 0 and opens
    // page 1 on item 1. On page 1, 0x0010 goes back keeping the selection, while 0x0040 returns 2
    // on item 0 and goes back with the selection reset on item 1. Edges 0x1000 and 0x4000 move the
    // selection and wrap: 0x1000 takes 0 to 1, and 0x4000 takes 1 to 0.
    for (const Case& c : std::vector<Case>{
             {0, 0, 0x0010, true, 0, false, 1, 0, 0, 1},
             {0, 1, 0x0010, true, 0, false, 1, 0, 1, 1},
             {0, 0, 0x0040, true, 0, false, 1, 0, 0, 1},
             {0, 1, 0x0040, true, 0, false, 0, 1, 1, 1},
             {0, 1, 0x0050, true, 0, false, 0, 0, 1, 0},   // not exactly one confirmation
             {1, 1, 0x0010, true, 0, false, 0, 0, 1, 1},
             {1, 0, 0, false, 0x0040, true, 2, 1, 0, 1},
             {1, 1, 0, false, 0x0040, true, 0, 0, 0, 1},
             {1, 0, 0x0050, true, 0, false, 0, 1, 0, 0},
             {2, 0, 0x0040, true, 0, false, 0, 2, 0, 1},   // any other page ignores it
             {0, 0, 0x1040, true, 0, false, 0, 0, 1, 1},   // moves, no confirmation
             {0, 0, 0x1000, true, 0x4000, true, 0, 0, 0, 2},
             {0, 1, 0x4000, true, 0, false, 0, 0, 0, 1},
             {0, 5, 0, true, 0, false, 0, 0, 0, 0},        // wrapped, no sound
             {0, 0, 0x0040, true, 0x0040, true, 1, 0, 0, 2},
             {0, 0, 0x1000, true, 0, true, 0, 0, 1, 2},    // the sound flag is shared
             {0, 0, 0x0010, true, 0x0040, true, 1, 0, 0, 2},
             {1, 1, 0x0010, true, 0x0040, true, 0, 0, 1, 2}, // 0x0010 first
         }) {
        const uint32_t result = step(c.page, c.selection, c.edge0, c.enable0, c.edge1, c.enable1);
        const std::string what = std::to_string(c.page) + "/" + std::to_string(c.selection) + "/" + std::to_string(c.edge0) +
                                 "/" + std::to_string(c.edge1);
        EXPECT_EQ(result, c.result) << what;
        EXPECT_EQ(peek(PAGE), c.page_after) << what;
        EXPECT_EQ(static_cast<int32_t>(peek(SELECTION)), c.selection_after) << what;
        ASSERT_EQ(count(PLAY_SOUND), c.sounds) << what;
        // Moves and confirmations play the same sound, so one set of arguments fits all cases.
        for (const auto& s : calls_to(PLAY_SOUND))
            EXPECT_EQ((std::vector<uint32_t>{s.a[0], s.a[1], s.a[2], s.a[3]}), (std::vector<uint32_t>{3, 2, 0x24, 0}));
    }
}

TEST_F(MenuStepTest, BothSidesDisabledLeaveAnOutOfRangeSelection)
{
    // With both sides disabled the selection is not wrapped, so 5 indexes the row table directly.
    // Planting 77 at that place shows the value arriving as the highlight's top y.
    poke_half(ROWS + 2 * 5, 77);  // past the two-entry row table
    set_buffer(0);
    EXPECT_EQ(step(0, 5, 0x1000, false, 0x4000, false), 0u);
    EXPECT_EQ(peek(SELECTION), 5u);
    EXPECT_EQ(count(PLAY_SOUND), 0u);
    EXPECT_EQ(peek_half(HIGHLIGHT + 0xA), 77u);
    // One highlight, one draw mode, four glyphs of QUIT, eight of the longer text and three
    // primitives from the menu labels: 17 in all.
    EXPECT_EQ(chain(entry(0, 20)).size(), 1u + 1 + 4 + 8 + 3);
}

TEST_F(MenuStepTest, LinksThePageAndTheHighlightOfTheBufferBeingBuilt)
{
    set_buffer(1);
    step(0, 1, 0, false, 0, false);
    std::vector<uint32_t> expected = {HIGHLIGHT + 24, 0x80090BA0 + 12};
    // Glyphs appear last to first because each newly linked primitive goes to the front of the
    // chain.
    for (int k = 3; k >= 0; --k)
        expected.push_back(0x80090CC0 + 64 + 16 * k);
    for (int k = 7; k >= 0; --k)
        expected.push_back(0x80090BC0 + 128 + 16 * k);
    for (uint32_t p : {0x80090E60u + 12, 0x80090EE0u + 20, 0x80090EB0u + 20})
        expected.push_back(p);
    EXPECT_EQ(chain(entry(1, 20)), expected);
    EXPECT_EQ(chain(entry(1, 31)), std::vector<uint32_t>{});
    EXPECT_EQ(chain(entry(0, 20)), std::vector<uint32_t>{});
    // Selection 1 takes row 156, and the bottom edge is 16 below it at 172.
    EXPECT_EQ((std::vector<uint32_t>{peek(HIGHLIGHT + 24 + 8), peek(HIGHLIGHT + 24 + 0xC), peek(HIGHLIGHT + 24 + 0x10),
                                     peek(HIGHLIGHT + 24 + 0x14)}),
              (std::vector<uint32_t>{(156u << 16) | 120, (156u << 16) | 200, (172u << 16) | 120, (172u << 16) | 200}));

    set_buffer(0);
    // The page drawn is the one the step began with, so page 1's texts and the sprite on entry 31
    // are still linked although the stored page is already 0. The highlight instead uses the
    // selection after the input was handled.
    step(1, 1, 0x0040, true, 0, false);  // back to page 0 and item 0 in this frame
    expected = {HIGHLIGHT, 0x80090BA0};
    for (int k = 1; k >= 0; --k)
        expected.push_back(0x80090DA0 + 16 * k);
    for (int k = 2; k >= 0; --k)
        expected.push_back(0x80090D40 + 16 * k);
    for (uint32_t p : {0x80090E60u, 0x80090EE0u, 0x80090EB0u})
        expected.push_back(p);
    EXPECT_EQ(chain(entry(0, 20)), expected);
    EXPECT_EQ(chain(entry(0, 31)), (std::vector<uint32_t>{0x80090E10, 0x80090DE0}));
    EXPECT_EQ(peek_half(HIGHLIGHT + 0xA), 140u) << "the highlight follows the reset selection";
}

} // namespace
} // namespace text_rig
