// A routine against its own guest code: the routine runs natively, then the interpreter runs the
// guest instructions planted in its place from the same state. The lockstep recorder compares the
// two runs' memory accesses in order (address, width, read or write, stored value; the replay's
// reads are answered from the record and its writes only compared); registers and the clock must
// come out the same.
#pragma once

#include "routine_fixture.h"

#include "core/core.h"

#include <cstring>
#include <functional>
#include <vector>

namespace guest_code {

struct Result {
    int accesses = 0;
    uint64_t cycles = 0;
};

inline uint64_t clock_now() { return psx_cycle_count + g_psx_cyc_batch; }

// call() runs the routine and returns whether it came back; plant() writes the guest code into
// RAM only (the text image keeps the routine's rows on the native side until then).
inline Result expect_same_as_guest_code(CPUState& ctx, const std::function<bool()>& call,
                                        const std::function<void()>& plant)
{
    ls_reset_for_tests();
    Result r;
    std::vector<uint8_t> ram(g_psx_ram, g_psx_ram + psx::RAM_SIZE);
    const CPUState start = ctx;
    auto restore = [&] {
        std::memcpy(g_psx_ram, ram.data(), ram.size());
        ctx = start;
    };
    // Each side runs once before it is measured, so both find the routine's lines cached.
    EXPECT_TRUE(call());
    restore();
    uint64_t t = clock_now();
    EXPECT_EQ(ls_shadow_record_begin(), 1);
    EXPECT_TRUE(call());
    EXPECT_EQ(ls_shadow_record_end(&r.accesses, nullptr), 1);
    r.cycles = clock_now() - t;
    const CPUState native = ctx;

    restore();
    plant();
    ram.assign(g_psx_ram, g_psx_ram + psx::RAM_SIZE);
    EXPECT_TRUE(call());
    restore();
    t = clock_now();
    EXPECT_TRUE(call());
    EXPECT_EQ(clock_now() - t, r.cycles) << "the interpreter's cycles against the routine's";
    restore();
    EXPECT_EQ(ls_shadow_replay_begin(), 1);  // the replay charges no cycles
    EXPECT_TRUE(call());
    int position = -1, kind = -1, pc = -1, address = -1, expected = -1, actual = -1;
    EXPECT_EQ(ls_shadow_replay_end(&position, &kind, &pc, &address, &expected, &actual), 1)
        << std::hex << "access " << std::dec << position << " of " << r.accesses << std::hex << ": kind " << kind
        << " at pc 0x" << pc << ", address 0x" << address << ", 0x" << expected << " against 0x" << actual;
    for (uint32_t i = 1; i < 32; ++i)
        EXPECT_EQ(ctx.gpr[i], native.gpr[i]) << "register " << i;
    return r;
}

} // namespace guest_code
