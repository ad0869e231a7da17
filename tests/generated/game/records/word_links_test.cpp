/*
 * Checks the routines that link the two fixed words into the current buffer's text entry, and the
 * page reset that stores a menu page and clears both ordering tables. The stored page decides
 * whether the five-letter word is linked at all. The tests compare the addresses in the chain and
 * leave the glyph contents alone.
 */
#include "text_rig.h"

namespace text_rig {
namespace {

constexpr uint32_t LINK_FIVE = 0x80029D44, LINK_FOUR = 0x80029F8C, RESET_PAGE = 0x8002A068;

class WordLinksTest : public TextTest {};

TEST_F(WordLinksTest, TheFiveLetterWordIsHiddenOnPageOne)
{
    // Values on both sides of 1, with 0xFFFFFFFF being -1 when signed, show that the routine tests
    // for equality; a less-than or greater-than test would fail one of them.
    for (const auto& [page, linked] : std::vector<std::pair<uint32_t, bool>>{{1, false}, {0, true}, {2, true}, {0xFFFFFFFF, true}}) {
        poke(GP + MENU_PAGE_GP, page);
        for (uint32_t b : {0u, 1u}) {
            // Emptied on each pass, or the links of an earlier page would hide a missing or
            // unwanted one.
            poke(text_entry(b), END);
            set_buffer(b);
            ASSERT_EQ(call(LINK_FIVE), Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[psx::SP], STACK);
            const std::vector<uint32_t> expected = {five_word_mode(b), five_word_glyph(b, 4), five_word_glyph(b, 3),
                                                    five_word_glyph(b, 2), five_word_glyph(b, 1), five_word_glyph(b, 0)};
            EXPECT_EQ(chain(text_entry(b)), linked ? expected : std::vector<uint32_t>{}) << page;
        }
    }
}

TEST_F(WordLinksTest, TheFourLetterWordGoesAheadOfWhatTheEntryHeld)
{
    constexpr uint32_t EARLIER = 0x80100000;
    poke(EARLIER, END);
    // A link holds only the low 24 address bits, because the top byte of the word is the packet
    // length.
    poke(text_entry(1), EARLIER & 0xFFFFFF);
    set_buffer(1);
    // S0 is callee-saved and must come back unchanged.
    ctx.gpr[psx::S0] = 0x1234;
    ASSERT_EQ(call(LINK_FOUR), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x1234u);
    EXPECT_EQ(chain(text_entry(1)), (std::vector<uint32_t>{four_word_mode(1), four_word_glyph(1, 3), four_word_glyph(1, 2),
                                                           four_word_glyph(1, 1), four_word_glyph(1, 0), EARLIER}));
    EXPECT_EQ(four_word_glyph(1, 0), 0x80091018u);
}

TEST_F(WordLinksTest, ThePageResetEmptiesBothOrderingTables)
{
    stub(CLEAR_ORDERING_TABLE, {});
    ctx.gpr[psx::A0] = 1;
    ASSERT_EQ(call(RESET_PAGE), Outcome::RETURNED);
    EXPECT_EQ(peek(GP + MENU_PAGE_GP), 1u);
    const auto clears = calls_to(CLEAR_ORDERING_TABLE);
    ASSERT_EQ(clears.size(), 2u);
    // Each buffer has its own table of 32 entries, and both are cleared whichever buffer is
    // current.
    EXPECT_EQ((std::vector<uint32_t>{clears[0].a[0], clears[0].a[1], clears[1].a[0], clears[1].a[1]}),
              (std::vector<uint32_t>{0x80081130, 32, 0x80084F18, 32}));
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
} // namespace text_rig
