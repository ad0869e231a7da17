/*
 * Decides whether a guest address can run as a registered native function instead of being
 * interpreted, and makes the call. Candidates sit in one table and are reached through a hash
 * index on physical entry address, or by code range when no exact entry qualifies. A candidate
 * runs only after its recorded CRC has matched RAM, and page-generation sums spare the rehash
 * while nothing has changed. Dispatch consults a cache of earlier misses, then the exact entry,
 * then the range, and may load a library once before giving up. Nothing dispatches until
 * overlay_loader_mark_active has been called.
 */
#include "overlays/native_dispatch.h"

#include "core/core.h"
#include "core/records.h"
#include "frontend/frontend.h"
#include "overlays/library_loading.h"
#include "overlays/loader_internal.h"
#include "overlays/overlays.h"
#include "overlays/loader_diagnostics.h"
#include "overlays/shadow_diff.h"

#include <cstring>

NativeCandidate s_cand[CAND_CAP];
int s_cand_n = 0;
uint32_t s_last_crc = 0;


namespace {
constexpr int IDX_SLOTS = 65536;
constexpr int ACTIVE_CAP = 64;
constexpr uint32_t STALE_RESYNC = 0x80000000u;
constexpr int NATIVE_PHASE = 2;
constexpr uint32_t CLEAN_TEXT_BITS = 0x1FFF0000u;
constexpr uint32_t NOT_RAM_WORD = 0x1FE00003u;
constexpr int MISS_SLOTS = 16384;
constexpr int RING_SIZE = 16384;

struct IndexSlot {
    uint32_t addr;
    int head;
};

// A dispatch that found nothing, valid while all three generations are unchanged.
struct LazyMissEntry {
    uint32_t addr;
    uint32_t dirty_gen;
    uint32_t watch_gen;
    uint32_t lazy_gen;
};

// One record per native call. The returned field stays 0 while the call is running, so a record
// still showing 0 marks a call that has not come back. Sequence numbers start at 1, which leaves
// seq 0 for slots never written.
struct NativeRingEntry {
    uint32_t addr;
    uint32_t crc;
    uint32_t frame;
    uint64_t seq;
    uint8_t returned;
};

// Open-addressed table in which an addr of 0 marks an empty slot. Candidates sharing an entry
// address hang off one slot through their next indices.
IndexSlot s_idx[IDX_SLOTS];
// One bit per 4-byte RAM word, so each element covers 128 bytes.
uint32_t s_exact_entry_bitmap[RAM_PAGES * 32];
LazyMissEntry s_lazy_miss_cache[MISS_SLOTS];
NativeRingEntry s_nring[RING_SIZE];
uint32_t s_nring_pos = 0;
uint64_t s_nring_seq = 0;
constexpr int HOT_SLOTS = 256;
struct HotNative {
    uint32_t addr;
    uint64_t count;
};
HotNative s_hot[HOT_SLOTS];
bool s_hot_kept = false;
// Table indices of the candidates now running, outermost first. The write check walks it to find
// native code that is being overwritten while it executes.
int s_active_stack[ACTIVE_CAP];
int s_active_depth = 0;
uint32_t& s_inprogress = g_native_overlay_in_progress;
int s_valid_count = 0;
// Both generations start at 1 because a zeroed miss-cache entry carries 0 and must not pass for a
// stored miss.
uint32_t s_watch_gen = 1;
uint32_t s_lazy_gen = 1;
bool s_native_exec = true;
bool s_load_freeze = false;
constexpr int BLOCK_CAP = 64;
uint32_t s_native_block[BLOCK_CAP];
int s_native_block_n = 0;
uint64_t s_native_block_hits = 0;
uint64_t s_would_run = 0;
uint64_t s_diff_gated = 0;

// The bus calls the pending flush with the store's address and value, which the library's flush ignores.
OverlayFlushFn s_pending_flush = nullptr;
void pending_flush_thunk(uint32_t, uint32_t)
{
    if (s_pending_flush) s_pending_flush();
}
// Keeps the library's flush and the bus hook in step: the thunk is installed only while there is a
// flush to forward to, and the bus is notified after the pointer has changed.
void set_pending_flush(OverlayFlushFn f)
{
    s_pending_flush = f;
    g_overlay_flush_pending_cycles = f ? pending_flush_thunk : nullptr;
    psx_store_hooks_changed();
}

// Compares with stored physical addresses, so the caller must pass a masked address.
bool blocked(uint32_t addr)
{
    for (int i = 0; i < s_native_block_n; ++i)
        if (s_native_block[i] == addr) return true;
    return false;
}

struct Counters {
    uint64_t native, interpreted, fast_path, calls;
    uint32_t rehash, rehash_miss, revalidations, invalidations, stale, selfmod;
    uint32_t write_pc, write_addr, write_size;
} s_ct;

uint32_t pagegen_sum(const NativeCandidate& c) { return overlay_ranges_pagegen_sum(c.start, c.len, c.nranges); }

bool ram_matches(const NativeCandidate& c) { return overlay_ranges_match_ram(c.start, c.len, c.nranges, c.crc); }

// The floor at zero keeps the signed count from going negative when a loss is reported for a
// candidate that was not counted as valid.
void lose_valid()
{
    if (s_valid_count > 0) --s_valid_count;
}

// Whether a candidate may run: page generations first, the CRC only after a change.
bool candidate_qualifies(NativeCandidate& c, bool count_revalidation)
{
    // Blacklisting is final here: no later RAM content brings such a candidate back.
    if (c.state == CAND_BLACKLISTED) return false;
    uint32_t sum = pagegen_sum(c);
    // An unchanged sum means the last verdict still holds, good or bad. A stale candidate is
    // therefore turned down without hashing its code again.
    if (sum == c.val_gen) {
        if (c.state == CAND_VALID) ++s_ct.fast_path;
        return c.state == CAND_VALID;
    }
    ++s_ct.rehash;
    // Stored before the comparison, so that a mismatch is remembered too and is not hashed again
    // until one of the pages changes.
    c.val_gen = sum;
    if (ram_matches(c)) {
        if (c.state != CAND_VALID) {
            c.state = CAND_VALID;
            if (count_revalidation) ++s_ct.revalidations;
            ++s_valid_count;
        }
        return true;
    }
    ++s_ct.rehash_miss;
    if (c.state == CAND_VALID) {
        ++s_ct.invalidations;
        lose_valid();
    }
    c.state = CAND_STALE;
    ++s_ct.stale;
    return false;
}

// Linear probing from the hashed position. With insert false an empty slot ends the search, which
// works because slots are never freed. With insert true that empty slot is claimed with an empty
// chain. Null means the address is absent or, when inserting, that all slots are taken.
IndexSlot* index_slot(uint32_t addr, bool insert)
{
    uint32_t h = (addr * OVERLAY_HASH_MUL) & (IDX_SLOTS - 1);
    for (int i = 0; i < IDX_SLOTS; ++i) {
        IndexSlot& s = s_idx[(h + i) & (IDX_SLOTS - 1)];
        if (s.addr == addr) return &s;
        if (s.addr == 0) {
            if (!insert) return nullptr;
            s.addr = addr;
            s.head = -1;
            return &s;
        }
    }
    return nullptr;
}

// Higher tier first; a new candidate goes before existing ones of equal tier.
void index_insert(int ci)
{
    // With tiers 3, 2, 1 already chained, a new tier 2 candidate walks past the 3 and stops at the
    // old 2, giving 3, new 2, old 2, 1. Lookup takes the first that qualifies, so this order is
    // the preference order.
    IndexSlot* s = index_slot(s_cand[ci].addr, true);
    if (!s) return;
    int* link = &s->head;
    while (*link >= 0 && s_cand[*link].tier > s_cand[ci].tier) link = &s_cand[*link].next;
    s_cand[ci].next = *link;
    *link = ci;
}

// The low two bits reject unaligned addresses and the upper ones reject anything from 0x200000
// upward: 0x00010004 passes, 0x00200000 does not. The top three bits are not tested, so the
// address has to be masked first.
bool ram_word_address(uint32_t a) { return (a & NOT_RAM_WORD) == 0; }

// Accepts code below the region floor that is not marked dirty and lies at 0x10000 or higher:
// 0x80012340 has bit 16 set and passes the first test, 0x8000A000 has no bit in the mask and
// fails. For such an address the dispatcher neither loads libraries nor uses the miss cache.
bool clean_text(uint32_t address, uint32_t phys)
{
    return (address & CLEAN_TEXT_BITS) && phys < g_overlay_region_floor && !dirty_ram_is_dirty(phys);
}

// Direct-mapped by word address, so addresses 0x10000 bytes apart, such as 0x00080000 and
// 0x00090000, share a slot and the later miss replaces the earlier one.
LazyMissEntry& miss_slot(uint32_t phys) { return s_lazy_miss_cache[(phys >> 2) & (MISS_SLOTS - 1)]; }

bool miss_cached(uint32_t phys)
{
    const LazyMissEntry& m = miss_slot(phys);
    return m.addr == phys && m.dirty_gen == g_dirty_ram_code_gen && m.watch_gen == s_watch_gen &&
           m.lazy_gen == s_lazy_gen;
}

void miss_store(uint32_t phys) { miss_slot(phys) = {phys, g_dirty_ram_code_gen, s_watch_gen, s_lazy_gen}; }

// After a wrap, old entries could carry a number that is about to be used again, so the whole
// cache is wiped. Counting then resumes at 1, since 0 is what the wiped entries hold.
uint32_t bump_generation(uint32_t g)
{
    if (++g != 0) return g;
    memset(s_lazy_miss_cache, 0, sizeof s_lazy_miss_cache);
    return 1;
}

// Runs one native function; 1 when it ran to an end the dispatcher may use.
int call_native(CPUState* cpu, NativeCandidate& c, int ci, uint32_t ring_addr, bool range_path, uint32_t address)
{
    ++s_ct.calls;
    NativeRingEntry& ring = s_nring[s_nring_pos];
    s_nring_pos = (s_nring_pos + 1) & (RING_SIZE - 1);
    ring = {ring_addr, c.crc, uint32_t(s_frame_count), ++s_nring_seq, 0};
    uint32_t saved_inprogress = s_inprogress;
    // The previous value is saved first and put back after the call, because native functions can
    // nest through the dispatcher.
    s_inprogress = c.addr;
    // Each hash position holds one function, and a colliding one takes it over with a count of 1.
    // The counts are therefore a guide to hot code, not exact totals.
    if (s_hot_kept) {
        HotNative& h = s_hot[((c.addr >> 2) * OVERLAY_HASH_MUL) & (HOT_SLOTS - 1)];
        if (h.addr == c.addr) {
            ++h.count;
        } else {
            h = {c.addr, 1};
        }
    }
    // Remembers whether this call got a stack slot, so that calls nested deeper than ACTIVE_CAP do
    // not pop an entry belonging to an outer call.
    bool pushed = s_active_depth < ACTIVE_CAP;
    if (pushed) s_active_stack[s_active_depth++] = ci;
    ++s_ct.native;
    // A range hit may lie inside the function rather than at its start, so pc carries the address
    // at which execution is to begin.
    if (range_path) cpu->pc = address;
    // The outer library's pending work is flushed before the inner function starts, and the inner
    // library's before the outer flush is reinstated. Otherwise a store made in the callee would
    // trigger the wrong library's flush.
    OverlayFlushFn saved_flush = s_pending_flush;
    if (saved_flush) saved_flush();
    set_pending_flush(overlay_library_flush(c.dll));
    int saved_phase = g_exec_phase;
    g_exec_phase = NATIVE_PHASE;
    c.fn(cpu);
    if (s_pending_flush) s_pending_flush();
    g_exec_phase = saved_phase;
    set_pending_flush(saved_flush);
    // Runs with the phase and flush already restored but with the candidate still on the active
    // stack, so code writes made while interrupts are serviced are still checked against it.
    overlay_post_dispatch_irq_pump(cpu);
    if (pushed) --s_active_depth;
    s_inprogress = saved_inprogress;
    ring.returned = 1;
    // The flag reports that the function did not accept the entry address. The call is then
    // recounted as interpreted and 0 sends the caller to the interpreter, while the calls total
    // keeps it.
    if (!g_native_bad_entry) return 1;
    g_native_bad_entry = 0;
    --s_ct.native;
    ++s_ct.interpreted;
    return 0;
}

// The gate before a call: 1 when the candidate must stay interpreted (counted here).
bool held_back(const NativeCandidate& c, uint32_t phys)
{
    if (c.device_touch) return true;
    if (!s_native_exec || blocked(c.addr) || blocked(phys)) {
        ++s_would_run;
        // Counted as a block hit only when native execution is on, because otherwise the global
        // switch already held the call back.
        if (s_native_exec) ++s_native_block_hits;
        return true;
    }
    return false;
}

// What the armed dispatch probe reports of the current dispatch.
struct ProbeNote {
    int ci = -1;
    int matched = -1;
    int outcome = PROBE_NO_CANDIDATE;
};

// The gate and the call for a found candidate: held back, handed to the shadow diff, or run.
int run_or_hold(CPUState* cpu, int ci, uint32_t phys, bool range_path, uint32_t pc, ProbeNote& note)
{
    NativeCandidate& c = s_cand[ci];
    note.ci = ci;
    note.matched = 1;
    if (c.device_touch) {
        note.outcome = PROBE_DEVICE_TOUCH;
        ++s_ct.interpreted;
        return 0;
    }
    // A candidate that the shadow diff is itself replaying bypasses the gate, so the replay
    // reaches the native call and does not start another diff.
    if (!overlay_shadow_replaying(ci) && overlay_shadow_gate(ci, uint32_t(c.diff_passes), pc)) {
        note.outcome = PROBE_SHADOW_HELD;
        // No diff is started inside an exception; this one dispatch is interpreted and the
        // candidate remains due for its diff.
        if (psx_get_in_exception()) {
            ++s_diff_gated;
            ++s_ct.interpreted;
            return 0;
        }
        run_shadow_diff(cpu, ci, pc);
        return 1;
    }
    if (held_back(c, range_path ? phys : c.addr)) {
        note.outcome = PROBE_WOULD_RUN;
        ++s_ct.interpreted;
        return 0;
    }
    note.outcome = PROBE_NATIVE_CALL;
    return call_native(cpu, c, ci, range_path ? phys : c.addr, range_path, pc);
}

bool may_load() { return !s_load_freeze && !psx_netplay_is_resimulating(); }

// Exact path: the first candidate for phys (higher tier first) that qualifies, or -1.
int exact_lookup(uint32_t phys)
{
    IndexSlot* s = index_slot(phys, false);
    for (int ci = s ? s->head : -1; ci >= 0; ci = s_cand[ci].next)
        if (candidate_qualifies(s_cand[ci], true)) return ci;
    return -1;
}

// Tells only that some manifest lists this entry address; whether its code agrees with RAM is not
// checked here.
bool lazy_entry_at(uint32_t phys)
{
    for (int li = s_lazy_bucket_head[lazy_bucket(phys)]; li >= 0; li = s_lazy_man[li].next_same_entry)
        if ((s_lazy_man[li].f.entry & psx::PHYS_MASK) == phys) return true;
    return false;
}

// Range path validation: a page-generation match with a valid state, else CRC and delay slots.
bool range_revalidate(NativeCandidate& c)
{
    uint32_t sum = pagegen_sum(c);
    if (c.state == CAND_VALID && sum == c.val_gen) return true;
    if (c.state == CAND_BLACKLISTED || !ram_matches(c)) return false;
    c.val_gen = sum;
    if (c.state != CAND_VALID) ++s_valid_count;
    c.state = CAND_VALID;
    return true;
}
}  // namespace

// Wrapping in 32 bits does no harm, as the sum is only compared for equality with an earlier one.
uint32_t overlay_ranges_pagegen_sum(const uint32_t* start, const uint32_t* len, int nranges)
{
    uint32_t sum = 0;
    for (int r = 0; r < nranges; ++r) sum += overlay_watch_pagegen_sum(start[r] & psx::PHYS_MASK, len[r]);
    return sum;
}

// A matching CRC is not sufficient, because the ranges must also pass the delay-slot check. The
// computed CRC is kept as a side effect for the reload diagnostics.
bool overlay_ranges_match_ram(const uint32_t* start, const uint32_t* len, int nranges, uint32_t crc)
{
    const uint8_t* ram = memory_get_ram_ptr();
    s_last_crc = ranges_crc(ram, start, len, nranges);
    return s_last_crc == crc && ranges_delay_slots_hashed(ram, start, len, nranges);
}

void overlay_exact_bitmap_clear() { memset(s_exact_entry_bitmap, 0, sizeof s_exact_entry_bitmap); }

void overlay_exact_bitmap_set(uint32_t entry)
{
    uint32_t a = entry & psx::PHYS_MASK;
    // Entry 0x00010084 lands in element 0x201, bit 1. Entries that are unaligned or outside RAM
    // are dropped, which also keeps the index within the bitmap.
    if (ram_word_address(a)) s_exact_entry_bitmap[a >> 7] |= 1u << ((a >> 2) & 31);
}

// Needed after a clear, which wipes the bits of registered candidates along with the rest.
void overlay_exact_bitmap_mark_candidates()
{
    for (int i = 0; i < s_cand_n; ++i) overlay_exact_bitmap_set(s_cand[i].addr);
}

bool overlay_candidate_qualifies(int ci, bool count_revalidation)
{
    return candidate_qualifies(s_cand[ci], count_revalidation);
}

// Makes every cached miss outdated at once, so addresses that found nothing are looked up again.
void overlay_loader_bump_lazy_gen() { s_lazy_gen = bump_generation(s_lazy_gen); }

int overlay_loader_active_stack_top() { return s_active_depth > 0 ? s_active_stack[s_active_depth - 1] : -1; }

int overlay_register_candidate(const ManifestFunction& f, NativeFn fn, int dll, int tier)
{
    if (s_cand_n >= CAND_CAP || !fn || !man_structurally_valid(f)) return -1;
    int ci = s_cand_n++;
    NativeCandidate& c = s_cand[ci];
    c = NativeCandidate{};
    c.addr = f.entry & psx::PHYS_MASK;
    c.fn = fn;
    c.nranges = f.nranges;
    // Ranges are stored as physical addresses, the form the write check compares against. They are
    // put under watch before the generation sum is taken below.
    for (int r = 0; r < f.nranges; ++r) {
        c.start[r] = f.start[r] & psx::PHYS_MASK;
        c.len[r] = f.len[r];
        overlay_watch_set_range(c.start[r], c.len[r]);
    }
    c.crc = f.crc;
    c.dll = dll;
    c.tier = uint8_t(tier);
    c.val_gen = pagegen_sum(c);
    // Code that does not match RAM now is still registered, as stale, and can become valid once
    // its pages change.
    c.state = ram_matches(c) ? CAND_VALID : CAND_STALE;
    // Must follow the assignments above, since the chain position depends on the address and the
    // tier.
    index_insert(ci);
    overlay_exact_bitmap_set(c.addr);
    overlay_range_index_add(ci);
    if (c.state == CAND_VALID) ++s_valid_count;
    return ci;
}

void overlay_loader_mark_active() { g_overlay_loader_on = true; }
int overlay_loader_active() { return g_overlay_loader_on ? 1 : 0; }

namespace {
int dispatch_impl(CPUState* cpu, uint32_t pc, ProbeNote& note)
{
    const uint32_t phys = pc & psx::PHYS_MASK;
    const bool clean = clean_text(pc, phys);
    if (!clean && miss_cached(phys)) {
        ++s_ct.interpreted;
        return 0;
    }
    bool loaded = false;
    // Goes round at most twice: only a successful load continues the loop, and loaded is set
    // before the attempt. The second pass lets the new library's candidates compete through the
    // normal lookup.
    for (;;) {
        int ci = exact_lookup(phys);
        if (ci >= 0) return run_or_hold(cpu, ci, phys, false, pc, note);
        // Leaves the first rejected candidate in the note for the probe; a range hit further down
        // overwrites it.
        if (const IndexSlot* slot = index_slot(phys, false); slot && slot->head >= 0) {
            note.ci = slot->head;
            note.matched = 0;
            note.outcome = PROBE_VALIDATION_FAILED;
        }
        if (clean) {
            int rc = g_psx_cps_mode ? overlay_find_by_range(phys) : -1;
            if (rc < 0) {
                ++s_ct.interpreted;
                return 0;
            }
            if (!range_revalidate(s_cand[rc])) break;
            return run_or_hold(cpu, rc, phys, true, pc, note);
        }
        int rc = g_psx_cps_mode ? overlay_find_by_range(phys) : -1;
        // A range hit that touches devices would only be interpreted, so when a manifest lists an
        // exact entry here, loading that library is tried first.
        bool want_load = rc < 0 || (s_cand[rc].device_touch && lazy_entry_at(phys));
        if (want_load && !loaded && may_load()) {
            loaded = true;
            if (try_load_region(phys)) continue;
        }
        if (rc >= 0 && range_revalidate(s_cand[rc])) return run_or_hold(cpu, rc, phys, true, pc, note);
        // Reached without a load when a range candidate was found but no longer matches RAM; a
        // library on disk may hold the current code.
        if (!loaded && may_load()) {
            loaded = true;
            if (try_load_region(phys)) continue;
        }
        break;
    }
    // Candidates that were found but held back have returned earlier and are not cached as misses,
    // so a changed switch or block list takes effect on the next dispatch.
    if (!clean) miss_store(phys);
    ++s_ct.interpreted;
    return 0;
}
}  // namespace

int overlay_loader_dispatch(CPUState* cpu, uint32_t pc)
{
    if (!g_overlay_loader_on) return 0;
    ProbeNote note;
    const int ran = dispatch_impl(cpu, pc, note);
    if (overlay_probe_armed(pc & psx::PHYS_MASK)) overlay_probe_record(note.ci, note.matched, note.outcome);
    return ran;
}

// Takes a physical address. A set bit means a known entry, not one whose code currently matches;
// the dispatch settles that.
int overlay_loader_is_candidate(uint32_t phys)
{
    if (!g_overlay_loader_on || !ram_word_address(phys)) return 0;
    return (s_exact_entry_bitmap[phys >> 7] >> ((phys >> 2) & 31)) & 1;
}

int overlay_loader_call_native(CPUState* cpu, uint32_t target)
{
    if (!g_overlay_loader_on || !s_native_exec) return 0;
    uint32_t phys = target & psx::PHYS_MASK;
    IndexSlot* s = index_slot(phys, false);
    // Only exact entries count here, registered or listed in a manifest. An address merely inside
    // some function's range returns 0 without a dispatch.
    if ((!s || s->head < 0) && !lazy_entry_at(phys)) return 0;
    uint32_t before[OVERLAY_FP_REGS];
    const bool fp = overlay_fp_enabled();
    // Taken before the dispatch because the native function changes the registers in place.
    if (fp) overlay_regs_snap(before, cpu);
    // Read once, so the increment and decrement of the depth stay paired even if the setting
    // changes during the call.
    bool defer = overlay_unit_defer_enabled();
    if (defer) ++g_call_unit_depth;
    int r = overlay_loader_dispatch(cpu, target);
    if (defer) --g_call_unit_depth;
    if (r && fp) overlay_fp_log(target, before, cpu, 1);
    return r;
}

// Blacklists running candidates whose own code is being written. The call in progress is not
// stopped, but later dispatches will refuse the candidate.
void overlay_loader_active_write_check(uint32_t offset, uint32_t width)
{
    uint32_t a = offset & psx::PHYS_MASK;
    for (int i = 0; i < s_active_depth; ++i) {
        NativeCandidate& c = s_cand[s_active_stack[i]];
        if (c.state == CAND_BLACKLISTED) continue;
        for (int r = 0; r < c.nranges; ++r) {
            // Both ends are computed in 64 bits so they cannot wrap. For a range of 0x10 bytes at
            // 0x1000, a 4-byte write at 0x0FFC or 0x1010 misses, while one at 0x0FFE overlaps.
            if (uint64_t(a) + width <= c.start[r] || a >= uint64_t(c.start[r]) + c.len[r]) continue;
            c.state = CAND_BLACKLISTED;
            ++s_ct.selfmod;
            lose_valid();
            s_ct.write_pc = g_debug_last_store_pc;
            s_ct.write_addr = a;
            s_ct.write_size = width;
            overlay_loader_log("blacklist self-mod entry 0x%08X (write 0x%08X)", c.addr, a);
            break;
        }
    }
}

// Outdates cached misses only. Candidates notice changed code through their page-generation sums.
void overlay_loader_note_code_write() { s_watch_gen = bump_generation(s_watch_gen); }

void overlay_loader_resync_validation_after_restore()
{
    for (int i = 0; i < s_cand_n; ++i) s_cand[i].val_gen += STALE_RESYNC;
}

uint32_t overlay_loader_get_inprogress() { return s_inprogress; }
// Gives the tally of valid candidates, not the table size, which overlay_candidate_count returns.
int overlay_loader_registered_count() { return s_valid_count; }

// Each output pointer may be null and is then skipped. The two library outputs receive the same
// number.
void overlay_loader_get_counters(uint32_t* libraries, uint32_t* invalidations, uint32_t* no_manifest,
                                 uint64_t* native, uint64_t* interpreted, uint64_t* stale, uint32_t* write_pc,
                                 uint32_t* write_addr, uint32_t* write_size, uint32_t* libraries2,
                                 uint32_t* revalidations)
{
    auto put = [](auto* out, auto v) {
        if (out) *out = v;
    };
    put(libraries, uint32_t(overlay_loader_loaded_count()));
    put(invalidations, s_ct.invalidations);
    put(no_manifest, overlay_loader_no_manifest_count());
    put(native, s_ct.native);
    put(interpreted, s_ct.interpreted);
    put(stale, uint64_t(s_ct.stale));
    put(write_pc, s_ct.write_pc);
    put(write_addr, s_ct.write_addr);
    put(write_size, s_ct.write_size);
    put(libraries2, uint32_t(overlay_loader_loaded_count()));
    put(revalidations, s_ct.revalidations);
}

uint64_t overlay_loader_fast_path_count() { return s_ct.fast_path; }
uint32_t overlay_loader_selfmod_count() { return s_ct.selfmod; }

int overlay_loader_set_native_exec(int on) { return s_native_exec = on != 0; }
int overlay_loader_get_native_exec() { return s_native_exec; }
void overlay_loader_set_load_freeze(int on) { s_load_freeze = on != 0; }
int overlay_loader_load_frozen() { return s_load_freeze; }

// Returns the list length, unchanged for an address already present, or -1 when the list is full.
int overlay_loader_native_block_add(uint32_t address)
{
    uint32_t a = address & psx::PHYS_MASK;
    if (blocked(a)) return s_native_block_n;
    if (s_native_block_n == BLOCK_CAP) return -1;
    s_native_block[s_native_block_n++] = a;
    return s_native_block_n;
}
void overlay_loader_native_block_clear()
{
    s_native_block_n = 0;
    s_native_block_hits = 0;
}
// The result is the full length even if max is smaller, so a caller can spot a cut-off copy; a
// null out just asks for the length.
int overlay_loader_native_block_list(uint32_t* out, int max)
{
    for (int i = 0; out && i < max && i < s_native_block_n; ++i) out[i] = s_native_block[i];
    return s_native_block_n;
}
uint64_t overlay_loader_native_block_hits() { return s_native_block_hits; }

void overlay_loader_clear_lazy_miss()
{
    overlay_loader_bump_lazy_gen();
    overlay_examined_regions_clear();
}

// ---- candidate access for the shadow diff and the diagnostics ----

int overlay_candidate_count() { return s_cand_n; }

// The start and len pointers refer to the candidate's own arrays, not copies, while the other
// fields are a snapshot.
int overlay_candidate_view(int ci, CandidateView* out)
{
    if (ci < 0 || ci >= s_cand_n || !out) return 0;
    const NativeCandidate& c = s_cand[ci];
    out->addr = c.addr;
    out->fn = c.fn;
    out->start = c.start;
    out->len = c.len;
    out->nranges = c.nranges;
    out->crc = c.crc;
    out->val_gen = c.val_gen;
    out->state = c.state;
    out->dll = c.dll;
    out->diff_passes = uint32_t(c.diff_passes);
    out->device_touch = c.device_touch;
    return 1;
}

void overlay_candidate_diff_passed(int ci)
{
    if (ci >= 0 && ci < s_cand_n && uint32_t(s_cand[ci].diff_passes) < SHADOW_PASS_LIMIT) ++s_cand[ci].diff_passes;
}

// Even without blacklisting, the device_touch mark keeps the candidate interpreted from now on.
// The result is 1 only when this call did the blacklisting.
int overlay_candidate_diff_failed(int ci, int blacklist)
{
    if (ci < 0 || ci >= s_cand_n) return 0;
    NativeCandidate& c = s_cand[ci];
    c.diff_passes = 0;
    c.device_touch = 1;
    if (!blacklist || c.state == CAND_BLACKLISTED) return 0;
    if (c.state == CAND_VALID) lose_valid();
    c.state = CAND_BLACKLISTED;
    return 1;
}

// Goes straight to the call with no validation, block list or shadow gate, so the caller must have
// settled those.
void overlay_run_candidate(CPUState* cpu, int ci)
{
    if (ci < 0 || ci >= s_cand_n) return;
    NativeCandidate& c = s_cand[ci];
    call_native(cpu, c, ci, c.addr, false, c.addr);
}

uint64_t overlay_loader_diff_gated() { return s_diff_gated; }

void overlay_loader_keep_hot_native(int on) { s_hot_kept = on != 0; }

// Reading also starts a new period: the counts are zeroed while the addresses stay. Both results
// are 0 when the table is off or nothing ran.
void overlay_loader_take_hot_native(uint32_t* address, uint64_t* count)
{
    uint32_t best_addr = 0;
    uint64_t best = 0;
    if (s_hot_kept) {
        for (HotNative& h : s_hot) {
            if (h.count > best) {
                best = h.count;
                best_addr = h.addr;
            }
            h.count = 0;
        }
    }
    if (address) *address = best_addr;
    if (count) *count = best;
}

NativeRingTotals overlay_native_ring_totals() { return {s_ct.calls, s_would_run}; }

int overlay_native_ring_newest(int k, NativeRingView* out)
{
    if (k < 0 || k >= RING_SIZE || !out) return 0;
    // The write position points at the next slot, so k = 0 is the one before it. At position 0 the
    // mask turns -1 into 16383.
    const NativeRingEntry& e = s_nring[(s_nring_pos - 1 - uint32_t(k)) & (RING_SIZE - 1)];
    if (e.seq == 0) return 0;
    *out = {e.addr, e.crc, e.frame, e.seq, e.returned};
    return 1;
}
void overlay_loader_get_reload_debug(int* valid, uint32_t* selfmod, int* candidates, uint32_t* libraries,
                                     uint32_t* last_crc, uint32_t* rehashes, uint32_t* rehash_misses,
                                     uint32_t* last_crc2)
{
    if (valid) *valid = s_valid_count;
    if (selfmod) *selfmod = s_ct.selfmod;
    if (candidates) *candidates = s_cand_n;
    if (libraries) *libraries = overlay_loader_library_count();
    if (last_crc) *last_crc = s_last_crc;
    if (rehashes) *rehashes = s_ct.rehash;
    if (rehash_misses) *rehash_misses = s_ct.rehash_miss;
    if (last_crc2) *last_crc2 = s_last_crc;
}
