// Native overlay pipeline: public interface.
#pragma once

#include <cstdint>

// ---- loader state (native_dispatch.cpp; load freeze and status: standins.cpp) ----

// Guest entry of the native overlay function now running, 0 when none.
uint32_t overlay_loader_get_inprogress();
// 1 while the load freeze is set.
int overlay_loader_load_frozen();
void overlay_loader_set_load_freeze(int on);
// Native execution switch; set returns the stored value.
int overlay_loader_set_native_exec(int on);
int overlay_loader_get_native_exec();
// Guest addresses (bits 0-28) that never run natively: add returns the count, or -1 when full.
int overlay_loader_native_block_add(uint32_t address);
void overlay_loader_native_block_clear();
int overlay_loader_native_block_list(uint32_t* out, int max);
uint64_t overlay_loader_native_block_hits();
// Valid native candidates.
int overlay_loader_registered_count();
// Call-skip counters (unit, suppressed, none, status register, delivered, entered); each
// pointer may be null (standins.cpp).
void overlay_loader_get_ci_skip_diag(uint64_t* unit, uint64_t* suppressed, uint64_t* none, uint64_t* sr,
                                     uint64_t* delivered, uint64_t* entered);
// Forgets the lazy loader's misses and examined regions after a machine load (standins.cpp).
void overlay_loader_clear_lazy_miss();
// Each out-pointer may be null; buffers are cut to their capacity - 1 and terminated.
void overlay_loader_get_status(int* active, int* valid, int* examined, char* dir, int dir_cap, char* game,
                               int game_cap, uint32_t* regions, int regions_max, int* regions_n,
                               uint32_t* last_crc, int* load_tried);
// Each out-pointer may be null.
void overlay_loader_get_counters(uint32_t* libraries, uint32_t* invalidations, uint32_t* no_manifest,
                                 uint64_t* native, uint64_t* interpreted, uint64_t* stale, uint32_t* write_pc,
                                 uint32_t* write_addr, uint32_t* write_size, uint32_t* libraries2,
                                 uint32_t* revalidations);

// ---- cache_names.cpp ----

// Checks a library file name (HHHHHHHH_HHHHHHHH.so or HHHHHHHH_HHHHHHHH_HHHHHHHH.so) and gives its
// region and second group; 1 when it has that shape. Either out-pointer may be null.
int psx_overlay_cache_name_parse(const char* name, uint32_t* region, uint32_t* second);
// 1 when the library's ".resident" sidecar marks it BIOS-resident.
int cache_path_is_bios_resident(const char* path);
// The architecture tag of the cache folders.
const char* overlay_loader_arch_abi();

// ---- compile job ----

// The compile job's degraded-state reason, null when it is not degraded.
const char* autocompile_degraded_reason();

struct CPUState;

// ---- native_dispatch.cpp ----

// Runs the registered native candidate for pc when its RAM ranges still match; 1 when it ran
// (pc then holds the next PC), 0 to interpret.
int overlay_loader_dispatch(CPUState* ctx, uint32_t pc);
// 1 when the physical address is the exact entry of a registered native candidate.
int overlay_loader_is_candidate(uint32_t phys);
// The interpreter's call into native overlay code; 1 when it ran the target.
int overlay_loader_call_native(CPUState* ctx, uint32_t target);

// ---- DMA capture (not built yet: standins.cpp) ----

// Preserves executed code in [address, address + length) before DMA overwrites it.
void overlay_capture_before_dma(uint32_t address, uint32_t length);
// Remembers a copy of the bytes DMA'd to address.
void overlay_capture_on_dma(uint32_t address, uint32_t length, const uint8_t* bytes);

// ---- guest store hooks (native_dispatch.cpp; the flush and the watch: standins.cpp) ----

// The running native overlay library's cycle flush, called before every public store; null
// while no native overlay code runs.
extern void (*g_overlay_flush_pending_cycles)(uint32_t address, uint32_t value);
// Added to the bus's shadow hit counter on every I/O access.
extern int g_shadow_mmio_watch;
// A store hit a page where native overlay code lives.
void overlay_loader_note_code_write();
// Marks every running native overlay whose RAM ranges the store overlaps as modified.
void overlay_loader_active_write_check(uint32_t offset, uint32_t width);
// Drops the cached validations after a state load.
void overlay_loader_resync_validation_after_restore();

// ---- escapes and thread switches (not built yet: standins.cpp) ----

// Native overlay call units on the host stack.
extern int32_t g_call_unit_depth;
// Before an escape to an exception's escape point: ends shadow work begun at or after epoch.
void overlay_loader_shadow_escape_fixup(uint64_t epoch, uint32_t value);
// The same before the scheduler cleans up after a long jump.
void overlay_loader_shadow_scheduler_escape_fixup();
// 1 when a shadow comparison asked for a call bail instead of a guest thread switch.
int overlay_loader_shadow_native_thread_switch_bail();
// ---- code provider and automatic capture (not built yet: standins.cpp) ----

// The table through which the capture, the front end and the debug server drive the compile job.
struct CodeProvider {
    const char* name;
    int (*configured)();
    int (*request)();
    int (*busy)();
    void (*poll)();
};

// The active provider.
const CodeProvider* code_provider_active();
// The per-vblank step of the automatic overlay capture.
void overlay_autocapture_tick();
// Each out-pointer may be null.
void overlay_autocapture_get_status(uint32_t* enabled, uint32_t* triggers, uint64_t* last_dispatch_delta);
// Captured overlays.
unsigned overlay_capture_count();
// Library load times in microseconds.
void overlay_loader_get_load_timing(uint64_t* total, uint64_t* maximum, uint64_t* last);
// Shadow-execution totals; the address is 0 until a divergence was captured in detail.
void overlay_loader_get_shadow_summary(uint64_t* runs, uint64_t* divergences, uint32_t* first_divergent);
// The native entry with the most calls since the previous read and its count (reset by the read).
void overlay_loader_take_hot_native(uint32_t* address, uint64_t* count);
