// Which RAM pages an inline store may write in place: the table the setters of every record the
// store path consults keep, and the debug builds' check of each store made in place.
#include "core/core.h"
#include "core/memory_internal.h"
#include "core/records.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace psx_mem;

constexpr uint32_t KERNEL_LAST_PAGE = KERNEL_AREA_LAST >> PAGE_SHIFT;
constexpr uint32_t WATCHED_PAGE = WATCHED_WORD >> PAGE_SHIFT;
constexpr uint32_t PAGE_BYTES = 1u << PAGE_SHIFT;

// The pages whose stores always take the accessor: the kernel's area (dirty page, kernel
// verdicts, the word-store guards) and the watched word's page.
constexpr std::array<uint8_t, PAGE_COUNT> fixed_pages()
{
    std::array<uint8_t, PAGE_COUNT> pages{};
    for (uint32_t p = 0; p <= KERNEL_LAST_PAGE; ++p)
        pages[p] = 1;
    pages[WATCHED_PAGE] = 1;
    return pages;
}
constexpr std::array<uint8_t, PAGE_COUNT> FIXED_PAGES = fixed_pages();

const uint32_t s_no_sr = 0;

// Hooks of the public store and write watches of the RAM store path: every store is theirs.
bool store_hooks_on()
{
    return g_ls_mode != 0 || g_ds_recording != 0 || g_overlay_flush_pending_cycles != nullptr ||
           g_parity_write_watch != 0 || g_card_write_watch_armed != 0;
}

// A store into text of the image may mark the page modified, or drop kept passes that read it.
bool text_marks(uint32_t page)
{
    const uint32_t lo = page << PAGE_SHIFT;
    return text_ref_image && lo + PAGE_BYTES > text_ref_lo && lo < text_ref_hi &&
           (!page_bit(text_modified_bitmap, page) || page_bit(row_verdict_pages, page));
}

bool page_recorded(uint32_t page)
{
    return page_bit(g_dirty_ram_exec_page_bitmap, page) || page_bit(g_interp_block_pages, page) ||
           page_bit(overlay_watch_bitmap, page) || text_marks(page);
}

} // namespace

std::array<uint8_t, psx_store::PAGE_COUNT> g_store_full_path = FIXED_PAGES;
std::array<uint8_t, psx_store::PAGE_COUNT> g_store_page_records = FIXED_PAGES;
const uint32_t* g_store_sr = &s_no_sr;

namespace psx_mem {

void store_path_refresh_page(uint32_t page)
{
    page &= PAGE_COUNT - 1;
    g_store_page_records[page] = FIXED_PAGES[page] || page_recorded(page);
    g_store_full_path[page] = g_store_page_records[page] | uint8_t(store_hooks_on());
}

void store_path_refresh_pages(uint32_t first, uint32_t last)
{
    for (uint32_t p = first; p <= last && p < PAGE_COUNT; ++p)
        store_path_refresh_page(p);
}

void store_path_refresh_all() { store_path_refresh_pages(0, PAGE_COUNT - 1); }

} // namespace psx_mem

// Lockstep switches its mode around every checked block: one copy of the table.
void psx_store_hooks_changed()
{
    if (store_hooks_on())
        g_store_full_path.fill(1);
    else
        g_store_full_path = g_store_page_records;
}

void psx_store_set_sr(const uint32_t* sr) { g_store_sr = sr ? sr : &s_no_sr; }

// Each step of the store path, asked of the records themselves rather than of the table.
void psx_store_direct_verify(uint32_t address, uint32_t width)
{
    const uint32_t r = address & RAM_MASK & ~(width - 1), page = r >> PAGE_SHIFT;
    const char* why = nullptr;
    if (store_hooks_on())
        why = "a store hook or write watch is on";
    else if (g_store_sr != (sr_ptr ? sr_ptr : &s_no_sr))
        why = "the SR word is not the bus's";
    else if (r <= KERNEL_AREA_LAST || (width == 4 && r == WATCHED_WORD))
        why = "the kernel's area or the watched word";
    else if (text_ref_image && r + width > text_ref_lo && r < text_ref_hi &&
             (!page_bit(text_modified_bitmap, page) || page_bit(row_verdict_pages, page)))
        why = "text of the image";
    else if (page_bit(g_dirty_ram_exec_page_bitmap, page) || page_bit(g_interp_block_pages, page))
        why = "code the interpreter ran or decoded";
    else if (page_bit(overlay_watch_bitmap, page))
        why = "an overlay's code";
    if (!why)
        return;
    std::fprintf(stderr, "store of %u bytes at 0x%08X made in place: %s\n", width, address, why);
    std::abort();
}
