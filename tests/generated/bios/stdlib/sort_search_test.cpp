// The sort and the two searches with the caller's routines as stubs: which pairs and indexes
// they see, in order; and the random-number generator from its seed.
#include "library_rig.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t SORT = 0xBFC08478, SCAN = 0xBFC0611C, SEARCH = 0xBFC06180, RANDOM = 0xBFC060E4,
                   SET_SEED = 0xBFC06110;
constexpr uint32_t COMPARE_FN = 0x80120000, SCAN_FN = 0x80120100, SEED = 0x8548;

class SortSearch : public LibraryTest {
protected:
    // Compares the first bytes of the two elements (signed difference a - b); the sort calls
    // this routine with a0 = prev, a1 = cur.
    void byte_compare()
    {
        stub(COMPARE_FN, Stub{[](CPUState& c) {
                                  c.gpr[2] = uint32_t(int32_t(peek_byte(c.gpr[4])) - int32_t(peek_byte(c.gpr[5])));
                                  c.gpr[8] = c.gpr[9] = c.gpr[3] = 0x77777777;  // a callee's scratch
                              },
                              {}, {}, false});
    }
    std::vector<std::pair<uint32_t, uint32_t>> pairs() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const Call& c : calls_to(COMPARE_FN))
            out.push_back({c.a[0], c.a[1]});
        return out;
    }
    void put(std::vector<uint8_t> bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            poke_byte(BUF + uint32_t(i), bytes[i]);
    }
};

TEST_F(SortSearch, SortTwoExchangesThemWithOneComparison)
{
    byte_compare();
    put({9, 3});
    run(SORT, {BUF, 2, 1, COMPARE_FN});
    EXPECT_EQ(peek_byte(BUF), 3u);
    EXPECT_EQ(peek_byte(BUF + 1), 9u);
    EXPECT_EQ(pairs(), (std::vector<std::pair<uint32_t, uint32_t>>{{BUF, BUF + 1}}));
    for (uint32_t r = 16; r <= 23; ++r)
        EXPECT_EQ(ctx.gpr[r], before_[r]) << "s" << r - 16;
}

TEST_F(SortSearch, SortWithNothingToDoCallsNothing)
{
    byte_compare();
    put({9, 3, 1});
    snapshot_ram();
    for (auto [count, size] : {std::pair{0u, 1u}, {1u, 1u}, {3u, 0u}})
        run(SORT, {BUF, count, size, COMPARE_FN});
    EXPECT_EQ(count(COMPARE_FN), 0u);
    expect_only_changed({{STACK - 64, 64}});
}

TEST_F(SortSearch, SortFourUsesGapOneAndTenUsesFourThenOne)
{
    byte_compare();
    put({4, 3, 2, 1});
    run(SORT, {BUF, 4, 1, COMPARE_FN});
    EXPECT_EQ(peek(BUF), 0x04030201u);
    // Insertion order with gap 1: each new element walks down while the pair is out of order.
    const std::vector<std::pair<uint32_t, uint32_t>> gap_one = {
        {BUF, BUF + 1}, {BUF + 1, BUF + 2}, {BUF, BUF + 1}, {BUF + 2, BUF + 3}, {BUF + 1, BUF + 2}, {BUF, BUF + 1}};
    EXPECT_EQ(pairs(), gap_one);

    calls.clear();
    std::vector<uint8_t> ten = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    put(ten);
    run(SORT, {BUF, 10, 1, COMPARE_FN});
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(peek_byte(BUF + i), i + 1);
    auto p = pairs();
    ASSERT_GE(p.size(), 6u);
    for (uint32_t i = 0; i < 6; ++i)  // the gap-4 pass first: offsets 4 ... 9
        EXPECT_EQ(p[i].second - p[i].first, 4u) << i;
    EXPECT_EQ(p[0], std::make_pair(BUF, BUF + 4));
    EXPECT_EQ(p.back().second - p.back().first, 1u);
}

TEST_F(SortSearch, SortExchangesWholeElementsAndKeepsEqualOnes)
{
    byte_compare();
    put({5, 'a', 'b', 1, 'c', 'd', 5, 'e', 'f'});
    run(SORT, {BUF, 3, 3, COMPARE_FN});
    EXPECT_EQ(peek_string(BUF, 9), std::string("\x01" "cd\x05" "ab\x05" "ef", 9));
}

TEST_F(SortSearch, CountdownScan)
{
    const uint32_t A0 = 0x11111111, A1 = 0x22222222;
    struct Case {
        uint32_t count;
        int32_t hit;  // index whose call returns non-zero, -1 none
        std::vector<uint32_t> indexes;
        uint32_t result;
    };
    const Case cases[] = {
        {3, 1, {2, 1}, A1}, {3, -1, {2, 1, 0}, 0}, {0, 0, {}, 0}, {0xFFFFFFFF, 0, {}, 0}, {1, 0, {0}, A1},
    };
    for (const Case& c : cases) {
        calls.clear();
        const int32_t hit = c.hit;
        stub(SCAN_FN, Stub{[hit](CPUState& s) {
                               s.gpr[2] = int32_t(s.gpr[6]) == hit ? 1 : 0;
                               s.gpr[4] = s.gpr[5] = s.gpr[6] = 0x99;  // a callee may change them
                           },
                           {}, {}, false});
        poke(STACK + 16, SCAN_FN);
        EXPECT_EQ(run(SCAN, {A0, A1, c.count, 0x44}), c.result) << c.count;
        std::vector<uint32_t> seen;
        for (const Call& k : calls_to(SCAN_FN)) {
            seen.push_back(k.a[2]);
            EXPECT_EQ(k.a[0], A0);
            EXPECT_EQ(k.a[1], A1);
        }
        EXPECT_EQ(seen, c.indexes) << c.count;
    }
}

// Elements are words; the comparison gives key - element, so a negative result means the key
// lies below.
class BinarySearch : public SortSearch {
protected:
    void SetUp() override
    {
        SortSearch::SetUp();
        stub(COMPARE_FN, Stub{[](CPUState& c) { c.gpr[2] = c.gpr[5] - peek(c.gpr[4]); }, {}, {}, false});
        poke(STACK + 16, COMPARE_FN);
    }
    uint32_t search(uint32_t key, uint32_t count)
    {
        calls.clear();
        return run(SEARCH, {key, BUF, count, 4});
    }
    std::vector<uint32_t> probes() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(COMPARE_FN))
            out.push_back((c.a[0] - BUF) / 4);
        return out;
    }
};

TEST_F(BinarySearch, ProbesFromTheMiddleWithElementFirstAndKeySecond)
{
    poke_words(BUF, {10, 20, 30, 40, 50, 60, 70});
    EXPECT_EQ(search(60, 7), BUF + 20);
    EXPECT_EQ(probes(), (std::vector<uint32_t>{3, 5}));
    EXPECT_EQ(calls_to(COMPARE_FN)[0].a[1], 60u);
    for (uint32_t r = 16; r <= 18; ++r)
        EXPECT_EQ(ctx.gpr[r], before_[r]);
}

TEST_F(BinarySearch, CountOneZeroAndNegative)
{
    poke_words(BUF, {10});
    EXPECT_EQ(search(10, 1), BUF);
    EXPECT_EQ(probes(), std::vector<uint32_t>{0});
    EXPECT_EQ(search(11, 1), 0u);
    EXPECT_EQ(probes(), std::vector<uint32_t>{0});
    EXPECT_EQ(search(10, 0), 0u);
    EXPECT_EQ(search(10, 0xFFFFFFFF), 0u);
    EXPECT_EQ(count(COMPARE_FN), 0u);
}

// After a negative result the exclusive bound becomes mid: the element just below the probe is
// still a candidate, so every element's key is found.
TEST_F(BinarySearch, EveryElementIsFound)
{
    poke_words(BUF, {10, 20, 30});
    EXPECT_EQ(search(10, 3), BUF);
    EXPECT_EQ(probes(), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(search(30, 3), BUF + 8);
    EXPECT_EQ(probes(), (std::vector<uint32_t>{1, 2}));
    poke_words(BUF, {1, 3, 5, 7, 9});
    for (uint32_t k = 0; k < 5; ++k)
        EXPECT_EQ(search(2 * k + 1, 5), BUF + 4 * k) << k;
    EXPECT_EQ(search(4, 5), 0u);
    EXPECT_EQ(probes(), (std::vector<uint32_t>{2, 1}));
}

TEST_F(SortSearch, RandomNumbersFromTheSeed)
{
    for (uint32_t expected : {0u, 21468u, 9988u, 22117u})
        EXPECT_EQ(run(RANDOM, {}), expected);
    EXPECT_EQ(changed() & ~(bit(3) | bit(4)), 0u);
    run(SET_SEED, {1});
    EXPECT_EQ(ctx.gpr[2], 0x00010000u);
    EXPECT_EQ(peek(SEED), 1u);
    EXPECT_EQ(run(RANDOM, {}), 16838u);
    EXPECT_EQ(peek(SEED), 1u * 1103515245u + 12345u);
}

} // namespace
