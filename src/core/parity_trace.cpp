// The parity trace: one record per dispatched routine with the current guest thread and
// the watched words with their last writers; a trigger key freezes it.
#include "core/guest.h"
#include "core/records.h"

#include <cstring>
#include <iterator>

#include "core/core.h"
#include "core/dispatch_listeners.h"
#include "platform/platform.h"

// Fills two rings while the trace is armed and not frozen: one with dispatch records, one with
// reads of watched words. parity_trace_note_write keeps a table of the last writer of each watched
// word, and both kinds of record copy from it. Arming, freezing, resetting and configuring all end
// in note_watch_state, which recomputes this flag for the store path; a new way to change that
// state must call it too. A freeze lasts until parity_trace_reset, since arming again does not
// lift it.
int g_parity_write_watch = 0;

namespace {

// Guest word holding the address of the current thread's control-block pointer.
constexpr uint32_t kCurrentTcbPtrAddr = 0x108;
constexpr uint32_t kDefaultEpcOffset = 136;
constexpr uint32_t kWordBytes = 4;

struct Config {
    // With 0 here, records are kept for all threads and their epc and state fields stay 0.
    uint32_t watched_tcb = 0;
    uint32_t trigger = 0;
    uint32_t epc_off = kDefaultEpcOffset;
    uint32_t state_off = 0;
    int32_t watch_count = 0;
    uint32_t watch[PARITY_WATCH_SLOTS] = {};
};

// Last writer of each watched word.
struct LastWriters {
    uint32_t pc[PARITY_WATCH_SLOTS];
    uint64_t cycle[PARITY_WATCH_SLOTS];
    uint32_t frame[PARITY_WATCH_SLOTS];
    uint32_t tcb[PARITY_WATCH_SLOTS];
};

platform::LazyRing<ParityRecord, PARITY_RING_SIZE> s_ring{"parity trace"};
platform::LazyRing<ParityRecord, PARITY_RING_SIZE> s_read_ring{"parity read trace"};
uint64_t s_seq = 0;
uint64_t s_rseq = 0;
int32_t s_armed = 0;
int32_t s_frozen = 0;
Config s_cfg;
LastWriters s_writers;
// Refreshed by parity_trace_record, so a write is credited to the thread seen at the latest
// record, not one looked up at the store.
uint32_t s_last_current_tcb = 0;

constexpr const char* kKindNames[] = {"dispatch", "changethread", "rfe", "yield", "save", "restore", "trigger"};

bool recording()
{
    return s_armed && !s_frozen;
}

// Keeps the store path's one test in step with the trace state.
void note_watch_state()
{
    g_parity_write_watch = recording() && s_cfg.watch_count != 0;
    psx_store_hooks_changed();
}

uint32_t host_frame()
{
    return static_cast<uint32_t>(s_frame_count);
}

// Whether the watched word at w overlaps [a, a + size).
bool overlaps(uint32_t w, uint32_t a, uint32_t size)
{
    const uint32_t lo = w & psx::PHYS_MASK;
    // Expects a already masked to a physical address. A watched word at 0x1000 is hit by a byte at
    // 0x1003 but not by one at 0x1004.
    return lo < a + size && a < lo + kWordBytes;
}

void copy_writer(ParityRecord& r, int slot)
{
    r.wwpc[slot] = s_writers.pc[slot];
    r.wwcy[slot] = s_writers.cycle[slot];
    r.wwf[slot] = s_writers.frame[slot];
    r.wwt[slot] = s_writers.tcb[slot];
}

uint32_t copy_newest(const ParityRecord* ring, uint64_t total, ParityRecord* out, uint32_t count)
{
    if (!out || count == 0 || !ring) return 0;
    const uint64_t held = total < PARITY_RING_SIZE ? total : PARITY_RING_SIZE;
    const uint64_t n = count < held ? count : held;
    // Copies oldest first: with 5 records held and 3 asked for, it returns numbers 2, 3 and 4.
    for (uint64_t i = 0; i < n; ++i) out[i] = ring[(total - n + i) % PARITY_RING_SIZE];
    return static_cast<uint32_t>(n);
}

} // namespace

void parity_trace_config(uint32_t watched_tcb, uint32_t trigger, uint32_t epc_off, uint32_t state_off,
                         const uint32_t* watch, int32_t count)
{
    s_cfg.watched_tcb = watched_tcb;
    s_cfg.trigger = trigger;
    s_cfg.epc_off = epc_off;
    s_cfg.state_off = state_off;
    s_cfg.watch_count = count < 0 ? 0 : (count > PARITY_WATCH_SLOTS ? PARITY_WATCH_SLOTS : count);
    for (int i = 0; i < PARITY_WATCH_SLOTS; ++i) s_cfg.watch[i] = (watch && i < s_cfg.watch_count) ? watch[i] : 0;
    // The slots may now stand for other words, so their old writers no longer apply. The read ring
    // restarts as well, while the dispatch sequence runs on.
    s_writers = {};
    s_rseq = 0;
    note_watch_state();
}

void parity_trace_arm(int32_t on)
{
    // Arming reserves both rings; without them the trace stays off.
    s_armed = on != 0 && s_ring.reserve() && s_read_ring.reserve();
    psx_dispatch_listen(DISPATCH_LISTEN_PARITY, s_armed != 0);
    note_watch_state();
}

int32_t parity_trace_is_armed()
{
    return s_armed;
}

int32_t parity_trace_is_frozen()
{
    return s_frozen;
}

uint64_t parity_trace_total()
{
    return s_seq;
}

void parity_trace_reset()
{
    s_ring.clear();
    s_read_ring.clear();
    s_seq = 0;
    s_rseq = 0;
    s_frozen = 0;
    s_writers = {};
    s_last_current_tcb = 0;
    note_watch_state();
}

void parity_trace_record(uint32_t kind, uint32_t pc, uint32_t ra, uint32_t sp, uint32_t key, ParityReadWord read_word,
                         CPUState* ctx)
{
    if (!recording() || !read_word) return;
    // Two steps lead to the thread: the word at 0x108 gives the address of a pointer, and that
    // pointer gives the control block. A zero in the first yields thread 0.
    const uint32_t tcb_ptr = read_word(ctx, kCurrentTcbPtrAddr);
    const uint32_t cur_tcb = tcb_ptr ? read_word(ctx, tcb_ptr) : 0;
    // Stored before the thread filter below, so writer entries stay current even when this record
    // is dropped.
    s_last_current_tcb = cur_tcb;
    const uint32_t watched = s_cfg.watched_tcb;
    ParityRecord* ring = s_ring.get();
    if ((watched != 0 && watched != cur_tcb) || !ring) return;

    ParityRecord& r = ring[s_seq % PARITY_RING_SIZE];
    r.seq = s_seq;
    r.frame = host_frame();
    r.kind = kind;
    r.cycle = psx_get_cycle_count();
    r.cur_tcb = cur_tcb;
    r.pc = pc;
    r.ra = ra;
    r.sp = sp;
    r.epc = watched ? read_word(ctx, watched + s_cfg.epc_off) : 0;
    r.state = watched ? read_word(ctx, watched + s_cfg.state_off) : 0;
    r.target = key;
    for (int i = 0; i < PARITY_WATCH_SLOTS; ++i) {
        const uint32_t w = s_cfg.watch[i];
        r.w[i] = (i < s_cfg.watch_count && w != 0) ? read_word(ctx, w) : 0;
        copy_writer(r, i);
    }
    ++s_seq;
    // The matching record is itself kept, as the last one before the freeze, and its kind is
    // replaced by the trigger kind.
    if (s_cfg.trigger != 0 && s_cfg.trigger == key) {
        s_frozen = 1;
        note_watch_state();
        r.kind = PARITY_TRIGGER;
    }
}

bool parity_trace_watching() { return recording() && s_cfg.watch_count != 0; }

void parity_trace_note_write(uint32_t addr, uint32_t size, uint32_t pc)
{
    if (!recording() || s_cfg.watch_count == 0) return;
    const uint32_t a = addr & psx::PHYS_MASK;
    // A size of 0 counts as one byte, as an empty range at the start of a watched word would not
    // overlap it.
    const uint32_t n = size ? size : 1;
    for (int i = 0; i < s_cfg.watch_count; ++i) {
        const uint32_t w = s_cfg.watch[i];
        // A watch address of 0 marks an unused slot. The loop does not stop at a match, so one
        // store can update several slots.
        if (w == 0 || !overlaps(w, a, n)) continue;
        s_writers.pc[i] = pc;
        s_writers.cycle[i] = psx_get_cycle_count();
        s_writers.frame[i] = host_frame();
        s_writers.tcb[i] = s_last_current_tcb;
    }
}

void parity_trace_note_read(uint32_t addr, uint32_t value, uint32_t pc)
{
    if (!recording() || s_cfg.watch_count == 0) return;
    const uint32_t a = addr & psx::PHYS_MASK;
    int slot = -1;
    // Takes the first overlapping slot only, so a word watched twice is reported under the lower
    // index.
    for (int i = 0; i < s_cfg.watch_count && slot < 0; ++i)
        if (s_cfg.watch[i] != 0 && overlaps(s_cfg.watch[i], a, kWordBytes)) slot = i;
    ParityRecord* ring = s_read_ring.get();
    if (slot < 0 || !ring) return;
    ParityRecord& r = ring[s_rseq % PARITY_RING_SIZE];
    // Cleared first because only one slot is filled in, and a reused ring entry would keep old
    // values in the others.
    r = {};
    r.seq = s_rseq;
    r.frame = host_frame();
    r.cycle = psx_get_cycle_count();
    r.kind = PARITY_DISPATCH;
    r.pc = pc;
    // Read records reuse the dispatch layout: epc carries the unmasked address read and target the
    // value.
    r.epc = addr;
    r.target = value;
    r.w[slot] = value;
    copy_writer(r, slot);
    ++s_rseq;
}

uint64_t parity_trace_reads_total()
{
    return s_rseq;
}

uint32_t parity_trace_reads_get(ParityRecord* out, uint32_t count)
{
    return copy_newest(s_read_ring.get(), s_rseq, out, count);
}

uint32_t parity_trace_get(ParityRecord* out, uint32_t count)
{
    return copy_newest(s_ring.get(), s_seq, out, count);
}

const char* parity_kind_str(uint32_t kind)
{
    return kind < std::size(kKindNames) ? kKindNames[kind] : "?";
}
