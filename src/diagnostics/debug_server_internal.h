// The debug server's shared internals: the command table, the request readers, the
// reply writers and the state that the hooks fill and the commands read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "diagnostics/diagnostics.h"
#include "platform/platform.h"

// ---- command table (debug_commands_table.cpp) ----

using DebugHandler = void (*)(int id, const char* line);

struct DebugCommand {
    const char* name;
    DebugHandler handler;
};

constexpr int DEBUG_COMMAND_COUNT = 298;
// DEBUG_COMMAND_COUNT rows, then a row whose name is null.
extern const DebugCommand s_commands[DEBUG_COMMAND_COUNT + 1];

// ---- request readers (debug_request.cpp) ----
// A request is a JSON object; its keys are its top-level members. A line that is not a JSON
// object has none.

// The integer value of key (a number, or a string read with automatic base; saturating at
// the int32 bounds), or fallback when absent or of another kind.
int json_get_int(const char* request, const char* key, int fallback);
// Copies the value of key into out (at most capacity - 1 characters): a string as it is, a
// number, true, false or null as its JSON text. Out, or null when absent or an object or array.
char* json_get_str(const char* request, const char* key, char* out, size_t capacity);
// A 32-bit key: a string read as hexadecimal ("0x" optional), a number as its value.
// False (out unchanged) when absent or of another kind.
bool json_get_hex32(const char* request, const char* key, uint32_t* out);
// Text parsed as unsigned 32-bit hexadecimal ("0x" optional); 0 when empty.
uint32_t debug_parse_hex32(const char* text);
// A key with automatic base as unsigned 64-bit; fallback when absent or empty.
uint64_t json_get_u64(const char* request, const char* key, size_t capacity, uint64_t fallback);

// ---- reply writers (debug_server.cpp) ----

// Appends text and a newline to the reply (only while a command runs).
void debug_server_send_line(const char* text);
// printf-style; appends the result as one line.
void debug_server_send_fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Builds one reply line with a JSON writer and appends it to the reply.
template <class Build> void debug_send_json(Build&& build)
{
    std::string line;
    JsonWriter w(line);
    build(w);
    debug_server_send_line(line.c_str());
}
// The last line of a reply sent a line at a time: the list and the reply closed ("]}"),
// a blank line after it when blank_line is set.
void debug_send_list_end(bool blank_line);
// {"id":N,"ok":false,"error":"text"} with text JSON-escaped.
void debug_reply_error(int id, const char* text);
// {"id":N,"ok":true}
void debug_reply_ok(int id);
// {"id":N,"ok":false,"error":"<text><name>"}; text needs no escape, name is escaped.
void reply_error_naming(int id, const char* text, const char* name);
// Reserves bytes in out for a reply; false when the memory cannot be had.
bool debug_reserve(std::string& out, size_t bytes);
// The same, answering "oom" to request id when it fails.
bool debug_reserve_or_oom(int id, std::string& out, size_t bytes);

// The most characters of one escaped text in a reply.
constexpr size_t REPLY_TEXT_LIMIT = 1023;

// 16-bit words as four lower-case hexadecimal digits each, run together.
std::string hex_words16(const uint16_t* words, size_t n);

// The request's file name (key, capacity 256, fallback when absent) when it is a bare file
// name; otherwise answers the error naming it and returns false.
bool debug_request_file_name(int id, const char* line, const char* key, const char* fallback, char (&out)[256]);

// The common filter of the function-trace dumps: sequence bounds (default the newest
// 1,048,576 of total), address bounds and "count" (256, clamped to 1..2,048).
void fn_dump_parse(const char* request, uint64_t total, uint64_t* seq_lo, uint64_t* seq_hi, uint32_t* addr_lo,
                   uint32_t* addr_hi, int* count);

// v held to [lo, hi].
inline int clamp_int(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// A name that a file-writing command may use: no folder part, not "." or "..", not empty.
bool debug_bare_file_name(const char* name);

// ---- the hooks' state (debug_server_hooks.cpp) ----

extern uint64_t s_history_count;

constexpr uint32_t FRAME_HISTORY_SIZE = 36000;
constexpr int SNAPSHOT_SLOTS = 4;
constexpr uint32_t SNAPSHOT_BYTES = 128;

struct FrameRecord {
    uint32_t frame;
    int32_t verify;
    int32_t diff_count;
    uint32_t gpr[32];
    uint32_t hi, lo;
    uint32_t cop0_sr, cop0_cause, cop0_epc;
    uint32_t i_stat, i_mask;
    uint16_t display_x, display_y, display_w, display_h;
    uint8_t display_disabled;
    uint16_t pad_buttons;
    uint16_t sio_stat, sio_ctrl;
    uint32_t dispatch_count;
    uint64_t total_dispatches;
    uint8_t reserved[32];
    char last_func[32];
    uint32_t snapshot_addrs[SNAPSHOT_SLOTS];
    uint8_t snapshot_bytes[SNAPSHOT_SLOTS][SNAPSHOT_BYTES];
    uint8_t reserved2[128];
};

// ---- rings reserved by debug_server_init (debug_rings.cpp) ----

enum DebugRingId {
    RING_FRAME_HISTORY,
    RING_WTRACE,
    RING_WTRACE_BOOT,
    RING_WTRACE_ALL,
    RING_WTRACE_TRANS,
    RING_FN_ENTRY,
    RING_FN_EXIT,
    RING_CALL_FOCUS,
    RING_EVCB,
    RING_MMIO_TRACE,
    RING_MMIO_RTRACE,
    RING_GP1_TRACE,
    DEBUG_RING_COUNT
};
// The ring's records; null until reserved (a ring whose record size is not set yet stays null).
void* debug_ring(DebugRingId id);
uint32_t debug_ring_entries(DebugRingId id);
// Reserves the ring once; false when it is not (or cannot be) reserved.
bool debug_ring_reserve(DebugRingId id);
// Reserves every ring and sets the write-trace and MMIO read-trace ranges to their defaults.
void debug_rings_init();

// One GP1 write with the guest context at the time of the write.
struct Gp1TraceRecord {
    uint64_t seq;
    uint32_t value;
    uint32_t func, pc, cpu_pc, ra, sp, a0, a1, sr, epc;
    uint32_t frame;
};
// Records written to RING_GP1_TRACE and the slot the next one goes to; zeroed by debug_rings_init.
extern uint64_t s_gp1_trace_seq;
extern uint32_t s_gp1_trace_head;

// Null until debug_server_init has reserved it.
FrameRecord* debug_frame_history();
bool debug_frame_history_reserve();

// ---- serial-port and card traces kept by the server (debug_cmd_sio.cpp) ----

// One serial-port register write with the CPU context around it.
struct SioCtrlRegRecord {
    uint64_t seq;
    uint32_t pc, func, value, byte_seq;
    uint32_t cpu_pc, ra, sp, v0, v1, a0, a1, a2, a3, sr, epc, istat, imask;
    uint8_t width, in_exc, ctr;
};
constexpr uint32_t SIO_CTRL_REG_TRACE_SIZE = 65536;
using SioCtrlRegRing = platform::LazyRing<SioCtrlRegRecord, SIO_CTRL_REG_TRACE_SIZE>;
extern SioCtrlRegRing s_sio_ctrl_reg_trace;
extern uint64_t s_sio_ctrl_reg_trace_seq;

constexpr int CARD_MGR_WORDS = 24;
struct CardMgrRecord {
    uint64_t seq;
    uint8_t src;
    uint32_t rep, frame;
    uint32_t func, pc, ra, a0, a1, a2, a3, v0, t0, t1;
    uint32_t words[CARD_MGR_WORDS];
};
constexpr uint32_t CARD_MGR_TRACE_SIZE = 65536;
using CardMgrRing = platform::LazyRing<CardMgrRecord, CARD_MGR_TRACE_SIZE>;
extern CardMgrRing s_card_mgr_trace;
extern uint64_t s_card_mgr_trace_seq;

// A walk of the BIOS event control blocks: the record of the event-callback ring.
constexpr int EVCB_MAX_ENTRIES = 32;
struct EvcbSnapshot {
    uint64_t seq;
    uint64_t fn_entry_seq;
    uint32_t tag; // 0 entry, otherwise exit
    uint32_t base, total_bytes, entry_count;
    uint32_t a0, a1, v0;
    uint32_t counter_7514, flag_755a, flag_75c0;
    uint32_t frame;
    uint32_t block[EVCB_MAX_ENTRIES][5]; // class, status, spec, mode, handler
};
constexpr uint32_t EVCB_RING_SIZE = 4096;
extern uint64_t s_evcb_ring_seq;
extern uint64_t s_evcb_ring_entry_count;
extern uint64_t s_evcb_ring_exit_count;
extern uint64_t s_evcb_unwound_count;
extern int32_t s_evcb_pending_active;

constexpr int WTRACE_RANGE_SLOTS = 64;
constexpr int RTRACE_RANGE_SLOTS = 8;
extern TraceRange s_wtrace_ranges[WTRACE_RANGE_SLOTS];
extern int s_wtrace_range_count;
extern int s_wtrace_boot_range_count;
extern int s_wtrace_trans_range_count;
extern TraceRange s_mmio_rtrace_ranges[RTRACE_RANGE_SLOTS];
extern int s_mmio_rtrace_range_count;

extern uint32_t s_snapshot_addrs[SNAPSHOT_SLOTS];
extern int s_snapshot_active[SNAPSHOT_SLOTS];

struct DebugRecordEntry {
    uint8_t kind;
    uint32_t addr, val, pc, ra;
    uint64_t cyc;
};
constexpr uint32_t REC_BUF_SIZE = 400000;
using RecordBuffer = platform::LazyRing<DebugRecordEntry, REC_BUF_SIZE>;
extern RecordBuffer s_rec_buf;
extern uint32_t s_rec_count;
extern uint32_t s_rec_overflow;
extern int64_t s_rec_frame;
extern uint32_t s_rwatch_lo, s_rwatch_hi;

struct FingerprintEntry {
    uint32_t frame;
    uint64_t wr, pc, wc, mmio, mc, sp, sc, cyc;
};
constexpr uint32_t FP_RING_SIZE = 32768;
using FrameFingerprintRing = platform::LazyRing<FingerprintEntry, FP_RING_SIZE>;
extern FrameFingerprintRing s_fp_ring;
extern uint32_t s_fp_head;
extern uint64_t s_fp_total;
// Appends the frame's fingerprint (the running hashes and counts) to the ring.
void record_fingerprint(uint32_t frame);

struct Watchpoint {
    uint32_t addr;
    uint8_t old;
    int active;
};
constexpr int WATCHPOINT_SLOTS = 8;
extern Watchpoint s_watchpoints[WATCHPOINT_SLOTS];

struct CycWatchEntry {
    uint32_t hit_index;
    uint32_t pc;
    uint64_t cycles;
};
constexpr uint32_t CYC_WATCH_RING = 1024;
struct CycWatch {
    int armed;
    uint32_t anchor_raw, anchor_phys, end_raw, end_phys;
    uint32_t max_hits = 16;
    uint32_t hits;
    int in_region;
    uint64_t region_start;
    uint32_t last_phys = 0xFFFFFFFFu;
    uint64_t last_cycle = ~uint64_t{0};
    CycWatchEntry ring[CYC_WATCH_RING];
};
extern CycWatch s_cyc_watch;

struct DirtyBreak {
    int active;
    uint32_t lo, hi;
    uint64_t hits;
    uint32_t target, ra, a0, a1, a2, a3, sp, frame;
};
extern DirtyBreak s_dirty_break;

struct InputStep {
    uint32_t frames;
    uint16_t buttons;
};
constexpr uint32_t INPUT_ROUTE_STEPS = 4096;
extern int s_input_override;
extern int s_input_frames;
extern int s_axis_override;
extern uint8_t s_axis_st[4];
extern InputStep s_input_route[INPUT_ROUTE_STEPS];
extern uint32_t s_input_route_count, s_input_route_index, s_input_route_remaining;
extern int s_input_route_active;
extern int s_turbo_enabled;
extern int s_fmv_quiet;

// ---- PC probe (debug_cmd_control.cpp) ----

// Clears the probe, sets the sample limit, merges a built-in list (1..5) and a text list;
// arms when a slot results. Returns the slot count.
int pc_probe_setup(uint32_t sample_max, int builtin_list, const char* pcs);

// ---- phase sampler (debug_phase_sampler.cpp) ----

constexpr int PHASE_SLOTS = 64;
constexpr uint32_t PHOT_SLOTS = 4096;
struct PhaseTables {
    uint64_t sec[PHASE_SLOTS];
    uint32_t total[PHASE_SLOTS], interp[PHASE_SLOTS], native[PHASE_SLOTS], stat[PHASE_SLOTS], gpu[PHASE_SLOTS],
        exc[PHASE_SLOTS];
    uint64_t samples_all, interp_all;
    uint32_t phot_addr[PHOT_SLOTS];
    uint64_t phot_cnt[PHOT_SLOTS];
    uint64_t phot_native_total, phot_drops;
    uint32_t phots_addr[PHOT_SLOTS];
    uint64_t phots_cnt[PHOT_SLOTS];
    uint64_t phot_static_total, phots_drops;
};
extern PhaseTables s_phase;
void debug_phase_sampler_start();
// One sample for the second t with the given phase and exception flag.
void debug_phase_count(uint64_t t, int phase, uint32_t native_addr, uint32_t static_addr, bool in_exc);
// Counts one sample of address a in a hot table; false when it found no slot.
bool debug_phase_hot_insert(uint32_t* addrs, uint64_t* counts, uint32_t a);

// ---- test hooks ----

// Tests only: the reply size limit and the reply wait (0 restores the defaults).
void debug_server_set_limits_for_tests(size_t reply_limit, uint32_t wait_ms);
// Tests only: runs one request line as the poll would, without a connection, and
// returns the reply text.
const char* debug_server_run_line_for_tests(const char* line);
// Tests only: one debug_server_send_fmt line of exactly chars characters; the reply text.
const char* debug_server_fmt_for_tests(size_t chars);
// Tests only: gives a ring's memory back and leaves it unreserved, as before start-up.
void debug_ring_release_for_tests(DebugRingId id);
// Tests only: the display ring as before its first frame, its switch read again.
void debug_display_ring_reset_for_tests();
// Tests only: the BIOS-call ring and its unique table emptied.
void bioscall_trace_reset_for_tests();

// ---- ring records: function, dispatch and BIOS-call traces ----

// One function entry of the debug server's entry ring (slot = seq mod entries).
struct FnEntryRecord {
    uint64_t seq;
    uint64_t exit_seq;
    uint32_t func, ra, a0, a1, a2, a3, t1, s0, s1, s2, s3, depth, frame;
};
// One function exit of the exit ring.
struct FnExitRecord {
    uint64_t seq;
    uint64_t entry_seq;
    uint32_t func, v0, v1, depth, frame;
};
constexpr uint32_t FN_RING_ENTRIES = 262144;

// Function entry and exit rings: null until reserved.
FnEntryRecord* debug_fn_entry_ring();
FnExitRecord* debug_fn_exit_ring();
extern uint64_t s_fn_entry_seq, s_fn_exit_seq;
extern uint32_t s_fn_stack_top;
extern uint64_t s_fn_unmatched_returns, s_fn_stack_overflows, s_fn_tail_calls;
extern uint64_t s_fn_direct_seen, s_fn_direct_no_cpu, s_fn_direct_filtered;
extern uint32_t s_fn_trace_filter_lo, s_fn_trace_filter_hi;
extern int s_fn_trace_active;
// Zeroes the totals, the stack top and the counters.
void fn_trace_reset_counters();
// "lo<sep>hi" (automatic base; sep one of : ; , - with optional blanks around it) with lo < hi.
bool fn_filter_parse(const char* text, uint32_t* lo, uint32_t* hi);
// Start-up: counters reset, filter 0..0xFFFFFFFF off, or the PSX_FN_FILTER range on.
void fn_trace_init_from_env();

// Gives a ring's pages back; it stays mapped and reads as zeros.
void debug_ring_clear(DebugRingId id);

// Watches around the dirty-RAM dispatcher that nothing records into (debug_cmd_overlay.cpp).
extern uint32_t g_insn_freeze_on_target;
extern uint32_t g_freeze_snap_valid, g_freeze_snap_pc, g_freeze_snap_insn, g_freeze_snap_tcb;
extern uint32_t g_freeze_snap_gpr[32];
extern uint32_t g_s3_smear_lo, g_s3_smear_hi, g_s3_smear_excl;
extern uint32_t g_s3_smear_valid, g_s3_smear_pc, g_s3_smear_insn, g_s3_smear_old, g_s3_smear_new, g_s3_smear_tgt,
    g_s3_smear_frame;
extern uint32_t g_ra_load_watch;
extern uint32_t g_ra_load_snap_valid, g_ra_load_snap_pc, g_ra_load_snap_insn, g_ra_load_snap_before_ra,
    g_ra_load_snap_srcaddr;
extern uint32_t g_ra_load_snap_gpr[32];
extern uint32_t g_insn_gate_lo, g_insn_gate_hi;


// ---- ring records: write, read, thread, restore, interrupt-context and stack traces ----

// The store-trace rings (debug_trace_rings.cpp). Rings with a head keep the oldest record at
// the head once full; the others keep the record of sequence s in slot s mod capacity.
// Nothing appends to them in this build (the store, MMIO and probe hooks are compiled out).

struct WriteTraceRecord {
    uint64_t seq;
    uint32_t addr, old_value, new_value, ra, func, pc, cpu_pc, sp, v0, v1, a0, a1, a2, a3, t0, t1;
    uint32_t s0, s1, s2, s3, s4, s5;
    int32_t frame;
    uint8_t w; // store width in bytes
    int8_t dma_ch;
};
struct WriteAllRecord {
    uint64_t seq;
    uint32_t addr, new_value, pc, ra, frame;
    uint8_t w;
};
struct WriteTransRecord {
    uint64_t seq;
    uint32_t addr, old_value, new_value, pc, func, ra, sp, s0, s1, s2, s3, stk20, stk40, frame;
    uint8_t w;
};
// Fifty words in the order of the call_focus_dump keys.
struct CallFocusRecord {
    uint64_t seq;
    uint32_t func, ra, pc, frame, sp, v0, v1, a0, a1, a2, a3, t0, t1, s0, s1, s2, s3;
    uint32_t stk10, stk14, stk18, stk20, stk40, obj, obj10, obj14, obj18, obj30, obj30_0, obj30_1;
    uint32_t obj34, obj35, obj36, obj37, obj38, obj3c, obj40, obj44, obj45, obj46, obj49, obj4a, obj50;
    uint32_t obje0, obje3, obje4, obje5, obje6, obje8, obje9, objea;
};
constexpr int CALL_FOCUS_WORDS = 50;
static_assert(sizeof(CallFocusRecord) == 8 + 4 * CALL_FOCUS_WORDS);
struct MmioTraceRecord {
    uint64_t seq;
    uint32_t addr, val, func, pc, cpu_pc, ra, sp, a0, a1, a2, a3, sr, epc, i_stat, i_mask;
    int32_t frame;
    uint8_t w; // access width in bytes
};
// A guest thread's saved registers, stack words and task fields; frame is the last word.
struct SregTraceRecord {
    uint64_t seq;
    uint32_t tcb, func, ra, sp, s0, s1, s2, s3, s4, s5, s6, s7, prev_s0, prev_s1, prev_s2, prev_s3;
    uint32_t a0, a1, a2, a3, stk10, stk14, stk18, stk1c, stk20, stk28, stk40;
    uint32_t task_ptr, task_state, task_mode, task_submode, frame;
    uint8_t reason;
};
constexpr int SREG_TRACE_WORDS = 32;
struct ProbeTraceRecord {
    uint64_t seq;
    uint32_t pc, func, store_pc, byte_seq, ra, sp, v0, v1, a0, a1, a2, a3, sr, epc, istat, imask, frame;
    uint8_t in_exc;
};
struct RestoreTraceRecord {
    uint64_t seq;
    uint32_t kind;
    uint32_t jmp, target, cpu_pc, func, store_pc, byte_seq, ra, sp, v0, v1, a0, a1, a2, a3, s0, s1;
    uint32_t sr, epc, istat, imask, frame;
    uint8_t in_exc;
};
// "restore_escape", "rfe_escape", "restore_resume", "rfe_resume"; "unknown" for other kinds.
const char* restore_kind_name(uint32_t kind);

constexpr uint32_t WTRACE_SIZE = 262144;
constexpr uint32_t WTRACE_BOOT_SIZE = 262144;
constexpr uint32_t WTRACE_ALL_SIZE = 4194304;
constexpr uint32_t WTRACE_TRANS_SIZE = 1048576;
constexpr uint32_t CALL_FOCUS_SIZE = 1048576;
constexpr uint32_t MMIO_TRACE_SIZE = 262144;
constexpr uint32_t SREG_TRACE_SIZE = 262144;
constexpr uint32_t PROBE_TRACE_SIZE = 65536;
constexpr uint32_t THREAD_TRACE_SIZE = 65536;
constexpr uint32_t RESTORE_TRACE_SIZE = 65536;
constexpr size_t SREG_LAST_BYTES = 1280;

// Rings reserved by debug_server_init; null when absent.
WriteTraceRecord* debug_wtrace();
WriteTraceRecord* debug_wtrace_boot();
WriteAllRecord* debug_wtrace_all();
WriteTransRecord* debug_wtrace_trans();
CallFocusRecord* debug_call_focus();
MmioTraceRecord* debug_mmio_trace();
MmioTraceRecord* debug_mmio_rtrace();

extern uint64_t s_wtrace_seq;
extern uint32_t s_wtrace_head;
extern uint64_t s_wtrace_boot_total;
extern uint32_t s_wtrace_boot_count;
extern uint64_t s_wtrace_all_seq;
extern uint32_t s_wtrace_all_head;
extern uint64_t s_wtrace_trans_seq;
extern uint64_t s_call_focus_seq;
extern uint64_t s_mmio_trace_seq;
extern uint32_t s_mmio_trace_head;
extern uint64_t s_mmio_rtrace_seq;
extern uint32_t s_mmio_rtrace_head;

// Rings reserved when first written; readers take get() and see null until then.
using SregTraceRing = platform::LazyRing<SregTraceRecord, SREG_TRACE_SIZE>;
using ProbeTraceRing = platform::LazyRing<ProbeTraceRecord, PROBE_TRACE_SIZE>;
using ThreadTraceRing = platform::LazyRing<ThreadTraceRecord, THREAD_TRACE_SIZE>;
using RestoreTraceRing = platform::LazyRing<RestoreTraceRecord, RESTORE_TRACE_SIZE>;
extern SregTraceRing s_sreg_trace;
extern uint64_t s_sreg_trace_seq;
extern uint8_t s_sreg_last[SREG_LAST_BYTES];
extern ProbeTraceRing s_probe_trace;
extern uint64_t s_probe_trace_seq;
extern ThreadTraceRing s_thread_trace;
extern uint64_t s_thread_trace_seq;
extern RestoreTraceRing s_restore_trace;
extern uint64_t s_restore_trace_seq;

// The function-entry ring as the freeze check reads it: records ever appended (0 while the
// ring is absent), and the function in the slot of sequence seq (false when absent).
uint64_t debug_fn_entry_total();
bool debug_fn_entry_func(uint64_t seq, uint32_t* func);

// The freeze check's histogram of recently entered functions: at most 16 slots, largest
// count first (stable). func_at gives the function of a sequence (false: not counted).
constexpr int FREEZE_HIST_SLOTS = 16;
struct FreezeHistSlot {
    uint32_t func;
    uint32_t count;
};
struct FreezeHistogram {
    FreezeHistSlot slot[FREEZE_HIST_SLOTS];
    int used;
    uint32_t func_min, func_max;
    uint32_t recent_total;
};
void freeze_check_histogram(uint64_t total, uint32_t window, bool (*func_at)(uint64_t seq, uint32_t* func),
                            FreezeHistogram* out);

