#include "core/core.h"
#include "overlays/compile.h"
#include "overlays/compile_job.h"
#include "overlays/library_loading.h"
#include "overlays/native_dispatch.h"
#include "overlays/overlay_manifest.h"
#include "overlays/overlays.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kFakeJob = CORV_TEST_SOURCE_DIR "/tests/overlays/fixtures/fake_compile_job.py";
const char* const kPython = OVERLAY_TEST_PYTHON;

std::string status()
{
    char buf[4096];
    autocompile_status_json(buf, sizeof buf);
    return buf;
}

// A number member of the status object (-1 when missing).
long long status_number(const char* key)
{
    std::string s = status();
    std::string k = std::string("\"") + key + "\":";
    size_t at = s.find(k);
    return at == std::string::npos ? -1 : strtoll(s.c_str() + at + k.size(), nullptr, 10);
}

std::string status_text(const char* key)
{
    std::string s = status();
    std::string k = std::string("\"") + key + "\":\"";
    size_t at = s.find(k);
    if (at == std::string::npos) return "<missing>";
    size_t end = s.find('"', at + k.size());
    return s.substr(at + k.size(), end - at - k.size());
}

bool wait_until(const std::function<bool()>& done, int seconds = 60)
{
    for (int i = 0; i < seconds * 100; ++i) {
        if (done()) return true;
        platform::sleep_ms(10);
    }
    return done();
}

bool pid_gone(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t paren = text.rfind(')');
    return paren != std::string::npos && text.compare(paren + 2, 1, "Z") == 0;
}

// Polls like the front end until the run is collected; returns the number of polls.
int poll_until_idle()
{
    int polls = 0;
    wait_until([&] {
        autocompile_poll_main();
        ++polls;
        return !autocompile_busy();
    });
    return polls;
}

struct CompileJobTest : ::testing::Test {
    fs::path root;
    std::string tier_dir;
    std::string captures;

    void SetUp() override
    {
        autocompile::reset_for_tests();
        root = fs::temp_directory_path() / ("corv_compile_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        tier_dir = overlay_tier_dir(root.string(), "GAME", "gcc", 0x1234abcd);
        captures = (root / "overlay_captures.json").string();
        write_captures(0);
        autocompile_set_cache_paths(root.string().c_str(), captures.c_str());
        autocompile_set_exit_grace_ms(300);
        // The loader knows the cache root: published libraries are accepted only under it.
        setenv("PSX_OVERLAY_IMAGE_WARM", "0", 1);
        overlay_loader_init(root.string().c_str(), "GAME", 0x1234abcd);
    }
    void TearDown() override
    {
        autocompile::reset_for_tests();
        fs::remove_all(root);
    }

    // n functions of guest code in RAM, listed in the capture file with their CRCs.
    void write_captures(int n)
    {
        std::string text = "{\"functions\":[";
        for (int i = 0; i < n; ++i) {
            uint32_t phys = 0x170000 + uint32_t(i) * 0x100;
            const uint32_t code[3] = {0x24420001, 0x03E00008, 0};
            memcpy(memory_get_ram_ptr() + phys, code, sizeof code);
            uint32_t start = 0x80000000u | phys, len = sizeof code;
            char entry[128];
            snprintf(entry, sizeof entry, "%s{\"entry\":\"%08X\",\"crc\":\"%08X\",\"len\":%u}", i ? "," : "",
                     start, ranges_crc(memory_get_ram_ptr(), &start, &len, 1), len);
            text += entry;
        }
        std::ofstream(captures) << text << "]}";
    }

    void configure(const std::string& mode, const std::string& extra = "")
    {
        std::string cmd = std::string(kPython) + " \"" + kFakeJob + "\" " + mode + " --tier-dir \"" + tier_dir +
                          "\"" + extra;
        autocompile_configure(cmd.c_str(), root.string().c_str());
    }

    // Runs one job to its collection.
    void run_job(const std::string& mode)
    {
        configure(mode);
        ASSERT_EQ(autocompile_request(), 1);
        poll_until_idle();
    }
};

TEST_F(CompileJobTest, CleanRunCommitsOneLibraryPerPollThenRescans)
{
    write_captures(3);
    configure("ok");
    int valid = overlay_loader_registered_count();
    ASSERT_EQ(autocompile_request(), 1);
    EXPECT_EQ(autocompile_busy(), 1);
    EXPECT_EQ(autocompile_request(), 0);  // one run at a time
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(wait_until([] { return status_number("publish_ready") == 1; })) << status();
        autocompile_poll_main();
        EXPECT_EQ(overlay_loader_registered_count(), valid + k) << overlay_loader_last_message() << "\n" << status();
        // The last poll may also collect a run that has already ended.
        if (k < 3 || autocompile_busy()) {
            EXPECT_EQ(status_number("rescans"), k);
        }
    }
    if (autocompile_busy()) {
        ASSERT_TRUE(wait_until([] { return status_text("state") == "done"; })) << status();
        autocompile_poll_main();
    }
    EXPECT_EQ(autocompile_busy(), 0);
    EXPECT_EQ(status_number("rescans"), 4);  // three commits and the rescan after the run
    EXPECT_EQ(status_number("runs"), 1);
    EXPECT_EQ(status_number("fails"), 0);
    EXPECT_EQ(status_number("shard_ok"), 3);
    EXPECT_EQ(status_number("shard_skipped"), 2);
    EXPECT_EQ(status_number("last_exit"), 0);
    EXPECT_EQ(status_number("publish_prepare_count"), 3);
    EXPECT_EQ(status_number("publish_ready_highwater"), 1);
    EXPECT_EQ(status_number("retry_ms"), 0);
    EXPECT_EQ(overlay_loader_is_candidate(0x170100), 1);
}

// Each variant of the job's output and ending, and how the run is scored.
TEST_F(CompileJobTest, OutputVariantsAreScored)
{
    const struct Case {
        const char* mode;
        bool clean;
        int result_seen;
        int last_exit;
    } cases[] = {
        {"no_result", false, 0, 0},  {"failed", false, 1, 0},     {"crlf", true, 1, 0},
        {"long_line", false, 1, 0},  {"max_line", true, 1, 0},    {"long_path", false, 1, 0},
        {"unfinished", false, 1, 0}, {"mid_line", true, 1, 0},    {"exit3", false, 1, 3},
        {"grandchild", true, 1, 0},  {"signal", false, 0, 128 + 15},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        autocompile::reset_for_tests();
        autocompile_set_cache_paths(root.string().c_str(), captures.c_str());
        autocompile_set_exit_grace_ms(300);
        write_captures(1);
        // A folder of its own per run: the loader keeps what earlier runs published.
        tier_dir = overlay_tier_dir(root.string(), ("GAME" + std::to_string(++run)).c_str(), "gcc", 0x1234abcd);
        run_job(c.mode);
        EXPECT_EQ(status_number("fails"), c.clean ? 0 : 1) << status();
        EXPECT_EQ(status_number("consecutive_fails"), c.clean ? 0 : 1);
        EXPECT_EQ(status_number("shard_result_seen"), c.result_seen);
        EXPECT_EQ(status_number("last_exit"), c.last_exit);
        EXPECT_EQ(status_number("retry_ms") > 0, !c.clean);
        EXPECT_EQ(status_text("state"), "idle");
    }
}

TEST_F(CompileJobTest, GrandchildHoldingThePipeIsKilledAfterTheGrace)
{
    run_job("grandchild");
    std::string tail = status_text("output_tail");
    size_t at = tail.find("GRANDCHILD=");
    ASSERT_NE(at, std::string::npos) << tail;
    int grandchild = atoi(tail.c_str() + at + 11);
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(wait_until([&] { return pid_gone(grandchild); }, 10));
    EXPECT_EQ(status_number("fails"), 0);
}

TEST_F(CompileJobTest, HungJobHitsTheTimeLimit)
{
    autocompile_set_run_limit_ms(1500);
    run_job("hang");
    EXPECT_EQ(status_number("timed_out"), 1);
    EXPECT_EQ(status_number("last_signal"), 9);
    EXPECT_EQ(status_number("fails"), 1);
    EXPECT_EQ(status_number("retry_ms") > 0, true);
    ASSERT_NE(autocompile_degraded_reason(), nullptr);
    EXPECT_NE(strstr(autocompile_degraded_reason(), "time limit of 1 s"), nullptr) << autocompile_degraded_reason();
}

TEST_F(CompileJobTest, ShutdownKillsASlowJob)
{
    configure("hang");
    ASSERT_EQ(autocompile_request(), 1);
    ASSERT_TRUE(wait_until([] { return status_text("output_tail").find("compiling") != std::string::npos; }));
    pid_t group = autocompile::s_job.group;
    ASSERT_GT(group, 0);
    autocompile_shutdown();
    EXPECT_EQ(autocompile_busy(), 0);
    EXPECT_EQ(autocompile::s_job.group, 0);
    EXPECT_TRUE(pid_gone(group));
    autocompile_shutdown();  // a second call finds nothing to do
}

TEST_F(CompileJobTest, ShutdownWithLibrariesWaitingDiscardsThem)
{
    write_captures(3);
    configure("ok");
    ASSERT_EQ(autocompile_request(), 1);
    ASSERT_TRUE(wait_until([] { return status_number("publish_ready") == 1; })) << status();
    autocompile_shutdown();
    EXPECT_EQ(autocompile_busy(), 0);
    EXPECT_EQ(status_number("publish_ready"), 0);
    EXPECT_EQ(status_number("publish_preparing"), 0);
    autocompile_poll_main();  // nothing left to commit or collect
    EXPECT_EQ(status_number("rescans"), 0);
}

TEST_F(CompileJobTest, NoShellEnvironmentForTheChildOnly)
{
    configure("env", " \"a;touch " + (root / "injected").string() + "\" $(id) `id` \"two words\"");
    ASSERT_EQ(autocompile_request(), 1);
    poll_until_idle();
    std::string tail = status_text("output_tail");
    EXPECT_NE(tail.find("PPID=" + std::to_string(getpid()) + "\\u000A"), std::string::npos) << tail;
    EXPECT_NE(tail.find("ARG=a;touch "), std::string::npos) << tail;
    EXPECT_NE(tail.find("ARG=$(id)\\u000AARG=`id`\\u000AARG=two words\\u000A"), std::string::npos) << tail;
    EXPECT_FALSE(fs::exists(root / "injected"));
    EXPECT_NE(tail.find("PSX_OVERLAY_LIVE_AUTOCOMPILE=1"), std::string::npos);
    EXPECT_NE(tail.find("PSX_OVERLAY_FLAVOR=0"), std::string::npos);
    EXPECT_NE(tail.find("PSX_OVERLAY_CAPTURES=" + captures), std::string::npos);
    EXPECT_NE(tail.find("PSX_OVERLAY_CACHE_DIR=" + root.string()), std::string::npos);
    EXPECT_NE(tail.find("CWD=" + root.string()), std::string::npos);
    EXPECT_EQ(getenv("PSX_OVERLAY_LIVE_AUTOCOMPILE"), nullptr);
    EXPECT_EQ(status_number("fails"), 0);
}

uint64_t g_fake_now = 0;
uint64_t fake_now() { return g_fake_now; }

TEST_F(CompileJobTest, MissingProgramIsAFailedStart)
{
    autocompile::set_tick_source_for_tests(fake_now);
    autocompile_configure("/nonexistent/corv-compiler --x", "");
    EXPECT_EQ(autocompile_request(), 0);
    EXPECT_EQ(status_number("fails"), 1);
    EXPECT_EQ(autocompile_busy(), 0);
    EXPECT_EQ(status_number("retry_ms"), 1000);
}

TEST_F(CompileJobTest, BackoffSequenceOnAFakeClock)
{
    autocompile::set_tick_source_for_tests(fake_now);
    g_fake_now = 5000;
    const uint64_t expect_s[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (uint64_t s : expect_s) {
        autocompile::count_failure();
        EXPECT_EQ(status_number("retry_ms"), (long long)(s * 1000));
    }
    for (int i = 0; i < 40; ++i) autocompile::count_failure();
    EXPECT_EQ(status_number("consecutive_fails"), 31);
    EXPECT_EQ(status_number("fails"), 51);
    EXPECT_EQ(status_number("retry_ms"), 300000);
    ASSERT_NE(autocompile_degraded_reason(), nullptr);
    EXPECT_NE(strstr(autocompile_degraded_reason(), "failed 3 consecutive runs"), nullptr);

    // Inside the window a request does nothing; after it the next one starts.
    configure("ok");
    EXPECT_EQ(autocompile_request(), 0);
    EXPECT_EQ(status_number("runs"), 0);
    g_fake_now += 300000;
    ASSERT_EQ(autocompile_request(), 1);
    poll_until_idle();
    EXPECT_EQ(status_number("consecutive_fails"), 0);
    EXPECT_EQ(status_number("retry_ms"), 0);
}

TEST_F(CompileJobTest, StatusBeforeConfiguration)
{
    autocompile::reset_for_tests();
    EXPECT_EQ(status(),
              "{\"degraded\":0,\"degraded_reason\":\"\",\"configured\":0,\"state\":\"idle\",\"runs\":0,\"fails\":0,"
              "\"rescans\":0,\"last_exit\":-1,\"consecutive_fails\":0,\"retry_ms\":0,\"shard_ok\":0,"
              "\"shard_fail\":0,\"shard_skipped\":0,\"shard_fail_total\":0,\"shard_result_seen\":0,"
              "\"publish_ready\":0,\"publish_ready_highwater\":0,\"publish_preparing\":0,"
              "\"publish_prepare_count\":0,\"publish_prepare_fail\":0,\"publish_prepare_retry\":0,"
              "\"publish_prepare_giveup\":0,\"publish_prepare_total_us\":0,\"publish_prepare_max_us\":0,"
              "\"publish_prepare_last_us\":0,\"output_tail\":\"\",\"last_signal\":0,\"timed_out\":0}");
    EXPECT_EQ(autocompile_request(), 0);
    autocompile_poll_main();
    autocompile_shutdown();
    const CodeProvider* p = code_provider_active();
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "gcc");
    EXPECT_EQ(p->configured(), 0);
    EXPECT_EQ(p->busy(), 0);
    EXPECT_EQ(p->request(), 0);
}

TEST(CompileOutput, ResultLines)
{
    const struct {
        const char* line;
        int valid;
        uint32_t ok, failed, skipped;
    } cases[] = {
        {"PSX_SHARD_RESULT ok=5 failed=0 skipped=2", 1, 5, 0, 2},
        {"PSX_SHARD_RESULT ok=5 failed=0 skipped=2 ms=1234", 1, 5, 0, 2},
        {"PSX_SHARD_RESULT ok=5 failed=0 skipped=2ms=1 t_2=3\t\r", 1, 5, 0, 2},
        {"PSX_SHARD_RESULT  ok= 1 failed=2 skipped=3", 1, 1, 2, 3},
        {"PSX_SHARD_RESULTok=1 failed=2 skipped=3", 1, 1, 2, 3},
        {"PSX_SHARD_RESULT ok=5 failed=0 skipped=2 done", 0, 0, 0, 0},
        {"PSX_SHARD_RESULT ok=5 failed=0 skipped=2 ms=", 0, 0, 0, 0},
        {"PSX_SHARD_RESULT ok=5 failed=0", 0, 0, 0, 0},
        {"x PSX_SHARD_RESULT ok=5 failed=0 skipped=2", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t ok = 99, failed = 99, skipped = 99;
        EXPECT_EQ(shard_result_values(c.line, &ok, &failed, &skipped), c.valid) << c.line;
        if (c.valid) {
            EXPECT_EQ(ok, c.ok);
            EXPECT_EQ(failed, c.failed);
            EXPECT_EQ(skipped, c.skipped);
        } else {
            EXPECT_EQ(ok, 99u) << c.line;
        }
    }
}

}  // namespace
