// Records the guest core fills (frame and routine counters, the CPU record, the event,
// parity, device and unknown-dispatch rings), the fatal path, and the hooks through which
// the core reaches the diagnostics above it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/cpu_state.h"

// ---- fatal path, crash and exit handlers (fatal_path.cpp) ----

// The reason of the first fatal condition; null until then. Read by the heartbeat.
extern std::atomic<const char*> g_psx_fatal_reason;

// The one fatal path: records the reason ("(fatal)" when null), writes the last-run
// report and the heartbeat's fatal dump, then ends the process with status 1 (or serves
// the debug server for ever when it listens).
[[noreturn]] void psx_fatal_halt(const char* reason);

// Notes who asked for the coming exit ("sdl_window_close", "tcp_quit", ...). The pointer
// is kept, so the text must live for the whole process. Null is ignored.
void psx_crash_trace_set_exit_origin(const char* origin);
// The origin noted last ("unknown" until one is noted).
const char* crash_exit_origin();

// ---- state the devices and overlays above keep for the bus (bus_records.cpp) ----

// Transfers the DMA engine is moving now; the bus attributes RAM traffic to them.
extern int g_dma_exec_depth;
// The channel moving now (-1 when idle), its address and block word, and the PC that started it.
extern int32_t g_dma_cur_ch;
extern uint32_t g_dma_cur_madr;
extern uint32_t g_dma_cur_bcr;
extern uint32_t g_dma_initiator_pc;
// The running native overlay library's cycle flush, called before every public store; null
// while no native overlay code runs.
extern void (*g_overlay_flush_pending_cycles)(uint32_t address, uint32_t value);
// Added to the bus's shadow hit counter on every I/O access (saved and restored around a
// shadow run; nothing sets it).
extern int g_shadow_mmio_watch;
// Native overlay call units on the host stack.
extern int32_t g_call_unit_depth;
// Nonzero while any interpreter hook may change an instruction's result (the widescreen
// sites, automatic culling or backdrop detection).
extern int g_ws_interp_hooks_live;
// Nonzero while the memory card watches RAM stores for a card data byte (the store path then
// asks it about each store).
extern int g_card_write_watch_armed;

// ---- hooks to the diagnostics above the core (fatal_path.cpp) ----

struct DiagnosticsHooks {
    // Serves one pending debug request.
    void (*debug_poll)();
    // A watched RAM read (RAM offset, value) while the debug read watch is armed.
    void (*ram_read_watch)(uint32_t offset, uint32_t value);
    // The rollback self-check: non-zero while it runs; its poll at the safe points.
    int (*selfcheck_enabled)();
    void (*selfcheck_poll)(CPUState* ctx, uint32_t pc);
    // True once a signal asked for a soft exit.
    bool (*soft_exit_requested)();
    // The fatal path's records: the last-run report, then the heartbeat's fatal dump.
    void (*crash_report)(const char* reason);
    void (*fatal_dump)(const char* reason);
    // The debug server's port while it listens, else 0 (the fatal path then serves it).
    int32_t (*post_mortem_port)();
    // The debug server's forced pad on port 1, taken once per pad sample: the button word
    // (-1: none); 1 and the sticks lx, ly, rx, ry when they are forced, else 0 and out untouched.
    int (*input_override)();
    int (*axis_override)(uint8_t out[4]);
    // Non-zero while the debug server asks for the emulation to run unpaced.
    int (*turbo_enabled)();
};

// The hooks in use; every member is callable (a registered one or one that does nothing).
extern DiagnosticsHooks g_diagnostics_hooks;
// Takes the non-null members of hooks; the others stay as they are.
void diagnostics_register_hooks(const DiagnosticsHooks& hooks);

// ---- debug globals and CPU record (debug_records.cpp) ----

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

// ---- unknown-dispatch and dispatch rings (debug_records.cpp) ----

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

// The unknown-dispatch unique table (phys 0 and count 0: a free slot).
struct UnknownDispatchUnique {
    uint32_t phys;
    uint64_t count;
};
constexpr uint32_t UNKNOWN_UNIQUE_SLOTS = 1024;
UnknownDispatchUnique* unknown_dispatch_unique_table();
// Empties the unique table and refills it from the records still in the ring.
void unknown_dispatch_unique_rebuild();

// Tests only: the unknown-dispatch ring and its unique table emptied.
void unknown_dispatch_reset_for_tests();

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

// Entry of the native overlay running now, 0 outside one (kept by the overlay loader).
extern uint32_t g_native_overlay_in_progress;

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
// Stores are being noted (recording with a watch list).
bool parity_trace_watching();
// 1 while parity_trace_watching() holds (the store path tests it before any write note).
extern int g_parity_write_watch;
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

