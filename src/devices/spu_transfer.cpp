// Sound RAM transfers (data FIFO, DMA channel 4) and the RAM-address interrupt.
#include "devices/spu_internal.h"

#include "core/core.h"

namespace spu {

namespace {
// Moves FIFO halfwords and DMA words through one shared position, core.transfer_addr. Each
// transfer checks for the interrupt at the current address, then accesses sound RAM, then advances
// the address with wraparound.
constexpr uint32_t DMA_WORD_BYTES = 4;
constexpr uint32_t FIFO_HALF_BYTES = 2;

void advance_transfer_addr(uint32_t bytes) { core.transfer_addr = (core.transfer_addr + bytes) & RAM_MASK; }
}  // namespace

void irq_check_slow(uint32_t address, uint32_t length)
{
    // While the flag is set, further matches raise nothing.
    if (core.irq_flag) return;
    const uint32_t target = core.regs[REG_IRQ_ADDR];
    const uint32_t first = address >> ADDR_UNIT_SHIFT;
    // Uses the last byte touched, so accessing any part of the target unit counts as a match.
    const uint32_t last = ((address & RAM_MASK) + length - 1) >> ADDR_UNIT_SHIFT;
    if (target < first || target > last) return;
    core.irq_flag = 1;
    const uint32_t byte_addr = target << ADDR_UNIT_SHIFT;
    psx_irq_raise(IRQ_LINE_SPU, byte_addr);
    event_record_irq(byte_addr);
}

void fifo_write(uint16_t value)
{
    spu_irq_check(core.transfer_addr, FIFO_HALF_BYTES);
    if (core.transfer_addr + 1 <= RAM_MASK) ram_write16(core.transfer_addr, static_cast<int16_t>(value));
    advance_transfer_addr(FIFO_HALF_BYTES);
}

}  // namespace spu

using namespace spu;

void spu_dma_write(uint32_t word)
{
    spu_irq_check(core.transfer_addr, DMA_WORD_BYTES);
    const uint32_t a = core.transfer_addr;
    // The lowest byte goes first: 0x11223344 is stored as 44 33 22 11. A word that would cross the
    // end of RAM is dropped whole, but the address still advances.
    if (a + 3 <= RAM_MASK) {
        for (uint32_t i = 0; i < DMA_WORD_BYTES; ++i) spu_ram[a + i] = static_cast<uint8_t>(word >> (8 * i));
    }
    advance_transfer_addr(DMA_WORD_BYTES);
}

uint32_t spu_dma_read()
{
    spu_irq_check(core.transfer_addr, DMA_WORD_BYTES);
    const uint32_t a = core.transfer_addr;
    uint32_t word = 0;
    // A word crossing the end reads as 0.
    if (a + 3 <= RAM_MASK) {
        for (uint32_t i = 0; i < DMA_WORD_BYTES; ++i) word |= static_cast<uint32_t>(spu_ram[a + i]) << (8 * i);
    }
    advance_transfer_addr(DMA_WORD_BYTES);
    return word;
}

int spu_dma_ready() { return 1; }
