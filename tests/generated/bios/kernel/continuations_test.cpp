// Every continuation entry of the exception, system-call, heap, event and dispatch routines
// behaves as its parent entered at the resume address (ROM-image form in pc).
#include "kernel_core_rig.h"

#include <cstring>

namespace {

// One routine and the addresses inside it where execution can resume. Each resume address must
// have its own entry, distinct from the parent's, or the test stops there.
struct Family {
    uint32_t parent;
    std::vector<uint32_t> resumes;
};

// Parents and resume addresses in kernel RAM.
const Family FAMILIES[] = {
    {0x1F6C, {0x1F94, 0x1FA4, 0x1FC4, 0x1FCC, 0x1FD4, 0x1FDC, 0x1FE8, 0x1FF4, 0x1FFC}},
    {0x2020, {0x2024}},
    {0x2030, {0x2038}},
    {0x2044, {0x2050}},
    {0x2070, {0x2074}},
    {0x2088, {0x2090, 0x209C, 0x20BC, 0x20C4, 0x20CC, 0x20D4, 0x20E4, 0x20EC, 0x20F4, 0x20F8, 0x2100, 0x2108,
              0x2114, 0x2128, 0x2130, 0x2144, 0x2148, 0x215C, 0x2164, 0x2170, 0x2178, 0x218C, 0x2194, 0x219C,
              0x21A8}},
    {0x21B0, {0x21B8, 0x21C4, 0x21D8, 0x21DC, 0x21E4, 0x21F8, 0x2200, 0x2208, 0x2214, 0x2220, 0x2234, 0x223C,
              0x2248, 0x2254, 0x225C, 0x2270, 0x2280, 0x229C, 0x22A8, 0x22C4, 0x22C8, 0x22D0, 0x22E4, 0x22F8,
              0x2300}},
    {0x2308, {0x2314, 0x231C, 0x2328, 0x2330, 0x2334, 0x2344, 0x235C, 0x2364, 0x2370, 0x237C, 0x2388, 0x2390,
              0x2398, 0x23A4, 0x23B4, 0x23C0, 0x23CC, 0x23D8, 0x23E4, 0x23F0, 0x23F8, 0x2400, 0x2414, 0x2420,
              0x2428, 0x242C, 0x2430, 0x2438, 0x2444, 0x2454, 0x2460, 0x2468, 0x2470, 0x2474, 0x2484, 0x2490,
              0x2494, 0x249C, 0x24B0, 0x24B8, 0x24C0, 0x24C8, 0x24D4, 0x24E0, 0x24EC, 0x2504, 0x2510, 0x2518}},
    {0x2520, {0x252C, 0x2540, 0x254C, 0x2564, 0x256C}},
    {0x2610, {0x263C, 0x2648, 0x2660, 0x2670, 0x2680, 0x2690, 0x26A0, 0x26A8, 0x26B0, 0x26B8, 0x26C8, 0x26D4}},
    {0x26E4, {0x26FC, 0x2708, 0x2710, 0x2720, 0x2730, 0x2740, 0x2750, 0x2754}},
    {0x275C, {0x2778}},
    {0x27AC, {0x27EC, 0x27F8}},
    {0x2810, {0x2814, 0x2818, 0x2914, 0x2924, 0x2934, 0x293C, 0x2944, 0x294C, 0x2954, 0x2964}},
    {0x296C, {0x2970}},
};

// Added to a kernel RAM address, this gives the form of pc the parents compare with: 0x1F94
// becomes 0xBFC1FF68.
constexpr uint32_t ROM_FORM = 0xBFC1DFD4;
constexpr uint32_t POOL = 0x10000, POOL_BYTES = 0x2000;

// Each comparison does the same thing twice: clear RAM, plant the same seed, run. The first run
// copies its RAM to ram_after and the second leaves its own in place, so same_ram is meaningful
// only after a run with keep set followed by one without.
class ExceptionHeapContinuationsTest : public KernelCoreRig {
protected:
    // Registers and memory whose words are aligned addresses inside a pool, so that every
    // pointer the routines follow stays in RAM; a word in the pool points further up, so that
    // every walk ends.
    void plant(uint32_t seed)
    {
        // The modulus picks one of 0x400 eight-byte slots, giving 0x80010000 to 0x80011FF8. The
        // multiplier is odd and 0x400 is a power of two, so indices that differ modulo 0x400 get
        // different slots, and no two registers filled below share an address.
        auto pool_word = [&](uint32_t k) { return 0x80000000 | (POOL + ((k * 0x9E3779B1u + seed) % (POOL_BYTES / 8)) * 8); };
        for (uint32_t a = 0; a < POOL_BYTES; a += 4) {
            // Links climb 8 to 40 bytes at a time; those that would leave the pool, and those
            // where a + seed is a multiple of 11, hold 0x6538 instead. With seed 1, offset 0 holds
            // 0x10010 and offset 32 holds 0x6538.
            const uint32_t up = POOL + a + 8 * (1 + (a * 7 + seed) % 5);
            poke(POOL + a, up < POOL + POOL_BYTES && (a + seed) % 11 != 0 ? up : 0x6538);
        }
        // A resumed entry starts partway through its routine, so whatever it loads back from the
        // stack was not saved in this run and has to be planted.
        for (uint32_t a = STACK - 0x100; a < STACK + 0x100; a += 4)
            poke(a, pool_word(a));
        for (uint32_t w : {0x100u, 0x108u, 0x120u, 0x4B84u, 0x4BF8u, 0x6540u, 0x6544u})
            poke(w, pool_word(w));
        poke(0x124, 0x70);
        for (uint32_t r = 1; r < 32; ++r)
            ctx.gpr[r] = pool_word(r * 3);
        // Must follow the loop, which gave register 29 a pool address as well.
        ctx.gpr[29] = STACK;
        ctx.hi = 0x11;
        ctx.lo = 0x22;
        ctx.cop0[COP0_SR] = 0x40C;
        ctx.cop0[COP0_CAUSE] = 0x20;
        ctx.cop0[COP0_EPC] = pool_word(99);
    }

    struct State {
        CPUState ctx;
        uint32_t entry_note;
    };

    // Runs one routine invocation; the RAM it leaves is kept in ram_after when keep is set.
    State run_once(GuestRoutine routine, uint32_t pc, bool keep)
    {
        ctx.pc = pc;
        g_psx_last_fn_entry = 0;
        routine(&ctx);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        if (keep)
            ram_after.assign(g_psx_ram, g_psx_ram + 0x200000);
        return {ctx, g_psx_last_fn_entry};
    }
    bool same_ram() const { return std::memcmp(ram_after.data(), g_psx_ram, 0x200000) == 0; }

    std::vector<uint8_t> ram_after;
};

TEST_F(ExceptionHeapContinuationsTest, EachEntryBehavesAsItsParentAtTheResumeAddress)
{
    size_t entries = 0;
    for (const Family& f : FAMILIES) {
        GuestRoutine parent = routine_at(f.parent);
        ASSERT_NE(parent, nullptr) << std::hex << f.parent;
        for (uint32_t resume : f.resumes) {
            GuestRoutine entry = routine_at(resume);
            ASSERT_NE(entry, nullptr) << std::hex << resume;
            ASSERT_NE(entry, parent);
            for (uint32_t seed : {1u, 2u}) {
                std::memset(g_psx_ram, 0, 0x200000);
                plant(seed * 0x101 + resume);
                const CPUState start = ctx;
                // With pc 0 the choice of entry alone decides where execution begins; the parent's
                // run below gets the same place through pc.
                const State a = run_once(entry, 0, true);
                std::memset(g_psx_ram, 0, 0x200000);
                plant(seed * 0x101 + resume);
                // plant sets only part of the CPU state, so this copy undoes what the first run
                // left in the rest.
                ctx = start;
                const State b = run_once(parent, resume + ROM_FORM, false);
                EXPECT_EQ(a.entry_note, f.parent) << std::hex << resume;
                EXPECT_EQ(std::memcmp(a.ctx.gpr, b.ctx.gpr, sizeof a.ctx.gpr), 0) << std::hex << resume;
                EXPECT_EQ(a.ctx.pc, b.ctx.pc) << std::hex << resume;
                // Equal pcs alone would also pass if both runs left the field at 0.
                EXPECT_NE(a.ctx.pc, 0u) << std::hex << resume;
                EXPECT_EQ(a.ctx.hi, b.ctx.hi);
                EXPECT_EQ(a.ctx.lo, b.ctx.lo);
                EXPECT_EQ(a.ctx.cop0[COP0_SR], b.ctx.cop0[COP0_SR]);
                EXPECT_TRUE(same_ram()) << std::hex << resume;
            }
            ++entries;
        }
    }
    // Counts resume addresses, not runs, since the increment follows both seeds. Adding or
    // removing a table entry means changing this number.
    EXPECT_EQ(entries, 150u);
}

// The parent entered with a next PC that is none of its resume addresses starts at its entry,
// and the field is cleared either way.
TEST_F(ExceptionHeapContinuationsTest, AnUnknownResumeAddressStartsTheParent)
{
    for (const Family& f : FAMILIES) {
        GuestRoutine parent = routine_at(f.parent);
        std::memset(g_psx_ram, 0, 0x200000);
        plant(f.parent);
        const CPUState start = ctx;
        const State a = run_once(parent, 0, true);
        std::memset(g_psx_ram, 0, 0x200000);
        plant(f.parent);
        ctx = start;
        // The listed resume addresses are multiples of 4, so the extra 2 matches none of them:
        // 0x1F6C gives 0xBFC1FF42.
        const State b = run_once(parent, f.parent + ROM_FORM + 2, false);
        EXPECT_EQ(std::memcmp(a.ctx.gpr, b.ctx.gpr, sizeof a.ctx.gpr), 0) << std::hex << f.parent;
        EXPECT_EQ(a.ctx.pc, b.ctx.pc) << std::hex << f.parent;
        EXPECT_EQ(b.entry_note, f.parent);
        EXPECT_TRUE(same_ram()) << std::hex << f.parent;
    }
}

} // namespace
