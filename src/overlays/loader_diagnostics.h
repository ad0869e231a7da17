// Shadow-diff records and the loader's diagnostic state shared with the JSON dumps: internal.
#pragma once

#include <cstdint>

// Divergence kinds, in the order the end states are compared.
enum ShadowKind : uint32_t {
    SHADOW_KIND_PC = 1,
    SHADOW_KIND_GPR = 2,
    SHADOW_KIND_HI = 3,
    SHADOW_KIND_LO = 4,
    SHADOW_KIND_COP0 = 5,
    SHADOW_KIND_GTE_DATA = 6,
    SHADOW_KIND_GTE_CTRL = 7,
    SHADOW_KIND_MULDIV_READY = 8,
    SHADOW_KIND_GTE_READY = 9,
    SHADOW_KIND_LD_CREDIT = 10,
    SHADOW_KIND_LD_WAIT = 11,
    SHADOW_KIND_LD_LAST = 12,
    SHADOW_KIND_LD_PENDING_REG = 13,
    SHADOW_KIND_LD_PENDING_LATENCY = 14,
    SHADOW_KIND_CYCLES = 15,
    SHADOW_KIND_REPLAY = 16,
    SHADOW_KIND_SCHED_BAIL = 18,
};

constexpr int SHADOW_RECORD_CAP = 512;
constexpr int SHADOW_RECORDS_PER_ADDR = 16;

struct ShadowDivergence {
    uint64_t seq;
    uint32_t addr;
    uint32_t kind;
    int32_t index;
    uint64_t cycle_native;
    uint64_t cycle_interp;
    uint32_t trace_ops;
    uint32_t replay_ops;
    uint32_t trace_kind;
    uint32_t trace_pc;
    uint32_t trace_addr;
    uint32_t trace_expected;
    uint32_t trace_actual;
    int32_t reg;
    uint32_t reg_native;
    uint32_t reg_interp;
    uint32_t hi;
    uint32_t lo;
    int64_t ram_off;
    uint32_t ram_native;
    uint32_t ram_interp;
};

// The first divergence since start, in detail.
struct ShadowDetail {
    int captured;
    uint32_t addr;
    uint32_t native_gpr[32];
    uint32_t interp_gpr[32];
    uint32_t native_hi, native_lo, interp_hi, interp_lo;
};

struct ShadowState {
    uint64_t calls;
    uint64_t divergences;
    uint64_t skipped;
    uint32_t escapes;
    uint32_t escapes_native;
    ShadowDivergence records[SHADOW_RECORD_CAP];
    int nrecords;
    ShadowDetail detail;
};

extern ShadowState g_shadow;

// ---- shadow_diff.cpp ----

int overlay_loader_get_diff_mode();

// ---- library_loading.cpp ----

// Replaces the loader's last message.
void overlay_loader_log_message(const char* text);
// Libraries loaded.
uint32_t overlay_loader_library_count();

// ---- loader_diagnostics.cpp: the dispatch probe ----

// Outcomes of a probed dispatch.
enum ProbeOutcome : int {
    PROBE_UNDECIDED = -1,
    PROBE_NO_CANDIDATE = 0,
    PROBE_VALIDATION_FAILED = 1,
    PROBE_NATIVE_CALL = 2,
    PROBE_DEVICE_TOUCH = 3,
    PROBE_WOULD_RUN = 4,
    PROBE_SHADOW_HELD = 5,
};

extern uint32_t g_probe_addr;
// 1 when the probe is armed for this physical address.
inline bool overlay_probe_armed(uint32_t phys) { return g_probe_addr != 0 && g_probe_addr == phys; }
// The results of one probed dispatch (candidate index -1 when none was looked at).
void overlay_probe_record(int ci, int matched, int outcome);
