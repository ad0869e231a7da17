// Diagnostics rings of the frame tick: one record per present, one per change of the
// loading state, and the stack-use profile.
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/records.h"
#include "platform/json_text.h"
#include "gpu/gpu.h"
#include "platform/platform.h"

// Records what the frame tick does in fixed arrays that overwrite their oldest entries, and hands
// the records back by sequence number or as JSON. Each ring has a running total that is the next
// sequence number and, modulo the ring size, the next slot. Readers use the total to refuse
// numbers not yet written or already overwritten. The stack profile works alike, but stores
// samples only on stride frames and also keeps the latest and peak use.
uint32_t g_stack_frame_now = 0;
uint32_t g_stack_used_now_kb = 0;
uint32_t g_stack_used_max_kb = 0;
uint32_t g_stack_prof_seq = 0;

namespace {

constexpr uint32_t kU16Max = 0xFFFF;
constexpr int kStackJsonReserve = 48;
constexpr uintptr_t kBytesPerKiB = 1024;

struct StackSample {
    uint32_t frame;
    uint32_t kb;
};

PresentRingEntry s_pres_ring[PRESENT_RING_SIZE];
uint64_t s_pres_ring_total = 0;
LoadTransitionEntry s_load_transitions[LOAD_TRANSITION_RING_SIZE];
uint64_t s_load_transition_total = 0;
StackSample g_stack_prof[STACK_PROFILE_SIZE];

uint16_t clamp_u16(uint64_t v) { return static_cast<uint16_t>(std::min<uint64_t>(v, kU16Max)); }

int32_t clamp_i32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Returns the stored record itself, so the caller can still change it, for example fallback, which
// starts at 0; the slot is reused 4096 commits later.
PresentRingEntry* present_ring_commit(int kind, uint16_t width, uint16_t lines, uint16_t presented_width)
{
    WsDebugInfo ws;
    gpu_ws_get_debug(&ws);
    PresentRingEntry& e = s_pres_ring[s_pres_ring_total % PRESENT_RING_SIZE];
    ++s_pres_ring_total;
    e.frame = static_cast<uint32_t>(ws.cur_frame);
    e.width = width;
    e.lines = lines;
    e.presented_width = presented_width;
    // A negative extension must become 0 here: clamp_u16 takes an unsigned value and would turn -1
    // into 65535.
    e.wide_extension = static_cast<int32_t>(ws.nw_extra) < 0 ? 0 : clamp_u16(ws.nw_extra);
    e.kind = static_cast<uint8_t>(kind);
    e.fallback = 0;
    e.game_mode = static_cast<uint8_t>(ws.game_mode);
    e.present_43 = static_cast<uint8_t>(ws.present_native_43);
    e.frames_since_tag = clamp_i32(static_cast<int64_t>(ws.cur_frame) - static_cast<int32_t>(ws.last_tag_frame));
    e.gte_vertices = clamp_u16(ws.gte_verts);
    e.overhang_primitives = clamp_u16(ws.ovh_prims);
    return &e;
}

uint64_t present_ring_total() { return s_pres_ring_total; }

int present_ring_get(uint64_t seq, PresentRingEntry* out)
{
    // With a total of 5000, sequence numbers 904 to 4999 are readable: 5000 - 904 is exactly the
    // ring size of 4096.
    if (!out || seq >= s_pres_ring_total || s_pres_ring_total - seq > PRESENT_RING_SIZE)
        return 0;
    *out = s_pres_ring[seq % PRESENT_RING_SIZE];
    return 1;
}

void load_transition_record(uint32_t frame, uint32_t host_ms, int load_run, int read, int load, int turbo)
{
    LoadTransitionEntry& e = s_load_transitions[s_load_transition_total % LOAD_TRANSITION_RING_SIZE];
    ++s_load_transition_total;
    e = {frame, host_ms, clamp_u16(static_cast<uint64_t>(std::max(load_run, 0))), static_cast<uint8_t>(read != 0),
         static_cast<uint8_t>(load != 0), static_cast<uint8_t>(turbo != 0)};
}

uint64_t load_transition_total() { return s_load_transition_total; }

int load_transition_get(uint64_t seq, LoadTransitionEntry* out)
{
    if (!out || seq >= s_load_transition_total || s_load_transition_total - seq > LOAD_TRANSITION_RING_SIZE)
        return 0;
    *out = s_load_transitions[seq % LOAD_TRANSITION_RING_SIZE];
    return 1;
}

namespace {

// The stack the tick runs on: the thread's, or a guest fiber's. Looked up again only when
// the running fiber changes (the thread's range costs a read of the process maps).
bool tick_stack(platform::StackRange& range)
{
    static platform::StackRange cached;
    static platform::Fiber* cached_fiber = nullptr;
    static bool have = false;
    platform::Fiber* fiber = platform::fiber_current();
    // A failed lookup is tried again on the next call, since have stays false.
    if (!have || fiber != cached_fiber) {
        have = platform::current_stack(cached);
        cached_fiber = fiber;
    }
    range = cached;
    return have;
}

}  // namespace

void stack_profile_sample(uintptr_t frame_address)
{
    platform::StackRange range;
    const bool have_range = tick_stack(range);
    // The stack grows downward, so use is the distance from its high end in whole KiB: 10000 bytes
    // count as 9. Without a range, or with an address at or above that end, it is 0.
    const uint32_t kb = have_range && frame_address < range.high
                            ? static_cast<uint32_t>((range.high - frame_address) / kBytesPerKiB)
                            : 0;
    g_stack_frame_now = static_cast<uint32_t>(s_frame_count);
    g_stack_used_now_kb = kb;
    // The peak takes in each call, so it can exceed every sample in the ring.
    g_stack_used_max_kb = std::max(g_stack_used_max_kb, kb);
    if (g_stack_frame_now % STACK_PROFILE_STRIDE == 0) {
        g_stack_prof[g_stack_prof_seq % STACK_PROFILE_SIZE] = {g_stack_frame_now, kb};
        ++g_stack_prof_seq;
    }
}

int stack_profile_json(char* buffer, int size)
{
    if (!buffer)
        size = 0;
    const uint32_t count = std::min<uint32_t>(g_stack_prof_seq, STACK_PROFILE_SIZE);
    JsonBuffer text(buffer, static_cast<size_t>(std::max(size, 0)));
    JsonBufferWriter w(text);
    w.begin_object().key("now").begin_object().num("f", g_stack_frame_now).num("kb", g_stack_used_now_kb).end_object()
        .num("max_kb", g_stack_used_max_kb).num("stride", static_cast<uint32_t>(STACK_PROFILE_STRIDE))
        .num("count", count).key("samples").begin_array();
    for (uint32_t i = 0; i < count; ++i) {
        // Stops early to leave space for the sample and the closing brackets, so the array can
        // hold fewer samples than count says. A null buffer has size 0 and gets none.
        if (size - static_cast<int>(text.length()) < kStackJsonReserve)
            break;
        // Runs from the oldest kept sample to the newest, also after the ring has wrapped.
        const StackSample& s = g_stack_prof[(i + g_stack_prof_seq - count) % STACK_PROFILE_SIZE];
        w.begin_object().num("f", s.frame).num("kb", s.kb).end_object();
    }
    w.end_array().end_object();
    return static_cast<int>(text.length());
}

void frontend_rings_reset_for_tests()
{
    // Old entries stay in the arrays, but zero totals make the getters refuse them.
    s_pres_ring_total = 0;
    s_load_transition_total = 0;
    g_stack_prof_seq = 0;
    g_stack_frame_now = g_stack_used_now_kb = g_stack_used_max_kb = 0;
}
