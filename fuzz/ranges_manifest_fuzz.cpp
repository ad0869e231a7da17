// .ranges manifests of native overlay libraries: the parser (text and file), then
// the checks the loader runs on every parsed function over guest RAM.
#include "core/core.h"
#include "fuzz_support.h"
#include "overlays/overlay_manifest.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParsedManifest parsed;
    std::string error;
    const bool ok = manifest_parse_text(text, &parsed, &error);
    const std::string path = fuzz::write_file("lib.ranges", data, size);
    ParsedManifest from_file;
    manifest_parse_file(path, &from_file, &error);
    if (!ok) return 0;
    const uint8_t* ram = memory_get_ram_ptr();
    for (const ManifestFunction& f : parsed.funcs) {
        if (!man_structurally_valid(f)) continue;
        (void)ranges_crc(ram, f.start, f.len, f.nranges);
        (void)ranges_delay_slots_hashed(ram, f.start, f.len, f.nranges);
    }
    return 0;
}
