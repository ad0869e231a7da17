// Child processes: started from an argument vector, never through a shell.
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

constexpr int kLowerPriorityNice = 10;
constexpr int kSignalExitBase = 128;
constexpr int kPollSliceMs = 5;
constexpr size_t kReadChunk = 4096;

void set_error(std::string* error, const std::string& what, int err)
{
    if (error) *error = what + ": " + std::strerror(err);
}

std::string env_name(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// The program's environment with the given entries put over it.
std::vector<std::string> child_environment(const std::vector<std::string>& overrides)
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const std::string& o : overrides) {
            if (env_name(o) == env_name(entry)) replaced = true;
        }
        if (!replaced) env.push_back(std::move(entry));
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

bool valid_spec(const ProcessSpec& spec, std::string* error)
{
    if (spec.argv.empty() || spec.argv[0].empty()) {
        if (error) *error = "no program given";
        return false;
    }
    for (const std::string& e : spec.env) {
        size_t eq = e.find('=');
        if (eq == std::string::npos || eq == 0) {
            if (error) *error = "bad environment entry '" + e + "'";
            return false;
        }
    }
    return true;
}

// File actions: stdin from /dev/null, output into the pipe, every other
// descriptor closed, then the working folder.
int build_actions(posix_spawn_file_actions_t& fa, const ProcessSpec& spec, int pipe_write)
{
    int rc = posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (rc == 0 && pipe_write >= 0) rc = posix_spawn_file_actions_adddup2(&fa, pipe_write, STDOUT_FILENO);
    if (rc == 0 && pipe_write >= 0) rc = posix_spawn_file_actions_adddup2(&fa, pipe_write, STDERR_FILENO);
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&fa, STDERR_FILENO + 1);
    if (rc == 0 && !spec.cwd.empty()) rc = posix_spawn_file_actions_addchdir_np(&fa, spec.cwd.c_str());
    return rc;
}

// Own process group, default signal handling, nothing blocked.
int build_attributes(posix_spawnattr_t& attr)
{
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    int rc = posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (rc == 0) rc = posix_spawnattr_setpgroup(&attr, 0);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, &all);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&attr, &none);
    return rc;
}

int spawn(const ProcessSpec& spec, int pipe_write, pid_t& pid)
{
    std::vector<std::string> args = spec.argv;
    std::vector<std::string> env = child_environment(spec.env);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    int rc = build_actions(fa, spec, pipe_write);
    if (rc == 0) rc = build_attributes(attr);
    if (rc == 0) {
        bool search = spec.argv[0].find('/') == std::string::npos;
        rc = search ? posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), envp.data())
                    : posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data());
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return rc;
}

// A bare program name looked up on PATH (an empty entry is the current folder).
std::string resolve_program(const std::string& name)
{
    if (name.find('/') != std::string::npos) return name;
    const char* path = getenv("PATH");
    std::string rest = path ? path : "";
    for (;;) {
        size_t colon = rest.find(':');
        std::string dir = rest.substr(0, colon);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) return name;
        rest.erase(0, colon + 1);
    }
}

// Moves a descriptor to 3 or above so the standard slots can be filled over it.
int lift_fd(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    return fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

void close_from(unsigned first, unsigned last)
{
    if (first > last) return;
    if (syscall(SYS_close_range, first, last, 0) == 0) return;
    for (unsigned fd = first; fd <= last && fd < 4096; ++fd) close(static_cast<int>(fd));
}

[[noreturn]] void child_fail(int report_fd)
{
    int err = errno;
    ssize_t ignored = write(report_fd, &err, sizeof err);
    (void)ignored;
    _exit(127);
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void child_exec(const ProcessSpec& spec, const char* program, char* const* argv, char* const* envp,
                             int pipe_write, int report_fd, pid_t parent)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
    setpgid(0, 0);
    if (spec.die_with_parent) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
    }
    report_fd = lift_fd(report_fd);
    pipe_write = lift_fd(pipe_write);
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd < 0 || dup2(null_fd, STDIN_FILENO) < 0) child_fail(report_fd);
    if (pipe_write >= 0 && (dup2(pipe_write, STDOUT_FILENO) < 0 || dup2(pipe_write, STDERR_FILENO) < 0))
        child_fail(report_fd);
    close_from(STDERR_FILENO + 1, static_cast<unsigned>(report_fd) - 1);
    close_from(static_cast<unsigned>(report_fd) + 1, ~0u);
    if (!spec.cwd.empty() && chdir(spec.cwd.c_str()) != 0) child_fail(report_fd);
    if (spec.lower_priority) setpriority(PRIO_PROCESS, 0, kLowerPriorityNice);
    execve(program, argv, envp);
    child_fail(report_fd);
}

// fork and exec, for what posix_spawn cannot set up (the parent-death signal).
int fork_spawn(const ProcessSpec& spec, int pipe_write, pid_t& pid)
{
    std::string program = resolve_program(spec.argv[0]);
    std::vector<std::string> args = spec.argv;
    std::vector<std::string> env = child_environment(spec.env);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    pid_t parent = getpid();
    pid = fork();
    if (pid == 0) child_exec(spec, program.c_str(), argv.data(), envp.data(), pipe_write, report[1], parent);
    int rc = pid < 0 ? errno : 0;
    close(report[1]);
    int child_err = 0;
    ssize_t n;
    do {
        n = read(report[0], &child_err, sizeof child_err);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (pid > 0 && n == static_cast<ssize_t>(sizeof child_err)) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        rc = child_err ? child_err : ECHILD;
    }
    return rc;
}

void record_status(Process& proc, int status)
{
    proc.reaped = true;
    if (WIFEXITED(status)) proc.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) {
        proc.term_signal = WTERMSIG(status);
        proc.exit_code = kSignalExitBase + proc.term_signal;
    }
}

// 1 reaped, 0 still running, -1 error.
int try_reap(Process& proc, int flags)
{
    int status = 0;
    pid_t r;
    do {
        r = waitpid(proc.pid, &status, flags);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return -1;
    if (r == 0) return 0;
    record_status(proc, status);
    return 1;
}

int pidfd_open(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Waits for the child to become reapable, up to timeout_ms.
// 1 ready, 0 timed out, -1 no process descriptor available.
int wait_ready(pid_t pid, int timeout_ms)
{
    int fd = pidfd_open(pid);
    if (fd < 0) return -1;
    uint64_t deadline = tick_ms() + static_cast<uint64_t>(timeout_ms);
    int rc;
    for (;;) {
        uint64_t now = tick_ms();
        int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
        pollfd p{fd, POLLIN, 0};
        rc = poll(&p, 1, left);
        if (rc >= 0 || errno != EINTR) break;
    }
    close(fd);
    return rc > 0 ? 1 : 0;
}

int wait_polling(Process& proc, int timeout_ms)
{
    uint64_t deadline = tick_ms() + static_cast<uint64_t>(timeout_ms);
    for (;;) {
        int r = try_reap(proc, WNOHANG);
        if (r != 0) return r;
        if (tick_ms() >= deadline) return 0;
        sleep_ms(kPollSliceMs);
    }
}

}  // namespace

bool process_start(const ProcessSpec& spec, Process& proc, std::string* error)
{
    proc = Process{};
    if (!valid_spec(spec, error)) {
        proc.start_error = EINVAL;
        return false;
    }
    int fds[2] = {-1, -1};
    if (spec.capture_output && pipe2(fds, O_CLOEXEC) != 0) {
        proc.start_error = errno;
        set_error(error, "cannot create pipe", proc.start_error);
        return false;
    }
    pid_t pid = -1;
    int rc = spec.die_with_parent ? fork_spawn(spec, fds[1], pid) : spawn(spec, fds[1], pid);
    if (fds[1] >= 0) close(fds[1]);
    if (rc != 0) {
        if (fds[0] >= 0) close(fds[0]);
        proc.start_error = rc;
        set_error(error, "cannot start " + spec.argv[0], rc);
        return false;
    }
    if (spec.lower_priority && !spec.die_with_parent)
        setpriority(PRIO_PROCESS, static_cast<id_t>(pid), kLowerPriorityNice);
    proc.pid = pid;
    proc.output_fd = fds[0];
    return true;
}

int process_wait(Process& proc, int timeout_ms)
{
    if (proc.reaped) return 1;
    if (proc.pid <= 0) return -1;
    if (timeout_ms < 0) return try_reap(proc, 0);
    int ready = wait_ready(proc.pid, timeout_ms);
    if (ready < 0) return wait_polling(proc, timeout_ms);
    if (ready == 0) return 0;
    return try_reap(proc, WNOHANG);
}

int process_exited(const Process& proc)
{
    if (proc.reaped) return 1;
    if (proc.pid <= 0) return -1;
    siginfo_t info{};
    int r;
    do {
        r = waitid(P_PID, static_cast<id_t>(proc.pid), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return -1;
    return info.si_pid == 0 ? 0 : 1;
}

bool process_kill_group(Process& proc)
{
    if (proc.pid <= 0) return false;
    // The child leads its group, so the group id is its process id.
    return kill(-proc.pid, SIGKILL) == 0;
}

bool process_read_output(Process& proc, std::string& out, size_t max)
{
    if (proc.output_fd < 0) return false;
    char buf[kReadChunk];
    size_t got = 0;
    while (got < max) {
        size_t want = std::min(sizeof buf, max - got);
        ssize_t n = read(proc.output_fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        got += static_cast<size_t>(n);
    }
    return true;
}

void process_close(Process& proc)
{
    if (proc.output_fd >= 0) close(proc.output_fd);
    proc.output_fd = -1;
    if (proc.pid > 0 && !proc.reaped) try_reap(proc, WNOHANG);
}

}  // namespace platform
