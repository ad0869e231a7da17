/*
 * Tests the program's entry code, from clearing the data area and setting the stack, global
 * pointer and heap up to the call of MAIN, and the CD start-up that runs if MAIN returns. The
 * words for the RAM top and the stack reserve are poked first, since the entry code derives the
 * stack pointer and heap size from them. MAIN is stubbed either to escape, which freezes the
 * registers for inspection, or to return.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

namespace {

using namespace routine_test;
using namespace boot;

class StartUpTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // Has to cover the clearing of the data area, and also ends the endless loop tested below
        // as RUNAWAY.
        cycle_budget = 20000000;
        stub(HEAP_INIT, {});
    }
};

struct HeapCase {
    uint32_t ram_top, reserve, size;
};

class StartUpHeapTest : public StartUpTest, public ::testing::WithParamInterface<HeapCase> {};

TEST_P(StartUpHeapTest, ClearsTheDataAreaAndSetsStackGpAndHeap)
{
    const HeapCase c = GetParam();
    text_word(RAM_TOP_WORD, c.ram_top);
    poke(STACK_RESERVE, c.reserve);
    // The pattern at CLEAR_END guards the limit, as clearing must stop just short of that word.
    for (uint32_t a : {CLEAR_FIRST, 0x8007C370u, 0x80090000u, CLEAR_END - 4, CLEAR_END})
        poke(a, 0xA5A5A5A5);
    stub(MAIN, {{}, {}, {}, true});
    snapshot_ram();
    ASSERT_EQ(call(START), Outcome::ESCAPED);

    ASSERT_EQ(count(HEAP_INIT), 1u);
    EXPECT_EQ(calls_to(HEAP_INIT)[0].a[0], 0x800A082Cu);
    EXPECT_EQ(calls_to(HEAP_INIT)[0].a[1], c.size);
    EXPECT_EQ(calls_to(HEAP_INIT)[0].ra, 0x80012BC4u);
    // The poked top is a physical address. Setting bit 31 moves it into the cached KSEG0 segment,
    // so 0x001FFF00 becomes 0x801FFF00.
    EXPECT_EQ(calls_to(HEAP_INIT)[0].sp, c.ram_top | 0x80000000u);
    ASSERT_EQ(count(MAIN), 1u);
    EXPECT_EQ(calls_to(MAIN)[0].ra, MAIN_RETURN);
    EXPECT_EQ(ctx.gpr[psx::GP], GAME_GP);
    EXPECT_EQ(ctx.gpr[psx::SP], c.ram_top | 0x80000000u);
    EXPECT_EQ(ctx.gpr[psx::FP], c.ram_top | 0x80000000u);

    // This word lies inside the cleared area, so it must be stored after the clearing or it would
    // read as zero.
    EXPECT_EQ(peek(CLEAR_FIRST), STOP);  // the return address into the BIOS
    for (uint32_t a = CLEAR_FIRST + 4; a < CLEAR_END; a += 4)
        if (peek(a) != 0)
            FAIL() << std::hex << a;
    EXPECT_EQ(peek(CLEAR_END), 0xA5A5A5A5u);
    expect_only_changed({{CLEAR_FIRST, CLEAR_END - CLEAR_FIRST}});
}

// The size is top minus reserve minus 0xA0828, so the first case gives 0x1576D8. The last one is
// taken modulo 2^32 and gives 0xFFF5E7D8.
INSTANTIATE_TEST_SUITE_P(Heap, StartUpHeapTest,
                         ::testing::Values(HeapCase{0x001FFF00, 0x8000, 0x001FFF00 - 0x8000 - 0x000A0828},
                                           HeapCase{0x00200000, 0, 0x00200000 - 0x000A0828},
                                           // wraps below zero
                                           HeapCase{0x00001000, 0x2000, 0x00001000u - 0x2000u - 0x000A0828u}));

TEST_F(StartUpTest, AReturningMainRepeatsTheCdStartUpWithoutEnd)
{
    text_word(RAM_TOP_WORD, 0x001FFF00);
    stub(MAIN, {});
    stub_result(CD_INIT, 1);
    stub(CD_TRACE_LEVEL, {});
    ASSERT_EQ(call(START), Outcome::RUNAWAY);
    ASSERT_GE(count(CD_INIT), 2u);
    // MAIN is not entered again; what repeats is the CD start-up, with the same return address at
    // each trace-level call.
    EXPECT_EQ(count(MAIN), 1u);
    EXPECT_EQ(count(PRINT), 0u);
    for (const Call& c : calls_to(CD_TRACE_LEVEL)) {
        EXPECT_EQ(c.a[0], 0u);
        EXPECT_EQ(c.ra, 0x80012C14u);
    }
}

TEST_F(StartUpTest, CdStartUpPrintsWhenTheLibraryFails)
{
    for (uint32_t result : {0u, 1u}) {
        calls.clear();
        stub_result(CD_INIT, result);
        stub(PRINT, {});
        stub(CD_TRACE_LEVEL, {});
        ctx.gpr[psx::SP] = STACK;
        ASSERT_EQ(call(CD_START_UP), Outcome::RETURNED);
        ASSERT_EQ(count(PRINT), result == 0 ? 1u : 0u);
        if (result == 0) {
            EXPECT_EQ(calls_to(PRINT)[0].a[0], CD_INIT_FAILED_TEXT);
        }
        ASSERT_EQ(count(CD_TRACE_LEVEL), 1u);
        EXPECT_EQ(calls_to(CD_TRACE_LEVEL)[0].a[0], 0u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(peek(STACK - 8), STOP);  // ra saved at 16 in the 24-byte frame
    }
}

TEST_F(StartUpTest, TheEmptyRoutineChangesNothing)
{
    // r0 is hardwired to zero and r31 carries the return address, so both stay out of the
    // comparison.
    for (uint32_t r = 1; r < 31; ++r)
        ctx.gpr[r] = 0x1000 + r;
    ctx.gpr[psx::SP] = STACK;
    snapshot_ram();
    ASSERT_EQ(call(EMPTY), Outcome::RETURNED);
    for (uint32_t r = 1; r < 31; ++r)
        EXPECT_EQ(ctx.gpr[r], r == psx::SP ? STACK : 0x1000 + r) << r;
    expect_only_changed({});
}

} // namespace
