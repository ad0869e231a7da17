// CD-ROM read pipeline: sector timing, the ring and its data port, parking of
// data-ready interrupts, the DMA port, speed controls and warm routes.
#include "controller_harness.h"

#include "frontend/frontend.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace harness;

constexpr uint32_t kStatus = 0x1F801800;
constexpr uint32_t kData = 0x1F801802;
constexpr uint32_t kRequest = 0x1F801803;
constexpr uint64_t kPresent = 5000;
// One sector period at single speed: 33,868,800 CPU cycles a second / 75 sectors.
constexpr uint64_t kSingle = 451584;

class ReadPipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both settings survive cdrom_init, so each test puts them back to known values before it
        // boots.
        cdrom_set_game_speed(1);
        cdrom_set_instant_rate(32);
        boot(write_data_disc(dir_, "disc", 64));
    }
    void TearDown() override { set_dma_active(false); }

    // Starts ReadN at lba and acknowledges the INT3; returns the command cycle.
    uint64_t start_read(int lba)
    {
        // Setloc runs the clock up to its own INT3, so the start cycle is taken after it. The
        // read's INT3 flag is up as soon as the opcode is written; acknowledging it without a step
        // makes the next raise the first INT1.
        setloc(lba);
        const uint64_t t0 = now();
        command(0x06);
        ack();
        return t0;
    }
    // The register answers at port index 0, where setloc, ack and irq_flag leave the controller.
    void want_data(bool on) { write(kRequest, on ? 0x80 : 0x00); }
    // With a CD DMA running, sectors follow one another without interrupts
    // or stalls: the period is the distance between their reads.
    uint64_t measured_period()
    {
        set_dma_active(true);
        // A million cycles hold two stock periods (903,168), so the last two records both belong
        // to this run even at the slowest speed.
        run_to(now() + 1000000);
        CdromTimingRecord a{}, b{};
        const uint64_t n = cdrom_timing_total();
        EXPECT_EQ(cdrom_timing_record(n - 2, &a), 1);
        EXPECT_EQ(cdrom_timing_record(n - 1, &b), 1);
        EXPECT_EQ(b.read_cycle, b.due_cycle) << "sectors are read when due";
        set_dma_active(false);
        return b.read_cycle - a.read_cycle;
    }
    std::vector<uint8_t> user_of(uint32_t lba)
    {
        const Bytes raw = data_sector(lba);
        // User data of a raw Mode 2 sector follows 12 sync, 4 header and 8 subheader bytes.
        return std::vector<uint8_t>(raw.begin() + 24, raw.begin() + 24 + 2048);
    }
    fixtures::TempDir dir_;
};

TEST_F(ReadPipeline, StockSingleSpeedTiming)
{
    const uint64_t t0 = start_read(10);
    // That is t0 + 903,168 + 5,000 = t0 + 908,168.
    EXPECT_EQ(run_to_raise(), t0 + 2 * kSingle + kPresent) << "first INT1: two sector periods, then presentation";
    EXPECT_EQ(irq_flag(), 1);
    for (int i = 1; i <= 3; ++i) {
        ack();
        // Sectors keep to the grid of the read's start: the presentation delay is added once and
        // does not pile up from one INT1 to the next, however long the acknowledge took.
        EXPECT_EQ(run_to_raise(), t0 + (2 + i) * kSingle + kPresent) << i;
    }
    EXPECT_EQ(cdrom_get_delivered_lba(), 13);
}

TEST_F(ReadPipeline, DataPortDeliversTheSectorAndRewinds)
{
    start_read(5);
    run_to_raise();
    want_data(true);
    // Status bit 0x40 says that the data port has bytes left; it drops after the 2,048th read
    // below.
    EXPECT_EQ(read(kStatus) & 0x40, 0x40);
    std::vector<uint8_t> got;
    for (int i = 0; i < 1024; ++i)
        got.push_back(read(kData));
    want_data(false); // rewinds to byte 0
    want_data(true);
    // The first half read above is thrown away: a full 2,048 bytes must come out again after the
    // request bit went off and on.
    got.clear();
    for (int i = 0; i < 2048; ++i)
        got.push_back(read(kData));
    EXPECT_EQ(got, user_of(5));
    EXPECT_EQ(read(kStatus) & 0x40, 0);
    EXPECT_EQ(read(kData), 0) << "nothing left";
}

TEST_F(ReadPipeline, DmaPortMovesWholeSectors)
{
    start_read(7);
    run_to_raise();
    want_data(true);
    ASSERT_EQ(cdrom_dma_sector_word_count(), 512u);
    std::vector<uint8_t> got;
    while (cdrom_dma_ready()) {
        const uint32_t w = cdrom_dma_read();
        // Words are little-endian, so the lowest byte is the one that comes first on the disc.
        for (int b = 0; b < 4; ++b)
            got.push_back(uint8_t(w >> (8 * b)));
    }
    EXPECT_EQ(got, user_of(7));
    EXPECT_EQ(cdrom_dma_read(), 0u);
}

TEST_F(ReadPipeline, WholeSectorModeOnAPlainImage)
{
    // An image of bare 2,048-byte sectors has no headers, so the controller has to make up the 12
    // header and subheader bytes: 12 + 2,048 = 2,060 bytes, or 515 words.
    fixtures::write_file(dir_ / "plain.iso", Bytes(30 * 2048, 0x5A));
    boot((dir_ / "plain.iso").string());
    setmode(0x20);
    start_read(16);
    run_to_raise();
    want_data(true);
    EXPECT_EQ(cdrom_dma_sector_word_count(), 515u);
    // LBA 16 + 150 = 166, which is 2 seconds and 16 frames. The bytes 00 02 16 02 read as a
    // little-endian word give this value.
    EXPECT_EQ(cdrom_dma_read(), 0x02160200u) << "BCD 00:02:16 and mode 2";
    // With 3 bytes left the port is not ready and reads nothing.
    for (int i = 0; i < 2060 - 3 - 4; ++i)
        read(kData);
    // The DMA port took 4 bytes and the data port 2,053, which leaves 3 of 2,060: less than a
    // word. The bytes can still be fetched singly through the data port.
    EXPECT_EQ(cdrom_dma_ready(), 0);
    EXPECT_EQ(cdrom_dma_read(), 0u);
    EXPECT_EQ(read(kData), 0x5A) << "the position did not move";
}

TEST_F(ReadPipeline, WholeSectorModeOnARawImage)
{
    setmode(0x20);
    start_read(3);
    run_to_raise();
    want_data(true);
    // A raw sector of 2,352 bytes goes out without its 12 sync bytes: 2,340 / 4 = 585 words.
    EXPECT_EQ(cdrom_dma_sector_word_count(), 585u);
    const Bytes raw = data_sector(3);
    std::vector<uint8_t> got;
    while (cdrom_dma_ready()) {
        const uint32_t w = cdrom_dma_read();
        for (int b = 0; b < 4; ++b)
            got.push_back(uint8_t(w >> (8 * b)));
    }
    EXPECT_EQ(got, std::vector<uint8_t>(raw.begin() + 12, raw.end()));
}

TEST_F(ReadPipeline, UnacknowledgedSectorsAreParkedAndTheNewestPresented)
{
    CdromDebugSnapshot before;
    cdrom_debug_snapshot(&before);
    const uint64_t t0 = start_read(0);
    run_to_raise(); // sector 0
    // Sector 0 is read at t0 + 2 periods and sectors 1 to 4 at 3 to 6 periods, so this stops 100
    // cycles after sector 4, with the first INT1 still unacknowledged.
    run_to(t0 + 2 * kSingle + 4 * kSingle + 100);
    CdromDebugSnapshot d;
    cdrom_debug_snapshot(&d);
    EXPECT_EQ(d.pending_dataready, 1);
    // All four late sectors were parked, but there is one parking place: sectors 2, 3 and 4 each
    // pushed out the one before, hence three lost.
    EXPECT_EQ(d.int1_pended - before.int1_pended, 4u);
    EXPECT_EQ(d.int1_lost - before.int1_lost, 3u);
    const uint64_t at = now();
    ack();
    // The acknowledge releases the parked interrupt 500 cycles later, and the usual presentation
    // delay follows.
    EXPECT_EQ(run_to_raise(), at + 500 + kPresent);
    want_data(true);
    EXPECT_EQ(read(kData), user_of(4)[0]);
    EXPECT_EQ(read(kData), user_of(4)[1]);
}

TEST_F(ReadPipeline, RunningDmaTakesTheNewSectorWithoutAnInterrupt)
{
    start_read(0);
    run_to_raise();
    want_data(true);
    set_dma_active(true);
    const uint64_t fires = cdrom_get_dataready_fires();
    // The first INT1 stays unacknowledged and the data request stays on. Sector 1 falls due 5,000
    // cycles before this point, since the clock already stands that far past sector 0's read.
    run_to(now() + kSingle);
    EXPECT_EQ(cdrom_get_dataready_fires(), fires);
    // Sector 1 starts with byte 7 and sector 0 with byte 0, so one read tells which of them the
    // port holds.
    EXPECT_EQ(read(kData), user_of(1)[0]);
    CdromTimingRecord r{};
    ASSERT_EQ(cdrom_timing_record(cdrom_timing_total() - 1, &r), 1);
    EXPECT_EQ(r.flags & 0x03, 0x03);
}

TEST_F(ReadPipeline, ReusedSlotWithUnreadBytesCountsADrop)
{
    start_read(0);
    CdromDebugSnapshot a, b;
    // Taken before the first sector arrives; the drop counter is compared as a difference, so its
    // earlier value does not matter.
    cdrom_debug_snapshot(&a);
    // Eight sectors fill the ring; the ninth reuses slot 1, still unread.
    for (int i = 0; i < 9; ++i) {
        run_to_raise();
        ack();
    }
    cdrom_debug_snapshot(&b);
    EXPECT_EQ(b.ring_dropped - a.ring_dropped, 1u);
}

// The BCD minute, second and frame of an LBA, as Setloc takes them.
std::vector<uint8_t> msf_of(int lba)
{
    // setloc() runs the clock and acknowledges, which the parked seek below cannot allow, so that
    // case sends these bytes itself. LBA 40 gives 190, or 00:02:40.
    const int a = lba + 150;
    auto bcd = [](int v) { return uint8_t(v / 10 << 4 | v % 10); };
    return {bcd(a / 4500), bcd(a / 75 % 60), bcd(a % 75)};
}

// One pairing of a read command (ReadN 0x06, ReadS 0x1B) with a seek command (SeekL 0x15, SeekP
// 0x16).
struct SeekCase {
    const char* name;
    uint8_t read_op, seek_op;
    bool parked; // the seek comes while a newer sector waits for the guest's acknowledge
};

class SeekDuringRead : public ReadPipeline, public ::testing::WithParamInterface<SeekCase> {};

// A seek ends the running read: no sector arrives while the drive moves, its completion is
// INT2 with 0x22, and the next read starts a new stream whose first sector is the target.
TEST_P(SeekDuringRead, NextReadStartsAtTheTarget)
{
    const SeekCase& c = GetParam();
    constexpr int kTarget = 40;
    setloc(10);
    command(c.read_op);
    ack();
    ASSERT_NE(run_to_raise(), 0u);
    ASSERT_EQ(irq_flag(), 1);
    if (c.parked) {
        // Leaves the INT1 of sector 10 standing for a whole period, so sector 11 is read and
        // parked.
        run_to(now() + kSingle + 100);
        CdromDebugSnapshot d{};
        cdrom_debug_snapshot(&d);
        ASSERT_EQ(d.pending_dataready, 1);
        command(0x02, msf_of(kTarget)); // queued behind the INT1, runs in the acknowledge
        ack();
        ASSERT_EQ(irq_flag(), 3);
        // The first acknowledge cleared the INT1 and let the queued Setloc run; this one clears
        // that Setloc's INT3 before the seek is sent.
        ack();
    } else {
        ack();
        run_to_raise();
        ASSERT_EQ(irq_flag(), 1);
        ack();
        setloc(kTarget);
    }
    // Compared again after the seek: a sector parked before it must be discarded and not delivered
    // late.
    const int32_t delivered = cdrom_get_delivered_lba();
    command(c.seek_op);
    EXPECT_EQ(irq_flag(), 3);
    // 0x62 is seeking 0x40, reading 0x20 and motor on 0x02. On completion the seeking bit goes and
    // 0x22 remains.
    EXPECT_EQ(response(), std::vector<uint8_t>{0x62}) << "seeking; the reading bit stays";
    ack();
    // The controller no longer counts the read as active, although its status byte still shows the
    // reading bit.
    EXPECT_EQ(cdrom_data_read_active(), 0);
    ASSERT_NE(run_to_raise(), 0u);
    EXPECT_EQ(irq_flag(), 2) << "no sector before the seek's completion";
    EXPECT_EQ(response(), std::vector<uint8_t>{0x22});
    EXPECT_EQ(cdrom_get_delivered_lba(), delivered);
    ack();

    const uint64_t t0 = now();
    command(c.read_op);
    EXPECT_EQ(irq_flag(), 3);
    ack();
    EXPECT_EQ(run_to_raise(), t0 + 2 * kSingle + kPresent) << "a new stream: two sector periods";
    EXPECT_EQ(irq_flag(), 1);
    EXPECT_EQ(cdrom_get_delivered_lba(), kTarget);
    want_data(true);
    std::vector<uint8_t> got;
    // Reads the whole sector, so that bytes left in the ring from the old stream would show.
    for (int i = 0; i < 2048; ++i)
        got.push_back(read(kData));
    EXPECT_EQ(got, user_of(kTarget));
}

// The case names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SeekDuringRead,
                         ::testing::Values(SeekCase{"readn_seekl", 0x06, 0x15, false},
                                           SeekCase{"reads_seekl", 0x1B, 0x15, false},
                                           SeekCase{"readn_seekp", 0x06, 0x16, false},
                                           SeekCase{"reads_seekl_parked", 0x1B, 0x15, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadPipeline, SeekWhileIdleLeavesTheDriveAtTheTarget)
{
    setloc(30);
    const uint64_t t0 = now();
    command(0x15);
    // Seeking 0x40 and motor on 0x02; the reading bit is absent because no read was running.
    EXPECT_EQ(response(), std::vector<uint8_t>{0x42});
    ack();
    // 1,806,336 cycles are four single-speed sector periods.
    EXPECT_EQ(run_to_raise(), t0 + 1806336 + kPresent) << "a far seek from the start";
    EXPECT_EQ(irq_flag(), 2);
    EXPECT_EQ(response(), std::vector<uint8_t>{0x22});
    EXPECT_EQ(cdrom_data_read_active(), 0) << "a seek reads nothing";
    // Nothing has been delivered since the boot, which -1 stands for.
    EXPECT_EQ(cdrom_get_delivered_lba(), -1);
    ack();
    const uint64_t t1 = now();
    command(0x06);
    ack();
    // The head is already at LBA 30, so the read pays the two-period start and no further seek.
    EXPECT_EQ(run_to_raise(), t1 + 2 * kSingle + kPresent);
    EXPECT_EQ(cdrom_get_delivered_lba(), 30);
}

// A setting of the speed controls and the sector period it must give. A game_divisor of 0 selects
// the instant rate; a mode of 0 sends no Setmode.
struct SpeedCase {
    const char* name;
    int game_divisor;
    int instant;
    uint8_t mode;
    uint64_t period;
};

class ReadSpeed : public ReadPipeline, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ReadSpeed, SectorPeriodAfterGameStart)
{
    const SpeedCase& c = GetParam();
    cdrom_set_game_speed(c.game_divisor);
    cdrom_set_instant_rate(c.instant);
    if (c.mode)
        setmode(c.mode);
    // The game speed stays dormant until this call, so it must come before the read that is
    // measured.
    cdrom_notify_game_started();
    start_read(0);
    run_to_raise();
    EXPECT_EQ(measured_period(), c.period);
}

TEST_F(ReadPipeline, SpedUpDriveWaitsForTheGuest)
{
    cdrom_set_game_speed(4);
    cdrom_notify_game_started();
    start_read(0);
    run_to_raise();
    // INT1 stays unacknowledged: the drive stalls for one stock period, then
    // reads on and parks.
    run_to(now() + 451584 - 5000);
    CdromDebugSnapshot d{};
    cdrom_debug_snapshot(&d);
    // INT1 came 5,000 cycles after the sector's read, so this point is one stock period after that
    // read and the drive is still waiting.
    EXPECT_EQ(d.pending_dataready, 0);
    EXPECT_GT(d.accel_consumer_waits, 0u);
    // One period at divisor 4 is 451,584 / 4 = 112,896 cycles; three steps of the largest size are
    // added so that the end of the wait is surely serviced.
    run_to(now() + 112896 + 3 * 16384);
    cdrom_debug_snapshot(&d);
    EXPECT_EQ(d.pending_dataready, 1);
}

// Double speed halves 451,584 to 225,792, and divisor 4 brings that to 56,448. Divisor 1000 would
// give 451, which is held at 500. The instant rate divides 564,480 instead: / 32 = 17,640. Mode
// bit 0x40 keeps the stock period whatever the divisor.
INSTANTIATE_TEST_SUITE_P(Cases, ReadSpeed,
                         ::testing::Values(SpeedCase{"stock", 1, 32, 0, 451584},
                                           SpeedCase{"double", 1, 32, 0x80, 225792},
                                           SpeedCase{"double_div4", 4, 32, 0x80, 56448},
                                           SpeedCase{"div1000_floor", 1000, 32, 0, 500},
                                           SpeedCase{"instant32", 0, 32, 0, 17640},
                                           SpeedCase{"xa_mode_stays_stock", 4, 32, 0x40, 451584}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadPipeline, GameSpeedWaitsForTheGameToStart)
{
    cdrom_set_game_speed(2);
    boot(write_data_disc(dir_, "disc", 64)); // the boot reads at stock speed
    start_read(0);
    run_to_raise();
    EXPECT_EQ(measured_period(), kSingle);
    // Returns the divisor now in force. The disc is not booted again, so the second measurement
    // shows the change alone.
    EXPECT_EQ(cdrom_notify_game_started(), 2);
    start_read(0);
    run_to_raise();
    EXPECT_EQ(measured_period(), kSingle / 2);
    cdrom_set_game_speed(1);
}

TEST_F(ReadPipeline, InstantRateIsClamped)
{
    cdrom_set_instant_rate(0);
    EXPECT_EQ(cdrom_get_instant_rate(), 1);
    cdrom_set_instant_rate(5000);
    EXPECT_EQ(cdrom_get_instant_rate(), 4096);
    cdrom_set_instant_rate(32);
}

TEST_F(ReadPipeline, WarmRouteRecognisesItsSetlocSequence)
{
    const uint32_t entries[] = {20, 30};
    // Setloc 10 arms the route, then 20 and 30 are its expected targets, read at rate 64.
    cdrom_register_warm_route(10, entries, 2, 64);
    char json[1024];
    auto stats = [&] {
        cdrom_warm_route_stats_json(json, sizeof json);
        return std::string(json);
    };
    // Compares the whole text, so a renamed, added or reordered field fails here; the later checks
    // look for fragments of neighbouring fields.
    EXPECT_EQ(stats(), "\"configured\":1,\"enabled\":1,\"armed\":0,\"active\":0,\"routes\":1,\"active_route\":-1,"
                       "\"arm_lba\":10,\"route_entries\":2,\"next_entry\":0,\"rate\":64,\"matches\":0,\"mismatches\":0,"
                       "\"sectors\":0,\"consumer_waits\":0,\"consumer_wait_cycles\":0");
    setloc(20); // no arm before: nothing
    EXPECT_NE(stats().find("\"armed\":0,\"active\":0"), std::string::npos);
    EXPECT_NE(stats().find("\"mismatches\":0"), std::string::npos);
    setloc(10);
    EXPECT_NE(stats().find("\"armed\":1"), std::string::npos);
    // The first entry after the arming LBA is enough to make the route active.
    setloc(20);
    EXPECT_NE(stats().find("\"active\":1,\"routes\":1,\"active_route\":0"), std::string::npos) << stats();
    // A repeat of the entry just matched is accepted: it neither advances the route nor counts as
    // a mismatch.
    setloc(20);
    setloc(30);
    EXPECT_NE(stats().find("\"next_entry\":2,\"rate\":64,\"matches\":1,\"mismatches\":0"), std::string::npos)
        << stats();

    // Active: sectors every 564,480 / 64 cycles.
    command(0x06);
    ack();
    run_to_raise();
    EXPECT_EQ(measured_period(), 8820u);
    ack();

    // LBA 40 is not on the route, which ends it and counts one mismatch.
    setloc(40);
    EXPECT_NE(stats().find("\"active\":0"), std::string::npos);
    EXPECT_NE(stats().find("\"mismatches\":1"), std::string::npos);
    cdrom_init(nullptr); // forgets the routes
    EXPECT_NE(stats().find("\"configured\":0"), std::string::npos);
}

TEST_F(ReadPipeline, ReadBurstsAndLoadInProgress)
{
    // Moves the frame counter far past any earlier read, so this one cannot be joined to a
    // previous burst.
    s_frame_count += 1000; // a new burst
    const uint64_t bursts = cdrom_get_burst_total();
    start_read(0);
    run_to_raise();
    ack();
    EXPECT_EQ(cdrom_load_in_progress(), 1);
    EXPECT_EQ(cdrom_data_read_active(), 1);
    command(0x09);
    ack();
    // Runs to the Pause's completion. It was sent right after the first INT1, before a second
    // sector was due, hence one sector in the burst.
    run_to_raise();
    ack();
    EXPECT_EQ(cdrom_data_read_active(), 0);
    EXPECT_EQ(cdrom_get_burst_total(), bursts + 1);
    CdromBurst b[1];
    ASSERT_EQ(cdrom_get_bursts(b, 1), 1);
    EXPECT_EQ(b[0].sectors, 1u);
    EXPECT_EQ(b[0].divisor, 1u);
    s_frame_count += 30;
    // The limit is inclusive: 30 frames after the last sector still count as loading although no
    // read is active, and the 31st ends it.
    EXPECT_EQ(cdrom_load_in_progress(), 1) << "within 30 frames of the last sector";
    s_frame_count += 1;
    EXPECT_EQ(cdrom_load_in_progress(), 0);
}

} // namespace
