// Memory-card files: the summary of a card file, then the file bound to a slot and read
// back sector by sector. The first input byte picks the file: 0 takes the rest as the
// whole file (any size); otherwise the rest overlays the start of a formatted card,
// where the header and directory frames are.
#include "devices/devices.h"
#include "fuzz_support.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 2 * MEMCARD_IMAGE_BYTES) return 0;
    static std::vector<uint8_t> formatted = [] {
        std::vector<uint8_t> image(MEMCARD_IMAGE_BYTES);
        memcard_format(image.data());
        return image;
    }();
    std::string path;
    if (data[0] == 0) {
        path = fuzz::write_file("cards/card1.mcd", data + 1, size - 1);
    } else {
        std::vector<uint8_t> image = formatted;
        std::copy(data + 1, data + std::min<size_t>(size, image.size() + 1), image.begin());
        path = fuzz::write_file("cards/card1.mcd", image.data(), image.size());
    }
    MemcardSummary summary{};
    memcard_summary_path(path.c_str(), &summary);

    static const std::string dir = (fuzz::scratch_dir() / "cards").string();
    memcard_init_slots(dir.c_str(), nullptr);
    uint8_t sector[128];
    for (uint32_t s : {0u, 1u, 15u, 63u, 1023u, 1024u, 0xFFFFFFFFu}) memcard_read_sector(0, s, sector);
    std::vector<uint8_t> image(MEMCARD_IMAGE_BYTES);
    memcard_export_raw(0, image.data());
    memcard_debug_read_buffer(0, MEMCARD_IMAGE_BYTES - 16, 64, image.data());
    const char* bound = nullptr;
    uint8_t two[2];
    int present = 0, dirty = 0;
    memcard_debug_info(0, &bound, two, &present, &dirty);
    return 0;
}
