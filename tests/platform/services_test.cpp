/*
 * Covers the smaller platform services: clocks and sleeps, message and file dialogs without a
 * display, dynamic libraries, thread names and stacks, and reserved memory with the rings built on
 * it. The tests are independent of each other, but some touch state of the whole process. The
 * dialog fixture therefore saves and restores the display variables, and thread names are set on
 * short-lived threads. The rings are static, and each test has its own, so that it starts
 * unreserved.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

TEST(Clock, CountersAreMonotonicAndSleepsReachTheirDeadline)
{
    EXPECT_EQ(platform::perf_frequency(), 1000000000u);
    const uint64_t start = platform::perf_counter();
    // The frequency is 1000000000 counts per second, so a hundredth of it is 10000000 counts.
    const uint64_t deadline = start + platform::perf_frequency() / 100;  // 10 ms
    platform::sleep_until(deadline);
    EXPECT_GE(platform::perf_counter(), deadline);
    const uint64_t t0 = platform::tick_ms();
    platform::sleep_ms(3);
    // Holds for whole milliseconds too: rounding the start down can only make the measured span
    // longer.
    EXPECT_GE(platform::tick_ms(), t0 + 3);
    const uint64_t c0 = platform::perf_counter();
    platform::sleep_us(1500);
    // One count is a nanosecond, so 1500 microseconds are 1500000 counts.
    EXPECT_GE(platform::perf_counter() - c0, 1500000u);
    // Past deadlines and zero sleeps return at once (this would hang otherwise).
    platform::sleep_until(0);
    platform::sleep_ms(0);
    platform::sleep_us(0);
}

// Removes both display variables for the length of a test and puts saved values back afterwards.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never reach a real display from the tests.
        save("DISPLAY", display_);
        save("WAYLAND_DISPLAY", wayland_);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override
    {
        restore("DISPLAY", display_);
        restore("WAYLAND_DISPLAY", wayland_);
    }

private:
    static void save(const char* name, std::string& slot)
    {
        const char* v = std::getenv(name);
        // The leading "=" marks a variable that was set. A set but empty one is stored as "=", an
        // unset one as an empty string.
        slot = v ? std::string(1, '=') + v : "";
    }
    static void restore(const char* name, const std::string& slot)
    {
        // Skips the marker. A variable that was unset before is left alone here, so a test that
        // sets one has to remove it itself.
        if (!slot.empty()) setenv(name, slot.c_str() + 1, 1);
    }
    std::string display_, wayland_;
};

TEST_F(DialogTest, MessageBoxAlwaysPrintsTheLine)
{
    EXPECT_FALSE(platform::display_available());
    // The printed line must be the same whether or not the caller asks for headless.
    for (bool headless : {true, false}) {
        testing::internal::CaptureStderr();
        platform::message_box("Disc Could Not Be Mounted", "Selected:\n/x.cue",
                              platform::MessageKind::Warning, headless);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Disc Could Not Be Mounted: Selected:\n/x.cue\n");
    }
    setenv("DISPLAY", ":99", 1);
    EXPECT_TRUE(platform::display_available());
    testing::internal::CaptureStderr();
    platform::message_box("Caption", "text", platform::MessageKind::Information, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: text\n");
    unsetenv("DISPLAY");
}

TEST_F(DialogTest, FileDialogNamesTheSourcesAndCancels)
{
    std::string path = "unchanged";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::open_file_dialog("Select Disc Image", "Images\0*.iso\0", "--disc", "disc.cfg", path));
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(path, "unchanged");
    EXPECT_NE(text.find("'Select Disc Image'"), std::string::npos) << text;
    EXPECT_NE(text.find("--disc <path>"), std::string::npos) << text;
    EXPECT_NE(text.find("disc.cfg"), std::string::npos) << text;

    testing::internal::CaptureStderr();
    // Both the filter list and the settings file may be null; without a settings file the text
    // must not mention one.
    EXPECT_FALSE(platform::open_file_dialog("Select BIOS", nullptr, "--bios", nullptr, path));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(".cfg"), std::string::npos);
}

TEST(Dynlib, OpensAndCallsASymbolOfALibraryBuiltForTheTest)
{
    void* lib = platform::dynlib_open(PLATFORM_DYNLIB_PROBE);
    ASSERT_NE(lib, nullptr) << platform::dynlib_last_error();
    auto fn = reinterpret_cast<int (*)(int)>(platform::dynlib_symbol(lib, "platform_probe_answer"));
    ASSERT_NE(fn, nullptr) << platform::dynlib_last_error();
    // The probe library returns x * 2 + 1, so 20 gives 41.
    EXPECT_EQ(fn(20), 41);
    EXPECT_EQ(platform::dynlib_symbol(lib, "platform_probe_missing"), nullptr);
    // The error names the symbol that was looked up, so a log line is enough to tell what is
    // missing.
    EXPECT_NE(platform::dynlib_last_error().find("platform_probe_missing"), std::string::npos)
        << platform::dynlib_last_error();
    EXPECT_TRUE(platform::dynlib_close(lib));
    // Closing null counts as success, so callers need no check of their own.
    EXPECT_TRUE(platform::dynlib_close(nullptr));
}

TEST(Dynlib, SystemLibraryByNameAndClearErrorForAMissingOne)
{
    // A bare name is left to the system's library search, unlike the full path used for the probe.
    void* z = platform::dynlib_open("libz.so.1");
    ASSERT_NE(z, nullptr) << platform::dynlib_last_error();
    EXPECT_NE(platform::dynlib_symbol(z, "crc32"), nullptr);
    EXPECT_TRUE(platform::dynlib_close(z));

    EXPECT_EQ(platform::dynlib_open("/nonexistent/libcorv_missing.so"), nullptr);
    EXPECT_NE(platform::dynlib_last_error().find("/nonexistent/libcorv_missing.so"), std::string::npos)
        << platform::dynlib_last_error();
    EXPECT_EQ(platform::dynlib_open(""), nullptr);
    EXPECT_FALSE(platform::dynlib_last_error().empty());
    // The error belongs to the thread that failed.
    std::string other;
    // The new thread has had no failure, so it must see an empty text although this thread has
    // just had one. The join makes it safe to read the result.
    std::thread([&] { other = platform::dynlib_last_error(); }).join();
    EXPECT_EQ(other, "");
}

TEST(Thread, NamesAreSetAndCutToTheKernelLimit)
{
    std::string short_name, long_name;
    // Runs on a thread of its own, so the test program's main thread keeps its name.
    std::thread([&] {
        platform::thread_set_name("heartbeat");
        short_name = platform::thread_name();
        platform::thread_set_name("overlay-publish-thread");
        long_name = platform::thread_name();
    }).join();
    EXPECT_EQ(short_name, "heartbeat");
    // Linux keeps 15 characters and a closing NUL, and "overlay-publish" is exactly 15 long.
    EXPECT_EQ(long_name, "overlay-publish");
}

TEST(Thread, StackQueryCoversTheCallersFrame)
{
    uintptr_t here = 0;
    platform::StackRange r;
    bool ok = false;
    std::thread([&] {
        // Taken inside the new thread, so the range has to describe that thread's stack and not
        // the caller's.
        here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        ok = platform::current_stack(r);
    }).join();
    ASSERT_TRUE(ok);
    EXPECT_LT(r.low, here);
    EXPECT_GT(r.high, here);
}

}  // namespace

TEST(Reserve, DiscardKeepsTheBlockMappedAndZero)
{
    const size_t bytes = 1 << 20;
    auto* block = static_cast<unsigned char*>(platform::memory_reserve_zeroed(bytes));
    ASSERT_NE(block, nullptr);
    // Marks the first and the last byte, so a discard that misses either end is noticed.
    block[0] = 1;
    block[bytes - 1] = 2;
    platform::memory_discard(block, bytes);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[bytes - 1], 0);
    block[5] = 3;  // still writable
    EXPECT_EQ(block[5], 3);
    platform::memory_release(block, bytes);
    // A block of the heap (not page aligned) is zeroed in place.
    unsigned char small[100];
    std::memset(small, 7, sizeof small);
    // Clears bytes 1 to 50. The neighbours 0 and 51 must keep their 7, which rules out rounding to
    // whole pages.
    platform::memory_discard(small + 1, 50);
    EXPECT_EQ(small[0], 7);
    EXPECT_EQ(small[1], 0);
    EXPECT_EQ(small[50], 0);
    EXPECT_EQ(small[51], 7);
}

namespace {

struct Sample {
    uint64_t seq;
    uint32_t value;
};

}  // namespace

TEST(LazyRing, ReservedOnFirstUseAtOneAddressThatClearingKeeps)
{
    static platform::LazyRing<Sample, 4096> ring{"sample"};
    // get only looks and never reserves, so it gives null until the first reserve.
    EXPECT_EQ(ring.get(), nullptr);
    Sample* first = ring.reserve();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ring.get(), first);
    EXPECT_EQ(ring.reserve(), first);
    EXPECT_EQ(first[4095].seq, 0u);  // starts as zeros
    first[0] = {1, 7};
    first[4095] = {2, 9};
    ring.clear();
    // Clearing zeroes the contents but keeps the address, so pointers taken earlier stay valid.
    EXPECT_EQ(ring.get(), first);
    EXPECT_EQ(first[0].value, 0u);
    EXPECT_EQ(first[4095].seq, 0u);
}

TEST(LazyRing, ThreadsRacingToReserveGetTheSameRing)
{
    static platform::LazyRing<Sample, 1 << 16> ring{"raced"};
    Sample* seen[4] = {};
    std::thread threads[4];
    // i is captured by value because the loop goes on changing it. Each thread writes to its own
    // slot, and the slots are read only after all joins, so no lock is needed.
    for (int i = 0; i < 4; ++i) threads[i] = std::thread([&, i] { seen[i] = ring.reserve(); });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (Sample* s : seen) EXPECT_EQ(s, seen[0]);
}

// A Sample takes 16 bytes with padding, so 2 to the power 58 of them make 2 to the power 62 bytes.
// That still fits in size_t, so the reservation itself fails and not the size calculation.
TEST(LazyRing, AFailedReservationIsReportedOnceAndLeavesTheRingOff)
{
    // More than the address space holds.
    static platform::LazyRing<Sample, (size_t{1} << 58)> ring{"oversized"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(ring.reserve(), nullptr);
    // The second attempt fails silently. The exact comparison below would catch a repeated
    // warning.
    EXPECT_EQ(ring.reserve(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "corvantis: WARNING: cannot reserve " + std::to_string(ring.bytes) +
                       " bytes for the oversized ring; it stays off.\n");
    EXPECT_EQ(ring.get(), nullptr);
    ring.clear();  // nothing to give back
}
