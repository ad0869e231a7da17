/*
 * Runs the kernel's interrupt dispatcher against simulated status and mask registers and checks
 * which events it delivers and which lines it acknowledges. A pass visits eleven rows in a fixed
 * order; a row whose line is both pending and unmasked delivers its event, and then clears the
 * line only if its word in the acknowledge table is not 0. The last tests cover the installer,
 * which clears that table and links the default record, and the setter, which writes one word of
 * it.
 */
#include "irq_counter_fixture.h"

namespace kernel_irq_test {
namespace {

constexpr uint32_t DISPATCH = 0x16E4;
constexpr uint32_t INSTALL_IRQ_RECORD = 0x1CA0;
constexpr uint32_t SET_IRQ_ACK = 0x1CC8;
constexpr uint32_t IRQ_SPEC = 0x1000;

struct Source {
    uint32_t line, event_class, ack_word;
};

// In dispatch order.
constexpr Source SOURCES[] = {
    {2, 0xF0000003, 0x6514}, {9, 0xF0000009, 0x6530}, {1, 0xF0000002, 0x6510}, {10, 0xF000000A, 0x6534},
    {8, 0xF000000B, 0x652C}, {0, 0xF0000001, 0x650C}, {4, 0xF0000005, 0x651C}, {5, 0xF0000006, 0x6520},
    {6, 0xF0000006, 0x6524}, {7, 0xF0000008, 0x6528}, {3, 0xF0000004, 0x6518},
};

class InterruptDispatchTest : public KernelIrqTest {
protected:
    // The dispatcher must return 0 and give back the caller's stack pointer, s0 and return
    // address.
    void expect_frame_restored(uint32_t s0)
    {
        EXPECT_EQ(ctx.gpr[V0], 0u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(ctx.gpr[S0], s0);
        EXPECT_EQ(ctx.gpr[RA], STOP);
    }
};

TEST_F(InterruptDispatchTest, EachLineAloneGivesItsEventAndIsAcknowledgedOnlyWhenItsWordIsSet)
{
    constexpr uint32_t CALLER_S0 = 0x12345678;
    for (const Source& s : SOURCES) {
        // Any nonzero word counts as set, including one with only the top bit.
        for (uint32_t word : {0u, 1u, 0x80000000u}) {
            SCOPED_TRACE(::testing::Message() << "line " << s.line << " word " << word);
            calls.clear();
            i_mask = ALL_LINES;
            // A line left pending by the round with word 0 would otherwise be delivered again.
            i_stat = 0;
            psx_irq_raise(s.line, 0);
            poke(s.ack_word, word);
            ctx.gpr[S0] = CALLER_S0;
            ASSERT_EQ(call(DISPATCH), Outcome::RETURNED);
            EXPECT_EQ(events(), (std::vector<Event>{{s.event_class, IRQ_SPEC}}));
            EXPECT_EQ(i_stat, word ? 0u : 1u << s.line);
            expect_frame_restored(CALLER_S0);
            EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        }
    }
}

TEST_F(InterruptDispatchTest, AMaskedLineGivesNoEventAndStaysPending)
{
    // With every acknowledge word set, the line can stay pending only because the mask kept its
    // row from running.
    for (uint32_t i = 0; i < 11; ++i)
        poke(IRQ_ACK_TABLE + 4 * i, 1);
    i_mask = ALL_LINES & ~(1u << 2);
    psx_irq_raise(2, 0);
    ASSERT_EQ(call(DISPATCH), Outcome::RETURNED);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(i_stat, 1u << 2);
    EXPECT_EQ(ctx.gpr[V0], 0u);
}

TEST_F(InterruptDispatchTest, LinesRaisedInReverseOrderArriveInTableOrder)
{
    i_mask = ALL_LINES;
    for (uint32_t line = 11; line-- > 0;)
        psx_irq_raise(line, 0);
    ASSERT_EQ(call(DISPATCH), Outcome::RETURNED);
    std::vector<Event> expected;
    for (const Source& s : SOURCES)
        expected.push_back({s.event_class, IRQ_SPEC});
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(i_stat, ALL_LINES);  // no word set: every line stays pending
}

TEST_F(InterruptDispatchTest, ALineRaisedDuringThePassIsSeenByALaterRowOnly)
{
    // While the GPU event is delivered, CD-ROM (an earlier row) and DMA (the last row) rise.
    i_mask = ALL_LINES;
    psx_irq_raise(1, 0);
    Stub deliver;
    deliver.effect = [](CPUState& c) {
        // Raises the lines only once; the later DMA delivery must not raise them again.
        if (c.gpr[A0] == 0xF0000002) {
            psx_irq_raise(2, 0);
            psx_irq_raise(3, 0);
        }
    };
    stub(DELIVER_EVENT, deliver);
    poke(0x6518, 1);  // DMA acknowledged
    ASSERT_EQ(call(DISPATCH), Outcome::RETURNED);
    EXPECT_EQ(events(), (std::vector<Event>{{0xF0000002, IRQ_SPEC}, {0xF0000004, IRQ_SPEC}}));
    EXPECT_EQ(i_stat, (1u << 1) | (1u << 2));
}

TEST_F(InterruptDispatchTest, TheAcknowledgeReadsIStatAfreshAndClearsOnlyItsLine)
{
    // SPU (an earlier row) rises while root counter 0's event is delivered.
    i_mask = ALL_LINES;
    psx_irq_raise(4, 0);
    poke(0x651C, 1);
    Stub deliver;
    deliver.effect = [](CPUState&) { psx_irq_raise(9, 0); };
    stub(DELIVER_EVENT, deliver);
    ASSERT_EQ(call(DISPATCH), Outcome::RETURNED);
    // Writing 0 to a status bit clears it and writing 1 keeps it. A write based on the status read
    // before the delivery would have 0 in bit 9 and lose that line.
    EXPECT_EQ(i_stat, 1u << 9);
    size_t writes = 0;
    // Starts at 1 so that each write has an access before it, which must be the fresh status read.
    for (size_t i = 1; i < io.size(); ++i) {
        if (!io[i].write)
            continue;
        ++writes;
        EXPECT_EQ(io[i].address, I_STAT_REG);
        EXPECT_EQ(io[i].value, 1u << 9);
        EXPECT_FALSE(io[i - 1].write);
        EXPECT_EQ(io[i - 1].address, I_STAT_REG);
        EXPECT_EQ(io[i - 1].value, (1u << 9) | (1u << 4));
    }
    EXPECT_EQ(writes, 1u);
}

TEST_F(InterruptDispatchTest, EveryRowReadsTheMaskThenTheStatus)
{
    i_mask = ALL_LINES;
    ASSERT_EQ(call(DISPATCH), Outcome::RETURNED);
    // Eleven rows with two reads each; nothing is pending, so no acknowledge adds to them.
    ASSERT_EQ(io.size(), 22u);
    for (size_t i = 0; i < io.size(); i += 2) {
        EXPECT_EQ(io[i].address, I_MASK_REG);
        EXPECT_EQ(io[i + 1].address, I_STAT_REG);
        EXPECT_FALSE(io[i].write || io[i + 1].write);
    }
}

TEST_F(InterruptDispatchTest, TheInstallerClearsTheTableAndLinksTheDefaultRecord)
{
    constexpr uint32_t OLD_RECORD = 0x7100;
    // Fills one word on either side of the 44-byte table as well, to show that the clear stops at
    // its bounds.
    for (uint32_t a = IRQ_ACK_TABLE - 4; a < IRQ_ACK_TABLE + 48; a += 4)
        poke(a, 0xFFFFFFFF);
    // A record already in the chain must end up behind the new one, so the default record's link
    // is written too.
    poke(slot(2), OLD_RECORD);
    snapshot_ram();
    ASSERT_EQ(call2(INSTALL_IRQ_RECORD, 2, 0), Outcome::RETURNED);
    for (uint32_t a = IRQ_ACK_TABLE; a < IRQ_ACK_TABLE + 44; a += 4)
        EXPECT_EQ(peek(a), 0u) << std::hex << a;
    EXPECT_EQ(peek(IRQ_ACK_TABLE - 4), 0xFFFFFFFFu);
    EXPECT_EQ(peek(IRQ_ACK_TABLE + 44), 0xFFFFFFFFu);
    EXPECT_EQ(chain(2), (std::vector<uint32_t>{DEFAULT_IRQ_RECORD, OLD_RECORD}));
    EXPECT_EQ(ctx.gpr[V0], 0u);
    expect_only_changed({{IRQ_ACK_TABLE, 44}, {slot(2), 4}, {DEFAULT_IRQ_RECORD, 4}});

    // Afterwards every line is delivered and none acknowledged.
    i_mask = ALL_LINES;
    psx_irq_raise(0, 0);
    psx_irq_raise(3, 0);
    ASSERT_EQ(call(DISPATCH), Outcome::RETURNED);
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(i_stat, 1u | (1u << 3));
}

TEST_F(InterruptDispatchTest, TheSetterWritesAnyLineAndLeavesTheTableBase)
{
    ASSERT_EQ(call2(SET_IRQ_ACK, 3, 0x55), Outcome::RETURNED);
    EXPECT_EQ(peek(0x6518), 0x55u);
    EXPECT_EQ(ctx.gpr[V0], IRQ_ACK_TABLE);
    // Lines 13 and 14 reach the heap heads above the table.
    snapshot_ram();
    ASSERT_EQ(call2(SET_IRQ_ACK, 13, 0xAA), Outcome::RETURNED);
    // 0x650C + 4 * 13 = 0x6540.
    EXPECT_EQ(peek(0x6540), 0xAAu);
    expect_only_changed({{0x6540, 4}});
}

} // namespace
} // namespace kernel_irq_test
