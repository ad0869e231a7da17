// Serial port snapshot: both accepted sizes round-trip, other sizes and damaged blocks
// are refused, a restored pad reply or legacy countdown carries on.
#include "sio_fixture.h"

using namespace siotest;

namespace {

// Saves the port into a byte block, sometimes edits it at fixed offsets, loads it back and checks
// how the port goes on. Comparing a new take() with an earlier block shows whether a load restored
// everything or a refused one changed nothing. Where sio_init runs before the load, whatever
// survives must come from the block. The offsets are plain numbers, so a change of layout has to
// be followed through all the tests.
class SioSnapshotTest : public SioTest {
protected:
    std::vector<uint8_t> take()
    {
        // The 0xEE fill makes a byte that the writer skips stand out from a genuine zero.
        std::vector<uint8_t> buf(sio_snapshot_bytes(), 0xEE);
        EXPECT_NE(sio_snapshot_write(buf.data()), 0);
        return buf;
    }

    // Stores the value low byte first, as the block does: 4000 (0x0FA0) at 179 becomes A0 0F 00
    // 00.
    static void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
};

TEST_F(SioSnapshotTest, LayoutOffsetsAndSections)
{
    // 541 bytes, then two rumble maps of 6 and four motor bytes: 541 + 12 + 4 = 557.
    EXPECT_EQ(sio_snapshot_bytes(), 557u);
    connect_pad(0, true);
    set_ctrl(CTRL_SLOT1_ON);
    std::vector<uint8_t> b = take();
    EXPECT_EQ(b[1], 0xFF);                 // RX
    EXPECT_EQ(b[2] | b[3] << 8, 0x0005);   // STAT
    EXPECT_EQ(b[6] | b[7] << 8, CTRL_SLOT1_ON);
    EXPECT_EQ(b[10], 1);                   // pad 0 analog
    EXPECT_EQ(b[12], 1);                   // connected bits
    EXPECT_EQ(b[34], 0xFF);                // type request none, sign-extended
    EXPECT_EQ(b[35], 0xFF);
    EXPECT_EQ(b[184], 0x08);               // live card flag
    // The live card block starts at 42 and is 143 bytes long, with its flag last, at 42 + 142 =
    // 184. The parked copies repeat that shape from 185 and 328, which ends them at 471.
    EXPECT_EQ(b[185 + 142], 0x08);         // parked flag of slot 0
    EXPECT_EQ(b[328 + 142], 0x08);
    EXPECT_EQ(b[535], 0);                  // no acknowledge yet
    EXPECT_EQ(b[541], 0xFF);               // rumble map
    uint32_t ends[5];
    sio_snapshot_section_ends(ends);
    EXPECT_EQ(ends[0], 10u);
    EXPECT_EQ(ends[2], 475u);
    EXPECT_EQ(ends[4], 557u);
}

TEST_F(SioSnapshotTest, MidReplyRestoreContinuesAtTheSavedIndex)
{
    connect_pad(0, true);
    sio_set_pad_state_slot(0, 0x1234);
    select(0);
    exchange_all({0x01, 0x42, 0x00});
    std::vector<uint8_t> snap = take();
    uint32_t seq = sio_get_seq();
    std::vector<uint8_t> expected = exchange_all({0x00, 0x00, 0x00});

    sio_init();
    ASSERT_EQ(sio_snapshot_read(snap.data(), snap.size()), 1);
    // Saving again right after the load must give the same bytes, so no field is lost or altered
    // on the way through.
    EXPECT_EQ(take(), snap);
    EXPECT_EQ(exchange_all({0x00, 0x00, 0x00}), expected);
    EXPECT_EQ(expected, (std::vector<uint8_t>{0x34, 0x12, 0x30}));
    (void)seq;
}

TEST_F(SioSnapshotTest, TimedWorkSurvivesARestore)
{
    connect_pad(0);
    select(0);
    sio_write(SIO_DATA, 0x01);
    sio_advance(1000);
    std::vector<uint8_t> snap = take();
    sio_init();
    ASSERT_EQ(sio_snapshot_read(snap.data(), snap.size()), 1);
    // 1088 - 1000 = 88 cycles of the shift are left, followed by the full acknowledge delay.
    EXPECT_EQ(sio_cycles_to_irq(0xFF), SHIFT - 1000);
    sio_advance(SHIFT - 1000);
    sio_advance(ACK_DELAY);
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
}

TEST_F(SioSnapshotTest, OlderLayoutGetsDefaultRumbleMaps)
{
    connect_pad(0);
    select(0);
    std::vector<uint8_t> full = take();
    // The older layout is the same block cut off before the rumble maps and motor bytes.
    std::vector<uint8_t> old(full.begin(), full.begin() + 541);
    ASSERT_EQ(sio_snapshot_read(old.data(), old.size()), 1);
    std::vector<uint8_t> b = take();
    // Not the all-FF map of a fresh port: with 00 01 in front, a plain read moves the motors
    // without any map command first.
    const uint8_t map[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int pad = 0; pad < 2; ++pad)
        EXPECT_EQ(std::memcmp(&b[541 + 6 * size_t(pad)], map, 6), 0);
    EXPECT_EQ(b[553] | b[554] | b[555] | b[556], 0);
    // With that map a read drives the motors.
    exchange_all({0x01, 0x42, 0x00, 0x20, 0x90});
    uint8_t small = 0, large = 0;
    sio_get_pad_rumble(0, &small, &large);
    EXPECT_EQ(small, 0x20);
    EXPECT_EQ(large, 0x90);
}

TEST_F(SioSnapshotTest, OtherSizesAndDamagedBlocksAreRefused)
{
    connect_pad(0);
    set_ctrl(CTRL_SLOT1_ON);
    std::vector<uint8_t> good = take();
    std::vector<uint8_t> big(558, 0);
    // Only 541 and 557 are accepted, so the list tries one byte below each and one above the
    // larger.
    for (size_t size : {size_t(0), size_t(540), size_t(556), size_t(558)}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(sio_snapshot_read(big.data(), size), 0);
        EXPECT_EQ(take(), good);
    }
    EXPECT_EQ(sio_snapshot_read(nullptr, 557), 0);
    EXPECT_EQ(sio_snapshot_write(nullptr), 0);

    struct Damage {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    // Each value is out of range for its field. The data index lies 137 bytes into a card block,
    // hence 42 + 137 = 179 for the live one.
    for (Damage d : {Damage{"card data index", 179, 4000}, Damage{"card slot", 42, 7},
                     Damage{"parked data index", 185 + 137, 0x80000000u},
                     Damage{"active device", 471, 9}}) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bad = good;
        put32(bad, d.offset, d.value);
        EXPECT_EQ(sio_snapshot_read(bad.data(), bad.size()), 0);
        EXPECT_EQ(take(), good);
    }
}

TEST_F(SioSnapshotTest, OverlongPadReplyIsReset)
{
    connect_pad(0);
    select(0);
    exchange_all({0x01, 0x42});
    std::vector<uint8_t> bad = take();
    bad[29] = 200;  // reply length
    // Unlike a bad card index, a reply length of 200 does not refuse the block. The load succeeds
    // and drops the reply, so the next byte reads 0xFF and not 0x5A.
    ASSERT_EQ(sio_snapshot_read(bad.data(), bad.size()), 1);
    EXPECT_EQ(exchange(0x00).rx, 0xFF);
}

TEST_F(SioSnapshotTest, LegacyCountdownFromARestoredState)
{
    std::vector<uint8_t> b = take();
    put32(b, 521, 1);  // pending
    put32(b, 525, 3);  // countdown
    ASSERT_EQ(sio_snapshot_read(b.data(), b.size()), 1);
    EXPECT_EQ(sio_cycles_to_irq(0xFF), 3u);
    // Register reads and ticks each take one off the countdown, even a tick of 0 cycles: 3 becomes
    // 2 here, 1 after the tick, and the second read raises the interrupt.
    sio_read(SIO_MODE);
    sio_tick(0);
    EXPECT_EQ(i_stat, 0u);
    sio_read(SIO_MODE);
    EXPECT_EQ(i_stat & SIO_BIT, SIO_BIT);
    EXPECT_EQ(sio_peek_stat() & 0x285, 0x285);
    int pending = 1;
    sio_get_freeze_diag(&pending, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(pending, 0);
}

}  // namespace
