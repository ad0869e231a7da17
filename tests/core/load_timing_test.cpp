/*
 * Checks how many cycles each kind of CPU load charges and what it leaves in the load scoreboard
 * kept in CPUState. A load pays one cycle for its own step plus a latency that depends on the
 * region, and leaves its target register pending. The next step turns that into credit, which
 * later instructions spend instead of cycles until one reads the target or another load starts.
 * The tests measure differences of the global cycle count around single calls, so the scoreboard
 * state left by one call decides what the next one costs.
 */
#include "runtime_fixture.h"

#include <functional>

namespace {

// Register masks carry one bit per register an instruction reads; this is bit 29, used as the base
// register of the loads so that it never matches a target.
constexpr uint32_t R_SP = 1u << 29;
constexpr uint32_t RAM_ADDR = 0x80001000;
constexpr uint32_t CDROM_STATUS = 0x1F801800;

using LoadFn = uint32_t (*)(CPUState*, uint32_t, uint32_t, uint32_t);

class LoadTimingTest : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        settle();
    }

    // Cycles a call charges, batch included.
    uint64_t cycles_of(const std::function<void()>& f)
    {
        uint64_t start = psx_get_cycle_count();
        f();
        return psx_get_cycle_count() - start;
    }

    // One instruction that reads the registers in mask. With the default of 0 it reads none, so it
    // cannot end a load's credit by touching the target.
    uint64_t step(uint32_t mask = 0)
    {
        return cycles_of([&] { psx_cyc_step(&ctx, mask); });
    }

    uint64_t load(LoadFn fn, uint32_t address, uint32_t rt)
    {
        return cycles_of([&] { fn(&ctx, address, rt, R_SP); });
    }
};

// These wrappers give the inline routines a plain LoadFn address, so they can be test parameters
// and ReturnsRamWord can tell them apart by pointer.
uint32_t inline_word(CPUState* c, uint32_t a, uint32_t rt, uint32_t m) { return psx_cyc_load_word(c, a, rt, m); }
uint32_t inline_half(CPUState* c, uint32_t a, uint32_t rt, uint32_t m) { return psx_cyc_load_half(c, a, rt, m); }

// The inline RAM path and the out-of-line path must agree on cycles and scoreboard.
class RamLoadPaths : public LoadTimingTest, public ::testing::WithParamInterface<LoadFn> {};

TEST_P(RamLoadPaths, BackToBackLoadsChargeSevenThenFive)
{
    LoadFn fn = GetParam();
    EXPECT_EQ(load(fn, RAM_ADDR, 8), 1u + 7u);
    // The second load follows directly, so its latency is 5 instead of 7, and that shorter latency
    // is also what stays pending for register 9.
    EXPECT_EQ(load(fn, RAM_ADDR + 4, 9), 1u + 5u);
    EXPECT_EQ(ctx.ld_credit[8], 0) << "the second load closes the first one's window";
    EXPECT_EQ(ctx.ld_pending_reg, 9);
    EXPECT_EQ(ctx.ld_pending_latency, 5u);
}

TEST_P(RamLoadPaths, FiveIndependentStepsRunOnCredit)
{
    LoadFn fn = GetParam();
    load(fn, RAM_ADDR, 8);
    EXPECT_EQ(step(), 1u) << "delay slot pays and arms the load";
    EXPECT_EQ(ctx.ld_credit[8], 5);
    EXPECT_EQ(ctx.ld_wait_reg, 8);
    // The steps read register 3, not the target 8, so each takes one of the five credits and
    // charges nothing. With the credit at 0, the next step costs its normal cycle again.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(step(1u << 3), 0u) << "independent step " << i;
    EXPECT_EQ(step(1u << 3), 1u) << "the sixth pays";
}

TEST_P(RamLoadPaths, ReaderOfTargetRunsOnOneCreditThenPays)
{
    LoadFn fn = GetParam();
    load(fn, RAM_ADDR, 8);
    step();
    // The reader itself still runs free on one credit, but it discards the other four, so the
    // steps after it pay in full.
    EXPECT_EQ(step(1u << 8), 0u);
    EXPECT_EQ(ctx.ld_credit[8], 0);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(step(), 1u);
}

TEST_P(RamLoadPaths, LoadIntoSameRegisterInDelaySlotGetsNoOverlap)
{
    LoadFn fn = GetParam();
    load(fn, RAM_ADDR, 8);
    // The new load targets the register that is still pending. It gets the shorter latency of 5,
    // but no credit for register 8 survives.
    EXPECT_EQ(load(fn, RAM_ADDR, 8), 1u + 5u);
    EXPECT_EQ(ctx.ld_credit[8], 0);
    EXPECT_EQ(ctx.ld_last_reg, 0);
}

TEST_P(RamLoadPaths, ReturnsRamWord)
{
    put_ram_word(0x1000, 0xCAFEF00D);
    LoadFn fn = GetParam();
    uint32_t width_mask = fn == psx_cyc_load_byte                               ? 0xFFu
                          : (fn == inline_half || fn == psx_cyc_load_half_slow) ? 0xFFFFu
                                                                                : 0xFFFFFFFFu;
    // Reads physical 0x1000 through KSEG1. Narrow loads give the low bytes of the little-endian
    // word without sign extension: 0x0D for a byte, and 0x0000F00D for a half although its top bit
    // is set.
    EXPECT_EQ(fn(&ctx, 0xA0001000, 8, 0), 0xCAFEF00Du & width_mask);
}

std::string path_name(const ::testing::TestParamInfo<LoadFn>& info)
{
    // Indexed by position, so the names must keep the order and number of the values in
    // INSTANTIATE_TEST_SUITE_P.
    static const char* const names[] = {"InlineWord", "SlowWord", "InlineHalf", "SlowHalf", "Byte"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(InlineAndSlow, RamLoadPaths,
                         ::testing::Values(inline_word, psx_cyc_load_word_slow, inline_half,
                                           psx_cyc_load_half_slow, psx_cyc_load_byte),
                         path_name);

struct RegionCase {
    const char* name;
    uint32_t address;
    LoadFn fn;
    const char* mmio_wait; // null: unset
    uint64_t charge;       // beyond the load's own step
};

TEST_F(LoadTimingTest, RegionLatencies)
{
    // With the MMIO wait off a CD-ROM read costs 4 at either width. The wait adds 24 for a word
    // and 6 for a byte, giving 28 and 10. KSEG0 and KSEG1 addresses cost the same as the physical
    // ones.
    const RegionCase cases[] = {
        {"RAM word", RAM_ADDR, psx_cyc_load_word_slow, nullptr, 7},
        {"scratchpad word", 0x1F800010, psx_cyc_load_word_slow, nullptr, 0},
        {"scratchpad byte", 0x9F8003FF, psx_cyc_load_byte, nullptr, 0},
        {"CD-ROM status word", CDROM_STATUS, psx_cyc_load_word_slow, nullptr, 28},
        {"CD-ROM status half", CDROM_STATUS, psx_cyc_load_half_slow, nullptr, 16},
        {"CD-ROM status byte", CDROM_STATUS, psx_cyc_load_byte, nullptr, 10},
        {"CD-ROM through KSEG1", 0xBF801800, psx_cyc_load_word_slow, nullptr, 28},
        {"CD-ROM word, no MMIO wait", CDROM_STATUS, psx_cyc_load_word_slow, "0", 4},
        {"CD-ROM byte, no MMIO wait", CDROM_STATUS, psx_cyc_load_byte, "0", 4},
        {"SPU word", 0x1F801C00, psx_cyc_load_word_slow, nullptr, 40},
        {"SPU half", 0x1F801DAA, psx_cyc_load_half_slow, nullptr, 20},
        {"GPU status", 0x1F801814, psx_cyc_load_word_slow, nullptr, 5},
        {"I_STAT", 0x1F801070, psx_cyc_load_word_slow, nullptr, 5},
        {"root counter", 0x1F801120, psx_cyc_load_word_slow, nullptr, 5},
        {"other I/O", 0x1F802041, psx_cyc_load_byte, nullptr, 4},
        {"BIOS ROM", 0xBFC00000, psx_cyc_load_word_slow, nullptr, 4},
        {"cache control", 0xFFFE0130, psx_cyc_load_word_slow, nullptr, 4},
    };
    for (const RegionCase& c : cases) {
        // Starts each case from a fresh state; a load still pending from the case before would
        // shorten the latency, as in the back-to-back test.
        SetUp();
        if (c.mmio_wait)
            setenv("PSX_MMIO_WAIT", c.mmio_wait, 1);
        EXPECT_EQ(load(c.fn, c.address, 8), 1 + c.charge) << c.name;
        EXPECT_EQ(ctx.ld_pending_reg, 8) << c.name;
        // A scratchpad load still registers its target as pending, only with no latency to
        // overlap.
        if (c.charge == 0) {
            EXPECT_EQ(ctx.ld_pending_latency, 0u) << c.name;
        }
        unsetenv("PSX_MMIO_WAIT");
        reset_switches();
    }
}

TEST_F(LoadTimingTest, Lwc2Latencies)
{
    // Here charge is the whole cost, because psx_cyc_lwc2_read adds no cycle for the instruction's
    // own step. RAM costs 6 where a word load has a latency of 7, and CD-ROM 27 against 28.
    const struct {
        const char* name;
        uint32_t address;
        bool after_load;
        uint64_t charge;
    } cases[] = {
        {"RAM", RAM_ADDR, false, 6},
        {"RAM right after a load", RAM_ADDR, true, 4},
        {"CD-ROM", CDROM_STATUS, false, 27},
        {"scratchpad", 0x1F800000, false, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.after_load)
            ctx.ld_last_reg = 8;
        // Puts credit on register 5 beforehand to show that the read closes an open window. The
        // loaded word goes to the coprocessor, so no general register becomes pending.
        ctx.ld_wait_reg = 5;
        ctx.ld_credit[5] = 3;
        EXPECT_EQ(cycles_of([&] { psx_cyc_lwc2_read(&ctx, c.address); }), c.charge) << c.name;
        EXPECT_EQ(ctx.ld_credit[5], 0) << c.name;
        EXPECT_EQ(ctx.ld_wait_reg, 0) << c.name;
        EXPECT_EQ(ctx.ld_pending_reg, LD_NO_REG) << c.name;
    }
}

TEST_F(LoadTimingTest, Lwc2AssemblesUnalignedRamWord)
{
    const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(g_psx_ram + 0x2001, bytes, sizeof bytes);
    // Starts at the odd address, so the little-endian result takes the first four bytes and leaves
    // 0x55 out.
    EXPECT_EQ(psx_cyc_lwc2_read(&ctx, 0x80002001), 0x44332211u);
}

TEST_F(LoadTimingTest, LoadDelayOffOnlyReads)
{
    setenv("PSX_LOAD_DELAY", "0", 1);
    put_ram_word(0x1000, 0x12345678);
    EXPECT_EQ(psx_load_delay_enabled(), 0);
    uint64_t start = psx_get_cycle_count();
    EXPECT_EQ(psx_cyc_load_word(&ctx, RAM_ADDR, 8, R_SP), 0x12345678u);
    EXPECT_EQ(psx_cyc_load_word_slow(&ctx, RAM_ADDR, 8, R_SP), 0x12345678u);
    EXPECT_EQ(psx_cyc_load_byte(&ctx, RAM_ADDR + 3, 8, R_SP), 0x12u);
    // With the switch off, not even the one cycle of the load's own step is charged.
    EXPECT_EQ(psx_get_cycle_count(), start);
    EXPECT_EQ(ctx.ld_pending_reg, LD_NO_REG);
}

TEST_F(LoadTimingTest, PollProofAddsToSlowRamLoadsOnly)
{
    setenv("PSX_POLL_PROOF", "3", 1);
    const struct {
        const char* name;
        LoadFn fn;
        uint32_t address;
        // The 3 added by the switch shows up only in RAM loads that go out of line. The inline
        // path, scratchpad and I/O keep their usual cost.
        uint64_t charge;
    } cases[] = {
        {"slow RAM word", psx_cyc_load_word_slow, RAM_ADDR, 1 + 7 + 3},
        {"RAM byte", psx_cyc_load_byte, RAM_ADDR, 1 + 7 + 3},
        {"inline RAM word", inline_word, RAM_ADDR, 1 + 7},
        {"scratchpad", psx_cyc_load_word_slow, 0x1F800000, 1},
        {"I/O", psx_cyc_load_word_slow, 0x1F801070, 1 + 5},
    };
    for (const auto& c : cases) {
        ctx.ld_pending_reg = LD_NO_REG;
        EXPECT_EQ(load(c.fn, c.address, 8), c.charge) << c.name;
    }
}

TEST_F(LoadTimingTest, LwlLwrMergeByAlignment)
{
    put_ram_word(0x3000, 0x44332211);
    const uint32_t old = 0xAABBCCDD;
    // Memory holds 11 22 33 44 from 0x3000 up. At offset 1, lwl puts 11 22 into the top half and
    // keeps CCDD, giving 0x2211CCDD; lwr puts 22 33 44 into the low three bytes and keeps AA,
    // giving 0xAA443322. The whole word is replaced at offset 3 for lwl and at offset 0 for lwr.
    const struct {
        uint32_t offset, lwl, lwr;
    } cases[] = {
        {0, 0x11BBCCDD, 0x44332211},
        {1, 0x2211CCDD, 0xAA443322},
        {2, 0x332211DD, 0xAABB4433},
        {3, 0x44332211, 0xAABBCC44},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(psx_lwl(&ctx, 0x80003000 + c.offset, old, 8, 0), c.lwl) << c.offset;
        EXPECT_EQ(psx_lwr(&ctx, 0x80003000 + c.offset, old, 8, 0), c.lwr) << c.offset;
    }
}

TEST_F(LoadTimingTest, LwlIsTimedAsAWordLoad)
{
    EXPECT_EQ(cycles_of([&] { psx_lwl(&ctx, RAM_ADDR + 3, 0, 8, R_SP); }), 1u + 7u);
    EXPECT_EQ(ctx.ld_pending_reg, 8);
}

} // namespace
