// BIOS-call high-level emulation and boot skip: the dispatcher hook that notes every call at
// the A0/B0/C0 vectors in a ring, emulates the kernel's event functions when the image knows
// the event-delivery return address, and skips the boot shell once; and the plan that turns
// the user's requests and the image's anchors into the start-up's two decisions.
//
// Escape rule (see escape_points.h): an emulated DeliverEvent runs guest handlers, which may
// escape by longjmp; nothing here needs cleanup.
#include "core/escape_points.h"
#include "core/interpreter_internal.h"
#include "platform/platform.h"

using namespace psx_esc;

// Null while both features are off, in which case calls are not recorded in the ring either.
int32_t (*g_psx_bios_hle_hook)(CPUState* ctx, uint32_t phys_pc) = nullptr;

namespace {

constexpr uint32_t VECTOR_A0 = 0xA0;
constexpr uint32_t VECTOR_B0 = 0xB0;
constexpr uint32_t VECTOR_C0 = 0xC0;
constexpr uint32_t REG_A2 = 6, REG_A3 = 7, REG_T1 = 9;

// The kernel's event control blocks, read through the uncached mirror.
constexpr uint32_t EVCB_ARRAY_PTR = 0xA0000120;
// Holds a size in bytes, not a count: 448 bytes at 28 per block means 16 events.
constexpr uint32_t EVCB_ARRAY_BYTES = 0xA0000124;
constexpr uint32_t EVCB_BYTES = 28;
constexpr uint32_t EVCB_MAX = 4096;
constexpr uint32_t EVCB_CLASS = 0, EVCB_STATUS = 4, EVCB_SPEC = 8, EVCB_MODE = 12, EVCB_HANDLER = 16;
constexpr uint32_t EV_FREE = 0, EV_DISABLED = 0x1000, EV_ENABLED = 0x2000, EV_DELIVERED = 0x4000;
constexpr uint32_t EV_MODE_CALL = 0x1000, EV_MODE_MARK = 0x2000;
// A handle is this base with the block index in the low 16 bits. 0xF1000003 selects index 3, 84
// bytes past the array base.
constexpr uint32_t EV_HANDLE_BASE = 0xF1000000;
constexpr uint32_t EV_HANDLE_INDEX = 0xFFFF;
constexpr uint32_t EV_NONE_FREE = 0xFFFFFFFF;

// The current TCB, read as the scheduler does through the uncached mirror.
constexpr uint32_t SYS_PROCESS_PTR_UNCACHED = 0xA0000108;
constexpr uint32_t RAM_BYTES = 2 * 1024 * 1024;
constexpr int EXEC_PHASE_NESTED = 3;
// Works as a modulo only while the ring size is a power of two.
constexpr uint32_t RING_MASK = BIOS_HLE_RING_SIZE - 1;
constexpr uint64_t RING_MATCH_WINDOW = 8;

enum CallKind : uint8_t { CALL_PASSED = 0, CALL_EMULATED = 1, CALL_SHELL_SKIPPED = 2 };

int s_call_hle_on = 0;
int s_boot_skip_on = 0;
// One-shot latch for the shell skip, re-armed by psx_bios_hle_configure.
int s_shell_skipped = 0;
platform::LazyRing<BiosHleRingEntry, BIOS_HLE_RING_SIZE> s_ring{"BIOS call fold"};
uint64_t s_ring_seq = 0;

// B0 event functions by t1.
enum EventFunction : uint32_t {
    FN_DELIVER_EVENT = 0x07,
    FN_OPEN_EVENT = 0x08,
    FN_CLOSE_EVENT = 0x09,
    FN_TEST_EVENT = 0x0B,
    FN_ENABLE_EVENT = 0x0C,
    FN_DISABLE_EVENT = 0x0D,
};

struct EventArray {
    uint32_t base;
    uint32_t count;
};

// Follows two pointers: the process pointer, then the first word of what it points at. A null
// pointer or one beyond 2 MiB of RAM gives 0, so a call made before the kernel has set this up can
// still be recorded.
uint32_t current_tcb(CPUState* ctx)
{
    uint32_t process = ctx->read_word(SYS_PROCESS_PTR_UNCACHED);
    if (process == 0 || (process & PHYS_MASK) >= RAM_BYTES)
        return 0;
    return ctx->read_word(process);
}

// Compares what identifies a call and leaves out the sequence number, cycle stamps and repeat
// count, which differ between otherwise equal calls.
bool same_call(const BiosHleRingEntry& e, const BiosHleRingEntry& n)
{
    return e.vector == n.vector && e.function == n.function && e.kind == n.kind && e.a0 == n.a0 && e.a1 == n.a1 &&
           e.a2 == n.a2 && e.a3 == n.a3 && e.ra == n.ra && e.extra == n.extra && e.tcb == n.tcb &&
           e.in_exception == n.in_exception;
}

// Records a call, or folds it into an equal one among the last eight entries by raising its repeat
// count and last cycle. Looking back further than one entry lets a polling loop that cycles
// through several calls fold too. A fold does not advance s_ring_seq, so sequence numbers count
// entries, not calls.
void note_call(CPUState* ctx, uint32_t vector, uint8_t kind, uint32_t extra)
{
    BiosHleRingEntry* ring = s_ring.reserve();
    if (!ring) return;
    const uint32_t* g = ctx->gpr;
    BiosHleRingEntry n{};
    n.vector = vector;
    n.function = g[REG_T1];
    n.a0 = g[REG_A0];
    n.a1 = g[REG_A1];
    n.a2 = g[REG_A2];
    n.a3 = g[REG_A3];
    n.ra = g[REG_RA];
    n.extra = extra;
    n.tcb = current_tcb(ctx);
    n.kind = kind;
    n.in_exception = in_exception ? 1 : 0;
    uint64_t now = psx_get_cycle_count();
    // Limits the search to entries already written: with three recorded, only slots 2, 1 and 0 are
    // compared.
    uint64_t window = s_ring_seq < RING_MATCH_WINDOW ? s_ring_seq : RING_MATCH_WINDOW;
    for (uint64_t i = 1; i <= window; ++i) {
        BiosHleRingEntry& e = ring[(s_ring_seq - i) & RING_MASK];
        if (same_call(e, n)) {
            ++e.repeat;
            e.last_cycle = now;
            return;
        }
    }
    n.seq = s_ring_seq;
    n.first_cycle = now;
    n.last_cycle = now;
    n.repeat = 1;
    ring[s_ring_seq & RING_MASK] = n;
    ++s_ring_seq;
}

bool event_array(CPUState* ctx, EventArray* out)
{
    uint32_t base = ctx->read_word(EVCB_ARRAY_PTR);
    uint32_t count = ctx->read_word(EVCB_ARRAY_BYTES) / EVCB_BYTES;
    // A null base, an empty table or an implausible size makes b0_call leave the call to the
    // kernel.
    if (base == 0 || count == 0 || count > EVCB_MAX)
        return false;
    *out = {base, count};
    return true;
}

uint32_t ev_addr(const EventArray& a, uint32_t handle) { return a.base + (handle & EV_HANDLE_INDEX) * EVCB_BYTES; }
uint32_t ev_get(CPUState* ctx, uint32_t at, uint32_t field) { return ctx->read_word(at + field); }
void ev_set(CPUState* ctx, uint32_t at, uint32_t field, uint32_t v) { ctx->write_word(at + field, v); }

// Calls an event handler as a guest subroutine returning to the image's delivery address.
void call_handler(CPUState* ctx, uint32_t handler)
{
    uint32_t ret = psx_bios_image.deliver_event_ret;
    uint32_t saved_ra = ctx->gpr[REG_RA];
    int saved_phase = g_exec_phase;
    // The handler's final jump to ra then lands on the stop address given to psx_dispatch_call,
    // which ends the nested run. The caller's ra and execution phase are put back afterwards.
    ctx->gpr[REG_RA] = ret;
    g_exec_phase = EXEC_PHASE_NESTED;
    psx_dispatch_call(ctx, handler, ret);
    g_exec_phase = saved_phase;
    ctx->gpr[REG_RA] = saved_ra;
}

// Visits every block instead of stopping at the first match, since several events may share a
// class and spec. A marked event becomes delivered and stops matching until it is re-enabled,
// while one with a handler stays enabled. The charge depends on table size, not on matches: 16
// blocks cost 36 + 12 * 16 = 228 cycles.
uint32_t deliver_event(CPUState* ctx, const EventArray& a, uint32_t* cycles)
{
    uint32_t cls = ctx->gpr[REG_A0], spec = ctx->gpr[REG_A1];
    for (uint32_t i = 0; i < a.count; ++i) {
        uint32_t at = a.base + i * EVCB_BYTES;
        if (ev_get(ctx, at, EVCB_STATUS) != EV_ENABLED || ev_get(ctx, at, EVCB_CLASS) != cls ||
            ev_get(ctx, at, EVCB_SPEC) != spec)
            continue;
        uint32_t mode = ev_get(ctx, at, EVCB_MODE), handler = ev_get(ctx, at, EVCB_HANDLER);
        if (mode == EV_MODE_MARK)
            ev_set(ctx, at, EVCB_STATUS, EV_DELIVERED);
        else if (mode == EV_MODE_CALL && handler != 0)
            call_handler(ctx, handler);
    }
    *cycles = 36 + 12 * a.count;
    return 0;
}

// Takes the first free block and leaves it disabled, so deliver_event ignores it until it is
// enabled. Using index 2 returns 0xF1000002 and costs 46 + 6 * 2 = 58 cycles; a full table returns
// 0xFFFFFFFF.
uint32_t open_event(CPUState* ctx, const EventArray& a, uint32_t* cycles)
{
    for (uint32_t i = 0; i < a.count; ++i) {
        uint32_t at = a.base + i * EVCB_BYTES;
        if (ev_get(ctx, at, EVCB_STATUS) != EV_FREE)
            continue;
        ev_set(ctx, at, EVCB_CLASS, ctx->gpr[REG_A0]);
        ev_set(ctx, at, EVCB_SPEC, ctx->gpr[REG_A1]);
        ev_set(ctx, at, EVCB_MODE, ctx->gpr[REG_A2]);
        ev_set(ctx, at, EVCB_HANDLER, ctx->gpr[REG_A3]);
        ev_set(ctx, at, EVCB_STATUS, EV_DISABLED);
        *cycles = 46 + 6 * i;
        return EV_HANDLE_BASE | i;
    }
    *cycles = 40 + 6 * a.count;
    return EV_NONE_FREE;
}

// Emulates the B0 function in t1; false when it is not one of the event functions.
bool emulate_event_call(CPUState* ctx, const EventArray& a, uint32_t* v0)
{
    uint32_t cycles = 0;
    // Meaningful for the calls that take a handle in a0. For deliver and open, a0 is the class and
    // this address goes unused; computing it touches no guest memory.
    uint32_t at = ev_addr(a, ctx->gpr[REG_A0]);
    switch (ctx->gpr[REG_T1]) {
    case FN_DELIVER_EVENT:
        *v0 = deliver_event(ctx, a, &cycles);
        break;
    case FN_OPEN_EVENT:
        *v0 = open_event(ctx, a, &cycles);
        break;
    case FN_CLOSE_EVENT:
        ev_set(ctx, at, EVCB_STATUS, EV_FREE);
        *v0 = 1;
        cycles = 36;
        break;
    case FN_TEST_EVENT: {
        // Testing consumes the delivery: the event goes back to enabled, so a second test returns
        // 0 until it is delivered again.
        bool delivered = ev_get(ctx, at, EVCB_STATUS) == EV_DELIVERED;
        if (delivered)
            ev_set(ctx, at, EVCB_STATUS, EV_ENABLED);
        *v0 = delivered ? 1 : 0;
        cycles = 40;
        break;
    }
    case FN_ENABLE_EVENT:
    case FN_DISABLE_EVENT:
        // A free block is left alone, because any other status would make open_event treat it as
        // taken. Enabling a delivered event drops its pending delivery.
        if (ev_get(ctx, at, EVCB_STATUS) != EV_FREE)
            ev_set(ctx, at, EVCB_STATUS, ctx->gpr[REG_T1] == FN_ENABLE_EVENT ? EV_ENABLED : EV_DISABLED);
        *v0 = 1;
        cycles = 40;
        break;
    default:
        // Leaves before any guest write or cycle charge, so the kernel's own routine can run from
        // unchanged state.
        return false;
    }
    psx_cyc_charge(cycles);
    return true;
}

int32_t b0_call(CPUState* ctx)
{
    EventArray a;
    uint32_t v0 = 0;
    // The order matters: the event array is read only when emulation is on, and the call is
    // emulated only when that array is usable. Every failure takes the same path, noted as passed
    // with 0 returned.
    if (!s_call_hle_on || !event_array(ctx, &a) || !emulate_event_call(ctx, a, &v0)) {
        note_call(ctx, VECTOR_B0, CALL_PASSED, 0);
        return 0;
    }
    ctx->gpr[REG_V0] = v0;
    note_call(ctx, VECTOR_B0, CALL_EMULATED, v0);
    return 1;
}

} // namespace

// Returns 1 when the call was emulated or the shell skipped, and 0 when the code at that address
// still has to run.
int32_t bios_hle_dispatch(CPUState* ctx, uint32_t phys)
{
    if (phys == VECTOR_A0 || phys == VECTOR_C0) {
        note_call(ctx, phys, CALL_PASSED, 0);
        return 0;
    }
    if (phys == VECTOR_B0)
        return b0_call(ctx);
    if (phys == psx_bios_image.shell_entry_phys && s_boot_skip_on && !s_shell_skipped && !fntrace_is_game_started()) {
        s_shell_skipped = 1;
        ctx->gpr[REG_V0] = 0;
        note_call(ctx, phys, CALL_SHELL_SKIPPED, 0);
        return 1;
    }
    return 0;
}

BiosHlePlan* psx_bios_hle_plan(BiosHlePlan* out, const BiosHlePlanInput* in)
{
    *out = BiosHlePlan{};
    out->call_hle = in->call_hle_requested && in->has_deliver_event_ret;
    out->call_hle_unavailable = in->call_hle_requested && !in->has_deliver_event_ret;
    // Asking for call emulation also asks for the boot skip unless the intro is to be kept.
    bool consider_skip = in->boot_skip_requested || (in->call_hle_requested && !in->keep_intro);
    if (consider_skip) {
        // With an unknown entry both results stay false: the skip is neither done nor reported as
        // unavailable.
        out->boot_skip = in->entry_known && in->has_shell_entry;
        out->boot_skip_unavailable = in->entry_known && !in->has_shell_entry;
    }
    return out;
}

// Each request takes effect only if the active image has the matching anchor, so activate the
// backend first. Boot skip alone still installs the hook, and B0 calls are then noted as passed.
void psx_bios_hle_configure(int call_hle, int boot_skip)
{
    s_call_hle_on = call_hle && psx_bios_image.deliver_event_ret != 0;
    s_boot_skip_on = boot_skip && psx_bios_image.shell_entry_phys != 0;
    g_psx_bios_hle_hook = (s_call_hle_on || s_boot_skip_on) ? bios_hle_dispatch : nullptr;
    s_shell_skipped = 0;
}

int psx_bios_hle_enabled() { return s_call_hle_on; }
int psx_bios_hle_boot_skip_enabled() { return s_boot_skip_on; }
// Stays true after the shell has been skipped, until the game itself has started.
int psx_bios_hle_boot_turbo_active() { return s_boot_skip_on && !fntrace_is_game_started() ? 1 : 0; }

const char* psx_bios_hle_backend_name()
{
    return s_call_hle_on ? "HLE (LLE fallback)" : "LLE (recompiled BIOS)";
}

uint64_t psx_hle_ring_seq() { return s_ring_seq; }

const BiosHleRingEntry* psx_hle_ring_entry(uint64_t seq)
{
    const BiosHleRingEntry* ring = s_ring.get();
    // Rejects entries not yet written and those already overwritten. Testing seq against
    // s_ring_seq first keeps the unsigned subtraction from wrapping. The pointer returned is into
    // the live ring, so later calls may change or replace what it shows.
    if (!ring || seq >= s_ring_seq || s_ring_seq - seq > BIOS_HLE_RING_SIZE)
        return nullptr;
    return &ring[seq & RING_MASK];
}
