#include "overlays/overlays.h"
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
// Stand-in for the degraded compile reason: not degraded.
const char* autocompile_degraded_reason() { return nullptr; }

// Stand-in for the shadow comparison's I/O watch.
int g_shadow_mmio_watch = 0;

// Stand-in for the escape fix-up: no shadow work runs; the interrupt deferral is undone.
void overlay_loader_shadow_escape_fixup(uint64_t epoch, uint32_t status) { overlay_irq_defer_escape_fixup(epoch, status); }
// Stand-in for the scheduler-escape fix-up: no shadow work runs; the interrupt deferral is undone.
void overlay_loader_shadow_scheduler_escape_fixup() { overlay_irq_defer_escape_fixup(0, 0); }
// Stand-in for the thread-switch bail request: never.
int overlay_loader_shadow_native_thread_switch_bail() { return 0; }
namespace {
int provider_none() { return 0; }
const CodeProvider s_standin_provider{"gcc", provider_none, provider_none, provider_none, nullptr};
}  // namespace

// Stand-in for the active code provider: nothing configured, no poll operation.
const CodeProvider* code_provider_active() { return &s_standin_provider; }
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
// Stand-in for the tier resolution: the gcc tier when its tool chain exists, else tcc.
int overlay_backend_resolve(const char*, int gcc_toolchain) { return gcc_toolchain ? 1 : 3; }
// Stand-in for the tier names.
const char* overlay_backend_name(int code)
{
    return code == 1 ? "gcc" : code == 3 ? "tcc" : code == 4 ? "auto-no-gcc" : "auto";
}
// Stand-in for the tool-chain probe: none found.
int autocompile_toolchain_available() { return 0; }
// Stand-in for the provider set-up: the provider stays as it is.
void code_provider_init(const char*, int) {}
// Stand-in for the compile job's paths.
void autocompile_set_cache_paths(const char*, const char*) {}
// Stand-in for the compile job's command.
void autocompile_configure(const char*, const char*) {}
// Stand-in for the default compile command: none can be built.
std::string overlay_default_compile_command(const char*, const std::string&, const std::string&, const char*)
{
    return {};
}
