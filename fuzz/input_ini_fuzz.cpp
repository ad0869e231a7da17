// input.ini: controller maps, per-device sections and the dead zone.
#include "frontend/frontend.h"
#include "frontend/input_internal.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::write_file("input/input.ini", data, size);
    static const std::string program = (fuzz::scratch_dir() / "input" / "corvantis.exe").string();
    load_input_config(program.c_str());
    // The parsed sources as the pad sampler reads them.
    for (const PsxButtonMap& row : controller_map) (void)row.sources.size();
    for (const auto& [guid, map] : controller_maps_by_guid)
        for (const PsxButtonMap& row : map) (void)row.sources.size();
    return 0;
}
