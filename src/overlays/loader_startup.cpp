/*
 * Indexes the overlay libraries found in the cache folders, enters their manifest functions into
 * lookup tables and brings the loader up. overlay_loader_init stores the root, game id and
 * configuration hash first, because the folder paths are built from them, and then runs the scan.
 * The scan adds files to s_cache_idx, drops those that fail the ABI check, and only then builds
 * the lazy tables, whose entries refer to libraries by index. Those tables are linked lists in
 * fixed arrays, with heads per entry hash, library and RAM page, and -1 as the end mark.
 * BIOS-resident libraries are loaded straight from the finished index.
 */
#include "overlays/library_loading.h"
#include "overlays/loader_internal.h"
#include "overlays/overlays.h"

#include "core/core.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

CacheIndexEntry s_cache_idx[CACHE_IDX_CAP];
int s_cache_idx_count = 0;
LazyManifestEntry s_lazy_man[LAZY_MAN_CAP];
int s_lazy_man_count = 0;
int s_lazy_bucket_head[LAZY_BUCKETS];
int s_lazy_lib_head[CACHE_IDX_CAP];
int s_lazy_page_head[RAM_PAGES];
LazyLink s_lazy_range_links[LAZY_LINK_CAP];

namespace {
constexpr size_t ROOT_CAP = 511;
constexpr size_t GAME_CAP = 63;
// Equals RAM_PAGES pages of 4096 bytes: 512 * 0x1000 = 0x200000.
constexpr uint32_t RAM_END = 0x200000u;
// Any of these bits in a masked address means it is not word aligned or lies at or above RAM_END:
// 0x00010000 passes, 0x00010002 and 0x00200000 do not.
constexpr uint32_t NOT_RAM_WORD = 0x1FE00003u;
constexpr int NATIVE_BLOCK_CAP = 64;
constexpr uint64_t WARM_DELAY_MS = 5000;
// TIERS and TIER_NUMBER are parallel arrays, so a change to one needs the same change in the
// other. Their order is also the order in which the folders are indexed.
constexpr const char* TIERS[2] = {"gcc", "tcc"};
constexpr int TIER_NUMBER[2] = {OVERLAY_TIER_GCC, OVERLAY_TIER_TCC};

std::string s_root;
std::string s_game;
uint32_t s_config_hash = 0;
int s_lazy_bucket_tail[LAZY_BUCKETS];
int s_lazy_page_tail[RAM_PAGES];
int s_lazy_link_count = 0;
bool s_lazy_overflow = false;

// Off when unset, empty or starting with '0'. Other text counts as on, so even "no" switches it
// on.
bool switch_on(const char* name)
{
    const char* v = getenv(name);
    return v && v[0] && v[0] != '0';
}

// Library names of the cache shape: groups of eight characters separated by '_' and the suffix.
bool shaped_name(const char* name)
{
    size_t n = strlen(name), s = strlen(OVERLAY_LIB_SUFFIX);
    // Two groups give 8 + 1 + 8 = 17 characters and three give 26. The length test comes first so
    // that the fixed positions 8 and 17 are read only in names long enough.
    if (n != 17 + s && n != 26 + s) return false;
    if (strcmp(name + n - s, OVERLAY_LIB_SUFFIX) != 0 || name[8] != '_') return false;
    return n == 17 + s || name[17] == '_';
}

struct DirFile {
    std::string name;
    int64_t mtime;
    bool is_dir;
};

// Files of a folder, sorted by name; empty when it cannot be listed.
std::vector<DirFile> list_dir(const std::string& dir)
{
    std::vector<DirFile> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        // Drops "." and ".." together with hidden files.
        if (e->d_name[0] == '.') continue;
        struct stat st;
        if (stat((dir + "/" + e->d_name).c_str(), &st) != 0) continue;
        // Seconds and nanoseconds are joined into one 64-bit count, widened before the
        // multiplication so that it cannot overflow in a narrower type.
        out.push_back({e->d_name, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, S_ISDIR(st.st_mode)});
    }
    closedir(d);
    // readdir promises no order; sorting makes the index order repeatable for the same files.
    std::sort(out.begin(), out.end(), [](const DirFile& a, const DirFile& b) { return a.name < b.name; });
    return out;
}

// Adds the files whose names parse and which are not indexed yet. Entries from an earlier scan
// stay, so a rescan only appends.
void index_dir(const std::string& dir, int tier)
{
    for (const DirFile& f : list_dir(dir)) {
        uint32_t region = 0, second = 0;
        if (f.is_dir || !psx_overlay_cache_name_parse(f.name.c_str(), &region, &second)) continue;
        std::string path = dir + "/" + f.name;
        // Too long a path is skipped, not cut, since a cut path would name another file. The limit
        // leaves room for the terminator.
        if (path.size() >= OVERLAY_PATH_CAP || cache_index_find(path.c_str()) >= 0) continue;
        if (s_cache_idx_count >= CACHE_IDX_CAP) {
            overlay_loader_log("*** CACHE INDEX FULL (%d): further DLLs in %s are being IGNORED — their regions will "
                               "run interpreted. Raise CACHE_IDX_CAP.",
                               CACHE_IDX_CAP, dir.c_str());
            return;
        }
        CacheIndexEntry& e = s_cache_idx[s_cache_idx_count++];
        memset(&e, 0, sizeof e);
        e.region = region;
        e.name_crc = second;
        e.mtime = f.mtime;
        e.tier = uint8_t(tier);
        e.bios_resident = uint8_t(cache_path_is_bios_resident(path.c_str()));
        snprintf(e.path, sizeof e.path, "%s", path.c_str());
    }
}

// Fills the gap with the last entry, so the order changes and a stored index of that last entry
// becomes wrong. Within a scan it therefore runs before the lazy tables are rebuilt.
void cache_index_remove(int ci)
{
    s_cache_idx[ci] = s_cache_idx[--s_cache_idx_count];
}

// The ABI of one library: its manifest and required exports are checked in the file first, so
// that only a library that passes runs its initialisers.
bool abi_ok(const std::string& path)
{
    ParsedManifest m;
    std::string error;
    if (!manifest_parse_file(overlay_sidecar_path(path, ".ranges"), &m, &error) || m.funcs.empty()) return false;
    if (!overlay_exports_present(path, m)) return false;
    void* lib = platform::dynlib_open(path.c_str());
    if (!lib) return false;
    using AbiFn = int32_t (*)();
    auto abi = reinterpret_cast<AbiFn>(platform::dynlib_symbol(lib, "overlay_abi"));
    // A library without the overlay_abi export fails just like one that reports another number.
    bool ok = abi && abi() == OVERLAY_ABI;
    platform::dynlib_close(lib);
    return ok;
}

// Runs once per folder as long as nothing is rejected: the marker is written only after a sweep
// without rejects, and its presence ends later sweeps at once. Rejected files stay on disk and
// only lose their index entry.
void abi_preflight_sweep(const std::string& dir)
{
    const std::string marker = overlay_abi_marker_path(dir);
    struct stat st;
    if (stat(marker.c_str(), &st) == 0) return;
    int rejected = 0, kept = 0;
    for (const DirFile& f : list_dir(dir)) {
        if (f.is_dir || !shaped_name(f.name.c_str())) continue;
        std::string path = dir + "/" + f.name;
        if (abi_ok(path)) {
            ++kept;
            continue;
        }
        ++rejected;
        // Looked up afresh for each file, because an earlier removal may have moved entries.
        int ci = cache_index_find(path.c_str());
        if (ci >= 0) cache_index_remove(ci);
    }
    if (rejected) {
        overlay_loader_log("abi preflight: rejected %d stale DLL(s), kept %d in %s", rejected, kept, dir.c_str());
        return;
    }
    platform::atomic_replace_bytes(marker, "", 0);
}

// Looser than shaped_name: an underscore and the library suffix are enough, as the result only
// decides whether a warning is worth printing.
bool dir_has_library(const std::string& dir)
{
    for (const DirFile& f : list_dir(dir))
        if (!f.is_dir && f.name.find('_') != std::string::npos && f.name.size() > strlen(OVERLAY_LIB_SUFFIX) &&
            f.name.compare(f.name.size() - strlen(OVERLAY_LIB_SUFFIX), std::string::npos, OVERLAY_LIB_SUFFIX) == 0)
            return true;
    return false;
}

void warn_on_cgtag_mismatch(const char* tier)
{
    std::string expected = overlay_tier_dir(s_root, s_game, tier, s_config_hash);
    // The last path component is the tag this build reads; sibling folders starting with "cg"
    // under the same tier and architecture are compared with it.
    std::string tag = expected.substr(expected.rfind('/') + 1);
    std::string parent = s_root + "/" + s_game + "/" + tier + "/" + OVERLAY_ARCH_TAG;
    for (const DirFile& f : list_dir(parent)) {
        if (!f.is_dir || f.name.compare(0, 2, "cg") != 0 || f.name == tag) continue;
        if (!dir_has_library(parent + "/" + f.name)) continue;
        overlay_loader_log("*** OVERLAY CACHE HASH MISMATCH: this build reads %s/%s but shards exist under %s/%s. The "
                           "autocompile is writing to a DIFFERENT codegen/config hash than this runtime reads -> ALL "
                           "overlays run INTERPRETED (slow). Fix overlay_autocompile_cmd's "
                           "--recompiler/--runtime-include to match THIS build's framework.",
                           tier, tag.c_str(), tier, f.name.c_str());
    }
}

void print_inventory()
{
    fprintf(stderr, "overlay cache scan: %d shared library file(s) indexed [arch=%s]\n", s_cache_idx_count,
            OVERLAY_ARCH_TAG);
    // The printed function count is the number entered in the lazy tables, which can be lower than
    // the number in the manifest.
    for (int i = 0; i < s_cache_idx_count; ++i) {
        const CacheIndexEntry& e = s_cache_idx[i];
        const char* slash = strrchr(e.path, '/');
        fprintf(stderr, "  [%d] %s (region=0x%08X, functions=%d%s)\n", i, slash ? slash + 1 : e.path, e.region,
                e.indexed, e.bios_resident ? ", BIOS-resident" : "");
    }
    fflush(stderr);
}

// Index 0 is a valid entry, so empty heads must be -1. The table contents are left alone, since
// resetting the counts and heads makes them unreachable. The exact-entry bitmap is cleared too, so
// registered candidates have to be marked again afterwards.
void lazy_tables_clear()
{
    overlay_exact_bitmap_clear();
    s_lazy_man_count = 0;
    s_lazy_overflow = false;
    s_lazy_link_count = 0;
    std::fill(std::begin(s_lazy_bucket_head), std::end(s_lazy_bucket_head), -1);
    std::fill(std::begin(s_lazy_bucket_tail), std::end(s_lazy_bucket_tail), -1);
    std::fill(std::begin(s_lazy_lib_head), std::end(s_lazy_lib_head), -1);
    std::fill(std::begin(s_lazy_page_head), std::end(s_lazy_page_head), -1);
    std::fill(std::begin(s_lazy_page_tail), std::end(s_lazy_page_tail), -1);
}

// Appends a page link at the page's tail; false once the link table is full.
bool lazy_link_page(uint32_t page, int li)
{
    // A function with two ranges in one page is linked there only once.
    for (int l = s_lazy_page_head[page]; l >= 0; l = s_lazy_range_links[l].next)
        if (s_lazy_range_links[l].lazy == li) return true;
    if (s_lazy_link_count >= LAZY_LINK_CAP) return false;
    int l = s_lazy_link_count++;
    s_lazy_range_links[l] = {li, -1};
    if (s_lazy_page_tail[page] >= 0)
        s_lazy_range_links[s_lazy_page_tail[page]].next = l;
    else
        s_lazy_page_head[page] = l;
    s_lazy_page_tail[page] = l;
    return true;
}

// Enters one function into the lazy tables; false when the scan must stop.
bool lazy_add(int ci, const ManifestFunction& f)
{
    uint32_t entry = f.entry & psx::PHYS_MASK;
    // Only word-aligned entries inside RAM get a bit in the exact-entry bitmap.
    if (!(entry & NOT_RAM_WORD)) overlay_exact_bitmap_set(entry);
    if (s_lazy_man_count >= LAZY_MAN_CAP) {
        s_lazy_overflow = true;
        return false;
    }
    int li = s_lazy_man_count++;
    LazyManifestEntry& l = s_lazy_man[li];
    l.ci = ci;
    l.f = f;
    l.val_gen = 0;
    l.state = LAZY_UNCHECKED;
    // Library and bucket chains grow at the head, so the function added last is found first. Page
    // chains grow at the tail and keep the order of the scan.
    l.next_in_library = s_lazy_lib_head[ci];
    s_lazy_lib_head[ci] = li;
    int b = lazy_bucket(entry);
    l.next_same_entry = s_lazy_bucket_head[b];
    if (s_lazy_bucket_head[b] < 0) s_lazy_bucket_tail[b] = li;
    s_lazy_bucket_head[b] = li;
    ++s_cache_idx[ci].indexed;
    for (int r = 0; r < f.nranges; ++r) {
        uint32_t start = f.start[r] & psx::PHYS_MASK;
        // The watch is set for every range, also for those starting beyond RAM, which get no page
        // links.
        overlay_watch_set_range(start, f.len[r]);
        if (start >= RAM_END) continue;
        // Last page touched, inclusive: start 0x1FF0 with length 0x20 ends at 0x200F, so pages 1
        // and 2 are linked. The 64-bit sum cannot wrap, and the cap keeps the index inside the
        // page table.
        uint32_t last = uint32_t(std::min<uint64_t>((uint64_t(start) + f.len[r] - 1) >> 12, RAM_PAGES - 1));
        for (uint32_t p = start >> 12; p <= last; ++p) {
            if (!lazy_link_page(p, li)) {
                s_lazy_overflow = true;
                return false;
            }
        }
    }
    return true;
}

// Heads and tails start empty.
struct LazyTablesInit {
    // Static arrays start as zeros, which would read as links to entry 0. Clearing during static
    // initialisation makes lookups before overlay_loader_init find nothing.
    LazyTablesInit() { lazy_tables_clear(); }
} s_lazy_tables_init;

void seed_native_block_from_env()
{
    const char* v = getenv("PSX_NATIVE_BLOCK");
    if (!v || !v[0]) return;
    int seeded = 0;
    for (const char* p = v; *p;) {
        if (*p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        // Base 0 accepts 0x-prefixed hex, plain decimal, and octal after a leading 0.
        unsigned long a = strtoul(p, &end, 0);
        // No number starts here, so one character is skipped; without that step the loop would
        // never advance.
        if (end == p) {
            ++p;
            continue;
        }
        p = end;
        uint32_t masked = uint32_t(a) & psx::PHYS_MASK;
        uint32_t list[NATIVE_BLOCK_CAP];
        int n = overlay_loader_native_block_list(list, NATIVE_BLOCK_CAP);
        // Zero, addresses already listed and additions beyond the cap are ignored. The list is
        // fetched again for each number, so a repeat within the variable is also noticed.
        if (a && n < NATIVE_BLOCK_CAP && std::find(list, list + n, masked) == list + n &&
            overlay_loader_native_block_add(masked) > 0)
            ++seeded;
    }
    overlay_loader_log("PSX_NATIVE_BLOCK seeded %d native-block entr%s from '%s'", seeded, seeded == 1 ? "y" : "ies",
                       v);
}
}  // namespace

int cache_index_find(const char* path)
{
    if (!path) return -1;
    for (int i = 0; i < s_cache_idx_count; ++i)
        if (cache_path_equal(s_cache_idx[i].path, path)) return i;
    return -1;
}

const std::string& overlay_loader_cache_root() { return s_root; }
const std::string& overlay_loader_game_id() { return s_game; }

void scan_cache_dir()
{
    for (int t = 0; t < 2; ++t) {
        std::string dir = overlay_tier_dir(s_root, s_game, TIERS[t], s_config_hash);
        index_dir(dir, TIER_NUMBER[t]);
        abi_preflight_sweep(dir);
    }
    // Recomputed for all entries, including those kept from an earlier scan.
    for (int i = 0; i < s_cache_idx_count; ++i)
        s_cache_idx[i].bios_resident = uint8_t(cache_path_is_bios_resident(s_cache_idx[i].path));
    lazy_tables_clear();
    bool stop = false;
    for (int ci = 0; ci < s_cache_idx_count && !stop; ++ci) {
        CacheIndexEntry& e = s_cache_idx[ci];
        // Entries outlive a scan and lazy_add increments indexed, so old counts would otherwise
        // add up.
        e.funcs = e.indexed = e.parsed = 0;
        ParsedManifest m;
        std::string error;
        if (!manifest_parse_file(overlay_sidecar_path(e.path, ".ranges"), &m, &error)) continue;
        e.parsed = 1;
        e.funcs = int(m.funcs.size());
        for (const ManifestFunction& f : m.funcs) {
            // Skipped functions still count in funcs. With 10 functions and one invalid, indexed
            // ends at 9, and load_bios_resident_shards then passes over the library.
            if (!f.valid || f.nranges < 1) continue;
            if (!lazy_add(ci, f)) {
                stop = true;
                break;
            }
        }
    }
    // Clearing the tables also wiped the bits of candidates that are already registered, so they
    // are set again here.
    overlay_exact_bitmap_mark_candidates();
    if (s_cache_idx_count == 0)
        for (const char* tier : TIERS) warn_on_cgtag_mismatch(tier);
    if (switch_on("PSX_OVERLAY_CACHE_INVENTORY")) print_inventory();
}

void load_bios_resident_shards()
{
    int libs = 0, cands = 0;
    for (int ci = 0; ci < s_cache_idx_count; ++ci) {
        const CacheIndexEntry& e = s_cache_idx[ci];
        // Only a library whose functions were all indexed is preloaded; a partly indexed,
        // suppressed or already loaded one is passed over.
        if (!e.bios_resident || e.funcs <= 0 || e.indexed != e.funcs || e.suppressed ||
            overlay_loader_path_loaded(e.path))
            continue;
        if (overlay_loader_loaded_count() >= MAX_LOADED_DLLS) {
            overlay_loader_log("*** LOADED-DLL TABLE FULL (%d): refusing %s -- its region stays interpreted. Raise "
                               "MAX_LOADED_DLLS.",
                               MAX_LOADED_DLLS, e.path);
            continue;
        }
        int n = load_one_dll(e.path, nullptr);
        if (n > 0) {
            ++libs;
            cands += n;
        }
    }
    if (libs) overlay_loader_log("preloaded %d exact-guarded BIOS resident shard(s), %d candidates", libs, cands);
}

// The order matters: the paths and the host table must be ready before the scan and the first
// library load, and the loader is marked active only after everything else is set up.
void overlay_loader_init(const char* cache_dir, const char* game_id, uint32_t config_hash)
{
    overlay_loader_keep_hot_native(switch_on("PSX_RUNTIME_PERF_DIAG"));
    overlay_range_index_reset();
    s_root = std::string(cache_dir ? cache_dir : "").substr(0, ROOT_CAP);
    s_game = std::string(game_id ? game_id : "").substr(0, GAME_CAP);
    s_config_hash = config_hash;
    ds_init(s_root.c_str(), s_game.c_str());
    overlay_host_table_fill();
    lazy_tables_clear();
    scan_cache_dir();
    load_bios_resident_shards();
    const char* warm = getenv("PSX_OVERLAY_IMAGE_WARM");
    // Warming is on by default and is switched off only by a value starting with '0', 'N' or 'n',
    // unlike the switch_on variables. It may begin 5000 ms from now at the earliest.
    overlay_image_warm_set_enabled(!(warm && (warm[0] == '0' || warm[0] == 'N' || warm[0] == 'n')),
                                   platform::tick_ms() + WARM_DELAY_MS);
    overlay_image_warm_seed_boot_text();
    seed_native_block_from_env();
    if (switch_on("PSX_OVERLAY_NATIVE_OFF")) {
        overlay_loader_set_native_exec(0);
        overlay_loader_log("PSX_OVERLAY_NATIVE_OFF set: native overlay exec OFF from boot");
    }
    overlay_irq_switches_init();
    overlay_loader_mark_active();
}

void overlay_loader_check_cache(uint32_t, uint32_t, const uint8_t*) {}

int overlay_loader_lazy_manifest_count() { return s_lazy_man_count; }

// Set when either the function table or the page link table ran out during the last scan; the next
// clear resets it.
int overlay_loader_lazy_manifest_overflow() { return s_lazy_overflow ? 1 : 0; }
