// Guest CPU runtime: public interface.
//
// Escapes: the scheduler (psx_scheduler_run) and every delivered exception set a host escape
// point, and thread switches, state-load resumes, return-from-exception and the exception
// sentinel leave the host stack by longjmp to one of them. So no C++ object with a destructor,
// lock or owned allocation may live in a frame that can be jumped over: the dispatcher,
// generated routines, the interrupt check, system calls, traps and BIOS-call emulation, and
// every host function a guest routine calls.
#pragma once

#include "core/cpu_state.h"
#include "core/dirty_rule_inputs.h"
#include "core/routine_contract.h"

#include <cstdint>

// ---- runtime_hooks.cpp ----

// Services of the layers above the runtime (front end, app) that the runtime calls at its own
// points. They register once at start-up, before the run; until then each does nothing.
struct RuntimeHooks {
    // Host polls at the interrupt check's safe points: the save state and the netplay
    // snapshot before the self-check, the rewind after it.
    void (*savestate_poll)(CPUState* ctx, uint32_t pc);
    void (*netplay_poll)(CPUState* ctx, uint32_t pc);
    void (*rewind_poll)(CPUState* ctx, uint32_t pc);
    // Non-zero while a netplay session runs.
    int (*netplay_active)();
    // After a run ends at a null PC: non-zero and the PC to resume at when netplay recovers it.
    int (*netplay_recover_null_pc)(CPUState* ctx, uint32_t* pc);
    // The game has started (boot-state capture).
    void (*game_started)(const CPUState* ctx);
    // The starvation watchdog and its PC sampler, on their cycle periods.
    void (*starvation_check)();
    void (*starvation_pc_sample)();
};

// The hooks in use; every member is callable (a registered one or one that does nothing).
extern RuntimeHooks g_runtime_hooks;
// Takes the non-null members of hooks; the others stay as they are.
void runtime_register_hooks(const RuntimeHooks& hooks);

// ---- cycles.cpp ----


// The current cycle as devices and diagnostics see it (includes the pending batch).
uint64_t psx_get_cycle_count();
// Post-load probe cycle diagnostics: while the flag is set the device service counts its
// calls; nothing adds to the advance counters.
extern int32_t g_plp_cycle_diag;
extern uint64_t g_plp_adv_calls;
extern uint64_t g_plp_adv_sum;
extern uint32_t g_plp_adv_max_chunk;
extern uint64_t g_plp_svc_calls;
// Called by the bus before every I/O register access.
void psx_devices_mmio_sync();
// The cycle the devices were last brought to.
uint64_t psx_devices_synced_cycle();
// Until this cycle no device event and no periodic host check falls (as last planned).
uint64_t psx_devices_quiet_until();
int psx_cycle_replay_begin(uint64_t cycle);
uint64_t psx_cycle_replay_end();
void psx_event_step_conservative_env_init();
void psx_cycles_reset_for_boot();
void psx_cycles_resync_after_restore(CPUState* ctx);
void psx_cycles_watchdog_fire();
void psx_cycles_pc_sample_fire();

// ---- muldiv_gte_timing.cpp ----

uint32_t psx_gte_cmd_latency(uint32_t command);
void psx_gte_set(CPUState* ctx, uint32_t latency);

// ---- load_timing.cpp ----

uint32_t psx_cyc_load_word_timing_only(CPUState* ctx, uint32_t address, uint32_t rt,
                                       uint32_t src_mask);

// ---- root_counters.cpp ----

void timers_init();
void timers_advance(uint32_t cycles);
uint32_t timers_cycles_to_irq(int line_mask);
uint32_t timers_read(uint32_t address);
// Cycles from the devices' synced cycle until counter i's count can next change.
uint32_t timers_cycles_to_change(uint32_t i);
// CPU cycles per tick of counter i, and its count `cycles` cycles after the synced cycle.
uint32_t timers_cycles_per_tick(uint32_t i);
uint16_t timers_count_in(uint32_t i, uint64_t cycles);
// The clock at counter i's last n count reads (at most 4), oldest first; returns how many.
uint32_t timers_count_read_cycles(uint32_t i, uint64_t* cycles, uint32_t n);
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
void psx_icache_fetch_miss(CPUState* ctx, uint32_t pc);
void psx_icache_fetch_fn(CPUState* ctx, uint32_t pc);
int psx_icache_shadow_record_begin();
int psx_icache_shadow_replay_begin();
void psx_icache_shadow_replay_end();
void psx_icache_shadow_abort();

// ---- memory.cpp ----


// Resets the unit for a boot and loads the BIOS image from the first 512 KB of rom. False,
// with nothing changed, when rom holds fewer bytes.
bool memory_init_image(const uint8_t* rom, size_t size);
// The same with the image read from a file; false (and a message on stderr naming the file)
// when it cannot be opened or is short.
bool memory_init(const char* path);
// Zeroes RAM bytes 0-15.
void memory_clear_low_boot_scratch();
void memory_set_sr_ptr(uint32_t* sr);
// SR through the registered pointer, 0 while none is registered.
uint32_t memory_get_sr();
uint8_t* memory_get_ram_ptr();
uint8_t* memory_get_scratchpad_ptr();
// Wrap-around sum of the BIOS image's 131,072 little-endian words.
uint32_t memory_get_bios_checksum();

// ---- store_full_path.cpp ----

// A store hook or write watch was switched (lockstep mode, data-shard recording, the overlay
// flush hook, the parity trace's or the card's write watch): their setters call it.
void psx_store_hooks_changed();
// The SR word the inline store tests for the isolated cache (memory_set_sr_ptr's).
void psx_store_set_sr(const uint32_t* sr);

// ---- bus.cpp ----

// Every I/O register access.
extern uint64_t g_mmio_access_count;
// Accesses to unmapped I/O addresses.
extern uint64_t g_io_openbus_reads;
extern uint64_t g_io_openbus_writes;
// Every public store.
extern uint64_t g_guest_store_count;
extern uint64_t g_kseg2_ignored_reads;
extern uint64_t g_kseg2_ignored_writes;
// Sum of g_shadow_mmio_watch over every I/O access.
extern uint64_t g_shadow_mmio_hits;

// Guest accessors with the lockstep and data-shard hooks; half and byte reads are
// zero-extended (expansion region 1 reads all ones at every width).
uint32_t psx_read_word(uint32_t address);
uint32_t psx_read_half(uint32_t address);
uint32_t psx_read_byte(uint32_t address);
void psx_write_word(uint32_t address, uint32_t value);
void psx_write_half(uint32_t address, uint32_t value);
void psx_write_byte(uint32_t address, uint32_t value);
uint32_t psx_guest_read_word(uint32_t address);
uint32_t psx_guest_read_half(uint32_t address);
uint32_t psx_guest_read_byte(uint32_t address);
// Decode, I/O routing and RAM side effects without the hooks; address below 0xC0000000.
uint32_t psx_read_word_raw(uint32_t address);
uint32_t psx_read_half_raw(uint32_t address);
uint32_t psx_read_byte_raw(uint32_t address);
void psx_write_word_raw(uint32_t address, uint32_t value);
void psx_write_half_raw(uint32_t address, uint32_t value);
void psx_write_byte_raw(uint32_t address, uint32_t value);

// ---- io_routing.cpp ----

// Word read of an I/O register, physical address in 0x1F801000-0x1F803FFF.
uint32_t mmio_read32(uint32_t phys);

// ---- interrupt_registers.cpp ----

// One I_MASK write, 20 bytes.
struct ImaskTraceRecord {
    uint32_t mask_before;
    uint32_t mask_after;
    uint32_t routine;  // g_debug_current_func_addr
    uint32_t store_pc; // g_debug_last_store_pc
    uint8_t width_bits;
    uint8_t bit7_set;
    uint8_t bit7_cleared;
    uint8_t in_exception;
};
static_assert(sizeof(ImaskTraceRecord) == 20);
constexpr uint32_t IMASK_TRACE_SIZE = 4096;

// I_STAT writes that cleared a set vblank bit.
extern uint64_t g_vblank_ack_count;

// I_MASK write: value already in its lane, the lane mask, access width in bits.
void interrupt_write_mask_masked(uint32_t value, uint32_t lane_mask, uint8_t width_bits);
// Writes the next slot index and the records written; returns the ring.
const ImaskTraceRecord* memory_get_imask_trace(int* next_index, int* count);
uint32_t memory_get_imask_bit7_set_count();
uint32_t memory_get_imask_bit7_clear_count();

// ---- mod_windows.cpp ----

// Bump allocation in the mod memory window (guest 0x9F000000 + offset) and the GPU-DMA
// window (guest 0x80F00000 + offset); 0 when refused.
uint32_t psx_mod_memory_alloc(uint32_t length, uint32_t alignment);
uint32_t psx_mod_gpu_dma_memory_alloc(uint32_t length, uint32_t alignment);
// The address form the GPU linked-list walker reads a packet from.
uint32_t psx_mod_gpu_dma_resolve_address(uint32_t address);

// ---- store_merge.cpp ----


// ---- ram_store.cpp ----

// One word store to the watched RAM word 0x79D44, 40 bytes.
struct WatchedWordRecord {
    uint64_t seq;
    uint32_t value;
    uint32_t old_value;
    uint32_t store_pc;
    uint32_t dma_exec_depth;
    uint32_t dma_channel;
    uint32_t dma_madr;
    uint32_t dma_bcr;
    uint32_t frame;
};
static_assert(sizeof(WatchedWordRecord) == 40);
constexpr uint32_t WATCHED_WORD_RING_SIZE = 32;

extern uint64_t g_d44_seq;
extern WatchedWordRecord g_d44_ring[WATCHED_WORD_RING_SIZE];

// ---- code_validity.cpp ----

// One code range of a generated routine.
struct GameCodeRange {
    uint32_t start; // guest address
    uint32_t length;
};

// The last failing range check: start, length, first differing address, RAM and image bytes.
struct TextMismatchStats {
    uint32_t range_lo;
    uint32_t range_len;
    uint32_t mismatch;
    uint32_t live;
    uint32_t ref;
};

// Raised whenever the dirty set may have changed.
extern uint32_t g_dirty_ram_code_gen;
// RAM offset where the game's text begins, and the one above which it loads code at run time:
// g_text_image_lo, g_overlay_region_floor (dirty_rule_inputs.h).
extern uint32_t g_text_diverged_pages;
extern uint64_t g_text_native_blocked;
extern uint64_t g_text_exact_mismatches;
extern uint32_t g_text_exact_last_range_lo;
extern uint32_t g_text_exact_last_range_len;
extern uint32_t g_text_exact_last_mismatch;
extern uint32_t g_text_exact_last_live;
extern uint32_t g_text_exact_last_ref;

int dirty_ram_is_dirty(uint32_t offset);
// Marks the 4 KB RAM pages of [offset, offset + length) as holding loaded code.
void dirty_ram_mark_executable_range(uint32_t offset, uint32_t length);
uint32_t dirty_ram_get_bitmap();
uint32_t dirty_ram_get_bitmap_word(uint32_t index);
uint32_t dirty_ram_get_bitmap_word_count();
void dirty_ram_set_bitmap_words(const uint32_t* words, uint32_t count);
void dirty_ram_reset_for_boot();
void dirty_ram_clear_image_baseline();
void dirty_ram_register_text_image(uint32_t offset, uint8_t* data, uint32_t size);
int dirty_ram_text_image_registered();
int dirty_ram_text_native_ok(uint32_t offset);
int dirty_ram_text_native_ok_ranges(const GameCodeRange* ranges, int count);
int dirty_ram_text_native_ok_ranges_from(const GameCodeRange* ranges, int count, uint32_t unused);
void dirty_ram_text_bless(uint32_t offset, const uint8_t* src, uint32_t length);
void dirty_ram_text_exact_mismatch_stats(uint64_t* mismatches, TextMismatchStats* last);
uint64_t dirty_ram_text_native_blocked();
uint32_t dirty_ram_text_diverged_pages();
uint32_t dirty_ram_text_modified_bitmap_word(uint32_t index);
uint32_t dirty_ram_text_diverged_bitmap_word(uint32_t index);
void dirty_ram_text_guard_resync_after_restore();
void overlay_watch_set_range(uint32_t offset, uint32_t length);
void overlay_watch_clear_range(uint32_t offset, uint32_t length);
uint32_t overlay_watch_pagegen_sum(uint32_t offset, uint32_t length);
void overlay_watch_invalidate_after_ram_restore();

// ---- kernel_bless.cpp ----

// One kernel routine entry and the RAM body it was generated from (end exclusive).
struct BiosKernelBody {
    uint32_t entry;
    uint32_t start;
    uint32_t end;
};

struct KernelBlessStats {
    uint64_t entries;
    uint64_t clean;
    uint64_t mismatch;
    uint64_t native_hits;
    uint64_t verifies;
    uint64_t invalidations;
};

// 1 when the kernel routine at that RAM entry may run natively.
int psx_kernel_bless_dispatchable(uint32_t address);
// A guest store at that RAM offset.
void kbless_note_write(uint32_t offset);
void psx_kernel_bless_note_range(uint32_t offset, uint32_t length);
void psx_kernel_bless_stats(KernelBlessStats* out);
void psx_kernel_bless_resync_after_restore();
void psx_kernel_bless_reset_for_boot();

// The BIOS image record of a generated BIOS.
struct BiosImage {
    uint32_t kbless_ram_lo;
    uint32_t kbless_ram_hi;
    uint32_t kbless_rom_off;
    uint32_t shell_entry_phys;
    uint32_t deliver_event_ret;
    uint32_t size;
    uint32_t crc32;
    uint32_t image_wordsum;
    const char* sha256;
    const char* image_id;
    uint32_t bundled;
};

// One row of the BIOS routine table: physical address, 0, routine.
struct BiosDispatchEntry {
    uint32_t address;
    uint32_t reserved;
    GuestRoutine routine;
};

// One row of the game routine table; resume_pc is 0 for an entry, the address for an interior row.
struct GameDispatchEntry {
    uint32_t address;
    uint32_t resume_pc;
    uint32_t first_range;
    uint32_t range_count;
    GuestRoutine routine;
};

using PsxDispatchFn = void (*)(CPUState* ctx, uint32_t pc);
using PsxDispatchCallFn = void (*)(CPUState* ctx, uint32_t pc, uint32_t stop_pc);

// A generated BIOS: its image record, dispatch entries and kernel-body table.
struct BiosBackend {
    const BiosImage* image;
    PsxDispatchFn dispatch;
    PsxDispatchCallFn dispatch_call;
    const BiosKernelBody* kernel_bodies;
    uint32_t kernel_body_count;
};

// ---- generated units (constant data; sorted rows ending with an all-zero row) ----

// The program's generated units define these and install them from their start-up
// constructors; tests install tables of their own under other names.
extern const BiosDispatchEntry dispatch_table[];
extern const GameDispatchEntry k_psx_game_dispatch[];
extern const GameCodeRange k_psx_game_code_ranges[];
extern const uint32_t psx_bios_registry_count;
extern const BiosBackend* const psx_bios_registry[];

// The tables of one generated test unit (tests/generated units and the core tests).
struct RoutineTables {
    const BiosDispatchEntry* bios;
    const GameDispatchEntry* game;
    const GameCodeRange* game_ranges;
    const BiosKernelBody* kernel_bodies;
    uint32_t kernel_body_count;
};

// ---- bios_backend.cpp ----

// The active backend (null until activation), a copy of its image record, its kernel bodies.
extern const BiosBackend* psx_bios_active;
extern BiosImage psx_bios_image;
extern const BiosKernelBody* psx_bios_kernel_bodies;
extern uint32_t psx_bios_kernel_body_count;
// Dispatcher invocations on the host stack.
extern int32_t g_psx_dispatch_depth;
// Set while a guest call that never returned is being unwound, and its counters.
extern int32_t g_psx_call_bail;
extern uint64_t g_psx_bail_first;
extern uint64_t g_psx_bail_flattened;
extern uint64_t g_psx_bail_anomaly;
extern uint64_t g_psx_bail_resolved;
// BIOS-table dispatches.
extern uint64_t g_dispatch_static_hits;
// 1 once a generated unit has announced the return-to-dispatcher convention.
extern int32_t g_psx_cps_mode;

void psx_cps_mark_bios_ctor();
void psx_cps_mark_game_ctor();
// Runs the guest from pc through the active backend; nothing without one.
void psx_dispatch(CPUState* ctx, uint32_t pc);
// Runs a guest subroutine from pc until it returns to stop_pc; nothing without a backend.
void psx_dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop_pc);
// Makes the backend active; 0 for a null backend or one without an image.
int psx_bios_activate(const BiosBackend* backend);
// 1 when a lies in the game executable's text image.
int psx_game_address_in_text(uint32_t a);
// Inert interface of the stand-alone interpreter.
void interp_init();
int interp_step(CPUState* ctx);
int interp_run(CPUState* ctx, uint32_t count);
int interp_hit_breakpoint();
int interp_break_add(uint32_t address);
int interp_break_remove(uint32_t address);
void interp_break_clear_all();
void interp_trace_enable(int on);
int interp_trace_count();
uint32_t interp_trace_get(int index);

// ---- bios_registry.cpp ----

// The registry in use (none until installed).
void psx_bios_registry_install(const BiosBackend* const* entries, uint32_t count);
uint32_t psx_bios_registry_size();
const BiosBackend* psx_bios_registry_entry(uint32_t index);
const BiosBackend* psx_bios_find(const char* image_id);
const BiosBackend* psx_bios_bundled();
int psx_bios_has_selectable();

// ---- dispatch.cpp ----

// The tables the dispatcher searches (null: none). Installed by the generated units' start-up
// constructors, or by tests.
void psx_bios_table_install(const BiosDispatchEntry* table);
void psx_game_tables_install(const GameDispatchEntry* rows, const GameCodeRange* ranges);
// The dispatcher loop; stop 0 runs with no stop address.
void psx_dispatch_impl(CPUState* ctx, uint32_t pc, uint32_t stop);
// psx_game_text_native_ok over all of the row's ranges at once.
int psx_game_text_native_ok_full(uint32_t a);
int psx_game_is_function_entry(uint32_t a);
// Runs the game routine holding a when its ranges still match RAM; 0 otherwise.
int psx_dispatch_game_compiled(CPUState* ctx, uint32_t a);

// ---- interpreter.cpp ----

// The executed-code records: one bit per 4 KB page and one per RAM word executed.
extern uint32_t g_dirty_ram_exec_page_bitmap[16];
extern uint32_t g_dirty_ram_exec_pc_bitmap[16384];

// Set once the instruction log is frozen.
extern int g_insn_log_frozen;
// Instruction-log freeze at the nth dispatch of an overlay candidate at this physical address
// (set by the debug server; counted only with the overlay fingerprint log on).
extern uint32_t g_insn_freeze_addr;
extern uint32_t g_insn_freeze_nth;
extern uint32_t g_insn_freeze_count;

// 1 for an instruction the interpreter executes or a plausible coprocessor access.
int dirty_ram_word_looks_decodable(uint32_t word);
// Commits an armed delayed load into gpr; returns its register (0 when none was armed).
uint32_t dirty_ram_ld_delay_flush(uint32_t* gpr);
// Forgets the delayed load (after a state restore).
void dirty_ram_ld_delay_discard();

// ---- ram_code_run.cpp ----

// What the emulation thread runs: 0 generated code, 1 interpreter, 3 native code entered from
// the interpreter or a nested call, 4 GP0 commands.
extern int g_exec_phase;
// 1 while the interpreter (or a precise slice) runs.
extern int g_dirty_interp_active;
// The PC the interpreter last left with; dispatching exactly it is a chained dispatch.
extern uint32_t g_dirty_interp_chain_target;

extern uint64_t g_dirty_ram_insns_run;
extern uint64_t g_dirty_ram_blocks_run;
// Interpreter stops at instructions it cannot run (defined with the executor).
extern uint64_t g_dirty_ram_aborts;
extern uint64_t g_dirty_window_dispatches;
extern uint64_t g_dirty_ram_native_handoffs;
extern uint64_t g_dirty_ram_guard_yields;
extern uint64_t g_dirty_ram_unsupported_midblock;
extern uint64_t g_dirty_pump_count;
extern uint64_t g_async_rfe_fire_count;
extern uint64_t g_pczero_count;
extern uint64_t g_sentinel_reach_dirty;
extern uint64_t g_dirty_pump_max_gap_insns;

// Resume PC for an exception delivered by a check made on the interpreter's behalf (0 none),
// and the site that made it.
extern uint32_t g_dirty_safe_resume_pc;
extern int g_cosim_dirty_pump_site;

// The last instruction the interpreter could not run (or where the instruction guard stopped).
extern const char* g_dirty_ram_last_unsupported_reason;
extern uint32_t g_dirty_ram_last_unsupported_pc;
extern uint32_t g_dirty_ram_last_unsupported_insn;
extern uint32_t g_dirty_ram_last_unsupported_entry;
extern uint32_t g_dirty_ram_last_unsupported_entry_ra;
extern uint32_t g_dirty_ram_last_unsupported_entry_sp;
extern uint32_t g_dirty_ram_last_unsupported_insns;

// The first run that ended without a next PC.
extern int g_pczero_latched;
extern uint32_t g_pczero_addr;
extern uint32_t g_pczero_ra;
extern uint32_t g_pczero_in_exc;
extern uint32_t g_pczero_dirty_safe;

// Dispatches to the interpreter by physical PC (hash of PC * 0x9E3779B1, linear probing).
struct DirtyPcSlot {
    uint32_t pc;
    uint64_t dispatches;
    uint64_t insns;
    uint64_t unchained;
};
constexpr uint32_t DIRTY_PC_TABLE_SIZE = 1u << 18;
// The per-PC table: null until the first interpreted run reserves it (or a caller does).
DirtyPcSlot* dirty_ram_pc_table();
DirtyPcSlot* dirty_ram_pc_table_reserve();
// One bit per RAM word dispatched to the interpreter.
extern uint32_t g_dirty_ram_dispatch_pc_bitmap[16384];

// RAM-code dispatcher: 0 declined (nothing ran); 1 handled, pc holds the next PC or 0.
int dirty_ram_dispatch(CPUState* ctx, uint32_t pc, uint32_t stop);
// Interrupt check at PC x for site s; 1 when the guest was redirected or a bail is pending.
int dirty_ram_pump_boundary(CPUState* ctx, uint32_t x, int site);
bool dirty_ram_interp_is_active();
int psx_exec_phase();
void dirty_ram_irq_ambient_resync_after_restore();
// Re-entry site records as complete JSON members; returns the length written.
int dirty_ram_re954_json(char* buffer, int size);
// Tests only: forgets the run loop's latches, pump state and PC table.
void dirty_ram_run_reset_for_tests();

// ---- mixed_calls.cpp ----

// Native entries from interpreted code on the host stack.
extern int g_mixed_depth;
// Outcome of the last nested call (11 bail, 12 left a PC, 13 returned).
extern uint32_t g_nl_exit_code;

// One JALR inside the call/return watch window, 96 bytes.
struct CallRetRecord {
    uint64_t cycle;
    uint32_t frame, call_pc, target, sp, ra, s0, s3;
    uint32_t outcome, pc, ra_after, sp_after, s0_after, s3_after, v0, bail, rfe_pending, escape_reason,
        in_exception;
    // At the call the counters; at the end their growth over the call.
    uint32_t static_hits, blocks_run, exception_entries;
    uint32_t func_addr;
};
static_assert(sizeof(CallRetRecord) == 96);
constexpr uint32_t CALLRET_RING_SIZE = 64;
extern uint32_t g_callret_lo;
extern uint32_t g_callret_hi;
extern uint64_t g_callret_seq;
extern CallRetRecord g_callret_ring[CALLRET_RING_SIZE];

// Runs target's intact game routine natively: 1 when it ran (or a host-stack bail started).
int interp_enter_compiled(CPUState* ctx, uint32_t target);
// 0 when the callee came back as a call must; 1 when not (a bail is then under way).
int psx_call_contract(CPUState* ctx, uint32_t link, uint32_t sp0);
// Nested guest call of target until it returns to link: 0 returned (*out = link); 1 leave.
int dispatch_nonlocal_call(CPUState* ctx, uint32_t target, uint32_t link, uint32_t* out);
int callret_armed();

// ---- game_start.cpp ----

// Game start: the latch, its arming with the entry address, the test alone, the
// unconditional start.
int fntrace_is_game_started();
void fntrace_set_game_range(uint32_t entry, uint32_t unused);
void fntrace_maybe_mark_game_started(CPUState* ctx, uint32_t pc);
void fntrace_mark_game_started(CPUState* ctx);

// ---- function_trace.cpp ----

struct DispatchTailRecord {
    uint64_t cycle;
    uint32_t pc, ra, sp;
};
constexpr uint32_t DISPATCH_TAIL_SIZE = 128;
extern DispatchTailRecord g_disp_tail[DISPATCH_TAIL_SIZE];
extern uint64_t g_disp_tail_seq;

// A switch of r29 to another 64 KB domain, 40 bytes.
struct StackDomainRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t prev_sp, sp, pc, ra, thread, frame;
};
static_assert(sizeof(StackDomainRecord) == 40);
constexpr uint32_t STACK_DOMAIN_RING_SIZE = 512;
extern StackDomainRecord g_spdom_ring[STACK_DOMAIN_RING_SIZE];
extern uint64_t g_spdom_seq;

// One traced dispatch, 36 bytes.
struct FnTraceRecord {
    uint32_t frame, pc, ra, a0, a1, a2, a3, s3, sp;
};
static_assert(sizeof(FnTraceRecord) == 36);
constexpr uint32_t FNTRACE_RING_SIZE = 1u << 22;
// Mapped once, at the first traced dispatch (151 MB); null before.
extern FnTraceRecord* g_fntrace_ring;
extern uint64_t g_fntrace_seq;

// The dispatcher's trace hook.
void fntrace_record(CPUState* ctx, uint32_t pc);
// 0 clears every target and record-all, 0xFFFFFFFF records every dispatch, else arms target.
void fntrace_arm(uint32_t target);
void fntrace_arm_clear();
int fntrace_arm_count();
uint32_t fntrace_arm_get(int i);
int fntrace_record_all();
void fntrace_arm_from_env(const char* name);
void fntrace_clear();
// Tests only: no targets, no frozen log, ring and stack-domain memory cleared.
void fntrace_reset_for_tests();
// The parity trace's frame, cycle and guest read callbacks.
uint32_t parity_host_frame();
uint64_t parity_host_cycle();
uint32_t parity_rw_cb(CPUState* ctx, uint32_t address);

// ---- boundary_probe.cpp ----

// One frame's crossings of the interpreter/compiled boundary at watched addresses.
struct XprobeSummaryRecord {
    uint32_t frame, crossings, a954, max_depth, max_stack_kb;
    uint64_t cycles;
};
// One probed guest call, before (site 20) or after (site 21) it.
struct XprobeDetailRecord {
    uint32_t frame;
    uint64_t cycle;
    uint32_t src, tgt, ds, sp, ra, stk_kb, ist, imk;
    uint16_t depth;
    uint8_t op;
    uint8_t site;
};
constexpr uint32_t XPROBE_SUMMARY_SIZE = 512;
constexpr uint32_t XPROBE_DETAIL_SIZE = 16384;
extern XprobeSummaryRecord g_xsum[XPROBE_SUMMARY_SIZE];
extern uint64_t g_xsum_seq;
extern XprobeDetailRecord g_xdet[XPROBE_DETAIL_SIZE];
extern uint64_t g_xdet_seq;
// Trip thresholds: crossings per frame, host-stack KB, first frame allowed to trip (0 = off).
extern int g_xprobe_frame_trip;
extern int g_xprobe_stk_kb;
extern int g_xprobe_warmup;

// The native overlay host's probed guest call: phase 0 before, 1 after.
void dirty_ram_xprobe_call_note(CPUState* ctx, uint32_t target, uint32_t ret, int phase);
void dirty_ram_xprobe_arm(int frame_trip, int stk_kb, int warmup);
// Replaces the watch list with the parsed text (empty for null).
void dirty_ram_xprobe_watch_set(const char* text);
int dirty_ram_xprobe_watch_count();
int dirty_ram_xprobe_watch_get(int i, uint32_t* out);
// The probe state as one JSON object; returns its length.
int dirty_ram_xprobe_json(char* buffer, int size);

// ---- precise_slice.cpp ----

// 1 while a precise slice runs.
extern int32_t g_precise_mode;
// Slice diagnostics (read by the debug server).
extern uint64_t g_slice_fired;
extern uint64_t g_slice_irq_taken;
extern uint32_t g_slice_entry_deliverable;
extern uint32_t g_slice_last_block;
extern uint32_t g_slice_last_first_pc;
extern uint32_t g_slice_last_first_insn;
extern uint32_t g_slice_last_committed;
extern uint32_t g_slice_last_istat;
extern uint32_t g_slice_last_imask;
extern uint32_t g_slice_last_sr;
extern uint32_t g_slice_exit_pc;
// 1 stop point, 2 unsupported instruction, 3 call bail, 4 instruction limit.
extern uint32_t g_slice_exit_reason;
extern uint32_t g_slice_exit_iter;
extern uint32_t g_slice_exit_want;
extern uint32_t g_slice_exit_dispatchable;
extern uint32_t g_slice_exit_dirty;
extern uint32_t g_slice_exit_in_text;

// Reads PSX_PRECISE_SLICE into g_psx_precise_slice and returns it.
int psx_precise_slice_init_from_env();

// ---- lockstep.cpp ----

// Lockstep record-suppression nesting counter.
extern int32_t g_ls_suppress_record;
// When set, block-level checking records no block.
extern int32_t g_ls_dirty_observe;

// The value the bus returns for a read; a write's record or replay check.
uint32_t ls_read_hook(uint32_t address, int width, uint32_t value);
void ls_write_hook(uint32_t address, int width, uint32_t value);
void ls_suppress_begin();
void ls_suppress_end();
// Shadow diff: record a reference run, then replay a candidate against it.
int ls_shadow_record_begin();
int ls_shadow_record_end(int* entries, int* saw_exception);
int ls_shadow_replay_begin();
int ls_shadow_replay_end(int* position, int* kind, int* pc, int* addr, int* expected, int* actual);
void ls_shadow_abort();
// An interrupt was delivered.
void ls_note_exception_entry();
// Block- and function-level windows (frame numbers, inclusive; last 0 = off) and record-only.
void ls_set_window(uint32_t first, uint32_t last);
void ls_func_set_window(uint32_t first, uint32_t last);
void ls_set_record_only(int on);
void ls_func_set_record_only(int on);
// Notes around every native entry made for interpreted code.
// Set once a function-check window was set (until the lockstep state is reset): the entry and
// exit notes are made only then.
extern int g_lsf_hooked;
void ls_func_enter(uint32_t pc, CPUState* ctx);
void ls_func_exit(uint32_t pc, CPUState* ctx, int result);
// Recording at a block leader (physical start); returns ctx.
CPUState* ls_at_leader(uint32_t block, CPUState* ctx);
// The divergence records as JSON; return the length.
int ls_get_diverge_json(char* buffer, int size);
int ls_get_func_json(char* buffer, int size);
// Divergence kind names (an index beyond the table names "none").
const char* ls_block_kind_name(int kind);
const char* ls_func_kind_name(int kind);
// Tests only: every lockstep state back to its start.
void ls_reset_for_tests();

// ---- data_shards.cpp ----

struct DataShard;

// Shard files go to cache/game/datashards (created); nothing for a null argument.
void ds_init(const char* cache, const char* game);
void ds_set_enabled(int on);
// 1 when the call was replayed (pc is the return address); 0 when the routine must run.
int psx_datashard_enter(CPUState* cpu, uint32_t key);
// Ends the capture at the routine's return and stores the shard.
void psx_datashard_ret(CPUState* cpu);
// A guest read or write during a capture; a DMA write, a thread switch or an I/O access poisons it.
void ds_note_read(uint32_t address, int width);
void ds_note_write(uint32_t address, int width);
void ds_note_dma_write();
void ds_note_thread_switch();
void ds_note_mmio();
// Loads the shard files of a key, once per key.
void ds_load_key(uint32_t key);
void ds_persist(const DataShard* shard);
// JSON members without braces; returns the length as snprintf does.
int ds_stats_json(char* buffer, int size);
// Tests only: drops every shard, the remembered keys, the directory and the statistics.
void ds_reset_for_tests();

// ---- dispatcher state ----

// The recent-function record (nothing writes it in this system, so it reads 0).
extern uint32_t g_psx_recursion_func;
extern uint32_t g_psx_recent_fn[64];
extern uint32_t g_psx_recent_fn_i;

// ---- dirty_ram_logs.cpp ----

// Single-entry logs of the changed-RAM interpreter: each holds its latest entry, and its
// count says how many were ever written (an entry is present while the count is non-zero).

// A block entered in changed RAM.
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
    uint32_t t2;
};
extern uint64_t g_dirty_ram_block_log_seq;
extern DirtyBlockLogRecord g_dirty_ram_block_log;

// A control transfer inside changed RAM.
struct DirtyFlowLogRecord {
    uint64_t seq;
    uint32_t pc;
    uint32_t target;
    uint32_t ra;
    uint32_t a0;
    uint32_t a1;
    uint32_t a2;
    uint32_t a3;
    uint32_t sp;
    uint32_t frame;
};
extern uint64_t g_dirty_ram_flow_log_seq;
extern DirtyFlowLogRecord g_dirty_ram_flow_log;

// One interpreted instruction with the registers around it and the guest task it ran for.
struct DirtyRamInsnLogRecord {
    uint64_t seq;
    uint32_t pc;
    uint32_t insn;
    uint32_t next_pc;
    uint32_t target;
    uint32_t before_s0;
    uint32_t after_s0;
    uint32_t sp, ra, v0, v1, a0, a1, a2, a3, t0, t1, t2, at, k0, k1;
    uint32_t current_tcb;
    uint32_t task_ptr;
    uint32_t task_mode;
    uint32_t task_submode;
    uint32_t frame;
    uint8_t transferred;
};
extern uint64_t g_dirty_ram_insn_log_seq;
extern DirtyRamInsnLogRecord g_dirty_ram_insn_log;
// Writes a marker entry (pc, target, frame, transferred = byte - 56) into the instruction log
// unless it is frozen; returns the frame number (the frozen flag when frozen).
uint32_t dirty_ram_log_marker(int pc, int target, int byte);

// ---- execution state read by diagnostics ----

// Last BIOS-table key dispatched (defined with the debug globals).
extern uint32_t g_debug_current_func_addr;

// ---- scheduler.cpp ----

// 1 while psx_scheduler_run is on the stack.
extern int32_t g_in_scheduler_run;
// Set by a state-load resume: pc is a valid EPC until the front end clears it.
extern int32_t g_sched_top_level_resume;
// The TCB that switched away through the HLE scheduler, made current again when the
// thread it switched to runs out.
extern uint32_t g_sched_return_tcb;
extern int32_t g_return_to_lobby_req;

// One thread switch of the scheduler, 36 bytes.
#pragma pack(push, 4)
struct SchedEscapeRecord {
    uint64_t seq;
    uint32_t frame;
    uint32_t kind;
    uint32_t cur_tcb;
    uint32_t return_tcb;
    uint32_t sp;
    uint32_t ra;
    uint32_t pc;
};
#pragma pack(pop)
static_assert(sizeof(SchedEscapeRecord) == 36);
constexpr uint32_t SCHED_ESCAPE_RING_SIZE = 256;
extern SchedEscapeRecord g_sched_escape_ring[SCHED_ESCAPE_RING_SIZE];
extern uint64_t g_sched_escape_seq;

// The run: returns the escape kind that ended it (3 normally, 4 for a return to the lobby).
uint32_t psx_scheduler_run(CPUState* ctx);
// Resumes the guest at pc after a state load by long jump to the scheduler; 0 and the
// exception sentinel are fatal. Outside the run it only arms the resume.
void psx_scheduler_resume_at(uint32_t pc);
int psx_scheduler_top_level_resume_active();
void psx_scheduler_top_level_resume_clear();
void psx_request_return_to_lobby();
int psx_return_to_lobby_requested();
void psx_clear_return_to_lobby();

// ---- threads.cpp ----

// Why pc was left 0: 0 thread start, 1 ChangeThread to the running thread under fibers,
// 2 resumed after a fiber switch, 3 critical section, 4 unknown dispatch.
extern uint32_t g_pc0_reason;

// One context save or restore, 40 bytes.
struct ThreadCtxRecord {
    uint64_t seq;
    uint32_t frame;
    uint32_t tcb;
    uint32_t resume_pc;
    uint32_t sp;
    uint32_t ra;
    uint32_t sr;
    uint32_t epc;
    uint32_t is_restore;
};
constexpr uint32_t THREAD_CTX_RING_SIZE = 256;
extern ThreadCtxRecord g_thread_ctx_ring[THREAD_CTX_RING_SIZE];
extern uint64_t g_thread_ctx_ring_seq;

void psx_save_context_to_tcb(CPUState* ctx, uint32_t tcb, uint32_t resume_pc);
// Loads the context from the TCB; returns its resume PC.
uint32_t psx_restore_context_from_tcb(CPUState* ctx, uint32_t tcb);
void psx_sched_save_context(CPUState* ctx, uint32_t tcb, uint32_t resume_pc);
// The current TCB (0 when none).
uint32_t psx_sched_current_tcb(CPUState* ctx);
void psx_sched_set_current_tcb(CPUState* ctx, uint32_t tcb);
// 1 when the kernel's TCB array is known and tcb is one of its entries.
int psx_sched_tcb_valid(CPUState* ctx, uint32_t tcb);
// 1 unless pc is 0 or the exception sentinel.
int psx_is_dispatchable(uint32_t pc);
// The thread scheduler choice, fixed at the first query (1 HLE, 0 fibers).
int psx_hle_scheduler_enabled();
void psx_hle_scheduler_set_default(int v);
// Entry of a guest thread's fiber; param is its slot index.
void psx_thread_fiber_entry(void* param);
// A word through read_word (the parity trace's reader).
uint32_t traps_parity_rw(CPUState* ctx, uint32_t address);

// ---- traps.cpp ----

// Writes the message as one line to psx_crash.txt, then takes the fatal path. The text
// must stay valid (the fatal path keeps it).
[[noreturn]] void trap_crash(const char* message);
void psx_bail_record(uint32_t site_ra, uint32_t site_sp, uint32_t wild_pc, uint32_t guest_sp);
// The entry with the highest count (zeros when empty); null pointers are skipped.
void psx_bail_ledger_top(uint32_t* site_ra, uint32_t* wild_pc, uint32_t* site_sp, uint32_t* guest_sp,
                         uint64_t* count, uint32_t* unique);
void psx_ra_tripwire(CPUState* ctx, uint32_t prev_ra, uint32_t pc, uint32_t site);
extern uint64_t g_sentinel_reach_traps;
extern uint32_t g_bail_first_wild_pc;
extern uint32_t g_bail_first_site_ra;
extern uint32_t g_bail_first_site_sp;
extern uint32_t g_bail_first_guest_sp;
extern uint32_t g_bail_first_frame;
extern uint32_t g_bail_first_in_exc;
extern uint32_t g_ra_tw_latched;
extern uint32_t g_ra_tw_site;
extern uint32_t g_ra_tw_prev_ra;
extern uint32_t g_ra_tw_pc;
extern uint32_t g_ra_tw_frame;
extern uint32_t g_ra_tw_in_exc;
extern uint32_t g_ra_tw_sp;

// ---- interrupt_check.cpp ----

extern uint64_t g_irq_deliver_count;
extern uint64_t g_vblank_deliver_count;
extern uint64_t g_cdrom_deliver_count;

// Interrupt checks: at the dispatcher's end, at a block end, at a game routine entry.
void psx_check_interrupts(CPUState* ctx);
void psx_check_interrupts_dispatch_entry(CPUState* ctx, uint32_t pc);
// The check at pc after the batch flush when its quiet case did not hold (not made already at
// this cycle and pc): the general check's passes that record and run nothing in place, else
// the general check.
void psx_check_interrupts_unquiet_at(CPUState* ctx, uint32_t pc);
int psx_interrupts_checked_at_current_cycle(uint32_t pc);
int psx_interrupt_delivery_needed(CPUState* ctx);
void psx_irq_arm_compiled_resume_pc(uint32_t pc);
void psx_irq_clear_resume_latches();
int psx_irq_resume_context_snapshot_safe();
// The interrupt pump's current resume site (0 when none) and its recorded safe PC.
int psx_irq_resume_context_snapshot_site();
uint32_t psx_irq_resume_context_snapshot_pc();
// 1 when a state may be saved with pc as its resume point.
int psx_irq_resume_context_snapshot_safe_at(uint32_t pc);
// Compiled-code resume PC of the check in progress, PC and cycle of the last check.
uint32_t psx_compiled_irq_resume_pc();
uint32_t psx_last_irq_check_pc();
uint64_t psx_last_irq_check_cycle();
uint64_t psx_interrupt_total_checks();
uint32_t psx_interrupt_fast_maintenance();
// Each pointer may be null.
void psx_get_freeze_diag(uint64_t* checks, uint32_t* dispatch_count_out, uint32_t* in_exception_out,
                         uint32_t* cooldown_left, uint64_t* exception_entries, uint64_t* reentry_blocks);
void psx_interrupt_delivery_diag(uint64_t* need_defer, uint64_t* need_irq, uint64_t* skip_none,
                                 uint64_t* skip_sr, uint64_t* skip_cooldown, uint64_t* skip_nesting);
void psx_interrupt_check_path_diag(uint64_t* entries, uint64_t* fast_sr, uint64_t* fast_none,
                                   uint64_t* checks, uint64_t* evaluations, uint64_t* deliveries);

// ---- exception_delivery.cpp ----

// The kernel reached its return-from-exception point; the escape reason (0 none, 1 rfe, 2 thread
// switch in the handler, 3 sentinel EPC).
extern uint32_t g_rfe_escape_pending;
extern uint32_t g_exc_escape_reason;

// One delivery, 112 bytes.
struct IrqCtxRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t frame;
    uint32_t istat;
    uint32_t imask;
    uint32_t sr;
    uint32_t watched_word;
    uint32_t cdrom_dma_active;
    uint32_t vblank_pending;
    uint32_t dma_depth;
    uint32_t resume_candidate;
    uint32_t epc;
    uint32_t exit_pc;
    uint32_t escape_reason;
    uint32_t same_thread;
    uint32_t restored;
    uint32_t v0_exit;
    uint32_t v0_entry;
    uint32_t v1_exit;
    uint32_t v1_entry;
    uint32_t ra_exit;
    uint32_t ra_entry;
    uint32_t restore_escapes;
    uint32_t sp_entry;
    uint32_t pump_site;
};
static_assert(sizeof(IrqCtxRecord) == 112);
constexpr uint32_t IRQCTX_RING_SIZE = 4096;
extern IrqCtxRecord g_irqctx_ring[IRQCTX_RING_SIZE];
extern uint64_t g_irqctx_seq;

extern uint64_t exception_entries_total;
extern uint64_t exception_reentry_blocks;
extern uint64_t g_exc_setjmp_epoch;
extern uint32_t g_exception_real_epc;

// Leaves by the return escape when one is pending for this fiber.
void psx_rfe_escape_check(CPUState* ctx);
[[noreturn]] void psx_exception_longjmp();
uint64_t psx_exception_setjmp_epoch();
void interrupts_log_last_vblank_irqctx(const char* tag);

// ---- bios_calls.cpp ----

struct BiosHlePlan {
    uint32_t call_hle;
    uint32_t boot_skip;
    uint32_t call_hle_unavailable;
    uint32_t boot_skip_unavailable;
};

struct BiosHlePlanInput {
    uint32_t call_hle_requested;
    uint32_t keep_intro;
    uint32_t boot_skip_requested;
    uint32_t has_deliver_event_ret;
    uint32_t has_shell_entry;
    uint32_t entry_known;
};

// One BIOS call seen at a vector, 72 bytes.
struct BiosHleRingEntry {
    uint64_t seq;
    uint64_t first_cycle;
    uint64_t last_cycle;
    uint32_t vector;
    uint32_t function;
    uint32_t a0, a1, a2, a3;
    uint32_t ra;
    uint32_t extra;
    uint32_t repeat;
    uint32_t tcb;
    uint8_t kind;
    uint8_t in_exception;
};
static_assert(sizeof(BiosHleRingEntry) == 72);
constexpr uint32_t BIOS_HLE_RING_SIZE = 16384;

// The hook the dispatcher offers every PC (null when both features are off).
extern int32_t (*g_psx_bios_hle_hook)(CPUState* ctx, uint32_t phys_pc);
BiosHlePlan* psx_bios_hle_plan(BiosHlePlan* out, const BiosHlePlanInput* in);
void psx_bios_hle_configure(int call_hle, int boot_skip);
int psx_bios_hle_enabled();
int psx_bios_hle_boot_skip_enabled();
int psx_bios_hle_boot_turbo_active();
const char* psx_bios_hle_backend_name();
uint64_t psx_hle_ring_seq();
const BiosHleRingEntry* psx_hle_ring_entry(uint64_t seq);
int32_t bios_hle_dispatch(CPUState* ctx, uint32_t phys);

// ---- poll_compress.cpp ----

// The polling-loop compression switch (PSX_POLL_COMPRESS=0 or game.toml [runtime]
// poll_compress = false turn it off): -1 until read, then 0 or 1.
extern int g_psx_poll_compress;
// Passes run at once, and the times they were.
extern uint64_t g_psx_poll_passes_compressed;
extern uint64_t g_psx_poll_compressions;
int psx_poll_compress_enabled();
void psx_poll_compress_set_enabled(int on);

// ---- idle_skip.cpp ----

// PSX_IDLE_SKIP read once: -1 until read.
extern int32_t g_idle_skip_enabled;
// Raised around interrupt checks the native overlay makes itself; the detector ignores them.
extern int32_t g_idle_note_suppress;
extern uint64_t g_idle_skip_cycles;
extern uint64_t g_idle_skip_count;
extern uint32_t g_idle_skip_last_pc;
extern uint32_t g_idle_skip_last_quantum;

// 0 while netplay or the rollback self-check is active, else the PSX_IDLE_SKIP switch.
int psx_idle_skip_is_enabled();
// The detector and skipper, called at each interrupt check with the check's PC.
void psx_idle_note_check(CPUState* ctx, uint32_t pc);
// Cycles to the next event that could end an idle loop (at least 1).
uint32_t psx_idle_cycles_to_next_observable_event();

// ---- vsync_query_accelerator.cpp ----

// Replaces a vertical-blank count query (argument -1) of the configured routine F by its
// transcribed path; 1 when handled (pc holds the return address), 0 to run the routine.
int psx_vsync_query_hle_try(CPUState* ctx, uint32_t pc);
// The configured routine's address (0: none), which psx_vsync_query_hle_try handles.
extern uint32_t g_vsync_query_func;
int psx_vsync_query_hle_enter(CPUState* ctx, uint32_t func, uint32_t counter, uint32_t gpustat_ptr,
                              uint32_t timer1_ptr, uint32_t timer1_cache);
void psx_vsync_query_hle_configure(uint32_t func, uint32_t counter, uint32_t gpustat_ptr, uint32_t timer1_ptr,
                                   uint32_t timer1_cache);
int psx_vsync_query_hle_set_enabled(int on);
int psx_vsync_query_hle_set_horizon_enabled(int on);
int psx_vsync_query_hle_set_extra_horizon_enabled(int on);
int psx_vsync_query_hle_set_horizon_any(int on);
void psx_vsync_query_hle_add_event_horizon_site(uint32_t return_address);
void psx_vsync_query_hle_add_extra_event_horizon_site(uint32_t return_address);
// JSON members without braces; returns the length.
int psx_vsync_query_hle_stats_json(char* buffer, int size);
void psx_vsync_query_hle_horizon_totals(uint64_t* hits, uint64_t* cycles);
