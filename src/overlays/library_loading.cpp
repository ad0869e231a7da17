/*
 * Loads compiled overlay libraries and registers their functions as native candidates, using the
 * manifest beside each library to say which guest code a function stands for. load_one_dll runs
 * the steps in order: manifest, room in the candidate table, exports read from the file, opening,
 * checks on the opened image, overlay_init, registration. Whatever can be refused from files alone
 * is refused before the library is opened. The number of loaded libraries doubles as the owner
 * index of the next one, and the loaded pairs are remembered so that the same code is not
 * registered twice.
 */
#include "overlays/library_loading.h"
#include "overlays/loader_diagnostics.h"

#include "overlays/loader_internal.h"
#include "overlays/native_dispatch.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr size_t LAST_MSG_CAP = 256;
constexpr int MAX_PAIRS = 4096;
// "func_" is five characters and the address eight hex digits, which makes 13.
constexpr size_t FUNC_NAME_LEN = 13;

using AbiFn = int32_t (*)();
using PairFn = uint64_t (*)();
using InitFn = void (*)(const OverlayHostCallbacks*);

// Keeps the complete function list, because an equal pair id alone is not accepted as proof that
// two libraries hold the same code.
struct LoadedPair {
    uint64_t pair_id;
    std::vector<ManifestFunction> funcs;
    int tier;
    int provenance;
};

// Holds only the newest message; each log call overwrites the one before, and text beyond 255
// characters is cut.
char s_last_msg[LAST_MSG_CAP];
// Indexed by owner number; only entries below s_ndlls are handed out.
OverlayFlushFn s_dll_flush[MAX_LOADED_DLLS];
int s_ndlls = 0;
std::vector<std::string> s_loaded_paths;
std::vector<LoadedPair> s_loaded_pairs;
// Counts functions, not libraries, that found no place in the candidate table.
uint64_t s_dropped = 0;
uint64_t s_pair_aliases = 0;
uint32_t s_no_manifest = 0;
uint64_t s_load_us_last = 0, s_load_us_max = 0, s_load_us_total = 0;

// Ranges must agree in order as well as content. Starts are masked first, so two addresses that
// differ only outside PHYS_MASK count as equal.
bool same_function(const ManifestFunction& a, const ManifestFunction& b)
{
    if (a.entry != b.entry || a.crc != b.crc || a.valid != b.valid || a.nranges != b.nranges) return false;
    for (int r = 0; r < a.nranges; ++r)
        if ((a.start[r] & psx::PHYS_MASK) != (b.start[r] & psx::PHYS_MASK) || a.len[r] != b.len[r])
            return false;
    return true;
}

// The size comparison has to come before std::equal, which gets no end for the second list and
// would read past it. The order of the functions matters too.
bool loaded_pair_find(const ParsedManifest& m, int tier)
{
    for (const LoadedPair& p : s_loaded_pairs) {
        if (p.tier != tier || p.provenance != m.provenance || p.pair_id != m.pair_id ||
            p.funcs.size() != m.funcs.size())
            continue;
        if (std::equal(p.funcs.begin(), p.funcs.end(), m.funcs.begin(), same_function)) return true;
    }
    return false;
}

bool pair_identity(const ParsedManifest& m) { return m.has_pair && m.provenance != MANIFEST_PROVENANCE_OTHER; }

int free_slots() { return CAND_CAP - s_cand_n; }

// The checks that stand between a loaded image and running any of its code.
bool library_passes_checks(void* lib, const char* path, const ParsedManifest& m)
{
    auto abi = reinterpret_cast<AbiFn>(platform::dynlib_symbol(lib, "overlay_abi"));
    // A library without overlay_abi reads as 0 and goes through the same comparison.
    int32_t value = abi ? abi() : 0;
    if (value != OVERLAY_ABI) {
        overlay_loader_log("ABI/flavor mismatch in %s: dll=0x%X runtime=0x%X — rejecting without pathname deletion",
                           path, unsigned(value), unsigned(OVERLAY_ABI));
        return false;
    }
    auto pair = reinterpret_cast<PairFn>(platform::dynlib_symbol(lib, "overlay_pair_id"));
    // The id must be present on both sides or on neither; a library with an id and a manifest
    // without one do not match.
    if (bool(pair) != m.has_pair || (pair && pair() != m.pair_id)) {
        overlay_loader_log(
            "DLL/manifest pair mismatch in %s -- rejecting without deleting (publication may be in progress)", path);
        return false;
    }
    if (!platform::dynlib_symbol(lib, "overlay_init")) {
        overlay_loader_log("no overlay_init in %s", path);
        return false;
    }
    for (const ManifestFunction& f : m.funcs) {
        char name[16];
        // Upper-case digits padded to eight: entry 0x1A2B0 looks for func_0001A2B0. The name takes
        // 14 bytes with its terminator, so it fits the buffer.
        snprintf(name, sizeof name, "func_%08X", unsigned(f.entry));
        if (!platform::dynlib_symbol(lib, name)) {
            overlay_loader_log("manifest/export mismatch in %s: missing %s -- rejecting whole DLL", path, name);
            return false;
        }
    }
    if (!platform::dynlib_symbol(lib, "overlay_flush_cycles")) {
        overlay_loader_log("no ABI-v11 cycle flush export in %s", path);
        return false;
    }
    return true;
}

// Room check before the image is opened; false when the library is refused.
bool room_for(const std::string& path, const ParsedManifest& m, int tier)
{
    // A duplicate needs no new slots, so it passes even when the table is full; loader_checks ends
    // its load later.
    if (pair_identity(m) && loaded_pair_find(m, tier)) return true;
    int ci = cache_index_find(path.c_str());
    // A library outside the cache index has no entry to suppress, so its need for slots is tested
    // in loader_checks.
    if (ci < 0) return true;
    CacheIndexEntry& e = s_cache_idx[ci];
    if (e.suppressed) return false;
    int needed = int(m.funcs.size());
    // At least 1, because cache_entry_suppress_for_shortfall ignores a need of 0.
    if (free_slots() <= 0) needed = std::max(1, e.indexed ? e.indexed : e.funcs);
    // With 10 free slots, a library of 12 functions is suppressed whole and one of 10 goes on.
    if (needed > free_slots()) cache_entry_suppress_for_shortfall(ci, needed);
    return !e.suppressed;
}

// Checks after loading that need loader state; -1 for a duplicate pair, 0 refused, 1 go on.
int loader_checks(const char* path, const ParsedManifest& m, int tier)
{
    // The search made in room_for is repeated here, after the opened library has confirmed the id
    // that its manifest claims.
    if (pair_identity(m) && loaded_pair_find(m, tier)) {
        overlay_loader_log("validated duplicate overlay pair in %s -- reusing canonical candidate bundle", path);
        ++s_pair_aliases;
        return -1;
    }
    if (s_ndlls >= MAX_LOADED_DLLS) {
        overlay_loader_log("overlay DLL owner table full for %s", path);
        return 0;
    }
    // All or nothing: a library that does not fit completely is refused, and all its functions
    // count as dropped.
    if (free_slots() < int(m.funcs.size())) {
        s_dropped += m.funcs.size();
        overlay_loader_log("*** CANDIDATE TABLE SHORTFALL (%d): rejecting complete %s pair (%d manifest candidates); "
                           "native coverage is falling back to the interpreter",
                           CAND_CAP, path, int(m.funcs.size()));
        return 0;
    }
    return 1;
}

// Function exports in name order: func_ and eight hex digits, value non-zero.
std::vector<std::pair<std::string, uint32_t>> function_exports(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, uint32_t>> out;
    for (const std::string& n : names) {
        if (n.size() != FUNC_NAME_LEN || n.compare(0, 5, "func_") != 0) continue;
        // The cast matters, since isxdigit is undefined for a negative char. Digits of either case
        // pass, and eight of them always fit in 32 bits.
        if (!std::all_of(n.begin() + 5, n.end(), [](char c) { return isxdigit(static_cast<unsigned char>(c)); }))
            continue;
        uint32_t v = uint32_t(strtoul(n.c_str() + 5, nullptr, 16));
        if (v) out.emplace_back(n, v);
    }
    // Sorting makes the registration order independent of the order in the symbol table.
    std::sort(out.begin(), out.end());
    return out;
}

// Registers the library's functions; the count registered.
int register_functions(void* lib, int dll, int tier, const ParsedManifest& m,
                       const std::vector<std::string>& names, uint64_t* dropped)
{
    int registered = 0;
    for (const auto& [name, value] : function_exports(names)) {
        // An init-capture: clang 14 cannot capture a structured binding.
        auto it = std::find_if(m.funcs.begin(), m.funcs.end(), [entry = value](const ManifestFunction& f) {
            return f.entry == entry;
        });
        // An export that the manifest does not describe, or describes without ranges, has no guest
        // code to be checked against, so it is counted and left out.
        if (it == m.funcs.end() || it->nranges == 0) {
            ++s_no_manifest;
            continue;
        }
        if (s_cand_n >= CAND_CAP) {
            ++*dropped;
            continue;
        }
        auto fn = reinterpret_cast<NativeFn>(platform::dynlib_symbol(lib, name.c_str()));
        // A negative result means that the candidate was not taken, so it is missing from the
        // count that load_one_dll relies on.
        if (overlay_register_candidate(*it, fn, dll, tier) >= 0) ++registered;
    }
    return registered;
}

void record_time(uint64_t t0)
{
    uint64_t f = platform::perf_frequency();
    // A zero frequency records 0 microseconds instead of dividing by zero.
    uint64_t us = f ? (platform::perf_counter() - t0) * 1000000ull / f : 0;
    s_load_us_last = us;
    s_load_us_max = std::max(s_load_us_max, us);
    s_load_us_total += us;
}

// The cache index decides first. Otherwise a path component named gcc or tcc sets the tier, and a
// path with neither gets 0.
int tier_of(const std::string& p)
{
    int ci = cache_index_find(p.c_str());
    if (ci >= 0) return s_cache_idx[ci].tier;
    return path_component_eq(p, "gcc") ? OVERLAY_TIER_GCC : path_component_eq(p, "tcc") ? OVERLAY_TIER_TCC : 0;
}
}  // namespace

void overlay_loader_log(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(s_last_msg, sizeof s_last_msg, fmt, ap);
    va_end(ap);
}

// Works on the file alone, so a library can be refused before any of its code runs. With log false
// the last message stays untouched.
bool overlay_exports_present(const std::string& path, const ParsedManifest& m, bool log)
{
    std::vector<std::string> names;
    std::string error;
    if (!elf_dynamic_exports(path, &names, &error)) {
        if (log) overlay_loader_log("%s", error.c_str());
        return false;
    }
    // The binary search in has() needs sorted names.
    std::sort(names.begin(), names.end());
    auto has = [&](const char* n) { return std::binary_search(names.begin(), names.end(), std::string(n)); };
    for (const char* required : {"overlay_abi", "overlay_init", "overlay_flush_cycles"}) {
        if (!has(required)) {
            if (log)
                overlay_loader_log("missing export %s in %s -- rejecting before loading", required, path.c_str());
            return false;
        }
    }
    for (const ManifestFunction& f : m.funcs) {
        char name[16];
        snprintf(name, sizeof name, "func_%08X", unsigned(f.entry));
        if (!has(name)) {
            if (log)
                overlay_loader_log("manifest/export mismatch in %s: missing %s -- rejecting whole DLL", path.c_str(),
                                   name);
            return false;
        }
    }
    return true;
}

// Marks a cache entry that needs more slots than are free, after which room_for refuses it. An
// entry already suppressed returns early, so its functions are added to the dropped count only
// once.
void cache_entry_suppress_for_shortfall(int ci, int needed)
{
    static bool s_all_warm_dropped = false;
    if (ci < 0 || ci >= s_cache_idx_count || needed <= 0) return;
    CacheIndexEntry& e = s_cache_idx[ci];
    if (e.suppressed || needed <= free_slots()) return;
    // The call with -1 is made once per process, the first time no slot is left; in other cases
    // only this entry's index is passed.
    if (free_slots() <= 0 && !s_all_warm_dropped) {
        s_all_warm_dropped = true;
        overlay_image_warm_drop(-1);
    } else {
        overlay_image_warm_drop(ci);
    }
    s_dropped += uint64_t(needed);
    e.suppressed = 1;
    overlay_loader_log("*** CANDIDATE TABLE SHORTFALL (%d): suppressing %s (%d manifest candidates, %d slots remain); "
                       "native coverage is falling back to the interpreter",
                       CAND_CAP, e.path, needed, free_slots());
}

// Returns the number of functions registered, 0 for a refusal or -1 for a duplicate of a loaded
// pair. A module passed in belongs to this function: it stays open only if at least one function
// is registered, and is closed otherwise.
int load_one_dll(const char* path, void* module)
{
    std::string p = path ? path : "";
    int tier = tier_of(p);
    uint64_t t0 = platform::perf_counter();
    ParsedManifest m;
    std::string error;
    if (!manifest_parse_file(overlay_sidecar_path(p, ".ranges"), &m, &error) || m.funcs.empty()) {
        overlay_loader_log("no/empty manifest %s — DLL left to interpreter", p.c_str());
        platform::dynlib_close(module);
        return 0;
    }
    if (!room_for(p, m, tier)) {
        platform::dynlib_close(module);
        return 0;
    }
    // A module passed in is already open, so a check meant to come before opening is left out for
    // it.
    if (!module && !overlay_exports_present(p, m)) return 0;
    void* lib = module ? module : platform::dynlib_open(p.c_str());
    if (!lib) {
        overlay_loader_log("LoadLibrary(%s) failed: %s", p.c_str(), platform::dynlib_last_error().c_str());
        record_time(t0);
        return 0;
    }
    std::vector<std::string> names;
    int verdict = library_passes_checks(lib, p.c_str(), m) ? loader_checks(p.c_str(), m, tier) : 0;
    // The names come from the file at this path even when the caller supplied an open module.
    if (verdict == 1 && !elf_dynamic_exports(p, &names, &error)) {
        overlay_loader_log("no export dir in %s", p.c_str());
        verdict = 0;
    }
    if (verdict <= 0) {
        platform::dynlib_close(lib);
        record_time(t0);
        // A duplicate's image is closed, but its path is remembered, so overlay_loader_path_loaded
        // reports it as loaded.
        if (verdict < 0) {
            overlay_loader_bump_lazy_gen();
            s_loaded_paths.push_back(p.substr(0, OVERLAY_PATH_CAP - 1));
        }
        return verdict;
    }
    // The owner index is used now but s_ndlls moves on only after success, so a library that
    // registers nothing leaves its index to the next.
    int dll = s_ndlls;
    // The library gets the host table before its functions are registered, so none can be
    // dispatched without it.
    reinterpret_cast<InitFn>(platform::dynlib_symbol(lib, "overlay_init"))(overlay_host_table());
    s_dll_flush[dll] = reinterpret_cast<OverlayFlushFn>(platform::dynlib_symbol(lib, "overlay_flush_cycles"));
    uint64_t dropped = 0;
    int registered = register_functions(lib, dll, tier, m, names, &dropped);
    s_dropped += dropped;
    // Only a completely registered pair is remembered. A partial one would make a later full copy
    // look like a duplicate and leave the missing functions unregistered.
    if (pair_identity(m) && registered == int(m.funcs.size()) && registered > 0 &&
        s_loaded_pairs.size() < MAX_PAIRS && !loaded_pair_find(m, tier))
        s_loaded_pairs.push_back({m.pair_id, m.funcs, tier, m.provenance});
    if (dropped)
        overlay_loader_log("*** CANDIDATE TABLE FULL (%d): loaded %s -> %d registered, %llu dropped; native coverage is "
                           "falling back to the interpreter. Raise CAND_CAP.",
                           CAND_CAP, p.c_str(), registered, static_cast<unsigned long long>(dropped));
    else
        overlay_loader_log("loaded %s -> %d candidates (%u no-manifest)", p.c_str(), registered, s_no_manifest);
    // No candidate refers to this image, so its flush entry is cleared and the library closed.
    if (registered == 0) {
        s_dll_flush[dll] = nullptr;
        platform::dynlib_close(lib);
    }
    record_time(t0);
    if (registered > 0) {
        // Only a load that added candidates moves the lazy generation and takes up an owner index.
        overlay_loader_bump_lazy_gen();
        s_loaded_paths.push_back(p.substr(0, OVERLAY_PATH_CAP - 1));
        ++s_ndlls;
    }
    return registered;
}

const char* overlay_loader_last_message() { return s_last_msg; }

void overlay_loader_log_message(const char* text) { overlay_loader_log("%s", text ? text : ""); }

uint32_t overlay_loader_library_count() { return uint32_t(s_ndlls); }
// Any index outside the loaded libraries, negative ones included, gives null.
OverlayFlushFn overlay_library_flush(int dll) { return dll >= 0 && dll < s_ndlls ? s_dll_flush[dll] : nullptr; }

// A null path matches nothing and gives 0.
int overlay_loader_path_loaded(const char* path)
{
    for (const std::string& p : s_loaded_paths)
        if (path && cache_path_equal(p, path)) return 1;
    return 0;
}

int overlay_loader_loaded_count() { return s_ndlls; }
uint32_t overlay_loader_no_manifest_count() { return s_no_manifest; }
uint64_t overlay_loader_dropped_count() { return s_dropped; }
uint64_t overlay_loader_pair_alias_count() { return s_pair_aliases; }
uint64_t overlay_loader_candidate_overflow() { return s_dropped; }
uint64_t overlay_loader_pair_aliases() { return s_pair_aliases; }

// Times are in microseconds. They include attempts that failed from the opening step onwards, but
// not those refused before it.
void overlay_loader_get_load_timing(uint64_t* total, uint64_t* maximum, uint64_t* last)
{
    if (total) *total = s_load_us_total;
    if (maximum) *maximum = s_load_us_max;
    if (last) *last = s_load_us_last;
}
