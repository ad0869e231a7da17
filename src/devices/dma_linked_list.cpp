// Timed walker of a GPU command chain: one header or one packet per step, reaching
// memory, the GPU and completion only through its operations table.
#include "devices/dma_internal.h"

#include <cstring>

namespace dma {

namespace {

// Phase 0 is the idle state left by finish, cancel and a cleared walker.
constexpr uint8_t PHASE_HEADER = 1;
constexpr uint8_t PHASE_PACKET = 2;
constexpr uint8_t PHASE_LAST_SENT = 3;

// Cycles before the first header and between headers, and from a header to its packet.
constexpr uint32_t HEADER_CYCLES = 8;
constexpr uint32_t PACKET_DELAY = 5;
constexpr uint32_t HEADER_COUNT_SHIFT = 24;

uint32_t resolve(const GpuLinkedListOps* ops, void* ctx, uint32_t address)
{
    return ops->resolve ? ops->resolve(ctx, address) : address;
}

// Stops the walker before calling complete and does not touch it afterwards, so the callback sees
// it inactive. The current node is kept because the callback may need it for MADR.
void finish(GpuLinkedListWalker* w, const GpuLinkedListOps* ops, void* ctx, bool cut)
{
    if (cut)
        w->cut = 1;
    w->active = 0;
    w->phase = 0;
    if (ops->complete)
        ops->complete(ctx, w->cut != 0);
}

void step_header(GpuLinkedListWalker* w, const GpuLinkedListOps* ops, void* ctx)
{
    // Checked before the header is read, so a chain that loops back on itself ends as a cut after
    // cap nodes.
    if (w->nodes >= w->cap) {
        finish(w, ops, ctx, true);
        return;
    }
    w->current = resolve(ops, ctx, w->current);
    uint32_t header = ops->read_word(ctx, w->current);
    ++w->nodes;
    ++w->total_words;
    // A header of 0x04012340 means a packet of 4 words and a next node at 0x012340.
    w->next = header & LL_END_MARKER;
    w->count = header >> HEADER_COUNT_SHIFT;
    // begin_node is not called for a packet yet; that waits until the packet delay has run out and
    // step_packet reads the words.
    if (w->count > 0) {
        w->phase = PHASE_PACKET;
        w->accepted = 1;
        w->countdown = PACKET_DELAY;
        return;
    }
    // Only empty nodes advance the rank, and a packet node keeps the rank of the last empty one
    // before it. It is updated before begin_node because the operation may look at it.
    w->rank = w->rank == -1 ? 0 : w->rank + 1;
    w->accepted = ops->begin_node ? (ops->begin_node(ctx, w->current, 0) != 0) : 1;
    if (w->next == LL_END_MARKER) {
        w->countdown = 0;
        finish(w, ops, ctx, false);
        return;
    }
    w->current = resolve(ops, ctx, w->next);
    w->countdown = HEADER_CYCLES;
}

// Sends the whole packet in one step and charges its time afterwards. Each address is resolved
// anew, not just the first. A refused packet still counts in total_words and costs the same
// cycles.
void step_packet(GpuLinkedListWalker* w, const GpuLinkedListOps* ops, void* ctx)
{
    uint32_t a = resolve(ops, ctx, w->current + 4);
    if (!ops->begin_node || ops->begin_node(ctx, w->current, w->count) != 0) {
        w->accepted = 1;
        for (uint32_t i = 0; i < w->count; ++i) {
            uint32_t word = ops->read_word(ctx, a);
            if (ops->emit_word)
                ops->emit_word(ctx, a, word);
            a = resolve(ops, ctx, a + 4);
        }
    } else {
        w->accepted = 0;
    }
    w->total_words += w->count;
    // The end of the chain is held back by one cycle per word. For any other node a 4-word packet
    // puts the next header 4 + 8 = 12 cycles away.
    if (w->next == LL_END_MARKER) {
        w->phase = PHASE_LAST_SENT;
        w->countdown = w->count;
        return;
    }
    w->phase = PHASE_HEADER;
    w->current = resolve(ops, ctx, w->next);
    w->countdown = w->count + HEADER_CYCLES;
}

} // namespace

void dma_gpu_ll_start(GpuLinkedListWalker* w, uint32_t address, uint32_t cap)
{
    std::memset(w, 0, sizeof *w);
    w->active = 1;
    w->phase = PHASE_HEADER;
    w->start = w->current = address;
    w->countdown = HEADER_CYCLES;
    w->cap = cap;
    w->rank = -1;
}

void dma_gpu_ll_cancel(GpuLinkedListWalker* w) { std::memset(w, 0, sizeof *w); }

// An active walker whose countdown is 0 reports 1, so its next step is never said to be zero
// cycles away.
uint32_t dma_gpu_ll_cycles_to_event(const GpuLinkedListWalker* w)
{
    if (!w->active)
        return NEVER;
    return w->countdown ? w->countdown : 1;
}

// Takes at most one step per call and does not carry over surplus cycles: with a countdown of 8,
// passing 20 makes one step and drops 12. To keep exact time, advance by no more than
// dma_gpu_ll_cycles_to_event.
void dma_gpu_ll_advance(GpuLinkedListWalker* w, uint32_t cycles, const GpuLinkedListOps* ops,
                        void* ctx)
{
    if (!w->active || cycles == 0 || !ops || !ops->read_word)
        return;
    if (cycles < w->countdown) {
        w->countdown -= cycles;
        return;
    }
    w->countdown = 0;
    switch (w->phase) {
    case PHASE_HEADER: step_header(w, ops, ctx); break;
    case PHASE_PACKET: step_packet(w, ops, ctx); break;
    case PHASE_LAST_SENT: finish(w, ops, ctx, false); break;
    // An unknown phase ends the walk as a cut, so completion is still reported.
    default: finish(w, ops, ctx, true); break;
    }
}

} // namespace dma
