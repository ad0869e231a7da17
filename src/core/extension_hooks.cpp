// The extensions' entries in the core, as an absent extension answers until one registers.
#include "core/extension_hooks.h"

// Points every entry of the three hook tables at a function that does nothing or answers 0, so
// core code can call through a table without a null test. The tables are writable globals, so
// registration can replace these entries later; an entry left out of an initializer here would be
// null.
bool g_overlay_loader_on = false;

namespace {

int no_candidate(uint32_t) { return 0; }
int not_run(CPUState*, uint32_t) { return 0; }
void nothing() {}
void no_check(uint32_t, uint32_t) {}
void no_fixup(uint64_t, uint32_t) {}
int no_bail() { return 0; }
int fp_off() { return 0; }
// Leaves the snapshot buffer unwritten, so its words mean nothing while fp_enabled answers 0.
void no_snap(uint32_t*, const CPUState*) {}
uint32_t no_log(uint32_t, const uint32_t*, const CPUState*, int) { return 0; }
void no_dispatch_note(uint32_t) {}
void no_entry(CPUState*, uint32_t) {}
void no_xlate(CPUState&, uint32_t) {}
void no_patch(uint32_t, int, unsigned char*, uint32_t) {}
void no_upload(int, int, int, int) {}

} // namespace

OverlayHooks g_overlay_hooks = {
    .is_candidate = no_candidate,
    .dispatch = not_run,
    .call_native = not_run,
    .note_code_write = nothing,
    .active_write_check = no_check,
    .resync_validation_after_restore = nothing,
    .shadow_escape_fixup = no_fixup,
    .shadow_scheduler_escape_fixup = nothing,
    .shadow_native_thread_switch_bail = no_bail,
    .fp_enabled = fp_off,
    .regs_snap = no_snap,
    .fp_log = no_log,
};

ModHooks g_mod_hooks = {
    .on_dispatch = no_dispatch_note,
    .function_entry = no_entry,
    .on_vblank = nothing,
    .patch_disc_sector = no_patch,
    .on_savestate_loaded = nothing,
};

XlateHooks g_xlate_hooks = {.on_dispatch = no_xlate, .vram_upload = no_upload};
