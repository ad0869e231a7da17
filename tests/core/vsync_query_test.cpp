// Vsync-query accelerator on a synthetic layout: declines, the handled path's results,
// the site lists and the statistics.
#include "interpreter_fixture.h"

#include "core/vsync_query_internal.h"

#include <string>

namespace {

// Guest addresses in KSEG0; masking with 0x1FFFFF turns them into the RAM offsets that
// put_ram_word takes.
constexpr uint32_t FUNC = 0x80040000;
constexpr uint32_t COUNTER = 0x80090100;
constexpr uint32_t GPUSTAT_PTR = 0x80090104;
constexpr uint32_t TIMER1_PTR = 0x80090108;
constexpr uint32_t TIMER1_CACHE = 0x8009010C;
constexpr uint32_t CALLER_RA = 0x80012344;
constexpr uint32_t STACK = 0x801FFF00;

class VsyncQueryTest : public InterpreterTest {
protected:
    // Prepares a call that would be handled once configure() has run: A0 = -1 asks for the query,
    // and the two pointer words hold the addresses of the GPU status register and of timer 1.
    // Registers 16 and 17 get recognisable patterns so that a lost or swapped save shows.
    void SetUp() override
    {
        InterpreterTest::SetUp();
        psx_vsync_query_hle_reset_for_tests();
        put_ram_word(COUNTER & 0x1FFFFF, 1234);
        put_ram_word(GPUSTAT_PTR & 0x1FFFFF, 0x1F801814);
        put_ram_word(TIMER1_PTR & 0x1FFFFF, 0x1F801110);
        put_ram_word(TIMER1_CACHE & 0x1FFFFF, 77);
        ctx.gpr[mips::A0] = 0xFFFFFFFF;
        ctx.gpr[mips::RA] = CALLER_RA;
        ctx.gpr[mips::SP] = STACK;
        ctx.gpr[16] = 0x16161616;
        ctx.gpr[17] = 0x17171717;
    }
    void TearDown() override
    {
        // The accelerator's settings and counters outlive a test, so they are cleared here as well
        // as in SetUp.
        psx_vsync_query_hle_reset_for_tests();
        InterpreterTest::TearDown();
    }
    // Kept out of SetUp because the unconfigured state has a test of its own.
    static void configure() { psx_vsync_query_hle_configure(FUNC, COUNTER, GPUSTAT_PTR, TIMER1_PTR, TIMER1_CACHE); }
    static std::string stats()
    {
        char buf[1024];
        psx_vsync_query_hle_stats_json(buf, sizeof buf);
        return buf;
    }
};

// Without a configured layout neither the routine's address nor address 0 may match, and calls
// stays 0. The string also pins the defaults: the three enable switches are on and horizon_any is
// off.
TEST_F(VsyncQueryTest, UnconfiguredDeclinesWithoutCounting)
{
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, FUNC), 0);
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, 0), 0);
    EXPECT_EQ(stats(), "\"enabled\":1,\"horizon_enabled\":1,\"extra_horizon_enabled\":1,\"horizon_any\":0,\"calls\":0,"
                       "\"handled\":0,\"fallback_mode\":0,\"fallback_diagnostic\":0,\"fallback_layout\":0,"
                       "\"horizon_sites\":0,\"horizon_hits\":0,\"horizon_cycles\":0,\"extra_horizon_sites\":0,"
                       "\"extra_horizon_hits\":0,\"extra_horizon_cycles\":0");
}

TEST_F(VsyncQueryTest, DeclinesCountTheirReason)
{
    configure();
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, FUNC + 4), 0); // another routine: not counted
    // From here on each call has one thing wrong, and that is put right before the next, so each
    // adds to one reason only: a wrong argument, the accelerator switched off, precise mode, and a
    // pointer word that names another timer.
    ctx.gpr[mips::A0] = 0;
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, FUNC), 0);
    ctx.gpr[mips::A0] = 0xFFFFFFFF;
    psx_vsync_query_hle_set_enabled(0);
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, FUNC), 0);
    psx_vsync_query_hle_set_enabled(1);
    g_precise_mode = 1;
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, FUNC), 0);
    g_precise_mode = 0;
    // 0x1F801120 belongs to timer 2, so the pointer no longer fits the expected layout.
    put_ram_word(TIMER1_PTR & 0x1FFFFF, 0x1F801120);
    EXPECT_EQ(psx_vsync_query_hle_try(&ctx, FUNC), 0);
    std::string s = stats();
    // The trailing comma keeps a value such as 4 from matching 40. The reasons add up to the
    // calls: 2 + 1 + 1 = 4.
    for (const char* member : {"\"calls\":4,", "\"handled\":0,", "\"fallback_mode\":2,",
                               "\"fallback_diagnostic\":1,", "\"fallback_layout\":1,"})
        EXPECT_NE(s.find(member), std::string::npos) << member << " in " << s;
    // A declined call must leave the stack pointer alone, as the guest routine still has to run
    // from its first instruction.
    EXPECT_EQ(ctx.gpr[mips::SP], STACK);
}

TEST_F(VsyncQueryTest, HandledCallReturnsCounterAndKeepsSavedRegisters)
{
    configure();
    uint64_t before = psx_get_cycle_count();
    ASSERT_EQ(psx_vsync_query_hle_try(&ctx, FUNC), 1);
    EXPECT_EQ(ctx.pc, CALLER_RA);
    // Register 2 returns the counter word and register 3 the cached timer word, both planted in
    // SetUp.
    EXPECT_EQ(ctx.gpr[2], 1234u);
    EXPECT_EQ(ctx.gpr[3], 77u);
    EXPECT_EQ(ctx.gpr[16], 0x16161616u);
    EXPECT_EQ(ctx.gpr[17], 0x17171717u);
    EXPECT_EQ(ctx.gpr[mips::RA], CALLER_RA);
    EXPECT_EQ(ctx.gpr[mips::SP], STACK);
    // The handled path also leaves the routine's stack frame in memory: 32 bytes below the
    // caller's sp, with ra at +24 and registers 17 and 16 at +20 and +16. SP itself is back at
    // STACK by then.
    EXPECT_EQ(psx_read_word(STACK - 32 + 24), CALLER_RA);
    EXPECT_EQ(psx_read_word(STACK - 32 + 20), 0x17171717u);
    EXPECT_EQ(psx_read_word(STACK - 32 + 16), 0x16161616u);
    // 24 instructions, each at least one cycle.
    EXPECT_GE(psx_get_cycle_count() - before, 24u);
    EXPECT_NE(stats().find("\"handled\":1,"), std::string::npos);
    // Both start at 1 so that the zeros below prove the outputs were written.
    uint64_t hits = 1, cycles = 1;
    psx_vsync_query_hle_horizon_totals(&hits, &cycles);
    EXPECT_EQ(hits, 0u); // no CD-ROM load in progress
    EXPECT_EQ(cycles, 0u);
}

TEST_F(VsyncQueryTest, SiteListsKeepDistinctNonZeroAddressesUpToTheLimit)
{
    // Address 0 must not take a slot; if it did, the list would hold one real site fewer.
    psx_vsync_query_hle_add_event_horizon_site(0);
    // 49 addresses against a limit of 48: the first round fills the list and drops the last
    // address, and the second adds nothing because the others are already present.
    for (int round = 0; round < 2; ++round)
        for (uint32_t i = 0; i < 49; ++i)
            psx_vsync_query_hle_add_event_horizon_site(0x80010000 + 4 * i);
    psx_vsync_query_hle_add_extra_event_horizon_site(0x80020000);
    psx_vsync_query_hle_add_extra_event_horizon_site(0x80020000);
    std::string s = stats();
    EXPECT_NE(s.find("\"horizon_sites\":48,"), std::string::npos) << s;
    EXPECT_NE(s.find("\"extra_horizon_sites\":1,"), std::string::npos) << s;
}

TEST_F(VsyncQueryTest, SettersNormaliseAndJsonFitsSmallBuffers)
{
    // Any non-zero argument, negative ones included, becomes 1, and the setter returns the stored
    // value.
    EXPECT_EQ(psx_vsync_query_hle_set_horizon_enabled(7), 1);
    EXPECT_EQ(psx_vsync_query_hle_set_extra_horizon_enabled(0), 0);
    EXPECT_EQ(psx_vsync_query_hle_set_horizon_any(-1), 1);
    char small[8];
    int n = psx_vsync_query_hle_stats_json(small, sizeof small);
    // The result is the number of characters that fit, 7 plus the terminator in 8 bytes, and not
    // the full length that snprintf would return.
    EXPECT_EQ(n, 7);
    EXPECT_EQ(std::string(small), "\"enable");
    EXPECT_EQ(psx_vsync_query_hle_stats_json(nullptr, 0), 0);
}

} // namespace
