/*
 * Stores a small picture of the current display beside a savestate slot and reads it back. A
 * capture samples the GPU display at evenly spaced points, puts a 12-byte header of magic, width
 * and height in front, and replaces the file atomically. A read accepts a file only when that
 * header matches the fixed thumbnail size. Both directions share the path builder and the
 * little-endian word helpers, so the format does not depend on the host's byte order.
 */
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include "gpu/gpu.h"
#include "platform/platform.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t OPAQUE_ALPHA = 0xFF000000u;
constexpr int DEFAULT_VISIBLE_W = 320;
constexpr int DEFAULT_VISIBLE_H = 240;
constexpr size_t THUMB_HEADER_BYTES = 12;
constexpr size_t THUMB_PIXELS = THUMB_WIDTH * THUMB_HEIGHT;

void put_u32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get_u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

void sample_display(std::vector<uint8_t>& file)
{
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    uint32_t w = info.width > 0 ? static_cast<uint32_t>(info.width) : DEFAULT_VISIBLE_W;
    uint32_t h = info.height > 0 ? static_cast<uint32_t>(info.height) : DEFAULT_VISIBLE_H;
    uint8_t* p = file.data() + THUMB_HEADER_BYTES;
    for (uint32_t y = 0; y < THUMB_HEIGHT; ++y)
        for (uint32_t x = 0; x < THUMB_WIDTH; ++x, p += 4) {
            // Scaling by x * w / THUMB_WIDTH maps the columns onto 0 to w - 1, so the last sample
            // stays inside the display. A disabled display is stored as solid black.
            uint32_t argb = info.disabled ? OPAQUE_ALPHA
                                          : gpu_display_pixel_argb(&info, x * w / THUMB_WIDTH, y * h / THUMB_HEIGHT);
            put_u32(p, argb | OPAQUE_ALPHA);
        }
}

} // namespace

int savestate_thumb_path(int slot, char* buffer, int capacity)
{
    if (!savestate_slot_path(slot, buffer, capacity))
        return 0;
    size_t n = std::strlen(buffer);
    const char* ext = ".thumb";
    // The last four characters of the slot path make way for ".thumb". A 20-character path needs
    // 20 - 4 + 6 + 1 = 23 bytes, terminator included.
    if (n < 4 || n - 4 + std::strlen(ext) + 1 > static_cast<size_t>(capacity))
        return 0;
    std::strcpy(buffer + n - 4, ext);
    return 1;
}

int savestate_capture_thumb(int slot)
{
    char path[640];
    if (!savestate_thumb_path(slot, path, sizeof path))
        return 0;
    std::vector<uint8_t> file(THUMB_FILE_BYTES);
    put_u32(file.data(), THUMB_MAGIC);
    put_u32(file.data() + 4, THUMB_WIDTH);
    put_u32(file.data() + 8, THUMB_HEIGHT);
    sample_display(file);
    return platform::atomic_replace_bytes(path, file.data(), file.size()) ? 1 : 0;
}

int savestate_read_thumb(int slot, uint32_t* pixels, int width, int height)
{
    char path[640];
    if (width != THUMB_WIDTH || height != THUMB_HEIGHT || !pixels || !savestate_thumb_path(slot, path, sizeof path))
        return 0;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    std::vector<uint8_t> file(THUMB_FILE_BYTES);
    // A short file fails here, before the caller's pixels are touched.
    bool ok = std::fread(file.data(), 1, file.size(), f) == file.size();
    std::fclose(f);
    if (!ok || get_u32(file.data()) != THUMB_MAGIC || get_u32(file.data() + 4) != THUMB_WIDTH ||
        get_u32(file.data() + 8) != THUMB_HEIGHT)
        return 0;
    for (size_t i = 0; i < THUMB_PIXELS; ++i)
        pixels[i] = get_u32(file.data() + THUMB_HEADER_BYTES + 4 * i);
    return 1;
}
