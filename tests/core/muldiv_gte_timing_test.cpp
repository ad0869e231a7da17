/*
 * Checks the cycles charged for waiting on multiply, divide and GTE results. A test arms a ready
 * cycle in ctx, may let time pass, then measures how far a stall, a read or the next command moves
 * psx_cycle_count. The latencies themselves are checked as plain tables.
 */
#include "runtime_fixture.h"

namespace {

class MulDivGteTest : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        settle();
    }
};

TEST_F(MulDivGteTest, MultiplyLatencyAtOperandBoundaries)
{
    // The latency steps up at 0x800 and at 0x100000. The signed form measures a negative operand
    // by its complement, so 0x80000000 gives m = 0x7FFFFFFF and still takes 14.
    const struct {
        uint32_t rs;
        uint32_t unsigned_latency, signed_latency;
    } cases[] = {
        {0, 7, 7},
        {0x7FF, 7, 7},
        {0x800, 10, 10},
        {0xFFFFF, 10, 10},
        {0x100000, 14, 14},
        {0xFFFFFFFF, 14, 7},  // signed -1: m = 0
        {0xFFFFF800, 14, 7},  // signed -2048: m = 0x7FF
        {0xFFFFF7FF, 14, 10}, // signed -2049: m = 0x800
        {0x80000000, 14, 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(psx_mult_latency_u(c.rs), c.unsigned_latency) << std::hex << c.rs;
        EXPECT_EQ(psx_mult_latency_s(int32_t(c.rs)), c.signed_latency) << std::hex << c.rs;
    }
}

TEST_F(MulDivGteTest, MfloStallByRemainingTime)
{
    const struct {
        const char* name;
        uint32_t latency, elapsed;
        uint64_t charged;
    } cases[] = {
        {"ready already", 7, 7, 0},
        {"long past", 7, 100, 0},
        {"one cycle early is absorbed", 10, 9, 0},
        {"two cycles early waits two", 10, 8, 2},
        {"right after a divide", 37, 0, 37},
    };
    // The charge follows latency minus elapsed: 10 - 9 leaves one cycle, which is free, while 10 -
    // 8 leaves two, and both are charged.
    for (const auto& c : cases) {
        SetUp();
        psx_muldiv_set(&ctx, c.latency);
        psx_advance_cycles(c.elapsed);
        uint64_t start = psx_cycle_count;
        psx_muldiv_stall(&ctx);
        EXPECT_EQ(psx_cycle_count - start, c.charged) << c.name;
        // In the one-cycle case the clock stands still, so this holds only if the stall also pulls
        // the ready cycle back.
        EXPECT_LE(ctx.muldiv_ready_cycle, psx_cycle_count) << c.name;
    }
}

TEST_F(MulDivGteTest, MfloWaitOverlapsPendingLoad)
{
    ctx.ld_wait_reg = 8;
    ctx.ld_credit[8] = 3;
    psx_muldiv_set(&ctx, 5);
    uint64_t start = psx_cycle_count;
    // The wait uses up register 8's three credit cycles as it passes, so the total is 5, not 8.
    psx_muldiv_stall(&ctx);
    EXPECT_EQ(ctx.ld_credit[8], 0);
    EXPECT_EQ(psx_cycle_count - start, 5u);
}

TEST_F(MulDivGteTest, ReadyCycleIgnoresPendingBatch)
{
    ++g_psx_cyc_bb_defer;
    for (int i = 0; i < 10; ++i)
        psx_cyc_step(&ctx, 0);
    uint64_t start = psx_cycle_count;
    psx_muldiv_set(&ctx, 5);
    EXPECT_EQ(ctx.muldiv_ready_cycle, start + 5);
    // Folding the batch first would put the clock at start + 10, past the ready cycle, and the
    // five-cycle wait would be lost.
    psx_muldiv_stall(&ctx);
    EXPECT_EQ(psx_cycle_count, start + 10 + 5) << "the wait folds the batch in";
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    --g_psx_cyc_bb_defer;
}

TEST_F(MulDivGteTest, GteCommandLatencyTable)
{
    const struct {
        uint32_t opcode, latency;
    } cases[] = {{0x01, 14}, {0x06, 7}, {0x16, 43}, {0x30, 22}, {0x3F, 38},
                 {0x02, 0},  {0x3C, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(psx_gte_cmd_latency(0x4A000000 | c.opcode), c.latency) << c.opcode;
}

TEST_F(MulDivGteTest, BackToBackGteCommandsWaitForThePrevious)
{
    uint64_t start = psx_cycle_count;
    psx_gte_set(&ctx, psx_gte_cmd_latency(0x30)); // RTPT
    EXPECT_EQ(psx_cycle_count, start);
    EXPECT_EQ(ctx.gte_ready_cycle, start + 22);
    // Waits out the 22 cycles first, then counts its own 7 from the new clock.
    psx_gte_set(&ctx, psx_gte_cmd_latency(0x06)); // NCLIP
    EXPECT_EQ(psx_cycle_count, start + 22);
    EXPECT_EQ(ctx.gte_ready_cycle, start + 22 + 7);
    psx_gte_stall(&ctx);
    EXPECT_EQ(psx_cycle_count, start + 29);
}

TEST_F(MulDivGteTest, GteReadArmsMovedRegisterLikeALoad)
{
    psx_gte_set(&ctx, 4);
    psx_advance_cycles(1);
    uint64_t start = psx_cycle_count;
    // One of the four cycles has passed; the other three are charged and also become the
    // register's load latency, which the next step turns into credit.
    psx_gte_read(&ctx, 12);
    EXPECT_EQ(psx_cycle_count - start, 3u);
    EXPECT_EQ(ctx.ld_pending_latency, 3u);
    EXPECT_EQ(ctx.ld_pending_reg, 12);
    psx_cyc_step(&ctx, 0);
    EXPECT_EQ(ctx.ld_credit[12], 3);
    EXPECT_EQ(ctx.ld_wait_reg, 12);

    psx_gte_read(&ctx, 13);
    EXPECT_EQ(ctx.ld_pending_latency, 0u) << "result already ready";
}

} // namespace
