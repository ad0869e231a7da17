#include "core/row_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The row a search over strictly ascending keys finds, or -1.
int32_t searched_row(const std::vector<uint32_t>& keys, uint32_t key)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), key);
    return it != keys.end() && *it == key ? int32_t(it - keys.begin()) : -1;
}

// Every key and the addresses around it, both ends of the key space and the block edges, with
// bits counted by the processor's instruction (where it has one) and by the portable count.
void expect_agrees(const std::vector<uint32_t>& keys)
{
    RowIndex index;
    index.build(keys);
    ASSERT_FALSE(index.searched());
    std::vector<uint32_t> probes = {0, 1, 4, 0xFC, 0x100, 0xFFFFFFFC, 0xFFFFFFFF};
    for (uint32_t k : keys)
        for (int64_t d : {-0x104, -0x100, -8, -4, -2, -1, 0, 1, 2, 3, 4, 8, 0x100, 0x104})
            probes.push_back(uint32_t(int64_t(k) + d));
    for (bool instruction : {true, false}) {
        SCOPED_TRACE(instruction ? "count instruction" : "portable count");
        index.use_count_instruction(instruction);
        for (uint32_t p : probes)
            ASSERT_EQ(index.find(p), searched_row(keys, p)) << std::hex << p;
    }
}

TEST(RowIndex, FindsTheSameRowsAsASearch)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
    };
    std::mt19937 rng(7);
    std::vector<uint32_t> scattered;
    for (int i = 0; i < 4000; ++i)
        scattered.push_back((rng() & 0x1FFFFC) | (i % 3 == 0 ? 0x1FC00000u : 0u));
    std::sort(scattered.begin(), scattered.end());
    scattered.erase(std::unique(scattered.begin(), scattered.end()), scattered.end());
    std::vector<uint32_t> dense;
    for (uint32_t a = 0x10000; a < 0x20000; a += 4)
        dense.push_back(a);
    // More clusters than the index keeps at first gap: groups of two, 128 KB apart.
    std::vector<uint32_t> many;
    for (uint32_t i = 0; i < 20; ++i) {
        many.push_back(i * 0x20000u + 0x40);
        many.push_back(i * 0x20000u + 0x44);
    }
    const Case cases[] = {
        {"empty", {}},
        {"one row at zero", {0}},
        {"both ends of the key space", {0, 0xFFFFFFFC}},
        {"block edges", {0xFC, 0x100, 0x1FC, 0x200, 0x2FC}},
        {"RAM and ROM", scattered},
        {"every word of 64 KB", dense},
        {"many clusters", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_agrees(c.keys);
    }
}

TEST(RowIndex, LeavesTablesItDoesNotSuitToTheSearch)
{
    std::vector<uint32_t> thin;
    for (uint32_t i = 0; i < 16; ++i)
        thin.push_back(i * 0x10000000u);
    const std::vector<uint32_t> cases[] = {
        {0x100, 0x100},        // a duplicate key
        {0x200, 0x100},        // out of order
        {0x100, 0x102, 0x200}, // off word alignment
        thin,                  // spread too thin for its blocks
    };
    for (const auto& keys : cases) {
        RowIndex index;
        index.build(keys);
        EXPECT_TRUE(index.searched());
    }
    // Building again over a table it suits takes the index back into use.
    RowIndex index;
    index.build(cases[0]);
    index.build({0x100, 0x200});
    EXPECT_FALSE(index.searched());
    EXPECT_EQ(index.find(0x200), 1);
}

} // namespace
