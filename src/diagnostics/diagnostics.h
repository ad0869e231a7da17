// Diagnostics and debug server: public interface.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <string>

#include "core/cpu_state.h"
#include "core/records.h"
#include "platform/json_text.h"

// Installs the crash, abort and soft-exit signal handlers (on an alternate stack) and the
// exit handler; called first thing at start-up, on the emulation thread. Returns the
// result of atexit (0 on success).
int psx_crash_trace_install_handlers();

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

// The stack-use profile of the call-entry collector (compiled out: a fixed object).
// Writes at most size - 1 characters and a terminator; returns the characters written.
int ce_profile_json(char* buffer, int size);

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
// The "quit" command: after its reply is sent the teardown set below runs and the process
// ends with status 0, or 1 when a fatal condition ended the run and the server was kept alive
// for post-mortem queries.
void debug_server_request_quit();
// The program's orderly teardown for the "quit" exit (the app sets it at start-up).
void debug_server_set_quit_teardown(void (*teardown)());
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

// ---- hooks into the layers below (hooks.cpp) ----

// Fills the self-check's entries in the front end (start-up).
void diagnostics_register_hooks();
