#include "devices/devices.h"

// Stand-in for the serial port's activity sequence.
uint32_t sio_get_seq() { return 0; }
// Stand-in for the memory-card transaction query.
int sio_card_protocol_active() { return 0; }
// Stand-in for the serial port's advance.
void sio_advance(uint32_t) {}
// Stand-in for the serial port's next-event query.
uint32_t sio_cycles_to_irq(uint32_t) { return 0xFFFFFFFFu; }
// Stand-in for the DMA controller's advance.
void dma_advance(uint32_t) {}
// Stand-in for the DMA controller's next progress step.
uint32_t dma_cycles_to_internal_event() { return 0xFFFFFFFFu; }
// Stand-in for the DMA controller's next completion.
uint32_t dma_cycles_to_irq(uint32_t) { return 0xFFFFFFFFu; }
// Stand-in for the DMA controller's next deliverable completion.
uint32_t dma_cycles_to_deliverable_irq(uint32_t) { return 0xFFFFFFFFu; }
// Stand-in for the SPU control register read.
uint32_t spu_ctrl_read() { return 0; }
// Stand-in for the DMA controller's transfer nesting depth.
int g_dma_exec_depth = 0;

// Stand-in for the memory-card recovery pump: nothing to pump.
void sio_zub_card_unstick_pump() {}
// Stand-in for the card-transaction present hold: never holds.
int sio_hold_present_for_card() { return 0; }

// Stand-in for the DMA controller's CD-ROM transfer query: no transfer.
int dma_cdrom_transfer_active() { return 0; }
// Stand-in for the SPU's CD-audio ring: the frames are dropped.
void spu_cd_audio_push(const int16_t*, int) {}
// Stand-in for emptying the SPU's CD-audio ring.
void spu_cd_audio_reset() {}
// Stand-in for the audio trace's event recorder.
void audio_trace_event(int, int32_t, uint32_t) {}
