// DMA snapshot: 249 little-endian bytes of registers, transfer records, the linked-list
// walker and the delayed completions.
#include "core/snapshot_stream.h"
#include "devices/devices.h"
#include "devices/dma_internal.h"

#include "gpu/gpu.h"

using namespace dma;

namespace {

// Writes 18 bytes, two flags and four words. get_async must read the fields in the same order, or
// everything after them shifts.
void put_async(SnapshotWriter& w, const AsyncTransfer& t)
{
    w.u8(t.active);
    w.u8(t.started);
    w.u32(t.total);
    w.u32(t.remaining_words);
    w.u32(t.cycles_accum);
    w.u32(t.start_address);
}

void get_async(SnapshotReader& r, AsyncTransfer& t)
{
    t.active = r.u8();
    t.started = r.u8();
    t.total = r.u32();
    t.remaining_words = r.u32();
    t.cycles_accum = r.u32();
    t.start_address = r.u32();
}

// Writes 40 bytes, four flags and nine words. The rank goes last as an unsigned word, so the
// initial -1 is stored as 0xFFFFFFFF.
void put_walker(SnapshotWriter& w, const GpuLinkedListWalker& k)
{
    w.u8(k.active);
    w.u8(k.phase);
    w.u8(k.accepted);
    w.u8(k.cut);
    for (uint32_t v : {k.start, k.current, k.next, k.count, k.countdown, k.nodes, k.cap,
                       k.total_words, uint32_t(k.rank)})
        w.u32(v);
}

void get_walker(SnapshotReader& r, GpuLinkedListWalker& k)
{
    k.active = r.u8();
    k.phase = r.u8();
    k.accepted = r.u8();
    k.cut = r.u8();
    for (uint32_t* f : {&k.start, &k.current, &k.next, &k.count, &k.countdown, &k.nodes, &k.cap,
                        &k.total_words})
        *f = r.u32();
    // Read apart from the loop because it is signed; the cast turns 0xFFFFFFFF back into -1.
    k.rank = int32_t(r.u32());
}

} // namespace

uint32_t dma_snapshot_bytes() { return DMA_SNAPSHOT_BYTES; }

// The buffer must have room for DMA_SNAPSHOT_BYTES. The sizes add up as 84 for the channels, 8 for
// DPCR and DICR, 54 for the three transfers, 40 for the walker and 63 for the delayed completions:
// 249.
void dma_snapshot_write(void* buffer)
{
    if (!buffer)
        return;
    SnapshotWriter w(buffer, DMA_SNAPSHOT_BYTES);
    for (const DmaChannel& c : g_dma.channels) {
        w.u32(c.madr);
        w.u32(c.bcr);
        w.u32(c.chcr);
    }
    w.u32(g_dma.dpcr);
    w.u32(g_dma.dicr);
    put_async(w, g_dma.mdec_async[0]);
    put_async(w, g_dma.mdec_async[1]);
    put_async(w, g_dma.cdrom_async);
    put_walker(w, g_dma.gpu_linked_list);
    for (const DelayedCompletion& d : g_dma.delayed_complete) {
        w.u8(d.active);
        w.u32(d.words);
        w.u32(d.cycles);
    }
}

// Returns 0 and leaves the state untouched when the buffer is null or the size differs; after that
// check every field is overwritten.
int dma_snapshot_read(const void* buffer, size_t size)
{
    if (!buffer || size != DMA_SNAPSHOT_BYTES)
        return 0;
    // Must be taken before get_walker replaces the flag, since it decides whether the GPU side has
    // a list to close.
    bool walking_before = g_dma.gpu_linked_list.active;
    SnapshotReader r(buffer, size);
    for (DmaChannel& c : g_dma.channels) {
        c.madr = r.u32();
        c.bcr = r.u32();
        c.chcr = r.u32();
    }
    g_dma.dpcr = r.u32();
    // Keeps the rule that bit 31 is never stored, whatever the snapshot holds.
    g_dma.dicr = r.u32() & ~DICR_MASTER_FLAG;
    get_async(r, g_dma.mdec_async[0]);
    get_async(r, g_dma.mdec_async[1]);
    get_async(r, g_dma.cdrom_async);
    get_walker(r, g_dma.gpu_linked_list);
    for (DelayedCompletion& d : g_dma.delayed_complete) {
        d.active = r.u8();
        d.words = r.u32();
        d.cycles = r.u32();
    }
    const GpuLinkedListWalker& k = g_dma.gpu_linked_list;
    // The list from before the load is closed first, so that the restored one does not open on top
    // of it.
    if (walking_before)
        gpu_ws_end_linked_list();
    if (k.active) {
        gpu_ws_begin_linked_list();
        // Given the start of the chain rather than the current node, even when the walker was
        // saved halfway; the saved rank is put back after it.
        gpu_ws_prepass_linked_list(k.start);
        gpu_ws_restore_linked_list_rank(k.rank);
    }
    return 1;
}
