#include "overlays/overlays.h"
#include "overlays/library_loading.h"
#include "platform/platform.h"

#include <string>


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
// Stand-in for the hot native entry: counting off.
void overlay_loader_take_hot_native(uint32_t* address, uint64_t* count)
{
    put(address, 0u);
    put(count, uint64_t{0});
}

struct PreparedPublication {
    std::string path;
    void* module;
};
// Stand-in for preparing a published library: opened when the file loads.
PreparedPublication* overlay_loader_prepare_published(const char* path)
{
    void* module = path ? platform::dynlib_open(path) : nullptr;
    return module ? new PreparedPublication{path, module} : nullptr;
}
// Stand-in for committing a published library: registered through the loader.
int overlay_loader_commit_published(PreparedPublication* prepared)
{
    if (!prepared) return 0;
    int registered = load_one_dll(prepared->path.c_str(), prepared->module);
    delete prepared;
    return registered > 0 ? 1 : 0;
}
// Stand-in for discarding a prepared library.
void overlay_loader_discard_prepared(PreparedPublication* prepared)
{
    if (!prepared) return;
    platform::dynlib_close(prepared->module);
    delete prepared;
}
// Stand-in for the cache rescan: the cache index is not built yet.
void overlay_loader_rescan() {}

namespace {
int s_irq_suppress = 0;
uint32_t s_irq_rate = 0;
}  // namespace
// Stand-in for the native interrupt-check suppression switch: stored only.
int overlay_loader_set_irq_suppress(int on, uint32_t rate)
{
    s_irq_rate = rate;
    return s_irq_suppress = on != 0;
}
// Stand-in for reading the suppression switch: nothing suppressed.
void overlay_loader_get_irq_suppress(int* on, uint32_t* rate, uint64_t* suppressed)
{
    put(on, s_irq_suppress);
    put(rate, s_irq_rate);
    put(suppressed, uint64_t{0});
}
