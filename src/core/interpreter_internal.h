// Internal: what the instruction executor, the RAM-code run loop and the mixed-mode calls
// share inside the runtime.
#pragma once

#include "core/core.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace interp {

constexpr uint32_t PHYS_MASK = 0x1FFFFFFF;
constexpr uint32_t RAM_FOLD = 0x1FFFFF;
constexpr uint32_t REG_V0 = 2;
constexpr uint32_t REG_A0 = 4;
constexpr uint32_t REG_S0 = 16;
constexpr uint32_t REG_S3 = 19;
constexpr uint32_t REG_SP = 29;
constexpr uint32_t REG_RA = 31;
// EPC of an exception delivered with no valid resume PC.
constexpr uint32_t EXCEPTION_SENTINEL = 0x80000048;

inline bool low_match(uint32_t a, uint32_t b) { return ((a ^ b) & PHYS_MASK) == 0; }

} // namespace interp

// ---- interpreter.cpp ----

// The last instruction the executor refused.
extern int g_unsupported_seen;
extern uint32_t g_unsupported_pc;
extern uint32_t g_unsupported_insn;
extern const char* g_unsupported_reason;
extern uint64_t g_dirty_ram_aborts;

// Step masks by role: 1 rs, 2 rt, 4 rd, 8 r31.
extern const std::array<uint8_t, 64> special_roles;
extern const std::array<uint8_t, 64> op_roles;

// The general-register mask an instruction's clock step names.
uint32_t interp_step_mask(uint32_t word);
// One instruction without / with the architectural load delay of ROM and kernel code.
// 0: go on at *next; 1: the pc field holds the next PC (0 for none).
int exec_one_fetched_inner(CPUState* ctx, uint32_t pc, uint32_t word, uint32_t* next);
int exec_one_fetched(CPUState* ctx, uint32_t pc, uint32_t word, uint32_t* next);
// Runs the delay slot at a; 1 when an address error there redirected the guest, so the
// branch must not take effect.
int exec_delay_slot(CPUState* ctx, uint32_t a);
// The little-endian word at a RAM offset (folded to 2 MB).
inline uint32_t fetch_word(uint32_t offset)
{
    uint32_t v;
    std::memcpy(&v, g_psx_ram + (offset & interp::RAM_FOLD & ~3u), 4);
    return v;
}

// ---- widescreen_hooks.cpp ----

// The backdrop hook of ADDU, OR, ADDI and ADDIU: 1 when it wrote the widened value (the
// instruction is complete), 0 to execute it normally.
int ws_backdrop_hook(CPUState* ctx, uint32_t pc, uint32_t w);
// The results of instructions at widescreen sites; plain where no site applies.
uint32_t ws_addi_result(uint32_t pc, uint32_t w, uint32_t s);
uint32_t ws_slti_result(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t s, uint32_t plain);
uint32_t ws_sltiu_result(uint32_t pc, uint32_t w, uint32_t s, uint32_t plain);
uint32_t ws_lui_result(uint32_t pc, uint32_t w, uint32_t plain);
uint32_t ws_negsub_result(uint32_t pc, uint32_t t, uint32_t plain);
uint32_t ws_slt_result(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t plain);
uint32_t ws_sltu_result(uint32_t pc, uint32_t w, uint32_t plain);
bool ws_bltz_taken(uint32_t pc, uint32_t s);
uint32_t ws_lw_result(uint32_t pc, uint32_t loaded);
// The half an SH stores.
uint32_t ws_sh_value(uint32_t pc, uint32_t t);

// ---- ram_code_run.cpp ----

extern uint64_t g_dirty_ram_insns_run;
extern uint64_t g_dirty_ram_blocks_run;
extern uint64_t g_async_rfe_fire_count;

// One re-entry site's per-frame event counts.
struct SiteHistoryEntry {
    uint32_t frame;
    uint32_t count;
    uint64_t cycle;
};
struct SiteRecord {
    SiteHistoryEntry history[32];
    uint64_t entries;
    uint32_t cur_count;
    uint32_t cur_frame;
    uint32_t max_per_frame;
};
extern SiteRecord g_site_interp;
extern SiteRecord g_site_dd954;
extern SiteRecord g_site_dd264;
void site_count(SiteRecord& site);

// Interrupt check at x on the interpreter's behalf (skipped when already checked at this
// cycle and PC), with the safe resume PC and site set around it.
void dirty_ram_boundary_check(CPUState* ctx, uint32_t x, int site);
// Marks an interrupt check made now on the interpreter's behalf (restarts the pump gap).
void dirty_ram_note_irq_pump();

// ---- mixed_calls.cpp ----

// JAL/JALR after the link write and the delay slot: runs or arranges the call.
int interp_mixed_call(CPUState* ctx, uint32_t call_pc, uint32_t target, uint32_t link_reg, bool jalr,
                      uint32_t* next);
// An intact game routine entered natively, without the site count and host-stack limit.
int interp_enter_native(CPUState* ctx, uint32_t target);

// ---- game_start.cpp ----

// Game-start test for a dispatched PC.
void game_start_test(CPUState* ctx, uint32_t pc);
