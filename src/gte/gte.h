// Geometry coprocessor (GTE), geometry correction and precision shadows: public interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/cpu_state.h"
#include "core/device_hooks.h"

namespace Corvantis::GTE {

// The unpacked register file one command works on.
struct GTEState {
    int16_t V0[3], V1[3], V2[3];
    uint32_t SXY0, SXY1, SXY2, SXYP;
    uint16_t SZ0, SZ1, SZ2, SZ3;
    uint32_t RGBC;
    uint32_t RGB0, RGB1, RGB2;
    int16_t RT[9];
    int32_t TRX, TRY, TRZ;
    int16_t L[9];
    int32_t RBK, GBK, BBK;
    int16_t LR[9];
    int32_t RFC, GFC, BFC;
    int32_t OFX, OFY;
    uint16_t H;
    int16_t DQA;
    int32_t DQB;
    int16_t ZSF3, ZSF4;
    int16_t IR0, IR1, IR2, IR3;
    int32_t MAC0, MAC1, MAC2, MAC3;
    uint16_t OTZ;
    uint32_t LZCS;
    uint32_t LZCR;
    uint32_t FLAG;
};

// ---- gte_registers.cpp: transfers on an unpacked record ----

void gte_mtc2(GTEState* s, unsigned char n, uint32_t value);
uint32_t gte_mfc2(GTEState* s, unsigned char n);
void gte_ctc2(GTEState* s, unsigned char n, uint32_t value);
uint32_t gte_cfc2(GTEState* s, unsigned char n);

// ---- gte_commands.cpp: commands on an unpacked record ----

void gte_rtps_internal(GTEState* s, short* vector, bool depth_cue, unsigned command);
void gte_nclip(GTEState* s, unsigned command);
void gte_mvmva(GTEState* s, unsigned command);
void gte_op(GTEState* s, unsigned command);
void gte_gpf(GTEState* s, unsigned command);
void gte_gpl(GTEState* s, unsigned command);
// Complete commands with their own FLAG reset and error bit.
void gte_rtps(GTEState* s, unsigned command);
void gte_rtpt(GTEState* s, unsigned command);
void gte_avsz3(GTEState* s, unsigned command);
void gte_avsz4(GTEState* s, unsigned command);
void gte_sqr(GTEState* s, unsigned command);

// ---- gte_lighting.cpp: lighting and colour commands ----

void gte_ncs_internal(GTEState* s, short* vector, unsigned command);
void gte_nccs_internal(GTEState* s, short* vector, unsigned command);
void gte_ncds_internal(GTEState* s, short* vector, unsigned command);
void gte_ncct(GTEState* s, unsigned command);
void gte_ncdt(GTEState* s, unsigned command);
void gte_dpcs(GTEState* s, unsigned command);
void gte_dpct(GTEState* s, unsigned command);
void gte_dpcl(GTEState* s, unsigned command);
void gte_intpl(GTEState* s, unsigned command);
// Complete commands with their own FLAG reset and error bit.
void gte_ncs(GTEState* s, unsigned command);
void gte_nct(GTEState* s, unsigned command);
void gte_nccs(GTEState* s, unsigned command);
void gte_ncds(GTEState* s, unsigned command);
void gte_cdp(GTEState* s, unsigned command);
void gte_cc(GTEState* s, unsigned command);

} // namespace Corvantis::GTE

// ---- gte_registers.cpp: register file in CPUState ----

// MFC2/SWC2 value of data register n (low 8 bits of n count).
uint32_t gte_read_data(CPUState* cpu, unsigned n);
// CFC2 value of control register n.
uint32_t gte_read_ctrl(CPUState* cpu, unsigned n);
// MTC2/LWC2 write with the register's side effects.
void gte_write_data(CPUState* cpu, unsigned n, uint32_t value);
// CTC2 write.
void gte_write_ctrl(CPUState* cpu, unsigned n, uint32_t value);
// Brings every register word to its canonical form and invalidates the precision timeline.
void gte_canonicalize_cpu_state(CPUState* cpu);

// ---- gte_commands.cpp: command execution ----

// Runs one command word; returns the new GTE ready cycle.
uint64_t gte_execute(CPUState* cpu, uint32_t command);
void gte_nclip_precise_stats(uint64_t* hits, uint64_t* fallbacks, uint64_t* disagreements);
int gte_nclip_precise_bltz(uint32_t value);

// ---- gte_widescreen.cpp: widescreen projection and sky-dome adjustment ----

struct DomeProbeEntry {
    uint32_t site;
    uint32_t count;
    uint32_t max_sz;
};

void gte_set_display_aspect(int w, int h);
void gte_ws_set_far_threshold(int threshold);
int gte_ws_get_far_threshold();
int gte_ws_set_suppress(int on);
void gte_ws_get_sz_stats(int* min, int* max, int* count, int* far);
void gte_ws_set_dome_expand(int on, int w, int h);
void gte_ws_configure_dome_sites(const uint32_t* sites, int count);
void gte_dome_probe(int on, int threshold);
int gte_dome_probe_dump(uint32_t* sites, uint32_t* counts, uint32_t* max_sz, int n);

// ---- geometry_correction.cpp: correction cache, precision timeline, replay sandbox ----

void gte_geometry_correction_set(int on);
int gte_geometry_correction_enabled();
uint32_t gte_geometry_correction_hits();
void gte_geometry_correction_stats(uint32_t* lookups, uint32_t* hits, uint32_t* unrecoverable,
                                   uint32_t* ambiguous);
int gte_geometry_correction_lookup(uint32_t word, int32_t* x, int32_t* y);

void gte_precision_timeline_invalidate();
void gte_precision_speculative_begin();
void gte_precision_speculative_end();
void gte_precision_tracking_set(int on);
void gte_precision_store_word(uint32_t address, uint32_t reg);
int gte_precision_load_word(uint32_t address, uint32_t word, int32_t* x, int32_t* y,
                            uint16_t* depth);
void gte_precision_invalidate_word();
int gte_replay_side_effects_begin();
void gte_replay_side_effects_end();

// Debug accessors that report nothing.
uint64_t gte_get_exec_count();
uint32_t gte_rtp_ring_total();
uint32_t gte_latch_total();
uint32_t gte_intpl_ring_total();
int gte_rtp_ring_dump_json(char* buffer, size_t size, ...);
int gte_intpl_ring_dump_json(char* buffer, size_t size, ...);
int gte_latch_dump_json(char* buffer, size_t size, ...);
int gte_fstat_dump_json(char* buffer, size_t size, ...);

// ---- pgxp.cpp: precision shadows ----

struct PgxpShadow {
    int32_t x;
    int32_t y;
    uint16_t depth;
    uint16_t flags;
    uint32_t value;
    uint32_t generation;
};
static_assert(sizeof(PgxpShadow) == 20);

struct PgxpStats {
    uint64_t lookups;
    uint64_t dataflow_hit;
    uint64_t fallback_hit;
    uint64_t native;
    uint64_t value_mismatch;
    uint64_t trunc_reject;
    uint64_t tolerance_reject;
    uint64_t w_valid;
    uint64_t produced;
    uint64_t swc2_stores;
};

void pgxp_set_enabled(int on);
int pgxp_enabled();
int pgxp_set_cpu_mode(int on);
int pgxp_cpu_mode();
void pgxp_set_tolerance(float tolerance);
float pgxp_tolerance();
void pgxp_invalidate_all();
int pgxp_suppress_begin();
int pgxp_suppress_end();
void pgxp_get_stats(PgxpStats* out);

void pgxp_gte_push_sxy(int32_t x, int32_t y, int sz3, uint32_t sxy);
void pgxp_gte_reg_written(unsigned n, uint32_t value);
void pgxp_store_gte_reg(uint32_t address, unsigned n);
int pgxp_get_gte_sxy(unsigned i, int32_t* x, int32_t* y);
int pgxp_get_gte_sxy_checked(unsigned i, uint32_t word, int check, int32_t* x, int32_t* y);

// The precision hooks below do nothing while psx_pgxp_on() (core/device_hooks.h) is false.

void psx_pgxp_load(CPUState* cpu, uint32_t instruction, uint32_t address, uint32_t value);
void psx_pgxp_store(CPUState* cpu, uint32_t instruction, uint32_t address, uint32_t value);
void psx_pgxp_cop2(CPUState* cpu, uint32_t instruction, uint32_t value, uint32_t address);

int pgxp_get_precise_vertex(uint32_t address, uint32_t word, int ix, int iy, int32_t* x,
                            int32_t* y, uint16_t* depth);
int pgxp_load_precise_word(uint32_t address, uint32_t word, int32_t* x, int32_t* y,
                           uint16_t* depth);

// Test hooks.
void pgxp_test_seed_gte_sxy(unsigned i, uint32_t word, int32_t x, int32_t y, int depth,
                            int current);
void pgxp_test_get_gte_sxy(unsigned i, uint32_t* word, int32_t* x, int32_t* y, uint16_t* depth,
                           char* ok);
uint32_t pgxp_test_generation();
void pgxp_test_set_generation(int generation);
uint32_t pgxp_test_suppress_depth();
int pgxp_test_active();

// ---- pgxp_cpu.cpp: precision shadows through CPU arithmetic ----

void psx_pgxp_alu(CPUState* cpu, uint32_t instruction, uint32_t result, uint32_t a, uint32_t b);
void psx_pgxp_muldiv(CPUState* cpu, uint32_t instruction, uint32_t hi, uint32_t lo,
                     uint32_t rs_value, uint32_t rt_value);

// ---- the core's hooks (hooks.cpp) ----

// Fills the core's entries for the GTE (start-up).
void gte_register_hooks();

// ---- the GPU's services to the GTE (hooks.cpp) ----

struct GteGpuHooks {
    // Non-zero when the current frame is presented as plain 4:3 (every widening suspended).
    int (*ws_present_native_43)();
    // Non-zero when precise NCLIP is configured and the widened view is in force.
    int (*ws_precise_nclip_enabled)();
    // Adds n perspective projections to the current frame's tally.
    void (*ws_note_gte_project)(unsigned n);
    // The geometry correction was switched: the GPU derives its precise-vertex use again.
    void (*pgxp_rederive_enable)();
};

// Filled by the GPU at start-up; until then: no widening, no tally, nothing to derive.
extern GteGpuHooks g_gte_gpu_hooks;
