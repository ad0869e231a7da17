/*
 * Places three guest instructions in emulated RAM, registers a host function as their native
 * translation, and checks when the dispatcher runs it (result 1) and when it leaves the call to
 * the interpreter (result 0). place_function supplies the code and its checksum; the native bodies
 * count their runs in g_runs and leave a marker in pc. Loader state lasts for the whole process,
 * so each registration uses its own RAM address and run counts are compared with a value read
 * beforehand.
 */
#include "core/core.h"
#include "core/cpu_state.h"
#include "overlays/native_dispatch.h"
#include "overlays/overlays.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The guest code adds 1 to v0 and returns; the NOP fills the delay slot that follows a MIPS jump.
constexpr uint32_t ADDIU = 0x24420001, JR_RA = 0x03E00008, NOP = 0;
int g_runs = 0;
// Guest address that native_self_store writes to; a test has to set it before dispatching.
uint32_t g_self_store = 0;

void native_body(CPUState* cpu)
{
    ++g_runs;
    // An address outside the placed code, so a test can tell from pc that the native body ran.
    cpu->pc = 0x80001234;
}
void native_self_store(CPUState* cpu)
{
    ++g_runs;
    psx_write_word(g_self_store, 0x24420002);  // rewrites its own first word
    cpu->pc = 0x80001234;
}

// Three words of code at a RAM address and the manifest function that covers them.
ManifestFunction place_function(uint32_t phys)
{
    const uint32_t code[3] = {ADDIU, JR_RA, NOP};
    memcpy(memory_get_ram_ptr() + phys, code, sizeof code);
    ManifestFunction f;
    f.valid = 1;
    f.entry = 0x80000000u | phys;
    f.nranges = 1;
    f.start[0] = 0x80000000u | phys;
    f.len[0] = sizeof code;
    // The checksum is taken after the copy, so a freshly placed function matches RAM until a test
    // changes either one.
    f.crc = ranges_crc(memory_get_ram_ptr(), f.start, f.len, 1);
    return f;
}

uint64_t interpreted()
{
    uint64_t n = 0;
    overlay_loader_get_counters(nullptr, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
    return n;
}

TEST(NativeDispatch, FastPathStaleAndRevalidation)
{
    overlay_loader_mark_active();
    constexpr uint32_t phys = 0x120000;
    ASSERT_GE(overlay_register_candidate(place_function(phys), native_body, 0, OVERLAY_TIER_GCC), 0);
    EXPECT_EQ(overlay_loader_is_candidate(phys), 1);
    CPUState cpu{};
    int runs = g_runs;
    uint64_t fast = overlay_loader_fast_path_count();
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80000000u | phys), 1);
    EXPECT_EQ(cpu.pc, 0x80001234u);
    EXPECT_EQ(g_runs, runs + 1);
    EXPECT_EQ(overlay_loader_fast_path_count(), fast + 1);

    int valid = overlay_loader_registered_count();
    // phys + 8 is the third word, still inside the 12-byte range, so the checksum no longer
    // matches.
    psx_write_word(0x80000000u | (phys + 8), 0x11111111);  // changes the function's bytes
    uint64_t before = interpreted();
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 0);
    EXPECT_EQ(interpreted(), before + 1);
    // The failed check takes the function out of the valid count but keeps its registration, which
    // is why restoring the bytes is enough below.
    EXPECT_EQ(overlay_loader_registered_count(), valid - 1);

    psx_write_word(0x80000000u | (phys + 8), NOP);  // restores them
    uint32_t reval = 0;
    overlay_loader_get_counters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, &reval);
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 1);
    uint32_t reval_after = 0;
    overlay_loader_get_counters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, &reval_after);
    // Exactly one revalidation brings the function back, without registering it again.
    EXPECT_EQ(reval_after, reval + 1);
    EXPECT_EQ(overlay_loader_registered_count(), valid);
}

TEST(NativeDispatch, StoreIntoOwnRangeBlacklists)
{
    overlay_loader_mark_active();
    constexpr uint32_t phys = 0x130000;
    g_self_store = 0x80000000u | phys;
    ASSERT_GE(overlay_register_candidate(place_function(phys), native_self_store, 0, OVERLAY_TIER_GCC), 0);
    CPUState cpu{};
    uint32_t selfmod = overlay_loader_selfmod_count();
    int runs = g_runs;
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 1);  // the current call completes
    EXPECT_EQ(g_runs, runs + 1);
    EXPECT_EQ(overlay_loader_selfmod_count(), selfmod + 1);
    psx_write_word(0x80000000u | phys, ADDIU);  // even the original bytes do not bring it back
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 0);
    EXPECT_EQ(g_runs, runs + 1);
}

TEST(NativeDispatch, HigherTierFirstThenFallsBack)
{
    overlay_loader_mark_active();
    constexpr uint32_t phys = 0x140000;
    ManifestFunction f = place_function(phys);
    ManifestFunction stale = f;
    stale.crc ^= 1;  // the gcc build no longer matches RAM
    ASSERT_GE(overlay_register_candidate(f, native_body, 0, OVERLAY_TIER_TCC), 0);
    // Registration accepts a checksum that does not match RAM; the mismatch matters at dispatch,
    // where the lower tier gets its turn.
    ASSERT_GE(overlay_register_candidate(stale, native_self_store, 1, OVERLAY_TIER_GCC), 0);
    g_self_store = 0;
    CPUState cpu{};
    int runs = g_runs;
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 1);
    EXPECT_EQ(g_runs, runs + 1);
    EXPECT_EQ(cpu.pc, 0x80001234u);
}

TEST(NativeDispatch, SwitchAndBlockListKeepValidCodeInterpreted)
{
    overlay_loader_mark_active();
    constexpr uint32_t phys = 0x170000;
    ASSERT_GE(overlay_register_candidate(place_function(phys), native_body, 0, OVERLAY_TIER_GCC), 0);
    CPUState cpu{};
    int runs = g_runs;
    EXPECT_EQ(overlay_loader_set_native_exec(0), 0);
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 0);
    overlay_loader_set_native_exec(1);
    // The 0x80000000 form and the physical form of an address name the same entry.
    EXPECT_EQ(overlay_loader_native_block_add(0x80000000u | phys), 1);
    EXPECT_EQ(overlay_loader_native_block_add(phys), 1);  // already listed
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 0);
    // Only the dispatch made with the list in force counts; the earlier one was refused by the
    // switch. The absolute value relies on no block hit earlier in the process.
    EXPECT_EQ(overlay_loader_native_block_hits(), 1u);
    EXPECT_EQ(g_runs, runs);
    overlay_loader_native_block_clear();
    // Running again without a new registration shows that neither refusal invalidated the
    // function.
    EXPECT_EQ(overlay_loader_dispatch(&cpu, phys), 1);
}

TEST(NativeDispatch, UnregisteredAndMalformedAreRefused)
{
    overlay_loader_mark_active();
    CPUState cpu{};
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x150000), 0);
    EXPECT_EQ(overlay_loader_call_native(&cpu, 0x80150000), 0);
    ManifestFunction f = place_function(0x150000);
    // Six bytes is not a whole number of 4-byte instructions. The refused registration must also
    // leave no candidate behind, as the last check confirms.
    f.len[0] = 6;
    EXPECT_EQ(overlay_register_candidate(f, native_body, 0, OVERLAY_TIER_GCC), -1);
    EXPECT_EQ(overlay_loader_is_candidate(0x150000), 0);
}

}  // namespace
