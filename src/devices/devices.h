// I/O devices (DMA, MDEC, SIO, SPU): public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Counter that changes with every byte exchanged on the serial port.
uint32_t sio_get_seq();
// 1 while a memory-card transaction is in progress.
int sio_card_protocol_active();
void sio_advance(uint32_t cycles);
// Cycles to the serial port's next event when the mask has bit 7; all ones for none.
uint32_t sio_cycles_to_irq(uint32_t mask);
void dma_advance(uint32_t cycles);
// Cycles to the DMA controller's next progress step; 0 = now; all ones for none.
uint32_t dma_cycles_to_internal_event();
uint32_t dma_cycles_to_irq(uint32_t mask);
uint32_t dma_cycles_to_deliverable_irq(uint32_t mask);
// The current SPUCNT value.
uint32_t spu_ctrl_read();
// Above 0 while a DMA transfer is executing.
extern int g_dma_exec_depth;
// Guest PC of the store that started the executing transfer, 0 when unknown.
extern uint32_t g_dma_initiator_pc;
// Channel, memory address and block control of the executing transfer.
extern uint32_t g_dma_cur_ch;
extern uint32_t g_dma_cur_madr;
extern uint32_t g_dma_cur_bcr;
// DMA registers at 0x1F801080-0x1F8010FF (word address).
uint32_t dma_read(uint32_t address);
void dma_write(uint32_t address, uint32_t value);
// Merges a lane (value already shifted into it) into the register at the word address.
void dma_write_masked(uint32_t address, uint32_t value, uint32_t lane_mask);
// MDEC registers at 0x1F801820 and 0x1F801824.
uint32_t mdec_read(uint32_t address);
void mdec_write(uint32_t address, uint32_t value);
// Serial port registers at 0x1F801040-0x1F80105F.
uint32_t sio_read(uint32_t address);
void sio_write(uint32_t address, uint32_t value);
// Brings the serial port's timing to now (may raise line 7); the bus passes 0.
void sio_tick(int unused);
// SPU registers at 0x1F801C00-0x1F801FFF (16-bit values).
uint32_t spu_read(uint32_t address);
void spu_write(uint32_t address, uint32_t value);
// Nonzero when a write that clears I_MASK bit 7 must be overridden.
int sio_card_should_hold_imask_bit7();
void sio_card_handoff_on_imask(uint32_t mask_before, uint32_t mask_after);
// Diagnostics hook on every RAM store (offset, value, width in bytes).
int card_data_writes_check(uint32_t offset, uint32_t value, uint32_t width);

// ---- serial port ----

// Per-vblank pump of the per-title memory-card recovery.
void sio_zub_card_unstick_pump();
// Non-zero while a deferred present should wait for a memory-card transaction.
int sio_hold_present_for_card();
