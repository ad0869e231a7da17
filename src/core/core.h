// Guest CPU runtime: public interface.
#pragma once

#include "core/cpu_state.h"

#include <cstdint>

// ---- cycles.cpp ----

// Guest CPU cycles since boot, without the pending batch.
extern uint64_t psx_cycle_count;
// Cycles charged but not yet added to psx_cycle_count.
extern uint32_t g_psx_cyc_batch;
// Flush threshold chosen when a batch starts (distance to the service point, at most 64).
extern uint32_t g_psx_cyc_batch_limit;
// Nesting depth of generated routines; while positive, charges only accumulate.
extern int32_t g_psx_cyc_bb_defer;
// Cycle at which the devices need service next.
extern uint64_t psx_next_service_cycle;
// Set while the devices are being advanced.
extern int32_t psx_in_device_service;
// Exact stepping: every charge advances the devices cycle by cycle.
extern int32_t g_event_step_conservative;
// Lockstep replay in progress: charges take the slow path.
extern int32_t g_ls_replay_active;
// Guest address of the last routine entered at its start.
extern uint32_t g_psx_last_fn_entry;
// Guest PC of the store being executed (read by diagnostics).
extern uint32_t g_debug_last_store_pc;

// The current cycle as devices and diagnostics see it (includes the pending batch).
uint64_t psx_get_cycle_count();
// Takes the batch and adds batch + n to the clock, servicing devices when due.
void psx_advance_cycles(uint32_t n);
// The unbatched path of the exact modes (conservative stepping, lockstep replay).
void psx_advance_cycles_slow(uint32_t n);
// Brings every device up to psx_cycle_count and plans the next service point.
void psx_devices_service_to_now();
// Called by the bus before every I/O register access.
void psx_devices_mmio_sync();
int psx_cycle_replay_begin(uint64_t cycle);
uint64_t psx_cycle_replay_end();
void psx_event_step_conservative_env_init();
void psx_cycles_reset_for_boot();
void psx_cycles_resync_after_restore(CPUState* ctx);
void psx_cycles_watchdog_fire();
void psx_cycles_pc_sample_fire();
// Out-of-line part of psx_cyc_charge for the exact modes and device service.
void psx_cyc_charge_unbatched(uint32_t n);

// ---- muldiv_gte_timing.cpp ----

uint32_t psx_mult_latency_s(int32_t rs);
uint32_t psx_mult_latency_u(uint32_t rs);
void psx_muldiv_set(CPUState* ctx, uint32_t latency);
void psx_muldiv_stall(CPUState* ctx);
uint32_t psx_gte_cmd_latency(uint32_t command);
void psx_gte_set(CPUState* ctx, uint32_t latency);
void psx_gte_stall(CPUState* ctx);
void psx_gte_read(CPUState* ctx, uint32_t rt);

// ---- load_timing.cpp ----

// Read-once PSX_LOAD_DELAY switch: -1 until read, then 0 or 1.
extern int g_psx_load_delay_switch;

int psx_load_delay_enabled();
uint32_t psx_cyc_load_word_slow(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
uint32_t psx_cyc_load_half_slow(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
uint32_t psx_cyc_load_byte(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
uint32_t psx_cyc_load_word_timing_only(CPUState* ctx, uint32_t address, uint32_t rt,
                                       uint32_t src_mask);
uint32_t psx_cyc_lwc2_read(CPUState* ctx, uint32_t address);
// lwl/lwr: timed load of the aligned word, merged into the old register value.
uint32_t psx_lwl(CPUState* ctx, uint32_t address, uint32_t old_value, uint32_t rt,
                 uint32_t src_mask);
uint32_t psx_lwr(CPUState* ctx, uint32_t address, uint32_t old_value, uint32_t rt,
                 uint32_t src_mask);

// ---- root_counters.cpp ----

void timers_init();
void timers_advance(uint32_t cycles);
uint32_t timers_cycles_to_irq(int line_mask);
uint32_t timers_read(uint32_t address);
void timers_write(uint32_t address, uint32_t value);
void timers_get_snapshot(uint16_t counts[3], uint32_t modes[3], uint16_t targets[3],
                         uint32_t toggles[3], uint32_t remainders[3]);
void timers_set_snapshot(const uint16_t counts[3], const uint32_t modes[3],
                         const uint16_t targets[3], const uint32_t toggles[3],
                         const uint32_t remainders[3]);
void timers_get_debug(uint32_t index, uint16_t* count, uint16_t* target, uint32_t* mode,
                      uint64_t* fired);
void timers_tick(int cycles);
void timer_advance_counts(uint32_t index, uint32_t ticks);
void timer_fire_irq(uint32_t index);

// ---- interrupts.cpp ----

// I_STAT and I_MASK: bit n stands for line n (0 vblank .. 9 SPU, 10 PIO).
extern uint32_t i_stat;
extern uint32_t i_mask;
// Cycles per guest frame (the start-up sets the PAL value).
extern uint32_t vblank_cycles;
// Interrupt checks since the last vblank.
extern int32_t dispatch_count;
extern uint64_t g_vblank_raise_count;
// 1 while a delivered exception's handler runs.
extern uint32_t in_exception;

// SPU sample-event statistics.
extern uint64_t g_spu_sample_deadline_queries;
extern uint64_t g_spu_sample_enabled_queries;
extern uint64_t g_spu_sample_last_query_phase;
extern uint64_t g_spu_sample_last_query_delta;
extern uint64_t g_spu_sample_ctrl_rejects;
extern uint64_t g_spu_sample_mode_rejects;
extern uint64_t g_spu_sample_pump_null_rejects;
extern uint64_t g_spu_sample_service_checks;
extern uint64_t g_spu_sample_enabled_services;
extern uint64_t g_spu_sample_last_service_phase;
extern uint64_t g_spu_sample_raw_boundaries;
extern uint64_t g_spu_sample_deferred_mismatches;
extern uint64_t g_spu_sample_service_pumps;

// Sets the I_STAT bit of the line (0 vblank .. 9 SPU) and refreshes Cause.IP2.
void psx_irq_raise(uint32_t line, uint32_t tag);
void psx_irq_refresh_cause_ip2();
void psx_irq_set_cause_ptr(uint32_t* cause);
uint32_t interrupts_cycles_to_vblank();
uint32_t interrupts_get_cycles_since_vblank();
void interrupts_set_cycles_since_vblank(uint32_t cycles);
void interrupts_advance_cycles(uint32_t n);
void interrupts_service_scheduled_events();
void psx_set_midframe_audio_pump(void (*pump)(void));
uint32_t psx_spu_sample_event_cycles_to_next();
void psx_spu_sample_event_service();
uint32_t cycles_to_next_event();
void interrupts_init();
void interrupts_resync_after_restore();
uint64_t interrupts_cosim_hash(uint64_t seed);
void interrupts_cosim_dump(uint32_t* since_vblank, uint32_t* in_exception_out);
uint32_t psx_get_in_exception();

// ---- icache.cpp ----

// One tag per cached instruction word; index (address >> 2) & 0x3FF.
extern uint32_t g_psx_icache_tv[1024];
// -1 until first use, then 1 (model on) or 0.
extern int g_psx_icache_active;

void psx_icache_reset();
int psx_icache_enabled();
void psx_icache_fetch(CPUState* ctx, uint32_t pc);
void psx_icache_fetch_miss(CPUState* ctx, uint32_t pc);
void psx_icache_fetch_fn(CPUState* ctx, uint32_t pc);
int psx_icache_shadow_record_begin();
int psx_icache_shadow_replay_begin();
void psx_icache_shadow_replay_end();
void psx_icache_shadow_abort();

// ---- not built yet (standins.cpp) ----

// Guest RAM (2 MB) as generated code reads it.
extern uint8_t* g_psx_ram;
// Lockstep mode: 0 off, 1 record, 2 replay.
extern int32_t g_ls_mode;
// Lockstep record-suppression nesting counter.
extern int32_t g_ls_suppress_record;
// 1 while a data-shard capture runs.
extern int32_t g_ds_recording;
// Nesting depth of the dispatcher.
extern int32_t g_psx_dispatch_depth;

uint32_t psx_read_word(uint32_t address);
uint32_t psx_read_half(uint32_t address);
uint32_t psx_read_byte(uint32_t address);
void dirty_ram_ld_delay_discard();
void dirty_ram_irq_ambient_resync_after_restore();

// The guest's SR (0 when no CPUState is bound).
uint32_t memory_get_sr();

// The 1 KiB scratchpad; null before memory_init.
uint8_t* memory_get_scratchpad_ptr();

// ---- dispatcher state ----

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

// ---- guest memory ----

// Base of the 2 MiB guest RAM array; null before memory exists.
uint8_t* memory_get_ram_ptr();

// ---- execution state read by diagnostics ----

// What the emulation thread runs: 0 generated code, 1 interpreter, 3 native from a nested call, 4 GP0 commands.
extern int g_exec_phase;
// Last BIOS-table key dispatched (defined with the debug globals).
extern uint32_t g_debug_current_func_addr;

// ---- interrupt check ----

// Compiled-code resume PC noted by the current or last interrupt check (0 when none).
uint32_t psx_compiled_irq_resume_pc();
// Guest PC at the last interrupt check (0 when none).
uint32_t psx_last_irq_check_pc();

// The per-instruction routines that generated code inlines.
#include "core/cycles_inline.h"

// 1 while the interpreter runs.
extern int g_dirty_interp_active;
