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

// Page-aligned so that clearing can give whole pages back.
alignas(65536) SregTraceRecord s_sreg_trace[SREG_TRACE_SIZE];
uint64_t s_sreg_trace_seq = 0;
uint8_t s_sreg_last[SREG_LAST_BYTES];
alignas(65536) ProbeTraceRecord s_probe_trace[PROBE_TRACE_SIZE];
uint64_t s_probe_trace_seq = 0;
alignas(65536) ThreadTraceRecord s_thread_trace[THREAD_TRACE_SIZE];
uint64_t s_thread_trace_seq = 0;
alignas(65536) RestoreTraceRecord s_restore_trace[RESTORE_TRACE_SIZE];
uint64_t s_restore_trace_seq = 0;

// A page-aligned static ring whose size is not a whole number of pages would hand its
// neighbours' pages back with it.
static_assert(sizeof s_sreg_trace % 65536 == 0 && sizeof s_probe_trace % 65536 == 0);
static_assert(sizeof s_thread_trace % 65536 == 0 && sizeof s_restore_trace % 65536 == 0);

namespace {

constexpr const char* kRestoreKindNames[] = {"restore_escape", "rfe_escape", "restore_resume", "rfe_resume"};

} // namespace

const char* restore_kind_name(uint32_t kind)
{
    return kind >= 1 && kind <= 4 ? kRestoreKindNames[kind - 1] : "unknown";
}

WriteTraceRecord* debug_wtrace()
{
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

void debug_static_ring_clear(void* ring, size_t bytes)
{
    platform::memory_discard(ring, bytes);
}

uint64_t debug_fn_entry_total()
{
    return s_fn_entry_seq;
}

bool debug_fn_entry_func(uint64_t seq, uint32_t* func)
{
    const FnEntryRecord* ring = debug_fn_entry_ring();
    if (!ring) return false;
    FnEntryRecord r;
    std::memcpy(&r, &ring[seq % FN_RING_ENTRIES], sizeof r);
    if (r.seq != seq) return false;
    *func = r.func;
    return true;
}
