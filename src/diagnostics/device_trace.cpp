// The device trace: one record per interrupt request, by source, while armed.
#include "diagnostics/diagnostics.h"

#include <cstring>
#include <iterator>

#include "core/core.h"

namespace {

DeviceTraceRecord s_ring[DEVICE_TRACE_SIZE];
// Number of records since the last reset and also the next record's seq; it keeps growing past the
// ring size, and only its remainder picks a slot.
uint64_t s_seq = 0;
int32_t s_armed = 0;

// Interrupt lines as the console numbers them.
constexpr const char* kSourceNames[] = {"vblank", "gpu",  "cdrom", "dma", "timer0", "timer1",
                                        "timer2", "sio0", "sio1",  "spu", "pio"};

} // namespace

void device_trace_arm(int32_t on)
{
    s_armed = on != 0;
}

int32_t device_trace_is_armed()
{
    return s_armed;
}

uint64_t device_trace_total()
{
    return s_seq;
}

void device_trace_reset()
{
    // Clears the records and restarts the numbering but leaves s_armed alone, so an armed trace
    // goes on recording from seq 0.
    std::memset(s_ring, 0, sizeof s_ring);
    s_seq = 0;
}

const char* device_source_str(uint32_t source)
{
    return source < std::size(kSourceNames) ? kSourceNames[source] : "?";
}

void device_trace_note(int32_t source, int32_t value)
{
    if (!s_armed) return;
    DeviceTraceRecord& r = s_ring[s_seq % DEVICE_TRACE_SIZE];
    r.seq = s_seq;
    r.cycle = psx_get_cycle_count();
    r.frame = static_cast<uint32_t>(s_frame_count);
    r.source = static_cast<uint32_t>(source);
    r.value = static_cast<uint32_t>(value);
    ++s_seq;
}

uint32_t device_trace_get(DeviceTraceRecord* out, uint32_t count)
{
    if (!out || count == 0) return 0;
    const uint64_t held = s_seq < DEVICE_TRACE_SIZE ? s_seq : DEVICE_TRACE_SIZE;
    const uint64_t n = count < held ? count : held;
    // Copies the newest n records, oldest first: with s_seq at 10 and n at 4, out receives records
    // 6, 7, 8 and 9.
    for (uint64_t i = 0; i < n; ++i) out[i] = s_ring[(s_seq - n + i) % DEVICE_TRACE_SIZE];
    return static_cast<uint32_t>(n);
}
