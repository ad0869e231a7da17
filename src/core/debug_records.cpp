// The debug globals the runtime writes, the CPU record, and the unknown-dispatch ring.
#include "core/records.h"

#include "platform/platform.h"

// Keeps debug state for the runtime: a registered CPU pointer, from which the guest's return
// address and stack pointer are read, and a log of unknown dispatches. Each logged dispatch goes
// into a ring under a rising sequence number and is also tallied by physical address in a fixed
// table. The ring overwrites its oldest records while the tallies keep counting, so the two can
// differ until a rebuild recounts from the ring.
uint64_t s_frame_count = 0;
uint32_t g_debug_current_func_addr = 0;
CPUState* debug_cpu_ptr = nullptr;
int g_ram_read_watch_active = 0;

namespace {

constexpr uint32_t kUnknownUniqueSlots = UNKNOWN_UNIQUE_SLOTS;
constexpr unsigned kRegRa = 31;
constexpr unsigned kRegSp = 29;

CPUState* s_cpu = nullptr;
platform::LazyRing<UnknownDispatchRecord, UNKNOWN_DISPATCH_RING_SIZE> s_unknown_ring{"unknown dispatch"};
uint64_t s_unknown_seq = 0;
UnknownDispatchUnique s_unknown_unique[kUnknownUniqueSlots];
uint32_t s_unknown_unique_count = 0;

// Linear probing from the word address: 0x100 and 0x102 both start at slot 0x40 modulo the table
// size. Once the table is full, a new target is dropped without a count.
void count_unknown_target(uint32_t phys)
{
    for (uint32_t k = 0; k < kUnknownUniqueSlots; ++k) {
        UnknownDispatchUnique& slot = s_unknown_unique[((phys >> 2) + k) % kUnknownUniqueSlots];
        if (slot.phys == phys && slot.count != 0) {
            ++slot.count;
            return;
        }
        // Both fields must be zero, because physical address 0 is a valid target and its used slot
        // differs only in the count.
        if (slot.phys == 0 && slot.count == 0) {
            slot.phys = phys;
            slot.count = 1;
            ++s_unknown_unique_count;
            return;
        }
    }
}

} // namespace

void debug_server_set_cpu(CPUState* cpu)
{
    s_cpu = cpu;
    debug_cpu_ptr = cpu;
}

uint32_t debug_guest_ra()
{
    return s_cpu ? s_cpu->gpr[kRegRa] : 0;
}

uint32_t debug_guest_sp()
{
    return s_cpu ? s_cpu->gpr[kRegSp] : 0;
}

void psx_unknown_dispatch_record(uint32_t addr, uint32_t phys, uint32_t ra, uint32_t a0, uint32_t a1)
{
    UnknownDispatchRecord* ring = s_unknown_ring.reserve();
    // Without a ring the sequence number must not advance, since readers take it as the number of
    // records written.
    if (!ring) return;
    const uint64_t seq = s_unknown_seq++;
    ring[seq % UNKNOWN_DISPATCH_RING_SIZE] = {seq, addr, phys, ra, a0, a1, static_cast<uint32_t>(s_frame_count)};
    count_unknown_target(phys);
}

UnknownDispatchRecord crash_trace_unknown_get(uint64_t index)
{
    // An index older than the ring's span yields the newer record that replaced it; the record's
    // own sequence number tells them apart.
    const UnknownDispatchRecord* ring = s_unknown_ring.get();
    return ring ? ring[index % UNKNOWN_DISPATCH_RING_SIZE] : UnknownDispatchRecord{};
}

uint64_t crash_trace_unknown_seq_get()
{
    return s_unknown_seq;
}

uint32_t crash_trace_unknown_unique_count()
{
    return s_unknown_unique_count;
}

UnknownDispatchUnique* unknown_dispatch_unique_table()
{
    // This is the live table, with used slots scattered by hash, so readers must scan it all and
    // skip zero counts.
    return s_unknown_unique;
}

void unknown_dispatch_unique_rebuild()
{
    for (UnknownDispatchUnique& slot : s_unknown_unique) slot = UnknownDispatchUnique{};
    s_unknown_unique_count = 0;
    const UnknownDispatchRecord* ring = s_unknown_ring.get();
    // With ring size N and N + 3 records written, the walk covers sequences 3 to N + 2.
    const uint64_t held = s_unknown_seq < UNKNOWN_DISPATCH_RING_SIZE ? s_unknown_seq : UNKNOWN_DISPATCH_RING_SIZE;
    for (uint64_t seq = s_unknown_seq - held; ring && seq < s_unknown_seq; ++seq)
        count_unknown_target(ring[seq % UNKNOWN_DISPATCH_RING_SIZE].phys);
}

void unknown_dispatch_reset_for_tests()
{
    s_unknown_ring.clear();
    s_unknown_seq = 0;
    for (UnknownDispatchUnique& slot : s_unknown_unique) slot = UnknownDispatchUnique{};
    s_unknown_unique_count = 0;
}

uint32_t crash_trace_dispatch_ring_get(uint64_t)
{
    return 0;
}

uint64_t crash_trace_dispatch_seq_get()
{
    return 0;
}
