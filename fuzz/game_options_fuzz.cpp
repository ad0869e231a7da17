// game_options.toml: the option list a game keeps in guest RAM.
#include "config/config.h"
#include "fuzz_support.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::write_file("game_options.toml", data, size);
    try {
        (void)CorvantisV4::load_game_options(path);
    } catch (const std::exception&) {
        // A refused file is reported by its exception.
    }
    return 0;
}
