/*
 * Periodically copies RAM and the execution bitmaps, has a thread write them out, and then asks
 * the code provider to act on the result. Each tick takes one branch, in this order: collect a
 * finished writer, retry a parked job, pursue a pending provider request, and otherwise consider a
 * new sample. The job slot, the write state and the pending signature carry a capture from tick to
 * tick, and a new one cannot begin until all three are clear. Of the state here, the writer thread
 * touches just its job and the atomic write state; the rest has no lock.
 */
#include "overlays/capture_internal.h"
#include "overlays/overlays.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "frontend/frontend.h"
#include "platform/platform.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sys/resource.h>
#include <thread>

namespace {
// Compared with <=, so a sample falls due at 120 frames or 2000 ms, whichever comes first. The
// activity minimums below use > and so need 128 dispatches or 100000 instructions.
constexpr uint64_t SAMPLE_FRAMES = 119;
constexpr uint64_t SAMPLE_MS = 1999;
constexpr uint64_t MIN_DISPATCHES = 127;
constexpr uint64_t MIN_INSNS = 99999;
constexpr uint64_t CAPTURE_FRAMES = 300;
constexpr uint64_t CAPTURE_MS = 5000;
// Doubling still happens at 32 and stops at 64, which gives at most 19200 frames or 320000 ms
// between captures.
constexpr uint32_t MAX_BACKOFF_DOUBLING = 63;
constexpr uint64_t RETRY_FRAMES_PER_ATTEMPT = 6;
constexpr uint64_t RETRY_FRAMES_MAX = 60;
constexpr int BELOW_NORMAL_NICE = 10;

// The order must match GATE_NAMES, which is indexed by these values.
enum Gate { GATE_NONE, GATE_WRITE_JOIN, GATE_WRITE_RETRY, GATE_PROVIDER_PENDING, GATE_DISABLED, GATE_WRITE_BUSY,
            GATE_INTERVAL };
constexpr const char* GATE_NAMES[] = {"none", "write-join", "write-retry", "provider-pending", "disabled",
                                      "write-busy", "interval"};

// The tick moves IDLE to RUNNING and the writer moves RUNNING to DONE; IDLE comes back after a
// join or a failed start.
enum WriteState : int { WRITE_IDLE = 0, WRITE_RUNNING = 1, WRITE_DONE = 2 };

int s_autocap_enabled = 0;
std::atomic<int> s_autocap_write_state{WRITE_IDLE};
// The slot owns its job. A job here while the state is IDLE is waiting for its retry frame.
CaptureSnapshot* s_autocap_write_job = nullptr;
std::thread* s_autocap_write_thread = nullptr;
int s_autocap_gate_hit = GATE_NONE;
uint64_t s_autocap_last_check = 0, s_autocap_last_check_ms = 0, s_autocap_last_sample_ms = 0;
uint64_t s_autocap_last_disp = 0, s_autocap_last_insns = 0;
uint64_t s_autocap_last_delta = 0, s_autocap_last_insns_delta = 0;
uint64_t s_autocap_next_ok = 0, s_autocap_next_ok_ms = 0;
// Nonzero result of the last committed write; zero means no request is pending.
uint64_t s_autocap_provider_sig_pending = 0;
uint64_t s_autocap_provider_retry_frame = 0;
uint32_t s_autocap_provider_attempts = 0;
// Signature and registered count at the last accepted request. Finding both unchanged later marks
// a capture as futile.
uint64_t s_autocap_sig_at_req = 0;
int s_autocap_reg_at_req = -1;
uint32_t s_autocap_backoff = 1;
uint32_t s_autocap_futile = 0;
uint32_t s_autocap_triggers = 0;
uint64_t (*s_clock)() = nullptr;
const CodeProvider* s_provider_override = nullptr;

uint64_t now_ms() { return s_clock ? s_clock() : platform::tick_ms(); }
const CodeProvider* provider() { return s_provider_override ? s_provider_override : code_provider_active(); }
// Attempt 1 waits 6 frames, attempt 4 waits 24, and from attempt 10 on the wait stays at 60.
uint64_t retry_delay(uint32_t attempts) { return std::min(RETRY_FRAMES_PER_ATTEMPT * attempts, RETRY_FRAMES_MAX); }

void autocap_write_thread_main(CaptureSnapshot* job)
{
    platform::thread_set_name("overlay-capture-write");
    // On Linux a target of 0 lowers the calling thread alone, so the rest of the process keeps its
    // priority.
    setpriority(PRIO_PROCESS, 0, BELOW_NORMAL_NICE);
    job->result = write_and_commit_snapshot(job->page_bitmap_words, job->page_bitmap.data(),
                                            job->dispatch_bitmap.data(), job->executed_bitmap.data(), job->ram.data(),
                                            "autocap", job->sequence);
    // Must come last: once the tick sees DONE it joins and may delete the job.
    s_autocap_write_state.store(WRITE_DONE);
}

// Starts the writer for the job in the slot; false when the thread cannot be created.
bool start_writer()
{
    s_autocap_write_job->result = 0;
    // Set before the thread exists, because a fast writer could store DONE at once and a later
    // RUNNING would erase it.
    s_autocap_write_state.store(WRITE_RUNNING);
    try {
        s_autocap_write_thread = new std::thread(autocap_write_thread_main, s_autocap_write_job);
    } catch (const std::exception&) {
        s_autocap_write_state.store(WRITE_IDLE);
        return false;
    }
    return true;
}

void join_writer()
{
    if (!s_autocap_write_thread) return;
    s_autocap_write_thread->join();
    delete s_autocap_write_thread;
    s_autocap_write_thread = nullptr;
}

void clear_pending_provider()
{
    s_autocap_provider_sig_pending = 0;
    s_autocap_provider_retry_frame = 0;
    s_autocap_provider_attempts = 0;
}

// A busy provider costs no attempt. A refused or absent request does, and the signature then stays
// pending with a longer wait.
void autocap_provider_request_try(const CodeProvider* p, uint64_t frame)
{
    if (!s_autocap_provider_sig_pending || frame < s_autocap_provider_retry_frame) return;
    if (p && p->busy && p->busy()) return;
    int r = overlay_loader_registered_count();
    // Neither the captured code nor the loader has changed since the last request, so asking again
    // is skipped and the next capture is pushed back. Before the first request the saved signature
    // is 0, which a pending one never equals.
    if (s_autocap_provider_sig_pending == s_autocap_sig_at_req && r == s_autocap_reg_at_req) {
        ++s_autocap_futile;
        // The first futile capture raises the factor from 1 to 2, so the next one waits 600 frames
        // or 10000 ms.
        if (s_autocap_backoff <= MAX_BACKOFF_DOUBLING) s_autocap_backoff *= 2;
        s_autocap_next_ok = frame + CAPTURE_FRAMES * s_autocap_backoff;
        s_autocap_next_ok_ms = now_ms() + CAPTURE_MS * s_autocap_backoff;
        clear_pending_provider();
        return;
    }
    if (p && p->request && p->request()) {
        ++s_autocap_triggers;
        s_autocap_backoff = 1;
        s_autocap_sig_at_req = s_autocap_provider_sig_pending;
        s_autocap_reg_at_req = r;
        clear_pending_provider();
        return;
    }
    ++s_autocap_provider_attempts;
    s_autocap_provider_retry_frame = frame + retry_delay(s_autocap_provider_attempts);
}

// Step 1 of the tick: the writer has finished.
void collect_writer(uint64_t frame)
{
    s_autocap_gate_hit = GATE_WRITE_JOIN;
    join_writer();
    s_autocap_write_state.store(WRITE_IDLE);
    CaptureSnapshot* job = s_autocap_write_job;
    if (!job) return;
    // Zero means the write failed. The job keeps its slot, and the tick starts it again once
    // retry_frame is reached.
    if (job->result == 0) {
        job->retry_frame = frame + retry_delay(++job->autocap_attempts);
        return;
    }
    // Due at once, so the call below is not held back by an older retry frame.
    s_autocap_provider_retry_frame = frame;
    s_autocap_provider_sig_pending = job->result;
    s_autocap_provider_attempts = 0;
    s_autocap_write_job = nullptr;
    autocap_provider_request_try(provider(), frame);
    delete job;
}

// Steps 6 to 8: the sample; true when enough new code ran since the last one.
bool sample(uint64_t frame, uint64_t t)
{
    // The baselines move even if the sample is too small or a later check stops the capture, so
    // activity does not add up: two samples of 100 dispatches each trigger nothing.
    s_autocap_last_check = frame;
    s_autocap_last_check_ms = t;
    s_autocap_last_sample_ms = t;
    s_autocap_gate_hit = GATE_NONE;
    s_autocap_last_delta = g_dirty_window_dispatches - s_autocap_last_disp;
    s_autocap_last_insns_delta = g_dirty_ram_insns_run - s_autocap_last_insns;
    s_autocap_last_disp = g_dirty_window_dispatches;
    s_autocap_last_insns = g_dirty_ram_insns_run;
    return s_autocap_last_delta > MIN_DISPATCHES || s_autocap_last_insns_delta > MIN_INSNS;
}
}  // namespace

void overlay_autocapture_set_enabled(int on) { s_autocap_enabled = on != 0; }

void overlay_autocapture_tick()
{
    const uint64_t frame = s_frame_count;
    const CodeProvider* p = provider();
    if (s_autocap_write_state.load() == WRITE_DONE) {
        collect_writer(frame);
        return;
    }
    // Covers both a writer still running and a job waiting for its retry.
    if (s_autocap_write_job) {
        s_autocap_gate_hit = GATE_WRITE_RETRY;
        CaptureSnapshot* job = s_autocap_write_job;
        if (s_autocap_write_state.load() != WRITE_IDLE || frame < job->retry_frame) return;
        if (!start_writer()) job->retry_frame = frame + retry_delay(++job->autocap_attempts);
        return;
    }
    if (s_autocap_provider_sig_pending) {
        s_autocap_gate_hit = GATE_PROVIDER_PENDING;
        autocap_provider_request_try(p, frame);
        return;
    }
    // Reached only with no work outstanding, so switching off prevents new samples but lets a
    // started write and its request finish.
    if (!s_autocap_enabled || !overlay_capture_active()) {
        s_autocap_gate_hit = GATE_DISABLED;
        return;
    }
    if (s_autocap_write_state.load() != WRITE_IDLE) {
        s_autocap_gate_hit = GATE_WRITE_BUSY;
        return;
    }
    const uint64_t t = now_ms();
    if (frame - s_autocap_last_check <= SAMPLE_FRAMES && t - s_autocap_last_check_ms <= SAMPLE_MS) {
        s_autocap_gate_hit = GATE_INTERVAL;
        return;
    }
    if (!sample(frame, t)) return;
    // From here on an early return leaves the gate at none, and the sampled activity is already
    // used up.
    if (cdrom_load_in_progress()) return;
    if (p && p->busy && p->busy()) return;
    // Both limits must lie ahead to block. After a capture at frame 1000 and 20000 ms, frame 1300
    // or 25000 ms is enough.
    if (frame < s_autocap_next_ok && t < s_autocap_next_ok_ms) return;
    // Set before the snapshot, so that a failed allocation or thread start also waits out the
    // interval.
    s_autocap_next_ok_ms = t + CAPTURE_MS;
    s_autocap_next_ok = frame + CAPTURE_FRAMES;
    CaptureSnapshot* snap = capture_snapshot_create(0, CAPTURE_RAM_BYTES);
    if (!snap) return;
    s_autocap_write_job = snap;
    if (!start_writer()) {
        s_autocap_write_job = nullptr;
        delete snap;
        return;
    }
    // The next autocapture holds only evidence gathered after this one.
    memset(g_dirty_ram_exec_pc_bitmap, 0, sizeof g_dirty_ram_exec_pc_bitmap);
    memset(g_dirty_ram_dispatch_pc_bitmap, 0, sizeof g_dirty_ram_dispatch_pc_bitmap);
    memset(g_dirty_ram_exec_page_bitmap, 0, sizeof g_dirty_ram_exec_page_bitmap);
}

void overlay_autocapture_shutdown()
{
    if (s_autocap_write_state.load() == WRITE_IDLE) return;
    // The writer reads the job until it ends, so the join has to come before the delete.
    join_writer();
    delete s_autocap_write_job;
    s_autocap_write_job = nullptr;
    s_autocap_write_state.store(WRITE_IDLE);
}

// Waits for a running writer, then passes ownership of the job to the caller. A zero result tells
// the caller that the data is still unwritten.
CaptureSnapshot* autocapture_take_waiting_job()
{
    CaptureSnapshot* job = s_autocap_write_job;
    if (!job) return nullptr;
    join_writer();
    s_autocap_write_job = nullptr;
    s_autocap_write_state.store(WRITE_IDLE);
    return job;
}

void overlay_autocapture_get_status(uint32_t* enabled, uint32_t* triggers, uint64_t* last_dispatch_delta)
{
    if (enabled) *enabled = uint32_t(s_autocap_enabled);
    if (triggers) *triggers = s_autocap_triggers;
    if (last_dispatch_delta) *last_dispatch_delta = s_autocap_last_delta;
}

uint64_t overlay_autocapture_last_insns_delta() { return s_autocap_last_insns_delta; }

void overlay_autocapture_get_futility(int* backoff, int* futile)
{
    if (backoff) *backoff = int(s_autocap_backoff);
    if (futile) *futile = int(s_autocap_futile);
}

const char* overlay_autocapture_gate_name()
{
    int g = s_autocap_gate_hit;
    return g >= 0 && g < int(std::size(GATE_NAMES)) ? GATE_NAMES[g] : "none";
}

// Returns 0 both before the first sample and when the clock reads earlier than the last one, which
// keeps the unsigned difference from wrapping.
uint64_t overlay_autocapture_ms_since_sample()
{
    uint64_t t = now_ms();
    return s_autocap_last_sample_ms == 0 || t < s_autocap_last_sample_ms ? 0 : t - s_autocap_last_sample_ms;
}

void overlay_autocapture_get_gates(int* active, int* write_state, int* job_pending, int* job_attempts,
                                   int* provider_pending, int* provider_attempts)
{
    if (active) *active = overlay_capture_active();
    if (write_state) *write_state = s_autocap_write_state.load();
    if (job_pending) *job_pending = s_autocap_write_job ? 1 : 0;
    if (job_attempts) *job_attempts = s_autocap_write_job ? int(s_autocap_write_job->autocap_attempts) : 0;
    if (provider_pending) *provider_pending = s_autocap_provider_sig_pending ? 1 : 0;
    if (provider_attempts) *provider_attempts = int(s_autocap_provider_attempts);
}

// Passing null for either argument brings back the platform clock or the active provider.
void overlay_autocapture_set_seams_for_tests(uint64_t (*clock)(), const CodeProvider* provider)
{
    s_clock = clock;
    s_provider_override = provider;
}
