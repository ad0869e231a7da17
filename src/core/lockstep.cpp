// Lockstep checker: records every guest memory access of a first run, then replays a second run
// against the record (reads answered from it, every access compared) and keeps the first
// difference. Used by the overlay pipeline's shadow diff and by block- and function-level checks.
#include "core/interpreter_internal.h"

#include "core/records.h"
#include "platform/json_text.h"

#include <algorithm>
#include <cstring>

// Three users share one trace buffer, one mismatch record and g_ls_mode, so they must take turns.
// The shadow calls bracket a recording and a replay that the caller runs. At block level,
// ls_at_leader closes the previous block, replays it in the interpreter and opens the next. At
// function level, ls_func_enter arms a check, the next leader takes the register snapshot and
// starts recording, and ls_func_exit replays. The block and function levels each keep their first
// divergence and then stop checking; the JSON getters report it.
int32_t g_ls_mode = 0;
int32_t g_ls_suppress_record = 0;
// While nonzero, ls_at_leader opens no new block recording.
int32_t g_ls_dirty_observe = 0;

namespace {

using namespace interp;

enum Mode : int32_t { MODE_OFF = 0, MODE_RECORD = 1, MODE_REPLAY = 2 };
enum AccessKind : uint8_t { ACCESS_READ = 0, ACCESS_WRITE = 1 };
enum MismatchKind : int { MM_NONE = 0, MM_READ = 1, MM_WRITE_ADDR = 2, MM_WRITE_VALUE = 3 };
enum ShadowOwner : int { SHADOW_NONE = 0, SHADOW_RECORDING = 1, SHADOW_REPLAYING = 2 };

constexpr int TRACE_CAP = 65536;
// A divergence keeps the first 48 accesses of the trace, not those around the failure.
constexpr int KEPT_TRACE = 48;
constexpr int BLOCK_STEP_CAP = 512;
constexpr uint32_t FUNC_STEP_CAP = 250000;
// Physical bounds, both inclusive; code in the first 64 KB of RAM is not checked.
constexpr uint32_t CHECKED_LO = 0x10000, CHECKED_HI = 0x1FFFFF;
constexpr uint32_t KSEG0 = 0x80000000;
// Bytes that must remain before another trace entry is written, which leaves room for the closing
// brackets.
constexpr int JSON_TRACE_RESERVE = 48;

// Block-level kind indices.
enum BlockKind : int { BK_NONE = 0, BK_WRITE_VAL = 4, BK_READ_ADDR = 5, BK_WRITE_ADDR = 6 };
// Indexed by kind, so positions must agree with BlockKind: 4 is "write-val", 5 "read-addr", 6
// "write-addr".
const char* const BLOCK_KIND_NAMES[] = {"none",      "reg",       "hi",         "lo",
                                        "write-val", "read-addr", "write-addr", "trace-exhausted",
                                        "compiled-extra-ops", "path-cap"};
// Function-level kind indices.
enum FuncKind : int {
    FK_NONE = 0, FK_GPR = 1, FK_HI = 2, FK_LO = 3, FK_PC = 4, FK_WRITE_VAL = 5, FK_READ_ADDR = 6,
    FK_WRITE_ADDR = 7, FK_TRACE_EXHAUSTED = 8, FK_TRACE_LEFTOVER = 9, FK_PATH_CAP = 10, FK_UNSUPPORTED = 11,
};
// Indexed by FuncKind; a new kind needs its name at the same position.
const char* const FUNC_KIND_NAMES[] = {"none",      "gpr",       "hi",         "lo",
                                       "pc",        "write-val", "read-addr",  "write-addr",
                                       "trace-exhausted", "trace-leftover", "path-cap", "unsupported"};

struct TraceEntry {
    uint8_t kind;
    uint8_t width;
    uint32_t address;
    uint32_t value;
};

TraceEntry s_ls_trace[TRACE_CAP];
// Entries recorded; the index below is the next entry a replay must match.
int s_ls_trace_n = 0;
int s_ls_trace_idx = 0;
// Set once an access did not fit. The trace is then incomplete, and it stays marked so until the
// next start_trace.
int s_ls_overflow = 0;
// Set when a replay makes an access after the trace is used up. Consuming the last entry alone
// does not set it.
int s_ls_replay_done = 0;
// The block and function replays set this before each instruction, so that a mismatch found inside
// a hook can name the instruction.
uint32_t s_ls_cur_pc = 0;

int s_ls_mismatch = 0;
int s_ls_m_kind = MM_NONE;
uint32_t s_ls_m_pc = 0, s_ls_m_addr = 0, s_ls_m_exp = 0, s_ls_m_act = 0;

// Tells the shadow end calls whether the matching begin succeeded, and keeps a second shadow user
// out.
int s_ls_shadow_owner = SHADOW_NONE;
int s_ls_shadow_saw_exception = 0;

// In a mismatch, expected comes from the replay and actual from the recorded run. reg has meaning
// only for a general register difference.
struct Divergence {
    int found;
    int kind;
    uint32_t frame;
    uint32_t where; // block or entry
    uint32_t pc, addr, expected, actual;
    int reg;
    int trace_ops, replay_ops;
    uint32_t steps;
    TraceEntry trace[KEPT_TRACE];
    int trace_n;
};

// Block level.
uint32_t s_ls_frame_lo = 0, s_ls_frame_hi = 0;
int s_ls_record_only = 0;
// Set while a block recording is open and waiting for the next leader to close it.
int s_ls_prev_valid = 0;
uint32_t s_ls_block = 0;
// Registers at the start of the recorded block; the replay runs on a copy of them.
CPUState s_ls_R0;
Divergence s_ls_div = {};
uint64_t s_ls_blocks_checked = 0;

// Function level.
uint32_t s_lsf_frame_lo = 0, s_lsf_frame_hi = 0;
int s_lsf_record_only = 0;
// active spans ls_func_enter to ls_func_exit; recording starts later, at the first leader in
// between.
int s_lsf_active = 0, s_lsf_recording = 0, s_lsf_saw_irq = 0;
// The dispatch entry keeps the pc given to ls_func_enter, to be matched at exit. s_lsf_entry is
// replaced by the first leader's address, where the replay starts.
uint32_t s_lsf_dispatch_entry = 0, s_lsf_entry = 0, s_lsf_frame = 0;
CPUState s_lsf_R0;
Divergence s_lsf_div = {};
struct FuncCounts {
    uint64_t checked, skipped_irq, skipped_overflow, skipped_unhandled, skipped_conflict, skipped_disabled;
};
FuncCounts s_lsf_counts = {};

void clear_mismatch()
{
    s_ls_mismatch = 0;
    s_ls_m_kind = MM_NONE;
    s_ls_m_pc = s_ls_m_addr = s_ls_m_exp = s_ls_m_act = 0;
}

void mismatch(int kind, uint32_t addr, uint32_t expected, uint32_t actual)
{
    // Only the first mismatch counts, since whatever follows it may be a consequence.
    if (s_ls_mismatch)
        return;
    s_ls_mismatch = 1;
    s_ls_m_kind = kind;
    s_ls_m_pc = s_ls_cur_pc;
    s_ls_m_addr = addr;
    s_ls_m_exp = expected;
    s_ls_m_act = actual;
}

void append(uint8_t kind, int width, uint32_t address, uint32_t value)
{
    // A full trace drops further accesses but lets the recorded run go on; the flag keeps the
    // shadow and function levels from replaying it.
    if (s_ls_trace_n >= TRACE_CAP) {
        s_ls_overflow = 1;
        return;
    }
    s_ls_trace[s_ls_trace_n++] = {kind, uint8_t(width), address, value};
}

void start_trace()
{
    s_ls_trace_n = 0;
    s_ls_trace_idx = 0;
    s_ls_overflow = 0;
    s_ls_replay_done = 0;
    clear_mismatch();
}

// Rewinds the trace without clearing its entries, so the recorded run can be compared. As with
// every change of g_ls_mode here, psx_store_hooks_changed must follow, so that the store path
// takes notice of the new mode.
void start_replay()
{
    s_ls_trace_idx = 0;
    s_ls_replay_done = 0;
    clear_mismatch();
    g_ls_replay_active = 1;
    g_psx_step_calm = STEP_UNKNOWN;
    g_ls_mode = MODE_REPLAY;
    psx_store_hooks_changed();
}

// Leaves the trace position and the mismatch record in place; callers read them afterwards to
// build the result.
void stop_replay()
{
    g_ls_mode = MODE_OFF;
    psx_store_hooks_changed();
    g_ls_replay_active = 0;
}

bool in_window(uint32_t frame, uint32_t lo, uint32_t hi) { return frame >= lo && frame <= hi; }
bool checked_range(uint32_t phys) { return phys >= CHECKED_LO && phys <= CHECKED_HI; }
uint32_t current_frame() { return uint32_t(s_frame_count); }

uint32_t fetch(CPUState* ctx, uint32_t pc)
{
    return (pc & psx_cycles_detail::RAM_SELECT_BITS) == 0 ? fetch_word(pc & PHYS_MASK) : ctx->read_word(pc);
}

// The executor's record of the last refused instruction, kept across a replay.
struct UnsupportedRecord {
    int seen;
    uint32_t pc, insn;
    const char* reason;
    static UnsupportedRecord save() { return {g_unsupported_seen, g_unsupported_pc, g_unsupported_insn, g_unsupported_reason}; }
    void restore() const
    {
        g_unsupported_seen = seen;
        g_unsupported_pc = pc;
        g_unsupported_insn = insn;
        g_unsupported_reason = reason;
    }
};

void keep_trace(Divergence& d)
{
    // With 200 recorded accesses, trace_n is 48 while trace_ops still says 200.
    d.trace_n = std::min(s_ls_trace_n, KEPT_TRACE);
    std::memcpy(d.trace, s_ls_trace, sizeof(TraceEntry) * size_t(d.trace_n));
    d.trace_ops = s_ls_trace_n;
    d.replay_ops = s_ls_trace_idx;
}

int block_kind_of_mismatch(int m)
{
    return m == MM_READ ? BK_READ_ADDR : m == MM_WRITE_ADDR ? BK_WRITE_ADDR : BK_WRITE_VAL;
}

int func_kind_of_mismatch(int m)
{
    switch (m) {
    case MM_READ: return FK_READ_ADDR;
    case MM_WRITE_ADDR: return FK_WRITE_ADDR;
    case MM_WRITE_VALUE: return FK_WRITE_VAL;
    default: return FK_TRACE_EXHAUSTED;
    }
}

// Replays the recorded block from its saved start until the leader at end.
void ls_replay_and_compare(uint32_t frame, uint32_t end)
{
    CPUState st = s_ls_R0;
    // The block address is physical, so the KSEG0 bit is added for the replay's pc.
    st.pc = s_ls_block | KSEG0;
    UnsupportedRecord saved = UnsupportedRecord::save();
    start_replay();
    // Ends at the first mismatch, at an access beyond the trace, or after 512 steps if the leader
    // is never reached.
    for (int i = 0; i < BLOCK_STEP_CAP && !s_ls_mismatch && !s_ls_replay_done; ++i) {
        uint32_t pc = st.pc;
        s_ls_cur_pc = pc;
        uint32_t next = 0;
        if (exec_one_fetched(&st, pc, fetch(&st, pc), &next) != 0)
            break;
        st.pc = next;
        // Tested after the step, so a block that branches back to its own start still runs once.
        if (low_match(next, end))
            break;
    }
    ++s_ls_blocks_checked;
    stop_replay();
    saved.restore();
    // Only an access mismatch is reported at this level. Final registers are not compared, and a
    // replay that stops for another reason merely counts as checked.
    if (!s_ls_mismatch || s_ls_div.found)
        return;
    keep_trace(s_ls_div);
    s_ls_div.found = 1;
    s_ls_div.kind = block_kind_of_mismatch(s_ls_m_kind);
    s_ls_div.frame = frame;
    s_ls_div.where = s_ls_block;
    s_ls_div.pc = s_ls_m_pc;
    s_ls_div.addr = s_ls_m_addr;
    s_ls_div.expected = s_ls_m_exp;
    s_ls_div.actual = s_ls_m_act;
    s_ls_div.reg = 0;
}

// Overwrites the stored divergence without a test, so the caller must first make sure none has
// been found.
void func_divergence(int kind, uint32_t pc, uint32_t addr, uint32_t expected, uint32_t actual, int reg, uint32_t steps)
{
    Divergence& d = s_lsf_div;
    keep_trace(d);
    d.found = 1;
    d.kind = kind;
    d.frame = s_lsf_frame;
    d.where = s_lsf_entry;
    d.pc = pc;
    d.addr = addr;
    d.expected = expected;
    d.actual = actual;
    d.reg = reg;
    d.steps = steps;
}

// Compares the replay's final registers with the live ones.
void compare_final(const CPUState& live, const CPUState& st, uint32_t steps)
{
    // Reports one difference only, in the order pc, registers 0 to 31, hi, lo. Here expected is
    // the interpreter's value and actual the live one.
    if (live.pc != st.pc) {
        func_divergence(FK_PC, st.pc, 0, st.pc, live.pc, 0, steps);
        return;
    }
    for (int r = 0; r < 32; ++r) {
        if (live.gpr[r] != st.gpr[r]) {
            func_divergence(FK_GPR, st.pc, 0, st.gpr[r], live.gpr[r], r, steps);
            return;
        }
    }
    if (live.hi != st.hi)
        func_divergence(FK_HI, st.pc, 0, st.hi, live.hi, 0, steps);
    else if (live.lo != st.lo)
        func_divergence(FK_LO, st.pc, 0, st.lo, live.lo, 0, steps);
}

void lsf_replay_and_compare(CPUState* live, uint32_t frame, uint32_t entry)
{
    (void)frame;
    (void)entry;
    CPUState st = s_lsf_R0;
    st.pc = s_lsf_entry;
    // The pc the live run ended on is where the replay has to arrive.
    uint32_t target = live->pc;
    UnsupportedRecord saved = UnsupportedRecord::save();
    // The replay executes guest code again, so these debug values are put back afterwards to
    // describe the live run.
    uint32_t saved_store_pc = g_debug_last_store_pc;
    uint32_t saved_func = g_debug_current_func_addr;
    start_replay();
    uint32_t steps = 0;
    bool at_target = false, path_cap = false, unsupported = false;
    uint32_t unsupported_word = 0;
    while (!s_ls_mismatch && !s_ls_replay_done) {
        // Reaching the target pc is not enough: the first step must be done, as the target may
        // equal the entry, and every recorded access must be used, as a loop can pass the target
        // earlier.
        if (steps > 0 && low_match(st.pc, target) && s_ls_trace_idx >= s_ls_trace_n) {
            at_target = true;
            break;
        }
        if (steps >= FUNC_STEP_CAP) {
            path_cap = true;
            break;
        }
        uint32_t pc = st.pc;
        s_ls_cur_pc = pc;
        uint32_t w = fetch(&st, pc);
        // Cleared before each step so that a set flag belongs to this instruction; the saved
        // record is restored after the loop.
        g_unsupported_seen = 0;
        uint32_t next = 0;
        int r = exec_one_fetched(&st, pc, w, &next);
        ++steps;
        if (g_unsupported_seen) {
            unsupported = true;
            unsupported_word = w;
            break;
        }
        // On a nonzero result next is not used, and the replay goes on from whatever pc st holds.
        if (r == 0)
            st.pc = next;
    }
    ++s_lsf_counts.checked;
    stop_replay();
    saved.restore();
    g_debug_last_store_pc = saved_store_pc;
    g_debug_current_func_addr = saved_func;
    // The replay still counts as checked, but an earlier divergence is never replaced.
    if (s_lsf_div.found)
        return;
    // An access mismatch comes first because it names the exact instruction; final registers are
    // compared only when the replay reached the target with no other finding.
    if (s_ls_mismatch)
        func_divergence(func_kind_of_mismatch(s_ls_m_kind), s_ls_m_pc, s_ls_m_addr, s_ls_m_exp, s_ls_m_act, 0, steps);
    else if (unsupported)
        func_divergence(FK_UNSUPPORTED, st.pc, 0, 0, unsupported_word, 0, steps);
    else if (path_cap)
        func_divergence(FK_PATH_CAP, st.pc, 0, target, st.pc, 0, steps);
    else if (s_ls_replay_done)
        func_divergence(FK_TRACE_EXHAUSTED, st.pc, 0, uint32_t(s_ls_trace_n), uint32_t(s_ls_trace_idx), 0, steps);
    else if (at_target && s_ls_trace_idx < s_ls_trace_n)
        func_divergence(FK_TRACE_LEFTOVER, st.pc, 0, uint32_t(s_ls_trace_n), uint32_t(s_ls_trace_idx), 0, steps);
    else if (at_target)
        compare_final(*live, st, steps);
}

// ---- JSON ----

// The writer on a caller's buffer; the text is cut at its end.
struct Json {
    JsonBuffer text;
    // Bound to text, so it must stay declared after it: members are initialised in declaration
    // order.
    JsonBufferWriter w{text};
    int size;

    Json(char* buf, int n) : text(buf, static_cast<size_t>(n)), size(n) {}
    int len() const { return static_cast<int>(text.kept()); }
};

// Also closes the object that json_head opened, so it has to be the last call for a report.
void json_trace(Json& j, const Divergence& d)
{
    j.w.key("trace").begin_array();
    for (int i = 0; i < d.trace_n && j.size - j.len() >= JSON_TRACE_RESERVE; ++i) {
        const TraceEntry& e = d.trace[i];
        // Kind, one-digit width, two separators and two eight-digit numbers make 20 characters,
        // which fit with the terminator.
        char entry[24];
        TextOut t(entry, sizeof entry);
        t.ch(e.kind == ACCESS_WRITE ? 'W' : 'R').dec(e.width).ch(':').hex(e.address, 8).ch('=').hex(e.value, 8);
        j.w.str(entry);
    }
    j.w.end_array().end_object();
}

const char* kind_name(const char* const* names, int count, int kind)
{
    // An index outside the table gives "none" instead of reading past it.
    return kind >= 0 && kind < count ? names[kind] : "none";
}

// Opens the JSON object and leaves it open for the caller's own fields.
void json_head(Json& j, const Divergence& d, const char* name, const char* where_key)
{
    j.w.begin_object().num("found", d.found).str("kind", name).num("frame", d.frame).hex(where_key, d.where)
        .hex("pc", d.pc).hex("addr", d.addr).hex("interp_expected", d.expected).hex("compiled_actual", d.actual)
        .num("reg", d.reg);
}

void json_window(Json& j, uint32_t lo, uint32_t hi)
{
    j.w.key("window").begin_array().num(lo).num(hi).end_array();
}

} // namespace

uint32_t ls_read_hook(uint32_t address, int width, uint32_t value)
{
    // A replayed read is answered from the trace, so the second run sees the values of the first
    // even if memory has changed since.
    if (g_ls_mode == MODE_REPLAY) {
        if (s_ls_trace_idx >= s_ls_trace_n) {
            s_ls_replay_done = 1;
            return 0;
        }
        const TraceEntry& e = s_ls_trace[s_ls_trace_idx];
        // Kind, width and address must all match: a byte read where a word read was recorded is a
        // mismatch even at the same address.
        if (e.kind == ACCESS_READ && e.width == width && e.address == address) {
            ++s_ls_trace_idx;
            return e.value;
        }
        mismatch(MM_READ, address, address, e.address);
        // The position stays on the entry that failed to match, and the 0 is only a filler.
        return 0;
    }
    if (g_ls_mode == MODE_RECORD)
        append(ACCESS_READ, width, address, value);
    // Outside a replay the value passes through unchanged, recorded or not.
    return value;
}

void ls_write_hook(uint32_t address, int width, uint32_t value)
{
    if (g_ls_mode == MODE_REPLAY) {
        if (s_ls_trace_idx >= s_ls_trace_n) {
            s_ls_replay_done = 1;
            return;
        }
        const TraceEntry& e = s_ls_trace[s_ls_trace_idx];
        if (e.kind == ACCESS_WRITE && e.width == width && e.address == address) {
            // A wrong value still consumes its entry, while a wrong address does not. If the entry
            // at index 3 fails, the position ends at 4 for a value and at 3 for an address.
            if (e.value != value)
                mismatch(MM_WRITE_VALUE, address, value, e.value);
            ++s_ls_trace_idx;
            return;
        }
        mismatch(MM_WRITE_ADDR, address, address, e.address);
        return;
    }
    if (g_ls_mode == MODE_RECORD)
        append(ACCESS_WRITE, width, address, value);
}

// A counter rather than a flag, so that begin and end pairs can nest.
void ls_suppress_begin() { ++g_ls_suppress_record; }

void ls_suppress_end()
{
    // An end without a begin must not take the counter below zero.
    if (g_ls_suppress_record > 0)
        --g_ls_suppress_record;
}

int ls_shadow_record_begin()
{
    // Refuses while another user holds the trace or has a check open, since start_trace would
    // discard their recording.
    if (s_ls_shadow_owner != SHADOW_NONE || g_ls_mode != MODE_OFF || g_ls_replay_active || s_lsf_active ||
        s_ls_prev_valid)
        return 0;
    start_trace();
    s_ls_shadow_saw_exception = 0;
    s_ls_shadow_owner = SHADOW_RECORDING;
    g_ls_mode = MODE_RECORD;
    psx_store_hooks_changed();
    return 1;
}

int ls_shadow_record_end(int* entries, int* saw_exception)
{
    if (s_ls_shadow_owner != SHADOW_RECORDING)
        return 0;
    g_ls_mode = MODE_OFF;
    psx_store_hooks_changed();
    // The owner is released here, so the replay should begin before another recording overwrites
    // the shared trace.
    s_ls_shadow_owner = SHADOW_NONE;
    if (entries)
        *entries = s_ls_trace_n;
    if (saw_exception)
        *saw_exception = s_ls_shadow_saw_exception;
    // An overflowed trace gives 0 even though both outputs have been filled in; without a running
    // recording they are left untouched.
    return s_ls_overflow ? 0 : 1;
}

int ls_shadow_replay_begin()
{
    // An incomplete trace cannot be replayed: the first dropped access would look like an extra
    // one.
    if (s_ls_shadow_owner != SHADOW_NONE || g_ls_mode != MODE_OFF || g_ls_replay_active || s_ls_overflow)
        return 0;
    s_ls_shadow_owner = SHADOW_REPLAYING;
    start_replay();
    return 1;
}

int ls_shadow_replay_end(int* position, int* kind, int* pc, int* addr, int* expected, int* actual)
{
    if (s_ls_shadow_owner != SHADOW_REPLAYING)
        return 0;
    stop_replay();
    s_ls_shadow_owner = SHADOW_NONE;
    if (position)
        *position = s_ls_trace_idx;
    if (kind)
        *kind = s_ls_m_kind;
    if (pc)
        *pc = int(s_ls_m_pc);
    if (addr)
        *addr = int(s_ls_m_addr);
    if (expected)
        *expected = int(s_ls_m_exp);
    if (actual)
        *actual = int(s_ls_m_act);
    // Success needs all three: no mismatch, no access beyond the trace, and no recorded access
    // left over. A replay that stops early fails on the last.
    return !s_ls_mismatch && !s_ls_replay_done && s_ls_trace_idx == s_ls_trace_n ? 1 : 0;
}

// Ends the shadow session from either phase, without a result.
void ls_shadow_abort()
{
    stop_replay();
    s_ls_shadow_owner = SHADOW_NONE;
    s_ls_shadow_saw_exception = 0;
}

// An exception during recording mixes handler accesses into the trace. The function level then
// skips its comparison; the shadow user gets the flag from ls_shadow_record_end.
void ls_note_exception_entry()
{
    if (s_lsf_active)
        s_lsf_saw_irq = 1;
    if (s_ls_shadow_owner == SHADOW_RECORDING)
        s_ls_shadow_saw_exception = 1;
}

// Frame bounds are inclusive, and a last frame of 0 turns block checks off.
void ls_set_window(uint32_t first, uint32_t last)
{
    s_ls_frame_lo = first;
    s_ls_frame_hi = last;
}

int g_lsf_hooked = 0;

void ls_func_set_window(uint32_t first, uint32_t last)
{
    s_lsf_frame_lo = first;
    s_lsf_frame_hi = last;
    // Stays set once a window has been given; a later window ending at 0 stops the checks but does
    // not clear it.
    if (last != 0)
        g_lsf_hooked = 1;
}

// With record-only on, completed recordings count as checked without being replayed.
void ls_set_record_only(int on) { s_ls_record_only = on; }
void ls_func_set_record_only(int on) { s_lsf_record_only = on; }

// Called with the block about to run; ctx is returned unchanged on every path.
CPUState* ls_at_leader(uint32_t block, CPUState* ctx)
{
    // An active function check takes over the trace, so block checking pauses. Only the first
    // leader after entry starts the recording; later ones fall through.
    if (s_lsf_active) {
        if (!s_lsf_recording && !s_lsf_div.found && g_ls_mode == MODE_OFF && ctx) {
            s_lsf_R0 = *ctx;
            start_trace();
            s_lsf_entry = block | KSEG0;
            s_lsf_recording = 1;
            g_ls_mode = MODE_RECORD;
            psx_store_hooks_changed();
        }
        return ctx;
    }
    if (s_ls_frame_hi == 0 || s_ls_div.found || !ctx || g_ls_replay_active)
        return ctx;
    uint32_t frame = current_frame();
    if (!in_window(frame, s_ls_frame_lo, s_ls_frame_hi)) {
        if (s_ls_prev_valid) {
            // Outside the window an open recording is dropped without comparison.
            s_ls_prev_valid = 0;
            g_ls_mode = MODE_OFF;
            psx_store_hooks_changed();
        }
        return ctx;
    }
    // The arriving leader marks the end of the recorded block. Recording must be switched off
    // before the replay, which uses the same trace.
    if (s_ls_prev_valid) {
        s_ls_prev_valid = 0;
        g_ls_mode = MODE_OFF;
        psx_store_hooks_changed();
        if (s_ls_record_only)
            ++s_ls_blocks_checked;
        else
            ls_replay_and_compare(frame, block);
        // After a divergence no new recording is opened.
        if (s_ls_div.found)
            return ctx;
    }
    if (!g_ls_dirty_observe && checked_range(block)) {
        s_ls_R0 = *ctx;
        start_trace();
        s_ls_block = block;
        s_ls_prev_valid = 1;
        g_ls_mode = MODE_RECORD;
        psx_store_hooks_changed();
    }
    return ctx;
}

void ls_func_enter(uint32_t pc, CPUState* ctx)
{
    if (s_lsf_frame_hi == 0 || s_lsf_div.found || !ctx)
        return;
    // A call inside an active check lands here, so nested functions are counted as conflicts and
    // not checked separately.
    if (g_ls_replay_active || g_ls_mode != MODE_OFF || s_lsf_active) {
        ++s_lsf_counts.skipped_conflict;
        return;
    }
    if (psx_get_in_exception()) {
        ++s_lsf_counts.skipped_irq;
        return;
    }
    uint32_t frame = current_frame();
    if (!in_window(frame, s_lsf_frame_lo, s_lsf_frame_hi)) {
        ++s_lsf_counts.skipped_disabled;
        return;
    }
    if (!checked_range(pc & PHYS_MASK))
        return;
    // Only arms the check; the registers are copied at the first leader.
    s_lsf_dispatch_entry = pc;
    s_lsf_entry = pc;
    s_lsf_frame = frame;
    s_lsf_saw_irq = 0;
    s_lsf_active = 1;
    s_lsf_recording = 0;
}

void ls_func_exit(uint32_t pc, CPUState* ctx, int result)
{
    if (!s_lsf_active)
        return;
    bool recorded = s_lsf_recording != 0;
    // Recording stops before any test below, so no early return leaves it running.
    if (recorded) {
        g_ls_mode = MODE_OFF;
        psx_store_hooks_changed();
    }
    s_lsf_active = 0;
    s_lsf_recording = 0;
    // An exit for another pc than the armed one, such as from a nested call, abandons the check.
    if (pc != s_lsf_dispatch_entry) {
        ++s_lsf_counts.skipped_conflict;
        return;
    }
    // Each matching exit raises exactly one counter, and the first reason in this chain wins.
    if (!recorded || !result || !ctx)
        ++s_lsf_counts.skipped_unhandled;
    else if (s_lsf_saw_irq)
        ++s_lsf_counts.skipped_irq;
    else if (s_ls_overflow)
        ++s_lsf_counts.skipped_overflow;
    else if (s_lsf_record_only)
        ++s_lsf_counts.checked;
    else
        lsf_replay_and_compare(ctx, s_lsf_frame, s_lsf_entry);
}

// Gives a report even when nothing was found, with found 0 and kind "none"; the return value is
// the length kept in the buffer.
int ls_get_diverge_json(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    Json j(buffer, size);
    const Divergence& d = s_ls_div;
    json_head(j, d, kind_name(BLOCK_KIND_NAMES, int(std::size(BLOCK_KIND_NAMES)), d.kind), "block");
    j.w.num("blocks_checked", s_ls_blocks_checked);
    json_window(j, s_ls_frame_lo, s_ls_frame_hi);
    j.w.num("div_idx", d.replay_ops);
    json_trace(j, d);
    return j.len();
}

// Same contract as the block report, with the skip counters added.
int ls_get_func_json(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    Json j(buffer, size);
    const Divergence& d = s_lsf_div;
    const FuncCounts& c = s_lsf_counts;
    json_head(j, d, kind_name(FUNC_KIND_NAMES, int(std::size(FUNC_KIND_NAMES)), d.kind), "entry");
    j.w.num("segments_checked", c.checked).num("skipped_irq", c.skipped_irq).num("skipped_overflow", c.skipped_overflow)
        .num("skipped_unhandled", c.skipped_unhandled).num("skipped_conflict", c.skipped_conflict)
        .num("skipped_disabled", c.skipped_disabled);
    json_window(j, s_lsf_frame_lo, s_lsf_frame_hi);
    j.w.num("trace_ops", d.trace_ops).num("replay_ops", d.replay_ops).num("steps", d.steps)
        .num("div_idx", d.replay_ops);
    json_trace(j, d);
    return j.len();
}

const char* ls_block_kind_name(int kind) { return kind_name(BLOCK_KIND_NAMES, int(std::size(BLOCK_KIND_NAMES)), kind); }
const char* ls_func_kind_name(int kind) { return kind_name(FUNC_KIND_NAMES, int(std::size(FUNC_KIND_NAMES)), kind); }

void ls_reset_for_tests()
{
    // Stops any replay or recording first, so the state below is cleared with the mode already
    // off.
    stop_replay();
    start_trace();
    g_ls_suppress_record = 0;
    g_ls_dirty_observe = 0;
    s_ls_cur_pc = 0;
    s_ls_shadow_owner = SHADOW_NONE;
    s_ls_shadow_saw_exception = 0;
    s_ls_frame_lo = s_ls_frame_hi = 0;
    s_ls_record_only = 0;
    s_ls_prev_valid = 0;
    s_ls_block = 0;
    s_ls_div = {};
    s_ls_blocks_checked = 0;
    s_lsf_frame_lo = s_lsf_frame_hi = 0;
    g_lsf_hooked = 0;
    s_lsf_record_only = 0;
    s_lsf_active = s_lsf_recording = s_lsf_saw_irq = 0;
    s_lsf_dispatch_entry = s_lsf_entry = s_lsf_frame = 0;
    s_lsf_div = {};
    s_lsf_counts = {};
}
