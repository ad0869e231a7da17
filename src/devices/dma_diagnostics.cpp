// DMA diagnostics: the trace ring of starts, completions and DICR writes, the CD-ROM
// DMA history with first and last words, and the per-channel debug record.
#include "devices/devices.h"
#include "devices/dma_internal.h"

#include "core/core.h"
#include "core/records.h"
#include "platform/platform.h"

#include <cstring>

namespace dma {

namespace {

// Storage is obtained through reserve(), whose result can be null, so writers test it before
// indexing.
platform::LazyRing<DmaTraceRecord, DMA_TRACE_RING_SIZE> dma_trace{"DMA trace"};
// Number of records stored since the last clear, and so the sequence number of the next one. A
// record lives at its number modulo DMA_TRACE_RING_SIZE, which makes the newest one sit at
// (dma_trace_seq - 1) modulo that size once the count is above zero.
uint64_t dma_trace_seq;
// Takes the record when the trace ring is off; nothing reads it.
DmaTraceRecord dma_trace_dropped;

platform::LazyRing<CdromDmaHistoryEntry, CDROM_DMA_HISTORY_SIZE> cdrom_dma_history{"CD-ROM DMA history"};
// Counts transfers opened, not finished: the number is taken in open_cdrom_history, before the
// entry reaches the ring.
uint64_t cdrom_dma_history_seq;
// Entry being filled for the current transfer. It is copied to the ring only by
// finish_cdrom_dma_capture, and cdrom_dma_history_active tells whether it is open.
CdromDmaHistoryEntry cdrom_dma_active_entry;
bool cdrom_dma_history_active;

uint32_t frame_now() { return uint32_t(s_frame_count); }

// Claims the next slot and fills in what both record kinds share. The caller sets the rest through
// the returned reference, which stays its own only until the ring wraps round to that slot.
DmaTraceRecord& append_trace()
{
    DmaTraceRecord* ring = dma_trace.reserve();
    DmaTraceRecord& r = ring ? ring[dma_trace_seq % DMA_TRACE_RING_SIZE] : dma_trace_dropped;
    // The slot may hold a record from an earlier lap. Clearing it makes the fields a kind does not
    // set, such as madr in a DICR write, read as zero.
    r = {};
    // The number advances only when the record is kept, so numbers in the ring have no gaps.
    r.seq = ring ? dma_trace_seq++ : dma_trace_seq;
    r.frame = frame_now();
    r.dpcr = g_dma.dpcr;
    r.func = g_debug_current_func_addr;
    r.pc = g_debug_last_store_pc;
    return r;
}

} // namespace

// Reads the channel registers, DICR and i_stat as they are now, so it must run after the change it
// records; the caller saves the two "before" values first. The channel indexes the array unchecked
// and must be below CHANNEL_COUNT.
void trace_dma(uint32_t kind, uint32_t channel, uint32_t words, uint32_t dicr_before,
               uint32_t i_stat_before)
{
    DmaTraceRecord& r = append_trace();
    const DmaChannel& c = g_dma.channels[channel];
    r.kind = kind;
    r.ch = channel;
    r.words = words;
    r.madr = c.madr;
    r.bcr = c.bcr;
    r.chcr = c.chcr;
    r.dicr_before = dicr_before;
    r.dicr_after = dicr_as_read(g_dma.dicr);
    r.i_stat_before = i_stat_before;
    r.i_stat_after = i_stat;
}

void trace_dicr_write(uint32_t value, uint32_t mask, uint32_t dicr_before, uint32_t dicr_after,
                      uint32_t i_stat_before)
{
    DmaTraceRecord& r = append_trace();
    r.kind = TRACE_DICR_WRITE;
    // A DICR write belongs to no channel, and 0 would mean channel 0.
    r.ch = 0xFFFFFFFF;
    r.reg_address = REG_DICR;
    r.value = value;
    r.mask = mask;
    r.dicr_before = dicr_before;
    r.dicr_after = dicr_after;
    r.i_stat_before = i_stat_before;
    r.i_stat_after = i_stat;
}

void clear_trace()
{
    dma_trace.clear();
    dma_trace_seq = 0;
}

void clear_cdrom_history()
{
    cdrom_dma_history.clear();
    cdrom_dma_active_entry = {};
    cdrom_dma_history_seq = 0;
    cdrom_dma_history_active = false;
}

// Captures the registers and sector state before the first word moves. Opening again before the
// finish replaces the unfinished entry, whose number then never appears in the ring.
void open_cdrom_history(uint32_t requested_words)
{
    DmaCdromSector s;
    g_dma_ports.cdrom_sector(&s);
    const DmaChannel& c = g_dma.channels[CH_CDROM];
    CdromDmaHistoryEntry& e = cdrom_dma_active_entry;
    e = {};
    e.seq = cdrom_dma_history_seq++;
    e.frame_start = frame_now();
    // Reduces MADR to a word-aligned offset in RAM: 0x80012346 becomes 0x00012344. The final
    // address starts out equal and is replaced at the finish.
    e.start_addr = e.final_addr = c.madr & RAM_ADDR_MASK;
    e.requested_words = requested_words;
    e.bcr = c.bcr;
    e.chcr = c.chcr;
    e.dpcr = g_dma.dpcr;
    e.dicr_start = dicr_as_read(g_dma.dicr);
    e.i_stat_start = i_stat;
    e.func = g_debug_current_func_addr;
    e.pc = g_debug_last_store_pc;
    e.lba = s.lba;
    e.sector_size = s.size;
    e.sector_read_pos_start = s.read_pos;
    e.mode = s.mode;
    e.sector_available_start = s.has_unread;
    cdrom_dma_history_active = true;
}

// Keeps the opening and closing words of a transfer. If the capture size were 4, words 1 to 6
// would leave 1 2 3 4 in first_words and 3 4 5 6 in last_words; a short transfer has the same
// words in both.
void record_cdrom_history_word(uint32_t word)
{
    if (!cdrom_dma_history_active)
        return;
    CdromDmaHistoryEntry& e = cdrom_dma_active_entry;
    if (e.first_count < CDROM_DMA_CAPTURE_WORDS)
        e.first_words[e.first_count++] = word;
    if (e.last_count < CDROM_DMA_CAPTURE_WORDS) {
        e.last_words[e.last_count++] = word;
    } else {
        // Drops the oldest word by sliding the rest down one place, which frees the top slot. The
        // ranges overlap, so this has to be memmove.
        std::memmove(e.last_words, e.last_words + 1, sizeof e.last_words - sizeof word);
        e.last_words[CDROM_DMA_CAPTURE_WORDS - 1] = word;
    }
    ++e.moved_words;
}

// Does nothing when no entry is open, so a repeated finish cannot store the same entry twice. The
// final address is stored as given, without the mask used for the start address.
void finish_cdrom_dma_capture(uint32_t final_address, int completed)
{
    if (!cdrom_dma_history_active)
        return;
    DmaCdromSector s;
    g_dma_ports.cdrom_sector(&s);
    CdromDmaHistoryEntry& e = cdrom_dma_active_entry;
    e.final_addr = final_address;
    e.frame_end = frame_now();
    e.dicr_end = dicr_as_read(g_dma.dicr);
    e.i_stat_end = i_stat;
    e.sector_read_pos_end = s.read_pos;
    e.sector_available_end = s.has_unread;
    e.completed = completed ? 1 : 0;
    // The slot follows from the number taken at the opening. Without ring storage the entry is
    // dropped, though its number stays used.
    if (CdromDmaHistoryEntry* ring = cdrom_dma_history.reserve()) ring[e.seq % CDROM_DMA_HISTORY_SIZE] = e;
    cdrom_dma_history_active = false;
}

} // namespace dma

using namespace dma;

// Returns the running count, which can exceed the ring size. From then on the ring holds only the
// latest DMA_TRACE_RING_SIZE records, the oldest at count modulo that size. Pass null to get the
// count alone.
uint64_t dma_debug_get_trace(const DmaTraceRecord** ring)
{
    if (ring)
        *ring = dma_trace.get();
    return dma_trace_seq;
}

void dma_debug_clear_trace() { clear_trace(); }

// The count includes a transfer that is still open, whose slot does not hold it until the finish.
uint64_t dma_debug_get_cdrom_history(const CdromDmaHistoryEntry** ring)
{
    if (ring)
        *ring = cdrom_dma_history.get();
    return cdrom_dma_history_seq;
}

void dma_debug_clear_cdrom_history() { clear_cdrom_history(); }

namespace {

DmaChannelDebug channel_debug(uint32_t ch)
{
    const DmaChannel& c = g_dma.channels[ch];
    DmaChannelDebug d = {c.madr, c.bcr, c.chcr, 0, 0, 0};
    // The two MDEC channels are numbered 0 and 1, so the channel number indexes mdec_async
    // directly.
    const AsyncTransfer* t = ch == CH_MDEC_IN || ch == CH_MDEC_OUT ? &g_dma.mdec_async[ch]
                             : ch == CH_CDROM                      ? &g_dma.cdrom_async
                                                                   : nullptr;
    const GpuLinkedListWalker& w = g_dma.gpu_linked_list;
    const DelayedCompletion& dc = g_dma.delayed_complete[ch];
    if (t && t->active) {
        d.active = 1;
        d.remaining_words = t->remaining_words;
        d.cycles_accum = t->cycles_accum;
    } else if (ch == CH_GPU && w.active) {
        d.active = 1;
        // For the walker these are the packet length of the current node and the cycles to its
        // next step, not totals for the whole chain.
        d.remaining_words = w.count;
        d.cycles_accum = w.countdown;
    } else {
        // Also the answer for an idle channel: active is then 0 and the other two fields are
        // whatever the delayed record still holds.
        d.active = dc.active;
        d.remaining_words = dc.words;
        d.cycles_accum = dc.cycles;
    }
    return d;
}

} // namespace

DmaDebugState* dma_debug_get_state(DmaDebugState* record)
{
    if (!record)
        return nullptr;
    record->dpcr = g_dma.dpcr;
    record->dicr = dicr_as_read(g_dma.dicr);
    for (uint32_t ch = 0; ch < CHANNEL_COUNT; ++ch)
        record->channels[ch] = channel_debug(ch);
    return record;
}
