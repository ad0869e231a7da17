#include "overlays/overlays.h"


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

// Stand-in for the shadow comparison's I/O watch.
int g_shadow_mmio_watch = 0;

// Stand-in for the hot native entry: counting off.
void overlay_loader_take_hot_native(uint32_t* address, uint64_t* count)
{
    put(address, 0u);
    put(count, uint64_t{0});
}
