// The compile job's output protocol: the output reader, the result and published lines, and the
// publish queue that hands one prepared library at a time to the emulation thread.
#include "overlays/compile_job.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace autocompile {
namespace {

constexpr char PUBLISHED_PREFIX[] = "PSX_SHARD_PUBLISHED ";
// sizeof counts the terminating zero, so one is taken off, leaving 20 characters including the
// trailing blank.
constexpr int PUBLISHED_PREFIX_LEN = sizeof PUBLISHED_PREFIX - 1;
constexpr char RESULT_WORD[] = "PSX_SHARD_RESULT";
constexpr int RESULT_SEARCH_MAX = 255;
constexpr int PREPARE_ATTEMPTS = 3;
constexpr uint32_t PREPARE_RETRY_SLEEP_MS = 100;
// Upper bound on one poll call, so a silent job still has its stop flag, exit and deadline looked
// at about every 100 ms.
constexpr int POLL_SLICE_MS = 100;

using Lock = std::unique_lock<std::mutex>;

void append_raw_locked(PublishItem* item)
{
    item->next = nullptr;
    if (s_job.raw_tail) s_job.raw_tail->next = item;
    else s_job.raw_head = item;
    s_job.raw_tail = item;
}

// Clearing the tail with the last item matters: the next append would otherwise write through a
// pointer to an item already handed out. It also works with the same variable passed as head and
// tail, as publish_discard_all does.
PublishItem* pop(PublishItem*& head, PublishItem*& tail)
{
    PublishItem* item = head;
    if (!item) return nullptr;
    head = item->next;
    if (!head) tail = nullptr;
    item->next = nullptr;
    return item;
}

void queue_published_locked(const char* rest, int len)
{
    // A path may have up to 767 characters. A longer one is counted instead of being cut, since a
    // cut path would name another file; the count keeps the run from being scored clean.
    if (len > PUBLISH_PATH_CAP - 1) {
        ++s_job.parse_fail_run;
        return;
    }
    // calloc zeroes the item, which terminates the path copied below.
    auto* item = static_cast<PublishItem*>(calloc(1, sizeof(PublishItem)));
    if (!item) {
        ++s_job.drops_run;
        return;
    }
    memcpy(item->path, rest, size_t(len));
    append_raw_locked(item);
    // One wake-up is enough because the publish thread is the only one that waits on cv.
    s_job.cv.notify_one();
}

void finish_line_locked()
{
    // consume_chunk stores at most LINE_CAP - 1 = 1023 characters, so the terminator always fits.
    s_job.line[s_job.line_len] = 0;
    uint32_t ok, failed, skipped;
    // Tested first so that the kept start of an overlong line is not taken for a complete result
    // or path. Lines of no known form are ignored.
    if (s_job.line_overflow) {
        ++s_job.parse_fail_run;
    } else if (shard_result_values(s_job.line, &ok, &failed, &skipped)) {
        s_job.shard_result_seen = 1;
        // A later result line replaces the values of an earlier one.
        s_job.shard_ok = ok;
        s_job.shard_fail = failed;
        s_job.shard_skipped = skipped;
    } else if (s_job.line_len > PUBLISHED_PREFIX_LEN &&
               memcmp(s_job.line, PUBLISHED_PREFIX, PUBLISHED_PREFIX_LEN) == 0) {
        queue_published_locked(s_job.line + PUBLISHED_PREFIX_LEN, s_job.line_len - PUBLISHED_PREFIX_LEN);
    }
    s_job.line_len = 0;
    s_job.line_overflow = 0;
}

// Keeps the newest OUT_CAP bytes of the run's output.
void append_tail_locked(const char* buf, int n)
{
    if (n >= OUT_CAP) {
        memcpy(s_job.out, buf + (n - OUT_CAP), OUT_CAP);
        s_job.out_len = OUT_CAP;
        return;
    }
    if (s_job.out_len + n > OUT_CAP) {
        // With 8000 bytes stored and 1024 arriving, keep is 7168: the oldest 832 bytes go and the
        // buffer ends exactly full. The ranges overlap, hence memmove.
        int keep = OUT_CAP - n;
        memmove(s_job.out, s_job.out + (s_job.out_len - keep), size_t(keep));
        s_job.out_len = keep;
    }
    memcpy(s_job.out + s_job.out_len, buf, size_t(n));
    s_job.out_len += n;
}

// A line may be spread over several chunks; its start waits in s_job.line between calls. Carriage
// returns are dropped from lines but stay in the tail.
void consume_chunk(const char* buf, int n)
{
    Lock hold(s_job.lock);
    for (int i = 0; i < n; ++i) {
        char c = buf[i];
        if (c == '\r') continue;
        if (c == '\n') {
            finish_line_locked();
        } else if (s_job.line_len <= LINE_CAP - 2) {
            s_job.line[s_job.line_len++] = c;
        } else {
            // The rest of the line is skipped up to its newline, where finish_line_locked counts
            // it as a parse failure.
            s_job.line_overflow = 1;
        }
    }
    append_tail_locked(buf, n);
}

// Reads until the output ends, the job's own process has ended and its grace has passed, the
// run limit is reached, or a stop is requested. Returns false on the run limit.
bool read_output(WatchContext* ctx)
{
    platform::Process& proc = ctx->proc;
    const uint64_t deadline = ctx->started_ms + s_job.run_limit_ms;
    bool exited = false;
    uint64_t grace_end = 0;
    char buf[READ_CHUNK];
    for (;;) {
        uint64_t now = platform::tick_ms();
        if (s_job.stop.load()) return true;
        // Once the job's process has ended, the run limit no longer applies and the grace period
        // bounds the loop.
        if (!exited && now >= deadline) return false;
        if (!exited && platform::process_exited(proc) == 1) {
            exited = true;
            // A process the job started may still hold the pipe open, so end of output might not
            // come. The grace time leaves room to read what is left without waiting for that.
            grace_end = now + s_job.exit_grace_ms;
        }
        if (exited && now >= grace_end) return true;
        uint64_t until = exited ? grace_end : deadline;
        // The two returns above ensure until is later than now, so the subtraction cannot wrap.
        // With 30 ms left it waits 30, with 5000 left it waits 100.
        int wait = int(std::min<uint64_t>(until - now, POLL_SLICE_MS));
        pollfd p{proc.output_fd, POLLIN, 0};
        int r = poll(&p, 1, wait);
        if (r < 0 && errno != EINTR) return true;
        if (r <= 0) continue;
        ssize_t n = read(proc.output_fd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // 0 is end of output. A real read error ends the reading too, but neither counts as
        // reaching the time limit.
        if (n <= 0) return true;
        consume_chunk(buf, int(n));
    }
}

// After end of output: waits for the job's own process up to the run limit.
bool wait_for_exit(WatchContext* ctx)
{
    const uint64_t deadline = ctx->started_ms + s_job.run_limit_ms;
    // A job can close its output and keep running, so end of output does not prove it has ended.
    // The sleep is at most 20 ms and never passes the deadline.
    while (platform::process_exited(ctx->proc) == 0) {
        if (s_job.stop.load()) return true;
        uint64_t now = platform::tick_ms();
        if (now >= deadline) return false;
        platform::sleep_ms(uint32_t(std::min<uint64_t>(deadline - now, 20)));
    }
    return true;
}

void finish_prepare_timing_locked(uint64_t us)
{
    ++s_job.prepare_count;
    s_job.prepare_total_us += us;
    s_job.prepare_last_us = us;
    s_job.prepare_max_us = std::max(s_job.prepare_max_us, us);
}

// Prepares one item; its time (microseconds) is that of the last attempt.
PreparedPublication* prepare_item(PublishItem* item, uint64_t* us)
{
    PreparedPublication* prepared = nullptr;
    for (int attempt = 1; attempt <= PREPARE_ATTEMPTS; ++attempt) {
        uint64_t t0 = platform::perf_counter();
        // Called without the job lock, so the reader can go on storing output meanwhile.
        prepared = overlay_loader_prepare_published(item->path);
        uint64_t t1 = platform::perf_counter();
        uint64_t freq = platform::perf_frequency();
        *us = freq > 0 ? (t1 - t0) * 1000000ull / freq : 0;
        // Leaves before a retry is counted, so an item that fails all three attempts adds 2 to
        // prepare_retry and sleeps twice.
        if (prepared || attempt == PREPARE_ATTEMPTS) break;
        {
            Lock hold(s_job.lock);
            ++s_job.prepare_retry;
            if (s_job.stop.load()) break;
        }
        platform::sleep_ms(PREPARE_RETRY_SLEEP_MS);
    }
    return prepared;
}

// Waits for the ready slot; false when a stop came first (the item is then discarded).
bool wait_ready_slot(Lock& hold)
{
    s_job.cv.wait(hold, [] { return s_job.stop.load() || s_job.ready_count == 0; });
    return !s_job.stop.load();
}

}  // namespace

void watch_thread(WatchContext* ctx)
{
    platform::thread_set_name("overlay-compile");
    // A false from read_output skips the second wait, so a job over its limit goes straight to the
    // kill. A requested stop returns true and is not recorded as a time-out.
    bool in_time = read_output(ctx) && wait_for_exit(ctx);
    platform::Process& proc = ctx->proc;
    {
        // The group goes before the child is reaped, so its id cannot have been reused.
        Lock hold(s_job.lock);
        // Done after a normal end as well, to remove processes the job left behind in its group.
        if (s_job.group > 0) kill(-s_job.group, SIGKILL);
        s_job.group = 0;
        // Output that ends inside a line counts as a parse failure. parse_shard_result may still
        // find a result in the tail, but the run is not scored clean.
        if (s_job.line_len > 0 || s_job.line_overflow) {
            ++s_job.parse_fail_run;
            s_job.line_len = 0;
            s_job.line_overflow = 0;
        }
    }
    int code = platform::process_wait(proc, -1) == 1 ? proc.exit_code : -1;
    s_job.timed_out = in_time ? 0 : 1;
    s_job.last_signal = proc.term_signal;
    platform::process_close(proc);
    delete ctx;
    s_job.exit_code.exchange(code);
    Lock hold(s_job.lock);
    // Set after the exit values are stored. The publish thread reports STATE_DONE only after
    // seeing it, so the poll finds those values complete.
    s_job.input_done = true;
    s_job.cv.notify_all();
}

void publish_prepare_thread_main()
{
    platform::thread_set_name("overlay-publish");
    Lock hold(s_job.lock);
    for (;;) {
        s_job.cv.wait(hold, [] { return s_job.stop.load() || s_job.raw_head || s_job.input_done; });
        if (s_job.stop.load()) break;
        if (!s_job.raw_head) break;  // input done, nothing left
        // Holds back the next item until the previous library has left the ready slot and its
        // commit is over, so this thread's prepare and the poll's commit do not overlap. The queue
        // is tested again because publish_discard_all may have emptied it.
        s_job.cv.wait(hold, [] {
            return s_job.stop.load() || !s_job.raw_head || (s_job.ready_count == 0 && s_job.commit_active == 0);
        });
        if (s_job.stop.load()) break;
        if (!s_job.raw_head) continue;
        PublishItem* item = pop(s_job.raw_head, s_job.raw_tail);
        ++s_job.preparing;
        // preparing was raised before the lock is released; it tells publish_discard_all and the
        // poll that an item is in hand although it is in neither queue.
        hold.unlock();
        uint64_t us = 0;
        item->prepared = prepare_item(item, &us);
        hold.lock();
        --s_job.preparing;
        finish_prepare_timing_locked(us);
        if (!item->prepared) {
            ++s_job.prepare_fail;
            ++s_job.prepare_giveup;
            // Each library given up also counts against the run's score, so the run ends as a
            // failure even with exit code 0.
            ++s_job.load_fail_run;
            free(item);
            s_job.cv.notify_all();
            continue;
        }
        if (!wait_ready_slot(hold)) {
            hold.unlock();
            overlay_loader_discard_prepared(item->prepared);
            free(item);
            hold.lock();
            break;
        }
        item->next = nullptr;
        if (s_job.ready_tail) s_job.ready_tail->next = item;
        else s_job.ready_head = item;
        s_job.ready_tail = item;
        // Assigned rather than incremented because wait_ready_slot only returns true with the slot
        // empty.
        s_job.ready_count = 1;
        s_job.ready_highwater = 1;
    }
    bool stopped = s_job.stop.load();
    s_job.cv.notify_all();
    hold.unlock();
    // A stopped run must not become STATE_DONE; the code that requested the stop sets STATE_IDLE
    // itself after joining.
    if (!stopped) s_job.state.exchange(STATE_DONE);
}

void commit_one_published()
{
    PublishItem* item;
    {
        Lock hold(s_job.lock);
        item = pop(s_job.ready_head, s_job.ready_tail);
        if (!item) return;
        --s_job.ready_count;
        // Raised under the same lock hold that empties the slot, so the publish thread cannot see
        // a free slot and start preparing before this commit is done.
        ++s_job.commit_active;
    }
    int result = overlay_loader_commit_published(item->prepared);
    free(item);
    {
        Lock hold(s_job.lock);
        if (result <= 0) ++s_job.load_fail_run;
        if (s_job.commit_active > 0) --s_job.commit_active;
        // Wakes the publish thread, which may be waiting for this commit before it takes the next
        // item.
        s_job.cv.notify_all();
    }
    ++s_job.rescans;
}

void consume_output_for_tests(const char* buf, int n) { consume_chunk(buf, n); }

// Takes the lock itself, so the caller must not hold it. The job's counts change only when a valid
// line is found.
int parse_shard_result()
{
    char copy[OUT_CAP + 1];
    {
        Lock hold(s_job.lock);
        memcpy(copy, s_job.out, size_t(s_job.out_len));
        copy[s_job.out_len] = 0;
    }
    const char* last = nullptr;
    // Moves on one character after each match, so the last occurrence in the tail is the one used.
    for (const char* p = copy; (p = strstr(p, RESULT_WORD)) != nullptr; ++p) last = p;
    if (!last) return 0;
    char line[RESULT_SEARCH_MAX + 1];
    size_t len = strcspn(last, "\n");
    len = std::min<size_t>(len, RESULT_SEARCH_MAX);
    memcpy(line, last, len);
    line[len] = 0;
    uint32_t ok, failed, skipped;
    if (!shard_result_values(line, &ok, &failed, &skipped)) return 0;
    s_job.shard_ok = ok;
    s_job.shard_fail = failed;
    s_job.shard_skipped = skipped;
    return 1;
}

}  // namespace autocompile

using namespace autocompile;

// The whole line has to fit: "PSX_SHARD_RESULT ok=3 failed=0 skipped=1 ms=12" gives 3, 0 and 1,
// while a trailing "done" or "t=1.5" makes it return 0.
int shard_result_values(const char* line, uint32_t* ok, uint32_t* failed, uint32_t* skipped)
{
    if (!line) return 0;
    unsigned a, b, c;
    int end = -1;
    // %n is not counted in sscanf's result and is stored only when the format was matched to its
    // end, so end also marks where the extra fields begin.
    if (sscanf(line, "PSX_SHARD_RESULT ok=%u failed=%u skipped=%u%n", &a, &b, &c, &end) != 3 || end < 0) return 0;
    // The rest: blanks and key=value fields with decimal values.
    for (const char* p = line + end;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
        if (!*p) break;
        const char* key = p;
        while (isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
        if (p == key || *p != '=') return 0;
        const char* digits = ++p;
        while (isdigit(static_cast<unsigned char>(*p))) ++p;
        if (p == digits) return 0;
    }
    // Written only after the full line was accepted, so a rejected line leaves the caller's values
    // alone. Each pointer may be null.
    if (ok) *ok = a;
    if (failed) *failed = b;
    if (skipped) *skipped = c;
    return 1;
}

int publish_discard_all()
{
    PublishItem *raw, *ready;
    {
        Lock hold(s_job.lock);
        // An item in hand is in neither list and cannot be freed here, so nothing is changed and 0
        // tells the caller to try later.
        if (s_job.preparing || s_job.commit_active) return 0;
        raw = s_job.raw_head;
        ready = s_job.ready_head;
        // The lists are detached under the lock and freed after it, so the loader is not called
        // with the lock held.
        s_job.raw_head = s_job.raw_tail = s_job.ready_head = s_job.ready_tail = nullptr;
        s_job.ready_count = 0;
        s_job.cv.notify_all();
    }
    while (PublishItem* item = pop(raw, raw)) free(item);
    // Ready items carry a prepared library that has to go back to the loader; raw items hold only
    // a path.
    while (PublishItem* item = pop(ready, ready)) {
        overlay_loader_discard_prepared(item->prepared);
        free(item);
    }
    return 1;
}
