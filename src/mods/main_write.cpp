#include "core/core.h"
#include "mods/mods.h"

#include <algorithm>

namespace CorvantisV4 {

namespace {

// Physical addresses below 8 MB are the 2 MB of RAM and its three mirrors.
constexpr uint32_t RAM_MIRROR_END = 0x800000;
constexpr uint32_t RAM_SIZE = 0x200000;

void store_bytes(uint64_t address, const std::vector<unsigned char>& bytes, const MainWriteBus& bus) {
    for (size_t i = 0; i < bytes.size(); ++i) bus.store_byte(static_cast<uint32_t>(address + i), bytes[i]);
    mark_changed_code(static_cast<uint32_t>(address), static_cast<uint32_t>(bytes.size()), bus.mark_code);
}

}  // namespace

void mark_changed_code(uint32_t address, uint32_t length, void (*mark_code)(uint32_t, uint32_t)) {
    uint32_t physical = address & psx::PHYS_MASK;
    if (length == 0) {
        mark_code(physical < RAM_MIRROR_END ? physical % RAM_SIZE : physical, 0);
        return;
    }
    // The code-validity tracking only knows the 2 MB of RAM, so a mirror
    // address is folded, one 2 MB window at a time.
    while (length > 0) {
        const uint32_t to_boundary = RAM_SIZE - physical % RAM_SIZE;
        const uint32_t run = std::min(length, to_boundary);
        mark_code(physical < RAM_MIRROR_END ? physical % RAM_SIZE : physical, run);
        physical += run;
        length -= run;
    }
}

void apply_main_write(const ModResolution::Write& write, const MainWriteBus& bus) {
    if (write.fields.empty()) {
        store_bytes(write.address, write.replace, bus);
        return;
    }
    for (const ModResolution::Write::Field& field : write.fields) store_bytes(write.address + field.offset, field.bytes, bus);
}

void apply_main_write(const ModResolution::Write& write) {
    MainWriteBus bus;
    bus.store_byte = psx_write_byte;
    bus.mark_code = dirty_ram_mark_executable_range;
    apply_main_write(write, bus);
}

}  // namespace CorvantisV4
