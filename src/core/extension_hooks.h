// The extensions above the devices as the core reaches them: the native overlay loader, the
// mod runtime and translation. Each fills its table at start-up (its register_hooks, called
// by the program's wiring); until then an entry does what the absent extension would: no
// candidate, nothing to note, no fingerprint log.
#pragma once

#include "core/cpu_state.h"

#include <cstdint>

struct OverlayHooks {
    // 1 when the physical address is the exact entry of a registered native candidate.
    int (*is_candidate)(uint32_t phys);
    // Runs the native candidate for pc; 1 when it ran (pc then holds the next PC).
    int (*dispatch)(CPUState* ctx, uint32_t pc);
    // The interpreter's call into native overlay code; 1 when it ran the target.
    int (*call_native)(CPUState* ctx, uint32_t target);
    // Stores to pages of native overlay code, and the cached validations after a state load.
    void (*note_code_write)();
    void (*active_write_check)(uint32_t offset, uint32_t width);
    void (*resync_validation_after_restore)();
    // Shadow work at escapes and thread switches.
    void (*shadow_escape_fixup)(uint64_t epoch, uint32_t value);
    void (*shadow_scheduler_escape_fixup)();
    int (*shadow_native_thread_switch_bail)();
    // The fingerprint log of native and interpreted runs.
    int (*fp_enabled)();
    void (*regs_snap)(uint32_t* snapshot, const CPUState* cpu);
    uint32_t (*fp_log)(uint32_t address, const uint32_t* before, const CPUState* cpu, int native);
};

// Words of a register snapshot (r0-r31, HI, LO).
constexpr int OVERLAY_FP_SNAPSHOT_WORDS = 34;

extern OverlayHooks g_overlay_hooks;
// Native overlay candidates are on (set by the overlay loader when it marks them active).
extern bool g_overlay_loader_on;

struct ModHooks {
    // Every dispatched PC while a listener is on.
    void (*on_dispatch)(uint32_t pc);
    // The function-entry plugin callbacks registered for pc.
    void (*function_entry)(CPUState* ctx, uint32_t pc);
    // The mod runtime's per-frame hook at the vertical blank.
    void (*on_vblank)();
    // Applies the mod plan's disc writes to one sector in place: raw != 0 for a whole
    // 2,352-byte sector, 0 for 2,048 user-data bytes.
    void (*patch_disc_sector)(uint32_t lba, int raw, unsigned char* data, uint32_t length);
    // A save state was loaded.
    void (*on_savestate_loaded)();
};

extern ModHooks g_mod_hooks;

struct XlateHooks {
    // Every dispatched PC while a listener is on.
    void (*on_dispatch)(CPUState& cpu, uint32_t pc);
    // An upload to VRAM (the translated textures' look at it).
    void (*vram_upload)(int x, int y, int w, int h);
};

extern XlateHooks g_xlate_hooks;
