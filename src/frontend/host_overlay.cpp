// The on-screen overlay (images drawn over the picture) and the master volume.
#include "frontend/frontend.h"
#include "frontend/host_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/savestate_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kVolumeMax = 100;
constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;
// The rewind band is drawn at its own height while it is small against the target.
constexpr int kBandFullHeightLimit = 3840;
constexpr int kBandReferenceHeight = 480;
constexpr int kBytesPerPixel = 4;

// Kept within 0 to 100 by both functions that change it.
int s_volume = kVolumeMax;
SDL_Renderer* s_sdl_ren = nullptr;

struct OverlayTexture {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};
// Each image has its own texture, so drawing both in one frame does not recreate a texture for
// every change of size.
OverlayTexture s_ssm;
OverlayTexture s_rewind;

void clear_image(void** pixels, int* w, int* h)
{
    if (pixels) *pixels = nullptr;
    if (w) *w = 0;
    if (h) *h = 0;
}

// Reuses the texture while the size stays the same. After a failed creation the pointer is null,
// so the next draw tries again.
bool ensure_texture(SDL_Renderer* renderer, OverlayTexture& t, int w, int h)
{
    if (t.texture && (t.w != w || t.h != h)) {
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!t.texture)
            return false;
        t.w = w;
        t.h = h;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    return true;
}

void draw_image(SDL_Renderer* renderer, OverlayTexture& t, const void* pixels, int w, int h, int y, int dw, int dh)
{
    if (!pixels || w <= 0 || h <= 0 || !ensure_texture(renderer, t, w, h))
        return;
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t.texture, nullptr, &dst, &pitch) == 0) {
        const size_t row = static_cast<size_t>(w) * kBytesPerPixel;
        // Copied row by row because the locked texture's pitch may be larger than w * 4, while the
        // source rows are tightly packed.
        for (int r = 0; r < h; ++r)
            std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(r) * pitch,
                        static_cast<const uint8_t*>(pixels) + r * row, row);
        SDL_UnlockTexture(t.texture);
    }
    // A target width or height of 0 or less falls back to the image's own size.
    SDL_Rect rect{0, y, dw > 0 ? dw : w, dh > 0 ? dh : h};
    SDL_RenderCopy(renderer, t.texture, nullptr, &rect);
}

void target_size(SDL_Renderer* renderer, int* w, int* h)
{
    // SDL reports 0 by 0 when no logical size is set; the output size is asked next, and the fixed
    // fallback comes last.
    SDL_RenderGetLogicalSize(renderer, w, h);
    if ((*w <= 0 || *h <= 0) && SDL_GetRendererOutputSize(renderer, w, h) != 0)
        *w = *h = 0;
    if (*w <= 0)
        *w = kFallbackWidth;
    if (*h <= 0)
        *h = kFallbackHeight;
}

}  // namespace

// Notices and status text are dropped here, so callers may push them at any time and may pass a
// null status.
void host_osd_push(const char*, int) {}
void host_osd_set_status(const char*) {}
void host_osd_show_volume() {}
void host_osd_present_done() {}

int host_osd_image(void** pixels, int* w, int* h)
{
    // The outputs are cleared as well as returning 0, so a caller that ignores the result finds no
    // image. Each pointer may be null.
    clear_image(pixels, w, h);
    return 0;
}

int host_osd_volume_image(void** pixels, int* w, int* h)
{
    clear_image(pixels, w, h);
    return 0;
}

int host_osd_needs_present() { return psx_rewind_needs_present() || psx_savestate_menu_needs_present() ? 1 : 0; }

int host_volume_get() { return s_volume; }

int host_volume_set(int v)
{
    s_volume = std::clamp(v, 0, kVolumeMax);
    return 0;
}

// Steps stop at the ends: 98 + 5 gives 100.
void host_volume_adjust(int delta) { s_volume = std::clamp(s_volume + delta, 0, kVolumeMax); }

void host_osd_draw_sdl(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    s_sdl_ren = renderer;
    int tw = 0, th = 0;
    target_size(renderer, &tw, &th);
    void* pixels = nullptr;
    int w = 0, h = 0;
    if (psx_rewind_overlay_image(&pixels, &w, &h) && pixels && w > 0 && h > 0) {
        // Scales the band with the target height relative to 480 lines: an image 60 high stays 60
        // on a 480-line target and becomes 1080 * 60 / 480 = 135 on 1080 lines.
        const int band = th * h < kBandFullHeightLimit ? h : th * h / kBandReferenceHeight;
        // A slide of 0 puts the band's top at the lower edge, out of sight; a slide of 1 shows the
        // whole band.
        const int y = th - static_cast<int>(std::lround(band * psx_rewind_slide()));
        draw_image(renderer, s_rewind, pixels, w, h, y, tw, band);
    }
    // Drawn last and stretched over the whole target, so the menu lies on top of the rewind band.
    if (psx_savestate_menu_overlay_image(&pixels, &w, &h) && pixels && w > 0 && h > 0)
        draw_image(renderer, s_ssm, pixels, w, h, 0, tw, th);
}
