// Freeze classification over the sample ring and the automatic dump policy.
#include <cstdio>

#include "diagnostics/freeze_internal.h"

namespace {

// WEDGE_FATAL is left out: the fatal path writes its own dump and never goes through this policy.
bool is_freeze_kind(uint32_t kind)
{
    return kind == WEDGE_HARD_FREEZE || kind == WEDGE_REENTRY_STORM || kind == WEDGE_SLOW_FRAMES ||
           kind == WEDGE_SPIN_FREEZE;
}

// The done flags and failure counts stay as they are, so closing an episode never re-arms a class
// that has had its dump.
void close_episode(FreezeDumpPolicy* p)
{
    p->quiet_samples = 0;
    p->episode_kind = 0;
    p->episode_open = 0;
}

// Returning 1 leaves pending_kind set, which freeze_dump_policy_record_result needs to charge the
// outcome to the right class.
int approve(FreezeDumpPolicy* p, uint32_t kind, uint32_t done)
{
    if (done) {
        ++p->events_suppressed;
        return 0;
    }
    p->pending_kind = kind;
    return 1;
}

// An episode opened by slow frames can ask for a second dump when it turns into a hard freeze; one
// opened by a hard freeze asks for no more.
int observe_freeze(FreezeDumpPolicy* p, uint32_t kind)
{
    p->quiet_samples = 0;
    if (p->episode_open) {
        // Only the first escalation of an open episode to a hard freeze counts.
        if (kind != WEDGE_HARD_FREEZE || p->episode_kind == WEDGE_HARD_FREEZE) return 0;
        p->episode_kind = WEDGE_HARD_FREEZE;
        return approve(p, WEDGE_HARD_FREEZE, p->hard_done);
    }
    p->episode_open = 1;
    p->episode_kind = kind;
    if (kind == WEDGE_HARD_FREEZE) return approve(p, kind, p->hard_done);
    return approve(p, kind, p->other_done);
}

} // namespace

const char* wedge_kind_name(uint32_t kind)
{
    static const char* const names[] = {"unknown", "hard_freeze", "reentry_storm",
                                        "slow_frames", "fatal", "spin_freeze"};
    if (kind == WEDGE_NONE || kind >= sizeof names / sizeof names[0]) return "unknown";
    return names[kind];
}

// The order of the tests matters. A frame counter that went back is caught before the unsigned
// subtraction could wrap, and zero frames before the division. The division truncates: 25
// re-entries over 10 frames count as 2 per frame.
uint32_t freeze_classify(const HeartbeatSample& now, const HeartbeatSample& old)
{
    if (now.frame < old.frame) return WEDGE_HARD_FREEZE;
    const uint64_t frames = now.frame - old.frame;
    const bool stuck = now.cur_fn == old.cur_fn && now.store_pc == old.store_pc &&
                       now.dirty_insns == old.dirty_insns;
    if (frames == 0) return WEDGE_HARD_FREEZE;
    if (now.exc_re >= old.exc_re && (now.exc_re - old.exc_re) / frames > REENTRY_STORM_PER_FRAME)
        return WEDGE_REENTRY_STORM;
    if (frames < SLOW_FRAMES_MIN) return WEDGE_SLOW_FRAMES;
    return stuck ? WEDGE_SPIN_FREEZE : WEDGE_NONE;
}

// Index 0 is the oldest sample. Once the ring is full, head is the slot to be overwritten next and
// so holds the oldest one.
const HeartbeatSample& heartbeat_ring_at(const HeartbeatRing& ring, uint32_t i)
{
    const uint32_t first = ring.count < HEARTBEAT_RING_SIZE ? 0 : ring.head;
    return ring.slot[(first + i) % HEARTBEAT_RING_SIZE];
}

FreezeVerdict heartbeat_ring_push(HeartbeatRing* ring, const HeartbeatSample& sample)
{
    const uint32_t written = ring->head;
    ring->slot[written] = sample;
    ring->head = (ring->head + 1) % HEARTBEAT_RING_SIZE;
    if (ring->count < HEARTBEAT_RING_SIZE) ++ring->count;
    if (ring->count < HEARTBEAT_WINDOW) return {WEDGE_NONE, false};
    const HeartbeatSample& now = ring->slot[written];
    // The oldest sample of the window lies HEARTBEAT_WINDOW - 1 slots back; adding the ring size
    // first keeps the unsigned value from wrapping. With a ring of 8, a window of 4 and written =
    // 1, that is (1 + 8 - 3) % 8 = 6.
    const HeartbeatSample& old =
        ring->slot[(written + HEARTBEAT_RING_SIZE - (HEARTBEAT_WINDOW - 1)) % HEARTBEAT_RING_SIZE];
    // A self-check load sets the frame counter back: the window says nothing.
    if (now.selfcheck_loads != old.selfcheck_loads) return {WEDGE_NONE, false};
    return {freeze_classify(now, old), true};
}

int freeze_dump_policy_observe(FreezeDumpPolicy* policy, uint32_t kind, int fatal_seen)
{
    if (!policy || fatal_seen) return 0;
    if (is_freeze_kind(kind)) return observe_freeze(policy, kind);
    if (kind == WEDGE_NONE && policy->episode_open) {
        // The count restarts with every freeze sample, so only an unbroken quiet run ends the
        // episode.
        if (++policy->quiet_samples >= EPISODE_QUIET_SAMPLES) close_episode(policy);
    }
    return 0;
}

void freeze_dump_policy_record_result(FreezeDumpPolicy* policy, int ok)
{
    if (!policy || policy->pending_kind == 0) return;
    const bool hard = policy->pending_kind == WEDGE_HARD_FREEZE;
    uint32_t& done = hard ? policy->hard_done : policy->other_done;
    if (ok) {
        done = 1;
        ++policy->dumps_written;
    } else {
        ++policy->dumps_failed;
        uint32_t& failures = hard ? policy->hard_failures : policy->other_failures;
        if (++failures > DUMP_CLASS_FAILURE_LIMIT) done = 1;
        // Closing the episode lets the next frozen sample open a new one and try again, until the
        // class passes its failure limit.
        close_episode(policy);
    }
    policy->pending_kind = 0;
}

int freeze_dump_format_path(char* buffer, size_t size, const char* backend, long long wall,
                            uint32_t sequence)
{
    if (!buffer || !backend || size == 0) return 0;
    const int n = std::snprintf(buffer, size, "psx_freeze_dump_%s_%lld_%u.json", backend, wall, sequence);
    // snprintf returns the full length even when it cuts the text, so n == size already means the
    // last character was lost.
    return n > 0 && static_cast<size_t>(n) < size ? 1 : 0;
}
