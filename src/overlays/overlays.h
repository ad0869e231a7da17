// Native overlay pipeline: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Preserves executed code in [address, address + length) before DMA overwrites it.
void overlay_capture_before_dma(uint32_t address, uint32_t length);
// Remembers a copy of the bytes DMA'd to address.
void overlay_capture_on_dma(uint32_t address, uint32_t length, const uint8_t* bytes);
