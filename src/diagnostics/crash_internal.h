// Shared pieces of the fatal path, the exit handlers and the last-run report.
#pragma once

#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>

#include "diagnostics/diagnostics.h"

class TextOut;

struct CrashException {
    int signal;
    const siginfo_t* info;
    const ucontext_t* context;
};

// ---- process facts gathered at installation (crash_platform.cpp) ----

// Snapshots the loaded modules, the installing thread's stack bounds and the program's own
// code range, so that the crash paths need no allocation later.
void crash_platform_prepare();

struct CrashRegisters {
    uint64_t rip, rsp, rax, rcx, rdx, r8, r9;
    uint64_t error_code; // page-fault error bits of the faulting access
};
// Registers of the interrupted context; false when none is known.
bool crash_registers(const CrashException* exception, CrashRegisters* out);

struct ThreadStackBounds {
    uint64_t base;  // highest address (exclusive)
    uint64_t limit; // lowest address
};
// Bounds of the calling thread's stack when it is the thread that installed the
// handlers; false otherwise.
bool crash_thread_stack(ThreadStackBounds* out);
uint64_t crash_thread_id();

struct ModuleHit {
    const char* path;
    uint64_t base;
};
// The module whose mapped image holds addr (exec_only: only its executable segments).
bool crash_module_of(uint64_t addr, bool exec_only, ModuleHit* out);

struct OwnText {
    uint64_t base; // the program's load address
    uint64_t lo;   // executable range relative to base
    uint64_t hi;
};
bool crash_own_text(OwnText* out);

// ---- hooks (exit_handlers.cpp) ----

// Registers the fatal path's last-run report and fatal dump with the core.
void crash_register_fatal_records();

// ---- report sections (exception_record.cpp, native_stack.cpp) ----

// The "seh" member, from the signal information and the interrupted context.
void report_exception_record(TextOut& out, const CrashException& exception);
// The "native_stack" member: return addresses into the program's code found on the stack
// from start upward.
void report_native_stack(TextOut& out, uint64_t start);

// ---- report writer (last_run_report.cpp) ----

// One guest memory peek member ("name":{"addr":..,"len":..,"hex":".."}), cut to the
// scratchpad or RAM it lies in; the comma before it when one is due.
void report_ram_peek(TextOut& out, const char* name, uint32_t addr, uint32_t len);
// Target of the J or JAL just before a return address; 0 when there is none.
uint32_t report_call_target_before(uint32_t ra);

constexpr const char* kReportFile = "psx_last_run_report.json";
constexpr const char* kReportTempFile = "psx_last_run_report.json.tmp";

// Composes and writes the report; the native stack walk starts at stack_start (0: none).
// Returns 0 when written, -1 otherwise (also when another write is in progress).
int crash_report_write(const char* reason, const CrashException* exception, uint64_t stack_start);

// Composes the complete report into the static buffer without writing it (tests).
const char* crash_report_compose(const char* reason, const CrashException* exception, uint64_t stack_start,
                                 size_t* length);
