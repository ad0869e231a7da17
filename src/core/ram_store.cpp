// The RAM store path: word-store guards, diagnostics hooks, the code-validity marks, then
// the bytes.
#include "core/core.h"
#include "core/extension_hooks.h"
#include "core/device_hooks.h"
#include "core/memory_internal.h"

#include "core/records.h"
#include "platform/platform.h"

#include <algorithm>

uint64_t g_d44_seq = 0;
WatchedWordRecord g_d44_ring[WATCHED_WORD_RING_SIZE];

namespace {

using namespace psx_mem;

// Low-memory guard: BIOS and game stores that would clobber the boot scratch words (RAM
// 0-15) after the game has started.
constexpr uint32_t LOW_SCRATCH_BYTES = 16;
constexpr uint32_t LOW_SCRATCH_CLEAR_PC = 0xBFC10A00;
constexpr uint32_t WORD0_CLEAR_PCS[] = {
    0x80012434, 0x800125AC, 0xBFC04E90, 0xBFC04EF0, 0xBFC05164,
    0xBFC0D634, 0xBFC3EEB4, 0xBFC405E4, 0xBFC40788, 0xBFC41C50,
};

// Card event guard: the kernel store that would turn a delivered memory-card event
// (status 0x4000) back into enabled (0x2000).
constexpr uint32_t CARD_EVCB_STORE_PC = 0xBFC117E4;
constexpr uint32_t EVCB_STATUS_ENABLED = 0x2000;
constexpr uint32_t EVCB_STATUS_DELIVERED = 0x4000;
constexpr uint32_t EVCB_CLASS_CARD = 0xF0000011;
constexpr uint32_t EVCB_MODE_MARK = 0x2000;
constexpr uint32_t CARD_EVENT_SPECS[] = {0x4, 0x8000, 0x100, 0x200, 0x2000};

// The interpreter's per-word bitmaps hold 1,024 bits (32 words) per page.
constexpr uint32_t EXEC_WORDS_PER_PAGE = 32;

int s_card_evcb_protect = -1;

uint32_t ram_word(uint32_t r) { return load_le(ram + r, 4); }

bool low_memory_guard(uint32_t r)
{
    uint32_t pc = g_debug_last_store_pc;
    if (pc == LOW_SCRATCH_CLEAR_PC && r < LOW_SCRATCH_BYTES)
        return true;
    return r == 0 && std::find(std::begin(WORD0_CLEAR_PCS), std::end(WORD0_CLEAR_PCS), pc) !=
                         std::end(WORD0_CLEAR_PCS);
}

bool card_event_guard(uint32_t r, uint32_t v)
{
    if (v != EVCB_STATUS_ENABLED || g_debug_last_store_pc != CARD_EVCB_STORE_PC)
        return false;
    if (!platform::env_switch(s_card_evcb_protect, "PSX_QUEL_CARD_EVCB_PROTECT",
                              platform::SwitchRule::StartsWithOne))
        return false;
    if (r <= 3 || r + 8 > RAM_MASK)
        return false;
    uint32_t spec = ram_word(r + 4);
    return ram_word(r - 4) == EVCB_CLASS_CARD && ram_word(r) == EVCB_STATUS_DELIVERED &&
           std::find(std::begin(CARD_EVENT_SPECS), std::end(CARD_EVENT_SPECS), spec) !=
               std::end(CARD_EVENT_SPECS) &&
           ram_word(r + 8) == EVCB_MODE_MARK;
}

void note_watched_word(uint32_t v)
{
    WatchedWordRecord& rec = g_d44_ring[g_d44_seq % WATCHED_WORD_RING_SIZE];
    rec.seq = g_d44_seq;
    rec.value = v;
    rec.old_value = ram_word(WATCHED_WORD);
    rec.store_pc = g_debug_last_store_pc;
    rec.dma_exec_depth = uint32_t(g_dma_exec_depth);
    rec.dma_channel = g_dma_cur_ch;
    rec.dma_madr = g_dma_cur_madr;
    rec.dma_bcr = g_dma_cur_bcr;
    rec.frame = uint32_t(s_frame_count);
    ++g_d44_seq;
}

// Step 1 for the few word stores that can meet a guard or the watch; true drops the store.
bool word_store_dropped(uint32_t r, uint32_t v)
{
    if (fntrace_is_game_started() && (low_memory_guard(r) || card_event_guard(r, v)))
        return true;
    if (r == WATCHED_WORD)
        note_watched_word(v);
    return false;
}

void diagnostics_hooks(uint32_t r, uint32_t v, unsigned w)
{
    debug_server_trace_write_check(r, load_le(ram + r, w), v, w);
    // The write notes: off unless the parity trace watches words or a card watch is armed.
    if (__builtin_expect((g_parity_write_watch | g_card_write_watch_armed) == 0, 1))
        return;
    uint32_t pc = (g_dma_exec_depth >= 1 && g_dma_initiator_pc) ? g_dma_initiator_pc
                                                                : g_debug_last_store_pc;
    parity_trace_note_write(r, w, pc);
    if (g_card_write_watch_armed)
        g_device_hooks.card_data_writes_check(r, v, w);
}

// Stores into the kernel area make its page dirty and drop the verdicts of the kernel
// bodies that contain the byte.
void mark_kernel_area(uint32_t r)
{
    uint32_t bit = 1u << (r >> PAGE_SHIFT);
    if (!(dirty_ram_bitmap[0] & bit)) {
        dirty_ram_bitmap[0] |= bit;
        ++g_dirty_ram_code_gen;
        row_verdicts_note_page(r >> PAGE_SHIFT);
    }
    if (kbless_drop_armed)
        kbless_drop_at(r);
}

// A value that differs from the image also drops the page's kept range-check passes.
void mark_text_image(uint32_t r, uint32_t v, unsigned w, uint32_t page)
{
    if (load_le(text_ref_image + (r - text_ref_lo), w) != v) {
        uint32_t& word = text_modified_bitmap[page >> 5];
        const uint32_t bit = 1u << (page & 31), before = word;
        word |= bit;
        row_verdicts_note_page(page);
        if (!(before & bit))
            store_path_refresh_page(page);
    }
}

// A page's 32 bitmap words cleared with plain stores: a string-store clear costs more than the
// stores themselves at this size, and this runs for every store into a page that ran code.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) void clear_page_words(uint32_t* words)
{
    for (uint32_t i = 0; i < EXEC_WORDS_PER_PAGE; ++i)
        words[i] = 0;
}

void drop_interpreter_records(uint32_t page)
{
    g_dirty_ram_exec_page_bitmap[page >> 5] &= ~(1u << (page & 31));
    uint32_t first = page * EXEC_WORDS_PER_PAGE;
    clear_page_words(g_dirty_ram_exec_pc_bitmap + first);
    clear_page_words(g_dirty_ram_dispatch_pc_bitmap + first);
    store_path_refresh_page(page);
}

void note_overlay_write(uint32_t r, unsigned w, uint32_t page)
{
    ++overlay_page_gen[page];
    g_overlay_hooks.note_code_write();
    g_overlay_hooks.active_write_check(r, w);
}

} // namespace

namespace psx_mem {

void ram_store(uint32_t r, uint32_t v, unsigned w)
{
    if (w == 4 && (r < LOW_SCRATCH_BYTES || r == WATCHED_WORD || v == EVCB_STATUS_ENABLED) &&
        word_store_dropped(r, v))
        return;
    diagnostics_hooks(r, v, w);
    uint32_t page = r >> PAGE_SHIFT;
    if (r <= KERNEL_AREA_LAST)
        mark_kernel_area(r);
    if (text_ref_image && r >= text_ref_lo && r + w <= text_ref_hi)
        mark_text_image(r, v, w, page);
    else if (PSX_UNLIKELY(text_ref_image && r >= text_ref_lo && r < text_ref_hi))
        row_verdicts_note_page(page); // across the image's end: not marked, but bytes of it change
    if (page_bit(g_dirty_ram_exec_page_bitmap, page))
        drop_interpreter_records(page);
    if (page_bit(g_interp_block_pages, page))
        interp_blocks_note_store(r);
    if (page_bit(overlay_watch_bitmap, page))
        note_overlay_write(r, w, page);
    store_le(ram + r, v, w);
}

namespace {

// A word store no watch notes: aligned, above the kernel's area, not the watched word, its page
// not watched for overlays, no card or parity write watch on.
bool word_unwatched(uint32_t r)
{
    return (r & 3) == 0 && r > KERNEL_AREA_LAST && r <= RAM_MASK - 3 && r != WATCHED_WORD &&
           !page_bit(overlay_watch_bitmap, r >> PAGE_SHIFT) && !g_card_write_watch_armed && !g_parity_write_watch;
}

} // namespace

bool ram_store_plain(uint32_t r)
{
    const uint32_t page = r >> PAGE_SHIFT;
    return word_unwatched(r) && !(text_ref_image && r + 4 > text_ref_lo && r < text_ref_hi) &&
           !page_bit(g_dirty_ram_exec_page_bitmap, page) && !page_bit(g_interp_block_pages, page);
}

// Stores of a run of values to the word leave what stores of the last two alone leave: no store
// is counted or recorded one by one (the marks a value unlike the image's makes are kept).
bool ram_store_repeatable(uint32_t r) { return word_unwatched(r); }

} // namespace psx_mem
