// Every way of ending the probe leaves a last-run report with the right reason, exit
// origin and exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/json_reader.h"

namespace fs = std::filesystem;

namespace {

// The defaults, exited false and status -1, are also what wait_end returns on a timeout. No row of
// the case table expects that pair, so a hung probe fails the comparison.
struct ChildEnd {
    bool exited = false;
    int status = -1; // exit status, or the signal that ended it
};

// Owns one child process, the read end of its stdout pipe and a scratch directory. The destructor
// gives up all three, so a test may stop at any failed assertion.
class ProbeRun {
public:
    explicit ProbeRun(std::vector<std::string> args)
    {
        // The process id keeps parallel test processes apart, and the counter keeps runs within
        // one process apart.
        dir_ = fs::temp_directory_path() / ("corv_diag_probe_" + std::to_string(getpid()) + "_" + std::to_string(++seq_));
        fs::create_directories(dir_);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            // The report is looked up in dir_, so the probe has to run there. Status 127 matches
            // no row of the table, so a failed setup shows as a status mismatch. _exit skips the
            // exit handlers and stdio buffers that the fork copied from the test program.
            if (chdir(dir_.c_str()) != 0) _exit(127);
            std::vector<char*> argv;
            static std::string probe = CORV_DIAGNOSTICS_PROBE;
            argv.push_back(probe.data());
            // args is the constructor's own copy, so its strings are writable, as argv needs, and
            // live until execv replaces the process.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(probe.c_str(), argv.data());
            _exit(127);
        }
        // The parent must drop its write end. Otherwise a probe that dies before printing would
        // never give end of file, and wait_ready would block.
        close(fds[1]);
        out_ = fds[0];
    }
    ~ProbeRun()
    {
        // Once the child has been waited for, its process id may belong to another process, so it
        // must not be signalled again.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Waits for the probe's "ready" line.
    bool wait_ready()
    {
        std::string line;
        char c;
        // Reads a byte at a time and judges the first line only. End of file or a read error
        // before a newline gives false.
        while (read(out_, &c, 1) == 1) {
            if (c == '\n') return line == "ready";
            line.push_back(c);
        }
        return false;
    }
    void signal(int sig) { kill(pid_, sig); }

    // Polls every 5 ms for up to 60 seconds instead of blocking, so a probe that never ends fails
    // its test and does not stall the run.
    ChildEnd wait_end()
    {
        ChildEnd end;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            // reaped_ stays false here, which leaves the kill and the wait to the destructor.
            if (std::chrono::steady_clock::now() > deadline) return end;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        reaped_ = true;
        end.exited = WIFEXITED(status);
        // A probe that exits with 1 gives {true, 1}; one ended by SIGSEGV gives {false, SIGSEGV}.
        end.status = end.exited ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
        return end;
    }

    fs::path file(const char* name) const { return dir_ / name; }

    // Fills text even when parsing fails, so callers can print what was found. A missing file
    // leaves it empty.
    bool report(Json* out, std::string* text) const
    {
        std::ifstream in(file("psx_last_run_report.json"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        *text = ss.str();
        return JsonReader(*text).parse(out);
    }

private:
    static inline int seq_ = 0;
    fs::path dir_;
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
};

// With None the probe ends by itself. The other values first wait for its ready line and then send
// the signal.
enum class Drive { None, Signal, SignalTwice, SignalAndWait };

struct ExitCase {
    const char* name;
    std::vector<std::string> args;
    Drive drive;
    // Read only when drive is not None, so the other rows pass 0.
    int sig;
    const char* reason;
    const char* origin;
    bool exited; // normal exit (else ended by a signal)
    int status;  // exit status or signal number
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExitReport : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitReport, LeavesReportWithReasonOriginAndStatus)
{
    const ExitCase& c = GetParam();
    ProbeRun probe(c.args);
    if (c.drive != Drive::None) {
        // A signal that came too early could meet its default action and kill the probe, which
        // would give exited false.
        ASSERT_TRUE(probe.wait_ready());
        probe.signal(c.sig);
        if (c.drive == Drive::SignalTwice) {
            // Standard signals do not queue: a second SIGINT sent while the first is still pending
            // would merge with it.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            probe.signal(c.sig);
        }
    }
    // The report is read only after the process has ended, when nothing can still be writing it.
    const ChildEnd end = probe.wait_end();
    EXPECT_EQ(end.exited, c.exited);
    EXPECT_EQ(end.status, c.status);

    Json report;
    std::string text;
    ASSERT_TRUE(probe.report(&report, &text)) << text;
    EXPECT_EQ(report["reason"].text, c.reason);
    EXPECT_EQ(report["exit_origin"].text, c.origin);
    EXPECT_EQ(report["frame"].kind, Json::Number);
    EXPECT_EQ(report["cpu"]["pc"].text, "0x80012340");
    EXPECT_EQ(report["dirty_block_tail"].kind, Json::Object) << "the full report is the one that stays";
    EXPECT_EQ(report["native_stack"].kind, Json::Object);
    EXPECT_FALSE(fs::exists(probe.file("psx_last_run_report.json.tmp")));
}

// Crash rows still end by their signal after the report is written, while the SIGTERM, SIGINT and
// SIGHUP rows end as a normal exit with status 0 and reason "atexit".
const ExitCase kExitCases[] = {
    {"segfault", {"segv"}, Drive::None, 0, "seh", "unknown", false, SIGSEGV},
    {"illegal_instruction", {"ill"}, Drive::None, 0, "seh", "unknown", false, SIGILL},
    {"abort", {"abort"}, Drive::None, 0, "signal_6", "unknown", false, SIGABRT},
    {"fatal_with_message", {"fatal", "GPU GP0 unknown command 0xE7"}, Drive::None, 0,
     "GPU GP0 unknown command 0xE7", "unknown", true, 1},
    {"fatal_without_message", {"fatal"}, Drive::None, 0, "(fatal)", "unknown", true, 1},
    {"normal_exit", {"exit"}, Drive::None, 0, "atexit", "sdl_window_close", true, 0},
    {"sigterm_acted_on", {"poll"}, Drive::Signal, SIGTERM, "atexit", "unknown", true, 0},
    {"sigint_acted_on", {"poll"}, Drive::Signal, SIGINT, "atexit", "unknown", true, 0},
    {"sighup_acted_on", {"poll"}, Drive::Signal, SIGHUP, "atexit", "unknown", true, 0},
    {"sigint_twice_unanswered", {"blind"}, Drive::SignalTwice, SIGINT, "atexit", "unknown", true, 0},
    {"sigterm_unanswered_in_time", {"blind"}, Drive::Signal, SIGTERM, "atexit", "unknown", true, 0},
};

// Test names may hold only letters, digits and underscores and must be unique, so the name of each
// row has to keep to that.
INSTANTIATE_TEST_SUITE_P(Probe, ExitReport, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExitReportDetail, SegfaultFillsTheExceptionRecord)
{
    ProbeRun probe({"segv"});
    probe.wait_end();
    Json report;
    std::string text;
    ASSERT_TRUE(probe.report(&report, &text)) << text;
    const Json& seh = report["seh"];
    EXPECT_EQ(seh["code"].text, "0xC0000005");
    EXPECT_EQ(seh["access"].text, "write");
    EXPECT_EQ(seh["fault_addr"].text, "0x0000000000000010");
    EXPECT_NE(seh["module"].text.find("diagnostics_probe"), std::string::npos);
    EXPECT_EQ(seh["stack_scan"].kind, Json::Array);
    EXPECT_GT(report["native_stack"]["total_frames"].u64(), 0u);
    // The record's layout: one member a line, spaced colons, the registers on one compact line.
    for (const char* part : {"\n  \"seh\": {\n    \"code\": \"0xC0000005\",\n    \"address\": \"",
                             "\",\n    \"access\": \"write\",\n    \"fault_addr\": \"0x0000000000000010\",\n    \"rip\": \"0x",
                             "\",\n    \"thread_id\": ", ",\n    \"registers\": {\"rax\":\"0x", "\"},\n    \"module\": \"",
                             "\",\n    \"stack_scan\": [", "\n    ]\n  },\n  \"cpu\": "})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The scan may find nothing, so the entry layout is checked only when a first entry exists.
    const size_t scan = text.find("\"stack_scan\": [\n      {\"module\": \"");
    if (scan != std::string::npos) {
        EXPECT_NE(text.find("\", \"offset\": \"0x", scan), std::string::npos);
    }
}

TEST(ExitReportDetail, FatalReasonIsEscapedAndKeptOverTheExitThatFollows)
{
    // execv passes the argument without a shell, so the quotes, backslash and newline reach the
    // probe unchanged and must survive JSON escaping.
    ProbeRun probe({"fatal", "bad \"word\" at C:\\x\nnext"});
    const ChildEnd end = probe.wait_end();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 1);
    Json report;
    std::string text;
    ASSERT_TRUE(probe.report(&report, &text)) << text;
    EXPECT_EQ(report["reason"].text, "bad \"word\" at C:\\x\nnext");
    EXPECT_EQ(report["seh"].kind, Json::Null) << "no exception record without a crash";
}

} // namespace
