// The game rows' kept range-check passes, and the page lists that drop them.
#include "core/row_verdicts.h"

#include "core/core.h"

#include <algorithm>
#include <cstring>

// Keeps one byte per game row that says its range check passed, and an index from each RAM page to
// the rows whose ranges touch it. Building the index sizes both; a noted pass sets the row's byte
// and flags its pages in the bitmap, and a change to a page clears the bytes of the rows listed
// there. Whatever changes the bitmap then updates the store path, so the two stay in step.
RowVerdicts g_row_verdicts;

namespace psx_mem {

uint32_t row_verdict_pages[PAGE_BITMAP_WORDS];

} // namespace psx_mem

using namespace psx_mem;

namespace {

// Per page, the rows whose ranges meet it: rows s_page_rows[s_page_first[p] .. s_page_first[p + 1]).
// Never freed at exit: the emulation thread may still dispatch while the process ends.
uint32_t* s_page_first = nullptr;
uint32_t* s_page_rows = nullptr;
uint8_t s_no_rows[1] = {0};

// The RAM pages [first, last] a range's check reads; false for a range that never passes.
bool range_pages(const GameCodeRange& r, uint32_t* first, uint32_t* last)
{
    const uint32_t s = r.start & PHYS_MASK;
    if (r.length == 0 || s > RAM_MASK)
        return false;
    // Summed in 64 bits so that a long range cannot wrap past zero, then clamped to the end of
    // RAM. The end is inclusive: a length of 1 gives a single page.
    const uint64_t end = std::min<uint64_t>(uint64_t(s) + r.length - 1, RAM_MASK);
    *first = s >> PAGE_SHIFT;
    *last = uint32_t(end >> PAGE_SHIFT);
    return true;
}

template <class Visit>
void each_page(const GameDispatchEntry& row, const GameCodeRange* ranges, Visit visit)
{
    for (uint32_t k = 0; k < row.range_count; ++k) {
        uint32_t first = 0, last = 0;
        if (range_pages(ranges[row.first_range + k], &first, &last))
            for (uint32_t p = first; p <= last; ++p)
                visit(p);
    }
}

void clear_passes()
{
    RowVerdicts& v = g_row_verdicts;
    std::memset(v.passed, 0, v.rows);
    std::fill_n(row_verdict_pages, PAGE_BITMAP_WORDS, 0u);
    store_path_refresh_all();
}

} // namespace

void row_verdicts_build(const GameDispatchEntry* rows, uint32_t row_count, const GameCodeRange* ranges)
{
    RowVerdicts& v = g_row_verdicts;
    if (v.passed != s_no_rows)
        delete[] v.passed;
    delete[] s_page_first;
    delete[] s_page_rows;
    // Counts go one slot up so that the running sum turns them into start offsets: 2 rows on page
    // 0 and 1 on page 1 give 0, 2, 3. A row with two ranges on one page is listed twice, which
    // only clears its byte twice.
    s_page_first = new uint32_t[PAGE_COUNT + 1]();
    uint32_t total = 0;
    for (uint32_t i = 0; i < row_count; ++i)
        each_page(rows[i], ranges, [&](uint32_t p) {
            ++s_page_first[p + 1];
            ++total;
        });
    for (uint32_t p = 0; p < PAGE_COUNT; ++p)
        s_page_first[p + 1] += s_page_first[p];
    s_page_rows = new uint32_t[std::max(total, 1u)];
    uint32_t* next = new uint32_t[PAGE_COUNT];
    // The fill advances a copy, because the start offsets must survive for later drops.
    std::copy_n(s_page_first, PAGE_COUNT, next);
    for (uint32_t i = 0; i < row_count; ++i)
        each_page(rows[i], ranges, [&](uint32_t p) { s_page_rows[next[p]++] = i; });
    delete[] next;
    v.passed = row_count ? new uint8_t[row_count]() : s_no_rows;
    v.rows = row_count;
    clear_passes();
}

void row_verdicts_note_pass(uint32_t row, const GameCodeRange* ranges, uint32_t count)
{
    RowVerdicts& v = g_row_verdicts;
    if (v.suspended || row >= v.rows)
        return;
    // Passes made under other inputs must go before the new inputs are stored, or
    // row_verdict_holds would accept them again.
    if (dirty_rule_inputs_differ(v.inputs, g_dirty_rule_inputs) != 0) {
        clear_passes();
        v.inputs = g_dirty_rule_inputs;
    }
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t first = 0, last = 0;
        if (range_pages(ranges[k], &first, &last))
            for (uint32_t p = first; p <= last; ++p) {
                // Page 37, for example, is bit 5 of word 1.
                row_verdict_pages[p >> 5] |= 1u << (p & 31);
                store_path_mark_page(p);
            }
    }
    v.passed[row] = 1;
}

void row_verdicts_suspend(bool on)
{
    if (g_row_verdicts.suspended == on)
        return;
    g_row_verdicts.suspended = on;
    row_verdicts_drop_all();
}

void psx_mem::row_verdicts_drop_page(uint32_t page)
{
    if (!s_page_first || page >= PAGE_COUNT)
        return;
    row_verdict_pages[page >> 5] &= ~(1u << (page & 31));
    // A dropped row's other pages keep their bits; a later drop there just clears a byte that is
    // already 0.
    for (uint32_t k = s_page_first[page]; k < s_page_first[page + 1]; ++k)
        g_row_verdicts.passed[s_page_rows[k]] = 0;
    store_path_refresh_page(page);
}

void psx_mem::row_verdicts_drop_range(uint32_t a, uint32_t n)
{
    if (n == 0 || a > RAM_MASK)
        return;
    const uint64_t end = std::min<uint64_t>(uint64_t(a) + n - 1, RAM_MASK);
    for (uint32_t p = a >> PAGE_SHIFT; p <= uint32_t(end >> PAGE_SHIFT); ++p)
        row_verdicts_note_page(p);
}

void psx_mem::row_verdicts_drop_all()
{
    // Null until the first build, when there is no pass to drop.
    if (g_row_verdicts.passed)
        clear_passes();
}
