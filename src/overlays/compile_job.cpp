// The compile job runner: configuration, starting a run, collecting it, back-off and shutdown.
#include "overlays/compile_job.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace autocompile {

// Static storage is zeroed before the member initialisers run, so the queues start empty, group is
// 0 and lock_init is false without explicit code.
Job s_job;

namespace {

constexpr uint64_t BACKOFF_BASE_MS = 1000;
constexpr uint64_t BACKOFF_MAX_MS = 300000;
// Stops the streak counter from growing; the delay has reached its maximum long before this value.
constexpr uint32_t CONSECUTIVE_CAP = 31;
constexpr uint32_t SHIFT_LIMIT = 18;

uint64_t (*s_tick)() = nullptr;

// Null is stored as an empty string, and text too long for the buffer is cut but still terminated.
void copy_text(char* dst, size_t cap, const char* src)
{
    snprintf(dst, cap, "%s", src ? src : "");
}

// n is the streak before the new failure, so the wait doubles from the first one: 0 gives 1000 ms,
// 1 gives 2000, 8 gives 256000, and 9 would give 512000 but is held at 300000.
uint64_t backoff_delay(uint32_t n)
{
    if (n == 0) return BACKOFF_BASE_MS;
    if (n <= SHIFT_LIMIT) return std::min(BACKOFF_BASE_MS << n, BACKOFF_MAX_MS);
    return BACKOFF_MAX_MS;
}

std::vector<std::string> child_environment()
{
    std::vector<std::string> env;
    // An unset path is left out of the environment rather than passed as an empty value.
    if (s_job.cache_dir[0]) env.push_back(std::string("PSX_OVERLAY_CACHE_DIR=") + s_job.cache_dir);
    if (s_job.captures[0]) env.push_back(std::string("PSX_OVERLAY_CAPTURES=") + s_job.captures);
    env.push_back("PSX_OVERLAY_LIVE_AUTOCOMPILE=1");
    env.push_back("PSX_OVERLAY_FLAVOR=0");
    return env;
}

// Starts the child: an argument vector, never a shell; its own group, lower priority, and it
// dies with the emulation thread that started it.
bool start_child(platform::Process& proc)
{
    platform::ProcessSpec spec;
    spec.argv = compile_command_argv(s_job.cmd);
    spec.env = child_environment();
    spec.cwd = s_job.cwd;
    spec.capture_output = true;
    spec.lower_priority = true;
    spec.die_with_parent = true;
    // This text is printed when the argument vector is empty, because process_start is then not
    // called and cannot supply its own.
    std::string error = "empty command";
    if (spec.argv.empty() || !platform::process_start(spec, proc, &error)) {
        fprintf(stdout, "corvantis: ERROR: overlay autocompile could not start: %s\n", error.c_str());
        fflush(stdout);
        return false;
    }
    return true;
}

void kill_group_locked()
{
    // A negative id signals the whole group. The test for > 0 matters because kill with 0 would
    // hit this process's own group. The lock matters because watch_thread clears the id under it
    // before reaping the child.
    if (s_job.group > 0) kill(-s_job.group, SIGKILL);
}

// Must be called without the job lock, since both threads need it to finish. The joinable tests
// allow for a thread that never started or was already joined, where join would throw.
void join_threads()
{
    if (s_job.prepare.joinable()) s_job.prepare.join();
    if (s_job.watch.joinable()) s_job.watch.join();
}

// Exit code 0 alone is not enough: a result line must have been seen, and no shard, queue entry,
// library load or output line may have failed.
bool run_was_clean()
{
    return s_job.shard_result_seen && s_job.shard_fail == 0 && s_job.drops_run == 0 && s_job.load_fail_run == 0 &&
           s_job.parse_fail_run == 0 && s_job.exit_code.load() == 0;
}

// How the job ended, when that is worth a line: the time limit or a signal.
void report_ending()
{
    int sig = s_job.last_signal.load();
    // The time limit is tested first because that run is ended with SIGKILL and so can carry a
    // signal as well.
    if (s_job.timed_out.load()) {
        unsigned long long seconds = (unsigned long long)(s_job.run_limit_ms / 1000);
        autocompile_set_degraded("overlay autocompile run exceeded its time limit of %llu s and was killed; "
                                 "a hung compile job keeps overlay execution in the interpreter.",
                                 seconds);
        fprintf(stdout, "corvantis: WARNING: overlay autocompile run exceeded its time limit of %llu s; killed.\n",
                seconds);
    } else if (sig) {
        fprintf(stdout, "corvantis: WARNING: overlay autocompile job was ended by signal %d (%s).\n", sig,
                strsignal(sig));
    }
    fflush(stdout);
}

}  // namespace

// A thread of the run could not be started: the child is killed and the start counts as failed.
void abandon_start(WatchContext* ctx)
{
    {
        // If the publish thread did start, it is waiting on cv. Without the stop flag and the
        // wake-up the join below would never return.
        std::lock_guard<std::mutex> hold(s_job.lock);
        kill_group_locked();
        s_job.group = 0;
        s_job.stop = true;
        s_job.cv.notify_all();
    }
    join_threads();
    // The watch thread normally reaps the child and deletes ctx. It is not running here, so both
    // are done in its place.
    platform::process_wait(ctx->proc, -1);
    platform::process_close(ctx->proc);
    delete ctx;
    s_job.state.exchange(STATE_IDLE);
    count_failure();
}

// The test clock affects only the back-off; the run limit and the exit grace read
// platform::tick_ms directly.
uint64_t now_ms() { return s_tick ? s_tick() : platform::tick_ms(); }

void count_failure()
{
    // The old streak value selects the delay, so the first failure waits the base time. The report
    // comes last because it reads the updated streak.
    uint32_t n = s_job.consecutive_fails;
    ++s_job.fails;
    if (n < CONSECUTIVE_CAP) s_job.consecutive_fails = n + 1;
    s_job.retry_not_before_ms = now_ms() + backoff_delay(n);
    autocompile_report_broken_once();
}

// Called before the new child starts. It also clears the stop flag a shutdown leaves set, which
// would make new threads quit at once, so the old threads must be joined first. The totals over
// all runs are kept.
void reset_run_output_locked()
{
    s_job.drops_run = s_job.load_fail_run = s_job.parse_fail_run = 0;
    s_job.ready_highwater = 0;
    s_job.prepare_count = s_job.prepare_fail = s_job.prepare_retry = s_job.prepare_giveup = 0;
    s_job.prepare_total_us = s_job.prepare_max_us = s_job.prepare_last_us = 0;
    s_job.commit_active = 0;
    s_job.input_done = false;
    s_job.stop = false;
    s_job.line_len = 0;
    s_job.line_overflow = 0;
    s_job.out_len = 0;
    s_job.exit_code = -1;
    s_job.last_signal = 0;
    s_job.timed_out = 0;
    s_job.shard_ok = s_job.shard_fail = s_job.shard_skipped = 0;
    s_job.shard_result_seen = 0;
}

void set_tick_source_for_tests(uint64_t (*tick)()) { s_tick = tick; }

void reset_for_tests()
{
    // Comes before the guard because shutdown takes the lock itself and must end the threads
    // before their fields are cleared.
    autocompile_shutdown();
    std::lock_guard<std::mutex> hold(s_job.lock);
    reset_run_output_locked();
    s_job.cmd[0] = s_job.cwd[0] = s_job.cache_dir[0] = s_job.captures[0] = s_job.degraded[0] = 0;
    s_job.state = STATE_IDLE;
    s_job.runs = s_job.fails = s_job.rescans = s_job.consecutive_fails = 0;
    s_job.retry_not_before_ms = 0;
    s_job.reported_broken = 0;
    s_job.shard_fail_total = 0;
    s_job.ready_count = s_job.preparing = 0;
    s_job.run_limit_ms = DEFAULT_RUN_LIMIT_MS;
    s_job.exit_grace_ms = DEFAULT_EXIT_GRACE_MS;
    s_job.lock_init = false;
    s_tick = nullptr;
}

}  // namespace autocompile

using namespace autocompile;

void autocompile_set_cache_paths(const char* cache_dir, const char* captures)
{
    copy_text(s_job.cache_dir, sizeof s_job.cache_dir, cache_dir);
    copy_text(s_job.captures, sizeof s_job.captures, captures);
}

void autocompile_configure(const char* cmd, const char* cwd)
{
    copy_text(s_job.cmd, sizeof s_job.cmd, cmd);
    copy_text(s_job.cwd, sizeof s_job.cwd, cwd);
    // Request, poll and shutdown do nothing until this is set. The checks below come after both
    // copies because they resolve relative paths against cwd.
    s_job.lock_init = true;
    if (s_job.cmd[0]) {
        autocompile_report_interpreter();
        autocompile_check_path_args();
    }
}

int autocompile_configured() { return s_job.cmd[0] ? 1 : 0; }

// A finished run still counts as busy until autocompile_poll_main has collected it.
int autocompile_busy() { return s_job.state.load() != STATE_IDLE ? 1 : 0; }

void autocompile_set_run_limit_ms(uint64_t ms) { s_job.run_limit_ms = ms; }
void autocompile_set_exit_grace_ms(uint64_t ms) { s_job.exit_grace_ms = ms; }

// Returns 1 only when the child and both threads are running. 0 covers no command, a run in
// progress, back-off, undiscarded work and a failed start.
int autocompile_request()
{
    if (!s_job.cmd[0] || !s_job.lock_init || s_job.state.load() != STATE_IDLE) return 0;
    if (s_job.retry_not_before_ms != 0 && now_ms() < s_job.retry_not_before_ms) return 0;
    // Refuses while a library is being prepared or committed; otherwise leftovers of the last run
    // are dropped here.
    if (!publish_discard_all()) return 0;
    // Threads of the last run have ended (it was collected or shut down); join what is left.
    join_threads();
    {
        std::lock_guard<std::mutex> hold(s_job.lock);
        reset_run_output_locked();
    }
    // Owned by this function until the watch thread starts; that thread then deletes it.
    auto* ctx = new WatchContext{};
    if (!start_child(ctx->proc)) {
        delete ctx;
        count_failure();
        return 0;
    }
    ctx->started_ms = platform::tick_ms();
    {
        std::lock_guard<std::mutex> hold(s_job.lock);
        s_job.group = ctx->proc.pid;
    }
    // Set before the threads exist. A very short run could otherwise reach STATE_DONE first and
    // have it overwritten, and it would never be collected.
    s_job.state.exchange(STATE_RUNNING);
    ++s_job.runs;
    try {
        s_job.prepare = std::thread(publish_prepare_thread_main);
        s_job.watch = std::thread(watch_thread, ctx);
    } catch (const std::exception&) {
        abandon_start(ctx);
        return 0;
    }
    return 1;
}

void autocompile_poll_main()
{
    if (!s_job.lock_init) return;
    // Runs before the state test, so libraries are taken over while the job is still compiling, at
    // most one per call.
    commit_one_published();
    if (s_job.state.load() != STATE_DONE) return;
    {
        std::lock_guard<std::mutex> hold(s_job.lock);
        // STATE_DONE can be set while the last prepared library still waits in the ready slot.
        // Collection is then left to a later poll.
        if (s_job.raw_head || s_job.ready_head || s_job.preparing || s_job.commit_active) return;
    }
    join_threads();
    // The tail is searched only if the line reader recognised no result during the run.
    if (!s_job.shard_result_seen) s_job.shard_result_seen = parse_shard_result();
    if (s_job.shard_result_seen) s_job.shard_fail_total += s_job.shard_fail;
    s_job.state.exchange(STATE_IDLE);
    overlay_loader_rescan();
    ++s_job.rescans;
    report_ending();
    if (run_was_clean()) {
        s_job.consecutive_fails = 0;
        s_job.retry_not_before_ms = 0;
    } else {
        count_failure();
    }
}

// Stop and kill come first so that both threads can end, then the join, then the queues. A run
// ended this way is not scored as a success or a failure.
void autocompile_shutdown()
{
    if (!s_job.lock_init) return;
    {
        std::lock_guard<std::mutex> hold(s_job.lock);
        s_job.stop = true;
        s_job.cv.notify_all();
        kill_group_locked();
    }
    join_threads();
    // With the publish thread joined nothing is being prepared, so a leftover item cannot be in
    // use when it is freed.
    publish_discard_all();
    s_job.state.exchange(STATE_IDLE);
}
