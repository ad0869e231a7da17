// Mod manifests: manifest.toml read and validated, then the selection rules run on
// the package it describes.
#include "fuzz_support.h"
#include "mods/mods.h"

using namespace CorvantisV4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::write_file("package/manifest.toml", data, size);
    ModPackage package;
    std::string error;
    // A rejected manifest ends the run here, so the selection rules below only see packages that
    // read_manifest accepted.
    if (!ModPackageManager::read_manifest(path, package, &error)) return 0;
    (void)is_legacy_package(package);
    ModSelection selection;
    selection.enabled = true;
    (void)has_enabled_feature(package, selection);
    cascade_unsatisfied_feature_requirements(package, selection);
    ModPackageManager store(fuzz::scratch_dir() / "store");
    // The store's maps are filled directly, with no install step. Package and selection share the
    // id as key, and the selection goes in after the cascade has run on it.
    store.packages[package.id][package.version] = package;
    store.selections[package.id] = selection;
    (void)store.resolve("SLUS-00001", std::string(64, '0'), std::string(64, '1'));
    return 0;
}
