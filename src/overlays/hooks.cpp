// The native overlay loader's entries in the core: candidates, code writes, shadow fix-ups at
// escapes and thread switches, and the fingerprint log.
#include "core/extension_hooks.h"
#include "overlays/overlays.h"

void overlays_register_hooks()
{
    g_overlay_hooks = {
        .is_candidate = overlay_loader_is_candidate,
        .dispatch = overlay_loader_dispatch,
        .call_native = overlay_loader_call_native,
        .note_code_write = overlay_loader_note_code_write,
        .active_write_check = overlay_loader_active_write_check,
        .resync_validation_after_restore = overlay_loader_resync_validation_after_restore,
        .shadow_escape_fixup = overlay_loader_shadow_escape_fixup,
        .shadow_scheduler_escape_fixup = overlay_loader_shadow_scheduler_escape_fixup,
        .shadow_native_thread_switch_bail = overlay_loader_shadow_native_thread_switch_bail,
        .fp_enabled = overlay_fp_enabled,
        .regs_snap = overlay_regs_snap,
        .fp_log = overlay_fp_log,
    };
}
