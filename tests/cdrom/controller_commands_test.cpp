// CD-ROM controller registers and command set: port sequences with their
// response timing.
#include "controller_harness.h"

#include <gtest/gtest.h>

namespace {

using namespace harness;

constexpr uint32_t kStatus = 0x1F801800;
constexpr uint32_t kResp = 0x1F801801;
// Which register this address reaches depends on the index written to kStatus: the interrupt flags
// at index 1, the enable bits at index 0.
constexpr uint32_t kFlag = 0x1F801803;
// Cycles between a response being posted and its interrupt line rising. The flag itself can be
// read at once.
constexpr uint64_t kPresent = 5000;

class Controller : public ::testing::Test {
protected:
    void SetUp() override { boot(write_data_disc(dir_, "disc", 40)); }
    fixtures::TempDir dir_;
};

TEST_F(Controller, ResponsesReachLineTwoFiveThousandCyclesAfterPosting)
{
    const uint64_t t0 = now();
    command(0x01);
    EXPECT_EQ(irq_flag(), 3);
    EXPECT_EQ(run_to_raise(), t0 + kPresent);
    EXPECT_EQ(response(), std::vector<uint8_t>{0x02});
    EXPECT_EQ(read(kResp), 0) << "an empty response FIFO reads 0";
    write(kStatus, 1);
    // The low bits hold INT3 and the upper three bits read as ones.
    EXPECT_EQ(read(kFlag), 0xE3);
    write(kStatus, 0);
    EXPECT_EQ(read(kFlag), 0x1F) << "index 0 reads the enable register";
}

TEST_F(Controller, CommandWrittenWhileUnacknowledgedIsQueued)
{
    command(0x01);
    run_to(now() + 100);
    command(0x19, {0x20});
    EXPECT_EQ(read(kStatus) & 0x80, 0x80) << "busy while a command is queued";
    EXPECT_EQ(response(), std::vector<uint8_t>{0x02});
    // Runs well past the 5,000 cycles, so the time expected below can only be counted from the
    // acknowledge and not from when the command was queued.
    run_to(now() + 10000);
    const uint64_t at_ack = now();
    ack(); // the queued Test runs in the same write
    EXPECT_EQ(read(kStatus) & 0x80, 0);
    EXPECT_EQ(irq_flag(), 3);
    EXPECT_EQ(run_to_raise(), at_ack + kPresent);
    EXPECT_EQ(response(), (std::vector<uint8_t>{0x94, 0x09, 0x19, 0xC0}));
}

TEST_F(Controller, UnknownOpcodesAnswerWithOneErrorByte)
{
    for (uint8_t op : {0x00, 0x12, 0x1C, 0x1F, 0x55}) {
        command(op);
        EXPECT_EQ(irq_flag(), 5) << int(op);
        // 0x02 for the running motor plus 0x01 for the error.
        EXPECT_EQ(response(), std::vector<uint8_t>{0x03}) << int(op);
        ack();
    }
}

TEST_F(Controller, FirstResponsesOfSimpleCommands)
{
    // The rows share one controller and their order matters: Getparam (0x0F) returns the mode 0x21
    // and the filter 1, 2 set by the two rows before it.
    struct Case {
        uint8_t op;
        std::vector<uint8_t> params;
        uint8_t irq;
        std::vector<uint8_t> response;
    } cases[] = {
        {0x19, {0x04}, 3, {0x02}},
        {0x19, {}, 3, {0x02}},
        {0x0E, {0x21}, 3, {0x02}},
        {0x0D, {0x01, 0x02}, 3, {0x02}},
        {0x0F, {}, 3, {0x02, 0x21, 0x00, 0x01, 0x02}},
        {0x13, {}, 3, {0x02, 0x01, 0x01}},
        {0x14, {0x01}, 3, {0x02, 0x00, 0x02}},
        {0x14, {}, 3, {0x02, 0x00, 0x02}}, // 40 sectors + 150 -> 00:02
        {0x03, {0x01}, 5, {0x03, 0x10}},   // a data track does not play
        {0x07, {}, 5, {0x03, 0x20}},       // motor already on
    };
    for (const Case& c : cases) {
        command(c.op, c.params);
        EXPECT_EQ(irq_flag(), c.irq) << int(c.op);
        EXPECT_EQ(response(), c.response) << int(c.op);
        ack();
    }
}

TEST_F(Controller, SetlocConvertsBcdAndNeedsThreeBytes)
{
    command(0x02, {0x00, 0x02, 0x00});
    ack();
    EXPECT_EQ(cdrom_get_setloc_lba(), 0);
    command(0x02, {0x00, 0x03});
    ack();
    EXPECT_EQ(cdrom_get_setloc_lba(), 0) << "two bytes change nothing";
    command(0x02, {0x01, 0x00, 0x10});
    ack();
    // 01:00:10 is 4,510 frames, less the 150 of the lead-in offset, which gives 4,360. The last
    // byte counts as 10 and not 16 because it is BCD.
    EXPECT_EQ(cdrom_get_setloc_lba(), 4500 + 10 - 150);
}

TEST_F(Controller, SecondResponsesAndTheirDelays)
{
    struct Case {
        uint8_t op;
        uint64_t delay;
        uint8_t irq;
        size_t bytes;
    } cases[] = {
        {0x0A, 131072, 2, 1},   // Init
        {0x1A, 33868, 2, 8},    // GetID
        {0x09, 5000, 2, 1},     // Pause while idle
        {0x08, 30000, 2, 1},    // Stop
        {0x15, 1806336, 2, 1},  // SeekL to a far target
        {0x1E, 30000000, 2, 1}, // ReadTOC
    };
    // Places the target well away from the start, so that the SeekL row gets the long delay.
    setloc(1000);
    for (const Case& c : cases) {
        const uint64_t t0 = now();
        command(c.op);
        EXPECT_EQ(run_to_raise(), t0 + kPresent) << int(c.op);
        ack();
        // Both responses are timed from the command, not from the acknowledge. Pause is due at
        // 5,000 and, after its own 5,000 to the line, is raised at 10,000.
        EXPECT_EQ(run_to_raise(), t0 + c.delay + kPresent) << int(c.op);
        EXPECT_EQ(irq_flag(), c.irq) << int(c.op);
        EXPECT_EQ(response().size(), c.bytes) << int(c.op);
        ack();
    }
}

TEST_F(Controller, GetIdWithoutADiscIsAnError)
{
    boot("");
    EXPECT_EQ(cdrom_has_disc(), 0);
    command(0x01);
    EXPECT_EQ(response(), std::vector<uint8_t>{0x10});
    ack();
    command(0x1A);
    // GetID fails in its second response, after a normal first one; ReadN below is refused in its
    // first.
    ack();
    run_to_raise();
    EXPECT_EQ(irq_flag(), 5);
    EXPECT_EQ(response(), (std::vector<uint8_t>{0x18, 0x80}));
    ack();
    command(0x06);
    EXPECT_EQ(irq_flag(), 5);
}

TEST_F(Controller, NewCommandCancelsAnArmedSeek)
{
    command(0x15);
    ack();
    command(0x01);
    ack();
    // The window is longer than the 1,811,336 cycles a far seek needs, so a seek left armed would
    // be seen.
    EXPECT_EQ(run_to_raise(3000000), 0u) << "the seek's INT2 never comes";
}

TEST_F(Controller, AcknowledgeRunsADueSecondResponseAndTheQueueWaits)
{
    command(0x09); // Pause while idle: INT2 after 5,000
    // The INT2 has long been due, but the unacknowledged INT3 holds it back.
    run_to(now() + 20000);
    EXPECT_EQ(irq_flag(), 3);
    command(0x01); // queued behind the INT3
    write(kStatus, 1);
    // Clears the five flag bits. The due INT2 goes ahead of the queued command, which must wait
    // for one more acknowledge.
    write(kFlag, 0x1F);
    write(kStatus, 0);
    EXPECT_EQ(irq_flag(), 2) << "INT2 posted in the acknowledging write";
    EXPECT_EQ(read(kStatus) & 0x80, 0x80) << "the queued Getstat still waits";
    ack();
    EXPECT_EQ(irq_flag(), 3);
}

TEST_F(Controller, MaskedResponseIsNotRaised)
{
    write(kStatus, 1);
    // At index 1 this address is the enable register; 0 masks every interrupt source.
    write(0x1F801802, 0);
    write(kStatus, 0);
    command(0x01);
    EXPECT_EQ(run_to_raise(100000), 0u);
    // The response is still in the FIFO even though no line was raised, so a program that polls
    // can read it.
    EXPECT_EQ(read(kStatus) & 0x20, 0x20);
    const CdromTraceRecord* ring = nullptr;
    const uint64_t n = cdrom_debug_get_trace(&ring);
    bool masked = false;
    for (uint64_t i = 0; i < n; ++i)
        masked |= ring[i].kind == 0x66;
    EXPECT_TRUE(masked);
}

TEST_F(Controller, PauseWhileReadingTakesTheReadPositionIntoAccount)
{
    setloc(4500);
    command(0x06);
    ack();
    command(0x09);
    const uint64_t t0 = now();
    ack();
    // 2,339,360 cycles in total, against 10,000 for a Pause while idle.
    EXPECT_EQ(run_to_raise(), t0 + 2 * (1124584ull + 42596) + kPresent);
    EXPECT_EQ(irq_flag(), 2);
}

TEST_F(Controller, LidReinsertReportsTheShellOpenBit)
{
    debug_force_cd_reinsert();
    EXPECT_EQ(cdrom_has_disc(), 0);
    EXPECT_EQ(irq_flag(), 5);
    EXPECT_EQ(response(), (std::vector<uint8_t>{0x11, 0x08}));
    ack();
    command(0x01);
    EXPECT_EQ(response()[0] & 0x10, 0x10) << "lid open";
    ack();
    // Two seconds of CPU time, after which the disc counts as present again.
    run_to(now() + 67737600 + 10);
    EXPECT_EQ(cdrom_has_disc(), 1);
    command(0x01);
    // The open bit is held until a Getstat has returned it, so a program that polls after the lid
    // has closed still learns of the change.
    EXPECT_EQ(response()[0] & 0x10, 0x10) << "reported once after closing";
    ack();
    command(0x01);
    EXPECT_EQ(response()[0] & 0x10, 0) << "then gone";
    ack();
}

TEST_F(Controller, GetlocPWhileReadingReportsTrackOne)
{
    setloc(20);
    command(0x06);
    ack();
    run_to_raise();
    ack();
    command(0x11);
    const std::vector<uint8_t> r = response();
    ASSERT_EQ(r.size(), 8u);
    // Track and index come first, then the relative time in bytes 2 to 4 and the absolute time in
    // 5 to 7.
    EXPECT_EQ(r[0], 0x01);
    EXPECT_EQ(r[1], 0x01);
    // Sector 20 has been delivered, so the position is 21, written in BCD as 0x21.
    EXPECT_EQ(r[4], 0x21) << "relative frame = the LBA of the read position";
    EXPECT_EQ(r[6], 0x02) << "absolute = LBA + 150 = 00:02:21";
    EXPECT_EQ(r[7], 0x21);
}

} // namespace
