// PS-X EXE files: header checks, the image copy and the configured text-size bound.
#include "config/config.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20)) return 0;
    std::string error;
    const std::vector<uint8_t> bytes(data, data + size);
    std::optional<Corvantis::PS1Executable> exe = Corvantis::PS1ExeParser::parse_buffer(bytes, error);
    if (!exe) return 0;
    std::string why;
    (void)exe->validate(why);
    // The bound a game.toml may give: the image's own size, a smaller and a larger one.
    for (uint32_t text_size : {exe->header.text_size, exe->header.text_size / 2, exe->header.text_size + 4, 0u}) {
        Corvantis::PS1Executable copy = *exe;
        Corvantis::apply_static_analysis_bound(copy, text_size, why);
    }
    return 0;
}
