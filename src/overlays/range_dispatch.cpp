/*
 * Finds the native candidate whose code ranges contain a guest address. Adding a candidate links
 * it into a chain for each 4 KB page its ranges touch; a lookup walks the chain of the address's
 * page and keeps the best match. A direct-mapped cache in front remembers results, tagged with a
 * generation that each addition advances, so older answers lapse. If the link table fills up,
 * lookups scan the whole candidate table instead.
 */
#include "overlays/loader_internal.h"

#include "core/core.h"

#include <cstring>

namespace {
constexpr int RANGE_LINK_CAP = 262144;
constexpr int RANGE_CACHE_SLOTS = 16384;
constexpr uint32_t RAM_END = 0x200000u;
constexpr uint32_t PAGE_SHIFT = 12;
constexpr uint32_t LAST_PAGE = RAM_PAGES - 1;

struct RangeLink {
    int cand;
    int next;
};

struct RangePcCacheEntry {
    uint32_t addr;
    uint32_t gen;
    int cand;
};

int s_range_page_head[RAM_PAGES];
int s_range_page_tail[RAM_PAGES];
RangeLink s_range_links[RANGE_LINK_CAP];
int s_range_link_n = 0;
bool s_range_overflow = false;
uint32_t s_range_candidate_generation = 1;
RangePcCacheEntry s_range_pc_cache[RANGE_CACHE_SLOTS];

RangePcCacheEntry& cache_slot(uint32_t address)
{
    // The mask works as a modulo because the slot count is a power of two; addresses that collide
    // overwrite each other.
    return s_range_pc_cache[(address * OVERLAY_HASH_MUL) & (RANGE_CACHE_SLOTS - 1)];
}

bool page_linked(uint32_t page, int ci)
{
    for (int l = s_range_page_head[page]; l >= 0; l = s_range_links[l].next)
        if (s_range_links[l].cand == ci) return true;
    return false;
}

// Appends a link at the page's tail; false once the link table is full.
bool link_page(uint32_t page, int ci)
{
    if (page_linked(page, ci)) return true;
    if (s_range_link_n >= RANGE_LINK_CAP) {
        s_range_overflow = true;
        return false;
    }
    int l = s_range_link_n++;
    s_range_links[l] = {ci, -1};
    if (s_range_page_tail[page] >= 0)
        s_range_links[s_range_page_tail[page]].next = l;
    else
        s_range_page_head[page] = l;
    s_range_page_tail[page] = l;
    return true;
}

// Heads and tails start empty.
struct RangeIndexInit {
    RangeIndexInit() { overlay_range_index_reset(); }
} s_range_index_init;

// Higher tier wins; on equal tier the later registered.
bool better(int a, int b) { return b < 0 || s_cand[a].tier > s_cand[b].tier || (s_cand[a].tier == s_cand[b].tier && a > b); }
}  // namespace

void overlay_range_index_reset()
{
    // Zero is a valid link index, so an empty chain needs -1.
    for (int p = 0; p < RAM_PAGES; ++p) s_range_page_head[p] = s_range_page_tail[p] = -1;
    s_range_link_n = 0;
    s_range_overflow = false;
    for (RangePcCacheEntry& e : s_range_pc_cache) e = {0, 0, -1};
}

void overlay_range_index_add(int ci)
{
    const NativeCandidate& c = s_cand[ci];
    for (int r = 0; r < c.nranges && !s_range_overflow; ++r) {
        if (c.start[r] >= RAM_END || c.len[r] == 0) continue;
        uint32_t first = c.start[r] >> PAGE_SHIFT;
        uint64_t last_byte = uint64_t(c.start[r]) + c.len[r] - 1;
        // The last byte, not the end, picks the last page: 0x10FFC with length 8 ends in 0x11003
        // and links pages 0x10 and 0x11, while length 4 stays in 0x10.
        uint32_t last = last_byte >> PAGE_SHIFT > LAST_PAGE ? LAST_PAGE : uint32_t(last_byte >> PAGE_SHIFT);
        for (uint32_t p = first; p <= last; ++p)
            if (!link_page(p, ci)) break;
    }
    // Zero is skipped on wrap-around because reset cache slots carry generation 0.
    if (++s_range_candidate_generation == 0) s_range_candidate_generation = 1;
}

int range_candidate_matches(int ci, uint32_t address)
{
    NativeCandidate& c = s_cand[ci];
    if (c.state == CAND_BLACKLISTED || c.nranges < 1) return 0;
    bool inside = false;
    uint32_t lowest = c.start[0];
    for (int r = 0; r < c.nranges; ++r) {
        if (address >= c.start[r] && uint64_t(address) < uint64_t(c.start[r]) + c.len[r]) inside = true;
        if (c.start[r] < lowest) lowest = c.start[r];
    }
    // The candidate's own address must be the lowest start among its ranges, wherever in them the
    // lookup falls.
    if (!inside || c.addr != lowest) return 0;
    return overlay_candidate_qualifies(ci, false) ? 1 : 0;
}

int overlay_find_by_range(uint32_t address)
{
    if (!overlay_loader_active() || address >= RAM_END) return -1;
    RangePcCacheEntry& slot = cache_slot(address);
    // A hit is matched again, since the candidate's state can change without the generation
    // moving. A stored -1 is not taken as a hit, so misses search anew.
    if (slot.addr == address && slot.gen == s_range_candidate_generation && slot.cand >= 0 &&
        range_candidate_matches(slot.cand, address))
        return slot.cand;
    int best = -1;
    if (s_range_overflow) {
        for (int ci = 0; ci < s_cand_n; ++ci)
            if (better(ci, best) && range_candidate_matches(ci, address)) best = ci;
    } else {
        for (int l = s_range_page_head[address >> PAGE_SHIFT]; l >= 0; l = s_range_links[l].next) {
            int ci = s_range_links[l].cand;
            // Ranking comes first so that the costlier match runs only for a candidate that would
            // win.
            if (better(ci, best) && range_candidate_matches(ci, address)) best = ci;
        }
    }
    slot = {address, s_range_candidate_generation, best};
    return best;
}

int overlay_loader_range_link_count() { return s_range_link_n; }

int overlay_loader_range_index_overflow() { return s_range_overflow ? 1 : 0; }
