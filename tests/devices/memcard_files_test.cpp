// Memory-card files: created formatted, wrong-size files left alone, atomic rewrites that
// keep the old card when the write fails, refused long paths, the raw format round trip.
#include "sio_fixture.h"

#include "devices/memcard_writer.h"

#include <csignal>
#include <sys/resource.h>

using namespace siotest;

namespace {

// Gives the tests a card folder and two views of a card: frame cuts 128 bytes out of an image,
// usually one read from a file, and image_of copies what the slot holds in memory. Comparing the
// two shows whether a write has reached the file.
class MemcardFilesTest : public SioTest {
protected:
    void SetUp() override
    {
        SioTest::SetUp();
        make_dir();
    }

    static std::vector<uint8_t> frame(const std::vector<uint8_t>& image, size_t n)
    {
        // There is no bounds check here, so the image must hold at least (n + 1) * 128 bytes.
        // Frame 63 covers bytes 8064 to 8191.
        return {image.begin() + long(n * 128), image.begin() + long(n * 128 + 128)};
    }

    static std::vector<uint8_t> image_of(int slot)
    {
        std::vector<uint8_t> out(MEMCARD_IMAGE_BYTES);
        // EXPECT rather than ASSERT, because the fatal form can't be used in a function that
        // returns a value.
        EXPECT_EQ(memcard_export_raw(slot, out.data()), 0);
        return out;
    }
};

// Limits the size of files this process may write, so that a card rewrite fails even
// for root; restores the limit when it goes out of scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Without this, a write beyond the limit would kill the process with SIGXFSZ; with the
        // signal ignored, the write fails with an error instead. It is set before the limit is
        // lowered, so there is no moment when the signal could strike.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved_;
        // Lowers the soft limit and leaves the hard one alone, so that the destructor may raise it
        // again without privileges.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so the signal is still ignored for as long as the low limit
        // holds.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(MemcardFilesTest, MissingFilesAreCreatedFormatted)
{
    // Neither folder level exists yet, and the path is passed with a doubled trailing separator,
    // so the call has to create both levels and still find the right file names.
    std::filesystem::path nested = dir / "a" / "b";
    memcard_init_slots((nested.string() + "//").c_str(), nullptr);
    for (const char* name : {"card1.mcd", "card2.mcd"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> f = read_file(nested / name);
        ASSERT_EQ(f.size(), MEMCARD_IMAGE_BYTES);
        EXPECT_EQ(f[0], 'M');
        EXPECT_EQ(f[1], 'C');
        // The XOR of the frame's other bytes: 'M' ^ 'C' is 0x4D ^ 0x43 = 0x0E, the rest of the
        // frame adding nothing.
        EXPECT_EQ(f[127], 0x0E);
        EXPECT_EQ(f[128], 0xA0);
        EXPECT_EQ(f[128 + 127], 0xA0);
        // The last frame of the first 8192 bytes repeats the header frame.
        EXPECT_EQ(frame(f, 63), frame(f, 0));
        EXPECT_EQ(frame(f, 16)[0], 0xFF);
        EXPECT_EQ(frame(f, 62), std::vector<uint8_t>(128, 0x00));
        EXPECT_EQ(frame(f, 64), std::vector<uint8_t>(128, 0xFF));
        // Byte 127 of frames 0 to 35 is the XOR of the 127 bytes before it. The frames after them
        // are filled with plain values and are left out here.
        for (size_t n = 0; n < 36; ++n) {
            uint8_t x = 0;
            for (size_t i = 0; i < 127; ++i)
                x ^= f[n * 128 + i];
            EXPECT_EQ(f[n * 128 + 127], x) << "frame " << n;
        }
    }
    EXPECT_EQ(memcard_is_present(0), 1);
    EXPECT_EQ(memcard_is_present(1), 1);
    MemcardSummary sum{};
    ASSERT_EQ(memcard_summary_path((nested / "card1.mcd").c_str(), &sum), 0);
    EXPECT_EQ(sum.formatted, 1);
    EXPECT_EQ(sum.used_count, 0);
    EXPECT_EQ(sum.entry_count, 15);
}

TEST_F(MemcardFilesTest, WrongSizeFilesLeaveTheSlotEmptyAndUntouched)
{
    struct Case {
        const char* name;
        size_t size;
    };
    // One byte too few, 64 too many and nothing at all: a card is accepted by its exact size, so
    // near misses must be refused too.
    for (Case c : {Case{"short", MEMCARD_IMAGE_BYTES - 1}, Case{"long", MEMCARD_IMAGE_BYTES + 64},
                   Case{"empty", 0}}) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(c.size, 0x5A);
        write_file(dir / "card1.mcd", bytes);
        memcard_init_slots(dir.c_str(), nullptr);
        EXPECT_EQ(memcard_is_present(0), 0);
        // The other slot has no file in the first round and gets a new one, so a bad file in one
        // slot doesn't affect its neighbour.
        EXPECT_EQ(memcard_is_present(1), 1);
        uint8_t buf[128];
        EXPECT_EQ(memcard_write_sector(0, 1, buf), -1);
        // An empty slot has nothing to write, so the flush counts as a success; the comparison
        // below shows that the file was not replaced by a formatted card.
        EXPECT_EQ(memcard_flush_all(), 0);
        EXPECT_EQ(read_file(dir / "card1.mcd"), bytes);
    }
}

TEST_F(MemcardFilesTest, DisabledSlotsAndRefusedSectors)
{
    std::string other = (dir / "other.mcd").string();
    // The first slot is switched off and the second has a path of its own, which takes the place
    // of the default name in the folder.
    MemcardSlotConfig cfg[2] = {{nullptr, 0}, {other.c_str(), 1}};
    memcard_init_slots(dir.c_str(), cfg);
    EXPECT_EQ(memcard_is_present(0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "card1.mcd"));
    EXPECT_EQ(memcard_is_present(1), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "other.mcd"));
    uint8_t buf[128];
    // A marker value, so that the check after the refused read can tell that the buffer was not
    // touched.
    std::memset(buf, 0x33, sizeof buf);
    // Sectors run from 0 to 1023 and slots from 0 to 1; this call and the next but one step just
    // past each range.
    EXPECT_EQ(memcard_read_sector(1, 1024, buf), -1);
    EXPECT_EQ(buf[0], 0x33);
    EXPECT_EQ(memcard_read_sector(2, 0, buf), -1);
    EXPECT_EQ(memcard_read_sector(1, 1023, buf), 0);
    EXPECT_EQ(buf[0], 0xFF);
    EXPECT_EQ(memcard_is_present(2), 0);
    // No folder and no path: no card.
    memcard_init_slots(nullptr, nullptr);
    EXPECT_EQ(memcard_is_present(0), 0);
}

TEST_F(MemcardFilesTest, EveryAcceptedSectorRewritesTheWholeFile)
{
    memcard_init_slots(dir.c_str(), nullptr);
    std::filesystem::path card = dir / "card1.mcd";
    uint8_t a[128], b[128];
    std::memset(a, 0x11, sizeof a);
    std::memset(b, 0x22, sizeof b);
    ASSERT_EQ(memcard_write_sector(0, 70, a), 0);
    ASSERT_EQ(memcard_flush(0), 0);
    std::vector<uint8_t> first = read_file(card);
    ASSERT_EQ(first.size(), MEMCARD_IMAGE_BYTES);
    EXPECT_EQ(frame(first, 70), std::vector<uint8_t>(128, 0x11));
    ASSERT_EQ(memcard_write_sector(0, 71, b), 0);
    ASSERT_EQ(memcard_flush(0), 0);
    std::vector<uint8_t> second = read_file(card);
    // Sector 70 was not written again, so finding it in the second file shows that the rewrite
    // carries the whole image and not just the newest sector.
    EXPECT_EQ(frame(second, 70), std::vector<uint8_t>(128, 0x11));
    EXPECT_EQ(frame(second, 71), std::vector<uint8_t>(128, 0x22));
    EXPECT_EQ(second, image_of(0));
    // No temporary files are left beside the card.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files += e.is_regular_file();
    // One file for each slot, card1.mcd and card2.mcd.
    EXPECT_EQ(files, 2u);
}

TEST_F(MemcardFilesTest, FailedRewriteKeepsTheOldCardAndRetries)
{
    memcard_init_slots(dir.c_str(), nullptr);
    std::filesystem::path card = dir / "card1.mcd";
    std::vector<uint8_t> before = read_file(card);
    uint8_t a[128];
    std::memset(a, 0x44, sizeof a);
    ASSERT_EQ(memcard_write_sector(0, 100, a), 0);
    {
        // 4096 bytes is far less than a card, so the rewrite can't complete. The braces end the
        // limit before the retry below, which needs to write the full size.
        FileSizeLimit limit(4096);
        testing::internal::CaptureStderr();
        EXPECT_EQ(memcard_flush(0), -1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("card1.mcd"), std::string::npos) << err;
    }
    EXPECT_EQ(read_file(card), before);
    int dirty = 0;
    memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
    // The slot stays dirty after the failure; that is what makes the later flush write the image
    // again.
    EXPECT_EQ(dirty, 1);
    // The exit path's flush retries and succeeds.
    EXPECT_EQ(memcard_flush_all(), 0);
    EXPECT_EQ(frame(read_file(card), 100), std::vector<uint8_t>(128, 0x44));
}

TEST_F(MemcardFilesTest, FailedWriteDuringAGuestSaveKeepsTheOldFile)
{
    memcard_init_slots(dir.c_str(), nullptr);
    std::filesystem::path card = dir / "card1.mcd";
    std::vector<uint8_t> before = read_file(card);
    std::vector<uint8_t> data(128, 0x6B);
    // The checksum covers the sector number 0x0050 and the data. The 128 equal data bytes cancel
    // out under XOR, so the result is 0x50.
    uint8_t sum = 0x00 ^ 0x50;
    for (uint8_t d : data)
        sum ^= d;
    select(0);
    // The limit applies to the whole process, so writes from the card writer's thread fail as
    // well. It lasts to the end of the test and therefore also covers the flush below; reading
    // files is not affected.
    FileSizeLimit limit(4096);
    testing::internal::CaptureStderr();
    // Select byte, write command, two filler bytes, then the sector number with its high byte
    // first. The three zeros after the checksum clock out the reply, whose last byte is the end
    // status.
    std::vector<uint8_t> tx = {0x81, 0x57, 0x00, 0x00, 0x00, 0x50};
    tx.insert(tx.end(), data.begin(), data.end());
    tx.insert(tx.end(), {sum, 0x00, 0x00, 0x00});
    std::vector<uint8_t> rx = exchange_all(tx);
    // The background write fails too; the shutdown flush tries again and reports it.
    EXPECT_EQ(memcard_flush_all(), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rx.back(), 0x47);  // the card took the sector; the file write is retried later
    EXPECT_EQ(read_file(card), before);
    EXPECT_NE(err.find("write failed, the previous file is kept"), std::string::npos) << err;
    EXPECT_NE(err.find("card1.mcd"), std::string::npos) << err;
    int dirty = 0;
    memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
    EXPECT_EQ(dirty, 1);
    deselect();
}

TEST_F(MemcardFilesTest, BackgroundWritesKeepTheOldFileUntilTheNewOneIsComplete)
{
    memcard_init_slots(dir.c_str(), nullptr);
    std::filesystem::path card = dir / "card1.mcd";
    std::vector<uint8_t> before = read_file(card);
    uint8_t a[128], b[128];
    std::memset(a, 0x31, sizeof a);
    std::memset(b, 0x32, sizeof b);
    // Holding the writer keeps queued images unwritten, so that the state between queueing and
    // writing can be checked without a race.
    memcard_writer::hold_for_tests(true);
    ASSERT_EQ(memcard_write_sector(0, 80, a), 0);
    ASSERT_EQ(memcard_flush_later(0), 0);
    ASSERT_EQ(memcard_write_sector(0, 81, b), 0);
    ASSERT_EQ(memcard_flush_later(0), 0);
    // Nothing written yet: the old card is whole and the slot still dirty.
    EXPECT_EQ(read_file(card), before);
    int dirty = 0;
    memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
    EXPECT_EQ(dirty, 1);
    memcard_writer::hold_for_tests(false);
    // Waits for the queued work; before this returns, neither the file nor the dirty flag can be
    // relied on.
    memcard_writer::drain();
    // The newest image is the one in the file, and the slot is clean.
    std::vector<uint8_t> after = read_file(card);
    EXPECT_EQ(after, image_of(0));
    EXPECT_EQ(frame(after, 80), std::vector<uint8_t>(128, 0x31));
    EXPECT_EQ(frame(after, 81), std::vector<uint8_t>(128, 0x32));
    memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
    EXPECT_EQ(dirty, 0);
    // A sector written while an older image waits is not lost by a synchronous flush.
    memcard_writer::hold_for_tests(true);
    ASSERT_EQ(memcard_write_sector(0, 82, a), 0);
    ASSERT_EQ(memcard_flush_later(0), 0);
    ASSERT_EQ(memcard_write_sector(0, 83, b), 0);
    // Released just before the flush, so the older image with sector 82 alone may still be waiting
    // or may be on its way to the file. In either case the file must end up with sector 83 too.
    memcard_writer::hold_for_tests(false);
    ASSERT_EQ(memcard_flush(0), 0);
    EXPECT_EQ(read_file(card), image_of(0));
}

// A suite of its own, so that it runs in a process of its own: the child must not be forked
// while the card writer thread of an earlier test is running.
class MemcardExitTest : public MemcardFilesTest {};

TEST_F(MemcardExitTest, QueuedWritesReachTheFileAtExit)
{
    // A forked child, so that it shares this test's card folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Done before the fork, so the child inherits slots that are already bound to these files.
    memcard_init_slots(dir.c_str(), nullptr);
    std::filesystem::path card = dir / "card2.mcd";
    // The child queues a burst of sectors and exits without a flush of its own.
    EXPECT_EXIT(
        {
            uint8_t s[128];
            for (int n = 0; n < 8; ++n) {
                // A different fill for each sector, 0x50 to 0x57 in sectors 200 to 207, so that a
                // lost or misplaced one shows up.
                std::memset(s, 0x50 + n, sizeof s);
                memcard_write_sector(1, uint32_t(200 + n), s);
                memcard_flush_later(1);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // EXPECT_EXIT has waited for the child to end. The sectors were written in the child's memory,
    // so the parent can see them through the file but not through its own copy of the card.
    std::vector<uint8_t> file = read_file(card);
    ASSERT_EQ(file.size(), MEMCARD_IMAGE_BYTES);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(frame(file, size_t(200 + n)), std::vector<uint8_t>(128, uint8_t(0x50 + n))) << n;
}

TEST_F(MemcardFilesTest, OverlongPathsAreRefused)
{
    std::string long_path = (dir / std::string(600, 'x')).string();
    MemcardSlotConfig cfg[2] = {{long_path.c_str(), 1}, {nullptr, 1}};
    testing::internal::CaptureStderr();
    memcard_init_slots(dir.c_str(), cfg);
    std::string err = testing::internal::GetCapturedStderr();
    // Messages count cards from 1, so this is slot 0. Slot 1 has no path of its own and falls back
    // to the default name in the folder.
    EXPECT_NE(err.find("memory card 1"), std::string::npos) << err;
    EXPECT_EQ(memcard_is_present(0), 0);
    EXPECT_EQ(memcard_is_present(1), 1);
    const char* path = nullptr;
    memcard_debug_info(0, &path, nullptr, nullptr, nullptr);
    EXPECT_STREQ(path, "");

    // A folder too long for its buffer is not used for the default names.
    std::filesystem::path long_dir_path = dir;
    // Ten levels of 55 characters add 560 with their separators. No single name is too long for a
    // file system, so it is the total length that is tested.
    for (int i = 0; i < 10; ++i)
        long_dir_path /= std::string(55, 'd');
    std::string long_dir = long_dir_path.string();
    testing::internal::CaptureStderr();
    memcard_init_slots(long_dir.c_str(), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(memcard_is_present(0), 0);
    EXPECT_EQ(memcard_is_present(1), 0);
    EXPECT_FALSE(std::filesystem::exists(long_dir));
}

TEST_F(MemcardFilesTest, RawImageRoundTripsByteForByte)
{
    // A card made elsewhere: formatted, one save in the directory, data in a block.
    std::vector<uint8_t> outside(MEMCARD_IMAGE_BYTES);
    memcard_format(outside.data());
    // Changes the first byte of the first directory frame, which makes the summary count one used
    // entry. The frame's checksum byte is left as it was, so loading must keep the bytes as they
    // are for the comparison to hold.
    outside[128] = 0x51;
    for (size_t i = 0; i < 8192; ++i)
        outside[64 * 128 + i] = uint8_t(i * 7);
    write_file(dir / "card2.mcd", outside);
    memcard_init_slots(dir.c_str(), nullptr);
    EXPECT_EQ(image_of(1), outside);
    MemcardSummary sum{};
    memcard_summary_path((dir / "card2.mcd").c_str(), &sum);
    EXPECT_EQ(sum.used_count, 1);
    EXPECT_EQ(sum.in_use[0], 1);

    // Written here through the guest's protocol, read back identical.
    std::vector<uint8_t> data(128);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(0xC0 ^ i);
    // The sector is 0x0210, or 528, at byte 67584 of the image. The data bytes cancel out under
    // XOR, which leaves 0x02 ^ 0x10 = 0x12.
    uint8_t sum_byte = 0x02 ^ 0x10;
    for (uint8_t d : data)
        sum_byte ^= d;
    select(1);
    std::vector<uint8_t> tx = {0x81, 0x57, 0x00, 0x00, 0x02, 0x10};
    tx.insert(tx.end(), data.begin(), data.end());
    tx.insert(tx.end(), {sum_byte, 0x00, 0x00, 0x00});
    EXPECT_EQ(exchange_all(tx).back(), 0x47);
    deselect();
    // The same change is made to the expected image, so the comparison also proves that no other
    // byte of the file has moved.
    std::copy(data.begin(), data.end(), outside.begin() + 0x210 * 128);
    // The good end status doesn't mean that the file is written, so wait for the card writer
    // before reading it.
    memcard_writer::drain();
    EXPECT_EQ(read_file(dir / "card2.mcd"), outside);
    memcard_init_slots(dir.c_str(), nullptr);
    EXPECT_EQ(image_of(1), outside);
}

TEST_F(MemcardFilesTest, LauncherHelpers)
{
    memcard_init_slots(dir.c_str(), nullptr);
    // Not a formatted card: the import takes the bytes as they are, without looking for a header.
    std::vector<uint8_t> img(MEMCARD_IMAGE_BYTES, 0x3C);
    EXPECT_EQ(memcard_import_raw(0, img.data()), 0);
    EXPECT_EQ(read_file(dir / "card1.mcd"), img);
    std::filesystem::path moved = dir / "moved";
    // The folder is new and holds no cards; the image now in the slot is written there, as the
    // next check shows.
    EXPECT_EQ(memcard_rebind_dir(moved.c_str()), 0);
    EXPECT_EQ(read_file(moved / "card1.mcd"), img);
    EXPECT_EQ(memcard_rebind_dir(""), -1);
    EXPECT_EQ(memcard_format_file((dir / "fresh.mcd").c_str()), 0);
    EXPECT_EQ(memcard_format_file(""), -1);
    EXPECT_EQ(memcard_rebind_paths((dir / "fresh.mcd").c_str(), nullptr), 0);
    // The slot's image now comes from the freshly formatted file, so its first byte changes from
    // 0x3C to 'M'.
    memcard_reload_bound();
    EXPECT_EQ(image_of(0)[0], 'M');
    uint8_t two[2] = {};
    int present = 0;
    EXPECT_EQ(memcard_debug_info(0, nullptr, two, &present, nullptr), 0);
    EXPECT_EQ(two[1], 'C');
    EXPECT_EQ(memcard_debug_info(2, nullptr, nullptr, nullptr, nullptr), -1);
    uint8_t buf[16];
    // The read is cut at the end of the image: 4 of the 16 bytes asked for remain. Starting
    // exactly at the end gives 0 and not an error.
    EXPECT_EQ(memcard_debug_read_buffer(0, MEMCARD_IMAGE_BYTES - 4, 16, buf), 4);
    EXPECT_EQ(memcard_debug_read_buffer(0, MEMCARD_IMAGE_BYTES, 16, buf), 0);
    MemcardSummary sum{};
    // A missing file is a valid answer, told through the exists field; the call fails for a null
    // result pointer.
    EXPECT_EQ(memcard_summary_path((dir / "missing.mcd").c_str(), &sum), 0);
    EXPECT_EQ(sum.exists, 0);
    EXPECT_EQ(sum.entry_count, 15);
    EXPECT_EQ(memcard_summary_path("x", nullptr), -1);
}

}  // namespace
