// Native overlay pipeline: public interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/extension_hooks.h"
#include "core/records.h"

// ---- loader state (native_dispatch.cpp; status: loader_diagnostics.cpp) ----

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
// pointer may be null.
void overlay_loader_get_ci_skip_diag(uint64_t* unit, uint64_t* suppressed, uint64_t* none, uint64_t* sr,
                                     uint64_t* delivered, uint64_t* entered);
// Forgets the lazy loader's misses and examined regions after a machine load.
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
// g_overlay_loader_on (core/extension_hooks.h): native overlay candidates are on (set by
// overlay_loader_mark_active).
// 1 when the physical address is the exact entry of a registered native candidate.
int overlay_loader_is_candidate(uint32_t phys);
// The interpreter's call into native overlay code; 1 when it ran the target.
int overlay_loader_call_native(CPUState* ctx, uint32_t target);

// ---- DMA capture ----

// Preserves executed code in [address, address + length) before DMA overwrites it.
void overlay_capture_before_dma(uint32_t address, uint32_t length);
// Remembers a copy of the bytes DMA'd to address.
void overlay_capture_on_dma(uint32_t address, uint32_t length, const uint8_t* bytes);

// ---- guest store hooks (native_dispatch.cpp; the watch: shadow_diff.cpp) ----

// The cycle flush (g_overlay_flush_pending_cycles) and the shadow watch word
// (g_shadow_mmio_watch) are kept in the core (core/records.h).
// A store hit a page where native overlay code lives.
void overlay_loader_note_code_write();
// Marks every running native overlay whose RAM ranges the store overlaps as modified.
void overlay_loader_active_write_check(uint32_t offset, uint32_t width);
// Drops the cached validations after a state load.
void overlay_loader_resync_validation_after_restore();

// ---- escapes and thread switches ----

// The native overlay call units on the host stack: g_call_unit_depth (core/records.h).
// Before an escape to an exception's escape point: ends shadow work begun at or after epoch.
void overlay_loader_shadow_escape_fixup(uint64_t epoch, uint32_t value);
// The same before the scheduler cleans up after a long jump.
void overlay_loader_shadow_scheduler_escape_fixup();
// 1 when a shadow comparison asked for a call bail instead of a guest thread switch.
int overlay_loader_shadow_native_thread_switch_bail();
// ---- code provider and automatic capture ----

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

// ---- loader_startup.cpp ----

// Loader start-up: cache root, game id (may be empty) and the overlay configuration hash.
void overlay_loader_init(const char* cache_dir, const char* game_id, uint32_t config_hash);
// Hook after the capture remembered a new or changed DMA block; does nothing.
void overlay_loader_check_cache(uint32_t address, uint32_t length, const uint8_t* bytes);

// ---- on_demand_loading.cpp ----

// Indexes libraries that appeared in the cache meanwhile.
void overlay_loader_rescan();
// Executable-image libraries warmed so far and still pending.
extern std::atomic<int> g_overlay_image_warm_loaded;
extern std::atomic<int> g_overlay_image_warm_pending;
// A freshly published library, loaded off the emulation thread and waiting to be registered.
struct PreparedPublication;
PreparedPublication* overlay_loader_prepare_published(const char* path);
// Registers it on the emulation thread (above 0: candidates registered); always consumes prepared.
int overlay_loader_commit_published(PreparedPublication* prepared);
void overlay_loader_discard_prepared(PreparedPublication* prepared);
// 1 when an indexed library with these name fields matches RAM in every function.
int overlay_loader_has_cached_crc(uint32_t region, uint32_t name_crc);

// ---- native_dispatch.cpp (lookups) ----

// Forgets stored misses and the examined regions.
void overlay_loader_clear_lazy_miss();

// ---- host_services.cpp ----

// Interrupt-check suppression from native code; set returns the stored switch.
int overlay_loader_set_irq_suppress(int on, uint32_t rate);
void overlay_loader_get_irq_suppress(int* on, uint32_t* rate, uint64_t* suppressed);
void overlay_loader_get_ci_skip_diag(uint64_t* unit, uint64_t* suppressed, uint64_t* none, uint64_t* sr,
                                     uint64_t* delivery, uint64_t* entered);
// Bad native entries: count, last owner and guest address.
void overlay_loader_get_bad_entry(uint64_t* count, uint32_t* owner, uint32_t* address);
// The same as owner, address and count.
void overlay_loader_bad_entry_stats(uint32_t* owner, uint32_t* address, uint64_t* count);
int overlay_unit_defer_enabled();
int overlay_loader_call_unit_depth();
// Tests only: the CD-ROM deferral, the check budget and the delivery (null: the runtime's).
void overlay_irq_set_for_tests(int defer_cdrom, uint32_t budget, void (*deliver)(CPUState*, uint32_t));
// Undoes what interrupt checks from native code changed around a call that an escape left.
void overlay_irq_defer_escape_fixup(uint64_t epoch, uint32_t status);

// ---- capture_store.cpp ----

// The capture store path (null or empty: "overlay_captures.json"); 0 when it is too long.
int overlay_capture_set_path(const char* path);
// The store becomes dir/overlay_captures.json ("." when null).
void overlay_capture_set_out_dir(const char* dir);
void overlay_capture_init(const char* dir);
// History switch, persist folder (null or empty: none) and game id; after the store path is set.
int overlay_capture_configure_history(int enabled, const char* persist_dir, const char* game_id);

// ---- capture_hooks.cpp ----

void overlay_capture_set_enabled(int on);
// The final snapshot of live RAM, written on the calling thread when the capture is active.
void overlay_capture_write_json();
// Shutdown: hands a waiting autocapture job to the preserve writer, then stops and joins it.
void overlay_capture_wait_pending();
// CRC-32 of [address, address + size) rebuilt from the remembered DMA blocks.
uint32_t overlay_capture_get_region_crc(uint32_t address, uint32_t size);

// ---- autocapture.cpp ----

void overlay_autocapture_set_enabled(int on);
// First capture step of the teardown: drops a job whose writer was started.
void overlay_autocapture_shutdown();
uint64_t overlay_autocapture_last_insns_delta();
void overlay_autocapture_get_futility(int* backoff, int* futile);
const char* overlay_autocapture_gate_name();
uint64_t overlay_autocapture_ms_since_sample();
void overlay_autocapture_get_gates(int* active, int* write_state, int* job_pending, int* job_attempts,
                                   int* provider_pending, int* provider_attempts);
// Tests only: the millisecond clock and the provider (null: the real ones).
void overlay_autocapture_set_seams_for_tests(uint64_t (*clock)(), const CodeProvider* provider);

// ---- pipeline_setup.cpp ----

// What the start-up hands the overlay pipeline's set-up.
struct OverlaySetupInputs {
    std::filesystem::path exe_dir;       // E, absolute
    std::filesystem::path project_root;  // R
    std::string game_id;
    bool history = false;
    std::string persist_dir;  // project-relative
    uint32_t config_hash = 0;
    std::vector<uint32_t> native_block;
    std::string backend;
    bool has_gcc_cmd = false;
    std::string gcc_cmd;
    bool has_tcc_cmd = false;
    std::string tcc_cmd;
    const char* game_toml = nullptr;  // the --game path, null when none was given
};

// Sets the pipeline up once at start-up; throws std::runtime_error when it cannot.
void overlay_pipeline_setup(const OverlaySetupInputs& in);
// The capture store path from the environment, the environment files or the defaults; creates its
// folder and never fails (problems end in E/overlay_captures.json).
std::filesystem::path resolve_overlay_capture_path(const std::filesystem::path& project_root,
                                                   const std::filesystem::path& exe_dir, const std::string& game_id);
// 1 when the game id may be joined into paths: empty, or a plain file name.
int overlay_game_id_path_safe(const std::string& game_id);

// ---- shadow_diff.cpp ----

// Shadow diff on or off: calls of selected candidates run interpreted and are replayed natively.
void overlay_loader_set_diff_mode(int on);

// ---- native_fingerprints.cpp ----

// PSX_OVERLAY_FP_LOG, read once.
int overlay_fp_enabled();
// r0-r31, HI, LO into a 34-word snapshot.
void overlay_regs_snap(uint32_t* snapshot, const CPUState* cpu);
// Words of that snapshot: OVERLAY_FP_SNAPSHOT_WORDS (core/extension_hooks.h).
// CRC-32 of r1-r31, HI, LO.
uint32_t overlay_regs_crc(const CPUState* cpu);
// Appends one fingerprint record; returns its out CRC.
uint32_t overlay_fp_log(uint32_t address, const uint32_t* before, const CPUState* cpu, int native);
// Writes the newest records as JSON; the number written, -1 when the file cannot be created.
int overlay_loader_write_fp_file(const char* path);

// ---- loader_diagnostics.cpp: JSON dumps; each returns the length it formatted ----

int overlay_loader_dump_candidates(char* buf, int size);
int overlay_loader_dump_candidates_at(uint32_t address, char* buf, int size);
int overlay_loader_dump_shadow(char* buf, int size);
int overlay_loader_dump_shadow_detail(char* buf, int size);
int overlay_loader_dump_native_ring(char* buf, int size);
int overlay_loader_dump_lazy_at(uint32_t address, char* buf, int size);

// ---- loader counters as they stand (range_dispatch.cpp, loader_startup.cpp, library_loading.cpp) ----

// Page links of the range index, and 1 once it overflowed (lookups then scan every candidate).
int overlay_loader_range_link_count();
int overlay_loader_range_index_overflow();
// Lazy manifest functions indexed, and 1 once the lazy tables overflowed.
int overlay_loader_lazy_manifest_count();
int overlay_loader_lazy_manifest_overflow();
// Candidates dropped for lack of room, and pair aliases.
uint64_t overlay_loader_candidate_overflow();
uint64_t overlay_loader_pair_aliases();

// ---- loader_diagnostics.cpp: getters and the dispatch probe; out-pointers may be null ----

uint32_t overlay_loader_native_inprogress();
const char* overlay_loader_last_msg();
uint64_t overlay_loader_gen_fastpath();
void overlay_loader_get_reload_debug(int* valid, uint32_t* selfmod, int* candidates, uint32_t* libraries,
                                     uint32_t* last_crc, uint32_t* rehashes, uint32_t* rehash_misses,
                                     uint32_t* last_crc2);
// Arms the probe for the address (bits 0-28; 0 turns it off) and resets its results.
void overlay_loader_cps_probe_set(uint32_t address);
void overlay_loader_cps_probe_get(uint32_t* address, uint32_t* count, uint32_t* found, int* index, int* nranges,
                                  int* matched, int* outcome, int* covering);


// ---- hooks into the layers below (hooks.cpp) ----

// Fills the entries of the native overlay loader in the layers below (start-up).
void overlays_register_hooks();
