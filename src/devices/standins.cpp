#include "devices/devices.h"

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
