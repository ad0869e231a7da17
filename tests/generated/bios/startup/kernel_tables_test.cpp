// Kernel tables: the handler-chain table, the process block with its TCBs and the event table,
// each from a heap stubbed behind B0 function 0.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Tests run a table builder by its ROM address and check the low RAM words it publishes, the heap
// blocks it fills and its result. Memory comes from a stub that hands out blocks upward from HEAP,
// logs each request and can fail a chosen one. Heap and table words start with different marker
// values, so what a routine wrote can be told from what it left alone.
constexpr uint32_t HANDLER_TABLE = 0xBFC06A38, THREADS = 0xBFC06728, EVENTS = 0xBFC05578,
                   PRINT = 0xBFC04F64;
constexpr uint32_t HEAP = 0x80120000;

class KernelTables : public BootRig {
protected:
    uint32_t next = HEAP;
    std::vector<uint32_t> requests;
    int fail_at = -1; // the request number that gets 0

    void SetUp() override
    {
        BootRig::SetUp();
        returns(PRINT, 0);
        std::memset(g_psx_ram + (HEAP & 0x1FFFFF), 0xAA, 0x2000);
        by_number(0xB0, 0x00, [this](CPUState* c) {
            requests.push_back(c->gpr[4]);
            // The current request is already in the list, so its number is the size less one,
            // counted from 0. The default -1 matches no request, and a failed one does not move
            // next.
            if (int(requests.size()) - 1 == fail_at) {
                c->gpr[2] = 0;
                return;
            }
            c->gpr[2] = next;
            // Rounds to a multiple of 8 with at least 8 bytes spare, so blocks do not touch: 4
            // bytes take 16, which puts the next block at HEAP + 16.
            next += (c->gpr[4] + 15) & ~7u;
        });
        for (uint32_t a = 0x100; a < 0x128; a += 4)
            poke(a, 0xEEEEEEEE);
    }
};

TEST_F(KernelTables, OneProcessFourThreads)
{
    EXPECT_EQ(run_routine(THREADS, {1, 4, 0x33, 0x44}), Outcome::RETURNED);
    // The result is the total size in bytes: one process word of 4 and four TCBs of 192.
    EXPECT_EQ(ctx.gpr[2], 772u);
    EXPECT_EQ(requests, (std::vector<uint32_t>{4, 768}));
    EXPECT_EQ(peek(0x10C), 4u);
    EXPECT_EQ(peek(0x114), 768u);
    uint32_t process = peek(0x108), tcbs = peek(0x110);
    EXPECT_EQ(process, HEAP);
    EXPECT_EQ(tcbs, HEAP + 16);
    EXPECT_EQ(peek(process), tcbs);
    // The first TCB gets a different status from the others, which start at 0x1000.
    EXPECT_EQ(peek(tcbs), 0x4000u);
    for (uint32_t i = 1; i < 4; ++i)
        EXPECT_EQ(peek(tcbs + 192 * i), 0x1000u);
    EXPECT_EQ(peek(tcbs + 4), 0xAAAAAAAAu) << "the rest of a TCB is left as the heap gave it";
    auto prints = calls_to(PRINT);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].a[0], 0xBFC09A78u);
    EXPECT_EQ(prints[0].a[1], 4u);
    EXPECT_EQ(prints[0].a[2], 0x33u);
    EXPECT_EQ(prints[0].a[3], 0x44u);
}

TEST_F(KernelTables, ThreeProcessWordsOnlyTheFirstPointsAtTheFirstTcb)
{
    EXPECT_EQ(run_routine(THREADS, {3, 1}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 12u + 192u);
    uint32_t process = peek(0x108);
    EXPECT_EQ(peek(process), peek(0x110));
    // The heap held 0xAA bytes here, so the routine itself zeroes the process words after the
    // first.
    EXPECT_EQ(peek(process + 4), 0u);
    EXPECT_EQ(peek(process + 8), 0u);
}

TEST_F(KernelTables, ASecondAllocationFailingLeavesTheSizeWordsOnly)
{
    // Sizes are stored before the allocations and addresses only once both have succeeded, so a
    // failure leaves new sizes beside the old addresses.
    fail_at = 1;
    EXPECT_EQ(run_routine(THREADS, {1, 4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(peek(0x10C), 4u);
    EXPECT_EQ(peek(0x114), 768u);
    EXPECT_EQ(peek(0x108), 0xEEEEEEEEu);
    EXPECT_EQ(peek(0x110), 0xEEEEEEEEu);
}

// Mend: counts below 1 are refused after the message, before any allocation or table write.
TEST_F(KernelTables, CountsBelowOneAreRefusedBeforeAnyAllocation)
{
    // The counts are compared as signed: 0xFFFFFFFF is -1 and 0x80000000 is the most negative
    // value, so both are refused like 0.
    const uint32_t counts[][2] = {{1, 0}, {0, 4}, {1, 0xFFFFFFFF}, {0x80000000, 1}};
    for (const auto& c : counts) {
        requests.clear();
        log.clear();
        snapshot_ram();
        EXPECT_EQ(run_routine(THREADS, {c[0], c[1]}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0u);
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(calls_to(PRINT).size(), 1u);
        expect_only_changed({{STACK - 56, 56}});
    }
}

TEST_F(KernelTables, HandlerTableIsThirtyTwoZeroBytes)
{
    EXPECT_EQ(run_routine(HANDLER_TABLE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x100u);
    EXPECT_EQ(requests, (std::vector<uint32_t>{32}));
    EXPECT_EQ(peek(0x100), HEAP);
    EXPECT_EQ(peek(0x104), 32u);
    for (uint32_t i = 0; i < 32; i += 4)
        EXPECT_EQ(peek(HEAP + i), 0u);
    EXPECT_EQ(peek(HEAP + 32), 0xAAAAAAAAu);
    // The first run's request is still in the list, so the next one is number 1. Its failure must
    // leave the earlier table address in place.
    fail_at = 1;
    EXPECT_EQ(run_routine(HANDLER_TABLE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(peek(0x100), HEAP);
}

TEST_F(KernelTables, EventTableClearsEveryStatusWord)
{
    EXPECT_EQ(run_routine(EVENTS, {16}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 448u);
    EXPECT_EQ(requests, (std::vector<uint32_t>{448}));
    EXPECT_EQ(peek(0x120), HEAP);
    EXPECT_EQ(peek(0x124), 448u);
    // An event is 28 bytes with its status word at offset 4, and 16 of them make the 448 bytes.
    // Only that word is cleared; the first word keeps the heap's contents.
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(peek(HEAP + 28 * i + 4), 0u) << i;
        EXPECT_EQ(peek(HEAP + 28 * i), 0xAAAAAAAAu) << i;
    }
    EXPECT_EQ(peek(HEAP + 448 + 4), 0xAAAAAAAAu);
    EXPECT_EQ(calls_to(PRINT)[0].a[0], 0xBFC09810u);
    EXPECT_EQ(calls_to(PRINT)[0].a[1], 16u);
}

TEST_F(KernelTables, EventTableOfZeroIsPublishedEmpty)
{
    EXPECT_EQ(run_routine(EVENTS, {0}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(peek(0x124), 0u);
    // The result 0 looks the same as a failed allocation; the address and size words being written
    // is what tells them apart.
    EXPECT_EQ(peek(0x120), HEAP);
    EXPECT_EQ(peek(HEAP + 4), 0xAAAAAAAAu);
    EXPECT_EQ(calls_to(PRINT).size(), 1u);
}

TEST_F(KernelTables, EventTableWithoutMemoryKeepsTheWords)
{
    fail_at = 0;
    EXPECT_EQ(run_routine(EVENTS, {4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    // Here the size is stored only after the allocation succeeds, unlike the process and TCB
    // sizes, so both words keep their old values.
    EXPECT_EQ(peek(0x120), 0xEEEEEEEEu);
    EXPECT_EQ(peek(0x124), 0xEEEEEEEEu);
}

} // namespace
