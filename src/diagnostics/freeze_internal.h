// Freeze heartbeat: sample ring, classifier and dump policy (internal).
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/text_out.h"
#include <cstdint>

// One heartbeat sample.
struct HeartbeatSample {
    uint64_t frame;
    uint64_t cycles;
    uint64_t exc_re;
    uint64_t dirty_insns;
    uint32_t cur_fn;
    uint32_t store_pc;
    uint32_t i_stat;
    uint16_t sio_stat;
    uint16_t sio_ctrl;
    uint8_t in_exc;
    uint8_t mc_max;
    int64_t wall;
    uint64_t tcp_ms;
    uint16_t t1_count;
    uint64_t t1_irq_fired;
    // Self-check state loads so far; a window that spans a load is not classified.
    uint64_t selfcheck_loads;
};

enum WedgeKind : uint32_t {
    WEDGE_NONE = 0,
    WEDGE_HARD_FREEZE = 1,
    WEDGE_REENTRY_STORM = 2,
    WEDGE_SLOW_FRAMES = 3,
    WEDGE_FATAL = 4,
    WEDGE_SPIN_FREEZE = 5,
};

constexpr uint32_t HEARTBEAT_RING_SIZE = 64;
// The window is this many samples (about two seconds).
constexpr uint32_t HEARTBEAT_WINDOW = 20;
constexpr uint64_t REENTRY_STORM_PER_FRAME = 20000;
constexpr uint64_t SLOW_FRAMES_MIN = 10;
constexpr uint32_t EPISODE_QUIET_SAMPLES = 20;
constexpr uint32_t DUMP_CLASS_FAILURE_LIMIT = 2;
constexpr uint32_t AUTOMATIC_FREEZE_DUMP_LIMIT = 2;

struct HeartbeatRing {
    HeartbeatSample slot[HEARTBEAT_RING_SIZE];
    uint32_t head;
    uint32_t count;
};

struct FreezeDumpPolicy {
    uint32_t dumps_written;
    uint32_t dumps_failed;
    uint32_t events_suppressed;
    uint32_t quiet_samples;
    uint32_t episode_kind;
    uint32_t pending_kind;
    uint32_t other_failures;
    uint32_t hard_failures;
    uint32_t other_done;
    uint32_t hard_done;
    uint32_t episode_open;
};

// Result of one classification step.
struct FreezeVerdict {
    uint32_t kind;
    // False for the first samples and for a window that spans a self-check load: the
    // policy must not see it.
    bool classified;
};

// Dump-file names and written names of the kinds.
const char* wedge_kind_name(uint32_t kind);

// Stores a sample at the head and classifies the window that ends with it.
FreezeVerdict heartbeat_ring_push(HeartbeatRing* ring, const HeartbeatSample& sample);
// The sample i places after the oldest held one.
const HeartbeatSample& heartbeat_ring_at(const HeartbeatRing& ring, uint32_t i);
// Kind of the window from old to now.
uint32_t freeze_classify(const HeartbeatSample& now, const HeartbeatSample& old);

// 1 when a dump is to be written now; both do nothing with a null policy.
int freeze_dump_policy_observe(FreezeDumpPolicy* policy, uint32_t kind, int fatal_seen);
void freeze_dump_policy_record_result(FreezeDumpPolicy* policy, int ok);

// 1 when the dump file name fits into size bytes.
int freeze_dump_format_path(char* buffer, size_t size, const char* backend, long long wall,
                            uint32_t sequence);

// ---- heartbeat thread and dumps (freeze_heartbeat.cpp, main_stack_sampler.cpp) ----

// Counter of self-check state loads; the self-check adds one per load.
#include <atomic>
extern std::atomic<uint64_t> g_selfcheck_load_count;

// Everything one sample reads, also used by the fatal dump.
struct FreezeGather {
    HeartbeatSample sample;
    uint64_t total_checks;
    uint32_t dispatch_count;
    uint32_t in_exception;
    uint32_t cooldown_left;
    uint64_t exception_entries;
    int sio_irq_pending;
    int sio_irq_countdown;
    int card_active;
    uint32_t i_mask;
    uint32_t tx_writes;
};

void freeze_gather(FreezeGather* g);
// One heartbeat step: sample, classify, maybe dump, write the heartbeat file.
void heartbeat_write();
// Writes the freeze dump of kind s_last_wedge_kind; 1 when complete.
int freeze_dump_write_gathered(uint32_t kind, const FreezeGather& g);

// Remembers the calling thread as the emulation thread and installs the sampling signal.
bool main_stack_sampler_prepare();
class DumpFile;
// Writes one stack walk of the emulation thread as a JSON array ("[]" when impossible).
void freeze_dump_main_stack_json(DumpFile& file);
// Dump sections from the debug server's rings, each one JSON array of at most cap
// entries, oldest first ("[]" when the ring is missing or empty).
void debug_server_freeze_dump_wtrace_all_json(DumpFile& file, uint32_t cap);
void debug_server_freeze_dump_wtrace_json(DumpFile& file, uint32_t cap);
void debug_server_freeze_dump_thread_trace_json(DumpFile& file, uint32_t cap);
void debug_server_freeze_dump_restore_trace_json(DumpFile& file, uint32_t cap);
void debug_server_freeze_dump_frame_history_json(DumpFile& file, uint32_t cap);
void debug_server_freeze_dump_dirty_block_json(DumpFile& file, uint32_t cap);
void debug_server_freeze_dump_fn_entry_json(DumpFile& file, uint32_t cap);
// Test hooks: the heartbeat's state back to its start; what the heartbeat thread does
// between samples instead of waiting the sample period (null: the period again).
void freeze_heartbeat_reset_for_tests();
void freeze_heartbeat_set_pacing_for_tests(void (*between_samples)());
const FreezeDumpPolicy& freeze_heartbeat_policy();

// A dump file written with plain open/write through one static buffer (signal-safe).
class DumpFile {
public:
    bool open(const char* path);
    // The text builder, with at least kEntryRoom bytes of room.
    TextOut& out();
    // Flushes and closes; false when any write or the close failed.
    bool close();
    static constexpr size_t kEntryRoom = 4096;

private:
    bool flush();
    int fd_ = -1;
    bool error_ = false;
    TextOut text_{nullptr, 0};
};
