// The heartbeat thread against a fake emulation thread that stops advancing frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/debug_server_internal.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/freeze_internal.h"

std::atomic<bool> g_test_spin_forever{true};
std::atomic<bool> g_test_spinning{false};

// Exported (the test program is linked with its symbols visible) so the walk names it.
__attribute__((noinline)) void heartbeat_test_spinning_guest_loop()
{
    g_test_spinning.store(true);
    while (g_test_spin_forever.load(std::memory_order_relaxed)) {
        g_debug_current_func_addr = 0x80012340;
    }
}

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

size_t count_of(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

constexpr int kSamplesTaken = 40;

// Between heartbeat samples: none until the guest spins, the process ends after the last.
void next_sample()
{
    static int taken = 0;
    while (!g_test_spinning.load()) std::this_thread::yield();
    if (++taken == kSamplesTaken) _exit(0);
}

// Child body: an emulation thread advances some frames, starts the heartbeat and spins
// for ever, so every window the heartbeat classifies is frozen. The heartbeat takes its
// samples back to back and ends the process after the last one.
void run_frozen_emulation(const fs::path& dir)
{
    fs::current_path(dir);
    s_frame_count = 0; // frames counted from zero, whatever tests before this one advanced
    freeze_heartbeat_set_pacing_for_tests(next_sample);
    std::thread emu([] {
        for (int i = 0; i < 60; ++i) s_frame_count = s_frame_count + 1;
        freeze_heartbeat_start("psx-runtime");
        heartbeat_test_spinning_guest_loop();
    });
    emu.join();
}

// The freeze dumps in a directory, by file name.
std::vector<fs::path> dumps_in(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("psx_freeze_dump_psx-runtime_", 0) == 0) found.push_back(e.path());
    return found;
}

fs::path fresh_dir(const char* name)
{
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void fatal_dump_twice(const fs::path& dir)
{
    fs::current_path(dir);
    // Nothing recorded in the write trace, whatever tests before this one left there.
    s_wtrace_all_seq = 0;
    freeze_heartbeat_fatal_dump("first");
    freeze_heartbeat_fatal_dump("second");
    _exit(0);
}

TEST(FreezeHeartbeat, FatalDumpIsWrittenOnceWithoutWalks)
{
    const fs::path dir = fresh_dir("corv_fatal_dump_");
    EXPECT_EXIT(fatal_dump_twice(dir), ::testing::ExitedWithCode(0), "");
    const std::vector<fs::path> dumps = dumps_in(dir);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(dumps[0].filename().string().find("_0.json"), std::string::npos);
    const std::string dump = read_file(dumps[0]);
    for (const char* part : {"\"wedge_kind\":4,", "\"wedge_kind_name\":\"fatal\"", "\"main_stack\":[],",
                             "\"main_stack_samples\":[]", "\"wtrace_all\":[],", "\"ram_peeks\":{\"ra\":{",
                             "\"caps\":{\"wtrace_all\":262144,", "\n  \"wedge_kind\":4,\n  \"wedge_kind_name\":\"fatal\",\n",
                             "{\n  \"backend\":\"", "\n  \"sio_stat\":\"0x", "\n  \"i_mask\":\"0x",
                             "},\n  \"heartbeat_ring\":[\n"})
        EXPECT_NE(dump.find(part), std::string::npos) << part;
    ASSERT_GE(dump.size(), 4u);
    EXPECT_EQ(dump.substr(dump.size() - 4), "}\n}\n");
    fs::remove_all(dir);
}

TEST(FreezeHeartbeat, FrozenEmulationGetsOneHardFreezeDumpNamingTheSpinner)
{
    const fs::path dir = fs::temp_directory_path() / ("corv_heartbeat_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_EXIT(run_frozen_emulation(dir), ::testing::ExitedWithCode(0), "");

    const std::string beat = read_file(dir / "psx_freeze_heartbeat.json");
    ASSERT_FALSE(beat.empty());
    EXPECT_NE(beat.find("\"backend\":\"psx-runtime\""), std::string::npos);
    EXPECT_NE(beat.find("\"automatic_freeze_dumps\":1"), std::string::npos);
    EXPECT_NE(beat.find("\"fatal\":null"), std::string::npos);
    // Rewritten every sample; the 20th is the first classified one and dumps.
    EXPECT_EQ(count_of(beat, "{\"wall\":"), static_cast<size_t>(kSamplesTaken));
    EXPECT_NE(beat.find("\"frame_count\":60,"), std::string::npos);

    int dumps = 0;
    std::string dump;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("psx_freeze_dump_psx-runtime_", 0) == 0) {
            ++dumps;
            dump = read_file(e.path());
            EXPECT_TRUE(e.path().filename().string().size() > 5 &&
                        e.path().filename().string().find("_0.json") != std::string::npos);
        }
    }
    EXPECT_EQ(dumps, 1);
    EXPECT_NE(dump.find("\"wedge_kind_name\":\"hard_freeze\""), std::string::npos);
    EXPECT_NE(dump.find("\"main_stack_samples\":[]"), std::string::npos);
    const size_t stack = dump.find("\"main_stack\":[{");
    ASSERT_NE(stack, std::string::npos) << dump.substr(0, 2000);
    const size_t stack_end = dump.find("\"main_stack_samples\"", stack);
    EXPECT_NE(dump.substr(stack, stack_end - stack).find("heartbeat_test_spinning_guest_loop"), std::string::npos);
    EXPECT_NE(dump.find("\"cpu\":{"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
