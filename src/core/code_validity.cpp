// Code-validity records of RAM: the dirty-page bitmap and code generation, the game text
// image with its modified and diverged pages, and the overlay write watch.
#include "core/core.h"
#include "core/extension_hooks.h"
#include "core/memory_internal.h"

#include "platform/platform.h"

#include <algorithm>

namespace psx_mem {

// One bit per page: the page number divided by 32 picks the word and the remainder the bit, so
// page 37 is bit 5 of word 1.
uint32_t dirty_ram_bitmap[PAGE_BITMAP_WORDS];
uint32_t text_modified_bitmap[PAGE_BITMAP_WORDS];
uint32_t overlay_watch_bitmap[PAGE_BITMAP_WORDS];
uint32_t overlay_page_gen[PAGE_COUNT];
// Borrowed from the caller of dirty_ram_register_text_image and covering RAM offsets from
// text_ref_lo up to, but not including, text_ref_hi. Null means that no image is registered.
uint8_t* text_ref_image = nullptr;
uint32_t text_ref_lo = 0;
uint32_t text_ref_hi = 0;
} // namespace psx_mem

using namespace psx_mem;

// Goes up when code is marked executable, when the bitmap is replaced and on a boot reset, so a
// remembered value shows whether any of these happened since.
uint32_t g_dirty_ram_code_gen = 1;
DirtyRuleInputs g_dirty_rule_inputs = {0x98000, 0x10000, -1, -1};
uint32_t g_text_diverged_pages = 0;
uint64_t g_text_native_blocked = 0;
uint64_t g_text_exact_mismatches = 0;
uint32_t g_text_exact_last_range_lo = 0;
uint32_t g_text_exact_last_range_len = 0;
uint32_t g_text_exact_last_mismatch = 0;
uint32_t g_text_exact_last_live = 0;
uint32_t g_text_exact_last_ref = 0;

namespace {

// Where the BIOS boot shell runs; PSX_SHELLWIN_INTERP sends it to the interpreter.
constexpr uint32_t SHELL_WINDOW_FIRST = 0x30000;
constexpr uint32_t SHELL_WINDOW_LAST = 0x5AFFF;
// The game text never starts inside the kernel area.
constexpr uint32_t TEXT_FLOOR = KERNEL_AREA_LAST + 1;
// The single-entry check compares at most this many bytes.
constexpr uint32_t ENTRY_COMPARE_BYTES = 256;
// Ranges up to this many bytes are compared without the library call.
constexpr uint32_t SHORT_COMPARE = 64;

uint32_t text_diverged_bitmap[PAGE_BITMAP_WORDS];


// A negative cache means that the switch has not been looked up yet; later calls use the cached
// value.
bool switch_on(int& cache, const char* name)
{
    int v = cache;
    if (v < 0)
        v = platform::env_switch(cache, name, platform::SwitchRule::NotZero);
    return v != 0;
}

// Both ends are inclusive, so a span cannot express "no pages"; page_span returns false for that.
struct PageSpan {
    uint32_t first, last;
};

// Pages of [a, a + n): none for an empty or out-of-RAM range; a range running past the
// end of RAM stops at the last page.
bool page_span(uint32_t a, uint32_t n, PageSpan* span)
{
    if (n == 0 || a > RAM_MASK)
        return false;
    // Works from the last byte rather than the end, so a range that stops exactly at a page
    // boundary does not take in the next page. The 64-bit sum keeps a huge length from wrapping.
    uint64_t end = uint64_t(a) + n - 1;
    span->first = a >> PAGE_SHIFT;
    span->last = end > RAM_MASK ? PAGE_COUNT - 1 : uint32_t(end >> PAGE_SHIFT);
    return true;
}

void set_page(uint32_t* bitmap, uint32_t page) { bitmap[page >> 5] |= 1u << (page & 31); }
void clear_page(uint32_t* bitmap, uint32_t page) { bitmap[page >> 5] &= ~(1u << (page & 31)); }

void set_pages(uint32_t* bitmap, const PageSpan& s)
{
    for (uint32_t p = s.first; p <= s.last; ++p)
        set_page(bitmap, p);
}

void clear_pages(uint32_t* bitmap, const PageSpan& s)
{
    for (uint32_t p = s.first; p <= s.last; ++p)
        clear_page(bitmap, p);
}

void clear_bitmap(uint32_t* bitmap) { std::fill_n(bitmap, PAGE_BITMAP_WORDS, 0u); }

bool image_registered() { return text_ref_image != nullptr; }

// The offset must lie within the registered image; nothing is checked here.
const uint8_t* image_at(uint32_t offset) { return text_ref_image + (offset - text_ref_lo); }

// Either mark only means that the page may differ from the image, so callers follow it with a byte
// comparison.
bool page_modified_or_dirty(uint32_t page)
{
    return page_bit(text_modified_bitmap, page) || dirty_ram_is_dirty(page << PAGE_SHIFT);
}

// The caller tests the bit first, so a page is counted once each time it becomes diverged.
void mark_diverged(uint32_t page)
{
    set_page(text_diverged_bitmap, page);
    ++g_text_diverged_pages;
}

void record_mismatch(uint32_t s, uint32_t length)
{
    ++g_text_exact_mismatches;
    g_text_exact_last_range_lo = s;
    g_text_exact_last_range_len = length;
    // These defaults stand if no differing byte is found: the address just past the range, and 0
    // for both bytes. Otherwise the loop replaces them with the first difference, so one at the
    // fourth byte is reported as s + 3.
    g_text_exact_last_mismatch = s + length;
    g_text_exact_last_live = 0;
    g_text_exact_last_ref = 0;
    for (uint32_t d = 0; d < length; ++d) {
        if (ram[s + d] != *image_at(s + d)) {
            g_text_exact_last_mismatch = s + d;
            g_text_exact_last_live = ram[s + d];
            g_text_exact_last_ref = *image_at(s + d);
            return;
        }
    }
}

// One code range of the range check.
// Short ranges (most routines) compare in place; the library call costs more than they do.
bool same_bytes(const uint8_t* a, const uint8_t* b, uint32_t n)
{
    if (n > SHORT_COMPARE)
        return std::memcmp(a, b, n) == 0;
    // Compares eight bytes at a time, then the rest singly: 21 bytes take two wide steps and five
    // single ones. The copies through memcpy allow pointers of any alignment.
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; n > 0; --n)
        if (*a++ != *b++)
            return false;
    return true;
}

bool range_passes(uint32_t start, uint32_t length)
{
    uint32_t s = start & PHYS_MASK;
    // The range must lie wholly inside the image. Comparing the length with the space left avoids
    // the overflow that s + length could cause.
    if (length == 0 || s < text_ref_lo || s >= text_ref_hi || length > text_ref_hi - s)
        return false;
    PageSpan span{};
    page_span(s, length, &span);
    bool touched = false;
    for (uint32_t p = span.first; p <= span.last && !touched; ++p)
        touched = page_modified_or_dirty(p);
    // Pages with neither mark are taken to match the image, which spares the comparison in the
    // common case.
    if (!touched)
        return true;
    // A marked page can still pass, because only the bytes of this range count. A store to data
    // elsewhere on the page does not block the routine.
    if (same_bytes(ram + s, image_at(s), length))
        return true;
    record_mismatch(s, length);
    return false;
}

} // namespace

// Combines fixed rules with the bitmap: any rule that applies makes the address dirty whatever its
// page bit says, and the bit decides only for the rest. Addresses beyond RAM are never dirty.
int dirty_ram_is_dirty(uint32_t a)
{
    if (a > RAM_MASK)
        return 0;
    // The kernel area is exempt from this switch and goes on to the rules below.
    if (a > KERNEL_AREA_LAST && switch_on(force_interp_switch, "PSX_FORCE_INTERP"))
        return 1;
    if (a >= SHELL_WINDOW_FIRST && a <= SHELL_WINDOW_LAST &&
        switch_on(shellwin_interp_switch, "PSX_SHELLWIN_INTERP"))
        return 1;
    if (a >= g_overlay_region_floor)
        return 1;
    // The gap between the kernel area and the start of the text image is dirty by rule, as is
    // everything from the overlay floor upwards.
    if (a > KERNEL_AREA_LAST && a < g_text_image_lo)
        return 1;
    return page_bit(dirty_ram_bitmap, a >> PAGE_SHIFT);
}

// Whatever was derived from the old bytes has to go along with the marking: cached verdicts,
// interpreter blocks and, through the generation, remembered results. An empty or out-of-RAM range
// changes nothing, not even the generation.
void dirty_ram_mark_executable_range(uint32_t a, uint32_t n)
{
    PageSpan span{};
    if (!page_span(a, n, &span))
        return;
    kbless_note_range_overlap(a, n);
    row_verdicts_drop_range(a, n);
    set_pages(dirty_ram_bitmap, span);
    interp_blocks_invalidate_range(a, n);
    ++g_dirty_ram_code_gen;
}

// Returns the first word only, which covers pages 0 to 31.
uint32_t dirty_ram_get_bitmap() { return dirty_ram_bitmap[0]; }

uint32_t dirty_ram_get_bitmap_word(uint32_t i) { return i < PAGE_BITMAP_WORDS ? dirty_ram_bitmap[i] : 0; }

uint32_t dirty_ram_get_bitmap_word_count() { return PAGE_BITMAP_WORDS; }

void dirty_ram_set_bitmap_words(const uint32_t* words, uint32_t count)
{
    // A shorter array leaves the remaining words as they were and surplus words are ignored. Even
    // a null array still drops the caches and raises the generation.
    if (words)
        std::copy_n(words, std::min(count, PAGE_BITMAP_WORDS), dirty_ram_bitmap);
    row_verdicts_drop_all();
    interp_blocks_flush();
    ++g_dirty_ram_code_gen;
}

// Clears the records of the previous run but keeps the registered text image and its mismatch
// counters.
void dirty_ram_reset_for_boot()
{
    clear_bitmap(dirty_ram_bitmap);
    clear_bitmap(text_modified_bitmap);
    clear_bitmap(text_diverged_bitmap);
    // The overlay write watch stays: the native overlay loader registers its code (BIOS-resident
    // libraries, indexed manifests) at start-up before the boot, and never again for it.
    g_text_diverged_pages = 0;
    row_verdicts_drop_all();
    std::fill(std::begin(overlay_page_gen), std::end(overlay_page_gen), 0u);
    std::fill(std::begin(g_dirty_ram_exec_page_bitmap), std::end(g_dirty_ram_exec_page_bitmap), 0u);
    std::fill(std::begin(g_dirty_ram_exec_pc_bitmap), std::end(g_dirty_ram_exec_pc_bitmap), 0u);
    std::fill(std::begin(g_dirty_ram_dispatch_pc_bitmap), std::end(g_dirty_ram_dispatch_pc_bitmap),
              0u);
    interp_blocks_flush();
    ++g_dirty_ram_code_gen;
    store_path_refresh_all();
}

void dirty_ram_clear_image_baseline()
{
    // With the overlay floor at or below the text floor there is no text area to clear.
    if (g_overlay_region_floor <= TEXT_FLOOR)
        return;
    uint32_t lo = std::max(g_text_image_lo, TEXT_FLOOR);
    uint32_t hi = std::min(g_overlay_region_floor, RAM_BYTES);
    PageSpan span{};
    // Clears the dirty bits of whole pages, so a page only partly inside the text area is cleared
    // as well.
    if (lo < hi && page_span(lo, hi - lo, &span))
        clear_pages(dirty_ram_bitmap, span);
}

// Keeps the pointer without copying, and dirty_ram_text_bless later writes through it, so the
// buffer must stay alive and writable. An image running past the end of RAM is cut there. Invalid
// arguments leave the earlier registration in place.
void dirty_ram_register_text_image(uint32_t a, uint8_t* data, uint32_t size)
{
    if (size == 0 || a > RAM_MASK || !data)
        return;
    text_ref_image = data;
    text_ref_lo = a;
    text_ref_hi = a + std::min(size, RAM_BYTES - a);
    row_verdicts_drop_all();
    g_text_native_blocked = 0;
    g_text_diverged_pages = 0;
    g_text_exact_mismatches = 0;
    g_text_exact_last_range_lo = 0;
    g_text_exact_last_range_len = 0;
    g_text_exact_last_mismatch = 0;
    g_text_exact_last_live = 0;
    g_text_exact_last_ref = 0;
    clear_bitmap(text_modified_bitmap);
    clear_bitmap(text_diverged_bitmap);
    store_path_refresh_all();
}

int dirty_ram_text_image_registered() { return image_registered() ? 1 : 0; }

// Decides whether native code may run for an entry address. Inside the image it goes from cheap to
// costly: a diverged page refuses, an unmarked page accepts, and only a marked page has its bytes
// compared.
int dirty_ram_text_native_ok(uint32_t a)
{
    // Outside the image there is nothing to compare with, so the dirty rules decide; addresses
    // beyond RAM are accepted.
    if (!image_registered() || a < text_ref_lo || a >= text_ref_hi)
        return a > RAM_MASK ? 1 : !dirty_ram_is_dirty(a);
    uint32_t page = a >> PAGE_SHIFT;
    // A failed comparison sticks: the page stays refused even if its bytes change back, until a
    // bless, a new registration, a boot reset or a resync clears the bit.
    if (page_bit(text_diverged_bitmap, page)) {
        ++g_text_native_blocked;
        return 0;
    }
    if (!page_modified_or_dirty(page))
        return 1;
    // The window stops at the end of the image, so near it fewer than 256 bytes are compared. The
    // window may cross into the next page, but a mismatch marks only the page of the entry.
    uint32_t n = std::min(text_ref_hi - a, ENTRY_COMPARE_BYTES);
    if (std::memcmp(ram + a, image_at(a), n) == 0)
        return 1;
    mark_diverged(page);
    ++g_text_native_blocked;
    return 0;
}

// Every range must pass, and the first failure ends the check, so one call adds at most 1 to the
// blocked count. The diverged bitmap is neither read nor set here. No image or no ranges means
// refusal.
int dirty_ram_text_native_ok_ranges(const GameCodeRange* ranges, int count)
{
    if (!image_registered() || !ranges || count <= 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (!range_passes(ranges[i].start, ranges[i].length)) {
            ++g_text_native_blocked;
            return 0;
        }
    }
    return 1;
}

int dirty_ram_text_native_ok_ranges_from(const GameCodeRange* ranges, int count, uint32_t)
{
    return dirty_ram_text_native_ok_ranges(ranges, count);
}

// Copies new bytes into the reference image, so that live code matching them passes later
// comparisons. Only the part overlapping the image is used: with an image from 0x10000, 0x40 bytes
// for 0xFFF0 are copied from source offset 0x10, 0x30 bytes long.
void dirty_ram_text_bless(uint32_t a, const uint8_t* src, uint32_t n)
{
    if (!image_registered() || !src || n == 0)
        return;
    uint64_t i = std::max<uint64_t>(a, text_ref_lo);
    uint64_t e = std::min<uint64_t>(uint64_t(a) + n, text_ref_hi);
    if (i >= e)
        return;
    uint32_t len = uint32_t(e - i);
    const uint8_t* from = src + (i - a);
    uint8_t* to = text_ref_image + (i - text_ref_lo);
    // When the reference already holds these bytes, verdicts and diverged bits stay as they are.
    if (std::memcmp(to, from, len) == 0)
        return;
    std::memcpy(to, from, len);
    row_verdicts_drop_range(uint32_t(i), len);
    PageSpan span{};
    page_span(uint32_t(i), len, &span);
    // Lets dirty_ram_text_native_ok compare these pages again. The modified bits are left set so
    // that the comparison does take place.
    clear_pages(text_diverged_bitmap, span);
}

// Either pointer may be null when the caller wants only the other result.
void dirty_ram_text_exact_mismatch_stats(uint64_t* mismatches, TextMismatchStats* last)
{
    if (mismatches)
        *mismatches = g_text_exact_mismatches;
    if (last)
        *last = {g_text_exact_last_range_lo, g_text_exact_last_range_len,
                 g_text_exact_last_mismatch, g_text_exact_last_live, g_text_exact_last_ref};
}

uint64_t dirty_ram_text_native_blocked() { return g_text_native_blocked; }

uint32_t dirty_ram_text_diverged_pages() { return g_text_diverged_pages; }

uint32_t dirty_ram_text_modified_bitmap_word(uint32_t i)
{
    return i < PAGE_BITMAP_WORDS ? text_modified_bitmap[i] : 0;
}

uint32_t dirty_ram_text_diverged_bitmap_word(uint32_t i)
{
    return i < PAGE_BITMAP_WORDS ? text_diverged_bitmap[i] : 0;
}

// Verdicts and page marks describe RAM as it was before the restore, so they are dropped. The
// image itself and the mismatch counters remain.
void dirty_ram_text_guard_resync_after_restore()
{
    row_verdicts_drop_all();
    clear_bitmap(text_modified_bitmap);
    clear_bitmap(text_diverged_bitmap);
    g_text_diverged_pages = 0;
    store_path_refresh_all();
}

void overlay_watch_set_range(uint32_t a, uint32_t n)
{
    PageSpan span{};
    if (page_span(a, n, &span)) {
        set_pages(overlay_watch_bitmap, span);
        // The store path is refreshed after the bits change, and only for the pages touched.
        store_path_refresh_pages(span.first, span.last);
    }
}

// Works on whole pages without counting users, so it also ends the watch for any other range
// sharing a page with this one.
void overlay_watch_clear_range(uint32_t a, uint32_t n)
{
    PageSpan span{};
    if (page_span(a, n, &span)) {
        clear_pages(overlay_watch_bitmap, span);
        store_path_refresh_pages(span.first, span.last);
    }
}

// Adds up the generations of the pages in the range; comparing it with an earlier sum for the same
// range shows whether one of them has moved. An empty or out-of-RAM range gives 0.
uint32_t overlay_watch_pagegen_sum(uint32_t a, uint32_t n)
{
    PageSpan span{};
    if (!page_span(a, n, &span))
        return 0;
    uint32_t sum = 0;
    for (uint32_t p = span.first; p <= span.last; ++p)
        sum += overlay_page_gen[p];
    return sum;
}

void overlay_watch_invalidate_after_ram_restore()
{
    // Raising every page changes the sum of any non-empty range, watched or not: a range of three
    // pages rises by 3.
    for (uint32_t& gen : overlay_page_gen)
        ++gen;
    interp_blocks_flush();
    g_overlay_hooks.note_code_write();
    dirty_ram_text_guard_resync_after_restore();
    kbless_forget_all();
    g_overlay_hooks.resync_validation_after_restore();
}

// Forgets the image without freeing the buffer, which belongs to whoever registered it. The page
// bitmaps and counters are left alone.
void psx_mem::psx_text_image_reset_for_tests()
{
    text_ref_image = nullptr;
    text_ref_lo = text_ref_hi = 0;
    row_verdicts_drop_all();
    store_path_refresh_all();
}
