// Guest CPU runtime: public interface.
#pragma once

#include "core/cpu_state.h"

// ---- cycle clock ----

// Guest CPU cycles since boot, without the pending batch.
extern uint64_t psx_cycle_count;
// The current cycle as devices and diagnostics see it (includes the pending batch).
uint64_t psx_get_cycle_count();

// ---- interrupt controller ----

// Sets the I_STAT bit of the line (0 vblank .. 9 SPU) and refreshes Cause.IP2.
void psx_irq_raise(uint32_t line, uint32_t tag);

// ---- not built yet (standins.cpp) ----

// Interrupt controller's I_STAT word (bit n = line n).
extern uint32_t i_stat;
// Guest address of the generated routine being executed.
extern uint32_t g_debug_current_func_addr;
// Guest PC of the latest store (set by generated code before each store).
extern uint32_t g_debug_last_store_pc;
// Accesses to unmapped I/O offsets.
extern uint64_t g_io_openbus_reads;
extern uint64_t g_io_openbus_writes;

// Guest word read through the address map, without side effects on RAM.
uint32_t psx_read_word(uint32_t address);
// Guest word write through the bus with its tracking, watches and traces.
void psx_write_word(uint32_t address, uint32_t value);
// Host pointer to the 2 MB guest RAM.
uint8_t* memory_get_ram_ptr();
// Marks the 4 KB RAM pages of [address, address + length) as holding loaded code.
void dirty_ram_mark_executable_range(uint32_t address, uint32_t length);
// Address form of a GPU DMA word: inside the used mods' window at 0xF00000 it stays,
// otherwise address AND 0x1FFFFC.
uint32_t psx_mod_gpu_dma_resolve_address(uint32_t address);
