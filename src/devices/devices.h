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


// ---- serial port ----

// Per-vblank pump of the per-title memory-card recovery.
void sio_zub_card_unstick_pump();
// Non-zero while a deferred present should wait for a memory-card transaction.
int sio_hold_present_for_card();

// ---- DMA: CD-ROM channel (not built yet, standins.cpp) ----

// 1 while a CD-ROM DMA into RAM is armed on an enabled channel.
int dma_cdrom_transfer_active();

// ---- SPU: CD-audio input (not built yet, standins.cpp) ----

// Appends count interleaved stereo frames (44,100 Hz) to the CD-audio ring.
void spu_cd_audio_push(const int16_t* frames, int count);
// Empties the CD-audio ring and zeroes its counters.
void spu_cd_audio_reset();

// ---- audio trace (not built yet, standins.cpp) ----

void audio_trace_event(int type, int32_t value, uint32_t extra);
