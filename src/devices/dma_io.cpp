// DMA controller register file: decode, DPCR, DICR, CHCR starts and the completion rule.
#include "devices/devices.h"
#include "devices/dma_internal.h"

#include "core/core.h"
#include "core/records.h"
#include "gpu/gpu.h"

#include <cstring>

namespace dma {

DmaState g_dma;

namespace {

// Spare is the fourth word of each channel block: it reads as zero and ignores writes, without
// counting as an open-bus access.
enum class Reg { Madr, Bcr, Chcr, Spare, Dpcr, Dicr, OpenBus };

struct Decoded {
    Reg reg;
    uint32_t channel;
};

// Splits an address into register and channel. For 0x1F8010A8 the offset is 0x28: 40 % 16 / 4 = 2
// selects Chcr and 40 / 16 = 2 selects channel 2. Misaligned addresses are open bus, and the
// channel is a mere filler for registers outside the channel blocks.
Decoded decode(uint32_t address)
{
    if (address < REG_BASE || address >= REG_END || (address & 3))
        return {Reg::OpenBus, 0};
    if (address == REG_DPCR)
        return {Reg::Dpcr, 0};
    if (address == REG_DICR)
        return {Reg::Dicr, 0};
    // Without this test the addresses after DICR would decode as channel 7, past the end of the
    // array.
    if (address >= REG_CHANNELS_END)
        return {Reg::OpenBus, 0};
    static const Reg k_by_offset[4] = {Reg::Madr, Reg::Bcr, Reg::Chcr, Reg::Spare};
    uint32_t rel = address - REG_BASE;
    return {k_by_offset[(rel % CHANNEL_STRIDE) / 4], rel / CHANNEL_STRIDE};
}

// Bit 31 is never stored, so it has to be computed from the other bits.
bool master_flag(uint32_t dicr) { return dicr_as_read(dicr) & DICR_MASTER_FLAG; }

// Moves the flags down to bits 0-6, so a lone channel 3 flag gives 8.
uint32_t flags_tag(uint32_t dicr) { return (dicr & DICR_FLAGS) >> DICR_FLAG_SHIFT; }

// DICR write restricted to the lanes in mask: writable bits take the value, a 1 in a
// flag bit acknowledges that flag, bits 7-14 keep their old value.
void write_dicr(uint32_t value, uint32_t mask)
{
    uint32_t old = g_dma.dicr;
    uint32_t istat_before = i_stat;
    // Flips just the selected bits that differ. With old 1100, value 1010 and selection 0010 the
    // result is 1110: bit 1 comes from the value, the rest from old.
    uint32_t next = ((old ^ value) & (DICR_WRITABLE & mask)) ^ old;
    next &= ~(value & mask & DICR_FLAGS);
    g_dma.dicr = next;
    // Only a rising master flag raises the line. Acknowledging one flag while another is still set
    // leaves it high and raises nothing.
    if (!master_flag(old) && master_flag(next))
        g_dma_ports.irq_raise(IRQ_LINE_DMA, flags_tag(next));
    trace_dicr_write(value, mask, dicr_as_read(old), dicr_as_read(next), istat_before);
}

// A CHCR store with bit 24 starts the channel (when enabled), without it cancels.
void apply_chcr(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    if (!(c.chcr & CHCR_START)) {
        cancel_async_transfer(channel);
        return;
    }
    if (!(g_dma.dpcr & dpcr_enable_bit(channel)))
        return;
    // The trigger bit is dropped before the transfer runs, while the start bit stays set as the
    // busy sign until completion or a later CHCR store.
    c.chcr &= ~CHCR_TRIGGER;
    try_execute(channel);
}

// Replaces only the masked lanes: old 0x11223344, value 0xAABBCCDD and mask 0x0000FFFF give
// 0x1122CCDD.
uint32_t merge(uint32_t old, uint32_t value, uint32_t mask) { return (old & ~mask) | (value & mask); }

void write_register(uint32_t address, uint32_t value, uint32_t mask)
{
    Decoded d = decode(address);
    switch (d.reg) {
    case Reg::OpenBus: ++g_io_openbus_writes; return;
    case Reg::Spare: return;
    case Reg::Dpcr: g_dma.dpcr = merge(g_dma.dpcr, value, mask); return;
    case Reg::Dicr: write_dicr(value, mask); return;
    case Reg::Madr: {
        uint32_t& r = g_dma.channels[d.channel].madr;
        r = merge(r, value, mask);
        return;
    }
    case Reg::Bcr: {
        uint32_t& r = g_dma.channels[d.channel].bcr;
        r = merge(r, value, mask);
        return;
    }
    case Reg::Chcr: {
        uint32_t& r = g_dma.channels[d.channel].chcr;
        r = merge(r, value, mask);
        // A partial store that does not cover bit 24 changes the register but neither starts nor
        // cancels the channel.
        if (mask & CHCR_START)
            apply_chcr(d.channel);
        return;
    }
    }
}

} // namespace

// The force bit sets bit 31 by itself; otherwise the master enable and at least one flag are
// needed. A stored 0x08880000 reads as 0x88880000.
uint32_t dicr_as_read(uint32_t dicr)
{
    bool on = (dicr & DICR_FORCE) || ((dicr & DICR_MASTER_ENABLE) && (dicr & DICR_FLAGS));
    return (dicr & ~DICR_MASTER_FLAG) | (on ? DICR_MASTER_FLAG : 0);
}

uint32_t transfer_length(const DmaChannel& c)
{
    uint32_t bs = bcr_bs(c.bcr) ? bcr_bs(c.bcr) : BS_ZERO_WORDS;
    if (chcr_sync(c.chcr) != SYNC_BLOCKS)
        return bs;
    uint32_t ba = bcr_ba(c.bcr) ? bcr_ba(c.bcr) : 1;
    // In block mode a BCR of 0x00100020 means 16 blocks of 32 words, 512 in all. The largest
    // product, 0x10000 * 0xFFFF, still fits in 32 bits.
    return bs * ba;
}

void complete_transfer(uint32_t channel)
{
    DmaChannel& c = g_dma.channels[channel];
    uint32_t old = g_dma.dicr;
    uint32_t istat_before = i_stat;
    c.chcr &= CHCR_DONE_MASK;
    uint32_t want = dicr_enable_bit(channel) | DICR_MASTER_ENABLE;
    // Both the channel's enable and the master enable must be set; otherwise completion clears the
    // busy bits but sets no flag and raises nothing.
    if ((old & want) == want) {
        g_dma.dicr = old | dicr_flag_bit(channel);
        // With the master enable on, the new flag surely puts the master flag up, so testing the
        // old value is enough to find the edge.
        if (!master_flag(old))
            g_dma_ports.irq_raise(IRQ_LINE_DMA, flags_tag(g_dma.dicr));
    }
    trace_dma(TRACE_COMPLETE, channel, 0, dicr_as_read(old), istat_before);
    event_ring_record_aux(EV_DMA_DONE, int32_t(channel), c.chcr);
    event_ring_record_aux(EV_DEQ, int32_t(channel + 1), c.chcr);
}

} // namespace dma

using namespace dma;

void dma_init()
{
    std::memset(&g_dma, 0, sizeof g_dma);
    // The reset value gives channels 0 to 6 the digits 1 to 7, all with bit 3 clear, so every
    // channel starts disabled.
    g_dma.dpcr = DPCR_RESET;
    g_dma.dicr = 0;
    clear_trace();
    clear_cdrom_history();
}

uint32_t dma_read(uint32_t address)
{
    Decoded d = decode(address);
    switch (d.reg) {
    case Reg::OpenBus: ++g_io_openbus_reads; return 0;
    case Reg::Spare: return 0;
    case Reg::Dpcr: return g_dma.dpcr;
    case Reg::Dicr: return dicr_as_read(g_dma.dicr);
    case Reg::Madr: return g_dma.channels[d.channel].madr;
    case Reg::Bcr: return g_dma.channels[d.channel].bcr;
    case Reg::Chcr: return g_dma.channels[d.channel].chcr;
    }
    return 0;
}

void dma_write(uint32_t address, uint32_t value) { write_register(address, value, 0xFFFFFFFF); }

void dma_write_masked(uint32_t address, uint32_t value, uint32_t mask)
{
    write_register(address, value, mask);
}

uint32_t dma_get_dicr() { return dicr_as_read(g_dma.dicr); }

uint32_t dma_get_dpcr() { return g_dma.dpcr; }
