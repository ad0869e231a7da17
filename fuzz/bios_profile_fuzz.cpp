// BIOS profiles: the per-BIOS description of vectors, aliases and copy regions.
#include "config/config.h"
#include "fuzz_support.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string marker = fuzz::write_file("project/.gitignore", nullptr, 0);
    const std::string path = fuzz::write_file("project/bios/profile.toml", data, size);
    try {
        (void)CorvantisV4::load_bios_config(path);
    } catch (const std::exception&) {
        // A refused file is reported by its exception.
    }
    return 0;
}
