/*
 * Finds a library on disk whose recorded code matches what RAM holds at an address, and loads it
 * when a dispatch asks. Manifest entries, indexed by entry address and by page, are checked
 * against RAM first, so libraries are chosen without being opened. A background thread can open
 * small boot-text libraries ahead of time and shares only atomic slots and counters with the
 * loading side. Newly published libraries take a two-step path: prepare checks and opens the file,
 * then commit registers it or discard releases it.
 */
#include "overlays/library_loading.h"
#include "overlays/loader_internal.h"
#include "overlays/overlays.h"

#include "core/core.h"
#include "frontend/frontend.h"
#include "platform/platform.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Counts queued libraries the thread has not yet passed, including those cancelled in the
// meantime.
std::atomic<int> g_overlay_image_warm_pending{0};
std::atomic<int> g_overlay_image_warm_loaded{0};

struct PreparedPublication {
    void* module;
    std::string path;
    // The descriptor the library was loaded through. It stays open while the library is
    // loaded: the loader knows the library by the name /proc/self/fd/N, and a reused N
    // would make a later dlopen of that name return this library instead of the new one.
    int fd;
};

namespace {
constexpr int CHECKED_CAP = 256;
constexpr uint32_t PAGE_SIZE = 4096;
constexpr uint32_t BOOT_TEXT_PAGE = 0x10000 / PAGE_SIZE;
constexpr uint32_t BOOT_TEXT_REGION = 0x10000;
constexpr int WARM_MAX_FUNCS = 8;
constexpr int BELOW_NORMAL_NICE = 10;

// Seeding moves a slot from idle to queued, and the thread moves it on to loaded or failed.
// Cancelling applies only to queued slots and releasing only to loaded ones. A failed slot is not
// queued again, because seeding accepts idle slots only.
enum WarmState : int { WARM_IDLE = 0, WARM_QUEUED = 1, WARM_LOADED = 2, WARM_CANCELLED = 3, WARM_FAILED = -1 };

// Each change of state is a compare-exchange, so of two threads racing for a slot only one wins
// and closes the module.
struct ImageWarmSlot {
    std::atomic<int> state{WARM_IDLE};
    std::atomic<void*> module{nullptr};
};

uint32_t s_checked[CHECKED_CAP];
int s_checked_n = 0;
int s_load_tried = 0;
ImageWarmSlot s_image_warm[CACHE_IDX_CAP];
bool s_warm_enabled = true;
uint64_t s_warm_not_before = 0;
bool s_warm_all_dropped = false;
std::string s_canonical_root;
bool s_canonical_root_known = false;

bool page_dirty(uint32_t page) { return (dirty_ram_get_bitmap_word(page >> 5) >> (page & 31)) & 1; }

// Start of the run of dirty pages below the address's page, bounded at the boot text or the floor.
uint32_t region_start(uint32_t address)
{
    uint32_t page = address / PAGE_SIZE;
    uint32_t floor_page = g_overlay_region_floor / PAGE_SIZE;
    uint32_t bound = address < 0x10000 ? 0 : page < floor_page ? BOOT_TEXT_PAGE : floor_page;
    while (page > bound && page_dirty(page - 1)) --page;
    return page * PAGE_SIZE;
}

// Keeps each region once and ignores new ones when the list is full; the loading itself does not
// depend on this list.
void note_examined(uint32_t region)
{
    for (int i = 0; i < s_checked_n; ++i)
        if (s_checked[i] == region) return;
    if (s_checked_n < CHECKED_CAP) s_checked[s_checked_n++] = region;
}

bool usable(int ci)
{
    if (ci < 0 || ci >= s_cache_idx_count) return false;
    const CacheIndexEntry& e = s_cache_idx[ci];
    return !e.failed && !e.suppressed && !overlay_loader_path_loaded(e.path);
}

bool library_matches(int ci)
{
    const CacheIndexEntry& e = s_cache_idx[ci];
    // Unless all the library's functions are in the index, a mismatch in one of them could go
    // unnoticed, so a partly indexed library does not count as a whole match.
    if (ci >= CACHE_IDX_CAP || e.funcs <= 0 || e.funcs != e.indexed) return false;
    for (int li = s_lazy_lib_head[ci]; li >= 0; li = s_lazy_man[li].next_in_library)
        if (!lazy_man_matches(li)) return false;
    return true;
}

// Higher tier, then the later write time, then the path that sorts last.
bool better(int a, int b)
{
    if (b < 0) return true;
    const CacheIndexEntry &x = s_cache_idx[a], &y = s_cache_idx[b];
    if (x.tier != y.tier) return x.tier > y.tier;
    if (x.mtime != y.mtime) return x.mtime > y.mtime;
    return strcmp(x.path, y.path) > 0;
}

// Best candidates under two rules: region is a library filed under the wanted region with a
// matching function, whole is one from any region whose functions all match RAM. -1 means none
// yet.
struct Choice {
    int region = -1;
    int whole = -1;
};

void consider(int li, uint32_t region, Choice& c)
{
    int ci = s_lazy_man[li].ci;
    if (!lazy_man_matches(li)) return;
    if (s_cache_idx[ci].region == region && better(ci, c.region)) c.region = ci;
    // The cheap ranking comes first because library_matches may hash each function of the library.
    if (better(ci, c.whole) && library_matches(ci)) c.whole = ci;
}

bool in_ranges(const ManifestFunction& f, uint32_t address)
{
    for (int r = 0; r < f.nranges; ++r) {
        uint32_t s = f.start[r] & psx::PHYS_MASK;
        // The end is exclusive and computed in 64 bits, so a range near the top of the address
        // space cannot wrap.
        if (address >= s && uint64_t(address) < uint64_t(s) + f.len[r]) return true;
    }
    return false;
}

int pick(uint32_t address, uint32_t region)
{
    Choice c;
    for (int li = s_lazy_bucket_head[lazy_bucket(address)]; li >= 0; li = s_lazy_man[li].next_same_entry)
        if ((s_lazy_man[li].f.entry & psx::PHYS_MASK) == address && usable(s_lazy_man[li].ci))
            consider(li, region, c);
    // Only when no library of this region matched at the exact entry are functions that merely
    // contain the address considered. The bound keeps the page index within 2 MiB.
    if (c.region < 0 && address < 0x200000) {
        for (int l = s_lazy_page_head[address / PAGE_SIZE]; l >= 0; l = s_lazy_range_links[l].next) {
            int li = s_lazy_range_links[l].lazy;
            const LazyManifestEntry& e = s_lazy_man[li];
            // Functions starting at the address were already weighed in the loop above.
            if ((e.f.entry & psx::PHYS_MASK) == address || s_cache_idx[e.ci].region != region || !usable(e.ci) ||
                !in_ranges(e.f, address))
                continue;
            consider(li, region, c);
        }
    }
    if (c.whole < 0) return c.region;
    // A whole match is preferred unless the region's library has a strictly higher tier: tiers 2
    // and 1 pick the region's library, 2 and 2 the whole match.
    if (c.region >= 0 && s_cache_idx[c.region].tier > s_cache_idx[c.whole].tier) return c.region;
    return c.whole;
}

// The slot's owner is whoever moves it from loaded to idle, so the module is closed once. Call it
// after cancel_warm, which handles the slot if it is still queued.
void release_warm(int ci)
{
    ImageWarmSlot& s = s_image_warm[ci];
    int expected = WARM_LOADED;
    if (s.state.compare_exchange_strong(expected, WARM_IDLE)) platform::dynlib_close(s.module.exchange(nullptr));
}

void cancel_warm(int ci)
{
    int expected = WARM_QUEUED;
    s_image_warm[ci].state.compare_exchange_strong(expected, WARM_CANCELLED);
}

// Fails for a path that does not exist, as realpath resolves the real file, and for one too long
// for a path buffer of OVERLAY_PATH_CAP.
bool canonical(const std::string& path, std::string* out)
{
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf)) return false;
    *out = buf;
    return out->size() < OVERLAY_PATH_CAP;
}

bool under_root(const std::string& path)
{
    std::string root = s_canonical_root;
    while (!root.empty() && root.back() == '/') root.pop_back();
    if (root.empty()) return !path.empty() && path[0] == '/';
    // The slash after the root is required so that a root of /a/b accepts /a/b/x but not /a/bc/x.
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// A success is kept for the rest of the run, while a failure is tried again on the next call.
bool know_canonical_root()
{
    if (s_canonical_root_known) return true;
    if (!canonical(overlay_loader_cache_root(), &s_canonical_root)) {
        overlay_loader_log("publication rejected: cache root %s does not canonicalize",
                           overlay_loader_cache_root().c_str());
        return false;
    }
    s_canonical_root_known = true;
    return true;
}

// A canonical path under the root whose file name is a library name.
bool publishable(const std::string& canon)
{
    if (!under_root(canon)) return false;
    // The slash exists because under_root has accepted the path, so the name parsed is what
    // follows it.
    return psx_overlay_cache_name_parse(canon.c_str() + canon.rfind('/') + 1, nullptr, nullptr) == 1;
}

// Carries its own copy of the path, so the thread does not read the cache index, which a rescan
// may change.
struct WarmItem {
    int ci;
    std::string path;
};

void image_warm_main(std::vector<WarmItem> list, uint64_t not_before)
{
    platform::thread_set_name("overlay-warm");
    // On Linux this lowers the priority of the calling thread alone, not of the whole process.
    setpriority(PRIO_PROCESS, 0, BELOW_NORMAL_NICE);
    uint64_t now = platform::tick_ms();
    if (now < not_before) platform::sleep_ms(uint32_t(not_before - now));
    for (const WarmItem& w : list) {
        ImageWarmSlot& s = s_image_warm[w.ci];
        if (s.state.load() == WARM_QUEUED) {
            ParsedManifest m;
            std::string error;
            void* lib = nullptr;
            // Only a library whose file carries the required exports runs its initialisers.
            if (manifest_parse_file(overlay_sidecar_path(w.path, ".ranges"), &m, &error) &&
                overlay_exports_present(w.path, m, false))
                lib = platform::dynlib_open(w.path.c_str());
            // Stored before the state turns to loaded, because from that moment another thread may
            // release the slot and needs the pointer.
            s.module.store(lib);
            int expected = WARM_QUEUED;
            if (s.state.compare_exchange_strong(expected, lib ? WARM_LOADED : WARM_FAILED)) {
                if (lib) ++g_overlay_image_warm_loaded;
            } else {
                // Cancelled while the library was being opened: nobody else will close it, so the
                // thread does and frees the slot.
                platform::dynlib_close(s.module.exchange(nullptr));
                s.state.store(WARM_IDLE);
            }
        }
        --g_overlay_image_warm_pending;
    }
}
}  // namespace

// State 0 means the code matched and 1 that it did not, each holding only while the
// page-generation sum is unchanged. Any other state forces a hash.
int lazy_man_matches(int li)
{
    LazyManifestEntry& l = s_lazy_man[li];
    if (!man_structurally_valid(l.f)) {
        l.state = 1;
        return 0;
    }
    uint32_t sum = overlay_ranges_pagegen_sum(l.f.start, l.f.len, l.f.nranges);
    if (l.state == 0 && sum == l.val_gen) return 1;
    if (l.state == 1 && sum == l.val_gen) return 0;
    l.val_gen = sum;
    l.state = overlay_ranges_match_ram(l.f.start, l.f.len, l.f.nranges, l.f.crc) ? 0 : 1;
    return l.state == 0;
}

// Returns 1 once a library has registered something, which tells the dispatcher to look again, and
// 0 when no choice is left.
int try_load_region(uint32_t address)
{
    const uint32_t region = region_start(address);
    note_examined(region);
    for (int attempt = 0; attempt < s_cache_idx_count; ++attempt) {
        int ci = pick(address, region);
        if (ci < 0) return 0;
        CacheIndexEntry& e = s_cache_idx[ci];
        if (e.failed || e.suppressed || overlay_loader_path_loaded(e.path) || e.funcs < 1) continue;
        // Keeps the thread from warming a library that is about to be loaded here anyway.
        cancel_warm(ci);
        s_load_tried = 1;
        int r = 0;
        if (overlay_loader_loaded_count() >= MAX_LOADED_DLLS)
            overlay_loader_log("*** LOADED-DLL TABLE FULL (%d): refusing %s -- its region stays interpreted. Raise "
                               "MAX_LOADED_DLLS.",
                               MAX_LOADED_DLLS, e.path);
        else
            r = load_one_dll(e.path, nullptr);
        // Done after the load attempt and not before, so an image the thread has opened stays
        // mapped while load_one_dll works.
        release_warm(ci);
        if (r > 0) return 1;
        // Takes the library out of pick, so the next round moves on to the next best one instead
        // of choosing it again.
        e.failed = 1;
    }
    return 0;
}

// A file with the right region and name CRC is not enough; its functions must also match RAM as it
// is now.
int overlay_loader_has_cached_crc(uint32_t region, uint32_t name_crc)
{
    for (int ci = 0; ci < s_cache_idx_count; ++ci)
        if (s_cache_idx[ci].region == region && s_cache_idx[ci].name_crc == name_crc && library_matches(ci)) return 1;
    return 0;
}

uint32_t overlay_lazy_region_start(uint32_t address) { return region_start(address); }

void overlay_examined_regions_clear() { s_checked_n = 0; }

int overlay_loader_examined_regions(uint32_t* out, int max, int* load_tried)
{
    for (int i = 0; out && i < max && i < s_checked_n; ++i) out[i] = s_checked[i];
    if (load_tried) *load_tried = s_load_tried;
    return s_checked_n;
}

// Limits warming to boot-text libraries with 1 to 8 functions.
int image_warm_wanted(const CacheIndexEntry& e)
{
    return e.region == BOOT_TEXT_REGION && !e.suppressed && e.funcs >= 1 && e.funcs <= WARM_MAX_FUNCS;
}

// Has to come before seeding, which reads the switch and hands the start time to the thread.
void overlay_image_warm_set_enabled(int on, uint64_t not_before_ms)
{
    s_warm_enabled = on != 0;
    s_warm_not_before = not_before_ms;
}

void overlay_image_warm_seed_boot_text()
{
    if (!s_warm_enabled || s_warm_all_dropped || s_cand_n >= CAND_CAP) return;
    std::vector<WarmItem> list;
    for (int ci = 0; ci < s_cache_idx_count; ++ci) {
        if (!image_warm_wanted(s_cache_idx[ci])) continue;
        int expected = WARM_IDLE;
        // Skips a library that is already queued, loaded or failed, so repeated seeding does not
        // open it twice.
        if (!s_image_warm[ci].state.compare_exchange_strong(expected, WARM_QUEUED)) continue;
        list.push_back({ci, s_cache_idx[ci].path});
        // Raised before the thread exists, so its decrement cannot come first.
        ++g_overlay_image_warm_pending;
    }
    if (list.empty()) return;
    try {
        std::thread(image_warm_main, list, s_warm_not_before).detach();
    } catch (const std::exception&) {
        // The thread could not be started, so the count and the slots go back to where they were.
        for (const WarmItem& w : list) {
            --g_overlay_image_warm_pending;
            s_image_warm[w.ci].state.exchange(WARM_IDLE);
        }
    }
}

void overlay_image_warm_drop(int ci)
{
    if (ci < 0) {
        // A negative index drops all slots and also bars seeding for the rest of the run, as
        // nothing resets the flag.
        s_warm_all_dropped = true;
        for (int i = 0; i < CACHE_IDX_CAP; ++i) {
            cancel_warm(i);
            release_warm(i);
        }
        return;
    }
    if (ci >= CACHE_IDX_CAP) return;
    // The order matters: if the thread finishes just before the cancel, the slot is already loaded
    // and the release catches it.
    cancel_warm(ci);
    release_warm(ci);
}

int overlay_image_warm_state(int ci) { return ci >= 0 && ci < CACHE_IDX_CAP ? s_image_warm[ci].state.load() : 0; }

void overlay_loader_rescan()
{
    if (!overlay_loader_active() || overlay_loader_load_frozen() || psx_netplay_is_resimulating()) return;
    scan_cache_dir();
    load_bios_resident_shards();
    // Follows the scan so that addresses cached as misses are tried against the newly found
    // manifests.
    overlay_loader_bump_lazy_gen();
    overlay_examined_regions_clear();
}

// Opens a library without registering it. The result belongs to the caller, who must pass it to
// commit or discard exactly once.
PreparedPublication* overlay_loader_prepare_published(const char* path)
{
    if (!overlay_loader_active() || !path || !path[0]) return nullptr;
    if (!know_canonical_root()) return nullptr;
    std::string canon;
    if (!canonical(path, &canon) || !publishable(canon)) return nullptr;
    int fd = open(canon.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // From here on the file is reached only through the descriptor that was checked.
    const std::string fd_path = "/proc/self/fd/" + std::to_string(fd);
    std::string through_fd;
    void* lib = nullptr;
    // The descriptor is resolved back to a path and checked again, so the verdict applies to the
    // file actually opened even if the name was replaced in between.
    if (canonical(fd_path, &through_fd) && publishable(through_fd)) {
        ParsedManifest m;
        std::string error;
        if (manifest_parse_file(overlay_sidecar_path(through_fd, ".ranges"), &m, &error) &&
            overlay_exports_present(fd_path, m, false))
            lib = platform::dynlib_open(fd_path.c_str());
    }
    if (!lib) {
        close(fd);
        return nullptr;
    }
    return new PreparedPublication{lib, through_fd, fd};
}

namespace {
// Registers a prepared library after the last checks; above 0 when it stays loaded.
int commit_prepared(void* module, const std::string& path)
{
    // Conditions may have changed since the preparation, so they are tested again. Each refusal
    // closes the module, which this function owns from the start.
    if (overlay_loader_load_frozen() || psx_netplay_is_resimulating() || !overlay_loader_active() || path.empty() ||
        !know_canonical_root()) {
        platform::dynlib_close(module);
        return 0;
    }
    std::string canon;
    if (!canonical(path, &canon) || !publishable(canon) || overlay_loader_path_loaded(canon.c_str())) {
        platform::dynlib_close(module);
        return 0;
    }
    if (overlay_loader_loaded_count() >= MAX_LOADED_DLLS) {
        overlay_loader_log("*** LOADED-DLL TABLE FULL (%d): refusing %s -- its region stays interpreted. Raise "
                           "MAX_LOADED_DLLS.",
                           MAX_LOADED_DLLS, canon.c_str());
        platform::dynlib_close(module);
        return 0;
    }
    return load_one_dll(canon.c_str(), module);
}
}  // namespace

// Consumes the prepared object whatever the outcome, so the caller must not use or discard it
// afterwards.
int overlay_loader_commit_published(PreparedPublication* prepared)
{
    if (!prepared) return 0;
    void* module = std::exchange(prepared->module, nullptr);
    const std::string path = prepared->path;
    const int fd = prepared->fd;
    delete prepared;
    const int registered = commit_prepared(module, path);
    if (registered <= 0) close(fd);  // a registered library stays loaded, and its descriptor open
    return registered;
}

void overlay_loader_discard_prepared(PreparedPublication* prepared)
{
    if (!prepared) return;
    // Closed before the descriptor, so the number is not free for reuse while the library is still
    // loaded under that name.
    platform::dynlib_close(prepared->module);
    close(prepared->fd);
    delete prepared;
}
