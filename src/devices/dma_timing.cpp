// DMA scheduler hooks: cycles to the engine's next step and to its next completion.
#include "devices/devices.h"
#include "devices/dma_internal.h"

#include <algorithm>

using namespace dma;

namespace {

bool channel_running(uint32_t ch)
{
    return (g_dma.channels[ch].chcr & CHCR_START) && (g_dma.dpcr & dpcr_enable_bit(ch));
}

bool in_flight(const AsyncTransfer& t) { return t.active && t.remaining_words != 0; }

// Input: 1 while the MDEC takes words; output: the cycles left to pay for one word.
uint32_t mdec_next_step(uint32_t n)
{
    const AsyncTransfer& t = g_dma.mdec_async[n];
    if (!in_flight(t) || !channel_running(n))
        return NEVER;
    bool from_ram = g_dma.channels[n].chcr & CHCR_FROM_RAM;
    if (n == CH_MDEC_IN ? !from_ram : from_ram)
        return 1;
    if (n == CH_MDEC_IN)
        return mdec_dma_write_ready() ? 1 : NEVER;
    if (!mdec_dma_read_ready())
        return NEVER;
    return t.cycles_accum >= MDEC_OUT_WORD_CYCLES ? 1 : MDEC_OUT_WORD_CYCLES - t.cycles_accum;
}

// A CD-ROM transfer whose CHCR got bit 0 set by a partial write is stopped until the
// guest writes CHCR again: it has no event, so the catch-up does not crawl meanwhile.
uint32_t cdrom_next_step()
{
    const AsyncTransfer& t = g_dma.cdrom_async;
    if (!in_flight(t) || !channel_running(CH_CDROM))
        return NEVER;
    if (g_dma.channels[CH_CDROM].chcr & CHCR_FROM_RAM)
        return NEVER;
    return g_dma_ports.cdrom_ready() ? 1 : NEVER;
}

uint32_t walker_next_step()
{
    const GpuLinkedListWalker& w = g_dma.gpu_linked_list;
    if (!w.active || !channel_running(CH_GPU))
        return NEVER;
    return dma_gpu_ll_cycles_to_event(&w);
}

// Words left less credit held: the estimate of cycles to the end of a transfer.
uint32_t async_estimate(const AsyncTransfer& t)
{
    if (!in_flight(t))
        return NEVER;
    return t.cycles_accum >= t.remaining_words ? 0 : t.remaining_words - t.cycles_accum;
}

bool delivers(uint32_t ch)
{
    uint32_t want = dicr_enable_bit(ch) | DICR_MASTER_ENABLE;
    return (g_dma.dicr & want) == want;
}

uint32_t cycles_to_completion(bool deliverable_only)
{
    auto counts = [&](uint32_t ch) { return !deliverable_only || delivers(ch); };
    uint32_t best = NEVER;
    if (counts(CH_MDEC_IN))
        best = std::min(best, async_estimate(g_dma.mdec_async[CH_MDEC_IN]));
    if (counts(CH_MDEC_OUT))
        best = std::min(best, async_estimate(g_dma.mdec_async[CH_MDEC_OUT]));
    if (counts(CH_CDROM))
        best = std::min(best, async_estimate(g_dma.cdrom_async));
    if (counts(CH_GPU))
        best = std::min(best, dma_gpu_ll_cycles_to_event(&g_dma.gpu_linked_list));
    for (uint32_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
        const DelayedCompletion& d = g_dma.delayed_complete[ch];
        if (d.active && counts(ch))
            best = std::min(best, d.cycles);
    }
    return best;
}

} // namespace

uint32_t dma_cycles_to_internal_event()
{
    uint32_t best = NEVER;
    best = std::min(best, mdec_next_step(CH_MDEC_IN));
    best = std::min(best, mdec_next_step(CH_MDEC_OUT));
    best = std::min(best, cdrom_next_step());
    best = std::min(best, walker_next_step());
    for (const DelayedCompletion& d : g_dma.delayed_complete)
        if (d.active)
            best = std::min(best, d.cycles);
    return best;
}

uint32_t dma_cycles_to_irq(uint32_t i_mask)
{
    if (!(i_mask & (1u << IRQ_LINE_DMA)))
        return NEVER;
    return cycles_to_completion(false);
}

uint32_t dma_cycles_to_deliverable_irq(uint32_t i_mask)
{
    if (!(i_mask & (1u << IRQ_LINE_DMA)))
        return NEVER;
    return cycles_to_completion(true);
}
