// Memory-card protocol against real card files: read, write and identify as the guest
// sees them, error endings, parking and aborts, and the transaction log.
#include "sio_fixture.h"

using namespace siotest;

namespace {

// Starts with freshly formatted cards in both slots. The script builders list steps of a byte to
// send, the reply expected for it and whether the card acknowledges it; the tests run them between
// select and deselect.
class SioCardTest : public SioTest {
protected:
    std::filesystem::path card1;

    void SetUp() override
    {
        SioTest::SetUp();
        make_dir();
        memcard_init_slots(dir.c_str(), nullptr);
        card1 = dir / "card1.mcd";
    }

    // A recognisable sector: byte i is seed + 3i.
    static std::vector<uint8_t> pattern(uint8_t seed)
    {
        // The bytes wrap at 256. Neighbours differ, so data shifted by a byte would not match.
        std::vector<uint8_t> d(128);
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = static_cast<uint8_t>(seed + 3 * i);
        return d;
    }

    static uint8_t checksum(uint8_t msb, uint8_t lsb, const std::vector<uint8_t>& data)
    {
        // Covers both halves of the sector number as well as the data, so a sector of equal bytes
        // still gives a checksum that depends on its number.
        uint8_t c = msb ^ lsb;
        for (uint8_t b : data)
            c ^= b;
        return c;
    }

    static std::vector<Step> read_script(uint8_t flag, uint8_t msb, uint8_t lsb,
                                         const std::vector<uint8_t>& data, uint8_t sum,
                                         uint8_t end)
    {
        // Ten steps of header, in which the card repeats the sector number before the data. With
        // 128 data bytes, the checksum and the end status, a read takes 140 bytes; the last one is
        // not acknowledged.
        std::vector<Step> s = {
            {0x81, 0xFF, true}, {0x52, flag, true}, {0x00, 0x5A, true}, {0x00, 0x5D, true},
            {msb, 0x00, true},  {lsb, 0x00, true},  {0x00, 0x5C, true}, {0x00, 0x5D, true},
            {0x00, msb, true},  {0x00, lsb, true},
        };
        for (uint8_t d : data)
            s.push_back({0x00, d, true});
        s.push_back({0x00, sum, true});
        s.push_back({0x00, end, false});
        return s;
    }

    // Everything of a write up to and including the checksum byte.
    static std::vector<Step> write_head(uint8_t flag, uint8_t msb, uint8_t lsb,
                                        const std::vector<uint8_t>& data, uint8_t sum)
    {
        std::vector<Step> s = {
            {0x81, 0xFF, true}, {0x57, flag, true}, {0x00, 0x5A, true},
            {0x00, 0x5D, true}, {msb, 0x00, true},  {lsb, msb, true},
        };
        // The card's replies lag by one byte: the low half of the sector number comes back with
        // the first data byte, and the rest are answered with 0.
        for (size_t i = 0; i < data.size(); ++i)
            s.push_back({data[i], uint8_t(i == 0 ? lsb : 0x00), true});
        s.push_back({sum, 0x00, true});
        return s;
    }

    static std::vector<Step> write_tail(uint8_t end)
    {
        // Kept apart from the head so that a test can look at the file between the checksum and
        // the end status. The status is 0x47 for a good write, 0x4E for a bad checksum and 0xFF
        // for a sector out of range.
        return {{0x00, 0x5C, true}, {0x00, 0x5D, true}, {0x00, end, false}};
    }

    void write_sector(uint16_t sector, const std::vector<uint8_t>& data, uint8_t flag,
                      uint8_t end, int sum_delta = 0)
    {
        uint8_t msb = uint8_t(sector >> 8), lsb = uint8_t(sector);
        select(0);
        // A non-zero sum_delta spoils the checksum on purpose; the cast keeps the sum within a
        // byte.
        run_script(write_head(flag, msb, lsb, data, uint8_t(checksum(msb, lsb, data) + sum_delta)));
        run_script(write_tail(end));
        deselect();
    }
};

TEST_F(SioCardTest, ReadLastSectorAndOutOfRangeSector)
{
    std::vector<uint8_t> data = pattern(0x21);
    uint8_t image[MEMCARD_IMAGE_BYTES];
    memcard_format(image);
    std::memcpy(image + 0x3FF * 128, data.data(), 128);
    write_file(card1, std::vector<uint8_t>(image, image + sizeof image));
    // Loads the card again, since the file was replaced after SetUp had read the first one.
    memcard_init_slots(dir.c_str(), nullptr);

    select(0);
    run_script(read_script(0x08, 0x03, 0xFF, data, checksum(0x03, 0xFF, data), 0x47));
    deselect();
    select(0);
    // Sector 0x0400 is one past the last. It reads as 0xFF throughout; the 128 equal bytes cancel
    // out, so the checksum is 0x04 ^ 0x00 = 0x04.
    run_script(read_script(0x08, 0x04, 0x00, std::vector<uint8_t>(128, 0xFF), 0x04, 0xFF));
    deselect();
    // The refused sector counts as a finished read too, because the exchange ran to its end.
    EXPECT_EQ(sio_get_mc_read_done(), 2u);
    const CardReadSummary* reads = nullptr;
    ASSERT_EQ(card_read_summary_get(&reads), 2u);
    EXPECT_EQ(reads[0].sector, 0x3FF);
    EXPECT_EQ(reads[0].data[1], data[1]);
}

TEST_F(SioCardTest, GoodWriteReachesTheFileThroughTheCardWriter)
{
    std::vector<uint8_t> data = pattern(0x5);
    select(0);
    // Stops after the checksum, with the card still selected, so the transfer is unfinished when
    // the file is checked.
    run_script(write_head(0x08, 0x00, 0x41, data, checksum(0x00, 0x41, data)));
    // The sector went to the card writer before the end status; once it has drained
    // the file holds the sector.
    ASSERT_EQ(memcard_flush_all(), 0);
    std::vector<uint8_t> file = read_file(card1);
    ASSERT_EQ(file.size(), MEMCARD_IMAGE_BYTES);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + 0x41 * 128));
    run_script(write_tail(0x47));
    deselect();
    // FLAG is 0 from now on, also after deselecting.
    select(0);
    run_script(read_script(0x00, 0x00, 0x41, data, checksum(0x00, 0x41, data), 0x47));
    deselect();
}

TEST_F(SioCardTest, RejectedWritesLeaveTheFileAndClearFlag)
{
    std::vector<uint8_t> before = read_file(card1);
    // Bad checksum, then a sector past the card.
    write_sector(0x0041, pattern(9), 0x08, 0x4E, 1);
    // FLAG is expected to be 0 already: the write before it was rejected, yet it cleared the flag.
    write_sector(0x0400, pattern(9), 0x00, 0xFF);
    EXPECT_EQ(read_file(card1), before);
}

TEST_F(SioCardTest, IdentifyAndUnsupportedCommand)
{
    select(0);
    run_script({{0x81, 0xFF, true}, {0x53, 0x08, true}, {0x00, 0x5A, true}, {0x00, 0x5D, true},
                {0x00, 0x04, true}, {0x00, 0x00, true}, {0x00, 0x00, true}, {0x00, 0x80, false}});
    // Idle again: another select is answered.
    run_script({{0x81, 0xFF, true}, {0x99, 0xFF, false}});
    // Breaks off after two bytes, so that deselecting leaves an aborted entry as the third in the
    // log.
    run_script({{0x81, 0xFF, true}, {0x53, 0x08, true}});
    deselect();
    const SioCardTxn* ring = nullptr;
    ASSERT_EQ(sio_get_card_txns(&ring, nullptr, nullptr), 3u);
    EXPECT_EQ(ring[0].end_reason, 1);  // success
    EXPECT_EQ(ring[0].byte_count, 8);
    EXPECT_EQ(ring[0].cmd, 0x53);
    EXPECT_EQ(ring[1].end_reason, 5);  // bad command
    EXPECT_EQ(ring[2].end_reason, 6);  // deselected mid-transfer
    EXPECT_STREQ(sio_card_txn_end_name(ring[2].end_reason), "abort_other");
}

TEST_F(SioCardTest, SlotWithoutCardNeverAcknowledges)
{
    // Both slots lack a path, but the first is enabled and uses its default file while the second
    // is switched off.
    MemcardSlotConfig cfg[2] = {{nullptr, 1}, {nullptr, 0}};
    memcard_init_slots(dir.c_str(), cfg);
    select(1);
    // An unacknowledged 0xFF is what an empty bus gives, so the guest sees no card at all.
    run_script({{0x81, 0xFF, false}, {0x52, 0xFF, false}});
    deselect();
}

TEST_F(SioCardTest, DeselectMidReadStartsOverAtSelect)
{
    select(0);
    run_script({{0x81, 0xFF, true}, {0x52, 0x08, true}, {0x00, 0x5A, true}, {0x00, 0x5D, true},
                {0x00, 0x00, true}});
    EXPECT_EQ(sio_card_protocol_active(), 1);
    deselect();
    EXPECT_EQ(sio_card_protocol_active(), 0);
    const SioCardTxn* ring = nullptr;
    ASSERT_EQ(sio_get_card_txns(&ring, nullptr, nullptr), 1u);
    EXPECT_EQ(ring[0].end_reason, 6);
    EXPECT_EQ(ring[0].byte_count, 5);
    // The next selection must start with 0x81 again.
    select(0);
    // Had the card resumed the broken read, this byte would have been taken as the next one and
    // acknowledged.
    run_script({{0x00, 0xFF, false}});
    deselect();
    select(0);
    run_script({{0x81, 0xFF, true}, {0x52, 0x08, true}});
    deselect();
}

TEST_F(SioCardTest, CardKeepsTheBusUntilIdle)
{
    // A pad in the same slot, so there is another device that could answer 0x01.
    connect_pad(0);
    select(0);
    run_script({{0x81, 0xFF, true}, {0x52, 0x08, true}, {0x00, 0x5A, true}});
    // Without deselecting, the card lets go of the bus only when idle: 0x01 continues it.
    EXPECT_EQ(exchange(0x01).rx, 0x5D);
    deselect();

    // Starts afresh, so that the second half shows a finished card transfer without the broken one
    // before it.
    sio_init();
    connect_pad(0);
    select(0);
    run_script({{0x81, 0xFF, true}, {0x53, 0x08, true}, {0x00, 0x5A, true}, {0x00, 0x5D, true},
                {0x00, 0x04, true}, {0x00, 0x00, true}, {0x00, 0x00, true}, {0x00, 0x80, false}});
    // Idle card, pad select: the bus goes to the pad.
    run_script({{0x01, 0xFF, true}, {0x42, 0x41, true}});
    // The card had completed its exchange before the pad was addressed, so the change of device is
    // not an abort.
    EXPECT_EQ(sio_get_mc_abort_count(), 0u);
    deselect();
}

TEST_F(SioCardTest, ReadSummaryStopsAt32)
{
    for (int i = 0; i < 34; ++i) {
        select(0);
        for (uint8_t b : std::vector<uint8_t>{0x81, 0x52, 0x00, 0x00, 0x00, uint8_t(i)})
            exchange(b);
        // Six bytes sent above and 134 here make the 140 of a full read.
        for (int k = 0; k < 134; ++k)
            exchange(0x00);
        deselect();
    }
    EXPECT_EQ(sio_get_mc_read_done(), 34u);
    const CardReadSummary* reads = nullptr;
    EXPECT_EQ(card_read_summary_get(&reads), 32u);
    // The list keeps the first 32 reads and drops the later ones, while the counter above goes on
    // to 34.
    EXPECT_EQ(reads[31].sector, 31);
    card_read_summary_reset();
    EXPECT_EQ(card_read_summary_get(&reads), 0u);
}

TEST_F(SioCardTest, DataWriteWatchFindsTheStoredByte)
{
    std::vector<uint8_t> data = pattern(0x40);
    uint8_t image[MEMCARD_IMAGE_BYTES];
    memcard_format(image);
    std::memcpy(image + 2 * 128, data.data(), 128);
    write_file(card1, std::vector<uint8_t>(image, image + sizeof image));
    memcard_init_slots(dir.c_str(), nullptr);
    // Eleven bytes: ten of header for sector 2, then the one that brings data[0], which is 0x40.
    select(0);
    for (uint8_t b : std::vector<uint8_t>{0x81, 0x52, 0x00, 0x00, 0x00, 0x02, 0, 0, 0, 0, 0})
        exchange(b);  // the RX read of the first data byte arms the watch
    // 0x12 is not the byte that was read, so there is no match and the watch stays armed for the
    // next store.
    EXPECT_EQ(card_data_writes_check(0x1000, 0x12, 1), 0);
    // A two-byte store of 0x0140 matches through its low byte 0x40.
    EXPECT_EQ(card_data_writes_check(0x2000, 0x100 | data[0], 2), 1);
    EXPECT_EQ(card_data_writes_check(0x2004, data[0], 1), 0);  // disarmed after one
    const CardDataWrite* ring = nullptr;
    uint64_t total = 0;
    ASSERT_EQ(card_data_writes_get(&ring, &total, nullptr), 1u);
    EXPECT_EQ(ring[0].address, 0x2000u);
    EXPECT_EQ(ring[0].mc_state, 10);
    EXPECT_EQ(ring[0].width, 2);
    deselect();
}

}  // namespace
