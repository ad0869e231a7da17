// settings.toml: the user settings, read and written back.
#include "config/config.h"
#include "fuzz_support.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::write_file("settings.toml", data, size);
    try {
        CorvantisV4::UserSettings settings = CorvantisV4::load_user_settings(path);
        CorvantisV4::save_user_settings(fuzz::scratch_dir() / "written.toml", settings);
    } catch (const std::exception&) {
        // A section of the wrong type is reported by its exception.
    }
    return 0;
}
