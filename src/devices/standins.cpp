#include "devices/devices.h"

// Stand-in for the SPU's DMA write port.
void spu_dma_write(uint32_t) {}
// Stand-in for the SPU's DMA read port (sound RAM reads 0).
uint32_t spu_dma_read() { return 0; }
// Stand-in for the audio trace's event append.
void audio_trace_event(uint32_t, uint32_t, uint32_t) {}
