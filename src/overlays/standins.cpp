#include "overlays/overlays.h"

// Stand-in for the overlay capture before a DMA (capture off).
void overlay_capture_before_dma(uint32_t, uint32_t) {}
// Stand-in for the overlay capture after a DMA (capture off).
void overlay_capture_on_dma(uint32_t, uint32_t, const uint8_t*) {}
