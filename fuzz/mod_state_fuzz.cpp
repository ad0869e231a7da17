// state.toml: the saved package selections, read against one installed package and
// written back.
#include "fuzz_support.h"
#include "mods/mods.h"

using namespace CorvantisV4;

namespace {

// The calls below ask for package demo, feature f and option mode, so the ids here and there must
// change together.
const char MANIFEST[] =
    "format_version = 5\nid = 'demo'\nversion = '1.0.0'\nname = 'Demo'\n"
    "[[target]]\ngame_id = '*'\n"
    "[[feature]]\nid = 'f'\nname = 'F'\ndefault_enabled = true\n"
    "[[feature]]\nid = 'g'\nname = 'G'\n"
    "[[option]]\nfeature = 'f'\nid = 'mode'\nlabel = 'Mode'\ntype = 'integer'\nmin = 0\nmax = 3\ndefault = 1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initializer runs once per process, so the manifest is written for the first input
    // only, while state.toml is rewritten for each.
    static const bool installed = [] {
        fuzz::write_file("mods/packages/demo/1.0.0/manifest.toml", reinterpret_cast<const uint8_t*>(MANIFEST),
                         sizeof MANIFEST - 1);
        return true;
    }();
    (void)installed;
    fuzz::write_file("mods/state.toml", data, size);
    // A new store per input keeps selections from carrying over. The scan comes first, so
    // load_state reads the file with the package folder already searched.
    ModPackageManager store(fuzz::scratch_dir() / "mods");
    std::string error;
    store.scan(&error);
    if (!store.load_state(&error)) return 0;
    (void)store.feature_enabled("demo", "f");
    (void)store.feature_option_value("demo", "f", "mode");
    (void)store.resolve("SLUS-00001", std::string(64, '0'), std::string(64, '1'));
    store.save_state(&error);
    return 0;
}
