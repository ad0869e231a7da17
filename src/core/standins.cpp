#include "core/core.h"

// Stand-in for the cycle clock's counter.
uint64_t psx_cycle_count = 0;
// Stand-in for the cycle clock's current-cycle read.
uint64_t psx_get_cycle_count() { return psx_cycle_count; }
// Stand-in for the interrupt controller's line raise.
void psx_irq_raise(uint32_t, uint32_t) {}
// Stand-in for the guest RAM pointer: no memory yet.
uint8_t* memory_get_ram_ptr() { return nullptr; }
// Stand-in for the execution-phase code.
int g_exec_phase = 0;
// Stand-in for the PC of the current store.
uint32_t g_debug_last_store_pc = 0;
// Stand-in for the last dispatched BIOS-table key.
uint32_t g_debug_current_func_addr = 0;
// Stand-in for the in-exception flag.
int psx_get_in_exception() { return 0; }
// Stand-in for the compiled interrupt-resume PC.
uint32_t psx_compiled_irq_resume_pc() { return 0; }
// Stand-in for the last interrupt-check PC.
uint32_t psx_last_irq_check_pc() { return 0; }
