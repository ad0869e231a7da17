// The store, MMIO, s-register, probe, thread and restore rings of the debug server and
// their counters. The heartbeat and the fatal path read them without locks, so a cleared
// ring keeps its address: its pages are given back and it reads as zeros.
#include "diagnostics/debug_server_internal.h"
#include "platform/platform.h"

#include <cstring>

uint64_t s_wtrace_seq = 0;
uint32_t s_wtrace_head = 0;
uint64_t s_wtrace_boot_total = 0;
uint32_t s_wtrace_boot_count = 0;
uint64_t s_wtrace_all_seq = 0;
uint32_t s_wtrace_all_head = 0;
uint64_t s_wtrace_trans_seq = 0;
uint64_t s_call_focus_seq = 0;
uint64_t s_mmio_trace_seq = 0;
uint32_t s_mmio_trace_head = 0;
uint64_t s_mmio_rtrace_seq = 0;
uint32_t s_mmio_rtrace_head = 0;

SregTraceRing s_sreg_trace{"s-register trace"};
uint64_t s_sreg_trace_seq = 0;
uint8_t s_sreg_last[SREG_LAST_BYTES];
ProbeTraceRing s_probe_trace{"probe trace"};
uint64_t s_probe_trace_seq = 0;
ThreadTraceRing s_thread_trace{"thread trace"};
uint64_t s_thread_trace_seq = 0;
RestoreTraceRing s_restore_trace{"restore trace"};
uint64_t s_restore_trace_seq = 0;

namespace {

// Listed in kind order from kind 1, so a new name goes at the end and the upper bound in
// restore_kind_name has to grow with it.
constexpr const char* kRestoreKindNames[] = {"restore_escape", "rfe_escape", "restore_resume", "rfe_resume"};

} // namespace

const char* restore_kind_name(uint32_t kind)
{
    // Kinds count from 1 and the table from 0: kind 1 gives "restore_escape", 4 gives
    // "rfe_resume", and 0 or 5 gives "unknown" without indexing the table.
    return kind >= 1 && kind <= 4 ? kRestoreKindNames[kind - 1] : "unknown";
}

WriteTraceRecord* debug_wtrace()
{
    // The cast is not checked at run time, so the ring id must be the one that holds this record
    // type; the accessors below depend on the same pairing.
    return static_cast<WriteTraceRecord*>(debug_ring(RING_WTRACE));
}

WriteTraceRecord* debug_wtrace_boot()
{
    return static_cast<WriteTraceRecord*>(debug_ring(RING_WTRACE_BOOT));
}

WriteAllRecord* debug_wtrace_all()
{
    return static_cast<WriteAllRecord*>(debug_ring(RING_WTRACE_ALL));
}

WriteTransRecord* debug_wtrace_trans()
{
    return static_cast<WriteTransRecord*>(debug_ring(RING_WTRACE_TRANS));
}

CallFocusRecord* debug_call_focus()
{
    return static_cast<CallFocusRecord*>(debug_ring(RING_CALL_FOCUS));
}

MmioTraceRecord* debug_mmio_trace()
{
    return static_cast<MmioTraceRecord*>(debug_ring(RING_MMIO_TRACE));
}

MmioTraceRecord* debug_mmio_rtrace()
{
    return static_cast<MmioTraceRecord*>(debug_ring(RING_MMIO_RTRACE));
}

uint64_t debug_fn_entry_total()
{
    return s_fn_entry_seq;
}

// Looks in the one slot that seq can occupy; a false return leaves *func untouched.
bool debug_fn_entry_func(uint64_t seq, uint32_t* func)
{
    const FnEntryRecord* ring = debug_fn_entry_ring();
    if (!ring) return false;
    FnEntryRecord r;
    std::memcpy(&r, &ring[seq % FN_RING_ENTRIES], sizeof r);
    // Entries seq and seq + FN_RING_ENTRIES share a slot, so a mismatch means that another entry,
    // such as a newer one, is held there.
    if (r.seq != seq) return false;
    *func = r.func;
    return true;
}
