// The dispatcher's constant-time look-ups over the program's own tables find exactly the rows
// a binary search over the sorted rows finds: at every row and at the addresses around it.
#include "core/core.h"
#include "core/row_index.h"

#include <gtest/gtest.h>

#include <vector>

// Both body_reference and the kernel body test read this backend's rows and row count, so look-up
// and reference see the same data.
extern const BiosBackend ZozoDIRA_psx_bios_backend;

namespace {

constexpr uint32_t PHYS_MASK = 0x1FFFFFFF;
// Offset 0 is the row itself. The odd offsets catch an index that drops low address bits and so
// returns a row for key + 1.
constexpr int64_t AROUND[] = {-0x100, -16, -8, -4, -3, -2, -1, 0, 1, 2, 3, 4, 8, 16, 0x100};

// The table carries no count: it ends at the first row with both address and routine zero. A row
// at address 0 that has a routine still counts.
template <class Row>
uint32_t rows_of(const Row* table)
{
    uint32_t n = 0;
    while (table[n].address != 0 || table[n].routine)
        ++n;
    return n;
}

// Binary search over the closed range [0, n - 1], the middle rounded down.
const BiosDispatchEntry* bios_reference(uint32_t key)
{
    // Signed bounds let hi become -1, which ends the loop for an empty table or a key below the
    // first row.
    int64_t lo = 0, hi = int64_t(rows_of(dispatch_table)) - 1;
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        if (dispatch_table[mid].address == key)
            return &dispatch_table[mid];
        if (dispatch_table[mid].address < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

// Binary search over the half-open range [0, n) on the low 29 bits.
const GameDispatchEntry* game_reference(uint32_t a)
{
    // Row and key are both masked, so 0x80010000 and 0xA0010000 compare as 0x00010000. The rows
    // must be sorted by that masked value.
    uint32_t key = a & PHYS_MASK, lo = 0, hi = rows_of(k_psx_game_dispatch);
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        uint32_t m = k_psx_game_dispatch[mid].address & PHYS_MASK;
        if (m == key)
            return &k_psx_game_dispatch[mid];
        if (m < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

// Returns a row index, or -1 if there is none. The loop finds the first row not below entry. That
// can be the row count itself, so the bound is tested before the row is read.
int body_reference(uint32_t entry)
{
    const BiosBackend& b = ZozoDIRA_psx_bios_backend;
    int lo = 0, hi = int(b.kernel_body_count);
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (b.kernel_bodies[mid].entry < entry)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < int(b.kernel_body_count) && b.kernel_bodies[lo].entry == entry ? lo : -1;
}

template <class Keys, class Check>
void around_every(const Keys& keys, Check check)
{
    // The sum is made in 64 bits and then cut to 32, so key 0 with offset -4 checks 0xFFFFFFFC.
    for (uint32_t k : keys)
        for (int64_t d : AROUND)
            check(uint32_t(int64_t(k) + d));
    for (uint32_t edge : {0u, 0x1FC00000u, 0x1FFFFFFFu, 0xFFFFFFFFu})
        check(edge);
}

TEST(ProgramDispatchIndex, BiosRowsAsTheSearchFindsThem)
{
    psx_bios_table_install(dispatch_table);
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < rows_of(dispatch_table); ++i)
        keys.push_back(dispatch_table[i].address);
    // Without enough rows the comparison below would prove little.
    ASSERT_GT(keys.size(), 1000u);
    int found = 0;
    around_every(keys, [&](uint32_t key) {
        const BiosDispatchEntry* want = bios_reference(key);
        found += want != nullptr;
        ASSERT_EQ(psx_bios_row_find(key), want) << std::hex << key;
    });
    // Offset 0 hits once per row. Neighbouring rows within reach of an offset add more hits, hence
    // a lower bound.
    EXPECT_GE(found, int(keys.size()));
}

TEST(ProgramDispatchIndex, GameRowsAsTheSearchFindsThem)
{
    psx_game_tables_install(k_psx_game_dispatch, k_psx_game_code_ranges);
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < rows_of(k_psx_game_dispatch); ++i)
        keys.push_back(k_psx_game_dispatch[i].address);
    ASSERT_GT(keys.size(), 1000u);
    int found = 0;
    around_every(keys, [&](uint32_t a) {
        // Each segment's form of the address finds the same row.
        for (uint32_t segment : {0x00000000u, 0x80000000u, 0xA0000000u}) {
            // An address such as 0x80012340 is tried as 0x00012340, 0x80012340 and 0xA0012340.
            uint32_t pc = (a & PHYS_MASK) | segment;
            const GameDispatchEntry* want = game_reference(pc);
            found += want != nullptr;
            ASSERT_EQ(psx_game_row_find(pc), want) << std::hex << pc;
        }
    });
    EXPECT_GE(found, 3 * int(keys.size()));
}

TEST(ProgramDispatchIndex, KernelBodyRowsAsTheSearchFindsThem)
{
    // The test points these globals at the backend's rows and keeps the old values to put back at
    // the end.
    const BiosKernelBody* saved = psx_bios_kernel_bodies;
    const uint32_t saved_count = psx_bios_kernel_body_count;
    const BiosBackend& b = ZozoDIRA_psx_bios_backend;
    psx_bios_kernel_bodies = b.kernel_bodies;
    psx_bios_kernel_body_count = b.kernel_body_count;
    std::vector<uint32_t> entries;
    for (uint32_t i = 0; i < b.kernel_body_count; ++i)
        entries.push_back(b.kernel_bodies[i].entry);
    ASSERT_GT(entries.size(), 100u);
    around_every(entries,
                 [&](uint32_t e) { ASSERT_EQ(kbless_body_row_find(e), body_reference(e)) << std::hex << e; });
    psx_bios_kernel_bodies = saved;
    psx_bios_kernel_body_count = saved_count;
}

} // namespace
