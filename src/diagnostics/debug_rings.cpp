// The rings debug_server_init reserves, and the trace ranges it sets to their defaults.
// A ring's memory is reserved zero-filled (pages cost nothing until written) and its
// pointer published only once reserved, so readers see null or a whole ring.
#include <atomic>

#include "diagnostics/debug_server_internal.h"
#include "platform/platform.h"

TraceRange s_wtrace_ranges[WTRACE_RANGE_SLOTS];
int s_wtrace_range_count = 0;
int s_wtrace_boot_range_count = 0;
int s_wtrace_trans_range_count = 0;
TraceRange s_mmio_rtrace_ranges[RTRACE_RANGE_SLOTS];
int s_mmio_rtrace_range_count = 0;
uint64_t s_gp1_trace_seq = 0;
uint32_t s_gp1_trace_head = 0;

namespace {

struct RingRow {
    uint32_t entries;
    size_t record_bytes; // 0 until the record type of the ring's readers exists
    std::atomic<void*> base;
};

RingRow s_rings[DEBUG_RING_COUNT] = {
    {FRAME_HISTORY_SIZE, sizeof(FrameRecord), {nullptr}}, // RING_FRAME_HISTORY
    {WTRACE_SIZE, sizeof(WriteTraceRecord), {nullptr}},  // RING_WTRACE
    {WTRACE_BOOT_SIZE, sizeof(WriteTraceRecord), {nullptr}}, // RING_WTRACE_BOOT
    {WTRACE_ALL_SIZE, sizeof(WriteAllRecord), {nullptr}}, // RING_WTRACE_ALL
    {WTRACE_TRANS_SIZE, sizeof(WriteTransRecord), {nullptr}}, // RING_WTRACE_TRANS
    {FN_RING_ENTRIES, sizeof(FnEntryRecord), {nullptr}}, // RING_FN_ENTRY
    {FN_RING_ENTRIES, sizeof(FnExitRecord), {nullptr}},  // RING_FN_EXIT
    {CALL_FOCUS_SIZE, sizeof(CallFocusRecord), {nullptr}}, // RING_CALL_FOCUS
    {EVCB_RING_SIZE, sizeof(EvcbSnapshot), {nullptr}},    // RING_EVCB
    {MMIO_TRACE_SIZE, sizeof(MmioTraceRecord), {nullptr}}, // RING_MMIO_TRACE
    {MMIO_TRACE_SIZE, sizeof(MmioTraceRecord), {nullptr}}, // RING_MMIO_RTRACE
    {524288, sizeof(Gp1TraceRecord), {nullptr}},          // RING_GP1_TRACE
};

// Physical address pairs the write trace watches from start-up.
constexpr TraceRange kDefaultWriteRanges[] = {
    {0x79EB0, 0x79EC0},   {0x79DF0, 0x79E04},   {0xE044, 0xE054},     {0x66940, 0x66954},   {0x1B6810, 0x1B6830},
    {0x7514, 0x7518},     {0x7528, 0x7530},     {0x755A, 0x755C},     {0x7520, 0x7524},     {0x74A4, 0x74A8},
    {0x75C0, 0x75C8},     {0x74B8, 0x74C0},     {0x72F0, 0x72F4},     {0xB9D0, 0xB9F0},     {0x66BC0, 0x66BD0},
    {0x97420, 0x97430},   {0xB4E2C, 0xB4E40},   {0xB4E50, 0xB4E68},   {0xB4ECC, 0xB4ED4},   {0xE3880, 0xE3888},
    {0x13AF50, 0x13AF60}, {0x7260, 0x7270},
};
// The serial port's data register and the interrupt registers.
constexpr TraceRange kDefaultReadRanges[] = {{0x1F801800, 0x1F801804}, {0x1F801070, 0x1F801078}};

} // namespace

void* debug_ring(DebugRingId id)
{
    return s_rings[id].base.load(std::memory_order_acquire);
}

uint32_t debug_ring_entries(DebugRingId id)
{
    return s_rings[id].entries;
}

bool debug_ring_reserve(DebugRingId id)
{
    RingRow& row = s_rings[id];
    if (row.base.load() || row.record_bytes == 0) return row.base.load() != nullptr;
    void* block = platform::memory_reserve_zeroed(row.record_bytes * row.entries);
    if (!block) return false;
    row.base.store(block, std::memory_order_release);
    return true;
}

void debug_ring_clear(DebugRingId id)
{
    RingRow& row = s_rings[id];
    void* block = row.base.load(std::memory_order_acquire);
    if (block) platform::memory_discard(block, row.record_bytes * row.entries);
}

void debug_ring_release_for_tests(DebugRingId id)
{
    RingRow& row = s_rings[id];
    void* block = row.base.exchange(nullptr, std::memory_order_acq_rel);
    if (block) platform::memory_release(block, row.record_bytes * row.entries);
}

void debug_rings_init()
{
    for (int id = 0; id < DEBUG_RING_COUNT; ++id) debug_ring_reserve(static_cast<DebugRingId>(id));
    s_gp1_trace_seq = 0;
    s_gp1_trace_head = 0;
    int n = 0;
    for (const TraceRange& r : kDefaultWriteRanges) s_wtrace_ranges[n++] = r;
    s_wtrace_range_count = n;
    s_wtrace_boot_range_count = 1;
    s_wtrace_trans_range_count = 1;
    n = 0;
    for (const TraceRange& r : kDefaultReadRanges) s_mmio_rtrace_ranges[n++] = r;
    s_mmio_rtrace_range_count = n;
}

FrameRecord* debug_frame_history()
{
    return static_cast<FrameRecord*>(debug_ring(RING_FRAME_HISTORY));
}

bool debug_frame_history_reserve()
{
    return debug_ring_reserve(RING_FRAME_HISTORY);
}
