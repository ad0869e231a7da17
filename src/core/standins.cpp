#include "core/core.h"

// Stand-in for the cycle clock's counter.
uint64_t psx_cycle_count = 0;
// Stand-in for the cycle clock's current-cycle read.
uint64_t psx_get_cycle_count() { return psx_cycle_count; }
// Stand-in for the interrupt controller's line raise.
void psx_irq_raise(uint32_t, uint32_t) {}
