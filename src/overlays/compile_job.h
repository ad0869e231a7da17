// The compile job's shared state: runner, output reader, publish thread and diagnostics.
#pragma once

#include "overlays/compile.h"
#include "platform/platform.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct PreparedPublication;

namespace autocompile {

constexpr int CMD_CAP = 4096;
constexpr int PATH_TEXT_CAP = 512;
constexpr int DEGRADED_CAP = 600;
constexpr int OUT_CAP = 8192;
constexpr int LINE_CAP = 1024;
constexpr int PUBLISH_PATH_CAP = 768;
constexpr int READ_CHUNK = 1024;
constexpr uint64_t DEFAULT_RUN_LIMIT_MS = 30ull * 60 * 1000;
constexpr uint64_t DEFAULT_EXIT_GRACE_MS = 3000;

enum RunState : int { STATE_IDLE = 0, STATE_RUNNING = 1, STATE_DONE = 2 };

// One announced library on its way from the reader to the emulation thread.
struct PublishItem {
    PublishItem* next;
    PreparedPublication* prepared;
    char path[PUBLISH_PATH_CAP];
};

// What the output reader owns for one run.
struct WatchContext {
    platform::Process proc;
    uint64_t started_ms;
};

struct Job {
    // Configuration (set-up thread, before any other call).
    char cmd[CMD_CAP];
    char cwd[PATH_TEXT_CAP];
    char cache_dir[PATH_TEXT_CAP];
    char captures[PATH_TEXT_CAP];
    char degraded[DEGRADED_CAP];

    // Run state and scoring.
    std::atomic<int> state{STATE_IDLE};
    uint32_t runs, fails, rescans, consecutive_fails;
    uint64_t retry_not_before_ms;
    int reported_broken;
    std::atomic<int> exit_code{-1};
    std::atomic<int> last_signal{0};
    std::atomic<int> timed_out{0};
    uint32_t shard_ok, shard_fail, shard_skipped, shard_fail_total;
    int shard_result_seen;
    uint64_t run_limit_ms = DEFAULT_RUN_LIMIT_MS;
    uint64_t exit_grace_ms = DEFAULT_EXIT_GRACE_MS;

    // Synchronisation: lock and cv guard everything below and the child's group id.
    bool lock_init;
    std::mutex lock;
    std::condition_variable cv;
    pid_t group;  // the running child's process group, 0 when none
    std::thread watch, prepare;

    // Output tail and line assembler.
    char out[OUT_CAP];
    int out_len;
    char line[LINE_CAP];
    int line_len;
    int line_overflow;

    // Publish queues and their counters.
    PublishItem *raw_head, *raw_tail, *ready_head, *ready_tail;
    uint32_t ready_count, ready_highwater, preparing, commit_active;
    bool input_done;
    std::atomic<bool> stop{false};
    uint32_t prepare_count, prepare_fail, prepare_retry, prepare_giveup;
    uint64_t prepare_total_us, prepare_max_us, prepare_last_us;
    uint32_t drops_run, load_fail_run, parse_fail_run;
};

extern Job s_job;

// The millisecond tick the back-off counts in.
uint64_t now_ms();
// Counts a failed start or run and sets the back-off.
void count_failure();
// Clears the per-run output and publish state (lock held).
void reset_run_output_locked();
// A run whose thread could not start: kill, clean up, count a failure.
void abandon_start(WatchContext* ctx);
// The two threads of a run.
void watch_thread(WatchContext* ctx);
void publish_prepare_thread_main();
// Fallback search of the output tail for a result line.
int parse_shard_result();
// Commit half of the poll.
void commit_one_published();

// ---- tests only ----

// Replaces the back-off clock (null restores the system tick).
void set_tick_source_for_tests(uint64_t (*tick)());
// Stops any run and returns every value to its program-start state.
void reset_for_tests();
// Forgets the tool-chain probe's answer and the resolved tier.
void reset_toolchain_probe_for_tests();
// Feeds bytes to the output reader as if the job had written them.
void consume_output_for_tests(const char* buf, int n);

}  // namespace autocompile
