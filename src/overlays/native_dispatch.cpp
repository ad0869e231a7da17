#include "overlays/native_dispatch.h"

#include "core/core.h"
#include "overlays/overlays.h"
#include "overlays/loader_diagnostics.h"
#include "overlays/shadow_diff.h"

#include <algorithm>

namespace {
constexpr int CAND_CAP = 32768;
constexpr int IDX_SLOTS = 65536;
constexpr int ACTIVE_CAP = 64;
constexpr uint32_t PHYS_MASK = 0x1FFFFFFFu;
constexpr uint32_t HASH_MUL = 0x9E3779B1u;
constexpr uint32_t STALE_RESYNC = 0x80000000u;
constexpr int NATIVE_PHASE = 2;

enum CandState : uint8_t { CAND_VALID = 0, CAND_STALE = 1, CAND_BLACKLISTED = 2 };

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
    uint32_t diff_passes;
    uint8_t device_touch;
};

struct IndexSlot {
    uint32_t addr;
    int head;
};

NativeCandidate s_cand[CAND_CAP];
int s_cand_n = 0;
IndexSlot s_idx[IDX_SLOTS];
int s_active_stack[ACTIVE_CAP];
int s_active_depth = 0;
uint32_t s_inprogress = 0;
bool s_active = false;
int s_valid_count = 0;
uint32_t s_watch_gen = 1;
bool s_native_exec = true;
bool s_load_freeze = false;
constexpr int BLOCK_CAP = 64;
uint32_t s_native_block[BLOCK_CAP];
int s_native_block_n = 0;
uint64_t s_native_block_hits = 0;
uint64_t s_would_run = 0;
uint64_t s_diff_gated = 0;

bool blocked(uint32_t addr)
{
    for (int i = 0; i < s_native_block_n; ++i)
        if (s_native_block[i] == addr) return true;
    return false;
}

struct Counters {
    uint64_t native, interpreted, fast_path;
    uint32_t rehash, rehash_miss, revalidations, invalidations, stale, selfmod;
    uint32_t last_crc, write_pc, write_addr, write_size;
} s_ct;

uint32_t pagegen_sum(const NativeCandidate& c)
{
    uint32_t sum = 0;
    for (int r = 0; r < c.nranges; ++r) sum += overlay_watch_pagegen_sum(c.start[r], c.len[r]);
    return sum;
}

bool ram_matches(const NativeCandidate& c)
{
    const uint8_t* ram = memory_get_ram_ptr();
    uint32_t crc = ranges_crc(ram, c.start, c.len, c.nranges);
    s_ct.last_crc = crc;
    return crc == c.crc && ranges_delay_slots_hashed(ram, c.start, c.len, c.nranges);
}

void lose_valid()
{
    if (s_valid_count > 0) --s_valid_count;
}

// Whether a candidate may run: page generations first, the CRC only after a change.
bool candidate_qualifies(NativeCandidate& c)
{
    if (c.state == CAND_BLACKLISTED) return false;
    uint32_t sum = pagegen_sum(c);
    if (sum == c.val_gen) {
        if (c.state == CAND_VALID) ++s_ct.fast_path;
        return c.state == CAND_VALID;
    }
    ++s_ct.rehash;
    c.val_gen = sum;
    if (ram_matches(c)) {
        if (c.state != CAND_VALID) {
            c.state = CAND_VALID;
            ++s_ct.revalidations;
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

IndexSlot* index_slot(uint32_t addr, bool insert)
{
    uint32_t h = (addr * HASH_MUL) & (IDX_SLOTS - 1);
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
    IndexSlot* s = index_slot(s_cand[ci].addr, true);
    if (!s) return;
    int* link = &s->head;
    while (*link >= 0 && s_cand[*link].tier > s_cand[ci].tier) link = &s_cand[*link].next;
    s_cand[ci].next = *link;
    *link = ci;
}

void run_native(CPUState* cpu, NativeCandidate& c, int ci)
{
    uint32_t saved_inprogress = s_inprogress;
    s_inprogress = c.addr;
    bool pushed = s_active_depth < ACTIVE_CAP;
    if (pushed) s_active_stack[s_active_depth++] = ci;
    ++s_ct.native;
    int saved_phase = g_exec_phase;
    g_exec_phase = NATIVE_PHASE;
    c.fn(cpu);
    g_exec_phase = saved_phase;
    if (pushed) --s_active_depth;
    s_inprogress = saved_inprogress;
}
}  // namespace

int overlay_register_candidate(const ManifestFunction& f, NativeFn fn, int dll, int tier)
{
    if (s_cand_n >= CAND_CAP || !fn || !man_structurally_valid(f)) return -1;
    int ci = s_cand_n++;
    NativeCandidate& c = s_cand[ci];
    c = NativeCandidate{};
    c.addr = f.entry & PHYS_MASK;
    c.fn = fn;
    c.nranges = f.nranges;
    for (int r = 0; r < f.nranges; ++r) {
        c.start[r] = f.start[r] & PHYS_MASK;
        c.len[r] = f.len[r];
        overlay_watch_set_range(c.start[r], c.len[r]);
    }
    c.crc = f.crc;
    c.dll = dll;
    c.tier = uint8_t(tier);
    c.val_gen = pagegen_sum(c);
    c.state = ram_matches(c) ? CAND_VALID : CAND_STALE;
    index_insert(ci);
    if (c.state == CAND_VALID) ++s_valid_count;
    return ci;
}

void overlay_loader_mark_active() { s_active = true; }
int overlay_loader_active() { return s_active ? 1 : 0; }

namespace {
// A candidate that qualified: shadow diff, interpretation by a switch, or the native call.
// Returns the probe outcome; ran is set when the call was handled here.
int dispatch_qualified(CPUState* cpu, int ci, uint32_t pc, bool* ran)
{
    NativeCandidate& c = s_cand[ci];
    if (c.device_touch) return PROBE_DEVICE_TOUCH;
    if (overlay_shadow_gate(ci, c.diff_passes, pc)) {
        if (psx_get_in_exception()) {
            ++s_diff_gated;
            return PROBE_SHADOW_HELD;
        }
        run_shadow_diff(cpu, ci, pc);
        *ran = true;
        return PROBE_SHADOW_HELD;
    }
    if (!s_native_exec || blocked(c.addr)) {
        ++s_would_run;
        if (s_native_exec) ++s_native_block_hits;
        return PROBE_WOULD_RUN;
    }
    run_native(cpu, c, ci);
    *ran = true;
    return PROBE_NATIVE_CALL;
}
}  // namespace

int overlay_loader_dispatch(CPUState* cpu, uint32_t pc)
{
    if (!s_active) return 0;
    const uint32_t phys = pc & PHYS_MASK;
    const bool probed = overlay_probe_armed(phys);
    IndexSlot* s = index_slot(phys, false);
    int outcome = PROBE_NO_CANDIDATE, last_ci = -1, matched = -1;
    bool ran = false;
    for (int ci = s ? s->head : -1; ci >= 0; ci = s_cand[ci].next) {
        last_ci = ci;
        if (!candidate_qualifies(s_cand[ci])) {
            matched = 0;
            outcome = PROBE_VALIDATION_FAILED;
            continue;
        }
        matched = 1;
        outcome = dispatch_qualified(cpu, ci, pc, &ran);
        break;
    }
    if (probed) overlay_probe_record(last_ci, matched, outcome);
    if (ran) return 1;
    ++s_ct.interpreted;
    return 0;
}

int overlay_loader_is_candidate(uint32_t phys)
{
    return s_active && !(phys & 0x1FE00003u) && index_slot(phys, false) ? 1 : 0;
}

int overlay_loader_call_native(CPUState* cpu, uint32_t target)
{
    if (!s_active || !s_native_exec || !index_slot(target & PHYS_MASK, false)) return 0;
    uint32_t before[OVERLAY_FP_REGS];
    bool fp = overlay_fp_enabled();
    if (fp) overlay_regs_snap(before, cpu);
    int ran = overlay_loader_dispatch(cpu, target);
    if (ran && fp) overlay_fp_log(target, before, cpu, 1);
    return ran;
}

void overlay_loader_active_write_check(uint32_t offset, uint32_t width)
{
    uint32_t a = offset & PHYS_MASK;
    for (int i = 0; i < s_active_depth; ++i) {
        NativeCandidate& c = s_cand[s_active_stack[i]];
        if (c.state == CAND_BLACKLISTED) continue;
        for (int r = 0; r < c.nranges; ++r) {
            if (uint64_t(a) + width <= c.start[r] || a >= uint64_t(c.start[r]) + c.len[r]) continue;
            c.state = CAND_BLACKLISTED;
            ++s_ct.selfmod;
            lose_valid();
            s_ct.write_pc = g_debug_last_store_pc;
            s_ct.write_addr = a;
            s_ct.write_size = width;
            break;
        }
    }
}

void overlay_loader_note_code_write()
{
    if (++s_watch_gen == 0) s_watch_gen = 1;
}

void overlay_loader_resync_validation_after_restore()
{
    for (int i = 0; i < s_cand_n; ++i) s_cand[i].val_gen += STALE_RESYNC;
}

uint32_t overlay_loader_get_inprogress() { return s_inprogress; }
int overlay_loader_registered_count() { return s_valid_count; }

void overlay_loader_get_counters(uint32_t* libraries, uint32_t* invalidations, uint32_t* no_manifest,
                                 uint64_t* native, uint64_t* interpreted, uint64_t* stale, uint32_t* write_pc,
                                 uint32_t* write_addr, uint32_t* write_size, uint32_t* libraries2,
                                 uint32_t* revalidations)
{
    auto put = [](auto* out, auto v) {
        if (out) *out = v;
    };
    put(libraries, 0u);
    put(invalidations, s_ct.invalidations);
    put(no_manifest, 0u);
    put(native, s_ct.native);
    put(interpreted, s_ct.interpreted);
    put(stale, uint64_t(s_ct.stale));
    put(write_pc, s_ct.write_pc);
    put(write_addr, s_ct.write_addr);
    put(write_size, s_ct.write_size);
    put(libraries2, 0u);
    put(revalidations, s_ct.revalidations);
}

uint64_t overlay_loader_fast_path_count() { return s_ct.fast_path; }
uint32_t overlay_loader_selfmod_count() { return s_ct.selfmod; }

int overlay_loader_set_native_exec(int on) { return s_native_exec = on != 0; }
int overlay_loader_get_native_exec() { return s_native_exec; }
void overlay_loader_set_load_freeze(int on) { s_load_freeze = on != 0; }
int overlay_loader_load_frozen() { return s_load_freeze; }

int overlay_loader_native_block_add(uint32_t address)
{
    uint32_t a = address & PHYS_MASK;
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
int overlay_loader_native_block_list(uint32_t* out, int max)
{
    for (int i = 0; out && i < max && i < s_native_block_n; ++i) out[i] = s_native_block[i];
    return s_native_block_n;
}
uint64_t overlay_loader_native_block_hits() { return s_native_block_hits; }

// ---- candidate access for the shadow diff and the diagnostics ----

int overlay_candidate_count() { return s_cand_n; }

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
    out->diff_passes = c.diff_passes;
    out->device_touch = c.device_touch;
    return 1;
}

void overlay_candidate_diff_passed(int ci)
{
    if (ci >= 0 && ci < s_cand_n && s_cand[ci].diff_passes < SHADOW_PASS_LIMIT) ++s_cand[ci].diff_passes;
}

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

void overlay_run_candidate(CPUState* cpu, int ci)
{
    if (ci >= 0 && ci < s_cand_n) run_native(cpu, s_cand[ci], ci);
}

uint64_t overlay_loader_diff_gated() { return s_diff_gated; }
void overlay_loader_get_reload_debug(int* valid, uint32_t* selfmod, int* candidates, uint32_t* libraries,
                                     uint32_t* last_crc, uint32_t* rehashes, uint32_t* rehash_misses,
                                     uint32_t* last_crc2)
{
    if (valid) *valid = s_valid_count;
    if (selfmod) *selfmod = s_ct.selfmod;
    if (candidates) *candidates = s_cand_n;
    if (libraries) *libraries = overlay_loader_library_count();
    if (last_crc) *last_crc = s_ct.last_crc;
    if (rehashes) *rehashes = s_ct.rehash;
    if (rehash_misses) *rehash_misses = s_ct.rehash_miss;
    if (last_crc2) *last_crc2 = s_ct.last_crc;
}
