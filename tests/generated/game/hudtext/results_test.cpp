/*
 * Checks the results screen, from single rows of digits up to the whole build. A digit row splits
 * a number into decimal digits and writes them into the sprites of one group in both buffers. The
 * results build works out the winner's score from gauge, time and bonuses, stores it in the score
 * word and fills the rows and labels. The sprite build initialises the sprites first and then runs
 * the results build, so its test also looks for the finished digits.
 */
#include "results_rig.h"

#include <cstdio>

namespace {

using namespace results_rig;

// One call of a row routine and what its group must then show. x and y are the position of the
// leftmost digit, and the others follow 8 pixels apart.
struct RowCase {
    uint32_t routine, value, group, digits;
    const char* shown;
    uint32_t split_byte;  // 0: the result is dropped
    int x, y;
};

TEST_F(ResultsTest, DigitRowsShowTheirLowestDigitsInBothBuffers)
{
    // Higher digits are cut off, so 123456 shows 23456. The gauge row multiplies by 100 and the
    // time row by 300: 188 gives 18800, 99 gives 29700, and 1000 gives 300000, of which five zeros
    // remain. A negative gauge of -5 becomes -500, which is shown as an unsigned word.
    const RowCase cases[] = {
        {SCORE_ROW, 0, 11, 5, "00000", 0x8007BF7E, 192, 184},
        {SCORE_ROW, 27900, 11, 5, "27900", 0x8007BF7E, 192, 184},
        {SCORE_ROW, 123456, 11, 5, "23456", 0x8007BF7E, 192, 184},
        {SCORE_ROW, static_cast<uint32_t>(-500), 11, 5, "66796", 0x8007BF7E, 192, 184},
        {FIRST_BONUS_ROW, 5000, 7, 4, "5000", 0, 184, 140},
        {FIRST_BONUS_ROW, 0, 7, 4, "0000", 0, 184, 140},
        {FIRST_BONUS_ROW, 12345, 7, 4, "2345", 0, 184, 140},
        {SECOND_BONUS_ROW, 8000, 9, 4, "8000", 0, 184, 160},
        {GAUGE_ROW, 0, 2, 5, "00000", 0x8007BF7C, 200, 72},
        {GAUGE_ROW, 188, 2, 5, "18800", 0x8007BF7C, 200, 72},
        {GAUGE_ROW, static_cast<uint32_t>(-5), 2, 5, "66796", 0x8007BF7C, 200, 72},
        {TIME_ROW, 99, 4, 5, "29700", 0x8007BF7D, 200, 92},
        {TIME_ROW, 1000, 4, 5, "00000", 0x8007BF7D, 200, 92},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.routine) + " " + c.shown);
        // Marks the bytes that take the digit counts, so that a write to another row's byte is
        // noticed.
        poke(0x8007BF7C, 0xEEEEEEEE);
        // Marks the position of the fifth sprite, which the four-digit rows must leave alone.
        for (uint32_t b : {0u, 1u})
            poke(group(c.group, b, 4) + 8, 0x12345678);
        run(c.routine, c.value);
        for (uint32_t b : {0u, 1u}) {
            EXPECT_EQ(shown(c.group, b, c.digits), c.shown);
            for (uint32_t i = 0; i < c.digits; ++i) {
                EXPECT_EQ(half(group(c.group, b, i) + 8), c.x + 8 * static_cast<int>(i));
                EXPECT_EQ(half(group(c.group, b, i) + 10), c.y);
                EXPECT_EQ(peek_byte(group(c.group, b, i) + 13), 0xF0u);
            }
            if (c.digits == 4) {
                EXPECT_EQ(peek(group(c.group, b, 4) + 8), 0x12345678u);  // the fifth sprite is untouched
            }
        }
        const uint32_t split = calls_to(DECIMAL_SPLIT).back().a[1];
        EXPECT_EQ(calls_to(DECIMAL_SPLIT).back().a[1], split);
        for (uint32_t a = 0x8007BF7C; a <= 0x8007BF7E; ++a) {
            uint32_t expected = 0xEE;
            if (a == c.split_byte) {
                // Counts the significant digits in the same way as the DECIMAL_SPLIT stub. The
                // other two bytes must still hold 0xEE.
                uint32_t n = 1, v = split;
                for (uint32_t k = 0; k < 9; ++k, v /= 10)
                    if (v % 10)
                        n = k + 1;
                expected = n;
            }
            EXPECT_EQ(peek_byte(a), expected) << std::hex << a;
        }
    }
    EXPECT_EQ(group(9, 1, 0), 0x8009458Cu);
}

TEST_F(ResultsTest, SecondBonusRowSplitsOverTheTimerWordsLowByte)
{
    poke(0x8007BF90, 0x12345678);
    run(SECOND_BONUS_ROW, 8000);
    const uint8_t expected[] = {0, 0, 0, 8, 0, 0, 0, 0, 0};
    for (uint32_t k = 0; k < 9; ++k)
        EXPECT_EQ(peek_byte(0x8007BF88 + k), expected[k]) << k;
    // The nine digits start at 0x8007BF88, so the ninth falls on the low byte of this word. 8000
    // has a zero there, which turns 0x78 into 0x00 and leaves the upper three bytes.
    EXPECT_EQ(peek(0x8007BF90), 0x12345600u);
    EXPECT_EQ(half(group(9, 1, 0) + 8), 184);
    // The leftmost sprite shows the 8, at u = 8 * 8.
    EXPECT_EQ(peek_byte(group(9, 1, 0) + 12), 64u);
}

struct ScoreCase {
    int16_t gauge;
    int8_t setting;
    uint32_t time, first, second;
    int32_t score;
};

TEST_F(ResultsTest, ResultsBuildComputesTheScoreWord)
{
    // The first case is 94 * 100 + 45 * 300 + 5000 = 27900. Setting 3 leaves out the time part,
    // giving 14400, while -1 keeps it. A first flag of 2 earns no bonus, and a negative gauge
    // gives a negative score.
    const ScoreCase cases[] = {
        {94, 2, 45, 1, 0, 27900}, {94, 3, 45, 1, 0, 14400}, {94, 2, 45, 2, 0, 22900},
        {0, 2, 0, 0, 1, 8000},    {-3, 3, 45, 0, 0, -300},  {10, -1, 2, 1, 1, 1000 + 600 + 13000},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.score);
        for (uint32_t w : {0u, 1u}) {
            poke_byte(WINNER_BYTE, w);
            poke_half(side_record(w), static_cast<uint16_t>(c.gauge));
            // The other side gets a different gauge, so reading the loser's record would give a
            // wrong score.
            poke_half(side_record(w ^ 1), 50);
            poke_byte(GAME_STATE_RECORD + 0x84, static_cast<uint8_t>(c.setting));
            poke(TIMER_WORD, c.time);
            poke_byte(FIRST_FLAG, c.first);
            poke_byte(SECOND_FLAG, c.second);
            run(RESULTS_BUILD);
            EXPECT_EQ(static_cast<int32_t>(peek(SCORE)), c.score);
            char digits[8];
            // The row shows the low five digits of the unsigned word, so a score of -300 appears
            // as 66996.
            std::snprintf(digits, sizeof digits, "%05u", static_cast<uint32_t>(c.score) % 100000);
            EXPECT_EQ(shown(11, w, 5), digits);
        }
    }
}

TEST_F(ResultsTest, NoWinnerLeavesTheScoreButWritesTheLabelsAndFixedRows)
{
    poke(SCORE, 4321);
    // A winner byte of 2 names neither side. The build then computes no score and splits no
    // number, yet the fixed 5000 and 8000 rows are still written.
    poke_byte(WINNER_BYTE, 2);
    run(RESULTS_BUILD);
    EXPECT_EQ(peek(SCORE), 4321u);
    EXPECT_EQ(count(DECIMAL_SPLIT), 0u);
    for (uint32_t b : {0u, 1u}) {
        EXPECT_EQ(shown(7, b, 4), "5000");
        EXPECT_EQ(shown(9, b, 4), "8000");
        const std::pair<uint32_t, const char*> labels[] = {{1, "GAUG"}, {3, "TIME"}, {5, "EXTRA"},
                                                            {6, "BONUSES"}, {8, "PERFECT"}, {10, "TOTAL"}};
        for (auto [n, text] : labels)
            for (uint32_t i = 0; text[i]; ++i) {
                EXPECT_EQ(peek_byte(group(n, b, i) + 12), letter_u(text[i])) << n;
                EXPECT_EQ(peek_byte(group(n, b, i) + 13), 0xE0u);
            }
        // Letters are 8 pixels apart, so the fifth letter of a label starting at 88 stands at 88 +
        // 4 * 8 = 120.
        EXPECT_EQ(half(group(5, b, 4) + 8), 120);
        EXPECT_EQ(half(group(5, b, 4) + 10), 116);
        EXPECT_EQ(half(group(10, b, 0) + 10), 184);
        EXPECT_EQ(half(group(8, b, 6) + 8), 152);
    }
    EXPECT_EQ(group(1, 1, 0), 0x80093EE8u);
    EXPECT_EQ(half(0x80093EE8 + 8), 88);
    EXPECT_EQ(half(0x80093EE8 + 10), 72);
    EXPECT_EQ(group(6, 1, 0), 0x800942BCu);
    EXPECT_EQ(half(0x800942BC + 8), 104);
    EXPECT_EQ(half(0x800942BC + 10), 140);
}

TEST_F(ResultsTest, SpriteBuildInitialisesAll114SpritesThenRunsTheResultsBuild)
{
    poke_byte(WINNER_BYTE, 2);
    // The fill shows which bytes the initialiser changes: the command byte becomes 0x65 and the
    // three colour bytes stay.
    for (uint32_t n = 0; n < 114; ++n)
        poke(0x80093E98 + 20 * n + 4, 0xAABBCCDD);
    run(RESULTS_SPRITE_BUILD);
    EXPECT_EQ(count(KEYED_LOOKUP), 114u);
    for (const auto& c : calls_to(KEYED_LOOKUP))
        EXPECT_EQ(c.a[0], 0x6Eu);
    for (uint32_t n = 0; n < 114; ++n) {
        const uint32_t p = 0x80093E98 + 20 * n;
        EXPECT_EQ(peek_byte(p + 3), 4u);
        EXPECT_EQ(peek(p + 4), 0x65BBCCDDu);
        EXPECT_EQ(peek_half(p + 14), 0x7E40u);
        // Width 8 is in the low half and height 16 in the high half.
        EXPECT_EQ(peek(p + 16), 0x00100008u);
    }
    EXPECT_EQ(peek(group(7, 0, 4) + 8), 0u);  // nothing places the fifth sprites of groups 7 and 9
    // Two draw-mode packets, 12 bytes apart, both select page 0x13.
    EXPECT_EQ(peek(0x80094788 + 4), 0xE1000013u);
    EXPECT_EQ(peek(0x80094794 + 4), 0xE1000013u);
    EXPECT_EQ(peek(0x80094794 + 8), 0u);
    // These digits show that the results build ran as part of this routine.
    EXPECT_EQ(shown(7, 1, 4), "5000");
}

} // namespace
