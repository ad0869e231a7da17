// Formatting shared by the debug commands: thread-trace objects and the function-trace filter.
#include <cstdlib>
#include <iterator>

#include "diagnostics/debug_server_internal.h"

namespace {

struct KindName {
    uint32_t kind;
    const char* name;
};

// Kinds are matched by value and not by position, so the gaps in the numbering do no harm: 13
// gives "fiber_dispatch_exit" and 14, which has no row, gives "unknown".
constexpr KindName kThreadKinds[] = {
    {1, "save"},
    {2, "restore"},
    {3, "change_enter"},
    {4, "invalid"},
    {5, "same"},
    {6, "inactive_current"},
    {7, "target_missing"},
    {8, "switch_to"},
    {9, "switch_back"},
    {10, "fiber_entry"},
    {11, "fiber_done"},
    {12, "fiber_return_restore"},
    {13, "fiber_dispatch_exit"},
    {20, "syscall3_enter"},
    {24, "syscall3_enter_in_exc"},
    {26, "fiber_dispatch_exit_in_exc"},
    {30, "inexc_switch_escape"},
    {31, "inexc_switch_defer"},
    {32, "deferred_switch_escape"},
    {33, "deferred_switch_stale"},
};

// The order must be that of the 32-bit fields of ThreadTraceRecord from current_tcb on. Keys and
// words are paired by position, so a key inserted in the middle would mislabel all values after
// it.
constexpr const char* kThreadWordKeys[] = {
    "current_tcb", "target_tcb", "current_state", "target_state", "current_ptr", "target_pc", "func",
    "store_pc",    "ra",         "sp",            "a0",           "a1",          "a2",        "a3",
    "s0",          "s1",         "s2",            "s3",           "sr",          "epc",       "saved_a0",
    "saved_a1",    "saved_a2",   "saved_a3",      "saved_s0",     "saved_s1",    "saved_s2",  "saved_s3",
    "saved_sp",    "saved_ra",   "saved_pc",      "saved_sr",     "task_ptr",    "task_state", "task_mode",
    "task_submode", "istat",     "imask",
};
// This catches a changed number of keys, not a changed order.
static_assert(std::size(kThreadWordKeys) == 38);

constexpr uint64_t kFnWindow = 1048576;
constexpr int kFnCountDefault = 256;
constexpr int kFnCountMax = 2048;

} // namespace

const char* thread_kind_name(uint32_t kind)
{
    for (const KindName& k : kThreadKinds)
        if (k.kind == kind) return k.name;
    return "unknown";
}

// Returns the new end of the text, for use as the next pos. A pos at or past size is pulled back
// to the last byte, so a full buffer is not overrun.
size_t append_thread_entry(char* buf, size_t pos, size_t size, const ThreadTraceRecord& r)
{
    if (!buf || size == 0) return pos;
    JsonBuffer text(buf, size, pos < size ? pos : size - 1);
    JsonBufferWriter w(text);
    w.begin_object().num("seq", r.seq).num("kind", r.kind).str("name", thread_kind_name(r.kind));
    // Walks the record as an array, which needs the 38 fields to be adjacent uint32_t values.
    const uint32_t* words = &r.current_tcb;
    for (size_t i = 0; i < std::size(kThreadWordKeys); ++i) w.hex(kThreadWordKeys[i], words[i]);
    w.num("frame", r.frame).num("in_exc", r.in_exc).end_object();
    return text.kept();
}

// Without keys the filter covers the last 1048576 sequence numbers: a total of 2000000 gives
// 951424 to 2000000, and a total below the window starts at 0.
void fn_dump_parse(const char* request, uint64_t total, uint64_t* seq_lo, uint64_t* seq_hi, uint32_t* addr_lo,
                   uint32_t* addr_hi, int* count)
{
    *seq_hi = json_get_u64(request, "seq_hi", 32, total);
    *seq_lo = json_get_u64(request, "seq_lo", 32, total >= kFnWindow ? total - kFnWindow : 0);
    *addr_lo = 0;
    *addr_hi = 0xFFFFFFFFu;
    // The full address range set above stands when a key is absent, because json_get_hex32 writes
    // to its output only on success.
    json_get_hex32(request, "addr_lo", addr_lo);
    json_get_hex32(request, "addr_hi", addr_hi);
    const int n = json_get_int(request, "count", kFnCountDefault);
    *count = n < 1 ? 1 : (n > kFnCountMax ? kFnCountMax : n);
}
