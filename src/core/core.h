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

// ---- interrupt controller registers ----

// I_STAT and I_MASK as the guest sees them (bit n = line n).
extern uint32_t i_stat;
extern uint32_t i_mask;

// ---- memory map ----

// The 2 MiB guest RAM; null before memory_init.
extern uint8_t* g_psx_ram;
// The 1 KiB scratchpad; null before memory_init.
uint8_t* memory_get_scratchpad_ptr();

// ---- dispatcher state ----

// Dispatcher invocations on the host stack.
extern int g_psx_dispatch_depth;
// The recent-function record (nothing writes it in this system, so it reads 0).
extern uint32_t g_psx_recursion_func;
extern uint32_t g_psx_recent_fn[64];
extern uint32_t g_psx_recent_fn_i;

// ---- interpreter of changed RAM code ----

// True while the mixed-mode interpreter runs guest code.
bool dirty_ram_interp_is_active();

// The last instruction the interpreter could not run.
extern uint64_t g_dirty_ram_unsupported_midblock;
extern uint32_t g_dirty_ram_last_unsupported_pc;
extern uint32_t g_dirty_ram_last_unsupported_insn;
extern uint32_t g_dirty_ram_last_unsupported_entry;
extern uint32_t g_dirty_ram_last_unsupported_entry_ra;
extern uint32_t g_dirty_ram_last_unsupported_entry_sp;
extern uint32_t g_dirty_ram_last_unsupported_insns;
extern const char* g_dirty_ram_last_unsupported_reason;

// The last block the interpreter entered in changed RAM (latest entry only).
struct DirtyBlockLogRecord {
    uint64_t seq;
    uint32_t target;
    uint32_t ra;
    uint32_t a0;
    uint32_t a1;
    uint32_t a2;
    uint32_t a3;
    uint32_t t0;
    uint32_t t1;
    uint32_t sp;
    uint32_t frame;
};
extern uint64_t g_dirty_ram_block_log_seq;
extern DirtyBlockLogRecord g_dirty_ram_block_log;

// Re-entry site records as complete JSON members; returns the length written.
int dirty_ram_re954_json(char* buffer, int size);
// The call-boundary probe as one JSON object; returns its length (not positive: none).
int dirty_ram_xprobe_json(char* buffer, int size);
