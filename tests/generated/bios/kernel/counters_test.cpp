/*
 * Runs the kernel's counter routines against recorded I/O and compares the exact order, width and
 * address of register accesses, along with the interrupt mask and V0. Counters 0 to 2 have
 * hardware registers 0x10 bytes apart, while index 3 has only a mask bit and an acknowledge word.
 * The routines differ in how they treat an index: reading compares the full 32 bits, programming,
 * enabling, disabling and resetting use the low 16, and the acknowledge setter applies no limit.
 */
#include "irq_counter_fixture.h"

namespace kernel_irq_test {
namespace {

constexpr uint32_t INSTALL_COUNTERS = 0x1CE0;
constexpr uint32_t SET_COUNTER_ACK = 0x1D84;
constexpr uint32_t READ_COUNT = 0x1DA0;
constexpr uint32_t PROGRAM_COUNTER = 0x1DC4;
constexpr uint32_t ENABLE_COUNTER = 0x1E24;
constexpr uint32_t DISABLE_COUNTER = 0x1E58;
constexpr uint32_t RESET_COUNT = 0x1E8C;

constexpr uint32_t COUNT_REG = 0x1F801100, MODE_REG = 0x1F801104, TARGET_REG = 0x1F801108;
constexpr uint32_t COUNTER_STRIDE = 0x10;

using CountersTest = KernelIrqTest;

// Values are compared for writes only. A length mismatch returns from this helper but not from the
// calling test, which carries on.
void expect_io(const std::vector<RoutineTest::IoAccess>& got,
               const std::vector<RoutineTest::IoAccess>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "access " << i);
        EXPECT_EQ(got[i].write, want[i].write);
        EXPECT_EQ(got[i].size, want[i].size);
        EXPECT_EQ(got[i].address, want[i].address);
        if (want[i].write) {
            EXPECT_EQ(got[i].value, want[i].value);
        }
    }
}

// The records go in at the head one after another, so the chain reads in reverse order of
// insertion, with the record that was already there last.
TEST_F(CountersTest, TheInstallerStopsTheCountersAndLinksItsRecordsInOrder)
{
    constexpr uint32_t OLD_RECORD = 0x7100;
    constexpr uint32_t CALLER_S0 = 0x11110000, CALLER_S1 = 0x22220000, CALLER_S2 = 0x33330000;
    i_mask = ALL_LINES;
    poke(slot(1), OLD_RECORD);
    ctx.gpr[S0] = CALLER_S0;
    ctx.gpr[S1] = CALLER_S1;
    ctx.gpr[S2] = CALLER_S2;
    ASSERT_EQ(call2(INSTALL_COUNTERS, 1, 0), Outcome::RETURNED);

    // The constant clears bits 0, 4, 5 and 6, the lines of all four counters, and keeps the other
    // lines enabled.
    EXPECT_EQ(i_mask, ALL_LINES & 0xFFFFFF8E);
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(peek(COUNTER_ACK_TABLE + 4 * k), 1u);
    EXPECT_EQ(chain(1), (std::vector<uint32_t>{0x461C, 0x460C, 0x45FC, 0x45EC, OLD_RECORD}));

    // The mask is read and written once before any counter register is touched; then each counter
    // gets mode, target and count zeroed by halfword writes.
    std::vector<IoAccess> want = {{false, 4, I_MASK_REG, 0}, {true, 4, I_MASK_REG, ALL_LINES & 0xFFFFFF8E}};
    for (uint32_t n = 0; n < 3; ++n)
        for (uint32_t reg : {MODE_REG, TARGET_REG, COUNT_REG})
            want.push_back({true, 2, reg + COUNTER_STRIDE * n, 0});
    expect_io(io, want);

    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(ctx.gpr[S0], CALLER_S0);
    EXPECT_EQ(ctx.gpr[S1], CALLER_S1);
    EXPECT_EQ(ctx.gpr[S2], CALLER_S2);
    EXPECT_EQ(ctx.gpr[SP], STACK);
    EXPECT_EQ(peek(STACK), 1u);  // the priority, kept in the caller's argument slot
}

// Index 1 lands on 0x6500, so the table begins at 0x64FC and index 4 on 0x650C, past the four
// counter words.
TEST_F(CountersTest, TheSetterReturnsTheOldWordAndTakesAnyIndex)
{
    poke(0x6500, 7);
    ASSERT_EQ(call2(SET_COUNTER_ACK, 1, 9), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 7u);
    EXPECT_EQ(peek(0x6500), 9u);
    // Index 4 is the first word of the IRQ acknowledge table.
    poke(IRQ_ACK_TABLE, 3);
    ASSERT_EQ(call2(SET_COUNTER_ACK, 4, 0), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 3u);
    EXPECT_EQ(peek(IRQ_ACK_TABLE), 0u);
}

TEST_F(CountersTest, ReadReturnsTheCountZeroExtendedAndComparesAllBitsOfTheIndex)
{
    // The top bit of the halfword is set, so sign extension would show as 0xFFFFFEDC.
    seam_values(COUNT_REG + COUNTER_STRIDE * 2, {0xFEDC});
    struct Case {
        uint32_t index, v0;
        bool reads;
    };
    for (Case c : {Case{2, 0xFEDC, true}, Case{3, 0, false}, Case{0x10002, 0, false}, Case{0xFFFFFFFF, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << "index 0x" << c.index);
        io.clear();
        // A nonzero start value proves that the 0 for a rejected index is set by the routine.
        ctx.gpr[V0] = 0x5555;
        ASSERT_EQ(call2(READ_COUNT, c.index, 0), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], c.v0);
        EXPECT_EQ(io.size(), c.reads ? 1u : 0u);
    }
}

TEST_F(CountersTest, ProgrammingWritesModeZeroTargetThenTheComposedMode)
{
    struct Case {
        uint32_t index, flags, counter, mode;
    };
    // The mode starts at 0x48; flag 0x1000 adds 0x10, flag 0x10 adds 0x01 and flag 0x1 adds 0x100,
    // so 0x1011 gives 0x159. The last case sets every flag bit except those three and still gets
    // 0x48.
    const Case cases[] = {
        {0, 0, 0, 0x48},          {1, 0x1000, 1, 0x58},     {2, 0x10, 2, 0x49},
        {1, 0x1, 1, 0x148},       {0x10002, 0x1011, 2, 0x159}, {0, 0xFFFFEFEE, 0, 0x48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "index 0x" << c.index << " flags 0x" << c.flags);
        io.clear();
        ctx.gpr[A2] = c.flags;
        ASSERT_EQ(call2(PROGRAM_COUNTER, c.index, 0x12345), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 1u);
        const uint32_t base = COUNTER_STRIDE * c.counter;
        // The target keeps only the low 16 bits of 0x12345.
        expect_io(io, {{true, 2, MODE_REG + base, 0}, {true, 2, TARGET_REG + base, 0x2345},
                       {true, 2, MODE_REG + base, c.mode}});
    }
    io.clear();
    ASSERT_EQ(call2(PROGRAM_COUNTER, 3, 0x100), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_TRUE(io.empty());
}

TEST_F(CountersTest, EnableOrsTheMaskWordOfAnyIndexAndAnswersOneOnlyForCounters)
{
    struct Case {
        uint32_t index, bit, v0;
    };
    // Indices 3 and 4 still change the mask although the answer is 0, so V0 does not tell whether
    // the mask was touched.
    for (Case c : {Case{1, 0x20, 1}, Case{3, 0x01, 0}, Case{4, FIFTH_MASK_WORD, 0}, Case{0x10002, 0x40, 1}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << "index 0x" << c.index);
        i_mask = 0x100;
        ASSERT_EQ(call2(ENABLE_COUNTER, c.index, 0), Outcome::RETURNED);
        EXPECT_EQ(i_mask, 0x100 | c.bit);
        EXPECT_EQ(ctx.gpr[V0], c.v0);
    }
}

TEST_F(CountersTest, DisableClearsTheMaskWordAndAlwaysAnswersOne)
{
    for (uint32_t index : {0u, 3u, 4u, 0x10001u}) {
        SCOPED_TRACE(::testing::Message() << std::hex << "index 0x" << index);
        i_mask = ALL_LINES;
        ASSERT_EQ(call2(DISABLE_COUNTER, index, 0), Outcome::RETURNED);
        // The low halfword selects the word: 0x10001 clears 0x20, as index 1 would.
        const uint32_t words[] = {0x10, 0x20, 0x40, 0x01, FIFTH_MASK_WORD};
        EXPECT_EQ(i_mask, ALL_LINES & ~words[index & 0xFFFF]);
        EXPECT_EQ(ctx.gpr[V0], 1u);
    }
}

TEST_F(CountersTest, ResetClearsTheCountOfCountersZeroToTwoOnly)
{
    struct Case {
        uint32_t index;
        bool writes;
        uint32_t counter;
    };
    // 0x10000 counts as counter 0 because its upper half is ignored; index 3 writes nothing and
    // answers 0.
    for (Case c : {Case{1, true, 1}, Case{0x10000, true, 0}, Case{3, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << "index 0x" << c.index);
        io.clear();
        ASSERT_EQ(call2(RESET_COUNT, c.index, 0), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], c.writes ? 1u : 0u);
        if (c.writes) {
            expect_io(io, {{true, 2, COUNT_REG + COUNTER_STRIDE * c.counter, 0}});
        } else {
            EXPECT_TRUE(io.empty());
        }
    }
}

} // namespace
} // namespace kernel_irq_test
