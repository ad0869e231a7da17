// Shared helpers of the fuzz targets: a private scratch folder and files written into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

// A folder of this process, in memory when /dev/shm exists; removed at exit.
inline const std::filesystem::path& scratch_dir()
{
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/corv_fuzz_XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        static std::string keep = tmpl;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(keep, ignored);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

// Writes the bytes to name in the scratch folder (or a sub-path of it); returns the full path.
inline std::string write_file(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = scratch_dir() / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path.string();
}

}  // namespace fuzz
