// ZIP package archives: the central directory, entry data (stored and deflated) and
// the install into a package store.
#include "fuzz_support.h"
#include "mods/mods.h"

#include <system_error>

using namespace CorvantisV4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const std::string archive = fuzz::write_file("package.zip", data, size);
    const std::filesystem::path root = fuzz::scratch_dir() / "install";
    ModPackageManager store(root);
    std::string id, version, error;
    store.install_archive(archive, &id, &version, &error);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return 0;
}
