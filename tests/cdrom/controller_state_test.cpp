// CD-ROM controller snapshot, post-load boost, initialisation and diagnostics.
#include "controller_harness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace harness;

constexpr uint32_t kData = 0x1F801802;
constexpr uint64_t kPresent = 5000;
constexpr uint64_t kSingle = 451584;

class ControllerState : public ::testing::Test {
protected:
    void SetUp() override { boot(write_data_disc(dir_, "disc", 64)); }
    std::vector<uint8_t> snapshot()
    {
        // cdrom_snapshot_write is given no length, so the buffer must have the size reported by
        // cdrom_snapshot_bytes.
        std::vector<uint8_t> b(cdrom_snapshot_bytes());
        cdrom_snapshot_write(b.data());
        return b;
    }
    fixtures::TempDir dir_;
};

TEST_F(ControllerState, SnapshotSizeAndRefusals)
{
    // The block has a fixed length, and a change to its layout shows here first.
    EXPECT_EQ(cdrom_snapshot_bytes(), 4915u);
    const std::vector<uint8_t> block = snapshot();
    // Changes the mode after the snapshot, so a refused load can be told from one that took
    // effect: 0x80 must survive both refusals, and 0 comes back with the good load.
    command(0x0E, {0x80});
    CdromDebugSnapshot before{}, after{};
    cdrom_debug_snapshot(&before);
    EXPECT_EQ(cdrom_snapshot_read(block.data(), 4914), 0);
    EXPECT_EQ(cdrom_snapshot_read(nullptr, 4915), 0);
    cdrom_debug_snapshot(&after);
    EXPECT_EQ(after.mode_reg, 0x80);
    EXPECT_EQ(after.irq_flag, before.irq_flag);
    EXPECT_EQ(cdrom_snapshot_read(block.data(), 4915), 1);
    cdrom_debug_snapshot(&after);
    EXPECT_EQ(after.mode_reg, 0);
}

TEST_F(ControllerState, RestoreShiftsDeadlinesToTheNewCycle)
{
    command(0x1A); // GetID completes 33,868 cycles later
    ack();
    // 868 of the 33,868 cycles pass before the snapshot, leaving 33,000 to run.
    run_to(now() + 868);
    const std::vector<uint8_t> block = snapshot();
    set_now(now() + 50000000);
    ASSERT_EQ(cdrom_snapshot_read(block.data(), uint32_t(block.size())), 1);
    const uint64_t restored = now();
    // The remaining time is kept, not the absolute cycle: after the jump of 50,000,000 the
    // completion would otherwise be long overdue.
    EXPECT_EQ(run_to_raise(), restored + 33000 + kPresent);
    EXPECT_EQ(response().size(), 8u);

    // A read in progress continues one sector period after its last sector.
    ack();
    setloc(0);
    command(0x06);
    ack();
    const uint64_t first = run_to_raise();
    ack();
    run_to(first + 1000);
    const std::vector<uint8_t> reading = snapshot();
    set_now(now() + 7777);
    ASSERT_EQ(cdrom_snapshot_read(reading.data(), uint32_t(reading.size())), 1);
    // Without the restore the next INT1 would come at first + one period. The clock moved by
    // 7,777, so the deadline moves by the same amount; first already includes the presentation
    // delay.
    EXPECT_EQ(run_to_raise(), first + 7777 + kSingle);
}

TEST_F(ControllerState, RestoredSectorBecomesSlotZeroAtItsReadPosition)
{
    setloc(9);
    command(0x06);
    ack();
    run_to_raise();
    write(0x1F801803, 0x80);
    for (int i = 0; i < 100; ++i)
        read(kData);
    const std::vector<uint8_t> block = snapshot();
    // Boots again to wipe the ring, so the bytes read below can come from the block alone.
    boot(write_data_disc(dir_, "disc", 64));
    ASSERT_EQ(cdrom_snapshot_read(block.data(), uint32_t(block.size())), 1);
    const Bytes raw = data_sector(9);
    // The data request is not written again: it is restored with the sector, and reading goes on
    // at user byte 100.
    EXPECT_EQ(read(kData), raw[24 + 100]);
    CdromDebugSnapshot d{};
    cdrom_debug_snapshot(&d);
    EXPECT_EQ(d.slot_read_pos, 101u);
    EXPECT_EQ(d.last_sector_lba, 9);
}

TEST_F(ControllerState, RestoredOpenLidComesBackLater)
{
    debug_force_cd_reinsert();
    const std::vector<uint8_t> block = snapshot();
    boot(write_data_disc(dir_, "disc", 64));
    ASSERT_EQ(cdrom_snapshot_read(block.data(), uint32_t(block.size())), 1);
    EXPECT_EQ(cdrom_has_disc(), 0);
    // 67,737,600 cycles are two seconds of the CPU clock. The lid's countdown is carried in the
    // snapshot, so the disc returns without another call.
    run_to(now() + 67737600 + 1);
    EXPECT_EQ(cdrom_has_disc(), 1);
}

TEST_F(ControllerState, PostLoadBoostClampsAPendingCompletion)
{
    setloc(0);
    command(0x06);
    ack();
    command(0x09); // Pause from LBA 0: 2,249,168 cycles
    // Clears the Pause's INT3, which leaves its long completion as the one thing the boost can
    // shorten.
    ack();
    cdrom_accelerate_after_savestate();
    EXPECT_EQ(cdrom_savestate_boost_vblanks_remaining(), 180);
    EXPECT_EQ(cdrom_savestate_cd_wait_active(), 1);
    const uint64_t t0 = now();
    // The 2,249,168 cycles are cut to 4,096, but the presentation delay still applies: the raise
    // comes at t0 + 9,096.
    EXPECT_EQ(run_to_raise(), t0 + 4096 + kPresent);
    EXPECT_EQ(irq_flag(), 2);
    // The boost is counted in calls to this function, one for each vblank, and 180 of them use it
    // up.
    for (int i = 0; i < 180; ++i)
        cdrom_savestate_boost_vblank();
    EXPECT_EQ(cdrom_savestate_boost_vblanks_remaining(), 0);
    EXPECT_EQ(cdrom_savestate_cd_wait_active(), 0);
}

TEST_F(ControllerState, InitKeepsSpeedAndVolumeButResetsTheDrive)
{
    cdrom_set_instant_rate(77);
    cdrom_set_game_speed(3);
    cdrom_notify_game_started();
    command(0x0E, {0x80});
    ack();
    // A null path leaves the image mounted, whereas the empty path used by boot stands for no
    // disc.
    cdrom_init(nullptr); // keeps the mounted disc
    EXPECT_EQ(cdrom_has_disc(), 1);
    EXPECT_EQ(cdrom_get_instant_rate(), 77);
    EXPECT_EQ(cdrom_get_setloc_lba(), -1);
    CdromDebugSnapshot d{};
    cdrom_debug_snapshot(&d);
    EXPECT_EQ(d.mode_reg, 0);
    EXPECT_EQ(d.disc_speed_divisor, 1) << "stock speed until the game starts again";
    EXPECT_EQ(d.stat_reg, 0x02);
    EXPECT_EQ(d.irq_enable, 0x1F);
    // The divisor of 3 was kept through the init and merely lay dormant until this call.
    EXPECT_EQ(cdrom_notify_game_started(), 3);
    // This fixture's SetUp does not set the speed controls, so the test has to put them back
    // itself or later tests would run at its values.
    cdrom_set_instant_rate(32);
    cdrom_set_game_speed(1);
    cdrom_init(nullptr);
}

// ---- diagnostics ----

TEST_F(ControllerState, TraceRingWrapsAndKeepsTheNewest)
{
    for (int i = 0; i < 65536; ++i)
        read(0x1F801800); // plus the init record: 65,537
    const CdromTraceRecord* ring = nullptr;
    // The ring has 65,536 places. Record 65,536 wrapped round onto place 0, over the init record,
    // while place 1 still holds record 1.
    EXPECT_EQ(cdrom_debug_get_trace(&ring), 65537u);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring[0].seq, 65536u);
    EXPECT_EQ(ring[0].kind, 0x52);
    EXPECT_EQ(ring[1].seq, 1u);
    cdrom_debug_clear_trace();
    // A null pointer asks for the count alone.
    EXPECT_EQ(cdrom_debug_get_trace(nullptr), 0u);
}

TEST_F(ControllerState, CommandAndSectorHistories)
{
    // The history may already hold commands, so the new entries are found from this count onwards.
    const uint64_t commands = cdrom_debug_get_command_history(nullptr);
    setloc(3);
    command(0x06);
    command(0x01); // queued behind the INT3
    ack();
    run_to_raise();
    const CdromCommandRecord* c = nullptr;
    const uint64_t n = cdrom_debug_get_command_history(&c);
    // Three commands make four records: the one sent behind the INT3 is entered as kind 0x51 when
    // it is queued and as kind 0x43 when the acknowledge lets it run.
    ASSERT_EQ(n, commands + 4);
    EXPECT_EQ(c[commands].opcode, 0x02);
    EXPECT_EQ(c[commands].param_count, 3);
    EXPECT_EQ(c[commands + 1].opcode, 0x06);
    EXPECT_EQ(c[commands + 2].kind, 0x51);
    EXPECT_EQ(c[commands + 3].kind, 0x43);
    EXPECT_EQ(c[commands + 3].opcode, 0x01);

    // Clears the INT3 of command 0x01, so the next raise is the first sector's INT1.
    ack();
    run_to_raise();
    const CdromSectorRecord* s = nullptr;
    ASSERT_GE(cdrom_debug_get_sector_history(&s), 1u);
    EXPECT_EQ(s[0].lba, 3);
    EXPECT_EQ(s[0].into_ring, 1);
    EXPECT_EQ(s[0].raw_mode, 2);
    EXPECT_EQ(0, std::memcmp(s[0].data, data_sector(3).data() + 24, 128));
}

TEST_F(ControllerState, LastSectorCopy)
{
    setloc(0);
    command(0x06);
    ack();
    run_to_raise();
    uint8_t dst[100];
    CdromLastSectorInfo info{};
    // The copy is cut at the end of the sector: from offset 2,000 there are 48 bytes, not 100. An
    // offset of 2,048 gives none.
    EXPECT_EQ(cdrom_debug_copy_last_sector(2000, 100, dst, &info), 48u);
    EXPECT_EQ(0, std::memcmp(dst, data_sector(0).data() + 24 + 2000, 48));
    EXPECT_EQ(info.last_sector_size, 2048u);
    EXPECT_EQ(info.slot_has_unread, 1u);
    EXPECT_EQ(cdrom_debug_copy_last_sector(2048, 100, dst, nullptr), 0u);
}

TEST_F(ControllerState, TimingRecordsAndStatistics)
{
    char json[2048];
    // Record numbers run on through the reset, so the records made after it are counted from here.
    const uint64_t n0 = cdrom_timing_total();
    cdrom_timing_reset();
    const int len = cdrom_timing_stats_json(json, sizeof json);
    EXPECT_EQ(std::string(json),
              "\"stream_starts\":0,\"records\":0,\"dropped\":0,\"data_sectors\":0,\"schedule_exact\":0,"
              "\"schedule_early\":0,\"schedule_late\":0,\"late_cycles_avg\":0,\"late_cycles_max\":0,"
              "\"late_bins\":[0,0,0,0,0],\"irq_armed\":0,\"arm_delay_avg\":0,\"arm_delay_max\":0,\"intc_exposed\":0,"
              "\"exposure_delay_avg\":0,\"exposure_delay_max\":0,\"exposure_over_1x_sector\":0,\"pended\":0,"
              "\"lost\":0,\"dma_refills\":0,\"data_span_cycles\":0,\"window_cycles\":0,\"read_start_count\":0,"
              "\"read_start_cycles\":0,\"pause_count\":0,\"pause_cycles\":0,\"seek_count\":0,\"seek_cycles\":0,"
              "\"motor_count\":0,\"motor_cycles\":0,\"stop_count\":0,\"stop_cycles\":0,\"latency_upper_cycles\":0");
    EXPECT_EQ(len, int(std::strlen(json)));
    char small[16];
    EXPECT_EQ(cdrom_timing_stats_json(small, sizeof small), len);  // the whole length, as snprintf gives it
    // 16 bytes hold these 15 characters and the terminator.
    EXPECT_STREQ(small, "\"stream_starts\"");

    // 4,200 sectors at the 500-cycle floor with a DMA draining the ring.
    cdrom_set_speed(1000);
    // The first sector comes with an INT1 before the DMA flag is set; after that sectors follow
    // each other without acknowledges.
    setloc(0);
    command(0x06);
    ack();
    run_to_raise();
    set_dma_active(true);
    run_to(now() + 4200 * 500);
    set_dma_active(false);
    const uint64_t total = cdrom_timing_total();
    ASSERT_GT(total - n0, 4097u);
    CdromTimingRecord r{};
    EXPECT_EQ(cdrom_timing_record(total - 4097, &r), 0);
    // The newest 4,096 records are kept, so this is the oldest one still readable; total itself is
    // the number of the record to come.
    EXPECT_EQ(cdrom_timing_record(total - 4096, &r), 1);
    EXPECT_EQ(r.seq, total - 4096);
    EXPECT_EQ(cdrom_timing_record(total, &r), 0);
    cdrom_timing_stats_json(json, sizeof json);
    const std::string stats(json);
    EXPECT_NE(stats.find("\"stream_starts\":1,\"records\":" + std::to_string(total - n0)), std::string::npos)
        << stats;
    // The record count covers everything since the reset, while these figures are taken over the
    // 4,096 records still held. The first sector, read without DMA, has dropped out by then, so
    // the refills match as well.
    EXPECT_NE(stats.find("\"data_sectors\":4096,\"schedule_exact\":4096"), std::string::npos) << stats;
    EXPECT_NE(stats.find("\"dma_refills\":4096"), std::string::npos) << stats;
    // The start takes two stock periods divided by the speed: 903,168 / 1000 = 903. The 500-cycle
    // floor for a sector does not enter into it.
    EXPECT_NE(stats.find("\"read_start_count\":1,\"read_start_cycles\":903"), std::string::npos) << stats;
    cdrom_set_speed(1);
}

} // namespace
