// game.toml: the whole game description, read inside a project folder.
#include "config/config.h"
#include "fuzz_support.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string marker = fuzz::write_file("project/.gitignore", nullptr, 0);
    const std::string path = fuzz::write_file("project/game.toml", data, size);
    try {
        CorvantisV4::GameConfig config = CorvantisV4::load_game_config(path);
        (void)CorvantisV4::overlay_codegen_config_hash(config);
    } catch (const std::exception&) {
        // A refused file is reported by its exception.
    }
    return 0;
}
