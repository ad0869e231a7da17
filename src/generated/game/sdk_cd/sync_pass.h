// The frame sync's count query (a0 = -1) as one pass of the library's waits sees it, for the
// compression of their polling: a 40-byte frame below sp where the query stores the counter-1
// reading at 16 and s0, s1, ra at 24, 28, 32 (the same values each pass), the GPU status read
// once and counter 1 twice (again until two readings agree) through the registers its two
// pointer words name, the reading left in a1. The waits leave a1 as the last query left it.
#pragma once

#include "cd_library.h"

#include <cstring>

namespace sdk_cd {

namespace sync_pass {

constexpr uint32_t FRAME = 40, FIRST_STORE = 16, STORE_BYTES = 20, STORES = 4;
constexpr uint32_t GPUSTAT_PTR = 0x800733B8, COUNTER_PTR = 0x800733BC;
constexpr uint32_t IO_READS = 3, STATUS_READS = 1;
constexpr uint32_t GPUSTAT_PORT = 0x1F801814, COUNTER_PORTS = 0x1F801100, COUNTER_STRIDE = 16, COUNTERS = 3;
constexpr uint32_t PHYS_MASK = 0x1FFFFFFF;

inline uint32_t ram_word(uint32_t address)
{
    uint32_t v;
    std::memcpy(&v, g_psx_ram + (address & psx::RAM_FOLD & ~3u), 4);
    return v;
}

} // namespace sync_pass

// Adds `queries` count queries made with the caller's sp to the pass's shape. False when a
// pointer word names another register or the frame sync would not run natively: then the
// pass is not of this form.
inline bool add_sync_queries(const CPUState* ctx, uint32_t queries, PsxPollShape* shape)
{
    using namespace sync_pass;
    static PsxCalleeRow sync_row{0, 0, -1};
    const uint32_t status = ram_word(GPUSTAT_PTR) & PHYS_MASK, counter = ram_word(COUNTER_PTR) & PHYS_MASK;
    const uint32_t index = (counter - COUNTER_PORTS) / COUNTER_STRIDE;
    if (status != GPUSTAT_PORT || counter < COUNTER_PORTS || (counter - COUNTER_PORTS) % COUNTER_STRIDE != 0 ||
        index >= COUNTERS || !psx_game_text_native_ok_at(&sync_row, FRAME_SYNC))
        return false;
    shape->io_reads += queries * IO_READS;
    shape->status_reads += queries * STATUS_READS;
    shape->counter = index;
    shape->same_address = rk::reg(ctx, rk::SP) - FRAME + FIRST_STORE;
    shape->same_bytes = STORE_BYTES;
    shape->same_stores += queries * STORES;
    shape->counter_reg = rk::A1;
    return true;
}

} // namespace sdk_cd
