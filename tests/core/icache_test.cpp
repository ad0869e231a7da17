#include "runtime_fixture.h"

#include "core/routine_contract.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

class IcacheTest : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        settle();
    }

    uint64_t fetch(uint32_t pc)
    {
        uint64_t start = psx_get_cycle_count();
        psx_icache_fetch(&ctx, pc);
        return psx_get_cycle_count() - start;
    }
};

TEST_F(IcacheTest, LineRefillFromFetchedWord)
{
    const struct {
        uint32_t pc;
        uint64_t charge;
    } sequence[] = {
        {0x80010004, 6}, // miss: refill words 1-3
        {0x80010008, 0}, {0x8001000C, 0},
        {0x80010000, 7}, // word 0 was left invalid
        {0x80010004, 0},
        {0x80011004, 6}, // same line 0, other tag
        {0x80010004, 6},
        {0x0001000C, 4}, // KUSEG alias is a different tag
        {0xBFC00000, 4}, {0xBFC00000, 4}, // uncached: every fetch pays
    };
    for (const auto& s : sequence)
        EXPECT_EQ(fetch(s.pc), s.charge) << std::hex << s.pc;
}

TEST_F(IcacheTest, UncachedFetchLeavesTags)
{
    fetch(0x80000000);
    uint32_t before = g_psx_icache_tv[0];
    fetch(0xA0000000);
    EXPECT_EQ(g_psx_icache_tv[0], before);
}

TEST_F(IcacheTest, SwitchOffChargesNothing)
{
    setenv("PSX_ICACHE", "0", 1);
    reset_switches();
    psx_icache_reset();
    EXPECT_EQ(fetch(0x80010004), 0u);
    EXPECT_EQ(fetch(0xBFC00000), 0u);
    EXPECT_EQ(g_psx_icache_tv[(0x80010004 >> 2) & 0x3FF], 1u);
    EXPECT_EQ(psx_icache_enabled(), 0);
}

TEST_F(IcacheTest, MissEndsLoadOverlapHitKeepsIt)
{
    fetch(0x80020000);
    ctx.ld_wait_reg = 8;
    ctx.ld_credit[8] = 4;
    fetch(0x80020004);
    EXPECT_EQ(ctx.ld_credit[8], 4) << "hit";
    EXPECT_EQ(ctx.ld_wait_reg, 8);
    fetch(0x80020010);
    EXPECT_EQ(ctx.ld_credit[8], 0) << "miss";
    EXPECT_EQ(ctx.ld_wait_reg, 0);
}

TEST_F(IcacheTest, LockstepReplaySuppliesTiming)
{
    g_ls_replay_active = 1;
    EXPECT_EQ(fetch(0x80030000), 0u);
    g_ls_replay_active = 0;
    EXPECT_EQ(fetch(0x80030000), 7u);
}

TEST_F(IcacheTest, ShadowRecordReplayRestore)
{
    EXPECT_EQ(psx_icache_shadow_replay_begin(), 0) << "nothing recorded";
    fetch(0x80040000);
    ASSERT_EQ(psx_icache_shadow_record_begin(), 1);
    EXPECT_EQ(psx_icache_shadow_record_begin(), 0);
    fetch(0x80050000); // reference run evicts line 0
    ASSERT_EQ(psx_icache_shadow_replay_begin(), 1);
    EXPECT_EQ(fetch(0x80040000), 0u) << "replay starts from the recorded state";
    psx_icache_shadow_replay_end();
    EXPECT_EQ(fetch(0x80050000), 0u) << "state of the reference run is back";

    ASSERT_EQ(psx_icache_shadow_record_begin(), 1);
    fetch(0x80060000);
    psx_icache_shadow_abort();
    EXPECT_EQ(fetch(0x80060000), 0u) << "abort in state 1 keeps the tags";
    EXPECT_EQ(psx_icache_shadow_replay_begin(), 0);
}

// A routine's line fetch skips the full fetch only where it would do nothing: the clock, the
// tags and the load overlap come out as the full fetch leaves them, the cache on or off, in a
// lockstep replay and after a switch reset with lines filled.
TEST_F(IcacheTest, ARoutinesLineFetchLeavesWhatTheFullFetchLeaves)
{
    constexpr uint32_t FILLED = 0x80070000, OTHER = 0x80071000, UNCACHED = 0xBFC00100;
    enum class State { On, OffWithLinesFilled, SwitchUnread, Replay };
    for (State state : {State::On, State::OffWithLinesFilled, State::SwitchUnread, State::Replay}) {
        // The fill leaves word 0 of the line invalid.
        for (uint32_t pc : {FILLED, FILLED + 8, OTHER, UNCACHED}) {
            SCOPED_TRACE(testing::Message() << int(state) << " " << std::hex << pc);
            unsetenv("PSX_ICACHE");
            reset_switches();
            psx_icache_reset();
            fetch(FILLED + 4);
            if (state != State::On) {
                setenv("PSX_ICACHE", "0", 1);
                reset_switches();
            }
            if (state == State::OffWithLinesFilled)
                fetch(OTHER + 0x10); // the miss reads the switch: off
            g_ls_replay_active = state == State::Replay;
            ctx.ld_wait_reg = 8;
            ctx.ld_credit[8] = 3;
            const std::vector<uint32_t> tags(std::begin(g_psx_icache_tv), std::end(g_psx_icache_tv));
            const uint64_t full = fetch(pc);
            const std::vector<uint32_t> full_tags(std::begin(g_psx_icache_tv), std::end(g_psx_icache_tv));
            const uint32_t full_wait = ctx.ld_wait_reg, full_credit = ctx.ld_credit[8];

            std::copy(tags.begin(), tags.end(), g_psx_icache_tv);
            if (state == State::SwitchUnread)
                reset_switches();
            ctx.ld_wait_reg = 8;
            ctx.ld_credit[8] = 3;
            const uint64_t start = psx_get_cycle_count();
            psx_icache_line(&ctx, pc);
            EXPECT_EQ(psx_get_cycle_count() - start, full);
            EXPECT_EQ(std::vector<uint32_t>(std::begin(g_psx_icache_tv), std::end(g_psx_icache_tv)), full_tags);
            EXPECT_EQ(ctx.ld_wait_reg, full_wait);
            EXPECT_EQ(ctx.ld_credit[8], full_credit);
            g_ls_replay_active = 0;
        }
    }
    unsetenv("PSX_ICACHE");
}

} // namespace
