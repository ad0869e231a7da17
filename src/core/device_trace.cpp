// The device trace: one record per interrupt request, by source, while armed.
#include "core/records.h"

#include <cstring>
#include <iterator>

#include "core/core.h"
#include "platform/platform.h"

namespace {

platform::LazyRing<DeviceTraceRecord, DEVICE_TRACE_SIZE> s_ring{"device trace"};
// Number of the next record and also the total since the last reset; it is reduced to a ring slot
// only when indexing.
uint64_t s_seq = 0;
int32_t s_armed = 0;

// Interrupt lines as the console numbers them.
constexpr const char* kSourceNames[] = {"vblank", "gpu",  "cdrom", "dma", "timer0", "timer1",
                                        "timer2", "sio0", "sio1",  "spu", "pio"};

} // namespace

// Disarming skips reserve() and keeps the records and count, so a stopped trace can still be read.
void device_trace_arm(int32_t on)
{
    // Arming reserves the ring; without it the trace stays off.
    s_armed = on != 0 && s_ring.reserve();
}

int32_t device_trace_is_armed()
{
    return s_armed;
}

uint64_t device_trace_total()
{
    return s_seq;
}

// The armed state is untouched, so an armed trace goes on from record 0.
void device_trace_reset()
{
    s_ring.clear();
    s_seq = 0;
}

// Numbers past the table, including a negative source stored as unsigned, give "?".
const char* device_source_str(uint32_t source)
{
    return source < std::size(kSourceNames) ? kSourceNames[source] : "?";
}

void device_trace_note(int32_t source, int32_t value)
{
    DeviceTraceRecord* ring = s_armed ? s_ring.get() : nullptr;
    if (!ring) return;
    DeviceTraceRecord& r = ring[s_seq % DEVICE_TRACE_SIZE];
    r.seq = s_seq;
    r.cycle = psx_get_cycle_count();
    r.frame = static_cast<uint32_t>(s_frame_count);
    r.source = static_cast<uint32_t>(source);
    r.value = static_cast<uint32_t>(value);
    // Advanced last, so the count covers only filled records.
    ++s_seq;
}

uint32_t device_trace_get(DeviceTraceRecord* out, uint32_t count)
{
    const DeviceTraceRecord* ring = s_ring.get();
    if (!out || count == 0 || !ring) return 0;
    const uint64_t held = s_seq < DEVICE_TRACE_SIZE ? s_seq : DEVICE_TRACE_SIZE;
    const uint64_t n = count < held ? count : held;
    // Copies the newest n, oldest first: with s_seq 10 and n 3, records 7, 8 and 9. As n never
    // exceeds s_seq, the subtraction cannot wrap.
    for (uint64_t i = 0; i < n; ++i) out[i] = ring[(s_seq - n + i) % DEVICE_TRACE_SIZE];
    return static_cast<uint32_t>(n);
}
