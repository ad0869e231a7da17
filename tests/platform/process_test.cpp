/*
 * Starts real child processes and checks their output, exit codes, environment, priority and end.
 * Most children are a small probe program whose first argument selects what it does. The usual
 * order is start, read the output to its end, wait, then close; the run helper wraps it, and tests
 * that kill or time out a child make the calls themselves. Children that should die sleep for a
 * minute, so an early end can only come from the signal under test.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Path of the probe program, supplied by the build as a macro.
const char* const kProbe = PLATFORM_PROCESS_PROBE;

// Puts the probe's path in argv[0], so the mode is argv[1] and its operand argv[2]. Tests rely on
// this when they change argv[2].
platform::ProcessSpec probe(std::initializer_list<std::string> args)
{
    platform::ProcessSpec spec;
    spec.argv.push_back(kProbe);
    spec.argv.insert(spec.argv.end(), args);
    return spec;
}

// Runs to the end and returns the captured output.
std::string run(const platform::ProcessSpec& spec, int* exit_code = nullptr)
{
    platform::Process p;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(platform::process_start(spec, p, &error)) << error;
    std::string out;
    // Reads to the end before waiting. A child that fills the pipe blocks until somebody reads, so
    // waiting first could hang forever.
    EXPECT_TRUE(platform::process_read_output(p, out));
    EXPECT_EQ(platform::process_wait(p, -1), 1);
    if (exit_code) *exit_code = p.exit_code;
    platform::process_close(p);
    return out;
}

// Stops at the first newline instead of at the end of output, since a child that keeps the pipe
// open would never let a full read finish. A call that adds nothing counts as the end, so the line
// may come back without its newline.
std::string read_line(platform::Process& p)
{
    std::string line;
    while (line.empty() || line.back() != '\n') {
        size_t before = line.size();
        if (!platform::process_read_output(p, line, 1) || line.size() == before) break;
    }
    return line;
}

TEST(Process, ExitCodes)
{
    const struct {
        // 255 is the largest status that an exit can pass on, as only eight bits are kept.
        const char* code;
        int expect;
    } cases[] = {{"0", 0}, {"3", 3}, {"255", 255}};
    for (const auto& c : cases) {
        int code = -1;
        run(probe({"exit", c.code}), &code);
        EXPECT_EQ(code, c.expect) << c.code;
    }
}

TEST(Process, CapturesStdoutAndStderrInOnePipe)
{
    int code = -1;
    // The order is fixed because the probe flushes stdout before it writes to stderr.
    EXPECT_EQ(run(probe({"say", "hello"}), &code), "hello\nerr:hello\n");
    EXPECT_EQ(code, 0);
}

TEST(Process, ArgumentsReachTheChildUntouchedByAnyShell)
{
    const char* tricky = "a b; echo $HOME 'q' \"d\" `x` *";
    // The empty argument must survive as well: the first newline ends the tricky line, the second
    // is the empty argument's own line.
    EXPECT_EQ(run(probe({"args", tricky, "", "two"})), std::string(tricky) + "\n\ntwo\n");
}

TEST(Process, EnvironmentWorkingFolderAndStdin)
{
    setenv("CORV_PROC_INHERITED", "parent", 1);
    setenv("CORV_PROC_REPLACED", "parent", 1);
    auto spec = probe({"env", "CORV_PROC_REPLACED"});
    // Entries are added to the inherited environment and replace variables of the same name. The
    // name ends at the first "=", so the second entry has the value "x=y".
    spec.env = {"CORV_PROC_REPLACED=child", "CORV_PROC_EXTRA=x=y"};
    EXPECT_EQ(run(spec), "child\n");
    spec.argv[2] = "CORV_PROC_EXTRA";
    EXPECT_EQ(run(spec), "x=y\n");
    spec.argv[2] = "CORV_PROC_INHERITED";
    EXPECT_EQ(run(spec), "parent\n");
    unsetenv("CORV_PROC_INHERITED");
    unsetenv("CORV_PROC_REPLACED");

    auto in_root = probe({"cwd"});
    in_root.cwd = "/";
    EXPECT_EQ(run(in_root), "/\n");
    // Zero bytes means the child's stdin is at its end from the start and does not wait for input.
    EXPECT_EQ(run(probe({"stdin"})), "0\n");
}

TEST(Process, StartFailuresAreReported)
{
    platform::Process p;
    std::string error;
    platform::ProcessSpec missing;
    missing.argv = {"/nonexistent/corv-no-such-program"};
    EXPECT_FALSE(platform::process_start(missing, p, &error));
    EXPECT_NE(error.find("/nonexistent/corv-no-such-program"), std::string::npos) << error;
    EXPECT_EQ(p.output_fd, -1);
    // A program that cannot be run is reported by process_start itself, with the errno value, and
    // not as an exit code of some child.
    EXPECT_EQ(p.start_error, ENOENT);

    platform::ProcessSpec empty;
    EXPECT_FALSE(platform::process_start(empty, p, &error));
    // An empty argv has no program to run and counts as an invalid argument.
    EXPECT_EQ(p.start_error, EINVAL);

    auto bad_env = probe({"exit", "0"});
    bad_env.env = {"NOEQUALS"};
    EXPECT_FALSE(platform::process_start(bad_env, p, &error));
    EXPECT_NE(error.find("NOEQUALS"), std::string::npos) << error;

    auto bad_cwd = probe({"exit", "0"});
    bad_cwd.cwd = "/nonexistent/folder";
    EXPECT_FALSE(platform::process_start(bad_cwd, p, &error));
}

TEST(Process, BareNameIsFoundOnPath)
{
    platform::ProcessSpec spec;
    // Without a slash in the name, the program is searched for in the folders of PATH.
    spec.argv = {"true"};
    int code = -1;
    EXPECT_EQ(run(spec, &code), "");
    EXPECT_EQ(code, 0);
}

TEST(Process, WaitTimesOutThenKillEndsIt)
{
    platform::Process p;
    ASSERT_TRUE(platform::process_start(probe({"sleep", "60000"}), p));
    // 0 means that the 50 ms ran out. The child is still running and unreaped, so it can be killed
    // and waited for afterwards.
    EXPECT_EQ(platform::process_wait(p, 50), 0);
    EXPECT_FALSE(p.reaped);
    EXPECT_TRUE(platform::process_kill_group(p));
    EXPECT_EQ(platform::process_wait(p, 10000), 1);
    // A death by signal is folded into the exit code the way shells do it: 128 + 9 = 137 for
    // SIGKILL.
    EXPECT_EQ(p.exit_code, 128 + SIGKILL);
    platform::process_close(p);
}

// A zombie counts as gone, since it no longer runs and merely waits for its parent to collect it.
bool process_gone(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state letter follows the command name, which may itself contain spaces and parentheses,
    // so the last ")" is the one to look for. In "12 (probe) Z 1" the letter is two characters
    // after it.
    size_t close_paren = text.rfind(')');
    return close_paren != std::string::npos && text.compare(close_paren + 2, 1, "Z") == 0;
}

TEST(Process, KillingTheGroupTakesTheGrandchildToo)
{
    platform::Process p;
    ASSERT_TRUE(platform::process_start(probe({"grandchild"}), p));
    // Waiting for the printed pid ensures that the grandchild exists before the group is killed.
    const std::string line = read_line(p);
    const int grandchild = std::atoi(line.c_str());
    ASSERT_GT(grandchild, 0) << line;
    EXPECT_FALSE(process_gone(grandchild));
    EXPECT_TRUE(platform::process_kill_group(p));
    EXPECT_EQ(platform::process_wait(p, -1), 1);
    EXPECT_EQ(p.exit_code, 128 + SIGKILL);
    // The grandchild held the pipe's write end: end of file means it is dead.
    std::string rest;
    EXPECT_TRUE(platform::process_read_output(p, rest));
    EXPECT_EQ(rest, "");
    // Closing its files comes just before the kernel marks it dead.
    for (int i = 0; i < 500 && !process_gone(grandchild); ++i) platform::sleep_ms(10);
    EXPECT_TRUE(process_gone(grandchild));
    platform::process_close(p);
}

TEST(Process, UncapturedAndLowerPriorityChild)
{
    auto spec = probe({"sleep", "60000"});
    spec.capture_output = false;
    spec.lower_priority = true;
    platform::Process p;
    ASSERT_TRUE(platform::process_start(spec, p));
    EXPECT_EQ(p.output_fd, -1);
    errno = 0;
    // A larger nice value means a lower priority, hence greater than.
    EXPECT_GT(getpriority(PRIO_PROCESS, static_cast<id_t>(p.pid)), getpriority(PRIO_PROCESS, 0));
    platform::process_kill_group(p);
    EXPECT_EQ(platform::process_wait(p, -1), 1);
    platform::process_close(p);
}

TEST(Process, DieWithParentChildEndsWithItsStarterThread)
{
    platform::Process p;
    std::string error;
    // The child is tied to the thread that started it, not to the whole process. When this lambda
    // returns its thread ends, and the child is killed while the test itself carries on.
    std::thread starter([&] {
        auto spec = probe({"sleep", "60000"});
        spec.die_with_parent = true;
        spec.lower_priority = true;
        ASSERT_TRUE(platform::process_start(spec, p, &error)) << error;
        EXPECT_EQ(platform::process_exited(p), 0);
        EXPECT_GT(getpriority(PRIO_PROCESS, static_cast<id_t>(p.pid)), getpriority(PRIO_PROCESS, 0));
    });
    starter.join();
    // An ASSERT inside the lambda leaves only the lambda, so the start has to be checked again
    // here.
    ASSERT_GT(p.pid, 0);
    EXPECT_EQ(platform::process_wait(p, 10000), 1);
    EXPECT_EQ(p.term_signal, SIGKILL);
    EXPECT_EQ(p.exit_code, 128 + SIGKILL);
    platform::process_close(p);
}

// Repeats the basic cases with die_with_parent set: exit code, extra environment, PATH lookup and
// both start failures must come out the same as without it.
TEST(Process, DieWithParentStartsAndReportsLikeSpawn)
{
    auto spec = probe({"exit", "3"});
    spec.die_with_parent = true;
    spec.env = {"CORV_PROBE_X=1"};
    int code = -1;
    run(spec, &code);
    EXPECT_EQ(code, 3);

    platform::ProcessSpec bare;
    bare.argv = {"true"};
    bare.die_with_parent = true;
    run(bare, &code);
    EXPECT_EQ(code, 0);

    platform::Process p;
    std::string error;
    platform::ProcessSpec missing;
    missing.argv = {"/nonexistent/corv-no-such-program"};
    missing.die_with_parent = true;
    EXPECT_FALSE(platform::process_start(missing, p, &error));
    EXPECT_NE(error.find("/nonexistent/corv-no-such-program"), std::string::npos) << error;
    auto bad_cwd = probe({"exit", "0"});
    bad_cwd.cwd = "/nonexistent/folder";
    bad_cwd.die_with_parent = true;
    EXPECT_FALSE(platform::process_start(bad_cwd, p, &error));
}

TEST(Process, ExitedLeavesTheChildUnreaped)
{
    auto spec = probe({"exit", "5"});
    spec.die_with_parent = true;
    platform::Process p;
    ASSERT_TRUE(platform::process_start(spec, p));
    std::string out;
    EXPECT_TRUE(platform::process_read_output(p, out));
    // The output can end slightly before the exit is visible, so this polls for up to 1000 times 5
    // ms.
    for (int i = 0; i < 1000 && platform::process_exited(p) == 0; ++i) platform::sleep_ms(5);
    EXPECT_EQ(platform::process_exited(p), 1);
    // process_exited only looks. The child stays collectable, so its exit code is still there for
    // process_wait.
    EXPECT_FALSE(p.reaped);
    EXPECT_EQ(platform::process_wait(p, -1), 1);
    EXPECT_EQ(p.exit_code, 5);
    EXPECT_EQ(p.term_signal, 0);
    platform::process_close(p);
}

}  // namespace
