/*
 * Checks a sort of key and value pairs and the weighted random choice. The choice turns the
 * weights into pairs of weight and index, sorts them from light to heavy, and adds up the weights
 * until the sum passes the draw taken modulo 100. Equal weights therefore keep index order, and a
 * draw beyond the total gives -1. Each pick scripts exactly one random number.
 */
#include "effects_rig.h"

#include <utility>

namespace {

using namespace effects_rig;

constexpr uint32_t PAIRS = 0x80095002; // halves aligned, words not
// An odd address, which is fine because weights are read as single bytes.
constexpr uint32_t WEIGHTS = 0x80095101;

class PairSortTest : public EffectsTest {
protected:
    // A pair takes four bytes, the signed key first and then the value that travels with it.
    void plant(const std::vector<std::pair<int16_t, uint16_t>>& pairs)
    {
        for (size_t i = 0; i < pairs.size(); ++i) {
            poke_half(PAIRS + 4 * i, static_cast<uint16_t>(pairs[i].first));
            poke_half(PAIRS + 4 * i + 2, pairs[i].second);
        }
    }
    static std::vector<std::pair<int16_t, uint16_t>> read(size_t n)
    {
        std::vector<std::pair<int16_t, uint16_t>> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back({half_at(PAIRS + 4 * i), static_cast<uint16_t>(peek_half(PAIRS + 4 * i + 2))});
        return out;
    }
    void weights(std::initializer_list<uint32_t> w)
    {
        uint32_t i = 0;
        for (uint32_t v : w)
            poke_byte(WEIGHTS + i++, v);
    }
    int32_t pick(uint32_t draw, uint32_t n)
    {
        randoms = {draw};
        return static_cast<int32_t>(run(WEIGHTED_PICK, {WEIGHTS, n}));
    }
};

// The two pairs with key 3 must keep their order, value 0 before value 2.
TEST_F(PairSortTest, SortsStablyByTheSignedKey)
{
    plant({{3, 0}, {-1, 1}, {3, 2}, {0, 3}});
    snapshot_ram();
    run(SORT_PAIRS, {4, PAIRS});
    EXPECT_EQ(read(4), (std::vector<std::pair<int16_t, uint16_t>>{{-1, 1}, {0, 3}, {3, 0}, {3, 2}}));
    expect_only_changed({{PAIRS, 16}, {STACK - 8, 8}});
}

TEST_F(PairSortTest, SmallCountsChangeNothing)
{
    plant({{5, 0}, {1, 1}});
    // The count is signed, so 0xFFFFFFFF is -1 and sorts nothing.
    for (uint32_t n : {0u, 1u, 0xFFFFFFFFu}) {
        snapshot_ram();
        run(SORT_PAIRS, {n, PAIRS});
        expect_only_changed({{STACK - 8, 8}});
    }
    EXPECT_EQ(read(2), (std::vector<std::pair<int16_t, uint16_t>>{{5, 0}, {1, 1}}));
}

TEST_F(PairSortTest, KeyHalvesCompareSigned)
{
    // Compared unsigned, 0x8000 would come last; as -32768 it must come first.
    plant({{0x7FFF, 7}, {static_cast<int16_t>(0x8000), 8}, {0, 9}});
    run(SORT_PAIRS, {3, PAIRS});
    EXPECT_EQ(read(3), (std::vector<std::pair<int16_t, uint16_t>>{{-32768, 8}, {0, 9}, {0x7FFF, 7}}));
}

TEST_F(PairSortTest, ReversedRunSortsFully)
{
    std::vector<std::pair<int16_t, uint16_t>> pairs;
    for (uint16_t i = 0; i < 9; ++i)
        pairs.push_back({static_cast<int16_t>(9 - i), i});
    plant(pairs);
    run(SORT_PAIRS, {9, PAIRS});
    // Keys were planted as 9 down to 1 with values 0 to 8, so after sorting key i + 1 carries
    // value 8 - i.
    for (uint16_t i = 0; i < 9; ++i)
        EXPECT_EQ(read(9)[i], (std::pair<int16_t, uint16_t>{static_cast<int16_t>(i + 1), static_cast<uint16_t>(8 - i)}));
}

struct PickCase {
    std::vector<uint32_t> weights;
    uint32_t draw;
    int32_t chosen;
};

class WeightedPickTest : public PairSortTest, public ::testing::WithParamInterface<PickCase> {};

// For weights 50, 20, 30 the sorted shares are choice 1 at 0..19, choice 2 at 20..49 and choice 0
// at 50..99. A draw of 100 wraps to 0 and gives choice 1; 0x7FFF leaves 67 and gives choice 0.
TEST_P(WeightedPickTest, ChoosesTheShareThatCoversTheDraw)
{
    const PickCase pc = GetParam();
    for (uint32_t i = 0; i < pc.weights.size(); ++i)
        poke_byte(WEIGHTS + i, pc.weights[i]);
    EXPECT_EQ(pick(pc.draw, static_cast<uint32_t>(pc.weights.size())), pc.chosen);
    EXPECT_EQ(count(RANDOM), 1u);
}

// A weight of 0 covers no draw. In 255, 1 the heavy weight sorts last, which shows that weights
// are unsigned. Weights adding up to more than 100 leave the last shares partly or wholly out of
// reach.
INSTANTIATE_TEST_SUITE_P(
    Draws, WeightedPickTest,
    ::testing::Values(PickCase{{50, 20, 30}, 0, 1}, PickCase{{50, 20, 30}, 19, 1}, PickCase{{50, 20, 30}, 20, 2},
                      PickCase{{50, 20, 30}, 49, 2}, PickCase{{50, 20, 30}, 50, 0}, PickCase{{50, 20, 30}, 99, 0},
                      PickCase{{50, 20, 30}, 100, 1}, PickCase{{50, 20, 30}, 0x7FFF, 0},
                      PickCase{{30, 30}, 29, 0}, PickCase{{30, 30}, 30, 1}, PickCase{{30, 30}, 60, -1},
                      PickCase{{0, 40, 0}, 0, 1}, PickCase{{0, 40, 0}, 40, -1}, PickCase{{50, 60, 70}, 99, 1},
                      PickCase{{255, 1}, 0, 1}, PickCase{{255, 1}, 1, 0}));

TEST_F(PairSortTest, NoChoicesGiveMinusOneWithoutReadingTheWeights)
{
    for (uint32_t n : {0u, 0xFFFFFFFFu}) {
        // Cleared each round so that the count below covers one pick; the number is drawn even
        // when there is nothing to choose.
        calls.clear();
        EXPECT_EQ(pick(5, n), -1);
        EXPECT_EQ(count(RANDOM), 1u);
    }
}

TEST_F(PairSortTest, PickKeepsItsFrameAndRegisters)
{
    weights({50, 20, 30});
    ctx.gpr[psx::S0] = 0x11;
    ctx.gpr[psx::S3] = 0x33;
    snapshot_ram();
    EXPECT_EQ(pick(25, 3), 2);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x11u);
    EXPECT_EQ(ctx.gpr[psx::S3], 0x33u);
    expect_only_changed({{STACK - 0xB0, 0xB0}});
}

TEST_F(PairSortTest, MoreThan32ChoicesOverrunTheWorkArray)
{
    // pair 34 lands on the saved s0, which the return then restores
    for (uint32_t i = 0; i < 35; ++i)
        poke_byte(WEIGHTS + i, 1);
    ctx.gpr[psx::S0] = 0x12345678;
    ctx.gpr[psx::S1] = 0x9ABCDEF0;
    EXPECT_EQ(pick(5, 35), 5);
    // The word reads as a pair: weight 1 in the low half and index 0x22, which is 34, in the high
    // half.
    EXPECT_EQ(ctx.gpr[psx::S0], 0x00220001u);
    EXPECT_EQ(ctx.gpr[psx::S1], 0x9ABCDEF0u);
}

TEST_F(PairSortTest, Pair32SharesTheSwapWord)
{
    // 33 choices: pair 32 is the swap word; the first exchange overwrites it with pair 0
    for (uint32_t i = 0; i < 33; ++i)
        poke_byte(WEIGHTS + i, i == 0 ? 3 : (i == 1 ? 1 : 2));
    // without the overrun: choice 1 at 0, 2..32 at 1..62, 0 at 63..65; with it pair 32 is a second
    // copy of (3, 0): choice 1 at 0, 2..31 at 1..60, 0 at 61..66
    EXPECT_EQ(pick(62, 33), 0);
    EXPECT_EQ(pick(63, 33), 0);
    EXPECT_EQ(pick(66, 33), 0);
    // The shares now add up to 1 + 30 x 2 + 3 + 3 = 67, so 67 is the first draw that none of them
    // covers.
    EXPECT_EQ(pick(67, 33), -1);
}

} // namespace
