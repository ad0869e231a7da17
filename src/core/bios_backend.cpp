// The active BIOS backend, the dispatcher's state and the entry points that go through it.
#include "core/core.h"

// Null until psx_bios_activate succeeds; until then both dispatch entry points return without
// touching the CPU state.
const BiosBackend* psx_bios_active = nullptr;
// A copy of the active backend's image. While it is zeroed, its missing anchors keep call
// emulation and boot skip off.
BiosImage psx_bios_image = {};
const BiosKernelBody* psx_bios_kernel_bodies = nullptr;
uint32_t psx_bios_kernel_body_count = 0;
int32_t g_psx_dispatch_depth = 0;
int32_t g_psx_call_bail = 0;
uint64_t g_psx_bail_first = 0;
uint64_t g_psx_bail_flattened = 0;
uint64_t g_psx_bail_resolved = 0;
uint64_t g_dispatch_static_hits = 0;
int32_t g_psx_cps_mode = 0;
uint32_t g_psx_recursion_func = 0;
uint32_t g_psx_recent_fn[64] = {};
uint32_t g_psx_recent_fn_i = 0;

namespace {
// The game executable's text image, physical.
constexpr uint32_t GAME_TEXT_LO = 0x00010000;
constexpr uint32_t GAME_TEXT_HI = 0x0014C7FF;
} // namespace

void psx_cps_mark_bios_ctor() { g_psx_cps_mode = 1; }
void psx_cps_mark_game_ctor() { g_psx_cps_mode = 1; }

void psx_dispatch(CPUState* ctx, uint32_t pc)
{
    if (psx_bios_active && psx_bios_active->dispatch)
        psx_bios_active->dispatch(ctx, pc);
}

void psx_dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop_pc)
{
    if (psx_bios_active && psx_bios_active->dispatch_call)
        psx_bios_active->dispatch_call(ctx, pc, stop_pc);
}

int psx_bios_activate(const BiosBackend* backend)
{
    // Refused before any global changes, so a failed activation leaves the previous backend fully
    // in place.
    if (!backend || !backend->image)
        return 0;
    psx_bios_active = backend;
    psx_bios_image = *backend->image;
    psx_bios_kernel_bodies = backend->kernel_bodies;
    psx_bios_kernel_body_count = backend->kernel_body_count;
    // Must follow the image copy, because configure reads the anchors from psx_bios_image. It
    // switches emulation and boot skip off, so a caller wanting either must configure again after
    // activating.
    psx_bios_hle_configure(0, 0);
    return 1;
}

int psx_game_address_in_text(uint32_t a)
{
    // Masking first makes the segment mirrors equal. The upper bound is inclusive: physical
    // 0x0014C7FF is inside, 0x0014C800 is not.
    uint32_t phys = a & psx::PHYS_MASK;
    return phys >= GAME_TEXT_LO && phys <= GAME_TEXT_HI ? 1 : 0;
}

void interp_init() {}
int interp_step(CPUState*) { return 0; }
int interp_run(CPUState*, uint32_t) { return 0; }
int interp_hit_breakpoint() { return 0; }
int interp_break_add(uint32_t) { return -1; }
int interp_break_remove(uint32_t) { return 0; }
void interp_break_clear_all() {}
void interp_trace_enable(int) {}
int interp_trace_count() { return 0; }
uint32_t interp_trace_get(int) { return 0; }
