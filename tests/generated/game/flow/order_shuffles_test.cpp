/*
 * Checks two routines that fill the 13-entry list of the record: one copies a row of a table and
 * shuffles its middle, the other builds a permutation of 0 to 12 around the two sides' selections.
 * Both take their random draws in pairs, turn each draw into a list index and exchange the two
 * entries. The tests feed chosen draws through the RANDOM stub, so the final list can be worked
 * out by hand, and compare RAM with a snapshot to catch writes outside the list and the stack
 * frame.
 */
#include "flow_rig.h"

#include <algorithm>

namespace {

using namespace flow_rig;

constexpr uint32_t LIST = GAME_RECORD + REC_LIST;

class ShuffleTest : public FlowTest {
protected:
    std::vector<uint32_t> list() const
    {
        std::vector<uint32_t> out;
        for (uint32_t k = 0; k < 13; ++k)
            out.push_back(peek_byte(LIST + k));
        return out;
    }
    // The values are served in call order, so a pair of neighbours here becomes one exchange.
    void random_values(const std::vector<uint32_t>& values) { stub(RANDOM, {{}, values, {}, false}); }
    void sides(int8_t s0, uint8_t c0, int8_t s1, uint8_t c1)
    {
        poke_byte(GAME_RECORD + REC_SIDE0, uint8_t(s0));
        poke_byte(GAME_RECORD + REC_COMPUTER0, c0);
        poke_byte(GAME_RECORD + REC_SIDE1, uint8_t(s1));
        poke_byte(GAME_RECORD + REC_COMPUTER1, c1);
    }
};

// idx(v, m) = v mod m + 1 for the draws used below.
TEST_F(ShuffleTest, RowCopyAndExchangesOfEntriesOneToEight)
{
    // Row 2 starts at byte 52, a row being 26 bytes long. List entry k comes from byte 2 * k of
    // the row, so the odd bytes must not show up in the list.
    for (uint32_t k = 0; k < 26; ++k)
        poke_byte(SELECTION_TABLE + 26 * 2 + k, 0x40 + k);
    struct Case {
        std::vector<uint32_t> draws; // repeated to 128 draws
        std::vector<uint32_t> expected;
    };
    std::vector<uint32_t> row;
    for (uint32_t k = 0; k < 13; ++k)
        row.push_back(0x40 + 2 * k);
    std::vector<uint32_t> once = row;
    // Entries 3 and 5 trade their values 0x46 and 0x4A.
    std::swap(once[3], once[5]);
    std::vector<uint32_t> draws_once = {2, 12}; // 3 and 5
    for (int n = 1; n < 64; ++n)
        draws_once.insert(draws_once.end(), {0x7FF8, 0x10}); // 1 and 1: no change
    // 5, 13: 6 and 6 (no change); 0, 7: 1 <-> 8 an even number of times
    for (const Case& c : {Case{{5, 13}, row}, Case{{0, 7}, row}, Case{draws_once, once}}) {
        std::vector<uint32_t> draws;
        // Adds whole sets up to 128 draws, or 64 exchanges. draws_once already holds 2 + 63 * 2 =
        // 128 and goes in once; {0, 7} goes in 64 times, so its exchanges cancel out.
        while (draws.size() < 128)
            draws.insert(draws.end(), c.draws.begin(), c.draws.end());
        random_values(draws);
        calls.clear();
        snapshot_ram();
        run(SHUFFLE_ROW, {GAME_RECORD, 2});
        EXPECT_EQ(count(RANDOM), 128u);
        EXPECT_EQ(list(), c.expected);
        expect_only_changed({{LIST, 13}, {STACK - 40, 40}});
    }
}

TEST_F(ShuffleTest, RandomDrawsNeverMoveEntryZeroOrNineToTwelve)
{
    for (uint32_t k = 0; k < 26; ++k)
        poke_byte(SELECTION_TABLE + k, k);
    std::vector<uint32_t> draws;
    // 7919 mod 8 is 7, so eight draws in a row reach the indexes 1 to 8 once each, starting with
    // 6, 5, 4, 3.
    for (uint32_t n = 0; n < 128; ++n)
        draws.push_back((n * 7919u + 13u) & 0x7FFF);
    random_values(draws);
    run(SHUFFLE_ROW, {GAME_RECORD, 0});
    const std::vector<uint32_t> l = list();
    EXPECT_EQ(l[0], 0u);
    for (uint32_t k = 9; k < 13; ++k)
        EXPECT_EQ(l[k], 2 * k);
    // Sorted before the comparison, so any arrangement of the eight middle values passes, but a
    // lost or doubled one fails.
    std::vector<uint32_t> middle(l.begin() + 1, l.begin() + 9);
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<uint32_t>{2, 4, 6, 8, 10, 12, 14, 16}));
}

TEST_F(ShuffleTest, PermutationWithComputerSideFirst)
{
    struct Case {
        int8_t s0;
        uint8_t c0;
        int8_t s1;
        uint8_t c1;
        std::vector<uint32_t> draws;
        std::vector<uint32_t> expected;
    };
    // Draws 0, 0 give i = j = 1: no exchange; 9 gives 1 too; the draws 3, 4 give 4 and 5.
    const std::vector<uint32_t> still = {0, 0};
    const std::vector<uint32_t> last_4_5 = [] {
        // 31 pairs that exchange entry 1 with itself, which leaves the last of the 32 pairs to
        // decide the result.
        std::vector<uint32_t> d(62, 9);
        d.insert(d.end(), {3, 4});
        return d;
    }();
    // The list starts as 0 to 12 with 0 and h exchanged, then come the 32 random exchanges, and
    // last entry 0 trades places with c. For 4 and 7 the front goes from 4, 1, 2, 3, 0, 5, 6, 7 to
    // 7, 1, 2, 3, 0, 5, 6, 4. A computer flag of 2 counts like 1.
    for (const Case& c : {
             // side 0 human (4), side 1 computer (7): h = 4 first, then 7 brought to entry 0
             Case{4, 0, 7, 1, still, {7, 1, 2, 3, 0, 5, 6, 4, 8, 9, 10, 11, 12}},
             // both computer: h = 0, c = side 0's selection
             Case{3, 1, 9, 2, still, {3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
             // both human: h = side 0's (6); 4 <-> 5; then entry 0 <-> entry i of the last draw (4)
             Case{6, 0, 2, 0, last_4_5, {5, 1, 2, 3, 6, 4, 0, 7, 8, 9, 10, 11, 12}},
             // side 0 computer, side 1 human: h = 2, c = 5
             Case{5, 1, 2, 0, still, {5, 1, 0, 3, 4, 2, 6, 7, 8, 9, 10, 11, 12}},
             // c already in entry 0 (h = c): exchange with itself
             Case{8, 1, 8, 0, still, {8, 1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12}},
         }) {
        sides(c.s0, c.c0, c.s1, c.c1);
        random_values(c.draws);
        calls.clear();
        snapshot_ram();
        run(RANDOM_ORDER, {GAME_RECORD});
        EXPECT_EQ(count(RANDOM), 64u);
        EXPECT_EQ(list(), c.expected) << int(c.s0) << " " << int(c.s1);
        expect_only_changed({{LIST, 13}, {STACK - 0x40, 0x40}});
    }
}

TEST_F(ShuffleTest, PermutationHoldsEachSelectionOnce)
{
    sides(4, 0, 7, 1);
    std::vector<uint32_t> draws;
    for (uint32_t n = 0; n < 64; ++n)
        draws.push_back((n * 12345u + 678u) & 0x7FFF);
    random_values(draws);
    run(RANDOM_ORDER, {GAME_RECORD});
    std::vector<uint32_t> l = list();
    // The computer's selection ends in entry 0 whatever the draws did, because it is put there
    // after the random exchanges.
    EXPECT_EQ(l[0], 7u);
    std::sort(l.begin(), l.end());
    for (uint32_t k = 0; k < 13; ++k)
        EXPECT_EQ(l[k], k);
}

} // namespace
