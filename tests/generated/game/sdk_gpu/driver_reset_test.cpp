/*
 * Checks how the GPU driver gives up on a stuck transfer and how it is reset. Arming stores a
 * deadline in vertical blanks and clears a poll counter; every later check compares both, and an
 * expired check prints a report, empties the queue and resets the DMA channel. The reset entry
 * picks a full, a soft or a queue-only reset from its mode and may probe the GPU type. Hardware
 * writes are logged, so their order can be compared as well as their values.
 */
#include "gpu_driver_rig.h"

namespace {

using namespace gpu_rig;
using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

class DriverTimeoutTest : public GpuDriverTest {
protected:
    // Fixes the vblank count before arming, so the deadline is always count + 240.
    void arm_at(uint32_t count)
    {
        vblank = count;
        run(ARM_TIMEOUT, {});
    }
};

TEST_F(DriverTimeoutTest, ArmSetsTheDeadlineAndClearsThePollCounter)
{
    poke(TIMEOUT_POLLS, 77);
    EXPECT_EQ(run(ARM_TIMEOUT, {}), 1240u);
    EXPECT_EQ(peek(TIMEOUT_DEADLINE), 1240u);
    EXPECT_EQ(peek(TIMEOUT_POLLS), 0u);
    EXPECT_EQ(calls_to(FRAME_SYNC).at(0).a[0], 0xFFFFFFFFu);
}

TEST_F(DriverTimeoutTest, ACheckAtTheDeadlinePassesAndOnePastExpires)
{
    arm_at(1000);
    vblank = 1240;
    // Equality still passes; only a count above the deadline expires.
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0u);
    EXPECT_EQ(peek(TIMEOUT_POLLS), 1u);
    vblank = 1241;
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0xFFFFFFFFu);
    // The counter is not advanced by a check that failed on the deadline.
    EXPECT_EQ(peek(TIMEOUT_POLLS), 1u);
    EXPECT_EQ(count(BIOS_PRINTF), 1u);
}

TEST_F(DriverTimeoutTest, TheDeadlineComparesSigned)
{
    // 0x7FFFFFF0 + 240 is 0x800000E0, negative as a signed number, so the current count is already
    // greater and the first check expires.
    arm_at(0x7FFFFFF0);  // deadline wraps negative
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0xFFFFFFFFu);
}

TEST_F(DriverTimeoutTest, ThePollCounterExpiresAbove0xF0000)
{
    arm_at(1000);
    // As after 983,040 checks: check 983,041 sees 0xF0000 and passes, the next one expires.
    poke(TIMEOUT_POLLS, 0xF0000);
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0u);
    EXPECT_EQ(peek(TIMEOUT_POLLS), 0xF0001u);
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0xFFFFFFFFu);
    // Unlike an expiry on the deadline, this one has already advanced the counter.
    EXPECT_EQ(peek(TIMEOUT_POLLS), 0xF0002u);
}

TEST_F(DriverTimeoutTest, ExpiryReportsThenEmptiesTheQueueAndResetsTheChannel)
{
    arm_at(1000);
    // Write index 7 and read index 2 leave five entries waiting, the number the report prints
    // first.
    set_queue(7, 2);
    poke(entry_at(2), 0x8006AE80);
    seam_values(GP1, {0x14802000});
    seam_values(DMA2_CHCR, {0x01000401});
    seam_values(DMA2_MADR, {0x00123456});
    // A non-zero mask shows the sequence: saved, set to 0 while the queue and channel are reset,
    // then restored.
    imask = 0x0D;
    vblank = 1300;
    snapshot_ram();
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0xFFFFFFFFu);
    const auto print = calls_to(BIOS_PRINTF);
    ASSERT_EQ(print.size(), 1u);
    EXPECT_EQ(print[0].a[0], TIMEOUT_FORMAT);
    EXPECT_EQ(print[0].a[1], 5u);
    EXPECT_EQ(print[0].a[2], 0x14802000u);
    EXPECT_EQ(print[0].a[3], 0x01000401u);
    EXPECT_EQ(print[0].stack[0], 0x00123456u);
    EXPECT_EQ(peek(QUEUE_WRITE), 0u);
    EXPECT_EQ(peek(QUEUE_READ), 0u);
    EXPECT_EQ(peek(RESET_MASK_SAVE), 0x0Du);
    EXPECT_EQ(mask_writes, (std::vector<uint32_t>{0, 0x0D}));
    EXPECT_EQ(imask, 0x0Du);
    const Writes w = io_writes();
    // The channel is stopped before the GPU is told to acknowledge its interrupt and drop its
    // command buffer. In DPCR only the enable bit for channel 2 is compared.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], (std::pair<uint32_t, uint32_t>{DMA2_CHCR, CHCR_STOP_LIST}));
    EXPECT_EQ(w[1].first, DPCR);
    EXPECT_NE(w[1].second & DPCR_DMA2_ENABLE, 0u);
    EXPECT_EQ(w[2], (std::pair<uint32_t, uint32_t>{GP1, GP1_ACK_IRQ}));
    EXPECT_EQ(w[3], (std::pair<uint32_t, uint32_t>{GP1, GP1_RESET_BUFFER}));
    // Entries and the parameter table stay; the stack frame holds the fifth print argument.
    expect_only_changed({{QUEUE_WRITE, 8}, {RESET_MASK_SAVE, 4}, {STACK - 32, 32}});
}

TEST_F(DriverTimeoutTest, ACheckAfterExpiryWithoutANewArmExpiresAgain)
{
    arm_at(1000);
    vblank = 1500;
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0xFFFFFFFFu);
    // The first expiry emptied the queue, so two new entries are added to give the second report
    // something to count. The old deadline still applies.
    set_queue(3, 1);
    EXPECT_EQ(run(CHECK_TIMEOUT, {}), 0xFFFFFFFFu);
    EXPECT_EQ(count(BIOS_PRINTF), 2u);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[1].a[1], 2u);
    EXPECT_EQ(peek(QUEUE_WRITE), 0u);
}

class DriverResetTest : public GpuDriverTest {
protected:
    // Plants a non-zero queue entry and parameter byte; only a full reset clears them, which is
    // how tables_cleared tells it from the others.
    void SetUp() override
    {
        GpuDriverTest::SetUp();
        set_queue(9, 4);
        poke(entry_at(4), 0x8006AE80);
        poke_byte(GP1_PARAMS + 3, 1);
    }
    bool tables_cleared() { return peek(entry_at(4)) == 0 && peek_byte(GP1_PARAMS + 3) == 0; }
};

TEST_F(DriverResetTest, ModesSelectByTheirLowThreeBits)
{
    // 13 & 7 is 5, so both rows expect the same. Modes 0 and 5 reset fully, 1 and 3 softly, 2 and
    // 7 just empty the queue, and of these only mode 0 probes the type.
    struct Case {
        uint32_t mode, result;
        bool full, soft, probe;
    } cases[] = {
        {13, 0, true, false, false}, {5, 0, true, false, false}, {1, 0, false, true, false},
        {3, 0, false, true, false},  {2, 0, false, false, false}, {7, 0, false, false, false},
        {0, 1, true, false, true},
    };
    for (const Case& c : cases) {
        // Run again for each case, because the previous reset emptied the queue and may have
        // cleared the tables.
        SetUp();
        io.clear();
        mask_writes.clear();
        seam_values(GP0, {2});  // the probe's type answer
        EXPECT_EQ(run(RESET_DRIVER, {c.mode}), c.result) << c.mode;
        EXPECT_EQ(peek(QUEUE_WRITE), 0u);
        EXPECT_EQ(peek(QUEUE_READ), 0u);
        EXPECT_EQ(mask_writes, (std::vector<uint32_t>{0, 0x0D})) << c.mode;
        EXPECT_EQ(tables_cleared(), c.full) << c.mode;
        Writes gp1;
        for (const auto& w : io_writes())
            if (w.first == GP1)
                gp1.push_back(w);
        Writes expected;
        if (c.full)
            expected.push_back({GP1, GP1_RESET});
        if (c.soft)
            expected = {{GP1, GP1_ACK_IRQ}, {GP1, GP1_RESET_BUFFER}};
        // GP1 0x10000007 asks the GPU for its version; the answer 2, read back through GP0, makes
        // the reset return 1.
        if (c.probe)
            expected.push_back({GP1, 0x10000007});
        EXPECT_EQ(expected, gp1) << c.mode;
        // Full and soft resets stop the DMA channel once; the other modes leave it alone.
        EXPECT_EQ(writes_to(DMA2_CHCR).size(), c.full || c.soft ? 1u : 0u) << c.mode;
    }
}

// Mode 8 resets like mode 0 but hands 8 to the probe, which then selects the type with GP1
// 0x09000001; the GPU emulation refuses that word, so GP1 is a RAM word here.
TEST_F(DriverResetTest, ModeEightPassesItsBitsToTheProbe)
{
    constexpr uint32_t GP1_SCRATCH = 0x80100100;
    poke(GP1_WORD, GP1_SCRATCH);
    seam_values(GP0, {2});
    // The low three bits are 0, so the tables are cleared, but the same probe answer of 2 now
    // gives result 2 instead of 1.
    EXPECT_EQ(run(RESET_DRIVER, {8}), 2u);
    EXPECT_EQ(peek(GP1_SCRATCH), 0x09000001u);
    EXPECT_TRUE(tables_cleared());
}

TEST_F(DriverResetTest, ByteFill)
{
    constexpr uint32_t AT = 0x80100000;
    poke_words(AT, {0x11111111, 0x22222222});
    snapshot_ram();
    // A length of 0 must write nothing at all.
    run(FILL_BYTES, {AT, 0x1FF, 0});
    expect_only_changed({});
    // Only the low byte of 0x1FF is stored. Five bytes from an odd address cover the upper three
    // of the first word and the lower two of the next.
    run(FILL_BYTES, {AT + 1, 0x1FF, 5});
    EXPECT_EQ(peek(AT), 0xFFFFFF11u);
    EXPECT_EQ(peek(AT + 4), 0x2222FFFFu);
    expect_only_changed({{AT + 1, 5}});
}

} // namespace
