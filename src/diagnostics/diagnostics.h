// Diagnostics and debug server: public interface.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <string>

#include "core/cpu_state.h"
#include "diagnostics/json_text.h"

// ---- fatal path, crash and exit handlers (fatal_path.cpp, exit_handlers.cpp) ----

// The reason of the first fatal condition; null until then. Read by the heartbeat.
extern std::atomic<const char*> g_psx_fatal_reason;

// The one fatal path: records the reason ("(fatal)" when null), writes the last-run
// report and the heartbeat's fatal dump, then ends the process with status 1 (or serves
// the debug server for ever when it listens).
[[noreturn]] void psx_fatal_halt(const char* reason);

// Installs the crash, abort and soft-exit signal handlers (on an alternate stack) and the
// exit handler; called first thing at start-up, on the emulation thread. Returns the
// result of atexit (0 on success).
int psx_crash_trace_install_handlers();

// Notes who asked for the coming exit ("sdl_window_close", "tcp_quit", ...). The pointer
// is kept, so the text must live for the whole process. Null is ignored.
void psx_crash_trace_set_exit_origin(const char* origin);

// True once SIGINT, SIGTERM or SIGHUP asked for a soft exit. The emulation thread polls it
// at its interrupt check and in the vblank and menu loops, and then leaves through the
// orderly path (exit status 0). The first true answer disarms the fallback that otherwise
// ends the process directly a few seconds later; a second signal always ends it directly.
bool psx_soft_exit_requested();

// ---- last-run report (last_run_report.cpp) ----

// Machine state of a crash signal (signal information and interrupted context).
struct CrashException;

// Composes psx_last_run_report.json in the working directory and writes it twice
// (without, then with the native stack walk), each time through a temporary file renamed
// over the old one. Returns 0 when written, -1 when the file could not be written.
// Safe inside a signal handler; not re-entrant (a nested call returns -1).
int psx_crash_trace_dump(const char* reason, const CrashException* exception);

// ---- debug globals and CPU record (debug_hooks.cpp) ----

// Vblank callbacks seen so far; the frame number of every report and ring.
extern uint64_t s_frame_count;
// Guest address of the routine dispatched last (written by the dispatcher).
extern uint32_t g_debug_current_func_addr;
// Guest PC of the most recent guest store (written by generated code before each store).
extern uint32_t g_debug_last_store_pc; // defined with the cycle clock
// The one CPU record, registered at start-up; null before.
extern CPUState* debug_cpu_ptr;
// Set while the debug read watch is armed; only the debug server arms it.
extern int g_ram_read_watch_active;

void debug_server_set_cpu(CPUState* cpu);
// Guest r31 / r29 of the registered CPU record, 0 when none is registered.
uint32_t debug_guest_ra();
uint32_t debug_guest_sp();

// ---- unknown-dispatch and dispatch rings (debug_hooks.cpp) ----

struct UnknownDispatchRecord {
    uint64_t seq;
    uint32_t addr;
    uint32_t phys;
    uint32_t ra;
    uint32_t a0;
    uint32_t a1;
    uint32_t frame;
};

constexpr uint32_t UNKNOWN_DISPATCH_RING_SIZE = 65536;
constexpr uint32_t DISPATCH_RING_SIZE = 65536;

// Notes a dispatch target without a routine (target, its physical form, ra, a0, a1).
void psx_unknown_dispatch_record(uint32_t addr, uint32_t phys, uint32_t ra, uint32_t a0, uint32_t a1);
// The entry in slot index mod the ring size.
UnknownDispatchRecord crash_trace_unknown_get(uint64_t index);
uint64_t crash_trace_unknown_seq_get();
// Distinct physical targets counted so far (at most 1,024).
uint32_t crash_trace_unknown_unique_count();
// The dispatch ring is never written in this system: count 0, entries 0.
uint32_t crash_trace_dispatch_ring_get(uint64_t index);
uint64_t crash_trace_dispatch_seq_get();

// The stack-use profile of the call-entry collector (compiled out: a fixed object).
// Writes at most size - 1 characters and a terminator; returns the characters written.
int ce_profile_json(char* buffer, int size);

// ---- hooks with empty bodies: tracing is compiled out (defined here) ----

inline void debug_server_trace_write_check(uint32_t, uint32_t, uint32_t, uint32_t) {}
inline void debug_server_trace_mmio_write(uint32_t, uint32_t, uint32_t) {}
inline void debug_server_trace_mmio_read(uint32_t, uint32_t, uint32_t) {}
inline void debug_server_log_restore_event(uint32_t, uint32_t, uint32_t) {}
inline void debug_server_log_thread_event(uint32_t, uint32_t, uint32_t, uint32_t) {}
inline void debug_server_log_sio_write(uint32_t, uint32_t, uint32_t) {}
inline void debug_server_trace_dispatch(uint32_t) {}
inline void debug_server_wait_if_paused() {}
inline void debug_server_log_probe() {}
inline void debug_server_log_call_entry_cpu() {}
inline void debug_server_cyc_observe() {}

// ---- event ring (event_ring.cpp) ----

enum EventKind : uint16_t {
    EV_IRQ_DELIVER = 1,
    EV_IRQ_GATE = 2,
    EV_ISTAT_RAISE = 3,
    EV_ISTAT_CHANGE = 4,
    EV_DMA_KICK = 5,
    EV_DMA_DONE = 6,
    EV_MODE = 7,
    EV_DMA_SCHED = 8,
    EV_ENQ = 9,
    EV_DEQ = 10,
};

// Execution mode stamped on each event.
enum EventMode : uint8_t { EV_MODE_STATIC = 1, EV_MODE_NATIVE_OVERLAY = 2, EV_MODE_INTERP = 3 };

struct EventRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t pc;
    uint32_t func;
    uint32_t ovl;
    uint32_t istat;
    uint32_t imask;
    uint32_t aux;
    uint16_t kind;
    uint8_t mode;
    uint8_t detail;
};

constexpr uint32_t EVENT_RING_SIZE = 65536;

// Appends one event (aux 0) and returns its execution mode.
int32_t event_ring_record(int32_t kind, int32_t detail);
int32_t event_ring_record_aux(int32_t kind, int32_t detail, uint32_t aux);
void event_ring_clear();
uint64_t event_ring_total();
// Writes the held events, oldest first, as a JSON array to path ("event_ring.json" when
// null). Returns the records written, -1 when the file cannot be written.
int32_t event_ring_dump_file(const char* path);
// Writes {"total":..,"events":[..]} with the newest n events (256 when n <= 0).
int32_t event_ring_dump_json(char* buf, int32_t size, int32_t n);
const char* event_kind_str(uint32_t kind);
const char* event_mode_str(uint32_t mode);

// ---- parity trace (parity_trace.cpp) ----

enum ParityKind : uint32_t {
    PARITY_DISPATCH = 0,
    PARITY_CHANGETHREAD = 1,
    PARITY_RFE = 2,
    PARITY_YIELD = 3,
    PARITY_SAVE = 4,
    PARITY_RESTORE = 5,
    PARITY_TRIGGER = 6,
};

constexpr int PARITY_WATCH_SLOTS = 6;
constexpr uint32_t PARITY_RING_SIZE = 131072;

struct ParityRecord {
    uint64_t seq;
    uint32_t frame;
    uint32_t kind;
    uint64_t cycle;
    uint32_t cur_tcb;
    uint32_t pc;
    uint32_t ra;
    uint32_t sp;
    uint32_t epc;
    uint32_t state;
    uint32_t target;
    uint32_t w[PARITY_WATCH_SLOTS];
    uint32_t wwpc[PARITY_WATCH_SLOTS];
    uint64_t wwcy[PARITY_WATCH_SLOTS];
    uint32_t wwf[PARITY_WATCH_SLOTS];
    uint32_t wwt[PARITY_WATCH_SLOTS];
};

// Reads one guest word for the parity trace (the CPU record is the context).
using ParityReadWord = uint32_t (*)(CPUState* ctx, uint32_t addr);

void parity_trace_config(uint32_t watched_tcb, uint32_t trigger, uint32_t epc_off, uint32_t state_off,
                         const uint32_t* watch, int32_t count);
void parity_trace_arm(int32_t on);
int32_t parity_trace_is_armed();
int32_t parity_trace_is_frozen();
uint64_t parity_trace_total();
void parity_trace_reset();
// One record per dispatched routine (kind 0) or system call (kind 3); key is the value
// the trigger is compared with.
void parity_trace_record(uint32_t kind, uint32_t pc, uint32_t ra, uint32_t sp, uint32_t key,
                         ParityReadWord read_word, CPUState* ctx);
void parity_trace_note_write(uint32_t addr, uint32_t size, uint32_t pc);
void parity_trace_note_read(uint32_t addr, uint32_t value, uint32_t pc);
uint64_t parity_trace_reads_total();
uint32_t parity_trace_reads_get(ParityRecord* out, uint32_t count);
// Copies the newest min(count, held) records, oldest first.
uint32_t parity_trace_get(ParityRecord* out, uint32_t count);
const char* parity_kind_str(uint32_t kind);

// ---- device trace (device_trace.cpp) ----

struct DeviceTraceRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t frame;
    uint32_t source;
    uint32_t value;
};

constexpr uint32_t DEVICE_TRACE_SIZE = 1048576;

void device_trace_arm(int32_t on);
int32_t device_trace_is_armed();
uint64_t device_trace_total();
void device_trace_reset();
const char* device_source_str(uint32_t source);
// One record per interrupt request (source = line, value = the raiser's tag) while armed.
void device_trace_note(int32_t source, int32_t value);
uint32_t device_trace_get(DeviceTraceRecord* out, uint32_t count);

// ---- address range lists (trace_ranges.cpp) ----

struct TraceRange {
    uint32_t lo;
    uint32_t hi;
};

// Parses "lo,hi;lo,hi..." into out. Returns the range count, -1 for a malformed list or
// invalid arguments, -2 when more than capacity ranges are given.
int32_t psx_debug_parse_trace_ranges(const char* text, TraceRange* out, int32_t capacity);

// ---- freeze heartbeat (freeze_heartbeat.cpp) ----

// Starts the heartbeat thread once, remembering the calling thread as the main thread.
void freeze_heartbeat_start(const char* name);
// Writes one freeze dump of the kind "fatal" (first call only).
void freeze_heartbeat_fatal_dump(const char* reason);

// ---- debug server (debug_server.cpp) ----

// Starts the loopback debug server on 127.0.0.1:port (the default port when port <= 0):
// the listener, its I/O thread, the phase sampler and the rings. A second call does nothing.
void debug_server_init(int port);
// Start-up's entry: starts the server for a port of 1..65535 and returns 1 once it listens;
// any other value is refused with a message on stderr (returns 0). Call it after
// debug_server_set_cpu and before the run.
int debug_server_start(int port);
// Start-up's choice of port: the command line's --debug-port wins over [runtime]
// debug_port; with neither given the server stays absent (returns 0, no message).
// Otherwise as debug_server_start.
int debug_server_start_configured(bool cli_given, int cli_port, bool runtime_given, int runtime_port);
// The --debug-port text as a number; -1 when it is not a plain decimal number.
int debug_port_from_text(const char* text);
// Serves one pending debug request; returns at once when the server is not listening.
void debug_server_poll();
void debug_server_shutdown();
// Out-pointers may be null: listening (0/1), port, last listen error.
void debug_server_get_status(int32_t* listening, int32_t* port, int32_t* last_error);
// 1 when a client socket is held (never: each connection carries one request).
int debug_server_is_connected();
// The "quit" command: after its reply is sent the process ends with status 0, or 1 when a
// fatal condition ended the run and the server was kept alive for post-mortem queries.
void debug_server_request_quit();
// Milliseconds the debug server's sends have been stalled, and replies cut short.
uint64_t debug_server_get_tcp_stall_ms();
uint32_t debug_server_get_tcp_drops();

// One guest-thread event of the thread-trace ring: seq, kind, then 38 words in the order
// of the JSON keys of append_thread_entry, the frame and the in-exception flag.
struct ThreadTraceRecord {
    uint64_t seq;
    uint32_t kind;
    uint32_t current_tcb, target_tcb, current_state, target_state, current_ptr, target_pc, func, store_pc, ra, sp;
    uint32_t a0, a1, a2, a3, s0, s1, s2, s3, sr, epc;
    uint32_t saved_a0, saved_a1, saved_a2, saved_a3, saved_s0, saved_s1, saved_s2, saved_s3, saved_sp, saved_ra;
    uint32_t saved_pc, saved_sr, task_ptr, task_state, task_mode, task_submode, istat, imask;
    uint32_t frame;
    uint8_t in_exc;
};
// The name of a thread-trace event kind ("unknown" for kinds without one).
const char* thread_kind_name(uint32_t kind);
// Appends one thread-trace object at pos of buf (size bytes), "," first when the text before
// ends in a value; returns the new offset (the text stays terminated and inside the buffer).
size_t append_thread_entry(char* buf, size_t pos, size_t size, const ThreadTraceRecord& record);

// ---- debug server hooks (debug_server_hooks.cpp) ----

// Records a watched RAM read (RAM offset, value) during the recorded frame.
void debug_server_trace_ram_read_watch(uint32_t addr, uint32_t value);
// The per-frame record (frame history, snapshots, display ring, fingerprint ring); it
// advances s_frame_count itself, so it must not run beside the vblank's own advance.
void debug_server_record_frame();
// Compares the watchpoints with memory; returns the last byte read.
int debug_server_check_watchpoints();
// Cycle watch and one-shot dirty-code break for code about to run at addr; 1 when the
// break fired.
int debug_server_dirty_break_maybe_pause(uint32_t addr, CPUState* cpu);
// -1 for no override, else a 16-bit pad word (advances the input route and "press" counts).
int debug_server_get_input_override();
// 1 and lx, ly, rx, ry when an axis override is set; else 0 and out untouched.
int debug_server_get_axis_override(uint8_t out[4]);
int debug_server_turbo_enabled();
// Sets the movie-quiet switch (PSX_DEBUG_FMV_QUIET=0 forbids it); returns the new value.
int debug_server_set_fmv_quiet(int flag);
int debug_server_fmv_quiet();
// Notes the guest function entered last (g_psx_last_fn_entry).
void debug_server_log_call_entry_fn(uint32_t addr);

// Per-frame fingerprint accumulators (nothing feeds them yet).
constexpr uint64_t FP_HASH_SEED = 0x14650FB0739D0383ull;
extern uint64_t g_fp_wr_hash, g_fp_pc_hash, g_fp_mmio_hash, g_fp_sp_hash;
extern uint64_t g_fp_write_count, g_fp_mmio_count, g_fp_sp_count;

// One slot of the display ring: the displayed picture and a copy of VRAM.
struct DisplayRingSlot {
    uint32_t frame;
    uint16_t width;
    uint16_t height;
    uint8_t depth24;
    uint8_t valid;
    uint16_t* pixels; // width x height VRAM words, row-major
    uint16_t* vram;   // 1024 x 512 VRAM words
};
// The slot of frame (frame mod 64); null until the ring was first recorded.
const DisplayRingSlot* debug_display_ring_slot(uint32_t frame);

struct BiosCallRecord {
    uint64_t seq;
    uint32_t table, index, func, a0, a1, a2, a3, ra, current_func, frame;
    uint8_t in_exc;
};
struct BiosCallUnique {
    uint32_t table;
    uint32_t index;
    uint64_t count;
};
constexpr uint32_t BIOSCALL_RING_SIZE = 65536;
// Records one BIOS call; returns the unique-table slot used.
const BiosCallUnique* psx_bioscall_record(uint32_t table, uint32_t index, uint32_t func, uint32_t a0, uint32_t a1,
                                          uint32_t a2, uint32_t a3, uint32_t ra);
BiosCallRecord crash_trace_bioscall_get(uint64_t index);
uint64_t crash_trace_bioscall_seq_get();
BiosCallUnique crash_trace_bioscall_unique_get(uint32_t slot);
uint32_t crash_trace_bioscall_unique_count();

// ---- rollback self-check (selfcheck.cpp) ----

int psx_selfcheck_enabled();
int psx_selfcheck_defer_present();
void psx_selfcheck_init(CPUState* cpu, uint32_t bios_checksum, uint32_t entry_pc);
void psx_selfcheck_poll(CPUState* cpu, uint32_t pc);
void psx_selfcheck_finish_frame(int flag);
void psx_selfcheck_flush_load();
int psx_selfcheck_mash_override(uint16_t* word);
void psx_selfcheck_note_pad(int slot, uint16_t word, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry, int analog);
int psx_selfcheck_resim_active();
int psx_selfcheck_input_locked();
int psx_selfcheck_replay_input();
