// The native overlay loader's entries in the layers below: candidates, code writes, shadow
// fix-ups at escapes and thread switches and the fingerprint log (core), the capture of code
// moved by DMA (devices), the capture tick, the provider poll and the counters (front end).
#include "core/extension_hooks.h"
#include "devices/devices.h"
#include "frontend/frontend.h"
#include "overlays/overlays.h"

namespace {

// The active provider's poll, if it has one.
void (*provider_poll())()
{
    const CodeProvider* provider = code_provider_active();
    return provider ? provider->poll : nullptr;
}

} // namespace

void overlays_register_hooks()
{
    g_overlay_status_hooks = {
        .autocapture_tick = overlay_autocapture_tick,
        .provider_poll = provider_poll,
        .get_counters = overlay_loader_get_counters,
        .take_hot_native = overlay_loader_take_hot_native,
        .get_shadow_summary = overlay_loader_get_shadow_summary,
        .autocapture_get_status = overlay_autocapture_get_status,
        .capture_count = overlay_capture_count,
        .get_load_timing = overlay_loader_get_load_timing,
        .get_ci_skip_diag = overlay_loader_get_ci_skip_diag,
    };
    dma_register_capture(overlay_capture_before_dma, overlay_capture_on_dma);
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
