// Overlay loader tables shared by start-up, loading, dispatch and on-demand loading: internal interface.
#pragma once

#include "overlays/native_dispatch.h"
#include "overlays/overlay_manifest.h"

#include <cstdint>
#include <string>
#include "core/guest.h"

struct CPUState;

constexpr int CACHE_IDX_CAP = 4096;
constexpr int LAZY_MAN_CAP = 65536;
constexpr int LAZY_BUCKETS = 65536;
constexpr int LAZY_LINK_CAP = 524288;
constexpr int RAM_PAGES = 512;
constexpr int MAX_LOADED_DLLS = 4096;
constexpr int CAND_CAP = 32768;
constexpr int OVERLAY_PATH_CAP = 768;
constexpr uint32_t OVERLAY_HASH_MUL = 0x9E3779B1u;

// One library file of the cache.
struct CacheIndexEntry {
    uint32_t region;
    uint32_t name_crc;
    int64_t mtime;  // last write, nanoseconds
    int funcs;
    int indexed;
    uint8_t tier;
    uint8_t parsed;
    uint8_t failed;
    uint8_t bios_resident;
    uint8_t suppressed;
    char path[OVERLAY_PATH_CAP];
};

// One manifest function of an indexed library, known before the library is loaded.
struct LazyManifestEntry {
    int ci;
    ManifestFunction f;
    uint32_t val_gen;
    uint8_t state;  // 255 not yet validated, 0 matched RAM, 1 did not
    int next_same_entry;
    int next_in_library;
};
constexpr uint8_t LAZY_UNCHECKED = 255;

// A registered native function.
struct NativeCandidate {
    uint32_t addr;
    NativeFn fn;
    uint32_t start[OVERLAY_MAX_RANGES];
    uint32_t len[OVERLAY_MAX_RANGES];
    int nranges;
    uint32_t crc;
    uint32_t val_gen;
    uint8_t state;
    int dll;
    uint8_t tier;
    int next;
    int diff_passes;
    int device_touch;
};
enum CandState : uint8_t { CAND_VALID = 0, CAND_STALE = 1, CAND_BLACKLISTED = 2 };

// ---- loader_startup.cpp (cache index and lazy tables) ----
extern CacheIndexEntry s_cache_idx[CACHE_IDX_CAP];
extern int s_cache_idx_count;
extern LazyManifestEntry s_lazy_man[LAZY_MAN_CAP];
extern int s_lazy_man_count;
extern int s_lazy_bucket_head[LAZY_BUCKETS];
extern int s_lazy_lib_head[CACHE_IDX_CAP];
extern int s_lazy_page_head[RAM_PAGES];
struct LazyLink {
    int lazy;
    int next;
};
extern LazyLink s_lazy_range_links[LAZY_LINK_CAP];
// Bucket of an entry address in the lazy entry hash.
inline int lazy_bucket(uint32_t entry) { return int((entry * OVERLAY_HASH_MUL) & (LAZY_BUCKETS - 1)); }
// Index of the entry whose path equals path, or -1.
int cache_index_find(const char* path);
// The cache root, game id and configuration hash given at start-up.
const std::string& overlay_loader_cache_root();
const std::string& overlay_loader_game_id();
// (Re)builds the index additions and the lazy tables.
void scan_cache_dir();
void load_bios_resident_shards();

// ---- library_loading.cpp ----
// Formats a loader message into the last-message buffer.
void overlay_loader_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// 1 when the path was loaded (or aliased) before.
int overlay_loader_path_loaded(const char* path);
int overlay_loader_loaded_count();
// Required exports read from the file's dynamic symbol table; false (logged unless log is false, as
// off the emulation thread) when one is missing.
bool overlay_exports_present(const std::string& path, const ParsedManifest& m, bool log = true);
// Marks an index entry suppressed when needed candidates exceed the free slots.
void cache_entry_suppress_for_shortfall(int ci, int needed);

// ---- native_dispatch.cpp ----
extern NativeCandidate s_cand[CAND_CAP];
extern int s_cand_n;
extern uint32_t s_last_crc;
// CRC and delay-slot rule of ranges against RAM; keeps the CRC as the last one computed.
bool overlay_ranges_match_ram(const uint32_t* start, const uint32_t* len, int nranges, uint32_t crc);
uint32_t overlay_ranges_pagegen_sum(const uint32_t* start, const uint32_t* len, int nranges);
void overlay_exact_bitmap_clear();
void overlay_exact_bitmap_set(uint32_t entry);
// Sets the exact-entry bit of every registered candidate.
void overlay_exact_bitmap_mark_candidates();
// Raises the lazy-loader generation (forgetting stored misses on wrap).
void overlay_loader_bump_lazy_gen();
// Exact-path validation of one candidate (page generations, else CRC and delay slots).
bool overlay_candidate_qualifies(int ci, bool count_revalidation);
int overlay_loader_active_stack_top();

// ---- range_dispatch.cpp ----
void overlay_range_index_reset();
// Links a new candidate into the pages its ranges touch and ages the range lookup cache.
void overlay_range_index_add(int ci);
// 1 when the candidate may run at an address inside its ranges.
int range_candidate_matches(int ci, uint32_t address);
int overlay_find_by_range(uint32_t address);

// ---- on_demand_loading.cpp ----
int try_load_region(uint32_t address);
int lazy_man_matches(int lazy_index);
// The region start the lazy loader computes for an address.
uint32_t overlay_lazy_region_start(uint32_t address);
void overlay_examined_regions_clear();
void overlay_image_warm_seed_boot_text();
// Cancels a queued warm-up and releases a preloaded image of one index entry (all when ci < 0).
void overlay_image_warm_drop(int ci);
// 1 when the entry would be warmed at start-up.
int image_warm_wanted(const CacheIndexEntry& e);
void overlay_image_warm_set_enabled(int on, uint64_t not_before_ms);

// ---- host_services.cpp ----
struct OverlayHostCallbacks;
const OverlayHostCallbacks* overlay_host_table();
void overlay_host_table_fill();
void overlay_post_dispatch_irq_pump(CPUState* cpu);
// Reads the interrupt switches from the environment.
void overlay_irq_switches_init();
extern int g_native_bad_entry;
// Examined region starts (copied up to max) and whether a lazy load was tried; the count.
int overlay_loader_examined_regions(uint32_t* out, int max, int* load_tried);
// State of an entry's warm-up slot (0 idle, 1 queued, 2 loaded, 3 cancelled, -1 failed).
int overlay_image_warm_state(int ci);
