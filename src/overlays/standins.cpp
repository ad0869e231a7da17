#include "overlays/overlays.h"
#include <initializer_list>


namespace {
template <class T> void put(T* out, T value)
{
    if (out) *out = value;
}
void put_text(char* out, int cap)
{
    if (out && cap > 0) out[0] = '\0';
}
}

// Stand-in for the loader status: inactive, everything zero and empty.
void overlay_loader_get_status(int* active, int* valid, int* examined, char* dir, int dir_cap, char* game,
                               int game_cap, uint32_t*, int, int* regions_n, uint32_t* last_crc, int* load_tried)
{
    put(active, 0);
    put(valid, 0);
    put(examined, 0);
    put_text(dir, dir_cap);
    put_text(game, game_cap);
    put(regions_n, 0);
    put(last_crc, 0u);
    put(load_tried, 0);
}
// Stand-in for the degraded compile reason: not degraded.
const char* autocompile_degraded_reason() { return nullptr; }

// Stand-in for the overlay capture before a DMA (capture off).
void overlay_capture_before_dma(uint32_t, uint32_t) {}
// Stand-in for the overlay capture after a DMA (capture off).
void overlay_capture_on_dma(uint32_t, uint32_t, const uint8_t*) {}
// Stand-in for the cycle-flush hook: none.
void (*g_overlay_flush_pending_cycles)(uint32_t, uint32_t) = nullptr;
// Stand-in for the shadow comparison's I/O watch.
int g_shadow_mmio_watch = 0;

// Stand-in for the native call-unit depth.
int32_t g_call_unit_depth = 0;
// Stand-in for the escape fix-up: no shadow work runs.
void overlay_loader_shadow_escape_fixup(uint64_t, uint32_t) {}
// Stand-in for the scheduler-escape fix-up: no shadow work runs.
void overlay_loader_shadow_scheduler_escape_fixup() {}
// Stand-in for the thread-switch bail request: never.
int overlay_loader_shadow_native_thread_switch_bail() { return 0; }
namespace {
int provider_none() { return 0; }
const CodeProvider s_standin_provider{"gcc", provider_none, provider_none, provider_none, nullptr};
}  // namespace

// Stand-in for the active code provider: nothing configured, no poll operation.
const CodeProvider* code_provider_active() { return &s_standin_provider; }
// Stand-in for the automatic capture's vblank step.
void overlay_autocapture_tick() {}
// Stand-in for the capture status: off, nothing captured.
void overlay_autocapture_get_status(uint32_t* enabled, uint32_t* triggers, uint64_t* last_dispatch_delta)
{
    put(enabled, 0u);
    put(triggers, 0u);
    put(last_dispatch_delta, uint64_t{0});
}
// Stand-in for the captured-overlay count: none.
unsigned overlay_capture_count() { return 0; }
// Stand-in for the load timing: no loads.
void overlay_loader_get_load_timing(uint64_t* total, uint64_t* maximum, uint64_t* last)
{
    put(total, uint64_t{0});
    put(maximum, uint64_t{0});
    put(last, uint64_t{0});
}
// Stand-in for the shadow-execution totals: none.
void overlay_loader_get_shadow_summary(uint64_t* runs, uint64_t* divergences, uint32_t* first_divergent)
{
    put(runs, uint64_t{0});
    put(divergences, uint64_t{0});
    put(first_divergent, 0u);
}
// Stand-in for the hot native entry: counting off.
void overlay_loader_take_hot_native(uint32_t* address, uint64_t* count)
{
    put(address, 0u);
    put(count, uint64_t{0});
}
// Stand-in for forgetting the lazy loader's misses: no lazy loader, nothing remembered.
void overlay_loader_clear_lazy_miss() {}
// Stand-in for the call-skip counters: no native call was ever skipped.
void overlay_loader_get_ci_skip_diag(uint64_t* unit, uint64_t* suppressed, uint64_t* none, uint64_t* sr,
                                     uint64_t* delivered, uint64_t* entered)
{
    for (uint64_t* p : {unit, suppressed, none, sr, delivered, entered})
        put(p, uint64_t{0});
}
